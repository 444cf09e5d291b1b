// Nested tables: rows of cells that are pages themselves.
#include "qvpage/page_model.h"

#include "qvutil/boundary.h"

#include <algorithm>

using namespace qv::page;

// Builds a table whose cells are whole pages, row by row, and lays it out at the end. The calls go
// BeginDTable, then BeginNewDTLine and EndDTLine around each row, with BeginDTColumn and
// EndDTColumn around each cell, and last EndDTable. Beginning a row or cell only prepares the next
// slot; ending it records the sizes and advances the count, so one that is not ended is left out.
// EndDTable turns the collected widths and heights into rectangles and copies the cells' links to
// the parent page.
DTable *BeginDTable(PageObject *page)
{
    if (!page || !page->line_open())
        return nullptr;
    return qv::no_throw(
        [&] {
            PageLine &line = page->open_line();
            auto t = std::make_unique<DTable>();
            t->parent = page;
            t->rect = {line.x, page->y, line.x, page->y};
            for (auto &row : t->lines)
                row.table = t.get();
            DTable *handle = t.get();
            line.items.push_back(std::move(t));
            return handle;
        },
        nullptr);
}

DTLine *BeginNewDTLine(DTable *table)
{
    if (!table || table->rows >= dtable_max_rows)
        return nullptr;
    DTLine &row = table->lines[static_cast<std::size_t>(table->rows)];
    // A row opened again starts over; the pages of its earlier cells go.
    for (auto &cell : row.cells)
        cell.page.reset();
    row.columns = 0;
    row.height = 0;
    row.widths.fill(0);
    return &row;
}

DTColumn *BeginDTColumn(DTLine *row, const char *background, qv::ColorRef back, qv::ColorRef light, qv::ColorRef shadow)
{
    if (!row || !row->table || row->columns >= dtable_max_columns)
        return nullptr;
    DTColumn &cell = row->cells[static_cast<std::size_t>(row->columns)];
    return qv::no_throw(
        [&] {
            // The cell page takes over the parent's env, so both measure text and images alike.
            cell.page = make_page(row->table->parent->env, background, back, light, shadow);
            cell.row = row;
            cell.index = row->columns;
            cell.rect = {};
            return &cell;
        },
        nullptr);
}

PageObject *GetDTColumnPageHandle(DTColumn *cell) { return cell ? cell->page.get() : nullptr; }

void EndDTColumn(DTColumn *cell)
{
    // The page's size is read here, so the cell must be filled before this call. Once the cell is
    // counted, index and columns differ, so a second call changes nothing.
    if (!cell || !cell->row || !cell->page || cell->index != cell->row->columns)
        return;
    DTLine &row = *cell->row;
    row.widths[static_cast<std::size_t>(cell->index)] = cell->page->width;
    row.height = std::max(row.height, cell->page->height);
    ++row.columns;
}

void EndDTLine(DTLine *row)
{
    if (!row || !row->table)
        return;
    DTable &t = *row->table;
    if (t.rows >= dtable_max_rows || row != &t.lines[static_cast<std::size_t>(t.rows)])
        return; // not the row being built
    t.columns = std::max(t.columns, row->columns);
    // Rows with widths 40, 60 and 50, 30 give table columns of 50 and 60.
    for (int c = 0; c < row->columns; ++c)
        t.widths[static_cast<std::size_t>(c)] =
            std::max(t.widths[static_cast<std::size_t>(c)], row->widths[static_cast<std::size_t>(c)]);
    ++t.rows;
}

void EndDTable(DTable *table)
{
    if (!table || !table->parent || table->ended)
        return; // a second call would copy and move the cells' links again
    table->ended = true;
    PageObject &page = *table->parent;
    int sum_w = 0, sum_h = 0;
    for (int c = 0; c < table->columns; ++c)
        sum_w += table->widths[static_cast<std::size_t>(c)];
    for (int r = 0; r < table->rows; ++r)
        sum_h += table->lines[static_cast<std::size_t>(r)].height;
    // Column widths 50 and 60 with row heights 20 and 30 give w 132 and h 56. The frame then runs
    // from 8 to 124 and the cells from 10 to 60 and 62 to 122; w includes a margin of 8 on either
    // side of the frame.
    int w = sum_w + 2 * table->columns + 18;
    int h = sum_h + 2 * table->rows + 2;
    int top = page.y;
    if (page.line_open()) {
        // The nested table takes its line alone.
        page.open_line().x = w;
        page.open_line().height = h;
    }
    table->rect = {8, top, 10 + sum_w + 2 * table->columns, top + h};
    int y = top + 2;
    for (int r = 0; r < table->rows; ++r) {
        DTLine &row = table->lines[static_cast<std::size_t>(r)];
        int x = 10;
        for (int c = 0; c < row.columns; ++c) {
            DTColumn &cell = row.cells[static_cast<std::size_t>(c)];
            int cw = table->widths[static_cast<std::size_t>(c)];
            cell.rect = {x, y, x + cw, y + row.height};
            // A table nested in this cell must have ended already: its links are then in this list
            // and move up one more level.
            if (cell.page) {
                // The cell's links join the parent's list, in parent coordinates.
                // A link that cannot be copied is left out; the table still lays out.
                for (auto &link : cell.page->links) {
                    link->rect = link->rect.translated(x, y);
                    qv::no_throw_void([&] {
                        add_link(page, link->rect, link->info.type, link->info.code1, link->info.code2, link->text);
                    });
                }
            }
            x += cw + 2;
        }
        y += row.height + 2;
    }
}
