// The steps every importer of data files shares: callbacks, the make-date
// rule, descriptors, the data file, the parameter record bound to prepared
// statements, and the end of a file (commit, or roll back). Internal to
// qvstore.
//
// An importer runs on the open connection, one file per call, and returns 1
// imported or 0 failed; every failure leaves its own last error (1006 to
// 1011) and rolls back everything the file wrote. Race-added reports are
// collected and given to the callback only after the file was committed, so
// a caller never hears of a race that was rolled back.
#ifndef QVSTORE_IMPORT_FRAMEWORK_H
#define QVSTORE_IMPORT_FRAMEWORK_H

#include "qvstore/db.h"
#include "qvstore/import/layouts/layout.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::store::imp {

// ---- Callbacks and the update answer (import_register.cpp) ------------------

// Calls the progress callback when one is set and returns its result (1
// without one). The result never stops an import.
int report_progress(int current, int total, const char *text);
// A race key block as kept for a race-added report.
using KeyBlock = std::array<char, layout::RaceKey::kSize>;
// Calls the race-added callback, when one is set, with the fields of a race
// key block (date, place, KAI, KAISAI, race number; not terminated).
void report_races_added(const KeyBlock &key);
// The race-added reports of a committed file: given now, or inside an
// archive kept until the archive commits (and dropped when it rolls back).
void report_committed_races(const std::vector<KeyBlock> &races);
// The held reports of an archive that ended: each to the callback its file
// was registered with when the archive committed; dropped otherwise.
void report_held_races(bool committed);
// Sets the cached answer to "none" when it holds 0 or 2 (one file's answer).
void reset_file_answer();
// For tests: every replacement writes every column and no make date is
// refreshed alone, as the importers did before they wrote only what changed.
void set_plain_updates(bool plain);
bool plain_updates();
// Reports a wait for another program's write lock: waited so far, out of a
// file of `total` records (0 for an archive).
void report_write_wait(int waited_ms, int total);

// ---- Descriptors and small conversions (import_common.cpp) ------------------

inline constexpr int kProgressText = 256;
inline constexpr int kDescText = 128;

// The 4-byte short name of a course by the code in the field (mui); "????"
// for a code outside 0 to 99 or without a course.
const char *course_short_name(const char *field, int width);
// "2003年３回中山６日11Ｒ" from the race key block of the record.
char *race_desc(const char *record, char *buffer);
// race_desc of the race key block, " - " and the horse's name (up to a zero
// byte), trailing blanks cut.
char *race_horse_desc(const char *key_block, std::string_view name, char *buffer);
// The same for a race card 2 or special registration 2 record: its KBAMEI.
char *race_horse_desc(const char *record, char *buffer);

// The race key block of a race-keyed record of layout L.
template <class L> qv::ConstRecord key_of(qv::ConstRecord rec) { return rec.inner<layout::RaceKey>(L::KEY); }
// RACECD of a race key block: place + date + race, 12 characters and a
// terminator.
void race_code(qv::ConstRecord key, char *out);
// A field as the text conversion reads it (up to a zero byte), with its
// trailing ASCII blanks cut: as the trimmed conversion makes a column.
std::string_view trimmed(qv::ConstRecord rec, const qv::Field &f);

// ---- Statements -----------------------------------------------------------------

// A prepared statement owned for the length of one file.
class Statement {
public:
    Statement() = default;
    ~Statement() { db_drop_statement(&h_); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Prepares the text; false (last error 1011) when it does not prepare.
    bool prepare(const std::string &sql);
    QVHSTMT get() const { return h_; }
    void drop() { db_drop_statement(&h_); }

private:
    QVHSTMT h_ = nullptr;
};

// A statement's text with the column each of its markers binds and the
// columns it selects, both in the order of the text: binds look their
// position up by the column's name (1-based; 0 for a column the statement
// does not have), so that a text and its binds cannot drift apart.
struct SqlText {
    std::string text;
    std::vector<std::string> markers; // the column of each "?"
    std::vector<std::string> results; // the columns selected
    int marker(std::string_view column) const;
    int result(std::string_view column) const;
};
// "insert into T (b1, .., c1, ..) values (?, .., v1, ..);": the bound
// columns, then the columns given constants (SQL literals as written).
SqlText insert_text(std::string_view table, const std::vector<std::string> &bound,
                    const std::vector<std::pair<std::string, std::string>> &constants = {});
// "update T set s1=?, .. where k1=? and ..;" (every row without keys).
SqlText update_text(std::string_view table, const std::vector<std::string> &set, const std::vector<std::string> &keys);
// "select c1, .. from T where k1=? and ..;" (every row without keys).
SqlText select_text(std::string_view table, const std::vector<std::string> &columns,
                    const std::vector<std::string> &keys = {});

// The parameter record: one slot per column, filled from a record by the
// layout's conversions and bound by address to the markers of the prepared
// statements. Slots keep their addresses once finish() has run.
class Params {
public:
    // Every column field of the layout, numbered blocks expanded (TKZF1 ..).
    void add_layout(const layout::RecordLayout &l);
    // Columns the importer fills itself: a text of `width` bytes, an int.
    int add_text(std::string column, int width, bool nullable = false);
    int add_int(std::string column);
    // Allocates the slots; call once, before binding.
    void finish();

