// The career grid of the record windows without widgets (private to
// qvdesk): the 37 column entries with the kinds that show them, the columns
// of a record kind and their widths under the career-display option string,
// every cell of a run and of the header, and what a click does. Texts CP932.
#ifndef QVDESK_SENREKI_CELLS_H
#define QVDESK_SENREKI_CELLS_H

#include "ZbGrid/grid_model.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ZRaceHorse;

namespace qv::desk::senreki {

// Record kinds, also the bits of an entry's kind mask.
// kRuns is the run grid of a search result.
enum RecordKind : int { kHorse = 1, kSire = 2, kJockey = 4, kStable = 8, kRuns = 16 };

struct Column {
    int kinds;         // mask of the record kinds that show it
    const char *title; // CP932
    int width;         // default width, pixels
    int sort;          // 0 none; 1 to 3: the grid's sort modes 0 to 2
    int link;          // 0 none; 1 horse, 3 jockey, 4 stable, 6 race result
    int option;        // position in the career-display string, -1 always shown
    bool bold;         // header bold
};
std::span<const Column> columns();

// The entry numbers of a grid's columns for a record kind, in table order.
class Layout {
public:
    explicit Layout(int kind);
    int kind() const { return kind_; }
    int count() const { return static_cast<int>(entries_.size()); }
    // The entry of a grid column, -1 outside.
    int entry(long column) const;
    // The grid column of an entry, -1 when the kind does not show it.
    int column_of(int entry) const;
    // The widths at set-up: 0 where the option's character is '0'.
    std::vector<long> initial_widths(std::string_view option) const;
    // The widths after the options changed: '0' hides; a column hidden
    // before gets its default back, a width the user set stays.
    std::vector<long> applied_widths(std::string_view option, const std::vector<long> &current) const;

private:
    int kind_;
    std::vector<int> entries_;
};

// The image ids of the five trend marks 143 to 147.
using TrendImages = std::array<int, 5>;

// The header cell of an entry.
void header_cell(int entry, ZbGridCellQuery &q);
// The cell of a run in an entry's column. The rival columns (32 to 34) ask
// the run for the race's winner on their first call.
void run_cell(ZRaceHorse &run, int entry, const TrendImages &trends, ZbGridCellQuery &q);

// What a click does: sort (the grid column and the grid's mode), or send
// the request of a link kind with the cell's code; nothing otherwise.
struct Click {
    long sort_column = -1;
    int sort_mode = 0;
    int link = 0;
    std::string code;
};
Click click(const Layout &layout, const ZbGridClickInfo &info);

// The click on a column with a sort mode (1 to 3, 0 none) and a link kind
// (1 to 6, 0 none) of a header (row 0) or data row.
template <class C> Click column_click(const C &column, const ZbGridClickInfo &info)
{
    Click out;
    if (info.row_id == 0) {
        if (column.sort) {
            out.sort_column = info.column;
            out.sort_mode = column.sort - 1;
        }
    } else if (column.link >= 1 && column.link <= 6) {
        out.link = column.link;
        out.code = info.text2 ? info.text2 : "";
    }
    return out;
}

} // namespace qv::desk::senreki

#endif
