// Internal interfaces of the entity searches: search commands, search-
// condition blocks, the clause texts the condition builders share, the
// query-specification items of value lists, the condition-search frame and
// the in-memory filter. The race search and the cross search build on the
// same pieces. Not part of the public header; the tests use them too.
#ifndef QVBASE_SEARCH_INTERNAL_H
#define QVBASE_SEARCH_INTERNAL_H

#include "qvbase/lookups/internal.h"
#include "qvutil/boundary.h"

#include <functional>
#include <new>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace qv::base {

using qv::no_throw;

// ---- Search commands -----------------------------------------------------------------

// A search command parsed into the slots of perse_command (names upper-
// cased, a repeated name's values joined by ":").
class SearchCommand {
public:
    // false when the text is null, holds no item, or does not fit the slots.
    bool parse(const char *command);
    int size() const { return count_; }
    std::string_view name(int i) const;
    std::string_view value(int i) const;
    // The value of the first slot of that name, or null.
    const char *find(const char *name) const;
    // The decimal value of that name, or `absent` when there is none.
    int number(const char *name, int absent) const;
    // The name match mode T: 1 starts with, 2 ends with, 3 equals, 4 pattern;
    // absent or anything else is 1.
    int match_mode() const;

private:
    std::vector<char> slots_;
    int count_ = 0;
};

// The index of the first name of a null-terminated table equal to name, or -1.
int find_keyword(std::string_view name, const char *const *table);

// ---- Search-condition blocks ---------------------------------------------------------

// A new block of `size` bytes (at least room for the text) with the flags and
// text; null when memory runs out.
_tagSCMD *make_scmd(int flags, std::string_view text, int size = 0);
int scmd_flags(const _tagSCMD *block);
const char *scmd_text(const _tagSCMD *block);

// ---- Clause texts --------------------------------------------------------------------

// The condition text with each "&" written as " AND " and each "|" as " OR ",
// outside quoted literals; CP932 pairs are copied whole.
std::string conv_andor(std::string_view text);
// "*" becomes "%" and "?" becomes "_", in place; the byte after a lead byte
// is skipped.
void conv_wildcard(std::string &text);
// A typed text as a Like pattern that matches it literally: "%", "_" and "["
// written as "[%]", "[_]" and "[[]" (CP932 characters stepped whole). Only
// "*" and "?" are the search's wildcards (conv_wildcard, after this).
std::string like_text(std::string_view text);
// The join of the runner results with their race, jockey, stable, horse and
// sire (with its leading blank).
const char *get_search_join();
// The same join written as a chain of LEFT JOINs from QVSEI2: the rows are
// the same, and the engine plans it with the indexes (the nested form makes
// it scan the runs once per horse). The condition searches run this form.
const char *search_join_sql();
// The same join with only the tables that a condition text names
// ("QVHORSE." ...) or its flags stand for: the others are joined on their
// primary keys, so leaving them out changes no row of the runs. The graded
// codes, whose key is not the race alone, are kept for a count of the runs
// while some race has several of them (rows: all); a DISTINCT select is
// the same without them.
enum class JoinRows { distinct, all };
std::string search_join_for(std::string_view text, int flags, JoinRows rows);
// The year clause of a condition search of the entity with flag own over a
// block with the flags; empty when the block is the entity's alone or holds
// race conditions.
std::string make_year_clause(int own, int flags);

// The items of a value list ("3", "3-5", "10+" separated by ":"); empty items
// are kept.
std::vector<std::string_view> value_items(std::string_view list);

// Query-specification items of a value list over a column: single values, ranges
// a-b and open ranges a+ joined as alternatives. integer: numbers unquoted.
void make_range_items(std::string_view list, std::string_view name, bool integer, std::string &destination);
// Birth-date items of a list of ages: mode 0 birth date by the traditional
// count (born in year B: Y - B + 1), mode 1 birth year likewise, mode 2 birth
// date by the exact age today.
void make_age_items(std::string_view list, std::string_view name, int mode, std::string &destination);
// Race-surface items of the race search: "2" an obstacle race, any other item
// a flat race on that surface.
void make_surface_items(std::string_view list, std::string &destination);
// One equality item for a whole name: its "-", "+" and ":" stay part of it.
void make_name_item(std::string_view value, std::string_view name, std::string &destination);
// The query-specification item of a name by the match mode ("kbamei+F=" ...).
void make_match_item(std::string_view value, std::string_view name, int mode, std::string &destination);

// A comparison value of a condition key: the operator is its last character
// ("!" <>, ">" >, "+" >=, "<" <, "-" <=, any other =), the rest its number.
struct Comparison {
    const char *op;
    int number;
};
Comparison parse_comparison(std::string_view value);

// The name clause: opening text, then by mode Like 'x%', Like '%x', = 'x' or
// Like 'x' with the wildcards converted; the name quoted.
std::string name_clause(std::string_view opening, std::string_view name, int mode);

// Marks the codes of a choice list: each item's leading number, capped at
// `cap` when above it (cap < 0: ignored above max), ignored below min or when
// the item does not start with a digit.
std::vector<bool> choice_codes(std::string_view list, int min, int max, int cap);
// Writes the alternatives of the marked codes as "(a|b|...)"; "()" when none.
std::string choice_clause(const std::vector<bool> &codes, const std::function<std::string(int code)> &alternative);

