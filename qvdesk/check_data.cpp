// The check-data list: the copy of the watch list, its marks, order and
// deletions.
#include "qvdesk/check_data.h"

#include "qvbase/qvbase.h"
#include "qvbase/records.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace qv::desk {

namespace {

using hj = qv::base::rec::checkhjrec;
using jk = qv::base::rec::checkjkrec;

// The lookup kind (0 horses, 1 sires, 2 jockeys, 3 stables), record and
// name field of each watch kind ('1' to '4').
struct NameLookup {
    // The number entity_records expects, which is not the watch kind: jockeys are watch kind '2'
    // and lookup kind 2, but sires are '3' and 1.
    int kind;
    // The record length the field positions below belong to; names_of compares it with what the
    // lookup returned.
    int size;
    qv::Field code, name;
};
const NameLookup *lookup_of(char kind)
{
    namespace r = qv::base::rec;
    // Indexed by the watch kind less '1', so the rows must stay in that order even though the
    // lookup numbers run 0, 2, 1, 3.
    static const NameLookup kinds[4] = {
        {0, r::qvbumarec::kSize, r::qvbumarec::UMACD, r::qvbumarec::KBAMEI},
        {2, r::jockeyrec::kSize, r::jockeyrec::BKISYCD, r::jockeyrec::KISYU},
        {1, r::sirerec::kSize, r::sirerec::SYUBOCD, r::sirerec::TBAMEI},
        {3, r::stablerec::kSize, r::stablerec::BKYUSCD, r::stablerec::KYUSYA},
    };
    return kind >= '1' && kind <= '4' ? &kinds[kind - '1'] : nullptr;
}

// The names of the entities of a kind by code, in one statement per hundred
// codes rather than one per entry.
std::map<std::string, std::string> names_of(char kind, const std::vector<std::string> &codes)
{
    std::map<std::string, std::string> names;
    const NameLookup *l = lookup_of(kind);
    if (!l || codes.empty())
        return names;
    qv::Block found(qv::base::entity_records(l->kind, codes));
    // A block of another record size would put the code and name fields at the wrong places, so it
    // counts as nothing found.
    if (!found || found.record_size() != l->size)
        return names;
    for (int i = 0; i < found.count(); ++i) {
        const qv::ConstRecord r(found.record(i));
        // emplace keeps the first name if a code turns up twice.
        names.emplace(r.text(l->code), r.text(l->name));
    }
    return names;
}

// The 20-byte code field as the condition records are keyed.
std::string field_of(const CheckDataList::Item &item)
{
    // Uses bytes() where Item::code() uses text() on the same field. Condition lookups and
    // deletions take this form; the memo lookup and del_checkhj take code().
    return std::string(qv::ConstRecord(item.bytes).bytes(hj::CODE));
}

} // namespace

std::string CheckDataList::Item::code() const { return qv::ConstRecord(bytes).text(hj::CODE); }

// These are the lookup kinds of lookup_of written as characters, so sires and jockeys change
// places here too. An unknown kind gives 0, and has_memo then answers false without a lookup.
char CheckDataList::memo_letter(char kind)
{
    switch (kind) {
    case '1': return '0';
    case '2': return '2';
    case '3': return '1';
    case '4': return '3';
    default: return 0;
    }
}

// Works in three passes: copy the entries and gather their codes by kind, fill in the names one
// kind at a time, then build the rows. The rows come last because an entry without a name gets
// none.
bool CheckDataList::load()
{
    items_.clear();
    rows_.clear();
    qv::Block list(get_checkhj_all());
    const qv::Records<const hj> entries(list);
    if (entries.empty())
        return false;
    items_.resize(static_cast<std::size_t>(entries.size()));
    std::map<char, std::vector<std::string>> codes;
    for (int i = 0; i < entries.size(); ++i) {
        Item &item = items_[static_cast<std::size_t>(i)];
        // Only the watch entry is copied. The name has its own space behind it, from kEntrySize to
        // kItemSize, and is filled in below.
        std::memcpy(item.bytes, entries[i].data(), kEntrySize);
        if (const NameLookup *l = lookup_of(item.kind()))
            codes[item.kind()].push_back(item.code().substr(0, static_cast<std::size_t>(l->code.width)));
    }
    for (const auto &[kind, list] : codes) {
        const std::map<std::string, std::string> names = names_of(kind, list);
        // lookup_of cannot return null here, as codes holds only kinds that passed it above.
        const std::size_t width = static_cast<std::size_t>(lookup_of(kind)->code.width);
        for (Item &item : items_) {
            if (item.kind() != kind)
                continue;
            // The code is cut to the same width as when it was gathered; with another length the
            // map would not find it.
            auto it = names.find(item.code().substr(0, width));
            if (it != names.end())
                qv::cp932_copy(item.bytes + kEntrySize, kItemSize - kEntrySize, it->second);
        }
    }
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        const Item &item = items_[static_cast<std::size_t>(i)];
        // An entity no longer in the database is kept but not listed.
        if (!item.name().empty())
            rows_.push_back({i, has_conditions(item), has_memo(item)});
    }
    return true;
}

