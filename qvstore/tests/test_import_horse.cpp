// Horses (kind 0) and their past runs (kind 9): rows, NULL rules, name
// lists and the precedence of past runs over runner results.
#include "qvstore/tests/import_test_util.h"

using namespace qv::test;
using qv::datagen::Record;

namespace {

// Sets the three fields that every horse here needs and leaves the rest blank; a test adds what it
// checks, and the NULL rules are tested on what was left out.
Record horse(const char *code, const char *name, int mkdate)
{
    Record r(0);
    r.text("UMACD", code).text("KBAMEI", name).num("MKDATE", mkdate);
    return r;
}

// A past run of the horse in block b, finished in place `finish`.
void past_run(Record &r, int b, const qv::datagen::RaceKey &k, const char *finish = "01")
{
    // The values are the same for every run apart from the race key and the finish, so tests tell
    // runs apart by these two. The default finish 01 differs from the 09 that the precedence test
    // stores beforehand.
    r.block("past_run", b)
        .key(k)
        .text("TOKU15", "皐月賞")
        .num("KYORI", 2000)
        .num("TOSU", 18)
        .num("UMABAN", 7)
        .text("BKISYCD", "00123")
        .text("KISYU", "武 豊")
        .text("CYAKJUN", finish)
        .text("KTIME", "2005")
        .num("TUKA4", 3);
}

} // namespace

