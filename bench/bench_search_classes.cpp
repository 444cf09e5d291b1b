// The search classes over the generated ten-year race database (see
// race_bench_database.h): the detailed race search of ten years, its rows
// made and sorted (goal: under 100 ms), and the runner search counting the
// runs of a race condition, about 100,000 of them (goal: under 100 ms). For
// scale, the race lookup the detailed search runs, alone.
//
//   build/bench/bench_search_classes [--benchmark_filter=...]
#include "race_bench_database.h"
#include "qvbase/qvbase.h"
#include "qvmodel/ZHorseDB.h"
#include "qvmodel/ZSearchDetailRace.h"
#include "qvmodel/ZSearchRaceHorse.h"

#include <benchmark/benchmark.h>

namespace {

bool open_database()
{
    static int state = 0; // 0 not tried, 1 open, -1 failed
    if (state == 0)
        state = bench::races::open_database() ? 1 : -1;
    return state > 0;
}

#define NEED_DATABASE(state)                                                                                           \
    if (!open_database()) {                                                                                            \
        state.SkipWithError("no benchmark database");                                                                  \
        return;                                                                                                        \
    }

_tagZDetailRaceInfo period(int from, int to)
{
    _tagZDetailRaceInfo info{};
    info.date = {from, to, 1023, 0};
    return info;
}

// The searches report to a database object of their own; the benchmark
// connection is opened without one.
ZHorseDB &database()
{
    static ZHorseDB db;
    return db;
}

void BM_TenYearDetailedRaceSearch(benchmark::State &state)
{
    NEED_DATABASE(state);
    _tagZDetailRaceInfo ten_years = period(20130101, 20221231);
    ZSearchDetailRace search(&database());
    int found = 0;
    for (auto _ : state) {
        found = search.execrace(0, &ten_years, nullptr, nullptr, nullptr, nullptr, 0, 0);
        if (found <= 0)
            state.SkipWithError("no race found");
    }
    state.counters["races"] = found;
    state.SetLabel("goal: under 100 ms");
}
BENCHMARK(BM_TenYearDetailedRaceSearch)->Unit(benchmark::kMillisecond);

// The race lookup of the same search, without rows: for scale.
void BM_TenYearRaceLookupAlone(benchmark::State &state)
{
    NEED_DATABASE(state);
    int found = 0;
    for (auto _ : state) {
        qv::Block races(get_race2cmd_nk("TF=20130101&TT=20221231"));
        found = races.count();
    }
    state.counters["races"] = found;
    state.SetLabel("comparison, no goal");
}
BENCHMARK(BM_TenYearRaceLookupAlone)->Unit(benchmark::kMillisecond);

// Two years of races hold about 100,000 runs.
void BM_RunnerSearchCounting100000Runs(benchmark::State &state)
{
    NEED_DATABASE(state);
    _tagZDetailRaceInfo two_years = period(20130101, 20150110);
    ZSearchDetailRace races(&database());
    if (races.setparam(0, &two_years, nullptr, nullptr, nullptr, nullptr, 0, 0) != 0) {
        state.SkipWithError("no race condition");
        return;
    }
    ZSearchRaceHorse runs(&database());
    runs.addparam(races.getparam(), 0);
    int counted = 0;
    for (auto _ : state) {
        counted = runs.search(0);
        if (counted <= 0)
            state.SkipWithError("no run counted");
    }
    state.counters["runs"] = counted;
    state.SetLabel("goal: under 100 ms");
}
BENCHMARK(BM_RunnerSearchCounting100000Runs)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
