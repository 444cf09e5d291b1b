// The odds and special-registration lookups over data files of a generated
// season, registered by the importers: the lookups read what the importers
// store.
#include "tools/datagen/datagen.h"
#include "qvbase/tests/fixture.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using qv::test::Block;
using namespace qv::datagen;
using od = qv::base::rec::oddsrec;
using oi = qv::base::rec::oddsitemrec;
using rd = qv::base::rec::racedrec;
using dh = qv::base::rec::racedhrec;

// Each test gets a fresh database and imports the season again. The fixed seed makes the generated
// season the same on every run, so the expected values can be taken from `season` itself.
class Imported : public qv::test::Database {
protected:
    Season season;
    void SetUp() override
    {
        qv::test::Database::SetUp();
        SeasonOptions o;
        o.seed = 3;
        o.year = 2024;
        o.race_days = 12;
        o.meetings_per_day = 1;
        season = make_season(o);
        // Every kind is written and registered by itself: exactly one file must come out, and a
        // failure names its kind. A failed assertion in SetUp also keeps the test body from
        // running.
        for (int kind : {7, 10, 14, 15}) {
            std::vector<std::string> written = write_season(season, dir + "/season", {false, {kind}});
            ASSERT_EQ(written.size(), 1u);
            ASSERT_EQ(QVB_register(kind, written[0].c_str(), nullptr, nullptr), 0) << kind;
        }
    }
};

TEST_F(Imported, OddsOfEveryRaceReadBackInPopularityOrder)
{
    // An empty season would let the loop below pass without checking anything.
    ASSERT_FALSE(season.races.empty());
    for (const Race &r : season.races) {
        std::string code = r.key.race_code();
        const int n = static_cast<int>(r.runners.size());
        Block odds(get_odds2code_ex(code.c_str(), 1));
        ASSERT_EQ(odds.count(), 1) << code;
        std::string rec = qv::test::record(odds.get(), od::kSize, 0);
        EXPECT_EQ(rec.substr(od::TAN.off, od::TAN.width), odds_texts(r, 10).win) << code;

        // The win list: every runner, the favourite of the final odds first.
        Block win(make_sorted_odds(odds.get(), 0));
        ASSERT_EQ(win.count(), n) << code;
        // Equal odds are settled by the lower umaban: with numbers 7 and 3 both at the lowest
        // odds, 3 is expected first.
        const Runner *favourite = &r.runners[0];
        for (const Runner &u : r.runners)
            if (u.odds < favourite->odds || (u.odds == favourite->odds && u.umaban < favourite->umaban))
                favourite = &u;
        // The combination is compared as text of four digits, so umaban 7 is looked for as "0007".
        char comb[8];
        std::snprintf(comb, sizeof comb, "%04d", favourite->umaban);
        EXPECT_EQ(qv::test::field(win.get(), oi::kSize, 0, oi::COMB), comb) << code;
        // The odds are compared as strings, which agrees with their numeric order only while the
        // digits are padded to one width. Equal neighbours are allowed.
        for (int i = 1; i < n; ++i)
            EXPECT_LE(qv::test::field(win.get(), oi::kSize, i - 1, oi::ODDS1),
                      qv::test::field(win.get(), oi::kSize, i, oi::ODDS1))
                << code;

        // The predicted win odds as numbers; no runner, no odds.
        Block predicted(get_yodds_tan2code(code.c_str()));
        // The block has 18 entries however many horses run.
        ASSERT_EQ(predicted.count(), 18) << code;
        // 100000 marks a number without a runner. Forecasts are capped at 99999, so a forecast of
        // 123456 is expected as 99999 and cannot be taken for an empty place.
        std::vector<int> expected(18, 100000);
        for (const Runner &u : r.runners)
            expected[static_cast<std::size_t>(u.umaban - 1)] = std::min(u.forecast_odds, 99999);
        for (int h = 0; h < 18; ++h) {
            std::int32_t v;
            std::memcpy(&v, static_cast<const char *>(predicted.get()) + 4 * h, 4);
            EXPECT_EQ(v, expected[static_cast<std::size_t>(h)]) << code << " horse " << h + 1;
        }
    }
}

TEST_F(Imported, SpecialRegistrationsReadBack)
{
    ASSERT_FALSE(season.specials.empty());
    Block all(get_tok2all());
    ASSERT_EQ(all.count(), static_cast<int>(season.specials.size()));
    // Strictly less: the races come in ascending code order and no race appears twice.
    for (int i = 1; i < all.count(); ++i)
        EXPECT_LT(qv::test::field(all.get(), rd::kSize, i - 1, rd::RACECD),
                  qv::test::field(all.get(), rd::kSize, i, rd::RACECD));
    for (const SpecialRegistration &sp : season.specials) {
        std::string code = season.races[static_cast<std::size_t>(sp.race)].key.race_code();
        Block race(get_tok2code(code.c_str()));
        ASSERT_EQ(race.count(), 1) << code;
        char nominated[8];
        // Three digits, so 14 nominated horses are expected as "014". The count is read through
        // the specialrace layout, while the two-character TOSU of the ordinary race layout stays
        // blank in the same record.
        std::snprintf(nominated, sizeof nominated, "%03d", static_cast<int>(sp.horses.size()));
        EXPECT_EQ(qv::test::field(race.get(), rd::kSize, 0, qv::base::rec::specialrace::TOSU), nominated) << code;
        EXPECT_EQ(qv::test::field(race.get(), rd::kSize, 0, rd::TOSU), "  ") << code;

        Block horses(get_tokh2code(code.c_str()));
        ASSERT_EQ(horses.count(), static_cast<int>(sp.horses.size())) << code;
        // Row i must be the i-th nominated horse, so the stored order is checked as well as the
        // set. The entries of sp.horses are indices into season.horses, not codes.
        for (int i = 0; i < horses.count(); ++i) {
            EXPECT_EQ(qv::test::field(horses.get(), dh::kSize, i, dh::UMACD),
                      season.horses[static_cast<std::size_t>(sp.horses[static_cast<std::size_t>(i)])].code)
                << code;
            EXPECT_EQ(qv::test::field(horses.get(), dh::kSize, i, dh::MKDATE), "00000000") << code;
        }
    }
}

} // namespace
