// The item calculators of items 1 to 29: the horse's own runs (1 to 18), the
// sire's progeny (19 to 21), the jockey (22 to 27) and the stable (28, 29).
// Lower values rank first for items 1 to 11, higher ones for 12 to 29.
// Each member is listed in the registration table at the end of this file.
#include "qvmodel/theory/ZCalcTheory.h"

#include "qvmodel/theory/theory_internal.h"

#include <array>
#include <climits>
#include <type_traits>

using qv::model::Counts;
using qv::model::Horse;
using qv::model::Jockey;

namespace {

int t(double v) { return static_cast<int>(v); }

// (firsts [+ seconds [+ thirds]]) / runs; the caller checks runs > 0.
double share(const Counts &c, int places)
{
    int n = c.first + (places >= 2 ? c.second : 0) + (places >= 3 ? c.third : 0);
    return static_cast<double>(n) / c.total();
}

// "%2d.%02d" of tenths of a second: seconds with two decimals.
std::string furlong_cell(double v) { return qv::model::point_cell(t(v) / 10, 2, t(v * 10) % 100, 2); }
// "%3d.%02d" of odds in tenths.
std::string odds_cell(double v) { return qv::model::point_cell(t(v) / 10, 3, t(v * 10) % 100, 2); }
// "%3d.%02d": a speed index with its hundredths rounded.
std::string index_cell(double v) { return qv::model::point_cell(t(v), 3, t(v * 100 + 0.5) % 100, 2); }

// Class points of a top-three finish by the run's class code 1 to 4.
int class_points(int raceclass, int place)
{
    static const int points[4][3] = {{10, 4, 3}, {6, 3, 2}, {4, 2, 1}, {2, 1, 0}};
    if (raceclass < 1 || raceclass > 4 || place < 1 || place > 3)
        return 0;
    return points[raceclass - 1][place - 1];
}

} // namespace

// ---- Helpers --------------------------------------------------------------------------------

template <class Run> bool ZCalcTheory::oncourse(const Run &run, int range) const
{
    return (run.coursetype == coursetype) & (run.distance >= distance - range) & (run.distance <= distance + range);
}

bool ZCalcTheory::timed(const Horse &run) const
{
    return run.coursetype == coursetype && run.distance == distance && run.time != 0;
}

std::string ZCalcTheory::besttime_cell(double v) const { return qv::model::int_cell(sectotime(t(v)), 4); }

template <class Keep, class Fn> void ZCalcTheory::eachlast(int runner, int races, Keep keep, Fn fn) const
{
    int counted = 0;
    eachbefore(horseruns[runner], [&](const Horse &run) {
        if (counted >= races)
            return false;
        if (keep(run)) {
            fn(run);
            ++counted;
        }
        return counted < races;
    });
}

template <class Keep, class Pick> ZCalcTheory::Values ZCalcTheory::lastaverage(int races, Keep keep, Pick pick) const
{
    Values v;
    for (int r = 0; r < horsecount; ++r) {
        double sum = 0;
        int n = 0;
        eachlast(r, races, keep, [&](const Horse &run) { sum += pick(run), ++n; });
        if (n > 0) {
            v.value[r] = sum / n;
            v.has[r] = true;
        }
    }
    return v;
}

template <class Keep> auto ZCalcTheory::horsecounts(Keep keep) const
{
    std::array<Counts, kRunners> counts;
    for (int r = 0; r < horsecount; ++r) {
        qv::model::PlaceTally t;
        eachbefore(horseruns[r], [&](const Horse &run) { t.add(run.chakujun, keep(run)); });
        counts[r] += t.counts();
    }
    return counts;
}

template <class Run, class Keep>
auto ZCalcTheory::periodcounts(const std::vector<Run> lists[], int n, int months, Keep keep, const BinPick &pick)
{
    std::array<Counts, kRunners> counts;
    const RunList list = std::is_same_v<Run, Jockey>                 ? RunList::jockey
                         : std::is_same_v<Run, ZTheorySireRaceHorse> ? RunList::sire
                                                                     : RunList::stable;
    if (const Bins *bins = binned(list, months, pick)) {
        for (int k = 0; k < n; ++k)
            counts[k] = countsof(bins[k].pick(pick), false);
        return counts;
    }
    for (int k = 0; k < n; ++k) {
        qv::model::PlaceTally t;
        eachinperiod(lists[k], months, [&](const Run &run) { t.add(run.chakujun, keep(run)); });
        counts[k] += t.counts();
    }
    return counts;
}

