// The database optimiser's reply, written by qvcompact and read by the
// program that started it (qvloader): one line "<message> <result>" on the
// optimiser's standard output, result 0 when the compaction was done and 1
// when it failed. There is no window message here, so the message number the
// starter gave with -m travels in the line instead. Header-only, no state.
#ifndef PLATFORM_COMPACT_REPLY_H
#define PLATFORM_COMPACT_REPLY_H

#include <cstdio>
#include <optional>
#include <string>

namespace qv {

// The message number the registration manager gives with -m.
inline constexpr int kCompactMessage = 1025;

// The reply line, with its line end.
inline std::string format_compact_reply(int message, int result)
{
    return std::to_string(message) + " " + std::to_string(result) + "\n";
}

// The result of a reply line (its line end, "\n" or "\r\n", may be there or
// not) when it is the reply to `message`; nothing for any other line.
inline std::optional<int> parse_compact_reply(const std::string &line, int message)
{
    int m = 0, result = 0;
    char rest = 0;
    if (std::sscanf(line.c_str(), "%d %d %c", &m, &result, &rest) != 2 || m != message)
        return std::nullopt;
    return result;
}

} // namespace qv

#endif
