/*
 * Keeps an index of the replay folder and judges whether each replay still plays to its stored
 * result. The index text is a magic first line followed by one tab-separated, eight-field line per
 * file, and parseReplayIndex drops and names bad lines. refresh reads the index once, lists the
 * folder, reuses each entry whose size and time still match, reads the rest again, and saves when
 * anything changed. find and verdict look entries up by mode, player and score. work judges the
 * wanted rows one at a time through a ReplayChecker, and judged stores each verdict and rewrites
 * the index.
 */
#include "game/record_replays.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "core/file_system.h"
#include "core/log.h"
#include "game/replay_folder.h"
#include "game/replay_player.h"

namespace qs {

namespace fs = std::filesystem;

namespace {

// The exact first line of every index; parseReplayIndex refuses a text whose first line differs,
// after trailing carriage returns are stripped.
constexpr const char* kIndexMagic = "quibblestar-replay-index 1";
// Every verdict, so parsing can find the one whose name equals the seventh field.
constexpr ReplayVerdict kVerdicts[] = {ReplayVerdict::kUnchecked, ReplayVerdict::kAgrees,
                                       ReplayVerdict::kDiffers,   ReplayVerdict::kMissing,
                                       ReplayVerdict::kUnreadable, ReplayVerdict::kOtherContent};
// No index the game writes comes near this: one short line per kept replay.
constexpr std::uintmax_t kIndexLimit = 4u * 1024 * 1024;

// Cuts at most fields - 1 tabs and keeps the rest whole as the last piece. With fields 8, a line
// of ten tabs gives eight pieces, the last still holding three tabs. A line of three tabs gives
// four pieces, which the parser reports as "found 4".
std::vector<std::string> splitTabs(const std::string& line, size_t fields) {
    std::vector<std::string> out;
    size_t start = 0;
    while (out.size() + 1 < fields) {
        const size_t tab = line.find('\t', start);
        if (tab == std::string::npos) break;
        out.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    out.push_back(line.substr(start));
    return out;
}

bool digitsOnly(const std::string& text) {
    // Twenty characters is as long as the largest 64-bit value gets; a longer string is refused
    // before any conversion.
    if (text.empty() || text.size() > 20) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// A whole number that fits: the file's size, or its time (the file clock's ticks, which may
// count back from its epoch).
std::optional<uintmax_t> sizeOf(const std::string& text) {
    // errno is reset first because strtoull sets it only on failure; a twenty-digit value above
    // the type's maximum comes back as ERANGE.
    if (!digitsOnly(text)) return std::nullopt;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE) return std::nullopt;
    return static_cast<uintmax_t>(value);
}

std::optional<int64_t> timeOf(const std::string& text) {
    const bool negative = !text.empty() && text[0] == '-';
    // The digits after an optional leading minus are checked, so "-" alone or "--5" is refused,
    // while strtoll still reads the whole text with its sign.
    if (!digitsOnly(negative ? text.substr(1) : text)) return std::nullopt;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE) return std::nullopt;
    return static_cast<int64_t>(value);
}

}  // namespace

const char* replayVerdictName(ReplayVerdict verdict) {
    switch (verdict) {
        case ReplayVerdict::kUnchecked: return "unchecked";
        case ReplayVerdict::kAgrees: return "agrees";
        case ReplayVerdict::kDiffers: return "differs";
        case ReplayVerdict::kMissing: return "missing";
        case ReplayVerdict::kUnreadable: return "unreadable";
        case ReplayVerdict::kOtherContent: return "other_content";
    }
    // Reached only by a value outside the enumerators, which is then written as unchecked.
    return "unchecked";
}

bool replayWatchable(ReplayVerdict verdict) {
    return verdict == ReplayVerdict::kUnchecked || verdict == ReplayVerdict::kAgrees ||
           verdict == ReplayVerdict::kDiffers;
}

// The field order here must match the one parseReplayIndex reads: file, size, time, mode, score,
// checker version, verdict name, player.
std::string replayIndexText(const std::vector<ReplayIndexEntry>& entries) {
    std::string text = std::string(kIndexMagic) + "\n";
    for (const ReplayIndexEntry& e : entries) {
        text += e.file + '\t' + std::to_string(e.size) + '\t' + std::to_string(e.modified) + '\t' +
                std::to_string(e.mode) + '\t' + e.score + '\t' +
                e.checkedBy + '\t' + replayVerdictName(e.verdict) + '\t' + e.player + '\n';
    }
    return text;
}

// A bad line is skipped with a problem and parsing goes on; only a wrong first line ends it,
// leaving the result empty.
std::vector<ReplayIndexEntry> parseReplayIndex(const std::string& text, std::vector<std::string>* problems) {
    std::vector<ReplayIndexEntry> out;
    auto problem = [problems](int line, const std::string& what) {
        if (problems) problems->push_back("line " + std::to_string(line) + ": " + what);
    };
    size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Counts every line, blank ones too, so the numbers in problems match the file's own
        // lines.
        ++number;
        while (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1) {
            if (line != kIndexMagic) {
                problem(1, "not a replay index (the first line is not \"" + std::string(kIndexMagic) + "\")");
                return out;
            }
            continue;
        }
        if (line.empty()) continue;
        const std::vector<std::string> f = splitTabs(line, 8);
        if (f.size() != 8) {
            problem(number, "takes 8 fields separated by tabs, found " + std::to_string(f.size()));
            continue;
        }
        ReplayIndexEntry e;
        e.file = f[0];
        // Only a bare name is kept, because find and work join it to the folder: empty, ".", ".."
        // and anything with a slash are refused.
        if (e.file.empty() || e.file.find('/') != std::string::npos || e.file == "." || e.file == "..") {
            problem(number, "\"" + e.file + "\" is not the name of a file in the folder");
            continue;
        }
        const std::optional<uintmax_t> size = sizeOf(f[1]);
        const std::optional<int64_t> modified = timeOf(f[2]);
        // Mode must be a single digit no higher than 3: "2" passes, while "4", "12" and "" are
        // refused.
        if (!size || !modified || !digitsOnly(f[3]) || f[3].size() > 1 || f[3][0] > '3') {
            problem(number, "the size, the time and the mode (0 to 3) are whole numbers");
            continue;
        }
        e.size = *size;
        e.modified = *modified;
        e.mode = f[3][0] - '0';
        e.score = f[4];
        e.checkedBy = f[5];
        bool known = false;
        for (ReplayVerdict v : kVerdicts) {
            if (f[6] == replayVerdictName(v)) {
                e.verdict = v;
                known = true;
            }
        }
        if (!known) {
            problem(number, "\"" + f[6] + "\" is no verdict");
            continue;
        }
        e.player = f[7];
        out.push_back(std::move(e));
    }
    return out;
}

