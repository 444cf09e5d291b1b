// The generated ten-year race database of the race benchmarks: ten synthetic
// seasons from 2013 over one ageing population (about 35,000 races and
// 450,000 runners, 25,000 horses of a few seasons each) with their horses,
// sires, jockeys and stables, made once as qvbase_race_seasons.mdb through
// bench_database.h and reused by later runs.
#ifndef BENCH_RACE_BENCH_DATABASE_H
#define BENCH_RACE_BENCH_DATABASE_H

#include "bench/bench_database.h"
#include "bench/bench_seed.h"
#include "tools/datagen/datagen.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace bench::races {

using namespace qv::datagen;
using bench::check;
using bench::Insert;

constexpr int kFirstYear = 2013;
constexpr int kYears = 10;

inline std::string digits(long long v, int width)
{
    char text[32];
    std::snprintf(text, sizeof text, "%0*lld", width, v);
    return text;
}

// A payout entry: the numbers (2 digits each), the yen, then the popularity.
inline std::string payout(const std::vector<Payout> &list, std::size_t i, int numbers, int yen_width,
                          int popularity_width, int number_width = 2)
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

inline bool fill_season(sqlite3 *db, const Season &s)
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
    // Every horse of the season as it stands then (a later season rewrites
    // the horses that run on).
    return bench::seed_entities(db, s, 20130101);
}

// Ten seasons over one population: a new crop every year, careers of a few
// seasons, runs three to seven weeks apart.
inline const std::vector<Season> &seasons()
{
    static const std::vector<Season> all = [] {
        SeasonOptions o;
        o.seed = static_cast<std::uint64_t>(kFirstYear);
        o.year = kFirstYear;
        o.rest_min = 6;
        o.rest_max = 14;
        return make_seasons(o, kYears);
    }();
    return all;
}

inline bool fill(const std::string &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return false;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    bool ok = true;
    for (const Season &s : seasons())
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

// Connects to the race database, generating it first when needed.
inline bool open_database()
{
    return open_generated_database("qvbase_race_seasons.mdb",
                                   [](const std::string &path, bool fresh) { return !fresh || fill(path); });
}

// The last season, whose horses, sires, jockeys and stables the database holds.
inline const Season &last_season() { return seasons().back(); }

// Column `column` of the first row of a statement on the connection; empty
// when there is none.
inline std::string first_value(const std::string &sql, int column = 1)
{
    QVHSTMT h = QVB_sqldirect(sql.c_str());
    char value[64] = {};
    if (h)
        QVB_sqlgetdata(h, column, value, sizeof value);
    QVB_freehstmt(h);
    return value;
}

// Registers the race cards of the last season's races (kinds 5 and 12)
// through the importers once, for the benchmarks of race cards: a card and
// the result of the same race then stand side by side. Needs the connection
// of open_database. False when a step fails.
inline bool ensure_race_cards()
{
    QVHSTMT h = QVB_sqldirect("select count(*) from QVDEN1");
    char count[32] = {};
    if (!h)
        return false;
    QVB_sqlgetdata(h, 1, count, sizeof count);
    QVB_freehstmt(h);
    if (std::atoi(count) > 0)
        return true;
    const char *dir = std::getenv("QV_BENCH_DIR");
    std::string folder = std::string(dir ? dir : ".") + "/race_bench_cards";
    std::fprintf(stderr, "registering the race cards of %d ...\n", kFirstYear + kYears - 1);
    std::vector<std::string> files = write_season(last_season(), folder, {false, {5, 12}});
    bool ok = files.size() == 2;
    for (std::size_t i = 0; ok && i < files.size(); ++i)
        ok = QVB_register(i == 0 ? 5 : 12, files[i].c_str(), nullptr, nullptr) == 0;
    ok = ok && QVB_commit(1) >= 0;
    std::filesystem::remove_all(folder);
    return ok;
}

// A program root name_root in QV_BENCH_DIR over the race database, for the
// benchmarks that start a program: dbf/zxdba.mdb links to the database (or
// is a copy of it, for a benchmark that changes it), data/ is empty, and
// QV_ROOT and XDG_CONFIG_HOME (name_config) point at them. Call it after
// open_database and QVB_end. The root; empty when a step fails.
inline std::filesystem::path program_root(const std::string &name, bool copy = false)
{
    namespace fs = std::filesystem;
    const char *dir = std::getenv("QV_BENCH_DIR");
    const fs::path base = fs::absolute(dir ? dir : ".");
    const fs::path root = base / (name + "_root");
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root / "dbf");
    fs::create_directories(root / "data");
    const fs::path database = base / "qvbase_race_seasons.mdb";
    if (copy)
        fs::copy_file(database, root / "dbf" / "zxdba.mdb", ec);
    else
        fs::create_symlink(database, root / "dbf" / "zxdba.mdb", ec);
    if (ec)
        return {};
    setenv("QV_ROOT", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (base / (name + "_config")).c_str(), 1);
    return root;
}

} // namespace bench::races

#endif
