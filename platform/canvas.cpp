// The device-independent half of the canvas: state, text layout, frames and
// edges, clip stack. Implementations only paint primitives.
#include "platform/canvas.h"

#include "qvutil/qvutil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace qv {

// ---- Colours ----------------------------------------------------------------

ColorRef sys_color(int index)
{
    switch (index) {
    case sys_scrollbar: return rgb(192, 192, 192);
    case sys_background: return rgb(0, 128, 128);
    case sys_window: return rgb(255, 255, 255);
    case sys_window_frame: return rgb(0, 0, 0);
    case sys_window_text: return rgb(0, 0, 0);
    case sys_highlight: return rgb(0, 0, 128);
    case sys_highlight_text: return rgb(255, 255, 255);
    case sys_btn_face: return rgb(192, 192, 192);
    case sys_btn_shadow: return rgb(128, 128, 128);
    case sys_gray_text: return rgb(128, 128, 128);
    case sys_btn_text: return rgb(0, 0, 0);
    case sys_btn_highlight: return rgb(255, 255, 255);
    case sys_3d_dk_shadow: return rgb(0, 0, 0);
    case sys_3d_light: return rgb(223, 223, 223);
    case sys_info_text: return rgb(0, 0, 0);
    // With red in the low byte, this pale yellow is stored as 0x00E1FFFF.
    case sys_info_bk: return rgb(255, 255, 225);
    // resolve_color can pass any index from 0 to 255, so gaps in the scheme such as 2 end here as
    // black.
    default: return 0;
    }
}

// Only the low eight bits of a flagged value form the index; bits 8 to 30 are ignored. 0x8000000F
// gives index 15, the button face, rgb(192, 192, 192).
ColorRef resolve_color(std::uint32_t stored)
{
    if (stored & sys_color_flag)
        return sys_color(static_cast<int>(stored & 0xFF));
    return stored & 0xFFFFFF;
}

// The enum has a fixed underlying type, so casting an unlisted number is well defined and simply
// matches no case. On false, *out keeps its old value; out must not be null.
bool rop_of(std::uint32_t value, Rop *out)
{
    switch (static_cast<Rop>(value)) {
    case Rop::srccopy:
    case Rop::srcpaint:
    case Rop::srcand:
    case Rop::srcinvert:
    case Rop::srcerase:
    case Rop::notsrccopy:
    case Rop::notsrcerase:
    case Rop::mergepaint: *out = static_cast<Rop>(value); return true;
    }
    return false;
}

// ---- Fonts --------------------------------------------------------

Font point_font(std::string_view face, double points, int dpi, int weight)
{
    Font f;
    f.face = std::string(face);
    // The negative sign marks a character height rather than a cell height. 10 points at 96 dpi is
    // 13.33, stored as -13.
    f.height = -static_cast<int>(std::lround(points * dpi / 72.0));
    f.weight = weight;
    return f;
}

namespace {

// The sign of the height is dropped, so character heights and cell heights measure alike here.
int fixed_cell_height(const Font *font)
{
    if (!font || font->height == 0)
        return 12;
    return std::abs(font->height);
}

// Without an explicit width a byte is half the cell height: 12 gives 6. The lower bound of 1
// matters for height 1, where the half would round down to 0 and texts would have no width.
int fixed_byte_width(const Font *font)
{
    if (font && font->width > 0)
        return font->width;
    return std::max(1, fixed_cell_height(font) / 2);
}

} // namespace

// A double-byte character counts as two bytes and so comes out as two half-width cells.
Size FixedPitchMeasurer::text_extent(const Font *font, std::string_view cp932) const
{
    return {static_cast<int>(cp932.size()) * fixed_byte_width(font), fixed_cell_height(font)};
}

FontMetrics FixedPitchMeasurer::font_metrics(const Font *font) const
{
    FontMetrics m;
    m.height = fixed_cell_height(font);
    // The ascent is taken as the remainder, so ascent and descent add up to the height despite the
    // integer division: 12 splits into 2 and 10.
    m.descent = m.height / 5;
    m.ascent = m.height - m.descent;
    m.ave_char_width = fixed_byte_width(font);
    m.max_char_width = 2 * m.ave_char_width;
    return m;
}