ZCalcTheory::Values ZCalcTheory::byentry(const Values &entries, int (ZCalcTheory::*entry)(int) const) const
{
    Values v;
    for (int r = 0; r < horsecount; ++r) {
        int k = (this->*entry)(r);
        if (k >= 0 && entries.has[k]) {
            v.value[r] = entries.value[k];
            v.has[r] = true;
        }
    }
    return v;
}

bool ZCalcTheory::rankvalues(Values &v, bool higherisbetter, int *ranks, bool ranksonly)
{
    setrank(horsecount, higherisbetter, v.has, v.value, ranks);
    if (ranksonly)
        return false;
    for (int r = 0; r < horsecount; ++r)
        if (mark[r] == 10)
            v.has[r] = false;
    return true;
}

template <class Cell> void ZCalcTheory::valuecolumn(int index, int column, const Values &v, Cell cell)
{
    for (int r = 0; r < horsecount; ++r)
        text(index, r, column) = v.has[r] ? cell(v.value[r]) : "";
}

template <class Counts>
void ZCalcTheory::countcolumns(int index, int first, const Counts counts[], const Values &v, int width, bool zeros)
{
    for (int r = 0; r < horsecount; ++r) {
        const Counts &c = counts[r];
        const int n[4] = {c.first, c.second, c.third, c.other};
        for (int j = 0; j < 4; ++j) {
            std::string &cell = text(index, r, first + j);
            if (v.has[r] || zeros)
                qv::model::put_count_cell(cell, v.has[r] ? n[j] : 0, width);
            else
                cell.clear();
        }
    }
}

// ---- The forms the items share ------------------------------------------------------------

namespace {

// A value of share(places) for the entries with counted runs. (Returned,
// not filled through a reference: g++ 12 at -O1 and above dropped the call
// of a filling helper whose only reader was a later call.)
template <class Values> Values shares_of(const Counts counts[], int n, int places)
{
    Values v;
    for (int k = 0; k < n; ++k)
        if (counts[k].total() > 0) {
            v.value[k] = share(counts[k], places);
            v.has[k] = true;
        }
    return v;
}

} // namespace

template <class Keep, class Pick, class Cell>
int ZCalcTheory::horseaverage(int index, int races, bool higherisbetter, Keep keep, Pick pick, const char *header,
                              Cell cell, int *ranks, bool ranksonly)
{
    if (!horseloaded)
        horsesearch();
    Values v = lastaverage(races, keep, pick);
    if (!rankvalues(v, higherisbetter, ranks, ranksonly))
        return 0;
    setcolumns(index, {header});
    valuecolumn(index, 0, v, cell);
    return 0;
}

template <class Keep>
int ZCalcTheory::horseshare(int index, int places, Keep keep, const char *header, int *ranks, bool ranksonly)
{
    if (!horseloaded)
        horsesearch();
    const auto c = horsecounts(keep);
    Values v = shares_of<Values>(c.data(), horsecount, places);
    if (!rankvalues(v, true, ranks, ranksonly))
        return 0;
    setcolumns(index, {header});
    valuecolumn(index, 0, v, qv::model::rate_cell);
    return 0;
}

template <class Keep>
int ZCalcTheory::jockeyshare(int index, int months, int places, Keep keep, const BinPick &pick, const char *header,
                             int *ranks, bool ranksonly)
{
    if (!jockeyloaded)
        jockeysearch(months);
    const auto c = periodcounts(jockeyruns, horsecount, months, keep, pick);
    Values v = shares_of<Values>(c.data(), horsecount, places);
    if (!rankvalues(v, true, ranks, ranksonly))
        return 0;
    setcolumns(index, {header});
    valuecolumn(index, 0, v, qv::model::rate_cell);
    return 0;
}

