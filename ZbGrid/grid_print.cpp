// The grid as fixed-width text: character widths per column, one row as a
// line of text, and the pages of a printout.
#include "ZbGrid/grid_model.h"

#include "qvutil/boundary.h"
#include "platform/cp932.h"

#include <algorithm>

namespace qv::grid {

namespace {

// Caps each column of GetRowText, in bytes, not the whole line.
constexpr std::size_t kRowTextCap = 254;
constexpr std::size_t kPrintCap = 511;

// The text a cell prints or exports as, on one line: line breaks become one
// blank each, a picture becomes its trend word.
std::string single_line_text(const CZbCellData &cell, bool for_print)
{
    // The flag passes through to trend_word, so the word is chosen separately for printing and for
    // row text.
    if (cell.kind == CellKind::Picture)
        return std::string(qv::grid::trend_word(cell.text2, for_print));
    if (cell.kind == CellKind::Bar)
        return "";
    std::string out;
    out.reserve(cell.text.size());
    for (std::size_t i = 0; i < cell.text.size(); ++i) {
        char c = cell.text[i];
        // Only a carriage return directly before a line feed is dropped, so "a\r\nb" becomes "a b"
        // with a single blank. A lone carriage return is kept.
        if (c == '\r' && i + 1 < cell.text.size() && cell.text[i + 1] == '\n')
            continue;
        out += c == '\n' ? ' ' : c;
    }
    return out;
}

// A field of `width` blanks holding the text by the cell's alignment (0
// left, 1 or 3 centred, 2 right); a text longer than the field starts at its
// left and is cut at a character boundary.
std::string aligned_field(std::string_view text, std::size_t width, unsigned format)
{
    std::string field(width, ' ');
    std::size_t start = 0;
    // Three bytes in a field of ten start at 7 when right aligned and at 3 when centred.
    if (text.size() < width) {
        switch (format & qv::dt::align_mask) {
        case qv::dt::left: break;
        case qv::dt::right: start = width - text.size(); break;
        default: start = (width - text.size()) / 2; break; // centred, and 3
        }
    }
    // Widths count bytes, and the cut must not split a double-byte character. Six bytes of such
    // characters in a field of five keep four, and the fifth stays blank, so the result is still
    // exactly the field's width.
    std::size_t n = qv::cp932_prefix(text, width - start);
    field.replace(start, n, text.substr(0, n));
    return field;
}

// The cell's colours, only when the printer prints in colour: a filled cell
// prints opaque on its fill, another in its text colour unless that is black.
void apply_colors(PrintText &t, const CZbCellData &cell, int color)
{
    if (!color)
        return;
    if (cell.back_color != kNoFill) {
        t.opaque = t.set_color = true;
        t.back = qv::resolve_color(cell.back_color);
        // A filled cell sets its text colour even when that is black, unlike the branch below,
        // which leaves black to the printer's own colour.
        t.color = qv::resolve_color(cell.text_color);
    } else if (cell.text_color != 0) {
        t.set_color = true;
        t.color = qv::resolve_color(cell.text_color);
    }
}

} // namespace

// Measures each column in characters over all rows, header included, and stores the result in
// text_widths_, which row text and page layout both depend on. Returns the sum plus one blank
// between neighbouring columns: widths 5, 0 and 4 give 9 + 2 = 11. A width of 0 makes the later
// methods skip the column.
int GridModel::CalcRowText()
{
    std::size_t n = static_cast<std::size_t>(cols_);
    text_widths_.assign(n, 0);
    // A column holding a bar anywhere is left out of the text, whatever the
    // order of its rows.
    std::vector<char> has_bar(n, 0);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) {
            const CZbCellData &cell = CellAt(r, c);
            int &w = text_widths_[static_cast<std::size_t>(c)];
            switch (cell.kind) {
            case CellKind::Picture: w = std::max(w, 4); break;
            case CellKind::Bar: has_bar[static_cast<std::size_t>(c)] = 1; break;
            case CellKind::Text:
                w = std::max(w, static_cast<int>(qv::grid::widest_line(cell.text, static_cast<int>(lines_)).size()));
                break;
            }
        }
    int full = 0;
    for (std::size_t c = 0; c < n; ++c) {
        // Applied after the scan, since a text in a later row would otherwise widen the column
        // again.
        if (has_bar[c])
            text_widths_[c] = 0;
        full += text_widths_[c];
    }
    return full + std::max(0, static_cast<int>(cols_) - 1);
}

