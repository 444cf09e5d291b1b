// Race results 2: runner rows with their race's columns and the horse's sire,
// past runs left alone, both import orders, and the rollback of a failed file.
#include "qvstore/tests/result_test_util.h"

using namespace qv::test;
using qv::datagen::Record;

namespace {

// Builds the race record that kind 4 imports, always for course 05 on 20030406, race 11, third
// meeting, sixth day, with column values that the tests can recognise later in QVSEI2. Only the
// make date varies, so a caller can offer the same race again as a newer one.
Record race_of_11(int mkdate)
{
    Record r = result(key("05", 20030406, 11, 3, 6), mkdate, "", "2");
    r.num("KYORI", 1800).text("BABA", "2").text("SHIBADA", "1").text("JYOKEN1", "00999").text("TOKU7", "短名");
    return r;
}

} // namespace

// The horse and the race are stored first, because the runner import takes SYUBOCD from QVHORSEFM
// and the race columns from QVSEI1 rows it finds there. Several expectations join columns with ||,
// where a single NULL would turn the whole result NULL, so they also prove that no joined column
// is NULL.
TEST_F(ImportTest, RunnerRowCarriesItsRaceAndItsSire)
{
    exec("insert into QVHORSEFM (UMACD, SYUBOCD) values ('1234567', '9000001')");
    ASSERT_EQ(import(4, file("sei1.qv2", {race_of_11(20030406)})), 0);
    Record u = runner_result(key("05", 20030406, 11, 3, 6), "1234567", 5, 20030406);
    u.text("KBAMEI", "サクラローズ")
        .num("KINRYO", 570)
        .num("BATAI", 480)
        .text("ZOUGEN", "+04")
        .num("NINKI", 2)
        .text("ODDS", "00034")
        .text("CYAKUS1", " 1")
        .text("CYAKUS2", "2")
        .text("TKZF", "併せ馬で先着");
    u.num("TUKA1", 3).num("TUKA2", 3).num("TUKA3", 2).num("TUKA4", 1).num("TKNEGAHI", 20030402).text("TKBASYO", "美浦");
    // Drops what the race import reported, so that the text and race lists checked below belong to
    // the runner import alone.
    calls = Calls{};
    ASSERT_EQ(import(8, file("sei2.qv2", {u})), 0);

    const std::string row = " from QVSEI2 where RACECD='052003040611' and UMACD='1234567'";
    EXPECT_EQ(cell("select DATAFLG||','||NEGAHI||','||MKDATE" + row), "1,20030406,20030406");
    // NE, GA and HI are numbers without leading zeros, so 2003, 4 and 6 join to 200346, while the
    // columns before the comma keep two digits each: 05, 03, 06, 11.
    EXPECT_EQ(cell("select BASYOCD||KAI||KAISAI||RACE||','||NE||GA||HI" + row), "05030611,200346");
    // Reads as 1800, 2, 1, 00999, 短名, then GRADE 2 and TOSU 12. The test sets none of these on the
    // runner record.
    EXPECT_EQ(cell("select KYORI||BABA||SHIBADA||JYOKEN1||TOKU7||GRADE||TOSU" + row), "18002100999短名212");
    EXPECT_EQ(cell("select TOKU15" + row), ""); // NULL in QVSEI1, an empty text here
    EXPECT_EQ(cell("select WAKBAN||','||UMABAN||','||KBAMEI||','||KINRYO||','||BATAI||','||ZOUGEN" + row),
              "3,5,サクラローズ,570,480,+04");
    // Splits into NINKI 2, ODDS 00034, CYAKJUN 01, KTIME 1345, CYAKUS1 with its leading blank
    // kept, and CYAKUS2 2.
    EXPECT_EQ(cell("select NINKI||ODDS||CYAKJUN||KTIME||CYAKUS1||CYAKUS2" + row), "200034011345 12");
    // TKBASYO comes back with two trailing blanks, whereas KBAMEI above has none: padding is
    // handled column by column.
    EXPECT_EQ(cell("select TUKA1||TUKA2||TUKA3||TUKA4||','||TKNEGAHI||','||TKBASYO||','||TKZF" + row),
              "3321,20030402,美浦  ,併せ馬で先着");
    EXPECT_EQ(cell("select SYUBOCD" + row), "9000001");
    for (const char *always_null : {"KBASYO", "BM1OR2", "BM1OR2TIME", "MAEURIF", "HASOU"})
        EXPECT_EQ(cell(std::string("select ") + always_null + row), std::nullopt) << always_null;
    EXPECT_EQ(calls.texts(), std::vector<std::string>{"成績2情報処理..追加(2003年３回中山６日11Ｒ - サクラローズ)"});
    EXPECT_TRUE(calls.races.empty()); // kind 8 reports no race
}

