/*
 * Tests PlaybackPace, which decides how many replay steps each window step plays. It holds a speed
 * chosen from kPlaybackSpeeds, a pause toggled by togglePause, and single steps asked for by
 * stepOnce. take(left) returns the number of steps to play now and never more than left. Each
 * table case applies its actions in order, then checks the counts returned by successive take
 * calls while left shrinks by what was taken.
 */
#include "game/replay_pace.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qs {
namespace {

// What the player does before a window step, and the replay steps that window step plays.
struct Case {
    const char* what;
    std::vector<std::string> actions;  // "speed N", "pause", "step"
    uint64_t left;                     // steps the replay has left
    std::vector<uint64_t> taken;       // per window step, from then on
};

TEST(PlaybackPace, PlaysItsSpeedPausesAndStepsOneAtATime) {
    // With 20 steps left at 16x, the first take gets 16, the second only the remaining 4, and the
    // third nothing. After "speed 4" and "step" the pace stays paused, so one step plays and then
    // none.
    const Case cases[] = {
        {"1x plays the game as it was played", {}, 100, {1, 1, 1}},
        {"16x plays sixteen steps a step", {"speed 16"}, 100, {16, 16}},
        {"the last steps are never overrun", {"speed 16"}, 20, {16, 4, 0}},
        {"a speed it does not have keeps the speed", {"speed 4", "speed 3"}, 100, {4}},
        {"paused, nothing plays", {"pause"}, 100, {0, 0}},
        {"paused twice plays again", {"pause", "pause", "speed 2"}, 100, {2}},
        {"a step while running pauses and plays one", {"speed 4", "step"}, 100, {1, 0}},
        {"steps asked together come one a step", {"pause", "step", "step", "step"}, 100, {1, 1, 1, 0}},
        {"a step at the end plays nothing", {"pause", "step"}, 0, {0}},
    };
    for (const Case& c : cases) {
        PlaybackPace pace;
        for (const std::string& action : c.actions) {
            if (action == "pause")
                pace.togglePause();
            else if (action == "step")
                pace.stepOnce();
            else
                pace.setSpeed(std::stoi(action.substr(6)));
        }
        uint64_t left = c.left;
        for (size_t i = 0; i < c.taken.size(); ++i) {
            const uint64_t taken = pace.take(left);
            EXPECT_EQ(taken, c.taken[i]) << c.what << ", window step " << i;
            // left shrinks by what was taken, as in a real replay, so each take sees the steps
            // that actually remain.
            left -= taken;
        }
    }
}

TEST(PlaybackPace, TakesOnlyItsOwnSpeeds) {
    PlaybackPace pace;
    // Every listed speed is accepted and becomes the current one, so the loop ends on the last
    // entry.
    for (int speed : kPlaybackSpeeds) {
        EXPECT_TRUE(pace.setSpeed(speed));
        EXPECT_EQ(pace.speed(), speed);
    }
    for (int speed : {0, -1, 3, 8, 32}) EXPECT_FALSE(pace.setSpeed(speed)) << speed;
    // Refused speeds leave the last accepted one in place, and that is 16, the last entry of
    // kPlaybackSpeeds.
    EXPECT_EQ(pace.speed(), 16);
}

}  // namespace
}  // namespace qs
