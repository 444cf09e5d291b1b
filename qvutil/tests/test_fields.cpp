// Fixed-width fields read and written as the C library does, never past their
// width.
#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Feeds the field helpers short literals and buffers prefilled with a known character, so that a
// write past the width or a missing terminator shows. Readers such as mui take a width because
// fields carry no terminator; str2buf_ex writes such fields, while buf2str turns one into a C
// string. The later tests cover the helpers that edit strings in place, split, and n2zn.
TEST(Fields, MuiReadsLikeTheCLibrary)
{
    struct Case {
        const char *name;
        const char *field;
        int width;
        int want;
    } cases[] = {
        {"zeros", "0012", 4, 12},      {"blank digit blanks", " 7  ", 4, 7}, {"all blanks", "    ", 4, 0},
        {"width cuts", "2002", 2, 20}, {"letters stop", "12AB", 4, 12},      {"inner blank stops", "1 2", 3, 1},
        {"sign", "-3", 2, -3},         {"zero width", "99", 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mui(c.field, c.width), c.want) << c.name;
}

TEST(Fields, MufAndOverlongWidths)
{
    EXPECT_DOUBLE_EQ(muf(" 1.5", 4), 1.5);
    // The width cuts the text to "12.3" before it is converted.
    EXPECT_DOUBLE_EQ(muf("12.34", 4), 12.3);
    // A width beyond the local buffer is cut, never copied past it.
    std::string big(3000, '1');
    // The number is far too long for a long, so strtol returns LONG_MAX and the cast narrows it.
    // The expected value takes the same path, so it holds for whatever size long has.
    EXPECT_EQ(mui(big.c_str(), 3000), static_cast<int>(std::strtol(std::string(1023, '1').c_str(), nullptr, 10)));
    // 1023 digits exceed the range of a double, so the conversion overflows to infinity, which
    // passes the comparison.
    EXPECT_GT(muf(big.c_str(), 3000), 1e300);
}

TEST(Fields, Buf2StrTerminates)
{
    char dst[8];
    std::memset(dst, 'x', sizeof dst);
    buf2str(dst, "ab  cd", 4);
    EXPECT_STREQ(dst, "ab  ");
}

TEST(Fields, Str2BufExNeverWritesPastTheField)
{
    struct Case {
        const char *name;
        const char *text;
        char pad;
        int right;
        int width;
        // Text that is too long loses its tail even when right-aligned: "12345" in 3 bytes is
        // "123", not "345".
        const char *want;
    } cases[] = {
        {"right zero pad", "7", '0', 1, 3, "007"},
        {"cut", "ABCDE", ' ', 0, 3, "ABC"},
        {"empty", "", ' ', 0, 3, "   "},
        {"left pad", "ab", ' ', 0, 4, "ab  "},
        {"right cut keeps head", "12345", '0', 1, 3, "123"},
    };
    for (const Case &c : cases) {
        char field[8];
        std::memset(field, '#', sizeof field);
        str2buf_ex(field, c.text, c.pad, c.right, c.width);
        EXPECT_EQ(std::string(field, c.width), c.want) << c.name;
        // The byte after the field must survive, which also shows that no terminator is written.
        EXPECT_EQ(field[c.width], '#') << c.name;
    }
}

TEST(Fields, SpacesAndLineEnds)
{
    // del_space removes full-width blanks as well as ASCII ones; del_tspace below leaves a
    // trailing full-width blank alone.
    char a[] = "阪　神 5";
    EXPECT_STREQ(del_space(a), "阪神5");
    char b[] = "ABC  ";
    EXPECT_STREQ(del_tspace(b), "ABC");
    char c[] = "   ";
    EXPECT_STREQ(del_tspace(c), "");
    char d[] = "ア　";
    EXPECT_STREQ(del_tspace(d), "ア　");
    char e[] = "x\r\n";
    // chop takes off the "\n" and leaves the "\r" of a Windows line end.
    EXPECT_STREQ(chop(e), "x\r");
    char f[] = "x";
    EXPECT_STREQ(chop(f), "x");
    char g[] = "";
    EXPECT_STREQ(chop(g), "");
    // A full-width character whose trail byte is 0x20-like is kept whole: ソ
    // (0x83 0x5C) and ア (0x83 0x41) survive del_space.
    char h[] = "ソ ア";
    EXPECT_STREQ(del_space(h), "ソア");
}

TEST(Fields, SplitSkipsTooLongTokens)
{
    // A 4-byte slot holds 3 characters and the terminator. The empty item uses no slot, but the
    // overlong one uses up slot 1 without writing to it, so "c" lands in slot 2.
    char slots[3][4];
    std::memset(slots, '#', sizeof slots);
    char t1[] = "aa,,bbbbbbbb,c";
    split(",", 3, t1, &slots[0][0], 4);
    EXPECT_STREQ(slots[0], "aa");
    EXPECT_EQ(slots[1][0], '#');
    EXPECT_STREQ(slots[2], "c");

    std::memset(slots, '#', sizeof slots);
    char t2[] = "bbbbbbbb,aa,c";
    split(",", 3, t2, &slots[0][0], 4);
    EXPECT_EQ(slots[0][0], '#');
    EXPECT_STREQ(slots[1], "aa");
    EXPECT_STREQ(slots[2], "c");

    std::memset(slots, '#', sizeof slots);
    // Separators at the start and end make no items, so "x" goes to slot 0.
    char t3[] = ",x,";
    split(",", 3, t3, &slots[0][0], 4);
    EXPECT_STREQ(slots[0], "x");
    EXPECT_EQ(slots[1][0], '#');
}

TEST(Fields, N2ZnFullWidthDigits)
{
    char buf[16];
    n2zn(buf, 5);
    EXPECT_STREQ(buf, "５");
    n2zn(buf, 0);
    EXPECT_STREQ(buf, "０");
    // Full-width output is for single digits; 12 comes out as plain ASCII.
    n2zn(buf, 12);
    EXPECT_STREQ(buf, "12");
}

} // namespace
