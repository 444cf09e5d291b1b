// ZResultTotal: how a set of runs turned out, one category at a time. It
// loads the runs once, from a runner search (every run of its result) or
// from the race list of a detailed race search (every runner of the races,
// or only the runs of a given horse, sire, jockey, stable or dam sire), and
// then counts, for one of 21 categories, how many runs of each value of the
// category finished first, second, third or worse, with their rates.
//
// Categories 0 to 4 (horse, sire, dam sire, jockey, stable), 13 (distance)
// and 14 (course) group the runs by the values that occur, sorted by their
// counts; the others have fixed rows. A run scratched (取消) or excluded
// (除外) is counted nowhere; a filter (setfilter) leaves runs out.
//
// Loading and counting report through the progress callback, which cancels
// with a zero return: the call then returns 1. A cancelled load leaves no
// runs; a cancelled grouped category no rows; a cancelled fixed category the
// counts of the runs before it, with their rates. A failed lookup returns -1
// with 1002 on the database object and leaves no runs.
//
// The record-totals window reads the condition texts and the rows directly.
// Runs loaded from a runner search point into that search's result block:
// the search must outlive them. Not copyable.
#ifndef QVMODEL_ZRESULTTOTAL_H
#define QVMODEL_ZRESULTTOTAL_H

#include "qvmodel/objects/ZRaceHorse.h"
#include "qvmodel/totals/ZResultTotalHorse.h"
#include "qvmodel/totals/ZResultTotalRaceHorse.h"
#include "qvmodel/totals/ZResultTotalRec.h"
#include "qvutil/qvutil.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class ZHorseDB;
class ZResultTotal;
class ZSearchDetailRace;
class ZSearchRaceHorse;

// One category: its tab title, the title of its name column, its counting
// operation and whether the window may hide rows of few runs.
struct _tagZResultTotalInfo {
    const char *title;
    const char *detail;
    int (ZResultTotal::*total)();
    bool countfilter;
};

class ZResultTotal {
public:
    using Callback = int (*)(int current, int total, const char *text);
    // The record-totals window refuses a runner search of more runs.
    static constexpr int kMaxRuns = 10000;

    explicit ZResultTotal(ZHorseDB *database);
    virtual ~ZResultTotal();
    ZResultTotal(const ZResultTotal &) = delete;
    ZResultTotal &operator=(const ZResultTotal &) = delete;

    // The runs of the search's result block: 0 (also for a search without
    // runs, which leaves the earlier runs), 1 cancelled.
    virtual int setcondition(ZSearchRaceHorse *search);
    // The runs of n races (codes: n × 12 characters); the entity codes (null
    // or "" for none) narrow them. With an entity and a search by period or
    // by meeting, the entity's runs of the search's dates are fetched and
    // kept when their race is listed; else every runner of every race is
    // fetched and kept when it carries every given code. -1 for n < 1 or a
    // failure, 1 cancelled, else 0. Without a search object the runners of
    // the races are fetched.
    virtual int setcondition(ZSearchDetailRace *search, int n, const char *codes, const char *horse, const char *sire,
                             const char *jockey, const char *stable, const char *damsire);
    virtual int getcategorycount();
    // The category's title and name-column title; "" for i outside 0 to 20.
    virtual void getcategoryname(int i, std::string &title, std::string &detail);
    virtual bool iscountfilter(int i);
    // Computes category i into the rows: 0, 1 cancelled, -1 for i outside
    // 0 to 20 (nothing changes).
    virtual int exec(int i);
    virtual int getresultcount();
    // Row i, the object's; null out of range.
    virtual ZResultTotalRec *getresult(int i);
    // Marks the runs left out: popularity outside min to max (when either is
    // not 0); an age without its bit (bit age − 3 for ages 3 to 9, any bit
    // from 7 up for 10 and older; -1 none); odds outside min to max (tenths,
    // when either is not 0); a class without bit 8 − class (511 none); a
    // surface without its bit (1 turf, 2 dirt, 4 jump; 7 none). 0, 0, -1, 0,
    // 0, 511, 7 clears every mark.
    virtual void setfilter(int ninkimin, int ninkimax, int agebits, int oddsmin, int oddsmax, int classbits,
                           int surfacebits);
    virtual void setcallback(Callback callback);
    virtual int getracecount();
    // out becomes the runner of run i (built once for repeated calls);
    // unchanged for i out of range.
    virtual void race(int i, ZRaceHorse &out);
    // Condition texts 0 to 11 from the search, 12 to 16 the names of the
    // given horse, sire, jockey, stable and dam sire ("" for none or not
    // found; a failed lookup keeps the text and leaves 1002).
    virtual void setcondstring(ZSearchDetailRace *search, const char *horse, const char *sire, const char *jockey,
                               const char *stable, const char *damsire);

protected:
    // The loaders: 0, 1 cancelled, -1 failed (1002).
    virtual int setracehorse();
    virtual int setracehorse_ex1();
    virtual int setracehorse_ex2();
    virtual int sethorse();

public:
    static const _tagZResultTotalInfo totalinfo[21];

    // Texts of the detailed race search (0 to 11) and of the given entities.
    std::array<std::string, 17> condition;

protected:
    std::vector<std::string> racecodes;      // the race list of the last load
    std::vector<ZResultTotalRaceHorse> runs; // by horse code, then meeting
    std::vector<ZResultTotalHorse> horses;   // one per horse of the runs
    std::vector<ZResultTotalRec> rows;       // of the category last computed
    char horsecode[8] = {};
    char sirecode[8] = {};
    char bmsirecode[8] = {};
    char jockeycode[6] = {};
    char stablecode[6] = {};
    int category = -1;
    Callback callback = nullptr;
    ZHorseDB *db;
    int racekind = 2; // 0 by period, 1 by year and meeting, 2 by race name
    int racerange[7] = {};
    ZRaceHorse cached;
    int cachedindex = -1;

private:
    int total_horse();
    int total_sire();
    int total_bmsire();
    int total_jockey();
    int total_stable();
    int total_ninki();
    int total_odds();
    int total_kyaku();
    int total_wakuban();
    int total_umaban();
    int total_seirei();
    int total_month();
    int total_place();
    int total_distance();
    int total_course();
    int total_class();
    int total_pace();
    int total_baba();
    int total_bataiju();
    int total_zougen();
    int total_kinryo();

    int total_hash(int grouping);
    void gethashcode(const ZResultTotalRaceHorse &run, int grouping, std::string &key, std::string &name, int &kind,
                     std::string &code);
    const ZResultTotalHorse *findhorse(const char *horse);
    int total_nohash(int rowset);
    void total_nhsetcategory(int rowset);
    int total_nhgetno(int rowset, const ZResultTotalRaceHorse &run);
    int addresult(ZResultTotalRec &row, const ZResultTotalRaceHorse &run);
    void setratio();

    // The runner records fetched for the runs.
    std::vector<qv::Block> blocks_;
    // Whether a runner record carries every given entity code: 1, 0, or -1
    // when the dam sire's horse cannot be looked up.
    int passes(qv::ConstRecord runner);
    std::map<std::string, bool> damsire_checked_;
    void clearall();
    bool progress(int current, int total, const char *text);
    void add_runs(const qv::Block &block, const std::vector<std::string> *listed, int &failed);
};

#endif
