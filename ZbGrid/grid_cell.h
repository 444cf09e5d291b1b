// The grid's cell and message records, and the helpers that read a cell's
// drawing codes. Texts are CP932 bytes.
// Private to ZbGrid and its tests.
#ifndef ZBGRID_GRID_CELL_H
#define ZBGRID_GRID_CELL_H

#include "platform/canvas.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qv::grid {

// What a cell shows. A text is always shown as it stands, even when it begins
// with "#"; a bar cell's text is "#n" (n per cent of the cell's width) and a
// picture cell's text is "##" and the hexadecimal id of an image of the
// canvas's image registry.
enum class CellKind : std::uint8_t { Text = 0, Bar = 1, Picture = 2 };

// Colours are COLORREF values (0x00BBGGRR); 0x80000000 plus an index names a
// system colour (qv::resolve_color). As a back colour, kNoFill is no fill.
constexpr std::uint32_t kNoFill = 0xFFFFFF;
// The part of an owner's bold mark that counts.
constexpr std::int32_t kBoldMask = 0xFF;

} // namespace qv::grid

// One cell.
struct CZbCellData {
    short link = 0;            // 1: a link cell (hand pointer over it)
    unsigned short format = 0; // DrawText flags (qv::dt); the alignment in qv::dt::align_mask
    std::uint32_t text_color = 0;
    std::uint32_t back_color = qv::grid::kNoFill;
    int bold = 0;
    std::string text;
    std::string text2; // never shown: a record code, or a trend's number
    qv::grid::CellKind kind = qv::grid::CellKind::Text;
};

// The owner's answer to a cell request. The grid sets column and row_id and
// leaves every other field at its default; the owner fills the rest.
struct ZbGridCellQuery {
    std::int32_t column = 0;
    std::int32_t row_id = 0;
    short link = 0;
    unsigned short format = 0;
    std::int32_t bold = 0; // only the low byte (qv::grid::kBoldMask) counts
    std::uint32_t text_color = 0;
    std::uint32_t back_color = qv::grid::kNoFill;
    std::string text;
    std::string text2;
    qv::grid::CellKind kind = qv::grid::CellKind::Text;

    void SetCellData(std::string_view t, std::string_view t2, std::uint32_t text_colour, std::uint32_t back_colour,
                     short link_mark, unsigned short fmt, int bold_mark,
                     qv::grid::CellKind k = qv::grid::CellKind::Text)
    {
        text.assign(t);
        text2.assign(t2);
        text_color = text_colour;
        back_color = back_colour;
        link = link_mark;
        format = fmt;
        bold = bold_mark;
        kind = k;
    }
};

// A click on a cell: the current column, the id of the row shown at the
// clicked position (0 for the header row) and the cell's texts, valid during
// the call.
struct ZbGridClickInfo {
    std::int32_t column = 0;
    std::int32_t row_id = 0;
    const char *text = "";
    const char *text2 = "";
};

namespace qv::grid {

// The kind the system's text codes stand for: "##..." a picture, "#..." a
// bar, anything else a text. For owners that build cells from code texts.
CellKind kind_of_code(std::string_view text);

// "#n" for a bar of n per cent; "##" and eight hexadecimal digits for a
// picture.
std::string bar_text(int percent);
std::string picture_text(int image_id);

// The per-cent of a bar cell, clamped to 0..100 (0 when it has no number).
int bar_percent(const CZbCellData &cell);
// The image id of a picture cell, 0 when the text holds no number.
int picture_id(const CZbCellData &cell);

// The longest line of a text (the first of equal ones, "\r" before "\n" not
// counted); the text itself with one line per row.
std::string_view widest_line(std::string_view text, int lines_per_row);

// The trend word a picture cell prints as, by its second text; unknown
// trends give two double-byte blanks in print and four blanks in text output.
std::string_view trend_word(std::string_view text2, bool for_print);

// "ＭＳ ゴシック" of the given points on a device of dpi pixels per inch,
// bold of weight 700: the grid's screen fonts are 9 points, the windows
// print grids in 7.
qv::Font gothic_font(double points, int dpi, bool bold = false);

} // namespace qv::grid

#endif
