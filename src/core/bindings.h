#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/key_codes.h"
#include "core/pad.h"

namespace qs {

// What the player does in play, each bound to up to two keys of the keyboard and up to two
// buttons of a pad. The menus keep their own fixed keys (the arrows, Enter, Escape; the
// d-pad, A, B), so a binding can never lock a player out of them.
// The last three are the puzzles' aids: take a shot back, start the level over, ask for a hint.
enum class Action : int { kAimLeft, kAimRight, kFire, kSwap, kRocket, kPause, kLeave, kUndo, kRestart, kHint };
inline constexpr int kActionCount = 10;

enum class BindingDevice { kKeyboard, kPad };

inline constexpr int kBindingsPerAction = 2;
inline constexpr int kNoBinding = -1;
using BindingSlots = std::array<int, kBindingsPerAction>;
using BindingTable = std::array<BindingSlots, kActionCount>;
BindingTable defaultKeyBindings();
BindingTable defaultPadBindings();

struct Bindings {
    static constexpr int kPerAction = kBindingsPerAction;
    static constexpr int kNone = kNoBinding;
    // Virtual keys and PadButton numbers; kNone where an action has fewer.
    using Slots = BindingSlots;
    BindingTable keys = defaultKeyBindings();
    BindingTable pad = defaultPadBindings();

    // Left and Right aim, Space or Up fires, Down or Tab swaps, R the rocket, P pauses, Escape
    // leaves; on a pad the d-pad aims, A fires, X or Y swaps, a shoulder fires the rocket,
    // Start pauses, B or Back leaves. In a puzzle Z or Backspace takes a shot back, Home starts
    // the level over and H asks for a hint; on a pad d-pad down, the right stick and d-pad up.
    static Bindings defaults() { return {}; }

    const Slots& of(BindingDevice device, Action action) const;
    Slots& of(BindingDevice device, Action action);
    // The action a key or a pad's button is bound to in play.
    std::optional<Action> actionOfKey(int virtualKey) const;
    std::optional<Action> actionOfPad(PadButton button) const;
};

// "fire", "aim_left"...: the options file's keys are "key_" and "pad_" followed by these.
const char* actionName(Action action);
// What the controls screen and the help call it: "Fire", "Aim left"...
const char* actionTitle(Action action);

// A key's or a pad button's name as the options file and the screens write it ("space",
// "leftshoulder"); empty for kNone.
std::string bindingName(BindingDevice device, int code);
// What the screens show for a key or button: "Space", "Left", "F", "A", "LB", "D-pad left".
std::string bindingLabel(BindingDevice device, int code);
// An action's keys or buttons as the screens show them: "Space / Up".
std::string bindingLabels(BindingDevice device, const Bindings::Slots& slots);
// A binding's text in the options file: its names, comma-separated ("space,up").
std::string bindingText(BindingDevice device, const Bindings::Slots& slots);
// Reads a binding's text; nothing when a name is unknown, a name repeats or there are none or
// too many.
std::optional<Bindings::Slots> parseBinding(BindingDevice device, const std::string& text);

// Why `code` cannot become the binding of an action (empty when it can): a key the game keeps
// for itself (Shift for the fine aim, F11 for the full screen, Ctrl and Alt,
// the pad's guide button), or one another action already has.
std::string refuseBinding(const Bindings& bindings, BindingDevice device, Action action, int code);
// The reason a key or button can be bound to nothing (empty when it can be bound).
std::string reservedBinding(BindingDevice device, int code);
// Bindings read from a file made sound: an action loses the keys or buttons the game keeps and
// those an action before it already has; one left with none goes back to its default (and when
// even that is taken, the device's every binding does). The options' names of what changed, in
// order ("key_*" when a whole device went back).
std::vector<std::string> settleBindings(Bindings& bindings);

}  // namespace qs
