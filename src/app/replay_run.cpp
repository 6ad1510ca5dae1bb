/*
 * Reads the replay named on the command line and checks that it matches this content and game
 * version, then either turns it into a request to watch it or plays it headless and prints JSON.
 * commandLineReplay is the shared gate: watchRequestOf, runReplayCheck and runVerifyRecords all
 * build a FileSystem from the same content-root fallback and compare through replayMismatch.
 * runReplayCheck prints one JSON object for one replay. runVerifyRecords looks up the replay
 * behind each records row and prints one JSON line per row. Stdout carries only JSON, and every
 * explanation goes to stderr.
 */
#include "app/replay_run.h"

#include <iostream>

#include "core/file_system.h"
#include "core/json_writer.h"
#include "core/log.h"
#include "core/options.h"
#include "core/version.h"
#include "game/replay_folder.h"
#include "game/replay_player.h"
#include "profile/records_file.h"

namespace qs {

namespace {

// Writes a nested object under name; it is used for both the reached and the stored result, so the
// two objects carry the same keys and can be compared field by field.
void resultJson(JsonWriter& json, const char* name, const ReplayResult& r) {
    json.key(name).beginObject();
    json.field("mode", gameModeName(r.mode)).field("level", r.level).field("score", r.score);
    json.field("hash", hashText(r.hash)).field("steps", r.steps);
    json.endObject();
}

// An empty dataDir falls back to the built-in default folder, the same rule program.cpp applies.
std::string contentRoot(const CommandLine& line) {
    return line.dataDir.empty() ? QUIBBLESTAR_DEFAULT_DATA : line.dataDir;
}

}  // namespace

namespace {

// The replay of the command line, read and matched against this game's content and version:
// nothing when it cannot be played (said on stderr); *mismatch says why it is not of this
// game when it is played by force.
std::optional<Replay> commandLineReplay(const CommandLine& line, const FileSystem& files, std::string* mismatch) {
    std::string error;
    std::optional<Replay> replay = readReplayFile(line.replayFile, &error);
    if (!replay) {
        std::cerr << "quibblestar: the replay " << error << '\n';
        return std::nullopt;
    }
    *mismatch = replayMismatch(*replay, files, gameVersion());
    // An empty mismatch means the replay fits this game. Otherwise, without --force the replay is
    // refused; with --force it is returned and the reason stays in *mismatch, so callers can tell
    // that it was forced.
    if (!mismatch->empty()) {
        if (!line.force) {
            std::cerr << "quibblestar: the replay " << line.replayFile << " is not of this game: " << *mismatch
                      << " (--force plays it anyway)\n";
            return std::nullopt;
        }
        std::cerr << "quibblestar: playing " << line.replayFile << " although " << *mismatch << '\n';
    }
    return replay;
}

}  // namespace

std::optional<WatchRequest> watchRequestOf(const CommandLine& line) {
    const FileSystem files(contentRoot(line), {});
    std::string mismatch;
    // The parsed replay is used only as a check and then dropped: the request carries just the
    // path and the force flag.
    if (!commandLineReplay(line, files, &mismatch)) return std::nullopt;
    return WatchRequest{line.replayFile, line.force, WatchReturn::kQuit, 0};
}

int runReplayCheck(const CommandLine& line) {
    const FileSystem files(contentRoot(line), {});
    std::string mismatch;
    std::optional<Replay> replay = commandLineReplay(line, files, &mismatch);
    if (!replay) return 2;
    Log log;  // its errors go to stderr: stdout carries the JSON alone
    // The replay is played with default options, and the FileSystem has no user folder, so the
    // player's own settings cannot change the outcome.
    const ReplayCheck check = checkReplay(*replay, files, log, defaultOptions());
    if (!check.problem.empty()) std::cerr << "quibblestar: " << line.replayFile << ": " << check.problem << '\n';
    JsonWriter json;
    json.beginObject();
    json.field("replay", line.replayFile);
    resultJson(json, "reached", check.reached);
    resultJson(json, "stored", replay->result);
    json.field("agree", check.agree);
    // The key is always written: it holds the first differing step, or null when the runs never
    // part.
    json.key("divergence_step");
    if (check.divergence)
        json.value(*check.divergence);
    else
        json.null();
    // This is true only when --force overrode a mismatch, because without --force
    // commandLineReplay would have returned nothing and the run would have ended with 2.
    json.field("forced", !mismatch.empty());
    json.endObject();
    std::cout << json.str() << std::endl;
    return check.agree ? 0 : 1;
}

int runVerifyRecords(const CommandLine& line) {
    const FileSystem files(contentRoot(line), line.userDir.empty() ? defaultUserDir() : line.userDir);
    std::string error;
    // The read is capped at kRecordsFileLimit; a failure, including going over the cap, ends the
    // run with 2 before any row is printed.
    std::optional<std::string> text = FileSystem::readFile(files.userPath(kRecordsFile), &error, kRecordsFileLimit);
    if (!text) {
        std::cerr << "quibblestar: the records " << files.userPath(kRecordsFile).string() << " cannot be read ("
                  << error << ")\n";
        return 2;
    }
    const std::vector<RecordsLine> records = parseRecords(*text).lines;
    Log log;  // its errors go to stderr: stdout carries the JSON alone
    bool allAgree = true;
    // Every mode from kModeArcade up to kModePuzzle is walked as an int, so their values are
    // assumed to run without gaps.
    for (int mode = kModeArcade; mode <= kModePuzzle; ++mode) {
        for (const RecordEntry& row : recordTable(records, mode)) {
            JsonWriter json;
            json.beginObject();
            json.field("mode", gameModeName(static_cast<GameMode>(mode))).field("rank", row.rank);
            json.field("name", row.name).field("level", row.level).field("score", row.score);
            std::string verdict;
            const std::optional<std::filesystem::path> path =
                findRecordReplay(files.userPath(kReplayFolder), mode, row.name, row.score);
            if (!path) {
                verdict = "missing";
            } else {
                json.field("replay", path->string());
                std::optional<Replay> replay = readReplayFile(*path, &error);
                if (!replay) {
                    verdict = "unreadable";
                } else if (!replayMismatch(*replay, files, gameVersion()).empty() && !line.force) {
                    verdict = "other_content";
                } else {
                    const ReplayCheck check = checkReplay(*replay, files, log, defaultOptions());
                    verdict = check.agree ? "agrees" : "differs";
                    if (check.divergence) json.field("divergence_step", *check.divergence);
                }
            }
            json.field("verdict", verdict);
            json.endObject();
            std::cout << json.str() << '\n';
            // Any verdict other than agrees, including missing, makes the exit code 1. An empty
            // records file prints nothing and exits with 0.
            if (verdict != "agrees") allAgree = false;
        }
    }
    std::cout.flush();
    return allAgree ? 0 : 1;
}

}  // namespace qs
