#pragma once

#include <string>
#include <vector>

#include "ui/frame_state.h"

namespace qs {

class SceneObjectList;
class Screen;

// The keys (or pad buttons) that press a dialog's buttons, drawn at the top left corner of
// each for the device last used: Enter (A) on the focused button or the one Enter stands for,
// Escape (B) on the one Escape stands for; nothing for the mouse. The glyphs carry the
// dialog's own tag, so they come and go with it; they are drawn again only when the device or
// the buttons change.
class PromptGlyphs {
public:
    // A button of the dialog: its number and its object's slot.
    struct Button {
        int number = 0;
        int slot = -1;
    };
    void update(SceneObjectList& objects, const std::string& tag, InputDevice device, const Screen& screen,
                int focused, const std::vector<Button>& buttons);

    // The glyph prototypes, by the device and whether the button is Escape's ("" for none).
    static const char* glyphFor(InputDevice device, bool escape);

private:
    void clear(SceneObjectList& objects, const std::string& tag);
    std::string drawn_;  // what was drawn: device, tag and the buttons' places
};

}  // namespace qs
