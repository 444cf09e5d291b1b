// The rules every user file follows: the lock between programs, safe names,
// paths and the atomic replace.
#include "qvbase/userdata/user_files.h"
#include "qvbase/qvbase.h"
#include "platform/tests/scratch_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using qv::base::FileLock;
using qv::base::ReadResult;

// Gives each test a folder of its own and removes it with all its contents afterwards.
class FileRules : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        dir = qv::test::scratch_dir("rules").string();
        // With an empty name, a path such as dir + "/big" would point into the root folder.
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override
    {
        // The data path belongs to the whole process and would otherwise go on naming the removed
        // folder.
        set_data_path(nullptr);
        fs::remove_all(dir);
    }
};

TEST(SafeName, OnlyLettersAndDigitsAfterTrimmingBlanks)
{
    // Blanks are trimmed at both ends only. Any other character refuses the whole code with an
    // empty name; nothing is dropped or replaced to make it fit, so two different codes cannot
    // meet in one file name that way.
    struct Case {
        const char *code, *name;
    } cases[] = {
        {"0012345", "0012345"},
        {"  ab12  ", "ab12"},
        {"052002120811", "052002120811"},
        {"", ""},
        {"   ", ""},
        {"../x", ""},
        {"a/b", ""},
        {"a\\b", ""},
        {"a b", ""}, // a blank inside is not trimmed away
        {"ab.", ""},
        {"\x83\x5C", ""},
        {"a\tb", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qv::base::safe_name(c.code), c.name) << '"' << c.code << '"';
}

TEST_F(FileRules, PathsInTheDataFolderAndInAGivenFolder)
{
    EXPECT_EQ(qv::base::data_file("zbuy.dat"), "") << "no data folder: no path at all";
    set_data_path((dir + "\\sub\\").c_str());
    // Backslashes become slashes throughout the path, and the one at the end is not doubled when
    // the name is joined.
    EXPECT_EQ(qv::base::data_file("zbuy.dat"), dir + "/sub/zbuy.dat");
    EXPECT_EQ(qv::base::folder_file("old\\data", "buy.dat"), "old/data/buy.dat");
    EXPECT_EQ(qv::base::folder_file("old/data/", "buy.dat"), "old/data/buy.dat");
    EXPECT_EQ(qv::base::folder_file("", "buy.dat"), "");
    EXPECT_EQ(qv::base::folder_file(nullptr, "buy.dat"), "");
}

TEST_F(FileRules, ReadTellsAMissingFileFromAnUnreadableOne)
{
    // The old content must be gone after a failed read, so a caller that overlooks the result does
    // not work on the bytes of another file.
    std::string bytes = "left over";
    EXPECT_EQ(qv::base::read_file(dir + "/none", bytes), ReadResult::missing);
    EXPECT_EQ(qv::base::read_file(dir + "/no/such/folder", bytes), ReadResult::missing);
    EXPECT_EQ(qv::base::read_file(dir, bytes), ReadResult::failed) << "a folder is not a file";
    EXPECT_TRUE(bytes.empty());
    // Large and with a zero byte in the middle, so a reader that stops at a zero or after one
    // small buffer would be noticed.
    std::string content(200000, 'x');
    content[123456] = '\0';
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before it is read.
    std::ofstream(dir + "/big", std::ios::binary) << content;
    ASSERT_EQ(qv::base::read_file(dir + "/big", bytes), ReadResult::ok);
    EXPECT_EQ(bytes, content);
}

TEST_F(FileRules, ReplaceWritesAllOrNothingAndLeavesNoTemporaryFile)
{
    std::string file = dir + "/checkhj.dat";
    ASSERT_TRUE(qv::base::replace_file(file, "first"));
    ASSERT_TRUE(qv::base::replace_file(file, "second"));
    std::string bytes;
    ASSERT_EQ(qv::base::read_file(file, bytes), ReadResult::ok);
    EXPECT_EQ(bytes, "second");

    // A target that cannot be replaced (a folder) fails and keeps what was there.
    fs::create_directory(dir + "/busy");
    std::ofstream(dir + "/busy/inside") << "kept";
    EXPECT_FALSE(qv::base::replace_file(dir + "/busy", "new"));
    EXPECT_TRUE(fs::is_directory(dir + "/busy"));
    EXPECT_FALSE(qv::base::replace_file(dir + "/no/folder/file", "new"));
    EXPECT_FALSE(qv::base::replace_file("", "new"));
    int entries = 0;
    for (const fs::directory_entry &e : fs::directory_iterator(dir)) {
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
        ++entries;
    }
    // Only checkhj.dat and busy are left, so the failed attempts created nothing.
    EXPECT_EQ(entries, 2);
}

// A child process that holds the lock on a file until told to let go (or
// until it dies).
struct LockHolder {
    pid_t pid = -1;
    int release_fd = -1;
    bool crashed = false;

    explicit LockHolder(const std::string &file, bool crash = false) : crashed(crash)
    {
        // Over the first pipe the child reports whether it got the lock; over the second the
        // parent tells it to let go.
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            FileLock lock(file);
            char c = lock.held() ? 'y' : 'n';
            (void)!write(ready[1], &c, 1);
            // SIGKILL runs no destructors, so the lock can only be freed by the system when the
            // process ends.
            if (crash)
                raise(SIGKILL);
            (void)!read(release[0], &c, 1);
            // Leaves without running the test program's own exit handlers in the child.
            _exit(0);
        }
        // The read blocks until the child has tried to lock, so the lock is already taken when the
        // constructor returns. Anything but 'y' sets pid to -1, which the test checks first.
        char c = 0;
        (void)!read(ready[0], &c, 1);
        close(ready[0]);
        close(ready[1]);
        close(release[0]);
        release_fd = release[1];
        if (c != 'y')
            pid = -1;
    }
    // The child has its own copy of the writing end, so closing the parent's end alone would not
    // wake it; the byte is needed. waitpid then makes sure that the process has ended, and its
    // lock with it, before the caller goes on. Both members are reset, so the destructor may call
    // this again.
    void let_go()
    {
        // A holder that crashed reads nothing: writing to it would raise SIGPIPE.
        if (release_fd >= 0 && !crashed)
            (void)!write(release_fd, "x", 1);
        if (release_fd >= 0)
            close(release_fd);
        release_fd = -1;
        if (pid > 0)
            waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ~LockHolder() { let_go(); }
};

TEST_F(FileRules, LockKeepsOtherProgramsOutAndIsFreedWhenTheHolderEnds)
{
    std::string file = dir + "/theory.dat";
    {
        LockHolder other(file);
        ASSERT_GT(other.pid, 0);
        // The other process still has the lock, so this attempt uses up its 100 ms and fails.
        FileLock waited(file, 100);
        EXPECT_FALSE(waited.held()) << "gives up after the wait, never waits for ever";
        other.let_go();
        FileLock taken(file, 100);
        EXPECT_TRUE(taken.held());
    }
    {
        LockHolder crashed(file, true);
        crashed.let_go();
        FileLock taken(file, 1000);
        EXPECT_TRUE(taken.held()) << "a holder that crashed holds nothing";
    }
    // The lock is taken on a file beside the real one, and that file stays after the lock is
    // released.
    EXPECT_TRUE(fs::exists(file + ".lck"));
    EXPECT_FALSE(fs::exists(file)) << "locking does not make the file itself";
    FileLock nowhere(dir + "/no/folder/file", 0);
    EXPECT_FALSE(nowhere.held());
}

} // namespace
