// Horse lookups and the horse search: condition texts of the builder, the
// command search and the condition search over a fixture database, the age
// rewrite, the name lists and the dam sires.
#include "qvbase/lookups/entity_columns.h"
#include "qvbase/tests/search_fixture.h"

#include <string>

namespace {

using qv::test::Block;
using qv::test::exec;
using qv::test::insert;
using qv::test::q;
using qv::test::Strings;
using hr = qv::base::rec::qvbumarec;
using ds = qv::base::rec::umadimsire;

// The win-rate sums and the denominator of the horse rate clauses, written out.
const std::string kWins =
    "(CLng(Mid(QVHORSE.SRTOTAL, 1, 2))+CLng(Mid(QVHORSE.SLTOTAL, 1, 2))+CLng(Mid(QVHORSE.DRTOTAL, "
    "1, 2))+CLng(Mid(QVHORSE.DLTOTAL, 1, 2))+CLng(Mid(QVHORSE.TTOTAL,  1, 2))+CLng(Mid(QVHORSE."
    "HTOTAL,  1, 2)))";
// Characters 3 and 4 of the same six totals, in the same order as in kWins.
const std::string kSeconds =
    "(CLng(Mid(QVHORSE.SRTOTAL, 3, 2))+CLng(Mid(QVHORSE.SLTOTAL, 3, 2))+CLng(Mid(QVHORSE.DRTOTAL, "
    "3, 2))+CLng(Mid(QVHORSE.DLTOTAL, 3, 2))+CLng(Mid(QVHORSE.TTOTAL,  3, 2))+CLng(Mid(QVHORSE."
    "HTOTAL,  3, 2)))";
// The denominator adds the four two-digit counts of each of the six totals: "03010101" contributes
// 3 + 1 + 1 + 1 = 6. The tiny addend keeps the division defined for a horse without runs.
const std::string kRuns =
    "(CLng(Mid(QVHORSE.SRTOTAL, 1, 2))+CLng(Mid(QVHORSE.SRTOTAL, 3, 2))+CLng(Mid(QVHORSE.SRTOTAL, "
    "5, 2))+CLng(Mid(QVHORSE.SRTOTAL, 7, 2))+CLng(Mid(QVHORSE.SLTOTAL, 1, 2))+CLng(Mid(QVHORSE."
    "SLTOTAL, 3, 2))+CLng(Mid(QVHORSE.SLTOTAL, 5, 2))+CLng(Mid(QVHORSE.SLTOTAL, 7, 2))+CLng(Mid("
    "QVHORSE.DRTOTAL, 1, 2))+CLng(Mid(QVHORSE.DRTOTAL, 3, 2))+CLng(Mid(QVHORSE.DRTOTAL, 5, 2))+"
    "CLng(Mid(QVHORSE.DRTOTAL, 7, 2))+CLng(Mid(QVHORSE.DLTOTAL, 1, 2))+CLng(Mid(QVHORSE.DLTOTAL, "
    "3, 2))+CLng(Mid(QVHORSE.DLTOTAL, 5, 2))+CLng(Mid(QVHORSE.DLTOTAL, 7, 2))+CLng(Mid(QVHORSE."
    "TTOTAL,  1, 2))+CLng(Mid(QVHORSE.TTOTAL,  3, 2))+CLng(Mid(QVHORSE.TTOTAL,  5, 2))+CLng(Mid("
    "QVHORSE.TTOTAL,  7, 2))+CLng(Mid(QVHORSE.HTOTAL,  1, 2))+CLng(Mid(QVHORSE.HTOTAL,  3, 2))+"
    "CLng(Mid(QVHORSE.HTOTAL,  5, 2))+CLng(Mid(QVHORSE.HTOTAL,  7, 2))+0.0000001)";

// Fixture with three horses that differ in sex, colour, mark, centre, owner, prize and record, so
// that a condition picks out a known subset. Most tests compare the codes of the horses found.
class Horses : public qv::test::Database {
protected:
    // The place rows go in before init_code_table, so that a place name typed in a command can be
    // turned into its code.
    void SetUp() override
    {
        qv::test::Database::SetUp();
        exec("insert into QVSANTI (SANTICD, NAIYO) values ('001', '日高')");
        exec("insert into QVSANTI (SANTICD, NAIYO) values ('002', '浦河')");
        ASSERT_EQ(init_code_table(get_data_path()), 0);
        // Three wins in six runs; one win in four; no runs at all (NULL counts).
        add_horse("0000001", "アイネス", 19990401, "0", "01", "03", "1", "A-B商事", "001", 5000, "03010101",
                  "00000000");
        add_horse("0000002", "アイビス", 19980310, "1", "09", "07", " ", "O'Neil", "002", 100, "01000102", "00000001");
        add_horse("0000003", "ベガ", 20000201, "1", "02", "00", "2", "C商事", "002", 0, "", "");
    }
    void TearDown() override { qv::test::Database::TearDown(); }
    static void add_horse(const char *code, const char *name, int born, const char *sex, const char *colour,
                          const char *mark, const char *centre, const char *owner, const char *place, int prize,
                          const char *turf, const char *dirt)
    {
        // Text goes through q(), which an owner such as O'Neil needs, while numbers are written
        // bare. The stored age of 9 fits none of the three horses, so a record that shows it was
        // not rewritten.
        std::vector<std::pair<const char *, std::string>> v = {{"UMACD", q(code)},
                                                               {"KBAMEI", q(name)},
                                                               {"SEINEN", std::to_string(born)},
                                                               {"SEIBET", q(sex)},
                                                               {"KEIROCD", q(colour)},
                                                               {"UMAKICD", q(mark)},
                                                               {"RTMKMM", q(centre)},
                                                               {"BANUSI", q(owner)},
                                                               {"SANTICD", q(place)},
                                                               {"SYOKIN", std::to_string(prize)},
                                                               {"SYOKIN3", "0"},
                                                               {"NENREI", "9"},
                                                               {"FNAME", q("父")},
                                                               {"MCODE", q("0000900")},
                                                               {"MKDATE", "20021201"}};
        // An empty text leaves the column out of the insert, so it is NULL and not blank.
        if (*turf)
            v.push_back({"SRTOTAL", q(turf)});
        if (*dirt)
            v.push_back({"DRTOTAL", q(dirt)});
        insert("QVHORSE", v);
    }
    static Strings codes(const Block &b) { return qv::test::column(b, hr::kSize, hr::UMACD); }
};

TEST_F(Horses, ConditionTexts)
{
    // Amounts are multiplied by ten: HH=500+ compares with 5000 and R=7! with 70. In A= the year
    // of birth counts as 1, so with today in 2002 an age of 3 means 2000, and 10+ means 1993 or
    // earlier. The runner column counts one less, so there 3 becomes 2. A place name without a
    // code gives three blanks, and unknown keys such as XX add no clause.
    struct Case {
        const char *command;
        std::string want;
    } cases[] = {
        {"N=アイ&T=1", "(((QVHORSE.KBAMEI) Like 'アイ%'))"},
        {"N=A'B&T=3", "(((QVHORSE.KBAMEI) = 'A''B'))"},
        {"N=A|B&T=2", "(((QVHORSE.KBAMEI) Like '%A|B'))"},
        {"N=A*B?&T=4", "(((QVHORSE.KBAMEI) Like 'A%B_'))"},
        {"N=ア&T=9", "(((QVHORSE.KBAMEI) Like 'ア%'))"},
        {"N=ア&T=1&UDS=1", "(((QVSEI2.KBAMEI) Like 'ア%'))"},
        {"S=0:2", "((((QVHORSE.SEIBET) = '0') OR ((QVHORSE.SEIBET) = '2')))"},
        {"S=5&UDS=1", "((((QVSEI2.SEIBET) = '2')))"},
        {"A=3", "(((CLng((QVHORSE.SEINEN) / 10000) = 2000)))"},
        {"A=10+", "(((CLng((QVHORSE.SEINEN) / 10000) <= 1993)))"},
        {"A=3:10+", "(((CLng((QVHORSE.SEINEN) / 10000) = 2000) OR (CLng((QVHORSE.SEINEN) / 10000) <= 1993)))"},
        {"A=3&UDS=1", "((((QVSEI2.NENREI)=2)))"},
        {"A=4:10+&UDS=1", "((((QVSEI2.NENREI)=3) OR ((QVSEI2.NENREI)>=9)))"},
        {"C=08", "((((QVHORSE.KEIROCD) >= '08')))"},
        {"C=01:09", "((((QVHORSE.KEIROCD) = '01') OR ((QVHORSE.KEIROCD) >= '08')))"},
        {"K=03", "(((QVHORSE.UMAKICD) IN ('03','07','08','09','12','20','23','25','27')))"},
        {"K=00:01", "(((QVHORSE.UMAKICD) IN ('00','01','07')))"},
        {"K=26&UDS=1", "(((QVSEI2.UMAKICD) IN ('26','27')))"},
        {"P=1:4", "((((QVHORSE.RTMKMM) = '1') OR ((QVHORSE.RTMKMM) = ' ')))"},
        {"P=2:9&UDS=1", "((((QVSEI2.RTMKMM) = '2')))"},
        {"HH=500+", "(((QVHORSE.SYOKIN) >= 5000))"},
        {"SR=30-", "(((QVHORSE.HSSYOKIN) <= 300))"},
        {"R=7!&UDS=1", "(((QVHORSE.SSYOKIN) <> 70))"},
        {"1=30+", "((CLng((((" + kWins + "+0)*100)/(" + kRuns + ")+0.5))>=30))"},
        {"2=50<", "((CLng((((" + kWins + "+" + kSeconds + "+0)*100)/(" + kRuns + ")+0.5))<50))"},
        {"FN=父", "(((QVHORSE.FNAME)='父'))"},
        {"BNS=A-B:C+", "(((QVHORSE.BANUSI)='A-B:C+'))"},
        {"BNS=O'Neil&UDS=1", "(((QVSEI2.BANUSI)='O''Neil'))"},
        {"STN=x&MN=y&SSN=z&UDS=1", "(((QVSEI2.KYUSYA)='x') AND ((QVHORSE.MNAME)='y') AND ((QVHORSE.SEISAN)='z'))"},
        {"SNT=浦河", "(((QVHORSE.SANTICD)='002'))"},
        {"SNT=どこか", "(((QVHORSE.SANTICD)='   '))"},
        {"N=ア&T=1&S=1&HH=100+&XX=1",
         "(((QVHORSE.KBAMEI) Like 'ア%') AND (((QVHORSE.SEIBET) = '1')) AND ((QVHORSE.SYOKIN) >= "
         "1000))"},
        {"T=1&UDS=1", ""},
    };
    for (const Case &c : cases) {
        // Starts at 0 so that the 1 must come from the block. The flag is 1 for horse conditions
        // even when UDS=1 moves the clauses to the runner table.
        int flags = 0;
        EXPECT_EQ(qv::test::condition_text(conv_umacmd(c.command), &flags), c.want) << c.command;
        EXPECT_EQ(flags, 1) << c.command;
    }
    EXPECT_EQ(conv_umacmd(""), nullptr) << "a command without items is a failure";
    EXPECT_EQ(conv_umacmd(nullptr), nullptr);
}

TEST_F(Horses, CommandSearchSelectsByEveryKindOfKey)
{
    // The operator stands before the equals sign: >> and << include the bound, > does not. The
    // first horse's prize equals the bound of 500, so HH>>=500 finds it and HH>=500 finds nothing.
    // ア?ス allows one character between the two, and both candidates have two. K=03 matches only
    // mark 03 here, without the wider list of the condition search.
    struct Case {
        const char *command;
        Strings want;
    } cases[] = {
        {"N=アイ&T=1", {"0000001", "0000002"}},
        {"N=ス&T=2", {"0000001", "0000002"}},
        {"N=ベガ&T=3", {"0000003"}},
        {"N=ア*ス&T=4", {"0000001", "0000002"}},
        {"N=ア?ス&T=4", {}},
        {"S=1", {"0000002", "0000003"}},
        {"S=0:1", {"0000001", "0000002", "0000003"}},
        {"A=4", {"0000001"}},
        {"A=5+", {"0000002"}},
        {"A=3-4", {"0000001", "0000003"}},
        {"C=08", {"0000002"}},
        {"P=4", {"0000002"}},
        {"P=1:2", {"0000001", "0000003"}},
        {"K=03", {"0000001"}},
        {"SNT=浦河", {"0000002", "0000003"}},
        {"SNT=どこか", {}},
        {"BNS=A-B商事", {"0000001"}},
        {"BNS=O'Neil", {"0000002"}},
        {"FN=父&MN=x", {}},
        {"HH>>=500", {"0000001"}},
        {"H<<=500", {"0000001", "0000002", "0000003"}},
        {"HH>=500", {}},
        {"1>>=30", {"0000001"}},
        {"1>>=10", {"0000001", "0000002"}},
        {"1<<=10", {"0000003"}},
        {"3>=30", {"0000001", "0000002"}},
        {"N=アイ&T=1&S=0&HH>>=500", {"0000001"}},
        {"T=1", {"0000001", "0000002", "0000003"}},
    };
    for (const Case &c : cases) {
        Block b(get_uma2cmd(c.command));
        // A search that selects nothing gives a block with no rows. Null is kept for failure, so
        // the empty cases must pass this check too.
        ASSERT_NE(b.get(), nullptr) << c.command;
        EXPECT_EQ(codes(b), c.want) << c.command;
    }
    EXPECT_EQ(get_uma2cmd(""), nullptr);
}

TEST_F(Horses, ConditionSearchSelectsTheSameHorses)
{
    // The first horse has 3 wins in 6 runs, so 50 per cent. The second has four runs in SRTOTAL
    // and one in DRTOTAL, so 1 win in 5 is 20 and meets 1=20+ exactly. Its first three places are
    // 1 + 0 + 1 = 2 of 5, or 40, which passes 3=40+ but not 3=50+. K=03 also selects mark 07,
    // which the second horse carries.
    struct Case {
        const char *command;
        Strings want;
    } cases[] = {
        {"N=アイ&T=1", {"0000001", "0000002"}},
        {"N=A'B&T=3", {}},
        {"S=1", {"0000002", "0000003"}},
        {"A=4", {"0000001"}},
        {"A=5+", {"0000002"}},
        {"C=08", {"0000002"}},
        {"K=07", {"0000002"}},
        {"K=03", {"0000001", "0000002"}},
        {"P=1:4", {"0000001", "0000002"}},
        {"BNS=O'Neil", {"0000002"}},
        {"BNS=A-B商事", {"0000001"}},
        {"SNT=日高", {"0000001"}},
        {"HH=500+", {"0000001"}},
        {"1=30+", {"0000001"}},
        {"1=20+", {"0000001", "0000002"}},
        // A horse with NULL counts has rate 0 instead of failing the query.
        {"1=10-", {"0000003"}},
        {"3=50+", {"0000001"}},
        {"3=40+", {"0000001", "0000002"}},
        {"T=1", {"0000001", "0000002", "0000003"}},
    };
    for (const Case &c : cases) {
        _tagSCMD *condition = conv_umacmd(c.command);
        ASSERT_NE(condition, nullptr) << c.command;
        Block b(get_uma2cmd_sp(condition));
        // The condition is released before the result is read, so the block must not depend on it.
        release_data(condition);
        ASSERT_NE(b.get(), nullptr) << c.command;
        EXPECT_EQ(codes(b), c.want) << c.command;
    }
}

TEST_F(Horses, ConditionSearchRecordsAreWholeWithTheirAgesRewritten)
{
    Block b = qv::test::condition_search(conv_umacmd, get_uma2cmd_sp, "N=アイネス&T=3");
    ASSERT_EQ(b.count(), 1);
    Block direct(get_uma2code("0000001"));
    ASSERT_EQ(direct.count(), 1);
    // Compares the whole record with the one get_uma2code gives, so both ways of reading must fill
    // every column alike.
    EXPECT_EQ(qv::test::record(b.get(), hr::kSize, 0), qv::test::record(direct.get(), hr::kSize, 0));
    EXPECT_EQ(qv::test::field(b.get(), hr::kSize, 0, hr::NENREI), "03");
}

TEST_F(Horses, NameWithAQuoteOrBarChangesNoQuery)
{
    // A crafted name stays one literal: it neither fails nor widens the search.
    for (const char *name : {"x') OR (1=1", "x'|(1=1)|('", "ア' OR '1'='1"}) {
        // The four modes build the literal differently, as a prefix, a suffix, an exact text and a
        // pattern, so the quoting has to hold in each one. A widened search would return the three
        // horses instead of none.
        for (int mode = 1; mode <= 4; ++mode) {
            std::string command = std::string("N=") + name + "&T=" + std::to_string(mode);
            Block b = qv::test::condition_search(conv_umacmd, get_uma2cmd_sp, command);
            ASSERT_NE(b.get(), nullptr) << command;
            EXPECT_EQ(b.count(), 0) << command;
            Block c(get_uma2cmd(command.c_str()));
            ASSERT_NE(c.get(), nullptr) << command;
            EXPECT_EQ(c.count(), 0) << command;
        }
    }
}

TEST_F(Horses, JoinedSearchesKeepToTheStartYears)
{
    // Results span 2000 to 2002. With no start year set, a joined search falls back to the last of
    // these years.
    qv::test::set_result_years(2000, 2002);
    insert("QVJOCKEY", {{"BKISYCD", q("00001")},
                        {"KISYU", q("騎手")},
                        {"SKISYU", q("騎手")},
                        {"KANA", q("キシュ")},
                        {"MKDATE", "20021201"}});
    // Adds one race and its runner under the same race code and date. The third horse runs as アベガ
    // although its own row says ベガ, so a search for ア finds it only through the runner name.
    auto run = [](const char *race, const char *horse, const char *name, int date) {
        insert("QVSEI1", {{"RACECD", q(race)}, {"NEGAHI", std::to_string(date)}});
        insert("QVSEI2", {{"DATAFLG", q("1")},
                          {"RACECD", q(race)},
                          {"UMACD", q(horse)},
                          {"KBAMEI", q(name)},
                          {"BKISYCD", q("00001")},
                          {"SEIBET", q("0")},
                          {"NEGAHI", std::to_string(date)}});
    };
    run("052002120801", "0000001", "アイネス", 20021208);
    run("052001120801", "0000002", "アイビス", 20011209);
    run("052000120801", "0000003", "アベガ", 20001210);

    // UDS=1 puts the name clause on the runner table, which is what lets it be joined with the
    // jockey clause.
    _tagSCMD *horse = conv_umacmd("N=ア&T=1&UDS=1");
    _tagSCMD *jockey = conv_jockeycmd("NK=騎手&T=3");
    // add_cmd returns a block of its own and leaves its two inputs usable, so each is released
    // separately at the end.
    _tagSCMD *both = add_cmd(horse, jockey);
    ASSERT_NE(both, nullptr);
    {
        Block b(get_uma2cmd_sp(both));
        ASSERT_NE(b.get(), nullptr);
        EXPECT_EQ(codes(b), Strings{"0000001"}) << "unset start years: the last year only";
    }
    // Index 0 holds the horses' start year and index 2 the jockeys'. The later of the two applies,
    // so lowering one alone does not widen the search.
    set_search_min_year(0, 2001);
    {
        Block b(get_uma2cmd_sp(both));
        ASSERT_NE(b.get(), nullptr);
        EXPECT_EQ(codes(b), Strings{"0000001"}) << "the jockeys' start year still holds";
    }
    set_search_min_year(2, 2000);
    {
        // Horses from 2001 and jockeys from 2000 give 2001 as the start, which adds the run of
        // December 2001 but not that of 2000.
        Block b(get_uma2cmd_sp(both));
        ASSERT_NE(b.get(), nullptr);
        EXPECT_EQ(codes(b), (Strings{"0000001", "0000002"}));
        Block riders(get_jockey2cmd_sp(both));
        ASSERT_NE(riders.get(), nullptr);
        // Two runs match, but the jockey is the same, so the search returns one row for him.
        EXPECT_EQ(riders.count(), 1);
    }
    // 1990 and 2000 give 2000 as the start, so the oldest run now counts as well.
    set_search_min_year(0, 1990);
    {
        Block b(get_uma2cmd_sp(both));
        ASSERT_NE(b.get(), nullptr);
        EXPECT_EQ(codes(b), (Strings{"0000001", "0000002", "0000003"})) << "both from 2000";
    }
    // Race conditions lift the year clause.
    set_search_min_year(0, 2002);
    // A race block is built by hand with flag 0x10. Its date clause reaches back to 2000, so the
    // three horses are found although the horses' start year has just been set to 2002.
    _tagSCMD *race = qv::base::make_scmd(0x10, "((QVSEI1.NEGAHI)>=20000101)");
    _tagSCMD *with_race = add_cmd(both, race);
    {
        Block b(get_uma2cmd_sp(with_race));
        ASSERT_NE(b.get(), nullptr);
        EXPECT_EQ(codes(b), (Strings{"0000001", "0000002", "0000003"}));
    }
    // Runner columns in a block that is not joined make the statement fail.
    {
        Block b(get_uma2cmd_sp(horse));
        EXPECT_EQ(b.get(), nullptr);
    }
    for (_tagSCMD *block : {horse, jockey, both, race, with_race})
        release_data(block);
}

TEST_F(Horses, LookupsByCode)
{
    Block b(get_uma2code("0000002"));
    ASSERT_EQ(b.count(), 1);
    std::string r = qv::test::record(b.get(), hr::kSize, 0);
    // Each kana takes two bytes, so the four characters fill 8 of the 30 bytes and 22 blanks
    // follow.
    EXPECT_EQ(r.substr(hr::KBAMEI.off, hr::KBAMEI.width), "アイビス" + std::string(22, ' '));
    EXPECT_EQ(r.substr(hr::SEINEN.off, hr::SEINEN.width), "19980310");
    EXPECT_EQ(r.substr(hr::NENREI.off, hr::NENREI.width), "04") << "rewritten, not the stored 9";
    EXPECT_EQ(r.substr(hr::SYOKIN.off, 10), "0000100000");
    EXPECT_EQ(r.substr(hr::SRTOTAL.off, hr::SRTOTAL.width), "01000102");
    EXPECT_EQ(r.substr(hr::SLTOTAL.off, hr::SLTOTAL.width), "        ") << "NULL: blanks";
    EXPECT_EQ(r.substr(hr::MKDATE.off, hr::MKDATE.width), "20021201");

    // The three fixture horses share the dam code 0000900.
    Block by_dam(get_uma2mcode("0000900"));
    EXPECT_EQ(codes(by_dam), (Strings{"0000001", "0000002", "0000003"}));

    // The sire comes back in a horse record that starts with the code of the horse asked for. The
    // sire's name is filled in, while the horse's own name stays blank.
    Block sire(get_sirecode_uma2code("0000001"));
    ASSERT_EQ(sire.count(), 1);
    std::string s = qv::test::record(sire.get(), hr::kSize, 0);
    EXPECT_EQ(s.substr(0, 7), "0000001");
    EXPECT_EQ(s.substr(hr::FNAME.off, 2), "父");
    EXPECT_EQ(s.substr(hr::KBAMEI.off, hr::KBAMEI.width), std::string(30, ' '));
    Block no_horse(get_sirecode_uma2code("0000009"));
    ASSERT_NE(no_horse.get(), nullptr);
    EXPECT_EQ(no_horse.count(), 0);

    // Without the table a query can only fail and give null. An empty block for these codes
    // therefore shows that they were turned away before any query, while the valid code below
    // gives null.
    exec("drop table QVHORSE");
    for (const char *code : {"0000000", "ABCDEFG", "12345"}) {
        Block none(get_uma2code(code));
        ASSERT_NE(none.get(), nullptr) << code << ": refused before any query";
        EXPECT_EQ(none.count(), 0) << code;
    }
    EXPECT_EQ(Block(get_uma2code("0000001")).get(), nullptr) << "a failed query is null";
    EXPECT_EQ(Block(get_uma2cmd("S=1")).get(), nullptr);
    EXPECT_EQ(Block(get_sirecode_uma2code("0000001")).get(), nullptr);
}

TEST_F(Horses, FetchOverTheStoredColumnsReadsTheSameRecords)
{
    // Runs the same plan through fetch_records and fetch_stored, first for horses and then for
    // sires, and expects identical records in identical order.
    for (int kind : {0, 1}) {
        qv::base::FetchPlan plan =
            kind == 0 ? qv::base::plan_of(0, hr::kSize, qv::base::maps::kHorseColumns)
                      : qv::base::plan_of(1, qv::base::rec::sirerec::kSize, qv::base::maps::kSireColumns);
        // The separator sits where the spec needs it: the horse spec ends in "&", so its sort text
        // does not begin with one, while the sire spec has none and its sort text supplies it.
        plan.sort = kind == 0 ? "kbamei+bo=a&" : "&tbamei+bo=a";
        plan.block_fill = '\0';
        const char *spec = kind == 0 ? "seibet=1&" : "syubocd=0000101";
        if (kind == 1)
            insert("QVSIRE", {{"SYUBOCD", q("0000101")}, {"TBAMEI", q("シ")}, {"SSIBA", q("x")}});
        Block all(qv::base::fetch_records(plan, spec));
        Block stored(qv::base::fetch_stored(plan, spec));
        ASSERT_NE(all.get(), nullptr);
        ASSERT_NE(stored.get(), nullptr);
        // The counts are compared first, because the loop reads both blocks by the same index.
        ASSERT_EQ(stored.count(), all.count());
        for (int i = 0; i < all.count(); ++i)
            EXPECT_EQ(qv::test::record(stored.get(), plan.record_size, i),
                      qv::test::record(all.get(), plan.record_size, i));
    }
}

TEST_F(Horses, AgesFollowTodaysYear)
{
    insert("QVHORSE", {{"UMACD", q("0000004")}, {"KBAMEI", q("ノーデート")}});
    insert("QVHORSE", {{"UMACD", q("0000005")}, {"KBAMEI", q("ロク")}, {"SEINEN", "19970101"}});
    // With today in 2001 or 2002 the age is the difference of the years: 2002 - 1998 = 4. With
    // today in 2000 the year of birth counts as 1, so a horse born in 1997 is 2000 - 1997 + 1 = 4.
    struct Case {
        int today;
        const char *code;
        const char *age;
    } cases[] = {
        {20021208, "0000002", "04"}, {20011208, "0000002", "03"}, {20021208, "0000001", "03"},
        {20011208, "0000001", "02"}, {20001208, "0000005", "04"}, {20021208, "0000004", "20"},
    };
    for (const Case &c : cases) {
        // Today is process-wide and is read when the record is fetched, so it must be set before
        // the lookup.
        qv::set_today(c.today);
        Block b(get_uma2code(c.code));
        ASSERT_EQ(b.count(), 1);
        EXPECT_EQ(qv::test::field(b.get(), hr::kSize, 0, hr::NENREI), c.age) << c.code << " " << c.today;
    }
}

TEST_F(Horses, FailuresOfTheConditionSearch)
{
    _tagSCMD *bad = conv_umacmd("S=x");
    // An unknown sex code does not stop the builder. It gives a block whose clause list is empty,
    // and the failure shows only when the search runs.
    ASSERT_NE(bad, nullptr);
    EXPECT_STREQ(qv::base::scmd_text(bad), "(())");
    EXPECT_EQ(Block(get_uma2cmd_sp(bad)).get(), nullptr) << "no accepted code: not valid SQL";
    release_data(bad);
    // An unknown mark leads to a different outcome from an unknown sex: the IN list is empty but
    // the statement still runs, so the result is a block without rows.
    _tagSCMD *no_mark = conv_umacmd("K=99");
    Block none(get_uma2cmd_sp(no_mark));
    release_data(no_mark);
    ASSERT_NE(none.get(), nullptr) << "an empty IN list selects nothing";
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(get_uma2cmd_sp(nullptr), nullptr);
}

// Uses the plain database without the three horses, because the lists and dam sires come from
// tables of their own.
class HorseLists : public qv::test::Database {};

TEST_F(HorseLists, NameListsAndDamSires)
{
    // The rows go in with the higher code first, so the record check below also shows that the
    // list is sorted.
    exec("insert into QVHMLIST (UMACD, BAMEI) values ('0000902', 'ハハB')");
    exec("insert into QVHMLIST (UMACD, BAMEI) values ('0000901', 'ハハA')");
    exec("insert into QVBANUSILIST (BANUSI) values ('馬主B')");
    exec("insert into QVBANUSILIST (BANUSI) values ('馬主A')");
    exec("insert into QVSEISANLIST (SEISAN) values ('生産者')");
    auto family = [](const char *horse, const char *code, const char *name) {
        insert("QVHORSEFM", {{"UMACD", q(horse)}, {"MFCODE", q(code)}, {"MFNAME", q(name)}});
    };
    family("0000001", "0000300", "ボセイ*A");
    family("0000002", "0000300", "ボセイ*A");
    family("0000003", "0000200", "ボセイB");
    // The code is stored short, as "12". The last search case expects it filled with zeros to
    // seven digits, "0000012".
    family("0000004", "12", "ハハチチ");

    Block dams(get_umahm());
    ASSERT_EQ(dams.count(), 2);
    // A record is seven digits of code and 34 bytes of name. ハハA takes 5 bytes, which leaves 29
    // blanks.
    EXPECT_EQ(qv::test::record(dams.get(), ds::kSize, 0), "0000901ハハA" + std::string(29, ' '));

    // The argument selects the list: 0 gives the owners and 1 the breeders.
    Block owners(get_umabase(0));
    EXPECT_EQ(qv::test::column(owners, qv::base::rec::namerec::kSize, qv::base::rec::namerec::NAME),
              (Strings{"馬主A", "馬主B"}));
    Block breeders(get_umabase(1));
    EXPECT_EQ(qv::test::column(breeders, qv::base::rec::namerec::kSize, qv::base::rec::namerec::NAME),
              (Strings{"生産者"}));

    Block one(get_umadimsire2code("0000300"));
    ASSERT_EQ(one.count(), 1) << "two horses, one dam sire";
    EXPECT_EQ(qv::test::record(one.get(), ds::kSize, 0), "0000300ボセイ*A" + std::string(26, ' '));
    Block by_name(get_umadimsire2name("ボセイB"));
    EXPECT_EQ(qv::test::column(by_name, ds::kSize, ds::CODE), Strings{"0000200"});

    // A blank inside the typed name is ignored. In mode 4 the question mark stands for one
    // character, so ボセイ? finds ボセイB but not ボセイ*A, which has two more.
    struct Case {
        const char *command;
        Strings want;
    } cases[] = {
        {"N=ボセイ&T=1", {"0000200", "0000300"}},
        {"N=ボ セイ&T=1", {"0000200", "0000300"}},
        {"N=B&T=2", {"0000200"}},
        {"N=ボセイB&T=3", {"0000200"}},
        // Patterns match once their wildcards are converted.
        {"N=ボ*A&T=4", {"0000300"}},
        {"N=ボセイ?&T=4", {"0000200"}},
        {"N=ハハ&T=1", {"0000012"}},
    };
    for (const Case &c : cases) {
        Block b(get_umadimsire2cmd(c.command));
        ASSERT_NE(b.get(), nullptr) << c.command;
        EXPECT_EQ(qv::test::column(b, ds::kSize, ds::CODE), c.want) << c.command;
    }
    EXPECT_EQ(get_umadimsire2cmd(""), nullptr);
    // A code of zeros gives an empty block, whereas the empty command above gives null.
    Block refused(get_umadimsire2code("0000000"));
    ASSERT_NE(refused.get(), nullptr);
    EXPECT_EQ(refused.count(), 0);
}

} // namespace

