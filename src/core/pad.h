#pragma once

#include <optional>
#include <string_view>

namespace qs {

// A game pad's buttons and axes as the game speaks of them, in the order (and with the names)
// of the desktop's game controller layout: A is the bottom face button, B the right one.
enum class PadButton : int {
    kA, kB, kX, kY, kBack, kGuide, kStart, kLeftStick, kRightStick, kLeftShoulder, kRightShoulder,
    kDpUp, kDpDown, kDpLeft, kDpRight,
};
inline constexpr int kPadButtonCount = 15;

enum class PadAxis : int { kLeftX, kLeftY, kRightX, kRightY, kLeftTrigger, kRightTrigger };
inline constexpr int kPadAxisCount = 6;

// "a", "dpup", "leftshoulder" -> the button; nothing for another name.
std::optional<PadButton> padButtonNamed(std::string_view name);
const char* padButtonName(PadButton button);
// "leftx", "righttrigger" -> the axis; nothing for another name.
std::optional<PadAxis> padAxisNamed(std::string_view name);
const char* padAxisName(PadAxis axis);

}  // namespace qs
