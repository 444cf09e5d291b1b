// The item calculators of items 66 to 101 over the race of four runners of
// the calculator's fixture (2002-12-08 中山 turf 1600 m, race class 7, each
// runner also placed on the race date itself, which no item may count), with
// past runs of their horses, jockeys and stables laid out per test; the cell
// formats and headers of every item, ranks-only mode, and the items over
// real races.
#include "qvmodel/tests/theory_fixture.h"
#include "qvmodel/theory/ZCalcTheory.h"
#include "qvmodel/theory/ZTheories.h"
#include "qvmodel/theory/ZTheory.h"

#include "tools/datagen/datagen.h"

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

using qv::test::insert_row;
using qv::test::kRace;
using qv::test::lit;
using qv::test::theory_of;

class Items : public qv::test::Races {
protected:
    // One run of a horse with its jockey and stable (by default those of a
    // runner of the race).
    struct Ride {
        const char *code; // place and date of the race
        int runner;       // the horse, jockey and stable of this runner
        int place;        // finishing place, 0 none
        int tosu = 16;
        int ninki = 1;
        int kyori = 1600;
        const char *shibada = "1";
        const char *jyoken = "05000";
        bool other = false;           // on a horse not in the race
        const char *stable = nullptr; // another stable than the runner's
    };
    // The fixture's run, then what differs.
    static void ride(const Ride &r)
    {
        const std::string place = qv::format("%02d", r.place);
        run({r.code, r.runner, place.c_str(), r.jyoken});
        std::string horsecode = r.other ? "000009" + std::to_string(r.runner + 1) : horse(r.runner);
        qv::test::exec("update QVSEI2 set UMACD = " + lit(horsecode) + ", TOSU = " + std::to_string(r.tosu) +
                       ", NINKI = " + std::to_string(r.ninki) + ", KYORI = " + std::to_string(r.kyori) +
                       ", SHIBADA = " + lit(r.shibada) + ", BKYUSCD = " + lit(r.stable ? r.stable : stable(r.runner)) +
                       " where RACECD = " + lit(r.code) + " and UMACD = " + lit(horse(r.runner)));
    }
    // The race and its four runners on the race date: places 2, 3, 4, 1;
    // the runner excluded carries the exclusion mark.
    static void race(int excluded = -1)
    {
        result(kRace, 4);
        const char *today[4] = {"02", "03", "04", "01"};
        for (int r = 0; r < 4; ++r)
            run({kRace, r, today[r], "05000", 0, r == excluded ? "9" : " "});
    }
    using Rows = std::vector<std::string>;
    // Runs the items and checks ranks and the texts of every column.
    struct Expect {
        _tagTHITEM item;
        std::vector<int> ranks;
        Rows headers;
        std::vector<Rows> columns; // per column, the texts of the four runners
    };
    void check(const std::vector<Expect> &expected)
    {
        for (std::size_t from = 0; from < expected.size(); from += ZTheory::kMaxItems) {
            ZTheory t;
            t.settitle("試験");
            std::size_t to = std::min(expected.size(), from + ZTheory::kMaxItems);
            for (std::size_t i = from; i < to; ++i)
                t.additem(expected[i].item.no, 10, expected[i].item.param1, expected[i].item.param2);
            qv::test::Calc c(&db);
            ASSERT_EQ(c.exec(&t, kRace, 0, 0, nullptr, false), 0);
            for (std::size_t i = from; i < to; ++i) {
                const Expect &e = expected[i];
                int k = static_cast<int>(i - from);
                std::string name = "item " + std::to_string(e.item.no) + " (" + std::to_string(e.item.param1) + ", " +
                                   std::to_string(e.item.param2) + ")";
                EXPECT_EQ(ranks(c, k), e.ranks) << name;
                ZTheoryResult *r = c.getresult();
                ASSERT_EQ(r->itemcolumns[k], static_cast<int>(e.headers.size())) << name;
                for (std::size_t j = 0; j < e.headers.size(); ++j)
                    EXPECT_EQ(r->itemheader[k][j], e.headers[j]) << name << " header " << j;
                for (std::size_t j = 0; j < e.columns.size(); ++j)
                    EXPECT_EQ(texts(c, k, static_cast<int>(j)), e.columns[j]) << name << " column " << j;
            }
        }
    }
};

