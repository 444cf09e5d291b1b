// Readers of the data service's settings text (settei.txt): the section scan
// behind the notice, the archive lists and the archive lookup, and the reader
// of the site URLs.
#include "qvfetch/settei.h"
#include "qvfetch/text.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace qv::fetch {
namespace {

// Indexed by kind - 1, so the order is the public numbering of the kinds, and the length must
// match the bound of 16 in kind_header.
const char *const kind_headers[] = {
    "[KISYU]",
    "[KYUSYA]",
    "[OZZ]",
    "[KAKUTEI_OZZ]",
    "[SYUTSUBA+KYOUSOUBA_TAN]",
    "[SYUTSUBA+KYOUSOUBA_ALL]",
    "[SYUTSUBA]",
    "[SUNDBL_SYUTSUBA+KYOUSOUBA]",
    "[SUNDBL_SYUTSUBA]",
    "[SEISEKI+KYOUSOUBA]",
    "[SEISEKI]",
    "[SYUBOBA]",
    "[KETTO]",
    "[COMMENT_SYUTSUBA]",
    "[COMMENT_SEISEKI]",
    "[TOKUBETU]",
};

// A line's text less its LF and a CR before it.
std::string_view line_body(std::string_view line)
{
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    return without_cr(line);
}

// The value of a "KEY=guest, member" line for the user's class: the guest's
// text runs to the first comma, the member's starts two characters after
// it. A value without a comma serves both classes.
std::string_view class_value(std::string_view value, bool member)
{
    // For "300, 200" the guest gets "300" and the member "200"; the character after the comma is
    // skipped unread.
    std::size_t comma = value.find(',');
    if (comma == std::string_view::npos)
        return value;
    if (!member)
        return value.substr(0, comma);
    // A value ending at its comma, such as "300,", has nothing two characters on; substr would
    // throw there, so the member's value is empty.
    return comma + 2 <= value.size() ? value.substr(comma + 2) : std::string_view{};
}

// The file name of a FILE= value: the text after its last comma or slash,
// less trailing blanks (which the download trims from its file part too).
std::string_view file_name_of(std::string_view value)
{
    std::size_t cut = value.find_last_of(",/");
    return trim_trailing_blanks(cut == std::string_view::npos ? value : value.substr(cut + 1));
}

// The kinds for which find_archive first takes the file part from the FILE= value even with
// ZAD_ISP_NIFTY; for the others that provider uses the bare name.
bool kind_uses_listed_path(int kind)
{
    return kind == 4 || kind == 5 || kind == 10 || kind == 11 || kind == 14 || kind == 15;
}

// The lines of a text ended by CR LF, CR or LF, the last one included; a
// line longer than max_line is cut there, its next byte dropped, and the
// rest read as a new line.
std::vector<std::string_view> loose_lines(std::string_view text)
{
    // The lines are views into text, which must outlive them. "a\r\nb\rc" gives a, b and c; a line
    // end at the very end of the text adds no empty line.
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = at;
        while (end < text.size() && end - at < max_line && text[end] != '\r' && text[end] != '\n')
            ++end;
        lines.push_back(text.substr(at, end - at));
        if (end >= text.size())
            break;
        if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            at = end + 2;
        else
            at = end + 1; // a CR, a LF, or the byte after a cut
    }
    return lines;
}

} // namespace

// Null marks an unknown kind; list_files tests for it before any scan.
const char *kind_header(int kind) { return kind >= 1 && kind <= 16 ? kind_headers[kind - 1] : nullptr; }

bool valid_file_name(std::string_view name)
{
    // Fifteen characters leave room for the terminator in the 16-byte name of ZAD_FILEREC, which
    // list_archives relies on. A leading dot is refused, and with the character set below so is
    // anything holding a separator.
    if (name.empty() || name.size() > 15 || name.front() == '.')
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '-';
    });
}

int copy_notice(std::string_view text, char *buffer, int size)
{
    // Zeroing the whole buffer supplies the terminator for every outcome, including an absent
    // section. size must be at least 1.
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    std::size_t room = static_cast<std::size_t>(size);
    std::size_t total = 0;
    bool cut = false;
    scan_section(text, "[INFO]", [&](std::string_view line, bool) {
        // Keeps total at most room - 1, so the subtraction below cannot wrap. With size 10, lines
        // of 6 and 3 bytes fit and return 9; lines of 6 and 4 are cut to at most 9 bytes and
        // return 10.
        if (total + line.size() >= room) {
            std::size_t n = cp932_prefix(line, room - 1 - total);
            std::memcpy(buffer + total, line.data(), n);
            cut = true;
            return false;
        }
        std::memcpy(buffer + total, line.data(), line.size());
        total += line.size();
        return true;
    });
    return cut ? size : static_cast<int>(total);
}

// Adds up the same lines copy_notice copies, without a terminator, so a caller needs a buffer one
// byte larger than the result.
int notice_length(std::string_view text)
{
    std::size_t total = 0;
    scan_section(text, "[INFO]", [&](std::string_view line, bool) {
        total += line.size();
        return true;
    });
    // The cap leaves room for adding that one byte without overflowing an int.
    return static_cast<int>(std::min<std::size_t>(total, 0x7FFFFFFE));
}

