// The "検証" page's plot drawn on a canvas: the best genome's recovery on
// the fitted races across against the theory's on the test races up, one
// marked point a step with its number, the line where the two are equal
// (a theory above it tested better than it fitted), and the axes from 0 to
// the page model's axismax with a tick every 50 %. Compiled as CP932 so
// that the Qt page paints it through qv::QtCanvas and tests record it.
// Private to qvbuild and its tests.
#ifndef QVBUILD_CHECK_PLOT_H
#define QVBUILD_CHECK_PLOT_H

#include "platform/canvas.h"
#include "qvmodel/theory/ZWalkForwardPage.h"

namespace qv::build {

// Where the plot puts a value pair (percent) inside area; the plot area is
// area less the margins for the tick texts and axis captions.
class PlotFrame {
public:
    PlotFrame(const qv::Rect &area, double axismax);
    const qv::Rect &inner() const { return inner_; }
    qv::Point at(double x, double y) const;

private:
    qv::Rect inner_;
    double max_;
};

// Draws the plot of page into area; a page without points gets the axes
// alone. The canvas's state is left as it was.
void draw_check_plot(qv::Canvas &canvas, const qv::Rect &area, const ZWalkForwardPage &page);

} // namespace qv::build

#endif
