#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "game/puzzle_solver.h"

namespace qs {

class GameSession;
struct ComboText;
struct GameOptions;

// What a hint says: the next shot of a way through the puzzle from the position it was asked
// at, or that none was found within the budget.
struct HintAnswer {
    bool found = false;
    SolverMove move;        // the shot: its angle, the swap before it, the cell it docks in
    int shotsToSolve = 0;   // the shots of the way found, this one included
    bool budgetSpent = false;
    long ms = 0;
    uint64_t askedAtStep = 0;  // the session's step when it was asked
};

// Asks the puzzle solver for a hint on a thread of its own, so no frame waits for it. The
// position is copied when the search starts; the game plays on meanwhile, and a hint for a
// position the player has since left is for the caller to drop (askedAtStep). Destroying the
// search, or cancel(), stops it at its next shot.
class HintSearch {
public:
    HintSearch() = default;
    ~HintSearch();
    HintSearch(const HintSearch&) = delete;
    HintSearch& operator=(const HintSearch&) = delete;

    // Starts a search from the live game. False when the game is not waiting for a shot, or a
    // search is still under way.
    bool start(const GameSession& live, const GameOptions& options, const std::vector<ComboText>& combos,
               const SolverSetup& limits);
    bool running() const { return worker_.joinable() && !done_.load(); }
    // The hint once the search is over (once only); nothing while it runs or when none was asked.
    std::optional<HintAnswer> take();
    void cancel();

    // The budget a hint searches with: wide enough for the shipped puzzles from any start
    // position most of the time, small enough to answer within a second or two.
    static SolverSetup defaultLimits();

private:
    void join();

    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
    std::optional<HintAnswer> result_;
};

}  // namespace qs
