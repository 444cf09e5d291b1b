// The per-race calculator over a scratch installation: finding the race as a
// result, a race card or a special registration, the runner table, the
// assumed conditions, the run order of the items with their list loads, the
// ranking rule, allrank, the registered item calculators and the example
// items, and a prediction of every real race.
#include "qvmodel/tests/theory_fixture.h"
#include "qvmodel/tests/fixture.h"
#include "qvmodel/theory/ZCalcTheory.h"
#include "qvmodel/theory/ZThItem.h"
#include "qvmodel/theory/ZTheories.h"
#include "qvmodel/theory/ZTheory.h"

#include "tools/datagen/datagen.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using qv::test::Calc;
using qv::test::insert_row;
using qv::test::kPast1;
using qv::test::kPast2;
using qv::test::kPast3;
using qv::test::kRace;
using qv::test::lit;
using qv::test::Races;
using qv::test::Recording;
using qv::test::theory_of;

// ---- Without a race ---------------------------------------------------------------------------

TEST(Ranking, SetRankOverAGroupOfValues)
{
    struct Case {
        const char *name;
        std::vector<double> values;
        std::vector<bool> has;
        std::vector<int> marks;
        bool higher;
        std::vector<int> ranks;
    } cases[] = {
        {"higher is better", {5, 7, 7, 2}, {1, 1, 1, 1}, {0, 0, 0, 0}, true, {3, 1, 1, 4}},
        {"lower is better", {5, 7, 7, 2}, {1, 1, 1, 1}, {0, 0, 0, 0}, false, {2, 3, 3, 1}},
        {"ties skip the next rank", {9, 9, 7}, {1, 1, 1}, {0, 0, 0}, true, {1, 1, 3}},
        {"no value, no rank", {5, 7, 9}, {1, 1, 0}, {0, 0, 0}, true, {2, 1, 0}},
        {"the exclusion mark gets no rank and is not counted",
         {5, 7, 9, 1},
         {1, 1, 1, 1},
         {1, 2, 10, 3},
         true,
         {2, 1, 0, 3}},
    };
    for (const Case &c : cases) {
        auto calc = std::make_unique<Calc>(nullptr);
        int n = static_cast<int>(c.values.size());
        bool has[4];
        for (int i = 0; i < n; ++i) {
            has[i] = c.has[static_cast<std::size_t>(i)];
            calc->mark[i] = static_cast<unsigned char>(c.marks[static_cast<std::size_t>(i)]);
        }
        int ranks[4] = {-1, -1, -1, -1};
        calc->setrank(n, c.higher, has, c.values.data(), ranks);
        EXPECT_EQ(std::vector<int>(ranks, ranks + n), c.ranks) << c.name;
    }
}

TEST(Ranking, TimesAsMinutesSecondsAndTenths)
{
    auto calc = std::make_unique<Calc>(nullptr);
    EXPECT_EQ(calc->sectotime(834), 1234);
    EXPECT_EQ(calc->sectotime(600), 1000);
    EXPECT_EQ(calc->sectotime(0), 0);
}

// Each registered item takes the parameters its catalogue row names, lies in
// its source's range and is registered once.
TEST(Registration, TablesFollowTheCatalogue)
{
    const int ranges[3][2] = {{1, 29}, {30, 65}, {66, 101}};
    std::set<int> seen;
    for (int k = 0; k < 3; ++k) {
        for (auto [no, params] : Calc::registrations(k)) {
            EXPECT_GE(no, ranges[k][0]);
            EXPECT_LE(no, ranges[k][1]);
            EXPECT_TRUE(seen.insert(no).second) << "item " << no << " registered twice";
            int kind1, kind2;
            ZTheories::getparams(ZTheories::getitemofst(no), kind1, kind2);
            EXPECT_EQ((params & Calc::p1flag()) != 0, kind1 != 0) << "parameter 1 of item " << no;
            EXPECT_EQ((params & Calc::p2flag()) != 0, kind2 != 0) << "parameter 2 of item " << no;
        }
    }
    EXPECT_FALSE(seen.empty());
}

