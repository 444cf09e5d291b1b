// Base64 (RFC 2045 alphabet) and MIME encoded words of ISO-2022-JP text.
// Private to qvmail and its tests.
#ifndef QVMAIL_ENCODED_WORD_H
#define QVMAIL_ENCODED_WORD_H

#include <string>
#include <string_view>
#include <vector>

namespace qv::mail {

// Base64 with "=" filling the last group, no line breaks.
std::string base64_encode(std::string_view bytes);

// Groups of four characters into three bytes each, "=" counting as 0.
// False for a character outside the alphabet or a short last group.
bool base64_decode(std::string_view text, std::string &bytes);

// "=?ISO-2022-JP?B?" + Base64 of jis + "?=".
std::string encoded_word(std::string_view jis);

// The longest encoded word allowed, and the longest header line.
inline constexpr std::size_t max_word = 75;
inline constexpr std::size_t max_line = 76;

// A CP932 header text as it is written: empty for an empty text; the text
// itself when its conversion holds no two-byte run; else encoded words of
// whole characters, each ending in ESC ( B, the first at most first_width
// long and every further one at most max_word (they go on folded lines).
std::vector<std::string> header_words(std::string_view sjis, std::size_t first_width);

} // namespace qv::mail

#endif
