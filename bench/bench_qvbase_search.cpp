// The entity searches on a ten-year database (about 70,000 horses, 1,500
// sires, 300 jockeys, 400 stables and 480,000 runs): a horse search by name
// prefix, by command and by condition, a sire search with a rate condition,
// and a horse search joined with a jockey over the runs. The name and rate
// searches should stay well under 50 ms.
//
// The database is generated once into the folder of QV_BENCH_DIR (default:
// the current folder) as qvbase_search_bench.mdb and reused by later runs.
#include "qvbase/qvbase.h"
#include "qvstore/qvstore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kFirstYear = 2013;
constexpr int kYears = 10;
constexpr int kHorsesPerYear = 7000;
constexpr int kSires = 1500;
constexpr int kJockeys = 300;
constexpr int kStables = 400;
constexpr int kRunsPerYear = 48000;

// Katakana syllables of the generated names (CP932 once compiled).
const char *const kSyllables[] = {
    "ア", "イ", "ウ", "エ", "オ", "カ", "キ", "ク", "ケ", "コ", "サ", "シ", "ス", "セ", "ソ",
    "タ", "チ", "ツ", "テ", "ト", "ナ", "ニ", "ヌ", "ネ", "ノ", "ハ", "ヒ", "フ", "ヘ", "ホ",
    "マ", "ミ", "ム", "メ", "モ", "ヤ", "ユ", "ヨ", "ラ", "リ", "ル", "レ", "ロ", "ワ", "ン",
};
constexpr int kSyllableCount = sizeof kSyllables / sizeof kSyllables[0];

unsigned g_seed = 2024;
unsigned next_random()
{
    g_seed = g_seed * 1103515245u + 12345u;
    return (g_seed >> 16) & 0x7fff;
}

std::string make_name(int min_length, int max_length)
{
    int n = min_length + static_cast<int>(next_random() % (max_length - min_length + 1));
    std::string name;
    for (int i = 0; i < n; ++i)
        name += kSyllables[next_random() % kSyllableCount];
    return name;
}

// Placing counts as n groups of `digits` digits: firsts, seconds, thirds, others.
std::string counts(int runs, int digits)
{
    int first = runs ? static_cast<int>(next_random() % (runs / 4 + 1)) : 0;
    int second = runs ? static_cast<int>(next_random() % (runs / 5 + 1)) : 0;
    int third = runs ? static_cast<int>(next_random() % (runs / 6 + 1)) : 0;
    int other = runs - first - second - third;
    if (other < 0)
        other = 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%0*d%0*d%0*d%0*d", digits, first, digits, second, digits, third,
                  digits, other);
    return buf;
}

bool check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "bench setup: %s\n", sqlite3_errmsg(db));
        return false;
    }
    return true;
}

