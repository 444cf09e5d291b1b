// The "検証" page's plot of fitted against test recovery per step.
#include "qvbuild/check_plot.h"

#include "qvbuild/build_texts.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <cmath>

namespace qv::build {

namespace {
constexpr int kLeft = 48, kBottom = 36, kTop = 10, kRight = 22; // margins in pixels (a step's number fits right)
constexpr int kMark = 3;                                        // half the side of a point's square
constexpr qv::ColorRef kAxis = qv::rgb(0, 0, 0), kGrid = qv::rgb(200, 200, 200), kEqual = qv::rgb(128, 128, 128),
                       kPoint = qv::rgb(0, 64, 192);
} // namespace

PlotFrame::PlotFrame(const qv::Rect &area, double axismax) : max_(axismax > 0 ? axismax : 100)
{
    inner_ = {area.left + kLeft, area.top + kTop, std::max(area.left + kLeft + 1, area.right - kRight),
              std::max(area.top + kTop + 1, area.bottom - kBottom)};
}

qv::Point PlotFrame::at(double x, double y) const
{
    auto scale = [this](double v, int span) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0, max_) / max_ * span));
    };
    return {inner_.left + scale(x, inner_.width()), inner_.bottom - scale(y, inner_.bottom - inner_.top)};
}

void draw_check_plot(qv::Canvas &canvas, const qv::Rect &area, const ZWalkForwardPage &page)
{
    const qv::CanvasState saved = canvas.state();
    const PlotFrame frame(area, page.axismax());
    const qv::Rect &in = frame.inner();
    qv::Font face;
    face.face = "ＭＳ ゴシック";
    face.height = -12;
    canvas.select_font(&face);
    canvas.set_bk_mode(qv::BkMode::transparent);
    canvas.set_text_color(kAxis);

    // The grid and its tick texts every 50 %.
    for (double v = 0; v <= page.axismax() + 1e-9; v += 50) {
        const qv::Point p = frame.at(v, v);
        canvas.select_pen({kGrid, 1, qv::PenStyle::solid});
        canvas.line(p.x, in.top, p.x, in.bottom);
        canvas.line(in.left, p.y, in.right, p.y);
        const std::string tick = qv::format("%.0f%%", v);
        const qv::Size size = canvas.text_extent(tick);
        canvas.text_out(p.x - size.cx / 2, in.bottom + 3, tick);
        canvas.text_out(in.left - size.cx - 4, p.y - size.cy / 2, tick);
    }
    // Where fitted and test recovery are equal.
    canvas.select_pen({kEqual, 1, qv::PenStyle::dash});
    const qv::Point zero = frame.at(0, 0), top = frame.at(page.axismax(), page.axismax());
    canvas.line(zero.x, zero.y, top.x, top.y);
    canvas.frame_rect(in, kAxis);

    // The axis captions: the fitted recovery under the plot, the test
    // recovery at its upper left.
    const std::string_view across = BuildTexts::plot_fitted(), up = BuildTexts::plot_test();
    const qv::Size across_size = canvas.text_extent(across);
    canvas.text_out((in.left + in.right - across_size.cx) / 2, area.bottom - across_size.cy - 1, across);
    canvas.text_out(in.left + 4, in.top + 2, up);

    // One square a step with its number beside it.
    for (const ZWalkForwardPage::Point &pt : page.points()) {
        const qv::Point p = frame.at(pt.x, pt.y);
        canvas.fill_rect({p.x - kMark, p.y - kMark, p.x + kMark + 1, p.y + kMark + 1}, kPoint);
        canvas.set_text_color(kPoint);
        canvas.text_out(p.x + kMark + 2, p.y - kMark - 12, qv::format("%d", pt.step));
    }
    canvas.restore(saved);
}

} // namespace qv::build
