#pragma once

#include <string>
#include <vector>

namespace qs {

// The keyboard drawn on the name entry screen for players with a pad: the characters a name
// may hold, a case switch, space, delete and OK, laid out on a grid of columns. The d-pad
// moves the cursor from key to key (wrapping at the edges; up and down keep to the column
// the cursor came from), A presses the key under it.
class OnScreenKeyboard {
public:
    static constexpr int kColumns = 12;

    struct Key {
        enum class Kind { kCharacter, kCase, kSpace, kDelete, kOk };
        Kind kind = Kind::kCharacter;
        char character = 0;  // a capital, a digit, '.' or '-'
        int column = 0;      // the first column it covers
        int span = 1;        // how many columns
    };

    OnScreenKeyboard();

    const std::vector<std::vector<Key>>& rows() const { return rows_; }
    int row() const { return row_; }
    int index() const { return index_; }
    const Key& current() const { return rows_[static_cast<size_t>(row_)][static_cast<size_t>(index_)]; }
    // Moves the cursor a key sideways (dx) or a row up or down (dy).
    void move(int dx, int dy);
    void reset();

    bool lowerCase() const { return lower_; }
    void toggleCase() { lower_ = !lower_; }
    // What a key shows: its character in the case chosen, or its word.
    std::string caption(const Key& key) const;
    // The virtual key and Shift a character key types as the name field reads them; the key
    // is 0 for the keys that type nothing.
    struct Typed {
        int key = 0;
        bool shift = false;
    };
    Typed typed(const Key& key) const;

private:
    std::vector<std::vector<Key>> rows_;
    int row_ = 0;
    int index_ = 0;
    int column_ = 0;  // the column up and down keep to
    bool lower_ = false;
};

}  // namespace qs
