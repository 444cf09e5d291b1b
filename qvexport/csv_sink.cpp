// The CSV writer: one RFC 4180 file per table, UTF-8; for spreadsheets a
// byte order mark and CR LF line ends. Also the texts shared by the writers.
#include "qvexport/sink.h"

#include "qvutil/qvutil.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

namespace qv::exporter {

// The view returned points into text itself or into buffer_. It holds only while text lives and,
// for converted text, until the next conversion overwrites the buffer, so a caller must use it up
// first, as add_row does.
std::string_view Utf8Texts::convert(const std::string &text)
{
    bool ascii = true;
    for (unsigned char c : text)
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return text;
    buffer_ = qv::cp932_to_utf8(text);
    // These three bytes are U+FFFD in UTF-8. A text counts once however many of them it holds.
    if (buffer_.find("\xEF\xBF\xBD") != std::string::npos)
        ++undecodable_;
    return buffer_;
}

// Splits a date held as the number YYYYMMDD: 20240305 gives 2024, 3 and 5, written 2024-03-05.
std::string iso_date(std::int64_t d)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(d / 10000), static_cast<int>(d / 100 % 100),
                  static_cast<int>(d % 100));
    return text;
}

std::string real_text(double value)
{
    char text[32];
    // to_chars without a precision writes the shortest digits that read back as the same double,
    // with a point whatever the locale: 3.5 stays 3.5.
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::to_string(value);
}

namespace {

class CsvSink : public TableSink {
public:
    CsvSink(std::string folder, bool excel) : folder_(std::move(folder)), excel_(excel) {}
    // Closes what an abandoned export left open. finish nulls each pointer it closes, so no file
    // is closed twice.
    ~CsvSink() override
    {
        for (File &f : files_)
            if (f.file)
                std::fclose(f.file);
    }

    bool begin(const std::vector<TableSpec> &tables) override
    {
        std::error_code ec;
        // create_directory returns false with no error when the folder is already there, which the
        // message tells apart. The sink thus insists on making a new folder itself.
        if (!std::filesystem::create_directory(folder_, ec)) {
            error_ = "cannot create the folder " + folder_ + ": " + (ec ? ec.message() : "it exists");
            return false;
        }
        for (const TableSpec &t : tables) {
            File f;
            f.name = (std::filesystem::path(folder_) / (t.name + ".csv")).string();
            f.file = std::fopen(f.name.c_str(), "wb");
            if (!f.file) {
                error_ = "cannot write " + f.name + ": " + std::strerror(errno);
                return false;
            }
            std::setvbuf(f.file, nullptr, _IOFBF, 1 << 16);
            files_.push_back(f);
            File &out = files_.back();
            // The mark goes into the line buffer, not straight to the file, so that it leaves
            // ahead of the header in the same write.
            if (excel_)
                out.line = "\xEF\xBB\xBF";
            for (std::size_t i = 0; i < t.columns.size(); ++i) {
                if (i)
                    out.line += ',';
                out.line += t.columns[i].name;
            }
            if (!end_line(out))
                return false;
        }
        return true;
    }

    // The table number is the position in the list given to begin, and the values must come in
    // column order. A null adds nothing between the commas, so it reads the same as an empty text.
    bool add_row(std::size_t table, const ZTidyRow &row) override
    {
        File &f = files_[table];
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i)
                f.line += ',';
            const ZTidyValue &v = row[i];
            switch (v.kind) {
            case ZTidyValue::Null: break;
            case ZTidyValue::Integer: f.line += std::to_string(v.number); break;
            case ZTidyValue::Real: f.line += real_text(v.real); break;
            case ZTidyValue::Date: f.line += iso_date(v.number); break;
            case ZTidyValue::Text: quote(f.line, texts_.convert(v.text)); break;
            }
        }
        return end_line(f);
    }

    bool finish() override
    {
        for (File &f : files_) {
            bool ok = std::fflush(f.file) == 0 && !std::ferror(f.file);
            // fclose stands before && ok so that it runs even when the flush failed. The pointer
            // is nulled before the error return, which leaves just the later files to the
            // destructor.
            ok = std::fclose(f.file) == 0 && ok;
            f.file = nullptr;
            if (!ok) {
                error_ = "cannot write " + f.name + ": " + std::strerror(errno);
                return false;
            }
        }
        return true;
    }

private:
    struct File {
        std::string name;
        std::FILE *file = nullptr;
        std::string line;
    };

    // RFC 4180: a field holding a comma, a quote or a line break is quoted,
    // its quotes doubled.
    static void quote(std::string &line, std::string_view text)
    {
        if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
            line += text;
            return;
        }
        line += '"';
        for (char c : text) {
            if (c == '"')
                line += '"';
            line += c;
        }
        line += '"';
    }

    // Ends and writes the pending line, header or row, then empties it for the next. As the stream
    // is buffered, a full disk may show up only in finish.
    bool end_line(File &f)
    {
        f.line += excel_ ? "\r\n" : "\n";
        if (std::fwrite(f.line.data(), 1, f.line.size(), f.file) != f.line.size()) {
            error_ = "cannot write " + f.name + ": " + std::strerror(errno);
            return false;
        }
        f.line.clear();
        return true;
    }

    std::string folder_;
    bool excel_;
    std::vector<File> files_;
};

} // namespace

std::unique_ptr<TableSink> make_csv_sink(const std::string &folder, bool excel)
{
    return std::make_unique<CsvSink>(folder, excel);
}

} // namespace qv::exporter
