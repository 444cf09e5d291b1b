// Past runs and odds on a generated ten-year database (ten synthetic seasons
// of the data generator, about 450,000 runner rows): every run of a horse, a
// jockey's twelve months, a sire's twenty-four months, the runs of the
// runners of one race card at once, and the odds of a race sorted by
// popularity. Goals: a horse's runs under 2 ms, a jockey's year under 20 ms.
//
// The database is generated once as qvbase_past_runs_bench.mdb (see
// bench_database.h) and reused by later runs.
//
//   build/bench/bench_past_runs [--benchmark_filter=...]
#include "bench/bench_database.h"
#include "bench/bench_seed.h"
#include "tools/datagen/datagen.h"
#include "qvbase/qvbase.h"
#include "qvstore/qvstore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace qv::datagen;

constexpr int kFirstYear = 2015;
constexpr int kYears = 10;
// Horses keep their codes for three seasons, so that a career has about
// eighteen runs.
constexpr int kCareerSeasons = 3;

struct Codes {
    std::vector<std::string> horses, jockeys, sires;
    std::vector<std::string> races;             // race codes of the last season
    std::vector<std::vector<std::string>> card; // the horses of each of those races
    std::vector<int> dates;                     // the race dates of the last season
};
Codes g;

std::string horse_code(int season, int index)
{
    return qv::format("1%06d", (season / kCareerSeasons) * 100000 + index + 1);
}

using bench::Insert;

