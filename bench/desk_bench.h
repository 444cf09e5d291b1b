// The main program under a window benchmark (header only): the ten-year
// database of race_bench_database.h under a program root of its own, the
// real start-up with every message box answered at once, a search run's
// host that asks nobody, the checks that the program and the search
// dialog are ready, a result window from the dialog's date page, and the
// milliseconds and medians of the rounds.
// ASCII only (Qt).
#ifndef BENCH_DESK_BENCH_H
#define BENCH_DESK_BENCH_H

#include "bench/race_bench_database.h"
#include "qvbase/qvbase.h"
#include "qvdesk/app.h"
#include "qvdesk/desk_message.h"
#include "qvdesk/find_frame.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/search_dlg.h"
#include "qvdesk/search_run.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace bench::desk {

using clock_type = std::chrono::steady_clock;

inline double ms(clock_type::duration t) { return std::chrono::duration<double, std::milli>(t).count(); }

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The program started over the benchmark database; ok false when the
// database or the start-up failed.
struct Desk {
    qv::desk::CQvDeskApp app;
    bool ok = false;
    explicit Desk(const std::string &root)
    {
        if (!bench::races::open_database())
            return;
        QVB_end();
        if (bench::races::program_root(root).empty() || !app.InitInstance())
            return;
        qv::desk::set_desk_message_box([](QWidget *, const std::string &, const std::string &, bool) { return false; });
        QCoreApplication::processEvents();
        ok = true;
    }
};

// The run's host without a person: no question, no message.
struct QuietHost : qv::desk::search::RunHost {
    int open(const qv::desk::OpenChild &) override { return 0; }
    void inform(const std::string &) override {}
    bool ask(const std::string &, const std::string &) override { return true; }
    void refuse(const qv::desk::search::Refusal &) override {}
};

// The one program of a benchmark binary, started at its first use (and
// never ended: the start-up and the database stay for every benchmark).
inline Desk &program(const char *root)
{
    static Desk *d = new Desk(root);
    return *d;
}

// Skips the benchmark with its reason unless the program started.
inline bool started(benchmark::State &state, const Desk &d)
{
    if (!d.ok)
        state.SkipWithError("no benchmark database");
    return d.ok;
}

// Skips the benchmark unless the dialog could be set up.
inline bool dialog_ready(benchmark::State &state, CSearchDlg &dialog)
{
    if (dialog.Init())
        return true;
    state.SkipWithError("no dialog");
    return false;
}

// The search of the dialog's date page for a result kind, then the list
// request; the window it opened (null when none). search_ms and open_ms
// take the two times.
inline CFindFrame *open_result(Desk &d, CSearchDlg &dialog, int kind, double &search_ms, double &open_ms)
{
    qv::desk::search::SearchPage &page = dialog.page(4);
    QuietHost host;
    auto start = clock_type::now();
    page.RunSearch(1);
    if (kind != 4)
        dialog.run().SearchOtherKind(page.objects().condition(4), 4, host);
    else
        page.RunSearch(0);
    search_ms = ms(clock_type::now() - start);
    const std::size_t before = d.app.main_frame()->frames().size();
    start = clock_type::now();
    d.app.main_frame()->open(qv::desk::OpenChild::find(&dialog));
    QCoreApplication::processEvents();
    open_ms = ms(clock_type::now() - start);
    const auto frames = d.app.main_frame()->frames();
    return frames.size() > before ? dynamic_cast<CFindFrame *>(frames.back()) : nullptr;
}

} // namespace bench::desk

#endif
