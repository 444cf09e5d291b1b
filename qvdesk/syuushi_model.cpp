// The logic of the betting-balance window: totals, the chart's scale and
// drawing, the record lists as grid rows and the print header. Compiled as
// CP932: the literals below are the bytes the window shows.
#include "qvdesk/syuushi_model.h"

#include "qvdesk/bet_input_model.h"
#include "qvmodel/totals/ZMoney.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qv::desk::syuushi {

namespace {

constexpr qv::ColorRef kBlue = qv::rgb(0, 0, 255), kRed = qv::rgb(255, 0, 0), kGreen = qv::rgb(0, 255, 0),
                       kGrey = qv::rgb(100, 100, 100), kWhite = qv::rgb(255, 255, 255);

// A figure in tens of yen as yen: "0" appended unless it is 0.
std::string yen(long long v) { return v == 0 ? "0" : qv::format("%lld0", v); }
// Prints the number without decimals and then a literal 0, so 123 becomes "1230".
std::string yen(double v) { return v == 0 ? "0" : qv::format("%.f0", v); }
// Like yen but with the sign in front: 25 gives "+250", -25 gives "-250", and zero is written
// "+0".
std::string signed_yen(double v) { return v == 0 ? "+0" : qv::format("%+.f0", v); }
// Zero is not above 0 and so takes red, although its text is "+0".
qv::ColorRef sign_color(double v) { return v > 0 ? kBlue : kRed; }

// Splits a decimal yyyymmdd number by division: the last two digits are the day, the two before
// them the month.
std::string date_text(int date) { return qv::format("%04d/%02d/%02d", date / 10000, date / 100 % 100, date % 100); }

// Label of a multiple of the unit, with its sign.
std::string unit_text(int v, bool minus, bool decimal)
{
    // v counts thousands of yen: 5 gives "5千" and 20 gives "2万". With decimal set 25 gives "2.5万",
    // without it the value is rounded to "3万". From 99994 on it is rounded to whole 億, so 200000
    // gives "2億".
    const char *sign = minus ? "-" : "";
    if (v < 10)
        return qv::format("%s%d千", sign, v);
    if (decimal && v % 10 != 0)
        return qv::format("%s%d.%d万", sign, v / 10, v % 10);
    if (v >= 99994)
        return qv::format("%s%.f億", sign, std::floor((v + 50000) / 100000.0));
    return qv::format("%s%d万", sign, (v + 5) / 10);
}

} // namespace

// ---- Scale ----------------------------------------------------------------------

int unit_of(int choice, double largest, int points)
{
    // Indexed by the unit combo's choice, in thousands of yen and in the order of unit_name:
    // choice 4 is 10, shown there as "1万円". Entry 0 is never returned, because choice 0 goes on to
    // the automatic unit.
    static constexpr int units[] = {0, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000};
    if (choice > 0 && choice < kUnits)
        return units[choice];
    if (points <= 0)
        return 1;
    // Rounds up for whole figures, so that 300 units reach the largest value: 300 gives 1, 301
    // gives 2, and 45000 gives 150. The limits below keep the result at 1 or more and let twice
    // the unit, needed for a label, fit in an int.
    const double u = std::floor((std::fabs(largest) + 299) / 300);
    return u < 1 ? 1 : u > 1e8 ? 100000000 : static_cast<int>(u);
}

// Sets the value at the chart's edge and the five labels from top to bottom: 2u, u, 0, -u, -2u. A
// figure is in tens of yen, so 100 units of it are u thousand yen, one grid step. A unit of 25
// gives "5万", "2.5万", "0", "-2.5万" and "-5万".
Scale scale_of(int unit)
{
    Scale s;
    // A unit below 1 is raised to 1, so full is at least 300 and can serve as a divisor.
    s.unit = unit < 1 ? 1 : unit;
    s.full = 300.0 * s.unit;
    const int u = s.unit;
    // The label of u is decimal when it is not a whole number of 万 below 100.
    const bool decimal = u >= 10 && u < 100 && u % 10 != 0;
    std::string label_u, label_minus_u;
    if (u < 10 || u >= 100 || u % 10 == 0) {
        label_u = unit_text(u, false, false);
        label_minus_u = unit_text(u, true, false);
    } else {
        label_u = unit_text(u, false, true);
        label_minus_u = unit_text(u, true, true);
    }
    s.labels = {unit_text(2 * u, false, decimal), label_u, "0", label_minus_u, unit_text(2 * u, true, decimal)};
    return s;
}

