// The record fetch: one snapshot for the count and the rows, the block cut to
// the rows read, whole characters in every field, and failures as null.
#include "qvbase/tests/fixture.h"

#include <sqlite3.h>

#include <string>

namespace {

using qv::test::Block;
using qv::test::exec;
using rd = qv::base::rec::racedrec;

class Fetch : public qv::test::Database {
protected:
    void SetUp() override
    {
        qv::test::Database::SetUp();
        for (const char *race : {"01", "02", "03"})
            exec(std::string("insert into QVDEN1 (RACECD, NE, GA, HI, RACE, TOKU15) values "
                             "('0520021208") +
                 race + "', 2002, 12, 8, '" + race + "', '名')");
    }
    // Changes the database through a second connection, as another program would.
    void other_program(const char *sql)
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(db_path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sqlite3_busy_timeout(db, 5000);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
};

TEST_F(Fetch, RowsDeletedByAnotherProgramAfterTheCountLeaveNoBlankRecord)
{
    qv::base::set_fetch_probe([this] { other_program("delete from QVDEN1 where RACE = '02'"); });
    Block b(qv::base::fetch_race_cards("racecd+F=0520021208"));
    qv::base::set_fetch_probe(nullptr);
    ASSERT_NE(b.get(), nullptr);
    ASSERT_EQ(b.count(), 3) << "the rows of the counted snapshot";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(qv::test::field(b.get(), rd::kSize, i, rd::RACECD).substr(0, 10), "0520021208") << i;
    Block after(qv::base::fetch_race_cards("racecd+F=0520021208"));
    ASSERT_NE(after.get(), nullptr);
    EXPECT_EQ(after.count(), 2) << "the next lookup sees the change";
}

TEST_F(Fetch, FewerRowsThanCountedCutTheBlock)
{
    // A change made on the lookup's own connection between the count and the
    // rows is the one case the snapshot cannot hide.
    qv::base::set_fetch_probe([] {
        QVHSTMT h = QVB_sqldirect_nofetch("delete from QVDEN1 where RACE = '03'");
        ASSERT_NE(h, nullptr);
        QVB_freehstmt(h);
    });
    Block b(qv::base::fetch_race_cards("racecd+F=0520021208"));
    qv::base::set_fetch_probe(nullptr);
    QVB_commit(0);
    ASSERT_NE(b.get(), nullptr);
    ASSERT_EQ(b.count(), 2);
    EXPECT_EQ(qv::test::field(b.get(), rd::kSize, 1, rd::RACECD), "052002120802");
}

TEST_F(Fetch, ValuesLongerThanTheFieldKeepWholeCharacters)
{
    exec("update QVDEN1 set TOKU15 = 'ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰ', TOKU7 = 'aあいうえおかき' "
         "where RACE = '01'");
    Block b(get_denma2code("052002120801"));
    ASSERT_NE(b.get(), nullptr);
    ASSERT_EQ(b.count(), 1);
    EXPECT_EQ(qv::test::field(b.get(), rd::kSize, 0, rd::TOKU15), "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯ");
    EXPECT_EQ(qv::test::field(b.get(), rd::kSize, 0, rd::TOKU7), "aあいうえおか ");
}

TEST_F(Fetch, FailuresGiveNullAndNoMatchAnEmptyBlock)
{
    Block none(qv::base::fetch_race_cards("racecd=052002120809"));
    ASSERT_NE(none.get(), nullptr);
    EXPECT_EQ(none.count(), 0);
    // A name the kind does not allow is refused by the database layer.
    EXPECT_EQ(qv::base::fetch_race_cards("umacd=0000001"), nullptr);
    qv::base::FetchPlan plan;
    plan.kind = 9; // no such kind
    plan.record_size = 10;
    EXPECT_EQ(qv::base::fetch_records(plan, ""), nullptr);
    exec("drop table QVDEN1");
    EXPECT_EQ(get_denma2code("052002120801"), nullptr);
    QVB_end();
    EXPECT_EQ(get_race2code_1_ex("052002120801", 1), nullptr) << "not connected";
}

TEST_F(Fetch, ProgressShowsTheTextAndTheCount)
{
    static std::vector<std::string> shown;
    shown.clear();
    set_SCP_window_hook([](void *, const char *text, int) { shown.push_back(text); }, nullptr);
    create_SCP_wnd(nullptr, 0);
    Block b(get_denma2code("052002120800"));
    destroy_SCP_wnd();
    set_SCP_window_hook(nullptr, nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{"出馬表検索中", "出馬表検索中 (3)"}));
}

} // namespace
