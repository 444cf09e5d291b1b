// Every failed write of the entity, pedigree and comment imports names its
// own last error and rolls the whole file back. A trigger refuses the write.
#include "qvstore/tests/import_test_util.h"

using namespace qv::test;
using qv::datagen::Record;

namespace {

// The horse's own code doubles as its dam code, so two horses bring two different dams. With
// different owners as well, the second horse needs a new row in the owner list, which is where one
// of the cases has its write refused.
Record horse(const char *code, const char *owner)
{
    Record r(0);
    r.text("UMACD", code).text("MCODE", code).text("BANUSI", owner).num("MKDATE", 20030410);
    return r;
}

// Two runs with different race keys make one record write two QVSEI2 rows, so the second insert
// can fail within a single record.
Record horse_with_runs(const char *code)
{
    Record r = horse(code, "");
    r.block("past_run", 0).key(key("05", 20030412, 11));
    r.block("past_run", 1).key(key("05", 20030301, 5));
    return r;
}

Record sire(const char *code, const char *dam)
{
    Record r(1);
    r.text("SYUBOCD", code).text("THUMACD", dam).num("MKDATE", 20030410);
    return r;
}

// The code field depends on the kind: BKISYCD for jockeys (2), BKYUSCD otherwise, here for stables
// (3).
Record person(int kind, const char *code)
{
    Record r(kind);
    r.text(kind == 2 ? "BKISYCD" : "BKYUSCD", code).num("MKDATE", 20030410);
    return r;
}

// Fills 14 slots: 0 and 1 are the parent blocks, 2 to 13 the ancestor blocks 0 to 11. Slot 0 takes
// the given sire; the others get codes built from the last two digits of the horse's code, so
// 1000002 has 4020003 in slot 3 and 4020012 in slot 12. Two horses therefore share an ancestor
// only when the caller passes the same sire.
Record pedigree(const char *code, const char *sire)
{
    Record r(6);
    r.text("umacd", code).num("MKDATE", 20030410);
    for (int e = 0; e < 14; ++e) {
        std::string c = e == 0 ? std::string(sire)
                               : "4" + std::string(code).substr(5, 2) + (e < 10 ? "000" : "00") + std::to_string(e);
        (e < 2 ? r.block("parent", e) : r.block("ancestor", e - 2)).text("UMACD", c);
    }
    return r;
}

// Both KKCOM and JCOM are filled so that one record writes to QVKKCOM and to QVJCOM; the memo case
// refuses the second table and checks that the first is empty again.
Record comment(const char *horse_code)
{
    Record r(13);
    r.key(key("05", 20030412, 11))
        .text("UMACD", horse_code)
        .text("KKCOM", "コメント")
        .text("JCOM", "メモ")
        .num("MKDATE", 20030410);
    return r;
}

// A trigger that refuses the event on the table once it holds `rows` rows.
std::string refuse(const char *event, const char *table, int rows)
{
    // The count is taken before the new row goes in: 1 lets the first insert pass and refuses the
    // second, 0 refuses the first event. For QVPED, 14 lets one whole pedigree through and stops
    // at the next horse's first ancestor. In SQLite, raise(abort) undoes just the failing
    // statement and leaves the transaction open, so removing the earlier records is up to the
    // import.
    return std::string("create trigger refuse before ") + event + " on " + table + " when (select count(*) from " +
           table + ") >= " + std::to_string(rows) + " begin select raise(abort, 'refused'); end";
}

} // namespace

