// The logic of the attribute condition dialogs (horse, sire, jockey, stable)
// and of their name picker, without widgets.
// Private to qvcond and its tests.
#ifndef QVCOND_ATTR_FORM_H
#define QVCOND_ATTR_FORM_H

#include "qvcond/cond_records.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qv::cond {

// A group check box and the value boxes it enables; each value box sets its
// bits in the record's field.
struct AttrItem {
    Field field;
    int group_id;
    std::vector<int> box_ids;
    std::vector<std::int32_t> box_bits;
};

// A name edit with the button of its picker.
struct AttrName {
    Field field;
    int edit_id;
    int button_id;
    int picker_kind;
};

struct AttrDialogSpec {
    int dialog_id;
    int record_size;
    std::vector<AttrItem> items;
    std::vector<AttrName> names;
};

// The dialog of a target kind (0 horse 4000, 1 sire 4002, 2 jockey 4003,
// 3 stable 4004; the horse's for another kind).
const AttrDialogSpec &attr_dialog_spec(int target_kind);

class AttrForm {
public:
    // record: the kind's condition record, or null (nothing shown, nothing
    // written).
    AttrForm(int target_kind, char *record);

    struct Item {
        bool checked = false;
        std::vector<bool> boxes;
    };
    std::vector<Item> items;
    std::vector<std::string> names; // the edits' texts

    const AttrDialogSpec &spec() const { return *spec_; }
    bool boxes_enabled(std::size_t item) const { return items[item].checked; }
    // OK: every field rebuilt from the controls.
    void ok();

private:
    const AttrDialogSpec *spec_;
    char *record_;
};

// ---- The name picker --------------------------------------------------------------

// The names a picker lists: 1 dams, 2 owners, 3 breeding places, 4 sires'
// sires, 5 sires' dams (each filtered by the filter as a byte prefix), 6 the
// sires a sire search of the filter finds.
using NameSource = std::function<std::vector<std::string>(int kind, const std::string &filter)>;
std::vector<std::string> library_names(int kind, const std::string &filter);

// The names that begin with the filter (all for an empty filter).
std::vector<std::string> names_with_prefix(const std::vector<std::string> &names, const std::string &filter);
// "N=" + filter + "**&T=4"; empty when the filter holds "&" or "=", which
// would add items of their own to the command.
std::string sire_search_command(const std::string &filter);

class NamePicker {
public:
    NamePicker(int kind, std::string filter, const NameSource &source = library_names);
    const std::vector<std::string> &entries() const { return entries_; }
    // The result of OK: the selected entry, the filter when none is.
    std::string result(int selected) const;

private:
    std::string filter_;
    std::vector<std::string> entries_;
};

} // namespace qv::cond

#endif
