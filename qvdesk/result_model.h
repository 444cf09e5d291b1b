// The race-result window without widgets (private to qvdesk): the result
// grid's 27 columns and their cells and sort keys, the results-display
// flags that hide columns, the click rule, the tab set, the header page as
// tables, the print header with its prize and payout block, the going and
// pace code of the prediction request, and the extended menu. Texts CP932.
#ifndef QVDESK_RESULT_MODEL_H
#define QVDESK_RESULT_MODEL_H

#include "qvdesk/denma_cells.h"
#include "qvdesk/denma_grids.h"
#include "qvdesk/denma_rules.h"
#include "qvdesk/header_page.h"
#include "ZbGrid/grid_model.h"

#include <array>
#include <string>
#include <vector>

class ZRaceHorse;
class ZSeiseki;

namespace qv::desk {

constexpr int kResultColumns = 27;
constexpr int kResultFixed = 6;

// One column of the result grid: its header, width in pixels, sort value
// (the grid's sort mode + 1, 0 none), link kind (1 horse, 3 jockey,
// 4 stable) and the index of its results-display flag (-1 always shown).
struct ResultColumn {
    const char *header;
    int width, sort, link, option;
    bool bold;
};
const ResultColumn &result_column(int col);

// The image ids of the five trend marks ↑ ↗ → ↘ ↓ (0 for one not
// registered).
using TrendImages = std::array<int, 5>;

// The 27 cells of a runner's row.
std::vector<DenmaCell> result_cells(const ZRaceHorse &runner, const TrendImages &images);
// The results-display flags: the 20 characters of RVOPTION, '0' hidden;
// a missing or other character counts as shown.
std::array<bool, 20> result_flags(const std::string &rvoption);
// Fills the grid: the header row, the widths (0 for a hidden column) and a
// row per runner up to the first the result can't give.
void fill_result_grid(qv::grid::GridModel &grid, qv::grid::GridOwner *owner, ZSeiseki &result,
                      const std::array<bool, 20> &flags, const TrendImages &images);
// The flags changed: a hidden column's width becomes 0, a shown one gets
// its table width back only when it was 0.
void apply_result_flags(qv::grid::GridModel &grid, const std::array<bool, 20> &flags);
// A click: the header's sort or a name's request.
GridClick result_click(const ZbGridClickInfo &info);

// The tabs: 成績 1001, 展開 1002, [オッズ 1003], 調教情報 1004,
// [騎手コメント 1005], [次走へのメモ 1006].
std::vector<DenmaTab> result_tabs(bool odds, bool comment, bool memo);
// The line that stands for the grid in the print text of tab 成績.
std::string result_grid_print_line();

// The header page: slot 0 the race, going, pace, weather, passing times and
// records; slot 1 the prizes and the payouts of the seven bet types.
std::vector<HeaderTable> result_header_tables(const ZSeiseki &result);
// The print header: the race's texts, going and times, records, and every
// line of the prize and payout block.
std::vector<std::string> result_print_header(const ZSeiseki &result);

// The going (稍 1, 重 2, 不 3, else 0) in the low word and the pace (Ｈ 0,
// Ｍ 1, Ｓ 2, else 3) in the high word.
long going_pace_code(const std::string &going, const std::string &pace);

// The items of the race-result window's extended menu (id 0 a separator).
std::vector<DenmaMenuItem> result_menu_items();
// The race pick's request of the race on another day: the window title.
std::string result_window_title(const ZSeiseki &result);

} // namespace qv::desk

#endif
