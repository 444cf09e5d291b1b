// The item calculators of items 30 to 65: the course's numbers, the race's
// marks, forecast odds and training arrows, and the horse's, jockey's,
// stable's and sire's records by frame, field size, class, season, meeting,
// place, course, distance and going. Each member is listed in the
// registration table at the end of this file.
#include "qvmodel/theory/ZCalcTheory.h"

#include "qvmodel/objects/ZOdds.h"
#include "qvbase/qvbase.h"
#include "qvmodel/theory/run_cache.h"
#include "qvmodel/theory/theory_internal.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

using qv::model::Horse;
using qv::model::Jockey;
using qv::model::Sire;
using qv::model::Stable;

namespace {

using hy = qv::base::rec::racerhyrec;

// Frame groups, of a runner of the race and of a past run.
enum { kInner, kMiddle, kOuter, kNoGroup };
static_assert(kInner == 0 && kMiddle == 1 && kOuter == 2 && kNoGroup == 3, "rungroup sets the bits");

// A past run by its gate and runner count: none below gate 1, inner at 1
// and 2, outer past the runner count minus 2.
// Written without branches, as band and season: the runs of the long
// lists come in no order a branch predicts.
int rungroup(int gate, int runners)
{
    const int group = (gate > 2) * (1 + (gate > runners - 2)); // inner, middle or outer
    return group | (-(gate < 1) & kNoGroup);                   // gate < 1 leaves group inner (0)
}

// Field-size bands: 8 or fewer, 9 to 13, 14 or more.
int band(int runners) { return (runners > 8) + (runners > 13); }

// 0 winter (December to February), 1 spring, 2 summer, 3 autumn; -1 for a
// date without a month.
int season(int ymd)
{
    static constexpr signed char kSeasons[13] = {-1, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0};
    const auto month = static_cast<unsigned>(ymd / 100 % 100);
    return kSeasons[month <= 12 ? month : 0];
}

// Class points of item 34 by race class code 0 to 7 and place 1 to 3.
constexpr int kClassPoints[8][3] = {{0, 0, 0}, {24, 8, 6}, {14, 7, 5}, {10, 6, 4},
                                    {6, 4, 2}, {4, 2, 1},  {2, 1, 0},  {1, 0, 0}};
int class_points(int raceclass, int place)
{
    if (raceclass < 0 || raceclass > 7 || place < 1 || place > 3)
        return 0;
    return kClassPoints[raceclass][place - 1];
}

// Item 31: the value and text of a mark code; 9 for none.
struct MarkText {
    int value;
    const char *text;
};
MarkText mark_text(int code)
{
    static const char *const texts[] = {"", "◎", "○", "▲", "△", "×", "", "", "", "", "消"};
    if (code < 1 || code > 10)
        return {9, ""};
    return {code, texts[code]};
}

// Item 38: the points of a training arrow 1 to 5 (1, 4, 2, 5, 3 in this
// order); 0 for none or any other arrow.
int arrow_points(int arrow)
{
    static const int points[] = {0, 1, 3, 5, 2, 4};
    return arrow >= 1 && arrow <= 5 ? points[arrow] : 0;
}

// Item 37: forecast odds of 99999 tenths or more (a horse without odds
// among them) are shown as a star.
constexpr int kStarOdds = 99999;

} // namespace

// ---- Helpers ---------------------------------------------------------------------------------

template <class Fn> void ZCalcTheory::tallyhorse(Tally tallies[], Fn counted)
{
    if (!horseloaded)
        horsesearch();
    for (int r = 0; r < horsecount; ++r)
        eachbefore(horseruns[r], [&](const Horse &run) { tallies[r].add(run.chakujun, counted(r, run)); });
}

// ---- The binned runs ------------------------------------------------------------------------

ZCalcTheory::Tally ZCalcTheory::Bins::pick(const BinPick &p) const
{
    int n[kPlaces] = {}, sum = 0;
    auto take = [&](const int(&places)[kPlaces]) {
        for (int k = 0; k < kPlaces; ++k)
            n[k] += places[k];
    };
    switch (p.of) {
    case BinPick::Of::season: take(season[1]); break;
    case BinPick::Of::meeting: take(meeting[1]); break;
    case BinPick::Of::raceclass: take(raceclass[1]); break;
    case BinPick::Of::going: take(going[1]); break;
    case BinPick::Of::frame: take(frame[1]); break;
    case BinPick::Of::field: take(field[1]); break;
    case BinPick::Of::distance:
        for (int c = p.course; c < 2; ++c)
            for (int at = p.place; at < 2; ++at)
                for (int b = 0; b <= p.band && b < kBands; ++b) {
                    take(distance[c][at][b]);
                    sum += placesum[c][at][b];
                }
        break;
    }
    Tally t;
    t.first = n[1], t.second = n[2], t.third = n[3], t.other = n[0] + n[4];
    t.placed = n[1] + n[2] + n[3] + n[4];
    t.placesum = sum;
    return t;
}

