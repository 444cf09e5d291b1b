// Drawing DIBs on a canvas: stretched, halftoned for palette devices, matched
// to the system palette, and through a transparent colour. The pixel work is
// plain C++; the canvas crosses into Qt.
#include "qvdib/dib_internal.h"

#include "qvutil/boundary.h"

namespace qv::dib {

int device_bits(const qv::Canvas *dc)
{
    int screen = GetDibScreen()->bits_per_pixel;
    if (!dc)
        return screen;
    qv::DeviceCaps caps = dc->device_caps();
    if (caps.printer)
        return 24;
    // Monochrome and indexed bitmaps keep their own format; every other
    // device is compatible with the screen.
    if (caps.bits_per_pixel == 1 || caps.bits_per_pixel == 8)
        return caps.bits_per_pixel;
    return screen;
}

qv::PixelView pixel_view(const DibBlock *dib, std::vector<std::uint32_t> &palette)
{
    qv::PixelView view;
    view.bits = dib->bits;
    view.width = width(dib);
    view.height = height(dib);
    view.bit_count = bit_count(dib);
    view.stride = stride(dib);
    view.bottom_up = true;
    if (bit_count(dib) <= 8) {
        // The table has room for the whole index range.
        int n = 1 << bit_count(dib);
        palette.resize(static_cast<std::size_t>(n));
        const RGBQUAD *table = colors(dib);
        for (int k = 0; k < n; ++k)
            palette[static_cast<std::size_t>(k)] =
                static_cast<std::uint32_t>(table[k].rgbRed) << 16 | table[k].rgbGreen << 8 | table[k].rgbBlue;
        view.palette = palette.data();
        view.palette_size = n;
    }
    return view;
}

DibBlock *rgb_to_dib24(const std::vector<std::uint32_t> &rgb, int w, int h)
{
    if (rgb.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
        return nullptr;
    DibBlock *dib = CreateEmptyDib(w, h, 24, 0);
    if (!dib)
        return nullptr;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t *s = rgb.data() + static_cast<std::size_t>(y) * w;
        unsigned char *d = row(dib, y);
        for (int x = 0; x < w; ++x, d += 3) {
            d[0] = static_cast<unsigned char>(s[x]);
            d[1] = static_cast<unsigned char>(s[x] >> 8);
            d[2] = static_cast<unsigned char>(s[x] >> 16);
        }
    }
    return dib;
}

namespace {

// The stretched image of a transparent blit, reduced for the device, drawn
// through the mask that mask_of(image) gives; the scan lines drawn.
template <typename MaskOf>
int draw_transparent(qv::Canvas *dc, int x, int y, int w, int h, const DibBlock *dib, int sx, int sy, int sw, int sh,
                     MaskOf mask_of)
{
    w = w ? w : width(dib);
    h = h ? h : height(dib);
    sw = sw ? sw : width(dib);
    sh = sh ? sh : height(dib);
    DibPtr image(stretch_dib(dib, sx, sy, sw, sh, w, h));
    if (!image)
        return 0;
    // The image as the device shows it: 24-bit, or halftoned on a palette
    // device.
    if (bit_count(image.get()) != 24)
        image.reset(convert_to_24(image.get()));
    if (image && device_bits(dc) <= 8)
        image.reset(DibHalftoneDib(image.get()));
    if (!image)
        return 0;
    std::vector<std::uint8_t> mask = mask_of(image.get());
    std::vector<std::uint32_t> palette;
    qv::PixelView view = pixel_view(image.get(), palette);
    view.mask = mask.data();
    dc->draw_pixels(view, {x, y, x + w, y + h});
    return h;
}

int stretch_dib_blt(qv::Canvas *dc, int x, int y, int w, int h, const DibBlock *dib, int sx, int sy, int sw, int sh,
                    qv::Rop op)
{
    w = w ? w : width(dib);
    h = h ? h : height(dib);
    sw = sw ? sw : width(dib);
    sh = sh ? sh : height(dib);

    // One work copy at most: halftoned for a palette device, or renumbered to
    // the system palette; the caller's DIB is never changed.
    DibPtr work;
    if (device_bits(dc) <= 8 && bit_count(dib) > 8)
        work.reset(DibHalftoneDib(dib));
    else if (bit_count(dib) == 8 && def_palette_realized())
        work.reset(CopyDib(dib, 0, 0, width(dib), height(dib)));
    if (work)
        match_system_palette(work.get());
    else if (device_bits(dc) <= 8 && bit_count(dib) > 8)
        return 0;
    std::vector<std::uint32_t> palette;
    qv::Rect source{sx, sy, sx + sw, sy + sh};
    dc->draw_pixels(pixel_view(work ? work.get() : dib, palette), {x, y, x + w, y + h}, &source, op);
    return sh;
}

} // namespace

} // namespace qv::dib

