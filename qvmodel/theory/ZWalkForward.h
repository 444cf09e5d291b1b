// ZWalkForward: the genetic theory search judged on races it did not see.
// A race list is split by date into steps: the search fits on the races of
// a fitted period (say 24 months), its best theory is replayed on the races
// of the test period that follows (the next 3 months), and the cut moves on
// (by 3 months). Races are never shuffled across time, and no race is both
// fitted and tested in one step. Each step's row holds the best genome's
// fitness and rates on the fitted races beside the theory's recovery on the
// test races with its bootstrap interval, its hit rate with the binomial
// interval, and two baselines on the same test races: the favourite
// (ZFavouriteKaishu) and the takeout (buying every combination). The test
// races of all steps are pooled for one recovery with its interval, and the
// theory's pooled recovery is set against the favourite's by a paired
// bootstrap.
//
// exec takes a ZTheoryMaker whose data is ready for the whole race list
// (calc, or load of a data file): each step's search runs on a searcher of
// its own that loads the fitted races' ranks from a data file written into
// the work folder (and removed after). The tests replay the theory through
// ZOutcomeKaishu, which reads the database. The progress function is called
// on the caller's thread; returning false cancels, and the rows of the
// finished steps stay.
//
// Results: 0 done, 1 cancelled, -1 failed (getfault says why; the rows
// before stay). Nothing is reported on the database object.
#ifndef QVMODEL_ZWALKFORWARD_H
#define QVMODEL_ZWALKFORWARD_H

#include "qvmodel/theory/ZOutcomeKaishu.h"
#include "qvmodel/theory/ZRateInterval.h"
#include "qvmodel/theory/ZTheory.h"
#include "qvmodel/theory/ZTheoryMaker.h"
#include "qvbase/records.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ZHorseDB;

// One step of the split: months as year × 12 + month - 1, the first
// included and the last excluded; races as indexes into the race list in
// date order.
struct ZWalkForwardStep {
    int fitfirst = 0, fitend = 0;   // the fitted period
    int testfirst = 0, testend = 0; // the test period, from fitend
    std::vector<int> fit, test;
};

// What one step found.
struct ZWalkForwardRow {
    ZWalkForwardStep step;
    EVALVALUE fitted;                // the best genome on the fitted races
    ZTheory theory;                  // its eight items
    ZInterval test;                  // the theory's recovery on the test races
    ZInterval testhit;               // its hit rate
    ZInterval favourite;             // the favourite's recovery on the same races
    ZInterval field;                 // buying every combination
    std::vector<ZRaceOutcome> races; // the theory's test races
};

struct ZWalkForwardSettings {
    int fitmonths = 24, testmonths = 3, stepmonths = 3;
    // A step is made only when its periods hold this many races each.
    int minfitraces = 100, mintestraces = 30;
    int maxsteps = 0; // 0: every step the list allows
    int generations = 30;
    int bettype = 3; // win
    ZTheoryOption options[5] = {};
    bool defaultoptions = true; // options from ZTheoryResult::defaultoptions
    double hitweight = 0, recoveryweight = 1;
    unsigned seed = 1; // step k searches with seed + k; the bootstraps draw from it too
    int threads = 0;   // of each search: 0 every core
    int resamples = ZRateInterval::kResamples;
    char noitem[256] = {};
    std::string workdir; // where the fitted races' data files go
};

struct ZWalkForwardProgress {
    int step = 0, steps = 0; // 1 to steps
    int generation = 0;      // of the step's search, 0 outside it
    int race = 0, races = 0; // of a replay on test races, 0 outside it
};

// What a page shows of a walk-forward: its rows and pooled figures.
struct ZWalkForwardSummary {
    ZWalkForwardSettings settings;
    std::vector<ZWalkForwardRow> rows;
    ZInterval pooled, favourite, field, versus; // as ZWalkForward's pooled functions give them
    int steps = 0, races = 0;
    bool ranked = true; // the searcher's data was ready
    bool cancelled = false;
    std::string fault;
};

class ZWalkForward {
public:
    using Progress = std::function<bool(const ZWalkForwardProgress &)>;

    explicit ZWalkForward(ZHorseDB *db) : db_(db) {}

    // The steps of a race list (12-character codes, any order; the indexes
    // are into that list) under the settings' periods and minimums.
    static std::vector<ZWalkForwardStep> split(const std::vector<std::string> &codes,
                                               const ZWalkForwardSettings &settings);

    void setprogress(Progress progress) { progress_ = std::move(progress); }
    int exec(ZTheoryMaker &ranked, const ZWalkForwardSettings &settings);

    const std::vector<ZWalkForwardRow> &getrows() const { return rows_; }
    // The steps the last exec split the list into (also when it failed).
    int getstepcount() const { return steps_; }
    int getracecount() const { return races_; }
    bool iscancelled() const { return cancelled_; }
    const std::string &getfault() const { return fault_; }
    const ZWalkForwardSettings &getsettings() const { return settings_; }

    // The test races of every finished step pooled: the theory's recovery,
    // the favourite's, the takeout's, and the theory's minus the
    // favourite's over the same races (an interval holding 0: not
    // distinguishable).
    ZInterval pooled() const;
    ZInterval pooledfavourite() const;
    ZInterval pooledfield() const;
    ZInterval pooledversus() const;
    ZWalkForwardSummary summary() const;

private:
    bool fit(ZTheoryMaker &ranked, const ZWalkForwardStep &step, int index, ZWalkForwardRow &row);
    bool test(ZTheoryMaker &ranked, const ZWalkForwardStep &step, int index, ZWalkForwardRow &row);
    // The favourite's outcome of race i of the list (run once for a race).
    bool favourites(ZTheoryMaker &ranked, const std::vector<int> &races, int index);
    bool report(const ZWalkForwardProgress &p);
    std::uint64_t bootseed(int step) const;

    ZHorseDB *db_;
    Progress progress_;
    ZWalkForwardSettings settings_;
    std::vector<ZWalkForwardRow> rows_;
    // Per race of the list: whether the favourite was replayed, whether it
    // counted, and its outcome.
    std::vector<signed char> favdone_;
    std::vector<ZRaceOutcome> fav_;
    int steps_ = 0, races_ = 0;
    bool ranked_ = true;
    bool cancelled_ = false;
    std::string fault_;
};

#endif
