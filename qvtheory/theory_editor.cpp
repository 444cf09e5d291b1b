// The theory edit dialog's logic: rows filled from a stored theory or as a
// new one, category and item changes with their parameter lists, the weight
// slider and box, the category totals, and OK's checks and store.
#include "qvtheory/theory_editor.h"

#include "qvutil/qvutil.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace qv::theory {

// Runs the theory edit dialog as plain state, without touching a widget. The constructor finds the
// theory by its code or makes up a title, then load() turns stored items into rows. Each setter
// changes one value and rebuilds what hangs on it: the category decides the items, the item
// decides the two parameter lists. ok() checks the state, and store() packs the checked rows into
// a ZTheory for the borrowed collection. Catalogue calls count in two ways, positions from 0 and
// rows from 1, where row 0 means not found.
const RowIds &row_ids(int row)
{
    static const RowIds ids[kRows] = {
        {1254, 1002, 1182, 1262, 1188, 1272, 1273}, {1255, 1003, 1183, 1263, 1189, 1274, 1275},
        {1256, 1004, 1184, 1264, 1190, 1276, 1277}, {1257, 1005, 1185, 1265, 1191, 1278, 1279},
        {1258, 1006, 1186, 1266, 1192, 1280, 1281}, {1259, 1007, 1187, 1267, 1193, 1282, 1283},
        {1260, 1008, 1270, 1268, 1194, 1284, 1285}, {1261, 1009, 1271, 1269, 1195, 1286, 1287},
    };
    // A row outside 0 to 7 gets the ids of the nearest one: 9 answers as 7.
    return ids[std::clamp(row, 0, kRows - 1)];
}

std::vector<Choice> category_items(int category)
{
    std::vector<Choice> items;
    // getitemname() and getitemno() take the position from 0, getcategory2_no() the row from 1,
    // hence pos + 1.
    for (int pos = 0; pos < ZTheories::getitemcount(); ++pos)
        if (ZTheories::getcategory2_no(pos + 1) == category)
            items.push_back({ZTheories::getitemname(pos), ZTheories::getitemno(pos)});
    return items;
}

// The result is a position in the category's list, not an item number. Callers cap it to the last
// entry, since a category may hold fewer items.
int default_item(int category)
{
    if (category >= 0 && category <= 2)
        return 2;
    return category == 3 ? 1 : 0;
}

int item_category(int number)
{
    const int row = ZTheories::getitemofst(number);
    return row == 0 ? -1 : ZTheories::getcategory2_no(row);
}

// Tries numbers from 1 and reuses gaps: with 1 and 3 taken, the title gets 2.
std::string new_title(ZTheories &theories)
{
    for (int n = 1;; ++n) {
        char title[64];
        std::snprintf(title, sizeof title, TheoryTexts::new_title_format(), n);
        bool taken = false;
        for (int i = 0; i < theories.gettheorycount() && !taken; ++i) {
            ZTheory *t = theories.gettheory(i);
            taken = t && t->getname() == title;
        }
        if (!taken)
            return title;
    }
}

int leading_number(std::string_view text)
{
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        // Capping at every digit keeps a long run of digits from overflowing the int. "12a" gives
        // 12, "-5" gives 0.
        v = std::min(v * 10 + (c - '0'), 1000000);
    }
    return v;
}

// -1 also covers an empty item list, where the capped default entry is itself -1.
int EditorRow::item_number() const
{
    return item >= 0 && item < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(item)].value : -1;
}

int EditorRow::param_value(int k) const
{
    const auto &list = params[static_cast<std::size_t>(k)];
    const int at = param[static_cast<std::size_t>(k)];
    return at >= 0 && at < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(at)].value : 0;
}

namespace {

// The entry whose value equals `value`, else `otherwise` (after a fill, the
// first entry).
int entry_of(const std::vector<Choice> &list, int value, int otherwise)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].value == value)
            return static_cast<int>(i);
    return otherwise;
}

// An empty text is blank too. A lone 0x81 at the end is not.
bool blank(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ')
            continue;
        // The full-width blank.
        if (static_cast<unsigned char>(text[i]) == 0x81 && i + 1 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) == 0x40) {
            ++i;
            continue;
        }
        return false;
    }
    return true;
}

} // namespace

