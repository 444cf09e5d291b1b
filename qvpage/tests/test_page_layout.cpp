// Page building: lines and spacing, texts, rules, images, tables, pedigree
// charts and nested tables, with the numbers of the layout rules.
#include "qvpage/tests/page_fixture.h"

#include <string>

using qv::Rect;

namespace {

// Builds pages call by call and checks the rectangles, sizes and return codes that come out
// against numbers worked out by hand. The fixture supplies the page, the image sizes and two fonts
// in which a byte is half as wide as the font is high: 6 for f12, 10 for f20. NewLine has to come
// before an item, since items join the open line, and again after the last one, since the page's
// width and height count closed lines. The checks read stored positions, not drawn output.
const qv::page::PageItem &item(PageObject *page, std::size_t line, std::size_t index)
{
    // Both at() calls throw on a bad index, so an item that was never added fails the test instead
    // of reading past the end.
    return *page->lines.at(line).items.at(index);
}

} // namespace

TEST_F(PageTest, LinesStackTheirTallestItemsAndTheSpacing)
{
    // Each NewLine adds the spacing below what is already there: 0 + 2 before the first line, 2 +
    // 20 + 2 = 24 before the second, and 24 + 12 + 2 = 38 after it.
    SetLineSpace(2);
    ASSERT_EQ(NewLine(page), 1);
    EXPECT_EQ(GetPageHeight(page), 2) << "spacing comes before the first line too";
    ASSERT_EQ(SetString(page, "ab", 0, &f12, 0, nullptr), 1);
    ASSERT_EQ(SetString(page, "x", 0, &f20, 0, nullptr), 1);
    // Two bytes of 6 end at x 12, where the next item starts; its one byte of 10 ends at 22. Right
    // and bottom edges lie outside the item.
    EXPECT_EQ(item(page, 0, 0).rect, (Rect{0, 2, 12, 14}));
    EXPECT_EQ(item(page, 0, 1).rect, (Rect{12, 2, 22, 22})) << "items share the line's top";
    EXPECT_EQ(GetPageWidth(page), 0) << "an open line does not count yet";
    NewLine(page);
    EXPECT_EQ(GetPageWidth(page), 22);
    EXPECT_EQ(GetPageHeight(page), 24);
    ASSERT_EQ(SetString(page, "abcdefgh", 0, &f12, 0, nullptr), 1);
    EXPECT_EQ(item(page, 1, 0).rect, (Rect{0, 24, 48, 36}));
    EXPECT_EQ(GetPageWidth(page), 22) << "no NewLine after the last items";
    EXPECT_EQ(GetPageHeight(page), 24);
    // Closing the line lets its 8 * 6 = 48 replace 22, because the page is as wide as its widest
    // closed line.
    NewLine(page);
    EXPECT_EQ(GetPageWidth(page), 48);
    EXPECT_EQ(GetPageHeight(page), 38);
}

