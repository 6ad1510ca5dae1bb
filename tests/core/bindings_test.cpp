/*
 * Tests the player's key and pad bindings. It covers how a binding's text is parsed and written
 * back, which new bindings are refused and why, and which action a default key or pad button
 * triggers. It also checks how applyOptionsText repairs a bad or clashing binding line in an
 * options file: it falls back to the default, logs the line, and still reads the lines after it.
 */
#include "core/bindings.h"

#include <gtest/gtest.h>

#include "core/log.h"
#include "core/options.h"
#include "test_support.h"

namespace qs {
namespace {

using test::readFile;
using test::TempDir;

constexpr BindingDevice kKeyboard = BindingDevice::kKeyboard;
constexpr BindingDevice kPad = BindingDevice::kPad;

// A binding holds one or two distinct names. Spaces around names are dropped and the written form
// is lower case, so " Space , UP " is written back as "space,up". A single digit such as "7" is a
// key name, but "65" is refused because numeric codes are not names. Pad names and keyboard names
// are separate sets, so "space" is refused for the pad.
TEST(Bindings, TheirTextReadsOneOrTwoNamesAndNothingElse) {
    const struct {
        BindingDevice device;
        const char* text;
        bool read;
        const char* written;  // as the file gets it back
    } cases[] = {
        {kKeyboard, "space", true, "space"},       {kKeyboard, " Space , UP ", true, "space,up"},
        {kKeyboard, "f", true, "f"},               {kKeyboard, "7", true, "7"},
        {kKeyboard, "f5", true, "f5"},             {kKeyboard, "space,up,down", false, ""},
        {kKeyboard, "space,space", false, ""},     {kKeyboard, "", false, ""},
        {kKeyboard, "spacebar", false, ""},        {kKeyboard, "65", false, ""},  // codes are no names
        {kKeyboard, "space,", false, ""},          {kPad, "a", true, "a"},
        {kPad, "leftshoulder,b", true, "leftshoulder,b"}, {kPad, "space", false, ""},
        {kPad, "dpup", true, "dpup"},              {kPad, "trigger", false, ""},
    };
    for (const auto& c : cases) {
        const std::optional<Bindings::Slots> slots = parseBinding(c.device, c.text);
        EXPECT_EQ(slots.has_value(), c.read) << c.text;
        // The written text is only compared when parsing succeeded, because a refused case has no
        // slots to write.
        if (slots) {
            EXPECT_EQ(bindingText(c.device, *slots), c.written) << c.text;
        }
    }
}

// refuseBinding returns an empty string when the binding is accepted and a reason otherwise. A key
// can be refused because another action already owns it, or because the game keeps it for itself
// (Shift, F11, the guide button). Giving an action a key it already has, such as Up for fire, is
// accepted.
TEST(Bindings, AKeyTheGameKeepsOrAnotherActionHasIsRefusedWithTheReason) {
    const Bindings bindings;
    const struct {
        BindingDevice device;
        Action action;
        int code;
        const char* refused;  // "" for a binding that is taken
    } cases[] = {
        {kKeyboard, Action::kFire, kVkA + 5, ""},
        {kKeyboard, Action::kFire, kVkUp, ""},  // its own key again
        {kKeyboard, Action::kFire, kVkDown, "Down is taken by Swap"},
        {kKeyboard, Action::kAimLeft, kVkRight, "Right is taken by Aim right"},
        {kKeyboard, Action::kPause, kVkShift, "Shift is the fine aim"},
        {kKeyboard, Action::kPause, kVkF1 + 10, "F11 switches the full screen"},
        {kPad, Action::kFire, static_cast<int>(PadButton::kB), "B is taken by Leave"},
        {kPad, Action::kFire, static_cast<int>(PadButton::kGuide), "the guide button belongs to the system"},
        {kPad, Action::kPause, static_cast<int>(PadButton::kLeftStick), ""},
        {kPad, Action::kPause, static_cast<int>(PadButton::kRightStick), "RS is taken by Restart level"},
        {kKeyboard, Action::kFire, kVkH, "H is taken by Hint"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refuseBinding(bindings, c.device, c.action, c.code), c.refused) << c.code;
}

// These checks are made against a default Bindings. A key with no action, such as Return, and a
// pad button with no action, such as the left stick, give nullopt.
TEST(Bindings, APlayOfEveryActionFindsItsBinding) {
    const Bindings bindings;
    EXPECT_EQ(bindings.actionOfKey(kVkUp), Action::kFire);
    EXPECT_EQ(bindings.actionOfKey(kVkTab), Action::kSwap);
    EXPECT_EQ(bindings.actionOfKey(kVkReturn), std::nullopt);
    EXPECT_EQ(bindings.actionOfPad(PadButton::kY), Action::kSwap);
    EXPECT_EQ(bindings.actionOfPad(PadButton::kBack), Action::kLeave);
    EXPECT_EQ(bindings.actionOfPad(PadButton::kDpUp), Action::kHint);
    EXPECT_EQ(bindings.actionOfKey(kVkBack), Action::kUndo);
    EXPECT_EQ(bindings.actionOfPad(PadButton::kLeftStick), std::nullopt);
}

// The options file: a binding a line; a line that names no key, or clashes, goes back to the
// default with a line in the log naming it, and the lines around it are read.
TEST(Bindings, AnOptionsFilesDamagedOrClashingBindingFallsBackToItsDefaultAndIsNamed) {
    // The worked cases show the order in which fire and swap are repaired. "key_fire=down" takes
    // Down from swap's default "down,tab", so swap keeps only "tab" and a clash is logged.
    // "key_fire=g,shift" loses Shift (the fine aim) and keeps "g".
    const struct {
        const char* text;
        const char* fire;  // the keyboard's fire binding after reading
        const char* swap;
        const char* logged;  // "" for nothing logged
    } cases[] = {
        {"key_fire=f\nkey_swap=g\n", "f", "g", ""},
        {"key_fire=KEY_F\nkey_swap=g\n", "space,up", "g", "options.txt line 1: key_fire=key_f is not one or two keys"},
        // Fire comes first: swap keeps what fire left it.
        {"key_fire=down\n", "down", "tab", "options.txt: key_swap named a key or button another action has"},
        {"key_fire=shift\n", "space,up", "down,tab", "key_fire is now space,up"},
        {"key_fire=g,shift\n", "g", "down,tab", "key_fire is now g"},
        // Swap's own line is unusable and its default is all taken: every key goes back.
        {"key_fire=down,tab\nkey_swap=shift\n", "space,up", "down,tab", "the keyboard's bindings still clash"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        Log log(dir / "log.txt");
        log.setEnabled(true);
        GameOptions options = defaultOptions();
        // move_cnt=20 is appended to every case. The check on move_cnt below then shows that lines
        // after a damaged binding are still read.
        applyOptionsText(options, std::string(c.text) + "move_cnt=20\n", log, "options.txt");
        EXPECT_EQ(bindingText(kKeyboard, options.bindings.of(kKeyboard, Action::kFire)), c.fire) << c.text;
        EXPECT_EQ(bindingText(kKeyboard, options.bindings.of(kKeyboard, Action::kSwap)), c.swap) << c.text;
        EXPECT_EQ(options.move_cnt, 20) << c.text;
        const std::string logged = readFile(dir / "log.txt");
        if (*c.logged) {
            EXPECT_NE(logged.find(c.logged), std::string::npos) << c.text << logged;
        } else {
            // When nothing should be logged, the log must not contain "key_" at all, so no binding
            // line is named in it.
            EXPECT_EQ(logged.find("key_"), std::string::npos) << c.text << logged;
        }
    }
    // What the game writes, it reads back.
    GameOptions changed = defaultOptions();
    // The pad's fire and rocket bindings are set to a single shoulder button each, with kNone in
    // the second slot. This makes the round trip cover one-name pad bindings.
    changed.bindings.of(kPad, Action::kFire) = {static_cast<int>(PadButton::kRightShoulder), Bindings::kNone};
    changed.bindings.of(kPad, Action::kRocket) = {static_cast<int>(PadButton::kLeftShoulder), Bindings::kNone};
    GameOptions read = defaultOptions();
    Log log;
    // The text the game writes has to read back without complaint and produce the same text again.
    EXPECT_TRUE(applyOptionsText(read, optionsText(changed), log));
    EXPECT_EQ(optionsText(read), optionsText(changed));
}

}  // namespace
}  // namespace qs