template <class Keep, class Score>
int ZCalcTheory::horseplaces(int index, Keep keep, Score score, int *ranks, bool ranksonly)
{
    if (!horseloaded)
        horsesearch();
    const auto c = horsecounts(keep);
    Values v;
    for (int r = 0; r < horsecount; ++r)
        if (c[r].total() > 0) {
            v.value[r] = score(c[r]);
            v.has[r] = true;
        }
    if (!rankvalues(v, true, ranks, ranksonly))
        return 0;
    setcolumns(index, {"１着", "２着", "３着", "着外"});
    countcolumns(index, 0, c.data(), v, 3, false);
    return 0;
}

// A runner whose jockey has any run in the loaded list gets a value, 0
// included, even when none of them lies in the period.
template <class Keep>
int ZCalcTheory::jockeyfirsts(int index, int months, Keep keep, const BinPick &pick, int *ranks, bool ranksonly)
{
    if (!jockeyloaded)
        jockeysearch(months);
    const auto c = periodcounts(jockeyruns, horsecount, months, keep, pick);
    Values v;
    for (int r = 0; r < horsecount; ++r) {
        v.value[r] = c[r].first;
        v.has[r] = !jockeyruns[r].empty();
    }
    if (!rankvalues(v, true, ranks, ranksonly))
        return 0;
    setcolumns(index, {"１着", "２着", "３着", "着外"});
    countcolumns(index, 0, c.data(), v, 4, true);
    return 0;
}

// Once per list of a sire or stable and shared by the list's runners; the
// sire or stable name is shown for every runner.
template <class Run, class Keep>
int ZCalcTheory::entryshare(int index, int months, int places, const std::vector<Run> lists[], int n,
                            int (ZCalcTheory::*entry)(int) const, const std::string names[],
                            std::initializer_list<const char *> headers, Keep keep, const BinPick &pick, int *ranks,
                            bool ranksonly)
{
    const auto c = periodcounts(lists, n, months, keep, pick);
    Values v = byentry(shares_of<Values>(c.data(), n, places), entry);
    if (!rankvalues(v, true, ranks, ranksonly))
        return 0;
    setcolumns(index, headers);
    for (int r = 0; r < horsecount; ++r)
        text(index, r, 0) = names[r];
    valuecolumn(index, 1, v, qv::model::wide_rate_cell);
    return 0;
}

template <class Keep>
int ZCalcTheory::sirewins(int index, int months, Keep keep, const BinPick &pick, int *ranks, bool ranksonly)
{
    if (!sireloaded)
        siresearch(months, ranksonly);
    return entryshare(index, months, 1, sireruns, sirecount, &ZCalcTheory::sireentry, sirename, {"父馬", "勝率"}, keep,
                      pick, ranks, ranksonly);
}

// ---- Times (items 1 to 6) -----------------------------------------------------------------

// Item 1 "平均タイム": the average time of the last k runs on the course
// type at exactly the race distance (older runs count when recent ones were
// at other distances); lower first.
int ZCalcTheory::calc_horseaveragetime(ZTheory *, int index, int races, int *ranks, bool ranksonly)
{
    return horseaverage(
        index, races, false, [&](const Horse &run) { return timed(run); }, [](const Horse &run) { return run.time; },
        "平均ﾀｲﾑ", [&](double x) { return qv::model::point_cell(sectotime(t(x)), 4, t(x * 10) % 10, 1); }, ranks,
        ranksonly);
}

// Item 2 "最高タイム": the best time of every run on the course type at
// exactly the race distance; lower first.
int ZCalcTheory::calc_horsebesttime(ZTheory *, int index, int *ranks, bool ranksonly)
{
    if (!horseloaded)
        horsesearch();
    Values v;
    for (int r = 0; r < horsecount; ++r)
        eachbefore(horseruns[r], [&](const Horse &run) {
            if (!timed(run))
                return;
            if (!v.has[r] || run.time < v.value[r])
                v.value[r] = run.time;
            v.has[r] = true;
        });
    if (!rankvalues(v, false, ranks, ranksonly))
        return 0;
    setcolumns(index, {"最高ﾀｲﾑ"});
    valuecolumn(index, 0, v, [&](double x) { return besttime_cell(x); });
    return 0;
}

