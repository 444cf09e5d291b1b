// Result records of the season agree with the race cards and the races.
#include "tools/datagen/datagen.h"

#include "qvstore/import/layouts/result.h"
#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace qv::datagen;
namespace layout = qv::store::layout;

namespace {

// The copy supplies the terminator that a view into a record lacks; the width still bounds what
// mui is told to read.
int num(std::string_view field) { return ::mui(std::string(field).c_str(), static_cast<int>(field.size())); }

// Both tests build their season from these same options, so they look at the same races.
SeasonOptions small()
{
    SeasonOptions o;
    o.seed = 11;
    o.race_days = 8;
    return o;
}

} // namespace

TEST(SeasonResults, RaceResultsCarryTheCardAndThePayouts)
{
    Season s = make_season(small());
    for (const Race &r : s.races) {
        Record card = race_card_record(s, r), res = race_result_record(s, r);
        for (const char *shared : {"TOKU15", "KYORI", "GRADE", "SHOKIN1", "SHOKIN5", "CRTIME", "KRKBAMEI", "RRKISYU",
                                   "HASOU", "TOSU", "JYOKEN1"})
            ASSERT_EQ(res.field(shared), card.field(shared)) << shared << " " << r.key.race_code();
        // Nothing may follow the line end at 2754, which fixes the record's length at 2756 bytes.
        EXPECT_EQ(res.bytes().substr(2754), "\r\n");
        EXPECT_EQ(res.field("BABA"), r.going);
        EXPECT_EQ(num(res.field("MKDATE")), r.result_mkdate);
        // Each race needs a runner with finish 1, since the iterator is used without a check
        // against end.
        auto winner = std::find_if(r.runners.begin(), r.runners.end(), [](const Runner &u) { return u.finish == 1; });
        const int win = layout::RaceResult::WIN.off;
        // A win block is 8 bytes: two for the horse number and six for the yen. The second block
        // therefore starts at win + 8.
        EXPECT_EQ(num(res.bytes().substr(win, 2)), winner->umaban);
        EXPECT_EQ(num(res.bytes().substr(win + 2, 6)), r.payouts.win[0].yen);
        // Unpaid blocks stay blank: the second win block, and the trio of a
        // race of two runners.
        EXPECT_EQ(res.bytes().substr(win + 8, 8), std::string(8, ' '));
        // The comparison works both ways: the first trio block is blank exactly when the race has
        // no trio payout, so a missing payout and an invented one both fail.
        const int trio = layout::RaceResult::TRIO.off;
        EXPECT_EQ(res.bytes().substr(trio, 16) == std::string(16, ' '), r.payouts.trio.empty());
    }
}

TEST(SeasonResults, RunnerResultsAndCourseRecordsCarryTheirRace)
{
    Season s = make_season(small());
    const Race &r = s.races[5];
    for (const Runner &u : r.runners) {
        Record card = race_card_runner_record(s, r, u), res = runner_result_record(s, r, u);
        for (const char *shared : {"UMACD", "KBAMEI", "BKISYCD", "KISYU", "BKYUSCD", "KINRYO", "UMABAN", "WAKBAN"})
            EXPECT_EQ(res.field(shared), card.field(shared)) << shared;
        EXPECT_EQ(num(res.field("CYAKJUN")), u.finish);
        EXPECT_EQ(num(res.field("NINKI")), u.popularity);
        EXPECT_EQ(res.bytes().substr(0, 20), card.bytes().substr(0, 20));
        // The training note stands at different places in the two records. The card's is found by
        // block name and the result's by its layout constant, and the same 117 bytes are compared.
        const layout::Block &training = *layout::find_block(card.layout(), "training");
        EXPECT_EQ(res.bytes().substr(layout::RunnerResult::TRAINING.off, 117), card.bytes().substr(training.off, 117));
    }
    // The course record is checked against the card of the same race, because both must name the
    // same record time and horse.
    Record rec = course_record_record(s, r), card = race_card_record(s, r);
    EXPECT_EQ(rec.field("racecd"), r.key.race_code());
    for (const char *shared : {"CRECFLG", "CRTIME", "CRKBAMEI", "RRBASYOCD"})
        EXPECT_EQ(rec.field(shared), card.field(shared)) << shared;
}
