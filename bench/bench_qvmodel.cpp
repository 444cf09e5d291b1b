// The race data objects over the generated ten-year race database (see
// race_bench_database.h): the list rows of a ten-year race search result of
// about 35,000 races, held by value in one vector as a search keeps them
// (goal: under 20 ms); for comparison the same rows each on the heap, and
// the texts a result grid reads of every row. A race card with all its
// runners and their last five runs, and a horse with its career (goal:
// under 2 ms each), beside the lookups beneath them alone.
//
//   build/bench/bench_qvmodel [--benchmark_filter=...]
#include "bench/race_bench_database.h"
#include "qvbase/qvbase.h"
#include "qvmodel/objects/ZDenma.h"
#include "qvmodel/objects/ZHorse.h"
#include "qvmodel/objects/ZRaceList.h"

#include <benchmark/benchmark.h>

#include <filesystem>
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

// ---- A race card and a horse ---------------------------------------------------------

// The race codes of the last season's race cards, and its runners' horses.
struct Cards {
    std::vector<std::string> races, horses;
};

const Cards *cards()
{
    static Cards c;
    static bool ready = false, tried = false;
    if (!tried) {
        tried = true;
        ready = bench::races::open_database() && bench::races::ensure_race_cards();
        // The watch list and the memos are read from an empty data folder.
        static std::string folder = std::filesystem::temp_directory_path().string() + "/qvmodel_bench_data/";
        std::filesystem::create_directories(folder);
        set_data_path(folder.c_str());
        const qv::datagen::Season &s = bench::races::last_season();
        for (const qv::datagen::Race &r : s.races) {
            c.races.push_back(r.key.race_code());
            for (const qv::datagen::Runner &u : r.runners)
                c.horses.push_back(s.horses[static_cast<std::size_t>(u.horse)].code);
        }
    }
    return ready && !c.races.empty() ? &c : nullptr;
}

#define NEED_CARDS(state, c)                                                                                           \
    const Cards *c = cards();                                                                                          \
    if (!c) {                                                                                                          \
        state.SkipWithError("no benchmark database");                                                                  \
        return;                                                                                                        \
    }

void BM_RaceCardWithLastFiveRuns(benchmark::State &state)
{
    NEED_CARDS(state, c);
    std::size_t i = 0;
    long runners = 0, runs = 0;
    for (auto _ : state) {
        ZDenma card(nullptr, c->races[(i += 613) % c->races.size()].c_str());
        if (card.racecode.empty())
            state.SkipWithError("race card not found");
        for (int k = 0; k < card.gethorsecount(); ++k) {
            void *block = nullptr;
            runs += card.zen5(k, block);
        }
        runners += card.gethorsecount();
    }
    state.counters["runners"] = benchmark::Counter(static_cast<double>(runners), benchmark::Counter::kAvgIterations);
    state.counters["runs"] = benchmark::Counter(static_cast<double>(runs), benchmark::Counter::kAvgIterations);
    state.SetLabel("goal: under 2 ms");
}
BENCHMARK(BM_RaceCardWithLastFiveRuns)->Unit(benchmark::kMillisecond);

// The lookups beneath the race card alone: its header, its runners and each
// runner's last five runs.
void BM_RaceCardLookupsAlone(benchmark::State &state)
{
    NEED_CARDS(state, c);
    std::size_t i = 0;
    using dh = qv::base::rec::racedhrec;
    for (auto _ : state) {
        const std::string &code = c->races[(i += 613) % c->races.size()];
        qv::Block header(get_denma2code(code.c_str()));
        qv::Block runners(get_denmah2code(code.c_str(), ""));
        std::string date = code.substr(2, 8);
        for (qv::ConstRecord r : qv::Records<const dh>(runners))
            qv::Block(get_uma_race5(r.text(dh::UMACD).c_str(), date.c_str(), 5));
    }
    state.SetLabel("comparison, no goal");
}
BENCHMARK(BM_RaceCardLookupsAlone)->Unit(benchmark::kMillisecond);

void BM_HorseWithCareer(benchmark::State &state)
{
    NEED_CARDS(state, c);
    std::size_t i = 0;
    long runs = 0;
    for (auto _ : state) {
        ZHorse horse(nullptr, c->horses[(i += 7919) % c->horses.size()].c_str());
        if (horse.code.empty())
            state.SkipWithError("horse not found");
        runs += horse.searchrace();
    }
    state.counters["runs"] = benchmark::Counter(static_cast<double>(runs), benchmark::Counter::kAvgIterations);
    state.SetLabel("goal: under 2 ms");
}
BENCHMARK(BM_HorseWithCareer)->Unit(benchmark::kMillisecond);

// The lookups beneath the horse alone: its record and its career.
void BM_HorseLookupsAlone(benchmark::State &state)
{
    NEED_CARDS(state, c);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string &code = c->horses[(i += 7919) % c->horses.size()];
        qv::Block horse(get_uma2code(code.c_str()));
        qv::Block runs(get_uma_race2code(code.c_str()));
    }
    state.SetLabel("comparison, no goal");
}
BENCHMARK(BM_HorseLookupsAlone)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
