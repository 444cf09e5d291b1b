// The lookups no program calls: meeting days from the results, the built-in
// graded races and runner rows read as past-run rows.
#include "qvbase/tests/fixture.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using qv::test::Block;
using qv::test::exec;
using rl = qv::base::rec::racelistrec;
using rg = qv::base::rec::racelistrec::group;
using hy = qv::base::rec::racerhyrec;
using ce = qv::base::rec::codeentry;

// The race code supplies the date and place columns: 052002120811 gives BASYOCD 05, year 2002,
// month 12, day 08, race 11 and NEGAHI 20021208. KAI and KAISAI are the same for every race. The
// arguments are pasted into the SQL, so they must not contain a single quote.
void add_race(const std::string &code, const char *name, const char *jyoken1, const char *grade)
{
    exec("insert into QVSEI1 (RACECD, NE, GA, HI, KAI, BASYOCD, KAISAI, RACE, TOKU15, GRADE, JYOKEN1, "
         "NEGAHI) values ('" +
         code + "', " + code.substr(2, 4) + ", " + code.substr(6, 2) + ", " + code.substr(8, 2) + ", '05', '" +
         code.substr(0, 2) + "', '08', '" + code.substr(10, 2) + "', '" + name + "', '" + grade + "', '" + jyoken1 +
         "', " + code.substr(2, 8) + ")");
}

// Skipping the two place digits, %.4s prints the year and %.8s the whole date, so 052002120811
// gives NE 2002 and NEGAHI 20021208.
void add_run(const std::string &race, const char *horse, int number, int gate, const char *place)
{
    char sql[512];
    std::snprintf(sql, sizeof sql,
                  "insert into QVSEI2 (DATAFLG, RACECD, UMACD, NE, KAI, KAISAI, UMABAN, GATE, CYAKJUN, "
                  "CYAKFUK, KBAMEI, NEGAHI) values ('1', '%s', '%s', %.4s, '05', '08', %d, %d, '%s', '00', "
                  "'x', %.8s)",
                  race.c_str(), horse, race.c_str() + 2, number, gate, place, race.c_str() + 2);
    exec(sql);
}

using Internals = qv::test::Database;

// The days come back ascending although the race of the 7th is inserted last, and the meetings
// within a day are ordered by code. Meeting 0520021208 has three races: two share class 00004, and
// grade 0 beats grade 2, so 有馬記念 names the group.
TEST_F(Internals, MeetingDaysFromTheResultsTakeTheHighestClassPerMeeting)
{
    add_race("052002120801", "２歳未勝利", "00002", " ");
    add_race("052002120811", "有馬記念", "00004", "0");
    add_race("052002120810", "特別", "00004", "2");
    add_race("082002120811", "他場", "00003", " ");
    add_race("012002120811", "阪神", "10000", " ");
    add_race("012002120712", "前日", "00003", " ");
    Block days(qv::base::build_racelist_from_results("negahi+>>I=20021201&negahi+<<I=20021231"));
    ASSERT_NE(days.get(), nullptr);
    ASSERT_EQ(days.count(), 2);
    EXPECT_EQ(std::string(days.record(0), 8), "20021207");
    EXPECT_EQ(std::string(days.record(1), 8), "20021208");
    const char *day = days.record(1);
    struct Want {
        const char *code, *name;
    } want[] = {{"0120021208", "阪神"}, {"0520021208", "有馬記念"}, {"0820021208", "他場"}};
    for (int g = 0; g < 3; ++g) {
        const char *group = day + rl::group_offset(g);
        EXPECT_EQ(std::string(group + rg::CODE.off, 10), want[g].code) << g;
        EXPECT_EQ(qv::field_text(group + rg::TOKU15.off, rg::TOKU15.width), want[g].name) << g;
        // Four bytes from KAI run on into KAISAI, so the 05 and 08 stored by add_race read as
        // 0508.
        EXPECT_EQ(std::string(group + rg::KAI.off, 4), "0508") << g;
    }
    EXPECT_GT(qv::base::race_class_rank("00004", '0'), qv::base::race_class_rank("00004", '2'));

    // A range without results gives an empty block, while a condition on an unknown item gives
    // null.
    Block none(qv::base::build_racelist_from_results("negahi+>>I=19990101&negahi+<<I=19991231"));
    ASSERT_NE(none.get(), nullptr);
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(qv::base::build_racelist_from_results("nosuchitem=1"), nullptr);
}

TEST_F(Internals, BuiltInGradedRacesAsCodeEntries)
{
    Block list(qv::base::list_extra_graded_races());
    ASSERT_EQ(list.count(), 2);
    // CODE is a binary 32-bit integer in the record, not digits, and memcpy reads it without
    // relying on alignment.
    std::int32_t code;
    std::memcpy(&code, list.record(1) + ce::CODE.off, 4);
    EXPECT_EQ(code, 200425);
    EXPECT_STREQ(list.record(1) + ce::NAME.off, "アイビスサマーダッシュ");
    std::memcpy(&code, list.record(0) + ce::CODE.off, 4);
    EXPECT_EQ(code, 100134);

    Block found(qv::base::find_extra_graded_race("京都新聞杯"));
    ASSERT_EQ(found.count(), 1);
    EXPECT_STREQ(found.record(0) + ce::NAME.off, "京都新聞杯");
    // A name that is not in the built-in list gives an empty block rather than null.
    Block missing(qv::base::find_extra_graded_race("有馬記念"));
    ASSERT_NE(missing.get(), nullptr);
    EXPECT_EQ(missing.count(), 0);
}

// Gates, places and numbers are chosen so that each order yields a different string.
TEST_F(Internals, RunnerRowsAsPastRunRowsInEachOrder)
{
    const std::string race = "052002120811";
    add_run(race, "0000001", 1, 3, "02");
    add_run(race, "0000002", 2, 1, "01");
    add_run(race, "0000003", 3, 2, "03");
    // Digit 6 of the seven-digit UMACD tells the horses apart. A null block yields an empty
    // string, so a failed lookup shows up as a mismatch.
    auto horses = [](void *block) {
        Block b(block);
        std::string s;
        for (int i = 0; b.get() && i < b.count(); ++i)
            s += std::string(b.record(i) + hy::UMACD.off + 6, 1);
        return s;
    };
    // Order 0 sorts by gate: horses 2, 3 and 1 have gates 1, 2 and 3.
    EXPECT_EQ(horses(qv::base::fetch_runner_rows("racecd=" + race, 8, 0)), "231");
    // Order 1 sorts by finishing place: horse 2 was first, 1 second and 3 third.
    EXPECT_EQ(horses(qv::base::fetch_runner_rows("racecd=" + race, 8, 1)), "213");
    EXPECT_EQ(horses(qv::base::fetch_runner_rows("racecd=" + race, 8, 2)), "123");
    Block one(qv::base::fetch_runner_rows("racecd=" + race, 8, 2));
    ASSERT_EQ(one.count(), 3);
    EXPECT_EQ(std::string(one.record(0) + hy::RACECD.off, 12), race);
    // Horse 1 leads in order 2, so the first record carries its place, 02.
    EXPECT_EQ(std::string(one.record(0) + hy::CYAKJUN.off, 2), "02");
}

} // namespace
