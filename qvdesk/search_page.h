// The condition pages of the search dialog without widgets (private to
// qvdesk): each page is a table of its controls (choice groups, numeric
// conditions, name fields, dates and combos) over one set of values keyed by
// the profile keys. A page loads its values from its profile section (a value
// outside its control falls back to the key's default), checks them, writes
// them back, turns them into its search class's setparam arguments and gives
// the condition lines of the result window. The Qt page only mirrors the
// table (search_dlg.h). CP932 texts; no Qt.
#ifndef QVDESK_SEARCH_PAGE_H
#define QVDESK_SEARCH_PAGE_H

#include "qvdesk/search_objects.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZHorseDB;

namespace qv::desk::search {

// One item of a choice group: its control id, caption and search code.
struct Item {
    int id = 0;
    std::string caption;
    int code = 0;
};

// A choice group: bit 0 of its value is its own box, bit i its i-th item.
// An age group with a birth choice keeps that choice in bit 31 (radios 1180
// bands, 1181 birth; the picker 1185).
struct Group {
    int box = 0;
    std::string caption;
    std::string key;
    std::vector<Item> items;
    int off = -1; // the search value while the box is off
    std::string message;
    std::string birth_caption; // non-empty: the age group's birth choice
};

// An edit or a combo of a page, with its profile key.
struct Field {
    enum Kind { Edit, Combo, Text, Date, Year, Radio };
    Kind kind = Edit;
    int id = 0;
    std::string key;
    int def = 0;
    int digits = 0;                 // Edit: at most this many digits
    std::vector<std::string> items; // Combo
    std::string section;            // a section other than the page's
    std::string caption;            // Text: the field's label
    int picker = 0;                 // Text: the id of its "..." button, or 0
    bool stored = true;             // false: shown, never written (the race name)
    int limit = 34;                 // Text: at most this many bytes
};

// A numeric condition: a box (bit `bit` of the block key) enabling its
// fields. Its edits are range-checked when max >= min.
struct Numeric {
    enum Line { Rate, Prize, Wins, PeriodRate, Metres, Yen, ComboText };
    int box = 0;
    std::string caption;
    std::string block;
    int bit = 0;
    std::vector<Field> fields;
    int min = 0, max = -1;
    std::string range_message;
    std::string unit;
    Line line = Rate;
};

// A refused check: the message and the control to focus.
struct Refusal {
    std::string message;
    int focus = 0;
};

// The operator, period and match combos' texts and codes.
const std::vector<std::string> &operator_items(); // 以上 以下 超える 未満
const std::vector<std::string> &period_items();   // 累計 本年度
const std::vector<std::string> &match_items();    // 前方一致 .. ﾜｲﾙﾄﾞｶｰﾄﾞ
int operator_code(int index);                     // 3, 5, 2, 4; 0 outside
// The zero message ("検索件数は 0件でした。", without the stop on the jockey
// page), the 10,000 runs question and its caption.
std::string zero_message(int tab);
std::string runs_question(int count);
std::string runs_caption();
// A numeric edit that holds no integer.
std::string not_a_number();
// The dialog's texts: caption, narrowing caption, tab captions, result kinds,
// the label after the combo, the buttons; the refusal of a grade without
// names.
std::string dialog_caption(bool narrowing);
const std::vector<std::string> &tab_captions();
const std::vector<std::string> &result_kinds();
std::string result_label();
std::string search_button();
std::string cancel_button();
std::string no_grade_names();
// The pickers' display formats (Qt's date format letters), the age group's
// band choice.
std::string date_format();
std::string year_format();
std::string bands_caption();

// Table helpers of the pages: items from consecutive ids with codes 1, 2,
// 4, ... unless given; band codes of consecutive bits from `from`, the last
// holding every higher bit; an edit and a combo field; a group (off -1).
std::vector<Item> items(int first_id, std::vector<std::string> captions, std::vector<int> codes = {});
std::vector<int> bands(int from, int n);
Field edit(int id, std::string key, int digits, int def = 0);
Field combo(int id, std::string key, std::vector<std::string> list, int def = 0);
Group group(int box, std::string caption, std::string key, std::vector<Item> list, std::string message);

class SearchPage {
public:
    SearchPage(ZHorseDB *db, int tab, std::string section, std::string file);
    virtual ~SearchPage();
    SearchPage(const SearchPage &) = delete;
    SearchPage &operator=(const SearchPage &) = delete;

