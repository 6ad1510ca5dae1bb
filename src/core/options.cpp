/*
 * Reads, defaults, writes and reports on the game's options file. One table, kKeys, describes
 * every setting: its name, its kind, a member pointer into GameOptions, a permitted range and its
 * shipped value. defaultOptions, optionsText, applyOptionsText and missingOptionKeys all walk that
 * table. applyOptionsText parses lines into its keys, clamps numbers and stores them through
 * assign, parses bindings, and only after the last line settles the bindings. ReadOptions wraps
 * this with file status checks, reading and logging, and WriteOptionValue replaces one key's line
 * in the file while keeping the others.
 */
#include "core/options.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "core/file_system.h"
#include "core/log.h"
#include "core/text_util.h"

namespace qs {

namespace {

// Sets how a value is read and stored. BoolText is on for any text but "0" and BoolInt for a
// number of 1 or more. Volume is clamped to 0..13, FpsMax also sets the frame interval, and
// Binding holds key or button names.
enum class Kind { BoolText, BoolInt, Int, Volume, FpsMax, Binding };

// Every number has the range a player could sensibly want; beyond it a value would stall
// the frame (a huge move_cnt), stop the game (a move_cnt of 0 runs no step at all),
// overflow a sum or mean nothing, so it is clamped and logged. `shipped` is the value the
// data folder's options.txt gives the key: the value of a key no file mentions.
struct OptionKey {
    // Compared with the lower-cased key of a line, so it must be written in lower case.
    const char* name;
    Kind kind;
    // Set only for the two boolean kinds; intField serves the number kinds, and both are null for
    // a binding.
    bool GameOptions::*boolField;
    int GameOptions::*intField;
    int min = 0;
    int max = 0;
    // Also the value defaultOptions stores.
    int shipped = 0;
    // A binding: its device and action (the value is names, not a number).
    BindingDevice device = BindingDevice::kKeyboard;
    Action action = Action::kFire;
};

// Together with -kAny it spans every int except the lowest, so the range check lets such keys
// through and assign does any bounding.
constexpr int kAny = 2147483647;

// The 0..1 range is never checked, because the reader passes BoolText values straight to assign.
constexpr OptionKey boolText(const char* name, bool GameOptions::*field, int shipped) {
    return {name, Kind::BoolText, field, nullptr, 0, 1, shipped};
}
constexpr OptionKey boolInt(const char* name, bool GameOptions::*field, int shipped) {
    // Any whole number is accepted; assign treats 1 and above as true, so -3 and 0 give false.
    return {name, Kind::BoolInt, field, nullptr, -kAny, kAny, shipped};
}
constexpr OptionKey integer(const char* name, int GameOptions::*field, int min, int max, int shipped,
                            Kind kind = Kind::Int) {
    return {name, kind, nullptr, field, min, max, shipped};
}
// Has no field pointers: the value goes through parseBinding into the device's table at the
// action's row.
constexpr OptionKey binding(const char* name, BindingDevice device, Action action) {
    return {name, Kind::Binding, nullptr, nullptr, 0, 0, 0, device, action};
}
constexpr BindingDevice kKeyboardBinding = BindingDevice::kKeyboard;
constexpr BindingDevice kPadBinding = BindingDevice::kPad;

const OptionKey kKeys[] = {
    boolText("fullscreen", &GameOptions::fullscreen, 0),
    boolText("mode16bit", &GameOptions::mode16bit, 0),
    boolText("textures16bit", &GameOptions::textures16bit, 0),
    boolText("log_enabled", &GameOptions::log_enabled, 0),
    integer("beg_level", &GameOptions::beg_level, 0, 999, 0),
    integer("explosion_sound_limit1", &GameOptions::explosion_sound_limit1, 0, 10000, 5),
    integer("explosion_sound_limit2", &GameOptions::explosion_sound_limit2, 0, 10000, 9),
    integer("sound_joy_limit", &GameOptions::sound_joy_limit, 0, 10000, 7),
    integer("sound_joy_limit_arcade1", &GameOptions::sound_joy_limit_arcade1, 0, 10000, 5),
    integer("sound_joy_limit_challenge1", &GameOptions::sound_joy_limit_challenge1, 0, 10000, 5),
    integer("sound_joy_limit_drop", &GameOptions::sound_joy_limit_drop, 0, 10000, 6),
    integer("sound_joy_limit_arcade1_drop", &GameOptions::sound_joy_limit_arcade1_drop, 0, 10000, 4),
    integer("sound_joy_limit_challenge1_drop", &GameOptions::sound_joy_limit_challenge1_drop, 0, 10000, 4),
    integer("music_volume", &GameOptions::music_volume, -kAny, kAny, 10, Kind::Volume),
    integer("music_amplify", &GameOptions::music_amplify, 0, 1000, 75),
    integer("sound_volume", &GameOptions::sound_volume, -kAny, kAny, 11, Kind::Volume),
    integer("no_sync", &GameOptions::no_sync, 0, 1000, 0),
    integer("fps_max", &GameOptions::fps_max, -1000, 1000, 60, Kind::FpsMax),
    boolInt("fps_show", &GameOptions::fps_show, 0),
    integer("move_cnt", &GameOptions::move_cnt, 1, 160, 16),
    integer("balls_climb_time_challenge", &GameOptions::balls_climb_time_challenge, 0, 600000, 100),
    integer("balls_climb_time_puzzle", &GameOptions::balls_climb_time_puzzle, 0, 600000, 25),
    integer("balls_climb_inc_arcade", &GameOptions::balls_climb_inc_arcade, 0, 30, 1),
    integer("balls_climb_inc_challenge", &GameOptions::balls_climb_inc_challenge, 0, 30, 1),
    integer("balls_climb_inc_puzzle", &GameOptions::balls_climb_inc_puzzle, 0, 30, 1),
    integer("ball_step", &GameOptions::ball_step, 1, 100, 10),
    integer("bigbomb_expl_count", &GameOptions::bigbomb_expl_count, -1000, 1000, 5),
    integer("bigbomb_radius", &GameOptions::bigbomb_radius, 0, 15, 2),
    integer("bonus_probability", &GameOptions::bonus_probability, 0, 10000, 12),
    integer("bonus_probability_random_proc", &GameOptions::bonus_probability_random_proc, 0, 100, 30),
    integer("bonus_inc_width_time", &GameOptions::bonus_inc_width_time, 0, 3600, 20),
    integer("bonus_freeze_time", &GameOptions::bonus_freeze_time, 0, 3600, 10),
    integer("bonus_target_time", &GameOptions::bonus_target_time, 0, 3600, 15),
    boolInt("wait_vblank", &GameOptions::wait_vblank, 0),
    integer("player_index", &GameOptions::player_index, 0, 1000000, 0),
    boolInt("intro_seen", &GameOptions::intro_seen, 0),
    binding("key_aim_left", kKeyboardBinding, Action::kAimLeft),
    binding("key_aim_right", kKeyboardBinding, Action::kAimRight),
    binding("key_fire", kKeyboardBinding, Action::kFire),
    binding("key_swap", kKeyboardBinding, Action::kSwap),
    binding("key_rocket", kKeyboardBinding, Action::kRocket),
    binding("key_pause", kKeyboardBinding, Action::kPause),
    binding("key_leave", kKeyboardBinding, Action::kLeave),
    binding("key_undo", kKeyboardBinding, Action::kUndo),
    binding("key_restart", kKeyboardBinding, Action::kRestart),
    binding("key_hint", kKeyboardBinding, Action::kHint),
    binding("pad_aim_left", kPadBinding, Action::kAimLeft),
    binding("pad_aim_right", kPadBinding, Action::kAimRight),
    binding("pad_fire", kPadBinding, Action::kFire),
    binding("pad_swap", kPadBinding, Action::kSwap),
    binding("pad_rocket", kPadBinding, Action::kRocket),
    binding("pad_pause", kPadBinding, Action::kPause),
    binding("pad_leave", kPadBinding, Action::kLeave),
    binding("pad_undo", kPadBinding, Action::kUndo),
    binding("pad_restart", kPadBinding, Action::kRestart),
    binding("pad_hint", kPadBinding, Action::kHint),
};

// Linear search that returns nullptr for a name not in the table.
const OptionKey* findKey(const std::string& key) {
    for (const OptionKey& k : kKeys)
        if (key == k.name) return &k;
    return nullptr;
}

// Stores a number already brought into the key's range.
void assign(GameOptions& options, const OptionKey& key, int number) {
    // Worked: music_volume 20 is stored as 13. fps_max 60 gives a frame interval of 1000 / 60 =
    // 16, while 0 or -5 gives 0.
    switch (key.kind) {
        case Kind::BoolText:
        case Kind::BoolInt:
            options.*(key.boolField) = key.kind == Kind::BoolText ? number != 0 : number >= 1;
            break;
        case Kind::Volume:
            options.*(key.intField) = std::clamp(number, 0, 13);
            // music_volume and sound_volume are the only Volume keys, so the else branch is the
            // sound volume.
            if (key.intField == &GameOptions::music_volume)
                options.musicVolumeShownStale = true;
            else
                options.soundVolumeShownStale = true;
            break;
        case Kind::FpsMax:
            options.fps_max = number;
            // A cap of 0 or below is no cap at all.
            options.frameInterval = number > 0 ? 1000 / number : 0;
            break;
        default:
            options.*(key.intField) = number;
            break;
    }
}

// Tab is allowed, and bytes 0x80 and above pass, so UTF-8 letters are not flagged.
bool holdsControlCharacter(const std::string& line) {
    for (char c : line) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7F) return true;
    }
    return false;
}

