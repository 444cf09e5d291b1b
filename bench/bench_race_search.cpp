// The race searches on a generated ten-year database (ten synthetic seasons
// over one ageing population, about 35,000 races and 450,000 runners, 25,000
// horses of a few seasons each): a detailed race search over ten
// years by place and distance (goal well under 200 ms), and the ways from its
// races to their horses: the races' runs turned into the horse set (the
// cross search, goal well under 200 ms), the horse search ANDed with the race
// search over the joined result tables, and the two cross searches between
// the races and the offspring of one sire.
//
// The database is generated once as qvbase_race_bench.mdb (see
// bench_database.h) and reused by later runs.
//
//   build/bench/bench_race_search [--benchmark_filter=...]
#include "bench_database.h"
#include "datagen.h"
#include "qvbase/qvbase.h"
#include "qvstore/qvstore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qv::datagen;

constexpr int kFirstYear = 2013;
constexpr int kYears = 10;
const char *const kSearch = "TF=20130101&TT=20221231&P=05&DF=2000&DT=2000";

bool check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "bench setup: %s\n", sqlite3_errmsg(db));
        return false;
    }
    return true;
}

// A prepared INSERT whose markers are bound in order.
class Insert {
public:
    Insert(sqlite3 *db, const char *sql) : db_(db) { sqlite3_prepare_v2(db, sql, -1, &st_, nullptr); }
    ~Insert() { sqlite3_finalize(st_); }
    Insert &text(const std::string &v)
    {
        sqlite3_bind_text(st_, ++at_, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Insert &num(long long v)
    {
        sqlite3_bind_int64(st_, ++at_, v);
        return *this;
    }
    bool run()
    {
        at_ = 0;
        int rc = sqlite3_step(st_);
        sqlite3_reset(st_);
        return check(rc, db_);
    }

private:
    sqlite3 *db_;
    sqlite3_stmt *st_ = nullptr;
    int at_ = 0;
};

std::string digits(long long v, int width)
{
    char text[32];
    std::snprintf(text, sizeof text, "%0*lld", width, v);
    return text;
}

// A payout entry: the numbers (2 digits each), the yen, then the popularity.
std::string payout(const std::vector<Payout> &list, std::size_t i, int numbers, int yen_width, int popularity_width,
                   int number_width = 2)
{
    if (i >= list.size())
        return {};
    const Payout &p = list[i];
    std::string out;
    for (int k = 0; k < numbers; ++k)
        out +=
            digits(k < static_cast<int>(p.numbers.size()) ? p.numbers[static_cast<std::size_t>(k)] : 0, number_width);
    out += digits(p.yen, yen_width);
    if (popularity_width)
        out += digits(p.popularity, popularity_width);
    return out;
}

bool fill_season(sqlite3 *db, const Season &s)
{
    std::string columns = "RACECD, NE, GA, HI, KAI, BASYOCD, KAISAI, RACE, YOUBI, IPNTOK, HIRSYO, "
                          "NSEIGEN, JYONS, JYOKEN1, TOKU15, GRADE, SHIBADA, USA, UTISOTO, COURSE, "
                          "KYORI, TOSU, PACE, TENKI, BABA, NEGAHI, MKDATE";
    const char *payouts[] = {"THAI1",    "THAI2",    "THAI3",    "HHAI1",    "HHAI2",    "HHAI3",
                             "HHAI4",    "HHAI5",    "WHAI1",    "WHAI2",    "WHAI3",    "UHAI1",
                             "UHAI2",    "UHAI3",    "WDUHAI1",  "WDUHAI2",  "WDUHAI3",  "WDUHAI4",
                             "WDUHAI5",  "WDUHAI6",  "WDUHAI7",  "UTANHAI1", "UTANHAI2", "UTANHAI3",
                             "UTANHAI4", "UTANHAI5", "UTANHAI6", "TRENHAI1", "TRENHAI2", "TRENHAI3"};
    std::string markers = "?";
    for (int i = 1; i < 27 + 30; ++i)
        markers += ", ?";
    for (const char *p : payouts)
        columns += std::string(", ") + p;
    Insert race(db, ("insert into QVSEI1 (" + columns + ") values (" + markers + ")").c_str());
    Insert run(db, "insert into QVSEI2 (DATAFLG, RACECD, UMACD, NE, GA, HI, KAI, BASYOCD, KAISAI, "
                   "RACE, HIRSYO, NSEIGEN, JYONS, JYOKEN1, GRADE, SHIBADA, KYORI, TOSU, WAKBAN, "
                   "UMABAN, KBAMEI, SEIBET, NENREI, KINRYO, BATAI, BKISYCD, BKISYU, BKYUSCD, "
                   "BKYUSYA, NINKI, ODDS, CYAKJUN, CYAKFUK, KTIME, TUKA1, TUKA2, TUKA3, TUKA4, "
                   "SYUBOCD, NEGAHI, MKDATE) values ('1', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                   "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '  ', ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const Race &r : s.races) {
        const RaceKey &k = r.key;
        std::string code = k.race_code();
        race.text(code).num(k.year).num(k.date / 100 % 100).num(k.date % 100).text(digits(k.kai, 2));
        race.text(k.place).text(digits(k.kaisai, 2)).text(digits(k.race, 2)).text(r.weekday);
        race.text(r.standing).text(r.jump).text(r.age_limit).text(r.age_band).text(r.condition);
        race.text(r.name).text(r.grade).text(r.surface).text(r.direction).text(r.inner);
        race.text(r.course_letter).num(r.distance).num(static_cast<long long>(r.runners.size()));
        race.text(r.pace).text(r.weather).text(r.going).num(k.date).num(r.result_mkdate);
        const Payouts &p = r.payouts;
        for (std::size_t i = 0; i < 3; ++i)
            race.text(payout(p.win, i, 1, 6, 0));
        for (std::size_t i = 0; i < 5; ++i)
            race.text(payout(p.place, i, 1, 6, 0));
        for (std::size_t i = 0; i < 3; ++i)
            race.text(payout(p.bracket, i, 2, 6, 2, 1));
        for (std::size_t i = 0; i < 3; ++i)
            race.text(payout(p.quinella, i, 2, 7, 3));
        for (std::size_t i = 0; i < 7; ++i)
            race.text(payout(p.wide, i, 2, 7, 3));
        for (std::size_t i = 0; i < 6; ++i)
            race.text(payout(p.exacta, i, 2, 7, 3));
        for (std::size_t i = 0; i < 3; ++i)
            race.text(payout(p.trio, i, 3, 7, 3));
        if (!race.run())
            return false;
        for (const Runner &u : r.runners) {
            const Horse &h = s.horses[static_cast<std::size_t>(u.horse)];
            const Jockey &j = s.jockeys[static_cast<std::size_t>(u.jockey)];
            const Stable &t = s.stables[static_cast<std::size_t>(h.stable)];
            run.text(code).text(h.code).num(k.year).num(k.date / 100 % 100).num(k.date % 100);
            run.text(digits(k.kai, 2)).text(k.place).text(digits(k.kaisai, 2)).text(digits(k.race, 2));
            run.text(r.jump).text(r.age_limit).text(r.age_band).text(r.condition).text(r.grade);
            run.text(r.surface).num(r.distance).num(static_cast<long long>(r.runners.size()));
            run.num(u.waku).num(u.umaban).text(h.name).text(h.sex).num(u.age).num(u.weight_carried);
            run.num(u.body_weight).text(j.code).text(j.short_name).text(t.code).text(t.short_name);
            run.num(u.popularity).text(digits(u.odds, 5)).text(digits(u.finish, 2));
            run.text(digits(u.time, 4)).num(u.corners[0]).num(u.corners[1]).num(u.corners[2]);
            run.num(u.corners[3]).text(s.sires[static_cast<std::size_t>(h.sire)].code).num(k.date);
            run.num(r.result_mkdate);
            if (!run.run())
                return false;
        }
    }
    // Every horse of the season, as it stands then (a later season rewrites
    // the horses that run on).
    Insert horse(db, "insert or replace into QVHORSE (UMACD, KBAMEI, SEINEN, KEIROCD, SANTICD, "
                     "UMAKICD, SEIBET, SYUBOCD, FNAME, MCODE, MNAME, MFCODE, MFNAME, BANUSI, "
                     "BKYUSCD, MKDATE) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 20130101)");
    for (const Horse &h : s.horses) {
        if (h.retired)
            continue;
        const Sire &sire = s.sires[static_cast<std::size_t>(h.sire)];
        horse.text(h.code).text(h.name).num(h.birth).text(h.coat).text(h.breeding_place);
        horse.text(h.mark).text(h.sex).text(sire.code).text(sire.name).text(h.dam_code);
        horse.text(h.dam_name).text(h.dam_sire_code).text(h.dam_sire_name).text(h.owner);
        horse.text(s.stables[static_cast<std::size_t>(h.stable)].code);
        if (!horse.run())
            return false;
    }
    Insert sire(db, "insert or replace into QVSIRE (SYUBOCD, TBAMEI, SEINEN, KEIROCD, MKDATE) "
                    "values (?, ?, ?, ?, 20130101)");
    for (const Sire &x : s.sires)
        if (!sire.text(x.code).text(x.name).num(x.birth_year).text(x.coat).run())
            return false;
    Insert jockey(db, "insert or replace into QVJOCKEY (BKISYCD, KISYU, BKISYU, KANA, TOUZAI, "
                      "MINARAI, MKDATE) values (?, ?, ?, ?, ?, ?, 20130101)");
    for (const Jockey &x : s.jockeys)
        if (!jockey.text(x.code).text(x.name).text(x.short_name).text(x.kana).text(x.touzai).text(x.apprentice).run())
            return false;
    Insert stable(db, "insert or replace into QVSTABLE (BKYUSCD, KYUSYA, BKYUSYA, KANA, TOUZAI, "
                      "RTMKMM, MKDATE) values (?, ?, ?, ?, ?, ?, 20130101)");
    for (const Stable &x : s.stables)
        if (!stable.text(x.code).text(x.name).text(x.short_name).text(x.kana).text(x.touzai).text(x.centre).run())
            return false;
    return true;
}

bool fill(const std::string &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return false;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    bool ok = true;
    // Ten seasons over one population: a new crop every year, careers of a
    // few seasons, runs three to seven weeks apart.
    SeasonOptions o;
    o.seed = static_cast<std::uint64_t>(kFirstYear);
    o.year = kFirstYear;
    o.rest_min = 6;
    o.rest_max = 14;
    std::vector<Season> seasons = make_seasons(o, kYears);
    for (const Season &s : seasons)
        if (ok)
            ok = fill_season(db, s);
    ok = ok && check(sqlite3_exec(db,
                                  "delete from QVYEAR; insert into QVYEAR (MINYEARSEI, MAXYEARSEI, "
                                  "MINYEARDEN, MAXYEARDEN) values (2013, 2022, 2013, 2022)",
                                  nullptr, nullptr, nullptr),
                     db);
    ok = ok && check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
    return ok;
}

bool open_database()
{
    static int state = 0; // 0 not tried, 1 open, -1 failed
    if (state)
        return state > 0;
    state = -1;
    if (!bench::open_generated_database("qvbase_race_seasons.mdb",
                                        [](const std::string &path, bool fresh) { return !fresh || fill(path); }))
        return false;
    for (int i = 0; i < 4; ++i)
        set_search_min_year(i, kFirstYear);
    state = 1;
    return true;
}

#define NEED_DATABASE(state)                                                                                           \
    if (!open_database()) {                                                                                            \
        state.SkipWithError("no benchmark database");                                                                  \
        return;                                                                                                        \
    }

// The race codes of the detailed search's races.
qv::Block search_race_codes()
{
    _tagSCMD *condition = conv_racecmd(kSearch);
    qv::Block races(get_race2cmd_sp1(condition));
    release_data(condition);
    if (!races)
        return qv::Block();
    int n = get_rec_size(races.get());
    qv::Block codes(alloc_data(12, n));
    for (int i = 0; i < n; ++i)
        std::memcpy(static_cast<char *>(codes.get()) + i * 12, static_cast<const char *>(races.get()) + i * 2330, 12);
    return codes;
}

void BM_DetailedRaceSearchByPlaceAndDistance(benchmark::State &state)
{
    NEED_DATABASE(state);
    state.SetLabel("goal: well under 200 ms");
    int found = 0;
    for (auto _ : state) {
        _tagSCMD *condition = conv_racecmd(kSearch);
        void *races = get_race2cmd_sp1(condition);
        found = races ? get_rec_size(races) : -1;
        if (found <= 0)
            state.SkipWithError("no race found");
        release_data(races);
        release_data(condition);
    }
    state.counters["races"] = found;
}
BENCHMARK(BM_DetailedRaceSearchByPlaceAndDistance)->Unit(benchmark::kMillisecond);

// The runners of the same search over the joined result tables.
void BM_RunnersOfTheRaceSearch(benchmark::State &state)
{
    NEED_DATABASE(state);
    state.SetLabel("goal: under 100 ms");
    _tagSCMD *condition = conv_racecmd(kSearch);
    int found = 0;
    for (auto _ : state) {
        qv::Block runners(get_race2cmd_sp2(condition, 1));
        if (!runners)
            state.SkipWithError("runner search failed");
        found = runners ? get_rec_size(runners.get()) : -1;
    }
    release_data(condition);
    state.counters["runners"] = found;
}
BENCHMARK(BM_RunnersOfTheRaceSearch)->Unit(benchmark::kMillisecond);

// The races' runs as result rows.
void BM_RowsOfTheRaces(benchmark::State &state)
{
    NEED_DATABASE(state);
    state.SetLabel("goal: under 100 ms");
    qv::Block codes = search_race_codes();
    int rows = 0;
    for (auto _ : state) {
        qv::Block r(get_race2dt(codes.get()));
        if (!r)
            state.SkipWithError("rows failed");
        rows = r ? get_rec_size(r.get()) : -1;
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_RowsOfTheRaces)->Unit(benchmark::kMillisecond);

// The races' runs as result rows, turned into the set of their horses.
void BM_HorsesOfTheRaces(benchmark::State &state)
{
    NEED_DATABASE(state);
    state.SetLabel("goal: under 100 ms");
    qv::Block codes = search_race_codes();
    int horses = 0, rows = 0;
    for (auto _ : state) {
        qv::Block r(get_race2dt(codes.get()));
        qv::Block h(r ? get_otherdata(r.get(), 0) : nullptr);
        if (!h)
            state.SkipWithError("cross search failed");
        rows = r ? get_rec_size(r.get()) : -1;
        horses = h ? get_rec_size(h.get()) : -1;
    }
    state.counters["rows"] = rows;
    state.counters["horses"] = horses;
}
BENCHMARK(BM_HorsesOfTheRaces)->Unit(benchmark::kMillisecond);

// The drill-down as the combined-search window runs it: a horse search whose
// condition is ANDed with the race search's, over the joined result tables.
void BM_HorseSearchAndRaceSearch(benchmark::State &state)
{
    NEED_DATABASE(state);
    state.SetLabel("goal: under 100 ms");
    _tagSCMD *race = conv_racecmd(kSearch);
    _tagSCMD *horse = conv_umacmd("T=1&UDS=1");
    int horses = 0;
    for (auto _ : state) {
        _tagSCMD *both = add_cmd(horse, race);
        qv::Block found(get_uma2cmd_sp(both));
        release_data(both);
        if (!found)
            state.SkipWithError("search failed");
        horses = found ? get_rec_size(found.get()) : -1;
    }
    release_data(race);
    release_data(horse);
    state.counters["horses"] = horses;
}
BENCHMARK(BM_HorseSearchAndRaceSearch)->Unit(benchmark::kMillisecond);

// The horses of one sire (its offspring that ran in the ten years).
qv::Block offspring_of_first_sire()
{
    qv::Block sires(get_sire2cmd("N=&T=1"));
    if (!sires || get_rec_size(sires.get()) == 0)
        return qv::Block();
    qv::Block one(alloc_data(qv::base::rec::sirerec::kSize, 1));
    std::memcpy(one.get(), sires.get(), qv::base::rec::sirerec::kSize);
    qv::Block rows(get_sire2dt(one.get()));
    return qv::Block(rows ? get_otherdata(rows.get(), 0) : nullptr);
}

// The drill-down from the races to the horses: the sire's offspring that ran
// in the races of the search.
void BM_CrossSearchHorsesInTheRaces(benchmark::State &state)
{
    NEED_DATABASE(state);
    state.SetLabel("goal: under 100 ms");
    qv::Block codes = search_race_codes();
    qv::Block horses = offspring_of_first_sire();
    int found = 0;
    for (auto _ : state) {
        qv::Block narrowed(horses ? sc_uma_race(horses.get(), codes.get()) : nullptr);
        if (!narrowed)
            state.SkipWithError("cross search failed");
        found = narrowed ? get_rec_size(narrowed.get()) : -1;
    }
    state.counters["horses"] = horses ? get_rec_size(horses.get()) : 0;
    state.counters["found"] = found;
}
BENCHMARK(BM_CrossSearchHorsesInTheRaces)->Unit(benchmark::kMillisecond);

// The other way: the races of the search in which the sire's offspring ran.
void BM_CrossSearchRacesOfTheHorses(benchmark::State &state)
{
    NEED_DATABASE(state);
    state.SetLabel("goal: under 100 ms");
    qv::Block codes = search_race_codes();
    qv::Block horses = offspring_of_first_sire();
    int found = 0;
    for (auto _ : state) {
        qv::Block races(horses ? sc_racem_uma(codes.get(), horses.get()) : nullptr);
        if (!races)
            state.SkipWithError("cross search failed");
        found = races ? get_rec_size(races.get()) : -1;
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_CrossSearchRacesOfTheHorses)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
