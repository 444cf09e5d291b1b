// The device-independent canvas behaviour, through the recording canvas and
// the fixed-pitch measurer (a byte is half the cell height wide).
#include "platform/recording_canvas.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Nearly every expected position in this file follows from this font: a single-byte character is 6
// wide and a double-byte one 12, so a change of height moves the numbers in most of the text
// cases.
const Font f12{"ＭＳ ゴシック", -12}; // 6 pixels a byte, 12 high, ascent 10

// An opaque canvas records a fill before the text, which would upset the tests that count or index
// operations, so they start from this one.
RecordingCanvas transparent_canvas()
{
    RecordingCanvas c;
    c.set_bk_mode(BkMode::transparent);
    c.select_font(&f12);
    return c;
}

} // namespace

TEST(CanvasText, DrawTextPlacesSingleLinesByFormat)
{
    struct Case {
        const char *name;
        unsigned format;
        // x and y are the recorded top left of the text. result is draw_text's return value, the
        // distance from the rectangle's top to the text's bottom: centred vertically the text
        // starts at 20 + (30 - 12) / 2 = 29 and ends at 41, which gives 21.
        int x, y, result;
    };
    // Rect 100 x 30 at (10, 20); "abcd" is 24 x 12.
    const Case cases[] = {
        {"left top", dt::singleline, 10, 20, 12},
        {"centred", dt::singleline | dt::center, 48, 20, 12},
        {"right", dt::singleline | dt::right, 86, 20, 12},
        {"vertically centred", dt::singleline | dt::vcenter, 10, 29, 21},
        {"bottom", dt::singleline | dt::bottom | dt::right, 86, 38, 30},
        {"vcenter ignored for several lines", dt::vcenter, 10, 20, 12},
    };
    for (const auto &k : cases) {
        RecordingCanvas c = transparent_canvas();
        int h = c.draw_text("abcd", Rect{10, 20, 110, 50}, k.format);
        auto texts = c.ops_of(OpKind::text);
        // The size is asserted, not just expected, because the next lines index the first element.
        ASSERT_EQ(texts.size(), 1u) << k.name;
        EXPECT_EQ(texts[0].at, (Point{k.x, k.y})) << k.name;
        EXPECT_EQ(h, k.result) << k.name;
        // A cut is the clip in force for an operation. Without noclip, draw_text cuts at its own
        // rectangle even when the text fits inside it.
        ASSERT_TRUE(texts[0].cut.has_value()) << k.name;
        EXPECT_EQ(*texts[0].cut, (Rect{10, 20, 110, 50})) << k.name;
    }
}

TEST(CanvasText, DrawTextLinesWrapsAndCalcRect)
{
    RecordingCanvas c = transparent_canvas();
    Rect r{0, 0, 100, 100};
    // Three lines of 12 make 36, with "\r\n" counted as one break. The rectangle is rewritten to
    // the widest line, "efg" at 3 * 6 = 18, and that height.
    EXPECT_EQ(c.draw_text("ab\ncd\r\nefg", r, dt::calcrect), 36);
    EXPECT_EQ(r, (Rect{0, 0, 18, 36}));
    EXPECT_TRUE(c.ops().empty()) << "calcrect draws nothing";

    c.draw_text("ab\ncd\r\nefg", Rect{0, 0, 100, 100}, dt::right | dt::noclip);
    auto texts = c.ops_of(OpKind::text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1].text, "cd");
    EXPECT_EQ(texts[1].at, (Point{88, 12}));
    EXPECT_EQ(texts[2].at, (Point{82, 24}));
    EXPECT_FALSE(texts[0].cut.has_value()) << "noclip";

    struct Wrap {
        const char *name;
        const char *text;
        int width;
        // The lines expected in drawing order; the blank at which a line was broken belongs to
        // neither side.
        std::vector<std::string> lines;
    };
    // "aaa bbb" is exactly 42 wide and still fits. In the mixed case 30 pixels would hold five
    // bytes, but the fifth is half of 字, so the line ends after four. A line takes at least one
    // character even when that is too wide, and a word without a break stays whole.
    const Wrap wraps[] = {
        {"at blanks", "aaa bbb ccc", 42, {"aaa bbb", "ccc"}},
        {"between double-byte characters", "漢字漢字", 30, {"漢字", "漢字"}},
        {"a long word overflows", "abcdefgh ij", 30, {"abcdefgh", "ij"}},
        {"mixed, never inside a character", "ab漢字", 30, {"ab漢", "字"}},
        {"narrower than one character", "漢字", 5, {"漢", "字"}},
    };
    for (const auto &w : wraps) {
        RecordingCanvas d = transparent_canvas();
        d.draw_text(w.text, Rect{0, 0, w.width, 100}, dt::wordbreak);
        EXPECT_EQ(d.texts(), w.lines) << w.name;
    }
}

