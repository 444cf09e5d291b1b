// The search-result grids and header pages without widgets: the six
// layouts, the cells and keys of rows made from hand-made records, the
// reverse order of races and runs, the clicks, the run grid under the
// career-display string, the header tables and the printed condition text.
#include "qvdesk/find_cells.h"
#include "qvmodel/objects/ZHorseList.h"
#include "qvmodel/objects/ZJockeyList.h"
#include "qvmodel/objects/ZRaceList.h"
#include "qvmodel/objects/ZSireList.h"
#include "qvmodel/tests/fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace qv::desk;
namespace rec = qv::base::rec;
using qv::test::Rec;

// The colours hold red in the lowest byte and blue in the highest of the three, so 0x0000FF is red
// and 0xFF0000 is blue.
constexpr std::uint32_t kBlack = 0, kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x008000;

// Fills a fresh query, so no text or colour of an earlier cell can linger in it. A refused cell is
// reported as a failure, but the query is still returned and the test goes on.
ZbGridCellQuery cell_of(const std::function<bool(ZbGridCellQuery &)> &f)
{
    ZbGridCellQuery q;
    EXPECT_TRUE(f(q));
    return q;
}

TEST(FindLayouts, ColumnsFixedColumnsAndTitles)
{
    // The number of columns, how many of them are fixed, and the first and last title pin down
    // each layout without listing all its titles.
    struct Case {
        int kind, columns, fixed;
        const char *first, *last, *title;
    } cases[] = {
        {13, 26, 1, "馬名", "障害ダ", "競走馬検索結果"},     {14, 12, 1, "馬名", "重馬場巧拙", "種牡馬検索結果"},
        {15, 21, 1, "騎手名", "累計複勝率", "騎手検索結果"}, {16, 18, 1, "調教師名", "累計複勝率", "厩舎検索結果"},
        {17, 27, 4, "日付", "人", "成績検索結果"},           {18, 34, 4, "日付", "備考", "戦歴検索結果"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(find::column_count(c.kind), c.columns) << c.kind;
        EXPECT_EQ(find::fixed_columns(c.kind), c.fixed) << c.kind;
        EXPECT_EQ(find::kind_title(c.kind), c.title);
        ZbGridCellQuery first, last;
        ASSERT_TRUE(find::title_cell(c.kind, 0, first));
        ASSERT_TRUE(find::title_cell(c.kind, c.columns - 1, last));
        EXPECT_EQ(first.text, c.first) << c.kind;
        EXPECT_EQ(last.text, c.last) << c.kind;
        EXPECT_EQ(first.text_color, kBlack);
        EXPECT_EQ(first.back_color, kWhite);
        EXPECT_EQ(first.link, 0) << "titles are never links";
        ZbGridCellQuery outside;
        // Valid columns run from 0 to the count less one, so the count itself is the first column
        // to be refused.
        EXPECT_FALSE(find::title_cell(c.kind, c.columns, outside)) << c.kind;
        // Even an empty career-display string must give one width for each column.
        EXPECT_EQ(find::initial_widths(c.kind, "").size(), static_cast<std::size_t>(c.columns));
    }
    // Kind 12 is not one of the six search grids and gets an empty title.
    EXPECT_EQ(find::kind_title(12), "");
    ZbGridCellQuery q;
    ASSERT_TRUE(find::title_cell(17, 3, q));
    EXPECT_EQ(q.text, "レース名");
    // Bold belongs to single titles, not to the title row as a whole: this one is bold and column
    // 14 of the horse grid, checked next, is not.
    EXPECT_EQ(q.bold, 1);
    EXPECT_EQ(q.format, qv::dt::center);
    ASSERT_TRUE(find::title_cell(13, 14, q));
    EXPECT_EQ(q.text, "本賞金");
    EXPECT_EQ(q.bold, 0);
    EXPECT_EQ(q.format, qv::dt::left) << "the title left, its numbers right";
}

using HorseCells = qv::test::Today;

TEST_F(HorseCells, EveryColumnOfAHorse)
{
    Rec<rec::qvbumarec> r = qv::test::sample_horse();
    ZHorseList row(nullptr, r.as<_tagQVBUMAREC>());
    // text2 is the value behind the text, used for sorting or as the code of a link. Money is kept
    // in thousands of yen, so 150000 shows as 1億5000万円. Rates are kept in tenths of a percent, so
    // 400 shows as 40.0％.
    struct Case {
        int column;
        std::string text, text2;
        unsigned align;
        short link;
    } cases[] = {
        {0, "サクラローレル", "1998101", qv::dt::left, 1},
        {1, "牡", "", qv::dt::center, 0},
        {2, " 7", "", qv::dt::center, 0},
        {6, "(南)境勝太郎", "", qv::dt::left, 0},
        {9, "Saint Cyrien", "", qv::dt::left, 0},
        {14, "1億5000万円", "150000", qv::dt::right, 0},
        {15, "1億2345万6000円", "123456", qv::dt::right, 0},
        {18, "100万5000円", row.getaddplizenum() ? std::to_string(row.getaddplizenum()) : "0", qv::dt::right, 0},
        {19, "40.0％", "400", qv::dt::right, 0},
        {21, "5-3-2-10", "", qv::dt::right, 0},
        {22, "◎", "000", qv::dt::center, 0},
        {23, "○", "001", qv::dt::center, 0},
        {24, "△", "002", qv::dt::center, 0},
        {25, "", "009", qv::dt::center, 0},
    };
    for (const Case &c : cases) {
        const ZbGridCellQuery q = cell_of([&](ZbGridCellQuery &x) { return find::horse_cell(row, c.column, x); });
        EXPECT_EQ(q.text, c.text) << c.column;
        EXPECT_EQ(q.text2, c.text2) << c.column;
        EXPECT_EQ(q.format, c.align) << c.column;
        EXPECT_EQ(q.link, c.link) << c.column;
        EXPECT_EQ(q.bold, 0) << "no data cell is bold";
        EXPECT_EQ(q.text_color, kBlack);
    }
    ZbGridCellQuery q;
    // The horse grid has columns 0 to 25, so one step past either end must be refused.
    EXPECT_FALSE(find::horse_cell(row, 26, q));
    EXPECT_FALSE(find::horse_cell(row, -1, q));
}

TEST(FindKeys, AptitudeMarksSortBestFirstAndEmptyLast)
{
    std::vector<std::string> keys;
    // Given out of order, with one mark the grid does not know. "x" gets the same key as the empty
    // text, 009, and so sorts last with it.
    for (const char *m : {"", "△", "◎", "x", "○"})
        keys.push_back(find::aptitude_key(m));
    // The keys all have three digits, so sorting them as text gives the same order as sorting them
    // as numbers.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"000", "001", "002", "009", "009"}));
}

TEST(FindRows, RacesAndRunsListTheirResultInReverse)
{
    // Three races in ascending date order: the third in row 1.
    for (int kind : {17, 18}) {
        // Rows count from 1 and results from 0. Races and runs take the count less the row: of
        // three results, row 1 shows index 2 and row 3 shows index 0.
        EXPECT_EQ(find::row_index(kind, 1, 3), 2) << kind;
        EXPECT_EQ(find::row_index(kind, 3, 3), 0) << kind;
    }
    for (int kind : {13, 14, 15, 16}) {
        // The other four grids keep the order of their result, so the index is the row less 1.
        EXPECT_EQ(find::row_index(kind, 1, 3), 0) << kind;
        EXPECT_EQ(find::row_index(kind, 3, 3), 2) << kind;
    }
}

TEST(FindClicks, TitlesSortByTheirKindAndLinksSendTheirCode)
{
    // Row 0 is the title row, where a click gives a column and a mode to sort by. A data row gives
    // sort_column -1 and, in a link column, the link's number with text2 as the code. Link 0 with
    // an empty code means the click opens nothing.
    struct Case {
        int kind, column, row;
        const char *text2;
        long sort_column;
        int mode, link;
        std::string code;
    } cases[] = {
        {13, 0, 0, "", 0, 0, 0, ""},                // 馬名: text
        {13, 2, 0, "", 2, 1, 0, ""},                // 年齢: a number, 9 before 10
        {13, 22, 0, "", 22, 2, 0, ""},              // aptitude: its key
        {13, 14, 0, "", 14, 3, 0, ""},              // 本賞金: its key as a number
        {13, 0, 4, "1998101", -1, 0, 1, "1998101"}, // a name opens the horse
        {13, 1, 4, "", -1, 0, 0, ""},               // 性別 does nothing
        {13, 0, -1, "1998101", -1, 0, 0, ""},       // a negative row does nothing
        {14, 0, 2, "0001234", -1, 0, 2, "0001234"}, // a sire
        {15, 0, 2, "00666", -1, 0, 3, "00666"},     // a jockey
        {16, 0, 2, "01001", -1, 0, 4, "01001"},     // a stable
        {17, 3, 2, "052002120811", -1, 0, 6, "052002120811"},
        {17, 0, 2, "052002120811", -1, 0, 0, ""}, // the race date is no link
        {17, 2, 0, "", 2, 1, 0, ""},
        {18, 0, 2, "052002120811", -1, 0, 6, "052002120811"}, // a run's date opens its race
        {18, 5, 2, "2000101", -1, 0, 1, "2000101"},
        {18, 12, 2, "00666", -1, 0, 3, "00666"},
        {18, 32, 2, "01001", -1, 0, 4, "01001"},
        {18, 10, 0, "", 10, 2, 0, ""},
        {18, 34, 0, "", -1, 0, 0, ""}, // outside the table
    };
    for (const Case &c : cases) {
        // Only the column, the row and text2 are filled in, so click() must know the link columns
        // from the kind. Column 0 with a race code opens the race in grid 18 but does nothing in
        // grid 17.
        ZbGridClickInfo info;
        info.column = c.column;
        info.row_id = c.row;
        info.text2 = c.text2;
        const find::Click k = find::click(c.kind, info);
        EXPECT_EQ(k.sort_column, c.sort_column) << c.kind << " " << c.column;
        EXPECT_EQ(k.sort_mode, c.mode) << c.kind << " " << c.column;
        EXPECT_EQ(k.link, c.link) << c.kind << " " << c.column;
        EXPECT_EQ(k.code, c.code) << c.kind << " " << c.column;
    }
}

using OtherRows = qv::test::Today;

TEST_F(OtherRows, SireJockeyAndRaceCells)
{
    using sr = rec::sirerec;
    // The long field holds four counts of four digits: 12, 8, 6 and 150. Their sum is 176, and 12
    // of 176 is 6.8 percent, which is the rate checked below with the key 68.
    Rec<sr> s{{sr::SYUBOCD, "0001234"}, {sr::TBAMEI, "サンデーサイレンス"}, {sr::SEINEN, "1986"}, {sr::TDAT, "1"},
              {sr::TOMO, "3"},          {sr::SNEN2, "0012000800060150"}};
    ZSireList sire(nullptr, s.as<_tagSIREREC>());
    EXPECT_EQ(cell_of([&](ZbGridCellQuery &q) { return find::sire_cell(sire, 3, q); }).text, "1986年");
    const ZbGridCellQuery rate = cell_of([&](ZbGridCellQuery &q) { return find::sire_cell(sire, 7, q); });
    EXPECT_EQ(rate.text, "6.8％");
    EXPECT_EQ(rate.text2, "68");
    EXPECT_EQ(cell_of([&](ZbGridCellQuery &q) { return find::sire_cell(sire, 10, q); }).text2, "000");

    using jr = rec::jockeyrec;
    // The total splits into groups of three digits, 100, 050, 040 and 200, shown as 100-50-40-200.
    // The prize is in thousands of yen, so 1234567 becomes 12億3456万7000円.
    Rec<jr> j{{jr::BKISYCD, "00666"}, {jr::KISYU, "武豊"},      {jr::SENEGAHI, "19690315"},
              {jr::HATUMEN, "1987"},  {jr::HONSHOU, "1234567"}, {jr::TOTAL, "100050040200"}};
    ZJockeyList jockey(nullptr, j.as<_tagJOCKEYREC>());
    const ZbGridCellQuery name = cell_of([&](ZbGridCellQuery &q) { return find::jockey_cell(jockey, 0, q); });
    EXPECT_EQ(name.text, "武豊");
    // The code stays text with its leading zeros, because the click passes it on as it stands.
    EXPECT_EQ(name.text2, "00666");
    EXPECT_EQ(name.link, 1);
    const ZbGridCellQuery prize = cell_of([&](ZbGridCellQuery &q) { return find::jockey_cell(jockey, 9, q); });
    EXPECT_EQ(prize.text, "12億3456万7000円");
    EXPECT_EQ(prize.text2, "1234567");
    EXPECT_EQ(cell_of([&](ZbGridCellQuery &q) { return find::jockey_cell(jockey, 11, q); }).text, "100-50-40-200");
    ZbGridCellQuery none;
    // The jockey grid ends at column 20, so 21 is refused.
    EXPECT_FALSE(find::jockey_cell(jockey, 21, none));

    using rm = rec::racermrec;
    Rec<rm> r{{rm::RACECD, "052002120811"}, {rm::NE, "2002"}, {rm::TOSU, "16"}};
    ZRaceList race(nullptr, r.as<_tagRACERMREC>(), false);
    const ZbGridCellQuery date = cell_of([&](ZbGridCellQuery &q) { return find::race_cell(race, 0, q); });
    // getdate() packs year, month and day into one number. 20021231, for instance, splits into
    // 2002, then 200212 % 100 = 12, then 31.
    EXPECT_EQ(date.text,
              qv::format("%4d/%02d/%02d", race.getdate() / 10000, race.getdate() / 100 % 100, race.getdate() % 100));
    EXPECT_EQ(date.text2, "052002120811") << "the date sorts by the race code";
    EXPECT_EQ(cell_of([&](ZbGridCellQuery &q) { return find::race_cell(race, 4, q); }).text, "16");
    const ZbGridCellQuery title = cell_of([&](ZbGridCellQuery &q) { return find::race_cell(race, 3, q); });
    EXPECT_EQ(title.link, 1);
    EXPECT_EQ(title.format, qv::dt::left);
}

TEST_F(OtherRows, PopularityColoursOfTheRaceGrid)
{
    using rm = rec::racermrec;
    // The filled payouts differ only in their last digit, which runs from 1 to 4. The first three
    // get a colour of their own; the fourth and a blank payout stay black.
    struct Case {
        const char *payout;
        std::uint32_t colour;
    } cases[] = {{"03050001230001", kRed},
                 {"03050001230002", kBlue},
                 {"03050001230003", kGreen},
                 {"03050001230004", kBlack},
                 {"              ", kBlack}};
    for (const Case &c : cases) {
        Rec<rm> r{{rm::RACECD, "052002120811"}, {rm::UHAI1, c.payout}};
        ZRaceList race(nullptr, r.as<_tagRACERMREC>(), false);
        const ZbGridCellQuery q = cell_of([&](ZbGridCellQuery &x) { return find::race_cell(race, 16, x); });
        // The text is compared with the row's own getter, so this test fixes the colour and the
        // alignment, not the wording.
        EXPECT_EQ(q.text, race.getumanin()) << c.payout;
        EXPECT_EQ(q.text_color, c.colour) << c.payout;
        EXPECT_EQ(q.format, qv::dt::right);
    }
}

TEST(FindRunGrid, CareerDisplayStringHidesAndRestores)
{
    // A string of thirty '1' characters shows all the optional columns; changing one character
    // below hides just one of them.
    const std::string shown(30, '1');
    std::string hidden = shown;
    hidden[4] = '0';
    const std::vector<long> w = find::initial_widths(18, hidden);
    ZbGridCellQuery t;
    ASSERT_TRUE(find::title_cell(18, 10, t));
    EXPECT_EQ(t.text, "人");
    EXPECT_EQ(w[10], 0) << "character 4 hides 人";
    // The neighbour keeps its default of 20, so the '0' acts on one column alone.
    EXPECT_EQ(w[11], 20);
    EXPECT_EQ(find::initial_widths(18, "")[10], 20) << "a short string: the default";
    EXPECT_EQ(find::initial_widths(18, "1111x")[10], 20) << "another character than '0' shows";
    std::vector<long> current = w;
    current[11] = 35; // dragged
    // The current widths go in along with the new string. Column 10 was hidden with width 0 and
    // returns to its default of 20, while the dragged 35 is carried over.
    const std::vector<long> back = find::run_layout().applied_widths(shown, current);
    EXPECT_EQ(back[10], 20);
    EXPECT_EQ(back[11], 35) << "a width the user set stays";
    EXPECT_EQ(find::initial_widths(13, hidden)[10], 180) << "the entity grids know no options";
}

// Serves as the text measure for the header tables. One byte counts as one unit, so the widths
// expected of ASCII lines can be counted by hand.
int bytes(const std::string &s) { return static_cast<int>(s.size()); }

// Finds the cell that begins at this row and column, and gives null if none does. Callers use the
// result without a test, so ask only for cells the table has.
const HeaderCell *cell_at(const HeaderTable &t, int row, int column)
{
    for (const HeaderCell &c : t.cells)
        if (c.row == row && c.first == column)
            return &c;
    return nullptr;
}

TEST(FindHeader, TablesOfEveryPageKind)
{
    // The expected row count of each table from left to right. The closing 1 is the table holding
    // the number of results.
    struct Case {
        int page_kind;
        std::vector<int> rows;
    } cases[] = {{0, {6, 6, 4, 3, 1}}, {1, {6, 3, 3, 1}},    {2, {6, 3, 4, 1}},   {3, {3, 3, 4, 1}},
                 {4, {5, 5, 5, 7, 1}}, {5, {4, 5, 5, 7, 1}}, {6, {2, 5, 5, 7, 1}}};
    const std::vector<std::string> lines(22);
    for (const Case &c : cases) {
        const std::vector<HeaderTable> t = find::condition_tables(c.page_kind, lines, 12, true, bytes);
        ASSERT_EQ(t.size(), c.rows.size()) << c.page_kind;
        for (std::size_t i = 0; i < t.size(); ++i) {
            EXPECT_EQ(t[i].rows, c.rows[i]) << c.page_kind << " table " << i;
            // Only the first table starts a new line; the others follow beside it.
            EXPECT_EQ(t[i].new_line, i == 0) << "the tables stand on one line";
        }
        const HeaderCell &count = t.back().cells.at(0);
        EXPECT_EQ(count.text, "12件");
        EXPECT_EQ(count.align, 2);
        EXPECT_EQ(t.back().widths, std::vector<int>{12});
        // Without the flag just the count table is dropped, so there is one table less.
        EXPECT_EQ(find::condition_tables(c.page_kind, lines, 12, false, bytes).size(), c.rows.size() - 1)
            << "no count without the flag";
    }
    // Page kinds run from 0 to 6. A kind on either side of that range yields no tables, not an
    // error.
    EXPECT_TRUE(find::condition_tables(7, lines, 1, true, bytes).empty());
    EXPECT_TRUE(find::condition_tables(-1, lines, 1, true, bytes).empty());
}

TEST(FindHeader, ValueColumnsAsWideAsTheirWidestLine)
{
    std::vector<std::string> lines(19);
    lines[0] = std::string(30, 'a');
    // Five characters are fewer than the ten that the value column of table 3 has at least, so
    // this line does not widen it.
    lines[6] = "12.5%";
    std::vector<HeaderTable> t = find::condition_tables(0, lines, 3, true, bytes);
    EXPECT_EQ(t[0].widths, (std::vector<int>{8, 30})) << "a long line widens its column";
    EXPECT_EQ(t[1].widths, (std::vector<int>{6, 16})) << "the minimum";
    EXPECT_EQ(t[3].widths, (std::vector<int>{6, 10}));
    EXPECT_EQ(cell_at(t[0], 0, 0)->text, "競走馬名");
    EXPECT_TRUE(cell_at(t[0], 0, 0)->label);
    EXPECT_EQ(cell_at(t[0], 0, 1)->text, lines[0]);
    EXPECT_EQ(cell_at(t[3], 0, 1)->text, "12.5%");
    EXPECT_EQ(cell_at(t[3], 0, 1)->align, 2) << "horse rates right";
    EXPECT_EQ(cell_at(t[1], 1, 1)->align, 0);

    // Jockeys: table A measures lines 0 to 4 and 12; rates left.
    std::vector<std::string> j(13);
    j[12] = std::string(20, 'b');
    t = find::condition_tables(2, j, 3, true, bytes);
    EXPECT_EQ(t[0].widths, (std::vector<int>{8, 20}));
    EXPECT_EQ(cell_at(t[0], 5, 0)->text, "厩舎");
    EXPECT_EQ(cell_at(t[0], 5, 1)->text, j[12]);
    EXPECT_EQ(cell_at(t[2], 1, 1)->align, 0) << "jockey rates left";
    EXPECT_EQ(cell_at(t[1], 0, 1)->align, 2);
    // Lines missing from the array show empty.
    t = find::condition_tables(3, {}, 0, true, bytes);
    EXPECT_EQ(cell_at(t[0], 0, 1)->text, "");
    EXPECT_EQ(t.back().cells[0].text, "0件");
}

TEST(FindPrint, HorseTextPadsItsLeftColumnToTheLongestValue)
{
    std::vector<std::string> lines(19);
    lines[0] = std::string(30, 'x');
    lines[9] = "1000万円";
    std::vector<std::string> out;
    // The returned number is that of the lines written: title and blank line, twelve rows, the
    // count and a closing blank line, 16 in all.
    EXPECT_EQ(find::condition_text(0, lines, "競走馬検索結果", 5, true, out), 2 + 12 + 1 + 1);
    EXPECT_EQ(out[0], "競走馬検索結果");
    EXPECT_EQ(out[1], " ");
    EXPECT_EQ(out[2], "  競走馬名:" + lines[0] + "  本賞金      :1000万円");
    // An empty value is filled up to the 30 characters of the longest one, so the labels of the
    // right column stay below each other.
    EXPECT_EQ(out[3], "  性別    :" + std::string(30, ' ') + "  獲得賞金    :");
    EXPECT_EQ(out[14], "  検索件数: 5件");
    EXPECT_EQ(out.back(), " ");

    // A by-name result: every line empty but the dam's.
    std::vector<std::string> by_name(19);
    by_name[14] = " ローラローラ";
    // Emptied before the next text so that the indexes count from its title again.
    out.clear();
    find::condition_text(0, by_name, "競走馬検索結果", 2, true, out);
    EXPECT_EQ(out[2], "  競走馬名:" + std::string(24, ' ') + "  本賞金      :") << "at least 24";
    EXPECT_EQ(out[9], "  母馬    : ローラローラ");
}

TEST(FindPrint, RaceBlockAndCountLines)
{
    std::vector<std::string> lines(22);
    lines[0] = "2002/01/01-2002/12/31";
    // With 26 characters this is longer than the usual 24 and so sets the width of the first
    // column in the lower block.
    lines[5] = std::string(26, 'p');
    lines[15] = "100-200";
    std::vector<std::string> out;
    find::condition_text(4, lines, "成績検索結果", 7, true, out);
    // Title and blank line, a block of five rows, a block of seven, then the count and the closing
    // blank line.
    ASSERT_EQ(out.size(), 2u + 5 + 7 + 1 + 1);
    EXPECT_EQ(out[2], "  日付    :2002/01/01-2002/12/31");
    EXPECT_EQ(out[7], "  馬場    :" + lines[5] + "  出走頭数:" + std::string(24, ' ') + "  単勝  :100-200");
    // In the sixth row of the lower block the first two columns have run out. Spaces take the
    // place of the label, 11 wide, and of the value, 26 and 24 wide, which keeps the third column
    // in line.
    EXPECT_EQ(out[12], "           " + std::string(26, ' ') + "           " + std::string(24, ' ') + "  馬単  :");
    EXPECT_EQ(out[14], "  検索件数: 7件");

    out.clear();
    find::condition_text(1, std::vector<std::string>(12), "種牡馬検索結果", 9, true, out);
    // The count is the last line but one, as a blank line closes the text.
    EXPECT_EQ(out[out.size() - 2], "  検索件数        : 9件");
    out.clear();
    // Ten condition rows and the closing blank line. With no title the blank line after it is left
    // out too, so out[0] is already the first condition.
    EXPECT_EQ(find::condition_text(3, std::vector<std::string>(10), "", 9, false, out), 11) << "no title, no count";
    EXPECT_EQ(out[0], "  調教師名        :");
}

using Damaged = qv::test::Today;

TEST_F(Damaged, RecordsOfLeadBytesAndHighBytesMakeEveryCell)
{
    // 0x81 opens a two-byte character in Shift-JIS, so a field filled with it can end in half a
    // character. 0xff is the highest byte value, and 0 leaves each field empty from its first
    // byte.
    for (char fill : {'\x81', '\xff', '\0'}) {
        Rec<rec::qvbumarec> h;
        // Overwrites the whole record, so no field keeps a valid digit, date or code for the cells
        // to lean on.
        std::memset(h.data(), fill, h.bytes().size());
        ZHorseList horse(nullptr, h.as<_tagQVBUMAREC>());
        Rec<rec::sirerec> s;
        std::memset(s.data(), fill, s.bytes().size());
        ZSireList sire(nullptr, s.as<_tagSIREREC>());
        Rec<rec::jockeyrec> j;
        std::memset(j.data(), fill, j.bytes().size());
        ZJockeyList jockey(nullptr, j.as<_tagJOCKEYREC>());
        Rec<rec::racermrec> r;
        std::memset(r.data(), fill, r.bytes().size());
        ZRaceList race(nullptr, r.as<_tagRACERMREC>(), false);
        // Runs to column 26, past the end of the horse, sire and jockey grids and up to the last
        // column of the race grid. The answer must depend on the column alone; the texts made from
        // such records are not checked.
        for (int c = 0; c < 27; ++c) {
            ZbGridCellQuery q;
            EXPECT_EQ(find::horse_cell(horse, c, q), c < 26);
            EXPECT_EQ(find::sire_cell(sire, c, q), c < 12);
            EXPECT_EQ(find::jockey_cell(jockey, c, q), c < 21);
            EXPECT_TRUE(find::race_cell(race, c, q));
        }
    }
}

} // namespace