    int find(std::string_view column) const; // -1 when absent
    int size() const { return static_cast<int>(slots_.size()); }

    // "insert into T (c1, ..) values (?, ..);" over every slot in order.
    std::string insert_sql(std::string_view table) const;
    // "update T set c=?, .. where k1=? and k2=?;" over every other slot.
    std::string update_sql(std::string_view table, std::initializer_list<std::string_view> keys) const;
    // Binds markers 1..n of the insert (every slot) or of the update (the
    // other slots, then the keys). False when a binding failed.
    bool bind_insert(QVHSTMT h);
    bool bind_update(QVHSTMT h, std::initializer_list<std::string_view> keys);
    // Binds markers 1.. to the named slots (a probe's key).
    bool bind(QVHSTMT h, std::initializer_list<std::string_view> columns);

    // Converts every field slot from the record (texts, cut texts, NULLs,
    // integers); the importer's own slots are left as they are.
    void fill(qv::ConstRecord record);
    // Converts the field slot of that column alone.
    void fill_one(int slot, qv::ConstRecord record);
    // Blanks every slot (texts empty and not NULL, integers 0).
    void clear();

    char *text(int slot) { return &texts_[static_cast<std::size_t>(slots_[static_cast<std::size_t>(slot)].at)]; }
    // Sets a text slot to the value, cut to the slot's width, terminated.
    void set_text(int slot, std::string_view value);
    int &integer(int slot) { return ints_[static_cast<std::size_t>(slots_[static_cast<std::size_t>(slot)].at)]; }
    // Marks a text slot NULL when it is empty, a value otherwise.
    void null_when_empty(int slot);

    const std::string &column(int slot) const { return slots_[static_cast<std::size_t>(slot)].column; }
    bool is_int(int slot) const { return slots_[static_cast<std::size_t>(slot)].is_int; }
    // True when a text slot is bound as NULL.
    bool is_null(int slot) const { return indicators_[static_cast<std::size_t>(slot)] == QVB_NULL_DATA; }
    // Binds markers 1.. to the slots in order. False when a binding failed.
    bool bind_slots(QVHSTMT h, const std::vector<int> &slots);

private:
    struct Slot {
        std::string column;
        bool is_int = false;
        bool from_record = false;
        layout::Field field; // in the record; its width also for the importer's own texts
        int at = 0;          // index into texts_ or ints_
    };
    bool bind_slot(QVHSTMT h, int marker, int slot);

    std::vector<Slot> slots_;
    std::vector<char> texts_;
    std::vector<int> ints_;
    std::vector<int> indicators_; // one per slot
    bool finished_ = false;
};

// ---- A stored row: the probe and the update of what changed -------------------

// The stored row of a key, read whole once: the probe of the make-date rule
// reads its make date (and any other column) from it, and a replacement
// writes over it. A row that differs in its make date alone gets the make
// date alone; any other gets every column that no index holds and, of the
// indexed ones, only those that changed, so that an unchanged indexed column
// (and its index) is left alone while one statement serves almost every
// replacement; an equal row is not written. The stored row ends as after an
// update of every column.
class StoredRow {
public:
    StoredRow() = default;
    StoredRow(const StoredRow &) = delete;
    StoredRow &operator=(const StoredRow &) = delete;