ZCalcTheory::Bins &ZCalcTheory::Bins::operator+=(const Bins &o)
{
    auto add = [](auto &to, const auto &from) {
        static_assert(sizeof to == sizeof from && sizeof to % sizeof(int) == 0);
        int *d = reinterpret_cast<int *>(&to);
        const int *f = reinterpret_cast<const int *>(&from);
        for (std::size_t i = 0; i < sizeof to / sizeof(int); ++i)
            d[i] += f[i];
    };
    add(distance, o.distance), add(placesum, o.placesum);
    add(season, o.season), add(meeting, o.meeting), add(raceclass, o.raceclass);
    add(going, o.going), add(frame, o.frame), add(field, o.field);
    return *this;
}

qv::model::Counts ZCalcTheory::countsof(const Tally &t, bool placed)
{
    qv::model::Counts c;
    c.first = t.first, c.second = t.second, c.third = t.third;
    // The runs without a place are the unplaced runs less those placed 4th or later.
    c.other = placed ? t.other - (t.runs() - t.placed) : t.other;
    return c;
}

template <class Run>
bool ZCalcTheory::binlists(RunList list, const std::vector<Run> lists[], int n, const int *months, int count)
{
    int from[5];
    for (int i = 0; i < count; ++i)
        from[i] = ZUtil::beforemonth(racedate, months[i]);
    for (int i = 1; i < count; ++i)
        if (from[i] > from[i - 1])
            return false;
    BinMemo &memo = *binmemo_;
    if (memo.size + count > BinMemo::kEntries)
        memo.clear();
    BinMemo::Entry *entry = memo.entries + memo.size;
    const int raceseason = season(racedate), fieldband = band(horsecount);
    for (int k = 0; k < n; ++k) {
        // Each run goes to the shortest period that holds it; the longer
        // periods then add the shorter ones.
        Bins segment[5] = {};
        const int group = framegroup(k);
        int last = racedate, s = 0;
        // The first day of the run before's month; none yet: every date lies
        // below it. 64 bits: the difference of two dates cannot overflow.
        std::int64_t monthfrom = INT64_MAX;
        bool ordered = true, sameseason = false;
        // The walk of eachinperiod over the longest period, written out so
        // that the bins of a run stay in one loop body.
        const std::vector<Run> &runs = lists[k];
        for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
            const Run &run = *it;
            if (!before(run.date))
                continue;
            if (run.date < from[count - 1])
                break;
            ordered &= run.date <= last;
            last = run.date;
            // The runs come newest first: the period only ever lengthens
            // (out of date order the bins of several periods are not used).
            while (s + 1 < count && run.date < from[s])
                ++s;
            Bins &b = segment[s];
            const int place = run.chakujun, p = Bins::placebin(place);
            const bool on = run.coursetype == coursetype, at = run.placeno == placeno;
            const int off = run.distance > distance ? run.distance - distance : distance - run.distance;
            const int bandno = (off > 0) + (off > 200) + (off > 400) + (off > 600);
            ++b.distance[on][at][bandno][p];
            b.placesum[on][at][bandno] += place;
            // The season is that of the month: asked again only when a run
            // leaves the month of the run before.
            if (run.date < monthfrom || run.date - monthfrom > 99) {
                monthfrom = run.date / 100 * 100;
                sameseason = season(run.date) == raceseason;
            }
            ++b.season[sameseason][p];
            ++b.meeting[at & (run.kai == kai)][p];
            // No sire item asks the race class.
            if constexpr (!std::is_same_v<Run, Sire>)
                ++b.raceclass[run.raceclass == raceclass][p];
            if constexpr (std::is_same_v<Run, Jockey>) {
                ++b.going[run.baba == baba][p];
                ++b.frame[rungroup(run.gate, run.tosu) == group][p];
                ++b.field[band(run.tosu) == fieldband][p];
            }
        }
        if (!ordered && count > 1)
            return false;
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                segment[i] += segment[i - 1];
            entry[i].bins[k] = segment[i];
        }
    }
    for (int i = 0; i < count; ++i)
        entry[i].list = list, entry[i].months = months[i];
    memo.size += count;
    return true;
}

