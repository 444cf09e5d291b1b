// The index window over the generated ten-year database with the last
// season's race cards (race_bench_database.h): the request of the largest
// card's index (one get_uma2racei per runner, the index of each, the header
// and the three grids) to the window shown (goal: under 300 ms), and the
// recalculation with another index (no goal of its own). The bench database
// keeps race times in plain tenths and has no base times: the root is a copy
// whose runs of the card's horses get their times as m ss t and their
// courses a base time, so that every race shown has an index. Offscreen
// unless QT_QPA_PLATFORM says otherwise; the root and settings are made in
// $QV_BENCH_DIR (default: the current folder).
#include "bench/race_bench_database.h"
#include "qvdesk/app.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/open_request.h"
#include "qvdesk/qvidx_frame.h"
#include "qvindex/definitions.h"
#include "bench/qt_bench_main.h"
#include "qvstore/qvstore.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string g_race; // the largest field of the last season's race cards

// The card's horses' runs as m ss t, and a base time for each of their
// courses (their slowest time there), in the root's own copy.
bool give_times(const fs::path &database)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    const std::string horses = "(select UMACD from QVDEN2 where RACECD = '" + g_race + "')";
    const std::string sql =
        "BEGIN; update QVSEI2 set KTIME = substr('0000' || ((cast(KTIME as integer) / 600) * 1000 + "
        "((cast(KTIME as integer) / 10) % 60) * 10 + cast(KTIME as integer) % 10), -4) "
        "where UMACD in " +
        horses +
        " and cast(KTIME as integer) > 0; "
        "insert or replace into QVBASETIME1 (NE, BASYOCD, KAI, SHIBADA, KYORI, BTIME) "
        "select NE, BASYOCD, KAI, SHIBADA, KYORI, max(cast(KTIME as integer)) from QVSEI2 where UMACD in " +
        horses + " and KYORI > 0 and cast(KTIME as integer) > 0 group by NE, BASYOCD, KAI, SHIBADA, KYORI; COMMIT;";
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

bool make_root()
{
    static int ready = -1;
    if (ready >= 0)
        return ready == 1;
    ready = 0;
    if (!bench::races::open_database() || !bench::races::ensure_race_cards())
        return false;
    g_race =
        bench::races::first_value("select RACECD from QVDEN2 group by RACECD order by count(*) desc, RACECD limit 1");
    QVB_end();
    if (g_race.size() != 12)
        return false;
    const fs::path root = bench::races::program_root("index", true);
    if (root.empty() || !give_times(root / "dbf" / "zxdba.mdb"))
        return false;
    ready = 1;
    return true;
}

struct Desk {
    qv::desk::CQvDeskApp app;
    bool ok = false;
    Desk() { ok = make_root() && app.InitInstance(); }
    ~Desk() { app.ExitInstance(); }
    qv::desk::CMainFrame &main() { return *app.main_frame(); }
};

std::string request() { return "0" + g_race; }

void block_of(int which, char *block)
{
    qv::index::to_block(qv::index::builtin_definitions()[static_cast<std::size_t>(which)], block);
}

// The runners given an overall index, to show the figures are real.
int indexed(qv::desk::CQVIdxFrame *f)
{
    int n = 0;
    for (int i = 0; f && i < f->race()->runners(); ++i)
        n += f->race()->runner(i).overall >= 0;
    return n;
}

void BM_OpenIndexWindow(benchmark::State &state)
{
    Desk desk;
    if (!desk.ok) {
        state.SkipWithError("no benchmark database");
        return;
    }
    char block[qv::desk::qvidx::kBlockSize];
    block_of(0, block);
    const std::string text = request();
    int runners = 0, shown = 0;
    for (auto _ : state) {
        if (desk.main().open(qv::desk::OpenChild::index(text.c_str(), block)) != 1) {
            state.SkipWithError("the index window did not open");
            return;
        }
        QMdiSubWindow *w = desk.main().mdi()->activeSubWindow();
        if (!QTest::qWaitForWindowExposed(w, 5000)) {
            state.SkipWithError("the window was not shown");
            return;
        }
        state.PauseTiming();
        auto *f = dynamic_cast<qv::desk::CQVIdxFrame *>(desk.main().active_frame());
        runners = f ? f->race()->runners() : 0;
        shown = indexed(f);
        w->close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["indexed"] = shown;
    state.SetLabel(std::to_string(runners) + " runners; request to window shown; goal: under 300 ms");
}
BENCHMARK(BM_OpenIndexWindow)->Unit(benchmark::kMillisecond);

// The recalculation without the choice dialog: the results and the tabs
// again, as 32856 does after the choice.
void BM_Recalculate(benchmark::State &state)
{
    Desk desk;
    char block[qv::desk::qvidx::kBlockSize];
    block_of(0, block);
    const std::string text = request();
    if (!desk.ok || desk.main().open(qv::desk::OpenChild::index(text.c_str(), block)) != 1) {
        state.SkipWithError("the index window did not open");
        return;
    }
    auto *f = dynamic_cast<qv::desk::CQVIdxFrame *>(desk.main().active_frame());
    if (!f) {
        state.SkipWithError("no index window");
        return;
    }
    int which = 0;
    for (auto _ : state) {
        which = (which + 1) % 3;
        block_of(which, block);
        f->race()->recalculate(block);
        f->view()->Rebuild();
        QCoreApplication::processEvents();
    }
    state.SetLabel(std::to_string(f->race()->runners()) + " runners; no goal of its own");
}
BENCHMARK(BM_Recalculate)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return bench::qt_benchmark_main(argc, argv); }
