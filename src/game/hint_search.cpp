#include "game/hint_search.h"

#include "core/log.h"
#include "game/game_session.h"
#include "game/shot_simulator.h"

namespace qs {

HintSearch::~HintSearch() { cancel(); }

SolverSetup HintSearch::defaultLimits() {
    SolverSetup limits;
    limits.nodeBudget = 6000;
    limits.beamWidth = 40;
    limits.maxShots = 60;
    limits.msBudget = 4000;
    return limits;
}

bool HintSearch::start(const GameSession& live, const GameOptions& options, const std::vector<ComboText>& combos,
                       const SolverSetup& limits) {
    if (running()) return false;
    join();
    // The search logs nothing a player needs; its own log keeps it off the game's file.
    auto log = std::make_shared<Log>();
    std::unique_ptr<ShotSimulator> position = ShotSimulator::adopt(live, options, combos, *log);
    if (!position) return false;
    result_.reset();
    cancel_ = false;
    done_ = false;
    const uint64_t asked = live.stepCount();
    SolverSetup setup = limits;
    setup.level = live.level();
    setup.cancel = &cancel_;
    // The result is handed over through result_, written before done_ is set and read only
    // after done_ was seen set (or after the join).
    worker_ = std::thread([this, log, setup, asked, position = std::move(position)]() mutable {
        const SolverResult found = solvePuzzleFrom(std::move(position), setup);
        HintAnswer hint;
        hint.found = found.solved && !found.moves.empty();
        if (hint.found) hint.move = found.moves.front();
        hint.shotsToSolve = found.shots;
        hint.budgetSpent = found.budgetSpent;
        hint.ms = found.ms;
        hint.askedAtStep = asked;
        result_ = hint;
        done_ = true;
    });
    return true;
}

std::optional<HintAnswer> HintSearch::take() {
    if (!worker_.joinable() || !done_.load()) return std::nullopt;
    join();
    std::optional<HintAnswer> hint = std::move(result_);
    result_.reset();
    return hint;
}

void HintSearch::cancel() {
    cancel_ = true;
    join();
    result_.reset();
}

void HintSearch::join() {
    if (worker_.joinable()) worker_.join();
}

}  // namespace qs