const char *const kNakayama1 = "052002110311"; // 2002-11-03 中山
const char *const kNakayama2 = "052002111011"; // 2002-11-10 中山
const char *const kNakayama3 = "052002111711"; // 2002-11-17 中山
const char *const kNakayama4 = "052002112411"; // 2002-11-24 中山
const char *const kTokyo1 = "042002100611";    // 2002-10-06 東京
const char *const kTokyo2 = "042002090111";    // 2002-09-01 東京
const char *const kOld = "052001100711";       // 2001-10-07 中山, more than 12 months before

// ---- The horse's own runs --------------------------------------------------------------------------

// Items 68, 72, 74, 76, 80, 81, 85 and 86: the course type, the place, the
// distance band and the runs without a place.
TEST_F(Items, HorseCourseAndDistanceRates)
{
    race();
    ride({.code = kNakayama1, .runner = 0, .place = 1});                 // 中山 turf 1600
    ride({.code = kTokyo1, .runner = 0, .place = 2});                    // another racecourse
    ride({.code = kNakayama2, .runner = 0, .place = 3, .kyori = 1800});  // 200 m longer
    ride({.code = kNakayama3, .runner = 0, .place = 0});                 // no place
    ride({.code = kNakayama4, .runner = 0, .place = 1, .shibada = "0"}); // dirt
    ride({.code = kNakayama1, .runner = 1, .place = 0});                 // its only run in the band has no place
    check({
        {{68, 0, 0, 0, 0}, {1, 2, 0, 0}, {"勝率"}, {{" 0.500", " 0.000", "", ""}}},
        {{68, 0, 200, 0, 0}, {1, 2, 0, 0}, {"勝率"}, {{" 0.333", " 0.000", "", ""}}},
        {{72, 0, 0, 0, 0}, {1, 0, 0, 0}, {"勝率"}, {{"0.500", "", "", ""}}},
        {{74, 0, 0, 0, 0}, {1, 0, 0, 0}, {"連対率"}, {{"1.000", "", "", ""}}},
        {{76, 0, 200, 0, 0}, {1, 0, 0, 0}, {"３着内率"}, {{"1.000", "", "", ""}}},
        {{80, 0, 0, 0, 0}, {1, 2, 0, 0}, {"２着率"}, {{"0.200", "0.000", "", ""}}},
        {{81, 0, 0, 0, 0}, {1, 0, 0, 0}, {"２着率"}, {{"0.500", "", "", ""}}},
        {{85, 0, 0, 0, 0}, {1, 2, 0, 0}, {"３着率"}, {{"0.200", "0.000", "", ""}}},
        {{86, 0, 200, 0, 0}, {1, 0, 0, 0}, {"３着率"}, {{"0.333", "", "", ""}}},
        {{86, 0, 0, 0, 0}, {1, 0, 0, 0}, {"３着率"}, {{"0.000", "", "", ""}}},
    });
}

// Item 78: a win as the 8th favourite of 10 gives 100 × (1/3 + 8/10); a run
// without a place counts and earns nothing; runs whose runner count or
// popularity would divide by 0 are passed over.
TEST_F(Items, LongShotExpectation)
{
    race();
    ride({.code = kNakayama1, .runner = 0, .place = 1, .tosu = 10, .ninki = 8});
    ride({.code = kNakayama1, .runner = 1, .place = 3, .tosu = 12, .ninki = 6});
    ride({.code = kNakayama2, .runner = 1, .place = 1, .tosu = 0, .ninki = 3}); // no runner count
    ride({.code = kNakayama1, .runner = 2, .place = 0, .tosu = 12, .ninki = 2});
    ride({.code = kNakayama1, .runner = 3, .place = 1, .tosu = 10, .ninki = 11}); // R − P + 1 = 0
    check({{{78, 0, 0, 0, 0}, {1, 2, 3, 0}, {"穴馬期待度"}, {{"113.33", "16.66", " 0.00", ""}}}});
}

// ---- The jockey's runs -----------------------------------------------------------------------------