// ---- Races of a scratch installation -----------------------------------------------------------

TEST_F(Races, ARaceResultWithItsRunners)
{
    season();
    Calc c(&db);
    ZTheory t = theory_of({{13, 100, 0, 0, 0}});
    ASSERT_EQ(c.exec(&t, kRace, 0, 0, nullptr, false), 0);
    EXPECT_FALSE(c.card);
    EXPECT_EQ(c.horsecount, 4);
    EXPECT_EQ(c.racedate, 20021208);
    EXPECT_EQ(c.coursetype, '1');
    EXPECT_EQ(c.distance, 1600);
    EXPECT_EQ(c.baba, 2);
    EXPECT_EQ(c.raceclass, 7) << "a prize limit of 5000 without a grade";
    EXPECT_EQ(c.stablename[2], "厩舎Ｂ");
    EXPECT_EQ(c.training[0], 4);

    ZTheoryResult *r = c.getresult();
    EXPECT_EQ(r->racecode, kRace);
    EXPECT_EQ(r->racename, "師走特別");
    EXPECT_EQ(r->date, "2002年12月 8日");
    EXPECT_EQ(r->kaisai, "５回中山８日目11R");
    EXPECT_EQ(r->kaisailine, "2002 5中8 11R");
    EXPECT_EQ(r->course, "芝");
    EXPECT_EQ(r->lr, "右");
    EXPECT_EQ(r->baba, "重");
    EXPECT_EQ(r->pace, "Ｍ");
    EXPECT_EQ(r->recordtime, "1.32.5");
    EXPECT_EQ(r->horsecount, 4);
    EXPECT_EQ(r->horsecode[2], "0000003");
    EXPECT_EQ(r->jockeycode[3], "00004");
    EXPECT_EQ(r->umaban[3], 4);
    EXPECT_EQ(r->haito.umacode[0], 102);
    EXPECT_EQ(r->classcategory, 2);
    EXPECT_EQ(r->theoryname, "試験");
    EXPECT_EQ(r->itemname[0], "競走馬勝率");
}

TEST_F(Races, ARunnerQueryShortOfTheRunnerCountFails)
{
    season();
    result("052002120810", 4);
    for (int r = 0; r < 3; ++r)
        run({"052002120810", r, "01"});
    Calc c(&db);
    ZTheory t = theory_of({{13, 100, 0, 0, 0}});
    ASSERT_EQ(c.exec(&t, kRace, 0, 0, nullptr, false), 0);
    EXPECT_EQ(c.exec(&t, "052002120810", 0, 0, nullptr, false), -1);
    EXPECT_EQ(c.getresult()->racecode, kRace) << "the result keeps the last race";
    EXPECT_EQ(c.exec(&t, "0520021208", 0, 0, nullptr, false), -1) << "a short code";
}

TEST_F(Races, MoreThanOneResultIsRefusedWithoutTryingTheCard)
{
    season();
    result("052002120810", 4);
    card("QVDEN1", "052002120800", 4);
    Calc c(&db);
    ZTheory t = theory_of({{13, 100, 0, 0, 0}});
    EXPECT_EQ(c.exec(&t, "052002120800", 0, 0, nullptr, false), -1) << "race 00 gives the day's two results";
    EXPECT_EQ(c.exec(&t, "052002120800", 1, 0, nullptr, false), -1) << "the card of race 00 has no runners";
}

