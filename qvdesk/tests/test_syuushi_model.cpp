// The betting-balance window's logic without widgets: the chart's units,
// labels, bars and line clipping, the list rows of the six views, the running
// balance after a sort and the print header.
#include "qvdesk/syuushi_model.h"

#include "qvmodel/totals/ZMoney.h"
#include "platform/recording_canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace qv::desk::syuushi;

// A space follows the last label too, which is why the expected strings below end in one.
std::string labels_of(const Scale &s)
{
    std::string out;
    for (const std::string &l : s.labels)
        out += l + " ";
    return out;
}

TEST(SyuushiModel, UnitsAndLabels)
{
    struct Case {
        const char *name;
        int choice;
        // Amounts are in tens of yen, so 3301 means 33,010 yen. The automatic unit 12 gives a full
        // scale of 300 x 12 = 3600, which covers it, while 11 would give only 3300. At 4500 the
        // unit 15 fits exactly.
        double largest;
        int points;
        int unit;
        std::string labels;
    } cases[] = {
        {"automatic, 33,010 yen", 0, 3301, 5, 12, "2.4万 1.2万 0 -1.2万 -2.4万 "},
        {"automatic, negative largest", 0, -3301, 5, 12, "2.4万 1.2万 0 -1.2万 -2.4万 "},
        {"a year without tickets", 0, 0, 0, 1, "2千 1千 0 -1千 -2千 "},
        {"automatic, small", 0, 150, 2, 1, "2千 1千 0 -1千 -2千 "},
        {"5000万円", 15, 0, 3, 50000, "1億 5000万 0 -5000万 -1億 "},
        {"5千円", 3, 0, 3, 5, "1万 5千 0 -5千 -1万 "},
        {"1万円", 4, 0, 3, 10, "2万 1万 0 -1万 -2万 "},
        {"automatic, 15 thousand", 0, 4500, 1, 15, "3万 1.5万 0 -1.5万 -3万 "},
        {"100万円", 10, 0, 1, 1000, "200万 100万 0 -100万 -200万 "},
    };
    for (const Case &c : cases) {
        const int u = unit_of(c.choice, c.largest, c.points);
        EXPECT_EQ(u, c.unit) << c.name;
        const Scale s = scale_of(u);
        EXPECT_EQ(s.full, 300.0 * c.unit) << c.name;
        // The labels stand at 200 and 100 units above and below zero: for the unit 12 that is 2400
        // tens of yen, or 2.4万, and 1200, or 1.2万.
        EXPECT_EQ(labels_of(s), c.labels) << c.name;
    }
}

// Full scale is 60 pixels, and the zero row 60 is added to the bar. 3301 of 3600 gives 55 pixels,
// so the bar runs from 5 to 61; -1800 gives 30 and runs from 60 to 91. Amounts beyond the scale
// are cut at its ends. Bar s starts at 94 + 40 * s and is 20 wide.
TEST(SyuushiModel, BarsAndTheirHeights)
{
    struct Case {
        const char *name;
        int s;
        double g, full;
        bool shown;
        qv::Rect rect;
        qv::ColorRef color;
    } cases[] = {
        {"3301 on the unit 12: 55 px and one", 0, 3301, 3600, true, {94, 5, 114, 61}, qv::rgb(0, 0, 255)},
        {"less than half a pixel: one pixel", 2, 1, 3600, true, {174, 60, 194, 61}, qv::rgb(0, 0, 255)},
        {"above the scale: 60 px", 1, 9000, 3600, true, {134, 0, 154, 61}, qv::rgb(0, 0, 255)},
        {"negative below a pixel: one pixel", 0, -1, 3600, true, {94, 60, 114, 61}, qv::rgb(255, 0, 0)},
        {"negative, 30 px", 0, -1800, 3600, true, {94, 60, 114, 91}, qv::rgb(255, 0, 0)},
        {"below the scale: 61 px", 0, -9000, 3600, true, {94, 60, 114, 121}, qv::rgb(255, 0, 0)},
        {"zero: no bar", 0, 0, 3600, false, {}, 0},
    };
    for (const Case &c : cases) {
        const Bar b = bar_of(c.s, c.g, c.full);
        EXPECT_EQ(b.shown, c.shown) << c.name;
        // A bar that is not shown has no meaningful rectangle or colour, so the comparison stops
        // here.
        if (!c.shown)
            continue;
        EXPECT_EQ(b.rect, c.rect) << c.name;
        EXPECT_EQ(b.color, c.color) << c.name;
    }
}

