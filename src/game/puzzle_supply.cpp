/*
 * Runs one puzzle generation at a time on a worker thread and publishes its outcome under mutex_.
 * request starts a run, while ready, failed and take read what the run left behind. stopWorker
 * cuts a run short through the flag that the constructor hands to the setup.
 */
#include "game/puzzle_supply.h"

#include "core/log.h"

namespace qs {

PuzzleSupply::PuzzleSupply(GeneratorSetup setup) : setup_(std::move(setup)), log_(std::make_unique<Log>()) {
    // Points the setup at cancel_, so the flag that stopWorker sets reaches the run on the worker.
    setup_.cancel = &cancel_;
}

PuzzleSupply::~PuzzleSupply() { stopWorker(); }

void PuzzleSupply::stopWorker() {
    if (!worker_.joinable()) return;
    cancel_ = true;
    worker_.join();
    // Cleared only after the join, so the next run starts uncancelled.
    cancel_ = false;
}

void PuzzleSupply::request(int tier, uint32_t index) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (state_ != State::kIdle && tier_ == tier && index_ == index) return;
    }
    // Joined outside the lock: the stopping worker locks mutex_ before it returns, so holding the
    // lock here would deadlock.
    stopWorker();
    std::lock_guard<std::mutex> lock(mutex_);
    state_ = State::kWorking;
    tier_ = tier;
    index_ = index;
    result_.reset();
    worker_ = std::thread([this, tier, index]() {
        std::optional<GeneratedPuzzle> puzzle = generateForTier(tier, index, setup_, *log_);
        std::lock_guard<std::mutex> done(mutex_);
        // A cancelled run leaves its state to the request that stopped it.
        if (cancel_) return;
        result_ = std::move(puzzle);
        state_ = result_ ? State::kReady : State::kFailed;
    });
}

bool PuzzleSupply::ready() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_ == State::kReady;
}

bool PuzzleSupply::failed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_ == State::kFailed;
}

std::optional<SuppliedPuzzle> PuzzleSupply::take() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ != State::kReady) return std::nullopt;
    SuppliedPuzzle supplied{tier_, index_, std::move(*result_)};
    result_.reset();
    state_ = State::kIdle;
    return supplied;
}

void PuzzleSupply::wait() {
    // No lock is held here for the same reason: the worker must take mutex_ to publish its result.
    if (worker_.joinable()) worker_.join();
}

}  // namespace qs
