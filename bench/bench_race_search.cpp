// The race searches on a generated ten-year database (ten synthetic seasons
// over one ageing population, about 35,000 races and 450,000 runners, 25,000
// horses of a few seasons each): a detailed race search over ten
// years by place and distance (goal well under 200 ms), and the ways from its
// races to their horses: the races' runs turned into the horse set (the
// cross search, goal well under 200 ms), the horse search ANDed with the race
// search over the joined result tables, and the two cross searches between
// the races and the offspring of one sire.
//
// The database is generated once as qvbase_race_seasons.mdb (see
// race_bench_database.h) and reused by later runs.
//
//   build/bench/bench_race_search [--benchmark_filter=...]
#include "bench/race_bench_database.h"
#include "qvbase/qvbase.h"
#include "qvstore/qvstore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::races::kFirstYear;
const char *const kSearch = "TF=20130101&TT=20221231&P=05&DF=2000&DT=2000";

bool open_database()
{
    static int state = 0; // 0 not tried, 1 open, -1 failed
    if (state)
        return state > 0;
    state = -1;
    if (!bench::races::open_database())
        return false;
    for (int i = 0; i < 4; ++i)
        set_search_min_year(i, kFirstYear);
    state = 1;
    return true;
}

#define NEED_DATABASE(state)                                                                                           \
    if (!open_database()) {                                                                                            \
        state.SkipWithError("no benchmark database");                                                                  \
        return;                                                                                                        \
    }

// The race codes of the detailed search's races.
qv::Block search_race_codes()
{
    _tagSCMD *condition = conv_racecmd(kSearch);
    qv::Block races(get_race2cmd_sp1(condition));
    release_data(condition);
    if (!races)
        return qv::Block();
    int n = get_rec_size(races.get());
    qv::Block codes(alloc_data(12, n));
    for (int i = 0; i < n; ++i)
        std::memcpy(static_cast<char *>(codes.get()) + i * 12, static_cast<const char *>(races.get()) + i * 2330, 12);
    return codes;
}

void BM_DetailedRaceSearchByPlaceAndDistance(benchmark::State &state)
{
    NEED_DATABASE(state);
    state.SetLabel("goal: well under 200 ms");
    int found = 0;
    for (auto _ : state) {
        _tagSCMD *condition = conv_racecmd(kSearch);
        void *races = get_race2cmd_sp1(condition);
        found = races ? get_rec_size(races) : -1;
        if (found <= 0)
            state.SkipWithError("no race found");
        release_data(races);
        release_data(condition);
    }
    state.counters["races"] = found;
}
BENCHMARK(BM_DetailedRaceSearchByPlaceAndDistance)->Unit(benchmark::kMillisecond);

// The runners of the same search over the joined result tables.
void BM_RunnersOfTheRaceSearch(benchmark::State &state)
{
    NEED_DATABASE(state);
    state.SetLabel("goal: under 100 ms");
    _tagSCMD *condition = conv_racecmd(kSearch);
    int found = 0;
    for (auto _ : state) {
        qv::Block runners(get_race2cmd_sp2(condition, 1));
        if (!runners)
            state.SkipWithError("runner search failed");
        found = runners ? get_rec_size(runners.get()) : -1;
    }
    release_data(condition);
    state.counters["runners"] = found;
}
BENCHMARK(BM_RunnersOfTheRaceSearch)->Unit(benchmark::kMillisecond);

