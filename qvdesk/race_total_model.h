// The race-totals window without widgets (private to qvdesk): the totals of
// a race search's result and its refusal at the limit, the payout table of
// the header page and of the print text, the race list as stored cells, the
// cells and keys of the three statistics grids (owner data), the clicks, the
// tabs and their print headings. Texts CP932; includes no Qt header.
#ifndef QVDESK_RACE_TOTAL_MODEL_H
#define QVDESK_RACE_TOTAL_MODEL_H

#include "ZbGrid/grid_model.h"
#include "qvdesk/header_page.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ZHorseDB;
class ZRaceList;
class ZRaceTotalEx;
class ZSearchDetailRace;
struct _tagRACERMREC;

namespace qv::desk::racetotal {

// Tabs: 0 the races totalled, then the statistics grids 1 bracket, 2 horse
// number, 3 popularity.
inline constexpr int kTabs = 4;
inline constexpr int kListColumns = 6, kListFrozen = 4;
inline constexpr int kStatColumns = 10, kStatWidth = 44;

std::string_view caption();        // "レース集計", the title and the refusal's caption
std::string_view too_many_races(); // the refusal of more races than the totals take
std::string_view tab_text(int tab);
// "  [対象レース一覧]" ... for the tab printed; empty outside 0 to 3.
std::string print_heading(int tab);

// The totals of a race search's result. TooMany: the search holds more than
// ZRaceTotalEx::kMaxRaces races and nothing was computed (the caller shows
// too_many_races); Failed: no races or no condition, or the totals failed
// (no message); Done: the totals hold the races' payouts, places and a copy
// of their records.
enum class Take { Done, TooMany, Failed };
Take take_result(ZRaceTotalEx &totals, ZSearchDetailRace &search);

// The payout table that continues the header page after the condition
// tables: 4 rows × 8 columns, the bet types across, 最低配当, 最高配当 and
// 平均配当 down, "%d円" or a single blank for a type without payouts.
HeaderTable payout_table(const ZRaceTotalEx &totals);
// The print text's payout lines after the condition text: the titles, the
// lowest, highest and average lines and " ". 単勝, 複勝 and 枠連 always
// print their figures (0円 without payouts), the others ten blanks.
void payout_lines(const ZRaceTotalEx &totals, std::vector<std::string> &out);

// The race list: its column table, the header cells and a race's cells.
struct ListColumn {
    const char *title; // CP932
    int width;         // pixels
    int sort_mode;     // the grid's mode on a header click
};
std::span<const ListColumn> list_columns();
void list_title(int column, ZbGridCellQuery &q);
// False for a column outside the table.
bool list_cell(const ZRaceList &race, int column, ZbGridCellQuery &q);
// The rows of a block of race results, in block order, each race read with
// its long texts (the block stays the caller's).
using ListRow = std::array<ZbGridCellQuery, kListColumns>;
std::vector<ListRow> list_rows(ZHorseDB *db, const _tagRACERMREC *races);

// The statistics grid of tab 1 to 3: its rows (the header and one a
// bracket, horse number or popularity) and a cell of a row id (0 the
// header). False for a grid, row or column outside the table.
int stat_rows(int tab);
bool stat_cell(const ZRaceTotalEx &totals, int tab, int row_id, int column, ZbGridCellQuery &q);
// "%d.%d%%" of a rate in tenths of a per cent, and its sort key "%010d".
std::string rate_text(int rate);
std::string rate_key(int rate);

// What a click does: a header click sorts that column with the mode; a data
// click on the date, meeting, race number or race name of the race list
// opens the race result of the cell's code.
struct Click {
    long sort_column = -1;
    int sort_mode = 0;
    std::string race; // 12 characters, or empty
};
Click list_click(const ZbGridClickInfo &info);
Click stat_click(const ZbGridClickInfo &info);

} // namespace qv::desk::racetotal

#endif
