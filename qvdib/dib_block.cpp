// The DIB block: allocation, size rules, accessors and rectangle copies.
#include "qvdib/dib_internal.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace qv::dib {

namespace {

// Creates, copies and frees the DIB block, which consists of two allocations: the header with its
// colour table, and the pixels. CreateEmptyDib, create_dib_like and CopyDib all end in create_dib,
// so the size rules and the header setup live in one place. Rows are padded to 4 bytes and stored
// bottom-up, while callers count y from the top. DestroyDib releases both allocations.
bool supported_bit_count(int bc) { return bc == 1 || bc == 4 || bc == 8 || bc == 24; }

// Rounds up to whole 32-bit units: 33 pixels at 1 bit give 64 / 32 * 4 = 8 bytes.
std::int64_t scanline_bytes(std::int64_t w, int bc) { return (w * bc + 31) / 32 * 4; }

} // namespace

DibBlock *create_dib(int w, int h, int bc, int ncolors, std::size_t pixel_bytes)
{
    if (w <= 0 || h <= 0 || !supported_bit_count(bc) || ncolors < 0)
        return nullptr;
    int n = CalcDibClrUsed(bc, ncolors);
    if (n > (1 << 24))
        return nullptr;
    std::int64_t line = scanline_bytes(w, bc);
    std::int64_t image = line * h;
    if (image > INT_MAX)
        return nullptr;
    // An 8-bit image with 16 colours still gets room for 256 entries; the spare ones stay zero, so
    // a pixel index of 200 reads black.
    std::size_t capacity = static_cast<std::size_t>(bc <= 8 ? std::max(n, 1 << bc) : n);
    std::size_t head = offsetof(DibBlock, info) + sizeof(BITMAPINFOHEADER) + 4 * capacity;
    auto *dib = static_cast<DibBlock *>(std::calloc(1, std::max(head, sizeof(DibBlock))));
    if (!dib)
        return nullptr;
    // A larger request adds room behind the image but never shrinks it; biSizeImage below still
    // counts the image alone.
    std::size_t pixels = std::max(static_cast<std::size_t>(image), pixel_bytes);
    dib->bits = static_cast<unsigned char *>(std::calloc(1, pixels));
    if (!dib->bits) {
        std::free(dib);
        return nullptr;
    }
    BITMAPINFOHEADER &hd = dib->info.bmiHeader;
    hd.biSize = 40;
    hd.biWidth = w;
    hd.biHeight = h;
    hd.biPlanes = 1;
    hd.biBitCount = static_cast<std::uint16_t>(bc);
    hd.biSizeImage = static_cast<std::uint32_t>(image);
    hd.biClrUsed = static_cast<std::uint32_t>(n);
    return dib;
}

DibBlock *create_dib_like(const DibBlock *dib, int w, int h)
{
    DibBlock *out = CreateEmptyDib(w, h, bit_count(dib), 0);
    if (!out)
        return nullptr;
    // The new table has the default size, so a 16-colour 8-bit source fills 16 of 256 entries; at
    // 24 bits the new count is 0 and nothing is copied.
    std::uint32_t n = std::min(header(dib).biClrUsed, header(out).biClrUsed);
    std::memcpy(colors(out), colors(dib), 4 * static_cast<std::size_t>(n));
    return out;
}

std::uint32_t pixel_rgb(const DibBlock *dib, int x, int y)
{
    const unsigned char *r = row(dib, y);
    if (bit_count(dib) == 24) {
        // Pixels are stored blue, green, red.
        const unsigned char *p = r + 3 * x;
        return static_cast<std::uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
    }
    const RGBQUAD &c = colors(dib)[get_index(r, x, bit_count(dib))];
    return static_cast<std::uint32_t>(c.rgbRed) << 16 | c.rgbGreen << 8 | c.rgbBlue;
}

} // namespace qv::dib

using namespace qv::dib;

extern "C" {

int GetDibWidth(const DibBlock *dib) { return dib->info.bmiHeader.biWidth; }
int GetDibHeight(const DibBlock *dib) { return dib->info.bmiHeader.biHeight; }
std::uint16_t GetDibBitCount(const DibBlock *dib) { return dib->info.bmiHeader.biBitCount; }
BITMAPINFO *GetDibInfo(DibBlock *dib) { return &dib->info; }
unsigned char *GetDibBits(DibBlock *dib) { return dib->bits; }
// Its own inverse: at height 10, row 0 becomes 9 and 9 becomes 0.
int FlipDibY(const DibBlock *dib, int y) { return dib->info.bmiHeader.biHeight - y - 1; }

// An explicit count is returned unchanged; 0 gives the full range, 256 at 8 bits, or no table at
// 24.
int CalcDibClrUsed(int bc, int ncolors)
{
    if (ncolors != 0)
        return ncolors;
    if (bc == 24 || bc <= 0 || bc > 16)
        return 0;
    return 1 << bc;
}

int CalcDibScanlineBytes(int w, int bc)
{
    if (w <= 0 || bc <= 0)
        return 0;
    std::int64_t n = scanline_bytes(w, bc);
    // Clamped rather than wrapped when the width is too large for an int result.
    return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

DibBlock *CreateEmptyDib(int w, int h, int bc, int ncolors) { return create_dib(w, h, bc, ncolors, 0); }

void DestroyDib(DibBlock *dib)
{
    if (!dib)
        return;
    std::free(dib->bits);
    std::free(dib);
}

DibBlock *CopyDib(const DibBlock *dib, int x, int y, int w, int h)
{
    if (!dib || x < 0 || y < 0 || x >= width(dib) || y >= height(dib) || w <= 0 || h <= 0)
        return nullptr;
    // Clips at the right and bottom edges: width 10, x 7 and w 5 leave 3. A start outside the
    // image was already refused.
    w = std::min(w, width(dib) - x);
    h = std::min(h, height(dib) - y);
    int bc = bit_count(dib);
    DibBlock *out = create_dib_like(dib, w, h);
    if (!out)
        return nullptr;
    for (int j = 0; j < h; ++j) {
        const unsigned char *s = row(dib, y + j);
        unsigned char *d = row(out, j);
        if (bc >= 8) {
            int bytes = bc / 8;
            std::memcpy(d, s + static_cast<std::size_t>(x) * bytes, static_cast<std::size_t>(w) * bytes);
        } else {
            // Pixels narrower than a byte may start in the middle of one, so they are moved singly
            // by index.
            for (int i = 0; i < w; ++i)
                set_index(d, i, bc, get_index(s, x + i, bc));
        }
    }
    return out;
}

} // extern "C"
