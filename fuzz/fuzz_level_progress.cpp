// libFuzzer target for the levels file (how far each player has come): whatever the text, no
// crash, every line the writer puts back fits the line limit and reads back the same, and
// no player has two lines of one mode.
//   scripts/fuzz 10 fuzz_level_progress   (seeds: fuzz/corpus/level_progress)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "profile/levels_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const qs::LevelsFileText read = qs::parseLevels(text);
    std::set<std::pair<std::string, int>> seen;
    for (const qs::LevelsLine& line : read.lines) {
        if (!seen.insert({line.name, line.mode}).second) abort();
        if (line.levels.reached < 1 || line.levels.marks.size() > qs::kMaxMarksPerLine) abort();
    }
    const std::string written = qs::formatLevels(read.lines);
    size_t start = 0;
    while (start < written.size()) {
        const size_t end = written.find("\r\n", start);
        if (end == std::string::npos || end - start > qs::kLevelsLineLimit) abort();
        start = end + 2;
    }
    const qs::LevelsFileText again = qs::parseLevels(written);
    if (!again.damage.empty() || again.lines.size() != read.lines.size()) abort();
    for (size_t i = 0; i < again.lines.size(); ++i) {
        const qs::LevelsLine& a = again.lines[i];
        const qs::LevelsLine& b = read.lines[i];
        if (a.name != b.name || a.mode != b.mode || !(a.levels == b.levels)) abort();
    }
    return 0;
}
