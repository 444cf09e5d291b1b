// The race-card window over the generated ten-year database with the last
// season's race cards (race_bench_database.h): a request to the window
// shown with every tab of the window built (goal: under 100 ms), the card
// grid refilled after a short-form change (goal: under 10 ms), a header
// sort (goal: under 2 ms), and the race pick's meeting days of a year
// (goal: under 100 ms) and a day's meetings (goal: under 50 ms).
// The card is given the betting terminal's odds (the root's pat folder),
// so that its odds tab is built too. Offscreen unless QT_QPA_PLATFORM says
// otherwise; the root and settings are made in $QV_BENCH_DIR (default: the
// current folder).
#include "bench/race_bench_database.h"
#include "qvdesk/app.h"
#include "qvdesk/denma_frame.h"
#include "qvdesk/denma_view.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/open_request.h"
#include "qvdesk/race_pick.h"
#include "qvdesk/tests/terminal_odds.h"
#include "qvmodel/objects/ZDenma.h"
#include "bench/qt_bench_main.h"
#include "qvbase/qvbase.h"
#include "qvstore/qvstore.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string g_race; // a race card of the last season
std::string g_pat;  // the folder of its terminal odds

// One value of a statement with the race code bound; -1 when it failed.
int count_of(const char *sql, const std::string &race)
{
    const char *values[] = {race.c_str()};
    QVHSTMT h = QVB_sqldirect_params(sql, 1, values);
    char count[32] = {};
    const int n = h && QVB_sqlgetdata(h, 1, count, sizeof count) >= 0 ? std::atoi(count) : -1;
    QVB_freehstmt(h);
    return n;
}

// A jockey comment and a next-race memo for a runner of the race
// (once), so that its comment and memo tabs are built too.
bool give_comments(const std::string &race)
{
    const struct {
        const char *count, *insert;
    } kinds[] = {{"select count(*) from QVKKCOM where RACECD = ?",
                  "insert into QVKKCOM (RACECD, UMACD, KKCOM) select RACECD, min(UMACD), 'kept to the rail' "
                  "from QVDEN2 where RACECD = ? group by RACECD"},
                 {"select count(*) from QVJCOM where RACECD = ?",
                  "insert into QVJCOM (RACECD, UMACD, JCOM) select RACECD, min(UMACD), 'try a longer trip' "
                  "from QVDEN2 where RACECD = ? group by RACECD"}};
    for (const auto &k : kinds) {
        const int n = count_of(k.count, race);
        if (n < 0)
            return false;
        if (n > 0)
            continue;
        const char *values[] = {race.c_str()};
        QVHSTMT h = QVB_sqldirect_nofetch_params(k.insert, 1, values);
        if (!h)
            return false;
        QVB_freehstmt(h);
    }
    return QVB_commit(1) >= 0;
}

// A root over the benchmark database with the race cards registered.
bool make_root()
{
    static int ready = -1;
    if (ready >= 0)
        return ready == 1;
    ready = 0;
    if (!bench::races::open_database() || !bench::races::ensure_race_cards())
        return false;
    g_race = bench::races::first_value("select max(RACECD) from QVDEN1");
    const int runners =
        g_race.size() == 12
            ? std::atoi(
                  bench::races::first_value("select count(*) from QVDEN2 where RACECD = '" + g_race + "'").c_str())
            : 0;
    if (runners > 0 && !give_comments(g_race))
        return false;
    QVB_end();
    if (g_race.size() != 12)
        return false;
    const fs::path root = bench::races::program_root("card");
    if (root.empty())
        return false;
    g_pat = (root / "pat").string() + "/";
    fs::create_directories(g_pat);
    qv::test::write_terminal_odds_file(g_pat, g_race, runners);
    ready = 1;
    return true;
}

struct Desk {
    qv::desk::CQvDeskApp app;
    bool ok = false;
    Desk()
    {
        ok = make_root() && app.InitInstance();
        if (ok)
            set_patpath(g_pat.c_str()); // after the start-up, which sets the option's folder
    }
    ~Desk() { app.ExitInstance(); }
    qv::desk::CMainFrame &main() { return *app.main_frame(); }
};

