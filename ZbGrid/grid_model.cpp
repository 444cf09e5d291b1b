// Rows, cells, widths and the owner protocol of the grid.
#include "ZbGrid/grid_model.h"

#include "qvutil/boundary.h"

#include <algorithm>
#include <numeric>

namespace qv::grid {

// Keeps the grid's table of rows, columns and cells, and the single route by which a cell is read.
// CellAt hands out either a stored cell or, in owner-data mode, a scratch cell that the owner has
// just filled. Ids and stored cells are indexed by storage row; order_ maps a display position to
// that row. Init sets the mode first because the count setters consult it, and a setter that
// really changes a count resets the current position and has the scroll state adjusted.
void GridModel::Init(GridOwner *owner, long rows, long columns, long frozen, int owner_data, long lines_per_row,
                     unsigned int default_format)
{
    owner_ = owner;
    bool was_owner_data = owner_data_;
    owner_data_ = owner_data != 0;
    lines_ = std::max(1L, lines_per_row);
    def_format_ = default_format;
    MeasureHeights();
    // Owner-data mode keeps no cells. On the way back the rows are rebuilt here at the present
    // size, because the count setters below return early when their number is unchanged and would
    // leave cells_ empty.
    if (owner_data_)
        cells_.clear();
    else if (was_owner_data || cells_.size() != ids_.size())
        cells_.assign(ids_.size(), std::vector<CZbCellData>(static_cast<std::size_t>(cols_)));
    // Columns come before the frozen count, which is clamped to them: freezing 2 of 0 columns
    // would give 0.
    SetColCount(columns);
    SetFixColCount(frozen);
    SetRowCount(rows);
    UnSort();
}

void GridModel::MeasureHeights()
{
    int h = MeasureTextHeight();
    // No measured height means the previous heights stay in use.
    if (h <= 0)
        return;
    // Only data rows grow with the line count: a text height of 12 and two lines give rows of 29
    // and a header of 17.
    row_height_ = h * static_cast<int>(lines_) + 5;
    header_height_ = h + 5;
}

void GridModel::SetCellLine(long lines)
{
    lines = std::max(1L, lines);
    if (lines == lines_)
        return;
    lines_ = lines;
    MeasureHeights();
}

void GridModel::SetColCount(long n)
{
    n = std::max(0L, n);
    if (n == cols_)
        return;
    cols_ = n;
    // Columns that remain keep their widths, new ones start at 60 pixels. The total is summed
    // afresh because shrinking may have dropped columns of any width.
    widths_.resize(static_cast<std::size_t>(n), 60);
    total_width_ = std::accumulate(widths_.begin(), widths_.end(), 0L);
    if (!owner_data_)
        for (auto &row : cells_)
            row.resize(static_cast<std::size_t>(n));
    frozen_ = std::min(frozen_, n);
    first_col_ = frozen_;
    cur_col_ = 0;
    AdjustScroll(true);
}

void GridModel::SetRowCount(long n)
{
    n = std::max(0L, n);
    if (n == rows_)
        return;
    rows_ = n;
    std::size_t count = static_cast<std::size_t>(n);
    order_.resize(count);
    ids_.resize(count);
    // A changed count discards both the sorted order and the ids set by SetRowID, so ids must be
    // assigned after the count.
    std::iota(order_.begin(), order_.end(), 0);
    std::iota(ids_.begin(), ids_.end(), 0);
    if (!owner_data_)
        cells_.resize(count, std::vector<CZbCellData>(static_cast<std::size_t>(cols_)));
    // Row 0 is the header, so positions restart at 1 even if no data row exists; code that uses
    // cur_row_ as an index has to check it against rows_.
    top_row_ = cur_row_ = frame_row_ = 1;
    AdjustScroll(true);
}

void GridModel::SetFixColCount(long n)
{
    n = std::clamp(n, 0L, cols_);
    if (n == frozen_)
        return;
    frozen_ = n;
    first_col_ = n;
    cur_col_ = 0;
    AdjustScroll(true);
}

void GridModel::SetCol(long col)
{
    if (col < 0 || col >= cols_)
        return;
    cur_col_ = col;
    AdjustScroll(false);
}

void GridModel::SetRow(long row)
{
    if (row < 0 || row >= rows_)
        return;
    cur_row_ = row;
    // The current row may be the header, but the frame stays on the last data row.
    if (row >= 1)
        frame_row_ = row;
    AdjustScroll(false);
}

long GridModel::GetColWidth(long col) const
{
    return col >= 0 && col < cols_ ? widths_[static_cast<std::size_t>(col)] : 0;
}

void GridModel::SetColWidth(long col, long width, int repaint)
{
    if (col < 0 || col >= cols_)
        return;
    int &w = widths_[static_cast<std::size_t>(col)];
    width = std::max(0L, width);
    // The difference is added before w is overwritten: going from 60 to 80 adds 20 to the total.
    total_width_ += width - w;
    w = static_cast<int>(width);
    AdjustScroll(repaint != 0);
}

long GridModel::GetFitColWidth(long col)
{
    if (col < 0 || col >= cols_)
        return 0;
    int best = 0;
    // The header row takes part too. In owner-data mode each row means a request to the owner, so
    // the cost grows with the row count.
    for (int r = 0; r < rows_; ++r) {
        const CZbCellData &cell = CellAt(r, static_cast<int>(col));
        // Bar and picture texts are drawing codes, and their length says nothing about the width
        // needed.
        if (cell.kind != CellKind::Text)
            continue;
        best = std::max(best,
                        MeasureTextWidth(qv::grid::widest_line(cell.text, static_cast<int>(lines_)), cell.bold != 0));
    }
    // Six pixels are added to the widest text; a column without text cells gives 6.
    return best + 6;
}

void GridModel::SetRowID(int row, int id)
{
    if (row >= 0 && row < rows_)
        ids_[static_cast<std::size_t>(row)] = id;
}

int GridModel::GetRowID(int row) const { return row >= 0 && row < rows_ ? ids_[static_cast<std::size_t>(row)] : -1; }

int GridModel::StorageRow(long display_row) const
{
    return display_row >= 0 && display_row < rows_ ? order_[static_cast<std::size_t>(display_row)] : -1;
}

int GridModel::SetItem(long row, long col, const char *text, const char *text2, unsigned long text_color,
                       unsigned long back_color, short link, int bold, unsigned short format, CellKind kind)
{
    if (owner_data_ || row < 0 || row >= rows_ || col < 0 || col >= cols_)
        return 0;
    // The row is a storage index, so a sorted display does not change which cell is written.
    CZbCellData &cell = cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    // The texts first: a cell without memory for them stays as it was.
    std::string t, t2;
    if (!qv::no_throw(
            [&] {
                t = text ? text : "";
                t2 = text2 ? text2 : "";
                return true;
            },
            false))
        return 0;
    // Everything that can run out of memory is behind this point; moving the strings and copying
    // numbers cannot fail.
    cell.text = std::move(t);
    cell.text2 = std::move(t2);
    cell.text_color = static_cast<std::uint32_t>(text_color);
    cell.back_color = static_cast<std::uint32_t>(back_color);
    cell.link = link;
    cell.bold = bold;
    cell.format = format;
    cell.kind = kind;
    return 1;
}

std::string GridModel::GetCaption(long row, long col)
{
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_)
        return "";
    return CellAt(static_cast<int>(row), static_cast<int>(col)).text;
}

