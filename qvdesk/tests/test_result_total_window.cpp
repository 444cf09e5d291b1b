// The record-totals window as a person uses it: a run search of a generated
// season through the search dialog, the record totals (Ctrl+B) from its result
// window, the runs and every category as tabs, a header sort, a category
// switch and the return to a tab that keeps its sort, the minimum count of
// the command box, a jockey's row opening his window, the result window
// closed first with the totals still sorting and printing, the refusal
// above 10,000 runs and the career-display string. Run under Xvfb and
// offscreen. ASCII only (Qt).
#include "qvdesk/commands.h"
#include "qvdesk/desk_message.h"
#include "qvdesk/excmd_box.h"
#include "qvdesk/find_frame.h"
#include "qvdesk/page_view.h"
#include "qvdesk/result_total_frame.h"
#include "qvdesk/search_dlg.h"
#include "qvdesk/tests/desk_fixture.h"
#include "qvdesk/tests/page_dump.h"
#include "qvdesk/tests/result_search.h"
#include "ZbGrid/ZbGrid.h"
#include "platform/tests/pdf_readback.h"
#include "qvmodel/totals/ZResultTotal.h"
#include "qvoption/qvoption.h"
#include "qvutil/qvutil.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>

#include <gtest/gtest.h>

#include <filesystem>

using namespace qv::desk;
using qv::test::DeskFixture;
namespace rt = qv::desk::result_total;

namespace {

// Tabs and columns the tests use.
constexpr int kJockeyTab = 4, kStableTab = 5, kHorseTab = 1;
constexpr long kHorseCol = 5, kTimeCol = 17, kWinRateCol = 6, kTotalCol = 5;

// A runner search that only counts (the refusal needs no runs).
struct CountedRuns : ZSearchRaceHorse {
    explicit CountedRuns(int n) : ZSearchRaceHorse(nullptr), count(n) {}
    int get_list_cnt() override { return count; }
    int count;
};

class RecordTotalsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desk.start());
        set_desk_message_box([this](QWidget *, const std::string &text, const std::string &caption, bool) {
            messages.push_back(text);
            captions.push_back(caption);
            return false;
        });
    }
    void TearDown() override { set_desk_message_box(nullptr); }

    CFindFrame *search(int result_kind) { return qv::test::search_result(desk, result_kind); }
    void activate(QWidget *frame)
    {
        desk.main().mdi()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(frame->parentWidget()));
        DeskFixture::settle();
    }
    // The record totals by their key from the active result window.
    CResultTotalFrame *totals_by_key(CFindFrame &result)
    {
        activate(&result);
        result.grid()->setFocus();
        desk.key(Qt::Key_B, Qt::ControlModifier);
        std::vector<CQvFrame *> w = desk.windows(kKindResultTotal);
        return w.empty() ? nullptr : dynamic_cast<CResultTotalFrame *>(w.back());
    }
    void click_tab(CResultTotalView &view, int tab)
    {
        QTabBar *bar = view.tabs();
        const QRect r = bar->tabRect(tab);
        ASSERT_TRUE(bar->rect().contains(r.center())) << "tab " << tab << " on screen";
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, r.center());
        DeskFixture::settle();
        ASSERT_EQ(bar->currentIndex(), tab);
    }
    static std::vector<std::string> column(CZbGrid &g, long c, bool keys = false)
    {
        std::vector<std::string> out;
        for (long r = 1; r < g.GetRowCount(); ++r)
            out.push_back(keys ? g.DisplayCell(r, c).text2 : g.DisplayCell(r, c).text);
        return out;
    }

    DeskFixture desk{qv::test::small_season()};
    std::vector<std::string> messages, captions;
};