// Items 3 "前半３Ｆ" and 4 "上がり３Ｆ": the average first-half or last three
// furlongs of the last k runs on the course type in the distance band that
// have them; lower first.
int ZCalcTheory::calc_horsebefore3f(ZTheory *, int index, int range, int races, int *ranks, bool ranksonly)
{
    return horseaverage(
        index, races, false, [&](const Horse &run) { return oncourse(run, range) && run.zen3f != 0; },
        [](const Horse &run) { return run.zen3f; }, "前3F", furlong_cell, ranks, ranksonly);
}

int ZCalcTheory::calc_horselast3f(ZTheory *, int index, int range, int races, int *ranks, bool ranksonly)
{
    return horseaverage(
        index, races, false, [&](const Horse &run) { return oncourse(run, range) && run.kou3f != 0; },
        [](const Horse &run) { return run.kou3f; }, "後3F", furlong_cell, ranks, ranksonly);
}

// Item 5 "着差タイム": the average time behind the winner of the last k runs
// on the course type in the distance band, wins (0) included; lower first.
int ZCalcTheory::calc_horsechakusa(ZTheory *, int index, int range, int races, int *ranks, bool ranksonly)
{
    return horseaverage(
        index, races, false, [&](const Horse &run) { return oncourse(run, range); },
        [](const Horse &run) { return run.timesa; }, "着差ﾀｲﾑ", furlong_cell, ranks, ranksonly);
}

// Item 6 "斤量評価": the best time of the last k runs at exactly the race
// distance, less 0.2 tenths of a second per tenth of a kilogram that run
// carried above today's weight; lower first. Of equal times the newest run
// is the best.
int ZCalcTheory::calc_horsekinryo(ZTheory *, int index, int races, int *ranks, bool ranksonly)
{
    if (!horseloaded)
        horsesearch();
    Values v;
    for (int r = 0; r < horsecount; ++r) {
        const Horse *best = nullptr;
        eachlast(
            r, races, [&](const Horse &run) { return timed(run); },
            [&](const Horse &run) {
                if (!best || run.time < best->time)
                    best = &run;
            });
        if (best) {
            v.value[r] = best->time - 0.2 * (best->kinryo - kinryo[r]);
            v.has[r] = true;
        }
    }
    if (!rankvalues(v, false, ranks, ranksonly))
        return 0;
    setcolumns(index, {"斤量指数"});
    valuecolumn(index, 0, v, [&](double x) { return besttime_cell(x); });
    return 0;
}

// ---- Popularity, places and odds (items 7 to 11) ---------------------------------------------

template <class Pick>
int ZCalcTheory::lastfive(int index, int races, Pick pick, const char *averageheader, int *ranks, bool ranksonly)
{
    if (!horseloaded)
        horsesearch();
    struct Shown {
        int value = 0, tosu = 0;
    };
    Shown shown[kRunners][5];
    Values v;
    for (int r = 0; r < horsecount; ++r) {
        double sum = 0;
        int n = 0;
        eachlast(
            r, races, [&](const Horse &run) { return pick(run) >= 1 && pick(run) <= 27 && run.tosu != 0; },
            [&](const Horse &run) {
                if (n < 5)
                    shown[r][n] = {pick(run), run.tosu};
                sum += static_cast<double>(pick(run)) / run.tosu;
                ++n;
            });
        if (n > 0) {
            v.value[r] = sum / n;
            v.has[r] = true;
        }
    }
    if (!rankvalues(v, false, ranks, ranksonly))
        return 0;
    if (races < 1 || races > 5) {
        setcolumns(index, {averageheader});
        valuecolumn(index, 0, v, qv::model::ratio_cell);
        return 0;
    }
    // From the k-th newest run ("k走前") to the newest ("1走前"); a runner
    // with fewer runs shows 0/0 for the missing ones.
    result_->itemcolumns[index] = races;
    for (int j = 0; j < races; ++j) {
        const int back = races - j;
        result_->itemheader[index][j] = qv::format("%d走前", back);
        for (int r = 0; r < horsecount; ++r) {
            const Shown &s = shown[r][back - 1];
            text(index, r, j) = v.has[r] ? qv::model::run_cell(s.value, s.tosu) : "";
        }
    }
    return 0;
}

// Item 7 "人気評価": the average popularity over the runner count of the last
// k runs; lower first.
int ZCalcTheory::calc_horseninki(ZTheory *, int index, int races, int *ranks, bool ranksonly)
{
    return lastfive(
        index, races, [](const Horse &run) { return static_cast<int>(run.ninki); }, "人気/頭数平均", ranks, ranksonly);
}

