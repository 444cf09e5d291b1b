// The race-card view's grids and tabs without widgets (private to qvdesk):
// filling a grid model with the stored cells of the race-card grid, the
// head-to-head grid and the runners grid, the rule of a click on them (the
// header's sort, a name's request), and the tab set of a card. Texts CP932.
#ifndef QVDESK_DENMA_GRIDS_H
#define QVDESK_DENMA_GRIDS_H

#include "ZbGrid/grid_model.h"

#include <array>
#include <string>
#include <vector>

class ZDenma;

namespace qv::desk {

// Which of the three grids.
enum class DenmaGridKind { card, taisen, runners };

// The image ids of the nine check icons (0 for an icon not registered).
using CheckIcons = std::array<int, 9>;

// 出馬表: 23 columns, 5 fixed, one row per runner; the last five runs in
// the short form mode (0 to 7).
void fill_denma_grid(qv::grid::GridModel &grid, qv::grid::GridOwner *owner, ZDenma &card, int mode,
                     const CheckIcons &icons);
// 対戦表: the four fixed columns and at most 40 race columns, newest first,
// by the race kind (0 all, 1 turf, 2 dirt, 3 jump) and hide-alone setting.
void fill_taisen_grid(qv::grid::GridModel &grid, qv::grid::GridOwner *owner, ZDenma &card, int kind, bool hide_alone);
// 出走馬 of a special-registration race: four fixed columns.
void fill_shussou_grid(qv::grid::GridModel &grid, qv::grid::GridOwner *owner, ZDenma &card);

// The check icon of a name's subject: getchecksubtype, plus 5 when the memo
// bit (8) of getcheck is set; -1 (no icon) for a number past the nine
// icons and for a record that is neither watched nor has a memo.
int check_icon(int check, int subtype);

// What a click does: sort (the column and the mode of CZbGrid::Sort), or
// send the open request of a link kind (1 horse, 2 sire, 3 jockey, 4 stable)
// with the cell's code; nothing otherwise.
struct GridClick {
    int sort_column = -1;
    int sort_mode = -1;
    int link = 0;
    std::string code;
};
GridClick grid_click(DenmaGridKind grid, const ZbGridClickInfo &info);

// The tabs of a card, in order, each with its child's control id: kind 2
// 出走馬 alone; kinds 0 and 1 出馬表 and 対戦表; kind 0 then オッズ (with
// odds), 調教情報 (training rows read), 騎手コメント and 次走へのメモ (when
// a runner has one) and 詳細.
struct DenmaTab {
    int id = 0; // 1010, 1001 to 1007
    std::string text;
};
std::vector<DenmaTab> denma_tabs(int card_kind, bool odds, bool training, bool comment, bool memo);

// The print line of the grid tabs: "  [出走馬]", "  [出馬表]", "  [対戦表]";
// empty for the page tabs.
std::string tab_print_line(int id);

} // namespace qv::desk

#endif
