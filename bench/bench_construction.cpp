// The theory construction dialog (qvbuild) over 1,000 races of the generated
// ten-year race database, offscreen, in interleaved rounds of one run:
//  - the ranking (calc) bare and inside the dialog (its callback logging
//    each line, moving the bar and pumping events): the time per race of
//    both and the dialog's overhead (goal: under 2 %);
//  - 100 generations of 50 genomes on every core, bare and inside the
//    dialog logging each generation (goal: the dialog within 10 % of the
//    bare pace, 5.5 ms a generation in docs/theory_search.md), and an abort
//    clicked at generation 50: the generations run after it (goal: 0);
//  - the race-group search of a year of races (goal: under 100 ms) and the
//    race-group list filled with 4,000 rows (goal: under 50 ms).
// The ranks are kept in QV_BENCH_DIR as construction_bench.dat.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_construction
// ASCII only (a Qt unit).
#include "bench/bench_construction_races.h"
#include "qvbuild/mth_dialog.h"
#include "qvbuild/race_group.h"
#include "qvbuild/race_group_dialog.h"
#include "platform/tests/qt_test_app.h"
#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/search/ZSearchDetailRace.h"
#include "qvmodel/theory/ZTheoryMaker.h"
#include "qvmodel/theory/ZTheoryResult.h"
#include "qvutil/qvutil.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

namespace b = qv::build;

constexpr int kRaces = 1000;
constexpr int kGenerations = 100;

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

const std::string &codes()
{
    // The lookup runs once, on the first call, and its result serves every benchmark of the run.
    // An empty result is kept too, so a missing database is not tried again.
    static const std::string c = bench::construction::race_codes(kRaces);
    return c;
}

std::string data_file()
{
    const char *dir = std::getenv("QV_BENCH_DIR");
    return std::string(dir ? dir : ".") + "/construction_bench.dat";
}

// The dialog with the benchmark's race group and data file.
class BenchDialog : public b::MthDialog {
public:
    explicit BenchDialog(ZHorseDB *db) : MthDialog(db, settings(), {}) {}
    static b::ConstructSettings settings()
    {
        b::ConstructSettings s;
        s.limits = {1, 0, 0};
        return s;
    }
    bool select_races(std::string &c, int &n) override
    {
        c = codes();
        // The codes are packed without separators, 12 characters each, so 12,000 characters make
        // 1,000 races.
        n = static_cast<int>(c.size() / 12);
        return true;
    }
    bool open_path(std::string &p) override
    {
        // The same path the ranking benchmark saves to, so the dialog and the bare maker work from
        // one file of ranks.
        p = data_file();
        return true;
    }
    void bet_options(int &bettype, ZTheoryOption patterns[5]) override
    {
        bettype = ZTheoryResult::kWin;
        ZTheoryResult::defaultoptions(patterns);
    }
};

// The generation limit of the bare run, read by bare_callback, which has no state of its own. With
// 100 the callback returns 1 for generation 99 and 0 for generation 100. Set it before exec.
int stop_after = 0;
int bare_callback(int, int, const char *, int generation, double, double) { return generation < stop_after; }

// A macro rather than a function, because its return has to leave the benchmark that uses it. The
// full set is 12 * 1000 = 12,000 characters; without the database codes() is empty and the
// benchmark is skipped with an error.
#define NEED_RACES(state)                                                                                              \
    if (codes().size() != 12u * kRaces) {                                                                              \
        state.SkipWithError("no benchmark database");                                                                  \
        return;                                                                                                        \
    }

void BM_RankingBareAndInTheDialog(benchmark::State &state)
{
    qv::test::ensure_qt_app();
    NEED_RACES(state);
    ZHorseDB db;
    double bare = 0, dialog = 0;
    int rounds = 0;
    for (auto _ : state) {
        ++rounds;
        // Maker and dialog are both made anew each round, so neither starts from the ranks of the
        // round before.
        ZTheoryMaker maker(&db);
        maker.setrace(kRaces, codes().c_str());
        double t = now();
        maker.calc();
        bare += now() - t;
        // Saved once and outside both timed stretches. BM_GenerationsBareAndInTheDialog loads this
        // file, so this benchmark has to stay registered ahead of it.
        if (rounds == 1)
            maker.save(data_file().c_str());

        BenchDialog d(&db);
        d.show();
        // The races are chosen before the clock starts, just as setrace stays outside the bare
        // timing.
        d.construction().select_races();
        t = now();
        d.construction().exec(); // the ranking, then one generation
        dialog += now() - t;
    }
    // Seconds summed over all rounds become milliseconds per race: two rounds of 1,000 races
    // divide by 2,000.
    state.counters["bare_ms_per_race"] = bare * 1000 / (rounds * kRaces);
    state.counters["dialog_ms_per_race"] = dialog * 1000 / (rounds * kRaces);
    state.counters["overhead_pct"] = (dialog - bare) * 100 / bare;
    state.SetLabel("goal: the dialog's overhead under 2 %");
}
BENCHMARK(BM_RankingBareAndInTheDialog)->Unit(benchmark::kSecond)->Iterations(2);

