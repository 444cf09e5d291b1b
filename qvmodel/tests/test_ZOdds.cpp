// The odds of a race from its odds record and from the betting terminal's
// odds file: values in tenths with INT_MAX for none, the texts, which source
// answers each bet type, and the popularity lists.
#include "qvmodel/tests/fixture.h"
#include "qvmodel/objects/ZOdds.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Texts are joined without a separator, so a caller must pad each one to the width of its field; a
// text one character short would shift the fields behind it.
std::string join(const std::vector<std::string> &texts)
{
    std::string s;
    for (const std::string &t : texts)
        s += t;
    return s;
}

// The 153 quinella texts in pair order (1-2 .. 1-18, 2-3 .. 17-18): no odds
// but for the given pairs.
std::string pairs(const std::vector<std::pair<std::pair<int, int>, std::string>> &set)
{
    std::vector<std::string> texts;
    // The inner loop starts at a + 1, so a given pair needs its smaller number first: (2,1) would
    // match nothing and be dropped silently. A given text needs seven characters like the default,
    // or the later pairs would no longer stand at multiples of seven.
    for (int a = 1; a <= 18; ++a)
        for (int b = a + 1; b <= 18; ++b) {
            auto given = std::find_if(set.begin(), set.end(), [&](const auto &p) {
                return p.first == std::pair{a, b};
            });
            texts.push_back(given == set.end() ? "-      " : given->second);
        }
    return join(texts);
}

// Stores one odds row for the race. uma holds the 153 * 7 = 1071 characters of pairs(), cut into
// UMA01 to UMA17: horse 1 takes 17 texts (119 characters) at 0, horse 2 takes 16 (112) at 119,
// horse 17 one (7) at 1064. The loop moves at on before it raises a, so each step is the length
// just taken.
void add_odds(const char *table, const char *race, int runners, const std::string &tan, const std::string &waku,
              const std::string &uma)
{
    using qv::test::lit;
    qv::test::Columns row{{"RACECD", lit(race)},  {"YMFLG", lit("1")},
                          {"MTIME", lit("1530")}, {"TOSU", std::to_string(runners)},
                          {"TAN", lit(tan)},      {"WAKU", lit(waku)}};
    // UMAnn: horse nn with the horses after it.
    for (int a = 1, at = 0; a <= 17; at += 7 * (18 - a), ++a)
        row.emplace_back(qv::format("UMA%02d", a), lit(uma.substr(static_cast<std::size_t>(at), 7u * (18 - a))));
    row.emplace_back("MKDATE", "20021207");
    qv::test::insert_row(table, row);
}

// Place 05, date 20021208, race 11. The terminal's file name holds the same parts with the date
// first, so a change here must also be made in terminal() and in the header lines the tests write.
constexpr const char *kRace = "052002120811";

// Ten runners (and an eleventh beyond them): 12.3, a mark, scratched, none,
// blank, 2.5, 12.3, 123.4, 5.6, 7.8.
const std::string kWin =
    join({"00123", "*    ", "/    ", "-    ", "     ", "00025", "00123", "01234", "00056", "00078", "00001"});

// Bracket quinella texts in pair order (1-1 .. 1-8, 2-2 .. 8-8): (1,1) 50.0,
// (1,2) 10.0, (2,2) scratched, (8,8) 5.0, the others blank.
std::string brackets()
{
    // 36 = 8 + 7 + ... + 1 pairs, as a bracket can pair with itself. With five characters each,
    // (1,1) is index 0, (1,8) index 7, (2,2) index 8 and (8,8) index 35.
    std::string w(36 * 5, ' ');
    // Each replacement puts five characters in place of five, so the string keeps its 180
    // characters.
    for (auto [index, text] : {std::pair{0, "00500"}, {1, "00100"}, {8, "/    "}, {35, "00050"}})
        w.replace(static_cast<std::size_t>(index) * 5, 5, text);
    return w;
}

// Each test starts with one odds record in QVYODDS, the table that answers when the last
// constructor argument is false. QVKODDS answers when it is true and has no row for the race until
// a test adds one. A terminal file exists only after a call of terminal().
class Odds : public qv::test::Installation {
protected:
    void SetUp() override
    {
        qv::test::Installation::SetUp();
        open();
        // (17,18) holds a valid 2.0 although the race has ten runners, so a reader that ignores
        // the runner count is caught.
        add_odds("QVYODDS", kRace, 10, kWin, brackets(),
                 pairs({{{1, 2}, "0000300"},
                        {{9, 10}, "0012345"},
                        {{17, 18}, "0000020"},
                        {{2, 3}, "*      "},
                        {{3, 4}, "/      "}}));
    }
    void TearDown() override
    {
        set_patpath("");
        qv::test::Installation::TearDown();
    }
    // The terminal's odds file of the race in a terminal folder.
    void terminal(const std::string &text)
    {
        // The slash at the end is needed because the file name is appended directly.
        std::string folder = dir + "/pat/";
        std::filesystem::create_directories(folder);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a ZOdds reads it. Opening truncates, so a second call replaces the first text;
        // binary mode keeps the \r\n as written.
        std::ofstream(folder + "OD2002120805" + "11.JRA", std::ios::binary) << text;
        set_patpath(folder.c_str());
    }
};

