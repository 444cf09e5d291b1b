// The CP932 codec and the cuts and pads that keep double-byte characters whole.
#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Converts text between CP932 and UTF-8, then checks the helpers that fit CP932 text into a byte
// width. Widths count bytes, not characters, so a double-byte character that would straddle the
// limit is left out whole.
TEST(Cp932, CodecRoundTripsJapaneseText)
{
    std::string cp = "阪神ソ～①ｱ";
    std::string utf = qv::cp932_to_utf8(cp);
    // The wave must become U+FF5E (EF BD 9E), as Windows maps it, not U+301C.
    EXPECT_EQ(utf, "\xE9\x98\xAA\xE7\xA5\x9E\xE3\x82\xBD\xEF\xBD\x9E\xE2\x91\xA0\xEF\xBD\xB1");
    EXPECT_EQ(qv::utf8_to_cp932(utf), cp);
    EXPECT_EQ(qv::cp932_to_utf8("abc"), "abc");
}

TEST(Cp932, BadBytesAreReplacedNotDropped)
{
    // The bad pair 85 40 turns into a single U+FFFD, and so does a lead byte cut off by the end of
    // the text.
    EXPECT_EQ(qv::cp932_to_utf8(std::string("a\x85\x40z")), "a\xEF\xBF\xBDz");
    EXPECT_EQ(qv::utf8_to_cp932("a\xF0\x9F\x98\x80z"), "a?z");
    EXPECT_EQ(qv::cp932_to_utf8(std::string("a\x83")), "a\xEF\xBF\xBD");
}

TEST(Cp932, CutsAndPadsKeepCharactersWhole)
{
    struct Case {
        const char *name;
        std::string text;
        std::size_t max;
        std::string want;
    } cases[] = {
        {"fits", "ab", 4, "ab"},
        {"cut ascii", "abcdef", 3, "abc"},
        {"cut before kanji", "a阪神", 2, "a"},
        {"cut at kanji boundary", "a阪神", 3, "a阪"},
        {"half-width kana is one byte", "ｱｲｳ", 2, "ｱｲ"},
        {"zero", "阪", 0, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qv::cp932_cut(c.text, c.max), c.want) << c.name;

    char field[6];
    // Two kanji fill 4 of the 5 bytes; the third does not fit, so a blank pads the rest.
    qv::cp932_put(field, "阪神競馬", 5);
    EXPECT_EQ(std::string(field, 5), "阪神 ");
    qv::cp932_put(field, "12", 5, '0', true);
    EXPECT_EQ(std::string(field, 5), "00012");

    char dst[4];
    // The terminator takes one of the 4 bytes, and the 3 left hold one kanji; the result is the
    // bytes copied, 2.
    EXPECT_EQ(qv::cp932_copy(dst, sizeof dst, "阪神"), 2u);
    EXPECT_STREQ(dst, "阪");
    EXPECT_EQ(qv::field_text("ab  ", 4), "ab");
}

} // namespace
