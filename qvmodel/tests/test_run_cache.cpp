// The past runs a simulation shares between its races: each slice equals the
// period lookup of its race row for row, and the simulation and the ranks of
// the theory search with them equal those of the per-race lookups on every
// bet type, over the real races and a generated decade.
#include "qvmodel/tests/search_fixture.h"
#include "qvmodel/tests/theory_fixture.h"
#include "qvmodel/theory/ZKaishu.h"
#include "qvmodel/theory/ZTheories.h"
#include "qvmodel/theory/ZTheoryMaker.h"
#include "qvmodel/theory/ZTheoryResult.h"
#include "qvmodel/theory/run_cache.h"
#include "qvmodel/theory/theory_internal.h"
#include "qvmodel/objects/ZUtil.h"
#include "qvbase/qvbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <vector>

namespace {

using rh = qv::base::rec::racerhrec;
using hr = qv::base::rec::qvbumarec;

// Everything a simulation leaves that a window shows, as one text.
std::string outcome(ZKaishu &k)
{
    std::ostringstream o;
    o << "skipped " << k.getskipcnt() << '\n';
    for (const std::string &t : k.total)
        o << t << '|';
    auto rows = [&](const std::string(*table)[4], int n) {
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 4; ++c)
                o << table[i][c] << '|';
        o << '\n';
    };
    rows(k.basyo, 10), rows(k.nenrei, 5), rows(k.raceclass, 9), rows(k.baba, 4);
    rows(k.siba, 9), rows(k.dirt, 9), rows(k.syogai, 1);
    for (int i = 0; i < k.gettekicnt(); ++i) {
        o << k.gettekicode(i) << ' ' << k.get_tekichu_maxdiv(i) << ' ' << k.get_tekichu_mindiv(i) << ' '
          << k.get_tekichu_maxrank(i) << ' ' << k.get_tekichu_minrank(i) << ' ' << k.get_tekichu_kind(i);
        for (int d = 0; d < k.get_div_count(i); ++d)
            o << ' ' << k.get_divs(i)[d] << '/' << k.get_ranks(i)[d];
        o << '\n';
    }
    return o.str();
}

// Items of every list, each group at two periods, so that a longer period
// follows a shorter one in the cache.
ZTheory every_list()
{
    return qv::test::theory_of({{13, 10, 0, 0, 0},
                                {19, 10, 200, 6, 0},
                                {21, 10, 0, 24, 0},
                                {24, 10, 0, 3, 0},
                                {22, 10, 0, 12, 0},
                                {44, 10, 0, 6, 0},
                                {61, 10, 0, 18, 0},
                                {79, 10, 0, 0, 0}});
}

// The race codes of every step-th result stored, packed.
std::string stored_races(int step = 1)
{
    qv::Block races(get_race2cmd_nk("TF=19000101&TT=99991231"));
    std::string codes;
    for (int i = 0; i < races.count(); i += step)
        codes.append(races.record(i), 12);
    return codes;
}

// The simulation of every bet type with the runs read per race and once per
// run: the same texts, totals and hits.
void expect_same_simulations(ZHorseDB &db, const std::string &codes)
{
    ZTheory theory = every_list();
    ZTheoryOption options[5];
    ZTheoryResult::defaultoptions(options);
    const int n = static_cast<int>(codes.size() / 12);
    ASSERT_GT(n, 150);
    for (int bettype = ZTheoryResult::kQuinella; bettype <= ZTheoryResult::kTrio; ++bettype) {
        ZKaishu perrace(&db), cached(&db);
        perrace.setcacheruns(false);
        ASSERT_EQ(perrace.exec(&theory, bettype, options, n, codes.c_str()), 0);
        ASSERT_EQ(cached.exec(&theory, bettype, options, n, codes.c_str()), 0);
        EXPECT_GT(cached.gettotal().racecnt, 0) << bettype;
        EXPECT_EQ(outcome(cached), outcome(perrace)) << "bet type " << bettype;
    }
}

// A run element's fields as one text, to compare lists.
template <class Run> std::string fields_of(const Run &r)
{
    std::ostringstream o;
    o << r.date << ' ' << r.kai << ' ' << r.distance << ' ' << r.coursetype << ' ' << int(r.placeno) << ' '
      << int(r.chakujun) << ' ' << int(r.raceclass);
    return o.str();
}
template <class Run> std::string list_of(const std::vector<Run> &runs)
{
    std::string out;
    for (const Run &r : runs)
        out += fields_of(r) + '\n';
    return out;
}
template <class Run> std::string list_of(void *block)
{
    qv::Block b(block);
    std::vector<Run> runs;
    for (int i = 0; i < b.count(); ++i)
        runs.emplace_back(reinterpret_cast<const _tagRACERHYREC *>(b.record(i)));
    return list_of(runs);
}

