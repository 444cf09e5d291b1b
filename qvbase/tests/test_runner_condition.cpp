// The condition tests of race-card runners on a small race card: the horse,
// sire, jockey and stable conditions, the past-results test and the comment
// keywords.
#include "qvbase/tests/race_fixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using qv::test::Block;
using namespace race_fixture;
using dh = qv::base::rec::racedhrec;
using hc = qv::base::rec::horsecondrec;
using sc = qv::base::rec::sirecondrec;
using jc = qv::base::rec::jockeycondrec;
using tc = qv::base::rec::stablecondrec;
using rc = qv::base::rec::resultcondrec;
using cm = qv::base::rec::commentrec;

using Results = std::vector<int>;

// The value is copied as raw bytes, so the field's offset need not be aligned for an integer.
// f.width is not looked at: the field must have room for four bytes.
template <class Record> void set_word(Record &r, qv::base::rec::Field f, std::int32_t v)
{
    std::memcpy(r.bytes + f.off, &v, sizeof v);
}

// The field is cleared to its full width first, so a shorter text is followed by zero bytes. The
// copy takes v.size() bytes without a terminator, so v must not be longer than f.width or it would
// run into the next field.
template <class Record> void set_text(Record &r, qv::base::rec::Field f, const std::string &v)
{
    std::memset(r.bytes + f.off, 0, static_cast<std::size_t>(f.width));
    std::memcpy(r.bytes + f.off, v.data(), v.size());
}

// An all-zero record is the neutral start of a case: the "nothing set" cases show that it passes
// all four runners. A test then sets only the fields it is about.
template <class Record> Record zero()
{
    Record r;
    std::memset(&r, 0, sizeof r);
    return r;
}

// The digits agree with the columns stored beside the code in SetUp: 05 for BASYOCD, 2002 for NE,
// 12 for GA, 08 for HI and 11 for RACE. Change both together.
const char *const kCard = "052002120811";