TEST_F(Odds, ValuesAndTextsOfTheRecord)
{
    ZOdds odds(&db, kRace, 10, false);
    EXPECT_TRUE(odds.isexist());
    EXPECT_FALSE(odds.ispatexist());
    EXPECT_TRUE(odds.is_umaren());
    EXPECT_EQ(odds.desc(), "予想オッズ");
    // INT_MAX in tenths also stands for an expected result of false. 1234 tenths read "123", since
    // odds of 100.0 and more lose their decimal. Horse 11 has "00001" in the record but lies
    // beyond the ten runners, so it must answer like the impossible numbers 0, 19 and -1.
    struct Case {
        int horse, tenths;
        const char *text;
    } wins[] = {{1, 123, "12.3"}, {2, INT_MAX, "☆"}, {3, INT_MAX, "ﾄﾘｹｼ"}, {4, INT_MAX, ""},
                {5, INT_MAX, ""}, {6, 25, "2.5"},    {8, 1234, "123"},     {11, INT_MAX, ""},
                {0, INT_MAX, ""}, {19, INT_MAX, ""}, {-1, INT_MAX, ""}};
    for (const Case &c : wins) {
        // Starts at 0 so that INT_MAX afterwards proves that the failed call wrote its output.
        int v = 0;
        EXPECT_EQ(odds.tansho(c.horse, v), c.tenths != INT_MAX) << c.horse;
        EXPECT_EQ(v, c.tenths) << c.horse;
        EXPECT_EQ(odds.tansho(c.horse), c.text) << c.horse;
    }
    int v = 0, hi = 0;
    EXPECT_TRUE(odds.wakuren(1, 1, v));
    EXPECT_EQ(v, 500);
    EXPECT_EQ(odds.wakuren(1, 2), "10.0");
    EXPECT_EQ(odds.wakuren(8, 8), "5.0");
    EXPECT_EQ(odds.wakuren(2, 2), "ﾄﾘｹｼ");
    // Bracket pairs are stored with a <= b, and a reversed pair is refused, not swapped: (1,2) has
    // odds, (2,1) has none.
    EXPECT_FALSE(odds.wakuren(2, 1, v)) << "a > b";
    EXPECT_EQ(v, INT_MAX);
    EXPECT_FALSE(odds.wakuren(0, 1, v));
    EXPECT_FALSE(odds.wakuren(8, 9, v));
    EXPECT_TRUE(odds.umaren(1, 2, v));
    EXPECT_EQ(v, 300);
    EXPECT_EQ(odds.umaren(9, 10), "1234");
    EXPECT_EQ(odds.umaren(2, 3), "☆");
    EXPECT_FALSE(odds.umaren(2, 1, v));
    EXPECT_FALSE(odds.umaren(17, 18, v)) << "beyond the runners";
    EXPECT_EQ(v, INT_MAX);
    // Place, wide, exacta and trio come from the terminal only.
    EXPECT_FALSE(odds.fukusho(1, v, hi));
    // A failed range query resets both bounds, here overwriting the 300-tenths-era value of v and
    // the initial 0 of hi.
    EXPECT_EQ(v, INT_MAX);
    EXPECT_EQ(hi, INT_MAX);
    EXPECT_EQ(odds.fukusho(1), "");
    EXPECT_FALSE(odds.wide(1, 2, v, hi));
    EXPECT_FALSE(odds.umatan(1, 2, v));
    EXPECT_FALSE(odds.sanren(1, 2, 3, v));

    // Asking for final odds does not fall back to the QVYODDS record, and a missing record leaves
    // the error code at 0.
    ZOdds none(&db, kRace, 10, true);
    EXPECT_FALSE(none.isexist()) << "no final odds";
    EXPECT_EQ(none.desc(), "");
    EXPECT_FALSE(none.tansho(1, v));
    EXPECT_EQ(none.ninki_tancnt(), 0);
    EXPECT_EQ(db.geterrorcode(), 0);
}

TEST_F(Odds, FinalOddsAreDescribedByTheirTime)
{
    // pairs({}) fills the quinella columns with "-" texts, so the record exists while is_umaren()
    // is false.
    add_odds("QVKODDS", kRace, 10, kWin, brackets(), pairs({}));
    ZOdds odds(&db, kRace, 10, true);
    EXPECT_TRUE(odds.isexist());
    EXPECT_FALSE(odds.is_umaren()) << "no quinella text holds a digit";
    EXPECT_EQ(odds.desc(), "15:30発表");
}

