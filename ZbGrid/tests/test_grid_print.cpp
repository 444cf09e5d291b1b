// Character widths, rows as fixed-width text and the print layout.
#include "ZbGrid/tests/grid_fixture.h"

#include "platform/recording_canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using qv::grid::CellKind;
using qv::grid::kNoFill;
using qv::grid::PrintText;

namespace {

// A race-card-like grid: name (left), odds (right), mark (centred), trend
// (picture), index (bar), note (right with the vertical-centre flag, then
// left with single-line flags: formats other than 0, 1 and 2).
void make_card(TestGrid &g)
{
    // The row count includes the header as row 0, so the data sits in rows 1 and 2. Row 2 gets no
    // mark in column 2, which gives the tests one unset cell to pad.
    g.Init(nullptr, 3, 6, 1, 0, 1, 4);
    const char *titles[] = {"馬名", "ｵｯｽﾞ", "印", "調子", "指数", "備考"};
    for (int c = 0; c < 6; ++c)
        g.SetItem(0, c, titles[c], "", 0, kNoFill, 0, 1, 1);
    g.SetItem(1, 0, "アイネス", "1234567", 0, kNoFill, 1, 0, 0);
    g.SetItem(1, 1, "12.5", "", 0, kNoFill, 0, 0, 2);
    g.SetItem(1, 2, "◎", "", 0xFF, kNoFill, 0, 0, 1);
    g.SetItem(1, 3, "##00000001", "1", 0, kNoFill, 0, 0, 1, CellKind::Picture);
    g.SetItem(1, 4, "#50", "", 0xFF0000, kNoFill, 0, 0, 0, CellKind::Bar);
    g.SetItem(1, 5, "ab", "", 0, 0x00FFFF, 0, 0, 6);
    g.SetItem(2, 0, "ｱｲ", "7654321", 0, kNoFill, 1, 0, 0);
    g.SetItem(2, 1, "3.1", "", 0, kNoFill, 0, 0, 2);
    g.SetItem(2, 3, "##00000001", "", 0, kNoFill, 0, 0, 1, CellKind::Picture);
    g.SetItem(2, 4, "#0", "", 0, kNoFill, 0, 0, 0, CellKind::Bar);
    g.SetItem(2, 5, "逃げ", "", 0, kNoFill, 0, 0, 0x24);
}

TEST(GridText, CalcRowTextCountsCp932Bytes)
{
    TestGrid g;
    make_card(g);
    // The name column needs 8 bytes because アイネス has four double-byte characters, while the
    // half-width ｵｯｽﾞ takes one byte each and needs 4. The picture column counts the 4 bytes of
    // its title or trend word, not the 10 of its stored text, and the bar counts 0. The last term
    // is the spaces between six columns.
    EXPECT_EQ(g.CalcRowText(), 8 + 4 + 2 + 4 + 0 + 4 + 5);
    EXPECT_EQ(g.TextWidths(), (std::vector<int>{8, 4, 2, 4, 0, 4}));
}

TEST(GridText, GetRowTextIsFixedWidthCp932)
{
    TestGrid g;
    make_card(g);
    // GetRowText relies on the widths that CalcRowText stored and gives an empty string without
    // them, so CalcRowText has to run first.
    EXPECT_EQ(g.GetRowText(1), "") << "widths not computed yet";
    g.CalcRowText();
    // Traced for row 2: ｱｲ gets 6 blanks to fill 8 bytes, then come a separator and the one blank
    // that right-aligns 3.1 in 4 bytes, which makes 8 spaces. After 3.1 follow a separator, 2
    // blanks for the unset mark, a separator, 4 for the unknown trend and a separator, which makes
    // 9. The bar column writes neither a field nor a separator.
    struct Case {
        const char *name;
        long row;
        std::string want;
    } cases[] = {
        {"header, centred", 0, "  馬名   ｵｯｽﾞ 印 調子 備考 "},
        {"left, right, centre, trend, right by format 6", 1, "アイネス 12.5 ◎ 一変   ab "},
        {"unknown trend, left by format 0x24", 2, "ｱｲ" + std::string(8, ' ') + "3.1" + std::string(9, ' ') + "逃げ "},
    };
    for (const Case &c : cases) {
        std::string got = g.GetRowText(c.row);
        EXPECT_EQ(got, c.want) << c.name << ": [" << got << "]";
        // Five written fields of 8, 4, 2, 4 and 4 bytes, each ended by a space, make 27 whatever
        // the texts are.
        EXPECT_EQ(got.size(), 27u) << c.name;
    }
    EXPECT_EQ(g.GetRowText(3), "");
    g.SetColCount(7);
    EXPECT_EQ(g.GetRowText(1), "") << "the widths no longer match the columns";
}

TEST(GridText, RowTextFollowsTheDisplayOrder)
{
    TestGrid g;
    make_card(g);
    g.CalcRowText();
    // Mode 1 compares the odds as numbers, so 3.1 comes before 12.5 and the second stored row is
    // shown first. Compared as text, 12.5 would stay first and the check below would fail.
    ASSERT_EQ(g.Sort(1, 1), 1);
    EXPECT_EQ(g.GetRowText(1).substr(0, 9), "ｱｲ       ");
}

TEST(GridText, ABarColumnIsLeftOutWhateverTheRowOrder)
{
    // A text below a bar used to give the column that text's width.
    for (bool bar_first : {true, false}) {
        TestGrid g;
        g.Init(nullptr, 3, 2, 0, 0, 1, 4);
        g.SetItem(0, 0, "指数", "", 0, kNoFill, 0, 0, 0);
        g.SetItem(0, 1, "x", "", 0, kNoFill, 0, 0, 0);
        g.SetItem(bar_first ? 1 : 2, 0, "#40", "", 0, kNoFill, 0, 0, 0, CellKind::Bar);
        g.SetItem(bar_first ? 2 : 1, 0, "長いテキスト", "", 0, kNoFill, 0, 0, 0);
        // The bar sets column 0 to width 0 against both the 4-byte title and the 12-byte text.
        // What remains is one byte for x and the space between the two columns.
        EXPECT_EQ(g.CalcRowText(), 0 + 1 + 1) << bar_first;
        EXPECT_EQ(g.GetRowText(0), "x ") << bar_first;
    }
}

TEST(GridText, TextsStartingWithAHashAreText)
{
    TestGrid g;
    fill_stored(g, {{"#5 race"}});
    g.SetItem(1, 0, "#5 race", "", 0, kNoFill, 0, 0, 0, CellKind::Text);
    // The kind Text keeps the leading hash literal, so all 7 bytes count. One column has no space
    // between columns to add, yet GetRowText still ends the field with a space and returns 8
    // bytes.
    EXPECT_EQ(g.CalcRowText(), 7);
    EXPECT_EQ(g.GetRowText(1), "#5 race ");
}

TEST(GridText, LongTextsAreCutAtACharacterBoundary)
{
    TestGrid g;
    g.Init(nullptr, 3, 1, 0, 0, 2, 4);
    std::string long_text(253, 'a');
    long_text += "阪神"; // 257 bytes: the field of 254 ends inside the kanji
    g.SetItem(1, 0, long_text.c_str(), "", 0, kNoFill, 0, 0, 0);
    g.SetItem(2, 0, "abcdef\r\nab", "", 0, kNoFill, 0, 0, 2);
    EXPECT_EQ(g.CalcRowText(), 257);
    std::string row1 = g.GetRowText(1);
    // Byte 254 would be the first half of 阪, so a blank takes its place; the second space is the
    // separator. The measured width stays 257, because the limit applies only when the row text is
    // built.
    EXPECT_EQ(row1, std::string(253, 'a') + "  ");
    // Several lines: the column is as wide as the widest line; the whole text
    // goes into the field from its start.
    TestGrid two;
    two.Init(nullptr, 2, 1, 0, 0, 2, 4);
    two.SetItem(1, 0, "abcdef\r\nab", "", 0, kNoFill, 0, 0, 2);
    EXPECT_EQ(two.CalcRowText(), 6);
    // The field takes the first 6 bytes, which end just before the line break, so the second line
    // does not appear in the row text.
    EXPECT_EQ(two.GetRowText(1), "abcdef ");
}

// Builds a stored grid whose columns have the given text widths (a data row
// of that many 'x'); titles are one byte.
void make_widths(TestGrid &g, const std::vector<int> &widths, long frozen, long data_rows)
{
    // The added row is the header. A width below 1 could not be reached, since the title alone
    // takes one byte.
    g.Init(nullptr, data_rows + 1, static_cast<long>(widths.size()), frozen, 0, 1, 4);
    for (std::size_t c = 0; c < widths.size(); ++c) {
        g.SetItem(0, static_cast<long>(c), "T", "", 0, kNoFill, 0, 0, 0);
        g.SetItem(1, static_cast<long>(c), std::string(static_cast<std::size_t>(widths[c]), 'x').c_str(), "", 0,
                  kNoFill, 0, 0, 0);
    }
}

TEST(GridPrint, VerticalPagesFollowTheOffset)
{
    // 80 lines of 10 units a page; the header line counts as one row.
    struct Case {
        const char *name;
        int offset;
        long data_rows;
        int used_offset;
        std::vector<long> starts;
    } cases[] = {
        {"16 lines of text above: the grid shares page 1", 160, 200, 160, {1, 64, 143}},
        {"room for the header and one row", 780, 200, 780, {1, 2, 81, 160}},
        {"room for one line only: a page of its own", 790, 200, 0, {1, 80, 159}},
        {"no offset", 0, 79, 0, {1}},
        {"one more row than a page holds", 0, 80, 0, {1, 80}},
        {"only the header", 0, 0, 0, {1}},
    };
    // With offset 160 the first page has 80 - 16 = 64 lines, the header and rows 1 to 63, so the
    // next page starts at 64. Later pages hold the header and 79 rows, hence 64 + 79 = 143. Offset
    // 790 leaves one line, too little for the header and a row, so the offset falls back to 0 and
    // page 1 holds 79 rows.
    for (const Case &c : cases) {
        TestGrid g;
        make_widths(g, {3, 4}, 0, c.data_rows);
        int pages = g.PrintInit({1000, 800, 10, 10}, c.offset, 10);
        EXPECT_EQ(g.IsPrintOffset(), c.used_offset) << c.name;
        EXPECT_EQ(g.PrintRowStarts(), c.starts) << c.name;
        // Both columns fit across one page, so the page count equals the number of row starts.
        EXPECT_EQ(pages, static_cast<int>(c.starts.size())) << c.name;
    }
}

TEST(GridPrint, WideColumnsSplitIntoPagesThatRepeatTheFrozenOnes)
{
    // The limit is the page width less the margin of 10. A column costs its characters plus one
    // separator, ten units each, and every page begins with the frozen columns. The limit is
    // inclusive: at width 1360 the six columns end at exactly 1350 and stay on one page. The first
    // unfrozen column of a page is placed even when it is too wide, as the one of 120 characters
    // shows, so the paging moves on.
    struct Case {
        const char *name;
        std::vector<int> widths;
        long frozen;
        int page_width;
        std::vector<long> col_starts;
    } cases[] = {
        // Frozen 10 + 5 chars: 160 units; then 370, 680, 1090 > 990.
        {"two frozen", {10, 5, 20, 30, 40, 25}, 2, 1000, {0, 4}},
        {"everything fits", {10, 5, 20, 30, 40, 25}, 2, 1360, {0}},
        {"no frozen: the first column has no separator on later pages", {30, 30, 30, 30}, 0, 700, {0, 2}},
        {"one column wider than the page", {10, 120, 5}, 1, 1000, {0, 2}},
        {"three pages", {10, 5, 60, 60, 60}, 2, 800, {0, 3, 4}},
    };
    for (const Case &c : cases) {
        TestGrid g;
        make_widths(g, c.widths, c.frozen, 3);
        // Three data rows fit on one page, so only the column splits add pages here.
        int pages = g.PrintInit({c.page_width, 800, 10, 10}, 0, 10);
        EXPECT_EQ(g.PrintColStarts(), c.col_starts) << c.name;
        EXPECT_EQ(pages, static_cast<int>(c.col_starts.size())) << c.name;
    }
}

// The order of the layout is kept, so the result reads as the cells of one printed line.
std::vector<std::string> texts_at(const std::vector<PrintText> &t, int y)
{
    std::vector<std::string> out;
    for (const PrintText &p : t)
        if (p.y == y)
            out.push_back(p.text);
    return out;
}

TEST(GridPrint, EveryPagePrintsTheHeaderAndTheFrozenColumns)
{
    TestGrid g;
    make_widths(g, {2, 1, 3, 3}, 2, 3);
    g.SetItem(2, 0, "ab", "", 0, kNoFill, 0, 0, 2);
    // Usable 90 units: frozen 2 + 1 chars with a separator = 40; column 2
    // makes 80, column 3 120 > 90.
    ASSERT_EQ(g.PrintInit({100, 30, 10, 10}, 0, 10), 2 * 2);
    // A page of three lines holds the header and two rows, so row 3 opens the second row page.
    EXPECT_EQ(g.PrintRowStarts(), (std::vector<long>{1, 3}));
    // Column pages run faster than row pages: index 1 is rows 1 and 2 with the second column page,
    // index 2 is row 3 with the first. With four pages the indexes are 0 to 3, and index 4 gives
    // an empty list.
    std::vector<PrintText> p1 = g.PrintPageTexts(1, 0);
    EXPECT_EQ(texts_at(p1, 0), (std::vector<std::string>{"T ", "T", "T  "}));
    EXPECT_EQ(texts_at(p1, 10), (std::vector<std::string>{"xx", "x", "xxx"}));
    EXPECT_EQ(texts_at(p1, 20), (std::vector<std::string>{"ab", " ", "   "}));
    // The first column starts at the margin, 10. It takes 2 characters and a separator, so the
    // next starts at 40; that one takes 1 and a separator, so the third starts at 60.
    std::vector<int> xs;
    for (const PrintText &p : p1)
        if (p.y == 0)
            xs.push_back(p.x);
    EXPECT_EQ(xs, (std::vector<int>{10, 40, 60}));
    std::vector<PrintText> p2 = g.PrintPageTexts(2, 0);
    EXPECT_EQ(texts_at(p2, 0).size(), 3u) << "the header opens the second row page";
    // Row 3 has no texts, and its cells still print as blanks of their column's width instead of
    // being left out.
    EXPECT_EQ(texts_at(p2, 10), (std::vector<std::string>{"  ", " ", "   "}));
    EXPECT_TRUE(g.PrintPageTexts(4, 0).empty());
}

TEST(GridPrint, TrendWordsBarsAndColours)
{
    TestGrid g;
    make_card(g);
    // No CalcRowText call is needed before this: after PrintInit alone the page texts come out
    // padded to their columns.
    ASSERT_EQ(g.PrintInit({2000, 800, 10, 10}, 0, 0), 1);
    std::vector<PrintText> mono = g.PrintPageTexts(0, 0);
    EXPECT_EQ(texts_at(mono, 10), (std::vector<std::string>{"アイネス", "12.5", "◎", "一変", "  ab"}));
    // The unknown trend prints two double-byte blanks, where the row text uses four single-byte
    // ones. The bar yields no entry, so a row has five texts.
    EXPECT_EQ(texts_at(mono, 20), (std::vector<std::string>{"ｱｲ      ", " 3.1", "  ", "　　", "逃げ"}));
    for (const PrintText &p : mono)
        EXPECT_FALSE(p.set_color || p.opaque) << p.text;

    std::vector<PrintText> colour = g.PrintPageTexts(0, 1);
    ASSERT_EQ(colour.size(), mono.size());
    // The header's five texts come first, so 5 + 2 is the third text of row 1. A colour other than
    // black asks for set_color and a fill asks for opaque; the mark has only the first.
    const PrintText &mark = colour[5 + 2];
    EXPECT_EQ(mark.text, "◎");
    EXPECT_TRUE(mark.set_color);
    EXPECT_FALSE(mark.opaque);
    EXPECT_EQ(mark.color, 0xFFu);
    const PrintText &filled = colour[5 + 4];
    EXPECT_TRUE(filled.opaque);
    EXPECT_EQ(filled.back, 0x00FFFFu);
    EXPECT_EQ(filled.color, 0u);
    EXPECT_FALSE(colour[5].set_color) << "black text keeps the device's colour";
}

TEST(GridPrint, TwoLinesPerRowPrintABrokenTextOnTwoLines)
{
    TestGrid g;
    // The two lines apply to data rows. The header keeps one line, so row 1 starts at 10.
    g.Init(nullptr, 3, 2, 0, 0, 2, 4);
    g.SetItem(0, 0, "名", "", 0, kNoFill, 0, 0, 0);
    g.SetItem(0, 1, "備考", "", 0, kNoFill, 0, 0, 0);
    g.SetItem(1, 0, "上段\r\n下段", "", 0, kNoFill, 0, 0, 1);
    g.SetItem(1, 1, "one", "", 0, kNoFill, 0, 0, 2);
    g.SetItem(2, 0, "a\nb\nc", "", 0, kNoFill, 0, 0, 0);
    ASSERT_EQ(g.PrintInit({1000, 800, 10, 10}, 0, 0), 1);
    std::vector<PrintText> page = g.PrintPageTexts(0, 0);
    EXPECT_EQ(texts_at(page, 10), (std::vector<std::string>{"上段", " one"}));
    EXPECT_EQ(texts_at(page, 20), (std::vector<std::string>{"下段"}));
    // Rows are two lines high: row 2 starts at 30 and shows two lines only.
    EXPECT_EQ(texts_at(page, 30), (std::vector<std::string>{"a", "    "}));
    // The third line, c, has no room in a row of two lines and is dropped. The lines of a broken
    // text carry no padding, while the unset cell beside them prints its 4 blanks once, on the
    // first line.
    EXPECT_EQ(texts_at(page, 40), (std::vector<std::string>{"b"}));
    EXPECT_TRUE(texts_at(page, 50).empty());
}

TEST(GridPrint, RowPrintPlacesOneRow)
{
    TestGrid g;
    make_card(g);
    g.PrintInit({2000, 800, 10, 10}, 0, 0);
    std::vector<PrintText> row = g.RowPrintTexts(5, 7, 1, 0);
    ASSERT_EQ(row.size(), 5u);
    EXPECT_EQ(row[0].x, 5);
    // The name takes 8 characters and a separator, so the next cell starts 9 x 10 = 90 units
    // further right.
    EXPECT_EQ(row[1].x, 5 + 90);
    EXPECT_EQ(row[4].text, "  ab");
    for (const PrintText &p : row)
        EXPECT_EQ(p.y, 7);
}

// RowPrint and PrintCell draw on the printer canvas what RowPrintTexts and
// PrintCellTexts lay out, in the cells' colours only when asked, and leave
// the canvas's state as they found it.
TEST(GridPrint, RowPrintAndPrintCellDrawOnThePrinterCanvas)
{
    TestGrid g;
    make_card(g);
    qv::RecordingCanvas printer;
    qv::Font font = qv::grid::gothic_font(7, 96); // 9 pixels: bytes 4 wide
    // The font has to be selected before PrintInit, which here takes the character size from the
    // canvas. The cell positions checked below follow from its 4-pixel bytes.
    printer.select_font(&font);
    printer.set_text_color(0x123456);
    printer.set_bk_mode(qv::BkMode::transparent);
    printer.set_text_align(qv::ta::right);
    ASSERT_EQ(g.PrintInit(printer, 0, 0), 1);

    g.RowPrint(printer, 5, 7, 1, 1);
    std::vector<qv::CanvasOp> texts = printer.ops_of(qv::OpKind::text);
    ASSERT_EQ(texts.size(), 5u);
    const std::string words[] = {"アイネス", "12.5", "◎", "一変", "  ab"};
    // The offsets are running totals of width plus separator in bytes: 8 + 1 = 9, then 4 + 1 more
    // is 14, 2 + 1 more is 17 and 4 + 1 more is 22. The bar before the last cell adds nothing.
    const int xs[] = {5, 5 + 9 * 4, 5 + 14 * 4, 5 + 17 * 4, 5 + 22 * 4};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].text, words[i]) << i;
        EXPECT_EQ(texts[i].at, (qv::Point{xs[i], 7})) << i << ": left-aligned whatever the canvas had";
    }
    EXPECT_EQ(texts[0].color, 0x123456u) << "black text keeps the device's colour";
    EXPECT_EQ(texts[2].color, 0xFFu);
    std::vector<qv::CanvasOp> fills = printer.ops_of(qv::OpKind::fill);
    ASSERT_EQ(fills.size(), 1u) << "only the filled cell prints on its colour";
    EXPECT_EQ(fills[0].color, 0x00FFFFu);
    EXPECT_EQ(fills[0].rect.left, xs[4]);
    EXPECT_EQ(printer.text_align(), qv::ta::right);
    EXPECT_EQ(printer.bk_mode(), qv::BkMode::transparent);
    EXPECT_EQ(printer.text_color(), 0x123456u);

    // Without colours nothing is filled; a two-line cell prints two lines.
    printer.clear();
    g.RowPrint(printer, 0, 0, 1, 0);
    EXPECT_TRUE(printer.ops_of(qv::OpKind::fill).empty());
    TestGrid two;
    two.Init(nullptr, 2, 1, 0, 0, 2, 4);
    two.SetItem(1, 0, "上段\r\n下段", "", 0xFF, kNoFill, 0, 0, 0);
    ASSERT_EQ(two.PrintInit(printer, 0, 0), 1);
    // What was recorded so far is dropped, so the counts below cover PrintCell alone.
    printer.clear();
    two.PrintCell(printer, 3, 40, 4, two.CellAt(1, 0), 1);
    texts = printer.ops_of(qv::OpKind::text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "上段");
    EXPECT_EQ(texts[1].text, "下段");
    EXPECT_EQ(texts[0].at, (qv::Point{3, 40}));
    // The second line sits one font height, 9 pixels, below the first at the same x, and keeps the
    // cell's colour.
    EXPECT_EQ(texts[1].at, (qv::Point{3, 40 + 9}));
    EXPECT_EQ(texts[1].color, 0xFFu);
}

} // namespace
