/*
 * Maps pad buttons and axes to and from their lower-case names through two tables indexed by the
 * enums' values, so each table must list its names in its enum's order.
 */
#include "core/pad.h"

namespace qs {

namespace {

// Entry i names PadButton i; the count in the bound makes a table with too many names fail to
// compile.
constexpr const char* kButtonNames[kPadButtonCount] = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright",
};
constexpr const char* kAxisNames[kPadAxisCount] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};

}  // namespace

// A linear search with an exact, case-sensitive match, so "A" or "a " give nothing.
std::optional<PadButton> padButtonNamed(std::string_view name) {
    for (int i = 0; i < kPadButtonCount; ++i)
        if (name == kButtonNames[i]) return static_cast<PadButton>(i);
    return std::nullopt;
}

const char* padButtonName(PadButton button) {
    const int index = static_cast<int>(button);
    // A value cast from outside 0 to 14 gives an empty name instead of reading past the table.
    return index >= 0 && index < kPadButtonCount ? kButtonNames[index] : "";
}

std::optional<PadAxis> padAxisNamed(std::string_view name) {
    for (int i = 0; i < kPadAxisCount; ++i)
        if (name == kAxisNames[i]) return static_cast<PadAxis>(i);
    return std::nullopt;
}

const char* padAxisName(PadAxis axis) {
    const int index = static_cast<int>(axis);
    return index >= 0 && index < kPadAxisCount ? kAxisNames[index] : "";
}

}  // namespace qs
