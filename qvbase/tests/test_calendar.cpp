// Result days from the calendar, the calendar update, the years with
// results and the graded-race names.
#include "qvbase/tests/fixture.h"

#include <cstdio>
#include <string>

namespace {

using qv::test::Block;
using qv::test::exec;
using rl = qv::base::rec::racelistrec;

// Each of the three meeting slots gets '9999' as its KAIHI and 12 as its DENRCNT, even when the
// slot is left empty, so a test can tell an overwritten KAIHI from an untouched one. kcnt is
// stored as given and not compared with the filled slots: ResultDaysOfAYear passes 7 with three
// meetings.
void add_day(int date, int kcnt, const char *c1, int s1, const char *c2 = "", int s2 = 0, const char *c3 = "",
             int s3 = 0)
{
    char sql[640];
    std::snprintf(sql, sizeof sql,
                  "insert into QVCALENDER (RDATE, KCNT, RACEKCODE1, KAIHI1, SEIRCNT1, DENRCNT1, "
                  "RACEKCODE2, KAIHI2, SEIRCNT2, DENRCNT2, RACEKCODE3, KAIHI3, SEIRCNT3, "
                  "DENRCNT3, YOBI35) values (%d, %d, '%s', '9999', %d, 12, '%s', '9999', %d, 12, "
                  "'%s', '9999', %d, 12, 0)",
                  date, kcnt, c1, s1, c2, s2, c3, s3);
    exec(sql);
}

void add_race(const char *code, const char *kai, const char *day, const char *name)
{
    char sql[512];
    // The other columns are cut out of the race code by pointer offset and precision.
    // "052002010611" gives BASYOCD "05", NE 2002, NEGAHI 20020106 and RACE "11". The code must
    // therefore have its full 12 characters, since the last piece starts at offset 10.
    std::snprintf(sql, sizeof sql,
                  "insert into QVSEI1 (RACECD, NE, KAI, BASYOCD, KAISAI, RACE, TOKU15, GRADE, "
                  "JYOKEN1, NEGAHI) values ('%s', %.4s, '%s', '%.2s', '%s', '%.2s', '%s', 'B', "
                  "'A3', %.8s)",
                  code, code + 2, kai, code, day, code + 10, name, code + 2);
    exec(sql);
}

// Returns the three KAIHI columns of one day, each closed by '|', so three empty columns read
// "|||" and cannot be confused with "no row". The buffer is zeroed on each pass, which keeps the
// text of one column from showing up in the next.
std::string kaihi(int date)
{
    char sql[128];
    std::snprintf(sql, sizeof sql, "select KAIHI1, KAIHI2, KAIHI3 from QVCALENDER where RDATE = %d", date);
    QVHSTMT h = QVB_sqldirect(sql);
    if (!h)
        return "no row";
    std::string out;
    for (int j = 1; j <= 3; ++j) {
        char buf[16] = {};
        QVB_sqlgetdata(h, j, buf, sizeof buf);
        out += std::string(buf) + "|";
    }
    QVB_freehstmt(h);
    return out;
}

using Calendar = qv::test::Database;

// Five days go in and two are expected. 1 January and 31 December are left out although each has
// 12 results, and 5 January is left out because its only meeting has none.
TEST_F(Calendar, ResultDaysOfAYear)
{
    add_day(20020101, 1, "0520020101", 12);
    add_day(20021231, 1, "0520021231", 12);
    add_day(20020210, 3, "0820020210", 12, "0520020210", 0, "0120020210", 1);
    add_day(20020105, 1, "0520020105", 0);
    add_day(20020106, 7, "0520020106", 12, "0920020106", 11, "0120020106", 10);
    add_race("052002010611", "01", "02", "ガーネットＳ");

    Block b(get_racelist2date_ex("2002", 0));
    ASSERT_NE(b.get(), nullptr);
    ASSERT_EQ(b.count(), 2);
    std::string d1 = qv::test::record(b.get(), rl::kSize, 0);
    EXPECT_EQ(d1.substr(0, 8), "20020106");
    // A record is an 8-byte date followed by three entries of 50 bytes, at 8, 58 and 108. Each
    // entry starts with the 10-byte meeting code and the 4-byte KAIHI, and its other 36 bytes are
    // for the race. The meetings were inserted as 05, 09, 01 and must come back ordered by code.
    EXPECT_EQ(d1.substr(8, 14), std::string("0120020106") + "9999");
    EXPECT_EQ(d1.substr(58, 14), std::string("0520020106") + "9999");
    EXPECT_EQ(d1.substr(108, 14), std::string("0920020106") + "9999");
    for (int g = 0; g < 3; ++g)
        EXPECT_EQ(d1.substr(static_cast<std::size_t>(8 + 50 * g + 14), 36), std::string(36, '\0'))
            << "no names without the name flag";
    std::string d2 = qv::test::record(b.get(), rl::kSize, 1);
    EXPECT_EQ(d2.substr(0, 8), "20020210");
    // The meeting with no result leaves no gap.
    EXPECT_EQ(d2.substr(8, 10), "0120020210");
    EXPECT_EQ(d2.substr(58, 10), "0820020210");
    // Meeting "05" of this day has 0 results and is dropped, so only two entries are filled and
    // the third must be zero bytes throughout.
    EXPECT_EQ(d2.substr(108, 50), std::string(50, '\0'));

    // The second argument switches the race names on. Only meeting "05" has a race row, so the
    // same record shows a filled entry at 58 and an unfilled one at 8.
    Block named(get_racelist2date_ex("2002", 1));
    ASSERT_NE(named.get(), nullptr);
    std::string n1 = qv::test::record(named.get(), rl::kSize, 0);
    // The reference race of the meeting "05" with 12 results is race 11.
    EXPECT_EQ(qv::field_text(n1.data() + 58 + 14, 30), "ガーネットＳ");
    // The name takes 30 bytes after the code and KAIHI, which puts the grade at 14 + 30 = 44. "B"
    // is the grade, and the condition "A3" is filled up with blanks to 5 bytes, which ends the
    // 50-byte entry.
    EXPECT_EQ(n1.substr(58 + 44, 6), "BA3   ");
    EXPECT_EQ(n1.substr(8 + 14, 36), std::string(36, '\0')) << "no such race: zero bytes";

    // A year without result days is an empty block, not a null pointer.
    Block none(get_racelist2date_ex("2001", 0));
    ASSERT_NE(none.get(), nullptr);
    EXPECT_EQ(none.count(), 0);
}

TEST_F(Calendar, CalendarRowsAreZeroFilled)
{
    add_day(20020106, 2, "0520020106", 12, "0920020106", 11);
    Block b(qv::base::fetch_calendar("rdate=20020106"));
    ASSERT_NE(b.get(), nullptr);
    ASSERT_EQ(b.count(), 1);
    // The record is the date, KCNT, then code, SEIRCNT and DENRCNT for each slot; KAIHI is not
    // part of it. Meeting "09" has 11 against 12, so swapped counts would show. The unused third
    // slot keeps its place: ten blanks for the code, 0 written as "00", and the 12 that add_day
    // stores in every slot.
    std::string want = std::string("20020106") + "2" + "0520020106" + "12" + "12" + "0920020106" + "11" + "12" +
                       "          " + "00" + "12";
    EXPECT_EQ(qv::test::record(b.get(), qv::base::rec::calendarrow::kSize, 0), want);
}

TEST_F(Calendar, UpdateWritesMeetingNumbersFromTheResults)
{
    add_day(20020106, 2, "0520020106", 12, "0920020106", 11);
    add_day(20021215, 1, "0520021215", 0); // a future race-card day without results
    add_race("052002010601", "1", "3", "一");
    ASSERT_EQ(racecalender_update(), 0);
    // KAI "1" and KAISAI "3" of the stored race are each widened to two digits, giving "0103".
    // Meeting "09" has no race row, so its old '9999' is replaced by an empty value, as is that of
    // the unused slot.
    EXPECT_EQ(kaihi(20020106), "0103|||");
    EXPECT_EQ(kaihi(20021215), "|||");
}

TEST_F(Calendar, FailedUpdateRollsBackAndKeepsGoodValues)
{
    add_day(20020106, 1, "0520020106", 12);
    add_day(20020113, 1, "0520020113", 12);
    add_race("052002010601", "1", "3", "一");
    add_race("052002011301", "1", "4", "二");
    int fetches = 0;
    // The probe counts fetches during the update and drops the results table at the second one. By
    // then the first day has been looked up, so the run fails with part of its work done, which is
    // the state a rollback has to undo.
    qv::base::set_fetch_probe([&] {
        // The lookup of the second day fails.
        if (++fetches == 2) {
            QVHSTMT h = QVB_sqldirect_nofetch("drop table QVSEI1");
            QVB_freehstmt(h);
        }
    });
    EXPECT_EQ(racecalender_update(), -1);
    // The probe holds a reference to the local counter, so it has to be removed before this
    // function returns.
    qv::base::set_fetch_probe(nullptr);
    EXPECT_EQ(kaihi(20020106), "9999|9999|9999|") << "nothing of the failed run stays";
    EXPECT_EQ(kaihi(20020113), "9999|9999|9999|");
    // The table was dropped in the middle of the update, so finding the race again shows that the
    // rollback restored QVSEI1 along with the calendar values.
    Block still(get_race2code_1_ex("052002010601", 1));
    ASSERT_NE(still.get(), nullptr);
    EXPECT_EQ(still.count(), 1);
}

TEST_F(Calendar, EmptyCalendarAndYears)
{
    EXPECT_EQ(racecalender_update(), 0);
    // Without a QVYEAR row the years read -1. That differs from a row whose column is NULL, which
    // reads 0 further down.
    EXPECT_EQ(get_1st_year(), -1);
    EXPECT_EQ(get_last_year(), -1);
    exec("insert into QVYEAR (MINYEARSEI, MAXYEARSEI, MINYEARDEN, MAXYEARDEN) values (1986, "
         "2002, NULL, 2003)");
    EXPECT_EQ(get_1st_year(), 1986);
    EXPECT_EQ(get_last_year(), 2002);
    EXPECT_EQ(get_1st_year_den(), 0) << "a NULL year reads 0";
}

class Graded : public qv::test::Database {
protected:
    void SetUp() override
    {
        qv::test::Database::SetUp();
        auto row = [](const char *race, const char *grade, const char *gcode, const char *name, const char *touzai) {
            exec(std::string("insert into QVSEI1GCODE (RACECD, GRADE, GCODE, TOKU15, TOUZAI) "
                             "values ('") +
                 race + "', '" + grade + "', '" + gcode + "', '" + name + "', '" + touzai + "')");
        };
        // Rows with the all-zero race code are templates that tie a name to its grade, group code
        // and TOUZAI. The rows with a real race code are the runs of those races. The runs of 有馬記念
        // are inserted as 2002, 1999, 2001, so the order checked later has to come from the query.
        row("000000000000", "0", "100002", "有馬記念", "1");
        row("000000000000", "2", "100001", "京成杯", "1");
        row("000000000000", "2", "200001", "京成杯", "0");
        row("052002122211", "0", "100002", "有馬記念", "1");
        row("051999122611", "0", "100002", "有馬記念", "1");
        row("052001122311", "0", "100002", "有馬記念", "1");
        row("062002011311", "2", "100001", "京成杯", "1");
        row("012002011311", "2", "200001", "京成杯", "0");
        // The importer numbers group codes within each grade: another grade's
        // race may carry the same code.
        row("000000000000", "1", "200001", "日経賞", "1");
        row("052002033011", "1", "200001", "日経賞", "1");
    }
};

TEST_F(Graded, NamesAndTheRunsOfOneGradedRace)
{
    using rn = qv::base::rec::racenamerec;
    Block names(get_racename());
    ASSERT_NE(names.get(), nullptr);
    // Only the four templates count as names. 京成杯 appears twice because its two templates differ
    // in group code and TOUZAI.
    ASSERT_EQ(names.count(), 4);
    std::string first = qv::test::record(names.get(), rn::kSize, 0);
    // The name field is 31 bytes, of which the three two-byte characters use 6. The grade and the
    // TOUZAI digit follow it directly.
    std::string want = std::string("京成杯") + std::string(31 - 6, '\0') + "2" + "1";
    EXPECT_EQ(first, want) << "by group code, trailing blanks as zero bytes";
    EXPECT_EQ(std::string(names.record(1)), "有馬記念");

    Block runs(get_racename_list("有馬記念", '0', ' '));
    ASSERT_NE(runs.get(), nullptr);
    ASSERT_EQ(runs.count(), 3);
    // The block is a plain run of 12-byte race codes with no separators, so three races fill 36
    // bytes.
    EXPECT_EQ(std::string(static_cast<const char *>(runs.get()), 36), "051999122611052001122311052002122211")
        << "by year, of the template's grade only";
    // Group code 200001 also belongs to the grade 2 race 京成杯. If the runs were picked by group
    // code alone, 012002011311 would be listed here as well and the count would be 2.
    Block other(get_racename_list("日経賞", '1', ' '));
    ASSERT_NE(other.get(), nullptr);
    ASSERT_EQ(other.count(), 1);
    EXPECT_EQ(std::string(static_cast<const char *>(other.get()), 12), "052002033011");

    // TOUZAI '0' selects the template with group code 200001 and so the run at place "01". A blank
    // leaves TOUZAI open; both templates then fit, and 100001 wins over 200001.
    Block west(get_racename_list("京成杯", '2', '0'));
    ASSERT_NE(west.get(), nullptr);
    ASSERT_EQ(west.count(), 1);
    EXPECT_EQ(std::string(static_cast<const char *>(west.get()), 12), "012002011311");
    Block either(get_racename_list("京成杯", '2', ' '));
    ASSERT_NE(either.get(), nullptr);
    ASSERT_EQ(either.count(), 1);
    EXPECT_EQ(std::string(static_cast<const char *>(either.get()), 12), "062002011311") << "the lowest group code";

    // Text that looks like another search condition, or that holds a quote, has to be compared as
    // part of the name. Each of these names simply matches nothing and gives an empty block rather
    // than null.
    for (const char *name : {"無い名前", "有馬記念&grade=0", "有馬'記念"}) {
        Block none(get_racename_list(name, '0', ' '));
        ASSERT_NE(none.get(), nullptr) << name;
        EXPECT_EQ(none.count(), 0) << name;
    }
}

TEST(RaceNames, FormerAndPresentNames)
{
    // Direction 1 leads from the former name to the present one and 0 leads back. One former name
    // can belong to two races, and then the code decides: ４歳牝馬特別 becomes フィリーズレビュー for a blank
    // code and フローラステークス for "1". When name and code match no entry, as with 京王杯２歳ステークス and "0",
    // both come back unchanged.
    struct Case {
        const char *name, *code;
        int direction;
        const char *out_name;
        char out_code;
    } cases[] = {
        {"４歳牝馬特別", " ", 1, "フィリーズレビュー", '0'},
        {"４歳牝馬特別", "1", 1, "フローラステークス", '1'},
        {"京王杯２歳ステークス", " ", 0, "京王杯３歳ステークス", '1'},
        {"京王杯２歳ステークス", "0", 0, "京王杯２歳ステークス", '0'},
        {"有馬記念", "1", 1, "有馬記念", '1'},
        {"共同通信杯", " ", 0, "共同通信杯４歳ステークス", '1'},
    };
    for (const Case &c : cases) {
        // The code starts as 'x', which no case expects, so a conversion that fails to set it is
        // noticed.
        char name[64] = {}, code = 'x';
        convert_racename(name, &code, c.name, c.code, c.direction);
        EXPECT_STREQ(name, c.out_name) << c.name;
        EXPECT_EQ(code, c.out_code) << c.name;
    }
}

} // namespace
