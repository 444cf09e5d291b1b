// DIBs to and from Qt images, and what the library knows of Qt's devices.
#include "qvdib/qt_bridge.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace qv::dib {

// Copies pixels between DIBs and QImages and answers questions about bitmap depth and screen
// contents. Both directions address rows through the same row and pixel helpers, so picture row y
// stays row y, and both make new images that share no pixels with the source. Depth for most image
// formats comes from the screen description, not from Qt.
QImage dib_to_qimage(const DibBlock *dib)
{
    QImage image(width(dib), height(dib), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    for (int y = 0; y < height(dib); ++y) {
        auto *d = reinterpret_cast<QRgb *>(image.scanLine(y));
        if (bit_count(dib) == 24) {
            const unsigned char *s = row(dib, y);
            for (int x = 0; x < width(dib); ++x, s += 3)
                d[x] = qRgb(s[2], s[1], s[0]);
        } else {
            // RGB32 expects an opaque top byte, which is set here over the colour from pixel_rgb.
            for (int x = 0; x < width(dib); ++x)
                d[x] = 0xFF000000u | pixel_rgb(dib, x, y);
        }
    }
    return image;
}

// The area is clipped to the image, so the DIB can be smaller than asked for; an empty overlap
// gives null. Alpha is dropped, not blended.
DibBlock *qimage_to_dib24(const QImage &image, const QRect &area)
{
    QRect r = area & image.rect();
    if (r.isEmpty())
        return nullptr;
    const QImage *src = &image;
    // Declared at this level because src may point to it until the last row is read.
    QImage converted;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied) {
        // Converts just the clipped part, which then starts at the origin; r has to move there too
        // or the reads below would be offset twice.
        converted = image.copy(r).convertToFormat(QImage::Format_RGB32);
        if (converted.isNull())
            return nullptr;
        src = &converted;
        r.moveTo(0, 0);
    }
    DibBlock *dib = CreateEmptyDib(r.width(), r.height(), 24, 0);
    if (!dib)
        return nullptr;
    for (int y = 0; y < r.height(); ++y) {
        const auto *s = reinterpret_cast<const QRgb *>(src->constScanLine(r.y() + y)) + r.x();
        unsigned char *d = row(dib, y);
        for (int x = 0; x < r.width(); ++x, d += 3) {
            d[0] = static_cast<unsigned char>(qBlue(s[x]));
            d[1] = static_cast<unsigned char>(qGreen(s[x]));
            d[2] = static_cast<unsigned char>(qRed(s[x]));
        }
    }
    return dib;
}

int bitmap_bits(const QImage &bitmap)
{
    switch (bitmap.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return 1;
    case QImage::Format_Indexed8: return 8;
    // An RGB32 image therefore counts as 24 bits on the default screen and 8 on a palette screen.
    default: return GetDibScreen()->bits_per_pixel;
    }
}

bool read_screen(const QRect &area, QImage &out)
{
    // Reading the screen needs a windowing system that allows it (X11 does;
    // Wayland gives a null picture).
    if (area.isEmpty() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    // Window 0 stands for the whole screen, so the area is in screen coordinates.
    QPixmap shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (shot.isNull())
        return false;
    out = shot.toImage().convertToFormat(QImage::Format_RGB32);
    // On a scaled display the grab comes in device pixels: a 100 x 100 area at ratio 2 arrives as
    // 200 x 200 and is brought back to the size asked for.
    if (out.size() != area.size())
        out = out.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return !out.isNull();
}

} // namespace qv::dib
