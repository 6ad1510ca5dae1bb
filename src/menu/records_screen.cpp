#include "menu/records_screen.h"

#include "core/scene_codes.h"
#include "game/game_mode.h"
#include "ui/scene_services.h"
#include "ui/scores_screen.h"

namespace qs {

void RecordsScreen::enter() {
    // Back from watching a row's replay, the table it was watched from.
    const int mode = ctx_.recordsReturnMode != 0 ? ctx_.recordsReturnMode : kModeArcade;
    ctx_.recordsReturnMode = 0;
    scores_.OpenScoresScreen(mode);
}

void RecordsScreen::leave() { scores_.close(); }

std::vector<FocusTarget> RecordsScreen::focusTargets() const { return scores_.focusTargets(); }

void RecordsScreen::hover(uint32_t now) { scores_.UpdateScoresButtons(now); }

void RecordsScreen::release(int button) {
    if (std::optional<std::filesystem::path> replay = scores_.replayOf(button)) {
        // The game scene plays it and sends the player back here.
        ctx_.watch = WatchRequest{*replay, false, WatchReturn::kRecords, scores_.mode()};
        ctx_.requestScene(kSceneGame);
        return;
    }
    if (scores_.release(button)) menu_.post(kCommandMainMenu);
}

}  // namespace qs
