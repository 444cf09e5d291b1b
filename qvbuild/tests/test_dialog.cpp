// The construction dialog as a person uses it, hosted by the real theory
// editor's start-up over an installation of a real race day: the dialog
// from the construction button, the slider's shares, a race group from the
// date page (its four condition dialogs opened), the run aborted after
// generation 2, a second run to the loop limit without ranking again, the
// theory stored under a name and listed by the editor. Screenshots of the
// dialog during a run, of the race-group dialog and of its condition
// dialogs go to build/test-artifacts/qvbuild/. Runs offscreen and under
// Xvfb; skipped without the real data. ASCII only (Qt): texts through
// BuildTexts.
#include "qvbuild/build_texts.h"
#include "qvbuild/qvbuild.h"
#include "qvbuild/mth_dialog.h"
#include "qvbuild/race_group_dialog.h"
#include "qvbuild/small_dialogs.h"
#include "qvbuild/tests/real_install.h"
#include "qvtheory/list_dialog.h"
#include "qvtheory/start.h"
#include "qvtheory/tests/theory_window.h"
#include "qvtheory/theory_list.h"
#include "platform/qt_text.h"
#include "platform/tests/modal_driver.h"
#include "platform/tests/qt_test_app.h"
#include "platform/tests/scratch_dir.h"
#include "qvmodel/theory/ZTheories.h"
#include "qvmodel/theory/ZTheory.h"
#include "qvutil/qvutil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#ifndef QV_ARTIFACT_DIR
#define QV_ARTIFACT_DIR "test-artifacts/qvbuild"
#endif

namespace {

namespace b = qv::build;
namespace th = qv::theory;
using b::BuildTexts;

// Texts are compared as the program's own byte strings, so what a widget shows is converted once
// here and can stand beside a BuildTexts value.
std::string cp(const QString &s) { return qv::from_qstring(s); }

void shot(QWidget &w, const std::string &name) { qv::test::save_shot(w, QV_ARTIFACT_DIR, name); }

// Copies the rows out as plain strings, so a log taken this way can still be checked after the
// dialog that showed it has closed.
std::vector<std::string> lines_of(QListWidget *list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i)
        out.push_back(cp(list->item(i)->text()));
    return out;
}

