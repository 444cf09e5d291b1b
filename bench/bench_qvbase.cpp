// The race lookups on a ten-year database (about 35,000 races and 480,000
// runners): a race card with its runners, a day's races, a result with its
// runners and payouts, a year's meeting days. Each should stay well under
// 5 ms.
//
// The database is generated once into the folder of QV_BENCH_DIR (default:
// the current folder) as qvbase_bench.mdb and reused by later runs.
#include "qvbase/qvbase.h"
#include "bench/bench_seed.h"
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
constexpr int kRacesPerMeeting = 12;
// Two digits and the closing null each, the first two characters of every race code. A meeting is
// held at each of the three on every racing day, and fill() and list_codes() must walk them in
// this same order.
const char kPlaces[3][3] = {"05", "06", "08"};

std::vector<std::string> g_races; // every race code
std::vector<std::string> g_days;  // every meeting day code (place and date)

// 0 Sunday to 6 Saturday.
int weekday(int date)
{
    // Month offsets for the sum below. January and February count as months of the year before, so
    // that a leap day comes after all the dates it must not shift. For 20130105 y becomes 2012 and
    // the sum is 2012 + 503 - 20 + 5 + 0 + 5 = 2505, which leaves 6, a Saturday.
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    int y = date / 10000, m = date / 100 % 100, d = date % 100;
    if (m < 3)
        --y;
    return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

// The racing days of a year: every Saturday and Sunday from 5 January on,
// 96 of them.
std::vector<int> race_days(int year)
{
    std::vector<int> days;
    // Counting in day numbers lets jd++ cross month ends without a calendar here. 96 weekend days
    // from 5 January end in early December, so no date runs into the next year.
    int jd = ut2jd(year * 10000 + 105);
    while (static_cast<int>(days.size()) < 96) {
        int date = jd2ut(jd++);
        int week = weekday(date);
        if (week == 0 || week == 6)
            days.push_back(date);
    }
    return days;
}

using bench::check;

using bench::Insert;

// Fills the tables of the lookups with plain INSERTs in one transaction.
bool fill(const std::string &path)
{
    sqlite3 *db = nullptr;
    // Opened without SQLITE_OPEN_CREATE: the file and its tables must exist already, which
    // open_database() sees to through the library before it calls this.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return false;
    // About a million rows go in; with a commit for each of them the generation would be dominated
    // by the waits for the disk. An early return leaves the transaction uncommitted, so the marker
    // table is missing and the next run generates again.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    // The numbers after the question marks are the positions given to text() and num() below.
    // Everything that doesn't vary between races is a literal in the statement.
    Insert card(db, "insert into QVDEN1 (RACECD, NE, GA, HI, KAI, BASYOCD, KAISAI, RACE, TOKU15, "
                    "TOKU7, GRADE, JYOKEN1, SHIBADA, KYORI, TOSU, HASOU, SHOKIN1, MKDATE) values "
                    "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 'サンプル特別', 'サンプル', ' ', '005', '1', "
                    "1600, ?9, '15:25', 1500, ?10)");
    // ?10 stands twice, so one bound date fills both NEGAHI and MKDATE.
    Insert result(db, "insert into QVSEI1 (RACECD, NE, GA, HI, KAI, BASYOCD, KAISAI, RACE, "
                      "TOKU15, GRADE, JYOKEN1, SHIBADA, KYORI, TOSU, THAI1, HHAI1, HHAI2, HHAI3, "
                      "UHAI1, TRENHAI1, NEGAHI, MKDATE) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, "
                      "'サンプル特別', ' ', '005', '1', 1600, ?9, '01000230', '01000120', "
                      "'02000150', '03000310', '01020001230001', '0102030012340005', ?10, ?10)");
    Insert laps(db, "insert into QVSEI1KEIKA (RACECD, AGA8, RTIME, KEIKA1) values (?1, "
                    "'12.3-11.0', '12.3-11.0-11.5-12.0', '(*1,2)3,4-5')");
    Insert runner(db, "insert into QVDEN2 (RACECD, UMACD, WAKBAN, UMABAN, KBAMEI, SEIBET, "
                      "NENREI, KINRYO, BKISYCD, KISYU, BKISYU, BKYUSCD, KYUSYA, RATING) values "
                      "(?1, ?2, ?3, ?4, 'サンプルホース', '0', 4, 570, ?5, '騎手名', '騎手', ?6, "
                      "'調教師', '80')");
    // ?12, the horse number, also serves as NINKI, and ?17 as both NEGAHI and MKDATE. The
    // positions differ from those of the race statements above because UMACD takes ?2 and moves
    // the date parts up by one.
    Insert run(db, "insert into QVSEI2 (DATAFLG, RACECD, UMACD, NE, GA, HI, KAI, BASYOCD, "
                   "KAISAI, RACE, TOSU, WAKBAN, UMABAN, KBAMEI, KINRYO, BATAI, BKISYCD, BKYUSCD, "
                   "NINKI, ODDS, CYAKJUN, KTIME, SYUBOCD, NEGAHI, MKDATE) values ('1', ?1, ?2, ?3, "
                   "?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, 'サンプルホース', 570, 480, ?13, ?14, "
                   "?12, '  5.6', ?15, '1345', ?16, ?17, ?17)");
    // One row holds the whole day with its three meetings; ?3 is shared by all of them, while the
    // meeting codes are ?2, ?4 and ?5.
    Insert day(db, "insert into QVCALENDER (RDATE, KCNT, RACEKCODE1, KAIHI1, SEIRCNT1, DENRCNT1, "
                   "RACEKCODE2, KAIHI2, SEIRCNT2, DENRCNT2, RACEKCODE3, KAIHI3, SEIRCNT3, "
                   "DENRCNT3, YOBI35) values (?1, 3, ?2, ?3, 12, 12, ?4, ?3, 12, 12, ?5, ?3, 12, "
                   "12, 0)");
    unsigned seed = 12345;
    // A linear congruential generator with a fixed seed, so that each generation gives the same
    // rows. The unsigned product wraps by rule, and the result is taken from the upper bits, since
    // the low ones repeat after short periods. Values run from 0 to 32767.
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    int horse = 0;
    for (int y = 0; y < kYears; ++y) {
        int year = kFirstYear + y;
        std::vector<int> days = race_days(year);
        for (std::size_t d = 0; d < days.size(); ++d) {
            int date = days[d];
            char ymd[16], kaihi[32];
            std::snprintf(ymd, sizeof ymd, "%08d", date);
            // 16 racing days make one kai, and two successive days share a nichi: 96 days give kai
            // 1 to 6 and nichi 1 to 8. Day index 17 gives 2 and 1, index 31 gives 2 and 8, written
            // as "0208" in kaihi.
            int kai = static_cast<int>(d / 16) + 1, nichi = static_cast<int>(d % 16) / 2 + 1;
            std::snprintf(kaihi, sizeof kaihi, "%02d%02d", kai, nichi);
            char kai_text[16], nichi_text[16];
            std::snprintf(kai_text, sizeof kai_text, "%02d", kai);
            std::snprintf(nichi_text, sizeof nichi_text, "%02d", nichi);
            day.num(1, date).text(3, kaihi);
            // Places 0, 1 and 2 go to parameters 2, 4 and 5, stepping over the shared ?3.
            for (int p = 0; p < 3; ++p)
                day.text(p == 0 ? 2 : p + 3, std::string(kPlaces[p]) + ymd);
            if (!day.run())
                return false;
            for (const char *place : kPlaces) {
                g_days.push_back(std::string(place) + ymd);
                for (int r = 1; r <= kRacesPerMeeting; ++r) {
                    char code[32], race[16];
                    std::snprintf(race, sizeof race, "%02d", r);
                    // Place, date and race number make 12 characters, such as "052013010501" for
                    // the first race generated.
                    std::snprintf(code, sizeof code, "%s%s%s", place, ymd, race);
                    g_races.push_back(code);
                    int runners = 10 + static_cast<int>(next() % 9); // 10 to 18
                    card.text(1, code).num(2, year).num(3, date / 100 % 100).num(4, date % 100);
                    card.text(5, kai_text).text(6, place).text(7, nichi_text).text(8, race);
                    card.num(9, runners).num(10, date);
                    result.text(1, code).num(2, year).num(3, date / 100 % 100).num(4, date % 100);
                    result.text(5, kai_text).text(6, place).text(7, nichi_text).text(8, race);
                    result.num(9, runners).num(10, date);
                    laps.text(1, code);
                    if (!card.run() || !result.run() || !laps.run())
                        return false;
                    for (int u = 1; u <= runners; ++u) {
                        char uma[16], jockey[16], stable[16], sire[16], place_text[16];
                        // Numbers are dealt in turn and start again after 60000, so a horse comes
                        // back about eight times in the ten years, and never twice in one race.
                        std::snprintf(uma, sizeof uma, "%07d", 1 + (horse++ % 60000));
                        std::snprintf(jockey, sizeof jockey, "%05d", 1 + static_cast<int>(next() % 300));
                        std::snprintf(stable, sizeof stable, "%05d", 1 + static_cast<int>(next() % 400));
                        std::snprintf(sire, sizeof sire, "%07d", 1 + static_cast<int>(next() % 500));
                        // The finishing place equals the horse number, so each race has one winner
                        // and no ties.
                        std::snprintf(place_text, sizeof place_text, "%02d", u);
                        // Two horses to a bracket, with the eighth taking the rest: horses 1 and 2
                        // are in bracket 1, 15 to 18 all in bracket 8.
                        int bracket = (u + 1) / 2 > 8 ? 8 : (u + 1) / 2;
                        runner.text(1, code).text(2, uma).num(3, bracket).num(4, u);
                        runner.text(5, jockey).text(6, stable);
                        run.text(1, code).text(2, uma).num(3, year).num(4, date / 100 % 100);
                        run.num(5, date % 100).text(6, kai_text).text(7, place).text(8, nichi_text);
                        run.text(9, race).num(10, runners).num(11, bracket).num(12, u);
                        run.text(13, jockey).text(14, stable).text(15, place_text).text(16, sire);
                        run.num(17, date);
                        if (!runner.run() || !run.run())
                            return false;
                    }
                }
            }
        }
    }
    // The mark of a complete database, created in the same transaction as the rows, so it can't
    // appear without them. It stays empty; has_bench_table() asks only whether it exists.
    sqlite3_exec(db, "create table QVBENCH (DONE INTEGER)", nullptr, nullptr, nullptr);
    bool ok = check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
    return ok;
}

// Lists the race and day codes of an existing benchmark database.
void list_codes()
{
    // Repeats the loops of fill() without reading the database. After a change to the years,
    // places, races per meeting or race_days(), an existing file must be deleted, or the codes
    // listed here won't match its rows.
    for (int y = 0; y < kYears; ++y) {
        for (int date : race_days(kFirstYear + y)) {
            char ymd[16];
            std::snprintf(ymd, sizeof ymd, "%08d", date);
            for (const char *place : kPlaces) {
                g_days.push_back(std::string(place) + ymd);
                for (int r = 1; r <= kRacesPerMeeting; ++r) {
                    char race[16];
                    std::snprintf(race, sizeof race, "%02d", r);
                    g_races.push_back(std::string(place) + ymd + race);
                }
            }
        }
    }
}

bool has_bench_table(const std::string &path)
{
    sqlite3 *db = nullptr;
    // Read-only, so a missing file is reported as a failure and not created.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    // The statement fails to compile when the table is absent; an empty table still gives
    // SQLITE_OK.
    bool done = sqlite3_exec(db, "select DONE from QVBENCH", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

bool open_database()
{
    static int state = 0; // 0 not tried, 1 open, -1 failed
    if (state)
        return state > 0;
    // Set before the work, so that every early return below counts as a lasting failure. A second
    // attempt could append the codes to the lists again.
    state = -1;
    const char *dir = std::getenv("QV_BENCH_DIR");
    std::string path = std::string(dir ? dir : ".") + "/qvbase_bench.mdb";
    if (!has_bench_table(path)) {
        std::filesystem::remove(path);
        // A log left from an aborted run belongs to the removed file and mustn't meet the new one.
        std::filesystem::remove(path + "-wal");
        std::filesystem::remove(path + "-shm");
        if (QVB_mk_DBfile(path.c_str()) != 1 || QVB_start(path.c_str()) != 1 || QVB_mk_table() != 1)
            return false;
        // The library made the tables; its connection is ended before fill() writes through its
        // own.
        QVB_end();
        std::fprintf(stderr, "generating %s ...\n", path.c_str());
        if (!fill(path))
            return false;
    } else {
        // fill() lists the codes as it writes them, so this is needed only for a reused file.
        list_codes();
    }
    if (QVB_start(path.c_str()) != 1)
        return false;
    state = 1;
    return true;
}

// A macro because the return has to leave the benchmark itself. It stands before the timed loop,
// which keeps the generation out of the measurement.
#define NEED_DATABASE(state)                                                                                           \
    if (!open_database()) {                                                                                            \
        state.SkipWithError("no benchmark database");                                                                  \
        return;                                                                                                        \
    }

void BM_RaceCardWithRunners(benchmark::State &state)
{
    NEED_DATABASE(state);
    std::size_t i = 0;
    for (auto _ : state) {
        // 7919 is prime and shares no factor with the 34,560 races, so every race is visited
        // before one repeats, and successive lookups lie far apart in the file.
        const std::string &code = g_races[(i += 7919) % g_races.size()];
        void *card = get_denma2code(code.c_str());
        void *runners = get_denmah2code(code.c_str(), "");
        if (get_rec_size(card) != 1 || get_rec_size(runners) < 10)
            state.SkipWithError("race card not found");
        release_data(card);
        release_data(runners);
    }
}
BENCHMARK(BM_RaceCardWithRunners)->Unit(benchmark::kMillisecond);

void BM_DayRaces(benchmark::State &state)
{
    NEED_DATABASE(state);
    std::size_t i = 0;
    for (auto _ : state) {
        // A race number of "00" asks for all the races of the meeting, here 12. The step of 613
        // shares no factor with the 2,880 meeting days, so all of them are visited.
        std::string code = g_days[(i += 613) % g_days.size()] + "00";
        void *cards = get_denma2code(code.c_str());
        if (get_rec_size(cards) != kRacesPerMeeting)
            state.SkipWithError("day not found");
        release_data(cards);
    }
}
BENCHMARK(BM_DayRaces)->Unit(benchmark::kMillisecond);

void BM_ResultWithRunnersAndPayouts(benchmark::State &state)
{
    NEED_DATABASE(state);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string &code = g_races[(i += 7919) % g_races.size()];
        void *race = get_race2code_1_ex(code.c_str(), 0);
        void *runners = get_race2code_2(code.c_str(), 1);
        void *payouts = get_exprize2code(code.c_str());
        // The generator gives each race one result row and at least 10 runners; a smaller count
        // means that the lookup failed and its time is worthless.
        if (get_rec_size(race) != 1 || get_rec_size(runners) < 10 || get_rec_size(payouts) != 1)
            state.SkipWithError("result not found");
        release_data(race);
        release_data(runners);
        release_data(payouts);
    }
}
BENCHMARK(BM_ResultWithRunnersAndPayouts)->Unit(benchmark::kMillisecond);

void BM_YearMeetingDays(benchmark::State &state)
{
    NEED_DATABASE(state);
    int y = 0;
    for (auto _ : state) {
        char year[8];
        // Cycles through 2013 to 2022, so each year is looked up in turn.
        std::snprintf(year, sizeof year, "%d", kFirstYear + (y++ % kYears));
        void *results = get_racelist2date_ex(year, 0);
        void *cards = get_denmalist2date_ex(year, 0);
        // A lower bound: 96 racing days are stored for each year.
        if (get_rec_size(results) < 90 || get_rec_size(cards) < 90)
            state.SkipWithError("days not found");
        release_data(results);
        release_data(cards);
    }
}
BENCHMARK(BM_YearMeetingDays)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
