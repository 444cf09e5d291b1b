// The records of the condition dialogs and the condition file.
// Private to qvcond and its tests.
//
// Stored condition files depend on these offsets: change none of them. The
// four attribute records are qvbase's (qvbase/records.h, read by the runner
// tests); the results condition is laid out whole here, and its fields that
// the past-results test reads sit where qvbase reads them. docs/qvcond.md
// describes the same layouts for people.
//
// Integers are little-endian int32; texts are CP932, zero-terminated within
// their field (a longer text is cut to the width minus one byte).
#ifndef QVCOND_COND_RECORDS_H
#define QVCOND_COND_RECORDS_H

#include "qvbase/records.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv::cond::rec {

using qv::Field;
using horsecond = qv::base::rec::horsecondrec;
using sirecond = qv::base::rec::sirecondrec;
using jockeycond = qv::base::rec::jockeycondrec;
using stablecond = qv::base::rec::stablecondrec;

// The results condition (320 bytes).
struct resultcond {
    static constexpr int kSize = 320;
    static constexpr Field MODE{"MODE", 0, 4}; // 0 never confirmed, 1 dates, 2 meetings, 3 graded race, 4 period
    static constexpr Field FROM{"FROM", 4, 4}; // yyyymmdd
    static constexpr Field TO{"TO", 8, 4};
    static constexpr Field VENUES{"VENUES", 12, 4}; // bits in venue order (kVenuePlace)
    static constexpr Field MEET_YEAR{"MEET_YEAR", 16, 4};
    static constexpr Field MEET_VENUE{"MEET_VENUE", 20, 4}; // one bit in venue order
    static constexpr Field FIRST_KAI{"FIRST_KAI", 24, 4};   // 1 to 9
    static constexpr Field FIRST_DAY{"FIRST_DAY", 28, 4};   // 1 to 8
    static constexpr Field LAST_KAI{"LAST_KAI", 32, 4};
    static constexpr Field LAST_DAY{"LAST_DAY", 36, 4};
    static constexpr Field RACE_NAME{"RACE_NAME", 40, 32};
    static constexpr Field GRADE{"GRADE", 72, 4};                 // 0 G1, 1 G2, 2 G3
    static constexpr Field PERIOD{"PERIOD", 76, 4};               // 1 to 5 races, or 30, 60, 90, 180, 365 days
    static constexpr Field FINISH_MODE{"FINISH_MODE", 80, 4};     // 0 none, 1 position, 2 rate
    static constexpr Field FINISH_CHOICE{"FINISH_CHOICE", 84, 4}; // 1 to 3: within that place
    static constexpr Field RATE_KIND{"RATE_KIND", 88, 4};         // 0 position, 1 win, 2 top two, 3 top three
    static constexpr Field THRESHOLD{"THRESHOLD", 92, 4};         // tenths of a percent
    static constexpr Field COMPARISON{"COMPARISON", 96, 4};       // 1 at least, 2 at most, 3 more, 4 less
    static constexpr Field RESERVE1{"RESERVE1", 100, 32};
    static constexpr Field SAME{"SAME", 132, 4}; // 1 same jockey, 2 same horse, 4 same stable
    static constexpr Field RESERVE2{"RESERVE2", 136, 16};
    static constexpr Field DIST_FROM{"DIST_FROM", 152, 4}; // metres; 0 no distance
    static constexpr Field DIST_TO{"DIST_TO", 156, 4};
    static constexpr Field TRACK{"TRACK", 160, 4};                 // 1 turf, 2 dirt, 4 jumps
    static constexpr Field TURN{"TURN", 164, 4};                   // 1 right, 2 left, 4 straight
    static constexpr Field INOUT{"INOUT", 168, 4};                 // 1 inside, 2 outside
    static constexpr Field COURSE{"COURSE", 172, 4};               // 1 A, 2 B, 4 C, 8 D, 16 A1, 32 A2
    static constexpr Field AGE{"AGE", 176, 4};                     // 1 two, 2 three, 4 three and up, 8 four and up
    static constexpr Field CLASS{"CLASS", 180, 4};                 // 1 newcomers ... 256 G1
    static constexpr Field PACE{"PACE", 184, 4};                   // 1 H, 2 M, 4 S
    static constexpr Field GOING{"GOING", 188, 4};                 // 1 firm ... 8 heavy
    static constexpr Field INTERVAL_UNIT{"INTERVAL_UNIT", 192, 4}; // 0 none, 1 weeks, 2 months, 3 years, 4 days
    static constexpr Field INTERVAL_COUNT{"INTERVAL_COUNT", 196, 4};
    static constexpr Field REPLACE{"REPLACE", 200, 4}; // 1 replace the set items by the race card's
    static constexpr Field RESERVE3{"RESERVE3", 204, 116};
    static constexpr Field kFields[] = {
        MODE,     FROM,      TO,       VENUES,    MEET_YEAR,     MEET_VENUE,     FIRST_KAI, FIRST_DAY, LAST_KAI,
        LAST_DAY, RACE_NAME, GRADE,    PERIOD,    FINISH_MODE,   FINISH_CHOICE,  RATE_KIND, THRESHOLD, COMPARISON,
        RESERVE1, SAME,      RESERVE2, DIST_FROM, DIST_TO,       TRACK,          TURN,      INOUT,     COURSE,
        AGE,      CLASS,     PACE,     GOING,     INTERVAL_UNIT, INTERVAL_COUNT, REPLACE,   RESERVE3};
    static_assert(qv::base::rec::covers(kFields, kSize));
};

