// The database file, its tables, the start-up set-up and compaction.
#include "qvstore/schema.h"
#include "qvstore/tests/test_db.h"

#include <sqlite3.h>

#include <fstream>
#include <string>

#include <sys/stat.h>

namespace {

using Schema = DbTest;

// Follows a database file on disk through creation, start, the set-up each start repeats, and
// compaction. Most tests open a fresh file, change rows or tables with exec, commit, end the
// connection and start it again on the same path, then ask the catalogue or the tables what was
// put back and what was left alone. read_file fetches the raw bytes, so a file can be judged
// without going through SQLite. Compaction works on a closed file, so QVB_end has to come before
// it.
std::string read_file(const std::string &p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int table_columns(const char *table)
{
    return QVB_reccnt_direct((std::string("select count(*) from pragma_table_info('") + table + "')").c_str());
}

TEST_F(Schema, NewFileHoldsTheEmptySchemaOnlyItsOwnerCanRead)
{
    ASSERT_EQ(QVB_mk_DBfile(path.c_str()), 1);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // st_mode also carries the file type; the mask keeps the permission bits, here read and write
    // for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The header string of an SQLite file is 16 bytes long, and the last is a zero, left out here.
    EXPECT_EQ(read_file(path).substr(0, 15), "SQLite format 3");
    // An existing file is never overwritten.
    EXPECT_EQ(QVB_mk_DBfile(path.c_str()), 0);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_CREATE_FILE);
    EXPECT_EQ(QVB_mk_DBfile((dir + "/no/such/folder/x.mdb").c_str()), 0);
    EXPECT_EQ(QVB_mk_DBfile(nullptr), 0);
    ASSERT_EQ(QVB_start(path.c_str()), 1);
    // Every table of the schema, and the base-time tables that every start sets up.
    EXPECT_EQ(QVB_reccnt_direct("select count(*) from sqlite_master where type='table'"),
              static_cast<int>(qv::store::schema_tables().size()) + 2);
    // The underscore stands for one character, so this finds QVBASETIME1 and QVBASETIME2, the two
    // added to the total above.
    EXPECT_EQ(QVB_reccnt_direct("select count(*) from sqlite_master where name like 'QVBASETIME_'"), 2);
    EXPECT_EQ(QVB_reccnt_direct("select count(*) from QVSEI2"), 0);
}

TEST_F(Schema, EveryTableWithItsColumns)
{
    open_fresh();
    // These are the columns of the tables, not of the queries: QVYODDS has 24, while the SELECT of
    // kind 7 names 23 of them.
    struct Case {
        const char *table;
        int columns;
    } cases[] = {
        {"QVHORSE", 92}, {"QVHORSEFM", 11},   {"QVJOCKEY", 76},    {"QVSTABLE", 49},    {"QVSIRE", 53},
        {"QVSEI1", 101}, {"QVSEI1KEIKA", 19}, {"QVSEI1GCODE", 7},  {"QVSEI2", 115},     {"QVDEN1", 60},
        {"QVDEN2", 82},  {"QVYODDS", 24},     {"QVKODDS", 24},     {"QVPED", 11},       {"QVPHORSE", 4},
        {"QVKKCOM", 4},  {"QVJCOM", 4},       {"QVBASYO", 2},      {"QVYUNYUF", 2},     {"QVCALENDER", 29},
        {"QVYEAR", 4},   {"QVHMLIST", 2},     {"QVBANUSILIST", 1}, {"QVSEISANLIST", 1}, {"QVSFLIST", 2},
        {"QVSMLIST", 2}, {"QVTOK1", 60},      {"QVTOK2", 82},
    };
    for (const Case &c : cases)
        EXPECT_EQ(table_columns(c.table), c.columns) << c.table;
    // The same total as without a name filter, so each table in the file has a name starting with
    // QV.
    EXPECT_EQ(QVB_reccnt_direct("select count(*) from sqlite_master where type='table' and name like 'QV%'"),
              static_cast<int>(qv::store::schema_tables().size()) + 2); // and the base-time tables
    // creation_text takes an index into this list, which makes 66 the last valid one;
    // CreationTexts tries 67 as the first refused.
    EXPECT_EQ(qv::store::schema_tables().size(), 67u);
    // The additional columns stand where they belong.
    EXPECT_EQ(QVB_reccnt_direct("select cid from pragma_table_info('QVYODDS') where name='TOSU'"), 3);
    EXPECT_EQ(QVB_reccnt_direct("select cid from pragma_table_info('QVSEI2') where name='MAEURIF'"), 26);
    EXPECT_EQ(QVB_reccnt_direct("select cid from pragma_table_info('QVSEI1') where name='TRENHAI1'"), 96);
}

TEST_F(Schema, KeysAreNotNullAndMemoIsText)
{
    open_fresh();
    // SQLite accepts NULL in a primary key of an ordinary table unless the column is declared NOT
    // NULL, so the key alone would let this row in.
    EXPECT_EQ(qv::store::db_exec_once("insert into QVSEI2 (RACECD, UMACD) values ('052002120801', NULL)"), -1);
    EXPECT_EQ(qv::store::db_exec_once("insert into QVHORSE (UMACD) values (NULL)"), -1);
    // A comment of digits stays the text it is (no numeric affinity).
    exec("insert into QVKKCOM (RACECD, UMACD, KKCOM) values ('052002120801', '0000001', '0012')");
    // Storage class and value are checked in one string; with numeric affinity it would read
    // integer12.
    EXPECT_EQ(scalar("select typeof(KKCOM) || KKCOM from QVKKCOM"), "text0012");
    // SQLite derives affinity from words in the declared type. A type name such as MEMO contains
    // none of them and would be given numeric affinity.
    EXPECT_EQ(scalar("select type from pragma_table_info('QVKKCOM') where name='KKCOM'"), "TEXT");
    // A second row of the same key meets the primary key.
    exec("insert into QVTOK2 (RACECD, UMACD, WAKBAN, UMABAN) values ('052002120801', '0000001', 1, 1)");
    // Only UMACD differs from the row before, so it takes no part in the key of QVTOK2.
    EXPECT_EQ(qv::store::db_exec_once("insert into QVTOK2 (RACECD, UMACD, WAKBAN, UMABAN) values "
                                      "('052002120801', '0000002', 1, 1)"),
              -1);
}

TEST_F(Schema, MakingTablesTwiceChangesNothing)
{
    open_fresh();
    exec("insert into QVHORSE (UMACD, KBAMEI) values ('0000001', 'ア')");
    // Committed first, so that a write transaction found open after QVB_mk_table could only be its
    // own.
    QVB_commit(1);
    EXPECT_EQ(QVB_mk_table(), 1);
    EXPECT_FALSE(qv::store::db_in_write_transaction());
    EXPECT_EQ(count("select count(*) from QVHORSE"), 1);
    // A race-card runner row naming RATING goes in.
    exec("insert into QVDEN2 (RACECD, UMACD, RATING) values ('052002120801', '0000001', '100')");
    // Without an open connection the same call must fail and set its own error code.
    QVB_end();
    EXPECT_EQ(QVB_mk_table(), 0);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_CREATE_TABLES);
}