TEST_F(PageTest, EmptyTextsRulesAndImages)
{
    NewLine(page);
    ASSERT_EQ(SetString(page, "", 0, &f12, 0, nullptr), 1);
    // Null takes the same way as the empty text: both are stored as a blank of 6 x 12, so the line
    // still gets its font's height.
    ASSERT_EQ(SetString(page, nullptr, 0, &f12, 0, nullptr), 1);
    EXPECT_EQ(item(page, 0, 0).rect, (Rect{0, 0, 6, 12})) << "an empty text is one blank";
    EXPECT_EQ(static_cast<const qv::page::TextItem &>(item(page, 0, 1)).text, " ");
    NewLine(page);
    ASSERT_EQ(SetLineHorzLine(page), 1);
    NewLine(page);
    EXPECT_EQ(GetPageHeight(page), 14) << "a rule's line is 2 high";
    // The rule keeps the top of its line, 12, and the next line starts at 12 + 2 = 14.
    EXPECT_EQ(static_cast<const qv::page::RuleItem &>(item(page, 1, 0)).y, 12);

    // The size must be known before SetImage, which fixes the item's rectangle at once. The key is
    // the number written in the image's name.
    images.sizes[17] = {40, 30};
    ASSERT_EQ(SetImage(page, "17", "horse", 0, 3, "1234567"), 1);
    EXPECT_EQ(item(page, 2, 0).rect, (Rect{0, 14, 40, 44}));
    EXPECT_EQ(SetImage(page, "17", "horse", 1, 3, "1234567"), 0) << "reserved must be 0";
    EXPECT_EQ(SetImage(page, nullptr, "horse", 0, 3, "1234567"), 0);
    // This image becomes item 1 of the line, which also shows that the two refused calls above
    // stored nothing.
    ASSERT_EQ(SetImage(page, "99", "", 0, 0, nullptr), 1);
    EXPECT_EQ(item(page, 2, 1).rect, (Rect{40, 14, 40, 14})) << "an unknown image takes no room";
    NewLine(page);
    EXPECT_EQ(GetPageHeight(page), 44);
    // The last point inside {0, 14, 40, 44}; x 40 or y 44 would miss.
    EXPECT_EQ(IsLinkPoint(page, 39, 43), 1);
}

TEST_F(PageTest, TableWidthsAndCellRectangles)
{
    NewLine(page);
    SetString(page, "abcd", 0, &f12, 0, nullptr); // 24 wide: the table starts at x 24
    const int widths[] = {2, 4};
    // MakeTable takes rows before columns, while cell() takes the column before the row.
    PageTable *t = MakeTable(page, &f12, 3, 2, widths);
    ASSERT_NE(t, nullptr);
    // u = 72 / 12 + 1 = 7; W = (14 + 4) + (28 + 4) + 2 * 2 + 2; H = 3 * 16 + 6 + 2.
    EXPECT_EQ(t->rect, (Rect{24, 0, 80, 56}));
    // The first cell is 4 in from the table's corner: 24 + 4 = 28. A column advances by its width
    // + 6, so 28 + 14 + 6 = 48; a row advances by 12 + 6 = 18, so row 2 starts at 4 + 36 = 40.
    EXPECT_EQ(t->cell(0, 0).rect, (Rect{28, 4, 42, 16}));
    EXPECT_EQ(t->cell(1, 0).rect, (Rect{48, 4, 76, 16}));
    EXPECT_EQ(t->cell(1, 2).rect, (Rect{48, 40, 76, 52}));
    NewLine(page);
    EXPECT_EQ(GetPageWidth(page), 80);
    EXPECT_EQ(GetPageHeight(page), 56);

    // Without rows only the closing 2 of the height formula is left, and the page grows from 56 to
    // 58.
    PageTable *empty = MakeTable(page, &f12, 0, 2, widths);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->rect.height(), 2) << "a table of no rows is 2 high";
    NewLine(page);
    EXPECT_EQ(GetPageHeight(page), 58);
}