// ---- Image ids ----------------------------------------------------------------

std::string image_id_text(int id) { return std::to_string(id); }

// Blanks are accepted only in front; any other character after the digits leaves i short of the
// end and gives 0. "  42" gives 42, "42 " gives 0.
int parse_image_id(std::string_view decimal)
{
    std::size_t i = 0;
    while (i < decimal.size() && decimal[i] == ' ')
        ++i;
    long long v = 0;
    std::size_t digits = 0;
    for (; i < decimal.size() && decimal[i] >= '0' && decimal[i] <= '9'; ++i, ++digits) {
        v = v * 10 + (decimal[i] - '0');
        // Checking after every digit keeps v within int range before the next multiplication, so a
        // text of any length cannot overflow the long long.
        if (v > 0x7FFFFFFF)
            return 0;
    }
    if (digits == 0 || i != decimal.size())
        return 0;
    return static_cast<int>(v);
}

std::string image_id_hex(int id)
{
    // Eight digits and the terminator take nine bytes. A negative id prints as its unsigned bit
    // pattern, which parse_image_id_hex rejects as too large.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(id));
    return buf;
}

// Works like parse_image_id with base 16 and either letter case. The number of digits is not fixed
// at eight: "1F" gives 31.
int parse_image_id_hex(std::string_view hex)
{
    std::size_t i = 0;
    while (i < hex.size() && hex[i] == ' ')
        ++i;
    long long v = 0;
    std::size_t digits = 0;
    for (; i < hex.size(); ++i, ++digits) {
        char c = hex[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        v = v * 16 + d;
        if (v > 0x7FFFFFFF)
            return 0;
    }
    if (digits == 0 || i != hex.size())
        return 0;
    return static_cast<int>(v);
}

// ---- Text layout ----------------------------------------------------------------

std::string strip_prefixes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    const char *p = text.data();
    const char *end = p + text.size();
    while (p < end) {
        // Stepping by whole characters keeps the bytes of a double-byte character together and
        // lets only a single-byte '&' count as a prefix.
        std::size_t n = cp932_char_len(p, end);
        if (n == 1 && *p == '&') {
            // A doubled mark yields one literal '&', and a single one vanishes while the character
            // after it is copied on the next round: "&Save" becomes "Save", "A&&B" becomes "A&B".
            // The bounds test lets a mark at the very end be dropped without reading past the
            // text.
            if (p + 1 < end && p[1] == '&') {
                out.push_back('&');
                p += 2;
            } else {
                ++p;
            }
            continue;
        }
        out.append(p, n);
        p += n;
    }
    return out;
}

