/*
 * Runs the name field of the menu, where a first player, a new player or a renamed player gets a
 * name. enter decides the mode from state_.editMode, loads the starting text into state_.nameText
 * and shows the on-screen keyboard when a pad is in use. Typed keys reach key, which sends pad
 * keys to keyboardKey while the keyboard is shown. Both paths edit the shared name text and call
 * redrawName. OK, Enter or the keyboard's OK key leads to ConfirmNameEntry, which writes through
 * the player store and then posts the next screen or opens the name message screen.
 */
#include "menu/name_entry_screen.h"

#include "core/scene_codes.h"
#include "core/text_util.h"
#include "menu/menu_state.h"
#include "profile/levels_store.h"
#include "profile/player_store.h"
#include "core/key_codes.h"
#include "core/pad.h"
#include "render/platform.h"
#include "scene/location_map.h"
#include "scene/scene_object_list.h"
#include "scene/text_file.h"
#include "scene/text_objects.h"
#include "ui/buttons.h"
#include "ui/scene_services.h"
#include "visual/multisprite.h"

namespace qs {

namespace {

constexpr const char* kEntryTag = "input_player_name";
constexpr const char* kKeysTag = "osk";
constexpr const char* kCaptionsTag = "osk_text";
// The on-screen keyboard's keys: width, height and gap, and the top left of the first.
constexpr int kKeyWidth = 30, kKeyHeight = 24, kKeyGap = 3;
// Centres the keyboard's width on x 400: 12 keys of 33 pixels less the last gap is 393, and
// integer halving gives 196, so the first key starts at x 204.
constexpr int kKeysLeft = 400 - (OnScreenKeyboard::kColumns * (kKeyWidth + kKeyGap) - kKeyGap) / 2;
constexpr int kKeysTop = 322;
constexpr int kKeyCaptionZ = 1013;

// A profile that cannot be written is said once more here, where the player waits for it:
// once a run, with the file and the reason (the log may well be off).
void tellNotSaved(SceneServices& ctx) {
    // A missing player store counts as nothing to tell.
    std::optional<std::string> failure = ctx.players ? ctx.players->failureToTell() : std::nullopt;
    if (!failure) return;
    ctx.platform().showMessageBox("Quibblestar", "The players could not be saved: " + *failure +
                                                     ". Check that the game's user folder can be written to.");
}

}  // namespace

void NameEntryScreen::prepare() {
    renameCursor_ = findObject(*ctx_.sceneObjects, "rename_cursor", -1, kEntryTag);
    hint_ = findObject(*ctx_.sceneObjects, "name_hint", 0, kEntryTag);
    buttons_ = {findObject(*ctx_.sceneObjects, "panel_ok", 0, kEntryTag),
                findObject(*ctx_.sceneObjects, "panel_cancel", 0, kEntryTag)};
}

void NameEntryScreen::enter() {
    SceneObjectList& objects = *ctx_.sceneObjects;
    // Frees the texts other screens may have left, so this screen's texts stand alone over its
    // panel.
    menu_.unloadTags({"input_player_name_title", "name_confirm", "name_message", "select_player", "select_player_text",
                "select_player_text_button1", "select_player_text_button2", "menu_text", "menu_text_button1",
                "menu_text_button2"});
    ctx_.input.ScreenKind = kScreenNameEntry;
    objects.SetVisibleByTag(kEntryTag, true);
    objects.SetVisibleByTag("input_player_name_back", true);
    objects.SetVisibleByTag("menu_buttons_mainmenu", false);
    TMultiSprite* ok = objectAt(*ctx_.sceneObjects, buttons_[0]);
    TMultiSprite* cancel = objectAt(*ctx_.sceneObjects, buttons_[1]);
    // Cancel and OK are put back in place on every entry, because first-player mode hides cancel
    // and moves OK, and a later visit in another mode would otherwise keep that layout.
    if (cancel) cancel->visible = 1;
    if (ok) ok->x = 296;
    if (state_.editMode == kEditRename) {
        const PlayerList& players = ctx_.players->players();
        const int selection = state_.list.selection;
        // A selection outside the list starts the rename from an empty name instead of indexing
        // past the end.
        state_.nameText = selection >= 0 && selection < static_cast<int>(players.size())
                              ? players[static_cast<size_t>(selection)].name
                              : std::string();
        ShowTextFile(*ctx_.sceneObjects, "text\\rename_player.txt", "input_player_name_title");
    } else {
        // A keepEdit flag set before entry keeps the text already typed. It is cleared below, so
        // it holds for one entry only.
        if (!state_.keepEdit) state_.nameText.clear();
        if (state_.editMode == kEditFirstPlayer) {
            // A first player cannot cancel: someone has to play.
            if (cancel) cancel->visible = 0;
            if (ok) ok->x = 352;
        }
        ShowTextFile(*ctx_.sceneObjects, "text\\your_name.txt", "input_player_name_title");
    }
    // The panel's ribbon names the screen, as it does on every other one.
    ShowTextFile(*ctx_.sceneObjects, "text\\game_title_players.txt", "input_player_name_title");
    state_.keepEdit = false;
    redrawName();
    keyboard_.reset();
    keyboardShown_ = false;
    // showKeyboard frees any earlier keys itself, so the keyboard is rebuilt from scratch for the
    // device in use at entry.
    showKeyboard(ctx_.input.device == InputDevice::kPad);
    menu_.startFade({kEntryTag, "input_player_name_back", "input_player_name_title", "input_player_name_text"});
}

void NameEntryScreen::leave() {
    showKeyboard(false);
    menu_.unloadTags({"input_player_name_text", "input_player_name_title"});
}

void NameEntryScreen::hover(uint32_t) {
    // The keyboard on the screen is there while the pad is in use.
    const bool pad = ctx_.input.device == InputDevice::kPad;
    // Switching devices while the screen is open adds or removes the keyboard in the same frame.
    if (pad != keyboardShown_) showKeyboard(pad);
    menu_.hoverObjectButtons({buttons_[0], buttons_[1]}, true, true);
    if (!keyboardShown_) return;
    // slot walks the keys in the same row-by-row order in which showKeyboard stored them in
    // keySlots_, so it pairs each key with its sprite.
    size_t slot = 0;
    for (int row = 0; row < static_cast<int>(keyboard_.rows().size()); ++row) {
        for (int i = 0; i < static_cast<int>(keyboard_.rows()[static_cast<size_t>(row)].size()); ++i, ++slot) {
            // Stops if there are fewer sprites than keys, rather than reading past keySlots_.
            if (slot >= keySlots_.size()) return;
            const bool under = row == keyboard_.row() && i == keyboard_.index();
            showPartFrame(ctx_.sceneObjects->at(keySlots_[slot]), 0, under ? 1 : 0);
        }
    }
}

void NameEntryScreen::showKeyboard(bool show) {
    SceneObjectList& objects = *ctx_.sceneObjects;
    // Frees the old key sprites and captions before anything else, so repeated calls never stack
    // duplicates, and a call with false just clears them.
    for (int slot : keySlots_) objects.free(slot);
    keySlots_.clear();
    menu_.unloadTags({kCaptionsTag});
    keyboardShown_ = show;
    // The hint about what a name holds gives its place to the keys.
    if (TMultiSprite* hint = objectAt(objects, hint_)) hint->visible = show ? 0 : 1;
    if (!show) return;
    for (const std::vector<OnScreenKeyboard::Key>& row : keyboard_.rows()) {
        // The row number comes from the row's place in rows(). For example, row 3 sits at y 322 +
        // 3 × 27 = 403.
        const int y = kKeysTop + static_cast<int>(&row - keyboard_.rows().data()) * (kKeyHeight + kKeyGap);
        for (const OnScreenKeyboard::Key& key : row) {
            // The sprite is chosen by the key's span, so a key two columns wide uses the sprite
            // for span 2.
            TMultiSprite& cap = objects.create("graphics\\menu\\osk_key" + std::to_string(key.span) + ".spr");
            cap.tag = kKeysTag;
            cap.x = kKeysLeft + key.column * (kKeyWidth + kKeyGap);
            cap.y = y;
            keySlots_.push_back(cap.slot);
        }
    }
    drawKeyboardCaptions();
}

void NameEntryScreen::drawKeyboardCaptions() {
    menu_.unloadTags({kCaptionsTag});
    for (const std::vector<OnScreenKeyboard::Key>& row : keyboard_.rows()) {
        const int y = kKeysTop + static_cast<int>(&row - keyboard_.rows().data()) * (kKeyHeight + kKeyGap);
        for (const OnScreenKeyboard::Key& key : row) {
            // Centres each caption over the whole key. For the space key (column 4, span 4) the
            // width is 129 and x is 204 + 132 + 64.5 = 400.5.
            const int width = key.span * (kKeyWidth + kKeyGap) - kKeyGap;
            const double x = kKeysLeft + key.column * (kKeyWidth + kKeyGap) + width / 2.0;
            create_txt(*ctx_.sceneObjects, keyboard_.caption(key), kKeyCaptionZ, "graphics\\fonts\\font_taurus1.spr", x,
                       y + 1, 0.6, 0xD6E4FF, kCaptionsTag, kAlignCentre);
        }
    }
    ctx_.sceneObjects->RebuildObjectGroup("dialog_tag_list");
}

// The pad's keys while the keyboard is shown: the d-pad moves over it, A presses the key under
// the cursor, X deletes, Start confirms the name.
bool NameEntryScreen::keyboardKey(const input::Key& key) {
    switch (key.code) {
        case kVkLeft: keyboard_.move(-1, 0); return true;
        case kVkRight: keyboard_.move(1, 0); return true;
        case kVkUp: keyboard_.move(0, -1); return true;
        case kVkDown: keyboard_.move(0, 1); return true;
        case kVkBack:
            if (typeNameKey(state_.nameText, kVkBack, false)) redrawName();
            return true;
        case kVkReturn: break;
        default: return false;
    }
    // Reached only for Return. A pad button other than A (Start), or A on the OK key, confirms the
    // name.
    const OnScreenKeyboard::Key& under = keyboard_.current();
    if (key.pad != static_cast<int>(PadButton::kA) || under.kind == OnScreenKeyboard::Key::Kind::kOk) {
        ConfirmNameEntry(true);
    } else if (under.kind == OnScreenKeyboard::Key::Kind::kCase) {
        keyboard_.toggleCase();
        // Changing the case only changes the captions; the key sprites stay.
        drawKeyboardCaptions();
    } else {
        const OnScreenKeyboard::Typed typed = keyboard_.typed(under);
        // typeNameKey reports whether the text changed, so the name is only redrawn when it did.
        if (typeNameKey(state_.nameText, typed.key, typed.shift)) redrawName();
    }
    return true;
}

void NameEntryScreen::release(int button) {
    // Button 1 is OK and 2 is cancel; any other button is ignored.
    if (button == 1 || button == 2) ConfirmNameEntry(button == 1);
}

void NameEntryScreen::redrawName() {
    menu_.unloadTags({"input_player_name_text"});
    const double width = create_txt(*ctx_.sceneObjects, state_.nameText, 1010, "graphics\\fonts\\font_taurus1.spr", 400, 280, 0.75,
                                    0xFFFFFF, "input_player_name_text", kAlignCentre);
    // The cursor stands just right of the centred name.
    if (TMultiSprite* cursor = objectAt(*ctx_.sceneObjects, renameCursor_)) cursor->x = width / 2 + 400 + 4;
    ctx_.sceneObjects->RebuildObjectGroup("dialog_tag_list");
}

bool NameEntryScreen::key(const input::Key& key) {
    // Only pad keys go to the on-screen keyboard; keys from a real keyboard still type straight
    // into the name while it is shown.
    if (keyboardShown_ && key.pad != input::kNoPad) return keyboardKey(key);
    // Enter typed on the keyboard while the one on the screen was still shown.
    if (key.code == kVkReturn) {
        ConfirmNameEntry(true);
        return true;
    }
    // Returns false for keys the name field does not take, leaving them unhandled.
    if (!typeNameKey(state_.nameText, key.code, (key.mods & kShiftShift) != 0)) return false;
    redrawName();
    return true;
}

void NameEntryScreen::ConfirmNameEntry(bool ok) {
    SceneObjectList& objects = *ctx_.sceneObjects;
    PlayerStore& players = *ctx_.players;
    // Surrounding spaces are dropped, so "  Ann " is stored as "Ann", and a name of only spaces
    // counts as empty.
    const std::string name = trim(state_.nameText);
    if (ok && !name.empty()) {
        // An exact match first (a first player coming back), then one in another letter case.
        int existing = players.find(name);
        for (int i = 0; existing < 0 && i < players.count(); ++i)
            if (sameName(players.players()[static_cast<size_t>(i)].name, name)) existing = i;
        switch (state_.editMode) {
            case kEditFirstPlayer: {
                // A name already in the list selects that player instead of adding a copy. If the
                // store fails, the screen stays open with the name as typed.
                const bool done = existing >= 0 ? players.selectPlayer(existing) : players.addFirstPlayer(name);
                if (!done) {
                    tellNotSaved(ctx_);
                    return;
                }
                showKeyboard(false);  // the next screen has no use for it
                menu_.post(kCommandMainMenu);
                return;
            }
            case kEditNewPlayer:
                if (existing >= 0) {
                    showNameMessage("text\\name_already_exists.txt", true);
                    return;
                }
                if (!players.addPlayer(name)) {
                    tellNotSaved(ctx_);
                    return;
                }
                // Moves the list's cursor to the new player, who was added as the last entry.
                state_.list.place(players.count() - 1);
                break;
            default:
                // Renaming to the player's own name, even in another letter case, is allowed; only
                // a different player's name is refused.
                if (existing >= 0 && existing != state_.list.selection) {
                    showNameMessage("text\\name_already_exists.txt", true);
                    return;
                }
                {
                    // Copies the old name before the rename, because the levels store is then
                    // moved from that old name to the new one.
                    const std::string before = players.players()[static_cast<size_t>(state_.list.selection)].name;
                    if (!players.renamePlayer(state_.list.selection, name)) {
                        tellNotSaved(ctx_);
                        return;
                    }
                    // The levels reached go with the player.
                    if (ctx_.levels) ctx_.levels->rename(before, name);
                }
                break;
        }
        objects.SetVisibleByTag(kEntryTag, false);
        showKeyboard(false);
        // keepEdit is set before returning to the player list.
        state_.keepEdit = true;
        menu_.post(kCommandPlayerList);
        return;
    }
    // Reached on cancel, or on OK with an empty name. In first-player mode an empty store asks for
    // a name, a cancel with players present goes to the main menu, and OK with an empty name does
    // nothing.
    if (state_.editMode == kEditFirstPlayer) {
        if (players.empty()) {
            showNameMessage("text\\please_enter_name.txt", false);
        } else if (!ok) {
            // The store keeps the current player inside the list.
            showKeyboard(false);
            menu_.post(kCommandMainMenu);
        }
        return;
    }
    // In the other modes, cancel or an empty name returns to the player list without changing the
    // store.
    objects.SetVisibleByTag(kEntryTag, false);
    showKeyboard(false);
    state_.keepEdit = true;
    menu_.post(kCommandPlayerList);
}

void NameEntryScreen::showNameMessage(const char* textFile, bool nameExists) {
    showKeyboard(false);  // back on the name, it comes again
    // The message screen reads which text to show, and whether the name clashed, from
    // menu_.nameMessage, so this is set before the screen opens.
    menu_.nameMessage = {textFile, nameExists};
    menu_.open(kScreenNameMessage);
}

}  // namespace qs
