// The figures judged on races they did not see: the bootstrap and binomial
// intervals, the race-by-race simulation with its baselines, the
// walk-forward split and search over a generated decade (plain, and with a
// planted edge the search must find), its page texts, and the favourite's
// interval over the real races of ../shared/realdata.
#include "qvmodel/tests/fixture.h"
#include "qvmodel/tests/search_fixture.h"
#include "qvmodel/tests/theory_fixture.h"
#include "qvmodel/theory/ZFavouriteKaishu.h"
#include "qvmodel/theory/ZOutcomeKaishu.h"
#include "qvmodel/theory/ZRateInterval.h"
#include "qvmodel/theory/ZTheoryResult.h"
#include "qvmodel/theory/ZWalkForward.h"
#include "qvmodel/theory/ZWalkForwardPage.h"
#include "tools/datagen/datagen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// ---- Intervals ----------------------------------------------------------------------------

TEST(RateInterval, RecoveryIntervalsHoldTheRateAndRepeatWithTheirSeed)
{
    // Ten races of 100 yen, two hits of 450 yen: 90 %.
    std::vector<std::int64_t> stake(10, 100), payout(10, 0);
    // Two hits of 450 give 900 yen back on 1000 staked. The hits have the same size, so resampled
    // totals are multiples of 450, and even different seeds could share the same bounds here.
    payout[3] = payout[7] = 450;
    ZInterval a = ZRateInterval::recovery(stake, payout, 7);
    ZInterval b = ZRateInterval::recovery(stake, payout, 7);
    EXPECT_DOUBLE_EQ(a.rate, 90.0);
    EXPECT_EQ(a.races, 10);
    EXPECT_TRUE(a.holds(90.0)) << a.low << " " << a.high;
    EXPECT_EQ(a.low, b.low);
    EXPECT_EQ(a.high, b.high);
    // A resample of ten races misses both hits with probability 0.8 to the power 10, about 10.7 %.
    // That is more than the lower tail cut off the interval, so the lower bound is exactly 0 and
    // not just near it.
    EXPECT_EQ(a.low, 0.0) << "a resample without a hit returns nothing";
    // Payouts of many sizes: another seed draws other races.
    std::vector<std::int64_t> many(200, 100), pays(200, 0);
    // Every third race pays and the amounts are all different: 110 yen at i = 0, 221 at i = 3, up
    // to 7436 at i = 198. The resampled totals then take so many values that two seeds hardly give
    // the same pair of ends.
    for (std::size_t i = 0; i < pays.size(); i += 3)
        pays[i] = static_cast<std::int64_t>(110 + 37 * i);
    ZInterval d = ZRateInterval::recovery(many, pays, 7), e = ZRateInterval::recovery(many, pays, 8);
    // One end may still coincide by chance, so a difference in either is enough.
    EXPECT_TRUE(d.low != e.low || d.high != e.high);
}

TEST(RateInterval, RatesWithoutRacesOrStakeReadNoTarget)
{
    struct Case {
        const char *name;
        // An empty list and a list of races with zero stake both leave nothing to divide by. Both
        // have to end in an invalid interval, not in a rate of 0 %, which would read as a total
        // loss.
        std::vector<std::int64_t> stake, payout;
    } cases[] = {{"no races", {}, {}}, {"no stake", {0, 0, 0}, {0, 0, 0}}};
    for (const Case &c : cases) {
        ZInterval i = ZRateInterval::recovery(c.stake, c.payout, 1);
        EXPECT_FALSE(i.valid()) << c.name;
        EXPECT_EQ(ZRateInterval::text(i), "対象なし") << c.name;
        // The rate alone carries the "no target" state too, so a caller that passes on only the
        // number still gets the right text.
        EXPECT_EQ(ZRateInterval::ratetext(i.rate), "対象なし") << c.name;
    }
    EXPECT_FALSE(ZRateInterval::hitrate(0, 0).valid());
}

