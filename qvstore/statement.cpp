// Statements: preparation, deferred binding, execution, fetch and column
// reads, and the exported statement functions over them.
#include "qvstore/schema.h"
#include "qvstore/sql_adapt.h"
#include "qvstore/statement.h"

#include "qvutil/qvutil.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qv::store {

namespace {

using Row = QvbStatement::Row;

// Takes the tail that sqlite3_prepare_v2 leaves behind its first statement. "; \r\n" passes and ";
// Select 1" does not; a trailing SQL comment counts as more text too. A null pointer passes like
// an empty tail.
bool only_blanks_or_semicolons(const char *p)
{
    for (; p && *p; ++p)
        if (*p != ';' && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
            return false;
    return true;
}

// Columns count from 1 here, while the engine's own calls count from 0. A statement without result
// columns, such as an insert, has a count of 0, so no n is accepted for it.
bool valid_column(const QvbStatement *h, int n)
{
    return h && h->stmt && n >= 1 && n <= sqlite3_column_count(h->stmt.get());
}

// A pending row does not count: execute has stepped onto it, but the caller gets it only through
// fetch. The engine's column values are readable just while this holds.
bool on_row(const QvbStatement *h) { return h && h->stmt && h->row == Row::current; }

// Reads the addresses that bind_param recorded, so the caller's variables must still exist at each
// execution and their values at that moment are used. Texts are bound as SQLITE_STATIC, without a
// copy: they must also stay unchanged while the rows are being fetched, not only during this call.
int bind_params(QvbStatement *h)
{
    sqlite3_stmt *st = h->stmt.get();
    for (std::size_t i = 0; i < h->params.size(); ++i) {
        const QvbStatement::Param &p = h->params[i];
        int n = static_cast<int>(i) + 1;
        int rc = SQLITE_OK;
        // Without an indicator a text is taken as NUL-terminated. QVB_NULL_DATA binds NULL
        // whatever the address holds; for a text, another value of 0 or more is its length in
        // bytes, so 3 with "ABCDE" binds "ABC".
        int ind = p.indicator ? *p.indicator : QVB_NTS;
        if (p.kind == QVB_BIND_TEXT) {
            const char *text = static_cast<const char *>(p.addr);
            if (!text || ind == QVB_NULL_DATA)
                rc = sqlite3_bind_null(st, n);
            else
                rc =
                    sqlite3_bind_text(st, n, text, ind >= 0 ? ind : static_cast<int>(std::strlen(text)), SQLITE_STATIC);
        } else if (p.kind == QVB_BIND_INT) {
            if (!p.addr || ind == QVB_NULL_DATA)
                rc = sqlite3_bind_null(st, n);
            else {
                // Copied bytewise because the address may be a field inside a packed record, where
                // reading it through an int pointer could be a misaligned access.
                int value;
                std::memcpy(&value, p.addr, sizeof value);
                rc = sqlite3_bind_int(st, n, value);
            }
        }
        if (rc != SQLITE_OK)
            return DB_FAIL;
    }
    return DB_OK;
}

// Writes the current row into the bound columns.
void copy_bound_columns(QvbStatement *h)
{
    sqlite3_stmt *st = h->stmt.get();
    for (std::size_t i = 0; i < h->columns.size(); ++i) {
        const QvbStatement::Column &c = h->columns[i];
        int n = static_cast<int>(i);
        if (c.kind == QvbStatement::kUnbound)
            continue;
        // A NULL leaves the caller's variable as it was, with the value of the previous row if
        // there was one. The indicator is the only sign of it.
        if (sqlite3_column_type(st, n) == SQLITE_NULL) {
            if (c.indicator)
                *c.indicator = QVB_NULL_DATA;
            continue;
        }
        if (c.kind == QVB_BIND_TEXT) {
            const char *text = reinterpret_cast<const char *>(sqlite3_column_text(st, n));
            // Asked after sqlite3_column_text, so that it is the length of the text form just
            // produced, in bytes and without the terminator.
            int len = sqlite3_column_bytes(st, n);
            if (c.size > 0)
                qv::cp932_copy(static_cast<char *>(c.addr), c.size, std::string_view(text, len));
            // The full length of the stored text, not what fitted: a text of 12 bytes read into a
            // buffer of 9 gives 12, which shows the caller that it was cut. A column bound with
            // size 0 gets this length alone.
            if (c.indicator)
                *c.indicator = len;
        } else {
            int value = sqlite3_column_int(st, n);
            std::memcpy(c.addr, &value, sizeof value); // fields of records need not be aligned
            if (c.indicator)
                *c.indicator = static_cast<int>(sizeof(int));
        }
    }
}

// Runs the statement afresh with the current parameter values: DB_OK (a row
// may wait) or DB_FAIL.
int execute(QvbStatement *h)
{
    if (!h || !h->stmt)
        return DB_FAIL;
    sqlite3_stmt *st = h->stmt.get();
    // The engine refuses to bind to a statement that was stepped and not reset, so this has to
    // come before bind_params. Any row still open from the last execution is given up here.
    sqlite3_reset(st);
    h->row = Row::unexecuted;
    bool began = false;
    // Parameters are bound first, so that a bad one fails before a transaction is opened. began
    // becomes true only if this call opened the transaction, which decides about the rollback
    // further down.
    if (bind_params(h) != DB_OK || qv::store::begin_write_if_needed(st, &began) != SQLITE_OK)
        return DB_FAIL;
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        // The engine runs a query by stepping to its first row, so that row is already there. It
        // is marked pending for the first fetch to hand out without another step; otherwise it
        // would be skipped.
        h->row = Row::pending;
        return DB_OK;
    }
    if (rc != SQLITE_DONE)
        db_note_engine_reason(); // the step's own message, before the reset
    sqlite3_reset(st);
    // An insert, update or empty query ends here, and a later fetch answers DB_DONE without
    // touching the engine.
    h->row = Row::done;
    if (rc == SQLITE_DONE)
        return DB_OK;
    // A write that failed first in its transaction leaves nothing to keep:
    // the write lock is given back at once rather than held until a commit.
    if (began)
        qv::store::exec_raw("ROLLBACK");
    return DB_FAIL;
}

// The next row: DB_ROW, DB_DONE or DB_FAIL.
int fetch(QvbStatement *h)
{
    if (!h || !h->stmt)
        return DB_FAIL;
    // For a query with two rows, execute steps to row 1 and leaves it pending; the first fetch
    // hands it out, the second steps to row 2, the third meets the end and gives DB_DONE. Further
    // fetches stay at Row::done: a step on the finished statement would run the whole query again
    // from its start.
    switch (h->row) {
    case Row::unexecuted: return DB_FAIL;
    case Row::done: return DB_DONE;
    case Row::pending:
        h->row = Row::current;
        copy_bound_columns(h);
        return DB_ROW;
    case Row::current: break;
    }
    int rc = sqlite3_step(h->stmt.get());
    if (rc == SQLITE_ROW) {
        copy_bound_columns(h);
        return DB_ROW;
    }
    if (rc != SQLITE_DONE)
        db_note_engine_reason();
    // Resetting ends the engine's read of the tables at once, rather than when the handle is
    // freed.
    sqlite3_reset(h->stmt.get());
    h->row = Row::done;
    return rc == SQLITE_DONE ? DB_DONE : DB_FAIL;
}

// Ends the current execution but keeps the prepared statement and its parameter and column
// bindings, so that the handle can be executed again. Until then fetch fails and no column can be
// read.
void close_cursor(QvbStatement *h)
{
    if (h && h->stmt) {
        sqlite3_reset(h->stmt.get());
        h->row = Row::unexecuted;
    }
}

// The shared part of the three column readers: the column's kind, or
// kAskKind to ask the statement.
constexpr int kAskKind = -2;
// Returns 0 when the value was read and a row is current, 1 when it was the last column of the
// last row, and -1 on failure. Reading column ncols also moves to the next row, so the caller must
// read the columns it wants before that one. With 3 columns and 2 rows, column 3 of the first row
// gives 0 and row 2 is then current; column 3 of the second row gives 1.
int get_data(QVHSTMT h, int kind, int ncols, int col, char *buf, int size)
{
    if (!on_row(h) || !buf || size < 1 || col < 1 || col > ncols || !valid_column(h, col))
        return -1;
    if (kind == kAskKind)
        kind = db_column_kind(h, col);
    if (kind == DB_COLUMN_INT) {
        // A NULL leaves buf unchanged and still counts as read, just as db_get_text does for
        // texts.
        if (sqlite3_column_type(h->stmt.get(), col - 1) != SQLITE_NULL)
            std::snprintf(buf, size, "%d", sqlite3_column_int(h->stmt.get(), col - 1));
    } else if (kind == DB_COLUMN_TEXT) {
        if (db_get_text(h, col, buf, size) != DB_OK)
            return -1;
    } else {
        return -1;
    }
    // The value is already in buf at this point, so the fetch below may replace the row it came
    // from.
    if (col != ncols)
        return 0;
    int r = fetch(h);
    if (r == DB_FAIL) {
        db_set_last_error(QVB_ERR_SQL);
        return -1;
    }
    return r == DB_ROW ? 0 : 1;
}

} // namespace

