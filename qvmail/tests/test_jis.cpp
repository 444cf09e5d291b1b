// The conversions between CP932 and ISO-2022-JP, through the exported
// functions with their output sizes, and Base64 of encoded words.
#include "qvmail.h"
#include "mail_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace qv::test {
namespace {

// Asks for the size with a null buffer, terminator included, then converts into a buffer of
// exactly that size, so each use also checks that the two calls agree. Input and result both end
// at the first NUL. The tests count on plain literals being stored as CP932, since they go in
// unconverted.
std::string to_jis(const std::string &sjis)
{
    int size = SJisToJis(sjis.c_str(), nullptr, 0);
    std::vector<char> out(static_cast<std::size_t>(size));
    EXPECT_EQ(SJisToJis(sjis.c_str(), out.data(), size), 0);
    return out.data();
}

std::string to_sjis(const std::string &jis)
{
    int size = JisToSJis(jis.c_str(), nullptr, 0);
    std::vector<char> out(static_cast<std::size_t>(size));
    EXPECT_EQ(JisToSJis(jis.c_str(), out.data(), size), 0);
    return out.data();
}

// Makes failures readable where the bytes can't be printed. The loop variable is unsigned because
// a negative char would be widened with its sign and 0x93 would print as FFFFFF93.
std::string hex(const std::string &bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        char b[4];
        std::snprintf(b, sizeof b, "%02X ", c);
        out += b;
    }
    return out;
}

// The geta mark is the pair 0x22 0x2E, row 2 cell 14, and stands in for what has no JIS code. It
// carries its own escapes here, so it fits only where the replaced character is a run by itself.
const std::string kanji = "\x1b$B", ascii = "\x1b(B", geta = kanji + "\"." + ascii;

TEST(Jis, OwnExamplesBothWays)
{
    // The lead bytes jump from 0x9F to 0xE0, yet the JIS rows go on without a gap: 0x9F 0xFC is
    // row 62 cell 94 ("^~") and 0xE0 0x40 is row 63 cell 1 ("_!").
    struct Case {
        const char *name;
        std::string sjis, jis;
    } cases[] = {
        {"two kanji", "日本", kanji + "F|K\\" + ascii},
        {"a bare LF becomes CR LF", "あ\n", kanji + "$\"" + ascii + "\r\n"},
        {"ASCII only", "Race 11R", "Race 11R"},
        {"CR LF stays", "a\r\nb", "a\r\nb"},
        {"runs between ASCII", "1着 馬番3", "1" + kanji + "Ce" + ascii + " " + kanji + "GOHV" + ascii + "3"},
        {"lead bytes 0x81 and 0x9F", "　\x9f\xfc", kanji + "!!\x5e~" + ascii},
        {"lead bytes 0xE0 and 0xEA", "\xe0\x40\xea\xa4", kanji + "_!t&" + ascii},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(hex(to_jis(c.sjis)), hex(c.jis)) << c.name;
        // A bare LF comes back as CR LF, so that one case doesn't return to its own input.
        std::string back = c.sjis;
        if (back == "あ\n")
            back = "あ\r\n";
        EXPECT_EQ(hex(to_sjis(c.jis)), hex(back)) << c.name;
    }
}

TEST(Jis, LfNotAfterCrBecomesCrLfAlsoAtTheStart)
{
    // The first LF has no byte before it to look at and still gets its CR. The CR LF in the middle
    // isn't doubled, and the CR at the end stays alone.
    EXPECT_EQ(to_jis("\nA\n\r\nB\r"), "\r\nA\r\n\r\nB\r");
    EXPECT_EQ(to_sjis("\nA\n\r\nB\r"), "\r\nA\r\n\r\nB\r");
}

TEST(Jis, HalfWidthKatakanaBecomeFullWidth)
{
    // A kana and its mark are two bytes that become one pair where a combined character exists: ｶﾞ
    // gives "%,", row 5 cell 12. Otherwise the mark follows as a full-width character of its own,
    // "!+" or "!,".
    struct Case {
        const char *name;
        std::string sjis, jis;
    } cases[] = {
        {"voiced mark combined", "ｶﾞ", kanji + "%," + ascii},
        {"semi-voiced mark combined", "ﾊﾟﾋﾟ", kanji + "%Q%T" + ascii},
        {"u with voiced mark", "ｳﾞ", kanji + "%t" + ascii},
        {"mark that does not combine", "ｱﾞ", kanji + "%\"!+" + ascii},
        {"semi-voiced mark after ka", "ｶﾟ", kanji + "%+!," + ascii},
        {"punctuation and long vowel", "｡｢｣､･ｰ", kanji + "!#!V!W!\"!&!<" + ascii},
        {"mixed with double-byte", "ﾀﾞｰﾋﾞｰ馬", kanji + "%@!<%S!<GO" + ascii},
        {"last kana", "ﾝ", kanji + "%s" + ascii},
    };
    for (const Case &c : cases)
        EXPECT_EQ(hex(to_jis(c.sjis)), hex(c.jis)) << c.name;
}

