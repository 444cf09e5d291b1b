// Single instance, the right to write the user files and the registration
// lock, across real processes.
#include "qvbase/tests/child_process.h"
#include "platform/tests/scratch_dir.h"
#include "qvbase/userdata/instance.h"
#include "qvbase/qvbase.h"
#include "qvbase/state.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test has its own runtime folder for locks and marks and its own data folder, so nothing
// touches the user's real ones.
class Instance : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        dir = qv::test::scratch_dir("inst").string();
        ASSERT_FALSE(dir.empty());
        // The folder gets mode 0700 because runtime_dir passes over one that is open to others, as
        // RuntimeFolderOfAnotherModeIsRefused shows.
        fs::create_directory(dir + "/run");
        ::chmod((dir + "/run").c_str(), 0700);
        fs::create_directory(dir + "/data");
        ::setenv("XDG_RUNTIME_DIR", (dir + "/run").c_str(), 1);
        // The library state outlives a single test within the process; without the reset, the
        // right to write gained in one test could show up in the next.
        qv::base::reset_state();
        set_data_path((dir + "/data/").c_str());
    }
    void TearDown() override
    {
        qv::base::reset_state();
        ::unsetenv("XDG_RUNTIME_DIR");
        fs::remove_all(dir);
    }
};

TEST_F(Instance, FirstInstanceHoldsItsKindAndMayWrite)
{
    EXPECT_FALSE(qv::base::may_write_user_files());
    // Kinds -1 and 6 lie outside the table and also answer 0. A 0 therefore does not prove that a
    // lock was taken, which is why the right to write is checked separately.
    EXPECT_EQ(find_prev_wnd(-1), 0);
    EXPECT_EQ(find_prev_wnd(6), 0);
    EXPECT_FALSE(qv::base::may_write_user_files()) << "a kind outside the table takes no lock";
    EXPECT_EQ(find_prev_wnd(2), 0);
    EXPECT_TRUE(qv::base::may_write_user_files());
    EXPECT_EQ(find_prev_wnd(2), 0) << "asking again in the holder";
    EXPECT_TRUE(fs::exists(dir + "/run/qv-kind2.lock"));

    qvb_test_set_writer(0);
    EXPECT_FALSE(qv::base::may_write_user_files());
    qvb_test_set_writer(1);
    EXPECT_TRUE(qv::base::may_write_user_files());
}

TEST_F(Instance, SecondInstanceIsToldUntilTheFirstDies)
{
    // The holder has to be a real process: asking again within the holder answers 0, so a single
    // process could not show the refusal.
    qv::test::ChildProcess first([] { return find_prev_wnd(0) == 0; });
    ASSERT_TRUE(first.ready());
    EXPECT_EQ(find_prev_wnd(0), 1);
    EXPECT_FALSE(qv::base::may_write_user_files()) << "a second instance writes no user file";
    EXPECT_EQ(find_prev_wnd(1), 0) << "another kind is not held";

    first.kill();
    EXPECT_EQ(find_prev_wnd(0), 0) << "the system frees the lock of a crashed holder";
    EXPECT_TRUE(qv::base::may_write_user_files());
}

// The raise hook of the first instance in a child: writes the kind it was
// asked to raise to a pipe.
int g_raised_pipe = -1;
// Only the address matters: it stands in for a window handle and lets the hook check that it was
// given the marked window.
int g_window = 0;
void raise_into_pipe(void *, void *window, int kind)
{
    // Kind 3 is sent as the character '3'; a wrong window is sent as '?', which fails the
    // comparison in the parent.
    char c = static_cast<char>(window == &g_window ? '0' + kind : '?');
    [[maybe_unused]] ssize_t n = ::write(g_raised_pipe, &c, 1);
}

TEST_F(Instance, SecondStartRaisesTheMarkedWindowOfTheFirst)
{
    // The pipe is made before the child starts, so that the child has the write end to use in its
    // hook.
    int raised[2];
    ASSERT_EQ(::pipe(raised), 0);
    EXPECT_EQ(find_wnd(3), 0);
    // The first function installs the hook before it takes the kind and marks the window, so the
    // child can answer by the time it is ready. The second serves the requests, which is how the
    // hook gets called.
    qv::test::ChildProcess first(
        [&] {
            g_raised_pipe = raised[1];
            QvUiHooks hooks{};
            hooks.raise_window = raise_into_pipe;
            qvb_set_ui_hooks(&hooks);
            return find_prev_wnd(3) == 0 && set_prop(&g_window, 3) == 1;
        },
        [] { qvb_serve_requests(); });
    ASSERT_TRUE(first.ready());
    EXPECT_EQ(find_wnd(3), 1);
    EXPECT_EQ(find_wnd(2), 0);

    // Besides answering 1, this call sends the request that the child's hook reports through the
    // pipe.
    EXPECT_EQ(find_prev_wnd(3), 1);
    pollfd p{raised[0], POLLIN, 0};
    // The wait ends after five seconds, so a lost request fails the test instead of blocking in
    // read.
    ASSERT_EQ(::poll(&p, 1, 5000), 1) << "the first instance was asked to come to the front";
    char kind = 0;
    ASSERT_EQ(::read(raised[0], &kind, 1), 1);
    EXPECT_EQ(kind, '3');

    first.kill();
    EXPECT_TRUE(fs::exists(dir + "/run/qv-kind3.mark")) << "a crash leaves its mark behind";
    EXPECT_EQ(find_wnd(3), 0) << "a mark of a dead process is no window";
    EXPECT_EQ(find_prev_wnd(3), 0);
    ::close(raised[0]);
    ::close(raised[1]);
}

