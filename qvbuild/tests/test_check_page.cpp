// The construction dialog's check page as a person uses it, on the database
// of the real theory editor's start-up over a generated decade (the dialog
// shown without its modal loop, so that runs longer than a modal driver
// waits are driven from the test): the check before
// the races are ranked, the decade chosen on the date page and ranked by a
// one-generation run, the walk-forward run from the page with its table and
// sentence held equal to a run on the test's thread, a cancel that keeps
// the finished steps, and a fitted period too long for the list. A
// screenshot of the page goes to build/test-artifacts/qvbuild/. Runs
// offscreen and under Xvfb. ASCII only (Qt): texts through BuildTexts.
#include "qvbuild/build_texts.h"
#include "qvbuild/check_page.h"
#include "qvbuild/mth_dialog.h"
#include "qvbuild/qvbuild.h"
#include "qvbuild/race_group_dialog.h"
#include "qvbuild/tests/real_install.h"
#include "qvtheory/list_dialog.h"
#include "qvtheory/start.h"
#include "qvtheory/tests/theory_window.h"
#include "platform/qt_text.h"
#include "platform/tests/modal_driver.h"
#include "platform/tests/qt_test_app.h"
#include "platform/tests/scratch_dir.h"
#include "qvmodel/theory/ZWalkForward.h"
#include "qvmodel/theory/ZWalkForwardPage.h"
#include "qvutil/qvutil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <array>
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

std::string cp(const QString &s) { return qv::from_qstring(s); }

void shot(QWidget &w, const std::string &name) { qv::test::save_shot(w, QV_ARTIFACT_DIR, name); }

QPushButton *push(QWidget *w) { return qobject_cast<QPushButton *>(w); }