// Every runner's jockey, stable and sire of every race, at periods of 1 to
// 24 months in an order that widens the cache's loads: each slice equals
// the lookup of its race.
void expect_slices_equal_lookups(const std::string &codes)
{
    qv::model::RunCache cache = qv::model::RunCache::of_races(static_cast<int>(codes.size() / 12), codes.c_str());
    int compared = 0, nonempty = 0;
    for (int months : {3, 12, 1, 24}) {
        for (std::size_t i = 0; i < codes.size() / 12; i += 7) {
            std::string code = codes.substr(i * 12, 12);
            const int date = std::stoi(code.substr(2, 8));
            const std::string from = std::to_string(ZUtil::beforemonth(date, months)), to = std::to_string(date);
            qv::Block runners(get_race2code_2(code.c_str(), 0));
            qv::Records<const rh> rows(runners);
            for (int r = 0; r < rows.size(); ++r) {
                std::string jockey = rows[r].text(rh::BKISYCD), stable = rows[r].text(rh::BKYUSCD);
                std::string horse = rows[r].text(rh::UMACD);
                std::vector<ZTheoryJockeyRaceHorse> j;
                ASSERT_TRUE(cache.jockeyruns(j, jockey.c_str(), date, months)) << code;
                EXPECT_EQ(list_of(j), list_of<ZTheoryJockeyRaceHorse>(
                                          get_jockey_racey2code(jockey.c_str(), from.c_str(), to.c_str())))
                    << code << " jockey " << jockey << " " << months;
                std::vector<ZTheoryStableRaceHorse> s;
                ASSERT_TRUE(cache.stableruns(s, stable.c_str(), date, months)) << code;
                EXPECT_EQ(list_of(s), list_of<ZTheoryStableRaceHorse>(
                                          get_stable_racey2code(stable.c_str(), from.c_str(), to.c_str())))
                    << code << " stable " << stable << " " << months;
                qv::model::RunCache::SireOf sire;
                ASSERT_TRUE(cache.sireof(horse.c_str(), sire));
                qv::Block asked(get_sirecode_uma2code(horse.c_str()));
                ASSERT_TRUE(asked);
                EXPECT_EQ(sire.found, asked.count() == 1) << horse;
                if (asked.count() == 1) {
                    EXPECT_EQ(sire.code, qv::ConstRecord(asked.record(0)).text(hr::SYUBOCD)) << horse;
                    EXPECT_EQ(sire.name, qv::ConstRecord(asked.record(0)).text(hr::FNAME)) << horse;
                }
                if (sire.found) {
                    std::vector<ZTheorySireRaceHorse> p;
                    ASSERT_TRUE(cache.sireruns(p, sire.code.c_str(), date, months)) << code;
                    EXPECT_EQ(list_of(p), list_of<ZTheorySireRaceHorse>(
                                              get_sire_racey2code(sire.code.c_str(), from.c_str(), to.c_str())))
                        << code << " sire " << sire.code << " " << months;
                    nonempty += !p.empty();
                }
                compared += 3;
                nonempty += !j.empty() + !s.empty();
            }
        }
    }
    EXPECT_GT(compared, 1000);
    EXPECT_GT(nonempty, compared / 2);
}

