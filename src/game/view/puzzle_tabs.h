#pragma once

#include <array>

namespace qs {

class SceneObjectList;

// The puzzles' three tabs on the panel's top edge (UNDO, RESTART, HINT), for the mouse; the
// keys and the pad reach the same commands through the bindings. Shown in puzzles only.
class PuzzleTabs {
public:
    // The buttons the scene's hover and release speak of; the menu button is 1.
    enum Button { kUndo = 2, kRestart = 3, kHint = 4 };

    explicit PuzzleTabs(SceneObjectList& objects) : objects_(objects) {}
    ~PuzzleTabs() { hide(); }
    PuzzleTabs(const PuzzleTabs&) = delete;
    PuzzleTabs& operator=(const PuzzleTabs&) = delete;

    void show();
    void hide();
    bool shown() const { return slots_[0] >= 0; }
    // The tab under the pointer (0: none, or the tabs are hidden).
    int buttonAt(int x, int y) const;
    // Each tab's face: lit under the pointer, pushed in while it is pressed.
    void hover(int hovered, int pressed);

private:
    SceneObjectList& objects_;
    std::array<int, 3> slots_{-1, -1, -1};
};

}  // namespace qs
