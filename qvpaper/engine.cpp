// The layout engine both newspaper layouts draw through: the unit system and
// size sets chosen from the printer's resolution, the number texts, the odds
// indexes, the colours, the font cache, and the sheet: one pen position and the
// text primitives (cells, fitted texts, framed and going marks, arrows, wrapped
// and justified text, vertical texts), rules and fills.
#include "qvpaper/engine.h"

#include "qvutil/qvutil.h"

#include <algorithm>

namespace qv::paper {

// ---- Units ---------------------------------------------------------------------

Units units_for(int dpi_x, int dpi_y)
{
    // Everything is derived from the vertical resolution; dpi_x is only stored. At 600 dpi, u is
    // 600 / 72 cut to 8, and since 72 does not divide 600 the sizes are B 50, S 1.0 and t 75. At
    // 360 dpi, u is exactly 5, giving B 48, S 0.96 and t 72.
    Units un;
    un.dpi_x = std::max(1, dpi_x);
    un.dpi_y = std::max(1, dpi_y);
    // A device below 72 dpi still draws with one pixel a point.
    un.u = std::max(1, un.dpi_y / 72);
    un.B = un.dpi_y % 72 == 0 ? 48 : 50;
    un.S = un.B == 48 ? 0.96 : 1.0;
    un.t = un.B * 3 / 2;
    return un;
}

// The margin is cut to whole pixels before it is taken off: 10 mm at 600 dpi is 235.8, so the
// sheet loses 235.
int less_margin(int size, int millimetres, int dpi) { return size - static_cast<int>(millimetres * 0.0393 * dpi); }

// ---- Numbers as texts -------------------------------------------------------------

std::string number_text(int v)
{
    // A full-width digit takes two bytes in CP932, as "%2d" does for 10 to 99, so a number of one
    // or two digits fills the same cell.
    static const char *const digits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    if (v >= 0 && v <= 9)
        return digits[v];
    return format("%2d", v);
}

std::string circled_text(int v)
{
    static const char *const circled[] = {"○", "①", "②", "③", "④", "⑤", "⑥", "⑦", "⑧", "⑨", "⑩",
                                          "⑪", "⑫", "⑬", "⑭", "⑮", "⑯", "⑰", "⑱", "⑲", "⑳"};
    if (v >= 0 && v <= 20)
        return circled[v];
    return format("%2d", v);
}

// ---- Odds fields ------------------------------------------------------------------

int pair_index(int i, int j)
{
    // Skips the pairs led by horses 1 to i - 1, which number 17, 16 and so on. Pair 1-2 gives 0,
    // 2-3 gives 17 and 17-18 gives 152. The arguments must come as 1 <= i < j, for nothing here
    // sorts or checks them.
    int index = 0;
    for (int k = 1; k < i; ++k)
        index += 18 - k;
    return index + (j - i - 1);
}

int bracket_pair_index(int a, int b)
{
    // As pair_index, but a bracket also pairs with itself, so the first row holds eight entries:
    // 1-1 gives 0, 2-2 gives 8 and 8-8 gives 35. Needs a <= b.
    int index = 0;
    for (int k = 1; k < a; ++k)
        index += 9 - k;
    return index + (b - a);
}

// ---- Colours ------------------------------------------------------------------------

ColorRef bracket_color(int bracket)
{
    static const ColorRef colors[] = {rgb(255, 255, 255), rgb(210, 210, 210), rgb(255, 128, 128), rgb(175, 213, 255),
                                      rgb(255, 248, 159), rgb(191, 228, 195), rgb(255, 189, 76),  rgb(255, 211, 211)};
    return bracket >= 1 && bracket <= 8 ? colors[bracket - 1] : kWhite;
}

ColorRef order_shade(int order)
{
    static const ColorRef shades[] = {rgb(255, 238, 238), rgb(238, 238, 255), rgb(238, 255, 238)};
    return order >= 1 && order <= 3 ? shades[order - 1] : kWhite;
}

ColorRef odds_color(int tenths, int red_below, int blue_below)
{
    // The limits themselves belong to the next colour: with the default limits 99 is red, 100 is
    // blue and 1000 is black.
    if (tenths < red_below)
        return rgb(255, 0, 0);
    if (tenths < blue_below)
        return rgb(0, 0, 255);
    return kBlack;
}

// ---- Fonts ----------------------------------------------------------------------------

const std::array<std::string_view, 4> kHorizontalFaces = {"ＭＳ 明朝", "ＭＳ ゴシック", "ＭＳ Ｐ明朝",
                                                          "ＭＳ Ｐゴシック"};
// The first four faces stand in the same order as in kHorizontalFaces, so face numbers 0 to 3 mean
// the same in both layouts.
const std::array<std::string_view, 7> kVerticalFaces = {
    "ＭＳ 明朝", "ＭＳ ゴシック", "ＭＳ Ｐ明朝", "ＭＳ Ｐゴシック", "@ＭＳ 明朝", "@ＭＳ ゴシック", "@ＭＳ Ｐ明朝"};

Font FontCache::make(int face, int w, int h) const
{
    Font f;
    // A face number outside the table leaves the default face name of Font.
    if (face >= 0 && static_cast<std::size_t>(face) < faces_.size())
        f.face = std::string(faces_[static_cast<std::size_t>(face)]);
    f.height = -(h * u_ / 10);
    // The width is half a character, one byte's share, hence 20 where the height has 10: w 50 at u
    // 8 gives 20 pixels beside a height of 40. A w of 0 stays 0, the natural width.
    f.width = w != 0 ? w * u_ / 20 : 0;
    f.escapement = f.vertical() ? -900 : 0;
    f.charset = 128;
    return f;
}

const Font *FontCache::get(int face, int w, int h)
{
    // The key is the size asked for after fitting, so each new narrowing of a text takes another
    // place in the cache.
    for (const auto &e : entries_)
        if (e->face == face && e->w == w && e->h == h)
            return &e->font;
    if (entries_.size() < kCapacity) {
        // Entries are held by pointer so that a font handed out earlier keeps its address when the
        // vector grows. It stays good until clear().
        entries_.push_back(std::make_unique<Entry>(Entry{face, w, h, make(face, w, h)}));
        return &entries_.back()->font;
    }
    // Overwrites the spare in place, so an earlier pointer to it now shows the new size. Callers
    // must not hold a font across another get().
    spare_ = make(face, w, h);
    return &spare_;
}

// ---- Line breaking ------------------------------------------------------------------------

std::size_t char_len(std::string_view text, std::size_t at)
{
    return cp932_char_len(text.data() + at, text.data() + text.size());
}

namespace {

bool is_one_of(std::string_view unit, std::initializer_list<std::string_view> marks)
{
    return std::find(marks.begin(), marks.end(), unit) != marks.end();
}

bool is_closing(std::string_view unit)
{
    // The escaped bytes are the half-width CP932 closing bracket, comma and full stop. The
    // straight quote is in this list and in the opening one, because its form does not tell which
    // side it is on.
    return is_one_of(unit, {"】", "』",   "」", "］", "”", "）", "｝",   "、",   "。", "，",
                            "．", "\xA3", "]",  "\"", ")", "}",  "\xA4", "\xA1", ",",  "."});
}

bool is_opening(std::string_view unit)
{
    return is_one_of(unit, {"【", "『", "「", "［", "“", "（", "｛", "\xA2", "[", "\"", "(", "{"});
}

// The starts of the characters of text[0, end).
std::vector<std::size_t> char_starts(std::string_view text, std::size_t end)
{
    // Collected from the front because CP932 cannot be read backwards: the second byte of a
    // character may look like a character of its own.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < end; i += char_len(text, i))
        starts.push_back(i);
    return starts;
}

std::string_view unit_at(std::string_view text, std::size_t at) { return text.substr(at, char_len(text, at)); }

} // namespace

LineCut cut_line(std::string_view rest, int n)
{
    if (rest.empty())
        return {0, true};
    // The test for n >= 0 comes first because the pen may already be past the right edge; a
    // negative n turned into size_t would let any text fit.
    if (n >= 0 && rest.size() <= static_cast<std::size_t>(n))
        return {rest.size(), true};
    // Not even the first character fits. Keeping nothing tells wrapped() to try again on a new
    // line.
    if (n <= 1 && char_len(rest, 0) == 2)
        return {0, false};
    std::size_t take = 0;
    while (take < rest.size()) {
        std::size_t len = char_len(rest, take);
        if (static_cast<long>(take + len) > n)
            break;
        take += len;
    }
    // Pulls in the closing marks that would begin the next line, so that the step below can find
    // the character they belong to.
    std::size_t line = take;
    bool appended = false;
    while (line < rest.size() && is_closing(unit_at(rest, line))) {
        line += char_len(rest, line);
        appended = true;
    }
    if (appended) {
        // The character before the closing marks goes with them to the next
        // line, unless nothing would remain.
        std::vector<std::size_t> starts = char_starts(rest, line);
        // Walks back over the closing marks and one character more. For "ＡＢＣ。Ｄ" with n 6, take is
        // 6 and line grows to 8; i ends at the third character, so the line keeps 4 bytes and the
        // next begins with "Ｃ。". When i reaches 0 the cut falls back to take.
        std::size_t i = starts.size();
        while (i > 0 && is_closing(unit_at(rest, starts[i - 1])))
            --i;
        if (i > 0)
            --i;
        line = i > 0 ? starts[i] : take;
    }
    std::vector<std::size_t> starts = char_starts(rest, line);
    // Hands opening marks at the end over to the next line. A line made of nothing else shrinks to
    // 0 bytes, which the caller must be ready for.
    while (!starts.empty() && is_opening(unit_at(rest, starts.back()))) {
        line = starts.back();
        starts.pop_back();
    }
    return {line, false};
}

std::vector<int> justify(int count, int free)
{
    std::vector<int> extra(static_cast<std::size_t>(std::max(count, 0)), 0);
    // One character has no gap to widen. Without this return the loop below would never lower free
    // and would not end.
    if (count <= 1)
        return extra;
    // For 4 characters and 5 free pixels the first pass gives 1 1 1 and the second 2 2 1, with 0
    // for the last. A free of 0 or less leaves zeros.
    while (free > 0)
        for (int i = 0; i + 1 < count && free > 0; ++i, --free)
            ++extra[static_cast<std::size_t>(i)];
    return extra;
}

// ---- The sheet --------------------------------------------------------------------------------

void Sheet::begin_page(Canvas &dc)
{
    // Must run before anything is drawn, as dc_ starts out null. Only the pointer is kept, so the
    // canvas has to outlive the drawing of the page.
    dc_ = &dc;
    dc.set_bk_mode(BkMode::transparent);
    dc.set_text_align(ta::left | ta::top);
    // Tenths of a degree, counter-clockwise: the one glyph "→" is turned to point up, right, down
    // right, up right and down. These fonts live outside the FontCache and use none of its places.
    static const int escapements[] = {900, 0, -450, 450, -900};
    for (std::size_t k = 0; k < arrows_.size(); ++k) {
        Font f;
        f.face = std::string(kHorizontalFaces[0]);
        f.height = un.B * un.dpi_y / 72 / 10;
        f.escapement = escapements[k];
        f.charset = 128;
        arrows_[k] = f;
    }
}

void Sheet::draw_unit(int at_x, int at_y, const Font *font, ColorRef c, std::string_view unit)
{
    // Blanks only move the pen: the background stays transparent.
    if (unit.find_first_not_of(' ') == std::string_view::npos || unit == "　")
        return;
    // The font is selected for each drawn unit, directly before the output. The spare font of the
    // cache depends on this.
    dc_->select_font(font);
    dc_->set_text_color(c);
    dc_->text_out(at_x, at_y, unit);
}

Fitted Sheet::fit(int Wm, int Hm, int w, int h, int n) const
{
    if (w == 0)
        w = h;
    if (Wm) {
        // Each byte counts as half a character, in tenths of a pixel. Ten bytes at w 50 and u 8
        // need 2000; with Wm 1600, w becomes 40. An empty text has width 0 and is left alone, so a
        // positive Wm never divides by zero.
        long long width = static_cast<long long>(n) * w * un.u / 2;
        if (Wm < width)
            w = static_cast<int>(static_cast<long long>(w) * Wm / width);
    }
    if (Hm && Hm < h * un.u)
        h = static_cast<int>(static_cast<long long>(h) * Hm / (static_cast<long long>(h) * un.u));
    return {w, h};
}

namespace {

int bytes_of(std::string_view text) { return static_cast<int>(text.size()); }

} // namespace

void Sheet::cell(int Wm, int Hm, int w, int h, int face, ColorRef c, std::string_view text)
{
    Fitted f = fit(Wm, Hm, w, h, bytes_of(text));
    const Font *font = fonts_.get(face, f.w, f.h);
    int x0 = x;
    int step = f.w * un.u / 10;
    each_char(text, [&](std::string_view unit) {
        draw_unit(x, y, font, c, unit);
        x += bytes_of(unit) * step / 2;
    });
    if (Wm)
        x = x0 + Wm / 10;
}

void Sheet::draw_open(const Fitted &f, int face, ColorRef c, std::string_view text)
{
    const Font *font = fonts_.get(face, f.w, f.h);
    each_char(text, [&](std::string_view unit) {
        draw_unit(x, y, font, c, unit);
        x += bytes_of(unit) * un.u * f.w / 20;
    });
}

void Sheet::cell_open(int Wm, int Hm, int w, int h, int face, ColorRef c, std::string_view text)
{
    draw_open(fit(Wm, Hm, w, h, bytes_of(text)), face, c, text);
}

void Sheet::cell_right(int Wm, int Hm, int w, int h, int face, ColorRef c, std::string_view text)
{
    Fitted f = fit(Wm, Hm, w, h, bytes_of(text));
    // In tenths of a pixel, like Wm: 4 bytes at w 50 and u 8 make 800, so a Wm of 4000 shifts the
    // pen by 320 pixels.
    int width = f.w * bytes_of(text) / 2 * un.u;
    if (Wm && width < Wm)
        x += (Wm - width) / 10;
    draw_open(f, face, c, text);
}

void Sheet::fitted(int Wm, int Hm, int w, int h, int face, ColorRef c, std::string_view text)
{
    Fitted f = fit(Wm, Hm, w, h, bytes_of(text));
    // Drawn in one call, so the font's own spacing applies and not the byte steps of cell().
    draw_unit(x, y, fonts_.get(face, f.w, f.h), c, text);
}

namespace {

// The fit of a mark: a width equal to the height stays the natural width (0)
// unless the fit narrows it.
Fitted mark_fit(const Sheet &sheet, int Wm, int Hm, int w, int h, int n)
{
    int w0 = w == h ? 0 : w;
    Fitted f = sheet.fit(Wm, Hm, w0, h, n);
    // Compared with the height asked for, not with f.h, so that a mark that was only lowered still
    // counts as not narrowed.
    if (w0 == 0 && f.w == h)
        f.w = 0;
    return f;
}

// The text is two points narrower than the mark; at natural width the height stands in for the
// width.
int inner_width(const Fitted &f) { return f.w ? f.w - 20 : f.h - 20; }

} // namespace

void Sheet::framed(int Wm, int Hm, int w, int h, int face, ColorRef c, std::string_view text, std::string_view glyph)
{
    Fitted f = mark_fit(*this, Wm, Hm, w, h, 2);
    // The glyph is one point larger than the mark and starts half a point up and left, which
    // leaves the text room inside.
    text_at(x - un.u / 2, y - un.u / 2, 0, f.w ? f.w + 10 : 0, f.h + 10, c, glyph);
    Fitted t = f;
    int dx = un.u;
    // In a circle the text is fitted by its own length, and an odd number of bytes moves it half a
    // point right. In other frames it keeps the two-byte fit of the glyph.
    if (glyph == "○") {
        t = mark_fit(*this, Wm, Hm, w, h, bytes_of(text));
        if (bytes_of(text) % 2 == 1)
            dx += un.u / 2;
    }
    text_at(x + dx, y + un.u / 2, face, inner_width(t), t.h - 10, c, text);
    x += (f.w ? f.w + 10 : f.h + 10) * un.u / 10;
}

void Sheet::going(int Wm, int Hm, int w, int h, int face, std::string_view text, char going_code)
{
    std::string_view glyph = going_code == '1' ? "□" : going_code == '2' ? "●" : going_code == '3' ? "■" : "○";
    Fitted f = mark_fit(*this, Wm, Hm, w, h, 2);
    // The glyph has to come before the text: "●" and "■" are filled, and the white text is drawn
    // over them.
    text_at(x - un.u / 2, y - un.u / 2, 0, f.w ? f.w + 10 : 0, f.h + 10, kBlack, glyph);
    Fitted t = mark_fit(*this, Wm, Hm, w, h, bytes_of(text));
    ColorRef c = going_code == '2' || going_code == '3' ? kWhite : kBlack;
    text_at(x + un.u, y + un.u / 2, face, inner_width(t), t.h - 10, c, text);
    // Unlike framed(), the pen moves by the fitted text size without the extra point.
    x += (t.w ? t.w : t.h) * un.u / 10;
}

void Sheet::arrow(int k, ColorRef c)
{
    // Start points in tenths of a point from the pen. A turned glyph grows away from its start, so
    // the arrow pointing up begins 50 lower to stay in its cell.
    static const Point offsets[] = {{0, 50}, {0, 0}, {25, 0}, {-13, 25}, {50, 0}};
    if (k < 1 || k > 5)
        return; // other codes name no arrow
    const Point &d = offsets[k - 1];
    draw_unit(x + d.x * un.u / 10, y + d.y * un.u / 10, &arrows_[static_cast<std::size_t>(k - 1)], c, "→");
    x += un.B * un.u / 10;
}

void Sheet::wrapped(int Wm, int Hm, int w, int h, int face, ColorRef c, std::string_view text, bool label, int F, int M)
{
    Fitted f = fit(Wm, Hm, w, h, bytes_of(text));
    // The grid uses the width asked for, not the fitted one. A width that comes to 0 pixels
    // returns here, before the divisions by cw.
    int cw = w * un.u / 10;
    if (cw <= 0 || text.empty())
        return;
    const Font *font = fonts_.get(face, f.w, f.h);
    int k = (F ? F : frame_width) / cw;
    // The right edge falls on a whole number of cells from M, not on the frame itself.
    int right = M + k * cw;
    int x0 = x;
    int step = f.w * un.u / 10;
    bool fresh = false;
    for (std::size_t at = 0; at < text.size();) {
        std::string_view rest = text.substr(at);
        // Free bytes, two to a cell. The first line starts at the pen, not at M, so n may be 0 or
        // negative there.
        int n = (right - x) / cw * 2;
        // On the first line a cut of 0 simply turns the line. On a fresh line it would repeat
        // without end, hence the forced character.
        LineCut cut = cut_line(rest, n);
        if (cut.kept == 0 && fresh)
            cut.kept = char_len(rest, 0); // a line that can hold nothing takes one character
        std::string_view line = rest.substr(0, cut.kept);
        std::vector<int> extra;
        if (!cut.last && !label) {
            int count = 0;
            each_char(line, [&](std::string_view) { ++count; });
            // The pixels left over: with cw 40 and n 20, a line of 18 bytes leaves 400 - 360 = 40
            // to spread.
            extra = justify(count, cw * n / 2 - cw * bytes_of(line) / 2);
        }
        std::size_t i = 0;
        each_char(line, [&](std::string_view unit) {
            draw_unit(x, y, font, c, unit);
            x += bytes_of(unit) * step / 2 + (i < extra.size() ? extra[i] : 0);
            ++i;
        });
        at += cut.kept;
        if (cut.last)
            break;
        x = M;
        y += (f.h + 10) * un.u / 10;
        fresh = true;
    }
    // Only x returns to the column; y stays on the last line written.
    if (Wm)
        x = x0 + Wm / 10;
}

void Sheet::vcell(int Wm, int Hm, int w, int h, int face, ColorRef c, std::string_view text, bool boxed)
{
    Fitted f = fit(Wm, Hm, w, h, bytes_of(text));
    const Font *font = fonts_.get(face, f.w, f.h);
    int y0 = y;
    int step = f.w * un.u / 10;
    each_char(text, [&](std::string_view unit) {
        // Text turned by -900 runs down with its top to the right, so it starts one character
        // height right of the pen and fills the space back to it. Wm limits the length along y
        // here.
        draw_unit(x + f.h * un.u / 10, y, font, c, unit);
        y += bytes_of(unit) * step / 2;
    });
    if (boxed && Wm)
        y = y0 + Wm / 10;
}

void Sheet::vfitted(int Wm, int Hm, int w, int h, int face, ColorRef c, std::string_view text)
{
    Fitted f = fit(Wm, Hm, w, h, bytes_of(text));
    draw_unit(x + (f.h ? f.h : f.w) * un.u / 10, y, fonts_.get(face, f.w, f.h), c, text);
}

void Sheet::text_at(int at_x, int at_y, int face, int w, int h, ColorRef c, std::string_view text)
{
    draw_unit(at_x, at_y, fonts_.get(face, w, h), c, text);
}

void Sheet::rule(int x1, int y1, int x2, int y2) { thick_rule(x1, y1, x2, y2, 1); }

void Sheet::thick_rule(int x1, int y1, int x2, int y2, int width)
{
    dc_->select_pen({kBlack, width});
    dc_->line(x1, y1, x2, y2);
}

void Sheet::frame(const Rect &r)
{
    dc_->select_pen({kBlack, 1});
    // No brush, so only the outline is drawn and the inside stays as it is.
    dc_->select_brush(std::nullopt);
    dc_->rectangle(r);
}

void Sheet::fill(const Rect &r, ColorRef c)
{
    if (color)
        dc_->fill_rect(r, c);
}

} // namespace qv::paper