// Four runners: 1 of Ritto with a marked horse, 2 of Miho south, 3 of Miho
// north, 4 of another centre whose horse is not stored.
class RunnerConditions : public qv::test::Database {
protected:
    void SetUp() override
    {
        qv::test::Database::SetUp();
        insert("QVSANTI", {{"SANTICD", "'001'"}, {"NAIYO", text("日高")}});
        insert("QVSANTI", {{"SANTICD", "'002'"}, {"NAIYO", text("浦河")}});
        ASSERT_EQ(init_code_table(get_data_path()), 0);
        insert("QVDEN1", {{"RACECD", text(kCard)},
                          {"NE", "2002"},
                          {"GA", "12"},
                          {"HI", "8"},
                          {"BASYOCD", "'05'"},
                          {"RACE", "'11'"}});
        // All members but horse are SQL fragments that bring their own quotes, so a missing value
        // can be given as a bare NULL. horse is a plain code that text() quotes.
        struct Runner {
            const char *horse, *mark, *centre, *touzai, *minarai, *jockey, *stable;
        };
        const Runner runners[] = {
            {"1000001", "'12'", "'1'", "'1'", "'1'", "'00101'", "'01001'"},
            {"1000002", "NULL", "'2'", "'2'", "NULL", "'00102'", "'01002'"},
            {"1000003", "'00'", "'3'", "'3'", "'3'", "'00103'", "'01003'"},
            {"1000009", "'05'", "NULL", "NULL", "'2'", "'00104'", "'01004'"},
        };
        // A braced list is evaluated from left to right, so ++number for UMABAN is done before
        // WAKBAN reads number: both are 1 for the first runner and 4 for the last.
        int number = 0;
        for (const Runner &r : runners)
            insert("QVDEN2", {{"RACECD", text(kCard)},
                              {"UMACD", text(r.horse)},
                              {"UMABAN", std::to_string(++number)},
                              {"WAKBAN", std::to_string(number)},
                              {"UMAKICD", r.mark},
                              {"RTMKMM", r.centre},
                              {"TOUZAI", r.touzai},
                              {"MINARAI", r.minarai},
                              {"BKISYCD", r.jockey},
                              {"BKYUSCD", r.stable}});
        // Some values are shared so that one condition can pass two runners: 1 and 2 have the same
        // sire name, 1 and 3 the same owner. The third horse's sire code 2000009 has no row in
        // QVSIRE, so a sire condition that is set fails for it.
        horse("1000001", "'01'", "サンデー", "母一", "馬主Ａ", "'001'", "2000001");
        horse("1000002", "'08'", "サンデー", "母二", "馬主Ｂ", "'002'", "2000002");
        horse("1000003", "'09'", "ブライアン", "母三", "馬主Ａ", "NULL", "2000009");
        // TKYO, TOMO and TDAT hold a digit while the conditions on them are bit masks: digit 1 is
        // matched by 1, digit 2 by 2 and digit 3 by 4. TDAT 3 therefore passes a DIRT mask of 4,
        // and TOMO 2 a HEAVY mask of 2.
        insert("QVSIRE", {{"SYUBOCD", "'2000001'"},
                          {"TBAMEI", text("サンデー")},
                          {"KEIROCD", "'03'"},
                          {"SANTICD", "'002'"},
                          {"TKYO", "'1'"},
                          {"TOMO", "'2'"},
                          {"TDAT", "'3'"},
                          {"TTBAMEI", text("ヘイロー")},
                          {"THBAMEI", text("ウィッシング")}});
        // This sire shares TTBAMEI with the first but not THBAMEI, which tells the two name
        // conditions apart. Its NULL in TDAT is the case of a sire without the aptitude.
        insert("QVSIRE", {{"SYUBOCD", "'2000002'"},
                          {"TBAMEI", text("サンデー二")},
                          {"KEIROCD", "'10'"},
                          {"TKYO", "'3'"},
                          {"TOMO", "'1'"},
                          {"TDAT", "NULL"},
                          {"TTBAMEI", text("ヘイロー")},
                          {"THBAMEI", text("別の母")}});
        // The card is read after the rows are in place, because the tests work on this loaded
        // block and not on the QVDEN2 rows themselves.
        card = get_denmah2code(kCard, nullptr);
        ASSERT_NE(card, nullptr);
        // each() steps over exactly four records. A card of another size must stop the set-up
        // here, before runner() can point past the block.
        ASSERT_EQ(get_rec_size(card), 4);
    }
    void TearDown() override
    {
        release_data(card);
        qv::test::Database::TearDown();
    }
    // coat and birthplace go into the statement as they come, so callers pass a quoted literal or
    // NULL. The other arguments are bare values that text() quotes.
    static void horse(const char *code, const char *coat, const char *sire, const char *dam, const char *owner,
                      const char *birthplace, const char *sire_code)
    {
        insert("QVHORSE", {{"UMACD", text(code)},
                           {"KBAMEI", text(std::string("馬") + code)},
                           {"KEIROCD", coat},
                           {"FNAME", text(sire)},
                           {"MNAME", text(dam)},
                           {"BANUSI", text(owner)},
                           {"SANTICD", birthplace},
                           {"SYUBOCD", text(sire_code)}});
    }
    // The index counts from zero, so runner(0) is horse number 1. The pointer leads into card and
    // is valid until TearDown releases it; callers must not release it themselves.
    const char *runner(int i) const { return static_cast<const char *>(card) + i * dh::kSize; }
    // Entry i of the result belongs to runner(i). The raw return values are kept, so a failure of
    // -1 shows up as a mismatch and is not mistaken for a 0.
    template <class Record, class Test> Results each(const Record &r, Test test) const
    {
        Results out;
        for (int i = 0; i < 4; ++i)
            out.push_back(test(runner(i), &r));
        return out;
    }
    void *card = nullptr;
};

