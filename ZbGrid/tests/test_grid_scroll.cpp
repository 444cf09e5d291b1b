// Scroll ranges, scrolling, the current-cell frame, the pointer and keys.
#include "ZbGrid/tests/grid_fixture.h"

#include <gtest/gtest.h>

using qv::grid::GridModel;
using qv::grid::Key;
using qv::grid::Pointer;
using qv::grid::Scroll;

namespace {

// 100 data rows of 10 columns 60 wide; rows and the header 17 high.
void make_big(TestGrid &g, TableOwner *owner, long frozen, int w, int h)
{
    // Row 0 is the header, so the 101 rows passed to Init end with data row 100.
    g.SetClientSize(w, h);
    g.Init(owner, 101, 10, frozen, 1, 1, 4);
}

TEST(GridScroll, RangesFollowTheClient)
{
    // The smallest first column is the frozen count; the largest is the first one from which all
    // the rest fit whole. 300 - 120 = 180 holds three columns of 60, so 7. Below the 17-pixel
    // header 183 pixels hold ten whole rows, and the last ten start at 91. Where not even one
    // fits, the maximum is the last column or row, 9 or 100.
    struct Case {
        const char *name;
        long frozen;
        int w, h;
        int last_width; // of column 9
        int h_min, h_max, v_max;
    } cases[] = {
        // F = 120 leaves 180: the last 3 columns fit; 11 rows fit (10 whole).
        {"frozen two", 2, 300, 200, 60, 2, 7, 91},
        {"nothing frozen", 0, 300, 200, 60, 0, 5, 91},
        {"all columns fit", 2, 700, 400, 60, 2, 2, 101 - 23 + 1},
        {"all rows fit", 2, 300, 2000, 60, 2, 7, 1},
        {"last column wider than the client", 2, 300, 200, 400, 2, 9, 91},
        {"client below the header", 2, 300, 10, 60, 2, 7, 100},
    };
    for (const Case &c : cases) {
        TestGrid g;
        make_big(g, nullptr, c.frozen, c.w, c.h);
        // The ranges must follow a width change too: at 400 the last column alone exceeds the 180
        // pixels left, and the maximum goes from 7 to 9.
        g.SetColWidth(9, c.last_width, 0);
        EXPECT_EQ(g.HScrollMin(), c.h_min) << c.name;
        EXPECT_EQ(g.HScrollMax(), c.h_max) << c.name;
        EXPECT_EQ(g.VScrollMin(), 1) << c.name;
        EXPECT_EQ(g.VScrollMax(), c.v_max) << c.name;
    }
}

TEST(GridScroll, APositionBeyondANewMaximumMovesBack)
{
    TestGrid g;
    make_big(g, nullptr, 2, 300, 200);
    g.HScroll(Scroll::Last);
    g.VScroll(Scroll::Last);
    EXPECT_EQ(g.FirstScrolledCol(), 7);
    EXPECT_EQ(g.TopRow(), 91);
    g.SetClientSize(420, 400); // 300 beside the frozen: the last 5 columns
    EXPECT_EQ(g.HScrollMax(), 5);
    EXPECT_EQ(g.FirstScrolledCol(), 5);
    // 400 - 17 leaves room for 22 whole rows, and 101 - 22 = 79. The position is pulled back
    // together with the range.
    EXPECT_EQ(g.VScrollMax(), 79);
    EXPECT_EQ(g.TopRow(), 79);
    // Once everything fits, both positions return to their minimum, which is 2 for the columns
    // because two are frozen.
    g.SetClientSize(800, 2000);
    EXPECT_EQ(g.FirstScrolledCol(), 2);
    EXPECT_EQ(g.TopRow(), 1);
}

TEST(GridScroll, VerticalScrollMovesPixelsAndKeepsTheFrameInView)
{
    TestGrid g;
    make_big(g, nullptr, 0, 300, 200);
    // The steps form a chain, each starting at the top row the one before left. A count of 0 moves
    // one line. The return value is the distance really moved after clamping: the thumb at 500
    // goes from 50 to 91 and returns 41.
    struct Step {
        const char *name;
        Scroll action;
        int count, pos;
        long top;
        int moved;
    } steps[] = {
        {"line down", Scroll::LineForward, 0, 0, 2, 1},
        {"three lines down", Scroll::LineForward, 3, 0, 5, 3},
        {"page down is ten rows", Scroll::PageForward, 0, 0, 15, 10},
        {"page up", Scroll::PageBack, 0, 0, 5, -10},
        {"thumb", Scroll::Thumb, 0, 50, 50, 45},
        {"thumb beyond the end", Scroll::Thumb, 0, 500, 91, 41},
        {"end of scroll does nothing", Scroll::End, 0, 0, 91, 0},
        {"bottom again does nothing", Scroll::Last, 0, 0, 91, 0},
        {"top", Scroll::First, 0, 0, 1, -90},
        {"line up at the top does nothing", Scroll::LineBack, 0, 0, 1, 0},
    };
    for (const Step &s : steps) {
        g.scrolled.clear();
        EXPECT_EQ(g.VScroll(s.action, s.count, s.pos), s.moved) << s.name;
        EXPECT_EQ(g.TopRow(), s.top) << s.name;
        if (s.moved) {
            ASSERT_EQ(g.scrolled.size(), 1u) << s.name;
            // The pixels move against the scroll direction, so three rows down shift them by -3 x
            // 17 = -51. A call that moves nothing must not shift pixels at all.
            EXPECT_EQ(g.scrolled[0], (std::pair<int, int>{0, -s.moved * 17})) << s.name;
        } else {
            EXPECT_TRUE(g.scrolled.empty()) << s.name;
        }
    }

    g.SetRow(1);
    g.VScroll(Scroll::Thumb, 0, 5);
    EXPECT_EQ(g.FrameRow(), 5) << "a frame above the new top follows it";
    g.VScroll(Scroll::Thumb, 0, 50);
    g.SetRow(55);
    g.VScroll(Scroll::Thumb, 0, 40);
    // From top 40 rows 40 to 50 are reached (with the header, 12).
    EXPECT_EQ(g.FrameRow(), 50);
    // The current row goes along with the frame. Row 50 is shown only in part, since 183 pixels
    // hold ten whole rows and 13 pixels of an eleventh; after a scroll a partly shown row is good
    // enough.
    EXPECT_EQ(g.GetRow(), 50);
}

TEST(GridScroll, HorizontalScrollAndWheel)
{
    TestGrid g;
    make_big(g, nullptr, 2, 300, 200);
    // The move ends at the maximum, from 2 to 7, and five columns of 60 make the 300 pixels
    // checked below.
    EXPECT_EQ(g.HScroll(Scroll::PageForward), 5);
    EXPECT_EQ(g.FirstScrolledCol(), 7);
    EXPECT_EQ(g.scrolled.back(), (std::pair<int, int>{-300, 0}));
    EXPECT_EQ(g.HScroll(Scroll::LineBack, 2), -2);
    EXPECT_EQ(g.scrolled.back(), (std::pair<int, int>{120, 0}));
    EXPECT_EQ(g.HScroll(Scroll::First), -3);
    EXPECT_EQ(g.FirstScrolledCol(), 2);

    g.MouseWheel(false, false);
    EXPECT_EQ(g.TopRow(), 4) << "a notch towards the user scrolls three rows down";
    g.MouseWheel(true, false);
    EXPECT_EQ(g.TopRow(), 1);
    g.MouseWheel(false, true);
    EXPECT_EQ(g.FirstScrolledCol(), 5) << "with Shift, three columns";
}

TEST(GridScroll, ShrinkingTheClientPullsTheCurrentRowUp)
{
    TestGrid g;
    make_big(g, nullptr, 0, 300, 200);
    g.SetRow(10);
    g.SetClientSize(300, 100); // 5 rows reached, 4 whole
    // 83 pixels below the header hold four whole rows and part of a fifth. Here the row goes to
    // the last whole one, 4, unlike after a scroll, where a partly shown row may keep the frame.
    EXPECT_EQ(g.GetRow(), 4);
    EXPECT_EQ(g.FrameRow(), 4);
}

TEST(GridKeys, MoveTheFrameAndScroll)
{
    TestGrid g;
    TableOwner owner;
    make_big(g, &owner, 2, 300, 200);
    // The steps chain from row 1, column 0. Page Down puts the frame on the new top row. Three
    // unfrozen columns fit, so with first column 2 the view ends at column 4 and column 5 needs a
    // scroll by one.
    struct Step {
        const char *name;
        Key key;
        long row, col, top, first;
    } steps[] = {
        {"down", Key::Down, 2, 0, 1, 2},
        {"page down", Key::PageDown, 11, 0, 11, 2},
        {"page up", Key::PageUp, 1, 0, 1, 2},
        {"right", Key::Right, 1, 1, 1, 2},
        {"right from the last frozen", Key::Right, 1, 2, 1, 2},
        {"right", Key::Right, 1, 3, 1, 2},
        {"right", Key::Right, 1, 4, 1, 2},
        {"right past the edge scrolls one column", Key::Right, 1, 5, 1, 3},
        {"left", Key::Left, 1, 4, 1, 3},
        {"left", Key::Left, 1, 3, 1, 3},
        {"left onto a hidden column scrolls back", Key::Left, 1, 2, 1, 2},
        {"end", Key::End, 100, 9, 91, 7},
        {"page down at the end", Key::PageDown, 100, 9, 91, 7},
        {"up", Key::Up, 99, 9, 91, 7},
        {"home", Key::Home, 1, 0, 1, 2},
        {"up at the first row", Key::Up, 1, 0, 1, 2},
    };
    for (const Step &s : steps) {
        // KeyDown returns true even where nothing moves, as with Page Down at the end, so the
        // result tells that the key was taken and not that anything changed.
        EXPECT_TRUE(g.KeyDown(s.key)) << s.name;
        EXPECT_EQ(g.FrameRow(), s.row) << s.name;
        EXPECT_EQ(g.GetCol(), s.col) << s.name;
        EXPECT_EQ(g.TopRow(), s.top) << s.name;
        EXPECT_EQ(g.FirstScrolledCol(), s.first) << s.name;
    }
    // Down at the last whole row shown scrolls one line.
    g.SetRow(10);
    // From top 1 only rows 1 to 10 are whole, so the top has to become 2 before row 11 is whole.
    g.KeyDown(Key::Down);
    EXPECT_EQ(g.FrameRow(), 11);
    EXPECT_EQ(g.TopRow(), 2);
    g.KeyDown(Key::Enter);
    ASSERT_EQ(owner.clicks.size(), 1u);
    // No SetRowID was called, so the reported id is the row number.
    EXPECT_EQ(owner.clicks[0].row_id, 11);
    EXPECT_EQ(owner.clicks[0].column, 0);
}

TEST(GridKeys, RightAtTheLastFrozenColumnJumpsToTheFirstScrolled)
{
    TestGrid g;
    make_big(g, nullptr, 2, 300, 200);
    // This hides columns 2 to 4 behind the frozen pair, so Right from column 1 goes straight to
    // column 5 without a scroll.
    g.HScroll(Scroll::Thumb, 0, 5);
    g.SetCol(1);
    g.KeyDown(Key::Right);
    EXPECT_EQ(g.GetCol(), 5) << "not the hidden column 2";
    EXPECT_EQ(g.FirstScrolledCol(), 5);
}

TEST(GridPointer, HitTestsAndPointerModes)
{
    TestGrid g;
    TableOwner owner;
    make_big(g, &owner, 2, 300, 200);
    // The column borders lie at multiples of 60, and a few pixels on either side belong to the
    // column that ends there. So x 57 and x 61 both resize column 0, although 61 hits column 1.
    // Row 5 starts at 17 + 4 x 17 = 85.
    struct Case {
        const char *name;
        int x, y;
        long row, col;
        Pointer mode;
        long resize_col;
    } cases[] = {
        {"header cell", 30, 5, 0, 0, Pointer::Normal, -1},
        {"header near the right border", 57, 5, 0, 0, Pointer::Resize, 0},
        {"header just right of a border", 61, 5, 0, 1, Pointer::Resize, 0},
        {"first column's left edge is no border", 1, 5, 0, 0, Pointer::Normal, -1},
        {"link cell", 30, 20, 1, 0, Pointer::Link, -1},
        {"plain cell", 90, 20, 1, 1, Pointer::Normal, -1},
        {"a row further down", 90, 17 + 17 * 4 + 3, 5, 1, Pointer::Normal, -1},
        {"outside the client", 310, 20, -1, -1, Pointer::Normal, -1},
    };
    for (const Case &c : cases) {
        GridModel::Hit hit = g.HitTest(c.x, c.y);
        EXPECT_EQ(hit.row, c.row) << c.name;
        EXPECT_EQ(hit.col, c.col) << c.name;
        g.MouseMove(c.x, c.y, false);
        EXPECT_EQ(g.PointerMode(), c.mode) << c.name;
        if (c.mode == Pointer::Resize) {
            EXPECT_EQ(g.ResizeColumn(), c.resize_col) << c.name;
        }
        // Moving the pointer makes the row under it current, the header's 0 included. A point
        // outside the client has no row to compare.
        if (c.row >= 0) {
            EXPECT_EQ(g.GetRow(), c.row) << c.name;
        }
    }
}

TEST(GridPointer, BorderLeftOfAScrolledColumnResizesTheShownNeighbour)
{
    // With columns scrolled out, the border at the left of the first scrolled
    // column is the right border of the last frozen one, not of a hidden
    // column.
    TestGrid g;
    make_big(g, nullptr, 2, 300, 200);
    g.HScroll(Scroll::Thumb, 0, 5);
    // The frozen columns end at 120, so x 121 lies in column 5. Subtracting one from that would
    // give the hidden column 4; the shown neighbour is column 1.
    g.MouseMove(121, 5, false);
    EXPECT_EQ(g.PointerMode(), Pointer::Resize);
    EXPECT_EQ(g.ResizeColumn(), 1);
}

TEST(GridPointer, ResizeWithTheMouse)
{
    // The drag starts at 58, two pixels short of the border, and that distance is kept: the width
    // becomes 60 + (up_x - 58), so 80 gives 82. For up_x 3 the result would be 5, and the column
    // keeps its 60.
    struct Case {
        const char *name;
        int up_x;
        long width;
    } cases[] = {
        {"wider", 80, 82},
        {"narrower", 30, 32},
        {"six pixels stay", 4, 6},
        {"five pixels or less is dropped", 3, 60},
        {"no move changes nothing", 58, 60},
    };
    for (const Case &c : cases) {
        TestGrid g;
        make_big(g, nullptr, 0, 300, 200);
        g.LButtonDown(58, 5);
        ASSERT_TRUE(g.Resizing()) << c.name;
        EXPECT_EQ(g.focus_taken, 1) << c.name;
        g.MouseMove(c.up_x, 5, true);
        EXPECT_EQ(g.ResizeLastX(), c.up_x) << c.name;
        g.LButtonUp(c.up_x, 5);
        EXPECT_FALSE(g.Resizing()) << c.name;
        EXPECT_EQ(g.GetColWidth(0), c.width) << c.name;
        // The nine other columns make up the 540, so the total must follow the new width.
        EXPECT_EQ(g.TotalWidth(), 540 + c.width) << c.name;
    }
}

TEST(GridPointer, DoubleClickOnABorderFitsTheColumn)
{
    TestGrid g;
    fill_stored(g, {{"abcdefghij", "x"}});
    g.SetClientSize(300, 200);
    g.LButtonDblClk(58, 5);
    // Ten characters of 7 pixels and 6 pixels of padding make 76.
    EXPECT_EQ(g.GetColWidth(0), 10 * 7 + 6);
    EXPECT_EQ(g.PointerMode(), Pointer::Normal);
    // Column 1 now runs from 76 to 136, so x 100 is well away from both borders.
    g.LButtonDblClk(100, 5); // inside column 1's header: no border
    EXPECT_EQ(g.GetColWidth(1), 60);
}

TEST(GridPointer, ClicksReportTheCellUnderThePointer)
{
    TestGrid g;
    TableOwner owner;
    owner.rows[0] = {{"馬名", "騎手"}, {}};
    owner.rows[1] = {{"アイネス", "柴田"}, {"1234567", "00123"}};
    g.SetClientSize(300, 200);
    g.Init(&owner, 2, 2, 0, 1, 1, 4);
    // x 70 lies in column 1, which starts at 60, and y 20 in row 1, which runs from 17 to 34. Left
    // and right clicks reach the owner separately, and the click at 150 reaches it in neither way.
    g.LButtonDown(70, 20);
    g.RButtonDown(10, 20);
    g.LButtonDown(70, 150); // below the last row
    ASSERT_EQ(owner.clicks.size(), 1u);
    EXPECT_EQ(owner.clicks[0].column, 1);
    EXPECT_EQ(owner.click_texts[0], (std::pair<std::string, std::string>{"柴田", "00123"}));
    ASSERT_EQ(owner.rclicks.size(), 1u);
    EXPECT_EQ(owner.rclicks[0].column, 0);
    EXPECT_EQ(owner.rclicks[0].row_id, 1);
}

TEST(GridPointer, AHeaderOnlyGridTakesNoDataClicks)
{
    TestGrid g;
    TableOwner owner;
    owner.rows[0] = {{"馬名"}, {}};
    g.SetClientSize(300, 200);
    g.Init(&owner, 1, 1, 0, 1, 1, 4);
    g.LButtonDown(10, 30);
    EXPECT_TRUE(owner.clicks.empty());
    // Without a data row the frame has nowhere to stand, so its rectangle is empty. The header
    // still reports clicks, with row id 0.
    EXPECT_TRUE(g.FrameRect().empty());
    g.LButtonDown(10, 5);
    ASSERT_EQ(owner.clicks.size(), 1u);
    EXPECT_EQ(owner.clicks[0].row_id, 0);
}

TEST(GridFrame, OneGridsHiddenFrameLeavesTheOthersShown)
{
    // The frame's shown state belongs to each grid; hiding one grid's frame
    // used to stop every other grid from drawing its own.
    TestGrid a, b;
    make_big(a, nullptr, 0, 300, 200);
    make_big(b, nullptr, 0, 300, 200);
    a.HideFrame();
    EXPECT_FALSE(a.FrameShown());
    EXPECT_TRUE(b.FrameShown());
    // Cleared so that the checks see only what ShowFrame invalidates. The area starts at row 1,
    // just below the header, and reaches the client's right edge at 300, well beyond the 60-pixel
    // current cell.
    b.invalidated.clear();
    b.ShowFrame();
    ASSERT_FALSE(b.invalidated.empty());
    EXPECT_EQ(b.invalidated.back().top, 17);
    EXPECT_EQ(b.invalidated.back().right, 300);
    // Gaining the focus also brings back a frame that was hidden.
    a.SetFocusState(true);
    EXPECT_TRUE(a.HasFocus());
    EXPECT_FALSE(b.HasFocus());
    EXPECT_TRUE(a.FrameShown());
}

TEST(GridFrame, FrameStandsOnTheFrameRowAndCurrentColumn)
{
    TestGrid g;
    make_big(g, nullptr, 0, 300, 200);
    // The point is 35 pixels below the header, within row 3, which covers 34 to 51 there, and x 70
    // is in column 1.
    g.MouseMove(70, 17 + 17 * 2 + 1, false);
    qv::Rect r = g.FrameRect();
    EXPECT_EQ(r.left, 60);
    EXPECT_EQ(r.right, 120);
    EXPECT_EQ(r.top, 17 + 34);
    EXPECT_EQ(r.bottom, 17 + 51);
    g.MouseMove(70, 5, false); // over the header: the frame stays
    EXPECT_EQ(g.FrameRow(), 3);
    // Frame row and current row part here: the header becomes current row 0 while the frame keeps
    // its data row.
    EXPECT_EQ(g.GetRow(), 0);
    g.VScroll(Scroll::Thumb, 0, 10);
    EXPECT_EQ(g.FrameRow(), 10);
    EXPECT_EQ(g.FrameRect().top, 17);
}

} // namespace
