#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/replay.h"
#include "game/replay_source.h"

namespace qs {

class FileSystem;
class GameSession;
class Log;
class MemoryProgressStore;
class Random;
struct ComboText;
struct GameOptions;

// What playing a replay again came to.
struct ReplayCheck {
    ReplayResult reached;
    bool agree = false;
    // The first kept hash (its step count) the replayed game did not match, if any.
    std::optional<uint64_t> divergence;
    // The header's options could not all be set: an option this game does not know.
    std::string problem;
};

// A replay played again on a fresh session a few steps at a time, its hashes and result
// compared on the way: a check spread over many frames never holds one up.
class ReplayChecker {
public:
    ReplayChecker(Replay replay, const FileSystem& files, Log& log, const GameOptions& base);
    ~ReplayChecker();
    ReplayChecker(const ReplayChecker&) = delete;
    ReplayChecker& operator=(const ReplayChecker&) = delete;

    // Plays up to `steps` more steps; true once every step is played.
    bool advance(uint64_t steps);
    bool done() const { return source_->done(); }
    // What the check came to; final once done.
    ReplayCheck result() const;
    const Replay& replay() const { return replay_; }

private:
    Replay replay_;
    std::unique_ptr<GameOptions> options_;
    std::unique_ptr<std::vector<ComboText>> combos_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<MemoryProgressStore> progress_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<ReplaySource> source_;
    std::vector<GameCommand> commands_;
    size_t nextHash_ = 0;
    std::optional<uint64_t> divergence_;
    std::string problem_;
};

// Plays `replay` on a fresh session over `base` options (the header's play options set over
// them) with the content in `files`, and compares the hashes and result on the way.
ReplayCheck checkReplay(const Replay& replay, const FileSystem& files, Log& log, const GameOptions& base);

// Why a replay is not of this game's content or version ("" when it is): another
// fingerprint, another game version.
std::string replayMismatch(const Replay& replay, const FileSystem& files, const std::string& version);

}  // namespace qs
