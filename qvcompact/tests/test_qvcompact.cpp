// The real qvcompact as a child process, silent: the reply on its standard
// output, its exit code and the database file's bytes, over a generated
// season, the real race days, and missing, damaged, busy and hostile paths.
#include "qvcompact/tests/compact_fixture.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using qv::test::run_child;

namespace {

const std::string kProgram = QVCOMPACT_PROGRAM;

class QvcompactTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = qv::test::scratch_dir("qvcompact");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // A silent run with the registration manager's arguments.
    qv::test::ChildRun compact(const std::string &path)
    {
        return run_child(kProgram, {"-s", "-w", "1234", "-m", "1025", path});
    }
    fs::path dir_;
};

} // namespace

TEST_F(QvcompactTest, AGeneratedSeasonIsCompactedWithoutAWindowAndStillReads)
{
    fs::path db = dir_ / "season.mdb";
    ASSERT_TRUE(qv::test::make_season_database(db, dir_));
    int cards = qv::test::count_rows(db, "QVDEN1"), results = qv::test::count_rows(db, "QVSEI1");
    ASSERT_GT(cards, 0);
    ASSERT_GT(results, 0);
    std::string before = qv::test::file_bytes(db);

    // No display is needed: the run must not even look for one.
    unsetenv("DISPLAY");
    qv::test::ChildRun r = compact(db.string());
    EXPECT_EQ(r.out, "1025 0\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(qv::test::file_bytes(db), before); // a new file, not the old one
    EXPECT_EQ(qv::test::count_rows(db, "QVDEN1"), cards);
    EXPECT_EQ(qv::test::count_rows(db, "QVSEI1"), results);
    // Nothing of the copy stays beside it.
    for (const fs::directory_entry &e : fs::directory_iterator(dir_))
        EXPECT_TRUE(e.path().filename().string().rfind("season.mdb", 0) == 0) << e.path();
}

TEST_F(QvcompactTest, TheRealRaceDaysAreCompactedAndReadBack)
{
    fs::path db = dir_ / "real.mdb";
    if (qv::datagen::real_race_days().empty())
        GTEST_SKIP() << "no real data at " << qv::datagen::real_data_folder();
    ASSERT_TRUE(qv::test::make_real_database(db));
    ASSERT_EQ(qv::test::count_rows(db, "QVSEI1"), 738);
    int runners = qv::test::count_rows(db, "QVSEI2");
    qv::test::ChildRun r = compact(db.string());
    EXPECT_EQ(r.out, "1025 0\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(qv::test::count_rows(db, "QVSEI1"), 738);
    EXPECT_EQ(qv::test::count_rows(db, "QVSEI2"), runners);
}

TEST_F(QvcompactTest, APathWithBlanksIsOneArgumentAndTheLastPathWins)
{
    fs::path db = dir_ / "db with blank.mdb";
    ASSERT_TRUE(qv::test::make_season_database(db, dir_));
    qv::test::ChildRun r = compact(db.string());
    EXPECT_EQ(r.out, "1025 0\n");
    EXPECT_EQ(r.exit_code, 0);

    // "-s -w1234 -m1025 x.db y.db" compacts y.db; x.db is not even looked at.
    std::string x = (dir_ / "x.db").string();
    std::ofstream(x) << "not a database";
    r = run_child(kProgram, {"-s", "-w1234", "-m1025", x, db.string()});
    EXPECT_EQ(r.out, "1025 0\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(qv::test::file_bytes(x), "not a database");

    // Without both numbers nothing is written at all.
    for (auto args : {std::vector<std::string>{"-s", db.string()}, {"-s", "-wabc", "-m1025", db.string()}}) {
        r = run_child(kProgram, args);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.exit_code, 0);
    }
}

TEST_F(QvcompactTest, BadFilesFailAtOnceAndStayAsTheyWere)
{
    std::string garbage(4096, '\x5a');
    fs::path damaged = dir_ / "damaged.mdb";
    {
        // A real database with its header destroyed.
        fs::path db = dir_ / "damaged.mdb";
        ASSERT_TRUE(qv::test::make_season_database(db, dir_));
        std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
        f.write(garbage.data(), 100);
    }
    fs::path text = dir_ / "text.mdb";
    std::ofstream(text) << "SQLite format 3 -- and then nothing";
    fs::path empty_dir = dir_ / "folder.mdb";
    fs::create_directory(empty_dir);
    fs::path fifo = dir_ / "fifo.mdb";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Longer than the 1024-byte buffer: refused, never cut into another name.
    std::string too_long = (dir_ / std::string(200, 'a')).string();
    while (too_long.size() < 1024)
        too_long += "/" + std::string(200, 'b');
    struct Case {
        const char *name;
        std::string path;
    } cases[] = {
        {"a missing file", (dir_ / "missing.mdb").string()},
        {"a damaged database", damaged.string()},
        {"text that is no database", text.string()},
        {"a folder", empty_dir.string()},
        {"a FIFO", fifo.string()},
        {"a path longer than the buffer", too_long},
        {"an empty path", ""},
    };
    for (const Case &c : cases) {
        std::string before = fs::is_regular_file(c.path) ? qv::test::file_bytes(c.path) : "";
        qv::test::ChildRun r = compact(c.path);
        EXPECT_EQ(r.out, "1025 1\n") << c.name;
        EXPECT_EQ(r.exit_code, 1) << c.name;
        EXPECT_LT(r.seconds, 10) << c.name;
        if (fs::is_regular_file(c.path)) {
            EXPECT_EQ(qv::test::file_bytes(c.path), before) << c.name;
        }
    }
    EXPECT_FALSE(fs::exists(dir_ / "missing.mdb"));
}

TEST_F(QvcompactTest, AnUnreadableFileFails)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    fs::path db = dir_ / "locked.mdb";
    ASSERT_TRUE(qv::test::make_season_database(db, dir_));
    std::string before = qv::test::file_bytes(db);
    fs::permissions(db, fs::perms::none);
    qv::test::ChildRun r = compact(db.string());
    fs::permissions(db, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(r.out, "1025 1\n");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(qv::test::file_bytes(db), before);
}

TEST_F(QvcompactTest, AFileHeldOpenByAnotherConnectionIsRefusedUnchanged)
{
    fs::path db = dir_ / "busy.mdb";
    ASSERT_TRUE(qv::test::make_season_database(db, dir_));
    // The other connection lives in a process of its own: closing any
    // descriptor of the file here would drop this process's locks on it.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        bool open = QVB_start(db.c_str()) == 1 && QVB_reccnt_direct("select count(*) from QVDEN1") > 0;
        char c = open ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(release[0], &c, 1); // until the test closes its end
        QVB_end();
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    std::string before = qv::test::file_bytes(db);
    qv::test::ChildRun r = compact(db.string());
    std::string after = qv::test::file_bytes(db);
    ::close(release[1]);
    ::close(ready[0]);
    int status = 0;
    ::waitpid(holder, &status, 0);
    EXPECT_EQ(r.out, "1025 1\n");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(after == before) << "the busy file changed";
    EXPECT_LT(r.seconds, 10);
}
