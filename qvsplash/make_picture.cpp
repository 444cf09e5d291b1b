// qvsplash_make_picture: draws the launcher's product picture and writes it
// as the uncompressed 24-bit BMP qvscope.bmp (the path on the command line),
// through a temporary file and a rename. Run at build time.
// ASCII only: the product name comes from SplashTexts.
#include "qvsplash/splash_picture.h"
#include "qvsplash/splash_texts.h"
#include "platform/qt_text.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Paints a 480 by 300 scene in memory, converts it to a DIB and writes that as a bitmap file. main
// makes the QGuiApplication before calling draw_picture, because drawing text with a QFont needs
// it. Later shapes cover earlier ones, so the gradient comes first and the product name last. A
// wrong argument count returns 2, a failed conversion, write or rename 1.
QImage draw_picture()
{
    const int w = 480, h = 300;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0.0, QColor(18, 40, 86));
    sky.setColorAt(0.6, QColor(30, 92, 70));
    sky.setColorAt(1.0, QColor(64, 120, 48));
    painter.fillRect(image.rect(), sky);
    // The turf's rails.
    painter.setPen(QPen(QColor(236, 236, 228), 3));
    // Each rail rises 16 pixels from left to right, and the rails lie 18 apart: 230 to 214, 248 to
    // 232, 266 to 250.
    for (int i = 0; i < 3; ++i)
        painter.drawLine(0, 230 + 18 * i, w, 214 + 18 * i);
    // A horseshoe.
    QPainterPath shoe;
    shoe.arcMoveTo(QRectF(180, 40, 120, 130), 200);
    // Qt counts angles counter-clockwise from three o'clock, so the sweep of -220 runs clockwise
    // from 200 over the top to -20 and leaves the shoe open at the bottom.
    shoe.arcTo(QRectF(180, 40, 120, 130), 200, -220);
    painter.setPen(QPen(QColor(214, 176, 72), 18, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(shoe);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 96, 36));
    for (int i = 0; i < 6; ++i) {
        // The middle of each sixth of the arc: i = 0 gives about 181.7 degrees, i = 5 about -1.7.
        double t = 200.0 - 220.0 * (i + 0.5) / 6.0;
        QPointF c = QRectF(180, 40, 120, 130).center();
        double rad = t * 3.14159265358979 / 180.0;
        // 60 and 65 are half the sides of the shoe's rectangle, which puts the nails on its centre
        // line; the sine is subtracted because y grows downwards.
        painter.drawEllipse(QPointF(c.x() + 60 * std::cos(rad), c.y() - 65 * std::sin(rad)), 3, 3);
    }
    QFont font("IPAGothic");
    font.setPixelSize(40);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(250, 250, 244));
    painter.drawText(QRect(0, 176, w, 50), Qt::AlignCenter, qv::to_qstring(qv::splash::SplashTexts::window_text()));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qvsplash_make_picture <file.bmp>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QImage image = draw_picture();
    qv::splash::DibPtr dib(CreateDibFromDdb(nullptr, &image, nullptr));
    if (!dib)
        return 1;
    std::vector<char> bytes(static_cast<std::size_t>(GetDibToBitmapFileSize(dib.get())));
    if (!CreateBitmapFileImage(dib.get(), bytes.data(), bytes.size()))
        return 1;
    std::filesystem::path out(argv[1]), tmp = out;
    // The temporary file lies beside the target, so the rename stays within one folder and
    // replaces the old picture in one step.
    tmp += ".tmp";
    {
        std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Buffered write errors show up here, before the rename can replace a good picture.
        if (!file.flush())
            return 1;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, out, ec);
    return ec ? 1 : 0;
}
