// What the search classes share (namespace qv::model): the result rows made
// from a result block, the kept condition of the entity searches and the
// graded-race name lists.
#include "qvmodel/search/search_internal.h"

#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/objects/internal.h"

#include <algorithm>
#include <cstring>

namespace qv::model {

namespace {

using rn = qv::base::rec::racenamerec;
using rm = qv::base::rec::racermrec;

// The order of ZRaceList rows: by date, then by race code byte by byte.
bool row_less(std::string_view a, std::string_view b)
{
    // The dates are compared as numbers, so the code bytes decide only between races of the same
    // day.
    int da = ConstRecord(a.data()).number(RaceCode::DATE), db = ConstRecord(b.data()).number(RaceCode::DATE);
    if (da != db)
        return da < db;
    // Where plain char is signed, a byte of 0x80 or above would sort before the digits; the casts
    // give the same order on every platform.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

} // namespace

void report(ZHorseDB *db, int code)
{
    if (db)
        db->seterror(code, "", 0);
}

void add_condition(Block &kept, const _tagSCMD *given, int reset)
{
    if (reset)
        kept.reset();
    // After a reset, or on the first call, there is nothing to join with, so a copy of the given
    // condition becomes the kept one.
    if (!kept) {
        kept.reset(dup_data(given));
        return;
    }
    // The joined block is built while the old one still exists, so a null result leaves the kept
    // condition as it was.
    if (_tagSCMD *joined = add_cmd(static_cast<const _tagSCMD *>(kept.get()), given))
        kept.reset(joined);
}

// ---- Race rows -------------------------------------------------------------------------

void RaceRows::clear()
{
    codes_.clear();
    index_.clear();
    rows_.clear();
    races_.reset();
}

void RaceRows::take_codes(const std::vector<const char *> &records, bool sorted)
{
    // Clearing comes before the copying and may free the held block, so the record pointers must
    // not lead into a block that only this object holds.
    clear();
    codes_.resize(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        std::memcpy(codes_[i].data(), records[i], kCodeSize);
    rows_.resize(codes_.size());
    if (sorted)
        sort_rows();
}

void RaceRows::take_records(std::shared_ptr<const Block> races, bool sorted)
{
    // The parameter is a share of its own, so the block survives this even when it is the one
    // already held. A null block or one of another record size leaves no rows.
    clear();
    if (!races || races->record_size() != rm::kSize)
        return;
    int n = races->count();
    codes_.resize(static_cast<std::size_t>(n));
    index_.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::memcpy(codes_[static_cast<std::size_t>(i)].data(), races->record(i), kCodeSize);
        index_[static_cast<std::size_t>(i)] = i;
    }
    // One empty slot per code: the slots stay null until row() fills them.
    rows_.resize(codes_.size());
    races_ = std::move(races);
    if (sorted)
        sort_rows();
}

void RaceRows::sort_rows()
{
    // The lookups give most results in this order already.
    std::vector<int> order(codes_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // Only a list of positions is sorted. rows_ is not reordered with the codes, so sorting must
    // happen before any row is made.
    auto less = [&](int a, int b) { return row_less(code(a), code(b)); };
    if (std::is_sorted(order.begin(), order.end(), less))
        return;
    std::stable_sort(order.begin(), order.end(), less);
    std::vector<Code> codes(codes_.size());
    std::vector<int> index(index_.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        codes[k] = codes_[static_cast<std::size_t>(order[k])];
        // index_ is empty for a result taken as codes; otherwise it must move with the codes, or
        // rows would read another race's record.
        if (!index_.empty())
            index[k] = index_[static_cast<std::size_t>(order[k])];
    }
    codes_.swap(codes);
    index_.swap(index);
}

bool RaceRows::fill_page(int i)
{
    // With 250 rows, i = 130 gives rows 100 to 199 and i = 230 gives rows 200 to 249.
    int first = i / kPage * kPage, last = std::min(count(), first + kPage);
    std::vector<std::string> wanted;
    for (int k = first; k < last; ++k)
        if (!rows_[static_cast<std::size_t>(k)])
            wanted.emplace_back(code(k));
    Block races(base::races_of_codes(wanted, kRaceRowFields));
    // No slot has been touched yet, so a later call asks for the same codes again.
    if (!races || races.record_size() != rm::kSize) {
        report(db_, 1002);
        return false;
    }
    // The records come in the order of the codes asked, one per race found.
    int at = 0;
    std::array<char, rm::kSize> alone;
    for (int k = first; k < last; ++k) {
        auto &row = rows_[static_cast<std::size_t>(k)];
        if (row)
            continue;
        const char *record = nullptr;
        // The position advances only on a match. Asked for A, B, C and given A, C, row B finds C
        // waiting and takes the blank record, then row C matches it.
        if (at < races.count() && code(k) == std::string_view(races.record(at), kCodeSize)) {
            record = races.record(at++);
        } else {
            alone.fill(' ');
            std::memcpy(alone.data(), code(k).data(), kCodeSize);
            record = alone.data();
        }
        row = std::make_unique<ZRaceList>(db_, reinterpret_cast<const _tagRACERMREC *>(record), false);
    }
    return true;
}

ZRaceList *RaceRows::row(int i)
{
    if (i < 0 || i >= count())
        return nullptr;
    auto &made = rows_[static_cast<std::size_t>(i)];
    if (made)
        return made.get();
    try {
        if (races_) {
            made = std::make_unique<ZRaceList>(
                db_, reinterpret_cast<const _tagRACERMREC *>(races_->record(index_[static_cast<std::size_t>(i)])),
                false);
        } else if (!fill_page(i)) {
            return nullptr;
        }
    } catch (const std::bad_alloc &) {
        // Rows of the page made before memory ran out stay in their slots, and the next attempt
        // skips them.
        report(db_, 1003);
        return nullptr;
    }
    return made.get();
}

void RaceRows::erase(int i)
{
    if (i < 0 || i >= count())
        return;
    auto at = static_cast<std::ptrdiff_t>(i);
    codes_.erase(codes_.begin() + at);
    // Later rows move down one position, but only their pointers move, so row objects already
    // handed out keep their addresses.
    rows_.erase(rows_.begin() + at);
    if (!index_.empty())
        index_.erase(index_.begin() + at);
}

int GradedNames::load()
{
    if (block_)
        return 0;
    Block names(get_racename());
    if (!names)
        return -1;
    // An empty result is not held, so the next call looks the names up again.
    if (names.count() == 0 || names.record_size() != rn::kSize)
        return 0;
    block_ = std::move(names);
    return 1;
}

void GradedNames::clear()
{
    // The selection is left alone, so count() then gives 0 rather than -1.
    for (std::vector<const char *> &list : lists_)
        list.clear();
}

void GradedNames::rebuild()
{
    // The lists hold pointers into block_, and without emptying them first a repeated call would
    // enter each name twice.
    clear();
    for (int i = 0; i < block_.count(); ++i) {
        const char *entry = block_.record(i);
        char grade = ConstRecord(entry).byte(rn::GRADE);
        // This check also keeps the subscript within the three lists.
        if (grade >= '0' && grade <= '2')
            lists_[grade - '0'].push_back(entry);
    }
}

int GradedNames::select(int grade)
{
    // Grade 1 selects list 0. The upper bound is not checked here, so callers must pass at most 3.
    selected_ = grade - 1;
    return count();
}

int GradedNames::count() const { return selected_ < 0 ? -1 : static_cast<int>(lists_[selected_].size()); }

const char *GradedNames::entry(int i) const
{
    // Without a selection count() is -1, so every index fails the test before lists_ is
    // subscripted.
    return i >= 0 && i < count() ? lists_[selected_][static_cast<std::size_t>(i)] : nullptr;
}

std::string GradedNames::name(int i) const
{
    const char *e = entry(i);
    // The name is NUL-padded within its 31 bytes.
    return e ? ZUtil::delendspc(e, rn::TOKU15.width + rn::NUL.width) : "";
}

} // namespace qv::model
