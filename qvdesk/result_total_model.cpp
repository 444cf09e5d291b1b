// The record-totals window's logic: the runs loaded, the run grid's stored
// cells, the category grid's rows and cells, the sorts kept per tab.
#include "qvdesk/result_total_model.h"

#include "qvbase/qvbase.h"
#include "qvmodel/objects/ZRaceHorse.h"
#include "qvmodel/search/ZSearchRaceHorse.h"
#include "qvmodel/totals/ZResultTotal.h"
#include "qvutil/qvutil.h"

namespace qv::desk::result_total {

namespace {

constexpr std::uint32_t kBlack = 0, kWhite = 0xFFFFFF;
// Joined to the format of every cell of both grids, so the text is centred vertically whatever its
// horizontal alignment.
constexpr unsigned kForm = qv::dt::vcenter;

// The grid's sort modes by run column (0 text, 1 number, 2 second text): the
// race columns sort by the race code.
constexpr int kRunSort[kRunColumns] = {2, 2, 2, 0, 2, 0, 2, 1, 1, 1, 2, 2, 0, 2, 0, 0, 1,
                                       2, 2, 2, 1, 2, 2, 2, 2, 0, 0, 2, 2, 1, 2, 2, 0, 0};

struct CategoryColumn {
    const char *title;
    int width;
};
// The order is tied to the code below: category_cell picks its value by the same index, with
// columns 6 to 10 read from its rates array, and category_sort_mode treats 2 to 5 as plain
// numbers.
constexpr CategoryColumn kCategoryTable[kCategoryColumns] = {
    {"", 180},    {"１着", 40},   {"２着", 40},   {"３着", 40},   {"着外", 40},  {"総数", 40},
    {"勝率", 54}, {"連対率", 54}, {"複勝率", 54}, {"２着率", 54}, {"３着率", 54}};

const senreki::Layout &runs_layout()
{
    // Built on the first call and then shared by all record-totals windows.
    static const senreki::Layout layout(senreki::kRuns);
    return layout;
}

int progress(int current, int total, const char *text)
{
    show_SCP_message(text, current, total);
    return 1;
}

} // namespace

std::string_view caption() { return "戦歴集計"; }

std::string_view too_many_runs() { return "レース数が多すぎます。\n検索条件を変更してレース数を減らしてください。"; }

std::string_view runs_tab() { return "戦歴"; }

// A count equal to the limit still passes; only a larger one is refused.
bool refused(int runs) { return runs > ZResultTotal::kMaxRuns; }

// Column 3, for example, gives 0 and sorts by its text; a column outside the table gives -1.
int run_sort_mode(int column) { return column >= 0 && column < kRunColumns ? kRunSort[column] : -1; }

// Turns the kind of a result record into the link kind the view passes to grid_link_request. The
// numbers differ: 2 becomes 3, 3 becomes 2 and 10 becomes 4. 0 means that the row opens nothing.
int entity_link(int type)
{
    switch (type) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 2;
    case 10: return 4;
    default: return 0;
    }
}

RecordTotals::RecordTotals(std::unique_ptr<ZResultTotal> totals, std::shared_ptr<ZSearchRaceHorse> search)
    : totals_(std::move(totals)), search_(std::move(search))
{}

// The totals point into the search's block: they go first.
RecordTotals::~RecordTotals() { totals_.reset(); }

// The callback is set only around setcondition, so the later exec calls for the categories show no
// progress through it. The totals get a plain pointer to the search, which search_ keeps alive.
int RecordTotals::load()
{
    totals_->setfilter(0, 0, -1, 0, 0, 511, 7);
    totals_->setcallback(progress);
    const int r = totals_->setcondition(search_.get());
    totals_->setcallback(nullptr);
    return r;
}