TEST_F(Schema, LookupIndexesExist)
{
    open_fresh();
    // The indexes SQLite makes for primary keys are named sqlite_autoindex and so are not counted.
    EXPECT_EQ(QVB_reccnt_direct("select count(*) from sqlite_master where type='index' and name like 'QVIX%'"),
              qv::store::kLookupIndexCount);
    exec("drop index QVIX_SEI2_UMACD");
    QVB_commit(1);
    QVB_end();
    ASSERT_EQ(QVB_start(path.c_str()), 1); // the start puts back what is missing
    EXPECT_EQ(QVB_reccnt_direct("select count(*) from sqlite_master where name='QVIX_SEI2_UMACD'"), 1);
}

TEST_F(Schema, StartAddsOnlyTheMissingCourseRows)
{
    open_fresh();
    QVB_end();
    // A second start on a complete file must still leave four rows, not eight.
    ASSERT_EQ(QVB_start(path.c_str()), 1);
    EXPECT_EQ(count("select count(*) from QVBASYO where BASYOCD in ('74','75','76','77')"), 4);
    EXPECT_EQ(scalar("select NAIYO from QVBASYO where BASYOCD='77'"), "西班牙");
    // One row is removed and another given a new text. The start goes by the code: 76 comes back
    // with its standard name, while 75 is present and keeps 'own'.
    exec("delete from QVBASYO where BASYOCD='76'");
    exec("update QVBASYO set NAIYO='own' where BASYOCD='75'");
    QVB_commit(1);
    QVB_end();
    ASSERT_EQ(QVB_start(path.c_str()), 1);
    EXPECT_EQ(count("select count(*) from QVBASYO"), 4);
    EXPECT_EQ(scalar("select NAIYO from QVBASYO where BASYOCD='76'"), "瑞典");
    EXPECT_EQ(scalar("select NAIYO from QVBASYO where BASYOCD='75'"), "own");
    // The set-up has to commit what it adds, or the start would leave the file locked for writing.
    EXPECT_FALSE(qv::store::db_in_write_transaction());
}

