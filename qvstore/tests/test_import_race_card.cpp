// Race cards 1 and 2: rows, conversions, year bounds, calendar, sire codes.
#include "qvstore/tests/import_test_util.h"

using namespace qv::test;
using qv::datagen::Record;

// A card with a few fields set is imported as kind 5, read back column by column, and then the
// recorded callbacks are compared. The key takes course, date, race number, meeting and meeting
// day, here 05, 20030412, 11, 3 and 6.
TEST_F(ImportTest, RaceCardIsStoredWithTextsAndReported)
{
    Record r = card(key("05", 20030412, 11, 3, 6), 20030410, "皐月賞");
    r.text("TOKU7", "皐月").text("JYOKEN1", "00999").num("JUKAIS", 63).num("SHOKIN1", 13000).text("HASOU", "15:40");
    ASSERT_EQ(import(5, file("den1.qv2", {r})), 0);
    // The race code joins course, date and two-digit race number: 05, 20030412 and 11 give
    // 052003041211. Meeting 3 and day 6 are not part of it, so they are checked through their own
    // columns.
    const std::string where = " from QVDEN1 where RACECD='052003041211'";
    EXPECT_EQ(cell("select TOKU15" + where), "皐月賞");
    EXPECT_EQ(cell("select KAI || KAISAI || BASYOCD || RACE" + where), "03060511");
    EXPECT_EQ(cell("select NE || '/' || GA || '/' || HI" + where), "2003/4/12");
    // One sum checks four numeric columns: 1600 + 63 + 13000 + 20030410 = 20045073. The 1600 comes
    // from the card helper, since KYORI is not set here.
    EXPECT_EQ(cell("select KYORI + JUKAIS + SHOKIN1 + MKDATE" + where), std::to_string(1600 + 63 + 13000 + 20030410));
    EXPECT_EQ(cell("select HASOU" + where), "15:40");
    // SQLite's + converts text to numbers, so the sum would also pass on digits stored as text.
    // Only typeof tells the two apart.
    EXPECT_EQ(cell("select typeof(KYORI)" + where), "integer");
    ASSERT_EQ(calls.texts().size(), 1u);
    EXPECT_EQ(calls.texts()[0], "出馬1情報処理..追加(2003年３回中山６日11Ｒ)");
    ASSERT_EQ(calls.races.size(), 1u);
    // The reported race orders its parts differently from the race code: date, course, meeting,
    // meeting day, race.
    EXPECT_EQ(calls.races[0], "20030412|05|03|06|11");
}

// Text fields NULL when empty, blanks kept, or cut to an empty text.
TEST_F(ImportTest, EmptyFieldConversions)
{
    Record c = card(key("05", 20030412, 11), 20030410);
    c.text("TOKU15", "").text("CRKBAMEI", "  ").text("JYOKEN1", "     ").text("BEBAHN", "ハンデ ");
    Record u = runner(key("05", 20030412, 11), "1234567", 1, 20030410);
    u.text("KBAMEI", "").text("TKAF", " ").text("TKA", "").text("BBANUSI", "  ").text("RATING", "   ");
    // Training blocks count from 0 and their columns from 1, so block 0 ends up in TKZF1 and block
    // 1 in TKZF2. Block 2 is left untouched, which gives the NULL expected in TKZF3.
    u.block("training", 0).text("TKZF", "  ");
    u.block("training", 1).text("TKZF", "併せ馬 ").text("TKKFLG", " ");
    ASSERT_EQ(import(5, file("den1.qv2", {c})), 0);
    ASSERT_EQ(import(12, file("den2.qv2", {u})), 0);

    // What becomes of a blank depends on the column: two blanks turn into NULL in CRKBAMEI but
    // into an empty text in BBANUSI, while JYOKEN1 keeps its five. The optional keeps NULL
    // (nullopt) and "" apart.
    struct Case {
        const char *column, *table;
        std::optional<std::string> want;
    } cases[] = {
        {"TOKU15", "QVDEN1", std::nullopt}, {"CRKBAMEI", "QVDEN1", std::nullopt},
        {"JYOKEN1", "QVDEN1", "     "},     {"BEBAHN", "QVDEN1", "ハンデ"},
        {"GRADE", "QVDEN1", " "},           {"KBAMEI", "QVDEN2", ""},
        {"TKAF", "QVDEN2", std::nullopt},   {"TKA", "QVDEN2", std::nullopt},
        {"BBANUSI", "QVDEN2", ""},          {"RATING", "QVDEN2", "   "},
        {"TKZF1", "QVDEN2", std::nullopt},  {"TKZF2", "QVDEN2", "併せ馬"},
        {"TKKFLG2", "QVDEN2", " "},         {"TKZF3", "QVDEN2", std::nullopt},
    };
    for (const Case &k : cases)
        EXPECT_EQ(cell(std::string("select ") + k.column + " from " + k.table), k.want) << k.column;
    // A blank number reads 0.
    EXPECT_EQ(cell("select TKNEGAHI3 from QVDEN2"), "0");
}

