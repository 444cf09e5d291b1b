// Records of a layout, field by field, and the data files that hold them.
#include "tools/datagen/datagen.h"

#include "qvutil/qvutil.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace qv::datagen {

namespace {

// Being noreturn, it lets the callers use a looked-up pointer right after the null check.
[[noreturn]] void fail(std::string what) { throw std::invalid_argument(std::move(what)); }

// Turns a misspelt field name into an exception that names the layout or block (where). The
// reference points into the fields given, not to a copy.
const layout::Field &field_of(std::span<const layout::Field> fields, std::string_view name, std::string_view where)
{
    const layout::Field *f = layout::find_field(fields, name);
    if (!f)
        fail(std::string(where) + ": no field " + std::string(name));
    return *f;
}

// Walks from the start, because a byte alone does not tell whether it leads or trails. In 0x83
// 0x83 the last byte has a lead value but completes a character, so the text passes; a single 0x83
// is refused. Empty text passes.
bool ends_inside_character(std::string_view text)
{
    const char *p = text.data(), *end = p + text.size();
    while (p < end) {
        std::size_t n = qv::cp932_char_len(p, end);
        if (n == 1 && p + 1 == end && qv::cp932_is_lead(static_cast<unsigned char>(*p)))
            return true;
        p += n;
    }
    return false;
}

// At least two digits: 3 gives "03". A value above 99 gives three characters, which put_text
// refuses in a field two wide.
std::string two(int v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

} // namespace

// Place, date and race in fixed widths: "05", 20260104 and 3 give "052026010403". Only the first
// two bytes of the place are used.
std::string RaceKey::race_code() const
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2s%08d%02d", place.c_str(), date, race);
    return buf;
}

// ---- Record ----------------------------------------------------------------------

Record::Record(const layout::RecordLayout &l) : layout_(&l), bytes_(static_cast<std::size_t>(l.size), ' ')
{
    // Laid over the blanks of the new record, so the layout's fixed bytes are there before a field
    // is set; what is not set later stays blank.
    for (const layout::Fixed &x : l.fixed)
        view().assign(x.field, x.bytes);
}

// The lookup runs in a lambda so that an unknown kind throws before the other constructor is given
// a reference.
Record::Record(int kind)
    : Record([kind]() -> const layout::RecordLayout & {
          const layout::RecordLayout *l = layout::layout_of_kind(kind);
          if (!l)
              fail("no layout for kind " + std::to_string(kind));
          return *l;
      }())
{}

// Refuses what does not fit instead of cutting it, and checks before it writes, so a refused value
// leaves the record as it was.
void Record::put_text(const layout::Field &f, std::string_view value)
{
    if (value.size() > static_cast<std::size_t>(f.width))
        fail(std::string(f.name) + ": text of " + std::to_string(value.size()) + " bytes in a field of " +
             std::to_string(f.width));
    // A fixture text must not end in the middle of a double-byte character.
    if (ends_inside_character(value))
        fail(std::string(f.name) + ": text ends inside a double-byte character");
    // Works on a copy of the field with only the pad changed; the layout itself is shared and
    // constant.
    qv::Field blank_padded = f;
    blank_padded.pad = ' ';
    view().assign(blank_padded, value);
}

// Right-aligns the digits and fills the left with pad: 57 in a field of three becomes "057" with
// '0' and " 57" with a blank. Negative numbers are refused, as the field has no place for a sign.
void Record::put_num(const layout::Field &f, long long value, char pad)
{
    if (!layout::is_digits(f.conv))
        fail(std::string(f.name) + ": not a digit field");
    if (value < 0)
        fail(std::string(f.name) + ": negative number");
    std::string digits = std::to_string(value);
    if (digits.size() > static_cast<std::size_t>(f.width))
        fail(std::string(f.name) + ": " + digits + " does not fit " + std::to_string(f.width) + " digits");
    qv::Field right_aligned = f;
    right_aligned.pad = pad;
    right_aligned.right = true;
    view().put(right_aligned, digits);
}

Record &Record::text(std::string_view name, std::string_view value)
{
    put_text(field_of(layout_->fields, name, layout_->title), value);
    return *this;
}

Record &Record::num(std::string_view name, long long value, char pad)
{
    put_num(field_of(layout_->fields, name, layout_->title), value, pad);
    return *this;
}

// Empty text makes put_text fill the field with blanks, which undoes an earlier value.
Record &Record::blank(std::string_view name)
{
    put_text(field_of(layout_->fields, name, layout_->title), {});
    return *this;
}

Record &Record::key(const RaceKey &k)
{
    if (!layout_->race_keyed)
        fail(std::string(layout_->title) + ": no race key block");
    put_key(nullptr, 0, k);
    return *this;
}

// The index counts from 0 to count - 1, while the numbered columns of a layout count from 1.
BlockRef Record::block(std::string_view name, int index)
{
    const layout::Block *b = layout::find_block(*layout_, name);
    if (!b)
        fail(std::string(layout_->title) + ": no block " + std::string(name));
    if (index < 0 || index >= b->count)
        fail(std::string(name) + ": no block " + std::to_string(index));
    return BlockRef(*this, *b, index);
}

