// The theory editor as a person uses it: the real start-up over a scratch
// root, then New through the edit dialog (row, category, item, weight,
// slider, title, OK), Edit, Copy, Delete with its question answered, Save
// and Load through file dialogs answered here; screenshots of the list and
// of the edit dialog with its graph and legend, and their key contents
// compared. Runs offscreen and under Xvfb. ASCII only (Qt): texts through
// TheoryTexts and the fixture's CP932 helpers.
#include "qvtheory/edit_dialog.h"
#include "qvtheory/list_dialog.h"
#include "qvtheory/start.h"
#include "qvtheory/tests/theory_fixture.h"
#include "qvtheory/tests/theory_window.h"
#include "qvtheory/theory_texts.h"
#include "platform/qt_text.h"
#include "platform/tests/modal_driver.h"
#include "platform/tests/qt_test_app.h"
#include "qvbase/qvbase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <fstream>
#include <memory>
#include <vector>

#ifndef QV_ARTIFACT_DIR
// Used when the build sets no directory of its own; being relative, it depends on where the test
// is run.
#define QV_ARTIFACT_DIR "test-artifacts/qvtheory"
#endif

namespace {

namespace th = qv::theory;
using th::TheoryTexts;

// Turns a widget's text into the byte string that TheoryTexts and the store work with, so the two
// can be compared directly.
std::string cp(const QString &s) { return qv::from_qstring(s); }

void shot(QWidget &w, const std::string &name) { qv::test::save_shot(w, QV_ARTIFACT_DIR, name); }

// The tests share one pattern: drive() or answer() says beforehand what will happen in a modal
// dialog, and then the button that opens it is clicked. The click returns only when that dialog
// has closed, so the reaction cannot be given after it.
class WindowTest : public qv::test::TheoryInstall, protected qv::test::TheoryWindow {
protected:
    void SetUp() override
    {
        // Qt needs its application object before the first widget is made, so this comes ahead of
        // everything else.
        qv::test::ensure_qt_app();
        TheoryInstall::SetUp();
    }
    void TearDown() override
    {
        // The application goes first, as it holds the window and the open database that use the
        // installation the base class then takes down.
        app.reset();
        TheoryInstall::TearDown();
    }

