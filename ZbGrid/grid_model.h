// The grid without a window: rows, cells and owner data, row ids and the
// display order, column widths, frozen columns, the sort, the scroll state,
// the current cell, pointer and key handling, the text and print layout, and
// drawing and printing on a canvas. CZbGrid (ZbGrid.h) puts it in a window;
// everything here is plain data used from the thread that owns the grid.
// The model, its owner interface and its types are the library's own
// (qv::grid); the cell and message records of grid_cell.h are the system's.
#ifndef ZBGRID_GRID_MODEL_H
#define ZBGRID_GRID_MODEL_H

#include "ZbGrid/grid_cell.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv::grid {

class GridModel;

// Whoever creates a grid answers its cell requests (owner-data mode) and
// hears its clicks. The handlers run inside the grid's call.
class GridOwner {
public:
    virtual void OnGetCellData(GridModel &grid, ZbGridCellQuery &query) {}
    virtual void OnGridClicked(GridModel &grid, const ZbGridClickInfo &info) {}
    virtual void OnGridRClicked(GridModel &grid, const ZbGridClickInfo &info) {}

protected:
    ~GridOwner() = default;
};

// A displayed column: its index, left edge and width.
struct ColumnSlot {
    int col = 0;
    int x = 0;
    int width = 0;
};

enum class Scroll { LineBack, LineForward, PageBack, PageForward, Thumb, First, Last, End };
enum class Key { Enter, PageUp, PageDown, End, Home, Left, Up, Right, Down };
enum class Pointer { Normal = 0, Resize = 1, Link = 2 };

// Printer metrics for the print layout, in device units with the print font:
// page size (the resolution), text height and average character width.
struct PrintMetrics {
    int page_width = 0;
    int page_height = 0;
    int text_height = 0;
    int char_width = 0;
};

// One text of a printed page: drawn at (x, y) in the device's current
// colours unless the cell's colours are asked for.
struct PrintText {
    int x = 0;
    int y = 0;
    std::string text;
    bool set_color = false; // draw in `color`
    bool opaque = false;    // on a background of `back`
    std::uint32_t color = 0;
    std::uint32_t back = 0;
    bool operator==(const PrintText &) const = default;
};

class GridModel {
public:
    GridModel() = default;
    virtual ~GridModel() = default;
    GridModel(const GridModel &) = delete;
    GridModel &operator=(const GridModel &) = delete;

    // ---- Set-up, rows, columns and cells --------------------------------

    void Init(GridOwner *owner, long rows, long columns, long frozen, int owner_data, long lines_per_row,
              unsigned int default_format);
    GridOwner *owner() const { return owner_; }
    bool IsOwnerData() const { return owner_data_; }

    long GetCellLine() const { return lines_; }
    void SetCellLine(long lines);
    unsigned int GetDefCellFormat() const { return def_format_; }
    void SetDefCellFormat(unsigned int format) { def_format_ = format; }

    long GetColCount() const { return cols_; }
    void SetColCount(long n);
    long GetRowCount() const { return rows_; }
    void SetRowCount(long n);
    long GetFixColCount() const { return frozen_; }
    void SetFixColCount(long n);

    long GetCol() const { return cur_col_; }
    void SetCol(long col);
    long GetRow() const { return cur_row_; }
    void SetRow(long row);

    long GetColWidth(long col) const;
    void SetColWidth(long col, long width, int repaint);
    long GetFitColWidth(long col);

    void SetRowID(int row, int id);
    int GetRowID(int row) const;
    // The storage row shown at a display position, -1 outside.
    int StorageRow(long display_row) const;

    int SetItem(long row, long col, const char *text, const char *text2, unsigned long text_color,
                unsigned long back_color, short link, int bold, unsigned short format, CellKind kind = CellKind::Text);
    std::string GetCaption(long row, long col);
    std::string GetDate(long row, long col);

    // The cell of a storage row (asked from the owner in owner-data mode).
    // The reference stays valid until the next call.
    const CZbCellData &CellAt(int storage_row, int col);
    // The cell shown at a display position.
    const CZbCellData &DisplayCell(long display_row, int col) { return CellAt(StorageRow(display_row), col); }

    virtual void Refresh() { Invalidate(); }

