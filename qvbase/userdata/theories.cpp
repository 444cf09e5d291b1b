// The user's theories: one text line per theory in "theory.dat" of the data
// folder, the theory export files (".utv") and the reader of an earlier
// installation's theory file.
#include "qvbase/userdata/instance.h"
#include "qvbase/lookups/internal.h"
#include "qvbase/userdata/user_files.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using th = qv::base::rec::theoryrec;
using ReadResult = qv::base::ReadResult;

const char kFileName[] = "theory.dat";
// Read by get_theory_old_all and get_theory_old from a folder the caller names, with the same line
// format as the current file. Nothing here writes to it.
const char kOldFileName[] = "yosou.dat";
// The first line of an export file; read_theory wants it character for character, so changing it
// makes files exported earlier unreadable.
const char kExportHead[] = "QVTHEORY 1";
// The highest code set_theory hands out. Reading does not enforce it, so a stored theory with a
// larger code is still listed and can still be replaced.
const int kMaxCode = 9999;

// One line of a theory file: a theory, or a line that cannot be read as one,
// which a rewrite keeps as it is.
struct Line {
    // Decides which of the other two members counts: file_of writes theory when this is true and
    // raw when it is false. When it is false, theory may be partly filled and must not be used.
    bool parsed = false;
    _tagTHEORYREC theory{};
    std::string raw;
};

// Gives one part more than there are separators and keeps empty parts: "a,,b" is split into "a",
// "" and "b", and an empty text into one empty part. parse_line relies on this to count fields.
// The parts are views into text.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

