// Past-run rows of horses, sires, jockeys, stables and races, code lists and
// their split, and a horse's runs with times and base times.
#include "qvbase/tests/fixture.h"
#include "qvbase/tests/real_runs.h"

#include "tools/datagen/datagen.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using qv::test::Block;
using qv::test::exec;
using qv::test::field;
using hy = qv::base::rec::racerhyrec;
using hi = qv::base::rec::racehistrec;

// The defaults make a complete run, so a test names just the values it is about. The race code is
// place, date and race number: "052002120811" is place 05, 8 December 2002, race 11.
struct Run {
    std::string race; // 12 characters
    std::string horse = "0000001";
    int number = 1;
    std::string place = " 1"; // CYAKJUN
    std::string jockey = "00100", stable = "01001", sire = "0000500";
    std::string shibada = "1";
    int kyori = 1200;
    std::string batai = "480"; // SQL value: a number or NULL
    // Carries its own quotes, because add() writes it bare so that NULL can be given instead.
    std::string odds = "'  5.6'";
};

// Inserts one runner's result row. The date, place and race number columns are cut from the race
// code, so they cannot disagree with it.
void add(const Run &r)
{
    const std::string &c = r.race;
    char sql[2048];
    // For "052002120811" the cuts give year 2002, month 12, day 08, place 05 and race 11, and the
    // last %.8s gives 20021208 for NEGAHI. (number + 1) / 2 puts two horses in a bracket: 1 and 2
    // in bracket 1, 3 in bracket 2. The order of the arguments must follow the column list.
    std::snprintf(sql, sizeof sql,
                  "insert into QVSEI2 (DATAFLG, RACECD, UMACD, NE, GA, HI, KAI, BASYOCD, KAISAI, RACE, "
                  "HIRSYO, GRADE, JYOKEN1, SHIBADA, USA, UTISOTO, COURSE, KYORI, TOSU, BABA, WAKBAN, UMABAN, "
                  "GATE, KBAMEI, KINRYO, BATAI, SPSISU, BKISYCD, BKYUSCD, YOSO, NINKI, ODDS, CYAKJUN, "
                  "CYAKFUK, NYUCYAK, KTIME, TIMESA, UZENH3, UKOUH3, TKYAJIR, SYUBOCD, PACE, NEGAHI) values "
                  "('1', '%s', '%s', %.4s, %.2s, %.2s, '05', '%.2s', '08', '%.2s', '0', 'A', '005', '%s', "
                  "'1', '2', 'B', %d, 16, '3', %d, %d, %d, '馬', 570, %s, 87, '%s', '%s', '4', 2, %s, "
                  "'%s', '  ', ' 1', '1123', '  3', '345', '356', '5', '%s', 'M', %.8s)",
                  c.c_str(), r.horse.c_str(), c.c_str() + 2, c.c_str() + 6, c.c_str() + 8, c.c_str(), c.c_str() + 10,
                  r.shibada.c_str(), r.kyori, (r.number + 1) / 2, r.number, r.number, r.batai.c_str(), r.jockey.c_str(),
                  r.stable.c_str(), r.odds.c_str(), r.place.c_str(), r.sire.c_str(), c.c_str() + 2);
    exec(sql);
}

// Keeps the order of the block, so one comparison checks both which runs were found and how they
// are sorted.
std::vector<std::string> races_of(const Block &b)
{
    std::vector<std::string> out;
    for (int i = 0; i < b.count(); ++i)
        out.push_back(field(b.get(), hy::kSize, i, hy::RACECD));
    return out;
}

using PastRuns = qv::test::Database;

