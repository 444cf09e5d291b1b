// The entity records of a season carry what is known before their day.
#include "tools/datagen/datagen.h"

#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

using namespace qv::datagen;

namespace {

// A field view points into the middle of a record and has no terminator of its own, so it is
// copied into a string before its pointer goes to mui together with the field's width.
int num(std::string_view field) { return ::mui(std::string(field).c_str(), static_cast<int>(field.size())); }

// Blocks count from 0 and belong to the layout's first block group. A field's offset is relative
// to its block, so the position is the group's start, plus block times stride, plus that offset.
// The name must be a field of the group, and the view returned points into r, which has to outlive
// it.
std::string_view block_field(const Record &r, int block, std::string_view name)
{
    const auto &b = r.layout().blocks[0];
    const qv::store::layout::Field *f = qv::store::layout::find_field(b.fields, name);
    return std::string_view(r.bytes()).substr(static_cast<std::size_t>(b.off + block * b.stride + f->off),
                                              static_cast<std::size_t>(f->width));
}

Season small()
{
    SeasonOptions o;
    o.seed = 4;
    o.race_days = 8;
    return make_season(o);
}

} // namespace

TEST(SeasonEntities, HistoryIsTheYearBeforeOverTheSameHorses)
{
    Season s = small();
    ASSERT_FALSE(s.history.empty());
    for (const Race &r : s.history) {
        // Dates are yyyymmdd numbers, so dividing by 10000 leaves the year: 20241231 gives 2024.
        EXPECT_EQ(r.key.date / 10000, s.options.year - 1);
        // Age counts calendar years only, whatever the month of birth: a horse born in 2021 is 3
        // all through 2024.
        for (const Runner &u : r.runners)
            EXPECT_EQ(u.age, s.options.year - 1 - s.horses[static_cast<std::size_t>(u.horse)].birth / 10000);
    }
    // The history leaves the season as it was without it.
    Season again = small();
    // Equal options must give equal seasons, so besides the number of races one whole card is
    // compared byte by byte.
    EXPECT_EQ(again.races.size(), s.races.size());
    EXPECT_EQ(race_card_record(again, again.races[5]).bytes(), race_card_record(s, s.races[5]).bytes());
}

TEST(SeasonEntities, HorseRecordHoldsItsLastRunsBeforeTheDay)
{
    Season s = small();
    const int day = 6;
    const int date = s.days[day].date;
    auto t = totals_before(s, date);
    // A runner of the day with a few runs behind it.
    int horse = -1;
    // The first runner that fits is kept: once horse is 0 or more, the condition fails for those
    // that follow.
    for (int ri : s.days[day].races)
        for (const Runner &u : s.races[static_cast<std::size_t>(ri)].runners)
            if (horse < 0 && runs_of_horse(*t, u.horse).size() >= 3)
                horse = u.horse;
    // This has to stop the test, since horse is used as an index from here on.
    ASSERT_GE(horse, 0);
    const std::vector<HorseRun> &runs = runs_of_horse(*t, horse);
    Record r = horse_record(s, *t, horse, date - 2);
    std::size_t shown = 0;
    for (int b = 0; b < 5; ++b) {
        std::string_view place = block_field(r, b, "BASYOCD");
        // A blank place marks a block without a run; it is passed over and not counted in shown.
        if (place == "  ")
            continue;
        ++shown;
        // Block b must stand for runs[b], which ties the order of the blocks to that of the list.
        // The check against run b - 1 further down then makes that order newest first.
        const HorseRun &run = runs[static_cast<std::size_t>(b)];
        EXPECT_LT(run.race->key.date, date);
        // The race code is rebuilt from three pieces: the place, eight bytes at 12 within the
        // block, and RACE. Blocks start at 1064 and are 590 bytes apart, so for b = 1 the middle
        // piece starts at 1666.
        EXPECT_EQ(std::string(place) + std::string(r.bytes().substr(1064 + 590 * b + 12, 8)) +
                      std::string(block_field(r, b, "RACE")),
                  run.race->key.race_code());
        EXPECT_EQ(num(block_field(r, b, "CYAKJUN")), run.runner->finish);
        if (b > 0) {
            EXPECT_LE(run.race->key.date, runs[static_cast<std::size_t>(b - 1)].race->key.date);
        }
    }
    // A horse with 3 runs fills 3 blocks, one with 7 fills all 5.
    EXPECT_EQ(shown, std::min<std::size_t>(5, runs.size()));
    // Its placing counts add up to its runs.
    int placed = 0;
    // The four counts together have to cover the whole list of runs, not just the five shown in
    // blocks.
    for (const char *k : {"STOTAL1", "STOTAL2", "STOTAL3", "STOTAL4"})
        placed += num(r.field(k));
    EXPECT_EQ(placed, static_cast<int>(runs.size()));
    EXPECT_EQ(num(r.field("MKDATE")), date - 2);
}

