// The endless puzzles are made while the player plays the one before, and a hint is a solver
// search from the board in play: both must be short enough not to be waited for. Each
// benchmark runs its whole sample once and reports the median and the worst case.
//
//   build/bench_bench_puzzles                   # 100 generator seeds, the 60 shipped puzzles
//   QS_BENCH_SEEDS=20 build/bench_bench_puzzles # a shorter sample
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/log.h"
#include "game/hint_search.h"
#include "game/puzzle_generator.h"
#include "game/puzzle_solver.h"

namespace qs {
namespace {

const std::string kData = std::string(QUIBBLESTAR_SOURCE_DIR) + "/data";

int sampleSize(int fallback) {
    const char* text = std::getenv("QS_BENCH_SEEDS");
    return text && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Median and worst of a sample, as counters and as a line in the output.
void report(benchmark::State& state, const char* what, std::vector<double> ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    const double median = ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = ms.back();
    state.counters["samples"] = static_cast<double>(ms.size());
    std::printf("%s: %zu samples, median %.0f ms, worst %.0f ms\n", what, ms.size(), median, ms.back());
}

void BM_GenerateEndlessPuzzle(benchmark::State& state) {
    const int seeds = sampleSize(100);
    std::vector<double> ms;
    long candidates = 0, nodes = 0;
    int tiers[kLastTier + 1] = {};
    for (auto _ : state) {
        ms.clear();
        for (int seed = 1; seed <= seeds; ++seed) {
            Log log;
            GeneratorSetup setup;
            setup.contentRoot = kData;
            const auto start = Clock::now();
            const std::optional<GeneratedPuzzle> puzzle = generatePuzzle(static_cast<uint32_t>(seed), setup, log);
            ms.push_back(msSince(start));
            if (!puzzle) state.SkipWithError("a seed gave no puzzle");
            if (!puzzle) return;
            candidates += puzzle->candidates;
            nodes += puzzle->rating.nodes;
            ++tiers[puzzle->rating.tier];
        }
    }
    state.counters["candidates_per_puzzle"] = static_cast<double>(candidates) / seeds;
    state.counters["nodes_per_puzzle"] = static_cast<double>(nodes) / seeds;
    report(state, "generate and prove one endless puzzle", ms);
    std::printf("tiers of the sample:");
    for (int t = kFirstTier; t <= kLastTier; ++t) std::printf(" %d:%d", t, tiers[t]);
    std::printf("\n");
}
BENCHMARK(BM_GenerateEndlessPuzzle)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HintFromTheStartOfEachShippedPuzzle(benchmark::State& state) {
    std::vector<double> ms;
    int solved = 0;
    for (auto _ : state) {
        ms.clear();
        for (int level = 1; level <= 60; ++level) {
            Log log;
            // The limits the game's hint searches with (nodes, beam and its time cap).
            SolverSetup setup = HintSearch::defaultLimits();
            setup.contentRoot = kData;
            setup.level = level;
            const auto start = Clock::now();
            const SolverResult result = solvePuzzle(setup, log);
            ms.push_back(msSince(start));
            solved += result.solved ? 1 : 0;
        }
    }
    state.counters["solved"] = solved;
    report(state, "hint search from the start of a shipped puzzle", ms);
}
BENCHMARK(BM_HintFromTheStartOfEachShippedPuzzle)->Iterations(1)->Unit(benchmark::kMillisecond);

// What each tier serves: over the first puzzles of its sequence, how often the rating lands in
// the tier, and the spread of shots, colours and push intervals (the table of the generator's
// document comes from here).
void BM_TierSample(benchmark::State& state) {
    const int perTier = sampleSize(100) >= 100 ? 12 : std::max(2, sampleSize(100) / 8);
    for (auto _ : state) {
        for (int tier = kFirstTier; tier <= kLastTier; ++tier) {
            std::vector<int> shots, colours, pushes, crystals;
            std::vector<double> ms;
            int landed = 0;
            for (int index = 0; index < perTier; ++index) {
                Log log;
                GeneratorSetup setup;
                setup.contentRoot = kData;
                const auto start = Clock::now();
                const std::optional<GeneratedPuzzle> p = generateForTier(tier, static_cast<uint32_t>(index), setup, log);
                ms.push_back(msSince(start));
                if (!p) continue;
                landed += p->rating.tier == tier ? 1 : 0;
                shots.push_back(p->rating.worstShots);
                colours.push_back(p->rating.colours);
                pushes.push_back(p->rating.pushInterval);
                crystals.push_back(p->rating.crystals);
            }
            auto span = [](std::vector<int> v) {
                std::sort(v.begin(), v.end());
                return v.empty() ? std::string("-")
                                 : std::to_string(v.front()) + ".." + std::to_string(v.back()) + " (median " +
                                       std::to_string(v[v.size() / 2]) + ")";
            };
            std::sort(ms.begin(), ms.end());
            std::printf("tier %d: %d/%d landed; shots %s; colours %s; push %s; crystals %s; median %.0f ms, worst %.0f ms\n",
                        tier, landed, perTier, span(shots).c_str(), span(colours).c_str(), span(pushes).c_str(),
                        span(crystals).c_str(), ms[ms.size() / 2], ms.back());
        }
    }
}
BENCHMARK(BM_TierSample)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qs

BENCHMARK_MAIN();
