// qvbase: the query and lookup library, with the services of the user data
// library that share its file.
//
// Contract:
// - Lookups return record blocks of the fixed-width records of records.h.
//   The caller owns every block and frees it with release_data. An empty
//   block (0 records) means nothing matched; null means a database failure
//   or exhausted memory. get_rec_size gives the number of records.
// - Codes that reach the database are checked first: a race code is 12
//   digits (race number "00" for a whole day), horse and sire codes 7
//   digits, jockey and stable codes 5 digits. A code that is not what it must
//   be matches nothing: the lookup returns an empty block without a query.
// - Records are blank-filled fixed-width CP932 text, never terminated inside.
// - Everything runs on the caller's thread; the hooks, the code tables, the
//   lock flag and the data folder are process-wide plain data of the one
//   logic thread. Nothing here shows a message or pumps events: progress
//   goes to the hooks a program installs.
// - Results follow the system's rule unless said: 0 or a count for
//   success, -1 for failure.
// - Nothing here throws: an entry point that runs out of memory returns its
//   failure value (null for a block).
#ifndef QVBASE_QVBASE_H
#define QVBASE_QVBASE_H

#include "qvbase/records.h"
#include "qvutil/qvutil.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

extern "C" {

// ---- Progress, hooks and the user data folder ----------------------------------

// The callback of long calculations: (current, total, text, generation, a, b);
// its result is ignored here.
typedef int (*QvScpCallback)(int current, int total, const char *text, int generation, double a, double b);
// The processing window of a program: shows one progress text (with the wait
// cursor, the window in front, and repaints done before the lookup goes on);
// with_total is 1 when the text carries both a number and a total.
typedef void (*QvScpWindowHook)(void *context, const char *text, int with_total);
// The status line of the database open.
typedef int (*QvInitCallback)(const char *text);
// Called between the slices of wait_sleep (a program lets its windows repaint).
typedef void (*QvWaitHook)(void *context);

// Reports a progress text: the text, then " (n/total)" when both are above 0,
// " (n)" when only n is. With a callback set, calls with a total other than 0
// report nothing and calls with n above 0 go to the callback; then, while the
// processing window is open, the window hook receives the text. Always 0.
int show_SCP_message(const char *text, int n, int total);
void set_SCP_callback(QvScpCallback callback);                 // null removes it
void set_SCP_window_hook(QvScpWindowHook hook, void *context); // null removes it
// Opens the processing window over parent (null: none) through the user
// interface hooks; opens nest, the window closing with the last destroy.
// Without hooks only the open state changes. Always 0.
int create_SCP_wnd(void *parent, int unused);
void destroy_SCP_wnd();

// Non-zero while the user data are held by a registration run: a process
// (this one or another) holds the registration lock "qvreg.lck" of the data
// folder, or set_locked (tests) said so.
int is_locked();
void set_locked(int locked);

// The user data folder given at the database open, ending with a separator
// ("" before it is set). File names are appended to it directly.
const char *get_data_path();
void set_data_path(const char *path);

// Installs the status-line callback (null removes it); returns the previous.
QvInitCallback register_init_callback(QvInitCallback callback);
void call_init_callback(const char *text);

void set_wait_hook(QvWaitHook hook, void *context);
// Waits that long without spinning; returns the millisecond clock read last.
unsigned int wait_sleep(int milliseconds);

// ---- Process coordination ---------------------------------------------------------

// Program kinds: 0 qvdesk, 1 qvloader, 2 qvtheory, 3 qvprint, 4 qvpredict,
// 5 qvupdate.
// The single-instance test: 0 when this is the first instance of the kind,
// which then holds the kind's lock until it ends and may write the user
// files; 1 when another instance holds it (its marked window is asked to
// come to the front). 0 for a kind outside 0 to 5.
int find_prev_wnd(int kind);
// Marks a program's main window (any non-null handle of the program's own)
// as the kind's: writes the mark "qv-kind<k>.mark" of this process in the
// runtime folder and serves raise requests on the socket "qv-kind<k>.sock"
// (through the watch hook). 1 marked; 0 for a null window, a kind outside 0
// to 5 or a mark that cannot be written.
int set_prop(void *window, int kind);
// Removes this process's mark of the kind from that window: the removed
// value (kind + 1), or 0 when the window did not carry it.
int remove_prop(void *window, int kind);
// 1 while a process that is alive marks a window of the kind, else 0.
int find_wnd(int kind);

// What a program's user interface does for the library; each may be null.
typedef struct QvUiHooks {
    void *context;
    // Restores the marked window when minimised and brings it and its active
    // popup to the front (another start of the program asked for it).
    void (*raise_window)(void *context, void *window, int kind);
    // Starts (active 1) or stops (0) watching a descriptor; when it becomes
    // readable the program calls qvb_serve_requests.
    void (*watch_requests)(void *context, int fd, int active);
    // Opens the processing window over parent (null: none) and closes it; its
    // texts go to the window hook (set_SCP_window_hook).
    void (*open_scp)(void *context, void *parent);
    void (*close_scp)(void *context);
} QvUiHooks;
void qvb_set_ui_hooks(const QvUiHooks *hooks); // null removes them
// Answers the raise requests waiting on this process's mark sockets (the
// raise hook runs for each); the number answered. Never blocks for long.
int qvb_serve_requests(void);

// ---- Database open and close --------------------------------------------------------

// Opens the database of a program. The data folder ("..\data\" or a path
// with "/") becomes the user data folder; the database file is the first
// present of "zxdb.mdb", "zxdba.mdb", "zxdbb.mdb", "zxdbc.mdb", "zxdbt.mdb"
// in the folder "..\dbf\" beside it. Mode 0 (the registration manager)
// only finds the file; mode 1 (the database object) also connects
// (QVB_start) and loads the code tables and the user lists kept in memory.
// 0 done; -1 when no file is found, the connect or the code tables fail (the
// connection is then closed again), for another mode or while a mode-1 open
// is not closed.
int init_db(const char *data_folder, int mode);
// Closes what init_db mode 1 opened (mode 1; nothing for another mode or
// when nothing is open). Nothing is written.
void term_db(int mode);
// The end of a program: writes back the histories marked for writing, drops
// the registration lock and closes a mode-1 open.
void term_db_ex();
// The database file found by init_db ("" before or when none was found), and
// 1 when it carries the old name "zxdb.mdb".
const char *get_mdb_path();
int is_old_mdb();
// One line "%-14s%s\r\n" (file, version) per file of the suite.
const char *get_use_file_version();
// The betting terminal's folder with its trailing separator, or empty.
void set_patpath(const char *folder);

// ---- Registration and download history, register_zol ---------------------------------
//
// The histories of the registration manager: "zolhist.dat" (which archive
// brought the races of each race day and place, and the race calendar) and
// "dlhist.dat" (42-byte _tagDLHISTREC records) in the data folder. Both live
// in memory from init_history_data to term_db_ex; marked for writing, they
// are written after every registered file and every download, and at the end.

// The progress callback of a registration (QVB_register's).
typedef int (*QvRegisterProgress)(int current, int total, const char *text);

// Loads both histories of the folder (a missing file is an empty history).
// 0; -1 for no folder or a file that cannot be read or is damaged: that
// history stays unloaded ("no history") and its file is never written.
int init_history_data(const char *data_folder);
// Marks both histories to be written back.
void set_history_write();
// The registration history of a registration run whose rows are not yet
// safely in the database (a load renamed into place at the run's end): 1
// keeps the days it records in memory only, written nowhere; 0 ends the hold
// and writes them (when marked for writing); 2 ends it and forgets every
// day recorded since the hold began. 0; -1 the history could not be written.
int hold_history_write(int hold);
// Names the archive whose files are registered next (its name in lower case
// without extension, "ab" read as "ib", gives the kind and the date the
// history records) and takes the registration lock of the data folder; an
// empty path or null ends the run: the name is forgotten, the lock dropped.
void set_arcfilename(const char *path);
// Registers one data file: types 0 to 3, 6, 8, 9, 12, 14, 15 and 99 through
// QVB_register; 4, 5, 7, 10 and 13 through QVB_register, each committed race
// recorded in the registration history; 11 a race calendar file (164-byte
// entries) merged into the registration history (-1 when it cannot be read
// or is damaged; nothing is merged then). 0 registered; negative on failure
// and for any other type.
int register_zol(int type, const char *path, QvRegisterProgress progress);
// Whether an archive (a file name, any case, with or without extension) is
// registered: 1 yes, or its race day has no races; 0 the day is known but
// not the archive; -1 no history, a prefix other than ib, ab, kd, lb, hz, hb
// and j, a date that is not yymmdd (years above 79 are 19yy) or a day the
// history does not know. Results, confirmed odds and results comments count
// from any archive of their kind; race cards and forecast odds only from
// that very archive.
int is_history_exist_file(const char *name);
// Race days up to today ("yyyymmdd") that have races and lack some of the
// asked archive kinds (flags[k] non-zero and not '0' asks kind k, k < n: 0
// results, 1 confirmed odds, 2 results comments, 3 race cards, 4 forecast
// odds, 5 race-card comments): 18-byte _tagNOUPDATEREC rows, newest first,
// with flag byte 8 + k 1 for each missing asked kind. A day of today's year
// is left out when a later day of that year up to today at one of its
// racecourses has the highest missing kind. Null when there is no history,
// today is not 8 digits or memory runs out.
void *check_no_updatefile(const char *today, const char *flags, int n);
// The archive name of a row's date for a history index (0 to 12): "hz", "hb",
// "j", "ib", "kd", "d", "e", "g", "f", "mb", "lb", "ab" or "nd", then
// characters 2 to 7 of the date and ".lzh", into buffer (13 bytes). Only
// the dated kinds (0 to 4, 9 to 12) name real archives. Null (buffer empty)
// for another index or no row.
char *make_zol_filename(char *buffer, const _tagNOUPDATEREC *row, int kind);
// Fills a download entry: today's date, the history index's character ("0"
// to "9", "A" to "C"), "1" for LAN (lan non-zero) else "0", the ISP and file
// names blank-padded, count "01", the price "%05d", CR LF. 0; -1 for no
// entry or an index outside 0 to 12.
int get_dl_histitem(_tagDLHISTREC *entry, const char *file, const char *isp, int lan, int kind, int price);
// Stores a download: an entry of the same date, file and ISP counts one more
// (at most 99); another is added with count "01", the history kept in order
// of date, then file name. 0; -1 when the date is not 8 digits, memory runs
// out or the history marked for writing cannot be written.
int set_dl_hist(const _tagDLHISTREC *entry);
// The download entries whose bytes start with the prefix (all for null or
// ""), in history order; null when memory runs out.
void *get_dl_hist(const char *prefix);
// 1 when an entry's file name starts with the name (not empty), else 0.
int is_dl_hist(const char *file);

// ---- User files ---------------------------------------------------------------------
//
// The user's files in the data folder (docs/user_files.md gives every format).
// The stores that write may refuse in a second instance of a program (the
// process does not hold its program kind's single-instance lock): -1. Some
// refuse while a registration holds the data (is_locked): -1 or null. Codes
// that become file names must be letters and digits (blanks around them
// ignored); any other code fails the call.

// Why the last write of a user file failed, for the message a window shows:
// a file that could not be read whole is never replaced (its bytes stay for
// repair), and says so from the failed read on. Empty after a write that
// succeeded.
const char *get_userfile_error();

// ---- User-made (assumed) race cards and manual changes -------------------------------

// A copy of the first card of "denmasp2.dat" whose number (first 4 bytes)
// equals the given 4 characters; an empty block when none; null when the
// number is null, the file cannot be read or is cut short, or memory runs out.
void *get_spdenma(const char *number);
// The 84-byte headers of every card, in file order; null when the file is
// missing, unreadable or damaged.
void *get_spdenma_name_all();
// Stores a card (15429 bytes), replacing the card of the same number; a card
// whose number no card has is appended as the last number + 1 ("%04d"),
// written into the caller's card. -1 for null, a race name beginning with a
// blank, a new number of 1000 or more, a second instance, or a file failure.
int set_spdenma(char *card);
// Deletes the card of that number (4 characters) and renumbers the others
// "0001", "0002", ... in file order. 0 also when no card has the number; -1
// in a second instance, while is_tn_dellock is non-zero, or on a file failure.
int del_spdenma(const char *number);
// The lock count that forbids deleting cards; nothing raises it: always 0.
int is_tn_dellock();
// Fill a race-card header (360 bytes) or runner (688 bytes, runner index from
// 0) from a user-made card. conv_tn2rdh looks up the owner of the horse and
// the details of the jockey in the database, and copies the horse mark, the
// stable's area and affiliation and the runner's status ("9" scratched, into
// BYOSO). 0; -1 for an index outside the card.
int conv_tn2rd(char *record, const char *card);
int conv_tn2rdh(char *record, const char *card, int index);

// Loads the manual changes of "dtrnr.dat" (no file: an empty list). -1 when
// there is no data folder or the file cannot be read or is damaged (its size
// is not a whole number of entries); the list then stays unloaded.
int init_denmatn();
void term_denmatn();
// A copy of the manual change of that runner; null while locked, when no list
// is loaded, for race number "00", when there is none, or out of memory.
void *get_denmatn2code(const char *race_code, const char *unused, const char *horse_number);
// Adds or replaces (remove 0) or deletes (remove 1) the entry of the entry's
// race and horse; the list stays sorted. -1 while locked, when no list is
// loaded, in a second instance, or out of memory.
int set_denmatn_ex(const char *entry, int remove);
// Writes the list to "dtrnr.dat" through a temporary file. -1 on failure,
// while locked, when no list is loaded, or in a second instance.
int write_denmatn2disk();

// ---- Bought tickets (_tagBUYTICKETREC, 36 bytes) -------------------------------------
//
// A list in memory ordered by bytes 12 to 35, loaded from "zbuy.dat" and
// written back only by wf_buy_ticket.

// Drops the list and reads the file again, the tickets numbered 0, 1, 2, ...
// in file order. A missing file gives an empty list; an unreadable one no
// list. Always 0.
int reinit_buy_ticket();
// Drops the list (no list is loaded afterwards).
void term_buy_ticket();
// The number of tickets in the list; -1 when no list is loaded.
int get_buy_ticket_count();
// Adds a copy of the ticket (creating an empty list when none is loaded),
// numbered one above the largest number in the list (the count when nothing
// was deleted), which is written into bytes 0 to 3 of the caller's ticket.
// -1 in a second instance, for a ticket whose bytes 4 to 34 are not digits or
// whose race code is an assumed card's (year below 1000), or out of memory.
int add_buy_ticket(_tagBUYTICKETREC *ticket);
// Removes the first ticket with the ticket's number: 0, also when none has
// it; -1 in a second instance or when no list is loaded.
int del_buy_ticket(const _tagBUYTICKETREC *ticket);
// Copies of the tickets of a race code (12 characters), in list order; of a
// year (the first 4 characters), in order of race date, place and race. An
// empty block when none; null when no list is loaded or out of memory.
void *get_buy_ticket2code(const char *race_code);
void *get_buy_ticket2year(const char *year);
// Writes the list to the ticket file (31-character lines, through a temporary
// file). 0 when written, and when there is nothing to write (no list, or a
// second instance, whose list cannot differ from the file); -1 on failure.
int wf_buy_ticket();
// The tickets of an earlier installation's "buy.dat" in that folder, with
// the older race key in bytes 12 to 23; null when it cannot be read.
void *get_old_buyticket(const char *folder);

// ---- Watch list (_tagCHECKHJREC, 25 bytes) and conditions (_tagCHECKJKREC) ----------
//
// Kinds 1 horse, 2 jockey, 3 sire, 4 stable; codes compare on their first 7
// (horse, sire) or 5 (jockey, stable) characters.

// Every entry of "checkhj.dat"; an empty block when the file is missing or
// empty; null when it cannot be read or out of memory.
void *get_checkhj_all();
// The entry of that code and kind; null for another kind, no entry, a failed
// read or no memory.
void *get_checkhj2code(const char *code, int kind);
// Adds the code to the list of that kind: 0 when written or already listed;
// -1 for another kind or a failure.
int set_checkhj(const char *code, int kind);
// Removes the code from the list of that kind: 0 when written or when it was
// not listed; -1 for another kind or a failure.
int del_checkhj(const char *code, int kind);
// The watch bits of the runners of a race (1 horse, 2 jockey, 4 sire, 8
// stable), from its race card, else its result; 0 when none, when the list
// is empty, or for a date that is not 8 digits.
int is_checkhj(const char *race_code, const char *date);
// The entries of an earlier installation's "check.dat" in that folder; null
// when it cannot be read.
void *get_checkhj_old_all(const char *folder);
// The condition record (534 bytes) of a code (the entry's 20-character code
// field) and kind character '1' to '4'; an empty block when there is none;
// null for a bad code or kind, a damaged file or no memory.
void *get_checkjk2code(const char *code, char kind);
// Writes the condition record's file, making the folder. 1 when written; 0
// for a bad kind (byte 0) or code, in a second instance, while locked, or a
// failure.
int write_checkjk(const _tagCHECKJKREC *record);
// Deletes the condition record's file: 0, also when there is none; -1 for a
// bad code or kind, or a failure.
int del_checkjk2code(const char *code, char kind);

// ---- Memos (_tagMEMOREC, 1173 bytes; list entries are its first 149) -----------------
//
// Kinds '0' horse, '1' sire, '2' jockey, '3' stable, '4' race result, '5' race
// card. A memo on an assumed race card is not stable: the card's race code
// changes with the day and when cards are deleted.

// The list entries of every memo whose code (flag 1), title (flag 2) or text
// (flag 4) holds the text (an empty text: every memo), by kind and code, at
// most 1000; null when the memo folder cannot be listed or out of memory.
void *get_memo(const char *text, int flags);
// The memo of that code and kind (0 records when there is none); null while
// locked, for a bad code or kind, or out of memory.
void *get_memo2code(const char *code, char kind);
// Writes the memo of the record's code and kind, or deletes it when the text
// is empty. 0 done; -1 in a second instance, while locked, for a bad code or
// kind, or when the file cannot be written.
int set_memo(const _tagMEMOREC *memo);
// 1 when a memo of that code and kind exists, else 0.
int is_memo(const char *code, char kind);
// The list entries of every memo file of a folder holding current-format
// memos (0 records when it cannot be listed), and of every older-format memo
// file of a folder; null out of memory.
void *get_memo_all(const char *folder);
void *get_memo_old_all(const char *folder);
// One memo of such a folder as a memo record: 0 records when there is none;
// null while locked, for a bad code or kind, or out of memory.
void *get_memo2code_old(const char *folder, const char *code, char kind);
void *get_memo2code_new(const char *folder, const char *code, char kind);

// ---- Theories (_tagTHEORYREC, 232 bytes; list entries _tagTHEORYNAMEREC, 68) --------

// The list of stored theories, in code order; null when the file is absent or
// unreadable.
void *get_theory_all();
// Every stored theory as whole records, in code order, from one read of the
// file; null when the file is absent or unreadable.
void *get_theory_records();
// The stored theory of a code, its title NUL-terminated; an empty block when
// it is not stored; null for a negative code or a file failure.
void *get_theory(int code);
// Mode 0: replaces the stored theory of the record's code, or stores it as a
// new theory under the largest code + 1, written into the record. -1 for
// another mode, in a second instance, for an empty title or one holding a
// TAB, CR or LF, an item count outside 0 to 8, no code left (9999 used) or
// a file failure.
int set_theory(_tagTHEORYREC *theory, int mode);
// Delete stored theories (codes not stored are ignored), rewriting the file
// once. 0, or -1 in a second instance or on a failure.
int del_theory(int code);
int del_theorys(const int *codes, int count);
// A theory export file (".utv"): read as one record with code -1 (null for an
// empty path or an unreadable file), written from a record (-1 for an empty
// path, no record or a title that cannot be stored).
void *read_theory(const char *path);
int write_theory(const char *path, const _tagTHEORYREC *theory);
// The theory list of an earlier installation's "yosou.dat" in that folder (0
// records when absent; null on a read error), and one of its theories (0
// records when the id is not there; null when the file is absent or unreadable).
void *get_theory_old_all(const char *folder);
void *get_theory_old(const char *folder, int id);

// ---- Betting-terminal files ------------------------------------------------------------

// The days of the terminal's purchase history in that folder (26-byte
// entries, by date); 0 records when there is none; null on a read error.
void *get_pat_betinfo(const char *folder);
// The purchases of one day of the history (a date entry) as one record: the
// 24-byte head and 21-byte rows. 0 records when the day's file is absent;
// null for a damaged file.
void *get_pat_buy(const char *folder, const char *entry);
// Purchase index of a day block as a ticket: a ticket whose bytes 4 to 34
// are blank when the purchase was not accepted; 0 records for an index
// outside the day or when the race has neither result nor race card; null
// for a damaged row, a failed lookup or no memory.
void *conv_buy_pat2zy(const void *day, int index);
// The terminal's odds of a race (record 0 the head, then one per
// combination, _tagPATODDSREC) and its announced body weights
// (_tagPATWEIGHTREC); 0 records when no terminal folder is set or the file is
// absent; null for a damaged file or no memory.
void *get_pat_odds2code(const char *race_code);
void *get_pat_weight2code(const char *race_code);

// ---- Race cards --------------------------------------------------------------------

// Race-card headers of a race code; race number "00" gives every race of that
// place and day in race order. A code whose year reads below 1000 is a
// user-made card (its number in the year's place).
void *get_denma2code(const char *race_code);
// The same, for database races only.
void *get_denma2kcode(const char *race_code);
// The runners of the race (of every race of the day for "00", by horse
// number), with the manual changes applied.
void *get_denmah2code(const char *race_code, const char *unused);
// Meeting days of a year (first 4 characters) with race cards, by date.
void *get_denmalist2date_ex(const char *year, int unused);
// Meeting days with race cards from today on.
void *get_denmalist2date_ov(int unused);
// The race-card index of jockeys (kind 0) or trainers (kind 1) over up to
// three days (day codes of 10 characters): 476-byte records of sjsrec. Null
// on failure or when no race card matches.
void *get_denma2sjs(const char *day1, const char *day2, const char *day3, int kind);
int get_1st_year_den();
int get_last_year_den();

// ---- Race results ------------------------------------------------------------------

// Race results of a race code ("00": every race of the day, highest race
// number first). flag 0 with the running data, non-zero without.
void *get_race2code_1_ex(const char *race_code, int flag);
// The payout summary of a race; null when the race has no result.
void *get_exprize2code(const char *race_code);
// Runner results of a race. order 0 by horse number, 1 by finishing order
// (incidents after the finishers), other values by horse number descending.
void *get_race2code_2(const char *race_code, int order);
void *get_race2code_uno_2(const char *race_code, const char *horse_number);
void *get_1h_race2code(const char *race_code);
// Every run of a horse, oldest first.
void *get_uma_race2code(const char *horse_code);
// Runs of a sire's offspring, a jockey, a stable, the horses of a dam sire;
// the dates (yyyymmdd) may be null.
void *get_sire_race2code(const char *code, const char *from, const char *to);
void *get_jockey_race2code(const char *code, const char *from, const char *to);
void *get_stable_race2code(const char *code, const char *from, const char *to);
void *get_dimsire_race2code(const char *code, const char *from, const char *to);
// The last n runs of a horse before the date (may be null), newest first.
void *get_uma_race5(const char *horse_code, const char *date, int n);
// Sorts runner results by date, place, race number and finishing position.
void sort_racehorse(void *block);

// ---- Meeting days, graded races and the calendar -------------------------------------

// Meeting days of a year with results; name_flag non-zero adds the name,
// grade and condition of each meeting's reference race.
void *get_racelist2date_ex(const char *year, int name_flag);
// Rewrites the meeting numbers of the calendar from the results. 0 done;
// -1 failed, with every change of the run rolled back.
int racecalender_update();
int get_1st_year();
int get_last_year();
// Graded-race names (33-byte racenamerec entries), by group code.
void *get_racename();
// The race codes of the runs of one graded race, by year.
void *get_racename_list(const char *name, int grade, int east_west);
// Former name to present name (direction non-zero) or back (0).
void convert_racename(char *out_name, char *out_east_west, const char *name, const char *east_west, int direction);

// ---- Entity searches: horses, sires, jockeys, stables ---------------------------------
//
// A search command is a command string of name=value items (perse_command).
// The command searches (get_*2cmd) fetch the entity's records for its
// specification keys and then keep those that pass its filter keys; the
// condition builders (conv_*cmd) turn the condition keys into a search-
// condition block that the condition searches (get_*2cmd_sp) run, alone or
// joined with other blocks by add_cmd. A command without any item gives
// null. Blocks are freed with release_data; the inputs of add_cmd and of the
// condition searches stay the caller's.

// The AND of two blocks: flags OR-ed, texts "(a AND b)", or the non-empty
// one; null when memory runs out or a block is null.
_tagSCMD *add_cmd(const _tagSCMD *first, const _tagSCMD *second);
// The search start years (0 horses, 1 sires, 2 jockeys, 3 stables): set
// clamps to the years with race results; get gives the year set, else the
// last year with results (the first for an index outside 0 to 3).
void set_search_min_year(int index, int year);
int get_search_min_year(int index);

// Horses (593-byte _tagQVBUMAREC records, NENREI rewritten from today's year).
void *get_uma2code(const char *horse_code);
void *get_uma2mcode(const char *dam_code); // every horse of that dam, by name
// One record with only the horse code, sire code and sire name filled.
void *get_sirecode_uma2code(const char *horse_code);
// The same record of every horse stored, in no stated order: for callers
// that ask the sires of thousands of horses (the recovery-rate simulation).
void *get_sirecode_uma_all();
void *get_umahm();           // 41-byte dam name list entries, by name
void *get_umabase(int flag); // 40-byte names: owners (0) or breeders, by name
// 41-byte dam-sire records (code zero-filled), one per dam sire.
void *get_umadimsire2code(const char *code);
void *get_umadimsire2name(const char *name);
void *get_umadimsire2cmd(const char *command); // N with T
void *get_uma2cmd(const char *command);
_tagSCMD *conv_umacmd(const char *command); // flag 1
void *get_uma2cmd_sp(const _tagSCMD *condition);

// Sires (196-byte _tagSIREREC records; the fetches zero the current-year
// counts of a record made in an earlier year).
void *get_sire2code(const char *sire_code);
void *get_sirefm(int flag);                  // 41-byte names of the sires' sires (0) or dams
void *get_sire2cmd(const char *command);     // null at once while locked
_tagSCMD *conv_sirecmd(const char *command); // flag 2
void *get_sire2cmd_sp(const _tagSCMD *condition);

// Jockeys (257-byte _tagJOCKEYREC) and stables (208-byte _tagSTABLEREC); the
// fetches zero the current-year figures of a record made in an earlier year.
void *get_jockey2code(const char *jockey_code);
void *get_jockey(); // every jockey, by kana
void *get_jockey2cmd(const char *command);
_tagSCMD *conv_jockeycmd(const char *command); // flag 4
void *get_jockey2cmd_sp(const _tagSCMD *condition);
void *get_stable2code(const char *stable_code);
void *get_stable(); // every stable, by kana
void *get_stable2cmd(const char *command);
_tagSCMD *conv_stablecmd(const char *command); // flag 8
void *get_stable2cmd_sp(const _tagSCMD *condition);

// ---- Code tables and work files -------------------------------------------------------

int init_code_table(const char *data_path);
int term_code_table();
int vc_code_table();
// The name of a code: 0 and the name without trailing blanks; -1 and an empty
// name when the code is unknown or the name does not fit; -1 with the name
// untouched for a table outside 0 to 6.
int get_ncode2val(int table, int code, char *name, int size);
// The same for a code field as stored in a record; a blank field gives an
// empty name and 0.
int get_ccode2val(int table, const char *field, char *name, int size);
int get_bloodc(const char *field, char *name, int size);
int get_bloodn(int code, char *name, int size);
int get_common6c(const char *field, char *name, int size);
int get_common6n(int code, char *name, int size);
int get_hcolorc(const char *field, char *name, int size);
int get_hcolorn(int code, char *name, int size);
int get_uma_markc(const char *field, char *name, int size);
int get_uma_markn(int code, char *name, int size);
int get_race_condc(const char *field, char *name, int size);
int get_race_condn(int code, char *name, int size);
int get_placec(const char *field, char *name, int size);
int get_placen(int code, char *name, int size);
int get_breedc(const char *field, char *name, int size);
int get_breedn(int code, char *name, int size);
// The code of the first birthplace whose stored name equals the text, or -1.
int find_birthplace_code(const char *name);

// Deletes the regular files "wrk*" of the data folder. -1 when there is no
// data folder or no work file, else 1.
int del_work_files();

// ---- Race searches, cross searches and runner condition tests ---------------------

// The races with results that satisfy a race search command (the keys of
// conv_racecmd; R 13 keeps of each meeting day the race one below the
// meeting's number of races with results, R 14 the last one; payouts, L
// classes and A age classes are tested on the records), in order of date,
// place and race number ascending, with the running data (get_race2cmd_nk:
// without). An empty block when nothing matches; null on failure or for a
// command without TF and TT, KF and KT or N and G, or with a date, key or
// number that is not digits.
void *get_race2cmd(const char *command);
void *get_race2cmd_nk(const char *command);
// A race search command as a search-condition block (flag 16, and 0x20 when
// it holds incident items that read runner columns). The races are chosen by
// TF and TT (dates yyyymmdd, with P places and R race number), else KF and KT
// (place, year, meeting number and day, with R), else N and G (the runs of a
// graded race). Null when the command has no item, none of these, a date,
// key or bound that is not digits, a list with no value in range, or when the
// graded-race lookup or memory fails.
_tagSCMD *conv_racecmd(const char *command);
// Runs a block for races: race results (the race columns only; the rest of
// each record is zero bytes), date ascending, place and race number
// descending; an empty block when nothing matched or the block holds other
// kinds and no text; null on failure.
void *get_race2cmd_sp1(const _tagSCMD *condition);
// Runs a block for runners over the join of the result tables. rows non-zero:
// runner results (the listed columns and the horse's sire and dam sire; the
// rest zero bytes), date and race code ascending, horse number descending.
// rows 0: the number of matching runner rows, returned in the place of the
// block (cast to an integer; -1 when the count failed). An empty text matches
// nothing (an empty block, or 0).
void *get_race2cmd_sp2(const _tagSCMD *condition, int rows);
// The runner results of a query specification of kind 8, optionally followed
// by "&&" and L (class 1 to 9) and A (age class 1 to 4) items that the runs'
// races must satisfy; the runs keep the order of the fetch (date, place and
// race number descending, horse number). Null on failure or for a text over
// its limits (specification 1023, filter 499 characters).
void *get_race22cmd(const char *text);
// The race code of a race given by an older key of 12 digits (place, year,
// meeting number, meeting day, race number): 1 and the code written to code
// (13 bytes, terminated); 0 when the key is not 12 digits, no race matches or
// the query fails (code then holds 12 zero bytes).
int convert_racecode(char *code, const char *key);

// Cross searches: sc_<a>_<b> (set a, set b) returns a new block of set a's
// kind holding the members of a related to set b through the stored runs:
// uma horses (593-byte records), sire sires (196), jockey jockeys (257),
// stable stables (208), racem races (12-byte race codes; "race" as the second
// kind), raceh runners (659-byte runner results). An empty block when either
// set is empty or null, or nothing is related; null on failure. Neither input
// is changed (they are never sorted in place). The result keeps a's order,
// except: sc_sire_uma gives each sire once in the order the horses first name
// it; sc_racem_uma, _sire, _jockey and _stable give each race once in race
// code order.
void *sc_uma_uma(const void *set_a, const void *set_b);
void *sc_uma_sire(const void *set_a, const void *set_b);
void *sc_uma_jockey(const void *set_a, const void *set_b);
void *sc_uma_stable(const void *set_a, const void *set_b);
void *sc_uma_race(const void *set_a, const void *set_b);
void *sc_uma_raceh(const void *set_a, const void *set_b);
void *sc_sire_uma(const void *set_a, const void *set_b);
void *sc_sire_sire(const void *set_a, const void *set_b);
void *sc_sire_jockey(const void *set_a, const void *set_b);
void *sc_sire_stable(const void *set_a, const void *set_b);
void *sc_sire_race(const void *set_a, const void *set_b);
void *sc_sire_raceh(const void *set_a, const void *set_b);
void *sc_jockey_uma(const void *set_a, const void *set_b);
void *sc_jockey_sire(const void *set_a, const void *set_b);
void *sc_jockey_jockey(const void *set_a, const void *set_b);
void *sc_jockey_stable(const void *set_a, const void *set_b);
void *sc_jockey_race(const void *set_a, const void *set_b);
void *sc_jockey_raceh(const void *set_a, const void *set_b);
void *sc_stable_uma(const void *set_a, const void *set_b);
void *sc_stable_sire(const void *set_a, const void *set_b);
void *sc_stable_jockey(const void *set_a, const void *set_b);
void *sc_stable_stable(const void *set_a, const void *set_b);
void *sc_stable_race(const void *set_a, const void *set_b);
void *sc_stable_raceh(const void *set_a, const void *set_b);
void *sc_racem_uma(const void *set_a, const void *set_b);
void *sc_racem_sire(const void *set_a, const void *set_b);
void *sc_racem_jockey(const void *set_a, const void *set_b);
void *sc_racem_stable(const void *set_a, const void *set_b);
void *sc_racem_race(const void *set_a, const void *set_b);
void *sc_racem_raceh(const void *set_a, const void *set_b);
void *sc_raceh_uma(const void *set_a, const void *set_b);
void *sc_raceh_sire(const void *set_a, const void *set_b);
void *sc_raceh_jockey(const void *set_a, const void *set_b);
void *sc_raceh_stable(const void *set_a, const void *set_b);
void *sc_raceh_race(const void *set_a, const void *set_b);
void *sc_raceh_raceh(const void *set_a, const void *set_b);

// Result rows (724-byte resultrowrec) of every run of each member of a block,
// members in order: the horses' runs, the runs of the sires' offspring, the
// jockeys' rides and the stables' runners, each from January 1 of the kind's
// search start year; every runner of each race (12-byte codes) in horse
// number order. Null for an empty or null block or on failure.
void *get_uma2dt(const void *horses);
void *get_sire2dt(const void *sires);
void *get_jockey2dt(const void *jockeys);
void *get_stable2dt(const void *stables);
void *get_race2dt(const void *race_codes);
// The set of another kind named by result rows: kind 0 horses, 1 sires, 2
// jockeys, 3 stables, 4 race results (without the running data): the records
// of the distinct codes in code order, codes without a record left out; 5 the
// runner results of the rows in row order. Null for another kind or on failure.
void *get_otherdata(const void *rows, unsigned kind);
// The race results (with the running data) of a block of race codes, in the
// order of the codes; codes without a result are left out. Null on failure.
void *get_racecode2race(const void *race_codes);

// Race-card runner condition tests (runner: a 688-byte race-card runner
// record): 1 the runner passes, 0 it does not, -1 a lookup the test needs
// failed (a database failure is never taken for "no match"). A null runner
// fails (0); a null condition, or one whose fields all mean any value (bit
// words 0, -1 or every bit; empty texts), passes without any lookup.
// The runner's horse: training centre, horse mark, then from its horse record
// coat colour ("08" and above for "other"), sire, dam, owner, birthplace.
int get_denh_uma2cmd(const char *runner, const _tagHORSECONDREC *condition);
// The sire of the runner's horse: coat colour, the three aptitudes, its sire
// and dam, birthplace; 0 unless exactly one sire record is stored.
int get_denmah_sire2cmd(const char *runner, const _tagSIRECONDREC *condition);
// The runner's jockey: affiliation and apprentice allowance.
int get_denmah_jockey2cmd(const char *runner, const _tagJOCKEYCONDREC *condition);
// The runner's stable by its training centre; "other" (8) admits any centre
// but the three, and all boxes ticked (15) any stable.
int get_denmah_stable2cmd(const char *runner, const _tagSTABLECONDREC *condition);
// The past runs of the runner's horse (kind 1 horse, 2 sire), jockey (3) or
// stable (4) that the race condition text admits (a query specification of
// kind 8, optionally "&&" and L/A items), narrowed to the runner's jockey,
// horse or stable as the record's flags say, must exist and pass its placing
// test. 0 for an empty text or a kind outside 1 to 4.
int get_denmah_race2cmd(const char *runner, int kind, const char *text, const _tagRESULTCONDREC *condition);
// 1 when a blank-separated keyword occurs in (mode 0), or as a wildcard
// pattern matches the whole of (mode non-zero), the comment text of the first
// record of either block (either may be null); else 0.
int is_str2comment(const void *comments1, const void *comments2, const char *keywords, int mode);

// ---- Past runs ----------------------------------------------------------------------
//
// Compact rows of runs (104-byte _tagRACERHYREC) read from the runner results,
// for many horses, sires, jockeys or stables at once. Without another order
// the rows are sorted by date, place, race number and finishing position.
// Dates as texts are yyyymmdd (the first 8 characters read as a number; null
// or 0 and below: no bound); as integers yyyymmdd.

// Every run of a horse.
void *get_uma_racey2code(const char *horse_code);
// The runs of a sire's offspring, a jockey or a stable's horses from the from
// date to the to date inclusive.
void *get_sire_racey2code(const char *code, const char *from, const char *to);
void *get_jockey_racey2code(const char *code, const char *from, const char *to);
void *get_stable_racey2code(const char *code, const char *from, const char *to);
// The runs at one place (0 to 99) from race 01 on the from date to race 12 on
// the to date, on that surface character (SHIBADA) and distance.
void *get_raceh_racey2code(int from, int to, int place, int surface, int distance);
// The runners of one race by horse number.
void *get_raceh_racey2codec(const char *race_code);
// The runs of every code of n consecutive 13-byte slots (a code at the start
// of each; a first byte of zero: an empty slot), grouped by code in code
// order; each code is queried once. index: 0 horses, 1 sires, 2 jockeys,
// 3 stables (null for another). With from and to both above 0 only the runs
// from the from date to before the to date.
void *get_racey2codes(int index, int n, int from, int to, const char *slots);
// The rows of one code in a block of get_racey2codes of the same index, as a
// new block (empty when the code has none or the block is null or empty).
void *get_uma_racey2codes(const void *rows, const char *code);
void *get_sire_racey2codes(const void *rows, const char *code);
void *get_jockey_racey2codes(const void *rows, const char *code);
void *get_stable_racey2codes(const void *rows, const char *code);
// Every run of a horse with the race's times and the base times of its course
// (68-byte _tagRACEHISTREC), newest first.
void *get_uma2racei(const char *horse_code);

// ---- Odds -----------------------------------------------------------------------------

// The odds of a race (one 1462-byte _tagODDSREC): flag 0 the predicted odds,
// non-zero the final odds. An empty block when the race has none.
void *get_odds2code_ex(const char *race_code, int flag);
// An odds list (27-byte _tagODDSITEMREC) of the first record of an odds
// block, from the favourite up: type 0 win, 1 bracket quinella, 2 quinella.
// Scratched runners and missing odds are left out; a mark ("*") sorts after
// every number; equal odds keep the order of their combinations. Null for a
// null block or another type.
void *make_sorted_odds(const void *odds, int type);
// The predicted win odds of horse numbers 1 to 18 as 18 int32 in tenths: "*"
// gives 500, no odds ("-", "/" or blank) 100000. An empty block for races
// before 1999-10-09 and races without predicted odds.
void *get_yodds_tan2code(const char *race_code);

// ---- Comments and the comment search --------------------------------------------------

// The search cursor of the comment window: zeroed by its owner, filled by
// open_comment, emptied by close_comment. It holds no database statement
// between calls: each batch of rows is read afresh after the key of the last
// row read, so a long-open window never holds a read snapshot.
typedef struct _tagCOMMENTCURSOR {
    int kind;     // 0 comments (QVKKCOM), 1 memos (QVJCOM)
    void *search; // the period, the last key read and the current batch
    int keyword_count;
    const char **keywords; // into the cursor's own copy of the keyword text
    char *keyword_text;
    void *result; // block of one _tagCOMMENTREC: the last text found
} COMMENTCURSOR;

// The text of one runner (zero or one 1049-byte _tagCOMMENTREC): kind 0 the
// comment, 1 the memo; null for another kind.
void *get_comment2code(const char *race_code, const char *horse_code, int kind);
// Every text of that kind of a horse.
void *get_comment2hcode(const char *horse_code, int kind);
// Starts a search of the texts of one kind of the runs from the from date to
// the to date (yyyymmdd texts) for keywords separated by blanks. 0 ready; -1
// for a null argument, another kind, no keyword or a failure (then nothing
// stays allocated).
int open_comment(COMMENTCURSOR *cursor, const char *from, const char *to, int kind, const char *keywords);
// The next text holding at least one keyword, into the cursor's result: 0
// found; -1 no further text; -2 the database failed (the cursor stays usable
// and a later call tries again from the same place).
int find_comment(COMMENTCURSOR *cursor);
// Frees what the cursor holds and zeroes it; null is ignored.
void close_comment(COMMENTCURSOR *cursor);

// ---- Pedigree chart and special registrations ------------------------------------------

// The three-generation pedigree chart of a horse (one 717-byte _tagPEDREC);
// an empty block when one of the fourteen ancestors is not stored or the
// code is not a horse code.
void *get_ped2code(const char *horse_code);
// Special registrations as race-card records: the race of a code (zero or one
// _tagRACEDREC), every race by race code, the nominated horses of a race (the
// first 12 characters of the argument) by horse number (_tagRACEDHREC).
void *get_tok2code(const char *race_code);
void *get_tok2all();
void *get_tokh2code(const char *race_code);

} // extern "C"

