/*
 * Turns the levels file's text into LevelsLine records and back. parseLevels checks each line
 * against the line limit, then checks its name, mode and reached level, and skips a repeat of a
 * player and mode. It gathers the level/value fields into the line's map and records each problem
 * with its line number. formatLevels writes the lines in the order given, one per CR LF, with the
 * marks in ascending level order as the map holds them.
 */
#include "profile/levels_file.h"

#include <algorithm>
#include <optional>

#include "core/comma_fields.h"
#include "core/text_util.h"
#include "profile/player_record.h"
#include "profile/save_file.h"

namespace qs {

namespace {

// Accepts only an optional minus followed by at least one digit, 18 characters at most, so
// std::stoll cannot overflow int64. "-" and "+5" give nothing; "007" gives 7.
std::optional<int64_t> wholeNumber(const std::string& text) {
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    for (std::size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return std::nullopt;
    return std::stoll(text);
}

}  // namespace

LevelsFileText parseLevels(const std::string& text) {
    LevelsFileText result;
    int lineNumber = 0;
    // lineNumber is captured by reference, so each report carries the number of the line being
    // read at that moment.
    auto report = [&](std::string what) { result.damage.push_back({lineNumber, std::move(what)}); };
    for (std::string line : splitLines(text)) {
        // Blank lines are counted too, so the numbers match the file.
        ++lineNumber;
        line = trim(soundSaveLine(std::move(line), kLevelsLineLimit, report));
        if (line.empty()) continue;
        LevelsLine read;
        read.name = trim(GetCommaField(line, 1));
        const std::optional<int64_t> mode = wholeNumber(trim(GetCommaField(line, 2)));
        const std::optional<int64_t> reached = wholeNumber(trim(GetCommaField(line, 3)));
        if (read.name.empty() || read.name.size() > kMaxLevelsName || !mode || !isValidMode(static_cast<int>(*mode))) {
            report("no player name and mode 1 to 3: the line is skipped");
            continue;
        }
        if (!reached || *reached < 1 || *reached > kMaxRememberedLevel) {
            report("the level reached \"" + cutLine(trim(GetCommaField(line, 3)), 20) + "\" is not a level: the line is skipped");
            continue;
        }
        read.mode = static_cast<int>(*mode);
        read.levels.reached = static_cast<int>(*reached);
        // A linear scan over the lines kept so far; the first line for a player and mode wins.
        const bool repeated = std::any_of(result.lines.begin(), result.lines.end(), [&](const LevelsLine& other) {
            return other.name == read.name && other.mode == read.mode;
        });
        if (repeated) {
            report("a second line for " + read.name + " in mode " + std::to_string(read.mode) + ": skipped");
            continue;
        }
        // An empty field ends the loop only when no text follows it, so in "Ann, 3, 5, , 1/8" the
        // 1/8 is still read.
        for (int field = 4;; ++field) {
            const std::string mark = trim(GetCommaField(line, field));
            if (mark.empty()) {
                if (!hasTextAfterField(line, field)) break;
                continue;
            }
            const std::size_t slash = mark.find('/');
            const std::optional<int64_t> level =
                slash == std::string::npos ? std::nullopt : wholeNumber(mark.substr(0, slash));
            const std::optional<int64_t> value =
                slash == std::string::npos ? std::nullopt : wholeNumber(mark.substr(slash + 1));
            if (!level || !value || *level < 1 || *level > kMaxRememberedLevel || *value < 0) {
                report("field " + std::to_string(field) + " \"" + cutLine(mark, 20) +
                       "\" is not level/number: dropped");
                continue;
            }
            // The cap counts distinct levels. A level already in the map is overwritten even when
            // the map is full, so within one line the later value for a level wins.
            if (read.levels.marks.size() >= kMaxMarksPerLine && !read.levels.marks.count(static_cast<int>(*level))) {
                report("more than " + std::to_string(kMaxMarksPerLine) + " levels: the rest of the line is dropped");
                break;
            }
            read.levels.marks[static_cast<int>(*level)] = *value;
        }
        result.lines.push_back(std::move(read));
    }
    return result;
}

std::string formatLevels(const std::vector<LevelsLine>& lines) {
    std::string out;
    for (const LevelsLine& line : lines) {
        out += line.name + ", " + std::to_string(line.mode) + ", " + std::to_string(line.levels.reached);
        for (const auto& [level, value] : line.levels.marks) out += ", " + std::to_string(level) + "/" + std::to_string(value);
        out += "\r\n";
    }
    return out;
}

}  // namespace qs