// Item 66: the period is also the number of runs; runs without a place (or
// runner count) do not count toward it.
TEST_F(Items, JockeyPlaceOverFieldSize)
{
    race();
    ride({.code = kNakayama1, .runner = 0, .place = 4, .tosu = 16, .other = true});
    ride({.code = kNakayama3, .runner = 0, .place = 3, .tosu = 0, .other = true});  // no runner count
    ride({.code = kNakayama4, .runner = 0, .place = 0, .tosu = 16, .other = true}); // no place
    ride({.code = "052002120111", .runner = 1, .place = 1, .tosu = 10, .other = true});
    ride({.code = kNakayama4, .runner = 1, .place = 2, .tosu = 10, .other = true});
    ride({.code = kNakayama3, .runner = 1, .place = 5, .tosu = 10, .other = true});
    ride({.code = kTokyo1, .runner = 1, .place = 10, .tosu = 10, .other = true});
    ride({.code = kOld, .runner = 1, .place = 1, .tosu = 10, .other = true});
    check({
        {{66, 0, 0, 3, 0},
         {1, 2, 0, 0},
         {"3走前", "2走前", "1走前"},
         {{" 0/ 0", " 5/10", "", ""}, {" 0/ 0", " 2/10", "", ""}, {" 4/16", " 1/10", "", ""}}},
        {{66, 0, 0, 12, 0}, {1, 2, 0, 0}, {"着順/頭数平均"}, {{" 0.25", " 0.45", "", ""}}},
        {{66, 0, 0, 1, 0}, {0, 1, 0, 0}, {"1走前"}, {{"", " 1/10", "", ""}}},
    });
}

// Item 67: only the rides on horses of the runner's own stable count.
TEST_F(Items, JockeyWithTheRunnersStable)
{
    race();
    ride({.code = kNakayama1, .runner = 0, .place = 1, .other = true});
    ride({.code = kNakayama2, .runner = 0, .place = 2, .other = true});
    ride({.code = kNakayama3, .runner = 0, .place = 5, .other = true});
    ride({.code = kNakayama4, .runner = 0, .place = 1, .other = true, .stable = "01002"});
    ride({.code = kNakayama1, .runner = 1, .place = 1, .other = true, .stable = "01002"});
    ride({.code = kNakayama1, .runner = 2, .place = 3, .other = true});
    ride({.code = kOld, .runner = 2, .place = 1, .other = true});
    check({{{67, 0, 0, 12, 0},
            {1, 0, 2, 0},
            {"厩舎名", "１着", "２着", "３着", "着外"},
            {{"厩舎Ａ", "厩舎Ａ", "厩舎Ｂ", "厩舎Ｂ"},
             {"  1", "", "  0", ""},
             {"  1", "", "  0", ""},
             {"  0", "", "  1", ""},
             {"  1", "", "  0", ""}}}});
}

// Items 69, 71, 73, 75, 77, 82, 83, 87 and 88 over the jockey's runs.
TEST_F(Items, JockeyCourseAndDistanceRates)
{
    race();
    ride({.code = kNakayama1, .runner = 0, .place = 1, .other = true});
    ride({.code = kTokyo1, .runner = 0, .place = 2, .other = true});
    ride({.code = kNakayama2, .runner = 0, .place = 3, .kyori = 1800, .other = true});
    ride({.code = kNakayama3, .runner = 0, .place = 0, .other = true});
    ride({.code = kNakayama4, .runner = 0, .place = 1, .shibada = "0", .other = true});
    ride({.code = kOld, .runner = 0, .place = 1, .other = true}); // before the period
    ride({.code = kNakayama1, .runner = 1, .place = 0, .other = true});
    check({
        {{69, 0, 0, 12, 0}, {1, 2, 0, 0}, {"勝率"}, {{" 0.500", " 0.000", "", ""}}},
        {{71, 0, 0, 12, 0},
         {1, 2, 0, 0},
         {"１着", "２着", "３着", "着外"},
         {{"  1", "  0", "", ""}, {"  1", "  0", "", ""}, {"  1", "  0", "", ""}, {"  1", "  1", "", ""}}},
        {{73, 0, 0, 12, 0}, {1, 0, 0, 0}, {"勝率"}, {{"0.500", "", "", ""}}},
        {{75, 0, 0, 12, 0}, {1, 0, 0, 0}, {"連対率"}, {{"1.000", "", "", ""}}},
        {{77, 0, 200, 12, 0}, {1, 0, 0, 0}, {"３着内率"}, {{"1.000", "", "", ""}}},
        {{82, 0, 0, 12, 0}, {1, 2, 0, 0}, {"２着率"}, {{"0.200", "0.000", "", ""}}},
        {{83, 0, 0, 12, 0}, {1, 2, 0, 0}, {"２着率"}, {{"0.333", "0.000", "", ""}}},
        {{87, 0, 0, 12, 0}, {1, 2, 0, 0}, {"３率"}, {{"0.200", "0.000", "", ""}}},
        {{88, 0, 200, 12, 0}, {1, 2, 0, 0}, {"３着率"}, {{"0.250", "0.000", "", ""}}},
        {{82, 0, 0, 24, 0}, {1, 2, 0, 0}, {"２着率"}, {{"0.166", "0.000", "", ""}}},
    });
}

