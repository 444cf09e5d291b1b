// The race-result window's rules without widgets: every cell and key of the
// result grid from a table of runners, the sort of places and changes, the
// results-display flags, the going and pace code, the header's tables and
// the print header's prize and payout block, over a result of the race
// fixture whose payouts the tests set.
#include "qvdesk/result_model.h"
#include "qvdesk/tests/race_fixture.h"
#include "qvmodel/objects/ZSeiseki.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace qv::desk;

// A runner with every column's value set; the cases change one or two.
ZRaceHorse runner()
{
    ZRaceHorse h(nullptr);
    h.chakujun = 1;
    h.chakutext = "１";
    h.waku = 3;
    h.umaban = 5;
    h.honshi = 1;
    h.shutsuba = 0;
    h.horsename = "テストホース";
    h.horsecode = "0000005";
    h.seirei = "牡4";
    h.kinryo = 550;
    h.blinker = 1;
    h.jockeymark = 1;
    h.jockeyshort = "騎手";
    h.jockeycode = "00001";
    h.time = 1334;
    h.chakusa = "クビ";
    h.index = 0;
    // The four corners cover the forms a corner cell can take: 3 is plain, 42 is over the limit of
    // 40 and becomes a red " 2", 0 means no position and gives "-" with key "99", and 12 fills
    // both digits.
    h.tuka[0] = 3;
    h.tuka[1] = 42;
    h.tuka[2] = 0;
    h.tuka[3] = 12;
    h.itidori = "先行";
    h.itidoricode = 2;
    h.zen3f = 355;
    h.kou3f = 0;
    h.ninki = 2;
    h.odds = 99;
    h.training = 4;
    h.batai = 480;
    h.zougen = -12;
    h.centremark = "(栗)";
    h.stablename = "厩舎";
    h.stablecode = "01001";
    h.remarks = "";
    return h;
}

// Five different ids, so that a mixed-up picture shows as a wrong cell text. The cells write them
// as "##" and eight hex digits: 101 is "##00000065" and 105 is "##00000069".
constexpr TrendImages kImages = {101, 102, 103, 104, 105};

// Checks text, second text, colour and alignment of each column for the unchanged runner. The
// second text is a sort key, or the code to open in the linked name columns. Some keys join two
// values: column 10 has the time 1334 followed by column 0's key "0105" (place 01, number 05), so
// equal times fall back to place and then number. Column 1 shows the frame 3 but carries the horse
// number " 5" as its key.
TEST(ResultCells, EveryColumnOfARunner)
{
    struct Case {
        int col;
        const char *text, *key;
        unsigned long colour;
        int align;
    };
    const Case cases[] = {
        {0, "１", "0105", kRed, 1},
        {1, "3", " 5", kBlack, 1},
        {2, " 5", "", kBlack, 1},
        {3, "◎", "01", kBlack, 1},
        {4, "", "99", kBlack, 1},
        {5, "テストホース", "0000005", kBlack, 0},
        {6, "牡4", "", kBlack, 1},
        {7, "55  ", "550", kBlack, 2},
        {8, "Ｂ", "", kBlack, 1},
        {9, "*騎手", "00001", kBlack, 0},
        {10, "1.33.4", "13340105", kBlack, 1},
        {11, "クビ", "13340105", kBlack, 2},
        {12, "-", "", kBlack, 1},
        {13, " 3", "03", kBlack, 1},
        {14, " 2", "02", kRed, 1},
        {15, "-", "99", kBlack, 1},
        {16, "12", "12", kBlack, 1},
        {17, "先行", "002", kBlack, 1},
        {18, "35.5", "355", kBlack, 1},
        {19, "-", "999", kBlack, 1},
        {20, " 2", "02", kBlue, 1},
        {21, "   9.9", "00099", kRed, 1},
        {22, "##00000066", "2", kBlack, 1},
        {23, "480", "", kBlack, 1},
        {24, "-12", " FFFFFFF4", kBlue, 1},
        {25, "(栗)厩舎", "01001", kBlack, 0},
        {26, "", "", kBlack, 0},
    };
    const std::vector<DenmaCell> cells = result_cells(runner(), kImages);
    // Has to stop the test on failure, because the loop indexes the vector by column without a
    // check.
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(kResultColumns));
    for (const Case &c : cases) {
        const DenmaCell &cell = cells[static_cast<std::size_t>(c.col)];
        EXPECT_EQ(cell.text, c.text) << "column " << c.col;
        EXPECT_EQ(cell.second, c.key) << "column " << c.col;
        EXPECT_EQ(cell.text_colour, c.colour) << "column " << c.col;
        EXPECT_EQ(cell.align, c.align) << "column " << c.col;
    }
    EXPECT_TRUE(cells[5].link);
    EXPECT_TRUE(cells[9].link);
    EXPECT_TRUE(cells[25].link);
}

