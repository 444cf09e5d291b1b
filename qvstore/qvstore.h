// qvstore: the database layer. The only component that talks to the race
// database: one SQLite file opened by its path.
//
// Contract:
// - One connection per process, used from the program's one logic thread;
//   nothing here starts a thread or takes a lock. Several processes may have
//   the file open at once (WAL mode, busy timeout).
// - Results follow the system's rule: 0 or a count for success, -1 for
//   failure, 1 and 0 for yes and no; the exceptions are listed per function.
// - QVB_GetLastError holds 0 or one of 1001 to 1013 (qvstore_error below).
//   QVB_sqldirect clears it first; right after QVB_sqldirect returned null, 0
//   means "ran and gave no row" and 1011 "failed". Every import call sets
//   it (0 on success). QVB_GetLastErrorText says what failed and why.
// - Statement handles returned by QVB_sqldirect and QVB_sqldirect_nofetch
//   belong to the caller until QVB_freehstmt. QVB_end invalidates handles
//   still held (later calls on them fail) but they must still be freed.
// - After QVB_start every change stays in one write transaction, opened at
//   the first write, until QVB_commit or QVB_end; reads never hold a
//   transaction open between statements. QVB_start_c connects in autocommit.
// - Texts are CP932 bytes, stored and returned as they are. The SQL texts
//   may use the Access forms the query generators emit (& joining texts,
//   Mid, CLng, Like with % and _, and "[c]" for the character c itself);
//   the layer runs them on SQLite.
// - Nothing here throws.
#ifndef QVSTORE_QVSTORE_H
#define QVSTORE_QVSTORE_H

namespace qv::store {
struct QvbStatement;
}