void BM_OpenRaceCard(benchmark::State &state)
{
    Desk desk;
    int tabs = 0;
    if (!desk.ok) {
        state.SkipWithError("no benchmark database");
        return;
    }
    for (auto _ : state) {
        if (desk.main().open(qv::desk::OpenChild::denma(g_race.c_str())) != 1) {
            state.SkipWithError("the race card did not open");
            return;
        }
        QMdiSubWindow *w = desk.main().mdi()->activeSubWindow();
        if (!QTest::qWaitForWindowExposed(w, 5000)) {
            state.SkipWithError("the window was not shown");
            return;
        }
        state.PauseTiming();
        if (auto *card = dynamic_cast<qv::desk::CDenmaFrame *>(desk.main().active_frame()))
            tabs = static_cast<int>(card->m_pDenmaView->tab_set().size());
        w->close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(tabs) + " tabs; request to window shown; goal: under 100 ms");
}
BENCHMARK(BM_OpenRaceCard)->Unit(benchmark::kMillisecond);

// The open window of the benchmark race.
qv::desk::CDenmaFrame *open_card(Desk &desk)
{
    if (!desk.ok || desk.main().open(qv::desk::OpenChild::denma(g_race.c_str())) != 1)
        return nullptr;
    QCoreApplication::processEvents();
    return dynamic_cast<qv::desk::CDenmaFrame *>(desk.main().active_frame());
}

void BM_RefillAfterModeChange(benchmark::State &state)
{
    Desk desk;
    qv::desk::CDenmaFrame *w = open_card(desk);
    if (!w) {
        state.SkipWithError("the race card did not open");
        return;
    }
    int mode = 0;
    for (auto _ : state) {
        mode = (mode + 1) % 8;
        w->on_command(32831 + mode);
    }
    state.SetLabel(std::to_string(w->m_pDenma->gethorsecount()) + " runners; goal: under 10 ms");
}
BENCHMARK(BM_RefillAfterModeChange)->Unit(benchmark::kMillisecond);

void BM_HeaderSort(benchmark::State &state)
{
    Desk desk;
    qv::desk::CDenmaFrame *w = open_card(desk);
    if (!w) {
        state.SkipWithError("the race card did not open");
        return;
    }
    qv::desk::CDenmaGrid &grid = *w->m_pDenmaView->card_grid();
    const int columns[] = {1, 2, 4, 12, 15};
    const int modes[] = {1, 2, 0, 2, 3};
    int i = 0;
    for (auto _ : state) {
        const int k = i++ % 5;
        benchmark::DoNotOptimize(grid.Sort(columns[k], modes[k]));
    }
    state.SetLabel("goal: under 2 ms");
}
BENCHMARK(BM_HeaderSort)->Unit(benchmark::kMicrosecond);

void BM_RacePickYear(benchmark::State &state)
{
    Desk desk;
    if (!desk.ok) {
        state.SkipWithError("no benchmark database");
        return;
    }
    qv::desk::RacePick pick(desk.app.m_db, false, 0);
    if (!pick.start() || pick.days().empty()) {
        state.SkipWithError("no race-card days");
        return;
    }
    for (auto _ : state)
        pick.choose_year(0);
    state.SetLabel(std::to_string(pick.days().size()) + " days; goal: under 100 ms");
}
BENCHMARK(BM_RacePickYear)->Unit(benchmark::kMillisecond);

void BM_RacePickDay(benchmark::State &state)
{
    Desk desk;
    if (!desk.ok) {
        state.SkipWithError("no benchmark database");
        return;
    }
    qv::desk::RacePick pick(desk.app.m_db, false, 0);
    if (!pick.start() || pick.days().empty()) {
        state.SkipWithError("no race-card days");
        return;
    }
    const int days = static_cast<int>(pick.days().size());
    int i = 0;
    for (auto _ : state)
        pick.choose_day(i++ % days);
    state.SetLabel(std::to_string(pick.meetings().size()) + " meetings; goal: under 50 ms");
}
BENCHMARK(BM_RacePickDay)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return bench::qt_benchmark_main(argc, argv); }
