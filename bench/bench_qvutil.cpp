// Field reads and wildcard tests run for every record and comment the
// system reads; these keep an eye on their cost.
#include "qvutil/qvutil.h"

#include <benchmark/benchmark.h>

#include <string>

static void BM_mui(benchmark::State &state)
{
    const char field[] = "  12345678";
    for (auto _ : state)
        benchmark::DoNotOptimize(mui(field, 10));
}
BENCHMARK(BM_mui);

static void BM_strcmpw_comment(benchmark::State &state)
{
    std::string text;
    for (int i = 0; i < 240; ++i)
        text += "馬";
    text += "末脚";
    for (auto _ : state)
        benchmark::DoNotOptimize(strcmpw("*末脚*", text.c_str()));
}
BENCHMARK(BM_strcmpw_comment);

BENCHMARK_MAIN();