// Writes raw bytes anywhere in the record, over field borders and fixed bytes too. It replaces as
// many bytes as it is given, so the record keeps its size.
Record &Record::put(int offset, std::string_view bytes)
{
    if (offset < 0 || offset + bytes.size() > bytes_.size())
        fail("put: bytes outside the record");
    bytes_.replace(static_cast<std::size_t>(offset), bytes.size(), bytes);
    return *this;
}

// Skips the character and digit checks of text and num, so a test can store bytes that those
// refuse; only the end of the field is checked here.
Record &Record::assign(const layout::Field &f, std::string_view bytes)
{
    if (f.end() > layout_->size)
        fail(std::string(f.name) + ": outside the record");
    view().assign(f, bytes);
    return *this;
}

// Shared by Record::key (b null, offsets of the record) and BlockRef::key (offsets moved to the
// block). Year and date are written from their own members and are not compared with each other.
void Record::put_key(const layout::Block *b, int index, const RaceKey &k)
{
    using Key = layout::RaceKey;
    if (k.place.size() != 2)
        fail("race key: the place code has 2 characters");
    if (k.date < 0 || k.date > 99999999)
        fail("race key: the date has 8 digits");
    // The key block of the record, or of block `index` of b.
    auto at = [&](const layout::Field &f) { return b ? b->at(f, index) : f; };
    char date[16];
    std::snprintf(date, sizeof date, "%08d", k.date);
    put_text(at(Key::PLACE), k.place);
    put_num(at(Key::YEAR), k.year, '0');
    put_text(at(Key::KAI), two(k.kai));
    put_text(at(Key::KAISAI), two(k.kaisai));
    put_text(at(Key::RACE), two(k.race));
    put_text(at(Key::DATE), date);
}

// Gives the raw bytes of the field, padding included, as a view into the record: it must not
// outlive the record.
std::string_view Record::field(std::string_view name) const
{
    return qv::ConstRecord(bytes_.data()).bytes(field_of(layout_->fields, name, layout_->title));
}

// ---- BlockRef ------------------------------------------------------------------

BlockRef &BlockRef::text(std::string_view name, std::string_view value)
{
    // The name is looked up among the block's fields, whose offsets count from the block's start;
    // at() moves the field to block index_ before the record writes it.
    rec_.put_text(block_.at(field_of(block_.fields, name, block_.name), index_), value);
    return *this;
}

BlockRef &BlockRef::num(std::string_view name, long long value, char pad)
{
    rec_.put_num(block_.at(field_of(block_.fields, name, block_.name), index_), value, pad);
    return *this;
}

BlockRef &BlockRef::assign(const layout::Field &f, std::string_view bytes)
{
    rec_.assign(block_.at(f, index_), bytes);
    return *this;
}

BlockRef &BlockRef::key(const RaceKey &k)
{
    rec_.put_key(&block_, index_, k);
    return *this;
}

// ---- Files ---------------------------------------------------------------------

DataFileWriter::DataFileWriter(std::string path) : path_(std::move(path))
{
    // In the folder of the target, so that the rename in close() stays within one file system; the
    // process id keeps two processes that write the same path apart.
    temp_ = path_ + ".tmp" + std::to_string(::getpid());
    file_ = std::fopen(temp_.c_str(), "wb");
    if (!file_)
        throw std::runtime_error("cannot create " + temp_ + ": " + std::strerror(errno));
}

DataFileWriter::~DataFileWriter()
{
    // Still open means that close() was not reached, as after an exception: the partial file is
    // dropped and whatever stood at path_ stays untouched.
    if (file_) {
        std::fclose(file_);
        std::remove(temp_.c_str());
    }
}

void DataFileWriter::add_bytes(std::string_view bytes)
{
    if (!file_)
        throw std::logic_error("data file already closed: " + path_);
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        throw std::runtime_error("cannot write " + temp_);
}

void DataFileWriter::add(const Record &r)
{
    add_bytes(r.bytes());
    ++count_;
}

void DataFileWriter::add_line(std::string_view line)
{
    // The line end is added here, so the line must come without one. The line counts as one
    // record.
    add_bytes(line);
    add_bytes("\r\n");
    ++count_;
}

void DataFileWriter::close()
{
    // A second call does nothing.
    if (!file_)
        return;
    bool ok = std::fflush(file_) == 0;
    // fclose stands first in the expression, so the file is closed even when the flush failed.
    // Clearing file_ next keeps the destructor from closing it again.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    // The file gets its final name only after every byte was accepted, so a reader never meets a
    // half-written file at path_.
    if (!ok || std::rename(temp_.c_str(), path_.c_str()) != 0) {
        std::remove(temp_.c_str());
        throw std::runtime_error("cannot write " + path_);
    }
}

void write_records(const std::string &path, std::span<const Record> records)
{
    DataFileWriter w(path);
    for (const Record &r : records)
        w.add(r);
    // Needed: without it the destructor would discard the file.
    w.close();
}

} // namespace qv::datagen
