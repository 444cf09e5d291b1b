// Race rows from race results, race cards and race codes: their texts byte
// for byte, the winners and payouts, the order of rows and the independence
// of copies.
#include "qvmodel/tests/fixture.h"
#include "qvmodel/objects/ZRaceList.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using qv::test::Rec;
using rm = qv::base::rec::racermrec;
using rd = qv::base::rec::racedrec;

// 中山 2002-04-06 race 11, a graded handicap with sixteen runners: 5 won
// from 12 and 3.
Rec<rm> graded_race()
{
    // Payout fields start with the winning numbers, two digits for each horse: THAI1 "05000560" is
    // horse 5 paying 560. WDUHAI2 "05120000780008" is the pair 5-12, read as 780 with popularity
    // 8. Wide and trio entries have their horses in ascending order, not in the order of finish.
    return {{rm::RACECD, "052002040611"},
            {rm::NE, "2002"},
            {rm::GA, "04"},
            {rm::HI, "06"},
            {rm::KAI, "03"},
            {rm::KAISAI, "03"},
            {rm::JUKAIS, "34"},
            {rm::TOKU15, "ダービー卿チャレンジＴ"},
            {rm::GRADE, "2"},
            {rm::NSEIGEN, "4"},
            {rm::JYOKEN1, "00004"},
            {rm::SHIBADA, "1"},
            {rm::USA, "0"},
            {rm::COURSE, "1"},
            {rm::KYORI, "1600"},
            {rm::TOSU, "16"},
            {rm::THAI1, "05000560"},
            {rm::HHAI1, "05000200"},
            {rm::HHAI2, "12000340"},
            {rm::HHAI3, "03000450"},
            {rm::WHAI1, "3600123005"},
            {rm::UHAI1, "05120002340007"},
            // The wides stand in another order than their pairs.
            {rm::WDUHAI1, "03050000900010"},
            {rm::WDUHAI2, "05120000780008"},
            {rm::WDUHAI3, "03120001500015"},
            {rm::UTANHAI1, "05120004560013"},
            {rm::TRENHAI1, "030512001234020"}};
}

TEST(RaceRowFromResult, TextsAndPayouts)
{
    Rec<rm> r = graded_race();
    // The last argument asks for the long texts, checked at the end of this test.
    ZRaceList row(nullptr, r.as<_tagRACERMREC>(), true);
    EXPECT_EQ(row.getcode(), "052002040611");
    EXPECT_EQ(row.getdate(), 20020406);
    EXPECT_EQ(row.getno(), 11);
    EXPECT_EQ(row.getraceno(), "11");
    EXPECT_EQ(row.gethorsecount(), 16);
    EXPECT_EQ(row.getname(), "ダービー卿チャレンジＴG3");
    EXPECT_EQ(row.getdistance(), "芝1600");
    EXPECT_EQ(row.getkaisai(), "３中山３");
    EXPECT_EQ(row.getskaisai(), "３中山３");
    EXPECT_FALSE(row.getmaeuri());
    EXPECT_EQ(row.getcourse(), "Ｂ");
    EXPECT_EQ(row.getw1uno(), "5");
    EXPECT_EQ(row.getw2uno(), "12");
    // Finishing order is 5, 12, 3, so the wide getters mean first-second, first-third and
    // second-third. The third getter pair below must find 12-3 although the entry is written
    // 03-12.
    EXPECT_EQ(row.getw3uno(), "3");
    EXPECT_EQ(row.gettan(), "560");
    EXPECT_EQ(row.getfuku1(), "200");
    EXPECT_EQ(row.getfuku2(), "340");
    EXPECT_EQ(row.getfuku3(), "450");
    EXPECT_EQ(row.getwakuren(), "1230");
    EXPECT_EQ(row.getumaren(), "2340");
    EXPECT_EQ(row.getumanin(), "7");
    EXPECT_EQ(row.getwide1h(), "780") << "the entry of the pair 5-12";
    EXPECT_EQ(row.getwide1n(), "8");
    EXPECT_EQ(row.getwide2h(), "900") << "the entry of the pair 5-3";
    EXPECT_EQ(row.getwide2n(), "10");
    EXPECT_EQ(row.getwide3h(), "1500") << "the entry of the pair 12-3";
    EXPECT_EQ(row.getwide3n(), "15");
    EXPECT_EQ(row.getumatan(), "4560");
    EXPECT_EQ(row.getutnnin(), "13");
    EXPECT_EQ(row.getsanren(), "12340");
    EXPECT_EQ(row.getsrnnin(), "20");
    EXPECT_EQ(row.getlongkaisai(), "３回中山３日目");
    // The long name puts the running number of the race (JUKAIS 34) in front and leaves out the
    // class, which has its own getter.
    EXPECT_EQ(row.getlongracename(), "第34回 ダービー卿チャレンジＴ");
    EXPECT_EQ(row.getlongraceclass(), "G3");
    EXPECT_EQ(row.getclassnum(), 5);
}