    // Theories as the store writes them, one line each.
    void seed(const std::vector<std::string> &titles)
    {
        // Each theory gets the codes from 1 upwards and the same two items: 45 with weight 60, and
        // 11 with weight 30 and parameters 400 and 6. Six empty items fill the line up to eight.
        // The titles are written as they come, so callers pass CP932 bytes.
        std::ofstream out(file("theory.dat"), std::ios::binary);
        int code = 0;
        for (const std::string &t : titles) {
            out << ++code << "\t" << t << "\t2\t45,60,0,0,0\t11,30,400,6,0";
            for (int k = 2; k < 8; ++k)
                out << "\t0,0,0,0,0";
            out << "\r\n";
        }
    }
    std::vector<std::string> entries(th::ListDialog &d)
    {
        std::vector<std::string> out;
        for (int i = 0; i < d.theory_list()->count(); ++i)
            out.push_back(cp(d.theory_list()->item(i)->text()));
        return out;
    }
};

TEST_F(WindowTest, NewEditCopyDeleteSaveAndLoad)
{
    // The titles end in 1 and 2, so New has to offer the one ending in 3.
    seed({qv::utf8_to_cp932("\xe6\x96\xb0\xe8\xa6\x8f\xe7\x90\x86\xe8\xab\x96") + "1",
          qv::utf8_to_cp932("\xe6\x96\xb0\xe8\xa6\x8f\xe7\x90\x86\xe8\xab\x96") + "2"});
    th::ListDialog &d = start();
    EXPECT_EQ(cp(d.windowTitle()), TheoryTexts::list_title());
    ASSERT_EQ(d.theory_list()->count(), 2);
    EXPECT_EQ(d.theory_list()->currentRow(), 0);
    ASSERT_EQ(d.content_list()->count(), 2);
    EXPECT_EQ(cp(d.content_list()->item(1)->text()), th::content_line(ZTheories::getitemname_no(11), 30));
    // The construction dialog (qvbuild) is registered: both open it.
    EXPECT_TRUE(d.button(th::kIdConstruct)->isEnabled());
    EXPECT_TRUE(d.button(th::kIdRebuild)->isEnabled());
    shot(d, "list");

    // New: two rows, 100 in the first category and 100 in the second.
    std::string new_title;
    // These are filled while the edit dialog is open and compared after the click, when the dialog
    // is gone.
    std::vector<QRgb> probes;
    int graph_width = 0;
    drive([&](QWidget &w) {
        auto *e = dynamic_cast<th::EditDialog *>(&w);
        // Inside a driver a failed ASSERT leaves only the lambda. The test goes on after the
        // click, which is why the size of probes is asserted again there.
        ASSERT_NE(e, nullptr);
        new_title = cp(e->title_box()->text());
        QTest::mouseClick(e->row(0).check, Qt::LeftButton);
        QTest::mouseClick(e->row(1).check, Qt::LeftButton);
        e->row(1).category->setCurrentIndex(1);
        // Qt sends activated only when a person picks an entry. setCurrentIndex alone does not, so
        // the signal is sent by hand.
        emit e->row(1).category->activated(1);
        EXPECT_EQ(e->editor().row(1).item_number(), 23);
        // The weight box drives the graph; the slider follows up to 100
        // (typing "150" leaves it at 15).
        e->row(1).weight->selectAll();
        // The keys arrive one at a time: "1" moves the slider to 1 and "15" to 15, but "150" is
        // above 100 and leaves it there. The graph does take the 150.
        QTest::keyClicks(e->row(1).weight, "150");
        EXPECT_EQ(e->row(1).slider->value(), 15);
        EXPECT_EQ(e->graph()->values()[1], 150);
        e->row(1).weight->selectAll();
        QTest::keyClicks(e->row(1).weight, "100");
        // The way to 40 and back shows that the slider writes its value into the box. It ends at
        // 100, so both categories weigh the same when the graph is grabbed.
        e->row(0).slider->setValue(40);
        EXPECT_EQ(cp(e->row(0).weight->text()), "40");
        e->row(0).slider->setValue(100);
        // Lets pending paint and layout events run, so the picture shows the last values.
        QApplication::processEvents();
        QImage graph = e->graph()->grab().toImage();
        const QRect r = e->graph()->contentsRect();
        graph_width = r.width();
        // One pixel is taken 5 in from either edge at half height. With 100 against 100 each
        // category fills half the width, so the two points lie well inside different colours.
        probes = {graph.pixel(r.left() + 5, r.center().y()), graph.pixel(r.right() - 5, r.center().y())};
        shot(*e, "edit");
        // The offered title is selected first so that typing replaces it. Real key strokes are
        // used because they reach the editor the way a person's would.
        e->title_box()->selectAll();
        QTest::keyClicks(e->title_box(), "abc");
        QTest::mouseClick(e->findChild<QPushButton *>("ok"), Qt::LeftButton);
    });
    QTest::mouseClick(d.button(th::kIdNew), Qt::LeftButton);
    EXPECT_EQ(new_title, qv::utf8_to_cp932("\xe6\x96\xb0\xe8\xa6\x8f\xe7\x90\x86\xe8\xab\x96") + "3");
    EXPECT_EQ(graph_width, 271);
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[0], qRgb(117, 247, 117));
    EXPECT_EQ(probes[1], qRgb(255, 150, 170));
    ASSERT_EQ(d.theory_list()->count(), 3);
    EXPECT_EQ(cp(d.theory_list()->currentItem()->text()), "abc");
    ASSERT_EQ(d.content_list()->count(), 2);

    // Edit, then cancel: nothing changes, the same entry stays selected.
    drive([&](QWidget &w) {
        auto *e = dynamic_cast<th::EditDialog *>(&w);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(cp(e->title_box()->text()), "abc");
        EXPECT_TRUE(e->row(1).check->isChecked());
        EXPECT_FALSE(e->row(2).check->isChecked());
        EXPECT_FALSE(e->row(2).item->isEnabled());
        // Unlike a cancelled New, which leaves nothing selected, a cancelled Edit keeps the entry
        // it was opened for.
        e->reject();
    });
    QTest::mouseClick(d.button(th::kIdEdit), Qt::LeftButton);
    EXPECT_EQ(d.theory_list()->currentRow(), 2);