// Fault: a name search for "%" or "_" (modes 1, 2 and 4) returned every
// horse: the typed wildcard characters of the engine matched anything.
TEST_F(Horses, PercentAndUnderscoreInATypedNameMatchOnlyThemselves)
{
    // These three names contain the very characters that can act as wildcards in a Like pattern.
    // They are added next to the fixture's horses, whose names a live wildcard would also match.
    add_horse("0000004", "ア%イ", 20000101, "0", "01", "00", "1", "x", "001", 0, "", "");
    add_horse("0000005", "ア_イ", 20000101, "0", "01", "00", "1", "x", "001", 0, "", "");
    add_horse("0000006", "[ア]", 20000101, "0", "01", "00", "1", "x", "001", 0, "", "");
    // With a live wildcard, ア% in mode 1 would return every name that starts with ア; as plain text
    // it finds only ア%イ. The names with % and _ both have one character between ア and イ, so ア?イ
    // finds the two of them.
    struct Case {
        const char *command;
        Strings want;
    } cases[] = {
        {"N=%&T=1", {}},
        {"N=ア%&T=1", {"0000004"}},
        {"N=%イ&T=2", {"0000004"}},
        {"N=_&T=2", {}},
        {"N=_イ&T=2", {"0000005"}},
        {"N=ア_&T=1", {"0000005"}},
        {"N=*%*&T=4", {"0000004"}},
        {"N=*_*&T=4", {"0000005"}},
        {"N=ア?イ&T=4", {"0000004", "0000005"}}, // * and ? stay the search's wildcards
        {"N=[ア]&T=1", {"0000006"}},
    };
    for (const Case &c : cases) {
        Block b = qv::test::condition_search(conv_umacmd, get_uma2cmd_sp, c.command);
        ASSERT_NE(b.get(), nullptr) << c.command;
        EXPECT_EQ(codes(b), c.want) << "condition search " << c.command;
        // The command search builds its query separately from the condition search, so each case
        // is run through both and must give the same horses.
        Block direct(get_uma2cmd(c.command));
        ASSERT_NE(direct.get(), nullptr) << c.command;
        EXPECT_EQ(codes(direct), c.want) << "command search " << c.command;
    }
}

