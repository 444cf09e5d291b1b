// Private profiles: INI files with the semantics of the Windows profile
// functions (case-insensitive sections and keys, defaults, result counts,
// lists of sections or keys for a null name). Files are CP932; a write
// replaces the file through a temporary file and a rename. A bare file name
// (no folder) lives in qv::config_dir(), as a bare name once lived in the
// system folder.
#include "qvutil/qvutil.h"

#include "qvutil/boundary.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A null name becomes the empty string, which has no folder, so the reading functions then look at
// config_dir() itself followed by a slash. The writing functions refuse null and empty names
// before they get here.
std::string resolve(const char *file)
{
    std::string f(file ? file : "");
    bool has_folder = f.find('/') != std::string::npos || f.find('\\') != std::string::npos;
    if (!has_folder)
        f = qv::config_dir() + "/" + f;
    return qv::native_path(f);
}

// ASCII letters fold; the bytes of a double-byte character never do.
bool same_name(std::string_view a, std::string_view b)
{
    // Equal lengths are also what lets the loop index b with positions found in a.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size();) {
        std::size_t n = qv::cp932_char_len(a.data() + i, a.data() + a.size());
        if (n == 2) {
            // Trail bytes can have the values of ASCII letters, so folding them would make 0x83
            // 0x41 equal 0x83 0x61, two different characters.
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
        } else {
            unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
            if (x >= 'a' && x <= 'z')
                x -= 32;
            if (y >= 'a' && y <= 'z')
                y -= 32;
            if (x != y)
                return false;
        }
        i += n;
    }
    return true;
}

// Returns a view into the caller's text, which must outlive it. Stripping single bytes from the
// back cannot split a character, because blank, tab and CR all lie below the trail byte range.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// save writes raw alone; name and value serve lookups in memory. A change to a key therefore has
// to rebuild raw as well, or it never reaches the file.
struct Line {
    std::string raw;
    bool is_section = false;
    std::string name; // section name, or key of a key line (empty for others)
    std::string value;
};

// The lines stand in file order and include comments, blank lines and lines that parse as nothing,
// so a write keeps them.
struct Profile {
    std::vector<Line> lines;
    bool existed = false;
    bool unreadable = false;
};

Line parse_line(std::string raw)
{
    Line l;
    std::string_view t = trim(raw);
    if (!t.empty() && t.front() == '[') {
        // Text after the bracket is ignored for the name but stays in raw. A line that opens a
        // bracket and never closes it is neither a section nor a key, even when it holds an equals
        // sign.
        std::size_t close = t.find(']');
        if (close != std::string_view::npos) {
            l.is_section = true;
            l.name = std::string(trim(t.substr(1, close - 1)));
        }
    } else if (!t.empty() && t.front() != ';') {
        // The first equals sign splits the line, so "a=b=c" is key "a" with value "b=c". A line
        // such as "=x" gets an empty name, which the lookups skip as no key.
        std::size_t eq = t.find('=');
        if (eq != std::string_view::npos) {
            l.name = std::string(trim(t.substr(0, eq)));
            l.value = std::string(trim(t.substr(eq + 1)));
        }
    }
    // The move comes last because t is a view into raw until then.
    l.raw = std::move(raw);
    return l;
}

// The largest profile read; a larger one is refused as unreadable.
constexpr std::uint64_t kMaxProfileBytes = 16u << 20;

// A profile that exists but cannot be read whole (no permission, a pipe or a
// device in its place, too large) reads as empty and is never written: a
// write would replace what it holds with one key.
Profile load(const std::string &path)
{
    Profile p;
    std::string bytes;
    switch (qv::read_regular_file(path, bytes, kMaxProfileBytes)) {
    case qv::FileRead::missing: return p;
    case qv::FileRead::failed: p.existed = p.unreadable = true; return p;
    case qv::FileRead::ok: break;
    }
    p.existed = true;
    std::string_view rest = bytes;
    while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A final newline leaves rest empty and adds no blank last line, so repeated loads and
        // saves do not make the file grow.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        p.lines.push_back(parse_line(std::string(line)));
    }
    return p;
}

