// The entity searches on a ten-year database (ten synthetic seasons of the
// data generator: about 75,000 horses, 300 sires, 140 jockeys, 200 stables
// and 450,000 runs, with the placing counts of their runs): a horse search by
// name prefix, by command and by condition, a sire search with a rate
// condition, and a horse search joined with a jockey over the runs. The name
// and rate searches should stay well under 50 ms.
//
// The database is generated once as qvbase_search_bench.mdb (see
// bench_database.h) and reused by later runs.
//
//   build/bench/bench_qvbase_search [--benchmark_filter=...]
#include "bench/race_bench_database.h"
#include "qvbase/qvbase.h"
#include "qvstore/qvstore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace qv::datagen;

// The QVYEAR insert in generate spells out 2013 and 2022, so those literals must change together
// with these two constants.
constexpr int kFirstYear = 2013;
constexpr int kYears = 10;
constexpr int kSires = 300;

// Name prefixes of 2, 3 and 5 characters of sampled generated names.
constexpr int kPrefixLengths[] = {2, 3, 5};
// Indexed like kPrefixLengths: g_prefixes[1] holds the 3-character prefixes. generate fills the
// lists and g_jockey_names whether or not it writes rows.
std::vector<std::string> g_prefixes[3];
std::vector<std::string> g_jockey_names;

using bench::races::Insert;

// Firsts, seconds, thirds and others.
struct Places {
    // Slots 0 to 2 count finishes 1 to 3, and slot 3 takes everything else, a finish of 0
    // included.
    std::array<int, 4> n{};
    void add(int finish) { ++n[static_cast<std::size_t>(finish >= 1 && finish <= 3 ? finish - 1 : 3)]; }
    std::string text(int digits) const
    {
        // The width in the format is only a minimum, so a larger count would push the later ones
        // out of their columns. The cap prevents that: with two digits the counts 3, 12, 0 and 120
        // become 03120099.
        int cap = digits == 2 ? 99 : digits == 3 ? 999 : digits == 4 ? 9999 : 99999;
        std::string out;
        for (int v : n)
            out += qv::format("%0*d", digits, std::min(v, cap));
        return out;
    }
};

// Runs of a sire's offspring, a jockey or a stable: all years and the last.
struct Totals {
    // The all_ counts add up over the ten seasons; the year_ counts and the prize take only the
    // last one.
    Places all_flat, all_jump, year_flat, year_jump;
    long long prize = 0; // winners' prizes of the last year
};

// Runs of one horse.
struct HorseTotals {
    Places turf, dirt, jump;
    long long prize = 0;
};

// The first characters (double-byte) of a name.
std::string head(const std::string &name, int characters)
{
    // Two bytes are taken for each character, so 3 characters cut the name after 6 bytes. A
    // shorter name is returned whole.
    return name.size() >= static_cast<std::size_t>(2 * characters) ? name.substr(0, 2 * characters) : name;
}

