// The watch-list sheet as a person uses it: opened from the check-data
// list on a horse, its pages filled, a jockey picked through the name
// search, OK; then the stored condition record and memo, and reopening.
#include "qvdesk/check_data_dlg.h"
#include "qvdesk/check_joken.h"
#include "qvdesk/commands.h"
#include "qvdesk/name_pick_dlg.h"
#include "qvdesk/tests/desk_fixture.h"
#include "platform/tests/modal_driver.h"
#include "qvbase/qvbase.h"
#include "qvbase/records.h"
#include "qvutil/qvutil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace qv::desk;
using qv::test::DeskFixture;
namespace rec = qv::base::rec;

namespace {

// Gives null when the control is missing or of another class, so a wrong id or type shows up at
// the first use.
template <class W> W *ctl(QWidget *w) { return dynamic_cast<W *>(w); }

// A click on a check box's indicator (its middle may be empty space).
void tick(QWidget *box)
{
    // ASSERT leaves only this helper, not the calling test.
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

class CheckJoken : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desk.start());
        qv::Block horses(get_sirecode_uma_all());
        qv::Records<const rec::qvbumarec> h(horses);
        ASSERT_FALSE(h.empty());
        horse = h[0].text(rec::qvbumarec::UMACD);
        ASSERT_EQ(set_checkhj(horse.c_str(), 1), 0);
        qv::Block e(get_checkhj2code(horse.c_str(), 1));
        ASSERT_TRUE(e && e.count() == 1);
        // Keeps a copy of the 25-byte entry in the fixture, because the sheets are given a pointer
        // into it that must stay valid while they are open.
        entry.assign(e.record(0), 25);
    }

    // Bytes 3 to 22 of the entry hold the padded code that the lookup needs. An empty string means
    // no single record was found, so it also serves as the check that nothing was written.
    std::string stored_record() const
    {
        qv::Block found(get_checkjk2code(entry.substr(3, 20).c_str(), '1'));
        return found && found.count() == 1 ? std::string(found.record(0), 534) : std::string();
    }

    DeskFixture desk;
    std::string horse;
    std::string entry;
};

} // namespace

TEST_F(CheckJoken, FilledFromItsPagesAndStoredOnOK)
{
    CCheckJoken sheet(&desk.main());
    // The entry and the name must be set before OnInitDialog, which fills the pages from them.
    sheet.m_pEntry = entry.c_str();
    sheet.m_strName = "NAME";
    ASSERT_TRUE(sheet.OnInitDialog());
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet, 5000));
    EXPECT_EQ(sheet.tabs()->count(), 4);
    EXPECT_EQ(qv::from_qstring(sheet.tabs()->tabText(2)), CheckSheet::page_title(2));
    EXPECT_EQ(qv::from_qstring(ctl<QLineEdit>(sheet.control(1061))->text()), "NAME") << "no memo: the name";

    ctl<QComboBox>(sheet.control(1045))->setCurrentIndex(1);
    desk.shot("check_joken_basic", &sheet);
    sheet.tabs()->setCurrentIndex(1);
    // Page 0 is the favourable block, shown on tab 1; the tab index and the page index differ by
    // one.
    CCheckJkPg *good = sheet.page(0);
    tick(good->control(1091));
    tick(good->control(1096)); // the fifth course
    tick(good->control(1108)); // gate 1
    // Selects the old text so that the typed keys replace it. Typing also puts the field's length
    // limit to work, which the three-digit check below relies on.
    auto type = [](QWidget *w, const char *text) {
        auto *e = ctl<QLineEdit>(w);
        e->selectAll();
        QTest::keyClicks(e, text);
    };
    type(good->control(1060), "1600");
    type(good->control(1067), "2000");
    type(good->control(1062), "575");
    type(good->control(1061), "12345"); // refused beyond three digits
    EXPECT_EQ(ctl<QLineEdit>(good->control(1061))->text(), "123");

    // The jockey through the name search: every jockey, the first one.
    std::string picked;
    {
        // The click on 1076 opens the search as a modal dialog, so the driver that answers it must
        // exist before that click.
        qv::test::ModalDriver driver([&](QWidget &w) {
            auto *dlg = dynamic_cast<CJockeyNameSearchDlg *>(&w);
            ASSERT_NE(dlg, nullptr);
            // An empty name with the first combo choice lists every jockey, so the test doesn't
            // depend on a particular name.
            ctl<QLineEdit>(dlg->control(1060))->clear();
            ctl<QComboBox>(dlg->control(1045))->setCurrentIndex(0);
            QTest::mouseClick(dlg->control(1076), Qt::LeftButton);
            DeskFixture::settle();
            auto *list = ctl<QTableView>(dlg->control(1037));
            ASSERT_GT(list->model()->rowCount(), 0);
            list->selectRow(0);
            DeskFixture::settle();
            QTest::mouseClick(dlg->control(1), Qt::LeftButton);
        });
        QTest::mouseClick(good->control(1076), Qt::LeftButton);
    }
    DeskFixture::settle();
    picked = qv::from_qstring(ctl<QLineEdit>(good->control(1063))->text());
    EXPECT_FALSE(picked.empty());
    desk.shot("check_joken_good", &sheet);

    sheet.tabs()->setCurrentIndex(3);
    ctl<QPlainTextEdit>(sheet.control(1062))->setPlainText("memo text");
    desk.shot("check_joken_memo", &sheet);
    QTest::mouseClick(sheet.control(1), Qt::LeftButton);
    DeskFixture::settle();
    EXPECT_TRUE(sheet.m_bJoken);
    EXPECT_TRUE(sheet.m_bMemo);

    const std::string r = stored_record();
    ASSERT_EQ(r.size(), 534u);
    // Kind '1' followed by the classification, which is the combo index 1.
    EXPECT_EQ(r.substr(0, 2), "11");
    // The favourable block starts at byte 22. Its first digit is the in-force box and the fifth
    // course is the digit at offset 5, giving 10000100000.
    EXPECT_EQ(r.substr(22, 11), "10000100000");
    EXPECT_EQ(r.substr(22 + 14, 4), "1600");
    EXPECT_EQ(r.substr(22 + 65, 4), "2000");
    // Field 1061 is stored before 1062 although it was typed later: 123 and then 575.
    EXPECT_EQ(r.substr(22 + 22, 6), "123575");
    EXPECT_EQ(r.substr(22 + 28, 8), "10000000");
    // The record keeps the jockey's five-digit code, not the name; a code of zeros would mean no
    // jockey was stored.
    EXPECT_NE(r.substr(22 + 36, 5), "00000");
    // The next block starts at 22 + 128 = 150. Its page was never filled in, so it must be all
    // zeros.
    EXPECT_EQ(r.substr(150, 128), std::string(128, '0'));

    // Reopened: the pages from the stored records, the jockey's name looked up.
    CCheckJoken again(&desk.main());
    again.m_pEntry = entry.c_str();
    again.m_strName = "NAME";
    ASSERT_TRUE(again.OnInitDialog());
    EXPECT_EQ(ctl<QComboBox>(again.control(1045))->currentIndex(), 1);
    EXPECT_TRUE(ctl<QCheckBox>(again.page(0)->control(1096))->isChecked());
    EXPECT_EQ(qv::from_qstring(ctl<QLineEdit>(again.page(0)->control(1063))->text()), picked);
    EXPECT_EQ(ctl<QPlainTextEdit>(again.control(1062))->toPlainText(), "memo text");

    // An emptied memo text keeps the stored memo.
    ctl<QPlainTextEdit>(again.control(1062))->clear();
    again.OnOK();
    // The flag is false even though the stored memo remains, so it can't be read as proof that no
    // memo exists.
    EXPECT_FALSE(again.m_bMemo);
    qv::Block memo(get_memo2code(horse.c_str(), '0'));
    EXPECT_TRUE(memo && memo.count() == 1);
}

