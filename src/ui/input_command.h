#pragma once

#include <cstdint>
#include <variant>

namespace qs {

// A device's input as the window's handlers hand it to the scene up: what was pressed, not
// what it means there (a scene turns it into its own commands, the game into shots).
namespace input {

struct Press {  // a mouse button went down inside the picture: 1 left, 2 right, 3 middle
    int button = 1;
};
// A pad's buttons reach the screens as the keys a keyboard player would press there (the
// d-pad as arrows, A and Start as Enter, B and Back as Escape); `pad` says which button it was
// (kNoPad for the keyboard), for the screens and the game, which give some buttons their own
// meaning.
inline constexpr int kNoPad = -1;

struct Key {  // a key went down that no button of the screen up stands for
    int code = 0;
    uint8_t mods = 0;  // ShiftBits
    int pad = kNoPad;  // the PadButton it came from
};
struct KeyUp {  // a key was let go
    int code = 0;
    int pad = kNoPad;
};
// A pad's stick or trigger moved (-1 .. 1; triggers 0 .. 1); its number is a PadAxis.
struct PadAxis {
    int axis = 0;
    double value = 0;
};
// A pad was pulled out (the game pauses when it was being played with).
struct PadRemoved {};

}  // namespace input

using InputCommand = std::variant<input::Press, input::Key, input::KeyUp, input::PadAxis, input::PadRemoved>;

}  // namespace qs
