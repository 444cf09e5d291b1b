// The search dialog from the search button to its request over the generated ten-year
// database (race_bench_database.h): a horse name prefix (goal: under
// 100 ms); the runner count of about 100,000 runs (the runs result of two
// years of races, counted with search(0) and declined at the question;
// goal: under 100 ms); and the ten-year date search, timed through the
// dialog and as the race search alone in interleaved rounds, so that the
// dialog's own share shows (goal: the dialog adds under 10 ms; the search's
// own goal of 100 ms belongs to the search class). Offscreen unless
// QT_QPA_PLATFORM says otherwise; the root and settings are made in
// $QV_BENCH_DIR. ASCII only (Qt).
#include "bench/desk_bench.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/search_dlg.h"
#include "qvmodel/search/ZSearchHorse.h"
#include "qvmodel/search/ZSearchRaceHorse.h"
#include "qvbase/qvbase.h"
#include "qvutil/qvutil.h"
#include "bench/qt_bench_main.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using qv::desk::search::SearchPage;

using bench::desk::Desk;

// The question above 10,000 runs is declined (every message box is); nothing waits.
Desk &desk() { return bench::desk::program("search"); }

// A horse name's first character: a prefix many horses share.
std::string name_prefix(Desk &d)
{
    ZSearchHorse all(&d.app.m_db);
    if (all.exec("", 1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", "", "", "", "",
                 "") < 1)
        return {};
    return qv::cp932_cut(all.result(0)->getname(), 2);
}

// Interleaved rounds of the search button through the dialog and of the search alone as
// the dialog calls it (alone returns the count); the medians and their
// difference as counters.
template <class Alone> void rounds(benchmark::State &state, CSearchDlg &dialog, Alone alone)
{
    using bench::desk::clock_type;
    using bench::desk::median;
    using bench::desk::ms;
    std::vector<double> through, own;
    int found = 0;
    for (auto _ : state) {
        auto start = clock_type::now();
        dialog.OnOK();
        through.push_back(ms(clock_type::now() - start));
        start = clock_type::now();
        found = alone();
        own.push_back(ms(clock_type::now() - start));
    }
    state.counters["dialog_ms"] = median(through);
    state.counters["search_ms"] = median(own);
    state.counters["added_ms"] = median(through) - median(own);
    state.counters["found"] = found;
}

void BM_HorseNamePrefix(benchmark::State &state)
{
    Desk &d = desk();
    const std::string prefix = d.ok ? name_prefix(d) : std::string();
    if (prefix.empty()) {
        state.SkipWithError("no benchmark database");
        return;
    }
    CSearchDlg dialog(d.app.main_frame(), 0, 0, 0);
    SearchPage &page = dialog.page(0);
    page.set_text("name", prefix);
    if (!dialog.Init()) {
        state.SkipWithError("no dialog");
        return;
    }
    rounds(state, dialog, [&] {
        page.RunSearch(1);
        return page.RunSearch(0);
    });
    state.SetLabel("a one-character prefix; goal: under 100 ms");
}
BENCHMARK(BM_HorseNamePrefix)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RunnerCount(benchmark::State &state)
{
    Desk &d = desk();
    if (!d.ok) {
        state.SkipWithError("no benchmark database");
        return;
    }
    CSearchDlg dialog(d.app.main_frame(), 4, 5, 0);
    SearchPage &page = dialog.page(4);
    page.set_value("datefrom", 20130101);
    page.set_value("dateto", 20150131);
    if (!dialog.Init()) {
        state.SkipWithError("no dialog");
        return;
    }
    rounds(state, dialog, [&] {
        page.RunSearch(1);
        ZSearchRaceHorse runs(&d.app.m_db);
        runs.addparam(page.objects().condition(4), 1);
        return runs.search(0);
    });
    state.SetLabel("two years of runs, counted and declined; goal: under 100 ms");
}
BENCHMARK(BM_RunnerCount)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TenYearDateSearch(benchmark::State &state)
{
    Desk &d = desk();
    if (!d.ok) {
        state.SkipWithError("no benchmark database");
        return;
    }
    CSearchDlg dialog(d.app.main_frame(), 4, 4, 0);
    SearchPage &page = dialog.page(4);
    if (!dialog.Init()) {
        state.SkipWithError("no dialog");
        return;
    }
    rounds(state, dialog, [&] {
        page.RunSearch(1);
        return page.RunSearch(0);
    });
    state.SetLabel("the default dates; goal: the dialog adds under 10 ms");
}
BENCHMARK(BM_TenYearDateSearch)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv) { return bench::qt_benchmark_main(argc, argv); }
