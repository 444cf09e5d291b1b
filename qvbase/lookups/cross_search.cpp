// The cross search: one result set narrowed by another through the stored
// runs, the result rows of the members of a set, and the conversions of
// result rows into sets of another kind.
//
// The input blocks are never changed: every sort works on keys or copies, so
// a caller that keeps pointers into its blocks reads the same records after
// the call.
#include "qvbase/lookups/cross_search.h"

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
using rcd = qv::base::rec::racecoderec;
using hr = qv::base::rec::qvbumarec;
using sr = qv::base::rec::sirerec;

// A sorted list of distinct codes, for binary search.
class CodeSet {
public:
    // Appends without sorting or checking for duplicates, so adding is cheap and the order of the
    // calls does not matter.
    void add(std::string_view code) { codes_.emplace_back(code); }
    // Must run after the last add and before the first has: the binary search needs sorted codes,
    // and unique drops equal codes only when they stand next to each other.
    void seal()
    {
        std::sort(codes_.begin(), codes_.end());
        codes_.erase(std::unique(codes_.begin(), codes_.end()), codes_.end());
    }
    // Compares whole byte strings, trailing blanks included: "123" does not match "123  ". Both
    // sides therefore have to come from fields of the same width.
    bool has(std::string_view code) const { return std::binary_search(codes_.begin(), codes_.end(), code); }

private:
    std::vector<std::string> codes_;
};

// Returns the set already sealed, ready for has. The codes are copied out of the records, so the
// set does not depend on the block afterwards.
CodeSet codes_of_set(const Set &set, const Key &key)
{
    CodeSet codes;
    for (int i = 0; i < set.count; ++i)
        codes.add(key.of(set.at(i)));
    codes.seal();
    return codes;
}

} // namespace

// Joins the two parts without a separator, so two keys match only if both were built from fields
// of the same widths in the same order.
std::string Key::of(const char *record) const
{
    qv::ConstRecord r(record);
    std::string key(r.bytes(field));
    if (second.width > 0)
        key.append(r.bytes(second));
    return key;
}

// The set only borrows the block, which must outlive it. The record size is taken on trust from
// the caller, and at() steps by it, so it has to be the size of the records the block really
// holds.
Set set_of(const void *block, int record_size)
{
    return {static_cast<const char *>(block), block ? get_rec_size(block) : 0, record_size};
}

// The flags run parallel to the members of a, so there must be one for each. Their true count
// sizes the block and the same flags drive the copy: with flags 1, 0, 1 two records are allocated
// and members 0 and 2 are written one after the other.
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
            // With either side empty nothing can match. The answer is an empty block and not null,
            // which leaves null to mean failure.
            if (a.count == 0 || b.count == 0)
                return alloc_data(a.size, 0);
            CodeSet codes = codes_of_set(b, key_b);
            std::vector<bool> selected(static_cast<std::size_t>(a.count));
            // Members are tested by position, so two members of a with the same key are both kept.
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
            // Walks backwards so that the lowest index is written last and stays: for a code held
            // by members 2 and 5, 5 is stored first and then replaced by 2.
            for (int i = sires.count - 1; i >= 0; --i)
                first[std::string(qv::ConstRecord(sires.at(i)).bytes(sr::SYUBOCD))] = i;
            std::vector<int> order;
            for (int h = 0; h < horses.count; ++h) {
                auto it = first.find(std::string(qv::ConstRecord(horses.at(h)).bytes(hr::SYUBOCD)));
                // Skips horses whose sire is not in the set, and those whose sire an earlier horse
                // has already taken.
                if (it == first.end() || it->second < 0)
                    continue;
                order.push_back(it->second);
                // Marks the sire as taken but leaves its entry in the map, so a later horse naming
                // it fails the test above.
                it->second = -1;
            }
            void *block = alloc_data(sires.size, static_cast<int>(order.size()));
            if (!block)
                return nullptr;
            // Record k of the result is the sire at order[k], so the block follows the horses and
            // not the order of the sires given.
            for (std::size_t k = 0; k < order.size(); ++k)
                std::memcpy(static_cast<char *>(block) + k * static_cast<std::size_t>(sires.size), sires.at(order[k]),
                            static_cast<std::size_t>(sires.size));
            return block;
        },
        nullptr);
}

