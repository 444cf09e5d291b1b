// The theory choice without widgets: the content line's cut at a character
// boundary and its padding, the choice of OK.
#include "qvdesk/theory_sel.h"

#include <gtest/gtest.h>

namespace {

using namespace qv::desk::theorysel;

TEST(TheorySel, ContentLineCutsAtACharacter)
{
    const struct {
        std::string name;
        int weight;
        std::string line;
    } cases[] = {
        {"ABC", 50, "ABC                      50"},
        // 23 single bytes and a double-byte character: the character goes
        // whole, the field is padded to 24.
        {std::string(23, 'a') + "\x8b\x97", 5, std::string(23, 'a') + "   5"},
        {std::string(24, 'b') + "c", 100, std::string(24, 'b') + "100"},
        // Twelve double-byte characters fill the field exactly.
        {std::string(26, '\x82')
             .replace(0, 26,
                      "\x8b\x97\x8b\x97\x8b\x97\x8b\x97\x8b\x97\x8b\x97\x8b\x97\x8b\x97\x8b"
                      "\x97\x8b\x97\x8b\x97\x8b\x97\x8b\x97"),
         1, "\x8b\x97\x8b\x97\x8b\x97\x8b\x97\x8b\x97\x8b\x97\x8b\x97\x8b\x97\x8b\x97\x8b\x97\x8b\x97\x8b\x97  1"},
    };
    for (const auto &c : cases) {
        const std::string line = content_line(c.name, c.weight);
        EXPECT_EQ(line, c.line) << c.name;
        EXPECT_EQ(line.size(), 27u);
    }
}

TEST(TheorySel, OkNeedsASelection)
{
    const std::vector<Entry> list = {{"A", 3}, {"B", 7}};
    EXPECT_EQ(choose(list, 1), 7);
    EXPECT_FALSE(choose(list, -1));
    EXPECT_FALSE(choose(list, 2));
    EXPECT_FALSE(choose({}, 0));
}

} // namespace