TEST_F(RunnerConditions, HorseConditions)
{
    struct Case {
        const char *name;
        std::function<void(_tagHORSECONDREC &)> set;
        Results want;
    };
    // The affiliation is a mask over RTMKMM: 4 takes the 1 of the first runner, 3 takes both 2 and
    // 3. In the last case the sire name passes runners 1 and 2 and the coat passes 2 and 3, so
    // only runner 2 is left.
    const Case cases[] = {
        {"nothing set passes every runner, the one without a horse too", [](auto &) {}, {1, 1, 1, 1}},
        {"-1 and every bit mean any value",
         [](auto &r) {
             set_word(r, hc::AFFILIATION, -1);
             set_word(r, hc::MARKS, 255);
             set_word(r, hc::COAT, 255);
         },
         {1, 1, 1, 1}},
        {"Ritto", [](auto &r) { set_word(r, hc::AFFILIATION, 4); }, {1, 0, 0, 0}},
        {"Miho north and south", [](auto &r) { set_word(r, hc::AFFILIATION, 3); }, {0, 1, 1, 0}},
        {"other centre, without a horse record", [](auto &r) { set_word(r, hc::AFFILIATION, 8); }, {0, 0, 0, 0}},
        {"mark 12 is 父, 市 and 地", [](auto &r) { set_word(r, hc::MARKS, 0x02); }, {1, 0, 0, 0}},
        {"mark 12 by 市", [](auto &r) { set_word(r, hc::MARKS, 0x04); }, {1, 0, 0, 0}},
        {"mark 12 by 地", [](auto &r) { set_word(r, hc::MARKS, 0x08); }, {1, 0, 0, 0}},
        {"no mark: 00 and blanks", [](auto &r) { set_word(r, hc::MARKS, 0x80); }, {0, 1, 1, 0}},
        {"coat 01", [](auto &r) { set_word(r, hc::COAT, 0x01); }, {1, 0, 0, 0}},
        {"coat other is 08 and up", [](auto &r) { set_word(r, hc::COAT, 0x80); }, {0, 1, 1, 0}},
        {"sire name", [](auto &r) { set_text(r, hc::FNAME, "サンデー"); }, {1, 1, 0, 0}},
        {"dam name", [](auto &r) { set_text(r, hc::MNAME, "母三"); }, {0, 0, 1, 0}},
        {"owner", [](auto &r) { set_text(r, hc::BANUSI, "馬主Ａ"); }, {1, 0, 1, 0}},
        {"birthplace by its name", [](auto &r) { set_text(r, hc::SANTI, "浦河"); }, {0, 1, 0, 0}},
        {"every item must pass",
         [](auto &r) {
             set_text(r, hc::FNAME, "サンデー");
             set_word(r, hc::COAT, 0x80);
         },
         {0, 1, 0, 0}},
    };
    for (const Case &c : cases) {
        // A fresh record for each case keeps the conditions of the case before from adding to this
        // one.
        auto r = zero<_tagHORSECONDREC>();
        c.set(r);
        EXPECT_EQ(each(r, get_denh_uma2cmd), c.want) << c.name;
    }
    // Without a runner the answer is 0 even when the condition is missing too; with a runner, a
    // missing condition counts as no condition and passes.
    EXPECT_EQ(get_denh_uma2cmd(nullptr, nullptr), 0);
    EXPECT_EQ(get_denh_uma2cmd(runner(0), nullptr), 1);
}