// The start-up helper, the application object and the record of message boxes come from the base.
// Inheritance is protected, so the test bodies, which gtest derives from this class, can still use
// them directly.
class DialogTest : public ::testing::Test, protected qv::test::TheoryWindow {
protected:
    // The Qt application must exist before a widget is made. make_real_install fills day, and
    // without the data the skip keeps the test body from running; TearDown still runs then, so it
    // has to cope with an installation that was not completed.
    void SetUp() override
    {
        qv::test::ensure_qt_app();
        root = qv::test::scratch_dir("buildwin");
        if (!qvbuild_test::make_real_install(root, 3, day))
            GTEST_SKIP() << "no real data";
    }
    void TearDown() override
    {
        // The application goes before its directory, so that nothing it holds under root is still
        // in use when the files are removed. The error_code overload keeps a failed removal from
        // throwing out of TearDown.
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // Gives null when the control is not a push button, so use it just for ids known to be
    // buttons.
    static QPushButton *push(QWidget *w) { return qobject_cast<QPushButton *>(w); }

    // The date page set to the real day, every course; the search pressed.
    void search_day(b::RaceGroupDialog &g)
    {
        auto *page = static_cast<b::DatePageWidget *>(g.page(0));
        // day is read as yyyymmdd: 20240107 gives year 2024, month 202401 % 100 = 1 and date 7.
        const int year = day / 10000, month = day / 100 % 100, date = day % 100;
        // The combos come in two triples, 1181 to 1183 and 1184 to 1186, for the two ends of the
        // range. Both are set to the same day, so the search covers one day.
        for (int k = 0; k < 2; ++k) {
            QComboBox *y = page->combo(1181 + 3 * k);
            // The year is looked up by its data because its position depends on the years offered.
            // Month and date go by position, counted from 0, hence the - 1 below.
            y->setCurrentIndex(y->findData(year));
            page->combo(1182 + 3 * k)->setCurrentIndex(month - 1);
            page->combo(1183 + 3 * k)->setCurrentIndex(date - 1);
        }
        page->box(1106)->setChecked(true);
        // The search is finished when the click returns; callers read the list or press OK right
        // afterwards.
        QTest::mouseClick(push(page->control(1009)), Qt::LeftButton);
    }

    std::filesystem::path root;
    // The race day as yyyymmdd, 0 until SetUp has made the installation.
    int day = 0;
};

// The dialogs are modal, so a click that opens one returns after it has closed. Each handler is
// therefore registered with drive(), and each reply with answer(), before the click that needs it.
// Handlers nest as the dialogs do: construction, race group, condition. What the end of the test
// compares is kept in locals outside the outer handler.
TEST_F(DialogTest, RaceGroupRunAbortRunAgainAndStore)
{
    th::ListDialog &list = start();
    ASSERT_TRUE(list.button(th::kIdConstruct)->isEnabled());
    const int stored_before = list.theory_list()->count();

    std::vector<std::string> aborted, finished;
    // clicked_at stays -1 until the abort is pressed, then holds the generation the log showed at
    // that moment.
    int races = 0, clicked_at = -1;
    bool ran_again_without_ranking = false;
    drive([&](QWidget &w) {
        auto *m = dynamic_cast<b::MthDialog *>(&w);
        // A failed ASSERT inside a handler leaves the handler, not the test. The body goes on
        // after the click, which is why it checks the sizes of the logs again before indexing
        // them.
        ASSERT_NE(m, nullptr);
        // The closure may be copied, so the engine is shared: copies continue one sequence instead
        // of each starting anew. A set seed makes the run repeatable, and % 32768 keeps the
        // numbers within 0 to 32767.
        auto engine = std::make_shared<std::minstd_rand>(2025);
        m->pin_random([engine] { return static_cast<int>((*engine)() % 32768); });
        // The pauses of a run are replaced by nothing, so the test does not wait them out.
        m->set_sleep([](int) {});
        EXPECT_EQ(cp(m->windowTitle()), BuildTexts::construct_title());
        EXPECT_FALSE(m->control(b::kIdExec)->isEnabled());
        EXPECT_FALSE(m->control(b::kIdSaveInfo)->isEnabled());
        EXPECT_FALSE(m->control(b::kIdSaveTheory)->isEnabled());
        EXPECT_TRUE(m->control(b::kIdAbort)->isHidden());
        // An ASSERT, because the tab text at index 1 is read next.
        ASSERT_EQ(m->pages()->count(), 2) << "the construction and the check page";
        EXPECT_EQ(cp(m->pages()->tabText(1)), BuildTexts::check_page());

        // The slider's shares: 137 gives hit 32 and recovery 68.
        m->slider()->setValue(137);
        // An odd position also shows the rounding: half of 137 is 68.5, shown as 68, and the two
        // shares still add up to 100.
        EXPECT_EQ(cp(static_cast<QLabel *>(m->control(b::kIdHitShare))->text()), "32");
        EXPECT_EQ(cp(static_cast<QLabel *>(m->control(b::kIdRecoveryShare))->text()), "68");

        // The race group of the real day, every condition dialog opened.
        drive([&](QWidget &gw) {
            auto *g = dynamic_cast<b::RaceGroupDialog *>(&gw);
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(cp(g->windowTitle()), BuildTexts::group_title());
            // Button 1 is the dialog's OK. It stays off while the list is empty and is checked
            // again after the search.
            EXPECT_FALSE(g->button(1)->isEnabled());
            for (int i = 0; i < 4; ++i) {
                // i is captured by value, so the handler keeps the number of the condition it was
                // registered for.
                drive([&, i](QWidget &cw) {
                    auto *c = dynamic_cast<b::ConditionDialog *>(&cw);
                    ASSERT_NE(c, nullptr);
                    EXPECT_EQ(c->kind(), i);
                    EXPECT_EQ(cp(c->windowTitle()), BuildTexts::condition(i));
                    shot(*c, "condition_" + std::to_string(i));
                    c->reject();
                });
                // Buttons 1014 to 1017 open the condition dialogs of kinds 0 to 3, so 1014 + i
                // must lead to kind i.
                QTest::mouseClick(push(g->page(0)->control(1014 + i)), Qt::LeftButton);
            }
            search_day(*g);
            // The number of races depends on the installed day, so it is taken from the list and
            // serves as the expected value from here on.
            races = g->list()->topLevelItemCount();
            EXPECT_GT(races, 0);
            EXPECT_EQ(cp(g->count_label()->text()), qv::format("%d\x8c\x8f ", races));
            EXPECT_TRUE(g->button(1)->isEnabled());
            // A second search of the same day lists each race once.
            search_day(*g);
            EXPECT_EQ(g->list()->topLevelItemCount(), races);
            shot(*g, "race_group");
            QTest::mouseClick(g->button(1), Qt::LeftButton);
        });
        QTest::mouseClick(push(m->control(b::kIdSelect)), Qt::LeftButton);
        // Stops here if the race-group handler left early or found nothing, since a run needs
        // races.
        ASSERT_GT(races, 0);
        EXPECT_EQ(lines_of(m->log_list()).back(), BuildTexts::races_chosen(races));
        EXPECT_TRUE(m->control(b::kIdExec)->isEnabled());

        // No limit: the run goes on until the abort after generation 2.
        for (int id : {b::kIdLoopLimit, b::kIdRecoveryLimit, b::kIdHitLimit})
            m->edit(id)->setText("0");
        bool shot_taken = false, abort_armed = true;
        int top_progress = 0;
        // The run happens inside the click on the execute button, so this code cannot look at the
        // dialog meanwhile. The timer can: with interval 0 it fires whenever the run lets Qt
        // process events.
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (m->log_list()->count() == 0)
                return;
            // The bar is back at 0 when the run ends, so its highest value has to be sampled on
            // the way.
            top_progress = std::max(top_progress, m->progress_bar()->value());
            const std::string last = cp(m->log_list()->item(m->log_list()->count() - 1)->text());
            bool ok = false;
            // A generation's line starts with its number and a colon: "    2:..." gives "    2",
            // trimmed to 2. Other lines do not convert, leave ok false and are passed over.
            const int generation = QString::fromStdString(last).section(':', 0, 0).trimmed().toInt(&ok);
            if (!ok)
                return;
            // The state of a running dialog is checked and photographed once, at the first
            // generation line the timer sees.
            if (!shot_taken) {
                shot_taken = true;
                EXPECT_TRUE(m->control(b::kIdAbort)->isVisible());
                EXPECT_TRUE(m->control(b::kIdAbort)->isEnabled());
                EXPECT_FALSE(m->control(b::kIdClose)->isEnabled());
                shot(*m, "construct_running");
            }
            // The test is >= 2, not == 2, because several generations may pass between two ticks.
            // clicked_at < 0 limits it to one click, and abort_armed keeps the second run from
            // being aborted.
            if (abort_armed && clicked_at < 0 && generation >= 2) {
                clicked_at = generation;
                QTest::mouseClick(push(m->control(b::kIdAbort)), Qt::LeftButton);
            }
        });
        watch.start();
        QTest::mouseClick(push(m->control(b::kIdExec)), Qt::LeftButton);
        // Stopped before the log is read, so the watcher does not act in the event loops that
        // follow.
        watch.stop();
        aborted = lines_of(m->log_list());
        EXPECT_TRUE(shot_taken);
        EXPECT_GT(top_progress, 0) << "the bar moves while ranking";
        EXPECT_TRUE(m->control(b::kIdAbort)->isHidden());
        EXPECT_EQ(m->progress_bar()->value(), 0);
        EXPECT_TRUE(m->control(b::kIdSaveTheory)->isEnabled()) << "the search had a theory";
        EXPECT_TRUE(m->control(b::kIdSaveInfo)->isEnabled());
        EXPECT_TRUE(m->control(b::kIdClose)->isEnabled());

        // Again with a loop limit of 4: no second ranking.
        m->edit(b::kIdLoopLimit)->setText("4");
        // Set back so that it can tell whether the second run moved the bar; if it is still 0
        // afterwards, no ranking was seen. The watcher itself is used again unchanged.
        top_progress = 0;
        abort_armed = false;
        watch.start();
        QTest::mouseClick(push(m->control(b::kIdExec)), Qt::LeftButton);
        watch.stop();
        finished = lines_of(m->log_list());
        ran_again_without_ranking = top_progress == 0;
        shot(*m, "construct_done");

        // Closing with the theory unsaved asks; No keeps the dialog.
        answer(QMessageBox::No);
        // No is waiting as the reply to the question about the unsaved theory. The dialog must
        // stay open, since the store step below still needs it.
        QTest::mouseClick(push(m->control(b::kIdClose)), Qt::LeftButton);
        EXPECT_TRUE(m->isVisible());

        // Stored under a name: the name dialog, then the message.
        drive([&](QWidget &nw) {
            auto *n = dynamic_cast<b::NameDialog *>(&nw);
            ASSERT_NE(n, nullptr);
            QTest::keyClicks(n->edit(), "Real day");
            // Registered inside the name handler, because the message about the stored theory
            // comes after the name dialog is accepted.
            answer(QMessageBox::Ok);
            n->accept();
        });
        QTest::mouseClick(push(m->control(b::kIdSaveTheory)), Qt::LeftButton);
        // Nothing unsaved: closing asks nothing.
        QTest::mouseClick(push(m->control(b::kIdClose)), Qt::LeftButton);
    });
    // Returns after the construction dialog has closed; the outer handler has run by then.
    QTest::mouseClick(list.button(th::kIdConstruct), Qt::LeftButton);

    ASSERT_EQ(aborted.size(), 15u) << "the window of the log is full";
    EXPECT_EQ(aborted.back(), BuildTexts::finished());
    // The abort reached the search before its next generation.
    ASSERT_GE(clicked_at, 2);
    // The last line is the finishing text, so the one before it is the last generation. "%5d:" is
    // six characters, for example "    2:". A higher number here would mean that the search went
    // on after the abort.
    EXPECT_EQ(aborted[aborted.size() - 2].substr(0, 6), qv::format("%5d:", clicked_at));
    ASSERT_GE(finished.size(), 2u);
    EXPECT_TRUE(ran_again_without_ranking);
    EXPECT_EQ(finished[finished.size() - 2].substr(0, 6), "    4:");
    // Two boxes in this order, and no third: the close after storing did not ask again.
    EXPECT_EQ(boxes,
              (std::vector<std::string>{std::string(BuildTexts::close_question()), std::string(BuildTexts::stored())}));

    // The editor lists the stored theory.
    ASSERT_EQ(list.theory_list()->count(), stored_before + 1);
    // Looked for by name, as the place of the new theory among the stored ones does not matter
    // here.
    bool listed = false;
    for (int i = 0; i < list.theory_list()->count(); ++i)
        listed = listed || cp(list.theory_list()->item(i)->text()) == "Real day";
    EXPECT_TRUE(listed);
    shot(list, "theory_list");
}

