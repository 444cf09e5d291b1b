// The name pickers and name searches as a person uses them in the running
// program: a picker opened, scrolled, a row double-clicked; a name typed,
// searched, confirmed; the remembered name and method; nothing found; the
// edit's byte limit. Run under Xvfb and offscreen. ASCII only (Qt).
#include "qvdesk/name_pick_dlg.h"
#include "qvdesk/tests/desk_fixture.h"
#include "platform/tests/modal_driver.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>

using namespace qv::desk;
using qv::test::DeskFixture;
using qv::test::DeskRootOptions;

namespace {

DeskRootOptions small_root()
{
    DeskRootOptions o;
    o.real_days = false;
    return o;
}

// The cast yields null if the id belongs to a control of another type, and callers use the result
// without checking it. In these tests 1017 is the count label, 1037 the list, 1045 the match
// method, 1060 the name edit, 1076 the search button, 1 OK and 2 Cancel.
template <class W> W *ctl(CNameListDlg &d, int id) { return dynamic_cast<W *>(d.control(id)); }

// The label's text comes back in the program's own byte encoding, which is why the expected
// strings are written as byte escapes in this ASCII file.
std::string text_of(CNameListDlg &d, int id) { return qv::from_qstring(ctl<QLabel>(d, id)->text()); }

// Reads through the view's model and not from the NameList, so a comparison of the two checks the
// model in between.
std::string shown_cell(CNameListDlg &d, int row, int column)
{
    QTableView *list = ctl<QTableView>(d, 1037);
    return qv::from_qstring(list->model()->index(row, column).data().toString());
}

// A double click on a point of the list, as the platform sends it: a click,
// then the second press as a double click.
void double_click(QTableView *list, QPoint at)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    DeskFixture::settle();
}

// The centre of a row's first cell in the list's viewport.
QPoint row_point(QTableView *list, int row) { return list->visualRect(list->model()->index(row, 0)).center(); }

TEST(NamePickers, OwnerPickerListsEveryOwnerAndReturnsTheRowDoubleClicked)
{
    // Each test starts its own program instance. The fixture is declared before the dialogs so
    // that it is destroyed after them: their parent is its main window, and a parent that went
    // first would delete dialogs living on the stack.
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    COwnerListDlg dlg(&desk.main());
    // Initialising and showing the dialog by hand, without DoModal, keeps control in the test,
    // which can then click and check in a straight line. The initialisation has to come first,
    // since it prepares the controls read below.
    ASSERT_TRUE(dlg.OnInitDialog());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, 5000));
    DeskFixture::settle();
    EXPECT_EQ(qv::from_qstring(dlg.windowTitle()), "\x94\x6e\x8e\xe5\x88\xea\x97\x97"); // the owners' list
    const int n = dlg.m_pSearch->count();
    ASSERT_GT(n, 5);
    EXPECT_EQ(text_of(dlg, 1017), std::to_string(n) + "\x8c\x8f "); // "%d ken "
    QTableView *list = ctl<QTableView>(dlg, 1037);
    EXPECT_EQ(list->model()->rowCount(), n);
    EXPECT_LT(dlg.m_pSearch->cells_made(), n) << "only the rows on screen were asked for";
    desk.shot("name_picker_owner", &dlg);

    // OK with no row chosen: empty name and code.
    EXPECT_EQ(dlg.m_nSelect, -1);
    // The name is taken before the double click, so the expected value does not depend on the
    // state of the dialog once it has been accepted.
    const std::string second = dlg.m_pSearch->name(1);
    double_click(list, row_point(list, 1));
    // One gesture does two things: it chooses row 1 and confirms the dialog, with no press of OK.
    // The result can be read although the dialog was never run modally.
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_strName, second);
    EXPECT_EQ(dlg.m_strName, shown_cell(dlg, 1, 0));
    EXPECT_EQ(dlg.m_strCode, "") << "owners come without a code";
}

