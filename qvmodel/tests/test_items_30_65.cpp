// The item calculators of items 30 to 65 over a scratch installation: the
// course's numbers, the race's marks, forecast odds and training arrows, the
// horse's runs before the race by frame, field size, class, season, jockey,
// meeting and course, and the jockey's, stable's and sire's runs in a period;
// their ranks, texts and headers, and every item on real races.
#include "qvmodel/tests/theory_fixture.h"
#include "qvmodel/tests/fixture.h"
#include "qvmodel/theory/ZCalcTheory.h"
#include "qvmodel/theory/ZTheories.h"
#include "qvmodel/theory/ZTheory.h"

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using qv::test::Calc;
using qv::test::insert_row;
using qv::test::kPast1;
using qv::test::kPast3;
using qv::test::kRace;
using qv::test::lit;
using qv::test::theory_of;

using Ranks = std::vector<int>;
using Texts = std::vector<std::string>;

class Items : public qv::test::Races {
protected:
    // A race result of n runners, who 0 to n - 1 in this order; set changes
    // each runner's row of the race.
    template <class Set = void (*)(Past &, int)>
    static void race(
        const char *code, int n, Set set = [](Past &, int) {})
    {
        result(code, n);
        for (int r = 0; r < n; ++r) {
            Past p{code, r, "01"};
            set(p, r);
            past(p);
        }
    }

    // The race of five runners (frames inner, inner, middle, outer, outer)
    // on 2002-12-08 at 中山, meeting 5, turf 1600 m, going 2, with the past
    // runs of its horses (and their jockeys, stables and sires):
    //  who 0: 11-03 中山 m5 turf 1600 of 10 from gate 1, 1st;
    //         08-04 東京 m3 turf 1800 of 16 from gate 15, G1, 3rd, another jockey;
    //         2001-12-09 中山 m5 turf 1600 of 12, no gate, no place;
    //         2003-01-05, after the race, 1st;
    //  who 1: none;
    //  who 2: 11-10 中山 m5 turf 1400 of 8 from gate 4, G3, 2nd;
    //         03-10 福島 m1 dirt 1800 of 14 from gate 13, 5th;
    //  who 3: 11-03 中山 m5 turf 1600 of 10 from gate 10, going 3, 4th;
    //  who 4: 11-10 中山 m5 turf 1600 of 8 from gate 7, 3rd;
    //         02-17 中山 m1 turf 1600 of 16, no gate, 2nd;
    //  and a horse of another stable by sire 2: 11-10 中山 m5 turf 1600, 1st.
    // Every runner of the race day ran too: never counted.
    static void field()
    {
        race(kRace, 5);
        past({.code = kPast1, .who = 0, .place = "01", .tosu = 10, .gate = 1});
        past({.code = "042002080411",
              .who = 0,
              .place = "03",
              .tosu = 16,
              .gate = 15,
              .kyori = 1800,
              .kai = "03",
              .grade = "0",
              .jockeycd = "00009"});
        past({.code = "052001120911", .who = 0, .place = "00", .tosu = 12});
        past({.code = "052003010511", .who = 0, .place = "01", .gate = 1});
        past({.code = "052002111012", .who = 2, .place = "02", .tosu = 8, .gate = 4, .kyori = 1400, .grade = "2"});
        past({.code = "062002031011",
              .who = 2,
              .place = "05",
              .tosu = 14,
              .gate = 13,
              .kyori = 1800,
              .shibada = "0",
              .kai = "01"});
        past({.code = kPast1, .who = 3, .place = "04", .tosu = 10, .gate = 10, .baba = "3"});
        past({.code = "052002111011", .who = 4, .place = "03", .tosu = 8, .gate = 7});
        past({.code = "052002021711", .who = 4, .place = "02", .tosu = 16, .kai = "01"});
        past({.code = "052002111011",
              .who = 5,
              .place = "01",
              .tosu = 8,
              .gate = 2,
              .stablecd = "01003",
              .sirecd = "0200002"});
        horses(5);
    }