// Each case changes the base runner in one respect and looks at one column. Absent values get a
// key that sorts behind the real ones, such as "99999" for odds 0 or "999" for a running position
// that is not there.
TEST(ResultCells, ValuesAbsentOrAtTheirEdges)
{
    // The setter is a plain function pointer, so the lambdas in the table must not capture
    // anything.
    struct Case {
        const char *what;
        void (*set)(ZRaceHorse &);
        int col;
        const char *text, *key;
        unsigned long colour;
    };
    // Limits worth knowing before touching the cells: odds 999 are blue and 1000 green; a change
    // of 12 is coloured but one of 3 is not; a body weight of 0 makes the change unknown, exactly
    // as the value 999 does. The trend keys follow the order of the pictures and not the code:
    // codes 1, 4, 2, 5, 3 get keys 1 to 5, and a code outside that range gets "9" and no picture.
    const Case cases[] = {
        {"a runner that stopped", [](ZRaceHorse &h) { h.chakujun = 0, h.chakutext = "止", h.time = 0; }, 0, "止",
         "止05", kBlack},
        {"its time", [](ZRaceHorse &h) { h.chakujun = 0, h.chakutext = "止", h.time = 0; }, 10, "-", "9999止05",
         kBlack},
        {"weight 54.5", [](ZRaceHorse &h) { h.kinryo = 545; }, 7, "54.5", "545", kBlack},
        {"change 999", [](ZRaceHorse &h) { h.zougen = 999; }, 24, "-", "+03E7", kBlack},
        {"change without a body weight", [](ZRaceHorse &h) { h.batai = 0; }, 24, "-", "+03E7", kBlack},
        {"change +12", [](ZRaceHorse &h) { h.zougen = 12; }, 24, "+12", "+000C", kRed},
        {"change 0", [](ZRaceHorse &h) { h.zougen = 0; }, 24, "  0", "+0000", kBlack},
        {"change -3", [](ZRaceHorse &h) { h.zougen = -3; }, 24, "- 3", " FFFFFFFD", kBlack},
        {"third place", [](ZRaceHorse &h) { h.chakujun = 3; }, 0, "１", "0305", kGreen},
        {"fourth place", [](ZRaceHorse &h) { h.chakujun = 4; }, 0, "１", "0405", kBlack},
        {"odds 99.9", [](ZRaceHorse &h) { h.odds = 999; }, 21, "  99.9", "00999", kBlue},
        {"odds 100.0", [](ZRaceHorse &h) { h.odds = 1000; }, 21, " 100.0", "01000", kGreen},
        {"no odds", [](ZRaceHorse &h) { h.odds = 0; }, 21, "-", "99999", kBlack},
        {"corner 40 and over", [](ZRaceHorse &h) { h.tuka[0] = 55; }, 13, "15", "15", kRed},
        {"no popularity", [](ZRaceHorse &h) { h.ninki = 0; }, 20, "-", "99", kBlack},
        {"no running position", [](ZRaceHorse &h) { h.itidoricode = 999, h.itidori = ""; }, 17, "", "999", kBlack},
        {"index", [](ZRaceHorse &h) { h.index = 7; }, 12, "  7", "", kBlack},
        {"trend 1 up", [](ZRaceHorse &h) { h.training = 1; }, 22, "##00000065", "1", kBlack},
        {"trend 2 level", [](ZRaceHorse &h) { h.training = 2; }, 22, "##00000067", "3", kBlack},
        {"trend 3 down", [](ZRaceHorse &h) { h.training = 3; }, 22, "##00000069", "5", kBlack},
        {"trend 5", [](ZRaceHorse &h) { h.training = 5; }, 22, "##00000068", "4", kBlack},
        {"no trend", [](ZRaceHorse &h) { h.training = 0; }, 22, "", "9", kBlack},
        {"trend 6", [](ZRaceHorse &h) { h.training = 6; }, 22, "", "9", kBlack},
        {"no jockey mark", [](ZRaceHorse &h) { h.jockeymark = 0; }, 9, " 騎手", "00001", kBlack},
        {"no stable mark", [](ZRaceHorse &h) { h.centremark = ""; }, 25, "厩舎", "01001", kBlack},
        {"mark 10", [](ZRaceHorse &h) { h.shutsuba = 10; }, 4, "消", "10", kBlack},
    };
    for (const Case &c : cases) {
        // A fresh runner for each case keeps one case's change out of the next.
        ZRaceHorse h = runner();
        c.set(h);
        const DenmaCell cell = result_cells(h, kImages)[static_cast<std::size_t>(c.col)];
        EXPECT_EQ(cell.text, c.text) << c.what;
        EXPECT_EQ(cell.second, c.key) << c.what;
        EXPECT_EQ(cell.text_colour, c.colour) << c.what;
    }
}

