// Internal interfaces of qvbase shared between its lookups: the record fetch,
// the column maps, the code checks and the fetches that several lookups
// build on. Not part of the public header; the tests use them too.
#ifndef QVBASE_INTERNAL_H
#define QVBASE_INTERNAL_H

#include "qvbase/qvbase.h"
#include "qvutil/boundary.h"
#include "qvstore/qvstore.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv::base {

// ---- The record fetch ------------------------------------------------------------

// A column map: one field per column of a query kind's SELECT text, in
// column order, named after its column: where the value goes in the record.
// A field of width 0 is read and not stored.
constexpr qv::Field skip(std::string_view column = {}) { return {column, 0, 0}; }

namespace detail {

constexpr std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

consteval std::size_t count_columns(std::initializer_list<std::string_view> parts)
{
    std::size_t n = 0;
    for (std::string_view p : parts) {
        n += 1;
        for (char c : p)
            n += c == ',' ? 1 : 0;
    }
    return n;
}

// The field of one item of a column list: "NAME" the record's field of that
// name, "COLUMN=FIELD" another field for the column, "-NAME" a column read
// and not stored. A name the record lacks stops the compilation.
template <class L> consteval qv::Field column_of(std::string_view item)
{
    item = trimmed(item);
    if (!item.empty() && item.front() == '-')
        return skip(item.substr(1));
    std::string_view column = item, field = item;
    if (std::size_t eq = item.find('='); eq != std::string_view::npos) {
        column = item.substr(0, eq);
        field = item.substr(eq + 1);
    }
    auto named = [&](const qv::Field &f) -> qv::Field { return {column, f.off, f.width, f.pad, f.right}; };
    for (const qv::Field &f : L::kFields)
        if (f.name == field)
            return named(f);
    if constexpr (requires { L::kOverlays; })
        for (const qv::Field &f : L::kOverlays)
            if (f.name == field)
                return named(f);
    throw "a column map names a field its record does not have";
}

template <class L, std::size_t N>
consteval std::array<qv::Field, N> column_map(std::initializer_list<std::string_view> parts)
{
    std::array<qv::Field, N> out{};
    std::size_t i = 0;
    for (std::string_view p : parts) {
        for (std::size_t start = 0;;) {
            std::size_t comma = p.find(',', start);
            out[i++] = column_of<L>(p.substr(start, comma == std::string_view::npos ? comma : comma - start));
            if (comma == std::string_view::npos)
                break;
            start = comma + 1;
        }
    }
    return out;
}

} // namespace detail

// The column map of record L over the column lists Parts, joined in order
// (comma-separated items as column_of reads them).
template <class L, const std::string_view &...Parts>
inline constexpr std::array<qv::Field, detail::count_columns({Parts...})>
    columns_of = detail::column_map<L, detail::count_columns({Parts...})>({Parts...});

struct FetchPlan {
    const char *progress = nullptr; // progress text, none when null
    int kind = -1;                  // query kind
    int record_size = 0;
    const qv::Field *columns = nullptr; // column map; may be shorter than the SELECT
    int column_count = 0;
    const char *sort = nullptr;       // sort items appended to the query specification
    const char *sql_suffix = nullptr; // text appended to the built SELECT
    std::vector<std::string> args;    // values of the "?" markers of sql_suffix
    char block_fill = ' ';            // every record starts as this byte
    qv::Field filler{};               // the field "00000000" goes into after each row; none when 0 wide
    // false: no count is taken (kinds without a COUNT text); at most max_rows rows.
    bool counted = true;
    int max_rows = 1;
    // No count either, and every row: the block grows as the rows arrive (one
    // statement where a count would cost another).
    bool grows = false;
    int shown_count = -1; // the number shown with the progress text; -1: the count
    // Stores a column instead of the map (1-based column, terminated value).
    std::function<bool(char *record, int column, const char *value)> store;
    // Runs after each row's columns and filler; false fails the whole fetch.
    std::function<bool(char *record)> after_row;
    // Runs after after_row; false drops the row (its record is read again).
    std::function<bool(const char *record)> keep_row;
    // false: the count is not shown with the progress text.
    bool count_shown = true;
    // A column list in place of the kind's (its FROM and the query specification
    // kept); for rows of a kind's table with columns no kind selects.
    const char *select_columns = nullptr;
    // A whole SELECT text run in place of the kind's (kind, spec, sort and
    // suffix then only serve the count); for queries no kind describes.
    const char *select_sql = nullptr;
    // A WHERE condition with "?" markers and their values (bound, never
    // pasted) in place of the query specification, the sort and the suffix; read
    // without a count into a block that grows (rows in no stated order).
    const struct BoundWhere *where = nullptr;
};