TEST_F(PageTest, CellsSpansAndRefusals)
{
    NewLine(page);
    const int widths[] = {2, 2, 2, 2};
    PageTable *t = MakeTable(page, &f12, 2, 4, widths);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(SetTableItemEx(page, t, nullptr, 0x0000FF, 0xFFFFFF, 3, 1, 0, 2, 0, "abc", 0, nullptr), 1);
    EXPECT_EQ(t->cell(1, 0).used, 1) << "first and last column are swapped";
    // Cells covered by a span are marked unused. A cell that was never set reads 0 as well, so the
    // flag alone does not tell the two apart.
    EXPECT_EQ(t->cell(2, 0).used, 0);
    EXPECT_EQ(t->cell(3, 0).used, 0);
    // Columns are 2 * 7 = 14 wide and 20 apart: column 1 starts at 4 + 20 = 24 and column 3 ends
    // at 64 + 14 = 78. The span widens rect, while base keeps the cell's own rectangle.
    EXPECT_EQ(t->cell(1, 0).rect, (Rect{24, 4, t->cell(3, 0).base.right, 16}));
    EXPECT_EQ(t->cell(1, 0).font, &f12) << "no font: the table's";
    EXPECT_EQ(t->cell(1, 0).text_color, 0x0000FFu);
    EXPECT_EQ(t->cell(0, 0).used, 0) << "never set";

    struct Bad {
        const char *name;
        int first, last, row;
    };
    // The table has columns 0 to 3 and rows 0 to 1, so 4 and 2 are the first values past each end.
    const Bad bad[] = {{"column past the end", 4, 4, 0},
                       {"last past the end", 0, 4, 0},
                       {"row past the end", 0, 0, 2},
                       {"negative column", -1, 0, 0},
                       {"negative row", 0, 0, -1}};
    for (const auto &b : bad)
        EXPECT_EQ(SetTableItemEx(page, t, nullptr, 0, 0, b.first, b.last, b.row, 0, 0, "x", 0, nullptr), 0) << b.name;
    EXPECT_EQ(SetTableItem(nullptr, t, nullptr, 0, 0, 0, 0, 0, 0, "x", 0, nullptr), 0);
    EXPECT_EQ(SetTableItem(page, nullptr, nullptr, 0, 0, 0, 0, 0, 0, "x", 0, nullptr), 0);
    EXPECT_EQ(MakeTable(page, &f12, 1, 2, nullptr), nullptr) << "columns without widths";
    EXPECT_EQ(MakeTable(page, &f12, -1, 2, widths), nullptr);
}

TEST_F(PageTest, PedigreeBoxes)
{
    NewLine(page);
    SetString(page, "abcdefghij", 0, &f12, 0, nullptr); // 60 wide
    PedigreeTable *p = MakePedigreeTable(page, &f12);
    ASSERT_NE(p, nullptr);
    // cw = 40 bytes * 6 = 240, ch = 12.
    EXPECT_EQ(p->rect, (Rect{0, 0, 740, 146})) << "at the page's left edge, whatever came before";
    // The three columns hold 2, 4 and 8 boxes and start 240 + 6 apart. The last column's boxes are
    // 12 high with gaps of 6; a box further left spans its share of them: 2 * 12 + 6 = 30 and 4 *
    // 12 + 3 * 6 = 66.
    EXPECT_EQ(p->boxes[0].rect, (Rect{4, 4, 244, 70}));
    EXPECT_EQ(p->boxes[1].rect, (Rect{4, 76, 244, 142}));
    EXPECT_EQ(p->boxes[2].rect, (Rect{250, 4, 490, 34}));
    EXPECT_EQ(p->boxes[5].rect, (Rect{250, 112, 490, 142}));
    EXPECT_EQ(p->boxes[6].rect, (Rect{496, 4, 736, 16}));
    EXPECT_EQ(p->boxes[13].rect, (Rect{496, 130, 736, 142}));
    EXPECT_EQ(page->open_line().x, 740) << "the larger of the text's end and the chart's width";
    NewLine(page);
    EXPECT_EQ(GetPageHeight(page), 146);

    // The boxes are numbered 0 to 13, one column after the other.
    EXPECT_EQ(SetPedigreeTableItem(page, p, &f12, 0, 14, "x", 0, nullptr), 0);
    EXPECT_EQ(SetPedigreeTableItem(page, p, &f12, 0, -1, "x", 0, nullptr), 0);
    EXPECT_EQ(SetPedigreeTableItem(nullptr, p, &f12, 0, 0, "x", 1, "1"), 0)
        << "a null page is refused, not written through";
    std::string long_name(126, 'a');
    long_name += "漢"; // 128 bytes: the double-byte character does not fit
    ASSERT_EQ(SetPedigreeTableItem(page, p, &f12, 0, 13, long_name.c_str(), 0, nullptr), 1);
    // The cut drops the whole character; keeping its first byte alone would leave broken text at
    // the end.
    EXPECT_EQ(p->boxes[13].text, std::string(126, 'a'));
}