TEST_F(RecordTotalsWindow, FromARunResultThroughTheCategoriesAndBack)
{
    CFindFrame *races = search(4);
    ASSERT_NE(races, nullptr);
    activate(races);
    EXPECT_FALSE(desk.enabled(kCmdRecordTotals)) << "a race result totals no runs";

    CFindFrame *result = search(5);
    ASSERT_NE(result, nullptr);
    activate(result);
    EXPECT_TRUE(desk.enabled(kCmdRecordTotals));
    CResultTotalFrame *w = totals_by_key(*result);
    ASSERT_NE(w, nullptr);
    qobject_cast<QMdiSubWindow *>(w->parentWidget())->showMaximized();
    DeskFixture::settle();
    EXPECT_EQ(qv::from_qstring(w->parentWidget()->windowTitle()), rt::caption());
    QMenu *menu = desk.app().extended_menu(140);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1) << "the extended menu holds the career-display items";
    EXPECT_TRUE(desk.enabled(kCmdCareerColumns));
    EXPECT_EQ(w->m_nResultCount, result->m_nResultCount);
    bool count_shown = false;
    for (const std::string &t : qv::test::page_texts(w->header()->slot(0).page()))
        count_shown = count_shown || t == qv::format("%d\x8c\x8f", result->m_nResultCount);
    EXPECT_TRUE(count_shown) << "the condition page with the count";

    // Every category a tab after the runs.
    CResultTotalView &view = *w->view();
    ASSERT_EQ(view.tabs()->count(), 22);
    const std::vector<std::string> tabs = w->totals()->tab_texts();
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(qv::from_qstring(view.tabs()->tabText(i)), tabs[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(tabs[0], "\x90\xed\x97\xf0");
    EXPECT_EQ(tabs[kJockeyTab], "\x8b\x52\x8e\xe8");

    // The runs, one a row, read through the grid.
    CZbGrid &runs = *view.runs_grid();
    const int n = w->totals()->totals().getracecount();
    ASSERT_GT(n, 10);
    EXPECT_EQ(n, result->m_nResultCount);
    EXPECT_EQ(runs.GetRowCount(), n + 1);
    ZRaceHorse first(nullptr);
    w->totals()->totals().race(0, first);
    EXPECT_EQ(runs.DisplayCell(1, kHorseCol).text, first.horsename);
    EXPECT_EQ(runs.DisplayCell(1, kHorseCol).text2, first.horsecode);
    EXPECT_EQ(view.shown_grid(), &runs);
    ASSERT_TRUE(desk.click_cell(runs.viewport(), runs, 0, kTimeCol));
    EXPECT_EQ(runs.SortedColumn(), kTimeCol);
    const std::vector<std::string> times = column(runs, kTimeCol, true);
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end())) << "by the time's key";
    desk.shot("record_totals_runs", w->window());

    // A category: its rows, the name column's title, a header sort twice.
    click_tab(view, kJockeyTab);
    CZbGrid &cats = *view.category_grid();
    EXPECT_EQ(view.shown_grid(), &cats);
    EXPECT_TRUE(cats.isVisible());
    EXPECT_FALSE(runs.isVisible());
    EXPECT_EQ(cats.DisplayCell(0, 0).text, "\x8b\x52\x8e\xe8\x96\xbc");
    ASSERT_GT(cats.GetRowCount(), 2);
    int counted = 0;
    for (const std::string &t : column(cats, kTotalCol))
        counted += std::stoi(t);
    EXPECT_LE(counted, n);
    ASSERT_TRUE(desk.click_cell(cats.viewport(), cats, 0, kWinRateCol));
    ASSERT_TRUE(desk.click_cell(cats.viewport(), cats, 0, kWinRateCol));
    const std::vector<std::string> rates = column(cats, kWinRateCol, true);
    EXPECT_TRUE(std::is_sorted(rates.rbegin(), rates.rend())) << "descending after the second click";
    const std::vector<std::string> names = column(cats, 0);
    desk.shot("record_totals_category", w->window());

    // Away to the runs and another category, and back: the same order.
    click_tab(view, 0);
    EXPECT_TRUE(runs.isVisible());
    click_tab(view, kStableTab);
    EXPECT_NE(column(cats, 0), names);
    click_tab(view, kJockeyTab);
    EXPECT_EQ(column(cats, 0), names) << "rebuilt, sorted descending by the win rate again";

    // The command box's minimum count hides the jockeys of fewer rides.
    desk.command(kCmdCommandBox);
    CExCmdBox *box = GetExCmdBox();
    ASSERT_NE(box, nullptr);
    activate(w);
    auto *edit = dynamic_cast<QLineEdit *>(box->control(192, 1060));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(qv::from_qstring(edit->text()), "1");
    int fewest = 1 << 30;
    for (const std::string &t : column(cats, kTotalCol))
        fewest = std::min(fewest, std::stoi(t));
    const int minimum = fewest + 1;
    edit->setText(QString::number(minimum));
    dynamic_cast<QPushButton *>(box->control(192, 1076))->click();
    DeskFixture::settle();
    EXPECT_EQ(w->excmd_minimum(), minimum);
    ASSERT_GT(cats.GetRowCount(), 1);
    EXPECT_LT(cats.GetRowCount() - 1, static_cast<long>(names.size())) << "the fewest hidden";
    for (const std::string &t : column(cats, kTotalCol))
        EXPECT_GE(std::stoi(t), minimum);

    // A jockey's name opens his window.
    const std::string code = cats.DisplayCell(1, 0).text2;
    ASSERT_EQ(code.size(), 5u);
    ASSERT_TRUE(desk.click_cell(cats.viewport(), cats, 1, 0));
    ASSERT_FALSE(desk.requests.empty());
    EXPECT_EQ(desk.requests.back().message, OpenMessage::Jockey);
    EXPECT_EQ(desk.requests.back().text, code);
}

