// Runners from runner results, race cards and past runs: their members,
// the absent-value rules, copies, and what they look up on demand.
#include "qvmodel/tests/fixture.h"
#include "qvmodel/objects/ZRaceHorse.h"

#include <string>

namespace {

using qv::test::Rec;
using rh = qv::base::rec::racerhrec;
using dh = qv::base::rec::racedhrec;
using rd = qv::base::rec::racedrec;

// The winner of 中山 2002-04-06 race 11.
Rec<rh> winner()
{
    // A full result record with its values as column texts: "-04" is a signed weight change,
    // "00023" odds in tenths. Each call builds a fresh record, and tests overwrite single fields
    // with set(), so a value changed here shifts the expectations of several tests.
    return {{rh::DATAFLG, "1"},
            {rh::RACECD, "052002040611"},
            {rh::NE, "2002"},
            {rh::KAI, "3"},
            {rh::KAISAI, "3"},
            {rh::TOKU15, "ダービー卿チャレンジＴ"},
            {rh::GRADE, "2"},
            {rh::NSEIGEN, "4"},
            {rh::JYOKEN1, "00004"},
            {rh::SHIBADA, "1"},
            {rh::USA, "1"},
            {rh::KYORI, "1600"},
            {rh::TOSU, "16"},
            {rh::PACE, "1"},
            {rh::BABA, "1"},
            {rh::WAKBAN, "3"},
            {rh::UMABAN, "5"},
            {rh::UMACD, "1998101"},
            {rh::KBAMEI, "サクラローレル"},
            {rh::SEIBET, "0"},
            {rh::NENREI, "5"},
            {rh::BLINK, "1"},
            {rh::KINRYO, "575"},
            {rh::BATAI, "486"},
            {rh::ZOUGEN, "-04"},
            {rh::SPSISU, "105"},
            {rh::BKISYCD, "00666"},
            {rh::KISYU, "横山典弘"},
            {rh::BKISYU, "横山典"},
            {rh::TOUZAI, "2"},
            {rh::KISYOZOK, "05"},
            {rh::BKKYUSCD, "00000"},
            {rh::KAWARIF, "1"},
            {rh::BKYUSCD, "01001"},
            {rh::KYUSYA, "境勝太郎"},
            {rh::BKYUSYA, "境"},
            {rh::KYSYOZOK, "05"},
            {rh::RTMKMM, "2"},
            {rh::BYOSO, "0"},
            {rh::YOSO, "3"},
            {rh::NINKI, "1"},
            {rh::ODDS, "00023"},
            {rh::CYAKJUN, "01"},
            {rh::KTIME, "1334"},
            {rh::TIMESA, "-02"},
            {rh::UZENH3, "350"},
            {rh::UKOUH3, "345"},
            {rh::TUKA1, "3"},
            {rh::TUKA2, "3"},
            {rh::TUKA3, "42"},
            {rh::TUKA4, "2"},
            {rh::ITID4, "3"},
            {rh::TKKFLG, "1"},
            {rh::TKYAJIR, "4"},
            {rh::TKZF, "馬なり余力"},
            {rh::BM1OR2, "タイキシャトル"},
            {rh::SYUBOCD, "0001234"},
            {rh::FNAME, "Rainbow Quest"}};
}

TEST(RunnerOfAResult, Members)
{
    Rec<rh> r = winner();
    // The null database shows that the constructor fills these members from the record alone.
    ZRaceHorse h(nullptr, r.as<_tagRACERHREC>());
    EXPECT_EQ(h.horsecode, "1998101");
    EXPECT_EQ(h.horsename, "サクラローレル");
    EXPECT_EQ(h.seirei, "牡5");
    EXPECT_EQ(h.racecode, "052002040611");
    // Date and race number are cut from the race code: 05, 20020406, 11.
    EXPECT_EQ(h.racedate, 20020406);
    EXPECT_EQ(h.raceno, 11);
    // Meeting and day stand in full-width digits around the place name, which comes from the
    // leading 05 of the race code.
    EXPECT_EQ(h.kaisai, "３中山３");
    EXPECT_EQ(h.racename, "ダービー卿チャレンジＴG3");
    EXPECT_EQ(h.classtext, "G3");
    // The grade decides the class: condition 00004 alone gives class 4, grade 2 raises it to 5,
    // shown as G3. classsort is the same number padded to five characters.
    EXPECT_EQ(h.raceclass, 5);
    EXPECT_EQ(h.classsort, "00005");
    EXPECT_EQ(h.babatext, "稍");
    EXPECT_EQ(h.baba, 1);
    EXPECT_EQ(h.sibada, "芝");
    EXPECT_EQ(h.coursetext, "芝");
    EXPECT_EQ(h.lr, "左");
    EXPECT_EQ(h.distance, 1600);
    EXPECT_EQ(h.tosu, 16);
    EXPECT_EQ(h.pace, "Ｍ");
    EXPECT_EQ(h.waku, 3);
    EXPECT_EQ(h.umaban, 5);
    EXPECT_EQ(h.ninki, 1);
    EXPECT_EQ(h.odds, 23);
    EXPECT_EQ(h.chakujun, 1);
    EXPECT_EQ(h.chakutext, "１");
    EXPECT_EQ(h.remarks, "");
    EXPECT_EQ(h.time, 1334);
    EXPECT_EQ(h.timesa, -2);
    EXPECT_EQ(h.chakusa, "");
    EXPECT_EQ(h.index, 105);
    EXPECT_EQ(h.tuka[0], 3);
    // Corner position 42 is above the field of sixteen, so the value must not be clamped to the
    // runner count.
    EXPECT_EQ(h.tuka[2], 42) << "the wide mark is kept";
    EXPECT_EQ(h.tuka[3], 2);
    EXPECT_EQ(h.itidori, "外");
    EXPECT_EQ(h.itidoricode, 3);
    EXPECT_EQ(h.zen3f, 350);
    EXPECT_EQ(h.kou3f, 345);
    EXPECT_EQ(h.training, 4);
    // The training line is the raw stretch of 117 bytes from TKKFLG on, not a trimmed text, so a
    // change in the record layout there changes this member too.
    EXPECT_EQ(h.trainingline, r.bytes().substr(static_cast<std::size_t>(rh::TKKFLG.off), 117));
    EXPECT_EQ(h.kinryo, 575);
    EXPECT_EQ(h.batai, 486);
    EXPECT_EQ(h.zougen, -4);
    EXPECT_EQ(h.blinker, 1);
    // Mark codes are stored one higher, which leaves 0 for a runner without a mark.
    EXPECT_EQ(h.mark, 1) << "mark code 0 is the first mark";
    EXPECT_EQ(h.honshi, 1);
    EXPECT_EQ(h.shutsuba, 4);
    EXPECT_EQ(h.jockeycode, "00666");
    EXPECT_EQ(h.jockeyname, "横山典弘");
    EXPECT_EQ(h.jockeyshort, "横山典");
    // touzai keeps the character of the record, not its number.
    EXPECT_EQ(h.touzai, '2');
    EXPECT_EQ(h.jockeyaffiliation, "05");
    EXPECT_EQ(h.jockeystable, "00000");
    EXPECT_EQ(h.jockeychange, 1);
    EXPECT_EQ(h.jockeymark, 1);
    EXPECT_EQ(h.stablecode, "01001");
    EXPECT_EQ(h.stablename, "境勝太郎");
    EXPECT_EQ(h.stableshort, "境");
    EXPECT_EQ(h.stableregion, "(南)");
    EXPECT_EQ(h.prefix, 1);
    EXPECT_EQ(h.centre, 2);
    EXPECT_EQ(h.centremark, "(南)");
    EXPECT_EQ(h.sirecode, "0001234");
    EXPECT_EQ(h.sirename, "Rainbow Quest");
    EXPECT_EQ(h.getsirename(), "Rainbow Quest") << "no lookup when the record has the name";
}

TEST(RunnerOfAResult, AbsentValues)
{
    Rec<rh> r = winner();
    // Blanks out fields of a complete record, so each expectation below shows the value a member
    // takes when just its source is empty.
    r.set(rh::ZOUGEN, "")
        .set(rh::ITID4, "")
        .set(rh::JYOKEN1, "")
        .set(rh::GRADE, "")
        .set(rh::BABA, "")
        .set(rh::ODDS, "");
    r.set(rh::KTIME, "").set(rh::BATAI, "").set(rh::TKYAJIR, "").set(rh::RTMKMM, "").set(rh::KYSYOZOK, "");
    r.set(rh::BYOSO, "").set(rh::BLINK, "").set(rh::KAWARIF, "").set(rh::NINKI, "").set(rh::TIMESA, "");
    ZRaceHorse h(nullptr, r.as<_tagRACERHREC>());
    // Zero would be a real answer here, as "000" means an unchanged weight; hence 999 for a change
    // that is not known.
    EXPECT_EQ(h.zougen, 999) << "not announced";
    EXPECT_EQ(h.itidoricode, 999);
    EXPECT_EQ(h.itidori, "");
    // Class 0 is a real class (newcomers and maidens), so a missing one is -1. classsort formats
    // it to five characters with the sign, "-0001".
    EXPECT_EQ(h.raceclass, -1);
    EXPECT_EQ(h.classsort, "-0001");
    EXPECT_EQ(h.classtext, "");
    EXPECT_EQ(h.baba, -1);
    EXPECT_EQ(h.babatext, "");
    EXPECT_EQ(h.odds, 0);
    EXPECT_EQ(h.time, 0);
    EXPECT_EQ(h.timesa, 0);
    EXPECT_EQ(h.batai, 0);
    EXPECT_EQ(h.training, 0);
    EXPECT_EQ(h.stableregion, "") << "no place, no parentheses";
    EXPECT_EQ(h.prefix, 0);
    EXPECT_EQ(h.centre, 0);
    EXPECT_EQ(h.centremark, "");
    EXPECT_EQ(h.mark, 0);
    EXPECT_EQ(h.blinker, 0);
    EXPECT_EQ(h.jockeymark, 0);
    EXPECT_EQ(h.ninki, 0);
    EXPECT_EQ(h.racename, "ダービー卿チャレンジＴ") << "named, no class";

    // The centre code RTMKMM is still blank, so the region can only come from the affiliation.
    r.set(rh::KYSYOZOK, "08");
    EXPECT_EQ(ZRaceHorse(nullptr, r.as<_tagRACERHREC>()).stableregion, "(札幌)") << "the affiliation's place";
}

TEST(RunnerOfAResult, PlacesAndIncidents)
{
    // CYAKJUN gives the finishing place and CYAKFUK an incident code. Codes 31 to 35 come without
    // a place and give a one-character text and a remark. 36 keeps place 5 but circles it and adds
    // a remark, while 37 leaves text and remark as for a plain third. Places below ten are written
    // in full-width, 12 in half-width digits.
    struct Case {
        const char *cyakjun, *cyakfuk;
        int place;
        const char *text, *remarks;
    } cases[] = {
        {"01", "  ", 1, "１", ""},         {"12", "  ", 12, "12", ""},        {"05", "36", 5, "⑤", "降着"},
        {"03", "37", 3, "３", ""},         {"  ", "31", 0, "落", "落馬"},     {"  ", "32", 0, "失", "失格"},
        {"  ", "33", 0, "止", "競走中止"}, {"  ", "34", 0, "消", "出走取消"}, {"  ", "35", 0, "外", "競走除外"},
        {"  ", "  ", 0, "", ""},
    };
    for (const Case &c : cases) {
        // A fresh record for each case keeps the codes of one case out of the next.
        Rec<rh> r = winner();
        r.set(rh::CYAKJUN, c.cyakjun).set(rh::CYAKFUK, c.cyakfuk);
        ZRaceHorse h(nullptr, r.as<_tagRACERHREC>());
        EXPECT_EQ(h.chakujun, c.place) << c.cyakjun << "/" << c.cyakfuk;
        EXPECT_EQ(h.chakutext, c.text) << c.cyakjun << "/" << c.cyakfuk;
        EXPECT_EQ(h.remarks, c.remarks) << c.cyakjun << "/" << c.cyakfuk;
    }
}

TEST(RunnerOfAResult, OddsMarginsAndWeightChanges)
{
    // Odds come in two spellings: plain digits are tenths already, while a text with a point is in
    // units. " 12.3" gives 123, and "  5." gives 50 because the missing decimal counts as zero.
    // Blank gives 0, meaning no odds.
    struct Odds {
        const char *field;
        int tenths;
    } odds[] = {{"00023", 23}, {" 12.3", 123}, {"123.4", 1234}, {"  5.", 50}, {"01234", 1234}, {"     ", 0}};
    for (const Odds &o : odds) {
        Rec<rh> r = winner();
        r.set(rh::ODDS, o.field);
        EXPECT_EQ(ZRaceHorse(nullptr, r.as<_tagRACERHREC>()).odds, o.tenths) << '"' << o.field << '"';
    }
    // The sign has to stand in the first character: "+12" is 12, but " +2" counts as not known and
    // gives 999, like a blank field.
    struct Change {
        const char *field;
        int change;
    } changes[] = {{"+12", 12}, {"-06", -6}, {"000", 0}, {" +2", 999}, {"   ", 999}};
    for (const Change &c : changes) {
        Rec<rh> r = winner();
        r.set(rh::ZOUGEN, c.field);
        EXPECT_EQ(ZRaceHorse(nullptr, r.as<_tagRACERHREC>()).zougen, c.change) << '"' << c.field << '"';
    }
    Rec<rh> r = winner();
    // The margin joins whole lengths and a fraction code: "01" gives 1, and code 3 gives 1/2.
    r.set(rh::CYAKUS1, "01").set(rh::CYAKUS2, "3");
    EXPECT_EQ(ZRaceHorse(nullptr, r.as<_tagRACERHREC>()).chakusa, "1 1/2");
}

TEST(RunnerOfACard, MembersFromTheRunnerAndTheHeader)
{
    // The runner record has no distance, field size or class among its values; those come from the
    // header record below, which carries the same race code.
    Rec<dh> u{{dh::RACECD, "002002040601"},
              {dh::WAKBAN, "1"},
              {dh::UMABAN, "2"},
              {dh::UMACD, "2000123"},
              {dh::KBAMEI, "テイエムオーシャン"},
              {dh::SEIBET, "1"},
              {dh::NENREI, "3"},
              {dh::KINRYO, "540"},
              {dh::BKISYCD, "00777"},
              {dh::KISYU, "本田優"},
              {dh::BKISYU, "本田"},
              {dh::TOUZAI, "1"},
              {dh::MINARAI, "1"},
              {dh::BKYUSCD, "00302"},
              {dh::KYUSYA, "西浦勝一"},
              {dh::RTMKMM, "1"},
              {dh::BYOSO, "9"},
              {dh::RATING, "95"}};
    Rec<rd> race{{rd::RACECD, "002002040601"}, {rd::NE, "2002"},       {rd::KAI, "4"},     {rd::KAISAI, "05"},
                 {rd::NSEIGEN, "2"},           {rd::JYOKEN1, "00001"}, {rd::SHIBADA, "0"}, {rd::USA, "0"},
                 {rd::KYORI, "1800"},          {rd::TOSU, "14"},       {rd::PACE, "2"}};
    // The runner supplies horse, jockey and stable, and the header the facts of the race.
    ZRaceHorse h(nullptr, u.as<_tagRACEDHREC>(), race.as<_tagRACEDREC>());
    EXPECT_EQ(h.horsecode, "2000123");
    EXPECT_EQ(h.horsename, "テイエムオーシャン");
    EXPECT_EQ(h.seirei, "牝3");
    EXPECT_EQ(h.racecode, "002002040601");
    EXPECT_EQ(h.racedate, 20020406);
    EXPECT_EQ(h.raceno, 1);
    EXPECT_EQ(h.kaisai, "４京都５");
    // The header has no race name, so one is built from age limit 2 (３歳) and condition 00001 (新馬).
    EXPECT_EQ(h.racename, "３歳新馬");
    EXPECT_EQ(h.classtext, "新馬");
    EXPECT_EQ(h.raceclass, 0);
    EXPECT_EQ(h.sibada, "ダ");
    EXPECT_EQ(h.lr, "右");
    EXPECT_EQ(h.distance, 1800);
    EXPECT_EQ(h.tosu, 14);
    EXPECT_EQ(h.pace, "Ｓ");
    EXPECT_EQ(h.waku, 1);
    EXPECT_EQ(h.umaban, 2);
    EXPECT_EQ(h.kinryo, 540);
    EXPECT_EQ(h.mark, 10) << "mark code 9 is 消";
    EXPECT_EQ(h.minarai, '1');
    EXPECT_EQ(h.centre, 1);
    EXPECT_EQ(h.centremark, "(栗)");
    EXPECT_EQ(h.rating, "95");
    // Nothing a card does not have.
    EXPECT_EQ(h.chakujun, 0);
    EXPECT_EQ(h.chakutext, "");
    EXPECT_EQ(h.baba, -1);
    EXPECT_EQ(h.batai, 0);
    EXPECT_EQ(h.zougen, 999);
    EXPECT_EQ(h.itidoricode, 999);
    EXPECT_EQ(h.time, 0);
    EXPECT_EQ(h.odds, 0);
    EXPECT_EQ(h.shutsuba, 0);

    // Without a header the race is known by its code only.
    ZRaceHorse bare(nullptr, u.as<_tagRACEDHREC>(), nullptr);
    // Date and race number can still be cut from the runner's own race code; the name needs the
    // header.
    EXPECT_EQ(bare.racecode, "002002040601");
    EXPECT_EQ(bare.racedate, 20020406);
    EXPECT_EQ(bare.raceno, 1);
    EXPECT_EQ(bare.racename, "");

    // The normal runner count must be blank for the other field of the same record to be read.
    race.set(rd::TOSU, "  ").set(qv::base::rec::specialrace::TOSU, "23");
    EXPECT_EQ(ZRaceHorse(nullptr, u.as<_tagRACEDHREC>(), race.as<_tagRACEDREC>()).tosu, 23)
        << "a special registration's count of nominations";
}

TEST(RunnerCopies, EmptyFilledByAssignmentAndCopied)
{
    // An empty runner already holds the absent values, 999 and -1 rather than 0, so it can be read
    // before anything is assigned.
    ZRaceHorse empty(nullptr);
    EXPECT_EQ(empty.horsecode, "");
    EXPECT_EQ(empty.zougen, 999);
    EXPECT_EQ(empty.raceclass, -1);
    EXPECT_EQ(empty.itidoricode, 999);
    EXPECT_EQ(empty.get_rcomment(), "") << "no race, no lookup";

    Rec<rh> r = winner();
    // On the heap, so that the source can be destroyed before its copies are read. One copy is
    // made by assignment over an existing object, the other by the copy constructor.
    auto *source = new ZRaceHorse(nullptr, r.as<_tagRACERHREC>());
    empty = *source;
    ZRaceHorse copy(*source);
    delete source;
    for (const ZRaceHorse *h : {&empty, &copy}) {
        EXPECT_EQ(h->horsename, "サクラローレル");
        EXPECT_EQ(h->racename, "ダービー卿チャレンジＴG3");
        // Arrays and the long raw training text have to be copied as well as the names.
        EXPECT_EQ(h->tuka[2], 42);
        EXPECT_EQ(h->trainingline.size(), 117u);
    }
}

// Stores the first three of one race in QVSEI2, so a runner's rival can be found in the database.
class RunnerLookups : public qv::test::Installation {
protected:
    void SetUp() override
    {
        qv::test::Installation::SetUp();
        open();
        // Each text supplies horse code and name, place, jockey code and name, and stable code and
        // name, in the order of the columns from UMACD to KYUSYA. The weight change is not among
        // the columns.
        for (const char *row : {"'1998101', 'サクラローレル', '01', '00666', '横山典弘', '01001', '境勝太郎'",
                                "'1997202', 'タイキシャトル', '02', '00777', '岡部幸雄', '01002', '藤沢和雄'",
                                "'1997303', 'ジェニュイン', '03', '00888', '蛯名正義', '01003', '松山康久'"})
            qv::test::exec(std::string("insert into QVSEI2 (DATAFLG, RACECD, NE, KAI, BASYOCD, KAISAI, RACE, "
                                       "UMACD, KBAMEI, CYAKJUN, BKISYCD, KISYU, BKYUSCD, KYUSYA, TOKU15, "
                                       "NSEIGEN, JYOKEN1, GRADE, SHIBADA, KYORI, TOSU, NEGAHI) values ('1', "
                                       "'052002040611', 2002, '03', '05', '03', '11', ") +
                           row + ", 'ダービー卿チャレンジＴ', '4', '00004', '2', '1', 1600, 16, 20020406)");
    }
};

TEST_F(RunnerLookups, WinnerOrSecond)
{
    Rec<rh> r = winner();
    // This runner is built from the record, not from the table; the race code and its place lead
    // to the stored rival.
    ZRaceHorse won(&db, r.as<_tagRACERHREC>());
    EXPECT_EQ(won.geth1code(), "1997202") << "the winner's rival is the second";
    EXPECT_EQ(won.geth1name(), "タイキシャトル");
    EXPECT_EQ(won.getj1code(), "00777");
    EXPECT_EQ(won.getj1name(), "岡部幸雄");
    EXPECT_EQ(won.gets1code(), "01002");
    EXPECT_EQ(won.gets1name(), "藤沢和雄");

    // For a runner that did not win, the rival is the winner, so the answer moves from the second
    // horse to the first.
    r.set(rh::UMACD, "1997303").set(rh::CYAKJUN, "03");
    ZRaceHorse third(&db, r.as<_tagRACERHREC>());
    EXPECT_EQ(third.geth1code(), "1998101");
    EXPECT_EQ(third.getj1name(), "横山典弘");

    // A race whose runners are not stored: the name the run carries.
    r.set(rh::RACECD, "052002040612");
    // The stored race ends in 11 and this one in 12, so the code stays empty, while the name falls
    // back to BM1OR2 of the record.
    ZRaceHorse other(&db, r.as<_tagRACERHREC>());
    EXPECT_EQ(other.geth1code(), "");
    EXPECT_EQ(other.geth1name(), "タイキシャトル");
}

TEST_F(RunnerLookups, PastRunsOfAHorse)
{
    // runs holds the bytes that rows looks into, so it must be declared first and outlive rows and
    // the cast pointer below.
    qv::Block runs(get_uma_race2code("1997202"));
    qv::Records<const rh> rows(runs);
    // The next statement reads row 0, so the test must stop here when the query finds nothing.
    ASSERT_EQ(rows.size(), 1);
    ZRaceHorse h(&db, reinterpret_cast<const _tagRACERHREC *>(rows[0].data()));
    EXPECT_EQ(h.horsename, "タイキシャトル");
    EXPECT_EQ(h.chakujun, 2);
    EXPECT_EQ(h.chakutext, "２");
    EXPECT_EQ(h.racename, "ダービー卿チャレンジＴG3");
    EXPECT_EQ(h.kaisai, "３中山３");
    EXPECT_EQ(h.jockeyname, "岡部幸雄");
    // The fixture's insert leaves the weight change out, and a column without a value reads as not
    // known.
    EXPECT_EQ(h.zougen, 999);
    EXPECT_EQ(h.distance, 1600);
}

TEST_F(RunnerLookups, CommentsMemosAndSire)
{
    // The stored text ends in two blanks, which get_rcomment() drops.
    qv::test::exec("insert into QVKKCOM (RACECD, UMACD, KKCOM, MKDATE) values ('052002040611', '1998101', "
                   "'直線で抜け出した  ', 20020406)");
    qv::test::exec("insert into QVJCOM (RACECD, UMACD, JCOM, MKDATE) values ('052002040611', '1998101', "
                   "'次は安田記念', 20020406)");
    qv::test::exec("insert into QVSIRE (SYUBOCD, TBAMEI, MKDATE) values ('0004321', 'サンデーサイレンス', 20020101)");
    Rec<rh> r = winner();
    // A blank name with a known sire code forces the lookup in QVSIRE.
    r.set(rh::SYUBOCD, "0004321").set(rh::FNAME, "");
    ZRaceHorse h(&db, r.as<_tagRACERHREC>());
    EXPECT_EQ(h.get_rcomment(), "直線で抜け出した");
    EXPECT_EQ(h.get_rmemo(), "次は安田記念");
    // The constructor does not look the sire up: the member stays empty until getsirename()
    // fetches the name and stores it.
    EXPECT_EQ(h.sirename, "");
    EXPECT_EQ(h.getsirename(), "サンデーサイレンス");
    EXPECT_EQ(h.sirename, "サンデーサイレンス") << "kept for the next reader";

    // Same race, but a horse without comment rows: the texts are empty, and the check below shows
    // that this is no error.
    r.set(rh::UMACD, "1997202");
    ZRaceHorse none(&db, r.as<_tagRACERHREC>());
    EXPECT_EQ(none.get_rcomment(), "");
    EXPECT_EQ(none.get_rmemo(), "");
    EXPECT_EQ(db.geterrorcode(), 0);
}

} // namespace