TEST_F(Schema, StartCreatesEachMissingBaseTimeTable)
{
    open_fresh();
    exec("drop table QVBASETIME1");
    exec("drop table QVBASETIME2");
    QVB_commit(1);
    QVB_end();
    ASSERT_EQ(QVB_start(path.c_str()), 1);
    // The six columns are the five of the key and BTIME, as spelled out in CreationTexts.
    EXPECT_EQ(table_columns("QVBASETIME1"), 6);
    EXPECT_EQ(table_columns("QVBASETIME2"), 6);
    // A file holding only the first table gets the second as well (the set-up
    // used to stop at the first table that existed).
    exec("drop table QVBASETIME2");
    // This row has to survive the next start, which shows that the existing table was not made
    // anew.
    exec("insert into QVBASETIME1 values (2002, '05', '03', '1', 1200, 700)");
    QVB_commit(1);
    QVB_end();
    ASSERT_EQ(QVB_start(path.c_str()), 1);
    EXPECT_EQ(table_columns("QVBASETIME2"), 6);
    EXPECT_EQ(count("select count(*) from QVBASETIME1"), 1);
}

TEST_F(Schema, CreationTexts)
{
    char buf[8];
    EXPECT_EQ(qv::store::creation_text(67, nullptr, 0), 0);
    EXPECT_EQ(qv::store::creation_text(-1, nullptr, 0), 0);
    // Unlike QVB_makesql, the length returned here leaves out the terminating zero, so the buffer
    // needs n + 1. Failure is 0, both for a bad index and for a buffer that is too small.
    int n = qv::store::creation_text(22, nullptr, 0);
    EXPECT_GT(n, 0);
    EXPECT_EQ(qv::store::creation_text(22, buf, sizeof buf), 0);
    std::string text(n + 1, '\0');
    EXPECT_EQ(qv::store::creation_text(22, text.data(), n + 1), n);
    EXPECT_EQ(text.substr(0, n),
              "CREATE TABLE IF NOT EXISTS QVKESSYU (BKESYCD TEXT(2) NOT NULL CONSTRAINT KEYDATA PRIMARY KEY, "
              "NAIYO TEXT(8))");
    EXPECT_EQ(qv::store::engine_creation_text(qv::store::base_time_table(2)),
              "CREATE TABLE IF NOT EXISTS QVBASETIME2 (NE INTEGER NOT NULL, BASYOCD TEXT(2) NOT NULL, "
              "KAI TEXT(2) NOT NULL, SHIBADA TEXT(1) NOT NULL, KYORI INTEGER NOT NULL, BTIME INTEGER, "
              "CONSTRAINT KEYDATA PRIMARY KEY(NE, BASYOCD, KAI, SHIBADA, KYORI))");
    // QVPED_7 has the form of the join aliases in the pedigree query and is no table of the
    // schema, yet the column type is found. An empty table name looks a column up by its own name.
    EXPECT_EQ(qv::store::column_type("QVPED_7", "KBAMEI"), qv::store::ColumnType::text);
    EXPECT_EQ(qv::store::column_type("", "NEGAHI"), qv::store::ColumnType::integer);
    EXPECT_EQ(qv::store::column_type("", "KAI"), qv::store::ColumnType::text);
    EXPECT_EQ(qv::store::column_type("", "NOSUCH"), qv::store::ColumnType::unknown);
}

