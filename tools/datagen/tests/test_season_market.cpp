// A generated decade races like real racing: its favourites win about as
// often as the real ones, and betting them or the whole field returns what a
// betting market returns.
#include "tools/datagen/datagen.h"

#include <gtest/gtest.h>

namespace {

using namespace qv::datagen;

struct Market {
    long long races = 0, favourite_wins = 0, runners = 0;
    long long favourite_win_yen = 0, favourite_place_yen = 0, win_yen = 0;
    double percent(long long yen, long long bets) const { return 100.0 * static_cast<double>(yen) / (100.0 * bets); }
};

Market market_of(const std::vector<Season> &seasons)
{
    Market m;
    for (const Season &s : seasons) {
        for (const Race &r : s.races) {
            ++m.races;
            m.runners += static_cast<long long>(r.runners.size());
            int favourite = 0;
            for (const Runner &u : r.runners)
                if (u.popularity == 1)
                    favourite = u.umaban;
            for (const Payout &p : r.payouts.win) {
                m.win_yen += p.yen;
                if (p.numbers.front() == favourite) {
                    ++m.favourite_wins;
                    m.favourite_win_yen += p.yen;
                }
            }
            for (const Payout &p : r.payouts.place)
                if (p.numbers.front() == favourite)
                    m.favourite_place_yen += p.yen;
        }
    }
    return m;
}

// The seasons of each case: a decade over one population as the race
// benchmarks make it, and single seasons of the default rules as the demo
// and the tests make them.
struct Case {
    const char *name;
    std::vector<Season> seasons;
    double fewest_wins; // the favourites' wins, percent
};

std::vector<Case> cases()
{
    SeasonOptions decade;
    decade.seed = 2013;
    decade.year = 2013;
    decade.rest_min = 6;
    decade.rest_max = 14;
    decade.race_days = 48;
    std::vector<Case> all;
    all.push_back({"a decade over one population", make_seasons(decade, 10), 28.0});
    // Full fields of 8 to 18 runners: the favourite wins less often.
    Case single{"seasons of the default rules", {}, 20.0};
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        SeasonOptions o;
        o.seed = seed;
        o.race_days = 24;
        single.seasons.push_back(make_season(o));
    }
    all.push_back(std::move(single));
    return all;
}

TEST(GeneratedMarket, FavouritesWinAndReturnAsARealMarketsDo)
{
    for (const Case &c : cases()) {
        const Market m = market_of(c.seasons);
        ASSERT_GT(m.races, 2000) << c.name;
        const double wins = 100.0 * static_cast<double>(m.favourite_wins) / static_cast<double>(m.races);
        const double win_return = m.percent(m.favourite_win_yen, m.races);
        const double place_return = m.percent(m.favourite_place_yen, m.races);
        const double pool = m.percent(m.win_yen, m.runners);
        std::printf("%s: favourites win %.1f %%, return %.1f %% (win) and %.1f %% (place); the win pool returns "
                    "%.1f %%\n",
                    c.name, wins, win_return, place_return, pool);
        EXPECT_GE(wins, c.fewest_wins) << c.name;
        EXPECT_LE(wins, 35.0) << c.name;
        EXPECT_GE(win_return, 70.0) << c.name;
        EXPECT_LE(win_return, 85.0) << c.name;
        EXPECT_GE(place_return, 80.0) << c.name;
        EXPECT_LE(place_return, 90.0) << c.name;
        EXPECT_GE(pool, 75.0) << c.name;
        EXPECT_LE(pool, 85.0) << c.name;
    }
}

} // namespace

// A planted edge: a runner whose first training note has the arrow "1" wins
// far more often than its odds say, the others about as theirs say, and the
// result's note carries that arrow; without the option no arrow is planted.
TEST(GeneratedMarket, APlantedTrainingEdgeMakesArrowOneWinMoreThanItsOdds)
{
    SeasonOptions o;
    o.seed = 5;
    o.race_days = 24;
    Season plain = make_season(o);
    for (const Race &r : plain.races)
        for (const Runner &u : r.runners)
            ASSERT_EQ(u.training_arrow, 0) << r.key.race_code();
    o.training_edge = 2;
    Season s = make_season(o);
    // Wins against what the odds expect (a win probability of 8 / odds in tenths).
    double wins[2] = {}, expected[2] = {};
    for (const Race &r : s.races)
        for (const Runner &u : r.runners) {
            ASSERT_GE(u.training_arrow, 1);
            ASSERT_LE(u.training_arrow, 5);
            const int g = u.training_arrow == 1 ? 0 : 1;
            wins[g] += u.finish == 1;
            expected[g] += 8.0 / u.odds;
        }
    EXPECT_GT(wins[0] / expected[0], 1.6) << wins[0] << " wins against " << expected[0];
    EXPECT_LT(wins[1] / expected[1], 1.1) << wins[1] << " wins against " << expected[1];
    const Race &r = s.races.front();
    for (const Runner &u : r.runners) {
        Record rec = runner_result_record(s, r, u);
        const std::string_view note = qv::ConstRecord(rec.bytes().data()).bytes(layout::RunnerResult::TRAINING);
        EXPECT_EQ(note.substr(static_cast<std::size_t>(layout::Training::TKYAJIR.off), 1),
                  std::to_string(u.training_arrow));
    }
}