    // Runs the items on the race and checks that it was found.
    std::unique_ptr<Calc> predict(std::initializer_list<_tagTHITEM> items, const char *code = kRace,
                                  bool ranksonly = false, int cardrequest = 0, int entries = 0)
    {
        auto c = std::make_unique<Calc>(&db);
        ZTheory t = theory_of(items);
        EXPECT_EQ(c->exec(&t, code, cardrequest, entries, nullptr, ranksonly), 0) << code;
        return c;
    }
    Texts headers(Calc &c, int item) const
    {
        ZTheoryResult *r = c.getresult();
        return Texts(r->itemheader[item], r->itemheader[item] + r->itemcolumns[item]);
    }
};

const Texts kCounts = {"１着", "２着", "３着", "着外"};

Texts with(const char *first, const Texts &rest)
{
    Texts t = {first};
    t.insert(t.end(), rest.begin(), rest.end());
    return t;
}

// ---- The race itself ----------------------------------------------------------------------------

TEST_F(Items, MarksRankAndShowTheirSigns)
{
    const char *marks[5] = {"0", " ", "9", "4", "8"}; // ◎, none, the exclusion mark, ×, mark 9
    race(kRace, 5, [&](Past &p, int r) { p.byoso = marks[r]; });
    auto c = predict({{31, 100, 0, 0, 0}});
    EXPECT_EQ(ranks(*c, 0), (Ranks{1, 3, 0, 2, 3})) << "no mark ties with mark 9";
    EXPECT_EQ(texts(*c, 0, 0), (Texts{"◎", "", "消", "×", ""}));
    EXPECT_EQ(headers(*c, 0), Texts{"予想印"});
}

TEST_F(Items, TrainingArrowsRankOneFourTwoFiveThree)
{
    const char *arrows[7] = {"3", "1", "4", " ", "2", "5", "7"};
    race(kRace, 7, [&](Past &p, int r) { p.arrow = arrows[r]; });
    auto c = predict({{38, 100, 0, 0, 0}});
    EXPECT_EQ(ranks(*c, 0), (Ranks{5, 1, 2, 0, 3, 4, 0})) << "no arrow, or one without points, has no rank";
    EXPECT_EQ(texts(*c, 0, 0), (Texts{"$5", "$1", "$2", "", "$3", "$4", ""}));
    EXPECT_EQ(headers(*c, 0), Texts{"調教印"});
}

// The forecast win odds of each runner's own horse number.
TEST_F(Items, ForecastOddsByHorseNumber)
{
    const char *code = "052002120809";
    const int numbers[4] = {2, 5, 7, 9};
    race(code, 4, [&](Past &p, int r) { p.umaban = numbers[r]; });
    race(kRace, 4);
    // Horse 2 12.3, 5 marked, 7 2.5, 9 at the star's bound; the others none.
    std::string tan(18 * 5, ' ');
    tan.replace(5, 5, "00123");
    tan.replace(20, 5, "*    ");
    tan.replace(30, 5, "00025");
    tan.replace(40, 5, "99999");
    for (const char *race : {code, "052002122211"})
        insert_row("QVYODDS", {{"RACECD", lit(race)},
                               {"YMFLG", lit("1")},
                               {"MTIME", lit("1530")},
                               {"TOSU", "4"},
                               {"TAN", lit(tan)},
                               {"MKDATE", "20021207"}});
    auto c = predict({{37, 100, 0, 0, 0}}, code);
    EXPECT_EQ(ranks(*c, 0), (Ranks{2, 4, 1, 3})) << "a horse without odds ranks last";
    EXPECT_EQ(texts(*c, 0, 0), (Texts{"12.3", "☆", "2.5", "☆"}));
    EXPECT_EQ(headers(*c, 0), Texts{"予想オッズ"});

    auto none = predict({{37, 100, 0, 0, 0}});
    EXPECT_EQ(ranks(*none, 0), (Ranks{0, 0, 0, 0})) << "a race without odds";
    EXPECT_EQ(texts(*none, 0, 0), (Texts{"", "", "", ""}));

    // A race of the entry registrations (特別登録) with odds of its code: no
    // values.
    card("QVTOK1", "052002122211", 4);
    for (int r = 0; r < 4; ++r)
        card_runner("QVTOK2", "052002122211", r);
    auto entered = predict({{37, 100, 0, 0, 0}}, "052002122211", false, 1, 1);
    EXPECT_EQ(ranks(*entered, 0), (Ranks{0, 0, 0, 0}));
    // In ranks-only mode the odds are read as well.
    auto quiet = predict({{37, 100, 0, 0, 0}}, code, true);
    EXPECT_EQ(ranks(*quiet, 0), (Ranks{2, 4, 1, 3}));
}

