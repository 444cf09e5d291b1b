// The newspaper print front end over a generated root (a season of 52 race
// days, three meetings of 12 races a day, made once per run in a scratch
// folder): a year's race days (goal: under 100 ms), a day's racecourses and
// race list (goal: under 100 ms), and 24 races (48 pages) printed to a PDF
// through qvpaper (goal: under 10 s). Offscreen unless QT_QPA_PLATFORM says
// otherwise.
#include "qvprint/news_options.h"
#include "qvprint/print_front.h"
#include "qvmodel/objects/ZHorseDB.h"
#include "qvpaper/qvpaper.h"
#include "platform/tests/qt_test_app.h"
#include "qvprint/tests/pdf_ui.h"
#include "tools/demo/desk_root.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

using print_test::PdfUi;

fs::path g_dir;

void BM_YearDays(benchmark::State &state)
{
    qv::print::PrintFront front;
    front.start();
    for (auto _ : state) {
        front.choose_year(0);
        benchmark::DoNotOptimize(front.days().size());
    }
    state.SetLabel(std::to_string(front.days().size()) + " days; goal: under 100 ms");
}
BENCHMARK(BM_YearDays)->Unit(benchmark::kMillisecond);

void BM_DayRaces(benchmark::State &state)
{
    qv::print::PrintFront front;
    front.start();
    for (auto _ : state) {
        front.choose_day(0);
        benchmark::DoNotOptimize(front.races().size());
    }
    state.SetLabel(std::to_string(front.courses().size()) + " courses, " + std::to_string(front.races().size()) +
                   " races; goal: under 100 ms");
}
BENCHMARK(BM_DayRaces)->Unit(benchmark::kMillisecond);

void BM_Print24Races(benchmark::State &state)
{
    qv::print::PrintFront front;
    front.start();
    for (int k = 0; k < 2 && k < static_cast<int>(front.courses().size()); ++k) {
        front.choose_course(k);
        std::vector<int> all;
        for (int i = 0; i < static_cast<int>(front.races().size()); ++i)
            all.push_back(i);
        front.add(all);
    }
    PdfUi ui;
    ui.file = (g_dir / "news.pdf").string();
    qv::paper::set_ui(&ui);
    qv::print::NewsPrinter printer;
    qv::print::NewsOptions options;
    qv::Block codes = front.codes();
    for (auto _ : state)
        qv::print::print_news(options, nullptr, front.count(), codes.data(), printer);
    qv::paper::set_ui(nullptr);
    state.SetLabel(std::to_string(front.count()) + " races to PDF; goal: under 10 s");
}
BENCHMARK(BM_Print24Races)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qv::test::ensure_qt_app();
    char pattern[] = "/tmp/bench_printXXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    g_dir = pattern;
    setenv("XDG_CONFIG_HOME", (g_dir / "config").c_str(), 1);
    qv::datagen::DeskRootOptions o;
    o.season_days = 52;
    o.meetings_per_day = 3;
    o.races_per_meeting = 12;
    o.real_days = false;
    o.user_files = false;
    std::string error;
    if (!qv::datagen::make_desk_root(g_dir / "root", o, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    ZHorseDB db;
    if (!db.init((g_dir / "root" / "data").string() + "/"))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    db.term();
    fs::remove_all(g_dir);
    return 0;
}
