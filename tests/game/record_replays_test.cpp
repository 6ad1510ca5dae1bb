/*
 * Tests how rows of a records table are matched to replay files and judged by playing them back. A
 * temporary user folder holds four files made from one golden game: the game itself, a copy whose
 * result line claims a higher score, a copy that also names another game version, and a file that
 * stops after its first line. RecordReplays::refresh() finds the file behind each row, want()
 * queues rows, and work(steps) plays a bounded number of steps per call. Verdicts move from
 * unchecked to agrees, differs or other_content and are kept in an index file, whose text form
 * parseReplayIndex and replayIndexText read and write.
 */
#include "game/record_replays.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/file_system.h"
#include "core/gzip.h"
#include "core/log.h"
#include "core/options.h"
#include "game/replay.h"
#include "game/replay_folder.h"
#include "game/replay_player.h"
#include "test_support.h"

namespace qs {
namespace {

namespace fs = std::filesystem;

// A golden replay of the shipped content: an arcade game resumed at level 5, 7191 steps,
// Player's, 2000 points.
std::string goldenText() {
    return test::readFile(fs::path(QUIBBLESTAR_SOURCE_DIR) / "tests/replays/arcade-checkpoint.qsr");
}
constexpr const char* kGoldenScore = "2000";
constexpr const char* kVersion = "0.9.0";

// Finds the line that starts with key and a blank by searching for a newline before the key, so
// the first line of the text is never taken. The text from just after that newline up to the next
// newline is replaced by line.
std::string withLine(std::string text, const std::string& key, const std::string& line) {
    const size_t at = text.find("\n" + key + " ") + 1;
    text.replace(at, text.find('\n', at) - at, line);
    return text;
}

// The replays folder of a user folder: the golden game, the same game with a result it does
// not reach, one recorded by another version, and a file that is no replay.
struct Folder {
    // User files go to the temporary folder, and content comes from the source tree's data folder.
    // dir is declared before files, and members are built in declaration order, so dir.path() is
    // valid here.
    Folder() : files(std::string(QUIBBLESTAR_SOURCE_DIR) + "/data", dir.path()) {
        const std::string text = goldenText();
        // The golden game is stored gzip-packed and the others as plain text, so the folder holds
        // both forms the reader accepts.
        dir.write("replays/20261201-100000-arcade-00000001.qsr", gzipText(text));
        dir.write("replays/20261201-110000-arcade-00000002.qsr",
                  withLine(text, "result", "result arcade 5 2001 e90a86e61e51dd07 7191"));
        dir.write("replays/20261201-120000-arcade-00000003.qsr",
                  withLine(withLine(text, "game-version", "game-version 0.0.1"), "result",
                           "result arcade 5 2002 e90a86e61e51dd07 7191"));
        // Only the magic line and one stray line, so it cannot be parsed and no row finds it.
        dir.write("replays/20261201-130000-arcade-00000004.qsr", "quibblestar-replay 1\ncut short");
    }
    // Each call builds a fresh RecordReplays over the same folder, like a later run of the game
    // that knows only what is on disk.
    RecordReplays replays() { return RecordReplays(files, log, defaultOptions(), kVersion); }