// The course's results by horse number up to the day before the race: 中山
// turf 1600 m. The season of the fixture: number 1 won on 11-03 and was 3rd
// in 2001-10, number 3 was 2nd on 11-03.
TEST_F(Items, CourseNumbersOfThePeriod)
{
    season();
    past({.code = "052002111711", .who = 1, .place = "01", .kyori = 1800});  // another distance
    past({.code = "052002111711", .who = 2, .place = "01", .shibada = "0"}); // another course type
    past({.code = "052002111712", .who = 3, .place = "01", .umaban = 6});
    auto c = predict({{30, 100, 0, 12, 0}, {30, 100, 0, 24, 0}, {30, 100, 0, 1, 0}});
    EXPECT_EQ(ranks(*c, 0), (Ranks{1, 3, 2, 3}));
    EXPECT_EQ(texts(*c, 0, 0), (Texts{"  1", "  0", "  0", "  0"}));
    EXPECT_EQ(texts(*c, 0, 1), (Texts{"  0", "  0", "  1", "  0"}));
    EXPECT_EQ(texts(*c, 1, 2), (Texts{"  1", "  0", "  0", "  0"})) << "24 months reach 2001-10";
    EXPECT_EQ(headers(*c, 0), (Texts{"１着", "２着", "３着"}));
    // A month before the race holds no race of the course: every runner
    // ranks 1 with counts of 0.
    EXPECT_EQ(ranks(*c, 2), (Ranks{1, 1, 1, 1}));
    EXPECT_EQ(texts(*c, 2, 0), (Texts{"  0", "  0", "  0", "  0"}));

    // A race whose numbers are not 1..4: each runner takes its own number's
    // counts (number 6 won on 11-17, number 1 on 11-03).
    const char *code = "052002120809";
    const int numbers[4] = {6, 2, 1, 9};
    race(code, 4, [&](Past &p, int r) { p.umaban = numbers[r]; });
    auto other = predict({{30, 100, 0, 12, 0}}, code);
    EXPECT_EQ(ranks(*other, 0), (Ranks{1, 3, 1, 3}));
    EXPECT_EQ(texts(*other, 0, 0), (Texts{"  1", "  0", "  1", "  0"}));
}

// ---- The horse's runs before the race -------------------------------------------------------------

TEST_F(Items, HorseRecordsByFrameFieldClassSeasonAndJockey)
{
    field();
    auto c =
        predict({{32, 100, 0, 0, 0}, {33, 100, 0, 0, 0}, {34, 100, 0, 0, 0}, {35, 100, 0, 0, 0}, {36, 100, 0, 0, 0}});
    // 32: inner from gate 1 (not 15 of 16, not without a gate), middle from 4
    // of 8, outer from 10 of 10 and 7 of 8.
    EXPECT_EQ(ranks(*c, 0), (Ranks{1, 0, 2, 4, 3}));
    EXPECT_EQ(texts(*c, 0, 0), (Texts{"  1", "", "  0", "  0", "  0"}));
    EXPECT_EQ(texts(*c, 0, 3), (Texts{"  0", "", "  0", "  1", "  0"}));
    EXPECT_EQ(headers(*c, 0), kCounts);
    // 33: fields of 8 or fewer only.
    EXPECT_EQ(ranks(*c, 1), (Ranks{0, 0, 1, 0, 2}));
    // 34: 1 + 6 (G1 3rd) + 0, 6 (G3 2nd), 0, 0: ranked also at 0.
    EXPECT_EQ(ranks(*c, 2), (Ranks{1, 0, 2, 3, 3}));
    EXPECT_EQ(texts(*c, 2, 2), (Texts{"  1", "", "  0", "  0", "  1"}));
    // 35: winter runs of any year; the run after the race is not counted.
    EXPECT_EQ(ranks(*c, 3), (Ranks{2, 0, 0, 0, 1}));
    EXPECT_EQ(texts(*c, 3, 3), (Texts{"  1", "", "", "", "  0"}));
    // 36: the runs with today's jockey.
    EXPECT_EQ(ranks(*c, 4), (Ranks{2, 0, 3, 4, 1}));
}