// The course's runs of item 30 (place, surface and distance of each race)
// at periods that widen the loads, in the lookup's race-code bounds: the
// same runs as the lookup, whose own order is not part of the answer.
void expect_course_runs_equal_lookups(const std::string &codes)
{
    using hy = qv::base::rec::racerhyrec;
    qv::model::RunCache cache = qv::model::RunCache::of_races(static_cast<int>(codes.size() / 12), codes.c_str());
    auto text_of = [](std::vector<std::string> rows) {
        std::sort(rows.begin(), rows.end());
        std::string out;
        for (const std::string &r : rows)
            out += r + '\n';
        return out;
    };
    int compared = 0, nonempty = 0;
    for (int months : {6, 24, 1, 12}) {
        for (std::size_t i = 0; i < codes.size() / 12; i += 5) {
            std::string code = codes.substr(i * 12, 12);
            const int date = std::stoi(code.substr(2, 8)), place = std::stoi(code.substr(0, 2));
            qv::Block own(get_raceh_racey2codec(code.c_str()));
            if (own.count() == 0)
                continue;
            qv::ConstRecord race(own.record(0));
            const int surface = static_cast<unsigned char>(race.byte(hy::SHIBADA)), distance = race.number(hy::KYORI);
            std::vector<qv::model::CourseRuns::Run> runs;
            ASSERT_TRUE(cache.courseruns(runs, place, surface, distance, date, months)) << code;
            std::vector<std::string> got, asked;
            for (const auto &r : runs)
                got.push_back(std::string(r.code, 12) + ' ' + std::to_string(r.place) + ' ' + std::to_string(r.number));
            qv::Block rows(get_raceh_racey2code(ZUtil::beforemonth(date, months), ZUtil::before1day(date), place,
                                                surface, distance));
            for (auto row : qv::Records<const hy>(rows)) {
                qv::model::PastRun run(reinterpret_cast<const _tagRACERHYREC *>(row.data()));
                asked.push_back(std::string(row.bytes(hy::RACECD)) + ' ' + std::to_string(run.number(hy::CYAKJUN)) +
                                ' ' + std::to_string(run.number(hy::UMABAN)));
            }
            EXPECT_EQ(text_of(got), text_of(asked)) << code << ' ' << months;
            ++compared;
            nonempty += !runs.empty();
        }
    }
    EXPECT_GT(compared, 100);
    EXPECT_GT(nonempty, compared / 2);
    // Outside the span, and for a surface the lookup would not take, the lookup answers.
    std::vector<qv::model::CourseRuns::Run> untouched;
    EXPECT_FALSE(cache.courseruns(untouched, 5, '1', 1600, 18991231, 12));
    EXPECT_FALSE(cache.courseruns(untouched, 5, '-', 1600, std::stoi(codes.substr(2, 8)), 12));
}

// A calculator whose items may walk their own runs, the way before the
// lists were binned.
class Walking : public qv::test::Calc {
public:
    Walking(ZHorseDB *db, bool binned) : Calc(db) { tallybins = binned; }
};

// Every registered item at every parameter its kinds take (distance ranges
// and periods the bins hold, and one of each they do not), eight to a
// theory with weights that make their scores differ.
std::vector<ZTheory> every_item_at_every_parameter()
{
    std::vector<_tagTHITEM> items;
    for (int range = 0; range < 3; ++range)
        for (auto [no, params] : qv::test::Calc::registrations(range)) {
            int kind1 = 0, kind2 = 0;
            ZTheories::getparams(ZTheories::getitemofst(no), kind1, kind2);
            auto values = [](int kind) {
                switch (kind) {
                case 1: return std::vector<int>{0, 200, 600, 300};
                case 2: return std::vector<int>{3};
                case 3: return std::vector<int>{1, 6, 24, 18};
                default: return std::vector<int>{0};
                }
            };
            for (int p1 : values(kind1))
                for (int p2 : values(kind2))
                    items.push_back({no, 10 + static_cast<int>(items.size() % 7) * 13, p1, p2, 0});
        }
    std::vector<ZTheory> theories;
    for (std::size_t i = 0; i < items.size(); i += ZTheory::kMaxItems) {
        ZTheory t;
        t.settitle("試験");
        for (std::size_t k = i; k < items.size() && k < i + ZTheory::kMaxItems; ++k)
            t.additem(items[k].no, items[k].value, items[k].param1, items[k].param2);
        theories.push_back(t);
    }
    return theories;
}

// What a theory's run shows of its items: ranks, headers, texts and scores.
std::string shown(ZCalcTheory &c, const ZTheory &t)
{
    std::ostringstream o;
    ZTheoryResult *r = c.getresult();
    for (int k = 0; k < t.getitemcount(); ++k) {
        o << "item " << t.getitemno(k) << ' ' << t.getitemparam(k, 0) << ' ' << t.getitemparam(k, 1) << ':';
        for (int h = 0; h < r->horsecount; ++h)
            o << ' ' << r->itemrank[k][h];
        o << '\n';
        for (int j = 0; j < r->itemcolumns[k]; ++j) {
            o << r->itemheader[k][j] << '|';
            for (int h = 0; h < r->horsecount; ++h)
                o << r->itemtext[k][h][j] << '|';
            o << '\n';
        }
    }
    for (int h = 0; h < r->horsecount; ++h)
        o << r->score[h] << '/' << r->scorerank[h] << ' ';
    return o.str();
}

