// The map of the house (docs/map.md): every folder and source file of the
// tree with the line it opens with, grouped by subsystem. Not part of the
// product.
//
// A source file opens with a comment whose first sentence says what the file
// holds; a header that is not one of its library's public headers says in
// that comment's first paragraph that it is private (or internal), unless it
// is a test's. The public
// headers are read from cmake/check_includes.cmake, the one list of them.
#ifndef TOOLS_MAP_HOUSE_MAP_H
#define TOOLS_MAP_HOUSE_MAP_H

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qv::map {

// The first paragraph of a source text's opening comment: its leading "//"
// lines up to an empty "//" line or the first line that is no comment,
// joined with blanks. Empty when the text does not open with a comment.
std::string opening_paragraph(std::string_view text);

// The opening sentence of a source text: the leading "//" comment lines up to
// the first sentence's end (a full stop before a blank or at a line's end) or
// the end of the comment's first paragraph, joined with blanks. Empty when the
// text does not open with a comment.
std::string opening_sentence(std::string_view text);

// The public-header patterns of cmake/check_includes.cmake's text: every
// "<folder>/<folder>.h" it names a links_ entry for, and the entries of its
// public_ lists ("*" matching any name within one folder).
std::vector<std::string> public_patterns(std::string_view check_includes);

// True when path (from the root) matches one of the patterns.
bool is_public(std::string_view path, const std::vector<std::string> &patterns);

struct Map {
    std::string markdown;            // docs/map.md as it should read
    std::vector<std::string> faults; // files and folders the map cannot describe
};

// The map of the tree under root: its .h and .cpp files outside build
// folders and hidden folders.
Map make_map(const std::filesystem::path &root);

} // namespace qv::map

#endif