const ZCalcTheory::Bins *ZCalcTheory::binned(RunList list, int months, const BinPick &pick)
{
    const bool jockeyonly =
        pick.of == BinPick::Of::going || pick.of == BinPick::Of::frame || pick.of == BinPick::Of::field;
    if (!tallybins || pick.band < 0 || list == RunList::horse || (jockeyonly && list != RunList::jockey) ||
        (pick.of == BinPick::Of::raceclass && list == RunList::sire) ||
        binitems_[static_cast<std::size_t>(list) % std::size(binitems_)] < kBinnedItems)
        return nullptr;
    // Made on first use: a simulation makes a calculator a race, and its
    // theories rarely bin.
    if (!binmemo_)
        binmemo_ = std::make_unique<BinMemo>();
    BinMemo &memo = *binmemo_;
    auto find = [&]() -> const Bins * {
        for (int i = 0; i < memo.size; ++i)
            if (memo.entries[i].list == list && memo.entries[i].months == months)
                return memo.entries[i].bins;
        return nullptr;
    };
    if (const Bins *kept = find())
        return kept;
    bool &unordered = memo.unordered[static_cast<std::size_t>(list) % std::size(memo.unordered)];
    if (unordered)
        return nullptr;
    // The periods the catalogue offers are binned in one walk; another
    // period alone.
    static constexpr int kPeriods[] = {1, 3, 6, 12, 24};
    const bool offered = std::find(std::begin(kPeriods), std::end(kPeriods), months) != std::end(kPeriods);
    const int *periods = offered ? kPeriods : &months;
    const int count = offered ? static_cast<int>(std::size(kPeriods)) : 1;
    bool done = false;
    switch (list) {
    case RunList::jockey: done = binlists(list, jockeyruns, horsecount, periods, count); break;
    case RunList::stable: done = binlists(list, stableruns, stablecount, periods, count); break;
    case RunList::sire: done = binlists(list, sireruns, sirecount, periods, count); break;
    case RunList::horse: break;
    }
    unordered = !done;
    return done ? find() : nullptr;
}

// ---- Helpers ---------------------------------------------------------------------------------

template <class Fn> void ZCalcTheory::tallyjockey(Tally tallies[], int months, const BinPick &pick, Fn counted)
{
    if (!jockeyloaded)
        jockeysearch(months);
    if (const Bins *bins = binned(RunList::jockey, months, pick)) {
        for (int r = 0; r < horsecount; ++r)
            tallies[r] = bins[r].pick(pick);
        return;
    }
    // Counted in a local tally, kept in registers rather than stored back at
    // every run.
    for (int r = 0; r < horsecount; ++r) {
        Tally t = tallies[r];
        eachinperiod(jockeyruns[r], months, [&](const Jockey &run) { t.add(run.chakujun, counted(r, run)); });
        tallies[r] = t;
    }
}

template <class Fn> void ZCalcTheory::tallystable(Tally tallies[], int months, const BinPick &pick, Fn counted)
{
    if (!stableloaded)
        stablesearch(months);
    Tally entry[kRunners];
    const Bins *bins = binned(RunList::stable, months, pick);
    for (int k = 0; k < stablecount && bins; ++k)
        entry[k] = bins[k].pick(pick);
    for (int k = 0; k < stablecount && !bins; ++k) {
        Tally t;
        eachinperiod(stableruns[k], months, [&](const Stable &run) { t.add(run.chakujun, counted(run)); });
        entry[k] = t;
    }
    for (int r = 0; r < horsecount; ++r)
        if (int k = stableentry(r); k >= 0)
            tallies[r] = entry[k];
}

template <class Fn>
void ZCalcTheory::tallysire(Tally tallies[], int months, bool ranksonly, const BinPick &pick, Fn counted)
{
    if (!sireloaded)
        siresearch(months, ranksonly);
    Tally entry[kRunners];
    const Bins *bins = binned(RunList::sire, months, pick);
    for (int k = 0; k < sirecount && bins; ++k)
        entry[k] = bins[k].pick(pick);
    for (int k = 0; k < sirecount && !bins; ++k) {
        Tally t;
        eachinperiod(sireruns[k], months, [&](const Sire &run) { t.add(run.chakujun, counted(run)); });
        entry[k] = t;
    }
    for (int r = 0; r < horsecount; ++r)
        if (int k = sireentry(r); k >= 0)
            tallies[r] = entry[k];
}