namespace {

// Breaks one paragraph into lines no wider than width: at the last blank
// that fits, else before the first double-byte character that does not fit;
// a run without such a place overflows.
void wrap_paragraph(const TextMeasurer &m, const Font *font, std::string_view para, int width,
                    std::vector<std::string> &out)
{
    // Each round either emits the whole rest and returns or cuts off at least one character, so
    // the loop ends. An empty paragraph adds no line; layout_text_lines handles that case itself.
    while (!para.empty()) {
        if (m.text_extent(font, para).cx <= width) {
            out.emplace_back(para);
            return;
        }
        const char *begin = para.data();
        const char *end = begin + para.size();
        const char *p = begin;
        std::size_t last_blank = std::string_view::npos; // break after this blank
        std::size_t last_char_break = 0;                 // break before this offset
        std::size_t fit = 0;
        bool blank_overflows = false;
        while (p < end) {
            std::size_t n = cp932_char_len(p, end);
            std::size_t upto = static_cast<std::size_t>(p - begin) + n;
            // The whole prefix is measured each time instead of adding up character widths, so the
            // decision uses the same extent that the finished line will have.
            if (m.text_extent(font, para.substr(0, upto)).cx > width) {
                // When the character that overflows is itself a blank, everything before it fits
                // and forms a full line. With 6-pixel bytes and width 30, "ab cd ef" fits up to
                // "ab cd"; without this flag the cut would fall back to the earlier blank and
                // leave only "ab".
                blank_overflows = n == 1 && *p == ' ';
                break;
            }
            if (n == 1 && *p == ' ')
                last_blank = upto;
            // A break is allowed on either side of a double-byte character, so this offset is
            // noted after one and also when the next character is one.
            if (n == 2 || (p + n < end && cp932_char_len(p + n, end) == 2))
                last_char_break = upto;
            fit = upto;
            p += n;
        }
        // The order of the cases matters: a blank that fits wins over a double-byte break even
        // when that break lies further right. All cuts are byte offsets on character boundaries.
        std::size_t cut;
        // Taking one character although it is too wide is what keeps the loop moving for very
        // small widths, including 0.
        if (fit == 0)
            cut = cp932_char_len(begin, end); // not even one character fits
        else if (blank_overflows)
            cut = fit;
        else if (last_blank != std::string_view::npos)
            cut = last_blank;
        else if (last_char_break > 0)
            cut = last_char_break;
        else {
            // No place to break inside the width: the word runs on to the next blank.
            std::size_t blank = para.find(' ', fit);
            // The blank is included in the cut and trimmed below. With 6-pixel bytes and width 18,
            // "abcdef gh" has fit 3, finds the blank at 6 and cuts at 7, giving the 36-pixel line
            // "abcdef".
            cut = blank == std::string_view::npos ? para.size() : blank + 1;
        }
        std::string_view line = para.substr(0, cut);
        // Blanks at the break would otherwise count in the line's width and shift centred or
        // right-aligned text.
        while (!line.empty() && line.back() == ' ')
            line.remove_suffix(1);
        out.emplace_back(line);
        para.remove_prefix(cut);
        // The next line starts with text, and a rest made only of blanks becomes empty and ends
        // the loop without a further line.
        while (!para.empty() && para.front() == ' ')
            para.remove_prefix(1);
    }
}

// Tab stops lie every 8 columns, counted in bytes, so a double-byte character takes two columns.
// In "ab\tc" the tab at column 2 becomes 6 blanks; a tab at column 8 moves on to 16.
std::string expand_tabs(std::string_view text)
{
    std::string out;
    std::size_t col = 0;
    for (char c : text) {
        if (c == '\t') {
            std::size_t next = (col / 8 + 1) * 8;
            out.append(next - col, ' ');
            col = next;
        } else {
            out.push_back(c);
            col = (c == '\n') ? 0 : col + 1;
        }
    }
    return out;
}

} // namespace

std::vector<std::string> layout_text_lines(const TextMeasurer &m, const Font *font, std::string_view text,
                                           bool single_line, bool wrap, int width)
{
    std::vector<std::string> lines;
    // Line breaks are removed with nothing put in their place, so "a\r\nb" becomes "ab". The
    // result is exactly one line, possibly empty, and width is not looked at.
    if (single_line) {
        std::string one;
        for (char c : text)
            if (c != '\r' && c != '\n')
                one.push_back(c);
        lines.push_back(std::move(one));
        return lines;
    }
    std::size_t start = 0;
    // Every line break starts another paragraph, even at the end of the text: "a\n" gives "a" and
    // an empty line, and an empty text gives one empty line.
    while (true) {
        std::size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
        // Only a carriage return directly before the break or at the end of the text is removed;
        // one inside a line stays.
        if (!para.empty() && para.back() == '\r')
            para.remove_suffix(1);
        // Empty paragraphs bypass wrap_paragraph, which would add nothing for them, so blank lines
        // keep their place.
        if (wrap && width >= 0 && !para.empty())
            wrap_paragraph(m, font, para, width, lines);
        else
            lines.emplace_back(para);
        if (nl == std::string_view::npos)
            break;
        start = nl + 1;
    }
    return lines;
}

// ---- State ----------------------------------------------------------------------

// Each setter returns the value it replaces. Colours keep their RGB bytes.
const Font *Canvas::select_font(const Font *font) { return std::exchange(state_.font, font); }

// The mask also removes the system-colour flag, so stored colours must pass through resolve_color
// first: 0x8000000F given directly would be kept as 0x0F, a very dark red.
ColorRef Canvas::set_text_color(ColorRef c) { return std::exchange(state_.text_color, c & 0xFFFFFF); }

