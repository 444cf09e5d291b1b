// Jockey and stable lookups and searches: condition texts, the command
// searches with their filter keys, the condition searches and the stale
// figures of the current year.
#include "qvbase/tests/search_fixture.h"

#include <string>

namespace {

using qv::test::Block;
using qv::test::exec;
using qv::test::insert;
using qv::test::q;
using qv::test::Strings;
using jr = qv::base::rec::jockeyrec;
using st = qv::base::rec::stablerec;

using Row = std::vector<std::pair<const char *, std::string>>;

// The base data of the jockey and stable searches. The rows differ in the fields the commands
// filter on, and several sit exactly on a limit that a command uses, so changing a value here can
// move codes in or out of several expected lists.
class People : public qv::test::Database {
protected:
    void SetUp() override
    {
        qv::test::Database::SetUp();
        // Flat counts of the year and of all years; one jockey made last year.
        insert("QVJOCKEY", {{"BKISYCD", q("00001")},
                            {"KISYU", q("武 豊")},
                            {"SKISYU", q("武豊")},
                            {"KANA", q("タケ ユタカ")},
                            {"SKANA", q("タケユタカ")},
                            {"SENEGAHI", "19690315"},
                            {"TOUZAI", q("2")},
                            {"SHIKAKU", q("1")},
                            {"MINARAI", q(" ")},
                            {"KYUSYA", q("O'Brien")},
                            {"HONSHOU", "5000"},
                            {"HHONSHOU", "100"},
                            {"FUKASHO", "7"},
                            {"TOTAL", q("010005003050")},
                            {"HTOTAL", q("000000000000")},
                            {"RTOTAL", q("02000010000050005000")},
                            {"HRTOTAL", q("00000000000000000000")},
                            {"STOTAL", "2000"},
                            {"MKDATE", "20021201"}});
        // MKDATE lies in the year before, so the direct lookup and the command search count this
        // row's figures of the year as zero, while the condition search sees them as stored.
        // HTOTAL and HRTOTAL stay NULL, and the blank TOUZAI is there for the P=3 cases.
        insert("QVJOCKEY", {{"BKISYCD", q("00002")},
                            {"KISYU", q("福永 祐一")},
                            {"SKISYU", q("福永祐一")},
                            {"KANA", q("フクナガ ユウイチ")},
                            {"SKANA", q("フクナガユウイチ")},
                            {"SENEGAHI", "19761209"},
                            {"TOUZAI", q(" ")},
                            {"SHIKAKU", q("2")},
                            {"MINARAI", q("1")},
                            {"KYUSYA", q("A-B厩舎")},
                            {"HONSHOU", "300"},
                            {"HHONSHOU", "0"},
                            {"FUKASHO", "123"},
                            {"TOTAL", q("002003004010")},
                            {"RTOTAL", q("00050000600007000200")},
                            {"STOTAL", "50"},
                            {"MKDATE", "20011120"}});
        // The count columns stay NULL and the date of birth is 0. The rate conditions must read
        // such counts as zero, and the age ranges must leave this jockey out.
        insert("QVJOCKEY", {{"BKISYCD", q("00003")},
                            {"KISYU", q("新人")},
                            {"SKISYU", q("新人")},
                            {"KANA", q("シンジン")},
                            {"SKANA", q("シンジン")},
                            {"SENEGAHI", "0"},
                            {"TOUZAI", q("3")},
                            {"SHIKAKU", q("1")},
                            {"MINARAI", q("3")},
                            {"HONSHOU", "0"},
                            {"HHONSHOU", "0"},
                            {"STOTAL", "0"},
                            {"MKDATE", "20021201"}});
        // Born on 19811208, this jockey turns 21 on the day the ages are reckoned from,
        // 2002-12-08. Jockey 00002, born on 19761209, is 25 for one last day. Together they hold
        // both ends of the range 21-25.
        insert("QVJOCKEY", {{"BKISYCD", q("00004")},
                            {"KISYU", q("美浦 騎手")},
                            {"SKISYU", q("美浦騎手")},
                            {"KANA", q("ミホ キシュ")},
                            {"SKANA", q("ミホキシュ")},
                            {"SENEGAHI", "19811208"},
                            {"TOUZAI", q("1")},
                            {"SHIKAKU", q("1")},
                            {"MINARAI", q("2")},
                            {"HONSHOU", "10"},
                            {"HHONSHOU", "0"},
                            {"TOTAL", q("000001000010")},
                            {"RTOTAL", q("00000000010000000010")},
                            {"STOTAL", "1"},
                            {"MKDATE", "20021201"}});

        // RTOTAL is a single character on purpose: the record test reads from it how a short count
        // is aligned.
        insert("QVSTABLE", {{"BKYUSCD", q("01001")},
                            {"KYUSYA", q("藤沢 和雄")},
                            {"SKYUSYA", q("藤沢和雄")},
                            {"KANA", q("フジサワ カズオ")},
                            {"SKANA", q("フジサワカズオ")},
                            {"SENEGAHI", "19510522"},
                            {"RTMKMM", q("1")},
                            {"HONSHOU", "90000"},
                            {"HHONSHOU", "0"},
                            {"TOTAL", q("050010010100")},
                            {"RTOTAL", q("1")},
                            {"STOTAL", "500"},
                            {"MKDATE", "20021201"}});
        // The blank RTMKMM is what the commands with an empty item or 0 have to find.
        insert("QVSTABLE", {{"BKYUSCD", q("01002")},
                            {"KYUSYA", q("その他")},
                            {"SKYUSYA", q("その他")},
                            {"KANA", q("ソノタ")},
                            {"SKANA", q("ソノタ")},
                            {"SENEGAHI", "19700101"},
                            {"RTMKMM", q(" ")},
                            {"HONSHOU", "0"},
                            {"STOTAL", "0"},
                            {"MKDATE", "20021201"}});
        // Made in an earlier year with HONSHOU 800, so a minimum of 800 finds this stable in the
        // condition search but not in the command search.
        insert("QVSTABLE", {{"BKYUSCD", q("01003")},
                            {"KYUSYA", q("栗東 厩舎")},
                            {"SKYUSYA", q("栗東厩舎")},
                            {"KANA", q("リットウ")},
                            {"SKANA", q("リットウ")},
                            {"SENEGAHI", "19600101"},
                            {"RTMKMM", q("2")},
                            {"HONSHOU", "800"},
                            {"TOTAL", q("001001001001")},
                            {"STOTAL", "5"},
                            {"MKDATE", "20010101"}});
    }
    // Returns the codes in record order, so comparing the lists checks the sorting as well. The
    // expected order follows KANA: 00003, 00001, 00002, 00004.
    static Strings jockeys(const Block &b) { return qv::test::column(b, jr::kSize, jr::BKISYCD); }
    static Strings stables(const Block &b) { return qv::test::column(b, st::kSize, st::BKYUSCD); }
};

// The rate sums and denominators of jockeys, written out.
const std::string kYearWins = "(CLng(Mid(QVJOCKEY.TOTAL,  1, 3))+CLng(Mid(QVJOCKEY.HTOTAL, 1, 3)))";
// Adds the four three-digit counts at 1, 4, 7 and 10 of TOTAL and of HTOTAL. The tiny addend keeps
// the divisor above zero for a jockey without rides. The blanks inside Mid differ between the
// parts and matter, because the condition text is compared character by character.
const std::string kYearRides =
    "(CLng(Mid(QVJOCKEY.TOTAL,  1, 3))+CLng(Mid(QVJOCKEY.TOTAL,  4, 3))+CLng(Mid(QVJOCKEY.TOTAL,  "
    "7, 3))+CLng(Mid(QVJOCKEY.TOTAL, 10, 3))+CLng(Mid(QVJOCKEY.HTOTAL, 1, 3))+CLng(Mid(QVJOCKEY."
    "HTOTAL, 4, 3))+CLng(Mid(QVJOCKEY.HTOTAL, 7, 3))+CLng(Mid(QVJOCKEY.HTOTAL,10, 3))+0.0000001)";
// The counts of all years have five digits, so they start at 1, 6, 11 and 16 where those of the
// year start at 1, 4, 7 and 10.
const std::string kAllWins = "(CLng(Mid(QVJOCKEY.RTOTAL,  1, 5))+CLng(Mid(QVJOCKEY.HRTOTAL, 1, 5)))";
const std::string kAllSeconds = "(CLng(Mid(QVJOCKEY.RTOTAL,  6, 5))+CLng(Mid(QVJOCKEY.HRTOTAL, 6, 5)))";
// For jockey 00001 the divisor is 2000 + 1000 + 500 + 5000 = 8500, plus the same tiny addend.
const std::string kAllRides =
    "(CLng(Mid(QVJOCKEY.RTOTAL,  1, 5))+CLng(Mid(QVJOCKEY.RTOTAL,  6, 5))+CLng(Mid(QVJOCKEY."
    "RTOTAL, 11, 5))+CLng(Mid(QVJOCKEY.RTOTAL, 16, 5))+CLng(Mid(QVJOCKEY.HRTOTAL, 1, 5))+CLng(Mid("
    "QVJOCKEY.HRTOTAL, 6, 5))+CLng(Mid(QVJOCKEY.HRTOTAL,11, 5))+CLng(Mid(QVJOCKEY.HRTOTAL,16, 5))+"
    "0.0000001)";

// Ages become ranges of birth dates reckoned from 2002-12-08. For 21-25 the latest date is 2002 -
// 21, 19811208, and the earliest is one day after 2002 - 26, 19761209. An open range such as 41+
// ends at 1, so that a date of birth of 0 stays out. Keys that the builder does not use for its
// table, such as STN for stables, add no text.
TEST_F(People, ConditionTexts)
{
    struct Case {
        _tagSCMD *(*builder)(const char *);
        // The value expected in the condition's flags: 4 for the jockey builder and 8 for the
        // stable builder, even where the text is empty.
        int flag;
        const char *command;
        // In the cases with UDS=1 the conditions on TOUZAI, MINARAI and RTMKMM name QVSEI2 instead
        // of the person's own table, while those on the name and SHIKAKU do not change.
        std::string want;
    } cases[] = {
        {conv_jockeycmd, 4, "NK=武 豊&T=1", "(((QVJOCKEY.SKISYU) Like '武豊%'))"},
        {conv_jockeycmd, 4, "NY=タケ　ユタカ&T=3", "(((QVJOCKEY.SKANA) = 'タケユタカ'))"},
        {conv_jockeycmd, 4, "NK=O'Neil&T=2&UDS=1", "(((QVJOCKEY.SKISYU) Like '%O''Neil'))"},
        {conv_jockeycmd, 4, "P=3", "((((QVJOCKEY.TOUZAI) = ' ') OR ((QVJOCKEY.TOUZAI) = '3')))"},
        {conv_jockeycmd, 4, "P=1:3:7&UDS=1",
         "((((QVSEI2.TOUZAI) = '1') OR ((QVSEI2.TOUZAI) = ' ') OR ((QVSEI2.TOUZAI) = '3')))"},
        {conv_jockeycmd, 4, "A=21-25", "(((((QVJOCKEY.SENEGAHI)<=19811208) AND ((QVJOCKEY.SENEGAHI)>=19761209))))"},
        {conv_jockeycmd, 4, "A=30", "(((((QVJOCKEY.SENEGAHI)<=19721208) AND ((QVJOCKEY.SENEGAHI)>=19711209))))"},
        {conv_jockeycmd, 4, "A=0-20:41+",
         "(((((QVJOCKEY.SENEGAHI)<=20021208) AND ((QVJOCKEY.SENEGAHI)>=19811209)) OR "
         "(((QVJOCKEY.SENEGAHI)<=19611208) AND ((QVJOCKEY.SENEGAHI)>=1))))"},
        {conv_jockeycmd, 4, "AN=19690315", "(((QVJOCKEY.SENEGAHI)=19690315))"},
        {conv_jockeycmd, 4, "M=1:2&UDS=1", "((((QVSEI2.MINARAI)='1') OR ((QVSEI2.MINARAI)='2')))"},
        {conv_jockeycmd, 4, "SK=3&UDS=1", "((((QVJOCKEY.SHIKAKU)='3')))"},
        {conv_jockeycmd, 4, "STN=O'Brien", "(((QVJOCKEY.KYUSYA)='O''Brien'))"},
        {conv_jockeycmd, 4, "STN=A-B:C", "(((QVJOCKEY.KYUSYA)='A-B:C'))"},
        {conv_jockeycmd, 4, "WNH=30+",
         "((((QVJOCKEY.MKDATE)>=20020101)AND(((CLng(Mid(QVJOCKEY.TOTAL, 1, 3))+CLng(Mid(QVJOCKEY."
         "HTOTAL, 1, 3))))>=30)))"},
        {conv_jockeycmd, 4, "WNR=100-",
         "((((QVJOCKEY.MKDATE)<=20021231)AND(((CLng(Mid(QVJOCKEY.RTOTAL, 1, 5))+CLng(Mid(QVJOCKEY."
         "HRTOTAL, 1, 5))))<=100)))"},
        {conv_jockeycmd, 4, "HH=500+", "(((QVJOCKEY.HONSHOU) >= 500))"},
        {conv_jockeycmd, 4, "SH=5<", "(((QVJOCKEY.HHONSHOU) < 5))"},
        {conv_jockeycmd, 4, "H=100-", "((((QVJOCKEY.HONSHOU)+(QVJOCKEY.HHONSHOU)) <= 100))"},
        {conv_jockeycmd, 4, "1H=20+",
         "((((QVJOCKEY.MKDATE)>=20020101)AND((((" + kYearWins + "+0)*100)/(" + kYearRides + "))>=20)))"},
        {conv_jockeycmd, 4, "2R=30<", "(((((" + kAllWins + "+" + kAllSeconds + "+0)*100)/(" + kAllRides + "))<30))"},
        {conv_jockeycmd, 4, "T=1&UDS=1", ""},
        {conv_stablecmd, 8, "NK=藤沢 和雄&T=1", "(((QVSTABLE.SKYUSYA) Like '藤沢和雄%'))"},
        {conv_stablecmd, 8, "P=0:1", "((((QVSTABLE.RTMKMM) = ' ') OR ((QVSTABLE.RTMKMM) = '1')))"},
        {conv_stablecmd, 8, "P=2&UDS=1", "((((QVSEI2.RTMKMM) = '2')))"},
        {conv_stablecmd, 8, "A=41-45", "(((((QVSTABLE.SENEGAHI)<=19611208) AND ((QVSTABLE.SENEGAHI)>=19561209))))"},
        {conv_stablecmd, 8, "H=10+", "((((QVSTABLE.HONSHOU)+(QVSTABLE.HHONSHOU)) >= 10))"},
        {conv_stablecmd, 8, "M=1&SK=1&STN=x", ""},
    };
    for (const Case &c : cases) {
        int flags = 0;
        // condition_text hands back the flags through its second argument, so this call must come
        // before the check of flags.
        EXPECT_EQ(qv::test::condition_text(c.builder(c.command), &flags), c.want) << c.command;
        EXPECT_EQ(flags, c.flag) << c.command;
    }
    // Checks the two ends of a rate condition apart from the long sums: the limit to records made
    // this year at the start, the comparison with 20 in the last nine characters.
    std::string rate = qv::test::condition_text(conv_jockeycmd("1H=20+"));
    EXPECT_EQ(rate.rfind("((((QVJOCKEY.MKDATE)>=20020101)AND((", 0), 0u);
    EXPECT_EQ(rate.substr(rate.size() - 9), "))>=20)))");
    // An empty or null command gives null, whereas a command without a usable condition, such as
    // T=1 alone, gives a condition with an empty text.
    EXPECT_EQ(conv_jockeycmd(""), nullptr);
    EXPECT_EQ(conv_stablecmd(nullptr), nullptr);
}

// The rates can be checked by hand. Jockey 00001 has 10 wins in 68 rides this year, 14.7 percent,
// and 2000 in 8500 over all years, 23.5 percent. Jockey 00002 has 50 in 380, 13.2 percent, and so
// passes a minimum of 13 but not one of 20. His 300 of HONSHOU comes from last year's record and
// counts as zero, so HH>>=300 leaves him out.
TEST_F(People, JockeyCommandSearch)
{
    struct Case {
        const char *command;
        // The codes in the order the search must return them; an empty list stands for a search
        // that succeeds without a match.
        Strings want;
    } cases[] = {
        {"NK=武 豊&T=3", {"00001"}},
        {"NK=福永　祐一&T=1", {"00002"}},
        {"NY=タケ&T=1", {"00001"}},
        {"NK=*一&T=4", {"00002"}},
        {"A=21-25", {"00002", "00004"}},
        {"A=31+", {"00001"}},
        // Without a date of birth no age matches, not even an open range.
        {"A=41+", {}},
        {"AN=19690315", {"00001"}},
        // Code 3 also stands for a blank code, as in the condition builder.
        {"P=3", {"00003", "00002"}},
        {"P=1", {"00004"}},
        {"S=1000+", {"00001"}},
        {"M=3", {"00003"}},
        {"SK=2", {"00002"}},
        {"STN=A-B厩舎", {"00002"}},
        {"STN=O'Brien", {"00001"}},
        // The figures of the year are zero in a record made last year.
        {"HH>>=300", {"00001"}},
        {"H>>=5100", {"00001"}},
        {"1H>>=14", {"00001"}},
        {"1R>>=20", {"00001"}},
        {"1R>>=13", {"00001", "00002"}},
        {"WNR>>=50", {"00001", "00002"}},
        {"WNH>=0", {"00001"}},
        {"T=1", {"00003", "00001", "00002", "00004"}},
    };
    for (const Case &c : cases) {
        Block b(get_jockey2cmd(c.command));
        // No match must still give a block. Null is kept for a command that cannot be used, as in
        // the two checks after the loop.
        ASSERT_NE(b.get(), nullptr) << c.command;
        EXPECT_EQ(jockeys(b), c.want) << c.command;
    }
    EXPECT_EQ(get_jockey2cmd(""), nullptr);
    EXPECT_EQ(Block(get_jockey2cmd("S=x")).get(), nullptr) << "a count that is not a number";
}

// Runs the command through the builder and then the search, so it shows that the database accepts
// the texts and not only that they look right. H=300- finds jockey 00002 by the stored sum of 300,
// because that condition does not look at MKDATE. 1R=0_ finds 00004, with no win in 11 rides, and
// 00003, whose counts are NULL.
TEST_F(People, JockeyConditionSearch)
{
    struct Case {
        const char *command;
        Strings want;
    } cases[] = {
        {"NK=武 豊&T=3", {"00001"}},
        {"P=3", {"00003", "00002"}},
        {"A=21-25", {"00002", "00004"}},
        {"A=31+", {"00001"}},
        {"A=41+", {}},
        {"M=1:2", {"00002", "00004"}},
        {"SK=1", {"00003", "00001", "00004"}},
        {"STN=A-B厩舎", {"00002"}},
        {"WNH=5+", {"00001"}},
        {"WNR=50+", {"00001", "00002"}},
        {"HH=1000+", {"00001"}},
        {"H=300-", {"00003", "00002", "00004"}},
        {"1H=14+", {"00001"}},
        {"1R=13+", {"00001", "00002"}},
        // NULL counts read as 0, the query does not fail.
        {"1R=0_", {"00003", "00004"}},
    };
    for (const Case &c : cases) {
        // The builder and the search function are passed in as a pair and must belong to the same
        // table.
        Block b = qv::test::condition_search(conv_jockeycmd, get_jockey2cmd_sp, c.command);
        ASSERT_NE(b.get(), nullptr) << c.command;
        EXPECT_EQ(jockeys(b), c.want) << c.command;
    }
}

// Stable 01001 has 50 wins in 50 + 10 + 10 + 100 = 170 rides, 29.4 percent, so it passes a minimum
// of 29 and fails one of 30. S=5-500 finds the stables with exactly 5 and exactly 500, so both
// ends belong to the range. P given twice joins its two values with OR.
TEST_F(People, StableSearches)
{
    struct Case {
        const char *command;
        Strings want;
    } cases[] = {
        {"NK=藤沢 和雄&T=3", {"01001"}},
        {"NY=リ&T=1", {"01003"}},
        // The blank centre: an empty item (written "P= ") or 0.
        {"P= ", {"01002"}},
        {"P=0", {"01002"}},
        {"P=2-3", {"01003"}},
        {"P=1&P= ", {"01002", "01001"}},
        {"A=31-35", {"01002"}},
        {"A=41+", {"01001", "01003"}},
        {"S=5-500", {"01001", "01003"}},
        {"HH>>=800", {"01001"}},
        {"1H>>=29", {"01001"}},
        {"1H>>=30", {}},
        {"T=1", {"01002", "01001", "01003"}},
    };
    for (const Case &c : cases) {
        Block b(get_stable2cmd(c.command));
        ASSERT_NE(b.get(), nullptr) << c.command;
        EXPECT_EQ(stables(b), c.want) << c.command;
    }
    // HH=800+ finds 01003 as well as 01001, unlike HH>>=800 above, because the condition compares
    // the stored figure without regard to the year the record was made.
    struct ConditionCase {
        const char *command;
        Strings want;
    } conditions[] = {
        {"P=0:1", {"01002", "01001"}},
        {"P=2", {"01003"}},
        {"HH=800+", {"01001", "01003"}},
        {"A=41-45", {"01003"}},
    };
    for (const ConditionCase &c : conditions) {
        Block b = qv::test::condition_search(conv_stablecmd, get_stable2cmd_sp, c.command);
        ASSERT_NE(b.get(), nullptr) << c.command;
        EXPECT_EQ(stables(b), c.want) << c.command;
    }
}

// A lookup by code clears the figures of the year in a record made earlier, and the condition
// search returns them as stored. The steps build on each other: the full lists are read before a
// fifth jockey is added, and the table is dropped last.
TEST_F(People, RecordsAndStaleFiguresOfTheYear)
{
    Block stale(get_jockey2code("00002"));
    ASSERT_EQ(stale.count(), 1);
    std::string r = qv::test::record(stale.get(), jr::kSize, 0);
    EXPECT_EQ(r.substr(jr::HONSHOU.off, 7), "0000000");
    EXPECT_EQ(r.substr(jr::HHONSHOU.off, 7), "0000000");
    // Twenty-four characters cover the twelve digits of TOTAL and the twelve that follow. The
    // stored 002003004010 must be gone, and the NULL in HTOTAL must come out as zeros too.
    EXPECT_EQ(r.substr(jr::TOTAL.off, 24), std::string(24, '0'));
    EXPECT_EQ(r.substr(jr::FUKASHO.off, 6), "000123") << "the added prize stays";
    // The counts of all years do not go stale and stay as stored.
    EXPECT_EQ(r.substr(jr::RTOTAL.off, 20), "00050000600007000200");

    // The same jockey as above, reached through the condition search: here 300 and the counts of
    // last year come back unchanged.
    Block kept = qv::test::condition_search(conv_jockeycmd, get_jockey2cmd_sp, "NK=福永祐一&T=3");
    ASSERT_EQ(kept.count(), 1);
    EXPECT_EQ(qv::test::field(kept.get(), jr::kSize, 0, jr::HONSHOU), "0000300");
    EXPECT_EQ(qv::test::field(kept.get(), jr::kSize, 0, jr::TOTAL), "002003004010");

    // The unfiltered lists have the same KANA order as the searches.
    Block all(get_jockey());
    EXPECT_EQ(jockeys(all), (Strings{"00003", "00001", "00002", "00004"}));
    Block every_stable(get_stable());
    EXPECT_EQ(stables(every_stable), (Strings{"01002", "01001", "01003"}));

    // Count fields are right-aligned in jockey records, left-aligned in stable ones.
    insert("QVJOCKEY", {{"BKISYCD", q("00005")}, {"RTOTAL", q("1")}, {"MKDATE", "20021201"}});
    // This jockey has no name and no other counts, so the lookup must also cope with a row that is
    // mostly NULL.
    Block jockey(get_jockey2code("00005"));
    ASSERT_EQ(jockey.count(), 1);
    // The field is 20 characters wide, so a single digit leaves 19 blanks, in front of it here and
    // behind it in the stable record below.
    EXPECT_EQ(qv::test::field(jockey.get(), jr::kSize, 0, jr::RTOTAL), std::string(19, ' ') + "1");
    Block stable(get_stable2code("01001"));
    ASSERT_EQ(stable.count(), 1);
    EXPECT_EQ(qv::test::field(stable.get(), st::kSize, 0, st::RTOTAL), "1" + std::string(19, ' '));
    // Four kanji at two bytes each and the blank between them make nine bytes.
    EXPECT_EQ(qv::test::field(stable.get(), st::kSize, 0, st::KYUSYA).substr(0, 9), "藤沢 和雄");
    Block old_stable(get_stable2code("01003"));
    ASSERT_EQ(old_stable.count(), 1);
    // The lookup clears a stable made in an earlier year as well: 800 is stored, zeros are
    // returned.
    EXPECT_EQ(qv::test::field(old_stable.get(), st::kSize, 0, st::HONSHOU), "0000000");

    // Without the table a query can only fail. Codes that cannot be a jockey must still give an
    // empty block, which shows that they are turned away before the query, while a well-formed
    // code and the full list give null.
    exec("drop table QVJOCKEY");
    for (const char *code : {"00000", "1234x"}) {
        Block none(get_jockey2code(code));
        ASSERT_NE(none.get(), nullptr) << code;
        EXPECT_EQ(none.count(), 0) << code;
    }
    EXPECT_EQ(Block(get_jockey2code("00001")).get(), nullptr);
    EXPECT_EQ(Block(get_jockey()).get(), nullptr);
}

} // namespace

// Fault: "%" or "_" typed as a name (modes 1, 2 and 4) returned every jockey.
TEST_F(People, PercentAndUnderscoreInATypedNameMatchOnlyThemselves)
{
    // Modes 1, 2 and 4 build patterns, so the typed characters could act as wildcards there; mode
    // 3 compares for equality and is run along with them. No stored name contains either
    // character, so the right answer is an empty block in each case.
    for (int mode = 1; mode <= 4; ++mode)
        for (const char *name : {"%", "_", "%%", "*%*"}) {
            // In mode 4 the asterisk is itself a wildcard, so "*%*" asks for names with a percent
            // sign somewhere inside and must not turn into a pattern that matches everything.
            std::string command = std::string("NK=") + name + "&T=" + std::to_string(mode);
            Block b = qv::test::condition_search(conv_jockeycmd, get_jockey2cmd_sp, command);
            ASSERT_NE(b.get(), nullptr) << command;
            EXPECT_EQ(b.count(), 0) << command;
            // The command search is a separate entry point that takes the typed text directly, so
            // it is checked with the same command.
            Block direct(get_jockey2cmd(command.c_str()));
            ASSERT_NE(direct.get(), nullptr) << command;
            EXPECT_EQ(direct.count(), 0) << command;
        }
}
