// The entity rows and the name rows, from hand-made records: every getter's
// text byte for byte, the rows reading their record in place, and the texts
// that come from the code tables.
#include "qvmodel/tests/fixture.h"
#include "qvmodel/objects/ZDimSireList.h"
#include "qvmodel/objects/ZEtcNamesList.h"
#include "qvmodel/objects/ZHorseList.h"
#include "qvmodel/objects/ZJockeyList.h"
#include "qvmodel/objects/ZMainraceList.h"
#include "qvmodel/objects/ZSireList.h"
#include "qvmodel/objects/ZStableList.h"
#include "qvmodel/objects/ZUtil.h"

#include <cstring>
#include <string>

namespace {

using qv::test::Rec;
namespace rec = qv::base::rec;
using hr = rec::qvbumarec;
using sr = rec::sirerec;
using jr = rec::jockeyrec;
using st = rec::stablerec;

using qv::test::Today;

using HorseRow = Today;

TEST_F(HorseRow, GettersOfAHandMadeRecord)
{
    Rec<hr> r = qv::test::sample_horse();
    ZHorseList row(nullptr, r.as<_tagQVBUMAREC>());
    EXPECT_EQ(row.getcode(), "1998101");
    EXPECT_EQ(row.getname(), "サクラローレル");
    EXPECT_EQ(row.getseibetu(), 0);
    EXPECT_EQ(row.getseibetustring(), "牡");
    EXPECT_EQ(row.getage(), 7);
    EXPECT_EQ(row.getbirthday(), "1991年 4月 8日");
    EXPECT_EQ(row.getumakigou(), "");
    EXPECT_EQ(row.getstable(), "(南)境勝太郎");
    EXPECT_EQ(row.getfather(), "Rainbow Quest");
    EXPECT_EQ(row.getmother(), "ローラローラ");
    EXPECT_EQ(row.getmothers_father(), "Saint Cyrien");
    EXPECT_EQ(row.getmothers_mother(), "Bold Tactics");
    EXPECT_EQ(row.getowner(), "さくらコマース");
    EXPECT_EQ(row.getseisansya(), "谷岡牧場");
    EXPECT_EQ(row.getrplize(), "1億5000万円");
    EXPECT_EQ(row.getrplizenum(), 150000);
    EXPECT_EQ(row.getaplize(), "1億2345万6000円");
    EXPECT_EQ(row.getaplizenum(), 123456);
    EXPECT_EQ(row.getsrplize(), "0円");
    EXPECT_EQ(row.getsaplizenum(), 0);
    EXPECT_EQ(row.getaddplize(), "100万5000円");
    EXPECT_EQ(row.getchakudosu(), "5-3-2-10");
    EXPECT_EQ(row.getwin2p(), "40.0％");
    EXPECT_EQ(row.getwin2pnum(), 400);
    EXPECT_EQ(row.getwin3p(), "50.0％");
    EXPECT_EQ(row.getwin3pnum(), 500);
    EXPECT_EQ(row.getskill_ho(), "◎");
    EXPECT_EQ(row.getskill_hd(), "○");
    EXPECT_EQ(row.getskill_so(), "△");
    EXPECT_EQ(row.getskill_sd(), "");
}

TEST_F(HorseRow, ReadsItsRecordInPlace)
{
    Rec<hr> r = qv::test::sample_horse();
    ZHorseList row(nullptr, r.as<_tagQVBUMAREC>());
    EXPECT_EQ(row.getrecord(), r.as<_tagQVBUMAREC>());
    r.set(hr::KBAMEI, "ローレル");
    EXPECT_EQ(row.getname(), "ローレル") << "no copy: the row shows the record as it stands";
}

TEST_F(HorseRow, AbsentValues)
{
    Rec<hr> r{{hr::UMACD, "0000001"}, {hr::SEIBET, "9"}, {hr::TTOTAL, "        "}, {hr::RTMKMM, " "}};
    ZHorseList row(nullptr, r.as<_tagQVBUMAREC>());
    EXPECT_EQ(row.getseibetu(), -1);
    EXPECT_EQ(row.getseibetustring(), "");
    EXPECT_EQ(row.getchakudosu(), "0-0-0-0");
    EXPECT_EQ(row.getwin2p(), "") << "no runs, no rate";
    EXPECT_EQ(row.getwin2pnum(), 0);
    EXPECT_EQ(row.getstable(), "") << "no place, no parentheses";
    EXPECT_EQ(row.getbirthday(), "    年  月  日");
}

using SireRow = Today;

TEST_F(SireRow, GettersOfAHandMadeRecord)
{
    Rec<sr> r{{sr::SYUBOCD, "0001234"}, {sr::TBAMEI, "サンデーサイレンス"}, {sr::SEINEN, "1986"},
              {sr::TTBAMEI, "Halo"},    {sr::THBAMEI, "Wishing Well"},      {sr::TDAT, "1"},
              {sr::TOMO, "3"},          {sr::SNEN2, "0012000800060150"}};
    ZSireList row(nullptr, r.as<_tagSIREREC>());
    EXPECT_EQ(row.getcode(), "0001234");
    EXPECT_EQ(row.getname(), "サンデーサイレンス");
    EXPECT_EQ(row.getbirthyear(), 1986);
    EXPECT_EQ(row.getage(), 17) << "this year less the birth year, plus 1";
    EXPECT_EQ(row.getfather(), "Halo");
    EXPECT_EQ(row.getmother(), "Wishing Well");
    // 12-8-6-150: 176 runs.
    EXPECT_EQ(row.getwin1p(), "6.8％");
    EXPECT_EQ(row.getwin1pnum(), 68);
    EXPECT_EQ(row.getwin2p(), "11.4％");
    EXPECT_EQ(row.getwin2pnum(), 114);
    EXPECT_EQ(row.getwin3p(), "14.8％");
    EXPECT_EQ(row.getwin3pnum(), 148);
    EXPECT_EQ(row.getskill_dirt(), "◎");
    EXPECT_EQ(row.getskill_omo(), "△");
    EXPECT_EQ(row.getrecord(), r.as<_tagSIREREC>());
}

using PersonRows = Today;

TEST_F(PersonRows, JockeyGetters)
{
    Rec<jr> r{{jr::BKISYCD, "00666"},
              {jr::KISYU, "武豊"},
              {jr::KANA, "タケユタカ"},
              {jr::SENEGAHI, "19690315"},
              {jr::HATUMEN, "1987"},
              {jr::TOUZAI, "1"},
              {jr::SHIKAKU, "2"},
              {jr::MINARAI, " "},
              {jr::BKKYUSCD, "00000"},
              {jr::KYUSYA, "武邦彦"},
              {jr::HONSHOU, "1234567"},
              {jr::HHONSHOU, "0"},
              {jr::TOTAL, "100050040200"},
              {jr::HTOTAL, "  1  0  0  3"},
              {jr::RTOTAL, "02000010000080004000"},
              {jr::HRTOTAL, ""}};
    ZJockeyList row(nullptr, r.as<_tagJOCKEYREC>());
    EXPECT_EQ(row.getcode(), "00666");
    EXPECT_EQ(row.getname(), "武豊");
    EXPECT_EQ(row.getkana(), "タケユタカ");
    EXPECT_EQ(row.getage(), 33);
    EXPECT_EQ(row.getbirthday(), "1969年 3月15日");
    EXPECT_EQ(row.getshozokustring(), "関西");
    EXPECT_EQ(row.getstable_l(), "フリー");
    EXPECT_EQ(row.getqualify(), "平地");
    EXPECT_EQ(row.getfirstyear(), "1987年");
    EXPECT_EQ(row.getminarai(), "");
    EXPECT_EQ(row.gethhrplize(), "12億3456万7000円");
    EXPECT_EQ(row.gethhrplizenum(), 1234567);
    EXPECT_EQ(row.gethsrplize(), "0円");
    EXPECT_EQ(row.gethnh(), "100-50-40-200");
    EXPECT_EQ(row.gethns(), "1-0-0-3");
    EXPECT_EQ(row.getrnh(), "2000-1000-800-4000");
    EXPECT_EQ(row.getrns(), "0-0-0-0");
    // This year 101-50-40-203 (394 rides), all years 2000-1000-800-4000.
    EXPECT_EQ(row.getwin1ph(), "25.6％");
    EXPECT_EQ(row.getwin1phnum(), 256);
    EXPECT_EQ(row.getwin2phnum(), 383);
    EXPECT_EQ(row.getwin3ph(), "48.5％") << "484.77 tenths round up";
    EXPECT_EQ(row.getwin1pr(), "25.6％");
    EXPECT_EQ(row.getwin2prnum(), 385);
    EXPECT_EQ(row.getwin3prnum(), 487);

    r.set(jr::BKKYUSCD, "01234").set(jr::MINARAI, "3").set(jr::SHIKAKU, " ").set(jr::TOUZAI, "3");
    EXPECT_EQ(row.getstable_l(), "武邦彦");
    EXPECT_EQ(row.getminarai(), "見習3kg減");
    EXPECT_EQ(row.getqualify(), "資格なし");
    EXPECT_EQ(row.getshozokustring(), "招待");
}

TEST_F(PersonRows, StableCountsAreReadByPosition)
{
    // The stable record writes its count fields left-aligned.
    Rec<st> r{{st::BKYUSCD, "01001"},
              {st::KYUSYA, "藤沢和雄"},
              {st::KANA, "フジサワカズオ"},
              {st::SENEGAHI, "19511222"},
              {st::HATUMEN, "1987"},
              {st::TOUZAI, "2"},
              {st::HONSHOU, "98765"},
              {st::HHONSHOU, "500"},
              {st::TOTAL, "010005003020"},
              {st::HTOTAL, ""},
              {st::RTOTAL, "00100000500003000200"},
              {st::HRTOTAL, "00001"}};
    ZStableList row(nullptr, r.as<_tagSTABLEREC>());
    EXPECT_EQ(row.getcode(), "01001");
    EXPECT_EQ(row.getname(), "藤沢和雄");
    EXPECT_EQ(row.getkana(), "フジサワカズオ");
    EXPECT_EQ(row.getage(), 50);
    EXPECT_EQ(row.getshozokustring(), "関東");
    EXPECT_EQ(row.getfirstyear(), "1987年");
    EXPECT_EQ(row.gethhrplize(), "9876万5000円");
    EXPECT_EQ(row.gethsrplize(), "50万円");
    EXPECT_EQ(row.gethnh(), "10-5-3-20");
    EXPECT_EQ(row.gethns(), "0-0-0-0");
    EXPECT_EQ(row.getrnh(), "100-50-30-200");
    EXPECT_EQ(row.getrns(), "1-0-0-0");
    EXPECT_EQ(row.getwin1ph(), "26.3％");
    EXPECT_EQ(row.getwin1pr(), "26.5％") << "101 of 381";
    EXPECT_EQ(row.getrecord(), r.as<_tagSTABLEREC>());
}

TEST(NameRows, DamSireRowPointsAtItsRecord)
{
    Rec<rec::umadimsire> r{{rec::umadimsire::DAMSIRE, "123"}, {rec::umadimsire::NAME, "ノーザンテースト"}};
    ZDimSireList row(nullptr, r.as<_tagUMADIMSIRE>());
    EXPECT_EQ(row.getcode(), "0000123");
    EXPECT_EQ(row.getname(), "ノーザンテースト");
    EXPECT_EQ(row.getrecord(), r.as<_tagUMADIMSIRE>());
}

TEST(NameRows, EtcNamesByKind)
{
    Rec<rec::umadimsire> coded{{rec::umadimsire::CODE, "1234567"}, {rec::umadimsire::NAME, "ダイナカール"}};
    Rec<rec::namerec> named{{rec::namerec::NAME, "社台ファーム"}};
    for (int kind : {1, 2, 3, 4}) {
        ZEtcNamesList row(nullptr, coded.data(), kind);
        EXPECT_EQ(row.getname(), "ダイナカール") << kind;
        EXPECT_EQ(row.getcode(), "1234567") << kind;
        EXPECT_TRUE(row.iscode()) << kind;
    }
    for (int kind : {5, 6}) {
        ZEtcNamesList row(nullptr, named.data(), kind);
        EXPECT_EQ(row.getname(), "社台ファーム") << kind;
        EXPECT_EQ(row.getcode(), "") << kind;
        EXPECT_FALSE(row.iscode()) << kind;
    }
    for (int kind : {0, 7, 8}) {
        ZEtcNamesList row(nullptr, coded.data(), kind);
        EXPECT_EQ(row.getname(), "") << kind;
        EXPECT_FALSE(row.iscode()) << kind;
    }
    ZEtcNamesList place(nullptr, "日高", qv::format("%03d", 1), 7);
    EXPECT_EQ(place.getname(), "日高");
    EXPECT_EQ(place.getcode(), "001");
    EXPECT_TRUE(place.iscode());
    ZEtcNamesList nameonly(nullptr, "社台ファーム", "", 5);
    EXPECT_FALSE(nameonly.iscode());

    // The copied rows are independent of their record.
    ZEtcNamesList copy(nullptr, coded.data(), 1);
    coded.set(rec::umadimsire::NAME, "別の名");
    EXPECT_EQ(copy.getname(), "ダイナカール");
}

TEST(MeetingDayRow, DateAndMeetings)
{
    using rl = rec::racelistrec;
    using rg = rl::group;
    std::string day(rl::kSize, '\0');
    qv::Record d(day.data());
    d.put(rl::RDATE, "20020406");
    qv::Record g1(day.data() + rl::group_offset(0)), g2(day.data() + rl::group_offset(1));
    g1.put(rg::CODE, "0020020406");
    std::memcpy(g1.at(rg::KAI), "0405", 4);
    g2.put(rg::CODE, "0520020406");
    std::memcpy(g2.at(rg::KAI), "0303", 4);
    g2.put(rg::TOKU15, "ダービー卿チャレンジトロフィー");
    g2.put(rg::GRADE, "2");
    g2.put(rg::JYOKEN1, "00004");
    ZMainraceList row(nullptr, reinterpret_cast<const _tagRACELISTREC *>(day.data()), false);
    EXPECT_EQ(row.getdate(), 20020406);
    EXPECT_EQ(row.getcode(), "20020406");
    ASSERT_EQ(row.getplacecount(), 2) << "a group whose first byte is zero is absent";
    EXPECT_EQ(row.getcode(0), "0020020406");
    EXPECT_EQ(row.getplace(0), "京都") << "the built-in table without code tables";
    EXPECT_EQ(row.getkaisai(0), "４京都５");
    EXPECT_EQ(row.getracename(0), "");
    EXPECT_EQ(row.getcode(1), "0520020406");
    EXPECT_EQ(row.getkaisai(1), "３中山３");
    EXPECT_EQ(row.getracename(1), "ダービー卿チャレンジトロフィーG3") << "the full 30 bytes, then the grade";
    EXPECT_EQ(row.getplace(2), "");
    EXPECT_EQ(row.getcode(-1), "");

    ZMainraceList skipped(nullptr, reinterpret_cast<const _tagRACELISTREC *>(day.data()), true);
    EXPECT_EQ(skipped.getracename(1), "");
}

using CodeTableTexts = qv::test::Installation;

TEST_F(CodeTableTexts, NamesFromTheCodeMasters)
{
    open();
    qv::test::exec("insert into QVKEIRO (KEIROCD, NAIYO) values ('03', '鹿毛')");
    qv::test::exec("insert into QVUMAKI (UMAKICD, NAIYO) values ('01', '(外)')");
    qv::test::exec("insert into QVSANTI (SANTICD, NAIYO) values ('002', '浦河')");
    qv::test::exec("insert into QVBASYO (BASYOCD, NAIYO) values ('10', '大井')");
    qv::test::exec("insert into QVJYOKEN (JYOKEN, NAIYO) values ('00701', '新馬')");
    qv::test::exec("insert into QVJYOHUKA (JYOHUK, NAIYO) values ('03', '指定')");
    reload_code_tables();

    Rec<hr> r = qv::test::sample_horse();
    ZHorseList row(&db, r.as<_tagQVBUMAREC>());
    EXPECT_EQ(row.getcolor(), "鹿毛");
    EXPECT_EQ(row.getsanchi(), "浦河");
    EXPECT_EQ(row.getumakigou(), "") << "code 00 is no mark";
    r.set(hr::UMAKICD, "01");
    EXPECT_EQ(row.getumakigou(), "(外)");
    r.set(hr::KEIROCD, "09");
    EXPECT_EQ(row.getcolor(), "") << "an unknown code";

    Rec<sr> s{{sr::KEIROCD, "03"}, {sr::SANTICD, "002"}};
    ZSireList sire(&db, s.as<_tagSIREREC>());
    EXPECT_EQ(sire.getcolor(), "鹿毛");
    EXPECT_EQ(sire.getsanchi(), "浦河");

    EXPECT_EQ(ZUtil::getclass("00701", 5, true, nullptr), "新馬") << "other codes by their master";
    EXPECT_EQ(ZUtil::getjkfuka1("03"), "指定");

    using rl = rec::racelistrec;
    std::string day(rl::kSize, '\0');
    qv::Record(day.data()).put(rl::RDATE, "20021208");
    qv::Record(day.data() + rl::group_offset(0)).put(rl::group::CODE, "1020021208");
    ZMainraceList m(&db, reinterpret_cast<const _tagRACELISTREC *>(day.data()), true);
    EXPECT_EQ(m.getplace(0), "大井") << "the place master first";
}

} // namespace
