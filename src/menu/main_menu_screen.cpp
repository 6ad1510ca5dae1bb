/*
 * Runs the main menu: five big buttons and the player's line above them, each turned into a posted
 * command. prepare finds each button object and its companion mover in the panel once. enter hides
 * other screens' panels, unloads their texts and fades this panel in with the welcome texts. hover
 * marks the button under the pointer on each step, swaps the two hint texts and checks that a
 * player exists. The big buttons are numbered 1 to 5 from the top and the player's line is 6, and
 * hover, focusTargets and release all use these numbers.
 */
#include "menu/main_menu_screen.h"

#include "audio/audio.h"
#include "core/scene_codes.h"
#include "menu/menu_state.h"
#include "profile/player_store.h"
#include "scene/scene_object_list.h"
#include "scene/text_file.h"
#include "scene/text_objects.h"
#include "ui/scene_services.h"
#include "ui/scores_screen.h"
#include "visual/multisprite.h"

namespace qs {

namespace {

// The tag of the main menu's panel objects: the button lookups search within it, and enter shows
// it and fades it in.
constexpr const char* kPanel = "menu_buttons_mainmenu";

}  // namespace

void MainMenuScreen::prepare() {
    // The welcome line is there before the menu first fades in.
    ShowWelcomeText();
    static const char* const kNames[] = {"button_start", "button_options", "button_scores", "button_help",
                                         "button_exit"};
    // Index i pairs the i-th name with the i-th movepart of the panel, so buttons_[i] and
    // movers_[i] serve button number i + 1 in hover.
    for (int i = 0; i < 5; ++i) {
        buttons_[i] = findObject(*ctx_.sceneObjects, kNames[i], -1, kPanel);
        movers_[i] = findObject(*ctx_.sceneObjects, "movepart", i, kPanel);
    }
}

// The old welcome texts are unloaded first, so calls from both prepare and enter do not stack
// copies.
void MainMenuScreen::ShowWelcomeText() {
    SceneObjectList& objects = *ctx_.sceneObjects;
    menu_.unloadTags({"menu_text", "menu_text_button1", "menu_text_button2"});
    ShowTextFile(objects, "text\\game_title_menu.txt", "menu_text");
    // The greeting appears only when a player store exists and it has a current player; otherwise
    // only the title file shows.
    if (const PlayerRecord* player = ctx_.players ? ctx_.players->current() : nullptr)
        create_txt(objects, "WELCOME TO QUIBBLESTAR, " + player->name + "!", 200, "graphics\\fonts\\font_taurus1.spr",
                   400, 98, 0.52, 0xFFFFFF, "menu_text", kAlignCentre);  // clear of the ribbon above
    ShowTextFile(objects, "text\\menu_text_button1.txt", "menu_text_button1");
    ShowTextFile(objects, "text\\menu_text_button2.txt", "menu_text_button2");
    // Only the first hint shows at first; hover swaps the two while the pointer is over the
    // player's line.
    objects.SetVisibleByTag("menu_text_button2", false);
}

void MainMenuScreen::enter() {
    SceneObjectList& objects = *ctx_.sceneObjects;
    Audio& audio = *ctx_.audio;
    // Music is requested only when something else is playing, so returning from another menu
    // screen does not restart it.
    if (audio.currentMusic() != audio.musicMenu) menu_.requestMenuMusic(250, 250);
    // The scene routes hover, keys and releases to the screen named here.
    ctx_.input.ScreenKind = kScreenMainMenu;
    // Whatever screen or dialog was up goes.
    for (const char* tag : {"menu_buttons_select_game_type", "menu_buttons_music_sound_fullscreen", "menu_help",
                            "menu_scores", "input_player_name", "input_player_name_back", "menu_controls", "menu_levels"})
        objects.SetVisibleByTag(tag, false);
    objects.SetVisibleByTag(kPanel, true);
    menu_.unloadTags({"poloska_music", "poloska_sound", "help_text", "scores_text", "options_text", "start_text",
                      "game_type_text", "exit_to_windows", "scores_records", "select_player",
                      "select_player_text_button1", "select_player_text_button2", "select_player_text",
                      "input_player_name_text", "input_player_name_title", "name_confirm", "name_message",
                      "game_message", "continue_last_game", "levels_keys", ScoresScreen::kReplayTag});
    ShowWelcomeText();
    menu_.startFade({kPanel, "menu_text", "menu_text_button1", "menu_text_button2"});
    menu_.hideGameComments();
}

void MainMenuScreen::leave() { menu_.unloadTags({"menu_text", "menu_text_button1", "menu_text_button2"}); }

void MainMenuScreen::hover(uint32_t now) {
    const InputState& in = ctx_.input;
    for (int i = 0; i < 5; ++i) {
        TMultiSprite* button = objectAt(*ctx_.sceneObjects, buttons_[i]);
        // A button whose object was not found is never hovered, even when the pointer is inside
        // its fixed rectangle.
        const bool over = button && kBigButtons[i].contains(in.mouseX, in.mouseY);
        if (over) menu_.markHovered(i + 1);
        showButtonFrame(button, over ? 1 : 0);
        animateCompanion(objectAt(*ctx_.sceneObjects, movers_[i]), over, now);
    }
    const bool overLine = kPlayerLine.contains(in.mouseX, in.mouseY);
    if (overLine) menu_.markHovered(6);
    ctx_.sceneObjects->SetVisibleByTag("menu_text_button2", overLine);
    ctx_.sceneObjects->SetVisibleByTag("menu_text_button1", !overLine);
    // This runs on every step, so an empty list found while the main menu is up leads to name
    // entry at once.
    checkPlayers();
}

std::vector<FocusTarget> MainMenuScreen::focusTargets() const {
    // The player's line at the top, then the five big buttons downwards.
    std::vector<FocusTarget> targets{zoneTarget(kPlayerLine, 6)};
    for (int i = 0; i < 5; ++i)
        if (objectAt(*ctx_.sceneObjects, buttons_[static_cast<size_t>(i)])) targets.push_back(zoneTarget(kBigButtons[i], i + 1));
    return targets;
}

void MainMenuScreen::checkPlayers() {
    PlayerStore& players = *ctx_.players;
    // The file is reread only when the store is empty. If it is still empty, the first player must
    // be created. kScreenNone stops this screen from getting hover, keys or releases until the
    // posted command opens name entry.
    if (players.empty()) {
        players.ReadPlayers();
        if (players.empty()) {
            state_.editMode = kEditFirstPlayer;
            menu_.post(kCommandNameEntry);
            ctx_.input.ScreenKind = kScreenNone;
        }
    }
    // The store keeps the current player inside a non-empty list (and stores the index).
}

// Any other number, including -1, does nothing.
void MainMenuScreen::release(int button) {
    switch (button) {
        case 1: menu_.post(kCommandGameType); break;
        case 2: menu_.post(kCommandOptions); break;
        case 3: menu_.post(kCommandScores); break;
        case 4: menu_.post(kCommandHelp); break;
        case 5: menu_.post(kCommandExitQuestion); break;
        case 6:
            state_.keepEdit = false;
            menu_.post(kCommandPlayerList);
            break;
        default: break;
    }
}

}  // namespace qs
