// The horse and jockey windows over the generated ten-year database
// (race_bench_database.h): a horse with the longest career from the request
// to its window shown (goal: under 100 ms); a jockey's window for the last year (32860)
// with over a thousand rides, the processing window included (goal: under
// 300 ms), and the busiest sire's the same way; a page of its career grid scrolled and painted (goal: under
// 16 ms); a period change (goal: under 300 ms); the four statistics pages
// of the year built (goal: under 20 ms). Today is pinned to the end of the
// last result year. Offscreen unless QT_QPA_PLATFORM says otherwise; the
// root and settings are made in $QV_BENCH_DIR (default: the current folder).
#include "bench/race_bench_database.h"
#include "qvdesk/app.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/open_request.h"
#include "qvdesk/page_builder.h"
#include "qvdesk/record_frame.h"
#include "qvdesk/senseki_pages.h"
#include "qvmodel/objects/ZJockey.h"
#include "qvmodel/objects/ZSire.h"
#include "bench/qt_bench_main.h"
#include "qvbase/qvbase.h"
#include "qvutil/qvutil.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

std::string g_horse, g_jockey, g_sire;
int g_runs = 0;

using bench::races::first_value;

bool make_root()
{
    static int ready = -1;
    if (ready >= 0)
        return ready == 1;
    ready = 0;
    if (!bench::races::open_database())
        return false;
    // The horse of the longest career among those the database holds, and
    // the busiest jockey.
    g_horse = first_value("select UMACD, count(*) as c from QVSEI2 where UMACD in (select UMACD from QVHORSE) "
                          "group by UMACD order by c desc limit 1");
    g_runs = std::atoi(first_value("select count(*) as c from QVSEI2 where UMACD in (select UMACD from QVHORSE) "
                                   "group by UMACD order by c desc limit 1")
                           .c_str());
    g_jockey = first_value("select BKISYCD, count(*) as c from QVSEI2 group by BKISYCD order by c desc limit 1");
    g_sire =
        first_value("select QVHORSE.SYUBOCD, count(*) as c from QVSEI2, QVHORSE where QVHORSE.UMACD = QVSEI2.UMACD "
                    "group by QVHORSE.SYUBOCD order by c desc limit 1");
    QVB_end();
    if (g_horse.size() != 7 || g_jockey.size() != 5 || bench::races::program_root("record").empty())
        return false;
    ready = 1;
    return true;
}

struct Desk {
    qv::desk::CQvDeskApp app;
    bool ok = false;
    Desk()
    {
        ok = make_root() && app.InitInstance();
        if (ok) {
            int first = 0, last = 0;
            app.m_db.getyear(first, last);
            qv::set_today(last * 10000 + 1231);
        }
    }
    ~Desk()
    {
        app.ExitInstance();
        qv::set_today(0);
    }
    qv::desk::CMainFrame &main() { return *app.main_frame(); }
};

bool shown(Desk &desk)
{
    QMdiSubWindow *w = desk.main().mdi()->activeSubWindow();
    return w && QTest::qWaitForWindowExposed(w, 5000);
}

void close_active(Desk &desk)
{
    if (QMdiSubWindow *w = desk.main().mdi()->activeSubWindow())
        w->close();
    QCoreApplication::processEvents();
}

void BM_OpenHorse(benchmark::State &state)
{
    Desk desk;
    if (!desk.ok) {
        state.SkipWithError("no benchmark database");
        return;
    }
    for (auto _ : state) {
        if (desk.main().open(qv::desk::OpenChild::horse(g_horse.c_str())) != 1 || !shown(desk)) {
            state.SkipWithError("the horse window did not open");
            return;
        }
        state.PauseTiming();
        close_active(desk);
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(g_runs) + " runs; request to window shown; goal: under 100 ms");
}
BENCHMARK(BM_OpenHorse)->Unit(benchmark::kMillisecond);

// The jockey's window switched to the last year.
qv::desk::CJockeyFrame *open_jockey_year(Desk &desk)
{
    if (desk.main().open(qv::desk::OpenChild::jockey(g_jockey.c_str())) != 1)
        return nullptr;
    auto *w = dynamic_cast<qv::desk::CJockeyFrame *>(desk.main().active_frame());
    if (w)
        desk.main().run_command(32860);
    return w && shown(desk) ? w : nullptr;
}

void BM_OpenJockeyYear(benchmark::State &state)
{
    Desk desk;
    if (!desk.ok) {
        state.SkipWithError("no benchmark database");
        return;
    }
    int rides = 0;
    for (auto _ : state) {
        qv::desk::CJockeyFrame *w = open_jockey_year(desk);
        if (!w) {
            state.SkipWithError("the jockey window did not open");
            return;
        }
        state.PauseTiming();
        rides = w->jockey()->getracecount();
        close_active(desk);
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(rides) + " rides; request, 32860 and window shown; goal: under 300 ms");
}
BENCHMARK(BM_OpenJockeyYear)->Unit(benchmark::kMillisecond);