void BM_GenerationsBareAndInTheDialog(benchmark::State &state)
{
    qv::test::ensure_qt_app();
    NEED_RACES(state);
    ZHorseDB db;
    ZTheoryOption options[5];
    ZTheoryResult::defaultoptions(options);
    ZTheoryMaker bare_maker(&db);
    // Fails when the file of ranks is not there, for example when a filter picks this benchmark
    // alone in a fresh folder.
    if (!bare_maker.load(data_file().c_str())) {
        state.SkipWithError("no ranks: run BM_RankingBareAndInTheDialog first");
        return;
    }
    bare_maker.setthreads(0);
    BenchDialog d(&db);
    d.show();
    d.construction().load_info();
    // Gives the dialog the same number of generations that stop_after gives the bare maker, since
    // both totals are divided by kGenerations below.
    d.edit(b::kIdLoopLimit)->setText(QString::number(kGenerations));
    double bare = 0, dialog = 0;
    int rounds = 0;
    for (auto _ : state) {
        ++rounds;
        bare_maker.setseed(static_cast<unsigned>(rounds));
        bare_maker.setparam(ZTheoryResult::kWin, options, 0.5, 0.5);
        bare_maker.setcallback(bare_callback);
        stop_after = kGenerations;
        double t = now();
        bare_maker.exec();
        bare += now() - t;

        const auto seed = static_cast<unsigned>(rounds);
        // A linear congruential generator whose unsigned product wraps modulo 2^32; the result is
        // 15 bits, 0 to 32767. Seed 1 becomes 1103527590 and yields 16838. The state sits behind a
        // shared_ptr because the lambda is not mutable, and copies of it then advance one common
        // sequence.
        d.pin_random([engine = std::make_shared<unsigned>(seed)] {
            *engine = *engine * 1103515245u + 12345u;
            return static_cast<int>((*engine >> 16) & 0x7FFF);
        });
        t = now();
        d.construction().exec();
        dialog += now() - t;
    }
    // An abort clicked at generation 50: how many generations follow it.
    d.edit(b::kIdLoopLimit)->setText("0");
    // -1 means the button has not been clicked yet; last is the newest generation seen in the log.
    int clicked_at = -1, last = 0;
    QTimer watch;
    // A zero interval fires whenever the event queue has been worked off, so the log is looked at
    // each time the running construction pumps events.
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QListWidget *log = d.log_list();
        if (log->count() == 0)
            return;
        const QString line = log->item(log->count() - 1)->text();
        bool ok = false;
        // The number is the text before the first colon, so a line starting " 50:" gives 50. Lines
        // that do not start with a number are passed over.
        const int g = line.section(':', 0, 0).trimmed().toInt(&ok);
        if (!ok)
            return;
        last = g;
        // At or above 50 rather than exactly 50, as several lines can be logged between two ticks:
        // after 49 the next one seen may be 51. The test on clicked_at keeps it to one click.
        if (clicked_at < 0 && g >= 50) {
            clicked_at = g;
            QTest::mouseClick(static_cast<QPushButton *>(d.control(b::kIdAbort)), Qt::LeftButton);
        }
    });
    watch.start();
    // Blocks until the construction ends; the timer's lambda runs inside this call.
    d.construction().exec();
    watch.stop();
    state.counters["bare_ms_per_generation"] = bare * 1000 / (rounds * kGenerations);
    state.counters["dialog_ms_per_generation"] = dialog * 1000 / (rounds * kGenerations);
    state.counters["dialog_pct_over_bare"] = (dialog - bare) * 100 / bare;
    // A click at 50 with 50 still the last generation logged gives 0.
    state.counters["generations_after_abort"] = last - clicked_at;
    state.SetLabel("goal: within 10 % of the bare pace; 0 generations after the abort");
}
BENCHMARK(BM_GenerationsBareAndInTheDialog)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RaceGroupSearchOfAYear(benchmark::State &state)
{
    NEED_RACES(state);
    ZHorseDB db;
    ZSearchDetailRace search(&db);
    b::DatePage page;
    page.datefrom = 20220101;
    page.dateto = 20221231;
    const std::string profile =
        std::string(std::getenv("QV_BENCH_DIR") ? std::getenv("QV_BENCH_DIR") : ".") + "/construction_bench.ini";
    int found = 0;
    for (auto _ : state) {
        // Declared inside the loop so that each search fills an empty vector.
        std::vector<b::RaceGroupRows::Row> rows;
        found = b::search_page(search, 0, page.info(), {}, profile, rows);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["races"] = found;
    state.SetLabel("goal: under 100 ms");
}
BENCHMARK(BM_RaceGroupSearchOfAYear)->Unit(benchmark::kMillisecond);

void BM_RaceGroupListOf4000Rows(benchmark::State &state)
{
    qv::test::ensure_qt_app();
    NEED_RACES(state);
    ZHorseDB db;
    const std::string profile =
        std::string(std::getenv("QV_BENCH_DIR") ? std::getenv("QV_BENCH_DIR") : ".") + "/construction_bench.ini";
    std::vector<b::RaceGroupRows::Row> rows;
    // Every code is distinct, 12 digits with leading zeros. The dates run from 20220101 to
    // 20220128 and start over at i = 28, which keeps them valid days of January.
    for (int i = 0; i < 4000; ++i)
        rows.push_back({qv::format("%012d", i), 20220101 + i % 28, "R" + std::to_string(i)});
    for (auto _ : state) {
        state.PauseTiming();
        auto d = std::make_unique<b::RaceGroupDialog>(&db, profile, nullptr);
        state.ResumeTiming();
        d->add_results(rows, static_cast<int>(rows.size()));
        state.PauseTiming();
        // Guards the measurement: a list that dropped or merged rows would look faster than it is.
        if (d->list()->topLevelItemCount() != 4000)
            state.SkipWithError("rows missing");
        // Destroyed here while the clock is paused; left to the end of the scope, the teardown of
        // 4,000 rows would be timed.
        d.reset();
        state.ResumeTiming();
    }
    state.SetLabel("goal: under 50 ms");
}
BENCHMARK(BM_RaceGroupListOf4000Rows)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
