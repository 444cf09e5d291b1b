// The text and number functions, each over a table of cases; texts are
// compared byte for byte (CP932).
#include "qvmodel/objects/ZUtil.h"
#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sets two readers side by side on the same fields. getnum takes digits from the first byte and
// stops at the first other character, so a leading blank or sign gives 0. getnumpm skips blanks
// before and after a sign and applies the sign, so "- 5" gives -5.
TEST(ZUtilNumbers, LeadingDigitsAndSigns)
{
    struct Case {
        const char *field;
        // The width limits the read even when more digits follow: "12345" with width 3 gives 123.
        int width, num, numpm;
    } cases[] = {
        {"123", 3, 123, 123},
        {"12.3", 4, 12, 12},
        {" 12", 3, 0, 12},
        {"   ", 3, 0, 0},
        {"-05", 3, 0, -5},
        {"+12", 3, 0, 12},
        {" -5", 3, 0, -5},
        {"- 5", 3, 0, -5},
        {"12345", 3, 123, 123},
        {"12\0"
         "9",
         4, 12, 12}, // a zero byte ends the field
        {"", 0, 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ZUtil::getnum(c.field, c.width), c.num) << '"' << c.field << '"';
        EXPECT_EQ(ZUtil::getnumpm(c.field, c.width), c.numpm) << '"' << c.field << '"';
    }
    EXPECT_EQ(ZUtil::getnum(nullptr, 3), 0);
    EXPECT_EQ(ZUtil::getnumstr(-42), "-42");
    EXPECT_EQ(ZUtil::getnumstr(1234567), "1234567");
    EXPECT_EQ(ZUtil::delendspc("ab  ", 4), "ab");
    // Bytes past the width are cut off before the trailing blanks are trimmed, so "cd" does not
    // protect the blanks in front of it.
    EXPECT_EQ(ZUtil::delendspc("ab  cd", 4), "ab");
    EXPECT_EQ(ZUtil::delendspc("    ", 4), "");
}

// Dates are plain integers of the form yyyymmdd. A day that the target month lacks becomes the 1st
// of the month after it, not the last day of the target month.
TEST(ZUtilDates, MonthsAndDaysBefore)
{
    struct Case {
        // The count may cross year ends: 13 months before 2002-01-31 is 2000-12-31. A count of 0
        // returns the date unchanged.
        int ymd, months, before;
    } months[] = {
        {20020331, 1, 20020301}, // February has no 31st: the 1st of March
        {20020315, 1, 20020215}, {20020115, 1, 20011215}, {20020131, 13, 20001231},
        {20000331, 1, 20000301}, {20040331, 1, 20040301}, {20040330, 1, 20040301}, // 2004-02 has 29 days
        {20040329, 1, 20040229}, {20020515, 0, 20020515}, {20021231, 12, 20011231},
    };
    for (const Case &c : months)
        EXPECT_EQ(ZUtil::beforemonth(c.ymd, c.months), c.before) << c.ymd << " - " << c.months;
    // The first four cases fix the leap year rule for centuries as well: 2000 has a 29 February,
    // 1900 has none.
    struct Day {
        int ymd, before;
    } days[] = {{20020301, 20020228}, {20040301, 20040229}, {20000301, 20000229},
                {19000301, 19000228}, {20020101, 20011231}, {20020815, 20020814}};
    for (const Day &d : days)
        EXPECT_EQ(ZUtil::before1day(d.ymd), d.before) << d.ymd;
}

TEST(ZUtilDates, DateTexts)
{
    // Months and days below 10 are padded with a blank, so the text keeps its width. The number
    // and the character field give the same result.
    EXPECT_EQ(ZUtil::getdate(20010408), "2001年 4月 8日");
    EXPECT_EQ(ZUtil::getdate(20021225), "2002年12月25日");
    EXPECT_EQ(ZUtil::getdate("20010408"), "2001年 4月 8日");
    EXPECT_EQ(ZUtil::getdate("20011110"), "2001年11月10日");
    EXPECT_EQ(ZUtil::getdate("2001"), "") << "a short field";
}

