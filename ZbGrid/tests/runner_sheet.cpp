// A wide race-card sheet for the print tests, with its Japanese texts kept in a
// CP932 source of their own (Qt test sources compile with UTF-8 literals).
#include "ZbGrid/tests/runner_sheet.h"

using qv::grid::CellKind;
using qv::grid::GridModel;
using qv::grid::kNoFill;

namespace runner_sheet {

std::string name_title() { return "馬名"; }
// The 1000 keeps the number at four digits for all 150 rows. A search for the name of row 1,
// ending in 1001, then can't match a longer name by accident.
std::string horse_name(long row) { return "ウマ" + std::to_string(1000 + row); }
std::string item_title(long col) { return "項目" + std::to_string(col); }
std::string item_text(long row, long col)
{
    // The shortest text, "R1C2xxxxxx", is 10 bytes before the cut. For row 150, column 18, the cut
    // leaves "R150C18xxx", so row and column stay readable.
    return ("R" + std::to_string(row) + "C" + std::to_string(col) + "xxxxxx").substr(0, 10);
}
std::string trend_first() { return "一変"; }
std::string trend_fifth() { return "下降"; }

const char *header_line(int i)
{
    // The index isn't checked: i must be 0 to 2.
    static const char *const lines[] = {"出馬表  第１回 東京 第８日", "天皇賞（秋）", "芝2000m"};
    return lines[i];
}

void fill(GridModel &grid)
{
    grid.Init(nullptr, kRows + 1, kCols, 2, 0, 1, 4);
    grid.SetItem(0, 0, "番", "", 0, kNoFill, 0, 1, 1);
    grid.SetItem(0, 1, name_title().c_str(), "", 0, kNoFill, 0, 1, 1);
    for (int c = 2; c < kCols; ++c)
        grid.SetItem(0, c, item_title(c).c_str(), "", 0, kNoFill, 0, 0, 1);
    for (int r = 1; r <= kRows; ++r) {
        grid.SetItem(r, 0, std::to_string(r).c_str(), "", 0, kNoFill, 0, 0, 2);
        grid.SetItem(r, 1, horse_name(r).c_str(), "", 0x0000FF, kNoFill, 1, 0, 0);
        for (int c = 2; c < kCols - 1; ++c)
            grid.SetItem(r, c, item_text(r, c).c_str(), "", 0, c == 3 ? 0x00FFFF : kNoFill, 0, 0, 0);
        // Odd rows get "1" and even rows "5", so rows 1 and 2 already show both trends.
        grid.SetItem(r, kCols - 1, "##00000001", r % 2 ? "1" : "5", 0, kNoFill, 0, 0, 1, CellKind::Picture);
    }
}

} // namespace runner_sheet
