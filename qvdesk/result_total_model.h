// The record-totals window without widgets (private to qvdesk): the runs of
// a runner search loaded into a ZResultTotal, the tabs (戦歴, then one a
// category), the run grid's stored cells under the career-display string,
// the category grid's owner-data cells, its rows under the minimum count,
// each category tab's sort kept for a return to it, the clicks and the
// print lines. The runner search is held shared with the result window it
// came from, since the loaded runs point into its result block. Texts
// CP932.
#ifndef QVDESK_RESULT_TOTAL_MODEL_H
#define QVDESK_RESULT_TOTAL_MODEL_H

#include "ZbGrid/grid_model.h"
#include "qvdesk/senreki_cells.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ZResultTotal;
class ZSearchRaceHorse;

namespace qv::desk::result_total {

inline constexpr int kRunColumns = 34, kRunFixed = 4, kCategoryColumns = 11;
// Tabs whose sort is kept (the runs tab and 21 categories fit).
inline constexpr int kSortTabs = 32;

std::string_view caption();       // the window's title and the refusal's caption
std::string_view too_many_runs(); // the refusal of more than ZResultTotal::kMaxRuns runs
std::string_view runs_tab();      // tab 0
// True for a runner search the window refuses (more than kMaxRuns runs).
bool refused(int runs);

// What a click asks to open: the link kind (1 horse, 2 sire, 3 jockey, 4
// stable, 6 race result) with the record code; kind 0 opens nothing.
struct Link {
    int kind = 0;
    std::string code;
};

// The sort mode of a run-grid column for CZbGrid::Sort (0 shown text, 1 the
// text as a number, 2 the second text); -1 outside the grid.
int run_sort_mode(int column);
// The link kind of a result row's entity type: 1 horse, 2 jockey, 3 sire
// (and dam sire), 10 stable; 0 for any other type.
int entity_link(int type);

class RecordTotals {
public:
    // Owns the totals object and shares the runner search.
    RecordTotals(std::unique_ptr<ZResultTotal> totals, std::shared_ptr<ZSearchRaceHorse> search);
    ~RecordTotals();
    RecordTotals(const RecordTotals &) = delete;
    RecordTotals &operator=(const RecordTotals &) = delete;

    // No filter, then the search's runs, reporting to the processing window
    // (show_SCP_message) while they load; setcondition's result.
    int load();

    ZResultTotal &totals() { return *totals_; }
    const std::shared_ptr<ZSearchRaceHorse> &search() const { return search_; }

    // "戦歴", then each category's title.
    std::vector<std::string> tab_texts();

    // ---- The runs (tab 0) --------------------------------------------------------

    // One header row and a row of stored cells a run (run i in row i + 1),
    // four fixed columns, the widths under the career-display string.
    void setup_runs(qv::grid::GridModel &grid, qv::grid::GridOwner *owner, std::string_view option,
                    const senreki::TrendImages &trends);
    // The career-display string on the run grid: at set-up '0' hides a
    // column; afterwards '0' hides, a hidden column gets its width back and
    // a width the user set stays. Repaints.
    static void apply_options(qv::grid::GridModel &grid, std::string_view option, bool setup);
    // A header click sorts the column; a data click on a link column gives
    // its request; rows below 0 do nothing.
    Link run_click(qv::grid::GridModel &grid, const ZbGridClickInfo &info);

    // ---- The categories ------------------------------------------------------

    // The owner-data grid of 11 columns, the header row only.
    void setup_categories(qv::grid::GridModel &grid, qv::grid::GridOwner *owner);
    // The tab shown: a category tab other than the current category becomes
    // current and the grid is filled; returning to the current one keeps its
    // rows. Tabs outside the tab count show the runs.
    void select_tab(int tab, qv::grid::GridModel &categories);
    int shown_tab() const { return shown_; }
    // The current category tab (1 = category 0), 0 before one was shown.
    int category_tab() const { return category_; }
    // Computes the current category and fills the grid: the rows shown (a
    // grouped category's rows of fewer runs than the minimum hidden), in the
    // object's order, then the tab's last sort again.
    void fill_categories(qv::grid::GridModel &grid);
    // A category cell by the row id (the result's index + 1; 0 the header).
    void category_cell(ZbGridCellQuery &q);
    // A header click sorts and remembers the sort for the tab; a click on a
    // row name of an entity category gives its request.
    Link category_click(qv::grid::GridModel &grid, const ZbGridClickInfo &info);
    // The link kind of the current category's rows (0: they name nothing).
    int row_link() const { return row_link_; }

    int minimum() const { return minimum_; }
    // Below 1 is the command box's to refuse; the category shown is filled
    // again.
    void set_minimum(int n, qv::grid::GridModel &categories);

    // The condition lines, then "  [戦歴]" or the category's "  [%s]".
    std::vector<std::string> print_lines(std::vector<std::string> conditions);

private:
    // A tab's last header click and the direction of each column as shown:
    // column 0 -1 never sorted, 0 ascending, 1 descending; the others 1
    // ascending, 0 descending (0 before any click).
    struct SortMemory {
        short column = 0;
        std::array<short, kCategoryColumns> flags{-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    };
    SortMemory *memory(int tab);
    int category_sort_mode(int column) const;
    void restore_sort(qv::grid::GridModel &grid);

    std::unique_ptr<ZResultTotal> totals_;
    std::shared_ptr<ZSearchRaceHorse> search_;
    int minimum_ = 1;
    int shown_ = 0;
    int category_ = 0;
    int row_link_ = 0;
    std::array<SortMemory, kSortTabs> sorts_{};
};

} // namespace qv::desk::result_total

#endif
