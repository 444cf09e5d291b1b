// The race-totals window over the generated ten-year database
// (race_bench_database.h): the race totals of a race result of about 4,000 races
// (the most the window takes), from the command to the window shown, with
// the processing window (goal: under 1 s), and beside it ZRaceTotalEx::exec
// of the same search alone. Each round runs the window and then exec alone,
// so the two figures interleave; medians of the rounds. Offscreen unless
// QT_QPA_PLATFORM says otherwise. ASCII only (Qt).
#include "bench/desk_bench.h"
#include "qvbase/qvbase.h"
#include "qvdesk/commands.h"
#include "qvdesk/find_frame.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/race_total_frame.h"
#include "qvdesk/search_dlg.h"
#include "qvmodel/search/ZSearchDetailRace.h"
#include "qvmodel/totals/ZRaceTotalEx.h"
#include "bench/qt_bench_main.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using bench::desk::clock_type;
using bench::desk::Desk;
using bench::desk::median;
using bench::desk::ms;

Desk &desk() { return bench::desk::program("race_totals"); }

// The races of the date search from 2013-01-01 to `to`.
int races_until(Desk &d, int to)
{
    ZSearchDetailRace s(&d.app.m_db);
    _tagZDetailRaceInfo info{};
    info.date = {20130101, to, 1023, 0};
    if (s.setparam(0, &info, nullptr, nullptr, nullptr, nullptr, 0, 0) != 0)
        return -1;
    return s.search();
}

// The last day from 2013 on whose search holds at most the window's limit
// of races, by months and then by the days of the next month; 0 when none.
int end_date(Desk &d, int &count)
{
    int best = 0, m = 0;
    for (; m < 36; ++m) {
        const int to = (2013 + m / 12) * 10000 + (m % 12 + 1) * 100 + 31;
        const int n = races_until(d, to);
        if (n < 0 || n > ZRaceTotalEx::kMaxRaces)
            break;
        best = to;
        count = n;
    }
    for (int day = 1; best && day <= 28; ++day) {
        const int to = (2013 + m / 12) * 10000 + (m % 12 + 1) * 100 + day;
        const int n = races_until(d, to);
        if (n < 0 || n > ZRaceTotalEx::kMaxRaces)
            break;
        best = to;
        count = n;
    }
    return best;
}

void BM_RaceTotalsOf4000Races(benchmark::State &state)
{
    Desk &d = desk();
    if (!d.ok) {
        state.SkipWithError("no benchmark database");
        return;
    }
    int count = 0;
    const int to = end_date(d, count);
    if (!to) {
        state.SkipWithError("no range within the limit");
        return;
    }
    CSearchDlg dialog(d.app.main_frame(), 4, 4, 0);
    if (!dialog.Init()) {
        state.SkipWithError("no dialog");
        return;
    }
    qv::desk::search::SearchPage &page = dialog.page(4);
    page.set_value("datefrom", 20130101);
    page.set_value("dateto", to);
    page.RunSearch(1);
    page.RunSearch(0);
    qv::desk::CMainFrame &main = *d.app.main_frame();
    main.open(qv::desk::OpenChild::find(&dialog));
    QCoreApplication::processEvents();
    auto *result = dynamic_cast<CFindFrame *>(main.active_frame());
    if (!result || !result->objects().race()) {
        state.SkipWithError("no result window");
        return;
    }
    ZSearchDetailRace &search = *result->objects().race();
    std::vector<double> window, exec;
    for (auto _ : state) {
        auto start = clock_type::now();
        main.run_command(qv::desk::kCmdRaceTotals);
        QCoreApplication::processEvents();
        window.push_back(ms(clock_type::now() - start));
        CQvFrame *totals = main.active_frame();
        if (!totals || totals->m_nKind != qv::desk::kKindRaceTotal) {
            state.SkipWithError("no totals window");
            return;
        }
        if (QWidget *sub = totals->parentWidget())
            sub->close();
        QCoreApplication::processEvents();
        main.mdi()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(result->parentWidget()));

        start = clock_type::now();
        ZRaceTotalEx alone(&d.app.m_db);
        const int rc = alone.exec(search.getorgdata(0), search.getparam());
        exec.push_back(ms(clock_type::now() - start));
        if (rc < 0) {
            state.SkipWithError("exec failed");
            return;
        }
    }
    state.counters["races"] = count;
    state.counters["window_ms"] = median(window);
    state.counters["exec_ms"] = median(exec);
    state.SetLabel("goal: the window under 1000 ms; exec beside it");
}
BENCHMARK(BM_RaceTotalsOf4000Races)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv) { return bench::qt_benchmark_main(argc, argv); }
