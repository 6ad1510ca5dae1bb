/*
 * Creates, removes and hit-tests the three puzzle tabs on the panel's top edge. The tab table's
 * order is the order of `slots_`, so index i names one tab's art, its box and its button number
 * throughout. `shown` reads the first slot only, which `show` and `hide` keep in step with the
 * others. Hit-testing uses the fixed boxes from the HUD layout, not the sprites.
 */
#include "game/view/puzzle_tabs.h"

#include "game/view/hud_layout.h"
#include "scene/scene_object_list.h"

namespace qs {

namespace {

struct TabArt {
    const char* prototype;
    hud::Tab box;
    int button;
};
constexpr TabArt kTabs[] = {
    {"graphics\\puzzle\\puzzle_undo.spr", hud::kUndoTab, PuzzleTabs::kUndo},
    {"graphics\\puzzle\\puzzle_restart.spr", hud::kRestartTab, PuzzleTabs::kRestart},
    {"graphics\\puzzle\\puzzle_hint.spr", hud::kHintTab, PuzzleTabs::kHint},
};
constexpr const char* kTag = "puzzle_tabs";

}  // namespace

void PuzzleTabs::show() {
    // A second call while the tabs are shown would otherwise create duplicates.
    if (shown()) return;
    for (size_t i = 0; i < slots_.size(); ++i) {
        TMultiSprite& tab = objects_.create(kTabs[i].prototype);
        tab.tag = kTag;
        tab.x = kTabs[i].box.left;
        tab.y = hud::kTabTop;
        slots_[i] = tab.slot;
    }
}

void PuzzleTabs::hide() {
    for (int& slot : slots_) {
        if (slot >= 0) objects_.free(slot);
        // Every slot goes back to -1, so `shown` turns false and `show` can create the tabs again.
        slot = -1;
    }
}

int PuzzleTabs::buttonAt(int x, int y) const {
    if (!shown() || y < hud::kTabTop || y > hud::kTabBottom) return 0;
    for (const TabArt& tab : kTabs)
        if (x >= tab.box.left && x <= tab.box.right) return tab.button;
    return 0;
}

void PuzzleTabs::hover(int hovered, int pressed) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        TMultiSprite* tab = objects_.at(slots_[i]);
        if (!tab || tab->sprites.empty()) continue;
        const int button = kTabs[i].button;
        tab->sprites[0]->animPos = hovered == button ? (pressed == button ? 2 : 1) : 0;
    }
}

}  // namespace qs
