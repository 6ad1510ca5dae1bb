/*
 * Reads level files into LevelValues and a BallGrid. dataLines() keeps the lines that carry data,
 * each with its line number in the file, and LevelReader parses numbers and bonus lists and logs
 * errors with the file name and line. ReadArcadeLevel() reads values by their position among the
 * data lines. ReadPuzzleLevel() and ReadPuzzleBoard() share readPuzzleText(), which reads a
 * header, ball rows and a section after "#". Each reader fills a copy, `next`, and writes values
 * and the grid only after every check has passed, so a file that cannot be used leaves both as
 * they were.
 */
#include "game/level_files.h"

#include <algorithm>
#include <cstdio>

#include "core/comma_fields.h"
#include "core/file_system.h"
#include "core/log.h"
#include "core/text_util.h"
#include "game/ball_grid.h"

namespace qs {

std::string levelFileName(GameMode mode, int level) {
    char number[16];
    // Pads to two digits: level 3 gives "03", while 12 and 100 stay as they are.
    std::snprintf(number, sizeof number, "%02d", level);
    return std::string("levels\\") + gameModeName(mode) + "-" + number + ".ini";
}

namespace {

// A line that carries data, with its line number in the file for messages.
struct DataLine {
    int number = 0;
    std::string text;
};

// Comments and empty lines go; a ";" inside a line ends it. A line of blanks stays a data line.
std::vector<DataLine> dataLines(const std::string& contents) {
    std::vector<DataLine> lines;
    int number = 0;
    for (const std::string& raw : splitLines(contents)) {
        ++number;
        std::string line = cutLine(raw);
        if (!line.empty() && line[0] == ';') continue;
        const size_t comment = line.find(';');
        // Text after a ";" is cut off: "5 ; interval" keeps "5 ". A line of only blanks is not
        // empty, so it stays.
        if (comment != std::string::npos) line.resize(comment);
        if (line.empty()) continue;
        // The number counts every line of the file, skipped ones included, so messages point at
        // the real line.
        lines.push_back({number, line});
    }
    return lines;
}

class LevelReader {
public:
    LevelReader(Log& log, std::string fileName) : log_(log), fileName_(std::move(fileName)) {}

    void error(int line, const std::string& message) {
        if (line > 0)
            log_.error(fileName_ + " line " + std::to_string(line) + ": " + message);
        else
            log_.error(fileName_ + ": " + message);
    }

    std::optional<int> integer(const DataLine& line, const char* what) {
        std::optional<int> value = parseInt(trim(line.text));
        if (!value) error(line.number, std::string(what) + " \"" + trim(line.text) + "\" is not a whole number");
        return value;
    }

    std::optional<double> real(const DataLine& line, const char* what) {
        std::optional<double> value = parseReal(trim(line.text));
        if (!value) error(line.number, std::string(what) + " \"" + trim(line.text) + "\" is not a number");
        return value;
    }

    // Fields in order up to the first empty one or the first value outside 1..10.
    bool bonusList(const DataLine& line, std::vector<int>& list) {
        list.clear();
        // Fields are counted from 1. For example, "3, 5, 0, 7" gives [3, 5], because the 0 ends
        // the list. A field that is not a number fails the whole file.
        for (int n = 1;; ++n) {
            const std::string field = trim(GetCommaField(line.text, n));
            if (field.empty()) return true;
            std::optional<int> value = parseInt(field);
            if (!value) {
                error(line.number, "the bonus \"" + field + "\" is not a whole number");
                return false;
            }
            if (*value < 1 || *value > 10) return true;
            list.push_back(*value);
        }
    }

    // A new bonus names one of the bonuses 1..10 (0: none); any other number would announce a
    // bonus that does not exist, so it is said and taken as none.
    int newBonus(const DataLine& line, int value) {
        // For example, 12 is logged and taken as 0.
        if (value >= 0 && value <= 10) return value;
        error(line.number, "the new bonus " + std::to_string(value) + " is none of the bonuses 1 to 10; none is announced");
        return 0;
    }