// Items 90 to 95 over the jockey's runs in races of the race's class (prize
// limit 5000); 16000 is another class.
TEST_F(Items, JockeyClassRecords)
{
    race();
    ride({.code = kNakayama1, .runner = 0, .place = 1, .other = true});
    ride({.code = kNakayama2, .runner = 0, .place = 2, .other = true});
    ride({.code = kNakayama3, .runner = 0, .place = 1, .other = true});
    ride({.code = kNakayama4, .runner = 0, .place = 1, .jyoken = "16000", .other = true});
    ride({.code = kNakayama1, .runner = 1, .place = 1, .jyoken = "16000", .other = true});
    ride({.code = kNakayama1, .runner = 2, .place = 3, .other = true});
    ride({.code = kNakayama2, .runner = 2, .place = 0, .other = true});
    check({
        // Every runner's jockey rode on the race date: a value, 0 possible.
        {{90, 0, 0, 12, 0},
         {1, 2, 2, 2},
         {"１着", "２着", "３着", "着外"},
         {{"   2", "   0", "   0", "   0"},
          {"   1", "   0", "   0", "   0"},
          {"   0", "   0", "   1", "   0"},
          {"   0", "   0", "   1", "   0"}}},
        {{91, 0, 0, 12, 0}, {1, 0, 2, 0}, {"連対率"}, {{"1.000", "", "0.000", ""}}},
        {{92, 0, 0, 12, 0}, {1, 0, 2, 0}, {"勝率"}, {{"0.666", "", "0.000", ""}}},
        {{93, 0, 0, 12, 0}, {1, 0, 2, 0}, {"３着内率"}, {{"1.000", "", "0.500", ""}}},
        {{94, 0, 0, 12, 0}, {1, 0, 2, 0}, {"２着率"}, {{"0.333", "", "0.000", ""}}},
        {{95, 0, 0, 12, 0}, {2, 0, 1, 0}, {"３率"}, {{"0.000", "", "0.500", ""}}},
    });
}

// Item 90 on a race card whose runners' jockeys have no run in the period:
// no value and no rank, yet four zeros each.
TEST_F(Items, JockeyClassRecordWithoutRuns)
{
    race();
    const char *code = "052003060111";
    card("QVDEN1", code, 2);
    for (int r = 0; r < 2; ++r)
        card_runner("QVDEN2", code, r);
    qv::test::Calc c(&db);
    ZTheory t = theory_of({{90, 100, 0, 1, 0}});
    ASSERT_EQ(c.exec(&t, code, 0, 0, nullptr, false), 0);
    EXPECT_EQ(ranks(c, 0), (std::vector<int>{0, 0}));
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(texts(c, 0, j), (Rows{"   0", "   0"}));
}

// ---- The stable's runs -----------------------------------------------------------------------------

