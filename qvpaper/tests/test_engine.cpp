// The layout engine without a printer: the unit and area rules, the number
// texts, the bracket rule and odds indexes, the line breaking and
// justification of wrapped text, and the primitives on a recording canvas.
#include "qvpaper/engine.h"

#include "platform/recording_canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace qv::paper;

// In each row u is dpi / 72 rounded down, t is dpi / u, and S is t / 75. So 600 dpi gives 8, 75
// and 1.0, while 720 gives 10, 72 and 0.96.
TEST(Units, SizeSetsFollowThePrintersResolution)
{
    struct Case {
        int dpi, u, B, t;
        double S;
        int s70, s100;
    };
    const Case cases[] = {
        {600, 8, 50, 75, 1.0, 70, 100},
        {720, 10, 48, 72, 0.96, 67, 96},
        {360, 5, 48, 72, 0.96, 67, 96},
        {300, 4, 50, 75, 1.0, 70, 100},
    };
    for (const Case &c : cases) {
        Units un = units_for(c.dpi, c.dpi);
        EXPECT_EQ(un.u, c.u) << c.dpi;
        EXPECT_EQ(un.B, c.B) << c.dpi;
        EXPECT_EQ(un.t, c.t) << c.dpi;
        EXPECT_DOUBLE_EQ(un.S, c.S) << c.dpi;
        EXPECT_EQ(un.s(70), c.s70) << c.dpi;
        EXPECT_EQ(un.s(100), c.s100) << c.dpi;
    }
    // s scales by S and rounds to the nearest whole number: at 720 dpi 30 becomes 28.8 and so 29,
    // which plain truncation would make 28, and 42 becomes 40.32 and so 40.
    EXPECT_EQ(units_for(600, 600).s(30), 30);
    EXPECT_EQ(units_for(720, 720).s(30), 29);
    EXPECT_EQ(units_for(720, 720).s(42), 40);
}

TEST(Units, TheBottomMarginComesOffThePrintableArea)
{
    // Written as a difference to show what the margin takes away: 235 of 7000 for a margin of 10
    // at 600 dpi. A margin of 0 leaves the area as it is.
    EXPECT_EQ(7000 - less_margin(7000, 10, 600), 235);
    EXPECT_EQ(less_margin(7000, 0, 600), 7000);
}

