/*
 * Asks whether to delete the player selected in the player list, then carries out the answer.
 * enter() swaps the player list's text for a yes/no dialog that names the player; everything it
 * creates is tagged name_confirm, so leave() unloads it in one call. release() gets 1 for yes and
 * 2 for no. A yes removes the player, drops that name's remembered levels and goes back to the
 * list. If the last player was removed, it goes straight to name entry for a first player instead.
 */
#include "menu/delete_question_screen.h"

#include "core/scene_codes.h"
#include "menu/menu_state.h"
#include "profile/levels_store.h"
#include "profile/player_store.h"
#include "scene/scene_object_list.h"
#include "scene/text_file.h"
#include "scene/text_objects.h"
#include "ui/scene_services.h"

namespace qs {

namespace {

constexpr const char* kTag = "name_confirm";

}  // namespace

void DeleteQuestionScreen::enter() {
    const PlayerList& players = ctx_.players->players();
    const int selection = state_.list.selection;
    // An out-of-range selection, including a negative one, leaves the screen unbuilt: nothing is
    // unloaded or shown and the screen kind is not set.
    if (selection < 0 || selection >= static_cast<int>(players.size())) return;
    menu_.unloadTags({"select_player", "select_player_text", "select_player_text_button1", "select_player_text_button2"});
    buttons_ = menu_.openDialog("name_confirm.map", kTag, {"panel_yes", "panel_no"});
    ShowTextFile(*ctx_.sceneObjects, "text\\delete_player.txt", kTag);
    // The player's name plus a question mark is centred at x 400, under the question loaded from
    // the text file.
    create_txt(*ctx_.sceneObjects, players[static_cast<size_t>(selection)].name + "?", 1010, "graphics\\fonts\\font_taurus2.spr", 400,
               297, 1.0, 0xFFFFFF, kTag, kAlignCentre);
    ctx_.input.ScreenKind = kScreenDeleteQuestion;
    menu_.startFade({"input_player_name_back", kTag});
}

void DeleteQuestionScreen::leave() { ctx_.sceneObjects->unload_by_tag(kTag); }

void DeleteQuestionScreen::release(int button) {
    PlayerStore& players = *ctx_.players;
    if (button == 1) {
        // With a single player, index 0 is used whatever the selection holds; otherwise the list's
        // selection is used.
        const int gone = players.count() == 1 ? 0 : state_.list.selection;
        // The name is read before removal, because removal changes the list. An out-of-range index
        // gives an empty name, and forget() ignores an empty name.
        const std::string name = gone >= 0 && gone < players.count() ? players.players()[static_cast<size_t>(gone)].name : "";
        // The levels reached go with the player (only once the player is gone).
        auto forget = [&] {
            // A negative find() means no remaining player has this name, so a second player with
            // the same name keeps the levels.
            if (ctx_.levels && !name.empty() && players.find(name) < 0) ctx_.levels->remove(name);
        };
        if (players.count() == 1) {
            // If removal fails, control falls through to the return to the player list below.
            if (players.removePlayer(0)) {
                forget();
                // Someone has to play: straight on to a first player.
                state_.editMode = kEditFirstPlayer;
                menu_.post(kCommandNameEntry);
                return;
            }
        } else if (players.removePlayer(state_.list.selection)) {
            forget();
            // The selection is clamped to the new, shorter count so it still points into the list.
            state_.list.clampTo(players.count());
        }
        state_.keepEdit = true;
        menu_.post(kCommandPlayerList);
    } else if (button == 2) {
        state_.keepEdit = true;
        menu_.post(kCommandPlayerList);
    }
}

}  // namespace qs
