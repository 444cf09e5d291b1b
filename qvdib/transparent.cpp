// Stretching by nearest pixels and the transparency masks of the transparent
// blits.
#include "qvdib/dib_internal.h"

#include <algorithm>
#include <cstring>

namespace qv::dib {

namespace {

// The pixel's value for equality tests: the index below 24 bits, the colour
// at 24.
std::uint32_t raw_pixel(const DibBlock *dib, int x, int y)
{
    const unsigned char *r = row(dib, y);
    // A 24-bit pixel lies in memory as blue, green, red, so the red handed to colorref comes from
    // byte 3 * x + 2.
    if (bit_count(dib) == 24)
        return colorref(r[3 * x + 2], r[3 * x + 1], r[3 * x]);
    return static_cast<std::uint32_t>(get_index(r, x, bit_count(dib)));
}

} // namespace

DibBlock *stretch_dib(const DibBlock *dib, int sx, int sy, int sw, int sh, int w, int h)
{
    // The sums are widened to long long so that a huge sx or sw cannot overflow int and slip past
    // the bounds test.
    if (!dib || sx < 0 || sy < 0 || sw <= 0 || sh <= 0 || w <= 0 || h <= 0 ||
        static_cast<long long>(sx) + sw > width(dib) || static_cast<long long>(sy) + sh > height(dib))
        return nullptr;
    int bc = bit_count(dib);
    DibBlock *out = create_dib_like(dib, w, h);
    if (!out)
        return nullptr;
    for (int j = 0; j < h; ++j) {
        // Rounding down keeps yy below sy + sh because j stays below h. With sh 3 and h 6 the rows
        // read are 0, 0, 1, 1, 2, 2; the long long product keeps large sizes from overflowing.
        int yy = sy + static_cast<int>(static_cast<long long>(j) * sh / h);
        const unsigned char *s = row(dib, yy);
        unsigned char *d = row(out, j);
        for (int i = 0; i < w; ++i) {
            int xx = sx + static_cast<int>(static_cast<long long>(i) * sw / w);
            if (bc == 24)
                std::memcpy(d + 3 * i, s + 3 * xx, 3);
            else
                set_index(d, i, bc, get_index(s, xx, bc));
        }
    }
    return out;
}

std::vector<std::uint8_t> key_mask(const DibBlock *image, std::uint32_t key_rgb, int key_index)
{
    int w = width(image), h = height(image);
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * h, 0);
    bool indexed = bit_count(image) != 24;
    // A negative index means an indexed image has no key, so the mask stays all 0.
    if (indexed && key_index < 0)
        return mask;
    std::uint32_t key = indexed ? static_cast<std::uint32_t>(key_index) : key_rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mask[static_cast<std::size_t>(y) * w + x] = raw_pixel(image, x, y) == key;
    return mask;
}

// Marks the key only where it runs in from the left or right end of a row, so key pixels enclosed
// by others stay 0: K K A K B K gives 1 1 0 0 0 1. The key is the pixel at 0, 0, so the image must
// have at least one pixel.
std::vector<std::uint8_t> edge_key_mask(const DibBlock *image)
{
    int w = width(image), h = height(image);
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * h, 0);
    std::uint32_t key = raw_pixel(image, 0, 0);
    for (int y = 0; y < h; ++y) {
        std::uint8_t *m = mask.data() + static_cast<std::size_t>(y) * w;
        int left = 0;
        while (left < w && raw_pixel(image, left, y) == key)
            m[left++] = 1;
        // Stopping at left keeps a row made wholly of the key from being walked a second time.
        for (int x = w - 1; x >= left && raw_pixel(image, x, y) == key; --x)
            m[x] = 1;
    }
    return mask;
}

} // namespace qv::dib
