/*
 * Tests the daily board helpers: utcDate turns a time_t into a YYYY-MM-DD string in UTC, isUtcDate
 * accepts only real dates in that form, and dailySeed hashes a date with a game version.
 * dailyPuzzle joins them, refusing a bad date through the log and otherwise generating the puzzle
 * from the day's seed. The last test shows that this equals a direct generatePuzzle call with that
 * seed and steerTier set to kDailyTier.
 */
#include "game/daily_board.h"

#include <string>

#include <gtest/gtest.h>

#include "core/log.h"

namespace qs {
namespace {

TEST(DailyBoard, UtcDatesTurnAtMidnightUtc) {
    struct Case {
        std::time_t moment;
        const char* date;
    };
    const Case cases[] = {
        {0, "1970-01-01"},
        {86399, "1970-01-01"},
        {86400, "1970-01-02"},
        {951782400, "2000-02-29"},   // a leap day of a century year
        {1798761599, "2026-12-31"},  // 23:59:59
        {1798761600, "2027-01-01"},  // 00:00:00, one second on
        {4102444800, "2100-01-01"},
        {-1, "1969-12-31"},
    };
    // The moment is streamed on failure so a wrong case names itself, including the negative one
    // before the epoch.
    for (const Case& c : cases) EXPECT_EQ(utcDate(c.moment), c.date) << c.moment;
}

TEST(DailyBoard, TheSeedFollowsTheDayAndTheVersion) {
    // A moment an hour past 1797033600 gives the same seed as the literal date, so the seed
    // depends only on the date string and not on the time of day.
    EXPECT_EQ(dailySeed("2026-12-12", "1.4.0"), dailySeed(utcDate(1797033600 + 3600), "1.4.0"));
    EXPECT_EQ(dailySeed(utcDate(1797033600), "1.4.0"), dailySeed(utcDate(1797033600 + 86399), "1.4.0"));
    EXPECT_NE(dailySeed(utcDate(1798761599), "1.4.0"), dailySeed(utcDate(1798761600), "1.4.0"));
    EXPECT_NE(dailySeed("2026-12-12", "1.4.0"), dailySeed("2026-12-12", "1.4.1"));
    // The hash is the documented one: a later build must not move everyone's board.
    EXPECT_EQ(dailySeed("2026-12-12", "1.4.0"), 4147419993u);
}

TEST(DailyBoard, OnlyRealDatesMakeABoard) {
    for (const char* date : {"2026-12-12", "2024-02-29", "2000-02-29"}) EXPECT_TRUE(isUtcDate(date)) << date;
    // Format and calendar are both checked: 2025 and 1900 have no 29 February, while 2000 does.
    // 1969-12-31 is refused even though utcDate(-1) produces it.
    for (const char* date : {"", "2026-12-1", "2026/12/12", "2026-13-01", "2026-00-10", "2026-12-32", "2025-02-29",
                             "1900-02-29", "20x6-12-12", "2026-12-12 ", "1969-12-31"})
        EXPECT_FALSE(isUtcDate(date)) << date;

    Log log;
    std::string logged;
    log.setErrorSink([&logged](const std::string& message) { logged += message; });
    GeneratorSetup setup;
    setup.contentRoot = std::string(QUIBBLESTAR_SOURCE_DIR) + "/data";
    // 2026-02-30 has the right shape but is not a real day, so no puzzle comes back and the log
    // names the string.
    EXPECT_FALSE(dailyPuzzle("2026-02-30", "1.4.0", setup, log));
    EXPECT_NE(logged.find("\"2026-02-30\" is not a date"), std::string::npos) << logged;
}

TEST(DailyBoard, TheDaysBoardIsTheGeneratorsOnTheDaysSeedAtTheMiddleTier) {
    Log log;
    GeneratorSetup setup;
    setup.contentRoot = std::string(QUIBBLESTAR_SOURCE_DIR) + "/data";
    const std::optional<GeneratedPuzzle> daily = dailyPuzzle("2026-12-12", "1.4.0", setup, log);
    ASSERT_TRUE(daily);
    // Steering is set only for the direct call, so equal texts mean dailyPuzzle applies kDailyTier
    // by itself.
    setup.steerTier = kDailyTier;
    const std::optional<GeneratedPuzzle> direct = generatePuzzle(dailySeed("2026-12-12", "1.4.0"), setup, log);
    ASSERT_TRUE(direct);
    EXPECT_EQ(daily->text, direct->text);
    EXPECT_EQ(daily->seed, dailySeed("2026-12-12", "1.4.0"));
}

}  // namespace
}  // namespace qs
