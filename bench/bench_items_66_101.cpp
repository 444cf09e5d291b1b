// The item calculators of items 66 to 101 with their texts on one race of
// 16 runners of the generated ten-year race database (race_bench_database.h),
// the horse, jockey and stable runs of the race loaded beforehand, so that
// only item time is measured (goal: under 1 ms for all 101 items; these are
// 36 of them), with texts and in ranks-only mode; for comparison the
// loading of those runs alone.
//
//   build/bench/bench_items_66_101 [--benchmark_filter=...]
#include "bench/race_bench_database.h"
#include "qvbase/qvbase.h"
#include "qvmodel/theory/ZCalcTheory.h"
#include "qvmodel/theory/ZTheories.h"
#include "qvmodel/theory/ZTheory.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using rm = qv::base::rec::racermrec;

// A calculator whose lists are loaded apart from its items.
class ItemBench : public ZCalcTheory {
public:
    using ZCalcTheory::ZCalcTheory;
    bool find(const std::string &code)
    {
        bool card = false;
        return searchrace(code, card, 0, nullptr) == 0;
    }
    void load()
    {
        deletevector();
        horsesearch();
        jockeysearch(24);
        stablesearch(24);
    }
    int runners() const { return horsecount; }
    // Each call counts afresh, as the item's first call over a race does.
    void run(ZTheory *theory, int index, int *ranks, bool ranksonly)
    {
        forgetplacecounts();
        calc(theory, index, ranks, ranksonly);
    }
};

// The code of the last race of 16 runners in the last season; "" without one.
std::string race_of_16()
{
    static std::string code = [] {
        if (!bench::races::open_database())
            return std::string();
        qv::Block races(get_race2cmd_nk("TF=20220101&TT=20221231"));
        qv::Records<const rm> rows(races);
        for (int i = rows.size() - 1; i >= 0; --i)
            if (rows[i].number(rm::TOSU) == 16)
                return std::string(rows[i].data(), 12);
        return std::string();
    }();
    return code;
}

// The 36 items with their default parameters, eight to a theory.
std::vector<ZTheory> theories()
{
    std::vector<ZTheory> out;
    for (int no = 66; no <= 101; ++no) {
        if ((no - 66) % ZTheory::kMaxItems == 0)
            out.emplace_back();
        int p1 = 0, p2 = 0;
        ZTheories::getdefault(ZTheories::getitemofst(no), p1, p2);
        out.back().additem(no, 10, p1, p2);
    }
    return out;
}

#define NEED_RACE(state, calc)                                                                                         \
    std::string code = race_of_16();                                                                                   \
    ItemBench calc(nullptr);                                                                                           \
    if (code.empty() || !calc.find(code) || calc.runners() != 16) {                                                    \
        state.SkipWithError("no race of 16 runners in the benchmark database");                                        \
        return;                                                                                                        \
    }

// Normal mode (range 0) and ranks-only mode (range 1), as the theory
// search runs the items.
void BM_Items66To101OnARaceOf16(benchmark::State &state)
{
    NEED_RACE(state, calc);
    calc.load();
    std::vector<ZTheory> list = theories();
    const bool ranksonly = state.range(0) != 0;
    int ranks[ZCalcTheory::kRunners] = {};
    for (auto _ : state)
        for (ZTheory &t : list)
            for (int i = 0; i < t.getitemcount(); ++i) {
                calc.run(&t, i, ranks, ranksonly);
                benchmark::DoNotOptimize(ranks[0]);
            }
    state.SetLabel("goal: under 1 ms for all 101 items");
}
BENCHMARK(BM_Items66To101OnARaceOf16)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LoadingTheRunsOfARaceOf16(benchmark::State &state)
{
    NEED_RACE(state, calc);
    for (auto _ : state)
        calc.load();
    state.SetLabel("comparison, no goal");
}
BENCHMARK(BM_LoadingTheRunsOfARaceOf16)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