// The key is a sign character and the number in hex. A negative change is written as 32 bits, so
// -12 gives " FFFFFFF4" and -3 gives " FFFFFFFD". The blank sorts before "+", which puts losses
// ahead of gains with the larger loss first, and the unknown 999 ends up last as "+03E7".
TEST(ResultCells, ChangeKeysSortTheLossesFirst)
{
    std::vector<std::string> keys;
    for (int d : {0, -3, 5, -12, 999}) {
        ZRaceHorse h = runner();
        h.zougen = static_cast<short>(d);
        keys.push_back(result_cells(h, kImages)[24].second);
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{" FFFFFFF4", " FFFFFFFD", "+0000", "+0005", "+03E7"}));
}

TEST(ResultCells, ValuesOfDamagedRecordsStayInTheirCells)
{
    // What a damaged record can leave: extreme numbers, a name cut after a
    // lead byte, a place text of many bytes.
    ZRaceHorse h = runner();
    // The place is not 0, so the key is built from the numbers and the 40-byte place text stays
    // out of it. Two-digit fields grow instead of being cut: 255 and 255 make "255255".
    h.chakujun = 255;
    h.chakutext = std::string(40, '\x82');
    h.horsename = "\x83";
    h.umaban = 255;
    h.time = -1;
    h.kinryo = -32768;
    // The lowest 16-bit value, widened to 32 bits in the key as FFFF8000. The body weight below
    // must not be 0, or the change would count as unknown and this key would not appear.
    h.zougen = -32768;
    h.batai = 32767;
    h.odds = 2147483647;
    // 255 is over the limit of 40, so the cell shows 255 - 40 = 215 in red, three digits in a
    // column meant for two.
    h.tuka[0] = 255;
    h.zen3f = -5;
    h.itidoricode = 0;
    h.training = 255;
    const std::vector<DenmaCell> cells = result_cells(h, kImages);
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(kResultColumns));
    EXPECT_EQ(cells[0].second, "255255");
    EXPECT_EQ(cells[22].second, "9");
    EXPECT_EQ(cells[24].second, " FFFF8000");
    EXPECT_EQ(cells[13].text, "215");
    EXPECT_EQ(cells[13].text_colour, kRed);
}

// Only the character '0' hides a column. Any other character, and every position past the end of
// the string, leaves it shown, so an empty or short setting hides nothing more than it names.
TEST(ResultFlags, MissingAndOtherCharactersShowTheColumn)
{
    EXPECT_EQ(result_flags(""), (std::array<bool, 20>{true, true, true, true, true, true, true, true, true, true,
                                                      true, true, true, true, true, true, true, true, true, true}));
    // Positions 0 and 4 hold '0'. The 'x', the '1' and the blank all count as shown, and position
    // 19 lies past the end.
    const std::array<bool, 20> f = result_flags("0x1 0");
    EXPECT_FALSE(f[0]);
    EXPECT_TRUE(f[1]);
    EXPECT_TRUE(f[2]);
    EXPECT_TRUE(f[3]);
    EXPECT_FALSE(f[4]);
    EXPECT_TRUE(f[19]);
}

