// The scroll arithmetic of the page windows (private to qvdesk): what a
// scroll request, a key and a wheel notch do to the positions of the header
// view (CPageView, a scroll view of 1-pixel lines) and of a page window
// (CPageWnd, 16-pixel lines). Plain data, no Qt: the widgets map their
// events to these requests and apply the positions they return.
#ifndef QVDESK_PAGE_SCROLL_H
#define QVDESK_PAGE_SCROLL_H

#include <optional>

namespace qv::desk {

// One direction of a page window's scroll bar: range 0 to max, the page
// (the client extent) and the position. All 0 when the bar is off, that is
// when the page fits the client area in that direction.
struct ScrollBarInfo {
    int max = 0;
    int page = 0;
    int pos = 0;
    bool on() const { return max > 0 && page > 0; }
    friend bool operator==(const ScrollBarInfo &, const ScrollBarInfo &) = default;
};

enum class ScrollCode { line_up, line_down, page_up, page_down, thumb_position, thumb_track, top, bottom, end_scroll };

// One scroll message: its direction, code and carried position (a line
// count for the line codes, the thumb for the thumb codes).
struct ScrollRequest {
    bool vertical = true;
    ScrollCode code = ScrollCode::line_down;
    int n = 0;
    friend bool operator==(const ScrollRequest &, const ScrollRequest &) = default;
};

// The keys that scroll; the widget maps its own key codes to these.
enum class ScrollKey { page_up, page_down, end, home, left, up, right, down };

// The message a key sends to its own window (position 0).
ScrollRequest key_request(ScrollKey key);
// The message of one wheel event: vertical, horizontal while Shift is held;
// line down for a negative delta, line up otherwise; n the wheel step.
ScrollRequest wheel_request(int delta, bool shift, int step);

// A page window's bar in one direction from the client and page extents and
// the current position: on only when the client is smaller than the page.
ScrollBarInfo page_wnd_bar(int client, int page, int pos);

// The position a page window's bar moves to for a request (ctrl: Ctrl is
// held). A bar that is off does not move; the change is limited to
// [-pos, max - page - pos].
int page_wnd_scroll(const ScrollBarInfo &bar, const ScrollRequest &request, bool ctrl);

// One direction of the header view: the total extent of its pages, the
// client extent and the position. Its line is 1 pixel, its page a tenth of
// the total (a scroll view's default page), its last position total -
// client.
struct ViewAxis {
    int total = 0;
    int client = 0;
    int pos = 0;
    int limit() const { return total > client ? total - client : 0; }
    int page() const { return total / 10; }
};

// The position the header view moves to; the line count of a request is
// ignored (one line per message, as the arrow keys).
int page_view_scroll(const ViewAxis &axis, const ScrollRequest &request);

// A mouse point in page coordinates of a page window: the scroll position
// is added only in a direction where the page is larger than the client.
struct PagePoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PagePoint &, const PagePoint &) = default;
};
PagePoint page_wnd_point(int x, int y, const ScrollBarInfo &horizontal, const ScrollBarInfo &vertical);

} // namespace qv::desk

#endif
