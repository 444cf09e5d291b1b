// The import entries, the make-date rule and the shared importer steps.
#include "qvstore/tests/import_test_util.h"

#include <fstream>

using namespace qv::test;
using qv::datagen::Record;

// The file is written first, so the lost connection is the sole reason for the refusal. The
// refused call must still keep the callbacks it was given, because the import after the reconnect
// passes none and has to report through them.
TEST_F(ImportTest, NotConnectedIsRefusedAndTheCallbacksStay)
{
    std::string p = file("den1.qv2", {card(key("05", 20030412, 11), 20030410)});
    QVB_end();
    EXPECT_EQ(import(5, p), -1);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_NOT_CONNECTED);
    EXPECT_TRUE(calls.progress.empty());

    ASSERT_EQ(QVB_start(db_path_.c_str()), 1);
    // This entry takes the path before the kind and answers 1 or 0, where the other import call
    // answers 0 or -1.
    EXPECT_EQ(QVB_set_DBdata(p.c_str(), 5), 1); // the callbacks given above report
    EXPECT_EQ(calls.texts().size(), 1u);
    EXPECT_EQ(calls.races.size(), 1u);
}

// The file holds a valid card, so the kind alone decides. 98 and 100 enclose 99, the kind of the
// course records, and -1 lies below the range.
TEST_F(ImportTest, RefusedKindsAre1012AndCallNothing)
{
    std::string p = file("any.qv2", {card(key("05", 20030412, 11), 20030410)});
    for (int kind : {11, 23, 98, -1, 100}) {
        // A different error is planted before each call, so the kind error has to be set by this
        // refusal and cannot be left from the round before.
        qv::store::db_set_last_error(QVB_ERR_OPEN_DATA);
        EXPECT_EQ(import(kind, p), -1) << kind;
        EXPECT_EQ(QVB_GetLastError(), QVB_ERR_KIND) << kind;
        EXPECT_EQ(QVB_set_DBdata(p.c_str(), kind), 0) << kind;
    }
    EXPECT_TRUE(calls.progress.empty());
    EXPECT_EQ(count("QVDEN1"), 0);
}

// An empty file is a success with two reports: the notice first, then the elapsed time with
// current and total both 0.
TEST_F(ImportTest, EmptyFileSaysSoThenReportsTheElapsedTime)
{
    std::string p = file("empty.qv2", {});
    EXPECT_EQ(import(5, p), 0);
    ASSERT_EQ(calls.progress.size(), 2u);
    EXPECT_EQ(calls.progress[0].text, "データファイルにレコードがありません(取り込みなし)");
    const std::string &t = calls.progress[1].text;
    EXPECT_EQ(calls.progress[1].current, 0);
    EXPECT_EQ(calls.progress[1].total, 0);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // The duration itself varies and is not compared.
    EXPECT_EQ(t.rfind("所要時間", 0), 0u) << t;
    EXPECT_EQ(t.substr(t.size() - 6), "[msec]");
}

TEST_F(ImportTest, FileThatDoesNotOpenIs1006)
{
    // A directory exists and on some platforms even opens as a stream, so it is tried beside the
    // missing path; both must give the same error before any progress is reported.
    std::filesystem::create_directories(path("folder.qv2"));
    for (const std::string &p : {path("missing.qv2"), path("folder.qv2")}) {
        qv::store::db_set_last_error(0);
        EXPECT_EQ(import(5, p), -1) << p;
        EXPECT_EQ(QVB_GetLastError(), QVB_ERR_OPEN_DATA) << p;
    }
    EXPECT_TRUE(calls.progress.empty());
}