    // A file without text lines keeps the previous level's text.
    void textLine(const DataLine& line, std::vector<std::string>& text) {
        // textStarted_ belongs to one reader, so the first text line of each file replaces the
        // text inherited from the previous level.
        if (!textStarted_) text.clear();
        textStarted_ = true;
        text.push_back(line.text);
    }

private:
    Log& log_;
    std::string fileName_;
    bool textStarted_ = false;
};

std::optional<std::string> readLevelFile(const FileSystem& files, LevelReader& reader,
                                         const std::string& fileName) {
    std::optional<std::string> contents = files.readContent(fileName);
    if (!contents) reader.error(0, "the level file is missing");
    return contents;
}

int lastLevelFor(const FileSystem& files, GameMode mode, int level) {
    // When the next level's file exists the answer is kMoreLevels; otherwise this level is the
    // last.
    return files.contentExists(levelFileName(mode, level + 1)) ? kMoreLevels : level;
}

}  // namespace

bool ReadArcadeLevel(const FileSystem& files, Log& log, GameMode mode, int level,
                     LevelValues& values, BallGrid& grid) {
    const std::string fileName = levelFileName(mode, level);
    LevelReader reader(log, fileName);
    std::optional<std::string> contents = readLevelFile(files, reader, fileName);
    if (!contents) return false;

    LevelValues next = values;
    next.levelBonusList.clear();
    next.newBonus = 0;
    int colourCount = grid.colourCount;
    const std::vector<DataLine> lines = dataLines(*contents);
    for (size_t i = 0; i < lines.size(); ++i) {
        const DataLine& line = lines[i];
        // The case is the position among the data lines, not the line number in the file.
        switch (i + 1) {
            case 1: {
                // Challenge reads its first value as the drain interval; the other modes read it
                // as the descent interval.
                std::optional<int> v = reader.integer(line, mode == kModeChallenge ? "the drain interval" : "the descent interval");
                if (!v) return false;
                (mode == kModeChallenge ? next.drainInterval : next.descentInterval) = *v;
                break;
            }
            case 2: {
                std::optional<double> v = reader.real(line, mode == kModeChallenge ? "the gauge factor" : "the score divisor");
                if (!v) return false;
                if (mode == kModeChallenge) {
                    next.gaugeFactor = *v;
                } else {
                    if (*v <= 0) {
                        reader.error(line.number, "the score divisor must be above 0");
                        return false;
                    }
                    next.scoreDivisor = *v;
                }
                break;
            }
            case 3: {
                std::optional<int> v = reader.integer(line, "the colour count");
                if (!v) return false;
                if (*v < 1 || *v > kColourCount) {
                    reader.error(line.number, "the colour count must be 1 to 7");
                    return false;
                }
                colourCount = *v;
                break;
            }
            case 4:
                if (!reader.bonusList(line, next.levelBonusList)) return false;
                break;
            case 5: {
                std::optional<int> v = reader.integer(line, "the new bonus");
                if (!v) return false;
                next.newBonus = reader.newBonus(line, *v);
                break;
            }
            default:
                // Every data line from the sixth on is text.
                reader.textLine(line, next.newBonusText);
        }
    }
    // Only the first three data lines are required; the bonus lines are optional.
    if (lines.size() < 3) {
        reader.error(0, "the file ends before its colour count (line 3 of its data)");
        return false;
    }
    next.lastLevel = lastLevelFor(files, mode, level);
    // The values and the grid's colour count are written only here, after every check has passed.
    values = std::move(next);
    grid.colourCount = colourCount;
    return true;
}

namespace {

// The puzzle text read into the grid and values; `lastLevel` is what the level file says of
// the levels after it.
std::optional<int> readPuzzleText(const std::string& contents, LevelReader& reader, int lastLevel,
                                  LevelValues& values, BallGrid& grid);

}  // namespace

std::optional<int> ReadPuzzleLevel(const FileSystem& files, Log& log, const std::string& fileName,
                                   int level, LevelValues& values, BallGrid& grid) {
    LevelReader reader(log, fileName);
    std::optional<std::string> contents = readLevelFile(files, reader, fileName);
    if (!contents) return std::nullopt;
    return readPuzzleText(*contents, reader, lastLevelFor(files, kModePuzzle, level), values, grid);
}

std::optional<int> ReadPuzzleBoard(const PuzzleBoard& board, Log& log, int level, LevelValues& values,
                                   BallGrid& grid) {
    // A board gives its own level as lastLevel, so the board counts as the last level.
    LevelReader reader(log, board.name);
    return readPuzzleText(board.text, reader, level, values, grid);
}

namespace {

std::optional<int> readPuzzleText(const std::string& contents, LevelReader& reader, int lastLevel,
                                  LevelValues& values, BallGrid& grid) {

    // The colour list and the crystal count are rebuilt from the ball rows.
    LevelValues next = values;
    next.levelBonusList.clear();
    next.levelColourList.clear();
    next.newBonus = 0;
    next.crystalsInLevel = 0;
    std::optional<int> pushInterval;
    int pushLine = 0;
    std::optional<int> shift;
    std::vector<DataLine> ballRows;

    bool afterHash = false;
    int count = 0;
    for (const DataLine& line : dataLines(contents)) {
        // A "#" line starts the second section and restarts the count; a later "#" restarts it
        // again.
        if (trim(line.text) == "#") {
            afterHash = true;
            count = 0;
            continue;
        }
        ++count;
        if (!afterHash) {
            if (count == 1) {
                pushInterval = reader.integer(line, "the push interval");
                if (!pushInterval) return std::nullopt;
                pushLine = line.number;
            } else if (count == 2) {
                // Only the first comma field of the second line is read.
                const std::string field = trim(GetCommaField(line.text, 1));
                shift = parseInt(field);
                if (!shift || (*shift != 0 && *shift != 1)) {
                    reader.error(line.number, "the first row's shift \"" + field + "\" must be 0 or 1");
                    return std::nullopt;
                }
            } else {
                // Every later line before the "#" is a ball row; the first of them goes to
                // kFirstPuzzleRow.
                ballRows.push_back(line);
            }
        } else if (count == 1) {
            if (!reader.bonusList(line, next.levelBonusList)) return std::nullopt;
        } else if (count == 2) {
            std::optional<int> v = reader.integer(line, "the new bonus");
            if (!v) return std::nullopt;
            next.newBonus = reader.newBonus(line, *v);
        } else {
            reader.textLine(line, next.newBonusText);
        }
    }

    if (!pushInterval || !shift) {
        reader.error(0, "the file ends before its push interval and first row's shift");
        return std::nullopt;
    }
    if (*pushInterval <= 0) {
        reader.error(pushLine, "the push interval must be above 0");
        return std::nullopt;
    }
    // The error points at the first row past the limit.
    if (ballRows.size() > static_cast<size_t>(kMaxPuzzleRows)) {
        reader.error(ballRows[kMaxPuzzleRows].number,
                     "more than 12 ball rows: the field would start below the bottom row");
        return std::nullopt;
    }

    // Work the rows out first, so that a file that cannot be played leaves the grid alone.
    struct Placement {
        int column, row, kind;
    };
    std::vector<Placement> placements;
    int row = kFirstPuzzleRow;
    // Widths alternate, because 23 - width swaps between 11 and 12: a shift of 0 gives 11, 12, 11
    // and so on, and a shift of 1 gives 12, 11, 12.
    int width = 11 + *shift;
    for (const DataLine& line : ballRows) {
        bool clippedSomething = false;
        for (size_t i = 0; i < line.text.size(); ++i) {
            const char c = line.text[i];
            int kind = kCellEmpty;
            // Digits give their own kind, "L" gives land and "C" gives a crystal; any other
            // character is an empty cell.
            if (c >= '1' && c <= '9') kind = c - '0';
            else if (c == 'L') kind = kCellLand;
            else if (c == 'C') kind = kCellCrystal;
            if (kind == kCellEmpty) continue;
            // Character i goes to column i + 2. With width 11 the columns are 2 to 12, so a 12th
            // character (column 13) is clipped.
            const int column = static_cast<int>(i) + 2;
            // The closed net's playable columns: 2 .. width + 1.
            if (column > width + 1) {
                clippedSomething = true;
                continue;
            }
            // Digits above kColourCount are logged and their cell stays empty; the file is still
            // read.
            if (kind > kColourCount && kind <= 9) {
                reader.error(line.number, std::string("colour ") + c + " does not exist (colours are 1 to 7); cell left empty");
                continue;
            }
            placements.push_back({column, row, kind});
            // Each colour is listed once, in the order of its first appearance.
            if (isColour(kind) &&
                std::find(next.levelColourList.begin(), next.levelColourList.end(), kind) == next.levelColourList.end())
                next.levelColourList.push_back(kind);
            if (kind == kCellCrystal) ++next.crystalsInLevel;
        }
        if (clippedSomething)
            reader.error(line.number, "cells beyond column " + std::to_string(width + 1) + " of row " +
                                          std::to_string(row) + " are left out");
        width = 23 - width;
        --row;
    }
    // A field of only land and crystals fails.
    if (next.levelColourList.empty()) {
        reader.error(0, "the puzzle has no ball of a colour 1 to 7");
        return std::nullopt;
    }

    next.pushInterval = *pushInterval;
    next.firstRowShift = *shift;
    // This is the slide-in's budget in pixels; fastDropNow subtracts each move from it.
    next.pendingDescent = 360;
    next.lastLevel = lastLevel;
    values = std::move(next);

    grid.rows = kFirstPuzzleRow + 1;
    // With n ball rows the limit row is kFirstPuzzleRow + 1 - n; with none it is kFirstPuzzleRow +
    // 1.
    grid.limitRow = ballRows.empty() ? kFirstPuzzleRow + 1 : kFirstPuzzleRow + 1 - static_cast<int>(ballRows.size());
    // The grid gets the same alternating widths that the clipping above used.
    grid.setAlternatingWidths(kFirstPuzzleRow, 11 + *shift);
    for (const Placement& p : placements) {
        const GridCell* cell = grid.cellAt(p.column, p.row);
        // A cell that already exists keeps its tint; a new one gets 0.
        grid.setCell(p.column, p.row, p.kind, cell ? cell->tint : 0, 0);
    }
    return *shift;
}

}  // namespace

}  // namespace qs
