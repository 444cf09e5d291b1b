// Comments and memos by code, and the keyword search of the comment window.
#include "qvbase/tests/fixture.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using qv::test::Block;
using qv::test::exec;
using cm = qv::base::rec::commentrec;

// NEGAHI is taken from the race code, so "052002120811" falls on 20021208 and the code decides
// which search period the runner belongs to. KAI and KAISAI are always '05' and '08', whatever the
// code says.
void add_runner(const char *race, const char *horse, int number, const char *name)
{
    char sql[512];
    std::snprintf(sql, sizeof sql,
                  "insert into QVSEI2 (DATAFLG, RACECD, UMACD, KAI, KAISAI, UMABAN, KBAMEI, NEGAHI) "
                  "values ('1', '%s', '%s', '05', '08', %d, '%s', %.8s)",
                  race, horse, number, name, race + 2);
    exec(sql);
}

// The text column follows from the table: KKCOM for QVKKCOM and JCOM for anything else. MKDATE is
// the same for every row and independent of the race date. The statement is built as a string
// without a fixed buffer, so the text of nearly 1000 bytes in the boundary test arrives whole.
void add_text(const char *table, const char *race, const char *horse, const std::string &text)
{
    std::string column = std::strcmp(table, "QVKKCOM") == 0 ? "KKCOM" : "JCOM";
    exec(std::string("insert into ") + table + " (RACECD, UMACD, " + column + ", MKDATE) values ('" + race + "', '" +
         horse + "', '" + text + "', 20021208)");
}

class Comments : public qv::test::Database {
protected:
    // The cursor starts zeroed, so TearDown can close it in tests that never open a search.
    // TearDown does this before the fixture takes the database down.
    COMMENTCURSOR cursor{};
    void TearDown() override
    {
        close_comment(&cursor);
        qv::test::Database::TearDown();
    }
    void SetUp() override
    {
        qv::test::Database::SetUp();
        // A name of 20 bytes: the search shows its first 18.
        add_runner("052002120811", "0000001", 3, "アイウエオカキクケコ");
        add_runner("052002120811", "0000002", 4, "馬二");
        add_runner("052002120711", "0000003", 12, "馬三");
        // This race is run on 1 November, ahead of the December periods searched below. Its text
        // does hold 抜け出す, so only the date keeps it out of the results.
        add_runner("052002110111", "0000004", 1, "馬四");
        add_text("QVKKCOM", "052002120811", "0000001", "好位から抜け出す");
        add_text("QVKKCOM", "052002120811", "0000002", "出遅れて後方のまま");
        add_text("QVKKCOM", "052002120711", "0000003", "直線で抜け出して快勝");
        add_text("QVKKCOM", "052002110111", "0000004", "抜け出すも外れる期間");
        add_text("QVKKCOM", "052002120811", "0000009", "抜け出す（成績なし）");
        add_text("QVJCOM", "052002120811", "0000001", "次は距離延長");
    }
    // Reads from wherever the cursor stands to the end, so rows already taken are not in the list.
    // The final check makes a database failure, -2, show up as an error instead of passing for a
    // short list.
    std::vector<std::string> found()
    {
        std::vector<std::string> horses;
        int r;
        while ((r = find_comment(&cursor)) == 0)
            horses.push_back(qv::test::field(cursor.result, cm::kSize, 0, cm::UMACD));
        EXPECT_EQ(r, -1);
        return horses;
    }
};

TEST_F(Comments, TextOfOneRunnerAndOfAHorse)
{
    Block b(get_comment2code("052002120811", "0000001", 0));
    ASSERT_NE(b.get(), nullptr);
    ASSERT_EQ(b.count(), 1);
    std::string r = qv::test::record(b.get(), cm::kSize, 0);
    // The first 27 bytes are race code, MKDATE and horse code. The search fills the same 8 bytes
    // after the race code differently, with year, meeting and day, so a reader has to know which
    // call produced the record.
    EXPECT_EQ(r.substr(0, 27), "052002120811"
                               "20021208"
                               "0000001");
    // A lookup by code leaves the runner's name (18 bytes) and number (2 bytes) as zero bytes. The
    // text then starts at 47 and is filled up with blanks to 960 bytes.
    EXPECT_EQ(r.substr(27, 20), std::string(20, '\0'));
    std::string text = "好位から抜け出す";
    EXPECT_EQ(r.substr(47, 960), text + std::string(960 - text.size(), ' '));
    EXPECT_EQ(r.substr(1007, 34), std::string(34, '\0'));
    EXPECT_EQ(r.substr(1041), "00000000");

    // The last argument selects the table: 0 reads QVKKCOM and 1 reads QVJCOM. Any other value
    // gives null, whereas a runner without a text gives an empty block.
    Block memo(get_comment2code("052002120811", "0000001", 1));
    ASSERT_EQ(memo.count(), 1);
    EXPECT_EQ(qv::test::field(memo.get(), cm::kSize, 0, cm::TEXT).substr(0, 12), "次は距離延長");
    Block none(get_comment2code("052002120811", "0000002", 1));
    ASSERT_NE(none.get(), nullptr);
    EXPECT_EQ(none.count(), 0);
    Block horse(get_comment2hcode("0000001", 0));
    EXPECT_EQ(horse.count(), 1);

    EXPECT_EQ(get_comment2code("052002120811", "0000001", 2), nullptr);
    EXPECT_EQ(get_comment2code("052002120811", "0000001", -1), nullptr);
    EXPECT_EQ(get_comment2hcode("0000001", 2), nullptr);
}