// The segment joins the middles of bars 0 and 1, x 104 and 144. On a scale of 3000 the value 300
// lies 6 pixels above zero, at y 54. 6000 would lie at y -60, so the line is cut halfway, at x 124
// and y 0. The lower limit differs by end: 120 for the start, 121 for the end.
TEST(SyuushiModel, TheLineIsClippedToTheChart)
{
    struct Case {
        const char *name;
        double c0, c1;
        bool shown;
        qv::Point from, to;
    } cases[] = {
        {"inside", 0, 300, true, {104, 60}, {144, 54}},
        {"both above", 4000, 5000, false, {}, {}},
        {"both below", -4000, -5000, false, {}, {}},
        {"end above: moved to y 0", 0, 6000, true, {104, 60}, {124, 0}},
        {"start above: moved to y 0", 6000, 0, true, {124, 0}, {144, 60}},
        {"end below: moved to y 121", 0, -6050, true, {104, 60}, {124, 121}},
        {"start below: moved to y 120", -6000, 0, true, {124, 120}, {144, 60}},
    };
    for (const Case &c : cases) {
        const Segment s = segment_of(1, c.c0, c.c1, 3000);
        EXPECT_EQ(s.shown, c.shown) << c.name;
        if (!c.shown)
            continue;
        EXPECT_EQ(s.from, c.from) << c.name;
        EXPECT_EQ(s.to, c.to) << c.name;
    }
    EXPECT_EQ(point_label(20250105), " 1/5");
    // A month point has the form month * 100, so 1200 is month 12 and gets no day.
    EXPECT_EQ(point_label(1200), "12月");
    const Geometry g = geometry_of(700, 600, 8);
    EXPECT_EQ(g.width, 600);
    EXPECT_EQ(g.columns, 14);
}

// A balance object with its lists set directly.
ZMoney money_of()
{
    // No database is needed, since exec is never called and the lists the functions read are
    // filled by hand.
    ZMoney m(nullptr);
    m.buytotal = "1万2000円";
    m.paytotal = "0円";
    m.tekichu = 1;
    m.futekichu = 2;
    // Rates are held in tenths of a percent: 1234 is printed as 123.4 and 333 as 33.3.
    m.kaishuritsu = 1234;
    m.tekichuritsu = 333;
    auto rec = [](int date, int type, long long buy, double pay) {
        ZMoneyRecord r;
        r.racecode = "052025010511";
        r.date = date;
        r.kaisai = "１中山１";
        r.raceno = 11;
        r.racename = "ＡＢＣ";
        r.type = type;
        r.buy = buy;
        r.pay = pay;
        r.shushi = pay - static_cast<double>(buy);
        // Also in tenths of a percent: a payout of 500 on a stake of 200 gives 2500, shown as
        // 250%. A stake of 0 gives 0, which avoids the division.
        r.kaishuritsu = buy ? static_cast<int>(pay * 1000 / static_cast<double>(buy)) : 0;
        r.tekichuritsu = pay > 0 ? 1000 : 0;
        return r;
    };
    // The first index is the view, the second the series. View 3 stays empty on purpose, for the
    // check of a view without records.
    m.record[0][0] = {rec(20250105, 1, 100, 0), rec(20250105, 3, 200, 500)};
    m.record[1][0] = {rec(20250105, 0, 300, 500), rec(20250112, 0, 100, 0)};
    m.record[2][0] = {rec(20250100, 0, 400, 500)};
    m.record[4][0] = {rec(0, 1, 100, 0), rec(0, 3, 200, 500)};
    return m;
}

TEST(SyuushiModel, TheRowsOfTheViews)
{
    ZMoney m = money_of();
    auto race = rows_of(m, 0, 0);
    ASSERT_EQ(race.size(), 2u);
    EXPECT_EQ(race[0][0].text, "2025/01/05");
    EXPECT_EQ(race[0][0].text2, "052025010511");
    // The date cell shows only the date; the race code in text2 and the link number are what a
    // click on it can use.
    EXPECT_EQ(race[0][0].link, 6);
    EXPECT_EQ(race[0][2].text, "11");
    EXPECT_EQ(race[0][4].text, "枠連") << "last record first";
    EXPECT_EQ(race[0][4].text2, "3");
    EXPECT_EQ(race[0][4].color, qv::rgb(127, 127, 255));
    // The stored 200 is in tens of yen and appears as 2000 yen; the balance, 500 - 200 = 300,
    // appears as +3000 with its sign.
    EXPECT_EQ(race[0][5].text, "2000");
    EXPECT_EQ(race[0][6].text, "5000");
    EXPECT_EQ(race[0][7].text, "+3000");
    EXPECT_EQ(race[0][7].color, qv::rgb(0, 0, 255));
    EXPECT_EQ(race[0][8].text, "250%");
    EXPECT_EQ(race[0][8].color, qv::rgb(0, 0, 255));
    EXPECT_EQ(race[1][6].text, "0") << "0 stays 0";
    EXPECT_EQ(race[1][7].text, "-1000");
    EXPECT_EQ(race[1][7].color, qv::rgb(255, 0, 0));
    EXPECT_EQ(race[1][9].text, "0%");
    EXPECT_EQ(race[1][9].color, qv::rgb(255, 0, 0));

    auto days = rows_of(m, 1, 0);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0][0].text, "2025/01/12");
    EXPECT_EQ(days[0][6].text, "-1000") << "running from the top row";
    // The newest day is on top, so the sum starts with its -1000; the older day adds 5000 - 3000 =
    // +2000, which makes +1000.
    EXPECT_EQ(days[1][6].text, "+1000");
    // The day part 00 of 20250100 marks a month and is not shown.
    EXPECT_EQ(rows_of(m, 2, 0)[0][0].text, "2025/01");
    auto types = rows_of(m, 4, 0);
    EXPECT_EQ(types[0][0].text, "単勝") << "first record first";
    // The ticket types keep the order of their records, so the running sum goes -1000, then +3000
    // on top of it, giving +2000.
    EXPECT_EQ(types[1][6].text, "+2000");
    EXPECT_TRUE(rows_of(m, 3, 0).empty());
    EXPECT_EQ(columns_of(0).size(), 10u);
    EXPECT_EQ(columns_of(1).size(), 7u);
    EXPECT_EQ(columns_of(5)[5].width, 90);
    // There are six views, 0 to 5; an index past them gives an empty list of columns.
    EXPECT_EQ(columns_of(6).size(), 0u);

    // After a sort the running balance follows the rows shown.
    auto run = running_cells({"+3000", "-1000", "-2500"});
    ASSERT_EQ(run.size(), 3u);
    EXPECT_EQ(run[0].text, "+3000");
    EXPECT_EQ(run[1].text, "+2000");
    // The sum is taken from the texts shown, signs included: 3000 - 1000 = 2000, then 2000 - 2500
    // = -500, which turns red.
    EXPECT_EQ(run[2].text, "-500");
    EXPECT_EQ(run[2].color, qv::rgb(255, 0, 0));
}

