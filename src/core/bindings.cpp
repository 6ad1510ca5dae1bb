/*
 * Maps the game's play actions to keyboard keys and pad buttons, and converts those bindings
 * between codes, options-file names and on-screen labels. Two fixed tables indexed by action give
 * the defaults, and each action's slots hold codes with kNone in the unused places. parseBinding
 * reads an options value into slots and bindingText writes it back. settleBindings repairs a whole
 * Bindings read from a file so that no action keeps a reserved code or one an earlier action
 * claimed. refuseBinding gives the reason a new key cannot be taken.
 */
#include "core/bindings.h"

#include <algorithm>
#include <cctype>

#include "core/text_util.h"

namespace qs {

namespace {

// Index i is Action i, so both tables must follow the enum's order. The options file's keys are
// "key_" or "pad_" followed by these names, and settleBindings builds such names to report what it
// changed.
constexpr const char* kNames[kActionCount] = {"aim_left", "aim_right", "fire", "swap",    "rocket",
                                              "pause",    "leave",     "undo", "restart", "hint"};
constexpr const char* kTitles[kActionCount] = {"Aim left", "Aim right", "Fire",        "Swap",          "Paint rocket",
                                               "Pause",    "Leave",     "Undo a shot", "Restart level", "Hint"};

constexpr int kNone = Bindings::kNone;

int pad(PadButton button) { return static_cast<int>(button); }

// The keys with a name of their own; letters and digits are named by themselves.
struct KeyName {
    const char* name;
    int code;
};
// bindingName checks this table before its letter, digit and F-key rules. parseBinding accepts a
// key only when this table or those rules give back exactly what was written, so "esc" and
// "return" are refused even though virtualKeyFromName knows them.
constexpr KeyName kKeyNames[] = {
    {"backspace", kVkBack}, {"tab", kVkTab},     {"enter", kVkReturn},   {"shift", kVkShift},
    {"ctrl", kVkControl},   {"alt", kVkMenu},    {"pause", kVkPause},    {"escape", kVkEscape},
    {"space", kVkSpace},    {"pageup", kVkPrior}, {"pagedown", kVkNext}, {"end", kVkEnd},
    {"home", kVkHome},      {"left", kVkLeft},   {"up", kVkUp},          {"right", kVkRight},
    {"down", kVkDown},      {"insert", kVkInsert}, {"delete", kVkDelete}, {"minus", kVkMinus},
    {"period", kVkPeriod},
};

}  // namespace

// Row a holds the slots of Action a; for example row 2, fire, is Space then Up. No key appears in
// two rows and none is reserved, which settleBindings relies on when it falls back to these.
BindingTable defaultKeyBindings() {
    return {{{kVkLeft, kNone}, {kVkRight, kNone}, {kVkSpace, kVkUp}, {kVkDown, kVkTab}, {kVkR, kNone},
             {kVkP, kNone}, {kVkEscape, kNone}, {kVkZ, kVkBack}, {kVkHome, kNone}, {kVkH, kNone}}};
}

BindingTable defaultPadBindings() {
    return {{{pad(PadButton::kDpLeft), kNone}, {pad(PadButton::kDpRight), kNone}, {pad(PadButton::kA), kNone},
             {pad(PadButton::kX), pad(PadButton::kY)},
             {pad(PadButton::kLeftShoulder), pad(PadButton::kRightShoulder)}, {pad(PadButton::kStart), kNone},
             {pad(PadButton::kB), pad(PadButton::kBack)}, {pad(PadButton::kDpDown), kNone},
             {pad(PadButton::kRightStick), kNone}, {pad(PadButton::kDpUp), kNone}}};
}

// Any device other than kPad selects the keyboard table; the action's number picks the row.
const Bindings::Slots& Bindings::of(BindingDevice device, Action action) const {
    return (device == BindingDevice::kPad ? pad : keys)[static_cast<size_t>(action)];
}

Bindings::Slots& Bindings::of(BindingDevice device, Action action) {
    return (device == BindingDevice::kPad ? pad : keys)[static_cast<size_t>(action)];
}

namespace {

// Scans actions in order, so if a code sat in two actions the earlier one would win. kNone never
// matches, even when it is the code asked for.
std::optional<Action> actionOf(const BindingTable& table, int code) {
    for (int a = 0; a < kActionCount; ++a)
        for (int bound : table[static_cast<size_t>(a)])
            if (bound != kNone && bound == code) return static_cast<Action>(a);
    return std::nullopt;
}

}  // namespace

std::optional<Action> Bindings::actionOfKey(int virtualKey) const { return actionOf(keys, virtualKey); }
std::optional<Action> Bindings::actionOfPad(PadButton button) const { return actionOf(pad, static_cast<int>(button)); }

const char* actionName(Action action) { return kNames[static_cast<size_t>(action)]; }
const char* actionTitle(Action action) { return kTitles[static_cast<size_t>(action)]; }

// Worked: 72 is not in kKeyNames and lies in 'A'..'Z', so it gives "h". 55 gives "7" and 121 gives
// "f10". A code no rule knows, such as 200, comes back as "200".
std::string bindingName(BindingDevice device, int code) {
    if (code == kNone) return {};
    if (device == BindingDevice::kPad) return padButtonName(static_cast<PadButton>(code));
    for (const KeyName& key : kKeyNames)
        if (key.code == code) return key.name;
    if (code >= kVkA && code <= 'Z') return std::string(1, static_cast<char>('a' + (code - kVkA)));
    if (code >= kVk0 && code <= '9') return std::string(1, static_cast<char>(code));
    if (code >= kVkF1 && code < kVkF1 + 12) return "f" + std::to_string(code - kVkF1 + 1);
    return std::to_string(code);
}

namespace {

// An action's keys or buttons without those the game keeps and those an action before it has;
// false when none is left.
bool keepUsable(Bindings& bindings, BindingDevice device, int action) {
    // Collects the surviving codes into a fresh array, packed to the front. For example, fire
    // {Space, Up} with aim_left already holding Up leaves {Space, kNone} and returns true.
    Bindings::Slots& slots = bindings.of(device, static_cast<Action>(action));
    Bindings::Slots kept;
    kept.fill(kNone);
    size_t count = 0;
    for (int code : slots) {
        if (code == kNone || !reservedBinding(device, code).empty()) continue;
        bool taken = false;
        // Only actions with smaller numbers are checked, and settleBindings has already trimmed
        // those, so each code ends up with the first action in order that names it.
        for (int before = 0; before < action && !taken; ++before)
            for (int other : bindings.of(device, static_cast<Action>(before))) taken = taken || other == code;
        if (!taken) kept[count++] = code;
    }
    slots = kept;
    return count > 0;
}

}  // namespace

// Walks each device's actions in order. An action that loses some codes but keeps one is reported.
// One that loses all of them gets its default row, which is then trimmed against earlier actions
// in the same way. If nothing survives even then, the whole device table is reset and "key_*" or
// "pad_*" is appended after any names already reported. The rest of that device's actions are then
// skipped, since the defaults need no check.
std::vector<std::string> settleBindings(Bindings& bindings) {
    std::vector<std::string> changed;
    const Bindings defaults;
    for (BindingDevice device : {BindingDevice::kKeyboard, BindingDevice::kPad}) {
        const char* prefix = device == BindingDevice::kPad ? "pad_" : "key_";
        for (int a = 0; a < kActionCount; ++a) {
            const Action action = static_cast<Action>(a);
            const Bindings::Slots before = bindings.of(device, action);
            if (keepUsable(bindings, device, a)) {
                if (bindings.of(device, action) != before) changed.push_back(prefix + std::string(actionName(action)));
                continue;
            }
            changed.push_back(prefix + std::string(actionName(action)));
            bindings.of(device, action) = defaults.of(device, action);
            if (keepUsable(bindings, device, a)) continue;
            // Even its default is taken: every binding of the device goes back to the defaults,
            // which never clash.
            (device == BindingDevice::kPad ? bindings.pad : bindings.keys) =
                device == BindingDevice::kPad ? defaults.pad : defaults.keys;
            changed.push_back(prefix + std::string("*"));
            break;
        }
    }
    return changed;
}

// Worked: "space" becomes "Space" and "h" becomes "H". "f11" stays "F11" because a capital F
// followed by a digit is left upper case.
std::string bindingLabel(BindingDevice device, int code) {
    if (code == kNone) return {};
    if (device == BindingDevice::kPad) {
        static const char* const kLabels[kPadButtonCount] = {
            "A", "B", "X", "Y", "Back", "Guide", "Start", "LS", "RS", "LB", "RB",
            "D-pad up", "D-pad down", "D-pad left", "D-pad right"};
        // The label at position code is shown, so the list must follow PadButton's numbering; a
        // number outside it is shown as digits.
        return code >= 0 && code < kPadButtonCount ? kLabels[code] : std::to_string(code);
    }
    if (code == kVkEscape) return "Esc";
    if (code == kVkPrior) return "Page up";
    if (code == kVkNext) return "Page down";
    std::string name = bindingName(device, code);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // One letter stays a capital; a word gets only its first.
    if (name.size() > 1 && !(name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1]))))
        for (size_t i = 1; i < name.size(); ++i) name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    return name;
}

