// The index of one runner on fixture histories: the per-race figures, the
// overall index and the rises, the texts inside their fields, and the same
// input giving the same blocks.
#include "qvindex/tests/index_fixture.h"

#include "qvindex/definitions.h"
#include "qvindex/qvindex.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace index_fixture;
using namespace qv::index;

// The newest run: 1:34.5 on turf at 55.0 kg, going "1". The two base times differ on purpose.
// Measured against 1350 the run is worth 103; against 1360 it would be 109, so a wrong choice of
// base shows in the index.
const PastRun kLast = {"052006010511", 20060105, "1", "1345", "1350", "1360", "1", 1600, 550, " 3", "003"};
// The run before it, on going "3" and at 56.0 kg. Here the second base time, 1360, applies and
// gives 102; the first, 1350, would give 96.
const PastRun kBefore = {"062005121811", 20051218, "1", "1360", "1350", "1360", "3", 1600, 560, "10", "012"};

// Runs one calculation through the exported function. The defaults describe a 1600 m turf race on
// 1 February 2006, later than both fixture runs, so both count as past unless a test passes an
// earlier date.
std::vector<char> calc(const Definition &d, const qv::Block &past, int date = 20060201, int surface = '1',
                       int distance = 1600)
{
    // The filler byte shows which bytes the calculation writes: the caller's head must still hold
    // it afterwards, and cleared blocks must not.
    std::vector<char> result(kQvIndexResultSize, '\x55');
    char block[kQvIndexBlockSize];
    to_block(d, block);
    EXPECT_EQ(CalcQVIndex("052006020111", date, distance, surface, block, past.get(), result.data()), 0);
    return result;
}

TEST(IndexCalc, TimesOfFourDigits)
{
    // The digits are one of minutes, two of seconds and one of tenths: "1345" is 600 + 345 = 945.
    // "1605" fails because its seconds are 60, and a zero time or a blank among the digits also
    // gives -1.
    struct Case {
        const char *text;
        int tenths;
    } cases[] = {{"1345", 945}, {"0598", 598}, {"2001", 1201}, {"1605", -1}, {"0000", -1}, {"13 5", -1}, {"    ", -1}};
    for (const Case &c : cases)
        EXPECT_EQ(time_tenths(c.text), c.tenths) << c.text;
}

TEST(IndexCalc, BaseTimesAsRaceTimesOrPlainTenths)
{
    // "1095" reads as 1:09.5, which is 695 tenths. "0719" has 71 seconds, which a race time
    // refuses, yet as a base time it stands for 719 tenths.
    struct Case {
        const char *text;
        int tenths;
    } cases[] = {{"1095", 695}, {"0719", 719}, {"0000", -1}, {"    ", -1}, {"07 9", -1}};
    for (const Case &c : cases)
        EXPECT_EQ(base_time_tenths(c.text), c.tenths) << c.text;
}

TEST(IndexCalc, RaceIndexFromTimeBaseDistanceAndWeight)
{
    Definition d = builtin_definitions().front(); // 10 points a second at 1000 m, 2 a kilogram
    EXPECT_EQ(race_index(d, 945, 945, 1600, 550), 100);
    // Half a second is 5 points at 1000 m; scaled by 1000 / 1600 it is 3.125, and 103.125 rounds
    // to 103.
    EXPECT_EQ(race_index(d, 945, 950, 1600, 550), 103); // half a second faster over 1600 m
    // Half a second slower costs 3.125 and two kilograms over 55.0 bring 4, so 100.875 is rounded
    // up to 101, not cut to 100.
    EXPECT_EQ(race_index(d, 950, 945, 1600, 570), 101); // slower, but two kilograms more
    EXPECT_EQ(race_index(d, -1, 945, 1600, 550), -1);
    EXPECT_EQ(race_index(d, 945, -1, 1600, 550), -1);
    EXPECT_EQ(race_index(d, 945, 945, 0, 550), -1);
    // 890 seconds faster would be 8900 points above 100; the result stops at 999.
    EXPECT_EQ(race_index(d, 100, 9000, 1000, 550), 999); // held inside the figure's range
}

