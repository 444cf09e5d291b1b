// Race results 1: the race and running rows, grade codes, years, calendar,
// the CR LF check and the rollback of a failed file.
#include "qvstore/tests/result_test_util.h"

#include <fstream>

using namespace qv::test;
using qv::datagen::Record;

namespace {

// Builds the padding of expected values for columns that are stored at full width.
std::string blanks(std::size_t n) { return std::string(n, ' '); }

} // namespace

// Sets a few fields and blocks of a result and follows them into the two rows it produces, the
// race in QVSEI1 and its running details in QVSEI1KEIKA. Blocks count from 0 and columns from 1,
// so exacta block 5 is read from UTANHAI6 and note block 5 from HSOU6.
TEST_F(ImportTest, RaceResultAndItsRunningRowAreStoredAndReported)
{
    Record r = result(key("05", 20030412, 11, 3, 6), 20030413, "皐月賞");
    r.text("TOKU7", "皐月").num("JUKAIS", 63).num("SHOKIN1", 13000).num("SHOKIN7", 5).text("TENKI", "1");
    r.block("win", 0).text("uma", "07").num("yen", 450);
    r.block("trio", 0).text("uma", "010207").num("yen", 123450).num("ninki", 5);
    r.block("exacta", 5).text("uma", "0102").num("yen", 1).num("ninki", 1);
    r.text("RTIME", "123115").text("AGA8", "4F48.0");
    r.block("passing", 0).text("part1", "1").text("part2", "AB").text("part3", "3,5,(1,2)");
    r.block("note", 5).text("HSOU", "メモ");
    ASSERT_EQ(import(4, file("sei1.qv2", {r})), 0);

    const std::string race = " from QVSEI1 where RACECD='052003041211'";
    EXPECT_EQ(cell("select TOKU15||TOKU7" + race), "皐月賞皐月");
    EXPECT_EQ(cell("select KAI||KAISAI||BASYOCD||RACE" + race), "03060511");
    EXPECT_EQ(cell("select NE||'/'||GA||'/'||HI||' '||NEGAHI||' '||MKDATE" + race), "2003/4/12 20030412 20030413");
    // The sum is 1600 + 63 + 13000 + 5 + 12 = 14680. The 1600 and the 12 come from the result
    // helper, as neither KYORI nor TOSU is set here.
    EXPECT_EQ(cell("select KYORI+JUKAIS+SHOKIN1+SHOKIN7+TOSU" + race), std::to_string(1600 + 63 + 13000 + 5 + 12));
    // A payout column holds its block as one digit string: horse 07, then 450 yen in six digits,
    // gives 07000450.
    EXPECT_EQ(cell("select THAI1" + race), "07000450");
    // An unused payout block is kept as eight blanks, not as NULL.
    EXPECT_EQ(cell("select THAI2" + race), blanks(8));
    // Horses 010207, 123450 yen in seven digits and rank 5 in three give 010207 0123450 005,
    // stored without the gaps.
    EXPECT_EQ(cell("select TRENHAI1" + race), "0102070123450005");
    EXPECT_EQ(cell("select UTANHAI6" + race), "01020000001001");
    EXPECT_EQ(cell("select TENKI||BABA" + race), "11");
    EXPECT_EQ(cell("select typeof(KYORI)||typeof(NEGAHI)" + race), "integerinteger");

    const std::string running = " from QVSEI1KEIKA where RACECD='052003041211'";
    // RTIME keeps its full width of 54, so the six digits given are followed by 48 blanks.
    EXPECT_EQ(cell("select RTIME" + running), "123115" + blanks(48));
    EXPECT_EQ(cell("select AGA8" + running), "4F48.0");
    // The three parts follow one another directly, 1 + 2 + 9 = 12 characters, and blanks fill the
    // column up to its width of 113.
    EXPECT_EQ(cell("select KEIKA1" + running), "1AB3,5,(1,2)" + blanks(113 - 12));
    EXPECT_EQ(cell("select HSOU6||MKDATE" + running), "メモ20030413");

    EXPECT_EQ(calls.texts(), std::vector<std::string>{"成績1情報処理..追加(2003年３回中山６日11Ｒ)"});
    EXPECT_EQ(calls.races, std::vector<std::string>{"20030412|05|03|06|11"});
    EXPECT_EQ(count("QVSEI1GCODE"), 0); // no grade
}

