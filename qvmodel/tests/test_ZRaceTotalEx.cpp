// The totals over a race list: the payout statistics of each bet kind, the
// places by frame, horse number and popularity with their rates, the two
// ways in, the races left out, and the failures with their lines.
#include "qvmodel/tests/totals_fixture.h"
#include "qvmodel/totals/ZRaceTotalEx.h"
#include "qvmodel/search/ZSearchDetailRace.h"

#include <string>

namespace {

using qv::test::Columns;
using qv::test::lit;

// A code is the place in two digits, the date in eight and the race number in two. kNoResult is
// never inserted, so it stands for a code the database does not know.
constexpr const char *kA = "052002120801";
constexpr const char *kB = "052002120802";
constexpr const char *kNoRunners = "052002120803";
constexpr const char *kNoResult = "052002120804";

// The horse code is derived from the horse number, so number 1 in both races is the same horse.
// Place and incident are text columns: a runner that did not finish has a blank place and an
// incident code.
Columns runner(int frame, int number, int popularity, const char *place, const char *incident = "  ")
{
    return {{"WAKBAN", std::to_string(frame)},
            {"UMABAN", std::to_string(number)},
            {"UMACD", lit(qv::format("%07d", number))},
            {"NINKI", std::to_string(popularity)},
            {"CYAKJUN", lit(place)},
            {"CYAKFUK", lit(incident)}};
}

class RaceList : public qv::test::Installation {
protected:
    void SetUp() override
    {
        // The base installation and the open database must come first, because the rows below are
        // inserted into them.
        qv::test::Installation::SetUp();
        open();
        // A: one win payout; B: a dead heat of the win, and both have
        // payouts of every other kind.
        qv::test::add_race(kA, {{"TOSU", "5"},
                                {"THAI1", lit("05000250")},
                                {"HHAI1", lit("05000120")},
                                {"HHAI2", lit("03000340")},
                                {"WHAI1", lit("2300078005")},
                                {"UHAI1", lit("03050001230004")},
                                {"WDUHAI1", lit("03050000450003")},
                                {"UTANHAI1", lit("05030002460007")},
                                {"TRENHAI1", lit("0305070012340010")}});
        // Two win payouts and two place payouts make a dead heat. The exacta field is all zeros
        // and must not count as a payout, and the bracket quinella and quinella are not set at
        // all.
        qv::test::add_race(kB, {{"TOSU", "4"},
                                {"THAI1", lit("01000300")},
                                {"THAI2", lit("04000501")},
                                {"HHAI1", lit("01000100")},
                                {"HHAI2", lit("04000110")},
                                {"WDUHAI1", lit("01040000200001")},
                                {"UTANHAI1", lit("00000000000000")}});
        // This race has a win payout but no runners, and that tells the two ways in apart: the
        // codes skip it, while the records of a search include its payout.
        qv::test::add_race(kNoRunners, {{"TOSU", "0"}, {"THAI1", lit("01009999")}});
        // A: 5 first, 3 second, 7 third; 2 fell; 1 scratched; 4 was the 17th
        // favourite.
        qv::test::add_runner(kA, runner(5, 5, 1, "01"));
        qv::test::add_runner(kA, runner(3, 3, 2, "02"));
        qv::test::add_runner(kA, runner(7, 7, 3, "03"));
        qv::test::add_runner(kA, runner(2, 2, 4, "  ", "31"));
        qv::test::add_runner(kA, runner(1, 1, 5, "  ", "34"));
        qv::test::add_runner(kA, runner(4, 4, 17, "04"));
        // B: 1 and 4 dead-heat first; 2 is 19th favourite, 0 in no frame.
        qv::test::add_runner(kB, runner(1, 1, 1, "01"));
        qv::test::add_runner(kB, runner(4, 4, 2, "01"));
        qv::test::add_runner(kB, runner(2, 2, 19, "03"));
        qv::test::add_runner(kB, runner(0, 19, 3, "04"));
    }
};

TEST_F(RaceList, OneRaceOfOneWinPayout)
{
    ZRaceTotalEx t(&db);
    ASSERT_EQ(t.exec(1, kA), 0);
    // The columns are the number of payouts, the lowest, the highest and the average. With a
    // single payout the last three are equal.
    EXPECT_EQ(t.haito[0][0], 1);
    EXPECT_EQ(t.haito[0][1], 250);
    EXPECT_EQ(t.haito[0][2], 250);
    EXPECT_EQ(t.haito[0][3], 250);
    EXPECT_EQ(t.haito[1][0], 2);
    // Place payouts of 120 and 340 average 230.
    EXPECT_EQ(t.haito[1][3], 230);
    EXPECT_EQ(t.haito[2][1], 780) << "bracket quinella";
    EXPECT_EQ(t.haito[6][2], 12340) << "trio";
    ASSERT_EQ(t.getracecnt(), 1);
    EXPECT_EQ(t.getracecode(0), kA);
    EXPECT_EQ(t.getracecode(1), "");
    EXPECT_EQ(t.getdata(), nullptr) << "the codes keep no race records";
}

TEST_F(RaceList, PayoutsAndPlacesOverTheCodes)
{
    // The codes follow one another without a separator, and the count given to exec() says how
    // many there are.
    std::string codes = std::string(kA) + kB + kNoRunners + kNoResult;
    ZRaceTotalEx t(&db);
    ASSERT_EQ(t.exec(4, codes.c_str()), 0);
    // The race without runners and the race without a result are not listed.
    ASSERT_EQ(t.getracecnt(), 2);
    EXPECT_EQ(t.getracecode(1), kB);

    // The averages round halves up. Win: 250, 300 and 501 sum to 1051, a third of which is 350.
    // Place: 120, 340, 100 and 110 sum to 670, a quarter of which is 167.5 and becomes 168.
    struct Stat {
        int count, low, high, average;
    } want[7] = {{3, 250, 501, 350}, {4, 100, 340, 168},    {1, 780, 780, 780},      {1, 1230, 1230, 1230},
                 {2, 200, 450, 325}, {1, 2460, 2460, 2460}, {1, 12340, 12340, 12340}};
    const char *kinds[7] = {"単勝", "複勝", "枠連", "馬連", "ワイド", "馬単", "３連複"};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(t.haito[k][0], want[k].count) << kinds[k];
        EXPECT_EQ(t.haito[k][1], want[k].low) << kinds[k];
        EXPECT_EQ(t.haito[k][2], want[k].high) << kinds[k];
        EXPECT_EQ(t.haito[k][3], want[k].average) << kinds[k];
    }

