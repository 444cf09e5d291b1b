// The recovery-rate simulation and the genetic theory search over 1,000
// races of the generated ten-year race database (race_bench_database.h):
//  - an 8-item theory simulated over the races (goal: at most 5 ms a race,
//    database included; the items' own time apart from the database at most
//    0.5 ms a race), and for comparison the same with the runs read again
//    for every race;
//  - one genome evaluated over one race from the rank table (goal: at most
//    1 us; the floor is near 0.1 us), and a registered-items genome scored
//    race by race with its points once per genome beside the baseline that
//    works them out for every race;
//  - one generation of 50 genomes over the races on one core (goal: at most
//    40 ms) and on every core, with the results of both compared (goal:
//    identical, speed-up at least 0.7 × cores);
//  - the rank table's memory beside races × candidates × 18 bytes (goal:
//    within 10 %);
//  - the precomputed ranks of every race of the ten seasons (goal: under
//    3 minutes; on every core and on one thread; with QV_BENCH_RANK_ALL=1).
// The rank table is precomputed once and kept in QV_BENCH_DIR as a
// theory-search data file named after the number of registered items.
//
//   build/bench/bench_theory_search [--benchmark_filter=...]
#include "bench/race_bench_database.h"
#include "bench/bench_theories.h"
#include "qvbase/qvbase.h"
#include "qvmodel/theory/ZCalcTheory.h"
#include "qvmodel/theory/ZKaishu.h"
#include "qvmodel/theory/ZTheory.h"
#include "qvmodel/theory/ZTheoryMaker.h"
#include "qvmodel/theory/ZThItem.h"
#include "qvmodel/theory/ZTheoryResult.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <time.h>

namespace {

using rm = qv::base::rec::racermrec;

// Seconds of the monotonic clock (<chrono> does not build with the CP932
// execution character set).
double now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}
// Seconds of CPU time of the whole process, every thread.
double cputime()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}
constexpr int kRaces = 1000;

// 1,000 races spread over the last season, packed codes.
const std::string &race_codes()
{
    static std::string codes;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (!bench::races::open_database())
            return codes;
        qv::Block races(get_race2cmd_nk("TF=20220101&TT=20221231"));
        const int n = races.count();
        for (int i = 0; n > 0 && i < kRaces; ++i)
            codes.append(races.record(static_cast<int>(static_cast<long long>(i) * n / kRaces)), 12);
    }
    return codes;
}

#define NEED_RACES(state, codes)                                                                                       \
    const std::string &codes = race_codes();                                                                           \
    if (codes.size() != 12u * kRaces) {                                                                                \
        state.SkipWithError("no benchmark database");                                                                  \
        return;                                                                                                        \
    }

// A calculator that times its database work: the race with its runners and
// the past-run lists of each item group.
class TimedCalc : public ZCalcTheory {
public:
    static inline double database = 0; // seconds
    // The same by lookup: race, horses, sires, jockeys, stables.
    static inline double parts[5] = {};
    using ZCalcTheory::ZCalcTheory;
    static bool is_registered(int no) { return registered(no) != nullptr; }
    // Item numbers with a calculator.
    static int registered_items()
    {
        int n = 0;
        for (int no = 1; no <= 101; ++no)
            n += registered(no) != nullptr;
        return n;
    }

protected:
    template <class F> auto timed(int part, F f)
    {
        const double start = now();
        auto done = [&] {
            database += now() - start;
            parts[part] += now() - start;
        };
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            done();
        } else {
            auto r = f();
            done();
            return r;
        }
    }
    int searchrace(std::string code, bool &card, int special, tagZCalcInfo *info) override
    {
        return timed(0, [&] { return ZCalcTheory::searchrace(code, card, special, info); });
    }
    void horsesearch() override
    {
        timed(1, [&] { ZCalcTheory::horsesearch(); });
    }
    void siresearch(int months, bool ranksonly) override
    {
        timed(2, [&] { ZCalcTheory::siresearch(months, ranksonly); });
    }
    void jockeysearch(int months) override
    {
        timed(3, [&] { ZCalcTheory::jockeysearch(months); });
    }
    void stablesearch(int months) override
    {
        timed(4, [&] { ZCalcTheory::stablesearch(months); });
    }
};

