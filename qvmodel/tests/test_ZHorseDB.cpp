// The database object: open and close, its errors and texts, the years of
// results and race cards, the registration lock.
#include "qvmodel/tests/fixture.h"

#include <string>

namespace {

using Installation = qv::test::Installation;
using qv::test::exec;
namespace fs = std::filesystem;

// A fresh object already answers queries, so the error state starts at zero and empty before a
// call has been made.
TEST(ZHorseDBClosed, NewObjectIsClosedWithoutError)
{
    ZHorseDB db;
    EXPECT_FALSE(db.isinit());
    EXPECT_EQ(db.geterrorcode(), 0);
    EXPECT_EQ(db.geterrmessage(), "");
    // The start values differ from each other and from -1, so the test can tell arguments left
    // alone from arguments overwritten.
    int first = 1990, last = 1991;
    db.getyear(first, last);
    EXPECT_EQ(first, 1990) << "unchanged while closed";
    EXPECT_EQ(last, 1991);
    // While closed, the two year queries behave differently: getyear leaves the caller's values,
    // whereas this one writes -1 to both.
    db.getyear_denma(first, last);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
}

TEST(ZHorseDBClosed, ErrorTextsByCode)
{
    ZHorseDB db;
    // The codes 1000 and 1006 lie just outside the range that has texts. They give an empty
    // message, yet the code, detail text and line number are still stored as passed.
    struct Case {
        int code;
        const char *text;
    } cases[] = {{1001, "初期化されていません"},
                 {1002, "データベースでエラーが発生しました"},
                 {1003, "メモリが確保できません"},
                 {1004, "パラメータが不正です"},
                 {1005, "初期化済みです"},
                 {1000, ""},
                 {1006, ""},
                 {0, ""}};
    for (const Case &c : cases) {
        db.seterror(c.code, "detail", 66);
        EXPECT_EQ(db.geterrmessage(), c.text) << c.code;
        EXPECT_EQ(db.geterrorcode(), c.code);
        EXPECT_EQ(db.geterrortext(), "detail");
        EXPECT_EQ(db.geterrorline(), 66);
    }
    // The table is indexed by code minus 1001, so 1005 is entry 4.
    EXPECT_STREQ(ZHorseDB::msg[4], "初期化済みです");
    db.clearerror();
    EXPECT_EQ(db.geterrorcode(), 0);
    EXPECT_EQ(db.geterrortext(), "");
    EXPECT_EQ(db.geterrorline(), 0);
}

TEST_F(Installation, InitOpensAndTermCloses)
{
    ASSERT_TRUE(db.init(data_folder()));
    EXPECT_TRUE(db.isinit());
    EXPECT_EQ(db.geterrorcode(), 0);
    EXPECT_EQ(std::string(get_data_path()), data_folder());
    // An empty table counts 0, so any result from 0 up proves a connection; a negative result
    // means the query could not run.
    EXPECT_GE(QVB_reccnt_direct("select count(*) from QVYEAR"), 0) << "connected";

    // A second init is refused with 1005 and must not disturb the open connection or the state
    // behind isinit.
    EXPECT_FALSE(db.init(data_folder())) << "already open";
    EXPECT_EQ(db.geterrorcode(), 1005);
    EXPECT_EQ(db.geterrmessage(), "初期化済みです");
    EXPECT_TRUE(db.isinit()) << "the open database stays open";

    db.term();
    EXPECT_FALSE(db.isinit());
    EXPECT_LT(QVB_reccnt_direct("select count(*) from QVYEAR"), 0) << "disconnected";
    db.term(); // twice is harmless
    ASSERT_TRUE(db.init(data_folder())) << "opens again after a close";
}

TEST_F(Installation, FolderWithoutSeparatorGetsOne)
{
    // This path lacks the trailing separator. Other tests append file names directly to the
    // folder, as in data_folder() + "zbuy.dat", so the stored path must end in one.
    std::string folder = dir + "/data";
    ASSERT_TRUE(db.init(folder));
    std::string path = get_data_path();
    // This check must stop the test on an empty path, because back() on an empty string is
    // undefined.
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(path.back() == '/' || path.back() == '\\') << path;
}

TEST_F(Installation, OneDatabaseObjectPerProcess)
{
    open();
    // This object has not opened anything, yet it gets 1005: the open state is shared by the
    // process, while isinit and the error code belong to each object.
    ZHorseDB second;
    EXPECT_FALSE(second.init(data_folder()));
    EXPECT_EQ(second.geterrorcode(), 1005);
    EXPECT_FALSE(second.isinit());
    EXPECT_TRUE(db.isinit()) << "the first keeps its connection";
}

TEST_F(Installation, DestructorCloses)
{
    {
        // Leaving the inner scope runs the destructor without a term call. If the shared
        // connection were not released there, the init of db below would be refused.
        ZHorseDB scoped;
        ASSERT_TRUE(scoped.init(data_folder()));
    }
    EXPECT_LT(QVB_reccnt_direct("select count(*) from QVYEAR"), 0);
    EXPECT_TRUE(db.init(data_folder())) << "the next object may open";
}

TEST_F(Installation, MissingDatabaseFails)
{
    fs::remove(dir + "/dbf/zxdb.mdb");
    EXPECT_FALSE(db.init(data_folder()));
    EXPECT_FALSE(db.isinit());
    EXPECT_EQ(db.geterrorcode(), 1002);
    EXPECT_EQ(db.geterrmessage(), "データベースでエラーが発生しました");

    // The code here is 1002 and not 1005, which also shows that the failed init of db did not
    // leave the process marked as open.
    ZHorseDB other;
    EXPECT_FALSE(other.init(dir + "/nowhere/"));
    EXPECT_EQ(other.geterrorcode(), 1002);
}

TEST_F(Installation, FindsAnotherNameOfTheDatabaseFile)
{
    fs::rename(dir + "/dbf/zxdb.mdb", dir + "/dbf/zxdba.mdb");
    EXPECT_TRUE(db.init(data_folder()));
}

TEST_F(Installation, YearsOfResultsAndRaceCards)
{
    open();
    int first = 0, last = 0;
    db.getyear(first, last);
    EXPECT_EQ(first, -1) << "no year row";
    db.getyear_denma(first, last);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);

