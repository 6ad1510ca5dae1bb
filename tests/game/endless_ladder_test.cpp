/*
 * Tests the endless ladder, a value of tier (1 to 5), total solves, solves in the current tier,
 * losses in a row and the next index. afterSolve and afterLoss each return a new ladder.
 * ladderText writes it as a comma-separated key=value line, and readLadder parses such a line,
 * logging errors against the given name. play folds a string of results through the two step
 * functions, so each case is checked on the ladder it leaves.
 */
#include "game/endless_ladder.h"

#include <string>

#include <gtest/gtest.h>

#include "core/log.h"

namespace qs {
namespace {

// The ladder is taken by value and each result replaces it; any character other than 'w' counts as
// a loss.
EndlessLadder play(EndlessLadder ladder, const std::string& results) {
    for (char c : results) ladder = c == 'w' ? afterSolve(ladder) : afterLoss(ladder);
    return ladder;
}

// A run of results ('w' solved, 'l' lost) from a fresh ladder, and where it stands after.
TEST(EndlessLadder, RisesAfterSolvesAndEasesAfterLossesInARow) {
    struct Case {
        const char* name;
        const char* results;
        int tier, solved, inTier, losses;
        unsigned next;
    };
    // Trace of "wwwll": the third solve raises the tier to 2 and resets the in-tier count, the
    // first loss sets losses to 1, and the second eases back to tier 1 and resets losses. next
    // counts every result, giving 5. At tier 1 losses only pile up (4 after "llll"). Eighteen
    // solves spend 3 each on tiers 1 to 4 and keep the other 6 at tier 5.
    const Case cases[] = {
        {"fresh", "", 1, 0, 0, 0, 0},
        {"two solves stay", "ww", 1, 2, 2, 0, 2},
        {"three solves rise", "www", 2, 3, 0, 0, 3},
        {"a loss between solves does not break the count", "wwlw", 2, 3, 0, 0, 4},
        {"one loss is forgiven", "wwwl", 2, 3, 0, 1, 4},
        {"two losses in a row ease", "wwwll", 1, 3, 0, 0, 5},
        {"losses at the first tier stay there", "llll", 1, 0, 0, 4, 4},
        {"a solve resets the losses", "wwwlwl", 2, 4, 1, 1, 6},
        {"the top is the top", "wwwwwwwwwwwwwwwwww", 5, 18, 6, 0, 18},
    };
    for (const Case& c : cases) {
        const EndlessLadder l = play(EndlessLadder{}, c.results);
        EXPECT_EQ(l.tier, c.tier) << c.name;
        EXPECT_EQ(l.solved, c.solved) << c.name;
        EXPECT_EQ(l.solvedInTier, c.inTier) << c.name;
        EXPECT_EQ(l.lossesInRow, c.losses) << c.name;
        EXPECT_EQ(l.nextIndex, c.next) << c.name;
    }
}

// A saved line may carry counts at the top of an int: playing on keeps them there.
TEST(EndlessLadder, CountsReadFromASaveStopAtTheTopInsteadOfWrapping) {
    Log log;
    // All three counts sit at INT_MAX. afterSolve saturates them, and since the losses are already
    // past two, one more loss eases tier 5 to 4.
    const EndlessLadder full =
        readLadder("tier=5,solved=2147483647,in_tier=2147483647,losses=2147483647,next=7", "test", log);
    ASSERT_EQ(full.solved, 2147483647);
    const EndlessLadder won = afterSolve(full);
    EXPECT_EQ(won.solved, 2147483647);
    EXPECT_EQ(won.solvedInTier, 2147483647);
    EXPECT_EQ(afterLoss(full).tier, 4);
}

TEST(EndlessLadder, ItsTextReadsBackAsWritten) {
    const EndlessLadder ladder = play(EndlessLadder{}, "wwwwwlwwl");
    const std::string text = ladderText(ladder);
    // Trace: three solves reach tier 2, two more and a loss leave 2 in tier, the sixth solve rises
    // to tier 3, then one solve and a loss give in_tier=1 and losses=1.
    EXPECT_EQ(text, "tier=3,solved=7,in_tier=1,losses=1,next=9");
    Log log;
    int errors = 0;
    log.setErrorSink([&errors](const std::string&) { ++errors; });
    EXPECT_EQ(readLadder(text, "endless.txt", log), ladder);
    // Keys may come in any order with spaces around fields and a trailing CRLF, and still log no
    // error.
    EXPECT_EQ(readLadder("next=9, losses=1,in_tier=1 , solved=7,tier=3\r\n", "endless.txt", log), ladder);
    EXPECT_EQ(errors, 0);
}

TEST(EndlessLadder, BadTextIsNamedAndGivesAFreshLadder) {
    struct Case {
        const char* text;
        const char* message;  // what the logged message must hold
    };
    const Case cases[] = {
        {"", "is empty"},
        {"tier=2,solved=1,in_tier=1,losses=0", "the field next is missing"},
        {"tier=2,solved=1,in_tier=1,losses=0,next", "field 5 (\"next\") is not key=value"},
        {"tier=9,solved=1,in_tier=1,losses=0,next=1", "field 1 (\"tier=9\"): the tier must be 1 to 5"},
        {"tier=0,solved=1,in_tier=1,losses=0,next=1", "the tier must be 1 to 5"},
        {"tier=2,solved=-1,in_tier=1,losses=0,next=1", "field 2 (\"solved=-1\") needs a whole number"},
        {"tier=2,solved=x,in_tier=1,losses=0,next=1", "needs a whole number"},
        {"tier=2,solved=1,in_tier=1,losses=0,next=1,colour=3", "unknown key \"colour\""},
        {"tier=2,tier=3,in_tier=1,losses=0,next=1", "tier is given twice"},
    };
    for (const Case& c : cases) {
        Log log;
        std::string logged;
        log.setErrorSink([&logged](const std::string& message) { logged += message; });
        // Every bad text yields a default ladder, and the message starts with the given path and
        // ": ". Fields are numbered from 1, so field 5 is the bare next.
        EXPECT_EQ(readLadder(c.text, "players/ann/endless.txt", log), EndlessLadder{}) << c.text;
        EXPECT_NE(logged.find("players/ann/endless.txt: "), std::string::npos) << logged;
        EXPECT_NE(logged.find(c.message), std::string::npos) << c.text << ": " << logged;
    }
}

}  // namespace
}  // namespace qs
