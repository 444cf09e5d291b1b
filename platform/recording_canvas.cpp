// A canvas that records what is drawn, for headless tests: every primitive
// becomes one operation with its colours, font and clip resolved.
#include "platform/recording_canvas.h"

#include <cstdio>

namespace qv {

// Turns drawing calls into a list of CanvasOp values in call order, without rasterising anything.
// The paint methods append to ops_, stamping each operation with the clip that apply_clip last
// set, so an entry can be read without replaying those before it. Measuring is passed on to the
// measurer, which like the image sizes is held by pointer and must outlive the canvas. ops_of,
// texts and dump only read the list.
RecordingCanvas::RecordingCanvas(const TextMeasurer *measurer, DeviceCaps caps, const ImageSizes *images)
    : measurer_(measurer ? measurer : &fixed_), caps_(caps), images_(images)
{
    // Replaced only when both are zero; a width of 0 with a height of 500 is kept as given.
    if (caps_.width == 0 && caps_.height == 0) {
        caps_.width = 1024;
        caps_.height = 768;
    }
}

Size RecordingCanvas::text_extent(const Font *font, std::string_view cp932) const
{
    return measurer_->text_extent(font, cp932);
}

FontMetrics RecordingCanvas::font_metrics(const Font *font) const { return measurer_->font_metrics(font); }

// A text's own rectangle can only narrow the canvas clip: 50,50,200,80 under a clip of 0,0,100,100
// gives 50,50,100,80. With neither present the result is empty, meaning unclipped.
std::optional<Rect> RecordingCanvas::cut_with(const Rect *own) const
{
    if (own && clip_)
        return clip_->intersected(*own);
    if (own)
        return *own;
    return clip_;
}

void RecordingCanvas::paint_text(int x, int y, const Font *font, ColorRef color, std::string_view text,
                                 const Rect *clip)
{
    CanvasOp op;
    op.kind = OpKind::text;
    op.at = {x, y};
    // Copied, because the view need not outlive the call.
    op.text = std::string(text);
    if (font)
        op.font = *font;
    op.color = color;
    op.cut = cut_with(clip);
    ops_.push_back(std::move(op));
}

void RecordingCanvas::paint_fill(const Rect &r, ColorRef color, Rop2 rop)
{
    CanvasOp op;
    op.kind = OpKind::fill;
    op.rect = r;
    op.color = color;
    op.rop2 = rop;
    op.cut = clip_;
    ops_.push_back(std::move(op));
}

void RecordingCanvas::paint_line(Point a, Point b, const Pen &pen, Rop2 rop)
{
    CanvasOp op;
    op.kind = OpKind::line;
    op.at = a;
    op.to = b;
    op.pen = pen;
    // Repeated from the pen so that dump and tests find a line's colour in the same field as a
    // fill's.
    op.color = pen.color;
    op.rop2 = rop;
    op.cut = clip_;
    ops_.push_back(std::move(op));
}

void RecordingCanvas::paint_image(int id, const Rect &dst, const Rect *src, Rop rop)
{
    CanvasOp op;
    op.kind = OpKind::image;
    op.image_id = id;
    op.rect = dst;
    Size sz;
    // An empty destination means the image's own size: a 32 by 16 image at 10,20 is recorded as
    // 10,20,42,36. Without a size source, or when the id is not found, the rectangle stays as
    // passed.
    if (dst.empty() && images_ && images_->image_size(id, &sz))
        op.rect = {dst.left, dst.top, dst.left + sz.cx, dst.top + sz.cy};
    if (src)
        op.src = *src;
    op.rop = rop;
    op.cut = clip_;
    ops_.push_back(std::move(op));
}

void RecordingCanvas::paint_pixels(const PixelView &pixels, const Rect &dst, const Rect *src, Rop rop)
{
    CanvasOp op;
    op.kind = OpKind::pixels;
    op.rect = dst;
    // A missing source part is recorded as the whole bitmap, so src is set on every pixels
    // operation, unlike images. The pixel data is not kept, only its depth and whether a mask was
    // given.
    op.src = src ? *src : Rect{0, 0, pixels.width, pixels.height};
    op.rop = rop;
    op.bit_count = pixels.bit_count;
    op.masked = pixels.mask != nullptr;
    op.cut = clip_;
    ops_.push_back(std::move(op));
}

// Operations already recorded keep their own copy of the earlier clip. The change is also an entry
// of its own, and clear() drops that entry but leaves the clip in force.
void RecordingCanvas::apply_clip(const Rect *clip)
{
    if (clip)
        clip_ = *clip;
    else
        clip_.reset();
    CanvasOp op;
    op.kind = OpKind::clip;
    op.has_clip = clip != nullptr;
    if (clip)
        op.rect = *clip;
    ops_.push_back(std::move(op));
}

std::vector<CanvasOp> RecordingCanvas::ops_of(OpKind kind) const
{
    std::vector<CanvasOp> out;
    for (const auto &op : ops_)
        if (op.kind == kind)
            out.push_back(op);
    return out;
}

std::vector<std::string> RecordingCanvas::texts() const
{
    std::vector<std::string> out;
    for (const auto &op : ops_)
        if (op.kind == OpKind::text)
            out.push_back(op.text);
    return out;
}

namespace {

std::string rect_text(const Rect &r)
{
    // Four ints of at most 11 characters, three commas and the terminator need 48 bytes.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
    return buf;
}

// The digits run blue, green, red, as ColorRef stores them: pure red prints as 0000FF. The mask
// keeps the width at six.
std::string color_text(ColorRef c)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(c & 0xFFFFFF));
    return buf;
}

} // namespace