    exec("insert into QVYEAR (MINYEARSEI, MAXYEARSEI, MINYEARDEN, MAXYEARDEN) values (1995, 2002, 0, 0)");
    db.getyear(first, last);
    EXPECT_EQ(first, 1995);
    EXPECT_EQ(last, 2002);
    // The earlier call left 1995 and 2002 here. Setting both to 7 ensures that the -1 values come
    // from the call below, which reads a stored year of 0 as no race cards.
    first = last = 7;
    db.getyear_denma(first, last);
    EXPECT_EQ(first, -1) << "results only: no race cards";
    EXPECT_EQ(last, -1);

    exec("update QVYEAR set MINYEARDEN = 2001, MAXYEARDEN = 2002");
    db.getyear_denma(first, last);
    EXPECT_EQ(first, 2001);
    EXPECT_EQ(last, 2002);
}

TEST_F(Installation, LockedWhileARegistrationHoldsTheData)
{
    open();
    EXPECT_FALSE(db.islocked());
    set_locked(1);
    EXPECT_TRUE(db.islocked());
    set_locked(0);
    EXPECT_FALSE(db.islocked());
}

TEST_F(Installation, PurchasedTicketData)
{
    EXPECT_FALSE(db.ismoneydataexist()) << "closed";
    open();
    EXPECT_FALSE(db.ismoneydataexist()) << "no ticket file";
    db.term();

    // The line holds the date 20021208, race code 052002120811, type digit 6, horses 01, 05 and
    // 12, and amount 0002. It is written while the database is closed, so the file is in place
    // when it reopens.
    std::string line = "2002120805200212081160105120002\r\n";
    ASSERT_TRUE(qv::write_file_atomic(data_folder() + "zbuy.dat", line));
    open();
    EXPECT_TRUE(db.ismoneydataexist());
}

} // namespace
