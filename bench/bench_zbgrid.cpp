// The grid's two costs that users feel: a header click sorting a long
// owner-data list (goal: under 100 ms for 100,000 rows) and the repaint of
// one screen of such a grid (goal: under 16 ms).
#include "ZbGrid/grid_model.h"

#include "platform/qt_canvas.h"
#include "bench/qt_bench_main.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

using qv::grid::CellKind;
using qv::grid::GridModel;
using qv::grid::GridOwner;
using qv::grid::kNoFill;
using qv::grid::Scroll;

namespace {

constexpr int kRows = 100000;

// Owner data of a search result: a horse name, a number and a code per row.
class ResultOwner : public GridOwner {
public:
    std::vector<std::string> names, numbers, codes;

    ResultOwner()
    {
        static const char *const kana[] = {"ア", "イ", "ウ", "エ", "オ", "カ", "キ", "ク", "ケ", "コ",
                                           "サ", "シ", "ス", "セ", "ソ", "タ", "チ", "ツ", "テ", "ト"};
        std::mt19937 rng(12);
        for (int i = 0; i < kRows; ++i) {
            std::string name;
            int len = 2 + static_cast<int>(rng() % 7);
            for (int k = 0; k < len; ++k)
                name += kana[rng() % 20];
            names.push_back(name);
            numbers.push_back(std::to_string(rng() % 100000));
            char code[16];
            std::snprintf(code, sizeof code, "%07u", static_cast<unsigned>(rng() % 10000000));
            codes.push_back(code);
        }
    }

    void OnGetCellData(GridModel &, ZbGridCellQuery &q) override
    {
        if (q.row_id == 0) {
            static const char *const titles[] = {"馬名", "賞金", "コード", "着順", "騎手", "厩舎"};
            q.SetCellData(titles[q.column % 6], "", 0, kNoFill, 0, 1, 1);
            return;
        }
        std::size_t i = static_cast<std::size_t>(q.row_id - 1);
        switch (q.column) {
        case 0: q.SetCellData(names[i], codes[i], 0, kNoFill, 1, 0, 0); break;
        case 1: q.SetCellData(numbers[i], "", 0, kNoFill, 0, 2, 0); break;
        case 2: q.SetCellData(codes[i], "", 0, 0xE0FFE0, 0, 1, 0); break;
        case 3:
            q.SetCellData(qv::grid::bar_text(static_cast<int>(i % 101)), "", 0xFF0000, kNoFill, 0, 0, 0, CellKind::Bar);
            break;
        default: q.SetCellData(names[(i * 7) % names.size()], "", 0, kNoFill, 0, 0, 0); break;
        }
    }
};

ResultOwner &owner()
{
    static ResultOwner o;
    return o;
}

void BM_SortOwnerData(benchmark::State &state)
{
    GridModel grid;
    grid.Init(&owner(), kRows + 1, 6, 1, 1, 1, 4);
    for (int r = 1; r <= kRows; ++r)
        grid.SetRowID(r, r);
    int mode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        grid.UnSort();
        state.ResumeTiming();
        benchmark::DoNotOptimize(grid.Sort(mode == 1 ? 1 : 0, mode));
    }
    state.SetLabel(mode == 0 ? "names (text)" : "prize (number)");
}
BENCHMARK(BM_SortOwnerData)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One screen of 1024 x 768 at the middle of the list, painted as a paint
// event paints it, on an image of the screen's format.
void BM_PaintOneScreen(benchmark::State &state)
{
    QImage image(1024, 768, QImage::Format_RGB32);
    qv::QtTextMeasurer measurer(&image);
    GridModel grid;
    grid.SetTextMeasurer(&measurer);
    grid.SetImageSizes(&qv::ImageRegistry::global());
    grid.SetClientSize(image.width(), image.height());
    grid.Init(&owner(), kRows + 1, 6, 1, 1, 1, 4);
    for (int c = 0; c < 6; ++c)
        grid.SetColWidth(c, 170, 0);
    for (int r = 1; r <= kRows; ++r)
        grid.SetRowID(r, r);
    grid.VScroll(Scroll::Thumb, 0, kRows / 2);
    for (auto _ : state) {
        QPainter painter(&image);
        qv::QtCanvas canvas(painter);
        grid.Draw(canvas, {0, 0, image.width(), image.height()});
    }
    state.SetLabel(std::to_string(grid.RowsReached() - 1) + " rows shown");
}
BENCHMARK(BM_PaintOneScreen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return bench::qt_benchmark_main(argc, argv); }