TEST(RateInterval, HitRatesTakeTheWilsonInterval)
{
    struct Case {
        int hits, races;
        // With 0 hits in 10 the closed form reduces to z² / (n + z²) = 3.84 / 13.84 = 27.75 % for
        // the upper end, and 10 of 10 mirrors it to 72.25 %. The interval keeps a width at both
        // extremes, where the plain normal approximation would shrink to a point.
        double low, high; // percent, from the closed form at 95 %
    } cases[] = {{5, 10, 23.66, 76.34}, {0, 10, 0.0, 27.75}, {10, 10, 72.25, 100.0}, {33, 100, 24.56, 42.69}};
    for (const Case &c : cases) {
        ZInterval i = ZRateInterval::hitrate(c.hits, c.races);
        // The expected values are rounded to two decimals, hence the tolerance of 0.01.
        EXPECT_NEAR(i.low, c.low, 0.01) << c.hits << "/" << c.races;
        EXPECT_NEAR(i.high, c.high, 0.01) << c.hits << "/" << c.races;
    }
}

TEST(RateInterval, APairedDifferenceOfOneRunWithItselfIsZero)
{
    std::vector<std::int64_t> stake(50, 100), payout(50, 0);
    for (int i = 0; i < 50; i += 4)
        payout[static_cast<std::size_t>(i)] = 310;
    // Both runs have to be resampled with the same drawn races. Each resample then subtracts equal
    // sums and gives exactly 0; separate draws for the two runs would spread the ends around 0 and
    // fail the exact comparisons below.
    ZInterval d = ZRateInterval::difference(stake, payout, stake, payout, 3);
    EXPECT_EQ(d.rate, 0.0);
    EXPECT_EQ(d.low, 0.0);
    EXPECT_EQ(d.high, 0.0);
    // Thirteen hits (i = 0, 4, ... 48) of 310 yen return 4030 on 5000 staked, 80.6 %. The seven
    // bytes are five for the figure and two for the full-width bracket, so the comparison depends
    // on the character set of the narrow strings.
    EXPECT_EQ(ZRateInterval::text(ZRateInterval::recovery(stake, payout, 3)).substr(0, 7), "80.6%（");
}

TEST(OutcomeKaishu, EveryCombinationOfEachBetType)
{
    // The frames matter only to the bracket bet: 8 * 7 / 2 = 28 pairs of different brackets, plus
    // one pair inside bracket 7 and one inside bracket 8, make 30. The other types count runners:
    // 10 * 9 / 2 = 45 unordered pairs, 90 ordered ones, 120 unordered triples.
    const int frames[] = {1, 2, 3, 4, 5, 6, 7, 7, 8, 8}; // ten runners, two brackets of two
    struct Case {
        const char *name;
        int bettype;
        std::int64_t combinations;
    } cases[] = {{"単勝", ZTheoryResult::kWin, 10},      {"複勝", ZTheoryResult::kPlace, 10},
                 {"馬連", ZTheoryResult::kQuinella, 45}, {"ワイド", ZTheoryResult::kWide, 45},
                 {"馬単", ZTheoryResult::kExacta, 90},   {"３連複", ZTheoryResult::kTrio, 120},
                 {"枠連", ZTheoryResult::kBracket, 30}};
    for (const Case &c : cases)
        EXPECT_EQ(ZOutcomeKaishu::combinations(c.bettype, 10, frames), c.combinations) << c.name;
}

// ---- The split ------------------------------------------------------------------------------

std::string code_on(int date, int race) { return qv::format("05%08d%02d", date, race); }