    // Frame 1: B's winner (A's 1 was scratched); frame 2: A's fall and B's
    // third.
    EXPECT_EQ(t.waku[0][0], 1);
    EXPECT_EQ(t.waku[0][3], 0);
    EXPECT_EQ(t.waku[1][2], 1);
    EXPECT_EQ(t.waku[1][3], 1);
    EXPECT_EQ(t.waku[1][4], 0);
    // Two runs in the frame, one of them third: 500 both for the first three and for third place
    // alone.
    EXPECT_EQ(t.waku[1][6], 500);
    EXPECT_EQ(t.waku[1][8], 500);
    // Frame 4: A's fourth and B's dead-heat winner: 勝率 500, 連対率 500,
    // 3着内率 500, 2着率 0, 3着率 0.
    const int frame4[9] = {1, 0, 0, 1, 500, 500, 500, 0, 0};
    // The order of the rates is not that of ZRaceTotal: here column 4 is the win rate and column 5
    // the rate of first or second.
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(t.waku[3][c], frame4[c]) << c;
    EXPECT_EQ(t.umaban[18 - 1][0] + t.umaban[18 - 1][3], 0) << "number 19 counts in no row";
    int frames = 0;
    // Ten runners were inserted. One was scratched and one has frame 0, which leaves eight.
    for (auto &row : t.waku)
        frames += row[0] + row[1] + row[2] + row[3];
    EXPECT_EQ(frames, 8) << "the scratched runner and frame 0 count nowhere";

    // Popularity 17 has its own rates though no runner wore 17; 19 counts
    // nowhere.
    EXPECT_EQ(t.ninki[16][3], 1);
    EXPECT_EQ(t.ninki[16][4], 0);
    EXPECT_EQ(t.ninki[16][5], 0);
    EXPECT_EQ(t.umaban[16][3], 0);
    EXPECT_EQ(t.ninki[0][0], 2);
    EXPECT_EQ(t.ninki[0][4], 1000);
    // The second favourites came second in A and first in B. That is one win in two, so the win
    // rate is 500 while the rate of first or second is 1000.
    EXPECT_EQ(t.ninki[1][0] + t.ninki[1][1], 2);
    EXPECT_EQ(t.ninki[1][5], 1000);
    EXPECT_EQ(t.ninki[1][4], 500);