// Writes the runner results and final odds of one season, or only lists the
// codes the benchmarks use when the database already holds them.
bool add_season(sqlite3 *db, int y, bool write)
{
    SeasonOptions o;
    o.seed = 7001 + static_cast<unsigned>(y);
    o.year = kFirstYear + y;
    Season s = make_season(o);
    Insert run(db, "insert into QVSEI2 (DATAFLG, RACECD, UMACD, NE, GA, HI, KAI, BASYOCD, KAISAI, "
                   "RACE, HIRSYO, GRADE, JYOKEN1, SHIBADA, USA, UTISOTO, COURSE, KYORI, TOSU, "
                   "BABA, WAKBAN, UMABAN, KBAMEI, KINRYO, BATAI, BKISYCD, BKYUSCD, NINKI, ODDS, "
                   "CYAKJUN, KTIME, UKOUH3, SYUBOCD, NEGAHI, MKDATE) values ('1', ?, ?, ?, ?, ?, "
                   "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                   "?, ?, ?)");
    Insert odds(db, "insert into QVKODDS (RACECD, YMFLG, MTIME, TOSU, TAN, WAKU, UMA01, UMA02, "
                    "UMA03, UMA04, UMA05, UMA06, UMA07, UMA08, UMA09, UMA10, UMA11, UMA12, UMA13, "
                    "UMA14, UMA15, UMA16, UMA17, MKDATE) values (?, '1', '1530', ?, ?, ?, ?, ?, "
                    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (y == 0) {
        for (const Jockey &j : s.jockeys)
            g.jockeys.push_back(j.code);
        for (const Sire &x : s.sires)
            g.sires.push_back(x.code);
    }
    if (y % kCareerSeasons == 0 || y == kYears - 1)
        for (std::size_t i = 0; i < s.horses.size(); i += 37)
            g.horses.push_back(horse_code(y, static_cast<int>(i)));
    for (const Race &r : s.races) {
        const RaceKey &k = r.key;
        std::string code = k.race_code();
        if (y == kYears - 1) {
            g.races.push_back(code);
            g.dates.push_back(k.date);
            g.card.emplace_back();
            for (const Runner &u : r.runners)
                g.card.back().push_back(horse_code(y, u.horse));
        }
        if (!write)
            continue;
        for (const Runner &u : r.runners) {
            const Horse &h = s.horses[static_cast<std::size_t>(u.horse)];
            run.text(code).text(horse_code(y, u.horse)).num(k.year).num(k.date / 100 % 100);
            run.num(k.date % 100).text(qv::format("%02d", k.kai)).text(k.place).text(qv::format("%02d", k.kaisai));
            run.text(qv::format("%02d", k.race)).text(r.jump).text(r.grade).text(r.condition);
            run.text(r.surface).text(r.direction).text(r.inner).text(r.course_letter);
            run.num(r.distance).num(static_cast<int>(r.runners.size())).text(r.going);
            run.num(u.waku).num(u.umaban).text(h.name).num(u.weight_carried).num(u.body_weight);
            run.text(s.jockeys[static_cast<std::size_t>(u.jockey)].code);
            run.text(s.stables[static_cast<std::size_t>(h.stable)].code).num(u.popularity);
            int win = u.odds < 9999 ? u.odds : 9999;
            run.text(qv::format("%3d.%d", win / 10, win % 10)).text(qv::format("%2d", u.finish));
            run.text(qv::format("%d%02d%d", u.time / 600, u.time % 600 / 10, u.time % 10));
            run.text(qv::format("%03d", u.last3f)).text(s.sires[static_cast<std::size_t>(h.sire)].code);
            run.num(k.date).num(r.result_mkdate);
            if (!run.run())
                return false;
        }
        OddsTexts t = odds_texts(r, 10);
        odds.text(code).num(static_cast<int>(r.runners.size())).text(t.win).text(t.bracket);
        for (const std::string &p : t.pairs)
            odds.text(p);
        odds.num(r.final_mkdate);
        if (!odds.run())
            return false;
    }
    return true;
}

bool generate(const std::string &path, bool write)
{
    sqlite3 *db = bench::open_for_setup(path, write);
    if (!db)
        return false;
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (int y = 0; ok && y < kYears; ++y)
        ok = add_season(db, y, write);
    ok = sqlite3_exec(db, ok && write ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    sqlite3_close(db);
    return ok;
}

bool open_database()
{
    static const bool open = bench::open_generated_database("qvbase_past_runs_bench.mdb", generate);
    return open;
}

#define NEED_DATABASE(state)                                                                                           \
    if (!open_database()) {                                                                                            \
        state.SkipWithError("no benchmark database");                                                                  \
        return;                                                                                                        \
    }

// yyyymmdd a number of months before a date.
int months_before(int date, int months)
{
    int y = date / 10000, m = date / 100 % 100 - months;
    while (m < 1) {
        m += 12;
        --y;
    }
    return y * 10000 + m * 100 + date % 100;
}

void BM_HorseRuns(benchmark::State &state)
{
    NEED_DATABASE(state);
    std::size_t i = 0;
    long rows = 0;
    for (auto _ : state) {
        void *b = get_uma_racey2code(g.horses[(i += 7919) % g.horses.size()].c_str());
        if (!b)
            state.SkipWithError("lookup failed");
        rows += get_rec_size(b);
        release_data(b);
    }
    state.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HorseRuns)->Unit(benchmark::kMillisecond);

// Runs of a jockey or a sire in the months before a race day of the last season.
void period_runs(benchmark::State &state, const std::vector<std::string> &codes, int months,
                 void *(*lookup)(const char *, const char *, const char *))
{
    NEED_DATABASE(state);
    std::size_t i = 0;
    long rows = 0;
    for (auto _ : state) {
        i += 7919;
        int to = g.dates[i % g.dates.size()];
        std::string from = std::to_string(months_before(to, months)), until = std::to_string(to);
        void *b = lookup(codes[i % codes.size()].c_str(), from.c_str(), until.c_str());
        if (!b)
            state.SkipWithError("lookup failed");
        rows += get_rec_size(b);
        release_data(b);
    }
    state.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}

void BM_JockeyTwelveMonths(benchmark::State &state) { period_runs(state, g.jockeys, 12, get_jockey_racey2code); }
BENCHMARK(BM_JockeyTwelveMonths)->Unit(benchmark::kMillisecond);

// The jockey with the most rides, for the worst case of a year.
void BM_BusiestJockeyTwelveMonths(benchmark::State &state)
{
    NEED_DATABASE(state);
    static const std::vector<std::string> busiest = [] {
        char code[16] = {};
        QVHSTMT h = QVB_sqldirect("select BKISYCD from QVSEI2 group by BKISYCD order by count(*) desc");
        if (h)
            QVB_sqlgetdata(h, 1, code, sizeof code);
        QVB_freehstmt(h);
        return std::vector<std::string>{code};
    }();
    period_runs(state, busiest, 12, get_jockey_racey2code);
}
BENCHMARK(BM_BusiestJockeyTwelveMonths)->Unit(benchmark::kMillisecond);

void BM_SireTwentyFourMonths(benchmark::State &state) { period_runs(state, g.sires, 24, get_sire_racey2code); }
BENCHMARK(BM_SireTwentyFourMonths)->Unit(benchmark::kMillisecond);

// The race-card object's read: the runs of every runner of a card at once.
void BM_RaceCardRunnersRuns(benchmark::State &state)
{
    NEED_DATABASE(state);
    std::size_t i = 0;
    long rows = 0;
    for (auto _ : state) {
        const std::vector<std::string> &card = g.card[(i += 613) % g.card.size()];
        std::string slots;
        for (const std::string &h : card) {
            slots += h;
            slots.resize(slots.size() + 13 - h.size(), '\0');
        }
        void *b = get_racey2codes(0, static_cast<int>(card.size()), 0, 0, slots.data());
        if (!b)
            state.SkipWithError("lookup failed");
        rows += get_rec_size(b);
        for (const std::string &h : card)
            release_data(get_uma_racey2codes(b, h.c_str()));
        release_data(b);
    }
    state.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaceCardRunnersRuns)->Unit(benchmark::kMillisecond);

void BM_RaceOddsByPopularity(benchmark::State &state)
{
    NEED_DATABASE(state);
    std::size_t i = 0;
    for (auto _ : state) {
        void *odds = get_odds2code_ex(g.races[(i += 7919) % g.races.size()].c_str(), 1);
        if (get_rec_size(odds) != 1)
            state.SkipWithError("odds not found");
        for (int type = 0; type < 3; ++type)
            release_data(make_sorted_odds(odds, type));
        release_data(odds);
    }
}
BENCHMARK(BM_RaceOddsByPopularity)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