    // Prepares the read of every other column of the table by the keys;
    // false (1011) when it does not prepare.
    bool prepare(Params &p, std::string_view table, std::initializer_list<std::string_view> keys);
    // Reads the row of the key slots: DB_ROW (held until write or release),
    // DB_DONE, or DB_FAIL.
    int find();
    // As find, for a caller that reads the held row's make date alone (then
    // writes or releases it): a row the run stored with other values needs
    // no read.
    int find_make_date();
    // find_make_date right after a refresh_make_date that refreshed nothing
    // (the slots as they were): what that refresh recalled is not recalled
    // again.
    int find_make_date_after_refresh();
    // The commonest replacement in one statement: when the stored row holds
    // every filled slot already and an older make date than the MKDATE slot,
    // it gets that make date (what the make-date rule does with it, without a
    // question). 1 done, 0 when that is not the case (nothing written), or
    // DB_FAIL.
    int refresh_make_date();
    // The record bytes the slots are (or will be) converted from, the make
    // date aside: an importer that gives them gives them for every record,
    // before refresh_repeat.
    void set_source(std::initializer_list<std::string_view> parts);
    // Before the conversion, with the key and MKDATE slots filled: when the
    // run stored this key from the same bytes with an older make date, the
    // row gets the MKDATE slot alone. 1 done, 0 when that is not the case
    // (nothing written; convert and go on), or DB_FAIL.
    int refresh_repeat();
    // Columns of the held row by their slot: an integer (0 for NULL), a text
    // (empty for NULL).
    int integer(int slot) const;
    std::string_view text(int slot) const;
    // Writes the slots over the row: only what changed from the row held
    // (read now when none is held); the row is released. False with `error`
    // when a statement failed.
    bool write_changed(int error);
    // Executes the table's insert of the slots: DB_OK or DB_FAIL.
    int insert(Statement &insert);
    void release();
    // Inside a registration run: true when every key the table holds is
    // known, so that absent() can tell a key not stored.
    bool keys_known() const;
    // Inside a registration run: true when the key of the slots is certainly
    // not stored (the table's keys are all known, and it is not one).
    bool absent();

private:
    // The update of the columns no index holds and of the changed indexed
    // ones; null (1011) when it does not prepare.
    Statement *statement_for(const std::vector<bool> &changed);
    // Inside a registration run: true when the run stored this key with
    // every slot's value but the make date, which is then recalled_. When
    // it stored the key with other values, in columns that hold the values
    // as bound, other_ is set and recalled_ is its make date.
    bool recall();
    // Reads which value columns an index holds; false when it cannot.
    bool read_indexed();
    // The engine's read of the row of the key slots, as find.
    int select_row();
    // The row of the slots was written by this statement, and holds every
    // slot's value: remembered (forgotten when the write changed other than
    // that one row).
    void remember();
    // The recalled row, by its rowid and key, gets the MKDATE slot: DB_OK,
    // DB_DONE when no such row was there (the table's memory is dropped),
    // or DB_FAIL.
    int set_make_date();

    Params *p_ = nullptr;
    std::string table_, where_;
    std::vector<int> keys_, values_; // slots
    std::vector<int> column_of_;     // by slot: its column in the read, or -1
    Statement select_, refresh_;
    bool held_ = false;
    // By value column: whether an index of the table holds it (read from
    // the schema at the first update).
    std::vector<bool> indexed_;
    bool indexed_read_ = false, any_indexed_ = false;
    // Every value column stores its slot's value as bound and compares it
    // bytewise (text in TEXT columns, integers in INTEGER ones, binary
    // collation): a row stored with other values then differs in the engine
    // too.
    bool exact_ = false;
    // By the set of changed indexed columns (a bit each, in value order).
    std::vector<std::pair<std::vector<bool>, std::unique_ptr<Statement>>> updates_;
    // The run's memory of this table (null outside a run, or for a table
    // not remembered), this statement's column set in it, the held row when
    // it was recalled rather than read.
    void *memory_ = nullptr;
    int shape_ = -1, mkdate_slot_ = -1, recalled_ = 0, rowid_ = 0;
    bool virtual_ = false;
    bool other_ = false; // the recalled row holds other values than the slots
    bool keyed_ = false; // its keys are those the table's key set is kept by
    std::string key_;
    Statement set_mkdate_;
    std::array<std::uint64_t, 2> source_{}; // zero: none given
};

// ---- What a registration run stored (import_common.cpp) --------------------------

// Inside a registration run the importers remember, by key, the rows of the
// repeated tables they wrote (their exact values), so that a record filed
// again is answered without reading the row back. The memory is forgotten
// whenever the database may have changed otherwise: a rolled-back file or
// transaction, another program's commit, a schema change, a row changed by
// any other statement (by the engine's change hooks), a change the hooks
// did not see, another connection.
void row_memory_begin();
void row_memory_end();
// At each data file's start, with the write lock held.
void row_memory_check();
void row_memory_forget();
// Inside a run, what the memory knows of a key of a name list: 1 listed, 0
// certainly not listed, -1 not known (probe it). Outside a run always -1.
int run_list_knows(const std::string &table, const std::string &key);
// The key is listed now (found by a probe, or added by run_list_insert).
void run_list_listed(const std::string &table, const std::string &key);
// Executes a name list's insert as the importers' own write (the memory's
// hooks take it for no other statement's): DB_OK or DB_FAIL.
int run_list_insert(QVHSTMT insert);
// Marks the writes of its life as leaving every key of the remembered
// tables as it was (rows changed, none added or moved).
class KeysKept {
public:
    KeysKept();
    ~KeysKept();
    KeysKept(const KeysKept &) = delete;
    KeysKept &operator=(const KeysKept &) = delete;
};

// ---- One keyed table: probe, make-date rule, insert or update ------------------

enum class Outcome { Added, Replaced, Kept };

// The progress texts of a kind, each with one %s for the descriptor.
struct OutcomeTexts {
    const char *added, *replaced, *kept;
    const char *of(Outcome o) const { return o == Outcome::Added ? added : o == Outcome::Replaced ? replaced : kept; }
};

// The insert, the update and the make-date probe of one table, prepared once
// per file over a parameter record.
class KeyedTable {
public:
    // Prepares and binds the insert and the read of the stored row (its
    // MKDATE decides). False (1011) when any does not prepare or bind.
    bool prepare(Params &p, std::string_view table, std::initializer_list<std::string_view> keys);
    // Probes the stored row (the key slots must be filled) and applies the
    // make-date rule to the incoming make date. False (1010) when the probe
    // failed.
    bool decide(int incoming, Outcome &out);
    // With every slot filled: gives a stored row that equals them but for an
    // older make date the new make date alone, as decide and write would;
    // *refreshed tells whether it did (the outcome is then Replaced), else it
    // decides. False on failure: 1009 for the refresh, 1010 for the probe.
    bool refresh_or_decide(int incoming, bool *refreshed, Outcome &out);
    // Executes the insert (Added) or the update of what changed (Replaced);
    // false with the given error when it failed. Kept writes nothing.
    bool write(Outcome o, int insert_error, int update_error);
    // Inside a registration run: true when the key of the slots is certainly
    // not stored, so that only this file can write its row.
    bool absent() { return stored_.absent(); }
    bool keys_known() const { return stored_.keys_known(); }

private:
    // The outcome of a probe's answer under the make-date rule.
    bool settle(int found, int incoming, Outcome &out);