TEST(WalkForwardSplit, PeriodsFollowInTimeAndNeverShareARace)
{
    // Two races a month from 2010/01 to 2012/12, listed backwards.
    std::vector<std::string> codes;
    // The backward order makes the split find the time order from the race codes; relying on the
    // order of the list would mix up the periods.
    for (int y = 2012; y >= 2010; --y)
        for (int m = 12; m >= 1; --m)
            for (int r = 2; r >= 1; --r)
                codes.push_back(code_on(y * 10000 + m * 100 + 5, r));
    ZWalkForwardSettings s;
    // Of the 36 months a step needs 15. Step k starts 3 * k months in, so k = 7 covers months 21
    // to 35 and is the last that fits; k = 8 would need months 36 to 38.
    s.fitmonths = 12, s.testmonths = 3, s.stepmonths = 3;
    // The minimums equal what the periods hold, 12 * 2 and 3 * 2 races, so they are inclusive: a
    // period with exactly the minimum still counts.
    s.minfitraces = 24, s.mintestraces = 6;
    std::vector<ZWalkForwardStep> steps = ZWalkForward::split(codes, s);
    ASSERT_EQ(steps.size(), 8u); // tests from 2011/01 to 2012/10
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const ZWalkForwardStep &st = steps[k];
        // Months are numbered year * 12 + month - 1, which makes 2010/01 the number 24120 and lets
        // periods cross a year by plain addition. The end of a period is exclusive, so the test
        // period starts on the very number where the fit ends.
        EXPECT_EQ(st.fitfirst, 2010 * 12 + 3 * static_cast<int>(k));
        EXPECT_EQ(st.testfirst, st.fitend);
        EXPECT_EQ(st.fit.size(), 24u);
        EXPECT_EQ(st.test.size(), 6u);
        // Every fitted race before every tested one, none in both.
        std::string last_fit, first_test = "9";
        // The steps hold indexes into codes, not codes. Characters 2 to 9 of a code are the date;
        // at a fixed width of eight digits their text order is the time order, and the start value
        // "9" lies above every date used here.
        for (int i : st.fit)
            last_fit = std::max(last_fit, codes[static_cast<std::size_t>(i)].substr(2, 8));
        for (int i : st.test)
            first_test = std::min(first_test, codes[static_cast<std::size_t>(i)].substr(2, 8));
        // Strictly less, so not even one race day may be split between fitting and testing.
        EXPECT_LT(last_fit, first_test) << "step " << k;
    }
    s.maxsteps = 3;
    EXPECT_EQ(ZWalkForward::split(codes, s).size(), 3u);
}

TEST(WalkForwardSplit, AListTooShortGivesNoStepAndThePageSaysWhatEachPeriodNeeds)
{
    std::vector<std::string> codes;
    for (int m = 1; m <= 12; ++m)
        codes.push_back(code_on(20100100 + m * 100 + 5, 1));
    ZWalkForwardSettings s;
    // The defaults ask for 100 races to fit and 30 to test, and twelve races cannot meet them. An
    // unusable list yields an empty result.
    EXPECT_TRUE(ZWalkForward::split(codes, s).empty());
    // The summary is filled by hand because the page takes its figures from it: the race count,
    // and the period lengths and minimums out of the settings.
    ZWalkForwardSummary none;
    none.settings = s;
    none.races = 12;
    ZWalkForwardPage page(none);
    EXPECT_TRUE(page.rows().empty());
    EXPECT_EQ(page.sentence(), "このレース一覧（12レース）では検証できません。学習期間（24か月）に100レース以上、"
                               "続く検証期間（3か月）に30レース以上が必要です。");
}

TEST(WalkForwardPage, ASearcherWithoutRanksFailsAndThePageSaysSo)
{
    // This searcher never gets setrace() and calc(), so it has no ranks to offer, and exec() has
    // to refuse before it needs the null database.
    ZTheoryMaker unranked(nullptr);
    ZWalkForward walk(nullptr);
    EXPECT_EQ(walk.exec(unranked, ZWalkForwardSettings{}), -1);
    EXPECT_FALSE(walk.getfault().empty());
    EXPECT_TRUE(walk.getrows().empty());
    // A run without rows can also come from a list that is too short. The page has to tell the two
    // apart, which is why the failure must reach it through the summary.
    EXPECT_EQ(ZWalkForwardPage(walk.summary()).sentence(), "レースの順位が計算されていないため検証できません。");
}

