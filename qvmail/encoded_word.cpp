// Base64 and encoded words.
#include "qvmail/encoded_word.h"

#include "qvmail/jis.h"

#include <algorithm>

namespace qv::mail {

namespace {

// Turns bytes into Base64 and back, and splits a CP932 header text into encoded words short enough
// for a mail line. The splitting grows each word character by character, converting the candidate
// to JIS to learn its encoded length. No state is kept between calls.
constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view word_open = "=?ISO-2022-JP?B?", word_close = "?=";

int sextet(char c)
{
    // Padding counts as zero bits wherever it stands, so decoding "QQ==" yields three bytes: 0x41,
    // 0, 0.
    if (c == '=')
        return 0;
    const char *p = std::find(alphabet, alphabet + 64, c);
    return p == alphabet + 64 ? -1 : static_cast<int>(p - alphabet);
}

std::size_t encoded_length(std::size_t jis_bytes)
{
    // Base64 grows in steps of four: 42 JIS bytes give 56 + 18 = 74 characters, 43 already give
    // 78.
    return word_open.size() + (jis_bytes + 2) / 3 * 4 + word_close.size();
}

} // namespace

std::string base64_encode(std::string_view bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        unsigned v = 0;
        for (std::size_t k = 0; k < 3; k++)
            v = v << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0);
        // n input bytes fill n + 1 characters and "=" the rest: the single byte 0x41 becomes
        // "QQ==".
        for (std::size_t k = 0; k < 4; k++)
            out += k <= n ? alphabet[(v >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return out;
}

bool base64_decode(std::string_view text, std::string &bytes)
{
    bytes.clear();
    if (text.size() % 4 != 0)
        return false;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        unsigned v = 0;
        for (std::size_t k = 0; k < 4; k++) {
            int s = sextet(text[i + k]);
            if (s < 0)
                return false;
            v = v << 6 | static_cast<unsigned>(s);
        }
        bytes += static_cast<char>(v >> 16);
        bytes += static_cast<char>(v >> 8 & 0xFF);
        bytes += static_cast<char>(v & 0xFF);
    }
    return true;
}

std::string encoded_word(std::string_view jis)
{
    std::string out(word_open);
    out += base64_encode(jis);
    out += word_close;
    return out;
}

std::vector<std::string> header_words(std::string_view sjis, std::size_t first_width)
{
    if (sjis.empty())
        return {};
    if (!has_kanji_run(sjis_to_jis(sjis)))
        return {std::string(sjis)};
    // Whole characters are added to a word while its encoded form fits; each
    // word is converted on its own, so that it starts and ends outside a run.
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < sjis.size()) {
        std::size_t width = words.empty() ? std::min(first_width, max_word) : max_word;
        // The first character is taken without a width check, so every pass moves forward even
        // when width is too small for any word.
        std::size_t end = start + sjis_unit(sjis, start);
        while (end < sjis.size()) {
            std::size_t next = end + sjis_unit(sjis, end);
            // The whole candidate is converted again because escape sequences make its length
            // depend on how ASCII and two-byte characters alternate.
            if (encoded_length(sjis_to_jis(sjis.substr(start, next - start)).size()) > width)
                break;
            end = next;
        }
        words.push_back(encoded_word(sjis_to_jis(sjis.substr(start, end - start))));
        start = end;
    }
    return words;
}

} // namespace qv::mail