TEST(NamePickers, OkWithoutARowAndADoubleClickBelowTheLastRow)
{
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    int rc = 0;
    {
        CStableListDlg dlg(&desk.main());
        // DoModal does not return until the dialog closes, so the driver must exist before the
        // call; its callback then acts on the dialog from inside the modal loop. The callback has
        // to end by closing the dialog, here with OK, or the test would hang.
        qv::test::ModalDriver driver([&](QWidget &w) {
            auto &d = dynamic_cast<CNameListDlg &>(w);
            QTableView *list = ctl<QTableView>(d, 1037);
            // Below the last row (the dialog made tall enough to leave room):
            // nothing chosen, still open.
            const int rows = list->model()->rowCount();
            // visualRect is in viewport coordinates, so this bottom edge lies beyond the
            // viewport's height when the rows do not all fit.
            const int last = list->visualRect(list->model()->index(rows - 1, 0)).bottom();
            // The dialog grows by whatever the rows overshoot plus 40. With the last row ending at
            // 300 in a viewport 250 high that is 50 + 40 = 90; when the rows already fit, max()
            // gives 0 and only the 40 is added.
            d.resize(d.width(), d.height() + std::max(0, last - list->viewport()->height()) + 40);
            DeskFixture::settle();
            // The row's position is asked for again because the resize may have moved it. The
            // click goes 20 below the row, within the 40 of blank space just gained.
            double_click(list, QPoint(10, list->visualRect(list->model()->index(rows - 1, 0)).bottom() + 20));
            EXPECT_TRUE(d.isVisible());
            desk.shot("name_picker_stable", &d);
            QTest::mouseClick(ctl<QPushButton>(d, 1), Qt::LeftButton);
        });
        rc = dlg.DoModal();
        EXPECT_EQ(rc, 1);
        EXPECT_EQ(dlg.m_strName, "");
        EXPECT_EQ(dlg.m_strCode, "");
        EXPECT_EQ(dlg.windowTitle().isEmpty(), false);
    }
    {
        CSireListDlg dlg(&desk.main());
        qv::test::ModalDriver driver([&](QWidget &w) {
            auto &d = dynamic_cast<CNameListDlg &>(w);
            QTableView *list = ctl<QTableView>(d, 1037);
            // A single click chooses a row but leaves the dialog open, so Cancel is pressed with a
            // choice already made. The name must still come back empty, which shows that the
            // choice is handed over only on confirmation.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row_point(list, 0));
            DeskFixture::settle();
            desk.shot("name_picker_sire", &d);
            QTest::mouseClick(ctl<QPushButton>(d, 2), Qt::LeftButton);
        });
        EXPECT_EQ(dlg.DoModal(), 2) << "cancelled";
        EXPECT_EQ(dlg.m_strName, "");
    }
}

TEST(NameSearches, HorseFoundByTypedNameAndConfirmedWithTheFirstHit)
{
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    // A second list over the same database supplies the expected name, code and cell text. The
    // exact search below counts one hit, so the first horse's name has to be unique in the season.
    NameList all(&desk.app().m_db, NameListKind::kHorseSearch);
    ASSERT_GT(all.search("", 0), 0) << "an empty name lists every horse";
    const std::string name = all.name(0), code = all.code(0), sex_age = all.cell(0, 1);

    CHorseNameSearchDlg dlg(&desk.main());
    ASSERT_TRUE(dlg.OnInitDialog());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, 5000));
    EXPECT_EQ(text_of(dlg, 1017), "0\x93\xaa ") << "the empty count";
    // OK stays disabled while there are no hits, and is checked again after the search has found
    // one.
    EXPECT_FALSE(ctl<QPushButton>(dlg, 1)->isEnabled());
    QLineEdit *edit = ctl<QLineEdit>(dlg, 1060);
    edit->setFocus();
    edit->setText(qv::to_qstring(name));
    ctl<QComboBox>(dlg, 1045)->setCurrentIndex(2); // exact
    QTest::keyClick(edit, Qt::Key_Return);         // the search button is the default
    DeskFixture::settle();
    EXPECT_EQ(text_of(dlg, 1017), "1\x93\xaa ");
    EXPECT_EQ(shown_cell(dlg, 0, 0), name);
    EXPECT_EQ(shown_cell(dlg, 0, 1), sex_age);
    EXPECT_TRUE(ctl<QPushButton>(dlg, 1)->isEnabled());
    EXPECT_EQ(dlg.m_nSelect, 0) << "the first hit chosen";
    desk.shot("name_search_horse", &dlg);
    QTest::mouseClick(ctl<QPushButton>(dlg, 1), Qt::LeftButton);
    DeskFixture::settle();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_strName, name);
    EXPECT_EQ(dlg.m_strCode, code);

    // The name and method were remembered: a new dialog opens with them.
    CHorseNameSearchDlg again(&desk.main());
    // Key and method are already set by the constructor, before OnInitDialog runs. The
    // initialisation then only has to carry them into the edit and the combo box, which the last
    // two expectations check.
    EXPECT_EQ(again.m_strKey, name);
    EXPECT_EQ(again.m_nMethod, 2);
    ASSERT_TRUE(again.OnInitDialog());
    EXPECT_EQ(qv::from_qstring(ctl<QLineEdit>(again, 1060)->text()), name);
    EXPECT_EQ(ctl<QComboBox>(again, 1045)->currentIndex(), 2);
}