using namespace qv::dib;

extern "C" {

int StretchDibBlt(qv::Canvas *dc, int x, int y, int w, int h, const DibBlock *dib, int sx, int sy, int sw, int sh,
                  std::uint32_t rop)
{
    qv::Rop op;
    if (!dc || !dib || !dc->active() || w < 0 || h < 0 || sw < 0 || sh < 0 || !qv::rop_of(rop, &op))
        return 0;
    if (op != qv::Rop::srccopy && !dc->device_caps().raster_ops)
        return 0;
    return qv::no_throw([&] { return stretch_dib_blt(dc, x, y, w, h, dib, sx, sy, sw, sh, op); }, 0);
}

int DrawDibitmap(qv::Canvas *dc, const DibBlock *dib, const qv::Rect *dst, const qv::Rect *src)
{
    if (!dib)
        return 0;
    qv::Rect s = src ? *src : qv::Rect{0, 0, width(dib), height(dib)};
    qv::Rect d = dst ? *dst : s;
    if (s.empty() || d.empty())
        return 0;
    return StretchDibBlt(dc, d.left, d.top, d.width(), d.height(), dib, s.left, s.top, s.width(), s.height(),
                         DIB_SRCCOPY);
}

int StretchTransparentDibBlt(qv::Canvas *dc, int x, int y, int w, int h, const DibBlock *dib, int sx, int sy, int sw,
                             int sh, std::uint32_t colour)
{
    if (!dc || !dib || !dc->active())
        return 0;
    auto mask_of = [&](const DibBlock *image) {
        if (bit_count(image) == 24)
            return key_mask(image, colour, -1);
        // A palette device shows the colour only when the system palette
        // holds it; otherwise nothing is transparent.
        int key = -1;
        DibPalette *def = GetDefPalette();
        PalettePtr own;
        if (!def) {
            own.reset(CreateDibToPalette24());
            def = own.get();
        }
        int k = GetNearestDibPaletteIndex(def, colour);
        bool exact =
            k >= 0 && colorref(def->entries[k].peRed, def->entries[k].peGreen, def->entries[k].peBlue) == colour;
        if (exact && (GetDibScreen()->bits_per_pixel != 8 || system_palette_has(colour)))
            key = k;
        release_def_palette();
        return key_mask(image, colour, key);
    };
    return qv::no_throw([&] { return draw_transparent(dc, x, y, w, h, dib, sx, sy, sw, sh, mask_of); }, 0);
}

int StretchTransparentDibBltEx(qv::Canvas *dc, int x, int y, int w, int h, const DibBlock *dib, int sx, int sy, int sw,
                               int sh)
{
    if (!dc || !dib || !dc->active())
        return 0;
    return qv::no_throw(
        [&] {
            return draw_transparent(dc, x, y, w, h, dib, sx, sy, sw, sh,
                                    [](const DibBlock *image) { return edge_key_mask(image); });
        },
        0);
}

} // extern "C"
