// The recovery-rate run and window without widgets (private to qvdesk): the
// progress dialog's texts, the race codes of a race search, the window's
// header tables and print text with the intervals beside the rates and the
// races that could not be calculated, the three breakdown pages and their
// print lines, and the hit-race grid. Texts CP932.
#ifndef QVDESK_KAISHU_MODEL_H
#define QVDESK_KAISHU_MODEL_H

#include "qvdesk/denma_grids.h"
#include "qvdesk/header_page.h"
#include "qvdesk/page_builder.h"
#include "qvmodel/theory/ZRateInterval.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class ZHorseDB;
class ZKaishu;
class ZOutcomeKaishu;
class ZSearchDetailRace;
struct ZbGridClickInfo;

namespace qv::grid {
class GridModel;
class GridOwner;
} // namespace qv::grid

namespace qv::desk::kaishu {

// ---- The run ---------------------------------------------------------------------

// " 0:00:10経過　": e seconds as hours, minutes and seconds.
std::string elapsed_text(int e);
// The seconds left after a of b races in e seconds: only when a > 5 and
// e > 0, floor(e × b / (a − 1) + 0.5) − e.
std::optional<int> remaining(int e, int a, int b);
// Static 1503: " 0:00:10経過　残り 0:01:31　 11 / 101".
std::string progress_text(int e, int a, int b);
// The progress bar, 0 to 100.
int progress_percent(int a, int b);

// The race codes of the first count rows of a race search, 12 bytes each,
// packed; fewer when the search lists fewer.
std::string race_codes(ZSearchDetailRace &search, int count);

// ---- The window ------------------------------------------------------------------

// What the window shows beside the simulator's texts: the recovery rate's
// bootstrap interval, the hit rate's binomial one, and the races the
// calculator could not calculate.
struct Figures {
    ZInterval recovery;
    ZInterval hitrate;
    int skipped = 0;
};
// The seed of the window's bootstrap: one run shows one interval.
constexpr std::uint64_t kSeed = 1;
Figures figures(const ZOutcomeKaishu &run);

using Measure = std::function<int(const std::string &)>;
// The header's own tables (theory, then the overview with the intervals and
// the skipped races); the condition tables follow them on the same page.
std::vector<HeaderTable> header_tables(const ZKaishu &k, const Figures &f, const Measure &measure);
// The frame's print text: title, overview lines, " " (the conditions follow).
std::vector<std::string> print_text(const ZKaishu &k, const Figures &f, const std::string &title);

// Breakdown page 0 to 2 built on a page slot; false at the first page call
// that fails.
bool BuildPage(PageSlot &page, const ZKaishu &k, int index);
// Its print lines (192 columns, trailing blanks cut).
std::vector<std::string> page_print_text(const ZKaishu &k, int index);

// The hit-race grid: 6 + 2f columns, f the largest payout count (up to 10);
// the header row and one row a hit race, its texts from a race row looked
// up by code.
int hit_columns(const ZKaishu &k);
std::string hit_header(int column);
int hit_width(int column);
void fill_hit_grid(qv::grid::GridModel &grid, qv::grid::GridOwner *owner, ZKaishu &k, ZHorseDB *db);
// "%2d-%2d", "%2d-%2d-%2d" or "%2d" of a hit ticket's rank code by bet type.
std::string rank_text(int bettype, int code);
// A header click sorts; a click on 日付, 開催, Ｒ or レース名 opens the race
// (link 6, the race code).
GridClick hit_click(const ZbGridClickInfo &info, const std::string &second_text);

// ---- Texts -----------------------------------------------------------------------

std::string dialog_caption();   // 回収率計算
std::string progress_caption(); // 回収率計算実行中
std::string progress_label();   // 計算しています......
std::string cancel_text();      // 中断
std::string window_title();     // 回収率集計
std::vector<std::string> tab_texts();
// "  [内訳１]": the tab's line in the print text.
std::string tab_print_line(int tab);

} // namespace qv::desk::kaishu

#endif
