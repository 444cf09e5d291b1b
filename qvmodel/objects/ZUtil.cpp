// The text and number functions of the race data objects. The tables of
// codes are written down in docs/qvmodel.md with their sources.
#include "qvmodel/objects/ZUtil.h"

#include "qvmodel/objects/internal.h"
#include "qvbase/qvbase.h"
#include "qvutil/qvutil.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// Compares plain characters, so it is independent of the locale and works for CP932 bytes that are
// negative as char.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The bytes of a field up to its width or its first zero byte.
std::string_view field_view(const char *f, int n)
{
    // A null pointer or a width of 0 or less gives an empty view, so the callers need no null
    // check of their own.
    if (!f || n <= 0)
        return {};
    // Record fields need not end in a zero byte; strnlen never looks beyond the width.
    return {f, strnlen(f, static_cast<std::size_t>(n))};
}

// A text out of a table of one entry per code character from first.
template <std::size_t N> std::string from_table(char code, char first, const char *const (&table)[N])
{
    // A code outside the table, a blank for instance, gives "" rather than an error.
    int i = code - first;
    return i >= 0 && i < static_cast<int>(N) ? table[i] : "";
}

std::string yen_text(std::uint64_t yen)
{
    // Needed because all three parts below would be left out for zero and only 円 would remain.
    if (yen == 0)
        return "0円";
    // Splits at 10^8 and 10^4, and parts that are zero are omitted: 123456789 gives
    // "1億2345万6789円", 200000000 gives "2億円".
    std::uint64_t oku = yen / 100000000u, man = yen / 10000u % 10000u, rest = yen % 10000u;
    std::string out;
    if (oku)
        out += std::to_string(oku) + "億";
    if (man)
        out += std::to_string(man) + "万";
    if (rest)
        out += std::to_string(rest);
    return out + "円";
}

int days_in_month(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The Gregorian rule: 2000 is a leap year, 1900 is not.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[(month - 1) % 12];
}

// ---- Name normalisation (CP932) ------------------------------------------------

// Full-width forms of the half-width katakana 0xA1 to 0xDF.
const char *const kFullKana[] = {"。", "「", "」", "、", "・", "ヲ", "ァ", "ィ", "ゥ", "ェ", "ォ", "ャ", "ュ",
                                 "ョ", "ッ", "ー", "ア", "イ", "ウ", "エ", "オ", "カ", "キ", "ク", "ケ", "コ",
                                 "サ", "シ", "ス", "セ", "ソ", "タ", "チ", "ツ", "テ", "ト", "ナ", "ニ", "ヌ",
                                 "ネ", "ノ", "ハ", "ヒ", "フ", "ヘ", "ホ", "マ", "ミ", "ム", "メ", "モ", "ヤ",
                                 "ユ", "ヨ", "ラ", "リ", "ル", "レ", "ロ", "ワ", "ン", "゛", "゜"};
// One entry for each of the 63 byte values; put_half_kana indexes the table with c - 0xA1 and no
// further check.
static_assert(sizeof kFullKana / sizeof kFullKana[0] == 0xDF - 0xA1 + 1);

// Voiced forms of ｶ to ﾄ (0xB6 to 0xC4) and of ﾊ to ﾎ (0xCA to 0xCE).
const char *const kVoicedKa[] = {"ガ", "ギ", "グ", "ゲ", "ゴ", "ザ", "ジ", "ズ",
                                 "ゼ", "ゾ", "ダ", "ヂ", "ヅ", "デ", "ド"};
// The five kana of this row are the ones that take both marks, hence the second table for the
// semi-voiced forms.
const char *const kVoicedHa[] = {"バ", "ビ", "ブ", "ベ", "ボ"};
const char *const kSemiVoicedHa[] = {"パ", "ピ", "プ", "ペ", "ポ"};

