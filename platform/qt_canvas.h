// The canvas on Qt: a QPainter implementation, the image registry that stands
// in for bitmap handles, and font resolution with the MS faces mapped to the
// IPA fonts. The canvas's conventions (cell-top text origin, lines without
// their end pixel, 0x00BBGGRR colours) become Qt's here and nowhere else.
//
// Contract:
// - QtCanvas paints through the caller's QPainter, which must outlive it; the
//   painter's state is restored when the canvas is destroyed. A painter that
//   ends first leaves the canvas inactive (active() false).
// - The image registry owns its QImages; ids are handed out from 1 upwards and
//   never reused. The process-wide registry lives until exit. Everything is
//   used from the GUI thread; nothing locks.
// - Measuring and painting need a QGuiApplication.
#ifndef PLATFORM_QT_CANVAS_H
#define PLATFORM_QT_CANVAS_H

#include "platform/canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRegion>

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class QPainter;
class QPaintDevice;

namespace qv {

// Maps "ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝" (and their
// romanised names) to IPAGothic, IPAPGothic, IPAMincho, IPAPMincho through
// Qt's font substitution. Idempotent; every font conversion calls it.
void install_font_substitutions();

// The QFont of a font on a device of dpi_y pixels per inch (null: the default
// font, "ＭＳ ゴシック" of 12 pixels at 96 dpi). Sizes are set in pixels.
QFont to_qfont(const Font *font, int dpi_y);

// The screen's vertical resolution (96 without a running application).
int screen_dpi_y();

QColor to_qcolor(ColorRef c);
ColorRef from_qcolor(const QColor &c);

class ImageRegistry : public ImageSizes {
public:
    static ImageRegistry &global();

    // Takes the image; its id, or 0 for a null image.
    int add(QImage image);
    bool remove(int id);
    const QImage *find(int id) const;
    bool image_size(int id, Size *out) const override;
    std::size_t count() const { return images_.size(); }

private:
    std::unordered_map<int, QImage> images_;
    int next_ = 1;
};

// Measures on a paint device (null: the screen).
class QtTextMeasurer : public TextMeasurer {
public:
    explicit QtTextMeasurer(const QPaintDevice *device = nullptr);
    Size text_extent(const Font *font, std::string_view cp932) const override;
    FontMetrics font_metrics(const Font *font) const override;

private:
    // Pages measure many texts, most of them again and again (blanks,
    // labels), in a few fonts: the metrics of the last fonts and the
    // widths of their texts are kept (a few fonts, a bounded number of
    // texts each; the measurer is used on one thread).
    struct Cached {
        std::optional<Font> font; // none: the default font
        QFontMetrics metrics;
        std::unordered_map<std::string, int> widths;
    };
    Cached &cached(const Font *font) const;

    const QPaintDevice *device_;
    int dpi_y_;
    mutable std::vector<Cached> cache_;
};

class QtCanvas : public Canvas {
public:
    explicit QtCanvas(QPainter &painter, const ImageRegistry *images = &ImageRegistry::global());
    ~QtCanvas() override;
    QtCanvas(const QtCanvas &) = delete;
    QtCanvas &operator=(const QtCanvas &) = delete;

    using Canvas::font_metrics;
    using Canvas::text_extent;
    Size text_extent(const Font *font, std::string_view cp932) const override;
    FontMetrics font_metrics(const Font *font) const override;
    DeviceCaps device_caps() const override;
    bool active() const override;
    // Images and pixmaps read back; what is drawn so far is in them.
    bool read_pixels(const Rect &r, std::vector<std::uint32_t> *rgb) const override;

protected:
    void paint_text(int x, int y, const Font *font, ColorRef color, std::string_view text, const Rect *clip) override;
    void paint_fill(const Rect &r, ColorRef color, Rop2 rop) override;
    void paint_line(Point a, Point b, const Pen &pen, Rop2 rop) override;
    void paint_image(int id, const Rect &dst, const Rect *src, Rop rop) override;
    void paint_pixels(const PixelView &pixels, const Rect &dst, const Rect *src, Rop rop) override;
    void apply_clip(const Rect *clip) override;

private:
    const QFont &qfont(const Font *font) const;
    void use_rop2(Rop2 rop);
    void draw_qimage(const QImage &img, const Rect &dst, const Rect *src, Rop rop);

    QPainter &p_;
    const ImageRegistry *images_;
    int dpi_y_;
    bool raster_ops_;
    bool had_clip_;
    QRegion initial_clip_;
    mutable std::vector<std::pair<Font, QFont>> fonts_;
    mutable QFont default_font_;
    mutable bool have_default_ = false;
};

} // namespace qv

#endif