TEST(IndexCalc, TwoPastRacesGiveTwoIndexesAndOneRise)
{
    // Newest first, the order CalcQVIndex expects: block 0 is the later run, and its rise is
    // measured against block 1.
    qv::Block past = history({kLast, kBefore});
    std::vector<char> r = calc(builtin_definitions().front(), past);
    // The head the caller fills stays as it was.
    EXPECT_EQ(r[0], '\x55');
    EXPECT_EQ(r[67], '\x55');
    EXPECT_EQ(int32_at(r, Result::COUNT), 2);
    int last = int32_at(r, kHeadSize + Past::INDEX);
    int before = int32_at(r, kHeadSize + kPastSize + Past::INDEX);
    // 1:34.5 against 1:35.0 at 55.0 kg; 1:36.0 on heavy going against its 1:36.0 at 56.0 kg.
    EXPECT_EQ(last, 103);
    EXPECT_EQ(before, 102);
    EXPECT_EQ(int32_at(r, kHeadSize + Past::RISE), 1);
    // The oldest block has no earlier race to compare with, so it carries the marker kNoRise and
    // not 0, which would mean an unchanged index.
    EXPECT_EQ(int32_at(r, kHeadSize + kPastSize + Past::RISE), kNoRise);
    // The mean is an integer division: 205 / 2 gives 102.
    EXPECT_EQ(int32_at(r, Result::INDEX), (103 + 102) / 2);
    EXPECT_EQ(int32_at(r, Result::RISE), 1);
    EXPECT_EQ(int32_at(r, kHeadSize + Past::PLACE_NUMBER), 3);
    EXPECT_EQ(text_at(r, 0, Past::DATE, Past::VENUE), "06.01.05");
    EXPECT_EQ(text_at(r, 0, Past::COURSE, Past::GOING), "芝1600");
    EXPECT_EQ(text_at(r, 0, Past::GOING, Past::PLACE_MARK), "(良)");
    EXPECT_EQ(text_at(r, 0, Past::PLACE, Past::WEIGHT), " 3");
    // The weight is held in tenths of a kilogram, 550, and shown without the decimal when that is
    // zero.
    EXPECT_EQ(text_at(r, 0, Past::WEIGHT, Past::MARGIN), "55");
    EXPECT_EQ(text_at(r, 1, Past::WEIGHT, Past::MARGIN), "56");
    EXPECT_EQ(text_at(r, 0, Past::MARGIN, Past::TEXT_END), "0.3");
    EXPECT_EQ(text_at(r, 1, Past::GOING, Past::PLACE_MARK), "(重)");
    // Blocks beyond the count are cleared.
    for (int i = kHeadSize + 2 * kPastSize; i < kQvIndexResultSize; ++i)
        ASSERT_EQ(r[static_cast<std::size_t>(i)], 0) << i;
}

TEST(IndexCalc, EveryTextEndsBeforeTheNextOffset)
{
    qv::Block past = history({kLast});
    std::vector<char> r = calc(builtin_definitions().front(), past);
    // The offsets are in ascending order with TEXT_END as the closing bound, so each neighbouring
    // pair spans one text field. A terminator must lie inside that span, or a reader would run on
    // into the next text.
    const int offsets[] = {Past::DATE,  Past::VENUE,  Past::COURSE, Past::GOING,   Past::PLACE_MARK,
                           Past::PLACE, Past::WEIGHT, Past::MARGIN, Past::TEXT_END};
    for (std::size_t i = 0; i + 1 < std::size(offsets); ++i) {
        const char *field = r.data() + kHeadSize + offsets[i];
        EXPECT_NE(std::memchr(field, 0, static_cast<std::size_t>(offsets[i + 1] - offsets[i])), nullptr) << offsets[i];
    }
}

TEST(IndexCalc, TheSameInputGivesTheSameBlocks)
{
    // Six runs are one more than the result has room for: (460 - 80) / 76 = 5 blocks. The count
    // must therefore stop at kPastRaces.
    qv::Block past = history({kLast, kBefore, kLast, kBefore, kLast, kBefore});
    for (const Definition &d : builtin_definitions()) {
        std::vector<char> a = calc(d, past);
        std::vector<char> b = calc(d, past);
        EXPECT_EQ(a, b) << d.name;
        EXPECT_EQ(int32_at(a, Result::COUNT), kPastRaces);
    }
}

