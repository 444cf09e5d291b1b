// Tables of text cells and pedigree charts.
#include "qvpage/page_model.h"

#include "qvutil/boundary.h"
#include "platform/cp932.h"

#include <algorithm>

using namespace qv::page;

namespace {

// Six double-byte characters: the table's character unit is a twelfth of it.
const char table_sample[] = "漢字漢字漢字";
// Twenty double-byte characters: the width of a pedigree box.
const char pedigree_sample[] = "漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢";

} // namespace

// Lays out an empty grid at the open line's current x and the page's y, and hands out a raw
// pointer to an item the line owns. The grid is finished before the line changes, so a failed
// allocation leaves the line as it was.
PageTable *MakeTable(PageObject *page, const qv::Font *font, int rows, int columns, const int *widths)
{
    if (!page || !page->line_open() || rows < 0 || columns < 0 || (columns > 0 && !widths))
        return nullptr;
    return qv::no_throw(
        [&]() -> PageTable * {
            PageLine &line = page->open_line();
            auto t = std::make_unique<PageTable>();
            t->font = font;
            t->rows = rows;
            t->columns = columns;
            t->widths.assign(widths, widths + columns);
            qv::Size s = measure(*page, font, table_sample);
            // Column widths count these units. The extra 1 makes a unit wider than a twelfth of
            // the sample: 72 gives 7.
            int u = s.cx / 12 + 1;
            int sh = s.cy;
            // Cells lie 6 pixels apart with 4 pixels around the grid. Widths {4, 6} at u = 7 give
            // 28 + 42 + 2 * 4 + 6 = 84, with cells at 4..32 and 38..80.
            int w = 2 * columns + 2;
            for (int c = 0; c < columns; ++c)
                w += t->widths[static_cast<std::size_t>(c)] * u + 4;
            int h = rows > 0 ? rows * (sh + 4) + 2 * rows + 2 : 2;
            t->rect = {line.x, page->y, line.x + w, page->y + h};
            t->cells.resize(static_cast<std::size_t>(rows) * columns);
            for (int r = 0; r < rows; ++r) {
                int top = t->rect.top + 4 + r * (sh + 6);
                int left = t->rect.left + 4;
                for (int c = 0; c < columns; ++c) {
                    int cw = t->widths[static_cast<std::size_t>(c)] * u;
                    TableCell &cell = t->cell(c, r);
                    cell.base = {left, top, left + cw, top + sh};
                    cell.rect = cell.base;
                    left += cw + 6;
                }
            }
            // Room is made first because it may throw. The changes to x, height and items after it
            // need no further allocation.
            line.items.reserve(line.items.size() + 1);
            line.x += w;
            line.height = std::max(line.height, h);
            PageTable *handle = t.get();
            line.items.push_back(std::move(t));
            return handle;
        },
        nullptr);
}

// Writes one item over the columns first to last of a row. The leftmost cell carries text, link
// and colours and is widened; the others are switched off.
int SetTableItemEx(PageObject *page, PageTable *table, const qv::Font *font, qv::ColorRef text, qv::ColorRef back,
                   int first_column, int last_column, int row, int align, int border, const char *item, int link_type,
                   const char *code1)
{
    if (!page || !table)
        return 0;
    if (first_column < 0 || last_column < 0 || first_column >= table->columns || last_column >= table->columns ||
        row < 0 || row >= table->rows)
        return 0;
    if (first_column > last_column)
        std::swap(first_column, last_column);
    return qv::no_throw(
        [&] {
            TableCell &cell = table->cell(first_column, row);
            // Copying the text and setting the link may run out of memory, so both come before the
            // cell's text and looks change; the old text then survives a failure.
            std::string copy = item ? item : "";
            set_link(*page, &cell.link, cell.base, link_type, code1, nullptr, copy);
            cell.text = std::move(copy);
            cell.used = 1;
            cell.font = font ? font : table->font;
            cell.text_color = text & 0xFFFFFF;
            cell.back_color = back & 0xFFFFFF;
            cell.align = align;
            cell.border = border;
            cell.last = last_column;
            // Starting again from the base rectangle lets a later, narrower item undo an earlier
            // span's width. Cells that span had covered stay unused until they are set themselves.
            cell.rect = cell.base;
            for (int c = first_column + 1; c <= last_column; ++c) {
                TableCell &under = table->cell(c, row);
                under.used = 0;
                // A cell under a span shows nothing, so it keeps no link either.
                if (under.link) {
                    remove_link(*page, under.link);
                    under.link = nullptr;
                }
            }
            cell.rect.right = table->cell(last_column, row).base.right;
            return 1;
        },
        0);
}

int SetTableItem(PageObject *page, PageTable *table, const qv::Font *font, qv::ColorRef text, qv::ColorRef back,
                 int column, int row, int align, int border, const char *item, int link_type, const char *code1)
{
    return SetTableItemEx(page, table, font, text, back, column, column, row, align, border, item, link_type, code1);
}

PedigreeTable *MakePedigreeTable(PageObject *page, const qv::Font *font)
{
    if (!page || !page->line_open())
        return nullptr;
    return qv::no_throw(
        [&]() -> PedigreeTable * {
            PageLine &line = page->open_line();
            auto p = std::make_unique<PedigreeTable>();
            p->font = font;
            qv::Size s = measure(*page, font, pedigree_sample);
            int cw = s.cx, ch = s.cy;
            int top = page->y;
            // The chart starts at x 0 whatever the line holds. Three boxes, two gaps of 6 and
            // margins of 4 make 3 * cw + 20; eight of the smallest boxes, seven gaps and the
            // margins make 8 * ch + 50.
            p->rect = {0, top, 3 * cw + 20, top + 8 * ch + 50};
            // Parents, grandparents, great-grandparents: equally tall columns.
            struct Gen {
                int first, count, x, h;
            };
            // A box in the first two columns is as tall as its two ancestors' boxes plus their
            // gap: with ch = 12 the heights are 66, 30 and 12, and each column is 138 tall. Box
            // indices run 0-1, 2-5 and 6-13.
            const Gen gens[] = {{0, 2, 4, 4 * ch + 18}, {2, 4, cw + 10, 2 * ch + 6}, {6, 8, 2 * cw + 16, ch}};
            for (const Gen &g : gens) {
                int y = top + 4;
                for (int i = 0; i < g.count; ++i) {
                    p->boxes[static_cast<std::size_t>(g.first + i)].rect = {g.x, y, g.x + cw, y + g.h};
                    y += g.h + 6;
                }
            }
            line.items.reserve(line.items.size() + 1);
            // x moves to the chart's right edge unless the line already reaches further, since the
            // chart was not placed at line.x.
            line.x = std::max(line.x, p->rect.right);
            line.height = std::max(line.height, p->rect.height());
            PedigreeTable *handle = p.get();
            line.items.push_back(std::move(p));
            return handle;
        },
        nullptr);
}

int SetPedigreeTableItem(PageObject *page, PedigreeTable *pedigree, const qv::Font *font, qv::ColorRef color, int box,
                         const char *text, int link_type, const char *code1)
{
    if (!page || !pedigree || box < 0 || box > 13)
        return 0;
    PedigreeBox &b = pedigree->boxes[static_cast<std::size_t>(box)];
    return qv::no_throw(
        [&] {
            std::string copy = qv::cp932_cut(text ? text : "", 127);
            set_link(*page, &b.link, b.rect, link_type, code1, nullptr, copy);
            b.text = std::move(copy);
            // A null font is kept as null here, where a table cell takes its table's font instead.
            b.font = font;
            b.color = color & 0xFFFFFF;
            return 1;
        },
        0);
}
