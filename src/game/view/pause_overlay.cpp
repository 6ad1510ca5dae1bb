/*
 * Shows and hides the pause panel: its two buttons, the title and a key-hint text chosen for the
 * input device, all faded in together. Button 1 resumes and button 2 resumes into the leave
 * question, both through the callback given at construction.
 */
#include "game/view/pause_overlay.h"

#include "scene/scene_object_list.h"
#include "scene/text_file.h"
#include "ui/dialog_fade.h"
#include "ui/scene_services.h"

namespace qs {

const char* PauseOverlay::hintText(InputDevice device) {
    switch (device) {
        case InputDevice::kKeyboard: return "text\\pause_keys.txt";
        case InputDevice::kPad: return "text\\pause_pad.txt";
        // Any other device gets the mouse text.
        default: return "text\\pause_mouse.txt";
    }
}

void PauseOverlay::enter() {
    SceneObjectList& objects = *c_.ctx.sceneObjects;
    objects.SetVisibleByTag("pause", true);
    findButtons("pause", {"panel_resume", "panel_menu"});
    // The old texts are removed first, so entering again does not show them twice.
    objects.unload_by_tag("pause_text");
    ShowTextFile(objects, "text\\pause.txt", "pause_text");
    ShowTextFile(objects, hintText(c_.ctx.input.device), "pause_text");
    c_.ctx.dialogFade->start({"pause", "pause_text"});
}

void PauseOverlay::leave() {
    SceneObjectList& objects = *c_.ctx.sceneObjects;
    objects.SetVisibleByTag("pause", false);
    objects.unload_by_tag("pause_text");
    // With no buttons left, hover and focus have nothing to touch.
    buttons_.clear();
}

void PauseOverlay::release(int button) {
    // Other numbers are ignored.
    if (button == 1 || button == 2) resume_(button == 2);
}

}  // namespace qs
