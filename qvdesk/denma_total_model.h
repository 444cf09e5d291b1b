// The race-card totals window without widgets (private to qvdesk): the
// conditions kept in the profile, the menus of the conditions and periods
// with their enable and check rules, the four grids' columns and cells from
// a race card's totals, the click rule and the print header. Texts CP932.
#ifndef QVDESK_DENMA_TOTAL_MODEL_H
#define QVDESK_DENMA_TOTAL_MODEL_H

#include "qvdesk/denma_grids.h"
#include "qvdesk/denma_rules.h"
#include "ZbGrid/grid_model.h"

#include <array>
#include <string>
#include <vector>

class ZDenma;

namespace qv::desk {

// The condition menus: kinds 0 to 8 (全 ... 同厩舎), then the entries of
// distance (3), course (10), surface (6), going (4) and class (10).
constexpr int kCondKindCount = 9;
constexpr std::array<int, 5> kCondEntries = {3, 10, 6, 4, 10};
const char *cond_kind_name(int kind);
const char *cond_entry_name(int menu, int entry);

// What the window shows per section (0 horse, 1 sire, 2 jockey, 3 stable).
struct TotalConditions {
    std::array<int, 4> kind{};                  // condsel%d
    std::array<std::array<int, 5>, 4> cond{};   // cond_%d_%d
    std::array<int, 4> period_type{1, 1, 1, 1}; // 1 months, 2 a year
    std::array<int, 4> period{1, 1, 1, 1};      // months or the year
};
// The 24 values of "OPTION\DenmaTotal"; a value missing, not a number or
// outside its menu reads as 0.
void read_conditions(TotalConditions &c, const std::string &profile);
bool write_conditions(const TotalConditions &c, const std::string &profile);

// The commands of menu 228 and their rules; last_year is the database's.
bool total_command_enabled(const TotalConditions &c, int section, int id, bool has_card);
bool total_command_checked(const TotalConditions &c, int section, int id, int last_year);
// What a command changes: nothing (false), or the conditions and whether
// the section's runs load again.
struct TotalChange {
    bool changed = false;
    bool reload = false;
};
TotalChange apply_total_command(TotalConditions &c, int section, int id, int last_year);
// The submenu of the condition kinds in menu 228: 条件種別.
const char *cond_kind_menu_text();

// Counts "%3d-%3d-%3d-%3d/%3d" (width 3 on the horse tab, 4 elsewhere) and
// a rate "%3d.%01d%%" keyed by its value.
std::string counts_text(const int *row, int width);
std::string rate_text(int rate);

// Fills a section's grid: the header row, the runner columns and the
// section's totals for every runner under the conditions. The card's runs
// of that section must be loaded.
void fill_total_grid(qv::grid::GridModel &grid, qv::grid::GridOwner *owner, ZDenma &card, int section,
                     const TotalConditions &c);
// The totals columns again, from the loaded runs (a condition changed).
void refill_total_columns(qv::grid::GridModel &grid, ZDenma &card, int section, const TotalConditions &c);
// A click on a section's grid: 枠's header sorts 馬; sorts and links.
GridClick total_click(int section, const ZbGridClickInfo &info);

// The tab texts 競走馬 種牡馬 騎手 厩舎, and the print headings.
std::string total_tab_text(int section);
std::string total_print_line(int section);
// The period line of a section: "  期間      :過去１年" and so on.
std::string period_line(int type, int value);
// The print header: the race's lines titled 出馬表集計, then the section's
// conditions.
std::vector<std::string> total_print_header(const ZDenma &card, int section, const TotalConditions &c);

} // namespace qv::desk

#endif
