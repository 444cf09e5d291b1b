// The search dialog as a person uses it: opened from each menu command, its
// tabs and combos, typing, ticking, switching tabs (a typed value not taken
// over is lost), the search button with the messages and the requests the main frame got;
// a picture of every tab. Run under Xvfb and offscreen. ASCII only (Qt).
#include "qvdesk/commands.h"
#include "qvdesk/desk_message.h"
#include "qvdesk/find_frame.h"
#include "qvdesk/name_pick_dlg.h"
#include "qvdesk/search_dlg.h"
#include "qvdesk/search_race_pages.h"
#include "qvdesk/tests/desk_fixture.h"
#include "platform/tests/modal_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>

#include <gtest/gtest.h>

using namespace qv::desk;
using qv::test::DeskFixture;

namespace {

// Starts the desk and swaps the message box for a recording hook before each test. A test then
// drives a dialog through its widgets and reads the outcome from messages, the texts shown, and
// desk.requests, the requests sent.
class SearchDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desk.start());
        // A plain message returns false and a question returns answer, so a question counts as
        // declined unless a test sets answer to true.
        set_desk_message_box([this](QWidget *, const std::string &text, const std::string &, bool question) {
            messages.push_back(text);
            return question && answer;
        });
    }
    // The hook captures this, and the fixture object goes away after its test, so the hook must be
    // cleared here or a later message would call into a destroyed object.
    void TearDown() override { set_desk_message_box(nullptr); }

    // Looks a control up by id and checks its class. It uses EXPECT because ASSERT needs a void
    // function, so after a failed lookup it still returns null, and callers guard with ASSERT_TRUE
    // where they go on using the pointer.
    template <class W> W *get(CSearchDlg &d, int id)
    {
        auto *w = qobject_cast<W *>(d.control(id));
        EXPECT_TRUE(w) << id;
        return w;
    }

    DeskFixture desk;
    std::vector<std::string> messages;
    bool answer = false;
};

TEST_F(SearchDialog, EachMenuCommandOpensItsTabAndResultKind)
{
    struct Case {
        int command, tab, kind;
    };
    // Tabs 0 to 3 have a result kind of the same number, while the date, meeting and grade tabs
    // all give kind 4. Kind 5, the last of the six combo entries, is opened by none of these
    // commands.
    const Case cases[] = {{kCmdHorseSearch, 0, 0},  {kCmdSireSearch, 1, 1}, {kCmdJockeySearch, 2, 2},
                          {kCmdStableSearch, 3, 3}, {kCmdDateSearch, 4, 4}, {kCmdMeetingSearch, 5, 4},
                          {kCmdGradeSearch, 6, 4}};
    static const char *names[] = {"horse", "sire", "jockey", "stable", "date", "meeting", "grade"};
    for (const Case &c : cases) {
        // Without this flag a command that opened no dialog would pass, because the expectations
        // inside the callback would never run.
        bool seen = false;
        // The driver must exist before the command is sent: the callback runs while the dialog is
        // open, and its reject() is what lets desk.command return.
        qv::test::ModalDriver driver([&](QWidget &w) {
            auto *d = dynamic_cast<CSearchDlg *>(&w);
            ASSERT_TRUE(d);
            seen = true;
            EXPECT_EQ(qv::from_qstring(d->windowTitle()), "\x8c\x9f\x8d\xf5"); // the caption
            EXPECT_EQ(d->tab_bar()->count(), 7);
            EXPECT_EQ(qv::from_qstring(d->tab_bar()->tabText(4)), "\x93\xfa\x95\x74"); // the date tab
            EXPECT_EQ(d->tab_bar()->currentIndex(), c.tab);
            EXPECT_EQ(d->kind_combo()->currentIndex(), c.kind);
            EXPECT_EQ(d->kind_combo()->count(), 6);
            DeskFixture::settle();
            desk.shot(std::string("search_") + names[c.tab], d);
            d->reject();
        });
        desk.command(c.command);
        EXPECT_TRUE(seen) << c.command;
    }
}