TEST_F(Comments, LongTextIsCutAtACharacterBoundary)
{
    add_runner("052002120812", "0000005", 1, "馬五");
    // The single-byte "a" shifts the two-byte characters to odd offsets. The text is 1 + 480 * 2 =
    // 961 bytes, and a plain cut at 960 would keep half of the last character. The cut has to fall
    // back to 959, and a blank fills the byte left over.
    std::string text = "a";
    for (int i = 0; i < 480; ++i)
        text += "抜";
    add_text("QVKKCOM", "052002120812", "0000005", text);
    Block b(get_comment2code("052002120812", "0000005", 0));
    ASSERT_EQ(b.count(), 1);
    std::string t = qv::test::field(b.get(), cm::kSize, 0, cm::TEXT);
    EXPECT_EQ(t, text.substr(0, 959) + " ") << "the 480th character does not fit whole";
}

TEST_F(Comments, SearchFindsEitherKeywordWithinThePeriod)
{
    // A blank separates the keywords, and one match is enough. Horse 0000003 is found by 快勝 alone,
    // since its text has 抜け出して and not 抜け出す; horse 0000001 is found by the first keyword.
    ASSERT_EQ(open_comment(&cursor, "20021201", "20021231", 0, "抜け出す 快勝"), 0);
    EXPECT_EQ(cursor.keyword_count, 2);
    // By date: the race of the 7th first. The runner of the 8th who was slow
    // away holds neither keyword; the text without a result row is not found.
    EXPECT_EQ(found(), (std::vector<std::string>{"0000003", "0000001"}));
    EXPECT_EQ(find_comment(&cursor), -1) << "the end stays the end";
}

TEST_F(Comments, FoundRecordHoldsYearMeetingNameAndNumber)
{
    ASSERT_EQ(open_comment(&cursor, "20021208", "20021208", 0, "好位"), 0);
    ASSERT_EQ(find_comment(&cursor), 0);
    std::string r = qv::test::record(cursor.result, cm::kSize, 0);
    // In a search result the race code is followed by year, KAI and KAISAI, then the horse code.
    // The name is cut to 18 bytes, nine of its ten characters, and the number 3 is written as
    // "03". The text still starts at 47, as in a lookup by code.
    EXPECT_EQ(r.substr(0, 47), "052002120811"
                               "2002"
                               "05"
                               "08"
                               "0000001"
                               "アイウエオカキクケ"
                               "03");
    std::string text = "好位から抜け出す";
    EXPECT_EQ(r.substr(47, 960), text + std::string(960 - text.size(), ' '));
    // Everything after the text is zero here, including the last 8 bytes, which a lookup by code
    // fills with "00000000".
    EXPECT_EQ(r.substr(1007), std::string(42, '\0'));
    EXPECT_EQ(find_comment(&cursor), -1);
}

TEST_F(Comments, KeywordsMatchWholeCharactersOnly)
{
    add_runner("052002120901", "0000006", 1, "馬六");
    add_runner("052002120902", "0000007", 1, "馬七");
    // "ア" is the bytes 0x83 0x41: its trail byte is not the letter A.
    add_text("QVKKCOM", "052002120901", "0000006", "ア");
    add_text("QVKKCOM", "052002120902", "0000007", "アA");
    ASSERT_EQ(open_comment(&cursor, "20021209", "20021209", 0, "A"), 0);
    EXPECT_EQ(found(), (std::vector<std::string>{"0000007"}));
}