TheoryEditor::TheoryEditor(ZTheories &theories, int code) : theories_(theories), code_(code)
{
    // A code the collection does not hold leaves index_ at -1 and the title empty, so the rows
    // start as for a new theory.
    if (code_ != -1) {
        for (int i = 0; i < theories_.gettheorycount(); ++i) {
            ZTheory *t = theories_.gettheory(i);
            if (t && t->getcode() == code_) {
                index_ = i;
                title_ = t->getname();
                break;
            }
        }
    } else {
        title_ = new_title(theories_);
    }
    // Must come before load(), which caps the default entries of unused rows by the size of their
    // item lists.
    for (int r = 0; r < kRows; ++r) {
        rows_[static_cast<std::size_t>(r)].category = 0;
        fill_items(r);
    }
    load(index_);
    // Filling the controls counts as a change: every OK that passes its
    // checks stores.
    changed_ = true;
}

void TheoryEditor::fill_items(int r)
{
    EditorRow &row = rows_[static_cast<std::size_t>(r)];
    row.items = category_items(row.category);
    row.item = 0;
}

// Stored items take the first rows in their order, at most eight; the remaining rows get category
// 0, its default item and no check. A negative index or a null theory leaves all rows in that
// state.
void TheoryEditor::load(int index)
{
    ZTheory *theory = index < 0 ? nullptr : theories_.gettheory(index);
    const int n = theory ? std::clamp(theory->getitemcount(), 0, kRows) : 0;
    for (int r = 0; r < n; ++r) {
        EditorRow &row = rows_[static_cast<std::size_t>(r)];
        const int no = theory->getitemno(r);
        const int category = item_category(no);
        // An item the catalogue does not hold: its row stays unchecked in
        // category 0 and the item is not stored again.
        row.category = category < 0 ? 0 : category;
        fill_items(r);
        const int entry = entry_of(row.items, no, -1);
        if (entry >= 0) {
            row.checked = true;
            row.item = entry;
            row.slider = std::clamp(theory->getitemvalue(r), 1, 100);
        } else {
            // The default entry only gives the unchecked row something to show; an empty list
            // makes it -1.
            row.item = std::min(default_item(row.category), static_cast<int>(row.items.size()) - 1);
        }
        set_item_params(r, theory->getitemparam(r, 0), theory->getitemparam(r, 1));
    }
    for (int r = n; r < kRows; ++r) {
        EditorRow &row = rows_[static_cast<std::size_t>(r)];
        row.item = std::min(default_item(row.category), static_cast<int>(row.items.size()) - 1);
        set_item_params(r, -1, -1);
        row.checked = false;
    }
    // The boxes start from the clamped sliders, so a stored weight of 0 shows as 1.
    for (EditorRow &row : rows_)
        row.weight = std::to_string(row.slider);
    // Every set_item_params() call above overwrote the description, the last one for row 7; the
    // dialog opens with that of row 0.
    description_ = ZTheories::getdesc(rows_[0].item_number());
}

// Needs row.item set first, as the item decides the description, the parameter kinds and the
// defaults. A param1 of -1 asks for the catalogue's defaults for both parameters; a -1 in param2
// alone does not.
void TheoryEditor::set_item_params(int r, int param1, int param2)
{
    EditorRow &row = rows_[static_cast<std::size_t>(r)];
    const int no = row.item_number();
    const int catalogue_row = ZTheories::getitemofst(no);
    if (param1 == -1)
        ZTheories::getdefault(catalogue_row, param1, param2);
    description_ = ZTheories::getdesc(no);
    int kinds[2] = {0, 0};
    ZTheories::getparams(catalogue_row, kinds[0], kinds[1]);
    const int values[2] = {param1, param2};
    for (std::size_t k = 0; k < 2; ++k) {
        std::span<const Choice> list = TheoryTexts::choices(kinds[k]);
        row.params[k].assign(list.begin(), list.end());
        // A value missing from the list falls back to entry 0. For an empty list that entry is
        // only nominal, and param_value() answers 0.
        row.param[k] = entry_of(row.params[k], values[k], 0);
    }
}

