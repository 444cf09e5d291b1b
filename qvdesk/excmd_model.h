// The extended command box without widgets (private to qvdesk): its twelve
// pages as plain control lists (buttons with the commands they send, combo
// boxes with their items, check boxes, edits), which page a frame kind
// binds, the bind and enable rules of each page over the bound window's
// values, and the reading back of pages 188 and 192. Texts CP932; the
// widget (excmd_box.h) only shows these lists and sends their commands.
#ifndef QVDESK_EXCMD_MODEL_H
#define QVDESK_EXCMD_MODEL_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ZOdds;

namespace qv::desk {

enum class BoxControlKind { button, combo, check, edit };

struct BoxItem {
    std::string text;
    int data = 0;
};

struct BoxControl {
    int id = 0;
    BoxControlKind kind = BoxControlKind::button;
    std::string caption;
    int command = 0;        // a button's command (0: the page decides)
    bool to_window = false; // sent to the bound window itself
    bool visible = true;
    bool enabled = true;
    std::vector<BoxItem> items;
    int selected = -1;
    bool checked = false;
    std::string text; // an edit's text
};

struct BoxPage {
    int dialog = 0;
    bool shown = false;
    std::vector<BoxControl> controls;
    BoxControl *control(int id);
    const BoxControl *control(int id) const;
    // The captions of the visible buttons, in order.
    std::vector<std::string> visible_buttons() const;
    // The selected item's data (0 with none).
    int selected_data(int id) const;
};

// The page dialogs in the box's order: 183, 184, 186, 187, 188, 189, 190,
// 191, 192, 218, 223, 228.
const std::vector<int> &box_dialogs();
// The page of a frame kind; 0 for kinds without one (8, 9, 11, unknown).
int page_of_kind(int kind);
// A page as created: its controls with their fixed captions and items.
BoxPage make_page(int dialog);

// The period items of pages 184 and 228: the last 1, 3, 6 and 12 months
// (data the months), then "%d年" from the last year down to the first (data
// the year; none unless 0 < first <= last).
std::vector<BoxItem> period_box_items(int first_year, int last_year);
// The period operation of an item: (1, months) for the first four, (2,
// year) for a year item.
struct PeriodChoice {
    int type = 1;
    int value = 1;
    friend bool operator==(const PeriodChoice &, const PeriodChoice &) = default;
};
PeriodChoice period_choice(const BoxPage &page, int combo);

// What the race card's odds object holds, read from ZOdds (null: none).
struct OddsFacts {
    bool present = false;
    bool umaren = false;                             // is_umaren
    bool terminal = false;                           // ispatexist
    bool wide = false, exacta = false, trio = false; // ispattype 4, 5, 6
};
OddsFacts odds_facts(const ZOdds *odds);

// ---- The bound windows' values -------------------------------------------------

struct PersonValues {
    int kind = 2; // 2 sire, 3 jockey, 4 stable
    int period = 12;
    bool checked = false;
    int first_year = 0, last_year = 0;
};

struct DenmaValues {
    int card_kind = 0; // 0 registered, 1 assumed, 2 special registration
    int going = 0;
    int simple_kind = 0;
    int vs_kind = 0, vs_filter = 0;
    int odds_kind = 0, odds_order = 0, axis = 0;
    int runners = 0;
    int tab = 0;
    bool has_umaren = false; // m_bHasUmaren
};

struct RaceValues {
    int odds_kind = 0, odds_order = 0;
    int tab = 0;
    bool has_odds = false;
    bool kind_enabled = true; // the race result's flag for 1045
};

struct YosouValues {
    int surface = 0;
    int distance = 1000;
    int going = 0;
};

// One section of the race-card totals: 0 none, 1 to 3.
struct DenmaTotalValues {
    int section = 0;
    int period = 1;
    int cond_kind = 0;
    int cond[5] = {};
    int first_year = 0, last_year = 0;
};

// ---- Bind and enable rules (each shows the page) -----------------------------------

void bind_horse(BoxPage &page, bool checked);
void bind_person(BoxPage &page, const PersonValues &v);
void bind_denma(BoxPage &page, const DenmaValues &v, const OddsFacts &odds);
// The tab rule of page 186 (also run on UpdateActivePage).
void denma_tab_rule(BoxPage &page, const DenmaValues &v, const OddsFacts &odds);
void bind_race(BoxPage &page, const RaceValues &v);
void bind_yosou(BoxPage &page, const YosouValues &v);
void bind_total(BoxPage &page, int minimum);
void bind_denma_total(BoxPage &page, const DenmaTotalValues &v);
// Shows a page that only stores its window (189, 190, 191, 218, 223).
void bind_plain(BoxPage &page);
// The odds kind (1049) or order (1050) of page 186 changed: the axis 1051
// is enabled only for the trio (4) in number order (0).
void on_odds_choice(BoxPage &page);
// A check box (1091 of 183 and 184) changed: 1077 follows it.
void set_check(BoxPage &page, bool checked);

// Page 188 read back: the values, or none; message the range message when
// the distance lies outside 1000 to 5000 (empty when the distance is not a
// number).
std::optional<YosouValues> yosou_conditions(const BoxPage &page, std::string &message);
// "適用" of page 192: the count, or none; message set for 0 or less (empty
// when the edit is not a number).
std::optional<int> total_minimum(const BoxPage &page, std::string &message);

// The box's texts (CP932).
std::string_view box_caption();
std::string_view locked_message();

} // namespace qv::desk

#endif
