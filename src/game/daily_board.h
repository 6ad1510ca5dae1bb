#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "game/puzzle_generator.h"

namespace qs {

class Log;

// The daily board: one generated puzzle a day, the same for every player of a game version.

// "YYYY-MM-DD" of a moment, in UTC (the day turns at the same moment for everyone).
std::string utcDate(std::time_t moment);

// Whether `date` is a real day written "YYYY-MM-DD" (years 1970 to 9999).
bool isUtcDate(const std::string& date);

// The puzzle seed of a day: FNV-1a (32 bits) over "quibblestar daily " + date + " " +
// version, a stable hash that any later build computes alike. It hashes any text; the
// callers check the date first (dailyPuzzle does).
uint32_t dailySeed(const std::string& date, const std::string& gameVersion);

// The tier of the daily board: the middle one.
inline constexpr int kDailyTier = 3;

// The day's board: the generator on the day's seed, steered to kDailyTier. Nothing when the
// date is not a date (logged) or the generation is cancelled.
std::optional<GeneratedPuzzle> dailyPuzzle(const std::string& date, const std::string& gameVersion,
                                           const GeneratorSetup& setup, Log& log);

}  // namespace qs
