// The cross search: one result set narrowed by another through the stored
// runs, the result rows of the members of a set, and the conversions of
// result rows into sets of another kind.
//
// The input blocks are never changed: every sort works on keys or copies, so
// a caller that keeps pointers into its blocks reads the same records after
// the call.
#include "cross_search.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

namespace qv::base {

namespace {

using rr = qv::base::rec::racerhrec;
using rm = qv::base::rec::racermrec;
using row = qv::base::rec::resultrowrec;

std::string_view view(const char *p, int width) { return {p, static_cast<std::size_t>(width)}; }

// Where a row holds a code: offset and width.
struct Slot {
    int off, width;
};

// A sorted list of distinct codes, for binary search.
class CodeSet {
public:
    // add() only appends. seal() must run after the last add() and before the first has(), because
    // the binary search needs sorted codes.
    void add(std::string_view code) { codes_.emplace_back(code); }
    void seal()
    {
        std::sort(codes_.begin(), codes_.end());
        codes_.erase(std::unique(codes_.begin(), codes_.end()), codes_.end());
    }
    bool has(std::string_view code) const { return std::binary_search(codes_.begin(), codes_.end(), code); }

private:
    std::vector<std::string> codes_;
};

CodeSet codes_of_set(const Set &set, const Key &key)
{
    CodeSet codes;
    for (int i = 0; i < set.count; ++i)
        codes.add(key.of(set.at(i)));
    codes.seal();
    return codes;
}

CodeSet codes_of_rows(const Set &rows, Slot slot)
{
    CodeSet codes;
    for (int i = 0; i < rows.count; ++i)
        codes.add(view(rows.at(i) + slot.off, slot.width));
    codes.seal();
    return codes;
}

int index_of_row(const char *r)
{
    std::int32_t index;
    // The index sits at a byte offset inside a character record, so it is copied out instead of
    // being read through an int pointer, which could be misaligned.
    std::memcpy(&index, r + row::INDEX.off, 4);
    return index;
}

} // namespace

// A key may join two separate parts of a record. With widths 4 and 2, "2004" and "05" become
// "200405". Keys are compared as whole strings, so both sides of a relation must build them with
// the same total width and order.
std::string Key::of(const char *record) const
{
    std::string key(record + off, static_cast<std::size_t>(width));
    if (width2 > 0)
        key.append(record + off2, static_cast<std::size_t>(width2));
    return key;
}

Set set_of(const void *block, int record_size)
{
    return {static_cast<const char *>(block), block ? get_rec_size(block) : 0, record_size};
}

// Expects one flag for each member of a. The flags are counted first so that the block has exactly
// the size the copy loop fills. Members keep their order, and duplicates in a stay duplicates.
void *select_members(const Set &a, const std::vector<bool> &selected)
{
    int n = static_cast<int>(std::count(selected.begin(), selected.end(), true));
    void *block = alloc_data(a.size, n);
    if (!block)
        return nullptr;
    char *out = static_cast<char *>(block);
    for (int i = 0; i < a.count; ++i)
        if (selected[static_cast<std::size_t>(i)]) {
            std::memcpy(out, a.at(i), static_cast<std::size_t>(a.size));
            out += a.size;
        }
    return block;
}

void *relate_by_key(const Set &a, const Key &key_a, const Set &b, const Key &key_b)
{
    return no_throw(
        [&]() -> void * {
            // No match is an empty block with a's record size. Null is left for failures,
            // including an exception caught by no_throw.
            if (a.count == 0 || b.count == 0)
                return alloc_data(a.size, 0);
            CodeSet codes = codes_of_set(b, key_b);
            std::vector<bool> selected(static_cast<std::size_t>(a.count));
            for (int i = 0; i < a.count; ++i)
                selected[static_cast<std::size_t>(i)] = codes.has(key_a.of(a.at(i)));
            return select_members(a, selected);
        },
        nullptr);
}

void *relate_sires_of_horses(const Set &sires, const Set &horses)
{
    return no_throw(
        [&]() -> void * {
            if (sires.count == 0 || horses.count == 0)
                return alloc_data(sires.size, 0);
            // Sire code -> the first member with it; each sire is taken once, in the
            // order in which the horses first name it.
            std::map<std::string, int> first;
            // Going backwards lets the lowest index be written last. If members 0 and 3 share a
            // code, 3 is stored first and then replaced by 0.
            for (int i = sires.count - 1; i >= 0; --i)
                first[std::string(sires.at(i), 7)] = i;
            std::vector<int> order;
            for (int h = 0; h < horses.count; ++h) {
                auto it = first.find(std::string(horses.at(h) + qv::base::rec::qvbumarec::SYUBOCD.off, 7));
                if (it == first.end() || it->second < 0)
                    continue;
                order.push_back(it->second);
                // The -1 marks the sire as taken, so later horses with the same code add nothing
                // and order holds each index once.
                it->second = -1;
            }
            void *block = alloc_data(sires.size, static_cast<int>(order.size()));
            if (!block)
                return nullptr;
            for (std::size_t k = 0; k < order.size(); ++k)
                std::memcpy(static_cast<char *>(block) + k * static_cast<std::size_t>(sires.size), sires.at(order[k]),
                            static_cast<std::size_t>(sires.size));
            return block;
        },
        nullptr);
}

void *relate_through_rows_of_a(const Set &a, RowBuilder rows_of_a, const Set &b, const Key &key_b, int slot_off,
                               int slot_width)
{
    return no_throw(
        [&]() -> void * {
            if (a.count == 0 || b.count == 0)
                return alloc_data(a.size, 0);
            qv::Block rows(rows_of_a(a.block()));
            if (!rows)
                return nullptr;
            CodeSet codes = codes_of_set(b, key_b);
            Set r = set_of(rows.get(), row::kSize);
            std::vector<bool> selected(static_cast<std::size_t>(a.count));
            for (int i = 0; i < r.count; ++i) {
                int member = index_of_row(r.at(i));
                // The row's index points back to the member of a it was built for. It is
                // range-checked before it is used as a subscript, and a member already selected by
                // an earlier row needs no further search.
                if (member < 0 || member >= a.count || selected[static_cast<std::size_t>(member)])
                    continue;
                if (codes.has(view(r.at(i) + slot_off, slot_width)))
                    selected[static_cast<std::size_t>(member)] = true;
            }
            return select_members(a, selected);
        },
        nullptr);
}

// The reverse of relate_through_rows_of_a: the rows belong to b, so their index is not used. Only
// the codes in the slot count, and the key of each member of a is looked up among them. The slot
// must be as wide as key_a, or no string can match.
void *relate_through_rows_of_b(const Set &a, const Key &key_a, const Set &b, RowBuilder rows_of_b, int slot_off,
                               int slot_width)
{
    return no_throw(
        [&]() -> void * {
            if (a.count == 0 || b.count == 0)
                return alloc_data(a.size, 0);
            qv::Block rows(rows_of_b(b.block()));
            if (!rows)
                return nullptr;
            CodeSet codes = codes_of_rows(set_of(rows.get(), row::kSize), {slot_off, slot_width});
            std::vector<bool> selected(static_cast<std::size_t>(a.count));
            for (int i = 0; i < a.count; ++i)
                selected[static_cast<std::size_t>(i)] = codes.has(key_a.of(a.at(i)));
            return select_members(a, selected);
        },
        nullptr);
}

// Unlike select_members, this returns the matching race codes sorted and without duplicates, not
// in the order of the input. Races must be a set of 12-byte race codes, since the block is
// allocated with races.size but filled in steps of 12.
void *relate_races(const Set &races, const Set &b, const Key &key_b, int slot_off, int slot_width)
{
    return no_throw(
        [&]() -> void * {
            if (races.count == 0 || b.count == 0)
                return alloc_data(races.size, 0);
            qv::Block rows(get_race2dt(races.block()));
            if (!rows)
                return nullptr;
            CodeSet codes = codes_of_set(b, key_b);
            Set r = set_of(rows.get(), row::kSize);
            std::vector<std::string> found;
            for (int i = 0; i < r.count; ++i) {
                int member = index_of_row(r.at(i));
                if (member >= 0 && member < races.count && codes.has(view(r.at(i) + slot_off, slot_width)))
                    found.emplace_back(races.at(member), 12);
            }
            std::sort(found.begin(), found.end());
            found.erase(std::unique(found.begin(), found.end()), found.end());
            void *block = alloc_data(races.size, static_cast<int>(found.size()));
            if (!block)
                return nullptr;
            for (std::size_t k = 0; k < found.size(); ++k)
                std::memcpy(static_cast<char *>(block) + k * 12, found[k].data(), 12);
            return block;
        },
        nullptr);
}

// ---- Result rows ---------------------------------------------------------------

std::string any_code_spec(const char *column, const std::vector<std::string> &codes, std::size_t begin, std::size_t end)
{
    std::string spec;
    for (std::size_t k = begin; k < end; ++k) {
        // One code gives "racecd=A". Three give "racecd+(=A&racecd+O=B&racecd+O)=C": the first
        // term opens the bracket and the last closes it. The single code is tested first because
        // it is both first and last.
        const char *ops = end - begin == 1 ? "" : k == begin ? "+(" : k + 1 == end ? "+O)" : "+O";
        spec += (k == begin ? "" : "&") + std::string(column) + ops + "=" + codes[k];
    }
    return spec;
}

// The groups hold pointers into the runs block, not copies, so the block must outlive the map.
// Within a group the runs keep the order in which they were fetched.
std::map<std::string, std::vector<const char *>, std::less<>> group_runs(const void *runs, int code_off, int code_width)
{
    std::map<std::string, std::vector<const char *>, std::less<>> groups;
    const char *p = static_cast<const char *>(runs);
    for (int i = 0; i < get_rec_size(runs); ++i) {
        const char *r = p + static_cast<std::size_t>(i) * rr::kSize;
        groups[std::string(r + code_off, static_cast<std::size_t>(code_width))].push_back(r);
    }
    return groups;
}

void *build_rows(const Set &members, const RunSource &source)
{
    return no_throw(
        [&]() -> void * {
            // Without members the result is null, not an empty block, so the relate functions test
            // for empty sets before they ask for rows.
            if (members.count == 0)
                return nullptr;
            qv::ReadScope snapshot;
            // The distinct codes that can have runs, read in batches; each batch
            // keeps the order a lookup of one code gives.
            std::vector<std::string> codes;
            for (int j = 0; j < members.count; ++j) {
                const char *code = members.at(j) + source.member_code;
                if (source.valid(code))
                    codes.emplace_back(code, static_cast<std::size_t>(source.width));
            }
            std::sort(codes.begin(), codes.end());
            codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
            std::vector<qv::Block> batches;
            std::map<std::string, std::vector<const char *>, std::less<>> runs_of;
            for (std::size_t at = 0; at < codes.size(); at += kCodesPerStatement) {
                std::size_t end = std::min(codes.size(), at + kCodesPerStatement);
                std::string spec = any_code_spec(source.column, codes, at, end);
                if (!source.bounds.empty())
                    spec += "&" + source.bounds;
                qv::Block runs(fetch_runner_results(spec, QVB_QUERY_RUNNER_RESULT, source.order));
                if (!runs)
                    return nullptr;
                // A plain assignment is enough because the codes are distinct: all runs of one
                // code come from a single batch, and no earlier list is replaced.
                for (auto &[code, list] : group_runs(runs.get(), source.run_code, source.width))
                    runs_of[code] = std::move(list);
                // Keeps the fetched block alive until the rows are written, as runs_of points into
                // it.
                batches.push_back(std::move(runs));
            }
            // The total must follow the same tests as the copy loop below, or that loop would
            // write past the block. Members A, B, A with two runs for A and one for B need 2 + 1 +
            // 2 = 5 rows, as a repeated member gets its own rows.
            std::size_t total = 0;
            for (int j = 0; j < members.count; ++j) {
                auto it = runs_of.find(view(members.at(j) + source.member_code, source.width));
                if (it != runs_of.end() && source.valid(members.at(j) + source.member_code))
                    total += it->second.size();
            }
            void *block = alloc_data(row::kSize, static_cast<int>(total));
            if (!block)
                return nullptr;
            std::memset(block, 0, total * row::kSize);
            char *out = static_cast<char *>(block);
            for (int j = 0; j < members.count; ++j) {
                const char *code = members.at(j) + source.member_code;
                if (!source.valid(code))
                    continue;
                auto it = runs_of.find(view(code, source.width));
                if (it == runs_of.end())
                    continue;
                for (const char *run : it->second) {
                    // The position of the member in the input set, which index_of_row reads back
                    // to find the record a row belongs to.
                    std::int32_t index = j;
                    std::memcpy(out + row::INDEX.off, &index, 4);
                    std::memcpy(out + row::UMACD.off, run + rr::UMACD.off, 7);
                    std::memcpy(out + row::SYUBOCD.off, run + rr::SYUBOCD.off, 7);
                    std::memcpy(out + row::BKISYCD.off, run + rr::BKISYCD.off, 5);
                    std::memcpy(out + row::BKYUSCD.off, run + rr::BKYUSCD.off, 5);
                    std::memcpy(out + row::RACECD.off, run + rr::RACECD.off, 12);
                    std::memcpy(out + row::RUNNER.off, run, rr::kSize);
                    out += row::kSize;
                }
            }
            return block;
        },
        nullptr);
}

// Builds the date term for a year: 2004 gives "negahi+>>I=20040101". A year outside 1 to 9999
// gives an empty string, for which build_rows adds no bound.
std::string start_bound(int year)
{
    if (year <= 0 || year > 9999)
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "negahi+>>I=%04d0101", year);
    return text;
}

} // namespace qv::base

