#pragma once

#include <functional>

#include "game/view/overlay_screen.h"
#include "ui/frame_state.h"

namespace qs {

// The pause panel over a game the player paused (P, a pad's Start, or a pad pulled out):
// every clock of the game stands still under it. RESUME plays on; MENU plays on into the
// question whether to leave. The words under the title name the keys of the device last used.
class PauseOverlay final : public OverlayScreen {
public:
    // `resume(toMenu)` ends the pause, and asks whether to leave when toMenu is set.
    PauseOverlay(OverlayContext& context, std::function<void(bool toMenu)> resume)
        : OverlayScreen(context), resume_(std::move(resume)) {}
    ScreenKind kind() const override { return kScreenPause; }
    void enter() override;
    void leave() override;
    void release(int button) override;
    int enterButton() const override { return 1; }
    int escapeButton() const override { return 1; }

    // The text under the title for the device last used.
    static const char* hintText(InputDevice device);

private:
    std::function<void(bool)> resume_;
};

}  // namespace qs
