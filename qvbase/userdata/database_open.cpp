// The database open and close of the programs: the first start on a root
// without a database, finding the database file beside the data folder,
// starting the library's modules, and the texts a program reads once (file
// versions, the betting terminal's folder).
#include "qvbase/userdata/history.h"
#include "qvbase/userdata/instance.h"
#include "qvbase/state.h"

#include "qvutil/boundary.h"
#include "qv_version.h"
#include "qvstore/qvstore.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The names of the database file in the order they are looked for; the
// first is the old name.
constexpr const char *kDatabaseNames[] = {"zxdb.mdb", "zxdba.mdb", "zxdbb.mdb", "zxdbc.mdb", "zxdbt.mdb"};

// The files of the suite, libraries first, as the about boxes list them.
constexpr const char *kSuiteFiles[] = {
    "qvutil",  "qvstore",  "qvpage",   "qvdib",    "ZbGrid",  "qvbase",   "qvmodel",   "qvfetch", "qvdial",
    "qvmail",  "qvoption", "qvfolder", "qvpaper",  "qvcond",  "qvbet",    "qvbet2",    "qvindex", "qvbuild",
    "qvbatch", "qvdesk",   "qvtheory", "qvloader", "qvprint", "qvsplash", "qvcompact",
};

// The database folder beside the data folder ("<data>..\dbf\"), written with
// the data folder's own separator.
std::string database_folder(const std::string &data_folder)
{
    char sep = data_folder.back() == '\\' ? '\\' : '/';
    return data_folder + ".." + sep + "dbf" + sep;
}

namespace fs = std::filesystem;

// The folders of a root, made at its first start, and the name of a new
// database file.
constexpr const char *kRootFolders[] = {"program", "data", "dbf", "lzh", "lzhback"};
constexpr const char *kNewDatabaseName = "zxdba.mdb";

// The texts of the first start (CP932).
constexpr const char *kQuestion = "データベースがありません。新しく作成しますか？";

std::string shown(const fs::path &p) { return qv::utf8_to_cp932(p.string()); }

std::string foreign_text(const fs::path &file, const std::string &reason)
{
    return "データベースファイル " + shown(file) +
           " は壊れているか、このシステムのものではありません。ファイルはそのままにして終了します。(" + reason + ")";
}

std::string folder_text(const fs::path &folder)
{
    return "フォルダ " + shown(folder) + " を作成できないか、書き込めません。起動できません。";
}

std::string create_text(const fs::path &file, const std::string &reason)
{
    std::string t = "データベースファイル " + shown(file) + " を作成できませんでした。起動できません。";
    return reason.empty() ? t : t + "(" + reason + ")";
}

// True when a file can be made in the folder (a probe made and removed).
bool writable(const fs::path &folder)
{
    std::string probe = (folder / ".qvprobe-XXXXXX").string();
    int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool sync_path(const fs::path &path, int flags)
{
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Renames from to to unless to exists.
bool rename_no_replace(const fs::path &from, const fs::path &to)
{
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

// Makes the empty database `file` (native) under a temporary name in its
// folder, with the built-in code masters, and renames it into place. False
// with the layer's reason; then no file of it is left.
bool make_database(const fs::path &file, std::string &reason)
{
    const fs::path temp =
        file.parent_path() / ("." + file.filename().string() + ".first-" + std::to_string(::getpid()));
    auto remove_temp = [&] {
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            ::unlink((temp.string() + suffix).c_str());
    };
    remove_temp(); // a start killed here before
    const std::string path = shown(temp);
    bool ok = QVB_mk_DBfile(path.c_str()) == 1 && QVB_start(path.c_str()) == 1;
    if (ok) {
        ok = QVB_set_DBcode() == 1;
        if (!ok)
            reason = QVB_GetLastErrorText();
        QVB_end();
    } else {
        reason = QVB_GetLastErrorText();
    }
    // The closed database is one file (its log folded in), on disk before
    // it takes its name.
    std::error_code ec;
    ok = ok && !fs::exists(temp.string() + "-wal", ec) && sync_path(temp, O_RDONLY) && rename_no_replace(temp, file);
    if (!ok) {
        if (reason.empty())
            reason = std::strerror(errno);
        remove_temp();
        return false;
    }
    sync_path(file.parent_path(), O_RDONLY | O_DIRECTORY);
    return true;
}

// Makes the missing folders of an existing root, each named in made as it
// is made. False when one cannot be made (or is a file): failed names it.
bool make_folders(const fs::path &root, std::vector<fs::path> &made, fs::path &failed)
{
    const mode_t mode = 0777;
    for (const char *sub : kRootFolders) {
        const fs::path folder = root / sub;
        if (::mkdir(folder.c_str(), mode) == 0) {
            made.push_back(folder);
            continue;
        }
        std::error_code ec;
        if (errno != EEXIST || !fs::is_directory(folder, ec)) {
            failed = folder;
            return false;
        }
    }
    return true;
}

void remove_made(const std::vector<fs::path> &made)
{
    std::error_code ec;
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        fs::remove_all(*it, ec);
}

// The root's folders and its empty database; false when told why.
bool make_root(const fs::path &root, const qv::base::FirstStartTell &tell)
{
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(root, ec))) {
        // A new root is made whole beside its place and takes its name only
        // then.
        const fs::path parent = root.parent_path().empty() ? fs::path(".") : root.parent_path();
        fs::create_directories(parent, ec);
        if (ec || !writable(parent)) {
            tell(folder_text(parent));
            return false;
        }
        std::string staging = (parent / ("." + root.filename().string() + ".new-XXXXXX")).string();
        if (!::mkdtemp(staging.data())) {
            tell(folder_text(parent));
            return false;
        }
        const mode_t mask = ::umask(0);
        ::umask(mask);
        std::vector<fs::path> made;
        fs::path failed;
        std::string reason;
        bool ok = ::chmod(staging.c_str(), 0777 & ~mask) == 0;
        if (!ok)
            failed = root;
        ok = ok && make_folders(staging, made, failed);
        if (!ok) {
            failed = root / failed.filename();
            tell(folder_text(failed));
        } else if (!make_database(fs::path(staging) / "dbf" / kNewDatabaseName, reason)) {
            tell(create_text(root / "dbf" / kNewDatabaseName, reason));
            ok = false;
        } else if (!rename_no_replace(staging, root)) {
            tell(folder_text(root));
            ok = false;
        }
        if (!ok)
            fs::remove_all(staging, ec);
        else
            sync_path(parent, O_RDONLY | O_DIRECTORY);
        return ok;
    }
    if (!fs::is_directory(root, ec) || !writable(root)) {
        tell(folder_text(root));
        return false;
    }
    std::vector<fs::path> made;
    fs::path failed;
    if (!make_folders(root, made, failed)) {
        remove_made(made);
        tell(folder_text(failed));
        return false;
    }
    for (const char *sub : {"data", "dbf"}) {
        if (!writable(root / sub)) {
            remove_made(made);
            tell(folder_text(root / sub));
            return false;
        }
    }
    std::string reason;
    if (!make_database(root / "dbf" / kNewDatabaseName, reason)) {
        remove_made(made);
        tell(create_text(root / "dbf" / kNewDatabaseName, reason));
        return false;
    }
    return true;
}

int first_start_body(const qv::base::FirstStartAsk &ask, const qv::base::FirstStartTell &tell)
{
    const fs::path root = qv::native_path(qv::root());
    for (const char *name : kDatabaseNames) {
        const fs::path file = root / "dbf" / name;
        std::string reason;
        switch (qv::check_database_file(shown(file).c_str(), &reason)) {
        case qv::DatabaseFileKind::missing: continue;
        case qv::DatabaseFileKind::foreign: tell(foreign_text(file, reason)); return -1;
        case qv::DatabaseFileKind::present: {
            std::vector<fs::path> made;
            fs::path failed;
            if (!make_folders(root, made, failed)) {
                remove_made(made);
                tell(folder_text(failed));
                return -1;
            }
            return 1;
        }
        }
    }
    if (!ask(kQuestion))
        return 0;
    return make_root(root, tell) ? 1 : -1;
}

} // namespace

