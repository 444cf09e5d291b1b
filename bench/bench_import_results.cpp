// Result import speed: records per second of race results 1 (kind 4) and 2
// (kind 8) of a generated full season, into a database without them (fresh)
// and into one that holds them already (re-import: probe and keep; and
// probe and replace), against a bare SQLite prepared INSERT of the very rows
// the importer writes (read back from a reference import, bound as values);
// and the results of the whole season (kinds 4, 8 and 99) in one go.
//
//   build/bench/bench_import_results [--benchmark_filter=...]
#include "tools/datagen/datagen.h"
#include "qvstore/import/layouts/layouts.h"
#include "qvstore/qvstore.h"

#include "bench/bench_import_util.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace qv::datagen;

namespace {

bench::SeasonFiles &files()
{
    static bench::SeasonFiles f = bench::make_season_files(
        "qv_bench_results", {QVB_DATA_RACE_RESULT, QVB_DATA_RUNNER_RESULT, QVB_DATA_COURSE_RECORD});
    return f;
}

std::string fresh_database(const char *name) { return bench::fresh_database(files().dir, name); }

bool import(int kind) { return bench::import_file(files(), kind); }

using bench::record_rate;

// The kind's file into a database without its rows; runners find their
// races stored (imported before the timing).
void BM_ResultFresh(benchmark::State &state)
{
    const int kind = static_cast<int>(state.range(0));
    if (kind == QVB_DATA_RUNNER_RESULT)
        bench::measure_fresh_import(state, files(), kind, {QVB_DATA_RACE_RESULT});
    else
        bench::measure_fresh_import(state, files(), kind);
}

// The same file again: equal make dates keep every row (no update-answer
// callback), or replace every row (answer 1, asked once).
int replace_all(int) { return 1; }

void reimport(benchmark::State &state, QVB_UPDATEANSWER answer)
{
    const int kind = static_cast<int>(state.range(0));
    if (kind == QVB_DATA_RUNNER_RESULT)
        bench::measure_reimport(state, files(), kind, answer, {QVB_DATA_RACE_RESULT});
    else
        bench::measure_reimport(state, files(), kind, answer);
}

void BM_ResultReimportKeep(benchmark::State &state) { reimport(state, nullptr); }
void BM_ResultReimportReplace(benchmark::State &state) { reimport(state, replace_all); }

// Every row of a table, as the engine's values.
struct Rows {
    std::string insert;
    int columns = 0;
    std::vector<std::vector<sqlite3_value *>> rows;
};

Rows read_rows(sqlite3 *db, const std::string &table)
{
    Rows r;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, ("select * from " + table).c_str(), -1, &st, nullptr);
    r.columns = sqlite3_column_count(st);
    std::string names, marks;
    for (int c = 0; c < r.columns; ++c) {
        names += std::string(c ? ", " : "") + sqlite3_column_name(st, c);
        marks += c ? ", ?" : "?";
    }
    r.insert = "insert into " + table + " (" + names + ") values (" + marks + ")";
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<sqlite3_value *> row;
        for (int c = 0; c < r.columns; ++c)
            row.push_back(sqlite3_value_dup(sqlite3_column_value(st, c)));
        r.rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return r;
}

// The rows the importer wrote for the kind's file (kind 4: the race and the
// running row of each race), inserted by a bare prepared INSERT with values
// made beforehand, in one transaction, into the same schema.
void BM_BareInsert(benchmark::State &state)
{
    const int kind = static_cast<int>(state.range(0));
    std::string reference = fresh_database("reference.db");
    if (!import(4) || (kind == 8 && !import(8)))
        state.SkipWithError("reference import failed");
    QVB_end();
    sqlite3 *ref = nullptr;
    sqlite3_open_v2(reference.c_str(), &ref, SQLITE_OPEN_READONLY, nullptr);
    std::vector<Rows> tables;
    for (const char *t :
         kind == 4 ? std::vector<const char *>{"QVSEI1", "QVSEI1KEIKA"} : std::vector<const char *>{"QVSEI2"})
        tables.push_back(read_rows(ref, t));
    sqlite3_close(ref);

    for (auto _ : state) {
        state.PauseTiming();
        std::string path = fresh_database("bare.db");
        QVB_end();
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        const bool floor = state.range(1) == 1;
        bench::baseline_settings(db, floor);
        std::vector<sqlite3_stmt *> inserts;
        for (const Rows &t : tables) {
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(db, t.insert.c_str(), -1, &st, nullptr) != SQLITE_OK)
                state.SkipWithError(sqlite3_errmsg(db));
            inserts.push_back(st);
        }
        state.ResumeTiming();
        sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
        for (std::size_t t = 0; t < tables.size(); ++t) {
            sqlite3_stmt *st = inserts[t];
            for (const auto &row : tables[t].rows) {
                for (int c = 0; c < tables[t].columns && st; ++c)
                    sqlite3_bind_value(st, c + 1, row[static_cast<std::size_t>(c)]);
                if (st && sqlite3_step(st) != SQLITE_DONE)
                    state.SkipWithError(sqlite3_errmsg(db));
                sqlite3_reset(st);
            }
        }
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        if (floor)
            bench::build_floor_indexes(db);
        state.PauseTiming();
        for (sqlite3_stmt *st : inserts)
            sqlite3_finalize(st);
        sqlite3_close(db);
        state.ResumeTiming();
    }
    for (Rows &t : tables)
        for (auto &row : t.rows)
            for (sqlite3_value *v : row)
                sqlite3_value_free(v);
    record_rate(state, files().records[kind]);
}

// Race results, runner results and course records of the generated season.
void BM_SeasonResults(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        fresh_database("season.db");
        state.ResumeTiming();
        for (int kind : {4, 8, 99})
            if (!import(kind))
                state.SkipWithError("import failed");
        state.PauseTiming();
        QVB_end();
        state.ResumeTiming();
    }
    state.counters["races"] = static_cast<double>(files().season.races.size());
    state.counters["runners"] = static_cast<double>(files().season.runner_count());
}

BENCHMARK(BM_ResultFresh)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ResultReimportKeep)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ResultReimportReplace)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// Second argument 0: the importer's connection settings; 1: the bulk-load floor.
BENCHMARK(BM_BareInsert)->ArgsProduct({{4, 8}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SeasonResults)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    bench::RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nkind  fresh rec/s  keep rec/s  replace rec/s  bare rec/s  floor rec/s  fresh/bare  fresh/floor\n");
    for (int kind : {4, 8}) {
        auto rate = [&](const char *bm, int arg2 = -1) { return reporter.rate(bm, kind, arg2); };
        double fresh = rate("BM_ResultFresh"), keep = rate("BM_ResultReimportKeep"),
               replace = rate("BM_ResultReimportReplace"), bare = rate("BM_BareInsert", 0),
               floor = rate("BM_BareInsert", 1);
        if (bare > 0 && floor > 0)
            std::printf("%4d  %11.0f  %10.0f  %13.0f  %10.0f  %11.0f  %10.2f  %11.2f\n", kind, fresh, keep, replace,
                        bare, floor, fresh / bare, fresh / floor);
    }
    fs::remove_all(files().dir);
    benchmark::Shutdown();
    return 0;
}
