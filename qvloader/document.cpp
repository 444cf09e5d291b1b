// The registration manager's document: the list of archives, the registration
// run over it (unpack, register member by member, move the registered downloads
// to the backup folder), the interrupt, and the enabled state of the commands,
// which all hang on its busy flag.
#include "qvloader/document.h"

#include "qvloader/lha_archive.h"
#include "qvloader/loader_texts.h"
#include "qvloader/members.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace qv::loader {

namespace {

// The document of the run under way: the imports' callbacks are plain C
// function pointers.
LoaderDocument *g_active = nullptr;

// Passes the import's progress on to the document of the current run. Without one it returns 1,
// the same value progress() gives.
int register_progress(int current, int total, const char *text)
{
    return g_active ? g_active->progress(current, total, text) : 1;
}

// The import's question whether to overwrite, answered through the host. The answers 0 to 3 go
// back unchanged; a value outside that range counts as cancel. Without an active run the answer is
// 3, which keeps the existing rows.
int ask_overwrite(int)
{
    if (!g_active)
        return 3;
    int answer = g_active->host().ask_overwrite();
    if (answer < 0 || answer > 3) {
        // Cancel: keep the rows of this archive and stop after it.
        g_active->host().post_command(kCmdInterrupt);
        return 3;
    }
    return answer;
}

// The local modification date yyyymmdd of a file, -1 when it cannot be read.
int modification_date(const std::string &cp932_path)
{
    struct stat st {};
    if (::stat(qv::native_path(cp932_path).c_str(), &st) != 0)
        return -1;
    std::tm tm{};
    localtime_r(&st.st_mtime, &tm);
    // tm_year counts from 1900 and tm_mon from 0, so 5 January 2006 is 2006 * 10000 + 1 * 100 + 5
    // = 20060105. Dates in this form compare in calendar order.
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

// Makes a sort key, not a path: the second byte of a CP932 character can lie between A and Z and
// is changed as well.
std::string lower_ascii(std::string s)
{
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The temporary folder the members are unpacked under.
fs::path temp_base()
{
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    return ec ? fs::path("/tmp") : base;
}

constexpr std::string_view kMemberFolderPrefix = "qvloader-";

// A fresh private folder for one archive's members, removed with the object.
// Its name holds the process id, so that the folders of a killed run are
// known for stale ones.
class MemberFolder {
public:
    MemberFolder()
    {
        std::string pattern =
            (temp_base() / (std::string(kMemberFolderPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
        // mkdtemp writes the final name into the string's own buffer. On failure path_ stays
        // empty, which register_archive() checks before it unpacks.
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~MemberFolder()
    {
        if (!path_.empty()) {
            // The error code overload keeps a failed removal from throwing out of the destructor.
            std::error_code ec;
            fs::remove_all(path_, ec);
        }
    }
    // A copy would name the same folder, and whichever object died first would remove it under the
    // other.
    MemberFolder(const MemberFolder &) = delete;
    MemberFolder &operator=(const MemberFolder &) = delete;
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

// Removes the member folders that runs of ours left when they were killed:
// folders of this user named "qvloader-<pid>-XXXXXX" whose process is gone.
void remove_stale_member_folders()
{
    std::error_code ec;
    for (fs::directory_iterator it(temp_base(), ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // A search from the end limited to position 0 matches at the start of the name only.
        if (name.rfind(kMemberFolderPrefix, 0) != 0)
            continue;
        // For "qvloader-1234-AbCdEf" the rest is "1234-AbCdEf" and the dash stands at 4, which
        // leaves "1234" as the process id. Names without digits before a dash are passed over.
        std::string_view rest = std::string_view(name).substr(kMemberFolderPrefix.size());
        std::size_t dash = rest.find('-');
        if (dash == std::string_view::npos || dash == 0 || !qv::all_digits(std::string(rest.substr(0, dash))))
            continue;
        long pid = qv::to_long(std::string(rest.substr(0, dash)));
        struct stat st {};
        // lstat looks at the entry itself, so a symbolic link is not taken for a folder, whatever
        // it points to.
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            continue;
        // Signal 0 delivers nothing and only tests whether the process exists; EPERM means that it
        // does, under another user. The range check comes first because the cast to pid_t would
        // otherwise change the number. If the id has meanwhile gone to another process, the folder
        // simply stays.
        if (pid == ::getpid() ||
            (pid > 0 && pid <= INT32_MAX && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)))
            continue;
        std::error_code rec;
        fs::remove_all(it->path(), rec);
    }
}

// Moves a file by renaming it and falls back to copying when the two paths lie on different file
// systems. Any other failure of the rename returns false with the source still in place.
bool same_file_system_move(const fs::path &from, const fs::path &to)
{
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec)
        return true;
    if (ec != std::errc::cross_device_link)
        return false;
    // Another file system: copy beside the target, rename into place, then
    // remove the original.
    fs::path tmp = to;
    // The copy gets a name in the target's own folder, so the closing rename stays within one file
    // system and the target name never shows a half-written file.
    tmp += ".tmp";
    if (!fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, ec)) {
        fs::remove(tmp, ec);
        return false;
    }
    fs::rename(tmp, to, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    // The target is complete by now, so the move counts as done whatever this removal gives.
    fs::remove(from, ec);
    return true;
}

} // namespace

std::string file_name_of(const std::string &path)
{
    std::size_t at = path.find_last_of("\\/");
    return at == std::string::npos ? path : path.substr(at + 1);
}

bool droppable_archive(const std::string &path)
{
    // Shorter paths must leave here, because size() - 3 is unsigned and would wrap round. Further
    // down, only "lzh" and "LZH" are accepted; a mixed case such as "Lzh" is not.
    if (path.size() < 3)
        return false;
    std::string_view tail = std::string_view(path).substr(path.size() - 3);
    return tail == "lzh" || tail == "LZH";
}

// Works in 64 bits since current * 100 leaves the range of int above about 21 million: 30,000,000
// of 40,000,000 gives 75. A total of 0 gives 0, and the result is held between 0 and 100.
int percent_of(long long current, long long total)
{
    if (total == 0)
        return 0;
    long long p = current * 100 / total;
    return static_cast<int>(std::clamp(p, 0LL, 100LL));
}

LoaderDocument::LoaderDocument(LoaderHost &host, LoaderServices &services, Profile profile, LoaderPaths paths)
    : host_(host), services_(services), profile_(std::move(profile)), paths_(std::move(paths))
{
    last_archive_ = profile_.get_string("FILES", "LAST");
}

LoaderDocument::~LoaderDocument()
{
    // The C callbacks reach the document through this pointer, so it must not outlive the object.
    if (g_active == this)
        g_active = nullptr;
}

// ---- The list ----

void LoaderDocument::reset_add_position(bool append)
{
    if (!append)
        next_add_ = 0;
}

// Fills the list in two stages. Each call with a path writes one entry at next_add_; a final call
// with an empty path closes the batch, and only then do count_, the order and the view change.
void LoaderDocument::add_file(const std::string &path, int origin)
{
    if (!path.empty()) {
        // After a reset to 0 the old entries are overwritten from the front, so the vector can be
        // longer than the list. count_ is the valid length, and the loops over the list go by it.
        if (static_cast<std::size_t>(next_add_) >= entries_.size())
            entries_.resize(static_cast<std::size_t>(next_add_) + 1);
        entries_[static_cast<std::size_t>(next_add_)] = {path, kStateWaiting, origin};
        ++next_add_;
        return;
    }
    count_ = next_add_;
    view_mode_ = 0;
    sort_entries();
    host_.archives_changed();
}

void LoaderDocument::sort_entries()
{
    struct Keyed {
        int date;
        std::string key;
        ArchiveEntry e;
    };
    std::vector<Keyed> keyed;
    for (int i = 0; i < count_; ++i) {
        const ArchiveEntry &e = entries_[static_cast<std::size_t>(i)];
        // The date is read once per archive before sorting, so the comparisons work on fixed
        // values even if a file changes meanwhile. An unreadable file has date -1 and comes first.
        keyed.push_back({modification_date(e.path), lower_ascii(e.path), e});
    }
    // Oldest first, then by path without regard to ASCII case. Entries equal in both keep the
    // order in which they were added.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        if (a.date != b.date)
            return a.date < b.date;
        return a.key < b.key; // std::string compares bytes as unsigned char
    });
    for (int i = 0; i < count_; ++i)
        entries_[static_cast<std::size_t>(i)] = keyed[static_cast<std::size_t>(i)].e;
}

void LoaderDocument::clear()
{
    entries_.clear();
    next_add_ = count_ = 0;
    view_mode_ = 0;
    busy_ = false;
    host_.archives_changed();
}

// ---- The run ----

std::string LoaderDocument::database_path()
{
    // The path is asked for once and kept; an empty answer is not kept, so the next call asks
    // again.
    if (mdb_path_.empty())
        mdb_path_ = services_.mdb_path();
    return mdb_path_;
}

void LoaderDocument::store_last_archive() const { profile_.write_string("FILES", "LAST", last_archive_); }

void LoaderDocument::step(std::string_view name)
{
    if (on_step)
        on_step(name);
}

// Registers the waiting archives in list order between db_start() and db_end(). An archive's
// success is provisional until db_end() confirms it; only then are downloads moved away. A failed
// archive ends the loop, but those finished before it still go through the closing steps.
void LoaderDocument::run()
{
    // progress() pumps events during a run, so a command can arrive here again while the first
    // call is still on the stack.
    if (busy_)
        return;
    current_ = 0;
    busy_ = true;
    interrupt_ = false;
    view_mode_ = 1;
    host_.clear_log();
    // Done before this run makes folders of its own.
    remove_stale_member_folders();

    if (!services_.db_start(database_path())) {
        host_.message_box(LoaderTexts::caption(), LoaderTexts::db_start_failed(), LoaderHost::Icon::error);
        host_.append_log(LoaderTexts::db_start_failed());
        log_database_cause();
        // This exit comes before g_active and the overwrite callback are set, so the busy flag is
        // all there is to undo. The archives stay waiting.
        busy_ = false;
        return;
    }
    step("start");
    // Must be set before the callbacks can be called, as they find the document through it.
    g_active = this;
    // Without the OWRITE option there is no callback, and the user is not asked.
    services_.set_update_answer(profile_.get_int("OPTION", "OWRITE", 0) != 0 ? ask_overwrite : nullptr);

    // The archives committed in this run: registered once the run's end has
    // put their rows in place.
    std::vector<int> committed;
    // Kept for the case that db_end() fails: the name of the last archive must then go back to
    // what it was before the run.
    const std::string last_before = last_archive_;
    for (int i = 0; i < count_; ++i) {
        ArchiveEntry &e = entries_[static_cast<std::size_t>(i)];
        // Archives registered by an earlier run stay in the list and are passed over here.
        if (e.state != kStateWaiting)
            continue;
        current_ = i;
        host_.archives_changed();
        std::string name = file_name_of(e.path);
        host_.append_log(LoaderTexts::run_start(name));
        e.state = kStateRegistering;
        if (register_archive(e.path) == -1) {
            host_.append_log(LoaderTexts::run_failed(name));
            break;
        }
        last_archive_ = e.path;
        host_.append_log(LoaderTexts::run_done(name));
        e.state = kStateRegistered;
        committed.push_back(i);
        host_.archives_changed();
        // The interrupt is looked at between archives only, so the one under way is finished
        // first.
        if (interrupt_)
            break;
    }

    services_.set_update_answer(nullptr);
    bool kept = services_.db_end();
    step("end");
    bool registered_download = false;
    for (int i : committed) {
        ArchiveEntry &e = entries_[static_cast<std::size_t>(i)];
        if (!kept) {
            // Nothing of the run stayed: the archives wait for the next run.
            e.state = kStateWaiting;
            host_.append_log(LoaderTexts::run_failed(file_name_of(e.path)));
            continue;
        }
        // Reached only when db_end() succeeded, so a download leaves its folder only after its
        // data has been kept.
        if (e.origin == kOriginDownload)
            registered_download = true;
    }
    if (!kept) {
        host_.append_log(LoaderTexts::database_failed(services_.last_error_text()));
        last_archive_ = last_before;
        host_.archives_changed();
    }
    if (registered_download) {
        // This rebuilds entries_, so the indexes in committed no longer fit the list afterwards.
        backup_registered();
        host_.append_log(LoaderTexts::moving_archives());
        view_mode_ = 0;
        host_.archives_changed();
    }
    host_.append_log(LoaderTexts::run_finished());
    services_.set_archive("");
    g_active = nullptr;
    busy_ = false;
    // Comes after the possible return to last_before, so the profile does not name an archive
    // whose rows were dropped.
    store_last_archive();
}

void LoaderDocument::interrupt()
{
    // The messages appear for the first request only; run() clears the flag when it starts.
    if (!interrupt_ && !download_running_) {
        host_.append_log(LoaderTexts::interrupt_requested());
        host_.append_log(LoaderTexts::interrupt_after_current());
    }
    interrupt_ = true;
}

// Unpacks one archive into a private folder and registers its members. Returns 0, or -1 after
// logging the reason; refusals before the registration also show a message box.
int LoaderDocument::register_archive(const std::string &path)
{
    auto refuse = [this](const std::string &text) {
        host_.message_box(LoaderTexts::error_caption(), text, LoaderHost::Icon::information);
        host_.append_log(text);
        return -1;
    };

    // Declared ahead of the other steps so that each return below removes the unpacked files.
    MemberFolder folder;
    if (folder.path().empty())
        return refuse(LoaderTexts::not_unpacked(path));

    // Only the known members are written, each under its canonical name.
    std::vector<std::string> extracted;
    // The callback names the file to write for each stored member; an empty path passes over it.
    // The stored name only picks a row of the table, and the file name comes from that row.
    LhaResult r = read_archive(qv::native_path(path), [&](std::string_view stored) -> std::string {
        const MemberKind *m = member_of_kind(member_kind(stored));
        if (!m)
            return {};
        extracted.push_back(m->name);
        return (fs::path(folder.path()) / m->name).string();
    });
    // Members under a folder, or of names the table does not know, are not
    // data of the archive: an archive of only those has none.
    if (r.status == LhaStatus::cannot_open || (r.status == LhaStatus::ok && extracted.empty()))
        return refuse(LoaderTexts::no_valid_members(path));
    if (r.status != LhaStatus::ok)
        return refuse(LoaderTexts::not_unpacked(path));
    step("unpacked");

    services_.set_archive(path);
    std::string folder_cp932 = qv::utf8_to_cp932(folder.path());
    services_.begin_archive();
    for (const OrderedMember &m : registration_order(extracted)) {
        if (register_member(path, folder_cp932, m.name, m.kind) < 0) {
            host_.append_log(LoaderTexts::member_failed(path, m.name));
            log_database_cause();
            // Closes the archive on the failing path too, so each begin_archive() has its
            // end_archive().
            services_.end_archive();
            return -1;
        }
        step("member");
    }
    if (!services_.end_archive()) {
        host_.append_log(LoaderTexts::database_failed(services_.last_error_text()));
        return -1;
    }
    step("archive");
    return 0;
}

void LoaderDocument::log_database_cause()
{
    std::string cause = services_.last_error_text();
    if (!cause.empty())
        host_.append_log(cause);
}

// Imports one unpacked member and returns the import's result; a negative one makes
// register_archive() give up the archive. A kind without a table row is logged as done and returns
// 0.
int LoaderDocument::register_member(const std::string &archive, const std::string &folder, const std::string &member,
                                    int kind)
{
    // The second horse pass reads the horse file again.
    std::string file = kind == kMemberHorseSecondPass ? member_of_kind(kMemberHorse)->name : member;
    std::string path = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + file;
    host_.append_log(LoaderTexts::member_start(file_name_of(archive), member));
    const MemberKind *row = member_of_kind(kind);
    if (!row) {
        host_.append_log(LoaderTexts::member_done());
        return 0;
    }
    int result = services_.register_file(row->import_type, kind == kMemberCourseRecord, path, register_progress);
    // A file is removed as soon as it has been read, which keeps the temporary space small. The
    // horse file must survive its first pass; the second pass, which has a kind of its own, then
    // removes it.
    if (kind != kMemberHorse) {
        std::error_code ec;
        fs::remove(qv::native_path(path), ec);
    }
    host_.append_log(LoaderTexts::member_done());
    return result;
}

// Tells three kinds of report apart. A total of 0 is a plain message with the bar at 0; a negative
// current moves the bar without a log line, so -50 of 200 shows 25; otherwise both the bar and the
// log change.
int LoaderDocument::progress(int current, int total, const char *text)
{
    std::string_view t = text ? text : "";
    if (total == 0) {
        host_.set_progress(0);
        host_.append_log(t);
    } else if (current < 0) {
        // Widened before the sign is turned, since the lowest int has no positive counterpart.
        host_.set_progress(percent_of(-static_cast<long long>(current), total));
    } else {
        host_.set_progress(percent_of(current, total));
        host_.append_log(t);
    }
    // Lets the window repaint and take commands such as the interrupt while the import is still
    // running.
    host_.pump_events();
    return 1;
}

// ---- Backup ----

void LoaderDocument::backup_registered()
{
    std::vector<ArchiveEntry> kept;
    for (int i = 0; i < count_; ++i) {
        const ArchiveEntry &e = entries_[static_cast<std::size_t>(i)];
        // Archives the user added stay where they are, and so do downloads not yet registered. A
        // registered download leaves the list even when its move fails; the log then names it.
        if (e.origin == kOriginDownload && e.state == kStateRegistered) {
            if (!move_to_backup(e.path))
                host_.append_log(LoaderTexts::move_failed(e.path));
            step("moved");
            continue;
        }
        kept.push_back(e);
    }
    entries_ = std::move(kept);
    // Both counters follow the shortened list, so a later append goes right behind the kept
    // entries.
    count_ = next_add_ = static_cast<int>(entries_.size());
}

bool LoaderDocument::move_to_backup(const std::string &path)
{
    std::string savedir = profile_.get_string("OPTION", "SAVEDIR");
    fs::path folder;
    if (!savedir.empty()) {
        int t = qv::today();
        // For 20060201 the parts are 2006, 2 and 1, joined as "20060201": one subfolder per day.
        // SAVEDIR itself must exist, or the mkdir below fails and the archive is not moved.
        folder = fs::path(qv::native_path(savedir)) / qv::format("%d%02d%02d", t / 10000, t / 100 % 100, t % 100);
    } else {
        folder = paths_.backup_dir;
    }
    std::error_code ec;
    // One level is made, no more.
    if (!fs::is_directory(folder, ec) && ::mkdir(folder.c_str(), 0755) != 0)
        return false;
    fs::path target = folder / qv::native_path(file_name_of(path));
    fs::remove(target, ec);
    return same_file_system_move(qv::native_path(path), target);
}

// ---- Download folder ----

std::vector<std::string> LoaderDocument::downloaded_archives() const
{
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(paths_.download_dir, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code: a failed type check on one file must not end the loop, whose
        // condition tests ec.
        std::error_code sec;
        if (!it->is_regular_file(sec))
            continue;
        // The check sees the bare file name, while the list receives the full path in CP932, the
        // form the entries hold. The folder's own order is arbitrary; sort_entries() puts the
        // archives in order later.
        if (is_archive_file_name(it->path().filename().string()))
            out.push_back(qv::utf8_to_cp932(it->path().string()));
    }
    return out;
}

bool LoaderDocument::has_downloaded_archives() const { return !downloaded_archives().empty(); }

void LoaderDocument::import_download_folder()
{
    if (busy_)
        return;
    std::vector<std::string> found = downloaded_archives();
    if (found.empty())
        return;
    // Starts at the front, so the downloads replace the present list. An empty folder has returned
    // above and leaves the list alone.
    reset_add_position(false);
    for (const std::string &p : found)
        add_file(p, kOriginDownload);
    // The empty path closes the batch; its origin is not stored.
    add_file("", kOriginUser);
}

// ---- Enabled state ----

bool LoaderDocument::enabled(int command, const WindowState &w) const
{
    switch (command) {
    case kCmdRun: return count_ > 0 && !busy_ && !w.optimising;
    // The interrupt needs a run under way, the opposite of the other commands handled here.
    case kCmdInterrupt: return busy_ && !w.optimising;
    case kCmdClear: return count_ > 0 && !busy_;
    case kCmdExit: return !busy_ && !w.optimising;
    case kCmdOpen:
    case kCmdAbout:
    case kCmdRefresh:
    case kCmdOptions:
    case kCmdLatest:
    case kCmdPast:
    case kCmdTotals: return !busy_;
    case kCmdNavigator: return !profile_.get_string("OPTION", "NAVIPATH").empty() && !busy_;
    case kCmdSabun: return !busy_ && profile_.get_int("OPTION", "SABUN", 0) == 0;
    case kCmdNotice: return !busy_ && notice.has_value();
    case kCmdOptimise: return !busy_ && !w.optimising && !services_.is_old_mdb();
    // The folder is read anew on each query, so this test stands last and is skipped while a run
    // or the navigator is active.
    case kCmdImport: return !busy_ && !w.navigator_running && has_downloaded_archives();
    default: return true;
    }
}

} // namespace qv::loader