TEST(RaceRowFromResult, LongTextsOnlyWhenAsked)
{
    Rec<rm> r = graded_race();
    // Without the flag the three long texts stay empty, while the short name and the class number
    // are still worked out.
    ZRaceList row(nullptr, r.as<_tagRACERMREC>(), false);
    EXPECT_EQ(row.getlongkaisai(), "");
    EXPECT_EQ(row.getlongracename(), "");
    EXPECT_EQ(row.getlongraceclass(), "");
    EXPECT_EQ(row.getname(), "ダービー卿チャレンジＴG3");
    EXPECT_EQ(row.getclassnum(), 5);
}

TEST(RaceRowFromResult, ThirdOfASmallFieldComesFromTheTrio)
{
    // Seven runners pay two places: the third is the trio's other horse.
    Rec<rm> r = graded_race();
    // Horse 2 wins and horse 4 is second, and HHAI3 is blank. The trio is 1-2-4, so taking away 2
    // and 4 leaves 1 as third. There is still no third place payout to show.
    r.set(rm::TOSU, "07").set(rm::THAI1, "02000300").set(rm::HHAI1, "02000110");
    r.set(rm::HHAI2, "04000150").set(rm::HHAI3, "").set(rm::TRENHAI1, "010204000456003");
    r.set(rm::WDUHAI1, "").set(rm::WDUHAI2, "").set(rm::WDUHAI3, "");
    ZRaceList row(nullptr, r.as<_tagRACERMREC>(), false);
    EXPECT_EQ(row.getw1uno(), "2");
    EXPECT_EQ(row.getw2uno(), "4");
    EXPECT_EQ(row.getw3uno(), "1");
    EXPECT_EQ(row.getfuku3(), "");
    EXPECT_EQ(row.getwide1h(), "") << "no wide entries";
    EXPECT_EQ(row.getwide3n(), "");
}

TEST(RaceRowFromResult, WidesFallBackToTheirOrder)
{
    // Winners that match no wide pair: the entries in their order.
    Rec<rm> r = graded_race();
    // HHAI1 still names horse 5, yet the winner comes out empty: it is read from the win payout
    // alone. With no numbers to match, the wide entries are shown as stored, 900, 780, 1500.
    r.set(rm::THAI1, "").set(rm::HHAI2, "").set(rm::HHAI3, "").set(rm::TRENHAI1, "");
    ZRaceList row(nullptr, r.as<_tagRACERMREC>(), false);
    EXPECT_EQ(row.getw1uno(), "");
    EXPECT_EQ(row.getwide1h(), "900");
    EXPECT_EQ(row.getwide2h(), "780");
    EXPECT_EQ(row.getwide3h(), "1500");
    EXPECT_EQ(row.gettan(), "");
}