// The runs take index 0, so category i stands at tab i + 1; that is why the other methods subtract
// 1 before asking the totals.
std::vector<std::string> RecordTotals::tab_texts()
{
    std::vector<std::string> tabs{std::string(runs_tab())};
    for (int i = 0; i < totals_->getcategorycount(); ++i) {
        std::string title, detail;
        totals_->getcategoryname(i, title, detail);
        tabs.push_back(title);
    }
    return tabs;
}

// ---- The runs ------------------------------------------------------------------------

void RecordTotals::setup_runs(qv::grid::GridModel &grid, qv::grid::GridOwner *owner, std::string_view option,
                              const senreki::TrendImages &trends)
{
    const senreki::Layout &layout = runs_layout();
    const int n = totals_->getracecount();
    // One row more than there are runs: row 0 is the header and run i goes to row i + 1. Without
    // runs only the header remains.
    grid.Init(owner, n + 1, kRunColumns, kRunFixed, 0, 1, kForm);
    const auto columns = senreki::columns();
    for (int c = 0; c < kRunColumns; ++c) {
        // A grid column and its entry in the shared column table are different numbers; header,
        // cells and clicks all go through layout.entry.
        const int e = layout.entry(c);
        ZbGridCellQuery q;
        senreki::header_cell(e, q);
        const short link = columns[static_cast<std::size_t>(e)].link ? 1 : 0;
        grid.SetItem(0, c, q.text.c_str(), "", q.text_color, q.back_color, link, q.bold, q.format | kForm);
    }
    apply_options(grid, option, true);
    // One object serves all runs; race() sets it to run i before that row's cells are made.
    ZRaceHorse run(nullptr);
    for (int i = 0; i < n; ++i) {
        totals_->race(i, run);
        for (int c = 0; c < kRunColumns; ++c) {
            ZbGridCellQuery q;
            senreki::run_cell(run, layout.entry(c), trends, q);
            grid.SetItem(i + 1, c, q.text.c_str(), q.text2.c_str(), q.text_color, q.back_color, q.link, q.bold,
                         q.format | kForm, q.kind);
        }
    }
}

// At setup the widths come from the option string alone, later from the option and the current
// widths together. Only columns whose width really changes are set.
void RecordTotals::apply_options(qv::grid::GridModel &grid, std::string_view option, bool setup)
{
    std::vector<long> current;
    for (int c = 0; c < kRunColumns; ++c)
        current.push_back(grid.GetColWidth(c));
    const std::vector<long> widths =
        setup ? runs_layout().initial_widths(option) : runs_layout().applied_widths(option, current);
    for (int c = 0; c < kRunColumns; ++c)
        if (widths[static_cast<std::size_t>(c)] != current[static_cast<std::size_t>(c)])
            grid.SetColWidth(c, widths[static_cast<std::size_t>(c)], 0);
    grid.Refresh();
}

// A header click sorts and returns an empty link. On a run's row the column decides the link kind
// and the cell's second text, stored by setup_runs, is the code.
Link RecordTotals::run_click(qv::grid::GridModel &grid, const ZbGridClickInfo &info)
{
    Link out;
    const int e = runs_layout().entry(info.column);
    if (info.row_id < 0 || e < 0)
        return out;
    if (info.row_id == 0) {
        grid.Sort(info.column, run_sort_mode(info.column));
        return out;
    }
    const int link = senreki::columns()[static_cast<std::size_t>(e)].link;
    if (link) {
        out.kind = link;
        out.code = info.text2 ? info.text2 : "";
    }
    return out;
}

// ---- The categories ----------------------------------------------------------------

void RecordTotals::setup_categories(qv::grid::GridModel &grid, qv::grid::GridOwner *owner)
{
    // Only the header row for now; fill_categories sets the real row count once a category is
    // picked.
    grid.Init(owner, 1, kCategoryColumns, 1, 1, 1, kForm);
    for (int c = 0; c < kCategoryColumns; ++c)
        grid.SetColWidth(c, kCategoryTable[c].width, 0);
}