struct BoundWhere {
    std::string condition;
    std::vector<std::string> args;
};

// The one procedure by which the lookups fill record blocks: builds the
// SELECT of the plan's kind from the query specification and the sort items,
// opens it, counts the matching rows under the same read snapshot, allocates
// the block once and copies every column into its field. Returns the block
// (cut to the rows actually read), an empty block when nothing matched, null
// when the database or memory failed.
void *fetch_records(const FetchPlan &plan, std::string_view spec);

// The column names of a kind's SELECT text as written, in order; empty on
// failure.
std::vector<std::string> kind_columns(int kind);
// A column map of a kind's SELECT that stores each field in the column of its
// name (a table qualifier ignored) and reads every other column without
// storing it; empty when the kind has no SELECT text.
std::vector<qv::Field> columns_by_name(int kind, std::span<const qv::Field> fields);
inline std::vector<qv::Field> columns_by_name(int kind, std::initializer_list<qv::Field> fields)
{
    return columns_by_name(kind, std::span<const qv::Field>(fields.begin(), fields.size()));
}

// A plan over a whole column map.
template <std::size_t N> FetchPlan plan_of(int kind, int record_size, const std::array<qv::Field, N> &columns)
{
    FetchPlan plan;
    plan.kind = kind;
    plan.record_size = record_size;
    plan.columns = columns.data();
    plan.column_count = static_cast<int>(N);
    return plan;
}
template <std::size_t N> FetchPlan plan_of(int kind, int record_size, const qv::Field (&columns)[N])
{
    FetchPlan plan;
    plan.kind = kind;
    plan.record_size = record_size;
    plan.columns = columns;
    plan.column_count = static_cast<int>(N);
    return plan;
}

// The record fetch when exactly one row is wanted: 1 when exactly one record
// matched (copied to record), 0 for none or several, -1 on failure.
int fetch_exactly_one(const FetchPlan &plan, std::string_view spec, char *record);

// Reads the first row of the plan's SELECT into the given record, with one
// statement and no count (the record keeps what the row does not fill).
// 1 a row was read, 0 none matched, -1 failure.
int fetch_into(const FetchPlan &plan, std::string_view spec, char *record);

// Test probe: runs after the count and before the SELECT.
void set_fetch_probe(std::function<void()> probe);

// Reads the current row of a statement of n columns into values (each read
// into a cleared buffer) and moves to the next row. 0: more rows follow;
// 1: that was the last row; -1: a read failed.
int read_row(QVHSTMT statement, int columns, std::vector<std::string> &values);

// Runs a direct SQL text under the caller's read snapshot: the statement on
// its first row, or null with *failed telling a failure from no row.
qv::StatementPtr run_sql(const std::string &sql, bool *failed);
// The same with "?" markers bound to the values, in order. Values from outside
// reach direct SQL only this way.
qv::StatementPtr run_sql(const std::string &sql, const std::vector<std::string> &args, bool *failed);
// A count text with bound markers; -1 on failure.
int count_sql(const std::string &sql, const std::vector<std::string> &args);

// Cuts a block down to its first count records; on failure releases it and
// returns null.
void *cut_block(void *block, int record_size, int count);

// The year in field `year` of a fetched year row, -1 when there is none;
// releases the row.
int year_of(void *row, qv::Field year);

// ---- Record docs ------------------------------------------------------------------