TEST(NameSearches, NothingFoundKeepsOkDisabledAndStillRemembersTheName)
{
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    const std::string nothing = "\x83\x93\x83\x93\x83\x93\x83\x93"; // four kana N
    {
        CJockeyNameSearchDlg dlg(&desk.main());
        ASSERT_TRUE(dlg.OnInitDialog());
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, 5000));
        ctl<QLineEdit>(dlg, 1060)->setText(qv::to_qstring(nothing));
        // Method 3 differs from the 0 used for the empty search further down, so the value
        // remembered at the end shows which search was the last.
        ctl<QComboBox>(dlg, 1045)->setCurrentIndex(3);
        QTest::mouseClick(ctl<QPushButton>(dlg, 1076), Qt::LeftButton);
        DeskFixture::settle();
        EXPECT_EQ(text_of(dlg, 1017), "0\x90\x6c ");
        EXPECT_EQ(ctl<QTableView>(dlg, 1037)->model()->rowCount(), 0);
        EXPECT_FALSE(ctl<QPushButton>(dlg, 1)->isEnabled());
        desk.shot("name_search_jockey", &dlg);

        // Then everything: an empty name.
        ctl<QLineEdit>(dlg, 1060)->clear();
        ctl<QComboBox>(dlg, 1045)->setCurrentIndex(0);
        QTest::mouseClick(ctl<QPushButton>(dlg, 1076), Qt::LeftButton);
        DeskFixture::settle();
        EXPECT_GT(ctl<QTableView>(dlg, 1037)->model()->rowCount(), 1);
        // The unknown name is searched again so that it is the latest search when Cancel is
        // pressed. Without this step the empty name and method 0 would be the last ones used, and
        // the expectations after the block would look for the wrong pair.
        ctl<QLineEdit>(dlg, 1060)->setText(qv::to_qstring(nothing));
        ctl<QComboBox>(dlg, 1045)->setCurrentIndex(3);
        QTest::mouseClick(ctl<QPushButton>(dlg, 1076), Qt::LeftButton);
        DeskFixture::settle();
        QTest::mouseClick(ctl<QPushButton>(dlg, 2), Qt::LeftButton);
    }
    // The first dialog has been destroyed by now, so the name and method must come from somewhere
    // that outlives it.
    CJockeyNameSearchDlg again(&desk.main());
    EXPECT_EQ(again.m_strKey, nothing) << "remembered though cancelled";
    EXPECT_EQ(again.m_nMethod, 3);

    CStableNameSearchDlg stable(&desk.main());
    ASSERT_TRUE(stable.OnInitDialog());
    EXPECT_EQ(text_of(stable, 1017), "0\x90\x6c ");
    EXPECT_EQ(qv::from_qstring(stable.windowTitle()), "\x89\x58\x8e\xc9\x96\xbc\x8c\x9f\x8d\xf5");
    stable.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stable, 5000));
    // Nothing was typed, so the search runs with whatever the edit held when the dialog opened.
    // This last step only provides the picture and checks no count.
    QTest::mouseClick(ctl<QPushButton>(stable, 1076), Qt::LeftButton);
    DeskFixture::settle();
    desk.shot("name_search_stable", &stable);
}

TEST(NameSearches, TheNameEditTakesThirtyFourBytes)
{
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    CHorseNameSearchDlg dlg(&desk.main());
    ASSERT_TRUE(dlg.OnInitDialog());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, 5000));
    QLineEdit *edit = ctl<QLineEdit>(dlg, 1060);
    edit->clear();
    edit->setFocus();
    // Seventeen double-byte characters fit; the eighteenth and a 35th byte do not.
    for (int i = 0; i < 18; ++i) {
        // The kana travels in the event's text with an unknown key code, because QTest's keyClicks
        // narrows each character to Latin-1 and would lose it.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x30A2)));
        QApplication::sendEvent(edit, &press);
    }
    // The size is measured after conversion, since the limit counts bytes and not characters: 17
    // kana of two bytes make 34, while the edit's own text is only 17 long. All 18 would have made
    // 36.
    EXPECT_EQ(qv::from_qstring(edit->text()).size(), 34u);
    QTest::keyClicks(edit, "a");
    EXPECT_EQ(qv::from_qstring(edit->text()).size(), 34u);
    edit->clear();
    QTest::keyClicks(edit, QString(40, QChar('k')));
    // These letters take one byte each, so characters and bytes agree here and the QString can be
    // measured directly. Of the 40 typed, 34 remain.
    EXPECT_EQ(edit->text().size(), 34);
}

TEST(NamePickers, ThousandsOfNamesScrollWithoutBuildingHiddenRows)
{
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    CDamListDlg dlg(&desk.main());
    ASSERT_TRUE(dlg.OnInitDialog());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, 5000));
    DeskFixture::settle();
    QTableView *list = ctl<QTableView>(dlg, 1037);
    const int n = dlg.m_pSearch->count();
    ASSERT_GT(n, 20);
    // The rows first shown have already been built, so their count is the baseline and only the
    // cells built from here on are measured.
    const long first = dlg.m_pSearch->cells_made();
    // The bar jumps to the end in one step, so the rows between the first and the last page are
    // never on screen.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    DeskFixture::settle();
    EXPECT_EQ(shown_cell(dlg, n - 1, 0), dlg.m_pSearch->name(n - 1));
    // The counter is read after the last row was fetched above, so any cell built for that check
    // is included. With 100 dams fewer than 52 new cells are allowed, which a pass over all rows
    // would exceed.
    EXPECT_LT(dlg.m_pSearch->cells_made() - first, n / 2 + 2) << "scrolling to the end built only the last page";
}

} // namespace
