// Sire lookups and the sire search: condition texts, the command search with
// its filter keys, the condition search, the stale current-year counts and
// the name lists.
#include "qvbase/tests/search_fixture.h"

#include <string>

namespace {

using qv::test::Block;
using qv::test::exec;
using qv::test::insert;
using qv::test::q;
using qv::test::Strings;
using sr = qv::base::rec::sirerec;

// Each count is four characters wide, so Mid from 1, 5, 9 and 13 picks the four counts of a
// column. These texts are compared character by character, blanks included.
const std::string kWins = "(CLng(Mid(QVSIRE.SSIBA, 1, 4))+CLng(Mid(QVSIRE.SDEAT, 1, 4))+CLng(Mid(QVSIRE.SSYOU, 1, 4)))";
const std::string kSeconds =
    "(CLng(Mid(QVSIRE.SSIBA, 5, 4))+CLng(Mid(QVSIRE.SDEAT, 5, 4))+CLng(Mid(QVSIRE.SSYOU, 5, 4)))";
const std::string kThirds =
    "(CLng(Mid(QVSIRE.SSIBA, 9, 4))+CLng(Mid(QVSIRE.SDEAT, 9, 4))+CLng(Mid(QVSIRE.SSYOU, 9, 4)))";
// All twelve counts of the three columns. The tiny addend keeps the divisor above zero for a sire
// without runs and is too small to change a rounded rate.
const std::string kRuns = "(CLng(Mid(QVSIRE.SSIBA, 1, 4))+CLng(Mid(QVSIRE.SSIBA, 5, 4))+CLng(Mid(QVSIRE.SSIBA, 9, 4))+"
                          "CLng(Mid(QVSIRE.SSIBA,13, 4))+CLng(Mid(QVSIRE.SDEAT, 1, 4))+CLng(Mid(QVSIRE.SDEAT, 5, 4))+"
                          "CLng(Mid(QVSIRE.SDEAT, 9, 4))+CLng(Mid(QVSIRE.SDEAT,13, 4))+CLng(Mid(QVSIRE.SSYOU, 1, 4))+"
                          "CLng(Mid(QVSIRE.SSYOU, 5, 4))+CLng(Mid(QVSIRE.SSYOU, 9, 4))+CLng(Mid(QVSIRE.SSYOU,13, 4))+"
                          "0.0000001)";

// Three sires chosen so that each condition separates them: one with counts of the current year,
// one whose record was made the year before, and one without counts whose name contains a blank.
class Sires : public qv::test::Database {
protected:
    void SetUp() override
    {
        // The base class has to set up the database first, because add inserts into it.
        qv::test::Database::SetUp();
        // Counts of all years in SSIBA and SDEAT, of the current year in SNEN2.
        add("0000101", "サンデー", 1986, "3", "1", "1", "01", "005", "ヘイロー", "ウィッシング", "0030001000100060",
            "0010000000000009", "0004000100000005", 20021201);
        // The SSIBA text holds 1, 1, 1 and 7, so one win in 10 runs. Its SNEN2 text would give 2
        // wins in 10, but the record was made in 2001 and the tests read in 2002.
        add("0000102", "ブライアン", 1991, "2", "2", "2", "09", "001", "ロベルト", "パシフィカス", "0001000100010007",
            "", "0002000000000008", 20011231);
        add("0000103", "サンデー ズ", 1996, "1", "3", "0", "02", "001", "ヘイロー", "ブラック", "", "", "", 20021201);
    }
    void TearDown() override
    {
        // The lock is a setting of the library and not of the database, so a test that stops early
        // must not leave it on for the next one.
        set_locked(0);
        qv::test::Database::TearDown();
    }
    static void add(const char *code, const char *name, int born, const char *distance, const char *dirt,
                    const char *heavy, const char *colour, const char *place, const char *sire, const char *dam,
                    const char *turf, const char *dirt_counts, const char *year_counts, int made)
    {
        std::vector<std::pair<const char *, std::string>> v = {
            {"SYUBOCD", q(code)}, {"TBAMEI", q(name)}, {"SEINEN", std::to_string(born)}, {"TKYO", q(distance)},
            {"TDAT", q(dirt)},    {"TOMO", q(heavy)},  {"KEIROCD", q(colour)},           {"SANTICD", q(place)},
            {"TTBAMEI", q(sire)}, {"THBAMEI", q(dam)}, {"MKDATE", std::to_string(made)}};
        // An empty count text leaves its column out of the insert, so the column is NULL rather
        // than an empty string.
        if (*turf)
            v.push_back({"SSIBA", q(turf)});
        if (*dirt_counts)
            v.push_back({"SDEAT", q(dirt_counts)});
        if (*year_counts)
            v.push_back({"SNEN2", q(year_counts)});
        insert("QVSIRE", v);
    }
    static Strings codes(const Block &b) { return qv::test::column(b, sr::kSize, sr::SYUBOCD); }
};

TEST_F(Sires, ConditionTexts)
{
    // Ages turn into birth years with the birth year counted as one: in 2002, A=7 is 2002 - 7 + 1
    // = 1996, and A=15+ is 1988 or earlier. The highest K value is open, so 3 becomes >= '3' while
    // 1 stays an equality. A quote inside a name is doubled, and S=-01 looks for three blanks.
    // Keys that add no condition give an empty text.
    struct Case {
        const char *command;
        std::string want;
    } cases[] = {
        {"N=サンデー&T=1", "(((QVSIRE.TBAMEI) Like 'サンデー%'))"},
        {"N=サンデー ズ&T=3", "(((QVSIRE.TBAMEI) = 'サンデー ズ'))"},
        {"N=O'Ree&T=2", "(((QVSIRE.TBAMEI) Like '%O''Ree'))"},
        {"A=7", "((((QVSIRE.SEINEN)=1996)))"},
        {"A=15+", "((((QVSIRE.SEINEN)<=1988)))"},
        {"A=7:8:15+", "((((QVSIRE.SEINEN)=1996) OR ((QVSIRE.SEINEN)=1995) OR ((QVSIRE.SEINEN)<=1988)))"},
        {"K=3", "((((QVSIRE.TKYO) >= '3')))"},
        {"K=1:5", "((((QVSIRE.TKYO) = '1') OR ((QVSIRE.TKYO) >= '3')))"},
        {"D=1:2", "((((QVSIRE.TDAT)='1') OR ((QVSIRE.TDAT)='2')))"},
        {"O=0", "((((QVSIRE.TOMO)='0')))"},
        {"C=01:08+", "((((QVSIRE.KEIROCD) = '01') OR ((QVSIRE.KEIROCD) >= '08')))"},
        {"AN=1990", "(((QVSIRE.SEINEN)=1990))"},
        {"S=005", "(((QVSIRE.SANTICD)='005'))"},
        {"S=-01", "(((QVSIRE.SANTICD)='   '))"},
        {"FN=ヘイロー", "(((QVSIRE.TTBAMEI)='ヘイロー'))"},
        {"MN=O'Ree", "(((QVSIRE.THBAMEI)='O''Ree'))"},
        {"1=10+", "((CLng((((" + kWins + "+0)*100)/(" + kRuns + ")+0.5))>=10))"},
        {"3=40-", "((CLng((((" + kWins + "+" + kSeconds + "+" + kThirds + "+0)*100)/(" + kRuns + ")+0.5))<=40))"},
        {"UDS=1&P=1", ""},
    };
    for (const Case &c : cases) {
        int flags = 0;
        // The flags are 2 even for the command with an empty condition, so they do not tell
        // whether there is one.
        EXPECT_EQ(qv::test::condition_text(conv_sirecmd(c.command), &flags), c.want) << c.command;
        EXPECT_EQ(flags, 2) << c.command;
    }
    EXPECT_EQ(conv_sirecmd(""), nullptr);
}

TEST_F(Sires, CommandSearch)
{
    // The expected lists follow the names, not the codes: サンデー ズ (0000103) comes before ブライアン
    // (0000102). For the rates, the SNEN2 text of 0000101 holds 4, 1, 0 and 5, so 4 wins in 10
    // runs are 40% and first or second place 50%. The doubled sign includes the limit, the single
    // one does not, hence no match for 1>=40. The stale 2 wins of 0000102 count as zero, so it
    // matches 1<<=0.
    struct Case {
        const char *command;
        Strings want;
    } cases[] = {
        {"N=サンデー&T=1", {"0000101", "0000103"}},
        // Blanks stay part of the name, as in the condition builder.
        {"N=サンデー ズ&T=3", {"0000103"}},
        {"N=サンデーズ&T=3", {}},
        {"N=サ*ー&T=4", {"0000101"}},
        {"N=*ン*&T=4", {"0000101", "0000103", "0000102"}},
        {"A=17", {"0000101"}},
        {"A=12+", {"0000101", "0000102"}},
        {"AN=1991", {"0000102"}},
        {"AN=1990-1996", {"0000103", "0000102"}},
        {"K=2:3", {"0000101", "0000102"}},
        {"D=3", {"0000103"}},
        {"O=0", {"0000103"}},
        {"C=08+", {"0000102"}},
        {"S=001", {"0000103", "0000102"}},
        {"FN=ヘイロー", {"0000101", "0000103"}},
        {"MN=ブラック  ", {"0000103"}},
        // The filter rates count the current year (SNEN2 to SNEN4): 40%, stale, none.
        {"1>>=40", {"0000101"}},
        {"1>=40", {}},
        {"1<<=0", {"0000103", "0000102"}},
        {"2>>=50", {"0000101"}},
        {"T=1", {"0000101", "0000103", "0000102"}},
    };
    for (const Case &c : cases) {
        Block b(get_sire2cmd(c.command));
        // No match is an empty block; null would mean that the search itself failed.
        ASSERT_NE(b.get(), nullptr) << c.command;
        EXPECT_EQ(codes(b), c.want) << c.command;
    }
}

TEST_F(Sires, ConditionSearchCountsEveryRunOfTheOffspring)
{
    // These rates use the columns of all years, unlike the filter keys of the command search. For
    // 0000101, SSIBA holds 30, 10, 10 and 60 and SDEAT 10, 0, 0 and 9, so 40 wins in 129 runs
    // round to 31%, just over the 30 asked for. For 0000102, first and second place together are 2
    // of 10, exactly the 20 of the 2=20+ case.
    struct Case {
        const char *command;
        Strings want;
    } cases[] = {
        // 40 wins of 110 runs (36%), 1 of 10 (10%), none.
        {"1=30+", {"0000101"}},
        {"1=10+", {"0000101", "0000102"}},
        {"1=0_", {"0000103"}},
        {"2=20+", {"0000101", "0000102"}},
        {"K=3", {"0000101"}},
        {"D=1:2", {"0000101", "0000102"}},
        {"FN=ヘイロー&A=7", {"0000103"}},
        {"S=001", {"0000103", "0000102"}},
        {"N=サンデー&T=1", {"0000101", "0000103"}},
    };
    for (const Case &c : cases) {
        Block b = qv::test::condition_search(conv_sirecmd, get_sire2cmd_sp, c.command);
        ASSERT_NE(b.get(), nullptr) << c.command;
        EXPECT_EQ(codes(b), c.want) << c.command;
    }
}

TEST_F(Sires, CurrentYearCountsOfAnEarlierYearReadAsZeroInTheFetchOnly)
{
    Block fetched(get_sire2code("0000102"));
    ASSERT_EQ(fetched.count(), 1);
    // The 48 characters are SNEN2, SNEN3 and SNEN4, 16 each. All three read as zeros here because
    // the record was made in an earlier year than the one it is read in.
    EXPECT_EQ(qv::test::record(fetched.get(), sr::kSize, 0).substr(sr::SNEN2.off, 48), std::string(48, '0'))
        << "made 20011231, read in 2002";
    // The same sire through the condition search keeps the stored text, so a caller that needs
    // current counts has to judge the making date itself.
    Block searched = qv::test::condition_search(conv_sirecmd, get_sire2cmd_sp, "N=ブライアン&T=3");
    ASSERT_EQ(searched.count(), 1);
    EXPECT_EQ(qv::test::field(searched.get(), sr::kSize, 0, sr::SNEN2), "0002000000000008");

    Block current(get_sire2code("0000101"));
    ASSERT_EQ(current.count(), 1);
    std::string r = qv::test::record(current.get(), sr::kSize, 0);
    EXPECT_EQ(r.substr(sr::SNEN2.off, 16), "0004000100000005");
    // In a record of the current year a NULL column stays blank; the zeros above come from the
    // stale date and not from missing data.
    EXPECT_EQ(r.substr(sr::SNEN3.off, 16), std::string(16, ' ')) << "NULL: blanks";
    EXPECT_EQ(r.substr(sr::SEINEN.off, 4), "1986");
    EXPECT_EQ(r.substr(sr::TTBAMEI.off, 8), "ヘイロー");
    EXPECT_EQ(r.substr(sr::MKDATE.off, 8), "20021201");
}

TEST_F(Sires, LockedDatabaseAndRefusedCodes)
{
    set_locked(1);
    EXPECT_EQ(get_sire2cmd("N=サンデー&T=1"), nullptr);
    set_locked(0);
    // Without the table a query has to fail. A block with no records therefore shows that these
    // two codes are answered before the database is asked.
    exec("drop table QVSIRE");
    for (const char *code : {"0000000", "abcdefg"}) {
        Block b(get_sire2code(code));
        ASSERT_NE(b.get(), nullptr) << code;
        EXPECT_EQ(b.count(), 0) << code;
    }
    // A well-formed code does reach the missing table, and that failure is null instead of an
    // empty block.
    EXPECT_EQ(Block(get_sire2code("0000101")).get(), nullptr);
}

TEST_F(Sires, NameListsOfSiresAndDams)
{
    // Inserted against the expected order, so the result cannot pass merely because rows come back
    // as they were added.
    exec("insert into QVSFLIST (UMACD, BAMEI) values ('0000002', 'ロベルト')");
    exec("insert into QVSFLIST (UMACD, BAMEI) values ('0000001', 'ヘイロー')");
    exec("insert into QVSMLIST (UMACD, BAMEI) values ('0000003', 'ウィッシング')");
    Block sires(get_sirefm(0));
    EXPECT_EQ(qv::test::column(sires, 41, qv::base::rec::umadimsire::NAME), (Strings{"ヘイロー", "ロベルト"}));
    // The argument picks the table: 0 read QVSFLIST above, 1 reads QVSMLIST.
    Block dams(get_sirefm(1));
    EXPECT_EQ(qv::test::column(dams, 41, qv::base::rec::umadimsire::CODE), Strings{"0000003"});
}

} // namespace
