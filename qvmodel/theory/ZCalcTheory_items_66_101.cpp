// The item calculators of items 66 to 101: the jockey's places against field
// size and with the runner's stable, course, distance and class records of
// the horse, jockey and stable, the long-shot expectation, the rating, and
// second- and third-place rates. Each member is listed in the registration
// table at the end of this file.
//
// A run whose runner count (or, in item 78, popularity) would make a divisor
// 0 is passed over as if it were not in the list.
#include "qvmodel/theory/ZCalcTheory.h"

#include "qvmodel/theory/theory_internal.h"

#include <algorithm>
#include <climits>
#include <cstring>

using qv::model::Counts;
using qv::model::Horse;
using qv::model::Jockey;
using qv::model::rate_cell;
using qv::model::Stable;
using qv::model::wide_rate_cell;

// Which runs a counting item takes: a condition left at its default takes
// every run.
struct ZCalcTheory::RunFilter {
    char course = 0;                  // the run's course type; 0 any
    int place = -1;                   // the run's place number; -1 any
    int from = INT_MIN, to = INT_MAX; // the run's distance, both ends included
    int raceclass = -1;               // the run's race class code; -1 any
    bool placed = false;              // only runs with a finishing place

    // Bitwise rather than short-circuit: the runs of a list meet the
    // conditions in no pattern a branch could learn.
    template <class Run> bool operator()(const Run &run) const
    {
        return ((course == 0) | (run.coursetype == course)) & ((place < 0) | (run.placeno == place)) &
               (run.distance >= from) & (run.distance <= to) & ((raceclass < 0) | (run.raceclass == raceclass)) &
               (!placed | (run.chakujun != 0));
    }
    // The runs with a place on a course type in the distance band at any
    // racecourse (items 72 to 77, 81 and 86).
    static RunFilter placed_in_band(char course, int distance, int range)
    {
        return {.course = course, .from = distance - range, .to = distance + range, .placed = true};
    }
    // The bins that hold the runs this filter takes in the race (band -1:
    // none do; the runs with a place are taken from them by countsof).
    BinPick bins(const ZCalcTheory &race) const
    {
        const BinPick none{.band = -1};
        BinPick p{.course = course != 0, .place = place >= 0};
        if ((course != 0 && course != race.coursetype) || (place >= 0 && place != race.placeno))
            return none;
        if (from != INT_MIN || to != INT_MAX) {
            const long long range = static_cast<long long>(race.distance) - from;
            if (range < 0 || range > 600 || to != race.distance + range)
                return none;
            p.band = BinPick::band_of(static_cast<int>(range));
        }
        if (raceclass >= 0) {
            if (raceclass != race.raceclass || p.course || p.place || p.band != BinPick::kAnyDistance)
                return none;
            p.of = BinPick::Of::raceclass;
        }
        return p;
    }
};

// ---- Helpers ------------------------------------------------------------------------------

void ZCalcTheory::placecounts(RunList list, int months, const RunFilter &keep, Counts *out)
{
    // A horse's runs before the race take no period.
    const qv::model::PlaceCountMemo::Key key{static_cast<int>(list),
                                             list == RunList::horse ? 0 : months,
                                             keep.course,
                                             keep.place,
                                             keep.from,
                                             keep.to,
                                             keep.raceclass,
                                             keep.placed};
    if (const Counts *kept = placememo_->find(key)) {
        std::copy_n(kept, horsecount, out);
        return;
    }
    countplaces(list, months, keep, out);
    placememo_->keep(key, out, horsecount);
}

void ZCalcTheory::forgetplacecounts()
{
    placememo_->clear();
    if (binmemo_)
        binmemo_->clear();
}