// Reads the section as running state: a PRICE= line applies to the FILE= lines after it, until the
// next PRICE=. Null rows only count, and then count is ignored.
int list_archives(std::string_view text, int kind, bool member, bool newest, ZAD_FILEREC *rows, int count)
{
    int listed = 0;
    int days = 0;
    long long venues = 0;
    bool place_seen = false;
    int price = 0;
    bool found = scan_section(text, kind_header(kind), [&](std::string_view line, bool too_long) {
        if (too_long)
            return true;
        std::string_view body = line_body(line);
        if (body.starts_with("DAYS=")) {
            // Looks at two characters at most, so the number of days stays below 100.
            days = leading_int(body.substr(5, 2));
        } else if (body.starts_with("PRICE=")) {
            price = leading_int(class_value(body.substr(6), member));
        } else if (body.starts_with("PLACE=")) {
            place_seen = true;
            // Each PLACE= line adds its venues, one more than its commas: "PLACE=A,B,C" adds 3.
            venues += std::count(body.begin(), body.end(), ',') + 1;
        } else if (body.starts_with("FILE=")) {
            std::string_view name = file_name_of(body.substr(5));
            // A refused name takes no row and does not count towards the newest limit.
            if (!valid_file_name(name))
                return true;
            if (rows) {
                ZAD_FILEREC &row = rows[listed];
                std::memset(row.name, 0, sizeof row.name);
                std::memcpy(row.name, name.data(), name.size());
                row.price = price;
            }
            ++listed;
            // Tested after the row is written, which is why a count of at least 1 is required.
            if (rows && listed >= count)
                return false;
            // With DAYS=2 and three venues the scan ends after 6 files, without a PLACE= line
            // after 2. The limit uses the lines read so far; with no positive DAYS= the whole
            // section is listed.
            if (newest && days > 0 && listed >= (place_seen ? days * venues : days))
                return false;
        }
        return true;
    });
    return found ? listed : 0;
}

ArchiveLookup find_archive(std::string_view text, int kind, int provider, bool member, std::string_view name)
{
    ArchiveLookup found;
    // Both keys have six characters, which the substr(6) below depends on.
    const char *path_key = provider == ZAD_ISP_BIGLOBE ? "PATHB=" : "PATHN=";
    found.section = scan_section(text, kind_header(kind), [&](std::string_view line, bool too_long) {
        if (too_long)
            return true;
        std::string_view body = line_body(line);
        if (body.starts_with(path_key)) {
            found.path_found = true;
            // The scan ends at the matching FILE= line, so only path lines above it count, and the
            // last of those wins.
            found.path = class_value(body.substr(6), member);
        } else if (body.starts_with("FILE=") && file_name_of(body.substr(5)) == name) {
            found.file_found = true;
            if (provider == ZAD_ISP_NIFTY && !kind_uses_listed_path(kind)) {
                found.file_part = name;
            } else {
                // Unlike file_name_of, this cuts at the last comma only and keeps folders:
                // "FILE=1,dir/a.lzh" matches the name "a.lzh" but gives the part "dir/a.lzh".
                std::string_view value = body.substr(5);
                std::size_t comma = value.rfind(',');
                std::string_view part = comma == std::string_view::npos ? value : value.substr(comma + 1);
                // Kind 5 drops the part's first character, so "/a.lzh" becomes "a.lzh".
                if (kind == 5 && !part.empty())
                    part.remove_prefix(1);
                found.file_part = part;
            }
            return false;
        }
        return true;
    });
    // Overrides the part taken from the list, so these two kinds end with the bare name for this
    // provider.
    if (provider == ZAD_ISP_NIFTY && (kind == 5 || kind == 14) && found.file_found)
        found.file_part = name;
    // strchr also matches the terminator of its set, so trailing NUL bytes are trimmed along with
    // the blanks.
    while (!found.file_part.empty() && std::strchr(" \t\r\n", found.file_part.back()))
        found.file_part.pop_back();
    return found;
}

SiteUrls read_site_urls(std::string_view text)
{
    struct Entry {
        std::string_view section, key, value;
    };
    std::vector<Entry> entries;
    std::string_view section;
    bool in_section = false;
    for (std::string_view line : loose_lines(text)) {
        std::string_view trimmed = trim_trailing_blanks(line);
        // Only trailing blanks were trimmed, so an indented "[X]" is no header. Both brackets
        // together mean at least two characters, so size - 2 cannot wrap.
        if (trimmed.starts_with("[") && ends_with_char(trimmed, ']')) {
            section = trim_blanks(trimmed.substr(1, trimmed.size() - 2));
            in_section = true;
            continue;
        }
        // Lines above the first header belong to no section and are dropped.
        if (!in_section)
            continue;
        std::size_t eq = line.find('=');
        // A line without "=" is kept as a key with an empty value.
        if (eq == std::string_view::npos)
            entries.push_back({section, trim_blanks(line), {}});
        else
            entries.push_back({section, trim_blanks(line.substr(0, eq)), trim_leading_blanks(line.substr(eq + 1))});
    }
    // Joins the values of a repeated key with tabs in text order, also across sections of the same
    // name: two URLB lines give "u1\tu2". A missing key gives an empty text.
    auto value = [&](std::string_view wanted_section, std::string_view key) {
        std::string joined;
        bool first = true;
        for (const Entry &e : entries) {
            if (e.section != wanted_section || e.key != key)
                continue;
            // Uses the flag and not joined.empty(), so an empty first value still gets its tab and
            // the positions hold.
            if (!first)
                joined += '\t';
            joined += e.value;
            first = false;
        }
        return joined;
    };
    SiteUrls sites;
    sites.biglobe = {value("SITE_AUTH", "URLB"), value("SITE_DATA_MEMBER", "URLB"), value("SITE_DATA_GUEST", "URLB")};
    sites.nifty = {value("SITE_AUTH", "URLN"), value("SITE_DATA_MEMBER", "URLN"), value("SITE_DATA_GUEST", "URLN")};
    return sites;
}

} // namespace qv::fetch
