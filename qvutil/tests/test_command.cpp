// Command strings parsed into slots: repeated names, blanks, empty items,
// refusals and URL escapes.
#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs perse_command on a table of fixed-size slots, then reads the slots back directly or through
// get_command_val. A slot holds its name at offset 0 and its value at QV_CMD_NAME, both
// null-terminated. The '#' fill makes stray writes visible, and the one slot beyond QV_CMD_SLOTS
// keeps the byte after a full table readable. The last test covers the separate helpers splitword,
// unescape_url and x2c.
struct Table {
    std::vector<char> slots = std::vector<char>(QV_CMD_SLOT * (QV_CMD_SLOTS + 1), '#');
    char *data() { return slots.data(); }
    const char *name(int i) const { return slots.data() + i * QV_CMD_SLOT; }
    const char *value(int i) const { return name(i) + QV_CMD_NAME; }
};

TEST(Command, ParsesItemsIntoSlots)
{
    Table t;
    ASSERT_EQ(perse_command(t.data(), "umacd=0123456&kbamei=ア"), 2);
    EXPECT_STREQ(t.name(0), "UMACD");
    EXPECT_STREQ(t.value(0), "0123456");
    EXPECT_STREQ(t.name(1), "KBAMEI");
    EXPECT_STREQ(t.value(1), "ア");
}

TEST(Command, RepeatedNamesJoinWithColon)
{
    Table t;
    // Names are upper-cased before they are compared, so "a" and "A" share one slot and the count
    // is 1.
    ASSERT_EQ(perse_command(t.data(), "a=1&A=2&a=3"), 1);
    EXPECT_STREQ(t.name(0), "A");
    EXPECT_STREQ(t.value(0), "1:2:3");
}

TEST(Command, BlanksBeforeNamesAndValues)
{
    Table t;
    ASSERT_EQ(perse_command(t.data(), "x=1&  basyocd =  05"), 2);
    // Blanks are dropped before a name and before a value, but the one between the name and "="
    // stays part of the name.
    EXPECT_STREQ(t.name(1), "BASYOCD ");
    EXPECT_STREQ(t.value(1), "05");
    Table u;
    EXPECT_EQ(perse_command(u.data(), "   lead=1"), 1);
    EXPECT_STREQ(u.name(0), "LEAD");
    Table v;
    EXPECT_EQ(perse_command(v.data(), "   "), 0);
}

TEST(Command, ItemsWithoutValueAndEmptyItems)
{
    Table t;
    // The empty item between the two "&" still takes slot 1 with an empty name, which pushes B to
    // slot 2.
    ASSERT_EQ(perse_command(t.data(), "flag&&b=2"), 3);
    EXPECT_STREQ(t.name(0), "FLAG");
    EXPECT_STREQ(t.value(0), "");
    EXPECT_STREQ(t.name(1), "");
    EXPECT_STREQ(t.name(2), "B");
    EXPECT_EQ(perse_command(t.data(), nullptr), 0);
}

TEST(Command, LookupIsCaseSensitive)
{
    Table t;
    // The parser stores UMACD whatever the case of the command, and the lookup compares exactly,
    // so callers must ask in upper case.
    int n = perse_command(t.data(), "umacd=1");
    EXPECT_EQ(get_command_val(t.data(), "umacd", n), nullptr);
    ASSERT_NE(get_command_val(t.data(), "UMACD", n), nullptr);
    EXPECT_STREQ(get_command_val(t.data(), "UMACD", n), "1");
}

TEST(Command, RefusesWhatDoesNotFit)
{
    // The two joined values would fit alone, but 100 + 1 for the colon + 40 makes 141 characters.
    // A value of 126 is one more than the longest accepted below.
    struct Case {
        const char *name;
        std::string command;
        int slots;
    } cases[] = {
        {"too many items", "a=1&b=2&c=3", 2},
        {"long item", "n=" + std::string(126, 'v'), 128},
        {"long joined value", "n=" + std::string(100, 'v') + "&n=" + std::string(40, 'w'), 128},
    };
    for (const Case &c : cases) {
        Table t;
        EXPECT_EQ(perse_command(t.data(), c.command.c_str(), c.slots), -1) << c.name;
        // Nothing beyond the given slots was touched.
        EXPECT_EQ(t.slots[static_cast<std::size_t>(c.slots) * QV_CMD_SLOT], '#') << c.name;
    }
    Table ok;
    EXPECT_EQ(perse_command(ok.data(), ("n=" + std::string(125, 'v')).c_str()), 1);
}

TEST(Command, SplitwordAndUrlEscapes)
{
    char word[32];
    // splitword cuts the word off the front of the text in place, so the text must be writable and
    // repeated calls can walk a list. Blanks after the separator stay until the next call.
    char text[] = "  abc,  def";
    splitword(word, text, ',');
    EXPECT_STREQ(word, "abc");
    EXPECT_STREQ(text, "  def");

    char u[] = "a+b%41";
    unescape_url(u);
    EXPECT_STREQ(u, "a bA");
    EXPECT_EQ(x2c("4a"), 'J');
    EXPECT_EQ(x2c("4A"), 'J');
    // An escape with one digit is left as it stands; taking two digits here would run into the
    // terminator.
    char shortesc[] = "x%4";
    unescape_url(shortesc);
    EXPECT_STREQ(shortesc, "x%4");
}

} // namespace