// Places the bar of screen column s around the zero line at y = 60, with 60 pixels for full. With
// full 300, a gain of 150 covers rows 30 to 60 and a loss of 150 rows 60 to 90. Values beyond full
// are cut at the chart's edge, and a figure of 0 has no bar.
Bar bar_of(int s, double g, double full)
{
    Bar b;
    if (g == 0 || full <= 0)
        return b;
    const int x = 94 + kColumnWidth * s;
    double h = g * 60 / full;
    b.shown = true;
    if (g > 0) {
        if (h == 0)
            h = 1;
        h = std::min(h, 60.0);
        const int l = static_cast<int>(std::lround(h));
        // The bottom edge 61 is exclusive, so the zero line belongs to the bar and even a gain
        // that rounds to 0 pixels stays visible as one row.
        b.rect = {x, 60 - l, x + 20, 61}; // l + 1 high
        b.color = kBlue;
    } else {
        if (h == 0)
            h = -1;
        h = std::max(h, -60.0);
        // 1 - h is the height including the zero line; the fraction is cut off, so a tiny loss
        // still gets one row.
        b.rect = {x, 60, x + 20, 60 + static_cast<int>(1 - h)};
        b.color = kRed;
    }
    return b;
}

// Joins the cumulative values of columns s - 1 and s. x = 104 is the middle of the first bar,
// which starts at 94 and is 20 wide. Column 0 has no predecessor and gets no segment.
Segment segment_of(int s, double c0, double c1, double full)
{
    Segment seg;
    if (s < 1 || full <= 0)
        return seg;
    const double x0 = 104 + kColumnWidth * (s - 1), x1 = 104 + kColumnWidth * s;
    const double y0 = 60 - c0 * 60 / full, y1 = 60 - c1 * 60 / full;
    // With both ends beyond the same edge, no part of the segment can lie in the chart.
    if ((y0 < 0 && y1 < 0) || (y0 > 121 && y1 > 121))
        return seg;
    // Moves an end along the segment to the row y.
    auto at = [&](double y) { return y1 == y0 ? x0 : x0 + (x1 - x0) * (y - y0) / (y1 - y0); };
    double fx = x0, fy = y0, tx = x1, ty = y1;
    // Ends outside the chart are moved along the line to its edge, which keeps the slope. With
    // full 300 and values 0 and 600 the rows are 60 and -60, so the segment stops at row 0,
    // halfway between the two columns.
    if (y0 < 0)
        fx = at(0), fy = 0;
    else if (y0 > 121)
        fx = at(120), fy = 120;
    if (y1 < 0)
        tx = at(0), ty = 0;
    else if (y1 > 121)
        tx = at(121), ty = 121;
    seg.from = {static_cast<int>(fx), static_cast<int>(fy)};
    seg.to = {static_cast<int>(tx), static_cast<int>(ty)};
    seg.shown = true;
    return seg;
}

// Uses the last four digits of the key as month and day, where day 0 marks a point for a whole
// month: 105 gives " 1/5" and 1200 gives "12月".
std::string point_label(int key)
{
    const int month = key / 100 % 100, day = key % 100;
    return day != 0 ? qv::format("%2d/%d", month, day) : qv::format("%2d月", month);
}

// Takes both margins and the label column off the view's width, which counts as at least the
// design width.
Geometry geometry_of(int view_width, int design_width, int left_offset)
{
    Geometry g;
    int w = std::max(view_width, design_width) - 2 * left_offset - kLabelWidth;
    // Integer division before the multiplication cuts the width to whole columns.
    w = std::max(w, 0) / kColumnWidth * kColumnWidth;
    g.width = w;
    // w is a multiple of kColumnWidth here, so room for n columns yields n - 1 points; 0 is the
    // least.
    g.columns = std::max((w + 1) / kColumnWidth - 1, 0);
    return g;
}

// ---- Chart ----------------------------------------------------------------------

void Chart::compute(ZMoney &money, int view, int series, int unit_choice, bool keep_first)
{
    // The chart keeps this pointer and reads the points from it on each draw, so the balance
    // object has to exist as long as the chart is drawn.
    money_ = &money;
    view_ = view;
    series_ = series;
    points_ = std::max(money.getgraphcount(view, series), 0);
    // The larger distance from zero sets the automatic unit, because gains and losses share one
    // scale around the middle line.
    const double largest =
        std::max(std::fabs(money.getgraphmax(view, series)), std::fabs(money.getgraphmin(view, series)));
    // A kept position must still be an existing point; with no points first_ becomes 0 in either
    // case.
    if (!keep_first || first_ >= points_)
        first_ = 0;
    scale_ = scale_of(unit_of(unit_choice, largest, points_));
}

