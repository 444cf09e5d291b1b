// The registration manager's services over qvbase and the database layer.
#include "qvloader/services.h"

#include "qvbase/qvbase.h"

#include <cstring>
#include <filesystem>
#include <utility>

namespace qv::loader {

namespace {

// Removes the hidden ".<name>.load-*" files beside the database file.
void remove_stale_loads(const std::string &database)
{
    namespace fs = std::filesystem;
    fs::path db(database);
    const std::string prefix = "." + db.filename().string() + ".load-";
    std::error_code ec;
    for (fs::directory_iterator it(db.parent_path(), ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind(prefix, 0) == 0) {
            std::error_code rec;
            fs::remove(it->path(), rec);
        }
}

class QvbaseServices : public LoaderServices {
public:
    std::string mdb_path() override { return get_mdb_path(); }
    bool is_old_mdb() override { return ::is_old_mdb() != 0; }
    // A run is one registration run of the database layer: a first
    // registration into an empty database loads in bulk. A run that cannot
    // begin still registers, file by file. The registration history of the
    // run stays in memory until the run's rows are in place.
    bool db_start(const std::string &path) override
    {
        error_text_.clear();
        if (QVB_start(path.c_str()) != 1)
            return false;
        // Connected, so no other program is loading into a new file: a load
        // file beside the database is what a killed run left.
        remove_stale_loads(qv::native_path(path));
        if (QVB_begin_run() != 0 && QVB_GetLastError() == QVB_ERR_CONNECT) {
            error_text_ = QVB_GetLastErrorText();
            QVB_end();
            return false;
        }
        hold_history_write(1);
        return true;
    }
    bool db_end() override
    {
        bool kept = QVB_end_run(1) == 0;
        if (!kept)
            error_text_ = QVB_GetLastErrorText();
        QVB_end();
        hold_history_write(kept ? 0 : 2);
        return kept;
    }
    std::string last_error_text() override
    {
        if (!error_text_.empty())
            return std::exchange(error_text_, {});
        return QVB_GetLastErrorText();
    }
    void set_update_answer(QVB_UPDATEANSWER answer) override { QVB_SetUpdateAnswer(answer); }
    void set_archive(const std::string &path) override { set_arcfilename(path.c_str()); }
    // An archive's members commit together; a failed member is undone alone
    // (its own savepoint) and the members before it stay stored. Without an
    // archive transaction each file commits on its own, with the same result.
    void begin_archive() override { archive_ = QVB_begin_archive() == 0; }
    bool end_archive() override
    {
        bool committed = !archive_ || QVB_end_archive(1) == 0;
        archive_ = false;
        return committed;
    }
    int register_file(int type, bool direct, const std::string &path, QVB_PROGRESS progress) override
    {
        if (direct)
            return QVB_register(type, path.c_str(), progress, nullptr);
        return register_zol(type, path.c_str(), progress);
    }
    int is_history_exist_file(const std::string &name) override { return ::is_history_exist_file(name.c_str()); }
    bool is_dl_hist(const std::string &name) override { return ::is_dl_hist(name.c_str()) == 1; }
    qv::Block check_no_updatefile(int today, const char *flags, int n) override
    {
        std::string t = qv::format("%08d", today);
        return qv::Block(::check_no_updatefile(t.c_str(), flags, n));
    }
    std::string make_zol_filename(const char *row, int kind_index) override
    {
        char name[16] = {};
        if (!::make_zol_filename(name, reinterpret_cast<const _tagNOUPDATEREC *>(row), kind_index))
            return {};
        return name;
    }
    int add_dl_hist(const std::string &name, const std::string &isp, bool lan, int kind_index, int price) override
    {
        _tagDLHISTREC entry;
        std::memset(&entry, ' ', sizeof entry);
        if (get_dl_histitem(&entry, name.c_str(), isp.c_str(), lan ? 1 : 0, kind_index, price) != 0)
            return -1;
        return set_dl_hist(&entry);
    }
    qv::Block dl_hist() override { return qv::Block(get_dl_hist(nullptr)); }
    bool find_wnd(int kind) override { return ::find_wnd(kind) == 1; }

private:
    bool archive_ = false;
    std::string error_text_; // of a failed QVB_end_run, which QVB_end clears
};

} // namespace

std::unique_ptr<LoaderServices> make_qvbase_services() { return std::make_unique<QvbaseServices>(); }

} // namespace qv::loader