TEST_F(PastRuns, HorseRowsAreByteExactAndSortedByDatePlaceRaceAndFinish)
{
    // Added out of order on purpose. By race code alone 012002120805 would come first; the date
    // goes before the place, so the run of 2001 leads. On the shared date place 01 precedes place
    // 05. The row of horse 0000002 must not appear.
    add({.race = "052002120811"});
    add({.race = "012002120805", .horse = "0000001"});
    add({.race = "052001060311", .horse = "0000001"});
    add({.race = "052002120811", .horse = "0000002", .number = 2, .place = " 2"});
    Block b(get_uma_racey2code("0000001"));
    ASSERT_NE(b.get(), nullptr);
    EXPECT_EQ(races_of(b), (std::vector<std::string>{"052001060311", "012002120805", "052002120811"}));
    std::string r = qv::test::record(b.get(), hy::kSize, 2);
    // The fields follow each other without separators. Numbers are filled with zeros, so 87 gives
    // "087" and NINKI 2 gives "02"; short texts are filled with blanks, so "005" gives "005  ".
    // The horse's name and the pace are stored but have no place in this row.
    EXPECT_EQ(r, "052002120811"
                 "2002"
                 "05"
                 "08"
                 "0"
                 "A"
                 "005  "
                 "1"
                 "1"
                 "2"
                 "B"
                 "1200"
                 "16"
                 "3"
                 "1"
                 "01"
                 "01"
                 "0000001"
                 "570"
                 "480"
                 "087"
                 "00100"
                 "01001"
                 "4"
                 "02"
                 "  5.6"
                 " 1"
                 "  "
                 " 1"
                 "1123"
                 "  3"
                 "345"
                 "356"
                 "5"
                 "0000500");
}

TEST_F(PastRuns, EmptyAndRefusedCodesGiveEmptyBlocks)
{
    // With a run in the table, an empty answer must come from the code asked for and not from an
    // empty table.
    add({.race = "052002120811"});
    // An unknown code, zeros, a quote and a wrong length are treated alike: an empty block, not
    // null.
    for (const char *code : {"0000009", "0000000", "00000'1", "abc"}) {
        Block b(get_uma_racey2code(code));
        ASSERT_NE(b.get(), nullptr) << code;
        EXPECT_EQ(b.count(), 0) << code;
    }
    Block h(get_uma2racei("0000009"));
    ASSERT_NE(h.get(), nullptr);
    EXPECT_EQ(h.count(), 0);
}

// A NULL column repeated the value of the row before it.
TEST_F(PastRuns, NullColumnDoesNotRepeatThePreviousRow)
{
    // This row has the lower race number and is read first, so its 480 and 5.6 are there to be
    // carried over if a NULL were not handled.
    add({.race = "052002120801"});
    add({.race = "052002120802", .batai = "NULL", .odds = "NULL"});
    Block b(get_uma_racey2code("0000001"));
    ASSERT_EQ(b.count(), 2);
    EXPECT_EQ(field(b.get(), hy::kSize, 0, hy::BATAI), "480");
    EXPECT_EQ(field(b.get(), hy::kSize, 0, hy::ODDS), "  5.6");
    // NULL reads as blanks over the full width of the field, three here and five for the odds.
    EXPECT_EQ(field(b.get(), hy::kSize, 1, hy::BATAI), "   ");
    EXPECT_EQ(field(b.get(), hy::kSize, 1, hy::ODDS), "     ");
}

TEST_F(PastRuns, SireJockeyAndStableWithinInclusiveDates)
{
    // The first two runs share the default sire, jockey and stable; the third has its own of each.
    // A lookup by a default code without bounds therefore gives 2, and a bound that cuts off one
    // of the dates gives 1.
    add({.race = "052002010511", .horse = "0000001"});
    add({.race = "052002120811", .horse = "0000002"});
    add({.race = "052003010511", .horse = "0000003", .jockey = "00200", .stable = "02002", .sire = "0000600"});
    // The three lookups share one signature, so a function pointer lets a single table drive them.
    // The stable case from 20020106 to 20030105 drops the run of 5 January 2002 and keeps that of
    // 8 December.
    struct Case {
        const char *name;
        void *(*lookup)(const char *, const char *, const char *);
        const char *code, *from, *to;
        int rows;
    } cases[] = {
        {"sire, whole range as zeros", get_sire_racey2code, "0000500", "00000000", "00000000", 2},
        {"sire, null dates", get_sire_racey2code, "0000500", nullptr, nullptr, 2},
        {"sire, from is inclusive", get_sire_racey2code, "0000500", "20021208", "99999999", 1},
        {"sire, to is inclusive", get_sire_racey2code, "0000500", "20020105", "20020105", 1},
        {"jockey", get_jockey_racey2code, "00100", "20020101", "20021231", 2},
        {"jockey, other", get_jockey_racey2code, "00200", "", "", 1},
        {"stable", get_stable_racey2code, "01001", "20020106", "20030105", 1},
        {"stable, not a code", get_stable_racey2code, "0100", "", "", 0},
    };
    for (const Case &c : cases) {
        Block b(c.lookup(c.code, c.from, c.to));
        ASSERT_NE(b.get(), nullptr) << c.name;
        EXPECT_EQ(b.count(), c.rows) << c.name;
    }
}