using namespace qv::base;

extern "C" {

void *get_race2dt(const void *codes)
{
    return qv::no_throw(
        [&]() -> void * {
            RunSource source;
            // The race code stands at the start of the record, so its offset is 0. No bounds are
            // set, so the runs are picked by race code alone.
            source.member_code = 0;
            source.width = 12;
            source.column = "racecd";
            source.run_code = rr::RACECD.off;
            source.order = 0;
            source.valid = [](const char *code) { return valid_race_code(code); };
            return build_rows(set_of(codes, qv::base::rec::racecoderec::kSize), source);
        },
        nullptr);
}

void *get_racecode2race(const void *codes)
{
    return qv::no_throw(
        [&]() -> void * {
            Set set = set_of(codes, qv::base::rec::racecoderec::kSize);
            // Sized for the case that every code finds a race, then cut to the n records really
            // filled.
            void *block = alloc_data(rm::kSize, set.count);
            if (!block)
                return nullptr;
            int n = 0;
            for (int i = 0; i < set.count; ++i) {
                std::string code(set.at(i), 12);
                void *races = get_race2code_1_ex(code.c_str(), 0);
                // Only the first record of a lookup is copied. n grows only here, so a code
                // without a race leaves no gap: if the second of three codes finds nothing, the
                // third race lands in place 1.
                if (races && get_rec_size(races) > 0)
                    std::memcpy(static_cast<char *>(block) + static_cast<std::size_t>(n++) * rm::kSize, races,
                                rm::kSize);
                release_data(races);
            }
            return cut_block(block, rm::kSize, n);
        },
        nullptr);
}

} // extern "C"
