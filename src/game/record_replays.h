#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/options.h"

namespace qs {

class FileSystem;
class Log;
class ReplayChecker;

// What is known of the replay behind a record row.
enum class ReplayVerdict {
    kUnchecked,     // it is there and has not been played again yet
    kAgrees,        // played again, it reaches the stored result
    kDiffers,       // played again, it ends elsewhere
    kMissing,       // no replay of that game is kept
    kUnreadable,    // the file is damaged
    kOtherContent,  // recorded with other content or another game version
};

// The replay steps the records play again, to check a row's replay, per screen step: a few
// milliseconds at most (bench/bench_replay.cpp, RecordsCheckSlice, measures the slices).
inline constexpr uint64_t kReplayCheckStepsPerStep = 1000;

// "unchecked", "agrees", "differs", "missing", "unreadable", "other_content".
const char* replayVerdictName(ReplayVerdict verdict);
// A replay that is there and may be watched (unchecked, agrees or differs).
bool replayWatchable(ReplayVerdict verdict);

// The cache beside the replays: one line a replay file (name, size, time written), what the
// records need of it without reading it again (mode, score, player) and the verdict the game
// version named there gave.
inline constexpr const char* kReplayIndexFile = "index.txt";

struct ReplayIndexEntry {
    std::string file;  // the name in the replays folder
    // The file as it was read: a file whose size or time changed is read again.
    uintmax_t size = 0;
    int64_t modified = 0;
    int mode = 0;  // 0: the file cannot be read
    std::string score;
    std::string player;
    std::string checkedBy;  // the game version that gave the verdict; empty: none yet
    ReplayVerdict verdict = ReplayVerdict::kUnchecked;
};

// The index's text, and back. Lines that make no sense are left out and named in *problems
// ("line N: ...").
std::string replayIndexText(const std::vector<ReplayIndexEntry>& entries);
std::vector<ReplayIndexEntry> parseReplayIndex(const std::string& text, std::vector<std::string>* problems);

// The replays behind the record rows and whether they still play to their results. Finding a
// row's replay reads only the files the index does not know yet; whether it reproduces is
// found by playing it again a few steps at a time (`work`), once per replay file and game
// version, the verdict kept in the index.
class RecordReplays {
public:
    RecordReplays(const FileSystem& files, Log& log, GameOptions base, std::string version);
    ~RecordReplays();

    // Looks at the folder again: new files are read, gone ones forgotten.
    void refresh();
    // The newest replay of a game of that mode, player and score.
    std::optional<std::filesystem::path> find(int mode, const std::string& player, const std::string& score) const;
    ReplayVerdict verdict(int mode, const std::string& player, const std::string& score) const;

    // Rows whose replays `work` should judge, in the order given.
    struct Row {
        int mode = 0;
        std::string player, score;
    };
    void want(std::vector<Row> rows) { wanted_ = std::move(rows); }
    // Plays up to `steps` steps of the first wanted replay not yet judged; true when a verdict
    // came of it (the marks change).
    bool work(uint64_t steps);
    bool busy() const { return checker_ != nullptr; }

private:
    const ReplayIndexEntry* entryOf(int mode, const std::string& player, const std::string& score) const;
    void judged(const std::string& file, ReplayVerdict verdict);
    void save();

    const FileSystem& files_;
    Log& log_;
    GameOptions base_;
    std::string version_;
    std::filesystem::path folder_;
    // By file name; the names sort oldest first.
    std::map<std::string, ReplayIndexEntry> entries_;
    std::vector<Row> wanted_;
    std::unique_ptr<ReplayChecker> checker_;
    std::string checking_;
    bool loaded_ = false;
};

}  // namespace qs