TEST(CanvasText, PrefixesEllipsisAndTabs)
{
    RecordingCanvas c = transparent_canvas();
    c.draw_text("&File && more", Rect{0, 0, 200, 20}, dt::singleline);
    c.draw_text("&File", Rect{0, 0, 200, 20}, dt::singleline | dt::noprefix);
    // Thirty pixels hold five bytes, so two letters remain beside the three dots. In the next call
    // 漢 and the dots take 30 of 40, and a second character would need 42.
    c.draw_text("abcdefghij", Rect{0, 0, 30, 20}, dt::singleline | dt::end_ellipsis);
    c.draw_text("漢字漢字", Rect{0, 0, 40, 20}, dt::singleline | dt::end_ellipsis | dt::noprefix);
    // The tab is replaced by blanks up to column 8: one letter and seven blanks stand before the
    // "b".
    c.draw_text("a\tb", Rect{0, 0, 200, 20}, dt::singleline | dt::expandtabs);
    EXPECT_EQ(c.texts(), (std::vector<std::string>{"File & more", "&File", "ab...", "漢...", "a       b"}));
}

TEST(CanvasText, TextOutAlignmentAndBackground)
{
    struct Case {
        const char *name;
        // The alignment says which point of the text lies at (50, 40). Centre gives 50 - 24 / 2 =
        // 38, baseline puts the top at 40 - 10 = 30, and bottom at 40 - 12 = 28.
        unsigned align;
        Point at;
    };
    // "abcd" is 24 wide, 12 high, ascent 10.
    const Case cases[] = {
        {"left top", ta::left | ta::top, {50, 40}},
        {"right", ta::right, {26, 40}},
        {"centre", ta::center, {38, 40}},
        {"baseline", ta::baseline, {50, 30}},
        {"bottom right", ta::bottom | ta::right, {26, 28}},
    };
    for (const auto &k : cases) {
        RecordingCanvas c = transparent_canvas();
        c.set_text_align(k.align);
        c.text_out(50, 40, "abcd");
        ASSERT_EQ(c.ops().size(), 1u) << k.name;
        EXPECT_EQ(c.ops()[0].at, k.at) << k.name;
    }

    // The default background mode is opaque: the text's cell is filled first.
    RecordingCanvas c;
    c.select_font(&f12);
    c.set_bk_color(rgb(1, 2, 3));
    c.set_text_color(rgb(200, 0, 0));
    c.text_out(5, 6, "ab");
    ASSERT_EQ(c.ops().size(), 2u);
    EXPECT_EQ(c.ops()[0].kind, OpKind::fill);
    // The filled cell is the measured text, two bytes of 6 by a height of 12, placed at (5, 6).
    EXPECT_EQ(c.ops()[0].rect, (Rect{5, 6, 17, 18}));
    EXPECT_EQ(c.ops()[0].color, rgb(1, 2, 3));
    // Red is the low byte of a colour, so 200 appears as 0xC8 at the right end.
    EXPECT_EQ(c.ops()[1].color, 0x0000C8u);
    ASSERT_TRUE(c.ops()[1].font.has_value());
    EXPECT_EQ(c.ops()[1].font->face, "ＭＳ ゴシック");

    // Options: opaque fills the rectangle, clipped clips to it.
    RecordingCanvas e = transparent_canvas();
    Rect box{0, 0, 10, 10};
    // The text would run from 2 to 38, well past the box. The fill covers the box and not the
    // text's cell, and the text keeps its position and carries the box as its cut.
    e.ext_text_out(2, 2, eto::clipped | eto::opaque, &box, "abcdef");
    ASSERT_EQ(e.ops().size(), 2u);
    EXPECT_EQ(e.ops()[0].rect, box);
    EXPECT_EQ(*e.ops()[1].cut, box);
}

