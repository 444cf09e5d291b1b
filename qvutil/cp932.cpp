// CP932 text helpers and the one codec between CP932 and UTF-8.
#include "qvutil/qvutil.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace qv {

// Measures, cuts, pads, quotes and converts CP932 text in whole characters. The scans step by
// cp932_char_len, which counts a lead byte without a valid trail as one byte, so they always
// advance and stay inside the text. Cutting, padding and copying all take their length from
// cp932_prefix. Both conversion directions run through convert, each with its own shared
// converter.
std::size_t cp932_char_len(const char *p, const char *end)
{
    if (p + 1 < end && cp932_is_lead(static_cast<unsigned char>(p[0])) &&
        cp932_is_trail(static_cast<unsigned char>(p[1])))
        return 2;
    return 1;
}

std::size_t cp932_prefix(std::string_view text, std::size_t max_bytes)
{
    if (text.size() <= max_bytes)
        return text.size();
    const char *p = text.data();
    const char *end = p + text.size();
    std::size_t used = 0;
    while (p < end) {
        std::size_t n = cp932_char_len(p, end);
        // A character that would cross the limit is left out whole: two double-byte characters
        // with a limit of 3 give 2.
        if (used + n > max_bytes)
            break;
        used += n;
        p += n;
    }
    return used;
}

std::string cp932_cut(std::string_view text, std::size_t max_bytes)
{
    return std::string(text.substr(0, cp932_prefix(text, max_bytes)));
}

// No terminator is written, and field must have width bytes. Three double-byte characters in a
// width of 5 leave four bytes of text and one of pad, which comes first when right is set.
void cp932_put(char *field, std::string_view text, std::size_t width, char pad, bool right)
{
    std::size_t n = cp932_prefix(text, width);
    std::memset(field, pad, width);
    if (n > 0) // an empty view may carry a null pointer
        std::memcpy(right ? field + width - n : field, text.data(), n);
}

// Returns the bytes copied without the terminator; a size of 0 writes nothing at all.
std::size_t cp932_copy(char *dst, std::size_t dst_size, std::string_view text)
{
    if (dst_size == 0)
        return 0;
    std::size_t n = cp932_prefix(text, dst_size - 1);
    if (n > 0) // an empty view may carry a null pointer, which memcpy must not see
        std::memcpy(dst, text.data(), n);
    dst[n] = 0;
    return n;
}

// Quotes inside the text are doubled, so it's becomes 'it''s', and double-byte characters are
// copied as pairs.
std::string sql_literal(std::string_view text)
{
    std::string out = "'";
    out.reserve(text.size() + 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (cp932_char_len(text.data() + i, text.data() + text.size()) == 2) {
            out += text.substr(i, 2);
            ++i;
            continue;
        }
        if (text[i] == '\'')
            out += '\'';
        out += text[i];
    }
    return out + "'";
}

// The field needs no terminator. Only blanks at the end go, and an all-blank field gives an empty
// string.
std::string field_text(const char *field, std::size_t width)
{
    std::size_t n = width;
    while (n > 0 && field[n - 1] == ' ')
        --n;
    return std::string(field, n);
}

namespace {

// One converter per direction; iconv descriptors are not thread-safe, so
// each is used under its own lock.
struct Converter {
    // Holds -1 when iconv_open failed, which both the destructor and convert test for.
    iconv_t cd;
    std::mutex lock;
    Converter(const char *to, const char *from) : cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }
};

std::string convert(Converter &c, std::string_view in, const char *replacement, bool from_cp932)
{
    std::string out;
    // Without a converter the text is returned unconverted.
    if (c.cd == reinterpret_cast<iconv_t>(-1))
        return std::string(in);
    std::lock_guard<std::mutex> guard(c.lock);
    // The descriptor is reused between calls, so it is put back to its initial state first.
    iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
    out.reserve(in.size() * 2);
    char *src = const_cast<char *>(in.data());
    std::size_t left = in.size();
    char buf[1024];
    while (left > 0) {
        char *dst = buf;
        std::size_t room = sizeof buf;
        std::size_t r = iconv(c.cd, &src, &left, &dst, &room);
        out.append(buf, static_cast<std::size_t>(dst - buf));
        if (r == static_cast<std::size_t>(-1)) {
            // The buffer was merely full. Its bytes are already appended and src and left have
            // moved on, so the loop just resumes.
            if (errno == E2BIG)
                continue;
            // Undecodable input: replace one character and go on.
            std::size_t skip = 1;
            if (from_cp932)
                skip = cp932_char_len(src, src + left);
            else {
                auto lead = static_cast<unsigned char>(*src);
                // The lead byte tells the length of the UTF-8 sequence, so a four-byte character
                // that CP932 lacks becomes one replacement, not four. The clamp below covers a
                // sequence cut off at the end.
                skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
                if (skip > left)
                    skip = left;
            }
            src += skip;
            left -= skip;
            out += replacement;
            iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

} // namespace

std::string cp932_to_utf8(std::string_view cp932)
{
    // Built on the first call and shared by all threads, hence the lock in convert.
    static Converter c("UTF-8", "CP932");
    return convert(c, cp932, "\xEF\xBF\xBD", true);
}

std::string utf8_to_cp932(std::string_view utf8)
{
    static Converter c("CP932", "UTF-8");
    return convert(c, utf8, "?", false);
}

std::string native_path(std::string_view cp932_path)
{
    // A backslash may be the trail byte of a double-byte character (ソ is
    // 0x83 0x5C), so separators are found character by character.
    std::string s;
    s.reserve(cp932_path.size());
    const char *p = cp932_path.data();
    const char *end = p + cp932_path.size();
    while (p < end) {
        std::size_t n = cp932_char_len(p, end);
        if (n == 1 && *p == '\\')
            s += '/';
        else
            s.append(p, n);
        p += n;
    }
    // Conversion comes last because the scan above relies on CP932 byte pairs.
    return cp932_to_utf8(s);
}

} // namespace qv
