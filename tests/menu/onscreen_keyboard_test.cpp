#include <gtest/gtest.h>

#include <string>

#include "menu/menu_rules.h"
#include "menu/onscreen_keyboard.h"

namespace qs {
namespace {

// The keys as laid out:
//   A B C D E F G H I J K L
//   M N O P Q R S T U V W X
//   Y Z 0 1 2 3 4 5 6 7 8 9
//   [abc] . - [ SPACE ] [DEL] [OK]
TEST(OnScreenKeyboard, TheCursorWrapsAndUpAndDownKeepToTheColumn) {
    const struct {
        const char* moves;  // l r u d
        std::string under;
    } cases[] = {
        {"", "A"},          {"r", "B"},      {"l", "L"},         {"u", "abc"},
        {"d", "M"},         {"dddd", "A"},   {"rrrrrddd", "SPACE"}, {"rrrrrdddu", "3"},
        {"dddl", "OK"},     {"dddlr", "abc"}, {"rrrrrrrrrrddd", "OK"},
        // Through a wide key up and down keep the column they came by; a wide key reached
        // sideways goes on from its first column.
        {"rrrrrrdddd", "G"}, {"dddrrru", "2"},
    };
    for (const auto& c : cases) {
        OnScreenKeyboard keyboard;
        for (const char* m = c.moves; *m; ++m)
            keyboard.move(*m == 'l' ? -1 : *m == 'r' ? 1 : 0, *m == 'u' ? -1 : *m == 'd' ? 1 : 0);
        EXPECT_EQ(keyboard.caption(keyboard.current()), c.under) << c.moves;
    }
}

TEST(OnScreenKeyboard, ItsKeysTypeWhatTheNameFieldAllows) {
    OnScreenKeyboard keyboard;
    std::string name;
    // Walk to each key by its caption and type it through the name field's own rule.
    auto type = [&](const std::string& caption) {
        for (size_t row = 0; row < keyboard.rows().size(); ++row)
            for (const OnScreenKeyboard::Key& key : keyboard.rows()[row])
                if (keyboard.caption(key) == caption) {
                    if (key.kind == OnScreenKeyboard::Key::Kind::kCase) {
                        keyboard.toggleCase();
                        return;
                    }
                    const OnScreenKeyboard::Typed typed = keyboard.typed(key);
                    ASSERT_NE(typed.key, 0) << caption;
                    typeNameKey(name, typed.key, typed.shift);
                    return;
                }
        FAIL() << "no key " << caption;
    };
    for (const char* caption : {"J", "abc", "o", "SPACE", "ABC", "K", ".", "-", "7", "DEL", "9"}) type(caption);
    EXPECT_EQ(name, "Jo K.-9");
    EXPECT_EQ(keyboard.typed(keyboard.rows()[3].back()).key, 0) << "OK types nothing";
}

}  // namespace
}  // namespace qs
