// A grid printed to a real PDF the way the windows print it: a 7-point
// "MS Gothic" font, header lines of the window's own, then the grid's pages
// below them. The PDF is read back with poppler's tools. Compiled with UTF-8
// literals (Qt's object headers): the sheet's texts live in runner_sheet.cpp.
#include "ZbGrid/ZbGrid.h"

#include "platform/qt_canvas.h"
#include "platform/qt_text.h"

#include "platform/tests/pdf_readback.h"
#include "platform/tests/qt_test_app.h"
#include "ZbGrid/tests/runner_sheet.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <string>

namespace {

// pdftotext of one page (from 1), as UTF-8.
std::string page_text(const QString &pdf, int page)
{
    return qv::test::pdf_text(pdf.toStdString(), qv::format("-f %d -l %d -layout", page, page));
}

int pdf_pages(const QString &pdf) { return qv::test::pdf_pages(pdf.toStdString()); }

bool has(const std::string &utf8_text, const std::string &cp932)
{
    return utf8_text.find(qv::cp932_to_utf8(cp932)) != std::string::npos;
}

TEST(GridPdf, PrintsPagesBelowTheHeaderAndSplitsWideRows)
{
    qv::test::ensure_qt_app();
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";

    using namespace runner_sheet;
    CZbGrid grid;
    fill(grid);

    QString pdf = QStringLiteral("grid.pdf");
    QFile::remove(pdf);
    int pages = 0;
    int offset_used = 0;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&printer);
        ASSERT_TRUE(painter.isActive());
        qv::QtCanvas canvas(painter);
        qv::DeviceCaps caps = canvas.device_caps();
        qv::Font font = qv::grid::gothic_font(7, caps.dpi_y);
        canvas.select_font(&font);
        qv::FontMetrics fm = canvas.text_metrics();
        for (int i = 0; i < 3; ++i)
            canvas.text_out(0, i * fm.height, header_line(i));
        pages = grid.PrintInit(canvas, 3 * fm.height, fm.max_char_width);
        offset_used = grid.IsPrintOffset();
        for (int p = 0; p < pages; ++p) {
            if (p > 0)
                printer.newPage();
            grid.OnPrint(canvas, p, caps.bits_per_pixel * caps.planes > 1);
        }
    }
    ASSERT_EQ(grid.PrintColStarts().size(), 2u) << "the row is wider than an A4 page";
    ASSERT_GE(grid.PrintRowStarts().size(), 2u);
    EXPECT_NE(offset_used, 0) << "the grid shares its first page with the header lines";
    EXPECT_EQ(pdf_pages(pdf), pages);

    long second_page_column = grid.PrintColStarts()[1];
    std::string p1 = page_text(pdf, 1), p2 = page_text(pdf, 2);
    EXPECT_TRUE(has(p1, header_line(1))) << p1.substr(0, 400);
    EXPECT_TRUE(has(p1, name_title()));
    EXPECT_TRUE(has(p1, horse_name(1)));
    EXPECT_TRUE(has(p1, item_title(2)));
    EXPECT_TRUE(has(p1, item_text(1, 2)));
    EXPECT_FALSE(has(p1, item_title(kCols - 1)));
    // The second page of the same rows repeats the frozen columns.
    EXPECT_TRUE(has(p2, name_title()));
    EXPECT_TRUE(has(p2, horse_name(1)));
    EXPECT_TRUE(has(p2, item_title(second_page_column)));
    EXPECT_FALSE(has(p2, item_text(1, 2)));
    EXPECT_TRUE(has(p2, trend_first()));
    EXPECT_TRUE(has(p2, trend_fifth()));
    // The next row page starts with the header line again.
    std::string p3 = page_text(pdf, 3);
    long next_row = grid.PrintRowStarts()[1];
    EXPECT_TRUE(has(p3, name_title()));
    EXPECT_TRUE(has(p3, horse_name(next_row)));
    EXPECT_FALSE(has(p3, header_line(1)));
}

} // namespace
