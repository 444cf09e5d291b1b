// The name pickers, name searches and the race-card search by jockey and
// stable over the generated ten-year database (race_bench_database.h): a
// picker of every owner or breeder opened and shown (goal: under 200 ms), a
// page of it scrolled and painted (goal: under 16 ms), a horse name search
// by prefix (goal: under 100 ms), and the jockeys of a race-card day
// (goal: under 100 ms). The owner and breeder lists are filled in the
// benchmark's copy of the database (make_root). Offscreen unless QT_QPA_PLATFORM says otherwise; the
// root and settings are made in $QV_BENCH_DIR (default: the current folder).
#include "bench/race_bench_database.h"
#include "qvdesk/app.h"
#include "qvdesk/denma_person.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/name_lists.h"
#include "qvdesk/name_pick_dlg.h"
#include "bench/qt_bench_main.h"
#include "qvbase/qvbase.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

bool make_root()
{
    static int ready = -1;
    if (ready >= 0)
        return ready == 1;
    ready = 0;
    if (!bench::races::open_database() || !bench::races::ensure_race_cards())
        return false;
    QVB_end();
    // A copy of its own: the generated database leaves the owner and breeder
    // lists empty (the importer fills them) and has few owners, so the copy's
    // lists get the horses' owners and one breeder a horse.
    const std::filesystem::path root = bench::races::program_root("names", true);
    if (root.empty())
        return false;
    sqlite3 *db = nullptr;
    if (sqlite3_open((root / "dbf" / "zxdba.mdb").c_str(), &db) != SQLITE_OK)
        return false;
    const int rc = sqlite3_exec(db,
                                "begin; delete from QVBANUSILIST; delete from QVSEISANLIST; "
                                "insert into QVBANUSILIST select distinct BANUSI from QVHORSE where BANUSI <> ''; "
                                "insert into QVBANUSILIST select 'OWNER ' || UMACD from QVHORSE where UMACD like '%0'; "
                                "insert into QVSEISANLIST select 'BREEDER ' || UMACD from QVHORSE; commit;",
                                nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        return false;
    ready = 1;
    return true;
}

struct Desk {
    qv::desk::CQvDeskApp app;
    bool ok = false;
    Desk() { ok = make_root() && app.InitInstance(); }
    ~Desk() { app.ExitInstance(); }
};

// Owners (0) or breeders (1).
template <class Dialog> void open_picker(benchmark::State &state)
{
    Desk desk;
    if (!desk.ok) {
        state.SkipWithError("no benchmark database");
        return;
    }
    int rows = 0;
    long cells = 0;
    for (auto _ : state) {
        Dialog dlg(desk.app.main_frame());
        if (!dlg.OnInitDialog()) {
            state.SkipWithError("the picker did not start");
            return;
        }
        dlg.show();
        if (!QTest::qWaitForWindowExposed(&dlg, 5000)) {
            state.SkipWithError("the picker was not shown");
            return;
        }
        QCoreApplication::processEvents();
        rows = dlg.m_pSearch->count();
        cells = dlg.m_pSearch->cells_made();
        state.PauseTiming();
        dlg.close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(rows) + " names, " + std::to_string(cells) +
                   " cells built; open to shown; goal: under 200 ms");
}

void BM_OwnerPickerOpen(benchmark::State &state) { open_picker<qv::desk::COwnerListDlg>(state); }
BENCHMARK(BM_OwnerPickerOpen)->Unit(benchmark::kMillisecond);

void BM_BreederPickerOpen(benchmark::State &state) { open_picker<qv::desk::CBreederListDlg>(state); }
BENCHMARK(BM_BreederPickerOpen)->Unit(benchmark::kMillisecond);

void BM_PickerScrollPage(benchmark::State &state)
{
    Desk desk;
    if (!desk.ok) {
        state.SkipWithError("no benchmark database");
        return;
    }
    qv::desk::COwnerListDlg dlg(desk.app.main_frame());
    if (!dlg.OnInitDialog()) {
        state.SkipWithError("the picker did not start");
        return;
    }
    dlg.show();
    if (!QTest::qWaitForWindowExposed(&dlg, 5000)) {
        state.SkipWithError("the picker was not shown");
        return;
    }
    auto *list = static_cast<QTableView *>(dlg.control(1037));
    QScrollBar *bar = list->verticalScrollBar();
    const long before = dlg.m_pSearch->cells_made();
    long pages = 0;
    for (auto _ : state) {
        int next = bar->value() + bar->pageStep();
        if (next > bar->maximum())
            next = 0;
        bar->setValue(next);
        list->viewport()->repaint();
        ++pages;
    }
    const long per_page = pages ? (dlg.m_pSearch->cells_made() - before) / pages : 0;
    state.SetLabel(std::to_string(dlg.m_pSearch->count()) + " names, " + std::to_string(per_page) +
                   " cells a page; scroll and paint; goal: under 16 ms");
}
BENCHMARK(BM_PickerScrollPage)->Unit(benchmark::kMillisecond);

void BM_HorseNameSearchByPrefix(benchmark::State &state)
{
    Desk desk;
    if (!desk.ok) {
        state.SkipWithError("no benchmark database");
        return;
    }
    qv::desk::NameList horses(&desk.app.m_db, qv::desk::NameListKind::kHorseSearch);
    // A prefix of two characters of some horse's name.
    qv::desk::NameList all(&desk.app.m_db, qv::desk::NameListKind::kHorseSearch);
    if (all.search("", 0) <= 0) {
        state.SkipWithError("no horses");
        return;
    }
    const std::string name = all.name(all.count() / 2);
    const std::string prefix = qv::cp932_cut(name, 4);
    int found = 0;
    for (auto _ : state)
        found = horses.search(prefix, 0);
    state.SetLabel(std::to_string(found) + " of " + std::to_string(all.count()) + " horses; goal: under 100 ms");
}
BENCHMARK(BM_HorseNameSearchByPrefix)->Unit(benchmark::kMillisecond);

void BM_JockeysOfARaceCardDay(benchmark::State &state)
{
    Desk desk;
    if (!desk.ok) {
        state.SkipWithError("no benchmark database");
        return;
    }
    qv::desk::DenmaPersons persons(desk.app.m_db);
    if (!persons.start() || persons.pick().days().empty()) {
        state.SkipWithError("no race-card days");
        return;
    }
    int n = 0;
    for (auto _ : state)
        n = persons.choose_day(0);
    state.SetLabel(std::to_string(n) + " jockeys; goal: under 100 ms");
}
BENCHMARK(BM_JockeysOfARaceCardDay)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return bench::qt_benchmark_main(argc, argv); }