// No jockey of the database rides a thousand times a year: the busiest
// sire's offspring run more often, the same window over more runs.
void BM_OpenSireYear(benchmark::State &state)
{
    Desk desk;
    if (!desk.ok || g_sire.size() != 7) {
        state.SkipWithError("no benchmark database");
        return;
    }
    int runs = 0;
    for (auto _ : state) {
        if (desk.main().open(qv::desk::OpenChild::sire(g_sire.c_str())) != 1) {
            state.SkipWithError("the sire window did not open");
            return;
        }
        auto *w = dynamic_cast<qv::desk::CSireFrame *>(desk.main().active_frame());
        desk.main().run_command(32860);
        if (!w || !shown(desk)) {
            state.SkipWithError("the sire window was not shown");
            return;
        }
        state.PauseTiming();
        runs = w->sire()->getracecount();
        close_active(desk);
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(runs) + " runs; request, 32860 and window shown; goal: under 300 ms");
}
BENCHMARK(BM_OpenSireYear)->Unit(benchmark::kMillisecond);

void BM_ScrollCareerPage(benchmark::State &state)
{
    Desk desk;
    qv::desk::CJockeyFrame *w = desk.ok ? open_jockey_year(desk) : nullptr;
    if (!w) {
        state.SkipWithError("the jockey window did not open");
        return;
    }
    desk.main().mdi()->activeSubWindow()->showMaximized();
    QCoreApplication::processEvents();
    qv::desk::CSenrekiGrid &grid = *w->view()->grid();
    bool forward = true;
    for (auto _ : state) {
        if (grid.VScroll(forward ? qv::grid::Scroll::PageForward : qv::grid::Scroll::PageBack) == 0) {
            forward = !forward;
            grid.VScroll(forward ? qv::grid::Scroll::PageForward : qv::grid::Scroll::PageBack);
        }
        grid.viewport()->repaint();
    }
    state.SetLabel(std::to_string(grid.GetRowCount() - 1) + " rows; a page scrolled and painted; goal: under 16 ms");
}
BENCHMARK(BM_ScrollCareerPage)->Unit(benchmark::kMillisecond);

// What the cells of that page cost without painting: every cell of the
// rows a page shows, asked of the owner as a paint asks.
void BM_CellsOfAPage(benchmark::State &state)
{
    Desk desk;
    qv::desk::CJockeyFrame *w = desk.ok ? open_jockey_year(desk) : nullptr;
    if (!w) {
        state.SkipWithError("the jockey window did not open");
        return;
    }
    desk.main().mdi()->activeSubWindow()->showMaximized();
    QCoreApplication::processEvents();
    qv::desk::CSenrekiGrid &grid = *w->view()->grid();
    const int rows = grid.RowsReached();
    const auto columns = grid.ColumnLayout();
    long top = 1;
    for (auto _ : state) {
        for (int r = 0; r < rows; ++r)
            for (const qv::grid::ColumnSlot &c : columns)
                benchmark::DoNotOptimize(grid.DisplayCell(r ? top + r - 1 : 0, c.col).text.size());
        top = top + rows < grid.GetRowCount() ? top + rows : 1;
    }
    state.SetLabel(std::to_string(rows) + " rows x " + std::to_string(columns.size()) + " columns");
}
BENCHMARK(BM_CellsOfAPage)->Unit(benchmark::kMillisecond);

void BM_PeriodChange(benchmark::State &state)
{
    Desk desk;
    qv::desk::CJockeyFrame *w = desk.ok ? open_jockey_year(desk) : nullptr;
    if (!w) {
        state.SkipWithError("the jockey window did not open");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        desk.main().run_command(i++ % 2 ? 32860 : 32859);
        QCoreApplication::processEvents();
    }
    state.SetLabel("six months and a year in turn; goal: under 300 ms");
}
BENCHMARK(BM_PeriodChange)->Unit(benchmark::kMillisecond);

void BM_StatisticsPagesOfAYear(benchmark::State &state)
{
    Desk desk;
    qv::desk::CJockeyFrame *w = desk.ok ? open_jockey_year(desk) : nullptr;
    if (!w) {
        state.SkipWithError("the jockey window did not open");
        return;
    }
    const ZRaceTotal &total = *w->jockey()->total();
    for (auto _ : state) {
        qv::desk::PageSlot p1, p2, p3, p4;
        benchmark::DoNotOptimize(
            qv::desk::senseki::BuildMonthPage(p1, total) && qv::desk::senseki::BuildCoursePage(p2, total) &&
            qv::desk::senseki::BuildPersonPage(p3, total, 0) && qv::desk::senseki::BuildGatePage(p4, total));
    }
    state.SetLabel(std::to_string(w->jockey()->getracecount()) +
                   " rides; the four statistics pages; goal: under 20 ms");
}
BENCHMARK(BM_StatisticsPagesOfAYear)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return bench::qt_benchmark_main(argc, argv); }