// A keyword of a lone lead byte matched every comment holding katakana (the
// lead byte of each of them).
TEST_F(Comments, ALoneLeadByteMatchesNoCharacter)
{
    add_runner("052002120901", "0000006", 1, "馬六");
    add_text("QVKKCOM", "052002120901", "0000006", "アイ");
    ASSERT_EQ(open_comment(&cursor, "20021209", "20021209", 0, "\x83"), 0);
    EXPECT_TRUE(found().empty());
}

TEST_F(Comments, OpenRefusesBadArgumentsAndLeavesNothing)
{
    struct Case {
        const char *name, *from, *to;
        int kind;
        const char *keywords;
    } cases[] = {
        {"null from", nullptr, "20021231", 0, "a"},
        {"null to", "20020101", nullptr, 0, "a"},
        {"null keywords", "20020101", "20021231", 0, nullptr},
        {"kind 2", "20020101", "20021231", 2, "a"},
        {"kind -1", "20020101", "20021231", -1, "a"},
        {"only blanks", "20020101", "20021231", 0, "   "},
        {"empty", "20020101", "20021231", 1, ""},
    };
    // A refused open must leave both cursor pointers null and give back whatever it had allocated
    // by then. The block count is compared after all the cases, so a leak in any one of them
    // shows.
    int blocks = get_alloc_memory_size();
    for (const Case &c : cases) {
        EXPECT_EQ(open_comment(&cursor, c.from, c.to, c.kind, c.keywords), -1) << c.name;
        EXPECT_EQ(cursor.search, nullptr) << c.name;
        EXPECT_EQ(cursor.result, nullptr) << c.name;
    }
    EXPECT_EQ(get_alloc_memory_size(), blocks);
    EXPECT_EQ(open_comment(nullptr, "20020101", "20021231", 0, "a"), -1);
    close_comment(nullptr);
    // Closing accepts a null cursor, one that was never opened and one already closed. Reading
    // from a closed cursor gives the normal end, -1, not the failure code.
    close_comment(&cursor);
    close_comment(&cursor);
    EXPECT_EQ(find_comment(&cursor), -1);
}

// The open search pinned a read snapshot for the life of the window.
TEST_F(Comments, OpenSearchHoldsNoSnapshotAndSeesLaterRows)
{
    ASSERT_EQ(open_comment(&cursor, "20021201", "20021231", 0, "抜け出"), 0);
    // This takes horse 0000003, so the search now stands between two of its rows while the other
    // connection writes.
    ASSERT_EQ(find_comment(&cursor), 0);

    // Another program registers data and folds the log back into the file.
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db_path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "insert into QVSEI2 (DATAFLG, RACECD, UMACD, UMABAN, NEGAHI) values "
                           "('1', '052002122811', '0000008', 5, 20021228);"
                           "insert into QVKKCOM (RACECD, UMACD, KKCOM) values ('052002122811', "
                           "'0000008', '抜け出した')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    // The truncating checkpoint has to wait for every reader of the log. Its result row starts
    // with a busy flag, and 0 means that no connection was holding an older snapshot.
    ASSERT_EQ(sqlite3_prepare_v2(other, "PRAGMA wal_checkpoint(TRUNCATE)", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 0) << "the checkpoint was blocked by a reader";
    sqlite3_finalize(st);
    sqlite3_close(other);

    // The new race is on 28 December, inside the period and after the current position. It can be
    // found only if the search reads the database afresh when it moves on.
    EXPECT_EQ(found(), (std::vector<std::string>{"0000001", "0000008"}));
}

// The end of the rows and a failed read gave the same result.
TEST_F(Comments, DatabaseFailureIsToldFromTheEnd)
{
    ASSERT_EQ(open_comment(&cursor, "20021201", "20021231", 0, "抜け出"), 0);
    ASSERT_EQ(find_comment(&cursor), 0);
    // Both matching rows are taken before the table goes, so the next read would have reached the
    // end anyway. That makes the difference between -2 and -1 visible.
    ASSERT_EQ(find_comment(&cursor), 0);
    exec("drop table QVKKCOM");
    EXPECT_EQ(find_comment(&cursor), -2);
    // QVB_mk_table creates the dropped table again, without rows. The cursor was not reopened, so
    // the following call shows that a search can be continued after a failure.
    ASSERT_EQ(QVB_mk_table(), 1);
    EXPECT_EQ(find_comment(&cursor), -1) << "the retry after the failure reaches the end";
}

} // namespace
