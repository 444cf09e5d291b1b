// Private to qvoption and its tests: the parts of the records this library
// reads that qvbase/records.h does not name, in the same form. The stored
// files of an earlier installation depend on these offsets.
#ifndef QVOPTION_OPTION_RECORDS_H
#define QVOPTION_OPTION_RECORDS_H

#include "qvbase/records.h"

namespace qv::option::rec {

using qv::covers;
using qv::Field;

// A date as a ticket holds it, yyyymmdd.
struct datefield {
    static constexpr int kSize = 8;
    static constexpr Field YEAR{"YEAR", 0, 4, '0', true};
    static constexpr Field MONTH{"MONTH", 4, 2, '0', true};
    static constexpr Field DAY{"DAY", 6, 2, '0', true};
    static constexpr Field kFields[] = {YEAR, MONTH, DAY};
    static_assert(covers(kFields, kSize));
};

// What two tickets of one race share when they are the same ticket: the bet
// type, the three numbers and the whole amount (bytes 24 to 34 of a bought
// ticket, qvbase's buyticketrec).
struct ticketbet {
    static constexpr Field BET{"BET", 24, 11};
    static_assert(qv::spans(BET, qv::base::rec::buyticketrec::TYPE, qv::base::rec::buyticketrec::AMOUNT));
};

// A theory list entry of an earlier installation (68 bytes): the theory's
// number, a little-endian int32, and its title, zero-terminated or
// blank-padded.
struct oldtheoryentry {
    static constexpr int kSize = 68;
    static constexpr Field CODE{"CODE", 0, 4};
    static constexpr Field TITLE{"TITLE", 4, 64};
    static constexpr Field kFields[] = {CODE, TITLE};
    static_assert(covers(kFields, kSize));
    static_assert(kSize == qv::base::rec::theorynamerec::kSize);
};

// The code of a memo (its memorec CODE field): the main window opens the
// memo's record by its first 12 characters, a race memo's race code.
struct memocode {
    static constexpr int kSize = 20;
    static constexpr Field KEY{"KEY", 0, 12};
    static constexpr Field REST{"REST", 12, 8};
    static constexpr Field kFields[] = {KEY, REST};
    static_assert(covers(kFields, kSize));
    static_assert(kSize == qv::base::rec::memorec::CODE.width);
};

} // namespace qv::option::rec

#endif
