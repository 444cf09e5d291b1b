// Code masters: the text files of kinds 16 to 22 and the built-in masters of
// QVB_set_DBcode.
#include "qvstore/tests/import_test_util.h"

#include <fstream>

using namespace qv::test;

namespace {

std::string text_file(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

} // namespace

TEST_F(ImportTest, CodeMasterLinesByKind)
{
    // Bytes 99 and 100 of this line are one character: the line keeps 98.
    std::string long_line = "01" + std::string(96, 'x') + "中山9999";
    struct Case {
        int kind;
        std::string lines;
        const char *query;
        std::optional<std::string> want;
    } cases[] = {
        {16, "05中山   \r\n", "select NAIYO from QVBASYO where BASYOCD='05'", "中山"},
        {17, "00701新馬\r\n", "select NAIYO from QVJYOKEN where JYOKEN='00701'", "新馬"},
        {22, "001日高\n", "select NAIYO from QVSANTI where SANTICD='001'", "日高"},
        {19, "01\r\n", "select '[' || NAIYO || ']' from QVUMAKI where UMAKICD='01'", "[]"},
        // A line shorter than its code holds no entry.
        {22, "12\r\n", "select count(*) from QVSANTI where SANTICD like '12%'", "0"},
        // A text with a quote is stored as it stands.
        {20, "03栗'毛\r\n04鹿毛\r\n", "select group_concat(NAIYO, ',') from QVKEIRO", "栗'毛,鹿毛"},
        // A long line keeps its first 99 bytes; its rest is no line of its own.
        {21, long_line + "\r\n02サラ\r\n",
         "select group_concat(BKESYCD || length(cast(NAIYO as blob)), ',') from QVKESSYU", "0196,024"},
        // A last line without a line end counts.
        {18, "01A\r\n02B", "select group_concat(NAIYO, ',') from QVJYOHUKA", "A,B"},
    };
    for (const Case &c : cases) {
        calls = Calls{};
        std::string p = text_file(path("code" + std::to_string(c.kind) + ".txt"), c.lines);
        ASSERT_EQ(import(c.kind, p), 0) << c.lines;
        // Read on another connection: the file's rows were committed.
        EXPECT_EQ(cell(c.query), c.want) << c.lines;
        // No progress per line, only the elapsed time.
        ASSERT_EQ(calls.progress.size(), 1u);
        EXPECT_EQ(calls.progress[0].total, 0);
    }
}

TEST_F(ImportTest, CodeMasterReplacesTheTextOfAStoredCode)
{
    exec("insert into QVBASYO (BASYOCD, NAIYO) values ('05', '旧名')");
    ASSERT_EQ(import(16, text_file(path("basyo.txt"), "05中山\r\n06福島\r\n")), 0);
    EXPECT_EQ(cell("select NAIYO from QVBASYO where BASYOCD='05'"), "中山");
    EXPECT_EQ(cell("select NAIYO from QVBASYO where BASYOCD='06'"), "福島");
}

// The code-master import left its rows to whatever commit came next, and
// kept the lines before a failure.
TEST_F(ImportTest, FailedCodeMasterFileRollsBackItsLines)
{
    exec("create trigger refuse before insert on QVKEIRO when (select count(*) from QVKEIRO) >= 1 "
         "begin select raise(abort, 'refused'); end");
    EXPECT_EQ(import(20, text_file(path("keiro.txt"), "01栗毛\r\n02栃栗\r\n")), -1);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_INSERT);
    EXPECT_EQ(count("QVKEIRO"), 0);
    EXPECT_FALSE(qv::store::db_in_write_transaction());
}

