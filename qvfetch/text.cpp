// Small text helpers of the download client: CP932 cuts, blanks, numbers read
// the C library's way, and CP932 folder names as native paths.
#include "qvfetch/text.h"

#include <climits>
#include <iconv.h>

namespace qv::fetch {

// Walks character by character, so a double-byte character is taken whole or left out: seven of
// them cut at 13 bytes give 12. A lead byte at the very end of the text counts as one byte.
std::size_t cp932_prefix(std::string_view text, std::size_t max_bytes)
{
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t n = is_lead_byte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
        if (at + n > max_bytes)
            break;
        at += n;
    }
    return at;
}

// The last byte may be a trail byte equal to c, so the scan from the front finds where the last
// character begins: 0x95 0x5C ends in the backslash byte, but at - last is 2 and the answer is
// false. Empty text gives false.
bool ends_with_char(std::string_view text, char c)
{
    std::size_t at = 0;
    std::size_t last = std::string_view::npos;
    while (at < text.size()) {
        last = at;
        at += is_lead_byte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
    }
    return last != std::string_view::npos && at - last == 1 && text[last] == c;
}

std::string_view trim_leading_blanks(std::string_view s)
{
    while (!s.empty() && is_blank(s.front()))
        s.remove_prefix(1);
    return s;
}

std::string_view trim_trailing_blanks(std::string_view s)
{
    // Blanks and TABs are never trail bytes, so the end can be cut byte-wise.
    while (!s.empty() && is_blank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view trim_blanks(std::string_view s) { return trim_trailing_blanks(trim_leading_blanks(s)); }

std::string_view without_cr(std::string_view s)
{
    if (!s.empty() && s.back() == '\r')
        s.remove_suffix(1);
    return s;
}

int leading_int(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    long long value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = value * 10 + (s[i] - '0');
        // Checked after each digit, so value stays far below the range of long long. Numbers too
        // large stop at INT_MAX or INT_MIN; text with no digits gives 0.
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

std::string native_path(std::string_view cp932_path)
{
    // A backslash may be the trail byte of a double-byte character, so
    // separators are found character by character.
    std::string slashed;
    slashed.reserve(cp932_path.size());
    for (std::size_t i = 0; i < cp932_path.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(cp932_path[i]);
        if (is_lead_byte(c) && i + 1 < cp932_path.size()) {
            slashed += cp932_path.substr(i, 2);
            ++i;
        } else {
            slashed += c == '\\' ? '/' : static_cast<char>(c);
        }
    }
    bool ascii = true;
    for (char c : slashed)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return slashed;

    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    // Three bytes of UTF-8 for each byte of CP932 are enough: half-width katakana grow from one
    // byte to three, double-byte characters from two to at most three.
    std::string out(slashed.size() * 3 + 4, '\0');
    char *in = slashed.data();
    std::size_t in_left = slashed.size();
    char *to = out.data();
    std::size_t out_left = out.size();
    std::size_t rc = iconv(cd, &in, &in_left, &to, &out_left);
    // Closed before the result is looked at, so both ways out release it. A failed conversion
    // returns an empty path, and so does an empty input.
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1))
        return {};
    out.resize(out.size() - out_left);
    return out;
}

} // namespace qv::fetch
