// The schema as data (parsed once from the table definitions), the engine's
// creation texts, the start-up set-up and table creation.
#include "qvstore/schema.h"

#include "qvstore/db.h"
#include "qvstore/sql_functions.h"

#include <cstdio>
#include <cstring>
#include <map>

namespace qv::store {

namespace {

// Columns some tables have besides those of their definitions, each placed
// after the column named.
struct ExtraColumn {
    const char *table;
    const char *column;
    const char *type;
    const char *after;
};

const ExtraColumn kExtraColumns[] = {
    {"QVSEI1", "UTANHAI1", "TEXT(14)", "WDUHAI7"},  {"QVSEI1", "UTANHAI2", "TEXT(14)", "UTANHAI1"},
    {"QVSEI1", "UTANHAI3", "TEXT(14)", "UTANHAI2"}, {"QVSEI1", "UTANHAI4", "TEXT(14)", "UTANHAI3"},
    {"QVSEI1", "UTANHAI5", "TEXT(14)", "UTANHAI4"}, {"QVSEI1", "UTANHAI6", "TEXT(14)", "UTANHAI5"},
    {"QVSEI1", "TRENHAI1", "TEXT(16)", "UTANHAI6"}, {"QVSEI1", "TRENHAI2", "TEXT(16)", "TRENHAI1"},
    {"QVSEI1", "TRENHAI3", "TEXT(16)", "TRENHAI2"}, {"QVYODDS", "YMFLG", "TEXT(1)", "RACECD"},
    {"QVYODDS", "MTIME", "TEXT(4)", "YMFLG"},       {"QVYODDS", "TOSU", "INTEGER", "MTIME"},
    {"QVKODDS", "YMFLG", "TEXT(1)", "RACECD"},      {"QVKODDS", "MTIME", "TEXT(4)", "YMFLG"},
    {"QVKODDS", "TOSU", "INTEGER", "MTIME"},        {"QVDEN2", "RATING", "TEXT(3)", "SYUBOCD"},
    {"QVSEI2", "MAEURIF", "TEXT(1)", "KUMI2"},      {"QVSEI2", "HASOU", "TEXT(5)", "MAEURIF"},
    {"QVSEI2", "STIMER", "TEXT(4)", "HASOU"},       {"QVSEI2", "STIMEO", "TEXT(4)", "STIMER"},
};

const char kBaseTimeText[] = "create table QVBASETIME%d (NE INTEGER, BASYOCD TEXT(2), KAI TEXT(2), "
                             "SHIBADA TEXT(1), KYORI INTEGER, BTIME INTEGER, "
                             "CONSTRAINT KEYDATA PRIMARY KEY(NE, BASYOCD, KAI, SHIBADA, KYORI))";

std::string trim(std::string_view s)
{
    std::size_t b = s.find_first_not_of(' ');
    std::size_t e = s.find_last_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b, e - b + 1));
}

// Splits at the commas outside parentheses.
std::vector<std::string> split_items(std::string_view s)
{
    std::vector<std::string> items;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '(')
            ++depth;
        else if (s[i] == ')')
            --depth;
        else if (s[i] == ',' && depth == 0) {
            items.push_back(trim(s.substr(start, i - start)));
            start = i + 1;
        }
    }
    items.push_back(trim(s.substr(start)));
    return items;
}

// "create table NAME (items)" with a column item "COL TYPE [CONSTRAINT
// KEYDATA PRIMARY KEY]" or a key item "CONSTRAINT KEYDATA PRIMARY KEY(A, B)".
TableDef parse_definition(std::string_view text)
{
    TableDef t;
    std::size_t open = text.find('(');
    std::size_t close = text.rfind(')');
    t.name = trim(text.substr(sizeof "create table" - 1, open - (sizeof "create table" - 1)));
    const std::string key_item = "CONSTRAINT KEYDATA PRIMARY KEY";
    for (const std::string &item : split_items(text.substr(open + 1, close - open - 1))) {
        if (item.compare(0, key_item.size(), key_item) == 0) {
            std::string_view cols(item);
            cols = cols.substr(cols.find('(') + 1);
            cols = cols.substr(0, cols.rfind(')'));
            for (const std::string &c : split_items(cols))
                t.key.push_back(c);
            continue;
        }
        std::size_t blank = item.find(' ');
        std::string name = item.substr(0, blank);
        std::string rest = item.substr(blank + 1);
        std::size_t k = rest.find(key_item);
        if (k != std::string::npos) {
            t.key.push_back(name);
            rest = trim(rest.substr(0, k));
        }
        t.columns.push_back({name, rest});
    }
    return t;
}