TEST_F(ImportTest, HorseRowIsNullWhereQVHORSEFamilyRowIsEmpty)
{
    Record r = horse("1000001", "テストホース", 20030410);
    r.text("MNAME", "ハハウマ").text("SYUBOCD", "9000001").text("FNAME", "チチウマ").text("JIYUU", "ABC");
    r.put(569, "0001234567"); // a 10-digit prize: SYOKIN 1234, SYOKIN3 567
    ASSERT_EQ(import(0, file("uma.qv2", {r})), 0);
    // Three rules meet here. A blank name is NULL in QVHORSE but an empty text in QVHORSEFM. A
    // fixed-width field keeps its padding: the unset MCODE is seven blanks and ABC is stored with
    // three blanks after it. The ten prize digits split after the seventh, 0001234 and 567, and
    // lose their leading zeros.
    struct Case {
        const char *table, *column;
        std::optional<std::string> want;
    } cases[] = {
        {"QVHORSE", "KBAMEI", "テストホース"}, {"QVHORSE", "OLDBAMEI", std::nullopt},
        {"QVHORSE", "BANUSI", std::nullopt},   {"QVHORSE", "SEISAN", std::nullopt},
        {"QVHORSE", "KYUSYA", std::nullopt},   {"QVHORSE", "MFNAME", std::nullopt},
        {"QVHORSE", "FNAME", "チチウマ"},      {"QVHORSE", "MCODE", "       "},
        {"QVHORSE", "JIYUU", "ABC   "},        {"QVHORSE", "SYOKIN || '/' || SYOKIN3", "1234/567"},
        {"QVHORSEFM", "MFNAME", ""},           {"QVHORSEFM", "MMNAME", ""},
        {"QVHORSEFM", "FNAME", "チチウマ"},    {"QVHORSEFM", "MNAME", "ハハウマ"},
        {"QVHORSEFM", "MCODE", "       "},     {"QVHORSEFM", "MKDATE", "20030410"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cell(std::string("select ") + c.column + " from " + c.table), c.want) << c.table << "." << c.column;
    EXPECT_EQ(calls.texts(), std::vector<std::string>{"競走馬情報処理..追加(テストホース)"});
    EXPECT_TRUE(calls.races.empty());
}

TEST_F(ImportTest, FirstNameWinsInTheNameLists)
{
    // Both horses name dam 7000001, as ハハ and as 別の名, and share one owner. The first file must
    // leave one row in each list, the dam under the first name. Horse c then repeats the dam from
    // a second file, so the rule also has to hold against rows already stored.
    Record a = horse("1000001", "エー", 20030410), b = horse("1000002", "ビー", 20030410);
    a.text("MCODE", "7000001").text("MNAME", "ハハ").text("BANUSI", "馬主Ａ");
    b.text("MCODE", "7000001").text("MNAME", "別の名").text("BANUSI", "馬主Ａ");
    ASSERT_EQ(import(0, file("a.qv2", {a, b})), 0);
    Record c = horse("1000003", "シー", 20030411);
    c.text("MCODE", "7000001").text("MNAME", "三番目").text("BANUSI", "馬主Ｂ");
    // A kept horse (older than the stored one) adds nothing to the lists.
    Record old_a = horse("1000001", "エー", 20030401);
    // 20030401 is older than the stored 20030410, so the horse is kept as it is. Its new dam code
    // and owner would show in the lists if these were written before that decision.
    old_a.text("MCODE", "7000009").text("BANUSI", "馬主Ｃ");
    ASSERT_EQ(import(0, file("b.qv2", {c, old_a})), 0);

    EXPECT_EQ(count("QVHMLIST"), 1);
    EXPECT_EQ(cell("select UMACD || ':' || BAMEI from QVHMLIST"), "7000001:ハハ");
    // The inner query sorts the owners first, because group_concat by itself promises no order.
    EXPECT_EQ(cell("select group_concat(BANUSI, ',') from (select BANUSI from QVBANUSILIST order by BANUSI)"),
              "馬主Ａ,馬主Ｂ");
    // A blank breeder is listed once, as an empty text.
    EXPECT_EQ(count("QVSEISANLIST"), 1);
    EXPECT_EQ(cell("select SEISAN from QVSEISANLIST"), "");
    EXPECT_EQ(calls.texts().back(), "競走馬情報処理..SKIP(エー)");
}

TEST_F(ImportTest, PastRunsBecomeRunnerRowsOfTheHorse)
{
    Record r = horse("1000001", "テストホース", 20030420);
    r.text("SYUBOCD", "9000001");
    // The runs go into blocks 0, 2 and 3, and block 1 stays blank. Block 2 must still be stored,
    // so an empty block is skipped and does not end the scan.
    past_run(r, 0, key("05", 20030412, 11, 3, 6));
    past_run(r, 2, key("08", 20021110, 5, 12, 10), "03");
    // An incomplete key (the race number blank) is no run to store.
    past_run(r, 3, key("05", 20020901, 1));
    // Overwrites two bytes of block 3, at 1064 + 3 * 590 + 10 = 2844, after the key was filled in.
    r.put(1064 + 3 * 590 + 10, "  ");
    ASSERT_EQ(import(9, file("uma.qv2", {r})), 0);

    EXPECT_EQ(count("QVSEI2"), 2);
    const std::string where = " from QVSEI2 where RACECD='052003041211' and UMACD='1000001'";
    // The row mixes two sources: name, sire code and make date 20030420 come from the horse, the
    // race date 20030412 from the run. DATAFLG 0 marks the row as a past run.
    EXPECT_EQ(cell("select DATAFLG || KBAMEI || SYUBOCD || MKDATE || '/' || NEGAHI" + where),
              "0テストホース900000120030420/20030412");
    // The date parts are stored without leading zeros, so April is 4, while meeting, day and
    // course keep two digits: 2003, 4, 12, 03, 06, 05, 11.
    EXPECT_EQ(cell("select NE || GA || HI || KAI || KAISAI || BASYOCD || RACE" + where), "2003412030605"
                                                                                         "11");
    EXPECT_EQ(cell("select TOKU15 || KYORI || TOSU || UMABAN || CYAKJUN || KTIME || TUKA4 || KISYU" + where),
              "皐月賞2000187012005"
              "3武 豊");
    // A text field of the run that was left blank is stored as NULL, as for the horse's names.
    EXPECT_EQ(cell("select TOKU7" + where), std::nullopt);
    EXPECT_EQ(cell("select HASOU" + where), std::nullopt); // a column no import writes
    EXPECT_EQ(cell("select CYAKJUN from QVSEI2 where RACECD='082002111005'"), "03");
    // A full race code is 2 digits of course, 8 of date and 2 of race, 12 in all; a run stored
    // with an incomplete key would fail this.
    EXPECT_EQ(cell("select count(*) from QVSEI2 where length(RACECD) <> 12"), "0");
    EXPECT_EQ(calls.texts(),
              (std::vector<std::string>{"過去5走情報処理..追加(2003年３回中山６日11Ｒ - テストホース)",
                                        "過去5走情報処理..追加(2002年12回札幌10日５Ｒ - テストホース)"}));
    // Both runs report the horse's record number.
    EXPECT_EQ(calls.progress[0].current, 1);
    EXPECT_EQ(calls.progress[1].current, 1);
}

// With all run blocks blank the import succeeds and stays silent: no row and no text, not even for
// the horse itself.
TEST_F(ImportTest, HorseWithoutPastRunsReportsNothing)
{
    ASSERT_EQ(import(9, file("uma.qv2", {horse("1000001", "ホース", 20030420)})), 0);
    EXPECT_EQ(count("QVSEI2"), 0);
    EXPECT_TRUE(calls.texts().empty());
}

// What a past run does to a stored row, by its DATAFLG and make date.
TEST_F(ImportTest, PastRunOverAStoredRunnerRow)
{
    // The imported run is dated 20030420. Flag '1' gives way whatever its date; flag '0' follows
    // the date rule, and so does NULL when the dates are equal; 'X' stays even with the much older
    // date 20000101.
    struct Case {
        const char *name;
        const char *flag; // SQL literal
        int stored_mkdate;
        // Where no question is expected, the answer is the opposite of the expected result, such
        // as 2 (keep) for a row that must be replaced. A question asked by mistake then changes
        // the row as well as the counter.
        int answer;
        const char *word;
        int questions;
        // The stored row has finish 09 and the imported run 01, so this tells which of the two
        // survived.
        const char *finish_after;
    } cases[] = {
        {"a runner-result row is replaced without a question", "'1'", 20030420, 2, "置換", 0, "01"},
        {"a newer runner-result row too", "'1'", 20990101, 2, "置換", 0, "01"},
        {"an older past run is replaced", "'0'", 20030401, 2, "置換", 0, "01"},
        {"a newer past run stays", "'0'", 20990101, 0, "SKIP", 0, "09"},
        {"an equal past run asks", "'0'", 20030420, 0, "置換", 1, "01"},
        {"an equal row without flag asks, keep", "NULL", 20030420, 2, "SKIP", 1, "09"},
        {"another flag stays", "'X'", 20000101, 0, "SKIP", 0, "09"},
    };
    QVB_SetUpdateAnswer(on_answer);
    for (const Case &c : cases) {
        exec("delete from QVSEI2");
        // The row is written directly in SQL because the import would not produce flags such as
        // NULL or 'X' for a past run.
        exec(std::string("insert into QVSEI2 (DATAFLG, RACECD, UMACD, CYAKJUN, MKDATE) values (") + c.flag +
             ", '052003041211', '1000001', '09', " + std::to_string(c.stored_mkdate) + ")");
        calls = Calls{};
        calls.answer = c.answer;
        Record r = horse("1000001", "ホース", 20030420);
        past_run(r, 0, key("05", 20030412, 11, 3, 6));
        ASSERT_EQ(import(9, file("uma.qv2", {r})), 0) << c.name;
        ASSERT_EQ(calls.texts().size(), 1u) << c.name;
        EXPECT_NE(calls.texts()[0].find(c.word), std::string::npos) << c.name << ": " << calls.texts()[0];
        EXPECT_EQ(calls.questions, c.questions) << c.name;
        EXPECT_EQ(cell("select CYAKJUN from QVSEI2"), c.finish_after) << c.name;
        // A replaced row must take over the flag and the date too: 0 followed by 20030420, even
        // where it was '1' and dated 20990101 before. Kept rows are left out of this check.
        if (std::string(c.finish_after) == "01") {
            EXPECT_EQ(cell("select DATAFLG || MKDATE from QVSEI2"), "020030420") << c.name;
        }
    }
}

TEST_F(ImportTest, ReplacementWritesNoUnchangedIndexedColumn)
{
    // A trigger on a column fires when an update writes that column.
    exec("create table WRITTEN (COL TEXT);");
    // An "update of" trigger in SQLite fires when the column is named in the SET list, even if its
    // value stays the same. The counts therefore show which columns the statement names, which
    // comparing values could not.
    for (const char *column : {"KBAMEI", "SYUBOCD", "BANUSI"})
        exec(std::string("create trigger WROTE_") + column + " after update of " + column +
             " on QVHORSE begin insert into WRITTEN values ('" + column + "'); end;");
    // If no count comes back, the result is -1, which matches neither expected number.
    auto written = [&](const char *column) {
        return std::stoi(cell(std::string("select count(*) from WRITTEN where COL = '") + column + "'").value_or("-1"));
    };
    // The first import inserts and fires no update trigger, so the counts start at 0. The make
    // dates then rise by a week each time (0410, 0417, 0424), so both later imports replace the
    // row without needing an answer.
    Record r = horse("1000001", "テストホース", 20030410);
    r.text("SYUBOCD", "9000001").text("BANUSI", "馬主一");
    ASSERT_EQ(import(0, file("uma1.qv2", {r})), 0);
    // An owner changed: the indexed name and sire stay unwritten.
    r.text("BANUSI", "馬主二").num("MKDATE", 20030417);
    ASSERT_EQ(import(0, file("uma2.qv2", {r})), 0);
    EXPECT_EQ(written("BANUSI"), 1);
    EXPECT_EQ(written("KBAMEI"), 0);
    EXPECT_EQ(written("SYUBOCD"), 0);
    // A new name: the name is written, the sire still not.
    r.text("KBAMEI", "アタラシイナ").num("MKDATE", 20030424);
    ASSERT_EQ(import(0, file("uma3.qv2", {r})), 0);
    EXPECT_EQ(written("KBAMEI"), 1);
    EXPECT_EQ(written("SYUBOCD"), 0);
    // Leaving columns out of the update must not cost any change: after two replacements the row
    // holds the new name, the second owner, the sire from the first import and the latest make
    // date.
    EXPECT_EQ(cell("select KBAMEI || '/' || BANUSI || '/' || SYUBOCD || '/' || MKDATE from QVHORSE"),
              "アタラシイナ/馬主二/9000001/20030424");
}
