#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qs {

class SceneServices;
struct Gameplay;
struct HintAnswer;

// What the player sees of a puzzle hint: a line of sparks along the shot's path (bounces
// included) to a marker on the cell it docks in, with "swap first" when the next ball is the
// one to fire; while the solver thinks, a "thinking" line; when it found nothing in its time,
// a line that says so for a few seconds.
class HintView {
public:
    explicit HintView(SceneServices& context) : ctx_(context) {}
    ~HintView() { clear(); }
    HintView(const HintView&) = delete;
    HintView& operator=(const HintView&) = delete;

    void thinking(uint32_t now);
    // The hint on the field as it stands (or the "none found" line).
    void show(const Gameplay& game, const HintAnswer& hint, uint32_t now);
    // Every part of it gone.
    void clear();
    // The thinking dots turn; the "none found" line goes after its time.
    void update(uint32_t now);

    bool lineShown() const { return !dots_.empty(); }
    bool isThinking() const { return thinkingSince_ != 0; }
    // "thinking", "shown", "none" or "" (the state dump's word).
    const char* stateName() const;

    static constexpr uint32_t kNoneShownMs = 3000;
    // One spark every this many points of the path (a point a frame of the ball's flight).
    static constexpr int kDotSpacing = 5;

private:
    void unloadTexts();

    SceneServices& ctx_;
    std::vector<int> dots_;
    int marker_ = -1;
    uint32_t thinkingSince_ = 0;
    int thinkingPhase_ = -1;
    uint32_t noneUntil_ = 0;
};

}  // namespace qs