// The fields the past-results test of qvbase reads are these.
using baseresult = qv::base::rec::resultcondrec;
static_assert(resultcond::kSize == baseresult::kSize);
static_assert(qv::same_start(resultcond::FINISH_MODE, baseresult::PLACING_TEST));
static_assert(qv::same_start(resultcond::FINISH_CHOICE, baseresult::PLACED_WITHIN));
static_assert(qv::same_start(resultcond::RATE_KIND, baseresult::RATE_WITHIN));
static_assert(qv::same_start(resultcond::THRESHOLD, baseresult::RATE_THRESHOLD));
static_assert(qv::same_start(resultcond::COMPARISON, baseresult::RATE_COMPARISON));
static_assert(qv::same_start(resultcond::SAME, baseresult::SAME));

// The comment keywords (82 bytes): a text of at most 80 bytes, zero-terminated
// inside TEXT; the bytes after it are zero.
struct keywordfield {
    static constexpr int kSize = 82;
    static constexpr Field TEXT{"TEXT", 0, 81, '\0'};
    static constexpr Field SPARE{"SPARE", 81, 1, '\0'};
    static constexpr Field kFields[] = {TEXT, SPARE};
    static_assert(qv::base::rec::covers(kFields, kSize));
    // The whole field, as a reader takes it.
    static constexpr Field ALL{"ALL", 0, kSize, '\0'};
};

// The condition file (".csa"): the target kind, the four attribute records,
// the results condition and the comment keywords, 1158 bytes, no header.
struct csafile {
    static constexpr int kSize = 1158;
    static constexpr Field KIND{"KIND", 0, 4}; // 0 horse, 1 sire, 2 jockey, 3 stable
    static constexpr Field HORSE{"HORSE", 4, horsecond::kSize};
    static constexpr Field SIRE{"SIRE", 268, sirecond::kSize};
    static constexpr Field JOCKEY{"JOCKEY", 488, jockeycond::kSize};
    static constexpr Field STABLE{"STABLE", 624, stablecond::kSize};
    static constexpr Field RESULT{"RESULT", 756, resultcond::kSize};
    static constexpr Field KEYWORDS{"KEYWORDS", 1076, keywordfield::kSize};
    static constexpr Field kFields[] = {KIND, HORSE, SIRE, JOCKEY, STABLE, RESULT, KEYWORDS};
    static_assert(qv::base::rec::covers(kFields, kSize));
};

// The longest keyword text kept (the rest of the field stays zero).
inline constexpr int kKeywordBytes = keywordfield::TEXT.width - 1;

// ---- Venues ---------------------------------------------------------------------
// The bit fields and lists hold the venues in the order of a place mask
// (qvutil's place_of_bit and bit_of_place: 札幌, 函館, 福島, 新潟, 東京, 中山,
// 中京, 京都, 阪神, 小倉).
inline constexpr int kVenues = qv::kVenueCount;
inline constexpr std::int32_t kAllVenues = (1 << kVenues) - 1;

// The venue position of a place code, or -1 for a code outside 0 to 9.
inline int venue_of_place(int place) { return qv::bit_of_place(place); }

// ---- Field access -------------------------------------------------------------------
// Integers are read and written through the record view (qv::ConstRecord's
// int32, qv::Record's put_int32); texts up to their first zero byte through
// its terminated. These write and mend the zero-terminated texts.

// Clears the field and writes the text cut to the width minus one byte at a
// character boundary.
void put_text(char *record, Field f, std::string_view text);
// Zeroes the last byte of the field and every byte after the first zero, so
// that the text ends inside the field.
void terminate_text(char *record, Field f);

// True when every byte of the record is zero.
bool all_zero(const char *record, int size);

} // namespace qv::cond::rec

#endif