// A decimal int32 with an optional minus sign, nothing else.
bool parse_int(std::string_view text, std::int32_t &value)
{
    std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    // The bound of 10 digits keeps the value well inside a long long, so only the int32 range is
    // left to test: 2147483648 has 10 digits and is refused below, while -2147483648 is accepted.
    if (!qv::all_digits(digits, 10))
        return false;
    // Copied into a string because strtoll needs a terminator, which a view into a line does not
    // have.
    long long v = std::strtoll(std::string(text).c_str(), nullptr, 10);
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

// The title of a record: up to its zero byte, at most 60 bytes, without
// trailing blanks.
std::string title_of(const _tagTHEORYREC &t)
{
    // A title that fills all 60 bytes has no zero byte inside its field, hence the bounded length.
    std::string title(t.title, strnlen(t.title, sizeof t.title));
    while (!title.empty() && title.back() == ' ')
        title.pop_back();
    return title;
}

// A tab would shift the fields after the title, and a line break would split the theory into two
// lines; in both cases it could not be read back.
bool storable_title(const std::string &title) { return title.find_first_of("\t\r\n") == std::string::npos; }

// Only the count is limited, from 0 to the 8 items there is room for. All 8 items are written and
// read whatever the count says.
bool valid_count(const _tagTHEORYREC &t) { return t.count >= 0 && t.count <= th::kItems; }

// "code<TAB>title<TAB>count" and the 8 items "no,weight,p1,p2,p3", TAB-separated.
std::string line_of(const _tagTHEORYREC &t)
{
    // Does not check anything itself. A title with a tab or a count out of range would give a line
    // that parse_line refuses, so callers test storable_title and valid_count first.
    std::string line = qv::format("%d\t%s\t%d", t.code, title_of(t).c_str(), t.count);
    for (const _tagTHITEM &i : t.items)
        line += qv::format("\t%d,%d,%d,%d,%d", i.no, i.value, i.param1, i.param2, i.param3);
    return line;
}

// A record as read back: zero-filled, the title cut to 60 bytes at a
// character boundary with a zero after it (the reserved word ends a title of
// 60 bytes).
bool parse_line(std::string_view line, _tagTHEORYREC &t)
{
    std::vector<std::string_view> f = split(line, '\t');
    // Code, title, count and 8 items make exactly 11 fields; one more or less and the line is not
    // a theory.
    if (f.size() != 3 + th::kItems)
        return false;
    std::memset(&t, 0, sizeof t);
    if (!parse_int(f[0], t.code) || !parse_int(f[2], t.count) || !valid_count(t))
        return false;
    // A two-byte character that would straddle the limit is dropped whole, so such a title ends
    // after 59 bytes.
    std::string title = qv::cp932_cut(f[1], sizeof t.title);
    std::memcpy(t.title, title.data(), title.size());
    for (int i = 0; i < th::kItems; ++i) {
        std::vector<std::string_view> v = split(f[3 + i], ',');
        _tagTHITEM &item = t.items[i];
        if (v.size() != 5 || !parse_int(v[0], item.no) || !parse_int(v[1], item.value) ||
            !parse_int(v[2], item.param1) || !parse_int(v[3], item.param2) || !parse_int(v[4], item.param3))
            return false;
    }
    t.reserved = 0;
    return true;
}

// The lines of a file. In a store a theory has a code of 1 or more; an export
// file's theory may carry any code.
std::vector<Line> parse_file(std::string_view bytes, bool store = true)
{
    std::vector<Line> lines;
    for (std::string_view text : qv::base::text_lines(bytes)) {
        Line l;
        l.raw = std::string(text);
        // In a store, a well-formed line with code 0 or below counts as unread: it appears in no
        // list, but a rewrite still keeps its text.
        l.parsed = parse_line(text, l.theory) && (!store || l.theory.code > 0);
        lines.push_back(std::move(l));
    }
    return lines;
}

// Theories are written anew from their fields and other lines from their kept text. Every line,
// the last one included, ends with CR LF, whatever ending it had before.
std::string file_of(const std::vector<Line> &lines)
{
    std::string bytes;
    for (const Line &l : lines)
        bytes += (l.parsed ? line_of(l.theory) : l.raw) + "\r\n";
    return bytes;
}

// Reads a theory file: ok, missing or failed, and its lines.
ReadResult read_lines(const std::string &path, std::vector<Line> &lines)
{
    std::string bytes;
    ReadResult r = qv::base::read_file(path, bytes);
    // For a missing or unreadable file, lines stays as it was. set_theory uses this to start with
    // an empty list when there is no file yet.
    if (r == ReadResult::ok)
        lines = parse_file(bytes);
    return r;
}

// The list entries of the theories of a file, in code order.
void *list_of(const std::vector<Line> &lines)
{
    // Sorts pointers instead of the lines themselves, so the file's order is untouched. They point
    // into lines, which must not change until the block is filled.
    std::vector<const _tagTHEORYREC *> found;
    for (const Line &l : lines)
        if (l.parsed)
            found.push_back(&l.theory);
    // If a code occurs twice, both entries are listed, in file order.
    std::stable_sort(found.begin(), found.end(),
                     [](const _tagTHEORYREC *a, const _tagTHEORYREC *b) { return a->code < b->code; });
    void *block = alloc_data(qv::base::rec::theorynamerec::kSize, static_cast<int>(found.size()));
    auto *entries = static_cast<_tagTHEORYNAMEREC *>(block);
    for (std::size_t i = 0; block && i < found.size(); ++i) {
        entries[i].code = found[i]->code;
        std::memcpy(entries[i].title, found[i]->title, sizeof found[i]->title);
    }
    return block;
}

// A block of the one theory of that code (0 records when it is not there).
void *theory_of(const std::vector<Line> &lines, int code)
{
    // Takes the first line with that code, which is also the one set_theory replaces when a code
    // occurs more than once.
    auto it =
        std::find_if(lines.begin(), lines.end(), [&](const Line &l) { return l.parsed && l.theory.code == code; });
    void *block = alloc_data(th::kSize, it == lines.end() ? 0 : 1);
    if (block && it != lines.end())
        std::memcpy(block, &it->theory, th::kSize);
    return block;
}

} // namespace

