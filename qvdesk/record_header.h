// The horse, jockey, sire and stable windows without widgets (private to
// qvdesk): their header pages as steps of tables and spacing texts, their
// print texts, their periods (the menu commands, the texts of the print
// headings) and the tabs of the horse window. Texts CP932.
#ifndef QVDESK_RECORD_HEADER_H
#define QVDESK_RECORD_HEADER_H

#include "qvdesk/denma_rules.h"

#include <string>
#include <vector>

class ZHorse;
class ZJockey;
class ZSire;
class ZStable;

namespace qv::desk::record {

// One step of a header page: a table, a spacing text or a new line.
struct HeaderStep {
    enum Kind { table, text, new_line } kind = table;
    HeaderTable cells;   // table
    std::string spacing; // text, in the spacing font
    bool in_table_font = false;
};
using Header = std::vector<HeaderStep>;

// The name text of a horse: its mark, a blank and the name, or the name.
std::string horse_name(const ZHorse &h);
// 所属: the stable's place and name; 父馬: the sire with its aptitude.
std::string horse_affiliation(const ZHorse &h);
std::string horse_sire(const ZHorse &h);
// A jockey's affiliation: place, stable name and for a free jockey the
// one-character affiliation ("フリー西").
std::string jockey_affiliation(const ZJockey &j);
// "初免許年 %s", empty without a first-licence year.
std::string first_licence(const std::string &year);

Header horse_header(const ZHorse &h);
Header jockey_header(const ZJockey &j);
Header sire_header(const ZSire &s);
Header stable_header(const ZStable &s);

// The print texts appended (15, 9, 8 and 9 lines); the new line count.
int horse_print_text(const ZHorse &h, std::vector<std::string> &lines);
int jockey_print_text(const ZJockey &j, std::vector<std::string> &lines);
int sire_print_text(const ZSire &s, std::vector<std::string> &lines);
int stable_print_text(const ZStable &s, std::vector<std::string> &lines);

// A period: kind 1 the last value months, kind 2 the calendar year value.
struct Period {
    int kind = 1;
    int value = 1;
    friend bool operator==(const Period &, const Period &) = default;
};
// The period of a command 32857 to 32882 (years counted down from the last
// result year); kind 0 for another id.
Period period_of_command(int id, int last_year);
// The command of a period; 0 when no item stands for it.
int command_of_period(const Period &p, int last_year);
// "過去１年", "過去%2dヶ月", "  %d年".
std::string period_text(const Period &p);

// The horse window's tabs, in order: 戦歴, 戦績１ to 戦績４, 血統図, then
// 騎手コメント and 次走へのメモ when a run has one.
std::vector<std::string> horse_tabs(bool comment, bool memo);
// The person windows' tabs: 戦歴, 戦績１ to 戦績４.
std::vector<std::string> person_tabs();
// The print heading of a tab: "  [戦歴]" ... ; the person windows add the
// period text ("  [戦歴] %s").
std::string tab_heading(int tab, const Period *period = nullptr);

// The watch-list commands of a frame kind 1 to 4 (32805 to 32808, 32928
// to 32931), the watch-list kind (1 horse, 2 jockey, 3 sire, 4 stable) and
// the two menu items.
int check_command(int frame_kind);
int edit_command(int frame_kind);
int watch_kind(int frame_kind);
struct RecordMenuItem {
    int id = 0;
    std::string text;
};
std::vector<RecordMenuItem> record_menu_items(int frame_kind);

} // namespace qv::desk::record

#endif
