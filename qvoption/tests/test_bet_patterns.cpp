// The bet-pattern pages without widgets: what they show of a record, their
// enabling rules and what they write into the record and the older block.
#include "qvoption/bet_patterns.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qv::test {
namespace {

using namespace qv::option;
using C = Control;

// Drives PatternPage without any widget: the tests set controls, save into a ZTheoryOption record
// and at times the older block of seven ints, then compare single words, or load a record and read
// the controls back. Most rules are tables of cases run in a loop, with the case name or number in
// the failure message. Each test builds its own pages and records, so none depends on another's
// order. Older only supplies a filled block where save() is given one but the test does not look
// at it.
struct Older {
    std::int32_t b[7] = {0, 3, 0, 20, 5, 0, 30};
};

TEST(BetPatterns, DefaultsShowABoxFromPlaceOneAndNoExceptions)
{
    struct Case {
        int kind;
        int box_size;
    };
    for (Case c : {Case{kQuinella, 4}, Case{kBracket, 4}, Case{kExacta, 3}, Case{kTrio, 4}}) {
        PatternPage page(c.kind);
        page.load(default_pattern(c.kind));
        EXPECT_EQ(page.value(C::Box), 1) << c.kind;
        EXPECT_EQ(page.value(C::BoxOrder), 0) << c.kind;
        EXPECT_EQ(page.value(C::BoxFrom), 1) << c.kind;
        EXPECT_EQ(page.value(C::BoxSize), c.box_size) << c.kind;
        // A sum of 0 checks both switches at once: flow and single bet start off.
        EXPECT_EQ(page.value(C::FlowOn) + page.value(C::SingleOn), 0) << c.kind;
    }
    PatternPage win(kWinPlace);
    win.load(default_pattern(kWinPlace));
    EXPECT_EQ(win.value(C::Bets), 1) << "win and place buy place 1 only";
    // The two are Bets and BoxOrder, the controls that the other tests set on this page.
    EXPECT_EQ(win.controls().size(), 2u);
}

// A list accepts first to first + count - 1. The trio box size with first 3 and count 7 takes 3
// and 9 and refuses 2 and 10.
TEST(BetPatterns, ListsOfferTheirItems)
{
    struct Case {
        const char *name;
        int kind;
        Control control;
        int first, count;
    };
    const Case cases[] = {
        {"bracket box from 1-7", kBracket, C::BoxFrom, 1, 7},
        {"bracket key place 1-8", kBracket, C::KeyPlace, 1, 8},
        {"quinella key place 1-9", kQuinella, C::KeyPlace, 1, 9},
        {"trio box size 3-9", kTrio, C::BoxSize, 3, 7},
        {"exacta key column 1-2", kExacta, C::KeyColumn, 1, 2},
        {"trio second key 1-9", kTrio, C::KeyColumn, 1, 9},
        {"last place keyed to 2-9", kExacta, C::FlowLast, 2, 8},
        {"upper or lower", kTrio, C::PartnerOrder, 0, 2},
    };
    for (const Case &c : cases) {
        PatternPage page(c.kind);
        const ControlInfo *s = page.control(c.control);
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(s->first, c.first) << c.name;
        EXPECT_EQ(s->count, c.count) << c.name;
        EXPECT_TRUE(page.set(c.control, c.first)) << c.name;
        EXPECT_TRUE(page.set(c.control, c.first + c.count - 1)) << c.name;
        EXPECT_FALSE(page.set(c.control, c.first - 1)) << c.name;
        EXPECT_FALSE(page.set(c.control, c.first + c.count)) << c.name;
    }
    // A control that a kind does not have gives a null pointer, so callers must test it before
    // use.
    EXPECT_EQ(PatternPage(kQuinella).control(C::KeyColumn), nullptr) << "1016 only on exacta and trio";
    EXPECT_EQ(PatternPage(kQuinella).control(C::Reverse), nullptr);
}

// Ties each control to its word in the record. The same control lands in different words by kind:
// Bets goes to word 14 for the trio, 13 for quinella and 5 for win/place.
TEST(BetPatterns, ControlsWriteTheirWords)
{
    struct Case {
        const char *name;
        int kind;
        Control control;
        int value;
        int word;
    };
    const Case cases[] = {
        {"trio box list starts at 3", kTrio, C::BoxSize, 3, 6},
        {"trio 1016 is the second key", kTrio, C::KeyColumn, 7, 12},
        {"trio 1015 partners' first place", kTrio, C::PartnerFrom, 5, 13},
        {"trio 1010 bets", kTrio, C::Bets, 6, 14},
        {"trio 1053 second flow gap", kTrio, C::Gap1053, 45, 17},
        {"trio 1054 second single gap", kTrio, C::Gap1054, 46, 22},
        {"exacta 1053 first single gap", kExacta, C::Gap1053, 47, 21},
        {"exacta 1052 second single gap", kExacta, C::Gap1052, 48, 22},
        {"quinella 1052 single gap", kQuinella, C::Gap1052, 49, 21},
        {"quinella 1010 bets", kQuinella, C::Bets, 9, 13},
        {"win/place 1010 places", kWinPlace, C::Bets, 9, 5},
        {"win/place lower", kWinPlace, C::BoxOrder, 1, 3},
        {"exacta reverse", kExacta, C::Reverse, 1, 24},
        {"flow last place", kBracket, C::FlowLast, 9, 19},
    };
    for (const Case &c : cases) {
        PatternPage page(c.kind);
        // Several of these controls are disabled on a fresh page, such as the exacta's 1053 with
        // the single bet off. set() and save() still carry their values, so a disabled control
        // keeps its number in the record.
        ASSERT_TRUE(page.set(c.control, c.value)) << c.name;
        ZTheoryOption r = default_pattern(c.kind);
        Older older;
        ASSERT_TRUE(page.save(r, older.b)) << c.name;
        EXPECT_EQ(r.n[c.word], c.value) << c.name;
        EXPECT_EQ(r.n[0], 104) << c.name;
        EXPECT_EQ(r.n[1], c.kind) << c.name << ": the index is never changed";
    }
}

// Word 2 is 0 for the box, and for the key method the value of 1016 itself, 1 or 2.
TEST(BetPatterns, TheExactaMethodIsOnePlusTheKeyColumn)
{
    PatternPage page(kExacta);
    ZTheoryOption r = default_pattern(kExacta);
    page.set(C::Key, 1);
    page.set(C::KeyColumn, 2);
    // The exacta has no older block, so save() must accept null for it.
    page.save(r, nullptr);
    EXPECT_EQ(r.n[2], 2);
    page.set(C::KeyColumn, 1);
    page.save(r, nullptr);
    EXPECT_EQ(r.n[2], 1);
    page.set(C::KeyColumn, 2);
    page.set(C::Box, 1);
    page.save(r, nullptr);
    EXPECT_EQ(r.n[2], 0) << "box whatever 1016 shows";

    // And back: a stored 2 shows the key method with 1016 at 2.
    r.n[2] = 2;
    // A new page, so that the values read back can only come from load().
    PatternPage shown(kExacta);
    shown.load(r);
    EXPECT_EQ(shown.value(C::Key), 1);
    EXPECT_EQ(shown.value(C::KeyColumn), 2);
}

TEST(BetPatterns, EnablingFollowsTheMethodAndTheExceptions)
{
    // Nothing is loaded: a new page already stands at its kind's defaults, here the box method
    // with no exceptions.
    PatternPage page(kExacta);
    EXPECT_TRUE(page.enabled(C::BoxSize));
    EXPECT_FALSE(page.enabled(C::KeyPlace));
    EXPECT_FALSE(page.enabled(C::KeyColumn));
    EXPECT_FALSE(page.enabled(C::Gap1051));
    EXPECT_FALSE(page.enabled(C::Gap1053));
    EXPECT_FALSE(page.enabled(C::Reverse));
    // Box is not cleared by hand, yet BoxSize becomes disabled below: choosing one method ends the
    // other.
    page.set(C::Key, 1);
    page.set(C::SingleOn, 1);
    EXPECT_FALSE(page.enabled(C::BoxSize));
    EXPECT_TRUE(page.enabled(C::KeyColumn));
    EXPECT_TRUE(page.enabled(C::Bets));
    EXPECT_TRUE(page.enabled(C::Gap1053)) << "exacta: 1053 belongs to the single bet";
    EXPECT_TRUE(page.enabled(C::Reverse));
    EXPECT_FALSE(page.enabled(C::FlowLast));

    PatternPage trio(kTrio);
    trio.set(C::FlowOn, 1);
    EXPECT_TRUE(trio.enabled(C::Gap1053)) << "trio: 1053 belongs to the flow";
    EXPECT_TRUE(trio.enabled(C::FlowLast));
    EXPECT_FALSE(trio.enabled(C::Gap1054));
}

// The older block can express only some patterns, so save() updates it for upper boxes and keys
// from place 1 and otherwise leaves it alone. It starts with 7 and 3, so those numbers in the last
// two columns mean untouched. A box changes int 0 only: size 3 gives 1, size 4 gives 0, size 5
// gives 16. A key writes 2 and then the number of bets.
TEST(BetPatterns, TheOlderBlockFollowsBoxesAndKeysFromPlaceOne)
{
    struct Case {
        const char *name;
        int kind;
        bool key;
        int box_from, box_size, key_place, bets;
        int lower; // 1: the order list at "下位"
        std::int32_t older0, older1;
    };
    const Case cases[] = {
        {"box of 4", kQuinella, false, 1, 4, 1, 4, 0, 0, 3},
        {"box of 3", kQuinella, false, 1, 3, 1, 4, 0, 1, 3},
        {"box of 5", kQuinella, false, 1, 5, 1, 4, 0, 16, 3},
        {"box of 9 (bracket)", kBracket, false, 1, 9, 1, 4, 0, 20, 3},
        {"box from place 2: unchanged", kQuinella, false, 2, 5, 1, 4, 0, 7, 3},
        {"lower box: unchanged", kQuinella, false, 1, 5, 1, 4, 1, 7, 3},
        {"key on place 1, 6 bets", kQuinella, true, 1, 4, 1, 6, 0, 2, 6},
        {"key on place 2: unchanged", kQuinella, true, 1, 4, 2, 6, 0, 7, 3},
        {"key with lower partners: unchanged", kBracket, true, 1, 4, 1, 6, 1, 7, 3},
    };
    for (const Case &c : cases) {
        PatternPage page(c.kind);
        page.set(c.key ? C::Key : C::Box, 1);
        page.set(C::BoxFrom, c.box_from);
        page.set(C::BoxSize, c.box_size);
        page.set(C::KeyPlace, c.key_place);
        page.set(C::Bets, c.bets);
        // Each method has its own order list, so the lower setting must go to the one that the
        // chosen method uses.
        page.set(c.key ? C::PartnerOrder : C::BoxOrder, c.lower);
        std::int32_t older[7] = {7, 3, 1, 2, 3, 4, 5};
        ZTheoryOption r = default_pattern(c.kind);
        page.save(r, older);
        EXPECT_EQ(older[0], c.older0) << c.name;
        EXPECT_EQ(older[1], c.older1) << c.name;
        EXPECT_EQ(older[6], 5) << c.name << ": ints 2 to 6 kept";
    }

    PatternPage win(kWinPlace);
    std::int32_t older[7] = {4, 0, 9, 9, 9, 9, 9};
    ZTheoryOption r = default_pattern(kWinPlace);
    win.set(C::Bets, 3);
    win.save(r, older);
    EXPECT_EQ(older[0], 3) << "win/place upper: the number of places";
    // The block still holds the 3 of the first save. Were lower places written too, int 0 would
    // become 5.
    win.set(C::BoxOrder, 1);
    win.set(C::Bets, 5);
    win.save(r, older);
    EXPECT_EQ(older[0], 3) << "lower leaves it";
    EXPECT_EQ(older[2], 9);
}

TEST(BetPatterns, AGapOfZeroOrHundredIsRefused)
{
    for (int gap : {0, 100, -1}) {
        PatternPage page(kTrio);
        // set() takes the bad number and the refusal comes later, from invalid_number() and
        // save(). The single bet is off here, so a disabled gap is checked as well.
        page.set(C::Gap1054, gap);
        EXPECT_EQ(page.invalid_number(), 1054) << gap;
        ZTheoryOption r = default_pattern(kTrio);
        // Word 22 is where the trio stores 1054; the 12 shows whether a refused save wrote
        // anything.
        r.n[22] = 12;
        EXPECT_FALSE(page.save(r, nullptr)) << gap;
        EXPECT_EQ(r.n[22], 12) << gap << ": the record keeps its last accepted values";
    }
    PatternPage page(kTrio);
    // 99 and 1 are the outermost accepted gaps; 0 from invalid_number() means that no control is
    // at fault.
    page.set(C::Gap1054, 99);
    page.set(C::Gap1051, 1);
    EXPECT_EQ(page.invalid_number(), 0);
}

TEST(BetPatterns, ARecordOfAnotherIndexShowsTheDefaults)
{
    ZTheoryOption r = default_pattern(kExacta);
    // 9 is a box size the trio's list does offer, so seeing 4 shows that the record was turned
    // down for its index and not for this value.
    r.n[6] = 9;
    PatternPage page(kTrio);
    page.load(r);
    EXPECT_EQ(page.value(C::BoxSize), 4) << "the trio's default, not the exacta's record";

    // With the right index each word is judged by itself: the bad word 5 falls back to its default
    // while word 16 is still taken over.
    ZTheoryOption damaged = default_pattern(kBracket);
    damaged.n[5] = 8; // the bracket's list ends at 7
    damaged.n[16] = 55;
    PatternPage bracket(kBracket);
    bracket.load(damaged);
    EXPECT_EQ(bracket.value(C::BoxFrom), 1) << "an item the list does not have shows the default";
    EXPECT_EQ(bracket.value(C::Gap1051), 55);
}

} // namespace
} // namespace qv::test