// The amount is multiplied by the unit and split into groups of 億 (100,000,000) and 万 (10,000).
// Groups that are zero are left out, so 100050000 reads 1億5万円, but a total of zero still reads 0円.
TEST(ZUtilMoney, YenTexts)
{
    // The case 4294967295 x 1000 gives 4,294,967,295,000, which is 42949億, 6729万 and 5000. The
    // product does not fit in 32 bits, so getyen has to multiply in a wider type.
    struct Case {
        unsigned amount;
        int unit;
        const char *text;
    } cases[] = {
        {150000000, 1, "1億5000万円"},
        {123456789, 1, "1億2345万6789円"},
        {10000, 1, "1万円"},
        {105, 1, "105円"},
        {100050000, 1, "1億5万円"},
        {0, 1, "0円"},
        {15000, 10, "15万円"},
        {123456, 1000, "1億2345万6000円"},
        {4294967295u, 1000, "42949億6729万5000円"},
        {100000000, 1, "1億円"},
        {10001, 1, "1万1円"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZUtil::getyen(c.amount, c.unit), c.text) << c.amount << " x " << c.unit;
    // The floating-point overload rounds to whole yen, 12345.6 to 12346, and shows a negative
    // amount as 0円.
    EXPECT_EQ(ZUtil::getyen(12345.6), "1万2346円");
    EXPECT_EQ(ZUtil::getyen(-5.0), "0円");
}

// Brings the many ways of typing a name to one form: full-width katakana and full-width lower-case
// letters, with * and ? as half-width wildcards. A voiced mark merges with the kana before it, so
// the six half-width characters of the first case become five full-width ones.
TEST(ZUtilNames, ConvstrSteps)
{
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"ｶﾞｰﾈｯﾄ", "ガーネット"},                                               // half-width kana, voiced mark joined
        {"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", "パピプペポ"},                                           // semi-voiced
        {"ｳﾞｨｸﾄﾘｰ", "ヴィクトリー"},  {"ﾅﾞ", "ナ゛"},                           // no voiced form: the mark stays
        {"ABCxyz", "ａｂｃｘｙｚ"},                                             // lower case, then full-width
        {"ＡＢＣ", "ａｂｃ"},                                                   // full-width capitals too
        {"R2-D2", "ｒ２－ｄ２"},      {"あいうゑをん", "アイウヱヲン"},         // hiragana to katakana
        {"むめも", "ムメモ"},                                                   // across the katakana gap at 0x7F
        {"ダイ*", "ダイ*"},                                                     // the wildcards stay
        {"ダイ＊？", "ダイ*?"},       {"サクラ　ローレル", "サクラ　ローレル"}, // blanks stay without the option
    };
    for (const Case &c : cases) {
        std::string in = std::string(c.in);
        // A null flag pointer is allowed when the caller does not need to know about kanji.
        EXPECT_EQ(ZUtil::convstr(in.c_str(), nullptr, false), c.out) << c.in;
    }
}

// With the blank option on, the full-width blank disappears and the half-width one stays. The flag
// reports whether the text contains kanji; the long vowel sign, the middle dot and the brackets do
// not count.
TEST(ZUtilNames, ConvstrBlanksAndKanji)
{
    struct Case {
        const char *in, *out;
        bool kanji;
    } cases[] = {
        {"サクラ　ローレル", "サクラローレル", false},
        {"ｻｸﾗ 桜", "サクラ 桜", true}, // the half-width blank is not removed
        {"一", "一", true},
        {"ー・「」", "ー・「」", false},
        {"abc", "ａｂｃ", false},
        {"", "", false},
    };
    for (const Case &c : cases) {
        std::string in = std::string(c.in);
        // The flag starts as the opposite of the expected value, so a call that leaves it
        // unwritten fails the check below.
        bool kanji = !c.kanji;
        EXPECT_EQ(ZUtil::convstr(in.c_str(), &kanji, true), c.out) << c.in;
        EXPECT_EQ(kanji, c.kanji) << c.in;
    }
    EXPECT_EQ(ZUtil::convstr(nullptr, nullptr, true), "");
}

