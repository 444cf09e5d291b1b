// The splash launcher: one tick's paint (the picture blended into the
// captured screen at 640 x 480 and copied to the window's device; goal:
// under 20 ms, so that 100 ms ticks do not drift) and the whole splash on
// its real timer (goal: 3.1 s +- 0.1 s of wall time). Offscreen unless
// QT_QPA_PLATFORM says otherwise.
//
// Compiled with UTF-8 literals (Qt's headers): ASCII only.
#include "qvsplash/splash_picture.h"
#include "qvsplash/splash_window.h"
#include "platform/qt_canvas.h"
#include "bench/qt_bench_main.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

qv::splash::DibPtr solid(int w, int h, unsigned char level)
{
    qv::splash::DibPtr dib(CreateEmptyDib(w, h, 24, 0));
    std::fill(dib->bits, dib->bits + CalcDibScanlineBytes(w, 24) * h, level);
    return dib;
}

void BM_SplashTick(benchmark::State &state)
{
    const int w = 640, h = 480;
    qv::splash::SplashPicture picture(solid(w, h, 200), solid(w, h, 30));
    QImage window(w, h, QImage::Format_RGB32);
    for (auto _ : state) {
        const DibBlock *frame = picture.frame(0.05, 24);
        QPainter painter(&window);
        qv::QtCanvas canvas(painter);
        benchmark::DoNotOptimize(StretchDibBlt(&canvas, 0, 0, w, h, frame, 0, 0, w, h, DIB_SRCCOPY));
    }
    state.SetLabel("blend and copy at 640 x 480; goal: under 20 ms");
}
BENCHMARK(BM_SplashTick)->Unit(benchmark::kMillisecond);

void BM_WholeSplash(benchmark::State &state)
{
    std::string path = std::string(QVSPLASH_PICTURE);
    for (auto _ : state) {
        qv::splash::QtSplashHost host;
        QElapsedTimer clock;
        clock.start();
        host.show(path);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.SetLabel("31 ticks of 100 ms; goal: 3.1 s +- 0.1 s");
}
BENCHMARK(BM_WholeSplash)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return bench::qt_benchmark_main(argc, argv); }