TEST_F(ImportTest, ResultTextsAreNullEmptyOrKeptAsTheirColumnsSay)
{
    // Blank fields end in one of three ways depending on the column: NULL (TOKU15, CRKBAMEI), an
    // empty text (AGA8, HSOU1) or blanks kept at full width (JYOKEN1, THAI1, RTIME, KEIKA9).
    // BEBAHN only loses its trailing blank.
    Record r = result(key("05", 20030412, 11), 20030413);
    r.text("TOKU15", "").text("BEBAHN", "ハンデ ").text("CRKBAMEI", " ").text("JYOKEN1", "     ");
    ASSERT_EQ(import(4, file("sei1.qv2", {r})), 0);
    struct Case {
        const char *column, *table;
        std::optional<std::string> want;
    } cases[] = {
        {"TOKU15", "QVSEI1", std::nullopt},
        {"TOKU7", "QVSEI1", std::nullopt},
        {"BEBAHN", "QVSEI1", "ハンデ"},
        {"CRKBAMEI", "QVSEI1", std::nullopt},
        {"JYOKEN1", "QVSEI1", blanks(5)},
        {"THAI1", "QVSEI1", blanks(8)},
        {"GRADE", "QVSEI1", " "},
        {"AGA8", "QVSEI1KEIKA", ""},
        {"HSOU1", "QVSEI1KEIKA", ""},
        {"RTIME", "QVSEI1KEIKA", blanks(54)},
        {"KEIKA9", "QVSEI1KEIKA", blanks(113)},
    };
    for (const Case &k : cases)
        EXPECT_EQ(cell(std::string("select ") + k.column + " from " + k.table), k.want) << k.column;
    // Numbers that were not given are stored as 0, not as NULL.
    EXPECT_EQ(cell("select CRNEGAHI||','||SHOKIN1 from QVSEI1"), "0,0");
}

// A record must end with CR LF: one that does not is 1007, and the file's
// earlier races, their side rows included, do not stay.
TEST_F(ImportTest, RecordWithoutItsCrLfIs1007AndNothingOfTheFileStays)
{
    // The four wrong endings are two blanks, the pair reversed, CR alone and LF alone, so both
    // bytes and their order must be right.
    for (const char *ending : {"  ", "\n\r", "\r ", " \n"}) {
        // The good race has grade 0, which also gets grade-code rows. It therefore writes to all
        // five tables checked below, and an empty table there means its rows were undone.
        Record good = result(key("05", 20030412, 11), 20030413, "皐月賞", "0");
        Record bad = result(key("05", 20030412, 12), 20030413);
        bad.put(2754, ending);
        calls = Calls{};
        // Resets the last error so that the code read below comes from this round and not from the
        // one before.
        qv::store::db_set_last_error(0);
        EXPECT_EQ(import(4, file("sei1.qv2", {good, bad})), -1);
        EXPECT_EQ(QVB_GetLastError(), QVB_ERR_READ_RECORD);
        for (const char *table : {"QVSEI1", "QVSEI1KEIKA", "QVSEI1GCODE", "QVYEAR", "QVCALENDER"})
            EXPECT_EQ(count(table), 0) << table;
        // The progress text goes out while the file is being read, but a race is not reported when
        // its file fails.
        EXPECT_TRUE(calls.races.empty());
        EXPECT_EQ(calls.texts().size(), 1u); // the first race only; no elapsed-time report
        EXPECT_EQ(calls.progress.size(), 1u);
    }
    // A tail shorter than a record is a record cut short: the file is damaged.
    std::string p = path("tail.qv2");
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the import opens it.
    std::ofstream(p, std::ios::binary) << result(key("05", 20030412, 11), 20030413).bytes() << "abc";
    EXPECT_EQ(import(4, p), -1);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_READ_RECORD);
    EXPECT_EQ(count("QVSEI1"), 0);
}