// Needs a CalcRowText made for the present number of columns; a size mismatch or a row out of
// range gives an empty string. Each field is followed by a blank, the last one too, so widths 5
// and 3 give a line of 10.
std::string GridModel::GetRowText(long display_row)
{
    if (text_widths_.size() != static_cast<std::size_t>(cols_) || display_row < 0 || display_row >= rows_)
        return "";
    std::string line;
    for (int c = 0; c < cols_; ++c) {
        std::size_t w = std::min(static_cast<std::size_t>(text_widths_[static_cast<std::size_t>(c)]), kRowTextCap);
        if (w == 0)
            continue;
        const CZbCellData &cell = DisplayCell(display_row, c);
        line += aligned_field(single_line_text(cell, false), w, cell.format);
        line += ' ';
    }
    return line;
}

int GridModel::PrintInit(const PrintMetrics &m, int offset, int left_margin)
{
    // An exception and a grid with nothing to print both end as 0 pages, after which
    // PrintPageTexts refuses every page number.
    int pages = qv::no_throw([&] { return LayOutPages(m, offset, left_margin); }, 0);
    if (pages == 0) {
        // Nothing half laid out stays behind.
        print_row_starts_.clear();
        print_col_starts_.clear();
        print_pages_ = 0;
        print_offset_ = 0;
    }
    return pages;
}

int GridModel::LayOutPages(const PrintMetrics &m, int offset, int left_margin)
{
    // Must run first, because the column breaks below are worked out from the widths it stores.
    int full = CalcRowText();
    print_metrics_ = m;
    print_left_ = left_margin;
    print_row_starts_.clear();
    print_col_starts_.clear();
    print_pages_ = 0;
    print_offset_ = 0;
    // Also keeps the divisions below from meeting a zero text height.
    if (rows_ <= 0 || cols_ <= 0 || m.text_height <= 0 || m.char_width <= 0)
        return 0;

    int h = m.text_height, a = m.char_width;
    int row_h = static_cast<int>(lines_) * h;
    int per_page_rows = m.page_height / row_h;
    int first_rows = (m.page_height - std::max(0, offset)) / row_h;
    // Every page begins with the header line; a page holds at least one row.
    long per_page = std::max(1, per_page_rows - 1);
    long first_count = per_page;
    // The offset is used only if the header and one data row still fit under it; otherwise the
    // first page starts at the top like the others. An offset of 300 on a page of 1000 with rows
    // of 40 leaves 17, so 16 data rows.
    if (first_rows >= 2) {
        print_offset_ = std::max(0, offset);
        first_count = first_rows - 1;
    }
    print_rows_per_page_ = static_cast<int>(per_page);
    long data_rows = rows_ - 1;
    long start = 1;
    // Pushed without a test, so a grid with only a header still gets one page. With 60 data rows,
    // 16 on the first page and 24 on the rest, the starts are 1, 17 and 41.
    print_row_starts_.push_back(start);
    start += first_count;
    for (; start <= data_rows; start += per_page)
        print_row_starts_.push_back(start);

    print_col_starts_.push_back(0);
    long usable = static_cast<long>(m.page_width) - left_margin;
    // The full width already includes the blanks between columns; if it fits, the single start at
    // 0 stands for all columns.
    if (usable < static_cast<long>(a) * full) {
        long frozen_w = 0;
        for (long c = 0; c < frozen_; ++c)
            frozen_w += (c ? a : 0) + static_cast<long>(a) * text_widths_[static_cast<std::size_t>(c)];
        // Frozen columns repeat on every page, so their width is charged again after each break.
        // With a character width of 10, three columns of 5, one of them frozen, and 130 usable,
        // the run is 50, then 110, then 170, so column 2 opens a second page.
        long run = frozen_w;
        bool page_has_column = false;
        for (long c = frozen_; c < cols_; ++c) {
            long w = static_cast<long>(a) * text_widths_[static_cast<std::size_t>(c)];
            run += a + w;
            // A page always takes at least one scrolled column.
            if (run > usable && page_has_column) {
                print_col_starts_.push_back(c);
                run = frozen_ > 0 ? frozen_w + a + w : w;
            }
            page_has_column = true;
        }
    }
    print_pages_ = static_cast<int>(print_row_starts_.size() * print_col_starts_.size());
    return print_pages_;
}

