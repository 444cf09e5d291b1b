// The result totals over about 100,000 runs of the generated ten-year race
// database (see race_bench_database.h): each of the 21 categories counted
// once the runs are loaded, with the no-limit filter the window sets before
// every category (goal: under 100 ms per category); for scale, the load of
// the runs of a runner search into the totals (sort and horse entries).
//
//   build/bench/bench_result_totals [--benchmark_filter=...]
#include "bench/race_bench_database.h"
#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/totals/ZResultTotal.h"
#include "qvmodel/search/ZSearchDetailRace.h"
#include "qvmodel/search/ZSearchRaceHorse.h"

#include <benchmark/benchmark.h>

namespace {

// The runs of two years of races (about 100,000), fetched once by a runner
// search and loaded into the totals.
struct Runs {
    ZHorseDB db;
    ZSearchDetailRace races{&db};
    ZSearchRaceHorse search{&db};
    ZResultTotal total{&db};
    bool ready = false;

    Runs()
    {
        if (!bench::races::open_database())
            return;
        _tagZDetailRaceInfo two_years{};
        two_years.date = {20130101, 20150110, 1023, 0};
        if (races.setparam(0, &two_years, nullptr, nullptr, nullptr, nullptr, 0, 0) != 0)
            return;
        search.addparam(races.getparam(), 0);
        ready = search.search(1) > 0 && total.setcondition(&search) == 0 && total.getracecount() > 0;
    }
};

Runs &runs()
{
    static Runs *r = new Runs; // lives to the end of the program
    return *r;
}

#define NEED_RUNS(state, r)                                                                                            \
    Runs &r = runs();                                                                                                  \
    if (!r.ready) {                                                                                                    \
        state.SkipWithError("no benchmark database");                                                                  \
        return;                                                                                                        \
    }

void BM_ResultTotalsCategory(benchmark::State &state)
{
    NEED_RUNS(state, r);
    const int category = static_cast<int>(state.range(0));
    for (auto _ : state) {
        r.total.setfilter(0, 0, -1, 0, 0, 511, 7);
        if (r.total.exec(category) != 0)
            state.SkipWithError("the category failed");
    }
    state.counters["runs"] = r.total.getracecount();
    state.counters["rows"] = r.total.getresultcount();
    state.SetLabel("goal: under 100 ms");
}
BENCHMARK(BM_ResultTotalsCategory)->DenseRange(0, 20)->Unit(benchmark::kMillisecond);

void BM_ResultTotalsLoadingARunnerSearch(benchmark::State &state)
{
    NEED_RUNS(state, r);
    for (auto _ : state)
        if (r.total.setcondition(&r.search) != 0)
            state.SkipWithError("the load failed");
    state.counters["runs"] = r.total.getracecount();
    state.SetLabel("comparison, no goal");
}
BENCHMARK(BM_ResultTotalsLoadingARunnerSearch)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