TEST_F(PageTest, NestedTableLaysOutRowsAndColumns)
{
    NewLine(page);
    // Calls nest: table, row, cell, then the cell's own page, and each level is closed before the
    // next one of its kind begins.
    DTable *t = BeginDTable(page);
    ASSERT_NE(t, nullptr);
    const char *rows[2][3] = {{"a", "abcd", "ab"}, {"abc", "a", nullptr}};
    for (auto &texts : rows) {
        DTLine *row = BeginNewDTLine(t);
        ASSERT_NE(row, nullptr);
        for (const char *text : texts) {
            // The null leaves the second row one cell short, to show that rows may differ in
            // length.
            if (!text)
                continue;
            DTColumn *cell = BeginDTColumn(row, nullptr, 0x00AA00, 0xFFFFFF, 0);
            ASSERT_NE(cell, nullptr);
            PageObject *cp = GetDTColumnPageHandle(cell);
            NewLine(cp);
            SetString(cp, text, 0, &f12, 0, nullptr);
            // A cell page follows the page rule: its text counts towards its size only once the
            // line is closed.
            NewLine(cp);
            EndDTColumn(cell);
        }
        EndDTLine(row);
    }
    EndDTable(t);
    NewLine(page);
    // Columns 18, 24 and 12 wide; rows 12 high.
    EXPECT_EQ(t->columns, 3) << "the widest row sets the column count";
    EXPECT_EQ(t->rows, 2);
    EXPECT_EQ(t->rect, (Rect{8, 0, 70, 30}));
    // The widest texts set the columns: "abc" 18, "abcd" 24, "ab" 12. Cells start 2 inside the
    // table and stand 2 apart, so 10 + 18 + 2 = 30 and 30 + 24 + 2 = 56.
    EXPECT_EQ(t->lines[0].cells[0].rect, (Rect{10, 2, 28, 14}));
    EXPECT_EQ(t->lines[0].cells[1].rect, (Rect{30, 2, 54, 14}));
    EXPECT_EQ(t->lines[0].cells[2].rect, (Rect{56, 2, 68, 14}));
    // The text "a" is only 6 wide, but its cell takes the full 24 of the column.
    EXPECT_EQ(t->lines[1].cells[1].rect, (Rect{30, 16, 54, 28}));
    EXPECT_EQ(t->lines[1].columns, 2);
    // The table keeps 8 free on both sides: 8 + 62 + 8 = 78.
    EXPECT_EQ(GetPageWidth(page), 78);
    EXPECT_EQ(GetPageHeight(page), 30);
}

TEST_F(PageTest, NestedTableLimitsAreRefused)
{
    NewLine(page);
    DTable *t = BeginDTable(page);
    ASSERT_NE(t, nullptr);
    for (int r = 0; r < 30; ++r) {
        DTLine *row = BeginNewDTLine(t);
        ASSERT_NE(row, nullptr) << r;
        EndDTLine(row);
    }
    EXPECT_EQ(BeginNewDTLine(t), nullptr) << "a 31st row";
    // The refused row leaves the count as it was.
    EXPECT_EQ(t->rows, 30);

    // Limits are counted per table, so a new one on the same page starts from zero rows.
    DTable *u = BeginDTable(page);
    DTLine *row = BeginNewDTLine(u);
    for (int c = 0; c < 20; ++c) {
        DTColumn *cell = BeginDTColumn(row, nullptr, 0, 0, 0);
        ASSERT_NE(cell, nullptr) << c;
        EndDTColumn(cell);
    }
    EXPECT_EQ(BeginDTColumn(row, nullptr, 0, 0, 0), nullptr) << "a 21st column";
    EndDTLine(row);
    EndDTLine(row); // closing it twice counts it once
    EXPECT_EQ(u->rows, 1);
    EndDTable(u);

    EXPECT_EQ(BeginNewDTLine(nullptr), nullptr);
    EXPECT_EQ(BeginDTColumn(nullptr, nullptr, 0, 0, 0), nullptr);
    EXPECT_EQ(GetDTColumnPageHandle(nullptr), nullptr);
    // These return nothing; the check is that a null handle passes through without a crash.
    EndDTColumn(nullptr);
    EndDTLine(nullptr);
    EndDTable(nullptr);
}

