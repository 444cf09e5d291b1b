// The command strings the search classes write from their conditions, in
// both syntaxes: the horse, sire, jockey and stable searches and the detailed
// race search, case by case, and the texts that would add items.
#include "qvmodel/tests/fixture.h"
#include "qvmodel/search/search_commands.h"

#include <string>
#include <vector>

namespace {

using namespace qv::model;

// Holds a builder's return code next to its text, so a test can check that a refused call left the
// text alone.
struct Built {
    int result;
    std::string command;
};

template <class C, class F> Built build(const C &c, Syntax s, F fn)
{
    // The marker stands in the output before the call. A builder that refuses its conditions must
    // leave it there, and an accepted case can't match it, because no table expects this text.
    Built b{0, "<none>"};
    b.result = fn(c, s, b.command);
    return b;
}

// A case of a builder's table: the conditions and the command each syntax
// writes.
template <class C> struct Case {
    const char *name;
    C c;
    const char *immediate, *kept;
};

// Conditions with some fields set.
template <class C, class F> C with(F set)
{
    // Fields the setter doesn't touch keep the defaults of the conditions type, so a case tests
    // its own fields against an otherwise unrestricted search.
    C c;
    set(c);
    return c;
}

// Runs each case through the builder twice, once per syntax. The return code is compared for the
// immediate syntax alone; a refusal in the kept syntax still shows, because the marker from build
// would differ from the expected text.
template <class C, class F> void check(const std::vector<Case<C>> &cases, F fn)
{
    for (const Case<C> &k : cases) {
        Built immediate = build(k.c, Syntax::immediate, fn);
        EXPECT_EQ(immediate.result, 0) << k.name;
        EXPECT_EQ(immediate.command, k.immediate) << k.name;
        EXPECT_EQ(build(k.c, Syntax::kept, fn).command, k.kept) << k.name;
    }
}

// The pairs of the horse search: index 0 main prize money .. 8 top-three rate.
HorseConditions horse_with(int pair, int value, int code)
{
    HorseConditions c;
    // The value comes first and the comparison code second. The cases below fix the codes: 0 no
    // condition, 1 not equal, 2 greater than, 3 at least, 4 less than, 5 at most.
    c.pairs[pair] = {value, code};
    return c;
}

TEST(HorseCommand, CasesInBothSyntaxes)
{
    // Sets are bit masks. Sex 2 has bit 1 set and gives S=1; age 5 has bits 0 and 2 set and gives
    // A=3 and A=5, since age bits count from 3. Pair 0 with code 3 becomes HH>>=100 or HH=100+.
    HorseConditions example;
    example.sex = 2;
    example.age = 5;
    example.pairs[0] = {100, 3};
    // The name item goes in front of the T item, which carries the match kind; without a name, T
    // opens the command.
    HorseConditions latin;
    latin.name = "Abc";
    latin.kind = 3;
    // In the immediate syntax the comparison sign stands before the item's own equals sign, so
    // SH>=5 means greater than 5 and at least 5 would be SH>>=5. The kept syntax puts the sign
    // after the value: 5> and 5+. A mask with every choice set restricts nothing and writes no
    // key, as sex 7 and centre 15 show. Age -128 sets bit 7 and all higher bits, which together
    // give a single A=10+.
    const std::vector<Case<HorseConditions>> cases = {
        {"the example of the search page", example, "T=1&S=1&A=3&A=5&HH>>=100", "T=1&S=1&A=3&A=5&HH=100+"},
        {"no conditions", HorseConditions{}, "T=1", "T=1"},
        {"a Latin name, full-width and small", latin, "N=ａｂｃ&T=3", "N=ａｂｃ&T=3"},
        {"every sex is none", with<HorseConditions>([](auto &c) { c.sex = 7; }), "T=1", "T=1"},
        {"every age from 10 up", with<HorseConditions>([](auto &c) { c.age = -128; }), "T=1&A=10+", "T=1&A=10+"},
        {"ages 3 to 9", with<HorseConditions>([](auto &c) { c.age = 127; }), "T=1&A=3&A=4&A=5&A=6&A=7&A=8&A=9",
         "T=1&A=3&A=4&A=5&A=6&A=7&A=8&A=9"},
        {"10+ once for several high bits", with<HorseConditions>([](auto &c) { c.age = 0x180; }), "T=1&A=10+",
         "T=1&A=10+"},
        {"every centre is none", with<HorseConditions>([](auto &c) { c.centre = 15; }), "T=1", "T=1"},
        {"centres 4 then 1", with<HorseConditions>([](auto &c) { c.centre = 5; }), "T=1&P=1&P=3", "T=1&P=1&P=3"},
        {"marks in their fixed order", with<HorseConditions>([](auto &c) { c.mark = 129; }), "T=1&K=00&K=01",
         "T=1&K=00&K=01"},
        {"colours", with<HorseConditions>([](auto &c) { c.color = 0x81; }), "T=1&C=01&C=08", "T=1&C=01&C=08"},
        {"every colour is none", with<HorseConditions>([](auto &c) { c.color = 0xFF; }), "T=1", "T=1"},
        {"at least 0", horse_with(0, 0, 3), "T=1&HH>>=0", "T=1&HH=0+"},
        {"no comparison", horse_with(0, 100, 0), "T=1", "T=1"},
        {"not equal", horse_with(1, 5, 1), "T=1&HR<>=5", "T=1&HR=5!"},
        {"greater than", horse_with(2, 5, 2), "T=1&SH>=5", "T=1&SH=5>"},
        {"less than", horse_with(3, 5, 4), "T=1&SR<=5", "T=1&SR=5<"},
        {"at most", horse_with(8, 30, 5), "T=1&3<<=30", "T=1&3=30-"},
        {"the texts, breeder before birthplace", with<HorseConditions>([](auto &c) {
             // The assignment order here has no effect on the command; the builder writes the
             // texts in its own fixed order, so the breeder (SSN) precedes the birthplace (SNT)
             // although it is set last.
             c.sire = "父", c.dam = "母", c.stable = "厩舎", c.owner = "馬主", c.birthplace = "浦河",
             c.breeder = "牧場";
         }),
         "T=1&FN=父&MN=母&STN=厩舎&BNS=馬主&SSN=牧場&SNT=浦河", "T=1&FN=父&MN=母&STN=厩舎&BNS=馬主&SSN=牧場&SNT=浦河"},
        {"the dam of the open-by-name message (sets of 0)", with<HorseConditions>([](auto &c) {
             // An empty mask writes no key, just like a full one: sex 0 and sex 7 both give no S
             // item. A caller may therefore pass zeros for sets it doesn't use.
             c.sex = c.age = c.color = c.centre = c.mark = 0;
             c.dam = "スカーレットブーケ";
         }),
         "T=1&MN=スカーレットブーケ", "T=1&MN=スカーレットブーケ"},
    };
    check(cases, horse_command);
}

TEST(HorseCommand, BadArgumentsWriteNothing)
{
    // These conditions must be refused as a whole. Ampersand, equals sign and colon are separators
    // in the command, so a text holding one could change the search instead of being looked for.
    struct Bad {
        const char *name;
        HorseConditions c;
    };
    const std::vector<Bad> cases = {
        {"match kind 5", with<HorseConditions>([](auto &c) { c.kind = 5; })},
        {"match kind 0", with<HorseConditions>([](auto &c) { c.kind = 0; })},
        {"an owner that adds an item", with<HorseConditions>([](auto &c) { c.owner = "A&N=x"; })},
        {"a sire with an equals sign", with<HorseConditions>([](auto &c) { c.sire = "a=b"; })},
        {"a breeder with a colon (another value of the key)",
         with<HorseConditions>([](auto &c) { c.breeder = "a:b"; })},
        {"a birthplace with an ampersand", with<HorseConditions>([](auto &c) { c.birthplace = "&"; })},
    };
    for (const Bad &k : cases)
        for (Syntax s : {Syntax::immediate, Syntax::kept}) {
            // Both syntaxes must refuse alike, with the same code and the output left as it was,
            // so that a caller never runs half a command.
            Built b = build(k.c, s, horse_command);
            EXPECT_EQ(b.result, 1004) << k.name;
            EXPECT_EQ(b.command, "<none>") << k.name;
        }
    // A name goes through the normalisation and becomes full-width.
    HorseConditions name;
    // The horse name needs no refusal, because its separators turn into full-width characters that
    // no longer split items. The texts in the table above are refused instead of converted.
    name.name = "a&b=c:d";
    EXPECT_EQ(build(name, Syntax::kept, horse_command).command, "N=ａ＆ｂ＝ｃ：ｄ&T=1");
}

TEST(SireCommand, Cases)
{
    // Sire masks have limits of their own. Age bit 4 is 4 + 3 = 7, bits 0 to 3 are dropped, and
    // 0x3000, which sets bits 12 and 13, gives A=15+ once. Colour bit 7 is written 08+, where the
    // horse search writes 08. Aptitude bits count from 1: dirt 6 sets bits 1 and 2 and gives D=2
    // and D=3.
    const std::vector<Case<SireConditions>> cases = {
        {"age bit 4 is 7", with<SireConditions>([](auto &c) { c.age = 16; }), "T=1&A=7", "T=1&A=7"},
        {"ages 0 to 3 write nothing", with<SireConditions>([](auto &c) { c.age = 15; }), "T=1", "T=1"},
        {"age 15+ once", with<SireConditions>([](auto &c) { c.age = 0x3000; }), "T=1&A=15+", "T=1&A=15+"},
        {"colour 8 and up", with<SireConditions>([](auto &c) { c.color = 128; }), "T=1&C=08+", "T=1&C=08+"},
        {"every colour is none", with<SireConditions>([](auto &c) { c.color = 255; }), "T=1", "T=1"},
        {"aptitudes", with<SireConditions>([](auto &c) { c.distance = 1, c.dirt = 6, c.heavy = 4; }),
         "T=1&K=1&D=2&D=3&O=3", "T=1&K=1&D=2&D=3&O=3"},
        {"birth year", with<SireConditions>([](auto &c) { c.birthyear = 1990; }), "T=1&AN=1990", "T=1&AN=1990"},
        {"offspring rates", with<SireConditions>([](auto &c) {
             // Index 2 of the rates writes the key 3, the same key as pair 8 of the horse search,
             // with the value again before the comparison code.
             c.rates[2] = {20, 3};
         }),
         "T=1&3>>=20", "T=1&3=20+"},
        {"sire's sire and dam",
         with<SireConditions>([](auto &c) { c.name = "サンデー", c.sire = "ヘイロー", c.dam = "ウィッシング"; }),
         "N=サンデー&T=1&FN=ヘイロー&MN=ウィッシング", "N=サンデー&T=1&FN=ヘイロー&MN=ウィッシング"},
    };
    check(cases, sire_command);
}

TEST(SireCommand, NameItemsFitTheirSlot)
{
    // 62 double-byte characters are 124 bytes: the item keeps 61 of them.
    SireConditions c;
    std::string long_name;
    // The loop makes one character more than fits, so the test sees the cut itself and not just a
    // text of the greatest length.
    for (int i = 0; i < 62; ++i)
        long_name += "ア";
    c.sire = long_name;
    Built b = build(c, Syntax::kept, sire_command);
    // The count in substr is in bytes, so this holds only while the literals are compiled to a
    // two-byte encoding. An even limit of 122 cuts between characters; an odd one would leave half
    // a character at the end.
    EXPECT_EQ(b.command, "T=1&FN=" + long_name.substr(0, 122));
}

TEST(JockeyCommand, Cases)
{
    // Centre 3 sets two bits that share one item, so P=2 must appear once. Age 12288 is 0x3000,
    // bits 12 and 13, the bands 0-20 and 21-25. Age -131072 sets bit 17 and everything above it,
    // which must give one A=41+ and not one item per bit.
    const std::vector<Case<JockeyConditions>> cases = {
        {"centres 1 and 2 are one item", with<JockeyConditions>([](auto &c) { c.centre = 3; }), "T=1&P=2", "T=1&P=2"},
        {"centres 4 and 8", with<JockeyConditions>([](auto &c) { c.centre = 12; }), "T=1&P=1&P=3", "T=1&P=1&P=3"},
        {"age bands 12 and 13", with<JockeyConditions>([](auto &c) { c.age = 12288; }), "T=1&A=0-20&A=21-25",
         "T=1&A=0-20&A=21-25"},
        {"41 and up once", with<JockeyConditions>([](auto &c) { c.age = -131072; }), "T=1&A=41+", "T=1&A=41+"},
        {"wins this year", with<JockeyConditions>([](auto &c) {
             // Three numbers here: the value, the period and the comparison code. Period 1 selects
             // this year's key WNH, and 0, in the next case, the career key WNR.
             c.wins = {30, 1, 3};
         }),
         "T=1&WNH>>=30", "T=1&WNH=30+"},
        {"career wins", with<JockeyConditions>([](auto &c) {
             c.wins = {30, 0, 3};
         }),
         "T=1&WNR>>=30", "T=1&WNR=30+"},
        {"apprentice and qualification 0 are none",
         with<JockeyConditions>([](auto &c) { c.apprentice = 0, c.qualify = 0; }), "T=1", "T=1"},
        {"apprentice before qualification", with<JockeyConditions>([](auto &c) { c.apprentice = 2, c.qualify = 5; }),
         "T=1&M=2&SK=1&SK=3", "T=1&M=2&SK=1&SK=3"},
        {"birth date 0 is none", with<JockeyConditions>([](auto &c) { c.birthday = 0; }), "T=1", "T=1"},
        {"the figures in their order", with<JockeyConditions>([](auto &c) {
             // The period again picks the last letter of the key: rates[0] with 1 writes 1H and
             // rates[1] with 0 writes 2R. The birth date is set first but written after the
             // figures.
             c.birthday = 19690112, c.prizes[2] = {500, 5}, c.rates[0] = {10, 1, 2}, c.rates[1] = {20, 0, 4};
             c.stable = "藤沢";
         }),
         "T=1&H<<=500&1H>=10&2R<=20&AN=19690112&STN=藤沢", "T=1&H=500-&1H=10>&2R=20<&AN=19690112&STN=藤沢"},
        {"a kana name by its reading", with<JockeyConditions>([](auto &c) { c.name = "タケ"; }), "NY=タケ&T=1",
         "NY=タケ&T=1"},
        {"a name with a kanji by its writing", with<JockeyConditions>([](auto &c) { c.name = "武　豊"; }),
         "NK=武豊&T=1", "NK=武豊&T=1"},
    };
    check(cases, jockey_command);
    // Kept out of the table because check expects a result of 0. The stable's name is refused for
    // its ampersand like the free texts of the horse search.
    JockeyConditions bad;
    bad.stable = "a&b";
    EXPECT_EQ(build(bad, Syntax::kept, jockey_command).result, 1004);
}

TEST(StableCommand, Cases)
{
    // Repeated P items are part of the expected text, and the two syntaxes differ in them, so
    // removing duplicates in the builder would break these cases. The age bits have their own
    // offsets too: bit 14 is the band 0-30, while the jockey search starts its bands at bit 12.
    const std::vector<Case<StableConditions>> cases = {
        {"centres 1 and 2", with<StableConditions>([](auto &c) { c.centre = 3; }), "T=1&P=2-3&P=2-3&P=2-3",
         "T=1&P=3&P=2&P=2&P=3"},
        {"centre 1", with<StableConditions>([](auto &c) { c.centre = 1; }), "T=1&P=2-3&P=2-3", "T=1&P=3&P=2&P=3"},
        {"centres 4 and 8", with<StableConditions>([](auto &c) { c.centre = 12; }), "T=1&P=1&P= ", "T=1&P=1&P=0"},
        {"birth date as eight digits", with<StableConditions>([](auto &c) { c.birthday = 19600105; }),
         "T=1&AN=19600105", "T=1&AN=19600105"},
        {"age bands", with<StableConditions>([](auto &c) { c.age = (1 << 14) | (1 << 21) | (1 << 23); }),
         "T=1&A=0-30&A=61-65&A=66+", "T=1&A=0-30&A=61-65&A=66+"},
        {"birth date before the wins", with<StableConditions>([](auto &c) {
             // The birth date comes before the wins here, whereas the jockey command puts it after
             // its figures. The order belongs to each builder and can't be shared between them.
             c.birthday = 19600105, c.wins = {5, 1, 3};
         }),
         "T=1&AN=19600105&WNH>>=5", "T=1&AN=19600105&WNH=5+"},
    };
    check(cases, stable_command);
}

// ---- The detailed race search ------------------------------------------------------------

struct RaceCase {
    const char *name;
    int kind;
    // Held by value, so the table owns it and the conditions can point into the row. The groups
    // below are pointers to locals of the test, and null means that the group is not given.
    _tagZDetailRaceInfo info;
    const _tagZDetailRaceDistEtc *dist;
    const _tagZDetailRaceAgeEtc *age;
    const _tagZDetailRaceBetEtc *bet;
    const _tagZDetailRacePaceEtc *pace;
    int tosu, incidents;
    const char *immediate, *kept;
};

_tagZDetailRaceInfo period(int from, int to, int places, int race)
{
    // Zeroing the whole structure first leaves the meeting and race name parts empty, so a kind 0
    // search has only the date part to go by.
    _tagZDetailRaceInfo i{};
    i.date = {from, to, places, race};
    return i;
}

TEST(RaceCommand, Cases)
{
    // Only the distances and the surface restrict this one: 1 gives B=1, while 63 and the two -1
    // values have every choice set and write nothing.
    const _tagZDetailRaceDistEtc turf_mile{1600, 2000, 1, 63, -1, -1};
    const _tagZDetailRaceDistEtc reversed{2000, 1600, 7, 63, -1, -1};
    // Surface 0 leaves out the B item but not the others: 0x21 sets bits 0 and 5 for C=0 and C=5,
    // 2 gives US=1, and 5 gives MW=0 and MW=2.
    const _tagZDetailRaceDistEtc no_surface{1600, 1600, 0, 0x21, 2, 5};
    // All four ages are set, so no A item follows. 0x180 sets bits 7 and 8, written from 1 as L=8
    // and L=9. The next line is the reverse: ages 1 and 2, and 511 for all nine classes.
    const _tagZDetailRaceAgeEtc graded{15, 0x180};
    const _tagZDetailRaceAgeEtc young{3, 511};
    _tagZDetailRaceBetEtc exacta{};
    exacta.pay[5][0] = 1000, exacta.pay[5][1] = 5000;
    exacta.pay[0][0] = 200; // no upper bound: no condition
    // 4 has bit 2 set and gives H=2, 63 is a full mask without a key, and 0x9 sets bits 0 and 3
    // for J=0 and J=3. These numbers count from 0, unlike the L items.
    const _tagZDetailRacePaceEtc slow{4, 63, 0x9};
    _tagZDetailRaceInfo meeting{};
    // Each end of the span is the place code, the year and two two-digit numbers: 0x10 is place
    // 04, so 04 2002 01 01 runs to 04 2002 05 08. The last 7 is the race, R=07.
    meeting.kaisai = {2002, 0x10, 1, 1, 5, 8, 7};
    _tagZDetailRaceInfo named{};
    named.racename = {"有馬記念", 256};
    const int day = 20030101, end = 20031231;
    // Race numbers and field sizes are padded to two digits, and race values 100 and 101 become
    // R=13 and R=14. Incidents -2 has every bit but bit 0 set, yet ends with one TK=8, so the high
    // bits must share that item.
    const std::vector<RaceCase> cases = {
        {"the example of the search dialog", 0, period(day, end, 0x30, 100), &turf_mile, &graded, nullptr, nullptr, 18,
         0, "TF=20030101&TT=20031231&P=04&P=05&R=13&DF=1600&DT=2000&B=1&L=8&L=9&ts=18",
         "TF=20030101&TT=20031231&P=04&P=05&R=13&DF=1600&DT=2000&B=1&L=8&L=9&ts=18"},
        {"places in place-code order", 0, period(day, end, 0x81, 0), nullptr, nullptr, nullptr, nullptr, 0, 0,
         "TF=20030101&TT=20031231&P=00&P=08", "TF=20030101&TT=20031231&P=00&P=08"},
        {"all places and no place write no key", 0, period(day, end, 1023, 101), nullptr, nullptr, nullptr, nullptr, 0,
         0, "TF=20030101&TT=20031231&R=14", "TF=20030101&TT=20031231&R=14"},
        {"no place bit", 0, period(day, end, 0, 7), nullptr, nullptr, nullptr, nullptr, 5, 0,
         "TF=20030101&TT=20031231&R=07&ts=05", "TF=20030101&TT=20031231&R=07&ts=05"},
        {"a reversed distance writes no keys", 0, period(day, end, 1023, 0), &reversed, &young, nullptr, nullptr, 0, 0,
         "TF=20030101&TT=20031231&A=1&A=2", "TF=20030101&TT=20031231&A=1&A=2"},
        {"surface bits 0, course, inner/outer, turn", 0, period(day, end, 1023, 0), &no_surface, nullptr, nullptr,
         nullptr, 0, 0, "TF=20030101&TT=20031231&DF=1600&DT=1600&C=0&C=5&US=1&MW=0&MW=2",
         "TF=20030101&TT=20031231&DF=1600&DT=1600&C=0&C=5&US=1&MW=0&MW=2"},
        {"payouts with both bounds, pace and going", 0, period(day, end, 1023, 0), nullptr, nullptr, &exacta, &slow, 0,
         0, "TF=20030101&TT=20031231&UF=1000&UT=5000&H=2&J=0&J=3",
         "TF=20030101&TT=20031231&UF=1000&UT=5000&H=2&J=0&J=3"},
        {"incidents are kept items only", 0, period(day, end, 1023, 0), nullptr, nullptr, nullptr, nullptr, 0, 0x204,
         "TF=20030101&TT=20031231", "TF=20030101&TT=20031231&TK=3&TK=8"},
        {"every incident bit in order", 0, period(day, end, 1023, 0), nullptr, nullptr, nullptr, nullptr, 0, -2,
         "TF=20030101&TT=20031231", "TF=20030101&TT=20031231&TK=2&TK=3&TK=4&TK=5&TK=6&TK=7&TK=8"},
        {"a span of meetings", 1, meeting, nullptr, nullptr, nullptr, nullptr, 0, 0, "KF=0420020101&KT=0420020508&R=07",
         "KF=0420020101&KT=0420020508&R=07"},
        {"a graded-race name", 2, named, nullptr, nullptr, nullptr, nullptr, 0, 0, "N=有馬記念&G=0", "N=有馬記念&G=0"},
    };
    for (const RaceCase &k : cases) {
        for (Syntax s : {Syntax::immediate, Syntax::kept}) {
            // The members are filled by position, so a new or moved field in RaceConditions would
            // shift the values after it. The pointer to info stays valid because the row outlives
            // the call.
            RaceConditions c{k.kind, &k.info, k.dist, k.age, k.bet, k.pace, k.tosu, k.incidents};
            std::string command;
            EXPECT_EQ(race_command(c, s, command), 0) << k.name;
            EXPECT_EQ(command, s == Syntax::immediate ? k.immediate : k.kept) << k.name;
        }
    }
}

TEST(RaceCommand, ARaceNameThatAddsItemsIsRefused)
{
    _tagZDetailRaceInfo named{};
    // A race name isn't made full-width as a horse name is, so the separators inside would add a
    // second condition. The call has to refuse it and leave the output untouched.
    named.racename = {"有馬記念&TF=19000101", 256};
    RaceConditions c{2, &named};
    std::string command = "<none>";
    EXPECT_EQ(race_command(c, Syntax::kept, command), 1004);
    EXPECT_EQ(command, "<none>");
}

TEST(RaceCommand, PlaceKeysAndCodes)
{
    EXPECT_EQ(place_keys(0x81), "P=00&P=08") << "place-code order, not bit order";
    EXPECT_EQ(place_keys(1023), "");
    EXPECT_EQ(place_keys(0), "");
    // Every place but bit 0 is set and 08 is the code missing, which shows that bit 0 stands for
    // 08 and that codes don't follow bit numbers. With that bit added the mask is full and gives
    // no keys.
    EXPECT_EQ(place_keys(0x3FF ^ 0x1), "P=00&P=01&P=02&P=03&P=04&P=05&P=06&P=07&P=09");
    EXPECT_EQ(place_code(0x200), "03");
    EXPECT_EQ(place_code(0x3), "") << "not a single bit";
    EXPECT_EQ(place_code(0x400), "");
}

// The birthplace of the sire search is a code of code table 6.
using SireBirthplace = qv::test::Installation;

TEST_F(SireBirthplace, TheCodeOfTheName)
{
    // The order matters: the database must be open before the inserts, and the code tables are
    // reloaded after them so that the builder finds the new names.
    open();
    qv::test::exec("insert into QVSANTI (SANTICD, NAIYO) values ('005', '浦河')");
    qv::test::exec("insert into QVSANTI (SANTICD, NAIYO) values ('300', '遠方')");
    reload_code_tables();
    SireConditions c;
    c.birthplace = "浦河";
    // The code goes into the command with its leading zeros, 005 and not 5.
    EXPECT_EQ(build(c, Syntax::immediate, sire_command).command, "T=1&S=005");
    c.birthplace = "どこでもない";
    // The result differs from the 1004 of a malformed text: the name is well formed but has no
    // code, and leaving the item out would widen the search to every birthplace.
    EXPECT_EQ(build(c, Syntax::kept, sire_command).result, -1) << "no code: nothing to search";
    c.birthplace = "遠方";
    // This name does have a code in the table, 300, but it lies outside the accepted range, so the
    // result is the same as for an unknown name.
    EXPECT_EQ(build(c, Syntax::kept, sire_command).result, -1) << "only codes 0 to 255";
}

} // namespace