// shown_ is the tab on screen and category_ the one the grid was last filled for. Going from tab 2
// to 0 and back to 2 therefore fills only once. A tab out of range counts as the runs.
void RecordTotals::select_tab(int tab, qv::grid::GridModel &categories)
{
    if (tab < 1 || tab > totals_->getcategorycount()) {
        shown_ = 0;
        return;
    }
    shown_ = tab;
    if (tab != category_) {
        category_ = tab;
        fill_categories(categories);
    }
}

// Null for tabs from kSortTabs on; their sort is neither kept nor restored.
RecordTotals::SortMemory *RecordTotals::memory(int tab) { return tab >= 0 && tab < kSortTabs ? &sorts_[tab] : nullptr; }

// Counts in columns 2 to 5 sort as numbers. Column 1 and the rates sort by the zero-padded second
// text of category_cell, and column 0 by name when its rows have links, else by code.
int RecordTotals::category_sort_mode(int column) const
{
    if (column == 0)
        return row_link_ ? 0 : 2;
    return column >= 2 && column <= 5 ? 1 : 2;
}

void RecordTotals::fill_categories(qv::grid::GridModel &grid)
{
    if (category_ < 1)
        return;
    const int k = category_ - 1;
    totals_->setfilter(0, 0, -1, 0, 0, 511, 7);
    totals_->exec(k);
    const bool filtered = totals_->iscountfilter(k);
    const int n = totals_->getresultcount();

    // The first record with a link kind decides for the whole tab. This has to be known before
    // restore_sort, since the sort mode of column 0 depends on it.
    row_link_ = 0;
    for (int i = 0; i < n && !row_link_; ++i)
        if (const ZResultTotalRec *r = totals_->getresult(i))
            row_link_ = entity_link(r->kind);

    // The minimum applies only to categories that iscountfilter marks: with a minimum of 5 a total
    // of 4 is dropped and 5 stays.
    std::vector<int> shown;
    for (int i = 0; i < n; ++i)
        if (const ZResultTotalRec *r = totals_->getresult(i); r && !(filtered && r->total < minimum_))
            shown.push_back(i);
    grid.SetRowCount(static_cast<long>(shown.size()) + 1);
    // The order of the previous filling is dropped before the rows get new ids; restore_sort also
    // counts on starting from an unsorted grid.
    grid.UnSort();
    // The id is the result's index plus 1, so cells and clicks find the record whatever the sort.
    // Results 0, 2 and 5 give rows 1 to 3 the ids 1, 3 and 6.
    for (std::size_t row = 0; row < shown.size(); ++row)
        grid.SetRowID(static_cast<int>(row) + 1, shown[row] + 1);
    restore_sort(grid);
    grid.Refresh();
}

// A second Sort on the same column reverses the first. For column 0 a negative flag means no sort,
// 0 one call and anything else two; for the other columns 0 means two calls and the rest one.
// category_click writes the flags by the same rule.
void RecordTotals::restore_sort(qv::grid::GridModel &grid)
{
    const SortMemory *m = memory(category_);
    if (!m)
        return;
    const int s = m->column;
    const int f = m->flags[static_cast<std::size_t>(s)];
    const int mode = category_sort_mode(s);
    if (s == 0) {
        if (f < 0)
            return;
        grid.Sort(0, mode);
        if (f != 0)
            grid.Sort(0, mode);
        return;
    }
    grid.Sort(s, mode);
    if (f == 0)
        grid.Sort(s, mode);
}

