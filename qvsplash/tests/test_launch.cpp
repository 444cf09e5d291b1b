// The launcher's plain logic: the tick and fade counters over a table of
// ticks, clicks and keys, the target rule, the run's three outcomes over a
// recording desktop and launcher, and the real detached start of a stand-in
// program that records its argument vector and working folder.
#include "qvsplash/launch.h"
#include "qvsplash/splash_state.h"
#include "qvsplash/splash_texts.h"
#include "platform/tests/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace qv::splash;

namespace {

// Checks the counters, the target rule and the run's decisions without a window, then the real
// process start. The run tests set the answers of RecordingHost, call run_launcher and read back
// what host and launcher recorded. The PosixLauncher tests start real processes; because start
// returns without waiting for the program's work, wait_for polls for the file it leaves behind.
TEST(SplashState, TicksMoveElapsedAndFadeUntilTheThirtyFirstCloses)
{
    struct Row {
        int tick, elapsed, fade;
        bool closed;
        double opacity;
    };
    // Twelve ticks give 12 * 80 = 960, still below full, so the opacity stays 0.05; the thirteenth
    // would give 1040, is held at 1000 and switches it to 100.0.
    const Row rows[] = {
        {1, 10, 80, false, 0.05},      {7, 70, 560, false, 0.05},     {12, 120, 960, false, 0.05},
        {13, 130, 1000, false, 100.0}, {14, 140, 1000, false, 100.0}, {30, 300, 1000, false, 100.0},
        {31, 310, 1000, true, 100.0},
    };
    // One state runs through the whole table, so the rows must stand in rising order of tick.
    SplashState s;
    int done = 0;
    for (const Row &row : rows) {
        bool closed = false;
        while (done < row.tick) {
            // Only the last result is kept, which is enough: once closed, tick returns true every
            // time, so false at tick 30 also covers the ticks skipped since 14.
            closed = s.tick();
            ++done;
        }
        // The closing tick still counts: elapsed reaches 310, past the limit of 300, before tick
        // returns without touching the fade.
        EXPECT_EQ(s.elapsed(), row.elapsed) << "tick " << row.tick;
        EXPECT_EQ(s.fade(), row.fade) << "tick " << row.tick;
        EXPECT_EQ(closed, row.closed) << "tick " << row.tick;
        // An exact comparison holds here, because blend_opacity returns one of two literals and
        // computes nothing.
        EXPECT_EQ(s.blend_opacity(), row.opacity) << "tick " << row.tick;
        EXPECT_DOUBLE_EQ(s.window_opacity(), row.fade / 1000.0) << "tick " << row.tick;
    }
    EXPECT_FALSE(s.cancelled());
}

TEST(SplashState, ARightClickCancelsALeftClickOrEscapeOnlyEnds)
{
    // Each input gets its own state, since closed and cancelled are never reset.
    SplashState right, left, escape;
    EXPECT_TRUE(right.right_click());
    EXPECT_TRUE(right.cancelled());
    EXPECT_TRUE(left.left_click());
    EXPECT_FALSE(left.cancelled());
    EXPECT_TRUE(escape.escape());
    EXPECT_FALSE(escape.cancelled());
    EXPECT_TRUE(escape.closed());
}

TEST(SplashTarget, TheCommandLineNamesTheProgramInTheLaunchersFolder)
{
    struct Row {
        const char *name;
        std::string executable;
        std::vector<std::string> args;
        std::string folder, target;
        int kind;
    };
    // The suffix goes after the joining, so "my" and "tool.exe" become "my tool". Case is ignored
    // for the kind but kept in the name: "QVDESK.EXE" gives "QVDESK" with kind 0.
    const Row rows[] = {
        {"no arguments", "/opt/qv/program/qvsplash", {}, "/opt/qv/program/", "qvdesk", 0},
        {"upper case with .EXE", "/p/qvsplash", {"QVDESK.EXE"}, "/p/", "QVDESK", 0},
        {"loader", "/p/qvsplash", {"qvloader.exe"}, "/p/", "qvloader", 1},
        {"theory", "/p/qvsplash", {"QvTheory"}, "/p/", "QvTheory", 2},
        {"print", "/p/qvsplash", {"qvprint"}, "/p/", "qvprint", 3},
        {"predict", "/p/qvsplash", {"qvpredict.Exe"}, "/p/", "qvpredict", 4},
        {"the updater is not one of the five", "/p/qvsplash", {"qvupdate.exe"}, "/p/", "qvupdate", -1},
        {"arguments joined by blanks", "/p/qvsplash", {"my", "tool.exe"}, "/p/", "my tool", -1},
        {"no folder in the path", "qvsplash", {"qvprint.exe"}, "", "qvprint", 3},
        {"a name only ending like a program", "/p/qvsplash", {"xqvdesk"}, "/p/", "xqvdesk", -1},
        {"just .exe", "/p/qvsplash", {".exe"}, "/p/", "qvdesk", 0},
    };
    for (const Row &row : rows) {
        Target t = make_target(row.executable, row.args);
        EXPECT_EQ(t.folder, row.folder) << row.name;
        EXPECT_EQ(t.name, row.target) << row.name;
        EXPECT_EQ(t.path, row.folder + row.target) << row.name;
        EXPECT_EQ(t.kind, row.kind) << row.name;
    }
}

struct RecordingLauncher : Launcher {
    std::vector<std::pair<std::string, std::string>> starts;
    void start(const std::string &folder, const std::string &path) override { starts.emplace_back(folder, path); }
};

struct RecordingHost : SplashHost {
    // No known kind equals -1, so by default no known program runs. An unknown target has kind -1
    // too, but run_launcher does not ask the host about it.
    int running_kind = -1;
    SplashEnd end = SplashEnd::done;
    std::vector<std::string> shown;
    std::vector<std::string> boxes;
    bool running(int kind) override { return kind == running_kind; }
    SplashEnd show(const std::string &picture) override
    {
        shown.push_back(picture);
        return end;
    }
    void inform(std::string_view caption, std::string_view text) override
    {
        // Caption and text are joined by a bar, so one comparison checks both and their order.
        boxes.push_back(std::string(caption) + "|" + std::string(text));
    }
};

TEST(SplashRun, AKnownProgramThatRunsStartsAtOnceWithoutASplash)
{
    RecordingHost host;
    host.running_kind = 0;
    RecordingLauncher launcher;
    EXPECT_EQ(run_launcher(make_target("/p/qvsplash", {"QVDESK.EXE"}), host, launcher), 0);
    EXPECT_TRUE(host.shown.empty());
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(launcher.starts[0].first, "/p/");
    // The path keeps the spelling of the command line, not the lower case of the list of known
    // names.
    EXPECT_EQ(launcher.starts[0].second, "/p/QVDESK");
}

TEST(SplashRun, AnUnknownTargetShowsTheSplashEvenWhileItRuns)
{
    RecordingHost host;
    host.running_kind = 5; // whatever runs, an unknown name is not looked up
    RecordingLauncher launcher;
    // "qvupdate" has kind -1, so the splash is shown, and the host's default end, done, leads on
    // to the start.
    run_launcher(make_target("/p/qvsplash", {"qvupdate.exe"}), host, launcher);
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0], "/p/qvscope.bmp");
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(launcher.starts[0].second, "/p/qvupdate");
}

