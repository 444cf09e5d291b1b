// The result rows of horse, sire, jockey and stable sets, and result rows
// turned into sets of another kind.
#include "qvbase/lookups/cross_search.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

namespace qv::base {

namespace {

using rr = qv::base::rec::racerhrec;
using rm = qv::base::rec::racermrec;
using row = qv::base::rec::resultrowrec;
using hr = qv::base::rec::qvbumarec;
using sr = qv::base::rec::sirerec;
using jr = qv::base::rec::jockeyrec;
using st = qv::base::rec::stablerec;

// The runs of members of a kind, from the kind's search start year on: the
// runs whose field run_code holds the member's code (its field code).
void *entity_rows(const void *members, int size, qv::Field code, const char *column, qv::Field run_code, int year_index)
{
    RunSource source;
    source.member_code = code;
    source.column = column;
    source.run_code = run_code;
    source.order = 2; // the order of the runs of one code: date, then horse number descending
    source.from_date = start_date(year_index);
    source.valid = [width = code.width](const char *text) { return valid_entity_code(text, width); };
    return build_rows(set_of(members, size), source);
}

// The records of distinct ascending codes, read in batches by the kind's
// fetch: one per code that has a record, in the codes' order. The fetch
// applies what the kind's lookup by code applies (ages, stale counts).
struct RecordSource {
    int record_size;
    qv::Field code; // the record's own code
    std::function<bool(const char *code)> valid;
    const char *column;
    std::function<void *(std::string_view spec, const BoundWhere *where)> fetch;
};

void *records_of_codes(const std::vector<std::string> &codes, const RecordSource &source)
{
    std::vector<std::string> wanted;
    for (const std::string &code : codes)
        if (source.valid(code.c_str()))
            wanted.push_back(code);
    const int size = source.record_size;
    qv::ReadScope snapshot;
    std::map<std::string, std::vector<char>, std::less<>> by_code;
    BoundWhere where{any_code_clause(source.column), {}};
    for (std::size_t at = 0; at < wanted.size(); at += kCodesPerStatement) {
        where.args = batch_of(wanted, at, std::min(wanted.size(), at + kCodesPerStatement));
        qv::Block found(source.fetch("", &where));
        if (!found)
            return nullptr;
        const char *p = static_cast<const char *>(found.get());
        for (int i = 0; i < get_rec_size(found.get()); ++i) {
            const char *r = p + static_cast<std::size_t>(i) * size;
            by_code.emplace(qv::ConstRecord(r).bytes(source.code), std::vector<char>(r, r + size));
        }
    }
    void *block = alloc_data(size, static_cast<int>(by_code.size()));
    if (!block)
        return nullptr;
    int n = 0;
    for (const std::string &code : wanted) {
        auto it = by_code.find(code);
        if (it == by_code.end())
            continue;
        std::memcpy(static_cast<char *>(block) + static_cast<std::size_t>(n++) * size, it->second.data(),
                    static_cast<std::size_t>(size));
        by_code.erase(it);
    }
    return cut_block(block, size, n);
}

// The records of the distinct codes of a slot of the rows, in ascending code
// order; codes without a record are left out. A slot holds the code (as wide
// as the record's own) and then zero bytes.
void *collect_other_records(const void *rows, qv::Field slot, const RecordSource &source)
{
    Set r = set_of(rows, row::kSize);
    std::vector<std::string> codes;
    for (int i = 0; i < r.count; ++i)
        codes.emplace_back(qv::ConstRecord(r.at(i)).bytes(slot).substr(0, static_cast<std::size_t>(source.code.width)));
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return records_of_codes(codes, source);
}

bool valid_horse_or_sire(const char *code) { return valid_entity_code(code, 7); }
bool valid_person(const char *code) { return valid_entity_code(code, 5); }
bool valid_one_race(const char *code)
{
    return valid_race_code(code) && qv::ConstRecord(code).bytes(qv::RaceCode::RACE) != "00";
}

void *other_records(const void *rows, unsigned kind)
{
    switch (kind) {
    case 0:
        return collect_other_records(rows, row::UMACD,
                                     {kHorseSize, hr::UMACD, valid_horse_or_sire, "umacd", fetch_uma});
    case 1:
        return collect_other_records(rows, row::SYUBOCD,
                                     {kSireSize, sr::SYUBOCD, valid_horse_or_sire, "syubocd", fetch_sire});
    case 2:
        return collect_other_records(rows, row::BKISYCD,
                                     {kJockeySize, jr::BKISYCD, valid_person, "bkisycd", fetch_jockey});
    case 3:
        return collect_other_records(rows, row::BKYUSCD,
                                     {kStableSize, st::BKYUSCD, valid_person, "bkyuscd", fetch_stable});
    case 4:
        return collect_other_records(rows, row::RACECD,
                                     {rm::kSize, rm::RACECD, valid_one_race, "racecd", fetch_race_results});
    case 5: {
        Set r = set_of(rows, row::kSize);
        void *block = alloc_data(rr::kSize, r.count);
        if (!block)
            return nullptr;
        qv::Records<rr> out(block);
        for (int i = 0; i < out.size(); ++i) {
            std::string_view runner = qv::ConstRecord(r.at(i)).bytes(row::RUNNER);
            std::copy(runner.begin(), runner.end(), out[i].data());
        }
        return block;
    }
    default: return nullptr;
    }
}

} // namespace

void *races_of_codes(const std::vector<std::string> &codes, std::span<const qv::Field> fields)
{
    return no_throw(
        [&] {
            auto fetch = [fields](std::string_view spec, const BoundWhere *where) {
                return fetch_race_results_of(spec, fields, where);
            };
            return records_of_codes(codes, {rm::kSize, rm::RACECD, valid_one_race, "racecd", fetch});
        },
        nullptr);
}

void *entity_records(int kind, const std::vector<std::string> &codes)
{
    return no_throw(
        [&]() -> void * {
            // records_of_codes gives a repeated code's record once.
            const std::vector<std::string> &distinct = codes;
            switch (kind) {
            case 0: return records_of_codes(distinct, {kHorseSize, hr::UMACD, valid_horse_or_sire, "umacd", fetch_uma});
            case 1:
                return records_of_codes(distinct, {kSireSize, sr::SYUBOCD, valid_horse_or_sire, "syubocd", fetch_sire});
            case 2:
                return records_of_codes(distinct, {kJockeySize, jr::BKISYCD, valid_person, "bkisycd", fetch_jockey});
            case 3:
                return records_of_codes(distinct, {kStableSize, st::BKYUSCD, valid_person, "bkyuscd", fetch_stable});
            default: return nullptr;
            }
        },
        nullptr);
}

} // namespace qv::base

using namespace qv::base;

extern "C" {

void *get_uma2dt(const void *horses)
{
    return no_throw([&] { return entity_rows(horses, kHorseSize, hr::UMACD, "umacd", rr::UMACD, 0); }, nullptr);
}

void *get_sire2dt(const void *sires)
{
    return no_throw([&] { return entity_rows(sires, kSireSize, sr::SYUBOCD, "syubocd", rr::SYUBOCD, 1); }, nullptr);
}

void *get_jockey2dt(const void *jockeys)
{
    return no_throw([&] { return entity_rows(jockeys, kJockeySize, jr::BKISYCD, "bkisycd", rr::BKISYCD, 2); }, nullptr);
}

void *get_stable2dt(const void *stables)
{
    return no_throw([&] { return entity_rows(stables, kStableSize, st::BKYUSCD, "bkyuscd", rr::BKYUSCD, 3); }, nullptr);
}

void *get_otherdata(const void *rows, unsigned kind)
{
    if (!rows)
        return nullptr;
    return no_throw([&] { return other_records(rows, kind); }, nullptr);
}

} // extern "C"
