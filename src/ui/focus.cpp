/*
 * Moves a keyboard or pad focus among a screen's buttons by putting the pointer on a target's
 * middle and marking that keys own the pointer. Targets come from a scene object's first sprite or
 * from a hit zone's centre. keepFocus finds the focused button again in the screen's current
 * targets, and moveFocus steps through them, wrapping at both ends. Both fall back to the screen's
 * default when focusKind names another screen.
 */
#include "ui/focus.h"

#include <algorithm>

#include "core/key_codes.h"
#include "scene/scene_object_list.h"
#include "visual/prototype_library.h"
#include "ui/frame_state.h"
#include "ui/screen.h"
#include "visual/multisprite.h"

namespace qs {

// Empty when the slot has no visible object with sprites, or its first sprite's sheet is unknown.
// Otherwise the point is that sprite's corner plus half the scaled frame: X 100, width 64, scale
// 0.5 gives x 116.
std::optional<FocusTarget> objectTarget(SceneObjectList& objects, int slot, int button) {
    const TMultiSprite* object = objects.at(slot);
    if (!object || !object->visible || object->sprites.empty()) return std::nullopt;
    const TextureSheet* sheet = objects.world().prototypes.textures().sheetAt(object->sprites[0]->sheet);
    if (!sheet) return std::nullopt;
    const TMyImageSprite& face = *object->sprites[0];
    return FocusTarget{button, static_cast<int>(face.X + sheet->frameWidth * object->scale_x / 2),
                       static_cast<int>(face.Y + sheet->frameHeight * object->scale_y / 2)};
}

std::optional<FocusTarget> objectTarget(SceneObjectList& objects, const ObjectRef& ref, int button) {
    // A ref that objectAt does not resolve is passed on as slot -1 instead of its kept slot.
    return objectTarget(objects, objectAt(objects, ref) ? ref.slot : -1, button);
}

FocusTarget zoneTarget(const HitZone& zone, int button) {
    return {button, (zone.left + zone.right) / 2, (zone.top + zone.bottom) / 2};
}

int focusStep(const input::Key& key) {
    switch (key.code) {
        case kVkUp:
        case kVkLeft: return -1;
        case kVkDown:
        case kVkRight:
        // Shift+Tab steps back; Down, Right and plain Tab step forward.
        case kVkTab: return (key.mods & kShiftShift) && key.code == kVkTab ? -1 : 1;
        default: return 0;
    }
}

namespace {

const FocusTarget* findTarget(const std::vector<FocusTarget>& order, int button) {
    auto found = std::find_if(order.begin(), order.end(), [button](const FocusTarget& t) { return t.button == button; });
    // The first target with that button number, or null.
    return found == order.end() ? nullptr : &*found;
}

const FocusTarget* defaultTarget(const std::vector<FocusTarget>& order, const Screen& screen) {
    if (const FocusTarget* chosen = findTarget(order, screen.defaultFocus())) return chosen;
    // Null only when the screen has no targets.
    return order.empty() ? nullptr : &order.front();
}

}  // namespace

void focusOn(InputState& in, const FocusTarget& target) {
    in.keysOwnPointer = true;
    in.focusedButton = target.button;
    in.mouseX = target.x;
    in.mouseY = target.y;
}

void releaseFocus(InputState& in) {
    in.keysOwnPointer = false;
    in.focusedButton = 0;
}

void keepFocus(InputState& in, Screen* screen) {
    if (!screen) {
        // Nothing up: a screen that comes up again starts at its default.
        in.focusKind = kScreenNone;
        in.focusedButton = 0;
        return;
    }
    // Without key ownership the pointer is the mouse's, so nothing is moved.
    if (!in.keysOwnPointer) return;
    const std::vector<FocusTarget> order = screen->focusTargets();
    // A button number kept from another screen kind is not looked up.
    const FocusTarget* target = in.focusKind == screen->kind() ? findTarget(order, in.focusedButton) : nullptr;
    in.focusKind = screen->kind();
    if (!target) target = defaultTarget(order, *screen);
    if (target)
        focusOn(in, *target);
    else
        in.focusedButton = 0;
}

bool moveFocus(InputState& in, Screen* screen, int step) {
    if (!screen) return false;
    const std::vector<FocusTarget> order = screen->focusTargets();
    if (order.empty()) return false;
    const FocusTarget* current =
        in.keysOwnPointer && in.focusKind == screen->kind() ? findTarget(order, in.focusedButton) : nullptr;
    in.focusKind = screen->kind();
    if (!current) {
        // Non-null because order is not empty here.
        focusOn(in, *defaultTarget(order, *screen));
        return true;
    }
    const int count = static_cast<int>(order.size());
    const int at = static_cast<int>(current - order.data());
    // The double modulo keeps a backward step in range: at 0, step -1, count 4 gives 3.
    focusOn(in, order[static_cast<size_t>(((at + step) % count + count) % count)]);
    return true;
}

}  // namespace qs