// Item 34's points by the class of the run and its place: one run each.
TEST_F(Items, ClassPointsByClassAndPlace)
{
    struct Case {
        const char *grade, *jyoken, *place;
    } cases[] = {{"0", "00000", "01"},  // class 1
                 {"1", "00000", "02"},  // 2
                 {"2", "00000", "03"},  // 3
                 {"3", "00000", "01"},  // another grade: 4
                 {" ", "16000", "02"},  // 5
                 {" ", "10000", "01"},  // 6
                 {" ", "00000", "01"},  // 0
                 {" ", "00004", "03"}}; // open: 4
    race(kRace, 8);
    for (int r = 0; r < 8; ++r)
        past({.code = kPast1, .who = r, .place = cases[r].place, .jyoken = cases[r].jyoken, .grade = cases[r].grade});
    auto c = predict({{34, 100, 0, 0, 0}});
    // Points 24, 7, 4, 6, 2, 2, 0 and 2.
    EXPECT_EQ(ranks(*c, 0), (Ranks{1, 2, 4, 3, 5, 5, 8, 5}));
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(texts(*c, 0, std::stoi(cases[r].place) - 1)[static_cast<std::size_t>(r)], "  1") << r;
}

// Frames of a field of 3 (inner, inner, outer) and the field-size bands of
// races of 8, 9 and 14 runners.
TEST_F(Items, FramesOfASmallFieldAndFieldSizeBands)
{
    race("052002120801", 3);
    past({.code = "052002110311", .who = 1, .place = "01", .tosu = 10, .gate = 2});
    past({.code = "052002110311", .who = 2, .place = "02", .tosu = 10, .gate = 9});
    past({.code = "052002110312", .who = 2, .place = "01", .tosu = 10, .gate = 5}); // middle
    const int tosu[4] = {8, 9, 13, 14};
    const char *codes[4] = {"052002110301", "052002110302", "052002110303", "052002110304"};
    const char *places[4] = {"01", "02", "03", "04"};
    for (int k = 0; k < 4; ++k)
        past({.code = codes[k], .who = 0, .place = places[k], .tosu = tosu[k]}); // without a gate
    auto frames = predict({{32, 100, 0, 0, 0}}, "052002120801");
    EXPECT_EQ(ranks(*frames, 0), (Ranks{0, 1, 2}));

    struct Case {
        const char *code;
        int runners;
        Texts counts; // of runner 0
    } cases[] = {{"052002120802", 8, {"  1", "  0", "  0", "  0"}},
                 {"052002120803", 9, {"  0", "  1", "  1", "  0"}},
                 {"052002120804", 14, {"  0", "  0", "  0", "  1"}}};
    for (const Case &k : cases) {
        race(k.code, k.runners);
        auto c = predict({{33, 100, 0, 0, 0}}, k.code);
        ASSERT_EQ(c->getresult()->horsecount, k.runners);
        Texts counts;
        for (int col = 0; col < 4; ++col)
            counts.push_back(texts(*c, 0, col)[0]);
        EXPECT_EQ(counts, k.counts) << k.runners << " runners";
    }
}