// Item 8 "着順評価": the average finishing place over the runner count of the
// last k runs; lower first.
int ZCalcTheory::calc_horsechaku(ZTheory *, int index, int races, int *ranks, bool ranksonly)
{
    return lastfive(
        index, races, [](const Horse &run) { return static_cast<int>(run.chakujun); }, "着順/頭数平均", ranks,
        ranksonly);
}

// Item 9 "オッズ評価": the average odds of the last k runs on the course type
// in the distance band; lower first.
int ZCalcTheory::calc_horseodds(ZTheory *, int index, int range, int races, int *ranks, bool ranksonly)
{
    return horseaverage(
        index, races, false, [&](const Horse &run) { return oncourse(run, range) && run.odds != 0; },
        [](const Horse &run) { return run.odds; }, "平均ｵｯｽﾞ", odds_cell, ranks, ranksonly);
}

// Item 10 "競走馬競馬場実績": the average finishing place of every run at the
// race's place; lower first.
int ZCalcTheory::calc_horsejisseki(ZTheory *, int index, int *ranks, bool ranksonly)
{
    return horseaverage(
        index, INT_MAX, false, [&](const Horse &run) { return run.placeno == placeno && run.chakujun != 0; },
        [](const Horse &run) { return run.chakujun; }, "着順平均", qv::model::place_cell, ranks, ranksonly);
}

// Item 11 "距離適性": the average finishing place of the last k runs on the
// course type in the distance band; lower first.
int ZCalcTheory::calc_horsekyoritekisei(ZTheory *, int index, int range, int races, int *ranks, bool ranksonly)
{
    return horseaverage(
        index, races, false, [&](const Horse &run) { return oncourse(run, range) && run.chakujun != 0; },
        [](const Horse &run) { return run.chakujun; }, "着順平均", qv::model::place_cell, ranks, ranksonly);
}

// ---- The horse's rates and records (items 12 to 18) -------------------------------------------

// Items 12 "競走馬連対率" and 13 "競走馬勝率": over every run before the race,
// a run without a place counted as a run; higher first.
int ZCalcTheory::calc_horserentai(ZTheory *, int index, int *ranks, bool ranksonly)
{
    return horseshare(
        index, 2, [](const Horse &) { return true; }, "連対率", ranks, ranksonly);
}

int ZCalcTheory::calc_horseshoritsu(ZTheory *, int index, int *ranks, bool ranksonly)
{
    return horseshare(
        index, 1, [](const Horse &) { return true; }, "勝率", ranks, ranksonly);
}

// Items 14 "競走馬距離連対率" and 15 "競走馬距離勝率": over the runs on the course
// type in the distance band that have a place; higher first.
int ZCalcTheory::calc_horsekyorirentai(ZTheory *, int index, int range, int *ranks, bool ranksonly)
{
    return horseshare(
        index, 2, [&](const Horse &run) { return oncourse(run, range) && run.chakujun != 0; }, "連対率", ranks,
        ranksonly);
}

int ZCalcTheory::calc_horsekyorishoritsu(ZTheory *, int index, int range, int *ranks, bool ranksonly)
{
    return horseshare(
        index, 1, [&](const Horse &run) { return oncourse(run, range) && run.chakujun != 0; }, "勝率", ranks,
        ranksonly);
}

// Item 16 "レコード指数": the average speed index of the last k runs that
// have one; higher first.
int ZCalcTheory::calc_horsespindex(ZTheory *, int index, int races, int *ranks, bool ranksonly)
{
    return horseaverage(
        index, races, true, [](const Horse &run) { return run.spindex != 0; },
        [](const Horse &run) { return run.spindex; }, "指数平均", index_cell, ranks, ranksonly);
}

// Item 17 "競走馬馬場適性": the runs on the race's going, scored 3 per first,
// 2 per second, 1 per third and -1 per other run (no place included);
// higher first.
int ZCalcTheory::calc_horsebabatekisei(ZTheory *, int index, int *ranks, bool ranksonly)
{
    return horseplaces(
        index, [&](const Horse &run) { return run.baba == baba; }, qv::model::place_score, ranks, ranksonly);
}