std::vector<PrintText> GridModel::PrintField(long x, long y, long width, const CZbCellData &cell, int color,
                                             std::size_t cap)
{
    // A negative width is raised to 0 before the cast, which would otherwise turn it into a huge
    // size.
    std::size_t w = std::min(static_cast<std::size_t>(std::max(0L, width)), cap);
    PrintText t;
    t.x = static_cast<int>(x);
    t.y = static_cast<int>(y);
    // The field is padded to its full width, so an opaque cell colours the whole field and not
    // just the text.
    t.text = aligned_field(single_line_text(cell, true), w, cell.format);
    apply_colors(t, cell, color);
    return {t};
}

// Without several lines to show, the cell prints as one aligned field. Otherwise each line is a
// text of its own, neither padded nor cut to the width. With lines_ at 2, "a\r\nb\nc" yields "a"
// and "b" and drops the rest. The line spacing comes from the metrics stored by LayOutPages.
std::vector<PrintText> GridModel::PrintCellTexts(long x, long y, long width, const CZbCellData &cell, int color)
{
    if (lines_ <= 1 || cell.kind != CellKind::Text || cell.text.find('\n') == std::string::npos)
        return PrintField(x, y, width, cell, color, kPrintCap);
    // Several lines, one below the other from the cell's left.
    std::vector<PrintText> out;
    PrintText proto;
    proto.x = static_cast<int>(x);
    apply_colors(proto, cell, color);
    std::string_view rest = cell.text;
    for (long i = 0; i < lines_; ++i) {
        std::size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        if (nl != std::string_view::npos && line.ends_with('\r'))
            line.remove_suffix(1);
        proto.y = static_cast<int>(y + i * print_metrics_.text_height);
        proto.text.assign(line);
        out.push_back(proto);
        if (nl == std::string_view::npos)
            break;
        rest.remove_prefix(nl + 1);
    }
    return out;
}

// Prints the row as single-line fields even when the grid shows several lines per row. Skipped
// columns take no space, and the others advance by their width plus one blank in the stored
// character width.
std::vector<PrintText> GridModel::RowPrintTexts(long x, long y, long display_row, int color)
{
    std::vector<PrintText> out;
    if (text_widths_.size() != static_cast<std::size_t>(cols_) || display_row < 0 || display_row >= rows_)
        return out;
    for (int c = 0; c < cols_; ++c) {
        int w = text_widths_[static_cast<std::size_t>(c)];
        if (w <= 0)
            continue;
        std::vector<PrintText> t = PrintField(x, y, w, DisplayCell(display_row, c), color, kPrintCap);
        out.insert(out.end(), t.begin(), t.end());
        x += static_cast<long>(w + 1) * print_metrics_.char_width;
    }
    return out;
}

