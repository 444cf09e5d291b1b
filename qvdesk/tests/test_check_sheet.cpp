// The watch-list sheet's records: the condition record byte for byte from
// the pages, read back, and the memo record's padding.
#include "qvdesk/check_sheet.h"

#include <gtest/gtest.h>

#include <string>

using qv::desk::CheckSheet;

namespace {

// A 25-byte watch-list entry of that kind and code.
std::string entry(char kind, const std::string &code)
{
    // A blank, the kind, '1', the code padded to 20 and the line end: 1 + 1 + 1 + 20 + 2 = 25. The
    // code may have at most 20 bytes, since the padding length is an unsigned difference.
    std::string e = " ";
    e += kind;
    e += '1';
    e += code + std::string(20 - code.size(), ' ');
    e += "\r\n";
    return e;
}

CheckSheet opened(char kind, const std::string &code)
{
    // The entry string ends with this function while the returned sheet is used on, so open has to
    // keep what it needs from it.
    CheckSheet s;
    const std::string e = entry(kind, code);
    EXPECT_TRUE(s.open(e.c_str(), "ナマエ"));
    return s;
}

} // namespace

TEST(CheckSheet, OpensOnlyTheFourKinds)
{
    CheckSheet s;
    EXPECT_FALSE(s.open(nullptr, ""));
    // '0' and '5' lie just outside the accepted kinds '1' to '4'.
    for (char kind : {'0', '5', ' '})
        EXPECT_FALSE(s.open(entry(kind, "2001100001").c_str(), "")) << kind;
    EXPECT_TRUE(s.open(entry('3', "1234567").c_str(), ""));
    // The memo letter is not the kind itself: kind '3' gives '1' here, and kind '4' gives '3' in
    // the memo test below.
    EXPECT_EQ(s.memo_letter(), '1');
    EXPECT_EQ(s.code_length(), 7);
}

TEST(CheckSheet, FilledHorseRecordByteForByte)
{
    CheckSheet s = opened('1', "2001100001");
    s.classification = 2;
    s.good.active = true;
    s.good.places[0] = s.good.places[9] = true;
    s.good.surfaces[1] = true;
    s.good.dist_from = 1200;
    s.good.dist_to = 1800;
    s.good.turns[2] = true;
    s.good.weight_from = 540;
    s.good.weight_to = 575; // 57.5 kg
    s.good.gates[0] = s.good.gates[7] = true;
    s.good.jockey_code = "01023";
    s.good.body_from = 440;
    s.good.body_to = 520;
    s.good.body_change = 8;
    s.good.classes[3] = true; // not on a horse page: stored '0'
    s.bad.active = true;
    s.bad.surfaces[2] = true;
    s.bad.dist_to = 3600;

    // 22 bytes of head (kind, classification, 20 of code), the good page at 22, the bad page at
    // 150, and 256 more bytes that stay '0': 22 + 128 + 128 + 256 = 534.
    std::string want(534, '0');
    want.replace(0, 22,
                 "12"
                 "2001100001          ");
    // Of a page's 128 bytes the first 69 are used. dist_to stands last, at 65, far from dist_from
    // at 14; the pieces below follow the stored order, not the order of the settings above.
    std::string good(128, '0');
    good.replace(0, 69,
                 "1"
                 "1000000001"
                 "010"
                 "1200"
                 "001"
                 "0"
                 "540"
                 "575"
                 "10000001"
                 "01023"
                 "440"
                 "520"
                 "08"
                 "00000000"
                 "00000"
                 "000"
                 "1800");
    std::string bad(128, '0');
    bad.replace(0, 69,
                "1"
                "0000000000"
                "001"
                "0000"
                "000"
                "0"
                "000"
                "000"
                "00000000"
                "00000"
                "000"
                "000"
                "00"
                "00000000"
                "00000"
                "000"
                "3600");
    want.replace(22, 128, good);
    want.replace(150, 128, bad);
    EXPECT_EQ(s.record(), want);

    CheckSheet back = opened('1', "2001100001");
    back.read_record(want.data());
    EXPECT_EQ(back.classification, 2);
    // The record dropped the class flag, so it is cleared here too, or the round trip could not
    // compare equal.
    s.good.classes = {};
    EXPECT_EQ(back.good, s.good);
    EXPECT_EQ(back.bad, s.bad);
}