// Item 18 "競走馬ｺｰｽ適性": the firsts on the race's course type; higher first.
int ZCalcTheory::calc_horsecoursetekisei(ZTheory *, int index, int *ranks, bool ranksonly)
{
    return horseplaces(
        index, [&](const Horse &run) { return run.coursetype == coursetype; }, [](const Counts &c) { return c.first; },
        ranks, ranksonly);
}

// ---- The sire's progeny (items 19 to 21) --------------------------------------------------------

// Items 19 "種牡馬距離実績" and 20 "種牡馬ｺｰｽ実績": the win rate of the sire's
// progeny in the period on the course type in the distance band, item 20
// also at the race's place.
int ZCalcTheory::calc_sirejisseki(ZTheory *, int index, int range, int months, int *ranks, bool ranksonly)
{
    return sirewins(
        index, months, [&](const ZTheorySireRaceHorse &run) { return oncourse(run, range); }, BinPick::oncourse(range),
        ranks, ranksonly);
}

int ZCalcTheory::calc_sirecoursejisseki(ZTheory *, int index, int range, int months, int *ranks, bool ranksonly)
{
    return sirewins(
        index, months, [&](const ZTheorySireRaceHorse &run) { return oncourse(run, range) & (run.placeno == placeno); },
        BinPick::oncourse(range, true), ranks, ranksonly);
}

// Item 21 "血統": the class points of the progeny's top-three finishes in
// the period. Every runner whose sire has runs in its list gets the sum, 0
// included; higher first. Only the sire name is shown.
int ZCalcTheory::calc_sirekettou(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    if (!sireloaded)
        siresearch(months, ranksonly);
    Values sire;
    for (int k = 0; k < sirecount; ++k) {
        int points = 0;
        eachinperiod(sireruns[k], months,
                     [&](const ZTheorySireRaceHorse &run) { points += class_points(run.raceclass, run.chakujun); });
        sire.value[k] = points;
        sire.has[k] = !sireruns[k].empty();
    }
    Values v = byentry(sire, &ZCalcTheory::sireentry);
    if (!rankvalues(v, true, ranks, ranksonly))
        return 0;
    setcolumns(index, {"父馬"});
    for (int r = 0; r < horsecount; ++r)
        text(index, r, 0) = sirename[r];
    return 0;
}

// ---- The jockey (items 22 to 27) -----------------------------------------------------------------

// Item 22 "騎手実績": the jockey's firsts in the period; higher first.
int ZCalcTheory::calc_jockeyjisseki(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    return jockeyfirsts(
        index, months, [](const Jockey &) { return true; }, BinPick::every(), ranks, ranksonly);
}

// Items 23 "騎手連対率" and 24 "騎手勝率": over the jockey's runs in the
// period, a run without a place counted; higher first.
int ZCalcTheory::calc_jockeyrentairitsu(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    return jockeyshare(
        index, months, 2, [](const Jockey &) { return true; }, BinPick::every(), "連対率", ranks, ranksonly);
}

int ZCalcTheory::calc_jockeyshouritsu(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    return jockeyshare(
        index, months, 1, [](const Jockey &) { return true; }, BinPick::every(), "勝率", ranks, ranksonly);
}

// Items 25 "騎手距離連対率" and 26 "騎手距離勝率": as 23 and 24 on the course
// type in the distance band.
int ZCalcTheory::calc_jockeykyorirentairitsu(ZTheory *, int index, int range, int months, int *ranks, bool ranksonly)
{
    return jockeyshare(
        index, months, 2, [&](const Jockey &run) { return oncourse(run, range); }, BinPick::oncourse(range), "連対率",
        ranks, ranksonly);
}

int ZCalcTheory::calc_jockeykyorishouritsu(ZTheory *, int index, int range, int months, int *ranks, bool ranksonly)
{
    return jockeyshare(
        index, months, 1, [&](const Jockey &run) { return oncourse(run, range); }, BinPick::oncourse(range), "勝率",
        ranks, ranksonly);
}

// Item 27 "騎手ﾚｰｽ実績": the jockey's firsts in the period on the course type
// at the race's place in the distance band; higher first.
int ZCalcTheory::calc_jockeyracejisseki(ZTheory *, int index, int range, int months, int *ranks, bool ranksonly)
{
    return jockeyfirsts(
        index, months, [&](const Jockey &run) { return oncourse(run, range) & (run.placeno == placeno); },
        BinPick::oncourse(range, true), ranks, ranksonly);
}

