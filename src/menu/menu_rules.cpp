/*
 * Holds the menu's rules as plain values, with no scene objects: the loading bar and the intro
 * fade, the scrolling player-list cursor, and name typing. It also holds the continue question and
 * its answers, the level-select tiles and starting from one, and the volume bars. continueOffer
 * runs answerContinue on a copy, so the level and score it reports match what a yes will make.
 * levelTiles fills a tile's value and startAtTile reads it: the fewest shots for a puzzle, or the
 * start score for a checkpoint.
 */
#include "menu/menu_rules.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "game/game_mode.h"
#include "profile/levels_store.h"
#include "profile/player_record.h"
#include "core/key_codes.h"

namespace qs {

LoadingBar loadingBar(int loadIndex, int count) {
    LoadingBar bar;
    // loadIndex is scaled from 0..count-1 to 0..460; for example, count 11 and loadIndex 5 give 5
    // / 10 * 460 = 230.
    const int p = count <= 1 ? kLoadingBarLength
                             : static_cast<int>(std::lround(static_cast<double>(loadIndex) / (count - 1) *
                                                            kLoadingBarLength));
    const int length = std::clamp(p, 0, kLoadingBarLength);
    // A length of 230 gives 19 full 12-pixel elements and a rest of 2, so the tip stands at 158 +
    // 228 + 2 = 388. A length that is a multiple of 12 leaves the tip hidden at -1.
    bar.fullElements = length / 12;
    const int rest = length % 12;
    if (rest > 0) bar.tipX = 158 + 12 * bar.fullElements + rest;
    return bar;
}

int introOpacity(int n) {
    // n from 0 to kIntroMeet maps onto 0..255; for example, n 30 gives 30 * 255 / 75 = 102.
    return std::clamp(static_cast<int>(std::lround(n * 255.0 / kIntroMeet)), 0, 255);
}

void PlayerListCursor::place(int index) {
    // A negative index becomes 0. Index 5 gives top 2 and row 3, and index 2 gives top 0 and row
    // 2.
    selection = std::max(index, 0);
    top = std::max(selection - 3, 0);
    row = selection - top;
}

void PlayerListCursor::previous() {
    if (row > 0) {
        --row;
        --selection;
    } else if (selection > 0) {
        --selection;
        top = selection;
    }
}

void PlayerListCursor::next(int count) {
    // Nothing moves at the last player, and nothing moves when count is 0.
    if (selection >= count - 1) return;
    // Rows 0 to 5 still move down. On row 6 the list scrolls and keeps the highlight on the last
    // row; for example, moving to selection 7 gives top 1.
    if (row <= kListRows - 2) {
        ++row;
        ++selection;
    } else {
        ++selection;
        top = selection - (kListRows - 1);
    }
}

int PlayerListCursor::playerOnRow(int r, int count) const {
    if (r < 0 || r >= kListRows) return -1;
    // Row r shows index top + r, since top equals selection - row.
    const int index = selection - row + r;
    return index >= 0 && index < count ? index : -1;
}

void PlayerListCursor::clampTo(int count) {
    if (count <= 0) {
        *this = {};
        return;
    }
    if (selection > count - 1) place(count - 1);
    // Rows below the end never hold the highlight.
    if (top + row != selection) place(selection);
}

char nameCharacter(int key, bool shift) {
    // Letters arrive as upper-case key codes, and without Shift 32 is added: 'A' (65) becomes 'a'
    // (97).
    if (key >= 'A' && key <= 'Z') return static_cast<char>(shift ? key : key + 32);
    if (key == ' ') return ' ';
    // Shifted, these keys show a symbol ("!", "_", ">") that a name does not hold.
    if (shift) return 0;
    if (key >= '0' && key <= '9') return static_cast<char>(key);
    if (key == kVkMinus) return '-';
    if (key == kVkPeriod) return '.';
    return 0;
}

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

bool typeNameKey(std::string& text, int key, bool shift) {
    if (key == kVkBack) {
        // Backspace on empty text reports no change.
        if (text.empty()) return false;
        text.pop_back();
        return true;
    }
    const char typedChar = nameCharacter(key, shift);
    // A key that types nothing, or text already at 14 characters, leaves the text as it is.
    if (typedChar == 0 || text.size() >= kNameTypingLimit) return false;
    text.push_back(typedChar);
    // A name never starts with a blank.
    const size_t first = text.find_first_not_of(' ');
    // Text made only of blanks is emptied, so a blank typed into empty text leaves it empty.
    text.erase(0, first == std::string::npos ? text.size() : first);
    return true;
}

ContinueOffer continueOffer(const ModeProgress& progress, int mode) {
    ContinueOffer offer;
    const int level = progress.levelReached;
    // Nothing is asked below level 2.
    if (level < 2) return offer;
    // A game under way (gameState 1), or any puzzle game from level 2 on, is offered as it stands.
    if (progress.gameState == 1 || mode == kModePuzzle) {
        offer.ask = true;
    } else if (progress.gameState == 0 && level >= 5) {
        offer.ask = true;
        offer.afterLoss = true;
        offer.checkpointLevel = level / 5 * 5;
    }
    // What a yes gives, as answerContinue makes it.
    ModeProgress after = progress;
    answerContinue(after, offer, true);
    offer.level = after.levelReached;
    offer.score = after.levelStartScore;
    return offer;
}

void answerContinue(ModeProgress& progress, const ContinueOffer& offer, bool yes) {
    if (!yes) {
        startAfresh(progress);
        return;
    }
    if (offer.afterLoss) {
        // After a loss, a game below level 5 restarts at level 1 with no score. Otherwise it
        // returns to the last multiple of 5 (13 becomes 10) with the stored checkpoint score.
        if (progress.levelReached < 5) {
            progress.levelReached = 1;
            progress.levelStartScore = 0;
        } else {
            progress.levelReached = progress.levelReached / 5 * 5;
            progress.levelStartScore = progress.checkpointScore;
        }
    }
    // Every yes leaves a game under way, so the next continueOffer sees gameState 1.
    progress.gameState = 1;
}

void startAfresh(ModeProgress& progress) {
    progress.levelReached = 1;
    progress.levelStartScore = 0;
    progress.checkpointScore = 0;
    progress.gameState = 1;
}

std::vector<LevelTile> levelTiles(int mode, const ModeLevels& levels, const ModeProgress& saved, int levelCount) {
    const int reached = std::max(levels.reached, saved.levelReached);
    std::vector<LevelTile> tiles;
    for (int level = 1; level <= levelCount; ++level) {
        // Mode 3 lists every level; the other modes keep only the levels isCheckpoint accepts.
        const bool puzzle = mode == 3;
        if (!puzzle && !isCheckpoint(level)) continue;
        LevelTile tile;
        tile.level = level;
        const auto mark = levels.marks.find(level);
        if (puzzle) {
            // A stored mark makes a puzzle tile solved even beyond the level reached.
            tile.state = mark != levels.marks.end() ? TileState::kSolved
                         : level <= reached          ? TileState::kReached
                                                     : TileState::kLocked;
            tile.value = mark != levels.marks.end() ? mark->second : -1;
        } else {
            // Checkpoint tiles are only ever reached or locked, never solved.
            tile.state = level <= reached ? TileState::kReached : TileState::kLocked;
            // The score the checkpoint was reached with; the players' file knows the last one.
            tile.value = level == 1                    ? 0
                         : mark != levels.marks.end() ? mark->second
                         : level == saved.levelReached / 5 * 5 ? saved.checkpointScore
                                                               : 0;
        }
        tiles.push_back(tile);
    }
    return tiles;
}

void startAtTile(ModeProgress& progress, int mode, const LevelTile& tile) {
    // A puzzle chosen where the saved game stands goes on with its score; any other starts at 0.
    const bool samePuzzle = mode == 3 && progress.gameState == 1 && progress.levelReached == tile.level;
    // The 64-bit value is clamped to 0..INT32_MAX before narrowing, so a tile value of -1 starts
    // at 0.
    const int score = static_cast<int>(std::clamp<int64_t>(mode == 3 ? (samePuzzle ? progress.levelStartScore : 0) : tile.value,
                                                           0, INT32_MAX));
    progress.levelReached = tile.level;
    progress.levelStartScore = score;
    // Only the non-puzzle modes store this as the checkpoint score, which answerContinue restores
    // after a loss.
    if (mode != 3) progress.checkpointScore = score;
    progress.gameState = 1;
}

int barLevel(int x) {
    // x 360 is level 0. x 369 gives 1.5, which rounds to 2, and x 363 gives 0.5, which rounds to
    // 0.
    const double exact = (x - kMusicBar.left) / 6.0;
    const double nearest = std::nearbyint(exact);  // the default rounding sends halves to even
    // Drags left of the bar or past its end stop at level 0 or 13.
    return std::clamp(static_cast<int>(nearest), 0, kVolumeLevels - 1);
}

int stepLevel(int level, int direction) {
    // Only the sign of direction counts, and a step past 0 or 13 leaves the level where it is.
    return std::clamp(level + (direction > 0 ? 1 : direction < 0 ? -1 : 0), 0, kVolumeLevels - 1);
}

}  // namespace qs
