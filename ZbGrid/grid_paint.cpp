// Painting the grid on a canvas.
#include "ZbGrid/grid_model.h"

#include <algorithm>

namespace qv::grid {

namespace {

constexpr qv::ColorRef kWhite = 0xFFFFFF;
// The high byte of the value is blue, so 0xFF0000 is pure blue and 0xFFA0A0 a paler one.
constexpr qv::ColorRef kFrameFocused = 0xFF0000; // blue
constexpr qv::ColorRef kFrameIdle = 0xFFA0A0;    // light blue

} // namespace

// Paints only what the cell itself holds. Draw puts the row line down before calling this and adds
// the frozen border and the frame afterwards.
void GridModel::DrawCell(qv::Canvas &canvas, const ColumnSlot &slot, int top, const CZbCellData &cell)
{
    qv::Rect r{slot.x, top, slot.x + slot.width, top + RowHeight()};
    // The fill stays one pixel inside the cell, so the row line already drawn along the bottom
    // edge remains visible.
    if (cell.back_color != kNoFill)
        canvas.fill_rect(r.inflated(-1), qv::resolve_color(cell.back_color));
    switch (cell.kind) {
    case CellKind::Picture: {
        int id = qv::grid::picture_id(cell);
        qv::Size size;
        // The size is needed for centring, so an id of 0 or less, no size source or a failed
        // lookup leaves just the fill.
        if (id > 0 && image_sizes_ && image_sizes_->image_size(id, &size)) {
            // Centred, and kept inside its cell.
            canvas.push_clip(r);
            canvas.draw_image(id, r.left + (r.width() - size.cx) / 2, r.top + (r.height() - size.cy) / 2);
            canvas.pop_clip();
        }
        break;
    }
    case CellKind::Bar: {
        int n = qv::grid::bar_percent(cell);
        if (n > 0) {
            // The bar is about half a header high and centred, however tall the row is. A row of
            // 40 with a header of 20 gives a gap of 20 - 5 = 15 above and below, leaving 10 for
            // the bar.
            int g = RowHeight() / 2 - HeaderHeight() / 4;
            canvas.fill_rect({r.left + 1, r.top + g, r.left + 1 + (r.width() - 2) * n / 100, r.bottom - g},
                             qv::resolve_color(cell.text_color));
        }
        break;
    }
    case CellKind::Text: {
        if (cell.text.empty())
            break;
        // Line breaks count only when rows have several lines and the text contains one. That case
        // keeps just the alignment bits, because the singleline flag would force the text onto one
        // line.
        unsigned format = GetCellLine() <= 1 || cell.text.find('\n') == std::string::npos
                              ? cell.format | GetDefCellFormat() | qv::dt::singleline | qv::dt::noprefix
                              : (cell.format & qv::dt::align_mask) | qv::dt::noprefix;
        canvas.select_font(cell.bold ? &bold_font_ : &normal_font_);
        canvas.set_text_color(qv::resolve_color(cell.text_color));
        canvas.draw_text(cell.text, r.inflated(-2), format);
        break;
    }
    }
}

// The bold font decides the height for both fonts; without a measurer the result is 0.
int GridModel::MeasureTextHeight() { return measurer_ ? measurer_->font_metrics(&bold_font_).height : 0; }

int GridModel::MeasureTextWidth(std::string_view text, bool bold)
{
    return measurer_ ? measurer_->text_extent(bold ? &bold_font_ : &normal_font_, text).cx : 0;
}

// Paints from back to front inside the update rectangle: backgrounds, header, rows, frame, resize
// line. Both exits must pop the clip and restore the saved canvas state.
void GridModel::Draw(qv::Canvas &canvas, const qv::Rect &update)
{
    qv::CanvasState saved = canvas.state();
    const qv::ColorRef shadow = qv::sys_color(qv::sys_btn_shadow);
    const qv::ColorRef face = qv::sys_color(qv::sys_btn_face);
    const qv::ColorRef button_text = qv::sys_color(qv::sys_btn_text);
    int cw = ClientWidth(), ch = ClientHeight();
    canvas.push_clip(update);
    canvas.select_font(&normal_font_);
    canvas.set_bk_mode(qv::BkMode::transparent);

    if (GetRowCount() <= 0 || GetColCount() <= 0) {
        canvas.fill_rect(update, shadow);
        canvas.pop_clip();
        canvas.restore(saved);
        return;
    }

    std::vector<ColumnSlot> columns = ColumnLayout();
    int x_end = columns.empty() ? 0 : columns.back().x + columns.back().width;
    // Row 0 is the header, so the rows from TopRow to the end number count minus TopRow. With 10
    // rows, top row 3, header 20 and row height 18, the end is 20 + 7 * 18 = 146.
    int y_end = std::min(ch, HeaderHeight() + static_cast<int>(GetRowCount() - TopRow()) * RowHeight());
    if (GetRowCount() > 1)
        canvas.fill_rect(qv::Rect{0, HeaderHeight(), x_end, y_end}.intersected(update), kWhite);
    qv::Rect right_part{std::max(update.left, x_end), update.top, update.right, update.bottom};
    if (!right_part.empty())
        canvas.fill_rect(right_part, shadow);
    // Ends at x_end because the strip to the right is already filled over its full height.
    qv::Rect below{update.left, std::max(update.top, y_end), std::min(update.right, x_end), update.bottom};
    if (!below.empty())
        canvas.fill_rect(below, shadow);

    // Header row.
    for (const ColumnSlot &s : columns) {
        qv::Rect r{s.x, 0, s.x + s.width, HeaderHeight()};
        if (!r.intersects(update))
            continue;
        const CZbCellData &cell = DisplayCell(0, s.col);
        canvas.fill_rect(r, face);
        canvas.draw_edge(r, qv::edge::raised, qv::bf::rect | qv::bf::soft);
        canvas.select_font(cell.bold ? &bold_font_ : &normal_font_);
        canvas.set_text_color(button_text);
        canvas.draw_text(cell.text, r.inflated(-2),
                         (cell.format & qv::dt::align_mask) | qv::dt::vcenter | qv::dt::singleline | qv::dt::noprefix);
    }

    // Data rows from the top row.
    long frozen = GetFixColCount();
    for (long row = TopRow(); row < GetRowCount(); ++row) {
        int top = RowTop(row);
        if (top >= ch)
            break;
        int bottom = top + RowHeight();
        if (bottom <= update.top || top >= update.bottom)
            continue;
        // The frame row gets its line from the frame block below, at the same height but in the
        // frame's colour, while the frame is shown.
        if (row != FrameRow()) {
            canvas.select_pen({shadow, 1, qv::PenStyle::solid});
            canvas.line(0, bottom - 1, cw, bottom - 1);
        }
        for (const ColumnSlot &s : columns) {
            qv::Rect r{s.x, top, s.x + s.width, bottom};
            if (!r.intersects(update))
                continue;
            DrawCell(canvas, s, top, DisplayCell(row, s.col));
            if (s.col == frozen - 1) {
                canvas.select_pen({shadow, 1, qv::PenStyle::solid});
                canvas.line(r.right - 1, top, r.right - 1, bottom);
            }
        }
    }

    // The current-cell frame and its line across the client.
    qv::Rect band = FrameBand();
    // The band needs only a visible row, while FrameRect is also empty when the current column is
    // not laid out. The line can therefore appear without the box.
    if (FrameShown() && !band.empty()) {
        qv::ColorRef c = focus_ ? kFrameFocused : kFrameIdle;
        qv::Rect frame = FrameRect();
        if (!frame.empty())
            canvas.frame_rect(frame, c);
        canvas.select_pen({c, 1, qv::PenStyle::solid});
        canvas.line(0, band.bottom - 1, cw, band.bottom - 1);
    }

    // The line that follows a column resize.
    if (Resizing()) {
        canvas.select_pen({kWhite, 1, qv::PenStyle::solid});
        // Xor with white inverts what is already painted, so the line shows on light and dark
        // alike. It has to come last, or later painting would cover it.
        canvas.set_rop2(qv::Rop2::xor_pen);
        canvas.line(ResizeLastX(), 0, ResizeLastX(), ch);
    }
    canvas.pop_clip();
    canvas.restore(saved);
}

} // namespace qv::grid