TEST_F(DialogTest, EnterNeverClosesAndAValueOutOfRangeChangesNothing)
{
    th::ListDialog &list = start();
    drive([&](QWidget &w) {
        auto *m = dynamic_cast<b::MthDialog *>(&w);
        ASSERT_NE(m, nullptr);
        QTest::keyClick(m, Qt::Key_Return);
        EXPECT_TRUE(m->isVisible());
        // Out of range: the range message, nothing changes.
        m->edit(b::kIdHitLimit)->setText("101");
        answer(QMessageBox::Ok);
        // Moving the slider makes the dialog check its fields. The 101 in the hit limit fails, so
        // the recovery share stays at the starting 50 instead of following the slider.
        m->slider()->setValue(150);
        EXPECT_EQ(cp(static_cast<QLabel *>(m->control(b::kIdRecoveryShare))->text()), "50");
        // Put back into range, 100 still being allowed, so that Escape closes without a second
        // message; the single entry expected in boxes depends on it.
        m->edit(b::kIdHitLimit)->setText("100");
        QTest::keyClick(m, Qt::Key_Escape);
    });
    QTest::mouseClick(list.button(th::kIdConstruct), Qt::LeftButton);
    EXPECT_EQ(boxes, std::vector<std::string>{BuildTexts::range_message(0, 100)});
}

