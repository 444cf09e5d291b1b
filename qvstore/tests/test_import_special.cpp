// Special registrations: each file replaces its table whole.
#include "qvstore/tests/import_test_util.h"

using namespace qv::test;
using qv::datagen::Record;

namespace {

// Builds a kind 14 record. The make date is fixed, so files made with it never differ in age.
Record special_race(const qv::datagen::RaceKey &k, int runners)
{
    Record r(14);
    r.key(k).text("TOKU15", "特別").num("TOSU", runners).num("MKDATE", 20030401);
    return r;
}

// Builds a kind 15 record. The number b packs bracket and horse number as bracket * 100 + number:
// 512 is stored as bracket 5, number 12, and 7 as bracket 0, number 7.
Record nominee(const qv::datagen::RaceKey &k, const char *horse, int b)
{
    Record r(15);
    r.key(k).text("UMACD", horse).text("KBAMEI", "トクベツ").num("waku_uma", b).num("MKDATE", 20030401);
    return r;
}

} // namespace

TEST_F(ImportTest, SpecialRacesReplaceTheTable)
{
    // The second file names a different race from these two, so a final count of 1 means that the
    // old rows were deleted, not merely updated by key.
    ASSERT_EQ(import(14, file("a.qv2",
                              {special_race(key("05", 20030412, 11), 18), special_race(key("08", 20030412, 11), 16)})),
              0);
    EXPECT_EQ(count("QVTOK1"), 2);
    Record c = special_race(key("04", 20030419, 11), 123);
    c.put(336, "99"); // the race card's runner count plays no part
    ASSERT_EQ(import(14, file("b.qv2", {c})), 0);
    EXPECT_EQ(count("QVTOK1"), 1);
    EXPECT_EQ(cell("select RACECD||'|'||TOSU||'|'||TOKU15 from QVTOK1"), "042003041911|123|特別");
    std::vector<std::string> t = calls.texts();
    // The calls are not reset between the imports, so the list also holds the first file's texts
    // and only the last entry is compared.
    EXPECT_EQ(t.back(), "特別登録１追加(2003年１回東京１日11Ｒ)");
    EXPECT_TRUE(calls.races.empty());
}

TEST_F(ImportTest, SpecialRunnersTakeBracketNumberAndSireFromTheHorse)
{
    // The sire comes from QVHORSE here, not from QVHORSEFM as for race results, and has three
    // outcomes: a stored code is copied, a horse with an empty code gives NULL, and a horse that
    // is not stored, 1000002, gives 0000000.
    exec("insert into QVHORSE (UMACD, SYUBOCD) values ('1000001', '9000007')");
    exec("insert into QVHORSE (UMACD, SYUBOCD) values ('1000003', '')");
    const auto k = key("05", 20030412, 11);
    ASSERT_EQ(
        import(15, file("tok2.qv2", {nominee(k, "1000001", 512), nominee(k, "1000002", 7), nominee(k, "1000003", 8)})),
        0);
    EXPECT_EQ(cell("select WAKBAN||','||UMABAN||','||SYUBOCD from QVTOK2 where UMACD='1000001'"), "5,12,9000007");
    EXPECT_EQ(cell("select WAKBAN||','||UMABAN||','||SYUBOCD from QVTOK2 where UMACD='1000002'"), "0,7,0000000");
    EXPECT_EQ(cell("select SYUBOCD from QVTOK2 where UMACD='1000003'"), std::nullopt);
    EXPECT_EQ(calls.texts()[0], "特別登録２追加(2003年１回中山１日11Ｒ - トクベツ)");
}

TEST_F(ImportTest, FailedSpecialFileKeepsTheOldRows)
{
    const auto k = key("05", 20030412, 11);
    ASSERT_EQ(import(15, file("a.qv2", {nominee(k, "1000001", 1), nominee(k, "1000002", 2)})), 0);

    // A file that does not open: nothing deleted.
    EXPECT_EQ(import(15, path("missing.qv2")), -1);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_OPEN_DATA);
    EXPECT_EQ(count("QVTOK2"), 2);

    // Two nominees with one bracket and number meet the key: all rolled back.
    EXPECT_EQ(import(15, file("b.qv2", {nominee(k, "1000003", 3), nominee(k, "1000004", 3)})), -1);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_INSERT);
    EXPECT_EQ(count("QVTOK2"), 2);
    // The failed file also held two nominees, so a count of 2 alone could not tell the old rows
    // from the new ones; the horse codes do.
    EXPECT_EQ(cell("select count(*) from QVTOK2 where UMACD in ('1000001', '1000002')"), "2");

    // A table that cannot be emptied fails with its own error.
    exec("drop table QVTOK1");
    // Clears the insert error left by the import above, so the code read afterwards can only come
    // from this one.
    qv::store::db_set_last_error(0);
    EXPECT_EQ(import(14, file("c.qv2", {special_race(k, 10)})), -1);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_SQL);
}

TEST_F(ImportTest, EmptySpecialFileKeepsTheTable)
{
    const auto k = key("05", 20030412, 11);
    ASSERT_EQ(import(15, file("a.qv2", {nominee(k, "1000001", 1)})), 0);
    // Starts a fresh progress list, since the first import reported progress too and the count of
    // two is meant for the empty file alone.
    calls = Calls{};
    ASSERT_EQ(import(15, file("empty.qv2", {})), 0);
    EXPECT_EQ(count("QVTOK2"), 1);        // an empty file imports nothing, for every kind
    ASSERT_EQ(calls.progress.size(), 2u); // the empty file's note, the elapsed time
    EXPECT_EQ(calls.progress[1].total, 0);
}

TEST_F(ImportTest, SpecialImportsCompareNoMakeDates)
{
    // The same file twice: replaced whole both times, nobody asked.
    QVB_SetUpdateAnswer(on_answer);
    // Answer 2 would keep the stored row if anyone asked. Both imports carry the same make date,
    // the case in which a runner result of kind 8 does ask, so zero questions shows that kind 14
    // skips the comparison.
    calls.answer = 2;
    const auto k = key("05", 20030412, 11);
    std::string p = file("a.qv2", {special_race(k, 10)});
    ASSERT_EQ(import(14, p), 0);
    ASSERT_EQ(import(14, p), 0);
    EXPECT_EQ(calls.questions, 0);
    EXPECT_EQ(count("QVTOK1"), 1);
}

// Both tables are dropped first, so the create functions must build them from nothing, returning 1
// on success. The import then proves that the new QVTOK1 accepts rows, while QVTOK2 stays empty
// because kind 14 does not write to it.
TEST_F(ImportTest, SpecialTablesCanBeMadeAgain)
{
    exec("drop table QVTOK1");
    exec("drop table QVTOK2");
    EXPECT_EQ(qv::store::imp::create_tok1_table(), 1);
    EXPECT_EQ(qv::store::imp::create_tok2_table(), 1);
    ASSERT_EQ(import(14, file("a.qv2", {special_race(key("05", 20030412, 11), 18)})), 0);
    EXPECT_EQ(count("QVTOK1"), 1);
    EXPECT_EQ(count("QVTOK2"), 0);
}