TEST_F(ImportTest, TextFieldWithAZeroByteEndsThere)
{
    Record c = card(key("05", 20030412, 11), 20030410);
    // Five bytes, 1, 5, zero, 4, 0, replace the time. The explicit length is needed because a
    // string built from a plain literal stops at the zero byte. The literal is split because
    // "\040" would be read as one octal escape, a blank.
    c.put(331, std::string("15\0"
                           "40",
                           5)); // HASOU
    ASSERT_EQ(import(5, file("den1.qv2", {c})), 0);
    EXPECT_EQ(cell("select HASOU from QVDEN1"), "15");
}

// The second card has the same race code and a later MKDATE, so it replaces the stored row.
// Replacing must not count the race again: the calendar text read before and after is "11", and a
// second count would make it "12".
TEST_F(ImportTest, ReplacedRaceCardLeavesYearAndCalendar)
{
    ASSERT_EQ(import(5, file("a.qv2", {card(key("05", 20030412, 11), 20030409, "元")})), 0);
    std::string year = cell("select MINYEARDEN || MAXYEARDEN from QVYEAR").value_or("");
    std::string cal = cell("select KCNT || DENRCNT1 from QVCALENDER").value_or("");
    // Clears the recorded calls so that the checks below see the second import alone.
    calls = Calls{};
    ASSERT_EQ(import(5, file("b.qv2", {card(key("05", 20030412, 11), 20030410, "新")})), 0);
    EXPECT_EQ(calls.texts(), std::vector<std::string>{"出馬1情報処理..置換(2003年１回中山１日11Ｒ)"});
    EXPECT_EQ(cell("select TOKU15 from QVDEN1"), "新");
    EXPECT_EQ(cell("select MINYEARDEN || MAXYEARDEN from QVYEAR"), year);
    EXPECT_EQ(cell("select KCNT || DENRCNT1 from QVCALENDER"), cal);
    // A replaced race is still reported as a race, just like an added one.
    EXPECT_EQ(calls.races.size(), 1u);
}

TEST_F(ImportTest, YearBoundsFollowTheMeetingYears)
{
    // Returns the four bounds as one text, result years first and race-card years last. Race cards
    // move only the last pair, so the first pair stays 0,0 until the update further down.
    auto bounds = [&] {
        return cell("select MINYEARSEI||','||MAXYEARSEI||','||MINYEARDEN||','||MAXYEARDEN from QVYEAR");
    };
    ASSERT_EQ(import(5, file("a.qv2", {card(key("05", 20030412, 1), 20030410)})), 0);
    EXPECT_EQ(bounds(), "0,0,2003,2003");
    ASSERT_EQ(import(5, file("b.qv2", {card(key("05", 20010412, 1), 20010410)})), 0);
    EXPECT_EQ(bounds(), "0,0,2001,2003");
    ASSERT_EQ(import(5, file("c.qv2", {card(key("05", 20050412, 1), 20050410)})), 0);
    EXPECT_EQ(bounds(), "0,0,2001,2005");
    EXPECT_EQ(count("QVYEAR"), 1);

    // A row the results made first (race-card bounds 0): 0 means unset, not
    // a minimum of 0.
    exec("update QVYEAR set MINYEARSEI=1999, MAXYEARSEI=2004, MINYEARDEN=0, MAXYEARDEN=0");
    // If the 0 were taken as a year, the minimum would stay 0, since 2006 is not below it. Both
    // race-card bounds become 2006 and the result bounds 1999 and 2004 are kept.
    ASSERT_EQ(import(5, file("d.qv2", {card(key("05", 20060412, 1), 20060410)})), 0);
    EXPECT_EQ(bounds(), "1999,2004,2006,2006");
}

