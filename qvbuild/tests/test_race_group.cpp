// The race-group selection's plain parts: the condition records made from
// the dialogs' values, the page records in order, the profile defaults, and
// the result rows (one per race, the limits of handing over, the sorting).
#include "qvbuild/race_group.h"

#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace b = qv::build;

std::string fresh_profile(const char *name)
{
    std::string path = (std::filesystem::current_path() / name).string();
    // A file left by an earlier run would hide the defaults. Removing one that does not exist is
    // no error.
    std::filesystem::remove(path);
    return path;
}

// check holds one bit for each group of a dialog. A group whose bit is off yields zeros whatever
// its values are; a group that is on with nothing chosen stands for all its choices.
TEST(RaceGroup, ConditionRecordsAreActiveOnlyWithSomethingToAsk)
{
    b::DistValues d;
    EXPECT_FALSE(d.record()) << "nothing checked";
    d.check = 2; // surface checked without a bit: all surfaces
    ASSERT_TRUE(d.record());
    EXPECT_EQ(d.record()->surface, 7);
    EXPECT_EQ(d.record()->distfrom, 0);
    // Only bit 1, the distance, is on. The limits are given as 2400 and 1200 and come back in
    // ascending order.
    d = {1, 2400, 1200, 0, 0};
    ASSERT_TRUE(d.record()) << "the distance alone is active";
    EXPECT_EQ(d.record()->distfrom, 1200);
    EXPECT_EQ(d.record()->distto, 2400);
    EXPECT_EQ(d.record()->inout, 0);
    EXPECT_EQ(d.record()->turn, 0);

    b::AgeValues a{1 | 2, 4, 0};
    ASSERT_TRUE(a.record());
    EXPECT_EQ(a.record()->age, 4);
    // No class chosen becomes 511, nine bits set.
    EXPECT_EQ(a.record()->raceclass, 511);

    b::BetValues bet;
    EXPECT_FALSE(bet.record());
    bet.check = 1 << 3;
    bet.pay[3][0] = 5000;
    bet.pay[3][1] = 1000;
    ASSERT_TRUE(bet.record());
    EXPECT_EQ(bet.record()->pay[3][0], 1000);
    EXPECT_EQ(bet.record()->pay[3][1], 5000);
    EXPECT_EQ(bet.record()->pay[0][0], 0) << "an unchecked type is 0, 0";

    // check 4 turns on the third group alone, so the 1 and 2 given for pace and weather are
    // dropped. The going has no choice and becomes 15, four bits set.
    b::PaceValues p{4, 1, 2, 0};
    ASSERT_TRUE(p.record());
    EXPECT_EQ(p.record()->pace, 0);
    EXPECT_EQ(p.record()->weather, 0);
    EXPECT_EQ(p.record()->going, 15);
}

TEST(RaceGroup, PagesSearchTheirRangesInOrder)
{
    b::DatePage d;
    d.datefrom = 20240601;
    d.dateto = 20240101;
    // Bit 10 stands for all courses and overrides bits 0 and 1 set beside it: the result is 1023,
    // ten bits.
    d.place = (1 << 10) | 3;
    _tagZDetailRaceInfo i = d.info();
    EXPECT_EQ(i.date.fromdate, 20240101);
    EXPECT_EQ(i.date.todate, 20240601);
    EXPECT_EQ(i.date.place, 1023) << "すべて whatever the boxes show";
    d.place = 1 | 512;
    EXPECT_EQ(d.info().date.place, 513);

    b::KaisaiPage k;
    k.place = 4;
    k.kaifrom = 2;
    k.nichifrom = 4;
    k.kaito = 2;
    k.nichito = 1;
    i = k.info();
    // The page counts from 0: choice 4 becomes bit 1 << 4 = 16, and 2 becomes 3. The first numbers
    // are equal, so the days decide the order, and 5 and 2 change places.
    EXPECT_EQ(i.kaisai.place, 16);
    EXPECT_EQ(i.kaisai.fromkai, 3);
    EXPECT_EQ(i.kaisai.tokai, 3);
    EXPECT_EQ(i.kaisai.fromday, 2);
    EXPECT_EQ(i.kaisai.today, 5);
    k.kaito = 0;
    k.nichito = 7;
    i = k.info();
    // The ends are swapped as pairs: (0, 7) comes before (2, 4), giving 1 and 8 up to 3 and 5. The
    // first day may thus be greater than the last.
    EXPECT_EQ(i.kaisai.fromkai, 1);
    EXPECT_EQ(i.kaisai.fromday, 8);
    EXPECT_EQ(i.kaisai.tokai, 3);
    EXPECT_EQ(i.kaisai.today, 5);

    b::GradePage g;
    g.grade = 1;
    std::string name = "天皇賞";
    EXPECT_EQ(g.info(name).racename.grade, 128);
    EXPECT_STREQ(g.info(name).racename.name, "天皇賞");
}

