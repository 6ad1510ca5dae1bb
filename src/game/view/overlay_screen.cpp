/*
 * Base for the game's dialogs, which find their buttons by name under a tag and number them from
 * 1. Hovering lights each button's frame and refreshes the prompt glyphs. A REPLAY key can be
 * appended as the last button. Slot numbers are stored in `buttons_`, and the focus, hover and
 * `buttonSlot` lookups all map index i to button number i + 1.
 */
#include "game/view/overlay_screen.h"

#include "core/log.h"
#include "game/game_mode.h"
#include "scene/scene_object_list.h"
#include "ui/scene_services.h"
#include "visual/prototype_library.h"

namespace qs {

void OverlayScreen::findButtons(const std::string& tag, const std::vector<std::string>& names) {
    buttons_.clear();
    tag_ = tag;
    for (const std::string& name : names) {
        const int slot = c_.ctx.sceneObjects->FindSceneObject(name, 0, tag);
        // A missing button still gets its -1 entry, so the buttons after it keep their numbers.
        if (slot < 0) c_.ctx.log.error(tag + " has no button \"" + name + "\"");
        buttons_.push_back(slot);
    }
}

int OverlayScreen::buttonSlot(int number) const {
    // Numbers outside 1 to the button count give -1, the same as a button that was not found.
    if (number < 1 || number > static_cast<int>(buttons_.size())) return -1;
    return buttons_[static_cast<size_t>(number - 1)];
}

std::vector<FocusTarget> OverlayScreen::focusTargets() const {
    std::vector<FocusTarget> targets;
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (auto target = objectTarget(*c_.ctx.sceneObjects, buttons_[i], static_cast<int>(i) + 1)) targets.push_back(*target);
    return targets;
}

void OverlayScreen::hover(uint32_t) {
    InputState& in = c_.ctx.input;
    SceneObjectList& objects = *c_.ctx.sceneObjects;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        TMultiSprite* button = objects.at(buttons_[i]);
        if (!button || !button->visible || button->sprites.empty()) continue;
        const int number = static_cast<int>(i) + 1;
        const bool over =
            objects.ObjectContainsPoint(*button, in.mouseX, in.mouseY, 0, 0, c_.ctx.prototypes->textures());
        if (over) in.hoveredButton = number;
        // Frame 0 is idle, 1 is under the pointer and 2 is pressed; speed 0 holds the chosen
        // frame.
        button->sprites[0]->animPos = over ? (in.pressedButton == number ? 2 : 1) : 0;
        button->sprites[0]->animSpeed = 0;
    }
    std::vector<PromptGlyphs::Button> glyphButtons;
    for (size_t i = 0; i < buttons_.size(); ++i) glyphButtons.push_back({static_cast<int>(i) + 1, buttons_[i]});
    // The focused button is passed only while the keys own the pointer; otherwise 0.
    glyphs_.update(objects, tag_, in.device, *this, in.keysOwnPointer ? in.focusedButton : 0, glyphButtons);
}

int OverlayScreen::addWatchButton(int x, int y) {
    SceneObjectList& objects = *c_.ctx.sceneObjects;
    // Any earlier key is unloaded first, so calling this again does not stack copies.
    objects.unload_by_tag(kWatchTag);
    if (!c_.watch || (c_.watching && c_.watching())) return 0;
    TMultiSprite& key = objects.create("graphics\\replay\\replay_dialog_watch.spr");
    key.tag = kWatchTag;
    key.x = x;
    key.y = y;
    buttons_.push_back(key.slot);
    return static_cast<int>(buttons_.size());
}

void OverlayScreen::removeWatchButton() { c_.ctx.sceneObjects->unload_by_tag(kWatchTag); }

const char* modeTitleText(int mode) {
    switch (mode) {
        case kModeChallenge: return "text\\game_title_challenge.txt";
        case kModePuzzle: return "text\\game_title_puzzle.txt";
        // Any other mode gets the arcade title.
        default: return "text\\game_title_arcade.txt";
    }
}

}  // namespace qs
