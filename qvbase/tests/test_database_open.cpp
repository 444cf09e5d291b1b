// The database open of the programs: where the file is looked for, what each
// mode starts, how failures come back, and the texts read once.
#include "platform/tests/scratch_dir.h"
#include "qvbase/qvbase.h"
#include "qvbase/state.h"
#include "qvstore/qvstore.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives each test a scratch folder with data and dbf side by side, the layout init_db searches
// from the data path. State is reset before and after, so a path or connection from one test
// cannot reach the next.
class DatabaseOpen : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        dir = qv::test::scratch_dir("open").string();
        ASSERT_FALSE(dir.empty());
        fs::create_directory(dir + "/data");
        fs::create_directory(dir + "/dbf");
        qv::base::reset_state();
    }
    void TearDown() override
    {
        // The connection is closed before the folder that holds its file is removed.
        term_db(1);
        qv::base::reset_state();
        QVB_end();
        fs::remove_all(dir);
    }
    void make_database(const char *name)
    {
        std::string path = dir + "/dbf/" + name;
        // Leaves no connection open, because init_db must make its own. A failed ASSERT here ends
        // this helper but not the calling test.
        ASSERT_EQ(QVB_mk_DBfile(path.c_str()), 1);
        ASSERT_EQ(QVB_start(path.c_str()), 1);
        ASSERT_EQ(QVB_mk_table(), 1);
        QVB_end();
    }
    // The temporary stream closes at the end of the statement, so the bytes are on file before the
    // next call looks for them.
    void write_file(const std::string &path, const std::string &bytes) { std::ofstream(path) << bytes; }
};

TEST_F(DatabaseOpen, FileIsTheFirstPresentNameBesideTheDataFolder)
{
    struct Case {
        const char *present[3];
        const char *found; // null: none
        // Set for zxdb.mdb alone. The cases show that name ahead of zxdba and zxdbc, zxdba ahead
        // of zxdbb, and both zxdbb and zxdbc ahead of zxdbt; the upper-case spelling does not
        // count.
        int old;
    } cases[] = {
        {{"zxdbt.mdb", "zxdbc.mdb", nullptr}, "zxdbc.mdb", 0},   {{"zxdbb.mdb", "zxdbt.mdb", nullptr}, "zxdbb.mdb", 0},
        {{"zxdba.mdb", "zxdbc.mdb", "zxdb.mdb"}, "zxdb.mdb", 1}, {{"zxdba.mdb", "zxdbb.mdb", nullptr}, "zxdba.mdb", 0},
        {{"other.mdb", "ZXDB.MDB", nullptr}, nullptr, 0},
    };
    for (const Case &c : cases) {
        // Emptied for each case, or a file of an earlier case could win the search.
        fs::remove_all(dir + "/dbf");
        fs::create_directory(dir + "/dbf");
        for (const char *name : c.present)
            if (name)
                write_file(dir + "/dbf/" + name, "x");
        std::string data = dir + "/data/";
        if (c.found) {
            EXPECT_EQ(init_db(data.c_str(), 0), 0) << c.found;
            // The path is the data path with ../dbf/ appended as text, not normalized, so the data
            // path needs its closing separator. A file holding just "x" is enough, as mode 0 does
            // not open it.
            EXPECT_EQ(get_mdb_path(), data + "../dbf/" + c.found);
        } else {
            EXPECT_EQ(init_db(data.c_str(), 0), -1);
            // The case before this one found a file, so the empty text shows that a failed search
            // clears the old path. The data path is kept even then.
            EXPECT_STREQ(get_mdb_path(), "");
        }
        EXPECT_EQ(is_old_mdb(), c.old) << (c.found ? c.found : "none");
        EXPECT_EQ(get_data_path(), data);
    }
}

