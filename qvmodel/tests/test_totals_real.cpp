// The totals over the real races of ../shared/realdata, held against what
// the data files themselves say: the places of each popularity (the
// favourite's above all) in the result totals and in the race-list totals,
// the payouts of each bet kind, and the balance of a win ticket on every
// favourite.
#include "qvmodel/tests/real_payouts.h"
#include "qvmodel/tests/search_fixture.h"
#include "qvmodel/tests/totals_fixture.h"
#include "qvmodel/totals/ZBet.h"
#include "qvmodel/totals/ZMoney.h"
#include "qvmodel/objects/ZRaceList.h"
#include "qvmodel/totals/ZRaceTotalEx.h"
#include "qvmodel/totals/ZResultTotal.h"
#include "qvmodel/search/ZSearchDetailRace.h"
#include "qvmodel/objects/ZUtil.h"
#include "qvstore/import/layouts/layouts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace L = qv::store::layout;

// A file that cannot be opened gives an empty string, which read_truth takes as a day without
// runners.
std::string read_file(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The name must exist in the layout, because the result of the lookup is dereferenced without a
// test.
qv::Field field(const L::RecordLayout &l, std::string_view name) { return *L::find_field(l, name); }

// Place, date and race number in this order, as in 05, 20021208 and 11 giving 052002120811. The
// favourite and wins maps share this key, and ZRaceList and the ticket records take the same form.
std::string race_code(qv::ConstRecord r)
{
    return std::string(r.bytes(L::RaceKey::PLACE)) + std::string(r.bytes(L::RaceKey::DATE)) +
           std::string(r.bytes(L::RaceKey::RACE));
}

// What the data files say.
struct Truth {
    // Row p - 1 holds popularity p and row 18 the runners with none or one past 18; a winner of
    // popularity 2 adds to places[1][0].
    int places[19][4] = {};               // by popularity (0: none or past 18): 1st, 2nd, 3rd, other
    int runners = 0;                      // runner records
    std::map<std::string, int> favourite; // race code: the favourite's horse number
    std::map<std::string, std::vector<std::pair<int, int>>> wins; // race code: (horse, yen)
    int payouts[7] = {};                                          // entries paid, by bet kind
    int lowest[7], highest[7];

    Truth()
    {
        // The first amount of a kind replaces both starting values, so no separate flag for
        // "nothing seen yet" is needed.
        std::fill(std::begin(lowest), std::end(lowest), 1 << 30);
        std::fill(std::begin(highest), std::end(highest), 0);
    }
};

Truth read_truth()
{
    Truth t;
    const qv::Field ninki = field(L::kRunnerResult, "NINKI"), place = field(L::kRunnerResult, "CYAKJUN"),
                    incident = field(L::kRunnerResult, "CYAKFUK"), number = field(L::kRunnerResult, "UMABAN");
    for (const fs::path &day : qv::datagen::real_race_days()) {
        std::string runners = read_file(day / "zol_sei2.qv2");
        // Records have a fixed length of 474 bytes; an incomplete one at the end is ignored.
        for (std::size_t at = 0; at + 474 <= runners.size(); at += 474) {
            qv::ConstRecord r(runners.data() + at);
            ++t.runners;
            int inc = r.number(incident);
            // Runners with these incident codes are counted as records but not in the places, and
            // they cannot become the favourite. The runner count can therefore exceed the sum of
            // the places.
            if (inc == 34 || inc == 35)
                continue;
            int p = r.number(ninki), f = r.number(place);
            int column = f >= 1 && f <= 3 ? f - 1 : 3;
            ++t.places[p >= 1 && p <= 18 ? p - 1 : 18][column];
            // If two runners of a race share popularity 1, emplace keeps the first one read, so
            // each race has one favourite at most.
            if (p == 1)
                t.favourite.emplace(race_code(r), r.number(number));
        }
    }
    // k is the bet kind, c the combination and y the yen paid. For kind 0 the combination is a
    // single horse number, and a dead heat gives a race several entries.
    qv::test::for_each_real_payout([&](qv::ConstRecord r, int k, int c, int y) {
        ++t.payouts[k];
        t.lowest[k] = std::min(t.lowest[k], y);
        t.highest[k] = std::max(t.highest[k], y);
        if (k == 0)
            t.wins[race_code(r)].emplace_back(c, y);
    });
    return t;
}

class RealTotals : public qv::test::RealRaces {
protected:
    std::unique_ptr<ZSearchDetailRace> search;
    Truth truth;

    void SetUp() override
    {
        qv::test::RealRaces::SetUp();
        register_days();
        // A skip raised in a called function leaves only that function, so SetUp has to ask for it
        // and return before it needs the data.
        if (IsSkipped())
            return;
        truth = read_truth();
        search = std::make_unique<ZSearchDetailRace>(&db);
        _tagZDetailRaceInfo info{};
        info.date = {20260101, 20261231, 1023, 0};
        ASSERT_EQ(search->setparam(0, &info, nullptr, nullptr, nullptr, nullptr, 0, 0), 0);
        ASSERT_EQ(search->search(), 738);
    }
    void TearDown() override
    {
        // The search was built on the database of the fixture, so it goes before the base class
        // takes the installation down. After a skip it is still null and the reset does nothing.
        search.reset();
        qv::test::RealRaces::TearDown();
    }
};

TEST_F(RealTotals, TheResultTotalsByPopularity)
{
    const char *codes = static_cast<const char *>(search->getcodelistptr());
    ZResultTotal total(&db);
    ASSERT_EQ(total.setcondition(search.get(), 738, codes, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    // This counts runner records, not races, and includes those left out of the places for their
    // incident.
    EXPECT_EQ(total.getracecount(), truth.runners);
    ASSERT_EQ(total.exec(5), 0);
    ASSERT_EQ(total.getresultcount(), 19);
    const ZResultTotalRec &favourite = *total.getresult(0);
    EXPECT_EQ(favourite.name, "1番人気");
    EXPECT_EQ(favourite.chaku1, truth.places[0][0]);
    EXPECT_EQ(favourite.chaku2, truth.places[0][1]);
    EXPECT_EQ(favourite.chaku3, truth.places[0][2]);
    EXPECT_EQ(favourite.chakugai, truth.places[0][3]);
    EXPECT_GT(favourite.chaku1, 150) << "about a third of 738 races";
    for (int p = 1; p < 19; ++p) {
        const ZResultTotalRec &r = *total.getresult(p);
        EXPECT_EQ((std::vector<int>{r.chaku1, r.chaku2, r.chaku3, r.chakugai}),
                  (std::vector<int>(std::begin(truth.places[p]), std::end(truth.places[p]))))
            << r.name;
    }
    // Rounds wins * 1000 / total half up in whole numbers: 2 wins in 3 runs give (4000 + 3) / 6 =
    // 667, where plain division would give 666.
    EXPECT_EQ(favourite.winrate, (truth.places[0][0] * 2000 + favourite.total) / (2 * favourite.total));

    // Every grouped category counts every counted run once.
    int counted = 0;
    for (const auto &row : truth.places)
        counted += row[0] + row[1] + row[2] + row[3];
    for (int c : {0, 3, 4, 13, 14}) {
        ASSERT_EQ(total.exec(c), 0);
        int sum = 0;
        for (int i = 0; i < total.getresultcount(); ++i)
            sum += total.getresult(i)->total;
        EXPECT_EQ(sum, counted) << c;
    }
}

TEST_F(RealTotals, TheRaceListTotals)
{
    ZRaceTotalEx t(&db);
    ASSERT_EQ(t.exec(search->getorgdata(0), search->getparam()), 0);
    // The table ends at popularity 18, so row 18 of the truth has no counterpart here.
    for (int p = 0; p < 18; ++p)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(t.ninki[p][c], truth.places[p][c]) << "popularity " << p + 1 << " column " << c;
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(t.haito[k][0], truth.payouts[k]) << k;
        EXPECT_EQ(t.haito[k][1], truth.lowest[k]) << k;
        EXPECT_EQ(t.haito[k][2], truth.highest[k]) << k;
    }
    EXPECT_EQ(get_rec_size(t.getdata()), 738);

    // The codes give the same.
    ZRaceTotalEx byCodes(&db);
    ASSERT_EQ(byCodes.exec(738, static_cast<const char *>(search->getcodelistptr())), 0);
    EXPECT_EQ(byCodes.getracecnt(), 738);
    EXPECT_EQ(std::memcmp(byCodes.ninki, t.ninki, sizeof t.ninki), 0);
    EXPECT_EQ(std::memcmp(byCodes.haito, t.haito, sizeof t.haito), 0);
}

TEST_F(RealTotals, AWinTicketOnEveryFavourite)
{
    qvb_test_set_writer(1);
    ZBet book(&db);
    int tickets = 0, hits = 0;
    long long paid_yen = 0;
    for (const auto &[code, horse] : truth.favourite) {
        ZRaceList race(&db, code.c_str(), false);
        ZBetRec bet{0, 1, horse, 0, 0, 1};
        if (book.check_record(&race, &bet) == 0) {
            ASSERT_EQ(book.add_record(&race, &bet), 0) << code;
        } else {
            // The book checks the number against the starters, fewer than the
            // horse numbers after a scratch: stored as the terminal would.
            ASSERT_GT(horse, race.gethorsecount()) << code;
            // The 31 characters fill bytes 4 to 34: date, race code, bet kind 0, the horse number
            // in two digits and a final 00000001. Horse 7 gives 00700000001 after the code. The
            // bytes around them keep the character 0, not a zero byte.
            std::string line = code.substr(2, 8) + code + qv::format("0%02d00000001", horse);
            _tagBUYTICKETREC t;
            std::fill(std::begin(t.bytes), std::end(t.bytes), '0');
            std::copy(line.begin(), line.end(), t.bytes + 4);
            ASSERT_EQ(add_buy_ticket(&t), 0) << code;
        }
        ++tickets;
        // A race without a win payout gets an empty list from the map and its ticket counts as a
        // miss. The break lets one ticket hit only once.
        for (const auto &[number, yen] : truth.wins[code])
            if (number == horse) {
                ++hits;
                paid_yen += yen;
                break;
            }
    }
    ZMoney m(&db);
    ASSERT_EQ(m.exec(2026), 0);
    EXPECT_EQ(m.tekichu, hits);
    EXPECT_EQ(m.futekichu, tickets - hits);
    // This rate is cut off, not rounded like winrate: 2 hits on 3 tickets give 666.
    EXPECT_EQ(m.tekichuritsu, hits * 1000 / tickets);
    // Stakes of 100 yen: the recovery rate is the payout over the stake.
    EXPECT_EQ(m.kaishuritsu, static_cast<int>(std::trunc(paid_yen * 1000.0 / (tickets * 100.0) + 0.5)));
    EXPECT_EQ(m.buytotal, ZUtil::getyen(static_cast<unsigned>(tickets * 100), 1));
    ASSERT_EQ(m.getrecordcount(4, 1), 1);
    // The record holds its amounts in units of ten yen, so a payout of 230 yen appears as 23.
    EXPECT_NEAR(m.getrecord(4, 1, 0)->pay * 10, static_cast<double>(paid_yen), 1e-6);
    // View 0 has a record for each ticket, view 5 only for those that hit.
    EXPECT_EQ(m.getrecordcount(0, 1), tickets);
    EXPECT_EQ(m.getrecordcount(5, 1), hits);
    qvb_test_set_writer(0);
}

} // namespace
