/*
 * Holds the helpers that every menu screen reaches through MenuContext. They open a screen, post
 * the single pending command that the scene carries out on its next step, and mark the hovered
 * button. They also build focus targets, fade, load and unload tagged scene objects, and start the
 * chosen game. startChosenGame picks name entry, the continue question or a fresh start from the
 * player's stored progress. MenuDialog::showGlyphs passes a dialog's buttons to the prompt glyphs.
 */
#include "menu/menu_context.h"

#include "audio/audio.h"
#include "menu/menu_screen.h"
#include "menu/menu_state.h"
#include "profile/player_store.h"
#include "scene/location_map.h"
#include "scene/scene_object_list.h"
#include "ui/dialog_fade.h"
#include "ui/scene_services.h"
#include "ui/screen.h"
#include "visual/multisprite.h"

namespace qs {

// Any mode other than challenge and puzzle starts arcade.
SceneCommand startCommand(GameMode mode) {
    switch (mode) {
        case kModeChallenge: return kCommandStartChallenge;
        case kModePuzzle: return kCommandStartPuzzle;
        default: return kCommandStartArcade;
    }
}

// A kind with no registered screen does nothing.
void MenuContext::open(ScreenKind kind) {
    if (Screen* screen = screens_.find(kind)) screen->enter();
}

// Only one command is held, so a second post before the scene runs it replaces the first.
void MenuContext::post(SceneCommand command) { state.pending = command; }

// The cursor switches to frame 1 here; the scene's step resets it to frame 0 before hover, so
// frame 1 stays only while something is hovered.
void MenuContext::markHovered(int button) {
    services.input.hoveredButton = button;
    showCursorFrame(*services.sceneObjects, services.input.cursorObject, 1);
}

void MenuContext::hoverObjectButtons(const std::vector<ObjectRef>& buttons, bool pressedFrame, bool visibleOnly,
                                     int firstNumber) {
    const InputState& in = services.input;
    for (size_t i = 0; i < buttons.size(); ++i) {
        TMultiSprite* button = objectAt(*services.sceneObjects, buttons[i]);
        if (!button) continue;
        // Numbers follow list position from firstNumber, so a missing object still uses up its
        // number.
        const int number = firstNumber + static_cast<int>(i);
        const bool over = hitsObject(*services.sceneObjects, button, in.mouseX, in.mouseY, visibleOnly);
        if (over) markHovered(number);
        // Frame 2 shows only when pressedFrame is asked for and this very button is held, frame 1
        // when it is merely hovered, and frame 0 otherwise.
        showButtonFrame(button, over ? (pressedFrame && in.pressedButton == number ? 2 : 1) : 0);
    }
}

std::vector<FocusTarget> MenuContext::targetsOf(const std::vector<ObjectRef>& buttons, int firstNumber) const {
    std::vector<FocusTarget> targets;
    // Buttons with no target are skipped, but the others keep their position-based numbers.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (auto target = objectTarget(*services.sceneObjects, buttons[i], firstNumber + static_cast<int>(i)))
            targets.push_back(*target);
    return targets;
}

void MenuContext::startFade(const std::vector<std::string>& tags, int step) { services.dialogFade->start(tags, step); }

void MenuContext::unloadTags(std::initializer_list<const char*> tags) {
    for (const char* tag : tags) services.sceneObjects->unload_by_tag(tag);
}

void MenuContext::hideGameComments() {
    for (const char* tag : {"game_comment1", "game_comment2", "game_comment3"})
        services.sceneObjects->SetVisibleByTag(tag, false);
}

void MenuContext::requestMenuMusic(int fadeOutMs, int fadeInMs) {
    state.musicStarted = true;
    services.audio->RequestMusic(services.audio->musicMenu, fadeOutMs, fadeInMs);
}

std::vector<ObjectRef> MenuContext::openDialog(const char* map, const std::string& tag,
                                               const std::vector<std::string>& buttonNames) {
    // The tag is unloaded first, so reopening the dialog does not add a second copy of the map's
    // objects.
    services.sceneObjects->unload_by_tag(tag);
    load_location_map(*services.sceneObjects, map);
    std::vector<ObjectRef> buttons;
    // Each name is looked up at index 0 within the tag, and the order of buttonNames is kept, so
    // button i + 1 is buttonNames[i].
    for (const std::string& name : buttonNames) buttons.push_back(findObject(*services.sceneObjects, name, 0, tag));
    return buttons;
}

void MenuContext::startChosenGame() {
    PlayerStore& players = *services.players;
    // The stored progress decides, not what this run remembers.
    players.ReadPlayers();
    const PlayerRecord* player = players.current();
    // With no player, the first player must be named before any game can start.
    if (!player) {
        state.editMode = kEditFirstPlayer;
        post(kCommandNameEntry);
        return;
    }
    const GameMode mode = services.selectedMode;
    // The offer is kept in the shared state for the continue question to show and apply.
    state.offer = continueOffer(*player->progress(mode), mode);
    if (state.offer.ask) {
        post(kCommandContinueQuestion);
        return;
    }
    // With no question to ask, the mode's stored progress is reset to level 1 through the store's
    // update, and then the game starts.
    players.update([mode](PlayerList& list, int& current) { startAfresh(*list[static_cast<size_t>(current)].progress(mode)); });
    post(startCommand(mode));
}

void MenuDialog::showGlyphs() {
    // A dialog with no buttons draws no glyphs; front() below needs at least one button.
    if (buttons_.empty()) return;
    std::vector<PromptGlyphs::Button> glyphButtons;
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (objectAt(*ctx_.sceneObjects, buttons_[i])) glyphButtons.push_back({static_cast<int>(i) + 1, buttons_[i].slot});
    const InputState& in = ctx_.input;
    // The focused button is passed only while the keys own the pointer, and 0 otherwise.
    glyphs_.update(*ctx_.sceneObjects, buttons_.front().tag, in.device, *this, in.keysOwnPointer ? in.focusedButton : 0,
                   glyphButtons);
}

}  // namespace qs