// Expects row.category to be set already. fill_items() resets the entry to 0, so the default is
// chosen after it and the parameters last.
void TheoryEditor::change_category(int r, int param1, int param2)
{
    EditorRow &row = rows_[static_cast<std::size_t>(r)];
    fill_items(r);
    row.item = std::min(default_item(row.category), static_cast<int>(row.items.size()) - 1);
    set_item_params(r, param1, param2);
}

std::array<int, kCategories> TheoryEditor::totals() const
{
    std::array<int, kCategories> totals{};
    // Counts the boxes' text, not the sliders: two checked rows of category 1 showing "40" and
    // "70" give 110.
    for (const EditorRow &row : rows_)
        if (row.checked && row.category >= 0 && row.category < kCategories)
            totals[static_cast<std::size_t>(row.category)] += leading_number(row.weight);
    return totals;
}

void TheoryEditor::set_checked(int r, bool on)
{
    changed_ = true;
    rows_[static_cast<std::size_t>(r)].checked = on;
}

void TheoryEditor::set_category(int r, int category)
{
    changed_ = true;
    rows_[static_cast<std::size_t>(r)].category = std::clamp(category, 0, kCategories - 1);
    change_category(r, -1, -1);
}

void TheoryEditor::set_item(int r, int entry)
{
    changed_ = true;
    EditorRow &row = rows_[static_cast<std::size_t>(r)];
    row.item = std::clamp(entry, 0, static_cast<int>(row.items.size()) - 1);
    // The old item's parameter choices are dropped for the new item's defaults.
    set_item_params(r, -1, -1);
}

void TheoryEditor::set_param(int r, int k, int entry)
{
    changed_ = true;
    EditorRow &row = rows_[static_cast<std::size_t>(r)];
    const auto &list = row.params[static_cast<std::size_t>(k)];
    // The inner max keeps the upper bound at 0 for an empty list, since std::clamp needs bounds in
    // order.
    row.param[static_cast<std::size_t>(k)] = std::clamp(entry, 0, std::max(0, static_cast<int>(list.size()) - 1));
}

void TheoryEditor::set_weight_text(int r, std::string_view text)
{
    changed_ = true;
    EditorRow &row = rows_[static_cast<std::size_t>(r)];
    // The text is kept as typed. "55" moves the slider to 55, an empty box moves it to 1, and
    // "150" leaves it where it was.
    row.weight = std::string(text);
    const int v = leading_number(text);
    // Above 100 the slider stays; below its range it keeps to 1.
    if (v <= 100)
        row.slider = std::max(v, 1);
}

void TheoryEditor::set_slider(int r, int position)
{
    EditorRow &row = rows_[static_cast<std::size_t>(r)];
    row.slider = std::clamp(position, 1, 100);
    row.weight = std::to_string(row.slider);
}

void TheoryEditor::set_title(std::string_view title)
{
    changed_ = true;
    // The limit counts bytes, so 30 two-byte characters fill it.
    title_ = qv::cp932_cut(title, kTitleBytes);
}

TheoryEditor::OkResult TheoryEditor::ok()
{
    // Rows are tested before the title, so when both fail only no_rows is reported.
    if (std::none_of(rows_.begin(), rows_.end(), [](const EditorRow &row) { return row.checked; }))
        return OkResult::no_rows;
    if (blank(title_))
        return OkResult::no_title;
    if (changed_ && store() == -1)
        return OkResult::store_failed;
    return OkResult::stored;
}

int TheoryEditor::store()
{
    ZTheory theory;
    theory.setcode(code_);
    theory.settitle(title_.c_str());
    for (const EditorRow &row : rows_) {
        if (!row.checked)
            continue;
        // The weight comes from the slider, which stays within 1 to 100. Unchecked rows leave no
        // gap: rows 1 and 3 are stored as items 0 and 1.
        theory.additem(row.item_number(), row.slider, row.params[0].empty() ? 0 : row.param_value(0),
                       row.params[1].empty() ? 0 : row.param_value(1));
    }
    // A new theory goes in with -1 and takes the code the collection returns; closes_after() reads
    // it from here.
    code_ = theories_.store(&theory);
    return code_;
}

} // namespace qv::theory