int ZCalcTheory::rankby(int index, const Tally tallies[], Measure measure, int *ranks, bool ranksonly, int width,
                        const std::string *names, const char *namehead)
{
    Values v;
    for (int r = 0; r < horsecount; ++r) {
        const Tally &t = tallies[r];
        // Rates and averages only over at least one run: no division by 0.
        v.has[r] = measure == Measure::average ? t.placed > 0 : t.runs() > 0;
        if (!v.has[r])
            continue;
        switch (measure) {
        case Measure::score: v.value[r] = 3 * t.first + 2 * t.second + t.third - t.other; break;
        case Measure::wins: v.value[r] = t.first; break;
        case Measure::points: v.value[r] = t.points; break;
        case Measure::top3: v.value[r] = static_cast<double>(t.first + t.second + t.third) / t.runs(); break;
        case Measure::winrate: v.value[r] = static_cast<double>(t.first) / t.runs(); break;
        case Measure::average: v.value[r] = static_cast<double>(t.placesum) / t.placed; break;
        }
    }
    setrank(horsecount, measure != Measure::average, v.has, v.value, ranks);
    if (ranksonly)
        return 0;

    const bool counts = measure == Measure::score || measure == Measure::wins || measure == Measure::points;
    const char *head = measure == Measure::top3 ? "３着内率" : measure == Measure::winrate ? "勝率" : "着順平均";
    if (counts && names)
        setcolumns(index, {namehead, "１着", "２着", "３着", "着外"});
    else if (counts)
        setcolumns(index, {"１着", "２着", "３着", "着外"});
    else if (names)
        setcolumns(index, {namehead, head});
    else
        setcolumns(index, {head});
    const int at = names ? 1 : 0;
    for (int r = 0; r < horsecount; ++r) {
        const Tally &t = tallies[r];
        if (names)
            text(index, r, 0) = names[r];
        if (counts) {
            const int n[4] = {t.first, t.second, t.third, t.other};
            for (int c = 0; c < 4; ++c) {
                std::string &cell = text(index, r, at + c);
                if (v.has[r])
                    qv::model::put_count_cell(cell, n[c], width);
                else
                    cell.clear();
            }
        } else if (!v.has[r]) {
            text(index, r, at) = "";
        } else if (measure == Measure::average) {
            text(index, r, at) = qv::model::place_cell(v.value[r]);
        } else {
            text(index, r, at) = names ? qv::model::wide_rate_cell(v.value[r]) : qv::model::rate_cell(v.value[r]);
        }
    }
    return 0;
}

int ZCalcTheory::framegroup(int runner) const
{
    const int p = runner + 1;
    if (p <= 2)
        return kInner;
    return p >= horsecount - 1 ? kOuter : kMiddle;
}

bool ZCalcTheory::samejockey(int runner, const char *code) const
{
    return jockeycode[runner][0] != 0 && std::strncmp(code, jockeycode[runner], 5) == 0;
}

// ---- The race itself -------------------------------------------------------------------------

// Item 30 "ｺｰｽ出目": the firsts, seconds and thirds of each horse number in
// the course's races of the period, up to the day before the race (no
// past-run list; read once a race, or taken from the shared runs). The
// runner takes the counts of its own horse number; every runner has a value,
// also without counts; higher first.
int ZCalcTheory::calc_deme(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    int counts[kRunners + 1][3] = {};
    const int from = ZUtil::beforemonth(racedate, months), to = ZUtil::before1day(racedate);
    const int surface = static_cast<unsigned char>(coursetype);
    // The candidates of one race ask the widest period first: the shorter
    // ones take its runs from their own first race code on, as the lookup's
    // bounds of race codes would.
    qv::model::CourseRuns &course = *courseruns_;
    char lowest[24];
    const bool bounded = std::snprintf(lowest, sizeof lowest, "%02d%d01", placeno, from) == 12;
    if (!course.valid || course.to != to || course.place != placeno || course.surface != surface ||
        course.distance != distance || from < course.from || (from != course.from && !bounded)) {
        course.valid = false;
        course.runs.clear();
        // A search's or simulation's races read each course once.
        if (!cache_ || !cache_->courseruns(course.runs, placeno, surface, distance, racedate, months)) {
            qv::Block rows(locked([&] { return get_raceh_racey2code(from, to, placeno, surface, distance); }));
            for (auto row : qv::Records<const hy>(rows))
                course.runs.push_back(qv::model::CourseRuns::of(reinterpret_cast<const _tagRACERHYREC *>(row.data())));
        }
        course.valid = true;
        course.to = to, course.place = placeno, course.surface = surface, course.distance = distance;
        course.from = from;
    }
    const bool whole = from == course.from;
    for (const qv::model::CourseRuns::Run &run : course.runs) {
        if (!whole && std::memcmp(run.code, lowest, sizeof run.code) < 0)
            continue;
        // Horse numbers the runner table cannot hold count for nobody.
        if (run.place >= 1 && run.place <= 3 && run.number >= 1 && run.number <= kRunners)
            ++counts[run.number][run.place - 1];
    }
    Values v;
    const int none[3] = {};
    const int *own[kRunners];
    for (int r = 0; r < horsecount; ++r) {
        own[r] = umaban[r] >= 1 && umaban[r] <= kRunners ? counts[umaban[r]] : none;
        v.value[r] = 3 * own[r][0] + 2 * own[r][1] + own[r][2];
        v.has[r] = true;
    }
    setrank(horsecount, true, v.has, v.value, ranks);
    if (ranksonly)
        return 0;
    setcolumns(index, {"１着", "２着", "３着"});
    for (int r = 0; r < horsecount; ++r)
        for (int c = 0; c < 3; ++c)
            qv::model::put_count_cell(text(index, r, c), own[r][c], 3);
    return 0;
}