TEST_F(Items, HorseRatesWinsMeetingsAndCourses)
{
    field();
    auto c = predict({{39, 100, 0, 0, 0},
                      {40, 100, 0, 0, 0},
                      {40, 100, 200, 0, 0},
                      {45, 100, 0, 0, 0},
                      {49, 100, 0, 0, 0},
                      {53, 100, 0, 0, 0}});
    // 39: a run without a place counts as a run (2 of 3).
    EXPECT_EQ(ranks(*c, 0), (Ranks{2, 0, 3, 4, 1}));
    EXPECT_EQ(texts(*c, 0, 0), (Texts{"0.666", "", "0.500", "0.000", "1.000"}));
    EXPECT_EQ(headers(*c, 0), Texts{"３着内率"});
    // 40: turf 1600 m, the run without a place left out; with 200 m 1400
    // and 1800 are in, dirt is not.
    EXPECT_EQ(ranks(*c, 1), (Ranks{1, 0, 0, 3, 1}));
    EXPECT_EQ(texts(*c, 1, 0), (Texts{"1.000", "", "", "0.000", "1.000"}));
    EXPECT_EQ(ranks(*c, 2), (Ranks{1, 0, 1, 4, 1}));
    // 45: wins, four places wide.
    EXPECT_EQ(ranks(*c, 3), (Ranks{1, 0, 2, 2, 2}));
    EXPECT_EQ(texts(*c, 3, 0), (Texts{"   1", "", "   0", "   0", "   0"}));
    EXPECT_EQ(texts(*c, 3, 3), (Texts{"   1", "", "   1", "   1", "   0"}));
    // 49: meeting 5 at 中山 of 2001 counts too.
    EXPECT_EQ(ranks(*c, 4), (Ranks{1, 0, 1, 4, 3}));
    EXPECT_EQ(texts(*c, 4, 3), (Texts{"   1", "", "   0", "   1", "   0"}));
    // 53: wins at 中山 on turf 1600 m.
    EXPECT_EQ(ranks(*c, 5), (Ranks{1, 0, 0, 2, 2}));
    EXPECT_EQ(headers(*c, 5), kCounts);
}

// ---- The jockey's rides in the period -----------------------------------------------------------

TEST_F(Items, JockeyRecordsOfThePeriod)
{
    field();
    auto c = predict({{41, 100, 0, 12, 0},
                      {42, 100, 0, 12, 0},
                      {46, 100, 0, 12, 0},
                      {50, 100, 0, 12, 0},
                      {57, 100, 0, 12, 0},
                      {58, 100, 0, 12, 0},
                      {41, 100, 0, 6, 0}});
    // 41: 1 of 2 (a ride without a place counts), ...
    EXPECT_EQ(ranks(*c, 0), (Ranks{2, 0, 2, 4, 1}));
    EXPECT_EQ(texts(*c, 0, 0), (Texts{"0.500", "", "0.500", "0.000", "1.000"}));
    // 42: turf 1600 m, the ride without a place counted.
    EXPECT_EQ(ranks(*c, 1), (Ranks{2, 0, 0, 3, 1}));
    EXPECT_EQ(ranks(*c, 2), (Ranks{2, 0, 0, 0, 1})) << "winter";
    EXPECT_EQ(ranks(*c, 3), (Ranks{1, 0, 1, 4, 3})) << "meeting 5 at 中山";
    EXPECT_EQ(ranks(*c, 4), (Ranks{1, 0, 2, 4, 3})) << "frames";
    EXPECT_EQ(texts(*c, 4, 0), (Texts{"  1", "", "  0", "  0", "  0"}));
    EXPECT_EQ(headers(*c, 4), kCounts);
    EXPECT_EQ(ranks(*c, 5), (Ranks{0, 0, 1, 0, 2})) << "field size";
    // 41 over 6 months from the list loaded for 12: 2001-12 and 2002-02/03 are out.
    EXPECT_EQ(ranks(*c, 6), (Ranks{1, 0, 1, 4, 1}));

    auto d = predict({{59, 100, 0, 12, 0}, {62, 100, 0, 12, 0}, {63, 100, 0, 12, 0}});
    // 59: the average place at 中山, rides without a place left out.
    EXPECT_EQ(ranks(*d, 0), (Ranks{1, 0, 2, 4, 3}));
    EXPECT_EQ(texts(*d, 0, 0), (Texts{" 1.0", "", " 2.0", " 4.0", " 2.5"}));
    EXPECT_EQ(headers(*d, 0), Texts{"着順平均"});
    // 62: the race's going 2 (not the ride on going 3).
    EXPECT_EQ(ranks(*d, 1), (Ranks{2, 0, 3, 0, 1}));
    // 63: turf 1600 m.
    EXPECT_EQ(ranks(*d, 2), (Ranks{1, 0, 0, 3, 2}));
    EXPECT_EQ(texts(*d, 2, 0), (Texts{" 1.0", "", "", " 4.0", " 2.5"}));
}

