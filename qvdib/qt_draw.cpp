// Drawing DIBs through a painter, device bitmaps (Qt images) and captures of
// device areas. The pixel work stays in the plain sources; this file only
// crosses into Qt.
#include "qt_bridge.h"

#include <QPaintEngine>
#include <QPainter>

#include <optional>

namespace qv::dib {

namespace {

std::optional<QPainter::CompositionMode> composition(std::uint32_t rop)
{
    switch (rop) {
    case DIB_SRCCOPY: return QPainter::CompositionMode_SourceOver;
    case DIB_SRCPAINT: return QPainter::RasterOp_SourceOrDestination;
    case DIB_SRCAND: return QPainter::RasterOp_SourceAndDestination;
    case DIB_SRCINVERT: return QPainter::RasterOp_SourceXorDestination;
    case DIB_SRCERASE: return QPainter::RasterOp_SourceAndNotDestination;
    case DIB_NOTSRCCOPY: return QPainter::RasterOp_NotSource;
    case DIB_NOTSRCERASE: return QPainter::RasterOp_NotSourceAndNotDestination;
    case DIB_MERGEPAINT: return QPainter::RasterOp_NotSourceOrDestination;
    default: return std::nullopt;
    }
}

// Draws an image 1:1 or stretched by nearest pixels, as the DIB drawing of a
// palette-less device does.
void draw_image(QPainter *dc, const QRect &target, const QImage &image, const QRect &source,
                QPainter::CompositionMode mode)
{
    dc->save();
    dc->setRenderHint(QPainter::SmoothPixmapTransform, false);
    dc->setCompositionMode(mode);
    dc->drawImage(target, image, source);
    dc->restore();
}

// The stretched image of a transparent blit, reduced for the device, and the
// painter's scan-line count; mask(image) picks the pixels that stay
// transparent.
template <typename MaskOf>
int draw_transparent(QPainter *dc, int x, int y, int w, int h, const DibBlock *dib, int sx, int sy, int sw, int sh,
                     MaskOf mask_of)
{
    if (!dc || !dib || !dc->isActive())
        return 0;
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
    QImage drawn = dib_to_qimage(image.get()).convertToFormat(QImage::Format_ARGB32);
    if (drawn.isNull())
        return 0;
    for (int j = 0; j < h; ++j) {
        auto *p = reinterpret_cast<QRgb *>(drawn.scanLine(j));
        const std::uint8_t *m = mask.data() + static_cast<std::size_t>(j) * w;
        for (int i = 0; i < w; ++i)
            if (m[i])
                p[i] = 0;
    }
    draw_image(dc, QRect(x, y, w, h), drawn, drawn.rect(), QPainter::CompositionMode_SourceOver);
    return h;
}

} // namespace

} // namespace qv::dib

using namespace qv::dib;

