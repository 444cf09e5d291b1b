// The race data set: what a collection reads, when it fails, the statistics
// counted from a horse's earlier runs and the running styles, the texts of
// the previous run and the blank odds record.
#include "qvpaper/tests/paper_fixture.h"

#include "qvpaper/race_data.h"

#include <string>

namespace {

using namespace paper_test;
using qv::paper::RaceData;
namespace rec = qv::base::rec;

// Tests how a race's data set is built from database records and what its queries return. The
// database tests add cards, runners, runs or texts through the fixture, call collect() with a race
// code and then ask by runner number, counted from 1. Records must be in place before collect(),
// and the queries read what it gathered until release() ends the set. The running style is tested
// apart, as a plain function of field size and corner positions; the style counts later depend on
// the same corners.
const std::string kRace = "052002120811"; // 中山, 2002-12-08, race 11

TEST(RunningStyle, FromFieldSizeAndCorners)
{
    struct Case {
        const char *name;
        int n, c1, c2, c3, c4, style;
    };
    // A corner of 0 means that no position is known there, so two-corner races fill just c3 and
    // c4. Style 0 is none, and 1 to 4 run from the leader to the back.
    const Case cases[] = {
        {"led at the last two corners", 10, 0, 0, 1, 1, 1},
        {"near the front of a small field, two corners", 10, 0, 0, 3, 1, 2},
        {"mid-field, four corners", 16, 5, 6, 9, 9, 3},
        {"at the back, four corners", 16, 12, 13, 14, 15, 4},
        {"led all the way", 12, 1, 1, 1, 1, 1},
        {"a position written as 42 counts as 2", 10, 0, 0, 42, 1, 2},
        {"a position past 28 gives none", 18, 29, 3, 3, 3, 0},
        {"no corner known gives none", 10, 0, 0, 0, 0, 0},
        {"small field behind: 差 when any corner is ahead of last", 7, 0, 0, 5, 7, 3},
        {"small field last at both corners", 7, 0, 0, 7, 7, 4},
        {"big field within the first half at the last corner", 18, 8, 9, 10, 9, 3},
        {"big field far back", 18, 8, 15, 16, 10, 4},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qv::paper::running_style(c.n, c.c1, c.c2, c.c3, c.c4), c.style) << c.name;
}

class RaceDataTest : public Database {
protected:
    RaceData data;
    void TearDown() override
    {
        // The set is released before the base fixture cleans up, the reverse of the order in which
        // they were built. This also covers a test that an ASSERT ended early.
        data.release();
        Database::TearDown();
    }
};

TEST_F(RaceDataTest, ARaceWithoutCardOrRunnersCannotBeCollected)
{
    EXPECT_EQ(data.collect(kRace.c_str()), -1);
    EXPECT_FALSE(data.collected());
    add_card(kRace, 2);
    EXPECT_EQ(data.collect(kRace.c_str()), -1) << "no runners";
    EXPECT_FALSE(data.collected());
    add_runner(kRace, 1, "1000001");
    EXPECT_EQ(data.collect(kRace.c_str()), 0);
    EXPECT_TRUE(data.collected());
    // The count is the card's 2 although one runner record exists; rows() is the figure bounded by
    // the records.
    EXPECT_EQ(data.runner_count(), 2);
    data.release();
    EXPECT_FALSE(data.collected());
    // A second release must be accepted, since TearDown releases once more after this.
    data.release();
}

// A card whose runner count was damaged (0, or not digits) printed a page
// without runners and no message: it cannot be collected.
TEST_F(RaceDataTest, ACardWithoutARunnerCountCannotBeCollected)
{
    add_card(kRace, 0);
    // With a runner on file, the count of 0 is the one reason left for the failure.
    add_runner(kRace, 1, "1000001");
    EXPECT_EQ(data.collect(kRace.c_str()), -1);
    EXPECT_FALSE(data.collected());
}

TEST_F(RaceDataTest, RunnerCountIsClampedToTheRunnerRecordsAnd18)
{
    // A card that announces more runners than it has records, and one with
    // more records than the tables have rows: the set is read within both.
    add_card(kRace, 18);
    for (int i = 1; i <= 3; ++i)
        add_runner(kRace, i, qv::format("10000%02d", i));
    ASSERT_EQ(data.collect(kRace.c_str()), 0);
    // runner_count() repeats what the card announces, while rows() is the smallest of announced
    // count, records found and 18: here min(18, 3, 18) = 3, and for the second race min(20, 20,
    // 18) = 18.
    EXPECT_EQ(data.runner_count(), 18);
    EXPECT_EQ(data.rows(), 3);
    // A row past rows() must give an empty answer rather than read outside the tables, because
    // runner_count() alone would let a caller ask for row 4.
    EXPECT_FALSE(data.runner(4));
    EXPECT_TRUE(data.last_runs(4).empty());
    EXPECT_EQ(data.place_count(4, 5, 0), 0);

    const std::string other = "052002120812";
    add_card(other, 20);
    for (int i = 1; i <= 20; ++i)
        add_runner(other, i, qv::format("20000%02d", i));
    // This collects over the first race without a release between, so the new set must replace the
    // old one.
    ASSERT_EQ(data.collect(other.c_str()), 0);
    EXPECT_EQ(data.rows(), 18);
    EXPECT_TRUE(data.runner(18));
    EXPECT_FALSE(data.runner(19));
}

TEST_F(RaceDataTest, WithoutPredictedOddsARaceGetsTheBlankOddsRecord)
{
    add_card(kRace, 1, {{"TOSU", "1"}, {"TRITOS", "12"}});
    add_runner(kRace, 1, "1000001");
    ASSERT_EQ(data.collect(kRace.c_str()), 0);
    using od = rec::oddsrec;
    qv::ConstRecord odds = data.odds();
    EXPECT_EQ(odds.bytes(od::RACECD), kRace);
    EXPECT_EQ(odds.bytes(od::YMFLG), "0");
    EXPECT_EQ(odds.bytes(od::MTIME), "0000");
    // These two are compared with the card as collected, not with the literals above, so the test
    // does not depend on how a value is padded in its field.
    EXPECT_EQ(odds.bytes(od::TOSU), data.race().bytes(rec::racedrec::TOSU));
    EXPECT_EQ(odds.bytes(od::RESERVE2), data.race().bytes(rec::racedrec::TRITOS));
    // The lengths follow from the layout: 18 runners at 5 characters make 90. UMA01 pairs horse 1
    // with 17 others at 7 characters, 119 in all, and the fields shrink to a single pair, 7, at
    // UMA17.
    EXPECT_EQ(odds.bytes(od::TAN), std::string(90, '-'));
    EXPECT_EQ(odds.bytes(od::WAKU), std::string(180, '-'));
    EXPECT_EQ(odds.bytes(od::UMA01), std::string(119, '-'));
    EXPECT_EQ(odds.bytes(od::UMA17), std::string(7, '-'));
    EXPECT_EQ(odds.bytes(od::MKDATE), "00000000");
}

TEST_F(RaceDataTest, PredictedOddsAreReadWhenThere)
{
    add_card(kRace, 2);
    add_runner(kRace, 1, "1000001");
    add_runner(kRace, 2, "1000002");
    // The three strings must fill their fields: 10 + 80 = 90 for the win odds, 180 for WAKU, and
    // 153 horse pairs of 7 characters, 1071, for the rest.
    add_odds(kRace, "00095*0034" + std::string(80, '-'), std::string(180, '-'), std::string(1071, '-'));
    ASSERT_EQ(data.collect(kRace.c_str()), 0);
    EXPECT_EQ(data.odds().bytes(rec::oddsrec::TAN).substr(0, 10), "00095*0034");
}

TEST_F(RaceDataTest, StatisticsCountOnlyCentralRunsBeforeTheRace)
{
    const std::string horse = "1000001";
    add_card(kRace, 1, {{"KYORI", "1600"}, {"SHIBADA", q("1")}});
    add_runner(kRace, 1, horse);
    add_horse(horse);
    // Counted: a win at 中山 on turf right-handed over this distance, led from
    // the front (先 by its corners).
    add_run("052002111005", horse,
            {{"CYAKJUN", q(" 1")},
             {"SHIBADA", q("1")},
             {"USA", q("0")},
             {"KYORI", "1600"},
             {"TOSU", "10"},
             {"TUKA1", "0"},
             {"TUKA2", "0"},
             {"TUKA3", "3"},
             {"TUKA4", "1"}});
    // Counted: fifth at 東京 on dirt left-handed: the fourth column.
    add_run("042002102007", horse, {{"CYAKJUN", q(" 5")}, {"SHIBADA", q("0")}, {"USA", q("1")}, {"KYORI", "1800"}});
    // Counted: second on the straight, behind (差).
    add_run("072002080101", horse,
            {{"CYAKJUN", q(" 2")},
             {"SHIBADA", q("1")},
             {"USA", q("2")},
             {"KYORI", "1000"},
             {"TOSU", "16"},
             {"TUKA1", "5"},
             {"TUKA2", "6"},
             {"TUKA3", "9"},
             {"TUKA4", "9"}});
    // Not counted: on the race day, after it, on a local course, no placing.
    add_run("052002120801", horse, {{"CYAKJUN", q(" 1")}});
    add_run("052002122201", horse, {{"CYAKJUN", q(" 1")}});
    add_run("102002110301", horse, {{"CYAKJUN", q(" 2")}});
    // The blank placing is at place 06, a course no other run here uses, so a nonzero count for
    // place 6 could come only from this run.
    add_run("062002090101", horse, {{"CYAKJUN", q("  ")}});
    ASSERT_EQ(data.collect(kRace.c_str()), 0);

    struct Count {
        const char *name;
        int got, want;
    };
    // The last argument of the place and course counts is the finish: 0 first, 1 second, 3 fourth
    // or lower, so the fifth place lands in 3. Style columns are one below the running_style
    // result: corners 0, 0, 3, 1 in a field of 10 give style 2, hence column 1. One run counts in
    // several tables; the win at 1600 on turf is in course rows 0 and 5.
    const Count counts[] = {
        {"中山 firsts", data.place_count(1, 5, 0), 1},
        {"東京 fourth or lower", data.place_count(1, 4, 3), 1},
        {"新潟 seconds", data.place_count(1, 7, 1), 1},
        {"京都 nothing", data.place_count(1, 0, 0), 0},
        {"福島 without a placing", data.place_count(1, 6, 0) + data.place_count(1, 6, 3), 0},
        {"turf right firsts", data.course_count(1, 0, 0), 1},
        {"turf straight seconds", data.course_count(1, 2, 1), 1},
        {"dirt left fourth or lower", data.course_count(1, 4, 3), 1},
        {"dirt right nothing", data.course_count(1, 3, 0) + data.course_count(1, 3, 3), 0},
        {"same surface and distance", data.course_count(1, 5, 0), 1},
        {"same distance on another surface", data.course_count(1, 5, 3), 0},
        {"先 from a win", data.style_count(1, 1), 1},
        {"差 from a second", data.style_count(1, 2), 1},
        {"逃 and 追", data.style_count(1, 0) + data.style_count(1, 3), 0},
    };
    for (const Count &c : counts)
        EXPECT_EQ(c.got, c.want) << c.name;

    // The last runs: before the race day, newest first.
    qv::Records<const rec::racerhrec> runs = data.last_runs(1);
    // This list is wider than the statistics: the local run and the one without a placing are in
    // it, which makes 3 + 2 = 5. The order goes by date, not by the whole code, so the run at
    // place 10 on 3 November comes second, after 10 November.
    ASSERT_EQ(runs.size(), 5);
    EXPECT_EQ(runs[0].text(rec::racerhrec::RACECD), "052002111005");
    EXPECT_EQ(runs[1].text(rec::racerhrec::RACECD), "102002110301");
    EXPECT_TRUE(data.horse(1));
}

TEST_F(RaceDataTest, AHorseWithoutRunsHasNoCountsAndNoTexts)
{
    add_card(kRace, 1);
    add_runner(kRace, 1, "1000001");
    ASSERT_EQ(data.collect(kRace.c_str()), 0);
    EXPECT_FALSE(data.horse(1)) << "no horse record: an empty block, not a failure";
    EXPECT_TRUE(data.last_runs(1).empty());
    // The loops visit the whole table, so a count left uninitialised at an untested place would
    // show up.
    for (int place = 0; place < qv::paper::kPlaces; ++place)
        for (int order = 0; order < qv::paper::kOrders; ++order)
            EXPECT_EQ(data.place_count(1, place, order), 0);
    EXPECT_EQ(data.comment_total(), 0);
}

TEST_F(RaceDataTest, TextsOfThePreviousRunAreKeptByKind)
{
    add_card(kRace, 2);
    add_runner(kRace, 1, "1000001");
    add_runner(kRace, 2, "1000002");
    add_run("052002111005", "1000001");
    // An older run with a text of its own, to prove that the texts are taken from the latest run
    // and not from any earlier one.
    add_run("052002100105", "1000001");
    add_run("052002111005", "1000002");
    add_text(0, "052002111005", "1000001", "前走（３着）　よく伸びた");
    add_text(1, "052002111005", "1000001", "次は…狙える");
    add_text(0, "052002100105", "1000001", "前々走の談話");
    add_text(1, "052002111005", "1000002", "メモだけ");
    ASSERT_EQ(data.collect(kRace.c_str()), 0);
    ASSERT_TRUE(data.comment(1, 0));
    EXPECT_EQ(data.comment(1, 0)->text(rec::commentrec::TEXT), "前走（３着）　よく伸びた");
    EXPECT_EQ(data.comment(1, 1)->text(rec::commentrec::TEXT), "次は…狙える");
    // Runner 2 has a text of kind 1 alone; it must stay in its kind and not move up into the free
    // slot.
    EXPECT_FALSE(data.comment(2, 0));
    EXPECT_TRUE(data.comment(2, 1));
    EXPECT_FALSE(data.comment(1, 2)) << "no third kind";
    // Four texts are stored but three are kept: two for runner 1 and one for runner 2. The text of
    // the older run is left out.
    EXPECT_EQ(data.comment_total(), 3);
}

} // namespace
