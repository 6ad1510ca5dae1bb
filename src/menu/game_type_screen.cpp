/*
 * Runs the choice between arcade, challenge and puzzle, plus a back button and three small keys
 * beside the modes that open a mode's level select. prepare() looks up the four big buttons and
 * their moving companions in the panel. enter() shows the panel, creates the three keys and
 * records their slots; leave() unloads the keys and resets the slots to -1. hover() reports the
 * mode buttons as 1 to 3, BACK as 4 and the keys from kFirstLevelsKey on, and shows the comment of
 * the mode under the pointer. release() stores the mode in selectedMode and either starts it or
 * opens its level select.
 */
#include "menu/game_type_screen.h"

#include "core/key_codes.h"
#include "core/scene_codes.h"
#include "menu/menu_state.h"
#include "profile/player_store.h"
#include "scene/scene_object_list.h"
#include "scene/text_file.h"
#include "ui/focus.h"
#include "ui/scene_services.h"
#include "visual/multisprite.h"

namespace qs {

namespace {

constexpr const char* kPanel = "menu_buttons_select_game_type";
// The game type buttons use the first three rows and the bottom one of the big buttons.
constexpr int kZoneOfButton[4] = {0, 1, 2, 4};
constexpr const char* kComments[3] = {"game_comment1", "game_comment2", "game_comment3"};
// The levels keys: right of the mode buttons, level with their middles.
constexpr const char* kLevelsKey = "graphics\\puzzle\\levels_key.spr";
// The keys are 34-pixel squares at x 524. The size is used both to centre a key on its button and
// to hit-test it.
constexpr int kLevelsKeyX = 524, kLevelsKeySize = 34;

}  // namespace

void GameTypeScreen::prepare() {
    static const char* const kNames[] = {"button_arcade", "button_challenge", "button_puzzle", "button_back"};
    for (int i = 0; i < 4; ++i) {
        buttons_[i] = findObject(*ctx_.sceneObjects, kNames[i], -1, kPanel);
        movers_[i] = findObject(*ctx_.sceneObjects, "movepart", i, kPanel);
    }
}

void GameTypeScreen::enter() {
    SceneObjectList& objects = *ctx_.sceneObjects;
    // Starting at 1 means the first hover over arcade starts no fade, while hovering any other
    // mode does.
    state_.lastHoveredGameType = 1;
    ctx_.input.ScreenKind = kScreenGameType;
    objects.SetVisibleByTag("menu_buttons_mainmenu", false);
    objects.SetVisibleByTag(kPanel, true);
    menu_.unloadTags({"menu_text", "menu_text_button1", "menu_text_button2", "start_text"});
    ShowTextFile(objects, "text\\game_title_start.txt", "start_text");
    // Old keys are unloaded before three new ones are created, so entering twice leaves no
    // duplicates.
    menu_.unloadTags({kLevelsKeysTag});
    for (int i = 0; i < 3; ++i) {
        TMultiSprite& key = objects.create(kLevelsKey);
        key.tag = kLevelsKeysTag;
        key.x = kLevelsKeyX;
        // For example, a button spanning y 200 to 260 has its middle at 230, so the key's top is
        // 230 - 17 = 213.
        key.y = (kBigButtons[i].top + kBigButtons[i].bottom) / 2 - kLevelsKeySize / 2;
        levelsKeys_[static_cast<size_t>(i)] = key.slot;
    }
    objects.RebuildObjectGroup("dialog_tag_list");
    menu_.startFade({kPanel, "start_text", kLevelsKeysTag, kComments[0], kComments[1], kComments[2]});
}

void GameTypeScreen::leave() {
    menu_.unloadTags({"start_text", kLevelsKeysTag});
    levelsKeys_ = {-1, -1, -1};
}

void GameTypeScreen::hover(uint32_t now) {
    const InputState& in = ctx_.input;
    int hoveredType = 0;
    for (int i = 0; i < 4; ++i) {
        TMultiSprite* button = objectAt(*ctx_.sceneObjects, buttons_[i]);
        // The hit test uses the fixed zone of the big button, not the sprite's bounds. A missing
        // sprite is never hovered.
        const bool over = button && kBigButtons[kZoneOfButton[i]].contains(in.mouseX, in.mouseY);
        if (over) {
            menu_.markHovered(i + 1);
            // BACK, at i = 3, is marked hovered but picks no comment.
            if (i < 3) hoveredType = i + 1;
        }
        showButtonFrame(button, over ? 1 : 0);
        animateCompanion(objectAt(*ctx_.sceneObjects, movers_[i]), over, now);
    }
    for (int i = 0; i < 3; ++i) {
        TMultiSprite* key = ctx_.sceneObjects->at(levelsKeys_[static_cast<size_t>(i)]);
        if (!key) continue;
        const int button = kFirstLevelsKey + i;
        // The bounds are half-open: with x at 524 the key covers x from 524 up to, but not
        // including, 558.
        const bool over = in.mouseX >= key->x && in.mouseX < key->x + kLevelsKeySize && in.mouseY >= key->y &&
                          in.mouseY < key->y + kLevelsKeySize;
        if (over) {
            menu_.markHovered(button);
            hoveredType = i + 1;
        }
        const bool focused = in.keysOwnPointer && in.focusedButton == button;
        // Frame 2 shows while the key is pressed, frame 1 while it is hovered or has keyboard
        // focus, and frame 0 otherwise.
        showButtonFrame(key, over || focused ? (in.pressedButton == button ? 2 : 1) : 0);
    }
    // At most one comment is visible, and none while nothing or only BACK is hovered.
    for (int i = 0; i < 3; ++i) ctx_.sceneObjects->SetVisibleByTag(kComments[i], hoveredType == i + 1);
    // Moving off every mode keeps lastHoveredGameType, so coming back to the same mode does not
    // fade its comment in again.
    if (hoveredType != 0 && hoveredType != state_.lastHoveredGameType) {
        // A new mode's comment comes in from transparent.
        menu_.startFade({kComments[0], kComments[1], kComments[2]});
        state_.lastHoveredGameType = hoveredType;
    }
}

std::vector<FocusTarget> GameTypeScreen::focusTargets() const {
    // Up and Down walk the modes and BACK, then the levels keys; Left and Right go between a
    // mode and its key (see key()).
    std::vector<FocusTarget> targets;
    for (int i = 0; i < 4; ++i)
        if (objectAt(*ctx_.sceneObjects, buttons_[static_cast<size_t>(i)]))
            targets.push_back(zoneTarget(kBigButtons[kZoneOfButton[i]], i + 1));
    for (int i = 0; i < 3; ++i)
        if (auto target = objectTarget(*ctx_.sceneObjects, levelsKeys_[static_cast<size_t>(i)], kFirstLevelsKey + i))
            targets.push_back(*target);
    return targets;
}

bool GameTypeScreen::key(const input::Key& key) {
    InputState& in = ctx_.input;
    const int focused = in.keysOwnPointer ? in.focusedButton : 0;
    int target = 0;
    // Right from a mode goes to that mode's key; for example, challenge (button 2) goes to 2 + 5 -
    // 1 = 6.
    if (key.code == kVkRight && focused >= 1 && focused <= 3) target = focused + kFirstLevelsKey - 1;
    // Left from a key goes back to its mode; for example, key 6 goes to 6 - 5 + 1 = 2.
    if (key.code == kVkLeft && focused >= kFirstLevelsKey && focused < kFirstLevelsKey + 3) target = focused - kFirstLevelsKey + 1;
    // Other keys, and any key while the pointer rather than the keyboard owns focus, are left to
    // the default handling.
    if (target == 0) return false;
    for (const FocusTarget& t : focusTargets())
        if (t.button == target) focusOn(in, t);
    return true;
}

// The mode's value doubles as its button number, matching the cast in release().
int GameTypeScreen::defaultFocus() const { return static_cast<int>(ctx_.selectedMode); }

void GameTypeScreen::release(int button) {
    if (button >= 1 && button <= 3) {
        // Buttons 1 to 3 are cast straight to GameMode, so the mode values must line up with
        // arcade, challenge and puzzle in that order.
        ctx_.selectedMode = static_cast<GameMode>(button);
        const PlayerRecord* player = ctx_.players->current();
        const ModeProgress* progress = player ? player->progress(button) : nullptr;
        // With no player or no progress, the message is skipped and the game starts at once.
        if (progress && progress->showMessage == 1)
            menu_.post(kCommandGameMessage);
        else
            menu_.startChosenGame();
    } else if (button == 4) {
        menu_.post(kCommandMainMenu);
    } else if (button >= kFirstLevelsKey && button < kFirstLevelsKey + 3) {
        // Key 5 gives mode 1 and key 7 gives mode 3.
        ctx_.selectedMode = static_cast<GameMode>(button - kFirstLevelsKey + 1);
        menu_.post(kCommandLevelSelect);
    }
}

}  // namespace qs