TEST(SeasonEntities, PedigreeAncestorsAreTheSameWhereverTheyStand)
{
    Season s = small();
    // Entries 0 and 1 lie in the first block group and later ones in the second, counted from 0
    // again, so entry 4 is index 2 there. The code is the 7 bytes after the entry's first byte.
    auto code_at = [](const Record &r, int e) {
        const auto &b = r.layout().blocks[e < 2 ? 0 : 1];
        int at = b.off + (e < 2 ? e : e - 2) * b.stride + 1;
        return std::string(r.bytes().substr(static_cast<std::size_t>(at), 7));
    };
    // A horse whose dam sire is another horse's sire: the sire's parents are
    // the same codes in both pedigrees.
    for (std::size_t a = 0; a < s.horses.size(); ++a)
        for (std::size_t b = 0; b < s.horses.size(); ++b)
            if (s.horses[a].dam_sire_code == s.sires[static_cast<std::size_t>(s.horses[b].sire)].code) {
                // One matching pair is enough: the test returns after checking it, and FAIL is
                // reached only when no pair exists.
                Record pa = pedigree_record(s, static_cast<int>(a), 20250101);
                Record pb = pedigree_record(s, static_cast<int>(b), 20250101);
                EXPECT_EQ(code_at(pa, 4), code_at(pb, 0));  // MF = F
                EXPECT_EQ(code_at(pa, 10), code_at(pb, 2)); // MFF = FF
                EXPECT_EQ(code_at(pa, 11), code_at(pb, 3)); // MFM = FM
                // The parents of entry e stand at 2e + 2 and 2e + 3, so those of entry 2 are 6 and
                // 7. Their codes must follow from the code of entry 2 alone.
                auto [fff, ffm] = ancestor_parents(code_at(pb, 2));
                EXPECT_EQ(code_at(pb, 6), fff);
                EXPECT_EQ(code_at(pb, 7), ffm);
                return;
            }
    FAIL() << "no horse's dam sire sires another";
}

TEST(SeasonEntities, PersonTotalsAreTheirRides)
{
    Season s = small();
    auto t = totals_before(s, 0);
    Record j = jockey_record(s, *t, 3, 20251231);
    int wins = 0, rides = 0;
    // The rides are counted straight from the runners, over the history as well as the season,
    // because the totals made with date 0 are expected to take in both. Races with jump "1" stay
    // out of the flat total.
    for (const std::vector<Race> *races : {&s.history, &s.races})
        for (const Race &r : *races)
            for (const Runner &u : r.runners)
                if (u.jockey == 3 && r.jump != "1") {
                    ++rides;
                    wins += u.finish == 1;
                }
    std::string_view flat = j.field("RTOTAL");
    // RTOTAL starts with counts of five digits each. The first is the wins, and the first four add
    // up to the rides.
    EXPECT_EQ(num(flat.substr(0, 5)), wins);
    EXPECT_EQ(num(flat.substr(0, 5)) + num(flat.substr(5, 5)) + num(flat.substr(10, 5)) + num(flat.substr(15, 5)),
              rides);
    EXPECT_NE(std::string(j.field("KISYU")).find(' '), std::string::npos); // family and given name apart
}