TEST(CheckSheet, AllOffWritesOnlyZeroFlags)
{
    CheckSheet s = opened('2', "01023");
    const std::string r = s.record();
    EXPECT_EQ(r.substr(0, 2), "20");
    EXPECT_EQ(r.substr(22), std::string(512, '0'));
}

TEST(CheckSheet, JockeyPageKeepsStableClassesAndSexes)
{
    CheckSheet s = opened('2', "01023");
    // The bad page's active flag stays off, yet its values are still written.
    s.bad.stable_code = "00123";
    s.bad.classes[7] = true;
    s.bad.sexes[2] = true;
    s.bad.gates[1] = true; // no gates on a jockey page
    s.bad.body_from = 500; // nor body weight
    const std::string r = s.record();
    // 150 is the start of the bad page, and the second number is the field's place in it: gates
    // 28, body weight 41, classes 49, stable 57, sexes 62.
    EXPECT_EQ(r.substr(150 + 28, 8), "00000000");
    EXPECT_EQ(r.substr(150 + 41, 3), "000");
    EXPECT_EQ(r.substr(150 + 49, 8), "00000001");
    EXPECT_EQ(r.substr(150 + 57, 5), "00123");
    EXPECT_EQ(r.substr(150 + 62, 3), "001");
}

TEST(CheckSheet, DamagedBytesReadAsNoneAndZero)
{
    struct Case {
        char classification;
        int want;
    };
    // '/' comes just before '0' and '4' just after the highest class, so both ends of the range
    // are tried; '\xff' is negative where char is signed.
    for (const Case c : {Case{' ', 0}, Case{'0', 0}, Case{'3', 3}, Case{'4', 0}, Case{'\xff', 0}, Case{'/', 0}}) {
        std::string r = opened('1', "2001100001").record();
        r[1] = c.classification;
        CheckSheet s = opened('1', "2001100001");
        s.read_record(r.data());
        EXPECT_EQ(s.classification, c.want) << static_cast<int>(c.classification);
    }
    // Any flag byte but '0' reads as set; a number that is not digits as 0.
    std::string r = opened('1', "2001100001").record();
    r[22] = 'x';
    // Place 14 of the good page is dist_from. One bad digit makes the whole number 0; it is not
    // read as 12.
    r.replace(22 + 14, 4, "12a4");
    CheckSheet s = opened('1', "2001100001");
    s.read_record(r.data());
    EXPECT_TRUE(s.good.active);
    EXPECT_EQ(s.good.dist_from, 0);
    // The untouched jockey field holds "00000", which reads back as no code.
    EXPECT_TRUE(s.good.jockey_code.empty());
}

TEST(CheckSheet, MemoTitlePaddedTextTerminated)
{
    CheckSheet s = opened('4', "00123");
    s.memo_title = "タイトル";
    s.memo_text = "本文";
    const std::string m = s.memo_record();
    // Letter 1, code 20, title 128 and text 1024 bytes make 1173, so the text starts at 149.
    ASSERT_EQ(m.size(), 1173u);
    EXPECT_EQ(m[0], '3');
    EXPECT_EQ(m.substr(1, 20), "00123" + std::string(15, ' '));
    // The title is blank-padded without a zero byte.
    const std::string title = s.memo_title;
    EXPECT_EQ(m.substr(21, 128), title + std::string(128 - title.size(), ' '));
    EXPECT_EQ(m.substr(149, s.memo_text.size()), s.memo_text);
    EXPECT_EQ(m[149 + s.memo_text.size()], '\0');

    // A full text has no room for the zero.
    s.memo_text = std::string(1024, 'a');
    EXPECT_EQ(s.memo_record().substr(149), s.memo_text);
}

TEST(CheckSheet, NumbersOutsideTheirFieldsAreClamped)
{
    CheckSheet s = opened('1', "2001100001");
    // 12000 needs five digits in a field of four. Stored as "9999" it keeps the record's length
    // and the places of the fields behind it; -5 becomes "00" in the same way.
    s.good.dist_to = 12000;
    s.good.body_change = -5;
    const std::string r = s.record();
    EXPECT_EQ(r.substr(22 + 65, 4), "9999");
    EXPECT_EQ(r.substr(22 + 47, 2), "00");
}