namespace qv::base {

// The first start of a program (the registration manager, the main program)
// on the root (qv::root()), before init_db. The question and the messages
// are CP932 texts of this library; the program shows them (ask answers true
// for Yes). Not while connected to a database.
// - A database file in <root>/dbf (the first present of the names init_db
//   looks for) that is the system's: the root's missing folders are made, 1.
// - One that is damaged or another program's is never replaced: tell says so
//   and names the file, -1.
// - None: ask puts the question. No: 0, nothing made. Yes: the root's
//   folders (program, data, dbf, lzh, lzhback) and an empty database
//   "zxdba.mdb" with the built-in code masters are made, 1; or tell names the
//   folder that could not be made or written (or the database file that
//   could not be made, with the layer's reason), -1, and nothing that was
//   made is left: a new root is made under a temporary name beside it and
//   renamed, the database under a temporary name in dbf and renamed.
using FirstStartAsk = std::function<bool(std::string_view question)>;
using FirstStartTell = std::function<void(std::string_view message)>;
int first_start(const FirstStartAsk &ask, const FirstStartTell &tell);

// The class 1 to 9 of a race (0 for none) from its condition code (JYOKEN1,
// 5 characters) and grade character, as every search tests it; the objects
// above use it so that a race has the same class everywhere.
int race_class_number(const char *jyoken1, char grade);

// The last n runs before the date of each horse, as get_uma_race5 gives them
// for each, in one block and one statement: the horses in the order given,
// each once (codes that are not horse codes have none), each horse's runs
// newest first. Null on failure, also for a date get_uma_race5 refuses.
void *last_runs(const std::vector<std::string> &horse_codes, const char *date, int n);

// The races get_race2cmd_nk gives for a race search command, in its order,
// with only the columns of the fields of racermrec given read (the other
// fields blank; all with none given): for rows that show a few of the
// columns of many races.
void *races_of_command(const char *command, std::span<const qv::Field> fields);

// The race codes (_tagRACECODEREC, 12 bytes) of the races get_race2cmd_nk
// gives for a race search command, in its order, without the races' other
// columns: for a result that holds codes and reads the rows it shows. Null
// on failure.
void *race_codes_of_command(const char *command);

// The race results of race codes with only the columns of the fields of
// racermrec given read (the other fields blank; all with none given): one
// record for each code that names a race, in the codes' order, read a
// hundred bound codes a statement. For the rows of a result that are shown.
// Null on failure.
void *races_of_codes(const std::vector<std::string> &codes, std::span<const qv::Field> fields);

// The records of many entity codes of a kind (0 horses, 1 sires, 2 jockeys,
// 3 stables), as the lookups by code give them: one for each code that has
// one, each once, in the codes' order, read a hundred bound codes a
// statement. For lists of thousands of codes (the check-data list). Null on
// failure or for another kind.
void *entity_records(int kind, const std::vector<std::string> &codes);

// The runner results of a query specification of kind 8, in the order of
// get_race22cmd (date, place and race number descending, horse number),
// with only the columns of the fields of racerhrec given read (the other
// fields blank; all with none given): for exports of many runs. Null on
// failure.
void *runners_of_spec(const char *spec, std::span<const qv::Field> fields);

} // namespace qv::base

#endif