// Items 70, 84, 89 and 96 to 101: one list per stable, shared by its
// runners; a stable without runs in the period gives no value but its name.
TEST_F(Items, StableRecords)
{
    race();
    ride({.code = kNakayama1, .runner = 0, .place = 1, .other = true});
    ride({.code = kTokyo1, .runner = 0, .place = 2, .other = true});
    ride({.code = kNakayama2, .runner = 0, .place = 3, .jyoken = "16000", .other = true});
    ride({.code = kNakayama3, .runner = 0, .place = 0, .other = true});
    ride({.code = kOld, .runner = 0, .place = 1, .other = true});
    const Rows names = {"厩舎Ａ", "厩舎Ａ", "厩舎Ｂ", "厩舎Ｂ"};
    const std::vector<int> shared = {1, 1, 0, 0};
    check({
        {{70, 0, 0, 12, 0}, shared, {"厩舎名", "勝率"}, {names, {" 0.333", " 0.333", "", ""}}},
        {{84, 0, 0, 12, 0}, shared, {"厩舎名", "２着率"}, {names, {" 0.250", " 0.250", "", ""}}},
        {{89, 0, 0, 12, 0}, shared, {"厩舎名", "３着率"}, {names, {" 0.250", " 0.250", "", ""}}},
        {{96, 0, 0, 12, 0},
         shared,
         {"厩舎名", "１着", "２着", "３着", "着外"},
         {names, {"  1", "  1", "", ""}, {"  1", "  1", "", ""}, {"  0", "  0", "", ""}, {"  1", "  1", "", ""}}},
        {{97, 0, 0, 12, 0}, shared, {"厩舎名", "連対率"}, {names, {" 0.666", " 0.666", "", ""}}},
        {{98, 0, 0, 12, 0}, shared, {"厩舎名", "勝率"}, {names, {" 0.333", " 0.333", "", ""}}},
        {{99, 0, 0, 12, 0}, shared, {"厩舎名", "３着内率"}, {names, {" 0.666", " 0.666", "", ""}}},
        {{100, 0, 0, 12, 0}, shared, {"厩舎名", "２着率"}, {names, {" 0.333", " 0.333", "", ""}}},
        {{101, 0, 0, 12, 0}, shared, {"厩舎名", "３着率"}, {names, {" 0.000", " 0.000", "", ""}}},
        {{98, 0, 0, 24, 0}, shared, {"厩舎名", "勝率"}, {names, {" 0.500", " 0.500", "", ""}}},
    });
}

// A runner with the exclusion mark has no value in any item: rank 0 and the
// cells of a runner without a value, though its runs would give one.
TEST_F(Items, AnExcludedRunnerHasNoValue)
{
    race(2);
    for (int r = 0; r < 4; ++r)
        ride({.code = kNakayama1, .runner = r, .place = r + 1});
    const Rows names = {"厩舎Ａ", "厩舎Ａ", "厩舎Ｂ", "厩舎Ｂ"};
    check({
        {{72, 0, 0, 0, 0}, {1, 2, 0, 2}, {"勝率"}, {{"1.000", "0.000", "", "0.000"}}},
        {{66, 0, 0, 3, 0},
         {1, 2, 0, 3},
         {"3走前", "2走前", "1走前"},
         {{" 0/ 0", " 0/ 0", "", " 0/ 0"}, {" 0/ 0", " 0/ 0", "", " 0/ 0"}, {" 1/16", " 2/16", "", " 4/16"}}},
        {{90, 0, 0, 12, 0},
         {1, 2, 0, 2},
         {"１着", "２着", "３着", "着外"},
         {{"   1", "   0", "   0", "   0"},
          {"   0", "   1", "   0", "   0"},
          {"   0", "   0", "   0", "   0"},
          {"   0", "   0", "   0", "   1"}}},
        {{96, 0, 0, 12, 0},
         {1, 1, 0, 3},
         {"厩舎名", "１着", "２着", "３着", "着外"},
         {names,
          {"  1", "  1", "", "  0"},
          {"  1", "  1", "", "  0"},
          {"  0", "  0", "", "  1"},
          {"  0", "  0", "", "  1"}}},
    });
}

// ---- Every item --------------------------------------------------------------------------------------

