/*
 * Plays a recorded game again on a session of its own and compares it with what the recording
 * kept. The constructor builds that session from the header: the options, the start level, the
 * seed, the saved progress and the begin clock. advance feeds the session the recorded commands a
 * batch at a time and checks each kept hash at its step count, and result adds the final state to
 * the check. checkReplay does all of this in one call, and replayMismatch tells beforehand whether
 * a replay belongs to this content and version.
 */
#include "game/replay_player.h"

#include <limits>

#include "core/log.h"
#include "core/options.h"
#include "core/random.h"
#include "game/combo_table.h"
#include "game/game_session.h"
#include "game/replay_recorder.h"

namespace qs {

ReplayChecker::ReplayChecker(Replay replay, const FileSystem& files, Log& log, const GameOptions& base)
    : replay_(std::move(replay)),
      options_(std::make_unique<GameOptions>(base)),
      combos_(std::make_unique<std::vector<ComboText>>(readComboTable(files, log))),
      random_(std::make_unique<Random>(replay_.header.seed)),
      progress_(std::make_unique<MemoryProgressStore>()) {
    // An unknown option is noted but the check still runs; result then never agrees.
    if (!applyPlayOptions(*options_, replay_.header.options))
        problem_ = "the replay sets an option this game does not know";
    options_->beg_level = replay_.header.begLevel;
    progress_->save(replay_.header.mode, replay_.header.start);
    session_ = std::make_unique<GameSession>(*options_, *combos_, *random_, files, log, *progress_);
    session_->beginGame(replay_.header.mode, replay_.header.beginClock);
    source_ = std::make_unique<ReplaySource>(replay_);
}

ReplayChecker::~ReplayChecker() = default;

bool ReplayChecker::advance(uint64_t steps) {
    const std::vector<ReplayHash>& hashes = replay_.hashes;
    for (uint64_t i = 0; i < steps && !source_->done(); ++i) {
        const uint32_t now = source_->next(&commands_);
        session_->step(now, commands_);
        const uint64_t count = session_->stepCount();
        while (nextHash_ < hashes.size() && hashes[nextHash_].steps < count) ++nextHash_;
        if (nextHash_ < hashes.size() && hashes[nextHash_].steps == count) {
            // Only the first mismatch is kept; later ones leave divergence_ unchanged.
            if (!divergence_ && sessionStateHash(*session_) != hashes[nextHash_].hash) divergence_ = count;
            ++nextHash_;
        }
    }
    return source_->done();
}

ReplayCheck ReplayChecker::result() const {
    ReplayCheck check;
    check.problem = problem_;
    check.divergence = divergence_;
    check.reached = ReplayResult{session_->game().mode, session_->level(), session_->game().score.totalScore,
                                 sessionStateHash(*session_), session_->stepCount()};
    // With no mismatch along the way, a different final hash places the divergence at the last
    // step.
    if (!check.divergence && check.reached.hash != replay_.result.hash) check.divergence = check.reached.steps;
    check.agree = check.reached == replay_.result && !check.divergence && check.problem.empty();
    return check;
}

ReplayCheck checkReplay(const Replay& replay, const FileSystem& files, Log& log, const GameOptions& base) {
    ReplayChecker checker(replay, files, log, base);
    // The largest count plays every remaining step in one call.
    checker.advance(std::numeric_limits<uint64_t>::max());
    return checker.result();
}

std::string replayMismatch(const Replay& replay, const FileSystem& files, const std::string& version) {
    const ReplayHeader& h = replay.header;
    // Content is compared before version, so a replay that fails both gets the content reason.
    if (contentFingerprint(files, h.mode, h.options) != h.contentFingerprint)
        return "it was recorded with other content (levels, combo table or play options)";
    if (h.gameVersion != version) return "it was recorded by game version " + h.gameVersion + ", this is " + version;
    return "";
}

}  // namespace qs