// Style 1 goes to a horse that was first at an earlier corner, even if it was passed later (0 0 1
// 2). Otherwise the cases fit a split of the field into thirds at the fourth corner: with 12
// runners, 4th gives 2, 8th gives 3 and 9th gives 4. With 9 runners, 3rd gives 2, 4th gives 3 and
// 7th gives 4. No runners or no positions give 0.
TEST(ZUtilRace, RunningStyle)
{
    struct Case {
        // Positions above 40 carry a mark that has to come off first: 41 counts as 1st, and 45 45
        // 48 48 as 5 5 8 8.
        int n, c1, c2, c3, c4, style;
    } cases[] = {
        {12, 1, 1, 1, 1, 1},     {12, 2, 2, 3, 4, 2}, {12, 5, 5, 6, 8, 3}, {12, 10, 10, 9, 9, 4},
        {12, 0, 0, 0, 0, 0},     {0, 1, 1, 1, 1, 0},  {12, 0, 0, 1, 2, 1}, {12, 41, 2, 2, 2, 1}, // 40 marks
        {12, 45, 45, 48, 48, 3}, {9, 2, 2, 2, 3, 2},  {9, 2, 2, 2, 4, 3},  {9, 0, 0, 0, 7, 4},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZUtil::getkyakushitsu(c.n, c.c1, c.c2, c.c3, c.c4), c.style)
            << c.n << ": " << c.c1 << " " << c.c2 << " " << c.c3 << " " << c.c4;
    // The overload for two-character fields must agree with the numbers, and blank fields count as
    // no position.
    EXPECT_EQ(ZUtil::getkyakushitsu(12, "02", "02", "03", "04"), 2);
    EXPECT_EQ(ZUtil::getkyakushitsu(12, "  ", "  ", "  ", "  "), 0);
}

// The key holds place, year, meeting, day and race in 2, 4, 2, 2 and 2 digits: 00 2002 04 08 11 is
// the 4th Kyoto meeting, day 8.
TEST(ZUtilRace, MeetingTexts)
{
    struct Case {
        // A part that is 00 or an unknown place is left out, along with its counter words: meeting
        // 00 gives 東京８, place 99 gives ４８. One-digit numbers are full-width and two-digit ones
        // half-width. A key that is too short gives an empty text.
        const char *key;
        const char *shortform, *longform;
    } cases[] = {
        {"002002040811", "４京都８", "４回京都８日目"}, {"052002101203", "10中山12", "10回中山12日目"},
        {"042002000805", "東京８", "東京８日目"},       {"032002020001", "２小倉", "２回小倉"},
        {"992002040811", "４８", "４回８日目"},         {"05200204", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ZUtil::getkaisai(c.key, false), c.shortform) << c.key;
        EXPECT_EQ(ZUtil::getkaisai(c.key, true), c.longform) << c.key;
    }
}

TEST(ZUtilRace, PlacesAndNumbers)
{
    // The position in both arrays is the place code, so the order matters. The short form is not
    // always the first character of the long one: 中京 shortens to 名.
    const char *longs[] = {"京都", "阪神", "中京", "小倉", "東京", "中山", "福島", "新潟", "札幌", "函館"};
    const char *shorts[] = {"京", "阪", "名", "小", "東", "中", "福", "新", "札", "函"};
    for (int i = 0; i < 10; ++i) {
        std::string code = "0" + std::to_string(i);
        EXPECT_EQ(ZUtil::getplace(code.c_str(), false), longs[i]) << code;
        EXPECT_EQ(ZUtil::getplace(code.c_str(), true), shorts[i]) << code;
    }
    // The code after the last place and a blank field both give an empty text.
    EXPECT_EQ(ZUtil::getplace("10", false), "");
    EXPECT_EQ(ZUtil::getplace("  ", true), "");

    // Only the single digits 0 to 9 become full-width; 10 and -1 stay half-width.
    EXPECT_EQ(ZUtil::getzennum(0), "０");
    EXPECT_EQ(ZUtil::getzennum(9), "９");
    EXPECT_EQ(ZUtil::getzennum(10), "10");
    EXPECT_EQ(ZUtil::getzennum(-1), "-1");
    EXPECT_EQ(ZUtil::getzennum("04"), "４");
    EXPECT_EQ(ZUtil::getzennum("12"), "12");
    // In the text overload, a blank field and "0 " both give nothing, although the number 0 gives
    // a full-width zero.
    EXPECT_EQ(ZUtil::getzennum("  "), "");
    EXPECT_EQ(ZUtil::getzennum("0 "), "");

    // Circled numbers exist for 1 to 20, and a number outside that range gives an empty text. The
    // first is spelled as its two CP932 bytes, which pins the encoding itself.
    EXPECT_EQ(ZUtil::getmarunum(1), "\x87\x40");
    EXPECT_EQ(ZUtil::getmarunum(20), "⑳");
    EXPECT_EQ(ZUtil::getmarunum(0), "");
    EXPECT_EQ(ZUtil::getmarunum(21), "");
}

