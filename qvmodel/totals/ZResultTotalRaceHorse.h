// ZResultTotalRaceHorse: one run of the result totals (one horse in one
// past race), read from its runner result record, which it points at (the
// owner of the totals keeps the record readable). A plain value.
#ifndef QVMODEL_ZRESULTTOTALRACEHORSE_H
#define QVMODEL_ZRESULTTOTALRACEHORSE_H

#include "qvbase/records.h"

#include <string>

class ZResultTotalRaceHorse {
public:
    virtual ~ZResultTotalRaceHorse() = default;
    ZResultTotalRaceHorse() = default;
    ZResultTotalRaceHorse(const ZResultTotalRaceHorse &) = default;
    ZResultTotalRaceHorse &operator=(const ZResultTotalRaceHorse &) = default;

    virtual void set(const _tagRACERHREC *run);

    std::string horsename;
    std::string jockeyname; // short name
    std::string stablename; // the trainer's short name
    std::string shozoku;    // "(栗)", "(南)", "(京都)"; "" without a place
    int odds = 0;           // win odds in tenths
    int kaisaikey = 0;      // year × 10000 + meeting × 100 + day
    unsigned short batai = 0;
    short zougen = 999;        // 999 when not announced
    unsigned short kinryo = 0; // tenths of a kilogram
    unsigned short kyori = 0;  // metres
    unsigned char ninki = 0;
    unsigned char chakujun = 0; // 0 when none
    unsigned char cyakfuk = 0;  // 31 落馬 .. 35 除外, 36 降着, 37 繰上げ; 0 none
    // 0 G1(JG1), 1 G2(JG2), 2 G3(JG3), 3 OPEN, 4 1600万下, 5 900万下, 6 500万下,
    // 7 未勝利, 8 新馬・未出走; 255 none of these.
    unsigned char raceclass = 255;
    unsigned char sibada = 0; // 0 turf, 1 dirt, 2 jump
    char utisoto = ' ';       // the inner/outer code as stored
    unsigned char tosu = 0;
    unsigned char kyakushitsu = 0; // 1 逃げ .. 4 追込, 0 unknown
    unsigned char waku = 0;
    unsigned char umaban = 0;
    unsigned char seibetu = 0; // 0 male, 1 female, 2 gelding
    unsigned char age = 0;     // counted the pre-2001 way (one more from 2001)
    unsigned char pace = 0;    // 0 Ｈ (also blank), 1 Ｍ, 2 Ｓ
    unsigned char baba = 255;  // 0 良 .. 3 不良; 255 blank
    bool filtered = false;     // left out by the filter
    char racecode[13] = {};
    char horsecode[8] = {};
    char jockeycode[6] = {};
    char stablecode[6] = {};
    char sirecode[8] = {};
    char bmsirecode[8] = {};
    std::string sirename;
    std::string bmsirename;
    const _tagRACERHREC *record = nullptr;

    // By horse code (unsigned bytes), then by meeting key.
    bool operator<(const ZResultTotalRaceHorse &o) const;
    bool operator==(const ZResultTotalRaceHorse &o) const;
};

#endif
