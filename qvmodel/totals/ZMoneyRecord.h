// ZMoneyRecord: one line of a record list of the betting balance: one race
// and bet type, or a group of races (a day, a month, a meeting, a bet type).
// Money in units of 10 yen; rates per mille. A plain value.
#ifndef QVMODEL_ZMONEYRECORD_H
#define QVMODEL_ZMONEYRECORD_H

#include <cstdint>
#include <string>

class ZMoneyRecord {
public:
    std::string racecode;  // 12 characters; a meeting line: its first 8
    std::string kaisaikey; // place 2, year 4, meeting 2, day 2, race 2
    int date = 0;          // yyyymmdd; a month line yyyymm00, a meeting line 0
    std::string kaisai;    // "４京都８"; a meeting line "４京都 "
    int raceno = 0;
    std::string racename;
    int type = 0;         // 1 to 7; 0 for a line of all bet types
    std::int64_t buy = 0; // stake; a sum of a group may pass 32 bits
    double pay = 0;
    double shushi = 0; // pay - buy
    int count = 0;     // races counted (1 on race lines)
    int hit = 0;       // of them with a payout
    int kaishuritsu = 0;
    int tekichuritsu = 0;

    // By date, kaisai, type, buy.
    bool operator<(const ZMoneyRecord &o) const;
    // date, kaisai, type and buy agree.
    bool operator==(const ZMoneyRecord &o) const;
};

#endif