// Full-width forms of ASCII 0x21 to 0x7E (0x5C and 0x7E as ￥ and ～, as
// they show in CP932).
const char *const kFullAscii[] = {
    "！", "＂", "＃", "＄", "％", "＆", "＇", "（", "）", "＊", "＋", "，", "－", "．", "／", "０", "１", "２", "３",
    "４", "５", "６", "７", "８", "９", "：", "；", "＜", "＝", "＞", "？", "＠", "Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ",
    "Ｇ", "Ｈ", "Ｉ", "Ｊ", "Ｋ", "Ｌ", "Ｍ", "Ｎ", "Ｏ", "Ｐ", "Ｑ", "Ｒ", "Ｓ", "Ｔ", "Ｕ", "Ｖ", "Ｗ", "Ｘ", "Ｙ",
    "Ｚ", "［", "￥", "］", "＾", "＿", "｀", "ａ", "ｂ", "ｃ", "ｄ", "ｅ", "ｆ", "ｇ", "ｈ", "ｉ", "ｊ", "ｋ", "ｌ",
    "ｍ", "ｎ", "ｏ", "ｐ", "ｑ", "ｒ", "ｓ", "ｔ", "ｕ", "ｖ", "ｗ", "ｘ", "ｙ", "ｚ", "｛", "｜", "｝", "～"};
// 94 entries, one for each printable character, indexed with the character minus 0x21.
static_assert(sizeof kFullAscii / sizeof kFullAscii[0] == 0x7E - 0x21 + 1);

// The cast matters: with a signed char, bytes from 0x80 up would be negative and comparisons such
// as c >= 0xA1 would fail.
unsigned char byte_at(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// Appends the full-width form of the half-width katakana at text[i],
// joined with a voiced mark after it; returns the bytes used.
std::size_t put_half_kana(std::string &out, std::string_view text, std::size_t i)
{
    // The caller guarantees a byte from 0xA1 to 0xDF; the last table access relies on it.
    unsigned char c = byte_at(text, i);
    // 0 stands for the end of the text and matches neither mark.
    unsigned char next = i + 1 < text.size() ? byte_at(text, i + 1) : 0;
    // A voiced mark is a byte of its own in half-width text: B6 DE (ｶﾞ) becomes the one character
    // ガ, and 2 tells the caller to skip the mark.
    if (next == 0xDE) {
        if (c >= 0xB6 && c <= 0xC4) {
            out += kVoicedKa[c - 0xB6];
            return 2;
        }
        if (c >= 0xCA && c <= 0xCE) {
            out += kVoicedHa[c - 0xCA];
            return 2;
        }
        // ｳ lies outside both ranges but has a voiced form too.
        if (c == 0xB3) {
            out += "ヴ";
            return 2;
        }
    } else if (next == 0xDF && c >= 0xCA && c <= 0xCE) {
        out += kSemiVoicedHa[c - 0xCA];
        return 2;
    }
    // Also reached when a mark follows a kana that cannot take it. The kana is written alone and
    // the mark is converted by the next call as a character of its own.
    out += kFullKana[c - 0xA1];
    return 1;
}

// Appends a double-byte character, hiragana turned into katakana, full-width
// capitals into small letters and "＊", "？" into the wildcards.
void put_double(std::string &out, unsigned char lead, unsigned char trail, bool remove_blanks)
{
    if (lead == 0x82 && trail >= 0x9F && trail <= 0xF1) {
        // ぁ (829F) .. ん (82F1) to ァ (8340) .. ン (8393); katakana skip 0x7F.
        int k = 0x40 + (trail - 0x9F);
        // CP932 has no trail byte 0x7F, so the katakana from ム on sit one higher: み (82DD) gives
        // 0x7E, む (82DE) gives 0x7F and moves to 0x80.
        if (k >= 0x7F)
            ++k;
        out += static_cast<char>(0x83);
        out += static_cast<char>(k);
        return;
    }
    // The lead byte is the same for both cases, so only the trail changes and the character is
    // written by the last two lines.
    if (lead == 0x82 && trail >= 0x60 && trail <= 0x79)
        trail = static_cast<unsigned char>(trail + 0x21); // Ａ (8260) .. Ｚ to ａ (8281) .. ｚ
    if (lead == 0x81 && trail == 0x96) {
        out += '*';
        return;
    }
    if (lead == 0x81 && trail == 0x48) {
        out += '?';
        return;
    }
    // 8140 is the full-width blank; it is dropped on request, so that names differing only in such
    // blanks compare equal.
    if (lead == 0x81 && trail == 0x40 && remove_blanks)
        return;
    out += static_cast<char>(lead);
    out += static_cast<char>(trail);
}

} // namespace

// ---- Numbers ------------------------------------------------------------------------

