// Fixed-width fields: numbers as ASCII digits, texts as blank-padded CP932.
#include "qvutil/qvutil.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Reads numbers from fixed-width fields, fills such fields, and trims or splits C strings in the
// caller's own buffers. The numeric readers go through field_copy, because a field has no
// terminator and strtol and strtod need one. Widths count bytes, and nothing is allocated.
constexpr int kFieldBuffer = 1024;

// Copies at most kFieldBuffer - 1 bytes of the field into buf, terminated.
// A width that does not fit is cut rather than written past the buffer.
void field_copy(char *buf, const char *field, int width)
{
    if (!field || width <= 0) {
        buf[0] = 0;
        return;
    }
    if (width > kFieldBuffer - 1)
        width = kFieldBuffer - 1;
    std::memcpy(buf, field, static_cast<std::size_t>(width));
    buf[width] = 0;
}

} // namespace

extern "C" {

// Leading blanks are skipped and reading stops at the first non-digit, so "0012" gives 12 and a
// blank or null field 0.
int mui(const char *field, int width)
{
    char buf[kFieldBuffer];
    field_copy(buf, field, width);
    return static_cast<int>(std::strtol(buf, nullptr, 10));
}

double muf(const char *field, int width)
{
    char buf[kFieldBuffer];
    field_copy(buf, field, width);
    return std::strtod(buf, nullptr);
}

// dst needs n + 1 bytes, one for the terminator.
char *buf2str(char *dst, const char *src, int n)
{
    if (n < 0)
        n = 0;
    std::memcpy(dst, src, static_cast<std::size_t>(n));
    dst[n] = 0;
    return dst;
}

// Writes exactly width bytes and no terminator: "12" right-aligned in 4 with pad '0' gives 0012. A
// null text leaves only padding.
char *str2buf_ex(char *field, const char *text, char pad, int right_aligned, int width)
{
    if (width <= 0)
        return field;
    std::size_t len = text ? std::strlen(text) : 0;
    if (len > static_cast<std::size_t>(width))
        len = static_cast<std::size_t>(width);
    std::memset(field, pad, static_cast<std::size_t>(width));
    if (len)
        std::memcpy(right_aligned ? field + width - len : field, text, len);
    return field;
}

char *del_space(char *s)
{
    auto *in = reinterpret_cast<unsigned char *>(s);
    auto *out = in;
    while (*in) {
        if (qv::cp932_is_lead(in[0]) && qv::cp932_is_trail(in[1])) {
            // 0x81 0x40 is the full-width blank, dropped like the ASCII one.
            if (!(in[0] == 0x81 && in[1] == 0x40)) {
                *out++ = in[0];
                *out++ = in[1];
            }
            in += 2;
        } else {
            if (*in != ' ')
                *out++ = *in;
            ++in;
        }
    }
    *out = 0;
    return s;
}

char *del_tspace(char *s)
{
    std::size_t n = std::strlen(s);
    while (n > 0 && s[n - 1] == ' ')
        s[--n] = 0;
    return s;
}

char *chop(char *s)
{
    std::size_t n = std::strlen(s);
    if (n > 0 && s[n - 1] == '\n')
        s[n - 1] = 0;
    return s;
}

// Overwrites delimiters in text with terminators. A run of delimiters counts as one, so "a,,b"
// fills slots 0 and 1; slots without a word keep their old content.
void split(const char *delimiters, int n, char *text, char *slots, int slot_size)
{
    char *p = text;
    for (int i = 0; i < n; ++i) {
        p += std::strspn(p, delimiters);
        if (!*p)
            return;
        std::size_t len = std::strcspn(p, delimiters);
        char *next = p[len] ? p + len + 1 : p + len;
        p[len] = 0;
        // A word too long for its slot is not stored, but still uses up the index.
        if (len < static_cast<std::size_t>(slot_size))
            std::memcpy(slots + static_cast<std::size_t>(i) * slot_size, p, len + 1);
        p = next;
    }
}

// A single digit becomes its full-width form, so 3 gives 0x82 0x52; other numbers are written in
// ASCII.
void n2zn(char *dst, int number)
{
    if (number >= 0 && number <= 9) {
        dst[0] = static_cast<char>(0x82);
        dst[1] = static_cast<char>(0x4F + number);
        dst[2] = 0;
    } else {
        std::sprintf(dst, "%d", number);
    }
}

} // extern "C"
