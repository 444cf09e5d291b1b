// The real race cards of 23 race days: every file imports and reads back.
#include "qvstore/tests/import_test_util.h"

#include <algorithm>

using namespace qv::test;

// Imports each day's race file (kind 5) and then its runner file (kind 12) into one database, and
// only then checks the row totals, the calendar and year rows, and one known race with one of its
// runners. The expected totals cover all the days together, so they hold for exactly this data
// set.
TEST_F(ImportTest, RealRaceCardsOf23RaceDays)
{
    const std::vector<std::filesystem::path> days = qv::datagen::real_race_days();
    // No days at all skips the test; a partial set fails on the next check, before totals that
    // could not match.
    if (days.empty())
        GTEST_SKIP() << "no real data at " << qv::datagen::real_data_folder();
    ASSERT_EQ(days.size(), 23u);
    for (const auto &d : days) {
        ASSERT_EQ(import(5, (d / "zol_den1.qv2").string()), 0) << d << " error " << QVB_GetLastError();
        ASSERT_EQ(import(12, (d / "zol_den2.qv2").string()), 0) << d << " error " << QVB_GetLastError();
    }
    EXPECT_EQ(count("QVDEN1"), 738);
    EXPECT_EQ(count("QVDEN2"), 10404);
    EXPECT_EQ(calls.races.size(), 738u);
    EXPECT_EQ(count("QVCALENDER"), 23);
    EXPECT_EQ(cell("select sum(DENRCNT1 + DENRCNT2 + DENRCNT3) from QVCALENDER"), "738");
    EXPECT_EQ(cell("select MINYEARDEN||'-'||MAXYEARDEN from QVYEAR"), "2026-2026");
    EXPECT_EQ(cell("select KYORI||','||TOSU||','||BEBAHN from QVDEN1 where RACECD='032026020701'"), "1700,16,馬齢");
    EXPECT_EQ(cell("select WAKBAN||','||UMABAN||','||KBAMEI||','||KINRYO||','||KISYU from QVDEN2 "
                   "where RACECD='032026020701' and UMACD='0004861'"),
              "1,1,マイトリックスター,520,大久保 友雅");
    // Every runner belongs to a stored race.
    EXPECT_EQ(cell("select count(*) from QVDEN2 where RACECD not in (select RACECD from QVDEN1)"), "0");
}