// A setting line as the reader sees it: lower case, comment and blanks gone; nothing for a
// line that sets no known key.
struct SettingLine {
    const OptionKey* key = nullptr;
    std::string name;
    std::string value;
};

// Worked: " Fps_Max = 30 ; cap" gives name "fps_max" and value "30". A line with no "=", one
// starting with "=", or one naming an unknown key gives nothing, and the reader ignores it without
// counting it as skipped.
std::optional<SettingLine> settingLine(const std::string& raw) {
    std::string line = toLower(trim(cutLine(raw)));
    size_t comment = line.find(';');
    if (comment != std::string::npos) line = trim(line.substr(0, comment));
    size_t equals = line.find('=');
    if (line.empty() || equals == std::string::npos || equals == 0) return std::nullopt;
    SettingLine setting;
    setting.name = trim(line.substr(0, equals));
    setting.value = trim(line.substr(equals + 1));
    setting.key = findKey(setting.name);
    if (!setting.key) return std::nullopt;
    return setting;
}

// Looks only at the first two bytes: either byte order mark, or a zero byte next to a non-zero one
// as in "f\0".
bool isUtf16(const std::string& text) {
    if (text.size() < 2) return false;
    const unsigned char a = static_cast<unsigned char>(text[0]), b = static_cast<unsigned char>(text[1]);
    // A byte order mark, or plain letters with a zero byte beside each.
    return (a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF) || (a != 0 && b == 0) || (a == 0 && b != 0);
}

