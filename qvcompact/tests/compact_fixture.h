// What the optimiser's tests share: a scratch folder with a database made
// from a small generated season or from the real race days, the bytes of a
// file, and the real qvcompact run as a child process with its standard
// output and exit code (killed after a minute: nothing may wait for ever).
// Private to qvcompact's tests.
#ifndef QVCOMPACT_TESTS_COMPACT_FIXTURE_H
#define QVCOMPACT_TESTS_COMPACT_FIXTURE_H

#include "platform/tests/scratch_dir.h"
#include "qvstore/qvstore.h"
#include "tools/datagen/datagen.h"
#include "tools/datagen/register_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

namespace qv::test {

// Seconds of the monotonic clock (<chrono> does not compile as CP932).
inline double monotonic_seconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

struct ChildRun {
    int exit_code = -1; // -1: killed or not started
    std::string out;
    double seconds = 0;
};

// Runs `program` with `args` (no shell), standard output captured.
inline ChildRun run_child(const std::string &program, const std::vector<std::string> &args, int limit_s = 60)
{
    ChildRun r;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return r;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    double start = monotonic_seconds();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return r;
    }
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    int status = 0;
    for (;;) {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
            r.out.append(buf, static_cast<std::size_t>(n));
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (monotonic_seconds() - start > limit_s) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ::close(fds[0]);
            return r;
        }
        ::usleep(5000);
    }
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        r.out.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    r.seconds = monotonic_seconds() - start;
    if (WIFEXITED(status))
        r.exit_code = WEXITSTATUS(status);
    return r;
}

inline std::string file_bytes(const std::filesystem::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A new database at `path` holding a small generated season (a few race
// days with their race cards, results, entities and odds), closed.
inline bool make_season_database(const std::filesystem::path &path, const std::filesystem::path &scratch)
{
    datagen::SeasonOptions o;
    o.seed = 41;
    o.race_days = 4;
    o.meetings_per_day = 2;
    datagen::Season s = datagen::make_season(o);
    std::filesystem::path files = scratch / "season files";
    datagen::write_season(s, files.string());
    bool ok = QVB_mk_DBfile(path.c_str()) == 1 && QVB_start(path.c_str()) == 1;
    ok = ok && datagen::register_folder(files, true);
    QVB_end();
    std::filesystem::remove_all(files);
    return ok;
}

// A new database at `path` holding the race results of the real race days;
// false when the real data is absent.
inline bool make_real_database(const std::filesystem::path &path)
{
    std::vector<std::filesystem::path> days = datagen::real_race_days();
    if (days.empty())
        return false;
    if (QVB_mk_DBfile(path.c_str()) != 1 || QVB_start(path.c_str()) != 1)
        return false;
    bool ok = true;
    for (const std::filesystem::path &day : days)
        ok = ok && datagen::register_folder(day, true);
    QVB_end();
    return ok;
}

// count(*) of a table of the database at `path`, or -1 when it does not open.
inline int count_rows(const std::filesystem::path &path, const char *table)
{
    if (QVB_start(path.c_str()) != 1)
        return -1;
    int n = QVB_reccnt_direct((std::string("select count(*) from ") + table).c_str());
    QVB_end();
    return n;
}

} // namespace qv::test

#endif
