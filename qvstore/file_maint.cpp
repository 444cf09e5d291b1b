// The database file itself: creating an empty one, compacting one, and
// telling one of this system from a damaged or foreign file.
#include "qvstore/db.h"
#include "qvstore/schema.h"

#include "qvutil/qvutil.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string engine_path(const std::string &native)
{
    // Never a URI, whatever the engine was built with.
    return native.compare(0, 5, "file:") == 0 ? "./" + native : native;
}

struct Closer {
    sqlite3 *db = nullptr;
    ~Closer() { sqlite3_close_v2(db); }
};

} // namespace

namespace qv::store {

std::string pragma_answer(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    std::string answer;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        if (const unsigned char *t = sqlite3_column_text(st, 0))
            answer = reinterpret_cast<const char *>(t);
    sqlite3_finalize(st);
    return answer;
}

bool sync_path(const std::string &path, int flags)
{
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::string folder_of(const std::string &path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace qv::store

namespace {

using qv::store::folder_of;
using qv::store::pragma_answer;
using qv::store::sync_path;

// Copies the database at `source` into the empty file `target` (a
// consistent, compacted copy), holding the source exclusively meanwhile,
// then renames the copy over the source.
bool compact_into(const std::string &source, const std::string &target)
{
    Closer src;
    if (sqlite3_open_v2(engine_path(source).c_str(), &src.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(src.db, 2000);
    // Leaving WAL mode needs the only connection to the file: this refuses a
    // file in use, and folds the write-ahead log into the file first.
    if (pragma_answer(src.db, "PRAGMA journal_mode=DELETE") != "delete")
        return false;
    if (sqlite3_exec(src.db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        return false;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(src.db, "VACUUM INTO ?", -1, &st, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(st, 1, target.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        return false;
    {
        Closer out;
        if (sqlite3_open_v2(engine_path(target).c_str(), &out.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            pragma_answer(out.db, "PRAGMA journal_mode=WAL") != "wal")
            return false;
    }
    if (!sync_path(target, O_RDONLY) || ::rename(target.c_str(), source.c_str()) != 0)
        return false;
    sync_path(folder_of(source), O_RDONLY | O_DIRECTORY);
    return true;
}

// Fills the new file at `path` with every table and lookup index of the
// schema, in WAL mode, in one transaction; true when all of it is on disk.
bool fill_new_database(const std::string &path)
{
    Closer c;
    if (sqlite3_open_v2(engine_path(path).c_str(), &c.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        pragma_answer(c.db, "PRAGMA journal_mode=WAL") != "wal" ||
        sqlite3_exec(c.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    for (const std::string &sql : qv::store::schema_creation_texts())
        if (sqlite3_exec(c.db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return false; // the close rolls back
    // The log folded into the file: a closed new database is one file.
    return sqlite3_exec(c.db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_exec(c.db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Renames `from` to `to` unless `to` exists; false (and `from` left) when it does.
bool rename_no_replace(const std::string &from, const std::string &to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a hard link refuses an existing name too.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

} // namespace

extern "C" {

int QVB_mk_DBfile(const char *path)
{
    return qv::store::guarded(QVB_ERR_CREATE_FILE, 0, [&]() -> int {
        auto failed = [] {
            qv::store::db_set_last_error(QVB_ERR_CREATE_FILE);
            return 0;
        };
        if (!path || !*path)
            return failed();
        std::string native = qv::native_path(path);
        struct stat st;
        if (::lstat(native.c_str(), &st) == 0)
            return failed(); // an existing file is never overwritten
        // The file is made whole under a name of its own in the same folder
        // and takes its name only then: a disk that fills up meanwhile leaves
        // no half-made database behind.
        std::size_t slash = native.rfind('/');
        std::string folder = slash == std::string::npos ? std::string() : native.substr(0, slash + 1);
        std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
        std::string temp = folder + "." + name + ".new-XXXXXX";
        int fd = ::mkstemp(temp.data()); // readable by its owner alone
        if (fd < 0)
            return failed();
        bool ok = ::fchmod(fd, 0600) == 0;
        ::close(fd);
        ok = ok && fill_new_database(temp) && sync_path(temp, O_RDONLY) && rename_no_replace(temp, native);
        if (!ok) {
            for (const char *suffix : {"", "-wal", "-shm", "-journal"})
                ::unlink((temp + suffix).c_str());
            return failed();
        }
        sync_path(folder_of(native), O_RDONLY | O_DIRECTORY);
        return 1;
    });
}

int QVB_compact(char *path)
{
    return qv::no_throw(
        [&]() -> int {
            if (!path || !*path)
                return 0;
            std::string source = qv::native_path(path);
            struct stat st;
            if (::stat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                return 0;
            std::size_t slash = source.rfind('/');
            std::string name = slash == std::string::npos ? source : source.substr(slash + 1);
            std::string folder = slash == std::string::npos ? std::string() : source.substr(0, slash + 1);
            std::string target = folder + "." + name + ".compact-XXXXXX";
            int fd = ::mkstemp(target.data());
            if (fd < 0)
                return 0;
            ::fchmod(fd, st.st_mode & 0777);
            ::close(fd);
            if (!compact_into(source, target)) {
                ::unlink(target.c_str());
                return 0;
            }
            return 1;
        },
        0);
}

} // extern "C"

namespace qv {

DatabaseFileKind check_database_file(const char *path, std::string *reason)
{
    return qv::no_throw(
        [&] {
            auto foreign = [&](const char *why) {
                if (reason)
                    *reason = why;
                return DatabaseFileKind::foreign;
            };
            if (!path || !*path)
                return DatabaseFileKind::missing;
            const std::string native = qv::native_path(path);
            struct stat st;
            if (::stat(native.c_str(), &st) != 0)
                return errno == ENOENT || errno == ENOTDIR ? DatabaseFileKind::missing : DatabaseFileKind::present;
            if (!S_ISREG(st.st_mode))
                return foreign("not a regular file");
            // Opened for writing (never created), only read: so that the close
            // removes the log and index files a read of a WAL database makes.
            Closer c;
            if (sqlite3_open_v2(engine_path(native).c_str(), &c.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
                return DatabaseFileKind::present;
            sqlite3_busy_timeout(c.db, 1000);
            // The race tables every registration writes to; a database of
            // another program holds none of them.
            sqlite3_stmt *st_names = nullptr;
            int rc = sqlite3_prepare_v2(c.db,
                                        "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                                        "('QVSEI1', 'QVSEI2', 'QVHORSE', 'QVDEN1', 'QVDEN2')",
                                        -1, &st_names, nullptr);
            long long found = -1;
            if (rc == SQLITE_OK) {
                rc = sqlite3_step(st_names);
                if (rc == SQLITE_ROW)
                    found = sqlite3_column_int64(st_names, 0);
            }
            sqlite3_finalize(st_names);
            if ((rc & 0xff) == SQLITE_NOTADB)
                return foreign("not an SQLite database");
            if ((rc & 0xff) == SQLITE_CORRUPT)
                return foreign("the database file is damaged");
            if (found < 0)
                return DatabaseFileKind::present; // locked or unreadable: not ours to judge
            if (found < 5)
                return foreign("an SQLite database without the race tables");
            return DatabaseFileKind::present;
        },
        DatabaseFileKind::present);
}

} // namespace qv