// ---- The stable's and the sire's runs, once per stable or sire ----------------------------------------

TEST_F(Items, StableRecordsAreSharedByItsRunners)
{
    field();
    auto c = predict({{43, 100, 0, 12, 0},
                      {44, 100, 0, 12, 0},
                      {47, 100, 0, 12, 0},
                      {51, 100, 0, 12, 0},
                      {54, 100, 0, 12, 0},
                      {56, 100, 200, 12, 0},
                      {60, 100, 0, 12, 0},
                      {64, 100, 0, 12, 0}});
    const Texts names = {"厩舎Ａ", "厩舎Ａ", "厩舎Ｂ", "厩舎Ｂ", "厩舎Ｂ"};
    // 43: stable A 2 of 3, stable B 3 of 5; runner 1 without runs of its own
    // takes its stable's.
    EXPECT_EQ(ranks(*c, 0), (Ranks{1, 1, 3, 3, 3}));
    EXPECT_EQ(texts(*c, 0, 0), names);
    EXPECT_EQ(texts(*c, 0, 1), (Texts{" 0.666", " 0.666", " 0.600", " 0.600", " 0.600"}));
    EXPECT_EQ(headers(*c, 0), (Texts{"厩舎名", "３着内率"}));
    EXPECT_EQ(texts(*c, 1, 1), (Texts{" 0.333", " 0.333", " 0.000", " 0.000", " 0.000"}));
    // 47: winter, stable A's run without a place against B's 2nd.
    EXPECT_EQ(ranks(*c, 2), (Ranks{4, 4, 1, 1, 1}));
    EXPECT_EQ(headers(*c, 2), with("厩舎名", kCounts));
    EXPECT_EQ(texts(*c, 2, 4), (Texts{"  1", "  1", "  0", "  0", "  0"}));
    EXPECT_EQ(ranks(*c, 3), (Ranks{1, 1, 1, 1, 1})) << "meeting: 2 and 2";
    EXPECT_EQ(ranks(*c, 4), (Ranks{1, 1, 3, 3, 3})) << "wins at 中山 on turf 1600 m";
    EXPECT_EQ(texts(*c, 5, 1), (Texts{" 0.333", " 0.333", " 0.000", " 0.000", " 0.000"})) << "56 over 1400 to 1800";
    EXPECT_EQ(headers(*c, 5), (Texts{"厩舎名", "勝率"}));
    EXPECT_EQ(texts(*c, 6, 1), (Texts{" 1.0", " 1.0", " 2.7", " 2.7", " 2.7"})) << "60 at 中山";
    EXPECT_EQ(headers(*c, 6), (Texts{"厩舎名", "着順平均"}));
    EXPECT_EQ(ranks(*c, 7), (Ranks{1, 1, 3, 3, 3}));
}

