// The record-totals window over the generated ten-year database
// (race_bench_database.h): a run result of at most 10,000 runs (the most
// the window takes), then 32787 from its window to the totals window shown,
// the runs loaded with the processing window and stored in the runs grid
// (goal: under 1 s); each category tab chosen and computed (goal: under
// 100 ms a category) and the category grid repainted maximized (goal: under
// 16 ms). ZResultTotal::setcondition on the same search stands beside the
// window's figure, in the same rounds: each round opens the result window,
// loads the runs alone, then opens the totals window. Offscreen unless
// QT_QPA_PLATFORM says otherwise. ASCII only (Qt).
#include "bench/desk_bench.h"
#include "qvdesk/app.h"
#include "qvdesk/find_frame.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/result_total_frame.h"
#include "qvdesk/search_dlg.h"
#include "qvmodel/totals/ZResultTotal.h"
#include "ZbGrid/ZbGrid.h"
#include "bench/qt_bench_main.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QTabBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace bench::desk;
using qv::desk::search::SearchPage;

Desk &desk() { return program("rtotals"); }

int count_runs(Desk &d, SearchPage &page, int to)
{
    page.set_value("dateto", to);
    page.RunSearch(1);
    ZSearchRaceHorse runs(&d.app.m_db);
    runs.addparam(page.objects().condition(4), 1);
    return runs.search(0);
}

// The last day of 2013 up to which the runs stay at most 10,000: by months,
// then by days of the month that passes them.
int runs_end_date(Desk &d, SearchPage &page, int &count)
{
    int month = 1;
    while (month < 12 && count_runs(d, page, 20130000 + (month + 1) * 100 + 1) <= ZResultTotal::kMaxRuns)
        ++month;
    int best = 0;
    for (int day = 1; day <= 31; ++day) {
        const int to = 20130000 + month * 100 + day;
        const int n = count_runs(d, page, to);
        if (n > ZResultTotal::kMaxRuns)
            break;
        if (n < 0)
            continue;
        best = to;
        count = n;
    }
    return best;
}

void BM_RecordTotals(benchmark::State &state)
{
    Desk &d = desk();
    if (!started(state, d))
        return;
    CSearchDlg dialog(d.app.main_frame(), 4, 5, 0);
    if (!dialog_ready(state, dialog))
        return;
    dialog.page(4).set_value("datefrom", 20130101);
    int count = 0;
    const int to = runs_end_date(d, dialog.page(4), count);
    if (!to) {
        state.SkipWithError("no range of runs");
        return;
    }
    dialog.page(4).set_value("dateto", to);
    std::vector<double> loads, opens, horse, slowest, paints;
    int runs = 0, slowest_tab = 0;
    for (auto _ : state) {
        double search = 0, listed = 0;
        CFindFrame *result = open_result(d, dialog, 5, search, listed);
        if (!result) {
            state.SkipWithError("no result window");
            return;
        }
        {
            ZResultTotal alone(&d.app.m_db);
            auto start = clock_type::now();
            alone.setcondition(result->objects().runs());
            loads.push_back(ms(clock_type::now() - start));
        }
        auto start = clock_type::now();
        qv::desk::open_record_totals(*result);
        QCoreApplication::processEvents();
        opens.push_back(ms(clock_type::now() - start));
        auto *w = dynamic_cast<CResultTotalFrame *>(d.app.main_frame()->frames().back());
        if (!w) {
            state.SkipWithError("no totals window");
            return;
        }
        runs = w->totals()->totals().getracecount();
        if (QWidget *sub = w->parentWidget())
            sub->showMaximized();
        QCoreApplication::processEvents();
        CResultTotalView &view = *w->view();
        double worst = 0;
        for (int tab = 1; tab < view.tabs()->count(); ++tab) {
            start = clock_type::now();
            view.tabs()->setCurrentIndex(tab);
            const double t = ms(clock_type::now() - start);
            if (tab == 1)
                horse.push_back(t);
            if (t > worst) {
                worst = t;
                slowest_tab = tab;
            }
        }
        slowest.push_back(worst);
        // The horse category, the most rows, painted.
        view.tabs()->setCurrentIndex(1);
        QCoreApplication::processEvents();
        std::vector<double> p;
        for (int i = 0; i < 10; ++i) {
            start = clock_type::now();
            view.category_grid()->viewport()->repaint();
            p.push_back(ms(clock_type::now() - start));
        }
        paints.push_back(median(p));
        d.app.main_frame()->mdi()->closeAllSubWindows();
        QCoreApplication::processEvents();
    }
    state.counters["runs"] = runs;
    state.counters["setcondition_ms"] = median(loads);
    state.counters["open_ms"] = median(opens);
    state.counters["horse_tab_ms"] = median(horse);
    state.counters["slowest_tab_ms"] = median(slowest);
    state.counters["slowest_tab"] = slowest_tab;
    state.counters["paint_ms"] = median(paints);
    state.SetLabel("goals: open 1000, a category 100, paint 16 ms");
}
BENCHMARK(BM_RecordTotals)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv) { return bench::qt_benchmark_main(argc, argv); }
