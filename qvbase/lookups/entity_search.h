// What the command searches of the entity lookups (horses, sires, jockeys
// and stables) share beyond the search machinery of search_internal.h.
// Internal to the library.
#ifndef QVBASE_ENTITY_SEARCH_H
#define QVBASE_ENTITY_SEARCH_H

#include "qvbase/lookups/search_internal.h"

#include <functional>
#include <string>
#include <string_view>

namespace qv::base {

// The filter a command makes of a block of records (filter_block): keep
// decides each record. The block itself when it is null or empty or the
// command does not parse.
void *filter_by_command(void *block, const char *command, int record_size, qv::base::rec::Field sort,
                        const std::function<bool(const char *record, const SearchCommand &cmd)> &keep);

// True when every item of the command whose name is one of keys passes:
// pass(i, key) for item i and the index of its name among keys.
bool items_pass(const SearchCommand &cmd, const char *const *keys, const std::function<bool(int i, int key)> &pass);

// The alternatives of the items of a ":" list that begin with a digit, as
// "(a|b|...)"; "()" when none does. For the age conditions, whose items are
// numbers with a "+" or "-" part.
std::string number_items_clause(std::string_view value,
                                const std::function<std::string(std::string_view item)> &alternative);

// The colour condition of a table's KEIROCD: codes 0 to 8, 8 standing for
// itself and every code above it.
std::string colour_clause(std::string_view table, std::string_view value);

} // namespace qv::base

#endif