namespace qv::base {

int first_start(const FirstStartAsk &ask, const FirstStartTell &tell)
{
    return qv::no_throw([&] { return first_start_body(ask, tell); }, -1);
}

} // namespace qv::base

extern "C" {

int init_db(const char *data_folder, int mode)
{
    return qv::no_throw(
        [&]() -> int {
            qv::base::State &s = qv::base::state();
            if (!data_folder || !*data_folder || (mode != 0 && mode != 1) || s.db_open)
                return -1;
            set_data_path(data_folder);
            s.mdb_path.clear();
            s.old_mdb = false;
            std::string folder = database_folder(s.data_path);
            for (const char *name : kDatabaseNames) {
                if (is_fileexist((folder + name).c_str())) {
                    s.mdb_path = folder + name;
                    s.old_mdb = name == kDatabaseNames[0];
                    break;
                }
            }
            if (s.mdb_path.empty())
                return -1;
            // The registration manager opens the connection per run itself.
            if (mode == 0)
                return 0;
            if (QVB_start(s.mdb_path.c_str()) != 1)
                return -1;
            if (init_code_table(s.data_path.c_str()) != 0) {
                QVB_end();
                return -1;
            }
            // The user files kept in memory: the ticket list and the manual
            // entries (a missing file is an empty list; an unreadable or
            // damaged one leaves its list unloaded, so nothing overwrites it).
            reinit_buy_ticket();
            init_denmatn();
            s.db_open = true;
            return 0;
        },
        -1);
}

void term_db(int mode)
{
    qv::no_throw_void([&] {
        qv::base::State &s = qv::base::state();
        if (mode != 1 || !s.db_open)
            return;
        term_code_table();
        // Nothing is written: tickets and manual entries only on request.
        term_buy_ticket();
        term_denmatn();
        QVB_end();
        s.db_open = false;
    });
}

void term_db_ex()
{
    qv::no_throw_void([] {
        qv::base::term_history();
        qv::base::release_registration_lock();
        term_db(1);
    });
}

const char *get_mdb_path() { return qv::base::state().mdb_path.c_str(); }

int is_old_mdb() { return qv::base::state().old_mdb ? 1 : 0; }

const char *get_use_file_version()
{
    return qv::no_throw(
        [] {
            static const std::string text = [] {
                std::string t;
                for (const char *file : kSuiteFiles)
                    t += qv::format("%-14s%s\r\n", file, QV_SUITE_VERSION);
                return t;
            }();
            return text.c_str();
        },
        "");
}

void set_patpath(const char *folder)
{
    qv::no_throw_void([&] { qv::base::state().pat_path = folder ? folder : ""; });
}

} // extern "C"
