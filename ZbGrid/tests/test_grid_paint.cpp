// Painting on a recording canvas: what is drawn where, in which colour, and
// only where the update asks.
#include "ZbGrid/tests/grid_fixture.h"

#include "platform/recording_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using qv::grid::CellKind;
using qv::grid::kNoFill;

namespace {

// One image of 10 x 6 pixels, id 7.
struct Sizes : qv::ImageSizes {
    bool image_size(int id, qv::Size *out) const override
    {
        // An unknown id leaves *out untouched, so the caller has to look at the result first.
        if (id != 7)
            return false;
        *out = {10, 6};
        return true;
    }
};

// A grid with a 420 by 240 client area and the canvas that records its drawing. The canvas takes
// the measurer's address and the grid that of the sizes, so a copy would still point into the
// original. The measurer is declared before the canvas that uses it.
struct Painted {
    TestGrid g;
    Sizes sizes;
    qv::FixedPitchMeasurer measurer;
    qv::RecordingCanvas canvas{&measurer, {}};

    Painted()
    {
        g.SetClientSize(420, 240);
        g.SetImageSizes(&sizes);
    }
    // Asks for the whole client area. The canvas keeps adding operations, so a test that draws
    // twice clears it in between.
    void draw() { g.Draw(canvas, {0, 0, g.ClientWidth(), g.ClientHeight()}); }
    std::vector<qv::CanvasOp> fills_in(qv::ColorRef colour) const
    {
        std::vector<qv::CanvasOp> out;
        for (const qv::CanvasOp &op : canvas.ops_of(qv::OpKind::fill))
            if (op.color == colour)
                out.push_back(op);
        return out;
    }
    // Both ends must match exactly and in this order; the same line recorded from the other end
    // isn't found.
    bool line(int x1, int y1, int x2, int y2, qv::ColorRef colour) const
    {
        for (const qv::CanvasOp &op : canvas.ops_of(qv::OpKind::line))
            if (op.at == qv::Point{x1, y1} && op.to == qv::Point{x2, y2} && op.color == colour)
                return true;
        return false;
    }
    bool has_text(const std::string &t) const
    {
        std::vector<std::string> all = canvas.texts();
        return std::find(all.begin(), all.end(), t) != all.end();
    }
};

const qv::ColorRef kShadow = qv::sys_color(qv::sys_btn_shadow);

TEST(GridPaint, CellsBarsPicturesAndFills)
{
    Painted p;
    TestGrid &g = p.g;
    g.Init(nullptr, 3, 4, 1, 0, 1, 4);
    g.SetItem(0, 0, "馬名", "", 0, kNoFill, 0, 1, 1);
    g.SetItem(1, 0, "アイネス", "", 0x0000FF, 0x00FFFF, 1, 0, 0);
    g.SetItem(1, 1, "#50", "", 0xFF0000, kNoFill, 0, 0, 0, CellKind::Bar);
    g.SetItem(1, 2, qv::grid::picture_text(7).c_str(), "1", 0, kNoFill, 0, 0, 0, CellKind::Picture);
    // No kind is given here, so this "#1" must be drawn as text, unlike the marked "#50" and "#0".
    g.SetItem(1, 3, "#1 レース", "", 0, kNoFill, 0, 0, 2);
    g.SetItem(2, 1, "#0", "", 0xFF0000, kNoFill, 0, 0, 0, CellKind::Bar);
    g.SetItem(2, 2, "##", "", 0, kNoFill, 0, 0, 0, CellKind::Picture);
    p.draw();

    EXPECT_TRUE(p.has_text("馬名"));
    EXPECT_TRUE(p.has_text("アイネス"));
    EXPECT_TRUE(p.has_text("#1 レース")) << "a text is never a bar";
    EXPECT_FALSE(p.has_text("#50"));
    EXPECT_FALSE(p.has_text("##"));

    int h = g.HeaderHeight(), rh = g.RowHeight();
    std::vector<qv::CanvasOp> back = p.fills_in(0x00FFFF);
    ASSERT_EQ(back.size(), 1u);
    // Column 0 spans 0 to 60. The fill leaves out a pixel on the left and the separator at 59, and
    // a pixel at the top and bottom, giving {1, 18, 59, 33} with both heights at 17.
    EXPECT_EQ(back[0].rect, (qv::Rect{1, h + 1, 59, h + rh - 1})) << "the back colour inside the cell";

    std::vector<qv::CanvasOp> bar = p.fills_in(0xFF0000);
    ASSERT_EQ(bar.size(), 1u) << "a bar of 0 shows nothing";
    // With both heights at 17 the gap is 8 - 4 = 4. The bar runs from y 21 to 30, and half of the
    // inner width of 58 is 29, so it ends at x 90.
    int gap = rh / 2 - h / 4;
    EXPECT_EQ(bar[0].rect, (qv::Rect{61, h + gap, 61 + 58 * 50 / 100, h + rh - gap}));

    std::vector<qv::CanvasOp> images = p.canvas.ops_of(qv::OpKind::image);
    ASSERT_EQ(images.size(), 1u) << "\"##\" without a number shows no picture";
    EXPECT_EQ(images[0].image_id, 7);
    // The image is centred in its cell: left 120 + 25 = 145, top 17 + 5 = 22.
    EXPECT_EQ(images[0].rect.left, 120 + (60 - 10) / 2);
    EXPECT_EQ(images[0].rect.top, h + (rh - 6) / 2);

    bool white_data = false;
    // Four columns of 60 and two rows of 17 below the header: {0, 17, 240, 51}.
    for (const qv::CanvasOp &op : p.fills_in(0xFFFFFF))
        white_data |= op.rect == qv::Rect{0, h, 240, h + 2 * rh};
    EXPECT_TRUE(white_data) << "the data area is white";
    EXPECT_FALSE(p.fills_in(qv::sys_color(qv::sys_btn_face)).empty()) << "header faces";
    EXPECT_TRUE(p.line(59, h, 59, h + rh, kShadow)) << "the frozen columns' separator";
    // A row's line runs on to the client edge at 420, past the last column, which ends at 240.
    EXPECT_TRUE(p.line(0, h + 2 * rh - 1, 420, h + 2 * rh - 1, kShadow)) << "a row's line";
    bool right_of_columns = false;
    for (const qv::CanvasOp &op : p.fills_in(kShadow))
        right_of_columns |= op.rect == qv::Rect{240, 0, 420, 240};
    EXPECT_TRUE(right_of_columns);
}

TEST(GridPaint, TheFrameIsBlueWithTheFocusAndLightBlueWithout)
{
    Painted p;
    TestGrid &g = p.g;
    g.Init(nullptr, 4, 3, 0, 0, 1, 4);
    // Moving over column 1 of row 2 with no button down is enough to place the frame there.
    g.MouseMove(70, g.RowTop(2) + 3, false);
    int bottom = g.RowTop(2) + g.RowHeight() - 1;
    p.draw();
    EXPECT_TRUE(p.line(0, bottom, 420, bottom, 0xFFA0A0));
    EXPECT_FALSE(p.line(0, bottom, 420, bottom, kShadow)) << "the frame row has no shadow line";
    std::vector<qv::CanvasOp> frame = p.fills_in(0xFFA0A0);
    EXPECT_FALSE(frame.empty());
    // The frame's fills stay within column 1, from 60 to 120, while its bottom line crosses the
    // whole client width.
    for (const qv::CanvasOp &op : frame) {
        EXPECT_GE(op.rect.left, 60);
        EXPECT_LE(op.rect.right, 120);
    }
    g.SetFocusState(true);
    p.canvas.clear();
    p.draw();
    // Colours hold blue in the high byte, so 0xFF0000 is pure blue.
    EXPECT_TRUE(p.line(0, bottom, 420, bottom, 0xFF0000));
}

TEST(GridPaint, OnlyWhatMeetsTheUpdateIsDrawn)
{
    Painted p;
    TableOwner owner;
    owner.rows[0] = {{"馬名", "賞金", "コード"}, {}};
    owner.rows[12] = {{"アイネス", "30", "1000012"}, {}};
    owner.rows[13] = {{"サクラ", "4000", "1000013"}, {}};
    owner.rows[14] = {{"ミホ", "500", "1000014"}, {}};
    TestGrid &g = p.g;
    g.Init(&owner, 4, 3, 0, 1, 1, 4);
    for (int r = 1; r <= 3; ++r)
        g.SetRowID(r, 11 + r);
    int top = g.RowTop(2);
    // Starts the count at zero, so that only requests made by the drawing are counted.
    owner.requests = 0;
    g.Draw(p.canvas, {0, top, g.ClientWidth(), top + g.RowHeight()});
    // The list must match in full, so it also fixes the order from left to right and rules out
    // titles and neighbouring rows.
    EXPECT_EQ(p.canvas.texts(), (std::vector<std::string>{"サクラ", "4000", "1000013"}));
    EXPECT_EQ(owner.requests, 3) << "only the cells of that row are asked";
}

TEST(GridPaint, AHeaderOnlyGridPaintsNoWhiteDataArea)
{
    Painted p;
    TestGrid &g = p.g;
    g.Init(nullptr, 1, 3, 0, 0, 1, 4);
    p.draw();
    // The header may use white too, so the test is on where a fill starts: nothing white may begin
    // at or below y 17.
    for (const qv::CanvasOp &op : p.fills_in(0xFFFFFF))
        EXPECT_LT(op.rect.top, g.HeaderHeight()) << "only the header's edges are white";
    bool below_header = false;
    for (const qv::CanvasOp &op : p.fills_in(kShadow))
        below_header |= op.rect.top == g.HeaderHeight() && op.rect.bottom == g.ClientHeight();
    EXPECT_TRUE(below_header);

    g.SetColCount(0);
    p.canvas.clear();
    // The update is smaller than the client area, and the shadow must cover the update and no
    // more.
    g.Draw(p.canvas, {0, 0, 50, 50});
    std::vector<qv::CanvasOp> fills = p.canvas.ops_of(qv::OpKind::fill);
    ASSERT_EQ(fills.size(), 1u) << "no columns: only the shadow";
    EXPECT_EQ(fills[0].rect, (qv::Rect{0, 0, 50, 50}));
    EXPECT_TRUE(p.canvas.texts().empty());
}

TEST(GridPaint, TheResizeLineFollowsThePointer)
{
    Painted p;
    TestGrid &g = p.g;
    g.Init(nullptr, 4, 3, 0, 0, 1, 4);
    // The press is in the header, 2 pixels left of column 0's edge at 60, which is near enough to
    // start resizing. The move then has the button down.
    g.LButtonDown(58, 5);
    g.MouseMove(90, 5, true);
    p.draw();
    bool xor_line = false;
    // The line stands at the pointer's x and spans the client height. With an XOR pen, drawing it
    // a second time restores the pixels beneath.
    for (const qv::CanvasOp &op : p.canvas.ops_of(qv::OpKind::line))
        xor_line |= op.at == qv::Point{90, 0} && op.to == qv::Point{90, 240} && op.rop2 == qv::Rop2::xor_pen;
    EXPECT_TRUE(xor_line);
}

} // namespace