int ZUtil::getnum(const char *f, int n)
{
    std::string_view v = field_view(f, n);
    long long value = 0;
    // Stops at the first character that is not a digit: "12 " gives 12, "08" gives 8, and " 12"
    // gives 0.
    for (std::size_t i = 0; i < v.size() && is_digit(v[i]); ++i) {
        value = value * 10 + (v[i] - '0');
        // Checked after every digit, so the long long cannot overflow, however wide the field is.
        if (value > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(value);
}

int ZUtil::getnumpm(const char *f, int n)
{
    std::string_view v = field_view(f, n);
    std::size_t i = 0;
    while (i < v.size() && v[i] == ' ')
        ++i;
    bool negative = false;
    // Blanks are allowed on both sides of the sign: "- 8" gives -8, "+ 4" gives 4 and " 12" gives
    // 12.
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) {
        negative = v[i] == '-';
        ++i;
        while (i < v.size() && v[i] == ' ')
            ++i;
    }
    // With nothing left the length is 0 and getnum returns 0.
    int value = getnum(v.data() + i, static_cast<int>(v.size() - i));
    return negative ? -value : value;
}

std::string ZUtil::getnumstr(int n) { return std::to_string(n); }

std::string ZUtil::delendspc(const char *f, int n)
{
    std::string_view v = field_view(f, n);
    return qv::field_text(v.data(), v.size());
}

// ---- Dates ----------------------------------------------------------------------------

int ZUtil::beforemonth(int ymd, int m)
{
    int year = ymd / 10000, month = ymd / 100 % 100, day = ymd % 100;
    // A date without a valid month comes back unchanged.
    if (month < 1 || month > 12)
        return ymd;
    // Counts months from year 0 so that the year boundary needs no special case: 20010115 less 2
    // is 2001 × 12 + 0 - 2 = 24010, which is year 2000, month 11. A negative m moves forward.
    long months = static_cast<long>(year) * 12 + (month - 1) - m;
    // C++ division rounds toward zero; the second form rounds down, so that the month stays within
    // 1 to 12 for negative counts.
    long y = months >= 0 ? months / 12 : (months - 11) / 12;
    int mo = static_cast<int>(months - y * 12) + 1;
    // A day the target month lacks moves to the first of the next month: 20010331 less one month
    // gives 20010301, not 20010228.
    if (day > days_in_month(static_cast<int>(y), mo)) {
        day = 1;
        if (++mo > 12) {
            mo = 1;
            ++y;
        }
    }
    return static_cast<int>(y) * 10000 + mo * 100 + day;
}

// Goes through a running day number, so month ends and leap years need no handling here.
int ZUtil::before1day(int ymd) { return jd2ut(ut2jd(ymd) - 1); }

// The widths pad with blanks, so 20010408 gives "2001年 4月 8日".
std::string ZUtil::getdate(int ymd) { return qv::format("%4d年%2d月%2d日", ymd / 10000, ymd / 100 % 100, ymd % 100); }

std::string ZUtil::getdate(const char *f8)
{
    std::string_view v = field_view(f8, 8);
    // Shorter fields cannot hold all the parts, and substr at position 6 could throw.
    if (v.size() < 8)
        return "";
    auto part = [&](std::size_t at) {
        std::string two(v.substr(at, 2));
        // Turns the leading zero into a blank, which gives the same look as the overload for a
        // number.
        if (two[0] == '0')
            two[0] = ' ';
        return two;
    };
    return std::string(v.substr(0, 4)) + "年" + part(4) + "月" + part(6) + "日";
}

// ---- Money ------------------------------------------------------------------------------

std::string ZUtil::getyen(unsigned amount, int unit)
{
    // Both factors are widened before the multiplication: 50000000 × 100 does not fit 32 bits but
    // gives "50億円". A unit of 0 or less counts as 1.
    return yen_text(static_cast<std::uint64_t>(amount) * static_cast<std::uint64_t>(unit > 0 ? unit : 1));
}

std::string ZUtil::getyen(double yen)
{
    // Written as a negation so that NaN, for which every comparison is false, ends here along with
    // negative amounts.
    if (!(yen >= 0.5))
        return "0円";
    if (yen >= 1.8e19)
        return yen_text(UINT64_MAX);
    return yen_text(static_cast<std::uint64_t>(std::llround(yen)));
}

// ---- Names ------------------------------------------------------------------------------

std::string ZUtil::convstr(const char *in, bool *kanji, bool remove_blanks)
{
    std::string_view text = in ? std::string_view(in) : std::string_view();
    std::string out;
    // A single-byte character can become a double-byte one, so the text at most doubles.
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = byte_at(text, i);
        // Half-width katakana and lead bytes do not overlap in CP932, so the first byte alone
        // decides the branch.
        if (c >= 0xA1 && c <= 0xDF) {
            i += put_half_kana(out, text, i);
        } else if (qv::cp932_is_lead(c) && i + 1 < text.size()) {
            put_double(out, c, byte_at(text, i + 1), remove_blanks);
            i += 2;
        } else if (c >= 0x21 && c <= 0x7E) {
            // Capitals become small letters first, so "A", "a" and their full-width forms all end
            // up as "ａ".
            char a = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
            if (a == '*' || a == '?')
                out += a; // the full-width form would come back to the wildcard
            else
                out += kFullAscii[a - 0x21];
            ++i;
        } else {
            // An ASCII blank, a control character or a lead byte at the very end is copied as it
            // is, also when remove_blanks is set.
            out += static_cast<char>(c);
            ++i;
        }
    }
    // The flag is written only together with remove_blanks; otherwise the caller's value is left
    // untouched.
    if (remove_blanks && kanji) {
        *kanji = false;
        // Steps by whole characters so that a trail byte is not taken for a lead byte. Kanji start
        // at lead byte 0x88 in CP932; lower ones hold symbols, letters and kana.
        for (std::size_t i = 0; i < out.size(); i += qv::cp932_char_len(out.data() + i, out.data() + out.size()))
            if (byte_at(out, i) >= 0x88 && qv::cp932_is_lead(byte_at(out, i)))
                *kanji = true;
    }
    return out;
}