TEST_F(RunnerConditions, SireConditions)
{
    struct Case {
        const char *name;
        std::function<void(_tagSIRECONDREC &)> set;
        Results want;
    };
    // Runners 3 and 4 have no sire row, so they pass only while nothing is set; one set item is
    // enough to fail them. Coat 03 is bit 0x04, and 0x80 takes the 10 of the second sire.
    const Case cases[] = {
        {"nothing set", [](auto &) {}, {1, 1, 1, 1}},
        {"only the dam of the sire", [](auto &r) { set_text(r, sc::THBAMEI, "ウィッシング"); }, {1, 0, 0, 0}},
        {"the sire of the sire", [](auto &r) { set_text(r, sc::TTBAMEI, "ヘイロー"); }, {1, 1, 0, 0}},
        {"coat other", [](auto &r) { set_word(r, sc::COAT, 0x80); }, {0, 1, 0, 0}},
        {"coat 03", [](auto &r) { set_word(r, sc::COAT, 0x04); }, {1, 0, 0, 0}},
        {"long distance", [](auto &r) { set_word(r, sc::DISTANCE, 4); }, {0, 1, 0, 0}},
        {"heavy going ○", [](auto &r) { set_word(r, sc::HEAVY, 2); }, {1, 0, 0, 0}},
        {"dirt △; a sire without the aptitude fails", [](auto &r) { set_word(r, sc::DIRT, 4); }, {1, 0, 0, 0}},
        {"birthplace", [](auto &r) { set_text(r, sc::SANTI, "浦河"); }, {1, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        auto r = zero<_tagSIRECONDREC>();
        c.set(r);
        EXPECT_EQ(each(r, get_denmah_sire2cmd), c.want) << c.name;
    }
}

TEST_F(RunnerConditions, JockeyAndStableConditions)
{
    struct Case {
        std::int32_t affiliation, apprentice;
        Results want;
    };
    // The affiliation is matched with TOUZAI and the apprentice mask with MINARAI, where 1, 2 and
    // 3 are the bits 1, 2 and 4. For 12 and 4 the first passes runners 1, 3 and 4, the second only
    // runner 3, so runner 3 is left. An apprentice mask of 7 also passes the NULL of runner 2.
    const Case jockeys[] = {
        {0, 0, {1, 1, 1, 1}}, {3, 0, {0, 1, 0, 0}}, {4, 0, {1, 0, 0, 0}}, {8, 0, {0, 0, 1, 1}},  {15, 7, {1, 1, 1, 1}},
        {0, 1, {1, 0, 0, 0}}, {0, 2, {0, 0, 0, 1}}, {0, 6, {0, 0, 1, 1}}, {12, 4, {0, 0, 1, 0}},
    };
    for (const Case &c : jockeys) {
        auto r = zero<_tagJOCKEYCONDREC>();
        set_word(r, jc::AFFILIATION, c.affiliation);
        set_word(r, jc::APPRENTICE, c.apprentice);
        EXPECT_EQ(each(r, get_denmah_jockey2cmd), c.want) << c.affiliation << "/" << c.apprentice;
    }
    // Here 7 means any stable, just as 0, 15 and -1 do. Read as a plain mask it would lack bit 8
    // and fail runner 4, whose centre is NULL. Unlike the jockeys, runner 3 belongs to 3 and not
    // to 8.
    const Case stables[] = {
        {0, 0, {1, 1, 1, 1}}, {7, 0, {1, 1, 1, 1}}, {15, 0, {1, 1, 1, 1}}, {-1, 0, {1, 1, 1, 1}},
        {4, 0, {1, 0, 0, 0}}, {3, 0, {0, 1, 1, 0}}, {8, 0, {0, 0, 0, 1}},  {12, 0, {1, 0, 0, 1}},
    };
    for (const Case &c : stables) {
        auto r = zero<_tagSTABLECONDREC>();
        set_word(r, tc::AFFILIATION, c.affiliation);
        EXPECT_EQ(each(r, get_denmah_stable2cmd), c.want) << "stable " << c.affiliation;
    }
    EXPECT_EQ(get_denmah_jockey2cmd(nullptr, nullptr), 0);
    EXPECT_EQ(get_denmah_stable2cmd(nullptr, nullptr), 0);
}

TEST_F(RunnerConditions, ALookupFailureIsAFailureNotNoMatch)
{
    auto horse = zero<_tagHORSECONDREC>();
    set_word(horse, hc::COAT, 0x01);
    auto sire = zero<_tagSIRECONDREC>();
    set_word(sire, sc::COAT, 0x04);
    // QVSIRE is dropped first and alone, so the horse condition that still returns 1 proves that
    // it does not read that table. Only after QVHORSE is gone as well may it return -1.
    qv::test::exec("drop table QVSIRE");
    EXPECT_EQ(get_denmah_sire2cmd(runner(0), &sire), -1);
    EXPECT_EQ(get_denh_uma2cmd(runner(0), &horse), 1);
    qv::test::exec("drop table QVHORSE");
    EXPECT_EQ(get_denh_uma2cmd(runner(0), &horse), -1);
    // Conditions on the runner record alone need no lookup.
    auto only_card = zero<_tagHORSECONDREC>();
    // Runner 1 passes affiliation 4, but its mark 12 fails the "no mark" bit 0x80. The expected 0
    // is thus a true mismatch, and a lookup in the dropped table would show as -1.
    set_word(only_card, hc::AFFILIATION, 4);
    set_word(only_card, hc::MARKS, 0x80);
    EXPECT_EQ(get_denh_uma2cmd(runner(0), &only_card), 0);
}

// Past runs: horse 1000001 ten runs with three in the first three, horse
// 1000002 seven runs with two.
class PastResults : public RunnerConditions {
protected:
    void SetUp() override
    {
        RunnerConditions::SetUp();
        for (int i = 0; i < 10; ++i) {
            // Twelve digits and the terminator fill the buffer exactly. The day runs from 1 to 9
            // and then the month goes up: i = 0 gives 052002010111 and i = 9 gives 052002020111,
            // so no code repeats.
            char race[13];
            std::snprintf(race, sizeof race, "0520020%d0%d11", 1 + i / 9, 1 + i % 9);
            // The three placed runs all lie within the five ridden by jockey 00101, so the rate is
            // 300 per thousand over all ten runs but 600 over his. Run 0 is both the only win and
            // the only run with its own class values.
            add_run(race, "1000001", 1,
                    {{"CYAKJUN", i < 3 ? text(" " + std::to_string(i + 1)) : text("10")},
                     {"BKISYCD", i < 5 ? "'00101'" : "'00199'"},
                     {"JYOKEN1", i == 0 ? "'00004'" : "'00003'"},
                     {"GRADE", i == 0 ? "'0'" : "NULL"}});
        }
        for (int i = 0; i < 7; ++i) {
            char race[13];
            std::snprintf(race, sizeof race, "0620020%d0%d11", 1 + i / 9, 1 + i % 9);
            add_run(race, "1000002", 2, {{"CYAKJUN", i < 2 ? text(" 2") : text(" 5")}, {"BKISYCD", "'00102'"}});
        }
    }
    // test chooses the field that takes within: PLACED_WITHIN for test 1, RATE_WITHIN otherwise.
    // Comparisons 1 to 4 are at least, at most, more than and less than, against a threshold in
    // thousandths.
    static _tagRESULTCONDREC placing(int test, int within, int threshold = 0, int comparison = 0, int same = 0)
    {
        auto r = zero<_tagRESULTCONDREC>();
        set_word(r, rc::PLACING_TEST, test);
        set_word(r, test == 1 ? rc::PLACED_WITHIN : rc::RATE_WITHIN, within);
        set_word(r, rc::RATE_THRESHOLD, threshold);
        set_word(r, rc::RATE_COMPARISON, comparison);
        set_word(r, rc::SAME, same);
        return r;
    }
};

TEST_F(PastResults, PlacingTestsOverThePastRuns)
{
    const char *year = "negahi+>>I=20020101&negahi+<<I=20021231&";
    struct Case {
        const char *name;
        int kind;
        const char *text;
        _tagRESULTCONDREC record;
        int want0, want1; // runners 1 and 2
    };
    // Rates are cut to whole thousandths: two of seven runs are 285.7 and count as 285, so "at
    // most 285" passes runner 2 and "more than 285" does not. The cases with 600 pass runner 1
    // only if the five runs of its jockey are counted alone.
    const Case cases[] = {
        {"runs exist", 1, year, placing(0, 0), 1, 1},
        {"placed first at least once", 1, year, placing(1, 1), 1, 0},
        {"placed within two", 1, year, placing(1, 2), 1, 1},
        {"rate 300 at least 300; 285 is not", 1, year, placing(2, 3, 300, 1), 1, 0},
        {"rate at most 285", 1, year, placing(2, 3, 285, 2), 0, 1},
        {"rate more than 285", 1, year, placing(2, 3, 285, 3), 1, 0},
        {"rate less than 286", 1, year, placing(2, 3, 286, 4), 0, 1},
        {"a comparison outside 1 to 4 fails", 1, year, placing(2, 3, 0, 5), 0, 0},
        {"a placing test outside 0 to 2 fails", 1, year, placing(3, 3), 0, 0},
        {"the sire kind reads the horse's runs", 2, year, placing(1, 1), 1, 0},
        {"restricted to the runner's jockey: 5 runs, 3 of them placed", 1, year, placing(2, 3, 600, 1, 1), 1, 0},
        {"the jockey's rides, without restriction", 3, year, placing(2, 3, 600, 1), 1, 0},
        {"the jockey's rides on the runner's horse", 3, year, placing(1, 1, 0, 0, 2), 1, 0},
        {"the stable's runners", 4, year, placing(0, 0), 1, 0},
        {"the class filter after &&", 1, "negahi+>>I=20020101&&L=9", placing(1, 1), 1, 0},
        {"no run of that class", 1, "negahi+>>I=20020101&&L=8", placing(0, 0), 0, 0},
        {"another period", 1, "negahi+>>I=20030101", placing(0, 0), 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(get_denmah_race2cmd(runner(0), c.kind, c.text, &c.record), c.want0) << c.name;
        EXPECT_EQ(get_denmah_race2cmd(runner(1), c.kind, c.text, &c.record), c.want1) << c.name;
    }
    // This record asks only that a run exists, which is true for runner 1, so each 0 below comes
    // from the empty text, the unknown kind or the missing runner.
    auto none = placing(0, 0);
    EXPECT_EQ(get_denmah_race2cmd(runner(0), 1, "", &none), 0);
    EXPECT_EQ(get_denmah_race2cmd(runner(0), 5, year, &none), 0);
    EXPECT_EQ(get_denmah_race2cmd(nullptr, 1, year, &none), 0);
    // A condition the database refuses is a failure, not "no past run".
    EXPECT_EQ(get_denmah_race2cmd(runner(0), 1, "NOSUCH=1", &none), -1);
}

// The record is filled with blanks, so the text has blanks and not a terminator behind it. The
// caller owns the block, and the text must fit into the field.
void *comments(const char *text)
{
    void *block = alloc_data(cm::kSize, 1);
    std::memset(block, ' ', cm::kSize);
    std::memcpy(static_cast<char *>(block) + cm::TEXT.off, text, std::strlen(text));
    return block;
}

TEST(CommentKeywords, EitherTextEitherKeyword)
{
    Block horse(comments("好位から抜け出す"));
    Block jockey(comments("出遅れ気味"));
    // A block of no records is a different input from a null pointer; the cases below expect 0 for
    // both.
    Block empty(alloc_data(cm::kSize, 0));
    struct Case {
        const void *a, *b;
        const char *keywords;
        int mode, want;
    };
    // Mode 0 looks for any of the blank-separated keywords inside either text. Mode 1 compares
    // with the whole text, so 出遅れ fails on 出遅れ気味 unless it has wildcards, and the blanks that pad
    // the field do not count. In Shift-JIS から is 82 A9 82 E7, which holds A9 82 only across two
    // characters.
    const Case cases[] = {
        {horse.get(), jockey.get(), "逃げ 出遅れ", 0, 1},
        {horse.get(), jockey.get(), "逃げ  抜け出", 0, 1},
        {horse.get(), nullptr, "出遅れ", 0, 0},
        {nullptr, jockey.get(), "出遅れ", 0, 1},
        {horse.get(), jockey.get(), "出遅れ", 1, 0},
        {horse.get(), jockey.get(), "*出遅れ*", 1, 1},
        {horse.get(), jockey.get(), "出遅れ気味", 1, 1},
        {horse.get(), jockey.get(), "", 0, 0},
        {nullptr, nullptr, "出遅れ", 0, 0},
        {empty.get(), empty.get(), "出遅れ", 0, 0},
        // A keyword matches at character boundaries only: the trail byte of
        // one character and the lead byte of the next are no character.
        {horse.get(), nullptr, "\xa9\x82", 0, 0},
        {horse.get(), nullptr, "\x82\xa9", 0, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(is_str2comment(c.a, c.b, c.keywords, c.mode), c.want) << c.keywords << " " << c.mode;
}

} // namespace