TEST_F(Items, SireRecordsAreSharedByItsProgeny)
{
    field();
    ZTheory t = theory_of(
        {{48, 100, 0, 12, 0}, {52, 100, 0, 12, 0}, {55, 100, 0, 12, 0}, {61, 100, 0, 12, 0}, {65, 100, 200, 12, 0}});
    Calc c(&db);
    ASSERT_EQ(c.exec(&t, kRace, 0, 0, nullptr, false), 0);
    // Sire 1 of runners 0, 2 and 4; sire 2 of runner 1, whose only run
    // is another horse's; runner 3 has no sire.
    const Texts names = {"父一", "父二", "父一", "", "父一"};
    EXPECT_EQ(ranks(c, 0), (Ranks{1, 0, 1, 0, 1})) << "winter";
    EXPECT_EQ(texts(c, 0, 0), names);
    EXPECT_EQ(texts(c, 0, 2), (Texts{"  1", "", "  1", "", "  1"}));
    EXPECT_EQ(headers(c, 0), with("父馬", kCounts));
    EXPECT_EQ(ranks(c, 1), (Ranks{1, 4, 1, 0, 1})) << "meeting: 5 against 3";
    EXPECT_EQ(ranks(c, 2), (Ranks{1, 1, 1, 0, 1})) << "one win each";
    EXPECT_EQ(ranks(c, 3), (Ranks{2, 1, 2, 0, 2}));
    EXPECT_EQ(texts(c, 3, 1), (Texts{" 2.0", " 1.0", " 2.0", "", " 2.0"}));
    EXPECT_EQ(texts(c, 4, 1), (Texts{" 2.2", " 1.0", " 2.2", "", " 2.2"})) << "65 over 1400 to 1800";
    EXPECT_EQ(headers(c, 4), (Texts{"父馬", "着順平均"}));

    // Ranks-only mode spares the names and gives the same ranks.
    Calc quiet(&db);
    ASSERT_EQ(quiet.exec(&t, kRace, 0, 0, nullptr, true), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ranks(quiet, i), ranks(c, i)) << "item " << i;
}

// ---- Every item ------------------------------------------------------------------------------------

TEST_F(Items, EveryItemIsRegisteredWithItsParameters)
{
    std::set<int> numbers;
    for (auto [no, params] : Calc::registrations(1))
        numbers.insert(no);
    EXPECT_EQ(numbers.size(), 36u);
    EXPECT_EQ(*numbers.begin(), 30);
    EXPECT_EQ(*numbers.rbegin(), 65);
}

// Every item of the range over real races: ranks within the field, no text
// of a division by zero, the same ranks in ranks-only mode.
TEST_F(Items, EveryItemOnRealRaces)
{
    if (!real_races())
        GTEST_SKIP() << "no real race days";
    qv::Block races(get_race2cmd_nk("TF=20260101&TT=20261231"));
    ASSERT_GT(races.count(), 0);
    std::vector<ZTheory> theories;
    for (int first = 30; first <= 65; first += 8) {
        ZTheory t;
        t.settitle("全項目");
        for (int no = first; no < first + 8 && no <= 65; ++no) {
            int kind1, kind2, p1, p2;
            ZTheories::getparams(ZTheories::getitemofst(no), kind1, kind2);
            ZTheories::getdefault(ZTheories::getitemofst(no), p1, p2);
            t.additem(no, 10, kind1 == 1 ? 200 : p1, p2);
        }
        theories.push_back(t);
    }
    int ranked = 0;
    // The last races of the season, where the runs before them are many.
    for (int i = races.count() - 1; i >= 0 && i >= races.count() - 40; --i) {
        std::string code(races.record(i), 12);
        for (ZTheory &t : theories) {
            Calc c(&db), quiet(&db);
            if (c.exec(&t, code, 0, 0, nullptr, false) != 0)
                continue;
            ASSERT_EQ(quiet.exec(&t, code, 0, 0, nullptr, true), 0);
            ZTheoryResult *r = c.getresult();
            for (int k = 0; k < t.getitemcount(); ++k) {
                EXPECT_EQ(ranks(quiet, k), ranks(c, k)) << code << " item " << t.getitemno(k);
                for (int h = 0; h < r->horsecount; ++h) {
                    EXPECT_GE(r->itemrank[k][h], 0);
                    EXPECT_LE(r->itemrank[k][h], r->horsecount);
                    ranked += r->itemrank[k][h] > 0;
                    for (int col = 0; col < r->itemcolumns[k]; ++col) {
                        const std::string &s = r->itemtext[k][h][col];
                        EXPECT_EQ(s.find("nan"), std::string::npos) << code << " item " << t.getitemno(k);
                        EXPECT_EQ(s.find("inf"), std::string::npos) << code << " item " << t.getitemno(k);
                        EXPECT_EQ(s.find('-'), std::string::npos) << code << " item " << t.getitemno(k) << ": " << s;
                    }
                }
            }
        }
    }
    EXPECT_GT(ranked, 0);
}

} // namespace
