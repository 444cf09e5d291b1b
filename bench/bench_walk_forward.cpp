// The figures judged on races they did not see:
//  - the bootstrap of a recovery rate, 1,000 resamples over 34,000 races
//    (goal: under 200 ms), and the paired bootstrap of a difference;
//  - a walk-forward of the ten generated seasons (race_bench_database.h):
//    40 steps of 24 fitted and 2 tested months, a search of 50 genomes ×
//    30 generations per step on every core, each step's theory and the
//    favourite replayed on its test races (goal: under 10 minutes). It
//    needs the ranks of every race of the ten seasons, kept in QV_BENCH_DIR
//    as walk_forward_ranks.dat (computed once, some 15 minutes), and runs
//    with QV_BENCH_WALK=1 (QV_BENCH_THREADS=n: n threads a search).
//
//   build/bench/bench_walk_forward [--benchmark_filter=...]
#include "bench/race_bench_database.h"
#include "qvbase/qvbase.h"
#include "qvmodel/theory/ZRateInterval.h"
#include "qvmodel/theory/ZTheoryMaker.h"
#include "qvmodel/theory/ZWalkForward.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <time.h>

namespace {

// Seconds of the monotonic clock (<chrono> does not build with the CP932
// execution character set).
double now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

constexpr std::size_t kRaces = 34000;

// Win bets of one ticket a race: a hit in about a fifth of the races, paying
// 110 to 689 yen, so that they return about 80 % (seeded, the same every run).
void outcomes(std::vector<std::int64_t> &stake, std::vector<std::int64_t> &payout)
{
    stake.assign(kRaces, 100);
    payout.assign(kRaces, 0);
    std::uint64_t x = 2025;
    for (std::size_t i = 0; i < kRaces; ++i) {
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        if ((x >> 33) % 5 == 0)
            payout[i] = 110 + static_cast<std::int64_t>((x >> 20) % 580);
    }
}

void BM_BootstrapOf34000Races(benchmark::State &state)
{
    std::vector<std::int64_t> stake, payout;
    outcomes(stake, payout);
    ZInterval i;
    for (auto _ : state) {
        i = ZRateInterval::recovery(stake, payout, 1);
        benchmark::DoNotOptimize(i);
    }
    state.counters["rate"] = i.rate;
    state.counters["low"] = i.low;
    state.counters["high"] = i.high;
    state.SetLabel("goal: < 200 ms for 1,000 resamples over 34,000 races");
}
BENCHMARK(BM_BootstrapOf34000Races)->Unit(benchmark::kMillisecond);

void BM_PairedBootstrapOf34000Races(benchmark::State &state)
{
    std::vector<std::int64_t> stake, payout, other;
    outcomes(stake, payout);
    other = payout;
    std::rotate(other.begin(), other.begin() + 7, other.end());
    ZInterval i;
    for (auto _ : state) {
        i = ZRateInterval::difference(stake, payout, stake, other, 1);
        benchmark::DoNotOptimize(i);
    }
    state.SetLabel("comparison: the theory against the favourite on the same races");
}
BENCHMARK(BM_PairedBootstrapOf34000Races)->Unit(benchmark::kMillisecond);

void BM_WalkForwardOfTenSeasons(benchmark::State &state)
{
    if (!std::getenv("QV_BENCH_WALK")) {
        state.SkipWithError("set QV_BENCH_WALK=1 (needs the ranks of every race of the ten seasons)");
        return;
    }
    if (!bench::races::open_database()) {
        state.SkipWithError("no benchmark database");
        return;
    }
    const char *dir = std::getenv("QV_BENCH_DIR");
    const std::string file = std::string(dir ? dir : ".") + "/walk_forward_ranks.dat";
    ZTheoryMaker ranked(nullptr);
    if (!ranked.load(file.c_str())) {
        qv::Block races(get_race2cmd_nk("TF=19000101&TT=99991231"));
        std::string codes;
        for (int i = 0; i < races.count(); ++i)
            codes.append(races.record(i), 12);
        std::fprintf(stderr, "ranking %d races for every candidate ...\n", races.count());
        ranked.setrace(races.count(), codes.c_str());
        ranked.setcallback([](int race, int races, const char *, int, double, double) {
            if (race > 0 && race % 1000 == 0)
                std::fprintf(stderr, "  %d of %d\n", race, races);
            return 1;
        });
        ranked.calc();
        ranked.setcallback(nullptr);
        if (!ranked.isready() || !ranked.save(file.c_str())) {
            state.SkipWithError("the races could not be ranked and kept");
            return;
        }
    }
    ZWalkForwardSettings s;
    s.fitmonths = 24, s.testmonths = 2, s.stepmonths = 2;
    s.maxsteps = 40;
    s.generations = 30;
    // Every core, unless QV_BENCH_THREADS asks fewer (a machine shared with others).
    const char *threads = std::getenv("QV_BENCH_THREADS");
    s.threads = threads ? std::atoi(threads) : 0;
    s.seed = 2025;
    s.workdir = dir ? dir : ".";
    ZWalkForward walk(nullptr);
    walk.setprogress([](const ZWalkForwardProgress &p) {
        if (p.generation == 0 && p.race == 0)
            std::fprintf(stderr, "  step %d of %d\n", p.step, p.steps);
        return true;
    });
    int rc = 0;
    const double start = now();
    for (auto _ : state)
        rc = walk.exec(ranked, s);
    const double seconds = now() - start;
    if (rc != 0) {
        state.SkipWithError(walk.getfault().c_str());
        return;
    }
    state.counters["steps"] = static_cast<double>(walk.getrows().size());
    state.counters["seconds"] = seconds;
    state.counters["pooled_test_recovery"] = walk.pooled().rate;
    state.counters["pooled_favourite"] = walk.pooledfavourite().rate;
    state.counters["threads"] = s.threads;
    state.SetLabel("goal: < 600 s for 40 steps of a 50 x 30 search on every core");
}
BENCHMARK(BM_WalkForwardOfTenSeasons)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
