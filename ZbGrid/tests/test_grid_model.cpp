// Cells, rows, ids, widths and the owner protocol of the grid model.
#include "ZbGrid/tests/grid_fixture.h"

#include <gtest/gtest.h>

using qv::grid::CellKind;
using qv::grid::kNoFill;

namespace {

TEST(GridModel, InitMeasuresHeightsAndSetsDefaults)
{
    TestGrid g;
    // Before Init the row height is that of one line, 12 + 5, although the line count already
    // reads 2.
    EXPECT_EQ(g.RowHeight(), 17);
    EXPECT_EQ(g.GetCellLine(), 2);
    EXPECT_EQ(g.GetDefCellFormat(), 4u);
    g.Init(nullptr, 5, 3, 1, 0, 2, 4);
    // Each further line adds a text height of 12 while the 5 is added once, so two lines give 29.
    // The header keeps a single line and stays at 17.
    EXPECT_EQ(g.RowHeight(), 12 * 2 + 5);
    EXPECT_EQ(g.HeaderHeight(), 12 + 5);
    EXPECT_EQ(g.GetRowCount(), 5);
    EXPECT_EQ(g.GetColCount(), 3);
    EXPECT_EQ(g.GetFixColCount(), 1);
    EXPECT_EQ(g.FirstScrolledCol(), 1);
    // Three columns at the default width of 60.
    EXPECT_EQ(g.TotalWidth(), 180);
    g.SetCellLine(1);
    EXPECT_EQ(g.RowHeight(), 17);
}

TEST(GridModel, SetItemStoresAndRefuses)
{
    TestGrid g;
    g.Init(nullptr, 3, 2, 0, 0, 1, 4);
    EXPECT_EQ(g.SetItem(1, 1, "阪神", "0012345", 0xFF, 0xC0C0C0, 1, 1, 2), 1);
    const CZbCellData &c = g.CellAt(1, 1);
    EXPECT_EQ(c.text, "阪神");
    EXPECT_EQ(c.text2, "0012345");
    EXPECT_EQ(c.text_color, 0xFFu);
    EXPECT_EQ(c.back_color, 0xC0C0C0u);
    EXPECT_EQ(c.link, 1);
    EXPECT_EQ(c.bold, 1);
    EXPECT_EQ(c.format, 2);
    EXPECT_EQ(g.GetCaption(1, 1), "阪神");
    EXPECT_EQ(g.GetDate(1, 1), "0012345");

    // Null texts are accepted and read back as empty strings.
    EXPECT_EQ(g.SetItem(1, 0, nullptr, nullptr, 0, kNoFill, 0, 0, 0), 1);
    EXPECT_EQ(g.GetCaption(1, 0), "");
    // Each pair lies just outside the 3 by 2 grid in one direction: row -1 or 3, column -1 or 2.
    for (auto [r, col] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}})
        EXPECT_EQ(g.SetItem(r, col, "x", "", 0, kNoFill, 0, 0, 0), 0) << r << "," << col;
    // Reading outside the grid gives an empty text, where SetItem reports 0.
    EXPECT_EQ(g.GetCaption(3, 0), "");
    EXPECT_EQ(g.GetDate(0, 5), "");

    TestGrid owned;
    TableOwner owner;
    owned.Init(&owner, 3, 2, 0, 1, 1, 4);
    // The cell is inside the grid, but with owner data nothing is stored: SetItem returns 0 and
    // doesn't ask the owner either.
    EXPECT_EQ(owned.SetItem(1, 1, "x", "", 0, kNoFill, 0, 0, 0), 0);
    EXPECT_EQ(owner.requests, 0);
}

