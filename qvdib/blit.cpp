// Copies, masked copies, blends and the two-layer composition between DIBs.
// Blends use 8-bit integer weights and a shift, never a division.
#include "qvdib/dib_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qv::dib {

namespace {

// A blit rectangle, kept in 64 bits while it is clipped.
struct Area {
    // x, y is the origin in the destination, w, h the size, sx, sy the origin in the source and
    // mx, my the origin in the mask. Sums and differences of int arguments cannot overflow at this
    // width.
    long long x, y, w, h, sx, sy, mx, my;
};

// A negative origin moves to 0, shortening the run and moving its partner.
void move_to_zero(long long &origin, long long &length, long long *partner)
{
    if (origin >= 0)
        return;
    // Origin -3, length 10 and partner 2 become 0, 7 and 5. The length can turn negative here;
    // clip raises it to 0 at its end.
    length += origin;
    if (partner)
        *partner -= origin;
    origin = 0;
}

// Rejects origins outside the DIBs, moves a negative destination origin to 0
// together with the source and mask origins, and cuts the rectangle at every
// edge. False when the arguments are rejected; w or h may end as 0.
bool clip(const DibBlock *dst, const DibBlock *src, const DibBlock *mask, Area &a)
{
    // An origin equal to the width or height is accepted and leads to an empty rectangle, not to a
    // rejection.
    if (a.sx < 0 || a.sy < 0 || a.sx > width(src) || a.sy > height(src))
        return false;
    if (mask && (a.mx < 0 || a.my < 0 || a.mx > width(mask) || a.my > height(mask)))
        return false;
    if (a.x > width(dst) || a.y > height(dst))
        return false;
    if (a.x < 0) {
        // move_to_zero carries only one partner, so the mask origin is moved by hand, and it must
        // be done before a.x becomes 0.
        a.mx -= a.x;
        move_to_zero(a.x, a.w, &a.sx);
    }
    if (a.y < 0) {
        a.my -= a.y;
        move_to_zero(a.y, a.h, &a.sy);
    }
    // With x -10, w 50, sx 0, a destination 100 wide and a source 30 wide, the move gives x 0, w
    // 40, sx 10, and the source edge then cuts w to 20.
    a.w = std::min({a.w, width(dst) - a.x, width(src) - a.sx});
    a.h = std::min({a.h, height(dst) - a.y, height(src) - a.sy});
    if (mask) {
        a.w = std::min(a.w, width(mask) - a.mx);
        a.h = std::min(a.h, height(mask) - a.my);
    }
    // A source or mask origin pushed past its far edge makes the remaining size negative; 0 keeps
    // the pixel loops from running.
    a.w = std::max(a.w, 0LL);
    a.h = std::max(a.h, 0LL);
    return true;
}

// The DIB to change: dst itself, or a whole copy of it.
DibBlock *target(DibBlock *dst, int in_place) { return in_place ? dst : CopyDib(dst, 0, 0, width(dst), height(dst)); }

bool is24(const DibBlock *dib) { return dib && bit_count(dib) == 24; }

bool white(const unsigned char *p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; }

// The blends and masked copies over 24-bit DIBs: each pixel of the rectangle
// where the mask (if any) is white goes through op(dst pixel, src pixel).
template <typename Op>
DibBlock *blit24(DibBlock *dst, Area a, const DibBlock *src, const DibBlock *mask, int in_place, Op op)
{
    // is24 is false for null, so a null dst or src is refused before clip reads its size. clip
    // works on this function's own copy of the rectangle.
    if (!is24(dst) || !is24(src) || (mask && !is24(mask)) || !clip(dst, src, mask, a))
        return nullptr;
    // In place the result is dst itself; otherwise it is a new DIB that the caller has to release.
    // All checks come before this, so a refusal leaves no copy behind.
    DibBlock *out = target(dst, in_place);
    if (!out)
        return nullptr;
    for (long long j = 0; j < a.h; ++j) {
        unsigned char *d = row(out, static_cast<int>(a.y + j)) + 3 * a.x;
        const unsigned char *s = row(src, static_cast<int>(a.sy + j)) + 3 * a.sx;
        const unsigned char *m = mask ? row(mask, static_cast<int>(a.my + j)) + 3 * a.mx : nullptr;
        for (long long i = 0; i < a.w; ++i, d += 3, s += 3) {
            // The mask is all or nothing: a pixel that is not 255 in all three bytes, even light
            // grey, leaves the destination as it was.
            if (!m || white(m + 3 * i))
                op(d, s);
        }
    }
    return out;
}

} // namespace