// Item 31 "予想印": the runner's mark, unmarked runners as mark 9; lower
// first. The exclusion mark gets no rank and shows "消".
int ZCalcTheory::calc_yosoumark(ZTheory *, int index, int *ranks, bool ranksonly)
{
    Values v;
    for (int r = 0; r < horsecount; ++r) {
        v.value[r] = mark_text(mark[r]).value;
        v.has[r] = true;
    }
    setrank(horsecount, false, v.has, v.value, ranks);
    if (ranksonly)
        return 0;
    setcolumns(index, {"予想印"});
    for (int r = 0; r < horsecount; ++r)
        text(index, r, 0) = mark_text(mark[r]).text;
    return 0;
}

// Item 37 "予想オッズ": the forecast win odds of each runner's horse number,
// in tenths (none as the largest int); lower first. A race of the entry
// registrations (特別登録), or a race without odds, gives no values. The
// odds are read on every call.
int ZCalcTheory::calc_raceyosouodds(ZTheory *, int index, int *ranks, bool ranksonly)
{
    // The odds object bounds horse numbers by its runner count: give it the
    // highest number too, for races whose numbers do not run 1..n.
    int bound = horsecount;
    for (int r = 0; r < horsecount; ++r)
        bound = std::max(bound, umaban[r]);
    ZOdds odds(db_, racecode.c_str(), bound, false);
    Values v;
    if (!special && odds.isexist()) {
        for (int r = 0; r < horsecount; ++r) {
            int tenths = ZOdds::kNone;
            odds.tansho(umaban[r], tenths);
            v.value[r] = tenths;
            v.has[r] = true;
        }
    }
    setrank(horsecount, false, v.has, v.value, ranks);
    if (ranksonly)
        return 0;
    setcolumns(index, {"予想オッズ"});
    for (int r = 0; r < horsecount; ++r) {
        int tenths = static_cast<int>(v.value[r]);
        text(index, r, 0) = !v.has[r]             ? ""
                            : tenths >= kStarOdds ? "☆"
                                                  : qv::model::point_cell(tenths / 10, 1, tenths % 10, 1);
    }
    return 0;
}

// Item 38 "調教印": the points of the runner's training arrow, "$1" to "$5"
// by the points; lower first. No arrow (or one without points) gives no
// value.
int ZCalcTheory::calc_choukyou(ZTheory *, int index, int *ranks, bool ranksonly)
{
    Values v;
    for (int r = 0; r < horsecount; ++r) {
        int points = arrow_points(training[r]);
        v.value[r] = points;
        v.has[r] = points > 0;
    }
    setrank(horsecount, false, v.has, v.value, ranks);
    if (ranksonly)
        return 0;
    setcolumns(index, {"調教印"});
    for (int r = 0; r < horsecount; ++r)
        text(index, r, 0) = v.has[r] ? "$" + qv::model::int_cell(static_cast<int>(v.value[r]), 1) : "";
    return 0;
}

// ---- The horse's own runs before the race ----------------------------------------------------

// Item 32 "枠順実績": the place score of the runs from the frame group of the
// runner's position (a run without a gate is never counted).
int ZCalcTheory::calc_horsewaku(ZTheory *, int index, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    int groups[kRunners];
    for (int r = 0; r < horsecount; ++r)
        groups[r] = framegroup(r);
    tallyhorse(t, [&](int r, const Horse &run) { return rungroup(run.gate, run.tosu) == groups[r]; });
    return rankby(index, t, Measure::score, ranks, ranksonly);
}

// Item 33 "頭数実績": the place score of the runs in fields of the race's
// size band.
int ZCalcTheory::calc_horsetosu(ZTheory *, int index, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallyhorse(t, [&](int, const Horse &run) { return band(run.tosu) == band(horsecount); });
    return rankby(index, t, Measure::score, ranks, ranksonly);
}

// Item 34 "競走馬格評価": the class points of every run placed in the first
// three; a horse with runs has a value, 0 included.
int ZCalcTheory::calc_horsekaku(ZTheory *, int index, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallyhorse(t, [&](int r, const Horse &run) {
        t[r].points += class_points(run.raceclass, run.chakujun);
        return true;
    });
    return rankby(index, t, Measure::points, ranks, ranksonly);
}

// Item 35 "競走馬季節実績": the place score of the runs in the race's season
// of any year.
int ZCalcTheory::calc_horseseason(ZTheory *, int index, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallyhorse(t, [&](int, const Horse &run) { return season(run.date) == season(racedate); });
    return rankby(index, t, Measure::score, ranks, ranksonly);
}

