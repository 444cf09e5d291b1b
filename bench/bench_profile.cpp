// Saving a settings sheet into a large profile: the registration manager's
// option sheet (twenty keys) into an INI file of 200,000 lines, written in
// one replace of the file, beside the same keys written one at a time
// (each key a read and a replace of the whole file), in interleaved rounds.
#include "qvutil/qvutil.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 200000;
constexpr int kKeys = 20;
constexpr int kRounds = 5;

std::string make_profile()
{
    char dir[] = "/tmp/bench_profile.XXXXXX";
    if (!::mkdtemp(dir))
        std::abort();
    const std::string file = std::string(dir) + "/big.ini";
    std::ofstream out(file, std::ios::binary);
    for (int s = 0; s < kLines / 100; ++s) {
        out << "[S" << s << "]\r\n";
        for (int k = 0; k < 99; ++k)
            out << "KEY" << k << "=value " << s * 100 + k << "\r\n";
    }
    out << "[OPTION]\r\nLINE=1\r\n";
    return file;
}

qv::ProfileValues sheet(int round)
{
    qv::ProfileValues v;
    for (int k = 0; k < kKeys; ++k)
        v.emplace_back("K" + std::to_string(k), std::to_string(round * 100 + k));
    return v;
}

double ms_since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_OptionSheetIntoA200000LineProfile(benchmark::State &state)
{
    const std::string file = make_profile();
    std::vector<double> at_once, key_by_key;
    for (auto _ : state) {
        for (int r = 0; r < kRounds; ++r) {
            auto t0 = std::chrono::steady_clock::now();
            if (!qv::write_profile_values("OPTION", sheet(r), file.c_str()))
                state.SkipWithError("write_profile_values failed");
            at_once.push_back(ms_since(t0));
            t0 = std::chrono::steady_clock::now();
            for (const auto &[key, value] : sheet(r + 1))
                write_profile_string("OPTION", key.c_str(), value->c_str(), file.c_str());
            key_by_key.push_back(ms_since(t0));
        }
    }
    state.counters["sheet_ms"] = median(at_once);
    state.counters["key_by_key_ms"] = median(key_by_key);
    state.counters["ratio"] = median(key_by_key) / median(at_once);
    state.SetLabel("goal: the sheet saved in under 1000 ms (median of 5 interleaved rounds)");
    std::remove(file.c_str());
}
BENCHMARK(BM_OptionSheetIntoA200000LineProfile)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
