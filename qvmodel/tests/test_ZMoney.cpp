// The betting balance of a year over four races of a small fixture: the
// race lines of each bet type and of all types, the day, month, meeting,
// bet-type and hit views, the graphs by date and by month, the year totals
// and the race texts of the lines.
#include "qvmodel/tests/totals_fixture.h"
#include "qvbase/qvbase.h"
#include "qvmodel/totals/ZHaito.h"
#include "qvmodel/totals/ZMoney.h"
#include "qvmodel/objects/ZUtil.h"

#include <string>
#include <vector>

namespace {

// One race result with its payouts (entries of the result record's form).
struct RaceRow {
    const char *code, *kai, *kaisai, *name, *nseigen, *jyoken, *grade;
    qv::test::Columns payouts;
};

void add_race(const RaceRow &r)
{
    using qv::test::lit;
    qv::test::Columns cols = {{"KAI", lit(r.kai)},
                              {"KAISAI", lit(r.kaisai)},
                              {"NSEIGEN", lit(r.nseigen)},
                              {"JYOKEN1", lit(r.jyoken)},
                              {"TOKU15", lit(r.name)},
                              {"GRADE", lit(r.grade)},
                              {"TOSU", "12"}};
    for (const auto &p : r.payouts)
        cols.emplace_back(p.first, lit(p.second));
    qv::test::add_race(r.code, cols);
}

// A stored ticket: race code, type digit, numbers, amount.
void add_ticket(const std::string &code, char type, int a, int b, int c, int amount)
{
    std::string line = code.substr(2, 8) + code + type + qv::format("%02d%02d%02d%04d", a, b, c, amount);
    _tagBUYTICKETREC t;
    std::fill(std::begin(t.bytes), std::end(t.bytes), '0');
    std::copy(line.begin(), line.end(), t.bytes + 4);
    ASSERT_EQ(add_buy_ticket(&t), 0) << line;
}

constexpr const char *kA = "042002060101"; // 東京, named, with a dead heat of the win
constexpr const char *kB = "042002060102"; // 東京, unnamed
constexpr const char *kC = "002002060211"; // 京都
constexpr const char *kD = "052002031005"; // 中山, March

class Balance : public qv::test::TicketInstallation {
protected:
    void SetUp() override
    {
        qv::test::TicketInstallation::SetUp();
        add_race({kA,
                  "03",
                  "01",
                  "ＡＢＣＤＥＦＧaＨＩ",
                  "3",
                  "05000",
                  " ",
                  {{"THAI1", "05000350"},
                   {"THAI2", "05000999"},
                   {"HHAI1", "05000150"},
                   {"HHAI2", "03000210"},
                   {"UHAI1", "03050001230005"},
                   {"TRENHAI1", "0305080004560010"}}});
        add_race({kB, "03", "01", "", "2", "00003", " ", {{"THAI1", "01000180"}}});
        add_race({kC, "02", "02", "宝塚記念", "4", "00004", "0", {{"THAI1", "07001200"}}});
        add_race({kD, "01", "03", "", "2", "00001", " ", {{"THAI1", "04000500"}}});
        add_ticket(kA, '1', 5, 0, 0, 2);             // place 5: 150 yen
        add_ticket(kA, '1', 5, 0, 0, 1);             // the same race and type again
        add_ticket(kA, '0', 5, 0, 0, 1);             // win 5: the first of its two entries
        add_ticket(kA, '3', 3, 5, 0, 1);             // quinella 3-5: 1230 yen
        add_ticket(kB, '0', 2, 0, 0, 3);             // a miss
        add_ticket(kC, '0', 7, 0, 0, 1);             // win 7: 1200 yen
        add_ticket(kD, '6', 1, 2, 3, 1);             // trio without a payout
        add_ticket("042002060112", '0', 1, 0, 0, 5); // a race without a result
        add_ticket("042003060101", '0', 1, 0, 0, 5); // another year
    }
};

TEST_F(Balance, RaceLinesAndYearTotals)
{
    ZMoney m(&db);
    ASSERT_EQ(m.exec(2002), 0);
    EXPECT_EQ(db.geterrorcode(), 0);

    // A place ticket of 2 units at 150 yen: stake 20, payout 30; merged with
    // a second ticket of the race into one line.
    ASSERT_EQ(m.getrecordcount(0, 2), 1);
    const ZMoneyRecord &place = *m.getrecord(0, 2, 0);
    EXPECT_EQ(place.racecode, kA);
    EXPECT_EQ(place.type, 2);
    EXPECT_EQ(place.buy, 30);
    EXPECT_DOUBLE_EQ(place.pay, 45.0);
    EXPECT_DOUBLE_EQ(place.shushi, 15.0);
    EXPECT_EQ(place.count, 1);
    EXPECT_EQ(place.hit, 1);
    EXPECT_EQ(place.kaishuritsu, 1500);
    EXPECT_EQ(place.tekichuritsu, 1000);

    // Win lines: the dead heat pays the first entry; B is a miss.
    ASSERT_EQ(m.getrecordcount(0, 1), 3);
    EXPECT_EQ(m.getrecord(0, 1, 0)->racecode, kA);
    EXPECT_DOUBLE_EQ(m.getrecord(0, 1, 0)->pay, 35.0);
    EXPECT_EQ(m.getrecord(0, 1, 0)->kaishuritsu, 3500);
    EXPECT_DOUBLE_EQ(m.getrecord(0, 1, 1)->pay, 0.0);
    EXPECT_DOUBLE_EQ(m.getrecord(0, 1, 1)->shushi, -30.0);
    EXPECT_EQ(m.getrecord(0, 1, 1)->hit, 0);
    EXPECT_EQ(m.getrecord(0, 1, 1)->tekichuritsu, 0);
    EXPECT_DOUBLE_EQ(m.getrecord(0, 4, 0)->pay, 123.0);
    EXPECT_EQ(m.getrecordcount(0, 3), 0);

    // All types: one line per race and type, by date.
    std::vector<std::pair<std::string, int>> all;
    for (int i = 0; i < m.getrecordcount(0, 0); ++i)
        all.emplace_back(m.getrecord(0, 0, i)->racecode, m.getrecord(0, 0, i)->type);
    EXPECT_EQ(all, (std::vector<std::pair<std::string, int>>{{kD, 7}, {kA, 1}, {kA, 2}, {kA, 4}, {kB, 1}, {kC, 1}}));
    EXPECT_EQ(m.getrecordcount(5, 0), 4) << "hit lines";
    EXPECT_EQ(m.getrecordcount(5, 1), 2);

    // The year: four races, two of them hit; stake 100, payout 323 (×10 yen).
    EXPECT_EQ(m.buytotal, "1000円");
    EXPECT_EQ(m.paytotal, "3230円");
    EXPECT_EQ(m.kaishuritsu, 3230);
    EXPECT_EQ(m.tekichu, 2);
    EXPECT_EQ(m.futekichu, 2);
    EXPECT_EQ(m.tekichuritsu, 500);

    EXPECT_EQ(m.getrecordcount(6, 0), -1);
    EXPECT_EQ(m.getrecordcount(0, 8), -1);
    EXPECT_EQ(m.getrecord(0, 1, 3), nullptr);
    EXPECT_EQ(m.getrecord(-1, 0, 0), nullptr);
}

TEST_F(Balance, TextsOfTheRaceLines)
{
    ZMoney m(&db);
    ASSERT_EQ(m.exec(2002), 0);
    const ZMoneyRecord &a = *m.getrecord(0, 1, 0);
    EXPECT_EQ(a.kaisaikey, "042002030101");
    EXPECT_EQ(a.kaisai, "３東京１");
    EXPECT_EQ(a.date, 20020601);
    EXPECT_EQ(a.raceno, 1);
    // A name cut at 16 bytes would split "Ｈ": it is cut before it and
    // padded, then the class follows.
    EXPECT_EQ(a.racename, "ＡＢＣＤＥＦＧa 500万下");
    EXPECT_EQ(m.getrecord(0, 1, 1)->racename, "３歳未勝利") << "an unnamed race";
    EXPECT_EQ(m.getrecord(0, 1, 2)->racename, "宝塚記念        G1");
}

TEST_F(Balance, GroupViews)
{
    ZMoney m(&db);
    ASSERT_EQ(m.exec(2002), 0);

    // By bet type: the win line sums three races, two of them hit.
    ASSERT_EQ(m.getrecordcount(4, 1), 1);
    const ZMoneyRecord &win = *m.getrecord(4, 1, 0);
    EXPECT_EQ(win.buy, 50);
    EXPECT_DOUBLE_EQ(win.pay, 155.0);
    EXPECT_EQ(win.count, 3);
    EXPECT_EQ(win.hit, 2);
    EXPECT_EQ(win.tekichuritsu, 666);
    EXPECT_EQ(win.kaishuritsu, 3100);
    EXPECT_EQ(win.racecode, "");
    EXPECT_EQ(win.date, 0);
    std::vector<int> types;
    for (int i = 0; i < m.getrecordcount(4, 0); ++i)
        types.push_back(m.getrecord(4, 0, i)->type);
    EXPECT_EQ(types, (std::vector<int>{1, 2, 4, 7}));
    EXPECT_EQ(m.getrecordcount(4, 3), 0);

    // By day: 1 March race, two races of 1 June, one of 2 June.
    ASSERT_EQ(m.getrecordcount(1, 0), 3);
    const ZMoneyRecord &june1 = *m.getrecord(1, 0, 1);
    EXPECT_EQ(june1.date, 20020601);
    EXPECT_EQ(june1.buy, 80);
    EXPECT_DOUBLE_EQ(june1.pay, 203.0);
    EXPECT_EQ(june1.count, 2);
    EXPECT_EQ(june1.hit, 1);
    EXPECT_EQ(june1.tekichuritsu, 500);
    EXPECT_EQ(june1.racecode, "");
    EXPECT_EQ(june1.raceno, 0);

    // By month.
    ASSERT_EQ(m.getrecordcount(2, 0), 2);
    EXPECT_EQ(m.getrecord(2, 0, 0)->date, 20020300);
    EXPECT_EQ(m.getrecord(2, 0, 1)->date, 20020600);
    EXPECT_EQ(m.getrecord(2, 0, 1)->count, 3);
    ASSERT_EQ(m.getrecordcount(2, 1), 1) << "no win ticket in March";
    EXPECT_EQ(m.getrecord(2, 1, 0)->buy, 50);

    // By meeting, in the order of the place codes: 京都, 東京, 中山.
    ASSERT_EQ(m.getrecordcount(3, 0), 3);
    std::vector<std::string> meetings;
    for (int i = 0; i < 3; ++i)
        meetings.push_back(m.getrecord(3, 0, i)->kaisai);
    EXPECT_EQ(meetings, (std::vector<std::string>{"２京都 ", "３東京 ", "１中山 "}));
    const ZMoneyRecord &tokyo = *m.getrecord(3, 0, 1);
    EXPECT_EQ(tokyo.racecode, "04200206");
    EXPECT_EQ(tokyo.date, 0);
    EXPECT_EQ(tokyo.count, 2);
    EXPECT_EQ(tokyo.buy, 80);
    EXPECT_EQ(m.getrecordcount(3, 2), 1);
}

TEST_F(Balance, GraphsByDateAndByMonth)
{
    ZMoney m(&db);
    ASSERT_EQ(m.exec(2002), 0);
    ASSERT_EQ(m.getgraphcount(0, 0), 3);
    struct Point {
        int key;
        double shushi, ruikei;
    } days[] = {{20020310, -10, -10}, {20020601, 123, 113}, {20020602, 110, 223}};
    for (int i = 0; i < 3; ++i) {
        const ZMoneyGraph *p = m.getgraphdata(0, 0, i);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->key, days[i].key);
        EXPECT_DOUBLE_EQ(p->shushi, days[i].shushi) << p->key;
        EXPECT_DOUBLE_EQ(p->ruikei, days[i].ruikei) << p->key;
    }
    EXPECT_DOUBLE_EQ(m.getgraphmin(0, 0), -10);
    EXPECT_DOUBLE_EQ(m.getgraphmax(0, 0), 223);

