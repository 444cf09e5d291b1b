// The theory editor over a store of 1,000 theories: the start up to the
// theory list dialog (load, fill, content, placement; goal under 300 ms),
// one store and one delete (each one rewrite of the theory file; goal under
// 50 ms each), and the category graph's repaint (goal under 4 ms). Offscreen
// Qt; the root is a scratch folder made once per run.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_theory_editor
#include "qvtheory/edit_dialog.h"
#include "qvtheory/list_dialog.h"
#include "qvtheory/start.h"
#include "platform/tests/qt_test_app.h"
#include "qvbase/qvbase.h"
#include "qvmodel/objects/ZHorseDB.h"
#include "qvstore/qvstore.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// A root of 1,000 theories as the store writes them, with the database open
// and the single-instance lock held; made once.
struct Root {
    fs::path dir;
    ZHorseDB db;
    bool ok = false;
    Root()
    {
        char pattern[] = "/tmp/qvtheory-benchXXXXXX";
        if (!mkdtemp(pattern))
            return;
        dir = pattern;
        fs::create_directories(dir / "dbf");
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "run");
        fs::permissions(dir / "run", fs::perms::owner_all);
        setenv("QV_ROOT", dir.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
        const std::string db_path = (dir / "dbf" / "zxdb.mdb").string();
        if (QVB_mk_DBfile(db_path.c_str()) != 1 || QVB_start(db_path.c_str()) != 1 || QVB_mk_table() != 1)
            return;
        QVB_end();
        {
            std::ofstream out(dir / "data" / "theory.dat", std::ios::binary);
            for (int i = 1; i <= 1000; ++i) {
                out << i << "\ttheory " << i << "\t3\t45,60,0,0,0\t11,30,400,6,0\t23,20,0,0,0";
                for (int k = 3; k < 8; ++k)
                    out << "\t0,0,0,0,0";
                out << "\r\n";
            }
        }
        ok = find_prev_wnd(2) == 0 && db.init((dir / "data").string() + "/");
    }
    ~Root()
    {
        db.term();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Root &root()
{
    static Root r;
    return r;
}

void BM_StartToListOf1000(benchmark::State &state)
{
    qv::test::ensure_qt_app();
    if (!root().ok) {
        state.SkipWithError("no root");
        return;
    }
    const std::string profile = qv::theory::profile_file();
    for (auto _ : state) {
        ZTheories theories(&root().db);
        qv::theory::ListDialog dialog(theories, profile);
        benchmark::DoNotOptimize(dialog.theory_list());
        if (theories.gettheorycount() != 1000) {
            state.SkipWithError("the list is not complete");
            return;
        }
    }
    state.SetLabel("1000 theories, search + list + content + placement; goal: under 300 ms");
}
BENCHMARK(BM_StartToListOf1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_StoreOneOf1000(benchmark::State &state)
{
    if (!root().ok) {
        state.SkipWithError("no root");
        return;
    }
    ZTheories theories(&root().db);
    theories.search();
    ZTheory theory = *theories.gettheory(500);
    int weight = 1;
    for (auto _ : state) {
        theory.getrecord().items[0].value = weight % 100 + 1;
        ++weight;
        if (theories.store(&theory) == -1) {
            state.SkipWithError("store failed");
            return;
        }
    }
    state.SetLabel("a replace among 1000 (one rewrite, the reload); goal: under 50 ms");
}
BENCHMARK(BM_StoreOneOf1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DeleteOneOf1000(benchmark::State &state)
{
    if (!root().ok) {
        state.SkipWithError("no root");
        return;
    }
    ZTheories theories(&root().db);
    theories.search();
    for (auto _ : state) {
        state.PauseTiming();
        ZTheory theory = *theories.gettheory(theories.gettheorycount() - 1);
        theory.setcode(-1);
        const int code = theories.store(&theory); // the one to delete, put back outside the timing
        state.ResumeTiming();
        int codes[] = {code};
        if (code == -1 || theories.deletetheory(codes, 1) != 0) {
            state.SkipWithError("delete failed");
            return;
        }
    }
    state.SetLabel("a delete among 1000 (one rewrite, the reload); goal: under 50 ms");
}
BENCHMARK(BM_DeleteOneOf1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_GraphRepaint(benchmark::State &state)
{
    qv::test::ensure_qt_app();
    qv::theory::GraphWidget graph;
    graph.setFixedSize(275, 24);
    graph.set_values({100, 100, 40, 7, 0, 3, 1});
    QImage image(graph.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        graph.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel("seven bands in a 271-pixel bar; goal: under 4 ms");
}
BENCHMARK(BM_GraphRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