void add_extra_columns(TableDef &t)
{
    for (const ExtraColumn &e : kExtraColumns) {
        if (t.name != e.table)
            continue;
        for (std::size_t i = 0; i < t.columns.size(); ++i)
            if (t.columns[i].name == e.after) {
                t.columns.insert(t.columns.begin() + i + 1, ColumnDef{e.column, e.type});
                break;
            }
    }
}

std::vector<TableDef> make_base_time_tables()
{
    std::vector<TableDef> v;
    for (int n = 1; n <= 2; ++n) {
        char text[sizeof kBaseTimeText + 8];
        std::snprintf(text, sizeof text, kBaseTimeText, n);
        v.push_back(parse_definition(text));
    }
    return v;
}

const std::vector<TableDef> &base_time_tables()
{
    static const std::vector<TableDef> tables = make_base_time_tables();
    return tables;
}

ColumnType type_of(const std::string &declared)
{
    int kind = kind_of_declared_type(declared.c_str());
    return kind == DB_COLUMN_TEXT  ? ColumnType::text
           : kind == DB_COLUMN_INT ? ColumnType::integer
                                   : ColumnType::unknown;
}

struct TypeIndex {
    std::map<std::string, ColumnType, std::less<>> qualified; // "TABLE.COLUMN"
    std::map<std::string, ColumnType, std::less<>> bare;
};

TypeIndex make_type_index()
{
    TypeIndex index;
    auto add = [&](const TableDef &t) {
        for (const ColumnDef &c : t.columns) {
            ColumnType ty = type_of(c.type);
            index.qualified[t.name + "." + c.name] = ty;
            auto [it, inserted] = index.bare.emplace(c.name, ty);
            if (!inserted && it->second != ty)
                it->second = ColumnType::unknown;
        }
    };
    for (const TableDef &t : schema_tables())
        add(t);
    for (const TableDef &t : base_time_tables())
        add(t);
    return index;
}

// Whether the schema holds a table or an index of that name.
bool schema_has(const char *type, const char *name)
{
    QVHSTMT h = nullptr;
    if (db_prepare(&h, "SELECT COUNT(*) FROM sqlite_master WHERE type=? AND name=? COLLATE NOCASE") != 0)
        return false;
    int type_ind = 0, name_ind = 0, count = 0;
    db_bind_text_param(h, 1, type, &type_ind);
    db_bind_text_param(h, 2, name, &name_ind);
    db_bind_int_column(h, 1, &count, nullptr);
    int r = db_execute_fetch(h);
    db_drop_statement(&h);
    return r == DB_ROW && count > 0;
}

bool table_exists(const char *name) { return schema_has("table", name); }

// Runs one creation text and commits it on its own; rolls back on failure.
bool create_committed(const std::string &sql)
{
    if (db_exec_once(sql.c_str()) == 0 && db_end_transaction(1) == 0)
        return true;
    db_end_transaction(0);
    return false;
}

} // namespace

const LookupIndex kLookupIndexes[] = {
    {"QVIX_SEI2_UMACD", "QVSEI2", "UMACD, NEGAHI"},
    {"QVIX_SEI2_BKISYCD", "QVSEI2", "BKISYCD, NEGAHI"},
    {"QVIX_SEI2_BKYUSCD", "QVSEI2", "BKYUSCD, NEGAHI"},
    {"QVIX_SEI2_SYUBOCD", "QVSEI2", "SYUBOCD, NEGAHI"},
    {"QVIX_SEI2_NEGAHI", "QVSEI2", "NEGAHI"},
    // The course's runs of a period (get_raceh_racey2code): surface and
    // distance equal, race code in a range.
    {"QVIX_SEI2_COURSE", "QVSEI2", "SHIBADA, KYORI, RACECD"},
    {"QVIX_SEI1_NEGAHI", "QVSEI1", "NEGAHI"},
    {"QVIX_SEI1_BASYOCD", "QVSEI1", "BASYOCD, NEGAHI"},
    {"QVIX_DEN1_DATE", "QVDEN1", "NE, GA, HI"},
    {"QVIX_DEN2_UMACD", "QVDEN2", "UMACD"},
    {"QVIX_DEN2_BKISYCD", "QVDEN2", "BKISYCD"},
    {"QVIX_DEN2_BKYUSCD", "QVDEN2", "BKYUSCD"},
    {"QVIX_HORSE_KBAMEI", "QVHORSE", "KBAMEI"},
    {"QVIX_HORSE_SYUBOCD", "QVHORSE", "SYUBOCD"},
    {"QVIX_HORSEFM_MFCODE", "QVHORSEFM", "MFCODE"},
    // The name lists are looked up by key at every horse and sire imported.
    {"QVIX_HMLIST_UMACD", "QVHMLIST", "UMACD", true},
    {"QVIX_BANUSILIST", "QVBANUSILIST", "BANUSI", true},
    {"QVIX_SEISANLIST", "QVSEISANLIST", "SEISAN", true},
    {"QVIX_SFLIST_UMACD", "QVSFLIST", "UMACD", true},
    {"QVIX_SMLIST_UMACD", "QVSMLIST", "UMACD", true},
};
const int kLookupIndexCount = sizeof kLookupIndexes / sizeof kLookupIndexes[0];

