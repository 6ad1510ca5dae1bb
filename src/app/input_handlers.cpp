#include "app/input_handlers.h"

#include <cmath>
#include <string>

#include "app/context.h"
#include "audio/audio.h"
#include "core/scene_codes.h"
#include "core/key_codes.h"
#include "render/platform.h"
#include "scene/scene_object_list.h"
#include "ui/focus.h"

namespace qs {

void InputHandlers::hideSystemPointer() {
    // The game draws its own pointer; until that object exists the desktop's stays.
    if (ctx_.sceneObjects->at(ctx_.input.cursorObject)) ctx_.platform().showSystemCursor(false);
}

bool InputHandlers::insidePicture() const {
    const InputState& in = ctx_.input;
    return in.mouseX >= 0 && in.mouseX <= kScreenWidth && in.mouseY >= 0 && in.mouseY <= kScreenHeight;
}

void InputHandlers::ReadMousePosition(bool clip) {
    InputState& in = ctx_.input;
    if (in.keysOwnPointer) {
        // The keys put the pointer where it is; the game's pointer hides meanwhile.
        if (TMultiSprite* cursor = ctx_.sceneObjects->at(in.cursorObject)) cursor->visible = 0;
        return;
    }
    MousePoint point = ctx_.platform().mousePosition();
    in.mouseX = point.x;
    in.mouseY = point.y;
    if (clip && (point.x < 0 || point.x >= kScreenWidth || point.y < 0 || point.y >= kScreenHeight)) in.mouseX = -1000;
    if (TMultiSprite* cursor = ctx_.sceneObjects->at(in.cursorObject)) {
        cursor->x = in.mouseX;
        cursor->y = in.mouseY;
    }
}

void InputHandlers::FormKeyDown(int key, uint8_t shift) {
    if (!ctx_.frame.appActive) return;
    ctx_.input.device = InputDevice::kKeyboard;
    deliverKey(input::Key{key, shift});
}

void InputHandlers::deliverKey(const input::Key& key) {
    InputState& in = ctx_.input;
    if (key.code == kVkReturn || key.code == kVkEscape || key.code == kVkSpace) ++in.presses;
    in.keyCode = static_cast<uint16_t>(key.code);
    in.shiftState = key.mods;
    if (in.ScreenKind != 0) {
        // The scene's screen up answers first.
        const int button = ctx_.hooks.keyButton ? ctx_.hooks.keyButton(key) : 0;
        if (button != 0) {
            in.pressedButton = button;
            if (ctx_.hooks.HandleButtonRelease) ctx_.hooks.HandleButtonRelease();
            return;
        }
    }
    if (ctx_.hooks.command) ctx_.hooks.command(key);
}

namespace {

// The key a pad's button stands for over a screen; 0 for a button with no key.
int keyOfPadButton(PadButton button) {
    switch (button) {
        case PadButton::kA:
        case PadButton::kStart: return kVkReturn;
        case PadButton::kB:
        case PadButton::kBack: return kVkEscape;
        case PadButton::kX: return kVkBack;
        case PadButton::kDpUp: return kVkUp;
        case PadButton::kDpDown: return kVkDown;
        case PadButton::kDpLeft: return kVkLeft;
        case PadButton::kDpRight: return kVkRight;
        case PadButton::kLeftShoulder: return kVkPrior;
        case PadButton::kRightShoulder: return kVkNext;
        default: return 0;
    }
}

constexpr double kStickPushed = 0.6;
constexpr double kStickBack = 0.3;

}  // namespace

void InputHandlers::FormPadAdded(int pad) {
    ++ctx_.input.padsPlugged;
    ctx_.WriteLog("a game pad was plugged in (" + std::to_string(pad) + ")");
}

void InputHandlers::FormPadRemoved(int pad) {
    InputState& in = ctx_.input;
    if (in.padsPlugged > 0) --in.padsPlugged;
    ctx_.WriteLog("a game pad was pulled out (" + std::to_string(pad) + ")");
    if (ctx_.hooks.command) ctx_.hooks.command(input::PadRemoved{});
}

void InputHandlers::FormPadButton(int, PadButton button, bool down) {
    if (!ctx_.frame.appActive) return;
    InputState& in = ctx_.input;
    in.device = InputDevice::kPad;
    const int code = keyOfPadButton(button);
    if (!down) {
        if (ctx_.hooks.command) ctx_.hooks.command(input::KeyUp{code, static_cast<int>(button)});
        return;
    }
    deliverKey(input::Key{code, 0, static_cast<int>(button)});
}

void InputHandlers::FormPadAxis(int, PadAxis axis, double value) {
    if (!ctx_.frame.appActive) return;
    InputState& in = ctx_.input;
    // A stick resting off centre sends small values: only a real push makes the pad the device.
    if (std::abs(value) >= kStickBack) in.device = InputDevice::kPad;
    if (ctx_.hooks.command) ctx_.hooks.command(input::PadAxis{static_cast<int>(axis), value});
    if (in.ScreenKind == 0 || (axis != PadAxis::kLeftX && axis != PadAxis::kLeftY)) return;
    const bool vertical = axis == PadAxis::kLeftY;
    int& held = stickArrow_[vertical ? 1 : 0];
    if (held != 0 && std::abs(value) < kStickBack) held = 0;
    if (held != 0 || std::abs(value) < kStickPushed) return;
    held = value < 0 ? -1 : 1;
    const int code = vertical ? (held < 0 ? kVkUp : kVkDown) : (held < 0 ? kVkLeft : kVkRight);
    const PadButton like = vertical ? (held < 0 ? PadButton::kDpUp : PadButton::kDpDown)
                                    : (held < 0 ? PadButton::kDpLeft : PadButton::kDpRight);
    deliverKey(input::Key{code, 0, static_cast<int>(like)});
}

void InputHandlers::watchScreen(uint32_t now) {
    const int kind = ctx_.input.ScreenKind;
    if (kind == shownKind_) return;
    shownKind_ = kind;
    shownAt_ = now;
    // A button held down through the change was pressed on what was there before.
    if (kind != 0) {
        ctx_.input.pressedButton = -1;
        staleDown_ = true;
    }
}

bool InputHandlers::guarded() const {
    return ctx_.input.ScreenKind != 0 && static_cast<int32_t>(ctx_.frame.frameTick - shownAt_) < static_cast<int32_t>(kClickGuardMs);
}

void InputHandlers::FormMouseDown(int button) {
    if (!ctx_.frame.appActive) return;
    hideSystemPointer();
    mouseTakesOver();
    InputState& in = ctx_.input;
    in.device = InputDevice::kMouse;
    ++in.presses;  // anywhere in the window: the logo is skipped by it
    if (!insidePicture()) return;
    // Fast firing must not go straight through a dialog that has just come up.
    staleDown_ = guarded();
    if (staleDown_) {
        in.pressedButton = -1;
        return;
    }
    // Every press starts afresh: a button pressed earlier never fires on a later release.
    in.pressedButton = in.hoveredButton;
    if (in.hoveredButton != -1) ctx_.audio->PlaySound(ctx_.audio->FindSound("sample_mouse_down_button"));
    if (ctx_.hooks.command) ctx_.hooks.command(input::Press{button});
}

void InputHandlers::FormMouseMove() {
    if (!ctx_.frame.appActive) return;
    hideSystemPointer();
    mouseTakesOver();
    ctx_.input.device = InputDevice::kMouse;
}

void InputHandlers::mouseTakesOver() {
    InputState& in = ctx_.input;
    if (!in.keysOwnPointer) return;
    releaseFocus(in);
    if (TMultiSprite* cursor = ctx_.sceneObjects->at(in.cursorObject)) cursor->visible = 1;
    ReadMousePosition(true);
}

void InputHandlers::FormKeyUp(int key) {
    if (ctx_.frame.appActive && ctx_.hooks.command) ctx_.hooks.command(input::KeyUp{key});
}

void InputHandlers::FormMouseUp(int) {
    if (!ctx_.frame.appActive) return;
    hideSystemPointer();
    InputState& in = ctx_.input;
    if (staleDown_) {
        staleDown_ = false;
        in.pressedButton = -1;
        return;
    }
    // The scene's release handler forgets the pressed button, so it is read first.
    const int released = in.pressedButton;
    if (released != -1 && released == in.hoveredButton && insidePicture() && ctx_.hooks.HandleButtonRelease)
        ctx_.hooks.HandleButtonRelease();
    in.pressedButton = -1;
}

}  // namespace qs