// One digit becomes a full-width digit and two digits stay half-width, so both forms fill two
// bytes. The circled form has a bare circle for 0 and ends at 20; 21 falls back to plain digits.
TEST(Numbers, NumberAndCircledRules)
{
    struct Case {
        int v;
        const char *number, *circled;
    };
    const Case cases[] = {
        {0, "０", "○"}, {7, "７", "⑦"}, {9, "９", "⑨"}, {12, "12", "⑫"}, {20, "20", "⑳"}, {21, "21", "21"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(number_text(c.v), c.number) << c.v;
        EXPECT_EQ(circled_text(c.v), c.circled) << c.v;
    }
}

// Pairs are numbered row by row. Horse 1 takes indexes 0 to 16, so 2-3 is 17, and 17-18 is the
// last of 153. Brackets also pair with themselves, which makes 8 + 7 + ... + 1 = 36 entries,
// ending with 8-8 at 35.
TEST(Brackets, PairIndexesOfTheOddsFields)
{
    EXPECT_EQ(pair_index(1, 2), 0);
    EXPECT_EQ(pair_index(1, 18), 16);
    EXPECT_EQ(pair_index(2, 3), 17);
    EXPECT_EQ(pair_index(17, 18), 152);
    EXPECT_EQ(bracket_pair_index(1, 1), 0);
    EXPECT_EQ(bracket_pair_index(1, 8), 7);
    EXPECT_EQ(bracket_pair_index(2, 2), 8);
    EXPECT_EQ(bracket_pair_index(8, 8), 35);
}

// The change from red to blue lies between 95 and 100, the one from blue to black between 999 and
// 1234.
TEST(Colours, OddsColoursByValue)
{
    EXPECT_EQ(odds_color(95), qv::rgb(255, 0, 0));
    EXPECT_EQ(odds_color(100), qv::rgb(0, 0, 255));
    EXPECT_EQ(odds_color(999), qv::rgb(0, 0, 255));
    EXPECT_EQ(odds_color(1234), kBlack);
}

// ---- Line breaking ----------------------------------------------------------------------

TEST(LineBreaking, MarksNeverBeginOrEndALineWrongly)
{
    // n is the room in bytes, where a Japanese character takes two; line is the text expected to
    // stay, and last tells whether the rest fitted completely.
    struct Case {
        const char *name;
        const char *text;
        int n;
        std::string line;
        bool last;
    };
    // In あいう。え with 6 bytes the plain cut falls after う, and 。 would begin the next line. So う
    // moves down with it and あい stays. In あ」。え with 2 bytes the same step would leave an empty
    // line, so the plain cut after あ is kept.
    const Case cases[] = {
        {"the rest fits", "あいう", 6, "あいう", true},
        {"a plain cut between characters", "あいうえ", 6, "あいう", false},
        {"a double-byte character is never split", "あいうえ", 5, "あい", false},
        {"no room for a double-byte character", "あい", 1, "", false},
        {"a closing mark takes the character before it along", "あいう。え", 6, "あい", false},
        {"every closing mark and the character before them move", "あいう」。え", 6, "あい", false},
        {"half-width closing marks count too", "ab),cd", 2, "a", false},
        {"an opening mark never ends a line", "あい「うえ", 6, "あい", false},
        {"nothing but marks left: the plain cut stands", "あ」。え", 2, "あ", false},
    };
    for (const Case &c : cases) {
        LineCut cut = cut_line(c.text, c.n);
        // kept is a count of bytes and can be 0, as for あい with room for 1, so a caller cannot
        // rely on each cut moving it forward.
        EXPECT_EQ(std::string(c.text).substr(0, cut.kept), c.line) << c.name;
        EXPECT_EQ(cut.last, c.last) << c.name;
    }
}

TEST(LineBreaking, FreePixelsGoOneByOneToEveryCharacterButTheLast)
{
    // Five pixels over the three gaps of four characters go round one at a time: 1, 1, 1, then 1,
    // 1 more, giving 2, 2, 1. The last character has no gap behind it, so a line of one character
    // leaves its free pixels unused.
    EXPECT_EQ(justify(4, 5), (std::vector<int>{2, 2, 1, 0}));
    EXPECT_EQ(justify(4, 2), (std::vector<int>{1, 1, 0, 0}));
    EXPECT_EQ(justify(1, 5), (std::vector<int>{0}));
    EXPECT_EQ(justify(3, 0), (std::vector<int>{0, 0, 0}));
}

// ---- The sheet on a recording canvas -------------------------------------------------------------

class SheetTest : public ::testing::Test {
protected:
    // At 600 dpi u is 8 and S is 1.0, so sizes in these tests convert by hand: 50 is 50 x 8 / 10 =
    // 40 pixels.
    qv::DeviceCaps caps()
    {
        qv::DeviceCaps c;
        c.dpi_x = c.dpi_y = 600;
        c.width = 4724;
        c.height = 6897;
        c.printer = true;
        return c;
    }
    // The order of these members matters, since they are built from top to bottom: the font cache
    // takes un.u, and the sheet takes both the cache and un.
    qv::RecordingCanvas dc{nullptr, caps()};
    Units un = units_for(600, 600);
    FontCache fonts{kHorizontalFaces, un.u};
    Sheet sheet{fonts, un, true};
    // The sheet has to be given its canvas before the first drawing call.
    void SetUp() override { sheet.begin_page(dc); }
    // Returns the text operations recorded since the last dc.clear(), in drawing order.
    std::vector<qv::CanvasOp> texts() const { return dc.ops_of(qv::OpKind::text); }
};

TEST_F(SheetTest, FontsAreLogicalFontsOfTheCache)
{
    // Size 70 by 60 becomes a height of 48 pixels and a width of 28, the width of a half-width
    // character and so half of the cell. The negative height asks for the character height, not
    // the cell height.
    sheet.text_at(0, 0, 1, 70, 60, kBlack, "A");
    sheet.text_at(0, 0, 2, 0, 70, kBlack, "B");
    std::vector<qv::CanvasOp> ops = texts();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].font->face, "ＭＳ ゴシック");
    EXPECT_EQ(ops[0].font->height, -(60 * 8 / 10));
    EXPECT_EQ(ops[0].font->width, 70 * 8 / 20);
    EXPECT_EQ(ops[0].font->charset, 128);
    EXPECT_EQ(ops[1].font->face, "ＭＳ Ｐ明朝");
    EXPECT_EQ(ops[1].font->width, 0) << "w 0 keeps the natural width";
    EXPECT_EQ(fonts.size(), 2u);
    sheet.text_at(0, 0, 1, 70, 60, kBlack, "C");
    EXPECT_EQ(fonts.size(), 2u) << "an equal request is served from the cache";
}

