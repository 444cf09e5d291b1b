// The canvas on Qt: a QPainter implementation, the image registry that stands
// in for bitmap handles, and font resolution with the MS faces mapped to the
// IPA fonts.
#include "platform/qt_canvas.h"

#include "platform/qt_text.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace qv {

// ---- Fonts --------------------------------------------------------------------

void install_font_substitutions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct Pair {
            const char *face; // CP932
            const char *ipa;
        };
        static const Pair pairs[] = {
            {"ＭＳ ゴシック", "IPAGothic"}, {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"ＭＳ 明朝", "IPAMincho"},
            {"ＭＳ Ｐ明朝", "IPAPMincho"},  {"MS Gothic", "IPAGothic"},        {"MS PGothic", "IPAPGothic"},
            {"MS Mincho", "IPAMincho"},     {"MS PMincho", "IPAPMincho"},
        };
        for (const auto &p : pairs)
            QFont::insertSubstitution(to_qstring(p.face), QString::fromLatin1(p.ipa));
    });
}

namespace {

// Pixel height at 96 dpi for a font without a height; to_qfont scales it with the device, so 600
// dpi gives 12 * 600 / 96 = 75.
constexpr int default_pixels_96 = 12;

} // namespace

// A null font gives the fallback face at the default size. The result is sized in pixels, not
// points, which metrics_of relies on when it reads pixelSize().
QFont to_qfont(const Font *font, int dpi_y)
{
    install_font_substitutions();
    static const Font fallback{"ＭＳ ゴシック"};
    const Font &f = font ? *font : fallback;
    std::string_view face = f.face;
    // The "@" prefix is not part of the family name, so it must go before Qt looks the face up.
    if (!face.empty() && face.front() == '@')
        face.remove_prefix(1);
    QFont q(face.empty() ? to_qstring("ＭＳ ゴシック") : to_qstring(face));
    q.setStyleStrategy(QFont::PreferDefault);
    int px;
    // A negative height is the em height itself: -16 gives 16 pixels.
    if (f.height < 0)
        px = -f.height;
    else if (f.height == 0 || !font)
        px = std::max(1, default_pixels_96 * dpi_y / 96);
    else {
        // A cell height: the em height that gives ascent + descent of that size.
        q.setPixelSize(std::max(1, f.height));
        QFontMetrics fm(q);
        int cell = std::max(1, fm.ascent() + fm.descent());
        // Measures the face at f.height pixels and scales by the ratio found. With height 20 and a
        // measured cell of 25, the em becomes 20 * 20 / 25 = 16, whose cell is then about 20.
        px = std::max(1, static_cast<int>(std::lround(double(f.height) * f.height / cell)));
    }
    q.setPixelSize(std::max(1, px));
    // Weight 0 means "not given" and becomes 400, the normal weight; other values are held within
    // 100 to 900.
    int weight = f.weight == 0 ? 400 : std::clamp(f.weight, 100, 900);
    q.setWeight(static_cast<QFont::Weight>(weight));
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setStrikeOut(f.strikeout);
    // Without kerning a character's advance does not depend on its neighbour, so the
    // character-by-character placing in paint_text agrees with the widths measured for whole runs.
    q.setKerning(false);
    if (f.width > 0) {
        // The average width is a half-width character's advance.
        QFontMetrics fm(q);
        // Measured after size, weight and style are set, because each of them can change the
        // advance. A wanted width of 8 against a natural 10 gives a stretch of 80 percent; width 0
        // skips this and keeps the face's own proportions.
        int natural = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
        int stretch = static_cast<int>(std::lround(100.0 * f.width / natural));
        q.setStretch(std::clamp(stretch, 1, 4000));
    }
    return q;
}

QColor to_qcolor(ColorRef c) { return QColor(red_of(c), green_of(c), blue_of(c)); }

ColorRef from_qcolor(const QColor &c) { return rgb(c.red(), c.green(), c.blue()); }