    ASSERT_EQ(m.getgraphcount(1, 0), 12);
    EXPECT_EQ(m.getgraphdata(1, 0, 0)->key, 100);
    EXPECT_EQ(m.getgraphdata(1, 0, 11)->key, 1200);
    EXPECT_DOUBLE_EQ(m.getgraphdata(1, 0, 2)->shushi, -10);
    EXPECT_DOUBLE_EQ(m.getgraphdata(1, 0, 5)->shushi, 233);
    EXPECT_DOUBLE_EQ(m.getgraphdata(1, 0, 11)->ruikei, 223);
    EXPECT_DOUBLE_EQ(m.getgraphmin(1, 0), -10);
    EXPECT_DOUBLE_EQ(m.getgraphmax(1, 0), 233);

    // A bet type without tickets: no points by date, twelve zeros by month.
    EXPECT_EQ(m.getgraphcount(0, 3), 0);
    EXPECT_EQ(m.getgraphcount(1, 3), 12);
    EXPECT_DOUBLE_EQ(m.getgraphmax(0, 3), 0);
    EXPECT_DOUBLE_EQ(m.getgraphmin(1, 3), 0);

    EXPECT_EQ(m.getgraphcount(2, 0), -1);
    EXPECT_EQ(m.getgraphcount(0, -1), -1);
    EXPECT_DOUBLE_EQ(m.getgraphmax(0, 8), -1.0);
    EXPECT_EQ(m.getgraphdata(0, 0, 3), nullptr);
}

