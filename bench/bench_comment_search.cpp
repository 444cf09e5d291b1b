// The comment search over the generated ten-year database
// (race_bench_database.h) with two comments a race, about 70,000, of which
// one in a hundred holds the word searched: the window of the first batch
// of 100 hits (goal: under 200 ms from the request to the window built) and
// each next batch, the next search 32855 (goal: under 200 ms). The database
// is copied into the root in $QV_BENCH_DIR (default: the current folder) and given its
// comments there; offscreen unless QT_QPA_PLATFORM says otherwise.
#include "bench/race_bench_database.h"
#include "qvdesk/app.h"
#include "qvdesk/comment_frame.h"
#include "qvdesk/commands.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/open_request.h"
#include "bench/qt_bench_main.h"
#include "qvbase/qvbase.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <string>

namespace {

// The comment texts, CP932: a plain one and one with the word.
const char *const kPlain = "\x91O\x91\x96\x82\xcd\x8fo\x92x\x82\xea\x82\xaa\x8b\xbf\x82\xa2\x82\xbd\x81"
                           "B\x8d\xa1\x89\xf1\x82\xcd\x8d"
                           "D\x8f\x9f\x95\x89\x81"
                           "B";
const char *const kWord = "\x96\xda\x88\xf3";

int g_comments = 0, g_hits = 0;

// The root with its own copy of the database, two comments a race (the
// first two horse numbers) and the word in one comment of a hundred.
bool make_root()
{
    static int ready = -1;
    if (ready >= 0)
        return ready == 1;
    ready = 0;
    if (!bench::races::open_database())
        return false;
    QVB_end();
    const std::filesystem::path root = bench::races::program_root("comment", true);
    if (root.empty())
        return false;
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open((root / "dbf" / "zxdba.mdb").c_str(), &db) == SQLITE_OK;
    const std::string plain = std::string("'") + kPlain + "'";
    const std::string fill = "insert into QVKKCOM (RACECD, UMACD, KKCOM, MKDATE) select RACECD, UMACD, " + plain +
                             ", NEGAHI from QVSEI2 where cast(UMABAN as integer) in (1, 2);"
                             "update QVKKCOM set KKCOM = KKCOM || '" +
                             kWord + "' where rowid % 100 = 0;";
    ok = ok && sqlite3_exec(db, ("begin;" + fill + "commit;").c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    const auto count = [&](const std::string &sql) {
        sqlite3_stmt *s = nullptr;
        int n = -1;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        return n;
    };
    g_comments = count("select count(*) from QVKKCOM");
    // The texts are CP932: compared as bytes.
    g_hits = count("select count(*) from QVKKCOM where instr(cast(KKCOM as blob), x'96DA88F3') > 0");
    sqlite3_close(db);
    ready = ok && g_hits > 200 ? 1 : 0;
    return ready == 1;
}

qv::desk::comment::CommentSearchParams conditions()
{
    qv::desk::comment::CommentSearchParams p;
    p.type = 0;
    p.date_from = bench::races::kFirstYear * 10000 + 101;
    p.date_to = (bench::races::kFirstYear + bench::races::kYears - 1) * 10000 + 1231;
    p.batch = 100;
    p.text = kWord;
    return p;
}

CCommentFrame *open_window(qv::desk::CMainFrame &main, const qv::desk::comment::CommentSearchParams &p)
{
    if (main.open(qv::desk::OpenChild::comment(&p)) != 1)
        return nullptr;
    for (CQvFrame *f : main.frames())
        if (f->m_nKind == qv::desk::kKindComment)
            return dynamic_cast<CCommentFrame *>(f);
    return nullptr;
}

void close_windows(qv::desk::CMainFrame &main)
{
    main.mdi()->closeAllSubWindows();
    QCoreApplication::processEvents();
}

void label(benchmark::State &state, int shown)
{
    state.SetLabel(std::to_string(shown) + " hits shown; " + std::to_string(g_hits) + " of " +
                   std::to_string(g_comments) + " comments hold the word; goal: under 200 ms");
}

void BM_CommentFirstBatch(benchmark::State &state)
{
    if (!make_root()) {
        state.SkipWithError("no benchmark database");
        return;
    }
    qv::desk::CQvDeskApp app;
    if (!app.InitInstance()) {
        state.SkipWithError("the program did not start");
        return;
    }
    const qv::desk::comment::CommentSearchParams p = conditions();
    int shown = 0;
    for (auto _ : state) {
        CCommentFrame *w = open_window(*app.main_frame(), p);
        if (!w) {
            state.SkipWithError("no window");
            break;
        }
        shown = w->search().hits();
        state.PauseTiming();
        close_windows(*app.main_frame());
        state.ResumeTiming();
    }
    app.ExitInstance();
    label(state, shown);
}
BENCHMARK(BM_CommentFirstBatch)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CommentNextSearch(benchmark::State &state)
{
    if (!make_root()) {
        state.SkipWithError("no benchmark database");
        return;
    }
    qv::desk::CQvDeskApp app;
    if (!app.InitInstance()) {
        state.SkipWithError("the program did not start");
        return;
    }
    const qv::desk::comment::CommentSearchParams p = conditions();
    CCommentFrame *w = open_window(*app.main_frame(), p);
    int shown = 0;
    for (auto _ : state) {
        if (!w || !w->OnNextSearch()) {
            state.SkipWithError("the search ended before the rounds did");
            break;
        }
        shown = w->search().hits();
    }
    close_windows(*app.main_frame());
    app.ExitInstance();
    label(state, shown);
}
// Five batches after the first: all full while the word lies in about 700 comments.
BENCHMARK(BM_CommentNextSearch)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv) { return bench::qt_benchmark_main(argc, argv); }