// Each item of the range once with its default parameters over runs that
// include damaged ones (no runner count, no popularity): its headers, cells
// of its own format and never "nan" or "inf"; ranks-only mode and allrank
// give the same ranks without texts.
TEST_F(Items, EveryItemsCellsAndRanksOnly)
{
    race();
    for (int r = 0; r < 3; ++r) {
        ride({.code = kNakayama1, .runner = r, .place = r + 1, .tosu = 10, .ninki = 3});
        ride({.code = kNakayama2, .runner = r, .place = 0, .tosu = 0, .ninki = 0});
        ride({.code = kNakayama3, .runner = r, .place = 2, .tosu = 1, .ninki = 2});
        ride({.code = kTokyo2, .runner = r, .place = 1, .jyoken = "16000"});
        ride({.code = kNakayama4, .runner = r, .place = 5, .other = true});
    }
    const std::regex rate(R"(\d\.\d{3})"), wide(R"([ \d]\d\.\d{3})"), ratio(R"([ \d]?\d+\.\d{2})"),
        count3(R"([ \d]{2}\d)"), count4(R"([ \d]{3}\d)"), rating(R"([ \d]\d\.\d)");
    struct Case {
        int no;
        Rows headers;
        std::vector<const std::regex *> cells; // per column; null: the stable name
    };
    const Rows places = {"１着", "２着", "３着", "着外"};
    const Rows stableplaces = {"厩舎名", "１着", "２着", "３着", "着外"};
    const std::vector<const std::regex *> counts3 = {&count3, &count3, &count3, &count3};
    const std::vector<const std::regex *> stablecounts = {nullptr, &count3, &count3, &count3, &count3};
    const Case cases[] = {
        {66, {"着順/頭数平均"}, {&ratio}},
        {67, stableplaces, stablecounts},
        {68, {"勝率"}, {&wide}},
        {69, {"勝率"}, {&wide}},
        {70, {"厩舎名", "勝率"}, {nullptr, &wide}},
        {71, places, counts3},
        {72, {"勝率"}, {&rate}},
        {73, {"勝率"}, {&rate}},
        {74, {"連対率"}, {&rate}},
        {75, {"連対率"}, {&rate}},
        {76, {"３着内率"}, {&rate}},
        {77, {"３着内率"}, {&rate}},
        {78, {"穴馬期待度"}, {&ratio}},
        {79, {"レイティング"}, {&rating}},
        {80, {"２着率"}, {&rate}},
        {81, {"２着率"}, {&rate}},
        {82, {"２着率"}, {&rate}},
        {83, {"２着率"}, {&rate}},
        {84, {"厩舎名", "２着率"}, {nullptr, &wide}},
        {85, {"３着率"}, {&rate}},
        {86, {"３着率"}, {&rate}},
        {87, {"３率"}, {&rate}},
        {88, {"３着率"}, {&rate}},
        {89, {"厩舎名", "３着率"}, {nullptr, &wide}},
        {90, places, {&count4, &count4, &count4, &count4}},
        {91, {"連対率"}, {&rate}},
        {92, {"勝率"}, {&rate}},
        {93, {"３着内率"}, {&rate}},
        {94, {"２着率"}, {&rate}},
        {95, {"３率"}, {&rate}},
        {96, stableplaces, stablecounts},
        {97, {"厩舎名", "連対率"}, {nullptr, &wide}},
        {98, {"厩舎名", "勝率"}, {nullptr, &wide}},
        {99, {"厩舎名", "３着内率"}, {nullptr, &wide}},
        {100, {"厩舎名", "２着率"}, {nullptr, &wide}},
        {101, {"厩舎名", "３着率"}, {nullptr, &wide}},
    };
    std::vector<_tagTHITEM> all;
    for (const Case &k : cases) {
        int row = ZTheories::getitemofst(k.no), p1 = 0, p2 = 0;
        ZTheories::getdefault(row, p1, p2);
        if (k.no == 66)
            p2 = 12; // one column
        const _tagTHITEM item{k.no, 100, p1, p2, 0};
        all.push_back(item);
        ZTheory t = theory_of({item});
        qv::test::Calc c(&db), quiet(&db);
        ASSERT_EQ(c.exec(&t, kRace, 0, 0, nullptr, false), 0);
        ASSERT_EQ(quiet.exec(&t, kRace, 0, 0, nullptr, true), 0);
        const std::string name = "item " + std::to_string(k.no);
        EXPECT_EQ(ranks(quiet, 0), ranks(c, 0)) << name;
        EXPECT_EQ(quiet.getresult()->itemcolumns[0], 0) << name;
        ZTheoryResult *r = c.getresult();
        ASSERT_EQ(r->itemcolumns[0], static_cast<int>(k.headers.size())) << name;
        int valued = 0;
        for (int i = 0; i < 4; ++i)
            valued += ranks(c, 0)[static_cast<std::size_t>(i)] > 0;
        EXPECT_GE(valued, k.no == 79 ? 0 : 3) << name << ": the runners with runs have values";
        for (std::size_t j = 0; j < k.headers.size(); ++j) {
            EXPECT_EQ(r->itemheader[0][j], k.headers[j]) << name;
            for (int i = 0; i < 4; ++i) {
                const std::string &cell = r->itemtext[0][i][j];
                EXPECT_EQ(cell.find("nan"), std::string::npos) << name;
                EXPECT_EQ(cell.find("inf"), std::string::npos) << name;
                const bool matches =
                    k.cells[j] ? cell.empty() || std::regex_match(cell, *k.cells[j]) : cell == c.stablename[i];
                EXPECT_TRUE(matches) << name << " column " << j << ": " << cell;
            }
        }
    }
    qv::test::Calc c(&db);
    unsigned char rows[std::size(cases)][18] = {};
    std::string code = kRace;
    ASSERT_EQ(c.allrank(all.data(), static_cast<int>(all.size()), code, rows), 0);
    for (std::size_t i = 0; i < all.size(); ++i) {
        ZTheory t = theory_of({all[i]});
        qv::test::Calc one(&db);
        ASSERT_EQ(one.exec(&t, kRace, 0, 0, nullptr, true), 0);
        EXPECT_EQ(std::vector<int>(rows[i], rows[i] + 4), ranks(one, 0)) << "item " << all[i].no;
    }
}