TEST(SplashRun, ARightClickShowsTheCancelBoxAndStartsNothing)
{
    RecordingHost host;
    host.end = SplashEnd::cancelled;
    RecordingLauncher launcher;
    // Without arguments the target is qvdesk, kind 0, which this host reports as not running, so
    // the run reaches the splash.
    run_launcher(make_target("/p/qvsplash", {}), host, launcher);
    EXPECT_TRUE(launcher.starts.empty());
    ASSERT_EQ(host.boxes.size(), 1u);
    // The bytes are compared with those of SplashTexts, so this literal must be compiled in the
    // same character set, CP932.
    EXPECT_EQ(host.boxes[0], "キャンセル|起動はキャンセルされました。");
}

TEST(SplashRun, NoPictureStartsTheTargetWithoutASplash)
{
    RecordingHost host;
    host.end = SplashEnd::not_shown;
    RecordingLauncher launcher;
    run_launcher(make_target("/p/qvsplash", {}), host, launcher);
    // show is still called here; its answer not_shown leads to the start, and the cancel box stays
    // away.
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(launcher.starts[0].second, "/p/qvdesk");
    EXPECT_TRUE(host.boxes.empty());
}

std::string wait_for(const fs::path &file)
{
    // Waits at most 200 * 20 ms, about 4 seconds. If the file never comes, the result is an empty
    // string and the caller's comparison fails instead of hanging.
    for (int i = 0; i < 200 && !fs::exists(file); ++i)
        usleep(20000);
    // The stand-in writes in one go; give it the moment to finish.
    usleep(50000);
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PosixLauncher, StartsTheFileWithItsPathAsTheOnlyArgumentInTheFolderNoShell)
{
    fs::path dir = qv::test::scratch_dir("qvsplash_launch");
    ASSERT_FALSE(dir.empty());
    fs::path folder = dir / "program dir";
    fs::create_directories(folder);
    fs::path record = dir / "record.txt";
    // A name a shell would expand or split: it reaches the program as is.
    fs::path script = folder / "my tool;$HOME";
    {
        std::ofstream out(script);
        // The script writes under a temporary name and moves the file into place, so wait_for does
        // not see a half-written record. "$#" leaves out the program's own name, so argc=0 means
        // that the path was the only entry in the vector.
        out << "#!/bin/sh\n{ echo \"argc=$#\"; echo \"arg0=$0\"; pwd; } > '" << record.string() << ".tmp'\n"
            << "mv '" << record.string() << ".tmp' '" << record.string() << "'\n";
    }
    // execv needs the execute permission. The block above has closed the stream by now, which
    // matters because Linux refuses to run a file still open for writing.
    fs::permissions(script, fs::perms::owner_all);
    PosixLauncher launcher;
    // The folder is passed with a trailing "/", as in Target, while pwd prints it without one; the
    // expected text below therefore has none.
    launcher.start(folder.string() + "/", script.string());
    std::string got = wait_for(record);
    EXPECT_EQ(got, "argc=0\narg0=" + script.string() + "\n" + folder.string() + "\n");
    fs::remove_all(dir);
}

TEST(PosixLauncher, AMissingTargetIsNotReported)
{
    PosixLauncher launcher;
    // The grandchild fails at chdir and exits with 127, but start waits only for the middle
    // process, so the test asks no more than that the call returns.
    launcher.start("/nonexistent/", "/nonexistent/qvdesk");
    SUCCEED();
}

} // namespace
