#include "game/view/key_aim.h"

#include <algorithm>
#include <cmath>

namespace qs {

void KeyAim::press(int direction, bool fine, uint32_t now) {
    bool& held = direction < 0 ? left_ : right_;
    if (!held) {
        // A new turn starts gently, from now.
        heldSince_ = now;
        last_ = now;
    }
    held = true;
    fine_ = fine;
}

void KeyAim::release(int direction) { (direction < 0 ? left_ : right_) = false; }

void KeyAim::stick(double x, uint32_t now) {
    if (stick_ == 0) stickLast_ = now;
    stick_ = std::abs(x) < kDeadZone ? 0 : x;
}

double KeyAim::stickSpeed(double x) {
    const double travel = std::abs(x);
    if (travel < kDeadZone) return 0;
    // Squared: half-way out turns at a quarter of the top speed, for a fine aim near the centre.
    const double share = std::min(1.0, (travel - kDeadZone) / (1 - kDeadZone));
    return (x < 0 ? 1 : -1) * kTopSpeed * share * share;
}

void KeyAim::stepPress(int direction, uint32_t now) {
    if (stepDirection_ == direction) return;  // a held side's own repeats come from the clock
    stepDirection_ = direction;
    stepsDue_ += direction;
    nextRepeat_ = now + kStepDelayMs;
}

void KeyAim::stepRelease(int direction) {
    if (stepDirection_ == direction) stepDirection_ = 0;
}

std::optional<double> KeyAim::turn(double angle, uint32_t now) {
    if (!turning()) return std::nullopt;
    if (left_ == right_) {
        // No arrow: the pad's stick and d-pad.
        std::optional<double> turned;
        if (stick_ != 0) {
            const uint32_t elapsed = now - stickLast_;
            stickLast_ = now;
            if (elapsed != 0) turned = angle + stickSpeed(stick_) * elapsed / 1000.0;
        }
        while (stepDirection_ != 0 && static_cast<int32_t>(now - nextRepeat_) >= 0) {
            stepsDue_ += stepDirection_;
            nextRepeat_ += kStepRepeatMs;
        }
        if (stepsDue_ != 0) {
            // The aim's angle grows to the left.
            turned = turned.value_or(angle) - kStep * stepsDue_;
            stepsDue_ = 0;
        }
        return turned;
    }
    const uint32_t elapsed = now - last_;
    last_ = now;
    if (elapsed == 0) return std::nullopt;
    double speed = kFineSpeed;
    if (!fine_) {
        const double ramp = std::min(1.0, static_cast<double>(now - heldSince_) / kRampMs);
        speed = kStartSpeed + (kTopSpeed - kStartSpeed) * ramp;
    }
    // The aim's angle grows to the left, as the cannon turns counter-clockwise.
    const double direction = left_ ? 1.0 : -1.0;
    return angle + direction * speed * elapsed / 1000.0;
}

}  // namespace qs