// Without it a text editor's UTF-8 mark would hide the first key.
std::string withoutUtf8Mark(const std::string& text) {
    return startsWith(text, "\xEF\xBB\xBF") ? text.substr(3) : text;
}

// A binding's value by its key's name ("key_fire" -> "space,up").
std::string bindingOption(const Bindings& bindings, const std::string& name) {
    // Empty for a name that is not a binding key, such as "key_*".
    const OptionKey* key = findKey(name);
    return key && key->kind == Kind::Binding ? bindingText(key->device, bindings.of(key->device, key->action))
                                             : std::string();
}

// A file of junk must not flood the log: the first lines are named, then how many more.
constexpr int kLinesLogged = 20;

}  // namespace

// Each non-binding key's shipped value goes through assign, so derived fields such as the frame
// interval are set as well. assign's Volume branch raises the stale flags, which are cleared just
// after. Bindings keep what GameOptions builds.
GameOptions defaultOptions() {
    GameOptions options;
    for (const OptionKey& key : kKeys)
        if (key.kind != Kind::Binding) assign(options, key, key.shipped);
    options.musicVolumeShownStale = options.soundVolumeShownStale = false;
    return options;
}

// Writes one "name=value\r\n" line per key, with booleans as 1 or 0 and bindings as
// comma-separated names.
std::string optionsText(const GameOptions& options) {
    std::string text;
    for (const OptionKey& key : kKeys) {
        if (key.kind == Kind::Binding) {
            text += std::string(key.name) + "=" +
                    bindingText(key.device, options.bindings.of(key.device, key.action)) + "\r\n";
            continue;
        }
        const int value = key.boolField ? (options.*(key.boolField) ? 1 : 0) : options.*(key.intField);
        text += std::string(key.name) + "=" + std::to_string(value) + "\r\n";
    }
    return text;
}

std::vector<std::string> optionKeyNames() {
    std::vector<std::string> names;
    for (const OptionKey& key : kKeys) names.push_back(key.name);
    return names;
}