std::string index_creation_text(const LookupIndex &ix)
{
    return std::string("CREATE INDEX IF NOT EXISTS ") + ix.name + " ON " + ix.table + " (" + ix.columns + ")";
}

std::vector<std::string> schema_creation_texts()
{
    std::vector<std::string> texts;
    for (const TableDef &t : schema_tables())
        texts.push_back(engine_creation_text(t));
    for (int i = 0; i < kLookupIndexCount; ++i)
        texts.push_back(index_creation_text(kLookupIndexes[i]));
    return texts;
}

const std::vector<TableDef> &schema_tables()
{
    static const std::vector<TableDef> tables = [] {
        std::vector<TableDef> v;
        for (int i = 0; i < kTableTextCount; ++i) {
            if (kTableTexts[i].text) {
                v.push_back(parse_definition(kTableTexts[i].text));
                add_extra_columns(v.back());
            } else {
                // The races of the special registrations: the race-card table's
                // columns and key under another name.
                for (const TableDef &t : v)
                    if (t.name == "QVDEN1")
                        v.push_back(t);
                v.back().name = kTableTexts[i].name;
            }
        }
        return v;
    }();
    return tables;
}

const TableDef *find_table(std::string_view name)
{
    std::string u = upper_ascii(name);
    for (const TableDef &t : schema_tables())
        if (t.name == u)
            return &t;
    for (const TableDef &t : base_time_tables())
        if (t.name == u)
            return &t;
    return nullptr;
}

const TableDef &base_time_table(int n) { return base_time_tables().at(n == 2 ? 1 : 0); }

std::string engine_creation_text(const TableDef &t)
{
    std::string s = "CREATE TABLE IF NOT EXISTS " + t.name + " (";
    bool single_key = t.key.size() == 1;
    for (std::size_t i = 0; i < t.columns.size(); ++i) {
        const ColumnDef &c = t.columns[i];
        if (i)
            s += ", ";
        s += c.name + " " + (c.type == "MEMO" ? std::string("TEXT") : c.type);
        bool is_key = false;
        for (const std::string &k : t.key)
            is_key = is_key || k == c.name;
        if (is_key)
            s += " NOT NULL";
        if (is_key && single_key)
            s += " CONSTRAINT KEYDATA PRIMARY KEY";
    }
    if (t.key.size() > 1) {
        s += ", CONSTRAINT KEYDATA PRIMARY KEY(";
        for (std::size_t i = 0; i < t.key.size(); ++i)
            s += (i ? ", " : "") + t.key[i];
        s += ")";
    }
    return s + ")";
}

int creation_text(int index, char *buffer, int size)
{
    if (index < 0 || index >= static_cast<int>(schema_tables().size()))
        return 0;
    std::string text = engine_creation_text(schema_tables()[index]);
    if (buffer) {
        if (size <= static_cast<int>(text.size()))
            return 0;
        std::memcpy(buffer, text.c_str(), text.size() + 1);
    }
    return static_cast<int>(text.size());
}

