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

namespace qv::store::layout {

inline constexpr int kWinOddsWidth = 5;
inline constexpr int kPairOddsWidth = 7;

struct Odds {
    static constexpr int kSize = 1504;
    static constexpr Field KEY = kKeyBlock;
    static constexpr Field RESERVE1{"RESERVE1", 20, 84, Conv::Filler};
    static constexpr Field YMFLG{"YMFLG", 104, 1, Conv::Text};
    static constexpr Field MTIME{"MTIME", 105, 4, Conv::Text};
    static constexpr Field TOSU{"TOSU", 109, 2, Conv::Int};
    static constexpr Field RESERVE2{"RESERVE2", 111, 2, Conv::Filler};
    static constexpr Field MKDATE{"MKDATE", 113, 8, Conv::Int};
    static constexpr Field RESERVE3{"RESERVE3", 121, 40, Conv::Filler};
    static constexpr Field TAN{"TAN", 161, 90, Conv::Text};
    static constexpr Field WAKU{"WAKU", 251, 180, Conv::Text};
    static constexpr Field UMA01{"UMA01", 431, 119, Conv::Text};
    static constexpr Field UMA02{"UMA02", 550, 112, Conv::Text};
    static constexpr Field UMA03{"UMA03", 662, 105, Conv::Text};
    static constexpr Field UMA04{"UMA04", 767, 98, Conv::Text};
    static constexpr Field UMA05{"UMA05", 865, 91, Conv::Text};
    static constexpr Field UMA06{"UMA06", 956, 84, Conv::Text};
    static constexpr Field UMA07{"UMA07", 1040, 77, Conv::Text};
    static constexpr Field UMA08{"UMA08", 1117, 70, Conv::Text};
    static constexpr Field UMA09{"UMA09", 1187, 63, Conv::Text};
    static constexpr Field UMA10{"UMA10", 1250, 56, Conv::Text};
    static constexpr Field UMA11{"UMA11", 1306, 49, Conv::Text};
    static constexpr Field UMA12{"UMA12", 1355, 42, Conv::Text};
    static constexpr Field UMA13{"UMA13", 1397, 35, Conv::Text};
    static constexpr Field UMA14{"UMA14", 1432, 28, Conv::Text};
    static constexpr Field UMA15{"UMA15", 1460, 21, Conv::Text};
    static constexpr Field UMA16{"UMA16", 1481, 14, Conv::Text};
    static constexpr Field UMA17{"UMA17", 1495, 7, Conv::Text};
    static constexpr Field RESERVE4{"RESERVE4", 1502, 2, Conv::Filler};
    static constexpr Field kFields[] = {KEY,   RESERVE1, YMFLG, MTIME, TOSU,  RESERVE2, MKDATE, RESERVE3, TAN,   WAKU,
                                        UMA01, UMA02,    UMA03, UMA04, UMA05, UMA06,    UMA07,  UMA08,    UMA09, UMA10,
                                        UMA11, UMA12,    UMA13, UMA14, UMA15, UMA16,    UMA17,  RESERVE4};
    static_assert(qv::covers(kFields, kSize));
    // The pair rows, horse 1 to 17.
    static constexpr Field kPairRows[] = {UMA01, UMA02, UMA03, UMA04, UMA05, UMA06, UMA07, UMA08, UMA09,
                                          UMA10, UMA11, UMA12, UMA13, UMA14, UMA15, UMA16, UMA17};
};

inline constexpr RecordLayout kOdds = describe<Odds>(7, "odds (forecast 7, final 10)");

namespace detail {
// Row k of the pairs is 7 x (18 - k) wide.
constexpr bool pair_rows_ok()
{
    for (int k = 1; k <= 17; ++k)
        if (Odds::kPairRows[k - 1].width != kPairOddsWidth * (18 - k))
            return false;
    return true;
}
} // namespace detail

static_assert(layout_ok(kOdds) && column_count(kOdds) == 23);
static_assert(detail::pair_rows_ok());
static_assert(Odds::TAN.width == 18 * kWinOddsWidth && Odds::WAKU.width == 36 * kWinOddsWidth);

} // namespace qv::store::layout

#endif
