// The main of a benchmark with windows: offscreen unless QT_QPA_PLATFORM
// says otherwise, on the one Qt application of the test support.
#ifndef BENCH_QT_BENCH_MAIN_H
#define BENCH_QT_BENCH_MAIN_H

#include "platform/tests/qt_test_app.h"

#include <QtGlobal>

#include <benchmark/benchmark.h>

namespace bench {

inline int qt_benchmark_main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qv::test::ensure_qt_app();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench

#endif