extern "C" {

// Returns code and title of every stored theory, by code. Here a missing file gives null, as a
// failed read does, whereas get_theory answers it with 0 records.
void *get_theory_all()
{
    return qv::no_throw(
        [&]() -> void * {
            std::vector<Line> lines;
            if (read_lines(qv::base::data_file(kFileName), lines) != ReadResult::ok)
                return nullptr;
            return list_of(lines);
        },
        nullptr);
}

// Returns the full records in the same order as get_theory_all, so entry i of one belongs to
// record i of the other as long as the file has not changed in between. A missing file gives null
// here too.
void *get_theory_records()
{
    return qv::no_throw(
        [&]() -> void * {
            std::vector<Line> lines;
            if (read_lines(qv::base::data_file(kFileName), lines) != ReadResult::ok)
                return nullptr;
            std::vector<const _tagTHEORYREC *> found;
            for (const Line &l : lines)
                if (l.parsed)
                    found.push_back(&l.theory);
            std::stable_sort(found.begin(), found.end(),
                             [](const _tagTHEORYREC *a, const _tagTHEORYREC *b) { return a->code < b->code; });
            void *block = alloc_data(th::kSize, static_cast<int>(found.size()));
            for (std::size_t i = 0; block && i < found.size(); ++i)
                std::memcpy(static_cast<char *>(block) + i * th::kSize, found[i], th::kSize);
            return block;
        },
        nullptr);
}

void *get_theory(int code)
{
    return qv::no_throw(
        [&]() -> void * {
            // A negative code marks a theory not stored yet and gives null. Code 0 goes through
            // and finds nothing, since stored codes start at 1.
            if (code < 0)
                return nullptr;
            std::vector<Line> lines;
            switch (read_lines(qv::base::data_file(kFileName), lines)) {
            case ReadResult::missing: return alloc_data(th::kSize, 0);
            case ReadResult::failed: return nullptr;
            case ReadResult::ok: break;
            }
            return theory_of(lines, code);
        },
        nullptr);
}

// Replaces the stored theory of the same code or adds a new one, and writes the code it got back
// into the caller's record. Returns 0, or -1 with the file and the record left as they were.
int set_theory(_tagTHEORYREC *theory, int mode)
{
    return qv::no_throw(
        [&]() -> int {
            if (!theory || mode != 0 || !qv::base::may_write_user_files())
                return -1;
            std::string title = title_of(*theory);
            // title_of has already removed trailing blanks, so a title of blanks alone is refused
            // as empty. write_theory is less strict and lets an empty title through.
            if (title.empty() || !storable_title(title) || !valid_count(*theory))
                return -1;
            // The file is read inside the lock, so the change is applied to its current content
            // and does not undo what another writer stored just before.
            return qv::base::change_locked(kFileName, [&](const std::string &path) -> int {
                std::vector<Line> lines;
                // Only a failed read stops here. Going on would replace a file that exists but
                // could not be read with one holding just this theory.
                if (read_lines(path, lines) == ReadResult::failed)
                    return -1;
                Line stored;
                stored.parsed = true;
                stored.theory = *theory;
                auto same = std::find_if(lines.begin(), lines.end(),
                                         [&](const Line &l) { return l.parsed && l.theory.code == theory->code; });
                // A code that is not in the file is not kept: with codes 1, 2 and 5 stored, a
                // theory carrying code 3 is added as 6.
                if (theory->code > 0 && same != lines.end()) {
                    *same = stored;
                } else {
                    // A theory not stored yet (-1, 0 or any unknown code) comes after the last.
                    int last = 0;
                    for (const Line &l : lines)
                        if (l.parsed)
                            last = std::max(last, l.theory.code);
                    // Gaps are never refilled, so once code 9999 is in use no new theory can be
                    // added, even if lower codes are free. Existing ones can still be replaced.
                    if (last >= kMaxCode)
                        return -1;
                    stored.theory.code = last + 1;
                    lines.push_back(stored);
                }
                if (!qv::base::replace_file(path, file_of(lines)))
                    return -1;
                // Set only after the file is written, so a failure does not leave the caller with
                // a code that was never stored.
                theory->code = stored.theory.code;
                return 0;
            });
        },
        -1);
}

int del_theorys(const int *codes, int count)
{
    return qv::no_throw(
        [&]() -> int {
            // Nothing to delete is a success, and it is tested before the pointer, so a null list
            // with count 0 is fine.
            if (count <= 0)
                return 0;
            if (!codes || !qv::base::may_write_user_files())
                return -1;
            // As a set, the list may name a code twice. Codes that are not stored are ignored.
            std::set<int> doomed(codes, codes + count);
            return qv::base::change_locked(kFileName, [&](const std::string &path) -> int {
                std::vector<Line> lines;
                switch (read_lines(path, lines)) {
                case ReadResult::missing: return 0;
                case ReadResult::failed: return -1;
                case ReadResult::ok: break;
                }
                std::size_t before = lines.size();
                // Removes every theory with a listed code, duplicates included, and keeps lines
                // that could not be read. The remaining theories keep their codes, so there is no
                // renumbering as with race cards.
                std::erase_if(lines, [&](const Line &l) { return l.parsed && doomed.count(l.theory.code) > 0; });
                // If nothing matched, the file is not written at all.
                if (lines.size() == before)
                    return 0;
                return qv::base::replace_file(path, file_of(lines)) ? 0 : -1;
            });
        },
        -1);
}

int del_theory(int code) { return del_theorys(&code, 1); }

void *read_theory(const char *path)
{
    return qv::no_throw(
        [&]() -> void * {
            if (!path || !*path)
                return nullptr;
            std::string bytes;
            if (qv::base::read_file(qv::native_path(path), bytes) != ReadResult::ok)
                return nullptr;
            // Read without the store's rule on codes, because write_theory exports the code as it
            // is, and that may be -1 or 0.
            std::vector<Line> lines = parse_file(bytes, false);
            // The theory must stand directly below the head line. Lines after it are ignored.
            if (lines.size() < 2 || lines[0].raw != kExportHead || !lines[1].parsed)
                return nullptr;
            lines[1].theory.code = -1; // an imported theory is stored as a new one
            void *block = alloc_data(th::kSize, 1);
            if (block)
                std::memcpy(block, &lines[1].theory, th::kSize);
            return block;
        },
        nullptr);
}

// Writes one theory as a file of two lines, replacing a file of that name. The title and count are
// checked because read_theory could not read the line back otherwise.
int write_theory(const char *path, const _tagTHEORYREC *theory)
{
    return qv::no_throw(
        [&]() -> int {
            if (!path || !*path || !theory || !storable_title(title_of(*theory)) || !valid_count(*theory))
                return -1;
            std::string bytes = std::string(kExportHead) + "\r\n" + line_of(*theory) + "\r\n";
            return qv::base::replace_file(qv::native_path(path), bytes) ? 0 : -1;
        },
        -1);
}

void *get_theory_old_all(const char *folder)
{
    return qv::no_throw(
        [&]() -> void * {
            std::vector<Line> lines;
            switch (read_lines(qv::base::folder_file(folder, kOldFileName), lines)) {
            // An installation without this file simply has no theories, so the answer is 0
            // records; get_theory_old gives null in that case.
            case ReadResult::missing: return alloc_data(qv::base::rec::theorynamerec::kSize, 0);
            case ReadResult::failed: return nullptr;
            case ReadResult::ok: break;
            }
            return list_of(lines);
        },
        nullptr);
}

void *get_theory_old(const char *folder, int id)
{
    return qv::no_throw(
        [&]() -> void * {
            std::vector<Line> lines;
            if (read_lines(qv::base::folder_file(folder, kOldFileName), lines) != ReadResult::ok)
                return nullptr;
            // A negative or unknown id needs no test of its own: no line matches it and the block
            // has 0 records.
            return theory_of(lines, id);
        },
        nullptr);
}

} // extern "C"