// The table's cells as the page shows them.
std::vector<std::array<std::string, ZWalkForwardPage::kColumns>> cells(QTableWidget *t)
{
    std::vector<std::array<std::string, ZWalkForwardPage::kColumns>> out(static_cast<std::size_t>(t->rowCount()));
    for (int r = 0; r < t->rowCount(); ++r)
        for (int c = 0; c < ZWalkForwardPage::kColumns; ++c)
            out[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                t->item(r, c) ? cp(t->item(r, c)->text()) : "";
    return out;
}

class CheckPageTest : public ::testing::Test, protected qv::test::TheoryWindow {
protected:
    void SetUp() override
    {
        qv::test::ensure_qt_app();
        root = qv::test::scratch_dir("checkwin");
        ASSERT_TRUE(qvbuild_test::make_decade_install(root));
    }
    void TearDown() override
    {
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // The decade from the date page (2010/01/01 to 2019/12/31, every
    // course) as the race group, ranked by a run of one generation.
    void rank_decade(b::MthDialog &m)
    {
        int races = 0;
        drive([&](QWidget &gw) {
            auto *g = dynamic_cast<b::RaceGroupDialog *>(&gw);
            ASSERT_NE(g, nullptr);
            auto *page = static_cast<b::DatePageWidget *>(g->page(0));
            const int dates[2][3] = {{2010, 1, 1}, {2019, 12, 31}};
            for (int k = 0; k < 2; ++k) {
                QComboBox *y = page->combo(1181 + 3 * k);
                y->setCurrentIndex(y->findData(dates[k][0]));
                page->combo(1182 + 3 * k)->setCurrentIndex(dates[k][1] - 1);
                page->combo(1183 + 3 * k)->setCurrentIndex(dates[k][2] - 1);
            }
            page->box(1106)->setChecked(true);
            QTest::mouseClick(push(page->control(1009)), Qt::LeftButton);
            races = g->list()->topLevelItemCount();
            QTest::mouseClick(g->button(1), Qt::LeftButton);
        });
        QTest::mouseClick(push(m.control(b::kIdSelect)), Qt::LeftButton);
        ASSERT_GT(races, 1000) << "most of ten seasons of 120 races";
        m.edit(b::kIdLoopLimit)->setText("1");
        QTest::mouseClick(push(m.control(b::kIdExec)), Qt::LeftButton);
        ASSERT_TRUE(m.construction().searcher().isready());
    }

    // The check page shown, its edits set: fit two seasons, test the next,
    // move on by a season, six generations a step.
    b::CheckPage &check_page(b::MthDialog &m, int fit = 24)
    {
        m.pages()->setCurrentIndex(1);
        auto *page = dynamic_cast<b::CheckPage *>(m.pages()->widget(1));
        EXPECT_NE(page, nullptr);
        page->pin_seed(2025);
        const int values[] = {fit, 12, 12, 6};
        for (int f = 0; f < b::CheckValues::kFields; ++f) {
            page->edit(f)->selectAll();
            QTest::keyClicks(page->edit(f), QString::number(values[f]));
        }
        return *page;
    }

    // Waits for the run the page has going.
    static bool wait(b::CheckPage &page)
    {
        return QTest::qWaitFor([&] { return !page.check().running(); }, 300000);
    }

    std::filesystem::path root;
};

TEST_F(CheckPageTest, ADecadeRunsThroughThePageAndACancelKeepsItsFinishedSteps)
{
    start();
    // The dialog as the editor makes it, shown without a modal loop of its
    // own so that the long run is driven from here.
    b::MthDialog dialog(&app->database(), b::ConstructSettings::load(b::host_profile()), {}, nullptr);
    b::MthDialog *m = &dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 5000));
    {
        auto engine = std::make_shared<std::minstd_rand>(7);
        m->pin_random([engine] { return static_cast<int>((*engine)() % 32768); });
        m->set_sleep([](int) {});
        ASSERT_EQ(cp(m->pages()->tabText(1)), BuildTexts::check_page());

        // Before the races are ranked the page says so.
        {
            b::CheckPage &page = check_page(*m);
            QTest::mouseClick(page.run_button(), Qt::LeftButton);
            ASSERT_TRUE(wait(page));
            EXPECT_EQ(page.table()->rowCount(), 0);
            ASSERT_NE(page.check().summary(), nullptr);
            EXPECT_FALSE(page.check().summary()->ranked);
            EXPECT_EQ(cp(page.sentence()->text()), ZWalkForwardPage(*page.check().summary()).sentence());
            m->pages()->setCurrentIndex(0);
        }
        rank_decade(*m);
        if (HasFatalFailure())
            return;

        // The whole walk-forward: a step a season after the first two, the
        // construction locked meanwhile.
        b::CheckPage &page = check_page(*m);
        QTest::mouseClick(page.run_button(), Qt::LeftButton);
        EXPECT_TRUE(page.check().running());
        EXPECT_FALSE(m->control(b::kIdExec)->isEnabled()) << "the construction waits for the check";
        EXPECT_FALSE(page.run_button()->isEnabled());
        EXPECT_TRUE(page.cancel_button()->isEnabled());
        ASSERT_TRUE(wait(page));
        EXPECT_TRUE(m->control(b::kIdExec)->isEnabled());
        EXPECT_TRUE(page.run_button()->isEnabled());
        EXPECT_FALSE(page.cancel_button()->isEnabled());
        EXPECT_EQ(page.progress_bar()->value(), 100);
        ASSERT_NE(page.check().summary(), nullptr);
        const ZWalkForwardSummary sum = *page.check().summary();
        EXPECT_EQ(sum.settings.fitmonths, 24);
        EXPECT_EQ(sum.settings.generations, 6);
        ASSERT_GE(sum.steps, 5) << sum.fault;
        ASSERT_EQ(static_cast<int>(sum.rows.size()), sum.steps) << sum.fault;
        const int steps = sum.steps;

        // The same run on this thread gives the page's rows and sentence.
        ZWalkForward here(&app->database());
        ZTheoryMaker copy(m->construction().searcher());
        ASSERT_EQ(here.exec(copy, sum.settings), 0) << here.getfault();
        const ZWalkForwardPage own(here.summary());
        EXPECT_EQ(cells(page.table()), own.rows());
        EXPECT_EQ(cp(page.sentence()->text()), own.sentence());
        EXPECT_EQ(cp(page.field_line()->text()), own.fieldline());
        EXPECT_EQ(cp(page.table()->horizontalHeaderItem(3)->text()), ZWalkForwardPage::headers()[3]);
        shot(*m, "check_page");

        // A cancel once the third step has begun keeps the steps before.
        QTest::mouseClick(page.run_button(), Qt::LeftButton);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return page.check().progress().step >= 3 || !page.check().running(); }, 120000));
        ASSERT_TRUE(page.check().running());
        QTest::mouseClick(page.cancel_button(), Qt::LeftButton);
        EXPECT_EQ(cp(page.status()->text()), BuildTexts::check_cancelling());
        ASSERT_TRUE(wait(page));
        const int kept = static_cast<int>(page.check().summary()->rows.size());
        EXPECT_GE(kept, 2);
        EXPECT_LT(kept, steps);
        EXPECT_EQ(page.table()->rowCount(), kept + 1) << "the finished steps and the pooled row";
        const std::vector<std::array<std::string, ZWalkForwardPage::kColumns>> shown = cells(page.table());
        for (int r = 0; r < kept; ++r)
            EXPECT_EQ(shown[static_cast<std::size_t>(r)], own.rows()[static_cast<std::size_t>(r)]) << "step " << r + 1;
        EXPECT_TRUE(page.check().summary()->cancelled);
        EXPECT_EQ(cp(page.sentence()->text()), ZWalkForwardPage(*page.check().summary()).sentence());
        shot(*m, "check_cancelled");

        // Ten seasons fitted leave nothing to test: how many races each
        // period needs.
        check_page(*m, 120);
        QTest::mouseClick(page.run_button(), Qt::LeftButton);
        ASSERT_TRUE(wait(page));
        EXPECT_EQ(page.table()->rowCount(), 0);
        const ZWalkForwardPage too_short(*page.check().summary());
        EXPECT_EQ(cp(page.sentence()->text()), too_short.sentence());
        EXPECT_NE(too_short.sentence().find(qv::format("%d", 100)), std::string::npos) << too_short.sentence();
    }
}

} // namespace
