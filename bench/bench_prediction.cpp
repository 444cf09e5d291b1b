// The prediction of one race over the generated ten-year race database (see
// race_bench_database.h): a theory of eight items (the horse's own runs, the
// jockey, the trainer and the sire) scored over a 16-runner race of the last
// season whose past runs are loaded, with the item texts the prediction
// window shows (goal: under 1 ms apart from the database); for comparison
// the whole exec, which finds the race and loads the runs from the database.
//
//   build/bench/bench_prediction [--benchmark_filter=...]
#include "bench/race_bench_database.h"
#include "bench/bench_theories.h"
#include "qvmodel/theory/ZCalcTheory.h"
#include "qvmodel/theory/ZTheory.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The calculator with its race and every past-run list loaded once, so that
// the items and the scores can run again without the database.
class Loaded : public ZCalcTheory {
public:
    using ZCalcTheory::ZCalcTheory;

    bool load(const std::string &code, int months)
    {
        bool card = false;
        if (searchrace(code, card, 0, nullptr) != 0)
            return false;
        horsesearch();
        jockeysearch(months);
        stablesearch(months);
        siresearch(months, false);
        return true;
    }
    int runners() const { return horsecount; }
    // The runs loaded: of the horses, the jockeys, the stables, the sires.
    std::size_t runs(int kind) const
    {
        std::size_t n = 0;
        for (int i = 0; i < kRunners; ++i)
            n += kind == 0   ? horseruns[i].size()
                 : kind == 1 ? jockeyruns[i].size()
                 : kind == 2 ? stableruns[i].size()
                             : sireruns[i].size();
        return n;
    }
    // The items of the theory over the loaded lists, then the scores; values
    // break the last ties, so that no forecast is read.
    void score(ZTheory *theory)
    {
        static const int values[kRunners] = {};
        forgetplacecounts();
        for (int i = 0; i < theory->getitemcount(); ++i)
            calc(theory, i, getresult()->itemrank[i], false);
        scoreresult(theory, values);
    }
};

// The last 16-runner race of the last season.
const std::string *race_of_sixteen()
{
    static std::string code;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (bench::races::open_database())
            for (const qv::datagen::Race &r : bench::races::last_season().races)
                if (r.runners.size() == 16)
                    code = r.key.race_code();
    }
    return code.empty() ? nullptr : &code;
}

#define NEED_RACE(state, code)                                                                                         \
    const std::string *code = race_of_sixteen();                                                                       \
    if (!code) {                                                                                                       \
        state.SkipWithError("no benchmark database");                                                                  \
        return;                                                                                                        \
    }

void BM_EightItemsOverALoadedRace(benchmark::State &state)
{
    NEED_RACE(state, code);
    ZTheory theory = bench::prediction_theory();
    Loaded calc(nullptr);
    if (!calc.load(*code, 24) || calc.runners() != 16) {
        state.SkipWithError("race not found");
        return;
    }
    for (auto _ : state) {
        calc.score(&theory);
        benchmark::DoNotOptimize(calc.getresult()->score);
    }
    state.counters["runners"] = calc.runners();
    const char *kinds[4] = {"horse_runs", "jockey_runs", "stable_runs", "sire_runs"};
    for (int k = 0; k < 4; ++k)
        state.counters[kinds[k]] = static_cast<double>(calc.runs(k));
    state.SetLabel("goal: under 1 ms");
}
BENCHMARK(BM_EightItemsOverALoadedRace)->Unit(benchmark::kMicrosecond);

void BM_ExecWithTheDatabase(benchmark::State &state)
{
    NEED_RACE(state, code);
    ZTheory theory = bench::prediction_theory();
    ZCalcTheory calc(nullptr);
    for (auto _ : state)
        if (calc.exec(&theory, *code, 0, 0, nullptr, false) != 0)
            state.SkipWithError("race not found");
    state.SetLabel("comparison, no goal");
}
BENCHMARK(BM_ExecWithTheDatabase)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
