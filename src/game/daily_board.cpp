/*
 * Turns a moment into a UTC day string, checks such strings, hashes a day and version into a seed,
 * and hands that seed to the puzzle generator; dailyPuzzle chains the check, the hash and the
 * generation.
 */
#include "game/daily_board.h"

#include <cstdio>

#include "core/log.h"

namespace qs {

std::string utcDate(std::time_t moment) {
    // Days since 1970-01-01 to a civil date (the proleptic Gregorian calendar), worked out
    // here so that neither the time zone nor the C library's gmtime is involved.
    long long days = static_cast<long long>(moment) / 86400;
    // Division truncates toward zero, so a moment before the epoch needs one day less: -1 gives
    // day -1 (1969-12-31), while -86400 stays at -1.
    if (static_cast<long long>(moment) % 86400 < 0) --days;
    days += 719468;
    // Worked for moment 0: days 719468, era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306, mp
    // 10, which gives January 1 of 369 + 1600 + 1 = 1970.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    // mp 0 becomes March, so dayOfYear counts from March 1, and January and February belong to the
    // following year, hence the extra year for months 1 and 2.
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d", year, month, day);
    return text;
}

bool isUtcDate(const std::string& date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
    for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (date[i] < '0' || date[i] > '9') return false;
    // stoi only sees the digits checked above, so it cannot throw here.
    const int year = std::stoi(date.substr(0, 4));
    const int month = std::stoi(date.substr(5, 2));
    const int day = std::stoi(date.substr(8, 2));
    if (year < 1970 || month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int lengths[12] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return day <= lengths[month - 1];
}

uint32_t dailySeed(const std::string& date, const std::string& gameVersion) {
    uint32_t hash = 2166136261u;
    // The hashed text is a std::string, so no terminating zero is hashed; any change to the
    // prefix, the spaces or the order changes every day's seed.
    for (char c : "quibblestar daily " + date + " " + gameVersion) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

std::optional<GeneratedPuzzle> dailyPuzzle(const std::string& date, const std::string& gameVersion,
                                           const GeneratorSetup& setup, Log& log) {
    if (!isUtcDate(date)) {
        log.error("daily board: \"" + date + "\" is not a date written YYYY-MM-DD");
        return std::nullopt;
    }
    // This is a copy, so the caller's setup keeps its own steerTier.
    GeneratorSetup steered = setup;
    steered.steerTier = kDailyTier;
    return generatePuzzle(dailySeed(date, gameVersion), steered, log);
}

}  // namespace qs
