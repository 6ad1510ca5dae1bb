#include "game/puzzle_solver.h"

#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/log.h"
#include "game/shot_simulator.h"
#include "game_test_support.h"
#include "test_support.h"

namespace qs {
namespace {

// A content root with one puzzle level in it; the field moves as fast as the shipped
// options make it (a pixel every 25 ms), so that a push takes a second, not ten minutes.
struct PuzzleRoot {
    test::TempDir dir;
    explicit PuzzleRoot(const std::string& level) {
        dir.write("levels/puzzle-01.ini", level);
        dir.write("options.txt", "balls_climb_time_puzzle=25\n");
    }
    SolverSetup setup(uint32_t seed = 1) const {
        SolverSetup s;
        s.contentRoot = dir.path();
        s.level = 1;
        s.seed = seed;
        return s;
    }
};

// Plays a solution on a fresh load of its level: the proof must hold in the game itself.
bool replays(const SolverSetup& setup, const SolverResult& result) {
    Log log;
    ShotSimulator simulator(log);
    SimulatorSetup sim;
    sim.contentRoot = setup.contentRoot;
    sim.mode = kModePuzzle;
    sim.level = setup.level;
    sim.seed = setup.seed;
    if (!simulator.load(sim)) return false;
    for (const SolverMove& move : result.moves) {
        if (simulator.complete() || !simulator.play(move.angle, move.swap)) return false;
        if (simulator.lost()) return false;
    }
    return simulator.complete();
}

// One colour only, so the queue cannot matter: the shots needed are the field's alone.
struct Minimum {
    const char* name;
    const char* level;
    int shots;
};

TEST(PuzzleSolver, FindsTheFewestShotsOnSmallFields) {
    const Minimum cases[] = {
        {"a crystal on a pair", "10\n1\n111111111111\n     C\n     11\n#\n", 1},
        {"two crystals on pairs far apart", "10\n1\nLLLLLLLLLLLL\n C       C\n 11      11\n#\n", 2},
        {"two crystals on one bar of pairs", "10\n1\n111111111111\n C  C\n 1111\n#\n", 1},
        {"a crystal on a crystal on a pair", "10\n1\n111111111111\n     C\n     C\n    11\n#\n", 1},
        // The rock under the crystal hangs from one ball: burst it with two more, and all falls.
        {"a weighted crystal", "10\n1\nLLLLLL1LLLLL\n     11\n     C\n     L\n#\n", 1},
    };
    for (const Minimum& c : cases) {
        Log log;
        PuzzleRoot root(c.level);
        const SolverResult result = solvePuzzle(root.setup(), log);
        ASSERT_TRUE(result.loaded) << c.name;
        EXPECT_TRUE(result.solved) << c.name;
        EXPECT_FALSE(result.budgetSpent) << c.name;
        EXPECT_EQ(result.shots, c.shots) << c.name;
        EXPECT_EQ(static_cast<int>(result.moves.size()), result.shots) << c.name;
        EXPECT_EQ(result.pushes, 0) << c.name;
        EXPECT_TRUE(replays(root.setup(), result)) << c.name;
    }
}

TEST(PuzzleSolver, CountsThePushesOfItsSolution) {
    // Two crystals on pairs, a push after every shot: two shots, two pushes, and the field
    // (three rows, its lowest at row 9) never comes near the line.
    Log log;
    PuzzleRoot root("1\n1\nLLLLLLLLLLLL\n C       C\n 11      11\n#\n");
    const SolverResult result = solvePuzzle(root.setup(), log);
    ASSERT_TRUE(result.solved);
    EXPECT_EQ(result.shots, 2);
    EXPECT_EQ(result.pushes, 2);
}

TEST(PuzzleSolver, SwapsWhenOnlyTheNextBallFreesTheCrystal) {
    // The crystal on a pair of twos, a pair of ones far off: with a one in the cannon and a
    // two next, the one shot that wins fires the two after a swap.
    const std::string level = "10\n1\nLLLLLLLLLL11\n     C\n     22\n#\n";
    PuzzleRoot root(level);
    uint32_t seed = 0;
    for (uint32_t s = 1; s < 200 && seed == 0; ++s) {
        Log log;
        ShotSimulator simulator(log);
        SimulatorSetup sim;
        sim.contentRoot = root.dir.path();
        sim.mode = kModePuzzle;
        sim.seed = s;
        ASSERT_TRUE(simulator.load(sim));
        if (simulator.currentKind() == 1 && simulator.nextKind() == 2) seed = s;
    }
    ASSERT_NE(seed, 0u) << "no seed deals a one and then a two";
    Log log;
    const SolverResult result = solvePuzzle(root.setup(seed), log);
    ASSERT_TRUE(result.solved);
    ASSERT_EQ(result.shots, 1);
    EXPECT_TRUE(result.moves[0].swap);
    EXPECT_EQ(result.moves[0].kind, 2);
    EXPECT_TRUE(replays(root.setup(seed), result));
}

TEST(PuzzleSolver, ReportsALevelThatCannotBeSolved) {
    // The crystal lies in land that hangs from the ceiling by land: nothing ever frees it,
    // and a push after every shot brings the field down to the line.
    const std::string locked = "1\n1\nLLLLLLLLLLLL\nLLLLLCLLLLL\nLLLLLLLLLLL1\n#\n";
    {
        Log log;
        PuzzleRoot root(locked);
        SolverSetup setup = root.setup();
        setup.beamWidth = 8;
        const SolverResult result = solvePuzzle(setup, log);
        ASSERT_TRUE(result.loaded);
        EXPECT_FALSE(result.solved);
        EXPECT_FALSE(result.budgetSpent) << "every line of play should end in a loss";
        EXPECT_GT(result.nodes, 0);
        EXPECT_TRUE(result.moves.empty());
    }
    {
        Log log;
        PuzzleRoot root(locked);
        SolverSetup setup = root.setup();
        setup.nodeBudget = 5;
        setup.beamWidth = 8;
        const SolverResult result = solvePuzzle(setup, log);
        EXPECT_FALSE(result.solved);
        EXPECT_TRUE(result.budgetSpent);
        EXPECT_EQ(result.nodes, 5);
    }
    {
        Log log;
        PuzzleRoot root("0\n1\n111\n C\n#\n");  // a push interval of 0 is refused by the reader
        const SolverResult result = solvePuzzle(root.setup(), log);
        EXPECT_FALSE(result.loaded);
        EXPECT_FALSE(result.solved);
    }
}

TEST(PuzzleSolver, GivesTheSameAnswerForTheSameSeed) {
    Log log;
    PuzzleRoot root("10\n1\n123123123123\n C   C   C\n 11  22  33\n#\n");
    const SolverResult a = solvePuzzle(root.setup(7), log);
    const SolverResult b = solvePuzzle(root.setup(7), log);
    ASSERT_TRUE(a.solved);
    EXPECT_EQ(a.shots, b.shots);
    EXPECT_EQ(a.nodes, b.nodes);
    ASSERT_EQ(a.moves.size(), b.moves.size());
    for (size_t i = 0; i < a.moves.size(); ++i) {
        EXPECT_EQ(a.moves[i].angle, b.moves[i].angle);
        EXPECT_EQ(a.moves[i].swap, b.moves[i].swap);
    }
    EXPECT_TRUE(replays(root.setup(7), a));
}

TEST(ShotSimulatorClone, PlaysOnWithoutTouchingTheOriginal) {
    Log log;
    PuzzleRoot root("10\n1\n123123123123\n C   C   C\n 11  22  33\n#\n");
    ShotSimulator original(log);
    SimulatorSetup sim;
    sim.contentRoot = root.dir.path();
    sim.mode = kModePuzzle;
    sim.seed = 3;
    ASSERT_TRUE(original.load(sim));
    const std::vector<std::string> before = fieldPicture(original.game().grid);
    const QueuedBall current = original.game().queue.current, next = original.game().queue.next;

    std::unique_ptr<ShotSimulator> copy = original.clone();
    ASSERT_TRUE(copy->play(0.3));
    ASSERT_TRUE(copy->play(-0.3, true));
    EXPECT_NE(fieldPicture(copy->game().grid), before);
    EXPECT_EQ(copy->session().shotCount(), 2);

    EXPECT_EQ(fieldPicture(original.game().grid), before);
    EXPECT_EQ(original.game().queue.current.kind, current.kind);
    EXPECT_EQ(original.game().queue.next.kind, next.kind);
    EXPECT_EQ(original.session().shotCount(), 0);

    // The same shots on the original and on a fresh copy give the same field and queue:
    // the copy carries the generator along.
    std::unique_ptr<ShotSimulator> second = original.clone();
    ASSERT_TRUE(original.play(0.3));
    ASSERT_TRUE(second->play(0.3));
    EXPECT_EQ(fieldPicture(original.game().grid), fieldPicture(second->game().grid));
    EXPECT_EQ(original.game().queue.next.kind, second->game().queue.next.kind);
    EXPECT_EQ(original.game().plankY, second->game().plankY);
}

// Every shipped puzzle is solvable with the queue of one seed; the proof for several seeds
// is tools/levels/solve (docs/puzzle-proofs.csv).
TEST(PuzzleSolver, SolvesEveryShippedPuzzle) {
    const std::filesystem::path data = QUIBBLESTAR_DEFAULT_DATA;
    int levels = 0;
    while (std::filesystem::exists(data / "levels" / ("puzzle-" + std::string(levels + 1 < 10 ? "0" : "") +
                                                      std::to_string(levels + 1) + ".ini")))
        ++levels;
    ASSERT_GE(levels, 1);
    const auto started = std::chrono::steady_clock::now();
    for (int level = 1; level <= levels; ++level) {
        Log log;
        SolverSetup setup;
        setup.contentRoot = data;
        setup.level = level;
        setup.seed = 1;
        // A narrow beam first, for time; the few levels it misses get the full search.
        setup.beamWidth = 12;
        setup.nodeBudget = 4000;
        SolverResult result = solvePuzzle(setup, log);
        if (!result.solved) {
            SolverSetup wide;
            wide.contentRoot = data;
            wide.level = level;
            result = solvePuzzle(wide, log);
        }
        EXPECT_TRUE(result.solved) << "puzzle " << level << (result.budgetSpent ? ": node budget spent" : ": every line loses");
    }
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
    std::printf("[ solver   ] %d puzzles in %lld s\n", levels, static_cast<long long>(seconds));
}

}  // namespace
}  // namespace qs
