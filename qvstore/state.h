// All process-wide state of qvstore in one place: the one connection with its
// transactions and statement cache, the last error and the connect-failure
// hook (connection.cpp), and the importers' callbacks, cached update answer
// and held race reports (import/import_register.cpp), the registration run
// (import/import_run.cpp) and what the run stored (import/import_common.cpp).
// reset_state restores all of it for tests. Internal to the library.
#ifndef QVSTORE_STATE_H
#define QVSTORE_STATE_H

#include "qvstore/statement.h"

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qv::store {

// How long a write waits for another connection's write lock.
inline constexpr int kBusyTimeoutMs = 15000;

// The hook that reports a failed connect when the program installed none:
// a line on stderr.
void default_error_hook(const char *message, int code);

struct Connection {
    bool allocated = false;
    sqlite3 *db = nullptr;
    bool manual_commit = false;
    int read_depth = 0;      // nesting of QVB_begin_read
    bool read_began = false; // the outermost QVB_begin_read opened a transaction
    bool archive = false;    // QVB_begin_archive's transaction is open
    // How the open data file holds its writes (db_begin_file).
    enum class File { none, transaction, savepoint, savepoint_then_commit } file = File::none;
    std::unordered_set<QvbStatement *> live;
    // Prepared statements not in use, the one kept last first, and where
    // each text stands in that list.
    struct Kept {
        std::string text;
        SqliteStmtPtr stmt;
    };
    std::list<Kept> kept;
    std::unordered_multimap<std::string, std::list<Kept>::iterator> cached;
};

// The bytes of a race key block (the import's layout::RaceKey, which checks
// that it is this size).
inline constexpr int kRaceKeyBytes = 20;

// A race of a file of the open archive, reported when the archive commits to
// the callback its own file was registered with (the files of one archive
// come with different callbacks, or none).
struct HeldRace {
    QVB_RACEADDED to = nullptr;
    std::array<char, kRaceKeyBytes> key{};
};

// A registration run (QVB_begin_run). A bulk load: the file in place, held
// exclusively meanwhile, and the new file the connection writes.
struct Run {
    bool open = false;
    sqlite3 *holder = nullptr;
    std::string original, loading;
};

// What a registration run stored, by table and key: the rows of the tables
// data files repeat, as written, and whether they can be trusted still.
struct RememberedRow {
    // A digest of every slot but the keys and the make date, as bound: the
    // rows of a few seasons stay small in memory.
    std::array<std::uint64_t, 2> digest{};
    // A digest of the record bytes the values were converted from, the make
    // date aside (zero when the writer gave none): a repeat of those bytes is
    // known before any conversion.
    std::array<std::uint64_t, 2> source{};
    int mkdate = 0;
    int shape = -1; // the column set of the statement that wrote it
    sqlite3_int64 rowid = 0;
};

struct TableMemory {
    std::unordered_map<std::string, RememberedRow> rows; // by key
    std::unordered_map<sqlite3_int64, std::string> keys; // by rowid
    // Every key the table holds, while that is known: from a table found
    // empty on, each row the importers added. A key not in it is certainly
    // not stored, and needs no probe.
    bool complete = false;
    std::unordered_set<std::string> stored_keys;
    std::string key_columns; // the where clause of the keys in stored_keys
    void clear()
    {
        rows.clear();
        keys.clear();
        complete = false;
        stored_keys.clear();
    }
    void erase_rowid(sqlite3_int64 rowid)
    {
        auto it = keys.find(rowid);
        if (it == keys.end())
            return;
        rows.erase(it->second);
        keys.erase(it);
    }
};

// The keys of a name list the run knows to be listed, and whether it knows
// every key of it (a list found empty, then only the importers' inserts).
struct ListMemory {
    bool complete = false;
    std::unordered_set<std::string> listed;
    void clear()
    {
        complete = false;
        listed.clear();
    }
};

struct RowMemory {
    bool on = false;
    sqlite3 *db = nullptr;
    long long data_version = -1, schema_version = -1;
    sqlite3_int64 changes_base = 0, hooked = 0;
    // A write of a StoredRow: the row it changed, which it remembers itself.
    bool own = false;
    int own_rows = 0;
    // Another write that leaves every key as it was (the race columns of
    // runner rows): its rows are forgotten, the key sets kept.
    bool keys_kept = false;
    sqlite3_int64 own_rowid = 0;
    std::unordered_map<std::string, TableMemory> tables;
    std::unordered_map<std::string, int> shapes;
    std::unordered_map<std::string, ListMemory> lists; // by name-list table

    void forget()
    {
        for (auto &entry : tables)
            entry.second.clear();
        for (auto &entry : lists)
            entry.second.clear();
    }
};

struct State {
    // connection.cpp: the connection; the last error (QVB_GetLastError),
    // why it happened and the text QVB_GetLastErrorText gave last; the wait
    // for another connection's write lock; the connect-failure hook.
    Connection conn;
    int last_error = 0;
    std::string error_reason, error_text;
    int busy_timeout = kBusyTimeoutMs;
    QVB_ERRORHOOK error_hook = default_error_hook;
    // import/import_register.cpp: the callbacks of QVB_register and
    // QVB_SetUpdateAnswer, the cached answer (-1 none, else the last answer
    // 0 to 3), plain updates (tests), the races of the open archive.
    QVB_PROGRESS progress = nullptr;
    QVB_RACEADDED race_added = nullptr;
    QVB_UPDATEANSWER update_answer = nullptr;
    int cached_answer = -1;
    bool plain_updates = false;
    std::vector<HeldRace> archive_races;
    // import/import_run.cpp
    Run run;
    // import/import_common.cpp
    RowMemory memory;
};

State &state();

// Ends an open registration run, closes the connection and restores every
// value above to its start; for tests.
void reset_state();

} // namespace qv::store

#endif
