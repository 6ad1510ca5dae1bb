/*
 * Ends levels and games for GameSession. lose() stops the level sounds, stores in saved_ where the
 * player will resume and bursts the grid's last row. stepLevelCleared() lets the field climb out
 * each step and calls finishLevel() once the field is gone; finishLevel() records progress and
 * shows the statistics. nextLevel() and tryAgain() leave those screens by resetting the level and
 * setting levelStartRequested, so the start itself happens later. openExitDialog() keeps in play_
 * what it interrupts (statistics, the level channel, the rest of a loss countdown), and
 * closeExitDialog() puts it back.
 */
#include <algorithm>
#include <string>

#include "core/clock.h"
#include "core/log.h"
#include "game/game_session.h"
#include "game/matching.h"

// How levels and games end: losing, finishing a level, the statistics' way on, trying again,
// and the exit dialog that may interrupt any of it.

namespace qs {

void GameSession::lose() {
    Gameplay& g = game_;
    // A zero deadline means no loss countdown is running; openExitDialog and closeExitDialog rely
    // on that.
    play_.lossDeadline = 0;
    emit(GameEvent::kStopBurning);
    emit(GameEvent::kChannelStop, "", kLevelChannel);
    emit(GameEvent::kChannelStop, "", kClimbChannel);
    play_.levelChannelPlaying = false;
    play_.state = kGameLosing;
    play_.losingSince = play_.now;
    g.sound("sample_game_over");
    if (g.mode == kModePuzzle) {
        // A lost puzzle is tried again from the level it was lost on, with the score it
        // started with.
        saved_.continueFlag = g.level < 5 ? -1 : 0;
        saved_.level = g.level;
        saved_.score = g.score.totalScore - g.score.levelScore;
    } else if (g.level < 5) {
        saved_.continueFlag = -1;
    } else {
        // Rounds down to a multiple of 5, so level 13 saves 10 and level 5 saves 5. The score
        // saved here is 0, but tryAgain takes checkpointScore instead.
        saved_.level = (g.level / 5) * 5;
        saved_.score = 0;
        saved_.continueFlag = 0;
    }
    saveProgress();

    g.gameOver = true;
    // The burst of a lost field collects nothing: a puzzle's crystals falling with it would
    // fill its gauge behind the loss.
    const int crystals = g.score.crystalsCollected;
    // Marks where the events of the burst begin, so the filter below touches only what the burst
    // and the drop add.
    const size_t eventsBefore = g.events.size();
    BallGrid& grid = g.grid;
    // The row burst is the one at index rows - 1.
    const int ceiling = grid.rows - 1;
    for (int k = 0; k < BallGrid::kColumns; ++k) {
        const int kind = grid.kindAt(k, ceiling);
        if (kind == kCellEmpty) continue;
        // A colour ball bursts into particles of its own colour; any other kind bursts into
        // shards.
        g.particles(isColour(kind) ? kind : kParticleShard, 1, kind, grid.cellX(k, ceiling), grid.cellY(ceiling));
        if (kind == kCellBigBomb) emit(GameEvent::kStopBurning);
        grid.emptyCell(k, ceiling);
    }
    // The drop and the row statistics may count crystals and queue crystal events; the next two
    // steps take both back.
    dropUnsupported(g, false);
    grid.updateRowStats();
    g.score.crystalsCollected = crystals;
    // Removes only kCrystalToCounter events and "sample_crystal" sounds queued after eventsBefore;
    // the game-over sound queued earlier stays.
    g.events.erase(std::remove_if(g.events.begin() + static_cast<std::ptrdiff_t>(eventsBefore), g.events.end(),
                                  [](const GameEvent& e) {
                                      return e.type == GameEvent::kCrystalToCounter ||
                                             (e.type == GameEvent::kSound && std::string(e.name) == "sample_crystal");
                                  }),
                   g.events.end());
    // kBallGone is sent only when a ball was actually in flight.
    if (g.ball) {
        g.ball.reset();
        emit(GameEvent::kBallGone);
    }
    emit(GameEvent::kGameLost);
}

void GameSession::stepLevelCleared() {
    Gameplay& g = game_;
    // This runs each step, but does nothing outside kGameLevelCleared.
    if (play_.state != kGameLevelCleared) return;
    // The flag makes sure the level channel is stopped only once, not on every step of the climb.
    if (play_.levelChannelPlaying) {
        emit(GameEvent::kChannelStop, "", kLevelChannel);
        play_.levelChannelPlaying = false;
    }
    BallGrid& grid = g.grid;
    grid.ballsClimb();
    grid.updateRowStats();
    // The field counts as gone once its lowest row reaches 14.
    const bool clear = grid.lowestRow >= 14;
    // A puzzle also waits for its crystals to reach the counter. Arcade and challenge finish as
    // soon as the field is gone.
    if (clear && (g.mode != kModePuzzle || crystalsArrived())) finishLevel();
}

void GameSession::finishLevel() {
    Gameplay& g = game_;
    emit(GameEvent::kChannelStop, "", kClimbChannel);
    // lastLevel is set by the level reader: it is the level's own number when no next level file
    // exists.
    play_.gameWon = g.level >= g.levelValues.lastLevel;
    // The shots spent on this level are the session's shot count minus the count taken at level
    // start.
    if (g.mode == kModePuzzle) progress_.puzzleSolved(g.level, play_.shotCount - play_.levelFirstShot);
    if (!play_.gameWon) progress_.levelReached(g.mode, g.level + 1, g.score.totalScore);
    if (play_.gameWon) {
        saved_.continueFlag = -1;
        saved_.level = 1;
        saved_.score = 0;
    } else {
        saved_.continueFlag = 1;
        saved_.level = g.level + 1;
        saved_.score = g.score.totalScore;
        // Outside puzzles, finishing the level before a multiple of 5 records the checkpoint. For
        // example, finishing level 9 stores the score that tryAgain gives back for level 10.
        if ((g.level + 1) % 5 == 0 && g.mode != kModePuzzle) saved_.checkpointScore = g.score.totalScore;
    }
    saveProgress();
    play_.state = kGameStatistics;
    g.sound("sample_level_complete");
    // A won game shows kGameWon. Otherwise a level whose newBonus is below 1 shows kBestShot, and
    // any other shows kNewItem.
    play_.statisticsKind = play_.gameWon ? StatisticsKind::kGameWon
                      : g.levelValues.newBonus < 1 ? StatisticsKind::kBestShot
                                                   : StatisticsKind::kNewItem;
    emitOverlay(GameEvent::kShowOverlay, Overlay::kStatistics);
}

void GameSession::openExitDialog() {
    // The dialog opens only from play or from the statistics; every other state ignores the
    // request.
    if (play_.state != kGamePlaying && play_.state != kGameStatistics) return;
    if (play_.state == kGameStatistics) play_.statisticsWasLeft = true;
    // Remembered so that closing the dialog can restart the level channel.
    play_.levelChannelWasPlaying = play_.levelChannelPlaying;
    if (play_.levelChannelPlaying) {
        emit(GameEvent::kChannelStop, "", kLevelChannel);
        play_.levelChannelPlaying = false;
    }
    // A loss countdown waits while the player makes up their mind.
    play_.lossHeldMs = play_.lossDeadline != 0 && !deadlinePassed(play_.now, play_.lossDeadline) ? play_.lossDeadline - play_.now : 0;
    play_.state = kGameExitDialog;
    emitOverlay(GameEvent::kShowOverlay, Overlay::kExitToMenu);
}

void GameSession::closeExitDialog() {
    if (play_.state != kGameExitDialog) return;
    emitOverlay(GameEvent::kHideOverlay, Overlay::kExitToMenu);
    // Going back to the statistics leaves the loss deadline and the channel alone.
    if (play_.statisticsWasLeft) {
        play_.statisticsWasLeft = false;
        play_.state = kGameStatistics;
        emitOverlay(GameEvent::kShowOverlay, Overlay::kStatistics);
        return;
    }
    play_.state = kGamePlaying;
    // The countdown restarts from now with the time it had left. The max with 1 keeps the deadline
    // from becoming 0, which would mean no countdown: now 0 with 0 held gives 1.
    if (play_.lossDeadline != 0) play_.lossDeadline = std::max<uint32_t>(1, play_.now + play_.lossHeldMs);
    if (play_.levelChannelWasPlaying) {
        emit(GameEvent::kChannelPlay, "sample_balls_down", kLevelChannel);
        play_.levelChannelPlaying = true;
    }
}

void GameSession::nextLevel() {
    if (play_.state != kGameStatistics) return;
    emitOverlay(GameEvent::kHideOverlay, Overlay::kStatistics);
    // Only the level number moves here; the level is started later, through levelStartRequested.
    resetLevel();
    game_.level += 1;
    // This writes saved_ again as finishLevel left it; game_.level is not copied into it.
    saveProgress();
    play_.levelStartRequested = true;
    play_.state = kGamePlaying;
}

void GameSession::showTryAgain() {
    // The state is set whatever the current state is.
    play_.state = kGameTryAgain;
    emitOverlay(GameEvent::kShowOverlay, Overlay::kTryAgain);
}

void GameSession::tryAgain() {
    Gameplay& g = game_;
    emitOverlay(GameEvent::kHideOverlay, Overlay::kTryAgain);
    // Arcade and challenge go back to the last multiple of 5 with its checkpoint score: a saved
    // level 13 becomes 10. Below 5 they go back to level 1 with 0 points. A puzzle keeps what
    // lose() saved.
    if (g.mode != kModePuzzle) {
        if (saved_.level >= 5) {
            saved_.level = (saved_.level / 5) * 5;
            saved_.score = saved_.checkpointScore;
        } else {
            saved_.level = 1;
            saved_.score = 0;
        }
    }
    // The flag is 1 whatever lose() stored.
    saved_.continueFlag = 1;
    saveProgress();
    // The reset comes before the level and score are restored, so the level start sees the
    // restored values.
    resetLevel();
    g.level = saved_.level;
    g.score.totalScore = saved_.score;
    play_.shownScore = saved_.score;
    g.score.levelScore = 0;
    g.score.plainScore = 0;
    play_.levelStartRequested = true;
    play_.state = kGamePlaying;
    // A puzzle tried again starts at once: the player has seen its slide-in.
    play_.hurry = g.mode == kModePuzzle;
}

void GameSession::saveProgress() {
    // A failed save is only logged; play goes on.
    if (!progress_.save(game_.mode, saved_)) log_.error("the game's progress could not be saved");
}

}  // namespace qs