namespace {

// The height comes from the font alone, so an empty text has width 0 but still a full line height.
Size extent_of(const QFontMetrics &fm, std::string_view cp932)
{
    return {fm.horizontalAdvance(to_qstring(cp932)), fm.ascent() + fm.descent()};
}

FontMetrics metrics_of(const QFont &q, const QFontMetrics &fm)
{
    FontMetrics m;
    m.ascent = fm.ascent();
    m.descent = fm.descent();
    m.height = m.ascent + m.descent;
    // The part of the cell above the em size. It is floored at 0 for faces whose ascent plus
    // descent is smaller than the em.
    m.internal_leading = std::max(0, m.height - q.pixelSize());
    m.external_leading = std::max(0, fm.leading());
    m.ave_char_width = fm.horizontalAdvance(QLatin1Char('0'));
    // The advance of one kanji is the lower bound, in case the font's own maximum does not cover a
    // full-width character.
    m.max_char_width = std::max(fm.maxWidth(), fm.horizontalAdvance(QChar(0x6F22)));
    return m;
}

} // namespace

// ---- Images ---------------------------------------------------------------------

ImageRegistry &ImageRegistry::global()
{
    // Never deleted, so objects destroyed during exit can still reach the registry.
    static ImageRegistry *registry = new ImageRegistry; // lives until exit
    return *registry;
}

int ImageRegistry::add(QImage image)
{
    // 0 is the failure result and never a valid id, so callers can use it for "no image".
    if (image.isNull() || next_ <= 0)
        return 0;
    // Ids only count up here and remove does not give them back, so an id kept after its image was
    // removed finds nothing instead of another image.
    int id = next_++;
    images_.emplace(id, std::move(image));
    return id;
}

bool ImageRegistry::remove(int id) { return images_.erase(id) > 0; }

// The pointer refers to the stored image itself: do not keep it past a remove of the same id.
const QImage *ImageRegistry::find(int id) const
{
    auto it = images_.find(id);
    return it == images_.end() ? nullptr : &it->second;
}

// A null `out` turns this into a plain existence test; on false `out` is left untouched.
bool ImageRegistry::image_size(int id, Size *out) const
{
    const QImage *img = find(id);
    if (!img)
        return false;
    if (out)
        *out = {img->width(), img->height()};
    return true;
}

// ---- Measurer -------------------------------------------------------------------

QtTextMeasurer::QtTextMeasurer(const QPaintDevice *device)
    : device_(device), dpi_y_(device ? device->logicalDpiY() : screen_dpi_y())
{}

// Finds or builds the metrics of a font; the null font has an entry of its own, marked by an empty
// optional. Use the returned reference before the next call, which may evict or move entries.
QtTextMeasurer::Cached &QtTextMeasurer::cached(const Font *font) const
{
    for (Cached &c : cache_)
        if (font ? c.font && *c.font == *font : !c.font)
            return c;
    constexpr std::size_t kFonts = 8;
    // The entry dropped is the one added first, not the one used least recently.
    if (cache_.size() >= kFonts)
        cache_.erase(cache_.begin());
    QFont q = to_qfont(font, dpi_y_);
    // Metrics are tied to the device when there is one, so that measured widths match what is
    // later painted on it.
    cache_.push_back(
        {font ? std::optional<Font>(*font) : std::nullopt, device_ ? QFontMetrics(q, device_) : QFontMetrics(q), {}});
    return cache_.back();
}

Size QtTextMeasurer::text_extent(const Font *font, std::string_view cp932) const
{
    Cached &c = cached(font);
    const int height = c.metrics.ascent() + c.metrics.descent();
    // Widths are keyed by the raw CP932 bytes, so a hit skips both the conversion to QString and
    // the measuring.
    const std::string key(cp932);
    if (auto it = c.widths.find(key); it != c.widths.end())
        return {it->second, height};
    constexpr std::size_t kTexts = 4096;
    // When full, the whole table is emptied rather than tracking the age of each text; the font's
    // metrics stay.
    if (c.widths.size() >= kTexts)
        c.widths.clear();
    const Size size = extent_of(c.metrics, cp932);
    c.widths.emplace(key, size.cx);
    return size;
}

FontMetrics QtTextMeasurer::font_metrics(const Font *font) const
{
    QFont q = to_qfont(font, dpi_y_);
    QFontMetrics fm = device_ ? QFontMetrics(q, device_) : QFontMetrics(q);
    return metrics_of(q, fm);
}

// ---- Canvas -----------------------------------------------------------------------

