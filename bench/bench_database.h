// A generated database for a benchmark: made once in the folder of
// QV_BENCH_DIR (default: the current folder) and reused by later runs while
// it holds the marker table QVBENCH.
#ifndef BENCH_BENCH_DATABASE_H
#define BENCH_BENCH_DATABASE_H

#include "qvstore/qvstore.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace bench {

// Connects to the database `name` (QVB_start). A missing or unfinished file
// is made afresh with every table and filled by fill(path, true), with the
// file not connected, then marked finished; a finished file gets
// fill(path, false), for the benchmark to list what it holds. False when any
// step fails.
inline bool open_generated_database(const char *name, const std::function<bool(const std::string &, bool)> &fill)
{
    const char *dir = std::getenv("QV_BENCH_DIR");
    std::string path = std::string(dir ? dir : ".") + "/" + name;
    sqlite3 *db = nullptr;
    bool finished = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                    sqlite3_exec(db, "select DONE from QVBENCH", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!finished) {
        for (const char *suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(path + suffix);
        if (QVB_mk_DBfile(path.c_str()) != 1 || QVB_start(path.c_str()) != 1 || QVB_mk_table() != 1)
            return false;
        QVB_end();
        std::fprintf(stderr, "generating %s ...\n", path.c_str());
    }
    if (!fill(path, !finished))
        return false;
    if (!finished) {
        db = nullptr;
        bool marked = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                      sqlite3_exec(db, "create table QVBENCH (DONE INTEGER)", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        if (!marked)
            return false;
    }
    return QVB_start(path.c_str()) == 1;
}

} // namespace bench

#endif
