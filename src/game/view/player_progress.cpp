/*
 * Adapts the player store and the optional levels store to the progress interface: `load` and
 * `save` go through the current player's record in the player store, and milestones go to the
 * levels store under the player's name. With no current player, `load` returns default progress
 * and milestones are dropped.
 */
#include "game/view/player_progress.h"

#include <algorithm>
#include <cstdint>

#include "profile/levels_store.h"
#include "profile/player_store.h"

namespace qs {

namespace {

// Keeps a 64-bit score in int range: -5 becomes 0, and 3,000,000,000 becomes 2,147,483,647.
int clampScore(int64_t score) { return static_cast<int>(std::clamp<int64_t>(score, 0, INT32_MAX)); }

}  // namespace

SavedProgress PlayerProgress::load(GameMode mode) {
    SavedProgress progress;
    const PlayerRecord* player = players_.current();
    // With no current player, the default progress is returned; the same happens when the player
    // has no record for the mode.
    if (!player) return progress;
    if (const ModeProgress* saved = player->progress(mode)) {
        progress.level = saved->levelReached;
        progress.score = saved->levelStartScore;
        progress.checkpointScore = saved->checkpointScore;
        progress.continueFlag = saved->gameState;
    }
    return progress;
}

bool PlayerProgress::save(GameMode mode, const SavedProgress& progress) {
    return players_.saveProgress(mode, progress.level, clampScore(progress.score),
                                 clampScore(progress.checkpointScore), progress.continueFlag);
}

void PlayerProgress::levelReached(GameMode mode, int level, int64_t score) {
    const PlayerRecord* player = players_.current();
    // Does nothing when the run keeps no levels store or no player is chosen.
    if (levels_ && player) levels_->reach(player->name, mode, level, score);
}

void PlayerProgress::puzzleSolved(int level, int shots) {
    const PlayerRecord* player = players_.current();
    if (levels_ && player) levels_->solve(player->name, level, shots);
}

}  // namespace qs