void RecordTotals::category_cell(ZbGridCellQuery &q)
{
    const int c = q.column;
    if (c < 0 || c >= kCategoryColumns || category_ < 1)
        return;
    if (q.row_id == 0) {
        std::string title, detail;
        totals_->getcategoryname(category_ - 1, title, detail);
        q.SetCellData(c == 0 ? detail : kCategoryTable[c].title, "", kBlack, kWhite, c == 0 && row_link_ ? 1 : 0,
                      qv::dt::center | kForm, 0);
        return;
    }
    // The records are those of the last exec, so category_ must be the category that
    // fill_categories last ran.
    const ZResultTotalRec *r = totals_->getresult(q.row_id - 1);
    if (!r)
        return;
    const unsigned right = qv::dt::right | kForm;
    switch (c) {
    case 0:
        q.SetCellData(r->name, r->code, kBlack, kWhite, entity_link(r->kind) ? 1 : 0, qv::dt::left | kForm, 0);
        break;
    case 1:
        // The second text joins all five counts, each padded to ten digits, so that comparing text
        // equals comparing numbers and ties on the first count fall to the next. 12 and 3 begin
        // 00000000120000000003.
        q.SetCellData(std::to_string(r->chaku1),
                      qv::format("%010d%010d%010d%010d%010d", r->chaku1, r->chaku2, r->chaku3, r->chakugai, r->total),
                      kBlack, kWhite, 0, right, 0);
        break;
    case 2: q.SetCellData(std::to_string(r->chaku2), "", kBlack, kWhite, 0, right, 0); break;
    case 3: q.SetCellData(std::to_string(r->chaku3), "", kBlack, kWhite, 0, right, 0); break;
    case 4: q.SetCellData(std::to_string(r->chakugai), "", kBlack, kWhite, 0, right, 0); break;
    case 5: q.SetCellData(std::to_string(r->total), "", kBlack, kWhite, 0, right, 0); break;
    default: {
        // Rates are in tenths of a percent: 123 shows as 12.3% and sorts as 0000000123. The range
        // check above keeps c - 6 within 0 to 4.
        const int rates[] = {r->winrate, r->renrate, r->fukurate, r->rate2, r->rate3};
        const int v = rates[c - 6];
        q.SetCellData(qv::format("%d.%d%%", v / 10, v % 10), qv::format("%010d", v), kBlack, kWhite, 0, right, 0);
        break;
    }
    }
}

Link RecordTotals::category_click(qv::grid::GridModel &grid, const ZbGridClickInfo &info)
{
    Link out;
    const int c = info.column;
    if (info.row_id < 0 || c < 0 || c >= kCategoryColumns || category_ < 1)
        return out;
    if (info.row_id == 0) {
        const int mode = category_sort_mode(c);
        // Read before Sort, which changes the very state it asks about.
        const bool reverses = grid.SortedColumn() == c && grid.NextSortReverses();
        if (!grid.Sort(c, mode))
            return out;
        // Kept as the grid now shows it, so that a return to the tab shows the
        // same order even after clicks on other columns between.
        if (SortMemory *m = memory(category_)) {
            // Clicking column 5 twice reverses it and stores flag 0, which restore_sort turns into
            // two Sort calls.
            m->column = static_cast<short>(c);
            m->flags[static_cast<std::size_t>(c)] =
                static_cast<short>(c == 0 ? (reverses ? 1 : 0) : (reverses ? 0 : 1));
        }
        return out;
    }
    // Only the name column opens something: the kind is the tab's, the code comes from the row's
    // second text.
    if (c == 0 && row_link_) {
        out.kind = row_link_;
        out.code = info.text2 ? info.text2 : "";
    }
    return out;
}

// Refills even while the runs are shown, because select_tab does not refill when the same category
// is picked again. Before any category is picked the number is only kept for the first filling.
void RecordTotals::set_minimum(int n, qv::grid::GridModel &categories)
{
    minimum_ = n;
    if (category_ >= 1)
        fill_categories(categories);
}

std::vector<std::string> RecordTotals::print_lines(std::vector<std::string> conditions)
{
    std::string tab(runs_tab());
    if (shown_ >= 1) {
        std::string detail;
        totals_->getcategoryname(shown_ - 1, tab, detail);
    }
    conditions.push_back(qv::format("  [%s]", tab.c_str()));
    return conditions;
}

} // namespace qv::desk::result_total
