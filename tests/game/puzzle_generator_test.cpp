/*
 * Tests the puzzle generator through its public calls: generatePuzzle turns a seed and a content
 * root into a board's text and rating, and the tests check both. A board's text is read again by
 * ReadPuzzleBoard through readBack, the way the game reads a board, and solvePuzzle plays it on
 * the first queue seed of its rating. Determinism is shown by generating twice from one seed. The
 * fallback board, cancellation, missing content, the points behind each tier and the per-tier seed
 * sequences each get a test of their own.
 */
#include "game/puzzle_generator.h"

#include <atomic>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/log.h"
#include "game_test_support.h"
#include "game/ball_grid.h"
#include "game/level_files.h"
#include "game/puzzle_solver.h"
#include "test_support.h"

namespace qs {
namespace {

// Each call builds a fresh setup pointing at the shipped data, with every other field at its
// default, so a test may change its copy freely.
GeneratorSetup shippedContent() {
    GeneratorSetup setup;
    setup.contentRoot = test::shippedRoot();
    return setup;
}

// The generated text read the way the game reads a board: every error counted.
struct ReadBack {
    int errors = 0;
    LevelValues values;
    // Empty when the reader refuses the board; tests check it before trusting the values.
    std::optional<int> shift;
};

ReadBack readBack(const GeneratedPuzzle& puzzle) {
    Log log;
    ReadBack read;
    // The sink both counts each error and fails the running test with the message, so the test
    // sees the count and the reason.
    log.setErrorSink([&read](const std::string& message) {
        ++read.errors;
        ADD_FAILURE() << message;
    });
    BallGrid grid;
    read.shift = ReadPuzzleBoard(PuzzleBoard{"generated", puzzle.text}, log, 1, read.values, grid);
    return read;
}

TEST(PuzzleGenerator, TheSameSeedGivesTheSameBoardAndRating) {
    Log log;
    for (uint32_t seed : {7u, 123456u}) {
        const std::optional<GeneratedPuzzle> a = generatePuzzle(seed, shippedContent(), log);
        const std::optional<GeneratedPuzzle> b = generatePuzzle(seed, shippedContent(), log);
        ASSERT_TRUE(a && b) << seed;
        EXPECT_EQ(a->text, b->text) << seed;
        // Comparing the JSON as well as the text covers the rating, which the text alone need not
        // show in full.
        EXPECT_EQ(generatedPuzzleJson(*a), generatedPuzzleJson(*b)) << seed;
    }
}

// Every board of a sample reads back without a complaint, says what its rating says, and
// is solved again by a wide search of its own on the queue seed the game plays it with.
TEST(PuzzleGenerator, EveryBoardOfASampleIsSolvedAgainThroughItsText) {
    Log log;
    std::vector<std::string> texts;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        const std::optional<GeneratedPuzzle> puzzle = generatePuzzle(seed, shippedContent(), log);
        ASSERT_TRUE(puzzle) << seed;
        const PuzzleRating& r = puzzle->rating;
        EXPECT_GE(r.tier, kFirstTier) << seed;
        EXPECT_LE(r.tier, kLastTier) << seed;
        EXPECT_EQ(r.queueSeeds.size(), 3u) << seed;
        // The rating keeps three queue seeds, and the game plays the board on the first of them.
        EXPECT_EQ(puzzle->playSeed(), r.queueSeeds.front()) << seed;
        EXPECT_LE(r.shots, r.worstShots) << seed;
        EXPECT_LE(r.firstShotsSolvable, r.firstShotsTried) << seed;
        // The text must name its seed and tier, so seed 7 rated tier 3 must contain "seed 7, tier
        // 3".
        EXPECT_NE(puzzle->text.find("seed " + std::to_string(seed) + ", tier " + std::to_string(r.tier)),
                  std::string::npos)
            << puzzle->text;

        const ReadBack read = readBack(*puzzle);
        ASSERT_TRUE(read.shift) << puzzle->text;
        EXPECT_EQ(read.errors, 0) << puzzle->text;
        EXPECT_EQ(read.values.crystalsInLevel, r.crystals) << puzzle->text;
        EXPECT_GT(r.crystals, 0) << puzzle->text;
        EXPECT_EQ(static_cast<int>(read.values.levelColourList.size()), r.colours) << puzzle->text;
        EXPECT_EQ(read.values.pushInterval, r.pushInterval) << puzzle->text;

        // Only the root, seed and board are set; the search limits stay at their defaults.
        SolverSetup wide;
        wide.contentRoot = shippedContent().contentRoot;
        wide.seed = puzzle->playSeed();
        wide.board = puzzle->board("endless " + std::to_string(seed));
        const SolverResult solved = solvePuzzle(wide, log);
        EXPECT_TRUE(solved.solved) << puzzle->text;
        texts.push_back(puzzle->text);
    }
    // A sample of ten that were all one board would say little of the generator.
    std::sort(texts.begin(), texts.end());
    // After sorting, std::unique gathers the distinct texts at the front, so at least 8 of the 10
    // seeds must give different boards.
    EXPECT_GE(std::unique(texts.begin(), texts.end()) - texts.begin(), 8);
}

TEST(PuzzleGenerator, FallsBackOnAPlainBoardAndStopsWhenCancelled) {
    Log log;
    GeneratorSetup setup = shippedContent();
    setup.maxCandidates = 0;  // no drawn layout gets a chance: the fallback board is served
    const std::optional<GeneratedPuzzle> fallback = generatePuzzle(99, setup, log);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->shape, "fallback");
    EXPECT_EQ(fallback->rating.queueSeeds.size(), 3u);
    EXPECT_EQ(readBack(*fallback).errors, 0);

