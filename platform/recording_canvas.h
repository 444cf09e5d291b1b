// A canvas that records what is drawn, for headless tests: every primitive
// becomes one operation with its colours, font and clip resolved.
#ifndef PLATFORM_RECORDING_CANVAS_H
#define PLATFORM_RECORDING_CANVAS_H

#include "platform/canvas.h"

#include <optional>
#include <string>
#include <vector>

namespace qv {

enum class OpKind { text, fill, line, image, pixels, clip };

struct CanvasOp {
    OpKind kind = OpKind::text;
    Point at;                 // text: top-left of the cell; line: start
    Point to;                 // line: end (left out)
    Rect rect;                // fill, image, pixels: destination; clip: the clip
    std::optional<Rect> src;  // image, pixels: source part
    std::optional<Rect> cut;  // text, fill, line, image: the clip in force (with a text's own)
    std::string text;         // CP932
    std::optional<Font> font; // text: the font (none: the default font)
    ColorRef color = 0;       // text, fill, line
    Pen pen;                  // line
    Rop2 rop2 = Rop2::copy;   // fill, line
    Rop rop = Rop::srccopy;   // image, pixels
    int image_id = 0;         // image
    bool has_clip = false;    // clip: false when the clip was removed
    int bit_count = 0;        // pixels: bits per pixel of the source
    bool masked = false;      // pixels: drawn through a mask
};

class RecordingCanvas : public Canvas {
public:
    // measurer: how texts measure (a FixedPitchMeasurer when null); images:
    // the sizes of images drawn at their own size (may be null).
    explicit RecordingCanvas(const TextMeasurer *measurer = nullptr, DeviceCaps caps = {},
                             const ImageSizes *images = nullptr);

    const std::vector<CanvasOp> &ops() const { return ops_; }
    std::vector<CanvasOp> ops_of(OpKind kind) const;
    // The texts drawn, in order.
    std::vector<std::string> texts() const;
    void clear() { ops_.clear(); }
    // One line per operation (CP932), for golden files.
    std::string dump() const;

    Size text_extent(const Font *font, std::string_view cp932) const override;
    FontMetrics font_metrics(const Font *font) const override;
    DeviceCaps device_caps() const override { return caps_; }
    using Canvas::text_extent;

protected:
    void paint_text(int x, int y, const Font *font, ColorRef color, std::string_view text, const Rect *clip) override;
    void paint_fill(const Rect &r, ColorRef color, Rop2 rop) override;
    void paint_line(Point a, Point b, const Pen &pen, Rop2 rop) override;
    void paint_image(int id, const Rect &dst, const Rect *src, Rop rop) override;
    void paint_pixels(const PixelView &pixels, const Rect &dst, const Rect *src, Rop rop) override;
    void apply_clip(const Rect *clip) override;

private:
    std::optional<Rect> cut_with(const Rect *own) const;

    FixedPitchMeasurer fixed_;
    const TextMeasurer *measurer_;
    DeviceCaps caps_;
    const ImageSizes *images_;
    std::optional<Rect> clip_;
    std::vector<CanvasOp> ops_;
};

} // namespace qv

#endif
