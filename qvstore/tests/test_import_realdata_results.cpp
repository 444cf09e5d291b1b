// The real results of 23 race days: every file imports, in both orders, and
// reads back its counts, payouts and winners.
#include "qvstore/tests/result_test_util.h"

#include <algorithm>

using namespace qv::test;

TEST_F(ImportTest, RealResultsOf23RaceDays)
{
    const std::vector<std::filesystem::path> days = qv::datagen::real_race_days();
    if (days.empty())
        GTEST_SKIP() << "no real data at " << qv::datagen::real_data_folder();
    ASSERT_EQ(days.size(), 23u);
    // Every other day the runners come before their races.
    for (std::size_t d = 0; d < days.size(); ++d) {
        const std::string races = (days[d] / "zol_sei1.qv2").string(), runners = (days[d] / "zol_sei2.qv2").string();
        for (int kind : d % 2 == 0 ? std::vector<int>{4, 8} : std::vector<int>{8, 4})
            ASSERT_EQ(import(kind, kind == 4 ? races : runners), 0)
                << days[d] << " kind " << kind << " error " << QVB_GetLastError();
    }
    EXPECT_EQ(count("QVSEI1"), 738);
    EXPECT_EQ(count("QVSEI1KEIKA"), 738);
    EXPECT_EQ(count("QVSEI2"), 10404);
    EXPECT_EQ(calls.races.size(), 738u);
    EXPECT_EQ(std::count_if(calls.progress.begin(), calls.progress.end(),
                            [](const Calls::Progress &p) { return p.text.find("※") != std::string::npos; }),
              0);

    // Payouts of one race, and the sums over the season.
    const std::string race = " from QVSEI1 where RACECD='032026020701'";
    EXPECT_EQ(cell("select THAI1||','||HHAI1||','||HHAI2||','||HHAI3" + race), "12000840,12000280,13000130,14000200");
    EXPECT_EQ(cell("select WHAI1||','||UHAI1||','||UTANHAI1||','||TRENHAI1" + race),
              "6700084003,12130001350004,12130002890008,1213140002750004");
    EXPECT_EQ(cell("select KYORI||','||TOSU||','||TENKI||BABA" + race), "1700,16,30");
    EXPECT_EQ(cell("select sum(substr(THAI1, 3, 6) + 0) from QVSEI1"), "815420");
    EXPECT_EQ(cell("select sum(substr(TRENHAI1, 7, 7) + 0) from QVSEI1"), "10966680");

    // Winners: the race's win payout names its winner, in every race.
    EXPECT_EQ(cell("select UMABAN||','||KBAMEI||','||KISYU||','||NINKI||','||KTIME from QVSEI2 "
                   "where RACECD='032026020701' and CYAKJUN='01'"),
              "12,ミティリーニ,鮫島 克駿,4,1483");
    EXPECT_EQ(cell("select count(*) from QVSEI1 s where exists (select 1 from QVSEI2 u where u.RACECD = s.RACECD "
                   "and u.CYAKJUN = '01' and u.UMABAN = substr(s.THAI1, 1, 2) + 0)"),
              "738");

    // Runners stored before their race carry its columns like the others.
    EXPECT_EQ(cell("select count(*) from QVSEI2 where KYORI = 0 or BASYOCD <> substr(RACECD, 1, 2) or "
                   "NE <> NEGAHI / 10000"),
              "0");
    EXPECT_EQ(cell("select count(*) from QVSEI2 u join QVSEI1 s on s.RACECD = u.RACECD where u.KYORI = s.KYORI and "
                   "u.BABA = s.BABA and u.KAI = s.KAI and ifnull(u.TOKU15, '') = ifnull(s.TOKU15, '')"),
              "10404");

    // Side tables: 23 race days of up to three courses; 33 graded flat races
    // of 33 names, each with its race row and its name row.
    EXPECT_EQ(count("QVCALENDER"), 23);
    EXPECT_EQ(cell("select sum(SEIRCNT1 + SEIRCNT2 + SEIRCNT3) || ',' || max(KCNT) from QVCALENDER"), "738,3");
    EXPECT_EQ(cell("select MINYEARSEI||','||MAXYEARSEI||','||MINYEARDEN||','||MAXYEARDEN from QVYEAR"),
              "2026,2026,0,0");
    EXPECT_EQ(count("QVSEI1GCODE"), 66);
    EXPECT_EQ(cell("select group_concat(GRADE || max_code, ',') from (select GRADE, max(GCODE) as max_code from "
                   "QVSEI1GCODE group by GRADE order by GRADE)"),
              "0000050,1000120,2000160");
    EXPECT_EQ(cell("select GCODE from QVSEI1GCODE where RACECD='012026041211'"),
              cell("select GCODE from QVSEI1GCODE where RACECD='000000000000' and TOKU15='桜花賞'"));
}