TEST_F(Races, TheRaceCardWhenThereIsNoResultOrWhenAskedFor)
{
    season();
    card("QVDEN1", kRace, 4);
    card("QVDEN1", "052002120812", 2);
    for (int r = 0; r < 4; ++r)
        card_runner("QVDEN2", kRace, r, r == 0 ? "105" : r == 1 ? " 98" : "", r == 3 ? "9" : " ");
    for (int r = 0; r < 2; ++r)
        card_runner("QVDEN2", "052002120812", r);
    Calc c(&db);
    ZTheory t = theory_of({{79, 100, 0, 0, 0}});
    ASSERT_EQ(c.exec(&t, "052002120812", 0, 0, nullptr, false), 0) << "no result: the card";
    EXPECT_TRUE(c.card);
    ASSERT_EQ(c.exec(&t, kRace, 1, 0, nullptr, false), 0) << "the card, though a result exists";
    EXPECT_TRUE(c.card);
    EXPECT_EQ(c.horsecount, 4);
    EXPECT_EQ(c.coursetype, '0');
    EXPECT_EQ(c.distance, 2000);
    EXPECT_EQ(c.raceclass, 3) << "grade 2 (G3)";
    EXPECT_EQ(c.training[0], 3) << "the first training arrow given";
    EXPECT_EQ(c.mark[3], 10) << "BYOSO 9";
    EXPECT_EQ(c.rating[0], 105);
    ZTheoryResult *r = c.getresult();
    EXPECT_TRUE(r->exclusion[3]);
    EXPECT_EQ(r->rating[1], 98);
    EXPECT_EQ(r->course, "ダ");
    EXPECT_EQ(r->baba, "") << "a card has no going";
    EXPECT_EQ(ranks(c, 0), (std::vector<int>{1, 2, 3, 0})) << "item 79 on a card; the excluded runner has none";
    EXPECT_EQ(texts(c, 0, 0), (std::vector<std::string>{"10.5", " 9.8", " 0.0", " 0.0"}));
    EXPECT_EQ(r->itemheader[0][0], "レイティング");

    ASSERT_EQ(c.exec(&t, kRace, 0, 0, nullptr, false), 0);
    EXPECT_FALSE(c.card);
    EXPECT_EQ(ranks(c, 0), (std::vector<int>{0, 0, 0, 0})) << "a result has no ratings";
    EXPECT_EQ(texts(c, 0, 0), (std::vector<std::string>{" 0.0", " 0.0", " 0.0", " 0.0"}));
}

TEST_F(Races, AssumedConditions)
{
    season();
    card("QVDEN1", "052002120812", 2);
    for (int r = 0; r < 2; ++r)
        card_runner("QVDEN2", "052002120812", r);
    Calc c(&db);
    ZTheory t = theory_of({{13, 100, 0, 0, 0}});
    tagZCalcInfo info{-1, 1800, 3, 2};
    ASSERT_EQ(c.exec(&t, "052002120812", 0, 0, &info, false), 0);
    EXPECT_EQ(c.coursetype, '0') << "the course is kept";
    EXPECT_EQ(c.distance, 1800);
    EXPECT_EQ(c.baba, 3);
    EXPECT_EQ(c.pace, 2);
    ZTheoryResult *r = c.getresult();
    EXPECT_EQ(r->distance, 1800);
    EXPECT_EQ(r->baba, "不");
    EXPECT_EQ(r->pace, "Ｓ");
    EXPECT_EQ(r->course, "ダ");
    tagZCalcInfo jumps{2, -1, 0, 0};
    ASSERT_EQ(c.exec(&t, "052002120812", 0, 0, &jumps, false), 0);
    EXPECT_EQ(c.coursetype, '2');
    EXPECT_EQ(c.distance, 2000);
    EXPECT_EQ(c.getresult()->course, "障");
}

// A special registration names its runner count in three digits; the
// tables hold 128 runners, and a count beyond the records is refused.
TEST_F(Races, SpecialRegistrationsOfManyRunners)
{
    season();
    struct Case {
        const char *code;
        int count, records, expected;
    } cases[] = {{"052002122211", 20, 20, 0}, {"052002122210", 129, 129, -1}, {"052002122209", 12, 10, -1}};
    for (const Case &k : cases) {
        card("QVTOK1", k.code, k.count);
        for (int r = 0; r < k.records; ++r)
            card_runner("QVTOK2", k.code, r);
    }
    ZTheory t = theory_of({{13, 100, 0, 0, 0}});
    for (const Case &k : cases) {
        Calc c(&db);
        EXPECT_EQ(c.exec(&t, k.code, 1, 1, nullptr, false), k.expected) << k.code;
        if (k.expected == 0) {
            EXPECT_EQ(c.horsecount, k.count);
            EXPECT_TRUE(c.getresult()->special);
            EXPECT_EQ(c.getresult()->horsecount, k.count);
            EXPECT_EQ(c.umaban[19], 20);
            unsigned char rows[1][18];
            _tagTHITEM item{13, 100, 0, 0, 0};
            std::string code = k.code;
            EXPECT_EQ(c.allrank(&item, 1, code, rows), -1) << "more than 18 runners do not fit a rank row";
        }
    }
}