// Item 36 "競走馬騎手実績": the place score of the runs with today's jockey.
int ZCalcTheory::calc_horsejockey(ZTheory *, int index, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallyhorse(t, [&](int r, const Horse &run) { return samejockey(r, run.jockeycode); });
    return rankby(index, t, Measure::score, ranks, ranksonly);
}

// Item 39 "競走馬３着内率": the top-three rate of every run (a run without a
// place counts).
int ZCalcTheory::calc_horse3chakunai(ZTheory *, int index, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallyhorse(t, [](int, const Horse &) { return true; });
    return rankby(index, t, Measure::top3, ranks, ranksonly);
}

// Item 40 "競走馬距離３着内率": the top-three rate of the runs on the race's
// course type in the distance band, runs without a place left out.
int ZCalcTheory::calc_horsekyori3chakunai(ZTheory *, int index, int range, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallyhorse(t, [&](int, const Horse &run) {
        return (run.chakujun != 0) & (run.coursetype == coursetype) & inband(run.distance, range);
    });
    return rankby(index, t, Measure::top3, ranks, ranksonly);
}

// Item 45 "競走馬実績": the wins of every run.
int ZCalcTheory::calc_horsejisseki1(ZTheory *, int index, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallyhorse(t, [](int, const Horse &) { return true; });
    return rankby(index, t, Measure::wins, ranks, ranksonly, 4);
}

// Item 49 "競走馬開催実績": the place score of the runs of the race's meeting
// at its place, of any year.
int ZCalcTheory::calc_horsekaisai(ZTheory *, int index, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallyhorse(t, [&](int, const Horse &run) { return (run.placeno == placeno) & (run.kai == kai); });
    return rankby(index, t, Measure::score, ranks, ranksonly, 4);
}

// Item 53 "競走馬ﾚｰｽ実績": the wins at the race's place on its course type in
// the distance band.
int ZCalcTheory::calc_horseracejisseki(ZTheory *, int index, int range, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallyhorse(t, [&](int, const Horse &run) {
        return (run.placeno == placeno) & (run.coursetype == coursetype) & inband(run.distance, range);
    });
    return rankby(index, t, Measure::wins, ranks, ranksonly, 4);
}

// ---- The jockey's rides in the period ---------------------------------------------------------

// Item 41 "騎手３着内率": the top-three rate of every ride (a ride without a
// place counts).
int ZCalcTheory::calc_jockey3chakunai(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallyjockey(t, months, BinPick::every(), [](int, const Jockey &) { return true; });
    return rankby(index, t, Measure::top3, ranks, ranksonly);
}

// Item 42 "騎手距離３着内率": the top-three rate of the rides on the race's
// course type in the distance band.
int ZCalcTheory::calc_jockeykyori3chakunai(ZTheory *, int index, int range, int months, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallyjockey(t, months, BinPick::oncourse(range),
                [&](int, const Jockey &run) { return (run.coursetype == coursetype) & inband(run.distance, range); });
    return rankby(index, t, Measure::top3, ranks, ranksonly);
}

// Item 46 "騎手季節実績": the place score of the rides in the race's season.
int ZCalcTheory::calc_jockeyseason(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallyjockey(t, months, BinPick::of_kind(BinPick::Of::season),
                [&](int, const Jockey &run) { return season(run.date) == season(racedate); });
    return rankby(index, t, Measure::score, ranks, ranksonly);
}

// Item 50 "騎手開催実績": the place score of the rides of the race's meeting at
// its place, of any year.
int ZCalcTheory::calc_jockeykaisai(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallyjockey(t, months, BinPick::of_kind(BinPick::Of::meeting),
                [&](int, const Jockey &run) { return (run.placeno == placeno) & (run.kai == kai); });
    return rankby(index, t, Measure::score, ranks, ranksonly);
}

// Item 57 "騎手枠順実績": the place score of the rides from the frame group of
// the runner's position (a ride without a gate is never counted).
int ZCalcTheory::calc_jockeywaku(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    int groups[kRunners]; // not computed per run
    for (int r = 0; r < horsecount; ++r)
        groups[r] = framegroup(r);
    tallyjockey(t, months, BinPick::of_kind(BinPick::Of::frame),
                [&](int r, const Jockey &run) { return rungroup(run.gate, run.tosu) == groups[r]; });
    return rankby(index, t, Measure::score, ranks, ranksonly);
}

// Item 58 "騎手頭数実績": the place score of the rides in fields of the race's
// size band.
int ZCalcTheory::calc_jockeytosu(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallyjockey(t, months, BinPick::of_kind(BinPick::Of::field),
                [&](int, const Jockey &run) { return band(run.tosu) == band(horsecount); });
    return rankby(index, t, Measure::score, ranks, ranksonly);
}