extern "C" {

// Last-error codes.
enum qvstore_error {
    QVB_ERR_NOT_CONNECTED = 1001, // a data file was given for import before QVB_start
    QVB_ERR_CONNECT = 1002,       // opening the database file failed
    QVB_ERR_MANUAL_COMMIT = 1003, // setting manual commit failed
    QVB_ERR_CREATE_FILE = 1004,   // creating the database file failed
    QVB_ERR_CREATE_TABLES = 1005, // creating the tables failed
    QVB_ERR_OPEN_DATA = 1006,     // opening a data file failed
    QVB_ERR_READ_RECORD = 1007,   // reading a whole record of a data file failed
    QVB_ERR_INSERT = 1008,        // inserting a record failed
    QVB_ERR_UPDATE = 1009,        // updating a stored row failed
    QVB_ERR_PROBE = 1010,         // the probe for a stored row failed
    QVB_ERR_SQL = 1011,           // an SQL statement (or a fetch) failed
    QVB_ERR_KIND = 1012,          // a data file of a kind that has no importer
    QVB_ERR_BUSY = 1013,          // another program held the database's write lock past the wait
};

// Kinds of data file (QVB_register, QVB_set_DBdata). Kinds 16 to 22 are
// the code masters, text files of one code and one name a line.
enum qvb_data_kind {
    QVB_DATA_HORSE = 0,
    QVB_DATA_SIRE = 1,
    QVB_DATA_JOCKEY = 2,
    QVB_DATA_STABLE = 3,
    QVB_DATA_RACE_RESULT = 4,
    QVB_DATA_RACE_CARD = 5,
    QVB_DATA_PEDIGREE = 6,
    QVB_DATA_FORECAST_ODDS = 7,
    QVB_DATA_RUNNER_RESULT = 8,
    QVB_DATA_HORSE_PAST_RUNS = 9, // the horse file read again for its past runs
    QVB_DATA_FINAL_ODDS = 10,
    QVB_DATA_RACE_CARD_RUNNER = 12,
    QVB_DATA_COMMENT = 13,
    QVB_DATA_SPECIAL_RACE = 14,
    QVB_DATA_SPECIAL_RUNNER = 15,
    QVB_DATA_CODE_MASTER_FIRST = 16,
    QVB_DATA_CODE_MASTER_LAST = 22,
    QVB_DATA_COURSE_RECORD = 99,
};

// Query kinds (QVB_makesql, QVB_reccnt): each names a SELECT text over its
// table (the comment says which) and the names a query specification may use.
enum qvb_query_kind {
    QVB_QUERY_HORSE = 0,              // QVHORSE
    QVB_QUERY_SIRE = 1,               // QVSIRE
    QVB_QUERY_JOCKEY = 2,             // QVJOCKEY
    QVB_QUERY_STABLE = 3,             // QVSTABLE
    QVB_QUERY_RACE_RESULT = 4,        // QVSEI1
    QVB_QUERY_RACE_CARD = 5,          // QVDEN1
    QVB_QUERY_PEDIGREE = 6,           // QVPHORSE with QVPED three generations deep
    QVB_QUERY_FORECAST_ODDS = 7,      // QVYODDS
    QVB_QUERY_RUNNER_RESULT = 8,      // QVSEI2
    QVB_QUERY_FINAL_ODDS = 10,        // QVKODDS
    QVB_QUERY_RACE_CARD_RUNNER = 12,  // QVDEN2
    QVB_QUERY_COMMENT_ROWS = 13,      // QVKKCOM
    QVB_QUERY_SPECIAL_RACE = 14,      // QVTOK1, the columns of kind 5 (no COUNT text)
    QVB_QUERY_SPECIAL_RUNNER = 15,    // QVTOK2, the columns of kind 12 (no COUNT text)
    QVB_QUERY_PLACE_CODES = 16,       // QVBASYO
    QVB_QUERY_CONDITION_CODES = 17,   // QVJYOKEN
    QVB_QUERY_RACE_MARK_CODES = 18,   // QVJYOHUKA
    QVB_QUERY_HORSE_MARK_CODES = 19,  // QVUMAKI
    QVB_QUERY_COAT_CODES = 20,        // QVKEIRO
    QVB_QUERY_BLOOD_CODES = 21,       // QVKESSYU
    QVB_QUERY_BIRTHPLACE_CODES = 22,  // QVSANTI
    QVB_QUERY_COMMENT = 113,          // QVKKCOM, as kind 13
    QVB_QUERY_MEMO = 114,             // QVJCOM
    QVB_QUERY_RUNNING_DATA = 200,     // QVSEI1KEIKA
    QVB_QUERY_CODE_TABLE_FIRST = 201, // 201 to 234: the code tables QVSEIBET to QVYUNYUF
    QVB_QUERY_CODE_TABLE_LAST = 234,
    QVB_QUERY_HORSE_FAMILY = 235,  // QVHORSEFM
    QVB_QUERY_GRADED_RACE = 236,   // QVSEI1GCODE
    QVB_QUERY_RUNNER_FAMILY = 237, // QVSEI2 joined with QVHORSEFM
    QVB_QUERY_YEARS = 238,         // QVYEAR (no COUNT text)
    QVB_QUERY_HORSE_NAMES = 239,   // QVHMLIST
    QVB_QUERY_OWNERS = 240,        // QVBANUSILIST
    QVB_QUERY_BREEDERS = 241,      // QVSEISANLIST
    QVB_QUERY_SIRE_NAMES = 242,    // QVSFLIST
    QVB_QUERY_DAM_NAMES = 243,     // QVSMLIST
    QVB_QUERY_CALENDAR = 244,      // QVCALENDER
};

// A statement handle (opaque).
typedef qv::store::QvbStatement *QVHSTMT;

// One entry of a column-binding table for QVB_bind; a table ends with an
// entry of type 0. Type 1: a text field of `size` bytes at `offset` in the
// caller's record (receives a terminated text); type 2: a 32-bit integer at
// `offset` (size unused); any other type leaves that column unbound. Entry i
// binds result column i + 1.
typedef struct QVB_BIND {
    int type;
    int offset;
    int size;
} QVB_BIND;

enum { QVB_BIND_END = 0, QVB_BIND_TEXT = 1, QVB_BIND_INT = 2 };

// Length indicator values (bound columns and parameters).
enum { QVB_NULL_DATA = -1, QVB_NTS = -3 };

// The hook that reports a failed connect (in place of a message box): the
// engine's message and its result code. The default writes one line on
// standard error.
typedef void (*QVB_ERRORHOOK)(const char *message, int code);

// Import callbacks (the import entries further down).
typedef int (*QVB_PROGRESS)(int current, int total, const char *text);
typedef void (*QVB_RACEADDED)(const char *date, const char *place, const char *kai, const char *day, const char *race);
typedef int (*QVB_UPDATEANSWER)(int cached);

// ---- Connection ----------------------------------------------------------

// Opens the database file (CP932 path, "\" or "/"; never created here),
// switches to manual commit and runs the start-up set-up (base-time tables,
// missing course rows, lookup indexes). 1 connected; 0 failed (last error
// 1002 or 1003, or 1013 when another program held the file locked past the
// busy timeout, as a first registration's load does), and then nothing
// stays open.
int QVB_start(const char *path);
// Connects only: autocommit, no set-up. 1 connected; 0 failed (1002, or
// 1013 as for QVB_start).
int QVB_start_c(const char *path);
// Commits what is open, disconnects; nothing when not connected.
void QVB_end(void);
// 1 commits the open transaction, any other value rolls it back. 0 success.
int QVB_commit(int flag);
// Installs the connect-failure hook (null restores the default); returns the
// previous one.
QVB_ERRORHOOK QVB_SetErrorHook(QVB_ERRORHOOK hook);

// A read snapshot for a lookup that counts and then selects: both see the
// same committed state. Nests; inside a write transaction it does nothing.
// QVB_begin_read returns 0 (or -1 when not connected); QVB_end_read ends the
// outermost snapshot (a write made inside it stays in the write transaction).
int QVB_begin_read(void);
void QVB_end_read(void);

// ---- Statements and columns --------------------------------------------------

// Runs the SQL text. Returns a handle positioned on the first row; null when
// the statement failed (1011) or gave no row (last error 0).
QVHSTMT QVB_sqldirect(const char *sql);
// Runs the SQL text; returns a handle before its first row; null when it
// failed (1011). Does not clear the last error.
QVHSTMT QVB_sqldirect_nofetch(const char *sql);
// The same two with "?" markers in the SQL text, bound in order to copies
// of the n texts (never pasted into the SQL). Outside values reach direct
// SQL this way.
QVHSTMT QVB_sqldirect_params(const char *sql, int n, const char *const *texts);
QVHSTMT QVB_sqldirect_nofetch_params(const char *sql, int n, const char *const *texts);
// The first column of the first row of a count text with bound markers; -1
// on failure.
int QVB_reccnt_params(const char *sql, int n, const char *const *texts);
// The number of result COLUMNS of the statement; -1 on error.
int QVB_rowcount(QVHSTMT h);
// Reads column `col` (1-based) of the current row into buf (size bytes with
// the terminator; an integer column is written in decimal; a NULL value
// leaves buf unchanged; a long text is cut at a character boundary). After
// the last column the next row is fetched. 0: read (and, after the last
// column, a further row came); 1: the last column of the last row was read;
// -1: bad column, a column neither text nor integer, a failed read, or a
// failed fetch of the next row (last error 1011).
int QVB_sqlgetdata(QVHSTMT h, int col, char *buf, int size);
// The same with the number of columns given by the caller.
int QVB_sqlgetdata2(QVHSTMT h, int ncols, int col, char *buf, int size);
// The same with the column's kind given too (non-zero: integer).
int QVB_sqlgetdata3(QVHSTMT h, int is_int, int ncols, int col, char *buf, int size);
// Binds result columns to fields of a record (QVB_BIND); indicators (one
// per entry) receive the byte length or QVB_NULL_DATA at each fetch.
// Returns 0 (-1 for a null handle or table).
int QVB_bind(QVHSTMT h, const QVB_BIND *table, void *record, int *indicators);
// 1 a row came into the bound fields; 0 no further row, or a fetch error
// (then last error 1011).
int QVB_Fetch(QVHSTMT h);
// Drops the statement; null is ignored.
void QVB_freehstmt(QVHSTMT h);
// The first column of the first row of a count text; -1 on failure (last
// error 1011).
int QVB_reccnt_direct(const char *sql);
int QVB_GetLastError(void);
// The last error as a text: what failed and, where the database engine or
// the data file gave one, the reason ("...: database or disk is full").
// Empty after a success. CP932; valid until the next call of the layer.
const char *QVB_GetLastErrorText(void);

// ---- Query specifications ------------------------------------------------------

// Writes the SELECT of query kind `kind` with the query specification into
// buf. Returns the length + 1 (a null buf only measures); -1 for a kind
// without a SELECT text, a name the kind does not allow, a value over the
// limits or not a number where one is due, or a buffer too small (then buf
// holds an empty text).
int QVB_makesql(int kind, const char *spec, char *buf, int size);
// Builds the COUNT of the kind with the query specification and runs it: the
// count, or -1 (no COUNT text, a refused specification, a failed statement).
int QVB_reccnt(const char *spec, int kind);

// ---- Database file ---------------------------------------------------------

// Creates a database file with every table and lookup index of the schema
// (permissions 0600; an existing file is never overwritten). The file is
// made under a temporary name in the same folder and renamed into place
// only when complete: a failure leaves no file. 1 created; 0 failed (last
// error 1004).
int QVB_mk_DBfile(const char *path);
// Creates every table and lookup index that is missing, on the open
// connection, and commits. 1 done; 0 failed (last error 1005).
int QVB_mk_table(void);
// Writes the 34 built-in code masters (a stored code gets the built-in
// text), each row committed as it is written; the connection's commit mode
// is restored at the end. 1 done; 0 not connected (1001) or a row failed
// (its last error; that master's later rows are left out, the other
// masters are written).
int QVB_set_DBcode(void);
// Compacts the closed database file in place: a copy in the same folder,
// renamed over the original. The file must not be open elsewhere. Non-zero
// when done; 0 when failed (the file then stays as it was).
int QVB_compact(char *path);

// ---- Import of data files (with the import framework) ----------------------

// 0 imported; -1 not connected (1001), a kind without importer (1012) or
// the import failed (1006 to 1011, 1013). The last error is 0 after a
// success. A data file must be a regular file; an empty one imports
// nothing and succeeds. docs/import.md lists the codes.
int QVB_register(int kind, const char *path, QVB_PROGRESS progress, QVB_RACEADDED race_added);
// 1 imported; 0 a kind without importer (1012) or the import failed.
int QVB_set_DBdata(const char *path, int kind);
// Installs the update-answer callback (null allowed) and forgets any cached
// answer; returns the callback.
QVB_UPDATEANSWER QVB_SetUpdateAnswer(QVB_UPDATEANSWER answer);

// One transaction per archive: the data files of one downloaded archive
// (up to a dozen) registered between these two calls commit once. Each
// QVB_register inside still succeeds or fails alone: a failed file is
// undone through a savepoint of its own, the files before it stay in the
// archive's transaction. QVB_begin_archive takes the write lock (waiting
// for another writer as an import does, reported through the progress
// callback last given to QVB_register); 0 opened, -1 not connected (1001),
// an archive already open (1011) or busy (1013). QVB_end_archive(1) commits
// the files that succeeded, any other value rolls back every file of the
// archive; 0 done, -1 the commit failed (1011; then nothing of the archive
// stays). QVB_commit and QVB_end inside an archive commit it too.
int QVB_begin_archive(void);
int QVB_end_archive(int commit);

// A registration run: the files of many archives registered between these
// two calls (the registration manager's run from its start to its end).
// Inside a run the write-ahead log is folded into the file less often, and
// QVB_end_run folds it in and truncates it. A run that begins on an empty
// database while no other program has it open (a first registration of
// years of data) loads into a new file beside it, without syncs and without
// the lookup indexes; QVB_end_run(1) builds the indexes and
// renames the new file into place, so the database is then exactly what the
// same files registered one by one make. Until then other programs cannot
// open the database (they wait, then fail busy); a crash leaves the old
// file as it was (and a hidden ".<name>.load-*" file, removed by the next
// load). QVB_end_run with another value discards a load (and commits
// nothing further otherwise); QVB_end ends an open run as QVB_end_run(1).
// 0 done; -1 not connected (1001), a run already open (1011), or the load
// could not be put in place (1011; the old file stays) or the database not
// opened again (1002).
int QVB_begin_run(void);
int QVB_end_run(int commit);

} // extern "C"