TEST(RaceRowFromResult, NamesByClass)
{
    // Class numbers rise from 0 for newcomers and maidens over 1, 2 and 3 for the 500, 1000 and
    // 1600 conditions and 4 for open races to 5, 6 and 7 for G3, G2 and G1; -1 means no class.
    // Conditions are stored tenfold, so "05000" reads 500万. ステークス is shortened to Ｓ.
    struct Case {
        const char *name, *nseigen, *jyoken1, *grade, *text;
        int classnum;
    } cases[] = {
        {"", "2", "00003", " ", "３歳未勝利", 0}, // unnamed: age and class with 下
        {"", "3", "05000", " ", "３歳上500万下", 1},
        {"", "0", "00003", " ", "障害未勝利", 0},
        {"飛鳥ステークス", "4", "16000", " ", "飛鳥Ｓ1600万", 3},       // named: the class without 下
        {"ガーネットステークス", "4", "00004", " ", "ガーネットＳ", 4}, // named open: no class
        {"中山記念", "4", "00004", "1", "中山記念G2", 6},
        {"中山大障害", "9", "00004", "3", "中山大障害JG1", 7},
        {"春日特別", "3", "10000", " ", "春日特別1000万", 2},
        {"", "3", "     ", " ", "３歳上", -1},
    };
    for (const Case &c : cases) {
        Rec<rm> r = graded_race();
        // The four fields are set in every case, so nothing of the graded race's name or class is
        // left over.
        r.set(rm::TOKU15, c.name).set(rm::NSEIGEN, c.nseigen).set(rm::JYOKEN1, c.jyoken1).set(rm::GRADE, c.grade);
        ZRaceList row(nullptr, r.as<_tagRACERMREC>(), true);
        EXPECT_EQ(row.getname(), c.text) << c.name << " " << c.jyoken1;
        EXPECT_EQ(row.getclassnum(), c.classnum) << c.name << " " << c.jyoken1;
    }
}

TEST(RaceRowFromCard, TextsWithoutPayouts)
{
    Rec<rd> r{
        {rd::RACECD, "002002040601"}, {rd::NE, "2002"},   {rd::KAI, "4"},      {rd::KAISAI, "05"}, {rd::NSEIGEN, "2"},
        {rd::JYOKEN1, "00001"},       {rd::SHIBADA, "0"}, {rd::KYORI, "1800"}, {rd::TOSU, "14"},   {rd::MAEURIF, "1"}};
    // This constructor has no flag for the long texts and always builds them.
    ZRaceList row(nullptr, r.as<_tagRACEDREC>());
    EXPECT_EQ(row.getcode(), "002002040601");
    EXPECT_EQ(row.getdate(), 20020406);
    EXPECT_EQ(row.getno(), 1);
    // The race number is padded to two characters, so single digits line up with 10 to 12.
    EXPECT_EQ(row.getraceno(), " 1");
    EXPECT_EQ(row.gethorsecount(), 14);
    EXPECT_EQ(row.getname(), "３歳新馬");
    EXPECT_EQ(row.getdistance(), "ダ1800");
    EXPECT_EQ(row.getkaisai(), "４京都５");
    EXPECT_TRUE(row.getmaeuri());
    EXPECT_EQ(row.getcourse(), "");
    EXPECT_EQ(row.getw1uno(), "");
    EXPECT_EQ(row.gettan(), "");
    EXPECT_EQ(row.getwide1h(), "");
    EXPECT_EQ(row.getsanren(), "");
    EXPECT_EQ(row.getlongkaisai(), "４回京都５日目") << "race cards carry the long texts";
    // An unnamed race has no long name, although getname() builds one from age and class.
    EXPECT_EQ(row.getlongracename(), "");
    EXPECT_EQ(row.getlongraceclass(), "新馬");
    EXPECT_EQ(row.getclassnum(), 0);

    // A special-registration race counts its nominations in its last bytes.
    r.set(rd::TOSU, "  ").set(qv::base::rec::specialrace::TOSU, "23");
    ZRaceList special(nullptr, r.as<_tagRACEDREC>());
    EXPECT_EQ(special.gethorsecount(), 23);
}

TEST(RaceRows, OrderByDateThenCode)
{
    // The record dies when the lambda returns, so the row handed back must not point into it.
    auto row = [](const char *code) {
        Rec<rm> r{{rm::RACECD, code}};
        return ZRaceList(nullptr, r.as<_tagRACERMREC>(), false);
    };
    // 992002040501 has the highest code but the earliest date, which tells an order by date from
    // one by code. The cast picks the constructor that takes a race code, as a bare nullptr would
    // fit several; such a row has no date and sorts first.
    std::vector<ZRaceList> rows = {row("052002040611"), row("002002040611"), row("992002040501"), row("052002040601"),
                                   ZRaceList(nullptr, static_cast<const char *>(nullptr), false)};
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> codes;
    for (const ZRaceList &r : rows)
        codes.push_back(r.getcode());
    EXPECT_EQ(codes, (std::vector<std::string>{"", "992002040501", "002002040611", "052002040601", "052002040611"}));
    // std::sort needs a strict order, in which a row is never less than itself.
    EXPECT_FALSE(rows[1] < rows[1]);
    EXPECT_TRUE(rows[2] < rows[3]) << "same date: the smaller code";
    EXPECT_FALSE(rows[3] < rows[2]);
}

