// The page display layer and the extended command box: the repaint after one
// line of scrolling a 3,000-pixel page (goal: under 4 ms, the strip only), a
// full repaint of a 1600 x 1200 page window (goal: under 16 ms), building a
// header page of three tables (goal: under 5 ms) and rebinding the box when
// another race card becomes active (goal: under 2 ms). Offscreen unless
// QT_QPA_PLATFORM says otherwise; the root and settings are made in
// $QV_BENCH_DIR (default: the current folder). ASCII only (Qt).
#include "qvdesk/app.h"
#include "qvdesk/excmd_box.h"
#include "qvdesk/excmd_window.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/page_view.h"
#include "qvdesk/qv_frame.h"
#include "bench/qt_bench_main.h"
#include "qvbase/qvbase.h"
#include "tools/demo/desk_root.h"

#include <QCoreApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace qv::desk;

const qv::Font kFont{"IPAGothic", -12};

// A page of link lines and three-column tables down to height pixels.
void build_page(PageSlot &page, int height)
{
    const int widths[3] = {12, 20, 30};
    page.NewPageObject(0xE0F0FF, 0xFFFFFF, 0x808080);
    page.NewLine();
    for (int i = 0; page.GetPageHeight() < height; ++i) {
        page.SetString(&kFont, ("horse " + std::to_string(i)).c_str(), 0xC00000, 1, "2019104");
        page.NewLine();
        page.MakeTable(&kFont, 2, 3, widths);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                page.SetTableItem(&kFont, 0, 0xFFFFFF, c, r, c, 0, "2026.01.05 1:23.4");
        page.NewLine();
    }
}

// A header page: three tables of 4 rows by 8 columns.
void build_header(PageSlot &page)
{
    const int widths[8] = {6, 14, 8, 8, 10, 10, 6, 12};
    page.NewPageObject(0xE0F0FF, 0xFFFFFF, 0x808080);
    page.NewLine();
    for (int t = 0; t < 3; ++t) {
        page.MakeTable(&kFont, 4, 8, widths);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 8; ++c)
                page.SetTableItem(&kFont, 0, 0xFFFFFF, c, r, 0, 0, "1600 G1 3:45", c == 1 ? 1 : 0, "2019104");
        page.NewLine();
    }
}

void BM_RepaintAfterOneLineOfScrolling(benchmark::State &state)
{
    CPageWnd wnd;
    wnd.resize(800, 600);
    wnd.show();
    build_page(wnd, 3000);
    wnd.UpdateScrollBars();
    if (!QTest::qWaitForWindowExposed(&wnd, 5000)) {
        state.SkipWithError("the page window was not shown");
        return;
    }
    QCoreApplication::processEvents();
    bool down = true;
    for (auto _ : state) {
        // One line down or up, the strip repainted at once.
        wnd.run_scroll(key_request(down ? ScrollKey::down : ScrollKey::up));
        QCoreApplication::processEvents();
        down = !down;
    }
    state.counters["page_px"] = wnd.GetPageHeight();
    state.SetLabel("goal: under 4 ms");
}
BENCHMARK(BM_RepaintAfterOneLineOfScrolling)->Unit(benchmark::kMillisecond);

void BM_FullRepaint1600x1200(benchmark::State &state)
{
    CPageWnd wnd;
    wnd.resize(1600, 1200);
    wnd.show();
    build_page(wnd, 3000);
    wnd.UpdateScrollBars();
    if (!QTest::qWaitForWindowExposed(&wnd, 5000)) {
        state.SkipWithError("the page window was not shown");
        return;
    }
    QCoreApplication::processEvents();
    for (auto _ : state)
        wnd.viewport()->repaint();
    state.SetLabel("goal: under 16 ms");
}
BENCHMARK(BM_FullRepaint1600x1200)->Unit(benchmark::kMillisecond);

void BM_BuildHeaderPage(benchmark::State &state)
{
    PageSlot page;
    for (auto _ : state) {
        build_header(page);
        benchmark::DoNotOptimize(page.GetPageHeight());
    }
    state.SetLabel("goal: under 5 ms");
}
BENCHMARK(BM_BuildHeaderPage)->Unit(benchmark::kMillisecond);

struct CardFrame : CQvFrame, ExCmdWindow {
    DenmaValues excmd_denma() const override
    {
        DenmaValues v;
        v.runners = 18;
        v.tab = 2;
        v.odds_kind = 4;
        return v;
    }
};

void BM_RebindTheBoxOnActivation(benchmark::State &state)
{
    const char *dir = std::getenv("QV_BENCH_DIR");
    const fs::path base = fs::absolute(dir ? dir : ".") / "pages_root";
    std::error_code ec;
    fs::remove_all(base, ec);
    std::string error;
    find_prev_wnd(0); // the first instance writes the user files
    qv::datagen::DeskRootOptions options;
    options.season_days = 0;
    if (!qv::datagen::make_desk_root(base / "root", options, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    fs::create_directories(base / "run");
    fs::permissions(base / "run", fs::perms::owner_all, ec);
    setenv("QV_ROOT", (base / "root").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (base / "run").c_str(), 1);
    CQvDeskApp app;
    if (!app.InitInstance()) {
        state.SkipWithError("the start-up failed");
        return;
    }
    CardFrame *cards[2];
    for (int i = 0; i < 2; ++i) {
        cards[i] = new CardFrame;
        cards[i]->m_nKind = 5;
        cards[i]->m_strKey = "20260105051" + std::to_string(i);
        app.main_frame()->CreateChild(cards[i]);
    }
    CExCmdBox *box = GetExCmdBox();
    int i = 0;
    for (auto _ : state)
        box->SetActiveFrame(cards[i++ & 1]);
    state.SetLabel("goal: under 2 ms");
    app.main_frame()->close();
}
BENCHMARK(BM_RebindTheBoxOnActivation)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) { return bench::qt_benchmark_main(argc, argv); }
