// The attribute condition dialogs' logic and the name picker's.
#include "qvcond/attr_form.h"

#include "qvbase/qvbase.h"

namespace qv::cond {

using rec::horsecond;
using rec::jockeycond;
using rec::sirecond;
using rec::stablecond;

namespace {

// Makes a run of consecutive control ids, so ids(1096, 4) gives 1096, 1097, 1098 and 1099. It fits
// only boxes whose ids follow each other without a gap.
std::vector<int> ids(int first, int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(first + i);
    return v;
}

// Gives box i the bit 1 << i, so powers(4) is 1, 2, 4, 8. The tables here ask for at most 8.
std::vector<std::int32_t> powers(int n)
{
    std::vector<std::int32_t> v;
    for (int i = 0; i < n; ++i)
        v.push_back(1 << i);
    return v;
}

// Position links everything: entry i of items and names is entry i of the form's vectors and of
// the dialog's widgets and texts. Changing the order here means changing the texts too.
const AttrDialogSpec kHorse = {
    4000,
    horsecond::kSize,
    {{horsecond::AFFILIATION, 1095, ids(1096, 4), powers(4)},
     {horsecond::COAT, 1109, ids(1110, 8), powers(8)},
     // "なし" comes first on the dialog and holds the highest bit.
     {horsecond::MARKS, 1118, ids(1119, 8), {128, 1, 2, 4, 8, 16, 32, 64}}},
    {{horsecond::FNAME, 1070, 1078, 6},
     {horsecond::MNAME, 1069, 1077, 1},
     {horsecond::BANUSI, 1071, 1079, 2},
     {horsecond::SANTI, 1072, 1080, 3}},
};

const AttrDialogSpec kSire = {
    4002,
    sirecond::kSize,
    {{sirecond::COAT, 1101, ids(1102, 8), powers(8)},
     {sirecond::DISTANCE, 1110, ids(1111, 3), powers(3)},
     {sirecond::DIRT, 1114, ids(1115, 3), powers(3)},
     {sirecond::HEAVY, 1118, ids(1119, 3), powers(3)}},
    {{sirecond::TTBAMEI, 1064, 1076, 4}, {sirecond::THBAMEI, 1065, 1077, 5}, {sirecond::SANTI, 1066, 1078, 3}},
};

// 美浦 covers both of its training centres.
const AttrDialogSpec kJockey = {
    4003,
    jockeycond::kSize,
    {{jockeycond::AFFILIATION, 1098, ids(1099, 3), {3, 4, 8}}, {jockeycond::APPRENTICE, 1106, ids(1107, 3), powers(3)}},
    {},
};

// The first box stands for two bits (3 = 1 | 2), as in the jockey table. The empty name list gives
// a dialog without edits or pickers.
const AttrDialogSpec kStable = {
    4004,
    stablecond::kSize,
    {{stablecond::AFFILIATION, 1101, ids(1102, 3), {3, 4, 8}}},
    {},
};

// The names of a block of fixed entries, trailing blanks cut.
template <class L> std::vector<std::string> names_of(void *block, Field name)
{
    qv::Block b(block);
    std::vector<std::string> out;
    for (qv::ConstRecord r : qv::Records<const L>(b))
        out.push_back(r.text(name));
    return out;
}

} // namespace

// The reference is to a namespace constant, so the pointer AttrForm keeps from it stays valid
// while the form lives.
const AttrDialogSpec &attr_dialog_spec(int target_kind)
{
    switch (target_kind) {
    case 1: return kSire;
    case 2: return kJockey;
    case 3: return kStable;
    default: return kHorse;
    }
}

AttrForm::AttrForm(int target_kind, char *record) : spec_(&attr_dialog_spec(target_kind)), record_(record)
{
    for (const AttrItem &a : spec_->items) {
        Item item;
        std::int32_t w = record_ ? qv::ConstRecord(record_).int32(a.field) : 0;
        item.checked = w != 0;
        // One shared bit is enough to check a box: with bits 3, a word of 1, 2 or 3 checks it, and
        // ok() then writes 3.
        for (std::int32_t bits : a.box_bits)
            item.boxes.push_back(w != 0 && (w & bits) != 0);
        items.push_back(item);
    }
    for (const AttrName &n : spec_->names)
        names.push_back(record_ ? std::string(qv::ConstRecord(record_).terminated(n.field)) : std::string());
}

void AttrForm::ok()
{
    if (!record_)
        return;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const AttrItem &a = spec_->items[i];
        // Boxes under an unchecked group are dropped and the field becomes 0. A checked group with
        // no box also writes 0, which the constructor reads back as unchecked. Boxes of 3 and 8
        // give 11.
        std::int32_t w = 0;
        if (items[i].checked)
            for (std::size_t b = 0; b < a.box_bits.size(); ++b)
                if (items[i].boxes[b])
                    w |= a.box_bits[b];
        qv::Record(record_).put_int32(a.field, w);
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        rec::put_text(record_, spec_->names[i].field, names[i]);
}

// ---- The name picker -------------------------------------------------------------

std::vector<std::string> names_with_prefix(const std::vector<std::string> &names, const std::string &filter)
{
    std::vector<std::string> out;
    // compare() cuts the range to the length of n, so a name shorter than the filter simply does
    // not match.
    for (const std::string &n : names)
        if (n.compare(0, filter.size(), filter) == 0)
            out.push_back(n);
    return out;
}

std::string sire_search_command(const std::string &filter)
{
    if (filter.find_first_of("&=") != std::string::npos)
        return {};
    // An empty filter still gives "N=**&T=4", so an empty return value can only mean a refused
    // filter.
    return "N=" + filter + "**&T=4";
}

std::vector<std::string> library_names(int kind, const std::string &filter)
{
    using ds = qv::base::rec::umadimsire;
    using nr = qv::base::rec::namerec;
    using sr = qv::base::rec::sirerec;
    switch (kind) {
    case 1: return names_with_prefix(names_of<ds>(get_umahm(), ds::NAME), filter);
    case 2: return names_with_prefix(names_of<nr>(get_umabase(0), nr::NAME), filter);
    case 3: {
        std::vector<std::string> all;
        // Codes may have gaps, so all 256 are tried and those without a name are skipped. The
        // buffer is cleared for each code, so no earlier name can remain in it.
        for (int code = 0; code < 256; ++code) {
            char name[160] = {};
            if (get_ncode2val(6, code, name, sizeof name) == 0 && name[0])
                all.emplace_back(name);
        }
        return names_with_prefix(all, filter);
    }
    case 4:
    // Kinds 4 and 5 become the arguments 0 and 1.
    case 5: return names_with_prefix(names_of<ds>(get_sirefm(kind - 4), ds::NAME), filter);
    case 6: {
        std::string command = sire_search_command(filter);
        if (command.empty())
            return {};
        // No prefix test follows here, because the filter is already part of the search command.
        return names_of<sr>(get_sire2cmd(command.c_str()), sr::TBAMEI);
    }
    default: return {};
    }
}

// filter_ is declared before entries_ and so is set first; the source must read filter_, since the
// parameter has been moved from. An empty source gives an empty list.
NamePicker::NamePicker(int kind, std::string filter, const NameSource &source)
    : filter_(std::move(filter)), entries_(source ? source(kind, filter_) : std::vector<std::string>{})
{}

std::string NamePicker::result(int selected) const
{
    if (selected >= 0 && selected < static_cast<int>(entries_.size()))
        return entries_[static_cast<std::size_t>(selected)];
    return filter_;
}

} // namespace qv::cond