TEST(RaceRows, CopiesAreIndependentOfTheirSource)
{
    Rec<rm> r = graded_race();
    qv::Block block = qv::test::block_of<rm>({&r});
    // The row is built from bytes in a block the test can destroy, not from the Rec itself.
    auto *row = new ZRaceList(nullptr, reinterpret_cast<const _tagRACERMREC *>(block.get()), true);
    ZRaceList copy(*row);
    ZRaceList assigned(nullptr, static_cast<const char *>(nullptr), false);
    assigned = *row;
    // The expected texts are taken while the source still exists.
    std::string name = row->getname(), wide = row->getwide2h(), longname = row->getlongracename();
    delete row;
    // The record is overwritten before it is released, so a copy that still pointed into it would
    // show x characters rather than pass by luck on freed memory.
    std::fill_n(block.data(), rm::kSize, 'x');
    block.reset();
    for (const ZRaceList *c : {&copy, &assigned}) {
        EXPECT_EQ(c->getcode(), "052002040611");
        EXPECT_EQ(c->getname(), name);
        EXPECT_EQ(c->getwide2h(), wide);
        EXPECT_EQ(c->getlongracename(), longname);
    }
}

using RaceRowByCode = qv::test::Installation;

TEST_F(RaceRowByCode, LooksTheRaceUp)
{
    open();
    // Two races of one day and place are stored, so the lookup has to pick by the full code.
    qv::test::exec("insert into QVSEI1 (RACECD, NE, GA, HI, KAI, BASYOCD, KAISAI, RACE, TOKU15, GRADE, NSEIGEN, "
                   "JYOKEN1, SHIBADA, KYORI, TOSU, THAI1, NEGAHI) values ('052002040611', 2002, 4, 6, '03', '05', "
                   "'03', '11', 'ダービー卿チャレンジＴ', '2', '4', '00004', '1', 1600, 16, '05000560', 20020406)");
    qv::test::exec("insert into QVSEI1 (RACECD, NE, GA, HI, KAI, BASYOCD, KAISAI, RACE, NSEIGEN, JYOKEN1, NEGAHI) "
                   "values ('052002040610', 2002, 4, 6, '03', '05', '03', '10', '3', '10000', 20020406)");
    ZRaceList row(&db, "052002040611", true);
    EXPECT_EQ(row.getcode(), "052002040611");
    EXPECT_EQ(row.getname(), "ダービー卿チャレンジＴG3");
    EXPECT_EQ(row.getlongkaisai(), "３回中山３日目");
    EXPECT_EQ(row.gettan(), "560");
    EXPECT_EQ(row.gethorsecount(), 16);

    // Not exactly one race: an empty row with race number 0.
    for (const char *code : {"052002040612", "052002040600", "x"}) {
        // With a database but no match, the row must look like an empty one in each getter, not
        // half filled.
        ZRaceList none(&db, code, true);
        EXPECT_EQ(none.getcode(), "") << code;
        EXPECT_EQ(none.getno(), 0) << code;
        EXPECT_EQ(none.getname(), "") << code;
        EXPECT_EQ(none.getkaisai(), "") << code;
        EXPECT_EQ(none.getdistance(), "") << code;
        EXPECT_EQ(none.gethorsecount(), 0) << code;
    }
    // Checked before term() below, which causes an error on purpose.
    EXPECT_EQ(db.geterrorcode(), 0) << "not found is no error";

    // Ending the database makes the next lookup fail. The row is as empty as for an unknown race,
    // so the error code is what tells the two apart.
    db.term();
    ZRaceList failed(&db, "052002040611", true);
    EXPECT_EQ(failed.getcode(), "");
    EXPECT_EQ(db.geterrorcode(), 1002) << "a failed lookup is noted";
}

} // namespace
