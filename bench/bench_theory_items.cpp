// The prediction items over one race of 16 runners of the generated
// ten-year race database (see race_bench_database.h): every registered item
// alone with its default parameters, one after another, on the past-run
// lists loaded once beforehand (goal: all items under 1 ms, database time
// apart), in normal mode with their texts and in ranks-only mode, and with
// texts again without the items sharing their place counts and their binned
// lists (the baseline of that sharing) and without the bins alone. Items 30 and 37 read the database on every call and are
// timed apart, as database time; beside them the loads of the four past-run
// lists alone, the database time the other items are spared.
//
//   build/bench/bench_theory_items [--benchmark_filter=...]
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

// The calculator with its race found and its lists loaded for the longest
// period, so that no item loads again.
class Loaded : public ZCalcTheory {
public:
    using ZCalcTheory::ZCalcTheory;

    bool find(const std::string &code)
    {
        bool ascard = false;
        return searchrace(code, ascard, 0, nullptr) == 0;
    }
    void load()
    {
        deletevector();
        horsesearch();
        siresearch(24, false);
        jockeysearch(24);
        stablesearch(24);
    }
    // The runs of the horse, sire, jockey and stable lists (kind 0 to 3).
    double runs(int kind) const
    {
        std::size_t n = 0;
        for (int i = 0; i < horsecount; ++i)
            n += kind == 0   ? horseruns[i].size()
                 : kind == 1 ? sireruns[i].size()
                 : kind == 2 ? jockeyruns[i].size()
                             : stableruns[i].size();
        return static_cast<double>(n);
    }
    void count(benchmark::State &state) const
    {
        state.counters["runners"] = horsecount;
        state.counters["horse runs"] = runs(0);
        state.counters["sire runs"] = runs(1);
        state.counters["jockey runs"] = runs(2);
        state.counters["stable runs"] = runs(3);
    }
    // Items 30 and 37 read the database on every call (the course's races,
    // the odds): their time is database time.
    static bool reads_database(int no) { return no == 30 || no == 37; }
    // One theory per registered item, with the item's default parameters:
    // every item, the items without database reads, or those two alone.
    enum class Pick { all, items, database };
    static std::vector<ZTheory> theories(Pick pick = Pick::all)
    {
        std::vector<ZTheory> out;
        for (auto table : {items_1_29(), items_30_65(), items_66_101()})
            for (const ItemEntry &e : table) {
                if (pick != Pick::all && reads_database(e.no) != (pick == Pick::database))
                    continue;
                int d1 = 0, d2 = 0;
                ZTheories::getdefault(ZTheories::getitemofst(e.no), d1, d2);
                ZTheory t;
                t.additem(e.no, 100, d1, d2);
                out.push_back(t);
            }
        return out;
    }
    // The items of one pass share place counts and binned lists, as those of
    // one race do; every pass counts afresh (shared false: every item counts
    // afresh, the baseline of the sharing; binned false: every item walks its
    // own runs, the baseline of the bins).
    void run(std::vector<ZTheory> &items, bool ranksonly, bool shared = true, bool binned = true)
    {
        tallybins = binned;
        // The items of the pass are planned as allrank plans its own.
        std::vector<int> numbers;
        for (ZTheory &t : items)
            numbers.push_back(t.getitemno(0));
        planbins(numbers.data(), static_cast<int>(numbers.size()));
        forgetplacecounts();
        for (ZTheory &t : items) {
            if (!shared)
                forgetplacecounts();
            int ranks[kRunners];
            calc(&t, 0, ranks, ranksonly);
            benchmark::DoNotOptimize(ranks);
        }
    }
};

// The code of the last race of 16 runners of the ten seasons.
const std::string &race16()
{
    static std::string code;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (bench::races::open_database()) {
            qv::Block races(get_race2cmd_nk("TF=20220101&TT=20221231"));
            for (qv::ConstRecord r : qv::Records<const rm>(races))
                if (r.number(rm::TOSU) == 16)
                    code = std::string(r.bytes(rm::RACECD));
        }
    }
    return code;
}

