#pragma once

#include <vector>

#include "menu/menu_rules.h"
#include "menu/menu_screen.h"

namespace qs {

// Where a game starts: a tile for every puzzle level (solved with its fewest shots, reached,
// or locked) or for every checkpoint of arcade and challenge (with the score it starts with).
// A reached tile starts the game of the mode chosen on the game type screen there; BACK goes
// back to that screen. Opened by the small key beside each mode.
class LevelSelectScreen final : public MenuScreen {
public:
    using MenuScreen::MenuScreen;

    // The buttons: the tiles in reading order (1..), then BACK.
    static constexpr int kBackButton = 1000;

    ScreenKind kind() const override { return kScreenLevelSelect; }
    void prepare() override;
    void enter() override;
    void leave() override;
    void hover(uint32_t now) override;
    void release(int button) override;
    int escapeButton() const override { return kBackButton; }
    int defaultFocus() const override;
    std::vector<FocusTarget> focusTargets() const override;
    // Up and Down go a row of tiles at a time (Left and Right, and the d-pad, walk them in order).
    bool key(const input::Key& key) override;

    const std::vector<LevelTile>& tiles() const { return tiles_; }

private:
    void drawTiles();

    ObjectRef back_, backMover_;
    std::vector<LevelTile> tiles_;
    std::vector<int> tileSlots_;
    int levelCount_ = 0;
};

}  // namespace qs
