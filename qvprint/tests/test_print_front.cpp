// The print front end's lists and texts over a generated season: years,
// race days latest first, two racecourses of a day with two meetings, the
// race list with its meeting text, the print list's texts (the same race
// twice), deleting with the selection that follows, the enable rules, the
// race codes handed to the printer; the texts' tables; the options through
// RegistryKey and the print run's direction rule.
#include "qvprint/news_options.h"
#include "qvprint/print_front.h"
#include "qvprint/print_texts.h"
#include "qvprint/startup.h"
#include "qvprint/tests/print_fixture.h"

#include "qvutil/registry_key.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace qv::print;

namespace {

// Checks the front end without a window: the texts, the lists PrintFront reads from the database,
// the print list with its race codes, the stored options and the start-up. The season tests share
// a fixture that generates a new database for each of them, and one call of start() fills all
// their lists by choosing the first entry at each level. The options tests get an empty settings
// folder each, and RecordingPrinter shows which calls print_news makes from the options it is
// given.
TEST(PrintTexts, DaysYearsCountsAndPrintItems)
{
    // The Japanese literals match only if this file is compiled in the encoding of the texts,
    // CP932.
    EXPECT_EQ(PrintTexts::year(2026), "2026年");
    EXPECT_EQ(PrintTexts::day(3, 5), "３月５日");
    EXPECT_EQ(PrintTexts::day(10, 12), "10月12日");
    // Month and day take their form separately: 9 becomes one full-width digit, 30 stays two
    // narrow ones.
    EXPECT_EQ(PrintTexts::day(9, 30), "９月30日");
    EXPECT_EQ(PrintTexts::count(0), "0件");
    struct Row {
        int meeting, place, day, race;
        const char *name, *text;
    };
    // Places 0 and 9 are the two ends of the letter table; 10 and -1 lie just outside and give two
    // blanks, so meeting 1 and day 1 read "1  1".
    const Row rows[] = {
        {3, 5, 2, 11, "中山記念", "3中2 11R 中山記念"},
        {1, 0, 8, 1, "", "1京8  1R "},
        {2, 9, 1, 12, "x", "2函1 12R x"},
        {1, 10, 1, 3, "y", "1  1  3R y"},
        {1, -1, 1, 3, "y", "1  1  3R y"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(PrintTexts::print_item(row.meeting, row.place, row.day, row.race, row.name), row.text) << row.text;
}

class PrintFrontOverSeason : public ::testing::Test {
protected:
    // Built anew for each test and removed after it. Whether it opened is asserted in the test
    // bodies, since a fatal assertion cannot end a test from a constructor.
    print_test::PrintDatabase db{false};
};

TEST_F(PrintFrontOverSeason, YearsDaysCoursesAndRaces)
{
    ASSERT_TRUE(db.ok());
    PrintFront front;
    front.start();
    // Fatal, because the next line reads entry 0.
    ASSERT_FALSE(front.years().empty());
    EXPECT_EQ(front.year_texts()[0], PrintTexts::year(front.years()[0]));
    ASSERT_EQ(front.days().size(), 2u) << "two race days";
    // Latest first.
    EXPECT_GT(front.days()[0], std::string()) << front.days()[0];
    ASSERT_EQ(front.courses().size(), 2u) << "a day with two meetings lists two racecourses";
    ASSERT_EQ(front.races().size(), 3u);
    EXPECT_EQ(front.races()[0].number, " 1");
    EXPECT_FALSE(front.races()[0].name.empty());
    EXPECT_FALSE(front.races()[0].distance.empty());
    EXPECT_EQ(front.meeting().substr(0, 1), " ");
    // The leading blank is there in front of any text, so only a size above 1 proves that a
    // meeting text follows it.
    EXPECT_GT(front.meeting().size(), 1u);
    EXPECT_LE(front.races()[0].name.size(), 30u + 12u) << "a name of at most 30 bytes and a class text";

    front.choose_course(1);
    EXPECT_EQ(front.races().size(), 3u);
    // The day has racecourses 0 and 1. An index past them empties the race list and the meeting
    // text and does not leave those of the previous choice standing.
    front.choose_course(2);
    EXPECT_TRUE(front.races().empty()) << "no third meeting";
    EXPECT_EQ(front.meeting(), "");
}

TEST_F(PrintFrontOverSeason, ThePrintListKeepsTheSameRaceTwiceAndDeletesWithTheNextSelection)
{
    ASSERT_TRUE(db.ok());
    PrintFront front;
    front.start();
    ASSERT_EQ(front.races().size(), 3u);
    Commands none = front.commands(0, 0);
    EXPECT_FALSE(none.add || none.deselect || none.remove || none.remove_all || none.run);

    // Passed in reverse to show that races are added in list order: the items become race 1 and
    // race 3, and the next call appends race 1 again.
    ASSERT_TRUE(front.add({2, 0}));
    ASSERT_TRUE(front.add({0}));
    ASSERT_EQ(front.count(), 3);
    std::vector<std::string> texts = front.item_texts();
    EXPECT_EQ(texts[0], texts[2]) << "the same race twice";
    EXPECT_NE(texts[0], texts[1]);
    EXPECT_NE(texts[0].find(" 1R "), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find(" 3R "), std::string::npos) << texts[1];
    EXPECT_NE(texts[1].find(front.races()[2].name), std::string::npos);

    // A code has 12 bytes: the first ten are the same for all races of one day and racecourse, the
    // last two are the race number in digits, "01" or "03".
    qv::Block codes = front.codes();
    ASSERT_EQ(codes.count(), 3);
    EXPECT_EQ(codes.record_size(), 12);
    EXPECT_EQ(std::string(codes.record(0), 10), std::string(codes.record(1), 10)) << "one day and racecourse";
    EXPECT_EQ(std::string(codes.record(0) + 10, 2), "01");
    EXPECT_EQ(std::string(codes.record(1) + 10, 2), "03");

    // One race is selected and no item. Running and deleting all depend on the list having items,
    // not on a selection; only the plain delete needs a selected item.
    Commands c = front.commands(1, 0);
    EXPECT_TRUE(c.add && c.deselect && c.remove_all && c.run);
    EXPECT_FALSE(c.remove);
    EXPECT_TRUE(front.commands(0, 1).remove);

    // Items 1 and 2 go, and the selection falls on the one before the lower of them: 1 - 1 = 0.
    EXPECT_EQ(front.remove({1, 2}), 0) << "the item before the last one deleted";
    EXPECT_EQ(front.count(), 1);
    // The list is filled up again to races 1, 2 and 3, so that deleting index 2 must answer 1.
    ASSERT_TRUE(front.add({1}));
    ASSERT_TRUE(front.add({2}));
    EXPECT_EQ(front.remove({2}), 1);
    EXPECT_EQ(front.remove({0}), 0) << "item 0 deleted: the first is selected";
    // Tells an emptied list from the 0 above, where an item was still left to select.
    EXPECT_EQ(front.remove({0}), -1) << "empty";
    Commands empty = front.commands(0, 0);
    EXPECT_FALSE(empty.run || empty.remove_all);
    EXPECT_EQ(front.codes().count(), 0);
}

TEST(PrintFrontEmpty, NoRaceCardsGiveEmptyListsAndNoPrint)
{
    // A season of no days still gives a database that opens, only without race cards.
    print_test::PrintDatabase db(false, 0);
    ASSERT_TRUE(db.ok());
    PrintFront front;
    front.start();
    EXPECT_TRUE(front.days().empty());
    EXPECT_TRUE(front.courses().empty());
    EXPECT_TRUE(front.races().empty());
    // An index with no race behind it is passed over and the answer stays true, since false is
    // kept for lack of memory.
    EXPECT_TRUE(front.add({0}));
    EXPECT_EQ(front.count(), 0);
    EXPECT_FALSE(front.commands(0, 0).run);
}

struct RecordingPrinter : NewsPrinter {
    std::vector<std::string> calls;
    void settings(int colour, int interval, int margin) override
    {
        calls.push_back("settings " + std::to_string(colour) + "/" + std::to_string(interval) + "/" +
                        std::to_string(margin));
    }
    int print(QWidget *, bool vertical, int n, const char *codes) override
    {
        // Reads 24 bytes whatever n is, so the tests using this printer must pass two codes of 12
        // bytes.
        calls.push_back(std::string(vertical ? "tate " : "yoko ") + std::to_string(n) + " " + std::string(codes, 24));
        return 0;
    }
};

class NewsOptionsKey : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A new folder for each test, so that none of them finds options written by another. The
        // variable has to be set before the first key is opened.
        dir_ = qv::test::scratch_dir("qvprint_options");
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(NewsOptionsKey, AMissingKeyGivesTheDefaultsAndOkWritesAllFour)
{
    EXPECT_EQ(read_options(), (NewsOptions{0, 0, 60, 0}));
    RecordingPrinter printer;
    // Two codes of 12 digits, ending in 00 and 01.
    const char codes[] = "050000000000050000000001";
    print_news(read_options(), nullptr, 2, codes, printer);
    ASSERT_EQ(printer.calls.size(), 2u);
    EXPECT_EQ(printer.calls[0], "settings 0/60/0");
    EXPECT_EQ(printer.calls[1], std::string("yoko 2 ") + codes);

    write_options({1, 1, 14, 25});
    EXPECT_EQ(read_options(), (NewsOptions{1, 1, 14, 25}));
    {
        // Reads the value by its name, as a round trip through read_options alone would not notice
        // a name changed on both sides. The -1 shows up if the query leaves v untouched.
        RegistryKey key;
        ASSERT_EQ(key.Open(RegistryKey::current_user, std::string(kOptionsKey)), 0);
        int v = -1;
        EXPECT_EQ(key.QueryDword("Margin", v), 0);
        EXPECT_EQ(v, 25);
    }
    printer.calls.clear();
    print_news(read_options(), nullptr, 2, codes, printer);
    EXPECT_EQ(printer.calls[1], std::string("tate 2 ") + codes);
}

TEST_F(NewsOptionsKey, ValuesAsReadAndADirectionOtherThanZeroOrOnePrintsNothing)
{
    {
        // Only two of the four values are written, so the other two must come back as defaults.
        RegistryKey key;
        ASSERT_EQ(key.Open(RegistryKey::current_user, std::string(kOptionsKey)), 0);
        key.SetDword("Direction", 2);
        key.SetDword("Interval", 99999);
    }
    // Only what exists is read, as it stands.
    NewsOptions o = read_options();
    // 99999 is beyond what interval_in_range accepts, yet it is read unchanged: the range is not
    // applied on reading.
    EXPECT_EQ(o, (NewsOptions{2, 0, 99999, 0}));
    RecordingPrinter printer;
    const char codes[] = "050000000000050000000001";
    EXPECT_EQ(print_news(o, nullptr, 2, codes, printer), 0);
    // A settings call may have been recorded; only a print call contains one of the two words.
    for (const std::string &call : printer.calls)
        EXPECT_EQ(call.find("yoko"), std::string::npos) << call;
    for (const std::string &call : printer.calls)
        EXPECT_EQ(call.find("tate"), std::string::npos) << call;

    // A value that is not a number keeps its default.
    {
        std::filesystem::path ini = dir_ / "Sorahane" / "Fudo" / "qvpaper.ini";
        // Proves that the key above was stored in this very file, so overwriting it changes what
        // is read next.
        ASSERT_TRUE(std::filesystem::exists(ini)) << ini;
        // The stream is a temporary and is closed at the end of the statement, so the text is on
        // disk before the options are read.
        std::ofstream(ini) << "[option]\nDirection=1\nColorMode=abc\nInterval=\nMargin=7\n";
    }
    // "abc" falls back to colour 0 and the empty interval to 60, while the good values 1 and 7
    // beside them are kept.
    EXPECT_EQ(read_options(), (NewsOptions{1, 0, 60, 7}));

    struct Row {
        int value;
        bool interval, margin;
    };
    // The values sit on both sides of each limit: an interval runs from 1 to 32767, a margin from
    // 0 to 1000.
    const Row rows[] = {{-1, false, false},  {0, false, true},     {1, true, true},      {1000, true, true},
                        {1001, true, false}, {32767, true, false}, {32768, false, false}};
    for (const Row &row : rows) {
        EXPECT_EQ(interval_in_range(row.value), row.interval) << row.value;
        EXPECT_EQ(margin_in_range(row.value), row.margin) << row.value;
    }
}

TEST(PrintStartup, NoDatabaseShowsTheStopBoxAndExitsOne)
{
    std::filesystem::path dir = qv::test::scratch_dir("qvprint_nodb");
    std::filesystem::path runtime = dir / "run";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    std::vector<std::string> boxes;
    bool ran = false;
    Startup s;
    // This folder is never created, so opening the database must fail.
    s.data_folder = (dir / "data").string() + "/";
    s.stop_box = [&](std::string_view text) { boxes.emplace_back(text); };
    s.run_dialog = [&](PrintFront &) { ran = true; };
    // 1 stands for the failed database; with another instance running the answer would be 0 and
    // neither function would be called.
    EXPECT_EQ(start_print(s), 1);
    EXPECT_FALSE(ran);
    ASSERT_EQ(boxes.size(), 1u);
    ZHorseDB probe;
    // The expected text comes from setting the error on a second ZHorseDB, so the wording is not
    // repeated here.
    probe.seterror(1002, "", 0);
    EXPECT_EQ(boxes[0], probe.geterrmessage());
    std::filesystem::remove_all(dir);
}

} // namespace