TEST_F(Balance, AYearWithoutTicketsAndAStoreWithoutAList)
{
    ZMoney m(&db);
    ASSERT_EQ(m.exec(2002), 0);
    ASSERT_EQ(m.exec(2001), 0);
    for (int v = 0; v < 6; ++v)
        for (int s = 0; s < 8; ++s)
            EXPECT_EQ(m.getrecordcount(v, s), 0) << v << " " << s;
    for (int s = 0; s < 8; ++s) {
        EXPECT_EQ(m.getgraphcount(0, s), 0);
        ASSERT_EQ(m.getgraphcount(1, s), 12);
        EXPECT_DOUBLE_EQ(m.getgraphdata(1, s, 6)->shushi, 0);
    }
    EXPECT_EQ(m.buytotal, "0円");
    EXPECT_EQ(m.paytotal, "0円");
    EXPECT_EQ(m.kaishuritsu, 0);
    EXPECT_EQ(m.tekichu + m.futekichu + m.tekichuritsu, 0);

    ASSERT_EQ(m.exec(2002), 0);
    term_buy_ticket();
    EXPECT_EQ(m.exec(2002), -1);
    EXPECT_EQ(m.buytotal, "1000円") << "nothing changes";
    EXPECT_EQ(m.getrecordcount(0, 0), 6);
}

