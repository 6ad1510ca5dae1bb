/*
 * Builds and steers the on-screen keyboard. It lays out four rows of keys on 12 columns, keeps the
 * cursor and the letter case, and turns a key into the caption drawn on it and into the virtual
 * key and Shift flag the name field reads.
 */
#include "menu/onscreen_keyboard.h"

#include "core/key_codes.h"

namespace qs {

OnScreenKeyboard::OnScreenKeyboard() {
    using Kind = Key::Kind;
    for (const char* characters : {"ABCDEFGHIJKL", "MNOPQRSTUVWX", "YZ0123456789"}) {
        std::vector<Key> row;
        for (int column = 0; characters[column] != '\0'; ++column)
            row.push_back({Kind::kCharacter, characters[column], column, 1});
        rows_.push_back(std::move(row));
    }
    // The last row fills all 12 columns: case at 0 and 1, '.' at 2, '-' at 3, space at 4 to 7,
    // delete at 8 and 9, and OK at 10 and 11.
    rows_.push_back({{Kind::kCase, 0, 0, 2},
                     {Kind::kCharacter, '.', 2, 1},
                     {Kind::kCharacter, '-', 3, 1},
                     {Kind::kSpace, ' ', 4, 4},
                     {Kind::kDelete, 0, 8, 2},
                     {Kind::kOk, 0, 10, 2}});
}

void OnScreenKeyboard::reset() {
    row_ = 0;
    index_ = 0;
    column_ = 0;
    lower_ = false;
}

void OnScreenKeyboard::move(int dx, int dy) {
    const int rowCount = static_cast<int>(rows_.size());
    if (dy != 0) {
        // Wraps in both directions: moving up from row 0 gives (-1 % 4 + 4) % 4 = 3.
        row_ = ((row_ + dy) % rowCount + rowCount) % rowCount;
        // The key of the new row over the column the cursor keeps to.
        const std::vector<Key>& keys = rows_[static_cast<size_t>(row_)];
        index_ = 0;
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i].column <= column_ && column_ < keys[i].column + keys[i].span) index_ = static_cast<int>(i);
    }
    if (dx != 0) {
        const int count = static_cast<int>(rows_[static_cast<size_t>(row_)].size());
        index_ = ((index_ + dx) % count + count) % count;
        // A sideways move makes the new key's first column the one later up and down moves keep
        // to.
        column_ = current().column;
    }
}

std::string OnScreenKeyboard::caption(const Key& key) const {
    switch (key.kind) {
        case Key::Kind::kCase: return lower_ ? "ABC" : "abc";
        case Key::Kind::kSpace: return "SPACE";
        case Key::Kind::kDelete: return "DEL";
        case Key::Kind::kOk: return "OK";
        default: break;
    }
    const char c = key.character;
    // Adding 32 gives the ASCII lower-case letter; digits and punctuation are shown as they are.
    return std::string(1, lower_ && c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
}

OnScreenKeyboard::Typed OnScreenKeyboard::typed(const Key& key) const {
    switch (key.kind) {
        case Key::Kind::kSpace: return {kVkSpace, false};
        case Key::Kind::kDelete: return {kVkBack, false};
        case Key::Kind::kCharacter: break;
        default: return {};
    }
    const char c = key.character;
    // Letters are sent as their capital's code, with Shift only in upper case. Digits are sent as
    // their own character code.
    if (c >= 'A' && c <= 'Z') return {c, !lower_};
    if (c >= '0' && c <= '9') return {c, false};
    return {c == '.' ? kVkPeriod : kVkMinus, false};
}

}  // namespace qs
