// A result row read straight into a fixed-width record. The lookups read
// thousands of rows of a hundred columns; a call per column through
// QVB_sqlgetdata2, with its checks and its copy through a value buffer, cost
// more than the engine's own read of the row.
#include "qvstore.h"
#include "statement.h"

#include "qvutil/qvutil.h"

#include <cstdio>
#include <cstring>

namespace {

// The value buffer of QVB_sqlgetdata2 that the callers read through: a
// longer text is cut to one byte less, at a character boundary.
constexpr std::size_t kValueRoom = 1024;

// The column's text as QVB_sqlgetdata2 leaves it in a value buffer of
// kValueRoom bytes that held "" before (a NULL leaves it so); false when the
// column is neither text nor integer or cannot be read.
bool column_value(QVHSTMT h, int col, char (&number)[16], std::string_view *value)
{
    sqlite3_stmt *st = h->stmt.get();
    int kind = db_column_kind(h, col);
    *value = {};
    if (kind == DB_COLUMN_INT) {
        if (sqlite3_column_type(st, col - 1) != SQLITE_NULL) {
            int n = std::snprintf(number, sizeof number, "%d", sqlite3_column_int(st, col - 1));
            *value = std::string_view(number, static_cast<std::size_t>(n));
        }
        return true;
    }
    if (kind != DB_COLUMN_TEXT)
        return false;
    if (sqlite3_column_type(st, col - 1) == SQLITE_NULL)
        return true;
    const char *text = reinterpret_cast<const char *>(sqlite3_column_text(st, col - 1));
    if (!text)
        return false;
    std::string_view all(text, static_cast<std::size_t>(sqlite3_column_bytes(st, col - 1)));
    all = all.substr(0, qv::cp932_prefix(all, kValueRoom - 1));
    // The buffer is read as a terminated text.
    *value = all.substr(0, strnlen(all.data(), all.size()));
    return true;
}

} // namespace

namespace qv {

int read_row_into(QVHSTMT h, std::span<const Field> fields, char *record)
{
    return qv::store::guarded(QVB_ERR_SQL, -1, [&]() -> int {
        if (!h || !h->stmt || h->row != QvbStatement::Row::current || !record)
            return -1;
        int columns = sqlite3_column_count(h->stmt.get());
        if (columns < 1)
            return -1;
        char number[16];
        for (int j = 1; j <= columns; ++j) {
            std::string_view value;
            if (!column_value(h, j, number, &value))
                return -1;
            if (static_cast<std::size_t>(j) <= fields.size()) {
                const Field &f = fields[static_cast<std::size_t>(j - 1)];
                if (f.width > 0)
                    qv::cp932_put(record + f.off, value, static_cast<std::size_t>(f.width), f.pad, f.right);
            }
        }
        int r = db_fetch(h);
        if (r == DB_FAIL)
            return -1;
        return r == DB_ROW ? 0 : 1;
    });
}

} // namespace qv