extern "C" {

int StretchDibBlt(QPainter *dc, int x, int y, int w, int h, const DibBlock *dib, int sx, int sy, int sw, int sh,
                  std::uint32_t rop)
{
    if (!dc || !dib || !dc->isActive() || w < 0 || h < 0 || sw < 0 || sh < 0)
        return 0;
    std::optional<QPainter::CompositionMode> mode = composition(rop);
    if (!mode)
        return 0;
    if (rop != DIB_SRCCOPY && !dc->paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
        return 0;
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
    QImage image = dib_to_qimage(work ? work.get() : dib);
    if (image.isNull())
        return 0;
    draw_image(dc, QRect(x, y, w, h), image, QRect(sx, sy, sw, sh), *mode);
    return sh;
}

int DrawDibitmap(QPainter *dc, const DibBlock *dib, const QRect *dst, const QRect *src)
{
    if (!dib)
        return 0;
    QRect s = src ? *src : QRect(0, 0, width(dib), height(dib));
    QRect d = dst ? *dst : s;
    if (s.isEmpty() || d.isEmpty())
        return 0;
    return StretchDibBlt(dc, d.x(), d.y(), d.width(), d.height(), dib, s.x(), s.y(), s.width(), s.height(),
                         DIB_SRCCOPY);
}

int StretchTransparentDibBlt(QPainter *dc, int x, int y, int w, int h, const DibBlock *dib, int sx, int sy, int sw,
                             int sh, std::uint32_t colour)
{
    return draw_transparent(dc, x, y, w, h, dib, sx, sy, sw, sh, [&](const DibBlock *image) {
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
    });
}

int StretchTransparentDibBltEx(QPainter *dc, int x, int y, int w, int h, const DibBlock *dib, int sx, int sy, int sw,
                               int sh)
{
    return draw_transparent(dc, x, y, w, h, dib, sx, sy, sw, sh,
                            [](const DibBlock *image) { return edge_key_mask(image); });
}

DibBlock *CreateDibFromDdb(QPainter *, const QImage *bitmap, const DibPalette *palette)
{
    if (!bitmap || bitmap->isNull())
        return nullptr;
    DibPtr dib(qimage_to_dib24(*bitmap));
    if (dib && palette && bitmap_bits(*bitmap) == 8)
        dib.reset(DibHalftoneDib(dib.get()));
    return dib.release();
}

QImage *CreateDibToDdb(QPainter *, const DibPalette *, const DibBlock *dib)
{
    if (!dib)
        return nullptr;
    QImage image = dib_to_qimage(dib);
    return image.isNull() ? nullptr : new QImage(std::move(image));
}

QImage *DDBTranslucentConpose(const QImage *background, const QImage *layer2, const QImage *layer1,
                              const QImage *alpha1, const QImage *alpha2, int x1, int y1, int w1, int h1, int x2,
                              int y2, int w2, int h2, int layer2_x, int layer2_y)
{
    DibPtr l1(CreateDibFromDdb(nullptr, layer1, nullptr));
    DibPtr l2(CreateDibFromDdb(nullptr, layer2, nullptr));
    DibPtr a1(CreateDibFromDdb(nullptr, alpha1, nullptr));
    DibPtr a2(CreateDibFromDdb(nullptr, alpha2, nullptr));
    if (!l1 || !l2 || !a1 || !a2)
        return nullptr;
    DibPtr bg(background ? CreateDibFromDdb(nullptr, background, nullptr)
                         : CreateFillMaskDib24(width(l1.get()), height(l1.get())));
    DibPtr canvas(CreateEmptyDib(width(l1.get()), height(l1.get()), 24, 0));
    if (!bg || !canvas)
        return nullptr;
    if (DIBTranslucentConpose(canvas.get(), bg.get(), l2.get(), l1.get(), a1.get(), a2.get(), x1, y1, w1, h1, x2, y2,
                              w2, h2, layer2_x, layer2_y) < 0)
        return nullptr;
    return CreateDibToDdb(nullptr, nullptr, canvas.get());
}

DibBlock *CreateDibToDib(const DibBlock *dib)
{
    if (!dib)
        return nullptr;
    int n = CalcDibClrUsed(bit_count(dib), static_cast<int>(header(dib).biClrUsed));
    PalettePtr palette = n > 0 ? palette_from_table(dib, n) : nullptr;
    QImage bitmap(width(dib), height(dib), QImage::Format_RGB32);
    if (bitmap.isNull())
        return nullptr;
    bitmap.fill(Qt::black);
    {
        QPainter painter(&bitmap);
        DrawDibitmap(&painter, dib, nullptr, nullptr);
    }
    return CreateDibFromDdb(nullptr, &bitmap, palette.get());
}

DibBlock *CreateDibToDc(QPainter *dc, int x, int y, int w, int h, int new_width, int new_height)
{
    if (w <= 0 || h <= 0 || new_width <= 0 || new_height <= 0)
        return nullptr;
    QImage area;
    if (!read_device(dc, QRect(x, y, w, h), area))
        return nullptr;
    DibPtr captured(qimage_to_dib24(area));
    if (!captured)
        return nullptr;
    DibPtr dib(w == new_width && h == new_height ? captured.release()
                                                 : stretch_dib(captured.get(), 0, 0, w, h, new_width, new_height));
    // A capture of a palette screen comes back on the default palette.
    DibPalette *palette = GetDefPalette();
    if (dib && palette)
        dib.reset(DibHalftoneDib(dib.get()));
    release_def_palette();
    return dib.release();
}

} // extern "C"