// The update answer over two files with equal make dates: answers 0 and 2
// hold for one file, 1 and 3 for every later file; without a callback the
// stored rows stay and nobody is asked.
TEST_F(ImportTest, MakeDateRuleAcrossTwoFiles)
{
    // Each file holds two races with equal make dates, yet the highest number of questions is 1:
    // the first answer covers the rest of its file. Answers 0 and 1 replace, 2 and 3 keep.
    struct Case {
        const char *name;
        int answer; // -1: no callback installed
        const char *first;
        int first_questions;
        const char *second;
        int second_questions;
    } cases[] = {
        {"no callback", -1, "SKIP", 0, "SKIP", 0}, {"answer 0", 0, "置換", 1, "置換", 1},
        {"answer 1", 1, "置換", 1, "置換", 0},     {"answer 2", 2, "SKIP", 1, "SKIP", 1},
        {"answer 3", 3, "SKIP", 1, "SKIP", 0},
    };
    const std::vector<Record> stored = {card(key("05", 20030412, 10), 20030410, "旧名"),
                                        card(key("05", 20030412, 11), 20030410, "旧名")};
    const std::vector<Record> again = {card(key("05", 20030412, 10), 20030410, "新名"),
                                       card(key("05", 20030412, 11), 20030410, "新名")};
    for (const Case &c : cases) {
        // The table is emptied before the old rows are stored, so that import inserts and finds no
        // equal date to ask about.
        exec("delete from QVDEN1");
        ASSERT_EQ(import(5, file("stored.qv2", stored)), 0);
        QVB_SetUpdateAnswer(c.answer < 0 ? nullptr : on_answer);
        // The answer is set after the reset, which would otherwise wipe it.
        calls = Calls{};
        calls.answer = c.answer;
        // The second round imports the same file again. The dates are still equal even where round
        // one replaced the rows, so a missing question can come only from a remembered answer.
        for (int round = 0; round < 2; ++round) {
            calls.progress.clear();
            // The question counter runs on over both rounds, while the progress is cleared for
            // each; hence the difference.
            int before = calls.questions;
            ASSERT_EQ(import(5, file("again.qv2", again)), 0) << c.name;
            std::vector<std::string> texts = calls.texts();
            ASSERT_EQ(texts.size(), 2u) << c.name;
            const char *want = round == 0 ? c.first : c.second;
            for (const std::string &t : texts)
                EXPECT_NE(t.find(want), std::string::npos) << c.name << " round " << round << ": " << t;
            EXPECT_EQ(calls.questions - before, round == 0 ? c.first_questions : c.second_questions)
                << c.name << " round " << round;
        }
        // In each case both rounds have the same word, so the word of the second round also tells
        // which name must be stored at the end.
        std::string name = std::string(c.second).find("置換") != std::string::npos ? "新名" : "旧名";
        EXPECT_EQ(cell("select TOKU15 from QVDEN1 where RACECD='052003041211'"), name) << c.name;
    }
}

// The callback is installed and would answer "replace", so a question asked by mistake would show
// in the counter, and for the older file also as a replaced name. 20030409 is skipped and 20030411
// replaces 20030410.
TEST_F(ImportTest, OlderAndNewerMakeDatesDecideWithoutAQuestion)
{
    QVB_SetUpdateAnswer(on_answer);
    calls.answer = 1;
    ASSERT_EQ(import(5, file("a.qv2", {card(key("05", 20030412, 11), 20030410, "元")})), 0);
    ASSERT_EQ(import(5, file("b.qv2", {card(key("05", 20030412, 11), 20030409, "古")})), 0);
    EXPECT_EQ(cell("select TOKU15 from QVDEN1"), "元");
    ASSERT_EQ(import(5, file("c.qv2", {card(key("05", 20030412, 11), 20030411, "新")})), 0);
    EXPECT_EQ(cell("select TOKU15 from QVDEN1"), "新");
    EXPECT_EQ(calls.questions, 0);
    std::vector<std::string> t = calls.texts();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_NE(t[1].find("SKIP"), std::string::npos);
    EXPECT_NE(t[2].find("置換"), std::string::npos);
    EXPECT_EQ(calls.races.size(), 3u); // a kept race is reported as well
}

// A failed file reported races that were rolled back: the registration
// history listed races the database never kept.
TEST_F(ImportTest, FailedFileRollsBackAndReportsNoRace)
{
    // The third of three cards is refused, so two complete records have to be undone.
    exec("create trigger refuse before insert on QVDEN1 when NEW.RACECD = '052003041203' "
         "begin select raise(abort, 'refused'); end");
    // The calendar is compared with its own count from before the import, since it need not start
    // empty; QVDEN1 and QVYEAR must go back to 0.
    int calendar = count("QVCALENDER");
    std::string p = file("den1.qv2", {card(key("05", 20030412, 1), 20030410), card(key("05", 20030412, 2), 20030410),
                                      card(key("05", 20030412, 3), 20030410)});
    EXPECT_EQ(import(5, p), -1);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_INSERT);
    EXPECT_EQ(count("QVDEN1"), 0);
    EXPECT_EQ(count("QVYEAR"), 0);
    EXPECT_EQ(count("QVCALENDER"), calendar);
    EXPECT_TRUE(calls.races.empty());
    EXPECT_EQ(calls.texts().size(), 2u); // the two records before the failure
    // The elapsed-time report is the one with total 0, as the empty file shows; the reports of
    // these records carry the record count instead.
    for (const auto &pr : calls.progress)
        EXPECT_NE(pr.total, 0) << "no elapsed-time report for a failed file";
}

// The second file is one day newer, so it goes to the update without a question. The trigger is
// created after the first import, which inserts and would not fire it anyway.
TEST_F(ImportTest, FailedUpdateIs1009AndKeepsTheStoredRow)
{
    ASSERT_EQ(import(5, file("a.qv2", {card(key("05", 20030412, 11), 20030410, "元")})), 0);
    exec("create trigger refuse before update on QVDEN1 begin select raise(abort, 'refused'); end");
    EXPECT_EQ(import(5, file("b.qv2", {card(key("05", 20030412, 11), 20030411, "新")})), -1);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_UPDATE);
    EXPECT_EQ(cell("select TOKU15 from QVDEN1"), "元");
}

