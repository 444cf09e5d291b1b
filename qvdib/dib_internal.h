// Pieces shared by the library's sources and its tests; not for users.
// Everything here is plain C++ and never touches Qt.
// Private to qvdib and its tests.
#ifndef QVDIB_DIB_INTERNAL_H
#define QVDIB_DIB_INTERNAL_H

#include "qvdib/qvdib.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qv::dib {

// Frees a DIB when it goes out of scope.
struct DibDeleter {
    void operator()(DibBlock *dib) const { DestroyDib(dib); }
};
using DibPtr = std::unique_ptr<DibBlock, DibDeleter>;

struct PaletteDeleter {
    void operator()(DibPalette *palette) const { DeleteDibPalette(palette); }
};
using PalettePtr = std::unique_ptr<DibPalette, PaletteDeleter>;

// ---- Block access ---------------------------------------------------------

inline const BITMAPINFOHEADER &header(const DibBlock *dib) { return dib->info.bmiHeader; }
inline int width(const DibBlock *dib) { return dib->info.bmiHeader.biWidth; }
inline int height(const DibBlock *dib) { return dib->info.bmiHeader.biHeight; }
inline int bit_count(const DibBlock *dib) { return dib->info.bmiHeader.biBitCount; }
inline int stride(const DibBlock *dib) { return CalcDibScanlineBytes(width(dib), bit_count(dib)); }

// The colour table, which runs past the declared one-entry array.
inline RGBQUAD *colors(DibBlock *dib)
{
    return reinterpret_cast<RGBQUAD *>(reinterpret_cast<unsigned char *>(&dib->info) + sizeof(BITMAPINFOHEADER));
}
inline const RGBQUAD *colors(const DibBlock *dib)
{
    return reinterpret_cast<const RGBQUAD *>(reinterpret_cast<const unsigned char *>(&dib->info) +
                                             sizeof(BITMAPINFOHEADER));
}

// The first byte of top-down row y.
inline unsigned char *row(DibBlock *dib, int y)
{
    return dib->bits + static_cast<std::size_t>(height(dib) - y - 1) * stride(dib);
}
inline const unsigned char *row(const DibBlock *dib, int y)
{
    return dib->bits + static_cast<std::size_t>(height(dib) - y - 1) * stride(dib);
}

// Pixel index of a 1-, 4- or 8-bit row; the leftmost pixel is in the high bits.
inline int get_index(const unsigned char *r, int x, int bc)
{
    switch (bc) {
    case 1: return (r[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? (r[x >> 1] & 0x0F) : (r[x >> 1] >> 4);
    default: return r[x];
    }
}

inline void set_index(unsigned char *r, int x, int bc, int v)
{
    switch (bc) {
    case 1: {
        unsigned char bit = static_cast<unsigned char>(0x80 >> (x & 7));
        r[x >> 3] = static_cast<unsigned char>(v ? (r[x >> 3] | bit) : (r[x >> 3] & ~bit));
        break;
    }
    case 4:
        if (x & 1)
            r[x >> 1] = static_cast<unsigned char>((r[x >> 1] & 0xF0) | (v & 0x0F));
        else
            r[x >> 1] = static_cast<unsigned char>((r[x >> 1] & 0x0F) | (v & 0x0F) << 4);
        break;
    default: r[x] = static_cast<unsigned char>(v);
    }
}

// A new block with room for at least `pixel_bytes` of pixels (0: the image's
// own size); the table holds CalcDibClrUsed entries, with room for the whole
// index range of 1-, 4- and 8-bit images so that no index reads past it.
DibBlock *create_dib(int width, int height, int bit_count, int colors, std::size_t pixel_bytes);

// An empty DIB of w x h at dib's bit count, carrying as much of its colour
// table as the new one holds.
DibBlock *create_dib_like(const DibBlock *dib, int w, int h);

// A pixel's colour as 0x00RRGGBB whatever the bit count; x and y top-down.
std::uint32_t pixel_rgb(const DibBlock *dib, int x, int y);

// A 24-bit copy of any DIB, each pixel the colour it shows.
DibBlock *convert_to_24(const DibBlock *dib);

// ---- Colour -------------------------------------------------------------

inline std::uint32_t colorref(int r, int g, int b)
{
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16;
}

// The halftone palette, its cube translation (36 b + 6 g + r levels) and the
// dither threshold t(x, stored row).
const RGBQUAD *halftone_palette();
const std::uint8_t *halftone_translation();
int dither_threshold(int x, int stored_row);
std::uint8_t halftone_index(int r, int g, int b, int x, int stored_row);

// The low 8 bits of trunc(alpha * 255); 0 for values no integer can hold.
int blend_weight(double alpha);
inline std::uint8_t blend_byte(int src, int dst, int a)
{
    return static_cast<std::uint8_t>((src * (a + 1) + dst * (256 - a)) >> 8);
}

// Translucent drawing's blend of what was drawn with what the map held:
// every pixel where the two differ moves towards the saved one by weight d.
// Both DIBs have one size and are 24-bit, or 8-bit on the halftone palette
// (the blend is dithered back then). False when they do not match.
bool blend_changed(DibBlock *drawn, const DibBlock *saved, int d);

// ---- Palette state --------------------------------------------------------

// A logical palette of the first n colours of the DIB's table (n > 0).
PalettePtr palette_from_table(const DibBlock *dib, int n);

void release_def_palette();
// Renumbers an 8-bit DIB to the system palette once the default palette has
// been realized.
void match_system_palette(DibBlock *dib);
// Realizes a palette on the screen: on an 8-bit screen its entries 10-245
// enter the system palette. The number of system entries that changed.
int realize_palette(const DibPalette *palette);
// Whether the screen's system palette holds the colour exactly.
bool system_palette_has(std::uint32_t colour);
int def_palette_refs();
bool def_palette_realized();
// Forgets the default palette, the realized flag and any set screen.
void reset_palette_state();

// ---- Stretching and transparency ------------------------------------------

// The source rectangle stretched to width x height by nearest pixels, at the
// source's bit count and colours. Null when the rectangle leaves the source.
DibBlock *stretch_dib(const DibBlock *dib, int sx, int sy, int sw, int sh, int width, int height);

// One byte per pixel, top-down, 1 where the image shows what lies under it.
std::vector<std::uint8_t> key_mask(const DibBlock *image, std::uint32_t key_rgb, int key_index);
std::vector<std::uint8_t> edge_key_mask(const DibBlock *image);

// ---- Devices -------------------------------------------------------------------

// Bits per pixel of a device: a printer 24, a monochrome or indexed bitmap
// its own 1 or 8, any other device the screen's (a null canvas is the screen).
int device_bits(const qv::Canvas *dc);
// The DIB as pixels for a canvas; palette receives the colour table the view
// points at.
qv::PixelView pixel_view(const DibBlock *dib, std::vector<std::uint32_t> &palette);
// A 24-bit DIB of w x h 0x00RRGGBB values, rows from the top; null when the
// count does not match or memory runs out.
DibBlock *rgb_to_dib24(const std::vector<std::uint32_t> &rgb, int w, int h);

// ---- BMP images -------------------------------------------------------------

// Reads a BMP image into a raw DIB (no screen adaptation). file: the pixel
// block takes every byte after the colour table, as a file read does.
DibBlock *parse_bmp(const unsigned char *data, std::size_t length, bool file);
// Converts a raw DIB for the screen and destroys it; the result or null.
DibBlock *adapt_dib_to_screen(DibBlock *raw);

} // namespace qv::dib

#endif
