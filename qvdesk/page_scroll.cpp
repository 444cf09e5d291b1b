// The scroll arithmetic of the page windows: key and wheel requests, the
// page window's bars and steps, the header view's steps.
#include "qvdesk/page_scroll.h"

#include <algorithm>

namespace qv::desk {

namespace {

// Turns keys, wheel events and scroll requests into positions, without touching a widget or
// keeping state. key_request and wheel_request build a ScrollRequest; page_wnd_scroll and
// page_view_scroll take it with the current state and return a position inside the range, which
// the caller has to apply. Page windows honour the line count and Ctrl, the header view does not.
constexpr int kLine = 16; // a page window's line, doubled while Ctrl is held

} // namespace

ScrollRequest key_request(ScrollKey key)
{
    switch (key) {
    case ScrollKey::page_up: return {true, ScrollCode::page_up, 0};
    case ScrollKey::page_down: return {true, ScrollCode::page_down, 0};
    case ScrollKey::end: return {true, ScrollCode::bottom, 0};
    case ScrollKey::home: return {true, ScrollCode::top, 0};
    case ScrollKey::left: return {false, ScrollCode::line_up, 0};
    case ScrollKey::up: return {true, ScrollCode::line_up, 0};
    case ScrollKey::right: return {false, ScrollCode::line_down, 0};
    case ScrollKey::down: return {true, ScrollCode::line_down, 0};
    }
    // Reached only for a value outside the enumeration; end_scroll adds no movement.
    return {true, ScrollCode::end_scroll, 0};
}

ScrollRequest wheel_request(int delta, bool shift, int step)
{
    // Only the sign of delta counts: 120 and 240 both give line_up with n = step. With step 3 a
    // page window moves 48 pixels, or 96 with Ctrl.
    return {!shift, delta < 0 ? ScrollCode::line_down : ScrollCode::line_up, step};
}

ScrollBarInfo page_wnd_bar(int client, int page, int pos)
{
    if (client >= page || client <= 0)
        return {};
    return {page, client, std::clamp(pos, 0, page - client)};
}

int page_wnd_scroll(const ScrollBarInfo &bar, const ScrollRequest &request, bool ctrl)
{
    if (!bar.on())
        return bar.pos;
    // Key requests carry 0, which has to count as one line.
    const int n = request.n == 0 ? 1 : request.n;
    const int line = n * (ctrl ? 2 * kLine : kLine);
    // Horizontal pages move at least a line, vertical ones at least a pixel.
    const int page = std::max(bar.page, request.vertical ? 1 : kLine);
    int d = 0;
    switch (request.code) {
    case ScrollCode::line_up: d = -line; break;
    case ScrollCode::line_down: d = line; break;
    case ScrollCode::page_up: d = -page; break;
    case ScrollCode::page_down: d = page; break;
    case ScrollCode::thumb_position:
    // The thumb value is absolute, so it becomes a difference and shares the limit below. It uses
    // request.n, not n, because 0 is a real target here.
    case ScrollCode::thumb_track: d = request.n - bar.pos; break;
    case ScrollCode::top: d = request.vertical ? -bar.pos : 0; break;
    case ScrollCode::bottom: d = request.vertical ? bar.max - bar.page - bar.pos : 0; break;
    case ScrollCode::end_scroll: break;
    }
    // With max 1000, page 300 and pos 690, a line down of 16 is cut to 10 and ends at 700.
    d = std::clamp(d, -bar.pos, std::max(0, bar.max - bar.page - bar.pos));
    return bar.pos + d;
}

int page_view_scroll(const ViewAxis &axis, const ScrollRequest &request)
{
    int pos = axis.pos;
    switch (request.code) {
    case ScrollCode::line_up: pos -= 1; break;
    case ScrollCode::line_down: pos += 1; break;
    // A tenth of the total: 100 pixels for 1000, whatever the client size.
    case ScrollCode::page_up: pos -= axis.page(); break;
    case ScrollCode::page_down: pos += axis.page(); break;
    case ScrollCode::thumb_position:
    case ScrollCode::thumb_track: pos = request.n; break;
    case ScrollCode::top: pos = 0; break;
    case ScrollCode::bottom: pos = axis.limit(); break;
    case ScrollCode::end_scroll: break;
    }
    return std::clamp(pos, 0, axis.limit());
}

PagePoint page_wnd_point(int x, int y, const ScrollBarInfo &horizontal, const ScrollBarInfo &vertical)
{
    return {x + (horizontal.on() ? horizontal.pos : 0), y + (vertical.on() ? vertical.pos : 0)};
}

} // namespace qv::desk