// Grade codes: one code per race name, grade and east-west flag, shared by
// every edition; a new code is the highest of its grade plus 10.
TEST_F(ImportTest, GradeCodeSequence)
{
    // Lists the grade-code rows of one race code in grade and code order, fields run together.
    // 10000101 followed by 0204 reads as grade 1, code 000010, flag 1, meeting 02, day 04, and
    // then the name. A NULL name shows as ?, since it would otherwise make the row's text NULL and
    // group_concat would drop the row.
    auto rows = [&](const std::string &racecd) {
        return cell("select group_concat(GRADE||GCODE||TOUZAI||KAI||KAISAI||ifnull(TOKU15,'?'), ',') from "
                    "(select * from QVSEI1GCODE where RACECD='" +
                    racecd + "' order by GRADE, GCODE)")
            .value_or("");
    };
    // The cases build on each other, as the rows of earlier ones stay: the 皐月賞 of 2004 finds the
    // code 000020 given in 2003, while the one at course 01 has flag 0 and gets 000030. A jump
    // race and a race without a grade add no rows.
    struct Case {
        const char *what;
        const char *place;
        int date;
        const char *grade, *name;
        const char *rows; // the race's grade-code rows afterwards
        int name_rows;    // name rows of all grades afterwards
    } cases[] = {
        // Without any row of its grade a graded race starts the grade at 000010.
        {"first of grade 1", "05", 20030301, "1", "弥生賞",
         "10000101"
         "0204弥生賞",
         1},
        {"next of grade 1", "05", 20030412, "1", "皐月賞",
         "10000201"
         "0204皐月賞",
         2},
        {"later edition, same flag", "06", 20040411, "1", "皐月賞",
         "10000201"
         "0204皐月賞",
         2},
        {"same name, other flag", "01", 20040418, "1", "皐月賞",
         "10000300"
         "0204皐月賞",
         3},
        {"grade 0 has its own codes", "05", 20040425, "0", "皐月賞",
         "00000101"
         "0204皐月賞",
         4},
        {"jump grade", "05", 20040502, "3", "中山大障害", "", 4},
        {"no grade", "05", 20040509, " ", "", "", 4},
        {"empty name", "05", 20040516, "2", "",
         "20000101"
         "0204",
         5},
        {"quote and ampersand", "04", 20040523, "2", "A&B's杯",
         "20000201"
         "0204A&B's杯",
         6},
        {"its later edition", "04", 20050522, "2", "A&B's杯",
         "20000201"
         "0204A&B's杯",
         6},
    };
    for (const Case &c : cases) {
        Record r = result(key(c.place, c.date, 11, 2, 4), c.date, c.name, c.grade);
        ASSERT_EQ(import(4, file("sei1.qv2", {r})), 0) << c.what << " error " << QVB_GetLastError();
        // The key needs no meeting here because the race code is made of course, date and race
        // number alone.
        EXPECT_EQ(rows(key(c.place, c.date, 11).race_code()), c.rows) << c.what;
        // Rows under the all-zero race code hold a name, grade and flag once, with meeting and day
        // 00. A later edition finds its code there and leaves their number unchanged.
        EXPECT_EQ(count("QVSEI1GCODE where RACECD='000000000000'"), c.name_rows) << c.what;
    }
    EXPECT_EQ(rows("000000000000"), "00000101"
                                    "0000皐月賞,10000101"
                                    "0000弥生賞,10000201"
                                    "0000皐月賞,10000300"
                                    "0000皐月賞,"
                                    "20000101"
                                    "0000,20000201"
                                    "0000A&B's杯");

    // The highest stored code of the grade decides, name rows included.
    exec("insert into QVSEI1GCODE (RACECD, GRADE, GCODE, TOKU15, TOUZAI, KAI, KAISAI) "
         "values ('000000000000', '1', '000120', '古い名', '1', '00', '00')");
    // The highest code in grade 1 is now 000120, so the new name gets 000130. Without the row just
    // inserted it would have followed 000030 with 000040.
    ASSERT_EQ(import(4, file("sei1.qv2", {result(key("05", 20050605, 11, 2, 4), 20050605, "新しい賞", "1")})), 0);
    EXPECT_EQ(rows(key("05", 20050605, 11).race_code()), "10001301"
                                                         "0204新しい賞");

    // A replaced race keeps its rows, though its name and grade changed.
    Record renamed = result(key("05", 20030412, 11, 2, 4), 20030413, "別の名", "2");
    // Same race code with a later MKDATE, so the race is replaced. Its row takes the new name, but
    // the grade-code rows still show grade 1, code 000020 and the old name.
    ASSERT_EQ(import(4, file("sei1.qv2", {renamed})), 0);
    EXPECT_EQ(calls.texts().back(), "成績1情報処理..置換(2003年２回中山４日11Ｒ)");
    EXPECT_EQ(rows(key("05", 20030412, 11).race_code()), "10000201"
                                                         "0204皐月賞");
    EXPECT_EQ(cell("select TOKU15 from QVSEI1 where RACECD='052003041211'"), "別の名");
}