TEST_F(Races, ItemsRunByGroupThenLargerPeriodWithTheListsDroppedBetween)
{
    season();
    Recording c(&db);
    // Groups 1, 0, 1 with parameter 2 of 3, 5 and 12.
    ZTheory t = theory_of({{24, 40, 0, 3, 0}, {8, 30, 0, 5, 0}, {24, 30, 0, 12, 0}});
    ASSERT_EQ(c.exec(&t, kRace, 0, 0, nullptr, false), 0);
    std::vector<std::pair<int, int>> expected = {{-1, 0}, {8, 5}, {-1, 0}, {24, 12}, {24, 3}};
    EXPECT_EQ(c.log, expected);
    EXPECT_TRUE(c.jockeyloaded) << "the lists stay loaded after exec";
    // Item 8, 5 races: places over runner counts 0.5, 0.25, 0.5 (a run
    // without a place left out) and no runs.
    EXPECT_EQ(ranks(c, 1), (std::vector<int>{2, 1, 2, 0}));
    EXPECT_EQ(c.getresult()->itemcolumns[1], 5);
    // The jockey list was loaded for 12 months and item 24 of 3 months cuts its own.
    EXPECT_EQ(ranks(c, 2), (std::vector<int>{1, 1, 3, 0}));
    EXPECT_EQ(ranks(c, 0), (std::vector<int>{1, 0, 2, 0})) << "3 months: not the August run";
}

