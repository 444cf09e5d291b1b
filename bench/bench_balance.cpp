// The betting balance and the bet entry over the generated ten-year database
// (race_bench_database.h) with 10,000 stored tickets, 5,000 of them in its
// last year: the balance window of that year (ZMoney::exec and the window;
// goal: under 500 ms), a chart repaint (under 16 ms) and a view change
// (under 50 ms); the race days of a year (under 100 ms), the races and
// tickets of a day (under 50 ms), adding an all-partners choice of 17
// tickets (under 20 ms) and OK with 10,000 stored tickets (under 200 ms).
// Offscreen unless QT_QPA_PLATFORM says otherwise; the root and settings
// are made in $QV_BENCH_DIR (default: the current folder). ASCII only (Qt).
#include "bench/race_bench_database.h"
#include "qvdesk/app.h"
#include "qvdesk/bet_input_model.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/syuushi_frame.h"
#include "qvmodel/objects/ZDayRace.h"
#include "qvmodel/objects/ZRaceList.h"
#include "qvmodel/totals/ZBet.h"
#include "qvmodel/totals/ZMoney.h"
#include "bench/qt_bench_main.h"
#include "qvbase/qvbase.h"
#include "qvstore/qvstore.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace bet = qv::desk::bet;

// The range of years counts its first year, hence the minus one: a first year of 2001 and ten
// years would give 2010. Tickets go into this year and the one before it, and the benchmarks that
// search a year all search this one, so that they meet the stored tickets.
constexpr int kLastYear = bench::races::kFirstYear + bench::races::kYears - 1;

