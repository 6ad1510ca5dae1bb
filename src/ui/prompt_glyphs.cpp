#include "ui/prompt_glyphs.h"

#include "scene/scene_object_list.h"
#include "ui/screen.h"
#include "visual/multisprite.h"

namespace qs {

namespace {

constexpr const char* kGlyphs[] = {"glyph_key_enter", "glyph_key_esc", "glyph_pad_a", "glyph_pad_b"};
// The glyph's middle stands this far in from the button's left edge, on its top edge.
constexpr int kInset = 6;

}  // namespace

const char* PromptGlyphs::glyphFor(InputDevice device, bool escape) {
    switch (device) {
        case InputDevice::kKeyboard: return escape ? "glyph_key_esc" : "glyph_key_enter";
        case InputDevice::kPad: return escape ? "glyph_pad_b" : "glyph_pad_a";
        default: return "";
    }
}

void PromptGlyphs::clear(SceneObjectList& objects, const std::string& tag) {
    // Found by name under the dialog's tag, never by a kept slot: the dialog may have been
    // freed, and its slots handed to other objects, since they were drawn.
    for (const char* name : kGlyphs)
        for (int slot = objects.FindSceneObject(name, 0, tag); slot >= 0; slot = objects.FindSceneObject(name, 0, tag))
            objects.free(slot);
}

void PromptGlyphs::update(SceneObjectList& objects, const std::string& tag, InputDevice device, const Screen& screen,
                          int focused, const std::vector<Button>& buttons) {
    struct Placed {
        const char* glyph;
        double x, y;
    };
    std::vector<Placed> placed;
    const int enter = focused != 0 ? focused : screen.enterButton();
    const int escape = screen.escapeButton();
    for (const Button& button : buttons) {
        const TMultiSprite* object = objects.at(button.slot);
        if (!object || !object->visible) continue;
        for (const bool isEscape : {false, true}) {
            if (button.number != (isEscape ? escape : enter) || (isEscape && escape == enter)) continue;
            const char* glyph = glyphFor(device, isEscape);
            if (*glyph) placed.push_back({glyph, object->x + kInset, object->y});
        }
    }
    std::string key = tag + "|";
    for (const Placed& p : placed) key += std::string(p.glyph) + "@" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ";";
    // Still there as drawn: nothing to do.
    const bool present = placed.empty() || objects.FindSceneObject(placed.front().glyph, 0, tag) >= 0;
    if (key == drawn_ && present) return;
    clear(objects, tag);
    drawn_ = key;
    for (const Placed& p : placed) {
        TMultiSprite& glyph = objects.create(std::string("graphics\\glyphs\\") + p.glyph + ".spr");
        glyph.tag = tag;
        glyph.x = p.x - glyph.width / 2.0;
        glyph.y = p.y - glyph.height / 2.0;
        glyph.visible = 1;
    }
}

}  // namespace qs