// Lines are applied in order, so a later line for a key overrides an earlier one. Returns false
// for UTF-16 text, which is applied not at all, or when any line was skipped. Clamped numbers and
// bindings replaced by defaults are logged but not counted as skipped, and lines with no known key
// are ignored silently.
bool applyOptionsText(GameOptions& options, const std::string& given, Log& log,
                      const std::string& fileName) {
    if (isUtf16(given)) {
        log.error(fileName + " is UTF-16 text, which the game cannot read (save it as plain text); "
                  "none of its values is used");
        return false;
    }
    const std::string text = withoutUtf8Mark(given);
    int lineNumber = 0;
    int skipped = 0;
    // Counts every skipped line but logs only the first kLinesLogged; 25 skipped lines log 20 and
    // then "5 more lines skipped".
    auto skip = [&](const std::string& why) {
        if (++skipped <= kLinesLogged)
            log.error(fileName + " line " + std::to_string(lineNumber) + ": " + why + "; the line is skipped");
    };
    for (const std::string& raw : splitLines(text)) {
        ++lineNumber;
        if (holdsControlCharacter(cutLine(raw))) {
            skip("control characters, not a setting");
            continue;
        }
        std::optional<SettingLine> setting = settingLine(raw);
        if (!setting) continue;
        const OptionKey& key = *setting->key;
        if (key.kind == Kind::BoolText) {
            // Any value other than exactly "0", such as "1" or "yes", turns the option on.
            assign(options, key, setting->value != "0");
            continue;
        }
        if (key.kind == Kind::Binding) {
            Bindings::Slots& slots = options.bindings.of(key.device, key.action);
            if (std::optional<Bindings::Slots> read = parseBinding(key.device, setting->value)) {
                slots = *read;
            } else {
                // A bad value restores this action's default, not what the table held before, and
                // the log names that default.
                slots = Bindings{}.of(key.device, key.action);
                log.error(fileName + " line " + std::to_string(lineNumber) + ": " + setting->name + "=" +
                          setting->value + " is not one or two " +
                          (key.device == BindingDevice::kPad ? "pad buttons (a, b, x, y, start, dpleft...)"
                                                             : "keys (space, left, r...)") +
                          "; the default " + bindingText(key.device, slots) + " is used");
            }
            continue;
        }
        std::optional<int> number = parseInt(setting->value);
        if (!number) {
            skip("\"" + setting->value + "\" is not a whole number for " + setting->name);
            continue;
        }
        // Worked: move_cnt=0 is outside 1..160, so 1 is used and the change is logged.
        if (*number < key.min || *number > key.max) {
            const int clamped = std::clamp(*number, key.min, key.max);
            log.error(fileName + " line " + std::to_string(lineNumber) + ": " + setting->name + "=" +
                      setting->value + " is outside " + std::to_string(key.min) + ".." +
                      std::to_string(key.max) + "; " + std::to_string(clamped) + " is used");
            number = clamped;
        }
        assign(options, key, *number);
    }
    if (skipped > kLinesLogged)
        log.error(fileName + ": " + std::to_string(skipped - kLinesLogged) + " more lines skipped");
    // Settling waits until all lines are read, so the outcome of a clash does not depend on the
    // order keys appear in the file. A name ending in "*" means a whole device went back to its
    // defaults, and its first letter tells "pad_" from "key_".
    for (const std::string& name : settleBindings(options.bindings)) {
        if (name.back() == '*')
            log.error(fileName + ": the " + (name[0] == 'p' ? "pad's" : "keyboard's") +
                      " bindings still clash; all of them go back to their defaults");
        else
            log.error(fileName + ": " + name + " named a key or button another action has (or one the game "
                      "keeps for itself): " + name + " is now " + bindingOption(options.bindings, name));
    }
    return skipped == 0;
}

// A key counts as present only when its line would be used: the line is well formed, a binding's
// names parse and a number parses. BoolText lines count for any value, and out-of-range numbers
// still count because they are clamped rather than dropped. UTF-16 text reports every key as
// missing.
std::vector<std::string> missingOptionKeys(const std::string& given) {
    std::vector<bool> seen(std::size(kKeys), false);
    if (!isUtf16(given)) {
        for (const std::string& raw : splitLines(withoutUtf8Mark(given))) {
            if (holdsControlCharacter(cutLine(raw))) continue;
            std::optional<SettingLine> setting = settingLine(raw);
            if (!setting) continue;
            if (setting->key->kind == Kind::Binding) {
                if (!parseBinding(setting->key->device, setting->value)) continue;
            } else if (setting->key->kind != Kind::BoolText && !parseInt(setting->value)) {
                continue;
            }
            // settingLine's key comes from findKey, a pointer into kKeys, so the difference is the
            // key's index.
            seen[static_cast<size_t>(setting->key - kKeys)] = true;
        }
    }
    std::vector<std::string> missing;
    for (size_t i = 0; i < seen.size(); ++i)
        if (!seen[i]) missing.push_back(kKeys[i].name);
    return missing;
}