TEST_F(ImportTest, CalendarCountsResultRacesPerMeeting)
{
    // KCNT, then per slot code, meeting day, results and race cards.
    auto row = [&](int date) {
        std::string q = "select KCNT";
        for (int m = 1; m <= 3; ++m) {
            std::string n = std::to_string(m);
            q += "||'|'||ifnull(RACEKCODE" + n + ",'')||','||ifnull(KAIHI" + n + ",'')||','||ifnull(SEIRCNT" + n +
                 ",'')||','||ifnull(DENRCNT" + n + ",'')";
        }
        // Returns "none" when no row is found for the date, which no stored row can be mistaken
        // for.
        return cell(q + " from QVCALENDER where RDATE=" + std::to_string(date)).value_or("none");
    };
    ASSERT_EQ(import(4, file("a.qv2", {result(key("05", 20030412, 1, 3, 6), 20030412)})), 0);
    EXPECT_EQ(row(20030412), "1|0520030412,0306,1,0|,,0,0|,,0,0"); // a new date's row counts from 1
    // The second race of course 05 raises the count in its slot to 2, while courses 08 and 09 open
    // slots 2 and 3 with a count of 1.
    ASSERT_EQ(import(4, file("b.qv2", {result(key("05", 20030412, 2, 3, 6), 20030412),
                                       result(key("08", 20030412, 1, 1, 2), 20030412),
                                       result(key("09", 20030412, 1, 2, 4), 20030412)})),
              0);
    EXPECT_EQ(row(20030412), "3|0520030412,0306,2,0|0820030412,0102,1,0|0920030412,0204,1,0");

    // A fourth course on the date changes nothing and says so in its text.
    calls = Calls{};
    ASSERT_EQ(import(4, file("c.qv2", {result(key("00", 20030412, 1, 2, 4), 20030412)})), 0);
    EXPECT_EQ(row(20030412), "3|0520030412,0306,2,0|0820030412,0102,1,0|0920030412,0204,1,0");
    EXPECT_EQ(calls.texts(), std::vector<std::string>{
                                 "成績1情報処理..追加(2003年２回京都４日１Ｒ) ※4場目の開催はカレンダーに入りません"});
    // 1 + 3 + 1 races: the one the calendar could not take is stored all the same.
    EXPECT_EQ(count("QVSEI1"), 5);

    // A stored row that counts no meeting is filled, not left as it is.
    exec("insert into QVCALENDER (RDATE, KCNT, RACEKCODE1, KAIHI1, SEIRCNT1, DENRCNT1) values (20030413, 0, '', '', 0, "
         "0)");
    ASSERT_EQ(import(4, file("d.qv2", {result(key("05", 20030413, 1, 3, 7), 20030413)})), 0);
    // The inserted row named only slot 1. After the import the result counts of slots 2 and 3 read
    // 0, while their race-card counts, which this import does not fill, still read empty.
    EXPECT_EQ(row(20030413), "1|0520030413,0307,1,0|,,0,|,,0,");

    // The race cards' counts of a row they made stay as they are.
    ASSERT_EQ(import(5, file("den1.qv2", {card(key("06", 20030419, 1, 1, 1), 20030417),
                                          card(key("06", 20030419, 2, 1, 1), 20030417)})),
              0);
    // The result finds the meeting in the slot the cards made, so KCNT stays 1. The result count
    // becomes 1 and the card count stays 2.
    ASSERT_EQ(import(4, file("e.qv2", {result(key("06", 20030419, 1, 1, 1), 20030419)})), 0);
    EXPECT_EQ(row(20030419), "1|0620030419,0101,1,2|,,0,0|,,0,0");
}