// ---- Race texts --------------------------------------------------------------------------

int ZUtil::getkyakushitsu(int fieldsize, int c1, int c2, int c3, int c4)
{
    int corners[4] = {c1, c2, c3, c4};
    int first = 0, last = 0;
    for (int c : corners) {
        // Corner positions may carry an added 40: 43 counts as 3.
        if (c >= 40)
            c -= 40;
        // Corners without a position are passed over, so first and last are the first and last
        // known ones.
        if (c <= 0)
            continue;
        if (!first)
            first = c;
        last = c;
    }
    if (fieldsize < 1 || !first)
        return 0;
    // Leading at the first known corner decides, whatever the later positions are.
    if (first == 1)
        return 1;
    // Compares products instead of dividing, so no rounding occurs. In a field of 16, a last
    // position up to 5 gives 2 (15 <= 16), 6 to 10 gives 3 (30 <= 32), and 11 or more gives 4.
    if (last * 3 <= fieldsize)
        return 2;
    if (last * 3 <= fieldsize * 2)
        return 3;
    return 4;
}

int ZUtil::getkyakushitsu(int fieldsize, const char *c1, const char *c2, const char *c3, const char *c4)
{
    // A blank or null corner reads as 0 and is skipped as missing.
    return getkyakushitsu(fieldsize, getnum(c1, 2), getnum(c2, 2), getnum(c3, 2), getnum(c4, 2));
}

std::string ZUtil::getkaisai(const char *key12, bool longform)
{
    std::string_view key = field_view(key12, qv::MeetingKey::kSize);
    if (key.size() < 10)
        return "";
    using qv::MeetingKey;
    qv::ConstRecord k(key.data());
    std::string out;
    // A meeting number of 0 is left out together with its 回, and likewise the day with its 日目
    // below.
    if (getnum(k.at(MeetingKey::KAI), MeetingKey::KAI.width) > 0)
        out += getzennum(k.at(MeetingKey::KAI)) + (longform ? "回" : "");
    out += getplace(k.at(MeetingKey::PLACE), false);
    if (getnum(k.at(MeetingKey::KAISAI), MeetingKey::KAISAI.width) > 0)
        out += getzennum(k.at(MeetingKey::KAISAI)) + (longform ? "日目" : "");
    return out;
}

std::string ZUtil::getplace(const char *code, bool shortform)
{
    std::string_view v = field_view(code, 2);
    // The codes 00 to 09 are accepted, so the second digit alone is the course number.
    if (v.size() < 2 || v[0] != '0' || !is_digit(v[1]))
        return "";
    const int place = v[1] - '0';
    return std::string(shortform ? qv::venue_short_name(place) : qv::venue_name(place));
}

std::string ZUtil::getzennum(int n)
{
    char text[16];
    n2zn(text, n);
    return text;
}

