// The one connection of the process, its transactions, the last error and
// the connect-failure hook, kept in the library's state (state.h).
#include "qvstore/schema.h"
#include "qvstore/sql_functions.h"
#include "qvstore/state.h"
#include "qvstore/statement.h"

#include "qvutil/qvutil.h"

#include <cstdio>
#include <ctime>
#include <iterator>
#include <list>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace qv::store {

void default_error_hook(const char *message, int code) { std::fprintf(stderr, "qvstore: %s (%d)\n", message, code); }

namespace {

// Kept prepared statements, at most; others are finalized when freed.
constexpr std::size_t kStatementCacheSize = 256;

long long now_ms()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void pause_ms(int ms)
{
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, nullptr);
}

// Results of the engine that mean another connection holds the file's
// locks (its rollback journal or shared memory cannot be had for now).
bool locked_out(int rc)
{
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED || rc == SQLITE_READONLY_CANTINIT ||
           rc == SQLITE_READONLY_CANTLOCK || rc == SQLITE_READONLY_RECOVERY;
}

void report_connect_failure(const std::string &message, int code)
{
    // The engine's reason (a full disk) stays for QVB_GetLastErrorText too.
    state().error_reason = message;
    QVB_ERRORHOOK hook = state().error_hook;
    (hook ? hook : default_error_hook)(message.c_str(), code);
}

} // namespace

QVHSTMT adopt_statement(std::unique_ptr<QvbStatement> st)
{
    QvbStatement *h = st.release();
    state().conn.live.insert(h);
    return h;
}

void forget_statement(QvbStatement *h) { state().conn.live.erase(h); }

SqliteStmtPtr take_cached_statement(const std::string &text)
{
    auto it = state().conn.cached.find(text);
    if (it == state().conn.cached.end())
        return nullptr;
    SqliteStmtPtr st = std::move(it->second->stmt);
    state().conn.kept.erase(it->second);
    state().conn.cached.erase(it);
    return st;
}

void keep_cached_statement(std::string text, SqliteStmtPtr st) noexcept
{
    if (!st || !state().conn.db)
        return; // finalized here
    sqlite3_reset(st.get());
    sqlite3_clear_bindings(st.get());
    // Full: the statement kept longest ago makes room, so that texts used
    // once (a code written into them) do not keep the busy ones out.
    if (state().conn.kept.size() >= kStatementCacheSize) {
        auto oldest = std::prev(state().conn.kept.end());
        auto [first, last] = state().conn.cached.equal_range(oldest->text);
        for (auto it = first; it != last; ++it)
            if (it->second == oldest) {
                state().conn.cached.erase(it);
                break;
            }
        state().conn.kept.erase(oldest);
    }
    try {
        state().conn.kept.push_front({std::move(text), std::move(st)});
        try {
            state().conn.cached.emplace(state().conn.kept.front().text, state().conn.kept.begin());
        } catch (const std::bad_alloc &) {
            state().conn.kept.pop_front();
        }
    } catch (const std::bad_alloc &) {
        // No room to keep it: finalized, as without a cache.
    }
}

void clear_statement_cache()
{
    state().conn.cached.clear();
    state().conn.kept.clear();
}

void finalize_live_statements()
{
    for (QvbStatement *h : state().conn.live) {
        h->stmt.reset();
        h->row = QvbStatement::Row::done;
    }
}

