// The prediction window without widgets (private to qvdesk): the bet texts,
// the title, the header page as tables, the print text, the conditions
// read back from a result, and the cells, keys and clicks of the total
// grid and the item grids over a ZTheoryResult. Texts CP932.
#ifndef QVDESK_YOSOU_MODEL_H
#define QVDESK_YOSOU_MODEL_H

#include "qvdesk/denma_grids.h"
#include "qvdesk/denma_rules.h"
#include "qvdesk/header_page.h"
#include "qvdesk/result_model.h"
#include "qvmodel/theory/ZTheoryResult.h"
#include "ZbGrid/grid_model.h"

#include <string>
#include <vector>

class ZSeiseki;

namespace qv::desk::yosou {

// A bet code as a cell: " 5" (single), "1-3" (brackets), " 1- 2" (pair),
// " 1- 2- 3" (trio).
std::string bet_text(int code);
// The bet type's name: 馬連 枠連 ワイド 単勝 複勝 馬単 ３連複 (0 to 6), else "".
std::string bet_type_name(int type);

// A race card the user made: from a card and the code's year field
// (characters 3 to 6) below 1000.
bool is_user_card(const std::string &race_code, bool from_card);
// The window title: the race name for a user card, else the dated label
// and the race name.
std::string title(const ZTheoryResult &r, bool user_card);

// The conditions in force, read back from a result: surface 0 turf,
// 1 dirt, 2 jumps; going 0 to 3; pace 0 to 2.
struct Conditions {
    int surface = 0, distance = 0, going = 0, pace = 0;
};
Conditions conditions(const ZTheoryResult &r);
// The engine's conditions of a re-prediction (its course: 1 turf, 0 dirt,
// 2 jumps).
tagZCalcInfo repredict_info(const Conditions &c);

// The header page; the print text of the frame (its lines, an empty line
// last) and the line that stands for the current tab (0 the total).
std::vector<HeaderTable> header_tables(const ZTheoryResult &r, bool user_card, int bettype);
std::vector<std::string> print_text(const ZTheoryResult &r, bool user_card, int bettype);
std::string tab_print_line(const ZTheoryResult &r, int tab);
// The tab texts: 総合, then the items' names.
std::vector<std::string> tab_texts(const ZTheoryResult &r);

// The finishing places of the race's result by horse number (empty when
// the race has no result or the prediction is of a special registration).
struct Places {
    bool shown = false;
    std::string text[ZTheoryResult::kRunners + 1];
    int place[ZTheoryResult::kRunners + 1] = {};
};
Places places_of(ZSeiseki *result, bool special);

// The total grid: 7 + items + 2 columns (+ 1 着順), 7 frozen.
int total_columns(const ZTheoryResult &r, const Places &p);
long total_width(const ZTheoryResult &r, int col);
// A cell of row_id (0 the header, else runner row_id - 1); exmark is the
// options' mark string (two bytes a rank).
void total_cell(const ZTheoryResult &r, const Places &p, const std::string &exmark, const TrendImages &images,
                int row_id, int col, ZbGridCellQuery &q);
GridClick total_click(const ZTheoryResult &r, const Places &p, const ZbGridClickInfo &info);

// Item grid k: 5 + columns + 1 (評価), 5 frozen; k outside the items: none.
int item_columns(const ZTheoryResult &r, int k);
long item_width(const ZTheoryResult &r, int k, int col);
void item_cell(const ZTheoryResult &r, int k, const TrendImages &images, int row_id, int col, ZbGridCellQuery &q);
GridClick item_click(const ZTheoryResult &r, int k, const ZbGridClickInfo &info);

// The window's extended menu 136: 再予想, the surfaces, the goings.
std::vector<DenmaMenuItem> menu_items();

} // namespace qv::desk::yosou

#endif