// The handle comes back unexecuted and without bindings of its own. On failure the result is null
// and *error, if given, holds the reason; on success *error is not written.
std::unique_ptr<QvbStatement> prepare_statement(const char *sql, std::string *error)
{
    sqlite3 *db = db_handle();
    if (!db || !sql) {
        if (error)
            *error = "not connected";
        return nullptr;
    }
    // The cache is searched by the text as the caller wrote it, before adapt_access_sql, so a hit
    // saves both the adaptation and the engine's parsing. The handle keeps that same text, under
    // which its destructor gives the statement back.
    if (SqliteStmtPtr kept = take_cached_statement(sql)) {
        auto h = std::make_unique<QvbStatement>();
        h->stmt = std::move(kept);
        h->text = sql;
        return h;
    }
    std::string text = adapt_access_sql(sql);
    sqlite3_stmt *raw = nullptr;
    const char *tail = nullptr;
    int rc = sqlite3_prepare_v2(db, text.c_str(), static_cast<int>(text.size()), &raw, &tail);
    SqliteStmtPtr st(raw);
    // The engine reports success with a null statement for a text that is blank or holds only a
    // comment; that is refused as well.
    if (rc != SQLITE_OK || !st) {
        if (rc != SQLITE_OK)
            db_note_engine_reason();
        if (error)
            *error = rc != SQLITE_OK ? sqlite3_errmsg(db) : "empty statement";
        return nullptr;
    }
    // One statement per text: anything after it is refused, not ignored.
    if (!only_blanks_or_semicolons(tail)) {
        if (error)
            *error = "more than one statement";
        return nullptr;
    }
    auto h = std::make_unique<QvbStatement>();
    h->stmt = std::move(st);
    h->text = sql;
    return h;
}

} // namespace qv::store

