// The betting terminal's files: the purchase history, a purchase as a
// bought ticket, and the odds and body weights of a race.
#include "qvbase/tests/fixture.h"
#include "qvbase/tests/user_data_fixture.h"

#include <cstring>

namespace {

using qv::test::exec;
using bi = qv::base::rec::patbetinfo;
using pd = qv::base::rec::patday;
using po = qv::base::rec::patodds;
using pw = qv::base::rec::patweightrec;
using bt = qv::base::rec::buyticketrec;
using user_data::write_all;
namespace fs = std::filesystem;

// Builds a 26-byte history entry: an 8-character base name, an 8-digit date, a 4-digit count, four
// blanks and CR LF. The equality with a record of bi::kSize bytes below holds only while both
// lengths agree, so base and date must keep their eight characters.
std::string day_entry(const char *base, const char *date, int count)
{
    return std::string(base) + date + qv::format("%04d", count) + "    \r\n";
}

// A purchase row: day kind, terminal place, race, type, numbers, amount, status.
std::string row(int seq, char day_kind, int place, int race, char type, int n1, int n2, int amount, const char *status,
                int n3 = 0)
{
    // The widths 3+1+2+2+1+2+2+4+2+2 add up to the 21 bytes a day file has per row. The first
    // purchase used below becomes 001 1 05 11 1 00 03 0002 01 00 without the blanks. The third
    // number stands last, after the status, although it belongs with n1 and n2.
    return qv::format("%03d%c%02d%02d%c%02d%02d%04d%s%02d", seq, day_kind, place, race, type, n1, n2, amount, status,
                      n3);
}

// The head is 8 + 12 + 4 = 24 bytes and its count comes from rows itself, so a file built here has
// a consistent size. Tests that need an inconsistent one change the returned string.
std::string day_file(const char *date, const std::vector<std::string> &rows)
{
    std::string head = std::string(date) + std::string(12, ' ') + qv::format("%04d", static_cast<int>(rows.size()));
    for (const std::string &r : rows)
        head += r;
    return head;
}

class PatFiles : public qv::test::Database {
protected:
    // Ends with a slash, so a file name can be appended directly and the same text can be passed
    // as the folder argument.
    std::string pat;
    void SetUp() override
    {
        // The base fixture goes first because dir, read on the next line, belongs to it.
        qv::test::Database::SetUp();
        pat = dir + "/pat/";
        // Creates one level only, so dir itself must already exist.
        fs::create_directory(pat);
    }
};

TEST_F(PatFiles, HistoryDaysSortedByDate)
{
    qv::Block none(get_pat_betinfo(pat.c_str()));
    ASSERT_TRUE(none) << "no history file";
    EXPECT_EQ(none.count(), 0);
    // The later day is written first, so finding 30 November in record 0 proves the sort. The nine
    // trailing bytes are shorter than an entry and must be dropped without spoiling the two whole
    // ones.
    write_all(pat + "BETINFO.JRA",
              day_entry("BT021208", "20021208", 3) + day_entry("BT021130", "20021130", 1) + "cut entry");
    qv::Block days(get_pat_betinfo(pat.c_str()));
    ASSERT_TRUE(days);
    ASSERT_EQ(days.count(), 2);
    EXPECT_EQ(std::string(days.record(0), bi::kSize), day_entry("BT021130", "20021130", 1));
    qv::Block no_folder(get_pat_betinfo(""));
    ASSERT_TRUE(no_folder);
    EXPECT_EQ(no_folder.count(), 0);
    // The file has to go before a directory can take its name. The path then exists but cannot be
    // read as a file, which must give null, while an absent history gives an empty block.
    fs::remove(pat + "BETINFO.JRA");
    fs::create_directory(pat + "BETINFO.JRA");
    EXPECT_EQ(get_pat_betinfo(pat.c_str()), nullptr) << "a history that cannot be read";
}

TEST_F(PatFiles, DayFileIsOneBlockOfExactlyItsRows)
{
    std::string entry = day_entry("BT021208", "20021208", 2);
    qv::Block absent(get_pat_buy(pat.c_str(), entry.c_str()));
    ASSERT_TRUE(absent);
    EXPECT_EQ(absent.count(), 0);
    std::string day =
        day_file("20021208", {row(1, '1', 5, 11, '1', 0, 3, 2, "01"), row(2, '1', 5, 11, '4', 7, 3, 10, "01")});
    write_all(pat + "BT021208.JRA", day);
    qv::Block b(get_pat_buy(pat.c_str(), entry.c_str()));
    ASSERT_TRUE(b);
    ASSERT_EQ(b.count(), 1);
    // The whole file is a single record, so its size varies with the day: 66 bytes for two rows.
    EXPECT_EQ(b.record_size(), 24 + 2 * 21);
    EXPECT_EQ(std::string(b.data(), day.size()), day);

    write_all(pat + "BT021208.JRA", day + "x");
    EXPECT_EQ(get_pat_buy(pat.c_str(), entry.c_str()), nullptr) << "a size that is not head + rows";
    // Thirty bytes hold the complete head and six bytes of the first row, while the head still
    // announces two rows.
    write_all(pat + "BT021208.JRA", day.substr(0, 30));
    EXPECT_EQ(get_pat_buy(pat.c_str(), entry.c_str()), nullptr);
    // Path separators in the base name give null, unlike a well-formed entry whose file is absent,
    // which gives an empty block.
    std::string hostile = day_entry("../../x", "20021208", 1);
    EXPECT_EQ(get_pat_buy(pat.c_str(), hostile.c_str()), nullptr) << "the base name must be a name";
    EXPECT_EQ(get_pat_buy(pat.c_str(), nullptr), nullptr);
}

class PatPurchases : public PatFiles {
protected:
    void SetUp() override
    {
        PatFiles::SetUp();
        // A result at 東京 (the terminal's place 5, race-code place 04) on
        // 2002-12-08, race 11; a race card at 中山 (6, 05) on 2002-12-09, race 3.
        exec("insert into QVSEI1 (RACECD, NEGAHI) values ('042002120811', 20021208)");
        // This race exists only as a race card and the one above only as a result, so the tickets
        // below show that a race is found through either table.
        exec("insert into QVDEN1 (RACECD) values ('052002120903')");
    }
    // The ticket of purchase i of a day.
    std::string converted(const std::vector<std::string> &rows, int i, int *count = nullptr)
    {
        // The block has the layout get_pat_buy returns, one record as long as the day. It is
        // released before the ticket is read, so the ticket must not point into it. A null result
        // sets count to -1, which keeps it apart from an empty block.
        std::string day = day_file("20021208", rows);
        void *block = alloc_data(static_cast<int>(day.size()), 1);
        std::memcpy(block, day.data(), day.size());
        qv::Block b(conv_buy_pat2zy(block, i));
        release_data(block);
        if (count)
            *count = b ? b.count() : -1;
        return b && b.count() == 1 ? std::string(b.data(), bt::kSize) : std::string();
    }
};

TEST_F(PatPurchases, AcceptedPurchasesBecomeTickets)
{
    // The first line splits into 20021208, 042002120811, 0, 03 00 00 and 0002: race date, race
    // code, type, three numbers, amount. In these five cases the ticket's type is one less than
    // the row's. Day kind 2 in the last row moves the race to 20021209, the day after the day
    // file's date.
    struct Case {
        std::string row;
        const char *line; // bytes 4 to 34 of the ticket
    } cases[] = {
        {row(1, '1', 5, 11, '1', 0, 3, 2, "01"),
         "2002120804200212081100300000002"}, // win: the horse is the second number
        {row(2, '1', 5, 11, '4', 7, 3, 10, "01"), "2002120804200212081130307000010"},    // quinella ascending
        {row(3, '1', 5, 11, '6', 7, 3, 1, "01"), "2002120804200212081150703000001"},     // exacta as bought
        {row(4, '1', 5, 11, '7', 12, 1, 2, "01", 5), "2002120804200212081160105120002"}, // trio sorted
        {row(5, '2', 6, 3, '2', 0, 8, 5, "01"), "2002120905200212090310800000005"},      // bought the day before
    };
    for (const Case &c : cases) {
        std::string t = converted({c.row}, 0);
        // converted returns an empty string on failure, and the substr and index below would be
        // out of range on it, so the test must stop here.
        ASSERT_EQ(t.size(), static_cast<std::size_t>(bt::kSize)) << c.row;
        EXPECT_EQ(t.substr(bt::LINE.off, bt::LINE.width), c.line) << c.row;
        EXPECT_EQ(t.substr(0, 4), std::string(4, '\0')) << "sequence 0";
        EXPECT_EQ(t[35], '0');
    }
}

TEST_F(PatPurchases, NotAcceptedMissingRaceAndOutOfRange)
{
    // An empty string from converted can mean an empty block or null, so the cases below tell them
    // apart by count: 0 when nothing is found, -1 for a row that cannot be valid.
    int count = 0;
    std::string refused = converted({row(1, '1', 5, 11, '1', 0, 3, 2, "02")}, 0, &count);
    ASSERT_EQ(count, 1);
    // A refused purchase still yields one record, so a caller has to look for the blank text and
    // cannot rely on the count.
    EXPECT_EQ(refused.substr(4, 31), std::string(31, ' ')) << "an empty ticket text";

    converted({row(1, '1', 1, 11, '1', 0, 3, 2, "01")}, 0, &count);
    EXPECT_EQ(count, 0) << "no result or race card at 札幌 that day";
    converted({row(1, '2', 5, 11, '1', 0, 3, 2, "01")}, 0, &count);
    EXPECT_EQ(count, 0) << "the day after has no race 11 at 東京";
    converted({row(1, '1', 5, 11, '1', 0, 3, 2, "01")}, 1, &count);
    EXPECT_EQ(count, 0) << "past the day's purchases";
    converted({row(1, '1', 5, 11, '1', 0, 3, 2, "01")}, -1, &count);
    EXPECT_EQ(count, 0);
    converted({row(1, '1', 11, 11, '1', 0, 3, 2, "01")}, 0, &count);
    EXPECT_EQ(count, -1) << "a place the terminal does not have: a damaged row";
    converted({row(1, '1', 5, 11, '8', 0, 3, 2, "01")}, 0, &count);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(conv_buy_pat2zy(nullptr, 0), nullptr);
}

TEST_F(PatFiles, OddsAndWeightsOfARaceFromTheTerminalsFolder)
{
    qv::Block unset(get_pat_odds2code("052002120811"));
    ASSERT_TRUE(unset) << "no terminal folder";
    EXPECT_EQ(unset.count(), 0);
    // The folder is set with backslashes while the files are written through the slash form; both
    // must lead to the same place.
    set_patpath((dir + "\\pat\\").c_str());
    qv::Block absent(get_pat_odds2code("052002120811"));
    ASSERT_TRUE(absent);
    EXPECT_EQ(absent.count(), 0);

    // The file name puts the date before the place, 20021208 05 11, whereas the race code starts
    // with the place: 05 20021208 11. The garbage line stands before the last combination, so
    // reading must skip it and go on.
    write_all(pat + "OD2002120805"
                    "11.JRA",
              "052002120811 1530 1\r\n"
              "0 03 00 00 00045 00045\r\n"
              "1 03 00 00 00012 00018\r\n"
              "garbage line\r\n"
              "4 03 07 00 00032 00051\r\n");
    qv::Block odds(get_pat_odds2code("052002120811"));
    ASSERT_TRUE(odds);
    ASSERT_EQ(odds.count(), 4) << "the head and three combinations";
    // A record is the line's fields joined without blanks: 12 + 4 + 1 characters for the head, 1 +
    // 6 + 5 + 5 for a combination.
    EXPECT_EQ(std::string(odds.record(0), 17), "05200212081115301");
    EXPECT_EQ(std::string(odds.record(2), 17), "10300000001200018");
    EXPECT_EQ(std::string(odds.record(3) + po::LOW.off, 10), "0003200051");

    write_all(pat + "OD2002120805"
                    "11.JRA",
              "052002120812 1530 1\r\n");
    EXPECT_EQ(get_pat_odds2code("052002120811"), nullptr) << "the head names another race";
    // A code of eleven characters gives an empty block, while a file whose head contradicts the
    // requested race gives null.
    qv::Block bad_code(get_pat_odds2code("05200212081"));
    ASSERT_TRUE(bad_code);
    EXPECT_EQ(bad_code.count(), 0);

    // Each row is 28 bytes with its own race code. The row of race 12 is written between the two
    // wanted ones, so it must be filtered out, not end the reading; the three bytes of "cut" are
    // dropped.
    std::string w1 = "05200212081101480+041530  \r\n", w2 = "052002120811024629991530  \r\n",
                other = "05200212081201500-021530  \r\n";
    write_all(pat + "WT2002120805"
                    "11.JRA",
              w1 + other + w2 + "cut");
    qv::Block weights(get_pat_weight2code("052002120811"));
    ASSERT_TRUE(weights);
    ASSERT_EQ(weights.count(), 2);
    EXPECT_EQ(std::string(weights.record(1), pw::kSize), w2);
    // The folder is library state that outlives this fixture, so it is cleared for tests that
    // expect no terminal folder.
    set_patpath("");
}

} // namespace