std::string GridModel::GetDate(long row, long col)
{
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_)
        return "";
    return CellAt(static_cast<int>(row), static_cast<int>(col)).text2;
}

void GridModel::FetchCell(int storage_row, int col, CZbCellData &out)
{
    ZbGridCellQuery q;
    q.column = col;
    // The owner is told the row's id, not its storage index.
    q.row_id = ids_[static_cast<std::size_t>(storage_row)];
    if (owner_)
        owner_->OnGetCellData(*this, q);
    // The answer is collected in a local query and copied only after the owner returns, so a
    // handler that reads other cells, and thereby overwrites the scratch cell, does not disturb
    // it. Without an owner the cell gets the query's defaults.
    out.link = q.link;
    out.format = q.format;
    // A mark of 0x101 becomes 1, and 0x100 becomes 0.
    out.bold = q.bold & kBoldMask;
    out.text_color = q.text_color;
    out.back_color = q.back_color;
    out.text = std::move(q.text);
    out.text2 = std::move(q.text2);
    out.kind = q.kind;
}

const CZbCellData &GridModel::CellAt(int storage_row, int col)
{
    // This also catches the -1 that StorageRow gives for a display position outside the grid.
    if (storage_row < 0 || storage_row >= rows_ || col < 0 || col >= cols_)
        return empty_;
    if (!owner_data_)
        return cells_[static_cast<std::size_t>(storage_row)][static_cast<std::size_t>(col)];
    // Every owner-data read reuses scratch_, so two references held at once would show the same
    // cell.
    FetchCell(storage_row, col, scratch_);
    return scratch_;
}

void GridModel::ClickInfo(bool right)
{
    if (!owner_ || cur_row_ < 0 || cur_row_ >= rows_ || cur_col_ < 0 || cur_col_ >= cols_)
        return;
    const CZbCellData &cell = DisplayCell(cur_row_, static_cast<int>(cur_col_));
    // The owner may ask for cells while it handles the click.
    std::string text = cell.text, text2 = cell.text2;
    ZbGridClickInfo info;
    info.column = static_cast<std::int32_t>(cur_col_);
    // The position goes through the display order to the id: if order_[3] is 7 and ids_[7] is 42,
    // a click on row 3 reports 42.
    info.row_id = cur_row_ == 0 ? 0 : ids_[static_cast<std::size_t>(order_[static_cast<std::size_t>(cur_row_)])];
    // The record points into the local copies above, which end with this call; an owner that needs
    // the texts later has to copy them.
    info.text = text.c_str();
    info.text2 = text2.c_str();
    if (right)
        owner_->OnGridRClicked(*this, info);
    else
        owner_->OnGridClicked(*this, info);
}

void GridModel::FireClick() { ClickInfo(false); }

void GridModel::FireRClick() { ClickInfo(true); }

} // namespace qv::grid