    // ---- Sorting ------------------------------------------------------------

    int Sort(long col, int mode);
    void UnSort();
    long SortedColumn() const { return sorted_col_; }
    bool NextSortReverses() const { return reverse_; }

    // ---- Geometry and scrolling ------------------------------------------

    // Heights from the bold font's text height; 17 until measured.
    void MeasureHeights();
    int RowHeight() const { return row_height_; }
    int HeaderHeight() const { return header_height_; }
    long TotalWidth() const { return total_width_; }
    void SetClientSize(int width, int height);
    int ClientWidth() const { return client_w_; }
    int ClientHeight() const { return client_h_; }

    long TopRow() const { return top_row_; }
    long FirstScrolledCol() const { return first_col_; }
    long FrameRow() const { return frame_row_; }
    int HScrollMin() const { return h_min_; }
    int HScrollMax() const { return h_max_; }
    int VScrollMin() const { return v_min_; }
    int VScrollMax() const { return v_max_; }

    // The displayed columns whose left edge is inside the client: the frozen
    // ones, then the scrolled ones from the first scrolled column.
    std::vector<ColumnSlot> ColumnLayout() const;
    bool ColumnSlotOf(long col, ColumnSlot &out) const;
    // The rows a paint reaches, the header included.
    int RowsReached() const;
    // The top of a display row in client pixels.
    int RowTop(long display_row) const;
    // The current-cell frame and its line across the client, empty when not
    // shown.
    qv::Rect FrameRect() const;
    qv::Rect FrameBand() const;
    bool FrameShown() const { return frame_shown_; }
    bool HasFocus() const { return focus_; }
    void SetFocusState(bool focused);

    // Rows and columns moved by the scroll.
    int VScroll(Scroll action, int count = 0, int position = 0);
    int HScroll(Scroll action, int count = 0, int position = 0);
    void MouseWheel(bool away_from_user, bool shift);

    // ---- Pointer and keys --------------------------------------------------

    struct Hit {
        long row = -1; // display row, 0 the header; -1 outside every cell
        long col = -1;
        ColumnSlot slot;
    };
    Hit HitTest(int x, int y) const;

    void MouseMove(int x, int y, bool left_button);
    void MouseLeave() { pointer_ = Pointer::Normal; }
    void LButtonDown(int x, int y);
    void LButtonUp(int x, int y);
    void LButtonDblClk(int x, int y);
    void RButtonDown(int x, int y);
    Pointer PointerMode() const { return pointer_; }
    bool Resizing() const { return resize_active_; }
    long ResizeColumn() const { return resize_col_; }
    int ResizeLastX() const { return resize_last_x_; }
    // False for keys the grid leaves to others.
    bool KeyDown(Key key);

    void FireClick();
    void FireRClick();

    // ---- Text output and printing ------------------------------------------

    int CalcRowText();
    const std::vector<int> &TextWidths() const { return text_widths_; }
    std::string GetRowText(long display_row);

    // The page count; 0 for nothing to print or when memory runs out.
    int PrintInit(const PrintMetrics &metrics, int offset, int left_margin);
    int IsPrintOffset() const { return print_offset_; }
    int PrintPageCount() const { return print_pages_; }
    const std::vector<long> &PrintRowStarts() const { return print_row_starts_; }
    const std::vector<long> &PrintColStarts() const { return print_col_starts_; }
    // The texts of one page laid out by the last PrintInit.
    std::vector<PrintText> PrintPageTexts(int page, int color);
    std::vector<PrintText> RowPrintTexts(long x, long y, long display_row, int color);
    std::vector<PrintText> PrintCellTexts(long x, long y, long width, const CZbCellData &cell, int color);

    // The same on a printer canvas whose selected font is the print font:
    // PrintInit takes the page size and the font's metrics from it; OnPrint
    // draws one page, in the cells' colours when color is non-zero.
    int PrintInit(qv::Canvas &printer, int offset, int left_margin);
    void OnPrint(qv::Canvas &printer, int page, int color);
    void RowPrint(qv::Canvas &printer, long x, long y, long display_row, int color);
    void PrintCell(qv::Canvas &printer, long x, long y, long width, const CZbCellData &cell, int color);

    // ---- Drawing ------------------------------------------------------------

