// Drawing pages on the recording canvas: background tiles, texts, rules,
// table cells with bars and alignment, clipping by the update area, pedigree
// charts and nested tables.
#include "qvpage/tests/page_fixture.h"

#include "platform/recording_canvas.h"

#include <algorithm>

using qv::OpKind;
using qv::Rect;

namespace {

// The matching fills in the order they were drawn, which the tests rely on when they index the
// result.
std::vector<qv::CanvasOp> fills_of(const qv::RecordingCanvas &c, qv::ColorRef color)
{
    std::vector<qv::CanvasOp> out;
    for (const auto &op : c.ops_of(OpKind::fill))
        if (op.color == color)
            out.push_back(op);
    return out;
}

} // namespace

TEST_F(PageTest, BackgroundTilesFollowTheScroll)
{
    images.sizes[7] = {64, 64};
    PageObject *p = NewPageObject("7", 0xFFFFFF, 0, 0);
    NewLine(p);
    NewLine(p);
    qv::RecordingCanvas c(&measurer, {}, &images);
    // The scroll of 100 lands in the second tile (100 / 64 * 64 = 64). The two spare tiles per
    // axis make up for the cut ones at both ends, and tiles come row by row, so index 5 opens the
    // second row.
    DrawPage(&c, 0, 0, 200, 100, 100, 0, p);
    auto tiles = c.ops_of(OpKind::image);
    // 200 / 64 + 2 columns by 100 / 64 + 2 rows, the first column at 64 - 100.
    ASSERT_EQ(tiles.size(), 15u);
    EXPECT_EQ(tiles[0].rect, (Rect{-36, 0, 28, 64}));
    EXPECT_EQ(tiles[1].rect, (Rect{28, 0, 92, 64}));
    EXPECT_EQ(tiles[5].rect, (Rect{-36, 64, 28, 128}));
    EXPECT_EQ(tiles[0].image_id, 7);
    EXPECT_EQ(*tiles[0].cut, (Rect{0, 0, 200, 100})) << "tiles stay inside the viewport";
    EXPECT_TRUE(c.ops_of(OpKind::fill).empty());

    c.clear();
    // x and y name the area to draw and do not move the page, whose origin stays at minus the
    // scroll. Tiles begin at the one holding page point (10, 150), hence left 0 and top -2.
    DrawPage(&c, 10, 20, 200, 100, 0, 130, p);
    tiles = c.ops_of(OpKind::image);
    EXPECT_EQ(tiles[0].rect.top, 128 - 130) << "(130 + 20) / 64 * 64 - 130";
    EXPECT_EQ(tiles[0].rect.left, 0);
    DeletePageObject(p);

    // Without a bitmap (or with an unknown one) the viewport is filled.
    PageObject *q = NewPageObject("12345", 0xABCDEF, 0, 0);
    c.clear();
    DrawPage(&c, 5, 6, 70, 80, 0, 0, q);
    ASSERT_EQ(c.ops().size(), 1u);
    EXPECT_EQ(c.ops()[0].rect, (Rect{5, 6, 75, 86}));
    EXPECT_EQ(c.ops()[0].color, 0xABCDEFu);
    DeletePageObject(q);
    // A null page or canvas must simply return; there is nothing to compare.
    DrawPage(&c, 0, 0, 10, 10, 0, 0, nullptr);
    DrawPage(nullptr, 0, 0, 10, 10, 0, 0, page);
}