void ZCalcTheory::countplaces(RunList list, int months, const RunFilter &keep, Counts *out)
{
    auto tally = [&](const auto &run, qv::model::PlaceTally &t) { t.add(run.chakujun, keep(run)); };
    switch (list) {
    case RunList::horse:
        if (!horseloaded)
            horsesearch();
        for (int r = 0; r < horsecount; ++r) {
            qv::model::PlaceTally t;
            eachbefore(horseruns[r], [&](const Horse &run) { tally(run, t); });
            out[r] = t.counts();
        }
        return;
    case RunList::jockey:
        if (!jockeyloaded)
            jockeysearch(months);
        if (const BinPick pick = keep.bins(*this); const Bins *bins = binned(list, months, pick)) {
            for (int r = 0; r < horsecount; ++r)
                out[r] = countsof(bins[r].pick(pick), keep.placed);
            return;
        }
        for (int r = 0; r < horsecount; ++r) {
            qv::model::PlaceTally t;
            eachinperiod(jockeyruns[r], months, [&](const Jockey &run) { tally(run, t); });
            out[r] = t.counts();
        }
        return;
    case RunList::stable:
    case RunList::sire: break;
    }
    if (!stableloaded)
        stablesearch(months);
    Counts stable[kRunners];
    const BinPick pick = keep.bins(*this);
    const Bins *bins = binned(RunList::stable, months, pick);
    for (int k = 0; k < stablecount && bins; ++k)
        stable[k] = countsof(bins[k].pick(pick), keep.placed);
    for (int k = 0; k < stablecount && !bins; ++k) {
        qv::model::PlaceTally t;
        eachinperiod(stableruns[k], months, [&](const Stable &run) { tally(run, t); });
        stable[k] = t.counts();
    }
    for (int r = 0; r < horsecount; ++r) {
        int k = stableentry(r);
        out[r] = k >= 0 ? stable[k] : Counts{};
    }
}

void ZCalcTheory::rankvalues(Values &v, bool higherisbetter, int *ranks)
{
    for (int r = 0; r < horsecount; ++r)
        if (mark[r] == 10)
            v.has[r] = false;
    setrank(horsecount, higherisbetter, v.has, v.value, ranks);
}

int ZCalcTheory::rankshare(int index, RunList list, int months, const RunFilter &keep, PlaceShare share,
                           std::string (*cell)(double), const char *header, int *ranks, bool ranksonly)
{
    Counts counts[kRunners];
    placecounts(list, months, keep, counts);
    auto shared = [share](const Counts &c) {
        switch (share) {
        case PlaceShare::first: return c.first;
        case PlaceShare::toptwo: return c.first + c.second;
        case PlaceShare::topthree: return c.first + c.second + c.third;
        case PlaceShare::second: return c.second;
        case PlaceShare::third: break;
        }
        return c.third;
    };
    Values v;
    for (int r = 0; r < horsecount; ++r) {
        if (counts[r].total() > 0) {
            v.value[r] = static_cast<double>(shared(counts[r])) / counts[r].total();
            v.has[r] = true;
        }
    }
    rankvalues(v, true, ranks);
    if (ranksonly)
        return 0;
    const bool withstable = list == RunList::stable;
    if (withstable)
        setcolumns(index, {"厩舎名", header});
    else
        setcolumns(index, {header});
    const int column = withstable ? 1 : 0;
    for (int r = 0; r < horsecount; ++r) {
        if (withstable)
            text(index, r, 0) = stablename[r];
        text(index, r, column) = v.has[r] ? cell(v.value[r]) : "";
    }
    return 0;
}

int ZCalcTheory::rankfirsts(int index, RunList list, int months, const RunFilter &keep, int *ranks, bool ranksonly)
{
    Counts counts[kRunners];
    placecounts(list, months, keep, counts);
    Values v;
    for (int r = 0; r < horsecount; ++r) {
        v.value[r] = counts[r].first;
        v.has[r] = counts[r].total() > 0;
    }
    rankvalues(v, true, ranks);
    if (!ranksonly)
        placecolumns(index, counts, v.has, list == RunList::stable, 3, false);
    return 0;
}

