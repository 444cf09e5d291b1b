// The registration manager without its window, for the real-data test and
// the registration tool of scripts/run: a host that prints the log (and
// answers every question with its default), a root with a fresh database,
// and archives made of data-file folders with the tests' LHA writer.
#ifndef QVLOADER_TESTS_HEADLESS_H
#define QVLOADER_TESTS_HEADLESS_H

#include "qvloader/host.h"
#include "qvloader/tests/lha_writer.h"

#include "qvbase/qvbase.h"
#include "qvstore/qvstore.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qv::test {

class HeadlessHost : public qv::loader::LoaderHost {
public:
    explicit HeadlessHost(std::FILE *out = nullptr) : out_(out) {}
    std::vector<std::string> log;

    void append_log(std::string_view text) override
    {
        log.emplace_back(text);
        if (out_) {
            std::time_t now = std::time(nullptr);
            std::tm tm{};
            localtime_r(&now, &tm);
            std::string line = qv::format("[%02d:%02d:%02d]: ", tm.tm_hour, tm.tm_min, tm.tm_sec) + std::string(text);
            std::fprintf(out_, "%s\n", qv::cp932_to_utf8(line).c_str());
        }
    }
    void clear_log() override { log.clear(); }
    void set_progress(int) override {}
    void pump_events() override {}
    void message_box(std::string_view caption, std::string_view text, Icon) override { append_log(text); }
    bool ask_yes_no(std::string_view, std::string_view) override { return false; }
    int ask_overwrite() override { return 1; }
    void archives_changed() override {}
    void post_command(int) override {}
    bool choose_downloads(std::vector<qv::loader::DownloadChoice> &) override { return false; }
    void open_notice() override {}
    void close_notice() override {}

private:
    std::FILE *out_;
};

// Makes <root>/program, data, lzh and dbf with an empty database file
// "zxdba.mdb" (kept when it is there). False when the database cannot be made.
inline bool make_root(const std::filesystem::path &root)
{
    for (const char *sub : {"program", "data", "lzh", "dbf"})
        std::filesystem::create_directories(root / sub);
    std::string db = (root / "dbf" / "zxdba.mdb").string();
    if (std::filesystem::exists(db))
        return true;
    if (QVB_mk_DBfile(db.c_str()) != 1 || QVB_start(db.c_str()) != 1)
        return false;
    bool ok = QVB_mk_table() == 1;
    QVB_end();
    return ok;
}

// One archive per folder of data files: "ib<yymmdd>.lzh" (the folder's name
// is the race day yyyymmdd) holding its .qv2 files, stored.
inline std::vector<std::string> pack_days(const std::vector<std::filesystem::path> &days,
                                          const std::filesystem::path &into)
{
    std::vector<std::string> made;
    for (const std::filesystem::path &day : days) {
        std::vector<LhaEntry> entries;
        std::vector<std::filesystem::path> files;
        for (auto &e : std::filesystem::directory_iterator(day))
            if (e.path().extension() == ".qv2")
                files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const auto &f : files) {
            std::ifstream in(f, std::ios::binary);
            entries.push_back({f.filename().string(), std::string(std::istreambuf_iterator<char>(in), {})});
        }
        std::filesystem::path out = into / ("ib" + day.filename().string().substr(2) + ".lzh");
        write_lha(out, entries);
        made.push_back(out.string());
    }
    return made;
}

} // namespace qv::test

#endif