QtCanvas::QtCanvas(QPainter &painter, const ImageRegistry *images)
    : p_(painter), images_(images), dpi_y_(painter.device() ? painter.device()->logicalDpiY() : 96)
{
    // Set before the early return, so that the members have definite values on an inactive canvas
    // too.
    raster_ops_ = false;
    had_clip_ = false;
    if (!p_.isActive())
        return; // an inactive canvas: it draws nothing
    // Paired with the restore in the destructor, which hands the painter back with the caller's
    // settings. Saves made on the same painter in between must be balanced.
    p_.save();
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p_.setBackgroundMode(Qt::TransparentMode);
    // Many paint engines lack raster operations. use_rop2 and draw_qimage test this flag and fall
    // back to ordinary painting.
    raster_ops_ = p_.paintEngine() && p_.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    // The clip the caller had set is the outer limit for this canvas; apply_clip cuts each later
    // clip to it.
    had_clip_ = p_.hasClipping();
    if (had_clip_)
        initial_clip_ = p_.clipRegion();
}

QtCanvas::~QtCanvas()
{
    // A painter that ended first has dropped the saved state with it.
    if (p_.isActive())
        p_.restore();
}

bool QtCanvas::active() const { return p_.isActive(); }

// The reference points into the cache: a later call with a new font may evict or move the entry.
// The default font is held apart from the list and is never evicted.
const QFont &QtCanvas::qfont(const Font *font) const
{
    if (!font) {
        if (!have_default_) {
            default_font_ = to_qfont(nullptr, dpi_y_);
            have_default_ = true;
        }
        return default_font_;
    }
    for (auto &entry : fonts_)
        if (entry.first == *font)
            return entry.second;
    if (fonts_.size() >= 64)
        fonts_.erase(fonts_.begin());
    fonts_.emplace_back(*font, to_qfont(font, dpi_y_));
    return fonts_.back().second;
}

Size QtCanvas::text_extent(const Font *font, std::string_view cp932) const
{
    return extent_of(QFontMetrics(qfont(font), p_.device()), cp932);
}

FontMetrics QtCanvas::font_metrics(const Font *font) const
{
    const QFont &q = qfont(font);
    return metrics_of(q, QFontMetrics(q, p_.device()));
}

DeviceCaps QtCanvas::device_caps() const
{
    DeviceCaps c;
    const QPaintDevice *d = p_.device();
    if (!d)
        return c;
    c.dpi_x = d->logicalDpiX();
    c.dpi_y = d->logicalDpiY();
    c.width = d->width();
    c.height = d->height();
    c.bits_per_pixel = std::max(1, d->depth());
    c.planes = 1;
    c.physical_width = c.width;
    c.physical_height = c.height;
    c.raster_ops = raster_ops_;
    // The device type check is what makes the cast to QPrinter valid.
    if (d->devType() == QInternal::Printer) {
        c.printer = true;
        auto *printer = static_cast<const QPrinter *>(d);
        c.bits_per_pixel = printer->colorMode() == QPrinter::Color ? 24 : 1;
        QRectF paper = printer->paperRect(QPrinter::DevicePixel);
        QRectF page = printer->pageRect(QPrinter::DevicePixel);
        // Distance from the paper's edge to the printable area, in device pixels: a 5 mm margin at
        // 600 dpi gives 118.
        c.offset_x = static_cast<int>(std::lround(page.left() - paper.left()));
        c.offset_y = static_cast<int>(std::lround(page.top() - paper.top()));
        c.physical_width = static_cast<int>(std::lround(paper.width()));
        c.physical_height = static_cast<int>(std::lround(paper.height()));
    }
    return c;
}

bool QtCanvas::read_pixels(const Rect &r, std::vector<std::uint32_t> *rgb) const
{
    QPaintDevice *d = p_.device();
    if (!d || !rgb)
        return false;
    QImage img;
    // Only images and pixmaps can be read back; for other devices the call fails and `rgb` keeps
    // its contents.
    if (d->devType() == QInternal::Image)
        img = *static_cast<QImage *>(d);
    else if (d->devType() == QInternal::Pixmap)
        img = static_cast<QPixmap *>(d)->toImage();
    else
        return false;
    // The painter's transform places page pixels on the device.
    QRect dev = p_.transform().mapRect(QRect(r.left, r.top, r.width(), r.height()));
    // Only the part on the device is returned, so the vector can be shorter than the rectangle
    // asked for: 10 by 10 with 4 columns off the left edge gives 60 values. A rectangle wholly
    // outside succeeds with an empty vector.
    dev = dev.intersected(img.rect());
    rgb->clear();
    if (dev.isEmpty())
        return true;
    rgb->reserve(std::size_t(dev.width()) * dev.height());
    for (int y = dev.top(); y <= dev.bottom(); ++y)
        for (int x = dev.left(); x <= dev.right(); ++x)
            rgb->push_back(img.pixel(x, y) & 0xFFFFFFu);
    return true;
}

