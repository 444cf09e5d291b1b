// Internal interfaces of the cross search: sets of records, their keys, the
// ways of relating two sets and the building of result rows.
#ifndef QVBASE_CROSS_SEARCH_H
#define QVBASE_CROSS_SEARCH_H

#include "search_internal.h"

#include <functional>
#include <string>
#include <vector>

namespace qv::base {

// Record sizes of the entity kinds of result sets.
inline constexpr int kHorseSize = qv::base::rec::qvbumarec::kSize, kSireSize = qv::base::rec::sirerec::kSize,
                     kJockeySize = qv::base::rec::jockeyrec::kSize, kStableSize = qv::base::rec::stablerec::kSize;

// A record block read as a set of members; a null block is an empty set.
struct Set {
    const char *records;
    int count;
    int size;
    const char *at(int i) const { return records + static_cast<std::size_t>(i) * size; }
    const void *block() const { return records; }
};
Set set_of(const void *block, int record_size);

// The key of a member: width bytes at off, then width2 bytes at off2.
struct Key {
    int off, width;
    int off2 = 0, width2 = 0;
    std::string of(const char *record) const;
};

using RowBuilder = void *(*)(const void *members);

// A block of the selected members of a, in a's order.
void *select_members(const Set &a, const std::vector<bool> &selected);

// The members of a whose key is the key of some member of b.
void *relate_by_key(const Set &a, const Key &key_a, const Set &b, const Key &key_b);
// The sires of the horses of b, each once, in the order b first names them.
void *relate_sires_of_horses(const Set &sires, const Set &horses);
// The members of a with a run (row of a) whose code in the slot is the key of
// a member of b.
void *relate_through_rows_of_a(const Set &a, RowBuilder rows_of_a, const Set &b, const Key &key_b, int slot_off,
                               int slot_width);
// The members of a whose key appears in the slot of a run of b.
void *relate_through_rows_of_b(const Set &a, const Key &key_a, const Set &b, RowBuilder rows_of_b, int slot_off,
                               int slot_width);
// The races of a with a runner whose code in the slot is the key of a member
// of b: each race once, in ascending race code order.
void *relate_races(const Set &races, const Set &b, const Key &key_b, int slot_off, int slot_width);

// Where the runs of a member come from: runner results whose column equals the
// member's code (member_code, width bytes), with further bounds, in an order
// of fetch_runner_results. run_code is where the runner record holds the code.
struct RunSource {
    int member_code = 0;
    int width = 0;
    const char *column = nullptr;
    int run_code = 0;
    int order = 0;
    std::string bounds; // further query-specification items
    std::function<bool(const char *code)> valid;
};
// Result rows of every run of each member, members in order and each
// member's runs in the order of a lookup of its code alone. Null for a set
// without members or on failure.
void *build_rows(const Set &members, const RunSource &source);
// Codes per statement when rows are read for many codes at once: well inside
// the statement limits of the database layer.
inline constexpr std::size_t kCodesPerStatement = 100;
// The query-specification items "column equals one of codes[begin, end)".
std::string any_code_spec(const char *column, const std::vector<std::string> &codes, std::size_t begin,
                          std::size_t end);

// "negahi+>>I=yyyy0101" of a start year; empty without one.
std::string start_bound(int year);

} // namespace qv::base

#endif
