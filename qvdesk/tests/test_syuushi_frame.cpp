// The betting-balance window as a person uses it: opened twice by its
// command (one window), its totals and lists against the balance object of
// the same year, the chart's bars by pixel probes, the view, unit, series and
// year changes, a header sort with the running balance recomputed, and its
// print. Run under Xvfb and offscreen. ASCII only (Qt).
#include "qvdesk/commands.h"
#include "qvdesk/syuushi_frame.h"
#include "qvdesk/tests/desk_fixture.h"
#include "qvmodel/objects/ZDayRace.h"
#include "qvmodel/totals/ZBet.h"
#include "qvmodel/totals/ZMoney.h"
#include "ZbGrid/ZbGrid.h"
#include "platform/recording_print_device.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace qv::desk;
using qv::test::DeskFixture;
using qv::test::DeskRootOptions;
namespace sy = qv::desk::syuushi;

namespace {

// The demo's tickets lie in 2025, the year the window opens with; 2024 is there so that the year
// list offers a year without tickets.
DeskRootOptions root_with_two_years()
{
    DeskRootOptions o;
    o.real_days = false;
    o.result_first_year = 2024;
    o.result_last_year = 2025;
    return o;
}

// A null widget or one that is not a label gives "(none)", so a missing control fails the
// comparison instead of crashing the test.
std::string text_of(QWidget *w)
{
    auto *l = dynamic_cast<QLabel *>(w);
    return l ? qv::from_qstring(l->text()) : std::string("(none)");
}

// The widget is painted anew for each call, so a probe sees its present state. The mask drops the
// alpha byte, which leaves a value that can be compared with 0xRRGGBB.
QRgb probe(QWidget *w, int x, int y) { return w->grab().toImage().pixel(x, y) & 0xFFFFFF; }

// Anything but exactly one balance window gives nullptr, so the callers' null check also covers a
// second window opened by mistake.
CSyuushiFrame *open_balance(DeskFixture &desk)
{
    desk.command(kCmdBalance);
    std::vector<CQvFrame *> w = desk.windows(kKindBalance);
    return w.size() == 1 ? dynamic_cast<CSyuushiFrame *>(w.front()) : nullptr;
}

TEST(BalanceWindow, OneWindowWhoseFiguresAreTheBalanceObjectsOfItsYear)
{
    DeskFixture desk(root_with_two_years());
    ASSERT_TRUE(desk.start());
    ASSERT_TRUE(desk.enabled(kCmdBalance)) << "the demo holds tickets";
    CSyuushiFrame *frame = open_balance(desk);
    ASSERT_NE(frame, nullptr);
    desk.command(kCmdBalance);
    EXPECT_EQ(desk.windows(kKindBalance).size(), 1u) << "the open window is activated";
    EXPECT_EQ(frame->m_nYear, 2025);

    // A second balance object on the application's own database serves as the reference: the
    // window's labels, lists and chart are compared with what it computes for the same year.
    ZMoney direct(&desk.app().m_db);
    ASSERT_EQ(direct.exec(2025), 0);
    // With no points the comparisons below would pass on empty lists and prove nothing.
    ASSERT_GT(direct.getgraphcount(0, 0), 0) << "the demo's tickets count";
    CSyuushiView *view = frame->chart_view();
    const sy::Totals t = sy::totals_of(direct);
    EXPECT_EQ(text_of(view->control(1017)), t.stake);
    EXPECT_EQ(text_of(view->control(1018)), t.payout);
    EXPECT_EQ(text_of(view->control(1019)), t.hits);
    EXPECT_EQ(text_of(view->control(1021)), t.recovery);
    for (int tab = 0; tab < sy::kTabs; ++tab) {
        // Grid row 0 is the header, hence one row more than the data and the shift by one when
        // cells are compared.
        CZbGrid *g = frame->list_view()->grid(tab);
        const auto rows = sy::rows_of(direct, tab, 0);
        ASSERT_EQ(g->GetRowCount(), static_cast<long>(rows.size()) + 1) << tab;
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                EXPECT_EQ(g->DisplayCell(static_cast<long>(r) + 1, static_cast<int>(c)).text, rows[r][c].text)
                    << tab << " " << r << " " << c;
    }

    // The first day's bar: its colour and its top edge.
    const ZMoneyGraph *p = direct.getgraphdata(0, 0, 0);
    ASSERT_NE(p, nullptr);
    // The automatic unit depends on the larger of the two extremes without its sign, so a year
    // whose worst loss exceeds its best gain is scaled by the loss.
    const sy::Scale scale =
        sy::scale_of(sy::unit_of(0, std::max(std::fabs(direct.getgraphmax(0, 0)), std::fabs(direct.getgraphmin(0, 0))),
                                 direct.getgraphcount(0, 0)));
    EXPECT_EQ(view->chart().scale().labels, scale.labels);
    const sy::Bar bar = sy::bar_of(0, p->shushi, scale.full);
    QWidget *area = view->chart_area();
    desk.shot("balance_window_days", frame->window());
    if (bar.shown) {
        const QRgb want = bar.color == qv::rgb(0, 0, 255) ? 0x0000FF : 0xFF0000;
        // Bar 0 covers x 94 to 113, so 96 is inside it. Row 60 is the zero row, which belongs to
        // gains and losses alike and is coloured in both cases.
        EXPECT_EQ(probe(area, 96, 60), want);
        EXPECT_EQ(probe(area, 96, bar.rect.top), want);
        EXPECT_EQ(probe(area, 96, bar.rect.bottom - 1), want);
        // The pixel just beyond the end of the bar: above the top for a gain, and at bottom for a
        // loss, since bottom is exclusive.
        EXPECT_NE(probe(area, 96, bar.color == qv::rgb(0, 0, 255) ? bar.rect.top - 1 : bar.rect.bottom), want);
    }

    // Per month, then another series and back.
    auto *views = dynamic_cast<QComboBox *>(view->control(1046));
    views->setCurrentIndex(1);
    // The pending events must be handled before the chart is read, or it could still show the view
    // from before the change.
    DeskFixture::settle();
    EXPECT_EQ(view->chart().points(), direct.getgraphcount(1, 0));
    desk.shot("balance_window_months", frame->window());
    auto *series = dynamic_cast<QComboBox *>(view->control(1048));
    series->setCurrentIndex(5); // the wide quinella, on which the demo has no ticket
    DeskFixture::settle();
    EXPECT_EQ(frame->list_view()->grid(0)->GetRowCount(), direct.getrecordcount(0, 5) + 1L);
    // The series goes back to 0 first, so the steps that follow use the same figures as the start
    // of the test.
    series->setCurrentIndex(0);
    auto *units = dynamic_cast<QComboBox *>(view->control(1047));
    // Choice 15 is a fixed unit, so the top label does not depend on the amounts in the demo.
    units->setCurrentIndex(15);
    DeskFixture::settle();
    EXPECT_EQ(view->chart().scale().labels[0], "1\x89\xad") << "1 oku";

    // A year without tickets: zeros and the unit 1, no bar.
    auto *years = dynamic_cast<QComboBox *>(view->control(1045));
    // Unit and view are reset before the year changes; with choice 15 still set, the label would
    // stay at 1 oku instead of showing the automatic unit.
    units->setCurrentIndex(0);
    views->setCurrentIndex(0);
    // findData gives -1 for a missing entry, and selecting -1 would just clear the box, so the
    // year's presence is asserted first.
    ASSERT_GE(years->findData(2024), 0);
    years->setCurrentIndex(years->findData(2024));
    DeskFixture::settle();
    EXPECT_EQ(frame->m_nYear, 2024);
    EXPECT_EQ(text_of(view->control(1019)), "0 ");
    EXPECT_EQ(view->chart().scale().labels[0], "2\x90\xe7") << "2 sen";
    EXPECT_EQ(view->chart().points(), 0);
    // Rows 59 and 61 are the neighbours of the zero row, so a gain or loss bar longer than one
    // pixel would colour one of them.
    EXPECT_EQ(probe(area, 96, 59), 0xFFFFFFu);
    EXPECT_EQ(probe(area, 96, 61), 0xFFFFFFu);
    EXPECT_EQ(frame->list_view()->grid(1)->GetRowCount(), 1);
    EXPECT_FALSE(view->control(1077)->isEnabled());
}

TEST(BalanceWindow, ASortOfTheDaysRecomputesTheRunningBalanceAndPrintsTheTab)
{
    DeskRootOptions o = root_with_two_years();
    o.season_days = 4;
    DeskFixture desk(o);
    ASSERT_TRUE(desk.start());
    {
        // A win ticket on the first race of every day, stakes rising.
        ZBet book(&desk.app().m_db);
        // The tickets must be committed before the window opens, because the balance is computed
        // from the database. The block also ends the life of the booking object by then.
        const int days = book.searchrace_year(2025);
        ASSERT_GE(days, 4);
        for (int d = 0; d < days; ++d) {
            ZDayRace *day = book.getdayrace(d);
            ASSERT_NE(day, nullptr);
            // The last value runs 1, 4, 7, 10 over the first four days, so the days' balances
            // differ and the sort has something to order.
            ZBetRec t{0, 1, 1 + d % 2, 0, 0, 1 + 3 * d};
            ASSERT_EQ(book.add_record(day->list(0, 0), &t), 0);
        }
        ASSERT_EQ(book.commit(), 0);
    }
    CSyuushiFrame *frame = open_balance(desk);
    ASSERT_NE(frame, nullptr);
    frame->list_view()->tabs()->setCurrentIndex(1);
    DeskFixture::settle();
    CZbGrid *g = frame->list_view()->grid(1);
    // The header and at least four days.
    ASSERT_GE(g->GetRowCount(), 5) << "a row for every day";
    ASSERT_TRUE(desk.click_cell(g->viewport(), *g, 0, 3)) << "the header of the balance";
    EXPECT_EQ(g->SortedColumn(), 3);
    // The balances are collected in the order the grid now shows them. Column 6 must be the
    // running sum over exactly that order, in text and colour; sums kept from the order before the
    // sort would fail here.
    std::vector<std::string> shown;
    for (long r = 1; r < g->GetRowCount(); ++r)
        shown.push_back(g->DisplayCell(r, 3).text);
    const auto running = sy::running_cells(shown);
    for (long r = 1; r < g->GetRowCount(); ++r) {
        EXPECT_EQ(g->DisplayCell(r, 6).text, running[static_cast<std::size_t>(r - 1)].text) << r;
        EXPECT_EQ(g->DisplayCell(r, 6).text_color, running[static_cast<std::size_t>(r - 1)].color) << r;
    }

    std::vector<std::string> lines;
    frame->GetPrintText(lines);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[5], "  [\x93\xfa\x95\xca]") << "the day tab";
    // The grid to print is that of the current tab, so it has to change together with the tab name
    // in the heading.
    EXPECT_EQ(frame->print_grid(), static_cast<qv::grid::GridModel *>(g));