// The going sits in the low 16 bits and the pace in the high 16 bits. The pair 稍重 and Ｍ shows
// which is which: the going matches only as a single character, so 稍重 gives 0 below while Ｍ gives
// 1 above, 0x00010000. An empty going counts as 0, but an empty pace as 3.
TEST(GoingPace, CodeOfTheTexts)
{
    struct Case {
        const char *going, *pace;
        long code;
    };
    const Case cases[] = {{"稍", "Ｍ", 0x00010001},   {"良", "Ｈ", 0}, {"重", "Ｓ", 0x00020002}, {"不", "", 0x00030003},
                          {"稍重", "Ｍ", 0x00010000}, {"", "Ｈ", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(going_pace_code(c.going, c.pace), c.code) << c.going << " " << c.pace;
}

// The first flag puts オッズ before 調教情報; the other two add the comment and memo tabs at the end.
// Since optional tabs shift the later ones, a tab's position alone does not identify it.
TEST(ResultTabs, OptionalTabsOnlyWhenPresent)
{
    auto texts = [](const std::vector<DenmaTab> &tabs) {
        std::vector<std::string> t;
        for (const DenmaTab &tab : tabs)
            t.push_back(tab.text);
        return t;
    };
    EXPECT_EQ(texts(result_tabs(true, false, false)), (std::vector<std::string>{"成績", "展開", "オッズ", "調教情報"}));
    EXPECT_EQ(texts(result_tabs(false, true, true)),
              (std::vector<std::string>{"成績", "展開", "調教情報", "騎手コメント", "次走へのメモ"}));
}

// Row 0 is the header and only sorts; the rows below only open links. Column 26 has no sort mode
// and column 27 is one past the last, so both give -1. A cell with a second text is not a link by
// that alone: column 0 carries "0105" and still yields link 0.
TEST(ResultClick, SortsByTheTableAndLinksNames)
{
    struct Case {
        int col, row;
        const char *code;
        int sort_col, mode, link;
    };
    const Case cases[] = {{0, 0, "", 0, 2, 0},           {10, 0, "", 10, 2, 0},       {5, 0, "", 5, 0, 0},
                          {12, 0, "", 12, 1, 0},         {26, 0, "", -1, -1, 0},      {5, 3, "0000005", -1, -1, 1},
                          {9, 3, "00001", -1, -1, 3},    {25, 3, "01001", -1, -1, 4}, {0, 3, "0105", -1, -1, 0},
                          {5, -1, "0000005", -1, -1, 0}, {27, 0, "", -1, -1, 0}};
    for (const Case &c : cases) {
        ZbGridClickInfo info;
        info.column = c.col;
        info.row_id = c.row;
        info.text2 = c.code;
        const GridClick g = result_click(info);
        EXPECT_EQ(g.sort_column, c.sort_col) << c.col << "/" << c.row;
        EXPECT_EQ(g.sort_mode, c.mode) << c.col << "/" << c.row;
        EXPECT_EQ(g.link, c.link) << c.col << "/" << c.row;
    }
}

class ResultOfTheRace : public qv::test::RaceFixture {
protected:
    // Every payout slot in use, as dead heats would fill them.
    static void all_payouts(ZSeiseki &r)
    {
        // Numbers are packed as the result holds them: a frame pair has one digit each (12 is
        // 1-2), a pair of horses two digits each (102 is 1-2), a trio six digits (10203 is 1-2-3).
        // The sanren popularity starts at 0 on purpose, to reach the case of a payout without one.
        for (int k = 0; k < 3; ++k) {
            r.tan[k] = k + 1, r.tanpay[k] = 200 + k, r.tanninki[k] = k + 1;
            r.waku[k] = 12 + k, r.wakupay[k] = 300, r.wakuninki[k] = k + 1;
            r.uma[k] = 102 + k, r.umapay[k] = 400, r.umaninki[k] = k + 1;
            r.sanren[k] = 10203 + k, r.sanrenpay[k] = 5000, r.sanrenninki[k] = k;
        }
        for (int k = 0; k < 5; ++k)
            r.fuku[k] = k + 1, r.fukupay[k] = 110;
        // The popularity starts at 0 here too, so the first wide line differs from the six that
        // follow.
        for (int k = 0; k < 7; ++k)
            r.wide[k] = 102 + k, r.widepay[k] = 150, r.wideninki[k] = k;
        for (int k = 0; k < 6; ++k)
            r.umatan[k] = 201 + k, r.umatanpay[k] = 800, r.umatanninki[k] = k + 1;
    }
};

// Follows one grid through filling, sorting and two changes of the flags.
TEST_F(ResultOfTheRace, GridListsTheRunnersAndSortsPlacesAndTimes)
{
    ZSeiseki r(&db, qv::test::kRaceCode);
    ASSERT_EQ(r.gethorsecount(), qv::test::kRunners);
    // The first runner is made a non-finisher before the grid is filled, because the cells take
    // their keys from these fields at that time.
    r.horse(0)->chakujun = 0;
    r.horse(0)->chakutext = "止";
    r.horse(0)->time = 0;
    qv::grid::GridModel grid;
    // The fifth character is '0'. Flag 4 belongs to column 10, the time, and hiding a column means
    // giving it width 0. The string has only ten characters, so the later flags count as shown.
    fill_result_grid(grid, nullptr, r, result_flags("1111011111"), kImages);
    ASSERT_EQ(grid.GetRowCount(), qv::test::kRunners + 1);
    EXPECT_EQ(grid.GetColCount(), 27);
    EXPECT_EQ(grid.GetFixColCount(), 6);
    EXPECT_EQ(grid.CellAt(0, 5).text, "馬名");
    EXPECT_EQ(grid.CellAt(0, 5).bold & 0xFF, 1);
    EXPECT_EQ(grid.GetColWidth(10), 0) << "タイム hidden by its flag";
    EXPECT_EQ(grid.GetColWidth(11), 40);
    EXPECT_EQ(grid.GetColWidth(0), 20);

    // With the first runner out, the best key left is "0202". The key "止01" begins with a byte
    // above the digits and so sorts behind every numbered place.
    ASSERT_EQ(grid.Sort(0, 2), 1);
    EXPECT_EQ(grid.DisplayCell(1, 0).text2, "0202");
    EXPECT_EQ(grid.DisplayCell(qv::test::kRunners, 0).text2, "止01") << "the runner without a place after the rest";

    // A column the user widened keeps its width; a hidden one comes back.
    grid.SetColWidth(11, 70, 0);
    apply_result_flags(grid, result_flags(""));
    EXPECT_EQ(grid.GetColWidth(10), 48);
    EXPECT_EQ(grid.GetColWidth(11), 70);
    // Eleven characters with the '0' at position 10, a flag that governs two columns at once.
    apply_result_flags(grid, result_flags("11111111110"));
    EXPECT_EQ(grid.GetColWidth(16), 0);
    EXPECT_EQ(grid.GetColWidth(17), 0) << "４ and 位置 share flag 10";
}

TEST_F(ResultOfTheRace, FewerRunnersThanTheFieldSize)
{
    // The rows go before the result is built, while the race record still states its full field.
    // The grid must follow the ten runners found, plus the header row, and not leave empty rows
    // for the others.
    qv::test::exec("DELETE FROM QVSEI2 WHERE UMABAN > 10");
    ZSeiseki r(&db, qv::test::kRaceCode);
    qv::grid::GridModel grid;
    fill_result_grid(grid, nullptr, r, result_flags(""), kImages);
    EXPECT_EQ(grid.GetRowCount(), 11);
}

// Flattens a table's cells in their stored order, so that a test can compare a whole table or pick
// a row by its offset.
std::vector<std::string> texts_of(const HeaderTable &t)
{
    std::vector<std::string> out;
    for (const HeaderCell &c : t.cells)
        out.push_back(c.text);
    return out;
}

TEST_F(ResultOfTheRace, HeaderHoldsEveryPayoutAndEqualPrizesShareALabel)
{
    ZSeiseki r(&db, qv::test::kRaceCode);
    all_payouts(r);
    r.prizes[0] = "1000万円";
    r.prizes[1] = "400万円";
    r.prizes[2] = "400万円";
    r.prizes[3] = "";
    r.prizes[4] = "";
    r.prizes[5] = "";
    r.addedprizes[0] = "50万円";
    const std::vector<HeaderTable> tables = result_header_tables(r);
    // Guards the access from the back: the prize table is second to last and the payout table
    // last.
    ASSERT_GE(tables.size(), 5u);
    const HeaderTable &prize = tables[tables.size() - 2];
    const HeaderTable &pay = tables.back();
    EXPECT_EQ(prize.slot, 1);
    // Labels and amounts alternate. The third prize equals the second, so its label is a blank,
    // and the empty prizes leave no cells at all.
    EXPECT_EQ(texts_of(prize), (std::vector<std::string>{"賞金　１着 ", "1000万円", "２着 ", "400万円", " ", "400万円",
                                                         "付加賞", "50万円"}));
    EXPECT_EQ(pay.rows, 3 + 5 + 3 + 3 + 7 + 6 + 3);
    EXPECT_EQ(pay.widths, (std::vector<int>{6, 8, 10, 6}));
    const std::vector<std::string> t = texts_of(pay);
    EXPECT_EQ(std::vector<std::string>(t.begin(), t.begin() + 8),
              (std::vector<std::string>{"単勝", "1", "200円", "1人気", " ", "2", "201円", "2人気"}));
    // A payout row is four cells: bet name, combination, amount and popularity. The bets start at
    // rows 0, 3, 8, 11, 14, 21 and 27, after blocks of 3, 5, 3, 3, 7 and 6 rows, and only the
    // first row of a bet carries its name.
    auto row = [&](int k) { return std::vector<std::string>(t.begin() + 4 * k, t.begin() + 4 * k + 4); };
    EXPECT_EQ(row(3), (std::vector<std::string>{"複勝", "1", "110円", " "}));
    EXPECT_EQ(row(8), (std::vector<std::string>{"枠連", "1- 2", "300円", "1人気"}));
    EXPECT_EQ(row(11), (std::vector<std::string>{"馬連", "1- 2", "400円", "1人気"}));
    EXPECT_EQ(row(14), (std::vector<std::string>{"ワイド", "1- 2", "150円", "0人気"})) << "the page shows 0";
    EXPECT_EQ(row(21), (std::vector<std::string>{"馬単", "2- 1", "800円", "1人気"}));
    EXPECT_EQ(row(27), (std::vector<std::string>{"３連複", "1- 2- 3", "5000円", "0人気"}));
    EXPECT_TRUE(pay.cells[1].fixed) << "the combination in the fixed-pitch font";
}

TEST_F(ResultOfTheRace, HeaderWidensForALongConditionTextAndShowsNoLapsWithout)
{
    ZSeiseki r(&db, qv::test::kRaceCode);
    r.conditions = std::string(40, 'x');
    r.passing[0] = r.passing[1] = r.passing[2] = r.agari = "";
    r.uma[0] = 0;
    const std::vector<HeaderTable> tables = result_header_tables(r);
    const std::string t = r.datetext + "　" + r.conditions + "　" + r.course;
    // The first column stays at 16 and the second takes the rest, so the two together are one more
    // than the text's length in bytes.
    EXPECT_EQ(tables[0].widths, (std::vector<int>{16, static_cast<int>(t.size()) + 1 - 16}));
    EXPECT_EQ(tables[0].cells.back().text, t);
    // Without lap texts the label stays and its value cell is empty, so the cells after it keep
    // their positions.
    EXPECT_EQ(texts_of(tables[1])[6], "通過タイム");
    EXPECT_EQ(texts_of(tables[1])[7], "");
}

TEST_F(ResultOfTheRace, PrintBlockKeepsEveryPayoutLine)
{
    ZSeiseki r(&db, qv::test::kRaceCode);
    all_payouts(r);
    // Clears what the fixture may have filled in, so that the two equal prizes set below are the
    // only ones in the block.
    for (std::string &p : r.prizes)
        p = "";
    for (std::string &p : r.addedprizes)
        p = "";
    r.prizes[0] = "1000万円";
    r.prizes[1] = "1000万円";
    const std::vector<std::string> lines = result_print_header(r);
    EXPECT_EQ(lines[0], "成績");
    EXPECT_EQ(lines[1], " ");
    const auto first = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string &l) { return l.find("単勝  :") != std::string::npos; });
    ASSERT_NE(first, lines.end());
    // The block runs from the first payout line up to, but not including, the empty line that
    // closes the header.
    const std::vector<std::string> block(first, lines.end() - 1);
    ASSERT_EQ(block.size(), 30u) << "3 + 5 + 3 + 3 + 7 + 6 + 3 lines, past the 21 of a fixed block";
    // The prize part takes the first 26 columns, counting a full-width character as two, and the
    // bet label the next 9. Lines without a prize or a label are padded with blanks to the same
    // columns, so the payouts stay aligned.
    EXPECT_EQ(block[0], "  賞金  １着:     1000万円  単勝  :    1    200円( 1人気)");
    EXPECT_EQ(block[1], std::string(18, ' ') + "1000万円" + std::string(9, ' ') + "    2    201円( 2人気)")
        << "an equal prize has no label";
    EXPECT_EQ(block[2], std::string(26, ' ') + "             3    202円( 3人気)");
    EXPECT_EQ(block[3], std::string(26, ' ') + "  複勝  :    1    110円");
    EXPECT_EQ(block[8], std::string(26, ' ') + "  枠連  : 1- 2    300円( 1人気)");
    EXPECT_EQ(block[14], std::string(26, ' ') + "  ワイド: 1- 2    150円") << "popularity 0 drops its part";
    EXPECT_EQ(block[15], std::string(26, ' ') + "          1- 3    150円( 1人気)");
    EXPECT_EQ(block[27], std::string(26, ' ') + "  ３連複: 1- 2- 3   5000円");
    EXPECT_EQ(block[29], std::string(26, ' ') + "          1- 2- 5   5000円( 2人気)");
    EXPECT_EQ(lines.back(), "");
}