#define NEED_RACE(state, calc)                                                                                         \
    Loaded calc(nullptr);                                                                                              \
    if (race16().empty() || !calc.find(race16())) {                                                                    \
        state.SkipWithError("no benchmark database");                                                                  \
        return;                                                                                                        \
    }

// The item time: the 99 items that read only the loaded lists, in one run;
// items 30 and 37, whose calls are mostly database reads, run apart below.
void items(benchmark::State &state, bool ranksonly, bool shared = true, bool binned = true)
{
    NEED_RACE(state, calc);
    calc.load();
    std::vector<ZTheory> all = Loaded::theories(Loaded::Pick::items);
    for (auto _ : state)
        calc.run(all, ranksonly, shared, binned);
    state.counters["items"] = static_cast<double>(all.size());
    calc.count(state);
    state.SetLabel(!shared   ? "baseline: every item counts its places afresh"
                   : !binned ? "baseline: every item walks its own runs"
                             : "goal: all items under 1 ms (items 30 and 37 apart: database time)");
}

void BM_EveryItemOn16Runners(benchmark::State &state) { items(state, false); }
BENCHMARK(BM_EveryItemOn16Runners)->Unit(benchmark::kMicrosecond);

void BM_EveryItemOn16RunnersRanksOnly(benchmark::State &state) { items(state, true); }
BENCHMARK(BM_EveryItemOn16RunnersRanksOnly)->Unit(benchmark::kMicrosecond);

// The same without sharing the place counts among the items whose filters
// agree: the baseline, for interleaved rounds.
void BM_EveryItemOn16RunnersCountsPerItem(benchmark::State &state) { items(state, false, false, false); }
BENCHMARK(BM_EveryItemOn16RunnersCountsPerItem)->Unit(benchmark::kMicrosecond);

// The same with the place counts shared but without the binned lists: each
// item walks the runs of its list and period itself.
void BM_EveryItemOn16RunnersWalking(benchmark::State &state) { items(state, false, true, false); }
BENCHMARK(BM_EveryItemOn16RunnersWalking)->Unit(benchmark::kMicrosecond);

// Items 30 and 37 with their database reads (the course's races of the
// period, the race's odds).
void BM_DatabaseItemsOn16Runners(benchmark::State &state)
{
    NEED_RACE(state, calc);
    calc.load();
    std::vector<ZTheory> two = Loaded::theories(Loaded::Pick::database);
    for (auto _ : state)
        calc.run(two, false);
    state.counters["items"] = static_cast<double>(two.size());
    state.SetLabel("database time, no goal");
}
BENCHMARK(BM_DatabaseItemsOn16Runners)->Unit(benchmark::kMicrosecond);

// Each registered item alone (its position in the tables), to find the
// costly ones.
void BM_OneItemOn16Runners(benchmark::State &state)
{
    NEED_RACE(state, calc);
    calc.load();
    std::vector<ZTheory> all = Loaded::theories();
    const auto at = static_cast<std::size_t>(state.range(0));
    if (at >= all.size()) {
        state.SkipWithError("no such item");
        return;
    }
    std::vector<ZTheory> one{all[at]};
    for (auto _ : state)
        calc.run(one, false);
    state.counters["item"] = one[0].getitemno(0);
    state.SetLabel("comparison, no goal");
}
BENCHMARK(BM_OneItemOn16Runners)->DenseRange(0, 100)->Unit(benchmark::kMicrosecond);

// The database time apart: the four past-run lists of the race loaded once.
void BM_PastRunLoadsOf16Runners(benchmark::State &state)
{
    NEED_RACE(state, calc);
    for (auto _ : state)
        calc.load();
    calc.count(state);
    state.SetLabel("comparison, no goal");
}
BENCHMARK(BM_PastRunLoadsOf16Runners)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
