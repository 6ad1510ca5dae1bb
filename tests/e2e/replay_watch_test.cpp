// Watching replays through the real binary: from the menu's records and back, and from the
// command line; checked on the state dumps and on the files the runs leave (none of the
// player's are written while a replay plays).
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/version.h"
#include "e2e_support.h"
#include "menu_driver.h"
#include "test_support.h"

namespace qs {
namespace {

namespace fs = std::filesystem;
using namespace qs::test;

constexpr int kMenuScene = 1, kGameScene = 2;
constexpr int kRecordsScreen = 5, kPlaybackScreen = 20;
// The playback bar's 16x and leave keys.
constexpr Point kSpeed16{465, 22}, kLeaveKey{691, 22};

// A golden game of the shipped content (arcade, resumed at level 5: 7191 steps, Player's, 2000
// points), made a game of this very version, and the same game with a result it never reaches.
std::string goldenGame(const std::string& resultScore = "2000") {
    std::string text = readFile(fs::path(QUIBBLESTAR_SOURCE_DIR) / "tests/replays/arcade-checkpoint.qsr");
    auto replaceLine = [&text](const std::string& key, const std::string& line) {
        const size_t at = text.find("\n" + key + " ") + 1;
        text.replace(at, text.find('\n', at) - at, line);
    };
    replaceLine("game-version", std::string("game-version ") + gameVersion());
    if (resultScore != "2000") replaceLine("result", "result arcade 5 " + resultScore + " a8b18ead43e200e1 7191");
    return text;
}

std::string dumpOf(const TempDir& dir, const std::string& name) { return readFile(dir / (name + ".json")); }
std::string playback(const std::string& dump) { return jsonValue(dump, "playback"); }

TEST(ReplayWatch, ARecordsReplayIsWatchedWithItsControlsAndTheRecordsComeBack) {
    TempDir dir;
    const std::string players = "Player, 1, 0, 0, 1, 1, 1, 0, 0, 0, -1, -1, -1, 0, 0, 0\r\n";
    const std::string records = "1, 1, Player, 5, 2001\r\n1, 2, Player, 5, 2000\r\n1, 3, Nobody, 2, 50\r\n";
    dir.write("user/players.txt", players);
    dir.write("user/records.txt", records);
    dir.write("user/replays/20261201-100000-arcade-00000001.qsr", goldenGame());
    dir.write("user/replays/20261201-110000-arcade-00000002.qsr", goldenGame("2001"));

    Timeline t(dir);
    t.click(kRecordsButton).wait(1000).dump("records").shot("records");
    // By the keys: the focus starts on OK, the row above it is the second row's watch key.
    t.key("up", kKeyGap).key("up", kKeyGap).dump("focused").key("enter", 1500).dump("watching");
    t.key("3", 600).dump("fast");
    t.key("space", 300).dump("paused");
    t.key("right", 100).key("period", 300).dump("stepped").shot("playback");
    t.click(kSpeed16, 300).dump("still_paused");
    t.key("space", 2000).dump("played");
    t.key("escape", 1500).dump("back");
    // Leaving the records for the main menu takes their keys, marks and legend along.
    t.key("escape", 600).addAt(t.now() - 10, "dump_state " + (dir / "menu.json").string() + " objects");
    const fs::path script = dir.write("watch.script", t.text());
    const RunResult run = runCommand(game() + " --headless --strict-content --seed 1 --data " + dataDir() +
                                     " --user-dir " + (dir / "user").string() + " --script " + script.string() +
                                     " --until " + std::to_string(t.now() + 200) + " --dump-state");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const std::string shown = dumpOf(dir, "records");
    EXPECT_EQ(jsonNumber(jsonValue(shown, "input"), "ScreenKind"), kRecordsScreen);
    EXPECT_EQ(jsonStrings(jsonValue(jsonValue(shown, "records"), "replays")),
              (std::vector<std::string>{"differs", "agrees", "missing"}));
    EXPECT_EQ(jsonNumber(dumpOf(dir, "focused"), "focusedButton"), 5);

    const std::string watching = dumpOf(dir, "watching");
    EXPECT_EQ(jsonNumber(watching, "currentScene"), kGameScene);
    EXPECT_EQ(jsonNumber(jsonValue(watching, "input"), "ScreenKind"), kPlaybackScreen);
    EXPECT_EQ(jsonValue(playback(watching), "playing"), "true");
    EXPECT_NE(jsonValue(playback(watching), "file").find("00000001.qsr"), std::string::npos) << playback(watching);
    EXPECT_GT(jsonNumber(playback(watching), "step").value_or(0), 0);
    EXPECT_EQ(jsonNumber(playback(watching), "steps"), 7191);
    EXPECT_EQ(jsonNumber(playback(watching), "speed"), 1);

    // Speeds, pause and single steps (keys and a click), each as the dump shows it.
    EXPECT_EQ(jsonNumber(playback(dumpOf(dir, "fast")), "speed"), 4);
    const std::string paused = playback(dumpOf(dir, "paused"));
    EXPECT_EQ(jsonValue(paused, "paused"), "true");
    const std::string stepped = playback(dumpOf(dir, "stepped"));
    EXPECT_EQ(jsonNumber(stepped, "step").value_or(0), jsonNumber(paused, "step").value_or(0) + 2);
    const std::string still = playback(dumpOf(dir, "still_paused"));
    EXPECT_EQ(jsonNumber(still, "speed"), 16);
    EXPECT_EQ(jsonNumber(still, "step"), jsonNumber(stepped, "step"));
    // Two seconds at 16x: about 120 window steps of 16 replay steps.
    const std::string played = playback(dumpOf(dir, "played"));
    EXPECT_EQ(jsonValue(played, "paused"), "false");
    EXPECT_GT(jsonNumber(played, "step").value_or(0), jsonNumber(still, "step").value_or(0) + 1000);
    // The watched game is shown as the session plays it.
    EXPECT_EQ(jsonNumber(jsonValue(dumpOf(dir, "played"), "game"), "level"), 5);

    // Escape: back to the records, on the table the replay was watched from.
    const std::string back = dumpOf(dir, "back");
    EXPECT_EQ(jsonNumber(back, "currentScene"), kMenuScene);
    EXPECT_EQ(jsonNumber(jsonValue(back, "input"), "ScreenKind"), kRecordsScreen);
    EXPECT_EQ(jsonNumber(jsonValue(back, "records"), "mode"), 1);
    EXPECT_EQ(jsonValue(playback(back), "playing"), "false");
    const std::string menu = readFile(dir / "menu.json");
    EXPECT_EQ(jsonNumber(jsonValue(menu, "input"), "ScreenKind"), 1);
    EXPECT_EQ(menu.find("\"tag\":\"scores_replays\""), std::string::npos);

    // Nothing of the player's was written: no record, no progress, no new replay.
    EXPECT_EQ(readFile(dir / "user/records.txt"), records);
    EXPECT_EQ(readFile(dir / "user/players.txt"), players);
    std::vector<std::string> kept;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir / "user/replays"))
        kept.push_back(entry.path().filename().string());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"20261201-100000-arcade-00000001.qsr",
                                              "20261201-110000-arcade-00000002.qsr", "index.txt"}));
}