TEST_F(Odds, PopularityListsOfTheRecord)
{
    ZOdds odds(&db, kRace, 10, false);
    // 2.5 (6), 5.6 (9), 7.8 (10), 12.3 (1), 12.3 (7), 123.4 (8), the mark (2).
    const int order[] = {6, 9, 10, 1, 7, 8, 2};
    // Ten runners less the scratched 3, the "-" of 4 and the blank 5 leave seven. Equal odds go by
    // horse number (1 before 7), and a mark sorts behind the numbers because its odds are INT_MAX.
    ASSERT_EQ(odds.ninki_tancnt(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(odds.ninki_tansho(i).num[0], order[i]) << i;
    ZOdds::Entry first = odds.ninki_tansho(0);
    EXPECT_EQ(first.odds, 25);
    EXPECT_EQ(first.text, "2.5");
    ZOdds::Entry mark = odds.ninki_tansho(6);
    EXPECT_EQ(mark.odds, INT_MAX);
    EXPECT_EQ(mark.text, "☆");
    // An index past the end gives an entry with horse 0 and no odds.
    ZOdds::Entry past = odds.ninki_tansho(7);
    EXPECT_EQ(past.num[0], 0);
    EXPECT_EQ(past.odds, INT_MAX);
    EXPECT_EQ(past.text, "");
    EXPECT_EQ(odds.ninki_fukusho(0).num[0], 6) << "place follows the win list";
    EXPECT_EQ(odds.ninki_fukusho(0).odds, INT_MAX);

    ASSERT_EQ(odds.ninki_wakcnt(), 3);
    // The two brackets are folded into one number: 8 * 10 + 8 = 88. (8,8) at 5.0 comes first,
    // (1,2) at 10.0 next and (1,1) at 50.0 last; the scratched (2,2) is left out.
    EXPECT_EQ(odds.ninki_wakuren(0).num[0] * 10 + odds.ninki_wakuren(0).num[1], 88);
    EXPECT_EQ(odds.ninki_wakuren(2).num[0] * 10 + odds.ninki_wakuren(2).num[1], 11);

    // (1,2) 30.0, (9,10) 1234, the mark (2,3); (17,18) is beyond the runners.
    ASSERT_EQ(odds.ninki_umacnt(), 3);
    EXPECT_EQ(odds.ninki_umaren(0).num[1], 2);
    EXPECT_EQ(odds.ninki_umaren(1).num[0], 9);
    EXPECT_EQ(odds.ninki_umaren(2).text, "☆");
    EXPECT_EQ(odds.ninki_wide(0).num[0], 1) << "the quinella pairs, without wide odds in their order";
    EXPECT_EQ(odds.ninki_wide(2).num[1], 3);
    EXPECT_EQ(odds.ninki_wide(2).odds, INT_MAX);
    EXPECT_EQ(odds.ninki_utncnt(), 0);
    EXPECT_EQ(odds.ninki_srfcnt(), 0);
}

TEST_F(Odds, TheTerminalsOddsComeFirst)
{
    // The header holds race code, time and status. Each further line holds a bet type, three
    // numbers (00 when unused), and low and high odds in tenths. Types here are 0 win, 1 place, 3
    // quinella, 4 wide, 5 exacta and 6 trio. Several types have their higher odds first, so the
    // lists below must sort.
    terminal("052002120811 1542 1\r\n"
             "0 03 00 00 00045 00045\r\n"
             "0 01 00 00 00032 00032\r\n"
             "1 03 00 00 00012 00018\r\n"
             "1 01 00 00 00095 00105\r\n"
             "3 01 03 00 00210 00210\r\n"
             "3 03 07 00 *     *    \r\n"
             "4 03 07 00 00032 00051\r\n"
             "4 01 03 00 00015 00022\r\n"
             "5 07 03 00 00990 00990\r\n"
             "5 03 07 00 00540 00540\r\n"
             "6 01 03 07 12345 12345\r\n");
    ZOdds odds(&db, kRace, 10, false);
    EXPECT_TRUE(odds.ispatexist());
    EXPECT_EQ(odds.desc(), "JRA PATオッズ 15:42現在");
    for (int t : {0, 1, 3, 4, 5, 6})
        EXPECT_TRUE(odds.ispattype(t)) << t;
    EXPECT_FALSE(odds.ispattype(2));
    int v = 0, hi = 0;
    EXPECT_TRUE(odds.tansho(3, v));
    EXPECT_EQ(v, 45);
    // The record has 2.5 for horse 6, but a source answers a bet type as a whole; gaps are not
    // filled horse by horse.
    EXPECT_FALSE(odds.tansho(6, v)) << "the terminal has no win odds of horse 6";
    EXPECT_TRUE(odds.fukusho(3, v, hi));
    EXPECT_EQ(v, 12);
    EXPECT_EQ(hi, 18);
    EXPECT_EQ(odds.fukusho(3), "1.2-1.8");
    EXPECT_EQ(odds.fukusho(1), "9.5-10") << "place odds of 10.0 and more without a decimal";
    EXPECT_EQ(odds.wide(3, 7), "3.2-5.1");
    EXPECT_FALSE(odds.wide(7, 3, v, hi));
    EXPECT_EQ(odds.umaren(1, 3), "21.0");
    EXPECT_EQ(odds.umaren(3, 7), "☆");
    EXPECT_FALSE(odds.umaren(1, 2, v)) << "the terminal holds quinella odds: the record is not asked";
    EXPECT_EQ(odds.wakuren(1, 1), "50.0") << "the terminal has no bracket odds: the record's";
    // Exacta pairs keep their order, so 7-3 (99.0) and 3-7 (54.0) are two different bets.
    EXPECT_TRUE(odds.umatan(7, 3, v));
    EXPECT_EQ(v, 990);
    EXPECT_EQ(odds.umatan(3, 7), "54.0");
    EXPECT_FALSE(odds.umatan(3, 3, v));
    EXPECT_EQ(odds.sanren(1, 3, 7), "1234");
    EXPECT_FALSE(odds.sanren(3, 1, 7, v));

    ASSERT_EQ(odds.ninki_tancnt(), 2);
    EXPECT_EQ(odds.ninki_tansho(0).num[0], 1);
    // The place list follows the win odds: horse 1 (win 3.2, place 9.5) stands before horse 3 (win
    // 4.5, place 1.2).
    EXPECT_EQ(odds.ninki_fukusho(0).text, "9.5-10");
    EXPECT_EQ(odds.ninki_fukusho(1).odds, 12);
    EXPECT_EQ(odds.ninki_fukusho(1).high, 18);
    ASSERT_EQ(odds.ninki_umacnt(), 2);
    EXPECT_EQ(odds.ninki_umaren(1).text, "☆");
    EXPECT_EQ(odds.ninki_wide(0).num[0], 1) << "wide 1-3 1.5 before 3-7 3.2";
    EXPECT_EQ(odds.ninki_wide(0).text, "1.5-2.2");
    ASSERT_EQ(odds.ninki_utncnt(), 2);
    EXPECT_EQ(odds.ninki_umatan(0).num[0], 3);
    EXPECT_EQ(odds.ninki_umatan(0).num[1], 7);
    ASSERT_EQ(odds.ninki_srfcnt(), 1);
    EXPECT_EQ(odds.ninki_sanren(0).num[2], 7);
    EXPECT_EQ(odds.ninki_wakcnt(), 3) << "brackets from the record";
}

TEST_F(Odds, WinOddsOfATerminalWithStatusZeroComeFromTheRecord)
{
    terminal("052002120811 1542 0\r\n"
             "0 03 00 00 00045 00045\r\n"
             "1 03 00 00 00012 00018\r\n");
    // Horse 1 is in the record but not among the terminal's win lines, so 123 can only have come
    // from the record.
    ZOdds odds(&db, kRace, 10, false);
    int v = 0;
    EXPECT_TRUE(odds.tansho(1, v));
    EXPECT_EQ(v, 123);
    EXPECT_EQ(odds.ninki_tancnt(), 7);
    EXPECT_EQ(odds.fukusho(3), "1.2-1.8") << "place odds are the terminal's whatever its status";
}

TEST_F(Odds, TerminalOddsAloneAndADamagedFile)
{
    // The file is named for race 11 but its header says race 12, and that mismatch makes the whole
    // file unusable.
    terminal("052002120812 1542 1\r\n"
             "0 03 00 00 00045 00045\r\n");
    ZOdds damaged(&db, kRace, 10, false);
    EXPECT_FALSE(damaged.ispatexist());
    EXPECT_EQ(db.geterrorcode(), 1002) << "a terminal file that cannot be read is a failure";
    int v = 0;
    EXPECT_TRUE(damaged.tansho(1, v)) << "the record still answers";

    // The noted 1002 would otherwise still stand at the last check of this test.
    db.clearerror();
    terminal("052002120811 0905 1\r\n"
             "0 03 00 00 00045 00045\r\n");
    ZOdds alone(&db, kRace, 10, true);
    EXPECT_TRUE(alone.isexist()) << "no final odds, but the terminal's";
    EXPECT_EQ(alone.desc(), "JRA PATオッズ 9:05現在");
    EXPECT_TRUE(alone.tansho(3, v));
    // With final odds asked for, the 50.0 of the QVYODDS record is not used for the type the
    // terminal lacks.
    EXPECT_FALSE(alone.wakuren(1, 1, v));
    EXPECT_EQ(db.geterrorcode(), 0);
}

} // namespace
