// The dialogs' wiring, offscreen: their controls show the plain classes'
// state and hand the user's changes back. Compiled with UTF-8 literals
// (Qt's headers need them), so this file is ASCII and expected CP932 bytes
// are written as escapes.
#include "qvcond/tests/cond_fixture.h"

#include "platform/qt_text.h"
#include "platform/tests/qt_test_app.h"
#include "qvcond/agent_dialog.h"
#include "qvcond/cond_dialogs.h"
#include "qvcond/cond_texts.h"
#include "qvcond/qvcond.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>

namespace {

using namespace cond_fixture;
using namespace qv::cond;
namespace fs = std::filesystem;
using rc = rec::resultcond;
using qv::to_qstring;

// Drives the condition dialogs through their child widgets, found by object name, and checks the
// state behind them. ScriptedAgent and QuietResultDlg override the calls that would speak to a
// user: messages are recorded, and the agent's answers come from queues filled beforehand. The
// Dialogs fixture provides the Qt application, a temporary folder for set files, fake lookups and
// the model an agent dialog takes over. An agent test builds the dialog, calls start() to fill the
// controls, operates them, and then reads the widgets, the model or the folder; the other dialogs
// work straight on a record or a name source.
const std::string kRace = "052004030111";

// The agent dialog with its messages, questions and sub-dialogs answered by
// the test.
class ScriptedAgent : public CAgentDlg {
public:
    using CAgentDlg::CAgentDlg;
    std::vector<std::string> told;
    // Answers are used up from the front. With none left the answer is No, so a question the test
    // did not expect confirms nothing.
    std::deque<bool> answers;
    // An entry of nullopt is a cancelled prompt, while an empty string is an empty name that was
    // entered. A used-up queue also cancels, which ends a dialog that keeps asking.
    std::deque<std::optional<std::string>> names;
    // Called in place of showing a sub-dialog. A test can replace it to look at the sub-dialog and
    // operate it; the default rejects.
    std::function<int(QDialog &)> dialogs = [](QDialog &) { return int(QDialog::Rejected); };

protected:
    void tell(std::string_view text) override { told.emplace_back(text); }
    bool ask(std::string_view) override
    {
        // The front is read before it is popped, and both steps check for an empty queue, since
        // front() and pop_front() are undefined on an empty deque.
        bool a = !answers.empty() && answers.front();
        if (!answers.empty())
            answers.pop_front();
        return a;
    }
    std::optional<std::string> ask_name(const std::string &) override
    {
        std::optional<std::string> n = names.empty() ? std::nullopt : names.front();
        if (!names.empty())
            names.pop_front();
        return n;
    }
    int run_dialog(QDialog &d) override { return dialogs(d); }
};

class Dialogs : public ::testing::Test {
protected:
    // Must stay declared before dir and folder, which are references bound to its members during
    // construction.
    TempFolder temp;
    const fs::path &dir = temp.dir;
    const std::string &folder = temp.folder;
    // The model sees later changes to this object: the search test adds runs after its dialog has
    // been built.
    FakeLookups lookups;

    // Qt needs an application object before the first widget is constructed.
    void SetUp() override { qv::test::ensure_qt_app(); }