// Makes the ten seasons in memory and collects the names the benchmarks search for; only with
// write set does it also insert rows. The runs are added up first, because the horse, sire, jockey
// and stable rows carry totals derived from them. Any failed insert clears ok, which stops further
// inserts and makes the result false.
bool generate(const std::string &path, bool write)
{
    sqlite3 *db = bench::open_for_setup(path, write);
    if (!db)
        return false;
    // One transaction spans all the seasons, which spares a commit for each row and leaves no
    // half-filled tables when an insert fails.
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    // These totals are kept by index across seasons, so entry i gathers the runs of whoever stands
    // at index i in each season.
    std::vector<Totals> sires(kSires), jockeys, stables;
    Season last;
    // The chained text and num calls further down supply the placeholders from left to right, so a
    // change to the column list needs the same change there. SYOKIN3 is the literal 0 and takes no
    // bound value.
    Insert horse(db, "insert into QVHORSE (UMACD, KBAMEI, SEINEN, KEIROCD, SANTICD, UMAKICD, "
                     "SEIBET, NENREI, SYUBOCD, FNAME, MCODE, MNAME, MFCODE, MFNAME, BANUSI, "
                     "SEISAN, BKYUSCD, KYUSYA, RTMKMM, SYOKIN, SYOKIN3, SRTOTAL, DRTOTAL, HTOTAL, "
                     "MKDATE) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                     "0, ?, ?, ?, ?)");
    Insert race(db, "insert into QVSEI1 (RACECD, NE, GA, HI, HIRSYO, SHIBADA, KYORI, TOSU, "
                    "NEGAHI) values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Insert run(db, "insert into QVSEI2 (DATAFLG, RACECD, UMACD, NE, HIRSYO, SHIBADA, KYORI, "
                   "UMABAN, KBAMEI, SEIBET, BKISYCD, BKYUSCD, CYAKJUN, SYUBOCD, NEGAHI, MKDATE) "
                   "values ('1', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int y = 0; ok && y < kYears; ++y) {
        SeasonOptions o;
        // The seed depends on the season's number alone, 9001 to 9010, so a pass that does not
        // write draws its prefixes from the same seasons as the pass that filled the database.
        o.seed = 9001 + static_cast<unsigned>(y);
        o.year = kFirstYear + y;
        o.sires = kSires;
        Season s = make_season(o);
        // Resizing keeps the counts of earlier seasons and adds zeroed entries for newcomers.
        jockeys.resize(s.jockeys.size());
        stables.resize(s.stables.size());
        // Horse totals start afresh each season, since every season's horses get codes and rows of
        // their own.
        std::vector<HorseTotals> horses(s.horses.size());
        // Index 41 of season 3 gives 3 * 10000 + 42, hence 1030042. A season has room for 10,000
        // horses; one more would get the code of the next season's first horse.
        auto code_of = [y](int index) { return qv::format("1%06d", y * 10000 + index + 1); };
        // Every 53rd horse gives one prefix to each list. Repeated prefixes are kept, so common
        // ones are searched more often.
        for (std::size_t i = 0; i < s.horses.size(); i += 53) {
            for (int n = 0; n < 3; ++n)
                g_prefixes[n].push_back(head(s.horses[i].name, kPrefixLengths[n]));
        }
        for (const Race &r : s.races) {
            const RaceKey &k = r.key;
            const std::string code = k.race_code();
            if (write) {
                // Month and day are cut out of the yyyymmdd date: 20150426 gives 4 and 26.
                race.text(code).num(k.year).num(k.date / 100 % 100).num(k.date % 100).text(r.jump);
                race.text(r.surface).num(r.distance).num(static_cast<int>(r.runners.size()));
                // Once ok is false the short circuit skips the insert, while the loops run on to
                // the end of the season.
                ok = ok && race.num(k.date).run();
            }
            const bool jump = r.jump == "1", current = y == kYears - 1;
            for (const Runner &u : r.runners) {
                const Horse &h = s.horses[static_cast<std::size_t>(u.horse)];
                HorseTotals &th = horses[static_cast<std::size_t>(u.horse)];
                (jump ? th.jump : r.surface == "1" ? th.turf : th.dirt).add(u.finish);
                // Places 1 to 5 earn the horse the prize of that place, unlike the totals below,
                // which count winners' prizes only.
                if (u.finish >= 1 && u.finish <= 5)
                    th.prize += r.prize[u.finish - 1];
                // One run is credited three times: to the horse's sire, to the rider and to the
                // horse's stable.
                for (Totals *t :
                     {&sires[static_cast<std::size_t>(h.sire)], &jockeys[static_cast<std::size_t>(u.jockey)],
                      &stables[static_cast<std::size_t>(h.stable)]}) {
                    (jump ? t->all_jump : t->all_flat).add(u.finish);
                    if (current)
                        (jump ? t->year_jump : t->year_flat).add(u.finish);
                    if (current && u.finish == 1)
                        t->prize += r.prize[0];
                }
                if (!write)
                    continue;
                run.text(code).text(code_of(u.horse)).num(k.year).text(r.jump).text(r.surface);
                run.num(r.distance).num(u.umaban).text(h.name).text(h.sex);
                run.text(s.jockeys[static_cast<std::size_t>(u.jockey)].code);
                // The finish is padded with a blank to two characters, so 3 is stored as a blank
                // and a 3, and 12 as it is.
                run.text(s.stables[static_cast<std::size_t>(h.stable)].code).text(qv::format("%2d", u.finish));
                run.text(s.sires[static_cast<std::size_t>(h.sire)].code).num(k.date);
                ok = ok && run.num(r.result_mkdate).run();
            }
        }
        // Horse rows wait until all races of the season are counted, because they store the
        // finished totals. code_of gives them the same codes as their runs.
        for (std::size_t i = 0; write && ok && i < s.horses.size(); ++i) {
            const Horse &h = s.horses[i];
            const HorseTotals &t = horses[i];
            const Sire &sire = s.sires[static_cast<std::size_t>(h.sire)];
            const Stable &st = s.stables[static_cast<std::size_t>(h.stable)];
            horse.text(code_of(static_cast<int>(i))).text(h.name).num(h.birth).text(h.coat);
            horse.text(h.breeding_place).text(h.mark).text(h.sex).num(0).text(sire.code);
            horse.text(sire.name).text(h.dam_code).text(h.dam_name).text(h.dam_sire_code);
            horse.text(h.dam_sire_name).text(h.owner).text(h.breeder).text(st.code).text(st.name);
            horse.text(st.centre).num(t.prize).text(t.turf.text(2)).text(t.dirt.text(2));
            ok = horse.text(t.jump.text(2)).num(o.year * 10000 + 1231).run();
        }
        // The move comes after the last use of s in this pass. The sire, jockey and stable tables
        // are then written once, from the last season's lists.
        if (y == kYears - 1)
            last = std::move(s);
    }
    for (const Jockey &j : last.jockeys)
        g_jockey_names.push_back(j.name);
    if (write && ok) {
        const int made = (kFirstYear + kYears - 1) * 10000 + 1231;
        // Each count text is four counts of four digits, which is why the two fixed columns hold
        // sixteen zeros. Flat runs on turf and dirt are not told apart here: their sum goes to
        // SSIBA, and SDEAT stays zero.
        Insert sire(db, "insert into QVSIRE (SYUBOCD, TBAMEI, SEINEN, KEIROCD, SANTICD, TKYO, "
                        "TOMO, TDAT, TTUMACD, TTBAMEI, THUMACD, THBAMEI, SNEN2, SNEN3, SNEN4, SSIBA, "
                        "SDEAT, SSYOU, MKDATE) values (?, ?, ?, ?, '001', ?, '1', '2', ?, ?, ?, ?, "
                        "?, '0000000000000000', ?, ?, '0000000000000000', ?, ?)");
        for (std::size_t i = 0; ok && i < last.sires.size(); ++i) {
            const Sire &x = last.sires[i];
            const Totals &t = sires[i];
            sire.text(x.code)
                .text(x.name)
                .num(x.birth_year)
                .text(x.coat)
                .text(qv::format("%d", static_cast<int>(1 + i % 3)));
            sire.text(x.sire_code).text(x.sire_name).text(x.dam_code).text(x.dam_name);
            sire.text(t.year_flat.text(4)).text(t.year_jump.text(4)).text(t.all_flat.text(4));
            ok = sire.text(t.all_jump.text(4)).num(made).run();
        }
        // One loop binds both statements, so their placeholders must agree in number and order;
        // only the fixed values may differ.
        const char *person_sql[2] = {
            "insert into QVJOCKEY (BKISYCD, KISYU, BKISYU, KANA, SKISYU, SKANA, SENEGAHI, TOUZAI, "
            "MINARAI, HONSHOU, HHONSHOU, TOTAL, HTOTAL, RTOTAL, HRTOTAL, STOTAL, MKDATE) values "
            "(?, ?, ?, ?, ?, ?, ?, ?, ' ', ?, 0, ?, ?, ?, ?, ?, ?)",
            "insert into QVSTABLE (BKYUSCD, KYUSYA, BKYUSYA, KANA, SKYUSYA, SKANA, SENEGAHI, "
            "TOUZAI, RTMKMM, HONSHOU, HHONSHOU, TOTAL, HTOTAL, RTOTAL, HRTOTAL, STOTAL, MKDATE) "
            "values (?, ?, ?, ?, ?, ?, ?, ?, '1', ?, 0, ?, ?, ?, ?, ?, ?)"};
        for (int kind = 0; kind < 2 && ok; ++kind) {
            Insert person(db, person_sql[kind]);
            std::size_t n = kind == 0 ? last.jockeys.size() : last.stables.size();
            for (std::size_t i = 0; ok && i < n; ++i) {
                // The casts give both branches the common type Person, which the conditional
                // operator needs, and bind a reference instead of copying.
                const Person &p = kind == 0 ? static_cast<const Person &>(last.jockeys[i])
                                            : static_cast<const Person &>(last.stables[i]);
                const Totals &t = kind == 0 ? jockeys[i] : stables[i];
                std::string squeezed_name = p.name, squeezed_kana = p.kana;
                // Only single-byte blanks are removed; a double-byte blank stays in the name.
                squeezed_name.erase(std::remove(squeezed_name.begin(), squeezed_name.end(), ' '), squeezed_name.end());
                squeezed_kana.erase(std::remove(squeezed_kana.begin(), squeezed_kana.end(), ' '), squeezed_kana.end());
                person.text(p.code).text(p.name).text(p.short_name).text(p.kana).text(squeezed_name);
                person.text(squeezed_kana).num(p.birth).text(p.touzai).num(t.prize);
                person.text(t.year_flat.text(3)).text(t.year_jump.text(3)).text(t.all_flat.text(5));
                // The last total is the number of wins, flat and jump together, over all seasons.
                person.text(t.all_jump.text(5)).num(t.all_flat.n[0] + t.all_jump.n[0]);
                ok = person.num(made).run();
            }
        }
        ok = ok && sqlite3_exec(db,
                                "insert into QVYEAR (MINYEARSEI, MAXYEARSEI, MINYEARDEN, "
                                "MAXYEARDEN) values (2013, 2022, 2013, 2022)",
                                nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // A pass without writing ends in a rollback too. The trailing test of ok keeps a successful
    // rollback from turning an earlier failure into success.
    ok = sqlite3_exec(db, ok && write ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    sqlite3_close(db);
    return ok;
}

bool open_database()
{
    // The static initialiser runs once per process. A failure is remembered and not retried, and
    // the name lists are not filled a second time.
    static const bool open = [] {
        if (!bench::open_generated_database("qvbase_search_bench.mdb", generate))
            return false;
        // The generated data end in 2022: their current-year counts are of that year.
        qv::set_today((kFirstYear + kYears - 1) * 10000 + 1231);
        return true;
    }();
    return open;
}

// The macro returns from the function it stands in, so it fits only functions returning void. It
// must come before any use of the name lists, because name_prefix takes a remainder by the list's
// size.
#define NEED_DATABASE(state)                                                                                           \
    if (!open_database()) {                                                                                            \
        state.SkipWithError("no benchmark database");                                                                  \
        return;                                                                                                        \
    }

// A name prefix of state.range(0) characters taken from the generated names.
const std::string &name_prefix(benchmark::State &state, std::size_t i)
{
    // The search stops at index 2 at the latest, so a length not listed falls to the 5-character
    // prefixes.
    int n = 0;
    while (n < 2 && kPrefixLengths[n] != state.range(0))
        ++n;
    const std::vector<std::string> &p = g_prefixes[n];
    // The large stride spreads successive searches over the list: with 1,000 prefixes, i = 1 and 2
    // pick entries 919 and 838.
    return p[(i * 7919) % p.size()];
}

void BM_HorseCommandSearchByNamePrefix(benchmark::State &state)
{
    NEED_DATABASE(state);
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        std::string command = "N=" + name_prefix(state, i++) + "&T=1";
        void *horses = get_uma2cmd(command.c_str());
        if (!horses)
            state.SkipWithError("search failed");
        found += static_cast<std::size_t>(get_rec_size(horses));
        release_data(horses);
    }
    // found sums the results of all iterations, and kAvgIterations divides it, so the counter
    // shows horses per search.
    state.counters["horses"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HorseCommandSearchByNamePrefix)->Arg(2)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_HorseConditionSearchByNamePrefix(benchmark::State &state)
{
    NEED_DATABASE(state);
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        std::string command = "N=" + name_prefix(state, i++) + "&T=1";
        // The conversion lies inside the timed loop, so the figure covers parsing, searching and
        // releasing both blocks.
        _tagSCMD *condition = conv_umacmd(command.c_str());
        void *horses = get_uma2cmd_sp(condition);
        if (!horses)
            state.SkipWithError("search failed");
        found += static_cast<std::size_t>(get_rec_size(horses));
        release_data(horses);
        release_data(condition);
    }
    state.counters["horses"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HorseConditionSearchByNamePrefix)->Arg(2)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

// Win rates of 5 to 24 percent over every run of the offspring.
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
    state.counters["sires"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SireConditionSearchByWinRate)->Unit(benchmark::kMillisecond);

// The same by the filter key, over the current year's runs.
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
    state.counters["sires"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SireCommandSearchByWinRate)->Unit(benchmark::kMillisecond);

// A horse condition over the runs ANDed with a jockey's: the join of the
// result tables over the last year.
void BM_HorseJoinedWithJockey(benchmark::State &state)
{
    NEED_DATABASE(state);
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        std::string command = "NK=" + g_jockey_names[i++ % g_jockey_names.size()] + "&T=3";
        _tagSCMD *horses = conv_umacmd("S=1&UDS=1");
        _tagSCMD *rider = conv_jockeycmd(command.c_str());
        // The combined condition is a block of its own: it is released separately, ahead of the
        // two it was made from.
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
    state.counters["horses"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HorseJoinedWithJockey)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
