// The check-data list over the generated ten-year database
// (race_bench_database.h): a watch list of 2,000 entries (goal: the dialog
// shown under 1 s: the names, a condition record and a memo test per entry)
// and of 20,000, the size users keep (goal: under 5 s). Nine entries
// in ten are horses, the tenth a jockey. Offscreen unless QT_QPA_PLATFORM
// says otherwise; the root and settings are made in $QV_BENCH_DIR (default:
// the current folder).
#include "bench/race_bench_database.h"
#include "qvdesk/app.h"
#include "qvdesk/check_data_dlg.h"
#include "qvdesk/main_frame.h"
#include "bench/qt_bench_main.h"
#include "qvbase/qvbase.h"
#include "qvbase/records.h"
#include "qvbase/userdata/user_files.h"
#include "qvutil/qvutil.h"

#include <QCoreApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_horses, g_jockeys;

bool make_root()
{
    static int ready = -1;
    if (ready >= 0)
        return ready == 1;
    ready = 0;
    if (!bench::races::open_database())
        return false;
    QVB_end();
    if (bench::races::program_root("check").empty())
        return false;
    ready = 1;
    return true;
}

// The codes of the database's horses (at most 20,000) and jockeys.
bool take_codes()
{
    namespace rec = qv::base::rec;
    g_horses.clear();
    g_jockeys.clear();
    qv::Block horses(get_sirecode_uma_all());
    for (qv::ConstRecord h : qv::Records<const rec::qvbumarec>(horses)) {
        g_horses.push_back(h.text(rec::qvbumarec::UMACD));
        if (g_horses.size() == 20000)
            break;
    }
    qv::Block jockeys(get_jockey());
    for (qv::ConstRecord j : qv::Records<const rec::jockeyrec>(jockeys))
        g_jockeys.push_back(j.text(rec::jockeyrec::BKISYCD));
    return !g_horses.empty() && !g_jockeys.empty();
}

// The watch list file of n entries, written whole as the store writes it.
bool write_list(int n)
{
    std::ofstream out(qv::base::data_file("checkhj.dat"), std::ios::binary | std::ios::trunc);
    std::size_t h = 0, j = 0;
    for (int i = 0; i < n; ++i) {
        const bool jockey = i % 10 == 9;
        std::string code = jockey ? g_jockeys[j++ % g_jockeys.size()] : g_horses[h++ % g_horses.size()];
        code.resize(20, ' ');
        out << ' ' << (jockey ? '2' : '1') << '1' << code << "\r\n";
    }
    return static_cast<bool>(out);
}

void BM_OpenCheckData(benchmark::State &state)
{
    if (!make_root()) {
        state.SkipWithError("no benchmark database");
        return;
    }
    qv::desk::CQvDeskApp app;
    if (!app.InitInstance() || !take_codes() || !write_list(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the program did not start");
        return;
    }
    std::size_t listed = 0;
    for (auto _ : state) {
        qv::desk::CCheckDataDlg dlg(app.main_frame(), *app.main_frame());
        if (!dlg.OnInitDialog()) {
            state.SkipWithError("nothing listed");
            break;
        }
        dlg.show();
        if (!QTest::qWaitForWindowExposed(&dlg, 5000)) {
            state.SkipWithError("the list was not shown");
            break;
        }
        listed = dlg.list().rows().size();
        state.PauseTiming();
        dlg.close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    app.ExitInstance();
    state.SetLabel(std::to_string(listed) + " listed; open to shown; goal: under " +
                   (state.range(0) <= 2000 ? "1 s" : "5 s"));
}
BENCHMARK(BM_OpenCheckData)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) { return bench::qt_benchmark_main(argc, argv); }
