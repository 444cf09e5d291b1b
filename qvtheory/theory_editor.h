// TheoryEditor: the theory edit dialog's logic without widgets: the eight
// rows (check, category, item, weight slider and box, two parameters), the
// title and description, the category totals the graph shows, and OK's
// checks and store. The Qt dialog mirrors a row's state into its controls
// after every change.
// Private to qvtheory and its tests.
#ifndef QVTHEORY_THEORY_EDITOR_H
#define QVTHEORY_THEORY_EDITOR_H

#include "qvtheory/theory_texts.h"
#include "qvmodel/theory/ZTheories.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qv::theory {

inline constexpr int kRows = 8;
inline constexpr int kTitleBytes = 60;
inline constexpr int kWeightChars = 3;

// The control ids of a row of the edit dialog.
struct RowIds {
    int check, category, item, slider, weight, param1, param2;
};
const RowIds &row_ids(int row);
inline constexpr int kIdTitle = 1197;
inline constexpr int kIdDescription = 1196;
inline constexpr int kIdGraphPlace = 1014;
inline constexpr int kIdLegend = 1134;

// The items of a category in catalogue order (text the item's name, value
// its item number).
std::vector<Choice> category_items(int category);
// The item combo box's entry shown when a category is set without a stored
// item: 2 for categories 0 to 2, 1 for category 3, else 0.
int default_item(int category);
// The category of an item number; -1 when the catalogue has no such item.
int item_category(int number);
// The smallest "新規理論%d" no title of the list equals.
std::string new_title(ZTheories &theories);
// The decimal number at the start of a text; 0 when there is none.
int leading_number(std::string_view text);

struct EditorRow {
    bool checked = false;
    int category = 0;
    std::vector<Choice> items;
    int item = 0; // entry of items
    std::array<std::vector<Choice>, 2> params;
    std::array<int, 2> param{0, 0}; // entries of params
    int slider = 100;               // 1 to 100
    std::string weight = "100";     // the weight box's text

    int item_number() const;
    int param_value(int k) const;
    // The enabled state of the row's controls but its check box.
    bool controls_enabled() const { return checked; }
    bool param_enabled(int k) const { return checked && !params[static_cast<std::size_t>(k)].empty(); }
};

class TheoryEditor {
public:
    enum class OkResult { no_rows, no_title, stored, store_failed };

    // The dialog's start over a borrowed collection: `code` the theory to
    // edit, -1 for a new one.
    TheoryEditor(ZTheories &theories, int code);

    const EditorRow &row(int r) const { return rows_[static_cast<std::size_t>(r)]; }
    const std::string &title() const { return title_; }
    const std::string &description() const { return description_; }
    int code() const { return code_; }
    int index() const { return index_; }
    bool changed() const { return changed_; }
    // The category totals of the checked rows, by the weight boxes' numbers.
    std::array<int, kCategories> totals() const;

    // The user's changes, as the controls report them.
    void set_checked(int r, bool on);
    void set_category(int r, int category);
    void set_item(int r, int entry);
    void set_param(int r, int k, int entry);
    void set_weight_text(int r, std::string_view text);
    void set_slider(int r, int position);
    void set_title(std::string_view title);

    // OK: checks and stores; the dialog closes only on `stored` with a code
    // that is not -1.
    OkResult ok();
    bool closes_after(OkResult result) const { return result == OkResult::stored && code_ != -1; }

private:
    void load(int index);
    void fill_items(int r);
    void set_item_params(int r, int param1, int param2);
    void change_category(int r, int param1, int param2);
    int store();

    ZTheories &theories_;
    int code_;
    int index_ = -1;
    bool changed_ = false;
    std::string title_;
    std::string description_;
    std::array<EditorRow, kRows> rows_;
};

} // namespace qv::theory

#endif