// Moves one point towards the start; the result tells the caller whether to redraw.
bool Chart::back()
{
    if (first_ <= 0)
        return false;
    --first_;
    return true;
}

bool Chart::forward()
{
    // Stops once the last point is in view: with 10 points and 4 columns first_ goes up to 6.
    if (first_ + columns_ >= points_)
        return false;
    ++first_;
    return true;
}

// Paints background, grid, labels, bars and cumulative line in this order, so later parts lie on
// top. The pen, font, background mode and text colour found on the canvas are put back at the end.
void Chart::draw_chart(qv::Canvas &c, int width, const qv::Font *font) const
{
    const int right = width + kLabelWidth + 1;
    c.fill_rect({0, 0, kLabelWidth + 1, kChartHeight}, qv::sys_color(qv::sys_btn_face));
    c.fill_rect({kLabelWidth + 1, 0, right, kChartHeight}, kWhite);
    const qv::Pen old = c.select_pen({kGrey, 1, qv::PenStyle::solid});
    for (int y = 0; y <= 120; y += 20)
        c.line(kLabelWidth, y, right, y);
    for (int i = 0; i <= columns_ + 1; ++i) {
        const int x = kLabelWidth + kColumnWidth * i;
        c.line(x, 0, x, kChartHeight);
    }
    // A null font means drawing with the canvas's current one, so the old font is selected back
    // just when another was set.
    const qv::Font *old_font = font ? c.select_font(font) : nullptr;
    const qv::BkMode old_mode = c.set_bk_mode(qv::BkMode::transparent);
    const qv::ColorRef old_color = c.set_text_color(qv::sys_color(qv::sys_btn_text));
    // The boxes are 16 high and centred on the grid lines at 20, 40, 60, 80 and 100, matching the
    // label order from scale_of.
    for (int i = 0; i < 5; ++i)
        c.draw_text(scale_.labels[static_cast<std::size_t>(i)], qv::Rect{0, 12 + 20 * i, 63, 28 + 20 * i},
                    qv::dt::right | qv::dt::vcenter | qv::dt::singleline);
    // Before the first compute there is no balance, and the drawing stops at grid and labels.
    if (money_) {
        double previous = 0;
        for (int s = 0; s < columns_; ++s) {
            // Null ends the loop when there are fewer points than columns.
            const ZMoneyGraph *p = money_->getgraphdata(view_, series_, first_ + s);
            if (!p)
                break;
            const Bar b = bar_of(s, p->shushi, scale_.full);
            if (b.shown)
                c.fill_rect(b.rect, b.color);
            // The line starts at the first visible point; after scrolling, the point before it is
            // not looked up.
            if (s > 0) {
                const Segment seg = segment_of(s, previous, p->ruikei, scale_.full);
                if (seg.shown) {
                    c.select_pen({kGreen, 1, qv::PenStyle::solid});
                    c.line(seg.from.x, seg.from.y, seg.to.x, seg.to.y);
                }
            }
            previous = p->ruikei;
        }
    }
    c.set_text_color(old_color);
    c.set_bk_mode(old_mode);
    if (font)
        c.select_font(old_font);
    c.select_pen(old);
}

// Writes the dates under the chart. It uses the same first_, columns_ and kColumnWidth as
// draw_chart, so both stay in step when scrolled.
void Chart::draw_strip(qv::Canvas &c, int width, const qv::Font *font) const
{
    c.fill_rect({0, 0, std::max(width - 39, 0), 16}, qv::sys_color(qv::sys_btn_face));
    // Leaves before any canvas state is changed, so nothing has to be put back.
    if (!money_)
        return;
    const qv::Font *old_font = font ? c.select_font(font) : nullptr;
    const qv::BkMode old_mode = c.set_bk_mode(qv::BkMode::transparent);
    const qv::ColorRef old_color = c.set_text_color(qv::sys_color(qv::sys_btn_text));
    for (int s = 0; s < columns_; ++s) {
        const ZMoneyGraph *p = money_->getgraphdata(view_, series_, first_ + s);
        if (!p)
            break;
        c.draw_text(point_label(p->key), qv::Rect{kColumnWidth * s, 0, kColumnWidth * s + kColumnWidth, 16},
                    qv::dt::center | qv::dt::vcenter | qv::dt::singleline);
    }
    c.set_text_color(old_color);
    c.set_bk_mode(old_mode);
    if (font)
        c.select_font(old_font);
}

// ---- Totals and lists -----------------------------------------------------------