// Synthetic rows: code i, a date in January, name "R<i>".
std::vector<b::RaceGroupRows::Row> synthetic(int count)
{
    // Codes are twelve digits, as handing over expects, and distinct, so no row is dropped as a
    // duplicate. i % 28 keeps the date valid: row 30 has code 000000000030, date 20260103 and name
    // R30.
    std::vector<b::RaceGroupRows::Row> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({qv::format("%012d", i), 20260101 + i % 28, "R" + std::to_string(i)});
    return rows;
}

TEST_F(DialogTest, RaceGroupListDeletesSortsAndHandsOverWithinItsLimits)
{
    start();
    const std::string profile = b::host_profile();
    {
        // Shown with show(), not run modally, so the test can call it directly and needs no
        // handler.
        b::RaceGroupDialog g(&app->database(), profile, nullptr);
        g.show();
        g.add_results(
            {{"000000000003", 20260103, "C"}, {"000000000001", 20260101, "B"}, {"000000000002", 20260102, "A"}}, 3);
        EXPECT_EQ(cp(g.count_label()->text()), qv::format("3\x8c\x8f "));
        EXPECT_TRUE(g.button(1)->isEnabled());
        // The name column ascending, then the date column ascending.
        emit g.list()->header()->sectionClicked(1);
        EXPECT_EQ(cp(g.list()->topLevelItem(0)->text(1)), "A");
        // The signal is emitted directly, which avoids aiming at a header position. The date order
        // brings B of January 1 to the top, where the name order had A of January 2.
        emit g.list()->header()->sectionClicked(0);
        EXPECT_EQ(cp(g.list()->topLevelItem(0)->text(0)), "2026/01/01");
        // The last row deleted: the one before is selected.
        g.list()->setCurrentItem(g.list()->topLevelItem(2));
        // Of rows 0 to 2 the last is deleted, so the selection has to fall back to row 1.
        QTest::mouseClick(g.button(1012), Qt::LeftButton);
        ASSERT_EQ(g.list()->topLevelItemCount(), 2);
        EXPECT_EQ(g.list()->indexOfTopLevelItem(g.list()->currentItem()), 1);
        EXPECT_EQ(cp(g.count_label()->text()), qv::format("2\x8c\x8f "));
        QTest::mouseClick(g.button(1013), Qt::LeftButton);
        EXPECT_EQ(g.list()->topLevelItemCount(), 0);
        // An empty list shows no text at all, not a count of 0.
        EXPECT_TRUE(g.count_label()->text().isEmpty());
        for (int id : {1, 1012, 1013})
            EXPECT_FALSE(g.button(id)->isEnabled()) << id;
    }
    struct Case {
        int rows;
        // asks is the yes-or-no question from 4001 to 10000 rows, refused the plain message above
        // 10000. With both false, at 4000, the list goes through without a box. The cases sit on
        // both sides of each limit.
        bool asks, refused;
    };
    for (Case c :
         {Case{10001, false, true}, Case{10000, true, false}, Case{4001, true, false}, Case{4000, false, false}}) {
        b::RaceGroupDialog g(&app->database(), profile, nullptr);
        g.show();
        g.add_results(synthetic(c.rows), c.rows);
        // boxes gathers over the whole test, so it is emptied to count the messages of this case
        // alone.
        boxes.clear();
        if (c.asks || c.refused)
            answer(c.asks ? QMessageBox::Yes : QMessageBox::Ok);
        QTest::mouseClick(g.button(1), Qt::LeftButton);
        // || binds tighter than ?:, so this reads (asks or refused) ? 1 : 0.
        EXPECT_EQ(boxes.size(), c.asks || c.refused ? 1u : 0u) << c.rows;
        if (c.refused) {
            EXPECT_EQ(boxes.at(0), BuildTexts::too_many_races());
            EXPECT_TRUE(g.isVisible());
            // A refusal hands nothing over, although the rows are still in the list.
            EXPECT_EQ(g.race_count(), 0);
        } else {
            if (c.asks) {
                EXPECT_EQ(boxes.at(0), BuildTexts::many_races());
            }
            EXPECT_EQ(g.result(), QDialog::Accepted) << c.rows;
            EXPECT_EQ(g.race_count(), c.rows);
            // Codes are joined without a separator, twelve characters for each race: 4000 rows
            // give 48000.
            EXPECT_EQ(g.codes().size(), 12u * c.rows);
            EXPECT_EQ(g.codes().substr(0, 12), "000000000000");
        }
    }
}

