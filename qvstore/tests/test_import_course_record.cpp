// Course records: the record columns of stored races rewritten, the NULL
// rules, and the rollback of a failed file.
#include "qvstore/tests/result_test_util.h"

#include <fstream>

using namespace qv::test;
using qv::datagen::Record;

TEST_F(ImportTest, CourseRecordsRewriteStoredRacesOnly)
{
    Record race = result(key("05", 20030406, 11), 20030420, "皐月賞");
    race.text("CRTIME", "1999").text("KRKBAMEI", "前の馬").num("KRKINRYO", 550);
    ASSERT_EQ(import(4, file("sei1.qv2", {race})), 0);

    // The stored race is newer than the record: rewritten all the same.
    Record stored = course_record("052003040611", 20030410);
    stored.num("KRNEGAHI", 20020303)
        .text("KRTIME", "1320")
        .text("KRKBAMEI", "新記録馬")
        .num("KRKINRYO", 560)
        .text("KRKISYU", "騎手二")
        .text("KRBASYOCD", "05")
        .text("RRTIME", "1330")
        .text("RRBASYOCD", "05");
    Record missing = course_record("062003040611", 20030410);
    std::string p = path("rec.qv2");
    std::ofstream(p, std::ios::binary) << stored.bytes() << missing.bytes();
    calls = Calls{};
    ASSERT_EQ(import(99, p), 0);

    const std::string row = " from QVSEI1 where RACECD='052003040611'";
    EXPECT_EQ(cell("select CRECFLG||CRNEGAHI||CRTIME||CRKBAMEI||CRKINRYO||CRKISYU" + row),
              "1200105051321レコード馬570騎手");
    EXPECT_EQ(cell("select KRNEGAHI||KRTIME||KRKBAMEI||KRKINRYO||KRKISYU||KRBASYOCD" + row),
              "200203031320新記録馬560騎手二05");
    EXPECT_EQ(cell("select RRNEGAHI||RRTIME||ifnull(RRKBAMEI,'-')||RRKINRYO||RRBASYOCD" + row), "01330-005");
    // The rest of the row stays as the result import wrote it.
    EXPECT_EQ(cell("select MKDATE||TOKU15||KYORI" + row), "20030420皐月賞1600");
    EXPECT_EQ(count("QVSEI1"), 1);
    EXPECT_EQ(calls.texts(), (std::vector<std::string>{"成績1情報登録中です(2003年４月６日中山11Ｒ)",
                                                       "成績1情報登録中です(2003年４月６日福島11Ｒ)"}));
    EXPECT_EQ(calls.progress[0].total, 2);
    EXPECT_TRUE(calls.races.empty());
}

TEST_F(ImportTest, CourseRecordNullRules)
{
    struct Case {
        const char *what;
        const char *horse, *jockey; // RRKBAMEI, RRKISYU in the record
        std::optional<std::string> rrkbamei, rrkisyu;
    } cases[] = {
        {"blank horse", "", "騎手", std::nullopt, "騎手"},
        {"blank jockey", "記録馬", "", "記録馬", std::nullopt},
        {"both", "記録馬 ", "騎手 ", "記録馬", "騎手"},
        {"neither", "  ", "", std::nullopt, std::nullopt},
    };
    ASSERT_EQ(import(4, file("sei1.qv2", {result(key("05", 20030406, 11), 20030406)})), 0);
    for (const Case &c : cases) {
        Record r = course_record("052003040611", 20030410);
        r.text("RRKBAMEI", c.horse).text("RRKISYU", c.jockey);
        ASSERT_EQ(import(99, file("rec.qv2", {r})), 0) << c.what;
        EXPECT_EQ(cell("select RRKBAMEI from QVSEI1"), c.rrkbamei) << c.what;
        EXPECT_EQ(cell("select RRKISYU from QVSEI1"), c.rrkisyu) << c.what;
    }
    // Blank flag and place stay blanks, a blank date or weight is 0, a blank
    // time is NULL.
    Record blank = course_record("052003040611", 20030410);
    for (const char *f : {"CRECFLG", "CRNEGAHI", "CRTIME", "CRKINRYO", "KRBASYOCD"})
        blank.blank(f);
    ASSERT_EQ(import(99, file("rec.qv2", {blank})), 0);
    EXPECT_EQ(
        cell("select '['||CRECFLG||']'||CRNEGAHI||','||CRKINRYO||'['||KRBASYOCD||']'||ifnull(CRTIME,'-') from QVSEI1"),
        "[ ]0,0[  ]-");
}

// A failing update at the tenth record: the nine before are rolled back,
// and the tenth was reported before it was written.
TEST_F(ImportTest, FailedCourseRecordUpdateRollsBackTheFile)
{
    std::vector<Record> races, records;
    for (int n = 1; n <= 10; ++n) {
        races.push_back(result(key("05", 20030406, n), 20030406));
        Record r = course_record(key("05", 20030406, n).race_code(), 20030410);
        r.text("CRTIME", n == 10 ? "9999" : "1321");
        records.push_back(r);
    }
    ASSERT_EQ(import(4, file("sei1.qv2", races)), 0);
    exec("create trigger fail_here before update on QVSEI1 when new.CRTIME='9999' "
         "begin select raise(abort, 'refused'); end");
    calls = Calls{};
    EXPECT_EQ(import(99, file("rec.qv2", records)), -1);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_SQL);
    EXPECT_EQ(cell("select count(*) from QVSEI1 where CRTIME is not null"), "0");
    EXPECT_EQ(calls.texts().size(), 10u);
    EXPECT_EQ(calls.progress.size(), 10u); // no elapsed-time report

    EXPECT_EQ(import(99, path("missing.qv2")), -1);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_OPEN_DATA);
}
