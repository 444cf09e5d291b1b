// ZRaceTotalEx: totals over a list of past races: per bet kind the number of
// payouts and their lowest, highest and average amount (yen per 100 yen),
// and over the runners of those races how often each frame, horse number
// and popularity finished first, second, third or worse, with rates.
//
// The race-totals window reads the members directly. A row is nine int:
// 1st, 2nd, 3rd, other (scratched and excluded runners are not counted),
// then 勝率, 連対率, 3着内率, 2着率, 3着率 per mille of the row's runs, halves
// up. Failures raise 1002 on the database object with the text
// "ZRaceTotalEx" and the line of the failing lookup (66 the runners of the
// condition, 90 a race, 100 its runners); the totals of the races handled
// before stay, unfinished (no averages, no rates). Not copyable.
#ifndef QVMODEL_ZRACETOTALEX_H
#define QVMODEL_ZRACETOTALEX_H

#include "qvbase/records.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class ZHorseDB;
class ZSearchDetailRace;
struct _tagSCMD;

class ZRaceTotalEx {
public:
    // The race-totals window refuses a search of more races.
    static constexpr int kMaxRaces = 4000;

    explicit ZRaceTotalEx(ZHorseDB *database);
    virtual ~ZRaceTotalEx();
    ZRaceTotalEx(const ZRaceTotalEx &) = delete;
    ZRaceTotalEx &operator=(const ZRaceTotalEx &) = delete;

    // The payouts of a block of race results and the places of the runners
    // the condition finds; keeps a copy of the block (getdata). 0, or -1 (an
    // empty block, without an error).
    virtual int exec(_tagRACERMREC *races, _tagSCMD *condition);
    // The payouts and places of the listed races (n × 12 characters); races
    // without a result or without runners are left out and not listed.
    // 0 (also for n <= 0), or -1.
    virtual int exec(int n, const char *codes);
    virtual void setcondstring(ZSearchDetailRace *search);
    // The races of the second exec that entered the totals.
    virtual int getracecnt();
    virtual std::string getracecode(int i); // "" out of range

private:
    virtual int infoset(const _tagRACERMREC *race);
    virtual void infosetsub(int kind, int amount);
    virtual void infoend();
    virtual void resultset(const void *runners);
    virtual void resultend();

public:
    // The copy of the race block of the first exec, the object's; null when
    // none. release frees it.
    _tagRACERMREC *getdata() { return data; }
    void release();

    std::array<std::string, 12> condition; // the race search's texts
    // 単勝, 複勝, 枠連, 馬連, ワイド, 馬単, ３連複: count, lowest, highest,
    // average (the running sum until the totals are finished).
    int haito[7][4] = {};
    int waku[8][9] = {};    // frames 1 to 8
    int umaban[18][9] = {}; // horse numbers 1 to 18
    int ninki[18][9] = {};  // popularities 1 to 18

protected:
    ZHorseDB *db;
    std::vector<std::string> racecode;
    _tagRACERMREC *data = nullptr;

private:
    std::int64_t sums_[7] = {}; // the running sums, which may pass 32 bits
    void clear();
    int fail(int line);
};

#endif
