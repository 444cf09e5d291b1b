// The conversions between CP932 and ISO-2022-JP.
#include "qvmail/jis.h"

#include <cstdint>

namespace qv::mail {

namespace {

// Converts text between CP932 and ISO-2022-JP in one pass each way, with a flag telling whether
// the position is inside a two-byte run. Going to JIS, one helper decides for each position which
// code is written and how many bytes it uses. The same helper answers sjis_unit, so text cut at
// its boundaries never splits what the conversion would join.
constexpr std::uint16_t geta = 0x222E; // 〓, for characters without a code

bool sjis_trail(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }
bool halfwidth_kana(unsigned char c) { return c >= 0xA1 && c <= 0xDF; }
bool jis_byte(unsigned char c) { return c >= 0x21 && c <= 0x7E; }

constexpr unsigned char voiced_mark = 0xDE, semi_voiced_mark = 0xDF;

// JIS X 0208 codes of the half-width katakana 0xA1 to 0xDF (JIS X 0201).
constexpr std::uint16_t kana_codes[63] = {
    0x2123, 0x2156, 0x2157, 0x2122, 0x2126, 0x2572, 0x2521, 0x2523, 0x2525, 0x2527, 0x2529, 0x2563, 0x2565,
    0x2567, 0x2543, 0x213C, 0x2522, 0x2524, 0x2526, 0x2528, 0x252A, 0x252B, 0x252D, 0x252F, 0x2531, 0x2533,
    0x2535, 0x2537, 0x2539, 0x253B, 0x253D, 0x253F, 0x2541, 0x2544, 0x2546, 0x2548, 0x254A, 0x254B, 0x254C,
    0x254D, 0x254E, 0x254F, 0x2552, 0x2555, 0x2558, 0x255B, 0x255E, 0x255F, 0x2560, 0x2561, 0x2562, 0x2564,
    0x2566, 0x2568, 0x2569, 0x256A, 0x256B, 0x256C, 0x256D, 0x256F, 0x2573, 0x212B, 0x212C,
};

// The full-width code of kana followed by mark, or 0 when they do not
// combine: ｶ to ﾄ and ﾊ to ﾎ take the voiced mark (the next code), ﾊ to ﾎ
// the semi-voiced one (the code after that), ｳ becomes ヴ.
std::uint16_t combined_kana(unsigned char kana, unsigned char mark)
{
    // The caller must have checked kana with halfwidth_kana, or the index leaves the table. As an
    // example, 0xB6 holds 0x252B and with the voiced mark gives 0x252C.
    std::uint16_t base = kana_codes[kana - 0xA1];
    bool ka_to_to = kana >= 0xB6 && kana <= 0xC4, ha_to_ho = kana >= 0xCA && kana <= 0xCE;
    if (mark == voiced_mark) {
        if (kana == 0xB3)
            return 0x2574;
        if (ka_to_to || ha_to_ho)
            return base + 1;
    }
    if (mark == semi_voiced_mark && ha_to_ho)
        return base + 2;
    return 0;
}

std::uint16_t sjis_pair_to_jis(unsigned char s1, unsigned char s2)
{
    if (s1 >= 0xF0)
        return geta;
    // Each lead byte covers two rows, the odd one first, and 0xE0 follows directly on 0x9F. For
    // 0x82 0xA0 this gives row 3, the second byte moves it to row 4, cell 2, and the result is
    // 0x2422.
    int row = (s1 <= 0x9F ? s1 - 0x81 : s1 - 0xE0 + 31) * 2 + 1;
    int cell;
    if (s2 >= 0x9F) {
        row++;
        cell = s2 - 0x9E;
    } else {
        // 0x7F is no second byte, so those from 0x80 on move down by one: 0x7E is cell 63 and 0x80
        // cell 64.
        cell = s2 - 0x3F - (s2 >= 0x80 ? 1 : 0);
    }
    if ((row >= 9 && row <= 15) || row >= 85)
        return geta;
    return static_cast<std::uint16_t>((row + 0x20) << 8 | (cell + 0x20));
}

// Both bytes must lie in 0x21 to 0x7E. 0x24 0x22 is row 4, cell 2 and becomes 0x82 0xA0. Rows are
// not filtered here, so rows 9 to 15 convert in this direction although sjis_pair_to_jis turns
// them into geta.
void put_sjis(std::string &out, unsigned char j1, unsigned char j2)
{
    int row = j1 - 0x20, cell = j2 - 0x20;
    int s1 = (row + 1) / 2 + (row <= 62 ? 0x80 : 0xC0);
    int s2 = row % 2 ? cell + 0x3F + (cell >= 64 ? 1 : 0) : cell + 0x9E;
    out += static_cast<char>(s1);
    out += static_cast<char>(s2);
}

// The JIS code of the character at text[i] (its bytes in *used), or 0 for a
// byte that is copied as it is.
std::uint16_t two_byte_code(std::string_view text, std::size_t i, std::size_t *used)
{
    auto c = static_cast<unsigned char>(text[i]);
    *used = 1;
    if (sjis_lead(c)) {
        if (i + 1 < text.size() && sjis_trail(static_cast<unsigned char>(text[i + 1]))) {
            *used = 2;
            return sjis_pair_to_jis(c, static_cast<unsigned char>(text[i + 1]));
        }
        // Only the lead byte is used up; the byte after it is then read as a character of its own.
        return geta; // a lead byte without its second byte
    }
    if (halfwidth_kana(c)) {
        if (i + 1 < text.size()) {
            auto mark = static_cast<unsigned char>(text[i + 1]);
            if (std::uint16_t both = combined_kana(c, mark)) {
                *used = 2;
                return both;
            }
        }
        return kana_codes[c - 0xA1];
    }
    // These are the only bytes from 0x80 up that the tests above let through. Replacing them means
    // 0 is returned for ASCII alone, which keeps the output of sjis_to_jis 7-bit.
    if (c == 0x80 || c == 0xA0 || c >= 0xFD)
        return geta;
    return 0;
}

} // namespace

bool sjis_lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// i must be below text.size() and on a character boundary; a trail byte would be read as a
// character of its own.
std::size_t sjis_unit(std::string_view text, std::size_t i)
{
    std::size_t used = 1;
    two_byte_code(text, i, &used);
    return used;
}

std::string sjis_to_jis(std::string_view sjis)
{
    std::string out;
    out.reserve(sjis.size() * 2);
    bool run = false;
    for (std::size_t i = 0; i < sjis.size();) {
        std::size_t used = 1;
        if (std::uint16_t code = two_byte_code(sjis, i, &used)) {
            if (!run)
                out += esc_kanji;
            run = true;
            out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
        } else {
            // The run is closed before any single byte, line ends included, so every line starts
            // in ASCII.
            if (run)
                out += esc_ascii;
            run = false;
            if (sjis[i] == '\n' && (i == 0 || sjis[i - 1] != '\r'))
                out += '\r';
            out += sjis[i];
        }
        i += used;
    }
    if (run)
        out += esc_ascii;
    return out;
}

std::string jis_to_sjis(std::string_view jis)
{
    std::string out;
    out.reserve(jis.size());
    bool run = false;
    for (std::size_t i = 0; i < jis.size();) {
        std::string_view at = jis.substr(i);
        // Escapes are recognised in either state and dropped from the output; a repeated one
        // leaves the state as it is.
        if (at.starts_with(esc_kanji) || at.starts_with(esc_ascii)) {
            run = at.starts_with(esc_kanji);
            i += 3;
            continue;
        }
        auto c = static_cast<unsigned char>(jis[i]);
        // Inside a run, a blank or control byte fails this test and is copied below without ending
        // the run.
        if (run && jis_byte(c)) {
            if (i + 1 < jis.size() && jis_byte(static_cast<unsigned char>(jis[i + 1]))) {
                put_sjis(out, c, static_cast<unsigned char>(jis[i + 1]));
                i += 2;
            } else {
                put_sjis(out, geta >> 8, geta & 0xFF);
                // Just one byte is skipped, so an escape or line end right after the stray byte is
                // still seen.
                i++;
            }
            continue;
        }
        if (c == '\n' && (i == 0 || jis[i - 1] != '\r'))
            out += '\r';
        out += jis[i];
        i++;
    }
    return out;
}

// Half-width katakana and replaced bytes count as well, since sjis_to_jis writes them as two-byte
// codes.
bool has_kanji_run(std::string_view jis) { return jis.find(esc_kanji) != std::string_view::npos; }

} // namespace qv::mail
