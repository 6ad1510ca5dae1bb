/*
 * Shows a grid of level tiles for the selected mode and starts play from a chosen tile. enter()
 * counts the mode's level files and builds the tile states from the current player's remembered
 * levels and saved progress. drawTiles() creates a sprite and number text for each tile, keeping
 * the slots in tileSlots_ in the same order as tiles_. Tile i is button i + 1 and BACK is
 * kBackButton; hover(), focusTargets() and key() all skip locked tiles. release() writes the start
 * point into the player's progress, leaves the screen and posts the command that starts the mode.
 */
#include "menu/level_select_screen.h"

#include <string>

#include "core/file_system.h"
#include "core/key_codes.h"
#include "core/scene_codes.h"
#include "game/level_files.h"
#include "menu/menu_state.h"
#include "profile/levels_store.h"
#include "profile/player_store.h"
#include "scene/scene_object_list.h"
#include "scene/text_file.h"
#include "scene/text_objects.h"
#include "ui/focus.h"
#include "ui/scene_services.h"
#include "visual/multisprite.h"

namespace qs {

namespace {

constexpr const char* kPanel = "menu_levels";
constexpr const char* kTilesTag = "levels_tiles";
constexpr const char* kTextTag = "levels_text";
constexpr const char* kTile = "graphics\\puzzle\\level_tile.spr";
constexpr const char* kNumberFont = "graphics\\fonts\\font_taurus1.spr";
constexpr const char* kFont = "graphics\\fonts\\font_crystal1.spr";
constexpr int kTextZ = 140;
constexpr int kTileW = 46, kTileH = 40;
// Puzzles: ten a row from the left; checkpoints: one row, centred, a wider step for the score.
constexpr int kColumns = 10, kStepX = 50, kStepY = 44, kLeft = 150, kTop = 148;
constexpr int kCheckpointStepX = 64, kCheckpointTop = 236;
constexpr int kBodyColour = 0xD6E4FF, kGoldColour = 0xFFD257, kDimColour = 0x6F7E9E, kLabelColour = 0x9DBBEA;

const char* modeWord(GameMode mode) {
    switch (mode) {
        case kModeChallenge: return "CHALLENGE";
        case kModePuzzle: return "PUZZLE";
        default: return "ARCADE";
    }
}

int frameOf(TileState state, int hover) {
    // Frames come three per state: solved 0-2, reached 3-5 and locked 6-8. hover adds 0 at rest, 1
    // when hovered and 2 when pressed, so a pressed reached tile shows frame 5.
    const int base = state == TileState::kSolved ? 0 : state == TileState::kReached ? 3 : 6;
    return base + hover;
}

}  // namespace

void LevelSelectScreen::prepare() {
    back_ = findObject(*ctx_.sceneObjects, "button_back", 0, kPanel);
    backMover_ = findObject(*ctx_.sceneObjects, "movepart", 0, kPanel);
}

void LevelSelectScreen::enter() {
    SceneObjectList& objects = *ctx_.sceneObjects;
    ctx_.input.ScreenKind = kScreenLevelSelect;
    objects.SetVisibleByTag("menu_buttons_select_game_type", false);
    for (const char* comment : {"game_comment1", "game_comment2", "game_comment3"}) objects.SetVisibleByTag(comment, false);
    // The game type screen's text and levels keys are unloaded here, along with any earlier text
    // of this screen.
    menu_.unloadTags({"start_text", "levels_keys", kTextTag});
    objects.SetVisibleByTag(kPanel, true);
    ShowTextFile(objects, "text\\game_title_levels.txt", kTextTag);
    const GameMode mode = ctx_.selectedMode;
    if (levelCount_ == 0 || mode != kModePuzzle) {
        // As many levels as the content has files for.
        levelCount_ = 0;
        // Counts the files from level 1 upward, stopping at the first missing one or at
        // kMaxRememberedLevel. Files for levels 1 to 3 but not 4 give 3.
        while (levelCount_ < kMaxRememberedLevel && ctx_.files.contentExists(levelFileName(mode, levelCount_ + 1)))
            ++levelCount_;
    }
    const PlayerRecord* player = ctx_.players ? ctx_.players->current() : nullptr;
    // With no player or no levels store, the tiles are built from empty records.
    const ModeLevels levels = player && ctx_.levels ? ctx_.levels->of(player->name, mode) : ModeLevels{};
    const ModeProgress saved = player && player->progress(mode) ? *player->progress(mode) : ModeProgress{};
    tiles_ = levelTiles(mode, levels, saved, levelCount_);
    // A copy of the tiles is also kept in the shared menu state.
    state_.levelTiles = tiles_;
    create_txt(objects, modeWord(mode), kTextZ, kNumberFont, 400, 110, 0.8, kGoldColour, kTextTag, kAlignCentre);
    create_txt(objects,
               mode == kModePuzzle ? "Green: solved, with its fewest shots. Blue: reached. A padlock: not yet."
                                   : "Start at a checkpoint you reached, with the score you had there.",
               kTextZ, kFont, 400, 424, 0.68, kLabelColour, kTextTag, kAlignCentre);
    drawTiles();
    menu_.startFade({kPanel, kTextTag, kTilesTag});
}

void LevelSelectScreen::drawTiles() {
    SceneObjectList& objects = *ctx_.sceneObjects;
    menu_.unloadTags({kTilesTag});
    tileSlots_.clear();
    const bool puzzle = ctx_.selectedMode == kModePuzzle;
    const int count = static_cast<int>(tiles_.size());
    // Checkpoints are centred on x 400. The row is count steps wide, minus the gap after the last
    // tile: for 3 tiles, 3 * 64 - 18 = 174, so the row starts at 400 - 87 = 313.
    const int rowLeft = puzzle ? kLeft : 400 - (count * kCheckpointStepX - (kCheckpointStepX - kTileW)) / 2;
    for (int i = 0; i < count; ++i) {
        const LevelTile& tile = tiles_[static_cast<size_t>(i)];
        TMultiSprite& made = objects.create(kTile);
        made.tag = kTilesTag;
        // Puzzle tiles wrap every ten. Tile 12 (i = 11) is in column 1 of row 1, at x 200, y 192.
        made.x = puzzle ? kLeft + (i % kColumns) * kStepX : rowLeft + i * kCheckpointStepX;
        made.y = puzzle ? kTop + (i / kColumns) * kStepY : kCheckpointTop;
        showButtonFrame(&made, frameOf(tile.state, 0));
        tileSlots_.push_back(made.slot);
        const bool locked = tile.state == TileState::kLocked;
        const double middle = made.x + kTileW / 2.0;
        // A value is shown only when it is set (not negative) and the tile is unlocked. The first
        // checkpoint never shows one.
        const bool shown = tile.value >= 0 && !locked && (puzzle || tile.level > 1);
        // When a puzzle tile shows a value, its number moves up to y + 5 to leave room for the
        // value at y + 23; otherwise the number sits at y + 11.
        create_txt(objects, std::to_string(tile.level), kTextZ, kNumberFont, middle, made.y + (shown && puzzle ? 5 : 11),
                   0.6, locked ? kDimColour : kBodyColour, kTilesTag, kAlignCentre);
        if (shown && puzzle)
            create_txt(objects, std::to_string(tile.value), kTextZ, kFont, middle, made.y + 23, 0.6, kGoldColour,
                       kTilesTag, kAlignCentre);
        // A checkpoint's value goes under the tile, at y + 46.
        if (shown && !puzzle)
            create_txt(objects, std::to_string(tile.value), kTextZ, kFont, middle, made.y + kTileH + 6, 0.62,
                       kGoldColour, kTilesTag, kAlignCentre);
    }
    objects.RebuildObjectGroup("dialog_tag_list");
}

void LevelSelectScreen::leave() {
    menu_.unloadTags({kTilesTag, kTextTag});
    tileSlots_.clear();
    ctx_.sceneObjects->SetVisibleByTag(kPanel, false);
}

void LevelSelectScreen::hover(uint32_t now) {
    SceneObjectList& objects = *ctx_.sceneObjects;
    const InputState& in = ctx_.input;
    for (size_t i = 0; i < tileSlots_.size(); ++i) {
        TMultiSprite* tile = objects.at(tileSlots_[i]);
        if (!tile) continue;
        // tiles_ and tileSlots_ share indices. A locked tile never lights up or reports a hover.
        const bool locked = tiles_[i].state == TileState::kLocked;
        const bool over = !locked && in.mouseX >= tile->x && in.mouseX < tile->x + kTileW && in.mouseY >= tile->y &&
                          in.mouseY < tile->y + kTileH;
        if (over) menu_.markHovered(static_cast<int>(i) + 1);
        const bool focused = in.keysOwnPointer && in.focusedButton == static_cast<int>(i) + 1;
        showButtonFrame(tile, frameOf(tiles_[i].state, over || focused ? (in.pressedButton == static_cast<int>(i) + 1 ? 2 : 1) : 0));
    }
    // BACK uses the fifth big button zone and the fixed button number kBackButton.
    const bool overBack = objectAt(objects, back_) && kBigButtons[4].contains(in.mouseX, in.mouseY);
    if (overBack) menu_.markHovered(kBackButton);
    showButtonFrame(objectAt(objects, back_), overBack ? 1 : 0);
    animateCompanion(objectAt(objects, backMover_), overBack, now);
}

std::vector<FocusTarget> LevelSelectScreen::focusTargets() const {
    std::vector<FocusTarget> targets;
    for (size_t i = 0; i < tileSlots_.size(); ++i)
        if (tiles_[i].state != TileState::kLocked)
            if (auto target = objectTarget(*ctx_.sceneObjects, tileSlots_[i], static_cast<int>(i) + 1))
                targets.push_back(*target);
    if (objectAt(*ctx_.sceneObjects, back_)) targets.push_back(zoneTarget(kBigButtons[4], kBackButton));
    return targets;
}

bool LevelSelectScreen::key(const input::Key& key) {
    InputState& in = ctx_.input;
    // Only the puzzle grid has rows; in other modes, Up and Down are left to the default handling.
    if ((key.code != kVkUp && key.code != kVkDown) || ctx_.selectedMode != kModePuzzle) return false;
    const int focused = in.keysOwnPointer ? in.focusedButton : 0;
    if (focused == kBackButton && key.code == kVkUp) {
        // From BACK up to the last reached tile of the lowest row that has one.
        const int last = defaultFocus();
        for (const FocusTarget& t : focusTargets())
            if (t.button == last) focusOn(in, t);
        return true;
    }
    if (focused < 1 || focused > static_cast<int>(tiles_.size())) return false;
    // Up and Down move one row of ten: from tile 14, Up goes to 4 and Down to 24.
    const int target = focused + (key.code == kVkUp ? -kColumns : kColumns);
    const bool open = target >= 1 && target <= static_cast<int>(tiles_.size()) &&
                      tiles_[static_cast<size_t>(target - 1)].state != TileState::kLocked;
    // Down past the grid or onto a locked tile lands on BACK. Up above the first row or onto a
    // locked tile finds nothing.
    const int button = open ? target : key.code == kVkDown ? kBackButton : 0;
    if (button == 0) return true;  // nothing reached above: the focus stays
    for (const FocusTarget& t : focusTargets())
        if (t.button == button) focusOn(in, t);
    return true;
}

int LevelSelectScreen::defaultFocus() const {
    // The furthest level reached: where a player most likely goes on.
    int focus = kBackButton;
    for (size_t i = 0; i < tiles_.size(); ++i)
        if (tiles_[i].state != TileState::kLocked) focus = static_cast<int>(i) + 1;
    return focus;
}

void LevelSelectScreen::release(int button) {
    if (button == kBackButton) {
        leave();
        menu_.post(kCommandGameType);
        return;
    }
    if (button < 1 || button > static_cast<int>(tiles_.size())) return;
    const LevelTile tile = tiles_[static_cast<size_t>(button - 1)];
    // A locked tile, or no current player, starts nothing.
    if (tile.state == TileState::kLocked || !ctx_.players || !ctx_.players->current()) return;
    const GameMode mode = ctx_.selectedMode;
    // The start point goes through update() into the current player's progress for this mode.
    ctx_.players->update([&](PlayerList& list, int& current) {
        startAtTile(*list[static_cast<size_t>(current)].progress(mode), mode, tile);
    });
    ctx_.log.WriteLog("level select: " + std::string(modeWord(mode)) + " from level " + std::to_string(tile.level));
    leave();
    // startCommand() chooses the command that starts the selected mode.
    menu_.post(startCommand(mode));
}

}  // namespace qs