// ---- C++ helpers ------------------------------------------------------------
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// What the file at a path (CP932) is to this system, looked at without
// changing it (read only; no set-up, no table made, nothing written).
enum class DatabaseFileKind {
    missing, // no file of that name
    present, // a database of this system, or one that cannot be read now (locked
             // by another program, no permission): the program's own open says why
    foreign, // not one: not a regular file, not an SQLite database, damaged, or
             // without the race tables
};
// The kind of the file; for foreign, reason (when given) says why, in CP932.
DatabaseFileKind check_database_file(const char *path, std::string *reason = nullptr);

// The values of every column of the current row of a handle, as
// QVB_sqlgetdata reads them (an integer in decimal, a NULL empty), without a
// copy: valid until the next call on the handle. 0, or -1 when the handle is
// on no row. For readers of many rows.
int row_texts(QVHSTMT h, std::vector<std::string_view> &columns);
// Moves a handle to its next row: 1 a row came, 0 no further row, -1 the
// fetch failed (last error 1011).
int next_row(QVHSTMT h);

// Frees a statement handle.
struct StatementFree {
    void operator()(QVHSTMT h) const { QVB_freehstmt(h); }
};
using StatementPtr = std::unique_ptr<qv::store::QvbStatement, StatementFree>;

// A read snapshot for the scope (QVB_begin_read / QVB_end_read).
class ReadScope {
public:
    ReadScope() : ok_(QVB_begin_read() == 0) {}
    ~ReadScope()
    {
        if (ok_)
            QVB_end_read();
    }
    ReadScope(const ReadScope &) = delete;
    ReadScope &operator=(const ReadScope &) = delete;

private:
    bool ok_;
};

} // namespace qv

#endif
