// The search-result windows without widgets (private to qvdesk): the grid
// layouts of the window kinds 13 to 18, every cell and key of a row, the
// row a grid row shows, what a click does, the header page's tables and the
// printed condition text. The run grid of kind 18 is the career grid's run
// layout (senreki_cells.h). Texts CP932.
#ifndef QVDESK_FIND_CELLS_H
#define QVDESK_FIND_CELLS_H

#include "ZbGrid/grid_model.h"
#include "qvdesk/header_page.h"
#include "qvdesk/senreki_cells.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ZHorseList;
class ZJockeyList;
class ZRaceList;
class ZSireList;
class ZStableList;

namespace qv::desk::find {

constexpr int kFirstKind = 13, kLastKind = 18;

// A column of the entity and race tables.
struct Column {
    const char *title; // CP932
    int width;         // pixels
    bool bold;         // title cell
    int title_align;   // 0 left, 1 centre, 2 right
    int data_align;
    int sort; // 0 none; 1 text, 2 number, 3 second text, 4 second text as number
    int link; // 0 none; 1 horse, 2 sire, 3 jockey, 4 stable, 6 race result
};
// The table of kinds 13 to 17 (empty for others).
std::span<const Column> columns(int kind);
// The run layout of kind 18.
const senreki::Layout &run_layout();
int column_count(int kind);
int fixed_columns(int kind);
// The window title of a kind.
std::string kind_title(int kind);

// The grid widths at set-up; kind 18 hides the columns whose character of
// the career-display string is '0'.
std::vector<long> initial_widths(int kind, std::string_view option);

// "%03d" of 0 for "◎", 1 for "○", 2 for "△", 9 otherwise.
std::string aptitude_key(std::string_view mark);

// The index of the search row a grid row shows (row id 1 to count): kinds
// 17 and 18 list their result in reverse.
int row_index(int kind, int row_id, int count);

// The title cell of a column of a kind; false outside the table.
bool title_cell(int kind, int column, ZbGridCellQuery &q);
// A data cell from a row; false for a column outside the table.
bool horse_cell(const ZHorseList &row, int column, ZbGridCellQuery &q);
bool sire_cell(const ZSireList &row, int column, ZbGridCellQuery &q);
bool jockey_cell(const ZJockeyList &row, int column, ZbGridCellQuery &q);
bool stable_cell(const ZStableList &row, int column, ZbGridCellQuery &q);
bool race_cell(const ZRaceList &row, int column, ZbGridCellQuery &q);

// What a click does: sort by a grid column with the grid's mode, or send
// the open request of a link kind with the cell's code.
using Click = senreki::Click;
Click click(int kind, const ZbGridClickInfo &info);

// The header page of a page kind 0 to 6: its tables, each a label and a
// value column, the value column as wide as its widest line (measure gives
// a text's width in page columns); the hit count "%d件" last when
// with_count. Other page kinds give nothing.
using Measure = std::function<int(const std::string &)>;
std::vector<HeaderTable> condition_tables(int page_kind, const std::vector<std::string> &lines, int count,
                                          bool with_count, const Measure &measure);
// The printed condition text appended to out; with_title first puts the
// title and " ", and the count line. Returns out's size.
int condition_text(int page_kind, const std::vector<std::string> &lines, const std::string &title, int count,
                   bool with_title, std::vector<std::string> &out);

} // namespace qv::desk::find

#endif