void ZCalcTheory::placecolumns(int index, const Counts *counts, const bool *has, bool withstable, int width,
                               bool always)
{
    if (withstable)
        setcolumns(index, {"厩舎名", "１着", "２着", "３着", "着外"});
    else
        setcolumns(index, {"１着", "２着", "３着", "着外"});
    const int first = withstable ? 1 : 0;
    for (int r = 0; r < horsecount; ++r) {
        if (withstable)
            text(index, r, 0) = stablename[r];
        const Counts &c = counts[r];
        const int n[4] = {c.first, c.second, c.third, c.other};
        for (int j = 0; j < 4; ++j) {
            std::string &cell = text(index, r, first + j);
            if (has[r] || always)
                qv::model::put_count_cell(cell, n[j], width);
            else
                cell.clear();
        }
    }
}

// ---- The jockey's places ---------------------------------------------------------------------

// Item 66 "騎手着順評価": the average of place over runner count of the
// jockey's newest m runs in the last m months (m the one parameter); runs
// without a place 1 to 27 (or without a runner count) do not count toward
// m. Lower first. For m up to 5 the columns show the counted runs one by
// one, else the average.
int ZCalcTheory::calc_jockeychaku(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    if (!jockeyloaded)
        jockeysearch(months);
    constexpr int kShown = 5;
    struct Shown {
        int place = 0, runners = 0;
    };
    Values v;
    Shown shown[kRunners][kShown];
    int counted[kRunners] = {};
    for (int r = 0; r < horsecount; ++r) {
        double sum = 0;
        int &n = counted[r];
        eachinperiod(jockeyruns[r], months, [&](const Jockey &run) {
            if (n >= months)
                return false;
            if (run.chakujun < 1 || run.chakujun > 27 || run.tosu == 0)
                return true;
            sum += static_cast<double>(run.chakujun) / run.tosu;
            if (n < kShown)
                shown[r][n] = {run.chakujun, run.tosu};
            return ++n < months;
        });
        if (n > 0) {
            v.value[r] = sum / n;
            v.has[r] = true;
        }
    }
    rankvalues(v, false, ranks);
    if (ranksonly)
        return 0;
    if (months < 1 || months > kShown) {
        setcolumns(index, {"着順/頭数平均"});
        for (int r = 0; r < horsecount; ++r)
            text(index, r, 0) = v.has[r] ? qv::model::ratio_cell(v.value[r]) : "";
        return 0;
    }
    // Column j holds the (months - j)-th newest counted run: the newest last.
    result_->itemcolumns[index] = months;
    for (int j = 0; j < months; ++j)
        result_->itemheader[index][j] = qv::format("%d走前", months - j);
    for (int r = 0; r < horsecount; ++r)
        for (int j = 0; j < months; ++j) {
            const int k = months - 1 - j;
            const Shown run = k < counted[r] ? shown[r][k] : Shown{};
            text(index, r, j) = v.has[r] ? qv::model::run_cell(run.place, run.runners) : "";
        }
    return 0;
}

// Item 67 "騎手トレーナー実績": the jockey's places in the period on horses of
// the runner's own stable, scored 3, 2, 1 for the first three places and -1
// otherwise; higher first. The columns show the stable and the counts.
int ZCalcTheory::calc_jockeystable(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    if (!jockeyloaded)
        jockeysearch(months);
    Values v;
    Counts counts[kRunners];
    for (int r = 0; r < horsecount; ++r) {
        if (stablecode[r][0] == 0)
            continue; // no stable to ride for
        eachinperiod(jockeyruns[r], months, [&](const Jockey &run) {
            if (std::strcmp(run.stablecode, stablecode[r]) == 0)
                qv::model::add_place(counts[r], run.chakujun);
        });
        if (counts[r].total() > 0) {
            v.value[r] = qv::model::place_score(counts[r]);
            v.has[r] = true;
        }
    }
    rankvalues(v, true, ranks);
    if (!ranksonly)
        placecolumns(index, counts, v.has, true, 3, false);
    return 0;
}