// QVYEAR: the first and last meeting year with results. A 0 written by the
// race-card import is no year.
TEST_F(ImportTest, ResultYearBounds)
{
    auto bounds = [&] {
        return cell("select MINYEARSEI||','||MAXYEARSEI||','||MINYEARDEN||','||MAXYEARDEN from QVYEAR").value_or("");
    };
    ASSERT_EQ(import(5, file("den1.qv2", {card(key("05", 20030412, 1), 20030410)})), 0);
    EXPECT_EQ(bounds(), "0,0,2003,2003");
    // Had the 0 been taken as a year, the minimum would have stayed 0. Instead 2003 becomes both
    // result bounds.
    ASSERT_EQ(import(4, file("a.qv2", {result(key("05", 20030412, 1), 20030412)})), 0);
    EXPECT_EQ(bounds(), "2003,2003,2003,2003");
    ASSERT_EQ(import(4, file("b.qv2", {result(key("05", 20020412, 1), 20020412)})), 0);
    EXPECT_EQ(bounds(), "2002,2003,2003,2003");
    // One file can move both ends: 2001 lowers the minimum and 2004 raises the maximum.
    ASSERT_EQ(
        import(4, file("c.qv2", {result(key("05", 20010412, 1), 20010412), result(key("05", 20040412, 1), 20040412)})),
        0);
    EXPECT_EQ(bounds(), "2001,2004,2003,2003");
    EXPECT_EQ(count("QVYEAR"), 1);

    // The meeting year of the key block counts, not the race date's.
    exec("delete from QVYEAR");
    Record r = result(key("05", 20050105, 1), 20050105);
    // Overwrites the year in the key block with 2004 and leaves the race date in 2005, so the two
    // sources can be told apart. The new year row starts with race-card bounds 0,0.
    r.put(2, "2004");
    ASSERT_EQ(import(4, file("d.qv2", {r})), 0);
    EXPECT_EQ(bounds(), "2004,2004,0,0");
}

// The same file is imported twice, so the MKDATE of both races equals the stored one and the
// import has to ask. The answer 2 keeps the stored rows.
TEST_F(ImportTest, ReimportedResultsKeptOnAnswerLeaveYearsAndCalendar)
{
    std::string p =
        file("sei1.qv2", {result(key("05", 20030412, 1), 20030412), result(key("05", 20030412, 2), 20030412)});
    ASSERT_EQ(import(4, p), 0);
    const std::string year = cell("select MINYEARSEI||MAXYEARSEI from QVYEAR").value_or("");
    const std::string cal = cell("select KCNT||SEIRCNT1 from QVCALENDER").value_or("");
    calls = Calls{};
    calls.answer = 2;
    // The answer callback is installed only now, as the first import found no stored rows to ask
    // about.
    QVB_SetUpdateAnswer(on_answer);
    ASSERT_EQ(import(4, p), 0);
    EXPECT_EQ(calls.texts(), (std::vector<std::string>{"成績1情報処理..SKIP(2003年１回中山１日１Ｒ)",
                                                       "成績1情報処理..SKIP(2003年１回中山１日２Ｒ)"}));
    // Two races are skipped after a single question, so the answer 2 also covers the rest of the
    // file.
    EXPECT_EQ(calls.questions, 1);
    // Skipped races are still reported.
    EXPECT_EQ(calls.races.size(), 2u);
    EXPECT_EQ(cell("select MINYEARSEI||MAXYEARSEI from QVYEAR"), year);
    EXPECT_EQ(cell("select KCNT||SEIRCNT1 from QVCALENDER"), cal);
}

