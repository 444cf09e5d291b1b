// The layout engine both newspaper layouts draw through: the unit system and
// size sets chosen from the printer's resolution, the number texts, the
// odds indexes, the colours, the font cache, and the sheet:
// one pen position and the text primitives (cells, fitted texts, framed and
// going marks, arrows, wrapped and justified text, vertical texts), rules
// and fills.
// Private to qvpaper and its tests.
//
// Lengths of the layout are tenths of a point; px() makes device pixels of
// them. Maximum widths and heights handed to the primitives (Wm, Hm) are
// tenths of a pixel, 0 for none; character sizes w and h are tenths of a
// point.
#ifndef QVPAPER_ENGINE_H
#define QVPAPER_ENGINE_H

#include "platform/canvas.h"
#include "qvutil/qvutil.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv::paper {

// ---- Units ---------------------------------------------------------------------

struct Units {
    int dpi_x = 600;
    int dpi_y = 600;
    int u = 8;      // whole device pixels per point
    int B = 50;     // the base size: column step and character size
    double S = 1.0; // the scale of the sizes written as 70S
    int t = 75;     // width step of the bracket and horse-number columns

    // v S: a size of the scaled set.
    int s(int v) const { return static_cast<int>(v * S + 0.5); }
    // Tenths of a point as device pixels.
    int px(int tenths) const { return u * tenths / 10; }
};

Units units_for(int dpi_x, int dpi_y);
// A sheet's extent less the margin: size - trunc(millimetres x 0.0393 x dpi).
int less_margin(int size, int millimetres, int dpi);

// ---- Numbers as texts -------------------------------------------------------------

// 0 to 9 as the full-width digits "０" to "９", other values as "%2d".
std::string number_text(int v);
// 0 as "○", 1 to 20 as "①" to "⑳", other values as "%2d".
std::string circled_text(int v);

// ---- Odds fields ------------------------------------------------------------------

// (The bracket rule is qvutil's: qv::bracket_of, qv::horses_in_bracket.)
// The index of horses i < j among the pairs of 18 horses (1-2 ... 17-18),
// and of brackets a <= b among the 36 bracket pairs (1-1 ... 8-8).
int pair_index(int i, int j);
int bracket_pair_index(int a, int b);

// ---- Colours ------------------------------------------------------------------------

constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kWhite = 0xFFFFFF;
ColorRef bracket_color(int bracket); // brackets 1 to 8
ColorRef order_shade(int order);     // finishing orders 1 to 3
constexpr ColorRef kHighlight = rgb(178, 34, 34);
constexpr ColorRef kTrainingBand = rgb(240, 230, 140);
constexpr ColorRef kCommentHeading = rgb(72, 61, 139);
constexpr ColorRef kMemoLabel = rgb(252, 104, 83);
// The text colour of odds of that value in tenths: red below red_below
// (10.0), blue below blue_below (100.0), black from there.
ColorRef odds_color(int tenths, int red_below = 100, int blue_below = 1000);

// ---- Fonts ----------------------------------------------------------------------------

// The faces of a layout by index; a face beginning with "@" writes
// vertically (escapement -900).
using Faces = std::span<const std::string_view>;
extern const std::array<std::string_view, 4> kHorizontalFaces;
extern const std::array<std::string_view, 7> kVerticalFaces;

// The fonts of one job: up to 128 of them by face, width and height (tenths
// of a point), deleted with the cache at the end of the job. A request past
// the 128th distinct size is served by one spare font that the next such
// request replaces (the pen always selects a font right before it draws).
class FontCache {
public:
    static constexpr std::size_t kCapacity = 128;
    FontCache(Faces faces, int u) : faces_(faces), u_(u) {}
    const Font *get(int face, int w, int h);
    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    struct Entry {
        int face, w, h;
        Font font;
    };
    Font make(int face, int w, int h) const;
    Faces faces_;
    int u_;
    std::vector<std::unique_ptr<Entry>> entries_;
    Font spare_;
};

// ---- Line breaking ------------------------------------------------------------------------