// Golden files depend on this exact format, so any change to it alters them. Only text lines print
// the clip stamped on the operation, and an image's raster operation is not printed; tests that
// need those read ops().
std::string RecordingCanvas::dump() const
{
    std::string out;
    char buf[96];
    for (const auto &op : ops_) {
        switch (op.kind) {
        case OpKind::text:
            std::snprintf(buf, sizeof buf, "text %d,%d c=", op.at.x, op.at.y);
            out += buf + color_text(op.color);
            if (op.font) {
                std::snprintf(buf, sizeof buf, " h=%d w=%d wt=%d e=%d", op.font->height, op.font->width,
                              op.font->weight, op.font->escapement);
                // Face and text are appended as strings, never through buf, so their length is not
                // limited by it.
                out += " f=\"" + op.font->face + "\"" + buf;
            }
            if (op.cut)
                out += " clip=" + rect_text(*op.cut);
            out += " \"" + op.text + "\"";
            break;
        case OpKind::fill:
            out += "fill " + rect_text(op.rect) + " c=" + color_text(op.color);
            // Any mode other than copy is printed as xor.
            if (op.rop2 != Rop2::copy)
                out += " xor";
            break;
        case OpKind::line:
            std::snprintf(buf, sizeof buf, "line %d,%d-%d,%d w=%d c=", op.at.x, op.at.y, op.to.x, op.to.y,
                          op.pen.width);
            out += buf + color_text(op.color);
            if (op.rop2 != Rop2::copy)
                out += " xor";
            break;
        case OpKind::image:
            std::snprintf(buf, sizeof buf, "image %d ", op.image_id);
            out += buf + rect_text(op.rect);
            if (op.src)
                out += " src=" + rect_text(*op.src);
            break;
        case OpKind::pixels:
            out += "pixels " + rect_text(op.rect);
            if (op.src)
                out += " src=" + rect_text(*op.src);
            if (op.rop != Rop::srccopy) {
                std::snprintf(buf, sizeof buf, " rop=%08X", static_cast<unsigned>(op.rop));
                out += buf;
            }
            if (op.masked)
                out += " masked";
            break;
        case OpKind::clip: out += op.has_clip ? "clip " + rect_text(op.rect) : std::string("clip none"); break;
        }
        out += '\n';
    }
    return out;
}

} // namespace qv
