// Masks: white where the masked blits copy, black where they keep the
// destination.
#include "qvdib/dib_internal.h"

#include <cstring>

using namespace qv::dib;

extern "C" {

// Builds masks from 24-bit pictures by comparing each pixel with one key colour: equal pixels
// become black, others white. CreateMaskDib24 and CreateMaskDib2 apply the same test and differ in
// the depth they write, while CreateFillMaskDib24 makes an all-white mask with no source. Each
// returns a new DIB, or null on failure.
DibBlock *CreateMaskDib24(const DibBlock *dib, std::uint32_t colour)
{
    if (!dib || bit_count(dib) != 24)
        return nullptr;
    DibBlock *out = CreateEmptyDib(width(dib), height(dib), 24, 0);
    if (!out)
        return nullptr;
    for (int i = 0; i < height(dib); ++i) {
        const unsigned char *s = dib->bits + static_cast<std::size_t>(i) * stride(dib);
        unsigned char *d = out->bits + static_cast<std::size_t>(i) * stride(out);
        for (int x = 0; x < width(dib); ++x, s += 3, d += 3) {
            unsigned char v = colorref(s[2], s[1], s[0]) == colour ? 0 : 255;
            d[0] = d[1] = d[2] = v;
        }
    }
    return out;
}

DibBlock *CreateFillMaskDib24(int w, int h)
{
    DibBlock *out = CreateEmptyDib(w, h, 24, 0);
    // Fills the whole image in one go, row padding included.
    if (out)
        std::memset(out->bits, 255, header(out).biSizeImage);
    return out;
}

DibBlock *CreateMaskDib2(const DibBlock *dib, std::uint32_t colour)
{
    if (!dib || bit_count(dib) != 24)
        return nullptr;
    DibBlock *out = CreateEmptyDib(width(dib), height(dib), 1, 2);
    if (!out)
        return nullptr;
    // Index 1 must be white, since the loop sets the bit where the pixel differs from the key
    // colour.
    colors(out)[1] = RGBQUAD{255, 255, 255, 0};
    for (int i = 0; i < height(dib); ++i) {
        const unsigned char *s = dib->bits + static_cast<std::size_t>(i) * stride(dib);
        unsigned char *d = out->bits + static_cast<std::size_t>(i) * stride(out);
        for (int x = 0; x < width(dib); ++x, s += 3)
            set_index(d, x, 1, colorref(s[2], s[1], s[0]) != colour);
    }
    return out;
}

} // extern "C"
