// The QPainter canvas on real images and a real PDF: pixel rules, colours,
// fonts resolved to the IPA faces, images by id, clipping, device metrics.
#include "platform/qt_canvas.h"
#include "platform/qt_text.h"
#include "platform/recording_canvas.h"
#include "platform/tests/pdf_readback.h"
#include "platform/tests/qt_test_app.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

using namespace qv;

namespace {

class QtCanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fonts need the application, so it is made before a test body runs; later calls find the
        // existing one.
        qv::test::ensure_qt_app();
        img = QImage(40, 30, QImage::Format_RGB32);
        img.fill(Qt::white);
    }
    // The threshold leaves room for smoothed edges, whereas white() demands the exact colour, so
    // that even a faint trace counts as ink.
    bool black(int x, int y) const { return qGray(img.pixel(x, y)) < 128; }
    bool white(int x, int y) const { return img.pixel(x, y) == qRgb(255, 255, 255); }
    // The box of the non-white pixels; empty when all are white.
    QRect ink() const
    {
        // A null QRect united with a pixel becomes that pixel. right() and bottom() of a QRect are
        // the last pixel inside, unlike those of Rect, which lie one past it.
        QRect box;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (!white(x, y))
                    box |= QRect(x, y, 1, 1);
        return box;
    }
    // The tests paint in an inner block or a lambda, so that the painter has ended before the
    // pixels are looked at here.
    QImage img;
};

} // namespace

TEST_F(QtCanvasTest, FontsResolveToTheIpaFaces)
{
    struct Case {
        const char *face;
        const char *family;
    };
    // The full-width Ｐ selects the proportional face, and a leading "@" does not change the
    // family.
    const Case cases[] = {
        {"ＭＳ ゴシック", "IPAGothic"}, {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"ＭＳ 明朝", "IPAMincho"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},  {"@ＭＳ 明朝", "IPAMincho"},
    };
    for (const auto &k : cases) {
        Font f{k.face, -16};
        // QFontInfo reports the font really found and not the one requested, so these checks need
        // the IPA fonts on the machine.
        QFontInfo info(to_qfont(&f, 96));
        EXPECT_EQ(info.family().toStdString(), k.family) << k.face;
        EXPECT_EQ(info.pixelSize(), 16) << k.face;
    }
    Font bold{"ＭＳ ゴシック", -12, 0, 0, 700};
    EXPECT_TRUE(QFontInfo(to_qfont(&bold, 96)).bold());
}

TEST_F(QtCanvasTest, LinesLeaveOutTheirEndPixel)
{
    {
        QPainter p(&img);
        QtCanvas c(p);
        c.select_pen({0, 1});
        // Pixels 2 to 9 are painted and 10 is not. The end is left out by direction and not by
        // coordinate: the upward line paints 25 down to 16 and omits 15.
        c.line(2, 5, 10, 5);    // rightwards
        c.line(30, 25, 30, 15); // upwards
        c.line(0, 10, 5, 15);   // diagonal
    }
    for (int x = 2; x < 10; ++x)
        EXPECT_TRUE(black(x, 5)) << x;
    EXPECT_TRUE(white(10, 5));
    EXPECT_TRUE(white(1, 5));
    for (int y = 16; y <= 25; ++y)
        EXPECT_TRUE(black(30, y)) << y;
    EXPECT_TRUE(white(30, 15));
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(black(i, 10 + i)) << i;
    EXPECT_TRUE(white(5, 15));
}

TEST_F(QtCanvasTest, FillsTakeTheirPixelsAndColourRefsAreBgr)
{
    {
        QPainter p(&img);
        QtCanvas c(p);
        c.fill_rect({2, 3, 6, 8}, 0x0000FF); // red in 0x00BBGGRR
        c.frame_rect({10, 10, 20, 20}, rgb(0, 0, 255));
    }
    // The box runs from the fill's corner at (2, 3) to the frame's last pixel at (19, 19), which
    // is 18 wide and 17 high.
    EXPECT_EQ(ink(), QRect(2, 3, 18, 17));
    EXPECT_EQ(img.pixel(2, 3), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(5, 7), qRgb(255, 0, 0));
    EXPECT_TRUE(white(6, 7));
    EXPECT_TRUE(white(5, 8));
    EXPECT_EQ(img.pixel(19, 19), qRgb(0, 0, 255));
    EXPECT_TRUE(white(15, 15)) << "a frame is not filled";
    EXPECT_TRUE(white(20, 19));
}

