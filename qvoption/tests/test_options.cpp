// The options object over the profile store: defaults of a first start,
// forced values, the hex blocks, the fixed keys, the password in the secret
// store, and the order of readers and writers.
#include "qvoption/tests/option_fixture.h"

#include "qvoption/bet_patterns.h"
#include "qvoption/option_store.h"

#include "qvbase/qvbase.h"

#include <sys/stat.h>

#include <cstring>

namespace qv::test {
namespace {

using qv::option::default_pattern;

using Options = OptionTest;

// The length is given because m_ExMark has no terminating zero after its 256 bytes; a line feed
// stands at index 256.
std::string marks(const COptionProperty &o) { return std::string(o.m_ExMark, 256); }

TEST_F(Options, AFirstStartGivesEveryDefault)
{
    // The database must be there before the object is built, since the search years default to its
    // last year, 2001.
    YearsDatabase db(dir, 1986, 2001);
    ASSERT_TRUE(db.ok);
    COptionProperty o;
    EXPECT_EQ(marks(o), "◎○▲△×" + std::string(246, ' '));
    EXPECT_EQ(o.m_ExMark[256], '\n');
    EXPECT_STREQ(o.m_HvOption, "111111111111111111111101111111");
    EXPECT_STREQ(o.m_RvOption, "11111111111111111111");
    EXPECT_EQ(o.m_PatPath, "");
    EXPECT_EQ(o.m_PatUser, "");
    EXPECT_EQ(o.m_PatPass, "");
    EXPECT_EQ(o.m_PatWait, 300);
    EXPECT_EQ(o.m_PatOpWait, 3000);
    EXPECT_EQ(o.m_PatLogin + o.m_PatGetE + o.m_PatV50 + o.m_BuyB + o.m_Denma5 + o.m_TsCourse + o.m_TsExVs, 0);
    EXPECT_EQ(o.m_Direction, 0);
    EXPECT_EQ(o.m_ColorMode, 0);
    EXPECT_EQ(o.m_Interval, 60);
    EXPECT_EQ(o.m_Margin, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(o.m_SSYear[i], 2001) << "search year " << i;
    // The three older rows are compared as one block of 21 words, so a wrong word anywhere in them
    // fails the check.
    const std::int32_t older[3][7] = {{0, 3, 0, 20, 5, 0, 30}, {0, 3, 0, 20, 3, 0, 20}, {4, 0, 0, 0, 0, 0, 0}};
    EXPECT_EQ(std::memcmp(o.m_Kaime, older, sizeof older), 0);
    for (int k = 0; k < 5; ++k) {
        // Each record carries the stamp 104 in its first word and its own index in the second; the
        // reader depends on the stamp, as the damaged blocks below show.
        EXPECT_EQ(o.m_KaimeNewt[k].n[0], 104);
        EXPECT_EQ(o.m_KaimeNewt[k].n[1], k);
    }
    // Box of four from place 1 (three for the exacta), both exceptions off.
    EXPECT_EQ(o.m_KaimeNewt[3].n[6], 3);
    EXPECT_EQ(o.m_KaimeNewt[4].n[13], 3);
    EXPECT_EQ(o.m_KaimeNewt[4].n[14], 4);
    EXPECT_EQ(o.m_KaimeNewt[3].n[22], 20);
    EXPECT_FALSE(o.m_bMailMode || o.m_bKaimeMode);
    EXPECT_EQ(o.m_OpMail.MAILADDR[0] + o.m_OpMail.SPLITBYTE + o.m_OpMail.SBEFDIAL, 0);
    EXPECT_FALSE(fs::exists(host_file())) << "reading writes nothing";
}

TEST_F(Options, EveryValueReadsBackAsWritten)
{
    {
        COptionProperty o;
        o.m_Kaime[1][0] = 16;
        o.m_KaimeNewt[2].n[5] = 3;
        // Seven marks of two bytes are 14 bytes. memcpy leaves out the literal's terminating zero,
        // so the blanks after them stay.
        std::memcpy(o.m_ExMark, "◎○×△△☆☆", 14);
        o.m_HvOption[0] = '0';
        o.m_PatPath = "C:\\PAT\\pat.exe";
        // The user name and the password below are as long as they may be, eight and four bytes,
        // so a limit that is one too small would show here.
        o.m_PatUser = "12345678";
        o.m_PatPass = "abcd";
        o.m_PatLogin = 1;
        o.m_PatWait = 12;
        o.m_PatOpWait = 99999;
        o.m_PatGetE = 1;
        o.m_PatV50 = 1;
        o.m_BuyB = 6;
        o.m_Denma5 = 7;
        o.m_SSYear[1] = 1990;
        o.m_TsCourse = 3;
        o.m_TsExVs = 1;
        std::strcpy(o.m_RvOption, "10101010101010101010");
        o.m_Direction = 1;
        o.m_ColorMode = 1;
        o.m_Interval = 32767;
        o.m_Margin = 1000;
        std::strcpy(o.m_OpMail.MAILADDR, " me@example.jp ");
        std::strcpy(o.m_OpMail.SMTPSERVER, "smtp.example.jp");
        std::strcpy(o.m_OpMail.FROM, "\"予想\" <me>");
        std::strcpy(o.m_OpMail.DUPNAME, "接続１");
        o.m_OpMail.ADDFROM = 1;
        o.m_OpMail.ADDSUBJECT = 1;
        o.m_OpMail.SPLITBYTE = 1048576;
        o.m_OpMail.ENDOFSEND = 1;
        o.m_OpMail.SBEFDIAL = 1;
        o.m_OpMail.SAFDCONNECT = 1;
        o.m_UseResDetail = 1;
        o.RegOptionValue();
    }
    // The writer is gone by now, so whatever this object holds has come from the store.
    COptionProperty o;
    EXPECT_EQ(o.m_Kaime[1][0], 16);
    EXPECT_EQ(o.m_KaimeNewt[2].n[5], 3);
    EXPECT_EQ(marks(o).substr(0, 14), "◎○×△△☆☆");
    EXPECT_EQ(o.m_HvOption[0], '0');
    EXPECT_EQ(o.m_PatPath, "C:\\PAT\\pat.exe");
    EXPECT_EQ(o.m_PatUser, "12345678");
    EXPECT_EQ(o.m_PatPass, "abcd");
    EXPECT_EQ(o.m_PatLogin, 1);
    EXPECT_EQ(o.m_PatWait, 12);
    EXPECT_EQ(o.m_PatOpWait, 99999);
    EXPECT_EQ(o.m_PatGetE + o.m_PatV50, 2);
    EXPECT_EQ(o.m_BuyB, 6);
    EXPECT_EQ(o.m_Denma5, 7);
    // This test sets up no database, so the year must come back without being checked against a
    // range.
    EXPECT_EQ(o.m_SSYear[1], 1990) << "a stored year reads as itself";
    EXPECT_EQ(o.m_TsCourse, 3);
    EXPECT_EQ(o.m_TsExVs, 1);
    EXPECT_STREQ(o.m_RvOption, "10101010101010101010");
    EXPECT_EQ(o.m_Direction + o.m_ColorMode, 2);
    EXPECT_EQ(o.m_Interval, 32767);
    EXPECT_EQ(o.m_Margin, 1000);
    EXPECT_STREQ(o.m_OpMail.MAILADDR, " me@example.jp ") << "blanks at the ends survive the INI file";
    EXPECT_STREQ(o.m_OpMail.SMTPSERVER, "smtp.example.jp");
    EXPECT_STREQ(o.m_OpMail.FROM, "\"予想\" <me>");
    EXPECT_STREQ(o.m_OpMail.DUPNAME, "接続１");
    EXPECT_EQ(o.m_OpMail.ADDFROM + o.m_OpMail.ADDSUBJECT + o.m_OpMail.ENDOFSEND + o.m_OpMail.SBEFDIAL +
                  o.m_OpMail.SAFDCONNECT,
              5);
    EXPECT_EQ(o.m_OpMail.SPLITBYTE, 1048576);
    EXPECT_EQ(o.m_UseResDetail, 1);
}

TEST_F(Options, BlocksAreHexOfTheirLittleEndianBytes)
{
    COptionProperty o;
    o.RegOptionValue();
    // 24 digits are three words of eight, low byte first, so 3 is written as 03000000.
    EXPECT_EQ(option("KAIME").substr(0, 24), "000000000300000000000000") << "{0, 3, 0, ...}";
    // Three rows of seven words make 21 words, at eight digits each.
    EXPECT_EQ(option("KAIME").size(), 168u);
    std::string newt = option("KAIMENEWT");
    // 1040 digits are 520 bytes: five records of 104 bytes, or 26 words, each. One record takes
    // 208 digits, which is where the second one starts below.
    ASSERT_EQ(newt.size(), 1040u);
    EXPECT_EQ(newt.substr(0, 16), "6800000000000000") << "stamp 104, index 0";
    EXPECT_EQ(newt.substr(208, 16), "6800000001000000") << "the second record, index 1";

    // -1 shows that the sign bit survives, and four different bytes show their order: 0x01020304
    // is written as 04030201.
    std::int32_t words[2] = {-1, 0x01020304};
    EXPECT_EQ(qv::option::words_to_hex(words, 2), "FFFFFFFF04030201");
    std::int32_t back[2] = {};
    EXPECT_TRUE(qv::option::hex_to_words("ffffffff04030201", back, 2)) << "either case reads";
    EXPECT_EQ(back[0], -1);
    EXPECT_EQ(back[1], 0x01020304);
}

TEST_F(Options, DamagedOrShortBlocksFallBackToTheDefaults)
{
    COptionProperty first;
    // 16 and 9 differ from every default (0 in the older block, 3 or 4 in the records), so each
    // row below tells a value that was read from one that fell back.
    first.m_Kaime[0][0] = 16;
    for (auto &r : first.m_KaimeNewt)
        r.n[6] = 9;
    first.RegOptionValue();
    std::string kaime = option("KAIME"), newt = option("KAIMENEWT");

    struct Case {
        const char *name;
        std::string kaime, newt;
        bool kaime_kept, newt_kept;
    };
    // 0x63 is 99. Only the first record gets the wrong stamp, yet all five are expected to fall
    // back: the block is taken whole or not at all.
    std::string stamp99 = newt;
    stamp99.replace(0, 8, "63000000");
    const Case cases[] = {
        {"as written", kaime, newt, true, true},
        {"one byte short", kaime.substr(0, 166), newt.substr(0, 1038), false, false},
        {"one byte long", kaime + "00", newt + "00", false, false},
        {"not hex", "zz" + kaime.substr(2), "zz" + newt.substr(2), false, false},
        {"stamped 99", kaime, stamp99, true, false},
        {"empty", "", "", false, false},
    };
    for (const Case &c : cases) {
        // Each row replaces both values before a new object reads them. The row stamped 99 shows
        // that they are judged apart, as the older block is kept while the newer one is dropped.
        store_option("KAIME", c.kaime);
        store_option("KAIMENEWT", c.newt);
        COptionProperty o;
        EXPECT_EQ(o.m_Kaime[0][0], c.kaime_kept ? 16 : 0) << c.name;
        for (int k = 0; k < 5; ++k) {
            ZTheoryOption d = default_pattern(k);
            EXPECT_EQ(o.m_KaimeNewt[k].n[6], c.newt_kept ? 9 : d.n[6]) << c.name << " record " << k;
            // The stamp is 104 whichever way the block was read, so it can always be written back.
            EXPECT_EQ(o.m_KaimeNewt[k].n[0], 104) << c.name;
        }
    }
}

TEST_F(Options, ForcedValues)
{
    // All thirty columns are on in the store. Index 22 must read as '0' nevertheless, and setting
    // it in the object must not get it written as '1'.
    store_option("HVOPTION", "111111111111111111111111111111");
    {
        COptionProperty o;
        EXPECT_EQ(o.m_HvOption[22], '0') << "read with '0' at 22";
        o.m_HvOption[22] = '1';
        o.RegOptionValue();
    }
    EXPECT_EQ(option("HVOPTION"), "111111111111111111111101111111") << "written with '0' at 22";

    struct Case {
        const char *path, *user, *pass;
        int login;
    };
    // The login survives only with a path, a user and a password together. Each of the first three
    // rows leaves one of them empty, and the last has all three.
    const Case cases[] = {
        {"", "1234", "pw", 0}, {"pat.exe", "", "pw", 0}, {"pat.exe", "1234", "", 0}, {"pat.exe", "1234", "pw", 1}};
    for (const Case &c : cases) {
        COptionProperty o;
        o.m_PatPath = c.path;
        o.m_PatUser = c.user;
        o.m_PatPass = c.pass;
        o.m_PatLogin = 1;
        o.RegOptionValue();
        // RegOptionValue corrects the object as well as the stored value, so the two agree after
        // writing.
        EXPECT_EQ(o.m_PatLogin, c.login) << c.path << "/" << c.user << "/" << c.pass;
        EXPECT_EQ(option("PATLOGIN"), std::to_string(c.login));
    }
}

TEST_F(Options, ShortAndLongTextsStayInTheirFields)
{
    // Four digits replace the first four columns. The rest keep their defaults, including the '0'
    // at index 22.
    store_option("HVOPTION", "0000");
    store_option("RVOPTION", std::string(40, '0'));
    store_option("PATUSER", "123456789012");
    store_option("MAILADDR", std::string(200, 'a'));
    // 64 two-byte characters: 128 bytes, which the field cannot end inside.
    std::string wide;
    for (int i = 0; i < 64; ++i)
        wide += "あ";
    // A field of 127 bytes would end in the middle of the 64th character, so 63 are kept, which is
    // 126 bytes. The one-byte letters above fill all 127.
    store_option("FROM", wide);
    COptionProperty o;
    EXPECT_STREQ(o.m_HvOption, "000011111111111111111101111111") << "the columns it lacks keep their defaults";
    EXPECT_EQ(std::string(o.m_RvOption), std::string(29, '0'));
    EXPECT_EQ(o.m_PatUser, "12345678");
    EXPECT_EQ(std::strlen(o.m_OpMail.MAILADDR), 127u);
    EXPECT_EQ(std::strlen(o.m_OpMail.FROM), 126u) << "cut before the character that would not fit";
}

TEST_F(Options, ThePasswordLivesInTheSecretStoreOnly)
{
    {
        COptionProperty o;
        o.m_PatPath = "pat.exe";
        o.m_PatUser = "1234";
        o.m_PatPass = "p@ss";
        o.RegOptionValue();
    }
    EXPECT_EQ(option("PATPASS"), "<missing>");
    // Searches the whole file, so the password may not turn up under another name either.
    EXPECT_EQ(read_all(host_file()).find("p@ss"), std::string::npos);
    // The secret's name is the host key followed by the section and the value name, which keeps
    // the passwords of different hosts apart.
    EXPECT_EQ(secrets.lookup("Sorahane\\Fudo\\qvdesk\\OPTION\\PATPASS").value_or(""), "p@ss");
    EXPECT_EQ(COptionProperty().m_PatPass, "p@ss");

    // A value left in the profile by hand is neither read nor kept.
    store_option("PATPASS", "old");
    {
        COptionProperty o;
        EXPECT_EQ(o.m_PatPass, "p@ss");
        // An empty password is not stored as an empty secret: writing removes the entry. The same
        // write also removes the stray value from the profile.
        o.m_PatPass.clear();
        o.RegOptionValue();
    }
    EXPECT_EQ(option("PATPASS"), "<missing>");
    EXPECT_FALSE(secrets.lookup("Sorahane\\Fudo\\qvdesk\\OPTION\\PATPASS"));
    EXPECT_EQ(COptionProperty().m_PatPass, "");
}

TEST_F(Options, EachHostKeepsItsOwnCopy)
{
    // The host key is switched before the object is built, because reading and writing both depend
    // on it.
    qv::option::set_host_key("Sorahane\\Fudo\\qvtheory");
    {
        COptionProperty o;
        o.m_BuyB = 5;
        o.m_PatPass = "1111";
        o.m_ExMark[0] = 'X';
        o.m_Margin = 7;
        o.RegOptionValue();
    }
    // Back to the host the other tests use. Nothing was stored for it, so its bet type and
    // password are the defaults, while the marks and the newspaper values come from files that
    // both hosts share.
    qv::option::set_host_key("Sorahane\\Fudo\\qvdesk");
    COptionProperty o;
    EXPECT_EQ(o.m_BuyB, 0);
    EXPECT_EQ(o.m_PatPass, "");
    EXPECT_EQ(o.m_ExMark[0], 'X') << "the marks key is shared";
    EXPECT_EQ(o.m_Margin, 7) << "and so is the newspaper key";
}

TEST_F(Options, TheFixedKeysAreSectionsOfTheirOwnFiles)
{
    COptionProperty o;
    o.RegOptionValue();
    std::string exmark = stored(marks_file(), "option", "EXMARK");
    EXPECT_EQ(exmark, "◎○▲△×" + std::string(246, ' ')) << "blanks kept";
    EXPECT_EQ(stored(paper_file(), "option", "Interval"), "60");
    EXPECT_EQ(stored(paper_file(), "option", "Direction"), "0");
    EXPECT_EQ(option("EXMARK"), "<missing>");

    // Changed behind the object's back after it has written. One bad value must not spoil its
    // neighbour: Margin falls back to 0 while ColorMode still reads as 1.
    write_profile_string("option", "Margin", "x", paper_file().c_str());
    write_profile_string("option", "ColorMode", "1", paper_file().c_str());
    COptionProperty again;
    EXPECT_EQ(again.m_Margin, 0) << "a value that is no number keeps the default";
    EXPECT_EQ(again.m_ColorMode, 1);
}

TEST_F(Options, AMarksKeyThatCannotBeOpenedGivesBlanksAndIsNotWritten)
{
    // A plain file where the key's folder must be.
    fs::create_directories(dir / "config" / "Sorahane");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // object tries to open the key.
    std::ofstream(dir / "config" / "Sorahane" / "Haruno") << "not a folder";
    COptionProperty o;
    // A key that cannot be opened is not the same as a missing value: a first start gives the five
    // default marks, this gives blanks only.
    EXPECT_EQ(marks(o), std::string(256, ' '));
    EXPECT_EQ(o.m_ExMark[256], '\n');
    EXPECT_EQ(o.m_Interval, 60) << "the newspaper key keeps its defaults too";
    // Both fields are changed so that there is something to write. The file in the way must keep
    // its text, and the failure must not stop the other writers.
    o.m_ExMark[0] = 'X';
    o.m_Interval = 5;
    o.RegOptionValue();
    EXPECT_EQ(read_all((dir / "config" / "Sorahane" / "Haruno").string()), "not a folder");
    EXPECT_EQ(option("BUYB"), "0") << "the host's profile is written all the same";
}

TEST_F(Options, SearchYearsZeroReadsAsTheLastYearAndWritingSetsTheSearches)
{
    YearsDatabase db(dir, 1986, 2001);
    ASSERT_TRUE(db.ok);
    // The indexes follow the order horse, sire, jockey, stable. The stored 0 at index 1 reads as
    // 2001, the last year of the database.
    store_option("SSYSIRE", "0");
    store_option("SSYJOCKEY", "1990");
    {
        COptionProperty o;
        EXPECT_EQ(o.m_SSYear[1], 2001);
        EXPECT_EQ(o.m_SSYear[2], 1990);
        o.m_SSYear[0] = 1995;
        // 1970 is before the database begins. It is stored as given, and only the search raises it
        // to 1986, so the user's choice is not lost.
        o.m_SSYear[3] = 1970;
        // Besides storing the years, this hands all four to the searches, including the two that
        // were only read.
        o.RegOptionValue();
    }
    EXPECT_EQ(option("SSYHORSE"), "1995");
    EXPECT_EQ(option("SSYSTABLE"), "1970");
    EXPECT_EQ(get_search_min_year(0), 1995);
    EXPECT_EQ(get_search_min_year(1), 2001);
    EXPECT_EQ(get_search_min_year(2), 1990);
    EXPECT_EQ(get_search_min_year(3), 1986) << "clamped by the search, stored as given";
}

TEST_F(Options, TheRaceCardPredictionFlagIsStoredOnItsOwn)
{
    COptionProperty o;
    o.m_UseDenYosou = 1;
    o.RegOptionValue();
    EXPECT_EQ(option("UDYOSOU"), "<missing>") << "not among the writers";
    // This setter stores its one value at once, without RegOptionValue. That call leaves the flag
    // out, so setting the field alone is not enough to keep it.
    o.SetUseDenYosouValue(1);
    EXPECT_EQ(option("UDYOSOU"), "1");
    EXPECT_EQ(COptionProperty().m_UseDenYosou, 1);
}

TEST_F(Options, LineBreaksInTextsCannotAddValues)
{
    {
        COptionProperty o;
        // Written as it stands, the second line would read back as a value of its own and set the
        // bet type to 6. The writer turns the break into a blank, which keeps the text on one
        // line.
        std::strcpy(o.m_OpMail.SMTPSERVER, "a\nBUYB=6");
        // The same with a section header after the break, which could otherwise open a second
        // OPTION section and set PATV50 there.
        o.m_PatPath = "x\r\n[OPTION]\nPATV50=1";
        o.RegOptionValue();
    }
    COptionProperty o;
    EXPECT_EQ(o.m_BuyB, 0);
    EXPECT_EQ(o.m_PatV50, 0);
    EXPECT_STREQ(o.m_OpMail.SMTPSERVER, "a BUYB=6");
}

} // namespace
} // namespace qv::test
