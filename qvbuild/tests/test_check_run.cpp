// The check page's logic without widgets: the ranges of its settings, the
// progress share, the plot on a recording canvas, and the walk-forward run
// on its own thread over a generated decade (the same rows as a run on the
// caller's thread, a cancel that keeps the finished steps, and a run whose
// owner goes while it runs).
#include "qvbuild/check_plot.h"
#include "qvbuild/check_run.h"
#include "qvbuild/tests/real_install.h"
#include "platform/recording_canvas.h"
#include "platform/tests/scratch_dir.h"
#include "qvbase/qvbase.h"
#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/theory/ZWalkForwardPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace b = qv::build;
namespace fs = std::filesystem;

TEST(CheckValues, EachFieldKeepsItsRange)
{
    // The valid column also drives the expected result: a valid value leaves invalid() at -1, a
    // bad one makes it return the index of the field that was set.
    struct Case {
        const char *name;
        int field, value;
        bool valid;
    } cases[] = {{"no fitted month", b::CheckValues::kFit, 0, false},
                 {"ten years fitted", b::CheckValues::kFit, 120, true},
                 {"more than ten years", b::CheckValues::kFit, 121, false},
                 {"a test month", b::CheckValues::kTest, 1, true},
                 {"test of three years", b::CheckValues::kTest, 36, false},
                 {"no step", b::CheckValues::kStep, 0, false},
                 {"a thousand generations", b::CheckValues::kGenerations, 1000, true},
                 {"no generation", b::CheckValues::kGenerations, 0, false}};
    for (const Case &c : cases) {
        // Fresh values for each case, so the field just set is the only one that can be out of
        // range.
        b::CheckValues v;
        ASSERT_EQ(v.invalid(), -1) << "the defaults are in range";
        v.set(c.field, c.value);
        EXPECT_EQ(v.get(c.field), c.value) << c.name;
        EXPECT_EQ(v.invalid(), c.valid ? -1 : c.field) << c.name;
    }
}

TEST(CheckRun, PercentCountsFinishedStepsAndTheShareOfTheCurrent)
{
    // The expected numbers fit a step of four worth 25 points, nine tenths for its search and one
    // tenth for its replay, cut to whole percent. Half a search of 30 generations gives 0.5 * 0.9
    // * 25 = 11.25, so 11. Generation 99 counts as 30: 25 + 22.5 = 47.5, so 47.
    struct Case {
        const char *name;
        ZWalkForwardProgress p;
        int percent;
    } cases[] = {
        {"before the split", {0, 0, 0, 0, 0}, 0},        {"first step begun", {1, 4, 0, 0, 0}, 0},
        {"half the first search", {1, 4, 15, 0, 0}, 11}, {"first replay half done", {1, 4, 0, 50, 100}, 23},
        {"last replay done", {4, 4, 0, 100, 100}, 100},  {"generations beyond the count", {2, 4, 99, 0, 0}, 47}};
    for (const Case &c : cases)
        EXPECT_EQ(b::CheckRun::percent(c.p, 30), c.percent) << c.name;
}

// A finished run of two steps: one that tested worse than it fitted, one
// that bought nothing on its test races.
ZWalkForwardSummary two_steps()
{
    ZWalkForwardSummary s;
    s.steps = 2;
    s.races = 400;
    ZWalkForwardRow a;
    // Periods are month counts from year * 12, here 24144 to 24147. The second step begins at
    // 24147, where the first one ends.
    a.step.testfirst = 2012 * 12, a.step.testend = 2012 * 12 + 3;
    a.fitted.recoveryrate = 140;
    a.test = {80, 60, 100, 40};
    a.favourite = {78, 60, 95, 40};
    ZWalkForwardRow none;
    none.step.testfirst = 2012 * 12 + 3, none.step.testend = 2012 * 12 + 6;
    // Only the fitted rate is set. With its test figures left at their defaults this step yields
    // no point, which is why the plot test expects one point from two rows.
    none.fitted.recoveryrate = 120;
    s.rows = {a, none};
    return s;
}