TEST(WalkForwardPage, AStepWhoseTheoryBoughtNothingReadsNoTargetNeverZero)
{
    ZWalkForwardSummary run;
    ZWalkForwardRow row;
    row.step.testfirst = 2014 * 12, row.step.testend = 2014 * 12 + 3;
    // Only the number of fitted races is shown, so the indexes themselves can all be 0. The tested
    // count of 40 cannot come from the step, whose test list stays empty here.
    row.step.fit.assign(300, 0);
    row.fitted.fitness = row.fitted.recoveryrate = 123.45;
    row.test.races = 40; // counted, nothing bought: no rate
    // Forty races of 100 yen staked and 80 returned give exactly 80.0 %, so the favourite has a
    // rate although the theory has none.
    row.favourite = ZRateInterval::recovery(std::vector<std::int64_t>(40, 100), std::vector<std::int64_t>(40, 80), 1);
    run.rows.push_back(row);
    run.steps = 1;
    run.pooled = row.test;
    run.favourite = row.favourite;
    ZWalkForwardPage page(run);
    // One row for the step and one for the totals.
    ASSERT_EQ(page.rows().size(), 2u);
    const std::array<std::string, 6> want = {"2014/01～2014/03", "300 / 40", "123.5", "対象なし", "対象なし", "80.0%"};
    EXPECT_EQ(page.rows()[0], want);
    EXPECT_EQ(page.rows()[1][0], "通算");
    EXPECT_TRUE(page.points().empty()) << "no point without a test recovery";
    EXPECT_EQ(page.sentence(), "検証期間に理論が買ったレースがなく、人気１位と比べられません。");
}

// ---- A generated decade ---------------------------------------------------------------------

// Ten small seasons (20 race days of one meeting of six races, January to
// March) over one population, registered; every race ranked for the search.
class Decade : public qv::test::Installation {
protected:
    // Built after the base class, so db already exists when its address is taken.
    ZTheoryMaker ranked{&db};

    // Generates the seasons, registers their files, commits, reads the race codes back and ranks
    // the races. The assertion at the end returns from this helper only, so each caller checks
    // HasFatalFailure() before going on.
    void make(double edge)
    {
        open();
        qv::datagen::SeasonOptions o;
        // With a fixed seed the same races come out on each run, which the thresholds of the tests
        // below depend on.
        o.seed = 17;
        o.year = 2010;
        o.race_days = 20;
        o.meetings_per_day = 1;
        o.races_per_meeting = 6;
        o.jockeys = 24, o.stables = 20, o.sires = 12;
        o.rest_min = 2, o.rest_max = 4;
        o.training_edge = edge;
        std::vector<qv::datagen::Season> seasons = qv::datagen::make_seasons(o, 10);
        int n = 0;
        for (const qv::datagen::Season &s : seasons) {
            // Each season is written to a folder of its own, since the member file names depend
            // only on the kind and would otherwise collide.
            std::string folder = dir + "/season" + std::to_string(++n);
            qv::datagen::SeasonFileOptions files;
            files.kinds = {1, 2, 3, 0, 4, 8};
            qv::datagen::write_season(s, folder, files);
            for (int kind : files.kinds)
                qv::test::register_file(kind, folder + "/" + qv::datagen::kind_writer(kind)->member);
        }
        // The registered files are committed before the query, which has to see all ten seasons.
        QVB_commit(1);
        qv::Block races(get_race2cmd_nk("TF=19000101&TT=99991231"));
        std::string codes;
        // A record starts with its 12-character race code: two for the place, eight for the date,
        // two for the race number. The codes are joined without separators, so setrace() needs the
        // count and the fixed width to take them apart.
        for (int i = 0; i < races.count(); ++i)
            codes.append(races.record(i), 12);
        ranked.setrace(races.count(), codes.c_str());
        ranked.calc();
        ASSERT_TRUE(ranked.isready());
    }