TEST_F(DialogTest, ConditionDialogsAndTheDatePageCheckWhatTheyAreGiven)
{
    start();
    const std::string profile = b::host_profile();
    b::ConditionDialog dist(0, profile, nullptr);
    dist.show();
    // A group check enables its items.
    EXPECT_FALSE(dist.control(1098)->isEnabled());
    QTest::mouseClick(dist.box(1097), Qt::LeftButton);
    EXPECT_TRUE(dist.control(1098)->isEnabled());
    answer(QMessageBox::Ok);
    dist.accept();
    // The group is checked but none of its items is, so OK is refused. Checking item 1098 below is
    // enough for the same dialog to be accepted.
    EXPECT_EQ(boxes, std::vector<std::string>{std::string(BuildTexts::condition_missing(0, 1))});
    EXPECT_TRUE(dist.isVisible());
    QTest::mouseClick(dist.box(1098), Qt::LeftButton);
    dist.accept();
    EXPECT_EQ(dist.result(), QDialog::Accepted);
    EXPECT_TRUE(dist.active());

    b::RaceGroupDialog g(&app->database(), profile, nullptr);
    g.show();
    b::RacePage *page = g.page(0);
    // Every group unchecked and OK: the page's box goes off.
    page->box(1116)->setChecked(true);
    // No reply is registered, because this accept is expected to pass without a message: unlike
    // above, no group is left checked without an item.
    drive([&](QWidget &w) {
        auto *c = dynamic_cast<b::ConditionDialog *>(&w);
        ASSERT_NE(c, nullptr);
        for (int id : {1096, 1097, 1101})
            c->box(id)->setChecked(false);
        c->accept();
    });
    QTest::mouseClick(static_cast<QPushButton *>(page->control(1014)), Qt::LeftButton);
    EXPECT_FALSE(page->box(1116)->isChecked());
    // The grade page offers no age and class.
    EXPECT_FALSE(g.page(2)->control(1117)->isEnabled());
    EXPECT_FALSE(g.page(2)->control(1015)->isEnabled());
    // No course: the message, and nothing is searched.
    boxes.clear();
    page->box(1106)->setChecked(false);
    // Ids are local to a dialog. Here 1096 to 1105 are the ten course boxes of the page, free to
    // be set once 1106 is off; in the condition dialog above, some of the same numbers are groups
    // and items.
    for (int id = 1096; id <= 1105; ++id)
        EXPECT_TRUE(page->control(id)->isEnabled());
    answer(QMessageBox::Ok);
    QTest::mouseClick(static_cast<QPushButton *>(page->control(1009)), Qt::LeftButton);
    EXPECT_EQ(boxes, std::vector<std::string>{std::string(BuildTexts::no_course())});
    EXPECT_EQ(g.list()->topLevelItemCount(), 0);
}