namespace {

// A code of a run as its record holds it: the column's text, blank-padded
// (or cut) to the field's width; a NULL reads as blanks.
std::string fixed(const char *text, int width)
{
    // The resize does both jobs: at width 5, "123" becomes "123  " and "1234567" becomes "12345".
    // Without it a column's text would not equal the bytes that Key::of and linked_codes take from
    // records.
    std::string out(text);
    out.resize(static_cast<std::size_t>(width), ' ');
    return out;
}

// The pairs (member's code, compared code) of the runs whose link column is
// one of the codes, from the first day on (0: no bound). Only the two columns
// are read. False on failure.
bool run_code_pairs(const std::vector<std::string> &codes, const RunLink &link, RunCode compared,
                    std::vector<std::pair<std::string, std::string>> &pairs)
{
    // Column 1 is the member's own code and column 2 the compared one; the reads below rely on
    // this order. The text is built once and serves every batch.
    std::string sql = std::string("SELECT ") + link.column + ", " + compared.column + " FROM QVSEI2 WHERE " +
                      any_code_clause(link.column);
    if (int from = start_date(link.year_index))
        sql += " AND NEGAHI >= " + std::to_string(from);
    // 250 codes take three statements, starting at 0, 100 and 200. The last holds 50 codes and 50
    // repeats of its last code, which add no rows because IN tests each row once.
    for (std::size_t at = 0; at < codes.size(); at += kCodesPerStatement) {
        std::vector<std::string> batch = batch_of(codes, at, std::min(codes.size(), at + kCodesPerStatement));
        // These pointers lead into the strings of batch, which must stay alive and unchanged until
        // the statement has been given its parameters.
        std::vector<const char *> texts;
        for (const std::string &c : batch)
            texts.push_back(c.c_str());
        qv::StatementPtr h(QVB_sqldirect_params(sql.c_str(), static_cast<int>(texts.size()), texts.data()));
        // No handle means either an error or no rows, and the last error code tells them apart:
        // nonzero gives up the whole search, zero moves on to the next batch.
        if (!h) {
            if (QVB_GetLastError() != 0)
                return false;
            continue; // no run
        }
        char member[64], code[64];
        // r takes the result of reading the second column: 0 goes round for another row, a
        // positive value ends the loop after this pair is stored, and a negative one fails.
        for (int r = 0; r == 0;) {
            // Empties both buffers for every row so that no text of the row before can be taken
            // for this one's.
            member[0] = code[0] = 0;
            if (QVB_sqlgetdata2(h.get(), 2, 1, member, sizeof member) < 0 ||
                (r = QVB_sqlgetdata2(h.get(), 2, 2, code, sizeof code)) < 0)
                return false;
            // One pair is stored per run, so the same pair can occur many times; the callers
            // remove duplicates after filtering.
            pairs.emplace_back(fixed(member, link.code.width), fixed(code, compared.field.width));
        }
    }
    return true;
}

// The distinct codes of the members that can have runs, ascending.
std::vector<std::string> linked_codes(const Set &members, const RunLink &link)
{
    std::vector<std::string> codes;
    for (int j = 0; j < members.count; ++j) {
        qv::ConstRecord member(members.at(j));
        // Codes that fail the check never reach the database. If none passes, the list is empty,
        // run_code_pairs runs no statement and still succeeds, and the search ends with an empty
        // block.
        if (link.valid(member.at(link.code)))
            codes.emplace_back(member.bytes(link.code));
    }
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

} // namespace

void *relate_through_runs_of_a(const Set &a, const RunLink &link_a, const Set &b, const Key &key_b, RunCode compared)
{
    return no_throw(
        [&]() -> void * {
            if (a.count == 0 || b.count == 0)
                return alloc_data(a.size, 0);
            // Opened before the first batch so that all statements of this search read the same
            // state of the table.
            qv::ReadScope snapshot;
            std::vector<std::pair<std::string, std::string>> pairs;
            if (!run_code_pairs(linked_codes(a, link_a), link_a, compared, pairs))
                return nullptr;
            CodeSet codes = codes_of_set(b, key_b);
            CodeSet related;
            // A run counts when its compared code is a key of b, and its member is then marked by
            // code. One matching run is enough; further ones add only duplicates, which seal
            // removes.
            for (const auto &[member, code] : pairs)
                if (codes.has(code))
                    related.add(member);
            related.seal();
            std::vector<bool> selected(static_cast<std::size_t>(a.count));
            // Goes back from codes to members, so the result has a's order and keeps members that
            // share a code. The check from linked_codes is repeated because members failing it
            // were not looked up.
            for (int i = 0; i < a.count; ++i) {
                qv::ConstRecord member(a.at(i));
                selected[static_cast<std::size_t>(i)] =
                    link_a.valid(member.at(link_a.code)) && related.has(member.bytes(link_a.code));
            }
            return select_members(a, selected);
        },
        nullptr);
}

void *relate_through_runs_of_b(const Set &a, const Key &key_a, const Set &b, const RunLink &link_b, RunCode compared)
{
    return no_throw(
        [&]() -> void * {
            if (a.count == 0 || b.count == 0)
                return alloc_data(a.size, 0);
            qv::ReadScope snapshot;
            std::vector<std::pair<std::string, std::string>> pairs;
            // The reverse direction: the runs are looked up by the codes of b, so the start year
            // in link_b bounds them and a plays no part in the query.
            if (!run_code_pairs(linked_codes(b, link_b), link_b, compared, pairs))
                return nullptr;
            CodeSet codes;
            // The member's code is not needed here: each pair already belongs to a run of some
            // member of b, and only the compared code is matched with a.
            for (const auto &[member, code] : pairs)
                codes.add(code);
            codes.seal();
            std::vector<bool> selected(static_cast<std::size_t>(a.count));
            for (int i = 0; i < a.count; ++i)
                selected[static_cast<std::size_t>(i)] = codes.has(key_a.of(a.at(i)));
            return select_members(a, selected);
        },
        nullptr);
}

void *relate_races(const Set &races, const Set &b, const Key &key_b, RunCode compared)
{
    return no_throw(
        [&]() -> void * {
            if (races.count == 0 || b.count == 0)
                return alloc_data(races.size, 0);
            // Year index -1 makes start_date return 0, so races of any date are searched. The
            // lambda captures nothing and can therefore be stored as the plain function pointer
            // that RunLink holds.
            const RunLink link{"racecd", rcd::RACECD, -1, [](const char *code) { return valid_race_code(code); }};
            qv::ReadScope snapshot;
            std::vector<std::pair<std::string, std::string>> pairs;
            if (!run_code_pairs(linked_codes(races, link), link, compared, pairs))
                return nullptr;
            CodeSet codes = codes_of_set(b, key_b);
            // Gathers race codes and not positions. A race with three matching runners is found
            // three times and is cut to one by the sort and unique below.
            std::vector<std::string> found;
            for (const auto &[race, code] : pairs)
                if (codes.has(code))
                    found.push_back(race);
            std::sort(found.begin(), found.end());
            found.erase(std::unique(found.begin(), found.end()), found.end());
            void *block = alloc_data(races.size, static_cast<int>(found.size()));
            if (!block)
                return nullptr;
            // The records are written anew from the codes instead of being copied from the set, so
            // RACECD is the field filled in. The block was sized with races.size, which must be
            // the size of rcd for these records to fit.
            qv::Records<rcd> out(block);
            for (int k = 0; k < out.size(); ++k)
                out[k].assign(rcd::RACECD, found[static_cast<std::size_t>(k)]);
            return block;
        },
        nullptr);
}

// ---- Result rows ---------------------------------------------------------------

std::map<std::string, std::vector<const char *>, std::less<>> group_runs(const void *runs, qv::Field code)
{
    // The lists hold pointers into the block of runs, which must outlive the map. Within a code
    // the runs keep the order they have in the block. The transparent comparison allows a lookup
    // without building a string.
    std::map<std::string, std::vector<const char *>, std::less<>> groups;
    for (qv::ConstRecord run : qv::Records<const rr>(runs))
        groups[std::string(run.bytes(code))].push_back(run.data());
    return groups;
}

void *build_rows(const Set &members, const RunSource &source)
{
    return no_throw(
        [&]() -> void * {
            if (members.count == 0)
                return nullptr;
            qv::ReadScope snapshot;
            // The distinct codes that can have runs, read in batches; each batch
            // keeps the order a lookup of one code gives.
            std::vector<std::string> codes;
            for (int j = 0; j < members.count; ++j) {
                qv::ConstRecord member(members.at(j));
                if (source.valid(member.at(source.member_code)))
                    codes.emplace_back(member.bytes(source.member_code));
            }
            std::sort(codes.begin(), codes.end());
            codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
            // Keeps every fetched block alive until the rows are copied, because runs_of points
            // into their records.
            std::vector<qv::Block> batches;
            std::map<std::string, std::vector<const char *>, std::less<>> runs_of;
            std::string condition = any_code_clause(source.column);
            if (source.from_date > 0)
                condition += " AND NEGAHI >= " + std::to_string(source.from_date);
            for (std::size_t at = 0; at < codes.size(); at += kCodesPerStatement) {
                std::size_t end = std::min(codes.size(), at + kCodesPerStatement);
                qv::Block runs(fetch_runner_results_where(condition, batch_of(codes, at, end), source.order));
                if (!runs)
                    return nullptr;
                // The codes are distinct, so all runs of one code come from a single batch and
                // this assignment does not replace a list from another.
                for (auto &[code, list] : group_runs(runs.get(), source.run_code))
                    runs_of[code] = std::move(list);
                batches.push_back(std::move(runs));
            }
            // Counts per member and not per code: two members sharing a code with 3 runs need 6
            // rows. The tests here must agree with those of the filling loop below, or the rows
            // would not fit the block.
            std::size_t total = 0;
            for (int j = 0; j < members.count; ++j) {
                qv::ConstRecord member(members.at(j));
                auto it = runs_of.find(member.bytes(source.member_code));
                if (it != runs_of.end() && source.valid(member.at(source.member_code)))
                    total += it->second.size();
            }
            void *block = alloc_data(row::kSize, static_cast<int>(total));
            if (!block)
                return nullptr;
            // Clears the block first, so bytes that no field copy below reaches are zero.
            std::memset(block, 0, total * row::kSize);
            // Stops the build if the runner record and the slot that takes it whole ever differ in
            // size.
            static_assert(row::RUNNER.width == rr::kSize);
            qv::Records<row> rows(block);
            int k = 0;
            for (int j = 0; j < members.count; ++j) {
                qv::ConstRecord member(members.at(j));
                if (!source.valid(member.at(source.member_code)))
                    continue;
                auto it = runs_of.find(member.bytes(source.member_code));
                if (it == runs_of.end())
                    continue;
                for (const char *run_bytes : it->second) {
                    qv::ConstRecord run(run_bytes);
                    qv::Record out = rows[k++];
                    // The member's zero-based position in the input set, which leads from a row
                    // back to its member even when two members share a code.
                    out.put_int32(row::INDEX, j);
                    // Each code slot holds the code, then zero bytes.
                    out.copy(row::UMACD, run, rr::UMACD);
                    out.copy(row::SYUBOCD, run, rr::SYUBOCD);
                    out.copy(row::BKISYCD, run, rr::BKISYCD);
                    out.copy(row::BKYUSCD, run, rr::BKYUSCD);
                    out.copy(row::RACECD, run, rr::RACECD);
                    out.assign(row::RUNNER, std::string_view(run_bytes, rr::kSize));
                }
            }
            return block;
        },
        nullptr);
}

int start_date(int year_index)
{
    int year = year_index >= 0 ? get_search_min_year(year_index) : 0;
    // The limits keep the date at no more than eight digits: 2015 gives 2015 * 10000 + 101 =
    // 20150101. A year outside them counts as no bound.
    return year > 0 && year <= 9999 ? year * 10000 + 101 : 0;
}

std::vector<std::string> batch_of(const std::vector<std::string> &codes, std::size_t begin, std::size_t end)
{
    std::vector<std::string> batch(codes.begin() + static_cast<std::ptrdiff_t>(begin),
                                   codes.begin() + static_cast<std::ptrdiff_t>(end));
    // The number of values must equal the number of markers from any_code_clause: codes a, b, c
    // are followed by 97 more c. The range must not exceed kCodesPerStatement, since resize would
    // cut the surplus. An empty range stays empty because it has no last code.
    if (!batch.empty())
        batch.resize(kCodesPerStatement, batch.back());
    return batch;
}

std::string any_code_clause(const char *column)
{
    std::string markers;
    // The first marker goes without a comma, giving "?, ?, ?" and so on. The text depends on the
    // column alone and not on how many codes there are.
    for (std::size_t k = 0; k < kCodesPerStatement; ++k)
        markers += k ? ", ?" : "?";
    return std::string(column) + " IN (" + markers + ")";
}

} // namespace qv::base