// Item 59 "騎手競馬場実績": the average finishing place of the rides at the
// race's place (rides without a place left out); lower first.
int ZCalcTheory::calc_jockeybasyojisseki(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallyjockey(t, months, {.place = true}, [&](int, const Jockey &run) { return run.placeno == placeno; });
    return rankby(index, t, Measure::average, ranks, ranksonly);
}

// Item 62 "騎手馬場適性": the place score of the rides on the race's going.
int ZCalcTheory::calc_jockeybabatekisei(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallyjockey(t, months, BinPick::of_kind(BinPick::Of::going),
                [&](int, const Jockey &run) { return run.baba == baba; });
    return rankby(index, t, Measure::score, ranks, ranksonly);
}

// Item 63 "騎手距離適性": the average finishing place of the rides on the
// race's course type in the distance band; lower first.
int ZCalcTheory::calc_jockeykyoritekisei(ZTheory *, int index, int range, int months, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallyjockey(t, months, BinPick::oncourse(range),
                [&](int, const Jockey &run) { return (run.coursetype == coursetype) & inband(run.distance, range); });
    return rankby(index, t, Measure::average, ranks, ranksonly);
}

// ---- The stable's runs in the period, once per stable --------------------------------------------

// Item 43 "トレーナー３着内率": the top-three rate of every run (a run without
// a place counts).
int ZCalcTheory::calc_stable3chakunai(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallystable(t, months, BinPick::every(), [](const Stable &) { return true; });
    return rankby(index, t, Measure::top3, ranks, ranksonly, 3, stablename, "厩舎名");
}

// Item 44 "トレーナー勝率": the win rate of every run (a run without a place
// counts).
int ZCalcTheory::calc_stableshouritsu(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallystable(t, months, BinPick::every(), [](const Stable &) { return true; });
    return rankby(index, t, Measure::winrate, ranks, ranksonly, 3, stablename, "厩舎名");
}

// Item 47 "トレーナー季節実績": the place score of the runs in the race's
// season.
int ZCalcTheory::calc_stableseason(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallystable(t, months, BinPick::of_kind(BinPick::Of::season),
                [&](const Stable &run) { return season(run.date) == season(racedate); });
    return rankby(index, t, Measure::score, ranks, ranksonly, 3, stablename, "厩舎名");
}

// Item 51 "トレーナー開催実績": the place score of the runs of the race's
// meeting at its place, of any year.
int ZCalcTheory::calc_stablekaisai(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallystable(t, months, BinPick::of_kind(BinPick::Of::meeting),
                [&](const Stable &run) { return (run.placeno == placeno) & (run.kai == kai); });
    return rankby(index, t, Measure::score, ranks, ranksonly, 3, stablename, "厩舎名");
}

// Item 54 "トレーナーﾚｰｽ実績": the wins at the race's place on its course type
// in the distance band.
int ZCalcTheory::calc_stableracejisseki(ZTheory *, int index, int range, int months, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallystable(t, months, BinPick::oncourse(range, true), [&](const Stable &run) {
        return (run.placeno == placeno) & (run.coursetype == coursetype) & inband(run.distance, range);
    });
    return rankby(index, t, Measure::wins, ranks, ranksonly, 3, stablename, "厩舎名");
}

// Item 56 "トレーナー距離実績": the win rate of the runs on the race's course
// type in the distance band (a run without a place counts).
int ZCalcTheory::calc_stablekyorijisseki(ZTheory *, int index, int range, int months, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallystable(t, months, BinPick::oncourse(range),
                [&](const Stable &run) { return (run.coursetype == coursetype) & inband(run.distance, range); });
    return rankby(index, t, Measure::winrate, ranks, ranksonly, 3, stablename, "厩舎名");
}

// Item 60 "トレーナー競馬場実績": the average finishing place of the runs at
// the race's place (runs without a place left out); lower first.
int ZCalcTheory::calc_stablekyorijisseki(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallystable(t, months, {.place = true}, [&](const Stable &run) { return run.placeno == placeno; });
    return rankby(index, t, Measure::average, ranks, ranksonly, 3, stablename, "厩舎名");
}

// Item 64 "トレーナー距離適性": the average finishing place of the runs on the
// race's course type in the distance band; lower first.
int ZCalcTheory::calc_stablekyoritekisei(ZTheory *, int index, int range, int months, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallystable(t, months, BinPick::oncourse(range),
                [&](const Stable &run) { return (run.coursetype == coursetype) & inband(run.distance, range); });
    return rankby(index, t, Measure::average, ranks, ranksonly, 3, stablename, "厩舎名");
}

// ---- The sire's progeny in the period, once per sire ----------------------------------------------