std::string ZUtil::getzennum(const char *f2)
{
    std::string_view v = field_view(f2, 2);
    if (v.size() < 2 || !is_digit(v[0]))
        return "";
    // A leading zero is dropped by converting the second digit alone: "08" goes on as 8, while
    // "12" is returned as it stands.
    if (v[0] == '0')
        return is_digit(v[1]) ? getzennum(v[1] - '0') : "";
    return std::string(v);
}

std::string ZUtil::getmarunum(int n)
{
    if (n < 1 || n > 20)
        return "";
    // The circled numbers ① to ⑳ lie in one unbroken run from 8740 to 8753, so 3 gives 8742.
    return {static_cast<char>(0x87), static_cast<char>(0x40 + n - 1)};
}

std::string ZUtil::getsibada(char surface, char agecond)
{
    // Tested before the surface, so a jump race shows 障 whatever its surface code.
    if (agecond == '0')
        return "障";
    return surface == '1' ? "芝" : surface == '0' ? "ダ" : "";
}

// ZTidy pairs its English words with this table by position, as it does with those for the
// direction, pace, weather and sex.
std::string ZUtil::getbaba(char code) { return from_table(code, '0', {"良", "稍", "重", "不"}); }

std::string ZUtil::getlr(char code) { return from_table(code, '0', {"右", "左", "直"}); }

std::string ZUtil::getpace(char code) { return from_table(code, '0', {"Ｈ", "Ｍ", "Ｓ"}); }

std::string ZUtil::getuchi(char code)
{
    return from_table(code, '0', {"内", "外", "外→内", "タスキ", "大障害", "内２周", "内→外"});
}

std::string ZUtil::getcourse(char code) { return from_table(code, '0', {"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ａ１", "Ａ２"}); }

std::string ZUtil::gettenki(char code) { return from_table(code, '0', {"晴", "曇", "雨", "小雨", "雪", "風"}); }

std::string ZUtil::getgrade(char code) { return from_table(code, '0', {"G1", "G2", "G3", "JG1", "JG2", "JG3"}); }

std::string ZUtil::getclass(const char *f, int w, bool suffix, bool *out)
{
    std::string text;
    int code = getnum(f, w);
    switch (code) {
    case 0: break;
    case 1: text = "新馬"; break;
    case 2: text = "未出走"; break;
    case 3: text = "未勝利"; break;
    case 4: text = "オープン"; break;
    default:
        // The number shown is a tenth of the code: an accepted 5000 reads 500万, or 500万下 with the
        // suffix. Other codes are looked up in the code table.
        if (qv::model::is_prize_class(code))
            text = qv::format("%d万", code / 10) + (suffix ? "下" : "");
        else
            text = qv::model::code_name(4, code);
    }
    if (out)
        *out = !text.empty();
    return text;
}

std::string ZUtil::getjouken(char code, int year)
{
    // Ages were counted one higher before 2001.
    const bool old = year <= 2000;
    // Several codes share a text. Code '1' gives ３歳 for 2000 and ２歳 for 2001; a year read as 0
    // counts as old.
    switch (code) {
    case '0': return "障害";
    case '1':
    case '5': return old ? "３歳" : "２歳";
    case '2':
    case '6': return old ? "４歳" : "３歳";
    case '3':
    case '7':
    case '8': return old ? "４歳上" : "３歳上";
    case '4':
    case '9':
    case 'A':
    case 'B':
    case 'C': return old ? "５歳上" : "４歳上";
    default: return "";
    }
}

std::string ZUtil::getjkfuka1(const char *f2)
{
    std::string_view v = field_view(f2, 2);
    return v.size() < 2 ? "" : qv::model::code_name(1, v.data());
}

std::string ZUtil::getjkfuka2(const char *f2)
{
    std::string_view v = field_view(f2, 2);
    // The second character alone selects the text; the first is not looked at.
    return v.size() < 2 ? "" : from_table(v[1], '1', {"(指定)", "(特指)", "[指定]", "(指)"});
}

void ZUtil::setclass(std::string &name, char grade, const char *f, int w, bool flag)
{
    std::string g = getgrade(grade);
    // Appends to name rather than replacing it. A grade takes precedence, and the class is used
    // for races without one.
    name += g.empty() ? getclass(f, w, flag, nullptr) : g;
}