TEST_F(ImportTest, RunnerTextsAreNullOrKeptAsTheirColumnsSay)
{
    Record u = runner_result(key("05", 20030406, 11), "1234567", 1, 20030406);
    u.text("KISYU", "").text("KTIME", "").text("BANUSI", "  ").text("BBANUSI", "馬主 ").text("KYUSYA", "");
    ASSERT_EQ(import(8, file("sei2.qv2", {u})), 0);
    // Blank text ends differently by column: KISYU, BANUSI and KYUSYA become NULL, while KTIME and
    // ZOUGEN hold four and three blanks. BBANUSI only loses its trailing blank. SYUBOCD is NULL
    // because this test stores no horse to take it from.
    struct Case {
        const char *column;
        std::optional<std::string> want;
    } cases[] = {
        {"KISYU", std::nullopt},  {"KTIME", "    "},      {"BANUSI", std::nullopt}, {"BBANUSI", "馬主"},
        {"KYUSYA", std::nullopt}, {"TKZF", std::nullopt}, {"ZOUGEN", "   "},        {"SYUBOCD", std::nullopt},
        {"BKISYU", std::nullopt}, {"KBAMEI", "テスト"},
    };
    for (const Case &k : cases)
        EXPECT_EQ(cell(std::string("select ") + k.column + " from QVSEI2"), k.want) << k.column;
}

// A stored past run of the horse import (DATAFLG "0") takes precedence: kept
// whatever the make dates, without a question.
TEST_F(ImportTest, PastRunRowsAreKept)
{
    // The make dates tried below are older than, equal to and newer than this row's 20000101. For
    // an own row the equal date would ask and the newer one would replace, so those two show that
    // DATAFLG 0 is decided before any dates are compared.
    exec("insert into QVSEI2 (DATAFLG, RACECD, UMACD, KYORI, MKDATE) values ('0', '052003040611', '1234567', 1200, "
         "20000101)");
    calls.answer = 0;
    QVB_SetUpdateAnswer(on_answer);
    for (int mkdate : {19990101, 20000101, 20030406}) {
        calls = Calls{};
        ASSERT_EQ(import(8, file("sei2.qv2", {runner_result(key("05", 20030406, 11), "1234567", 1, mkdate)})), 0);
        EXPECT_EQ(calls.texts(), std::vector<std::string>{"成績2情報処理..SKIP(2003年１回中山１日11Ｒ - テスト)"});
        EXPECT_EQ(calls.questions, 0);
        // The stored row has no KBAMEI, so the dash shows that a skipped runner does not even fill
        // in an empty column.
        EXPECT_EQ(cell("select DATAFLG||','||KYORI||','||MKDATE||','||ifnull(KBAMEI,'-') from QVSEI2"),
                  "0,1200,20000101,-");
    }
}

// The cases run in sequence against one row, each judged by the make date the earlier ones left,
// so their order matters. The first raises the stored date from 20030406 to 20030407, which makes
// the second case older and the last two equal. Only equal dates consult the answer, where 0
// replaces and 2 keeps.
TEST_F(ImportTest, RunnerMakeDatesDecideOwnRows)
{
    ASSERT_EQ(import(8, file("a.qv2", {runner_result(key("05", 20030406, 11), "1234567", 1, 20030406)})), 0);
    struct Case {
        int mkdate, answer;
        const char *text_head;
        int questions;
        const char *stored;
    } cases[] = {
        {20030407, 0, "成績2情報処理..置換", 0, "20030407,2"}, // newer: replaced, no question
        {20030406, 2, "成績2情報処理..SKIP", 0, "20030407,2"}, // older: kept
        {20030407, 2, "成績2情報処理..SKIP", 1, "20030407,2"}, // equal, answer keep
        {20030407, 0, "成績2情報処理..置換", 1, "20030407,5"}, // equal, answer replace
    };
    // Each file gets its own finishing position, 02 to 05, so the value read back tells which file
    // wrote the row. The skipped 03 and 04 leave 2 in place until the last case writes 5.
    int place = 2;
    for (const Case &c : cases) {
        calls = Calls{};
        calls.answer = c.answer;
        QVB_SetUpdateAnswer(on_answer);
        Record u = runner_result(key("05", 20030406, 11), "1234567", 1, c.mkdate);
        u.text("CYAKJUN", "0" + std::to_string(place++));
        ASSERT_EQ(import(8, file("b.qv2", {u})), 0);
        ASSERT_EQ(calls.texts().size(), 1u);
        EXPECT_EQ(calls.texts()[0].rfind(c.text_head, 0), 0u) << calls.texts()[0];
        EXPECT_EQ(calls.questions, c.questions) << c.mkdate;
        EXPECT_EQ(cell("select MKDATE||','||(CYAKJUN+0) from QVSEI2"), c.stored) << c.mkdate;
    }
}