    // The screen fonts: 9-point "ＭＳ ゴシック", normal and bold.
    const qv::Font &NormalFont() const { return normal_font_; }
    const qv::Font &BoldFont() const { return bold_font_; }
    // How texts measure (for the heights and fitted widths); none: the
    // heights stay at 17 and texts measure 0.
    void SetTextMeasurer(const qv::TextMeasurer *measurer) { measurer_ = measurer; }
    // Where picture cells find their images' sizes; none: pictures are not
    // drawn.
    void SetImageSizes(const qv::ImageSizes *sizes) { image_sizes_ = sizes; }
    // Paints the part `update` of the client area.
    void Draw(qv::Canvas &canvas, const qv::Rect &update);

protected:
    // What the display does with a change; nothing without one.
    virtual void Invalidate() {}
    virtual void InvalidateRect(const qv::Rect &) {}
    virtual void ScrollStateChanged() {}
    // The data area below the header (dx 0) or right of the frozen columns
    // (dy 0) moved by that many pixels.
    virtual void ScrollPixels(int dx, int dy) {}
    virtual void CaptureMouse(bool) {}
    virtual void TakeFocus() {}
    // The bold font's text height, and the width of a text in the normal or
    // bold font, by the text measurer.
    virtual int MeasureTextHeight();
    virtual int MeasureTextWidth(std::string_view text, bool bold);

    void AdjustScroll(bool repaint);
    void HideFrame();
    void ShowFrame();

private:
    void FetchCell(int storage_row, int col, CZbCellData &out);
    const std::string &SortKeyText(int storage_row, int col, int mode);
    void StartSortCache();
    int SortRows(int col, int mode);
    int FrozenWidth() const;
    long LastRow() const { return rows_ - 1; }
    int PageRows() const;
    void ClickInfo(bool right);
    void ScrollRightToShow(long col);
    std::vector<PrintText> PrintField(long x, long y, long width, const CZbCellData &cell, int color, std::size_t cap);
    void DrawCell(qv::Canvas &canvas, const ColumnSlot &slot, int top, const CZbCellData &cell);
    int LayOutPages(const PrintMetrics &metrics, int offset, int left_margin);

    GridOwner *owner_ = nullptr;
    bool owner_data_ = false;
    long rows_ = 0;
    long cols_ = 0;
    long frozen_ = 0;
    long lines_ = 2;
    unsigned int def_format_ = 4;

    std::vector<std::int32_t> ids_;               // per storage row
    std::vector<std::vector<CZbCellData>> cells_; // per storage row, stored mode only
    std::vector<std::int32_t> order_;             // display position -> storage row
    std::vector<int> widths_;
    long total_width_ = 0;
    CZbCellData scratch_;
    CZbCellData empty_;
    qv::Font normal_font_ = qv::grid::gothic_font(9, 96);
    qv::Font bold_font_ = qv::grid::gothic_font(9, 96, true);
    const qv::TextMeasurer *measurer_ = nullptr;
    const qv::ImageSizes *image_sizes_ = nullptr;

    int row_height_ = 17;
    int header_height_ = 17;
    int client_w_ = 0;
    int client_h_ = 0;
    long top_row_ = 1;
    long first_col_ = 0;
    long cur_row_ = 0;
    long cur_col_ = 0;
    long frame_row_ = 1;
    bool focus_ = false;
    bool frame_shown_ = true;
    int h_min_ = 0, h_max_ = 0, v_min_ = 1, v_max_ = 1;

    Pointer pointer_ = Pointer::Normal;
    bool on_cell_ = false;
    bool resize_active_ = false;
    long resize_col_ = -1;
    int resize_start_x_ = 0;
    int resize_last_x_ = 0;

    long sorted_col_ = -1;
    bool reverse_ = false;
    // Owner-data sort cache: a row's key text, asked once per sort.
    std::vector<std::string> sort_text_;
    std::vector<char> sort_fetched_;

    std::vector<int> text_widths_;
    int print_offset_ = 0;
    int print_rows_per_page_ = 0;
    int print_left_ = 0;
    int print_pages_ = 0;
    PrintMetrics print_metrics_;
    std::vector<long> print_row_starts_;
    std::vector<long> print_col_starts_;
};

} // namespace qv::grid

#endif