Totals totals_of(const ZMoney &m)
{
    // Rates are in tenths of a percent: 753 becomes "75.3％ ".
    auto rate = [](int v) { return qv::format("%d.%d％ ", v / 10, v % 10); };
    return {m.buytotal + " ",    m.paytotal + " ",    qv::format("%d ", m.tekichu), qv::format("%d ", m.futekichu),
            rate(m.kaishuritsu), rate(m.tekichuritsu)};
}

// The position in this table is the tab number used throughout the model and the list view; other
// numbers give an empty text.
std::string_view tab_title(int tab)
{
    static constexpr std::string_view titles[] = {"レース別", "日別", "月別", "開催別", "投票券別", "的中レース"};
    return tab >= 0 && tab < kTabs ? titles[tab] : std::string_view();
}

// The column order has to match the cells that rows_of pushes, as the grid pairs them by position.
// An unknown tab has no columns.
std::vector<Column> columns_of(int tab)
{
    std::vector<Column> cols;
    const bool race = tab == 0 || tab == 5;
    const int money_width = race ? (tab == 0 ? 80 : 90) : (tab <= 2 ? 80 : 90);
    switch (tab) {
    case 0:
    case 5:
        cols = {{"年月日", 70, 0, false},
                {"開催", 56, 0, false},
                {"Ｒ", 20, 1, false},
                {"レース名", 150, 0, true},
                {"投票券", 50, 2, false}};
        break;
    case 1: cols = {{"年月日", 70, 0, false}}; break;
    case 2: cols = {{"年月", 50, 0, false}}; break;
    case 3: cols = {{"開催", 56, 0, false}}; break;
    case 4: cols = {{"投票券", 50, 2, false}}; break;
    default: return cols;
    }
    for (std::string_view t : {"投資額", "払戻額", "収支", "回収率", "的中率"})
        cols.push_back({t, money_width, 1, false});
    // Running totals appear where rows are periods, meetings or bet types. The sort value -1 makes
    // OnGridClicked refuse to sort by them.
    if (!race)
        cols.push_back({"累計", money_width, -1, false});
    return cols;
}

// Date, meeting, number and name of a race, or the single key column of the other tabs.
int fixed_columns(int tab) { return tab == 0 || tab == 5 ? 4 : 1; }
// Follows from columns_of: key 0, stake 1, payout 2, balance 3, two rates, running total 6. The
// race tabs get -1 from both functions, which switches the running total off.
int balance_column(int tab) { return tab >= 1 && tab <= 4 ? 3 : -1; }
int running_column(int tab) { return tab >= 1 && tab <= 4 ? 6 : -1; }

// Types count from 1; 4 and 6 share a colour, as do 5 and 7. Outside 1 to 7 the result is 0,
// black.
qv::ColorRef type_color(int type)
{
    static constexpr qv::ColorRef colors[] = {qv::rgb(255, 0, 0),    qv::rgb(0, 255, 0),     qv::rgb(127, 127, 255),
                                              qv::rgb(0, 0, 255),    qv::rgb(111, 191, 255), qv::rgb(0, 0, 255),
                                              qv::rgb(111, 191, 255)};
    return type >= 1 && type <= 7 ? colors[type - 1] : 0;
}

