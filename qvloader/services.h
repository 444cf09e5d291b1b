// What the registration manager uses of the database layer and of the
// service library (registration, histories, the other programs), behind one
// interface, so that the run and the downloads can be tested against a
// recording stand-in as well as against the real libraries
// (qvbase_services()).
// Private to qvloader and its tests.
#ifndef QVLOADER_SERVICES_H
#define QVLOADER_SERVICES_H

#include "qvstore/qvstore.h"
#include "qvutil/qvutil.h"

#include <memory>
#include <string>

namespace qv::loader {

class LoaderServices {
public:
    virtual ~LoaderServices() = default;

    // ---- Database ----
    virtual std::string mdb_path() = 0; // the database file found at open
    virtual bool is_old_mdb() = 0;
    virtual bool db_start(const std::string &path) = 0; // QVB_start
    // Ends the run and disconnects (QVB_end_run(1), QVB_end). True when every
    // archive committed in it is safely in the database file (a first
    // registration's load renamed into place); false when none of them
    // stayed, and then the registration history forgets the run's days.
    virtual bool db_end() = 0;
    // What the database layer said of its last failure (QVB_GetLastErrorText).
    virtual std::string last_error_text() = 0;
    virtual void set_update_answer(QVB_UPDATEANSWER answer) = 0;

    // ---- Registration of one archive ----
    // The archive the following members come from (set_arcfilename; "" after
    // the run), and the transaction that holds one archive's members.
    virtual void set_archive(const std::string &path) = 0;
    virtual void begin_archive() = 0;
    // Commits the archive's members: false when the commit failed (a full
    // disk), and then none of them stays.
    virtual bool end_archive() = 0;
    // Registers a data file: register_zol(type) or, with direct,
    // QVB_register(type) without race-added callback. >= 0 registered.
    virtual int register_file(int type, bool direct, const std::string &path, QVB_PROGRESS progress) = 0;

    // ---- Histories ----
    virtual int is_history_exist_file(const std::string &name) = 0;
    virtual bool is_dl_hist(const std::string &name) = 0;
    // The missing-update rows (18 bytes each); null when there is no history.
    virtual qv::Block check_no_updatefile(int today, const char *flags, int n) = 0;
    virtual std::string make_zol_filename(const char *row, int kind_index) = 0;
    // get_dl_histitem and set_dl_hist: 0 stored, -1 failed.
    virtual int add_dl_hist(const std::string &name, const std::string &isp, bool lan, int kind_index, int price) = 0;
    // Every download-history entry (42 bytes each); null on failure.
    virtual qv::Block dl_hist() = 0;

    // ---- Other programs ----
    virtual bool find_wnd(int kind) = 0;
};

// The services of the real libraries: the database layer and qvbase (the
// histories of init_history_data, the registration lock of set_arcfilename).
std::unique_ptr<LoaderServices> make_qvbase_services();

} // namespace qv::loader

#endif
