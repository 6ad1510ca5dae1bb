/*
 * Tests the levels file as text and through the store. parseLevels turns text into lines plus a
 * list of damaged line numbers, and formatLevels writes the lines back in the ", " and CRLF form.
 * LevelsStore reads and rewrites the user's levels.txt as solve, reach, rename and remove are
 * called. A Levels fixture gives each store test its own temporary data and user folders and
 * collects the log's errors and the store's notices, and the checks read the file itself after
 * each change.
 */
#include "profile/levels_store.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/file_system.h"
#include "core/log.h"
#include "test_support.h"

namespace qs {
namespace {

namespace fs = std::filesystem;

struct Levels {
    // Members are built in declaration order, not in the order of this list, so the store must
    // stay declared after files, log and notices, which it uses or writes into.
    Levels() : store(files, log, [this](const std::string& text) { notices.push_back(text); }) {
        fs::create_directories(dir / "user");
        log.setErrorSink([this](const std::string& message) { errors.push_back(message); });
    }
    fs::path file() const { return files.userPath("levels.txt"); }
    std::string fileText() const { return test::readFile(file()); }
    void writeFile(const std::string& text) const { dir.write("user/levels.txt", text); }

    test::TempDir dir;
    FileSystem files{dir / "data", dir / "user"};
    Log log;
    std::vector<std::string> errors;
    std::vector<std::string> notices;
    LevelsStore store;
};

TEST(LevelsFile, ReadsWhatItCanAndSaysWhereTheRestWent) {
    const struct {
        const char* why;
        const char* text;
        const char* read;
        std::vector<int> damaged;
    } cases[] = {
        {"a puzzle line and a checkpoint line", "Ann, 3, 13, 1/8, 2/11, 12/30\r\nAnn, 1, 11, 5/4200, 10/9100\r\n",
         "Ann, 3, 13, 1/8, 2/11, 12/30\r\nAnn, 1, 11, 5/4200, 10/9100\r\n", {}},
        {"LF line ends, blanks and empty fields lose nothing", "Bo,3,2,,1/9,\n", "Bo, 3, 2, 1/9\r\n", {}},
        {"a field that is not level/number is dropped from its line", "Bo, 3, 4, 1/9, x/2, 3/-1, 2/7\n",
         "Bo, 3, 4, 1/9, 2/7\r\n", {1, 1}},
        {"a line without a mode 1 to 3 or a level reached is skipped", "Bo, 4, 2\nCy, 3, zero\nDee, 2, 5\n",
         "Dee, 2, 5\r\n", {1, 2}},
        {"a second line of a player and mode is skipped", "Bo, 3, 2\nBo, 3, 9\nBo, 1, 9\n", "Bo, 3, 2\r\nBo, 1, 9\r\n",
         {2}},
        {"levels no game has are no levels", "Bo, 3, 99999\nCy, 3, 2, 123456/3\n", "Cy, 3, 2\r\n", {1, 2}},
    };
    // Damage is compared by line number only, with one entry per fault, so a line with two bad
    // fields shows twice, as {1, 1} does.
    for (const auto& c : cases) {
        const LevelsFileText read = parseLevels(c.text);
        EXPECT_EQ(formatLevels(read.lines), c.read) << c.why;
        std::vector<int> damaged;
        for (const LevelsFileDamage& d : read.damage) damaged.push_back(d.line);
        EXPECT_EQ(damaged, c.damaged) << c.why;
    }
}

TEST(LevelsStore, RemembersTheLevelsReachedTheFewestShotsAndTheBestCheckpointScores) {
    Levels l;
    // A player with no line gets a default ModeLevels, and this read alone writes no file.
    EXPECT_EQ(l.store.of("Ann", 3), ModeLevels{}) << "a player without a line has reached level 1";
    EXPECT_FALSE(std::filesystem::exists(l.file()));

    l.store.solve("Ann", 1, 12);
    l.store.solve("Ann", 1, 15);  // worse: not kept
    l.store.solve("Ann", 2, 9);
    l.store.solve("Ann", 1, 10);  // better: kept
    l.store.reach("Ann", 1, 5, 4000);
    l.store.reach("Ann", 1, 6, 4100);  // no checkpoint: only the level reached grows
    l.store.reach("Ann", 1, 5, 3000);  // a lower score at the same checkpoint
    l.store.reach("Ann", 1, 5, 4500);
    l.store.reach("Ann", 1, 3, 100);   // an earlier level again: nothing is lost
    // Solving levels 1 and 2 of mode 3 puts its reached level at 3, and 10 beats 12 and 15 for
    // level 1. In mode 1 the reached level is the highest given, 6, and the checkpoint keeps its
    // best score, 4500 over 4000 and 3000.
    EXPECT_EQ(l.fileText(), "Ann, 3, 3, 1/10, 2/9\r\nAnn, 1, 6, 5/4500\r\n");
    const ModeLevels puzzle = l.store.of("Ann", 3);
    EXPECT_EQ(puzzle.reached, 3);
    EXPECT_EQ(puzzle.marks.at(1), 10);
    EXPECT_EQ(l.store.of("Bo", 3), ModeLevels{});
}

TEST(LevelsStore, TheLevelsGoWithAPlayerRenamedAndLeaveWithAPlayerDeleted) {
    Levels l;
    l.store.solve("Ann", 1, 12);
    l.store.solve("Bo", 1, 9);
    l.store.rename("Ann", "Anna");
    EXPECT_EQ(l.store.of("Anna", 3).marks.at(1), 12);
    EXPECT_EQ(l.store.of("Ann", 3), ModeLevels{});
    l.store.remove("Bo");
    // Each change rewrites the file, so once Bo is removed only Anna's renamed line is left.
    EXPECT_EQ(l.fileText(), "Anna, 3, 2, 1/12\r\n");
}

TEST(LevelsStore, ADamagedFileIsKeptBesideItBeforeItIsFirstRewritten) {
    Levels l;
    l.writeFile("Ann, 3, 4, 1/9, junk\r\n\x01garbage\r\n");
    EXPECT_EQ(l.store.of("Ann", 3).reached, 4);
    ASSERT_TRUE(l.store.solve("Ann", 4, 20));
    EXPECT_EQ(l.fileText(), "Ann, 3, 5, 1/9, 4/20\r\n");
    // The first rewrite keeps only what was read plus the new mark, with reached going from 4 to
    // 5. The file's original bytes, the control-character line included, are copied to
    // levels.txt.bad before that rewrite.
    EXPECT_EQ(test::readFile(l.files.userPath("levels.txt.bad")), "Ann, 3, 4, 1/9, junk\r\n\x01garbage\r\n");
    EXPECT_FALSE(l.errors.empty());
    for (const std::string& e : l.errors) EXPECT_NE(e.find("levels.txt line "), std::string::npos) << e;
}

}  // namespace
}  // namespace qs