TEST_F(ResultOfTheRace, DamagedPayoutsAndLongTextsStillMakeTheirLines)
{
    ZSeiseki r(&db, qv::test::kRaceCode);
    all_payouts(r);
    // The lowest int, written as a subtraction because 2147483648 does not fit an int and so
    // cannot simply be negated.
    r.tan[0] = -2147483647 - 1;
    r.sanren[1] = 2147483647;
    r.wideninki[3] = -7;
    r.prizes[0] = std::string(300, 'x');
    r.addedprizes[3] = std::string(10, '\x81');
    r.kaisai = std::string(500, '\x82');
    const std::vector<std::string> lines = result_print_header(r);
    // The text comes after two blanks and is not shortened: 2 + 500 = 502 bytes.
    EXPECT_EQ(lines[2].substr(0, 502), "  " + r.kaisai);
    const std::vector<HeaderTable> tables = result_header_tables(r);
    EXPECT_EQ(tables.back().rows, 3 + 5 + 3 + 3 + 7 + 6 + 3);
}

// With no prize to print, the 26 columns of the prize part fall away and the payout lines start
// with the two blanks of their own label.
TEST_F(ResultOfTheRace, PrintBlockWithoutPrizesStartsAtColumnZero)
{
    ZSeiseki r(&db, qv::test::kRaceCode);
    for (std::string &p : r.prizes)
        p = "";
    for (std::string &p : r.addedprizes)
        p = "";
    r.tan[0] = 5, r.tanpay[0] = 230, r.tanninki[0] = 1;
    r.fuku[0] = 5, r.fukupay[0] = 120;
    // A combination of 0 marks an unused slot, which gets no line. The tan and fuku slots after
    // the first are not cleared here, so the expected lines rely on the fixture leaving them at 0.
    for (int k = 0; k < 3; ++k)
        r.waku[k] = r.uma[k] = r.sanren[k] = 0;
    for (int &w : r.wide)
        w = 0;
    for (int &u : r.umatan)
        u = 0;
    const std::vector<std::string> lines = result_print_header(r);
    const auto first = std::find(lines.begin(), lines.end(), "  単勝  :    5    230円( 1人気)");
    // Must stop the test when the line is not found, since the next checks read the two lines
    // after it.
    ASSERT_NE(first, lines.end());
    EXPECT_EQ(*(first + 1), "  複勝  :    5    120円");
    EXPECT_EQ(*(first + 2), "");
}

} // namespace
