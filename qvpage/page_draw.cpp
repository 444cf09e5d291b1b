// Drawing a page into a viewport of a canvas.
#include "qvpage/page_model.h"

#include "qvutil/boundary.h"
#include "platform/cp932.h"

namespace qv::page {

// Draws a page tree into a viewport of a canvas, skipping items that lie outside it. DrawPage
// guards the canvas state and hands over to draw_page, which fills the background and then walks
// lines and items in order, sending each visible item to the function for its kind. Scroll offset
// and visible area travel in a Draw. A nested table calls draw_page again for each visible cell
// page, with offsets of its own.
void frame_edges(qv::Canvas &dc, const qv::Rect &r, qv::ColorRef top_left, qv::ColorRef bottom_right)
{
    // The edges stand on left, top, right and bottom themselves.
    dc.draw_3d_rect({r.left, r.top, r.right + 1, r.bottom + 1}, top_left, bottom_right);
}

// A bar without length, such as "##0", gives 0 and ordinary text gives -1, so a caller must tell
// the two apart. "##50" over a width of 120 gives 60.
int bar_width(std::string_view text, int w)
{
    if (text.size() < 2 || text[0] != '#' || text[1] != '#')
        return -1;
    long n = qv::to_long(text.substr(2));
    if (n <= 0)
        return 0;
    // The product is formed in long long, as a large width or number could overflow int before the
    // division.
    return static_cast<int>(static_cast<long long>(w) * n / 100);
}

void draw_cell_content(qv::Canvas &dc, const TableCell &cell, qv::Rect r)
{
    int bar = bar_width(cell.text, r.width());
    if (bar >= 0) {
        if (bar > 0)
            dc.fill_rect({r.left, r.top, r.left + bar, r.bottom}, dc.text_color());
        return;
    }
    if (cell.text.empty())
        return;
    int tw = dc.text_extent(cell.text).cx;
    // A text of width 61 in a cell of width 100 moves in by 19 on both sides, and r then serves as
    // the clipping box too. Centred or right-aligned text that is too wide keeps the left edge, so
    // its beginning stays in view.
    if (cell.align == 1) {
        int in = (r.width() - tw) / 2;
        if (in >= 0) {
            r.left += in;
            r.right -= in;
        }
    } else if (cell.align == 2 && tw <= r.width()) {
        r.left = r.right - tw;
    }
    dc.ext_text_out(r.left, r.top, qv::eto::clipped, &r, cell.text);
}

} // namespace qv::page

using namespace qv::page;

