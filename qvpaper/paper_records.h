// Private to qvpaper and its tests: the parts of the records the pages read
// that qvbase/records.h does not name, in its form: the cells and runs of the
// odds record (oddsrec) and the parts of the times.
#ifndef QVPAPER_PAPER_RECORDS_H
#define QVPAPER_PAPER_RECORDS_H

#include "qvbase/records.h"

namespace qv::paper {

// One odds text of a win or bracket-quinella field (oddsrec TAN, WAKU):
// cell i of the field is inner<shortodds>(field, i).
struct shortodds {
    static constexpr int kSize = qv::base::rec::oddsrec::kShortWidth;
    static constexpr Field TEXT{"TEXT", 0, kSize};
    static constexpr Field kFields[] = {TEXT};
    static_assert(covers(kFields, kSize));
};

// One quinella odds text of the run of pairs (oddsspan PAIRS).
struct pairodds {
    static constexpr int kSize = qv::base::rec::oddsrec::kPairWidth;
    static constexpr Field TEXT{"TEXT", 0, kSize};
    static constexpr Field kFields[] = {TEXT};
    static_assert(covers(kFields, kSize));
};

// Runs of fields of the odds record read as one.
struct oddsspan {
    // The race code and the bytes after it up to the odds' own fields: what
    // a blank odds record copies from the race card.
    static constexpr Field HEAD{"HEAD", 0, 104};
    // UMA01 to UMA17: the 153 pairs, (1,2) .. (1,18), (2,3) .. (17,18).
    static constexpr Field PAIRS{"PAIRS", 383, 1071};
    using od = qv::base::rec::oddsrec;
    static_assert(HEAD.off == od::RACECD.off && HEAD.end() == od::YMFLG.off);
    static_assert(HEAD.end() <= qv::base::rec::racedrec::kSize);
    static_assert(PAIRS.off == od::UMA01.off && PAIRS.end() == od::UMA17.end());
    static_assert(PAIRS.width == od::kPairs * pairodds::kSize);
};

// A clock time hhmm (the odds' announcement).
struct clocktime {
    static constexpr int kSize = 4;
    static constexpr Field HOUR{"HOUR", 0, 2, '0', true};
    static constexpr Field MINUTE{"MINUTE", 2, 2, '0', true};
    static constexpr Field kFields[] = {HOUR, MINUTE};
    static_assert(covers(kFields, kSize));
};

// A finishing time as the records hold it (KTIME, the records' times):
// minutes, seconds, tenths.
struct runtime {
    static constexpr int kSize = 4;
    static constexpr Field MINUTES{"MINUTES", 0, 1};
    static constexpr Field SECONDS{"SECONDS", 1, 2};
    static constexpr Field TENTHS{"TENTHS", 3, 1};
    static constexpr Field kFields[] = {MINUTES, SECONDS, TENTHS};
    static_assert(covers(kFields, kSize));
};

} // namespace qv::paper

#endif