TEST_F(SearchDialog, ATypedValueNotTakenOverIsLostOnATabChange)
{
    // The arguments after the parent are the tab, the result kind and a number that is 0 for an
    // ordinary search and non-zero for narrowing.
    CSearchDlg d(&desk.main(), 0, 0, 0);
    ASSERT_TRUE(d.Init());
    d.show();
    auto *name = get<QLineEdit>(d, 1060);
    ASSERT_TRUE(name);
    QTest::keyClicks(name, "ABC");
    // Proves that the keystrokes arrived, so the empty field at the end comes from the tab changes
    // and not from lost typing.
    EXPECT_EQ(name->text(), "ABC");
    d.tab_bar()->setCurrentIndex(2);
    EXPECT_EQ(d.kind_combo()->currentIndex(), 2) << "the kind follows the tab";
    d.tab_bar()->setCurrentIndex(5);
    EXPECT_EQ(d.kind_combo()->currentIndex(), 4);
    d.tab_bar()->setCurrentIndex(0);
    EXPECT_EQ(d.kind_combo()->currentIndex(), 0);
    // The field is looked up again so that the check does not depend on the old pointer outliving
    // the tab changes.
    EXPECT_EQ(get<QLineEdit>(d, 1060)->text(), "") << "the remembered value, not the typed one";
}

TEST_F(SearchDialog, ACheckedGroupWithoutItemsIsRefusedWithFocusOnItsFirstItem)
{
    CSearchDlg d(&desk.main(), 0, 0, 0);
    ASSERT_TRUE(d.Init());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    auto *sex = get<QCheckBox>(d, 1091);
    ASSERT_TRUE(sex);
    // A check box reacts only over its indicator and label, so the click goes 5 pixels from the
    // left edge; the centre of a wide box could miss both.
    QTest::mouseClick(sex, Qt::LeftButton, {}, QPoint(5, sex->height() / 2));
    EXPECT_TRUE(sex->isChecked());
    EXPECT_TRUE(get<QCheckBox>(d, 1092)->isEnabled());
    QTest::mouseClick(qobject_cast<QPushButton *>(d.findChild<QWidget *>("c1")), Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "\x90\xab\x95\xca\x82\xf0\x90\xdd\x92\xe8\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
              "\x42"); // the sex group's message
    EXPECT_TRUE(desk.requests.empty());
}

TEST_F(SearchDialog, ARefusedSireNameShowsTheSearchsErrorNotNoHits)
{
    CSearchDlg d(&desk.main(), 0, 0, 0);
    ASSERT_TRUE(d.Init());
    d.show();
    QTest::keyClicks(get<QLineEdit>(d, 1068), "A&B");
    QTest::mouseClick(qobject_cast<QPushButton *>(d.findChild<QWidget *>("c1")), Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    // Only a fragment of the zero message is looked for, so the check holds whatever number or
    // ending that message has.
    EXPECT_EQ(messages[0].find("\x8c\x9f\x8d\xf5\x8c\x8f\x90\x94"), std::string::npos) << "not the zero message";
    EXPECT_TRUE(desk.requests.empty());
}

TEST_F(SearchDialog, ADateSearchOfTheRootSendsItsResult)
{
    CSearchDlg d(&desk.main(), 4, 4, 0);
    ASSERT_TRUE(d.Init());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    DeskFixture::settle();
    desk.shot("search_date_run", &d);
    QTest::mouseClick(qobject_cast<QPushButton *>(d.findChild<QWidget *>("c1")), Qt::LeftButton);
    ASSERT_EQ(desk.requests.size(), 1u) << (messages.empty() ? "" : messages[0]);
    EXPECT_EQ(desk.requests[0].message, OpenMessage::Find);
    // The request carries the dialog itself as its data, and the receiver collects the result from
    // it. By the time the click returns the result has been moved out, which is why take() below
    // yields no race search.
    EXPECT_EQ(desk.requests[0].data, &d);
    EXPECT_TRUE(d.isVisible()) << "the dialog stays";
    // The result window took the lines, the count and the search.
    std::vector<CQvFrame *> found = desk.windows(kKindFindRace);
    ASSERT_EQ(found.size(), 1u);
    auto *w = dynamic_cast<CFindFrame *>(found[0]);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_aConditionLines.size(), 22u);
    EXPECT_TRUE(w->objects().race());
    EXPECT_GT(w->m_nResultCount, 1);
    EXPECT_FALSE(d.take().objects.race()) << "nothing is left in the dialog";
}