TEST(CanvasClip, PushIntersectsAndPopRestores)
{
    RecordingCanvas c = transparent_canvas();
    c.push_clip({0, 0, 100, 100});
    c.push_clip({50, 50, 200, 200});
    // The rectangle is recorded as given and the clip separately as its cut, so the two can be
    // checked apart.
    c.fill_rect({0, 0, 300, 300}, 0);
    EXPECT_EQ(c.clip_box(), (Rect{50, 50, 100, 100}));
    // The rectangle of a clipped text is intersected with the clip in force: {60, 0, 70, 300}
    // within {50, 50, 100, 100} leaves {60, 50, 70, 100}.
    Rect own{60, 0, 70, 300};
    c.ext_text_out(0, 0, eto::clipped, &own, "x");
    c.pop_clip();
    EXPECT_EQ(c.clip_box(), (Rect{0, 0, 100, 100}));
    c.pop_clip();
    c.pop_clip(); // an extra pop is harmless
    // With the stack empty, the clip box is the whole recording surface, and operations from here
    // on carry no cut.
    EXPECT_EQ(c.clip_box(), (Rect{0, 0, 1024, 768}));
    c.fill_rect({0, 0, 1, 1}, 0);

    auto fills = c.ops_of(OpKind::fill);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(*fills[0].cut, (Rect{50, 50, 100, 100}));
    EXPECT_FALSE(fills[1].cut.has_value());
    EXPECT_EQ(*c.ops_of(OpKind::text)[0].cut, (Rect{60, 50, 70, 100}));

    RecordingCanvas d;
    d.push_clip({0, 0, 10, 10});
    d.push_clip({20, 20, 30, 30});
    EXPECT_TRUE(d.clip_box().empty()) << "disjoint clips leave nothing drawable";
}

TEST(CanvasShapes, FramesEdgesRectanglesAndLines)
{
    RecordingCanvas c;
    // The first colour takes the top and left, the second the right and bottom. The top strip
    // stops at 9 and the left one at 4, so both shared corners belong to the second colour.
    c.draw_3d_rect({0, 0, 10, 5}, 0x111111, 0x222222);
    auto f = c.ops_of(OpKind::fill);
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0].rect, (Rect{0, 0, 9, 1}));
    EXPECT_EQ(f[1].rect, (Rect{0, 0, 1, 4}));
    EXPECT_EQ(f[2].rect, (Rect{9, 0, 10, 5}));
    EXPECT_EQ(f[3].rect, (Rect{0, 4, 10, 5}));
    EXPECT_EQ(f[0].color, 0x111111u);
    EXPECT_EQ(f[3].color, 0x222222u);

    // Rectangle: the brush inside, the pen's one-pixel outline.
    c.clear();
    c.select_pen({rgb(0, 0, 255), 1});
    c.select_brush(rgb(0, 255, 0));
    // The inside is recorded first, then the four outline strips, so the fill is index 0 and the
    // outline 1 to 4.
    c.rectangle({0, 0, 10, 6});
    f = c.ops_of(OpKind::fill);
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f[0].rect, (Rect{1, 1, 9, 5}));
    EXPECT_EQ(f[0].color, rgb(0, 255, 0));
    EXPECT_EQ(f[1].rect, (Rect{0, 0, 10, 1}));
    EXPECT_EQ(f[4].rect, (Rect{9, 1, 10, 5}));
    c.clear();
    c.select_brush(std::nullopt);
    c.rectangle({0, 0, 10, 6});
    EXPECT_EQ(c.ops_of(OpKind::fill).size(), 4u) << "no brush, no fill";

    // A raised edge: two rings, light outside-top, dark outside-bottom.
    c.clear();
    // Indexes 0 to 3 are the outer ring and 4 to 7 the inner one, each with its light sides before
    // its dark ones. The inner ring starts one pixel further in, hence {1, 1, 18, 2}.
    c.draw_edge({0, 0, 20, 10}, edge::raised, bf::rect);
    f = c.ops_of(OpKind::fill);
    ASSERT_EQ(f.size(), 8u);
    EXPECT_EQ(f[0].color, sys_color(sys_3d_light));
    EXPECT_EQ(f[2].color, sys_color(sys_3d_dk_shadow));
    EXPECT_EQ(f[4].rect, (Rect{1, 1, 18, 2}));
    EXPECT_EQ(f[4].color, sys_color(sys_btn_highlight));
    EXPECT_EQ(f[7].color, sys_color(sys_btn_shadow));
    c.clear();
    // Two sides in each of the two rings give four fills.
    c.draw_edge({0, 0, 20, 10}, edge::sunken, bf::top | bf::bottom);
    EXPECT_EQ(c.ops_of(OpKind::fill).size(), 4u);

    // Lines keep their end for the paint layer, which leaves it out.
    c.clear();
    c.select_pen({rgb(255, 0, 0), 0});
    c.move_to(1, 2);
    // Each line starts at the current position and leaves it at its end, so the second one runs
    // from (8, 2) without another move.
    c.line_to(8, 2);
    c.line_to(8, 9);
    EXPECT_EQ(c.position(), (Point{8, 9}));
    // A null pen records nothing but still moves the position, which later line_to calls depend
    // on.
    c.select_pen({0, 1, PenStyle::null});
    c.line(0, 0, 5, 5);
    EXPECT_EQ(c.position(), (Point{5, 5}));
    auto l = c.ops_of(OpKind::line);
    ASSERT_EQ(l.size(), 2u) << "a null pen draws nothing";
    EXPECT_EQ(l[1].at, (Point{8, 2}));
    EXPECT_EQ(l[1].to, (Point{8, 9}));
    EXPECT_EQ(l[1].color, 0x0000FFu);
    EXPECT_EQ(c.dump(), "line 1,2-8,2 w=0 c=0000FF\nline 8,2-8,9 w=0 c=0000FF\n");
}

