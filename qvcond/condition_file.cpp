// Condition sets and their condition files.
#include "qvcond/condition_file.h"

#include "qvutil/qvutil.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace qv::cond {

using rec::csafile;

namespace {

// The records of a set after its target kind, in file order, with their
// fields in the file.
struct Part {
    Field field;
    // Leads from a set to the first byte of this record inside it. At least field.width bytes must
    // follow, because encode reads that many from there and decode writes up to that many. The
    // parameter is not const, so encode goes through a copy.
    char *(*bytes)(Conditions &);
};

// encode and decode both walk this table, so a record listed here is written and read back at the
// same place. The target kind is an integer and is handled apart from it.
const Part kParts[] = {
    {csafile::HORSE, [](Conditions &c) { return c.horse.bytes; }},
    {csafile::SIRE, [](Conditions &c) { return c.sire.bytes; }},
    {csafile::JOCKEY, [](Conditions &c) { return c.jockey.bytes; }},
    {csafile::STABLE, [](Conditions &c) { return c.stable.bytes; }},
    {csafile::RESULT, [](Conditions &c) { return c.result.bytes; }},
    {csafile::KEYWORDS, [](Conditions &c) { return c.keywords; }},
};

// The parameter is unsigned so that bytes from 0x80 up do not turn negative and pass as control
// characters. strchr would also match the terminating zero, but c < 0x20 has caught that already.
bool is_forbidden(unsigned char c) { return c < 0x20 || c == 0x7F || std::strchr("/\\:*?\"<>|", c) != nullptr; }

// Folds ASCII letters only and ignores the locale; other bytes come back unchanged.
char fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string folder_with_separator(std::string_view folder)
{
    std::string f(folder);
    // A trailing "\\" may be the trail byte of a double-byte character.
    bool separator =
        !f.empty() && (f.back() == '/' || (f.back() == '\\' && qv::cp932_prefix(f, f.size() - 1) == f.size() - 1));
    // An empty folder stays empty; a "/" added to it would name the root. After a double-byte
    // character ending in 0x5C, such as 0x95 0x5C, the separator is still added, since that last
    // byte starts no character.
    if (!f.empty() && !separator)
        f += '/';
    return f;
}

} // namespace

char *Conditions::attribute(int kind)
{
    switch (kind) {
    case kSire: return sire.bytes;
    case kJockey: return jockey.bytes;
    case kStable: return stable.bytes;
    default: return horse.bytes;
    }
}

// The cast is harmless here: the other overload only picks an address, and the result is const
// again.
const char *Conditions::attribute(int kind) const { return const_cast<Conditions *>(this)->attribute(kind); }

// Must pair each kind with the same record as attribute(), the fallback to the horse included; a
// caller that copies attribute_size(kind) bytes would otherwise run past the record or stop short.
int Conditions::attribute_size(int kind)
{
    switch (kind) {
    case kSire: return rec::sirecond::kSize;
    case kJockey: return rec::jockeycond::kSize;
    case kStable: return rec::stablecond::kSize;
    default: return rec::horsecond::kSize;
    }
}

std::string Conditions::keyword_text() const
{
    return std::string(qv::ConstRecord(keywords).terminated(rec::keywordfield::ALL));
}

void Conditions::set_keywords(std::string_view text)
{
    // put_text clears only the TEXT field, so the whole array is zeroed first to leave nothing old
    // behind the text.
    std::memset(keywords, 0, sizeof keywords);
    rec::put_text(keywords, rec::keywordfield::TEXT, text);
}

std::string encode(const Conditions &c)
{
    // Starts as zeros, so bytes that no field covers have a fixed value in the file.
    std::string out(csafile::kSize, '\0');
    qv::Record file(out.data());
    file.put_int32(csafile::KIND, c.target_kind);
    Conditions copy = c;
    for (const Part &p : kParts)
        file.assign(p.field, {p.bytes(copy), static_cast<std::size_t>(p.field.width)});
    return out;
}

Conditions decode(std::string_view bytes)
{
    Conditions c;
    // Longer input is cut and shorter input is padded with zeros, so the field reads below stay
    // inside the buffer: 1000 bytes given means 158 zero bytes added.
    std::string whole(bytes.substr(0, csafile::kSize));
    whole.resize(csafile::kSize, '\0');
    qv::ConstRecord file(whole.data());
    c.target_kind = file.int32(csafile::KIND);
    for (const Part &p : kParts) {
        std::string_view b = file.bytes(p.field);
        std::copy(b.begin(), b.end(), p.bytes(c));
    }
    // Has to come after the copies, which bring in the bytes as they are, unterminated texts
    // included.
    make_safe(&c);
    return c;
}

void make_safe(Conditions *c)
{
    if (c->target_kind < 0 || c->target_kind >= kTargetKinds)
        c->target_kind = kHorse;
    using rec::horsecond, rec::sirecond, rec::resultcond;
    for (Field f : {horsecond::FNAME, horsecond::MNAME, horsecond::BANUSI, horsecond::SANTI})
        rec::terminate_text(c->horse.bytes, f);
    for (Field f : {sirecond::TTBAMEI, sirecond::THBAMEI, sirecond::SANTI})
        rec::terminate_text(c->sire.bytes, f);
    rec::terminate_text(c->result.bytes, resultcond::RACE_NAME);
    // The keywords hold at most 80 bytes.
    rec::terminate_text(c->keywords, rec::keywordfield::TEXT);
    qv::Record(c->keywords).assign(rec::keywordfield::SPARE, {});
}