// A race-card data file registered as the code master of race conditions
// was taken line by line: its bytes became rows of QVJYOKEN. A file whose
// lines are not code-master lines stores nothing.
TEST_F(ImportTest, ADataFileOfAnotherKindIsNoCodeMaster)
{
    std::string record(779, ' ');
    record.replace(0, 12, "052026020711");
    std::string binary = "00701";
    for (int i = 0; i < 64; ++i)
        binary += static_cast<char>(i * 7);
    struct Case {
        const char *what;
        std::string content;
    } cases[] = {
        {"fixed records without line ends", record + record + record},
        {"a record as long as a line", "00701新馬\r\n" + record + "\r\n"},
        {"binary bytes", binary + "\r\n"},
        {"a lone lead byte", "00701新馬\r\n00702\x81\r\n"},
        {"a code of other characters", "00701新馬\r\n\x82\xa0\x82\xa2\x82\xa4\r\n"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(import(17, text_file(path("jyoken.txt"), c.content)), -1) << c.what;
        EXPECT_EQ(QVB_GetLastError(), QVB_ERR_READ_RECORD) << c.what;
        EXPECT_NE(std::string(QVB_GetLastErrorText()).find("種別の違うファイルか壊れたファイルです"), std::string::npos)
            << c.what;
        EXPECT_EQ(count("QVJYOKEN"), 0) << c.what;
    }
}

TEST_F(ImportTest, EmptyCodeMasterFileImportsNothingAndAMissingOneIs1006)
{
    EXPECT_EQ(import(16, text_file(path("empty.txt"), "")), 0);
    EXPECT_EQ(QVB_GetLastError(), 0);
    EXPECT_EQ(calls.progress.size(), 2u); // the empty file's note, the elapsed time
    calls = Calls{};
    EXPECT_EQ(import(16, path("missing.txt")), -1);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_OPEN_DATA);
    EXPECT_TRUE(calls.progress.empty());
}

TEST_F(ImportTest, BuiltInCodeMastersTwiceAreTheSame)
{
    exec("insert into QVSEIBET (SEIBET, NAIYO) values ('0', 'x')");
    ASSERT_EQ(QVB_set_DBcode(), 1);
    auto snapshot = [&] {
        auto joined = [&](const char *table, const char *key) {
            return cell(std::string("select group_concat(") + key + " || NAIYO, ',') from (select * from " + table +
                        " order by " + key + ")")
                .value_or("");
        };
        return joined("QVSEIBET", "SEIBET") + "|" + joined("QVYOUBI2", "YOUBI2") + "|" +
               cell("select count(*) from QVKMID2").value_or("") + "|" +
               cell("select NAIYO from QVCYAKUS2 where CYAKUS2='3'").value_or("");
    };
    std::string first = snapshot();
    EXPECT_EQ(first, "0牡,1牝,2セン|1土,2日,3月,4火,5水,6木,7金|14|1/2");
    ASSERT_EQ(QVB_set_DBcode(), 1);
    EXPECT_EQ(snapshot(), first);
    EXPECT_EQ(cell("select count(*) from QVYUNYUF"), "5");
}

// Writing the built-in masters once left the connection committing every
// statement at once, so that a later failed import could not roll back.
TEST_F(ImportTest, BuiltInCodeMastersLeaveImportsOneTransaction)
{
    ASSERT_TRUE(qv::store::db_in_manual_commit());
    ASSERT_EQ(QVB_set_DBcode(), 1);
    EXPECT_TRUE(qv::store::db_in_manual_commit());

    // A file whose second record fails: the first one must not stay.
    exec("create trigger no_second before insert on QVSIRE when (select count(*) from QVSIRE) >= 1 "
         "begin select raise(abort, 'refused'); end");
    qv::datagen::Record a(1), b(1);
    a.text("SYUBOCD", "9000001").num("MKDATE", 20030410);
    b.text("SYUBOCD", "9000002").num("MKDATE", 20030410);
    EXPECT_EQ(import(1, file("sire.qv2", {a, b})), -1);
    EXPECT_EQ(count("QVSIRE"), 0);
}

TEST_F(ImportTest, BuiltInCodeMastersNeedAConnection)
{
    QVB_end();
    EXPECT_EQ(QVB_set_DBcode(), 0);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_NOT_CONNECTED);
}