TEST_F(PageTest, TextsAndRulesAtTheScrolledPlace)
{
    NewLine(page);
    SetString(page, "漢字", 0x0000FF, &f12, 0, nullptr);
    NewLine(page);
    SetLineHorzLine(page);
    NewLine(page);
    SetString(page, "below", 0, &f12, 0, nullptr);
    NewLine(page);
    qv::RecordingCanvas c;
    // Scrolled by (3, 4). The first text is 24 by 12 and the rule follows at page y 12, so they
    // land at (-3, -4) and y 8. The rule is as long as the widest line, "below" with 5 * 6 = 30,
    // though that line was added after it.
    DrawPage(&c, 0, 0, 100, 100, 3, 4, page);
    auto texts = c.ops_of(OpKind::text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].at, (qv::Point{-3, -4}));
    EXPECT_EQ(*texts[0].cut, (Rect{-3, -4, 21, 8})) << "clipped to its rectangle";
    EXPECT_EQ(texts[0].color, 0x0000FFu);
    EXPECT_EQ(texts[0].font->height, -12);
    auto lines = c.ops_of(OpKind::line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].at, (qv::Point{-3, 8}));
    EXPECT_EQ(lines[0].to, (qv::Point{27, 8})) << "over the page width, 30";
    EXPECT_EQ(lines[0].color, 0x333333u) << "shadow above";
    EXPECT_EQ(lines[1].at.y, 9);
    EXPECT_EQ(lines[1].color, 0xEEEEEEu) << "light below";
    EXPECT_EQ(c.bk_mode(), qv::BkMode::opaque) << "the canvas's state is restored";

    // An update area below the first line skips it after one test.
    c.clear();
    // The page's lines start at y 0, 12 and 14, so this area holds just the last one.
    DrawPage(&c, 0, 14, 100, 20, 0, 0, page);
    EXPECT_EQ(c.texts(), (std::vector<std::string>{"below"}));
    EXPECT_TRUE(c.ops_of(OpKind::line).empty()) << "the rule at y 12 is outside 14..34 grown by 1";
}

TEST_F(PageTest, CellBarsAlignmentAndBorders)
{
    const qv::Font f18{"ＭＳ ゴシック", -18}; // 9 a byte: unit 108 / 12 + 1 = 10
    NewLine(page);
    const int widths[] = {10, 2, 10};
    PageTable *t = MakeTable(page, &f18, 4, 3, widths);
    ASSERT_EQ(t->cell(0, 0).rect.width(), 100);
    // A text of ## and a number is a bar in the text colour, that many percent of the cell's
    // width: 50 of 100 pixels here, 150 for the last one. Given a null font, the cells take the
    // table's f18.
    SetTableItem(page, t, nullptr, 0x00FF00, 0x111111, 0, 0, 0, 0, "##50", 0, nullptr);
    SetTableItem(page, t, nullptr, 0x00FF00, 0x111111, 0, 1, 0, 0, "##0", 0, nullptr);
    SetTableItem(page, t, nullptr, 0x00FF00, 0x111111, 0, 2, 0, 0, "##", 0, nullptr);
    SetTableItem(page, t, nullptr, 0x00FF00, 0x111111, 0, 3, 0, 0, "##150", 0, nullptr);
    // Align 1 centres and 2 sets to the right. The four texts are 54, 18, 18 and 117 pixels wide
    // in cells of 20, 100, 100 and 100, so the first and the last do not fit.
    SetTableItem(page, t, nullptr, 0, 0x222222, 1, 0, 1, 1, "abcdef", 0, nullptr);
    SetTableItem(page, t, nullptr, 0, 0x555555, 2, 0, 1, 2, "ab", 0, nullptr);
    SetTableItem(page, t, nullptr, 0, 0x444444, 2, 1, 2, 0, "ab", 0, nullptr);
    SetTableItem(page, t, nullptr, 0, 0x444444, 2, 2, 2, 0, "abcdefghijklm", 0, nullptr);
    NewLine(page);
    qv::RecordingCanvas c;
    DrawPage(&c, 0, 0, 1000, 1000, 0, 0, page);

    auto bars = fills_of(c, 0x00FF00);
    ASSERT_EQ(bars.size(), 2u) << "##0 and ## alone draw no bar";
    const Rect &c00 = t->cell(0, 0).rect;
    EXPECT_EQ(bars[0].rect, (Rect{c00.left, c00.top, c00.left + 50, c00.bottom}));
    EXPECT_EQ(bars[1].rect.width(), 150) << "above 100 the bar runs past the cell";
    for (const auto &op : c.ops_of(OpKind::text))
        EXPECT_NE(op.text.substr(0, 2), "##") << "bars draw no text";

    auto texts = c.ops_of(OpKind::text);
    ASSERT_EQ(texts.size(), 4u);
    const Rect &c10 = t->cell(1, 0).rect; // 20 wide, text 54 wide
    EXPECT_EQ(texts[0].at.x, c10.left) << "a centred text wider than its cell starts at its left";
    EXPECT_EQ(*texts[0].cut, c10);
    const Rect &c20 = t->cell(2, 0).rect; // 100 wide, text 18 wide
    EXPECT_EQ(texts[1].at.x, c20.left + 41);
    EXPECT_EQ(*texts[1].cut, (Rect{c20.left + 41, c20.top, c20.right - 41, c20.bottom}));
    EXPECT_EQ(texts[2].at.x, t->cell(2, 1).rect.right - 18);
    EXPECT_EQ(texts[3].at.x, t->cell(2, 2).rect.left) << "a right text that does not fit";

    // Box: the cell grown by 2 filled with the back colour, then its frame on
    // the box's edges including the right and bottom ones; border 2 frames in
    // the back colour.
    auto back = fills_of(c, 0x555555);
    // Border 2 draws its four edges in the back colour as well, so the fill and the frame add up
    // to five.
    ASSERT_EQ(back.size(), 5u);
    EXPECT_EQ(back[0].rect, c20.inflated(2));
    // Border 1 (cell 1, 0): upper and left edges in the shadow, lower and
    // right ones light.
    Rect box = c10.inflated(2);
    // Finds a fill by its exact rectangle. The answer for none has its top byte set, which the
    // colours compared below do not, so a missing edge fails the test.
    auto edge_colour = [&](const Rect &r) {
        auto it = std::find_if(c.ops().begin(), c.ops().end(),
                               [&](const qv::CanvasOp &op) { return op.kind == OpKind::fill && op.rect == r; });
        return it == c.ops().end() ? 0xFFFFFFFFu : it->color;
    };
    // The upper edge stops at box.right, where the right edge begins; the right and lower edges
    // both cover the corner pixel they share.
    EXPECT_EQ(edge_colour({box.left, box.top, box.right, box.top + 1}), 0x333333u);
    EXPECT_EQ(edge_colour({box.right, box.top, box.right + 1, box.bottom + 1}), 0xEEEEEEu);
    EXPECT_EQ(edge_colour({box.left, box.bottom, box.right + 1, box.bottom + 1}), 0xEEEEEEu);
}