// Item 71 "騎手ｺｰｽ適性": the jockey's firsts in the period on the race's
// course type; higher first. The columns show the four counts.
int ZCalcTheory::calc_jockeycoursetekisei(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    return rankfirsts(index, RunList::jockey, months, {.course = coursetype}, ranks, ranksonly);
}

// Item 90 "騎手ｸﾗｽ実績": the jockey's firsts in the period in races of the
// race's class; higher first. Every runner whose jockey list holds a run has
// a value, 0 possible; every runner shows the four counts.
int ZCalcTheory::calc_jockeyclassjisseki(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    Counts counts[kRunners];
    placecounts(RunList::jockey, months, {.raceclass = raceclass}, counts);
    Values v;
    for (int r = 0; r < horsecount; ++r) {
        v.value[r] = counts[r].first;
        v.has[r] = !jockeyruns[r].empty();
    }
    rankvalues(v, true, ranks);
    for (int r = 0; r < horsecount; ++r)
        if (!v.has[r])
            counts[r] = Counts{}; // an excluded runner shows zeros too
    if (!ranksonly)
        placecolumns(index, counts, v.has, false, 4, true);
    return 0;
}

// ---- Course and distance records ---------------------------------------------------------------

// Item 68 "競走馬ｺｰｽ実績": the horse's firsts over its runs before the race on
// the race's course type at its racecourse in the distance band (a run
// without a place counts); higher first.
int ZCalcTheory::calc_horsecoursejisseki(ZTheory *, int index, int range, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::horse, 0,
                     {.course = coursetype, .place = placeno, .from = distance - range, .to = distance + range},
                     PlaceShare::first, wide_rate_cell, "勝率", ranks, ranksonly);
}

// Item 69 "騎手ｺｰｽ実績": as item 68 over the jockey's runs in the period.
int ZCalcTheory::calc_jockeycoursejisseki(ZTheory *, int index, int range, int months, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::jockey, months,
                     {.course = coursetype, .place = placeno, .from = distance - range, .to = distance + range},
                     PlaceShare::first, wide_rate_cell, "勝率", ranks, ranksonly);
}

// Item 70 "トレーナーｺｰｽ実績": as item 68 over the stable's runs in the
// period, shared by the stable's runners.
int ZCalcTheory::calc_stablecoursejisseki(ZTheory *, int index, int range, int months, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::stable, months,
                     {.course = coursetype, .place = placeno, .from = distance - range, .to = distance + range},
                     PlaceShare::first, wide_rate_cell, "勝率", ranks, ranksonly);
}

// Items 72, 74 and 76 "競走馬ｺｰｽ勝率", "競走馬ｺｰｽ連対率", "競走馬ｺｰｽ３着内率":
// the horse's placed runs before the race on the race's course type in the
// distance band at any racecourse; higher first.
int ZCalcTheory::calc_horsecourseshoritsu(ZTheory *, int index, int range, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::horse, 0, RunFilter::placed_in_band(coursetype, distance, range),
                     PlaceShare::first, rate_cell, "勝率", ranks, ranksonly);
}

int ZCalcTheory::calc_horsecourserentai(ZTheory *, int index, int range, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::horse, 0, RunFilter::placed_in_band(coursetype, distance, range),
                     PlaceShare::toptwo, rate_cell, "連対率", ranks, ranksonly);
}

int ZCalcTheory::calc_horsecourse3chakunai(ZTheory *, int index, int range, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::horse, 0, RunFilter::placed_in_band(coursetype, distance, range),
                     PlaceShare::topthree, rate_cell, "３着内率", ranks, ranksonly);
}

// Items 73, 75 and 77 "騎手ｺｰｽ勝率", "騎手ｺｰｽ連対率", "騎手ｺｰｽ３着内率": as
// items 72, 74 and 76 over the jockey's runs in the period.
int ZCalcTheory::calc_jockeycourseshoritsu(ZTheory *, int index, int range, int months, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::jockey, months, RunFilter::placed_in_band(coursetype, distance, range),
                     PlaceShare::first, rate_cell, "勝率", ranks, ranksonly);
}

