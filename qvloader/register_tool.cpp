// qvloader_register: the registration run without the window (a tool of the
// tests and of scripts/run, not part of the product). It registers the
// archives of the download folder of a root (and any archives named) through
// the same classes as the window, printing the log.
//   qvloader_register --root DIR [--pack DAYS_FOLDER [--pack-only]] [archive.lzh ...]
// --pack makes one archive per race-day folder of DAYS_FOLDER in the
// download folder first; with --pack-only that is all (no database is made
// and nothing registered: the root for a first start). Built with the tests, whose headless host and LHA
// writer (qvloader/tests/headless.h) it shares.
#include "qvloader/document.h"
#include "qvloader/tests/headless.h"
#include "qvloader/options.h"
#include "qvloader/services.h"

#include <cstdlib>
#include <cstring>

namespace fs = std::filesystem;

namespace {

// The race-day folders of a folder, in name order.
std::vector<fs::path> days_of(const fs::path &folder)
{
    std::vector<fs::path> days;
    for (auto &e : fs::directory_iterator(folder))
        if (e.is_directory())
            days.push_back(e.path());
    std::sort(days.begin(), days.end());
    return days;
}

} // namespace

int main(int argc, char **argv)
{
    fs::path root;
    fs::path pack;
    bool pack_only = false;
    std::vector<std::string> archives;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--root") && i + 1 < argc)
            root = argv[++i];
        else if (!std::strcmp(argv[i], "--pack") && i + 1 < argc)
            pack = argv[++i];
        else if (!std::strcmp(argv[i], "--pack-only"))
            pack_only = true;
        else
            archives.push_back(qv::utf8_to_cp932(fs::absolute(argv[i]).string()));
    }
    if (root.empty() || (pack_only && pack.empty())) {
        std::fprintf(stderr,
                     "usage: qvloader_register --root DIR [--pack DAYS_FOLDER [--pack-only]] [archive.lzh ...]\n");
        return 2;
    }
    root = fs::absolute(root);
    ::setenv("QV_ROOT", root.c_str(), 1);
    if (pack_only) {
        fs::create_directories(root / "lzh");
        std::printf("%zu archives\n", qv::test::pack_days(days_of(pack), root / "lzh").size());
        return 0;
    }
    if (!qv::test::make_root(root)) {
        std::fprintf(stderr, "cannot make the database in %s\n", root.c_str());
        return 1;
    }
    if (!pack.empty())
        qv::test::pack_days(days_of(pack), root / "lzh");
    std::string data = qv::utf8_to_cp932((root / "data").string()) + "/";
    if (init_db(data.c_str(), 0) != 0 || init_history_data(data.c_str()) != 0) {
        std::fprintf(stderr, "cannot open the database of %s\n", root.c_str());
        return 1;
    }
    set_history_write();

    qv::test::HeadlessHost host(stdout);
    auto services = qv::loader::make_qvbase_services();
    qv::loader::LoaderDocument doc(host, *services, qv::loader::Profile((root / "qvloader.ini").string()),
                                   qv::loader::LoaderPaths::under(root.string()));
    doc.import_download_folder();
    doc.reset_add_position(true);
    for (const std::string &a : archives)
        doc.add_file(a, qv::loader::kOriginUser);
    doc.add_file("", qv::loader::kOriginUser);
    doc.run();

    int failed = 0;
    for (int i = 0; i < doc.count(); ++i)
        failed += doc.entry(i).state != qv::loader::kStateRegistered;
    if (QVB_start_c(get_mdb_path()) == 1) {
        std::printf("races %d, runners %d\n", QVB_reccnt_direct("SELECT COUNT(*) FROM QVSEI1"),
                    QVB_reccnt_direct("SELECT COUNT(*) FROM QVSEI2"));
        QVB_end();
    }
    term_db_ex();
    return failed ? 1 : 0;
}
