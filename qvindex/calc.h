// The index of one runner from its past races: the per-race figures, the
// overall index and the rises, written into the result's tail. Private to
// the library and its tests.
#pragma once

#include "qvindex/definitions.h"

#include <cstdint>

namespace qv::index {

inline constexpr int kPastRaces = 5;
inline constexpr int kHeadSize = 80;
inline constexpr int kPastSize = 76;
inline constexpr std::int32_t kNoRise = INT32_MIN;

// Offsets of the result and of a past-race block.
struct Result {
    static constexpr int INDEX = 68, RISE = 72, COUNT = 76;
};
struct Past {
    // Texts, each zero-terminated before the next offset.
    static constexpr int DATE = 13, VENUE = 23, COURSE = 28, GOING = 35, PLACE_MARK = 42, PLACE = 45, WEIGHT = 48,
                         MARGIN = 54, TEXT_END = 60;
    static constexpr int INDEX = 60, PLACE_NUMBER = 64, TIME = 68, RISE = 72;
};

// The race being predicted, as the index sees it.
struct Race {
    int date = 0;     // yyyymmdd: past races on or after it are not used
    int distance = 0; // metres
    int surface = 0;  // '1' turf, else '0'
};

// One past race's index (negative when its time or its course's base time
// is missing): 100 at the base time, time_points a second faster at
// 1000 m scaled by the distance, weight_points a kilogram above 55.0 kg.
int race_index(const Definition &d, int time_tenths, int base_tenths, int distance, int weight_tenths);

// A time of four digits m ss t ("1345" = 1:34.5) in tenths of a second;
// -1 when it is not one.
int time_tenths(const char *four);

// A base time: four digits m ss t as a race time, or, when its seconds
// digits pass 59, plain tenths of a second ("0719" = 71.9 s); -1 for none.
int base_time_tenths(const char *four);

// Fills bytes 68 to 459 of result (kQvIndexResultSize bytes) from the past
// races (a block of _tagRACEHISTREC, newest first; null or empty: none).
void calculate(const Definition &d, const Race &race, const void *past_races, void *result);

} // namespace qv::index
