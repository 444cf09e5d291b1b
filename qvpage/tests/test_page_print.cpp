// Page printing on the recording canvas: the magnification, d2p, font pairs,
// scaled positions of texts and rules, the background, printed tables.
#include "qvpage/tests/page_fixture.h"

#include "platform/recording_canvas.h"

#include <algorithm>

using qv::OpKind;
using qv::Rect;

TEST_F(PageTest, MagnificationRoundsTheRatioOfThePrintedSample)
{
    // The 40-byte sample: 40 * (|h| / 2) wide and |h| high in either font.
    const qv::Font screen{"ＭＳ ゴシック", -100};
    struct Case {
        int printer_height, mag;
    };
    const Case cases[] = {{-427, 45}, {-466, 48}, {-491, 50}, {-100, 10},
                          {-200, 20}, {-395, 40}, {-110, 10}, {-125, 15}};
    for (const auto &k : cases) {
        qv::RecordingCanvas printer;
        const qv::Font pf{"ＭＳ 明朝", k.printer_height};
        set_mag(&printer, &screen, &pf);
        EXPECT_EQ(qv::page::magnification(), k.mag) << k.printer_height;
        EXPECT_TRUE(printer.ops().empty());
        EXPECT_EQ(printer.font(), nullptr) << "the printer's font is restored";
    }
    const qv::Font nothing{"ＭＳ ゴシック", 0, 0};
    struct Zero : qv::TextMeasurer {
        qv::Size text_extent(const qv::Font *, std::string_view) const override { return {0, 0}; }
        qv::FontMetrics font_metrics(const qv::Font *) const override { return {}; }
    } zero;
    SetPageMeasurer(&zero);
    qv::RecordingCanvas printer;
    set_mag(&printer, &nothing, &f12);
    EXPECT_EQ(qv::page::magnification(), 15) << "an unmeasurable screen font changes nothing";
}

TEST_F(PageTest, D2pScalesByTenths)
{
    EXPECT_EQ(d2p(nullptr, 17), 0) << "magnification 0 at load";
    const qv::Font screen{"ＭＳ ゴシック", -100};
    const qv::Font same{"ＭＳ ゴシック", -100};
    const qv::Font big{"ＭＳ ゴシック", -427};
    qv::RecordingCanvas printer;
    set_mag(&printer, &screen, &same);
    EXPECT_EQ(d2p(nullptr, 17), 17);
    set_mag(&printer, &screen, &big);
    EXPECT_EQ(d2p(nullptr, 10), 45);
    EXPECT_EQ(d2p(nullptr, 3), 13) << "the integer part of 13.5";
    EXPECT_EQ(d2p(nullptr, -3), -13);
}

namespace {

// Magnification 20 from fonts twice as high; screen -12 pairs with -24.
void mag20(const qv::Font &screen, const qv::Font &printer_font)
{
    qv::RecordingCanvas printer;
    set_mag(&printer, &screen, &printer_font);
}

} // namespace