using namespace qv::base;

extern "C" {

void *get_race2dt(const void *codes)
{
    return qv::no_throw(
        [&]() -> void * {
            // from_date keeps its default 0, so the runs of a race are read whatever their date.
            RunSource source;
            source.member_code = rcd::RACECD;
            source.column = "racecd";
            source.run_code = rr::RACECD;
            source.order = 0;
            source.valid = [](const char *code) { return valid_race_code(code); };
            return build_rows(set_of(codes, rcd::kSize), source);
        },
        nullptr);
}

void *get_racecode2race(const void *codes)
{
    return qv::no_throw(
        [&]() -> void * {
            Set set = set_of(codes, rcd::kSize);
            // Allocates for the most there can be, one race per code; cut_block brings it down to
            // the number found.
            void *block = alloc_data(rm::kSize, set.count);
            if (!block)
                return nullptr;
            int n = 0;
            for (int i = 0; i < set.count; ++i) {
                std::string code(qv::ConstRecord(set.at(i)).bytes(rcd::RACECD));
                void *races = get_race2code_1_ex(code.c_str(), 0);
                // Takes the first record of each lookup. n moves on only when one is copied, so
                // codes without a race leave no gap: 5 codes of which 2 are not found fill places
                // 0 to 2.
                if (races && get_rec_size(races) > 0)
                    std::memcpy(static_cast<char *>(block) + static_cast<std::size_t>(n++) * rm::kSize, races,
                                rm::kSize);
                // Each lookup's block is released within its own round, after its record has been
                // copied out.
                release_data(races);
            }
            return cut_block(block, rm::kSize, n);
        },
        nullptr);
}

} // extern "C"