TEST(GridModel, SetRowCountResetsIdsOnlyWhenTheCountChanges)
{
    TestGrid g;
    g.Init(nullptr, 4, 1, 0, 0, 1, 4);
    g.SetItem(2, 0, "kept", "", 0, kNoFill, 0, 0, 0);
    g.SetRowID(2, 77);
    g.SetRowID(9, 5); // outside: ignored
    // Setting the same count must leave the ids alone, so row 2 keeps 77. The change to 6 below
    // numbers all rows afresh, 0 to 5.
    g.SetRowCount(4);
    EXPECT_EQ(g.GetRowID(2), 77);
    g.SetRowCount(6);
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(g.GetRowID(r), r);
    // Only the ids are reset by growing; the stored cells keep their texts.
    EXPECT_EQ(g.GetCaption(2, 0), "kept");
    EXPECT_EQ(g.GetCaption(5, 0), "");
    g.SetRowCount(2);
    EXPECT_EQ(g.GetCaption(2, 0), "");
    EXPECT_EQ(g.TopRow(), 1);
}

TEST(GridModel, AddedColumnsAreSixtyWideAndEmpty)
{
    TestGrid g;
    g.Init(nullptr, 3, 3, 0, 0, 1, 4);
    g.SetColWidth(1, 25, 0);
    g.SetItem(1, 2, "x", "", 0, 0x00FF00, 0, 0, 0);
    g.SetColCount(5);
    EXPECT_EQ(g.GetColWidth(1), 25);
    EXPECT_EQ(g.GetColWidth(3), 60);
    EXPECT_EQ(g.GetColWidth(4), 60);
    // A column outside the grid has width 0, which also covers the index just past the last
    // column.
    EXPECT_EQ(g.GetColWidth(5), 0);
    EXPECT_EQ(g.GetColWidth(-1), 0);
    EXPECT_EQ(g.TotalWidth(), 60 + 25 + 60 + 60 + 60);
    for (int c : {3, 4}) {
        const CZbCellData &cell = g.CellAt(1, c);
        EXPECT_EQ(cell.text, "");
        EXPECT_EQ(cell.back_color, kNoFill);
    }
    EXPECT_EQ(g.CellAt(1, 2).back_color, 0x00FF00u);
    g.SetColWidth(7, 10, 1); // outside: ignored
    // 265 is the same sum as above, 4 * 60 + 25, so the refused call changed nothing.
    EXPECT_EQ(g.TotalWidth(), 265);
}

TEST(GridModel, FitWidthSkipsBarsAndPictures)
{
    TestGrid g;
    // The fixture derives each kind from its text, so column 0 holds two bars and a picture, and
    // column 1 plain texts.
    fill_stored(g, {{"#50", "abc"}, {"##0000000A", "abcdef"}, {"#0", "ab"}});
    // The titles "c0" and "c1" are 2 bytes and not bold.
    g.SetItem(0, 0, "#", "", 0, kNoFill, 0, 0, 0, CellKind::Bar);
    // With the title marked as a bar too, no text in column 0 counts and only the margin of 6 is
    // left. A plain title "c0" would have given 2 * 7 + 6 = 20.
    EXPECT_EQ(g.GetFitColWidth(0), 6);
    EXPECT_EQ(g.GetFitColWidth(1), 6 * 7 + 6);
    g.SetItem(3, 1, "abcde", "", 0, kNoFill, 0, 1, 0);
    EXPECT_EQ(g.GetFitColWidth(1), 42 + 6) << "6 bytes plain beat 5 bytes bold (40)";
    g.SetItem(3, 1, "abcdefg", "", 0, kNoFill, 0, 1, 0);
    // Seven bold bytes take 7 * 8 = 56 pixels and now beat the 42 of "abcdef".
    EXPECT_EQ(g.GetFitColWidth(1), 56 + 6);
}

