// The drawing layer that stands in for device contexts: a canvas with the
// conventions of the system's drawing code, shared by the page objects, the
// grid control and the newspaper printer.
//
// Contract:
// - Coordinates are integer device pixels, x to the right, y downwards.
//   Texts are placed by the top-left corner of their character cell; a line
//   from a to b leaves out the pixel at b; a rectangle {l, t, r, b} covers
//   l..r-1 and t..b-1.
// - Colours are ColorRef values, 0x00BBGGRR. A value 0x80000000 + index names
//   a system colour (resolve_color).
// - A font is a Font value owned by the caller; the canvas keeps the pointer
//   given to select_font, so the font must outlive its selection. A null font
//   is the device's default font.
// - Images are ids into an image registry (qt_canvas.h); an id is a positive
//   int, 0 is no image.
// - Texts are CP932 bytes; no call splits a double-byte character.
// - A canvas is used from one thread; nothing here locks.
// - Flag values (text formats, text alignment, edges, raster operations) keep
//   the numbers that stored cell formats and callers use.
#ifndef PLATFORM_CANVAS_H
#define PLATFORM_CANVAS_H

#include "platform/geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// ---- Colours ----------------------------------------------------------------

using ColorRef = std::uint32_t;

constexpr ColorRef rgb(int r, int g, int b)
{
    return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int red_of(ColorRef c) { return static_cast<int>(c & 0xFF); }
constexpr int green_of(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int blue_of(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }

// System colour indices (the classic scheme) and their values.
enum SysColor : int {
    sys_scrollbar = 0,
    sys_background = 1,
    sys_window = 5,
    sys_window_frame = 6,
    sys_window_text = 8,
    sys_highlight = 13,
    sys_highlight_text = 14,
    sys_btn_face = 15,
    sys_btn_shadow = 16,
    sys_gray_text = 17,
    sys_btn_text = 18,
    sys_btn_highlight = 20,
    sys_3d_dk_shadow = 21,
    sys_3d_light = 22,
    sys_info_text = 23,
    sys_info_bk = 24,
};
constexpr std::uint32_t sys_color_flag = 0x80000000u;

// The colour of a system colour index (black for an unknown index).
ColorRef sys_color(int index);
// A colour as stored by callers: 0x80000000 + index is that system colour,
// anything else its low 24 bits.
ColorRef resolve_color(std::uint32_t stored);

// ---- Fonts ------------------------------------------------------------------

// A logical font. height < 0: character height in pixels (the em height);
// height > 0: cell height (ascent + descent); 0: the default size. width: the
// average character width (a half-width character's advance), 0 natural.
// escapement: the text's direction in tenths of a degree counter-clockwise.
// A face beginning with "@" writes vertically: with escapement -900 the text
// runs downwards from (x, y), its cells reaching to the left of x; double-byte
// characters stand upright in their vertical forms (punctuation and small
// kana in the upper right of the cell, brackets and long vowel marks turned
// along the run) and half-width characters lie along the run.
struct Font {
    std::string face; // CP932, e.g. "ＭＳ ゴシック"
    int height = 0;
    int width = 0;
    int escapement = 0;
    int weight = 0; // 100..900; 0 is normal (400)
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    int charset = 128; // Shift-JIS

    bool vertical() const { return !face.empty() && face[0] == '@'; }
    friend bool operator==(const Font &, const Font &) = default;
};

// A font of face at the given point size for a device of dpi pixels per inch
// (character height -round(points * dpi / 72)).
Font point_font(std::string_view face, double points, int dpi, int weight = 0);

struct FontMetrics {
    int height = 0; // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internal_leading = 0;
    int external_leading = 0;
    int ave_char_width = 0;
    int max_char_width = 0;
};

// Measures texts in fonts on one device. Widths and heights in that device's
// pixels; the extent of a text is its advance and the font's cell height.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual Size text_extent(const Font *font, std::string_view cp932) const = 0;
    virtual FontMetrics font_metrics(const Font *font) const = 0;
};

// A measurer for tests and layouts without a display: every byte is one
// half-width cell. The cell height is |height| (12 when 0); a byte is
// width pixels wide, or half the cell height (at least 1) when width is 0.
class FixedPitchMeasurer : public TextMeasurer {
public:
    Size text_extent(const Font *font, std::string_view cp932) const override;
    FontMetrics font_metrics(const Font *font) const override;
};

// The size of an image by id; false when the id names no image.
class ImageSizes {
public:
    virtual ~ImageSizes() = default;
    virtual bool image_size(int id, Size *out) const = 0;
};

// Image ids written as texts: decimal (page objects) and eight hexadecimal
// digits (grid cells after "##"). The parsers return 0 for a text that is
// not a positive number of that form (leading blanks allowed).
std::string image_id_text(int id);
int parse_image_id(std::string_view decimal);
std::string image_id_hex(int id);
int parse_image_id_hex(std::string_view hex);

// ---- Flags --------------------------------------------------------------------

// Formats of draw_text. The low two bits (align_mask) are the horizontal
// alignment: left, center or right (3 counts as centred where a caller says).
namespace dt {
constexpr unsigned left = 0x0, center = 0x1, right = 0x2, top = 0x0, vcenter = 0x4, bottom = 0x8, wordbreak = 0x10,
                   singleline = 0x20, expandtabs = 0x40, noclip = 0x100, externalleading = 0x200, calcrect = 0x400,
                   noprefix = 0x800, end_ellipsis = 0x8000;
constexpr unsigned align_mask = 0x3;
} // namespace dt
// Text alignment of text_out and ext_text_out (the reference point).
namespace ta {
constexpr unsigned left = 0, right = 2, center = 6, top = 0, bottom = 8, baseline = 24;
}
// Options of ext_text_out.
namespace eto {
constexpr unsigned opaque = 0x2, clipped = 0x4;
}
// Edges of draw_edge.
namespace edge {
constexpr unsigned raised_outer = 0x1, sunken_outer = 0x2, raised_inner = 0x4, sunken_inner = 0x8, raised = 0x5,
                   sunken = 0xA, etched = 0x6, bump = 0x9;
}
namespace bf {
constexpr unsigned left = 0x1, top = 0x2, right = 0x4, bottom = 0x8, rect = 0xF, middle = 0x800, soft = 0x1000,
                   flat = 0x4000, mono = 0x8000;
}

enum class BkMode { transparent = 1, opaque = 2 };
enum class PenStyle { solid = 0, dash = 1, dot = 2, null = 5 };
// How lines and fills combine with the pixels below.
enum class Rop2 { copy = 13, xor_pen = 7, not_dest = 6 };
// How images combine with the pixels below: source s, destination d.
enum class Rop : std::uint32_t {
    srccopy = 0x00CC0020,     // s
    srcpaint = 0x00EE0086,    // s | d
    srcand = 0x008800C6,      // s & d
    srcinvert = 0x00660046,   // s ^ d
    srcerase = 0x00440328,    // s & ~d
    notsrccopy = 0x00330008,  // ~s
    notsrcerase = 0x001100A6, // ~s & ~d
    mergepaint = 0x00BB0226,  // ~s | d
};
// The operation of a stored raster-operation value; false for any other value.
bool rop_of(std::uint32_t value, Rop *out);

struct Pen {
    ColorRef color = 0;
    int width = 0; // 0 and 1: one pixel
    PenStyle style = PenStyle::solid;
    friend bool operator==(const Pen &, const Pen &) = default;
};

struct DeviceCaps {
    int dpi_x = 96; // pixels per inch
    int dpi_y = 96;
    int width = 0; // drawable width and height in pixels
    int height = 0;
    int bits_per_pixel = 24;
    int planes = 1;
    bool printer = false;
    // Printers: the unprintable margin at the left and top of the sheet, and
    // the sheet's size, in pixels.
    int offset_x = 0;
    int offset_y = 0;
    int physical_width = 0;
    int physical_height = 0;
    // Whether images combine with the pixels below by the operations other
    // than copies (Rop::srccopy, and Rop::notsrccopy, which inverts the image
    // first, work everywhere).
    bool raster_ops = true;
};

// Pixels given to draw_pixels: rows of bit_count bits per pixel (1, 4, 8 with a
// palette of 0x00RRGGBB entries; 24 as blue, green, red; 32 as blue, green,
// red, unused), stride bytes apart, the first row at the bottom when
// bottom_up is set. An index past the palette is black. A mask, when given,
// holds one byte per pixel, width bytes a row, rows from the top: where it is
// not 0 the pixel is left out and the device shows through (Rop::srccopy
// only).
struct PixelView {
    const unsigned char *bits = nullptr;
    int width = 0;
    int height = 0;
    int bit_count = 24;
    int stride = 0;
    bool bottom_up = true;
    const std::uint32_t *palette = nullptr;
    int palette_size = 0;
    const std::uint8_t *mask = nullptr;
};

// The drawing state a canvas carries between calls.
struct CanvasState {
    const Font *font = nullptr;
    ColorRef text_color = 0;
    ColorRef bk_color = 0xFFFFFF;
    BkMode bk_mode = BkMode::opaque;
    unsigned text_align = ta::left | ta::top;
    Pen pen;
    std::optional<ColorRef> brush = ColorRef{0xFFFFFF}; // nullopt: no fill
    Rop2 rop2 = Rop2::copy;
    Point position;
};

// ---- The canvas ---------------------------------------------------------------

class Canvas : public TextMeasurer {
public:
    ~Canvas() override = default;
    using TextMeasurer::font_metrics;
    using TextMeasurer::text_extent;

    // State (the previous value is returned where a caller restores it).
    const Font *select_font(const Font *font);
    const Font *font() const { return state_.font; }
    ColorRef set_text_color(ColorRef c);
    ColorRef text_color() const { return state_.text_color; }
    ColorRef set_bk_color(ColorRef c);
    ColorRef bk_color() const { return state_.bk_color; }
    BkMode set_bk_mode(BkMode m);
    BkMode bk_mode() const { return state_.bk_mode; }
    unsigned set_text_align(unsigned align);
    unsigned text_align() const { return state_.text_align; }
    Pen select_pen(const Pen &pen);
    const Pen &pen() const { return state_.pen; }
    std::optional<ColorRef> select_brush(std::optional<ColorRef> brush);
    std::optional<ColorRef> brush() const { return state_.brush; }
    Rop2 set_rop2(Rop2 r);
    Rop2 rop2() const { return state_.rop2; }
    Point move_to(int x, int y);
    Point position() const { return state_.position; }
    // The whole state, for a caller that restores it after drawing (the clip
    // stack is not part of it).
    const CanvasState &state() const { return state_; }
    void restore(const CanvasState &s) { state_ = s; }

    // Text in the selected font, colour and alignment; with an opaque
    // background mode the text's cell is filled with the back colour first.
    void text_out(int x, int y, std::string_view text);
    // The same with options: eto::clipped clips to rect, eto::opaque fills rect
    // with the back colour first. rect may be null without options.
    void ext_text_out(int x, int y, unsigned options, const Rect *rect, std::string_view text);
    // Text laid out in a rectangle by a dt:: format: lines at "\n" (or "\r\n")
    // unless dt::singleline, wrapped at blanks and between double-byte
    // characters with dt::wordbreak, aligned by the low two bits, vertically
    // centred or bottom-aligned for single lines, "&" prefixes removed unless
    // dt::noprefix, clipped to the rectangle unless dt::noclip. dt::calcrect
    // draws nothing and sets rect's right and bottom to the text's extent.
    // Returns the text's height (with dt::vcenter or dt::bottom: from rect's
    // top to the bottom of the text).
    int draw_text(std::string_view text, Rect &rect, unsigned format);
    int draw_text(std::string_view text, const Rect &rect, unsigned format);

    // Measures in the selected font.
    Size text_extent(std::string_view text) const { return text_extent(state_.font, text); }
    FontMetrics text_metrics() const { return font_metrics(state_.font); }

    // Lines with the selected pen from the current position; the end pixel is
    // left out. The current position moves to the end.
    void line_to(int x, int y);
    void line(int x1, int y1, int x2, int y2);

    // Solid fills and frames (one pixel inside the rectangle).
    void fill_rect(const Rect &r, ColorRef color);
    void frame_rect(const Rect &r, ColorRef color);
    // The rectangle outlined with the selected pen and filled with the selected
    // brush.
    void rectangle(const Rect &r);
    // A one-pixel frame inside r: upper and left edges in top_left, lower and
    // right edges in bottom_right.
    void draw_3d_rect(const Rect &r, ColorRef top_left, ColorRef bottom_right);
    // A raised or sunken two-pixel edge in the system's 3-D colours.
    void draw_edge(const Rect &r, unsigned edge_kind, unsigned flags);

    // The image (or the src part of it; null: all) stretched into dst.
    void draw_image(int id, const Rect &dst, const Rect *src = nullptr, Rop rop = Rop::srccopy);
    void draw_image(int id, int x, int y, Rop rop = Rop::srccopy);
    void draw_pixels(const PixelView &pixels, const Rect &dst, const Rect *src = nullptr, Rop rop = Rop::srccopy);

    // Clipping: push_clip narrows the drawable area to its intersection with r
    // until the matching pop_clip.
    void push_clip(const Rect &r);
    void pop_clip();
    // The drawable area: the innermost clip, or the whole device.
    Rect clip_box() const;

    virtual DeviceCaps device_caps() const = 0;
    // Whether the canvas can draw: false once its device has gone (a painter
    // that has ended).
    virtual bool active() const { return true; }

    // The pixels of r (clipped to the device) as 0x00RRGGBB values, rows from
    // the top; false when the device cannot be read back (printers, windows).
    virtual bool read_pixels(const Rect &r, std::vector<std::uint32_t> *rgb) const { return false; }
    // The same for the whole of r: r.width() x r.height() values, black where
    // r leaves the device {0, 0, width, height}.
    bool read_area(const Rect &r, std::vector<std::uint32_t> *rgb) const;

protected:
    // What an implementation provides, in the canvas's conventions. x, y is the
    // top-left of the text's cell; clip (may be null) narrows the current clip
    // for this text only.
    virtual void paint_text(int x, int y, const Font *font, ColorRef color, std::string_view text,
                            const Rect *clip) = 0;
    virtual void paint_fill(const Rect &r, ColorRef color, Rop2 rop) = 0;
    // From a to b, leaving out b.
    virtual void paint_line(Point a, Point b, const Pen &pen, Rop2 rop) = 0;
    // An empty dst at (left, top) means the image's own size; src null: all.
    virtual void paint_image(int id, const Rect &dst, const Rect *src, Rop rop) = 0;
    virtual void paint_pixels(const PixelView &pixels, const Rect &dst, const Rect *src, Rop rop) = 0;
    // The clip now in force (null: none).
    virtual void apply_clip(const Rect *clip) = 0;

private:
    void text_at(int x, int y, std::string_view text, const Rect *clip);

    CanvasState state_;
    std::vector<Rect> clips_;
};

// ---- Text helpers shared by the layouts ------------------------------------------

// The lines draw_text would make of text, before alignment: split at line
// breaks unless single_line, wrapped to width with wrap (width < 0: no wrap).
std::vector<std::string> layout_text_lines(const TextMeasurer &m, const Font *font, std::string_view text,
                                           bool single_line, bool wrap, int width);
// Removes "&" prefixes ("&&" stands for "&").
std::string strip_prefixes(std::string_view text);

} // namespace qv

#endif
