// Two processes on one file: a viewer that has read keeps its connection
// open while another program writes and commits; the writer is never turned
// away and the viewer sees the new row at its next statement.
#include "test_db.h"

#include <spawn.h>
#include <sys/wait.h>

#include <string>

extern char **environ;

namespace {

using TwoProcesses = DbTest;

// Runs the writer program; its exit status, or -1 when it did not run.
int run_writer(const std::string &db, const std::string &code)
{
    std::string prog = QVSTORE_TEST_WRITER;
    char *argv[] = {prog.data(), const_cast<char *>(db.c_str()), const_cast<char *>(code.c_str()), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, prog.c_str(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST_F(TwoProcesses, ReaderNeverBlocksTheWriter)
{
    open_fresh();
    QVB_end();
    ASSERT_EQ(QVB_start(path.c_str()), 1);
    EXPECT_EQ(count("select count(*) from QVSEI1"), 0);

    ASSERT_EQ(run_writer(path, "052002120801"), 0);
    EXPECT_EQ(count("select count(*) from QVSEI1 where RACECD='052002120801'"), 1);

    // Even a statement left open on a row does not turn the writer away.
    QVHSTMT held = QVB_sqldirect("select RACECD from QVSEI1");
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(run_writer(path, "052002120802"), 0);
    QVB_freehstmt(held);
    EXPECT_EQ(count("select count(*) from QVSEI1"), 2);
}

TEST_F(TwoProcesses, ReadScopeKeepsOneViewWhileAnotherProcessWrites)
{
    open_fresh();
    QVB_end();
    ASSERT_EQ(QVB_start(path.c_str()), 1);
    ASSERT_EQ(QVB_begin_read(), 0);
    EXPECT_EQ(count("select count(*) from QVSEI1"), 0);
    ASSERT_EQ(run_writer(path, "052002120803"), 0);
    // A count and the select after it see the same rows...
    EXPECT_EQ(count("select count(*) from QVSEI1"), 0);
    QVB_end_read();
    // ... and the next lookup sees the new one.
    EXPECT_EQ(count("select count(*) from QVSEI1"), 1);
}

} // namespace