TEST_F(DialogTest, ItemsAndAutomaticRunDialogs)
{
    start();
    // 94 of the 101 items left out is refused, 93 accepted.
    for (int excluded : {94, 93}) {
        // Checked means left out. Eight items must remain: 101 - 93 = 8 is enough, 101 - 94 = 7 is
        // not.
        b::ItemsDialog d(b::NoItems{}, nullptr);
        d.show();
        for (int i = 0; i < d.list()->topLevelItemCount(); ++i)
            d.list()->topLevelItem(i)->setCheckState(0, i < excluded ? Qt::Checked : Qt::Unchecked);
        boxes.clear();
        if (excluded == 94)
            answer(QMessageBox::Ok);
        d.accept();
        if (excluded == 94) {
            EXPECT_EQ(boxes, std::vector<std::string>{std::string(BuildTexts::too_few_items())});
            EXPECT_TRUE(d.isVisible());
        } else {
            EXPECT_EQ(d.result(), QDialog::Accepted);
            int flagged = 0;
            // Counts the nonzero bytes; the 93 checked rows must come back as 93 marked items.
            for (unsigned char f : d.flags())
                flagged += f != 0;
            EXPECT_EQ(flagged, 93);
        }
    }
    b::AutoSettings settings;
    settings.name = "auto";
    b::AutoDialog a(settings, nullptr);
    a.show();
    EXPECT_TRUE(a.edit(1188)->isEnabled());
    EXPECT_FALSE(a.edit(1189)->isEnabled());
    EXPECT_FALSE(a.edit(1190)->isEnabled());
    // These two clicks change how the run ends and what it stores: the accepted settings below
    // show end_mode 1 and save_mode 3. The fields that can be edited change with them, 1188 giving
    // way to 1189 and 1190.
    QTest::mouseClick(static_cast<QWidget *>(a.control(1132)), Qt::LeftButton);
    QTest::mouseClick(static_cast<QWidget *>(a.control(3020)), Qt::LeftButton);
    EXPECT_FALSE(a.edit(1188)->isEnabled());
    EXPECT_TRUE(a.edit(1189)->isEnabled());
    EXPECT_TRUE(a.edit(1190)->isEnabled());
    EXPECT_FALSE(a.edit(1191)->isEnabled());
    // The sleep out of range: the range message, the dialog stays.
    a.edit(1193)->setText("2001");
    boxes.clear();
    answer(QMessageBox::Ok);
    a.accept();
    EXPECT_EQ(boxes, std::vector<std::string>{BuildTexts::range_message(0, 2000)});
    // The refused dialog is still open and keeps its other values, so correcting this one field is
    // enough for OK.
    a.edit(1193)->setText("3");
    a.accept();
    EXPECT_EQ(a.result(), QDialog::Accepted);
    EXPECT_EQ(a.settings().end_mode, 1);
    EXPECT_EQ(a.settings().save_mode, 3);
    EXPECT_EQ(a.settings().sleep, 3);
    EXPECT_EQ(a.settings().name, "auto");
    shot(a, "automatic_run");
}