// The races' runs as result rows.
void BM_RowsOfTheRaces(benchmark::State &state)
{
    NEED_DATABASE(state);
    state.SetLabel("goal: under 100 ms");
    qv::Block codes = search_race_codes();
    int rows = 0;
    for (auto _ : state) {
        qv::Block r(get_race2dt(codes.get()));
        if (!r)
            state.SkipWithError("rows failed");
        rows = r ? get_rec_size(r.get()) : -1;
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_RowsOfTheRaces)->Unit(benchmark::kMillisecond);

// The races' runs as result rows, turned into the set of their horses.
void BM_HorsesOfTheRaces(benchmark::State &state)
{
    NEED_DATABASE(state);
    state.SetLabel("goal: under 100 ms");
    qv::Block codes = search_race_codes();
    int horses = 0, rows = 0;
    for (auto _ : state) {
        qv::Block r(get_race2dt(codes.get()));
        qv::Block h(r ? get_otherdata(r.get(), 0) : nullptr);
        if (!h)
            state.SkipWithError("cross search failed");
        rows = r ? get_rec_size(r.get()) : -1;
        horses = h ? get_rec_size(h.get()) : -1;
    }
    state.counters["rows"] = rows;
    state.counters["horses"] = horses;
}
BENCHMARK(BM_HorsesOfTheRaces)->Unit(benchmark::kMillisecond);

// The drill-down as the combined-search window runs it: a horse search whose
// condition is ANDed with the race search's, over the joined result tables.
void BM_HorseSearchAndRaceSearch(benchmark::State &state)
{
    NEED_DATABASE(state);
    state.SetLabel("goal: under 100 ms");
    _tagSCMD *race = conv_racecmd(kSearch);
    _tagSCMD *horse = conv_umacmd("T=1&UDS=1");
    int horses = 0;
    for (auto _ : state) {
        _tagSCMD *both = add_cmd(horse, race);
        qv::Block found(get_uma2cmd_sp(both));
        release_data(both);
        if (!found)
            state.SkipWithError("search failed");
        horses = found ? get_rec_size(found.get()) : -1;
    }
    release_data(race);
    release_data(horse);
    state.counters["horses"] = horses;
}
BENCHMARK(BM_HorseSearchAndRaceSearch)->Unit(benchmark::kMillisecond);

// The horses of one sire (its offspring that ran in the ten years).
qv::Block offspring_of_first_sire()
{
    qv::Block sires(get_sire2cmd("N=&T=1"));
    if (!sires || get_rec_size(sires.get()) == 0)
        return qv::Block();
    qv::Block one(alloc_data(qv::base::rec::sirerec::kSize, 1));
    std::memcpy(one.get(), sires.get(), qv::base::rec::sirerec::kSize);
    qv::Block rows(get_sire2dt(one.get()));
    return qv::Block(rows ? get_otherdata(rows.get(), 0) : nullptr);
}

// The drill-down from the races to the horses: the sire's offspring that ran
// in the races of the search.
void BM_CrossSearchHorsesInTheRaces(benchmark::State &state)
{
    NEED_DATABASE(state);
    state.SetLabel("goal: under 100 ms");
    qv::Block codes = search_race_codes();
    qv::Block horses = offspring_of_first_sire();
    int found = 0;
    for (auto _ : state) {
        qv::Block narrowed(horses ? sc_uma_race(horses.get(), codes.get()) : nullptr);
        if (!narrowed)
            state.SkipWithError("cross search failed");
        found = narrowed ? get_rec_size(narrowed.get()) : -1;
    }
    state.counters["horses"] = horses ? get_rec_size(horses.get()) : 0;
    state.counters["found"] = found;
}
BENCHMARK(BM_CrossSearchHorsesInTheRaces)->Unit(benchmark::kMillisecond);

// The other way: the races of the search in which the sire's offspring ran.
void BM_CrossSearchRacesOfTheHorses(benchmark::State &state)
{
    NEED_DATABASE(state);
    state.SetLabel("goal: under 100 ms");
    qv::Block codes = search_race_codes();
    qv::Block horses = offspring_of_first_sire();
    int found = 0;
    for (auto _ : state) {
        qv::Block races(horses ? sc_racem_uma(codes.get(), horses.get()) : nullptr);
        if (!races)
            state.SkipWithError("cross search failed");
        found = races ? get_rec_size(races.get()) : -1;
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_CrossSearchRacesOfTheHorses)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