TEST(CanvasValues, ColoursFontsAndImageIds)
{
    EXPECT_EQ(rgb(0x12, 0x34, 0x56), 0x563412u);
    EXPECT_EQ(red_of(0x563412), 0x12);
    EXPECT_EQ(blue_of(0x563412), 0x56);
    EXPECT_EQ(resolve_color(sys_color_flag | sys_btn_face), sys_color(sys_btn_face));
    // A value without the system colour flag keeps only its lower three bytes.
    EXPECT_EQ(resolve_color(0x12345678), 0x345678u);

    // The height is points * dpi / 72, negated: 9 * 96 / 72 = 12, and 7 * 600 / 72 = 58.3, rounded
    // to 58.
    EXPECT_EQ(point_font("ＭＳ ゴシック", 9, 96).height, -12);
    EXPECT_EQ(point_font("ＭＳ ゴシック", 7, 600, 700).height, -58);
    EXPECT_EQ(point_font("ＭＳ ゴシック", 7, 600, 700).weight, 700);
    EXPECT_TRUE((Font{"@ＭＳ 明朝"}).vertical());

    struct Id {
        const char *text;
        int decimal, hex;
    };
    // Text that is not wholly a number in the base asked for gives 0, the value that stands for no
    // image; so do a minus sign and a number too large for an int. A leading blank is accepted.
    const Id ids[] = {
        {"123", 123, 0x123}, {" 7", 7, 7},          {"", 0, 0},          {"12a", 0, 0x12A},
        {"-5", 0, 0},        {"99999999999", 0, 0}, {"0000001F", 0, 31}, {"7FFFFFFF", 0, 0x7FFFFFFF},
    };
    for (const auto &k : ids) {
        EXPECT_EQ(parse_image_id(k.text), k.decimal) << k.text;
        EXPECT_EQ(parse_image_id_hex(k.text), k.hex) << k.text;
    }
    EXPECT_EQ(image_id_text(42), "42");
    EXPECT_EQ(image_id_hex(31), "0000001F");
    EXPECT_EQ(parse_image_id_hex(image_id_hex(123456)), 123456);
}

TEST(CanvasImages, ImagesAtTheirOwnSizeTakeItFromTheRegistry)
{
    struct Sizes : ImageSizes {
        bool image_size(int id, Size *out) const override
        {
            // Only id 3 has a size, so a recorded 64 x 32 can come from nowhere but this object.
            if (id != 3)
                return false;
            *out = {64, 32};
            return true;
        }
    } sizes;
    RecordingCanvas c(nullptr, {}, &sizes);
    // Given just a point, the canvas asks for the size: 10 + 64 = 74 and 20 + 32 = 52. The call
    // with a target rectangle states its own size.
    c.draw_image(3, 10, 20);
    Rect part{0, 0, 8, 8};
    c.draw_image(3, Rect{0, 0, 16, 16}, &part);
    c.draw_image(0, Rect{0, 0, 16, 16});
    auto im = c.ops_of(OpKind::image);
    ASSERT_EQ(im.size(), 2u) << "id 0 is no image";
    EXPECT_EQ(im[0].rect, (Rect{10, 20, 74, 52}));
    EXPECT_EQ(*im[1].src, part);
}