TEST_F(CheckJoken, CancelWritesNothingAndOtherKindsDoNotOpen)
{
    CCheckJoken sheet(&desk.main());
    sheet.m_pEntry = entry.c_str();
    ASSERT_TRUE(sheet.OnInitDialog());
    sheet.show();
    ctl<QComboBox>(sheet.control(1045))->setCurrentIndex(3);
    QTest::mouseClick(sheet.control(2), Qt::LeftButton);
    // The horse starts without a condition record, so any record found here would come from the
    // cancelled sheet.
    EXPECT_TRUE(stored_record().empty());

    std::string bad = entry;
    // Byte 1 is the kind, and 7 is none of the four. DoModal then returns 2, the same as Cancel,
    // as it does for a sheet given no entry.
    bad[1] = '7';
    CCheckJoken other(&desk.main());
    other.m_pEntry = bad.c_str();
    EXPECT_EQ(other.DoModal(), 2);
    CCheckJoken none(&desk.main());
    EXPECT_EQ(none.DoModal(), 2);
}

TEST_F(CheckJoken, TheCheckDataListEditsThroughTheSheet)
{
    bool seen = false;
    // Two drivers are nested: this one works the list, and the inner one must be in place before
    // the edit button opens the sheet on top of it.
    qv::test::ModalDriver list([&](QWidget &w) {
        auto *dlg = dynamic_cast<CCheckDataDlg *>(&w);
        ASSERT_NE(dlg, nullptr);
        ASSERT_TRUE(dlg->control(1078)->isEnabled());
        dlg->OnColumnClick(0);
        auto *items = ctl<QTreeWidget>(dlg->control(1037));
        ASSERT_NE(items, nullptr);
        ASSERT_GT(items->topLevelItemCount(), 0);
        items->setCurrentItem(items->topLevelItem(0));
        {
            qv::test::ModalDriver sheet([&](QWidget &s) {
                auto *joken = dynamic_cast<CCheckJoken *>(&s);
                ASSERT_NE(joken, nullptr);
                seen = true;
                ctl<QComboBox>(joken->control(1045))->setCurrentIndex(2);
                QTest::mouseClick(joken->control(1), Qt::LeftButton);
            });
            QTest::mouseClick(dlg->control(1078), Qt::LeftButton);
        }
        DeskFixture::settle();
        EXPECT_EQ(qv::from_qstring(items->topLevelItem(0)->text(2)), CheckDataList::mark(true));
        // The list is closed with Cancel, yet the record is still checked below: the sheet stores
        // its conditions on its own OK, and the list's Cancel doesn't undo them.
        QTest::mouseClick(dlg->control(2), Qt::LeftButton);
    });
    desk.command(kCmdCheckData);
    EXPECT_TRUE(seen);
    // Kind '1', then the classification '2' from combo index 2.
    EXPECT_EQ(stored_record().substr(0, 2), "12");
}
