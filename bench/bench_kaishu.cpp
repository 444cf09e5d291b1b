// The recovery-rate run and window over the generated ten-year database
// (race_bench_database.h), 1,000 races spread over its last season and an
// eight-item theory:
// - the run through the progress dialog (its callback, repaint and event
//   pumping, and the race-by-race record the intervals stand on) against
//   ZKaishu::exec alone on the same races; goal: the window adds at most 2 %;
//   beside it the record alone (ZOutcomeKaishu without the dialog); five
//   rounds, the three in turn, the order alternating;
// - the cancel clicked at a random moment of a run, posted from another
//   thread as a click the event loop has not seen: the time to the run's
//   return, beside the time a run takes to end after its callback said
//   stop and the races' times; goal: within one race;
// - the recovery-rate window of a 1,000-race run with about 300 hits, from
//   its frame made to its window shown; goal: under 100 ms.
// Offscreen unless QT_QPA_PLATFORM says otherwise. ASCII only (Qt).
#include "bench/desk_bench.h"
#include "bench/bench_theories.h"
#include "qvdesk/kaishu_dlg.h"
#include "qvdesk/kaishu_frame.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/view_tab.h"
#include "qvbase/qvbase.h"
#include "qvmodel/theory/ZKaishu.h"
#include "qvmodel/theory/ZOutcomeKaishu.h"
#include "qvmodel/theory/ZTheory.h"
#include "qvmodel/theory/ZTheoryResult.h"
#include "qvoption/qvoption.h"
#include "bench/qt_bench_main.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench::desk::clock_type;
using bench::desk::median;
using bench::desk::ms;
using namespace qv::desk;

constexpr int kRaces = 1000;

// The program, and the codes of 1,000 races spread over the last season.
struct Desk {
    bench::desk::Desk &program;
    CQvDeskApp &app;
    std::string codes;
    bool ok = false;
    Desk() : program(bench::desk::program("kaishu")), app(program.app)
    {
        if (!program.ok)
            return;
        qv::Block races(get_race2cmd_nk("TF=20220101&TT=20221231"));
        const int n = races.count();
        for (int i = 0; n > 0 && i < kRaces; ++i)
            codes.append(races.record(static_cast<int>(static_cast<long long>(i) * n / kRaces)), 12);
        ok = codes.size() == 12u * kRaces;
    }
};

Desk &desk()
{
    static Desk *d = new Desk;
    return *d;
}

#define NEED_DESK(state, d)                                                                                            \
    Desk &d = desk();                                                                                                  \
    if (!d.ok) {                                                                                                       \
        state.SkipWithError("no benchmark database");                                                                  \
        return;                                                                                                        \
    }

// ZKaishu alone, or the race-by-race record without the dialog
// (ZOutcomeKaishu), over the races with the options' bets.
template <class Run> double plain_run(Desk &d, ZTheory &theory)
{
    const COptionProperty options;
    Run run(&d.app.m_db);
    const auto start = clock_type::now();
    run.exec(&theory, options.m_BuyB, options.m_KaimeNewt, kRaces, d.codes.c_str());
    return ms(clock_type::now() - start);
}

double window_run(Desk &d, ZTheory &theory, int &result)
{
    ZOutcomeKaishu run(&d.app.m_db);
    CKaishuProgressDlg *current = nullptr;
    const auto start = clock_type::now();
    result = RunWithProgress(d.app.main_frame(), run, &theory, d.codes, current);
    return ms(clock_type::now() - start);
}

double race_ms = 0; // the direct run's median time a race, for the cancel's goal

void BM_RunThroughTheProgressDialog(benchmark::State &state)
{
    NEED_DESK(state, d);
    ZTheory theory = bench::simulation_theory();
    std::vector<double> direct, window, record, ratios, record_ratios;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            double a = 0, b = 0, c = 0;
            int rc = 0;
            if (round % 2 == 0) {
                a = plain_run<ZKaishu>(d, theory);
                b = window_run(d, theory, rc);
                c = plain_run<ZOutcomeKaishu>(d, theory);
            } else {
                c = plain_run<ZOutcomeKaishu>(d, theory);
                b = window_run(d, theory, rc);
                a = plain_run<ZKaishu>(d, theory);
            }
            if (rc != 0)
                state.SkipWithError("the run failed");
            direct.push_back(a);
            window.push_back(b);
            record.push_back(c);
            ratios.push_back(b / a);
            record_ratios.push_back(c / a);
        }
    }
    race_ms = median(direct) / kRaces;
    state.counters["direct_ms"] = median(direct);
    state.counters["window_ms"] = median(window);
    state.counters["added_pct"] = (median(ratios) - 1) * 100;
    state.counters["record_ms"] = median(record);
    state.counters["record_added_pct"] = (median(record_ratios) - 1) * 100;
    state.counters["ms_per_race"] = race_ms;
    state.SetLabel("goal: the window adds <= 2 % (added_pct, median of 5 interleaved rounds)");
}
BENCHMARK(BM_RunThroughTheProgressDialog)->Unit(benchmark::kMillisecond)->Iterations(1);

