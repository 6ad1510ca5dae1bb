/*
 * Shows the game-over panel with its OK and a replay key, choosing its text by the saved
 * checkpoint and fading it in; leave hides it again, and release either starts watching a replay
 * or leaves for the mode's records.
 */
#include "game/view/game_over_overlay.h"

#include <string>

#include "game/game_session.h"
#include "scene/scene_object_list.h"
#include "scene/text_file.h"
#include "ui/dialog_fade.h"
#include "ui/scene_services.h"

namespace qs {

void GameOverOverlay::enter() {
    SceneObjectList& objects = *c_.ctx.sceneObjects;
    objects.SetVisibleByTag("game_over", true);
    findButtons("game_over", {"panel_ok"});
    watchButton_ = addWatchButton(kWatchX, kWatchY);
    objects.unload_by_tag("game_over_text");
    // Lost past a checkpoint: the player learns the game goes on from there.
    const GameSession& session = c_.session();
    const int checkpoint = session.saved().level;
    // For example, an arcade game lost with level 7 saved shows the checkpoint text with "7";
    // puzzles always get the plain text.
    if (session.game().mode != kModePuzzle && checkpoint > 4)
        ShowTextFile(objects, "text\\game_over_checkpoint.txt", "game_over_text", std::to_string(checkpoint));
    else
        ShowTextFile(objects, "text\\game_over.txt", "game_over_text");
    c_.ctx.dialogFade->start({"game_over", "game_over_text", kWatchTag});
}

void GameOverOverlay::leave() {
    SceneObjectList& objects = *c_.ctx.sceneObjects;
    objects.SetVisibleByTag("game_over", false);
    objects.unload_by_tag("game_over_text");
    removeWatchButton();
    buttons_.clear();
}

void GameOverOverlay::release(int button) {
    // A watch button id of 0 never matches here, so button 0 does nothing.
    if (button != 0 && button == watchButton_) {
        c_.watch(std::nullopt);
        return;
    }
    // Button 1 is OK, which Enter and Escape also press.
    if (button != 1) return;
    leave();
    c_.queue(command::ShowRecords{});
}

}  // namespace qs