// ---- The stable (items 28 and 29) ------------------------------------------------------------------

// Item 28 "トレーナー連対率": over the stable's runs in the period, a run
// without a place counted, once per stable and shared by its runners;
// higher first. The stable name is shown for every runner.
int ZCalcTheory::calc_stablerentairitsu(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    if (!stableloaded)
        stablesearch(months);
    return entryshare(
        index, months, 2, stableruns, stablecount, &ZCalcTheory::stableentry, stablename, {"厩舎名", "連対率"},
        [](const ZTheoryStableRaceHorse &) { return true; }, BinPick::every(), ranks, ranksonly);
}

// Item 29 "トレーナー実績": the stable's firsts in the period, with its four
// place counts shown; higher first.
int ZCalcTheory::calc_stablejisseki(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    if (!stableloaded)
        stablesearch(months);
    const auto entry = periodcounts(
        stableruns, stablecount, months, [](const ZTheoryStableRaceHorse &) { return true; }, BinPick::every());
    Counts c[kRunners];
    Values v;
    for (int r = 0; r < horsecount; ++r) {
        int k = stableentry(r);
        if (k >= 0 && entry[k].total() > 0) {
            c[r] = entry[k];
            v.value[r] = c[r].first;
            v.has[r] = true;
        }
    }
    if (!rankvalues(v, true, ranks, ranksonly))
        return 0;
    setcolumns(index, {"厩舎名", "１着", "２着", "３着", "着外"});
    for (int r = 0; r < horsecount; ++r)
        text(index, r, 0) = stablename[r];
    countcolumns(index, 1, c, v, 3, false);
    return 0;
}

std::span<const ZCalcTheory::ItemEntry> ZCalcTheory::items_1_29()
{
    static const ItemEntry table[] = {
        item_p2<&ZCalcTheory::calc_horseaveragetime>(1),
        item<&ZCalcTheory::calc_horsebesttime>(2),
        item_p1p2<&ZCalcTheory::calc_horsebefore3f>(3),
        item_p1p2<&ZCalcTheory::calc_horselast3f>(4),
        item_p1p2<&ZCalcTheory::calc_horsechakusa>(5),
        item_p2<&ZCalcTheory::calc_horsekinryo>(6),
        item_p2<&ZCalcTheory::calc_horseninki>(7),
        item_p2<&ZCalcTheory::calc_horsechaku>(8),
        item_p1p2<&ZCalcTheory::calc_horseodds>(9),
        item<&ZCalcTheory::calc_horsejisseki>(10),
        item_p1p2<&ZCalcTheory::calc_horsekyoritekisei>(11),
        item<&ZCalcTheory::calc_horserentai>(12),
        item<&ZCalcTheory::calc_horseshoritsu>(13),
        item_p1<&ZCalcTheory::calc_horsekyorirentai>(14),
        item_p1<&ZCalcTheory::calc_horsekyorishoritsu>(15),
        item_p2<&ZCalcTheory::calc_horsespindex>(16),
        item<&ZCalcTheory::calc_horsebabatekisei>(17),
        item<&ZCalcTheory::calc_horsecoursetekisei>(18),
        item_p1p2<&ZCalcTheory::calc_sirejisseki>(19),
        item_p1p2<&ZCalcTheory::calc_sirecoursejisseki>(20),
        item_p2<&ZCalcTheory::calc_sirekettou>(21),
        item_p2<&ZCalcTheory::calc_jockeyjisseki>(22),
        item_p2<&ZCalcTheory::calc_jockeyrentairitsu>(23),
        item_p2<&ZCalcTheory::calc_jockeyshouritsu>(24),
        item_p1p2<&ZCalcTheory::calc_jockeykyorirentairitsu>(25),
        item_p1p2<&ZCalcTheory::calc_jockeykyorishouritsu>(26),
        item_p1p2<&ZCalcTheory::calc_jockeyracejisseki>(27),
        item_p2<&ZCalcTheory::calc_stablerentairitsu>(28),
        item_p2<&ZCalcTheory::calc_stablejisseki>(29),
    };
    return table;
}