TEST_F(Schema, CompactKeepsEveryRowUnderTheOriginalName)
{
    open_fresh();
    // About 400,000 bytes of text. Deleting rows only frees pages inside an SQLite file, so the
    // later size comparison needs enough of them to show that compaction gave the space back.
    for (int i = 0; i < 200; ++i)
        exec("insert into QVKKCOM (RACECD, UMACD, KKCOM) values ('052002120801', '" + std::to_string(1000000 + i) +
             "', '" + std::string(2000, 'x') + "')");
    exec("insert into QVHORSE (UMACD, KBAMEI) values ('0000001', '阪神')");
    QVB_commit(1);
    // The codes run from 1000000 to 1000199, so ten rows remain, 1000000 to 1000009.
    exec("delete from QVKKCOM where UMACD > '1000009'");
    QVB_commit(1);
    QVB_end();
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);

    std::string arg = path;
    // The argument is a writable char pointer, so a copy of the path is passed and then checked
    // for changes.
    EXPECT_NE(QVB_compact(arg.data()), 0);
    EXPECT_EQ(arg, path);
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_LT(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mode & 0777, 0600u);
    // Nothing is left beside it.
    EXPECT_EQ(std::system(("test $(ls -A '" + dir + "' | wc -l) -eq 1").c_str()), 0);

    // Started only after the folder was counted, because WAL mode keeps extra files beside an open
    // database.
    ASSERT_EQ(QVB_start(path.c_str()), 1);
    EXPECT_EQ(count("select count(*) from QVKKCOM"), 10);
    EXPECT_EQ(scalar("select KBAMEI from QVHORSE"), "阪神");
    EXPECT_EQ(scalar("PRAGMA journal_mode"), "wal");
}

TEST_F(Schema, CompactRefusesAFileInUseAndLeavesItAsItWas)
{
    open_fresh();
    exec("insert into QVHORSE (UMACD, KBAMEI) values ('0000001', '阪神')");
    QVB_commit(1);
    std::string arg = path;
    // Still open on this connection.
    EXPECT_EQ(QVB_compact(arg.data()), 0);
    // The refusal must also leave the open connection usable.
    EXPECT_EQ(count("select count(*) from QVHORSE"), 1);
    QVB_end();
    EXPECT_EQ(std::system(("test $(ls -A '" + dir + "' | grep -c compact) -eq 0").c_str()), 0);
    std::string missing = dir + "/none.mdb";
    EXPECT_EQ(QVB_compact(missing.data()), 0);
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // compaction looks at them.
    std::ofstream(dir + "/junk.mdb") << "not a database file at all, but long enough to look like one";
    std::string junk = dir + "\\junk.mdb";
    EXPECT_EQ(QVB_compact(junk.data()), 0);
    EXPECT_EQ(read_file(dir + "/junk.mdb").substr(0, 3), "not");
    EXPECT_EQ(QVB_compact(nullptr), 0);
}

} // namespace
