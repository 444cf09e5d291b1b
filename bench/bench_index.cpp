// The index library over the generated ten-year database with the last
// season's race cards (race_bench_database.h): the data of the index window
// of an 18-runner card, one get_uma2racei per runner and its index
// (goal: under 300 ms for the window, of which this is the lookups and the
// calculation), and the calculation alone on the runs already read; the
// runs are given base times first (the bench database has none). The
// database is made in $QV_BENCH_DIR (default: the current folder).
#include "bench/race_bench_database.h"
#include "qvindex/definitions.h"
#include "qvindex/qvindex.h"
#include "qvbase/qvbase.h"
#include "qvbase/records.h"
#include "qvstore/qvstore.h"
#include "qvutil/qvutil.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Card {
    std::string race;
    int date = 0;
    std::vector<std::string> horses;
};

// The bench database keeps race times in plain tenths and has no base
// times: each run is given its time as four digits m ss t and a base time
// half a second slower, so that every run gets an index.
void give_base_times(void *past)
{
    using hi = qv::base::rec::racehistrec;
    for (qv::Record r : qv::Records<hi>(past)) {
        const int t = r.number(hi::KTIME);
        auto mss = [](int tenths) { return qv::format("%d%02d%d", tenths / 600 % 10, tenths / 10 % 60, tenths % 10); };
        r.put(hi::KTIME, mss(t));
        r.put(hi::BTIME1, mss(t + 5));
    }
}

// The largest field of the last season's race cards.
const Card &card()
{
    static const Card c = [] {
        Card c;
        if (!bench::races::open_database() || !bench::races::ensure_race_cards())
            return c;
        QVHSTMT h = QVB_sqldirect("select RACECD from QVDEN2 group by RACECD order by count(*) desc, RACECD limit 1");
        char race[32] = {};
        if (!h || QVB_sqlgetdata(h, 1, race, sizeof race) < 0) {
            QVB_freehstmt(h);
            return c;
        }
        QVB_freehstmt(h);
        c.race = race;
        c.date = qv::ConstRecord(race).number(qv::RaceCode::DATE);
        const char *values[] = {race};
        h = QVB_sqldirect_params("select UMACD from QVDEN2 where RACECD = ? order by UMABAN", 1, values);
        int rc = h ? 0 : -1;
        while (rc == 0) {
            char horse[32] = {};
            rc = QVB_sqlgetdata(h, 1, horse, sizeof horse);
            if (rc >= 0)
                c.horses.emplace_back(horse);
        }
        QVB_freehstmt(h);
        return c;
    }();
    return c;
}

void BM_IndexOfCard(benchmark::State &state)
{
    const Card &c = card();
    if (c.horses.empty()) {
        state.SkipWithError("no race card");
        return;
    }
    char block[kQvIndexBlockSize];
    qv::index::to_block(qv::index::builtin_definitions().front(), block);
    std::vector<char> results(c.horses.size() * kQvIndexResultSize);
    long runs = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < c.horses.size(); ++i) {
            void *past = get_uma2racei(c.horses[i].c_str());
            if (!past) {
                state.SkipWithError("lookup failed");
                return;
            }
            runs += get_rec_size(past);
            give_base_times(past);
            CalcQVIndex(c.race.c_str(), c.date, 1600, '1', block, past, &results[i * kQvIndexResultSize]);
            release_data(past);
        }
    }
    int indexed = 0; // runners given an overall index, to show the figures are real
    for (std::size_t i = 0; i < c.horses.size(); ++i)
        indexed += qv::ConstRecord(&results[i * kQvIndexResultSize]).int32(qv::Field{"", 68, 4, 0, false}) >= 0;
    state.counters["runs"] = benchmark::Counter(static_cast<double>(runs), benchmark::Counter::kAvgIterations);
    state.counters["indexed"] = indexed;
    state.SetLabel(std::to_string(c.horses.size()) + " runners; goal: the window under 300 ms");
}
BENCHMARK(BM_IndexOfCard)->Unit(benchmark::kMillisecond);

void BM_IndexCalculationOnly(benchmark::State &state)
{
    const Card &c = card();
    if (c.horses.empty()) {
        state.SkipWithError("no race card");
        return;
    }
    std::vector<qv::Block> past;
    for (const std::string &h : c.horses) {
        past.emplace_back(get_uma2racei(h.c_str()));
        give_base_times(past.back().get());
    }
    char block[kQvIndexBlockSize];
    qv::index::to_block(qv::index::builtin_definitions().front(), block);
    std::vector<char> result(kQvIndexResultSize);
    for (auto _ : state)
        for (const qv::Block &p : past)
            CalcQVIndex(c.race.c_str(), c.date, 1600, '1', block, p.get(), result.data());
    state.SetLabel(std::to_string(c.horses.size()) + " runners; no goal of its own (part of the 300 ms)");
}
BENCHMARK(BM_IndexCalculationOnly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