// A condition file is one record; anything much larger is no condition file.
constexpr std::uint64_t kMaxConditionFileBytes = 1u << 20;

bool load_conditions(const std::string &path, Conditions *c)
{
    // A regular file only (a pipe in its place is refused without waiting),
    // of a bounded size; its first record is the set.
    std::string bytes;
    if (qv::read_regular_file(qv::native_path(path), bytes, kMaxConditionFileBytes) != qv::FileRead::ok) {
        *c = Conditions{};
        return false;
    }
    // The length is kept before decode pads the bytes, as the padded set no longer shows that the
    // file was short. A longer file counts as complete and its tail is dropped.
    std::size_t n = std::min(bytes.size(), static_cast<std::size_t>(csafile::kSize));
    bytes.resize(n);
    *c = decode(bytes);
    return n == static_cast<std::size_t>(csafile::kSize);
}

bool save_conditions(const std::string &path, const Conditions &c)
{
    return qv::write_file_atomic(qv::native_path(path), encode(c));
}

NameCheck check_set_name(std::string_view name)
{
    if (name.empty())
        return NameCheck::empty;
    // Refused anywhere in the name, so "a..b" fails as well as "..".
    if (name.find("..") != std::string_view::npos)
        return NameCheck::forbidden;
    const char *p = name.data();
    const char *end = p + name.size();
    // Counts characters, not bytes: 32 double-byte characters take 64 bytes and still pass. The
    // limit is tested after the loop, so a name both too long and holding a forbidden character is
    // reported as forbidden.
    int chars = 0;
    while (p < end) {
        std::size_t n = qv::cp932_char_len(p, end);
        // A trail byte may be "\" or "|": only single-byte characters count.
        if (n == 1 && is_forbidden(static_cast<unsigned char>(*p)))
            return NameCheck::forbidden;
        p += n;
        ++chars;
    }
    return chars > kNameChars ? NameCheck::too_long : NameCheck::ok;
}

bool same_set_name(std::string_view a, std::string_view b)
{
    const char *p = a.data(), *pe = p + a.size();
    const char *q = b.data(), *qe = q + b.size();
    while (p < pe && q < qe) {
        std::size_t n = qv::cp932_char_len(p, pe), m = qv::cp932_char_len(q, qe);
        if (n != m)
            return false;
        // Only single bytes are folded. A trail byte can look like a letter: 0x83 0x41 and 0x83
        // 0x61 are two different characters, though folding their second bytes would make them
        // equal.
        if (n == 1 ? fold(*p) != fold(*q) : std::memcmp(p, q, n) != 0)
            return false;
        p += n;
        q += m;
    }
    // Both must be used up, else "abc" would equal "abcd".
    return p == pe && q == qe;
}

std::string set_path(std::string_view folder, std::string_view name)
{
    // The name is joined as given; check_set_name is what refuses separators and "..", so it
    // belongs before this call.
    return folder_with_separator(folder) + std::string(name) + ".csa";
}

std::vector<std::string> list_condition_sets(std::string_view folder)
{
    std::vector<std::string> names;
    std::string native = qv::native_path(folder_with_separator(folder));
    // The smart pointer closes the folder on each way out. A folder that cannot be opened gives an
    // empty list, the same as one without sets.
    std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(native.c_str()), ::closedir);
    if (!dir)
        return names;
    while (const dirent *e = ::readdir(dir.get())) {
        std::string file = e->d_name;
        // The ending is compared with case, and a file called just ".csa" is skipped because it
        // leaves no name.
        if (file.size() <= 4 || file.compare(file.size() - 4, 4, ".csa") != 0)
            continue;
        struct stat st;
        if (::stat((native + file).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue; // a folder, a pipe or a device is no condition set
        std::string name = qv::utf8_to_cp932(file.substr(0, file.size() - 4));
        // A name that does not come back to the same file is not offered.
        if (check_set_name(name) == NameCheck::ok && qv::native_path(set_path(folder, name)) == native + file)
            names.push_back(name);
    }
    // Sorted by the CP932 bytes, so capital ASCII letters come before small ones.
    std::sort(names.begin(), names.end());
    return names;
}

namespace rec {

void put_text(char *record, Field f, std::string_view text)
{
    // The field is cleared first, so a shorter text leaves no end of a longer one behind it.
    char *p = qv::Record(record).at(f);
    std::memset(p, 0, static_cast<std::size_t>(f.width));
    qv::cp932_copy(p, static_cast<std::size_t>(f.width), text);
}

void terminate_text(char *record, Field f)
{
    char *p = qv::Record(record).at(f);
    // Cut at a character boundary: a lead byte loses its trail byte to the
    // terminator, so it goes too.
    std::size_t n =
        qv::cp932_prefix({p, strnlen(p, static_cast<std::size_t>(f.width))}, static_cast<std::size_t>(f.width) - 1);
    // At least one zero is written, since n is at most width - 1. In a field of 5 bytes holding
    // "a" and two double-byte characters, the limit of 4 would split the second one, so n is 3 and
    // the last two bytes become zero. Bytes after an earlier terminator are cleared too.
    std::memset(p + n, 0, static_cast<std::size_t>(f.width) - n);
}

bool all_zero(const char *record, int size)
{
    // A size of 0 gives true.
    return std::all_of(record, record + size, [](char c) { return c == 0; });
}

} // namespace rec

} // namespace qv::cond
