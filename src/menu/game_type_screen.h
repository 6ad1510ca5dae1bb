#pragma once

#include <array>

#include "menu/menu_screen.h"

namespace qs {

// The choice of the game: arcade, challenge or puzzle, each with its comment while hovered,
// and back. Beside each mode a small key opens the level select of that mode.
class GameTypeScreen final : public MenuScreen {
public:
    using MenuScreen::MenuScreen;

    ScreenKind kind() const override { return kScreenGameType; }
    void prepare() override;
    void enter() override;
    void leave() override;
    void hover(uint32_t now) override;
    void release(int button) override;
    std::vector<FocusTarget> focusTargets() const override;
    // The mode played last (arcade for a new player).
    int defaultFocus() const override;
    int escapeButton() const override { return 4; }
    bool key(const input::Key& key) override;

    // The levels keys are buttons 5, 6 and 7 (arcade, challenge, puzzle).
    static constexpr int kFirstLevelsKey = 5;
    static constexpr const char* kLevelsKeysTag = "levels_keys";

private:
    std::array<ObjectRef, 4> buttons_, movers_;
    std::array<int, 3> levelsKeys_{-1, -1, -1};
};

}  // namespace qs
