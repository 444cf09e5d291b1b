// Items 1 to 29 over small races of four runners: the horse's own runs
// (times, furlongs, places, popularity, odds, rates and records), the runs
// of the sire's progeny, the jockey and the stable; the run on the race date
// never counted, every item's cells and headers, the exclusion mark, the
// ranks-only mode and runs without a runner count.
#include "qvmodel/tests/theory_fixture.h"
#include "qvmodel/theory/ZCalcTheory.h"
#include "qvmodel/theory/ZTheories.h"
#include "qvmodel/theory/ZTheory.h"
#include "qvmodel/theory/theory_internal.h"

#include <climits>
#include <cstdio>
#include <string>
#include <random>
#include <utility>
#include <vector>

namespace {

using qv::test::Calc;
using qv::test::kPast1;
using qv::test::kPast2;
using qv::test::kPast3;
using qv::test::kRace;
using qv::test::lit;
using qv::test::theory_of;
using Strings = std::vector<std::string>;
using Ranks = std::vector<int>;

constexpr const char *kSeptember = "042002090111"; // 2002-09-01 東京
constexpr const char *kOctober = "052002100511";   // 2002-10-05 中山
constexpr const char *kJune = "092002060111";      // 2002-06-01 阪神

struct Case {
    int no, p1, p2;
    Ranks ranks;
    Strings headers;
    std::vector<Strings> columns; // the texts of each column, one per runner
};

class Items1To29 : public qv::test::Races {
protected:
    using Columns = std::vector<std::pair<std::string, std::string>>;

    // One runner result of the runner's horse, jockey, stable and sire (the
    // fixture's: turf 1600 m, going 2, weight 55.0), with the columns given
    // set over it.
    static void row(const char *code, int runner, const Columns &given)
    {
        run({code, runner, "00"});
        std::string set;
        for (const auto &[name, value] : given)
            set += (set.empty() ? "" : ", ") + name + " = " + value;
        if (!set.empty())
            qv::test::exec("update QVSEI2 set " + set + " where RACECD = " + lit(code) +
                           " and UMACD = " + lit(horse(runner)));
    }

    // A past run of the horse: finishing place, runner count, popularity,
    // time (m sss), first-half and last three furlongs, time behind the
    // winner, odds, speed index, with the place, distance, course and going
    // of the run given by the columns.
    struct Past {
        const char *code;
        int runner;
        int place, tosu, ninki;
        const char *time, *zen3f, *kou3f, *timesa;
        int odds, spindex;
        Columns more = {};
    };
    static void past(const Past &p)
    {
        char place[3];
        std::snprintf(place, sizeof place, "%02d", p.place);
        Columns c = {{"CYAKJUN", lit(place)},
                     {"NYUCYAK", lit(place)},
                     {"TOSU", std::to_string(p.tosu)},
                     {"NINKI", std::to_string(p.ninki)},
                     {"KTIME", lit(p.time)},
                     {"UZENH3", lit(p.zen3f)},
                     {"UKOUH3", lit(p.kou3f)},
                     {"TIMESA", lit(p.timesa)},
                     {"ODDS", lit(std::to_string(p.odds))},
                     {"SPSISU", std::to_string(p.spindex)}};
        c.insert(c.end(), p.more.begin(), p.more.end());
        row(p.code, p.runner, c);
    }

