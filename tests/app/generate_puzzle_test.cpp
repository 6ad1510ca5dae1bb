/*
 * Checks the command line and the runs of the puzzle generator. The first test feeds argument
 * lists straight to parseCommandLine and matches each refusal by a fragment of its message. The
 * other tests start the game binary through the shell, then read its exit code, its one line of
 * printed JSON and the file it wrote. Usage errors exit with 2 and a file that cannot be written
 * exits with 1.
 */
#include <string>

#include <gtest/gtest.h>

#include "app/command_line.h"
#include "e2e/e2e_support.h"
#include "test_support.h"

namespace qs {
namespace {

std::string generateCommand(const std::string& arguments) {
    // Standard error is sent to /dev/null, so a run's output holds only what the game prints to
    // standard output, which is the rating line that the tests parse as JSON.
    return test::game() + " --data " + test::dataDir() + " --generate-puzzle " + arguments + " 2>/dev/null";
}

TEST(CommandLine, GeneratePuzzleTakesASeedAFileAndATier) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::string error;
    };
    // Each refusal is matched by a fragment of its message. A flag with no value after it, such as
    // a bare --tier or --out, fails in the same way as a value out of range.
    const Case cases[] = {
        {{"--generate-puzzle", "--seed", "5", "--out", "p.ini"}, true, ""},
        {{"--generate-puzzle", "--seed", "5", "--out", "p.ini", "--tier", "5", "--data", "d"}, true, ""},
        {{"--generate-puzzle", "--out", "p.ini"}, false, "needs --seed N"},
        {{"--generate-puzzle", "--seed", "5"}, false, "needs --out FILE"},
        {{"--generate-puzzle", "--seed", "5", "--out"}, false, "--out needs a file"},
        {{"--generate-puzzle", "--seed", "5", "--out", "p.ini", "--tier", "6"}, false, "tier from 1 to 5"},
        {{"--generate-puzzle", "--seed", "5", "--out", "p.ini", "--tier", "0"}, false, "tier from 1 to 5"},
        {{"--generate-puzzle", "--seed", "5", "--out", "p.ini", "--tier"}, false, "tier from 1 to 5"},
        {{"--out", "p.ini"}, false, "--out goes with --generate-puzzle"},
        {{"--tier", "2"}, false, "--tier goes with --generate-puzzle"},
        {{"--generate-puzzle", "--seed", "5", "--out", "p.ini", "--solve", "puzzle", "1"}, false, "takes no simulation"},
        {{"--generate-puzzle", "--seed", "5", "--out", "p.ini", "--headless"}, false, "--headless is for a run"},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<CommandLine> line = parseCommandLine(c.args, &error);
        // The last argument of a case is printed beside the error as its label. It is enough to
        // tell most failing cases apart.
        EXPECT_EQ(line.has_value(), c.ok) << c.args.back() << ": " << error;
        if (!c.ok) {
            // The message only has to contain the expected fragment, so the surrounding wording
            // can change without breaking this check.
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    // One accepted line is checked field by field: --seed 5 lands in seed, --out in outFile,
    // --tier 4 in generateTier, and generatePuzzle is set.
    std::string error;
    const std::optional<CommandLine> line =
        parseCommandLine({"--generate-puzzle", "--seed", "5", "--out", "p.ini", "--tier", "4"}, &error);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->generatePuzzle);
    EXPECT_EQ(line->seed, 5u);
    EXPECT_EQ(line->outFile, "p.ini");
    EXPECT_EQ(line->generateTier, 4);
}

// Two runs on one seed write the same bytes, and print the rating of what they wrote.
TEST(GeneratePuzzle, TheSameSeedWritesTheSameFile) {
    test::TempDir dir;
    const test::RunResult first = test::runCommand(generateCommand("--seed 31 --out " + (dir / "a.ini").string()));
    const test::RunResult second = test::runCommand(generateCommand("--seed 31 --out " + (dir / "b.ini").string()));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const std::string a = test::readFile(dir / "a.ini");
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, test::readFile(dir / "b.ini"));
    EXPECT_EQ(first.output, second.output);
    // Exactly one newline means the whole rating is printed as a single line.
    EXPECT_EQ(std::count(first.output.begin(), first.output.end(), '\n'), 1) << first.output;
    EXPECT_EQ(test::jsonNumber(first.output, "seed"), 31);
    for (const char* key : {"\"tier\":", "\"shots\":", "\"queue_seeds\":[", "\"colours\":", "\"crystals\":",
                            "\"push_interval\":", "\"play_seed\":"})
        EXPECT_NE(first.output.find(key), std::string::npos) << key << " in " << first.output;
    // The written file names its own seed and tier. The tier is taken from the printed rating, so
    // the file and the output have to agree: a printed tier of 3 expects "seed 31, tier 3" in the
    // file.
    EXPECT_NE(a.find("seed 31, tier " + std::to_string(*test::jsonNumber(first.output, "tier"))), std::string::npos) << a;
}

TEST(GeneratePuzzle, ATierRunServesThatTiersBoardAndBadRunsSayWhy) {
    test::TempDir dir;
    const test::RunResult tiered =
        test::runCommand(generateCommand("--seed 2 --tier 1 --out " + (dir / "t.ini").string()));
    ASSERT_EQ(tiered.exitCode, 0) << tiered.output;
    // A run asked for tier 1 is accepted if it prints a tier of 1 or 2.
    EXPECT_LE(*test::jsonNumber(tiered.output, "tier"), 2) << tiered.output;

    // A missing --out and a tier of 9 are both usage errors, so both exit with 2.
    EXPECT_EQ(test::runCommand(generateCommand("--seed 2")).exitCode, 2);
    EXPECT_EQ(test::runCommand(generateCommand("--seed 2 --tier 9 --out x.ini")).exitCode, 2);
    // A file that cannot be written: a folder stands in its place.
    const test::RunResult folder = test::runCommand(generateCommand("--seed 2 --out " + dir.path().string()));
    // The directory path cannot be opened as a file. That failure exits with 1, which keeps it
    // apart from the usage errors above.
    EXPECT_EQ(folder.exitCode, 1);
}

}  // namespace
}  // namespace qs