ColorRef Canvas::set_bk_color(ColorRef c) { return std::exchange(state_.bk_color, c & 0xFFFFFF); }

BkMode Canvas::set_bk_mode(BkMode m) { return std::exchange(state_.bk_mode, m); }

unsigned Canvas::set_text_align(unsigned align) { return std::exchange(state_.text_align, align); }

Pen Canvas::select_pen(const Pen &pen)
{
    Pen kept = pen;
    kept.color &= 0xFFFFFF;
    return std::exchange(state_.pen, kept);
}

std::optional<ColorRef> Canvas::select_brush(std::optional<ColorRef> brush)
{
    // No brush stays no brush; only an actual colour is masked.
    if (brush)
        *brush &= 0xFFFFFF;
    return std::exchange(state_.brush, brush);
}

Rop2 Canvas::set_rop2(Rop2 r) { return std::exchange(state_.rop2, r); }

Point Canvas::move_to(int x, int y) { return std::exchange(state_.position, Point{x, y}); }

// ---- Text -------------------------------------------------------------------------

void Canvas::text_at(int x, int y, std::string_view text, const Rect *clip)
{
    unsigned align = state_.text_align;
    Size ext{};
    // The right-alignment bit is part of ta::center, so this covers both alignments. Left-aligned
    // transparent text skips the measuring.
    bool need_extent = (align & ta::center) != 0 || state_.bk_mode == BkMode::opaque;
    if (need_extent)
        ext = text_extent(state_.font, text);
    // The flag values overlap: center is 6 and contains right, which is 2. The full comparison
    // must come first, or centred text would be moved by its whole width.
    if ((align & ta::center) == ta::center)
        x -= ext.cx / 2;
    else if (align & ta::right)
        x -= ext.cx;
    // The same overlap holds here, as baseline (24) contains bottom (8). Subtracting the ascent
    // puts the baseline at the given y, subtracting the height puts the cell's lower end there.
    if ((align & ta::baseline) == ta::baseline)
        y -= font_metrics(state_.font).ascent;
    else if (align & ta::bottom)
        y -= font_metrics(state_.font).height;
    if (text.empty())
        return;
    if (state_.bk_mode == BkMode::opaque) {
        Rect cell{x, y, x + ext.cx, y + ext.cy};
        // paint_fill takes no clip of its own, so the cell is cut down here; paint_text receives
        // the clip as an argument.
        if (clip)
            cell = cell.intersected(*clip);
        if (!cell.empty())
            paint_fill(cell, state_.bk_color, Rop2::copy);
    }
    paint_text(x, y, state_.font, state_.text_color, text, clip);
}

void Canvas::text_out(int x, int y, std::string_view text) { text_at(x, y, text, nullptr); }

void Canvas::ext_text_out(int x, int y, unsigned options, const Rect *rect, std::string_view text)
{
    // This fill does not depend on the text, so an empty text with eto::opaque still paints the
    // rectangle.
    if (rect && (options & eto::opaque) && !rect->empty())
        paint_fill(*rect, state_.bk_color, Rop2::copy);
    text_at(x, y, text, rect && (options & eto::clipped) ? rect : nullptr);
}

int Canvas::draw_text(std::string_view text, const Rect &rect, unsigned format)
{
    // The copy is not const, so the call picks the other overload instead of recursing. A const
    // rectangle cannot take back a measured size; dt::calcrect is therefore cleared and the text
    // is drawn.
    Rect r = rect;
    return draw_text(text, r, format & ~dt::calcrect);
}

