// The race-result window and the race-card totals window over the
// generated ten-year database with the last season's race cards
// (race_bench_database.h): a request of the last race's result to its
// window shown, every tab built (goal: under 100 ms); the totals window of
// the 18-runner card of that race from its request to the window shown
// with the four sections loaded at the past year (goal: under 1 s, the
// processing window shown), with the loads of ZDenma::search_shdrec alone
// beside it; a condition change, no database work (goal: under 20 ms); a
// period change (goal: under 1 s). Offscreen unless QT_QPA_PLATFORM says
// otherwise; the root and settings are made in $QV_BENCH_DIR.
#include "bench/race_bench_database.h"
#include "qvdesk/app.h"
#include "qvdesk/denma_total_frame.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/open_request.h"
#include "qvdesk/race_frame.h"
#include "qvdesk/view_tab.h"
#include "qvmodel/objects/ZDenma.h"
#include "bench/qt_bench_main.h"
#include "qvbase/qvbase.h"
#include "qvstore/qvstore.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

std::string g_race; // the last race with a result and a card

using bench::races::first_value;

bool make_root()
{
    static int ready = -1;
    if (ready >= 0)
        return ready == 1;
    ready = 0;
    if (!bench::races::open_database() || !bench::races::ensure_race_cards())
        return false;
    g_race = first_value("select max(RACECD) from QVDEN1 where RACECD in (select RACECD from QVSEI1)");
    QVB_end();
    if (g_race.size() != 12 || bench::races::program_root("result").empty())
        return false;
    ready = 1;
    return true;
}

struct Desk {
    qv::desk::CQvDeskApp app;
    bool ok = false;
    Desk() { ok = make_root() && app.InitInstance(); }
    ~Desk() { app.ExitInstance(); }
    qv::desk::CMainFrame &main() { return *app.main_frame(); }
};

void BM_OpenRaceResult(benchmark::State &state)
{
    Desk desk;
    if (!desk.ok) {
        state.SkipWithError("no benchmark database");
        return;
    }
    int tabs = 0, runners = 0;
    for (auto _ : state) {
        if (desk.main().open(qv::desk::OpenChild::race(g_race.c_str())) != 1) {
            state.SkipWithError("the result did not open");
            return;
        }
        QMdiSubWindow *w = desk.main().mdi()->activeSubWindow();
        if (!QTest::qWaitForWindowExposed(w, 5000)) {
            state.SkipWithError("the window was not shown");
            return;
        }
        state.PauseTiming();
        if (auto *f = dynamic_cast<qv::desk::CRaceFrame *>(desk.main().active_frame())) {
            tabs = static_cast<int>(f->m_pRaceView->tab_set().size());
            runners = static_cast<int>(f->m_pRaceView->grid()->GetRowCount()) - 1;
        }
        w->close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(runners) + " runners, " + std::to_string(tabs) +
                   " tabs; request to window shown; goal: under 100 ms");
}
BENCHMARK(BM_OpenRaceResult)->Unit(benchmark::kMillisecond);

// The totals window shown, its three person sections at the past year.
qv::desk::CDenmaTotalFrame *open_totals(Desk &desk)
{
    if (desk.main().open(qv::desk::OpenChild::denma_total(g_race.c_str(), nullptr)) != 1)
        return nullptr;
    auto *f = dynamic_cast<qv::desk::CDenmaTotalFrame *>(desk.main().active_frame());
    if (!f || !QTest::qWaitForWindowExposed(desk.main().mdi()->activeSubWindow(), 5000))
        return nullptr;
    for (int s = 1; s <= 3; ++s) {
        f->m_pTotalView->tabs().setCurrentIndex(s);
        f->on_command(32860);
    }
    f->m_pTotalView->tabs().setCurrentIndex(0);
    return f;
}

void BM_OpenDenmaTotal(benchmark::State &state)
{
    Desk desk;
    if (!desk.ok) {
        state.SkipWithError("no benchmark database");
        return;
    }
    int runners = 0;
    for (auto _ : state) {
        qv::desk::CDenmaTotalFrame *f = open_totals(desk);
        if (!f) {
            state.SkipWithError("the totals did not open");
            return;
        }
        state.PauseTiming();
        runners = f->m_pDenma->gethorsecount();
        desk.main().mdi()->activeSubWindow()->close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(runners) + " runners, four sections at 1 year; goal: under 1 s");
}
BENCHMARK(BM_OpenDenmaTotal)->Unit(benchmark::kMillisecond);

// What the window's loads cost alone: the card and its four sections.
void BM_SearchShdrec(benchmark::State &state)
{
    Desk desk;
    if (!desk.ok) {
        state.SkipWithError("no benchmark database");
        return;
    }
    for (auto _ : state) {
        ZDenma card(&desk.app.m_db, g_race.c_str());
        card.set_codes();
        benchmark::DoNotOptimize(card.search_shdrec(0, 0, 0));
        for (int s = 1; s <= 3; ++s)
            benchmark::DoNotOptimize(card.search_shdrec(s, 1, 12));
    }
    state.SetLabel("the card and its four loads, beside the window's figure");
}
BENCHMARK(BM_SearchShdrec)->Unit(benchmark::kMillisecond);

void BM_TotalConditionChange(benchmark::State &state)
{
    Desk desk;
    qv::desk::CDenmaTotalFrame *f = desk.ok ? open_totals(desk) : nullptr;
    if (!f) {
        state.SkipWithError("the totals did not open");
        return;
    }
    f->m_pTotalView->tabs().setCurrentIndex(2);
    int k = 0;
    for (auto _ : state) {
        k = (k + 1) % 6;
        f->on_command(32886 + k);
    }
    state.SetLabel("the jockey tab's condition kind; goal: under 20 ms");
}
BENCHMARK(BM_TotalConditionChange)->Unit(benchmark::kMillisecond);

void BM_TotalPeriodChange(benchmark::State &state)
{
    Desk desk;
    qv::desk::CDenmaTotalFrame *f = desk.ok ? open_totals(desk) : nullptr;
    if (!f) {
        state.SkipWithError("the totals did not open");
        return;
    }
    f->m_pTotalView->tabs().setCurrentIndex(2);
    int i = 0;
    for (auto _ : state)
        f->on_command(i++ % 2 ? 32860 : 32859);
    state.SetLabel("the jockey tab between 6 months and 1 year; goal: under 1 s");
}
BENCHMARK(BM_TotalPeriodChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return bench::qt_benchmark_main(argc, argv); }
