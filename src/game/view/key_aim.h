#pragma once

#include <cstdint>
#include <optional>

namespace qs {

// The cannon turned by held keys (the arrows): it starts gently and speeds up the longer a
// key is held; held with Shift it turns slowly and evenly for a fine aim. A pad's stick turns
// it as far as it is pushed (nothing inside a dead zone, slowly near the centre for a fine
// aim), its d-pad in steps (one a press, repeated while held). The scene asks at each step
// for the new angle and hands it to the game as an aim command.
class KeyAim {
public:
    static constexpr double kStartSpeed = 0.6;  // radians a second when a key goes down
    static constexpr double kTopSpeed = 1.8;    // reached after kRampMs held
    static constexpr double kFineSpeed = 0.2;
    static constexpr uint32_t kRampMs = 600;
    static constexpr double kDeadZone = 0.2;   // of the stick's travel
    static constexpr double kStep = 0.025;     // radians a d-pad step (about 1.4 degrees)
    static constexpr uint32_t kStepDelayMs = 350;   // a held d-pad repeats after this
    static constexpr uint32_t kStepRepeatMs = 80;   // and then every this long

    // An arrow went down (again, for a key's repeats) or was let go; -1 turns the cannon left
    // (to larger angles), 1 right.
    void press(int direction, bool fine, uint32_t now);
    void release(int direction);
    bool turning() const { return left_ != right_ || stick_ != 0 || stepDirection_ != 0 || stepsDue_ != 0; }

    // The stick's sideways position, -1 (left) to 1 (right).
    void stick(double x, uint32_t now);
    // The stick's turning speed in radians a second for a position (positive: left).
    static double stickSpeed(double x);
    // A d-pad side went down or was let go (-1 left, 1 right).
    void stepPress(int direction, uint32_t now);
    void stepRelease(int direction);

    // The angle after turning from `angle` until `now`; nothing when no key turns the cannon
    // (or no time passed).
    std::optional<double> turn(double angle, uint32_t now);

private:
    bool left_ = false;
    bool right_ = false;
    bool fine_ = false;
    uint32_t heldSince_ = 0;
    uint32_t last_ = 0;
    double stick_ = 0;
    uint32_t stickLast_ = 0;
    int stepDirection_ = 0;
    int stepsDue_ = 0;        // steps pressed but not yet turned (negative: to the left)
    uint32_t nextRepeat_ = 0;
};

}  // namespace qs