    test::TempDir dir;
    FileSystem files;
    Log log;
};

// Three rows match the three readable files by mode, player and score. The fourth row has no
// replay, and the fifth has the golden score in another mode, where no file is.
const std::vector<RecordReplays::Row> kRows = {{1, "Player", kGoldenScore},
                                               {1, "Player", "2001"},
                                               {1, "Player", "2002"},
                                               {1, "Nobody", "5"},
                                               {2, "Player", kGoldenScore}};

// Gives the verdict names in the order of kRows, so a test can compare all five rows at once.
std::vector<std::string> verdicts(const RecordReplays& replays) {
    std::vector<std::string> out;
    for (const RecordReplays::Row& row : kRows)
        out.push_back(replayVerdictName(replays.verdict(row.mode, row.player, row.score)));
    return out;
}

TEST(RecordReplays, FindsEachRowsReplayAndJudgesItAFewStepsAtATime) {
    Folder folder;
    RecordReplays replays = folder.replays();
    // Before anything is played, refresh() can only tell rows with a file (unchecked) from rows
    // without one (missing).
    replays.refresh();
    // Known at once: which rows have a replay at all.
    EXPECT_EQ(verdicts(replays),
              (std::vector<std::string>{"unchecked", "unchecked", "unchecked", "missing", "missing"}));
    ASSERT_TRUE(replays.find(1, "Player", kGoldenScore));
    EXPECT_EQ(replays.find(1, "Player", kGoldenScore)->filename(), "20261201-100000-arcade-00000001.qsr");
    EXPECT_FALSE(replays.find(1, "Nobody", "5"));

    // want() queues the rows for checking, and work() then plays them in slices of the given
    // number of steps.
    replays.want(kRows);
    // 300 steps a call: the 7191 steps of the first row's game take many calls, none of them
    // the whole game.
    EXPECT_FALSE(replays.work(300));  // the replay is read and its session begun
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(replays.work(300)) << i;
    EXPECT_EQ(verdicts(replays)[0], "unchecked");
    // The cap of 200 calls makes a checker that never finishes fail the test instead of looping.
    // Otherwise the loop runs until nothing is busy and the third row has a verdict.
    int calls = 0;
    while (calls < 200 && (replays.busy() || verdicts(replays)[2] == "unchecked")) {
        replays.work(300);
        ++calls;
    }
    // The first file agrees, and the second reaches 2000 where its result line claims 2001. The
    // third was recorded by another version.
    EXPECT_EQ(verdicts(replays),
              (std::vector<std::string>{"agrees", "differs", "other_content", "missing", "missing"}));

    // The verdicts are kept beside the replays: a later run knows them without playing.
    RecordReplays later = folder.replays();
    later.refresh();
    EXPECT_EQ(verdicts(later), verdicts(replays));
    later.want(kRows);
    // All verdicts come from the index, so a work call finds nothing to play and busy() stays
    // false.
    EXPECT_FALSE(later.work(300));
    EXPECT_FALSE(later.busy());
    // Another game version judges them again; so does a file that changed.
    RecordReplays newer(folder.files, folder.log, defaultOptions(), "0.9.1");
    newer.refresh();
    EXPECT_EQ(verdicts(newer)[0], "unchecked");
    // The second file now holds the golden game, so it no longer backs the 2001 row and has to be
    // judged again.
    folder.dir.write("replays/20261201-110000-arcade-00000002.qsr", goldenText());
    later.refresh();
    EXPECT_EQ(verdicts(later)[1], "missing") << "the file is now the game of the first row";
    EXPECT_EQ(verdicts(later)[0], "unchecked") << "the newest file of that game stands behind the row";
}

TEST(RecordReplays, AnIndexLineThatMakesNoSenseIsNamedAndReadAgain) {
    struct Case {
        const char* line;
        const char* problem;
    };
    // Each case is a header line plus one entry of eight tab-separated fields: file, size, time,
    // mode, score, game version, verdict, player. Each case spoils one field. Mode 4 lies outside
    // 0 to 3, and a twenty-digit time does not fit the number type, so both are refused as not
    // whole numbers.
    const Case cases[] = {
        {"a.qsr\t12\t1\t5", "line 2: takes 8 fields separated by tabs, found 4"},
        {"a.qsr\tbig\t7\t1\t5\t0.9.0\tagrees\tAnn", "line 2: the size, the time and the mode (0 to 3) are whole numbers"},
        {"a.qsr\t12\t7\t4\t5\t0.9.0\tagrees\tAnn", "line 2: the size, the time and the mode (0 to 3) are whole numbers"},
        {"a.qsr\t12\tnow\t1\t5\t0.9.0\tagrees\tAnn", "line 2: the size, the time and the mode (0 to 3) are whole numbers"},
        {"a.qsr\t12\t-99999999999999999999\t1\t5\t0.9.0\tagrees\tAnn",
         "line 2: the size, the time and the mode (0 to 3) are whole numbers"},
        {"a.qsr\t12\t7\t1\t5\t0.9.0\tfine\tAnn", "line 2: \"fine\" is no verdict"},
        {"../a.qsr\t12\t7\t1\t5\t0.9.0\tagrees\tAnn", "line 2: \"../a.qsr\" is not the name of a file in the folder"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        const std::vector<ReplayIndexEntry> read =
            parseReplayIndex("quibblestar-replay-index 1\n" + std::string(c.line) + "\n", &problems);
        EXPECT_TRUE(read.empty()) << c.line;
        ASSERT_EQ(problems.size(), 1u) << c.line;
        EXPECT_EQ(problems[0], c.problem);
    }
    std::vector<std::string> problems;
    EXPECT_TRUE(parseReplayIndex("records\n", &problems).empty());
    EXPECT_NE(problems.at(0).find("line 1: not a replay index"), std::string::npos) << problems[0];

    // What is written reads back, a player's name with blanks and all.
    const std::vector<ReplayIndexEntry> entries = {
        {"x.qsr", 555, -4640664027792204928, 3, "120", "Ann Lee", "0.9.0", ReplayVerdict::kDiffers},
        {"y.qsr", 0, 0, 0, "", "", "", ReplayVerdict::kUnchecked}};
    const std::vector<ReplayIndexEntry> back = parseReplayIndex(replayIndexText(entries), &problems);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].player, "Ann Lee");
    EXPECT_EQ(back[0].modified, -4640664027792204928);
    EXPECT_EQ(back[0].verdict, ReplayVerdict::kDiffers);
    EXPECT_EQ(back[1].file, "y.qsr");