int exec_raw(const char *sql)
{
    if (!state().conn.db)
        return SQLITE_MISUSE;
    int rc = sqlite3_exec(state().conn.db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        db_note_engine_reason();
    return rc;
}

int begin_write_if_needed(sqlite3_stmt *st, bool *began)
{
    *began = false;
    if (!state().conn.manual_commit || sqlite3_stmt_readonly(st) || !sqlite3_get_autocommit(state().conn.db))
        return SQLITE_OK;
    int rc = exec_raw("BEGIN IMMEDIATE");
    *began = rc == SQLITE_OK;
    return rc;
}

// ---- Internal connection operations ----------------------------------------------

// WAL, commits that never corrupt the file, and for lookups over decades of
// runners (which read many pages) a larger page cache and reads through a
// memory map instead of a copy per page.
const char *const kConnectionSettings = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
                                        "PRAGMA cache_size=-65536; PRAGMA mmap_size=1073741824";

int db_alloc_handles()
{
    state().conn.allocated = true;
    return DB_OK;
}

int db_connect(const char *path)
{
    if (!path || !*path) {
        report_connect_failure("no database file given", SQLITE_CANTOPEN);
        return DB_FAIL;
    }
    std::string native = qv::native_path(path);
    // Never a URI, whatever the engine was built with.
    if (native.compare(0, 5, "file:") == 0)
        native = "./" + native;
    return db_connect_native(native, path);
}

int db_connect_native(const std::string &native, const char *path)
{
    sqlite3 *db = nullptr;
    // One connection per process, used from its one logic thread.
    int rc = sqlite3_open_v2(native.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](int code) {
        // The engine's message is ASCII; the path is given as the caller wrote it.
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        report_connect_failure(message + ": " + path, code);
        sqlite3_close_v2(db);
        return DB_FAIL;
    };
    if (rc != SQLITE_OK)
        return fail(rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, state().busy_timeout);
    if ((rc = qv::store::register_sql_functions(db)) != SQLITE_OK)
        return fail(rc);
    // The first statement also proves that the file is a database. While
    // another program holds the file locked (a first registration's load
    // keeps it exclusive) the settings cannot be made: tried again up to the
    // busy timeout, then the connect fails busy.
    const long long start = now_ms();
    while ((rc = sqlite3_exec(db, kConnectionSettings, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        if (!locked_out(rc))
            return fail(rc);
        if (now_ms() - start >= state().busy_timeout) {
            fail(rc);
            return DB_BUSY;
        }
        pause_ms(20);
    }
    state().conn.db = db;
    state().conn.manual_commit = false;
    state().conn.read_depth = 0;
    state().conn.read_began = false;
    state().conn.archive = false;
    state().conn.file = Connection::File::none;
    return DB_OK;
}

int db_set_manual_commit(int flag)
{
    if (!state().conn.db || (flag != 0 && flag != 1))
        return DB_FAIL;
    if (flag == 0 && !sqlite3_get_autocommit(state().conn.db)) {
        // Switching to autocommit commits what is open.
        if (qv::store::exec_raw("COMMIT") != SQLITE_OK)
            return DB_FAIL;
        state().conn.read_began = false;
    }
    state().conn.manual_commit = flag == 1;
    return DB_OK;
}

int db_end_transaction(int flag)
{
    if (!state().conn.db)
        return DB_FAIL;
    if (sqlite3_get_autocommit(state().conn.db))
        return DB_OK;
    int rc = qv::store::exec_raw(flag == 1 ? "COMMIT" : "ROLLBACK");
    if (rc != SQLITE_OK)
        return DB_FAIL;
    state().conn.read_began = false;
    state().conn.archive = false; // a commit or rollback by the caller ends an archive too
    return DB_OK;
}

void db_disconnect()
{
    if (!state().conn.db)
        return;
    if (!sqlite3_get_autocommit(state().conn.db) && qv::store::exec_raw("COMMIT") != SQLITE_OK)
        qv::store::exec_raw("ROLLBACK");
    qv::store::finalize_live_statements();
    qv::store::clear_statement_cache();
    // The write-ahead log folded into the file and cut to nothing, so that a
    // closed database is one file; without waiting for readers of other
    // programs (the last of them does it when it closes).
    sqlite3_busy_timeout(state().conn.db, 0);
    sqlite3_exec(state().conn.db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close_v2(state().conn.db);
    state().conn.db = nullptr;
    state().conn.manual_commit = false;
    state().conn.read_depth = 0;
    state().conn.read_began = false;
    state().conn.archive = false;
    state().conn.file = Connection::File::none;
}

void db_free_handles() { state().conn.allocated = false; }

bool db_is_connected() { return state().conn.db != nullptr; }

std::string db_native_path()
{
    const char *name = state().conn.db ? sqlite3_db_filename(state().conn.db, "main") : nullptr;
    return name ? name : "";
}

int db_reopen_native(const std::string &native)
{
    const bool manual = state().conn.manual_commit;
    db_disconnect();
    if (db_connect_native(native, native.c_str()) != DB_OK)
        return DB_FAIL;
    return manual ? db_set_manual_commit(1) : DB_OK;
}
bool db_in_manual_commit() { return state().conn.db && state().conn.manual_commit; }
bool db_in_write_transaction()
{
    return state().conn.db && sqlite3_txn_state(state().conn.db, nullptr) == SQLITE_TXN_WRITE;
}
sqlite3 *db_handle() { return state().conn.db; }
int db_changes() { return state().conn.db ? sqlite3_changes(state().conn.db) : 0; }

void db_set_last_error(int code)
{
    state().last_error = code;
    if (code == 0)
        state().error_reason.clear();
}
int db_last_error() { return state().last_error; }

void db_set_error_reason(std::string_view reason) { state().error_reason.assign(reason); }
const std::string &db_error_reason() { return state().error_reason; }
void db_note_engine_reason()
{
    if (state().conn.db)
        state().error_reason = sqlite3_errmsg(state().conn.db);
}

void db_set_busy_timeout(int ms)
{
    state().busy_timeout = ms;
    if (state().conn.db)
        sqlite3_busy_timeout(state().conn.db, ms);
}

// ---- The write transaction of a data file ------------------------------------------

namespace {

// BEGIN IMMEDIATE, retried while another connection holds the write lock,
// up to the busy timeout; the caller hears of the wait.
int begin_immediate(const std::function<void(int)> &wait)
{
    sqlite3_busy_timeout(state().conn.db, 0);
    const long long start = now_ms();
    long long next_report = 0;
    int rc;
    for (;;) {
        rc = qv::store::exec_raw("BEGIN IMMEDIATE");
        if ((rc & 0xff) != SQLITE_BUSY)
            break;
        long long waited = now_ms() - start;
        if (waited >= state().busy_timeout)
            break;
        if (wait && waited >= next_report) {
            wait(static_cast<int>(waited));
            next_report = waited + 1000;
        }
        pause_ms(20);
    }
    sqlite3_busy_timeout(state().conn.db, state().busy_timeout);
    if (rc == SQLITE_OK)
        return DB_OK;
    if ((rc & 0xff) == SQLITE_BUSY) {
        db_set_last_error(QVB_ERR_BUSY);
        return DB_BUSY;
    }
    db_set_last_error(QVB_ERR_SQL);
    return DB_FAIL;
}

} // namespace

int db_begin_file(const std::function<void(int waited_ms)> &wait)
{
    if (!state().conn.db) {
        db_set_last_error(QVB_ERR_NOT_CONNECTED);
        return DB_FAIL;
    }
    using File = Connection::File;
    if (db_in_write_transaction()) {
        // Inside an archive or a caller's own writes: the lock is held; the
        // file's writes are undone alone through a savepoint.
        if (qv::store::exec_raw("SAVEPOINT qv_file") != SQLITE_OK) {
            db_set_last_error(QVB_ERR_SQL);
            return DB_FAIL;
        }
        state().conn.file = state().conn.archive ? File::savepoint : File::savepoint_then_commit;
        return DB_OK;
    }
    if (!sqlite3_get_autocommit(state().conn.db)) {
        // A read snapshot cannot become a write: it ends (it holds nothing).
        qv::store::exec_raw("COMMIT");
        state().conn.read_began = false;
    }
    int r = begin_immediate(wait);
    if (r == DB_OK)
        state().conn.file = File::transaction;
    return r;
}

int db_end_file(bool keep)
{
    using File = Connection::File;
    File how = state().conn.file;
    state().conn.file = File::none;
    if (!state().conn.db || how == File::none)
        return keep ? DB_FAIL : DB_OK;
    if (how == File::transaction) {
        if (keep && qv::store::exec_raw("COMMIT") == SQLITE_OK)
            return DB_OK;
        if (!sqlite3_get_autocommit(state().conn.db))
            qv::store::exec_raw("ROLLBACK");
        return keep ? DB_FAIL : DB_OK;
    }
    bool kept = keep && qv::store::exec_raw("RELEASE qv_file") == SQLITE_OK;
    if (!kept) {
        // Undone alone: the savepoint's writes go, what came before stays open.
        qv::store::exec_raw("ROLLBACK TO qv_file");
        qv::store::exec_raw("RELEASE qv_file");
        return keep ? DB_FAIL : DB_OK;
    }
    if (how == File::savepoint_then_commit && qv::store::exec_raw("COMMIT") != SQLITE_OK) {
        qv::store::exec_raw("ROLLBACK");
        return DB_FAIL;
    }
    return DB_OK;
}

bool db_in_archive() { return state().conn.db && state().conn.archive; }

int db_begin_archive(const std::function<void(int waited_ms)> &wait)
{
    if (!state().conn.db) {
        db_set_last_error(QVB_ERR_NOT_CONNECTED);
        return DB_FAIL;
    }
    if (state().conn.archive) {
        db_set_error_reason("an archive is open already");
        db_set_last_error(QVB_ERR_SQL);
        return DB_FAIL;
    }
    if (!db_in_write_transaction()) {
        if (!sqlite3_get_autocommit(state().conn.db)) {
            qv::store::exec_raw("COMMIT"); // a read snapshot holds nothing
            state().conn.read_began = false;
        }
        int r = begin_immediate(wait);
        if (r != DB_OK)
            return r;
    }
    state().conn.archive = true;
    return DB_OK;
}

int db_end_archive(bool commit)
{
    if (!state().conn.db || !state().conn.archive)
        return commit ? DB_FAIL : DB_OK;
    state().conn.archive = false;
    if (sqlite3_get_autocommit(state().conn.db))
        return DB_OK; // ended by the caller meanwhile
    if (commit && qv::store::exec_raw("COMMIT") == SQLITE_OK)
        return DB_OK;
    // A commit that failed on a full disk has rolled back already: the
    // reason stays the commit's.
    if (!sqlite3_get_autocommit(state().conn.db))
        qv::store::exec_raw("ROLLBACK");
    if (commit)
        db_set_last_error(QVB_ERR_SQL);
    return commit ? DB_FAIL : DB_OK;
}

// ---- Exported connection functions ----------------------------------------------

} // namespace qv::store

using namespace qv::store;

extern "C" {

// Opens a new connection (ending one still open); false after a failure,
// with nothing left allocated.
static bool open_connection(const char *path)
{
    if (db_is_connected())
        QVB_end();
    db_alloc_handles();
    int rc = db_connect(path);
    if (rc == DB_OK)
        return true;
    db_free_handles();
    db_set_last_error(rc == DB_BUSY ? QVB_ERR_BUSY : QVB_ERR_CONNECT);
    return false;
}

// The two connects; a connect that ran out of memory leaves nothing open.
static int start(const char *path, bool manual)
{
    int r = qv::no_throw(
        [&]() -> int {
            if (!open_connection(path))
                return 0;
            if (!manual)
                return 1;
            if (db_set_manual_commit(1) != DB_OK) {
                db_disconnect();
                db_free_handles();
                db_set_last_error(QVB_ERR_MANUAL_COMMIT);
                return 0;
            }
            qv::store::run_startup_setup();
            return 1;
        },
        -1);
    if (r >= 0)
        return r;
    QVB_end();
    db_set_last_error(QVB_ERR_CONNECT);
    return 0;
}

int QVB_start(const char *path) { return start(path, true); }

int QVB_start_c(const char *path) { return start(path, false); }

void QVB_end(void)
{
    if (!state().conn.allocated && !state().conn.db)
        return;
    if (state().conn.archive)
        QVB_end_archive(1);            // committed, as everything open at the end; its races reported
    qv::store::end_registration_run(); // a load in a new file is put in place
    db_disconnect();
    db_free_handles();
}

int QVB_commit(int flag) { return db_end_transaction(flag) == DB_OK ? 0 : -1; }

QVB_ERRORHOOK QVB_SetErrorHook(QVB_ERRORHOOK hook)
{
    QVB_ERRORHOOK previous = state().error_hook;
    state().error_hook = hook ? hook : default_error_hook;
    return previous;
}

int QVB_begin_read(void)
{
    if (!state().conn.db)
        return -1;
    if (state().conn.read_depth++ > 0)
        return 0;
    state().conn.read_began = false;
    if (!sqlite3_get_autocommit(state().conn.db))
        return 0; // a write transaction already gives one view
    if (qv::store::exec_raw("BEGIN DEFERRED") != SQLITE_OK) {
        state().conn.read_depth = 0;
        return -1;
    }
    state().conn.read_began = true;
    return 0;
}

void QVB_end_read(void)
{
    if (!state().conn.db || state().conn.read_depth == 0 || --state().conn.read_depth > 0)
        return;
    if (!state().conn.read_began)
        return;
    state().conn.read_began = false;
    if (sqlite3_get_autocommit(state().conn.db))
        return; // committed meanwhile
    // A write made inside the snapshot stays in the write transaction.
    if (state().conn.manual_commit && sqlite3_txn_state(state().conn.db, nullptr) == SQLITE_TXN_WRITE)
        return;
    qv::store::exec_raw("COMMIT");
}

int QVB_GetLastError(void) { return state().last_error; }

const char *QVB_GetLastErrorText(void)
{
    static const struct {
        int code;
        const char *text;
    } kTexts[] = {
        {QVB_ERR_NOT_CONNECTED, "データベースに接続していません"},
        {QVB_ERR_CONNECT, "データベースファイルを開けませんでした"},
        {QVB_ERR_MANUAL_COMMIT, "手動コミットに切り替えられませんでした"},
        {QVB_ERR_CREATE_FILE, "データベースファイルを作れませんでした"},
        {QVB_ERR_CREATE_TABLES, "テーブルを作れませんでした"},
        {QVB_ERR_OPEN_DATA, "データファイルを開けませんでした"},
        {QVB_ERR_READ_RECORD, "データファイルのレコードを読めませんでした"},
        {QVB_ERR_INSERT, "レコードを追加できませんでした"},
        {QVB_ERR_UPDATE, "レコードを更新できませんでした"},
        {QVB_ERR_PROBE, "登録済みのレコードを調べられませんでした"},
        {QVB_ERR_SQL, "SQL文が失敗しました"},
        {QVB_ERR_KIND, "取り込めない種別のデータファイルです"},
        {QVB_ERR_BUSY, "他のプログラムがデータベースに書き込み中です"},
    };
    return qv::no_throw(
        [&]() -> const char * {
            State &s = state();
            std::string &text = s.error_text; // valid until the next call
            text.clear();
            if (s.last_error == 0)
                return text.c_str();
            for (const auto &t : kTexts)
                if (t.code == s.last_error)
                    text = t.text;
            if (text.empty())
                text = "エラー";
            text += " (" + std::to_string(s.last_error) + ")";
            if (!s.error_reason.empty())
                text += ": " + s.error_reason;
            return text.c_str();
        },
        "");
}

} // extern "C"