// The calendar rows of the result days: up to three meetings a day with
// their race counts.
bool fill_calendar(const fs::path &file)
{
    sqlite3 *db = nullptr;
    // SQLite usually hands back a handle even when opening fails, so the failure path closes it
    // too.
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    bool ok = sqlite3_exec(db, "delete from QVCALENDER", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt *read = nullptr, *write = nullptr;
    // The ok chain stops at the first failure, and statements not reached stay null. The order by
    // matters: the loop below takes rows of one date as adjacent and starts a new calendar row
    // whenever the date changes.
    ok = ok &&
         sqlite3_prepare_v2(db,
                            "select NEGAHI, substr(RACECD, 1, 10), count(*) from QVSEI1 "
                            "group by NEGAHI, substr(RACECD, 1, 10) order by 1, 2",
                            -1, &read, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db,
                            "insert into QVCALENDER (RDATE, KCNT, RACEKCODE1, KAIHI1, SEIRCNT1, DENRCNT1, "
                            "RACEKCODE2, KAIHI2, SEIRCNT2, DENRCNT2, RACEKCODE3, KAIHI3, SEIRCNT3, DENRCNT3) "
                            "values (?1, ?2, ?3, ?4, ?5, 0, ?6, ?7, ?8, 0, ?9, ?10, ?11, 0)",
                            -1, &write, nullptr) == SQLITE_OK;
    struct Meeting {
        std::string code;
        int races = 0;
    };
    std::vector<Meeting> day;
    int date = 0;
    // Writes the collected meetings as one calendar row under the date held in date, then empties
    // the list. An empty list counts as success, which covers the first row read, when no day has
    // been collected yet.
    auto flush = [&] {
        if (day.empty())
            return true;
        sqlite3_reset(write);
        // A reset keeps the old bindings. Clearing them leaves the columns of absent meetings null
        // instead of carrying over those of the day before.
        sqlite3_clear_bindings(write);
        sqlite3_bind_int(write, 1, date);
        // The table has room for three meetings, so the count is capped in step with the loop
        // below: a day of four is stored as three.
        sqlite3_bind_int(write, 2, static_cast<int>(std::min<std::size_t>(day.size(), 3)));
        for (std::size_t i = 0; i < day.size() && i < 3; ++i) {
            // Each meeting takes three parameters after the date and the count: the first fills 3
            // to 5, the second 6 to 8, the third 9 to 11.
            const int at = 3 + 3 * static_cast<int>(i);
            sqlite3_bind_text(write, at, day[i].code.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(write, at + 1, day[i].code.substr(6, 4).c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(write, at + 2, day[i].races);
        }
        // Clearing before the step is possible because SQLITE_TRANSIENT made SQLite copy the texts
        // when they were bound.
        day.clear();
        return sqlite3_step(write) == SQLITE_DONE;
    };
    // One transaction around all the inserts spares a commit for each day.
    ok = ok && sqlite3_exec(db, "begin", nullptr, nullptr, nullptr) == SQLITE_OK;
    while (ok && sqlite3_step(read) == SQLITE_ROW) {
        const int d = sqlite3_column_int(read, 0);
        if (d != date) {
            // The finished day must be written before date moves on, since flush binds the old
            // value.
            ok = flush();
            date = d;
        }
        const unsigned char *code = sqlite3_column_text(read, 1);
        day.push_back({code ? reinterpret_cast<const char *>(code) : "", sqlite3_column_int(read, 2)});
    }
    // The loop writes a day only when the next one begins, so the last day is still waiting here.
    ok = ok && flush() && sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) == SQLITE_OK;
    // Finalizing a null statement does nothing, so this also serves the failure paths. Both
    // statements must go before the close, which would otherwise refuse with SQLITE_BUSY.
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    sqlite3_close(db);
    return ok;
}

// A root over a copy of the benchmark database.
bool make_root()
{
    // -1 means not tried, 0 failed and 1 ready.
    static int ready = -1;
    if (ready >= 0)
        return ready == 1;
    // Marked as failed before the work starts, so every early return below leaves that answer for
    // later calls.
    ready = 0;
    if (!bench::races::open_database())
        return false;
    QVB_end();
    // A copy, since the bet book's race days come from the calendar, which
    // the race database leaves empty: it is filled from the results here.
    const fs::path root = bench::races::program_root("balance", true);
    if (root.empty() || !fill_calendar(root / "dbf" / "zxdba.mdb"))
        return false;
    ready = 1;
    return true;
}

// Stores n win and place tickets on the races of a year, race by race.
int store_tickets(ZBet &book, int year, int n)
{
    // Counts accepted tickets only and also drives the numbers below. The result is less than n
    // when the races of the year run out first.
    int stored = 0;
    const int days = book.searchrace_year(year);
    // Runs from the highest day index downwards; BM_RacesAndTicketsOfADay picks its days from the
    // same end.
    for (int d = days - 1; d >= 0 && stored < n; --d) {
        ZDayRace *day = book.getdayrace(d);
        for (int k = 0; day && k < day->getplacecount() && stored < n; ++k)
            for (int r = 0; r < day->getracecount(k) && stored < n; ++r) {
                ZRaceList *race = day->list(k, r);
                if (!race || race->gethorsecount() < 2)
                    continue;
                for (int type : {1, 2}) {
                    ZBetRec t;
                    t.type = type;
                    // Cycles through the runners from 1: with 18 runners, stored 17 gives 18 and
                    // stored 18 gives 1 again. The amount cycles from 1 to 50 in the same way.
                    t.num1 = 1 + stored % race->gethorsecount();
                    t.amount = 1 + stored % 50;
                    // The limit is tested again because the first of the two types may have been
                    // the nth ticket.
                    if (stored < n && book.add_record(race, &t) == 0)
                        ++stored;
                }
            }
    }
    return stored;
}

// The started program with the tickets stored and written.
struct Desk {
    qv::desk::CQvDeskApp app;
    bool ok = false;
    Desk()
    {
        // The root must exist before InitInstance runs; the short circuit keeps that order.
        if (!make_root() || !app.InitInstance())
            return;
        ZBet book(&app.m_db);
        const int last = store_tickets(book, kLastYear, 5000), before = store_tickets(book, kLastYear - 1, 5000);
        // The commit runs only when both years took their full 5,000, and ok stays false unless it
        // returns 0.
        ok = last == 5000 && before == 5000 && book.commit() == 0;
        if (!ok)
            std::fprintf(stderr, "tickets stored: %d in %d, %d in %d (%d race days)\n", last, kLastYear, before,
                         kLastYear - 1, book.searchrace_year(kLastYear));
        QCoreApplication::processEvents();
    }
};

// Made once and left to the end of the process, after the benchmarks.
Desk &desk()
{
    // Never deleted, so no destructor of the program runs at exit. A failed start is kept as well,
    // which is why the callers test ok.
    static Desk *d = new Desk;
    return *d;
}

CSyuushiFrame *open_balance(Desk &d)
{
    auto *frame = new CSyuushiFrame;
    // Until CreateChild the frame belongs to this function, so a failed load deletes it here.
    if (!frame->LoadFromCode("")) {
        delete frame;
        return nullptr;
    }
    d.app.main_frame()->CreateChild(frame);
    // Handles the pending window events inside the call, so the window benchmark times them as
    // well.
    QCoreApplication::processEvents();
    return frame;
}

void close_all(Desk &d)
{
    d.app.main_frame()->mdi()->closeAllSubWindows();
    QCoreApplication::processEvents();
}

void BM_BalanceWindowOfAYear(benchmark::State &state)
{
    Desk &d = desk();
    if (!d.ok) {
        state.SkipWithError("no benchmark database or tickets");
        return;
    }
    for (auto _ : state) {
        CSyuushiFrame *frame = open_balance(d);
        benchmark::DoNotOptimize(frame);
        // Closing is kept out of the figure, and each pass starts with no balance window left
        // open.
        state.PauseTiming();
        close_all(d);
        state.ResumeTiming();
    }
    state.SetLabel("5,000 tickets of a year; goal: under 500 ms");
}
BENCHMARK(BM_BalanceWindowOfAYear)->Unit(benchmark::kMillisecond)->Iterations(10);

// The balance object alone, for the share of the window's figure.
void BM_BalanceObjectOfAYear(benchmark::State &state)
{
    Desk &d = desk();
    if (!d.ok) {
        state.SkipWithError("no benchmark database or tickets");
        return;
    }
    for (auto _ : state) {
        // A new object for each pass, so no pass can profit from results held in an earlier one.
        ZMoney money(&d.app.m_db);
        benchmark::DoNotOptimize(money.exec(kLastYear));
    }
    state.SetLabel("ZMoney::exec of the same year");
}
BENCHMARK(BM_BalanceObjectOfAYear)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ChartRepaint(benchmark::State &state)
{
    Desk &d = desk();
    CSyuushiFrame *frame = d.ok ? open_balance(d) : nullptr;
    if (!frame) {
        state.SkipWithError("no balance window");
        return;
    }
    d.app.main_frame()->mdi()->activeSubWindow()->showMaximized();
    // Lets the resize take effect before timing starts, so that all passes paint the maximized
    // area.
    QCoreApplication::processEvents();
    QWidget *area = frame->chart_view()->chart_area();
    // repaint() paints before it returns, whereas update() would only queue a paint event and
    // leave nothing to time.
    for (auto _ : state)
        area->repaint();
    state.SetLabel(std::to_string(frame->chart_view()->chart().columns()) + " columns; goal: under 16 ms");
    close_all(d);
}
BENCHMARK(BM_ChartRepaint)->Unit(benchmark::kMillisecond);

void BM_ViewChange(benchmark::State &state)
{
    Desk &d = desk();
    CSyuushiFrame *frame = d.ok ? open_balance(d) : nullptr;
    if (!frame) {
        state.SkipWithError("no balance window");
        return;
    }
    auto *views = dynamic_cast<QComboBox *>(frame->chart_view()->control(1046));
    int v = 0;
    for (auto _ : state) {
        // Alternates 1, 0, 1, 0, because setting a combo box to the index it already has signals
        // no change.
        views->setCurrentIndex(v ^= 1);
        frame->chart_view()->chart_area()->repaint();
    }
    state.SetLabel("per day and per month, drawn; goal: under 50 ms");
    close_all(d);
}
BENCHMARK(BM_ViewChange)->Unit(benchmark::kMillisecond);

void BM_RaceDaysOfAYear(benchmark::State &state)
{
    Desk &d = desk();
    if (!d.ok) {
        state.SkipWithError("no benchmark database or tickets");
        return;
    }
    ZBet book(&d.app.m_db);
    int days = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(days = book.searchrace_year(kLastYear));
    state.SetLabel(std::to_string(days) + " days; goal: under 100 ms");
}
BENCHMARK(BM_RaceDaysOfAYear)->Unit(benchmark::kMillisecond);

void BM_RacesAndTicketsOfADay(benchmark::State &state)
{
    Desk &d = desk();
    if (!d.ok) {
        state.SkipWithError("no benchmark database or tickets");
        return;
    }
    ZBet book(&d.app.m_db);
    // The search comes first, as getdayrace takes an index into the days it found.
    const int days = book.searchrace_year(kLastYear);
    std::vector<bet::BetEntry> entries;
    int i = 0;
    for (auto _ : state) {
        // With 100 days this gives 99, 98 and so on down to 92, then 99 again.
        const int day = days - 1 - (i++ % 8); // the first days, where the tickets are
        ZDayRace *races = book.getdayrace(day);
        long long sum = 0;
        if (races)
            bet::collect_day(book, *races, day, entries, sum);
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel(std::to_string(entries.size()) + " tickets on the last day; goal: under 50 ms");
}
BENCHMARK(BM_RacesAndTicketsOfADay)->Unit(benchmark::kMillisecond);

void BM_AddAllPartnersOf17Tickets(benchmark::State &state)
{
    Desk &d = desk();
    if (!d.ok) {
        state.SkipWithError("no benchmark database or tickets");
        return;
    }
    ZBet book(&d.app.m_db);
    ZRaceList *race = nullptr;
    const int days = book.searchrace_year(kLastYear);
    // Every level of the loop tests race, so the first race of 18 runners ends all three.
    for (int day = 0; day < days && !race; ++day) {
        ZDayRace *races = book.getdayrace(day);
        for (int k = 0; races && k < races->getplacecount() && !race; ++k)
            for (int r = 0; r < races->getracecount(k) && !race; ++r)
                if (races->list(k, r) && races->list(k, r)->gethorsecount() == 18)
                    race = races->list(k, r);
    }
    if (!race) {
        state.SkipWithError("no race of 18 runners");
        return;
    }
    std::vector<ZBetRec> tickets;
    // The 18 matches the runners of the race chosen above; one horse paired with each of the
    // others makes 17 tickets.
    bet::expand(bet::kUmatan, 2, {1}, {}, false, 18, tickets);
    for (auto _ : state) {
        int added = 0;
        bet::add_tickets(book, *race, tickets, 1, added);
        state.PauseTiming();
        // Takes the added tickets back outside the timing, so each pass adds to the same stored
        // set.
        book.rollback();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(tickets.size()) + " tickets among 10,000; goal: under 20 ms");
}
BENCHMARK(BM_AddAllPartnersOf17Tickets)->Unit(benchmark::kMillisecond);

void BM_OKWith10000Tickets(benchmark::State &state)
{
    Desk &d = desk();
    if (!d.ok) {
        state.SkipWithError("no benchmark database or tickets");
        return;
    }
    ZBet book(&d.app.m_db);
    // Nothing is added between passes, so each one commits the same tickets.
    for (auto _ : state)
        benchmark::DoNotOptimize(book.commit());
    state.SetLabel(std::to_string(get_buy_ticket_count()) + " tickets written; goal: under 200 ms");
}
BENCHMARK(BM_OKWith10000Tickets)->Unit(benchmark::kMillisecond);

} // namespace

// Qt widgets need an application object before them, so the Qt bench main is used here in place of
// BENCHMARK_MAIN.
int main(int argc, char **argv) { return bench::qt_benchmark_main(argc, argv); }