// The cut of one line of the rest of a wrapped text with n bytes free: the
// bytes the line keeps (the next line starts after them) and whether it is
// the last line. Closing marks never begin a line and opening marks never end
// one.
struct LineCut {
    std::size_t kept = 0;
    bool last = false;
};
LineCut cut_line(std::string_view rest, int n);
// The extra pixels of each of count characters when free pixels are handed
// out one at a time, every character but the last taking one per pass.
std::vector<int> justify(int count, int free);

// ---- The sheet --------------------------------------------------------------------------------

struct Fitted {
    int w = 0;
    int h = 0;
};

class Sheet {
public:
    Sheet(FontCache &fonts, const Units &units, bool color) : un(units), color(color), fonts_(fonts) {}

    // The canvas of the page now drawn; the arrow fonts are made again.
    void begin_page(Canvas &dc);
    Canvas &dc() const { return *dc_; }

    const Units un;
    const bool color; // the colour mode: fills and coloured texts
    int x = 0;        // the pen, in device pixels
    int y = 0;

    int px(int tenths) const { return un.px(tenths); }

    // The size a text of n bytes is drawn at: w is h when 0; narrowed to Wm
    // and lowered to Hm.
    Fitted fit(int Wm, int Hm, int w, int h, int n) const;
    // Character by character from the pen; the pen moves by each character's
    // cell and, with Wm, to its start + Wm / 10 at the end.
    void cell(int Wm, int Hm, int w, int h, int face, ColorRef color, std::string_view text);
    // The same with the advance bytes x u x w / 20 and no jump at the end.
    void cell_open(int Wm, int Hm, int w, int h, int face, ColorRef color, std::string_view text);
    // Right-aligned in Wm, then as cell_open.
    void cell_right(int Wm, int Hm, int w, int h, int face, ColorRef color, std::string_view text);
    // The whole text at the pen; the pen does not move.
    void fitted(int Wm, int Hm, int w, int h, int face, ColorRef color, std::string_view text);
    // A text inside a frame glyph ("□" or "○"); the pen moves past the frame.
    void framed(int Wm, int Hm, int w, int h, int face, ColorRef color, std::string_view text, std::string_view frame);
    // A meeting day inside the frame of its going code.
    void going(int Wm, int Hm, int w, int h, int face, std::string_view text, char going_code);
    // "→" in arrow font k (1 to 5); the pen moves one base size right.
    void arrow(int k, ColorRef color);
    // Wrapped in lines of block width F (pixels) from left margin M,
    // justified but for the last line and for a label.
    void wrapped(int Wm, int Hm, int w, int h, int face, ColorRef color, std::string_view text, bool label, int F,
                 int M);
    // Vertical writing with an "@" face: characters down from the pen; open:
    // the pen follows, boxed: the pen moves to its start + Wm / 10 with Wm.
    void vcell(int Wm, int Hm, int w, int h, int face, ColorRef color, std::string_view text, bool boxed);
    void vfitted(int Wm, int Hm, int w, int h, int face, ColorRef color, std::string_view text);

    // A text in a font of the cache at a point (w 0: natural width).
    void text_at(int x, int y, int face, int w, int h, ColorRef color, std::string_view text);
    // Rules with the black pen (the end pixel left out) and fills.
    void rule(int x1, int y1, int x2, int y2);
    void thick_rule(int x1, int y1, int x2, int y2, int width);
    void frame(const Rect &r);
    // Fills only in the colour mode.
    void fill(const Rect &r, ColorRef color);

    // Width of the frame the wrapped text takes when F is 0.
    int frame_width = 0;

private:
    void draw_unit(int x, int y, const Font *font, ColorRef color, std::string_view unit);
    // Character by character, each advancing bytes x u x w / 20.
    void draw_open(const Fitted &f, int face, ColorRef color, std::string_view text);
    FontCache &fonts_;
    Canvas *dc_ = nullptr;
    std::array<Font, 5> arrows_{};
};

// Calls f(unit) for each character of a CP932 text (a valid double-byte
// character as one unit).
template <class F> void each_char(std::string_view text, F f);

std::size_t char_len(std::string_view text, std::size_t at);

template <class F> void each_char(std::string_view text, F f)
{
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = char_len(text, i);
        f(text.substr(i, n));
        i += n;
    }
}

} // namespace qv::paper

#endif