    Statement insert_;
    StoredRow stored_;
    int mkdate_ = -1; // the MKDATE slot
};

// ---- The data file and the end of a file ---------------------------------------

// Limits of data files (docs/import.md). A code-master file is read whole,
// and only up to this size: the real ones hold a few kilobytes.
inline constexpr long long kTextFileMax = 1 << 20;
// A record file fails whole when more than one record in this many fails
// its key checks (the records are not of the kind, or the file is damaged).
inline constexpr int kSkipShare = 10;

// True when the record's key fields read as keys of its kind: codes of their
// digits (race code 12, horse and sire 7, jockey and stable 5), the race
// date and the make date real dates. A record that fails is never stored.
bool record_keys_valid(int kind, qv::ConstRecord record);
// True for 8 digits yyyymmdd of a real day (years 1900 to 2099).
bool real_date(const char *digits8);

// One data file being imported: its records, the transaction of the file and
// the race-added reports waiting for the commit.
class FileImport {
public:
    FileImport() = default;
    ~FileImport();
    FileImport(const FileImport &) = delete;
    FileImport &operator=(const FileImport &) = delete;

    // Opens a record file of the kind: a regular file (1006 for anything
    // else, checked before it is opened) whose length is a whole number of
    // records (1007 otherwise); then takes the database's write lock for the
    // file, reporting a wait (1013 when it lasted past the busy timeout).
    // False with the last error.
    bool open(const char *path, int kind);
    // Opens a text file (the code masters) the same way and reads it whole,
    // up to kTextFileMax bytes (1007 beyond).
    bool open_text(const char *path, std::string &content);
    int count() const { return count_; }
    int kind() const { return kind_; }
    // Reads the next record; null with last error 1007 when fewer bytes came.
    const char *next();
    // Reads the first `bytes` bytes of record i (from 0) into out, leaving
    // next() where it was; false (1007) when fewer came.
    bool read_at(int i, int bytes, char *out) const;
    int record_size() const { return size_; }

    // Counts record i (from 0) as skipped for its keys and reports it; false
    // (1007) once more than one record in kSkipShare was skipped (so also
    // when no record passes).
    bool skip(int i);
    int skipped() const { return skipped_; }

    // Keeps a race key block for a race-added report.
    void race_added(qv::ConstRecord key);

