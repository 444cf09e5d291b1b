// Race results with and without the running data, payouts, runner results
// and the runs of horses, sires, jockeys, stables and dam sires.
#include "qvbase/tests/fixture.h"

#include <cstdio>
#include <string>

namespace {

using qv::test::Block;
using qv::test::exec;
using qv::test::field;
using rm = qv::base::rec::racermrec;
using rr = qv::base::rec::racerhrec;
using pay = qv::base::rec::payoutrec;

// Derives the date, place and race columns from the twelve-digit code: 052002120811 gives year
// 2002, month 12, day 08, place '05', race '11' and NEGAHI 20021208. Meeting '05' and day '08' are
// fixed. Of the payouts, THAI1, HHAI5 and TRENHAI3 are filled, so tests can look at first and last
// columns and at unset ones between.
void add_race(const char *code, const char *name)
{
    char sql[1024];
    // The precision in the formats cuts each piece out of the code without copying, so the code
    // must be at least twelve characters long. The name goes between quotes as it is and must not
    // contain one.
    std::snprintf(sql, sizeof sql,
                  "insert into QVSEI1 (RACECD, NE, GA, HI, KAI, BASYOCD, KAISAI, RACE, TOKU15, "
                  "GRADE, JYOKEN1, KYORI, TOSU, SHOKIN6, THAI1, HHAI5, TRENHAI3, NEGAHI) values "
                  "('%s', %.4s, %.2s, %.2s, '05', '%.2s', '08', '%.2s', '%s', 'A', '999', 1200, "
                  "16, 150, '01000230', '16000990', '0102031234567890', %.8s)",
                  code, code + 2, code + 6, code + 8, code, code + 10, name, code + 2);
    exec(sql);
}

// Running data lives in a table of its own, so a race can exist without it, a state the whole-day
// test relies on.
void add_laps(const char *code, const std::string &keika1)
{
    exec("insert into QVSEI1KEIKA (RACECD, AGA8, KEIKA1, HSOU6) values ('" + std::string(code) + "', '12.0-11.5', '" +
         keika1 + "', '最後')");
}

// Place is plain text and gets its quotes here, while incident is an SQL literal and must come as
// "NULL" or "'36'". The bracket follows from the number: 1 and 2 give bracket 1, 3 and 4 give
// bracket 2.
void add_run(const char *race, const char *horse, int number, const char *place, const char *incident,
             const char *jockey = "00100")
{
    char sql[1024];
    std::snprintf(sql, sizeof sql,
                  "insert into QVSEI2 (DATAFLG, RACECD, UMACD, NE, GA, HI, KAI, BASYOCD, KAISAI, "
                  "RACE, TOSU, WAKBAN, UMABAN, KBAMEI, KINRYO, BKISYCD, BKYUSCD, CYAKJUN, "
                  "CYAKFUK, SYUBOCD, NEGAHI) values ('1', '%s', '%s', %.4s, %.2s, %.2s, '05', "
                  "'%.2s', '08', '%.2s', 16, %d, %d, '馬%d', 570, '%s', '01001', '%s', %s, "
                  "'0000500', %.8s)",
                  race, horse, race + 2, race + 6, race + 8, race, race + 10, (number + 1) / 2, number, number, jockey,
                  place, incident, race + 2);
    exec(sql);
}

class Results : public qv::test::Database {
protected:
    // Two races at place 05 and one at place 01, all on the same day. The third must stay out of
    // lookups by place and date.
    void SetUp() override
    {
        qv::test::Database::SetUp();
        add_race("052002120811", "有馬記念");
        add_race("052002120801", "２歳未勝利");
        add_race("012002120811", "他場");
        // 113 characters, long enough to show a column cut at 99 bytes.
        add_laps("052002120811", std::string(100, 'k') + "0123456789abc");
        add_laps("052002120801", "k");
        add_laps("012002120811", "k");
    }
};

TEST_F(Results, RaceWithAndWithoutRunningData)
{
    Block with(get_race2code_1_ex("052002120811", 0));
    Block without(get_race2code_1_ex("052002120811", 1));
    ASSERT_NE(with.get(), nullptr);
    ASSERT_NE(without.get(), nullptr);
    ASSERT_EQ(with.count(), 1);
    ASSERT_EQ(without.count(), 1);
    std::string a = qv::test::record(with.get(), rm::kSize, 0);
    std::string b = qv::test::record(without.get(), rm::kSize, 0);
    // The first 751 bytes are the race columns, which do not depend on the second argument.
    EXPECT_EQ(a.substr(0, 751), b.substr(0, 751));
    // Without running data the part up to the make date is filled with spaces, not zero bytes.
    EXPECT_EQ(b.substr(751, 2322 - 751), std::string(2322 - 751, ' '));
    EXPECT_EQ(field(with.get(), rm::kSize, 0, rm::AGA8), "12.0-11.5           ");
    // A running-data column longer than 99 bytes arrives whole.
    EXPECT_EQ(field(with.get(), rm::kSize, 0, rm::KEIKA1), std::string(100, 'k') + "0123456789abc");
    EXPECT_EQ(field(with.get(), rm::kSize, 0, rm::HSOU6).substr(0, 4), "最後");
    // The make date, the padded numbers and the payouts must look the same in both forms. Numbers
    // are right-aligned with zeros, so 150 becomes 000000150, and a NULL payout turns into eight
    // spaces.
    for (const std::string *r : {&a, &b}) {
        EXPECT_EQ(r->substr(2322, 8), "00000000");
        EXPECT_EQ(r->substr(12, 8), "20021208");
        EXPECT_EQ(r->substr(rm::SHOKIN6.off, 9), "000000150");
        EXPECT_EQ(r->substr(rm::KYORI.off, 4), "1200");
        EXPECT_EQ(r->substr(rm::THAI1.off, 8), "01000230");
        EXPECT_EQ(r->substr(rm::THAI2.off, 8), "        ");
    }
}

// Race number 00 asks for all races of that place and day.
TEST_F(Results, WholeDayHighestRaceFirstAndMissingRunningDataFails)
{
    // Added without running data, so the same day succeeds with argument 1 and fails as a whole
    // with argument 0.
    add_race("052002120805", "５Ｒ");
    Block day(get_race2code_1_ex("052002120800", 1));
    ASSERT_NE(day.get(), nullptr);
    ASSERT_EQ(day.count(), 3);
    EXPECT_EQ(field(day.get(), rm::kSize, 0, rm::RACECD), "052002120811");
    EXPECT_EQ(field(day.get(), rm::kSize, 1, rm::RACECD), "052002120805");
    EXPECT_EQ(field(day.get(), rm::kSize, 2, rm::RACECD), "052002120801");
    EXPECT_EQ(get_race2code_1_ex("052002120800", 0), nullptr) << "race 5 has no running data: the lookup fails";

    // A race that does not exist gives an empty block, not null, and so does a code with a
    // character that is no digit.
    Block none(get_race2code_1_ex("052002120812", 0));
    ASSERT_NE(none.get(), nullptr);
    EXPECT_EQ(none.count(), 0);
    Block bad(get_race2code_1_ex("05200212081'", 0));
    ASSERT_NE(bad.get(), nullptr);
    EXPECT_EQ(bad.count(), 0);
}

TEST_F(Results, PayoutSummary)
{
    Block p(get_exprize2code("052002120811"));
    ASSERT_NE(p.get(), nullptr);
    ASSERT_EQ(p.count(), 1);
    std::string rec = qv::test::record(p.get(), pay::kSize, 0);
    Block race(get_race2code_1_ex("052002120811", 1));
    std::string r = qv::test::record(race.get(), rm::kSize, 0);
    EXPECT_EQ(rec.substr(0, 12), "052002120811");
    EXPECT_EQ(rec.substr(12, 4), "2002");
    EXPECT_EQ(rec.substr(16, 4), "0508");
    // The payouts are taken over as one piece of 366 bytes, from offset 385 to the end of the race
    // columns at 751. A shift of any payout column in either record breaks this comparison.
    EXPECT_EQ(rec.substr(20, 366), r.substr(385, 366));
    EXPECT_EQ(rec.substr(pay::THAI, 8), "01000230");
    // The fifth place payout: four entries of eight bytes come before it.
    EXPECT_EQ(rec.substr(pay::HHAI + 32, 8), "16000990");
    // The third trio payout: two entries of sixteen bytes come before it.
    EXPECT_EQ(rec.substr(pay::TRENHAI + 32, 16), "0102031234567890");
    EXPECT_EQ(rec.substr(386, 8), "00000000");
    // Here an unknown race gives null, where get_race2code_1_ex returns an empty block for the
    // same code.
    EXPECT_EQ(get_exprize2code("052002120812"), nullptr) << "no result, no payouts";
}

class Runners : public Results {
protected:
    // Finishing order and horse number differ on purpose, so the sort orders can be told apart.
    // Number 4 has a blank position, while 3 and 5 have an incident together with a position.
    void SetUp() override
    {
        Results::SetUp();
        add_run("052002120811", "0000001", 1, "02", "NULL");
        add_run("052002120811", "0000002", 2, "01", "NULL");
        add_run("052002120811", "0000003", 3, "03", "'36'");
        add_run("052002120811", "0000004", 4, "  ", "'34'");
        add_run("052002120811", "0000005", 5, "04", "'37'");
    }
    // Joins the horse numbers in block order into one string. It drops the leading digit of the
    // two, so it suits numbers below 10.
    static std::string numbers(const Block &b)
    {
        std::string s;
        for (int i = 0; i < b.count(); ++i)
            s += field(b.get(), rr::kSize, i, rr::UMABAN).substr(1);
        return s;
    }
};

TEST_F(Runners, OrdersOfTheRunnersOfARace)
{
    Block by_number(get_race2code_2("052002120811", 0));
    Block by_finish(get_race2code_2("052002120811", 1));
    // Characters after the twelfth are ignored.
    Block descending(get_race2code_2("052002120811xxxx", 2));
    ASSERT_NE(by_number.get(), nullptr);
    ASSERT_NE(by_finish.get(), nullptr);
    ASSERT_NE(descending.get(), nullptr);
    EXPECT_EQ(numbers(by_number), "12345");
    // Positions 01, 02, 03 and 04 belong to numbers 2, 1, 3 and 5; number 4, with its blank
    // position, comes last.
    EXPECT_EQ(numbers(by_finish), "21354") << "incidents 36 and 37 rank as finishers";
    EXPECT_EQ(numbers(descending), "54321");
    std::string r = qv::test::record(by_number.get(), rr::kSize, 0);
    EXPECT_EQ(r.substr(rr::RACECD.off, 12), "052002120811");
    EXPECT_EQ(r.substr(rr::TOSU.off, 4), "1616") << "the runner count twice";
    EXPECT_EQ(r.substr(569, 8), "00000000");
    EXPECT_EQ(r.substr(rr::SYUBOCD.off, 7), "0000500");
    EXPECT_EQ(r.substr(rr::KAI.off, 2), "05");
    EXPECT_EQ(r.substr(584, 75), std::string(75, ' '));

    Block one(get_race2code_uno_2("052002120811", "03"));
    ASSERT_NE(one.get(), nullptr);
    EXPECT_EQ(numbers(one), "3");
    // Number 2 is the runner with position 01.
    Block winner(get_1h_race2code("052002120811"));
    ASSERT_NE(winner.get(), nullptr);
    EXPECT_EQ(numbers(winner), "2");
}

TEST_F(Runners, SortRaceHorse)
{
    add_run("012002120811", "0000001", 7, "01", "NULL");
    add_run("012002120811", "0000009", 8, "02", "NULL");
    // add_run gives jockey 00100 by default, so this block holds the five runs from SetUp and the
    // two new ones.
    Block b(get_jockey_race2code("00100", nullptr, nullptr));
    ASSERT_NE(b.get(), nullptr);
    ASSERT_EQ(b.count(), 7);
    // Sorts the block in place. The blank position of number 4 compares lower than "01", so it
    // leads its race here, whereas get_race2code_2 puts it last.
    sort_racehorse(b.get());
    // Date, place, race, finishing position: place 01 before 05.
    EXPECT_EQ(numbers(b), "78"
                          "4"
                          "2135");
}

TEST_F(Runners, RunsOfAHorseAndDateBounds)
{
    // Together with the run from SetUp the horse now has three runs on three dates, two of them
    // under jockey 00200.
    add_race("052002060111", "春");
    add_race("052002010111", "冬");
    add_run("052002060111", "0000001", 3, "01", "NULL", "00200");
    add_run("052002010111", "0000001", 6, "05", "NULL", "00200");
    Block runs(get_uma_race2code("0000001"));
    ASSERT_NE(runs.get(), nullptr);
    ASSERT_EQ(runs.count(), 3);
    EXPECT_EQ(field(runs.get(), rr::kSize, 0, rr::RACECD), "052002010111") << "oldest first";
    EXPECT_EQ(field(runs.get(), rr::kSize, 2, rr::RACECD), "052002120811");

    // get_uma_race5 returns the newest run first, at most n of them, and the date is an exclusive
    // upper bound: 20021208 leaves out the run of that very day. Null and an empty string set no
    // bound, and n of 0 gives an empty block.
    struct Case {
        const char *date;
        int n;
        const char *first; // newest run returned, or null for an empty block
        int count;
    } cases[] = {
        {"20021208", 5, "052002060111", 2}, {nullptr, 5, "052002120811", 3},    {"", 5, "052002120811", 3},
        {"19930101", 5, "052002120811", 3}, {"20021208", 1, "052002060111", 1}, {"20020101", 5, nullptr, 0},
        {nullptr, 0, nullptr, 0},
    };
    for (const Case &c : cases) {
        Block b(get_uma_race5("0000001", c.date, c.n));
        ASSERT_NE(b.get(), nullptr) << (c.date ? c.date : "null");
        ASSERT_EQ(b.count(), c.count) << (c.date ? c.date : "null") << " " << c.n;
        if (c.first) {
            EXPECT_EQ(field(b.get(), rr::kSize, 0, rr::RACECD), c.first);
        }
    }
    EXPECT_EQ(get_uma_race5("0000001", "20021208' or '1", 5), nullptr);

    // Here both bounds are inclusive: 20020601 still finds the run of that day, and so does
    // 20020101 as the upper end. Null and eight spaces leave a side open.
    struct Bounds {
        const char *from, *to;
        int count;
    } bounds[] = {
        {"20020601", nullptr, 1},    {"00000000", "20020101", 1}, {nullptr, nullptr, 2},
        {"20020101", "20021231", 2}, {"        ", nullptr, 2},
    };
    for (const Bounds &d : bounds) {
        Block b(get_jockey_race2code("00200", d.from, d.to));
        ASSERT_NE(b.get(), nullptr);
        EXPECT_EQ(b.count(), d.count) << (d.from ? d.from : "null") << ".." << (d.to ? d.to : "null");
    }
    // A malformed date is a failure and gives null, unlike the malformed jockey code below, which
    // gives an empty block.
    EXPECT_EQ(get_jockey_race2code("00200", "2002abcd", nullptr), nullptr);
    Block bad(get_jockey_race2code("0020'", nullptr, nullptr));
    ASSERT_NE(bad.get(), nullptr);
    EXPECT_EQ(bad.count(), 0) << "a code that is no code matches nothing";
    Block zero(get_uma_race2code("0000000"));
    ASSERT_NE(zero.get(), nullptr);
    EXPECT_EQ(zero.count(), 0);
}

TEST_F(Runners, DamSireRunsHoldTheSameRecords)
{
    // Makes 0000777 the dam sire of horse 0000003 alone, so one of the five runs qualifies.
    exec("insert into QVHORSEFM (UMACD, SYUBOCD, MFCODE) values ('0000003', '0000500', "
         "'0000777')");
    Block dam(get_dimsire_race2code("0000777", nullptr, nullptr));
    ASSERT_NE(dam.get(), nullptr);
    ASSERT_EQ(dam.count(), 1);
    Block sire(get_sire_race2code("0000500", nullptr, nullptr));
    ASSERT_NE(sire.get(), nullptr);
    ASSERT_EQ(sire.count(), 5);
    // The same date on both sides covers that single day.
    Block stable(get_stable_race2code("01001", "20021208", "20021208"));
    ASSERT_NE(stable.get(), nullptr);
    EXPECT_EQ(stable.count(), 5);
    std::string want;
    for (int i = 0; i < sire.count(); ++i)
        if (field(sire.get(), rr::kSize, i, rr::UMACD) == "0000003")
            want = qv::test::record(sire.get(), rr::kSize, i);
    // Compares all bytes, so a column filled by one of the two searches and not by the other would
    // show.
    EXPECT_EQ(qv::test::record(dam.get(), rr::kSize, 0), want);
}

TEST_F(Results, RunningDataAddedToABlock)
{
    void *races = qv::base::fetch_race_results("racecd+F=0520021208");
    ASSERT_NE(races, nullptr);
    ASSERT_EQ(get_rec_size(races), 2);
    EXPECT_EQ(std::string(static_cast<char *>(races) + rm::AGA8.off, 4), "    ");
    // The returned pointer replaces the one passed in, and that is the one released below. The
    // call fills the running data of the records already in the block.
    races = qv::base::add_race_laps(races);
    ASSERT_NE(races, nullptr);
    EXPECT_EQ(std::string(static_cast<char *>(races) + rm::AGA8.off, 4), "12.0");
    release_data(races);

    // The specification is place and date without a race number. The records hold race codes in no
    // promised order, so both orders are accepted.
    Block codes(qv::base::fetch_race_codes("racecd+F=0520021208"));
    ASSERT_NE(codes.get(), nullptr);
    ASSERT_EQ(codes.count(), 2);
    std::string both = std::string(codes.record(0), 12) + std::string(codes.record(1), 12);
    EXPECT_TRUE(both == "052002120801052002120811" || both == "052002120811052002120801") << both;
}

} // namespace