ColumnType column_type(std::string_view table, std::string_view column)
{
    static const TypeIndex index = make_type_index();
    std::string col = upper_ascii(column);
    if (table.empty()) {
        auto it = index.bare.find(col);
        return it == index.bare.end() ? ColumnType::unknown : it->second;
    }
    std::string tab = upper_ascii(table);
    auto it = index.qualified.find(tab + "." + col);
    if (it == index.qualified.end()) {
        // An alias of a table joined several times: QVPED_1 for QVPED.
        std::size_t u = tab.rfind('_');
        if (u != std::string::npos && u + 1 < tab.size() &&
            tab.find_first_not_of("0123456789", u + 1) == std::string::npos)
            it = index.qualified.find(tab.substr(0, u) + "." + col);
    }
    return it == index.qualified.end() ? ColumnType::unknown : it->second;
}

int kind_of_declared_type(const char *declared)
{
    std::string d = upper_ascii(declared ? declared : "");
    if (d.find("INT") != std::string::npos)
        return DB_COLUMN_INT;
    for (const char *t : {"CHAR", "TEXT", "CLOB", "MEMO"})
        if (d.find(t) != std::string::npos)
            return DB_COLUMN_TEXT;
    return DB_COLUMN_OTHER;
}

// ---- Creation and start-up set-up ---------------------------------------------

int db_create_tables()
{
    if (!db_is_connected())
        return 0;
    for (const TableDef &t : schema_tables())
        if (db_exec_once(engine_creation_text(t).c_str()) != 0) {
            db_end_transaction(0);
            return 0;
        }
    for (int i = 0; i < kLookupIndexCount; ++i)
        if (db_exec_once(index_creation_text(kLookupIndexes[i]).c_str()) != 0) {
            db_end_transaction(0);
            return 0;
        }
    return db_end_transaction(1) == 0 ? 1 : 0;
}

int create_base_time_tables()
{
    int ok = 1;
    for (const TableDef &t : base_time_tables()) {
        // Each table on its own: one that cannot be made does not keep the
        // other from being made.
        if (!table_exists(t.name.c_str()) && !create_committed(engine_creation_text(t)))
            ok = 0;
    }
    return ok;
}

int add_course_rows()
{
    static const char *const rows[][2] = {{"74", "伯国"}, {"75", "新嘉坡"}, {"76", "瑞典"}, {"77", "西班牙"}};
    char code[3] = "";
    char name[16] = "";
    int code_ind = 0, name_ind = 0, count = -1;
    QVHSTMT probe = nullptr, insert = nullptr;
    db_prepare(&probe, "select count(*) from QVBASYO where BASYOCD=?");
    db_prepare(&insert, "insert into QVBASYO(BASYOCD,NAIYO) values(?, ?)");
    db_bind_text_param(probe, 1, code, &code_ind);
    db_bind_int_column(probe, 1, &count, nullptr);
    db_bind_text_param(insert, 1, code, &code_ind);
    db_bind_text_param(insert, 2, name, &name_ind);
    int ok = 1;
    for (const auto &row : rows) {
        std::snprintf(code, sizeof code, "%s", row[0]);
        std::snprintf(name, sizeof name, "%s", row[1]);
        count = -1;
        if (db_execute_fetch(probe) != DB_ROW || count != 0)
            continue; // stored already, or the count failed
        if (db_execute(insert) != 0) {
            db_end_transaction(0);
            ok = 0;
            break;
        }
        db_end_transaction(1);
    }
    db_drop_statement(&probe);
    db_drop_statement(&insert);
    return ok;
}

int ensure_lookup_indexes()
{
    int ok = 1;
    for (int i = 0; i < kLookupIndexCount; ++i) {
        const LookupIndex &ix = kLookupIndexes[i];
        if (!schema_has("index", ix.name) && table_exists(ix.table) && !create_committed(index_creation_text(ix)))
            ok = 0;
    }
    return ok;
}

void run_startup_setup()
{
    create_base_time_tables();
    add_course_rows();
    ensure_lookup_indexes();
}

int db_add_column(const char *table, const char *column, const char *type)
{
    if (!table || !column || !type)
        return 0;
    std::string sql = std::string("alter table ") + table + " add " + column + " " + type;
    if (db_exec_once(sql.c_str()) != 0) {
        db_end_transaction(0);
        return 0;
    }
    db_end_transaction(1);
    return 1;
}

} // namespace qv::store

extern "C" int QVB_mk_table(void)
{
    return qv::store::guarded(QVB_ERR_CREATE_TABLES, 0, [&]() -> int {
        if (qv::store::db_create_tables() == 1)
            return 1;
        qv::store::db_set_last_error(QVB_ERR_CREATE_TABLES);
        return 0;
    });
}
