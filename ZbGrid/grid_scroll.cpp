// Geometry, the scroll state, the current-cell frame, the pointer and keys.
#include "ZbGrid/grid_model.h"

#include <algorithm>
#include <climits>

namespace qv::grid {

namespace {

// Where a scroll action goes from pos: lines by count (1 when 0), a page,
// the thumb's position, the first or last position; kept in [lo, hi].
long scroll_target(Scroll action, long pos, int count, long page, long thumb, int lo, int hi)
{
    long n = count ? count : 1;
    switch (action) {
    case Scroll::LineBack: pos -= n; break;
    case Scroll::LineForward: pos += n; break;
    case Scroll::PageBack: pos -= page; break;
    case Scroll::PageForward: pos += page; break;
    case Scroll::Thumb: pos = thumb; break;
    case Scroll::First: pos = lo; break;
    case Scroll::Last: pos = hi; break;
    // Leaves the position as it is; VScroll and HScroll return before getting here with it.
    case Scroll::End: break;
    }
    // clamp needs an upper bound not below the lower one, hence the inner max.
    return std::clamp(pos, static_cast<long>(lo), static_cast<long>(std::max(lo, hi)));
}

} // namespace

void GridModel::SetClientSize(int width, int height)
{
    client_w_ = std::max(0, width);
    client_h_ = std::max(0, height);
    // Passing false updates the scroll state without invalidating the whole client.
    AdjustScroll(false);
}

int GridModel::FrozenWidth() const
{
    int w = 0;
    for (long c = 0; c < frozen_; ++c)
        w += widths_[static_cast<std::size_t>(c)];
    return w;
}

// Lists the columns on screen from left to right: the frozen ones, then those from first_col_. A
// column is included if it starts inside the client, so the last may run past the edge. With a
// client of 100 and widths of 40 the slots start at 0, 40 and 80. Painting, hit testing and the
// frame all use this list.
std::vector<ColumnSlot> GridModel::ColumnLayout() const
{
    std::vector<ColumnSlot> slots;
    int x = 0;
    auto add = [&](long c) {
        if (x >= client_w_)
            return false;
        int w = widths_[static_cast<std::size_t>(c)];
        slots.push_back({static_cast<int>(c), x, w});
        x += w;
        return true;
    };
    for (long c = 0; c < frozen_; ++c)
        if (!add(c))
            return slots;
    for (long c = std::max(first_col_, frozen_); c < cols_; ++c)
        if (!add(c))
            break;
    return slots;
}

// The header stays at 0 and top_row_ sits right below it. With header 20, row height 18 and top
// row 5, row 7 is at 56. A row above top_row_ gets a position higher than the header's bottom, so
// callers check for that first.
int GridModel::RowTop(long display_row) const
{
    if (display_row == 0)
        return 0;
    return header_height_ + static_cast<int>(display_row - top_row_) * row_height_;
}

int GridModel::RowsReached() const
{
    if (rows_ <= 0)
        return 0;
    // Starts at 1 for the header; a data row counts as soon as its top is inside the client, even
    // if partly cut off.
    int n = 1;
    for (long r = top_row_; r < rows_ && RowTop(r) < client_h_; ++r)
        ++n;
    return n;
}

// One row less than the client's height would hold, and at least 1, so a page always moves. A
// client of 200 with rows of 20 gives 9.
int GridModel::PageRows() const { return std::max(1, client_h_ / std::max(1, row_height_) - 1); }

// Leaves out untouched when the column is not on screen.
bool GridModel::ColumnSlotOf(long col, ColumnSlot &out) const
{
    for (const ColumnSlot &s : ColumnLayout())
        if (s.col == col) {
            out = s;
            return true;
        }
    return false;
}

// Empty when the frame row is above the top row or the current column is not laid out. A row below
// the client still gives a rectangle.
qv::Rect GridModel::FrameRect() const
{
    ColumnSlot s;
    if (rows_ <= 1 || frame_row_ < top_row_ || frame_row_ >= rows_ || !ColumnSlotOf(cur_col_, s))
        return {};
    int top = RowTop(frame_row_);
    return {s.x, top, s.x + s.width, top + row_height_};
}

qv::Rect GridModel::FrameBand() const
{
    if (rows_ <= 1 || frame_row_ < top_row_ || frame_row_ >= rows_)
        return {};
    int top = RowTop(frame_row_);
    return {0, top, client_w_, top + row_height_};
}

// Invalidates the band of the present frame_row_ and top_row_, so it has to be called before
// either changes; ShowFrame follows the change and covers the new band.
void GridModel::HideFrame()
{
    frame_shown_ = false;
    InvalidateRect(FrameBand());
}

void GridModel::ShowFrame()
{
    frame_shown_ = true;
    InvalidateRect(FrameBand());
}

void GridModel::SetFocusState(bool focused)
{
    focus_ = focused;
    // The frame's colour depends on the focus, so its band must be repainted, and this also turns
    // the frame on.
    ShowFrame();
}

// Recomputes the scroll limits from the client size and pulls the positions, the current cell and
// the frame back inside them. Run after a change of client size or column widths.
void GridModel::AdjustScroll(bool repaint)
{
    // Horizontal: how many of the last columns fit beside the frozen ones.
    int avail = client_w_ - FrozenWidth();
    long k = 0;
    int sum = 0;
    for (long c = cols_ - 1; c >= frozen_; --c) {
        int w = widths_[static_cast<std::size_t>(c)];
        if (sum + w > avail)
            break;
        sum += w;
        ++k;
    }
    h_min_ = static_cast<int>(frozen_);
    if (client_w_ < total_width_) {
        // When not even the last column fits, k is 0 and the limit stays on that last column.
        h_max_ = static_cast<int>(std::max(frozen_, std::min(cols_ - k, cols_ - 1)));
        first_col_ = std::clamp(first_col_, frozen_, static_cast<long>(h_max_));
    } else {
        h_max_ = h_min_;
        first_col_ = frozen_;
    }

    // Vertical: v rows fit, the header and a partly shown row counted.
    long v = client_h_ < header_height_ ? 0 : (client_h_ - header_height_) / row_height_ + 1;
    v_min_ = 1;
    if (v < rows_) {
        // Never past the last data row, even when not one row fits.
        v_max_ = static_cast<int>(std::max(1L, std::min(rows_ - v + 1, rows_ - 1)));
        if (top_row_ > v_max_)
            top_row_ = v_max_;
        // Row 0 is left alone, as it means the pointer is on the header.
        if (cur_row_ >= 1 && cur_row_ < top_row_)
            cur_row_ = top_row_;
    } else {
        v_max_ = 1;
        top_row_ = 1;
    }
    top_row_ = std::max(1L, top_row_);

    // With an empty client nothing fits, and the steps below would drag the current cell away from
    // its place.
    if (client_w_ > 0 && client_h_ > 0) {
        // The last row that fits whole is top_row_ + v - 2. With top row 1 and v at 7, a current
        // row of 9 moves to 6.
        if (cur_row_ >= top_row_ + v - 1) {
            cur_row_ = std::max(0L, top_row_ + v - 2);
            frame_row_ = std::max(top_row_, top_row_ + v - 2);
        }
        // A current column that starts outside the client moves left.
        long c = cur_col_;
        auto left_of = [&](long col) {
            if (col < frozen_) {
                int x = 0;
                for (long i = 0; i < col; ++i)
                    x += widths_[static_cast<std::size_t>(i)];
                return x;
            }
            if (col < first_col_)
                return INT_MIN;
            int x = FrozenWidth();
            for (long i = first_col_; i < col; ++i)
                x += widths_[static_cast<std::size_t>(i)];
            return x;
        };
        if (c >= 0 && c < cols_ && left_of(c) >= client_w_) {
            // A scrolled column moves no further than first_col_, a frozen one can go down to 0.
            // With a client of 200, columns of 80 and first column 2, column 6 steps back to 3,
            // which ends at 160.
            long floor = c >= frozen_ ? first_col_ : 0;
            while (c > floor && left_of(c) + widths_[static_cast<std::size_t>(c)] > client_w_)
                --c;
            cur_col_ = std::max(0L, c);
        }
    }
    // The frame stays on data rows; the inner max keeps the range valid when there are none.
    frame_row_ = std::clamp(frame_row_, 1L, std::max(1L, rows_ - 1));
    ScrollStateChanged();
    if (repaint)
        Invalidate();
}

// Returns the number of rows moved, negative when going back, and 0 if the limits leave the
// position unchanged. A frame row that leaves the view is brought to the nearest end of it.
int GridModel::VScroll(Scroll action, int count, int position)
{
    if (action == Scroll::End)
        return 0;
    long p = std::max(1L, scroll_target(action, top_row_, count, PageRows(), position, v_min_, v_max_));
    if (p == top_row_)
        return 0;
    HideFrame();
    // Taken before top_row_ changes, because the band is worked out from it.
    qv::Rect old_band = FrameBand();
    int delta = static_cast<int>(p - top_row_);
    top_row_ = p;
    ScrollPixels(0, -delta * row_height_);
    // The pixels of the old frame have moved with the scroll, so they are repainted at their new
    // place. Three rows of 20 forward turn a band at 100 into one at 40.
    InvalidateRect(old_band.translated(0, -delta * row_height_));
    long reached = RowsReached();
    if (delta < 0) {
        // RowsReached already uses the new top row. With p at 3 and 8 reached, header included,
        // rows 3 to 9 are on screen, so a frame on row 12 moves to 9.
        if (frame_row_ >= p + reached - 1)
            cur_row_ = frame_row_ = std::max(p, p + reached - 2);
    } else if (frame_row_ < p) {
        cur_row_ = frame_row_ = p;
    }
    ShowFrame();
    ScrollStateChanged();
    return delta;
}

int GridModel::HScroll(Scroll action, int count, int position)
{
    if (action == Scroll::End || cols_ == 0)
        return 0;
    // A page is five columns.
    long p = scroll_target(action, first_col_, count, 5, position, h_min_,
                           std::max(h_min_, std::min(h_max_, static_cast<int>(cols_ - 1))));
    if (p == first_col_)
        return 0;
    HideFrame();
    // The distance is the total width of the columns passed over. Going from column 2 to 4 over
    // widths 50 and 60 shifts the contents left by 110.
    int dx = 0;
    for (long c = std::min(p, first_col_); c < std::max(p, first_col_); ++c)
        dx += widths_[static_cast<std::size_t>(c)];
    bool right = p > first_col_;
    long old = first_col_;
    first_col_ = p;
    ScrollPixels(right ? -dx : dx, 0);

    ColumnSlot s;
    if (!right) {
        // A current column pushed past the right edge comes back inside.
        while (cur_col_ > first_col_ && !(ColumnSlotOf(cur_col_, s) && s.x + s.width <= client_w_))
            --cur_col_;
    } else if (cur_col_ >= frozen_ && (cur_col_ < first_col_ || !ColumnSlotOf(cur_col_, s))) {
        cur_col_ = first_col_;
    }
    ShowFrame();
    ScrollStateChanged();
    return static_cast<int>(p - old);
}

void GridModel::MouseWheel(bool away_from_user, bool shift)
{
    Scroll dir = away_from_user ? Scroll::LineBack : Scroll::LineForward;
    if (shift)
        HScroll(dir, 3);
    else
        VScroll(dir, 3);
}

// The row stays negative outside the client, below the last row or right of the last column, and
// MouseMove tests for that. With header 20, rows of 20 and top row 5, a y of 65 is row 7.
GridModel::Hit GridModel::HitTest(int x, int y) const
{
    Hit hit;
    if (x < 0 || y < 0 || x >= client_w_ || y >= client_h_ || rows_ <= 0)
        return hit;
    long row = y < header_height_ ? 0 : top_row_ + (y - header_height_) / row_height_;
    if (row >= rows_)
        return hit;
    for (const ColumnSlot &s : ColumnLayout())
        if (x >= s.x && x < s.x + s.width) {
            hit.row = row;
            hit.col = s.col;
            hit.slot = s;
            return hit;
        }
    return hit;
}

void GridModel::MouseMove(int x, int y, bool left_button)
{
    // During a drag only the line moves; the width changes in LButtonUp. Both one-pixel strips are
    // repainted, the old one to remove the line and the new one to draw it.
    if (resize_active_ && left_button && pointer_ == Pointer::Resize) {
        InvalidateRect({resize_last_x_, 0, resize_last_x_ + 1, client_h_});
        resize_last_x_ = x;
        InvalidateRect({x, 0, x + 1, client_h_});
        return;
    }
    Hit hit = HitTest(x, y);
    if (hit.row < 0) {
        pointer_ = Pointer::Normal;
        on_cell_ = false;
        return;
    }
    on_cell_ = true;
    // The frame follows the pointer without a click. Over the header only its column changes:
    // frame_row_ keeps the last data row while cur_row_ becomes 0.
    if (hit.col != cur_col_ || (hit.row >= 1 && hit.row != frame_row_)) {
        HideFrame();
        cur_col_ = hit.col;
        if (hit.row >= 1)
            frame_row_ = hit.row;
        ShowFrame();
    }
    cur_row_ = hit.row;
    if (hit.row >= 1) {
        pointer_ = DisplayCell(hit.row, static_cast<int>(hit.col)).link == 1 ? Pointer::Link : Pointer::Normal;
        return;
    }
    const ColumnSlot &s = hit.slot;
    pointer_ = Pointer::Normal;
    // The last 4 pixels of a header cell resize that column, the first 3 the one before. In a cell
    // at 100 with width 50 these are 146 to 149 and 100 to 102.
    if (x >= s.x + s.width - 4) {
        pointer_ = Pointer::Resize;
        resize_col_ = s.col;
    } else if (x < s.x + 3 && s.x > 0) {
        // The border on the left belongs to the column shown before this one.
        std::vector<ColumnSlot> layout = ColumnLayout();
        for (std::size_t i = 1; i < layout.size(); ++i)
            if (layout[i].col == s.col) {
                pointer_ = Pointer::Resize;
                // Taken from the layout and not as column minus one, because after scrolling the
                // neighbour on the left can be a frozen column.
                resize_col_ = layout[i - 1].col;
            }
    }
}

void GridModel::LButtonDown(int x, int y)
{
    TakeFocus();
    // Brings the current cell and the pointer state up to date for this position first; passing
    // false keeps it out of the drag branch.
    MouseMove(x, y, false);
    if (pointer_ == Pointer::Resize) {
        CaptureMouse(true);
        resize_active_ = true;
        resize_start_x_ = resize_last_x_ = x;
        InvalidateRect({x, 0, x + 1, client_h_});
    } else if (on_cell_) {
        FireClick();
    }
}

void GridModel::LButtonUp(int x, int y)
{
    if (!resize_active_)
        return;
    InvalidateRect({resize_last_x_, 0, resize_last_x_ + 1, client_h_});
    CaptureMouse(false);
    pointer_ = Pointer::Normal;
    resize_active_ = false;
    int d = x - resize_start_x_;
    // The new width must be above 5, so a column of 50 accepts -44 but ignores -45.
    if (d != 0 && resize_col_ >= 0 && resize_col_ < cols_ && widths_[static_cast<std::size_t>(resize_col_)] + d > 5) {
        widths_[static_cast<std::size_t>(resize_col_)] += d;
        // total_width_ must change together with widths_, since AdjustScroll compares it with the
        // client to decide whether to scroll.
        total_width_ += d;
        pointer_ = Pointer::Resize;
        HideFrame();
        AdjustScroll(true);
    }
}

void GridModel::LButtonDblClk(int x, int y)
{
    MouseMove(x, y, false);
    if (pointer_ != Pointer::Resize)
        return;
    // resize_col_ was set by the MouseMove above, so this fits the column whose border was hit.
    SetColWidth(resize_col_, GetFitColWidth(resize_col_), 1);
    pointer_ = Pointer::Normal;
}

void GridModel::RButtonDown(int x, int y)
{
    MouseMove(x, y, false);
    if (on_cell_)
        FireRClick();
}

// Scrolls by the fewest whole columns that uncover the right edge of col. If it ends 50 past the
// client and the first scrolled columns are 30 and 40 wide, two are needed. An overflow of 0
// leaves m at 0 and nothing moves.
void GridModel::ScrollRightToShow(long col)
{
    ColumnSlot s;
    long overflow;
    if (ColumnSlotOf(col, s)) {
        overflow = s.x + s.width - client_w_;
    } else {
        // Not shown at all: everything from the client's edge to its end.
        long x = FrozenWidth();
        for (long c = first_col_; c <= col; ++c)
            x += widths_[static_cast<std::size_t>(c)];
        overflow = x - client_w_;
    }
    if (overflow < 0)
        return;
    long m = 0;
    long covered = 0;
    for (long c = first_col_; c < cols_ && covered < overflow; ++c, ++m)
        covered += widths_[static_cast<std::size_t>(c)];
    if (m > 0)
        HScroll(Scroll::Thumb, 0, static_cast<int>(std::min(first_col_ + m, static_cast<long>(h_max_))));
}

// The frame is hidden at its old place first and shown at the new one at the end, so each case
// only has to change the positions.
bool GridModel::KeyDown(Key key)
{
    HideFrame();
    long last = std::max(1L, LastRow());
    switch (key) {
    case Key::Enter:
        if (rows_ > 1)
            FireClick();
        break;
    case Key::PageUp:
        VScroll(Scroll::PageBack);
        // Set even if nothing scrolled, so the key also takes the frame to the top row.
        cur_row_ = frame_row_ = top_row_;
        break;
    case Key::PageDown:
        // At the end of the scroll range the key moves the frame to the last row instead of
        // scrolling.
        if (top_row_ >= v_max_) {
            cur_row_ = frame_row_ = last;
        } else {
            VScroll(Scroll::PageForward);
            cur_row_ = frame_row_ = top_row_;
        }
        break;
    case Key::End:
        VScroll(Scroll::Last);
        HScroll(Scroll::Last);
        // The scroll calls can move the current row and column themselves, so the final values are
        // set after them.
        cur_row_ = frame_row_ = last;
        cur_col_ = std::max(0L, cols_ - 1);
        break;
    case Key::Home:
        VScroll(Scroll::First);
        HScroll(Scroll::First);
        cur_row_ = frame_row_ = 1;
        cur_col_ = 0;
        break;
    case Key::Left:
        if (cur_col_ > 0) {
            --cur_col_;
            // Stepping left from the first scrolled column brings the hidden one into view before
            // the frozen columns are entered. With first_col_ at 5, column 4 becomes current and
            // first.
            if (cur_col_ < first_col_ && first_col_ > frozen_)
                HScroll(Scroll::LineBack, 1);
        }
        break;
    case Key::Up:
        // Row 1 is the topmost the frame can reach, since row 0 is the header.
        if (frame_row_ >= 2) {
            cur_row_ = --frame_row_;
            if (frame_row_ < top_row_)
                VScroll(Scroll::LineBack, 1);
        }
        break;
    case Key::Right:
        if (cur_col_ < cols_ - 1) {
            ++cur_col_;
            // Leaving the last frozen column leads to the scrolled column shown beside it. With
            // two frozen and first_col_ at 5, the step goes from 1 to 5.
            if (cur_col_ == frozen_)
                cur_col_ = first_col_;
            ScrollRightToShow(cur_col_);
        }
        break;
    case Key::Down:
        if (frame_row_ < LastRow()) {
            cur_row_ = ++frame_row_;
            // Scrolls when the row is cut off at the bottom, not only when it is fully out of
            // view.
            if (RowTop(frame_row_) + row_height_ > client_h_)
                VScroll(Scroll::LineForward, 1);
        }
        break;
    }
    ShowFrame();
    return true;
}

} // namespace qv::grid