struct Insert {
    sqlite3_stmt *st = nullptr;
    Insert(sqlite3 *db, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~Insert() { sqlite3_finalize(st); }
    Insert &text(int i, const std::string &v)
    {
        sqlite3_bind_text(st, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Insert &num(int i, int v)
    {
        sqlite3_bind_int(st, i, v);
        return *this;
    }
    bool run(sqlite3 *db)
    {
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return check(rc, db);
    }
};

std::string code(int width, int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, n);
    return buf;
}

// Fills the entity tables and the runs with plain INSERTs in one transaction.
bool fill(const std::string &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return false;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    Insert sire(db, "insert into QVSIRE (SYUBOCD, TBAMEI, SEINEN, KEIROCD, SANTICD, TKYO, TOMO, "
                    "TDAT, TTBAMEI, THBAMEI, SNEN2, SNEN3, SNEN4, SSIBA, SDEAT, SSYOU, MKDATE) "
                    "values (?1, ?2, ?3, '01', '001', ?4, '1', '2', ?5, ?6, ?7, ?8, '0000000000000000', "
                    "?9, ?10, '0000000000000000', 20221201)");
    for (int i = 1; i <= kSires; ++i) {
        sire.text(1, code(7, i)).text(2, make_name(3, 8)).num(3, 1985 + i % 25);
        sire.text(4, std::to_string(1 + i % 3)).text(5, make_name(3, 8)).text(6, make_name(3, 8));
        sire.text(7, counts(static_cast<int>(next_random() % 300), 4));
        sire.text(8, counts(static_cast<int>(next_random() % 200), 4));
        sire.text(9, counts(static_cast<int>(next_random() % 3000), 4));
        sire.text(10, counts(static_cast<int>(next_random() % 2000), 4));
        if (!sire.run(db))
            return false;
    }
    Insert horse(db, "insert into QVHORSE (UMACD, KBAMEI, SEINEN, KEIROCD, SANTICD, UMAKICD, "
                     "SEIBET, NENREI, SYUBOCD, FNAME, MCODE, MNAME, BANUSI, SEISAN, KYUSYA, "
                     "RTMKMM, SYOKIN, SSYOKIN, SYOKIN3, SSYOKIN3, SRTOTAL, DRTOTAL, MKDATE) "
                     "values (?1, ?2, ?3, ?4, '001', '00', ?5, 3, ?6, ?7, ?8, ?9, ?10, '生産者', "
                     "'調教師', ?11, ?12, ?12, 0, 0, ?13, ?14, 20221201)");
    int horses = 0;
    for (int y = 0; y < kYears; ++y) {
        for (int i = 0; i < kHorsesPerYear; ++i) {
            ++horses;
            int sire_no = 1 + static_cast<int>(next_random() % kSires);
            horse.text(1, code(7, horses)).text(2, make_name(2, 9));
            horse.num(3, (kFirstYear - 3 + y) * 10000 + 101 + static_cast<int>(next_random() % 12) * 100);
            horse.text(4, code(2, 1 + static_cast<int>(next_random() % 8)));
            horse.text(5, std::to_string(next_random() % 3)).text(6, code(7, sire_no));
            horse.text(7, make_name(3, 8)).text(8, code(7, 900000 + horses % 20000));
            horse.text(9, make_name(3, 8)).text(10, "馬主" + std::to_string(horses % 900));
            horse.text(11, std::to_string(1 + horses % 3));
            horse.num(12, static_cast<int>(next_random() % 20000));
            horse.text(13, counts(static_cast<int>(next_random() % 20), 2));
            horse.text(14, counts(static_cast<int>(next_random() % 10), 2));
            if (!horse.run(db))
                return false;
        }
    }
    Insert jockey(db, "insert into QVJOCKEY (BKISYCD, KISYU, SKISYU, KANA, SKANA, SENEGAHI, "
                      "TOUZAI, SHIKAKU, MINARAI, HONSHOU, HHONSHOU, TOTAL, HTOTAL, RTOTAL, "
                      "HRTOTAL, STOTAL, MKDATE) values (?1, ?2, ?2, ?3, ?3, ?4, ?5, '1', ' ', ?6, "
                      "0, ?7, '000000000000', ?8, '00000000000000000000', ?9, 20221201)");
    for (int i = 1; i <= kJockeys; ++i) {
        std::string kana = make_name(4, 8);
        jockey.text(1, code(5, i)).text(2, "騎手" + std::to_string(i)).text(3, kana);
        jockey.num(4, 19600101 + (i % 40) * 10000).text(5, std::to_string(1 + i % 2));
        jockey.num(6, static_cast<int>(next_random() % 30000));
        jockey.text(7, counts(static_cast<int>(next_random() % 800), 3));
        std::string all = counts(static_cast<int>(next_random() % 20000), 5);
        jockey.text(8, all).num(9, std::atoi(all.substr(0, 5).c_str()));
        if (!jockey.run(db))
            return false;
    }
    Insert stable(db, "insert into QVSTABLE (BKYUSCD, KYUSYA, SKYUSYA, KANA, SKANA, SENEGAHI, "
                      "RTMKMM, HONSHOU, HHONSHOU, TOTAL, HTOTAL, RTOTAL, HRTOTAL, STOTAL, MKDATE) "
                      "values (?1, ?2, ?2, ?3, ?3, ?4, ?5, ?6, 0, ?7, '000000000000', ?8, "
                      "'00000000000000000000', 0, 20221201)");
    for (int i = 1; i <= kStables; ++i) {
        stable.text(1, code(5, 1000 + i)).text(2, "厩舎" + std::to_string(i)).text(3, make_name(4, 8));
        stable.num(4, 19450101 + (i % 35) * 10000).text(5, std::to_string(1 + i % 2));
        stable.num(6, static_cast<int>(next_random() % 30000));
        stable.text(7, counts(static_cast<int>(next_random() % 400), 3));
        stable.text(8, counts(static_cast<int>(next_random() % 8000), 5));
        if (!stable.run(db))
            return false;
    }
    Insert race(db, "insert into QVSEI1 (RACECD, NE, GA, HI, NEGAHI) values (?1, ?2, ?3, ?4, ?5)");
    Insert run(db, "insert into QVSEI2 (DATAFLG, RACECD, UMACD, NE, KBAMEI, SEIBET, BKISYCD, "
                   "BKYUSCD, SYUBOCD, NEGAHI, MKDATE) values ('1', ?1, ?2, ?3, ?4, '0', ?5, ?6, "
                   "?7, ?8, ?8)");
    for (int y = 0; y < kYears; ++y) {
        int year = kFirstYear + y;
        for (int r = 0; r < kRunsPerYear / 12; ++r) {
            int date = jd2ut(ut2jd(year * 10000 + 101) + r / 12);
            std::string racecd = "05" + std::to_string(date) + code(2, 1 + r % 12);
            race.text(1, racecd).num(2, year).num(3, date / 100 % 100).num(4, date % 100).num(5, date);
            if (!race.run(db))
                return false;
            // Twelve different horses of the years born so far.
            const int pool = kHorsesPerYear * (y + 1);
            const int start = static_cast<int>(next_random() * 7919u % static_cast<unsigned>(pool));
            for (int u = 0; u < 12; ++u) {
                int h = 1 + (start + u * (pool / 12)) % pool;
                run.text(1, racecd).text(2, code(7, h)).num(3, year).text(4, make_name(2, 9));
                run.text(5, code(5, 1 + static_cast<int>(next_random() % kJockeys)));
                run.text(6, code(5, 1001 + static_cast<int>(next_random() % kStables)));
                run.text(7, code(7, 1 + static_cast<int>(next_random() % kSires))).num(8, date);
                if (!run.run(db))
                    return false;
            }
        }
    }
    sqlite3_exec(db, "insert into QVYEAR (MINYEARSEI, MAXYEARSEI, MINYEARDEN, MAXYEARDEN) values "
                     "(2013, 2022, 2013, 2022)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "create table QVBENCH (DONE INTEGER)", nullptr, nullptr, nullptr);
    bool ok = check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
    return ok;
}

bool has_bench_table(const std::string &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    bool done = sqlite3_exec(db, "select DONE from QVBENCH", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

bool open_database()
{
    static int state = 0; // 0 not tried, 1 open, -1 failed
    if (state)
        return state > 0;
    state = -1;
    const char *dir = std::getenv("QV_BENCH_DIR");
    std::string path = std::string(dir ? dir : ".") + "/qvbase_search_bench.mdb";
    if (!has_bench_table(path)) {
        std::filesystem::remove(path);
        std::filesystem::remove(path + "-wal");
        std::filesystem::remove(path + "-shm");
        if (QVB_mk_DBfile(path.c_str()) != 1 || QVB_start(path.c_str()) != 1 || QVB_mk_table() != 1)
            return false;
        QVB_end();
        std::fprintf(stderr, "generating %s ...\n", path.c_str());
        if (!fill(path))
            return false;
    }
    if (QVB_start(path.c_str()) != 1)
        return false;
    // The generated data end in 2022: its current-year counts are of that year.
    qv::set_today(kFirstYear * 10000 + (kYears - 1) * 10000 + 1215);
    state = 1;
    return true;
}

#define NEED_DATABASE(state)                                                                       \
    if (!open_database()) {                                                                        \
        state.SkipWithError("no benchmark database");                                              \
        return;                                                                                    \
    }

// Two-syllable prefixes, cycled through.
std::string prefix(std::size_t i)
{
    return std::string(kSyllables[i % kSyllableCount]) + kSyllables[(i / kSyllableCount + 7) % kSyllableCount];
}

void BM_HorseCommandSearchByNamePrefix(benchmark::State &state)
{
    NEED_DATABASE(state);
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        std::string command = "N=" + prefix(i++ * 31) + "&T=1";
        void *horses = get_uma2cmd(command.c_str());
        if (!horses)
            state.SkipWithError("search failed");
        found += static_cast<std::size_t>(get_rec_size(horses));
        release_data(horses);
    }
    state.counters["horses"] = benchmark::Counter(static_cast<double>(found),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HorseCommandSearchByNamePrefix)->Unit(benchmark::kMillisecond);

void BM_HorseConditionSearchByNamePrefix(benchmark::State &state)
{
    NEED_DATABASE(state);
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        std::string command = "N=" + prefix(i++ * 31) + "&T=1";
        _tagSCMD *condition = conv_umacmd(command.c_str());
        void *horses = get_uma2cmd_sp(condition);
        if (!horses)
            state.SkipWithError("search failed");
        found += static_cast<std::size_t>(get_rec_size(horses));
        release_data(horses);
        release_data(condition);
    }
    state.counters["horses"] = benchmark::Counter(static_cast<double>(found),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HorseConditionSearchByNamePrefix)->Unit(benchmark::kMillisecond);

void BM_SireConditionSearchByWinRate(benchmark::State &state)
{
    NEED_DATABASE(state);
    int rate = 5;
    std::size_t found = 0;
    for (auto _ : state) {
        std::string command = "1=" + std::to_string(rate) + "+";
        rate = rate % 20 + 5;
        _tagSCMD *condition = conv_sirecmd(command.c_str());
        void *sires = get_sire2cmd_sp(condition);
        if (!sires)
            state.SkipWithError("search failed");
        found += static_cast<std::size_t>(get_rec_size(sires));
        release_data(sires);
        release_data(condition);
    }
    state.counters["sires"] = benchmark::Counter(static_cast<double>(found),
                                                 benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SireConditionSearchByWinRate)->Unit(benchmark::kMillisecond);

void BM_SireCommandSearchByWinRate(benchmark::State &state)
{
    NEED_DATABASE(state);
    int rate = 5;
    std::size_t found = 0;
    for (auto _ : state) {
        std::string command = "T=1&1>>=" + std::to_string(rate);
        rate = rate % 20 + 5;
        void *sires = get_sire2cmd(command.c_str());
        if (!sires)
            state.SkipWithError("search failed");
        found += static_cast<std::size_t>(get_rec_size(sires));
        release_data(sires);
    }
    state.counters["sires"] = benchmark::Counter(static_cast<double>(found),
                                                 benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SireCommandSearchByWinRate)->Unit(benchmark::kMillisecond);

// A horse condition over the runs ANDed with a jockey's: the join of the
// result tables over the last year.
void BM_HorseJoinedWithJockey(benchmark::State &state)
{
    NEED_DATABASE(state);
    int jockey = 1;
    std::size_t found = 0;
    for (auto _ : state) {
        std::string command = "NK=騎手" + std::to_string(jockey) + "&T=3";
        jockey = jockey % kJockeys + 1;
        _tagSCMD *horses = conv_umacmd("S=0&UDS=1");
        _tagSCMD *rider = conv_jockeycmd(command.c_str());
        _tagSCMD *both = add_cmd(horses, rider);
        void *found_horses = get_uma2cmd_sp(both);
        if (!found_horses)
            state.SkipWithError("search failed");
        found += static_cast<std::size_t>(get_rec_size(found_horses));
        release_data(found_horses);
        release_data(both);
        release_data(rider);
        release_data(horses);
    }
    state.counters["horses"] = benchmark::Counter(static_cast<double>(found),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HorseJoinedWithJockey)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