TEST_F(Balance, StakesPastAnIntAreSummedIn64Bits)
{
    // 22,000 tickets of 9,999 units on one race and type: 2,199,780,000 tens
    // of yen, more than an int holds.
    for (int i = 0; i < 22000; ++i)
        add_ticket(kB, '0', 2, 0, 0, 9999);
    ZMoney m(&db);
    ASSERT_EQ(m.exec(2002), 0);
    ASSERT_EQ(m.getrecordcount(0, 1), 3);
    const ZMoneyRecord &line = *m.getrecord(0, 1, 1);
    EXPECT_EQ(line.racecode, kB);
    EXPECT_EQ(line.buy, 2199780030LL) << "with the 3 units of the fixture";
    EXPECT_DOUBLE_EQ(line.shushi, -2199780030.0);
    EXPECT_EQ(line.kaishuritsu, 0);
    EXPECT_EQ(m.getrecord(4, 1, 0)->buy, 2199780050LL) << "the three win lines";
    std::int64_t days = 0;
    for (int i = 0; i < m.getrecordcount(1, 0); ++i)
        days += m.getrecord(1, 0, i)->buy;
    EXPECT_EQ(days, 2199780100LL) << "the days of the year";
    EXPECT_EQ(m.buytotal, ZUtil::getyen(2199780100u, 10));
    EXPECT_EQ(m.kaishuritsu, 0);
}

} // namespace
