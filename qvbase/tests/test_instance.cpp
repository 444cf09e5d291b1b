// Single instance, the right to write the user files and the registration
// lock, across real processes.
#include "child_process.h"
#include "qvbase/instance.h"
#include "qvbase/qvbase.h"
#include "qvbase/state.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class Instance : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        char tmpl[] = "instXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = (fs::current_path() / tmpl).string();
        fs::create_directory(dir + "/run");
        ::chmod((dir + "/run").c_str(), 0700);
        fs::create_directory(dir + "/data");
        ::setenv("XDG_RUNTIME_DIR", (dir + "/run").c_str(), 1);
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
    qv::test::ChildProcess first([] { return find_prev_wnd(0) == 0; });
    ASSERT_TRUE(first.ready());
    EXPECT_EQ(find_prev_wnd(0), 1);
    EXPECT_FALSE(qv::base::may_write_user_files()) << "a second instance writes no user file";
    EXPECT_EQ(find_prev_wnd(1), 0) << "another kind is not held";

    first.kill();
    EXPECT_EQ(find_prev_wnd(0), 0) << "the system frees the lock of a crashed holder";
    EXPECT_TRUE(qv::base::may_write_user_files());
}

TEST_F(Instance, RuntimeFolderOfAnotherModeIsRefused)
{
    ::chmod((dir + "/run").c_str(), 0755);
    ::setenv("TMPDIR", (dir + "/tmp").c_str(), 1);
    fs::create_directory(dir + "/tmp");
    // The fallback folder is made private; one left open to others is refused.
    std::string fallback = dir + "/tmp/qv-" + std::to_string(::getuid());
    EXPECT_EQ(qv::base::runtime_dir(), fallback);
    ::chmod(fallback.c_str(), 0777);
    EXPECT_EQ(qv::base::runtime_dir(), "");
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
        EXPECT_FALSE(qv::base::take_registration_lock()) << "nothing waits for the lock";
        EXPECT_NE(is_locked(), 0);
        loader.kill();
        EXPECT_EQ(is_locked(), 0) << "a crashed run leaves the data free";
    }

    ASSERT_TRUE(qv::base::take_registration_lock());
    EXPECT_NE(is_locked(), 0) << "the running registration itself";
    qv::base::release_registration_lock();
    EXPECT_EQ(is_locked(), 0);

    set_data_path(nullptr);
    EXPECT_FALSE(qv::base::take_registration_lock()) << "no data folder";
    EXPECT_EQ(is_locked(), 0);
}

} // namespace