using namespace qv::store;

// Fills columns with views, not copies. Texts point into the engine's memory and integers into
// h->row_numbers, so they hold only until the statement is stepped, reset or freed, or this is
// called again for it. Returns -1 if there is no current row or a column is neither text nor
// integer; columns may then be partly filled.
int qv::row_texts(QVHSTMT h, std::vector<std::string_view> &columns)
{
    columns.clear();
    if (!on_row(h))
        return -1;
    sqlite3_stmt *st = h->stmt.get();
    const int n = sqlite3_column_count(st);
    // Sized before the loop because the views point into these strings: growing the list midway
    // could move them, and a short number is usually stored inside the string object itself.
    h->row_numbers.resize(static_cast<std::size_t>(n));
    columns.reserve(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        const int kind = db_column_kind(h, j + 1);
        if (kind == DB_COLUMN_OTHER)
            return -1; // as QVB_sqlgetdata: neither text nor integer
        // One look at the column's value serves its type, text and length
        // (the connection is used by one thread, without the engine's mutex).
        sqlite3_value *value = sqlite3_column_value(st, j);
        if (sqlite3_value_type(value) == SQLITE_NULL) {
            // NULL becomes an empty view, so a caller cannot tell it from an empty text by its
            // length.
            columns.emplace_back();
        } else if (kind == DB_COLUMN_INT) {
            std::string &number = h->row_numbers[static_cast<std::size_t>(j)];
            number = std::to_string(sqlite3_value_int(value));
            columns.emplace_back(number);
        } else {
            const char *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
            columns.emplace_back(text ? std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(value)))
                                      : std::string_view());
        }
    }
    return 0;
}

// 1 for a row, 0 at the end, -1 on failure with the last error set. QVB_Fetch, by contrast,
// answers 0 for both the end and a failure.
int qv::next_row(QVHSTMT h)
{
    int r = fetch(h);
    if (r == DB_FAIL) {
        db_set_last_error(QVB_ERR_SQL);
        return -1;
    }
    return r == DB_ROW ? 1 : 0;
}

