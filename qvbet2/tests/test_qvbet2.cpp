// qvbet2 beside qvbet in one program: the host's setting chooses it, each
// library drives its own terminal with its own state; and the newer
// terminal's closing message, whose error is a five-digit code.
#include "qvbet/qvbet.h"
#include "qvbet2/qvbet2.h"

#include "platform/sim/desktop_sim.h"
#include "platform/sim/terminal_sim.h"
#include "platform/tests/scratch_dir.h"
#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using qv::WindowId;
using qv::test::SimDesktop;
using qv::test::SimTerminal;
using qv::test::TerminalKind;
using qv::test::TerminalScript;

namespace {

class BothLibraries : public testing::Test {
protected:
    void SetUp() override
    {
        for (auto library : {qv::bet::library, qv::bet2::library}) {
            library().reset_state();
            library().use_desktop(&desk);
        }
        std::remove(qv::native_path(profile).c_str());
    }
    void TearDown() override
    {
        qv::bet::library().reset_state();
        qv::bet2::library().reset_state();
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }

    // The host's profile in a config folder of this test's own: the cases of
    // one binary run side by side, and each empties the profile first.
    static std::string own_config()
    {
        std::string folder = qv::test::scratch_dir("bet2").string();
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        return folder;
    }

    SimDesktop desk;
    std::string scratch = own_config();
    std::string profile = qv::registry_file(qv::pat_host_key);
};

TEST_F(BothLibraries, OptionPatv50OfTheHostChoosesQvbet2)
{
    auto chosen = [] { return qv::pat_newer_terminal() ? &qv::bet2::library() : &qv::bet::library(); };
    EXPECT_EQ(chosen(), &qv::bet::library());
    write_profile_int("OPTION", "PATV50", 1, profile.c_str());
    EXPECT_EQ(chosen(), &qv::bet2::library());
    write_profile_int("OPTION", "PATV50", 0, profile.c_str());
    EXPECT_EQ(chosen(), &qv::bet::library());
}

TEST_F(BothLibraries, EachDrivesItsOwnTerminalWithItsOwnState)
{
    TerminalScript script;
    script.kind = TerminalKind::newer;
    SimTerminal terminal(desk, "/nowhere/pat.exe", script);
    terminal.run_already();
    const PatFunctions &older = qv::bet::library().functions, &newer = qv::bet2::library().functions;
    EXPECT_NE(older.PatFindMainWnd, newer.PatFindMainWnd);
    EXPECT_EQ(newer.PatFindMainWnd(0), terminal.main);
    EXPECT_EQ(older.PatFindMainWnd(0), 0u);

    EXPECT_EQ(older.PatSelectPlace(-1, 0), 0);
    EXPECT_EQ(older.PatGetLastError(), 202);
    EXPECT_EQ(newer.PatGetLastError(), 0);
    older.PatGetErrorMessageString(999);
    EXPECT_STREQ(newer.PatGetErrorMessageString(998), "不明なエラーです。(998)");
    EXPECT_STREQ(older.PatGetErrorMessageString(999), "不明なエラーです。(999)");
}

TEST_F(BothLibraries, Qvbet2ReadsAFiveDigitCodeInTheLastStaticAsAFailure)
{
    struct Case {
        const char *name;
        std::vector<std::string> statics;
        int result, error;
    };
    const Case cases[] = {
        {"code", {"", "10032 通信に失敗しました。"}, 0, 308},
        {"code alone", {"00000"}, 0, 308},
        {"four digits", {"", "1003 データを受信しました。"}, 1, 0},
        {"code not in the last static", {"10032", "データを受信しました。"}, 1, 0},
        {"no static", {}, 1, 0},
    };
    const PatFunctions &newer = qv::bet2::library().functions;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SimDesktop d;
        qv::bet2::library().reset_state();
        qv::bet2::library().use_desktop(&d);
        // The communication window closes after a while and leaves the
        // message; the terminal's main frame has the same title and is
        // passed over.
        d.add_window(1, "AfxFrameOrView42s", "JRA PAT for Windows");
        WindowId comm = d.add_window(1, "#32770", "通信");
        d.after(500, [&d, comm, &c] {
            d.destroy(comm);
            WindowId box = d.add_window(1, "#32770", "JRA PAT for Windows");
            for (const std::string &text : c.statics)
                d.add_child(box, "Static", text);
            d.add_child(box, "Button", "OK");
        });
        EXPECT_EQ(newer.PatWaitCommWhile(1000), c.result);
        EXPECT_EQ(newer.PatGetLastError(), c.error);
    }
}

} // namespace
