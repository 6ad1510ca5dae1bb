#include <gtest/gtest.h>

#include <cmath>

#include "game/view/key_aim.h"

namespace qs {
namespace {

TEST(KeyAim, TheCannonTurnsGentlyThenFasterAndFineWithShift) {
    struct Case {
        const char* name;
        int direction;
        bool fine;
        uint32_t heldMs;  // turned in 10 ms steps from 1000
        double turned;    // radians: the aim's angle grows to the left
    };
    // Starting at 0.6 rad/s and reaching 1.8 after 600 ms: 0.6 s of the ramp turn 0.72 rad,
    // each further second 1.8 rad. Fine aim: 0.2 rad/s throughout.
    const Case cases[] = {
        {"a tap", -1, false, 10, 0.006},
        {"the ramp", 1, false, 600, -0.72},
        {"past the ramp", 1, false, 1100, -(0.72 + 0.9)},
        {"fine", -1, true, 1000, 0.2},
    };
    for (const Case& c : cases) {
        KeyAim aim;
        aim.press(c.direction, c.fine, 1000);
        double angle = 0;
        for (uint32_t t = 1010; t <= 1000 + c.heldMs; t += 10)
            if (auto next = aim.turn(angle, t)) angle = *next;
        EXPECT_NEAR(angle, c.turned, 0.012) << c.name;
    }
}

TEST(KeyAim, OnlyAHeldKeyTurnsAndBothTogetherCancel) {
    KeyAim aim;
    EXPECT_FALSE(aim.turn(0, 100));
    aim.press(-1, false, 100);
    aim.press(1, false, 100);
    EXPECT_FALSE(aim.turn(0, 200)) << "both arrows held: no turn";
    aim.release(-1);
    ASSERT_TRUE(aim.turn(0, 300));
    EXPECT_LT(*aim.turn(0, 400), 0) << "Right turns to smaller angles";
    aim.release(1);
    EXPECT_FALSE(aim.turn(0, 500));
    // A key's repeats do not restart the gentle start.
    aim.press(1, false, 1000);
    aim.press(1, false, 1500);
    double angle = 0;
    for (uint32_t t = 1010; t <= 1600; t += 10)
        if (auto next = aim.turn(angle, t)) angle = *next;
    EXPECT_NEAR(angle, -0.72, 0.012);
}

TEST(KeyAim, TheStickTurnsAsFarAsItIsPushedWithADeadZoneAndAFineCentre) {
    const struct {
        double x;
        double speed;  // radians a second; positive turns left
    } cases[] = {
        {0.0, 0.0}, {0.15, 0.0}, {-0.19, 0.0},  // resting off centre turns nothing
        {0.6, -KeyAim::kTopSpeed * 0.25},      // half-way out of the dead zone: a quarter
        {-1.0, KeyAim::kTopSpeed}, {1.0, -KeyAim::kTopSpeed},
    };
    for (const auto& c : cases) EXPECT_NEAR(KeyAim::stickSpeed(c.x), c.speed, 1e-9) << c.x;
    EXPECT_LT(std::abs(KeyAim::stickSpeed(0.3)), KeyAim::kFineSpeed) << "just past the dead zone aims finer than Shift";

    KeyAim aim;
    aim.stick(-1.0, 1000);
    double angle = 0;
    for (uint32_t t = 1010; t <= 1500; t += 10)
        if (auto next = aim.turn(angle, t)) angle = *next;
    EXPECT_NEAR(angle, KeyAim::kTopSpeed * 0.5, 1e-9);
    aim.stick(0.1, 1500);
    EXPECT_FALSE(aim.turn(angle, 1600)) << "back in the dead zone: the cannon stands";
}

TEST(KeyAim, TheDPadTurnsAStepAPressAndRepeatsWhileHeld) {
    KeyAim aim;
    // A tap let go before the next step still turns one step.
    aim.stepPress(1, 1000);
    aim.stepRelease(1);
    const std::optional<double> tapped = aim.turn(0, 1010);
    ASSERT_TRUE(tapped);
    EXPECT_NEAR(*tapped, -KeyAim::kStep, 1e-9) << "right: to a smaller angle";
    EXPECT_FALSE(aim.turn(0, 1020)) << "one step only";

    // Held: one step at once, then one every repeat after the delay.
    KeyAim held;
    held.stepPress(-1, 2000);
    double angle = 0;
    for (uint32_t t = 2010; t <= 2000 + KeyAim::kStepDelayMs + 2 * KeyAim::kStepRepeatMs; t += 10)
        if (auto next = held.turn(angle, t)) angle = *next;
    EXPECT_NEAR(angle, 4 * KeyAim::kStep, 1e-9) << "left: the first step and three repeats";
    held.stepPress(-1, 2500);  // a repeat of the same side restarts nothing
    held.stepRelease(-1);
    EXPECT_FALSE(held.turn(angle, 3000));
}

}  // namespace
}  // namespace qs
