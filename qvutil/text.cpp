// Digits, numbers and formatted texts: the one set of checks and readings the
// libraries share.
#include "qvutil/qvutil.h"

#include <cstdarg>
#include <cstdlib>

namespace qv {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

} // namespace

bool all_digits(std::string_view text, std::size_t max_size)
{
    if (text.empty() || text.size() > max_size)
        return false;
    for (char c : text)
        if (!is_digit(c))
            return false;
    return true;
}

bool digits_at(const char *p, int n)
{
    if (!p || n < 1)
        return false;
    for (int i = 0; i < n; ++i)
        if (!is_digit(p[i]))
            return false;
    return true;
}

int leading_digits(std::string_view text)
{
    int n = 0;
    for (std::size_t i = 0; i < text.size() && i < 9 && is_digit(text[i]); ++i)
        n = n * 10 + (text[i] - '0');
    return n;
}

long to_long(std::string_view text)
{
    // strtol needs a terminated text; fields and slices are not.
    char buf[64];
    if (text.size() >= sizeof buf)
        return std::strtol(std::string(text).c_str(), nullptr, 10);
    std::copy_n(text.data(), text.size(), buf);
    buf[text.size()] = 0;
    return std::strtol(buf, nullptr, 10);
}

int to_int(std::string_view text) { return static_cast<int>(to_long(text)); }

std::string format(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    va_list again;
    va_copy(again, ap);
    // One pass for the usual short text; a second only when it is longer.
    char small[256];
    int n = std::vsnprintf(small, sizeof small, fmt, ap);
    va_end(ap);
    std::string out;
    if (n > 0 && static_cast<std::size_t>(n) < sizeof small)
        out.assign(small, static_cast<std::size_t>(n));
    else if (n > 0) {
        out.resize(static_cast<std::size_t>(n));
        std::vsnprintf(out.data(), out.size() + 1, fmt, again);
    }
    va_end(again);
    return out;
}

std::string bytes_to_hex(const void *bytes, std::size_t count)
{
    static const char kDigits[] = "0123456789ABCDEF";
    const auto *p = static_cast<const unsigned char *>(bytes);
    std::string hex;
    hex.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        hex += kDigits[p[i] >> 4];
        hex += kDigits[p[i] & 15];
    }
    return hex;
}

bool hex_to_bytes(std::string_view hex, void *bytes, std::size_t count)
{
    if (hex.size() != count * 2)
        return false;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    // Checked whole before the first byte is written, so a bad text leaves
    // the block as it was.
    for (char c : hex)
        if (digit(c) < 0)
            return false;
    auto *p = static_cast<unsigned char *>(bytes);
    for (std::size_t i = 0; i < count; ++i)
        p[i] = static_cast<unsigned char>(digit(hex[2 * i]) * 16 + digit(hex[2 * i + 1]));
    return true;
}

} // namespace qv
