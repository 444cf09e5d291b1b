// The category graph's arithmetic and painting, and the legend's.
#include "qvtheory/item_graph.h"

#include <cstdint>

namespace qv::theory {

// Turns the seven category values into coloured bands on a canvas and draws the legend that
// explains them. paint_graph gets its pixel widths from graph_widths and lays the bands side by
// side from the left edge. paint_legend measures one cell with legend_cell, then places each entry
// with legend_position. Both painters ask TheoryTexts::colour with the same category index, so a
// band and its legend box match.
CategoryValues graph_widths(const CategoryValues &values, int width)
{
    CategoryValues widths{};
    std::int64_t sum = 0;
    for (int v : values)
        sum += v > 0 ? v : 0;
    if (sum <= 0 || width <= 0)
        return widths;
    int used = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        // The product is taken in 64 bits, as a large value times the width could overflow int.
        // Truncation leaves pixels over: {1, 1, 1} at 271 gives 90 each, and the one left goes to
        // category 0.
        widths[i] = static_cast<int>(static_cast<std::int64_t>(values[i] > 0 ? values[i] : 0) * width / sum);
        used += widths[i];
    }
    int left = width - used;
    // Some band is wider than 0 whenever the sum is positive, so this ends.
    for (std::size_t i = 0; left > 0; i = (i + 1) % widths.size()) {
        if (widths[i] == 0)
            continue;
        ++widths[i];
        --left;
    }
    return widths;
}

void paint_graph(Canvas &canvas, const Rect &client, const CategoryValues &values)
{
    const CategoryValues widths = graph_widths(values, client.right - client.left);
    int x = client.left;
    bool any = false;
    for (int c = 0; c < kCategories; ++c) {
        const int w = widths[static_cast<std::size_t>(c)];
        if (w == 0)
            continue;
        any = true;
        canvas.fill_rect({x, client.top, x + w, client.bottom}, TheoryTexts::colour(c));
        x += w;
    }
    if (!any)
        canvas.fill_rect(client, rgb(0, 0, 0));
}

int legend_cell(const Canvas &canvas, const Font *font)
{
    const Size size = canvas.text_extent(font, "■");
    return size.cx > size.cy ? size.cx : size.cy;
}

Point legend_position(int category, int s)
{
    if (category < 4)
        return {category * 6 * s, 0};
    return {(category - 4) * 6 * s, s};
}

void paint_legend(Canvas &canvas, const Font *font)
{
    const int s = legend_cell(canvas, font);
    // The previous font and background mode are kept and put back at the end, so the caller's
    // later drawing is unaffected.
    const Font *old = canvas.select_font(font);
    const BkMode mode = canvas.set_bk_mode(BkMode::transparent);
    for (int c = 0; c < kCategories; ++c) {
        const Point at = legend_position(c, s);
        const Rect box{at.x, at.y, at.x + s, at.y + s};
        canvas.fill_rect(box, TheoryTexts::colour(c));
        canvas.draw_edge(box, edge::etched, bf::rect);
        canvas.text_out(at.x + s, at.y, TheoryTexts::legend(c));
    }
    canvas.set_bk_mode(mode);
    canvas.select_font(old);
}

} // namespace qv::theory
