// The odds page of a race card and a race result with odds of every bet
// type: the colours of the odds, the win table by number and by
// popularity, the combination grids and lists, the result's kinds, a race
// without odds, and the print lines (the trio list of 18 runners, the cut
// of the names, nothing written past the scratch).
#include "qvdesk/odds_page.h"
#include "qvdesk/tests/page_walk.h"
#include "qvdesk/tests/race_fixture.h"
#include "qvmodel/objects/ZDenma.h"
#include "qvmodel/objects/ZSeiseki.h"

#include <climits>
#include <string>
#include <vector>

namespace {

using qv::desk::build_odds_page;
using qv::desk::odds_colour;
using qv::desk::odds_print_text;
using qv::desk::OddsChoice;
using qv::desk::PageSlot;
using qv::desk::range_colour;
using qv::test::kRaceCode;
using qv::test::kRunners;
using qv::test::tables_of;

// Has namespace scope, so it is constructed before the first test runs and lives until the program
// ends; no test refers to it by name.
const qv::test::FixedPitchPages fixed_pitch;
constexpr qv::ColorRef kRed = qv::rgb(255, 0, 0);
constexpr qv::ColorRef kBlue = qv::rgb(0, 0, 255);
constexpr qv::ColorRef kGreen = qv::rgb(0, 128, 0);
constexpr qv::ColorRef kBlack = 0;

// Odds are held in tenths: 99 is 9.9 and 1000 is 100.0. The cases sit on both sides of each limit,
// red up to 99, blue from 100 to 999, green from 1000. 0 and INT_MAX do not count as odds and come
// out black, though by size alone INT_MAX would be green.
TEST(OddsColours, ByValueAndByTheHighValueOfARange)
{
    struct Case {
        int tenths;
        qv::ColorRef want;
    } cases[] = {{99, kRed}, {100, kBlue}, {999, kBlue}, {1000, kGreen}, {0, kBlack}, {INT_MAX, kBlack}, {1, kRed}};
    for (const Case &c : cases)
        EXPECT_EQ(odds_colour(c.tenths), c.want) << c.tenths;
    // The low value 12 alone would be red; the high value 105 decides.
    EXPECT_EQ(range_colour(12, 105), kBlue) << "1.2 to 10.5 is blue";
    EXPECT_EQ(range_colour(12, 99), kRed);
    // A low value of 0 or INT_MAX makes the whole range black, although the high value 1050 would
    // be green.
    EXPECT_EQ(range_colour(0, 1050), kBlack) << "no low value";
    EXPECT_EQ(range_colour(INT_MAX, 1050), kBlack);
}

class OddsPage : public qv::test::RaceFixture {
protected:
    // Walks the page now in the slot on each call, so after another build_odds_page the table has
    // to be fetched again. An index past the last table gives nullptr; a negative one passes the
    // size check and must not be used.
    const PageTable *table(int i) const
    {
        std::vector<const PageTable *> t = tables_of(slot.page());
        return i < static_cast<int>(t.size()) ? t[static_cast<std::size_t>(i)] : nullptr;
    }
    // Cells lie row by row while the arguments come column first: in a table of 5 columns, column
    // 3 of row 2 is cell 2 * 5 + 3 = 13. Neither the pointer nor the indexes are checked, so
    // assert the table and its size first.
    static const qv::page::TableCell &cell(const PageTable *t, int column, int row)
    {
        return t->cells[static_cast<std::size_t>(row) * t->columns + column];
    }
    PageSlot slot;
};

TEST_F(OddsPage, WinTableByNumberOnARaceCard)
{
    ZDenma card(&db, kRaceCode);
    ASSERT_EQ(card.gethorsecount(), kRunners);
    // The choice holds the card, the result, the bet kind, the order (1 is by popularity) and the
    // axis horse counted from 0. Either the card or the result is given, the other is null.
    ASSERT_EQ(build_odds_page(slot, {&card, nullptr, 0, 0, 0}), 1);
    ASSERT_EQ(tables_of(slot.page()).size(), 3u) << "description, win table, quinella grid";
    EXPECT_EQ(cell(table(0), 0, 0).text, " JRA PATオッズ 15:42現在");
    const PageTable *win = table(1);
    ASSERT_EQ(win->columns, 5);
    // Row 0 holds the headings, so by number horse n stands on row n.
    ASSERT_EQ(win->rows, kRunners + 1);
    EXPECT_EQ(cell(win, 4, 0).text, "複勝");
    struct Case {
        int horse;
        const char *text;
        qv::ColorRef colour;
    } wins[] = {{1, "9.9", kRed}, {2, "10.0", kBlue}, {3, "100", kGreen}, {4, "99.9", kBlue}};
    for (const Case &c : wins) {
        EXPECT_EQ(cell(win, 3, c.horse).text, c.text) << c.horse;
        EXPECT_EQ(cell(win, 3, c.horse).text_color, c.colour) << c.horse;
    }
    EXPECT_EQ(cell(win, 4, 1).text_color, kBlue) << "place odds by the high value";
    EXPECT_EQ(cell(win, 4, 2).text_color, kBlack) << "no low value";
    // Bracket 3 (horses 5 and 6 of 18): black on red; bracket 4 white on blue.
    EXPECT_EQ(cell(win, 0, 5).back_color, kRed);
    EXPECT_EQ(cell(win, 0, 5).text_color, kBlack);
    EXPECT_EQ(cell(win, 1, 7).back_color, kBlue);
    EXPECT_EQ(cell(win, 1, 7).text_color, qv::rgb(255, 255, 255));
    // Asserted because the next lines read through the link. Type 1 is the link kind that opens a
    // horse, and its code has seven digits.
    ASSERT_NE(cell(win, 2, 1).link, nullptr);
    EXPECT_EQ(cell(win, 2, 1).link->info.type, 1);
    EXPECT_STREQ(cell(win, 2, 1).link->info.code1, "0000001");
}

TEST_F(OddsPage, ByPopularityARunnersRowIsItsWinPosition)
{
    ZDenma card(&db, kRaceCode);
    ASSERT_EQ(build_odds_page(slot, {&card, nullptr, 0, 1, 0}), 1);
    const PageTable *win = table(1);
    // 9.9, 10.0, then horses 5 to 18 from 25.0 up, then 99.9 and 100.
    struct Case {
        // Horses 5 to 18 fill rows 3 to 16, so there the row is the horse number less 2. Horses 4
        // and 3, with the highest odds, fall to the last two rows.
        int row, horse;
    } rows[] = {{1, 1}, {2, 2}, {3, 5}, {16, 18}, {17, 4}, {18, 3}};
    for (const Case &c : rows)
        EXPECT_EQ(cell(win, 1, c.row).text, std::to_string(c.horse)) << c.row;
    // By popularity the combinations come as a list and not as a grid: the pair in column 0, its
    // odds in column 1, the first entry below the heading row.
    const PageTable *list = table(2);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(cell(list, 0, 1).text, " 1- 2") << "the favourite pair first";
    EXPECT_EQ(cell(list, 1, 1).text_color, kRed);
}

TEST_F(OddsPage, CombinationGridsByNumber)
{
    ZDenma card(&db, kRaceCode);
    ASSERT_EQ(build_odds_page(slot, {&card, nullptr, 3, 0, 0}), 1);
    const PageTable *exacta = table(1 + 1);
    ASSERT_NE(exacta, nullptr);
    // The first horse a has its odds in column 2a - 1 and the second horse b is row b. Column 5,
    // row 3 is therefore 3 then 3, while column 1, row 2 is 1 then 2.
    EXPECT_EQ(cell(exacta, 2 * 3 - 1, 3).text, " ") << "the exacta diagonal is blank";
    EXPECT_EQ(cell(exacta, 2 * 1 - 1, 2).text, "52.2") << "1 then 2";

    // Axis 2 is horse 3, as the axis counts from 0. The axis table comes in after the description
    // and moves the win table to index 2 and the grid to index 3.
    ASSERT_EQ(build_odds_page(slot, {&card, nullptr, 4, 0, 2}), 1);
    ASSERT_EQ(tables_of(slot.page()).size(), 4u) << "description, axis, win, trio grid";
    EXPECT_EQ(cell(table(1), 1, 0).text, "3");
    const PageTable *trio = table(3);
    // Quinella grid cells: pair (a, b) with a <= 8 at column 2a - 1, row b - a.
    EXPECT_EQ(cell(trio, 2 * 1 - 1, 3 - 1).text, "") << "the axis horse's column is empty";
    // Pair 3-5 is at column 2 * 3 - 1 = 5, row 5 - 3 = 2. A pair that contains the axis horse
    // makes no trio, so its cell stays empty.
    EXPECT_EQ(cell(trio, 2 * 3 - 1, 5 - 3).text, "") << "the axis horse's row is empty";
    EXPECT_EQ(cell(trio, 2 * 1 - 1, 2 - 1).text, "8.8") << "1-2 with axis 3 is the trio 1-2-3";
    EXPECT_EQ(cell(trio, 2 * 1 - 1, 2 - 1).text_color, kRed);

    ASSERT_EQ(build_odds_page(slot, {&card, nullptr, 1, 0, 0}), 1);
    // In the quinella grid this cell is 1-2. Two runners of one bracket can fill the first two
    // places, so the bracket grid starts a step earlier, at 1-1.
    EXPECT_EQ(cell(table(2), 1, 1).text, "6.1") << "bracket 1-1 included";
}

TEST_F(OddsPage, ARaceResultShowsFourColumnsAndKindsTwoToFourTheWinTableAlone)
{
    ZSeiseki result(&db, kRaceCode);
    ASSERT_EQ(result.gethorsecount(), kRunners);
    // Without the description the win table is table 0 here, not table 1 as on a race card.
    ASSERT_EQ(build_odds_page(slot, {nullptr, &result, 0, 0, 0}), 1);
    ASSERT_EQ(tables_of(slot.page()).size(), 2u) << "no description on a result";
    EXPECT_EQ(table(0)->columns, 4);
    for (int kind : {2, 3, 4}) {
        // A return of 0 does not mean an empty slot: the page was built and still holds the win
        // table, and just the combinations are absent.
        EXPECT_EQ(build_odds_page(slot, {nullptr, &result, kind, 0, 0}), 0) << kind;
        EXPECT_EQ(tables_of(slot.page()).size(), 1u) << kind;
    }
}

TEST_F(OddsPage, ARaceWithoutOddsGivesNoPage)
{
    set_patpath("");
    ZDenma card(&db, kRaceCode);
    EXPECT_EQ(build_odds_page(slot, {&card, nullptr, 0, 0, 0}), 0);
    EXPECT_TRUE(tables_of(slot.page()).empty());
    // The line already there shows two rules: new lines are appended to what the vector holds, and
    // the return value is the size of the whole vector, not the number added.
    std::vector<std::string> lines{"head"};
    EXPECT_EQ(odds_print_text(lines, {&card, nullptr, 0, 0, 0}), 1) << "nothing appended";
    // A choice with neither card nor result is refused like a race without odds.
    EXPECT_EQ(build_odds_page(slot, {}), 0);
}

TEST_F(OddsPage, TrioPrintListOfEighteenRunners)
{
    ZDenma card(&db, kRaceCode);
    std::vector<std::string> lines;
    // 18 runners give 18 * 17 * 16 / 6 = 816 trios, set in 12 columns of 68 lines below two
    // heading lines.
    ASSERT_EQ(odds_print_text(lines, {&card, nullptr, 4, 0, 0}), 2 + 68);
    EXPECT_EQ(lines[0], "  [３連複オッズ(馬番順)]");
    EXPECT_EQ(lines[1], "    JRA PATオッズ 15:42現在");
    int entries = 0;
    // A trio such as " 1- 2- 3" has two hyphens three characters apart. Just the first has another
    // one three further on, so each trio counts once. The limit of 52 skips the runners' part at
    // the left, and is tested first so that compare is not called for hyphens there.
    for (const std::string &l : lines)
        for (std::size_t at = l.find('-'); at != std::string::npos; at = l.find('-', at + 1))
            entries += at >= 52 && l.compare(at + 3, 1, "-") == 0;
    EXPECT_EQ(entries, 816);
    EXPECT_EQ(lines[2].substr(52, 14), " 1- 2- 3  8.8 ");
    // A column takes 14 characters and a separator, so the second starts at 52 + 15 = 67. The
    // trios from 1-2 to 1-5 number 16 + 15 + 14 + 13 = 58, which makes 1-6-17 the 69th, or entry
    // 68 counted from 0.
    EXPECT_EQ(lines[2].substr(67, 14), " 1- 6-17  117 ") << "entry 68 heads the second column";
    EXPECT_EQ(lines[2 + 67].size(), 52u + 15 * 11 + 14 - 1) << "twelve columns, the last stripped";

    // Needed because the print function appends.
    lines.clear();
    odds_print_text(lines, {&card, nullptr, 4, 1, 0});
    EXPECT_EQ(lines.size(), 2u + 69) << "by popularity: 69 lines a column";
}

TEST_F(OddsPage, PrintLinesOfTheRunnersCutNamesAtACharacterBoundary)
{
    ZDenma card(&db, kRaceCode);
    std::vector<std::string> lines;
    odds_print_text(lines, {&card, nullptr, 0, 0, 0});
    ASSERT_GE(lines.size(), 3u + kRunners);
    EXPECT_EQ(lines[2].substr(0, 48), "    枠 馬         馬名           単勝     複勝  ");
    // The lengths are in bytes, two to a kana: 1 + 6 + 2 + 8 = 17. An 18th byte would be half of
    // the next character, so the cut falls before it and a space fills the field.
    EXPECT_EQ(lines[3].substr(0, 35), "    1   1 Aテスト01ホースー     9.9") << "19 bytes cut to 17, padded to 18";
    EXPECT_EQ(lines[3].substr(52, 2), "1 ") << "the grid's row label";

    ZSeiseki result(&db, kRaceCode);
    lines.clear();
    odds_print_text(lines, {nullptr, &result, 1, 1, 0});
    EXPECT_EQ(lines[0], "  [枠連オッズ(人気順)]");
    EXPECT_EQ(lines[1].find("複勝"), std::string::npos) << "a result has no place odds";
    EXPECT_EQ(lines[2].substr(31, 4), "9.9|");
    EXPECT_EQ(lines[1].substr(40, 11), " No.  ｵｯｽﾞ ") << "the combination part of a result at column 40";
}

} // namespace
