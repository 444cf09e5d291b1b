// Two processes on one file: a viewer that has read keeps its connection
// open while another program writes and commits; the writer is never turned
// away and the viewer sees the new row at its next statement. Two importers
// at once: each file's make-date probes see what it then writes over.
#include "qvstore/tests/test_db.h"

#include "tools/datagen/datagen.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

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

// Fault: process B imported a file whose first runner R is newer than the
// stored one; 0.3 s later process A imported R with a make date between the
// two. A probed R before B committed, found the old row, and wrote its older
// R over B's newer one once B was done.
TEST_F(TwoProcesses, ConcurrentImportsNeverPutAnOlderRowOverANewerOne)
{
    open_fresh();
    auto runner = [](const char *horse, int race, int mkdate) {
        qv::datagen::Record r(QVB_DATA_RACE_CARD_RUNNER);
        r.key({"05", 2020, 1, 1, race, 20200105}).text("UMACD", horse).num("UMABAN", 1).num("MKDATE", mkdate);
        return r;
    };
    std::vector<qv::datagen::Record> b{runner("1000001", 11, 20200303)};
    for (int i = 0; i < 5000; ++i)
        b.push_back(runner(std::to_string(2000000 + i).c_str(), i % 12 + 1, 20200303));
    qv::datagen::write_records(dir + "/r1.qv2", std::vector{runner("1000001", 11, 20200101)});
    qv::datagen::write_records(dir + "/b.qv2", b);
    qv::datagen::write_records(dir + "/a.qv2", std::vector{runner("1000001", 11, 20200202)});
    ASSERT_EQ(QVB_register(QVB_DATA_RACE_CARD_RUNNER, (dir + "/r1.qv2").c_str(), nullptr, nullptr), 0);

    const std::string wrote = dir + "/b-wrote", go = dir + "/a-starts";
    std::string prog = QVSTORE_TEST_WRITER, kind = std::to_string(QVB_DATA_RACE_CARD_RUNNER), file = dir + "/b.qv2";
    char *argv[] = {prog.data(),
                    const_cast<char *>("--import"),
                    path.data(),
                    kind.data(),
                    file.data(),
                    const_cast<char *>(wrote.c_str()),
                    const_cast<char *>(go.c_str()),
                    nullptr};
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, prog.c_str(), nullptr, nullptr, argv, environ), 0);
    for (int waited = 0; waited < 20000 && access(wrote.c_str(), F_OK) != 0; waited += 10)
        usleep(10000);
    ASSERT_EQ(access(wrote.c_str(), F_OK), 0) << "process B never wrote its first runner";
    // B holds its uncommitted R; A begins, and B goes on 0.3 s later.
    std::fclose(std::fopen(go.c_str(), "w"));
    EXPECT_EQ(QVB_register(QVB_DATA_RACE_CARD_RUNNER, (dir + "/a.qv2").c_str(), nullptr, nullptr), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(scalar("select MKDATE from QVDEN2 where RACECD='052020010511' and UMACD='1000001'"), "20200303");
    EXPECT_EQ(count("select count(*) from QVDEN2"), 5001);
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

// A second program's QVB_start during a first registration's load failed at
// once with 1002 ("attempt to write a readonly database"), where the header
// promises a wait and then 1013 busy.
TEST_F(TwoProcesses, AStartDuringALoadWaitsAndThenFailsBusy)
{
    open_fresh();
    ASSERT_EQ(QVB_begin_run(), 0); // an empty database, alone: a load
    ::setenv("QV_TEST_BUSY_MS", "300", 1);
    EXPECT_EQ(run_writer(path, "052026020711"), 13);
    ::unsetenv("QV_TEST_BUSY_MS");
    ASSERT_EQ(QVB_end_run(1), 0);
    // Once the load is in place the other program starts and writes.
    EXPECT_EQ(run_writer(path, "052026020712"), 0);
}

} // namespace