    std::unique_ptr<AgentModel> model()
    {
        return std::make_unique<AgentModel>(
            card(kRace), runners(kRace, {{"1000001", "\x83\x41"}, {"1000002", "\x83\x43"}}), folder, lookups);
    }
    // Looks up a widget by type and object name. A miss is reported with the name, which tells
    // which of the many lookups in a test failed.
    template <class W> static W *child(QWidget &d, const char *name)
    {
        W *w = d.findChild<W *>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

TEST_F(Dialogs, RefusedOpeningsLeaveNoWindow)
{
    qv::test::ensure_qt_app();
    // Other top-level widgets may already exist in the shared application, so the test compares
    // with a count taken beforehand instead of with zero.
    int before = static_cast<int>(QApplication::topLevelWidgets().size());
    EXPECT_EQ(ShowAgentDlg2(nullptr, nullptr), 0);
    EXPECT_EQ(ShowAgentDlg(nullptr, nullptr), 0);
    // No database: no race card.
    EXPECT_EQ(ShowAgentDlg2(nullptr, kRace.c_str()), 0);
    EXPECT_EQ(static_cast<int>(QApplication::topLevelWidgets().size()), before);
}

TEST_F(Dialogs, TheAgentShowsTheLoadedSetAndItsRunners)
{
    Conditions c;
    c.target_kind = kJockey;
    put(c.result.bytes, rc::MODE, 1);
    put(c.result.bytes, rc::INTERVAL_UNIT, 3);
    put(c.result.bytes, rc::INTERVAL_COUNT, 2);
    ASSERT_TRUE(save_conditions(set_path(folder, "set"), c));
    // The dialog can live on the stack because of the true; with false it deletes itself on
    // closing and has to come from new, as in the last test.
    ScriptedAgent d(model(), true);
    d.start();
    EXPECT_EQ(d.windowTitle(), to_qstring(CondTexts::agent_caption()));
    // Half-width katakana in CP932.
    EXPECT_EQ(qv::from_qstring(d.windowTitle()), "\xb4\xb0\xbc\xde\xaa\xdd\xc4");

    auto *sets = child<QListWidget>(d, "sets");
    ASSERT_EQ(sets->count(), 2);
    EXPECT_EQ(sets->item(0)->text(), to_qstring(CondTexts::new_set()));
    // Row 0 is the entry for a new set, so the saved set is row 1, and start() selects it.
    EXPECT_EQ(sets->currentRow(), 1);
    EXPECT_EQ(child<QComboBox>(d, "target_kind")->currentIndex(), 2);
    EXPECT_TRUE(child<QCheckBox>(d, "results_check")->isChecked());
    EXPECT_TRUE(child<QPushButton>(d, "results_button")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(d, "interval_check")->isChecked());
    // Stored units count from 1 and the box from 0: unit 3 is index 2. A stored 0 means no
    // interval, and the box then shows index 0, as the new set does below.
    EXPECT_EQ(child<QComboBox>(d, "interval_unit")->currentIndex(), 2);
    EXPECT_EQ(child<QLineEdit>(d, "interval_count")->text(), "2");
    EXPECT_FALSE(child<QCheckBox>(d, "comment_check")->isChecked());
    EXPECT_FALSE(child<QLineEdit>(d, "comment_text")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(d, "delete")->isEnabled());

    auto *list = child<QTreeWidget>(d, "runners");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->columnCount(), 6);
    // Column 0 has no width and so stays out of sight; the visible columns begin at 1, where the
    // number is padded to two characters.
    EXPECT_EQ(list->columnWidth(0), 0);
    EXPECT_EQ(list->columnWidth(1), 36);
    EXPECT_EQ(list->topLevelItem(0)->text(1), " 1");
    EXPECT_EQ(list->topLevelItem(1)->text(2), "2");
    EXPECT_EQ(qv::from_qstring(list->topLevelItem(0)->text(3)), "\x83\x41");

    // The new set clears the controls.
    sets->setCurrentRow(0);
    EXPECT_EQ(d.model().selected(), 0);
    EXPECT_FALSE(child<QCheckBox>(d, "results_check")->isChecked());
    EXPECT_FALSE(child<QPushButton>(d, "results_button")->isEnabled());
    // The new set has no file behind it, so there is nothing to delete.
    EXPECT_FALSE(child<QPushButton>(d, "delete")->isEnabled());
    EXPECT_EQ(child<QComboBox>(d, "interval_unit")->currentIndex(), 0);
    EXPECT_TRUE(d.told.empty());
}

TEST_F(Dialogs, AShortFileIsReportedAndWhatWasReadShown)
{
    Conditions c;
    c.target_kind = kStable;
    put(c.result.bytes, rc::MODE, 2);
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // on disk before the dialog reads it. The first 1000 bytes include the target kind and the
    // date mode, which are checked below.
    std::ofstream(dir / "cut.csa", std::ios::binary) << encode(c).substr(0, 1000);
    ScriptedAgent d(model(), true);
    d.start();
    EXPECT_EQ(d.told, std::vector<std::string>{std::string(CondTexts::load_failed())});
    EXPECT_EQ(d.told[0], "\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd"
                         "\x81\x42");
    EXPECT_EQ(child<QComboBox>(d, "target_kind")->currentIndex(), 3);
    EXPECT_TRUE(child<QCheckBox>(d, "results_check")->isChecked());
}

TEST_F(Dialogs, TogglesSearchUndoAndTheTargetKind)
{
    ScriptedAgent d(model(), true);
    d.start();
    child<QComboBox>(d, "target_kind")->setCurrentIndex(3);
    EXPECT_EQ(d.model().conditions.target_kind, 3);
    child<QCheckBox>(d, "interval_check")->click();
    EXPECT_TRUE(child<QLineEdit>(d, "interval_count")->isEnabled());
    child<QCheckBox>(d, "comment_check")->click();
    child<QLineEdit>(d, "comment_text")->setText(QString::fromUtf8("\xe3\x80\x80")); // a full-width blank

    // Only the first runner gets a past run, so the interval condition separates the two.
    lookups.runs["1000001"] = {"052004020101"};
    child<QPushButton>(d, "search")->click();
    // Empty keywords uncheck the comment search; the runner without a past
    // run fails the interval.
    EXPECT_FALSE(child<QCheckBox>(d, "comment_check")->isChecked());
    auto *list = child<QTreeWidget>(d, "runners");
    EXPECT_TRUE(list->topLevelItem(0)->isSelected());
    EXPECT_FALSE(list->topLevelItem(1)->isSelected());
    // Undo restores the selection from before the search, when no runner was selected.
    child<QPushButton>(d, "undo")->click();
    EXPECT_FALSE(list->topLevelItem(0)->isSelected());
}

TEST_F(Dialogs, SaveAsksANameAndDeleteAsksFirst)
{
    ScriptedAgent d(model(), true);
    d.start();
    // An empty name, then a forbidden one, then a good one.
    d.names = {std::string(), std::string("a:b"), std::string("abc")};
    child<QPushButton>(d, "save")->click();
    // Each refused name gives one message and another prompt, so two messages come before "abc" is
    // accepted.
    EXPECT_EQ(d.told,
              (std::vector<std::string>{std::string(CondTexts::name_empty()), std::string(CondTexts::name_rule())}));
    EXPECT_TRUE(fs::exists(dir / "abc.csa"));
    auto *sets = child<QListWidget>(d, "sets");
    ASSERT_EQ(sets->count(), 2);
    EXPECT_EQ(sets->currentRow(), 1);

    // "ABC" exists: No asks for another name, which the user cancels.
    d.told.clear();
    // Set names are compared without regard to case, so "ABC" meets the saved "abc". The No leads
    // to the message and a second prompt, which the nullopt cancels.
    d.names = {std::string("ABC"), std::nullopt};
    d.answers = {false};
    child<QPushButton>(d, "save")->click();
    EXPECT_EQ(d.told, std::vector<std::string>{std::string(CondTexts::name_other())});

    d.answers = {false};
    child<QPushButton>(d, "delete")->click();
    EXPECT_TRUE(fs::exists(dir / "abc.csa"));
    d.answers = {true};
    child<QPushButton>(d, "delete")->click();
    EXPECT_FALSE(fs::exists(dir / "abc.csa"));
    // Only the entry for a new set remains.
    EXPECT_EQ(sets->count(), 1);
}

TEST_F(Dialogs, TheButtonsOpenTheConditionDialogsOfTheTargetKind)
{
    ScriptedAgent d(model(), true);
    d.start();
    child<QComboBox>(d, "target_kind")->setCurrentIndex(1);
    QString caption;
    d.dialogs = [&](QDialog &sub) {
        caption = sub.windowTitle();
        // The attribute dialog of sires: check "distance aptitude" with its third box (long).
        if (auto *a = dynamic_cast<CAttrDlg *>(&sub)) {
            a->findChild<QCheckBox *>("item1")->setChecked(true);
            a->findChild<QCheckBox *>("item1_2")->setChecked(true);
            a->accept();
        }
        // result() is Accepted only after accept() has run, so the attribute dialog's changes are
        // taken over and the results dialog counts as rejected.
        return sub.result();
    };
    child<QPushButton>(d, "attributes")->click();
    EXPECT_EQ(caption, to_qstring(CondTexts::attr_caption(1)));
    // The boxes count from 0 and each sets its own bit: item1_2 is bit 2, value 4.
    EXPECT_EQ(get(d.model().conditions.sire.bytes, rec::sirecond::DISTANCE), 4);

    // The results button is disabled until this box is checked, and click() on a disabled button
    // does nothing.
    child<QCheckBox>(d, "results_check")->click();
    child<QPushButton>(d, "results_button")->click();
    EXPECT_EQ(caption, to_qstring(CondTexts::result_caption()));
}

// The results dialog with its messages kept by the test.
class QuietResultDlg : public CResultCondDlg {
public:
    using CResultCondDlg::CResultCondDlg;
    std::vector<std::string> told;

protected:
    void tell(std::string_view text) override { told.emplace_back(text); }
};

ResultSources sources()
{
    ResultSources s;
    s.first_year = 2000;
    s.last_year = 2004;
    s.today = 20040301;
    // Only grade index 0 has names, two of them, which is the count the race name box shows at
    // first.
    s.race_names = [](int g) { return g == 0 ? std::vector<std::string>{"A", "B"} : std::vector<std::string>{}; };
    return s;
}

TEST_F(Dialogs, TheResultsDialogWritesWhatItShows)
{
    _tagRESULTCONDREC r{};
    qv::Block c = card(kRace, {{rd::KAI, "02"}, {rd::KAISAI, "03"}, {rd::KYORI, "1800"}, {rd::PACE, "2"}});
    QuietResultDlg d(0, c.data(), r.bytes, sources());
    EXPECT_EQ(d.windowTitle(), to_qstring(CondTexts::result_caption()));
    // A zeroed record has mode 0, yet the dialog opens with the date range chosen, and accepting
    // it writes mode 1.
    EXPECT_TRUE(child<QRadioButton>(d, "mode_dates")->isChecked());
    EXPECT_TRUE(child<QDateEdit>(d, "from")->isEnabled());
    EXPECT_FALSE(child<QComboBox>(d, "period")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(d, "venue_0")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(d, "distance_from")->text(), "1000");
    EXPECT_EQ(child<QComboBox>(d, "race_name")->count(), 2);
    EXPECT_FALSE(child<QPushButton>(d, "same_as_card")->isVisible());

    child<QCheckBox>(d, "venue")->click();
    EXPECT_TRUE(child<QCheckBox>(d, "venue_0")->isEnabled());
    child<QCheckBox>(d, "venue_4")->setChecked(true);
    // The dates are entered the wrong way round on purpose: accepting writes the earlier one to
    // FROM and the later one to TO.
    child<QDateEdit>(d, "from")->setDate(QDate(2004, 1, 1));
    child<QDateEdit>(d, "to")->setDate(QDate(2003, 1, 1));
    // The replace box fills from the card: pace box 2 and the distance.
    child<QCheckBox>(d, "replace")->click();
    EXPECT_TRUE(child<QCheckBox>(d, "pace_2")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(d, "pace")->isChecked());
    EXPECT_EQ(child<QLineEdit>(d, "distance_to")->text(), "1800");
    // The card's number 02 is the second entry, index 1.
    EXPECT_EQ(child<QComboBox>(d, "first_kai")->currentIndex(), 1);
    child<QCheckBox>(d, "distance")->click();
    child<QLineEdit>(d, "distance_from")->setText("900");
    d.accept();
    // result() is still at its initial value, which equals Rejected, so this shows that accept()
    // did not finish the dialog.
    EXPECT_EQ(d.result(), QDialog::Rejected); // refused: still open
    EXPECT_EQ(d.told, std::vector<std::string>{std::string(CondTexts::distance_range())});
    child<QLineEdit>(d, "distance_from")->setText("1200");
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(get(r.bytes, rc::MODE), 1);
    EXPECT_EQ(get(r.bytes, rc::FROM), 20030101);
    EXPECT_EQ(get(r.bytes, rc::TO), 20040101);
    EXPECT_EQ(get(r.bytes, rc::VENUES), 16 | 32); // the first checked, the card's added
    EXPECT_EQ(get(r.bytes, rc::PACE), 0);         // its group box is unchecked
    EXPECT_EQ(get(r.bytes, rc::DIST_FROM), 1200);
    EXPECT_EQ(get(r.bytes, rc::REPLACE), 1);

    // Without a record there is nothing to write.
    CResultCondDlg none(0, c.data(), nullptr, sources());
    EXPECT_FALSE(none.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled());
}

TEST_F(Dialogs, TheSubDialogsWriteOnTheirOwnOk)
{
    _tagRESULTCONDREC r{};
    CFinishCondDlg f(r.bytes);
    EXPECT_FALSE(child<QComboBox>(f, "finish_choice")->isEnabled());
    child<QCheckBox>(f, "finish_on")->click();
    child<QRadioButton>(f, "finish_kind_2")->click();
    EXPECT_TRUE(child<QLineEdit>(f, "rate_1")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(f, "rate_0")->isEnabled());
    child<QLineEdit>(f, "rate_1")->setText("25");
    f.accept();
    EXPECT_EQ(get(r.bytes, rc::FINISH_MODE), 2);
    // The rate is stored in tenths: 25 becomes 250.
    EXPECT_EQ(get(r.bytes, rc::THRESHOLD), 250);

    // Works on the same record as the finish dialog but writes its own field. For kind 3 the first
    // box is open and the second is not.
    CSameCondDlg s(3, r.bytes);
    EXPECT_TRUE(child<QCheckBox>(s, "same_0")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(s, "same_1")->isEnabled());
    child<QCheckBox>(s, "same_0")->setChecked(true);
    s.accept();
    EXPECT_EQ(get(r.bytes, rc::SAME), 1);
}

TEST_F(Dialogs, ThePickerListsAndCountsItsNames)
{
    NameSource source = [](int, const std::string &filter) {
        return names_with_prefix({"\x83\x41\x83\x43", "\x83\x41\x83\x45", "\x83\x43"}, filter);
    };
    CCondNameListDlg d(1, "\x83\x41", source);
    auto *list = child<QTreeWidget>(d, "names");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(qv::from_qstring(child<QLabel>(d, "count")->text()), "2\x8c\x8f");
    // In this class result() returns the chosen name, not a dialog code.
    EXPECT_EQ(d.result(), "\x83\x41"); // nothing selected: the filter
    list->setCurrentItem(list->topLevelItem(1));
    EXPECT_EQ(d.result(), "\x83\x41\x83\x45");
    CCondNameListDlg empty(1, "x", source);
    // With no match the count label stays empty and does not show a zero.
    EXPECT_EQ(empty.findChild<QLabel *>("count")->text(), "");
}

TEST_F(Dialogs, AModelessAgentDeletesItselfWhenClosed)
{
    QPointer<CAgentDlg> d = new CAgentDlg(model(), false);
    d->start();
    d->show();
    d->findChild<QPushButton *>("close")->click();
    // A deferred delete is normally carried out by the event loop, and none runs here, so the
    // event is delivered by hand. The QPointer turns null once the dialog is destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(d.isNull());
}

} // namespace
