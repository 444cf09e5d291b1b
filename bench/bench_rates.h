// Records-per-second figures of the import benchmarks: a console reporter
// that keeps each run's "rec/s" counter so that main() can print the ratios
// to the bare-insert baseline after the run.
#ifndef BENCH_BENCH_RATES_H
#define BENCH_BENCH_RATES_H

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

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
