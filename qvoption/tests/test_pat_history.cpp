// The terminal history over the terminal's files and the ticket list of
// qvbase: the days and purchase lines, the registration with its messages,
// OK and Cancel.
#include "qvoption/tests/option_fixture.h"

#include "qvoption/import_texts.h"
#include "qvoption/pat_history.h"

#include <optional>

namespace qv::test {
namespace {

using qv::option::PatHistory;

// An index entry of 26 bytes: file name, date, a four-digit row count, four spaces and a line end,
// as in "BT021208200212080003" for three rows.
std::string day_entry(const char *base, const char *date, int count)
{
    return std::string(base) + date + qv::format("%04d", count) + "    \r\n";
}

// A purchase row: day kind, terminal place, race, type, numbers, amount,
// status.
std::string row(char day_kind, int place, int race, char type, int n1, int n2, int amount, const char *status,
                int n3 = 0)
{
    // The sequence number runs on across the tests of one process and is taken modulo 1000 to stay
    // three digits wide. The first call with ('1', 5, 11, '1', 0, 3, 2, "01") gives 001 1 05 11 1
    // 00 03 0002 01 00, written without spaces. The third number comes last, after the status.
    static int seq = 0;
    return qv::format("%03d%c%02d%02d%c%02d%02d%04d%s%02d", ++seq % 1000, day_kind, place, race, type, n1, n2, amount,
                      status, n3);
}

// Gives each test a database with a single race and an empty terminal folder; history() then fills
// the folder. Tests that need a missing history leave that call out.
class PatHistoryTest : public UserDataTest {
protected:
    void SetUp() override
    {
        UserDataTest::SetUp();
        // The database opens in the directory of the base fixture, so the base SetUp has to run
        // first.
        db.emplace(dir);
        ASSERT_TRUE(db->ok);
        // 東京 (the terminal's place 5) race 11 on 2002-12-08 has a result.
        db->exec("insert into QVSEI1 (RACECD, NEGAHI) values ('042002120811', 20021208)");
        pat = (dir / "pat").string() + "/";
        fs::create_directories(pat);
    }
    void TearDown() override
    {
        // Teardown runs in reverse: the database closes before the base fixture finishes.
        db.reset();
        UserDataTest::TearDown();
    }
    // The history of two days; the second holds these purchases.
    void history(const std::vector<std::string> &rows)
    {
        // The index names the newer day first, and November 30 gets an entry but no day file. The
        // tests rely on both, for the sorting of dates and for a day that shows no lines.
        std::ofstream(pat + "BETINFO.JRA", std::ios::binary)
            << day_entry("BT021208", "20021208", static_cast<int>(rows.size())) << day_entry("BT021130", "20021130", 0);
        // A day file is a 24-byte head (date, twelve spaces, four-digit count) followed by the
        // rows without separators.
        std::string day = std::string("20021208") + std::string(12, ' ') + qv::format("%04d", int(rows.size()));
        for (const std::string &r : rows)
            day += r;
        std::ofstream(pat + "BT021208.JRA", std::ios::binary) << day;
    }
    int tickets() const
    {
        // The code is the race inserted in SetUp: 04, the date 20021208 and race 11. The result -1
        // keeps a failed lookup apart from a race with no tickets, which gives 0.
        Block b(get_buy_ticket2code("042002120811"));
        return b ? b.count() : -1;
    }

