// Wildcard matching over a table of patterns and texts, the pattern cache and
// long texts.
#include "qvutil/qvutil.h"
#include "qvutil/wildcard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A result of 1 needs the whole first line to match: the translated pattern is anchored at both
// ends, and its end anchor accepts the terminator or a line feed. A carriage return is an ordinary
// byte, which a literal pattern must account for. Empty text gives 0 even for "*", because the
// start anchor already fails on the terminator.
TEST(Wildcard, MatchTable)
{
    const std::string kanji = "馬";
    struct Case {
        const char *name;
        std::string pattern;
        std::string text;
        int want;
    } cases[] = {
        {"exact", "abc", "abc", 1},
        {"longer text", "abc", "abcd", 0},
        {"shorter text", "abc", "ab", 0},
        {"star empty run", "a*c", "ac", 1},
        {"star run", "a*c", "abc", 1},
        {"star over kanji", "a*c", "a" + kanji + "c", 1},
        {"question ascii", "a?c", "abc", 1},
        {"question kanji", "a?c", "a" + kanji + "c", 1},
        {"question needs one", "a?c", "ac", 0},
        {"question only one", "a?c", "abbc", 0},
        {"star alone", "*", "x", 1},
        {"star alone kanji", "*", kanji, 1},
        {"dot literal", "a.c", "a.c", 1},
        {"dot not any", "a.c", "abc", 0},
        {"regex chars literal", "$+[]^{}", "$+[]^{}", 1},
        {"escaped star", "\\*", "*", 1},
        {"escaped star not run", "\\*", "ab", 0},
        {"escaped question", "\\?", "?", 1},
        {"escaped question not any", "\\?", "a", 0},
        {"backslash before kanji", "\\" + kanji, "\\" + kanji, 1},
        {"backslash before kanji not alone", "\\" + kanji, kanji, 0},
        {"first line only", "abc", "abc\ndef", 1},
        {"cr is a byte", "abc", "abc\r\ndef", 0},
        {"star to line end", "abc*", "abc\ndef", 1},
        {"star to cr", "abc*", "abc\r\ndef", 1},
        {"second line never read", "*def", "abc\ndef", 0},
        {"second line never read cr", "*def", "abc\r\ndef", 0},
        {"newline escape matches nothing", "a\\nb", "a\nb", 0},
        {"r escape is a line feed", "a\\rb", "a\rb", 0},
        {"tab escape", "\\t", "\t", 1},
        {"empty text", "*", "", 0},
        {"empty text literal", "a", "", 0},
        // A trail byte is never taken for an ASCII character: ア is 0x83 0x41.
        {"trail byte is not A", "*A", "ア", 0},
        {"trail byte is not A after text", "x*A", "xア", 0},
        {"real A after kanji", "*A", "アA", 1},
        {"kanji whole", "ア", "ア", 1},
        {"kanji prefix", "阪*", "阪神", 1},
        {"kanji not other", "ア*", "ヂア", 0},
        {"trailing backslash", "a\\", "a\\", 1},
        {"lone lead at end", "a?", std::string("a\x83"), 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(strcmpw(c.pattern.c_str(), c.text.c_str()), c.want) << c.name;
}

TEST(Wildcard, CompilesOncePerPattern)
{
    // The kept pattern outlives each test, so this call displaces it and makes the first "p1*"
    // below a certain miss.
    strcmpw("zz-first", "x");
    int n = qv::wildcard_compile_count();
    strcmpw("p1*", "p1x");
    strcmpw("p2*", "p2x");
    strcmpw("p1*", "p1x");
    // Only one pattern is kept: "p2*" displaces "p1*", so the third call compiles again.
    EXPECT_EQ(qv::wildcard_compile_count() - n, 3);
    n = qv::wildcard_compile_count();
    // "p1*" is still kept from the third call, and a new text does not affect the cache.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(strcmpw("p1*", "p1yy"), 1);
    EXPECT_EQ(qv::wildcard_compile_count() - n, 0);
}

TEST(Wildcard, LongTextsAndPatterns)
{
    // The star's run over these 963 bytes records 964 positions, past the matcher's 256 local
    // slots, so backtracking to "end" at 960 reads the overflow vector.
    std::string text(960, 'b');
    text += "end";
    EXPECT_EQ(strcmpw("*end", text.c_str()), 1);
    EXPECT_EQ(strcmpw("*b*x", text.c_str()), 0);
    // 511 is the longest pattern accepted; one more byte would return 0 without matching.
    std::string pat(511, '?');
    EXPECT_EQ(strcmpw(pat.c_str(), std::string(511, 'q').c_str()), 1);
    std::string kanjis;
    // 300 two-byte characters give 301 positions; the match starts at the last character, byte
    // 598.
    for (int i = 0; i < 300; ++i)
        kanjis += "馬";
    EXPECT_EQ(strcmpw("*馬", kanjis.c_str()), 1);
}

} // namespace