TEST(CheckPlot, EachStepWithATestRecoveryIsMarkedWhereItsRatesPutIt)
{
    const ZWalkForwardPage page(two_steps());
    ASSERT_EQ(page.points().size(), 1u);
    const qv::Rect area{0, 0, 400, 300};
    qv::RecordingCanvas canvas;
    b::draw_check_plot(canvas, area, page);
    // The expected pixel comes from a frame with the same area and axis maximum as the drawing.
    // This test therefore checks that the mark follows the frame; the frame's own mapping is
    // tested further down.
    const b::PlotFrame frame(area, page.axismax());
    const qv::Point p = frame.at(140, 80);
    std::vector<qv::CanvasOp> marks;
    for (const qv::CanvasOp &op : canvas.ops_of(qv::OpKind::fill))
        if (op.rect.width() == 7)
            marks.push_back(op);
    ASSERT_EQ(marks.size(), 1u);
    // A square 7 wide has 3 pixels on either side of its centre, hence the offset of 3 from the
    // point.
    EXPECT_EQ(marks[0].rect.left, p.x - 3);
    EXPECT_EQ(marks[0].rect.top, p.y - 3);
    const std::vector<std::string> texts = canvas.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "1"), texts.end()) << "the step's number";
    EXPECT_NE(std::find(texts.begin(), texts.end(), "150%"), texts.end()) << "the axes' top tick";

    // Without a run: the axes alone.
    qv::RecordingCanvas empty;
    b::draw_check_plot(empty, area, ZWalkForwardPage(ZWalkForwardSummary{}));
    for (const qv::CanvasOp &op : empty.ops_of(qv::OpKind::fill))
        EXPECT_NE(op.rect.width(), 7) << "a point without a step";
}

TEST(CheckPlot, TheFrameClampsRatesToItsAxes)
{
    const b::PlotFrame frame({10, 20, 410, 320}, 150);
    struct Case {
        const char *name;
        // Each axis is clamped by itself: x = 400 is held at 150 and y = -20 at 0, giving the
        // bottom right corner. Rate 0 lies at the bottom because pixel rows grow downwards.
        double x, y;
        qv::Point at;
    } cases[] = {{"origin", 0, 0, {frame.inner().left, frame.inner().bottom}},
                 {"the top corner", 150, 150, {frame.inner().right, frame.inner().top}},
                 {"beyond the axes", 400, -20, {frame.inner().right, frame.inner().bottom}}};
    for (const Case &c : cases) {
        const qv::Point p = frame.at(c.x, c.y);
        EXPECT_EQ(p.x, c.at.x) << c.name;
        EXPECT_EQ(p.y, c.at.y) << c.name;
    }
}

// ---- The run over a generated decade --------------------------------------------------------

class DecadeRun : public ::testing::Test {
protected:
    // Building and ranking the decade is done once for the suite. A failed assertion leaves this
    // function early, with the pointers null or the ranking not ready, which SetUp checks for.
    static void SetUpTestSuite()
    {
        root_ = qv::test::scratch_dir("checkrun");
        ASSERT_TRUE(qvbuild_test::make_decade_install(root_));
        db_ = new ZHorseDB;
        ASSERT_TRUE(db_->init((root_ / "data").string() + "/"));
        qv::Block races(get_race2cmd_nk("TF=19000101&TT=99991231"));
        std::string codes;
        for (int i = 0; i < races.count(); ++i)
            codes.append(races.record(i), 12);
        ranked_ = new ZTheoryMaker(db_);
        ranked_->setthreads(3);
        // The races must be set before calc() ranks them; isready() then tells whether the ranking
        // can be used.
        ranked_->setrace(races.count(), codes.c_str());
        ranked_->calc();
        ASSERT_TRUE(ranked_->isready());
    }
    static void TearDownTestSuite()
    {
        // The maker was built on the database, so it goes first, then the database is ended and
        // deleted. The null check covers a setup that stopped before the database was made.
        delete ranked_;
        ranked_ = nullptr;
        if (db_)
            db_->term();
        delete db_;
        db_ = nullptr;
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        fs::remove_all(root_, ec);
    }
    void SetUp() override
    {
        if (!ranked_ || !ranked_->isready())
            GTEST_FAIL() << "the decade was not ranked";
    }

