// The real program as a child process, offscreen, over a generated root:
// qvprint "1" starts and marks its window as program kind 3; a second start
// ends at once with exit 0 while the first runs (the first is asked to come
// forward).
#include "qvprint/tests/print_fixture.h"

#include "qvbase/qvbase.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace {

namespace fs = std::filesystem;

long long now_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

pid_t start_program()
{
    std::string program = QVPRINT_PROGRAM, one = "1";
    char *argv[] = {program.data(), one.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    return pid;
}

// The exit code, or -1 when it did not end within the time.
int wait_exit(pid_t pid, int ms)
{
    long long end = now_ms() + ms;
    int status = 0;
    while (now_ms() < end) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(20000);
    }
    return -1;
}

TEST(QvprintProgram, StartsMarksKindThreeAndASecondStartEndsAtOnce)
{
    print_test::PrintDatabase db(false);
    ASSERT_TRUE(db.ok());
    fs::path runtime = db.dir() / "run";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("QV_ROOT", (db.dir() / "root").c_str(), 1);

    pid_t first = start_program();
    ASSERT_GT(first, 0);
    bool marked = false;
    for (int i = 0; i < 500 && !marked; ++i) {
        marked = find_wnd(3) == 1;
        if (!marked)
            usleep(20000);
    }
    EXPECT_TRUE(marked) << "the first instance marks its window";

    pid_t second = start_program();
    ASSERT_GT(second, 0);
    EXPECT_EQ(wait_exit(second, 10000), 0) << "the second start ends";
    EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0) << "the first still runs";

    kill(first, SIGTERM);
    waitpid(first, nullptr, 0);
}

} // namespace