    // Copy.
    answer(QMessageBox::Ok);
    QTest::mouseClick(d.button(th::kIdCopy), Qt::LeftButton);
    // boxes gathers the message texts over the whole test, so its size goes up by one with each
    // box: copied, saved, loaded, and the delete question as the fourth.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], TheoryTexts::copied());
    ASSERT_EQ(d.theory_list()->count(), 4);
    EXPECT_EQ(cp(d.theory_list()->currentItem()->text()), th::copy_title("abc"));

    // Save the copy, then load it back.
    const std::string saved = (root / "copy.utv").string();
    drive([&](QWidget &w) {
        auto *f = qobject_cast<QFileDialog *>(&w);
        ASSERT_NE(f, nullptr);
        // The message box opens only after the file dialog has been accepted, so its answer is
        // prepared here, while the file dialog is still being driven.
        answer(QMessageBox::Ok);
        f->selectFile(QString::fromStdString(saved));
        // accept() is protected in QFileDialog but public in QDialog. The call goes through the
        // base class and, being virtual, still runs the file dialog's own version.
        static_cast<QDialog *>(f)->accept();
    });
    QTest::mouseClick(d.button(th::kIdSave), Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], TheoryTexts::saved(th::copy_title("abc"), saved));
    drive([&](QWidget &w) {
        auto *f = qobject_cast<QFileDialog *>(&w);
        ASSERT_NE(f, nullptr);
        answer(QMessageBox::Ok);
        f->selectFile(QString::fromStdString(saved));
        static_cast<QDialog *>(f)->accept();
    });
    QTest::mouseClick(d.button(th::kIdLoad), Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2], TheoryTexts::loaded(th::copy_title("abc")));
    // Loading adds an entry and does not replace the copy it was saved from. The new one, at row
    // 4, is selected.
    ASSERT_EQ(d.theory_list()->count(), 5);
    EXPECT_EQ(d.theory_list()->currentRow(), 4);

    // Two selected: edit, new, copy, save disabled; delete not.
    d.theory_list()->item(1)->setSelected(true);
    EXPECT_FALSE(d.button(th::kIdEdit)->isEnabled());
    EXPECT_FALSE(d.button(th::kIdNew)->isEnabled());
    EXPECT_TRUE(d.button(th::kIdDelete)->isEnabled());
    // Row 4 is still selected from the load, and setSelected adds rows 1 and 2 to it. That makes
    // the three the delete question names, and rows 0 and 3 remain.
    d.theory_list()->item(2)->setSelected(true);

    // Delete the three selected, answering Yes.
    answer(QMessageBox::Yes);
    QTest::mouseClick(d.button(th::kIdDelete), Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[3], TheoryTexts::delete_question(3));
    EXPECT_EQ(d.theory_list()->count(), 2);
    EXPECT_EQ(d.theory_list()->currentRow(), 0);
    EXPECT_TRUE(d.button(th::kIdEdit)->isEnabled());

    // What is stored here is what every program reads from the store.
    ZTheories other(&app->database());
    // A second list over the same database loads the store afresh, so it sees only what the window
    // has written.
    ASSERT_EQ(other.search(), 2);
    EXPECT_EQ(other.gettheory(1)->getname(), cp(d.theory_list()->item(1)->text()));

    shot(d, "list_after");
    // Closing the window is what writes its placement, so the profile is read only after this.
    d.reject();
    std::string placement;
    {
        std::ifstream in(th::profile_file());
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("WindowPos=", 0) == 0)
                placement = line;
    }
    EXPECT_FALSE(placement.empty()) << "the placement is stored on close";
}

