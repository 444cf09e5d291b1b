// Registration runs that are killed or meet a full disk: a run stopped at any
// step boundary and then run again leaves the database a clean registration
// of the same archives makes, and an archive leaves the download folder and
// enters the registration history only once its rows are safely in. The
// full disk is a write failure injected into the database folder's files.
#include "qvloader/document.h"
#include "qvloader/tests/headless.h"
#include "qvloader/loader_texts.h"
#include "qvloader/services.h"

#include "platform/tests/scratch_dir.h"
#include "qvbase/state.h"
#include "tools/datagen/datagen.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <dlfcn.h>
#include <map>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using qv::loader::LoaderTexts;

// ---- The injected full disk --------------------------------------------------
//
// Writes to files under g_full_folder take from g_budget; once it is spent
// they fail as a full disk does (ENOSPC). A negative budget counts only.

namespace {

std::string g_full_folder;
std::atomic<long long> g_budget{-1};
std::atomic<long long> g_written{0};

bool under_full_folder(int fd)
{
    if (g_full_folder.empty())
        return false;
    char link[64], target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    return std::string_view(target, static_cast<std::size_t>(n)).rfind(g_full_folder, 0) == 0;
}

// How much of a write of n bytes may go through; -1 with ENOSPC when none.
ssize_t allowed(int fd, std::size_t n)
{
    if (!under_full_folder(fd))
        return static_cast<ssize_t>(n);
    long long budget = g_budget.load();
    if (budget < 0) {
        g_written += static_cast<long long>(n);
        return static_cast<ssize_t>(n);
    }
    if (budget == 0) {
        errno = ENOSPC;
        return -1;
    }
    long long take = std::min<long long>(budget, static_cast<long long>(n));
    g_budget -= take;
    return static_cast<ssize_t>(take);
}

template <typename F> F real(const char *name) { return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name)); }

} // namespace

extern "C" ssize_t pwrite64(int fd, const void *buf, size_t n, off64_t at)
{
    static auto next = real<ssize_t (*)(int, const void *, size_t, off64_t)>("pwrite64");
    ssize_t take = allowed(fd, n);
    return take < 0 ? -1 : next(fd, buf, static_cast<size_t>(take), at);
}

extern "C" ssize_t write(int fd, const void *buf, size_t n)
{
    static auto next = real<ssize_t (*)(int, const void *, size_t)>("write");
    ssize_t take = allowed(fd, n);
    return take < 0 ? -1 : next(fd, buf, static_cast<size_t>(take));
}