// CP932 characters without a JIS X 0208 code: the NEC rows 9 to 15, the rows
// 85 to 94 (NEC-selected IBM extensions among them) and the lead bytes 0xF0
// to 0xFC (user-defined and IBM extensions). Their neighbours convert.
TEST(Jis, RowsWithoutJisCodeBecomeGeta)
{
    // A lead byte covers two rows: trail bytes up to 0x9E belong to the odd row, those from 0x9F
    // to the even one. So 0x88 0x9E is row 15 cell 94 and becomes a geta, while 0x88 0x9F is row
    // 16 cell 1 and converts; the lead byte alone can't decide. From 0xF0 on, the same arithmetic
    // gives row 95 and up, beyond the 94 rows of JIS.
    struct Case {
        const char *name;
        std::string sjis, jis;
    } cases[] = {
        {"row 8 last", "\x84\xbe", "(@"}, {"row 9 first", "\x85\x40", "\"."}, {"row 9 last", "\x85\x9e", "\"."},
        {"row 10", "\x85\x9f", "\"."},    {"row 10 last", "\x85\xfc", "\"."}, {"row 11", "\x86\x40", "\"."},
        {"row 12", "\x86\x9f", "\"."},    {"row 13 circled 1", "①", "\"."},   {"row 13 last", "\x87\x9e", "\"."},
        {"row 14", "\x87\x9f", "\"."},    {"row 15 last", "\x88\x9e", "\"."}, {"row 16 first", "亜", "0!"},
        {"row 84", "\xea\xa4", "t&"},     {"row 85", "\xeb\x40", "\"."},      {"row 86", "\xeb\x9f", "\"."},
        {"row 87", "\xec\x40", "\"."},    {"row 88", "\xec\xfc", "\"."},      {"row 89", "\xed\x40", "\"."},
        {"row 90", "\xed\x9f", "\"."},    {"row 91", "\xee\x40", "\"."},      {"row 92 small i", "\xee\xef", "\"."},
        {"row 93", "\xef\x40", "\"."},    {"row 94 last", "\xef\xfc", "\"."}, {"lead 0xF0", "\xf0\x40", "\"."},
        {"lead 0xF9", "\xf9\xfc", "\"."}, {"lead 0xFA", "\xfa\x40", "\"."},   {"lead 0xFB", "\xfb\x9f", "\"."},
        {"lead 0xFC", "\xfc\x4b", "\"."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(hex(to_jis(c.sjis)), hex(kanji + c.jis + ascii)) << c.name;
}

TEST(Jis, BytesThatAreNoCharacterBecomeGeta)
{
    // A lead byte without a valid trail byte is replaced alone: the LF or "1" behind it is kept as
    // a character. Neighbouring replacements share one run, as the last case shows.
    struct Case {
        const char *name;
        std::string sjis, jis;
    } cases[] = {
        {"lead byte at the end", "a\x93", "a" + geta},
        {"lead byte before a LF", "\x93\n", geta + "\r\n"},
        {"lead byte before ASCII below 0x40",
         "\x93"
         "1",
         geta + "1"},
        {"0x80, 0xA0, 0xFD", "\x80\xa0\xfd", kanji + "\".\".\"." + ascii},
    };
    for (const Case &c : cases)
        EXPECT_EQ(hex(to_jis(c.sjis)), hex(c.jis)) << c.name;
}

TEST(Jis, EveryJisX0208CodeRoundTrips)
{
    for (int row = 1; row <= 84; row++) {
        // These rows turn into a geta on the way back to JIS, so they can't round-trip. In the
        // other 77 rows unassigned cells are expected to survive too.
        if (row >= 9 && row <= 15)
            continue;
        for (int cell = 1; cell <= 94; cell++) {
            // The braces build a string of two characters; parentheses would take the first value
            // as a repeat count. Row 16 cell 1 gives 0x30 0x21, "0!".
            std::string code{static_cast<char>(row + 0x20), static_cast<char>(cell + 0x20)};
            std::string sjis = to_sjis(kanji + code + ascii);
            ASSERT_EQ(sjis.size(), 2u) << row << "-" << cell;
            ASSERT_EQ(to_jis(sjis), kanji + code + ascii) << row << "-" << cell << " via " << hex(sjis);
        }
    }
}

TEST(Jis, DamagedIsoTextIsReadSafely)
{
    // Half a pair becomes a geta, and a LF behind it is still handled as a line end, not as the
    // missing second byte. Unknown or unfinished escape sequences and control bytes are copied.
    struct Case {
        const char *name;
        std::string jis, sjis;
    } cases[] = {
        {"pair cut by the end", kanji + "0", "〓"},    {"pair cut by a LF", kanji + "0\n", "〓\r\n"},
        {"run never closed", kanji + "0!", "亜"},      {"escape cut short", "a\x1b$", "a\x1b$"},
        {"other escape copied", "\x1b(Jx", "\x1b(Jx"}, {"control byte in a run", kanji + "\x01", "\x01"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(hex(to_sjis(c.jis)), hex(c.sjis)) << c.name;
}

class ExportTest : public ::testing::Test {
protected:
    // The last error outlives a call, so each test starts from a cleared state.
    void SetUp() override { qv::mail::reset_state(); }
};

TEST_F(ExportTest, OutputSizeIsCheckedByEveryConversion)
{
    std::string jis = kanji + "F|K\\" + ascii;
    // 3 bytes of escape, 4 of kanji and 3 of escape make 10, and the terminator 11; one byte less
    // has to fail.
    EXPECT_EQ(SJisToJis("日本", nullptr, 0), static_cast<int>(jis.size() + 1));
    std::vector<char> out(jis.size() + 1);
    EXPECT_EQ(SJisToJis("日本", out.data(), static_cast<int>(out.size()) - 1), -1);
    EXPECT_EQ(Mail_GetLastError(), 100005);
    EXPECT_EQ(out[0], 0) << "a failed conversion leaves an empty text";
    EXPECT_EQ(SJisToJis("日本", out.data(), static_cast<int>(out.size())), 0);
    EXPECT_EQ(std::string(out.data()), jis);

    EXPECT_EQ(JisToSJis(jis.c_str(), nullptr, 0), 5);
    char small[4];
    EXPECT_EQ(JisToSJis(jis.c_str(), small, sizeof small), -1);
    EXPECT_EQ(SJisToJis(nullptr, small, sizeof small), -1);

    char word[64];
    // The 10 input bytes take 16 Base64 characters; with "=?ISO-2022-JP?B?" (16) and "?=" (2) that
    // makes 34.
    EXPECT_EQ(jisencode("\x1b$B;3ED\x1b(B", word, 34), -1) << "34 characters and the terminator";
    EXPECT_EQ(jisencode("\x1b$B;3ED\x1b(B", word, 35), 0);
    EXPECT_STREQ(word, "=?ISO-2022-JP?B?GyRCOzNFRBsoQg==?=");
}

TEST_F(ExportTest, DecodingGivesThreeBytesPerGroupWithoutTerminator)
{
    char out[16];
    std::memset(out, 'x', sizeof out);
    // Padding isn't subtracted: 16 characters are four groups and give 12 bytes, the 10 of the
    // text and two zeros for "==". The caller has to strip those zeros and add a terminator if it
    // needs one.
    EXPECT_EQ(jisdecode("GyRCOzNFRBsoQg==", out, sizeof out), 12);
    EXPECT_EQ(std::string(out, 12), "\x1b$B;3ED\x1b(B" + std::string(2, '\0'));
    EXPECT_EQ(out[12], 'x');
    EXPECT_EQ(jisdecode("QQ==", nullptr, 0), 3);
    EXPECT_EQ(jisdecode("QUJD", out, 2), -1);
    EXPECT_EQ(jisdecode("", out, 0), 0);
}

TEST_F(ExportTest, DecodingRefusesBadInput)
{
    char out[16];
    for (const char *bad : {"QQ#=", "QUJ", "QUJDR", "QU JD", "\x82\xa0QQ"}) {
        Mail_GetLastError();
        // Resets between inputs as well, so that the 100005 below comes from this call and not
        // from the previous one.
        qv::mail::reset_state();
        EXPECT_EQ(jisdecode(bad, out, sizeof out), -1) << bad;
        EXPECT_EQ(Mail_GetLastError(), 100005) << bad;
    }
}

} // namespace
} // namespace qv::test