class TimedKaishu : public ZKaishu {
public:
    using ZKaishu::ZKaishu;

protected:
    std::unique_ptr<ZCalcTheory> makecalc() override { return std::make_unique<TimedCalc>(nullptr); }
};

// cached: each entity's runs read once for the run (the simulation's way),
// else once per race (the baseline, as before).
void simulate(benchmark::State &state, bool cached)
{
    NEED_RACES(state, codes);
    ZTheory theory = bench::simulation_theory();
    ZTheoryOption options[5];
    ZTheoryResult::defaultoptions(options);
    double total = 0, database = 0;
    for (auto _ : state) {
        TimedCalc::database = 0;
        std::fill(std::begin(TimedCalc::parts), std::end(TimedCalc::parts), 0.0);
        TimedKaishu k(nullptr);
        k.setcacheruns(cached);
        const double start = now();
        if (k.exec(&theory, ZTheoryResult::kWin, options, kRaces, codes.c_str()) != 0)
            state.SkipWithError("the simulation failed");
        total = (now() - start) * 1000 / kRaces;
        database = TimedCalc::database * 1000 / kRaces;
        state.counters["races_counted"] = k.gettotal().racecnt;
    }
    state.counters["ms_per_race"] = total;
    state.counters["items_ms_per_race"] = total - database;
    state.counters["registered_items"] = TimedCalc::registered_items();
    const char *names[5] = {"db_race_ms", "db_horses_ms", "db_sires_ms", "db_jockeys_ms", "db_stables_ms"};
    for (int i = 0; i < 5; ++i)
        state.counters[names[i]] = TimedCalc::parts[i] * 1000 / kRaces;
    state.SetLabel(cached ? "goal: <= 5 ms/race, items apart from the database <= 0.5 ms/race"
                          : "baseline: the runs read again for every race");
}