int ZCalcTheory::calc_jockeycourserentai(ZTheory *, int index, int range, int months, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::jockey, months, RunFilter::placed_in_band(coursetype, distance, range),
                     PlaceShare::toptwo, rate_cell, "連対率", ranks, ranksonly);
}

int ZCalcTheory::calc_jockeycourse3chakunai(ZTheory *, int index, int range, int months, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::jockey, months, RunFilter::placed_in_band(coursetype, distance, range),
                     PlaceShare::topthree, rate_cell, "３着内率", ranks, ranksonly);
}

// ---- The horse's long-shot expectation and the rating --------------------------------------------

// Item 78 "穴馬期待度": 100 × the mean over the horse's runs before the race
// of what each run earns: a win 1 / (R − P + 1), a second 0.5 / (R − P + 1),
// and every place 1 to 27 P / (R × place), with R the run's runner count and
// P its popularity; other places earn nothing but count. Higher first.
int ZCalcTheory::calc_horseana(ZTheory *, int index, int *ranks, bool ranksonly)
{
    if (!horseloaded)
        horsesearch();
    Values v;
    for (int r = 0; r < horsecount; ++r) {
        double sum = 0;
        int runs = 0;
        eachbefore(horseruns[r], [&](const Horse &run) {
            const int R = run.tosu, P = run.ninki, f = run.chakujun;
            if (R == 0 || ((f == 1 || f == 2) && R - P + 1 == 0))
                return;
            ++runs;
            if (f == 1)
                sum += 1.0 / (R - P + 1);
            else if (f == 2)
                sum += 0.5 / (R - P + 1);
            if (f >= 1 && f <= 27)
                sum += static_cast<double>(P) / (R * f);
        });
        if (runs > 0) {
            v.value[r] = 100 * sum / runs;
            v.has[r] = true;
        }
    }
    rankvalues(v, true, ranks);
    if (ranksonly)
        return 0;
    setcolumns(index, {"穴馬期待度"});
    for (int r = 0; r < horsecount; ++r)
        text(index, r, 0) = v.has[r] ? qv::model::ratio_cell(v.value[r]) : "";
    return 0;
}

// Item 79 "レイティング": the runners' ratings on a race card (0 without
// one), higher first; a race result has no ratings and no ranks. Every
// runner shows its rating.
int ZCalcTheory::calc_rating(ZTheory *, int index, int *ranks, bool ranksonly)
{
    Values v;
    for (int r = 0; r < horsecount; ++r) {
        v.value[r] = card ? rating[r] : 0;
        v.has[r] = card;
    }
    setrank(horsecount, true, v.has, v.value, ranks);
    if (ranksonly)
        return 0;
    setcolumns(index, {"レイティング"});
    for (int r = 0; r < horsecount; ++r)
        text(index, r, 0) = qv::format("%4.1f", v.value[r] * 0.1);
    return 0;
}

// ---- Second- and third-place rates -----------------------------------------------------------------

// Items 80 and 85 "競走馬２着率", "競走馬３着率": the horse's seconds or thirds
// over its runs before the race (a run without a place counts).
int ZCalcTheory::calc_horse2chaku(ZTheory *, int index, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::horse, 0, {}, PlaceShare::second, rate_cell, "２着率", ranks, ranksonly);
}

int ZCalcTheory::calc_horse3chaku(ZTheory *, int index, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::horse, 0, {}, PlaceShare::third, rate_cell, "３着率", ranks, ranksonly);
}

// Items 81 and 86 "競走馬距離２着率", "競走馬距離３着率": the same over the
// placed runs of items 72 to 76.
int ZCalcTheory::calc_horsekyori2chaku(ZTheory *, int index, int range, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::horse, 0, RunFilter::placed_in_band(coursetype, distance, range),
                     PlaceShare::second, rate_cell, "２着率", ranks, ranksonly);
}

