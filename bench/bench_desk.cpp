// The main program's shell: the start-up to the main window over the
// generated ten-year database (race_bench_database.h; goal: under 1 s), an
// open request that activates an open window (goal: under 5 ms) and the
// enable refresh of every command (goal: under 1 ms). Offscreen unless
// QT_QPA_PLATFORM says otherwise; the root and settings are made in
// $QV_BENCH_DIR (default: the current folder).
#include "bench/race_bench_database.h"
#include "qvdesk/app.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/open_request.h"
#include "qvdesk/qv_frame.h"
#include "bench/qt_bench_main.h"
#include "qvstore/qvstore.h"

#include <QCoreApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// A root over the benchmark database: dbf/zxdba.mdb links to it.
bool make_root()
{
    static int ready = -1;
    if (ready >= 0)
        return ready == 1;
    ready = 0;
    if (!bench::races::open_database())
        return false;
    QVB_end();
    if (bench::races::program_root("desk").empty())
        return false;
    ready = 1;
    return true;
}

class BenchFrame : public CQvFrame {
public:
    bool LoadFromCode(const char *code) override
    {
        m_nKind = qv::desk::kKindHorse;
        m_strKey = code;
        m_strTitle = code;
        return true;
    }
};

void BM_StartUpToTheMainWindow(benchmark::State &state)
{
    if (!make_root()) {
        state.SkipWithError("no benchmark database");
        return;
    }
    for (auto _ : state) {
        qv::desk::CQvDeskApp app;
        if (!app.InitInstance()) {
            state.SkipWithError("the start-up failed");
            return;
        }
        if (!QTest::qWaitForWindowExposed(app.main_frame(), 5000)) {
            state.SkipWithError("the main window was not shown");
            app.ExitInstance();
            return;
        }
        state.PauseTiming();
        app.main_frame()->close();
        app.ExitInstance();
        state.ResumeTiming();
    }
    state.SetLabel("goal: under 1000 ms");
}
BENCHMARK(BM_StartUpToTheMainWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

// A started program with 20 horse windows open.
struct OpenDesk {
    qv::desk::CQvDeskApp app;
    bool ok = false;
    OpenDesk()
    {
        if (!make_root() || !app.InitInstance())
            return;
        app.register_kind(qv::desk::kKindHorse, [] { return new BenchFrame; });
        for (int i = 0; i < 20; ++i)
            app.main_frame()->open(qv::desk::OpenChild::horse(code(i).c_str()));
        QCoreApplication::processEvents();
        ok = app.main_frame()->frames().size() == 20;
    }
    ~OpenDesk() { app.ExitInstance(); }
    static std::string code(int i) { return std::to_string(2000000 + i); }
};

void BM_RequestActivatesAnOpenWindow(benchmark::State &state)
{
    OpenDesk desk;
    if (!desk.ok) {
        state.SkipWithError("the start-up failed");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        const std::string code = OpenDesk::code(i++ % 20);
        benchmark::DoNotOptimize(desk.app.main_frame()->open(qv::desk::OpenChild::horse(code.c_str())));
        QCoreApplication::processEvents();
    }
    state.SetLabel("20 windows open; goal: under 5 ms");
}
BENCHMARK(BM_RequestActivatesAnOpenWindow)->Unit(benchmark::kMillisecond);

void BM_EnableRefresh(benchmark::State &state)
{
    OpenDesk desk;
    if (!desk.ok) {
        state.SkipWithError("the start-up failed");
        return;
    }
    for (auto _ : state)
        desk.app.main_frame()->refresh_commands();
    state.SetLabel("every command, a window active; goal: under 1 ms");
}
BENCHMARK(BM_EnableRefresh)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) { return bench::qt_benchmark_main(argc, argv); }
