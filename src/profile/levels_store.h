#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "profile/levels_file.h"
#include "profile/save_file.h"

namespace qs {

class FileSystem;
class Log;

// How far each player has come ("levels.txt", see levels_file.h): read when asked, written
// through a temporary file at each change, a damaged original kept beside it first. An
// unreadable file closes the store for the run, as the other saves do.
class LevelsStore {
public:
    using Notice = std::function<void(const std::string& text)>;
    LevelsStore(const FileSystem& files, Log& log, Notice tellPlayer);

    // A player's levels in a mode (reached 1 and nothing remembered for a player without a line).
    ModeLevels of(const std::string& name, int mode);
    // A level started: `reached` grows to it; a checkpoint of arcade or challenge (level 1 and
    // every fifth) keeps the score it was reached with, the best one when reached again.
    bool reach(const std::string& name, int mode, int level, int64_t score);
    // A puzzle level solved in `shots`: it is remembered with the fewest shots so far.
    bool solve(const std::string& name, int level, int shots);
    // A player renamed or deleted in the players' list.
    bool rename(const std::string& from, const std::string& to);
    bool remove(const std::string& name);

    std::filesystem::path file() const;

private:
    bool read();
    bool change(const std::function<bool(std::vector<LevelsLine>&)>& edit);

    const FileSystem& files_;
    Log& log_;
    SaveReader reader_;
    std::vector<LevelsLine> lines_;
    std::optional<std::string> lastText_;
    std::optional<std::string> damagedOriginal_;
};

// A checkpoint a game of arcade or challenge may start at: level 1 and every fifth level.
inline bool isCheckpoint(int level) { return level == 1 || (level > 0 && level % 5 == 0); }

}  // namespace qs