int blend_weight(double alpha)
{
    // The fraction is dropped, not rounded: 0.5 gives 127.5 and so 127, and 1.0 gives 255.
    double t = std::trunc(alpha * 255.0);
    // Converting NaN, an infinity or a value beyond long long to an integer is undefined, so these
    // become weight 0.
    if (!std::isfinite(t) || std::fabs(t) >= 9.0e18)
        return 0;
    // Alphas outside 0 to 1 wrap instead of being limited: 2.0 gives 510 and so 254, and -1.0
    // gives -255 and so 1.
    return static_cast<int>(static_cast<long long>(t) & 0xFF);
}

// Compares the picture after drawing with the one saved before it and blends only pixels that
// differ, so drawing in a colour already present changes nothing. Both must agree in size and
// depth, 24 or 8 bits; otherwise drawn stays untouched and the result is false.
bool blend_changed(DibBlock *drawn, const DibBlock *saved, int d)
{
    if (!drawn || !saved || width(drawn) != width(saved) || height(drawn) != height(saved) ||
        bit_count(drawn) != bit_count(saved) || (bit_count(drawn) != 24 && bit_count(drawn) != 8))
        return false;
    int w = width(drawn), h = height(drawn);
    const RGBQUAD *table = colors(drawn);
    for (int i = 0; i < h; ++i) {
        // Rows are taken in storage order from bits in both DIBs, which is enough because the
        // sizes and depths are equal.
        unsigned char *p = drawn->bits + static_cast<std::size_t>(i) * stride(drawn);
        const unsigned char *q = saved->bits + static_cast<std::size_t>(i) * stride(saved);
        if (bit_count(drawn) == 24) {
            // One differing byte is enough for all three channels of the pixel to be blended.
            for (int x = 0; x < 3 * w; x += 3) {
                if (p[x] == q[x] && p[x + 1] == q[x + 1] && p[x + 2] == q[x + 2])
                    continue;
                for (int c = 0; c < 3; ++c)
                    p[x + c] = blend_byte(q[x + c], p[x + c], d);
            }
            continue;
        }
        for (int x = 0; x < w; ++x) {
            // Indexes are compared, not colours, so two table entries of the same colour still
            // count as a change.
            if (p[x] == q[x])
                continue;
            // Both indexes are read in the drawn DIB's table.
            const RGBQUAD &a = table[p[x]];
            const RGBQUAD &b = table[q[x]];
            // The mixed colour need not be in the table, so the index to store is worked out from
            // the colour and the pixel's position.
            p[x] = halftone_index(blend_byte(b.rgbRed, a.rgbRed, d), blend_byte(b.rgbGreen, a.rgbGreen, d),
                                  blend_byte(b.rgbBlue, a.rgbBlue, d), x, i);
        }
    }
    return true;
}

} // namespace qv::dib

using namespace qv::dib;