int ZCalcTheory::calc_horsekyori3chaku(ZTheory *, int index, int range, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::horse, 0, RunFilter::placed_in_band(coursetype, distance, range),
                     PlaceShare::third, rate_cell, "３着率", ranks, ranksonly);
}

// Items 82 and 87 "騎手２着率", "騎手３着率": the jockey's seconds or thirds
// over its runs in the period (a run without a place counts). Item 87's
// header is "３率".
int ZCalcTheory::calc_jockey2chaku(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::jockey, months, {}, PlaceShare::second, rate_cell, "２着率", ranks, ranksonly);
}

int ZCalcTheory::calc_jockey3chaku(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::jockey, months, {}, PlaceShare::third, rate_cell, "３率", ranks, ranksonly);
}

// Items 83 and 88 "騎手距離２着率", "騎手距離３着率": the same over the
// jockey's runs on the race's course type in the distance band (a run
// without a place counts).
int ZCalcTheory::calc_jockeykyori2chaku(ZTheory *, int index, int range, int months, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::jockey, months,
                     {.course = coursetype, .from = distance - range, .to = distance + range}, PlaceShare::second,
                     rate_cell, "２着率", ranks, ranksonly);
}

int ZCalcTheory::calc_jockeykyori3chaku(ZTheory *, int index, int range, int months, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::jockey, months,
                     {.course = coursetype, .from = distance - range, .to = distance + range}, PlaceShare::third,
                     rate_cell, "３着率", ranks, ranksonly);
}

// Items 84 and 89 "トレーナー２着率", "トレーナー３着率": the stable's seconds
// or thirds over its runs in the period, shared by its runners.
int ZCalcTheory::calc_stable2chaku(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::stable, months, {}, PlaceShare::second, wide_rate_cell, "２着率", ranks,
                     ranksonly);
}

int ZCalcTheory::calc_stable3chaku(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::stable, months, {}, PlaceShare::third, wide_rate_cell, "３着率", ranks, ranksonly);
}

// ---- Class records ---------------------------------------------------------------------------------

// Items 91 to 95: the jockey's runs in the period in races of the race's
// class (a run without a place counts). Item 95's header is "３率".
int ZCalcTheory::calc_jockeyclassrentairitsu(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::jockey, months, {.raceclass = raceclass}, PlaceShare::toptwo, rate_cell, "連対率",
                     ranks, ranksonly);
}

int ZCalcTheory::calc_jockeyclassshouritsu(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::jockey, months, {.raceclass = raceclass}, PlaceShare::first, rate_cell, "勝率",
                     ranks, ranksonly);
}

int ZCalcTheory::calc_jockeyclass3chakunai(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::jockey, months, {.raceclass = raceclass}, PlaceShare::topthree, rate_cell,
                     "３着内率", ranks, ranksonly);
}

int ZCalcTheory::calc_jockeyclass2chaku(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::jockey, months, {.raceclass = raceclass}, PlaceShare::second, rate_cell, "２着率",
                     ranks, ranksonly);
}

int ZCalcTheory::calc_jockeyclass3chaku(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::jockey, months, {.raceclass = raceclass}, PlaceShare::third, rate_cell, "３率",
                     ranks, ranksonly);
}

// Item 96 "トレーナーｸﾗｽ実績": the stable's firsts in the period in races of
// the race's class, shared by its runners; higher first. The columns show
// the stable and its four counts.
int ZCalcTheory::calc_stableclassjisseki(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    return rankfirsts(index, RunList::stable, months, {.raceclass = raceclass}, ranks, ranksonly);
}

// Items 97 to 101: the stable's runs in the period in races of the race's
// class (a run without a place counts), shared by its runners.
int ZCalcTheory::calc_stableclassrentairitsu(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::stable, months, {.raceclass = raceclass}, PlaceShare::toptwo, wide_rate_cell,
                     "連対率", ranks, ranksonly);
}

