/*
 * Runs the controls table. drawTable lays out one row per action with a keyboard cell and a pad
 * cell, keeping their slots in button order (cell n is cellSlots_[n - 1]), the same numbering
 * deviceOf and actionOf decode. Choosing a cell sets capturing_ and the time. While it is set, key
 * sends the matching press to bind, a click or Escape cancels, and hover gives up after kWaitMs.
 * bind checks refuseBinding, writes and stores the binding, and redraws the table. say keeps a
 * single message line and copies it into state_.controlsMessage.
 */
#include "menu/controls_screen.h"

#include "core/key_codes.h"
#include "core/pad.h"
#include "core/scene_codes.h"
#include "menu/menu_rules.h"
#include "menu/menu_state.h"
#include "scene/scene_object_list.h"
#include "scene/text_file.h"
#include "scene/text_objects.h"
#include "ui/buttons.h"
#include "ui/scene_services.h"
#include "visual/multisprite.h"
#include "visual/prototype_library.h"

namespace qs {

namespace {

constexpr const char* kPanel = "menu_controls";
constexpr const char* kCellsTag = "controls_cells";
constexpr const char* kTextTag = "controls_text";
constexpr const char* kMessageTag = "controls_message";
constexpr const char* kFont = "graphics\\fonts\\font_crystal1.spr";
constexpr const char* kCellFont = "graphics\\fonts\\font_taurus1.spr";
// The table: a row an action from kFirstRow, the actions' names at kNamesX, a cell (a wide key
// cap) in each column, and the message line under it.
constexpr int kFirstRow = 126;
constexpr int kRowStep = 25;
constexpr int kNamesX = 150;
constexpr int kCellWidth = 129, kCellHeight = 24;
constexpr int kColumnMiddle[2] = {334, 496};
constexpr int kMessageY = 384;
constexpr int kTextZ = 1013;
constexpr int kBodyColour = 0xD6E4FF, kWarmColour = 0xFF9A4D, kGoldColour = 0xFFD257;

// For example, action 2 gets its row at 126 + 2 * 25 = 176.
int rowTop(int action) { return kFirstRow + action * kRowStep; }

}  // namespace

void ControlsScreen::prepare() {
    // Looked up once, and each use checks objectAt, so a missing object is skipped rather than
    // drawn.
    reset_ = findObject(*ctx_.sceneObjects, "panel_reset", 0, kPanel);
    back_ = findObject(*ctx_.sceneObjects, "button_back", 0, kPanel);
    backMover_ = findObject(*ctx_.sceneObjects, "movepart", 0, kPanel);
}

void ControlsScreen::enter() {
    SceneObjectList& objects = *ctx_.sceneObjects;
    ctx_.input.ScreenKind = kScreenControls;
    // Entering never starts with a cell waiting.
    capturing_ = 0;
    objects.SetVisibleByTag("menu_buttons_music_sound_fullscreen", false);
    menu_.unloadTags({"options_text", "poloska_music", "poloska_sound"});
    objects.SetVisibleByTag(kPanel, true);
    ShowTextFile(objects, "text\\game_title_controls.txt", kTextTag);
    ShowTextFile(objects, "text\\controls_heads.txt", kTextTag);
    drawTable();
    say("Choose a binding to change it.", false);
    menu_.startFade({kPanel, kTextTag, kCellsTag, kMessageTag});
}

void ControlsScreen::leave() {
    capturing_ = 0;
    menu_.unloadTags({kCellsTag, kTextTag, kMessageTag});
    cellSlots_.clear();
    ctx_.sceneObjects->SetVisibleByTag(kPanel, false);
}

void ControlsScreen::drawTable() {
    SceneObjectList& objects = *ctx_.sceneObjects;
    // Old cells go first, so redrawing does not stack them. Row a, column c becomes button 2a + c
    // + 1, keyboard first.
    menu_.unloadTags({kCellsTag});
    cellSlots_.clear();
    const Bindings& bindings = ctx_.options.bindings;
    for (int a = 0; a < kActionCount; ++a) {
        const Action action = static_cast<Action>(a);
        const int top = rowTop(a);
        create_txt(objects, actionTitle(action), kTextZ, kFont, kNamesX, top + 3, 0.8, kBodyColour, kCellsTag,
                   kAlignLeft);
        for (int column = 0; column < 2; ++column) {
            const BindingDevice device = column == 0 ? BindingDevice::kKeyboard : BindingDevice::kPad;
            TMultiSprite& cell = objects.create("graphics\\menu\\osk_key4.spr");
            cell.tag = kCellsTag;
            // Cells are centred on their column: 334 - 129 / 2 = 270 in integer arithmetic.
            cell.x = kColumnMiddle[column] - kCellWidth / 2;
            cell.y = top;
            cellSlots_.push_back(cell.slot);
            create_txt(objects, bindingLabels(device, bindings.of(device, action)), kTextZ, kCellFont, kColumnMiddle[column], top + 1, 0.6, kBodyColour, kCellsTag,
                       kAlignCentre);
        }
    }
    objects.RebuildObjectGroup("dialog_tag_list");
}

void ControlsScreen::say(const std::string& text, bool refused) {
    menu_.unloadTags({kMessageTag});
    state_.controlsMessage = text;
    create_txt(*ctx_.sceneObjects, text, kTextZ, kFont, 400, kMessageY, 0.8, refused ? kWarmColour : kGoldColour,
               kMessageTag, kAlignCentre);
    ctx_.sceneObjects->RebuildObjectGroup("dialog_tag_list");
}

void ControlsScreen::hover(uint32_t now) {
    SceneObjectList& objects = *ctx_.sceneObjects;
    const InputState& in = ctx_.input;
    // A cell waits a while for its key or button, then keeps what it had.
    if (capturing_ != 0 && static_cast<int32_t>(now - captureSince_) > static_cast<int32_t>(kWaitMs)) {
        capturing_ = 0;
        say("Nothing pressed: the binding stays.", false);
    }
    for (size_t i = 0; i < cellSlots_.size(); ++i) {
        TMultiSprite* cell = objects.at(cellSlots_[i]);
        if (!cell) continue;
        const int number = static_cast<int>(i) + 1;
        const bool over = objects.ObjectContainsPoint(*cell, in.mouseX, in.mouseY, 0, 0, ctx_.prototypes->textures());
        if (over) menu_.markHovered(number);
        // The cell that waits for its key shows pressed.
        showButtonFrame(cell, number == capturing_ ? 2 : over ? 1 : 0);
    }
    menu_.hoverObjectButtons({reset_}, true, true, kResetButton);
    // BACK is hit-tested against the fixed zone kBigButtons[4], not its sprite.
    const bool overBack = objectAt(objects, back_) && kBigButtons[4].contains(in.mouseX, in.mouseY);
    if (overBack) menu_.markHovered(kBackButton);
    showButtonFrame(objectAt(objects, back_), overBack ? 1 : 0);
    animateCompanion(objectAt(objects, backMover_), overBack, now);
}

std::vector<FocusTarget> ControlsScreen::focusTargets() const {
    std::vector<FocusTarget> targets;
    for (size_t i = 0; i < cellSlots_.size(); ++i)
        if (auto target = objectTarget(*ctx_.sceneObjects, cellSlots_[i], static_cast<int>(i) + 1)) targets.push_back(*target);
    for (const FocusTarget& target : menu_.targetsOf({reset_}, kResetButton)) targets.push_back(target);
    if (objectAt(*ctx_.sceneObjects, back_)) targets.push_back(zoneTarget(kBigButtons[4], kBackButton));
    return targets;
}

void ControlsScreen::release(int button) {
    // Any release while a cell waits only cancels, so clicking another cell does not start a new
    // wait in the same press.
    if (capturing_ != 0) {
        // A click anywhere while a cell waits keeps its binding.
        capturing_ = 0;
        say("The binding stays.", false);
        return;
    }
    if (button >= 1 && button <= kCellCount) {
        capturing_ = button;
        // The start is taken from the frame tick, and hover compares it with its own now.
        captureSince_ = ctx_.frame.frameTick;
        const std::string what = actionTitle(actionOf(button));
        say(deviceOf(button) == BindingDevice::kKeyboard ? "Press a key for " + what + " (Escape: keep it)"
                                                          : "Press a pad button for " + what,
            false);
    } else if (button == kResetButton) {
        // Every action gets its defaults, and each of the 2 * kActionCount values is written back
        // to the options one by one.
        ctx_.options.bindings = Bindings{};
        for (int a = 0; a < kActionCount; ++a)
            for (BindingDevice device : {BindingDevice::kKeyboard, BindingDevice::kPad})
                store(device, static_cast<Action>(a));
        drawTable();
        say("Every binding is back to its default.", false);
    } else if (button == kBackButton) {
        leave();
        menu_.post(kCommandOptions);
    }
}

bool ControlsScreen::key(const input::Key& key) {
    // While not waiting, only Up and Down on a focused cell are handled here. Everything else
    // returns false for the default handling.
    if (capturing_ == 0) {
        // Up and Down go from row to row, Left and Right between the columns.
        const int focused = ctx_.input.keysOwnPointer ? ctx_.input.focusedButton : 0;
        if ((key.code != kVkUp && key.code != kVkDown) || focused < 1 || focused > kCellCount) return false;
        // Two cells to a row, so a row moves by 2. From cell 5 Down gives 7, going past the last
        // row lands on RESET, and going above row one is declined.
        const int target = focused + (key.code == kVkUp ? -2 : 2);
        if (target < 1) return false;
        for (const FocusTarget& cell : focusTargets())
            if (cell.button == (target > kCellCount ? kResetButton : target)) focusOn(ctx_.input, cell);
        return true;
    }
    const bool padCell = deviceOf(capturing_) == BindingDevice::kPad;
    const bool fromPad = key.pad != input::kNoPad;
    // Escape on the keyboard, or B on a pad while a key's cell waits, keeps the binding.
    if ((!fromPad && key.code == kVkEscape) || (fromPad && !padCell && key.pad == static_cast<int>(PadButton::kB))) {
        capturing_ = 0;
        say("The binding stays.", false);
        return true;
    }
    // A key for a pad's cell, or a pad's button for a key's, is not the one waited for.
    if (padCell != fromPad) return true;
    // Pad cells store the pad button number and keyboard cells the key code.
    bind(padCell ? key.pad : key.code);
    return true;
}

void ControlsScreen::bind(int code) {
    const int cell = capturing_;
    // Cleared before the check, so a refused press also ends the wait.
    capturing_ = 0;
    const BindingDevice device = deviceOf(cell);
    const Action action = actionOf(cell);
    Bindings& bindings = ctx_.options.bindings;
    if (const std::string refused = refuseBinding(bindings, device, action, code); !refused.empty()) {
        say(refused + ": not changed.", true);
        return;
    }
    // The second slot is set to kNone, so a new binding replaces any alternative the action had.
    bindings.of(device, action) = {code, Bindings::kNone};
    store(device, action);
    drawTable();
    say(std::string(actionTitle(action)) + ": " + bindingLabel(device, code), false);
}

void ControlsScreen::store(BindingDevice device, Action action) {
    // Each option is named by a device prefix followed by the action's name, for example key_ or
    // pad_ plus actionName.
    ctx_.WriteOptionValue(std::string(device == BindingDevice::kPad ? "pad_" : "key_") + actionName(action),
                          bindingText(device, ctx_.options.bindings.of(device, action)));
}

}  // namespace qs
