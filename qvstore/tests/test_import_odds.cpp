// Forecast and final odds: one row per race and table, texts as they stand.
#include "qvstore/tests/import_test_util.h"

using namespace qv::test;
using qv::datagen::Record;

// Odds records are written to small files, imported and read back with SQL, as kind 7 into QVYODDS
// and kind 10 into QVKODDS. The tests check the stored texts, the callbacks recorded in calls,
// races filed again, a refused insert, and the reading of single odds entries.
TEST_F(ImportTest, ForecastAndFinalOddsAreRowsOfTheirOwnTables)
{
    Record f = odds(key("05", 20030412, 11, 3, 6), 20030411);
    f.text("YMFLG", "1").text("MTIME", "0930");
    Record k = odds(key("05", 20030412, 11, 3, 6), 20030412);
    // Seven digits and three zero bytes go in at position 431, which UMA01 is read from below.
    k.text("YMFLG", "1").text("TAN", "").put(431, std::string("0001234") + std::string(3, '\0'));
    ASSERT_EQ(import(7, file("ods.qv2", {f})), 0);
    ASSERT_EQ(import(10, file("kod.qv2", {k})), 0);
    EXPECT_EQ(count("QVYODDS"), 1);
    EXPECT_EQ(count("QVKODDS"), 1);
    // The race code is 05, 20030412 and 11 run together; the expected text is 1, 0930, 2 and
    // 20030411.
    EXPECT_EQ(cell("select YMFLG||MTIME||TOSU||MKDATE from QVYODDS where RACECD='052003041211'"), "10930220030411");
    EXPECT_EQ(cell("select YMFLG||MKDATE from QVKODDS where RACECD='052003041211'"), "120030412");
    EXPECT_EQ(cell("select TAN from QVYODDS"), "0012000340" + std::string(80, ' '));
    EXPECT_EQ(cell("select TAN from QVKODDS"), std::string(90, ' ')); // blanks, never NULL
    EXPECT_EQ(cell("select UMA01 from QVKODDS"), "0001234");          // a zero byte ends the text
    EXPECT_EQ(cell("select UMA17 from QVKODDS"), std::string(7, ' '));
    EXPECT_EQ(calls.texts(), (std::vector<std::string>{"予想オッズ情報処理..追加(2003年３回中山６日11Ｒ)",
                                                       "確定オッズ情報処理..追加(2003年３回中山６日11Ｒ)"}));
    EXPECT_EQ(calls.races, (std::vector<std::string>{"20030412|05|03|06|11", "20030412|05|03|06|11"}));
}

TEST_F(ImportTest, SecondImportOfFinalOddsWithKeepAnswerSkipsEveryRace)
{
    std::vector<Record> recs = {odds(key("05", 20030412, 1), 20030412), odds(key("05", 20030412, 2), 20030412),
                                odds(key("05", 20030412, 3), 20030412)};
    std::string p = file("kod.qv2", recs);
    ASSERT_EQ(import(10, p), 0);
    // The answer callback and the cleared calls come after the first import, so only the second
    // one is counted.
    QVB_SetUpdateAnswer(on_answer);
    calls = Calls{};
    calls.answer = 2;
    ASSERT_EQ(import(10, p), 0);
    // One answer of 2 serves all three races of the file.
    EXPECT_EQ(calls.questions, 1);
    for (const std::string &t : calls.texts())
        EXPECT_EQ(t.rfind("確定オッズ情報処理..SKIP(", 0), 0u) << t;
    // The loop above would also pass with no texts, so their number is checked too.
    EXPECT_EQ(calls.texts().size(), 3u);
    EXPECT_EQ(calls.races.size(), 3u); // kept races are reported too
    // The forecast table has its own make dates: nothing asked there.
    ASSERT_EQ(import(7, p), 0);
    EXPECT_EQ(calls.questions, 1);
    EXPECT_EQ(count("QVYODDS"), 3);
}

TEST_F(ImportTest, FailedOddsInsertIs1011AndLeavesNoRow)
{
    // Only the second race is refused, so the zero count below shows that the first race's row was
    // rolled back with it.
    exec("create trigger refuse before insert on QVKODDS when NEW.RACECD = '052003041202' "
         "begin select raise(abort, 'refused'); end");
    std::string p = file("kod.qv2", {odds(key("05", 20030412, 1), 20030412), odds(key("05", 20030412, 2), 20030412)});
    EXPECT_EQ(import(10, p), -1);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_SQL);
    EXPECT_EQ(count("QVKODDS"), 0);
    EXPECT_TRUE(calls.races.empty());
}

TEST(OddsValue, EntriesAsNumbers)
{
    EXPECT_EQ(qv::store::imp::odds_value("-----"), 0);
    // Marks give zero or less, apart from real odds; leading zeros do not mean octal, so 00123 is
    // 123, not 83.
    EXPECT_EQ(qv::store::imp::odds_value("*    "), -1);
    EXPECT_EQ(qv::store::imp::odds_value("/    "), -2);
    EXPECT_EQ(qv::store::imp::odds_value("00123"), 123);
}
