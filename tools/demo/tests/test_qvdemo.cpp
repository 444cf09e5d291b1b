// The demo program's arguments and folder: it works only in a folder of its
// own and deletes nothing it did not make.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status;
    std::string output;
};

// Runs qvdemo with the argument text in the test's folder.
Outcome run(const std::string &args)
{
    std::string command = std::string(QVDEMO) + " " + args + " 2>&1";
    Outcome r{-1, {}};
    std::FILE *p = ::popen(command.c_str(), "r");
    if (!p)
        return r;
    char buf[512];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.output.append(buf, n);
    int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace

// Fault: "qvdemo --help" made a folder named --help, and a folder of other
// files given to the demo was emptied.
TEST(Qvdemo, HelpAndUnknownOptionsPrintUsageAndMakeNothing)
{
    Outcome help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("usage: qvdemo [FOLDER]"), std::string::npos) << help.output;
    EXPECT_FALSE(fs::exists("--help"));
    for (const char *args : {"--bogus", "-x", "a b"}) {
        Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.output.find("usage:"), std::string::npos) << args;
    }
    EXPECT_FALSE(fs::exists("--bogus"));
    EXPECT_FALSE(fs::exists("a"));
}

TEST(Qvdemo, FolderOfOtherFilesIsRefusedAndKept)
{
    fs::remove_all("mine");
    fs::create_directories("mine/sub");
    std::ofstream("mine/notes.txt") << "keep me";
    std::ofstream("mine/sub/zxdb.mdb") << "not the demo's";
    Outcome r = run("mine");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("holds files the demo did not make"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::exists("mine/notes.txt"));
    EXPECT_TRUE(fs::exists("mine/sub/zxdb.mdb"));
    EXPECT_FALSE(fs::exists("mine/.qvdemo"));
    std::ofstream("plain") << "a file";
    EXPECT_EQ(run("plain").status, 2);
    EXPECT_TRUE(fs::exists("plain"));
    fs::remove_all("mine");
    fs::remove("plain");
}
