// The progress window on Qt (offscreen): its texts arrive, its cancel button
// and Escape call the cancel function once and close it. ASCII only: the
// expected texts come from the texts class (docs/architecture.md).
#include "qvpaper/paper_texts.h"
#include "qvpaper/qt_ui.h"

#include "platform/qt_text.h"
#include "platform/tests/qt_test_app.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace qv::paper;

// Exercises a progress window and the translation of print settings to and from a QPrinter. The
// window tests pass in a lambda that counts cancels, reach the widgets through dialog() and treat
// a null dialog() as the sign that the window has closed. SetUp gets the QApplication ready before
// each test, because Qt widgets cannot exist without one.
class QtUiTest : public ::testing::Test {
protected:
    void SetUp() override { qv::test::ensure_qt_app(); }
};

TEST_F(QtUiTest, TheProgressWindowShowsItsStepsAndCancelsOnce)
{
    QWidget owner;
    int cancels = 0;
    QtProgressWindow window(&owner, [&] { ++cancels; });
    ASSERT_NE(window.dialog(), nullptr);
    EXPECT_EQ(window.dialog()->windowTitle(), qv::to_qstring(PaperTexts::progress_caption()));
    EXPECT_EQ(window.dialog()->parentWidget(), &owner);
    // The lookup goes by Qt object name, so renaming the button breaks it; the assertion below
    // stops the test before a null pointer is used.
    auto *button = window.dialog()->findChild<QPushButton *>("cancel");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), qv::to_qstring(PaperTexts::cancel_button()));
    window.set_text("\x83\x65\x83\x58\x83\x67"); // CP932 bytes of a three-kana word
    auto *text = window.dialog()->findChild<QLabel *>("text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), qv::to_qstring("\x83\x65\x83\x58\x83\x67"));
    button->click();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(window.dialog(), nullptr) << "the window closes itself";
    // With the dialog gone these calls must still return normally, and close() must not count as a
    // second cancel.
    window.set_text("x");
    window.pump();
    window.close();
    EXPECT_EQ(cancels, 1);
}

TEST_F(QtUiTest, EscapeCancelsToo)
{
    int cancels = 0;
    QtProgressWindow window(nullptr, [&] { ++cancels; });
    // sendEvent delivers at once and takes no ownership, so the event can live on the stack.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window.dialog(), &escape);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(window.dialog(), nullptr);
}

TEST_F(QtUiTest, SettingsReachThePrinterAndComeBack)
{
    PrintSettings s;
    s.orientation = 2;
    s.resolution = 600;
    s.from_page = 2;
    s.to_page = 2;
    s.output_file = "settings.pdf";
    QPrinter printer(QPrinter::HighResolution);
    apply_settings(s, printer);
    EXPECT_EQ(printer.resolution(), 600);
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.printRange(), QPrinter::PageRange);
    PrintSettings back;
    read_settings(printer, back);
    EXPECT_EQ(back.orientation, 2);
    EXPECT_EQ(back.from_page, 2);
    EXPECT_EQ(back.to_page, 2);
    EXPECT_EQ(back.output_file, "settings.pdf");
    // The whole range is every page.
    s.from_page = 1;
    // The printer still holds pages 2 to 2, so this call must replace the range: 1 to 2 comes out
    // as AllPages.
    apply_settings(s, printer);
    EXPECT_EQ(printer.printRange(), QPrinter::AllPages);
}

} // namespace