    std::optional<Database> db;
    std::string pat;
};

TEST_F(PatHistoryTest, DaysAndPurchaseLines)
{
    // The rows cover one, two and three numbers, both day kinds and both outcomes. Amounts count
    // hundreds of yen, so 2 shows as 200円 and 10 as 1000円. A win bet uses the second number, and
    // the first stays 0.
    history({row('1', 5, 11, '1', 0, 3, 2, "01"), row('1', 5, 11, '7', 12, 1, 2, "01", 5),
             row('2', 5, 11, '4', 7, 3, 10, "00")});
    PatHistory h(pat);
    ASSERT_TRUE(h.open());
    // The dates come out oldest first although the index lists them the other way round.
    EXPECT_EQ(h.dates(), (std::vector<std::string>{"2002年11月30日", "2002年12月 8日"}));
    EXPECT_EQ(h.date(), 1) << "the last date";
    ASSERT_EQ(h.lines().size(), 3u);
    EXPECT_EQ(h.lines()[0], "2002/12/ 8 東京11R 当日 単勝" + std::string(10, ' ') + "3    200円(投票成立)");
    EXPECT_EQ(h.lines()[1], "2002/12/ 8 東京11R 当日 ３連複 12- 1- 5    200円(投票成立)");
    EXPECT_EQ(h.lines()[2], "2002/12/ 8 東京11R 前日 馬連       7- 3   1000円(投票不成立)");
    EXPECT_TRUE(h.all_enabled());
    EXPECT_FALSE(h.ok_enabled());
    h.choose_date(0);
    EXPECT_TRUE(h.lines().empty()) << "a day without its file";
    EXPECT_FALSE(h.all_enabled());
}

TEST(PatPlaces, NumberedFromOneNorthToSouth)
{
    struct Case {
        int place;
        const char *name;
    } cases[] = {{0, "不明"}, {1, "札幌"}, {2, "函館"}, {3, "福島"},  {4, "新潟"},  {5, "東京"}, {6, "中山"},
                 {7, "中京"}, {8, "京都"}, {9, "阪神"}, {10, "小倉"}, {11, "不明"}, {-1, "不明"}};
    // Places outside 1 to 10 must give 不明 rather than read past the list of names; 0, 11 and -1
    // test both ends.
    for (const Case &c : cases)
        EXPECT_EQ(qv::option::ImportTexts::purchase_line(2002, 12, 8, c.place, 11, 1, 1, 0, 3, 0, 2, 1),
                  "2002/12/ 8 " + std::string(c.name) + "11R 当日 単勝" + std::string(10, ' ') + "3    200円(投票成立)")
            << c.place;
}

TEST_F(PatHistoryTest, WithoutAHistoryEverythingIsDisabled)
{
    // The empty string stands for no folder being set; the second folder exists but holds no index
    // file.
    for (std::string folder : {std::string(), pat}) {
        PatHistory h(folder);
        EXPECT_FALSE(h.open()) << folder;
        EXPECT_FALSE(h.enabled());
        EXPECT_FALSE(h.ok_enabled() || h.all_enabled() || h.register_enabled());
    }
}

TEST_F(PatHistoryTest, ButtonRules)
{
    history({row('1', 5, 11, '1', 0, 3, 2, "01"), row('1', 5, 11, '1', 0, 4, 2, "01")});
    PatHistory h(pat);
    ASSERT_TRUE(h.open());
    // With one of two rows selected, clearing and registering are possible but OK is not.
    // Selecting both enables OK and disables the select-all button.
    h.set_selected(1, true);
    EXPECT_TRUE(h.clear_enabled() && h.register_enabled());
    EXPECT_FALSE(h.ok_enabled());
    h.select_all();
    EXPECT_TRUE(h.ok_enabled() && h.clear_enabled() && h.register_enabled());
    EXPECT_FALSE(h.all_enabled());
    h.clear_selection();
    EXPECT_FALSE(h.ok_enabled() || h.clear_enabled() || h.register_enabled());
    EXPECT_TRUE(h.all_enabled());
}

TEST_F(PatHistoryTest, PurchasesNotAcceptedAreCountedAndSkipped)
{
    // Neither "00" nor "02" counts as accepted. When nothing is left to register, a message of its
    // own replaces the one with the counts.
    history({row('1', 5, 11, '1', 0, 3, 2, "00"), row('1', 5, 11, '1', 0, 4, 2, "02")});
    PatHistory h(pat);
    ASSERT_TRUE(h.open());
    h.select_all();
    EXPECT_EQ(h.register_selected(), "投票不成立のため処理はおこないませんでした。");
    EXPECT_EQ(tickets(), 0);
}

TEST_F(PatHistoryTest, RegisteringTwiceAddsNothingAndEqualPurchasesAreBothAdded)
{
    // 7-3 and 3-7 are the same quinella for the same amount. They are still two purchases, so both
    // must be stored.
    history({row('1', 5, 11, '4', 7, 3, 10, "01"), row('1', 5, 11, '4', 3, 7, 10, "01"),
             row('1', 5, 11, '1', 0, 3, 2, "00")});
    PatHistory h(pat);
    ASSERT_TRUE(h.open());
    h.select_all();
    EXPECT_EQ(h.register_selected(), "3件のデータを処理しました。\n内1件は投票不成立のため処理を行いませんでした。");
    EXPECT_EQ(tickets(), 2) << "the same quinella bought twice";
    // The finished run leaves OK enabled even though it clears the selection, so OK does not
    // depend on the selected rows alone.
    EXPECT_TRUE(h.ok_enabled());
    EXPECT_FALSE(h.selected(0)) << "the selection is cleared";
    h.set_selected(0, true);
    h.set_selected(1, true);
    // On the second run the two equal purchases are matched with the two stored tickets, one for
    // one. The message still counts both as processed, but the list stays at two.
    EXPECT_EQ(h.register_selected(), "2件のデータを処理しました。");
    EXPECT_EQ(tickets(), 2) << "both stand for stored tickets";
}

TEST_F(PatHistoryTest, ARaceTheDatabaseLacksStopsTheRunAndOnlyCancelRemains)
{
    // The second row names place 6, race 1, which SetUp did not insert. The run stops there, and
    // the first row's ticket stays in the list until Cancel.
    history({row('1', 5, 11, '1', 0, 3, 2, "01"), row('1', 6, 1, '1', 0, 3, 2, "01")});
    PatHistory h(pat);
    ASSERT_TRUE(h.open());
    h.select_all();
    EXPECT_EQ(h.register_selected(),
              "2件目の選択データの形式変更に失敗しました。\n"
              "PAT履歴を登録するためには、成績または出馬表データが必要です。\n処理を中断します。");
    EXPECT_FALSE(h.ok_enabled());
    h.select_all();
    EXPECT_FALSE(h.ok_enabled()) << "a stopped run leaves OK disabled";
    EXPECT_EQ(tickets(), 1);
    h.cancel();
    EXPECT_EQ(tickets(), 0) << "Cancel drops what was added";
}

TEST_F(PatHistoryTest, OkWritesTheTicketFile)
{
    history({row('1', 5, 11, '1', 0, 3, 2, "01")});
    PatHistory h(pat);
    ASSERT_TRUE(h.open());
    h.select_all();
    h.register_selected();
    EXPECT_EQ(h.ok(), 0);
    // The record begins with the day 20021208 and the race code 042002120811 that tickets() asks
    // for.
    EXPECT_EQ(read_all(data + "zbuy.dat"), "2002120804200212081100300000002\r\n");
    EXPECT_EQ(tickets(), 1) << "reloaded from the file";
}

TEST_F(PatHistoryTest, ExecpatbetWithoutATerminalPathReturnsMinusOne)
{
    CExDataReg reg;
    EXPECT_EQ(reg.execpatbet(nullptr), -1);
}

} // namespace
} // namespace qv::test
