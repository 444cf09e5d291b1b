// The print dialog as a person uses it, offscreen, over a generated season:
// the year, day and racecourse lists, races selected and added (the same
// race twice), the count, deleting with the selection that follows, the run handing
// the codes to the printer, the options dialog refusing an interval out of
// range and writing all four values on OK; a screenshot is kept under
// build/test-artifacts/qvprint/. The run through qvpaper's own printer gives
// a PDF of two pages a race.
//
// Compiled with UTF-8 literals (Qt's headers): ASCII only.
#include "qvprint/options_dialog.h"
#include "qvprint/print_dialog.h"
#include "qvprint/print_texts.h"
#include "qvprint/tests/pdf_ui.h"
#include "qvprint/tests/print_fixture.h"
#include "qvpaper/qvpaper.h"
#include "platform/qt_placement.h"
#include "platform/qt_text.h"
#include "platform/tests/modal_driver.h"
#include "platform/tests/pdf_readback.h"
#include "platform/tests/qt_test_env.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace qv::print;

namespace {

// Works PrintDialog through its widgets over a database generated for each test, and checks what
// it shows and what reaches the printer. The tests open the database, start a PrintFront and build
// the dialog over that front and a printer, in this order; the locals are destroyed in reverse, so
// the dialog goes first and the database last. RecordingPrinter notes the calls instead of
// printing, while the other tests take NewsPrinter itself. PdfUi stands in for the print dialog
// where a real PDF is made.
struct RecordingPrinter : NewsPrinter {
    std::vector<std::string> calls;
    void settings(int colour, int interval, int margin) override
    {
        // One string for each call, such as "settings 1/14/12", so the position in the vector also
        // shows that the settings come before the print.
        calls.push_back("settings " + std::to_string(colour) + "/" + std::to_string(interval) + "/" +
                        std::to_string(margin));
    }
    int print(QWidget *, bool vertical, int n, const char *codes) override
    {
        // The length is given because the codes are records of 12 bytes and not a terminated
        // string: two races are 24 bytes.
        calls.push_back(std::string(vertical ? "tate " : "yoko ") + std::to_string(n) + " " +
                        std::string(codes, static_cast<std::size_t>(12 * n)));
        return 0;
    }
};

// Brings a widget's text into the encoding of PrintTexts. The expected Japanese texts come from
// there too, as a literal in this UTF-8 file would have other bytes.
std::string text(const QString &s) { return qv::from_qstring(s); }

std::filesystem::path artifacts()
{
    std::filesystem::path dir(QV_ARTIFACTS_DIR);
    // Makes missing parent folders as well and accepts a folder that is already there.
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(PrintDialogWindow, YearDayCourseRacesAddDeleteRunAndOptions)
{
    // Only generated cards: two days, two meetings a day and three races a meeting, which gives
    // the 2, 2 and 3 expected below.
    print_test::PrintDatabase db(false);
    ASSERT_TRUE(db.ok());
    PrintFront front;
    // Chooses the first year, day and racecourse in turn, so the lists are filled before the
    // dialog is built.
    front.start();
    RecordingPrinter printer;
    PrintDialog dialog(front, printer);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    EXPECT_EQ(text(dialog.years()->itemText(0)), PrintTexts::year(2025));
    EXPECT_EQ(dialog.days()->count(), 2);
    EXPECT_EQ(dialog.courses()->count(), 2);
    ASSERT_EQ(dialog.races()->topLevelItemCount(), 3);
    EXPECT_EQ(text(dialog.count()->text()), PrintTexts::count(0));
    EXPECT_FALSE(dialog.button(1002)->isEnabled());
    EXPECT_FALSE(dialog.button(1007)->isEnabled());
    // A child of a hidden window is never visible, so this check says something only because the
    // dialog was shown and waited for.
    EXPECT_FALSE(dialog.button(1001)->isVisible());

    // The second racecourse, then races 1 and 3 twice over.
    dialog.courses()->setCurrentRow(1);
    ASSERT_EQ(dialog.races()->topLevelItemCount(), 3);
    // The rows are fetched after the racecourse has changed, since that change loads another race
    // list.
    dialog.races()->topLevelItem(0)->setSelected(true);
    dialog.races()->topLevelItem(2)->setSelected(true);
    EXPECT_TRUE(dialog.button(1007)->isEnabled());
    QTest::mouseClick(dialog.button(1007), Qt::LeftButton);
    // The second click adds again only if the first left the races selected. The list is then race
    // 1, 3, 1, 3.
    QTest::mouseClick(dialog.button(1007), Qt::LeftButton);
    ASSERT_EQ(dialog.items()->topLevelItemCount(), 4);
    EXPECT_EQ(text(dialog.count()->text()), PrintTexts::count(4));
    EXPECT_EQ(dialog.items()->topLevelItem(0)->text(0), dialog.items()->topLevelItem(2)->text(0));
    // The race number is padded to two columns, so the blank before the 3 is part of the match.
    EXPECT_NE(text(dialog.items()->topLevelItem(1)->text(0)).find(" 3R "), std::string::npos);
    EXPECT_TRUE(dialog.button(1002)->isEnabled());
    // The result of save() is not checked: a screenshot that cannot be written does not fail the
    // test.
    dialog.grab().save(QString::fromStdString((artifacts() / "print-dialog.png").string()));

    // Delete items 2 and 3: item 1 is selected afterwards.
    dialog.items()->topLevelItem(2)->setSelected(true);
    dialog.items()->topLevelItem(3)->setSelected(true);
    QTest::mouseClick(dialog.button(1008), Qt::LeftButton);
    ASSERT_EQ(dialog.items()->topLevelItemCount(), 2);
    // The selection goes to the item before the lowest one deleted: 2 - 1 = 1.
    EXPECT_TRUE(dialog.items()->topLevelItem(1)->isSelected());
    EXPECT_EQ(text(dialog.count()->text()), PrintTexts::count(2));

    // The options key is missing: 0/0/60/0.
    QTest::mouseClick(dialog.button(1002), Qt::LeftButton);
    ASSERT_EQ(printer.calls.size(), 2u);
    // settings() gets colour, interval and margin; the direction is not among them but decides
    // between "yoko" and "tate" in the print call.
    EXPECT_EQ(printer.calls[0], "settings 0/60/0");
    EXPECT_EQ(printer.calls[1].substr(0, 7), "yoko 2 ");
    EXPECT_EQ(dialog.items()->topLevelItemCount(), 2) << "the list is not cleared";

    bool refused = false;
    // Fills in the options dialog from code and returns whether it ended with OK.
    dialog.options_driver = [&](OptionsDialog &o) {
        o.direction()->setCurrentIndex(1);
        o.colour()->setCurrentIndex(1);
        o.interval()->setText("0");
        o.margin()->setText("12");
        o.accept();
        // accept() on a refused value leaves the result short of Accepted. The same dialog then
        // takes 14 and keeps the three other entries.
        refused = o.result() != QDialog::Accepted;
        o.interval()->setText("14");
        o.accept();
        return o.result() == QDialog::Accepted;
    };
    QTest::mouseClick(dialog.button(1003), Qt::LeftButton);
    EXPECT_TRUE(refused) << "an interval of 0 is refused";
    // The members stand in the order direction, colour, interval, margin.
    EXPECT_EQ(read_options(), (NewsOptions{1, 1, 14, 12}));
    // Empties the record so that indices 0 and 1 mean the second run.
    printer.calls.clear();
    QTest::mouseClick(dialog.button(1002), Qt::LeftButton);
    ASSERT_EQ(printer.calls.size(), 2u);
    EXPECT_EQ(printer.calls[0], "settings 1/14/12");
    // The run after the options dialog already prints vertically, so the options are read again
    // for each run and not once at the start.
    EXPECT_EQ(printer.calls[1].substr(0, 7), "tate 2 ");

    QTest::mouseClick(dialog.button(1013), Qt::LeftButton);
    EXPECT_EQ(dialog.items()->topLevelItemCount(), 0);
    EXPECT_FALSE(dialog.button(1002)->isEnabled());
    EXPECT_FALSE(dialog.button(1013)->isEnabled());
}

TEST(PrintDialogWindow, RunPrintsTheListToAPdfOfTwoPagesARace)
{
    print_test::PrintDatabase db(false);
    ASSERT_TRUE(db.ok());
    PrintFront front;
    front.start();
    NewsPrinter printer;
    PrintDialog dialog(front, printer);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.button(1025), Qt::LeftButton); // select every race
    QTest::mouseClick(dialog.button(1007), Qt::LeftButton);
    ASSERT_EQ(dialog.items()->topLevelItemCount(), 3);
    print_test::PdfUi ui;
    // Has to be set before the run, because print_dialog() copies it into the settings when the
    // printer asks.
    ui.file = (db.dir() / "dialog.pdf").string();
    qv::paper::set_ui(&ui);
    QTest::mouseClick(dialog.button(1002), Qt::LeftButton);
    // The library was given the address of a local object, so it is taken back before ui goes out
    // of scope. The click returns only after its handler has run, so the print is no longer using
    // it.
    qv::paper::set_ui(nullptr);
    // Three races of two pages each.
    EXPECT_EQ(qv::test::pdf_pages(ui.file), 6);
}

// The version box hangs on the window's own menu, opened by a right click.
TEST(PrintDialogWindow, ARightClickOffersTheVersionBox)
{
    print_test::PrintDatabase db(false);
    ASSERT_TRUE(db.ok());
    PrintFront front;
    front.start();
    NewsPrinter printer;
    PrintDialog dialog(front, printer);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QPoint corner(2, 2); // the dialog's own background, no control
    QContextMenuEvent click(QContextMenuEvent::Mouse, corner, dialog.mapToGlobal(corner));
    // sendEvent() handles the event before it returns and leaves its ownership here, which an
    // event on the stack needs; a posted event would be deleted by Qt.
    QCoreApplication::sendEvent(&dialog, &click);
    // Visible after sendEvent() has returned, so the menu must open without waiting for a choice;
    // a blocking menu would hold the test here.
    ASSERT_TRUE(dialog.window_menu()->isVisible());
    const QList<QAction *> items = dialog.window_menu()->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(qv::from_qstring(items[0]->text()), std::string(PrintTexts::about_item()));
    EXPECT_EQ(items[0]->data().toInt(), 16);
    // This text hides the helper function of the same name, so the conversions in this test are
    // written out.
    std::string caption, text;
    // Must exist before the trigger below, which does not return until the modal box is closed.
    qv::test::ModalDriver driver([&](QWidget &box) {
        caption = qv::from_qstring(box.windowTitle());
        if (auto *m = qobject_cast<QMessageBox *>(&box))
            text = qv::from_qstring(m->text());
        // Closes the box; without this the trigger would wait for a person.
        static_cast<QDialog &>(box).accept();
    });
    // Triggering an action from code does not close its menu as a real click does.
    dialog.window_menu()->hide();
    items[0]->trigger();
    EXPECT_EQ(caption, std::string(PrintTexts::about_caption()));
    EXPECT_EQ(text, std::string(PrintTexts::product()) + "\n" + std::string(PrintTexts::version()));
}

TEST(PrintDialogWindow, APlacementBeyondTheScreenComesBackWithItsRightEdgeOnIt)
{
    print_test::PrintDatabase db(false);
    ASSERT_TRUE(db.ok());
    PrintFront front;
    front.start();
    NewsPrinter printer;
    PrintDialog dialog(front, printer);
    // The dialog is not shown in this test, so it is given its layout's size by hand.
    dialog.resize(dialog.sizeHint());
    const std::string profile = (db.dir() / "qvprint.ini").string();
    EXPECT_FALSE(restore_dialog_placement(dialog, profile.c_str())) << "nothing stored";
    QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    qv::WindowPlacement stored;
    // Stored far to the right and with another size: the size stays the dialog's.
    stored.normal = {work.right() + 500, work.top() + 10, work.right() + 600, work.top() + 60};
    ASSERT_TRUE(SaveWindowPlacement(stored, profile.c_str(), "WindowPos"));
    // Taken before the restore, which may cut the dialog to the screen.
    QSize size = dialog.size();
    ASSERT_TRUE(restore_dialog_placement(dialog, profile.c_str()));
    // A dialog larger than the screen (offscreen: 800 x 600) is cut to it.
    EXPECT_EQ(dialog.size(), size.boundedTo(work.size()));
    // right() is the last column inside a rectangle on both sides, so the edges meet exactly. The
    // stored top is kept as it was.
    EXPECT_EQ(dialog.geometry().right(), work.right());
    EXPECT_EQ(dialog.geometry().top(), work.top() + 10);
}

} // namespace
