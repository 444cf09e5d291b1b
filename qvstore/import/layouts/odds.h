// Odds data files: forecast odds (kind 7) and final odds (kind 10), one race a
// record, the same layout for both. Stored data files depend on these offsets.
//
// Odds texts are fixed-width entries: win and bracket odds 5 characters, pair
// odds 7; digits are the odds in tenths, "*" a mark, "-" no odds, "/" a
// scratched runner. TAN holds horses 1 to 18, WAKU the 36 bracket pairs
// (1,1) (1,2) .. (8,8), UMAnn horse n with horses n + 1 to 18.
#ifndef QVSTORE_LAYOUTS_ODDS_H
#define QVSTORE_LAYOUTS_ODDS_H

#include "qvstore/import/layouts/layout.h"

#include <array>

namespace qv::store::layout {

inline constexpr int kWinOddsWidth = 5;
inline constexpr int kPairOddsWidth = 7;

inline constexpr std::array<Field, 23> kOddsFields{{
    {"YMFLG", 104, 1, Conv::Text},   {"MTIME", 105, 4, Conv::Text},   {"TOSU", 109, 2, Conv::Int},
    {"MKDATE", 113, 8, Conv::Int},   {"TAN", 161, 90, Conv::Text},    {"WAKU", 251, 180, Conv::Text},
    {"UMA01", 431, 119, Conv::Text}, {"UMA02", 550, 112, Conv::Text}, {"UMA03", 662, 105, Conv::Text},
    {"UMA04", 767, 98, Conv::Text},  {"UMA05", 865, 91, Conv::Text},  {"UMA06", 956, 84, Conv::Text},
    {"UMA07", 1040, 77, Conv::Text}, {"UMA08", 1117, 70, Conv::Text}, {"UMA09", 1187, 63, Conv::Text},
    {"UMA10", 1250, 56, Conv::Text}, {"UMA11", 1306, 49, Conv::Text}, {"UMA12", 1355, 42, Conv::Text},
    {"UMA13", 1397, 35, Conv::Text}, {"UMA14", 1432, 28, Conv::Text}, {"UMA15", 1460, 21, Conv::Text},
    {"UMA16", 1481, 14, Conv::Text}, {"UMA17", 1495, 7, Conv::Text},
    // 1502..1503 not read
}};

inline constexpr RecordLayout kOdds{7, "odds (forecast 7, final 10)", 1504, true, kOddsFields};

namespace detail {
// The pair rows follow each other without gaps, row k 7 x (18 - k) wide.
constexpr bool pair_rows_ok()
{
    int at = offset_of(kOdds, "UMA01");
    for (int k = 1; k <= 17; ++k) {
        const Field &f = kOddsFields[5 + k];
        if (f.off != at || f.width != kPairOddsWidth * (18 - k))
            return false;
        at += f.width;
    }
    return at == 1502;
}
} // namespace detail

static_assert(layout_ok(kOdds) && column_count(kOdds) == 23);
static_assert(detail::pair_rows_ok());
static_assert(width_of(kOdds, "TAN") == 18 * kWinOddsWidth && width_of(kOdds, "WAKU") == 36 * kWinOddsWidth);

} // namespace qv::store::layout

#endif
