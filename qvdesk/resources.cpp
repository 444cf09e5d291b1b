// The pictures of the main program, drawn at first use: the toolbar's
// images, the frame icons and the grids' small bitmaps. ASCII only (Qt).
#include "qvdesk/resources.h"

#include <QPainter>
#include <QPixmap>

namespace qv::desk {

namespace {

// One short label and colour per toolbar button, in button order.
struct Glyph {
    const char *label;
    QRgb colour;
};
constexpr Glyph kButtons[] = {
    {"H", 0x2060c0}, {"S", 0x2060c0}, {"J", 0x2060c0}, {"T", 0x2060c0}, {"C", 0x2060c0}, {"W", 0x208040},
    {"N", 0x208040}, {"K", 0x208040}, {"G", 0x208040}, {"D", 0xc04020}, {"P", 0xc04020}, {"Z", 0xc04020},
    {"U", 0xc04020}, {"Y", 0x8030a0}, {"B", 0x8030a0}, {"E", 0x8030a0}, {"X", 0x8030a0}, {"d", 0x806020},
    {"R", 0x806020}, {"r", 0x806020}, {"%", 0x806020}, {"i", 0xa07000}, {"v", 0xa07000}, {"m", 0x505050},
    {"M", 0x505050}, {"p", 0x303030}, {"O", 0x303030}, {"@", 0x303030}, {"A", 0x303030}, {"L", 0x0070a0},
    {"$", 0x0070a0}, {"?", 0x0070a0},
};

QImage glyph_image(int w, int h, const char *label, QColor colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(colour.darker(150));
    p.setBrush(colour);
    p.drawRect(0, 0, w - 1, h - 1);
    QFont font("IPAGothic");
    font.setPixelSize(h - 4);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, QString::fromLatin1(label));
    return image;
}

// A trend arrow: direction -2 (down) to 2 (up).
QImage trend_mark(int direction, int h)
{
    QImage image(14, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor colour = direction > 0 ? QColor(220, 0, 0) : direction < 0 ? QColor(0, 0, 220) : QColor(0, 128, 0);
    p.setPen(QPen(colour, 2));
    const int mid = h / 2;
    const int dy = direction * 3;
    p.drawLine(2, mid + dy, 11, mid - dy);
    p.drawLine(11, mid - dy, 7, mid - dy + (direction >= 0 ? 3 : -3));
    return image;
}

} // namespace

QIcon toolbar_icon(int index)
{
    const int n = static_cast<int>(sizeof kButtons / sizeof kButtons[0]);
    const Glyph &g = kButtons[index >= 0 && index < n ? index : n - 1];
    return QIcon(QPixmap::fromImage(glyph_image(16, 15, g.label, QColor(g.colour))));
}

QIcon frame_icon(int kind)
{
    static const char *const labels = "QHSJTDRYKB?AZhsjtrxI?CPd";
    const char label[2] = {kind >= 0 && kind < 24 ? labels[kind] : 'Q', '\0'};
    return QIcon(QPixmap::fromImage(
        glyph_image(16, 16, label, kind == 0 ? QColor(0x20, 0x40, 0x90) : QColor(0x30, 0x70, 0x50))));
}

QImage bitmap(int id)
{
    if (id >= 143 && id <= 146)
        return trend_mark(2 - (id - 143), 14);
    if (id == 147)
        return trend_mark(-2, 16);
    if (id >= 237 && id <= 245) {
        static const QRgb colours[] = {0xe04040, 0xe08020, 0xc0c000, 0x40a040, 0x2080e0,
                                       0x6040c0, 0xc040a0, 0x808080, 0x404040};
        const char label[2] = {static_cast<char>('1' + (id - 237)), '\0'};
        return glyph_image(25, 14, label, QColor(colours[id - 237]));
    }
    return {};
}

} // namespace qv::desk
