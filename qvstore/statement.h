// The statement object behind QVHSTMT and the connection state it lives on.
// Private to the library's own sources.
#ifndef QVSTORE_STATEMENT_H
#define QVSTORE_STATEMENT_H

#include "qvstore/db.h"

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace qv::store {

struct StmtFinalize {
    void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
};
using SqliteStmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

struct QvbStatement {
    // Where the statement stands in its result.
    enum class Row {
        unexecuted, // prepared, not run since the last reset
        pending,    // run; a first row waits to be fetched
        current,    // positioned on a row
        done,       // no (further) row
    };
    static constexpr int kUnbound = QVB_BIND_END;
    struct Param {
        int kind = kUnbound; // or QVB_BIND_TEXT, QVB_BIND_INT
        const void *addr = nullptr;
        int *indicator = nullptr;
    };
    struct Column {
        int kind = kUnbound; // or QVB_BIND_TEXT, QVB_BIND_INT
        void *addr = nullptr;
        int size = 0;
        int *indicator = nullptr;
    };

    QvbStatement() = default;
    QvbStatement(const QvbStatement &) = delete;
    QvbStatement &operator=(const QvbStatement &) = delete;
    // A statement still prepared goes back to the connection's cache.
    ~QvbStatement();

    SqliteStmtPtr stmt; // null once the connection closed under it
    std::string text;   // the SQL text it was prepared from (the cache's key)
    Row row = Row::unexecuted;
    std::vector<Param> params;   // index n - 1
    std::vector<Column> columns; // index n - 1
    // Texts the statement owns for markers bound by value (the *_params
    // calls), kept as long as the statement may step.
    std::vector<std::string> owned_texts;
    // Column kinds from the declared types, found once per statement (index
    // n - 1; kKindUnknown until asked, kKindExpression without a declared type).
    static constexpr int kKindUnknown = -2, kKindExpression = -3;
    std::vector<int> declared_kinds;
    // The decimal texts of the integer columns of the current row (row_texts).
    std::vector<std::string> row_numbers;
};

// Prepares one statement (the text adapted first). Null on failure, with
// the engine's message in *error when given.
std::unique_ptr<QvbStatement> prepare_statement(const char *sql, std::string *error = nullptr);
// Registers a statement as live on the connection (so that a disconnect can
// finalize it) and hands it out as a handle.
QVHSTMT adopt_statement(std::unique_ptr<QvbStatement> st);
// Takes a handle off the live list (before it is deleted).
void forget_statement(QvbStatement *h);
// Finalizes every live statement (before the connection closes).
void finalize_live_statements();

// Prepared statements kept for their next use, by the SQL text they were
// prepared from: an importer prepares the same texts for every data file,
// and a text with a hundred markers costs more to prepare than to run. A
// kept statement is reset and has no bindings. Cleared at every disconnect.
SqliteStmtPtr take_cached_statement(const std::string &text);
void keep_cached_statement(std::string text, SqliteStmtPtr st) noexcept;
void clear_statement_cache();

// Runs an SQL text on the engine directly, without adaptation or the lazy
// transaction (BEGIN, COMMIT, pragmas). SQLITE_OK or the error code.
int exec_raw(const char *sql);

// Opens the write transaction when a write is about to run in manual
// commit; *began tells whether this call opened it. SQLITE_OK or the error
// code.
int begin_write_if_needed(sqlite3_stmt *st, bool *began);

} // namespace qv::store

#endif
