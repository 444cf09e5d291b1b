// The result builders of a batch prediction over the generated ten-year race
// database (see race_bench_database.h): 100 race cards of the last season,
// one theory each, every runner ranked and 30 bets a race. The detailed
// text reads each race's card, runners and odds once (goal: under 500 ms for
// 100 races); the newspaper records (goal: under 50 ms for 100 races); the
// plain text for comparison.
//
//   build/bench/bench_batch [--benchmark_filter=...]
#include "bench/race_bench_database.h"
#include "qvbatch/builders.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using qv::batch::BatchResult;

// 100 results over the last season's race cards, or none without the database.
const std::vector<BatchResult> &hundred_results()
{
    static std::vector<BatchResult> results;
    static bool tried = false;
    if (tried)
        return results;
    tried = true;
    if (!bench::races::open_database() || !bench::races::ensure_race_cards())
        return results;
    const auto &races = bench::races::last_season().races;
    std::size_t step = std::max<std::size_t>(races.size() / 100, 1);
    for (std::size_t i = 0; i < races.size() && results.size() < 100; i += step) {
        BatchResult r{};
        std::string code = races[i].key.race_code();
        std::memcpy(r.racecode, code.data(), 12);
        std::snprintf(r.theoryname, sizeof r.theoryname, "theory");
        std::snprintf(r.racetext, sizeof r.racetext, "%s", code.c_str());
        r.bettype = static_cast<int>(results.size() % qv::batch::kBetTypes);
        int n = static_cast<int>(races[i].runners.size());
        for (int j = 0; j < n && j < BatchResult::kRanks; ++j)
            r.ranks[j] = j + 1;
        r.count = 30;
        for (int b = 0; b < r.count; ++b)
            r.bets[b] = r.bettype == qv::batch::kTrio ? 10203 : r.bettype == qv::batch::kBracket ? 12 : 102;
        results.push_back(r);
    }
    return results;
}

#define NEED_RESULTS(state, results)                                                                                   \
    std::vector<BatchResult> results = hundred_results();                                                              \
    if (results.size() != 100) {                                                                                       \
        state.SkipWithError("no benchmark database");                                                                  \
        return;                                                                                                        \
    }

void BM_DetailedTextOf100Races(benchmark::State &state)
{
    NEED_RESULTS(state, results);
    qv::batch::MarkTable marks = qv::batch::default_marks();
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::batch::make_detailed_text(results, marks));
    state.SetLabel("goal: under 500 ms");
}
BENCHMARK(BM_DetailedTextOf100Races)->Unit(benchmark::kMillisecond);

void BM_NewspaperRecordsOf100Races(benchmark::State &state)
{
    NEED_RESULTS(state, results);
    qv::batch::MarkTable marks = qv::batch::default_marks();
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::batch::make_paper_records(results, marks));
    state.SetLabel("goal: under 50 ms");
}
BENCHMARK(BM_NewspaperRecordsOf100Races)->Unit(benchmark::kMillisecond);

void BM_PlainTextOf100Races(benchmark::State &state)
{
    NEED_RESULTS(state, results);
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::batch::make_plain_text(results));
    state.SetLabel("comparison, no goal");
}
BENCHMARK(BM_PlainTextOf100Races)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