    // A damaged index in the folder is logged with its place and rebuilt from the replays.
    Folder folder;
    // The entry line holds a single field. refresh() must log the file name with the line, then
    // rewrite the index from the replay files themselves.
    folder.dir.write("replays/index.txt", "quibblestar-replay-index 1\nnonsense\n");
    std::vector<std::string> logged;
    folder.log.setErrorSink([&logged](const std::string& message) { logged.push_back(message); });
    RecordReplays replays = folder.replays();
    replays.refresh();
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged[0].find("index.txt: line 2: takes 8 fields"), std::string::npos) << logged[0];
    // The rebuilt index knows the golden file but holds no verdict for it yet.
    EXPECT_EQ(replays.verdict(1, "Player", kGoldenScore), ReplayVerdict::kUnchecked);
    // The rewritten index no longer holds the damaged line.
    EXPECT_EQ(test::readFile(folder.dir / "replays/index.txt").find("nonsense"), std::string::npos);
}

// advance(steps) plays at most that many steps and returns true once the replay is done, while
// checkReplay plays it in one call. At 1000 a call, the 7191 steps need eight calls, the first
// seven returning false.
TEST(ReplayChecker, PlayedInPiecesComesToWhatItComesToInOneGo) {
    std::string error;
    const std::optional<Replay> replay = parseReplay(goldenText(), &error);
    ASSERT_TRUE(replay) << error;
    const FileSystem files(std::string(QUIBBLESTAR_SOURCE_DIR) + "/data", {});
    Log log;
    ReplayChecker checker(*replay, files, log, defaultOptions());
    int calls = 0;
    while (!checker.advance(1000)) ++calls;
    EXPECT_EQ(calls, 7);
    const ReplayCheck pieces = checker.result();
    const ReplayCheck whole = checkReplay(*replay, files, log, defaultOptions());
    EXPECT_TRUE(pieces.agree);
    // Both ways must reach the same result, and it must be the one the file records.
    EXPECT_EQ(pieces.reached, whole.reached);
    EXPECT_EQ(pieces.reached, replay->result);
}

}  // namespace
}  // namespace qs