    // Fit two seasons, test the next, move on by a season.
    ZWalkForwardSettings settings() const
    {
        ZWalkForwardSettings s;
        // Ten seasons with two to fit leave eight steps. A season holds 20 * 6 = 120 races, so a
        // step fits on 240 and tests on 120, well above the minimums of 100 and 50.
        s.fitmonths = 24, s.testmonths = 12, s.stepmonths = 12;
        s.minfitraces = 100, s.mintestraces = 50;
        s.generations = 12;
        s.threads = 3;
        s.seed = 2025;
        s.resamples = 500;
        s.workdir = dir;
        return s;
    }
};

TEST_F(Decade, TheSearchFitsBetterThanItTestsAndItsPooledTestHoldsTheTakeout)
{
    make(0);
    if (HasFatalFailure())
        return;
    ZWalkForward walk(&db);
    std::vector<ZWalkForwardProgress> seen;
    // The return value steers the run: true lets it go on. Only reports with race 0 are kept,
    // which leaves out those made while a generation works through its races.
    walk.setprogress([&](const ZWalkForwardProgress &p) {
        if (p.race == 0)
            seen.push_back(p);
        return true;
    });
    ASSERT_EQ(walk.exec(ranked, settings()), 0) << walk.getfault();
    const std::vector<ZWalkForwardRow> &rows = walk.getrows();
    ASSERT_EQ(rows.size(), 8u);
    int above = 0;
    for (const ZWalkForwardRow &r : rows) {
        ASSERT_TRUE(r.test.valid());
        // The comparison counts as 1 or 0. The search picks its theory by the fitted races, so the
        // fitted figure contains the luck of those races, which the test period does not repeat.
        above += r.fitted.recoveryrate > r.test.rate;
        std::printf("%s: fitted %.1f%%, test %s, favourite %s, every combination %s\n",
                    ZWalkForwardPage::periodtext(r.step.testfirst, r.step.testend).c_str(), r.fitted.recoveryrate,
                    ZRateInterval::text(r.test).c_str(), ZRateInterval::text(r.favourite).c_str(),
                    ZRateInterval::text(r.field).c_str());
    }
    // Six of eight and not all, because 120 tested races are few and a lucky test period can beat
    // its own fit.
    EXPECT_GE(above, 6) << "the fitted recovery above the test recovery in most steps";
    ZWalkForwardSummary sum = walk.summary();
    // Without a planted edge no choice of bets should do better in the long run than buying every
    // combination, so the pooled interval should cover that rate.
    EXPECT_TRUE(sum.pooled.holds(sum.field.rate))
        << ZRateInterval::text(sum.pooled) << " against " << ZRateInterval::text(sum.field);
    ZWalkForwardPage page(sum);
    EXPECT_EQ(page.rows().size(), 9u);
    // Every step has a valid test recovery here and gives a point; the row of totals gives none.
    EXPECT_EQ(page.points().size(), 8u);
    EXPECT_NE(page.sentence().find("と区別できません"), std::string::npos) << page.sentence();
    std::printf("%s\n%s\n", page.sentence().c_str(), page.fieldline().c_str());
    // Progress: each step announced, then its generations up to the count.
    int generations = 0;
    for (const ZWalkForwardProgress &p : seen)
        generations = std::max(generations, p.generation);
    EXPECT_EQ(generations, settings().generations);
}

