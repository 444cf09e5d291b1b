// Readers of the data service's settings text (settei.txt): the section scan
// behind the notice, the archive lists and the archive lookup, and the
// reader of the site URLs. docs/qvfetch.md describes the format.
// Private to qvfetch and its tests.
#ifndef QVFETCH_SETTEI_H
#define QVFETCH_SETTEI_H

#include "qvfetch/qvfetch.h"
#include "qvfetch/state.h"

#include <string>
#include <string_view>

namespace qv::fetch {

// Lines of more bytes than this (with their LF) lie outside the format.
constexpr std::size_t max_line = 1023;

// The section header of a data kind ("[KISYU]" for 1), or null outside 1 to 16.
const char *kind_header(int kind);

// An archive name that may become a local file name: 1 to 15 bytes of
// A-Z a-z 0-9 . _ -, not beginning with a dot.
bool valid_file_name(std::string_view name);

// The section scan: walks the LF-ended lines of text (a last line without
// LF is not looked at), finds the first line beginning with header and
// calls on_line(line, too_long) for each line after it up to one that
// begins with "[". A line is passed with its LF; too_long marks a line of
// more than max_line bytes. on_line returns false to stop. Returns true when
// the header was found.
template <class OnLine> bool scan_section(std::string_view text, std::string_view header, OnLine on_line)
{
    bool inside = false;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t lf = text.find('\n', at);
        if (lf == std::string_view::npos)
            break;
        std::string_view line = text.substr(at, lf + 1 - at);
        at = lf + 1;
        bool too_long = line.size() > max_line;
        if (!inside) {
            inside = !too_long && line.starts_with(header);
            continue;
        }
        if (line.front() == '[')
            break;
        if (!on_line(line, too_long))
            break;
    }
    return inside;
}

// The notice of section [INFO] into buffer (size bytes, zeroed first): the
// notice's length when it fits with its terminator, else size with as much
// as fits (never half a character).
int copy_notice(std::string_view text, char *buffer, int size);
// The notice's length.
int notice_length(std::string_view text);

// Lists the archives of a data kind's section into rows (null: count only,
// count ignored): every FILE= line, or with newest the first DAYS x venues
// (DAYS without a PLACE= line; all when DAYS is 0 or absent). The number of
// rows, 0 when the section is absent. Names that are not valid_file_name
// are not listed.
int list_archives(std::string_view text, int kind, bool member, bool newest, ZAD_FILEREC *rows, int count);

// Where an archive lies: the kind's path for the provider and class, and
// the remote file part of the FILE= line naming it.
struct ArchiveLookup {
    bool section = false;
    bool path_found = false;
    bool file_found = false;
    std::string path;
    std::string file_part;
};
ArchiveLookup find_archive(std::string_view text, int kind, int provider, bool member, std::string_view name);

// The six site URLs (sections SITE_AUTH, SITE_DATA_MEMBER, SITE_DATA_GUEST;
// keys URLB and URLN); a key given more than once has its values joined by
// TAB.
SiteUrls read_site_urls(std::string_view text);

} // namespace qv::fetch

#endif