    // The race of four runners on turf over 1600 m, going 2, at 05, with
    // the horses' runs (newest first):
    //   runner 0 (55.0 kg before, 54.0 today):
    //     11-03 at 05, 1800 m, 2nd of 12, 3rd favourite, 1:48.0, 36.0 / 34.0, +0.3, 5.5, index 60
    //     08-04 at 04, 1600 m, won of 10, favourite, 1:34.0 carrying 56.0, 35.0 / 34.5, 2.1, index 65, going 1
    //     2001-10-07 at 05, 1600 m, 4th of 16, 5th favourite, 1:35.1, - / 35.5, +0.5, 12.0, index 60
    //   runner 1: 11-03 at 05, 1600 m, 3rd of 8, 2nd favourite, 1:34.5, 35.2 / 33.8, time behind 998, 4.3, index 70
    //             08-04 at 04, dirt 1600 m, no place of 14, 9th favourite, 1:36.0, 30.0, going 1
    //   runner 2: 09-01 at 04, 1400 m, won without a runner count, 1:23.0, 34.8 / 34.0, 1.8
    //             2001-10-07 at 05, 2000 m, won of 9, 4th favourite, 2:01.0, 37.0 / 35.0, 6.5, index 55, going 3
    //   runner 3: 09-01 at 04, 1600 m, no place of 12 and nothing else
    // Their runs on the race date itself carry better values than any and
    // must never count.
    static void horse_runs()
    {
        result(kRace, 4);
        for (int r = 0; r < 4; ++r)
            past({kRace, r, 1, 4, 1, "1300", "300", "300", "000", 10, 99, {{"KINRYO", r == 0 ? "540" : "550"}}});
        past({kPast1, 0, 2, 12, 3, "1480", "360", "340", "003", 55, 60, {{"KYORI", "1800"}}});
        past({kPast2, 0, 1, 10, 1, "1340", "350", "345", "000", 21, 65, {{"KINRYO", "560"}, {"BABA", lit("1")}}});
        past({kPast3, 0, 4, 16, 5, "1351", "000", "355", "005", 120, 60});
        past({kPast1, 1, 3, 8, 2, "1345", "352", "338", "998", 43, 70});
        past({kPast2, 1, 0, 14, 9, "1360", "362", "365", "000", 300, 0, {{"SHIBADA", lit("0")}, {"BABA", lit("1")}}});
        past({kSeptember, 2, 1, 0, 1, "1230", "348", "340", "000", 18, 0, {{"KYORI", "1400"}}});
        past({kPast3, 2, 1, 9, 4, "2010", "370", "350", "000", 65, 55, {{"KYORI", "2000"}, {"BABA", lit("3")}}});
        past({kSeptember, 3, 0, 12, 0, "0000", "000", "000", "000", 0, 0});
    }

    // The fixture's season with three more runs for the jockey, stable and
    // sire items (see theory_fixture.h): runner 1 won over 2400 m at 05 in
    // October in a race of condition 4 (sire class 4); runner 0 was second
    // over 1800 m at 09 in June in a grade 1 (class 1).
    void people_runs()
    {
        season();
        row(kOctober, 1, {{"KYORI", "2400"}, {"JYOKEN1", lit("00004")}, {"CYAKJUN", lit("01")}});
        row(kJune, 0, {{"KYORI", "1800"}, {"GRADE", lit("0")}, {"CYAKJUN", lit("02")}});
    }

