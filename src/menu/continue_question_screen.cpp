/*
 * Asks whether to go on with the last game of the selected mode, naming the level and score from
 * state_.offer. enter hides the mode and level keys and opens the yes/no dialog. release records
 * the answer in the current player's progress and starts the mode whichever way the player chose.
 */
#include "menu/continue_question_screen.h"

#include <string>

#include "core/scene_codes.h"
#include "menu/menu_state.h"
#include "profile/player_store.h"
#include "scene/scene_object_list.h"
#include "scene/text_file.h"
#include "ui/scene_services.h"

namespace qs {

namespace {

constexpr const char* kTag = "continue_last_game";

}  // namespace

void ContinueQuestionScreen::enter() {
    menu_.hideGameComments();
    ctx_.input.ScreenKind = kScreenContinueQuestion;
    menu_.unloadTags({"game_message"});
    ctx_.sceneObjects->SetVisibleByTag("menu_buttons_select_game_type", false);
    ctx_.sceneObjects->SetVisibleByTag("levels_keys", false);
    buttons_ = menu_.openDialog("continue_last_game.map", kTag, {"panel_yes", "panel_no"});
    // The question names the level and the score the game goes on with.
    const ContinueOffer& offer = state_.offer;
    // After a loss the question names the checkpoint level, not the level reached.
    if (offer.afterLoss)
        ShowTextFile(*ctx_.sceneObjects, "text\\continue_game_after_loss.txt", kTag,
                     std::to_string(offer.checkpointLevel) + "," + std::to_string(offer.score));
    else
        ShowTextFile(*ctx_.sceneObjects, "text\\continue_game.txt", kTag,
                     std::to_string(offer.level) + "," + std::to_string(offer.score));
    menu_.startFade({kTag});
}

void ContinueQuestionScreen::leave() { ctx_.sceneObjects->unload_by_tag(kTag); }

void ContinueQuestionScreen::release(int button) {
    // Only yes and no act. The offer is copied because the update below may change the state it
    // lives in.
    if (button != 1 && button != 2) return;
    const GameMode mode = ctx_.selectedMode;
    const ContinueOffer offer = state_.offer;
    const bool yes = button == 1;
    // With no current player the answer is not stored, but the game still starts.
    if (ctx_.players->current())
        ctx_.players->update([&](PlayerList& list, int& current) {
            answerContinue(*list[static_cast<size_t>(current)].progress(mode), offer, yes);
        });
    menu_.post(startCommand(mode));
}

}  // namespace qs
