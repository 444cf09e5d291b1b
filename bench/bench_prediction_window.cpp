// The prediction window and dialog over the generated ten-year database
// (race_bench_database.h): a request to the prediction window of a
// 16-runner race with a theory of eight items, shown (goal: under 500 ms),
// with the calculator's own exec on the same race and theory timed in the
// same round beside it; and the prediction dialog's change to the year of
// the race cards, its days, courses and races refilled (goal: under
// 100 ms). Offscreen unless QT_QPA_PLATFORM says otherwise; the root and
// settings are made in $QV_BENCH_DIR (default: the current folder).
#include "bench/race_bench_database.h"
#include "bench/bench_theories.h"
#include "qvdesk/app.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/open_request.h"
#include "qvdesk/yosou_dlg.h"
#include "qvdesk/yosou_frame.h"
#include "qvmodel/theory/ZCalcTheory.h"
#include "qvmodel/theory/ZTheory.h"
#include "qvmodel/theory/ZTheoryResult.h"
#include "bench/qt_bench_main.h"
#include "qvbase/qvbase.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

std::string g_race; // the last 16-runner race of the last season

bool make_root()
{
    static int ready = -1;
    if (ready >= 0)
        return ready == 1;
    ready = 0;
    if (!bench::races::open_database() || !bench::races::ensure_race_cards())
        return false;
    for (const qv::datagen::Race &r : bench::races::last_season().races)
        if (r.runners.size() == 16)
            g_race = r.key.race_code();
    QVB_end();
    if (g_race.size() != 12 || bench::races::program_root("yosou").empty())
        return false;
    ready = 1;
    return true;
}

struct Desk {
    qv::desk::CQvDeskApp app;
    ZTheory theory = bench::prediction_theory();
    const char *error = nullptr;
    Desk()
    {
        if (!make_root())
            error = "no benchmark database";
        else if (!app.InitInstance())
            error = "the program did not start (another instance in XDG_RUNTIME_DIR?)";
        // Stored in the root's fresh data folder: the window looks it up.
        theory.getrecord().code = -1;
        if (!error && set_theory(&theory.getrecord(), 0) != 0)
            error = "the theory was not stored";
    }
    ~Desk() { app.ExitInstance(); }
    qv::desk::CMainFrame &main() { return *app.main_frame(); }
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_PredictionWindow(benchmark::State &state)
{
    Desk desk;
    if (desk.error) {
        state.SkipWithError(desk.error);
        return;
    }
    char code[8];
    std::snprintf(code, sizeof code, "%04d", static_cast<int>(desk.theory.getrecord().code));
    const std::string request = g_race + "1" + code;
    ZCalcTheory calc(&desk.app.m_db);
    double exec_total = 0;
    int items = 0, runners = 0;
    for (auto _ : state) {
        // The calculator alone, then the window, in the same round.
        const Clock::time_point a = Clock::now();
        if (calc.exec(&desk.theory, g_race, 0, 0, nullptr, false) != 0) {
            state.SkipWithError("the race was not calculated");
            return;
        }
        const Clock::time_point b = Clock::now();
        if (desk.main().open(qv::desk::OpenChild::yosou(request.c_str())) != 1) {
            state.SkipWithError("the prediction window did not open");
            return;
        }
        QMdiSubWindow *w = desk.main().mdi()->activeSubWindow();
        if (!QTest::qWaitForWindowExposed(w, 5000)) {
            state.SkipWithError("the window was not shown");
            return;
        }
        const Clock::time_point c = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(c - b).count());
        exec_total += ms(b - a);
        if (auto *f = dynamic_cast<qv::desk::CYosouFrame *>(desk.main().active_frame())) {
            items = f->result() ? f->result()->itemcount : 0;
            runners = f->result() ? f->result()->horsecount : 0;
        }
        w->close();
        QCoreApplication::processEvents();
    }
    state.counters["exec_ms"] = exec_total / static_cast<double>(state.iterations());
    state.counters["runners"] = runners;
    state.counters["items"] = items;
    state.SetLabel("request to window shown; exec_ms: ZCalcTheory::exec alone; goal: under 500 ms");
}
BENCHMARK(BM_PredictionWindow)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PredictionDialogYear(benchmark::State &state)
{
    Desk desk;
    if (desk.error) {
        state.SkipWithError(desk.error);
        return;
    }
    qv::desk::CYosouDlg dialog(&desk.main());
    if (dialog.Init() != 1 || dialog.years()->count() < 2) {
        state.SkipWithError("no years of race cards");
        return;
    }
    // The newest year holds the cards; the one before is empty.
    const int cards = dialog.years()->currentIndex();
    const int other = cards == 0 ? 1 : 0;
    for (auto _ : state) {
        state.PauseTiming();
        dialog.years()->setCurrentIndex(other);
        state.ResumeTiming();
        dialog.years()->setCurrentIndex(cards);
    }
    state.counters["days"] = dialog.days()->count();
    state.SetLabel("change to the year of the race cards, lists refilled; goal: under 100 ms");
}
BENCHMARK(BM_PredictionDialogYear)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return bench::qt_benchmark_main(argc, argv); }
