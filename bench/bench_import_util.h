// What the import benchmarks share: the data files of a generated season, a
// fresh database per measure, the records-per-second counter, and a console
// reporter that keeps each run's
// rate so that main() can print the ratios to the bare-insert baseline.
#ifndef BENCH_BENCH_IMPORT_UTIL_H
#define BENCH_BENCH_IMPORT_UTIL_H

#include "qvstore/db.h"
#include "qvstore/import/layouts/layout.h"
#include "tools/datagen/datagen.h"
#include "qvstore/qvstore.h"
#include "qvstore/schema.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench {

// The data files of one generated full season, a file per kind, in a folder
// of their own under the temporary folder (removed by the benchmark's main).
struct SeasonFiles {
    std::filesystem::path dir;
    qv::datagen::Season season;
    std::map<int, std::string> path; // by kind
    std::map<int, long> records;     // records per file
};

// Writes the files of the kinds; kind 9 (the horse file read for its past
// runs) is the horse file of kind 0.
inline SeasonFiles make_season_files(const char *name, std::initializer_list<int> kinds)
{
    namespace fs = std::filesystem;
    SeasonFiles f;
    f.dir = fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()));
    fs::remove_all(f.dir);
    fs::create_directories(f.dir);
    f.season = qv::datagen::make_season(qv::datagen::SeasonOptions{});
    for (int kind : kinds) {
        int written = kind == QVB_DATA_HORSE_PAST_RUNS ? QVB_DATA_HORSE : kind;
        if (!f.path.count(written)) {
            std::vector<std::string> w =
                qv::datagen::write_season(f.season, (f.dir / "season").string(), {false, {written}});
            f.path[written] = w.at(0);
            f.records[written] =
                static_cast<long>(fs::file_size(w[0]) / qv::store::layout::record_size_of_kind(written));
        }
        f.path[kind] = f.path[written];
        f.records[kind] = f.records[written];
    }
    return f;
}

// A new database file `name` in `dir` with every table, connected.
inline std::string fresh_database(const std::filesystem::path &dir, const char *name)
{
    std::filesystem::path p = dir / name;
    for (const char *suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(p.string() + suffix);
    if (QVB_mk_DBfile(p.string().c_str()) != 1 || QVB_start(p.string().c_str()) != 1 || QVB_mk_table() != 1)
        std::fprintf(stderr, "cannot make %s\n", p.c_str());
    return p.string();
}

// A bare-INSERT baseline runs with the importer's connection settings (so
// that "a fraction of bare SQLite" is true), or as the bulk-load floor: no
// journal, no syncs, the lookup indexes dropped before the load and built
// again after it by build_floor_indexes, inside the timing.
inline void baseline_settings(sqlite3 *db, bool floor)
{
    sqlite3_exec(db, qv::store::kConnectionSettings, nullptr, nullptr, nullptr);
    if (!floor)
        return;
    sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    for (int i = 0; i < qv::store::kLookupIndexCount; ++i)
        sqlite3_exec(db, (std::string("DROP INDEX ") + qv::store::kLookupIndexes[i].name).c_str(), nullptr, nullptr,
                     nullptr);
}

inline void build_floor_indexes(sqlite3 *db)
{
    for (int i = 0; i < qv::store::kLookupIndexCount; ++i)
        sqlite3_exec(db, qv::store::index_creation_text(qv::store::kLookupIndexes[i]).c_str(), nullptr, nullptr,
                     nullptr);
}

// Counts `records` per iteration as items and as the "rec/s" rate.
inline void record_rate(benchmark::State &state, long records)
{
    state.SetItemsProcessed(state.iterations() * records);
    state.counters["rec/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * records), benchmark::Counter::kIsRate);
}

// Imports the kind's file; `before` are kinds imported first (runners need
// their races), outside the timing.
inline bool import_file(const SeasonFiles &f, int kind)
{
    auto it = f.path.find(kind);
    return it != f.path.end() && QVB_register(kind, it->second.c_str(), nullptr, nullptr) == 0;
}

// Every iteration imports the kind's file into a fresh database.
inline void measure_fresh_import(benchmark::State &state, const SeasonFiles &f, int kind,
                                 std::initializer_list<int> before = {})
{
    for (auto _ : state) {
        state.PauseTiming();
        fresh_database(f.dir, "fresh.db");
        for (int b : before)
            if (!import_file(f, b))
                state.SkipWithError("first import failed");
        state.ResumeTiming();
        if (!import_file(f, kind))
            state.SkipWithError("import failed");
        state.PauseTiming();
        QVB_end();
        state.ResumeTiming();
    }
    record_rate(state, f.records.at(kind));
}

// Every iteration imports the file again into a database that holds its rows:
// equal make dates follow the answer (null: every row kept).
inline void measure_reimport(benchmark::State &state, const SeasonFiles &f, int kind, QVB_UPDATEANSWER answer,
                             std::initializer_list<int> before = {})
{
    fresh_database(f.dir, "existing.db");
    QVB_SetUpdateAnswer(nullptr);
    for (int b : before)
        if (!import_file(f, b))
            state.SkipWithError("first import failed");
    if (!import_file(f, kind))
        state.SkipWithError("first import failed");
    for (auto _ : state) {
        QVB_SetUpdateAnswer(answer);
        if (!import_file(f, kind))
            state.SkipWithError("import failed");
    }
    QVB_SetUpdateAnswer(nullptr);
    QVB_end();
    record_rate(state, f.records.at(kind));
}

class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            auto it = r.counters.find("rec/s");
            if (it != r.counters.end())
                rates_[r.benchmark_name()] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The rate of benchmark `name` with argument `arg` (and a second one
    // when not negative), run 3 times in real time; 0 when it did not run.
    double rate(const std::string &name, int arg, int arg2 = -1) const
    {
        std::string args = std::to_string(arg) + (arg2 >= 0 ? "/" + std::to_string(arg2) : "");
        auto it = rates_.find(name + "/" + args + "/iterations:3/real_time");
        return it == rates_.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> rates_;
};

// The table of an import benchmark: the importer's rates beside the bare
// INSERTs with its settings and the bulk-load floor, and their ratios.
inline void print_rates(const RateReporter &r, std::initializer_list<int> kinds)
{
    std::printf("\nkind  fresh rec/s  first reg. rec/s  existing rec/s  bare rec/s  floor rec/s  fresh/bare  "
                "fresh/floor  first/floor\n");
    for (int kind : kinds) {
        double fresh = r.rate("BM_ImportFresh", kind), first = r.rate("BM_ImportFirstRegistration", kind),
               existing = r.rate("BM_ImportExisting", kind), bare = r.rate("BM_BareInsert", kind, 0),
               floor = r.rate("BM_BareInsert", kind, 1);
        if (bare > 0 && floor > 0)
            std::printf("%4d  %11.0f  %16.0f  %14.0f  %10.0f  %11.0f  %10.2f  %11.2f  %11.2f\n", kind, fresh, first,
                        existing, bare, floor, fresh / bare, fresh / floor, first / floor);
    }
}

} // namespace bench

#endif
