// What the import benchmarks share: a fresh database per measure, the
// records-per-second counter, and a console reporter that keeps each run's
// rate so that main() can print the ratios to the bare-insert baseline.
#ifndef BENCH_BENCH_IMPORT_UTIL_H
#define BENCH_BENCH_IMPORT_UTIL_H

#include "qvstore/db.h"
#include "qvstore/qvstore.h"
#include "qvstore/schema.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bench {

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
    sqlite3_exec(db, kConnectionSettings, nullptr, nullptr, nullptr);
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