// The lookup records docs/records.md describes, by the name of their layout.
struct RecordTable {
    std::string_view name;
    std::span<const qv::Field> fields;
    std::span<const qv::Field> overlays = {}; // other readings of some of the bytes
};
std::span<const RecordTable> lookup_record_tables();
// A layout's fields as the Markdown table docs/records.md carries.
std::string record_table_markdown(const RecordTable &table);

// ---- Codes -------------------------------------------------------------------------

// A race code of the database: 12 digits.
bool valid_race_code(const char *code);
// An entity code: width digits reading as a positive number.
bool valid_entity_code(const char *code, int width);
// "racecd+F=" + the day code for race number "00", else "racecd=" + the code.
std::string race_code_spec(const char *code);

// ---- Fetches that several lookups share --------------------------------------------

void *fetch_race_cards(std::string_view spec);
void *fetch_race_card_runners(std::string_view spec);
void *fetch_card_years();
void *fetch_race_cards_of_year(int first_place, int last_place, int year);
void *fetch_race_results(std::string_view spec, const BoundWhere *where = nullptr);
// The race results of a query specification (or of a bound condition in its
// place) in no stated order, with only the columns of the fields of racermrec
// given read (all when none is given); with fields, records of the first size
// bytes of a race result when size is smaller (no make date filled then).
void *fetch_race_results_of(std::string_view spec, std::span<const qv::Field> fields, const BoundWhere *where = nullptr,
                            int size = qv::base::rec::racermrec::kSize);
void *fetch_race_results_laps(std::string_view spec);
void *add_race_laps(void *block);
void *fetch_runner_results(std::string_view spec, int kind, int order);
// The runner results (kind 8) of a WHERE condition with its "?" values bound
// (never pasted), in an order of fetch_runner_results, read by one statement
// into a block that grows as the rows come.
void *fetch_runner_results_where(const std::string &condition, std::vector<std::string> args, int order);

// ---- Lookups without a caller in the programs ----------------------------------------

// The class rank of a race (the one class definition of the searches).
int race_class_rank(const char *jyoken1, char grade);
// Meeting days (_tagRACELISTREC) made from the results of a specification of
// kind 4 instead of the calendar: per day up to three meetings in place
// order, each with its race of highest class. Null on failure.
void *build_racelist_from_results(std::string_view spec);
// Built-in graded races as 36-byte code-table entries: the entry of a name
// of the first list (empty block when not in it), the whole second list.
void *find_extra_graded_race(const char *name);
void *list_extra_graded_races();
// Runner rows of a runner kind read into 104-byte past-run rows through their
// own column map; order 0 by gate, 1 by finishing place, other by number.
void *fetch_runner_rows(std::string_view spec, int kind, int order);
void *get_uma_race2dt(const char *horse_code, const char *from, const char *to);
void *fetch_race_codes(std::string_view spec);
void race_results_hook(void *block);
void *fetch_calendar(std::string_view spec);
void *fetch_graded_races(std::string_view spec);
void *fetch_years();

// Owner of a horse and details of a jockey, written into a race-card runner
// record when the lookup gives exactly one record.
void fill_owner(char *runner, const char *horse_code);
void fill_jockey_details(char *runner, const char *jockey_code);

// ---- Race title and key packing --------------------------------------------------

struct DateNumPair {
    std::int32_t date;
    std::int16_t number;
};
// "2002年５回東京８日11Ｒ" from a 12-digit race key into destination (size
// bytes with the terminator); null (destination empty) for a key that is not
// 12 digits, a place without a name or a buffer too small.
char *make_race_title(char *destination, std::size_t size, const char *key);
void pack_date_time(DateNumPair *destination, const char *text);
void pack_date_num100(DateNumPair *destination, const char *text);
void unpack_date_num100(char *destination, DateNumPair pair);
void unpack_date_time(char *destination, DateNumPair pair);
int cmp_date_time(const DateNumPair &a, const DateNumPair &b);
int cmp_date_num100(const DateNumPair &a, const DateNumPair &b);
void fix_two_digits(char *field);
int year2index(int year);
int index2year(int index);

} // namespace qv::base

#endif