// One table serves all the functions that map a single code to a text. The codes sit mostly at the
// edges: the first one, the last one, and one past the end or a blank, which must give an empty
// text rather than a neighbour's.
TEST(ZUtilRace, CodeTexts)
{
    struct Case {
        std::string (*fn)(char);
        char code;
        const char *text;
    } cases[] = {
        {ZUtil::getbaba, '0', "良"},      {ZUtil::getbaba, '3', "不"},    {ZUtil::getbaba, '4', ""},
        {ZUtil::getbaba, ' ', ""},        {ZUtil::getlr, '0', "右"},      {ZUtil::getlr, '2', "直"},
        {ZUtil::getlr, '3', ""},          {ZUtil::getpace, '0', "Ｈ"},    {ZUtil::getpace, '2', "Ｓ"},
        {ZUtil::getpace, 'x', ""},        {ZUtil::getuchi, '0', "内"},    {ZUtil::getuchi, '2', "外→内"},
        {ZUtil::getuchi, '5', "内２周"},  {ZUtil::getuchi, '6', "内→外"}, {ZUtil::getuchi, '7', ""},
        {ZUtil::getcourse, '0', "Ａ"},    {ZUtil::getcourse, '3', "Ｄ"},  {ZUtil::getcourse, '4', "Ａ１"},
        {ZUtil::getcourse, '5', "Ａ２"},  {ZUtil::getcourse, ' ', ""},    {ZUtil::getcourse, '6', ""},
        {ZUtil::getgrade, '0', "G1"},     {ZUtil::getgrade, '2', "G3"},   {ZUtil::getgrade, '3', "JG1"},
        {ZUtil::getgrade, '5', "JG3"},    {ZUtil::getgrade, ' ', ""},     {ZUtil::getgrade, '6', ""},
        {ZUtil::getseibetu, '0', "牡"},   {ZUtil::getseibetu, '1', "牝"}, {ZUtil::getseibetu, '2', "ｾﾝ"},
        {ZUtil::getseibetu, '3', ""},     {ZUtil::gettenki, '0', "晴"},   {ZUtil::gettenki, '3', "小雨"},
        {ZUtil::gettenki, '5', "風"},     {ZUtil::gettenki, ' ', ""},     {ZUtil::getitidori, '0', "最内"},
        {ZUtil::getitidori, '4', "大外"}, {ZUtil::getitidori, ' ', ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.fn(c.code), c.text) << "code '" << c.code << "'";
    // Written as bytes because the half-width form is two bytes long, while the full-width one
    // would be four.
    EXPECT_EQ(ZUtil::getseibetu('2'), "\xBE\xDD") << "half-width セン";
    EXPECT_EQ(ZUtil::getitidoricode('3'), 3);
    // A blank has no position and gives 999, a value no single digit can reach, so it cannot be
    // mistaken for a real code.
    EXPECT_EQ(ZUtil::getitidoricode(' '), 999);

    EXPECT_EQ(ZUtil::getsibada('1', '1'), "芝");
    EXPECT_EQ(ZUtil::getsibada('0', '2'), "ダ");
    // The second code is looked at before the surface: even with turf '1' in the first, a '0' here
    // decides.
    EXPECT_EQ(ZUtil::getsibada('1', '0'), "障") << "the age condition 0 is a jump race";
    EXPECT_EQ(ZUtil::getsibada(' ', '1'), "");
}

// Codes 00001 to 00004 name a class, while larger ones are prize limits, where 05000 reads 500万.
// The suffix option adds 下 to the prize limits alone, so 00003 reads the same with or without it.
// An unknown code such as 00701 gives an empty text and a false flag.
TEST(ZUtilRace, ClassTexts)
{
    struct Case {
        const char *field;
        bool suffix;
        const char *text;
        bool out;
    } cases[] = {
        {"00001", false, "新馬", true},    {"00002", false, "未出走", true},  {"00003", true, "未勝利", true},
        {"00004", true, "オープン", true}, {"05000", true, "500万下", true},  {"05000", false, "500万", true},
        {"04000", true, "400万下", true},  {"10000", true, "1000万下", true}, {"16000", false, "1600万", true},
        {"     ", true, "", false},        {"00000", true, "", false},        {"00701", true, "", false},
        {"3    ", true, "未勝利", true}, // left-aligned codes read the same
    };
    for (const Case &c : cases) {
        // Preset to the wrong answer, so getclass must write the flag on the empty results as
        // well.
        bool out = !c.out;
        EXPECT_EQ(ZUtil::getclass(c.field, 5, c.suffix, &out), c.text) << c.field << " " << c.suffix;
        EXPECT_EQ(out, c.out) << c.field;
    }
    // Both sides make the same call, so the point is that a null flag pointer is accepted; the
    // text itself is covered by the table.
    EXPECT_EQ(ZUtil::getclass("05000", 5, true, nullptr), ZUtil::getclass("05000", 5, true, nullptr));

    // setclass appends to the string it is given, which is why name is assigned afresh before each
    // call. A grade takes precedence: grade '1' adds G2, although class 00004 has a text of its
    // own. With a blank grade the class text is added.
    std::string name = "弥生賞";
    ZUtil::setclass(name, '1', "00004", 5, true);
    EXPECT_EQ(name, "弥生賞G2");
    name = "３歳";
    ZUtil::setclass(name, ' ', "00003", 5, true);
    EXPECT_EQ(name, "３歳未勝利");
    name = "飛鳥Ｓ";
    ZUtil::setclass(name, ' ', "16000", 5, false);
    EXPECT_EQ(name, "飛鳥Ｓ1600万");
}

// From 2001 on, ages count one year lower than before, so code '2' is ３歳 in 2001 and ４歳 in 2000.
// Several codes share a text, such as 4, 9 and A to C. Code '0' means a jump race and ignores the
// year, and unknown codes give an empty text.
TEST(ZUtilRace, AgeConditions)
{
    struct Case {
        char code;
        int year;
        const char *text;
    } cases[] = {
        {'1', 2001, "２歳"},   {'5', 2002, "２歳"},   {'2', 2001, "３歳"},   {'6', 2001, "３歳"},
        {'3', 2001, "３歳上"}, {'7', 2001, "３歳上"}, {'8', 2001, "３歳上"}, {'4', 2001, "４歳上"},
        {'9', 2001, "４歳上"}, {'A', 2001, "４歳上"}, {'B', 2001, "４歳上"}, {'C', 2001, "４歳上"},
        {'1', 2000, "３歳"},   {'2', 2000, "４歳"},   {'3', 1999, "４歳上"}, {'4', 1998, "５歳上"},
        {'0', 2001, "障害"},   {'0', 1995, "障害"},   {'K', 2001, ""},       {' ', 2001, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZUtil::getjouken(c.code, c.year), c.text) << c.code << " " << c.year;
}

// A race with its own name returns that name, shortened if asked, and sets the flag to true. A
// blank name falls back to the age condition text and sets it to false.
TEST(ZUtilRace, RaceNames)
{
    struct Case {
        const char *name;
        char agecond;
        // The limit counts bytes, and these characters take two each: at 27 bytes, 13 characters
        // (26 bytes) remain of the 14. With a limit of 1 nothing fits, yet the flag stays true
        // because the record did have a name.
        int maxlen;
        bool abbrev;
        const char *text;
        bool out;
    } cases[] = {
        {"ガーネットステークス", '3', 30, true, "ガーネットＳ", true},
        {"ガーネットステークス", '3', 30, false, "ガーネットステークス", true},
        {"ジャパンカップ", '4', 30, true, "ジャパンＣ", true},
        {"ステークス特別", '3', 30, true, "ステークス特別", true}, // only a trailing one
        {"", '2', 30, true, "３歳", false},
        {"", '0', 30, true, "障害", false},
        {"東京スポーツ杯２歳ステークス", '1', 30, false, "東京スポーツ杯２歳ステークス", true}, // 28 bytes
        {"東京スポーツ杯２歳ステークス", '1', 27, false, "東京スポーツ杯２歳ステーク", true}, // never half a character
        {"Ａ", '1', 1, false, "", true},
    };
    for (const Case &c : cases) {
        std::string field = std::string(c.name);
        // Pads the name with blanks to 30 bytes, the fixed-width form in which the function reads
        // it.
        field.resize(30, ' ');
        bool out = !c.out;
        EXPECT_EQ(ZUtil::getracename(field.c_str(), c.agecond, "2002", c.maxlen, c.abbrev, &out), c.text) << c.name;
        EXPECT_EQ(out, c.out) << c.name;
    }
    // Unnamed races before 2001 count one year more.
    std::string blank(30, ' ');
    EXPECT_EQ(ZUtil::getracename(blank.c_str(), '2', "1999", 30, true, nullptr), "４歳");
}

// The centre code decides first, and the affiliation is not consulted when it is set: centre '2'
// with 04 gives 南, not the Tokyo of place 04. With a blank centre the affiliation is read as a
// place code, 08 being 札幌. The flag picks the long name, in which centres 2 and 3 are both 美浦.
TEST(ZUtilRace, StablePlacesAndConditionAddenda)
{
    struct Case {
        char centre;
        const char *affiliation;
        bool flag;
        const char *text;
    } cases[] = {
        {'1', "00", false, "栗"},   {'2', "04", false, "南"},  {'3', "04", false, "北"},
        {' ', "08", false, "札幌"}, {'1', "00", true, "栗東"}, {'2', "04", true, "美浦"},
        {'3', "04", true, "美浦"},  {' ', "09", true, "函館"}, {' ', "  ", false, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZUtil::getstableplace(c.centre, c.affiliation, c.flag), c.text)
            << c.centre << " " << c.affiliation << " " << c.flag;
    // The code may be padded with a blank or a zero. The kind of bracket is part of the text, so
    // codes 1 and 3 differ by it alone.
    EXPECT_EQ(ZUtil::getjkfuka2(" 1"), "(指定)");
    EXPECT_EQ(ZUtil::getjkfuka2("02"), "(特指)");
    EXPECT_EQ(ZUtil::getjkfuka2(" 3"), "[指定]");
    EXPECT_EQ(ZUtil::getjkfuka2(" 4"), "(指)");
    EXPECT_EQ(ZUtil::getjkfuka2(" 5"), "");
    EXPECT_EQ(ZUtil::getjkfuka1("  "), "") << "a blank code";
    // This text comes from a table loaded at run time, so the expectation holds as long as nothing
    // in this test program loads one beforehand.
    EXPECT_EQ(ZUtil::getjkfuka1("01"), "") << "no code table loaded";
}

// The codes do not follow the corner numbers throughout: 02 and 04 are corners 2 and 4, but corner
// 1 is 12, and 01 is the back straight. 14 lies past the last label and gives an empty text.
TEST(ZUtilRace, PassingOrderLabels)
{
    struct Case {
        const char *code, *label;
    } cases[] = {{"00", "スタンド前"}, {"01", "向正面"},   {"02", "2角"}, {"04", "4角"},
                 {"12", "1角"},        {"13", "大いけ垣"}, {"14", ""},    {"  ", ""}};
    for (const Case &c : cases)
        EXPECT_EQ(ZUtil::gettukamidashi(c.code, ""), c.label) << c.code;
}

TEST(ZUtilRunner, MarginsAndIncidents)
{
    // A margin is whole lengths plus a code for the rest, joined by a blank: "01" with '3' gives 1
    // 1/2. Without whole lengths the code stands alone, whether as a fraction or as a word such as
    // クビ. The lengths may be padded with a zero or a blank, and two blank fields give nothing.
    struct Margin {
        const char *lengths;
        char fraction;
        const char *text;
    } margins[] = {
        {"  ", '0', "ハナ"}, {"  ", '1', "アタマ"}, {"  ", '2', "クビ"},  {"  ", '3', "1/2"}, {"  ", '5', "3/4"},
        {"01", ' ', "1"},    {"01", '3', "1 1/2"},  {"01", '4', "1 1/4"}, {"10", ' ', "10"},  {"  ", '7', "大差"},
        {"  ", '8', "同着"}, {"  ", ' ', ""},       {" 2", ' ', "2"},
    };
    for (const Margin &m : margins)
        EXPECT_EQ(ZUtil::getcyakusa(m.lengths, m.fraction), m.text) << '"' << m.lengths << "\" '" << m.fraction << "'";
    // Each incident has a long remark and a one-character mark. Code 36 has a remark but no mark,
    // so an empty mark does not mean that nothing happened. 30 and 37 lie just outside the known
    // range and give neither.
    struct Incident {
        const char *code, *remarks, *mark;
    } incidents[] = {{"31", "落馬", "落"},     {"32", "失格", "失"},     {"33", "競走中止", "止"},
                     {"34", "出走取消", "消"}, {"35", "競走除外", "外"}, {"36", "降着", ""},
                     {"37", "", ""},           {"  ", "", ""},           {"30", "", ""}};
    for (const Incident &i : incidents) {
        EXPECT_EQ(ZUtil::getcyakufuku(i.code), i.remarks) << i.code;
        EXPECT_EQ(ZUtil::getcyakumark(i.code), i.mark) << i.code;
    }
}

} // namespace