TEST_F(DatabaseOpen, WindowsStylePathsAreAccepted)
{
    write_file(dir + "/dbf/zxdba.mdb", "x");
    ASSERT_EQ(fs::current_path().string().find('\\'), std::string::npos);
    // The relative path only resolves from inside the data folder: up to the scratch folder and
    // down again.
    fs::current_path(dir + "/data");
    EXPECT_EQ(init_db("..\\data\\", 0), 0);
    // The backslashes stay in the stored path, so whatever opens it has to accept them as
    // is_fileexist does.
    EXPECT_STREQ(get_mdb_path(), "..\\data\\..\\dbf\\zxdba.mdb");
    EXPECT_EQ(is_fileexist(get_mdb_path()), 1);
    // Steps out of the scratch folder, since TearDown would otherwise remove the current
    // directory.
    fs::current_path(dir + "/..");
}

TEST_F(DatabaseOpen, ModeZeroFindsOnlyModeOneConnectsAndLoads)
{
    make_database("zxdba.mdb");
    std::string data = dir + "/data/";
    ASSERT_EQ(init_db(data.c_str(), 0), 0);
    EXPECT_EQ(QVB_reccnt_direct("select 1"), -1) << "mode 0 opens no connection";

    ASSERT_EQ(init_db(data.c_str(), 1), 0);
    EXPECT_EQ(QVB_reccnt_direct("select 1"), 1);
    EXPECT_EQ(init_db(data.c_str(), 1), -1) << "open twice without a close";
    term_db(1);
    EXPECT_EQ(QVB_reccnt_direct("select 1"), -1) << "closed";
    ASSERT_EQ(init_db(data.c_str(), 1), 0) << "opens again after the close";
    term_db_ex();
    EXPECT_EQ(QVB_reccnt_direct("select 1"), -1) << "the end closes it too";

    // A usable database is present at this point, so these failures come from the arguments: an
    // unknown mode, then a null and an empty path.
    EXPECT_EQ(init_db(data.c_str(), 2), -1);
    EXPECT_EQ(init_db(nullptr, 0), -1);
    EXPECT_EQ(init_db("", 0), -1);
}

TEST_F(DatabaseOpen, FailuresOfTheOpenSurfaceWithTheirCodes)
{
    std::string data = dir + "/data/";
    EXPECT_EQ(init_db(data.c_str(), 1), -1) << "nothing found";
    // A file that is not a database: the connect fails with the database
    // layer's code.
    write_file(dir + "/dbf/zxdba.mdb", std::string(4096, 'x'));
    // The name is found, as in mode 0, so this failure comes from the connect and not from the
    // search.
    EXPECT_EQ(init_db(data.c_str(), 1), -1);
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_CONNECT);

    // A database without a code master: the code tables fail, and the
    // connection does not stay open.
    fs::remove(dir + "/dbf/zxdba.mdb");
    make_database("zxdba.mdb");
    // Opened directly, without init_db, to drop the code master, and closed again so that the
    // init_db below starts without a connection.
    ASSERT_EQ(QVB_start((dir + "/dbf/zxdba.mdb").c_str()), 1);
    QVB_freehstmt(QVB_sqldirect_nofetch("drop table QVBASYO"));
    QVB_end();
    EXPECT_EQ(init_db(data.c_str(), 1), -1);
    EXPECT_EQ(QVB_reccnt_direct("select 1"), -1) << "the connection was closed again";
    EXPECT_EQ(get_ncode2val(5, 5, nullptr, 0), -1);
}

TEST(Services, FileVersionsAndTerminalFolder)
{
    std::string text = get_use_file_version();
    // A line is 21 bytes: the name padded to 14, five for the version and two for the line end.
    // The remainder check below relies on this width.
    EXPECT_EQ(text.substr(0, 21), "qvutil        3.0.0\r\n");
    EXPECT_NE(text.find("\r\nqvbase        3.0.0\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nqvloader      3.0.0\r\n"), std::string::npos);
    EXPECT_EQ(text.size() % 21, 0u) << "every line is one file and its version";

    set_patpath("C:\\PAT\\");
    EXPECT_EQ(qv::base::state().pat_path, "C:\\PAT\\");
    // Null clears the folder. It also leaves the shared state empty, which matters as this test
    // has no fixture to reset it.
    set_patpath(nullptr);
    EXPECT_EQ(qv::base::state().pat_path, "");
}

} // namespace
