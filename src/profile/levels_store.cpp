/*
 * Keeps the levels file's lines in memory and in step with the file. Each query and change first
 * calls read, which reparses only when the file's text differs from the text last read or written.
 * change edits a copy and writes and adopts it only when the edit reports a change. reach, solve,
 * rename and remove are such edits. damagedOriginal_ holds the text of a file read with damage and
 * is passed to writeSave on the next write.
 */
#include "profile/levels_store.h"

#include <algorithm>

#include "core/file_system.h"
#include "core/log.h"
#include "profile/player_record.h"

namespace qs {

namespace fs = std::filesystem;

LevelsStore::LevelsStore(const FileSystem& files, Log& log, Notice tellPlayer)
    : files_(files), log_(log), reader_(log, std::move(tellPlayer), "levels file", "the levels reached will not be saved") {}

fs::path LevelsStore::file() const { return files_.userPath(kLevelsFile); }

bool LevelsStore::read() {
    const fs::path path = file();
    std::string text;
    switch (reader_.read(path, kLevelsFileLimit, text)) {
        // A missing file is an empty store: the remembered texts are dropped too, so the next
        // write has no damaged original.
        case SaveReader::Result::kMissing:
            lines_.clear();
            lastText_.reset();
            damagedOriginal_.reset();
            return true;
        case SaveReader::Result::kClosed: return false;
        case SaveReader::Result::kRead: break;
    }
    // Skipping unchanged text avoids reparsing and logging the same damage again on every call.
    if (lastText_ == text) return true;
    LevelsFileText parsed = parseLevels(text);
    logSaveDamage(log_, path, parsed.damage);
    if (parsed.damage.empty())
        damagedOriginal_.reset();
    else
        damagedOriginal_ = text;
    lines_ = std::move(parsed.lines);
    lastText_ = std::move(text);
    return true;
}

ModeLevels LevelsStore::of(const std::string& name, int mode) {
    // A failed read is ignored here; the answer comes from the lines already held.
    read();
    for (const LevelsLine& line : lines_)
        if (line.name == name && line.mode == mode) return line.levels;
    return ModeLevels{};
}

bool LevelsStore::change(const std::function<bool(std::vector<LevelsLine>&)>& edit) {
    if (!read()) return false;
    std::vector<LevelsLine> next = lines_;
    if (!edit(next)) return true;  // nothing changed: nothing to write
    if (reader_.closed()) return false;
    std::string text = formatLevels(next);
    if (!writeSave(file(), text, damagedOriginal_, log_)) return false;
    // Memory is updated only after a successful write, so a failed write leaves lines_ matching
    // the file.
    lines_ = std::move(next);
    lastText_ = std::move(text);
    return true;
}

namespace {

// Appends a fresh line (reached 1, no marks) when none exists. The append happens only in change's
// copy, so it is thrown away if the edit reports no change.
ModeLevels& lineOf(std::vector<LevelsLine>& lines, const std::string& name, int mode) {
    for (LevelsLine& line : lines)
        if (line.name == name && line.mode == mode) return line.levels;
    lines.push_back(LevelsLine{name, mode, ModeLevels{}});
    return lines.back().levels;
}

}  // namespace

bool LevelsStore::reach(const std::string& name, int mode, int level, int64_t score) {
    if (name.empty() || !isValidMode(mode) || level < 1 || level > kMaxRememberedLevel) return false;
    return change([&](std::vector<LevelsLine>& lines) {
        ModeLevels& levels = lineOf(lines, name, mode);
        bool changed = false;
        // reached only grows.
        if (level > levels.reached) {
            levels.reached = level;
            changed = true;
        }
        // Scores are kept only outside mode 3 and only for checkpoints above 1. Reaching 10 with
        // 4200 stores 10/4200; reaching 10 again with 3900 keeps 4200. A first negative score is
        // stored as 0.
        if (mode != 3 && isCheckpoint(level) && level > 1) {
            auto [it, added] = levels.marks.emplace(level, std::max<int64_t>(score, 0));
            if (added) {
                changed = true;
            } else if (score > it->second) {
                it->second = score;
                changed = true;
            }
        }
        return changed;
    });
}

bool LevelsStore::solve(const std::string& name, int level, int shots) {
    if (name.empty() || level < 1 || level > kMaxRememberedLevel || shots < 0) return false;
    return change([&](std::vector<LevelsLine>& lines) {
        ModeLevels& levels = lineOf(lines, name, 3);
        auto [it, added] = levels.marks.emplace(level, shots);
        // Only strictly fewer shots replace a mark. Solving 12 raises reached to 13, never past
        // kMaxRememberedLevel.
        if (!added && shots >= it->second) return false;
        it->second = shots;
        if (level + 1 > levels.reached && level + 1 <= kMaxRememberedLevel) levels.reached = level + 1;
        return true;
    });
}

bool LevelsStore::rename(const std::string& from, const std::string& to) {
    return change([&](std::vector<LevelsLine>& lines) {
        bool changed = false;
        // Every mode's line for the name is renamed.
        for (LevelsLine& line : lines)
            if (line.name == from) {
                line.name = to;
                changed = true;
            }
        return changed;
    });
}

bool LevelsStore::remove(const std::string& name) {
    return change([&](std::vector<LevelsLine>& lines) {
        const auto before = lines.size();
        lines.erase(std::remove_if(lines.begin(), lines.end(), [&](const LevelsLine& l) { return l.name == name; }),
                    lines.end());
        return lines.size() != before;
    });
}

}  // namespace qs
