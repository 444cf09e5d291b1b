// Internal interfaces of the cross search: sets of records, their keys, the
// ways of relating two sets and the building of result rows.
#ifndef QVBASE_CROSS_SEARCH_H
#define QVBASE_CROSS_SEARCH_H

#include "qvbase/lookups/search_internal.h"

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

// The key of a member: the bytes of its field, then those of a second field
// unless that one is 0 wide.
struct Key {
    qv::Field field;
    qv::Field second{};
    std::string of(const char *record) const;
};

// A block of the selected members of a, in a's order.
void *select_members(const Set &a, const std::vector<bool> &selected);

// The members of a whose key is the key of some member of b.
void *relate_by_key(const Set &a, const Key &key_a, const Set &b, const Key &key_b);
// The sires of the horses of b, each once, in the order b first names them.
void *relate_sires_of_horses(const Set &sires, const Set &horses);
// How the runs of a kind of member are found: the runner-result column that
// holds the member's code, the code's field in the member's record, the
// search start year that bounds its runs (the index of get_search_min_year,
// -1 none), and which codes can have runs: the runs the kind's row builder
// reads.
struct RunLink {
    const char *column;
    qv::Field code;
    int year_index;
    bool (*valid)(const char *code);
};
// A code of the runs compared with a set: its runner-result column and its
// field in the runner result (of which only the width is used).
struct RunCode {
    const char *column;
    qv::Field field;
};

// The ways through runs read only the two codes of each run they compare,
// never whole runs; the members returned are copied from the sets.
// The members of a with a run whose compared code is the key of a member of b.
void *relate_through_runs_of_a(const Set &a, const RunLink &link_a, const Set &b, const Key &key_b, RunCode compared);
// The members of a whose key is the compared code of a run of a member of b.
void *relate_through_runs_of_b(const Set &a, const Key &key_a, const Set &b, const RunLink &link_b, RunCode compared);
// The races of a with a runner whose compared code is the key of a member of
// b: each race once, in ascending race code order.
void *relate_races(const Set &races, const Set &b, const Key &key_b, RunCode compared);

// Codes per statement when runs are read for many codes at once: well inside
// the statement limits of the database layer. A shorter batch repeats its
// last code, so that every batch runs the one prepared statement again.
inline constexpr std::size_t kCodesPerStatement = 100;
// The codes[begin, end) of a batch, as many as kCodesPerStatement.
std::vector<std::string> batch_of(const std::vector<std::string> &codes, std::size_t begin, std::size_t end);
// "column IN (?, .. ?)" with kCodesPerStatement markers.
std::string any_code_clause(const char *column);

// Where the runs of a member come from: runner results whose column equals the
// member's code (its field member_code), from a first day (0: none), in an
// order of fetch_runner_results. run_code is the field of the runner record
// that holds it, as wide as member_code.
struct RunSource {
    qv::Field member_code;
    const char *column = nullptr;
    qv::Field run_code;
    int order = 0;
    int from_date = 0;
    std::function<bool(const char *code)> valid;
};
// Result rows of every run of each member, members in order and each
// member's runs in the order of a lookup of its code alone. Null for a set
// without members or on failure.
void *build_rows(const Set &members, const RunSource &source);

// January 1 of the search start year of index (yyyymmdd); 0 without one.
int start_date(int year_index);

} // namespace qv::base

#endif