extern "C" {

DibBlock *DibBlt(DibBlock *dst, int x, int y, int w, int h, const DibBlock *src, int sx, int sy, int in_place)
{
    if (!dst || !src)
        return nullptr;
    Area a{x, y, w, h, sx, sy, 0, 0};
    if (!clip(dst, src, nullptr, a))
        return nullptr;
    DibBlock *out = target(dst, in_place);
    // With different depths nothing is copied, yet the result is not null: the caller gets dst, or
    // its plain copy, unchanged.
    if (!out || bit_count(src) != bit_count(out))
        return out;
    int bc = bit_count(out);
    for (long long j = 0; j < a.h; ++j) {
        unsigned char *d = row(out, static_cast<int>(a.y + j));
        const unsigned char *s = row(src, static_cast<int>(a.sy + j));
        // From 8 bits up a pixel fills whole bytes and a row run can be copied at once; at 24 bits
        // x 5 starts at byte 15. Below 8 bits a run may begin inside a byte, so indexes are moved
        // one at a time.
        if (bc >= 8) {
            std::size_t bytes = static_cast<std::size_t>(bc / 8);
            std::memcpy(d + a.x * bytes, s + a.sx * bytes, static_cast<std::size_t>(a.w) * bytes);
        } else {
            for (long long i = 0; i < a.w; ++i)
                set_index(d, static_cast<int>(a.x + i), bc, get_index(s, static_cast<int>(a.sx + i), bc));
        }
    }
    return out;
}

DibBlock *DibMaskBlt(DibBlock *dst, int x, int y, int w, int h, const DibBlock *src, int sx, int sy,
                     const DibBlock *mask, int mx, int my, int in_place)
{
    // blit24 takes a null mask as no mask and would copy the whole rectangle, so it has to be
    // refused here.
    if (!mask)
        return nullptr;
    return blit24(dst, Area{x, y, w, h, sx, sy, mx, my}, src, mask, in_place,
                  [](unsigned char *d, const unsigned char *s) { std::memcpy(d, s, 3); });
}

DibBlock *DibTranslucentBlt(DibBlock *dst, int x, int y, int w, int h, const DibBlock *src, int sx, int sy,
                            double alpha, int in_place)
{
    // The weight is worked out once and captured, so the pixel loop uses integers only.
    int a = blend_weight(alpha);
    return blit24(dst, Area{x, y, w, h, sx, sy, 0, 0}, src, nullptr, in_place,
                  [a](unsigned char *d, const unsigned char *s) {
                      for (int c = 0; c < 3; ++c)
                          d[c] = blend_byte(s[c], d[c], a);
                  });
}

DibBlock *DibTranslucentMaskBlt(DibBlock *dst, int x, int y, int w, int h, const DibBlock *src, int sx, int sy,
                                const DibBlock *mask, int mx, int my, double alpha, int in_place)
{
    // A missing mask is all white over the source, so it neither cuts nor masks.
    int a = blend_weight(alpha);
    return blit24(dst, Area{x, y, w, h, sx, sy, mx, my}, src, mask, in_place,
                  [a](unsigned char *d, const unsigned char *s) {
                      for (int c = 0; c < 3; ++c)
                          d[c] = blend_byte(s[c], d[c], a);
                  });
}

// Builds the canvas from the bottom up: background, then layer 1, then layer 2, each seeing what
// the one before left. -1 is returned only before the canvas is touched; a layer whose rectangle
// is rejected is skipped and the result is still 0.
int DIBTranslucentConpose(DibBlock *canvas, const DibBlock *background, const DibBlock *layer2, const DibBlock *layer1,
                          const DibBlock *alpha1, const DibBlock *alpha2, int x1, int y1, int w1, int h1, int x2,
                          int y2, int w2, int h2, int layer2_x, int layer2_y)
{
    if (!is24(canvas) || !is24(layer2) || !is24(layer1) || !is24(alpha1) || !is24(alpha2) ||
        (background && !is24(background)))
        return -1;
    DibPtr white_bg;
    if (!background) {
        white_bg.reset(CreateFillMaskDib24(width(layer1), height(layer1)));
        if (!white_bg)
            return -1;
        background = white_bg.get();
    }
    // The copy is cut to the smaller of the two DIBs, so canvas pixels beyond the background keep
    // their earlier content.
    DibBlt(canvas, 0, 0, width(canvas), height(canvas), background, 0, 0, 1);

    // Layer 1: the same position in canvas, layer 1 and alpha 1.
    Area r1{x1, y1, w1, h1, 0, 0, 0, 0};
    // This comes before clip, which would reject negative source and mask origins. x1 -4 with w1
    // 20 becomes 0 and 16, and the layer is then read from column 0 too.
    move_to_zero(r1.x, r1.w, nullptr);
    move_to_zero(r1.y, r1.h, nullptr);
    r1.sx = r1.mx = r1.x;
    r1.sy = r1.my = r1.y;
    if (clip(canvas, layer1, alpha1, r1)) {
        for (long long j = 0; j < r1.h; ++j) {
            int yy = static_cast<int>(r1.y + j);
            unsigned char *c = row(canvas, yy) + 3 * r1.x;
            const unsigned char *l = row(layer1, yy) + 3 * r1.x;
            const unsigned char *al = row(alpha1, yy) + 3 * r1.x;
            for (long long i = 0; i < r1.w; ++i, c += 3, l += 3, al += 3) {
                // The first alpha byte alone decides whether the pixel is skipped or copied whole;
                // in between, each channel uses its own alpha byte.
                if (al[0] == 0)
                    continue;
                if (al[0] == 255) {
                    std::memcpy(c, l, 3);
                    continue;
                }
                for (int k = 0; k < 3; ++k)
                    c[k] = static_cast<unsigned char>(((256 - al[k]) * c[k] + (al[k] + 1) * l[k]) >> 8);
            }
        }
    }

    // Layer 2: canvas, alpha 2 and background at (x2, y2), layer 2 from its
    // own origin.
    Area r2{x2, y2, w2, h2, layer2_x, layer2_y, 0, 0};
    // A negative canvas position cuts into the layer: x2 -5, w2 20 and layer2_x 2 become 0, 15 and
    // 7.
    move_to_zero(r2.x, r2.w, &r2.sx);
    move_to_zero(r2.y, r2.h, &r2.sy);
    // A negative layer origin shifts the canvas position instead: x2 10, w2 20 and layer2_x -3
    // become 13, 17 and 0.
    move_to_zero(r2.sx, r2.w, &r2.x);
    move_to_zero(r2.sy, r2.h, &r2.y);
    // Alpha 2 lies in canvas coordinates, so its origin is taken only after both moves have
    // settled x and y.
    r2.mx = r2.x;
    r2.my = r2.y;
    if (clip(canvas, layer2, alpha2, r2)) {
        // clip knows nothing of the background, which is read at the same position below, so the
        // rectangle is cut to its size as well.
        r2.w = std::max(0LL, std::min(r2.w, width(background) - r2.x));
        r2.h = std::max(0LL, std::min(r2.h, height(background) - r2.y));
        for (long long j = 0; j < r2.h; ++j) {
            int yy = static_cast<int>(r2.y + j);
            unsigned char *c = row(canvas, yy) + 3 * r2.x;
            const unsigned char *b = row(background, yy) + 3 * r2.x;
            const unsigned char *al = row(alpha2, yy) + 3 * r2.x;
            const unsigned char *l = row(layer2, static_cast<int>(r2.sy + j)) + 3 * r2.sx;
            for (long long i = 0; i < r2.w; ++i, c += 3, b += 3, al += 3, l += 3) {
                // Here the first alpha byte weighs all three channels, unlike in layer 1.
                int a = al[0];
                if (a == 0)
                    continue;
                if (a == 255) {
                    std::memcpy(c, l, 3);
                    continue;
                }
                for (int k = 0; k < 3; ++k) {
                    // A partly transparent pixel is first drawn towards the background, which
                    // weakens layer 1 beneath it, and only then mixed with layer 2. Alpha 128 with
                    // canvas 100, background 200 and layer 0 gives 150 and then 75.
                    int mixed = ((256 - a) * c[k] + (a + 1) * b[k]) >> 8;
                    c[k] = static_cast<unsigned char>(((256 - a) * mixed + (a + 1) * l[k]) >> 8);
                }
            }
        }
    }
    return 0;
}

} // extern "C"