TEST_F(Races, TheExampleItemsOverThePastRuns)
{
    season();
    Calc c(&db);
    ZTheory t = theory_of({{13, 20, 0, 0, 0},
                           {24, 20, 0, 12, 0},
                           {44, 20, 0, 12, 0},
                           {61, 20, 0, 24, 0},
                           {92, 10, 0, 12, 0},
                           {24, 10, 0, 24, 0}});
    ASSERT_EQ(c.exec(&t, kRace, 0, 0, nullptr, false), 0);
    // Item 13: 1 of 2, 1 of 1, 0 of 3 (a run without a place counts), none.
    EXPECT_EQ(ranks(c, 0), (std::vector<int>{2, 1, 3, 0}));
    EXPECT_EQ(texts(c, 0, 0), (std::vector<std::string>{"0.500", "1.000", "0.000", ""}));
    EXPECT_EQ(c.getresult()->itemheader[0][0], "勝率");
    // Item 24, 12 months: the 2001 runs are out of the period.
    EXPECT_EQ(ranks(c, 1), (std::vector<int>{1, 1, 3, 0}));
    // Item 24, 24 months: they are in.
    EXPECT_EQ(texts(c, 5, 0), (std::vector<std::string>{"0.500", "1.000", "0.000", ""}));
    // Item 44: the stable's value is shared, also by a runner without runs.
    EXPECT_EQ(ranks(c, 2), (std::vector<int>{1, 1, 3, 3}));
    EXPECT_EQ(texts(c, 2, 0), (std::vector<std::string>{"厩舎Ａ", "厩舎Ａ", "厩舎Ｂ", "厩舎Ｂ"}));
    EXPECT_EQ(texts(c, 2, 1), (std::vector<std::string>{" 1.000", " 1.000", " 0.000", " 0.000"}));
    // Item 61: the sire's progeny at 中山 placed 1, 3 and 2; the other sire's
    // only run was at 東京; the last runner has no sire.
    EXPECT_EQ(ranks(c, 3), (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(texts(c, 3, 0), (std::vector<std::string>{"父一", "父二", "父一", ""}));
    EXPECT_EQ(texts(c, 3, 1), (std::vector<std::string>{" 2.0", "", " 2.0", ""}));
    // Item 92: the runs of the race's class (prize limit 5000) only.
    EXPECT_EQ(ranks(c, 4), (std::vector<int>{1, 0, 2, 0}));
    ZTheoryResult *r = c.getresult();
    EXPECT_EQ(std::vector<int>(r->scorerank, r->scorerank + 4), (std::vector<int>{1, 2, 3, 4}));

    // The same items in ranks-only mode give the same ranks and no texts.
    Calc quiet(&db);
    ASSERT_EQ(quiet.exec(&t, kRace, 0, 0, nullptr, true), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ranks(quiet, i), ranks(c, i)) << "item " << i;
    EXPECT_EQ(quiet.getresult()->itemtext[0][0][0], "");
    EXPECT_EQ(quiet.getresult()->umaban[2], 3);
}

TEST_F(Races, AllrankRanksEachItemAlone)
{
    season();
    Calc c(&db);
    _tagTHITEM items[3] = {{24, 0, 0, 3, 0}, {13, 0, 0, 0, 0}, {24, 0, 0, 12, 0}};
    unsigned char rows[3][18];
    std::memset(rows, 0xFF, sizeof rows);
    std::string code = kRace;
    ASSERT_EQ(c.allrank(items, 3, code, rows), 0);
    EXPECT_EQ(std::vector<int>(rows[1], rows[1] + 5), (std::vector<int>{2, 1, 3, 0, 0xFF}))
        << "bytes past the runners stay";
    EXPECT_EQ(std::vector<int>(rows[2], rows[2] + 4), (std::vector<int>{1, 1, 3, 0}));
    EXPECT_EQ(std::vector<int>(rows[0], rows[0] + 4), (std::vector<int>{1, 0, 2, 0}));
    EXPECT_EQ(rows[0][17], 0xFF);
    EXPECT_EQ(c.getresult()->horsecount, 0) << "the result is not touched";
}

// Codes carry each runner's own number: the records of this race are not
// numbered 1..n.
TEST_F(Races, BetsCarryTheRunnersOwnNumbers)
{
    result("052002120809", 4);
    const int numbers[4] = {2, 5, 7, 9};
    for (int r = 0; r < 4; ++r)
        run({"052002120809", r, "01", "05000", numbers[r]});
    run({kPast1, 1, "01"});
    Calc c(&db);
    ZTheory t = theory_of({{13, 100, 0, 0, 0}});
    ASSERT_EQ(c.exec(&t, "052002120809", 0, 0, nullptr, false), 0);
    ZTheoryOption options[5];
    ZTheoryResult::defaultoptions(options);
    c.setkaime(ZTheoryResult::kWin, options);
    ZTheoryResult *r = c.getresult();
    ASSERT_EQ(r->kaimecount, 1);
    EXPECT_EQ(r->kaime[0], 1000005) << "the runner of index 1 wears number 5";
}

// The forecast win odds break ties by each runner's own number: entry
// UMABAN - 1 of the 18 forecasts.
TEST_F(Races, TiesGoByTheForecastOfTheRunnersOwnNumbers)
{
    result("052002120808", 4);
    const int numbers[4] = {2, 5, 7, 9};
    for (int r = 0; r < 4; ++r)
        run({"052002120808", r, "01", "05000", numbers[r]});
    std::string tan(90, '-');
    for (auto [number, odds] : {std::pair{2, "00050"}, {5, "00030"}, {7, "00090"}, {9, "00015"}})
        tan.replace(static_cast<std::size_t>(number - 1) * 5, 5, odds);
    insert_row("QVYODDS", {{"RACECD", lit("052002120808")}, {"TOSU", "4"}, {"TAN", lit(tan)}});
    Calc c(&db);
    ZTheory t = theory_of({{13, 100, 0, 0, 0}});
    ASSERT_EQ(c.exec(&t, "052002120808", 0, 0, nullptr, false), 0);
    ZTheoryResult *r = c.getresult();
    std::fill_n(r->itemrank[0], 4, 0); // every runner tied on no score
    c.scoreresult(&t, nullptr);
    EXPECT_EQ(std::vector<int>(r->scorerank, r->scorerank + 4), (std::vector<int>{3, 2, 4, 1}));
}

// Every real race: its runners are found and ranked, and a quinella box
// from the score order is judged against the race's real payouts.
TEST_F(Races, EveryRealRace)
{
    if (!real_races())
        GTEST_SKIP() << "no real race days";
    qv::Block races(get_race2cmd_nk("TF=20260101&TT=20261231"));
    ASSERT_EQ(races.count(), 738);
    ZTheory t = theory_of({{13, 50, 0, 0, 0}, {24, 30, 0, 12, 0}, {44, 20, 0, 12, 0}});
    ZTheoryOption options[5];
    ZTheoryResult::defaultoptions(options);
    Calc c(&db);
    int found = 0, hits = 0, bets = 0, small = 0;
    for (int i = 0; i < races.count(); ++i) {
        std::string code(races.record(i), 12);
        // 16 races lack the rows of some runners, but their runner counts
        // count the rows that came: they are found like the others.
        ASSERT_EQ(c.exec(&t, code, 0, 0, nullptr, false), 0) << code;
        ++found;
        ZTheoryResult *r = c.getresult();
        EXPECT_EQ(r->racecode, code);
        std::set<int> scoreranks(r->scorerank, r->scorerank + r->horsecount);
        EXPECT_EQ(*scoreranks.begin(), 1) << code;
        c.setkaime(ZTheoryResult::kQuinella, options);
        bets += r->kaimecount;
        if (r->horsecount <= 8) {
            // Small fields buy horse pairs by the bracket record's rules.
            ++small;
            for (int b = 0; b < r->kaimecount; ++b)
                EXPECT_GE(r->kaime[b], 102) << code;
        }
        EXPECT_TRUE(r->settekichu(ZTheoryResult::kQuinella)) << code << ": every real race has quinella payouts";
        hits += r->tekicount > 0;
    }
    EXPECT_EQ(found, 738);
    EXPECT_GT(small, 0);
    EXPECT_GT(hits, 0);
    EXPECT_GT(bets, found * 5);
}

// The counting items of one race share the place counts of the items whose
// list, period and filter agree, and the candidates of item 30 the course's
// runs of the widest period: every candidate of items 30 and 66 to 101
// ranked together ranks each runner as that candidate ranked alone, on real
// races.
TEST_F(Races, CountingItemsRankedTogetherRankAsEachAlone)
{
    if (!real_races())
        GTEST_SKIP() << "no real race days";
    std::vector<_tagTHITEM> items;
    for (const ZThItem &c : ZThItem::candidates())
        if (c.item.no >= 66 || c.item.no == 30)
            items.push_back(c.item);
    ASSERT_GT(items.size(), 100u);
    qv::Block races(get_race2cmd_nk("TF=20260101&TT=20261231"));
    ASSERT_EQ(races.count(), 738);
    Calc together(&db), alone(&db);
    // Four races spread over the year, the later ones with runs behind them.
    for (int i = 37; i < races.count(); i += 200) {
        std::string code(races.record(i), 12);
        std::vector<unsigned char> bytes(items.size() * 18, 0xFF);
        auto *all = reinterpret_cast<unsigned char(*)[18]>(bytes.data());
        ASSERT_EQ(together.allrank(items.data(), static_cast<int>(items.size()), code, all), 0) << code;
        for (std::size_t k = 0; k < items.size(); ++k) {
            unsigned char one[1][18];
            std::memset(one, 0xFF, sizeof one);
            ASSERT_EQ(alone.allrank(&items[k], 1, code, one), 0);
            EXPECT_EQ(std::memcmp(one[0], all[k], 18), 0)
                << code << ": item " << items[k].no << " (" << items[k].param1 << ", " << items[k].param2 << ")";
        }
    }
}

} // namespace
