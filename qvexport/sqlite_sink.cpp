// The SQLite writer: a new UTF-8 database file of the export's tables with
// their primary keys, references and indexes, and a readme table that says
// what every table and column holds. It writes a file of its own; the race
// database is never opened here.
#include "qvexport/sink.h"

#include <sqlite3.h>

namespace qv::exporter {

namespace {

const char *sql_type(ZTidyValue::Kind kind)
{
    switch (kind) {
    case ZTidyValue::Integer: return "INTEGER";
    case ZTidyValue::Real: return "REAL";
    default: return "TEXT"; // texts, and dates as YYYY-MM-DD
    }
}

// "name" quoted as an identifier (the export's own names are plain words).
std::string ident(const std::string &name) { return "\"" + name + "\""; }

class SqliteSink : public TableSink {
public:
    explicit SqliteSink(std::string file) : file_(std::move(file)) {}
    ~SqliteSink() override
    {
        for (sqlite3_stmt *s : inserts_)
            sqlite3_finalize(s);
        if (db_)
            sqlite3_close(db_);
    }

    bool begin(const std::vector<TableSpec> &tables) override
    {
        tables_ = tables;
        if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK)
            return fail("cannot create " + file_);
        // A new file written once: no journal; the export renames it into
        // place only when it is complete.
        if (!exec("pragma page_size=16384; pragma journal_mode=off; pragma synchronous=off; pragma cache_size=-16384; "
                  "pragma encoding='UTF-8'; begin"))
            return false;
        for (const TableSpec &t : tables_) {
            std::string sql = "create table " + ident(t.name) + " (";
            for (std::size_t i = 0; i < t.columns.size(); ++i)
                sql += (i ? ", " : "") + ident(t.columns[i].name) + " " + sql_type(t.columns[i].kind);
            if (!t.primary_key.empty()) {
                sql += ", primary key (";
                for (std::size_t i = 0; i < t.primary_key.size(); ++i)
                    sql += (i ? ", " : "") + ident(t.primary_key[i]);
                sql += ")";
            }
            for (const TableSpec::Reference &r : t.references)
                sql += ", foreign key (" + ident(r.column) + ") references " + ident(r.table) + " (" + ident(r.target) +
                       ")";
            // A keyed table is the tree of its key alone (no second tree
            // for the key beside the rows).
            sql += t.primary_key.empty() ? ")" : ") without rowid";
            if (!exec(sql))
                return false;
            std::string insert = "insert into " + ident(t.name) + " values (";
            for (std::size_t i = 0; i < t.columns.size(); ++i)
                insert += i ? ", ?" : "?";
            insert += ")";
            sqlite3_stmt *s = nullptr;
            if (sqlite3_prepare_v2(db_, insert.c_str(), -1, &s, nullptr) != SQLITE_OK)
                return fail("cannot prepare the rows of " + t.name);
            inserts_.push_back(s);
        }
        return true;
    }

    bool add_row(std::size_t table, const ZTidyRow &row) override
    {
        sqlite3_stmt *s = inserts_[table];
        if (buffers_.size() < row.size())
            buffers_.resize(row.size());
        for (std::size_t i = 0; i < row.size(); ++i) {
            const int at = static_cast<int>(i) + 1;
            const ZTidyValue &v = row[i];
            switch (v.kind) {
            case ZTidyValue::Null: sqlite3_bind_null(s, at); break;
            case ZTidyValue::Integer: sqlite3_bind_int64(s, at, v.number); break;
            case ZTidyValue::Real: sqlite3_bind_double(s, at, v.real); break;
            case ZTidyValue::Date:
            case ZTidyValue::Text: {
                // Each column's text stays in a buffer of its own until the
                // step, so that SQLite need not copy it.
                std::string &b = buffers_[i];
                if (v.kind == ZTidyValue::Date)
                    b = iso_date(v.number);
                else
                    b.assign(texts_.convert(v.text));
                sqlite3_bind_text(s, at, b.data(), static_cast<int>(b.size()), SQLITE_STATIC);
                break;
            }
            }
        }
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE)
            return fail("cannot write a row of " + tables_[table].name);
        return true;
    }

    bool finish() override
    {
        for (const TableSpec &t : tables_)
            for (const std::string &c : t.indexes)
                if (!exec("create index " + ident(t.name + "_" + c) + " on " + ident(t.name) + " (" + ident(c) + ")"))
                    return false;
        if (!write_readme() || !exec("commit"))
            return false;
        for (sqlite3_stmt *s : inserts_)
            sqlite3_finalize(s);
        inserts_.clear();
        if (sqlite3_close(db_) != SQLITE_OK)
            return fail("cannot close " + file_);
        db_ = nullptr;
        return true;
    }

private:
    bool fail(const std::string &what)
    {
        error_ = what + (db_ ? std::string(": ") + sqlite3_errmsg(db_) : std::string());
        return false;
    }

    bool exec(const std::string &sql)
    {
        char *message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK)
            return true;
        error_ = "cannot write " + file_ + ": " + (message ? message : "");
        sqlite3_free(message);
        return false;
    }

    // The readme table: a row per table (column null) and per column.
    bool write_readme()
    {
        if (!exec("create table readme (table_name TEXT, column_name TEXT, type TEXT, description TEXT)"))
            return false;
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db_, "insert into readme values (?, ?, ?, ?)", -1, &s, nullptr) != SQLITE_OK)
            return fail("cannot write the readme table");
        auto row = [&](const std::string &table, const char *column, const char *type, const std::string &about) {
            sqlite3_bind_text(s, 1, table.c_str(), -1, SQLITE_TRANSIENT);
            if (column)
                sqlite3_bind_text(s, 2, column, -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(s, 2);
            if (type)
                sqlite3_bind_text(s, 3, type, -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(s, 3);
            sqlite3_bind_text(s, 4, about.c_str(), -1, SQLITE_TRANSIENT);
            int rc = sqlite3_step(s);
            sqlite3_reset(s);
            return rc == SQLITE_DONE;
        };
        bool ok = row("readme", nullptr, nullptr,
                      "What each table and column holds: texts are UTF-8, dates YYYY-MM-DD, null where "
                      "the race database holds nothing.");
        for (const TableSpec &t : tables_) {
            ok = ok && row(t.name, nullptr, nullptr, t.about);
            for (const ZTidyColumn &c : t.columns)
                ok = ok && row(t.name, c.name, c.kind == ZTidyValue::Date ? "DATE" : sql_type(c.kind), c.about);
        }
        sqlite3_finalize(s);
        return ok || fail("cannot write the readme table");
    }

    std::string file_;
    sqlite3 *db_ = nullptr;
    std::vector<TableSpec> tables_;
    std::vector<sqlite3_stmt *> inserts_;
    std::vector<std::string> buffers_;
};

} // namespace

std::unique_ptr<TableSink> make_sqlite_sink(const std::string &file) { return std::make_unique<SqliteSink>(file); }

} // namespace qv::exporter
