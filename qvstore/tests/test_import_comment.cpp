// Comments and memos (kind 13).
#include "qvstore/tests/import_test_util.h"

using namespace qv::test;
using qv::datagen::Record;

namespace {

// One record carries both a comment (KKCOM) and a memo (JCOM); either may be empty, which the
// tests below use to separate their rules.
Record comment(const qv::datagen::RaceKey &k, const char *horse, const char *text, const char *memo, int mkdate)
{
    Record r(13);
    r.key(k)
        .text("UMACD", horse)
        .text("bamei", "テストホース")
        .text("KKCOM", text)
        .text("JCOM", memo)
        .num("MKDATE", mkdate);
    return r;
}

} // namespace

TEST_F(ImportTest, CommentAndMemoEachByTheirOwnRule)
{
    // The meeting year (offset 2) does not enter the key.
    Record a = comment(key("05", 20030412, 11, 3, 6), "1000001", "好調。 ", "メモ", 20030410);
    // The year is overwritten with 1999, yet RACECD must still come from the race date: 05,
    // 20030412 and 11 give 052003041211.
    a.put(2, "1999");
    ASSERT_EQ(import(13, file("com.qv2", {a})), 0);
    // The trailing space of the comment text is expected to be gone from the stored value.
    EXPECT_EQ(cell("select RACECD || UMACD || KKCOM || MKDATE from QVKKCOM"), "052003041211"
                                                                              "1000001好調。20030410");
    EXPECT_EQ(cell("select JCOM from QVJCOM"), "メモ");
    EXPECT_EQ(calls.texts(),
              std::vector<std::string>{"コメント情報処理中..追加(2003年３回中山６日11Ｒ - テストホース)"});
    EXPECT_EQ(calls.races, std::vector<std::string>{"20030412|05|03|06|11"});

    // An older record keeps both stored texts without a question; a newer
    // one replaces them.
    QVB_SetUpdateAnswer(on_answer);
    // Not cleared again before the second import, so texts()[0] below belongs to the old file and
    // texts()[1] to the new one.
    calls = Calls{};
    ASSERT_EQ(import(13, file("old.qv2", {comment(key("05", 20030412, 11), "1000001", "古い", "古いメモ", 20030401)})),
              0);
    // The join needs no condition while each table holds one row. This key has meeting and day 1
    // instead of 3 and 6, so a second row would show that they had entered the key.
    EXPECT_EQ(cell("select KKCOM || JCOM from QVKKCOM, QVJCOM"), "好調。メモ");
    ASSERT_EQ(import(13, file("new.qv2", {comment(key("05", 20030412, 11), "1000001", "新しい", "", 20030411)})), 0);
    // The new comment is 新しい and its memo is empty, so the メモ at the end is the stored memo, which
    // an empty one does not replace.
    EXPECT_EQ(cell("select KKCOM || JCOM from QVKKCOM, QVJCOM"), "新しいメモ");
    EXPECT_EQ(calls.questions, 0);
    EXPECT_NE(calls.texts()[0].find("SKIP"), std::string::npos);
    EXPECT_NE(calls.texts()[1].find("置換"), std::string::npos);
}

// A blank comment writes nothing to QVKKCOM (a stored comment stays), its
// memo goes to QVJCOM alone, and each record reports its own outcome.
TEST_F(ImportTest, BlankCommentWithAMemoWritesOnlyTheMemo)
{
    // The stored comment is older than the record to come, so its age would not protect it; it
    // stays only because the new text is blank.
    exec("insert into QVKKCOM (RACECD, UMACD, KKCOM, MKDATE) values ('052003041211', '1000001', '前のコメント', "
         "20030401)");
    Record memo_only = comment(key("05", 20030412, 11), "1000001", "   ", "メモだけ", 20030410);
    Record nothing = comment(key("05", 20030412, 11), "1000002", "", "", 20030410);
    Record kept_comment = comment(key("05", 20030412, 12), "1000003", "コメント", "", 20030410);
    ASSERT_EQ(import(13, file("com.qv2", {memo_only, nothing, kept_comment})), 0);
    EXPECT_EQ(cell("select KKCOM || MKDATE from QVKKCOM where UMACD='1000001'"), "前のコメント20030401");
    EXPECT_EQ(cell("select JCOM from QVJCOM where UMACD='1000001'"), "メモだけ");
    EXPECT_EQ(count("QVJCOM"), 1);
    // The row inserted above and the one from kept_comment.
    EXPECT_EQ(count("QVKKCOM"), 2);
    std::vector<std::string> t = calls.texts();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_NE(t[0].find("..追加("), std::string::npos) << t[0];
    // Not the outcome of the memo before it.
    EXPECT_NE(t[1].find("..SKIP("), std::string::npos) << t[1];
    EXPECT_NE(t[2].find("..追加("), std::string::npos) << t[2];
    // The first two records are of the same race, so the callback runs per record and not per
    // distinct race.
    EXPECT_EQ(calls.races.size(), 3u); // every record, written or not
}

TEST_F(ImportTest, CommentFileWithATailIsDamaged)
{
    std::string p = file("com.qv2", {comment(key("05", 20030412, 1), "1000001", "a", "", 20030410),
                                     comment(key("05", 20030412, 2), "1000001", "b", "", 20030410),
                                     comment(key("05", 20030412, 3), "1000001", "c", "", 20030410)});
    {
        std::FILE *f = std::fopen(p.c_str(), "ab");
        std::fwrite(std::string(100, ' ').data(), 1, 100, f);
        // Closing flushes the appended bytes, so the import sees the tail.
        std::fclose(f);
    }
    ASSERT_EQ(import(13, p), -1);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_READ_RECORD);
    // The three whole records before the tail must not be stored either.
    EXPECT_EQ(count("QVKKCOM"), 0);
}
