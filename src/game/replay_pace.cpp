#include "game/replay_pace.h"

#include <algorithm>

namespace qs {

bool PlaybackPace::setSpeed(int speed) {
    if (std::find(kPlaybackSpeeds.begin(), kPlaybackSpeeds.end(), speed) == kPlaybackSpeeds.end()) return false;
    speed_ = speed;
    return true;
}

void PlaybackPace::stepOnce() {
    if (!paused_) {
        paused_ = true;
        singleSteps_ = 0;
    }
    ++singleSteps_;
}

uint64_t PlaybackPace::take(uint64_t left) {
    uint64_t steps = 0;
    if (!paused_) {
        steps = static_cast<uint64_t>(speed_);
    } else {
        // Steps asked for one at a time come one a window step, as a held key repeats.
        steps = singleSteps_ > 0 ? 1 : 0;
        if (singleSteps_ > 0) --singleSteps_;
    }
    return std::min(steps, left);
}

}  // namespace qs
