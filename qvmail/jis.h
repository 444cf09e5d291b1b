// Shift-JIS (CP932) and ISO-2022-JP by arithmetic: the standard mapping
// between the two codes of JIS X 0208, no table.
// Private to qvmail and its tests.
#ifndef QVMAIL_JIS_H
#define QVMAIL_JIS_H

#include <string>
#include <string_view>

namespace qv::mail {

inline constexpr std::string_view esc_kanji = "\x1b$B"; // enters a two-byte run
inline constexpr std::string_view esc_ascii = "\x1b(B"; // leaves it

bool sjis_lead(unsigned char c);

// The bytes of the character at text[i] as the conversion takes it: 2 for a
// double-byte character or a half-width katakana with a voiced mark it
// combines with, else 1.
std::size_t sjis_unit(std::string_view text, std::size_t i);

// CP932 to ISO-2022-JP: double-byte characters and half-width katakana (as
// full-width, combining a following voiced or semi-voiced mark) in runs
// between ESC $ B and ESC ( B; characters without a JIS X 0208 code (rows 9
// to 15 and 85 to 94, lead bytes 0xF0 to 0xFC, bytes that are no character)
// as "〓"; a LF not after CR as CR LF; other bytes unchanged.
std::string sjis_to_jis(std::string_view sjis);

// ISO-2022-JP to CP932: pairs inside ESC $ B runs become double-byte
// characters (a first byte without a valid second one becomes "〓"); a LF
// not after CR becomes CR LF; other bytes are copied.
std::string jis_to_sjis(std::string_view jis);

bool has_kanji_run(std::string_view jis);

} // namespace qv::mail

#endif