int Canvas::draw_text(std::string_view text, Rect &rect, unsigned format)
{
    std::string prepared(text);
    // Tabs are expanded before the prefixes go, so a "&" still takes up a column when the tab
    // stops are worked out.
    if (format & dt::expandtabs)
        prepared = expand_tabs(prepared);
    if (!(format & dt::noprefix))
        prepared = strip_prefixes(prepared);
    const Font *font = state_.font;
    FontMetrics fm = font_metrics(font);
    int line_h = fm.height + ((format & dt::externalleading) ? fm.external_leading : 0);
    bool single = (format & dt::singleline) != 0;
    // dt::singleline takes precedence over dt::wordbreak.
    bool wrap = !single && (format & dt::wordbreak) != 0;
    std::vector<std::string> lines = layout_text_lines(*this, font, prepared, single, wrap, rect.width());

    if (single && (format & dt::end_ellipsis) && !lines.empty()) {
        std::string &s = lines.front();
        if (text_extent(font, s).cx > rect.width()) {
            // Cut whole characters until the text with "..." fits.
            std::vector<std::size_t> stops;
            const char *b = s.data();
            const char *e = b + s.size();
            for (const char *p = b; p < e; p += cp932_char_len(p, e))
                stops.push_back(static_cast<std::size_t>(p - b));
            std::string cut = "...";
            // Candidates run from longest to shortest, starting with the last character dropped.
            // With 6-pixel bytes and width 36, "abcdefgh" shrinks to "abc...". If even the bare
            // "..." is too wide, it is kept and left to the clip.
            for (std::size_t k = stops.size(); k-- > 0;) {
                std::string cand = s.substr(0, stops[k]) + "...";
                if (text_extent(font, cand).cx <= rect.width()) {
                    cut = cand;
                    break;
                }
            }
            s = cut;
        }
    }

    int widest = 0;
    std::vector<int> widths;
    widths.reserve(lines.size());
    for (const auto &l : lines) {
        int w = text_extent(font, l).cx;
        widths.push_back(w);
        widest = std::max(widest, w);
    }
    int total_h = line_h * static_cast<int>(lines.size());

    // The left and top stay as given, and the function returns before anything is painted. The
    // size is that of the wrapped or shortened lines, and an empty text still has the height of
    // one line.
    if (format & dt::calcrect) {
        rect.right = rect.left + widest;
        rect.bottom = rect.top + total_h;
        return total_h;
    }

    int y = rect.top;
    int result = total_h;
    if (single) {
        if (format & dt::vcenter) {
            // In a rectangle 20 high, a line of 12 starts 4 below the top and the result is 16. A
            // line taller than the rectangle gets a negative offset and starts above it.
            y = rect.top + (rect.height() - line_h) / 2;
            result = y - rect.top + line_h;
        } else if (format & dt::bottom) {
            y = rect.bottom - line_h;
            result = rect.height();
        }
    }
    const Rect *clip = (format & dt::noclip) ? nullptr : &rect;
    // Advancing y in the loop header lets skipped empty lines still take up their height.
    for (std::size_t i = 0; i < lines.size(); ++i, y += line_h) {
        if (lines[i].empty())
            continue;
        // Alignment comes from the format alone; the canvas's text_align plays no part. An
        // alignment value of 3 matches neither test and stays at the left.
        int x = rect.left;
        if ((format & dt::align_mask) == dt::center)
            x = rect.left + (rect.width() - widths[i]) / 2;
        else if ((format & dt::align_mask) == dt::right)
            x = rect.right - widths[i];
        if (state_.bk_mode == BkMode::opaque) {
            // The cell is a full line step high, external leading included, so the backgrounds of
            // successive lines join without gaps.
            Rect cell{x, y, x + widths[i], y + line_h};
            if (clip)
                cell = cell.intersected(*clip);
            if (!cell.empty())
                paint_fill(cell, state_.bk_color, Rop2::copy);
        }
        paint_text(x, y, font, state_.text_color, lines[i], clip);
    }
    return result;
}

// ---- Lines, fills, frames -----------------------------------------------------------

void Canvas::line_to(int x, int y)
{
    Point a = state_.position;
    // The position moves before the pen is tested, so a null pen paints nothing but still advances
    // the path.
    state_.position = {x, y};
    if (state_.pen.style == PenStyle::null)
        return;
    paint_line(a, {x, y}, state_.pen, state_.rop2);
}

void Canvas::line(int x1, int y1, int x2, int y2)
{
    move_to(x1, y1);
    line_to(x2, y2);
}