// Every item of the range on real races: ranks within the field, no "nan"
// or "inf" in a cell.
TEST_F(Items, OverRealRaces)
{
    if (!real_races())
        GTEST_SKIP() << "no real race days";
    qv::Block races(get_race2cmd_nk("TF=20260101&TT=20261231"));
    ASSERT_GT(races.count(), 0);
    std::vector<ZTheory> theories;
    for (int no = 66; no <= 101; no += ZTheory::kMaxItems) {
        ZTheory t;
        t.settitle("試験");
        for (int k = no; k < no + ZTheory::kMaxItems && k <= 101; ++k) {
            int p1 = 0, p2 = 0;
            ZTheories::getdefault(ZTheories::getitemofst(k), p1, p2);
            t.additem(k, 10, p1, p2);
        }
        theories.push_back(t);
    }
    qv::test::Calc c(&db);
    int predicted = 0, valued = 0;
    // Every 25th race, the later ones first: those have the most past runs.
    for (int i = races.count() - 1; i >= 0; i -= 25) {
        std::string code(races.record(i), 12);
        for (ZTheory &t : theories) {
            if (c.exec(&t, code, 0, 0, nullptr, false) != 0)
                continue;
            ++predicted;
            ZTheoryResult *r = c.getresult();
            for (int k = 0; k < t.getitemcount(); ++k)
                for (int h = 0; h < r->horsecount; ++h) {
                    EXPECT_GE(r->itemrank[k][h], 0) << code;
                    EXPECT_LE(r->itemrank[k][h], r->horsecount) << code;
                    valued += r->itemrank[k][h] > 0;
                    for (int j = 0; j < r->itemcolumns[k]; ++j) {
                        const std::string &cell = r->itemtext[k][h][j];
                        EXPECT_TRUE(cell.find("nan") == std::string::npos && cell.find("inf") == std::string::npos)
                            << code << " item " << t.getitemno(k) << ": " << cell;
                    }
                }
        }
    }
    EXPECT_GT(predicted, 0);
    EXPECT_GT(valued, 0) << "real runs give values";
}

} // namespace