// Creates missing parents first by calling itself on the part before the last slash. The empty
// string counts as present, which covers a file directly under "/".
bool mkdirs(const std::string &dir)
{
    if (dir.empty())
        return true;
    struct stat st;
    if (::stat(dir.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    std::size_t slash = dir.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !mkdirs(dir.substr(0, slash)))
        return false;
    // EEXIST counts as success because another process may have made the folder since the stat
    // above.
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

// Every line is written with a bare newline. As load drops the CR, a file with CRLF endings has LF
// endings after its first write.
bool save(const std::string &path, const Profile &p)
{
    if (p.unreadable)
        return false;
    std::string out;
    for (const Line &l : p.lines) {
        out += l.raw;
        out += '\n';
    }
    std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && !mkdirs(path.substr(0, slash)))
        return false;
    return qv::write_file_atomic(path, out);
}

// Index range [begin, end) of the lines of a section (begin is the section
// line), or begin == npos when it is missing.
std::pair<std::size_t, std::size_t> find_section(const Profile &p, std::string_view section)
{
    for (std::size_t i = 0; i < p.lines.size(); ++i) {
        // The first section of a name wins; get_profile_string and write_profile_string never look
        // into a later one of the same name.
        if (p.lines[i].is_section && same_name(p.lines[i].name, section)) {
            std::size_t j = i + 1;
            while (j < p.lines.size() && !p.lines[j].is_section)
                ++j;
            return {i, j};
        }
    }
    // With the section missing, end is 0 and means nothing, so callers test begin before they use
    // the range.
    return {std::string::npos, 0};
}

// Copies a double-zero-terminated list; returns the count Windows returns.
int copy_list(const std::vector<std::string> &names, char *buffer, int size)
{
    if (size <= 0)
        return 0;
    if (size == 1) {
        buffer[0] = 0;
        return 0;
    }
    // Counts the bytes filled, each name's terminator included. It stays at or below size - 1,
    // which keeps one byte free for the list's final zero.
    int used = 0;
    for (const std::string &n : names) {
        int need = static_cast<int>(n.size()) + 1;
        // With size 8 and the names "abc" and "defg", the first fills 4 bytes and the second needs
        // 5, more than the 7 allowed. Room is 2, so "de" is copied, bytes 6 and 7 become zero and
        // the result is 6.
        if (used + need > size - 1) {
            // Truncated: as much as fits, then the two terminators.
            int room = size - 2 - used;
            if (room > 0) {
                // The cut may be a byte short of room when a double-byte character straddles the
                // limit; the result is still size - 2.
                std::size_t cut = qv::cp932_prefix(n, static_cast<std::size_t>(room));
                std::memcpy(buffer + used, n.data(), cut);
                used += static_cast<int>(cut);
            }
            buffer[used] = 0;
            buffer[size - 1] = 0;
            // When whole names have filled size - 1 bytes, used + 1 lies just past the buffer, and
            // the zero at used already ends the list.
            if (used + 1 < size)
                buffer[used + 1] = 0;
            return size - 2;
        }
        std::memcpy(buffer + used, n.c_str(), static_cast<std::size_t>(need));
        used += need;
    }
    buffer[used] = 0;
    // Counts each name's terminator but not the final zero: "ab" and "c" give 5, an empty list 0.
    return used;
}

// size includes the terminator, the result does not. A value that is too long is cut at a
// character boundary.
int copy_value(std::string_view v, char *buffer, int size)
{
    if (size <= 0)
        return 0;
    std::size_t n = qv::cp932_copy(buffer, static_cast<std::size_t>(size), v);
    return static_cast<int>(n);
}

// Removes one pair of matching outer quotes, single or double. A lone quote or a mismatched pair
// stays, and so do inner quotes.
std::string unquote(std::string v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

} // namespace

extern "C" {

// A null section lists the sections, whatever key holds; a null key lists the keys of the section;
// otherwise one value is looked up. The results of the lambda are all 0 or more, which leaves -1
// free to signal failure.
int get_profile_string(const char *section, const char *key, const char *def, char *buffer, int size, const char *file)
{
    const int n = qv::no_throw(
        [&]() -> int {
            if (!buffer || size <= 0)
                return 0;
            Profile p = load(resolve(file));
            if (!section) {
                std::vector<std::string> names;
                // A section name that occurs twice in the file is listed twice.
                for (const Line &l : p.lines)
                    if (l.is_section)
                        names.push_back(l.name);
                return copy_list(names, buffer, size);
            }
            auto [begin, end] = find_section(p, section);
            if (!key) {
                std::vector<std::string> names;
                if (begin != std::string::npos)
                    for (std::size_t i = begin + 1; i < end; ++i)
                        if (!p.lines[i].name.empty())
                            names.push_back(p.lines[i].name);
                return copy_list(names, buffer, size);
            }
            // A key that is present with an empty value gives an empty text and 0, not the
            // default.
            if (begin != std::string::npos)
                for (std::size_t i = begin + 1; i < end; ++i)
                    if (!p.lines[i].name.empty() && same_name(p.lines[i].name, key))
                        return copy_value(unquote(p.lines[i].value), buffer, size);
            std::string d = def ? def : "";
            while (!d.empty() && d.back() == ' ')
                d.pop_back();
            return copy_value(d, buffer, size);
        },
        -1);
    if (n >= 0)
        return n;
    // Out of memory: the buffer must not keep what it held before, which a
    // caller would take for the stored value. The default when it fits whole
    // (copied without allocating), else empty.
    if (!buffer || size <= 0)
        return 0;
    const std::size_t length = def ? std::strlen(def) : 0;
    // The terminator needs a byte too: a default of 7 bytes fits a size of 8, one of 8 does not.
    if (length >= static_cast<std::size_t>(size)) {
        buffer[0] = 0;
        return 0;
    }
    std::memcpy(buffer, def, length);
    buffer[length] = 0;
    return static_cast<int>(length);
}

int get_profile_int(const char *section, const char *key, int def, const char *file)
{
    return qv::no_throw(
        [&]() -> int {
            if (!section || !key)
                return def;
            char buf[256];
            // A marker default tells a missing key from an empty value.
            static const char kMissing[] = "\x01";
            // The result is not checked: when memory runs out, the one-byte marker still fits the
            // buffer and comes back, so def is returned then as well.
            get_profile_string(section, key, kMissing, buf, sizeof buf, file);
            if (std::strcmp(buf, kMissing) == 0)
                return def;
            // Reads leading decimal digits only: "12abc" gives 12, while an empty value or one
            // without digits gives 0 rather than def.
            return static_cast<int>(std::strtol(buf, nullptr, 10));
        },
        def);
}

// A null key removes the whole section, a null value removes the key, and otherwise the key is
// replaced or added. Removing something that is not there returns 1 without writing the file.
int write_profile_string(const char *section, const char *key, const char *value, const char *file)
{
    return qv::no_throw(
        [&]() -> int {
            if (!section || !file || !*file)
                return 0;
            std::string path = resolve(file);
            Profile p = load(path);
            auto [begin, end] = find_section(p, section);
            if (!key) {
                if (begin == std::string::npos)
                    return 1;
                // Takes out the section line and everything up to the next section, comments and
                // blank lines included.
                p.lines.erase(p.lines.begin() + static_cast<long>(begin), p.lines.begin() + static_cast<long>(end));
                return save(path, p);
            }
            std::string k(key);
            if (!value) {
                if (begin == std::string::npos)
                    return 1;
                for (std::size_t i = begin + 1; i < end; ++i)
                    if (!p.lines[i].name.empty() && same_name(p.lines[i].name, k)) {
                        p.lines.erase(p.lines.begin() + static_cast<long>(i));
                        // Returns at once, since the erase has made end out of date; only the
                        // first match is removed.
                        return save(path, p);
                    }
                return 1;
            }
            // The text goes to the file as given. Blanks around the value are written too, but the
            // next load trims them unless quotes enclose them.
            Line entry = parse_line(k + "=" + value);
            entry.name = k;
            entry.value = value;
            if (begin == std::string::npos) {
                Line head = parse_line("[" + std::string(section) + "]");
                p.lines.push_back(head);
                p.lines.push_back(entry);
                return save(path, p);
            }
            // Starts at the section line, so a key added to an empty section lands directly below
            // it.
            std::size_t last_key = begin;
            for (std::size_t i = begin + 1; i < end; ++i) {
                if (!p.lines[i].name.empty() && same_name(p.lines[i].name, k)) {
                    // The spelling in the file is kept: writing "NAME" over "Name=1" gives
                    // "Name=2" when the value is 2.
                    entry.name = p.lines[i].name;
                    entry.raw = entry.name + "=" + value;
                    p.lines[i] = entry;
                    return save(path, p);
                }
                if (!trim(p.lines[i].raw).empty())
                    last_key = i;
            }
            p.lines.insert(p.lines.begin() + static_cast<long>(last_key + 1), entry);
            return save(path, p);
        },
        0);
}

int write_profile_int(const char *section, const char *key, int value, const char *file)
{
    // The longest int, -2147483648, takes 11 characters and a terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", value);
    return write_profile_string(section, key, buf, file);
}

} // extern "C"

namespace qv {

// Builds the new list of lines in out and saves once at the end, so a failure on the way leaves
// the file as it was.
bool write_profile_values(const char *section, const ProfileValues &values, const char *file)
{
    return qv::no_throw(
        [&]() -> bool {
            if (!section || !file || !*file)
                return false;
            std::string path = resolve(file);
            Profile p = load(path);
            if (p.unreadable)
                return false;
            // Every key, one pass over the file's lines: the first section of
            // the name keeps the key once, later ones lose it.
            std::vector<bool> written(values.size(), false);
            // An index into out, just past the first matching section line. While it is npos, no
            // such section has been met.
            std::size_t first_end = std::string::npos; // end of the first section's keys
            bool in_section = false, first = false;
            std::vector<Line> out;
            out.reserve(p.lines.size() + values.size() + 1);
            // Inserts near the end of out, so it must run while the first section is still the
            // last one there, before the next section line is pushed.
            auto place_missing = [&] {
                // The keys the first section lacked, after its last non-blank line.
                std::size_t at = out.size();
                while (at > first_end && trim(out[at - 1].raw).empty() && !out[at - 1].is_section)
                    --at;
                std::vector<Line> add;
                for (std::size_t v = 0; v < values.size(); ++v)
                    if (!written[v] && values[v].second) {
                        Line l = parse_line(values[v].first + "=" + *values[v].second);
                        l.name = values[v].first;
                        l.value = *values[v].second;
                        add.push_back(std::move(l));
                        written[v] = true;
                    }
                out.insert(out.begin() + static_cast<long>(at), add.begin(), add.end());
            };
            for (Line &l : p.lines) {
                if (l.is_section) {
                    if (in_section && first)
                        place_missing();
                    bool same = same_name(l.name, section);
                    // first_end is set once, so any later section of the same name is in_section
                    // but not first.
                    first = same && first_end == std::string::npos;
                    in_section = same;
                    out.push_back(std::move(l));
                    if (first)
                        first_end = out.size();
                    continue;
                }
                if (in_section && !l.name.empty()) {
                    std::size_t v = 0;
                    while (v < values.size() && !same_name(values[v].first, l.name))
                        ++v;
                    if (v < values.size()) {
                        // Three cases drop the line: a later section of the name, a key already
                        // written, and a key without a value. Writing x=9 over "[A] x=1 x=2 [A]
                        // x=3" leaves x=9 in the first [A]; the second keeps its section line but
                        // loses x.
                        if (!first || written[v] || !values[v].second)
                            continue; // removed
                        Line e = parse_line(l.name + "=" + *values[v].second);
                        e.name = l.name;
                        e.value = *values[v].second;
                        out.push_back(std::move(e));
                        written[v] = true;
                        continue;
                    }
                }
                out.push_back(std::move(l));
            }
            // A first section that runs to the end of the file has no following section line to
            // trigger this.
            if (in_section && first)
                place_missing();
            // The section is new and goes at the end of the file. Its section line is added even
            // when none of the keys has a value.
            if (first_end == std::string::npos) {
                out.push_back(parse_line("[" + std::string(section) + "]"));
                first_end = out.size();
                place_missing();
            }
            p.lines = std::move(out);
            return save(path, p);
        },
        false);
}

} // namespace qv