// Exactly one condition record must match. The mark is set by a class from '1' to '3', or by
// either the GOOD or the BAD flag being '1'; class '0' with both flags off counts as no
// conditions.
bool CheckDataList::has_conditions(const Item &item)
{
    qv::Block found(get_checkjk2code(field_of(item).c_str(), item.kind()));
    const qv::Records<const jk> records(found);
    if (records.size() != 1)
        return false;
    const qv::ConstRecord r = records[0];
    // A classification byte outside '0' to '3' is damaged and reads as none.
    const char c = r.byte(jk::CLASS);
    return (c >= '1' && c <= '3') || r.byte(jk::GOOD) == '1' || r.byte(jk::BAD) == '1';
}

bool CheckDataList::has_memo(const Item &item)
{
    const char letter = memo_letter(item.kind());
    if (!letter)
        return false;
    qv::Block memo(get_memo2code(item.code().c_str(), letter));
    return memo && memo.count() == 1;
}

// Changes only the shown marks; nothing is stored. A row outside the list is ignored.
void CheckDataList::set_marks(int row, bool conditions, bool memo)
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    rows_[static_cast<std::size_t>(row)].conditions = conditions;
    rows_[static_cast<std::size_t>(row)].memo = memo;
}

bool CheckDataList::sort(int column)
{
    if (column != 0 && column != 1)
        return false;
    // Each column remembers its own direction and flips it before sorting, so sorting by one
    // column does not disturb the other's next direction.
    int &order = column == 0 ? kind_order_ : name_order_;
    order = order ? 0 : 1;
    const bool descending = order == 1;
    auto less = [&](const Row &a, const Row &b) {
        const Item &x = items_[static_cast<std::size_t>(a.item)];
        const Item &y = items_[static_cast<std::size_t>(b.item)];
        int c;
        if (column == 0) {
            c = static_cast<unsigned char>(x.kind()) - static_cast<unsigned char>(y.kind());
        } else {
            // Bytes as unsigned values: the CP932 order of the names.
            c = std::strcmp(x.bytes + kEntrySize, y.bytes + kEntrySize);
        }
        return descending ? c > 0 : c < 0;
    };
    // Rows are sorted, not items, so the item indexes they hold stay valid. Being stable, a sort
    // by kind after one by name keeps the names in order within each kind.
    std::stable_sort(rows_.begin(), rows_.end(), less);
    return true;
}

// Returns the row to select next: removing the last of five (index 4) gives 3, and an emptied list
// gives -1. A row outside a list that still has rows is returned unchanged.
int CheckDataList::remove(int row)
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return rows_.empty() ? -1 : row;
    // Only marks the item; the stored entry stays until commit. This must precede the erase, after
    // which the same row number means the next item.
    item_of(row).bytes[0] = '1';
    rows_.erase(rows_.begin() + row);
    if (rows_.empty())
        return -1;
    return std::min(row, static_cast<int>(rows_.size()) - 1);
}

void CheckDataList::commit() const
{
    // Goes through the items, not the rows, since a removed entry no longer has a row.
    for (const Item &item : items_) {
        if (!item.deleted())
            continue;
        const std::string code = item.code();
        // Failures are not reported: the entry stays listed for next time.
        del_checkhj(code.c_str(), item.kind() - '0');
        // The conditions go along with the entry. This call takes the kind as its character, while
        // the one above takes it as a number ('3' as 3).
        del_checkjk2code(field_of(item).c_str(), item.kind());
    }
}

// The row is not checked, so it must be a listed one. The cut code is put in the caller's string,
// which outlives this call, and the request is made from that string rather than from the local
// copy.
OpenChild CheckDataList::open_request(int row, std::string &code) const
{
    const Item &item = item_of(row);
    const std::string full = item.code();
    switch (item.kind()) {
    case '1': code = full.substr(0, 7); return OpenChild::horse(code.c_str());
    case '2': code = full.substr(0, 5); return OpenChild::jockey(code.c_str());
    case '3': code = full.substr(0, 7); return OpenChild::sire(code.c_str());
    default: code = full.substr(0, 5); return OpenChild::stable(code.c_str());
    }
}

std::string CheckDataList::title() { return "チェックデータ"; }
std::string CheckDataList::tab() { return "一覧"; }
std::vector<CheckDataList::Column> CheckDataList::columns()
{
    return {{"種別", 36}, {"名前", 0}, {"条件", 36}, {"メモ", 36}};
}
std::string CheckDataList::mark(bool on) { return on ? "○" : ""; }
std::string CheckDataList::button(int id)
{
    switch (id) {
    case 1076: return "表示(&V)";
    case 1078: return "編集(&E)";
    case 1077: return "削除(&D)";
    case 1: return "OK";
    case 2: return "ｷｬﾝｾﾙ";
    default: return {};
    }
}

} // namespace qv::desk
