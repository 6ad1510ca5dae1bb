/*
 * Tests a supply that makes one puzzle at a time in the background. request(tier, index) starts
 * the work, wait() blocks until it ends, and ready(), failed() and take() report the outcome and
 * hand over the result. A taken puzzle must equal the one generateForTier makes directly with the
 * same tier, index and setup. take() empties the supply, and a later request replaces an earlier
 * one. A supply destroyed mid-request must still return, and content that cannot be read ends in
 * failed() with nothing to take.
 */
#include "game/puzzle_supply.h"

#include <string>

#include <gtest/gtest.h>

#include "core/log.h"
#include "game_test_support.h"

namespace qs {
namespace {

// All tests but the failing one build from the shipped content, so the supply's output can be
// compared with a direct generateForTier call on the same setup.
GeneratorSetup shippedContent() {
    GeneratorSetup setup;
    setup.contentRoot = test::shippedRoot();
    return setup;
}

TEST(PuzzleSupply, ServesTheRequestedPuzzleOnceItIsMade) {
    PuzzleSupply supply(shippedContent());
    EXPECT_FALSE(supply.ready());
    // Before any request there is nothing to take, and take() answers with an empty optional.
    EXPECT_FALSE(supply.take());
    supply.request(2, 3);
    supply.wait();
    ASSERT_TRUE(supply.ready());
    EXPECT_FALSE(supply.failed());
    std::optional<SuppliedPuzzle> taken = supply.take();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->tier, 2);
    EXPECT_EQ(taken->index, 3u);
    Log log;
    // Generating directly with the same tier, index and setup must give the same text, so the
    // puzzle depends only on the request and the setup.
    const std::optional<GeneratedPuzzle> direct = generateForTier(2, 3, shippedContent(), log);
    ASSERT_TRUE(direct);
    EXPECT_EQ(taken->puzzle.text, direct->text);
    EXPECT_FALSE(supply.ready()) << "a puzzle is taken once";
    EXPECT_FALSE(supply.take());
}

TEST(PuzzleSupply, ANewRequestReplacesTheOneInProgress) {
    PuzzleSupply supply(shippedContent());
    // The tier-5 request is replaced before wait(). Only the puzzle of the last request is handed
    // out.
    supply.request(5, 0);
    supply.request(1, 7);
    supply.request(1, 7);  // the same again goes on with it
    supply.wait();
    std::optional<SuppliedPuzzle> taken = supply.take();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->tier, 1);
    EXPECT_EQ(taken->index, 7u);
}

TEST(PuzzleSupply, StopsItsWorkWhenDestroyed) {
    // The destructor cancels the search and joins the thread: this returns, and nothing of
    // the stopped work outlives the supply.
    for (int k = 0; k < 3; ++k) {
        PuzzleSupply supply(shippedContent());
        supply.request(5, static_cast<uint32_t>(k));
    }
    SUCCEED();
}

TEST(PuzzleSupply, SaysWhenTheContentCannotPlayABoard) {
    GeneratorSetup setup;
    // A content root that does not exist leaves the generator nothing to build a board from.
    setup.contentRoot = "/nonexistent/quibblestar-content";
    PuzzleSupply supply(setup);
    supply.request(1, 0);
    supply.wait();
    // A failed request is not ready, and it leaves nothing to take.
    EXPECT_TRUE(supply.failed());
    EXPECT_FALSE(supply.ready());
    EXPECT_FALSE(supply.take());
}

}  // namespace
}  // namespace qs