    // Sets the last error of a failure and returns false; a reason (else
    // none for the file's own errors, the engine's for the others) goes with it.
    static bool fail(int error, const char *reason = nullptr);
    // Ends the file: ok → commit, then the race-added reports; a commit that
    // fails is a failure (1011). !ok → roll back. 1 imported, 0 failed.
    int finish(bool ok);

private:
    bool open_checked(const char *path, long long *length);
    bool begin_write();

    std::FILE *file_ = nullptr;
    bool open_ = false; // the write lock is taken and not given back: the destructor undoes
    int kind_ = -1, size_ = 0, count_ = 0, skipped_ = 0;
    std::vector<char> record_;
    std::vector<KeyBlock> races_;
};

// Opens the data file, runs the importer's body over it and ends the file:
// committed when the body returned true, rolled back otherwise.
template <class Body> int import_file(const char *path, int kind, Body body)
{
    FileImport f;
    if (!f.open(path, kind))
        return 0;
    bool ok = body(f);
    return f.finish(ok);
}

// Calls fn(record, index) for every record of the file whose keys are
// valid, skipping (and counting) the others; false at the first record that
// does not read whole (1007), that fn refuses, or when too many were skipped.
// The record is a view of one whole record of the file's kind.
template <class Fn> bool each_record(FileImport &f, Fn fn)
{
    for (int i = 0; i < f.count(); ++i) {
        const char *bytes = f.next();
        if (!bytes)
            return false;
        const qv::ConstRecord rec(bytes);
        if (!record_keys_valid(f.kind(), rec)) {
            if (!f.skip(i))
                return false;
            continue;
        }
        if (!fn(rec, i))
            return false;
    }
    return true;
}

// True when a progress callback is installed: progress texts are built only
// then (a registration without a window to show them skips the work).
bool reporting();
// A progress text: format with its one %s filled.
std::string text_of(const char *format, const char *desc);
// The progress report of record i (from 0) of the file: format with the
// record's descriptor, desc() (a text), called only when reporting.
void report_text(const FileImport &f, int i, const char *format, const char *desc);
template <class Desc> void report_record(const FileImport &f, int i, const char *format, Desc desc)
{
    if (reporting())
        report_text(f, i, format, std::string(desc()).c_str());
}
// Appended to the progress text of a race whose day has three other
// meetings in the calendar already: the calendar has three slots a day.
inline constexpr const char *kCalendarFull = " ※4場目の開催はカレンダーに入りません";

// ---- Importers, by kind (one source file each) ------------------------------------

int import_horse_file(const char *path, int past_runs); // kind 0 (0), kind 9 (1)
int import_sire_file(const char *path);                 // kind 1
int import_jockey_file(const char *path);               // kind 2
int import_stable_file(const char *path);               // kind 3
int import_pedigree_file(const char *path);             // kind 6
// The rank rule of the pedigree import between the generation of an incoming
// row (type: 1 parent, 2 grandparent, 3 great-grandparent) and the stored
// row's generation k; the make-date result c (1 replace, 0 keep) is computed
// only when the ranks tie. 1 replace, 0 keep, -1 an unknown type.
int pedigree_decision(int type, int k, int (*decide)(int, int), int incoming, int stored);
// The decision of a prepared pedigree probe whose bound columns receive the
// stored row's generation (a small number as text, at stored_first) and its
// make date (at stored_mkdate), both read after the probe's fetch. 1 replace,
// 0 keep, 2 no stored row, -1 failure or an unknown type.
int pedigree_probe_prepared(QVHSTMT h, int incoming, int type, const char *stored_first, const int *stored_mkdate,
                            int (*decide)(int, int) = decide_overwrite);
// The same decision over "Select SEDCD,MKDATE from QVPED where <condition>";
// -1 also when no row is stored.
int pedigree_probe_where(const char *condition, int incoming, int type, int (*decide)(int, int) = decide_overwrite);
int import_comment_file(const char *path);               // kind 13
int import_code_master_file(const char *path, int kind); // kinds 16 to 22

int import_race_card_file(const char *path);        // kind 5
int import_race_card_runner_file(const char *path); // kind 12
int import_race_result_file(const char *path);      // kind 4
int import_runner_result_file(const char *path);    // kind 8
int import_course_record_file(const char *path);    // kind 99
int import_odds_file(const char *path, int kind);   // kinds 7 and 10
// One odds entry as a number: "-" 0, "*" -1, "/" -2, else its value.
int odds_value(const char *entry);
int import_special_race_file(const char *path);   // kind 14
int import_special_runner_file(const char *path); // kind 15
// Runs the text and commits (1), or rolls back (0).
int exec_commit(const char *sql);
// Creates QVTOK1 or QVTOK2 when missing: 1 done, 0 failed.
int create_tok1_table();
int create_tok2_table();

} // namespace qv::store::imp

#endif
