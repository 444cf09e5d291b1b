// The cut of a converted (ISO-2022-JP) body into parts of at most a given
// size, for mails sent in numbered parts.
// Private to qvmail and its tests.
#ifndef QVMAIL_SPLIT_H
#define QVMAIL_SPLIT_H

#include <string>
#include <string_view>
#include <vector>

namespace qv::mail {

inline constexpr std::size_t max_parts = 100;

// Cuts body into parts of at most max_bytes bytes: a two-byte run cut
// between parts is closed with ESC ( B and reopened with ESC $ B, CR LF is
// never separated, escape sequences and characters are never cut. Returns
// 0, or 100008 (a cut that cannot be made at this size) or 100010 (more
// than max_parts parts).
int split_body(std::string_view body, int max_bytes, std::vector<std::string> &parts);

} // namespace qv::mail

#endif