// The folder is fixed at construction from the user path; nothing is read until refresh.
RecordReplays::RecordReplays(const FileSystem& files, Log& log, GameOptions base, std::string version)
    : files_(files), log_(log), base_(std::move(base)), version_(std::move(version)),
      folder_(files.userPath(kReplayFolder)) {}

RecordReplays::~RecordReplays() = default;

void RecordReplays::refresh() {
    bool changed = false;
    // The index file is read only on the first refresh; later calls work from entries_ in memory.
    if (!loaded_) {
        loaded_ = true;
        const fs::path path = folder_ / kReplayIndexFile;
        std::error_code ec;
        if (fs::exists(path, ec)) {
            std::string why;
            if (std::optional<std::string> text = FileSystem::readFile(path, &why, kIndexLimit)) {
                std::vector<std::string> problems;
                // Keyed by name, so when the index repeats a name the later line wins.
                for (ReplayIndexEntry& e : parseReplayIndex(*text, &problems)) entries_[e.file] = std::move(e);
                for (const std::string& p : problems) log_.error(path.string() + ": " + p + " (the line is read again from its replay)");
                // Bad lines make the index be rewritten without them.
                changed = !problems.empty();
            } else {
                log_.error(path.string() + " cannot be read (" + why + "): the replays are read again");
            }
        }
    }
    std::map<std::string, ReplayIndexEntry> now;
    for (const fs::path& path : replayFiles(folder_)) {
        std::error_code ec;
        const uintmax_t size = fs::file_size(path, ec);
        // An error from either call leaves ec set, and the check below then reads the file again
        // instead of trusting the index.
        const int64_t modified = ec ? 0 : static_cast<int64_t>(fs::last_write_time(path, ec).time_since_epoch().count());
        const std::string name = path.filename().string();
        auto known = entries_.find(name);
        // Size, time and a clean stat must all match for the cached entry, with its verdict, to
        // carry over unread.
        if (known != entries_.end() && known->second.size == size && known->second.modified == modified && !ec) {
            now.emplace(name, std::move(known->second));
            continue;
        }
        ReplayIndexEntry e;
        e.file = name;
        e.size = size;
        e.modified = modified;
        // A file that cannot be read keeps mode 0, which entryOf never matches, so its row shows
        // as missing. A read-again file always starts with no verdict and no checker version.
        if (std::optional<Replay> replay = readReplayFile(path, nullptr)) {
            e.mode = static_cast<int>(replay->result.mode);
            e.score = std::to_string(replay->result.score);
            e.player = replay->header.player;
        }
        now.emplace(name, std::move(e));
        changed = true;
    }
    // Catches files that were removed, which the loop above cannot see.
    if (now.size() != entries_.size()) changed = true;
    entries_ = std::move(now);
    // A check in progress on a file that is gone is dropped.
    if (!checking_.empty() && !entries_.count(checking_)) {
        checker_.reset();
        checking_.clear();
    }
    if (changed) save();
}