TEST_F(ImportTest, CalendarCountsMeetingsAndRaceCards)
{
    // Builds the calendar row as text: KCNT, then for the three slots a bar with code, meeting day
    // and card count run together, then SEIRCNT1. So 052003041203062 reads as code 0520030412,
    // meeting 03 day 06, 2 cards.
    auto row = [&](int date) {
        std::string q = "select KCNT";
        // The quoted '|' goes into the query as a literal, while the column names get the slot
        // number appended. ifnull is needed because one NULL would make the whole concatenation
        // NULL.
        for (int m = 1; m <= 3; ++m)
            for (const char *c : {"'|'", "RACEKCODE", "KAIHI", "DENRCNT"})
                q += std::string("||ifnull(") + (c[0] == '\'' ? c : c + std::to_string(m)) + ",'')";
        return cell(q + "||'|'||SEIRCNT1 from QVCALENDER where RDATE=" + std::to_string(date));
    };
    ASSERT_EQ(import(5, file("a.qv2", {card(key("05", 20030412, 1, 3, 6), 20030410),
                                       card(key("05", 20030412, 2, 3, 6), 20030410)})),
              0);
    EXPECT_EQ(row(20030412), "1|052003041203062|0|0|0");
    // Courses 08 and 09 take slots 2 and 3. Course 00 comes last and finds all three taken, so
    // KCNT stays at 3.
    ASSERT_EQ(import(5, file("b.qv2", {card(key("08", 20030412, 1, 1, 2), 20030410),
                                       card(key("09", 20030412, 1, 2, 4), 20030410),
                                       card(key("00", 20030412, 1, 2, 4), 20030410)})),
              0);
    EXPECT_EQ(row(20030412), "3|052003041203062|082003041201021|092003041202041|0");
    // The fourth course of the day finds no slot: its progress text says so.
    EXPECT_EQ(calls.texts().back().find(" ※4場目の開催はカレンダーに入りません") != std::string::npos, true)
        << calls.texts().back();

    // A stored row with KCNT 0 is filled and updated, not left.
    exec("insert into QVCALENDER (RDATE, KCNT, RACEKCODE1, KAIHI1, SEIRCNT1, DENRCNT1) "
         "values (20030413, 0, '', '', 0, 0)");
    ASSERT_EQ(import(5, file("c.qv2", {card(key("05", 20030413, 1, 3, 7), 20030410)})), 0);
    EXPECT_EQ(row(20030413), "1|052003041303071|0|0|0");
    // 2 + 3 + 1 cards: the fourth course's card is stored although the calendar has no slot for
    // it.
    EXPECT_EQ(count("QVDEN1"), 6);
}

TEST_F(ImportTest, RunnerRowsWithBracketNumberAndSire)
{
    // Only horse 1234567 gets a family row, so the same file covers a sire that is found and one
    // that is not, which leaves SYUBOCD NULL.
    exec("insert into QVHORSEFM (UMACD, SYUBOCD) values ('1234567', '9000001')");
    Record a = runner(key("05", 20030412, 11), "1234567", 5, 20030410);
    a.put(22, "305"); // bracket digit 3, number 0 5
    Record b = runner(key("05", 20030412, 11), "7654321", 6, 20030410);
    ASSERT_EQ(import(12, file("den2.qv2", {a, b})), 0);
    EXPECT_EQ(cell("select WAKBAN||','||UMABAN||','||SYUBOCD from QVDEN2 where UMACD='1234567'"), "3,5,9000001");
    EXPECT_EQ(cell("select SYUBOCD from QVDEN2 where UMACD='7654321'"), std::nullopt);
    EXPECT_EQ(cell("select RACECD from QVDEN2 where UMACD='7654321'"), "052003041211");
    EXPECT_EQ(calls.texts()[0], "出馬2情報処理..追加(2003年１回中山１日11Ｒ - テスト)");
    EXPECT_TRUE(calls.races.empty()); // kind 12 reports no race
}

TEST_F(ImportTest, RunnerTrainingBlocksFillTheirNumberedColumns)
{
    Record u = runner(key("05", 20030412, 11), "1234567", 1, 20030410);
    for (int b = 0; b < 3; ++b)
        u.block("training", b)
            .num("TKNEGAHI", 20030401 + b)
            .text("TKBASYO", "美浦")
            .text("TKYAJIR", std::to_string(b + 1));
    u.text("TKAF", "A").text("TKA", "動き軽快").text("RATING", " 85");
    ASSERT_EQ(import(12, file("den2.qv2", {u})), 0);
    EXPECT_EQ(cell("select TKNEGAHI1||TKNEGAHI2||TKNEGAHI3 from QVDEN2"), "200304012003040220030403");
    EXPECT_EQ(cell("select TKYAJIR1||TKYAJIR2||TKYAJIR3||TKAF||TKA||RATING from QVDEN2"), "123A動き軽快 85");
    // TKBASYO keeps its trailing blanks, unlike TKZF, which is stored without them.
    EXPECT_EQ(cell("select TKBASYO3 from QVDEN2"), "美浦  ");
}

