// The synthetic season: deterministic, consistent, and written as valid files.
#include "tools/datagen/datagen.h"

#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

using namespace qv::datagen;

namespace {

// A missing file reads as an empty string, so in the per-day test it adds nothing to the counts
// instead of stopping the test.
std::string slurp(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Ten race days keep the tests quick; options not set here keep their defaults.
SeasonOptions small(std::uint64_t seed)
{
    SeasonOptions o;
    o.seed = seed;
    o.race_days = 10;
    return o;
}

// The view is copied into a string because a string_view need not end in a null, which a C string
// argument needs. The field's full width goes along as the length.
int num(std::string_view field) { return ::mui(std::string(field).c_str(), static_cast<int>(field.size())); }

} // namespace

TEST(Season, SameSeedSameFilesOtherSeedOtherFiles)
{
    auto files_of = [](std::uint64_t seed, const std::string &dir) {
        // Leftover files from an earlier run are removed first, so the directory holds this
        // season's output alone.
        std::filesystem::remove_all(dir);
        std::string all;
        // Cutting the directory off each path lets seasons written to different places compare
        // equal, while file names and their order still count.
        for (const std::string &p : write_season(make_season(small(seed)), dir))
            all += p.substr(dir.size()) + "\n" + slurp(p);
        return all;
    };
    std::string a = files_of(7, "seed7a"), b = files_of(7, "seed7b"), c = files_of(8, "seed8");
    // Without this, two runs that wrote nothing would pass as equal.
    EXPECT_FALSE(a.empty());
    // Compared inside EXPECT_TRUE so that a failure does not print both seasons in full, as
    // EXPECT_EQ would.
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
}

TEST(Season, FullSeasonHasTheSizeOfAJraYear)
{
    Season s = make_season(SeasonOptions{});
    EXPECT_EQ(s.races.size(), 3456u);
    // Over 3456 races these bounds mean an average of about 13 to 15 runners a race.
    EXPECT_GT(s.runner_count(), 45000u);
    EXPECT_LT(s.runner_count(), 52000u);
    EXPECT_FALSE(s.specials.empty());
    EXPECT_FALSE(s.comments.empty());
}

TEST(Season, RacesAreConsistent)
{
    Season s = make_season(small(3));
    std::set<std::string> codes;
    for (const Race &r : s.races) {
        const int n = static_cast<int>(r.runners.size());
        // Race codes must be unique over the whole season, not just within a day; insert reports
        // false for a repeat.
        ASSERT_TRUE(codes.insert(r.key.race_code()).second) << r.key.race_code();
        // Each set drops duplicates, so a size equal to the number of runners proves that no value
        // occurs twice within the race.
        std::set<int> numbers, places, horses, jockeys, pops;
        int last_waku = 0;
        for (const Runner &u : r.runners) {
            numbers.insert(u.umaban);
            places.insert(u.finish);
            horses.insert(u.horse);
            jockeys.insert(u.jockey);
            pops.insert(u.popularity);
            EXPECT_GE(u.waku, last_waku); // brackets rise with the horse number
            last_waku = u.waku;
            // Odds are held in tenths, so the lowest allowed is 1.1 times the stake.
            EXPECT_GE(u.odds, 11);
        }
        EXPECT_EQ(static_cast<int>(numbers.size()), n);
        // A set is sorted, so its last element is the largest. With n different numbers counted
        // from 1, a largest of n means there are no gaps.
        EXPECT_EQ(*numbers.rbegin(), n);
        EXPECT_EQ(static_cast<int>(places.size()), n);
        EXPECT_EQ(static_cast<int>(horses.size()), n);
        EXPECT_EQ(static_cast<int>(jockeys.size()), n);
        EXPECT_EQ(static_cast<int>(pops.size()), n);
        // There are at most eight brackets: 14 runners end in bracket 8, but 6 runners end in
        // bracket 6.
        EXPECT_EQ(last_waku, std::min(n, 8));
        // The win payout is the winner's odds.
        auto winner = std::find_if(r.runners.begin(), r.runners.end(), [](const Runner &u) { return u.finish == 1; });
        // An assertion rather than an expectation, since the next lines index the first payout.
        ASSERT_EQ(r.payouts.win.size(), 1u);
        EXPECT_EQ(r.payouts.win[0].numbers[0], winner->umaban);
        // Payouts are per 100 yen and odds are in tenths, hence the factor of 10: odds of 35, or
        // 3.5 times, pay 350 yen.
        EXPECT_EQ(r.payouts.win[0].yen, winner->odds * 10);
        // Two places are paid with up to seven runners and three from eight on.
        EXPECT_EQ(r.payouts.place.size(), n <= 7 ? 2u : 3u);
        EXPECT_LT(r.card_mkdate, r.final_mkdate);
    }
    for (const SpecialRegistration &sp : s.specials) {
        // Both values are positions in the season's list of race days, so the gap is four race
        // days and not four calendar days.
        EXPECT_EQ(s.races[static_cast<std::size_t>(sp.race)].day - sp.announced_day, 4);
        // A horse may be registered only once for the same race.
        EXPECT_EQ(std::set<int>(sp.horses.begin(), sp.horses.end()).size(), sp.horses.size());
    }
}

TEST(Season, RecordsCarryTheRace)
{
    Season s = make_season(small(5));
    const Race &r = s.races[10];
    Record card = race_card_record(s, r);
    // The date is the last 8 bytes of the 20-byte race key that opens the record.
    EXPECT_EQ(card.bytes().substr(0, 20).substr(12, 8), std::to_string(r.key.date));
    EXPECT_EQ(num(card.field("TOSU")), static_cast<int>(r.runners.size()));
    EXPECT_EQ(num(card.field("KYORI")), r.distance);
    EXPECT_EQ(num(card.field("MKDATE")), r.card_mkdate);

    const Runner &u = r.runners.back();
    Record runner = race_card_runner_record(s, r, u);
    EXPECT_EQ(runner.field("UMACD"), s.horses[static_cast<std::size_t>(u.horse)].code);
    EXPECT_EQ(num(runner.field("UMABAN")), u.umaban);
    EXPECT_EQ(num(runner.field("WAKBAN")), u.waku);

    // Odds: one 5-character win entry per runner, blanks beyond them.
    Record odds = odds_record(s, r, 10);
    std::string_view tan = odds.field("TAN");
    const std::size_t n = r.runners.size();
    // Walks all 18 slots and requires a slot to be blank exactly when it has no runner: with 14
    // runners, slots 0 to 13 are filled and 14 to 17 blank.
    for (std::size_t h = 0; h < 18; ++h)
        EXPECT_EQ(tan.substr(h * 5, 5) == "     ", h >= n) << h;
    EXPECT_EQ(num(tan.substr(0, 5)), r.runners[0].odds);
    std::string_view uma01 = odds.field("UMA01");
    EXPECT_NE(uma01.substr(0, 7), "       ");
    // Horse 1 pairs with n - 1 others at 7 characters each, and the rest must be blank. With 14
    // runners there are 13 pairs, then 4 * 7 = 28 blanks, 119 characters in all.
    EXPECT_EQ(uma01.substr((n - 1) * 7), std::string((18 - n) * 7, ' '));
}

TEST(Season, PerDayFilesFollowTheRaceDays)
{
    const std::string dir = "per_day";
    std::filesystem::remove_all(dir);
    Season s = make_season(small(9));
    // Asks for one directory per race day and only for the record kinds listed; the check on
    // zol_kod.qv2 below depends on that kind being left out.
    write_season(s, dir, {true, {5, 12, 14}});
    std::size_t cards = 0, runners = 0;
    for (const RaceDay &d : s.days) {
        std::filesystem::path day = std::filesystem::path(dir) / std::to_string(d.date);
        std::string den1 = slurp(day / "zol_den1.qv2"), den2 = slurp(day / "zol_den2.qv2");
        // An exact size, so the file holds one 779-byte record for each race of the day and
        // nothing else.
        EXPECT_EQ(den1.size(), d.races.size() * 779);
        cards += den1.size() / 779;
        runners += den2.size() / 743;
        EXPECT_FALSE(std::filesystem::exists(day / "zol_kod.qv2")); // not asked for
    }
    // The totals over all days show that no race or runner is lost or written twice between the
    // daily files.
    EXPECT_EQ(cards, s.races.size());
    EXPECT_EQ(runners, s.runner_count());
    // Special registrations only on the days they were announced.
    std::set<int> announced;
    for (const SpecialRegistration &sp : s.specials)
        announced.insert(sp.announced_day);
    // Checks both directions: the file exists on days with an announcement and is absent on the
    // others. The index d is compared because announced_day is a position in s.days, not a date.
    for (std::size_t d = 0; d < s.days.size(); ++d)
        EXPECT_EQ(std::filesystem::exists(std::filesystem::path(dir) / std::to_string(s.days[d].date) / "zol_tok1.qv2"),
                  announced.count(static_cast<int>(d)) == 1)
            << d;
}

// Seasons one after another: a new crop of two-year-olds with new codes each
// season, careers of a few seasons, and runs spaced weeks apart.
TEST(Seasons, PopulationAgesAndRenewsOverTheYears)
{
    SeasonOptions o;
    o.seed = 7;
    o.race_days = 24;
    o.rest_min = 6;
    o.rest_max = 14;
    std::vector<Season> seasons = make_seasons(o, 6);
    ASSERT_EQ(seasons.size(), 6u);
    // Keyed by the horse's code, which identifies it across seasons.
    std::map<std::string, std::set<int>> seasons_run; // horse code -> seasons with a run
    std::set<std::string> seen;
    for (std::size_t k = 0; k < seasons.size(); ++k) {
        const Season &s = seasons[k];
        EXPECT_EQ(s.options.year, o.year + static_cast<int>(k));
        int crop = 0;
        for (const Horse &h : s.horses) {
            // Retired horses stay in the table, so they are passed over before the age checks.
            if (h.retired)
                continue;
            // Birth is a yyyymmdd number, so 20230405 / 10000 gives the year 2023. Only the first
            // season may still hold seven-year-olds.
            EXPECT_LE(s.options.year - h.birth / 10000, k > 0 ? 6 : 7) << h.code; // all leave at seven
            // A newcomer is a code that no earlier season had. The first season is left out, since
            // every horse in it would count as new, whatever its age.
            if (k > 0 && !seen.count(h.code)) {
                ++crop;
                EXPECT_EQ(s.options.year - h.birth / 10000, 2) << "a newcomer is two: " << h.code;
            }
        }
        if (k > 0)
            EXPECT_GT(crop, static_cast<int>(s.horses.size()) / 12) << "season " << k;
        // Added only after the loop above; otherwise each horse would already be known and no crop
        // would be counted.
        for (const Horse &h : s.horses)
            seen.insert(h.code);
        // The history of a later season is the season before, its horses still running.
        if (k > 0) {
            EXPECT_EQ(s.history.size(), seasons[k - 1].races.size());
            EXPECT_EQ(s.history.front().key.race_code(), seasons[k - 1].races.front().key.race_code());
        }
        // Starts afresh each season, because r.day counts within one season; rest across the turn
        // of the year is not checked here.
        std::map<int, int> last_day;
        for (const Race &r : s.races)
            for (const Runner &u : r.runners) {
                EXPECT_FALSE(s.horses[static_cast<std::size_t>(u.horse)].retired);
                seasons_run[s.horses[static_cast<std::size_t>(u.horse)].code].insert(static_cast<int>(k));
                auto it = last_day.find(u.horse);
                // A horse's first run of the season has nothing to compare with. Later runs must
                // be at least 6 race days apart, the rest_min set above, which relies on s.races
                // being in day order.
                if (it != last_day.end())
                    EXPECT_GE(r.day - it->second, 6) << "runs three weeks apart at least";
                last_day[u.horse] = r.day;
            }
    }
    EXPECT_GT(seen.size(), seasons.front().horses.size() * 2); // the horse table grows
    // Careers: a horse of the first crop born in the generator runs some seasons, never all six.
    int long_careers = 0, short_careers = 0;
    for (const auto &[code, ks] : seasons_run) {
        EXPECT_LE(ks.size(), 6u);
        // The comparison adds 1 or 0, so these count horses with at least two seasons and with at
        // most five. A horse with two to five seasons counts in both.
        long_careers += ks.size() >= 2;
        short_careers += ks.size() <= 5;
    }
    EXPECT_GT(long_careers, 0);
    // Equality with the number of horses that ran means that not one of them ran in all six
    // seasons.
    EXPECT_EQ(short_careers, static_cast<int>(seasons_run.size()));
}