TEST_F(DialogTest, AnAutomaticRunStoresItsTheoriesUnderTheirTitles)
{
    th::ListDialog &list = start();
    const int stored_before = list.theory_list()->count();
    std::vector<int> positions;
    drive([&](QWidget &w) {
        auto *m = dynamic_cast<b::MthDialog *>(&w);
        ASSERT_NE(m, nullptr);
        auto engine = std::make_shared<std::minstd_rand>(11);
        m->pin_random([engine] { return static_cast<int>((*engine)() % 32768); });
        m->set_sleep([](int) {});
        drive([&](QWidget &gw) {
            auto *g = dynamic_cast<b::RaceGroupDialog *>(&gw);
            ASSERT_NE(g, nullptr);
            search_day(*g);
            QTest::mouseClick(g->button(1), Qt::LeftButton);
        });
        QTest::mouseClick(push(m->control(b::kIdSelect)), Qt::LeftButton);
        m->edit(b::kIdLoopLimit)->setText("2");
        // Connected before the run, so that each move to a new position is recorded. QSlider
        // reports changes alone, so the 0 expected first also relies on the slider standing
        // elsewhere when the run starts. Three rounds spread over 0 to 200 lie 200 / 2 = 100
        // apart.
        QObject::connect(m->slider(), &QSlider::valueChanged, [&](int v) { positions.push_back(v); });
        // Three linear rounds, every theory stored, named "auto".
        drive([&](QWidget &aw) {
            auto *a = dynamic_cast<b::AutoDialog *>(&aw);
            ASSERT_NE(a, nullptr);
            a->edit(1188)->setText("3");
            QTest::mouseClick(a->control(3015), Qt::LeftButton);
            QTest::mouseClick(a->control(3017), Qt::LeftButton);
            a->edit(1192)->setText("auto");
            // Accepting starts the rounds; the click on the automatic button returns after the
            // last one, with the log complete.
            a->accept();
        });
        QTest::mouseClick(push(m->control(b::kIdAuto)), Qt::LeftButton);
        const std::vector<std::string> log = lines_of(m->log_list());
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), BuildTexts::run_stored(3));
        EXPECT_FALSE(m->control(b::kIdSaveTheory)->isEnabled()) << "an automatic run stores its own";
        // No reply is registered: with its theories already stored, the dialog must close without
        // asking.
        QTest::mouseClick(push(m->control(b::kIdClose)), Qt::LeftButton);
    });
    QTest::mouseClick(list.button(th::kIdConstruct), Qt::LeftButton);
    // Linear positions 0, 100, 200 for three rounds.
    EXPECT_EQ(positions, (std::vector<int>{0, 100, 200}));
    ASSERT_EQ(list.theory_list()->count(), stored_before + 3);
    for (int n = 1; n <= 3; ++n) {
        bool found = false;
        // rfind with position 0 tests the start of the text. The bracket ends the number, so
        // "auto1(" would not match an "auto10(".
        for (int i = 0; i < list.theory_list()->count(); ++i)
            found = found || cp(list.theory_list()->item(i)->text()).rfind("auto" + std::to_string(n) + "(", 0) == 0;
        EXPECT_TRUE(found) << n;
    }
    // The settings went to the host's profile when the dialog went.
    EXPECT_EQ(get_profile_int("mthauto", "loop", 0, b::host_profile().c_str()), 3);
    // The fallback 0 differs from the expected value, so a key that was not written cannot pass.
    EXPECT_EQ(get_profile_int("mthauto", "selparam", 0, b::host_profile().c_str()), 1);
    EXPECT_EQ(get_profile_int("mth", "loopcnt", 0, b::host_profile().c_str()), 2);
}

