// Registration runs (QVB_begin_run, QVB_end_run): what a run of many data
// files does around them. Every run lets the write-ahead log grow larger
// between checkpoints and folds it into the file at its end. A run that
// starts on an empty database (the first registration of years of data)
// loads into a new file instead: the database's rows copied, no syncs, the
// lookup indexes built at the end, and the file renamed into place
// only then, so that a crash leaves the old file and a hidden one that is
// never taken for a database.
#include "qvstore/import/import_framework.h"
#include "qvstore/schema.h"
#include "qvstore/state.h"

#include "qvutil/qvutil.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::store {

namespace {

// Pages of write-ahead log between checkpoints inside a run (64 MB), and at
// other times (the engine's default).
constexpr int kRunCheckpointPages = 16384, kCheckpointPages = 1000;
// The page cache inside a run (256 MB: a few seasons' repeated tables stay
// in memory) and at other times (the connection's 64 MB), in KiB.
constexpr int kRunCacheKiB = 262144, kCacheKiB = 65536;

// The tables data files write: a first registration finds them all empty.
constexpr const char *kDataTables[] = {
    "QVHORSE",     "QVHORSEFM",    "QVSIRE",       "QVJOCKEY", "QVSTABLE", "QVSEI1",     "QVSEI1KEIKA",
    "QVSEI1GCODE", "QVSEI2",       "QVDEN1",       "QVDEN2",   "QVYODDS",  "QVKODDS",    "QVPED",
    "QVPHORSE",    "QVKKCOM",      "QVJCOM",       "QVTOK1",   "QVTOK2",   "QVCALENDER", "QVYEAR",
    "QVHMLIST",    "QVBANUSILIST", "QVSEISANLIST", "QVSFLIST", "QVSMLIST",
};

// The run, kept in the library's state.
Run &run() { return state().run; }

std::string answer(sqlite3 *db, const char *sql) { return pragma_answer(db, sql); }

bool exec(sqlite3 *db, const char *sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool database_empty(sqlite3 *db)
{
    for (const char *t : kDataTables)
        if (answer(db, (std::string("select exists (select 1 from ") + t + ")").c_str()) != "0")
            return false;
    return true;
}

// Removes the hidden load files of runs that never ended (a crash): only the
// holder of the database runs a load, so none is in use.
void remove_stale_loads(const std::string &original)
{
    namespace fs = std::filesystem;
    const std::string prefix = "." + fs::path(original).filename().string() + ".load-";
    std::error_code ec;
    for (const fs::directory_entry &e : fs::directory_iterator(folder_of(original), ec))
        if (e.path().filename().string().rfind(prefix, 0) == 0)
            fs::remove(e.path(), ec);
}

void drop_holder()
{
    if (run().holder) {
        // The file stays a WAL database for whoever opens it next.
        exec(run().holder, "PRAGMA journal_mode=WAL");
        sqlite3_close_v2(run().holder);
    }
    run().holder = nullptr;
}

// Switches the connection to a new file holding the database's rows, when
// no other connection has the database open. False (nothing changed, the
// connection on the database as before) when it cannot.
bool start_bulk_load()
{
    const std::string original = db_native_path();
    if (original.empty() || db_in_write_transaction())
        return false;
    // Leaving WAL needs the only connection to the file: ours ends first
    // (committing what is open), and a file that another program has open
    // is registered into as it is.
    sqlite3 *holder = nullptr;
    db_disconnect();
    bool alone = sqlite3_open_v2(original.c_str(), &holder, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                 answer(holder, "PRAGMA journal_mode=DELETE") == "delete" &&
                 exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT");
    std::string loading =
        folder_of(original) + "/." + std::filesystem::path(original).filename().string() + ".load-XXXXXX";
    int fd = -1;
    if (alone) {
        remove_stale_loads(original);
        fd = ::mkstemp(loading.data());
    }
    bool copied = false;
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
        sqlite3_stmt *st = nullptr;
        copied = sqlite3_prepare_v2(holder, "VACUUM INTO ?", -1, &st, nullptr) == SQLITE_OK &&
                 sqlite3_bind_text(st, 1, loading.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
                 sqlite3_step(st) == SQLITE_DONE;
        sqlite3_finalize(st);
    }
    if (copied && db_reopen_native(loading) == DB_OK) {
        // No syncs and the rollback journal in memory (a crash discards the
        // whole load anyway; a failed file is still undone through it), so
        // that each page is written once, and the lookup indexes built once
        // at the end.
        sqlite3 *db = db_handle();
        bool ready = answer(db, "PRAGMA journal_mode=MEMORY") == "memory" &&
                     exec(db, "PRAGMA synchronous=OFF; PRAGMA temp_store=MEMORY");
        for (int i = 0; ready && i < qv::store::kLookupIndexCount; ++i)
            if (!qv::store::kLookupIndexes[i].imports_use)
                ready = exec(db, (std::string("DROP INDEX IF EXISTS ") + qv::store::kLookupIndexes[i].name).c_str());
        if (ready) {
            run().holder = holder;
            run().original = original;
            run().loading = loading;
            return true;
        }
    }
    // Not alone, or the copy failed: the run goes on over the database itself.
    if (holder) {
        exec(holder, "PRAGMA journal_mode=WAL");
        sqlite3_close_v2(holder);
    }
    if (fd >= 0)
        ::unlink(loading.c_str());
    db_reopen_native(original);
    return false;
}

// Ends a bulk load: with keep, the indexes built, the file made a WAL
// database, synced and renamed over the original; otherwise the new file
// removed. The connection opens the database in place again. False when the
// load could not be put in place (the original then stays as it was).
bool end_bulk_load(bool keep)
{
    sqlite3 *db = db_handle();
    bool ok = keep && db_end_transaction(1) == DB_OK;
    if (ok) {
        ok = exec(db, "BEGIN");
        for (int i = 0; ok && i < qv::store::kLookupIndexCount; ++i)
            ok = exec(db, qv::store::index_creation_text(qv::store::kLookupIndexes[i]).c_str());
        ok = ok && exec(db, "COMMIT") && answer(db, "PRAGMA journal_mode=WAL") == "wal";
    }
    db_disconnect();
    ok = ok && sync_path(run().loading, O_RDONLY) && ::rename(run().loading.c_str(), run().original.c_str()) == 0;
    if (ok)
        sync_path(folder_of(run().original), O_RDONLY | O_DIRECTORY);
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        ::unlink((run().loading + suffix).c_str());
    // The holder's file is the old one (gone after the rename) or the
    // original again.
    drop_holder();
    const std::string original = run().original;
    run().original.clear();
    run().loading.clear();
    bool reopened = db_connect_native(original, original.c_str()) == DB_OK;
    return ok && reopened;
}

} // namespace

} // namespace qv::store

using namespace qv::store;

extern "C" {

int QVB_begin_run(void)
{
    return qv::store::guarded(QVB_ERR_SQL, -1, [&]() -> int {
        db_set_last_error(0);
        if (!db_is_connected()) {
            db_set_last_error(QVB_ERR_NOT_CONNECTED);
            return -1;
        }
        if (run().open) {
            db_set_error_reason("a registration run is open already");
            db_set_last_error(QVB_ERR_SQL);
            return -1;
        }
        const bool manual = db_in_manual_commit();
        if (database_empty(db_handle()))
            start_bulk_load();
        if (!db_is_connected()) { // the database could not be opened again
            db_set_last_error(QVB_ERR_CONNECT);
            return -1;
        }
        if (manual)
            db_set_manual_commit(1);
        run().open = true;
        qv::store::imp::row_memory_begin();
        exec(db_handle(), ("PRAGMA wal_autocheckpoint=" + std::to_string(kRunCheckpointPages)).c_str());
        exec(db_handle(), ("PRAGMA cache_size=-" + std::to_string(kRunCacheKiB)).c_str());
        return 0;
    });
}

int QVB_end_run(int commit)
{
    return qv::store::guarded(QVB_ERR_SQL, -1, [&]() -> int {
        if (!run().open)
            return 0;
        run().open = false;
        if (db_in_archive())
            QVB_end_archive(commit == 1 ? 1 : 0);
        qv::store::imp::row_memory_end();
        if (!run().loading.empty()) {
            const bool manual = db_in_manual_commit();
            bool ok = end_bulk_load(commit == 1);
            if (manual && db_is_connected())
                db_set_manual_commit(1);
            if (!ok) {
                db_set_last_error(db_is_connected() ? QVB_ERR_SQL : QVB_ERR_CONNECT);
                return commit == 1 ? -1 : 0;
            }
            return 0;
        }
        if (commit == 1)
            db_end_transaction(1);
        sqlite3 *db = db_handle();
        exec(db, ("PRAGMA wal_autocheckpoint=" + std::to_string(kCheckpointPages)).c_str());
        exec(db, ("PRAGMA cache_size=-" + std::to_string(kCacheKiB)).c_str());
        exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
        return 0;
    });
}

} // extern "C"

namespace qv::store {

void end_registration_run()
{
    if (run().open)
        QVB_end_run(1);
}

} // namespace qv::store
