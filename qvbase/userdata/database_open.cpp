// The database open and close of the programs: finding the database file
// beside the data folder, starting the library's modules, and the texts a
// program reads once (file versions, the betting terminal's folder).
#include "qvbase/userdata/history.h"
#include "qvbase/userdata/instance.h"
#include "qvbase/state.h"

#include "qvutil/boundary.h"
#include "qv_version.h"
#include "qvstore/qvstore.h"

#include <string>

namespace {

// The names of the database file in the order they are looked for; the
// first is the old name.
constexpr const char *kDatabaseNames[] = {"zxdb.mdb", "zxdba.mdb", "zxdbb.mdb", "zxdbc.mdb", "zxdbt.mdb"};

// The files of the suite, libraries first, as the about boxes list them.
constexpr const char *kSuiteFiles[] = {
    "qvutil",  "qvstore", "qvpage",   "qvdib",    "ZbGrid",   "qvbase",  "qvmodel",  "qvfetch",
    "qvdial",  "qvmail",  "qvoption", "qvfolder", "qvpaper",  "qvcond",  "qvbet",    "qvbet2",
    "qvbuild", "qvbatch", "qvdesk",   "qvtheory", "qvloader", "qvprint", "qvsplash", "qvcompact",
};

// The database folder beside the data folder ("<data>..\dbf\"), written with
// the data folder's own separator.
std::string database_folder(const std::string &data_folder)
{
    char sep = data_folder.back() == '\\' ? '\\' : '/';
    return data_folder + ".." + sep + "dbf" + sep;
}

} // namespace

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
