// The schema of the database: its tables, their columns and types, the
// lookup indexes, and the set-up that runs at every start. Private to the
// library; docs/qvstore.md describes the schema for people.
#ifndef QVSTORE_SCHEMA_H
#define QVSTORE_SCHEMA_H

#include <string>
#include <string_view>
#include <vector>

namespace qv::store {

// A table's definition as the schema writes it ("create table ..."); a null
// text takes the columns and key of the race-card table QVDEN1.
struct TableText {
    const char *name;
    const char *text;
};
extern const TableText kTableTexts[];
extern const int kTableTextCount;

struct ColumnDef {
    std::string name;
    std::string type; // "TEXT(7)", "INTEGER" or "MEMO"
};

struct TableDef {
    std::string name;
    std::vector<ColumnDef> columns;
    std::vector<std::string> key; // primary key columns, in order
};

// Every table that QVB_mk_table creates, in the order of creation, with the
// additional columns in their places.
const std::vector<TableDef> &schema_tables();
// A table of the schema (also the base-time tables) by name; null if none.
const TableDef *find_table(std::string_view name);
// The base-time table n (1 or 2).
const TableDef &base_time_table(int n);

// The engine's creation text of a table: TEXT(n) and INTEGER kept, MEMO as
// TEXT, key columns NOT NULL, "IF NOT EXISTS".
std::string engine_creation_text(const TableDef &table);
// The engine's creation text of table `index` (0 to the number of tables
// less 1) into buffer (size bytes) when given; the text's length, or 0 for
// another index or a buffer too small.
int creation_text(int index, char *buffer, int size);

enum class ColumnType { unknown, text, integer };
// The type of a column of a table, an alias such as QVPED_1 standing for its
// table. With an empty table name: the type the column has in every table
// that holds it, unknown when the tables differ or none holds it.
ColumnType column_type(std::string_view table, std::string_view column);
// DB_COLUMN_TEXT (TEXT, CHAR, MEMO, CLOB), DB_COLUMN_INT (INT), DB_COLUMN_OTHER
// any other type.
int kind_of_declared_type(const char *declared);

// Indexes beyond the primary keys for the lookup paths.
struct LookupIndex {
    const char *name;
    const char *table;
    const char *columns;
    bool imports_use = false; // the importers look rows up through it (kept during a load)
};
extern const LookupIndex kLookupIndexes[];
extern const int kLookupIndexCount;
// "CREATE INDEX IF NOT EXISTS ..." of a lookup index.
std::string index_creation_text(const LookupIndex &ix);
// What QVB_mk_table creates, in order: every table, then the lookup indexes.
std::vector<std::string> schema_creation_texts();

// Creates every table and lookup index that is missing; 1 done, 0 failed.
int db_create_tables();
// Creates each missing base-time table; 1 when none failed.
int create_base_time_tables();
// Adds the missing course rows of QVBASYO; 1 done, 0 an insert failed.
int add_course_rows();
// Creates the lookup indexes that are missing on tables that exist.
int ensure_lookup_indexes();
// The set-up of every QVB_start: the three above, results not looked at.
void run_startup_setup();
// "alter table <table> add <column> <type>", committed; 1 done, 0 failed.
int db_add_column(const char *table, const char *column, const char *type);

} // namespace qv::store

#endif