int ZCalcTheory::calc_stableclassshouritsu(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::stable, months, {.raceclass = raceclass}, PlaceShare::first, wide_rate_cell,
                     "勝率", ranks, ranksonly);
}

int ZCalcTheory::calc_stableclass3chakunai(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::stable, months, {.raceclass = raceclass}, PlaceShare::topthree, wide_rate_cell,
                     "３着内率", ranks, ranksonly);
}

int ZCalcTheory::calc_stableclass2chaku(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::stable, months, {.raceclass = raceclass}, PlaceShare::second, wide_rate_cell,
                     "２着率", ranks, ranksonly);
}

int ZCalcTheory::calc_stableclass3chaku(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    return rankshare(index, RunList::stable, months, {.raceclass = raceclass}, PlaceShare::third, wide_rate_cell,
                     "３着率", ranks, ranksonly);
}

std::span<const ZCalcTheory::ItemEntry> ZCalcTheory::items_66_101()
{
    static const ItemEntry table[] = {
        item_p2<&ZCalcTheory::calc_jockeychaku>(66),
        item_p2<&ZCalcTheory::calc_jockeystable>(67),
        item_p1<&ZCalcTheory::calc_horsecoursejisseki>(68),
        item_p1p2<&ZCalcTheory::calc_jockeycoursejisseki>(69),
        item_p1p2<&ZCalcTheory::calc_stablecoursejisseki>(70),
        item_p2<&ZCalcTheory::calc_jockeycoursetekisei>(71),
        item_p1<&ZCalcTheory::calc_horsecourseshoritsu>(72),
        item_p1p2<&ZCalcTheory::calc_jockeycourseshoritsu>(73),
        item_p1<&ZCalcTheory::calc_horsecourserentai>(74),
        item_p1p2<&ZCalcTheory::calc_jockeycourserentai>(75),
        item_p1<&ZCalcTheory::calc_horsecourse3chakunai>(76),
        item_p1p2<&ZCalcTheory::calc_jockeycourse3chakunai>(77),
        item<&ZCalcTheory::calc_horseana>(78),
        item<&ZCalcTheory::calc_rating>(79),
        item<&ZCalcTheory::calc_horse2chaku>(80),
        item_p1<&ZCalcTheory::calc_horsekyori2chaku>(81),
        item_p2<&ZCalcTheory::calc_jockey2chaku>(82),
        item_p1p2<&ZCalcTheory::calc_jockeykyori2chaku>(83),
        item_p2<&ZCalcTheory::calc_stable2chaku>(84),
        item<&ZCalcTheory::calc_horse3chaku>(85),
        item_p1<&ZCalcTheory::calc_horsekyori3chaku>(86),
        item_p2<&ZCalcTheory::calc_jockey3chaku>(87),
        item_p1p2<&ZCalcTheory::calc_jockeykyori3chaku>(88),
        item_p2<&ZCalcTheory::calc_stable3chaku>(89),
        item_p2<&ZCalcTheory::calc_jockeyclassjisseki>(90),
        item_p2<&ZCalcTheory::calc_jockeyclassrentairitsu>(91),
        item_p2<&ZCalcTheory::calc_jockeyclassshouritsu>(92),
        item_p2<&ZCalcTheory::calc_jockeyclass3chakunai>(93),
        item_p2<&ZCalcTheory::calc_jockeyclass2chaku>(94),
        item_p2<&ZCalcTheory::calc_jockeyclass3chaku>(95),
        item_p2<&ZCalcTheory::calc_stableclassjisseki>(96),
        item_p2<&ZCalcTheory::calc_stableclassrentairitsu>(97),
        item_p2<&ZCalcTheory::calc_stableclassshouritsu>(98),
        item_p2<&ZCalcTheory::calc_stableclass3chakunai>(99),
        item_p2<&ZCalcTheory::calc_stableclass2chaku>(100),
        item_p2<&ZCalcTheory::calc_stableclass3chaku>(101),
    };
    return table;
}