TEST_F(WindowTest, OkRefusesWithoutRowsAndWithoutTitle)
{
    th::ListDialog &d = start();
    // Nothing was seeded, so the list is empty: the commands that need a theory are off, while New
    // and Load can still add one.
    EXPECT_FALSE(d.button(th::kIdEdit)->isEnabled());
    EXPECT_FALSE(d.button(th::kIdDelete)->isEnabled());
    EXPECT_TRUE(d.button(th::kIdNew)->isEnabled());
    EXPECT_TRUE(d.button(th::kIdLoad)->isEnabled());
    bool focus_on_title = false;
    drive([&](QWidget &w) {
        auto *e = dynamic_cast<th::EditDialog *>(&w);
        ASSERT_NE(e, nullptr);
        // The item box keeps the item number as the entry's data; 12 is the default item of the
        // first category.
        EXPECT_EQ(e->row(0).item->currentData().toInt(), 12);
        EXPECT_FALSE(e->row(0).param[0]->isEnabled());
        answer(QMessageBox::Ok);
        // With no row checked, accept() shows its message and leaves the dialog open, so the
        // driver can go on to the next refusal. The answer is set beforehand because accept() does
        // not return until the box is closed.
        e->accept();
        QTest::mouseClick(e->row(3).check, Qt::LeftButton);
        e->title_box()->clear();
        // clear() does not send textEdited, which Qt keeps for a person's typing. Without this
        // line the editor would go on holding the title it had offered.
        emit e->title_box()->textEdited(QString());
        answer(QMessageBox::Ok);
        e->accept();
        // focusWidget() names the widget that has the focus within its window even when that
        // window is not active, so the check also works offscreen.
        focus_on_title = e->focusWidget() == e->title_box();
        // 61 bytes do not go in.
        e->title_box()->clear();
        QTest::keyClicks(e->title_box(), QString(61, 'x'));
        EXPECT_EQ(e->title_box()->text().size(), 60);
        e->reject();
    });
    QTest::mouseClick(d.button(th::kIdNew), Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], TheoryTexts::no_rows());
    EXPECT_EQ(boxes[1], TheoryTexts::no_title());
    EXPECT_TRUE(focus_on_title);
    EXPECT_EQ(d.theory_list()->count(), 0);
    d.reject();
}

// The version box hangs on the window's own menu, opened by a right click.
TEST_F(WindowTest, ARightClickOffersTheVersionBox)
{
    th::ListDialog &d = start();
    const QPoint corner(2, 2); // the dialog's own background, no control
    // The event is made by hand and sent straight to the dialog. sendEvent returns only once it is
    // handled, so the menu can be checked on the next line, provided the dialog shows it without
    // waiting for a choice.
    QContextMenuEvent click(QContextMenuEvent::Mouse, corner, d.mapToGlobal(corner));
    QCoreApplication::sendEvent(&d, &click);
    ASSERT_TRUE(d.window_menu()->isVisible());
    const QList<QAction *> items = d.window_menu()->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(cp(items[0]->text()), th::TheoryTexts::about_menu());
    EXPECT_EQ(items[0]->data().toInt(), 16);
    std::string caption, text;
    // The version box is modal, so its driver is in place before the menu entry is triggered. The
    // texts are copied out because the box is closed by the time they are compared.
    drive([&](QWidget &box) {
        caption = cp(box.windowTitle());
        if (auto *m = qobject_cast<QMessageBox *>(&box))
            text = cp(m->text());
        static_cast<QDialog &>(box).accept();
    });
    // Choosing an entry would close the menu before its action runs; trigger() alone does not, so
    // the menu is hidden first.
    d.window_menu()->hide();
    items[0]->trigger();
    EXPECT_EQ(caption, th::TheoryTexts::about_title());
    EXPECT_EQ(text, std::string(th::TheoryTexts::about_product()) + "\n" + th::TheoryTexts::about_version());
}

TEST_F(WindowTest, NoDatabaseStopsTheStart)
{
    // The database folder has to go before init() looks for it.
    std::filesystem::remove_all(root / "dbf");
    // A TheoryApp of its own is used because this start must fail: it reports the reason and an
    // error text, and it makes no dialog.
    th::TheoryApp a;
    EXPECT_EQ(a.init(), th::TheoryApp::Start::no_database);
    EXPECT_FALSE(a.error().empty());
    EXPECT_EQ(a.dialog(), nullptr);
}

} // namespace
