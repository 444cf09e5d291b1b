// What the command searches of the entity lookups (horses, sires, jockeys
// and stables) share beyond the search machinery of search_internal.h.
// Internal to the library.
#ifndef QVBASE_ENTITY_SEARCH_H
#define QVBASE_ENTITY_SEARCH_H

#include <functional>
#include <string>
#include <string_view>

namespace qv::base {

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