// Joins labels with " / " and skips kNone slots, so {Space, kNone} shows as "Space".
std::string bindingLabels(BindingDevice device, const Bindings::Slots& slots) {
    std::string text;
    for (int code : slots) {
        if (code == kNone) continue;
        text += (text.empty() ? "" : " / ") + bindingLabel(device, code);
    }
    return text;
}

// Writes names separated by commas with no spaces, such as "space,up", the form parseBinding reads
// back; all-empty slots give an empty string.
std::string bindingText(BindingDevice device, const Bindings::Slots& slots) {
    std::string text;
    for (int code : slots) {
        if (code == kNone) continue;
        if (!text.empty()) text += ",";
        text += bindingName(device, code);
    }
    return text;
}

// Worked: "Space, Up" splits at the comma, each part is trimmed and lower-cased, and the result is
// {32, 38}. Empty text, an empty part as in "space,", an unknown or bare-number name, a third name
// or a repeated name all give nothing.
std::optional<Bindings::Slots> parseBinding(BindingDevice device, const std::string& text) {
    Bindings::Slots slots;
    slots.fill(kNone);
    int count = 0;
    std::string rest = text;
    while (true) {
        const size_t comma = rest.find(',');
        const std::string name = toLower(trim(rest.substr(0, comma)));
        int code = kNone;
        if (device == BindingDevice::kPad) {
            if (std::optional<PadButton> button = padButtonNamed(name)) code = static_cast<int>(*button);
        } else if (int key = virtualKeyFromName(name.c_str()); key != 0 && bindingName(device, key) == name) {
            code = key;  // a key's own name only, not a bare code
        }
        // code is tested against kNone first, so the duplicate search never matches an empty slot.
        if (code == kNone || count == Bindings::kPerAction ||
            std::find(slots.begin(), slots.end(), code) != slots.end())
            return std::nullopt;
        slots[static_cast<size_t>(count++)] = code;
        if (comma == std::string::npos) break;
        rest = rest.substr(comma + 1);
    }
    return slots;
}

// A non-empty text doubles as the reason. F11 is kVkF1 + 10 because F1 is the first of the run.
// keepUsable drops these codes and refuseBinding reports them.
std::string reservedBinding(BindingDevice device, int code) {
    if (device == BindingDevice::kKeyboard) {
        if (code == kVkShift) return "Shift is the fine aim";
        if (code == kVkF1 + 10) return "F11 switches the full screen";
        if (code == kVkControl || code == kVkMenu) return "Ctrl and Alt go with other keys";
    } else if (code == static_cast<int>(PadButton::kGuide)) {
        return "the guide button belongs to the system";
    }
    return {};
}

// Reserved codes are refused before any clash. A code already bound to this same action is
// accepted, so binding an action to its own key again passes.
std::string refuseBinding(const Bindings& bindings, BindingDevice device, Action action, int code) {
    if (std::string reserved = reservedBinding(device, code); !reserved.empty()) return reserved;
    const std::optional<Action> holder =
        device == BindingDevice::kPad ? bindings.actionOfPad(static_cast<PadButton>(code)) : bindings.actionOfKey(code);
    if (holder && *holder != action) return bindingLabel(device, code) + " is taken by " + actionTitle(*holder);
    return {};
}

}  // namespace qs