TEST_F(Decade, APlantedEdgeIsFoundAndItsTestRecoveryLiesAboveTheFavourite)
{
    make(4.0); // a runner with the arrow "1" runs as if five times as strong
    if (HasFatalFailure())
        return;
    // The search among a few items of every kind: the horse's form, the
    // jockey's and stable's wins, the forecast odds and the training arrow.
    ZWalkForwardSettings s = settings();
    // A 1 shuts an item out of the search, so all are shut out first and the chosen ones opened
    // again. Item numbers start at 1 and the array at 0: item 38 is noitem[37].
    std::fill(std::begin(s.noitem), std::end(s.noitem), 1);
    for (int no : {7, 8, 22, 29, 37, 38, 39, 45})
        s.noitem[no - 1] = 0;
    s.generations = 60;
    // The planted item alone, over every race, returns more than it costs.
    {
        // Checks the generated data before the search is judged. If item 38 alone did not return
        // more than its stake, a search that misses it would say nothing about the search.
        ZTheory arrow = qv::test::theory_of({{38, 100, 0, 0, 0}});
        ZOutcomeKaishu alone(&db);
        ZTheoryOption options[5];
        ZTheoryResult::defaultoptions(options);
        std::string codes;
        for (int i = 0; i < ranked.getracecount(); ++i)
            codes += ranked.getracecode(i);
        ASSERT_EQ(alone.exec(&arrow, s.bettype, options, ranked.getracecount(), codes.c_str()), 0);
        // The lower end has to clear 100, not just the rate, so that a few lucky payouts cannot
        // pass for an edge.
        EXPECT_GT(alone.recovery(1).low, 100.0) << ZRateInterval::text(alone.recovery(1));
    }
    ZWalkForward walk(&db);
    ASSERT_EQ(walk.exec(ranked, s), 0) << walk.getfault();
    ZWalkForwardSummary sum = walk.summary();
    int found = 0;
    for (const ZWalkForwardRow &r : sum.rows) {
        for (int i = 0; i < r.theory.getitemcount(); ++i)
            found += r.theory.getitemno(i) == 38;
        std::printf("%s: fitted %.1f%%, test %s, favourite %s\n",
                    ZWalkForwardPage::periodtext(r.step.testfirst, r.step.testend).c_str(), r.fitted.recoveryrate,
                    ZRateInterval::text(r.test).c_str(), ZRateInterval::text(r.favourite).c_str());
    }
    // With eight steps, four theories that hold item 38 are enough.
    EXPECT_GE(found, static_cast<int>(sum.rows.size()) / 2) << "the training-arrow item in most steps' theories";
    // The pooled interval above the favourite's recovery on the same races,
    // and the paired difference above 0.
    EXPECT_GT(sum.pooled.low, sum.favourite.rate)
        << ZRateInterval::text(sum.pooled) << " against " << ZRateInterval::text(sum.favourite);
    // The check above sets an interval against a single figure. The paired difference also takes
    // in the spread of the favourite's own result, with both runs resampled over the same races.
    EXPECT_GT(sum.versus.low, 0.0) << ZRateInterval::text(sum.versus);
    ZWalkForwardPage page(sum);
    EXPECT_NE(page.sentence().find("を上回っています"), std::string::npos) << page.sentence();
    std::printf("%s\n", page.sentence().c_str());
}

TEST_F(Decade, ACancelKeepsTheFinishedSteps)
{
    make(0);
    if (HasFatalFailure())
        return;
    ZWalkForward walk(&db);
    // Steps are numbered from 1. The callback agrees during steps 1 and 2 and refuses at the first
    // report of step 3, so two finished rows remain and exec() returns 1, apart from the -1 of a
    // failure.
    walk.setprogress([](const ZWalkForwardProgress &p) { return p.step < 3; });
    EXPECT_EQ(walk.exec(ranked, settings()), 1);
    EXPECT_TRUE(walk.iscancelled());
    EXPECT_EQ(walk.getrows().size(), 2u);
    ZWalkForwardPage page(walk.summary());
    EXPECT_EQ(page.rows().size(), 3u);
    // rfind() with position 0 can match only at the start, so this asks whether the sentence
    // begins with the text.
    EXPECT_EQ(page.sentence().rfind("中止までの2期間で、", 0), 0u) << page.sentence();
}

// ---- The real races -----------------------------------------------------------------------

class RealRaces : public qv::test::Installation {};