TEST_F(PageTest, TablesSkipRowsOutsideTheUpdateArea)
{
    NewLine(page);
    const int widths[] = {4};
    PageTable *t = MakeTable(page, &f12, 10, 1, widths); // rows 18 apart from y 4
    for (int r = 0; r < 10; ++r)
        SetTableItem(page, t, nullptr, 0, 0xFFFFFF, 0, r, 0, 2, std::to_string(r).c_str(), 0, nullptr);
    NewLine(page);
    qv::RecordingCanvas c;
    // Rows 3 and 4 span y 58..70 and 76..88.
    DrawPage(&c, 0, 60, 200, 20, 0, 0, page);
    // Row r spans 4 + 18 * r to 16 + 18 * r. Rows 3 and 4 are partly inside 60..80 and are drawn;
    // row 2 ends at 52 and row 5 starts at 94.
    EXPECT_EQ(c.texts(), (std::vector<std::string>{"3", "4"}));
}

TEST_F(PageTest, PedigreeChartsFrameTheirBoxes)
{
    NewLine(page);
    PedigreeTable *p = MakePedigreeTable(page, &f12);
    // Box 0 starts at (4, 4) and text lines are 12 apart, so the second one is expected at y 16.
    SetPedigreeTableItem(page, p, &f12, 0x0000FF, 0, "父\n父の名", 0, nullptr);
    SetPedigreeTableItem(page, p, &f12, 0, 13, "", 0, nullptr);
    NewLine(page);
    qv::RecordingCanvas c;
    DrawPage(&c, 0, 0, 1000, 1000, 0, 0, page);
    EXPECT_EQ(c.texts(), (std::vector<std::string>{"父", "父の名"})) << "lines at \\n, empty boxes none";
    auto texts = c.ops_of(OpKind::text);
    EXPECT_EQ(texts[1].at, (qv::Point{4, 16}));
    EXPECT_EQ(texts[1].color, 0x0000FFu);
    // 14 boxes of four edges in the shadow colour, and the chart's frame in the
    // back colour.
    EXPECT_EQ(fills_of(c, 0x333333).size(), 56u);
    auto frame = fills_of(c, 0xFFFFFF);
    ASSERT_EQ(frame.size(), 5u) << "the viewport and four edges";
    // Twenty characters of 12 pixels make a box 240 wide and the chart 3 * 240 + 20 = 740;
    // frame[0] is the viewport.
    EXPECT_EQ(frame[1].rect, (Rect{0, 0, 740, 1}));
}