TEST_F(RecordTotalsWindow, TheResultWindowClosedFirstLeavesTheTotalsSortingAndPrinting)
{
    CFindFrame *result = search(5);
    ASSERT_NE(result, nullptr);
    std::weak_ptr<ZSearchRaceHorse> search_alive = result->objects().share_runs();
    CResultTotalFrame *w = totals_by_key(*result);
    ASSERT_NE(w, nullptr);

    qobject_cast<QMdiSubWindow *>(result->parentWidget())->close();
    DeskFixture::settle();
    EXPECT_TRUE(desk.windows(kKindFindRaceHorse).empty());
    EXPECT_FALSE(search_alive.expired()) << "the totals hold the runner search";

    activate(w);
    CResultTotalView &view = *w->view();
    CZbGrid &runs = *view.runs_grid();
    ASSERT_TRUE(desk.click_cell(runs.viewport(), runs, 0, kHorseCol));
    const std::vector<std::string> horses = column(runs, kHorseCol);
    EXPECT_TRUE(std::is_sorted(horses.begin(), horses.end()));
    click_tab(view, kHorseTab);
    EXPECT_GT(view.category_grid()->GetRowCount(), 1) << "a category still counts the runs";
    click_tab(view, 0);

    const std::string pdf = (desk.root() / "data" / "record_totals.pdf").string();
    desk.app().set_print_dialog([&](QWidget &, qv::PrintTarget &target) {
        target.output_file = pdf;
        return true;
    });
    desk.command(kCmdPrint);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string text = qv::test::pdf_text(pdf);
    EXPECT_NE(text.find(qv::cp932_to_utf8(std::string(rt::caption()))), std::string::npos) << "the title";
    EXPECT_NE(text.find(qv::cp932_to_utf8("[\x90\xed\x97\xf0]")), std::string::npos) << "the tab's line";
    EXPECT_NE(text.find(qv::cp932_to_utf8(horses.front())), std::string::npos) << "the first run printed";

    qobject_cast<QMdiSubWindow *>(w->parentWidget())->close();
    DeskFixture::settle();
    EXPECT_TRUE(search_alive.expired()) << "the last window deletes it";
}

TEST_F(RecordTotalsWindow, MoreThanTenThousandRunsAreRefusedAndTheCareerStringHidesColumns)
{
    {
        COptionProperty o;
        o.m_HvOption[4] = '0';
        o.RegOptionValue();
    }
    struct Case {
        int runs;
        int opened;
    };
    for (const Case c : {Case{10001, 0}, Case{10000, 1}}) {
        auto *source = new CFindFrame;
        source->m_nKind = kKindFindRaceHorse;
        source->objects().put(std::unique_ptr<ZSearchRaceHorse>(new CountedRuns(c.runs)));
        messages.clear();
        captions.clear();
        EXPECT_EQ(open_record_totals(*source), c.opened) << c.runs;
        delete source;
        DeskFixture::settle();
        if (c.opened) {
            EXPECT_TRUE(messages.empty()) << c.runs;
        } else {
            ASSERT_EQ(messages.size(), 1u) << c.runs;
            EXPECT_EQ(messages[0], rt::too_many_runs());
            EXPECT_EQ(captions[0], rt::caption());
        }
    }
    // The window of 10,000 counted runs outlives its source, with no rows.
    std::vector<CQvFrame *> w = desk.windows(kKindResultTotal);
    ASSERT_EQ(w.size(), 1u);
    auto *totals = dynamic_cast<CResultTotalFrame *>(w[0]);
    ASSERT_NE(totals, nullptr);
    CZbGrid &runs = *totals->view()->runs_grid();
    EXPECT_EQ(runs.GetRowCount(), 1);
    EXPECT_EQ(runs.GetColWidth(10), 0) << "character 4 hides the popularity";
    runs.SetColWidth(11, 35, 0);
    {
        COptionProperty o;
        o.m_HvOption[4] = '1';
        o.RegOptionValue();
    }
    totals->refresh_after_options();
    EXPECT_EQ(runs.GetColWidth(10), 20);
    EXPECT_EQ(runs.GetColWidth(11), 35) << "a width the user set stays";
}

} // namespace