std::string ZUtil::getracename(const char *name30, char agecond, const char *year4, int maxlen, bool abbrev, bool *out)
{
    std::string name = delendspc(name30, 30);
    if (name.empty()) {
        if (out)
            *out = false;
        return getjouken(agecond, getnum(year4, 4));
    }
    if (abbrev) {
        static const struct {
            std::string_view from, to;
        } kAbbreviations[] = {{"ステークス", "Ｓ"}, {"カップ", "Ｃ"}};
        for (const auto &a : kAbbreviations) {
            // A match must start on a character of the name, not inside one.
            std::size_t at = name.size() >= a.from.size() ? name.size() - a.from.size() : std::string::npos;
            // Only an ending is shortened; the word elsewhere in the name stays. The prefix test
            // fails when the position falls inside a double-byte character.
            if (at != std::string::npos && name.compare(at, a.from.size(), a.from) == 0 &&
                qv::cp932_prefix(name, at) == at) {
                name.replace(at, a.from.size(), a.to);
                break;
            }
        }
    }
    if (out)
        *out = true;
    // A negative length is raised to 0 first, as the cast would turn it into a huge one.
    return qv::cp932_cut(name, static_cast<std::size_t>(maxlen > 0 ? maxlen : 0));
}

std::string ZUtil::getstableplace(char tc, const char *aff2, bool shortflag)
{
    // Codes '2' and '3' are both 美浦 in the two-character form; the one-character form tells them
    // apart as 南 and 北.
    std::string centre =
        shortflag ? from_table(tc, '1', {"栗東", "美浦", "美浦"}) : from_table(tc, '1', {"栗", "南", "北"});
    return centre.empty() ? getplace(aff2, false) : centre;
}

std::string ZUtil::getseibetu(char code) { return from_table(code, '0', {"牡", "牝", "ｾﾝ"}); }

std::string ZUtil::gettukamidashi(const char *code2, const char * /*text*/)
{
    static const char *const kSegments[] = {"スタンド前", "向正面",     "2角",  "3角",     "4角",
                                            "タスキ",     "バンケット", "水濠", "大竹柵",  "大土塁",
                                            "赤レンガ",   "発馬",       "1角",  "大いけ垣"};
    std::string_view v = field_view(code2, 2);
    // Both characters must be digits, so the code cannot be negative and one upper bound is
    // enough: "12" gives "1角".
    if (v.size() < 2 || !is_digit(v[0]) || !is_digit(v[1]))
        return "";
    int code = getnum(v.data(), 2);
    return code < static_cast<int>(sizeof kSegments / sizeof kSegments[0]) ? kSegments[code] : "";
}

// ---- Runner texts ----------------------------------------------------------------------------

std::string ZUtil::getcyakusa(const char *lengths2, char fraction)
{
    // '6' has an empty entry: it stands for no fraction and leaves the whole lengths alone.
    std::string part = from_table(fraction, '0', {"ハナ", "アタマ", "クビ", "1/2", "1/4", "3/4", "", "大差", "同着"});
    int lengths = getnumpm(lengths2, 2);
    // Without whole lengths the part stands alone, as for クビ; 1 with '3' gives "1 1/2" below.
    if (lengths <= 0)
        return part;
    std::string whole = std::to_string(lengths);
    return part.empty() ? whole : whole + " " + part;
}

std::string ZUtil::getitidori(char code) { return from_table(code, '0', {"最内", "内", "中", "外", "大外"}); }

// 999 marks an unknown code, since 0 is a valid position.
int ZUtil::getitidoricode(char code) { return code >= '0' && code <= '4' ? code - '0' : 999; }

std::string ZUtil::getcyakufuku(const char *code2)
{
    static const char *const kIncidents[] = {"落馬", "失格", "競走中止", "出走取消", "競走除外", "降着"};
    std::string_view v = field_view(code2, 2);
    // Anything but two digits becomes 0, which lies outside the range tested next.
    int code = v.size() == 2 && is_digit(v[0]) && is_digit(v[1]) ? getnum(v.data(), 2) : 0;
    // Codes start at 31, so "33" takes index 2, 競走中止.
    return code >= 31 && code <= 36 ? kIncidents[code - 31] : "";
}

std::string ZUtil::getcyakumark(const char *code2)
{
    static const char *const kMarks[] = {"落", "失", "止", "消", "外"};
    std::string_view v = field_view(code2, 2);
    int code = v.size() == 2 && is_digit(v[0]) && is_digit(v[1]) ? getnum(v.data(), 2) : 0;
    // Ends at 35: a demoted horse (36) has a text in getcyakufuku but no mark here.
    return code >= 31 && code <= 35 ? kMarks[code - 31] : "";
}
