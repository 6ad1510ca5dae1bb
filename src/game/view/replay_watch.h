#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/options.h"
#include "game/game_command.h"
#include "game/replay.h"
#include "game/replay_pace.h"
#include "game/replay_source.h"
#include "ui/frame_state.h"
#include "ui/screen.h"
#include "ui/watch_request.h"

namespace qs {

class GameSession;
class MemoryProgressStore;
class Random;
class SceneServices;

// A replay being watched in the game scene: the session that plays it (on its own options,
// generator and progress, so nothing of the player's is read or written), the pace the
// player sets, and the playback bar that is the only screen taking input meanwhile.
//
// The bar's buttons: 1 pause or play, 2 one step, 3 to 6 the speeds 1x, 2x, 4x and 16x, 7
// leave. Keys: Space or P pauses, Right or the dot steps, 1 to 4 choose the speeds, Escape leaves;
// Left, Up, Down and Tab move the focus and Enter presses the focused button.
class ReplayWatch final : public Screen {
public:
    enum Button { kPause = 1, kStep = 2, kSpeed1 = 3, kSpeed16 = 6, kLeave = 7 };

    ReplayWatch(SceneServices& ctx, Replay replay, bool forced, WatchReturn back, std::string file);
    ~ReplayWatch() override;

    // The session that plays the replay, begun where the recorded game began. It reads from
    // this watch (options, generator, progress), which must outlive it.
    std::unique_ptr<GameSession> makeSession();

    // How many of the replay's steps the scene plays in its next step.
    uint64_t stepsDue() { return pace_.take(source_.steps() - source_.step()); }
    // The next step's game clock, its commands in *commands.
    uint32_t next(std::vector<GameCommand>* commands) { return source_.next(commands); }
    // The watched game left for the menu before the replay ran out: nothing more to play.
    void stop() { stopped_ = true; }
    bool ended() const { return stopped_ || source_.done(); }
    bool leaveAsked() const { return leaveAsked_; }
    WatchReturn back() const { return back_; }
    // Brings the bar's words and counter up to date (after the steps of a scene step).
    void refresh();
    PlaybackShown shown() const;

    // The playback bar as a screen.
    ScreenKind kind() const override { return kScreenReplay; }
    void enter() override;
    void leave() override;
    void hover(uint32_t now) override;
    void release(int button) override;
    std::vector<FocusTarget> focusTargets() const override;
    int defaultFocus() const override { return kPause; }
    int escapeButton() const override { return kLeave; }
    // The button a key stands for: the bar's own keys first, then Enter and Escape.
    int keyButton(int virtualKey, int focused) const;

private:
    SceneServices& ctx_;
    Replay replay_;
    ReplaySource source_;
    PlaybackPace pace_;
    bool forced_ = false;
    WatchReturn back_;
    std::string file_;
    bool stopped_ = false;
    bool leaveAsked_ = false;

    GameOptions options_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<MemoryProgressStore> progress_;

    std::vector<int> buttons_;  // slot per button, 1-based through buttons_[n - 1]
    int bar_ = -1;
    std::string word_;
    uint64_t shownStep_ = UINT64_MAX;
};

}  // namespace qs
