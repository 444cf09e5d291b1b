// Race cards: the texts of a hand-made card, its runners with their sires,
// announced weights, training blocks and check bytes, the last five runs
// (read for all runners at once) against the lookup of one horse's, the
// totals of a runner against this race, the three card kinds, and the real
// race cards.
#include "qvmodel/tests/fixture.h"
#include "qvmodel/tests/season_fixture.h"
#include "qvmodel/objects/ZDenma.h"
#include "qvmodel/objects/ZRaceList.h"

#include "tools/datagen/datagen.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Drives a race card object against rows inserted into a scratch installation, then against
// generated and real race days. Most hand-made tests share one race and three runners that the
// fixture inserts before each test; the test adds what it needs, builds the card, and compares its
// texts, runners and totals with values worked out by hand. The last runs are compared byte for
// byte with a separate lookup of one horse, so the card's own way of reading them is held to a
// second source. Rows and user files have to be in place before the card that is to show them is
// built.
extern "C" void qvb_test_set_writer(int writer);

namespace {

using qv::test::insert_row;
using qv::test::lit;
using qv::test::Rec;
using rd = qv::base::rec::racedrec;
using rh = qv::base::rec::racerhrec;
using dh = qv::base::rec::racedhrec;
using jk = qv::base::rec::checkjkrec;
using cb = qv::base::rec::checkjkrec::block;
using spd = qv::base::rec::spdenma;
namespace fs = std::filesystem;

// A race code is place (2), date (8) and race number (2): here place 05, 8 December 2002, race 11.
// The expected texts, the cut-off date of past runs and the favourable-place check further down
// all depend on these digits.
constexpr const char *kRace = "052002120811";

// A run of a horse: (date, place, surface, age condition, turn, distance,
// going, class, grade, weight, body weight, jockey, stable, place, incident).
struct PastRun {
    // The struct holds bare pointers, so strings that are not literals must outlive the add_run
    // call that uses them.
    const char *date, *place, *shibada, *nseigen, *usa;
    int distance;
    const char *baba, *jyoken, *grade;
    int kinryo, batai;
    const char *jockey, *stable, *cyakjun, *cyakfuk;
};

// Stores one result row whose race code is built from the run itself, so date, place and code
// cannot disagree. Two runs of one horse on the same day and at the same place need different race
// arguments to get different codes.
void add_run(const char *horse, const PastRun &r, const char *race = "11", int number = 1)
{
    // Place 05, date 20021101 and race 11 give 052002110111, the code the last-runs test expects
    // first.
    std::string code = std::string(r.place) + r.date + race;
    insert_row("QVSEI2", {{"DATAFLG", lit("1")},
                          {"RACECD", lit(code)},
                          {"UMACD", lit(horse)},
                          {"NE", std::string(r.date, 4)},
                          {"GA", std::string(r.date + 4, 2)},
                          {"HI", std::string(r.date + 6, 2)},
                          {"BASYOCD", lit(r.place)},
                          {"RACE", lit(race)},
                          {"NSEIGEN", lit(r.nseigen)},
                          {"JYOKEN1", lit(r.jyoken)},
                          {"GRADE", lit(r.grade)},
                          {"SHIBADA", lit(r.shibada)},
                          {"USA", lit(r.usa)},
                          {"KYORI", std::to_string(r.distance)},
                          {"TOSU", "16"},
                          {"BABA", lit(r.baba)},
                          {"UMABAN", std::to_string(number)},
                          {"KINRYO", std::to_string(r.kinryo)},
                          {"BATAI", std::to_string(r.batai)},
                          {"BKISYCD", lit(r.jockey)},
                          {"BKYUSCD", lit(r.stable)},
                          {"CYAKJUN", lit(r.cyakjun)},
                          {"CYAKFUK", lit(r.cyakfuk)},
                          {"NEGAHI", r.date}});
}

// The runs of horse 1: three in the year before the race, two in the two
// years before that, older ones, one before 1993, and this race's own.
const PastRun kRuns[] = {
    {"20021101", "05", "1", "3", "0", 1600, "0", "00004", " ", 570, 480, "00001", "01001", "01", "  "},
    {"20020601", "04", "1", "3", "1", 1800, "1", "05000", " ", 560, 476, "00002", "01001", "02", "  "},
    {"20020110", "05", "0", "3", "0", 1600, "2", "00004", "2", 570, 484, "00001", "01001", "05", "  "},
    {"20010601", "08", "1", "3", "0", 1400, "3", "00004", " ", 550, 470, "00001", "01001", "03", "  "},
    {"20001201", "05", "1", "0", "0", 3000, "1", "00004", " ", 600, 490, "00003", "01001", "  ", "33"},
    {"19980505", "05", "1", "3", "0", 1600, "0", "00003", " ", 570, 466, "00001", "01001", "  ", "34"},
    {"19970101", "03", "1", "3", "2", 1000, "0", "00001", " ", 540, 460, "00001", "01002", "04", "  "},
    {"19921231", "05", "1", "3", "0", 1600, "0", "00004", " ", 570, 470, "00001", "01001", "01", "  "},
    {"20021208", "05", "1", "3", "0", 1600, "0", "00004", " ", 570, 470, "00001", "01001", "01", "  "},
};

// Base for the tests on the hand-made card. Changing a row here shifts expected values in many
// tests at once: the runs of horse 1, for example, feed the last five runs, the totals and the
// assumed card.
class Cards : public qv::test::Installation {
protected:
    void SetUp() override
    {
        qv::test::Installation::SetUp();
        open();
        // The overrides aim at single text fields: STIMER 1332 must come out as 1.33.2 and STIMEO
        // 1345 as 1.34.5, and the zero third prize must give an empty text rather than a zero
        // amount.
        insert_row("QVDEN1", qv::test::with(qv::test::sample_race(kRace), {{"IPNTOK", lit("0")},
                                                                           {"GRADE", lit(" ")},
                                                                           {"UTISOTO", lit("1")},
                                                                           {"CRECFLG", lit("2")},
                                                                           {"CRKBAMEI", lit("基準ホース")},
                                                                           {"SHOKIN3", "0"},
                                                                           {"MAEURIF", lit("1")},
                                                                           {"HASOU", lit("15:25")},
                                                                           {"STIMER", lit("1332")},
                                                                           {"STIMEO", lit("1345")},
                                                                           {"PACE", lit("2")}}));
        // The three runners differ in bracket, jockey, sex and weight, so a value taken from the
        // wrong runner shows. Runners 1 and 2 share stable 01001, which the check-byte test needs
        // to tell a stable's mark from its bracket condition; only runner 1 has training data.
        card_runner("0000001", 1, 1, "00001", "01001", "0", 570, true);
        card_runner("0000002", 2, 2, "00002", "01001", "1", 550, false);
        card_runner("0000003", 3, 3, "00003", "01002", "2", 560, false);
        // Horses 1 and 3 get a horse record with a sire. Horse 2 gets none, so the card has to
        // cope with a runner whose sire is unknown.
        insert_row("QVHORSE", {{"UMACD", lit("0000001")}, {"SYUBOCD", lit("0000100")}, {"FNAME", lit("父一")}});
        insert_row("QVHORSE", {{"UMACD", lit("0000003")}, {"SYUBOCD", lit("0000300")}, {"FNAME", lit("父三")}});
        for (const PastRun &r : kRuns)
            add_run("0000001", r);
        // A single run from 1995, by jockey 00002, gives horse 2 a history shorter than five
        // without touching the totals of jockey 00001.
        add_run("0000002",
                {"19950101", "05", "1", "3", "0", 1600, "0", "00004", " ", 570, 480, "00002", "01001", "02", "  "});
    }
    void TearDown() override
    {
        // The path set by a test points into that test's own directory. It is cleared so that it
        // does not carry over to the next test.
        set_patpath("");
        qv::test::Installation::TearDown();
    }
    // Adds one runner of the hand-made race. With trained false the training columns are blank,
    // which the card must report as a 0 flag in that runner's training block.
    static void card_runner(const char *horse, int waku, int number, const char *jockey, const char *stable,
                            const char *sex, int kinryo, bool trained)
    {
        insert_row("QVDEN2", {{"RACECD", lit(kRace)},
                              {"UMACD", lit(horse)},
                              {"WAKBAN", std::to_string(waku)},
                              {"UMABAN", std::to_string(number)},
                              {"KBAMEI", lit(std::string("馬") + horse)},
                              {"SEIBET", lit(sex)},
                              {"NENREI", "4"},
                              {"KINRYO", std::to_string(kinryo)},
                              {"BKISYCD", lit(jockey)},
                              {"BKISYU", lit(std::string("騎") + jockey)},
                              {"BKYUSCD", lit(stable)},
                              {"KYUSYA", lit("厩舎")},
                              {"TKKFLG1", lit(trained ? "1" : " ")},
                              {"TKYAJIR1", lit(trained ? "3" : " ")},
                              {"TKZF1", lit(trained ? "馬なり" : " ")}});
    }
    std::string file(const std::string &relative, const std::string &bytes)
    {
        std::string path = dir + "/" + relative;
        fs::create_directories(fs::path(path).parent_path());
        // Binary mode keeps the \r\n of the weight lines as written on platforms that translate
        // line ends. The stream is a temporary, so it is flushed and closed before the path is
        // returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // A condition record of the watch list: kind, class, code, the two blocks.
    static Rec<jk> conditions(char kind, char cls, const std::string &code)
    {
        Rec<jk> r;
        std::string zeros(jk::kSize, '0');
        // The whole record is filled with the digit 0 through one field spanning it, and the real
        // fields follow. In the other order the fill would wipe them out.
        r.set({"ALL", 0, jk::kSize}, zeros);
        r.set(jk::KIND, std::string(1, kind)).set(jk::CLASS, std::string(1, cls)).set(jk::CODE, code);
        return r;
    }
    // The fields of a condition block are given relative to the block, so the same field serves
    // the favourable and the elimination block. Adding the block's offset turns it into a position
    // in the whole record.
    static void set_block(Rec<jk> &r, qv::Field block, qv::Field f, const std::string &value)
    {
        r.set({f.name, block.off + f.off, f.width}, value);
    }
};

TEST_F(Cards, TextsOfTheRace)
{
    // Built from the race code alone, the card reads the header and the runners itself and reports
    // kind 0.
    ZDenma d(&db, kRace);
    EXPECT_EQ(d.kind, 0);
    EXPECT_EQ(d.racecode, kRace);
    EXPECT_EQ(d.getcode(), kRace);
    EXPECT_EQ(d.heading, "2002 5中山8 11R");
    EXPECT_EQ(d.racename, "第47回 有馬記念");
    EXPECT_EQ(d.datetext, "2002年12月 8日");
    EXPECT_EQ(d.kaisai, "５回中山８日目11R");
    EXPECT_EQ(d.conditions, "３歳上オープン 定量");
    EXPECT_EQ(d.course, "芝右外Ｂ1600m");
    EXPECT_EQ(d.distance, 1600);
    EXPECT_EQ(d.racedate, 20021208);
    // Three is the number of runner rows the fixture inserted, and both counts have to agree with
    // it.
    EXPECT_EQ(d.tosu, 3);
    EXPECT_EQ(d.horsecount, 3);
    EXPECT_EQ(d.ipntok, '0');
    EXPECT_TRUE(d.training);
    EXPECT_EQ(d.hasou, "15:25");
    EXPECT_TRUE(d.maeuri);
    EXPECT_EQ(d.pace, "Ｓ");
    EXPECT_EQ(d.stimer, "1.33.2");
    EXPECT_EQ(d.stimeo, "1.34.5");
    EXPECT_TRUE(d.records[0].exist);
    EXPECT_EQ(d.records[0].label, "基準タイム");
    EXPECT_EQ(d.records[0].horse, "基準ホース");
    EXPECT_EQ(d.recordtime, "1.32.5");
    EXPECT_FALSE(d.records[1].exist);
    EXPECT_EQ(d.prizes[0], "1億8000万円");
    EXPECT_EQ(d.prizes[2], "");
    EXPECT_EQ(db.geterrorcode(), 0);

    // The same card is built from a list row instead of a code. The block read here is a temporary
    // that ends with this statement, so the row must not depend on its memory when the card is
    // built on the next line.
    ZRaceList row(&db, reinterpret_cast<const _tagRACEDREC *>(qv::Block(get_denma2code(kRace)).data()));
    ZDenma from_row(&db, &row);
    EXPECT_EQ(from_row.heading, d.heading);

    // Race 12 of that day does not exist. The card must still be usable: an empty race code, no
    // runners and null odds instead of an error to catch.
    ZDenma missing(&db, "052002120812");
    EXPECT_EQ(missing.racecode, "");
    EXPECT_EQ(missing.gethorsecount(), 0);
    EXPECT_EQ(missing.odds(), nullptr);
}

TEST_F(Cards, RunnersSiresWeightsAndTrainingBlocks)
{
    std::string folder = dir + "/pat/";
    // The two literals join to WT200212080511.JRA, that is date, place and race. After the
    // 12-digit race code a line holds runner number, body weight and change: 01, 480, +04 for the
    // first and 02, 462, 999 for the second. Runner 3 has no line and must keep weight 0.
    file("pat/WT2002120805"
         "11.JRA",
         "05200212081101480+041530  \r\n052002120811024629991530  \r\n");
    // The path is set before the card is built, so that the announced weights can be found for its
    // runners.
    set_patpath(folder.c_str());
    ZDenma d(&db, kRace);
    ASSERT_EQ(d.gethorsecount(), 3);
    // The runner index counts from 0, so with three runners 3 is the first index past the end.
    // Both bad indexes give null.
    EXPECT_EQ(d.horse(3), nullptr);
    EXPECT_EQ(d.horse(-1), nullptr);
    ZRaceHorse *one = d.horse(0);
    EXPECT_EQ(one->horsecode, "0000001");
    EXPECT_EQ(one->sirecode, "0000100");
    EXPECT_EQ(one->sirename, "父一");
    EXPECT_EQ(d.horse(1)->sirecode, "") << "no horse record";
    EXPECT_EQ(d.horse(2)->sirename, "父三");
    EXPECT_EQ(one->batai, 480);
    EXPECT_EQ(one->zougen, 4);
    EXPECT_EQ(d.horse(1)->batai, 462);
    EXPECT_EQ(d.horse(1)->zougen, 999) << "no change announced";
    EXPECT_EQ(d.horse(2)->batai, 0);
    EXPECT_EQ(one->training, 3) << "the final work's evaluation";

    // One block per runner, in runner order, whether or not the runner has training data.
    ASSERT_EQ(d.trainingblocks.size(), 3u);
    const std::string &b = d.trainingblocks[0];
    // The pieces checked below fix the layout: 12 + 2 + 7 bytes of keys, the training flag at 49,
    // 438 bytes from 50 to 487 and 8 blanks, which makes 496.
    ASSERT_EQ(b.size(), 496u);
    EXPECT_EQ(b.substr(0, 12), kRace);
    EXPECT_EQ(b.substr(12, 2), "01");
    EXPECT_EQ(b.substr(14, 7), "0000001");
    EXPECT_EQ(b[49], '1');
    qv::Block runners(get_denmah2code(kRace, ""));
    std::string record(runners.record(0), dh::kSize);
    // The 438 bytes are taken unchanged from offset 235 of the stored runner record, so a change
    // to that record's layout breaks this block too.
    EXPECT_EQ(b.substr(50, 438), record.substr(235, 438));
    EXPECT_EQ(b.substr(488), std::string(8, ' '));
    EXPECT_EQ(d.trainingblocks[1][49], '0');

    EXPECT_EQ(d.get_rcomment(0), "");
    // Index 5 lies past the three runners and gives an empty text, as a runner without a comment
    // does.
    EXPECT_EQ(d.get_rmemo(5), "");
}

TEST_F(Cards, CheckBytes)
{
    // The one instance, which may write the user files.
    qvb_test_set_writer(1);
    // An ASSERT that fails leaves the test function at once. The destructor still runs then, so
    // the writer setting does not stay on for the tests that follow.
    struct Withdraw {
        ~Withdraw() { qvb_test_set_writer(0); }
    } withdraw;
    // The second argument is the subject: 1 for a horse, 2 for a jockey, 4 for a stable. The same
    // numbers are the subject column of the cases below.
    ASSERT_EQ(set_checkhj("0000001", 1), 0);
    ASSERT_EQ(set_checkhj("00002", 2), 0);
    ASSERT_EQ(set_checkhj("01001", 4), 0);
    // The horse: 狙い, its favourable conditions met at 中山, its elimination
    // conditions not (from 2000 m).
    Rec<jk> horse = conditions('1', '2', "0000001");
    set_block(horse, jk::GOOD, cb::ACTIVE, "1");
    // One digit per place code, counted from 0: the 1 stands at index 5, and the race is at place
    // 05, so the condition is met.
    set_block(horse, jk::GOOD, cb::PLACES, "0000010000");
    set_block(horse, jk::BAD, cb::ACTIVE, "1");
    // The race is run over 1600 m, short of 2000, so the elimination block is active but does not
    // apply and its bit must stay off.
    set_block(horse, jk::BAD, cb::DIST_FROM, "2000");
    ASSERT_EQ(write_checkjk(horse.as<_tagCHECKJKREC>()), 1);
    // The stable: its elimination conditions in bracket 1.
    Rec<jk> stable = conditions('4', ' ', "01001");
    set_block(stable, jk::BAD, cb::ACTIVE, "1");
    // The first digit is bracket 1. Runner 1 starts there and runner 2 in bracket 2, so of the
    // stable's two runners just the first is eliminated.
    set_block(stable, jk::BAD, cb::GATES, "10000000");
    ASSERT_EQ(write_checkjk(stable.as<_tagCHECKJKREC>()), 1);
    // A memo on the sire of horse 3.
    file("data/memo2/1_0000300.mem", std::string(qv::base::rec::memorec::kSize, ' '));

    ZDenma d(&db, kRace);
    // Rows count from 1 here, unlike the runner index. The check value adds up bits: 1 watched, 2
    // favourable conditions met, 4 elimination conditions met, 8 memo. Runner 1's stable thus
    // gives 1 + 4 = 5, and the memo of an unwatched sire gives 8 alone. Rows 0 and 4 and subject 5
    // are out of range and must give 0.
    struct Case {
        int row, subject, check, subtype;
    } cases[] = {
        {1, 1, 1 | 2, 3},                             // watched, favourable conditions met; 狙い
        {2, 1, 0, 0},     {1, 2, 0, 0}, {2, 2, 1, 1}, // watched, no conditions record
        {1, 4, 1 | 4, 1},                             // bracket 1: eliminated
        {2, 4, 1, 1},     {3, 4, 0, 0},               // another stable
        {3, 3, 8, 0},                                 // the sire's memo
        {1, 3, 0, 0},     {4, 1, 0, 0}, {0, 1, 0, 0}, {1, 5, 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(d.getcheck(c.row, c.subject), c.check) << c.row << "/" << c.subject;
        EXPECT_EQ(d.getchecksubtype(c.row, c.subject), c.subtype) << c.row << "/" << c.subject;
    }
}

TEST_F(Cards, LastFiveRunsOfEveryRunnerAsTheLookupOfOneHorseGivesThem)
{
    ZDenma d(&db, kRace);
    void *block = nullptr;
    // A bad index returns -1 and leaves the caller's pointer untouched, which sets it apart from a
    // runner without runs, whose count is 0.
    EXPECT_EQ(d.zen5(3, block), -1);
    EXPECT_EQ(block, nullptr);
    // Horse 1 has more than five earlier runs and is cut to five, horse 2 has its single run of
    // 1995, and horse 3 has none.
    const int expected[] = {5, 1, 0};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(d.zen5(i, block), expected[i]) << i;
        // The lookup is given the race date, and this race's own result row, dated that day, must
        // not appear among the runs.
        qv::Block one(get_uma_race5(d.horse(i)->horsecode.c_str(), "20021208", 5));
        ASSERT_EQ(get_rec_size(block), one.count()) << i;
        EXPECT_EQ(std::string(static_cast<const char *>(block), one.count() * rh::kSize),
                  std::string(one.data(), one.count() * rh::kSize))
            << i;
    }
    d.zen5(0, block);
    EXPECT_EQ(std::string(qv::ConstRecord(static_cast<const char *>(block)).bytes(rh::RACECD)), "052002110111")
        << "newest first";
    void *again = nullptr;
    d.zen5(0, again);
    // A second call hands out the same block. It belongs to the card, so callers do not free it.
    EXPECT_EQ(again, block) << "kept by the card";
    EXPECT_EQ(db.geterrorcode(), 0);
}

TEST_F(Cards, TotalsOfARunnerAgainstThisRace)
{
    ZDenma d(&db, kRace);
    d.set_codes();
    // The first argument chooses the section, 0 for the horses and 2 for the jockeys. The other
    // two set the period: 0, 0 for no limit of its own, 2 with a year, or 1 with a number of
    // months. The calctotal calls then count from the section loaded last.
    ASSERT_EQ(d.search_shdrec(0, 0, 0), 0);
    d.calctotalhorse(0);
    // The first four entries of a total are firsts, seconds, thirds and the rest; the ratios after
    // them are checked on their own.
    auto row = [](const int *r) { return std::vector<int>(r, r + 4); };
    using V = std::vector<int>;
    EXPECT_EQ(row(d.totalall), (V{1, 1, 1, 3})) << "neither the scratched run, 1992, nor this race";
    // Ratios are per thousand of the six counted runs, rounded: first or second 2/6 = 333, first
    // 1/6 = 167, in the first three 3/6 = 500. The run with incident 33 counts among the rest and
    // the one with 34 is left out.
    EXPECT_EQ(d.totalall[4], 333);
    EXPECT_EQ(d.totalall[5], 167);
    EXPECT_EQ(d.totalall[6], 500);
    // Row 0 holds the runs over exactly 1600 m, those of 20021101 (first) and 20020110 (fifth).
    // The next two rows add the 1800 m second and the 1400 m third, and neither reaches out to
    // 1000 or 3000 m.
    EXPECT_EQ(row(d.totaldist[0]), (V{1, 0, 0, 1}));
    EXPECT_EQ(row(d.totaldist[1]), (V{1, 1, 1, 1}));
    EXPECT_EQ(row(d.totaldist[2]), (V{1, 1, 1, 1}));
    // Row 0 is place 05: a first, a fifth and the incident 33 run. Rows 1 to 3 split the six
    // counted runs by turn code 0, 1 and 2, so together they add up to the overall total.
    const V course[10] = {{1, 0, 0, 2}, {1, 0, 1, 2}, {0, 1, 0, 0}, {0, 0, 0, 1}, {1, 0, 0, 0},
                          {0, 0, 0, 1}, {1, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(row(d.totalcourse[k]), course[k]) << "course row " << k;
    const V surface[6] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 0}, {0, 0, 0, 1}};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(row(d.totalsurface[k]), surface[k]) << "surface row " << k;
    // Row 0 gathers the runs on going 1, 2 and 3 and equals the sum of the rows below it:
    // {0,1,0,1} + {0,0,0,1} + {0,0,1,0}. The two counted runs on going 0 appear in none of them.
    const V going[4] = {{0, 1, 1, 2}, {0, 1, 0, 1}, {0, 0, 0, 1}, {0, 0, 1, 0}};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(row(d.totalbaba[k]), going[k]) << "going row " << k;
    const V cls[10] = {{1, 0, 1, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
                       {1, 0, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(row(d.totalclass[k]), cls[k]) << "class row " << k;
    EXPECT_EQ(row(d.totalhorse), row(d.totalall));
    // Jockey 00001 rode the first, the third, the fifth and the fourth. His incident 34 run is not
    // counted, or the last figure would be 3.
    EXPECT_EQ(row(d.totaljockey), (V{1, 0, 1, 2}));
    EXPECT_EQ(row(d.totalstable), (V{1, 1, 1, 2}));
    // Matches the 570 carried today: the first of 20021101 and the fifth of 20020110.
    EXPECT_EQ(row(d.totalkinryo), (V{1, 0, 0, 1}));
    // The range comes from the first (480) and the second (476). The third at 470 and the fifth at
    // 484 do not widen it.
    EXPECT_EQ(d.minbatai, 476);
    EXPECT_EQ(d.maxbatai, 480);

    d.calctotalhorse(2);
    EXPECT_EQ(row(d.totalall), (V{0, 0, 0, 0})) << "a horse without runs";
    // With no runs the ratio has to be 0 and must not divide by zero.
    EXPECT_EQ(d.totalall[5], 0);
    EXPECT_EQ(d.minbatai, 0);

    // Jockey 00001's rides of 2002, and of the six months before the race.
    ASSERT_EQ(d.search_shdrec(2, 2, 2002), 0);
    d.calctotaljockey(0);
    EXPECT_EQ(row(d.totalall), (V{1, 0, 0, 1}));
    // Six months back from 8 December 2002 leaves out January, so the November win is the one ride
    // counted.
    ASSERT_EQ(d.search_shdrec(2, 1, 6), 0);
    d.calctotaljockey(0);
    EXPECT_EQ(row(d.totalall), (V{1, 0, 0, 0}));
    // Loading the jockey section must not disturb the horse section loaded earlier, so its totals
    // come back unchanged.
    d.calctotalhorse(0);
    EXPECT_EQ(row(d.totalall), (V{1, 1, 1, 3})) << "the other sections stay";
    d.calctotaljockey(7);
    EXPECT_EQ(row(d.totalall), (V{0, 0, 0, 0})) << "a bad index clears";

    // Closing the database makes the next load fail with -1 and error 1002. The horse section must
    // then be empty rather than keep its earlier runs, so old figures cannot pass for fresh ones.
    db.term();
    EXPECT_EQ(d.search_shdrec(0, 0, 0), -1);
    EXPECT_EQ(db.geterrorcode(), 1002);
    d.calctotalhorse(0);
    EXPECT_EQ(row(d.totalall), (V{0, 0, 0, 0})) << "a failed load leaves the section without runs";
}

TEST_F(Cards, TotalsCountOnlyTheDaysBeforeTheRace)
{
    // An earlier race of the same day, won with the same jockey: its result
    // was not known when the card was read.
    add_run("0000001",
            {"20021208", "05", "1", "3", "0", 1600, "0", "00004", " ", 570, 470, "00001", "01001", "01", "  "}, "05");
    ZDenma d(&db, kRace);
    d.set_codes();
    auto row = [](const int *r) { return std::vector<int>(r, r + 4); };
    using V = std::vector<int>;
    ASSERT_EQ(d.search_shdrec(0, 0, 0), 0);
    d.calctotalhorse(0);
    // The same figures as without the extra win. If the cut were made by race code instead of by
    // day, race 05 would come before race 11 and there would be two firsts.
    EXPECT_EQ(row(d.totalall), (V{1, 1, 1, 3}));
    ASSERT_EQ(d.search_shdrec(2, 2, 2002), 0);
    d.calctotaljockey(0);
    EXPECT_EQ(row(d.totalall), (V{1, 0, 0, 1})) << "the race's year ends the day before";
    ASSERT_EQ(d.search_shdrec(2, 1, 6), 0);
    d.calctotaljockey(0);
    EXPECT_EQ(row(d.totalall), (V{1, 0, 0, 0})) << "six months before the race";
}

TEST_F(Cards, ReloadReadsTheRunnersAgain)
{
    ZDenma d(&db, kRace);
    void *block = nullptr;
    ASSERT_EQ(d.zen5(0, block), 5);
    // Jockey and mark are changed behind the card's back, in the table, so the new values can
    // appear only if the runners are read again.
    qv::test::exec("update QVDEN2 set BKISYCD = '00009', BYOSO = '9' where UMACD = '0000002'");
    ASSERT_EQ(set_checkhj("00009", 2), 0);
    d.reloadrh();
    ASSERT_EQ(d.gethorsecount(), 3);
    EXPECT_EQ(d.horse(1)->jockeycode, "00009");
    // The stored 9 comes out as mark 10.
    EXPECT_EQ(d.horse(1)->mark, 10);
    EXPECT_EQ(d.getcheck(2, 2), 1) << "the check bytes of the new jockey";
    // The runs fetched before the reload are asked for anew and must still be found for the same
    // horse.
    EXPECT_EQ(d.zen5(0, block), 5);
}

TEST_F(Cards, OddsOnDemand)
{
    ZDenma d(&db, kRace);
    EXPECT_EQ(d.odds(), nullptr);
    // Five characters per horse: 00023 is 2.3 for horse 1, and the 85 dashes fill the places of 17
    // more, 90 characters in all.
    std::string win = "00023" + std::string(85, '-');
    insert_row("QVYODDS", {{"RACECD", lit(kRace)}, {"TOSU", "3"}, {"TAN", lit(win)}});
    // A new card is built after the odds row is inserted, and the test does not ask the first card
    // to notice it.
    ZDenma again(&db, kRace);
    ASSERT_NE(again.odds(), nullptr);
    // Two calls give the same object, so the odds are built once and kept by the card.
    EXPECT_EQ(again.odds(), again.odds());
    EXPECT_EQ(again.odds()->tansho(1), "2.3");
    EXPECT_EQ(again.odds()->desc(), "予想オッズ");
}

TEST_F(Cards, AnAssumedRaceCard)
{
    // The record starts as blanks, so the runner slots not filled below read as empty.
    std::string card(spd::kSize, ' ');
    qv::Record c(card.data());
    for (auto [f, v] : {std::pair{spd::ID, "0001"},
                        {spd::BASYOCD, "05"},
                        {spd::KAI, "05"},
                        {spd::KAISAI, "08"},
                        {spd::HIRSYO, "0"},
                        {spd::TOKU15, "想定レース"},
                        {spd::COURSE, "10 1"},
                        {spd::KYORI, "1800"},
                        {spd::TOSU, "03"}})
        c.put(f, v);
    // Slots 0 and 2 are filled and slot 1 stays blank, which leaves a gap in the middle of the
    // list.
    for (int i : {0, 2}) {
        qv::Record r(card.data() + spd::runner_offset(i));
        r.put(spd::runner::UMACD, i == 0 ? "0000001" : "0000003");
        r.put(spd::runner::KBAMEI, "想定馬");
        r.put(spd::runner::KINRYO, "570");
        r.put(spd::runner::BKISYCD, "00001");
    }
    ZDenma d(&db, reinterpret_cast<const _tagSPDENMA *>(card.data()));
    EXPECT_EQ(d.kind, 1);
    // Built from place 05, the ID 0001 where a year would stand, month and day 1208, and two
    // blanks.
    EXPECT_EQ(d.racecode, "0500011208  ") << "the race number of an assumed card is blank";
    EXPECT_EQ(d.racename, "想定レース");
    EXPECT_EQ(d.course, "芝右Ｂ1800m");
    EXPECT_EQ(d.racedate, 20021208) << "today";
    ASSERT_EQ(d.gethorsecount(), 2) << "the empty slot is skipped";
    EXPECT_EQ(d.horse(1)->horsecode, "0000003");
    // Runner indexes close the gap but the number does not: the second runner came from the third
    // slot and keeps number 3.
    EXPECT_EQ(d.horse(1)->umaban, 3);
    EXPECT_EQ(d.horse(0)->sirename, "父一");
    void *block = nullptr;
    EXPECT_EQ(d.zen5(0, block), 5) << "the runs before today";
    EXPECT_EQ(d.odds(), nullptr);
}

TEST_F(Cards, ASpecialRegistrationRace)
{
    Rec<rd> header{{rd::RACECD, "052002122211"}, {rd::NE, "2002"},   {rd::KAI, "05"},    {rd::KAISAI, "08"},
                   {rd::TOKU15, "有馬記念"},     {rd::NSEIGEN, "3"}, {rd::SHIBADA, "1"}, {rd::KYORI, "2500"}};
    // The number of nominations is written through the special race layout, which shares the
    // header's bytes. It must come after the header fields are set.
    qv::Record(header.data()).put(qv::base::rec::specialrace::TOSU, "002");
    int number = 0;
    for (const char *h : {"0000001", "0000003"})
        insert_row("QVTOK2", {{"RACECD", lit("052002122211")},
                              {"UMACD", lit(h)},
                              {"WAKBAN", "0"},
                              {"UMABAN", std::to_string(++number)},
                              {"KBAMEI", lit("登録馬")}});
    // The last argument is the card kind. The header passed in supplies the race; no header row is
    // inserted for it.
    ZDenma d(&db, header.as<_tagRACEDREC>(), 2);
    EXPECT_EQ(d.kind, 2);
    EXPECT_EQ(d.racecode, "052002122211");
    EXPECT_EQ(d.tosu, 2) << "the nominations";
    ASSERT_EQ(d.gethorsecount(), 2);
    EXPECT_EQ(d.horse(1)->horsecode, "0000003");
    EXPECT_EQ(d.horse(0)->tosu, 2);
}

TEST_F(Cards, TheLastRunsOfManyNominatedHorses)
{
    // More horses than one lookup names: each a run a year apart.
    Rec<rd> header{{rd::RACECD, "052002122211"}, {rd::NE, "2002"}, {rd::KYORI, "2500"}};
    for (int h = 1; h <= 70; ++h) {
        std::string code = qv::format("10000%02d", h);
        insert_row(
            "QVTOK2",
            {{"RACECD", lit("052002122211")}, {"UMACD", lit(code)}, {"WAKBAN", "0"}, {"UMABAN", std::to_string(h)}});
        // Horse h gets h % 7 runs, so horses with none lie between horses with up to six, and a
        // block handed to the wrong horse shows as a wrong count.
        for (int k = 0; k < h % 7; ++k) {
            // The date string lives until the end of the loop body, longer than the add_run call
            // that points into it.
            std::string date = qv::format("%04d0601", 2002 - k);
            add_run(code.c_str(), {date.c_str(), "05", "1", "3", "0", 1600, "0", "00004", " ", 570, 480, "00001",
                                   "01001", "01", "  "});
        }
    }
    ZDenma d(&db, header.as<_tagRACEDREC>(), 2);
    ASSERT_EQ(d.gethorsecount(), 70);
    for (int i = 0; i < 70; ++i) {
        void *block = nullptr;
        int n = d.zen5(i, block);
        qv::Block one(get_uma_race5(d.horse(i)->horsecode.c_str(), "20021222", 5));
        ASSERT_EQ(n, one.count()) << i;
        // Index i is horse i + 1: horse 6 has six runs and is cut to five, horse 7 has none.
        EXPECT_EQ(n, std::min((i + 1) % 7, 5)) << i;
        EXPECT_EQ(std::string(static_cast<const char *>(block), n * rh::kSize), std::string(one.data(), n * rh::kSize));
    }
    EXPECT_EQ(db.geterrorcode(), 0);
}

// ---- Generated and real cards -----------------------------------------------------------

class SeasonCards : public qv::test::SeasonInstallation {};

// Checks each generated race against its source: the runner count, a sire for each runner, and
// last runs equal to those of the single lookup.
TEST_F(SeasonCards, EveryCardAndItsRunnersLastRuns)
{
    int checked = 0;
    for (const qv::datagen::Race &r : season.races) {
        std::string code = r.key.race_code();
        ZDenma d(&db, code.c_str());
        ASSERT_EQ(d.racecode, code);
        ASSERT_EQ(d.gethorsecount(), static_cast<int>(r.runners.size())) << code;
        for (int i = 0; i < d.gethorsecount(); ++i) {
            EXPECT_NE(d.horse(i)->sirecode, "") << code;
            void *block = nullptr;
            int n = d.zen5(i, block);
            qv::Block one(get_uma_race5(d.horse(i)->horsecode.c_str(), qv::format("%08d", d.racedate).c_str(), 5));
            ASSERT_EQ(n, one.count()) << code << " " << i;
            EXPECT_EQ(std::string(static_cast<const char *>(block), n * rh::kSize),
                      std::string(one.data(), n * rh::kSize));
            // Counts the runs compared. Without it the test would also pass if no runner had any
            // earlier run.
            checked += n;
        }
    }
    EXPECT_GT(checked, 0) << "the second day's runners ran on the first";
    EXPECT_EQ(db.geterrorcode(), 0);
}

class RealCards : public qv::test::Installation {};

// Loads the real race days when there are any and repeats the comparison on them; otherwise the
// test is skipped.
TEST_F(RealCards, EveryRealRaceCard)
{
    std::vector<fs::path> days = qv::datagen::real_race_days();
    if (days.empty())
        GTEST_SKIP() << "no real race days";
    open();
    // All days are registered and committed before the first card is built, since a runner's
    // earlier runs may lie in another day's files.
    for (const fs::path &day : days)
        for (auto [kind, name] : {std::pair{5, "zol_den1.qv2"}, std::pair{12, "zol_den2.qv2"},
                                  std::pair{4, "zol_sei1.qv2"}, std::pair{8, "zol_sei2.qv2"}})
            ASSERT_EQ(QVB_register(kind, (day / name).string().c_str(), nullptr, nullptr), 0) << day;
    QVB_commit(1);
    int cards = 0, runners = 0, runs = 0;
    for (const fs::path &day : days) {
        std::string date = day.filename().string();
        qv::Block headers(get_denma2kcode(("00" + date + "00").c_str()));
        for (int place = 0; place < 10; ++place) {
            // The key is place, date and race 00, as in 052002120800, and asks for the cards of
            // one place on that day. The directory name supplies the date.
            qv::Block day_cards(get_denma2kcode(qv::format("%02d%s00", place, date.c_str()).c_str()));
            for (qv::ConstRecord h : qv::Records<const rd>(day_cards)) {
                ZDenma d(&db, reinterpret_cast<const _tagRACEDREC *>(h.data()), 0);
                ASSERT_EQ(d.racecode, h.text(rd::RACECD));
                ++cards;
                // The runners are also read directly by race code, so that a runner dropped by the
                // card shows as a difference in count.
                qv::Block listed(get_denmah2code(d.racecode.c_str(), ""));
                EXPECT_EQ(d.gethorsecount(), listed.count()) << d.racecode;
                EXPECT_EQ(static_cast<int>(d.trainingblocks.size()), d.gethorsecount());
                EXPECT_NE(d.course, "") << d.racecode;
                runners += d.gethorsecount();
                for (int i = 0; i < d.gethorsecount(); ++i) {
                    void *block = nullptr;
                    int n = d.zen5(i, block);
                    qv::Block one(get_uma_race5(d.horse(i)->horsecode.c_str(), date.c_str(), 5));
                    ASSERT_EQ(n, one.count()) << d.racecode << " " << i;
                    runs += n;
                }
            }
        }
    }
    // The exact number of cards in the real data set. It changes whenever race days are added or
    // removed.
    EXPECT_EQ(cards, 738);
    EXPECT_GT(runners, 10000);
    EXPECT_GT(runs, 0);
    EXPECT_EQ(db.geterrorcode(), 0);
}

} // namespace