namespace qv::store {

// Offers the prepared statement to the cache instead of finalizing it here. Every way a handle
// ends passes through this, including the early returns of functions that hold it in a unique_ptr.
QvbStatement::~QvbStatement()
{
    if (stmt)
        qv::store::keep_cached_statement(std::move(text), std::move(stmt));
}

// ---- Internal statement operations -------------------------------------------------

int db_exec_once(const char *sql)
{
    // The handle lives only for this call, so no rows can be fetched. The text is stepped once: a
    // write runs completely, a query only to its first row.
    std::unique_ptr<QvbStatement> st = qv::store::prepare_statement(sql);
    if (!st)
        return DB_FAIL;
    return execute(st.get());
}

// On success the caller owns *var and must free it with db_drop_statement or QVB_freehstmt; on
// failure it is null. A first row, if any, is waiting for db_fetch.
int db_run(QVHSTMT *var, const char *sql)
{
    if (!var)
        return DB_FAIL;
    *var = nullptr;
    // Held by the unique_ptr until it has run, so a failed execution frees it, and only a
    // statement that ran is adopted.
    std::unique_ptr<QvbStatement> st = qv::store::prepare_statement(sql);
    if (!st || execute(st.get()) != DB_OK)
        return DB_FAIL;
    *var = qv::store::adopt_statement(std::move(st));
    return DB_OK;
}

// As db_run, but nothing is executed: the caller binds its parameters and columns to the handle
// and then calls db_execute.
int db_prepare(QVHSTMT *var, const char *sql)
{
    if (!var)
        return DB_FAIL;
    *var = nullptr;
    std::unique_ptr<QvbStatement> st = qv::store::prepare_statement(sql);
    if (!st)
        return DB_FAIL;
    *var = qv::store::adopt_statement(std::move(st));
    return DB_OK;
}

namespace {

// Only records where the value will be; bind_params reads it at each execution. A changed variable
// therefore takes effect at the next db_execute without a new bind, but it must not go out of
// scope before then.
int bind_param(QVHSTMT h, int n, int kind, const void *addr, int *indicator)
{
    if (!h || !h->stmt || n < 1 || n > sqlite3_bind_parameter_count(h->stmt.get()))
        return DB_FAIL;
    // Markers may be bound in any order: binding number 3 first grows the list to 3 entries and
    // leaves 1 and 2 at their defaults. Binding a number again replaces its entry.
    if (h->params.size() < static_cast<std::size_t>(n))
        h->params.resize(n);
    h->params[n - 1] = {kind, addr, indicator};
    return DB_OK;
}

int bind_column(QVHSTMT h, int n, int kind, void *addr, int size, int *indicator)
{
    // A column needs somewhere to write, so a null address is refused here, while a null parameter
    // address is accepted and means NULL. The address has to stay valid for every later fetch.
    if (!valid_column(h, n) || !addr)
        return DB_FAIL;
    if (h->columns.size() < static_cast<std::size_t>(n))
        h->columns.resize(n);
    h->columns[n - 1] = {kind, addr, size, indicator};
    return DB_OK;
}

} // namespace

int db_bind_text_param(QVHSTMT h, int n, const char *text, int *indicator)
{
    // The bind overwrites the indicator, so a length or QVB_NULL_DATA must be stored after this
    // call and before the execution.
    if (indicator)
        *indicator = QVB_NTS;
    return bind_param(h, n, QVB_BIND_TEXT, text, indicator);
}

int db_bind_int_param(QVHSTMT h, int n, const int *value, int *indicator)
{
    // Unlike for a text, the indicator is left as it is: the caller must have set it by the time
    // of the execution, since QVB_NULL_DATA in it binds NULL.
    return bind_param(h, n, QVB_BIND_INT, value, indicator);
}

int db_bind_text_column(QVHSTMT h, int n, char *buf, int size, int *indicator)
{
    return bind_column(h, n, QVB_BIND_TEXT, buf, size, indicator);
}

int db_bind_int_column(QVHSTMT h, int n, int *value, int *indicator)
{
    return bind_column(h, n, QVB_BIND_INT, value, 0, indicator);
}

int db_execute(QVHSTMT h) { return execute(h); }

// Runs the statement and delivers at most one row, through the bound columns only: the cursor is
// closed before returning, so db_get_text and db_get_int find no row. Made for repeated lookups
// with changing parameters. DB_DONE means no row.
int db_execute_fetch(QVHSTMT h)
{
    if (execute(h) != DB_OK) {
        close_cursor(h);
        return DB_FAIL;
    }
    int r = fetch(h);
    close_cursor(h);
    return r;
}

// The one addition to fetch is the last error, which the internal callers of fetch handle for
// themselves.
int db_fetch(QVHSTMT h)
{
    int r = fetch(h);
    if (r == DB_FAIL)
        db_set_last_error(QVB_ERR_SQL);
    return r;
}

int db_column_count(QVHSTMT h)
{
    if (!h || !h->stmt)
        return DB_FAIL;
    return sqlite3_column_count(h->stmt.get());
}

// The declared type of a table column decides, whatever the row holds. An expression such as
// COUNT(*) has none and goes by the value in the current row, so for it the answer is DB_FAIL
// while no row is current.
int db_column_kind(QVHSTMT h, int n)
{
    if (!valid_column(h, n))
        return DB_FAIL;
    sqlite3_stmt *st = h->stmt.get();
    // Every row reads every column: the declared type is parsed once.
    auto index = static_cast<std::size_t>(n - 1);
    // The first call makes room for all columns of the statement, so the reference taken below is
    // not followed by another resize.
    if (h->declared_kinds.size() <= index)
        h->declared_kinds.assign(static_cast<std::size_t>(sqlite3_column_count(st)), QvbStatement::kKindUnknown);
    int &kind = h->declared_kinds[index];
    if (kind == QvbStatement::kKindUnknown) {
        const char *decl = sqlite3_column_decltype(st, n - 1);
        // Only the fact that the column is an expression is remembered, not its kind, because the
        // type of its value can differ from row to row.
        kind = decl ? qv::store::kind_of_declared_type(decl) : QvbStatement::kKindExpression;
    }
    if (kind != QvbStatement::kKindExpression)
        return kind;
    if (h->row != Row::current)
        return DB_FAIL;
    // An expression: by the value's type.
    switch (sqlite3_column_type(st, n - 1)) {
    case SQLITE_INTEGER: return DB_COLUMN_INT;
    case SQLITE_TEXT:
    // A NULL has no type to go by. Calling it text lets the readers succeed and leave the buffer
    // alone, where DB_COLUMN_OTHER would make them fail.
    case SQLITE_NULL: return DB_COLUMN_TEXT;
    default: return DB_COLUMN_OTHER;
    }
}

// A NULL is DB_OK with buf untouched, so a caller that reads many rows into one buffer must clear
// it before each read. Numbers are converted to text by the engine.
int db_get_text(QVHSTMT h, int n, char *buf, int size)
{
    if (!on_row(h) || !valid_column(h, n) || !buf || size < 1)
        return DB_FAIL;
    sqlite3_stmt *st = h->stmt.get();
    if (sqlite3_column_type(st, n - 1) == SQLITE_NULL)
        return DB_OK;
    const char *text = reinterpret_cast<const char *>(sqlite3_column_text(st, n - 1));
    // The value is known not to be NULL here, so a null pointer means that the engine could not
    // produce the text.
    if (!text)
        return DB_FAIL;
    qv::cp932_copy(buf, size, std::string_view(text, sqlite3_column_bytes(st, n - 1)));
    return DB_OK;
}

// NULL gives DB_OK and leaves *value alone, which is why the counting functions set their variable
// before the call.
int db_get_int(QVHSTMT h, int n, int *value)
{
    if (!on_row(h) || !valid_column(h, n) || !value)
        return DB_FAIL;
    if (sqlite3_column_type(h->stmt.get(), n - 1) != SQLITE_NULL) {
        int v = sqlite3_column_int(h->stmt.get(), n - 1);
        std::memcpy(value, &v, sizeof v);
    }
    return DB_OK;
}

// Returns the first column of the first row. A query that gives no row is a failure, but a NULL
// counts as 0: Select MAX(N) on an empty table yields one row with NULL, and the result is 0.
int db_count_sql(const char *sql)
{
    std::unique_ptr<QvbStatement> st = qv::store::prepare_statement(sql);
    if (!st || execute(st.get()) != DB_OK || fetch(st.get()) != DB_ROW)
        return DB_FAIL;
    int value = 0;
    if (db_get_int(st.get(), 1, &value) != DB_OK)
        return DB_FAIL;
    return value;
}

// Both arguments are pieces of SQL and go in as they stand: "T" and "N=1" become "Select COUNT(*)
// from T where N=1".
int db_count_where(const char *table, const char *condition)
{
    if (!table || !condition)
        return DB_FAIL;
    std::string sql = std::string("Select COUNT(*) from ") + table + " where " + condition;
    return db_count_sql(sql.c_str());
}

int db_count_table(const char *table)
{
    if (!table)
        return DB_FAIL;
    return db_count_sql((std::string("Select COUNT(*) from ") + table).c_str());
}

// Counts with a statement the caller prepared and keeps. Every path closes the cursor, so it can
// be called again after the parameter variables change.
int db_count_prepared(QVHSTMT h)
{
    if (execute(h) != DB_OK || fetch(h) != DB_ROW) {
        close_cursor(h);
        return DB_FAIL;
    }
    int value = 0;
    // Read before close_cursor, since the reset ends the row and its values.
    int r = db_get_int(h, 1, &value);
    close_cursor(h);
    return r == DB_OK ? value : DB_FAIL;
}

// Clears the caller's variable, so dropping it twice does nothing the second time.
void db_drop_statement(QVHSTMT *var)
{
    if (!var || !*var)
        return;
    QVB_freehstmt(*var);
    *var = nullptr;
}

// ---- Exported statement functions --------------------------------------------------

namespace {

// The statement on its first row; null without a row (last error as it
// stands) or after a failed fetch (1011), the statement dropped.
QVHSTMT on_first_row(QVHSTMT h)
{
    int r = fetch(h);
    if (r == DB_ROW)
        return h;
    db_drop_statement(&h);
    if (r == DB_FAIL)
        db_set_last_error(QVB_ERR_SQL);
    return nullptr;
}

} // namespace

} // namespace qv::store

