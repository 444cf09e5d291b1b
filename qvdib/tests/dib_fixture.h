// Small DIBs, BMP images and screens for the bitmap library's tests.
#ifndef QVDIB_TESTS_DIB_FIXTURE_H
#define QVDIB_TESTS_DIB_FIXTURE_H

#include "dib_internal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace qv::test {

using qv::dib::DibPtr;

// 0x00RRGGBB, the order the tests write colours in.
constexpr std::uint32_t rgb(int r, int g, int b)
{
    return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

inline void set24(DibBlock *dib, int x, int y, std::uint32_t c)
{
    unsigned char *p = qv::dib::row(dib, y) + 3 * x;
    p[0] = static_cast<unsigned char>(c);
    p[1] = static_cast<unsigned char>(c >> 8);
    p[2] = static_cast<unsigned char>(c >> 16);
}

inline std::uint32_t get24(const DibBlock *dib, int x, int y)
{
    const unsigned char *p = qv::dib::row(dib, y) + 3 * x;
    return rgb(p[2], p[1], p[0]);
}

inline int get8(const DibBlock *dib, int x, int y) { return qv::dib::row(dib, y)[x]; }

// A 24-bit DIB of one colour.
inline DibPtr solid24(int w, int h, std::uint32_t c)
{
    DibPtr dib(CreateEmptyDib(w, h, 24, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            set24(dib.get(), x, y, c);
    return dib;
}

// A 24-bit DIB whose pixel (x, y) is rgb(x * 16 + 1, y * 16 + 2, 7): every
// pixel tells where it came from.
inline DibPtr gradient24(int w, int h)
{
    DibPtr dib(CreateEmptyDib(w, h, 24, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            set24(dib.get(), x, y, rgb(x * 16 + 1, y * 16 + 2, 7));
    return dib;
}

inline void put16(std::vector<unsigned char> &b, std::uint32_t v)
{
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
inline void put32(std::vector<unsigned char> &b, std::uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A BMP image written by hand, independent of the library's writer: a
// colour table of `colours` entries (entry k = (k, 255 - k, k / 2)) and
// pixel byte i of the pixel block = (i * 7 + 3) & 0xFF.
inline std::vector<unsigned char> bmp(int w, int h, int bpp, int colours, std::uint32_t header = 40,
                                      std::uint32_t compression = 0)
{
    int rows = h < 0 ? -h : h;
    std::uint32_t line = (static_cast<std::uint32_t>(w) * bpp + 31) / 32 * 4;
    std::uint32_t pixels = line * static_cast<std::uint32_t>(rows);
    std::vector<unsigned char> b;
    b.push_back('B');
    b.push_back('M');
    put32(b, 54 + 4 * colours + pixels);
    put32(b, 0);
    put32(b, 54 + 4 * colours);
    put32(b, header);
    put32(b, static_cast<std::uint32_t>(w));
    put32(b, static_cast<std::uint32_t>(h));
    put16(b, 1);
    put16(b, static_cast<std::uint32_t>(bpp));
    put32(b, compression);
    put32(b, pixels);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, static_cast<std::uint32_t>(colours));
    put32(b, 0);
    for (int k = 0; k < colours; ++k) {
        b.push_back(static_cast<unsigned char>(k / 2)); // blue
        b.push_back(static_cast<unsigned char>(255 - k));
        b.push_back(static_cast<unsigned char>(k));
        b.push_back(0);
    }
    for (std::uint32_t i = 0; i < pixels; ++i)
        b.push_back(static_cast<unsigned char>((i * 7 + 3) & 0xFF));
    return b;
}

// An 8-bit screen for the length of a test; everything palette-related is
// reset before and after.
struct PaletteScreen {
    PaletteScreen()
    {
        qv::dib::reset_palette_state();
        DibScreen s = *GetDibScreen();
        s.bits_per_pixel = 8;
        SetDibScreen(&s);
    }
    ~PaletteScreen() { qv::dib::reset_palette_state(); }
};

struct TrueColourScreen {
    TrueColourScreen() { qv::dib::reset_palette_state(); }
    ~TrueColourScreen() { qv::dib::reset_palette_state(); }
};

} // namespace qv::test

#endif
