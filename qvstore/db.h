// The internal statement layer of qvstore: every statement of the library
// (schema, query language, importers) goes through these operations, on the
// one connection of the process. Not part of the public interface: all of it
// is in qv::store, the exported QVB_ functions are built on it.
//
// - A "handle variable" is the caller's QVHSTMT variable that receives a
//   statement; on failure it is set to null and nothing stays allocated.
// - SQL texts pass through the Access adaptation (sql_adapt.h) when they are
//   prepared, so they may use &, Mid, CLng and Like as the generators do.
// - Parameters are bound by address ("deferred binding"): the value at the
//   address and its indicator are read again at every execution. A text
//   indicator of QVB_NTS means a terminated text, QVB_NULL_DATA binds NULL,
//   a value >= 0 is the byte length (a fixed field without terminator). An
//   int indicator of QVB_NULL_DATA binds NULL; a null indicator pointer means
//   "always the value".
// - Bound result columns are written at every fetch: a text is terminated
//   and cut to size - 1 bytes at a character boundary, its indicator gets
//   the full byte length; a NULL leaves the field unchanged and sets the
//   indicator to QVB_NULL_DATA.
// - Writes open the write transaction lazily (BEGIN IMMEDIATE) when the
//   connection is in manual commit; db_end_transaction ends it. A data file
//   takes it before its first read instead (db_begin_file).
#ifndef QVSTORE_DB_H
#define QVSTORE_DB_H

#include "qvstore/qvstore.h"

#include "qvutil/boundary.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

struct sqlite3;