TEST(RaceGroup, ProfileDefaultsAndReadBack)
{
    std::string file = fresh_profile("group.ini");
    b::DatePage d = b::DatePage::load(file);
    // Without a profile the dates have no year: 101 is January 1 and 1231 December 31.
    EXPECT_EQ(d.datefrom, 101);
    EXPECT_EQ(d.dateto, 1231);
    EXPECT_EQ(d.place, 1024);
    b::KaisaiPage k = b::KaisaiPage::load(file);
    EXPECT_EQ(k.kaito, 8);
    EXPECT_EQ(k.nichito, 7);
    b::BetValues bet = b::BetValues::load(file);
    EXPECT_EQ(bet.pay[0][1], 999999);
    EXPECT_EQ(bet.pay[6][1], 9999999);

    d.place = 5;
    d.checks.bet = 1;
    d.save(file);
    b::DatePage back = b::DatePage::load(file);
    EXPECT_EQ(back.place, 5);
    EXPECT_EQ(back.checks.bet, 1);
    b::PaceValues p{7, 1, 2, 4};
    p.save(file);
    b::PaceValues pb = b::PaceValues::load(file);
    EXPECT_EQ(pb.cond, 4);
    EXPECT_EQ(pb.weather, 2);
}

// The range excludes to. The same n gives the same code, so overlapping ranges contain the same
// races, and the padded names sort as text in number order.
std::vector<b::RaceGroupRows::Row> rows_of(int from, int to)
{
    std::vector<b::RaceGroupRows::Row> rows;
    for (int n = from; n < to; ++n)
        rows.push_back({qv::format("%012d", n), 20240101 + n % 28, qv::format("R%05d", n)});
    return rows;
}

TEST(RaceGroup, RowsAreListedOncePerRaceAndHandedOverWithinTheLimits)
{
    b::RaceGroupRows list;
    EXPECT_EQ(list.add(rows_of(0, 10)), 10);
    // Rows 5 to 9 are already listed, so 10 to 14 are added and counted: 5 new, 15 in all.
    EXPECT_EQ(list.add(rows_of(5, 15)), 5) << "overlapping searches list each race once";
    EXPECT_EQ(list.count_label(), "15件 ");
    EXPECT_EQ(list.codes().size(), 15u * 12);
    EXPECT_EQ(list.codes().substr(12, 12), "000000000001");

    struct Case {
        int rows;
        b::RaceGroupRows::Handover expected;
    };
    for (const Case &c : {Case{10001, b::RaceGroupRows::Handover::refuse}, Case{10000, b::RaceGroupRows::Handover::ask},
                          Case{4001, b::RaceGroupRows::Handover::ask}, Case{4000, b::RaceGroupRows::Handover::hand}}) {
        b::RaceGroupRows many;
        many.add(rows_of(0, c.rows));
        EXPECT_EQ(many.handover(), c.expected) << c.rows;
    }

    list.sort(0);
    EXPECT_LE(list.rows().front().date, list.rows().back().date) << "the first click ascends";
    // The same column again reverses the order; changing to another column below starts ascending.
    list.sort(0);
    EXPECT_GE(list.rows().front().date, list.rows().back().date);
    list.sort(1);
    EXPECT_EQ(list.rows().front().name, "R00000");
    EXPECT_EQ(list.rows().front().date_text(), "2024/01/01");
    list.remove(0);
    EXPECT_EQ(list.rows().size(), 14u);
}

} // namespace
