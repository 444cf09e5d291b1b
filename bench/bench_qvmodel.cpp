// The race data objects over the generated ten-year race database (see
// race_bench_database.h): the list rows of a ten-year race search result of
// about 35,000 races, held by value in one vector as a search keeps them
// (goal: under 20 ms); for comparison the same rows each on the heap, and
// the texts a result grid reads of every row.
//
//   build/bench/bench_qvmodel [--benchmark_filter=...]
#include "race_bench_database.h"
#include "qvbase/qvbase.h"
#include "qvmodel/ZRaceList.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using rm = qv::base::rec::racermrec;

// Every race of the ten seasons, as the detailed race search reads them.
const qv::Block &ten_years()
{
    static qv::Block races;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (bench::races::open_database())
            races.reset(get_race2cmd_nk("TF=20130101&TT=20221231"));
    }
    return races;
}

#define NEED_RACES(state, races)                                                                                       \
    const qv::Block &races = ten_years();                                                                              \
    if (!races || races.count() == 0) {                                                                                \
        state.SkipWithError("no benchmark database");                                                                  \
        return;                                                                                                        \
    }

const _tagRACERMREC *race_of(qv::ConstRecord r) { return reinterpret_cast<const _tagRACERMREC *>(r.data()); }

std::vector<ZRaceList> rows_of(const qv::Block &races)
{
    std::vector<ZRaceList> rows;
    rows.reserve(static_cast<std::size_t>(races.count()));
    for (qv::ConstRecord r : qv::Records<const rm>(races))
        rows.emplace_back(nullptr, race_of(r), true);
    return rows;
}

void BM_RaceRowsOfATenYearSearch(benchmark::State &state)
{
    NEED_RACES(state, races);
    for (auto _ : state) {
        std::vector<ZRaceList> rows = rows_of(races);
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["races"] = races.count();
    state.SetLabel("goal: under 20 ms");
}
BENCHMARK(BM_RaceRowsOfATenYearSearch)->Unit(benchmark::kMillisecond);

// The same rows allocated one by one: what holding them by pointer costs.
void BM_RaceRowsEachOnTheHeap(benchmark::State &state)
{
    NEED_RACES(state, races);
    for (auto _ : state) {
        std::vector<std::unique_ptr<ZRaceList>> rows;
        rows.reserve(static_cast<std::size_t>(races.count()));
        for (qv::ConstRecord r : qv::Records<const rm>(races))
            rows.push_back(std::make_unique<ZRaceList>(nullptr, race_of(r), true));
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["races"] = races.count();
    state.SetLabel("comparison, no goal");
}
BENCHMARK(BM_RaceRowsEachOnTheHeap)->Unit(benchmark::kMillisecond);

// What the result grid asks of every row, for the scale of the row texts
// beside their construction (a grid asks only for the rows it shows).
void BM_GridTextsOfEveryRow(benchmark::State &state)
{
    NEED_RACES(state, races);
    std::vector<ZRaceList> rows = rows_of(races);
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const ZRaceList &r : rows)
            bytes += r.getskaisai().size() + r.getname().size() + r.getdistance().size() + r.gettan().size() +
                     r.getwide1h().size() + r.getsanren().size();
    }
    state.counters["races"] = races.count();
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetLabel("comparison, no goal");
}
BENCHMARK(BM_GridTextsOfEveryRow)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
