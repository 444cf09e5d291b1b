// The real launcher as a child process, copied with a stand-in target into a
// folder of its own: the target started from that folder with its path as
// the only argument, at once while a known program of that name runs (this
// test marks itself as qvdesk), after the splash otherwise, without a splash
// when the picture is missing or damaged, and exit 0 for a target that does
// not exist.
#include "qvbase/qvbase.h"
#include "platform/tests/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;

namespace {

long long now_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

class RealLauncher : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = qv::test::scratch_dir("qvsplash_real");
        ASSERT_FALSE(dir_.empty());
        folder_ = dir_ / "program";
        fs::create_directories(folder_);
        fs::copy_file(QVSPLASH_PROGRAM, folder_ / "qvsplash");
        record_ = dir_ / "record.txt";
        // The runtime folder of the single-instance marks, this test's own.
        runtime_ = dir_ / "run";
        fs::create_directories(runtime_);
        fs::permissions(runtime_, fs::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void stand_in(const std::string &name)
    {
        fs::path script = folder_ / name;
        std::ofstream out(script);
        out << "#!/bin/sh\n{ echo \"argc=$#\"; echo \"arg0=$0\"; pwd; } > '" << record_.string() << ".tmp'\n"
            << "mv '" << record_.string() << ".tmp' '" << record_.string() << "'\n";
        out.close();
        fs::permissions(script, fs::perms::owner_all);
    }
    void picture(const fs::path &from) { fs::copy_file(from, folder_ / "qvscope.bmp"); }

    // Runs the launcher to its end: the exit code, and ms_ its wall time.
    int run(const std::vector<std::string> &args)
    {
        std::string program = (folder_ / "qvsplash").string();
        std::vector<char *> argv{program.data()};
        std::vector<std::string> copy = args;
        for (std::string &a : copy)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        long long start = now_ms();
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
            return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        ms_ = now_ms() - start;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string recorded()
    {
        for (int i = 0; i < 250 && !fs::exists(record_); ++i)
            usleep(20000);
        std::ifstream in(record_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string expected(const std::string &name)
    {
        return "argc=0\narg0=" + (folder_ / name).string() + "\n" + folder_.string() + "\n";
    }

    fs::path dir_, folder_, record_, runtime_;
    long long ms_ = 0;
};

TEST_F(RealLauncher, NoCommandLineStartsQvdeskFromItsFolderAfterTheSplash)
{
    stand_in("qvdesk");
    picture(QVSPLASH_PICTURE);
    EXPECT_EQ(run({}), 0);
    EXPECT_GE(ms_, 3000) << "31 ticks of 100 ms";
    EXPECT_EQ(recorded(), expected("qvdesk"));
}

TEST_F(RealLauncher, TheMainProgramInUpperCaseWhileItRunsStartsAtOnce)
{
    stand_in("QVDESK");
    picture(QVSPLASH_PICTURE);
    static int window;
    ASSERT_EQ(set_prop(&window, 0), 1);
    EXPECT_EQ(run({"QVDESK.EXE"}), 0);
    remove_prop(&window, 0);
    EXPECT_LT(ms_, 2500) << "no splash";
    EXPECT_EQ(recorded(), expected("QVDESK"));
}

TEST_F(RealLauncher, AnUnknownTargetShowsTheSplashEvenWhileAKnownProgramRuns)
{
    stand_in("tool");
    picture(QVSPLASH_PICTURE);
    static int window;
    ASSERT_EQ(set_prop(&window, 0), 1);
    EXPECT_EQ(run({"tool.exe"}), 0);
    remove_prop(&window, 0);
    EXPECT_GE(ms_, 3000);
    EXPECT_EQ(recorded(), expected("tool"));
}

TEST_F(RealLauncher, AMissingOrDamagedPictureStartsTheTargetWithoutASplash)
{
    stand_in("qvprint");
    EXPECT_EQ(run({"qvprint.exe"}), 0);
    EXPECT_LT(ms_, 2500);
    EXPECT_EQ(recorded(), expected("qvprint"));

    fs::remove(record_);
    std::ofstream(folder_ / "qvscope.bmp", std::ios::binary) << "BM\x10\0\0\0";
    EXPECT_EQ(run({"qvprint.exe"}), 0);
    EXPECT_LT(ms_, 2500);
    EXPECT_EQ(recorded(), expected("qvprint"));
}

TEST_F(RealLauncher, ATargetThatDoesNotExistIsNotReported)
{
    EXPECT_EQ(run({"nothing-here"}), 0);
    EXPECT_LT(ms_, 2500);
}

} // namespace