    // The print command: the header lines, then the grid's rows.
    qv::RecordingPrinter printer;
    desk.app().set_printer(&printer);
    // The dialog is replaced by a function that accepts at once, because a real one would wait for
    // a person and block the test.
    desk.app().set_print_dialog([](QWidget &, qv::PrintTarget &) { return true; });
    desk.command(kCmdPrint);
    ASSERT_EQ(printer.recorded.pages.size(), 1u);
    const std::string page = printer.page_text(0);
    EXPECT_NE(page.find("\x8e\xfb\x8e\x78\x8a\xc7\x97\x9d"), std::string::npos) << "the heading";
    EXPECT_NE(page.find(g->DisplayCell(1, 0).text), std::string::npos) << "the first row";

    // A race cell of the race list opens the race result.
    frame->list_view()->tabs()->setCurrentIndex(0);
    DeskFixture::settle();
    CZbGrid *races = frame->list_view()->grid(0);
    ASSERT_GE(races->GetRowCount(), 2);
    // The cell carries the race code in text2 beside the text it shows, and that code is what the
    // request must contain after the click.
    const std::string code = races->DisplayCell(1, 3).text2;
    ASSERT_TRUE(desk.click_cell(races->viewport(), *races, 1, 3));
    // Reading back() of an empty list is undefined, so the test stops here if the click sent
    // nothing.
    ASSERT_FALSE(desk.requests.empty());
    EXPECT_EQ(desk.requests.back().message, OpenMessage::Race);
    EXPECT_EQ(desk.requests.back().text, code);
}

} // namespace