std::vector<std::vector<Cell>> rows_of(ZMoney &money, int tab, int series)
{
    std::vector<std::vector<Cell>> rows;
    const int n = std::max(money.getrecordcount(tab, series), 0);
    // These tabs list the last record first: with three records the indexes are 2, 1, 0. The
    // others keep the record order.
    const bool last_first = tab == 0 || tab == 1 || tab == 2 || tab == 5;
    double running = 0;
    for (int k = 0; k < n; ++k) {
        const ZMoneyRecord *r = money.getrecord(tab, series, last_first ? n - 1 - k : k);
        // A missing record is skipped, so there can be fewer rows than n.
        if (!r)
            continue;
        std::vector<Cell> row;
        // The record's type counts from 1 and type_name from 0. The number itself goes along as
        // the cell's second text.
        auto type_cell = [&] {
            row.push_back(
                {std::string(bet::type_name(r->type - 1)), qv::format("%d", r->type), type_color(r->type), 0});
        };
        switch (tab) {
        case 0:
        case 5:
            // The four race cells carry the race code as second text, which a click in the list
            // view uses to open the race.
            row.push_back({date_text(r->date), r->racecode, 0, 6});
            row.push_back({r->kaisai, r->racecode, 0, 6});
            row.push_back({qv::format("%2d", r->raceno), r->racecode, 0, 6});
            row.push_back({r->racename, r->racecode, 0, 6});
            type_cell();
            break;
        case 1: row.push_back({date_text(r->date), "", 0, 0}); break;
        case 2: row.push_back({qv::format("%04d/%02d", r->date / 10000, r->date / 100 % 100), "", 0, 0}); break;
        case 3: row.push_back({r->kaisai, r->racecode, 0, 0}); break;
        case 4: type_cell(); break;
        default: break;
        }
        // The cast picks the integer overload; another integer type would be ambiguous between
        // long long and double.
        row.push_back({yen(static_cast<long long>(r->buy)), "", 0, 0});
        row.push_back({yen(r->pay), "", 0, 0});
        row.push_back({signed_yen(r->shushi), "", sign_color(r->shushi), 0});
        // The rate is in tenths of a percent, so red means below 100%. The tenths are dropped in
        // the text: 999 shows "99%" in red. The hit rate below turns blue from 30%.
        row.push_back({qv::format("%d%%", r->kaishuritsu / 10), "", r->kaishuritsu < 1000 ? kRed : kBlue, 0});
        row.push_back({qv::format("%d%%", r->tekichuritsu / 10), "", r->tekichuritsu < 300 ? kRed : kBlue, 0});
        // Adds up from the top row downwards and lands in column 6, after the key and the five
        // figures.
        if (running_column(tab) >= 0) {
            running += r->shushi;
            row.push_back({signed_yen(running), "", sign_color(running), 0});
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Works on texts the grid already shows in yen, so no further 0 is appended: "+500" and "-200"
// give "+500" and "+300".
std::vector<Cell> running_cells(const std::vector<std::string> &balances)
{
    std::vector<Cell> cells;
    double sum = 0;
    for (const std::string &b : balances) {
        sum += static_cast<double>(qv::to_long(b));
        cells.push_back({qv::format("%+.f", sum), "", sign_color(sum), 0});
    }
    return cells;
}

std::vector<std::string> print_lines(const ZMoney &money, int year, int tab)
{
    // One width for both amounts, at least 12, keeps the two header lines aligned when a total is
    // longer.
    const int w = std::max({12, static_cast<int>(money.buytotal.size()), static_cast<int>(money.paytotal.size())});
    // Formatted twice: this pass just inserts the width, turning %%%ds into %12s and %%4d into
    // %4d, and the second pass below puts in the figures.
    const std::string first = qv::format("  %%4d年 総購入額  : %%%ds 的中レース  : %%6d 回収率: %%3d.%%d％", w);
    const std::string second = qv::format("         払戻金合計: %%%ds 不的中レース: %%6d 的中率: %%3d.%%d％", w);
    std::vector<std::string> lines = {"収支管理", " "};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The compiler cannot check arguments against a format built at run time, so their order and
    // types must be kept in line with the two patterns by hand.
    lines.push_back(qv::format(first.c_str(), year, money.buytotal.c_str(), money.tekichu, money.kaishuritsu / 10,
                               money.kaishuritsu % 10));
    lines.push_back(qv::format(second.c_str(), money.paytotal.c_str(), money.futekichu, money.tekichuritsu / 10,
                               money.tekichuritsu % 10));
#pragma GCC diagnostic pop
    lines.push_back(" ");
    lines.push_back("  [" + std::string(tab_title(tab)) + "]");
    return lines;
}

// ---- Texts ----------------------------------------------------------------------

std::string_view caption() { return "収支"; }

// The order must match the units table in unit_of, since one choice number indexes both.
std::string_view unit_name(int choice)
{
    static constexpr std::string_view names[kUnits] = {
        "全体",   "1千円",  "2千円",   "5千円",   "1万円",   "2万円",    "5万円",    "10万円",
        "20万円", "50万円", "100万円", "200万円", "500万円", "1000万円", "2000万円", "5000万円"};
    return choice >= 0 && choice < kUnits ? names[choice] : std::string_view();
}

std::string_view view_name(int view) { return view == 0 ? "日別" : view == 1 ? "月別" : ""; }

// Series 0 covers all bet types; series s is type s, whose name has index s - 1.
std::string_view series_name(int series)
{
    return series == 0 ? std::string_view("すべて") : bet::type_name(series - 1);
}

// Numbers 1027 to 1032 caption the totals and 1033 and 1034 the choices below the chart; other
// numbers give an empty text.
std::string_view label(int control)
{
    switch (control) {
    case 1027: return " 総購入額";
    case 1028: return " 払戻金合計";
    case 1029: return " 的中レース";
    case 1030: return " 不的中レース";
    case 1031: return " 回収率";
    case 1032: return " 的中率";
    case 1033: return " グラフ表示 単位";
    case 1034: return " 投票券";
    default: return "";
    }
}

std::string year_text(int year) { return qv::format("%d年", year); }

} // namespace qv::desk::syuushi
