// ZHaito: the payouts of one race as the betting balance reads them, with
// the race's meeting texts and name. A plain value.
//
// Each payout table lists the combination keys of its entries ([0]) and
// their payouts in yen per 100 yen ([1]). A key is horse × 10000 for 単勝 and
// 複勝, first × 10000 + second × 100 for the pairs (brackets for 枠連), and
// first × 10000 + second × 100 + third for ３連複; an empty entry has key 0
// and ends the table.
#ifndef QVMODEL_ZHAITO_H
#define QVMODEL_ZHAITO_H

#include "qvbase/records.h"

#include <string>

class ZHaito {
public:
    char code[13] = {};      // the race code
    char kaisaikey[13] = {}; // place 2, year 4, meeting 2, day 2, race 2
    int date = 0;            // yyyymmdd
    std::string kaisai;      // "４京都８"
    int raceno = 0;
    // The name padded or cut to 16 bytes (an unnamed race: its age
    // condition), then the grade or class text.
    std::string racename;
    int tansho[2][3] = {};
    int fukusho[2][5] = {};
    int wakuren[2][3] = {};
    int umaren[2][3] = {};
    int wide[2][7] = {};
    int umatan[2][6] = {};
    int sanren[2][3] = {};

    // Fills everything from a race result record.
    void set(const _tagRACERMREC *race);
    // The payout in yen per 100 yen of a key for ticket type 1 to 7: that of
    // the first entry with the key (a dead heat lists a key twice), 0 when
    // the key is not paid.
    int payout(int type, int key) const;

    // By the 12 bytes of the code.
    bool operator<(const ZHaito &o) const;
    bool operator==(const ZHaito &o) const;
};

#endif