TEST_F(QtCanvasTest, TextStandsBelowItsTopLeftAndIsClipped)
{
    Font f{"ＭＳ ゴシック", -16};
    int cell_h;
    {
        QPainter p(&img);
        QtCanvas c(p);
        c.set_bk_mode(BkMode::transparent);
        c.select_font(&f);
        // The cell height is taken from the canvas, as it depends on the font found; the checks
        // below only need the glyph to lie inside the cell.
        cell_h = c.text_metrics().height;
        c.text_out(5, 8, "漢");
    }
    QRect box = ink();
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GE(box.top(), 8);
    EXPECT_GE(box.left(), 5);
    EXPECT_LT(box.bottom(), 8 + cell_h);
    EXPECT_LE(box.right(), 5 + 16);
    EXPECT_LT(box.top(), 8 + 6) << "the glyph starts near the cell's top";

    img.fill(Qt::white);
    {
        QPainter p(&img);
        QtCanvas c(p);
        c.set_bk_mode(BkMode::transparent);
        c.select_font(&f);
        // The clip covers the left half of the first character. Its right side of 13 is exclusive,
        // so the last column that may hold ink is 12.
        Rect clip{5, 0, 13, 30};
        c.ext_text_out(5, 8, eto::clipped, &clip, "漢字");
    }
    box = ink();
    ASSERT_FALSE(box.isEmpty());
    EXPECT_LE(box.right(), 12);
}

