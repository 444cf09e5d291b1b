// The writers of the export's formats behind one interface: tables declared
// first, then rows of any table in any order, then finish. Private to
// qvexport and its tests.
#ifndef QVEXPORT_SINK_H
#define QVEXPORT_SINK_H

#include "qvexport/qvexport.h"
#include "qvmodel/objects/ZTidy.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qv::exporter {

// A table of the export: its columns, its key and what refers elsewhere.
struct TableSpec {
    std::string name;
    std::string about;
    std::vector<ZTidyColumn> columns;
    std::vector<std::string> primary_key;
    // column -> table(column) it refers to.
    struct Reference {
        std::string column, table, target;
    };
    std::vector<Reference> references;
    std::vector<std::string> indexes; // single columns
};

// CP932 texts to UTF-8 at the output boundary, counting the texts that held
// bytes CP932 cannot decode (they carry U+FFFD).
class Utf8Texts {
public:
    // The UTF-8 form of a CP932 text (a view into this object's buffer, or
    // of text itself when it is ASCII), valid until the next call.
    std::string_view convert(const std::string &text);
    std::int64_t undecodable() const { return undecodable_; }

private:
    std::string buffer_;
    std::int64_t undecodable_ = 0;
};

class TableSink {
public:
    virtual ~TableSink() = default;
    // Declares the tables; rows name them by their index here. False on
    // failure (error() says why).
    virtual bool begin(const std::vector<TableSpec> &tables) = 0;
    virtual bool add_row(std::size_t table, const ZTidyRow &row) = 0;
    // Completes the output (indexes, documentation, closing the file).
    virtual bool finish() = 0;
    const std::string &error() const { return error_; }
    virtual std::int64_t undecodable() const { return texts_.undecodable(); }

protected:
    std::string error_;
    Utf8Texts texts_;
};

// "YYYY-MM-DD" of yyyymmdd.
std::string iso_date(std::int64_t yyyymmdd);
// The shortest text that reads back as the value.
std::string real_text(double value);

// The writers, at a path of their own (the temporary name the export
// renames): csv a folder it creates, the others a file.
std::unique_ptr<TableSink> make_csv_sink(const std::string &folder, bool excel);
std::unique_ptr<TableSink> make_sqlite_sink(const std::string &file);
std::unique_ptr<TableSink> make_xlsx_sink(const std::string &file);
// The writer on a thread of its own, fed through a short queue.
std::unique_ptr<TableSink> make_piped_sink(std::unique_ptr<TableSink> inner);

} // namespace qv::exporter

#endif