// Leaves the mode set on the painter, so paint_fill and paint_line put SourceOver back after
// drawing. Without raster operations every rop paints as a plain copy.
void QtCanvas::use_rop2(Rop2 rop)
{
    if (!raster_ops_ || rop == Rop2::copy) {
        p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }
    p_.setCompositionMode(rop == Rop2::xor_pen ? QPainter::RasterOp_SourceXorDestination
                                               : QPainter::RasterOp_NotDestination);
}

namespace {

// How a double-byte character stands in vertical writing: upright, upright
// in the upper right of its cell (punctuation, small kana), or along the run
// like half-width text (brackets, dashes, long vowel marks, which turned that
// way are their vertical forms).
enum class VerticalForm { upright, punctuation, small, along };

// A character found in none of the three sets stands upright, which is the case for ordinary kanji
// and full-size kana.
VerticalForm vertical_form(char16_t c)
{
    static const char16_t punctuation[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E};
    static const char16_t small[] = {0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085,
                                     0x3087, 0x308E, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3,
                                     0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6};
    static const char16_t along[] = {0xFF08, 0xFF09, 0x300C, 0x300D, 0x300E, 0x300F, 0x3010, 0x3011, 0xFF3B,
                                     0xFF3D, 0xFF5B, 0xFF5D, 0x3008, 0x3009, 0x300A, 0x300B, 0x3014, 0x3015,
                                     0x201C, 0x201D, 0x30FC, 0x2015, 0x2010, 0xFF0D, 0x2212, 0xFF5E, 0x301C,
                                     0x2026, 0x2025, 0xFF1D, 0xFF1A, 0xFF1B, 0x2192, 0x2190, 0xFF5C};
    auto in = [c](const auto &set) { return std::find(std::begin(set), std::end(set), c) != std::end(set); };
    if (in(punctuation))
        return VerticalForm::punctuation;
    if (in(small))
        return VerticalForm::small;
    if (in(along))
        return VerticalForm::along;
    return VerticalForm::upright;
}

} // namespace

void QtCanvas::paint_text(int x, int y, const Font *font, ColorRef color, std::string_view text, const Rect *clip)
{
    const QFont &q = qfont(font);
    QFontMetrics fm(q, p_.device());
    QString s = to_qstring(text);
    // Keeps the clip, font, pen and rotation below from leaking into later drawing.
    p_.save();
    if (clip)
        p_.setClipRect(QRect(clip->left, clip->top, clip->width(), clip->height()), Qt::IntersectClip);
    p_.setFont(q);
    p_.setPen(to_qcolor(color));
    p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    int esc = font ? font->escapement : 0;
    bool vertical = font && font->vertical();
    if (esc == 0 && !vertical) {
        // The canvas places text by its cell's top; Qt by the baseline.
        p_.drawText(QPoint(x, y + fm.ascent()), s);
    } else {
        // Moving the origin before rotating makes (x, y) the pivot of the run.
        p_.translate(x, y);
        // Escapement counts tenths of a degree counter-clockwise while Qt rotates clockwise, hence
        // the sign: 900 becomes -90 and the text runs upwards.
        p_.rotate(-esc / 10.0);
        if (!vertical) {
            p_.drawText(QPoint(0, fm.ascent()), s);
        } else {
            // Vertical writing: the run follows the escapement; double-byte
            // characters stand upright in their square cells, in their
            // vertical forms (vertical_form).
            int pos = 0;
            int cell_h = fm.ascent() + fm.descent();
            const char *b = text.data();
            const char *e = b + text.size();
            for (const char *c = b; c < e;) {
                // Steps by whole characters, so the second byte of a double-byte character is
                // never taken for a character of its own.
                std::size_t n = cp932_char_len(c, e);
                QString ch = to_qstring(std::string_view(c, n));
                int adv = fm.horizontalAdvance(ch);
                // Only a two-byte character that converts to a single UTF-16 unit is classified;
                // everything else, half-width text included, lies along the run.
                VerticalForm form = n == 2 && ch.size() == 1 ? vertical_form(ch.at(0).unicode()) : VerticalForm::along;
                if (form == VerticalForm::along) {
                    p_.drawText(QPoint(pos, fm.ascent()), ch);
                } else {
                    // Back upright about the centre of the character's cell,
                    // punctuation and small kana moved towards its upper right.
                    double shift = form == VerticalForm::punctuation ? 0.5 : form == VerticalForm::small ? 0.125 : 0;
                    p_.save();
                    p_.translate(pos + adv / 2.0, cell_h / 2.0);
                    // With escapement 2700 the run is turned by -270 degrees and goes down the
                    // page; another -90 completes the full turn, so the character is upright.
                    p_.rotate(-90);
                    // Coordinates are now relative to the cell's centre. For an advance of 20,
                    // punctuation (0.5) moves 10 right and 10 up, small kana (0.125) 2.5 each way.
                    p_.drawText(QPointF(-adv / 2.0 + shift * adv, -cell_h / 2.0 + fm.ascent() - shift * adv), ch);
                    p_.restore();
                }
                pos += adv;
                c += n;
            }
        }
    }
    p_.restore();
}

