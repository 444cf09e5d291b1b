// Small text helpers of the download client: CP932 cuts, blanks, numbers
// read the C library's way, and CP932 folder names as native paths.
// Private to qvfetch and its tests.
#ifndef QVFETCH_TEXT_H
#define QVFETCH_TEXT_H

#include <string>
#include <string_view>

namespace qv::fetch {

inline bool is_lead_byte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The longest prefix of at most max_bytes bytes that ends at a character
// boundary.
std::size_t cp932_prefix(std::string_view text, std::size_t max_bytes);

// True when the last character of text is the single byte c (not the trail
// byte of a double-byte character).
bool ends_with_char(std::string_view text, char c);

inline bool is_blank(char c) { return c == ' ' || c == '\t'; }
std::string_view trim_blanks(std::string_view s);
std::string_view trim_leading_blanks(std::string_view s);
std::string_view trim_trailing_blanks(std::string_view s);
// Removes one CR at the end, if there is one.
std::string_view without_cr(std::string_view s);

// The decimal number at the start of s as atoi reads it (blanks, a sign,
// digits); out-of-range values are clamped.
int leading_int(std::string_view s);

// A CP932 path with "/" or "\" separators as a native (UTF-8) path; empty
// when it does not convert.
std::string native_path(std::string_view cp932_path);

} // namespace qv::fetch

#endif