// Fault: a horse condition with UDS=1 (clauses over the runner results, for
// a search combined with races) run alone gave null with last error 0, which
// reads as "no row" rather than as the failure it is.
TEST_F(Horses, RunnerConditionRunAloneFailsWithItsCode)
{
    _tagSCMD *condition = conv_umacmd("S=1&UDS=1");
    ASSERT_NE(condition, nullptr);
    // Checks that the clause really names the runner table. Without that the search would run and
    // the failure expected below would not be tested.
    EXPECT_NE(std::string(qv::base::scmd_text(condition)).find("QVSEI2.SEIBET"), std::string::npos);
    QVB_sqldirect("select 1 from QVHORSE where 0"); // the last error cleared
    ASSERT_EQ(QVB_GetLastError(), 0);
    EXPECT_EQ(get_uma2cmd_sp(condition), nullptr);
    // Null alone does not tell the caller why, so the error code has to be set as well. It was 0
    // just before the search.
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_SQL);
    release_data(condition);
    // Without a clause UDS changes nothing: every horse.
    condition = conv_umacmd("UDS=1");
    // With no clause the text never mentions the runner table, so the statement runs without a
    // join and returns the three fixture horses.
    Block all(get_uma2cmd_sp(condition));
    release_data(condition);
    ASSERT_NE(all.get(), nullptr);
    EXPECT_EQ(all.count(), 3);
}