TEST(ReplayWatch, TheCommandLinesReplayPlaysToItsEndAndLeavesOnlyWhenForcedIfForeign) {
    TempDir dir;
    const fs::path mine = dir.write("mine.qsr", goldenGame());
    std::string foreign = goldenGame();
    const size_t version = foreign.find("game-version ");
    foreign.replace(version, foreign.find('\n', version) - version, "game-version 0.0.1");
    const fs::path other = dir.write("other.qsr", foreign);
    auto watch = [&dir](const fs::path& file, const std::string& script, const std::string& more) {
        return runCommand(game() + " --headless --strict-content --data " + dataDir() + " --user-dir " +
                          (dir / "user").string() + " --replay " + file.string() + " --watch --script " +
                          dir.write("s.script", script).string() + " --until 60000 --dump-state " + more + " 2>&1");
    };

    // At 16x the 7191 steps are played in under 8 seconds; the bar says so and the leave key
    // closes the run.
    const RunResult mineRun = watch(mine, "500 key_down 4\n9000 dump_state " + (dir / "end.json").string() +
                                              "\n9100 mouse_move " + std::to_string(kLeaveKey.x) + " " +
                                              std::to_string(kLeaveKey.y) + "\n9500 click left\n", "");
    ASSERT_EQ(mineRun.exitCode, 0) << mineRun.output;
    const std::string end = playback(readFile(dir / "end.json"));
    EXPECT_EQ(jsonValue(end, "ended"), "true") << end;
    EXPECT_EQ(jsonNumber(end, "step"), 7191);
    EXPECT_EQ(jsonValue(end, "forced"), "false");
    EXPECT_LT(jsonNumber(mineRun.output, "frameTick").value_or(60000), 11000) << "the leave key ends the run";
    std::vector<std::string> written;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir / "user"))
        written.push_back(entry.path().filename().string());
    EXPECT_EQ(written, std::vector<std::string>{"options.txt"}) << "no player, record or replay is made";

    // Another version's game is refused without --force, and says so when forced.
    const RunResult refused = watch(other, "100 quit\n", "");
    EXPECT_EQ(refused.exitCode, 2) << refused.output;
    EXPECT_NE(refused.output.find("recorded by game version 0.0.1"), std::string::npos) << refused.output;
    // P pauses too, as it does a game.
    const RunResult forced = watch(other,
                                   "900 key_down p\n1000 dump_state " + (dir / "forced.json").string() +
                                       "\n1100 key_down escape\n",
                                   "--force");
    EXPECT_EQ(forced.exitCode, 0) << forced.output;
    EXPECT_NE(forced.output.find("playing " + other.string() + " although"), std::string::npos) << forced.output;
    EXPECT_EQ(jsonValue(playback(readFile(dir / "forced.json")), "forced"), "true");
    EXPECT_EQ(jsonValue(playback(readFile(dir / "forced.json")), "paused"), "true");
}

}  // namespace
}  // namespace qs
