#pragma once

#include <array>
#include <cstdint>

namespace qs {

// How fast a replay is watched: the replay's steps played for each of the window's own
// steps. At 1x the game runs as it was played (one step a step), faster speeds play several.
inline constexpr std::array<int, 4> kPlaybackSpeeds = {1, 2, 4, 16};

// The pace of a watched replay: a speed, a pause, and single steps taken while paused. It
// only counts; the scene takes the steps it says from the replay.
class PlaybackPace {
public:
    int speed() const { return speed_; }
    bool paused() const { return paused_; }
    // One of kPlaybackSpeeds; any other value is refused (false) and the speed stays.
    bool setSpeed(int speed);
    void togglePause() { paused_ = !paused_; }
    void setPaused(bool paused) { paused_ = paused; }
    // One step more: a running replay pauses first, so the step is seen.
    void stepOnce();
    // The replay's steps to play in the window's next step, never more than `left`.
    uint64_t take(uint64_t left);

private:
    int speed_ = 1;
    bool paused_ = false;
    uint64_t singleSteps_ = 0;
};

}  // namespace qs