TEST_F(DialogTest, ARebuildKeepsTheTheorysCodeAndTitle)
{
    // Eight items, the fewest a construction accepts, so the rebuild has none to spare.
    static constexpr int kOwnItems[] = {13, 24, 44, 61, 79, 92, 1, 22};
    th::ListDialog &list = start();
    // One stored theory of eight items to rebuild.
    {
        ZTheories store(&app->database());
        ZTheory t;
        t.setcode(-1);
        t.settitle("Rebuilt");
        for (int no : kOwnItems)
            t.additem(no, 50, 0, 0);
        ASSERT_GE(store.store(&t), 0);
    }
    // The theory was stored behind the editor's back, so its list is read again before a row can
    // be selected.
    list.logic().start();
    ASSERT_EQ(list.theory_list()->count(), 1);
    list.theory_list()->setCurrentRow(0);
    // Noted before the rebuild; finding the theory under this code at the end shows that it was
    // replaced in place.
    const int code = list.logic().codes().at(0);
    drive([&](QWidget &w) {
        auto *m = dynamic_cast<b::MthDialog *>(&w);
        ASSERT_NE(m, nullptr);
        // A rebuild offers neither the automatic run nor the items.
        EXPECT_TRUE(m->control(b::kIdAuto)->isHidden());
        EXPECT_TRUE(m->control(b::kIdItems)->isHidden());
        // no_item is indexed by item number minus 1, and 1 means left out, so item 13 is at index
        // 12.
        EXPECT_EQ(m->construction().settings().no_item[12], 0) << "item 13 is the theory's";
        EXPECT_EQ(m->construction().settings().no_item[1], 1) << "item 2 is not";
        drive([&](QWidget &gw) {
            auto *g = dynamic_cast<b::RaceGroupDialog *>(&gw);
            ASSERT_NE(g, nullptr);
            search_day(*g);
            QTest::mouseClick(g->button(1), Qt::LeftButton);
        });
        QTest::mouseClick(push(m->control(b::kIdSelect)), Qt::LeftButton);
        m->edit(b::kIdLoopLimit)->setText("2");
        QTest::mouseClick(push(m->control(b::kIdExec)), Qt::LeftButton);
        // Stored without a name dialog: the message comes at once.
        answer(QMessageBox::Ok);
        QTest::mouseClick(push(m->control(b::kIdSaveTheory)), Qt::LeftButton);
        QTest::mouseClick(push(m->control(b::kIdClose)), Qt::LeftButton);
    });
    QTest::mouseClick(list.button(th::kIdRebuild), Qt::LeftButton);
    EXPECT_EQ(boxes, std::vector<std::string>{std::string(BuildTexts::stored())});
    ASSERT_EQ(list.theory_list()->count(), 1) << "replaced, not added";
    EXPECT_EQ(cp(list.theory_list()->item(0)->text()), "Rebuilt");
    ZTheories store(&app->database());
    store.search();
    ZTheory *t = store.gettheorybycode(code);
    ASSERT_NE(t, nullptr);
    // Built from the theory's own items only.
    for (int i = 0; i < t->getitemcount(); ++i)
        EXPECT_NE(std::find(std::begin(kOwnItems), std::end(kOwnItems), t->getitemno(i)), std::end(kOwnItems))
            << t->getitemno(i);
    // A rebuild leaves the items of the profile alone.
    char items[8] = {};
    // "none" comes back when the key is absent, so reading it shows that the rebuild wrote no
    // items.
    get_profile_string("mth", "items", "none", items, sizeof items, b::host_profile().c_str());
    EXPECT_STREQ(items, "none");
}

} // namespace