// The sire lookup fails under the import (its table is renamed away): the
// runner is written without a sire and the file still succeeds, leaving 1010.
TEST_F(ImportTest, FailedSireLookupWritesTheRunnerWithoutSire)
{
    // The callback captures nothing, so it can convert to a plain function pointer, and reaches
    // the flag because it is static. A static outlives the test body, hence the reset on the next
    // line.
    static bool renamed;
    renamed = false;
    auto rename_family = [](int, int, const char *) {
        if (!renamed) {
            QVHSTMT h = QVB_sqldirect_nofetch("alter table QVHORSEFM rename to QVHORSEFM_GONE");
            renamed = h != nullptr;
            QVB_freehstmt(h);
        }
        return 1;
    };
    // Two runners are imported, and the sire is checked on the second, whose lookup comes later in
    // the import.
    std::string p = file("den2.qv2", {runner(key("05", 20030412, 11), "1234567", 1, 20030410),
                                      runner(key("05", 20030412, 11), "7654321", 2, 20030410)});
    EXPECT_EQ(QVB_register(12, p.c_str(), rename_family, nullptr), 0);
    EXPECT_TRUE(renamed);
    EXPECT_EQ(QVB_GetLastError(), 0); // the file succeeded: no error stays behind
    EXPECT_EQ(count("QVDEN2"), 2);
    EXPECT_EQ(cell("select SYUBOCD from QVDEN2 where UMACD='7654321'"), std::nullopt);
}

// A failed write of the year bounds or the calendar ended its step silently:
// the file was committed with the side tables left behind.
TEST_F(ImportTest, FailedSideTableWriteFailsTheFile)
{
    // The setup creates a trigger that aborts one kind of write on one side table. The error code
    // must tell whether the insert or the update was refused.
    struct Case {
        const char *name;
        std::string setup;
        int error;
    } cases[] = {
        {"new year row", "create trigger refuse before insert on QVYEAR begin select raise(abort, 'refused'); end",
         QVB_ERR_INSERT},
        {"stored year row", "create trigger refuse before update on QVYEAR begin select raise(abort, 'refused'); end",
         QVB_ERR_UPDATE},
        {"new calendar day",
         "create trigger refuse before insert on QVCALENDER begin select raise(abort, 'refused'); end", QVB_ERR_INSERT},
        {"stored calendar day",
         "create trigger refuse before update on QVCALENDER begin select raise(abort, 'refused'); end", QVB_ERR_UPDATE},
    };
    for (const Case &c : cases) {
        exec("delete from QVDEN1");
        exec("delete from QVYEAR");
        exec("delete from QVCALENDER");
        // The old trigger must go before the rows below are inserted, or an insert trigger left by
        // the previous case would refuse them. For the same reason the new trigger is created
        // after them.
        exec("drop trigger if exists refuse");
        // Searching from position 0 only makes this a "starts with" test. The stored cases need
        // existing rows, so that the import updates instead of inserting. Year 2002 must be
        // widened to 2003 and the day with KCNT 0 must be filled, so both rows really are written.
        if (std::string(c.name).rfind("stored", 0) == 0) {
            exec("insert into QVYEAR (MINYEARSEI, MAXYEARSEI, MINYEARDEN, MAXYEARDEN) values (0, 0, 2002, 2002)");
            exec("insert into QVCALENDER (RDATE, KCNT, RACEKCODE1, KAIHI1, SEIRCNT1, DENRCNT1) "
                 "values (20030412, 0, '', '', 0, 0)");
        }
        exec(c.setup);
        calls = Calls{};
        EXPECT_EQ(import(5, file("den1.qv2", {card(key("05", 20030412, 11), 20030410)})), -1) << c.name;
        EXPECT_EQ(QVB_GetLastError(), c.error) << c.name;
        // The card itself was not refused, so an empty QVDEN1 shows that the whole file was rolled
        // back.
        EXPECT_EQ(count("QVDEN1"), 0) << c.name;
        EXPECT_TRUE(calls.races.empty()) << c.name;
    }
}