namespace qv::store {

// ---- Results ---------------------------------------------------------------------

// Every operation below answers with one of these codes, as the engine does
// with its own: DB_OK done, DB_ROW a row came, DB_DONE no (further) row,
// DB_FAIL failed. Counts are a number or DB_FAIL. The exported QVB_
// functions turn them into the system's public values.
// DB_BUSY: another connection held the write lock past the wait.
enum db_result { DB_FAIL = -1, DB_OK = 0, DB_BUSY = 5, DB_ROW = 100, DB_DONE = 101 };

// ---- Connection state ---------------------------------------------------------

// The settings every connection runs with (several statements), also for
// the benchmarks' baselines.
extern const char *const kConnectionSettings;

int db_alloc_handles();
// Opens the file; DB_FAIL is also reported through the error hook.
int db_connect(const char *path);
// The same with the file's native path (path as the caller wrote it, for
// the hook).
int db_connect_native(const std::string &native, const char *path);
// The native path of the open database file; empty when not connected.
std::string db_native_path();
// Ends the connection and opens the native path instead, in the same
// commit mode. DB_FAIL leaves nothing open.
int db_reopen_native(const std::string &native);
// 1: manual commit (writes wait for db_end_transaction); 0: autocommit (an
// open transaction is committed first). DB_FAIL also for another flag.
int db_set_manual_commit(int flag);
// Commits the open transaction, then disconnects.
void db_disconnect();
void db_free_handles();
// 1 commits, any other value rolls back; DB_OK also with nothing open.
int db_end_transaction(int flag);

bool db_is_connected();
bool db_in_manual_commit();
// True while a write transaction is open.
bool db_in_write_transaction();
// The engine's handle, for the maintenance functions and tests.
sqlite3 *db_handle();
// Rows changed by the last insert, update or delete.
int db_changes();

// The last error (QVB_GetLastError). Setting 0 also clears the reason.
void db_set_last_error(int code);
int db_last_error();
// Why the last failure happened, as the engine or the reader of a data file
// said it ("database or disk is full"); QVB_GetLastErrorText joins it to the
// code's own text.
void db_set_error_reason(std::string_view reason);
const std::string &db_error_reason();
// The engine's message of the connection's last failure as the reason.
void db_note_engine_reason();

// How long a write waits for another connection's write lock (15 s; tests
// shorten it). reset_state (state.h) restores it.
void db_set_busy_timeout(int ms);

// ---- Files of the database (file_maint.cpp) ------------------------------------------

// The single text of a statement's (a pragma's) answer on an engine handle,
// or empty.
std::string pragma_answer(sqlite3 *db, const char *sql);
// fsync of the file or folder opened with the flags; false on failure.
bool sync_path(const std::string &path, int flags);
// The folder of a path ("." without one).
std::string folder_of(const std::string &path);

// ---- The write transaction of a data file ------------------------------------------

// Takes the write lock for one data file before the file's first read of
// stored rows, so that every probe sees the rows the file then writes over.
// Outside an archive and a caller's open write: BEGIN IMMEDIATE, waiting
// while another connection writes (wait(ms) is called when the wait begins
// and about once a second, up to the busy timeout); otherwise a savepoint
// of its own. DB_OK; DB_BUSY (last error 1013); DB_FAIL (1011).
int db_begin_file(const std::function<void(int waited_ms)> &wait);
// Ends it: keep commits the file (or releases its savepoint, and commits
// when the savepoint was inside a caller's write), otherwise undoes exactly
// the file's writes. DB_OK; DB_FAIL when the commit failed (then undone).
int db_end_file(bool keep);
// Ends an open registration run as QVB_end_run(1) does (before the
// connection closes); nothing without one.
void end_registration_run();

// True while an archive transaction (QVB_begin_archive) is open.
bool db_in_archive();
// Opens the transaction of an archive: the write lock as db_begin_file takes
// it (joining a caller's open write). DB_OK; DB_BUSY (1013); DB_FAIL (1011,
// or 1001 not connected, or an archive already open).
int db_begin_archive(const std::function<void(int waited_ms)> &wait);
// Ends it: commit commits every file of the archive that succeeded (each
// failed one was undone alone), otherwise everything is rolled back. DB_OK;
// DB_FAIL when the commit failed (then rolled back; 1011).
int db_end_archive(bool commit);

// The boundary of an exported function: its body runs through qv::no_throw;
// when memory runs out the result is `failure` and the last error `error`
// (a null statement handle with last error 0 would read as "no row").
template <class F> auto guarded(int error, decltype(std::declval<F &>()()) failure, F body) -> decltype(body())
{
    bool done = false;
    auto result = qv::no_throw(
        [&] {
            auto r = body();
            done = true;
            return r;
        },
        failure);
    if (!done)
        db_set_last_error(error);
    return result;
}

// ---- Statements -----------------------------------------------------------------

// Executes the text once on a statement of its own.
int db_exec_once(const char *sql);
// Prepares and executes; the statement stays in the variable with its result
// (null after a failure).
int db_run(QVHSTMT *var, const char *sql);
// Prepares a text with "?" markers (the variable null after a failure).
int db_prepare(QVHSTMT *var, const char *sql);
// Binds marker n (1-based) to a text at `text`; sets *indicator to QVB_NTS.
int db_bind_text_param(QVHSTMT h, int n, const char *text, int *indicator);
// Binds marker n to the 32-bit integer at `value` with the caller's indicator.
int db_bind_int_param(QVHSTMT h, int n, const int *value, int *indicator);
int db_bind_text_column(QVHSTMT h, int n, char *buf, int size, int *indicator);
int db_bind_int_column(QVHSTMT h, int n, int *value, int *indicator);
// Executes with the current values of the bound markers. A result row, if
// any, is left for db_fetch.
int db_execute(QVHSTMT h);
// Executes, fetches one row into the bound columns, closes the cursor:
// DB_ROW, DB_DONE or DB_FAIL.
int db_execute_fetch(QVHSTMT h);
// The next row (into the bound columns): DB_ROW, DB_DONE, or DB_FAIL (then
// last error 1011).
int db_fetch(QVHSTMT h);
// The number of result columns, or DB_FAIL.
int db_column_count(QVHSTMT h);
// The kind of a column's values.
enum { DB_COLUMN_TEXT = 0, DB_COLUMN_INT = 1, DB_COLUMN_OTHER = -1 };
// DB_COLUMN_TEXT, DB_COLUMN_INT, or DB_COLUMN_OTHER for another type or no
// such column.
int db_column_kind(QVHSTMT h, int n);
// Column n of the current row as text (terminated, cut at a character
// boundary); a NULL leaves buf unchanged.
int db_get_text(QVHSTMT h, int n, char *buf, int size);
// Column n as a 32-bit integer; a NULL leaves *value unchanged.
int db_get_int(QVHSTMT h, int n, int *value);
// Executes a count text: column 1 of its first row, or DB_FAIL.
int db_count_sql(const char *sql);
// "Select COUNT(*) from <table> where <condition>" as db_count_sql.
int db_count_where(const char *table, const char *condition);
// "Select COUNT(*) from <table>" as db_count_sql.
int db_count_table(const char *table);
// Executes a prepared count (its markers bound) and reads column 1: the
// count, or DB_FAIL.
int db_count_prepared(QVHSTMT h);
// Drops the statement in the variable and sets it to null; null is ignored.
void db_drop_statement(QVHSTMT *var);

// ---- Make-date decisions ----------------------------------------------------

// The make-date rule of the import framework: 1 replace, 0 keep.
int decide_overwrite(int incoming, int stored);

} // namespace qv::store

#endif