TEST_F(PastRuns, RunsOnOneCourseAndTheRunnersOfOneRace)
{
    // Finishing positions 2, 3 and 1 for horses 1, 2 and 3 differ from both the order of adding
    // and the horse numbers 3, 1 and 2, so each sort order below can be told apart.
    add({.race = "052002120811", .horse = "0000001", .number = 3, .place = " 2"});
    add({.race = "052002120811", .horse = "0000002", .number = 1, .place = " 3"});
    add({.race = "052002120811", .horse = "0000003", .number = 2, .place = " 1"});
    // Horse 4 fits the course a day later. Horses 5, 6 and 7 each miss it by one value: the
    // distance, SHIBADA and the place.
    add({.race = "052002120901", .horse = "0000004"});
    add({.race = "052002120902", .horse = "0000005", .kyori = 1600});
    add({.race = "052002120903", .horse = "0000006", .shibada = "0"});
    add({.race = "062002120811", .horse = "0000007"});

    // Both dates count as inside the range, since runs of the first and of the last day are
    // expected.
    Block course(get_raceh_racey2code(20021208, 20021209, 5, '1', 1200));
    ASSERT_NE(course.get(), nullptr);
    // Date, place, race number, then the finishing position.
    std::vector<std::string> horses;
    for (int i = 0; i < course.count(); ++i)
        horses.push_back(field(course.get(), hy::kSize, i, hy::UMACD));
    EXPECT_EQ(horses, (std::vector<std::string>{"0000003", "0000001", "0000002", "0000004"}));

    // A quote as the SHIBADA character is refused with an empty block before it could become part
    // of a query's text.
    Block refused(get_raceh_racey2code(20021208, 20021209, 5, '\'', 1200));
    ASSERT_NE(refused.get(), nullptr);
    EXPECT_EQ(refused.count(), 0);

    Block race(get_raceh_racey2codec("052002120811"));
    // The same three runners now come by horse number, not by finishing position.
    ASSERT_EQ(race.count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(field(race.get(), hy::kSize, i, hy::UMABAN), "0" + std::to_string(i + 1));
}

// Slots of 13 bytes, each a code and a terminator.
std::string slots(std::initializer_list<const char *> codes)
{
    // A code may have at most 12 characters: resize fills a shorter one with zeros to 13 and would
    // cut a longer one, leaving no terminator. Slots are appended as strings, not as C text, so
    // the zeros inside them survive.
    std::string s;
    for (const char *c : codes) {
        std::string slot(c);
        slot.resize(13, '\0');
        s += slot;
    }
    return s;
}

TEST_F(PastRuns, CodeListsQueryEachCodeOnceGroupedInCodeOrder)
{
    // Horse 2 is added before horse 1, and horse 1's later run before its earlier one, so neither
    // order below can come from the order of adding. Horse 3 has a run but is not in the list.
    add({.race = "052002120811", .horse = "0000002"});
    add({.race = "052002120812", .horse = "0000001"});
    add({.race = "052001120812", .horse = "0000001"});
    add({.race = "052003120812", .horse = "0000003"});
    // Six slots, matching the count passed with the list: two codes given twice, an empty slot and
    // one with a quote. The last two are passed over and do not make the call fail.
    std::string list = slots({"0000002", "0000001", "", "0000002", "0000001", "00'0001"});
    Block b(get_racey2codes(0, 6, 0, 0, list.data()));
    ASSERT_NE(b.get(), nullptr);
    ASSERT_EQ(b.count(), 3) << "each code's runs once, however often it is listed";
    EXPECT_EQ(field(b.get(), hy::kSize, 0, hy::UMACD), "0000001");
    EXPECT_EQ(field(b.get(), hy::kSize, 1, hy::UMACD), "0000001");
    EXPECT_EQ(field(b.get(), hy::kSize, 2, hy::UMACD), "0000002");
    // Within one code the runs go from oldest to newest, so the run of 2001 comes before that of
    // 2002.
    EXPECT_EQ(field(b.get(), hy::kSize, 0, hy::RACECD), "052001120812");

    // Both bounds given: from inclusive, to exclusive.
    Block dated(get_racey2codes(0, 6, 20011208, 20021208, list.data()));
    // The run on 20011208 lies on the lower bound and stays; the two on 20021208 lie on the upper
    // bound and drop out.
    ASSERT_EQ(dated.count(), 1);
    EXPECT_EQ(field(dated.get(), hy::kSize, 0, hy::RACECD), "052001120812");
    Block one_bound(get_racey2codes(0, 6, 20011208, 0, list.data()));
    // The zero upper bound is not taken as a date before every run, so the three rows stay.
    EXPECT_EQ(one_bound.count(), 3);

    Block jockeys(get_racey2codes(2, 1, 0, 0, slots({"00100"}).data()));
    // The first argument selects the kind of code, 0 for horses and 2 for jockeys. The four stored
    // runs share the default jockey, horse 3's included.
    EXPECT_EQ(jockeys.count(), 4);
    // An unsupported kind is a failure and gives null, unlike a list without a usable code, which
    // gives an empty block.
    EXPECT_EQ(get_racey2codes(4, 1, 0, 0, list.data()), nullptr);
    Block none(get_racey2codes(0, 1, 0, 0, slots({""}).data()));
    ASSERT_NE(none.get(), nullptr);
    EXPECT_EQ(none.count(), 0);

    // The split of a grouped block.
    Block a(get_uma_racey2codes(b.get(), "0000001"));
    ASSERT_EQ(a.count(), 2);
    // The split copies rows unchanged; horse 1's two rows lead the grouped block, so index 1 is
    // the same row in both.
    EXPECT_EQ(qv::test::record(a.get(), hy::kSize, 1), qv::test::record(b.get(), hy::kSize, 1));
    Block missing(get_uma_racey2codes(b.get(), "0000003"));
    ASSERT_NE(missing.get(), nullptr);
    EXPECT_EQ(missing.count(), 0);
    // A null block is accepted here and gives an empty block, so the result of a failed lookup can
    // be passed on.
    Block from_null(get_uma_racey2codes(nullptr, "0000001"));
    ASSERT_NE(from_null.get(), nullptr);
    EXPECT_EQ(from_null.count(), 0);
    Block by_jockey(get_jockey_racey2codes(jockeys.get(), "00100"));
    EXPECT_EQ(by_jockey.count(), 4);
    Block by_sire(get_sire_racey2codes(b.get(), "0000500"));
    // The block was fetched by horse, yet splitting it by sire works, because a row holds the
    // other codes too and these three share the default sire.
    EXPECT_EQ(by_sire.count(), 3);
    Block by_stable(get_stable_racey2codes(b.get(), "0100"));
    EXPECT_EQ(by_stable.count(), 0) << "a code shorter than the field matches nothing";
}

TEST_F(PastRuns, HorseHistoryNewestFirstWithTimesAndBaseTimes)
{
    // The newer run gets a result row and base times below. The older one, at 1600, gets neither,
    // so its last fields must be blank.
    add({.race = "052002120811"});
    add({.race = "052002010511", .kyori = 1600});
    exec("insert into QVSEI1 (RACECD, NE, GA, HI, KAI, BASYOCD, KAISAI, RACE, STIMER, STIMEO, "
         "NEGAHI) values ('052002120811', 2002, 12, 8, '05', '05', '08', '11', '3456', '3567', "
         "20021208)");
    // The key is year, place, KAI, SHIBADA and distance, and these values repeat what add() stores
    // for the 1200 run. A change to those defaults has to be made here as well.
    exec("insert into QVBASETIME1 (NE, BASYOCD, KAI, SHIBADA, KYORI, BTIME) values (2002, '05', "
         "'05', '1', 1200, 1095)");
    // The same key with another time: 1095 and 1101 differ, so swapped tables would show in the
    // record.
    exec("insert into QVBASETIME2 (NE, BASYOCD, KAI, SHIBADA, KYORI, BTIME) values (2002, '05', "
         "'05', '1', 1200, 1101)");
    Block b(get_uma2racei("0000001"));
    ASSERT_NE(b.get(), nullptr);
    ASSERT_EQ(b.count(), 2);
    std::string newest = qv::test::record(b.get(), hi::kSize, 0);
    // The last four fields come from other tables: "3456" and "3567" from QVSEI1, then the base
    // times of QVBASETIME1 and QVBASETIME2.
    EXPECT_EQ(newest, "052002120811"
                      "20021208"
                      "05"
                      "08"
                      "1"
                      "1"
                      "2"
                      "B"
                      "1200"
                      "M"
                      "3"
                      "570"
                      "1123"
                      "  3"
                      " 1"
                      "345"
                      "356"
                      "3456"
                      "3567"
                      "1095"
                      "1101");
    // No result row and no base time of its own: blank, not the other run's.
    std::string older = qv::test::record(b.get(), hi::kSize, 1);
    // The record begins with the 12 characters of the race code and the 8 of the date, so these 20
    // identify the older run.
    EXPECT_EQ(older.substr(0, 20), "05200201051120020105");
    // Sixteen blanks to the end of the record: STIMER, STIMEO and the two base times, four
    // characters each.
    EXPECT_EQ(older.substr(hi::STIMER.off), std::string(16, ' '));
}

// The runner results of the real races read back as past runs.
TEST_F(PastRuns, RealRacesReadBack)
{
    if (qv::test::register_real_runs().empty())
        GTEST_SKIP() << "no real data at " << qv::datagen::real_data_folder();

    int rows = QVB_reccnt_direct("select count(*) from QVSEI2");
    // Guards the rest of the test: with few or no rows imported, the counts below could agree
    // without showing much.
    ASSERT_GT(rows, 10000);
    // Every runner of one race by horse number; every run of one of its horses.
    QVHSTMT h = QVB_sqldirect("select RACECD, UMACD from QVSEI2 order by RACECD, UMACD");
    ASSERT_NE(h, nullptr);
    // Zeroed buffers give an empty text if nothing is read. The first row of the ordered query
    // supplies one race and one of its horses.
    char race[16] = {}, horse[16] = {};
    QVB_sqlgetdata(h, 1, race, sizeof race);
    QVB_sqlgetdata(h, 2, horse, sizeof horse);
    QVB_freehstmt(h);
    Block runners(get_raceh_racey2codec(race));
    ASSERT_NE(runners.get(), nullptr);
    // The expected number comes from a plain count on the table, so the lookup is checked against
    // data that the test does not know beforehand.
    EXPECT_EQ(runners.count(),
              QVB_reccnt_direct(("select count(*) from QVSEI2 where RACECD='" + std::string(race) + "'").c_str()));
    Block runs(get_uma_racey2code(horse));
    ASSERT_NE(runs.get(), nullptr);
    EXPECT_EQ(runs.count(),
              QVB_reccnt_direct(("select count(*) from QVSEI2 where UMACD='" + std::string(horse) + "'").c_str()));
    // Characters 3 to 10 of the race code are the date as yyyymmdd, which sorts correctly as text.
    // Equal dates are allowed, hence less or equal.
    for (int i = 1; i < runs.count(); ++i)
        EXPECT_LE(field(runs.get(), hy::kSize, i - 1, hy::RACECD).substr(2, 8),
                  field(runs.get(), hy::kSize, i, hy::RACECD).substr(2, 8));
}

} // namespace
