// The result rows of horse, sire, jockey and stable sets, and result rows
// turned into sets of another kind.
#include "cross_search.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace qvbase {

namespace {

namespace rr = qvrec::racerhrec;
namespace rm = qvrec::racermrec;
namespace row = qvrec::resultrowrec;

struct BlockFree {
    void operator()(void *block) const { release_data(block); }
};
using BlockPtr = std::unique_ptr<void, BlockFree>;

// The runs of members of a kind, from the kind's search start year on.
void *entity_rows(const void *members, int size, int width, const char *column, int run_code,
                  int year_index)
{
    RunSource source;
    source.width = width;
    source.column = column;
    source.run_code = run_code;
    source.order = 2; // the order of the runs of one code: date, then horse number descending
    source.bounds = start_bound(get_search_min_year(year_index));
    source.valid = [width](const char *code) { return valid_entity_code(code, width); };
    return build_rows(set_of(members, size), source);
}

// The records of codes, one lookup per code, in the codes' order; codes
// without a record (or whose lookup fails) are left out.
void *lookup_each(const std::vector<std::string> &codes, int record_size,
                  void *(*lookup)(const char *code))
{
    void *block = alloc_data(record_size, static_cast<int>(codes.size()));
    if (!block)
        return nullptr;
    int n = 0;
    for (const std::string &code : codes) {
        void *one = lookup(code.c_str());
        if (one && get_rec_size(one) > 0)
            std::memcpy(static_cast<char *>(block) + static_cast<std::size_t>(n++) * record_size, one,
                        static_cast<std::size_t>(record_size));
        release_data(one);
    }
    return cut_block(block, record_size, n);
}

// Race results of many races without the running data, read in batches: one
// per code that has a result, in the codes' order.
void *race_results_of(const std::vector<std::string> &codes)
{
    std::vector<std::string> valid;
    for (const std::string &code : codes)
        if (valid_race_code(code.c_str()) && code.compare(10, 2, "00") != 0)
            valid.push_back(code);
    qv::ReadScope snapshot;
    std::map<std::string, std::vector<char>, std::less<>> by_code;
    for (std::size_t at = 0; at < valid.size(); at += kCodesPerStatement) {
        std::size_t end = std::min(valid.size(), at + kCodesPerStatement);
        BlockPtr races(fetch_race_results(any_code_spec("racecd", valid, at, end)));
        if (!races)
            return nullptr;
        const char *p = static_cast<const char *>(races.get());
        for (int i = 0; i < get_rec_size(races.get()); ++i) {
            const char *r = p + static_cast<std::size_t>(i) * rm::kSize;
            by_code.emplace(std::string(r, 12), std::vector<char>(r, r + rm::kSize));
        }
    }
    void *block = alloc_data(rm::kSize, static_cast<int>(by_code.size()));
    if (!block)
        return nullptr;
    int n = 0;
    for (const std::string &code : valid) {
        auto it = by_code.find(code);
        if (it == by_code.end())
            continue;
        std::memcpy(static_cast<char *>(block) + static_cast<std::size_t>(n++) * rm::kSize,
                    it->second.data(), rm::kSize);
        by_code.erase(it);
    }
    return block;
}

// The records of the distinct codes of a slot of the rows, in ascending code
// order, by the kind's lookup.
void *collect_other_records(const void *rows, int slot_off, int slot_width, int record_size,
                            const std::function<void *(const std::vector<std::string> &)> &lookup)
{
    Set r = set_of(rows, row::kSize);
    std::vector<std::string> codes;
    for (int i = 0; i < r.count; ++i)
        codes.emplace_back(r.at(i) + slot_off, static_cast<std::size_t>(slot_width));
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return lookup(codes);
}

} // namespace

} // namespace qvbase

using namespace qvbase;

extern "C" {

void *get_uma2dt(const void *horses)
{
    return entity_rows(horses, kHorseSize, 7, "umacd", rr::UMACD.off, 0);
}

void *get_sire2dt(const void *sires)
{
    return entity_rows(sires, kSireSize, 7, "syubocd", rr::SYUBOCD.off, 1);
}

void *get_jockey2dt(const void *jockeys)
{
    return entity_rows(jockeys, kJockeySize, 5, "bkisycd", rr::BKISYCD.off, 2);
}

void *get_stable2dt(const void *stables)
{
    return entity_rows(stables, kStableSize, 5, "bkyuscd", rr::BKYUSCD.off, 3);
}

void *get_otherdata(const void *rows, unsigned kind)
{
    if (!rows)
        return nullptr;
    auto each = [](int size, void *(*lookup)(const char *)) {
        return [size, lookup](const std::vector<std::string> &codes) {
            return lookup_each(codes, size, lookup);
        };
    };
    switch (kind) {
    case 0:
        return collect_other_records(rows, row::UMACD.off, 7, kHorseSize, each(kHorseSize, get_uma2code));
    case 1:
        return collect_other_records(rows, row::SYUBOCD.off, 7, kSireSize, each(kSireSize, get_sire2code));
    case 2:
        return collect_other_records(rows, row::BKISYCD.off, 5, kJockeySize,
                                     each(kJockeySize, get_jockey2code));
    case 3:
        return collect_other_records(rows, row::BKYUSCD.off, 5, kStableSize,
                                     each(kStableSize, get_stable2code));
    case 4:
        return collect_other_records(rows, row::RACECD.off, 12, rm::kSize, race_results_of);
    case 5: {
        Set r = set_of(rows, row::kSize);
        void *block = alloc_data(rr::kSize, r.count);
        if (!block)
            return nullptr;
        for (int i = 0; i < r.count; ++i)
            std::memcpy(static_cast<char *>(block) + static_cast<std::size_t>(i) * rr::kSize,
                        r.at(i) + row::RUNNER.off, rr::kSize);
        return block;
    }
    default:
        return nullptr;
    }
}

} // extern "C"