TEST_F(RealRaces, TheFavouritesWinRecoveryWithItsBootstrapInterval)
{
    std::vector<std::filesystem::path> days = qv::datagen::real_race_days();
    if (days.empty())
        GTEST_SKIP() << "no real race days";
    open();
    for (const auto &day : days)
        for (auto [kind, name] : {std::pair{4, "zol_sei1.qv2"}, std::pair{8, "zol_sei2.qv2"}})
            ASSERT_EQ(QVB_register(kind, (day / name).string().c_str(), nullptr, nullptr), 0) << day;
    QVB_commit(1);
    qv::Block races(get_race2cmd_nk("TF=19000101&TT=99991231"));
    std::string codes;
    for (int i = 0; i < races.count(); ++i)
        codes.append(races.record(i), 12);
    const int n = races.count();
    ZTheoryOption options[5];
    ZTheoryResult::defaultoptions(options);

    // Without a theory both classes bet on the favourite. The plain run serves as the reference
    // for the one that also keeps an outcome per race.
    ZFavouriteKaishu plain(&db);
    ASSERT_EQ(plain.exec(nullptr, ZTheoryResult::kWin, options, n, codes.c_str()), 0);
    ZOutcomeKaishu run(&db);
    ASSERT_EQ(run.exec(nullptr, ZTheoryResult::kWin, options, n, codes.c_str()), 0);
    // The outcomes add up to the favourite's own totals.
    ZKaishuTotal sum;
    for (const ZRaceOutcome &o : run.outcomes()) {
        ++sum.racecnt;
        sum.tekicnt += o.hit;
        sum.kingaku += o.stake;
        sum.haito += o.payout;
    }
    // Guards against an empty comparison: with no races at all the sums below would agree
    // trivially.
    EXPECT_GT(sum.racecnt, 700);
    EXPECT_EQ(sum.racecnt, plain.gettotal().racecnt);
    EXPECT_EQ(sum.tekicnt, plain.gettotal().tekicnt);
    EXPECT_EQ(sum.kingaku, plain.gettotal().kingaku);
    EXPECT_EQ(sum.haito, plain.gettotal().haito);
    ASSERT_NE(run.getkaishu(), nullptr);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(run.getkaishu()->total[i], plain.total[i]) << "text " << i;

    ZInterval all = run.recovery(11);
    // The rate is the quotient of the two sums, not the mean of the rates of single races, so a
    // race counts by its stake.
    EXPECT_DOUBLE_EQ(all.rate, 100.0 * static_cast<double>(sum.haito) / static_cast<double>(sum.kingaku));
    EXPECT_TRUE(all.holds(all.rate)) << ZRateInterval::text(all);
    // The argument is the seed, and the same seed must reproduce the interval exactly.
    ZInterval again = run.recovery(11);
    EXPECT_EQ(all.low, again.low);
    EXPECT_EQ(all.high, again.high);
    EXPECT_TRUE(run.hitrate().holds(100.0 * sum.tekicnt / sum.racecnt));
    ZInterval field = run.fieldrecovery(11);
    EXPECT_GT(field.rate, 70.0) << "the win pool returns about 80 %";
    EXPECT_LT(field.rate, 85.0);
    std::printf("the favourite on win bets: %s over %d races; hit rate %s; every runner %s\n",
                ZRateInterval::text(all).c_str(), all.races, ZRateInterval::text(run.hitrate()).c_str(),
                ZRateInterval::text(field).c_str());

    // Each half of the races: an interval about the square root of two wider.
    const std::vector<ZRaceOutcome> &v = run.outcomes();
    // Half 0 takes the even positions and half 1 the odd ones, so both run through the whole list
    // instead of splitting it into an early and a late part.
    for (int half = 0; half < 2; ++half) {
        std::vector<std::int64_t> stake, payout;
        for (std::size_t i = static_cast<std::size_t>(half); i < v.size(); i += 2)
            stake.push_back(v[i].stake), payout.push_back(v[i].payout);
        ZInterval h = ZRateInterval::recovery(stake, payout, 11);
        const double ratio = h.width() / all.width();
        std::printf("half %d: %s, %.2f times as wide\n", half + 1, ZRateInterval::text(h).c_str(), ratio);
        // The width goes with one over the square root of the number of races, so half the races
        // should give about 1.41 times the width. The limits leave room because the few large
        // payouts do not divide evenly between the halves.
        EXPECT_GT(ratio, 1.15) << "half " << half;
        EXPECT_LT(ratio, 1.75) << "half " << half;
    }
}

} // namespace
