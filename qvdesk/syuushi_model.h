// The logic of the betting-balance window (private to qvdesk), apart from
// its widgets: the totals texts, the chart's scale, labels, bars and line
// with its drawing on a canvas, the six record lists as grid rows, the
// running balance after a sort, and the print header. Money is in units of
// 10 yen as the balance object keeps it. Texts are CP932; includes no Qt
// header.
#ifndef QVDESK_SYUUSHI_MODEL_H
#define QVDESK_SYUUSHI_MODEL_H

#include "platform/canvas.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ZMoney;

namespace qv::desk::syuushi {

inline constexpr int kTabs = 6;
inline constexpr int kUnits = 16;        // entries of the unit combo, 0 automatic
inline constexpr int kChartHeight = 121; // pixels of the chart area
inline constexpr int kLabelWidth = 64;   // the label column
inline constexpr int kColumnWidth = 40;  // one point

// The chart's scale: unit u in thousands of yen, full scale F = 300 u in
// tens of yen (60 pixels from the zero line), the five labels from top to
// bottom (2u, u, "0", -u, -2u).
struct Scale {
    int unit = 1;
    double full = 300;
    std::array<std::string, 5> labels;
};
// The unit of a unit combo entry (1 "1千円" .. 15 "5000万円"); for 0, the
// automatic unit of the largest absolute balance (tens of yen) and the point
// count.
int unit_of(int choice, double largest, int points);
Scale scale_of(int unit);

// A bar of a shown point s for the balance g (tens of yen): blue above the
// zero line, red below; empty for 0.
struct Bar {
    qv::Rect rect;
    qv::ColorRef color = 0;
    bool shown = false;
};
Bar bar_of(int s, double g, double full);
// The segment of the running balance from shown point s - 1 (c0) to s (c1),
// clipped to the chart; shown false when both ends lie off it on one side.
struct Segment {
    qv::Point from, to;
    bool shown = false;
};
Segment segment_of(int s, double c0, double c1, double full);
// The date label of a point: "%2d/%d" of a day, "%2d月" of a month.
std::string point_label(int key);

// The chart's geometry for a view width: the chart width w (a multiple of
// 40) and the visible columns.
struct Geometry {
    int width = 0;   // w; the chart area is w + 65 wide
    int columns = 0; // (w + 1) / 40 - 1
};
Geometry geometry_of(int view_width, int design_width, int left_offset);

// The chart of one view and series of a balance object.
class Chart {
public:
    // Points, largest value and unit anew; the first shown point back to 0
    // unless kept.
    void compute(ZMoney &money, int view, int series, int unit_choice, bool keep_first = false);
    // "<" and ">": false when nothing moved.
    bool back();
    bool forward();
    void set_columns(int columns) { columns_ = columns; }
    // Whether "<" and ">" are enabled.
    bool arrows_enabled() const { return columns_ < points_; }

    const Scale &scale() const { return scale_; }
    int points() const { return points_; }
    int first() const { return first_; }
    int columns() const { return columns_; }

    // Draws the chart area (w + 65 by 121) and the date strip (w - 39 by 16)
    // of the shown points; font null: the canvas's.
    void draw_chart(qv::Canvas &c, int width, const qv::Font *font) const;
    void draw_strip(qv::Canvas &c, int width, const qv::Font *font) const;

private:
    ZMoney *money_ = nullptr;
    int view_ = 0, series_ = 0;
    int points_ = 0, first_ = 0, columns_ = 0;
    Scale scale_ = scale_of(1);
};

// The totals texts: stake and payout with a blank, hit and missed races
// "%d ", recovery and hit rate "%d.%d％ ".
struct Totals {
    std::string stake, payout, hits, misses, recovery, hit_rate;
};
Totals totals_of(const ZMoney &money);

// A cell of a record list.
struct Cell {
    std::string text, text2;
    qv::ColorRef color = 0;
    short link = 0; // 6: the race of text2
};
// A column of a tab: title, width, header sort mode (-1 none), link header.
struct Column {
    std::string_view title;
    int width = 0;
    int sort = -1;
    bool link = false;
};
std::string_view tab_title(int tab);
std::vector<Column> columns_of(int tab);
int fixed_columns(int tab);
// The rows of a tab for a series in the tab's row order.
std::vector<std::vector<Cell>> rows_of(ZMoney &money, int tab, int series);
// The column of 収支 and 累計 on tabs 1 to 4 (1 to 4 have them; -1 else).
int balance_column(int tab);
int running_column(int tab);
// The 累計 cells anew from the 収支 texts shown, top row down.
std::vector<Cell> running_cells(const std::vector<std::string> &balances);
// The colours of the lists.
qv::ColorRef type_color(int type);
// The print header lines of a tab.
std::vector<std::string> print_lines(const ZMoney &money, int year, int tab);

// The window's other texts.
std::string_view caption(); // "収支"
std::string_view unit_name(int choice);
std::string_view view_name(int view);     // "日別", "月別"
std::string_view series_name(int series); // "すべて", "単勝" ..
std::string_view label(int control);      // 1027 to 1034
std::string year_text(int year);          // "%d年"

} // namespace qv::desk::syuushi

#endif
