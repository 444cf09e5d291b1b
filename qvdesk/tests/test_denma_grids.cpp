// The race-card view's grids without widgets over a real database: the
// cells of the race-card and runners grids, the prediction sort and its
// reversal, the click rule of the three grids, the tab sets, the check
// icons and the header page's tables.
#include "qvdesk/denma_cells.h"
#include "qvdesk/denma_grids.h"
#include "qvdesk/denma_rules.h"
#include "qvmodel/tests/fixture.h"
#include "qvmodel/objects/ZDenma.h"

#include <string>
#include <vector>

namespace {

using namespace qv::desk;
using qv::test::insert_row;
using qv::test::lit;

// Place 05, date 20021208, race 11. The runners are tied to their race by this same code.
constexpr const char *kRace = "052002120811";

// Gives the tests a race with three runners. A test builds its own ZDenma after SetUp, so the card
// is read from rows already in the database.
class Grids : public qv::test::Installation {
protected:
    void SetUp() override
    {
        // The base installation has to exist before open(), and the database has to be open before
        // rows are inserted.
        qv::test::Installation::SetUp();
        open();
        insert_row("QVDEN1", qv::test::with(qv::test::sample_race(kRace), {{"IPNTOK", lit("0")}}));
        // The three differ in what the grids must tell apart: frames 1, 3 and 8, whole and half
        // weights, and two marks and a blank. The stored mark counts from 0 and the cell's key
        // from 1, so "2" becomes key 03, "0" becomes 01 and the blank 99.
        runner("0000001", 1, 1, 570, "2");
        runner("0000002", 3, 2, 545, "0");
        runner("0000003", 8, 3, 560, " ");
    }
    // Text columns go through lit and numeric ones are passed as bare digits. The horse code is
    // part of the name, so a cell's text shows which runner it came from. Body weight and odds are
    // left out on purpose for the empty cells checked later.
    static void runner(const char *horse, int waku, int number, int kinryo, const char *mark)
    {
        insert_row("QVDEN2", {{"RACECD", lit(kRace)},
                              {"UMACD", lit(horse)},
                              {"WAKBAN", std::to_string(waku)},
                              {"UMABAN", std::to_string(number)},
                              {"KBAMEI", lit(std::string("馬") + horse)},
                              {"SEIBET", lit("0")},
                              {"NENREI", "4"},
                              {"KINRYO", std::to_string(kinryo)},
                              {"BYOSO", lit(mark)},
                              {"BKISYCD", lit("00001")},
                              {"BKISYU", lit("騎手一")},
                              {"BKYUSCD", lit("01001")},
                              {"KYUSYA", lit("厩舎")}});
    }
};

// Row 0 is the header, so three runners make four rows, and runner n stands in row n. Columns 18
// to 22 are the five past runs.
TEST_F(Grids, TheRaceCardGridHoldsTheRunnersCells)
{
    ZDenma card(&db, kRace);
    ASSERT_EQ(card.gethorsecount(), 3);
    qv::grid::GridModel grid;
    fill_denma_grid(grid, nullptr, card, 0, CheckIcons{});
    ASSERT_EQ(grid.GetRowCount(), 4);
    ASSERT_EQ(grid.GetColCount(), 23);
    EXPECT_EQ(grid.GetFixColCount(), 5);
    EXPECT_EQ(grid.CellAt(0, 0).text, "枠");
    EXPECT_EQ(grid.CellAt(0, 12).text, "オッズ");
    EXPECT_EQ(grid.CellAt(0, 22).text, "５走前");
    EXPECT_EQ(grid.GetColWidth(4), 150);
    // The comparison is limited to the low byte of bold; the rest of the value may hold something
    // else.
    EXPECT_EQ(grid.CellAt(0, 4).bold & 0xFF, 1);

    struct Case {
        int row, col;
        const char *text, *second;
    };
    // Text is what is shown, second the sort key or the code a link needs. Row 2 is the runner in
    // frame 3 with weight 545, hence 54.5 and key 545. Without odds the key is 7fffffff, and
    // without a body weight the change cell falls back to key 100.
    const Case cases[] = {
        {1, 0, "1", ""},
        {2, 0, "3", ""},
        {1, 1, " 1", ""},
        {1, 6, "57  ", "570"},
        {2, 6, "54.5", "545"},
        {1, 2, "▲", "03"},
        {2, 2, "◎", "01"},
        {3, 2, "", "99"},
        {1, 4, "馬0000001", "0000001"},
        {1, 12, "", "7fffffff"},
        {1, 14, " ", ""},
        {1, 15, " ", "100"},
        {1, 11, " 騎手一", "00001"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(grid.CellAt(c.row, c.col).text, c.text) << c.row << "," << c.col;
        EXPECT_EQ(grid.CellAt(c.row, c.col).text2, c.second) << c.row << "," << c.col;
    }
    // Frame 3 white on red; the name a link in the check colours.
    EXPECT_EQ(grid.CellAt(2, 0).back_color, kRed);
    EXPECT_EQ(grid.CellAt(2, 0).text_color, kWhite);
    EXPECT_EQ(grid.CellAt(1, 4).link, 1);
    // The low two bits are the alignment; other format bits are not compared.
    EXPECT_EQ(grid.CellAt(1, 4).format & 3u, 0u) << "names are left-aligned";
    // No past runs: the five cells empty.
    for (int c = 18; c < 23; ++c)
        EXPECT_EQ(grid.CellAt(1, c).text, "");
}

// The sort goes by the key and not by the mark's glyph. The stored order is 03 01 99, so an
// ascending sort has to move the second runner up.
TEST_F(Grids, ThePredictionSortPutsTheFirstMarkFirstAndReversesOnASecondClick)
{
    ZDenma card(&db, kRace);
    qv::grid::GridModel grid;
    fill_denma_grid(grid, nullptr, card, 0, CheckIcons{});
    // The row is left at its default, which grid_click takes for the header row.
    ZbGridClickInfo header;
    header.column = 2;
    const GridClick click = grid_click(DenmaGridKind::card, header);
    ASSERT_EQ(click.sort_column, 2);
    ASSERT_EQ(click.sort_mode, 2);
    ASSERT_EQ(grid.Sort(click.sort_column, click.sort_mode), 1);
    // Reads the keys through DisplayCell, so the string follows the order on display, and starts
    // at row 1 to skip the header.
    auto order = [&] {
        std::string marks;
        for (int r = 1; r < grid.GetRowCount(); ++r)
            marks += grid.DisplayCell(r, 2).text2 + " ";
        return marks;
    };
    EXPECT_EQ(order(), "01 03 99 ");
    // The arguments are the same as before; the grid itself remembers the column and turns the
    // order round. The unmarked runner, last until now, comes first.
    grid.Sort(click.sort_column, click.sort_mode);
    EXPECT_EQ(order(), "99 03 01 ");
}

// All four columns are fixed, so none is left to scroll. The jockey's code travels in text2, as it
// does on the race card.
TEST_F(Grids, TheRunnersGridHasFourFixedColumns)
{
    ZDenma card(&db, kRace);
    qv::grid::GridModel grid;
    fill_shussou_grid(grid, nullptr, card);
    ASSERT_EQ(grid.GetColCount(), 4);
    EXPECT_EQ(grid.GetFixColCount(), 4);
    EXPECT_EQ(grid.CellAt(0, 3).text, "騎手");
    EXPECT_EQ(grid.CellAt(2, 2).text, "54.5");
    EXPECT_EQ(grid.CellAt(2, 3).text2, "00001");
}

// The race has a row of its own but no runners. The header row and the 23 columns must still be
// there, even in past-run mode 7.
TEST_F(Grids, ACardWithoutRunnersGivesEmptyGrids)
{
    insert_row("QVDEN1", qv::test::with(qv::test::sample_race("052002120812"), {{"RACE", lit("12")}}));
    ZDenma card(&db, "052002120812");
    // Shows that the race itself was read, so the count of 0 below means a card without runners
    // and not a race that was not found.
    ASSERT_EQ(card.racecode, "052002120812");
    ASSERT_EQ(card.gethorsecount(), 0);
    qv::grid::GridModel grid;
    fill_denma_grid(grid, nullptr, card, 7, CheckIcons{});
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(grid.GetColCount(), 23);
    qv::grid::GridModel taisen;
    fill_taisen_grid(taisen, nullptr, card, 0, true);
    EXPECT_EQ(taisen.GetRowCount(), 1);
    EXPECT_EQ(taisen.GetColCount(), 4) << "no past races, no race columns";
}

// A click on row 0 asks for a sort, one on a later row for a link. No sort is -1 in both fields,
// because 0 is a real column and a real mode, as the 馬名 row of the runners grid shows.
TEST(GridClicks, HeaderSortsAndLinksByGrid)
{
    struct Case {
        DenmaGridKind grid;
        int row, col;
        const char *code;
        int sort_column, sort_mode, link;
    };
    const Case cases[] = {
        {DenmaGridKind::card, 0, 0, "", 1, 1, 0},           // 枠 sorts 馬
        {DenmaGridKind::card, 0, 3, "", -1, -1, 0},         // 馬CK does not sort
        {DenmaGridKind::card, 0, 12, "", 12, 2, 0},         // オッズ by the hexadecimal key
        {DenmaGridKind::card, 0, 15, "", 15, 3, 0},         // 増減 numerically by its key
        {DenmaGridKind::taisen, 0, 0, "", 1, 1, 0},         // 枠 sorts 馬
        {DenmaGridKind::taisen, 0, 9, "", 9, 2, 0},         // every race column as column 4
        {DenmaGridKind::runners, 0, 0, "", 0, 0, 0},        // 馬名
        {DenmaGridKind::card, 2, 4, "0000001", -1, -1, 1},  // horse
        {DenmaGridKind::card, 2, 9, "0000100", -1, -1, 2},  // sire
        {DenmaGridKind::card, 2, 11, "00001", -1, -1, 3},   // jockey
        {DenmaGridKind::card, 2, 17, "01001", -1, -1, 4},   // stable
        {DenmaGridKind::card, 2, 6, "570", -1, -1, 0},      // no link
        {DenmaGridKind::taisen, 2, 5, "051102", -1, -1, 0}, // race cells are no links
        {DenmaGridKind::runners, 1, 3, "00001", -1, -1, 3},
        {DenmaGridKind::card, -1, 4, "0000001", -1, -1, 0}, // outside
    };
    for (const Case &c : cases) {
        ZbGridClickInfo info;
        info.row_id = c.row;
        info.column = c.col;
        // The code handed back with a link is the clicked cell's text2, so the grids must fill it
        // for their link columns.
        info.text2 = c.code;
        const GridClick g = grid_click(c.grid, info);
        EXPECT_EQ(g.sort_column, c.sort_column) << c.row << "," << c.col;
        EXPECT_EQ(g.sort_mode, c.sort_mode) << c.row << "," << c.col;
        EXPECT_EQ(g.link, c.link) << c.row << "," << c.col;
        // Without a link the code is left unchecked.
        if (c.link) {
            EXPECT_EQ(g.code, c.code);
        }
    }
}

// The first argument decides first: 2 gives one tab and 1 gives two, whatever the four flags say.
// With 0 the flags add their tabs between the two leading ones and 詳細, which stays last.
TEST(DenmaTabs, ByCardKindAndWhatTheCardHolds)
{
    auto texts = [](const std::vector<DenmaTab> &tabs) {
        std::string out;
        for (const DenmaTab &t : tabs)
            out += t.text + "/";
        return out;
    };
    EXPECT_EQ(texts(denma_tabs(2, true, true, true, true)), "出走馬/");
    EXPECT_EQ(texts(denma_tabs(1, true, true, true, true)), "出馬表/対戦表/");
    EXPECT_EQ(texts(denma_tabs(0, false, false, false, false)), "出馬表/対戦表/詳細/");
    EXPECT_EQ(texts(denma_tabs(0, true, false, true, false)), "出馬表/対戦表/オッズ/騎手コメント/詳細/");
    EXPECT_EQ(texts(denma_tabs(0, true, true, true, true)),
              "出馬表/対戦表/オッズ/調教情報/騎手コメント/次走へのメモ/詳細/");
    // Position and id are separate: with the odds tab gone 調教情報 moves up to index 2 and is still
    // 1004. Code that picks a tab must go by its id.
    EXPECT_EQ(denma_tabs(0, false, true, false, true)[2].id, 1004);
    EXPECT_EQ(tab_print_line(1001), "  [出馬表]");
    EXPECT_EQ(tab_print_line(1010), "  [出走馬]");
    EXPECT_EQ(tab_print_line(1003), "");
}

TEST(CheckIcons, MemoBitAddsFiveAndNumbersPastTheNineShowNothing)
{
    struct Case {
        int check, subtype, icon;
    };
    // A check of 0 has no icon. Otherwise the icon is the subtype, plus 5 when the 8 is set: 9
    // with subtype 3 gives 8, the last icon, while 8 with subtype 4 gives 9 and so -1.
    const Case cases[] = {{0, 0, -1}, {1, 0, 0}, {1, 1, 1}, {8, 0, 5}, {9, 3, 8}, {8, 4, -1}, {1, 9, -1}};
    for (const Case &c : cases)
        EXPECT_EQ(check_icon(c.check, c.subtype), c.icon) << c.check << "," << c.subtype;
}

// The count is asserted before the tables are indexed. Callers see a fixed order, with the table
// at index 3 the one checked for slot 1 and the prizes after it.
TEST_F(Grids, TheHeaderPageHasTheRecordsAndThePrizesOnTheRight)
{
    ZDenma card(&db, kRace);
    const std::vector<HeaderTable> tables = denma_header_tables(card);
    ASSERT_EQ(tables.size(), 5u);
    EXPECT_EQ(tables[0].cells[0].text, card.kaisai);
    EXPECT_EQ(tables[1].cells[0].text, "ペース");
    EXPECT_TRUE(tables[1].cells[0].label);
    EXPECT_EQ(tables[2].rows, 1) << "the course's own row";
    EXPECT_EQ(tables[3].slot, 1);
    EXPECT_EQ(tables[4].rows, 1) << "one prize";
    EXPECT_EQ(tables[4].cells[1].text, card.prizes[0]);
    EXPECT_EQ(tables[4].cells[1].align, 2);
}

TEST_F(Grids, ARaceWithoutRecordLinesHasNeitherRecordsNorPrizes)
{
    // This has to run before the card is built, since the card is filled from the row. It blanks
    // two record columns and leaves the prize as it was, so the prize table goes because the
    // record is missing: five tables become two.
    qv::test::exec("update QVDEN1 set CRTIME = '    ', CRECFLG = ' '");
    ZDenma card(&db, kRace);
    ASSERT_FALSE(card.records[0].exist);
    const std::vector<HeaderTable> tables = denma_header_tables(card);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[1].slot, 0);
}

} // namespace
