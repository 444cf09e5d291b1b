// The connection, statements, column reads, bound reads and writes, the
// last error and the transactions.
#include "qvstore/tests/test_db.h"

#include "qvstore/statement.h"

#include <sqlite3.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace qv::store;

namespace {

using Statements = DbTest;

// Exercises the store's C-style calls and the db_ layer under them against real database files,
// judging each call by its return value, the last error and what a separate read then finds. Apart
// from the two tests about starting, each test begins with open_fresh, sets up rows with exec and
// checks stored state with count or scalar. QVB_sqldirect hands back a statement already on its
// first row, while the nofetch and prepared forms wait for a fetch or an execute. A write opens a
// transaction on the shared connection that lasts until QVB_commit or QVB_end, so the order of
// writes, commits and checks matters.
TEST_F(Statements, NoRowIsNotAFailure)
{
    open_fresh();
    // A null handle alone is ambiguous: it means either no row or a failed statement. The last
    // error tells them apart, 0 for the empty result here and QVB_ERR_SQL for the misspelt text
    // below.
    EXPECT_EQ(QVB_sqldirect("select RACECD from QVSEI1 where RACECD='none'"), nullptr);
    EXPECT_EQ(QVB_GetLastError(), 0);
    EXPECT_EQ(QVB_sqldirect("selec RACECD frm QVSEI1"), nullptr);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_SQL);
    // A successful statement clears it again.
    QVHSTMT h = QVB_sqldirect("select 1");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(QVB_GetLastError(), 0);
    QVB_freehstmt(h);
}

// The insert's error outlives three later successes: a count, a nofetch statement and a commit.
// QVB_sqldirect does reset it, so after a mixed run of calls the last error may belong to a much
// earlier statement than the latest one.
TEST_F(Statements, FailedNofetchKeepsItsErrorUntilTheNextSqldirect)
{
    open_fresh();
    EXPECT_EQ(QVB_sqldirect_nofetch("insert into NOTABLE values(1)"), nullptr);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_SQL);
    EXPECT_EQ(QVB_reccnt_direct("select count(*) from QVSEI1"), 0);
    QVHSTMT h = QVB_sqldirect_nofetch("select 1");
    ASSERT_NE(h, nullptr);
    QVB_freehstmt(h);
    EXPECT_EQ(QVB_commit(1), 0);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_SQL);
    h = QVB_sqldirect("select 1");
    EXPECT_EQ(QVB_GetLastError(), 0);
    QVB_freehstmt(h);
}