TEST_F(SheetTest, TheCacheHoldsAtMost128FontsAndStillServesMore)
{
    // The 130 requests come to only 105 different pixel heights, 0 to 104. Reaching the capacity
    // therefore shows that fonts are told apart by the requested size.
    for (int h = 1; h <= 130; ++h)
        sheet.text_at(0, 0, 0, 0, h, kBlack, "x");
    EXPECT_EQ(fonts.size(), FontCache::kCapacity);
    std::vector<qv::CanvasOp> ops = texts();
    ASSERT_EQ(ops.size(), 130u);
    // The last request finds the cache full and still gets a font of its own height, 104 pixels.
    EXPECT_EQ(ops[129].font->height, -(130 * 8 / 10));
}

TEST_F(SheetTest, FitNarrowsToTheMaximumWidthAndLowersToTheMaximumHeight)
{
    // A limit of 0 means no limit, and a width of 0 is taken to be the height.
    Fitted f = sheet.fit(0, 0, 0, 60, 10);
    EXPECT_EQ(f.w, 60);
    EXPECT_EQ(f.h, 60);
    // 10 bytes of 50 wide are 5 x 50 x 8 = 2000 tenths of a pixel.
    f = sheet.fit(1000, 0, 50, 50, 10);
    // Limits are in tenths of a pixel: 2000 have to fit into 1000, so the width is halved from 50
    // to 25.
    EXPECT_EQ(f.w, 25);
    // Text that has room to spare is not widened.
    f = sheet.fit(3000, 0, 50, 50, 10);
    EXPECT_EQ(f.w, 50);
    // The height alone is 50 x 8 = 400 tenths against a limit of 200, hence 25.
    f = sheet.fit(0, 200, 50, 50, 2);
    EXPECT_EQ(f.h, 25);
}

TEST_F(SheetTest, CellsDrawCharacterByCharacterAndMoveThePen)
{
    sheet.x = 100;
    sheet.y = 10;
    // A full-width character moves the pen by 40 pixels and a half-width one by 20: 100, 140, 180,
    // 200, and 220 at the end.
    sheet.cell(0, 0, 50, 50, 0, kBlack, "東京ab");
    std::vector<qv::CanvasOp> ops = texts();
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_EQ(ops[0].at, (qv::Point{100, 10}));
    EXPECT_EQ(ops[1].at.x, 140);
    EXPECT_EQ(ops[2].at.x, 180);
    EXPECT_EQ(ops[3].at.x, 200);
    EXPECT_EQ(sheet.x, 220);
    sheet.x = 100;
    // 4000 tenths are 400 pixels, so the pen ends at 500 although the one character is only 40
    // wide.
    sheet.cell(4000, 0, 50, 50, 0, kBlack, "東");
    EXPECT_EQ(sheet.x, 500) << "with a maximum width the pen jumps to its end";
    sheet.x = 100;
    // Without this the four texts and the single one before would be counted as well.
    dc.clear();
    sheet.cell(0, 0, 50, 50, 0, kBlack, "A B　C");
    EXPECT_EQ(texts().size(), 3u) << "blanks move the pen and draw nothing";
}

TEST_F(SheetTest, RightAlignedCellsStartWhereTheirTextEndsAtTheWidth)
{
    sheet.x = 100;
    sheet.cell_right(4000, 0, 50, 50, 1, kBlack, "12.3");
    std::vector<qv::CanvasOp> ops = texts();
    ASSERT_FALSE(ops.empty());
    // 4 bytes x 25 x 8 = 800 of 4000 tenths: 320 pixels of room in front.
    EXPECT_EQ(ops[0].at.x, 420);
}

TEST_F(SheetTest, FramedMarksDrawTheFrameAroundTheirText)
{
    sheet.x = 100;
    sheet.y = 50;
    // The frame is drawn first, 10 larger than the given size and starting 5 units, or 4 pixels,
    // further left and up; the text inside is 10 smaller. The pen then moves by the width of the
    // frame, 48 pixels.
    sheet.framed(0, 0, 50, 50, 0, kBlack, "父", "○");
    std::vector<qv::CanvasOp> ops = texts();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].text, "○");
    EXPECT_EQ(ops[0].at, (qv::Point{96, 46}));
    EXPECT_EQ(ops[0].font->height, -(60 * 8 / 10));
    EXPECT_EQ(ops[0].font->width, 0) << "a mark as wide as high keeps its natural width";
    EXPECT_EQ(ops[1].text, "父");
    EXPECT_EQ(ops[1].at, (qv::Point{108, 54}));
    EXPECT_EQ(ops[1].font->height, -(40 * 8 / 10));
    EXPECT_EQ(sheet.x, 100 + 60 * 8 / 10);
}

