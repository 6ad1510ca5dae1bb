#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "game/puzzle_generator.h"

namespace qs {

class Log;

// A puzzle of the endless ladder, with where it stands in its tier's sequence.
struct SuppliedPuzzle {
    int tier = 0;
    uint32_t index = 0;
    GeneratedPuzzle puzzle;
};

// Makes the next endless puzzle on a thread of its own while the current one is played, so
// that it is ready by the time the player gets there. One request at a time: a new request
// stops the one in progress (the solver's cancel flag), and so does destruction.
class PuzzleSupply {
public:
    explicit PuzzleSupply(GeneratorSetup setup);
    ~PuzzleSupply();
    PuzzleSupply(const PuzzleSupply&) = delete;
    PuzzleSupply& operator=(const PuzzleSupply&) = delete;

    // Starts on generateForTier(tier, index); asking again for the puzzle in progress or
    // waiting to be taken changes nothing.
    void request(int tier, uint32_t index);
    // The requested puzzle is made and not yet taken (never blocks).
    bool ready() const;
    // The generation gave nothing (the content cannot play a puzzle board: see the log).
    bool failed() const;
    // The requested puzzle when ready, and the supply is empty again; else nothing (never
    // blocks).
    std::optional<SuppliedPuzzle> take();
    // Blocks until the request in progress is done (for a player who got there first).
    void wait();

private:
    enum class State { kIdle, kWorking, kReady, kFailed };
    void stopWorker();

    GeneratorSetup setup_;
    std::unique_ptr<Log> log_;  // the worker's own: the game's log is not for two threads
    std::atomic<bool> cancel_{false};
    std::thread worker_;
    mutable std::mutex mutex_;
    State state_ = State::kIdle;
    int tier_ = 0;
    uint32_t index_ = 0;
    std::optional<GeneratedPuzzle> result_;
};

}  // namespace qs
