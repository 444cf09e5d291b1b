// The category graph's band widths and painting, and the legend's grid, on
// the recording canvas.
#include "qvtheory/item_graph.h"
#include "platform/recording_canvas.h"

#include <gtest/gtest.h>

namespace {

namespace th = qv::theory;

// Checks the graph and legend arithmetic against fixed numbers, and the painting through a canvas
// that records each operation instead of drawing it. The width cases concentrate on how the pixels
// lost to truncation are handed out. The painting tests then read back the recorded fills and
// texts and compare their places, colours and order.
TEST(Graph, Widths)
{
    struct Case {
        th::CategoryValues values;
        int width;
        th::CategoryValues widths;
    } cases[] = {
        {{1, 1, 1, 0, 0, 0, 0}, 271, {91, 90, 90, 0, 0, 0, 0}},
        {{100, 100, 0, 0, 0, 0, 0}, 271, {136, 135, 0, 0, 0, 0, 0}},
        {{0, 0, 0, 0, 0, 0, 0}, 271, {0, 0, 0, 0, 0, 0, 0}},
        {{1, 1, 1, 1, 1, 1, 1}, 10, {2, 2, 2, 1, 1, 1, 1}},
        // Zero widths are skipped when the remainder is handed out.
        {{1, 0, 1000, 0, 0, 0, 1}, 100, {0, 0, 100, 0, 0, 0, 0}},
        {{0, 3, 0, 3, 0, 0, 1}, 8, {0, 4, 0, 3, 0, 0, 1}},
        {{50, 0, 0, 0, 0, 0, 0}, 1, {1, 0, 0, 0, 0, 0, 0}},
    };
    // For {0, 3, 0, 3, 0, 0, 1} at 8 the truncated widths are 3, 3 and 1; the one pixel left skips
    // the empty category 0 and makes category 1 four wide.
    for (const Case &c : cases) {
        th::CategoryValues got = th::graph_widths(c.values, c.width);
        EXPECT_EQ(got, c.widths) << c.width;
        int sum = 0;
        for (int w : got)
            sum += w;
        bool any = false;
        for (int v : c.values)
            any = any || v > 0;
        // Besides the exact widths, the bands must add up to the full bar, or to 0 when no value
        // is positive.
        EXPECT_EQ(sum, any ? c.width : 0);
    }
}

TEST(Graph, PaintsBandsOrBlack)
{
    qv::RecordingCanvas canvas;
    th::paint_graph(canvas, {0, 0, 271, 20}, {100, 100, 0, 0, 0, 0, 0});
    auto fills = canvas.ops_of(qv::OpKind::fill);
    ASSERT_EQ(fills.size(), 2u);
    // Each half truncates to 135 of 271 pixels, and the odd pixel goes to the first band, so the
    // boundary lies at 136.
    EXPECT_EQ(fills[0].rect, (qv::Rect{0, 0, 136, 20}));
    EXPECT_EQ(fills[0].color, qv::rgb(117, 247, 117));
    EXPECT_EQ(fills[1].rect, (qv::Rect{136, 0, 271, 20}));
    EXPECT_EQ(fills[1].color, qv::rgb(255, 150, 170));
    // A fresh canvas keeps the fills recorded above out of the count.
    qv::RecordingCanvas black;
    th::paint_graph(black, {0, 0, 271, 20}, {});
    fills = black.ops_of(qv::OpKind::fill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect, (qv::Rect{0, 0, 271, 20}));
    EXPECT_EQ(fills[0].color, qv::rgb(0, 0, 0));
}

TEST(Legend, PaintsEveryCategoryWithItsText)
{
    qv::RecordingCanvas canvas;
    qv::Font font;
    font.face = "ＭＳ Ｐゴシック";
    font.height = -12;
    th::paint_legend(canvas, &font);
    // The cell is measured on the same canvas and font as the painting, so the expected places
    // hold whatever size the canvas reports.
    const int s = th::legend_cell(canvas, &font);
    ASSERT_GT(s, 0);
    std::vector<std::string> texts = canvas.texts();
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[0], " 競走馬　");
    EXPECT_EQ(texts[6], " 人気・オッズ　");
    auto ops = canvas.ops_of(qv::OpKind::text);
    // Category 4 opens the second row, and its text starts one cell right of its box; category 1
    // has its box at 6s and so its text at 7s.
    EXPECT_EQ(ops[4].at, (qv::Point{s, s}));
    EXPECT_EQ(ops[1].at, (qv::Point{7 * s, 0}));
}

TEST(Legend, SitsOnAGridOfSix)
{
    const int s = 12;
    // With a cell of 12 the columns are 6 * 12 = 72 apart; category 5 is second in the lower row,
    // at (72, 12).
    const qv::Point expected[] = {{0, 0}, {72, 0}, {144, 0}, {216, 0}, {0, 12}, {72, 12}, {144, 12}};
    for (int c = 0; c < th::kCategories; ++c)
        EXPECT_EQ(th::legend_position(c, s), expected[c]) << c;
}

} // namespace
