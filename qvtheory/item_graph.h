// The category graph and its legend, drawn on a canvas from their model:
// the widths of the seven category bands of a bar, the legend's grid of
// boxes and texts, and the painting of both.
// Private to qvtheory and its tests.
#ifndef QVTHEORY_ITEM_GRAPH_H
#define QVTHEORY_ITEM_GRAPH_H

#include "qvtheory/theory_texts.h"
#include "platform/canvas.h"

#include <array>

namespace qv::theory {

using CategoryValues = std::array<int, kCategories>;

// The band widths of a bar `width` pixels wide: value × width / sum,
// truncated, then the remainder one pixel at a time over the categories 0, 1,
// ..., 6, 0, ... whose width is not 0. All 0 when the sum is 0 (or the values
// are not positive).
CategoryValues graph_widths(const CategoryValues &values, int width);

// The bar in the rectangle: black when the sum is 0, else the bands from
// the left in the category colours.
void paint_graph(Canvas &canvas, const Rect &client, const CategoryValues &values);

// The legend's box size: the larger of the width and the height of "■" in
// the font.
int legend_cell(const Canvas &canvas, const Font *font);
// The top-left corner of category c's entry on a grid of cell s: row 0
// holds categories 0 to 3 at x = 0, 6s, 12s, 18s; row s categories 4 to 6.
Point legend_position(int category, int s);
// The seven boxes with an etched edge and the texts beside them.
void paint_legend(Canvas &canvas, const Font *font);

} // namespace qv::theory

#endif
