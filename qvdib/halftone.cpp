// The halftone palette, the 8 x 8 ordered dither and the conversions between
// 8- and 24-bit DIBs.
#include "qvdib/dib_internal.h"

#include <array>
#include <cstring>
#include <unordered_map>

namespace qv::dib {

namespace {

// Reduces DIBs to 8 bits on a fixed 256-colour palette by ordered dither, matches 24-bit pictures
// to a caller's table, and widens DIBs to 24 bits. The constructor computes the palette and lookup
// arrays once, and tables() shares that single instance. A dither runs from the exported function
// through new_halftone_dib, which makes the target and its colour table, into dither_into, where
// index() picks the entry for each pixel. Indices and colour tables agree because both follow one
// layout: statics at 0-9 and 246-255, extras at 10-28 and 233-245, colour cube at 29-232.
struct HalftoneTables {
    std::array<RGBQUAD, 256> palette{};
    std::array<std::uint8_t, 216> translation{};
    std::array<std::array<std::uint8_t, 8>, 8> threshold{}; // [stored row % 8][x % 8]
    std::array<std::uint8_t, 256> level{};                  // c / 51
    std::array<std::uint8_t, 256> rest{};                   // c % 51

    HalftoneTables()
    {
        static const std::uint8_t statics[20][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                                    {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                                    {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                                                    {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                                    {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
        // The first ten statics go to 0-9 and the last ten to the top end: k = 10 lands on 246 and
        // k = 19 on 255.
        for (int k = 0; k < 20; ++k)
            set(k < 10 ? k : 236 + k, statics[k][0], statics[k][1], statics[k][2]);

        // Greys and near-static shades the dither never produces.
        int extra = 10;
        auto put_extra = [&](int r, int g, int b) {
            set(extra, r, g, b);
            // Jumps over the block kept for the cube. The 29 greys and 3 dark shades make 32
            // extras: 19 fill 10-28 and 13 fill 233-245.
            extra = extra == 28 ? 233 : extra + 1;
        };
        // 8 * 16 = 128 is left out because that grey is already a static; 192, for k = 24, is too.
        for (int k = 1; k < 32; ++k)
            if (k != 16 && k != 24)
                put_extra(8 * k, 8 * k, 8 * k);
        put_extra(129, 0, 0);
        put_extra(0, 129, 0);
        put_extra(0, 0, 129);

        // Twelve of the 216 cube colours map to statics, so the other 204 take 29 to 232 and end
        // just below the second run of extras.
        int next = 29;
        for (int b = 0; b < 6; ++b)
            for (int g = 0; g < 6; ++g)
                for (int r = 0; r < 6; ++r)
                    translation[36 * b + 6 * g + r] = static_cast<std::uint8_t>(cube_entry(r, g, b, next));

        static const int bayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                        {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                                        {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                        {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
        // Scales the matrix from 0-63 down to 0-50, the same range as rest, so the two can be
        // compared directly. The largest cell gives 63 * 51 / 64 = 50.
        for (int i = 0; i < 8; ++i)
            for (int x = 0; x < 8; ++x)
                threshold[i][x] = static_cast<std::uint8_t>(bayer[i][x] * 51 / 64);
        for (int c = 0; c < 256; ++c) {
            level[c] = static_cast<std::uint8_t>(c / 51);
            rest[c] = static_cast<std::uint8_t>(c % 51);
        }
    }

    void set(int k, int r, int g, int b)
    {
        palette[k] =
            RGBQUAD{static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(r), 0};
    }

    // The entry of cube levels (r, g, b): a static entry, the pure green or
    // blue that stands in for four cube colours, or the next free entry.
    int cube_entry(int r, int g, int b, int &next)
    {
        // Packs the levels as decimal digits, so case 150 below is r = 1, g = 5, b = 0, and case
        // 15 is g = 1, b = 5.
        int key = r * 100 + g * 10 + b;
        switch (key) {
        case 0: return 0;
        case 555: return 255;
        case 500: return 249;
        case 50: return 250;
        case 550: return 251;
        case 5: return 252;
        case 505: return 253;
        case 55: return 254;
        case 150:
        case 51: return 250;
        case 105:
        case 15: return 252;
        default: set(next, 51 * r, 51 * g, 51 * b); return next++;
        }
    }

    std::uint8_t index(int r, int g, int b, int x, int i) const
    {
        // A channel moves up one level where its remainder exceeds the cell's threshold. For 100,
        // level is 1 and rest is 49: a cell of 0 gives level 2, a cell of 50 gives level 1. The
        // value 255 has rest 0 and stays at level 5, so the translation index cannot pass 215.
        int t = threshold[i & 7][x & 7];
        int lr = level[r] + (t < rest[r]);
        int lg = level[g] + (t < rest[g]);
        int lb = level[b] + (t < rest[b]);
        return translation[36 * lb + 6 * lg + lr];
    }
};

const HalftoneTables &tables()
{
    // Built on the first call, so the screen state in palette.cpp can ask for the palette during
    // its own initialization, whatever the order of static construction.
    static const HalftoneTables t;
    return t;
}

// A new 8-bit DIB of dib's size on the halftone palette with the screen's
// static colours.
DibBlock *new_halftone_dib(const DibBlock *dib)
{
    // A temporary DIB that merely carries the colour table; DibPtr frees it on return.
    DibPtr pal(CreateDibPalette24());
    if (!pal)
        return nullptr;
    DibBlock *out = CreateEmptyDib(width(dib), height(dib), 8, 256);
    if (out)
        std::memcpy(colors(out), colors(pal.get()), 256 * 4);
    return out;
}

// Dithers every pixel of dib (whose colours colour_at gives by stored row and
// column) into out.
template <typename ColourAt> void dither_into(DibBlock *out, const DibBlock *dib, ColourAt colour_at)
{
    const HalftoneTables &t = tables();
    int w = width(dib), h = height(dib);
    // Rows are walked in stored order in both blocks, and i also selects the threshold row, so the
    // pattern is anchored to the first stored row.
    for (int i = 0; i < h; ++i) {
        const unsigned char *s = dib->bits + static_cast<std::size_t>(i) * stride(dib);
        unsigned char *d = out->bits + static_cast<std::size_t>(i) * stride(out);
        for (int x = 0; x < w; ++x) {
            // colour_at receives the start of the row, not the pixel's address, since the step per
            // pixel differs between 8- and 24-bit sources.
            RGBQUAD c = colour_at(s, x);
            d[x] = t.index(c.rgbRed, c.rgbGreen, c.rgbBlue, x, i);
        }
    }
}

} // namespace

// The pointer refers to the shared static tables: callers must not free it.
const RGBQUAD *halftone_palette() { return tables().palette.data(); }
const std::uint8_t *halftone_translation() { return tables().translation.data(); }
// The masks wrap coordinates into the 8 x 8 cell, so x = 9 reads column 1.
int dither_threshold(int x, int stored_row) { return tables().threshold[stored_row & 7][x & 7]; }
// The channels index 256-entry arrays without a check, so r, g and b must lie in 0-255.
std::uint8_t halftone_index(int r, int g, int b, int x, int stored_row)
{
    return tables().index(r, g, b, x, stored_row);
}

// Returns a new 24-bit DIB or null. Depths other than 24 are read through pixel_rgb, which leaves
// the format handling to that helper.
DibBlock *convert_to_24(const DibBlock *dib)
{
    if (!dib)
        return nullptr;
    if (bit_count(dib) == 24)
        return CopyDib(dib, 0, 0, width(dib), height(dib));
    DibBlock *out = CreateEmptyDib(width(dib), height(dib), 24, 0);
    if (!out)
        return nullptr;
    for (int y = 0; y < height(dib); ++y) {
        unsigned char *d = row(out, y);
        for (int x = 0; x < width(dib); ++x, d += 3) {
            std::uint32_t c = pixel_rgb(dib, x, y);
            // pixel_rgb holds blue in the low byte, the reverse of colorref, so 0x102030 is stored
            // as 0x30, 0x20, 0x10.
            d[0] = static_cast<unsigned char>(c);
            d[1] = static_cast<unsigned char>(c >> 8);
            d[2] = static_cast<unsigned char>(c >> 16);
        }
    }
    return out;
}

} // namespace qv::dib

using namespace qv::dib;

extern "C" {

// Takes 8-bit input alone and looks each index up in the DIB's own table. Rows are copied in
// stored order, each block stepping by its own stride because the padded widths differ.
DibBlock *ConvertDib8ToDib24(const DibBlock *dib)
{
    if (!dib || bit_count(dib) != 8)
        return nullptr;
    DibBlock *out = CreateEmptyDib(width(dib), height(dib), 24, 0);
    if (!out)
        return nullptr;
    const RGBQUAD *table = colors(dib);
    for (int i = 0; i < height(dib); ++i) {
        const unsigned char *s = dib->bits + static_cast<std::size_t>(i) * stride(dib);
        unsigned char *d = out->bits + static_cast<std::size_t>(i) * stride(out);
        for (int x = 0; x < width(dib); ++x, d += 3) {
            const RGBQUAD &c = table[s[x]];
            d[0] = c.rgbBlue;
            d[1] = c.rgbGreen;
            d[2] = c.rgbRed;
        }
    }
    return out;
}

// Maps each pixel to the nearest colour of palette_dib's table without dithering. The result keeps
// that table's order, so an index found in the palette is valid in the output as it stands.
DibBlock *ConvertDib24ToDib8(const DibBlock *dib, const DibBlock *palette_dib)
{
    if (!dib || !palette_dib || bit_count(dib) != 24)
        return nullptr;
    int n = CalcDibClrUsed(bit_count(palette_dib), static_cast<int>(header(palette_dib).biClrUsed));
    if (n <= 0)
        return nullptr;
    // The output table has 256 entries and a pixel is one byte, so a larger count must be cut
    // before the copy and the search.
    if (n > 256)
        n = 256;
    PalettePtr palette = palette_from_table(palette_dib, n);
    if (!palette)
        return nullptr;
    DibBlock *out = CreateEmptyDib(width(dib), height(dib), 8, 256);
    if (!out)
        return nullptr;
    std::memcpy(colors(out), colors(palette_dib), 4 * static_cast<std::size_t>(n));
    // Remembers the answer for each distinct colour, because the search behind it walks the
    // palette linearly.
    std::unordered_map<std::uint32_t, std::uint8_t> nearest;
    for (int i = 0; i < height(dib); ++i) {
        const unsigned char *s = dib->bits + static_cast<std::size_t>(i) * stride(dib);
        unsigned char *d = out->bits + static_cast<std::size_t>(i) * stride(out);
        for (int x = 0; x < width(dib); ++x, s += 3) {
            std::uint32_t c = colorref(s[2], s[1], s[0]);
            auto it = nearest.find(c);
            // The palette has at least one entry here, so the search cannot return -1, and n <=
            // 256 keeps the index within a byte.
            if (it == nearest.end())
                it = nearest.emplace(c, static_cast<std::uint8_t>(GetNearestDibPaletteIndex(palette.get(), c))).first;
            d[x] = it->second;
        }
    }
    return out;
}

DibBlock *DibHalftoneDib(const DibBlock *dib)
{
    if (!dib || bit_count(dib) != 24)
        return nullptr;
    DibBlock *out = new_halftone_dib(dib);
    if (!out)
        return nullptr;
    dither_into(out, dib, [](const unsigned char *s, int x) {
        // A 24-bit pixel is stored blue, green, red, the field order of RGBQUAD, so the bytes pass
        // straight through.
        const unsigned char *p = s + 3 * x;
        return RGBQUAD{p[0], p[1], p[2], 0};
    });
    return out;
}

// Dithers an 8-bit DIB again from the colours in its own table, so the result uses the halftone
// palette whatever palette the source had.
DibBlock *ConvertDib8ToDib8Ex(const DibBlock *dib)
{
    if (!dib || bit_count(dib) != 8)
        return nullptr;
    DibBlock *out = new_halftone_dib(dib);
    if (!out)
        return nullptr;
    const RGBQUAD *table = colors(dib);
    dither_into(out, dib, [table](const unsigned char *s, int x) { return table[s[x]]; });
    return out;
}

DibBlock *ConvertDib24ToDib24Ex(const DibBlock *dib)
{
    // A null or non-24-bit source makes DibHalftoneDib return null, which is passed on. The 8-bit
    // step is freed on return.
    DibPtr eight(DibHalftoneDib(dib));
    return eight ? ConvertDib8ToDib24(eight.get()) : nullptr;
}

} // extern "C"
