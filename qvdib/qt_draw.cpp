// Device bitmaps (Qt images), the redraw of a DIB through one, and captures
// of device areas and of the screen. The pixel work stays in the plain
// sources; this file only crosses into Qt.
#include "qvdib/qt_bridge.h"

#include "qvutil/boundary.h"
#include "platform/qt_canvas.h"

#include <QPainter>

namespace qv::dib {

namespace {

// Every bitmap goes through 24 bits first. The palette's entries are not read here: its presence
// only permits the halftone step, which also needs bitmap_bits to report 8. If that step fails,
// the result is null, not the 24-bit DIB.
DibBlock *from_ddb(const QImage *bitmap, const DibPalette *palette)
{
    if (!bitmap || bitmap->isNull())
        return nullptr;
    DibPtr dib(qimage_to_dib24(*bitmap));
    if (dib && palette && bitmap_bits(*bitmap) == 8)
        dib.reset(DibHalftoneDib(dib.get()));
    return dib.release();
}

QImage *to_ddb(const DibBlock *dib)
{
    if (!dib)
        return nullptr;
    QImage image = dib_to_qimage(dib);
    return image.isNull() ? nullptr : new QImage(std::move(image));
}

// All inputs are converted without a palette, so none is halftoned to 8 bits even on an 8-bit
// screen, and the composition gets the 24-bit DIBs it demands. Layer 1 sets the size of the
// result. Both layers and both alphas are required.
QImage *compose_ddb(const QImage *background, const QImage *layer2, const QImage *layer1, const QImage *alpha1,
                    const QImage *alpha2, int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2, int layer2_x,
                    int layer2_y)
{
    DibPtr l1(from_ddb(layer1, nullptr));
    DibPtr l2(from_ddb(layer2, nullptr));
    DibPtr a1(from_ddb(alpha1, nullptr));
    DibPtr a2(from_ddb(alpha2, nullptr));
    if (!l1 || !l2 || !a1 || !a2)
        return nullptr;
    // Only a background that was not given is replaced. One that was given but cannot be converted
    // leaves bg null and ends the call below, where passing that null on would have composed over
    // white.
    DibPtr bg(background ? from_ddb(background, nullptr) : CreateFillMaskDib24(width(l1.get()), height(l1.get())));
    DibPtr canvas(CreateEmptyDib(width(l1.get()), height(l1.get()), 24, 0));
    if (!bg || !canvas)
        return nullptr;
    if (DIBTranslucentConpose(canvas.get(), bg.get(), l2.get(), l1.get(), a1.get(), a2.get(), x1, y1, w1, h1, x2, y2,
                              w2, h2, layer2_x, layer2_y) < 0)
        return nullptr;
    return to_ddb(canvas.get());
}

// The palette is made only when the DIB has colours, for example 256 for 8 bits with biClrUsed 0.
// It never changes what is drawn; it lets from_ddb halftone the result when the bitmap counts as
// 8-bit.
DibBlock *redraw(const DibBlock *dib)
{
    int n = CalcDibClrUsed(bit_count(dib), static_cast<int>(header(dib).biClrUsed));
    PalettePtr palette = n > 0 ? palette_from_table(dib, n) : nullptr;
    QImage bitmap(width(dib), height(dib), QImage::Format_RGB32);
    if (bitmap.isNull())
        return nullptr;
    // A new QImage has uninitialised pixels, so it needs a defined colour before drawing.
    bitmap.fill(Qt::black);
    {
        // The inner block ends the painting before the bitmap is read: the canvas goes first, then
        // the painter it draws with.
        QPainter painter(&bitmap);
        qv::QtCanvas canvas(painter);
        DrawDibitmap(&canvas, dib, nullptr, nullptr);
    }
    return from_ddb(&bitmap, palette.get());
}

DibBlock *capture_dc(qv::Canvas *dc, int x, int y, int w, int h, int new_width, int new_height)
{
    DibPtr captured;
    if (dc) {
        std::vector<std::uint32_t> area;
        // read_area takes exclusive edges, so x = 10 and w = 5 ask for columns 10 to 14.
        if (!dc->read_area({x, y, x + w, y + h}, &area))
            return nullptr;
        captured.reset(rgb_to_dib24(area, w, h));
    } else {
        QImage area;
        if (!read_screen(QRect(x, y, w, h), area))
            return nullptr;
        captured.reset(qimage_to_dib24(area));
    }
    if (!captured)
        return nullptr;
    // At equal sizes the captured DIB is handed on without a copy. Otherwise captured keeps the
    // original and frees it on return.
    DibPtr dib(w == new_width && h == new_height ? captured.release()
                                                 : stretch_dib(captured.get(), 0, 0, w, h, new_width, new_height));
    // A capture of a palette screen comes back on the default palette.
    DibPalette *palette = GetDefPalette();
    // GetDefPalette gives null unless the screen has 8 bits per pixel, so on other screens the
    // capture stays as it is.
    if (dib && palette)
        dib.reset(DibHalftoneDib(dib.get()));
    release_def_palette();
    return dib.release();
}

} // namespace

} // namespace qv::dib

using namespace qv::dib;

extern "C" {

DibBlock *CreateDibFromDdb(qv::Canvas *, const QImage *bitmap, const DibPalette *palette)
{
    return qv::no_throw([&] { return from_ddb(bitmap, palette); }, nullptr);
}

QImage *CreateDibToDdb(qv::Canvas *, const DibPalette *, const DibBlock *dib)
{
    return qv::no_throw([&] { return to_ddb(dib); }, nullptr);
}

QImage *DDBTranslucentConpose(const QImage *background, const QImage *layer2, const QImage *layer1,
                              const QImage *alpha1, const QImage *alpha2, int x1, int y1, int w1, int h1, int x2,
                              int y2, int w2, int h2, int layer2_x, int layer2_y)
{
    return qv::no_throw(
        [&] {
            return compose_ddb(background, layer2, layer1, alpha1, alpha2, x1, y1, w1, h1, x2, y2, w2, h2, layer2_x,
                               layer2_y);
        },
        nullptr);
}

DibBlock *CreateDibToDib(const DibBlock *dib)
{
    // redraw reads the header at once, so null has to be stopped here.
    if (!dib)
        return nullptr;
    return qv::no_throw([&] { return redraw(dib); }, nullptr);
}

DibBlock *CreateDibToDc(qv::Canvas *dc, int x, int y, int w, int h, int new_width, int new_height)
{
    // capture_dc builds its rectangle and buffers from these sizes without checking them again.
    if (w <= 0 || h <= 0 || new_width <= 0 || new_height <= 0)
        return nullptr;
    return qv::no_throw([&] { return capture_dc(dc, x, y, w, h, new_width, new_height); }, nullptr);
}

} // extern "C"
