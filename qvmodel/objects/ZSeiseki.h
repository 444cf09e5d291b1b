// ZSeiseki: one race result with its texts, time records, prizes, payouts,
// running data and runners (in finishing order). A race without a result
// leaves an empty race code, no texts and no runners.
//
// Payout arrays keep the order of the result's entries, the entries in use
// first; a combination of 0 ends each list. Combinations: win and place the
// horse number, bracket quinella tens × 10 + units, quinella, wide and exacta
// first × 100 + second, trio a × 10000 + b × 100 + c. Payouts are yen per
// 100 yen.
#ifndef QVMODEL_ZSEISEKI_H
#define QVMODEL_ZSEISEKI_H

#include "qvmodel/objects/ZMainObject.h"
#include "qvmodel/objects/ZOdds.h"
#include "qvmodel/objects/ZRaceHorse.h"
#include "qvmodel/objects/ZTimeRecord.h"

#include <memory>
#include <string>
#include <vector>

class ZRaceList;

class ZSeiseki : public ZMainObject {
public:
    ZSeiseki(ZHorseDB *database, const ZRaceList *row);
    // The result with its running data (a result stored without running data
    // is read without it) and its runners. A failed lookup leaves error 1002.
    ZSeiseki(ZHorseDB *database, const char *racecode);
    ~ZSeiseki() override;

    int gethorsecount() const { return static_cast<int>(runners_.size()); }
    // Runner i from 0, in finishing order; null outside the range.
    ZRaceHorse *horse(int i);
    // The final odds of the race, made on the first call; null when the race
    // has none (every later call then returns null at once).
    ZOdds *odds();

    std::string racecode;
    std::string label;      // "2001 4京都8 11R"
    std::string racename;   // "第5回 ..." when numbered; "" unnamed
    std::string kaisai;     // "４回京都８日目11R"
    std::string datetext;   // "2001年 4月 8日"
    std::string conditions; // "３歳上500万下 (指定) 定量"
    std::string course;     // "芝右外Ｂ1600m"
    std::string baba;       // 良 稍 重 不
    std::string pace;       // Ｈ Ｍ Ｓ
    std::string tenki;      // 晴 曇 雨 小雨 雪 風
    // "ラップ" with the laps "12.3-11.5-...", or "上り１哩" with the last
    // mile when the result carries no laps.
    std::string timelabel, timetext;
    std::string passing[3]; // after 600, 800 and 1000 m: "35.1"; "" without laps
    std::string agari;      // "4F 47.2 3F 35.4"; "" without four laps
    // The course's own row, the JRA record, the race record.
    ZTimeRecord records[3];
    std::string prizes[6];      // 1st to 6th, "" when none
    std::string addedprizes[4]; // 付加賞; the result holds one
    int racedate = 0;           // yyyymmdd

    // Win (popularity: the winner's own), place, bracket quinella, quinella,
    // wide, exacta, trio: combination, payout, popularity.
    int tan[3] = {}, tanpay[3] = {}, tanninki[3] = {};
    int fuku[5] = {}, fukupay[5] = {};
    int waku[3] = {}, wakupay[3] = {}, wakuninki[3] = {};
    int uma[3] = {}, umapay[3] = {}, umaninki[3] = {};
    int wide[7] = {}, widepay[7] = {}, wideninki[7] = {};
    int umatan[6] = {}, umatanpay[6] = {}, umatanninki[6] = {};
    int sanren[3] = {}, sanrenpay[3] = {}, sanrenninki[3] = {};

    int hsoucnt = 0;                    // departure notes in use
    std::string hsou[6];                // each trimmed, at most 80 bytes
    int keikacnt = 0;                   // passing-order entries in use
    std::string keikacode[9], keika[9]; // segment code (ZUtil::gettukamidashi) and text

private:
    void load(const char *code);
    std::vector<ZRaceHorse> runners_;
    std::unique_ptr<ZOdds> odds_;
    bool odds_looked_up_ = false;
};

#endif