TEST_F(PageTest, NestedCellsDrawTheirPagesAndShortRowsNothing)
{
    NewLine(page);
    DTable *t = BeginDTable(page);
    // The second row is one cell short of the first, yet its third cell can still be looked up
    // below.
    const int counts[] = {3, 2};
    for (int n : counts) {
        DTLine *row = BeginNewDTLine(t);
        for (int i = 0; i < n; ++i) {
            DTColumn *cell = BeginDTColumn(row, nullptr, 0x00AA00, 0xFFFFFF, 0);
            PageObject *cp = GetDTColumnPageHandle(cell);
            NewLine(cp);
            SetString(cp, "ab", 0, &f12, 0, nullptr);
            NewLine(cp);
            EndDTColumn(cell);
        }
        EndDTLine(row);
    }
    EndDTable(t);
    NewLine(page);
    qv::RecordingCanvas c;
    DrawPage(&c, 0, 0, 500, 500, 0, 0, page);
    auto backs = fills_of(c, 0x00AA00);
    ASSERT_EQ(backs.size(), 5u) << "five cells have pages; the missing one draws nothing";
    // Cell pages are 12 by 12 and start 14 apart from (10, 2), so the second row is at y 16 and
    // its second cell at x 24.
    EXPECT_EQ(backs[0].rect, (Rect{10, 2, 22, 14}));
    EXPECT_EQ(*backs[0].cut, (Rect{10, 2, 22, 14})) << "each cell page is clipped to its cell";
    Rect missing = t->lines[1].cells[2].rect;
    EXPECT_TRUE(missing.empty()) << "never laid out";
    // Where a third cell of the second row would be: x 38..50, y 16..28.
    Rect where{10 + 2 * 14, 16, 10 + 2 * 14 + 12, 28};
    for (const auto &op : c.ops_of(OpKind::fill)) {
        // White is left out because the viewport's own fill covers this place.
        if (op.color != 0xFFFFFF) {
            EXPECT_FALSE(op.rect.intersects(where)) << "something drawn in the missing cell";
        }
    }
    auto texts = c.ops_of(OpKind::text);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[4].at, (qv::Point{24, 16}));

    // Scrolled: the cell pages move with the parent.
    c.clear();
    DrawPage(&c, 0, 0, 500, 500, 5, 1, page);
    EXPECT_EQ(c.ops_of(OpKind::text)[0].at, (qv::Point{5, 1}));
}

TEST_F(PageTest, StringSizeOnAContextKeepsItsFont)
{
    qv::RecordingCanvas c;
    c.select_font(&f20);
    EXPECT_EQ(GetStringSize(&c, &f12, "ab"), (qv::Size{12, 12}));
    EXPECT_EQ(c.font(), &f20) << "the previous font is restored";
    // A null font measures with the selected one, f20 at 10 a byte, so this result also depends on
    // the restoring checked above.
    EXPECT_EQ(GetStringSize(&c, nullptr, "ab"), (qv::Size{20, 20})) << "no font: the context's";
}