int g_watching = 0;
// Adds one when watching starts and takes one off when it stops, so 0 means that every start was
// matched by a stop.
void count_watch(void *, int fd, int active) { g_watching += active ? 1 : -1; }

TEST_F(Instance, MarksComeAndGoWithTheirWindow)
{
    QvUiHooks hooks{};
    hooks.watch_requests = count_watch;
    qvb_set_ui_hooks(&hooks);
    int window = 0, other = 0;
    EXPECT_EQ(set_prop(nullptr, 1), 0);
    EXPECT_EQ(set_prop(&window, 6), 0);
    EXPECT_EQ(set_prop(&window, 4), 1) << "a window is marked without the single-instance lock";
    EXPECT_EQ(g_watching, 1);
    EXPECT_EQ(find_wnd(4), 1);
    EXPECT_EQ(remove_prop(&other, 4), 0) << "another window carries no mark";
    EXPECT_EQ(remove_prop(&window, 1), 0);
    // For kind 4 the answer is 5. With this offset even kind 0 gives a value different from the 0
    // that means nothing was removed.
    EXPECT_EQ(remove_prop(&window, 4), 5) << "the removed value is kind + 1";
    EXPECT_EQ(g_watching, 0);
    EXPECT_EQ(find_wnd(4), 0);
    EXPECT_FALSE(fs::exists(dir + "/run/qv-kind4.mark"));
    EXPECT_EQ(remove_prop(&window, 4), 0);
    EXPECT_EQ(qvb_serve_requests(), 0);
}

TEST_F(Instance, RuntimeFolderOfAnotherModeIsRefused)
{
    ::chmod((dir + "/run").c_str(), 0755);
    ::setenv("TMPDIR", (dir + "/tmp").c_str(), 1);
    fs::create_directory(dir + "/tmp");
    // The fallback folder is made private; one left open to others is refused.
    std::string fallback = dir + "/tmp/qv-" + std::to_string(::getuid());
    // XDG_RUNTIME_DIR is passed over because of its mode 0755, and the folder under TMPDIR takes
    // its place. The mode is checked on each call: once the fallback is opened up, the next call
    // returns an empty path.
    EXPECT_EQ(qv::base::runtime_dir(), fallback);
    ::chmod(fallback.c_str(), 0777);
    EXPECT_EQ(qv::base::runtime_dir(), "");
    // The answer is still that of a first instance, so a missing runtime folder does not stop a
    // start; it only withholds the right to write.
    EXPECT_EQ(find_prev_wnd(0), 0);
    EXPECT_FALSE(qv::base::may_write_user_files()) << "without a lock no right to write";
    ::unsetenv("TMPDIR");
}

TEST_F(Instance, RegistrationLockOfAnotherProcessLocksTheData)
{
    EXPECT_EQ(is_locked(), 0);
    EXPECT_FALSE(fs::exists(dir + "/data/qvreg.lck")) << "the test makes no file";
    {
        qv::test::ChildProcess loader([] { return qv::base::take_registration_lock(); });
        ASSERT_TRUE(loader.ready());
        EXPECT_NE(is_locked(), 0);
        // The attempt fails at once and must leave the other process's lock in place, which the
        // next check confirms.
        EXPECT_FALSE(qv::base::take_registration_lock()) << "nothing waits for the lock";
        EXPECT_NE(is_locked(), 0);
        loader.kill();
        EXPECT_EQ(is_locked(), 0) << "a crashed run leaves the data free";
    }

    ASSERT_TRUE(qv::base::take_registration_lock());
    EXPECT_NE(is_locked(), 0) << "the running registration itself";
    qv::base::release_registration_lock();
    EXPECT_EQ(is_locked(), 0);

    // Without a data path the lock cannot be taken, and the data counts as not locked.
    set_data_path(nullptr);
    EXPECT_FALSE(qv::base::take_registration_lock()) << "no data folder";
    EXPECT_EQ(is_locked(), 0);
}

} // namespace