// Unlike the text backgrounds, which are copied, this fill combines with the pixels below by the
// selected rop2. The frames and edges built on it do the same.
void Canvas::fill_rect(const Rect &r, ColorRef color)
{
    if (!r.empty())
        paint_fill(r, color & 0xFFFFFF, state_.rop2);
}

void Canvas::frame_rect(const Rect &r, ColorRef color) { draw_3d_rect(r, color, color); }

void Canvas::draw_3d_rect(const Rect &r, ColorRef top_left, ColorRef bottom_right)
{
    if (r.empty())
        return;
    // The top and left strips stop one pixel short, so the upper-right and lower-left corners take
    // the bottom_right colour. In {0, 0, 10, 10} the top strip covers x 0 to 8 and the right strip
    // owns x 9.
    fill_rect({r.left, r.top, r.right - 1, r.top + 1}, top_left);
    fill_rect({r.left, r.top, r.left + 1, r.bottom - 1}, top_left);
    fill_rect({r.right - 1, r.top, r.right, r.bottom}, bottom_right);
    fill_rect({r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
}

void Canvas::rectangle(const Rect &r)
{
    if (r.empty())
        return;
    bool outline = state_.pen.style != PenStyle::null;
    // Pen widths 0 and 1 both give a one-pixel outline. A null pen gives 0, so the brush then
    // fills all of r.
    int w = outline ? std::max(1, state_.pen.width) : 0;
    if (state_.brush) {
        Rect inner = r.inflated(-w);
        if (!inner.empty())
            paint_fill(inner, *state_.brush, state_.rop2);
    }
    if (!outline)
        return;
    ColorRef c = state_.pen.color;
    Rop2 op = state_.rop2;
    // Clipping each band to r keeps a pen wider than the rectangle from painting outside it.
    auto band = [&](Rect b) {
        b = b.intersected(r);
        if (!b.empty())
            paint_fill(b, c, op);
    };
    band({r.left, r.top, r.right, r.top + w});
    band({r.left, r.bottom - w, r.right, r.bottom});
    // The side bands leave out the rows of the top and bottom bands, so corners are not painted
    // twice, which matters for xor_pen. For {0, 0, 10, 10} and width 2, the sides cover rows 2 to
    // 7.
    band({r.left, r.top + w, r.left + w, r.bottom - w});
    band({r.right - w, r.top + w, r.right, r.bottom - w});
}

void Canvas::draw_edge(const Rect &r, unsigned edge_kind, unsigned flags)
{
    if (r.empty())
        return;
    // Outer and inner rings: colours of their upper-left and lower-right sides.
    ColorRef outer_tl, outer_br, inner_tl, inner_br;
    bool soft = (flags & bf::soft) != 0;
    // Colours are chosen by the raised bit alone; anything else gets the sunken ones, even when no
    // outer bit is set. bf::soft exchanges the two light colours between the raised outer and
    // inner upper-left sides.
    if (edge_kind & edge::raised_outer) {
        outer_tl = soft ? sys_color(sys_btn_highlight) : sys_color(sys_3d_light);
        outer_br = sys_color(sys_3d_dk_shadow);
    } else {
        outer_tl = sys_color(sys_btn_shadow);
        outer_br = sys_color(sys_btn_highlight);
    }
    if (edge_kind & edge::raised_inner) {
        inner_tl = soft ? sys_color(sys_3d_light) : sys_color(sys_btn_highlight);
        inner_br = sys_color(sys_btn_shadow);
    } else {
        inner_tl = sys_color(sys_3d_dk_shadow);
        inner_br = sys_color(sys_3d_light);
    }
    if (flags & bf::mono) {
        outer_tl = outer_br = inner_tl = inner_br = sys_color(sys_window_frame);
    }
    // These decide whether a ring exists at all, since the colours above are filled in either way.
    bool has_outer = (edge_kind & (edge::raised_outer | edge::sunken_outer)) != 0;
    bool has_inner = (edge_kind & (edge::raised_inner | edge::sunken_inner)) != 0;
    // Corners are divided as in draw_3d_rect, but each side is painted only when its own flag is
    // set.
    auto ring = [&](const Rect &q, ColorRef tl, ColorRef br) {
        if (q.empty())
            return;
        if (flags & bf::top)
            fill_rect({q.left, q.top, q.right - 1, q.top + 1}, tl);
        if (flags & bf::left)
            fill_rect({q.left, q.top, q.left + 1, q.bottom - 1}, tl);
        if (flags & bf::right)
            fill_rect({q.right - 1, q.top, q.right, q.bottom}, br);
        if (flags & bf::bottom)
            fill_rect({q.left, q.bottom - 1, q.right, q.bottom}, br);
    };
    Rect q = r;
    if (has_outer) {
        ring(q, outer_tl, outer_br);
        // The rectangle shrinks on all four sides even if the flags left some unpainted. A raised
        // edge on {0, 0, 20, 20} uses the outermost two pixels and leaves {2, 2, 18, 18} for the
        // middle.
        q = q.inflated(-1);
    }
    if (has_inner) {
        ring(q, inner_tl, inner_br);
        q = q.inflated(-1);
    }
    if (flags & bf::middle)
        fill_rect(q, sys_color(sys_btn_face));
}

// ---- Images and clipping ----------------------------------------------------------

void Canvas::draw_image(int id, const Rect &dst, const Rect *src, Rop rop)
{
    // An empty dst has to stop here, because paint_image would take it as a request for the
    // image's own size.
    if (id > 0 && !dst.empty())
        paint_image(id, dst, src, rop);
}

void Canvas::draw_image(int id, int x, int y, Rop rop)
{
    // The image's size comes from the implementation: a dst of zero size means
    // "as large as the image".
    if (id > 0)
        paint_image(id, {x, y, x, y}, nullptr, rop);
}

void Canvas::draw_pixels(const PixelView &pixels, const Rect &dst, const Rect *src, Rop rop)
{
    if (pixels.bits && pixels.width > 0 && pixels.height > 0 && !dst.empty())
        paint_pixels(pixels, dst, src, rop);
}

void Canvas::push_clip(const Rect &r)
{
    // Intersecting with the innermost clip means a nested clip cannot widen the area: {50, 50,
    // 200, 200} inside {0, 0, 100, 100} becomes {50, 50, 100, 100}.
    Rect c = clips_.empty() ? r : clips_.back().intersected(r);
    if (c.empty())
        c = {};
    // An empty clip is pushed too, so each push_clip still has its matching pop_clip.
    clips_.push_back(c);
    // The pointer refers to an element of clips_, which a later push may move, so an
    // implementation must not keep it beyond the call.
    apply_clip(&clips_.back());
}

void Canvas::pop_clip()
{
    if (clips_.empty())
        return;
    clips_.pop_back();
    // The outer clip is put back in force, or null when none remains.
    apply_clip(clips_.empty() ? nullptr : &clips_.back());
}

bool Canvas::read_area(const Rect &r, std::vector<std::uint32_t> *rgb) const
{
    if (!rgb || r.empty())
        return false;
    DeviceCaps caps = device_caps();
    Rect inside = r.intersected({0, 0, caps.width, caps.height});
    std::vector<std::uint32_t> part;
    // The size check guards the row copies below, which rely on part holding exactly the pixels of
    // inside. On failure *rgb is left as it was.
    if (!read_pixels(inside, &part) || part.size() != std::size_t(inside.width()) * inside.height())
        return false;
    // Everything starts black, and only the part on the device is overwritten.
    rgb->assign(std::size_t(r.width()) * r.height(), 0);
    // Rows move from the stride of inside to that of r. For r {-2, 0, 4, 2} on a device large
    // enough, inside is 4 wide and r is 6, so row 1 is written from index 8.
    for (int y = 0; y < inside.height(); ++y)
        std::copy_n(part.begin() + std::ptrdiff_t(y) * inside.width(), inside.width(),
                    rgb->begin() + std::ptrdiff_t(inside.top - r.top + y) * r.width() + (inside.left - r.left));
    return true;
}

Rect Canvas::clip_box() const
{
    // Clips are not cut to the device when pushed, so this box may reach beyond its bounds.
    if (!clips_.empty())
        return clips_.back();
    DeviceCaps caps = device_caps();
    return {0, 0, caps.width, caps.height};
}

} // namespace qv