void QtCanvas::paint_fill(const Rect &r, ColorRef color, Rop2 rop)
{
    use_rop2(rop);
    p_.fillRect(QRect(r.left, r.top, r.width(), r.height()), to_qcolor(color));
    p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void QtCanvas::paint_line(Point a, Point b, const Pen &pen, Rop2 rop)
{
    if (a == b)
        return;
    QColor c = to_qcolor(pen.color);
    use_rop2(rop);
    // Wide pens are left to Qt, whose round caps cover both end points; only the one-pixel
    // branches below leave out b.
    if (pen.width > 1) {
        QPen qp(c, pen.width,
                pen.style == PenStyle::solid  ? Qt::SolidLine
                : pen.style == PenStyle::dash ? Qt::DashLine
                                              : Qt::DotLine,
                Qt::RoundCap, Qt::RoundJoin);
        p_.setPen(qp);
        p_.drawLine(a.x, a.y, b.x, b.y);
    } else if (pen.style == PenStyle::solid && (a.x == b.x || a.y == b.y)) {
        // Straight runs as pixel spans: exactly the pixels from a up to b.
        int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
        int y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
        // The start is painted and the end is not, in either direction: from x 2 to 5 the span is
        // 2, 3, 4, and from 5 to 2 it is 5, 4, 3. Joined segments thus paint a shared corner once,
        // which matters for xor.
        if (a.y == b.y)
            p_.fillRect(a.x < b.x ? QRect(x0, a.y, x1 - x0, 1) : QRect(x0 + 1, a.y, x1 - x0, 1), c);
        else
            p_.fillRect(a.y < b.y ? QRect(a.x, y0, 1, y1 - y0) : QRect(a.x, y0 + 1, 1, y1 - y0), c);
    } else {
        // Bresenham from a, stopping before b; dashes 18 on 6 off, dots 3 on 3 off.
        int on = pen.style == PenStyle::dash ? 18 : 3, period = pen.style == PenStyle::dash ? 24 : 6;
        int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
        int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
        // dy is kept negative, so err holds the balance of both axes. From (0,0) to (3,1) it
        // starts at 2 and the points are (0,0), (1,0) and (2,1).
        int err = dx + dy;
        int x = a.x, y = a.y;
        std::vector<QPoint> pts;
        for (int step = 0; !(x == b.x && y == b.y); ++step) {
            // The step count runs on through the gaps and starts at 0 for each call, so every line
            // begins with a drawn stretch at a.
            if (pen.style == PenStyle::solid || step % period < on)
                pts.emplace_back(x, y);
            int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
        // Width 0 is a cosmetic pen, one device pixel under any transform.
        p_.setPen(QPen(c, 0));
        p_.drawPoints(pts.data(), static_cast<int>(pts.size()));
    }
    p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void QtCanvas::draw_qimage(const QImage &img, const Rect &dst, const Rect *src, Rop rop)
{
    QRect s = src ? QRect(src->left, src->top, src->width(), src->height()) : img.rect();
    // An empty destination gives only the position; the image is then drawn at its source size,
    // unscaled.
    QRect d = dst.empty() ? QRect(dst.left, dst.top, s.width(), s.height())
                          : QRect(dst.left, dst.top, dst.width(), dst.height());
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    const QImage *source = &img;
    QImage inverted;
    // Done by inverting a copy, so it works on painters without raster operations too. The other
    // operations are drawn as a plain copy there.
    if (rop == Rop::notsrccopy) {
        inverted = img.convertToFormat(QImage::Format_RGB32);
        inverted.invertPixels();
        source = &inverted;
    } else if (raster_ops_) {
        switch (rop) {
        case Rop::srcand: mode = QPainter::RasterOp_SourceAndDestination; break;
        case Rop::srcpaint: mode = QPainter::RasterOp_SourceOrDestination; break;
        case Rop::srcinvert: mode = QPainter::RasterOp_SourceXorDestination; break;
        case Rop::srcerase: mode = QPainter::RasterOp_SourceAndNotDestination; break;
        case Rop::notsrcerase: mode = QPainter::RasterOp_NotSourceAndNotDestination; break;
        case Rop::mergepaint: mode = QPainter::RasterOp_NotSourceOrDestination; break;
        case Rop::srccopy:
        case Rop::notsrccopy: break;
        }
    }
    p_.setCompositionMode(mode);
    p_.drawImage(d, *source, s);
    p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void QtCanvas::paint_image(int id, const Rect &dst, const Rect *src, Rop rop)
{
    // A missing registry or an unknown id draws nothing and reports nothing.
    const QImage *img = images_ ? images_->find(id) : nullptr;
    if (img)
        draw_qimage(*img, dst, src, rop);
}

void QtCanvas::paint_pixels(const PixelView &px, const Rect &dst, const Rect *src, Rop rop)
{
    int bits = px.bit_count;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return;
    if ((bits <= 8) && !px.palette)
        return;
    // Masked pixels become transparent and the image is laid over the device.
    QImage img(px.width, px.height, px.mask ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (img.isNull())
        return; // no memory for the image: nothing is drawn
    for (int y = 0; y < px.height; ++y) {
        // Bottom-up data holds the last row first: with height 10, image row 0 is read from stored
        // row 9. The stride is in bytes and may include padding.
        const unsigned char *row = px.bits + std::size_t(px.bottom_up ? px.height - 1 - y : y) * px.stride;
        auto *out = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < px.width; ++x) {
            std::uint32_t rgbv = 0;
            if (bits == 24 || bits == 32) {
                const unsigned char *p = row + x * (bits / 8);
                // Bytes lie in the order blue, green, red; the fourth byte of a 32-bit pixel is
                // ignored.
                rgbv = (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
            } else {
                int index;
                if (bits == 8)
                    index = row[x];
                else if (bits == 4)
                    index = (row[x / 2] >> ((x % 2) ? 0 : 4)) & 0xF;
                else
                    index = (row[x / 8] >> (7 - x % 8)) & 1;
                // An index beyond the palette becomes black instead of reading past its end.
                rgbv = index < px.palette_size ? (px.palette[index] & 0xFFFFFF) : 0;
            }
            out[x] = 0xFF000000u | rgbv;
        }
        if (px.mask) {
            // The mask has one byte per pixel and no row padding, and runs from the top down even
            // when the pixels are bottom-up. A non-zero byte hides the pixel.
            const std::uint8_t *m = px.mask + std::size_t(y) * px.width;
            for (int x = 0; x < px.width; ++x)
                if (m[x])
                    out[x] = 0;
        }
    }
    // A masked image ignores `rop`: it has to be blended by its alpha for the hidden pixels to
    // leave the device unchanged.
    draw_qimage(img, dst, src, px.mask ? Rop::srccopy : rop);
}

void QtCanvas::apply_clip(const Rect *clip)
{
    if (!clip) {
        // Null goes back to the caller's clip, not to an unclipped painter, unless there was none.
        if (had_clip_)
            p_.setClipRegion(initial_clip_);
        else
            p_.setClipping(false);
        return;
    }
    QRect r(clip->left, clip->top, clip->width(), clip->height());
    // Starts from the initial clip each time and not from the current one, so successive clips
    // replace each other instead of shrinking.
    if (had_clip_)
        p_.setClipRegion(initial_clip_.intersected(r));
    else
        p_.setClipRect(r);
}

} // namespace qv