TEST_F(SheetTest, ArrowsByCodeWithTheirEscapementsAndOffsets)
{
    struct Case {
        int code, escapement, dx, dy;
    };
    // One glyph is turned for each code. Escapements are tenths of a degree counterclockwise, so
    // 900 points up and -900 down. A font turns about its starting point, which is why each angle
    // has its own offset.
    const Case cases[] = {{1, 900, 0, 40}, {2, 0, 0, 0}, {3, -450, 20, 0}, {4, 450, -10, 20}, {5, -900, 40, 0}};
    for (const Case &c : cases) {
        dc.clear();
        sheet.x = 1000;
        sheet.y = 1000;
        sheet.arrow(c.code, kBlack);
        std::vector<qv::CanvasOp> ops = texts();
        ASSERT_EQ(ops.size(), 1u) << c.code;
        EXPECT_EQ(ops[0].text, "→");
        EXPECT_EQ(ops[0].font->escapement, c.escapement) << c.code;
        EXPECT_EQ(ops[0].font->face, "ＭＳ 明朝");
        // This height comes from the true resolution, 50 x 600 / 72 / 10 = 41, and not from the
        // rounded unit 8, which would give 40.
        EXPECT_EQ(ops[0].font->height, 50 * 600 / 72 / 10) << "a cell height";
        EXPECT_EQ(ops[0].at, (qv::Point{1000 + c.dx, 1000 + c.dy})) << c.code;
        EXPECT_EQ(sheet.x, 1040);
    }
    dc.clear();
    // A code outside the table draws nothing.
    sheet.arrow(7, kBlack);
    EXPECT_TRUE(texts().empty());
}

TEST_F(SheetTest, WrappedTextIsJustifiedButForItsLastLine)
{
    // Cells of 60 x 8 / 10 = 48 pixels; a block of 4 characters.
    sheet.x = 0;
    sheet.y = 0;
    sheet.wrapped(0, 0, 60, 50, 0, kBlack, "あいうえおかa", false, 4 * 48 + 10, 0);
    std::vector<qv::CanvasOp> ops = texts();
    ASSERT_EQ(ops.size(), 7u);
    std::vector<int> xs;
    for (const auto &op : ops)
        xs.push_back(op.at.x);
    // Four cells fill 192 of the 202 pixels. The 10 left over are less than a character and are
    // not spread, so the first line keeps its plain steps of 48.
    EXPECT_EQ(xs, (std::vector<int>{0, 48, 96, 144, 0, 48, 96}));
    // The second line starts one line height of 50 plus a gap of 10 lower, which is 48 pixels.
    EXPECT_EQ(ops[4].at.y, (50 + 10) * 8 / 10);

    // A line cut short by a closing mark spreads its free pixels.
    dc.clear();
    sheet.x = 0;
    sheet.y = 0;
    sheet.wrapped(0, 0, 60, 50, 0, kBlack, "あいうえ。お", false, 4 * 48, 0);
    ops = texts();
    ASSERT_EQ(ops.size(), 6u);
    EXPECT_EQ(ops[1].at.x, 48 + 24) << "48 free pixels shared by all but the last character";
    // Two cells of 48 and two shares of 24 put う at 144, so the line ends flush with the block at
    // 192.
    EXPECT_EQ(ops[2].at.x, 144);
    EXPECT_EQ(ops[3].text, "え") << "え goes with 。 to the next line";
    EXPECT_EQ(ops[3].at.x, 0);

    // A label is not justified.
    dc.clear();
    sheet.x = 0;
    sheet.wrapped(0, 0, 60, 50, 1, kBlack, "メモ", true, 4 * 48, 0);
    EXPECT_EQ(texts().size(), 2u);
    EXPECT_EQ(sheet.x, 96);
}

TEST_F(SheetTest, VerticalCellsRunDownFromTheRightOfThePen)
{
    // Vertical text needs its own cache, as the vertical faces are the rotated ones whose names
    // begin with @.
    FontCache vertical{kVerticalFaces, un.u};
    Sheet v{vertical, un, false};
    v.begin_page(dc);
    v.x = 500;
    v.y = 100;
    v.vcell(0, 0, 50, 50, 5, kBlack, "馬名", false);
    std::vector<qv::CanvasOp> ops = texts();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].font->face, "@ＭＳ ゴシック");
    EXPECT_EQ(ops[0].font->escapement, -900);
    // The text runs down at -900 with its glyphs to the left of the starting point, so it starts
    // one cell, 40 pixels, to the right of the pen.
    EXPECT_EQ(ops[0].at, (qv::Point{540, 100}));
    EXPECT_EQ(ops[1].at, (qv::Point{540, 140}));
    EXPECT_EQ(v.y, 180);
    v.y = 100;
    v.vcell(2000, 0, 50, 50, 4, kBlack, "牡", true);
    // 2000 tenths are 200 pixels, so the pen goes from 100 to 300 whatever the length of the text.
    EXPECT_EQ(v.y, 300) << "the boxed form ends at its length";
}

} // namespace
