// The item calculators of items 30 to 65 on one race of 16 runners whose past
// runs are loaded (20 runs of each horse, 40 rides of each jockey, some 50
// runs of each stable and sire), texts included: the 34 items that only walk
// the lists in memory (goal: the 101 items under 1 ms of item time, so these
// well within it), and items 30 and 37, which read the database on every
// call (database time, no goal). The race is written once into a scratch
// installation.
#include "qvmodel/theory/ZCalcTheory.h"
#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/theory/ZTheories.h"
#include "qvmodel/theory/ZTheory.h"
#include "qvmodel/objects/ZUtil.h"
#include "qvstore/qvstore.h"
#include "qvutil/qvutil.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char *kRace = "052002120811";
constexpr int kField = 16, kRuns = 20;

bool sql(const std::string &statement)
{
    QVHSTMT h = QVB_sqldirect_nofetch(statement.c_str());
    if (!h) {
        std::fprintf(stderr, "failed: %s\n", statement.c_str());
        return false;
    }
    QVB_freehstmt(h);
    return true;
}

std::string quoted(const std::string &s) { return "'" + s + "'"; }
std::string horse(int r) { return qv::format("%07d", r + 1); }

// One runner result: a run of horse r on the date at the place.
bool run(const std::string &code, int r, int k, int place)
{
    const int number = r + 1;
    std::string columns = "DATAFLG, RACECD, UMACD, NE, GA, HI, KAI, BASYOCD, KAISAI, RACE, HIRSYO, NSEIGEN, JYOKEN1, "
                          "GRADE, SHIBADA, KYORI, TOSU, BABA, WAKBAN, UMABAN, GATE, KBAMEI, KINRYO, BKISYCD, BKISYU, "
                          "BKYUSCD, BKYUSYA, BYOSO, TKYAJIR, CYAKJUN, SYUBOCD, NEGAHI";
    std::vector<std::string> v = {quoted("1"),
                                  quoted(code),
                                  quoted(horse(r)),
                                  code.substr(2, 4),
                                  std::to_string(std::stoi(code.substr(6, 2))),
                                  std::to_string(std::stoi(code.substr(8, 2))),
                                  quoted(qv::format("%02d", 1 + k % 5)),
                                  quoted(code.substr(0, 2)),
                                  quoted("08"),
                                  quoted(code.substr(10, 2)),
                                  quoted("0"),
                                  quoted("3"),
                                  quoted(k % 3 ? "05000" : "16000"),
                                  quoted(k % 7 ? " " : "1"),
                                  quoted(k % 2 ? "1" : "0"),
                                  std::to_string(1200 + 200 * (k % 5)),
                                  std::to_string(8 + k % 10),
                                  quoted(std::to_string(1 + k % 4)),
                                  std::to_string((number + 1) / 2),
                                  std::to_string(number),
                                  std::to_string(1 + (k + r) % 16),
                                  quoted("馬"),
                                  "550",
                                  quoted(qv::format("%05d", r % 8 + 1)),
                                  quoted("騎手"),
                                  quoted(qv::format("%05d", 1001 + r % 6)),
                                  quoted("厩舎"),
                                  quoted(std::to_string(r % 10)),
                                  quoted(std::to_string(1 + r % 5)),
                                  quoted(qv::format("%02d", place)),
                                  quoted(qv::format("%07d", 200001 + r % 5)),
                                  code.substr(2, 8)};
    std::string values;
    for (const std::string &s : v)
        values += (values.empty() ? "" : ", ") + s;
    return sql("insert into QVSEI2 (" + columns + ") values (" + values + ")");
}

