// The xlsx writer over libxlsxwriter: a readme sheet, then one sheet per
// table with its column names in bold, dates as dates, numbers as numbers,
// written row by row in the library's constant-memory mode. A table longer
// than a sheet goes on in sheets "name_2", "name_3", ...
#include "qvexport/sink.h"

#include <xlsxwriter.h>

#include <filesystem>

namespace qv::exporter {

namespace {

// Turns typed table rows into one Excel workbook. begin must run first: it opens the workbook,
// writes the readme and gives each table its first sheet. add_row then appends at a row counter
// kept per table, and finish closes the book. In constant-memory mode the library writes a row out
// once a later row of the same sheet is started, so the code fills each sheet strictly downwards.
// A failure leaves its text in error_ and makes the call return false.
class XlsxSink : public TableSink {
public:
    explicit XlsxSink(std::string file) : file_(std::move(file)) {}
    ~XlsxSink() override
    {
        // An unfinished workbook is freed without being written: closing it
        // would write the file its caller has removed.
        if (book_)
            lxw_workbook_free(book_);
    }

    bool begin(const std::vector<TableSpec> &tables) override
    {
        tables_ = tables;
        tmpdir_ = std::filesystem::path(file_).parent_path().string();
        // A bare file name has an empty parent path, so the library's temporary files then go to
        // the current directory; otherwise they sit beside the output file.
        if (tmpdir_.empty())
            tmpdir_ = ".";
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = tmpdir_.data();
        options.use_zip64 = LXW_TRUE;
        book_ = workbook_new_opt(file_.c_str(), &options);
        if (!book_)
            return fail("cannot create " + file_);
        // The formats belong to the workbook and are freed with it, so plain pointers are enough
        // here.
        bold_ = workbook_add_format(book_);
        format_set_bold(bold_);
        date_ = workbook_add_format(book_);
        format_set_num_format(date_, "yyyy-mm-dd");
        if (!write_readme())
            return false;
        for (std::size_t t = 0; t < tables_.size(); ++t) {
            // The entry must exist before new_sheet looks it up, and its index must match the
            // table's.
            sheets_.push_back({});
            if (!new_sheet(t))
                return false;
        }
        return true;
    }

    bool add_row(std::size_t table, const ZTidyRow &row) override
    {
        Sheet &s = sheets_[table];
        // Rows count from 0 and the header takes row 0. With LXW_ROW_MAX at 1,048,576 a sheet
        // holds 1,048,575 data rows, and the row after that opens the next part. new_sheet changes
        // the same entry in place, so the reference s stays valid.
        if (s.next_row >= LXW_ROW_MAX && !new_sheet(table))
            return false;
        const lxw_row_t r = s.next_row++;
        for (std::size_t i = 0; i < row.size(); ++i) {
            const ZTidyValue &v = row[i];
            const lxw_col_t c = static_cast<lxw_col_t>(i);
            lxw_error e = LXW_NO_ERROR;
            switch (v.kind) {
            // A null leaves its cell empty, but the column still counts, so later values keep
            // their places.
            case ZTidyValue::Null: break;
            case ZTidyValue::Integer:
                e = worksheet_write_number(s.sheet, r, c, static_cast<double>(v.number), nullptr);
                break;
            case ZTidyValue::Real: e = worksheet_write_number(s.sheet, r, c, v.real, nullptr); break;
            case ZTidyValue::Date: {
                // The date is packed as yyyymmdd: 20240315 gives 2024, then 202403 % 100 = 3, then
                // 15.
                lxw_datetime d{static_cast<int>(v.number / 10000),
                               static_cast<int>(v.number / 100 % 100),
                               static_cast<int>(v.number % 100),
                               0,
                               0,
                               0.0};
                e = worksheet_write_datetime(s.sheet, r, c, &d, date_);
                break;
            }
            case ZTidyValue::Text: {
                std::string text(texts_.convert(v.text));
                e = worksheet_write_string(s.sheet, r, c, text.c_str(), nullptr);
                break;
            }
            }
            if (e != LXW_NO_ERROR)
                return fail("cannot write a cell of " + tables_[table].name + ": " + lxw_strerror(e));
        }
        return true;
    }

    bool finish() override
    {
        lxw_error e = workbook_close(book_);
        // workbook_close frees the workbook even when it fails, so the pointer is dropped before
        // the error is looked at; otherwise the destructor would free it a second time.
        book_ = nullptr;
        if (e != LXW_NO_ERROR)
            return fail("cannot write " + file_ + ": " + lxw_strerror(e));
        return true;
    }

private:
    struct Sheet {
        lxw_worksheet *sheet = nullptr;
        lxw_row_t next_row = 0;
        int parts = 0;
    };

    bool fail(const std::string &what)
    {
        error_ = what;
        return false;
    }

    // A sheet of the table (the first, or the next part of a long one) with
    // the column names in its first row.
    bool new_sheet(std::size_t table)
    {
        Sheet &s = sheets_[table];
        const TableSpec &t = tables_[table];
        ++s.parts;
        std::string name = s.parts == 1 ? t.name : t.name + "_" + std::to_string(s.parts);
        s.sheet = workbook_add_worksheet(book_, name.c_str());
        // The library returns null for a name it rejects, such as one over 31 characters or one
        // already in use.
        if (!s.sheet)
            return fail("cannot add the sheet " + name);
        for (std::size_t i = 0; i < t.columns.size(); ++i)
            worksheet_write_string(s.sheet, 0, static_cast<lxw_col_t>(i), t.columns[i].name, bold_);
        worksheet_freeze_panes(s.sheet, 1, 0);
        // Row 0 is taken by the header, so the data starts at 1.
        s.next_row = 1;
        return true;
    }

    bool write_readme()
    {
        lxw_worksheet *sheet = workbook_add_worksheet(book_, "readme");
        if (!sheet)
            return fail("cannot add the readme sheet");
        const char *head[] = {"table_name", "column_name", "type", "description"};
        for (lxw_col_t c = 0; c < 4; ++c)
            worksheet_write_string(sheet, 0, c, head[c], bold_);
        lxw_row_t r = 1;
        for (const TableSpec &t : tables_) {
            worksheet_write_string(sheet, r, 0, t.name.c_str(), nullptr);
            // r moves on with the last cell of a line. A table with two columns takes three lines:
            // its own with the description, then one for each column.
            worksheet_write_string(sheet, r++, 3, t.about.c_str(), nullptr);
            for (const ZTidyColumn &c : t.columns) {
                const char *type = c.kind == ZTidyValue::Integer ? "integer"
                                   : c.kind == ZTidyValue::Real  ? "number"
                                   : c.kind == ZTidyValue::Date  ? "date"
                                                                 : "text";
                worksheet_write_string(sheet, r, 0, t.name.c_str(), nullptr);
                worksheet_write_string(sheet, r, 1, c.name, nullptr);
                worksheet_write_string(sheet, r, 2, type, nullptr);
                worksheet_write_string(sheet, r++, 3, c.about, nullptr);
            }
        }
        return true;
    }

    std::string file_, tmpdir_;
    lxw_workbook *book_ = nullptr;
    lxw_format *bold_ = nullptr, *date_ = nullptr;
    std::vector<TableSpec> tables_;
    std::vector<Sheet> sheets_;
};

} // namespace

std::unique_ptr<TableSink> make_xlsx_sink(const std::string &file) { return std::make_unique<XlsxSink>(file); }

} // namespace qv::exporter
