// Printing a screen page on a printer canvas: lengths scaled by the
// magnification, each screen font replaced by its paired printer font.
#include "qvpage/page_model.h"

#include "qvutil/boundary.h"

#include <algorithm>
#include <cstdlib>

using namespace qv::page;

namespace {

// Prints a page tree on a printer canvas, walking its lines and items in order. PrintPage guards
// the canvas state and calls print_page, which keeps the running position in a Printer and is
// called again by print_dtable for cell pages. Texts, rules and nested tables go to their scaled
// screen places, while tables and pedigrees are sized from the printed extent of a sample text and
// stand at the running position. Without colour, backgrounds are left out and lines are drawn in
// 0.
const char table_sample[] = "1997/ 8/24　3新潟 6 11R"; // 23 bytes
const char pedigree_sample[] = "漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢";

int p(int pixels) { return d2p(nullptr, pixels); }

// origin_x and origin_y stay fixed for a page, while x and y move on with the items, all in
// printer units. page_width is still in screen pixels and is scaled where it is used.
struct Printer {
    qv::Canvas &dc;
    bool color;
    const PageObject &page;
    int origin_x, origin_y;
    int x, y;
    int line_height = 0;
    int page_width;

    qv::ColorRef line_color(qv::ColorRef c) const { return color ? c : 0; }
    // Selects the printer font paired with a screen font; without a pair the
    // context keeps its own. Returns what to restore.
    const qv::Font *select(const qv::Font *screen) const
    {
        bool found;
        const qv::Font *pf = printer_font_of(screen, &found);
        const qv::Font *old = dc.font();
        if (found)
            dc.select_font(pf);
        return old;
    }
    qv::Size printed(std::string_view text) const
    {
        // calcrect only measures and writes the extent into r; noprefix makes an ampersand count
        // as an ordinary character.
        qv::Rect r{0, 0, 0, 0};
        dc.draw_text(text, r, qv::dt::calcrect | qv::dt::singleline | qv::dt::noprefix);
        return {r.width(), r.height()};
    }
    void frame(const qv::Rect &r, bool raised) const
    {
        qv::ColorRef tl = line_color(raised ? page.light : page.shadow);
        qv::ColorRef br = line_color(raised ? page.shadow : page.light);
        dc.draw_3d_rect(r, tl, br);
    }
};

void print_page(qv::Canvas &dc, int x, int y, bool color, const PageObject &page, int width, int height);

void print_text(Printer &pr, const TextItem &t)
{
    const qv::Font *old = pr.select(t.font);
    if (pr.color)
        pr.dc.set_text_color(t.color);
    pr.dc.text_out(pr.origin_x + p(t.rect.left), pr.origin_y + p(t.rect.top), t.text);
    // Measured before the old font returns, so that x moves on by the width in the printer font.
    qv::Size s = pr.printed(t.text);
    pr.x += s.cx;
    pr.line_height = std::max(pr.line_height, s.cy);
    pr.dc.select_font(old);
}

void print_rule(Printer &pr, const RuleItem &rule)
{
    int len = p(pr.page_width), d = p(1);
    int y = pr.origin_y + p(rule.y);
    pr.dc.select_pen({pr.line_color(pr.page.shadow), 0});
    pr.dc.line(pr.origin_x, y, pr.origin_x + len, y);
    pr.dc.select_pen({pr.line_color(pr.page.light), 0});
    pr.dc.line(pr.origin_x, y + d, pr.origin_x + len, y + d);
}

void print_cell_text(Printer &pr, const TableCell &cell, const qv::Rect &r)
{
    const qv::Font *old = pr.select(cell.font);
    if (pr.color)
        pr.dc.set_text_color(cell.text_color);
    draw_cell_content(pr.dc, cell, r);
    pr.dc.select_font(old);
}

void print_table(Printer &pr, const PageTable &t)
{
    int d = p(1);
    const qv::Font *old = pr.select(t.font);
    qv::Size s = pr.printed(table_sample);
    pr.dc.select_font(old);
    // With d 4 and a sample of 460 by 40, u is 20 + 6 = 26 and cell_h is 56. A column of width 10
    // then takes 260 + 16 = 276.
    int u = s.cx / 23 + static_cast<int>(1.5 * d);
    int cell_h = s.cy + 4 * d;
    // Every column keeps its place, set or not, as on the screen.
    std::vector<int> col_x(static_cast<std::size_t>(t.columns) + 1);
    std::vector<int> col_w(static_cast<std::size_t>(t.columns));
    int cx = pr.x + 2 * d;
    for (int c = 0; c < t.columns; ++c) {
        col_x[static_cast<std::size_t>(c)] = cx;
        col_w[static_cast<std::size_t>(c)] = u * t.widths[static_cast<std::size_t>(c)] + 4 * d;
        cx += col_w[static_cast<std::size_t>(c)] + 2 * d;
    }
    int width = cx - pr.x;
    if (t.columns == 0)
        width = 4 * d;
    // Three rows of 56 with d 4 give 168 + 32 = 200: a gap of 2 * d above, between and below the
    // rows.
    int height = t.rows * cell_h + 2 * d * (t.rows + 1);
    pr.frame({pr.x, pr.y, pr.x + width, pr.y + height}, true);
    for (int r = 0; r < t.rows; ++r) {
        int top = pr.y + 2 * d + r * (cell_h + 2 * d);
        for (int c = 0; c < t.columns; ++c) {
            // cell() is not const, hence the cast; the table is only read here.
            const TableCell &cell = const_cast<PageTable &>(t).cell(c, r);
            if (!cell.used)
                continue;
            // last starts out as 0, so for a cell in column 2 the clamp gives 2 and the box ends
            // with its own column. It also keeps a span from running past the last column.
            int last = std::clamp(cell.last, c, t.columns - 1);
            qv::Rect box{col_x[static_cast<std::size_t>(c)], top,
                         col_x[static_cast<std::size_t>(last)] + col_w[static_cast<std::size_t>(last)], top + cell_h};
            pr.frame(box, cell.border == 0);
            qv::Rect inner = box.inflated(-d);
            if (pr.color)
                pr.dc.fill_rect(inner, cell.back_color);
            print_cell_text(pr, cell, inner);
        }
    }
    pr.x += width;
    // The next line starts below the table, as on the screen.
    pr.line_height = std::max(pr.line_height, height);
}

void print_pedigree(Printer &pr, const PedigreeTable &ped)
{
    int d = p(1);
    const qv::Font *old = pr.select(ped.font);
    qv::Size s = pr.printed(pedigree_sample);
    pr.dc.select_font(old);
    int cw = s.cx + 2 * d, ch = s.cy + 2 * d;
    qv::Rect outer{pr.x, pr.y, pr.x + 3 * cw + 20 * d, pr.y + 8 * ch + 50 * d};
    if (pr.color)
        pr.dc.frame_rect(outer, pr.page.back);
    struct Gen {
        int first, count, x, h;
    };
    // Each generation fills 8 * ch + 42 * d with its gaps: 2 boxes of 4 * ch + 18 * d and one gap
    // of 6 * d, or 8 boxes of ch and seven gaps. With 4 * d above and below, this makes up the
    // height of outer, so a change to one of these numbers must keep the sums equal.
    const Gen gens[] = {
        {0, 2, 4 * d, 4 * ch + 18 * d}, {2, 4, cw + 10 * d, 2 * ch + 6 * d}, {6, 8, 2 * cw + 16 * d, ch}};
    for (const Gen &g : gens) {
        int y = outer.top + 4 * d;
        for (int i = 0; i < g.count; ++i) {
            const PedigreeBox &b = ped.boxes[static_cast<std::size_t>(g.first + i)];
            qv::Rect box{outer.left + g.x, y, outer.left + g.x + cw, y + g.h};
            pr.frame(box.inflated(2 * d), false);
            if (!b.text.empty()) {
                const qv::Font *o = pr.select(b.font);
                if (pr.color)
                    pr.dc.set_text_color(b.color);
                pr.dc.draw_text(b.text, box, 0);
                pr.dc.select_font(o);
            }
            // The frames reach 2 * d out of their boxes on each side, so 2 * d of this gap stays
            // free between them.
            y += g.h + 6 * d;
        }
    }
    pr.x = std::max(pr.x, outer.right);
    pr.line_height = outer.height();
}

void print_dtable(Printer &pr, const DTable &t)
{
    auto scaled = [&](const qv::Rect &r) {
        return qv::Rect{pr.origin_x + p(r.left), pr.origin_y + p(r.top), pr.origin_x + p(r.right),
                        pr.origin_y + p(r.bottom)};
    };
    // The running position is left alone in this function; print_page moves down by the line's
    // scaled screen height, which EndDTable set from the table's.
    pr.frame(scaled(t.rect), true);
    for (int r = 0; r < t.rows; ++r) {
        const DTLine &row = t.lines[static_cast<std::size_t>(r)];
        for (int c = 0; c < row.columns; ++c) {
            const DTColumn &cell = row.cells[static_cast<std::size_t>(c)];
            if (!cell.page)
                continue;
            qv::Rect at = scaled(cell.rect);
            // Width and height go over in screen pixels, because print_page scales them itself.
            print_page(pr.dc, at.left, at.top, pr.color, *cell.page, cell.rect.width(), cell.rect.height());
            // Comes after the cell page, whose background fill would cover the frame.
            pr.frame(at, false);
        }
    }
}

void print_page(qv::Canvas &dc, int x, int y, bool color, const PageObject &page, int width, int height)
{
    Printer pr{dc, color, page, x, y, x, y, 0, width};
    if (color && page.back != 0xFFFFFF) {
        int ax = std::abs(x), ay = std::abs(y);
        dc.fill_rect({ax, ay, ax + p(width), ay + p(height)}, page.back);
    }
    dc.set_bk_mode(qv::BkMode::transparent);
    for (const auto &line : page.lines) {
        for (const auto &item : line.items) {
            switch (item->kind) {
            case ItemKind::text: print_text(pr, static_cast<const TextItem &>(*item)); break;
            case ItemKind::rule: print_rule(pr, static_cast<const RuleItem &>(*item)); break;
            case ItemKind::image: break; // images are not printed
            case ItemKind::table: print_table(pr, static_cast<const PageTable &>(*item)); break;
            case ItemKind::pedigree: print_pedigree(pr, static_cast<const PedigreeTable &>(*item)); break;
            case ItemKind::dtable: print_dtable(pr, static_cast<const DTable &>(*item)); break;
            }
        }
        // A line moves the position down at least by its scaled screen height,
        // so that what follows a rule or a table does not print over it.
        pr.x = pr.origin_x;
        pr.y += std::max(pr.line_height, p(line.height));
        pr.line_height = 0;
    }
}

} // namespace

void PrintPage(qv::Canvas *printer, int x, int y, int color, PageObject *page)
{
    if (!printer || !page)
        return;
    qv::CanvasState saved = printer->state();
    // The printing code gives text places as upper left corners, so the alignment must match them
    // whatever the caller had set. It is changed after the state is saved, so that restore can put
    // it back.
    printer->set_text_align(qv::ta::left | qv::ta::top);
    qv::no_throw_void([&] { print_page(*printer, x, y, color != 0, *page, page->width, page->height); });
    printer->restore(saved);
}