TEST_F(PageTest, TextsAndRulesPrintAtTheirScaledScreenPlaces)
{
    const qv::Font p24{"ＭＳ 明朝", -24};
    mag20(f12, p24);
    ASSERT_EQ(qv::page::magnification(), 20);
    set_cvfont(0, &f12, &p24);
    set_cvfont(32, &f20, &p24); // outside the 32 slots: ignored

    NewLine(page);
    SetString(page, "ab", 0x0000FF, &f12, 0, nullptr);
    SetString(page, "cd", 0x00FF00, &f12, 0, nullptr);
    NewLine(page);
    SetLineHorzLine(page);
    NewLine(page);
    SetString(page, "unpaired", 0, &f20, 0, nullptr);
    NewLine(page);
    ResetPageBkColor(page, 0xDDDDDD);

    qv::RecordingCanvas printer;
    const qv::Font own{"own", -30};
    printer.select_font(&own);
    printer.set_text_color(0x123456);
    PrintPage(&printer, 100, 50, 1, page);
    auto texts = printer.ops_of(OpKind::text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].at, (qv::Point{100, 50}));
    EXPECT_EQ(texts[1].at, (qv::Point{124, 50}));
    EXPECT_EQ(texts[0].font->height, -24) << "the paired printer font";
    EXPECT_EQ(texts[0].color, 0x0000FFu);
    EXPECT_EQ(texts[2].at, (qv::Point{100, 50 + 2 * 14}));
    EXPECT_EQ(texts[2].font->face, "own") << "an unpaired font prints in the context's own";
    auto fills = printer.ops_of(OpKind::fill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect, (Rect{100, 50, 100 + 2 * 80, 50 + 2 * 34}));
    EXPECT_EQ(fills[0].color, 0xDDDDDDu);
    auto lines = printer.ops_of(OpKind::line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].at, (qv::Point{100, 50 + 24}));
    EXPECT_EQ(lines[0].to, (qv::Point{100 + 160, 50 + 24}));
    EXPECT_EQ(lines[0].color, 0x333333u);
    EXPECT_EQ(lines[1].at.y, 50 + 24 + 2) << "d lower";
    EXPECT_EQ(lines[1].color, 0xEEEEEEu);
    EXPECT_EQ(printer.font(), &own) << "the context's state comes back";

    // Without the colour flag: no background, black lines, the context's text colour.
    printer.clear();
    PrintPage(&printer, 100, 50, 0, page);
    EXPECT_TRUE(printer.ops_of(OpKind::fill).empty());
    EXPECT_EQ(printer.ops_of(OpKind::line)[0].color, 0u);
    EXPECT_EQ(printer.ops_of(OpKind::text)[0].color, 0x123456u);

    // A white page prints no background, also in colour.
    ResetPageBkColor(page, 0xFFFFFF);
    printer.clear();
    PrintPage(&printer, 0, 0, 1, page);
    EXPECT_TRUE(printer.ops_of(OpKind::fill).empty());
    PrintPage(&printer, 0, 0, 1, nullptr);
    PrintPage(nullptr, 0, 0, 1, page);
}

TEST_F(PageTest, TablesPrintAtTheCurrentPositionWithPrintedUnits)
{
    const qv::Font p24{"ＭＳ 明朝", -24};
    mag20(f12, p24);
    set_cvfont(3, &f12, &p24);
    NewLine(page);
    SetString(page, "ab", 0, &f12, 0, nullptr);
    const int widths[] = {2, 3};
    PageTable *t = MakeTable(page, &f12, 2, 2, widths);
    SetTableItem(page, t, nullptr, 0, 0x00FF00, 1, 0, 2, 0, "x", 0, nullptr);
    SetTableItem(page, t, nullptr, 0, 0x00FF00, 0, 1, 0, 1, "##50", 0, nullptr);
    NewLine(page);
    SetString(page, "next", 0, &f12, 0, nullptr);
    NewLine(page);
    MakeTable(page, &f12, 1, 2, widths);
    NewLine(page);

    qv::RecordingCanvas printer;
    PrintPage(&printer, 0, 0, 1, page);
    // d = 2; the sample is 23 bytes of 12 pixels: u = 12 + 3 = 15; a column
    // of w units is 15 w + 8 wide, a cell 24 + 8 high; cells 4 apart from 4 in.
    // The table stands after the printed "ab" (24 wide).
    int x0 = 24;
    auto texts = printer.ops_of(OpKind::text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1].text, "x");
    int col1_left = x0 + 4 + (15 * 2 + 8) + 4;
    int col1_right = col1_left + 15 * 3 + 8;
    EXPECT_EQ(texts[1].at.x, col1_right - 2 - 12) << "right-aligned inside the frame by d";
    EXPECT_EQ(texts[1].at.y, 4 + 2);
    auto bar = std::find_if(printer.ops().begin(), printer.ops().end(),
                            [](const qv::CanvasOp &op) { return op.kind == OpKind::fill && op.color == 0; });
    ASSERT_NE(bar, printer.ops().end());
    EXPECT_EQ(bar->rect.left, x0 + 4 + 2);
    EXPECT_EQ(bar->rect.width(), (15 * 2 + 8 - 4) / 2);
    EXPECT_EQ(bar->rect.top, 4 + 32 + 4 + 2) << "row 1";
    EXPECT_EQ(texts[2].text, "next");
    EXPECT_EQ(texts[2].at.y, d2p(nullptr, t->rect.bottom)) << "texts keep their scaled places";
    // The current position moves down by each line's printed height, the
    // table's (2 * 32 + 3 * 4) included, then "next" (24): the last table
    // starts at y 100 in its raised frame.
    auto frame = std::find_if(printer.ops().begin(), printer.ops().end(), [](const qv::CanvasOp &op) {
        return op.kind == OpKind::fill && op.rect.left == 0 && op.rect.top == 100;
    });
    ASSERT_NE(frame, printer.ops().end());
    EXPECT_EQ(frame->color, 0xEEEEEEu);
}