TEST_F(ImportTest, FailedWritesNameTheirErrorAndRollBackTheFile)
{
    // The records are ordered so that something is already written when the refusal comes. In the
    // update cases the new code stands first and the code stored with make date 20000101 second.
    // In the ancestor update case the second horse repeats sire 9000001, which the first has just
    // stored.
    struct Case {
        const char *name;
        int kind;
        std::vector<Record> records;
        std::vector<std::string> setup;
        int error;
        // Often not the table with the trigger: the refused write is in a side table, and this one
        // shows that rows already written elsewhere are undone too.
        const char *table; // the file's main table, empty again afterwards
        int rows_before;   // rows the setup stored in it
    } cases[] = {
        {"horse family insert",
         0,
         {horse("1000001", "甲"), horse("1000002", "乙")},
         {refuse("insert", "QVHORSEFM", 1)},
         QVB_ERR_INSERT,
         "QVHORSE",
         0},
        {"owner list insert",
         0,
         {horse("1000001", "甲"), horse("1000002", "乙")},
         {refuse("insert", "QVBANUSILIST", 1)},
         QVB_ERR_INSERT,
         "QVHORSE",
         0},
        {"horse update",
         0,
         {horse("1000002", "甲"), horse("1000001", "乙")},
         {"insert into QVHORSE (UMACD, MKDATE) values ('1000001', 20000101)", refuse("update", "QVHORSE", 0)},
         QVB_ERR_UPDATE,
         "QVHORSE",
         1},
        {"past run insert", 9, {horse_with_runs("1000001")}, {refuse("insert", "QVSEI2", 1)}, QVB_ERR_SQL, "QVSEI2", 0},
        {"sire dam list insert",
         1,
         {sire("9000001", "8000001"), sire("9000002", "8000002")},
         {refuse("insert", "QVSMLIST", 1)},
         QVB_ERR_INSERT,
         "QVSIRE",
         0},
        {"jockey insert",
         2,
         {person(2, "00001"), person(2, "00002")},
         {refuse("insert", "QVJOCKEY", 1)},
         QVB_ERR_INSERT,
         "QVJOCKEY",
         0},
        {"stable update",
         3,
         {person(3, "01002"), person(3, "01001")},
         {"insert into QVSTABLE (BKYUSCD, MKDATE) values ('01001', 20000101)", refuse("update", "QVSTABLE", 0)},
         QVB_ERR_UPDATE,
         "QVSTABLE",
         1},
        {"pedigree root insert",
         6,
         {pedigree("1000001", "9000001"), pedigree("1000002", "9000002")},
         {refuse("insert", "QVPHORSE", 1)},
         QVB_ERR_INSERT,
         "QVPED",
         0},
        {"ancestor insert",
         6,
         {pedigree("1000001", "9000001"), pedigree("1000002", "9000002")},
         {refuse("insert", "QVPED", 14)},
         QVB_ERR_INSERT,
         "QVPHORSE",
         0},
        {"ancestor update",
         6,
         {pedigree("1000001", "9000001"), pedigree("1000002", "9000001")},
         {refuse("update", "QVPED", 0)},
         QVB_ERR_UPDATE,
         "QVPHORSE",
         0},
        {"memo insert",
         13,
         {comment("1000001"), comment("1000002")},
         {refuse("insert", "QVJCOM", 1)},
         QVB_ERR_INSERT,
         "QVKKCOM",
         0},
    };
    // The cases share one database, so every table they write to is emptied before each of them; a
    // leftover row would shift the row counts that the triggers and the checks depend on.
    const char *tables[] = {"QVHORSE",  "QVHORSEFM", "QVHMLIST", "QVBANUSILIST", "QVSEISANLIST",
                            "QVSEI2",   "QVSIRE",    "QVSFLIST", "QVSMLIST",     "QVJOCKEY",
                            "QVSTABLE", "QVPHORSE",  "QVPED",    "QVKKCOM",      "QVJCOM"};
    for (const Case &c : cases) {
        // Each case names its trigger the same, so the old one must go before the setup creates
        // the next. The first round has none to drop.
        exec("drop trigger if exists refuse");
        for (const char *t : tables)
            exec(std::string("delete from ") + t);
        // Order matters within the setup: the row to be updated is stored first, then the trigger
        // is created.
        for (const std::string &sql : c.setup)
            exec(sql);
        calls = Calls{};
        // Neighbouring cases often expect the same code; without the reset, one left by the
        // previous case could pass for a new one.
        qv::store::db_set_last_error(0);
        EXPECT_EQ(import(c.kind, file("data.qv2", c.records)), -1) << c.name;
        EXPECT_EQ(QVB_GetLastError(), c.error) << c.name;
        // In the update cases this is 1, the row from the setup: the record inserted ahead of the
        // failing one is gone, and the stored row is still there.
        EXPECT_EQ(count(c.table), c.rows_before) << c.name;
        // The failing record reports nothing, the file no race.
        EXPECT_EQ(calls.texts().size(), c.records.size() - 1) << c.name;
        EXPECT_TRUE(calls.races.empty()) << c.name;
    }
}