TEST(GridModel, FitWidthTakesTheWidestLineOfSeveral)
{
    TestGrid g;
    g.Init(nullptr, 2, 1, 0, 0, 2, 4);
    // Both "\r\n" and "\n" end a line, and neither may count towards its width. The widest line is
    // "abcd", giving 34.
    g.SetItem(1, 0, "ab\r\nabcd\nabc", "", 0, kNoFill, 0, 0, 0);
    EXPECT_EQ(g.GetFitColWidth(0), 4 * 7 + 6);
    EXPECT_EQ(qv::grid::widest_line("ab\r\nabcd\nwxyz", 2), "abcd");
    EXPECT_EQ(qv::grid::widest_line("ab\r\nab", 2), "ab");
    // With one line the text isn't split, so the line break stays part of the result.
    EXPECT_EQ(qv::grid::widest_line("ab\nabc", 1), "ab\nabc");
}

TEST(GridModel, OwnerDataAsksTheOwnerWithTheRowId)
{
    TestGrid g;
    TableOwner owner;
    owner.rows[0] = {{"馬名", "騎手"}, {}};
    owner.rows[42] = {{"アイネス", "柴田"}, {"1234567", "00123"}};
    g.Init(&owner, 3, 2, 0, 1, 1, 4);
    // Row 1 now asks for id 42, while row 0 keeps id 0, under which the owner holds the titles.
    // Without this call row 1 would ask for id 1, which the table lacks.
    g.SetRowID(1, 42);
    EXPECT_EQ(g.GetCaption(1, 0), "アイネス");
    EXPECT_EQ(g.GetDate(1, 1), "00123");
    EXPECT_EQ(g.GetCaption(0, 1), "騎手");
    const CZbCellData &cell = g.CellAt(1, 0);
    EXPECT_EQ(cell.bold, 1) << "bold is cut to its low byte";
    EXPECT_EQ(cell.link, 1);
    // Row 2 still has its initial id 2. The owner returns before it fills in a text, and the
    // caption must then be empty, not left over from an earlier request.
    EXPECT_EQ(g.GetCaption(2, 0), "") << "row id 2 is unknown to the owner";
    EXPECT_EQ(g.DisplayCell(1, 1).text, "柴田");
}

TEST(GridModel, CellCodesAreTextUnlessMarked)
{
    TestGrid g;
    g.Init(nullptr, 2, 1, 0, 0, 1, 4);
    // No kind is passed, so a text that begins like a bar code must stay text and has no
    // percentage.
    g.SetItem(1, 0, "#12 Derby", "", 0, kNoFill, 0, 0, 0);
    EXPECT_EQ(g.CellAt(1, 0).kind, CellKind::Text);
    EXPECT_EQ(qv::grid::bar_percent(g.CellAt(1, 0)), 0);

    // Percentages stop at 100, a missing number counts as 0, and picture numbers are hexadecimal:
    // "##0000001F" is image 31.
    struct Case {
        const char *name;
        std::string text;
        CellKind kind;
        int percent;
        int image;
    } cases[] = {
        {"bar", "#35", CellKind::Bar, 35, 0},
        {"bar zero", "#0", CellKind::Bar, 0, 0},
        {"bar over a hundred", "#250", CellKind::Bar, 100, 0},
        {"bar without number", "#", CellKind::Bar, 0, 0},
        {"picture", "##0000001F", CellKind::Picture, 0, 0x1F},
        {"picture without number", "##", CellKind::Picture, 0, 0},
        {"text", "abc", CellKind::Text, 0, 0},
    };
    for (const Case &c : cases) {
        CZbCellData cell;
        cell.text = c.text;
        cell.kind = qv::grid::kind_of_code(c.text);
        EXPECT_EQ(cell.kind, c.kind) << c.name;
        EXPECT_EQ(qv::grid::bar_percent(cell), c.percent) << c.name;
        EXPECT_EQ(qv::grid::picture_id(cell), c.image) << c.name;
    }
    EXPECT_EQ(qv::grid::bar_text(40), "#40");
    // The picture number is written as eight upper-case hexadecimal digits, filled with zeros on
    // the left.
    EXPECT_EQ(qv::grid::picture_text(0xAB), "##000000AB");
}

} // namespace