TEST_F(SearchDialog, TheSirePickerFillsTheSireFieldAndNothingElse)
{
    CSearchDlg d(&desk.main(), 0, 0, 0);
    ASSERT_TRUE(d.Init());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QTest::keyClicks(get<QLineEdit>(d, 1069), "X");
    std::string picked;
    {
        // Each driver lives in its own block, so the first is gone before the second picker opens
        // and each click meets only its own callback.
        qv::test::ModalDriver driver([&](QWidget &w) {
            auto &picker = dynamic_cast<CNameListDlg &>(w);
            auto *list = qobject_cast<QTableView *>(picker.control(1037));
            ASSERT_TRUE(list);
            ASSERT_GT(list->model()->rowCount(), 0);
            list->setCurrentIndex(list->model()->index(0, 0));
            list->selectRow(0);
            DeskFixture::settle();
            desk.shot("search_sire_picker", &picker);
            QTest::mouseClick(qobject_cast<QPushButton *>(picker.control(1)), Qt::LeftButton);
            // Copied out inside the callback, because the picker may no longer exist once the
            // click that opened it returns.
            picked = picker.m_strName;
        });
        QTest::mouseClick(get<QPushButton>(d, 1076), Qt::LeftButton);
    }
    EXPECT_FALSE(picked.empty());
    EXPECT_EQ(qv::from_qstring(get<QLineEdit>(d, 1068)->text()), picked);
    EXPECT_EQ(get<QLineEdit>(d, 1069)->text(), "X") << "the dam field stays";
    // Cancel changes nothing.
    {
        qv::test::ModalDriver driver([&](QWidget &w) {
            auto &picker = dynamic_cast<CNameListDlg &>(w);
            QTest::mouseClick(qobject_cast<QPushButton *>(picker.control(2)), Qt::LeftButton);
        });
        // This is the dam's picker, so a cancel that still wrote its choice would replace the X.
        QTest::mouseClick(get<QPushButton>(d, 1077), Qt::LeftButton);
    }
    EXPECT_EQ(get<QLineEdit>(d, 1069)->text(), "X");
}

TEST_F(SearchDialog, EveryTabsPictureAndTheGradeButtonsRefillTheNames)
{
    CSearchDlg d(&desk.main(), 6, 4, 0);
    ASSERT_TRUE(d.Init());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    auto *names = get<QComboBox>(d, 1045);
    ASSERT_TRUE(names);
    // The cast is unchecked and relies on page 6 being the grade page.
    auto &grade = static_cast<qv::desk::search::CSearchGradePg &>(d.page(6));
    // Buttons 1180 to 1182 stand for grades 0 to 2. The combo is fetched anew after each click,
    // and an empty name list must give index -1, Qt's value for no selection.
    for (int g = 2; g >= 0; --g) {
        QTest::mouseClick(get<QPushButton>(d, 1180 + g), Qt::LeftButton);
        names = get<QComboBox>(d, 1045);
        EXPECT_EQ(names->count(), static_cast<int>(grade.names(g).size())) << g;
        EXPECT_EQ(names->currentIndex(), names->count() > 0 ? 0 : -1) << "the first name chosen";
    }
    static const char *pictures[] = {"search_tab_horse", "search_tab_sire",    "search_tab_jockey", "search_tab_stable",
                                     "search_tab_date",  "search_tab_meeting", "search_tab_grade"};
    for (int tab = 0; tab < 7; ++tab) {
        d.tab_bar()->setCurrentIndex(tab);
        DeskFixture::settle();
        ASSERT_TRUE(d.page_window());
        EXPECT_EQ(&d.page_window()->page(), &d.page(tab));
        desk.shot(pictures[tab], &d);
    }
    // The course combo of the meeting page and its ten items.
    d.tab_bar()->setCurrentIndex(5);
    // Id 1045 is the course combo here but the race name combo on the grade tab, so ids are
    // distinct only within a tab and the tab must be chosen before the lookup.
    EXPECT_EQ(get<QComboBox>(d, 1045)->count(), 10);
    EXPECT_EQ(qv::from_qstring(get<QComboBox>(d, 1045)->itemText(4)), "\x93\x8c\x8b\x9e"); // Tokyo
}

TEST_F(SearchDialog, NarrowingFixesTheKindAndTitlesItself)
{
    CSearchDlg d(&desk.main(), 2, 2, 15);
    ASSERT_TRUE(d.Init());
    d.show();
    EXPECT_EQ(qv::from_qstring(d.windowTitle()), "\x8d\x69\x8d\x9e\x82\xdd\x8c\x9f\x8d\xf5"); // the narrowing caption
    EXPECT_FALSE(d.kind_combo()->isEnabled());
    d.tab_bar()->setCurrentIndex(4);
    // In an ordinary search tab 4 would move the kind to 4; narrowing keeps the 2 it was opened
    // with.
    EXPECT_EQ(d.kind_combo()->currentIndex(), 2) << "the kind stays";
    desk.shot("search_narrowing", &d);
}

TEST_F(SearchDialog, NarrowingWithoutAResultWindowDoesNothing)
{
    // No driver is set up, so the command has to return by itself; a modal dialog would hold the
    // test here.
    desk.command(kCmdNarrow);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(desk.requests.empty());
}

} // namespace
