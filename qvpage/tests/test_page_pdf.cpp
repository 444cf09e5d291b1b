// Pages on Qt: a page printed to a real PDF through QPrinter holds its
// Japanese text; a page drawn on an image puts its cells where the layout
// says.
#include "qvpage/page_model.h"
#include "qvpage/qvpage.h"

#include "platform/qt_canvas.h"
#include "platform/cp932.h"
#include "platform/tests/pdf_readback.h"
#include "platform/tests/qt_test_app.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Runs pages through Qt from layout to output: one is printed to a PDF whose text is read back,
// the other is drawn on an image whose pixels are compared with the cell rectangles. Layout
// happens first, in screen units; printing then scales it with the magnification and swaps screen
// fonts for their printer partners. Those settings belong to no single page, so the fixture resets
// them before and after each test.
class PageQtTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fonts and painters need a running Qt application, so this comes before anything that
        // measures or paints.
        qv::test::ensure_qt_app();
        qv::page::reset_state();
    }
    void TearDown() override { qv::page::reset_state(); }
};

} // namespace

TEST_F(PageQtTest, PrintedPageReachesThePdfWithItsJapaneseText)
{
    // 9 points at 96 dpi are 9 * 96 / 72 = 12 pixels, the scale in which the page is laid out.
    const qv::Font screen = qv::point_font("ＭＳ ゴシック", 9, 96);
    const qv::Font pscreen = qv::point_font("ＭＳ Ｐゴシック", 9, 96);
    PageObject *page = NewPageObject(nullptr, 0xF0F0F0, 0xFFFFFF, 0x808080);
    NewLine(page);
    SetString(page, "東京　第11レース", 0, &screen, 0, nullptr);
    NewLine(page);
    SetLineHorzLine(page);
    NewLine(page);
    const int widths[] = {6, 10};
    PageTable *t = MakeTable(page, &pscreen, 1, 2, widths);
    SetTableItem(page, t, nullptr, 0xFFFFFF, 0x7F7F7F, 0, 0, 1, 2, "馬名", 0, nullptr);
    SetTableItem(page, t, nullptr, 0, 0xFFFFFF, 1, 0, 0, 0, "サクラ", 1, "1234567");
    NewLine(page);
    PedigreeTable *p = MakePedigreeTable(page, &screen);
    SetPedigreeTableItem(page, p, &screen, 0, 0, "父馬", 0, nullptr);
    NewLine(page);

    {
        // The block ends the painter first and then the printer, in reverse order of declaration;
        // the PDF is complete only after that and can be read back.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName("page.pdf");
        QPainter painter(&printer);
        qv::QtCanvas dc(painter);
        int dpi = dc.device_caps().dpi_y;
        // The same 9 points, but at the printer's resolution, so the type keeps its size on paper.
        const qv::Font print = qv::point_font("ＭＳ 明朝", 9, dpi);
        const qv::Font pprint = qv::point_font("ＭＳ Ｐ明朝", 9, dpi);
        // Both screen fonts need a partner: text in an unpaired font would print in whatever font
        // the context holds.
        set_cvfont(0, &screen, &print);
        set_cvfont(1, &pscreen, &pprint);
        // This must come before PrintPage: the magnification starts at 0, which would scale every
        // position to 0. It counts in tenths, so a 1200 dpi printer gives about 1200 * 10 / 96 =
        // 125.
        set_mag(&dc, &screen, &print);
        // 9 points at 96 and at the printer's resolution: about dpi / 96.
        EXPECT_NEAR(qv::page::magnification(), dpi * 10 / 96, 10);
        PrintPage(&dc, 0, 0, 1, page);
    }
    std::string text = qv::test::pdf_text("page.pdf");
    ASSERT_FALSE(text.empty());
    // The literals are CP932 and the PDF's text is UTF-8, so each word is converted before the
    // search. The heading is looked up in two parts, leaving out the wide space between them.
    for (const char *word : {"東京", "第11レース", "馬名", "サクラ", "父馬"})
        EXPECT_NE(text.find(qv::cp932_to_utf8(word)), std::string::npos) << qv::cp932_to_utf8(word) << " in\n" << text;
    DeletePageObject(page);
}

TEST_F(PageQtTest, DrawnPageShowsItsCellsOnAnImage)
{
    const qv::Font f = qv::point_font("ＭＳ ゴシック", 9, 96);
    PageObject *page = NewPageObject(nullptr, 0xFFFFFF, 0xFFFFFF, 0x808080);
    NewLine(page);
    const int widths[] = {4, 4};
    PageTable *t = MakeTable(page, &f, 1, 2, widths);
    // Colours keep red in the low byte, so 0x0000FF is red. The text "##100" is drawn as a bar
    // over the full width, not as characters.
    SetTableItem(page, t, nullptr, 0, 0x0000FF, 1, 0, 0, 2, "##100", 0, nullptr);
    NewLine(page);
    // The extra 10 pixels leave room around the page.
    QImage img(GetPageWidth(page) + 10, GetPageHeight(page) + 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter painter(&img);
        qv::QtCanvas dc(painter);
        DrawPage(&dc, 0, 0, img.width(), img.height(), 0, 0, page);
    }
    const qv::Rect &r = t->cell(1, 0).rect;
    EXPECT_EQ(img.pixel(r.left - 1, r.top - 1), qRgb(255, 0, 0)) << "the box grown by 2 is red";
    EXPECT_EQ(img.pixel(r.left + 2, r.top + 2), qRgb(0, 0, 0)) << "a full bar in the text colour";
    // The box grown by 2 runs from left - 2 up to, but not including, right + 2. So right + 1 is
    // its last red column, and right + 3 below is already outside.
    EXPECT_EQ(img.pixel(r.right + 1, r.top), qRgb(255, 0, 0)) << "the flat border in the back colour";
    EXPECT_EQ(img.pixel(r.right + 3, r.top), qRgb(255, 255, 255));
    DeletePageObject(page);
}