// The race with its runners on the race date and every horse's runs in the
// two years before it; true when written.
bool write_race(const std::string &dir)
{
    std::filesystem::create_directories(dir + "/dbf");
    std::filesystem::create_directories(dir + "/data");
    std::string path = dir + "/dbf/zxdb.mdb";
    if (QVB_mk_DBfile(path.c_str()) != 1 || QVB_start(path.c_str()) != 1 || QVB_mk_table() != 1)
        return false;
    bool ok =
        sql("insert into QVSEI1 (RACECD, NE, GA, HI, KAI, BASYOCD, KAISAI, RACE, NSEIGEN, JYOKEN1, GRADE, SHIBADA, "
            "USA, KYORI, TOSU, BABA, NEGAHI) values ('052002120811', 2002, 12, 8, '05', '05', '08', '11', '3', "
            "'05000', ' ', '1', '0', 1600, 16, '2', 20021208)");
    for (int r = 0; r < kField && ok; ++r) {
        ok = run(kRace, r, 0, 0) &&
             sql("insert into QVHORSE (UMACD, KBAMEI, SYUBOCD, FNAME) values (" + quoted(horse(r)) + ", '馬', " +
                 quoted(qv::format("%07d", 200001 + r % 5)) + ", '父')");
        for (int k = 0; k < kRuns && ok; ++k) {
            int date = ZUtil::beforemonth(20021208, k + 1);
            std::string code = qv::format("%02d%08d%02d", (k * 3 + r) % 10, date, r % 12 + 1);
            ok = run(code, r, k, (k + r) % 18 + 1);
        }
    }
    QVB_commit(1);
    QVB_end();
    return ok;
}

// The calculator with its lists loaded once, running single items.
class Loaded : public ZCalcTheory {
public:
    explicit Loaded(ZHorseDB *db) : ZCalcTheory(db) {}
    bool load()
    {
        bool asresult = false;
        if (searchrace(kRace, asresult, 0, nullptr) != 0 || horsecount != kField)
            return false;
        horsesearch();
        jockeysearch(24);
        stablesearch(24);
        siresearch(24, false);
        return true;
    }
    int item(ZTheory *theory, int index, int *ranks, bool ranksonly) { return calc(theory, index, ranks, ranksonly); }
};

struct Setup {
    std::string dir = (std::filesystem::temp_directory_path() / "qvmodel_bench_items_30_65").string();
    ZHorseDB db;
    bool ready = false;
    Setup()
    {
        std::filesystem::remove_all(dir);
        ready = write_race(dir) && db.init(dir + "/data/");
    }
    ~Setup()
    {
        db.term();
        std::filesystem::remove_all(dir);
    }
};

Setup &setup()
{
    static Setup s;
    return s;
}

// One theory per item with the catalogue's defaults (a distance range of
// 200 m where the item takes one).
std::vector<ZTheory> theories(bool database)
{
    std::vector<ZTheory> out;
    for (int no = 30; no <= 65; ++no) {
        if ((no == 30 || no == 37) != database)
            continue;
        int kind1, kind2, p1, p2;
        ZTheories::getparams(ZTheories::getitemofst(no), kind1, kind2);
        ZTheories::getdefault(ZTheories::getitemofst(no), p1, p2);
        ZTheory t;
        t.additem(no, 100, kind1 ? 200 : 0, p2);
        out.push_back(t);
    }
    return out;
}

void items(benchmark::State &state, bool database, bool ranksonly, const char *label)
{
    Setup &s = setup();
    Loaded calc(&s.db);
    if (!s.ready || !calc.load()) {
        state.SkipWithError("the benchmark race could not be written or loaded");
        return;
    }
    std::vector<ZTheory> list = theories(database);
    int ranks[ZCalcTheory::kRunners] = {};
    long ranked = 0;
    for (auto _ : state) {
        for (ZTheory &t : list)
            calc.item(&t, 0, ranks, ranksonly);
        ranked += ranks[0];
    }
    benchmark::DoNotOptimize(ranked);
    state.counters["items"] = static_cast<double>(list.size());
    state.SetLabel(label);
}

void BM_ItemsOverLoadedRuns(benchmark::State &state)
{
    items(state, false, false, "goal: all 101 items under 1 ms; these 34 of them");
}
BENCHMARK(BM_ItemsOverLoadedRuns)->Unit(benchmark::kMicrosecond);

// The same items without their texts, as the theory search runs them.
void BM_ItemsOverLoadedRunsRanksOnly(benchmark::State &state) { items(state, false, true, "comparison, no goal"); }
BENCHMARK(BM_ItemsOverLoadedRunsRanksOnly)->Unit(benchmark::kMicrosecond);

void BM_ItemsReadingTheDatabase(benchmark::State &state)
{
    items(state, true, false, "items 30 and 37, database time, no goal");
}
BENCHMARK(BM_ItemsReadingTheDatabase)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
