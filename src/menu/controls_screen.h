#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/bindings.h"
#include "menu/menu_screen.h"

namespace qs {

// The controls: a row for each action of play with its keys and its pad buttons. Choosing a
// cell (a click, Enter or A) waits for the key or button to bind there: a key the game keeps
// or another action has is refused with the reason; Escape on the keyboard (or for any
// cell, a while without a press; B on a pad while a key's cell waits) keeps the binding. RESET gives every action its default;
// each change is stored in the options at once.
class ControlsScreen final : public MenuScreen {
public:
    using MenuScreen::MenuScreen;

    // The buttons: the cells row by row (keyboard, then pad), then RESET and BACK.
    static constexpr int kCellCount = 2 * kActionCount;
    static constexpr int kResetButton = kCellCount + 1;
    static constexpr int kBackButton = kCellCount + 2;
    // A cell stops waiting after this long without its key or button.
    static constexpr uint32_t kWaitMs = 5000;

    ScreenKind kind() const override { return kScreenControls; }
    void prepare() override;
    void enter() override;
    void leave() override;
    void hover(uint32_t now) override;
    void release(int button) override;
    int escapeButton() const override { return capturing_ ? 0 : kBackButton; }
    int defaultFocus() const override { return 1; }
    // While a cell waits, every key and pad button comes here.
    bool typesEnter() const override { return capturing_ != 0; }
    bool key(const input::Key& key) override;
    std::vector<FocusTarget> focusTargets() const override;

private:
    static BindingDevice deviceOf(int cell) { return (cell - 1) % 2 == 0 ? BindingDevice::kKeyboard : BindingDevice::kPad; }
    static Action actionOf(int cell) { return static_cast<Action>((cell - 1) / 2); }
    void drawTable();
    void say(const std::string& text, bool refused);
    void bind(int code);
    void store(BindingDevice device, Action action);

    ObjectRef reset_, back_, backMover_;
    std::vector<int> cellSlots_;  // the key caps, in button order
    int capturing_ = 0;           // the cell waiting for its key, 0 for none
    uint32_t captureSince_ = 0;
};

}  // namespace qs