// The binned tallies give every item's ranks, texts and scores exactly as
// each item walking its own runs, in both modes.
void expect_binned_items_equal_walked(ZHorseDB &db, const std::string &codes, int step)
{
    std::vector<ZTheory> theories = every_item_at_every_parameter();
    Walking binned(&db, true), walked(&db, false);
    int compared = 0;
    for (std::size_t i = 0; i < codes.size() / 12; i += static_cast<std::size_t>(step)) {
        const std::string code = codes.substr(i * 12, 12);
        for (ZTheory &t : theories) {
            for (bool ranksonly : {false, true}) {
                const int a = binned.exec(&t, code, 0, 0, nullptr, ranksonly);
                ASSERT_EQ(a, walked.exec(&t, code, 0, 0, nullptr, ranksonly)) << code;
                if (a != 0)
                    continue;
                ASSERT_EQ(shown(binned, t), shown(walked, t)) << code << (ranksonly ? " ranks only" : "");
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 100);
}

class RealRaceRuns : public qv::test::RealRaces {};

TEST_F(RealRaceRuns, EveryItemAtEveryParameterCountsFromTheBinsAsFromItsOwnWalk)
{
    register_days();
    if (HasFatalFailure() || IsSkipped())
        return;
    expect_binned_items_equal_walked(db, stored_races(), 61);
}

TEST_F(RealRaceRuns, SlicesOfTheSharedRunsEqualThePeriodLookups)
{
    register_days();
    if (HasFatalFailure() || IsSkipped())
        return;
    expect_slices_equal_lookups(stored_races());
}

TEST_F(RealRaceRuns, CourseRunsOfTheSharedRunsEqualTheCourseLookups)
{
    register_days();
    if (HasFatalFailure() || IsSkipped())
        return;
    expect_course_runs_equal_lookups(stored_races());
}

TEST_F(RealRaceRuns, TheSimulationWithSharedRunsGivesThePerRaceTotalsAndHitsOnEveryBetType)
{
    register_days();
    if (HasFatalFailure() || IsSkipped())
        return;
    // A third of the races keeps the per-race runs within a test's time.
    expect_same_simulations(db, stored_races(3));
}

// Ten small seasons over one population, their horses (with their sires),
// entities and results registered.
class GeneratedDecade : public qv::test::SeasonInstallation {
protected:
    void register_decade()
    {
        qv::datagen::SeasonOptions o;
        o.seed = 9;
        o.year = 2010;
        o.race_days = 10;
        o.meetings_per_day = 1;
        o.races_per_meeting = 6;
        o.jockeys = 24, o.stables = 20, o.sires = 12;
        o.rest_min = 2, o.rest_max = 4;
        qv::test::register_seasons(dir, qv::datagen::make_seasons(o, 10), {1, 2, 3, 0, 4, 8});
        QVB_commit(1);
    }
};

TEST_F(GeneratedDecade, EveryItemAtEveryParameterCountsFromTheBinsAsFromItsOwnWalk)
{
    register_decade();
    const std::string codes = stored_races();
    // The later seasons: their lists are the longest.
    expect_binned_items_equal_walked(db, codes.substr(codes.size() / 24 * 12), 37);
}

TEST_F(GeneratedDecade, SlicesOfTheSharedRunsEqualThePeriodLookups)
{
    register_decade();
    expect_slices_equal_lookups(stored_races());
}

TEST_F(GeneratedDecade, CourseRunsOfTheSharedRunsEqualTheCourseLookups)
{
    register_decade();
    expect_course_runs_equal_lookups(stored_races());
}

TEST_F(GeneratedDecade, TheSimulationWithSharedRunsGivesThePerRaceTotalsAndHitsOnEveryBetType)
{
    register_decade();
    expect_same_simulations(db, stored_races(3));
}

TEST_F(GeneratedDecade, TheSearchRanksWithSharedRunsEqualThePerRaceRanks)
{
    register_decade();
    std::string codes = stored_races().substr(0, 12 * 120);
    ZTheoryMaker maker(&db);
    maker.setrace(120, codes.c_str());
    maker.calc();
    ASSERT_TRUE(maker.isready());
    // The same candidates ranked race by race without the shared runs.
    std::vector<ZThItem> candidates = ZThItem::candidates();
    std::vector<_tagTHITEM> items;
    for (const ZThItem &c : candidates)
        items.push_back(c.item);
    ZCalcTheory calc(&db);
    std::vector<std::array<unsigned char, ZCalcTheory::kRankRow>> rows(items.size());
    auto *table = reinterpret_cast<unsigned char(*)[ZCalcTheory::kRankRow]>(rows.data());
    int compared = 0;
    for (int r = 0; r < 120; r += 3) {
        std::string code = maker.getracecode(r);
        for (auto &row : rows)
            row.fill(0xFF);
        ASSERT_EQ(calc.allrank(items.data(), static_cast<int>(items.size()), code, table), 0) << code;
        for (std::size_t c = 0; c < items.size(); ++c)
            for (int u = 0; u < ZCalcTheory::kRankRow; ++u, ++compared)
                ASSERT_EQ(maker.rankrow(r, static_cast<int>(c))[u], rows[c][u]) << code << " candidate " << c;
    }
    EXPECT_GT(compared, 10000);
}

} // namespace