TEST(IndexCalc, OverallByTheDefinitionsChoices)
{
    // A third, oldest run that differs in surface and is 800 m away from the 1600 m race, so
    // either the surface filter or the 400 m window drops it.
    PastRun dirt = kBefore;
    dirt.surface = "0";
    dirt.distance = 2400;
    qv::Block past = history({kLast, kBefore, dirt});
    struct Case {
        int overall, same_surface, window, races, expected;
    } cases[] = {
        {0, 0, 0, 5, -2},    // mean of all three
        {1, 0, 0, 5, 103},   // the best
        {0, 1, 0, 5, 102},   // turf only: 103 and 102
        {0, 0, 400, 5, 102}, // near 1600 m only
        {0, 0, 0, 1, 103},   // the last race alone
        {2, 0, 0, 2, 102},   // (103*5 + 102*4) / 9
    };
    for (const Case &c : cases) {
        Definition d = builtin_definitions().front();
        d.overall = c.overall;
        d.same_surface = c.same_surface;
        d.distance_window = c.window;
        d.races = c.races;
        std::vector<char> r = calc(d, past);
        int expected = c.expected;
        // The marker -2 means that the expected mean is worked out from the third run's own index,
        // read back from its block, with the same integer division as the calculation.
        if (expected == -2) {
            int third = int32_at(r, kHeadSize + 2 * kPastSize + Past::INDEX);
            expected = (103 + 102 + third) / 3;
        }
        EXPECT_EQ(int32_at(r, Result::INDEX), expected) << c.overall << c.same_surface << c.window << c.races;
    }
}

TEST(IndexCalc, RacesOnOrAfterTheRaceDateAreNoPast)
{
    qv::Block past = history({kLast, kBefore});
    // The race date equals the date of the newest run, so that run drops out and the older one
    // moves up to block 0. With one run left there is no overall rise.
    std::vector<char> r = calc(builtin_definitions().front(), past, 20060105);
    EXPECT_EQ(int32_at(r, Result::COUNT), 1);
    EXPECT_EQ(text_at(r, 0, Past::DATE, Past::VENUE), "05.12.18");
    EXPECT_EQ(int32_at(r, Result::RISE), kNoRise);
}

TEST(IndexCalc, NoPastRacesOrMissingTimesGiveNoIndex)
{
    qv::Block empty = qv::Block::alloc(hi::kSize, 0);
    std::vector<char> r = calc(builtin_definitions().front(), empty);
    EXPECT_EQ(int32_at(r, Result::COUNT), 0);
    EXPECT_LT(int32_at(r, Result::INDEX), 0);
    EXPECT_EQ(int32_at(r, Result::RISE), kNoRise);

    // A run without a time or a place still takes a block and counts as one of the two. It has no
    // index, though, and is left out of the mean, so the overall index is the other run's 102 and
    // not a mean with a negative figure.
    PastRun scratched = kLast;
    scratched.time = "    ";
    scratched.place = "  ";
    qv::Block past = history({scratched, kBefore});
    r = calc(builtin_definitions().front(), past);
    EXPECT_EQ(int32_at(r, Result::COUNT), 2);
    EXPECT_LT(int32_at(r, kHeadSize + Past::INDEX), 0);
    EXPECT_EQ(int32_at(r, kHeadSize + Past::RISE), kNoRise);
    EXPECT_EQ(int32_at(r, Result::INDEX), 102);
    EXPECT_EQ(text_at(r, 0, Past::PLACE, Past::WEIGHT), "--");

    std::vector<char> out(kQvIndexResultSize);
    char block[kQvIndexBlockSize] = {};
    EXPECT_EQ(CalcQVIndex(nullptr, 0, 0, '1', block, nullptr, out.data()), -1);
    EXPECT_EQ(CalcQVIndex("052006020111", 0, 0, '1', nullptr, nullptr, out.data()), -1);
    EXPECT_EQ(CalcQVIndex("052006020111", 0, 0, '1', block, nullptr, nullptr), -1);
    // A block of another size holds no past races.
    qv::Block other = qv::Block::alloc(10, 3);
    // The record size, 10 bytes here against the 68 of a run record, decides whether the block is
    // read at all. A mismatch counts as an empty history and is not an error.
    EXPECT_EQ(CalcQVIndex("052006020111", 0, 1600, '1', block, other.get(), out.data()), 0);
    EXPECT_EQ(int32_at(out, Result::COUNT), 0);
}

} // namespace
