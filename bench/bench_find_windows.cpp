// The search-result windows over the generated ten-year database
// (race_bench_database.h): a run result of about 10,000 rows, from the
// dialog's list request to the window shown (goal: under 200 ms), its first
// paint (under 50 ms), a page scrolled with Page Down and repainted (under
// 16 ms), a title sort (under 100 ms) and the career-display options applied
// again (under 20 ms); and a cross-kind result, the horses of the ten-year
// race search, where the drill-down's own time stands beside the window's
// (goal: the window adds under 20 ms). The run window is maximized before
// it is painted. Each round runs the search of the
// dialog (its run without the request) and then the request alone, so the
// two figures interleave. Offscreen unless QT_QPA_PLATFORM says otherwise.
// ASCII only (Qt).
#include "bench/desk_bench.h"
#include "qvdesk/app.h"
#include "qvdesk/find_frame.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/search_dlg.h"
#include "bench/qt_bench_main.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace bench::desk;
using qv::desk::search::SearchPage;

Desk &desk() { return program("find"); }

void close_windows(Desk &d)
{
    d.app.main_frame()->mdi()->closeAllSubWindows();
    QCoreApplication::processEvents();
}

// A date range of the first season whose runs come near 10,000.
int runs_end_date(Desk &d, CSearchDlg &dialog, int &count)
{
    SearchPage &page = dialog.page(4);
    for (int step = 0; step < 48; ++step) {
        const int to = 20130000 + (step / 4 + 1) * 100 + (step % 4 + 1) * 7;
        page.set_value("dateto", to);
        page.RunSearch(1);
        ZSearchRaceHorse runs(&d.app.m_db);
        runs.addparam(page.objects().condition(4), 1);
        count = runs.search(0);
        if (count >= 9500)
            return to;
    }
    return 0;
}

void BM_RunResult(benchmark::State &state)
{
    Desk &d = desk();
    if (!started(state, d))
        return;
    CSearchDlg dialog(d.app.main_frame(), 4, 5, 0);
    if (!dialog_ready(state, dialog))
        return;
    dialog.page(4).set_value("datefrom", 20130101);
    int count = 0;
    if (!runs_end_date(d, dialog, count)) {
        state.SkipWithError("no range of 10,000 runs");
        return;
    }
    std::vector<double> opened, painted, paged, cells, sorted, applied;
    int rows = 0;
    for (auto _ : state) {
        double search = 0, open = 0;
        CFindFrame *w = open_result(d, dialog, 5, search, open);
        if (!w) {
            state.SkipWithError("no window");
            return;
        }
        rows = w->m_nResultCount;
        opened.push_back(open);
        CZbGrid &g = *w->grid();
        // Maximized, as a person reads a long list.
        if (QWidget *sub = w->parentWidget())
            sub->showMaximized();
        QCoreApplication::processEvents();
        auto start = clock_type::now();
        g.viewport()->repaint();
        painted.push_back(ms(clock_type::now() - start));
        std::vector<double> pages;
        for (int i = 0; i < 10; ++i) {
            start = clock_type::now();
            QTest::keyClick(&g, Qt::Key_PageDown);
            g.viewport()->repaint();
            pages.push_back(ms(clock_type::now() - start));
        }
        paged.push_back(median(pages));
        // The owner's share of a page: every cell of the rows a page shows.
        start = clock_type::now();
        const long shown = std::max(1, g.ClientHeight() / std::max(1, g.RowHeight()));
        for (long r = g.TopRow(); r < std::min<long>(g.TopRow() + shown, g.GetRowCount()); ++r)
            for (int c = 0; c < g.GetColCount(); ++c) {
                ZbGridCellQuery q;
                q.column = c;
                q.row_id = static_cast<int>(r);
                w->OnGetCellData(g, q);
            }
        cells.push_back(ms(clock_type::now() - start));
        start = clock_type::now();
        g.Sort(5, 0); // the horse names
        g.viewport()->repaint();
        sorted.push_back(ms(clock_type::now() - start));
        start = clock_type::now();
        w->ApplyColumnOptions();
        applied.push_back(ms(clock_type::now() - start));
        close_windows(d);
    }
    state.counters["rows"] = rows;
    state.counters["open_ms"] = median(opened);
    state.counters["first_paint_ms"] = median(painted);
    state.counters["page_down_ms"] = median(paged);
    state.counters["page_cells_ms"] = median(cells);
    state.counters["sort_ms"] = median(sorted);
    state.counters["apply_options_ms"] = median(applied);
    state.SetLabel("goals: open 200, first paint 50, page down 16, sort 100, options 20 ms");
}
BENCHMARK(BM_RunResult)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HorsesOfTenYears(benchmark::State &state)
{
    Desk &d = desk();
    if (!started(state, d))
        return;
    CSearchDlg dialog(d.app.main_frame(), 4, 0, 0);
    if (!dialog_ready(state, dialog))
        return;
    std::vector<double> searched, opened;
    int rows = 0;
    for (auto _ : state) {
        double search = 0, open = 0;
        CFindFrame *w = open_result(d, dialog, 0, search, open);
        if (!w) {
            state.SkipWithError("no window");
            return;
        }
        rows = w->m_nResultCount;
        searched.push_back(search);
        opened.push_back(open);
        close_windows(d);
    }
    state.counters["rows"] = rows;
    state.counters["drill_down_ms"] = median(searched);
    state.counters["window_ms"] = median(opened);
    state.SetLabel("the default dates; goal: the window adds under 20 ms");
}
BENCHMARK(BM_HorsesOfTenYears)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv) { return bench::qt_benchmark_main(argc, argv); }