std::vector<PrintText> GridModel::PrintPageTexts(int page, int color)
{
    std::vector<PrintText> out;
    if (page < 0 || page >= print_pages_ || text_widths_.size() != static_cast<std::size_t>(cols_))
        return out;
    std::size_t hpages = print_col_starts_.size();
    // Pages run across the columns first, then down the rows. With two column groups, page 3 is
    // the second row group and the second column group.
    std::size_t v = static_cast<std::size_t>(page) / hpages, k = static_cast<std::size_t>(page) % hpages;
    // The first column start is 0, so it is raised past the frozen columns, which are added
    // separately and would otherwise print twice.
    long col_begin = std::max(frozen_, print_col_starts_[k]);
    long col_end = k + 1 < hpages ? print_col_starts_[k + 1] : cols_;
    long row_begin = print_row_starts_[v];
    long row_end = v + 1 < print_row_starts_.size() ? print_row_starts_[v + 1] : rows_;

    std::vector<long> columns;
    for (long c = 0; c < frozen_; ++c)
        columns.push_back(c);
    for (long c = col_begin; c < col_end; ++c)
        columns.push_back(c);

    auto line = [&](long display_row, long y) {
        long x = print_left_;
        for (long c : columns) {
            int w = text_widths_[static_cast<std::size_t>(c)];
            if (w <= 0)
                continue;
            std::vector<PrintText> t = PrintCellTexts(x, y, w, DisplayCell(display_row, static_cast<int>(c)), color);
            out.insert(out.end(), t.begin(), t.end());
            x += static_cast<long>(w + 1) * print_metrics_.char_width;
        }
    };
    // The offset applies to the whole first row group, so its pages line up side by side.
    long y = v == 0 ? print_offset_ : 0;
    line(0, y);
    y += print_metrics_.text_height;
    for (long r = row_begin; r < row_end; ++r) {
        line(r, y);
        y += lines_ * print_metrics_.text_height;
    }
    return out;
}

namespace {

void draw_print_texts(qv::Canvas &printer, const std::vector<PrintText> &texts)
{
    qv::CanvasState saved = printer.state();
    // Makes each x and y the top left corner of its text, as the layout assumes.
    printer.set_text_align(qv::ta::left | qv::ta::top);
    for (const PrintText &t : texts) {
        printer.set_text_color(t.set_color ? t.color : saved.text_color);
        if (t.opaque) {
            printer.set_bk_mode(qv::BkMode::opaque);
            printer.set_bk_color(t.back);
        } else {
            // Mode and colours are set anew for each text, so an opaque cell does not affect the
            // ones after it.
            printer.set_bk_mode(saved.bk_mode);
            printer.set_bk_color(saved.bk_color);
        }
        printer.text_out(t.x, t.y, t.text);
    }
    printer.restore(saved);
}

} // namespace

// The metrics come from the font selected in the printer at this moment, so the printing font must
// be selected first. If reading them fails, default metrics are passed on, and a zero height or
// character width there yields 0 pages.
int GridModel::PrintInit(qv::Canvas &printer, int offset, int left_margin)
{
    qv::DeviceCaps caps = printer.device_caps();
    qv::FontMetrics fm = qv::no_throw([&] { return printer.text_metrics(); }, qv::FontMetrics{});
    return PrintInit(PrintMetrics{caps.width, caps.height, fm.height, fm.ave_char_width}, offset, left_margin);
}

// PrintInit has to come first; a page outside its result draws nothing.
void GridModel::OnPrint(qv::Canvas &printer, int page, int color)
{
    draw_print_texts(printer, PrintPageTexts(page, color));
}

void GridModel::RowPrint(qv::Canvas &printer, long x, long y, long display_row, int color)
{
    draw_print_texts(printer, RowPrintTexts(x, y, display_row, color));
}

// The position is in device units, but the width is a number of characters.
void GridModel::PrintCell(qv::Canvas &printer, long x, long y, long width, const CZbCellData &cell, int color)
{
    draw_print_texts(printer, PrintCellTexts(x, y, width, cell, color));
}

} // namespace qv::grid
