// The search classes over the generated ten-year race database (see
// race_bench_database.h): the first screen of the detailed race search of
// ten years, the search and the 30 rows the grid shows (goal: under 100 ms),
// beside every row made, and the runner search counting the
// runs of a race condition, about 100,000 of them (goal: under 100 ms). For
// scale, the race lookup the detailed search runs, alone, and a plain SQLite
// select of the same races beneath both.
//
//   build/bench/bench_search_classes [--benchmark_filter=...]
#include "bench/race_bench_database.h"
#include "qvbase/lookups/internal.h"
#include "qvbase/qvbase.h"
#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/search/ZSearchDetailRace.h"
#include "qvmodel/search/ZSearchRaceHorse.h"
#include "qvmodel/objects/internal.h"
#include "qvstore/db.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

namespace {

bool open_database()
{
    static int state = 0; // 0 not tried, 1 open, -1 failed
    if (state == 0)
        state = bench::races::open_database() ? 1 : -1;
    return state > 0;
}

#define NEED_DATABASE(state)                                                                                           \
    if (!open_database()) {                                                                                            \
        state.SkipWithError("no benchmark database");                                                                  \
        return;                                                                                                        \
    }

_tagZDetailRaceInfo period(int from, int to)
{
    _tagZDetailRaceInfo info{};
    info.date = {from, to, 1023, 0};
    return info;
}

// The searches report to a database object of their own; the benchmark
// connection is opened without one.
ZHorseDB &database()
{
    static ZHorseDB db;
    return db;
}

// The texts the result grid shows of rows [0, n): its first screen holds 30.
std::size_t grid_texts(ZSearchDetailRace &search, int n)
{
    std::size_t bytes = 0;
    for (int i = 0; i < n && i < search.getracecount(); ++i)
        if (ZRaceList *r = search.result(i))
            bytes += r->getskaisai().size() + r->getname().size() + r->getdistance().size() + r->gettan().size() +
                     r->getwide1h().size() + r->getsanren().size();
    return bytes;
}

// The first screen: the search, then the texts of the 30 rows the grid shows.
void BM_TenYearDetailedRaceSearch(benchmark::State &state)
{
    NEED_DATABASE(state);
    _tagZDetailRaceInfo ten_years = period(20130101, 20221231);
    ZSearchDetailRace search(&database());
    int found = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        found = search.execrace(0, &ten_years, nullptr, nullptr, nullptr, nullptr, 0, 0);
        if (found <= 0)
            state.SkipWithError("no race found");
        bytes = grid_texts(search, 30);
    }
    state.counters["races"] = found;
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetLabel("first screen; goal: under 100 ms");
}
BENCHMARK(BM_TenYearDetailedRaceSearch)->Unit(benchmark::kMillisecond);

// The same search with every row made and its texts read, as a user who
// scrolls through the whole result: for scale.
void BM_TenYearDetailedRaceSearchEveryRow(benchmark::State &state)
{
    NEED_DATABASE(state);
    _tagZDetailRaceInfo ten_years = period(20130101, 20221231);
    ZSearchDetailRace search(&database());
    int found = 0;
    for (auto _ : state) {
        found = search.execrace(0, &ten_years, nullptr, nullptr, nullptr, nullptr, 0, 0);
        benchmark::DoNotOptimize(grid_texts(search, found));
    }
    state.counters["races"] = found;
    state.SetLabel("comparison, no goal");
}
BENCHMARK(BM_TenYearDetailedRaceSearchEveryRow)->Unit(benchmark::kMillisecond);

// The race lookup of the same search, without rows: for scale.
void BM_TenYearRaceLookupAlone(benchmark::State &state)
{
    NEED_DATABASE(state);
    int found = 0;
    for (auto _ : state) {
        qv::Block races(get_race2cmd_nk("TF=20130101&TT=20221231"));
        found = races.count();
    }
    state.counters["races"] = found;
    state.SetLabel("comparison, no goal");
}
BENCHMARK(BM_TenYearRaceLookupAlone)->Unit(benchmark::kMillisecond);

// The floor beneath the two above: a plain SQLite select of the same races
// (the date range over its index) on a connection of its own with the
// settings of the database layer, each column read as text. range(0): the
// columns the rows of the detailed search read (and the race search's own
// tests), or every column of a race result.
void BM_TenYearPlainSelect(benchmark::State &state)
{
    NEED_DATABASE(state);
    const char *dir = std::getenv("QV_BENCH_DIR");
    std::string path = std::string(dir ? dir : ".") + "/qvbase_race_seasons.mdb";
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        state.SkipWithError("cannot open the benchmark database");
        return;
    }
    sqlite3_exec(db, qv::store::kConnectionSettings, nullptr, nullptr, nullptr);
    std::string columns;
    if (state.range(0) == 0) {
        std::set<std::string_view> names = {"JYONS"};
        for (const qv::Field &f : qv::model::kRaceRowFields)
            names.insert(f.name);
        for (std::string_view n : names)
            columns += (columns.empty() ? "" : ",") + std::string(n);
    } else {
        for (const std::string &c : qv::base::kind_columns(QVB_QUERY_RACE_RESULT))
            columns += (columns.empty() ? "" : ",") + c;
    }
    std::string sql = "SELECT " + columns + " FROM QVSEI1 WHERE NEGAHI >= 20130101 AND NEGAHI <= 20221231";
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        state.SkipWithError("cannot prepare the plain select");
        return;
    }
    int rows = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            for (int j = 0; j < sqlite3_column_count(st); ++j) {
                benchmark::DoNotOptimize(sqlite3_column_text(st, j));
                bytes += static_cast<std::size_t>(sqlite3_column_bytes(st, j));
            }
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.counters["races"] = rows;
    state.counters["columns"] = static_cast<double>(std::count(columns.begin(), columns.end(), ',') + 1);
    state.SetLabel("baseline, no goal");
}
BENCHMARK(BM_TenYearPlainSelect)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Two years of races hold about 100,000 runs.
void BM_RunnerSearchCounting100000Runs(benchmark::State &state)
{
    NEED_DATABASE(state);
    _tagZDetailRaceInfo two_years = period(20130101, 20150110);
    ZSearchDetailRace races(&database());
    if (races.setparam(0, &two_years, nullptr, nullptr, nullptr, nullptr, 0, 0) != 0) {
        state.SkipWithError("no race condition");
        return;
    }
    ZSearchRaceHorse runs(&database());
    runs.addparam(races.getparam(), 0);
    int counted = 0;
    for (auto _ : state) {
        counted = runs.search(0);
        if (counted <= 0)
            state.SkipWithError("no run counted");
    }
    state.counters["runs"] = counted;
    state.SetLabel("goal: under 100 ms");
}
BENCHMARK(BM_RunnerSearchCounting100000Runs)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