TEST(SyuushiModel, PrintHeaderAndTotals)
{
    ZMoney m = money_of();
    auto lines = print_lines(m, 2025, 1);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "収支管理");
    // The values are padded to fixed widths so that the two lines of totals stand in columns; a
    // change of a width shows up here.
    EXPECT_EQ(lines[2], "  2025年 総購入額  :    1万2000円 的中レース  :      1 回収率: 123.4％");
    EXPECT_EQ(lines[3], "         払戻金合計:          0円 不的中レース:      2 的中率:  33.3％");
    EXPECT_EQ(lines[5], "  [日別]");
    const Totals t = totals_of(m);
    // The window's labels end in a space that the printed lines do not have, so the two forms are
    // checked separately.
    EXPECT_EQ(t.stake, "1万2000円 ");
    EXPECT_EQ(t.hits, "1 ");
    EXPECT_EQ(t.recovery, "123.4％ ");
}

TEST(SyuushiModel, TheChartDrawsItsLabelsBarsAndLine)
{
    ZMoney m(nullptr);
    // A point holds its date, its balance and the running balance: 3301, then 3301 - 1800 = 1501.
    // The bars use the second value and the line the third.
    m.graph[0][0] = {{20250105, 3301, 3301}, {20250112, -1800, 1501}};
    // The extremes are set by hand because no exec fills them. The chart takes its unit from them,
    // here 12 from the 3301.
    m.minmax[0][0][0] = -1800;
    m.minmax[0][1][0] = 3301;
    Chart chart;
    chart.compute(m, 0, 0, 0);
    chart.set_columns(14);
    EXPECT_EQ(chart.scale().unit, 12);
    // Two points fit into 14 columns, so there is nothing to scroll to.
    EXPECT_FALSE(chart.arrows_enabled());
    EXPECT_FALSE(chart.forward()) << "the last point is shown";
    qv::RecordingCanvas c;
    chart.draw_chart(c, 600, nullptr);
    EXPECT_EQ(c.texts(), (std::vector<std::string>{"2.4万", "1.2万", "0", "-1.2万", "-2.4万"}));
    std::vector<std::pair<qv::Rect, qv::ColorRef>> bars;
    // Only fills in the two bar colours are collected, so other fills of the chart do not disturb
    // the count.
    for (const qv::CanvasOp &op : c.ops_of(qv::OpKind::fill))
        if (op.color == qv::rgb(0, 0, 255) || op.color == qv::rgb(255, 0, 0))
            bars.emplace_back(op.rect, op.color);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].first, (qv::Rect{94, 5, 114, 61}));
    // The second bar starts 40 pixels to the right of the first, and -1800 of 3600 reaches 30
    // pixels below the zero row.
    EXPECT_EQ(bars[1].first, (qv::Rect{134, 60, 154, 91}));
    EXPECT_EQ(bars[1].second, qv::rgb(255, 0, 0));
    int green = 0, grey = 0;
    for (const qv::CanvasOp &op : c.ops_of(qv::OpKind::line)) {
        green += op.pen.color == qv::rgb(0, 255, 0);
        grey += op.pen.color == qv::rgb(100, 100, 100);
    }
    EXPECT_EQ(green, 1) << "one segment between two points";
    // The 14 columns set above and the two edges make the 16, so this number changes with
    // set_columns.
    EXPECT_EQ(grey, 7 + 16) << "seven rows, the columns and the two edges";
    qv::RecordingCanvas strip;
    chart.draw_strip(strip, 600, nullptr);
    // The dates are drawn by the strip alone; the chart's own texts above are just the five
    // labels.
    EXPECT_EQ(strip.texts(), (std::vector<std::string>{" 1/5", " 1/12"}));
}

} // namespace