    int tab() const { return tab_; }
    // The result kind a search of this page yields: its tab, 4 for the race
    // pages.
    int page_kind() const { return tab_ < 4 ? tab_ : 4; }
    const std::string &section() const { return section_; }

    // The controls, in layout order: head fields (name, dates, combos),
    // groups, numeric conditions, name fields.
    const std::vector<Field> &head() const { return head_; }
    const std::vector<Group> &groups() const { return groups_; }
    const std::vector<Numeric> &numerics() const { return numerics_; }
    const std::vector<Field> &names() const { return names_; }

    // Values by key; texts by key.
    int value(const std::string &key) const;
    void set_value(const std::string &key, int v);
    std::string text(const std::string &key) const;
    void set_text(const std::string &key, const std::string &t);
    bool bit(const std::string &key, int b) const { return (static_cast<unsigned>(value(key)) >> b) & 1u; }
    void set_bit(const std::string &key, int b, bool on);

    // Reads every key from the profile (the constructor does it once).
    void load();
    // The page's checks in order; on success every key is written and none
    // returned. Nothing is written on a refusal.
    std::optional<Refusal> check();
    // The search object filled from the values; prepare: count 1, else the
    // search runs. -1 when setparam (or the object) fails.
    int RunSearch(int prepare);
    virtual void GetConditionLines(std::vector<std::string> &lines) const = 0;
    // An extra refusal of the page after its groups and ranges (the graded
    // page without names).
    virtual std::optional<Refusal> extra_check() const { return std::nullopt; }

    SearchObjects &objects() { return objects_; }
    int count() const { return count_; }
    void set_count(int c) { count_ = c; }
    ZHorseDB *db() const { return db_; }
    const std::string &file() const { return file_; }

    // The key's default (the fallback of a bad profile value).
    int default_value(const std::string &key) const;

protected:
    // setparam on the page's object, which exists: 0 or -1.
    virtual int fill(SearchObjects &objects) = 0;

    // The group's search value: the OR of its checked items, or its off value.
    int group_value(const Group &g) const;
    const Group &group_of(const std::string &key) const;
    const Numeric &numeric(int box) const;
    bool numeric_on(const Numeric &n) const { return bit(n.block, n.bit); }
    // (value, operator code) of a rate or prize, (0, 0) when off; factor
    // scales the value.
    std::pair<int, int> pair_of(int box, int factor = 1) const;
    // The group line: a blank and each checked item's caption, when it is on.
    std::string group_line(const std::string &key) const;
    std::string numeric_line(int box) const;
    std::string name_line() const;

    // Registered controls and the valid range of every key.
    void add_head(Field f) { head_.push_back(std::move(f)); }
    void add_group(Group g) { groups_.push_back(std::move(g)); }
    void add_numeric(Numeric n) { numerics_.push_back(std::move(n)); }
    void add_name(Field f) { names_.push_back(std::move(f)); }
    // Per-key validity beyond the table (dates, years): true when v fits.
    virtual bool valid(const std::string &key, int v) const;
    // Defaults that the tables do not hold (dates, years).
    std::map<std::string, int> extra_defaults_;

private:
    void write() const;
    std::string section_of(const Field &f) const { return f.section.empty() ? section_ : f.section; }

    ZHorseDB *db_;
    int tab_;
    std::string section_;
    std::string file_;
    std::vector<Field> head_;
    std::vector<Group> groups_;
    std::vector<Numeric> numerics_;
    std::vector<Field> names_;
    std::map<std::string, int> values_;
    std::map<std::string, std::string> texts_;
    SearchObjects objects_;
    int count_ = 0;
};

// The seven pages in tab order over the program's profile file.
std::unique_ptr<SearchPage> make_page(int tab, ZHorseDB *db, const std::string &file);

// The picker year limits of the race pages: the first and last year of the
// race data (the current year for both when there is none).
void data_years(ZHorseDB *db, int &first, int &last);

} // namespace qv::desk::search

#endif