TEST_F(Statements, BoundTextsAreValuesNeverSql)
{
    open_fresh();
    exec("create table T (A TEXT(16), B INTEGER)");
    exec("insert into T values ('x''y', 1), ('z', 2), ('阪神', 3)");
    // A quote or a crafted condition in a bound text is only a value.
    const char *quoted[] = {"x'y"};
    QVHSTMT h = QVB_sqldirect_params("select B from T where A=?", 1, quoted);
    ASSERT_NE(h, nullptr);
    char buf[8];
    // The result 1 says that the last column of the last row has been read. With one column and
    // one matching row, the first read already ends the result.
    EXPECT_EQ(QVB_sqlgetdata(h, 1, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "1");
    QVB_freehstmt(h);
    // Pasted into the SQL, this text would make the condition A='z' or '1'='1' and match all three
    // rows. Bound, it is compared with A as one whole value and matches none, which gives a null
    // handle with no error.
    const char *crafted[] = {"z' or '1'='1"};
    EXPECT_EQ(QVB_sqldirect_params("select B from T where A=?", 1, crafted), nullptr);
    EXPECT_EQ(QVB_GetLastError(), 0);

    // The texts are copied: later rows still see them after the caller's
    // buffers are gone.
    std::string a = "z", b = "阪神";
    const char *two[] = {a.c_str(), b.c_str()};
    h = QVB_sqldirect_params("select B from T where A in (?, ?) order by B", 2, two);
    ASSERT_NE(h, nullptr);
    a.assign(8, 'q');
    b.assign(8, 'q');
    // Reading the only column also moves to the next row, so 0 here means that another row is
    // waiting. The same call then reads B=3 and returns 1.
    EXPECT_EQ(QVB_sqlgetdata(h, 1, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "2");
    EXPECT_EQ(QVB_sqlgetdata(h, 1, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "3");
    QVB_freehstmt(h);

    EXPECT_EQ(QVB_reccnt_params("select count(*) from T where A=?", 1, crafted), 0);
    const char *one[] = {"1"};
    // The parameter is the text "1", but SQLite applies the INTEGER column's numeric affinity to
    // it before comparing. B>1 therefore finds 2 and 3. Compared as text it would find nothing,
    // since SQLite orders every text above every number.
    EXPECT_EQ(QVB_reccnt_params("select count(*) from T where B>?", 1, one), 2);
    EXPECT_EQ(QVB_reccnt_params("select count(*) from T", 0, nullptr), 3);
    // A failed count is -1, which keeps it apart from a true count of 0 such as the one for the
    // crafted text above.
    EXPECT_EQ(QVB_reccnt_params("select count(*) fro T", 0, nullptr), -1);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_SQL);
    QVHSTMT n = QVB_sqldirect_nofetch_params("insert into T values (?, 4)", 1, quoted);
    ASSERT_NE(n, nullptr);
    QVB_freehstmt(n);
    // Two rows match now: the one from the setup with B=1 and the one just inserted through a
    // bound text with B=4.
    EXPECT_EQ(QVB_reccnt_params("select count(*) from T where A=?", 1, quoted), 2);
}

TEST_F(Statements, ReadingRowsColumnByColumn)
{
    open_fresh();
    exec("create table T (A TEXT(4), B INTEGER, C TEXT(8))");
    exec("insert into T values ('a1', 1, 'c1'), ('a2', 2, 'c2')");
    QVHSTMT h = QVB_sqldirect("select A, B, C from T order by B");
    ASSERT_NE(h, nullptr);
    // Two rows of three columns give 3.
    EXPECT_EQ(QVB_rowcount(h), 3);
    char buf[16];
    // One step per read: the column, the expected result and the expected text. Column 3 is the
    // last, so reading it moves to the next row, and the following read of column 1 gives "a2".
    // The result is 1 just for the last column of the last row.
    struct Step {
        int col;
        int result;
        const char *value;
    } steps[] = {{1, 0, "a1"}, {2, 0, "1"}, {3, 0, "c1"}, {1, 0, "a2"}, {2, 0, "2"}, {3, 1, "c2"}};
    for (const Step &s : steps) {
        // Cleared before each read, so that a call which writes nothing cannot pass on text left
        // by the step before.
        buf[0] = '\0';
        EXPECT_EQ(QVB_sqlgetdata2(h, 3, s.col, buf, sizeof buf), s.result) << s.value;
        EXPECT_STREQ(buf, s.value);
    }
    QVB_freehstmt(h);
}

TEST_F(Statements, ColumnChecksAndKinds)
{
    open_fresh();
    exec("create table T (A TEXT(4), B INTEGER, C MEMO, D REAL)");
    // SQLite does not enforce the length in TEXT(4), so all eight characters are stored and can be
    // longer than a reader's buffer.
    exec("insert into T values ('abcdefgh', 12, 'memo', 1.5)");
    char buf[16] = "";
    QVHSTMT h = QVB_sqldirect("select A, B, C from T");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(QVB_sqlgetdata2(h, 3, 4, buf, sizeof buf), -1); // beyond the columns
    EXPECT_EQ(QVB_sqlgetdata2(h, 3, 0, buf, sizeof buf), -1);
    EXPECT_EQ(QVB_sqlgetdata(h, 4, buf, sizeof buf), -1);
    // A text longer than the buffer is cut and read with success.
    char small[4];
    // Four bytes hold three characters and the terminator, so "abcdefgh" is read as "abc". The
    // result gives no sign of the cut; a caller that must notice it has to compare lengths itself.
    EXPECT_EQ(QVB_sqlgetdata2(h, 3, 1, small, sizeof small), 0);
    EXPECT_STREQ(small, "abc");
    // An integer column becomes its decimal text, by every reader.
    EXPECT_EQ(QVB_sqlgetdata(h, 2, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "12");
    EXPECT_EQ(QVB_sqlgetdata3(h, 1, 3, 2, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "12");
    // SQLite gives a column declared MEMO numeric affinity, but 'memo' cannot be turned into a
    // number and stays text.
    EXPECT_EQ(db_column_kind(h, 3), 0); // MEMO is text
    QVB_freehstmt(h);

    h = QVB_sqldirect("select D, B / 8, count(*), A || 'x' from T");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(db_column_kind(h, 1), -1); // REAL: neither text nor integer
    EXPECT_EQ(QVB_sqlgetdata2(h, 4, 1, buf, sizeof buf), -1);
    // SQLite divides the integers 12 / 8 to the integer 1, yet the kind is -1. The kind therefore
    // cannot be predicted from the type of the value alone.
    EXPECT_EQ(db_column_kind(h, 2), -1); // a quotient is not an integer
    EXPECT_EQ(db_column_kind(h, 3), 1);
    EXPECT_EQ(db_column_kind(h, 4), 0);
    QVB_freehstmt(h);
}

// At two bytes per kanji the text takes five bytes, while buf has room for four and the
// terminator. A plain cut would keep half of the last character, so that character is dropped
// whole and three bytes remain.
TEST_F(Statements, CutTextsKeepDoubleByteCharactersWhole)
{
    open_fresh();
    exec("create table T (A TEXT(8))");
    exec("insert into T values ('a阪神')");
    char buf[5];
    QVHSTMT h = QVB_sqldirect("select A from T");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(QVB_sqlgetdata(h, 1, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "a阪");
    QVB_freehstmt(h);
}

// NULL is not reported: the results are 0 and then 1, just as for a row with values. A caller must
// preset the buffer, or it will take the text of an earlier read for the column's value.
TEST_F(Statements, NullLeavesTheBufferUnchanged)
{
    open_fresh();
    exec("create table T (A TEXT(4), B INTEGER)");
    exec("insert into T values (NULL, NULL)");
    QVHSTMT h = QVB_sqldirect("select A, B from T");
    ASSERT_NE(h, nullptr);
    char buf[8] = "keep";
    EXPECT_EQ(QVB_sqlgetdata(h, 1, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "keep");
    EXPECT_EQ(QVB_sqlgetdata(h, 2, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "keep");
    QVB_freehstmt(h);
}

// Three rows and five columns keep the two possible counts apart. A null handle gives -1 for the
// count and is accepted by QVB_freehstmt.
TEST_F(Statements, RowcountIsTheNumberOfColumns)
{
    open_fresh();
    exec("create table T (A INTEGER)");
    exec("insert into T values (1), (2), (3)");
    QVHSTMT h = QVB_sqldirect("select A, A, A, A, A from T");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(QVB_rowcount(h), 5);
    QVB_freehstmt(h);
    EXPECT_EQ(QVB_rowcount(nullptr), -1);
    QVB_freehstmt(nullptr);
}

TEST_F(Statements, BoundColumnsAndTheUnboundEntry)
{
    open_fresh();
    exec("create table T (A TEXT(8), B TEXT(8), C INTEGER)");
    exec("insert into T values ('one', 'skip', 1), ('two', 'skip', NULL)");
    // The members a, b and pad take 6 + 6 + 1 bytes, which puts c at offset 13, not a multiple of
    // four. It is a char array so that the compiler adds no padding, and the test reads it with
    // memcpy for the same reason.
    struct Rec {
        char a[6];
        char b[6];
        char pad; // an int field need not be aligned
        char c[4];
    } rec;
    // A known fill shows afterwards which bytes a fetch has left alone.
    std::memset(&rec, 'x', sizeof rec);
    // An entry's place in the table decides its column. The unbound second entry still uses up
    // column 2, so the third entry and ind[2] belong to C. Leaving it out would put B into the int
    // field.
    const QVB_BIND table[] = {{QVB_BIND_TEXT, offsetof(Rec, a), 6},
                              {3, offsetof(Rec, b), 6},
                              {QVB_BIND_INT, offsetof(Rec, c), 0},
                              {QVB_BIND_END, 0, 0}};
    int ind[3] = {0, 0, 0};
    // No row has been fetched yet, so the columns can be bound before the first QVB_Fetch, which
    // then delivers the first row rather than the second.
    QVHSTMT h = QVB_sqldirect_nofetch("select A, B, C from T order by A");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(QVB_bind(h, table, &rec, ind), 0);
    ASSERT_EQ(QVB_Fetch(h), 1);
    EXPECT_STREQ(rec.a, "one");
    EXPECT_EQ(rec.b[0], 'x'); // type 3 binds nothing
    int c;
    std::memcpy(&c, rec.c, sizeof c);
    EXPECT_EQ(c, 1);
    // For a text the indicator receives its length, 3 for "one"; for a NULL it receives
    // QVB_NULL_DATA, as for C in the second row.
    EXPECT_EQ(ind[0], 3);
    ASSERT_EQ(QVB_Fetch(h), 1);
    EXPECT_STREQ(rec.a, "two");
    EXPECT_EQ(ind[2], QVB_NULL_DATA);
    EXPECT_EQ(QVB_Fetch(h), 0);
    // Fetching past the end must keep giving 0. SQLite's own step would run a finished statement
    // again from its first row, so a loop that fetched once too often would see the rows twice.
    EXPECT_EQ(QVB_Fetch(h), 0);
    QVB_freehstmt(h);
}

TEST_F(Statements, ParametersAreReadAtEachExecution)
{
    open_fresh();
    exec("create table T (A TEXT(8), B INTEGER, C TEXT(4))");
    QVHSTMT ins = nullptr;
    ASSERT_EQ(db_prepare(&ins, "insert into T values (?, ?, ?)"), 0);
    char a[9] = "", field[4];
    int b = 0, a_ind = 0, b_ind = 0, c_ind = 0;
    // Binding records the addresses of the variable and its indicator, not their contents. Both
    // must stay alive and in place until the last execute, and each db_execute reads them anew.
    db_bind_text_param(ins, 1, a, &a_ind);
    db_bind_int_param(ins, 2, &b, &b_ind);
    db_bind_text_param(ins, 3, field, &c_ind);
    // Binding a text sets its indicator to QVB_NTS, overwriting the 0 given above, so a length or
    // a NULL mark has to be assigned after the bind.
    EXPECT_EQ(a_ind, QVB_NTS);
    struct Row {
        const char *a;
        int b;
        int a_ind;
        int b_ind;
    } rows[] = {{"O'Neil", 1, QVB_NTS, 0}, {"", 2, QVB_NULL_DATA, QVB_NULL_DATA}, {"三", 3, QVB_NTS, 0}};
    for (const Row &r : rows) {
        std::strcpy(a, r.a);
        b = r.b;
        a_ind = r.a_ind;
        b_ind = r.b_ind;
        std::memcpy(field, "ab  ", 4); // a fixed field, no terminator
        // An explicit length of 2 stores "ab" and leaves out the two blanks. QVB_NTS would be
        // wrong here, since field has no terminator and the search for one would run past its end.
        c_ind = 2;
        EXPECT_EQ(db_execute(ins), 0);
    }
    db_drop_statement(&ins);
    EXPECT_EQ(ins, nullptr);
    EXPECT_EQ(scalar("select A from T where B=1"), "O'Neil");
    EXPECT_EQ(count("select count(*) from T where A is null and B is null"), 1);
    EXPECT_EQ(scalar("select A from T where B=3"), "三");
    EXPECT_EQ(count("select count(*) from T where C='ab'"), 3);
}

TEST_F(Statements, ProbeByExecuteFetch)
{
    open_fresh();
    exec("insert into QVDEN1 (RACECD, MKDATE) values ('052002120811', 20021201)");
    QVHSTMT probe = nullptr;
    ASSERT_EQ(db_prepare(&probe, "select MKDATE from QVDEN1 where RACECD=?;"), 0);
    char key[13] = "052002120811";
    int ind = 0, mkdate = 0;
    db_bind_text_param(probe, 1, key, &ind);
    db_bind_int_column(probe, 1, &mkdate, nullptr);
    // Each call runs the statement afresh with the current key and fetches its first row into
    // mkdate. DB_ROW means found and DB_DONE means no such row, so one prepared probe serves any
    // number of keys.
    EXPECT_EQ(db_execute_fetch(probe), DB_ROW);
    EXPECT_EQ(mkdate, 20021201);
    std::strcpy(key, "052002120812");
    EXPECT_EQ(db_execute_fetch(probe), DB_DONE);
    db_drop_statement(&probe);
    EXPECT_EQ(db_execute_fetch(nullptr), DB_FAIL);
}

TEST_F(Statements, FailuresLeaveNoStatementBehind)
{
    open_fresh();
    // A non-null start value shows that a failure overwrites the handle. It also shows that the
    // old value is not released first, as a call that followed this pointer would crash.
    QVHSTMT h = reinterpret_cast<QVHSTMT>(1);
    EXPECT_EQ(db_run(&h, "select * from NOTABLE"), DB_FAIL);
    EXPECT_EQ(h, nullptr);
    h = reinterpret_cast<QVHSTMT>(1);
    EXPECT_EQ(db_prepare(&h, "select * from NOTABLE where A=?"), -1);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(db_exec_once("insert into QVBASYO values (NULL, 'x')"), -1); // a key is never NULL
    db_drop_statement(nullptr);
}

TEST_F(Statements, OneStatementPerText)
{
    open_fresh();
    exec("create table T (A INTEGER)");
    // SQLite compiles just the first statement of a text and returns the rest. The text is refused
    // before anything runs: the count of 0 shows that the insert did not happen and that T still
    // exists. A closing semicolon and blanks are accepted.
    EXPECT_EQ(QVB_sqldirect_nofetch("insert into T values (1); drop table T"), nullptr);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_SQL);
    EXPECT_EQ(count("select count(*) from T"), 0);
    EXPECT_EQ(db_exec_once("insert into T values (2);  "), 0);
}

TEST_F(Statements, CountsAndTheirFailures)
{
    open_fresh();
    exec("insert into QVBASYO (BASYOCD, NAIYO) values ('05', '中山')");
    EXPECT_EQ(db_count_where("QVBASYO", "BASYOCD = '05'"), 1);
    EXPECT_EQ(db_count_sql("select count(*) from QVBASYO where BASYOCD='99'"), 0);
    EXPECT_EQ(db_count_sql("select count(*) from NOTABLE"), -1);
    // A count query must deliver a row. One without any is a failure, not a count of 0.
    EXPECT_EQ(QVB_reccnt_direct("select 1 where 0"), -1); // no row
}

TEST_F(Statements, CommitAndRollback)
{
    open_fresh();
    exec("insert into QVBASYO (BASYOCD, NAIYO) values ('01', '阪神')");
    EXPECT_TRUE(db_in_write_transaction());
    EXPECT_EQ(QVB_commit(1), 0);
    EXPECT_FALSE(db_in_write_transaction());
    exec("insert into QVBASYO (BASYOCD, NAIYO) values ('02', '中京')");
    exec("update QVBASYO set NAIYO='x' where BASYOCD='01'");
    // The row '01' was committed before these two changes, so it survives with its old name while
    // '02' disappears.
    EXPECT_EQ(QVB_commit(0), 0); // rolls back both
    EXPECT_EQ(count("select count(*) from QVBASYO where BASYOCD in ('01','02')"), 1);
    EXPECT_EQ(scalar("select NAIYO from QVBASYO where BASYOCD='01'"), "阪神");
    EXPECT_EQ(QVB_commit(1), 0); // nothing open
}

TEST_F(Statements, EndCommitsWhatIsOpenAndIsHarmlessWhenClosed)
{
    // Nothing is open yet, and the call must do nothing.
    QVB_end();
    open_fresh();
    exec("insert into QVBASYO (BASYOCD, NAIYO) values ('03', '小倉')");
    QVHSTMT held = QVB_sqldirect("select BASYOCD from QVBASYO");
    ASSERT_NE(held, nullptr);
    // The open insert is committed although a statement is still held; the count after the restart
    // shows it.
    QVB_end();
    QVB_end();
    // A handle kept over the end fails instead of touching a closed file.
    char buf[8];
    EXPECT_EQ(QVB_sqlgetdata(held, 1, buf, sizeof buf), -1);
    // QVB_Fetch gives 0 here, the same as at the end of the rows, while QVB_sqlgetdata gives -1.
    // The handle still has to be freed.
    EXPECT_EQ(QVB_Fetch(held), 0);
    QVB_freehstmt(held);
    ASSERT_EQ(QVB_start(path.c_str()), 1);
    EXPECT_EQ(count("select count(*) from QVBASYO where BASYOCD='03'"), 1);
}

TEST_F(Statements, ReadsOpenNoTransactionWritesOpenOne)
{
    open_fresh();
    QVHSTMT h = QVB_sqldirect("select count(*) from QVSEI1");
    ASSERT_NE(h, nullptr);
    QVB_freehstmt(h);
    EXPECT_FALSE(db_in_write_transaction());
    // SQLite reports autocommit while no transaction of any sort is open, so this also rules out a
    // read transaction left behind.
    EXPECT_TRUE(sqlite3_get_autocommit(db_handle()));
    h = QVB_sqldirect_nofetch("insert into QVBASYO (BASYOCD, NAIYO) values ('04', '東京')");
    ASSERT_NE(h, nullptr);
    QVB_freehstmt(h);
    EXPECT_TRUE(db_in_write_transaction());
    QVB_commit(1);
    // A first write that fails does not keep the file locked for writing.
    EXPECT_EQ(QVB_sqldirect_nofetch("insert into QVBASYO (BASYOCD, NAIYO) values ('04', 'again')"), nullptr);
    EXPECT_FALSE(db_in_write_transaction());
    // A later one keeps what came before it.
    exec("insert into QVBASYO (BASYOCD, NAIYO) values ('05', '中山')");
    // Only the failed insert is undone. The transaction was opened by the earlier insert of '05'
    // and stays open with that row in it.
    EXPECT_EQ(QVB_sqldirect_nofetch("insert into QVBASYO (BASYOCD, NAIYO) values ('05', 'again')"), nullptr);
    EXPECT_TRUE(db_in_write_transaction());
    QVB_commit(1);
    EXPECT_EQ(scalar("select NAIYO from QVBASYO where BASYOCD='05'"), "中山");
}

TEST_F(Statements, AutocommitConnectionCommitsEachStatement)
{
    open_fresh();
    QVB_end();
    ASSERT_EQ(QVB_start_c(path.c_str()), 1);
    exec("insert into QVBASYO (BASYOCD, NAIYO) values ('06', '福島')");
    EXPECT_FALSE(db_in_write_transaction());
    // Nothing is open to roll back, so this succeeds and the row remains.
    EXPECT_EQ(QVB_commit(0), 0);
    EXPECT_EQ(count("select count(*) from QVBASYO where BASYOCD='06'"), 1);
    // Switching a manual connection to autocommit commits what is open.
    QVB_end();
    ASSERT_EQ(QVB_start(path.c_str()), 1);
    exec("insert into QVBASYO (BASYOCD, NAIYO) values ('07', '新潟')");
    EXPECT_EQ(db_set_manual_commit(0), DB_OK);
    EXPECT_FALSE(db_in_write_transaction());
    // The mode is not taken as a plain true or false: 2 is refused.
    EXPECT_EQ(db_set_manual_commit(2), DB_FAIL);
}

TEST_F(Statements, ReadScopeSeesOneStateAndNests)
{
    open_fresh();
    // Scopes are counted, and the snapshot is a SQLite transaction that ends with the outermost
    // one. After two begins the first end leaves autocommit off, and the second turns it on again.
    EXPECT_EQ(QVB_begin_read(), 0);
    EXPECT_EQ(QVB_begin_read(), 0);
    EXPECT_EQ(count("select count(*) from QVSEI1"), 0);
    QVB_end_read();
    EXPECT_FALSE(sqlite3_get_autocommit(db_handle()));
    QVB_end_read();
    EXPECT_TRUE(sqlite3_get_autocommit(db_handle()));
    // A write inside a snapshot stays in the write transaction.
    {
        qv::ReadScope scope;
        exec("insert into QVBASYO (BASYOCD, NAIYO) values ('08', '札幌')");
    }
    EXPECT_TRUE(db_in_write_transaction());
    EXPECT_EQ(QVB_commit(1), 0);
    QVB_end_read(); // unmatched: nothing
    QVB_end();
    EXPECT_EQ(QVB_begin_read(), -1);
}

// The hook is a plain function pointer and cannot carry state, so the messages are collected in a
// static member. They outlast a test and must be cleared before use. Each message is copied into a
// string, so it stays valid after the call.
struct HookRecord {
    static std::vector<std::string> messages;
    static void hook(const char *message, int) { messages.push_back(message); }
};
std::vector<std::string> HookRecord::messages;

TEST_F(Statements, StartFailureIsReportedAndLeavesNothingOpen)
{
    HookRecord::messages.clear();
    QVB_SetErrorHook(HookRecord::hook);
    EXPECT_EQ(QVB_start((dir + "/missing.mdb").c_str()), 0);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_CONNECT);
    EXPECT_FALSE(db_is_connected());
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the next line opens it.
    std::ofstream(dir + "/junk.mdb") << "this is not a database file, it only has a name like one";
    EXPECT_EQ(QVB_start_c((dir + "\\junk.mdb").c_str()), 0);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_CONNECT);
    EXPECT_FALSE(db_is_connected());
    // One message for each failed start. The check comes before the QVB_sqldirect below, so
    // whatever that call reports is not counted.
    EXPECT_EQ(HookRecord::messages.size(), 2u);
    EXPECT_EQ(QVB_sqldirect("select 1"), nullptr);
    EXPECT_EQ(QVB_SetErrorHook(nullptr), HookRecord::hook);
}

TEST_F(Statements, NotAUri)
{
    // A file whose name begins with "file:" is a file, not a URI.
    std::string odd = dir + "/file:odd.mdb";
    ASSERT_EQ(QVB_mk_DBfile(odd.c_str()), 1);
    // The name must begin with "file:" to matter, so the file is opened relative to its own
    // directory. Read as a URI, the name would mean odd.mdb, which does not exist.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    EXPECT_EQ(QVB_start("file:odd.mdb"), 1);
    QVB_end();
    ASSERT_EQ(chdir(".."), 0);
}

TEST_F(Statements, CountVariants)
{
    open_fresh();
    exec("delete from QVBASYO"); // the course rows every start adds
    exec("insert into QVBASYO (BASYOCD, NAIYO) values ('05', 'x'), ('06', 'y')");
    EXPECT_EQ(db_count_table("QVBASYO"), 2);
    EXPECT_EQ(db_count_table("NOTABLE"), -1);
    QVHSTMT h = nullptr;
    ASSERT_EQ(db_prepare(&h, "select count(*) from QVBASYO where BASYOCD > ?"), 0);
    char code[3] = "05";
    int ind = 0;
    db_bind_text_param(h, 1, code, &ind);
    // Codes above '05' leave just '06'. After the change to '04' the same statement counts both
    // rows, so each count rereads the parameter and starts from a clean statement.
    EXPECT_EQ(db_count_prepared(h), 1);
    code[1] = '4';
    EXPECT_EQ(db_count_prepared(h), 2);
    db_drop_statement(&h);
    EXPECT_EQ(db_count_prepared(nullptr), -1);
}

TEST_F(Statements, ATextUsedAgainStaysPreparedAmongTextsUsedOnce)
{
    open_fresh();
    // How many times the engine statement behind a text has run so far: a
    // statement kept between uses counts on, a fresh one starts again.
    auto runs_of = [](const char *sql) {
        QVHSTMT h = QVB_sqldirect(sql);
        EXPECT_NE(h, nullptr);
        int runs = h ? sqlite3_stmt_status(h->stmt.get(), SQLITE_STMTSTATUS_RUN, 0) : -1;
        QVB_freehstmt(h);
        return runs;
    };
    const char *busy = "select count(*) from QVSEI1";
    int first = runs_of(busy);
    // More texts used once than the connection keeps prepared.
    for (int i = 0; i < 600; ++i) {
        QVB_freehstmt(QVB_sqldirect(("select " + std::to_string(i)).c_str()));
        runs_of(busy);
    }
    // The loop ran the text 600 times and this call adds one. Had it been dropped and prepared
    // again on the way, the counter would have restarted and the sum would fall short.
    EXPECT_EQ(runs_of(busy), first + 601);
}

} // namespace
