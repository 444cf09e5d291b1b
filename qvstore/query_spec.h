// The query-specification language: items NAME[+OPS]=VALUE joined by "&",
// turned into the WHERE, ORDER BY and GROUP BY fragments of a query kind's
// SELECT or COUNT text. Private to the library.
#ifndef QVSTORE_QUERY_SPEC_H
#define QVSTORE_QUERY_SPEC_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qv::store {

// Limits of a specification's parts and of the texts built (with room for a
// terminator, as the callers' buffers count them).
constexpr std::size_t kQueryNameRoom = 100;
constexpr std::size_t kQueryOpsRoom = 10;
constexpr std::size_t kQueryValueRoom = 1000;
constexpr std::size_t kQuerySqlRoom = 10000;  // a SELECT under construction
constexpr std::size_t kQueryCountRoom = 5000; // the COUNT of QVB_reccnt

// The kinds' texts: null for a number that is no kind (and for the COUNT of
// kinds 14, 15 and 238).
const char *select_text_of_kind(int kind);
const char *count_text_of_kind(int kind);
// 0 when the kind allows the upper-cased NAME in `name` (room
// kQueryNameRoom), which then holds what the fragment writes (the NAME or
// its qualified form); non-zero when the kind does not allow it.
int check_query_name(char *name, int kind);
// Every kind number, ascending; a kind's allowed NAMEs.
std::vector<int> query_kinds();
std::vector<std::string> query_kind_names(int kind);

struct QueryItem {
    std::string name; // upper-cased
    std::string ops;  // upper-cased operator letters
    std::string value;
};

// Cuts the next item off `rest` (leading "&" skipped). 1: an item, rest
// moved behind it; 0: no further item (nothing left, or no "=" in the rest);
// -1: a part over its limit, or an item without "=" before another item.
int next_query_item(std::string_view *rest, QueryItem *item);
// Appends the item's fragment (`appended` items came before it). -1 when a
// part outgrows its room, a quoted value is left unbalanced, or a value
// written without quotes is not a number. Quotes in a quoted value are
// doubled.
int make_query_fragment(const QueryItem &item, int appended, std::string *out);
// The kind's SELECT (COUNT) text with the query specification's fragments. 0
// built; -1 no such text, a NAME the kind does not allow, a refused item, or
// a text of kQuerySqlRoom bytes or more.
int build_select_sql(int kind, const char *spec, std::string *out);
int build_count_sql(int kind, const char *spec, std::string *out);

} // namespace qv::store

#endif