// Returns Missing, Unreadable or Read, and options change only in the Read case. Logging is
// switched after the file is applied, so the file's own log_enabled governs the messages that
// follow.
OptionsFileState ReadOptions(GameOptions& options, const std::filesystem::path& file, Log& log,
                             const MessageBoxFn& messageBox) {
    log.WriteLog("setup_refresh");
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    std::string why;
    std::optional<std::string> text;
    std::vector<std::string> missing;
    OptionsFileState state = OptionsFileState::Read;
    if (status.type() == std::filesystem::file_type::not_found) {
        state = OptionsFileState::Missing;
        log.error("the configuration file " + file.string() + " was not found; the shipped settings are used");
        if (messageBox) messageBox("Error", "Configuration file not found!\n" + file.string());
    } else if (!(text = FileSystem::readFile(file, &why, kOptionsFileLimit))) {
        state = OptionsFileState::Unreadable;
        log.error("the configuration file " + file.string() + " cannot be read (" + why +
                  "); the shipped settings are used and the file is left as it is");
        if (messageBox)
            messageBox("Error", "The configuration file " + file.string() + " cannot be read (" + why +
                                    "). The game uses its own settings and will not change the file.");
    } else {
        applyOptionsText(options, *text, log, file.string());
        // Missing keys are looked for only in text that was actually read.
        missing = missingOptionKeys(*text);
    }
    log.setEnabled(options.log_enabled);
    if (!missing.empty()) {
        std::string names;
        for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
        log.WriteLog(file.string() + " has no value for " + names + "; the shipped values are used");
    }
    log.WriteLog(options.textures16bit ? " textures mode=16bit" : " textures mode=32bit");
    return state;
}

namespace {

// The key of a line as the writer sees it: text up to the first "=" (trimmed), stopping at
// ";"; a line without "=" keeps what it collected untrimmed.
std::string lineKey(const std::string& t) {
    // Worked: "fps_max = 30" gives "fps_max", "; note" gives "", "abc;x=1" gives "abc" and "abc"
    // gives "abc". The text keeps its case.
    if (t.empty() || t[0] == ';') return {};
    std::string collected;
    for (char c : t) {
        if (c == ';') break;
        if (c == '=') return trim(collected);
        collected += c;
    }
    return collected;
}

}  // namespace

// Rewrites the file with each line whose key matches replaced by key=value, keeps other lines
// trimmed and ending in "\r\n", and appends the pair when no line matched. A missing file becomes
// a one-line file. An existing file that cannot be read is left alone and false is returned. The
// result is written through FileSystem::writeFileAtomic.
bool WriteOptionValue(const std::filesystem::path& file, const std::string& key,
                      const std::string& value, Log& log) {
    std::string out;
    bool matched = false;
    std::error_code ec;
    std::optional<std::string> existing;
    if (std::filesystem::status(file, ec).type() != std::filesystem::file_type::not_found) {
        std::string why;
        existing = FileSystem::readFile(file, &why, kOptionsFileLimit);
        // Writing would put one line in the place of settings that could not be read.
        if (!existing) {
            log.error(file.string() + " cannot be read (" + why + "); " + key + "=" + value +
                      " is not stored, so that its other settings are not lost");
            return false;
        }
    }
    if (existing) {
        for (const std::string& raw : splitLines(*existing)) {
            std::string t = trim(cutLine(raw));
            // Every matching line is replaced, so a key written twice gets the new value on both
            // lines.
            if (!t.empty() && lineKey(t) == key) {
                out += key + "=" + value + "\r\n";
                matched = true;
            } else {
                out += t + "\r\n";
            }
        }
    }
    // Also the path taken for a file that does not exist yet.
    if (!matched) out += key + "=" + value + "\r\n";

    std::string error;
    if (!FileSystem::writeFileAtomic(file, out, &error)) {
        log.error("could not store " + key + "=" + value + ": " + error);
        return false;
    }
    return true;
}

}  // namespace qs