void BM_SimulationOfAnEightItemTheory(benchmark::State &state) { simulate(state, true); }
BENCHMARK(BM_SimulationOfAnEightItemTheory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SimulationReadingRunsPerRace(benchmark::State &state) { simulate(state, false); }
BENCHMARK(BM_SimulationReadingRunsPerRace)->Unit(benchmark::kMillisecond)->Iterations(1);

// The searcher with its data over the races, from the kept file when there
// is one for the registered items.
ZTheoryMaker *searcher()
{
    static std::unique_ptr<ZTheoryMaker> maker;
    static bool tried = false;
    if (tried)
        return maker.get();
    tried = true;
    const std::string &codes = race_codes();
    if (codes.size() != 12u * kRaces)
        return nullptr;
    const char *dir = std::getenv("QV_BENCH_DIR");
    std::string file =
        std::string(dir ? dir : ".") + "/theory_search_bench_" + std::to_string(TimedCalc::registered_items()) + ".dat";
    maker = std::make_unique<ZTheoryMaker>(nullptr);
    if (!maker->load(file.c_str()) || maker->getracecount() != kRaces) {
        std::fprintf(stderr, "ranking %d races for every candidate ...\n", kRaces);
        maker->setrace(kRaces, codes.c_str());
        maker->calc();
        maker->save(file.c_str());
    }
    ZTheoryOption options[5];
    ZTheoryResult::defaultoptions(options);
    maker->setparam(ZTheoryResult::kWin, options, 1.0, 1.0);
    return maker.get();
}

// The searcher, or null with the state skipped when it has no data.
ZTheoryMaker *ready_searcher(benchmark::State &state)
{
    ZTheoryMaker *m = searcher();
    if (m && m->isready())
        return m;
    state.SkipWithError("no precomputed data");
    return nullptr;
}

// The first random genome of seed 1.
GAPARAMS random_genome(ZTheoryMaker &m)
{
    m.setseed(1);
    GAPARAMS g;
    m.gamake(&g);
    return g;
}

// Evaluates one genome over the races for as long as the state asks.
void evaluate_genome(benchmark::State &state, ZTheoryMaker &m, const GAPARAMS &g)
{
    EVALVALUE v;
    const double start = now();
    for (auto _ : state) {
        m.eval(&g, &v);
        benchmark::DoNotOptimize(v);
    }
    const double us = (now() - start) * 1e6;
    state.counters["us_per_race"] = us / (static_cast<double>(state.iterations()) * kRaces);
    state.counters["hitrate"] = v.hitrate;
    state.SetLabel("goal: <= 1 us per genome and race (floor near 0.1 us)");
}

void BM_EvaluationOfOneGenomeOverOneRace(benchmark::State &state)
{
    ZTheoryMaker *m = ready_searcher(state);
    if (!m)
        return;
    GAPARAMS g = random_genome(*m);
    evaluate_genome(state, *m, g);
}
BENCHMARK(BM_EvaluationOfOneGenomeOverOneRace)->Unit(benchmark::kMillisecond);

// The same genome scored race by race through setth_ex (with the item names)
// beside the search's own evaluation, under the same load: the comparison.
void BM_PlainScoringOfOneGenomeOverOneRace(benchmark::State &state)
{
    ZTheoryMaker *m = ready_searcher(state);
    if (!m)
        return;
    GAPARAMS g = random_genome(*m);
    int positions[8];
    _tagTHITEM items[8];
    m->gatoth(&g, positions, items);
    ZTheoryOption options[5];
    ZTheoryResult::defaultoptions(options);
    auto work = std::make_unique<ZTheoryResult>(nullptr);
    const int zeros[18] = {};
    ZKaishuTotal total;
    const double start = now();
    for (auto _ : state) {
        for (int r = 0; r < m->getracecount(); ++r) {
            const unsigned char *rows[8];
            for (int i = 0; i < 8; ++i)
                rows[i] = m->rankrow(r, positions[i]);
            int runners = 0;
            while (runners < 18 && rows[0][runners] != 0xFF)
                ++runners;
            std::string code = m->getracecode(r);
            work->setth_ex(code, items, 8, runners, rows, zeros, zeros, zeros, *m->payout(r));
            work->setkaime(ZTheoryResult::kWin, options);
            if (work->settekichu(ZTheoryResult::kWin))
                total.add(*work);
        }
        benchmark::DoNotOptimize(total);
    }
    const double us = (now() - start) * 1e6;
    state.counters["us_per_race"] = us / (static_cast<double>(state.iterations()) * kRaces);
    state.SetLabel("comparison: setth_ex with the item names, no marks or forecasts");
}
BENCHMARK(BM_PlainScoringOfOneGenomeOverOneRace)->Unit(benchmark::kMillisecond);

// A genome of the first candidates of the registered items: with most items
// not yet registered, a random genome mostly ranks nobody and every runner
// ties, which sends the scoring through all its tie-breaks.
GAPARAMS registered_genome(ZTheoryMaker &m)
{
    // Candidate indexes to ordinal codes: each code counts the candidates
    // left before the chosen one.
    std::vector<int> chosen;
    const auto &list = m.getcandidates();
    for (std::size_t i = 0; i < list.size() && chosen.size() < 8; ++i) {
        const int no = list[i].item.no;
        bool first = chosen.empty() || list[static_cast<std::size_t>(chosen.back())].item.no != no;
        if (first && TimedCalc::is_registered(no))
            chosen.push_back(static_cast<int>(i));
    }
    for (std::size_t i = 0; chosen.size() < 8; ++i)
        if (std::find(chosen.begin(), chosen.end(), static_cast<int>(i)) == chosen.end())
            chosen.push_back(static_cast<int>(i));
    GAPARAMS g;
    std::vector<int> taken;
    for (int k = 0; k < 8; ++k) {
        int code = chosen[static_cast<std::size_t>(k)];
        for (int t : taken)
            code -= t < chosen[static_cast<std::size_t>(k)];
        g.params[k] = {static_cast<std::uint16_t>(code), static_cast<std::uint8_t>(10 + 10 * k)};
        taken.push_back(chosen[static_cast<std::size_t>(k)]);
    }
    return g;
}

void BM_EvaluationOfARegisteredItemsGenome(benchmark::State &state)
{
    ZTheoryMaker *m = ready_searcher(state);
    if (!m)
        return;
    evaluate_genome(state, *m, registered_genome(*m));
}
BENCHMARK(BM_EvaluationOfARegisteredItemsGenome)->Unit(benchmark::kMillisecond);

// The registered-items genome scored race by race with its points worked out
// once (setth_points, as the search scores) and, as the baseline, again for
// every race (setth_ranks); the same races, rows and bets otherwise. Run
// with --benchmark_enable_random_interleaving for the ratio.
void score_by_race(benchmark::State &state, bool once)
{
    ZTheoryMaker *m = ready_searcher(state);
    if (!m)
        return;
    const GAPARAMS g = registered_genome(*m);
    int positions[8];
    _tagTHITEM items[8];
    m->gatoth(&g, positions, items);
    ZTheoryOption options[5];
    ZTheoryResult::defaultoptions(options);
    auto work = std::make_unique<ZTheoryResult>(nullptr);
    const int zeros[18] = {};
    ZKaishuTotal total;
    const double start = now();
    for (auto _ : state) {
        ZTheoryResult::Points points;
        if (once) {
            long long weight[8];
            for (int i = 0; i < 8; ++i)
                weight[i] = items[i].value;
            ZTheoryResult::makepoints(weight, 8, points);
        }
        for (int r = 0; r < m->getracecount(); ++r) {
            const unsigned char *rows[8];
            for (int i = 0; i < 8; ++i)
                rows[i] = m->rankrow(r, positions[i]);
            int runners = 0;
            while (runners < 18 && rows[0][runners] != 0xFF)
                ++runners;
            if (once)
                work->setth_points(m->getracecode(r), points, runners, rows, zeros, zeros, zeros, *m->payout(r));
            else
                work->setth_ranks(m->getracecode(r), items, 8, runners, rows, zeros, zeros, zeros, *m->payout(r));
            work->setkaime(ZTheoryResult::kWin, options);
            if (work->settekichu(ZTheoryResult::kWin))
                total.add(*work);
        }
        benchmark::DoNotOptimize(total);
    }
    const double us = (now() - start) * 1e6;
    state.counters["us_per_race"] = us / (static_cast<double>(state.iterations()) * kRaces);
    state.counters["hits_per_round"] = static_cast<double>(total.tekicnt) / static_cast<double>(state.iterations());
    state.SetLabel(once ? "points once per genome" : "baseline: points again for every race");
}
void BM_RegisteredItemsGenomePointsOncePerGenome(benchmark::State &state) { score_by_race(state, true); }
BENCHMARK(BM_RegisteredItemsGenomePointsOncePerGenome)->Unit(benchmark::kMillisecond);
void BM_RegisteredItemsGenomePointsEveryRace(benchmark::State &state) { score_by_race(state, false); }
BENCHMARK(BM_RegisteredItemsGenomePointsEveryRace)->Unit(benchmark::kMillisecond);

// One generation: the search stopped after its first evaluation.
struct Generation {
    static inline int left = 0;
    static int callback(int, int, const char *, int, double, double) { return --left > 0 ? 1 : 0; }
};

// Wall milliseconds a generation; cpu gets the CPU milliseconds of every
// thread a generation.
double generations(ZTheoryMaker &m, int threads, int count, GAPARAMS &best, double &cpu)
{
    m.setthreads(threads);
    m.setseed(20221231);
    m.setcallback(&Generation::callback);
    Generation::left = count;
    const double start = now(), startcpu = cputime();
    m.exec();
    const double ms = (now() - start) * 1000 / count;
    cpu = (cputime() - startcpu) * 1000 / count;
    best = m.getbest();
    return ms;
}

void BM_GenerationOfFiftyGenomes(benchmark::State &state)
{
    ZTheoryMaker *m = ready_searcher(state);
    if (!m)
        return;
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    double one = 0, all = 0, four = 0, cpuone = 0, cpuall = 0, cpufour = 0;
    bool same = true;
    for (auto _ : state) {
        GAPARAMS b1, b2, b4;
        one = generations(*m, 1, 5, b1, cpuone);
        EVALVALUE e1 = m->getbesteval();
        all = generations(*m, cores, 5, b2, cpuall);
        EVALVALUE e2 = m->getbesteval();
        // Four threads fit in the cores a shared machine leaves free: their
        // speed-up shows whether anything shared holds the threads back.
        four = generations(*m, 4, 5, b4, cpufour);
        EVALVALUE e4 = m->getbesteval();
        same = same && b1 == b2 && e1.hitrate == e2.hitrate && e1.recoveryrate == e2.recoveryrate && b1 == b4 &&
               e1.hitrate == e4.hitrate && e1.recoveryrate == e4.recoveryrate;
    }
    state.counters["speedup_4_threads"] = four > 0 ? one / four : 0;
    // The CPU time of every thread against one thread's: above 1 is work the
    // threads add (waiting, the cache), whatever cores the machine has free.
    state.counters["cpu_all_over_one"] = cpuone > 0 ? cpuall / cpuone : 0;
    state.counters["cpu_4_over_one"] = cpuone > 0 ? cpufour / cpuone : 0;
    state.counters["ms_cpu_one_core"] = cpuone;
    m->setcallback(nullptr);
    state.counters["ms_one_core"] = one;
    state.counters["ms_all_cores"] = all;
    state.counters["cores"] = cores;
    state.counters["speedup"] = all > 0 ? one / all : 0;
    state.counters["speedup_goal"] = 0.7 * cores;
    state.counters["identical"] = same ? 1 : 0;
    state.SetLabel("goal: <= 40 ms on one core; identical=1; speedup >= 0.7 x cores");
}
BENCHMARK(BM_GenerationOfFiftyGenomes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RankTableMemory(benchmark::State &state)
{
    ZTheoryMaker *m = ready_searcher(state);
    if (!m)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(m->databytes());
    const double floor = static_cast<double>(m->getracecount()) * static_cast<double>(m->getcandidates().size()) * 18;
    state.counters["bytes"] = static_cast<double>(m->databytes());
    state.counters["n_r_18"] = floor;
    state.counters["ratio"] = static_cast<double>(m->databytes()) / floor;
    state.SetLabel("goal: ratio <= 1.10");
}
BENCHMARK(BM_RankTableMemory)->Iterations(1);

// The progress line of the ten-season ranking: every 2,000th race on stderr
// (the lookups' own messages come with no race).
int ranking_progress(int race, int races, const char *, int, double, double)
{
    if (race > 0 && (race % 2000 == 0 || race == races))
        std::fprintf(stderr, "\rranking race %d of %d", race, races);
    return 1;
}

// The precomputed ranks of a ten-season search: every candidate over every
// race of the database, the step a user waits for before the search runs
// (goal: under 3 minutes), on every core (0) and on one thread (1). Not
// kept; runs with QV_BENCH_RANK_ALL=1.
void BM_RanksOfTenSeasons(benchmark::State &state)
{
    if (!std::getenv("QV_BENCH_RANK_ALL")) {
        state.SkipWithError("set QV_BENCH_RANK_ALL=1 to rank the ten seasons");
        return;
    }
    NEED_RACES(state, sample);
    std::string codes;
    for (int year = bench::races::kFirstYear; year < bench::races::kFirstYear + bench::races::kYears; ++year) {
        const std::string y = std::to_string(year);
        qv::Block races(get_race2cmd_nk(("TF=" + y + "0101&TT=" + y + "1231").c_str()));
        for (int i = 0; i < races.count(); ++i)
            codes.append(races.record(i), 12);
    }
    const int count = static_cast<int>(codes.size() / 12);
    for (auto _ : state) {
        ZTheoryMaker m(nullptr);
        m.setrace(count, codes.c_str());
        m.setthreads(static_cast<int>(state.range(0)));
        m.setcallback(&ranking_progress);
        const double start = now();
        m.calc();
        state.counters["seconds"] = now() - start;
        state.counters["ready"] = m.isready();
        std::fprintf(stderr, "\n");
    }
    state.counters["races"] = count;
    state.counters["candidates"] = static_cast<double>(ZThItem::candidates().size());
    state.counters["threads"] = static_cast<double>(state.range(0));
    state.SetLabel("goal: under 180 s");
}
BENCHMARK(BM_RanksOfTenSeasons)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
