// The registration manager's document: the list of archives, the
// registration run over it (unpack, register member by member, move the
// registered downloads to the backup folder), the interrupt, and the
// enabled state of the commands, which all hang on its busy flag.
// Private to qvloader and its tests.
#ifndef QVLOADER_DOCUMENT_H
#define QVLOADER_DOCUMENT_H

#include "qvloader/host.h"
#include "qvloader/options.h"
#include "qvloader/services.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::loader {

// Command ids.
enum Command : int {
    kCmdRun = 32776,
    kCmdInterrupt = 32777,
    kCmdNextTab = 32778,
    kCmdPrevTab = 32779,
    kCmdRefresh = 32781,
    kCmdOptions = 32782,
    kCmdNavigator = 32783,
    kCmdImport = 32784,
    kCmdClear = 32785,
    kCmdHelp = 32787,
    kCmdLatest = 32788,
    kCmdNotice = 32791,
    kCmdLatestAndRun = 32792,
    kCmdOptimise = 32799,
    kCmdPast = 32800,
    kCmdTotals = 32801,
    kCmdSabun = 32802,
    kCmdOpen = 57601,
    kCmdAbout = 57664,
    kCmdExit = 57665,
    kCmdToolBar = 59392,
    kCmdStatusBar = 59393,
};

enum ArchiveState : int { kStateUnknown = 0, kStateWaiting = 1, kStateRegistering = 2, kStateRegistered = 3 };
enum ArchiveOrigin : int { kOriginUser = 0, kOriginDownload = 1 };

struct ArchiveEntry {
    std::string path; // CP932 path
    int state = kStateWaiting;
    int origin = kOriginUser;
};

// What else the enabled state depends on (the window's own state).
struct WindowState {
    bool optimising = false;
    bool navigator_running = false;
};

class LoaderDocument {
public:
    LoaderDocument(LoaderHost &host, LoaderServices &services, Profile profile, LoaderPaths paths);
    ~LoaderDocument();

    // ---- The list ----
    void reset_add_position(bool append);
    // Adds one archive; an empty path closes the batch (sort, view update).
    void add_file(const std::string &path, int origin);
    void clear(); // 32785
    int count() const { return count_; }
    const ArchiveEntry &entry(int i) const { return entries_[static_cast<std::size_t>(i)]; }
    int current_index() const { return current_; }
    int view_update_mode() const { return view_mode_; }
    void set_view_update_mode(int mode) { view_mode_ = mode; }

    // ---- The run ----
    void run();       // 32776, nothing while busy
    void interrupt(); // 32777
    bool interrupt_requested() const { return interrupt_; }
    void clear_interrupt() { interrupt_ = false; }
    // Registers one archive: 0 done, -1 failed (its messages given).
    int register_archive(const std::string &path);

    // ---- State ----
    bool busy() const { return busy_; }
    void set_busy(bool busy) { busy_ = busy; }
    bool download_running() const { return download_running_; }
    void set_download_running(bool running) { download_running_ = running; }
    void set_current_index(int i) { current_ = i; }
    const std::string &last_archive() const { return last_archive_; }
    void store_last_archive() const; // FILES/LAST
    std::string database_path();

    // The notice text of the last download (none until one came).
    std::optional<std::string> notice;
    // The archives chosen for download.
    std::vector<DownloadChoice> choice;

    bool enabled(int command, const WindowState &window) const;

    // True when an archive (a file ending ".lzh" in any case, not a folder)
    // waits in the download folder.
    bool has_downloaded_archives() const;
    // The archives of the download folder, in the order the folder lists them.
    std::vector<std::string> downloaded_archives() const;
    // 32784: the download folder's archives become the list (origin 1).
    void import_download_folder();

    LoaderHost &host() { return host_; }
    LoaderServices &services() { return services_; }
    const Profile &profile() const { return profile_; }
    const LoaderPaths &paths() const { return paths_; }

    // The progress callback of the imports (RegisterProgress).
    int progress(int current, int total, const char *text);

    // Called at each step boundary of a run ("start", "unpacked", "member",
    // "archive", "end", "moved"), for the tests that stop a run there.
    std::function<void(std::string_view step)> on_step;

private:
    void sort_entries();
    void step(std::string_view name);
    void log_database_cause();
    void backup_registered();
    bool move_to_backup(const std::string &path);
    int register_member(const std::string &archive, const std::string &folder, const std::string &member, int kind);

    LoaderHost &host_;
    LoaderServices &services_;
    Profile profile_;
    LoaderPaths paths_;
    std::vector<ArchiveEntry> entries_;
    int next_add_ = 0;
    int count_ = 0;
    int current_ = 0;
    int view_mode_ = 0;
    bool busy_ = false;
    bool interrupt_ = false;
    bool download_running_ = false;
    std::string last_archive_;
    std::string mdb_path_;
};

// The file name of a path (after its last "\" or "/").
std::string file_name_of(const std::string &path);
// Drag and drop takes a path whose last three characters are exactly "lzh"
// or "LZH".
bool droppable_archive(const std::string &path);
// The percentage of current in total without overflow (0 when total is 0).
int percent_of(long long current, long long total);

} // namespace qv::loader

#endif
