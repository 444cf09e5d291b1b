// What the import benchmarks share: a fresh database per measure, the
// records-per-second counter, and a console reporter that keeps each run's
// rate so that main() can print the ratios to the bare-insert baseline.
#ifndef BENCH_BENCH_IMPORT_UTIL_H
#define BENCH_BENCH_IMPORT_UTIL_H

#include "qvstore/qvstore.h"

#include <benchmark/benchmark.h>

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

    // The rate of benchmark `name` with argument `arg`, run 3 times in real
    // time; 0 when it did not run.
    double rate(const std::string &name, int arg) const
    {
        auto it = rates_.find(name + "/" + std::to_string(arg) + "/iterations:3/real_time");
        return it == rates_.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> rates_;
};

} // namespace bench

#endif