// The times between the callbacks of a direct run: how long each race takes.
std::vector<double> race_times;
clock_type::time_point last_callback;
int time_races(int, int, const char *)
{
    const auto now = clock_type::now();
    race_times.push_back(ms(now - last_callback));
    last_callback = now;
    return 1;
}

// A direct run cancelled by its callback at race stop_at: when it said so.
int stop_at = 0;
clock_type::time_point stopped_at;
int stop_races(int a, int, const char *)
{
    if (a < stop_at)
        return 1;
    stopped_at = clock_type::now();
    return 0;
}

void BM_CancelAtARandomMoment(benchmark::State &state)
{
    NEED_DESK(state, d);
    ZTheory theory = bench::simulation_theory();
    {
        const COptionProperty options;
        ZKaishu k(&d.app.m_db);
        k.setcallback(time_races);
        race_times.clear();
        last_callback = clock_type::now();
        k.exec(&theory, options.m_BuyB, options.m_KaimeNewt, kRaces, d.codes.c_str());
        if (!race_times.empty())
            race_times.erase(race_times.begin());
    }
    std::mt19937 random(7);
    std::vector<double> latency, teardown;
    int stopped = 0;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            ZOutcomeKaishu run(&d.app.m_db);
            CKaishuProgressDlg *current = nullptr;
            clock_type::time_point posted{};
            const int wait = std::uniform_int_distribution<int>(1500, 4000)(random);
            // The click arrives as the user's would: queued, whatever the run
            // is doing.
            std::thread clicker([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(wait));
                posted = clock_type::now();
                QMetaObject::invokeMethod(
                    qApp,
                    [&] {
                        if (current)
                            current->cancel_button()->click();
                    },
                    Qt::QueuedConnection);
            });
            const int rc = RunWithProgress(d.app.main_frame(), run, &theory, d.codes, current);
            const auto end = clock_type::now();
            clicker.join();
            QCoreApplication::processEvents();
            if (rc == 1) {
                ++stopped;
                latency.push_back(ms(end - posted));
            }
            // What a run does after its callback said stop, apart from the
            // dialog: the simulation's own end.
            const COptionProperty options;
            ZKaishu k(&d.app.m_db);
            stop_at = std::uniform_int_distribution<int>(300, 800)(random);
            k.setcallback(stop_races);
            k.exec(&theory, options.m_BuyB, options.m_KaimeNewt, kRaces, d.codes.c_str());
            teardown.push_back(ms(clock_type::now() - stopped_at));
        }
    }
    state.counters["latency_ms"] = median(latency);
    state.counters["latency_max_ms"] = latency.empty() ? 0 : *std::max_element(latency.begin(), latency.end());
    state.counters["teardown_ms"] = median(teardown);
    state.counters["race_median_ms"] = median(race_times);
    state.counters["race_max_ms"] = race_times.empty() ? 0 : *std::max_element(race_times.begin(), race_times.end());
    state.counters["cancelled"] = stopped;
    state.SetLabel("goal: honoured within one race (latency_max_ms <= race_max_ms)");
}
BENCHMARK(BM_CancelAtARandomMoment)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WindowOfARunWith300Hits(benchmark::State &state)
{
    NEED_DESK(state, d);
    // One item over the place pool: about 300 hits.
    ZTheory theory;
    theory.settitle("bench");
    theory.additem(1, 100, 0, 5);
    ZTheoryOption options[5];
    ZTheoryResult::defaultoptions(options);
    CFindPageFrame from;
    from.m_nPageKind = 4;
    from.m_nResultCount = kRaces;
    from.m_aConditionLines.assign(22, "");
    std::vector<double> opened, listed;
    int hits = 0;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            auto run = std::make_unique<ZOutcomeKaishu>(&d.app.m_db);
            run->exec(&theory, ZTheoryResult::kPlace, options, kRaces, d.codes.c_str());
            hits = run->getkaishu() ? run->getkaishu()->gettekicnt() : 0;
            const auto start = clock_type::now();
            auto *frame = new CKaishuFrame(std::move(run));
            if (!frame->SetSearchResult(from)) {
                delete frame;
                state.SkipWithError("no window");
                return;
            }
            d.app.main_frame()->CreateChild(frame);
            QCoreApplication::processEvents();
            opened.push_back(ms(clock_type::now() - start));
            const auto tab = clock_type::now();
            frame->view()->tabs().setCurrentIndex(3);
            QCoreApplication::processEvents();
            listed.push_back(ms(clock_type::now() - tab));
            d.app.main_frame()->mdi()->closeAllSubWindows();
            QCoreApplication::processEvents();
        }
    }
    state.counters["open_ms"] = median(opened);
    state.counters["hit_tab_ms"] = median(listed);
    state.counters["hits"] = hits;
    state.SetLabel("goal: < 100 ms (median of 5)");
}
BENCHMARK(BM_WindowOfARunWith300Hits)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv) { return bench::qt_benchmark_main(argc, argv); }