const ReplayIndexEntry* RecordReplays::entryOf(int mode, const std::string& player, const std::string& score) const {
    // Walks the names backwards, so among several matches the one whose name sorts last is
    // returned.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        const ReplayIndexEntry& e = it->second;
        if (e.mode != 0 && e.mode == mode && e.player == player && e.score == score) return &e;
    }
    return nullptr;
}

std::optional<fs::path> RecordReplays::find(int mode, const std::string& player, const std::string& score) const {
    const ReplayIndexEntry* e = entryOf(mode, player, score);
    if (!e) return std::nullopt;
    return folder_ / e->file;
}

ReplayVerdict RecordReplays::verdict(int mode, const std::string& player, const std::string& score) const {
    const ReplayIndexEntry* e = entryOf(mode, player, score);
    if (!e) return ReplayVerdict::kMissing;
    // A verdict given by another game version counts as unchecked, and work judges the row again.
    return e->checkedBy == version_ ? e->verdict : ReplayVerdict::kUnchecked;
}

// Without a checker, this call only picks the next replay to judge. Unreadable and mismatched
// replays are judged at once, and true is returned. Otherwise a checker is built and false is
// returned, so the first steps are played on the next call.
bool RecordReplays::work(uint64_t steps) {
    if (!checker_) {
        for (const Row& row : wanted_) {
            const ReplayIndexEntry* e = entryOf(row.mode, row.player, row.score);
            // Rows with no entry, or already judged by this version, are skipped; when every row
            // is, nothing happens and false is returned.
            if (!e || e->checkedBy == version_) continue;
            const std::string file = e->file;
            std::optional<Replay> replay = readReplayFile(folder_ / file, nullptr);
            if (!replay) {
                judged(file, ReplayVerdict::kUnreadable);
                return true;
            }
            if (!replayMismatch(*replay, files_, version_).empty()) {
                judged(file, ReplayVerdict::kOtherContent);
                return true;
            }
            checker_ = std::make_unique<ReplayChecker>(std::move(*replay), files_, log_, base_);
            checking_ = file;
            return false;
        }
        return false;
    }
    // A check spans as many calls as the replay needs; each call plays at most `steps` steps.
    if (!checker_->advance(steps)) return false;
    const ReplayCheck check = checker_->result();
    const std::string file = checking_;
    checker_.reset();
    checking_.clear();
    judged(file, check.agree ? ReplayVerdict::kAgrees : ReplayVerdict::kDiffers);
    return true;
}

void RecordReplays::judged(const std::string& file, ReplayVerdict verdict) {
    auto it = entries_.find(file);
    // The file may have gone in a refresh since, in which case the verdict is dropped.
    if (it == entries_.end()) return;
    it->second.verdict = verdict;
    it->second.checkedBy = version_;
    // The index is written after every verdict, so verdicts survive a quit in the middle of a
    // batch.
    save();
}

void RecordReplays::save() {
    std::vector<ReplayIndexEntry> list;
    for (const auto& [name, e] : entries_) list.push_back(e);
    std::error_code ec;
    // No folder means no replays have been written yet, so no index is created either.
    if (!fs::is_directory(folder_, ec)) return;  // no replays yet: nothing to index
    std::string error;
    if (!FileSystem::writeFileAtomic(folder_ / kReplayIndexFile, replayIndexText(list), &error))
        log_.error("the replay index " + (folder_ / kReplayIndexFile).string() + " could not be written: " + error);
}

}  // namespace qs
