#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qs {

// "levels.txt": how far each player has come in each mode, for choosing where a game starts.
// One line a player and mode: "name, mode, reached" and then one "level/value" field for each
// level the mode remembers:
//   - puzzle (3): the levels solved, each with the fewest shots it was solved in;
//   - arcade (1) and challenge (2): the checkpoints reached (level 1 and every fifth level),
//     each with the score the game had on reaching it.
// "Ann, 3, 13, 1/8, 2/11, 12/30" (Ann has reached puzzle 13 and solved 1, 2 and 12).
// Written with CR LF; read with CR LF or LF. A player without a line has reached level 1 of
// every mode, which is where players stood before this file existed.
inline constexpr const char* kLevelsFile = "levels.txt";
inline constexpr std::size_t kLevelsLineLimit = 8192;
// More than any mode has (a checkpoint every fifth level, sixty puzzles): the rest of a line
// that holds more is dropped, so what the game writes back always fits the line limit.
inline constexpr std::size_t kMaxMarksPerLine = 250;
inline constexpr std::size_t kMaxLevelsName = 60;
inline constexpr std::uintmax_t kLevelsFileLimit = std::uintmax_t{4} * 1024 * 1024;
// Levels past this are none the game has (a hand-made line must not make a huge table).
inline constexpr int kMaxRememberedLevel = 9999;

struct ModeLevels {
    int reached = 1;
    std::map<int, int64_t> marks;  // level -> fewest shots (puzzle) or checkpoint score

    bool operator==(const ModeLevels& o) const { return reached == o.reached && marks == o.marks; }
};

struct LevelsLine {
    std::string name;
    int mode = 0;
    ModeLevels levels;
};

// A line not read as written, by line number (1-based); the rest of the file is read.
struct LevelsFileDamage {
    int line = 0;
    std::string what;
};

struct LevelsFileText {
    std::vector<LevelsLine> lines;
    std::vector<LevelsFileDamage> damage;
};

// Reads the file: a line whose mode or reached level is not a number is skipped; a field that
// is not "level/value" with whole numbers is dropped from its line; a second line for the same
// player and mode is skipped (the first counts). Each is said as damage.
LevelsFileText parseLevels(const std::string& text);
std::string formatLevels(const std::vector<LevelsLine>& lines);

}  // namespace qs