// An "@" face writes downwards from the pen, the cell reaching to the left of
// it: double-byte characters stand upright (not upside down), punctuation in
// the upper right of its cell, long vowel marks and brackets turned along
// the run.
TEST_F(QtCanvasTest, VerticalFacesStandCharactersUprightInTheirVerticalForms)
{
    Font f{"@ＭＳ 明朝", -48};
    // Escapement counts in tenths of a degree, so -900 is a quarter turn that makes the text run
    // downwards.
    f.escapement = -900;
    const int pen_x = 70, pen_y = 10;
    // The image is replaced by a larger one for each character: a cell of 48 reaches from x = 70
    // back to 22 and from y = 10 down to 58, which 40 x 30 could not hold.
    auto draw = [&](const char *text) {
        img = QImage(90, 90, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        QtCanvas c(p);
        c.set_bk_mode(BkMode::transparent);
        c.select_font(&f);
        c.text_out(pen_x, pen_y, text);
    };
    // Counts the dark pixels in the rows from the first bound up to, but not including, the
    // second.
    auto dark_rows = [&](int from, int to) {
        int n = 0;
        for (int y = from; y < to; ++y)
            for (int x = 0; x < img.width(); ++x)
                n += black(x, y) ? 1 : 0;
        return n;
    };
    draw("上");
    QRect box = ink();
    ASSERT_FALSE(box.isEmpty());
    EXPECT_LE(box.right(), pen_x) << "the cell lies left of the pen";
    int middle = box.top() + box.height() / 2;
    // The lower half holds more ink only while the character is upright; turned upside down, the
    // comparison would reverse.
    EXPECT_GT(dark_rows(middle, box.bottom() + 1), dark_rows(box.top(), middle)) << "the long stroke of 上 is below";

    draw("一");
    box = ink();
    // If the character were simply turned with the run, this stroke would be tall and narrow.
    EXPECT_GT(box.width(), 2 * box.height()) << "一 stays flat";
    draw("ー");
    box = ink();
    EXPECT_GT(box.height(), 2 * box.width()) << "ー turns along the run";

    draw("、");
    box = ink();
    ASSERT_FALSE(box.isEmpty());
    EXPECT_LT(box.center().y(), pen_y + 24) << "、 in the upper half of its cell";
    EXPECT_GT(box.center().x(), pen_x - 24) << "、 in the right half of its cell";
}

TEST_F(QtCanvasTest, MeasuresTheIpaMetrics)
{
    QPainter p(&img);
    QtCanvas c(p);
    Font f{"ＭＳ ゴシック", -16};
    // IPA Gothic is fixed pitch: a double-byte character as wide as two bytes.
    EXPECT_EQ(c.text_extent(&f, "漢字").cx, 32);
    EXPECT_EQ(c.text_extent(&f, "ab").cx, 16);
    EXPECT_EQ(c.text_extent(&f, "").cx, 0);
    FontMetrics m = c.font_metrics(&f);
    EXPECT_EQ(m.height, m.ascent + m.descent);
    EXPECT_GE(m.height, 16);
    EXPECT_EQ(m.ave_char_width, 8);
    EXPECT_EQ(c.text_extent(&f, "ab").cy, m.height);

    // A width narrows the characters; a cell height sets ascent + descent.
    Font narrow{"ＭＳ ゴシック", -20, 5};
    EXPECT_NEAR(c.text_extent(&narrow, "0000").cx, 20, 2);
    Font cell{"ＭＳ ゴシック", 20};
    EXPECT_NEAR(c.font_metrics(&cell).height, 20, 1);

    // The measurer works without a painter and must agree with the canvas, or a layout made with
    // one would not fit the other.
    QtTextMeasurer screen;
    EXPECT_EQ(screen.text_extent(&f, "漢字").cx, 32);
}

// The measurer keeps the widths it measured: asked again, in fonts taken
// in turn and more fonts than it keeps, it answers as a fresh one does.
TEST_F(QtCanvasTest, TheMeasurerAnswersTheSameFromWhatItKept)
{
    std::vector<Font> fonts;
    // Twelve fonts, taken in turn: each comes up again only after the other eleven, so the later
    // rounds ask both for widths still kept and for widths that have been dropped.
    for (int px = 10; px < 22; ++px)
        fonts.push_back(Font{"IPAGothic", -px});
    const char *texts[] = {" ", "漢字", "1600芝外Ｂ ", "", "ｵｯｽﾞ"};
    QtTextMeasurer kept;
    for (int round = 0; round < 3; ++round)
        for (const Font &f : fonts)
            for (const char *t : texts) {
                const QtTextMeasurer fresh;
                EXPECT_EQ(kept.text_extent(&f, t), fresh.text_extent(&f, t)) << f.height << " " << t;
            }
    const QtTextMeasurer fresh;
    EXPECT_EQ(kept.text_extent(nullptr, "abc"), fresh.text_extent(nullptr, "abc")) << "the default font";
}

TEST_F(QtCanvasTest, ImagesByIdStretchAndPixels)
{
    ImageRegistry reg;
    QImage red(4, 2, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    int id = reg.add(red);
    EXPECT_GT(id, 0);
    // A null image is refused with id 0, which no stored image gets.
    EXPECT_EQ(reg.add(QImage()), 0);
    Size sz;
    ASSERT_TRUE(reg.image_size(id, &sz));
    EXPECT_EQ(sz, (Size{4, 2}));
    {
        QPainter p(&img);
        QtCanvas c(p, &reg);
        // The 4 x 2 image is stretched to 8 x 4; the next call names only a point and takes the
        // size from the registry.
        c.draw_image(id, Rect{10, 10, 18, 14});
        c.draw_image(id, 0, 0);
        // 2 x 2 pixels, 24 bits, bottom row first: blue green / red white.
        const unsigned char bits[] = {0, 0, 255, 255, 255, 255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0};
        // A row is 2 * 3 = 6 bytes padded to 8, in blue, green, red order. The first row in memory
        // is the bottom one, so red and white end up below blue and green.
        PixelView px{bits, 2, 2, 24, 8, true};
        c.draw_pixels(px, Rect{30, 20, 32, 22});
    }
    EXPECT_EQ(ink(), QRect(0, 0, 32, 22));
    EXPECT_EQ(img.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(17, 13), qRgb(255, 0, 0));
    EXPECT_TRUE(white(18, 13));
    EXPECT_EQ(img.pixel(3, 1), qRgb(255, 0, 0));
    EXPECT_TRUE(white(4, 1));
    EXPECT_EQ(img.pixel(30, 20), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(31, 20), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(30, 21), qRgb(255, 0, 0));

    {
        QPainter p(&img);
        QtCanvas c(p, &reg);
        std::vector<std::uint32_t> px;
        // Three columns are read although the pixels drawn are two wide, so every third value is
        // the white background.
        ASSERT_TRUE(c.read_pixels({30, 20, 33, 22}, &px));
        EXPECT_EQ(px, (std::vector<std::uint32_t>{0x0000FF, 0x00FF00, 0xFFFFFF, 0xFF0000, 0xFFFFFF, 0xFFFFFF}))
            << "rows from the top, 0x00RRGGBB";
        // The area reaches past the 40 x 30 image and shrinks to the 2 x 2 part inside it, so the
        // count can be smaller than the rectangle suggests.
        ASSERT_TRUE(c.read_pixels({38, 28, 50, 50}, &px));
        EXPECT_EQ(px.size(), 4u) << "clipped to the image";
    }
    EXPECT_TRUE(reg.remove(id));
    EXPECT_EQ(reg.find(id), nullptr);
    EXPECT_FALSE(reg.image_size(id, &sz));
    // An id kept after its image was removed must find nothing, and not some other image added
    // later.
    EXPECT_GT(reg.add(red), id) << "ids are never reused";
}

TEST_F(QtCanvasTest, PixelsByEveryRasterOperationAndThroughAMask)
{
    // One 24-bit pixel, 0x0F3355 (blue, green, red bytes), over 0xF0F0F0.
    const unsigned char source[] = {0x55, 0x33, 0x0F, 0};
    PixelView px{source, 1, 1, 24, 4, true};
    // Both are 0x00RRGGBB like the image's own pixels. For srcand, for example, 0x0F3355 &
    // 0xF0F0F0 is 0x003050.
    const std::uint32_t s = 0x0F3355, d = 0xF0F0F0;
    struct Case {
        Rop rop;
        std::uint32_t result;
    };
    const Case cases[] = {
        {Rop::srccopy, s},       {Rop::srcpaint, s | d}, {Rop::srcand, s & d},        {Rop::srcinvert, s ^ d},
        {Rop::srcerase, s & ~d}, {Rop::notsrccopy, ~s},  {Rop::notsrcerase, ~s & ~d}, {Rop::mergepaint, ~s | d},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        img.fill(QColor::fromRgb(0xFF000000u | d));
        {
            QPainter p(&img);
            QtCanvas c(p);
            EXPECT_TRUE(c.device_caps().raster_ops);
            c.draw_pixels(px, Rect{0, 0, 1, 1}, nullptr, cases[i].rop);
        }
        // The top byte is masked off on both sides: the image reports it as opaque, and the
        // inverted sources set it.
        EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, cases[i].result & 0xFFFFFF) << i;
        Rop back;
        ASSERT_TRUE(rop_of(static_cast<std::uint32_t>(cases[i].rop), &back));
        EXPECT_EQ(back, cases[i].rop);
    }
    Rop none;
    EXPECT_FALSE(rop_of(0x12345678, &none));

    // Masked pixels leave the device as it was.
    img.fill(Qt::white);
    const unsigned char two[] = {0, 0, 255, 255, 0, 0, 0, 0}; // red, blue
    // One byte for each source pixel, where 1 keeps the device and 0 draws. Stretched to twice the
    // width, the mask grows with the pixels: columns 0 and 1 stay white, 2 and 3 turn blue.
    const std::uint8_t mask[] = {1, 0};
    PixelView masked{two, 2, 1, 24, 8, true};
    masked.mask = mask;
    {
        QPainter p(&img);
        QtCanvas c(p);
        c.draw_pixels(masked, Rect{0, 0, 4, 1}); // stretched two times wide
    }
    EXPECT_TRUE(white(0, 0));
    EXPECT_TRUE(white(1, 0));
    EXPECT_EQ(img.pixel(2, 0), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(3, 0), qRgb(0, 0, 255));
}

TEST_F(QtCanvasTest, AreasReadBackAndAnEndedPainter)
{
    img.fill(qRgb(1, 2, 3));
    QPainter p(&img);
    // Held by pointer so that the canvas can be destroyed before its painter is ended below.
    auto c = std::make_unique<QtCanvas>(p);
    EXPECT_TRUE(c->active());
    std::vector<std::uint32_t> px;
    // Unlike read_pixels, read_area keeps the size asked for: columns 40 and 41 lie outside the
    // image and come back as 0. Even an area wholly outside succeeds.
    ASSERT_TRUE(c->read_area({38, 28, 42, 30}, &px));
    EXPECT_EQ(px, (std::vector<std::uint32_t>{0x010203, 0x010203, 0, 0, 0x010203, 0x010203, 0, 0}))
        << "black where the area leaves the device";
    ASSERT_TRUE(c->read_area({50, 50, 52, 51}, &px));
    EXPECT_EQ(px, (std::vector<std::uint32_t>{0, 0}));
    c.reset();
    p.end();
    // A canvas made on a painter that has ended is allowed and reports itself inactive.
    QtCanvas ended(p);
    EXPECT_FALSE(ended.active());

    RecordingCanvas rec;
    EXPECT_FALSE(rec.read_area({0, 0, 2, 2}, &px)) << "a recording is not read back";
}

TEST_F(QtCanvasTest, ClipStackAndXorLines)
{
    {
        QPainter p(&img);
        QtCanvas c(p);
        c.push_clip({0, 0, 20, 20});
        c.push_clip({10, 10, 30, 30});
        // The two clips leave {10, 10, 20, 20}, so of this whole-image fill only that square turns
        // black.
        c.fill_rect({0, 0, 40, 30}, 0);
        c.pop_clip();
        c.pop_clip();
        c.set_rop2(Rop2::xor_pen);
        c.select_pen({rgb(255, 255, 255), 1});
        // White xor white is black, and drawing the line again turns it back to white. The single
        // line at 28 stays and gives the ink box its full width and its last row.
        c.line(0, 25, 40, 25);
        c.line(0, 25, 40, 25);
        c.line(0, 28, 40, 28);
    }
    EXPECT_EQ(ink(), QRect(0, 10, 40, 19));
    EXPECT_TRUE(black(10, 10));
    EXPECT_TRUE(black(19, 19));
    EXPECT_TRUE(white(20, 19));
    EXPECT_TRUE(white(5, 25)) << "xor twice restores";
    EXPECT_TRUE(black(5, 28)) << "white xor white is black";
}

TEST_F(QtCanvasTest, DeviceCapsOfImagesAndPrinters)
{
    {
        QPainter p(&img);
        QtCanvas c(p);
        DeviceCaps caps = c.device_caps();
        EXPECT_EQ(caps.width, 40);
        EXPECT_EQ(caps.height, 30);
        EXPECT_FALSE(caps.printer);
        EXPECT_GT(caps.bits_per_pixel, 1);
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName("caps.pdf");
    printer.setResolution(600);
    printer.setColorMode(QPrinter::GrayScale);
    // Declared after the printer, so it ends before the printer is destroyed.
    QPainter p(&printer);
    QtCanvas c(p);
    DeviceCaps caps = c.device_caps();
    EXPECT_TRUE(caps.printer);
    EXPECT_EQ(caps.dpi_y, 600);
    EXPECT_EQ(caps.bits_per_pixel * caps.planes, 1) << "grey printers have no colour";
    // No page size is set here, so the bound is loose: 5000 dots at 600 to the inch are a little
    // over 8 inches.
    EXPECT_GT(caps.height, 5000);
    EXPECT_GE(caps.physical_height, caps.height);
}

TEST_F(QtCanvasTest, JapaneseTextReachesThePdf)
{
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName("canvas.pdf");
        QPainter p(&printer);
        QtCanvas c(p);
        // The point size is converted with the printer's own resolution; with a screen's 96 the
        // text would come out tiny on the page.
        Font mincho = point_font("ＭＳ 明朝", 12, c.device_caps().dpi_y);
        c.select_font(&mincho);
        c.set_bk_mode(BkMode::transparent);
        c.text_out(100, 100, "出馬表　東京");
    }
    // The painter and the printer ended with the block above, which completes the file before it
    // is read. The "-" sends the text to standard output.
    qv::test::CommandOutput read = qv::test::command_output(QV_PDFTOTEXT " canvas.pdf -");
    ASSERT_TRUE(read.ok) << "pdftotext canvas.pdf";
    const std::string &out = read.text;
    // pdftotext answers in UTF-8 while the literals here are in code page 932, so they are
    // converted before the search.
    EXPECT_NE(out.find(cp932_to_utf8("出馬表")), std::string::npos) << out;
    EXPECT_NE(out.find(cp932_to_utf8("東京")), std::string::npos) << out;
}