// Item 48 "種牡馬季節実績": the place score of the runs in the race's season.
int ZCalcTheory::calc_sireseason(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallysire(t, months, ranksonly, BinPick::of_kind(BinPick::Of::season),
              [&](const Sire &run) { return season(run.date) == season(racedate); });
    return rankby(index, t, Measure::score, ranks, ranksonly, 3, sirename, "父馬");
}

// Item 52 "種牡馬開催実績": the place score of the runs of the race's meeting
// at its place, of any year.
int ZCalcTheory::calc_sirekaisai(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallysire(t, months, ranksonly, BinPick::of_kind(BinPick::Of::meeting),
              [&](const Sire &run) { return (run.placeno == placeno) & (run.kai == kai); });
    return rankby(index, t, Measure::score, ranks, ranksonly, 3, sirename, "父馬");
}

// Item 55 "種牡馬ﾚｰｽ実績": the wins at the race's place on its course type in
// the distance band.
int ZCalcTheory::calc_sireracejisseki(ZTheory *, int index, int range, int months, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallysire(t, months, ranksonly, BinPick::oncourse(range, true), [&](const Sire &run) {
        return (run.placeno == placeno) & (run.coursetype == coursetype) & inband(run.distance, range);
    });
    return rankby(index, t, Measure::wins, ranks, ranksonly, 3, sirename, "父馬");
}

// Item 61 "種牡馬競馬場実績": the average finishing place of the runs at the
// race's place (runs without a place left out); lower first.
int ZCalcTheory::calc_sirekyorijisseki(ZTheory *, int index, int months, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallysire(t, months, ranksonly, {.place = true}, [&](const Sire &run) { return run.placeno == placeno; });
    return rankby(index, t, Measure::average, ranks, ranksonly, 3, sirename, "父馬");
}

// Item 65 "種牡馬距離適性": the average finishing place of the runs on the
// race's course type in the distance band; lower first.
int ZCalcTheory::calc_sirekyoritekisei(ZTheory *, int index, int range, int months, int *ranks, bool ranksonly)
{
    Tally t[kRunners];
    tallysire(t, months, ranksonly, BinPick::oncourse(range),
              [&](const Sire &run) { return (run.coursetype == coursetype) & inband(run.distance, range); });
    return rankby(index, t, Measure::average, ranks, ranksonly, 3, sirename, "父馬");
}

std::span<const ZCalcTheory::ItemEntry> ZCalcTheory::items_30_65()
{
    using Z = ZCalcTheory;
    static const ItemEntry table[] = {
        item_p2<&Z::calc_deme>(30),
        item<&Z::calc_yosoumark>(31),
        item<&Z::calc_horsewaku>(32),
        item<&Z::calc_horsetosu>(33),
        item<&Z::calc_horsekaku>(34),
        item<&Z::calc_horseseason>(35),
        item<&Z::calc_horsejockey>(36),
        item<&Z::calc_raceyosouodds>(37),
        item<&Z::calc_choukyou>(38),
        item<&Z::calc_horse3chakunai>(39),
        item_p1<&Z::calc_horsekyori3chakunai>(40),
        item_p2<&Z::calc_jockey3chakunai>(41),
        item_p1p2<&Z::calc_jockeykyori3chakunai>(42),
        item_p2<&Z::calc_stable3chakunai>(43),
        item_p2<&Z::calc_stableshouritsu>(44),
        item<&Z::calc_horsejisseki1>(45),
        item_p2<&Z::calc_jockeyseason>(46),
        item_p2<&Z::calc_stableseason>(47),
        item_p2<&Z::calc_sireseason>(48),
        item<&Z::calc_horsekaisai>(49),
        item_p2<&Z::calc_jockeykaisai>(50),
        item_p2<&Z::calc_stablekaisai>(51),
        item_p2<&Z::calc_sirekaisai>(52),
        item_p1<&Z::calc_horseracejisseki>(53),
        item_p1p2<&Z::calc_stableracejisseki>(54),
        item_p1p2<&Z::calc_sireracejisseki>(55),
        item_p1p2<&Z::calc_stablekyorijisseki>(56),
        item_p2<&Z::calc_jockeywaku>(57),
        item_p2<&Z::calc_jockeytosu>(58),
        item_p2<&Z::calc_jockeybasyojisseki>(59),
        item_p2<&Z::calc_stablekyorijisseki>(60),
        item_p2<&Z::calc_sirekyorijisseki>(61),
        item_p2<&Z::calc_jockeybabatekisei>(62),
        item_p1p2<&Z::calc_jockeykyoritekisei>(63),
        item_p1p2<&Z::calc_stablekyoritekisei>(64),
        item_p1p2<&Z::calc_sirekyoritekisei>(65),
    };
    return table;
}