TEST_F(ImportTest, ReplacedResultRewritesBothRowsAndLeavesTheCalendar)
{
    ASSERT_EQ(import(4, file("a.qv2", {result(key("05", 20030412, 1), 20030412)})), 0);
    // The later MKDATE makes this a replacement. It must reach both rows, hence one changed field
    // for each: KYORI in the race row and RTIME in the running row.
    Record newer = result(key("05", 20030412, 1), 20030413);
    newer.num("KYORI", 2000).text("RTIME", "120");
    ASSERT_EQ(import(4, file("b.qv2", {newer})), 0);
    EXPECT_EQ(calls.texts().back(), "成績1情報処理..置換(2003年１回中山１日１Ｒ)");
    EXPECT_EQ(cell("select KYORI||','||MKDATE from QVSEI1"), "2000,20030413");
    // RTIME is padded with blanks to its full width, so it is trimmed before comparing.
    EXPECT_EQ(cell("select trim(RTIME)||','||MKDATE from QVSEI1KEIKA"), "120,20030413");
    // The race was counted when it was added. Counting the replacement too would give 1,2.
    EXPECT_EQ(cell("select KCNT||','||SEIRCNT1 from QVCALENDER"), "1,1");
}

// A write that fails anywhere (running row, grade row, runners' race
// columns) leaves its own error and rolls back every table of the file.
TEST_F(ImportTest, FailedResultWriteRollsBackTheFile)
{
    // An SQLite trigger fires per row, so the update of the runners' race columns needs a stored
    // runner of race 02 to fail on. The row is inserted without KYORI, which the last check relies
    // on.
    exec("insert into QVSEI2 (DATAFLG, RACECD, UMACD, MKDATE) values ('1', '052003041202', '1234567', 20030412)");
    // Three of the triggers act only on race 02, and the fourth on QVSEI2, where only race 02 has
    // a runner. Race 01 is thus written completely before the failure, and its rows must vanish
    // too.
    struct Case {
        const char *what, *trigger;
        int error;
    } cases[] = {
        {"running insert", "before insert on QVSEI1KEIKA when new.RACECD='052003041202'", QVB_ERR_INSERT},
        {"grade-code insert", "before insert on QVSEI1GCODE when new.RACECD='052003041202'", QVB_ERR_INSERT},
        {"race insert", "before insert on QVSEI1 when new.RACECD='052003041202'", QVB_ERR_INSERT},
        {"runners' race columns", "before update on QVSEI2", QVB_ERR_UPDATE},
    };
    for (const Case &c : cases) {
        exec(std::string("create trigger fail_here ") + c.trigger + " begin select raise(abort, 'refused'); end");
        calls = Calls{};
        EXPECT_EQ(import(4, file("sei1.qv2", {result(key("05", 20030412, 1), 20030412, "皐月賞", "1"),
                                              result(key("05", 20030412, 2), 20030412, "弥生賞", "1")})),
                  -1)
            << c.what;
        EXPECT_EQ(QVB_GetLastError(), c.error) << c.what;
        for (const char *table : {"QVSEI1", "QVSEI1KEIKA", "QVSEI1GCODE", "QVYEAR", "QVCALENDER"})
            EXPECT_EQ(count(table), 0) << c.what << " " << table;
        EXPECT_TRUE(calls.races.empty()) << c.what;
        // The next case creates a trigger of the same name, so this one has to be dropped first.
        exec("drop trigger fail_here");
    }
    // Still NULL after four failed files: no race columns written to the runner have stayed.
    EXPECT_EQ(cell("select ifnull(KYORI, 'null') from QVSEI2"), "null");
}

// The race has no grade and would write no grade-code row, yet the import fails, because it
// prepares its statements before reading records. The empty progress list shows that no record was
// reached.
TEST_F(ImportTest, ResultStatementThatDoesNotPrepareFailsBeforeTheFirstRecord)
{
    exec("drop table QVSEI1GCODE");
    EXPECT_EQ(import(4, file("sei1.qv2", {result(key("05", 20030412, 1), 20030412)})), -1);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_SQL);
    EXPECT_EQ(count("QVSEI1"), 0);
    EXPECT_TRUE(calls.progress.empty());
}