    // Fit two seasons, test the next, move on by a season: eight steps.
    static ZWalkForwardSettings settings()
    {
        b::CheckValues v;
        v.fitmonths = 24, v.testmonths = 12, v.stepmonths = 12, v.generations = 6;
        ZWalkForwardSettings base;
        // Both minimums lie below what the decade offers: 24 months hold 240 races against 100,
        // and 12 months hold 120 against 50. The first two seasons are only fitted, so the
        // remaining eight are each tested once.
        base.minfitraces = 100, base.mintestraces = 50;
        // A fixed seed is what lets two separate runs be compared row for row.
        base.seed = 2025;
        base.resamples = 200;
        base.workdir = root_.string();
        return b::CheckRun::settings_of(v, base);
    }
    // Polls as a window's timer does until the run ends.
    static void wait(b::CheckRun &run)
    {
        // poll() returns true once the run has ended. The tests read the page and the final
        // summary only after that.
        while (!run.poll())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    static fs::path root_;
    static ZHorseDB *db_;
    static ZTheoryMaker *ranked_;
};

fs::path DecadeRun::root_;
ZHorseDB *DecadeRun::db_ = nullptr;
ZTheoryMaker *DecadeRun::ranked_ = nullptr;

TEST_F(DecadeRun, TheRunOnItsThreadGivesTheRowsOfARunOnTheCallers)
{
    b::CheckRun run(db_);
    ASSERT_TRUE(run.start(*ranked_, settings()));
    EXPECT_FALSE(run.start(*ranked_, settings())) << "a second run while one goes";
    wait(run);
    ASSERT_NE(run.page(), nullptr);
    const ZWalkForwardSummary &sum = *run.summary();
    EXPECT_FALSE(sum.cancelled);
    ASSERT_EQ(sum.rows.size(), 8u) << sum.fault;

    ZWalkForward here(db_);
    // The reference run works on a copy, so the ranking shared by the suite is not the object its
    // search runs on.
    ZTheoryMaker copy(*ranked_);
    ASSERT_EQ(here.exec(copy, settings()), 0) << here.getfault();
    const ZWalkForwardPage own(here.summary());
    EXPECT_EQ(run.page()->rows(), own.rows());
    EXPECT_EQ(run.page()->sentence(), own.sentence());
    EXPECT_EQ(run.page()->rows().size(), 9u) << "eight steps and the pooled row";
}

TEST_F(DecadeRun, ACancelKeepsTheFinishedSteps)
{
    b::CheckRun run(db_);
    ASSERT_TRUE(run.start(*ranked_, settings()));
    // Cancel once the third step has begun.
    while (run.progress().step < 3 && !run.poll())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The loop above also stops when the run ends, so this tells the two exits apart before the
    // cancel.
    ASSERT_TRUE(run.running()) << "the run ended before its third step";
    run.cancel();
    EXPECT_TRUE(run.cancelling());
    wait(run);
    const ZWalkForwardSummary &sum = *run.summary();
    EXPECT_TRUE(sum.cancelled);
    const int kept = static_cast<int>(sum.rows.size());
    // Step 3 having begun means steps 1 and 2 are finished, so at least two rows must remain. More
    // may finish before the cancel takes hold, but not all eight.
    EXPECT_GE(kept, 2);
    EXPECT_LT(kept, 8);
    // rfind with position 0 matches at the start alone, so the sentence must begin with the number
    // of steps kept.
    EXPECT_EQ(run.page()->sentence().rfind(qv::format("中止までの%d期間で、", kept), 0), 0u) << run.page()->sentence();
}

TEST_F(DecadeRun, ARunGoingStopsWhenItsOwnerGoes)
{
    // The dialog closed during a run: the run is cancelled and its thread
    // joined before the database can go.
    auto run = std::make_unique<b::CheckRun>(db_);
    ASSERT_TRUE(run->start(*ranked_, settings()));
    // Waiting for the first generation makes sure the owner goes in the middle of a search and not
    // before the thread has got to work.
    while (run->progress().generation < 1 && !run->poll())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    run.reset();
    // The database is still usable from this thread.
    ZWalkForward here(db_);
    ZWalkForwardSettings s = settings();
    // One step is enough to show that the database still answers, and keeps the test short.
    s.maxsteps = 1;
    ZTheoryMaker copy(*ranked_);
    EXPECT_EQ(here.exec(copy, s), 0) << here.getfault();
    EXPECT_EQ(here.getrows().size(), 1u);
}

TEST_F(DecadeRun, AListTooShortSaysWhatEachPeriodNeeds)
{
    b::CheckRun run(db_);
    ZWalkForwardSettings s = settings();
    s.fitmonths = 120; // all ten seasons fitted: nothing left to test
    // A list too short is no reason for start() to refuse: the run goes through, leaves no rows
    // and explains itself in the sentence.
    ASSERT_TRUE(run.start(*ranked_, s));
    wait(run);
    EXPECT_TRUE(run.summary()->rows.empty());
    EXPECT_NE(run.page()->sentence().find("では検証できません"), std::string::npos) << run.page()->sentence();
}

} // namespace