TEST_F(ImportTest, StatementThatDoesNotPrepareFailsBeforeTheFirstRecord)
{
    // The card import also writes the calendar, so one of its statements cannot be prepared
    // without this table. The preparation comes before the reading, which is why no record is
    // reported and nothing is left in QVDEN1.
    exec("drop table QVCALENDER");
    qv::store::db_set_last_error(0);
    EXPECT_EQ(import(5, file("den1.qv2", {card(key("05", 20030412, 11), 20030410)})), -1);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_SQL);
    EXPECT_EQ(count("QVDEN1"), 0);
    EXPECT_TRUE(calls.progress.empty());
}

// The progress callback drops the table under the import: the next probe
// fails, and the file is rolled back with the probe's own error.
TEST_F(ImportTest, FailedProbeIs1010)
{
    // The callback is a plain function pointer, so the lambda cannot capture; a static can be used
    // without that. It is reset by hand because a static keeps its value if the test is run again
    // in one process.
    static bool dropped;
    dropped = false;
    auto drop_table = [](int, int, const char *) {
        if (!dropped) {
            // The report of the first race triggers the rename, so the probe for the second race
            // no longer finds its table. If the rename fails, the flag stays false and the check
            // below shows it.
            QVHSTMT h = QVB_sqldirect_nofetch("alter table QVYODDS rename to QVYODDS_GONE");
            dropped = h != nullptr;
            QVB_freehstmt(h);
        }
        return 1;
    };
    std::string p = file("ods.qv2", {odds(key("05", 20030412, 1), 20030411), odds(key("05", 20030412, 2), 20030411)});
    EXPECT_EQ(QVB_register(7, p.c_str(), drop_table, nullptr), -1);
    EXPECT_TRUE(dropped);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_PROBE);
    // The table is counted under its old name: schema changes belong to the transaction in SQLite,
    // so the rollback takes back the rename along with the first race.
    EXPECT_EQ(count("QVYODDS"), 0);
}

TEST_F(ImportTest, ShortReadWithinTheCountedRecordsIs1007)
{
    // The file shrinks after its records were counted: the second read comes short.
    static std::string victim;
    // Enough records that the reads go past what the stream has buffered.
    std::vector<Record> recs;
    // The dates run from 20030401 to 20030430, so each card has its own key and make date 20030401
    // throughout.
    for (int day = 1; day <= 30; ++day)
        recs.push_back(card(key("05", 20030400 + day, 1), 20030401));
    victim = file("den1.qv2", recs);
    auto shrink = [](int current, int, const char *) {
        // The cut is made once, during the report of record 1. By then the number of records is
        // fixed, so the shorter file shows up as a failed read and not as a smaller count; the
        // first record is rolled back with it.
        if (current == 1)
            std::filesystem::resize_file(victim, 779 + 100);
        return 1;
    };
    EXPECT_EQ(QVB_register(5, victim.c_str(), shrink, nullptr), -1);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_READ_RECORD);
    EXPECT_EQ(count("QVDEN1"), 0);
}

// These helpers work on plain bytes, so the test uses no database fixture. Codes without a course,
// such as 48 and -1, give four question marks, but two blanks give 京都. The blank at the end of
// "UAE " belongs to the name.
TEST(ImportDescriptor, CourseNamesAndRaceDescriptors)
{
    struct {
        const char *field;
        const char *name;
    } courses[] = {{"05", "中山"}, {"65", "UAE "}, {"48", "????"}, {"  ", "京都"}, {"99", "北海"}, {"-1", "????"}};
    for (const auto &c : courses)
        EXPECT_STREQ(qv::store::imp::course_short_name(c.field, 2), c.name) << c.field;

    // One-digit numbers come out full-width and two-digit numbers in ASCII: meeting 3, day 6, race
    // 11 gives ３回, ６日, 11Ｒ, while 12, 10, 1 gives 12回, 10日, １Ｒ. The two rows cover both forms for
    // each of the three numbers.
    struct {
        qv::datagen::RaceKey k;
        const char *desc;
    } races[] = {{{"05", 2003, 3, 6, 11, 20030412}, "2003年３回中山６日11Ｒ"},
                 {{"08", 2003, 12, 10, 1, 20030412}, "2003年12回札幌10日１Ｒ"}};
    for (const auto &r : races) {
        Record rec(12);
        rec.key(r.k).text("KBAMEI", "テスト");
        // One buffer serves both calls, so the first text is compared before the second call
        // writes.
        char buf[qv::store::imp::kDescText];
        EXPECT_STREQ(qv::store::imp::race_desc(rec.bytes().c_str(), buf), r.desc);
        EXPECT_EQ(std::string(qv::store::imp::race_horse_desc(rec.bytes().c_str(), buf)),
                  std::string(r.desc) + " - テスト");
    }
}