// A term of a sum expression, CLng(Mid(TABLE.COLUMN,start, width)), with the
// start right-aligned so that column and start fill `field` characters, as
// the stored clause texts align them ("SRTOTAL, 1" and "TTOTAL,  1").
std::string count_term(std::string_view table, std::string_view column, int start, int width, int field);

// The count sums of a rate: count columns that hold the counts of places 1
// to 4 as fields of `width` characters (terms aligned to `field`). sums[i]
// adds place i + 1 over the columns; the denominator adds all four places
// over the columns, plus 0.0000001.
struct RateTexts {
    std::string sums[3];
    std::string denominator;
};
RateTexts rate_texts(std::string_view table, std::initializer_list<const char *> columns, int width, int field);

// The rate clause of the first k places: the sum expressions of places 1 to
// k and the denominator; rounded: the horse and sire form
// (CLng((n/(d)+0.5))op v), else ((n/(d))op v).
std::string rate_clause(const std::string *sums, int k, const std::string &denominator, const Comparison &c,
                        bool rounded);

// ---- Condition builder ---------------------------------------------------------------

// The clause of one condition key (index into the builder's keys), written
// into clause; false fails the whole builder.
using ClauseWriter =
    std::function<bool(int key, std::string_view value, const SearchCommand &command, int uds, std::string &clause)>;
// The builder's common steps: parse, UDS (when reads_uds), "(" clause "&" ...
// ")", conv_andor, "()" as an empty text. Null when the command has no item,
// a writer fails, or memory runs out.
_tagSCMD *build_condition(const char *command, int flag, bool reads_uds, const char *const *keys,
                          const ClauseWriter &writer);

// ---- Condition search -----------------------------------------------------------------

struct EntityTable {
    int flag;             // the entity's own table flag
    int kind;             // its query kind (the column list)
    const char *table;    // "QVHORSE" ...
    const char *key;      // "QVHORSE.UMACD" ...
    int code_width;       // 7 or 5
    const char *order;    // "QVHORSE.KBAMEI" ...
    const char *progress; // the search text of the processing window
    int record_size;
    const qv::Field *columns;
    int column_count;
};

// The kind's column list with each column qualified by the table.
std::string qualified_columns(int kind, const char *table);
// The columns a column map stores (width above 0): their names, qualified
// by the table when one is given, joined by ","; and the map without its
// skipped rows, which fits a SELECT of just those columns.
struct StoredColumns {
    std::string list;
    std::vector<qv::Field> map;
};
StoredColumns stored_columns(int kind, const qv::Field *map, int count, const char *table);
// The record fetch of a plan over the columns its map stores: the kind's
// SELECT for the query specification and sort with the unstored columns left out
// (they are never read), counted over the kind as usual.
void *fetch_stored(FetchPlan plan, std::string_view spec);
// Reads the rows of a condition search's SELECT, counted beforehand, into
// records that hold only the columns of the map (the rest zero bytes),
// reporting each row.
void *read_counted_rows(const std::string &select_sql, int kind, int size, const qv::Field *columns, int column_count,
                        int count);
// Runs a block as a SELECT DISTINCT over the entity's table, or over the join
// with the year clause when it holds other kinds. An empty block when it
// holds other kinds and no text or nothing matched; null on failure.
void *run_condition_search(const EntityTable &entity, const _tagSCMD *block);

// ---- In-memory filter -------------------------------------------------------------------

// The operator of a filter key name: its ">>", "<<", ">" or "<" ending.
enum class FilterOp { AtLeast, AtMost, Above, Below, None };
FilterOp filter_op(std::string_view key);
bool filter_pass(FilterOp op, double value, double given);

// Placing counts and the rates in tenths of a percent, rounded half up.
struct Placings {
    long long first = 0, second = 0, third = 0, other = 0;
    int rate(int k) const;
    // Adds the counts of a field holding them as four numbers of W digits.
    template <int W> void add(qv::ConstRecord record, qv::Field counts)
    {
        using pc = qv::base::rec::placingcounts<W>;
        qv::ConstRecord c = record.inner<pc>(counts);
        first += c.number(pc::FIRST);
        second += c.number(pc::SECOND);
        third += c.number(pc::THIRD);
        other += c.number(pc::OTHER);
    }
};

// Keeps the records for which keep() is true, sorted by the bytes of the
// sort field (unsigned); the block shrinks to them. Null when shrinking fails
// (the block is then freed).
void *filter_block(void *block, int record_size, qv::base::rec::Field sort,
                   const std::function<bool(const char *record)> &keep);

// ---- Entity fetches --------------------------------------------------------------------

void *fetch_uma(std::string_view spec, const BoundWhere *where = nullptr);
void update_uma_age(void *block);
void *fetch_sire(std::string_view spec, const BoundWhere *where = nullptr);
void *fetch_jockey(std::string_view spec, const BoundWhere *where = nullptr);
void *fetch_stable(std::string_view spec, const BoundWhere *where = nullptr);
void *filter_uma2cmd(void *block, const char *command);
void *filter_sire2cmd(void *block, const char *command);
void *filter_jockey2cmd(void *block, const char *command);
void *filter_stable2cmd(void *block, const char *command);

} // namespace qv::base

#endif