    // Runs one item with its parameters on the race; the result is read by
    // ranks(), texts() and headers().
    void item(Calc &c, int no, int p1, int p2, bool ranksonly = false)
    {
        ZTheory t = theory_of({{no, 100, p1, p2, 0}});
        ASSERT_EQ(c.exec(&t, kRace, 0, 0, nullptr, ranksonly), 0) << "item " << no;
    }
    static Strings headers(ZCalcTheory &c)
    {
        ZTheoryResult *r = c.getresult();
        return Strings(r->itemheader[0], r->itemheader[0] + r->itemcolumns[0]);
    }
    // Runs the item of a case alone and compares its ranks, headers and
    // texts.
    void expect(const Case &k)
    {
        SCOPED_TRACE("item " + std::to_string(k.no) + " (" + std::to_string(k.p1) + ", " + std::to_string(k.p2) + ")");
        Calc c(&db);
        item(c, k.no, k.p1, k.p2);
        EXPECT_EQ(ranks(c, 0), k.ranks);
        EXPECT_EQ(headers(c), k.headers);
        for (std::size_t j = 0; j < k.columns.size(); ++j)
            EXPECT_EQ(texts(c, 0, static_cast<int>(j)), k.columns[j]) << "column " << j;
    }
};

TEST_F(Items1To29, TheHorsesOwnRuns)
{
    horse_runs();
    const Case cases[] = {
        // 1: the last k runs at exactly 1600 m on turf; k = 1 takes the
        // newest (not the 1800 m run), k = 3 the older one too.
        {1, 0, 1, {1, 2, 0, 0}, {"平均ﾀｲﾑ"}, {{"1340.0", "1345.0", "", ""}}},
        {1, 0, 3, {2, 1, 0, 0}, {"平均ﾀｲﾑ"}, {{"1345.5", "1345.0", "", ""}}},
        {2, 0, 0, {1, 2, 0, 0}, {"最高ﾀｲﾑ"}, {{"1340", "1345", "", ""}}},
        // 3: only the exact distance with a range of 0; 400 m takes 1200 to 2000.
        {3, 0, 3, {1, 2, 0, 0}, {"前3F"}, {{"35.00", "35.20", "", ""}}},
        {3, 400, 999, {2, 1, 3, 0}, {"前3F"}, {{"35.50", "35.20", "35.90", ""}}},
        {4, 200, 3, {3, 1, 2, 0}, {"後3F"}, {{"34.66", "33.80", "34.00", ""}}},
        // 5: every run in the band counts, wins and a stored 998 as 0.
        {5, 0, 3, {3, 1, 0, 1}, {"着差ﾀｲﾑ"}, {{" 0.25", " 0.00", "", " 0.00"}}},
        // 6: the best run carried 56.0 and today 54.0: 1:34.0 less 0.4 s.
        {6, 0, 3, {1, 2, 0, 0}, {"斤量指数"}, {{"1336", "1345", "", ""}}},
        // 7 and 8: the run without a runner count is skipped.
        {7,
         0,
         3,
         {1, 3, 2, 0},
         {"3走前", "2走前", "1走前"},
         {{" 5/16", " 0/ 0", " 0/ 0", ""}, {" 1/10", " 9/14", " 0/ 0", ""}, {" 3/12", " 2/ 8", " 4/ 9", ""}}},
        {7, 0, 999, {1, 3, 2, 0}, {"人気/頭数平均"}, {{" 0.22", " 0.44", " 0.44", ""}}},
        {8,
         0,
         5,
         {2, 3, 1, 0},
         {"5走前", "4走前", "3走前", "2走前", "1走前"},
         {{" 0/ 0", " 0/ 0", " 0/ 0", ""},
          {" 0/ 0", " 0/ 0", " 0/ 0", ""},
          {" 4/16", " 0/ 0", " 0/ 0", ""},
          {" 1/10", " 0/ 0", " 0/ 0", ""},
          {" 2/12", " 3/ 8", " 1/ 9", ""}}},
        {8, 0, 6, {2, 3, 1, 0}, {"着順/頭数平均"}, {{" 0.17", " 0.37", " 0.11", ""}}},
        {9, 200, 3, {3, 2, 1, 0}, {"平均ｵｯｽﾞ"}, {{"  6.53", "  4.30", "  1.80", ""}}},
        // 10: every run at 05 with a place.
        {10, 0, 0, {2, 2, 1, 0}, {"着順平均"}, {{" 3.0", " 3.0", " 1.0", ""}}},
        {11, 200, 2, {2, 3, 1, 0}, {"着順平均"}, {{" 1.5", " 3.0", " 1.0", ""}}},
        // 12 and 13 count a run without a place as a run; 14 and 15 leave it out.
        {12, 0, 0, {2, 3, 1, 3}, {"連対率"}, {{"0.666", "0.000", "1.000", "0.000"}}},
        {13, 0, 0, {2, 3, 1, 3}, {"勝率"}, {{"0.333", "0.000", "1.000", "0.000"}}},
        {14, 0, 0, {1, 2, 0, 0}, {"連対率"}, {{"0.500", "0.000", "", ""}}},
        {15, 400, 0, {2, 3, 1, 0}, {"勝率"}, {{"0.333", "0.000", "1.000", ""}}},
        // 16: 61.666... shows its hundredths rounded.
        {16, 0, 3, {2, 1, 3, 0}, {"指数平均"}, {{" 61.67", " 70.00", " 55.00", ""}}},
        // 17 on going 2: 3 per first, 2 per second, 1 per third, -1 per other.
        {17,
         0,
         0,
         {2, 2, 1, 4},
         {"１着", "２着", "３着", "着外"},
         {{"  0", "  0", "  1", "  0"},
          {"  1", "  0", "  0", "  0"},
          {"  0", "  1", "  0", "  0"},
          {"  1", "  0", "  0", "  1"}}},
        {18,
         0,
         0,
         {2, 3, 1, 3},
         {"１着", "２着", "３着", "着外"},
         {{"  1", "  0", "  2", "  0"},
          {"  1", "  0", "  0", "  0"},
          {"  0", "  1", "  0", "  0"},
          {"  1", "  0", "  0", "  1"}}},
    };
    for (const Case &k : cases)
        expect(k);
}

TEST_F(Items1To29, TheSiresJockeysAndStablesRuns)
{
    people_runs();
    const Strings sires = {"父一", "父二", "父一", ""};
    const Strings stables = {"厩舎Ａ", "厩舎Ａ", "厩舎Ｂ", "厩舎Ｂ"};
    const Case cases[] = {
        // 19: turf within 200 m of 1600 in 24 months, shared by a sire's runners.
        {19, 200, 24, {2, 1, 2, 0}, {"父馬", "勝率"}, {sires, {" 0.166", " 1.000", " 0.166", ""}}},
        // 20: at 05 only; the second sire ran there over 2400 m alone.
        {20, 200, 24, {1, 0, 1, 0}, {"父馬", "勝率"}, {sires, {" 0.250", "", " 0.250", ""}}},
        // 21: a grade 1 second (4 points) and a condition-4 win (2).
        {21, 0, 24, {1, 3, 1, 0}, {"父馬"}, {sires}},
        // 21 in one month: only runs on the race date, still the value 0.
        {21, 0, 1, {1, 1, 1, 0}, {"父馬"}, {sires}},
        // 22 in 12 months; the last jockey rode on the race date alone: 0.
        {22,
         0,
         12,
         {2, 1, 3, 3},
         {"１着", "２着", "３着", "着外"},
         {{"   1", "   2", "   0", "   0"},
          {"   1", "   0", "   2", "   0"},
          {"   0", "   0", "   0", "   0"},
          {"   0", "   0", "   0", "   0"}}},
        {23, 0, 24, {2, 1, 2, 0}, {"連対率"}, {{"0.666", "1.000", "0.666", ""}}},
        {25, 0, 24, {3, 1, 2, 0}, {"連対率"}, {{"0.500", "1.000", "0.666", ""}}},
        {26, 0, 24, {2, 1, 3, 0}, {"勝率"}, {{"0.500", "1.000", "0.000", ""}}},
        // 27: turf at 05 over 1600 m; the others' jockeys have runs, none there.
        {27,
         0,
         24,
         {1, 2, 2, 2},
         {"１着", "２着", "３着", "着外"},
         {{"   1", "   0", "   0", "   0"},
          {"   0", "   0", "   1", "   0"},
          {"   1", "   0", "   0", "   0"},
          {"   0", "   0", "   1", "   0"}}},
        {28, 0, 24, {1, 1, 3, 3}, {"厩舎名", "連対率"}, {stables, {" 0.800", " 0.800", " 0.666", " 0.666"}}},
        {28, 0, 1, {0, 0, 0, 0}, {"厩舎名", "連対率"}, {stables, {"", "", "", ""}}},
        {29,
         0,
         24,
         {1, 1, 3, 3},
         {"厩舎名", "１着", "２着", "３着", "着外"},
         {stables,
          {"  3", "  3", "  0", "  0"},
          {"  1", "  1", "  2", "  2"},
          {"  1", "  1", "  0", "  0"},
          {"  0", "  0", "  1", "  1"}}},
        {29, 0, 1, {0, 0, 0, 0}, {"厩舎名", "１着", "２着", "３着", "着外"}, {stables, {"", "", "", ""}}},
    };
    for (const Case &k : cases)
        expect(k);
}

// Several items of one kind share one load; a shorter period cuts its own
// runs out of the list loaded for the longest.
TEST_F(Items1To29, ItemsOfOneKindShareTheLongestLoad)
{
    people_runs();
    Calc c(&db);
    ZTheory t = theory_of({{28, 50, 0, 1, 0}, {29, 50, 0, 24, 0}, {22, 50, 0, 12, 0}, {23, 50, 0, 24, 0}});
    ASSERT_EQ(c.exec(&t, kRace, 0, 0, nullptr, false), 0);
    EXPECT_EQ(ranks(c, 0), (Ranks{0, 0, 0, 0}));
    EXPECT_EQ(ranks(c, 1), (Ranks{1, 1, 3, 3}));
    EXPECT_EQ(ranks(c, 2), (Ranks{2, 1, 3, 3}));
    EXPECT_EQ(ranks(c, 3), (Ranks{2, 1, 2, 0}));
}

// A runner with the exclusion mark has no rank and shows the cells of a
// runner without a value; the others are ranked without it.
TEST_F(Items1To29, TheExclusionMark)
{
    result(kRace, 4);
    const char *today[4] = {"02", "03", "04", "01"};
    for (int r = 0; r < 4; ++r)
        run({kRace, r, today[r], "05000", 0, r == 2 ? "9" : " "});
    run({kPast1, 0, "02"});
    run({kPast1, 1, "01"});
    run({kPast1, 2, "01"});
    run({kPast2, 3, "05"});
    Calc c(&db);
    item(c, 13, 0, 0);
    EXPECT_EQ(ranks(c, 0), (Ranks{2, 1, 0, 2}));
    EXPECT_EQ(texts(c, 0, 0), (Strings{"0.000", "1.000", "", "0.000"}));
    item(c, 22, 0, 12);
    EXPECT_EQ(ranks(c, 0), (Ranks{2, 1, 0, 2}));
    EXPECT_EQ(texts(c, 0, 0), (Strings{"   0", "   1", "   0", "   0"}));
    EXPECT_EQ(texts(c, 0, 1), (Strings{"   1", "   0", "   0", "   0"}));
}

// Every item in ranks-only mode gives the ranks of the normal mode and
// writes no text; in normal mode no text holds a NaN or an infinity, and no
// rank lies outside 0 to the runner count.
TEST_F(Items1To29, EveryItemInBothModes)
{
    horse_runs();
    // A fourth runner's jockey and stable without a runner count or a place.
    row(kOctober, 3, {{"TOSU", "0"}, {"CYAKJUN", lit("00")}, {"NINKI", "0"}});
    for (int no = 1; no <= 29; ++no) {
        int d1, d2;
        ZTheories::getdefault(ZTheories::getitemofst(no), d1, d2);
        for (int k2 : {d2, d2 == 0 ? 0 : 1}) {
            Calc normal(&db), quiet(&db);
            item(normal, no, d1, k2);
            item(quiet, no, d1, k2, true);
            EXPECT_EQ(ranks(quiet, 0), ranks(normal, 0)) << "item " << no;
            EXPECT_EQ(quiet.getresult()->itemcolumns[0], 0) << "item " << no;
            ZTheoryResult *r = normal.getresult();
            EXPECT_GE(r->itemcolumns[0], 1) << "item " << no;
            EXPECT_LE(r->itemcolumns[0], ZTheoryResult::kColumns) << "item " << no;
            for (int i = 0; i < 4; ++i) {
                EXPECT_GE(r->itemrank[0][i], 0);
                EXPECT_LE(r->itemrank[0][i], 4);
                for (int j = 0; j < r->itemcolumns[0]; ++j) {
                    const std::string &s = r->itemtext[0][i][j];
                    EXPECT_EQ(s.find("nan"), std::string::npos) << "item " << no << ": " << s;
                    EXPECT_EQ(s.find("inf"), std::string::npos) << "item " << no << ": " << s;
                    EXPECT_EQ(s.find('-'), std::string::npos) << "item " << no << ": " << s;
                }
            }
        }
    }
}

// Item 6 of equal best times keeps the newest run and its weight; item 17
// ranks 3 firsts (9) above 4 seconds and an unplaced run (7); item 18 ranks
// by firsts alone.
TEST_F(Items1To29, TiesOfTheBestTimeAndTheRecords)
{
    result(kRace, 4);
    for (int r = 0; r < 4; ++r)
        row(kRace, r, {{"CYAKJUN", lit("01")}, {"KINRYO", "540"}});
    const char *days[] = {"052002110311", "052002100511", "052002090111", "052002080411", "052002070711",
                          "052002060211", "052002050511", "052002040711", "052002030311", "052002020311"};
    auto ran = [&](int runner, int day, const char *place, Columns more = {}) {
        more.push_back({"CYAKJUN", lit(place)});
        row(days[day], runner, more);
    };
    // Runner 0: 1:34.0 carrying 54.0 in November and 58.0 in October.
    ran(0, 0, "05", {{"KTIME", lit("1340")}, {"KINRYO", "540"}});
    ran(0, 1, "05", {{"KTIME", lit("1340")}, {"KINRYO", "580"}});
    // Runner 1: 1:34.1 carrying 54.0.
    ran(1, 0, "05", {{"KTIME", lit("1341")}, {"KINRYO", "540"}});
    // Runner 2: three wins; runner 3: four seconds and an unplaced run.
    for (int d = 0; d < 3; ++d)
        ran(2, d, "01");
    for (int d = 0; d < 4; ++d)
        ran(3, d, "02");
    ran(3, 4, "07");
    expect({6, 0, 3, {1, 2, 0, 0}, {"斤量指数"}, {{"1340", "1341", "", ""}}});
    expect({17,
            0,
            0,
            {4, 3, 1, 2},
            {"１着", "２着", "３着", "着外"},
            {{"  0", "  0", "  3", "  0"},
             {"  0", "  0", "  0", "  4"},
             {"  0", "  0", "  0", "  0"},
             {"  2", "  1", "  0", "  1"}}});
    // Nine seconds count for nothing against three firsts.
    for (int d = 5; d < 10; ++d)
        ran(3, d, "02");
    expect({18, 0, 0, {2, 2, 1, 2}, {"１着", "２着", "３着", "着外"}, {{"  0", "  0", "  3", "  0"}}});
}

// A race without runs anywhere: no runner gets a value.
TEST_F(Items1To29, NoRunsGiveNoValues)
{
    result(kRace, 4);
    for (int r = 0; r < 4; ++r)
        row(kRace, r, {{"CYAKJUN", lit("01")}});
    for (int no : {1, 2, 6, 7, 10, 12, 17, 19, 21, 23, 28, 29}) {
        int d1, d2;
        ZTheories::getdefault(ZTheories::getitemofst(no), d1, d2);
        Calc c(&db);
        item(c, no, d1, d2);
        // Only the jockey items 22 and 27 would count a list with the race's own run.
        EXPECT_EQ(ranks(c, 0), (Ranks{0, 0, 0, 0})) << "item " << no;
    }
    Calc c(&db);
    item(c, 22, 0, 12);
    EXPECT_EQ(ranks(c, 0), (Ranks{1, 1, 1, 1})) << "each jockey's list holds the race's own run";
}

// The cells are written without printf: the same bytes as the printf forms
// they name, over edge values and random ones (negative values included,
// which truncation toward zero gives negative fractions).
std::string printed(const char *fmt, int a, int b)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

TEST(ItemCells, MatchTheirPrintfForms)
{
    using namespace qv::model;
    std::mt19937 random(27);
    std::uniform_int_distribution<int> any(INT_MIN, INT_MAX);
    std::uniform_int_distribution<int> small(-20000, 20000);
    std::vector<int> values = {0, 1, -1, 9, 10, -10, 99, 100, 999, 1000, -999, 12345, INT_MIN, INT_MAX};
    for (int i = 0; i < 2000; ++i)
        values.push_back(i % 2 ? any(random) : small(random));
    for (int v : values) {
        const int w = small(random);
        EXPECT_EQ(count_cell(v, 3), printed("%3d", v, 0)) << v;
        EXPECT_EQ(count_cell(v, 4), printed("%4d", v, 0)) << v;
        EXPECT_EQ(int_cell(v, 1), printed("%d", v, 0)) << v;
        EXPECT_EQ(run_cell(v, w), printed("%2d/%2d", v, w)) << v;
        EXPECT_EQ(point_cell(v, 2, w % 1000, 3), printed("%2d.%03d", v, w % 1000)) << v;
        EXPECT_EQ(point_cell(w, 4, v % 10, 1), printed("%4d.%1d", w, v % 10)) << v;
        EXPECT_EQ(point_cell(v, 1, w, 2), printed("%1d.%02d", v, w)) << v;
    }
    std::uniform_real_distribution<double> real(-30.0, 30.0);
    auto t = [](double x) { return static_cast<int>(x); };
    for (int i = 0; i < 2000; ++i) {
        const double v = i < 4 ? i * 0.25 : real(random);
        EXPECT_EQ(rate_cell(v), printed("%1d.%03d", t(v), t(v * 1000) % 1000)) << v;
        EXPECT_EQ(wide_rate_cell(v), printed("%2d.%03d", t(v), t(v * 1000) % 1000)) << v;
        EXPECT_EQ(ratio_cell(v), printed("%2d.%02d", t(v), t(v * 100) % 100)) << v;
        EXPECT_EQ(place_cell(v), printed("%2d.%1d", t(v), t(v * 10) % 10)) << v;
    }
}

} // namespace