// A runner imported before its race kept empty race columns, so searches by
// date, distance and going never found it: the race now fills them in.
TEST_F(ImportTest, RunnersImportedBeforeTheirRaceGetItsColumns)
{
    // Race 11 the usual way round, race 12 runners first; a past run of race
    // 12 keeps its own columns.
    Record race11 = race_of_11(20030406);
    Record race12 = race_of_11(20030406);
    // Position 10 holds the race number, behind two characters of course and eight of date, so the
    // race code becomes 052003040612 and all else stays equal to race 11.
    race12.put(10, "12");
    exec("insert into QVSEI2 (DATAFLG, RACECD, UMACD, KYORI, MKDATE) values ('0', '052003040612', '7777777', 1200, "
         "20030406)");
    ASSERT_EQ(import(4, file("sei1_11.qv2", {race11})), 0);
    ASSERT_EQ(import(8, file("sei2.qv2", {runner_result(key("05", 20030406, 11, 3, 6), "1111111", 1, 20030406),
                                          runner_result(key("05", 20030406, 12, 3, 6), "2222222", 1, 20030406)})),
              0);
    // TOKU15 is wrapped in ifnull so that a NULL there shows as a question mark instead of
    // blanking the whole string. The expected strings hold no question mark, so it must be an
    // empty text.
    const std::string race_columns = "BASYOCD||KAI||KAISAI||RACE||NE||GA||HI||KYORI||BABA||SHIBADA||JYOKEN1||"
                                     "ifnull(TOKU15,'?')||TOKU7||GRADE||TOSU||YOUBI||PACE";
    auto columns = [&](const char *umacd) {
        return cell("select " + race_columns + " from QVSEI2 where UMACD='" + umacd + "'").value_or("none");
    };
    EXPECT_EQ(cell("select KYORI||','||BASYOCD from QVSEI2 where UMACD='2222222'"), "0,"); // no race yet
    ASSERT_EQ(import(4, file("sei1_12.qv2", {race12})), 0);

    EXPECT_EQ(columns("1111111"), "0503061120034618002100999短名212   ");
    EXPECT_EQ(columns("2222222"), "0503061220034618002100999短名212   ");
    // The past run stays out of this count: its distance is 1200 and it was stored without a
    // going.
    EXPECT_EQ(cell("select count(*) from QVSEI2 where NEGAHI=20030406 and KYORI=1800 and BABA='2'"), "2");
    EXPECT_EQ(cell("select DATAFLG||KYORI from QVSEI2 where UMACD='7777777'"), "01200");

    // A replaced race brings its new columns to its runners as well.
    Record corrected = race_of_11(20030407);
    // The make date is one day newer than the stored race 12, so the race is replaced. Only
    // runners with its race code may change, which is why 1111111 of race 11 must still read 2.
    corrected.put(10, "12").text("BABA", "3");
    ASSERT_EQ(import(4, file("sei1_12b.qv2", {corrected})), 0);
    EXPECT_EQ(cell("select BABA from QVSEI2 where UMACD='2222222'"), "3");
    EXPECT_EQ(cell("select BABA from QVSEI2 where UMACD='1111111'"), "2");
}

TEST_F(ImportTest, FailedRunnerWriteRollsBackTheFile)
{
    ASSERT_EQ(import(8, file("a.qv2", {runner_result(key("05", 20030406, 11), "1111111", 1, 20030406)})), 0);
    struct Case {
        const char *what, *trigger;
        int error;
    } cases[] = {
        {"insert", "before insert on QVSEI2 when new.UMACD='3333333'", QVB_ERR_INSERT},
        {"update", "before update on QVSEI2 when new.UMACD='1111111'", QVB_ERR_UPDATE},
    };
    // In SQLite, raise(abort) undoes just the refused statement and leaves the transaction open,
    // so the rows written before it disappear only if the import itself rolls back.
    for (const Case &c : cases) {
        exec(std::string("create trigger fail_here ") + c.trigger + " begin select raise(abort, 'refused'); end");
        // The order of the records matters: 2222222 is inserted before either trigger can fire.
        // The update case then fails on the second record, and the insert case on the third, after
        // 1111111 has already been replaced.
        EXPECT_EQ(import(8, file("b.qv2", {runner_result(key("05", 20030406, 11), "2222222", 2, 20030406),
                                           runner_result(key("05", 20030406, 11), "1111111", 1, 20030407),
                                           runner_result(key("05", 20030406, 11), "3333333", 3, 20030406)})),
                  -1)
            << c.what;
        EXPECT_EQ(QVB_GetLastError(), c.error) << c.what;
        EXPECT_EQ(cell("select group_concat(UMACD||MKDATE) from QVSEI2"), "111111120030406") << c.what;
        // Both cases use the same trigger name, so the next create would fail if this one were
        // left.
        exec("drop trigger fail_here");
    }
}