namespace {

// Page point (px, py) lands at (px - sx, py - sy) on the canvas. The viewport corner enters clip
// only: with sx 30 and x 10, clip starts at page position 40, which is drawn at 10.
struct Draw {
    qv::Canvas &dc;
    int sx, sy;
    qv::Rect clip; // page coordinates
    qv::Rect on_dc(const qv::Rect &r) const { return r.translated(-sx, -sy); }
    bool visible(const qv::Rect &r, int grow) const { return r.inflated(grow).intersects(clip); }
};

void draw_page(qv::Canvas &dc, int x, int y, int cx, int cy, int sx, int sy, PageObject &page);

void draw_text_item(const Draw &d, const TextItem &t)
{
    qv::Rect r = d.on_dc(t.rect);
    const qv::Font *old = d.dc.select_font(t.font);
    d.dc.set_text_color(t.color);
    d.dc.ext_text_out(r.left, r.top, qv::eto::clipped, &r, t.text);
    d.dc.select_font(old);
}

void draw_rule(const Draw &d, const PageObject &page, const RuleItem &rule)
{
    int y = rule.y - d.sy;
    d.dc.select_pen({page.shadow, 1});
    d.dc.line(-d.sx, y, page.width - d.sx, y);
    d.dc.select_pen({page.light, 1});
    d.dc.line(-d.sx, y + 1, page.width - d.sx, y + 1);
}

void draw_cell(const Draw &d, const PageObject &page, const TableCell &cell)
{
    // A cell from 10 to 50 gets a box from 8 to 52, which leaves two pixels around its text. The
    // frame is drawn after the fill, which would otherwise cover its left and top edges.
    qv::Rect box = d.on_dc(cell.rect.inflated(2));
    d.dc.fill_rect(box, cell.back_color);
    if (cell.border == 0)
        frame_edges(d.dc, box, page.light, page.shadow);
    else if (cell.border == 1)
        frame_edges(d.dc, box, page.shadow, page.light);
    else
        frame_edges(d.dc, box, cell.back_color, cell.back_color);
    const qv::Font *old = d.dc.select_font(cell.font);
    d.dc.set_text_color(cell.text_color);
    draw_cell_content(d.dc, cell, d.on_dc(cell.rect));
    d.dc.select_font(old);
}

void draw_table(const Draw &d, const PageObject &page, PageTable &t)
{
    bool drawn = false;
    for (int r = 0; r < t.rows; ++r) {
        // Without columns the cell vector is empty, and cell(0, r) would read outside it.
        if (t.columns == 0)
            break;
        // The first cell stands for its whole row in this test, so the cells of a row must share
        // top and bottom.
        qv::Rect band = t.cell(0, r).rect.inflated(2);
        if (band.bottom <= d.clip.top || band.top >= d.clip.bottom) {
            if (drawn)
                break; // the rows below the area end the table
            continue;
        }
        for (int c = 0; c < t.columns; ++c) {
            const TableCell &cell = t.cell(c, r);
            if (cell.used && d.visible(cell.rect, 2)) {
                draw_cell(d, page, cell);
                drawn = true;
            }
        }
    }
}

void draw_pedigree(const Draw &d, const PageObject &page, const PedigreeTable &p)
{
    frame_edges(d.dc, d.on_dc(p.rect), page.back, page.back);
    for (const auto &b : p.boxes)
        frame_edges(d.dc, d.on_dc(b.rect.inflated(2)), page.shadow, page.shadow);
    for (const auto &b : p.boxes) {
        if (b.text.empty())
            continue;
        const qv::Font *old = d.dc.select_font(b.font);
        d.dc.set_text_color(b.color);
        d.dc.draw_text(b.text, d.on_dc(b.rect), 0);
        d.dc.select_font(old);
    }
}

void draw_dtable(const Draw &d, const PageObject &page, DTable &t)
{
    frame_edges(d.dc, d.on_dc(t.rect), page.light, page.shadow);
    for (int r = 0; r < t.rows; ++r) {
        DTLine &row = t.lines[static_cast<std::size_t>(r)];
        for (int c = 0; c < row.columns; ++c) {
            DTColumn &cell = row.cells[static_cast<std::size_t>(c)];
            if (!cell.page || !d.visible(cell.rect, 1))
                continue;
            qv::Rect on = d.on_dc(cell.rect);
            // The cell page shows its own background and items inside the cell.
            d.dc.push_clip(on);
            // The offsets put the cell page's origin on the cell's corner: with sx 30 and a cell
            // at 100, on.left is 70 and the inner sx is -70, so the inner clip starts at page
            // position 0.
            draw_page(d.dc, on.left, on.top, on.width(), on.height(), d.sx - cell.rect.left, d.sy - cell.rect.top,
                      *cell.page);
            d.dc.pop_clip();
            // Drawn after the cell page, whose background would cover the left and top edges, and
            // after pop_clip, because the right and bottom edges stand just outside the cell's
            // area.
            frame_edges(d.dc, on, page.shadow, page.light);
        }
    }
}

void draw_background(qv::Canvas &dc, int x, int y, int cx, int cy, int sx, int sy, const PageObject &page)
{
    qv::Size tile;
    if (page.background > 0 && page.env.images && page.env.images->image_size(page.background, &tile) && tile.cx > 0 &&
        tile.cy > 0) {
        // Tiles anchored at the page origin, so that they scroll with the page.
        int x0 = ((sx + x) / tile.cx) * tile.cx - sx;
        int y0 = ((sy + y) / tile.cy) * tile.cy - sy;
        dc.push_clip({x, y, x + cx, y + cy});
        // The two extra tiles make up for the partly visible ones at both ends. With sx 130, x 10,
        // cx 100 and tiles 50 wide, x0 is -30 and four tiles reach 170, past the viewport's end at
        // 110.
        for (int j = 0; j < cy / tile.cy + 2; ++j)
            for (int i = 0; i < cx / tile.cx + 2; ++i) {
                int tx = x0 + i * tile.cx, ty = y0 + j * tile.cy;
                dc.draw_image(page.background, qv::Rect{tx, ty, tx + tile.cx, ty + tile.cy});
            }
        dc.pop_clip();
    } else {
        dc.fill_rect({x, y, x + cx, y + cy}, page.back);
    }
}

void draw_page(qv::Canvas &dc, int x, int y, int cx, int cy, int sx, int sy, PageObject &page)
{
    Draw d{dc, sx, sy, {sx + x, sy + y, sx + x + cx, sy + y + cy}};
    draw_background(dc, x, y, cx, cy, sx, sy, page);
    dc.set_bk_mode(qv::BkMode::transparent);
    for (auto &line : page.lines)
        for (auto &item : line.items) {
            // A rule is placed by its y and spans the page, so it is tested on a strip built from
            // these. Growing the strip by 1 takes in the second line at y + 1.
            if (item->kind == ItemKind::rule) {
                const auto &rule = static_cast<const RuleItem &>(*item);
                if (d.visible({0, rule.y, page.width, rule.y + 1}, 1))
                    draw_rule(d, page, rule);
                continue;
            }
            if (!d.visible(item->rect, 1))
                continue;
            switch (item->kind) {
            case ItemKind::text: draw_text_item(d, static_cast<const TextItem &>(*item)); break;
            case ItemKind::table: draw_table(d, page, static_cast<PageTable &>(*item)); break;
            case ItemKind::image: {
                const auto &im = static_cast<const ImageItem &>(*item);
                dc.draw_image(im.image, d.on_dc(im.rect));
                break;
            }
            case ItemKind::pedigree: draw_pedigree(d, page, static_cast<const PedigreeTable &>(*item)); break;
            case ItemKind::dtable: draw_dtable(d, page, static_cast<DTable &>(*item)); break;
            case ItemKind::rule: break;
            }
        }
}

} // namespace

void DrawPage(qv::Canvas *dc, int x, int y, int cx, int cy, int sx, int sy, PageObject *page)
{
    if (!dc || !page)
        return;
    qv::CanvasState saved = dc->state();
    // An exception ends the drawing but not this function, so the state saved above is put back
    // either way.
    qv::no_throw_void([&] { draw_page(*dc, x, y, cx, cy, sx, sy, *page); });
    dc->restore(saved);
}