    // The flag is set before the call, so the generator is cancelled from the start and must
    // return nothing.
    std::atomic<bool> cancel{true};
    setup = shippedContent();
    setup.cancel = &cancel;
    EXPECT_FALSE(generatePuzzle(99, setup, log));
}

TEST(PuzzleGenerator, ContentThatCannotPlayABoardGivesNothing) {
    test::TempDir empty;
    GeneratorSetup setup;
    // A path under an empty temporary directory that does not exist, so no content loads and at
    // least one error must be logged.
    setup.contentRoot = empty.path() / "missing";
    Log log;
    int errors = 0;
    log.setErrorSink([&errors](const std::string&) { ++errors; });
    EXPECT_FALSE(generatePuzzle(5, setup, log));
    EXPECT_GT(errors, 0);
}

// The tiers grow with each term of the rating and stay within 1..5.
TEST(PuzzleGenerator, TiersRiseWithShotsColoursPushesAndSpoilingFirstShots) {
    auto rating = [](int shots, int colours, int push, int tried, int solvable) {
        PuzzleRating r;
        r.worstShots = shots;
        r.colours = colours;
        r.pushInterval = push;
        // The cast avoids integer division: 10 shots with a push every 7 gives about 1.43, not 1.
        r.pushPressure = static_cast<double>(shots) / push;
        r.firstShotsTried = tried;
        r.firstShotsSolvable = solvable;
        return r;
    };
    struct Case {
        const char* name;
        PuzzleRating rating;
        int tier;
    };
    const Case cases[] = {
        {"two shots, two colours, no push", rating(2, 2, 12, 6, 6), 1},
        {"five shots, two colours", rating(5, 2, 12, 6, 6), 1},
        {"seven shots, two colours", rating(7, 2, 12, 6, 6), 2},
        {"four shots, four colours", rating(4, 4, 12, 6, 6), 2},
        {"eight shots, four colours, a push", rating(8, 4, 8, 6, 4), 3},
        {"ten shots, five colours, pushes", rating(10, 5, 7, 8, 4), 4},
        {"twenty shots, six colours, pushes, most first shots spoil it", rating(20, 6, 5, 8, 1), 5},
        {"no first shot tried", rating(3, 2, 12, 0, 0), 1},
    };
    // The points are printed so that a failing case shows the score that gave its tier.
    for (const Case& c : cases) EXPECT_EQ(tierOfRating(c.rating), c.tier) << c.name << " (" << ratingPoints(c.rating) << " points)";
}

TEST(PuzzleGenerator, ATierIsServedFromItsOwnSequenceOfSeeds) {
    Log log;
    for (int tier : {1, 5}) {
        const std::optional<GeneratedPuzzle> a = generateForTier(tier, 4, shippedContent(), log);
        const std::optional<GeneratedPuzzle> b = generateForTier(tier, 4, shippedContent(), log);
        ASSERT_TRUE(a && b) << tier;
        EXPECT_EQ(a->text, b->text) << tier;
        bool fromTheSequence = false;
        // The served board's seed must equal tierPuzzleSeed(tier, 4, draw) for one of the
        // kTierDraws draws.
        for (int draw = 0; draw < kTierDraws; ++draw) fromTheSequence |= a->seed == tierPuzzleSeed(tier, 4, draw);
        EXPECT_TRUE(fromTheSequence) << tier;
        // A served board's own rating may land one tier off, so a request for tier 5 may bring a
        // 4.
        EXPECT_LE(std::abs(a->rating.tier - tier), 1) << tier << ": " << generatedPuzzleJson(*a);
    }
    // The seed changes with the second argument and with the tier alone.
    EXPECT_NE(tierPuzzleSeed(2, 0, 0), tierPuzzleSeed(2, 1, 0));
    EXPECT_NE(tierPuzzleSeed(2, 0, 0), tierPuzzleSeed(3, 0, 0));
}

}  // namespace
}  // namespace qs