TEST_F(PageTest, NullPagesItemsBeforeTheFirstLineAndUserSlots)
{
    // Each kind of item needs an open line to join, so before the first NewLine the calls refuse
    // instead of opening one themselves.
    EXPECT_EQ(SetString(page, "a", 0, &f12, 0, nullptr), 0) << "no line is open yet";
    EXPECT_EQ(SetLineHorzLine(page), 0);
    EXPECT_EQ(MakePedigreeTable(page, &f12), nullptr);
    EXPECT_EQ(BeginDTable(page), nullptr);

    EXPECT_EQ(NewLine(nullptr), 0);
    EXPECT_EQ(SetString(nullptr, "a", 0, &f12, 0, nullptr), 0);
    EXPECT_EQ(MakeTable(nullptr, &f12, 1, 0, nullptr), nullptr);
    EXPECT_EQ(GetPageWidth(nullptr), 0);
    EXPECT_EQ(GetPageObjectUserArea(nullptr, 0), 0);
    ResetPageBkColor(nullptr, 0);
    DeletePageObject(nullptr);

    SetPageObjectUserArea(page, 0, 42);
    SetPageObjectUserArea(page, 7, -5);
    SetPageObjectUserArea(page, 8, 99); // outside the eight slots: ignored
    SetPageObjectUserArea(page, -1, 99);
    // Slots 0 and 7 still hold their values, so the writes to 8 and -1 did not spill into the
    // neighbours. A slot that was never written reads 0, as does an index out of range.
    EXPECT_EQ(GetPageObjectUserArea(page, 0), 42);
    EXPECT_EQ(GetPageObjectUserArea(page, 7), -5);
    EXPECT_EQ(GetPageObjectUserArea(page, 1), 0);
    EXPECT_EQ(GetPageObjectUserArea(page, 8), 0);
    int value = 0;
    // A slot is wide enough for a pointer, so an address comes back unchanged.
    SetPageObjectUserArea(page, 1, reinterpret_cast<std::intptr_t>(&value));
    EXPECT_EQ(reinterpret_cast<int *>(GetPageObjectUserArea(page, 1)), &value);

    ResetPageBkColor(page, 0x123456);
    EXPECT_EQ(page->back, 0x123456u);
}

TEST_F(PageTest, StringSizeOnTheScreenOrAContext)
{
    EXPECT_EQ(GetStringSize(nullptr, &f12, "漢字"), (qv::Size{24, 12}));
    // Measuring null gives width 0 but the font's height, unlike SetString, which stores a blank 6
    // wide.
    EXPECT_EQ(GetStringSize(nullptr, &f12, nullptr), (qv::Size{0, 12}));
    qv::FixedPitchMeasurer m;
    // At 100 a byte its result cannot be mistaken for the fixed-pitch one: "ab" gives 200 instead
    // of 12.
    struct Wide : qv::TextMeasurer {
        qv::Size text_extent(const qv::Font *, std::string_view t) const override { return {int(t.size()) * 100, 7}; }
        qv::FontMetrics font_metrics(const qv::Font *) const override { return {}; }
    } wide;
    SetPageMeasurer(&wide);
    EXPECT_EQ(GetStringSize(nullptr, &f12, "ab").cx, 200) << "the screen is the page measurer";
    SetPageMeasurer(&m);
}
