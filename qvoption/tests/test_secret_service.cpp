// The terminal password in a real secret service: gnome-keyring on a
// private session bus (dbus-run-session), with a keyring of its own under
// a scratch home. The test runs itself again inside that session; it skips
// when the build has no libsecret or the machine no keyring daemon.
#include "qvoption/tests/option_fixture.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace qv::test {
namespace {

bool on_path(const char *program)
{
    std::string cmd = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

using SecretService = OptionTest;

TEST_F(SecretService, KeepsThePasswordInTheKeyring)
{
#ifndef QV_HAVE_LIBSECRET
    GTEST_SKIP() << "built without libsecret";
#else
    if (!getenv("QV_KEYRING_SESSION")) {
        if (!on_path("dbus-run-session") || !on_path("gnome-keyring-daemon") || !on_path("timeout"))
            GTEST_SKIP() << "no dbus-run-session or gnome-keyring-daemon";
        fs::path home = dir / "home";
        fs::create_directories(home / "run");
        fs::permissions(home / "run", fs::perms::owner_all);
        char self[4096];
        ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        ASSERT_GT(n, 0);
        self[n] = 0;
        // The daemon unlocks (and makes) the login keyring with the password
        // on its input; the test then runs inside the same session.
        std::string cmd = "cd '" + home.string() + "' && HOME='" + home.string() + "' XDG_DATA_HOME='" + home.string() +
                          "/data' XDG_RUNTIME_DIR='" + home.string() +
                          "/run' QV_KEYRING_SESSION=1 timeout 120 dbus-run-session -- sh -c " +
                          "'printf test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; "
                          "exec \"$0\" --gtest_filter=SecretService.KeepsThePasswordInTheKeyring' '" +
                          std::string(self) + "' > '" + dir.string() + "/session.log' 2>&1";
        int rc = std::system(cmd.c_str());
        std::string log = read_all(dir.string() + "/session.log");
        ASSERT_TRUE(WIFEXITED(rc)) << log;
        if (WEXITSTATUS(rc) == 77)
            GTEST_SKIP() << "the keyring daemon did not answer in its session:\n" << log;
        EXPECT_EQ(WEXITSTATUS(rc), 0) << log;
        return;
    }

    // Inside the session: the desktop store, through the options object.
    qv::option::set_secret_store(nullptr);
    if (!qv::option::secret_store().lasting()) {
        std::fflush(stdout);
        _exit(77);
    }
    {
        COptionProperty o;
        o.m_PatPath = "pat.exe";
        o.m_PatUser = "1234";
        o.m_PatPass = "9876";
        o.RegOptionValue();
    }
    EXPECT_EQ(option("PATPASS"), "<missing>");
    // A new store (another start of the program) finds it in the keyring.
    EXPECT_EQ(qv::make_desktop_secrets()->lookup("Sorahane\\Fudo\\qvdesk\\OPTION\\PATPASS").value_or(""), "9876");
    qv::option::reset_state();
    EXPECT_EQ(COptionProperty().m_PatPass, "9876");
    {
        COptionProperty o;
        o.m_PatPass.clear();
        o.RegOptionValue();
    }
    EXPECT_FALSE(qv::make_desktop_secrets()->lookup("Sorahane\\Fudo\\qvdesk\\OPTION\\PATPASS"));
#endif
}

TEST_F(SecretService, WithoutAServiceThePasswordLastsOnlyForTheRunningProgram)
{
    // No session bus: the desktop store keeps the password in memory.
    const char *bus = getenv("DBUS_SESSION_BUS_ADDRESS");
    std::string saved = bus ? bus : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir / "no-bus").string()).c_str(), 1);
    qv::option::set_secret_store(nullptr);
    EXPECT_FALSE(qv::option::secret_store().lasting());
    {
        COptionProperty o;
        o.m_PatPass = "5555";
        o.RegOptionValue();
    }
    EXPECT_EQ(COptionProperty().m_PatPass, "5555") << "for the running program";
    EXPECT_EQ(read_all(host_file()).find("5555"), std::string::npos);
    qv::option::reset_state(); // the next start
    EXPECT_EQ(COptionProperty().m_PatPass, "") << "asked for again";
    if (bus)
        setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

} // namespace
} // namespace qv::test
