// The registration manager's test fixture: a scratch root with its folders
// and its own temporary folder, a host that records what the window would
// show, and services that record every call (and can hand the files to the
// real database layer).
#ifndef QVLOADER_TESTS_LOADER_FIXTURE_H
#define QVLOADER_TESTS_LOADER_FIXTURE_H

#include "qvloader/document.h"
#include "qvloader/host.h"
#include "qvloader/options.h"
#include "qvloader/services.h"

#include "platform/tests/scratch_dir.h"
#include "qvstore/qvstore.h"
#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qv::test {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string and no error, so compare with the expected
// bytes: an empty result does not tell a missing file from an empty one.
inline std::string read_bytes(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every answer comes from a public field set before the run. Assigning {} resets the answers as
// well as the records (yes is true again, choose and overwrite_answers are empty), while the
// document made with this object goes on using it.
class RecordingHost : public qv::loader::LoaderHost {
public:
    std::vector<std::string> log;
    std::vector<std::string> boxes; // caption + "|" + text
    std::vector<int> progress;
    std::vector<int> posted;
    int pumps = 0;
    int changes = 0;
    // Indexed by overwrite_asked and never shortened; past its end the answer is 0. With {1, -1}
    // the first question gets 1, the second -1 and the third 0.
    std::vector<int> overwrite_answers; // taken in turn; -1 Cancel
    int overwrite_asked = 0;
    bool yes = true;
    std::vector<std::string> questions;
    // The selection dialog: nullptr keeps every row; else the rows chosen.
    std::function<bool(std::vector<qv::loader::DownloadChoice> &)> choose;
    std::vector<std::vector<qv::loader::DownloadChoice>> offered;
    int notices_open = 0, notices_closed = 0;
    // Runs on each posted command (the window handles them later).
    std::function<void(int)> on_post;

    void append_log(std::string_view text) override { log.emplace_back(text); }
    void clear_log() override { log.clear(); }
    void set_progress(int percent) override { progress.push_back(percent); }
    void pump_events() override { ++pumps; }
    void message_box(std::string_view caption, std::string_view text, Icon) override
    {
        boxes.push_back(std::string(caption) + "|" + std::string(text));
    }
    bool ask_yes_no(std::string_view caption, std::string_view text) override
    {
        questions.push_back(std::string(caption) + "|" + std::string(text));
        return yes;
    }
    int ask_overwrite() override
    {
        int i = overwrite_asked++;
        return i < static_cast<int>(overwrite_answers.size()) ? overwrite_answers[static_cast<std::size_t>(i)] : 0;
    }
    void archives_changed() override { ++changes; }
    void post_command(int command) override
    {
        // Recorded before on_post runs, so the callback finds its own command in posted. It runs
        // inside the caller's post_command, hence in the middle of whatever the document is doing.
        posted.push_back(command);
        if (on_post)
            on_post(command);
    }
    bool choose_downloads(std::vector<qv::loader::DownloadChoice> &rows) override
    {
        // The copy is taken before choose can erase rows or cancel, so offered holds the full list
        // the dialog was given, not what was kept of it.
        offered.push_back(rows);
        return choose ? choose(rows) : true;
    }
    void open_notice() override { ++notices_open; }
    void close_notice() override { ++notices_closed; }

    // Compares whole lines, not parts of them, and sees only what was logged since the last
    // clear_log.
    bool logged(const std::string &line) const
    {
        for (const std::string &l : log)
            if (l == line)
                return true;
        return false;
    }
};

// Services that record every call. With `store` set, data files go to the
// real database layer (QVB_register by type; the histories stay these).
class RecordingServices : public qv::loader::LoaderServices {
public:
    struct Call {
        int type;
        bool direct;
        std::string file;        // the file name of the path
        bool horse_file_present; // zol_uma.qv2 beside it at the call
    };
    std::vector<Call> calls;
    std::vector<std::string> archives; // set_archive
    int begins = 0, ends = 0, starts = 0, db_ends = 0;
    bool start_ok = true;
    bool old_mdb = false;
    std::string mdb = "zxdba.mdb";
    // The key is the type as decimal text, as std::to_string writes it. The result is returned as
    // it stands, so only a negative one counts as a failure to a caller that keeps to the
    // interface.
    std::map<std::string, int> fail_type; // type -> result
    std::function<void(const Call &)> on_register;
    QVB_UPDATEANSWER update_answer = nullptr;
    bool store = false;

    // Histories.
    std::map<std::string, int> history; // is_history_exist_file answers (absent: -1)
    std::set<std::string> dl_names;
    std::vector<std::string> dl_entries; // 42-byte entries
    bool dl_fail = false;
    std::vector<std::string> missing_rows; // 18-byte rows
    bool no_history = false;
    std::set<int> windows; // find_wnd kinds that are up

    std::string mdb_path() override { return mdb; }
    bool is_old_mdb() override { return old_mdb; }
    bool db_start(const std::string &path) override
    {
        ++starts;
        // A refused start is still counted in starts, but the database layer is not touched then;
        // without store the answer is start_ok alone.
        return start_ok && (!store || QVB_start(path.c_str()) == 1);
    }
    bool end_ok = true;     // what db_end answers
    bool archive_ok = true; // what end_archive answers
    std::string error_text; // last_error_text
    bool db_end() override
    {
        ++db_ends;
        if (store)
            QVB_end();
        // With store the database is closed whatever the answer, so end_ok = false plays a failed
        // end without leaving the connection open.
        return end_ok;
    }
    std::string last_error_text() override { return error_text; }
    void set_update_answer(QVB_UPDATEANSWER a) override
    {
        update_answer = a;
        if (store)
            QVB_SetUpdateAnswer(a);
    }
    void set_archive(const std::string &path) override { archives.push_back(path); }
    void begin_archive() override { ++begins; }
    bool end_archive() override
    {
        ++ends;
        return archive_ok;
    }
    int register_file(int type, bool direct, const std::string &path, QVB_PROGRESS progress) override
    {
        fs::path p = qv::native_path(path);
        Call c{type, direct, p.filename().string(), fs::exists(p.parent_path() / "zol_uma.qv2")};
        // Recorded before any result is decided, so a type made to fail shows in calls too.
        // on_register runs before the lookup in fail_type and may still change the result of this
        // very call.
        calls.push_back(c);
        if (on_register)
            on_register(c);
        auto f = fail_type.find(std::to_string(type));
        if (f != fail_type.end())
            return f->second;
        // Reached only by types that fail_type does not name. direct is merely recorded: the
        // race-added callback is null in both cases.
        if (store)
            return QVB_register(type, path.c_str(), progress, nullptr);
        // Without a store nobody would report, so three fixed calls exercise the receiver: a
        // negative first argument, 10 of 10 with a text, and 0 of 0 with a text.
        if (progress) {
            progress(-5, 10, "");
            progress(10, 10, "step");
            progress(0, 0, "elapsed");
        }
        return 0;
    }
    int is_history_exist_file(const std::string &name) override
    {
        auto it = history.find(name);
        return it == history.end() ? -1 : it->second;
    }
    bool is_dl_hist(const std::string &name) override { return dl_names.count(name) != 0; }
    qv::Block check_no_updatefile(int, const char *, int) override
    {
        if (no_history)
            return {};
        qv::Block b = qv::Block::alloc(18, static_cast<int>(missing_rows.size()));
        // Each row must hold at least 18 bytes, because copy_n takes 18 without looking at the
        // string's size; a record is not zero-terminated.
        for (std::size_t i = 0; i < missing_rows.size(); ++i)
            std::copy_n(missing_rows[i].data(), 18, b.record(static_cast<int>(i)));
        return b;
    }
    std::string make_zol_filename(const char *row, int kind_index) override
    {
        // The place in this table is the history's kind index, 0 to 12, and is not checked. The
        // name takes characters 2 to 7 of the row's date: a row of 20260208 with index 3 gives
        // ib260208.lzh.
        static const char *const prefixes[] = {"hz", "hb", "j", "ib", "kd", "d", "e", "g", "f", "mb", "lb", "ab", "nd"};
        return std::string(prefixes[kind_index]) + std::string(row + 2, 6) + ".lzh";
    }
    int add_dl_hist(const std::string &name, const std::string &isp, bool lan, int kind_index, int price) override
    {
        if (dl_fail)
            return -1;
        static const char kChars[] = "0123456789ABC";
        // The widths add up to the 42 bytes dl_hist copies: 8 + 1 + 1 + 10 + 13 + 2 + 5 + 2. ISP
        // and name are padded and cut to their fields; a price above 99999 would widen the entry.
        // The count is fixed at 01, so a second download of a name adds another entry here.
        std::string e = qv::format("%08d%c%c%-10.10s%-13.13s01%05d\r\n", qv::today(), kChars[kind_index],
                                   lan ? '1' : '0', isp.c_str(), name.c_str(), price);
        dl_entries.push_back(e);
        dl_names.insert(name);
        return 0;
    }
    qv::Block dl_hist() override
    {
        qv::Block b = qv::Block::alloc(42, static_cast<int>(dl_entries.size()));
        for (std::size_t i = 0; i < dl_entries.size(); ++i)
            std::copy_n(dl_entries[i].data(), 42, b.record(static_cast<int>(i)));
        return b;
    }
    bool find_wnd(int kind) override { return windows.count(kind) != 0; }
};

// A scratch folder as the root, with TMPDIR pointing into it.
class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = qv::test::scratch_dir("qvloader_");
        // A fatal failure leaves SetUp here, before an empty dir_ could turn the paths below into
        // ones relative to the working folder.
        ASSERT_FALSE(dir_.empty());
        fs::create_directories(dir_ / "root" / "program");
        fs::create_directories(dir_ / "root" / "lzh");
        fs::create_directories(dir_ / "tmp");
        ::setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        ::setenv("QV_ROOT", (dir_ / "root").c_str(), 1);
        paths_ = qv::loader::LoaderPaths::under((dir_ / "root").string());
    }
    void TearDown() override
    {
        // The pinned day is state of the whole process and would otherwise reach the next test.
        qv::set_today(0);
        std::error_code ec;
        // The error code form does not throw, so a file that cannot be removed does not fail the
        // test.
        fs::remove_all(dir_, ec);
    }

    qv::loader::Profile profile() const { return qv::loader::Profile((dir_ / "qvloader.ini").string()); }
    std::unique_ptr<qv::loader::LoaderDocument> make_document()
    {
        return std::make_unique<qv::loader::LoaderDocument>(host_, services_, profile(), paths_);
    }
    // Every file below the scratch folder, relative to it.
    std::set<std::string> files_below(const fs::path &folder) const
    {
        std::set<std::string> out;
        // Folders are passed over, so an empty one left behind does not show in the result. The
        // folder itself must exist, or the iterator throws.
        for (auto &e : fs::recursive_directory_iterator(folder))
            if (!e.is_directory())
                out.insert(fs::relative(e.path(), folder).string());
        return out;
    }
    // Stricter than files_below: an empty subfolder left in tmp already makes this false.
    bool temp_empty() const { return fs::is_empty(dir_ / "tmp"); }

    fs::path dir_;
    qv::loader::LoaderPaths paths_;
    RecordingHost host_;
    RecordingServices services_;
};

} // namespace qv::test

#endif