namespace {

// Every table of a database file, its rows sorted, as one text.
std::string database_text(const fs::path &db)
{
    std::string out;
    if (QVB_start_c(qv::utf8_to_cp932(db.string()).c_str()) != 1)
        return "cannot open";
    std::vector<std::string> tables;
    {
        qv::StatementPtr h(QVB_sqldirect_nofetch("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
        std::vector<std::string_view> row;
        while (h && qv::next_row(h.get()) == 1 && qv::row_texts(h.get(), row) == 0)
            tables.emplace_back(row[0]);
    }
    for (const std::string &t : tables) {
        std::vector<std::string> rows;
        qv::StatementPtr h(QVB_sqldirect_nofetch(("SELECT * FROM \"" + t + "\"").c_str()));
        std::vector<std::string_view> row;
        while (h && qv::next_row(h.get()) == 1 && qv::row_texts(h.get(), row) == 0) {
            std::string line;
            for (std::string_view c : row)
                line.append(c).push_back('|');
            rows.push_back(std::move(line));
        }
        std::sort(rows.begin(), rows.end());
        out += "== " + t + " " + std::to_string(rows.size()) + "\n";
        for (const std::string &r : rows)
            out += r + "\n";
    }
    QVB_end();
    return out;
}

// The hidden load files a first registration leaves beside the database.
int load_files(const fs::path &dbf)
{
    int n = 0;
    for (const auto &e : fs::directory_iterator(dbf))
        n += e.path().filename().string().find(".load-") != std::string::npos;
    return n;
}

class RunSafety : public testing::Test {
protected:
    void SetUp() override
    {
        days = qv::datagen::real_race_days();
        if (days.size() < 3)
            GTEST_SKIP() << "no real data";
        std::sort(days.begin(), days.end());
        days.resize(3);
        dir = qv::test::scratch_dir("safety_");
        ASSERT_FALSE(dir.empty());
        qv::base::reset_state();
    }
    void TearDown() override
    {
        g_budget = -1;
        g_full_folder.clear();
        QVB_end();
        term_db_ex();
        qv::base::reset_state();
        if (!dir.empty())
            fs::remove_all(dir);
    }

    // A fresh root with its database, the first `registered` days already
    // registered and the rest waiting as archives in its download folder.
    fs::path make(const std::string &name, std::size_t registered)
    {
        fs::path root = dir / name;
        EXPECT_TRUE(qv::test::make_root(root));
        fs::create_directories(root / "tmp");
        if (registered > 0) {
            qv::test::pack_days({days.begin(), days.begin() + static_cast<long>(registered)}, root / "lzh");
            EXPECT_EQ(run(root).failed, 0);
        }
        qv::test::pack_days({days.begin() + static_cast<long>(registered), days.end()}, root / "lzh");
        return root;
    }

    struct Outcome {
        int steps = 0;  // step boundaries passed
        int failed = 0; // archives left unregistered
        std::vector<std::string> log;
    };

    // One run over the download folder of root, in this process, as the
    // registration tool does it. stop_at > 0 calls stop at that step.
    Outcome run(const fs::path &root, int stop_at = 0, const std::function<void()> &stop = {})
    {
        Outcome out;
        ::setenv("QV_ROOT", root.c_str(), 1);
        ::setenv("TMPDIR", (root / "tmp").c_str(), 1);
        qv::base::reset_state();
        std::string data = qv::utf8_to_cp932((root / "data").string()) + "/";
        if (init_db(data.c_str(), 0) != 0 || init_history_data(data.c_str()) != 0) {
            out.failed = -1;
            return out;
        }
        set_history_write();
        qv::test::HeadlessHost host;
        auto services = qv::loader::make_qvbase_services();
        {
            qv::loader::LoaderDocument doc(host, *services, qv::loader::Profile((root / "qvloader.ini").string()),
                                           qv::loader::LoaderPaths::under(root.string()));
            doc.on_step = [&](std::string_view) {
                if (++out.steps == stop_at && stop)
                    stop();
            };
            doc.import_download_folder();
            doc.run();
            for (int i = 0; i < doc.count(); ++i)
                out.failed += doc.entry(i).state != qv::loader::kStateRegistered;
        }
        out.log = host.log;
        term_db_ex();
        qv::base::reset_state();
        return out;
    }

    // The run in a child process killed at step stop_at; true when the
    // child died of the kill.
    bool killed_run(const fs::path &root, int stop_at)
    {
        std::fflush(nullptr);
        pid_t pid = ::fork();
        if (pid == 0) {
            run(root, stop_at, [] { ::raise(SIGKILL); });
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // After a run of root: an archive is in the backup folder or in the
    // registration history only when its day is in the database, and it
    // leaves the download folder only into the backup folder. (Between the
    // run's end and the moves an archive may be in the history and still
    // wait: the next run registers it again, to the same rows.)
    void expect_whole_archives(const fs::path &root, std::size_t from)
    {
        ::setenv("QV_ROOT", root.c_str(), 1);
        qv::base::reset_state();
        std::string data = qv::utf8_to_cp932((root / "data").string()) + "/";
        ASSERT_EQ(init_db(data.c_str(), 0), 0);
        ASSERT_EQ(init_history_data(data.c_str()), 0);
        ASSERT_EQ(QVB_start_c(get_mdb_path()), 1);
        for (std::size_t i = from; i < days.size(); ++i) {
            std::string day = days[i].filename().string();
            std::string name = "ib" + day.substr(2) + ".lzh";
            int races =
                QVB_reccnt_direct(("SELECT COUNT(*) FROM QVDEN1 WHERE substr(RACECD,3,8)='" + day + "'").c_str());
            bool backed = fs::exists(root / "lzhback" / name);
            bool waiting = fs::exists(root / "lzh" / name);
            bool listed = is_history_exist_file(name.c_str()) == 1;
            EXPECT_NE(backed, waiting) << name;
            if (backed) {
                EXPECT_TRUE(listed) << name;
            }
            if (listed) {
                EXPECT_GT(races, 0) << name;
            }
        }
        QVB_end();
        term_db_ex();
        qv::base::reset_state();
    }

    std::vector<fs::path> days;
    fs::path dir;
};

} // namespace

// A first registration killed after its archives were moved but before the
// load was put in place lost them: the database stayed empty, the archives
// sat in the backup folder and the history listed their days.
TEST_F(RunSafety, AKilledRunAtAnyStepThenRunAgainEqualsACleanRegistration)
{
    struct Case {
        const char *name;
        std::size_t registered; // days registered before the killed run
    };
    for (Case c : {Case{"first registration", 0}, Case{"day by day", 1}}) {
        fs::path clean = make(std::string("clean_") + std::to_string(c.registered), c.registered);
        Outcome whole = run(clean);
        ASSERT_EQ(whole.failed, 0) << c.name;
        ASSERT_GT(whole.steps, 3) << c.name;
        const std::string expected = database_text(clean / "dbf" / "zxdba.mdb");
        for (int k = 1; k <= whole.steps; ++k) {
            SCOPED_TRACE(std::string(c.name) + ", killed at step " + std::to_string(k));
            fs::path root = make("kill_" + std::to_string(c.registered) + "_" + std::to_string(k), c.registered);
            ASSERT_TRUE(killed_run(root, k));
            expect_whole_archives(root, c.registered);
            Outcome again = run(root);
            EXPECT_EQ(again.failed, 0);
            EXPECT_EQ(database_text(root / "dbf" / "zxdba.mdb"), expected);
            EXPECT_EQ(load_files(root / "dbf"), 0);
            EXPECT_TRUE(fs::is_empty(root / "tmp"));
            expect_whole_archives(root, c.registered);
            fs::remove_all(root);
        }
    }
}

// On a full disk every archive was reported registered and moved to the
// backup folder while the database held a part of them or none.
TEST_F(RunSafety, AFullDiskFailsTheArchivesItDidNotKeepAndLogsItsCause)
{
    struct Case {
        const char *name;
        std::size_t registered;
    };
    for (Case c : {Case{"first registration", 0}, Case{"day by day", 1}}) {
        fs::path clean = make(std::string("clean_") + std::to_string(c.registered), c.registered);
        g_written = 0;
        g_full_folder = (clean / "dbf").string();
        ASSERT_EQ(run(clean).failed, 0);
        g_full_folder.clear();
        const long long needed = g_written.load();
        ASSERT_GT(needed, 0);
        const std::string expected = database_text(clean / "dbf" / "zxdba.mdb");
        for (int percent : {2, 30, 60, 90, 99}) {
            SCOPED_TRACE(std::string(c.name) + ", disk full at " + std::to_string(percent) + "%");
            fs::path root = make("full_" + std::to_string(c.registered) + "_" + std::to_string(percent), c.registered);
            g_full_folder = (root / "dbf").string();
            g_budget = needed * percent / 100;
            Outcome full = run(root);
            g_budget = -1;
            g_full_folder.clear();
            // Late in a day-by-day run only the fold of the log into the
            // file meets the full disk: the rows are in, and stay.
            if (percent <= 30) {
                EXPECT_GT(full.failed, 0);
            }
            bool cause = std::any_of(full.log.begin(), full.log.end(), [](const std::string &l) {
                return l.find("database or disk is full") != std::string::npos;
            });
            EXPECT_EQ(cause, full.failed > 0);
            expect_whole_archives(root, c.registered);
            // Once there is room again, the next run registers what is left.
            EXPECT_EQ(run(root).failed, 0);
            EXPECT_EQ(database_text(root / "dbf" / "zxdba.mdb"), expected);
            expect_whole_archives(root, c.registered);
            fs::remove_all(root);
        }
    }
}