    // Nothing to total.
    ASSERT_EQ(t.exec(0, codes.c_str()), 0);
    // A count of 0 is a success and still clears the totals of the call before.
    EXPECT_EQ(t.getracecnt(), 0);
    EXPECT_EQ(t.haito[0][0], 0);
    EXPECT_EQ(t.ninki[0][0], 0);
}

TEST_F(RaceList, TheRacesOfASearch)
{
    ZSearchDetailRace search(&db);
    _tagZDetailRaceInfo info{};
    // The same day at both ends limits the search to the races of the fixture. The one without
    // runners is found too, which gives three.
    info.date = {20021208, 20021208, 1023, 0};
    ASSERT_EQ(search.setparam(0, &info, nullptr, nullptr, nullptr, nullptr, 0, 0), 0);
    ASSERT_EQ(search.search(), 3);
    ZRaceTotalEx t(&db);
    t.setcondstring(&search);
    EXPECT_NE(t.condition[0], "");
    ASSERT_EQ(t.exec(search.getorgdata(0), search.getparam()), 0);
    // The win payouts are 250, 300, 501 and 9999, the last from the race without runners.
    EXPECT_EQ(t.haito[0][0], 4) << "the race without runners pays too";
    EXPECT_EQ(t.haito[0][2], 9999);
    EXPECT_EQ(t.ninki[0][0], 2);
    ASSERT_NE(t.getdata(), nullptr);
    // This way in keeps the race records and lists no codes, the reverse of exec() with codes.
    // release() gives the records up, after which getdata() is null.
    EXPECT_EQ(get_rec_size(t.getdata()), 3);
    EXPECT_EQ(t.getracecnt(), 0);
    t.release();
    EXPECT_EQ(t.getdata(), nullptr);

    ZRaceTotalEx empty(&db);
    // A block of zero records is a valid pointer with nothing in it. It gives the same -1 as a
    // null pointer, so a caller needs the error code to tell an empty list from a failed query.
    qv::Block none = qv::Block::alloc(qv::base::rec::racermrec::kSize, 0);
    EXPECT_EQ(empty.exec(static_cast<_tagRACERMREC *>(none.get()), search.getparam()), -1);
    EXPECT_EQ(empty.exec(nullptr, search.getparam()), -1);
    EXPECT_EQ(db.geterrorcode(), 0) << "an empty race list is no failure";
}

TEST_F(RaceList, FailuresAndTheirLines)
{
    ZSearchDetailRace search(&db);
    _tagZDetailRaceInfo info{};
    info.date = {20021208, 20021208, 1023, 0};
    ASSERT_EQ(search.setparam(0, &info, nullptr, nullptr, nullptr, nullptr, 0, 0), 0);
    ASSERT_EQ(search.search(), 3);
    ZRaceTotalEx t(&db);
    // Without the runners' table the runner queries fail.
    qv::test::exec("drop table QVSEI2");
    // The search ran before the table was dropped, so its records are still there and the failure
    // comes from the runner queries alone.
    EXPECT_EQ(t.exec(search.getorgdata(0), search.getparam()), -1);
    EXPECT_EQ(db.geterrorcode(), 1002);
    EXPECT_EQ(db.geterrortext(), "ZRaceTotalEx");
    EXPECT_EQ(db.geterrorline(), 66);
    EXPECT_EQ(t.haito[0][0], 4) << "the payouts so far stay";
    // The average column holds the sum until the end: 250 + 300 + 501 + 9999 = 11050. It is
    // divided only when every race has been read.
    EXPECT_EQ(t.haito[0][3], 11050) << "unfinished: the running sum";
    EXPECT_EQ(t.getdata(), nullptr);
    // The error is cleared before each new failure, so the line read next belongs to that call and
    // not to an earlier one.
    db.clearerror();
    EXPECT_EQ(t.exec(1, kA), -1);
    EXPECT_EQ(db.geterrorline(), 100);
    db.clearerror();
    QVB_end();
    EXPECT_EQ(t.exec(1, kA), -1);
    EXPECT_EQ(db.geterrorcode(), 1002);
    EXPECT_EQ(db.geterrorline(), 90);
}

} // namespace
