// A wide race-card sheet for the print tests, with its Japanese texts kept
// in a CP932 source of their own (Qt test sources compile with UTF-8
// literals).
#ifndef ZBGRID_TESTS_RUNNER_SHEET_H
#define ZBGRID_TESTS_RUNNER_SHEET_H

#include "ZbGrid/grid_model.h"

#include <string>

namespace runner_sheet {

constexpr int kRows = 150;
constexpr int kCols = 20;

// 150 runners; frozen number and name columns, 17 columns of item texts of
// 10 bytes, and a trend picture column (second texts "1" and "5" by turns).
void fill(qv::grid::GridModel &grid);

// The three header lines a window prints above the grid.
const char *header_line(int i);
// CP932 texts of the sheet: the name column's title, a runner's name, an
// item column's title, a row's item text, and the trend words "1" and "5".
std::string name_title();
std::string horse_name(long row);
std::string item_title(long col);
std::string item_text(long row, long col);
std::string trend_first();
std::string trend_fifth();

} // namespace runner_sheet

#endif
