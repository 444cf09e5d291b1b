// The bracket rule: brackets filled in horse-number order, the horses of each
// bracket and the numbers at the edges.
#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Checks bracket_of, horses_in_bracket and brackets_in_use against written-out tables. Up to eight
// runners get a bracket apiece; extra horses then double up from bracket 8 downwards, and beyond
// 16 a third horse goes to bracket 8, then to 7.
TEST(Brackets, EightBracketsFilledInHorseNumberOrder)
{
    struct Case {
        int runners;
        const char *brackets; // bracket of each horse number
    } cases[] = {
        {1, "1"},           {8, "12345678"},          {9, "123456788"},
        {10, "1234567788"}, {16, "1122334455667788"}, {18, "112233445566777888"},
    };
    for (const Case &c : cases) {
        std::string got;
        // One digit per horse is enough because brackets stop at 8; a wrong 0 would show up as '0'
        // in the string.
        for (int horse = 1; horse <= c.runners; ++horse)
            got += static_cast<char>('0' + qv::bracket_of(horse, c.runners));
        EXPECT_EQ(got, c.brackets) << c.runners;
    }
}

TEST(Brackets, HorsesOfEachBracket)
{
    // The vector's length also tests brackets_in_use: no entries for 0 runners, five for 5.
    auto sizes = [](int n) {
        std::vector<int> v;
        for (int b = 1; b <= qv::brackets_in_use(n); ++b)
            v.push_back(qv::horses_in_bracket(b, n));
        return v;
    };
    EXPECT_EQ(sizes(0), (std::vector<int>{}));
    EXPECT_EQ(sizes(5), (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(sizes(9), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 2}));
    EXPECT_EQ(sizes(16), (std::vector<int>{2, 2, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(sizes(17), (std::vector<int>{2, 2, 2, 2, 2, 2, 2, 3}));
    EXPECT_EQ(sizes(18), (std::vector<int>{2, 2, 2, 2, 2, 2, 3, 3}));
    EXPECT_EQ(qv::horses_in_bracket(6, 5), 0);
}

TEST(Brackets, HorseNumbersAtTheEdges)
{
    // With 17 runners brackets 1 to 7 hold two horses, so 14 is the last of bracket 7 and 15 opens
    // bracket 8. A horse number outside 1..runners gives 0.
    struct Case {
        int horse, runners, bracket;
    } cases[] = {
        {9, 9, 8},   {8, 9, 8},   {7, 9, 7},   {15, 16, 8}, {16, 16, 8}, {15, 17, 8},
        {14, 17, 7}, {13, 18, 7}, {12, 18, 6}, {19, 18, 0}, {0, 8, 0},   {1, 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qv::bracket_of(c.horse, c.runners), c.bracket) << c.horse << " of " << c.runners;
}