extern "C" {

// The handle returned already stands on its first row, so the columns are read before any
// QVB_Fetch. The last error is cleared first so that a null result can be told apart: 0 means that
// there was no row, QVB_ERR_SQL that the statement failed.
QVHSTMT QVB_sqldirect(const char *sql)
{
    return qv::store::guarded(QVB_ERR_SQL, nullptr, [&]() -> QVHSTMT {
        db_set_last_error(0);
        QVHSTMT h = nullptr;
        if (db_run(&h, sql) != DB_OK) {
            db_set_last_error(QVB_ERR_SQL);
            return nullptr;
        }
        return on_first_row(h);
    });
}

// Gives a handle even if there are no rows, as for an insert; QVB_Fetch must come before the first
// column is read. The last error is not cleared, so only a null result tells of failure.
QVHSTMT QVB_sqldirect_nofetch(const char *sql)
{
    return qv::store::guarded(QVB_ERR_SQL, nullptr, [&]() -> QVHSTMT {
        QVHSTMT h = nullptr;
        if (db_run(&h, sql) != DB_OK) {
            db_set_last_error(QVB_ERR_SQL);
            return nullptr;
        }
        return h;
    });
}

namespace {

// Prepares the text, binds copies of the texts to its markers and executes
// it; null on failure (1011).
QVHSTMT run_with_texts(const char *sql, int n, const char *const *texts)
{
    QVHSTMT h = nullptr;
    // texts may be null when n is 0, for a statement without markers.
    if (n < 0 || (n > 0 && !texts) || db_prepare(&h, sql) != DB_OK) {
        db_set_last_error(QVB_ERR_SQL);
        return nullptr;
    }
    // All copies are made before the first is bound. The handle records their addresses, and a
    // list that grew later could move the strings away from them. They live in the handle because
    // the engine reads them in place while rows are fetched.
    h->owned_texts.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        h->owned_texts.emplace_back(texts[i] ? texts[i] : "");
    for (int i = 0; i < n; ++i) {
        // NULL for a null text; the owned copy otherwise.
        const char *text = texts[i] ? h->owned_texts[static_cast<std::size_t>(i)].c_str() : nullptr;
        // Fails when n is larger than the number of markers in the text; the handle is then
        // dropped along with its copies.
        if (db_bind_text_param(h, i + 1, text, nullptr) != DB_OK) {
            db_drop_statement(&h);
            db_set_last_error(QVB_ERR_SQL);
            return nullptr;
        }
    }
    if (execute(h) != DB_OK) {
        db_drop_statement(&h);
        db_set_last_error(QVB_ERR_SQL);
        return nullptr;
    }
    return h;
}

} // namespace

QVHSTMT QVB_sqldirect_params(const char *sql, int n, const char *const *texts)
{
    return qv::store::guarded(QVB_ERR_SQL, nullptr, [&]() -> QVHSTMT {
        db_set_last_error(0);
        QVHSTMT h = run_with_texts(sql, n, texts);
        if (!h)
            return nullptr;
        return on_first_row(h);
    });
}

QVHSTMT QVB_sqldirect_nofetch_params(const char *sql, int n, const char *const *texts)
{
    return qv::store::guarded(QVB_ERR_SQL, nullptr, [&]() -> QVHSTMT { return run_with_texts(sql, n, texts); });
}

// The first column of the first row, normally a COUNT(*), or -1 if the statement fails or gives no
// row. The handle is freed here in either case.
int QVB_reccnt_params(const char *sql, int n, const char *const *texts)
{
    return qv::no_throw(
        [&]() -> int {
            QVHSTMT h = run_with_texts(sql, n, texts);
            if (!h)
                return -1;
            int value = -1;
            if (fetch(h) != DB_ROW || db_get_int(h, 1, &value) != DB_OK)
                value = -1;
            db_drop_statement(&h);
            return value;
        },
        -1);
}

// The number of columns in the result, not of rows: a query of 3 columns gives 3 however many rows
// it finds.
int QVB_rowcount(QVHSTMT h) { return db_column_count(h); }

int QVB_sqlgetdata(QVHSTMT h, int col, char *buf, int size)
{
    return qv::store::guarded(QVB_ERR_SQL, -1, [&]() -> int {
        // Takes the real column count, so the move to the next row happens at the statement's own
        // last column.
        int ncols = db_column_count(h);
        if (ncols < 0)
            return -1;
        return get_data(h, kAskKind, ncols, col, buf, size);
    });
}

// ncols is the caller's choice of the column that ends a row: with 2 for a query of 5 columns,
// reading column 2 moves on and columns 3 to 5 are refused.
int QVB_sqlgetdata2(QVHSTMT h, int ncols, int col, char *buf, int size)
{
    return qv::store::guarded(QVB_ERR_SQL, -1, [&]() -> int { return get_data(h, kAskKind, ncols, col, buf, size); });
}

// The caller states the kind, which saves looking up the declared type. An integer column read
// with is_int 0 arrives as its digits.
int QVB_sqlgetdata3(QVHSTMT h, int is_int, int ncols, int col, char *buf, int size)
{
    return qv::store::guarded(QVB_ERR_SQL, -1, [&]() -> int {
        return get_data(h, is_int ? DB_COLUMN_INT : DB_COLUMN_TEXT, ncols, col, buf, size);
    });
}

// Entry i of the table belongs to result column i + 1 and gives the field's offset in record; an
// entry of any type other than text or int leaves its column unbound but keeps its place. The
// table must end with QVB_BIND_END, and indicators, if given, needs one int per entry. Later
// fetches write into record, so it must outlive them.
int QVB_bind(QVHSTMT h, const QVB_BIND *table, void *record, int *indicators)
{
    return qv::no_throw(
        [&]() -> int {
            if (!h || !table || !record)
                return -1;
            char *base = static_cast<char *>(record);
            for (int i = 0; table[i].type != QVB_BIND_END; ++i) {
                int *ind = indicators ? &indicators[i] : nullptr;
                if (table[i].type == QVB_BIND_TEXT)
                    db_bind_text_column(h, i + 1, base + table[i].offset, table[i].size, ind);
                else if (table[i].type == QVB_BIND_INT)
                    db_bind_int_column(h, i + 1, reinterpret_cast<int *>(base + table[i].offset), ind);
            }
            return 0;
        },
        -1);
}

int QVB_Fetch(QVHSTMT h) { return db_fetch(h) == DB_ROW ? 1 : 0; }

void QVB_freehstmt(QVHSTMT h)
{
    if (!h)
        return;
    // Has to come before the delete, while h still points to a live handle.
    qv::store::forget_statement(h);
    delete h;
}

int QVB_reccnt_direct(const char *sql)
{
    return qv::no_throw(
        [&]() -> int {
            int n = db_count_sql(sql);
            if (n < 0)
                db_set_last_error(QVB_ERR_SQL); // a failure is never read as "no error"
            return n;
        },
        -1);
}

} // extern "C"