// A small generated season end to end: cards, results, runners and course
// records import, and every side table agrees with the races.
TEST_F(ImportTest, GeneratedSeasonResultsImport)
{
    qv::datagen::SeasonOptions o;
    o.race_days = 8;
    const qv::datagen::Season s = qv::datagen::make_season(o);
    const std::vector<std::string> paths = qv::datagen::write_season(s, path("season"), {false, {5, 12, 4, 8, 99}});
    ASSERT_EQ(paths.size(), 5u);
    // The paths come in the order of the kinds asked for, so both lists share the index i. On a
    // failure the message shows the path and the last error.
    for (std::size_t i = 0; i < paths.size(); ++i)
        ASSERT_EQ(import(std::vector<int>{5, 12, 4, 8, 99}[i], paths[i]), 0) << paths[i] << " " << QVB_GetLastError();
    EXPECT_EQ(count("QVSEI1"), static_cast<int>(s.races.size()));
    EXPECT_EQ(count("QVSEI2"), static_cast<int>(s.runner_count()));
    EXPECT_EQ(cell("select count(*) from QVSEI2 where KYORI = 0 or CYAKJUN = '  '"), "0");
    // Result counts less card counts, summed over all days and slots, must be 0, since the season
    // has a card and a result for the same races.
    EXPECT_EQ(cell("select sum(SEIRCNT1 + SEIRCNT2 + SEIRCNT3) - sum(DENRCNT1 + DENRCNT2 + DENRCNT3) from QVCALENDER"),
              "0");
    EXPECT_EQ(cell("select MINYEARSEI || MAXYEARSEI || MINYEARDEN || MAXYEARDEN from QVYEAR"), "2025202520252025");
    int graded = 0;
    // Counts the races expected to have a grade-code row: those with a grade that are not jump
    // races. The condition adds 1 or 0.
    for (const qv::datagen::Race &r : s.races)
        graded += r.grade != " " && r.jump == "0";
    // Rows under the all-zero race code hold names, not races, and are left out of the comparison.
    EXPECT_EQ(cell("select count(*) from QVSEI1GCODE where RACECD <> '000000000000'"), std::to_string(graded));
    // Ties the payout to the finishing order: the first two digits of THAI1 must be the number of
    // the runner placed 01. Adding 0 turns the text into a number, so 07 matches 7. One match per
    // race gives the number of races.
    EXPECT_EQ(cell("select count(*) from QVSEI1 s join QVSEI2 u on u.RACECD = s.RACECD and u.CYAKJUN = '01' and "
                   "u.UMABAN = substr(s.THAI1, 1, 2) + 0"),
              std::to_string(s.races.size()));
}

// A failed write of the result year bounds or of the calendar was left in the
// last error alone: the file was committed and reported as imported.
TEST_F(ImportTest, FailedResultSideTableWriteFailsTheFile)
{
    // Neither table has a row when the import runs, so it has to insert into both and meets the
    // trigger whichever table it is on.
    for (const char *table : {"QVYEAR", "QVCALENDER"}) {
        exec("delete from QVSEI1");
        // Both rounds use the same trigger name, so the one from the first round must be dropped
        // before the second is created.
        exec("drop trigger if exists refuse");
        exec(std::string("create trigger refuse before insert on ") + table +
             " begin select raise(abort, 'refused'); end");
        calls = Calls{};
        EXPECT_EQ(import(4, file("sei1.qv2", {result(key("05", 20030412, 11), 20030410)})), -1) << table;
        EXPECT_NE(QVB_GetLastError(), 0) << table;
        // The race row itself was not refused, so its absence shows that the file was rolled back
        // and not committed in part.
        EXPECT_EQ(count("QVSEI1"), 0) << table;
        EXPECT_TRUE(calls.races.empty()) << table;
    }
}
