#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/game_command.h"
#include "ui/prompt_glyphs.h"
#include "ui/screen.h"

namespace qs {

class GameSession;
class GameZone;
class SceneServices;

// What the game's overlays share with the scene: the run's services, the session they show,
// the zone some of them cover, and the queue their buttons answer into. A replay watched
// shows its game through the same overlays (`watching`); a dialog asks to watch one with
// `watch` (none: the game just played).
struct OverlayContext {
    SceneServices& ctx;
    GameZone& zone;
    std::function<const GameSession&()> session;
    std::function<void(GameCommand)> queue;
    std::function<bool()> watching;
    std::function<void(std::optional<std::filesystem::path>)> watch;
};

// A dialog or screen over the game's field. Its buttons are found by name under its tag and
// numbered from 1 in the order given; the one under the pointer shows frame 1 (2 while
// pressed).
class OverlayScreen : public Screen {
public:
    void hover(uint32_t now) override;
    std::vector<FocusTarget> focusTargets() const override;

    // The tag of a dialog's REPLAY key (it fades in with the dialog).
    static constexpr const char* kWatchTag = "replay_dialog_key";

protected:
    explicit OverlayScreen(OverlayContext& context) : c_(context) {}
    void findButtons(const std::string& tag, const std::vector<std::string>& names);
    int buttonSlot(int number) const;
    // Adds the REPLAY key at (x, y) as the next button, to watch the game just played; not
    // in a watched game's own dialogs. Its number, 0 when not offered.
    int addWatchButton(int x, int y);
    void removeWatchButton();

    OverlayContext& c_;
    std::vector<int> buttons_;
    std::string tag_;  // the dialog's tag, which its buttons (and their glyphs) carry
    PromptGlyphs glyphs_;
};

// The mode's title text for the try-again screen.
const char* modeTitleText(int mode);

}  // namespace qs
