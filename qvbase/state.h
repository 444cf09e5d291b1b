// All process-wide state of qvbase in one place: the hooks and settings of
// the services, the code tables, the loaded manual changes and tickets, the search start
// years and the test probe of the record fetch. reset_state restores all of
// it for tests. Internal to the library.
#ifndef QVBASE_STATE_H
#define QVBASE_STATE_H

#include "qvbase/userdata/history.h"
#include "qvbase/qvbase.h"

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace qv::base {

// One code table loaded from a code master: a block of 36-byte entries.
struct CodeTable {
    void *block = nullptr;
    int count = 0;
};
inline constexpr int kCodeTables = 7;

using ManualChange = std::array<char, rec::denmatnrec::kSize>;
using BoughtTicket = std::array<char, rec::buyticketrec::kSize>;

struct State {
    // services.cpp
    QvScpCallback scp_callback = nullptr;
    QvScpWindowHook scp_window = nullptr;
    void *scp_window_context = nullptr;
    QvWaitHook wait_hook = nullptr;
    void *wait_context = nullptr;
    QvInitCallback init_callback = nullptr;
    int locked = 0;
    std::string data_path;
    // instance.cpp: the single-instance lock of each program kind (-1 none),
    // the right to write the user files and the registration lock
    std::array<int, 6> instance_fds{-1, -1, -1, -1, -1, -1};
    bool writer = false;
    int registration_fd = -1;
    // instance.cpp: the window marks of this process, by program kind
    struct WindowMark {
        void *window = nullptr; // null: not marked
        int socket = -1;        // the listening socket of raise requests
    };
    std::array<WindowMark, 6> marks{};
    QvUiHooks ui_hooks{};
    // services.cpp: how many opens of the processing window are not closed
    int scp_open = 0;
    // Whether a progress message reaches anyone: a callback, or an open
    // processing window with its hook. Lookups leave out per-row messages
    // when it does not.
    bool progress_heard() const { return scp_callback || (scp_open > 0 && scp_window); }
    // database_open.cpp: the database file found at open, whether it is
    // the old-named one, whether init_db opened the connection (mode 1),
    // the betting terminal's folder
    std::string mdb_path;
    bool old_mdb = false;
    bool db_open = false;
    std::string pat_path;
    // history.cpp: the registration and download histories of the data
    // folder given to init_history_data, and the archive being registered
    struct Histories {
        std::string folder;
        bool days_loaded = false, downloads_loaded = false;
        std::vector<HistoryDay> days;         // by date
        std::vector<DownloadEntry> downloads; // by date, then file name
        bool write_back = false;              // set_history_write
        bool days_dirty = false, downloads_dirty = false;
        std::string archive;  // key of the archive, "" none
        int import_type = -1; // of the file being registered
        // hold_history_write: the registration history kept in memory only,
        // and the days as they were when the hold began.
        bool held = false;
        std::vector<HistoryDay> days_before;
        bool days_dirty_before = false;
    } histories;
    // code_tables.cpp
    CodeTable code_tables[kCodeTables];
    // manual_changes.cpp: sorted by race code and horse number
    std::vector<ManualChange> manual_changes;
    bool manual_changes_loaded = false;
    // buy_tickets.cpp: ordered by bytes 12 to 35
    std::vector<BoughtTicket> tickets;
    bool tickets_loaded = false;
    // user_files.cpp: the user files that exist but could not be read whole
    // (native paths); they are never written while the program runs.
    std::set<std::string> unreadable_files;
    // user_files.cpp: why the last replace of a user file failed ("" after a success)
    std::string userfile_error;
    // search_state.cpp: the start year of each entity's condition search
    int min_years[4] = {0, 0, 0, 0};
    // record_fetch.cpp: runs after the count and before the SELECT (tests)
    std::function<void()> fetch_probe;
};

State &state();

// Frees the code tables, closes the locks and restores every value above to its start; for
// tests.
void reset_state();

} // namespace qv::base

#endif
