// The bet entry dialog's logic without widgets: the tickets of every type
// and style, the limits of the number buttons, and the list texts.
#include "qvdesk/bet_input_model.h"

#include "qvmodel/objects/ZRaceList.h"
#include "qvmodel/tests/fixture.h"
#include "qvmodel/totals/ZBet.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using namespace qv::desk::bet;

// Joins the tickets in the order given, each followed by a blank, so a lone ticket reads "5 " and
// no tickets read "". Comparing these strings therefore checks order as well as content.
std::string show(const std::vector<ZBetRec> &tickets)
{
    std::string s;
    for (const ZBetRec &t : tickets) {
        s += std::to_string(t.num1);
        // The ticket's own type number decides how many horses count: 1 and 2 use num1 alone, 3 to
        // 6 add num2, and 7 adds num3.
        if (t.type >= 3)
            s += "-" + std::to_string(t.num2);
        if (t.type == 7)
            s += "-" + std::to_string(t.num3);
        s += " ";
    }
    return s;
}

TEST(BetInputModel, EveryTypeAndStyleExpandsIntoItsTickets)
{
    // The numbers in a and b are horse or frame numbers from 1, not button indexes: a is the first
    // row, b the second row, which stays empty for styles that take none. The style is a position
    // in the type's own list, so 2 is 総流し for ワイド but １着総流し for 馬単.
    struct Case {
        const char *name;
        int type, style;
        std::vector<int> a, b;
        bool zorome;
        int runners;
        Message result;
        std::string tickets;
    } cases[] = {
        {"単勝", kTansho, 0, {5}, {}, false, 10, Message::none, "5 "},
        {"複勝 without a horse", kFukusho, 0, {}, {}, false, 10, Message::need_horse, ""},
        {"枠連 通常", kWakuren, 0, {2, 6}, {}, false, 10, Message::none, "2-6 "},
        {"枠連 ゾロ目 frame 8 of 9", kWakuren, 0, {8}, {}, true, 9, Message::none, "8-8 "},
        {"枠連 ゾロ目 frame 1 of 9", kWakuren, 0, {1}, {}, true, 9, Message::no_frame_sale, ""},
        {"枠連 ボックス", kWakuren, 1, {1, 3, 5}, {}, false, 10, Message::none, "1-3 1-5 3-5 "},
        {"枠連 総流し frame 8 of 10",
         kWakuren,
         2,
         {8},
         {},
         false,
         10,
         Message::none,
         "1-8 2-8 3-8 4-8 5-8 6-8 7-8 8-8 "},
        {"枠連 総流し frame 1 of 10", kWakuren, 2, {1}, {}, false, 10, Message::none, "1-2 1-3 1-4 1-5 1-6 1-7 1-8 "},
        {"枠連 総流し in 6 runners", kWakuren, 2, {3}, {}, false, 6, Message::none, "1-3 2-3 3-4 3-5 3-6 "},
        {"枠連 限定流し", kWakuren, 3, {7}, {2, 7, 8}, false, 16, Message::none, "2-7 7-7 7-8 "},
        {"枠連 限定流し without partners", kWakuren, 3, {7}, {}, false, 16, Message::bad_choice, ""},
        {"馬連 通常", kUmaren, 0, {3, 9}, {}, false, 12, Message::none, "3-9 "},
        {"馬連 通常 with one", kUmaren, 0, {3}, {}, false, 12, Message::bad_choice, ""},
        {"馬連 ボックス 1 2 3", kUmaren, 1, {1, 2, 3}, {}, false, 12, Message::none, "1-2 1-3 2-3 "},
        {"ワイド 総流し", kWide, 2, {4}, {}, false, 9, Message::none, "1-4 2-4 3-4 4-5 4-6 4-7 4-8 4-9 "},
        {"ワイド 限定流し", kWide, 3, {4}, {1, 9}, false, 9, Message::none, "1-4 4-9 "},
        {"馬単 通常", kUmatan, 0, {7}, {2}, false, 9, Message::none, "7-2 "},
        {"馬単 通常 without 2着", kUmatan, 0, {7}, {}, false, 9, Message::bad_choice, ""},
        {"馬単 ボックス 1 2 3", kUmatan, 1, {1, 2, 3}, {}, false, 9, Message::none, "1-2 1-3 2-1 2-3 3-1 3-2 "},
        {"馬単 １着総流し", kUmatan, 2, {2}, {}, false, 4, Message::none, "2-1 2-3 2-4 "},
        {"馬単 １着限定流し", kUmatan, 3, {2}, {4, 6}, false, 9, Message::none, "2-4 2-6 "},
        {"馬単 ２着総流し", kUmatan, 4, {2}, {}, false, 4, Message::none, "1-2 3-2 4-2 "},
        {"馬単 ２着限定流し", kUmatan, 5, {2}, {4, 6}, false, 9, Message::none, "4-2 6-2 "},
        {"３連複 通常", kSanrenpuku, 0, {2, 5, 9}, {}, false, 12, Message::none, "2-5-9 "},
        {"３連複 ボックス of four",
         kSanrenpuku,
         1,
         {1, 2, 3, 4},
         {},
         false,
         12,
         Message::none,
         "1-2-3 1-2-4 1-3-4 2-3-4 "},
        {"３連複 総流し axes 3 7 of 12",
         kSanrenpuku,
         2,
         {3, 7},
         {},
         false,
         12,
         Message::none,
         "1-3-7 2-3-7 3-4-7 3-5-7 3-6-7 3-7-8 3-7-9 3-7-10 3-7-11 3-7-12 "},
        {"３連複 限定流し", kSanrenpuku, 3, {3, 7}, {1, 12}, false, 12, Message::none, "1-3-7 3-7-12 "},
        {"３連複 総流し with one axis", kSanrenpuku, 2, {3}, {}, false, 12, Message::bad_choice, ""},
    };
    // Frames pair with themselves only where they hold two horses: with 10 runners axis 8 yields
    // 8-8, while axis 1 starts at 1-2. With 6 runners the partners stop at frame 6.
    for (const Case &c : cases) {
        // A new vector for each case, so a refused choice must leave it empty to match the
        // expected "".
        std::vector<ZBetRec> tickets;
        EXPECT_EQ(expand(c.type, c.style, c.a, c.b, c.zorome, c.runners, tickets), c.result) << c.name;
        EXPECT_EQ(show(tickets), c.tickets) << c.name;
        // A ticket's type is one above the dialog's type index; show() and the list texts work
        // with the ticket's number.
        for (const ZBetRec &t : tickets)
            EXPECT_EQ(t.type, c.type + 1) << c.name;
    }
}

TEST(BetInputModel, EightRunnersOfferNeitherQuinellaNorWide)
{
    // With 8 runners 馬連 and ワイド drop out, leaving five types; the ninth runner brings back all
    // seven.
    EXPECT_EQ(offered_types(8), (std::vector<int>{kTansho, kFukusho, kWakuren, kUmatan, kSanrenpuku}));
    EXPECT_EQ(offered_types(9).size(), 7u);
    EXPECT_EQ(style_names(kUmatan).size(), 6u);
    EXPECT_EQ(style_names(kFukusho).size(), 1u);
    // The second row serves styles that name partners or a 2着. 馬単 style 4 pairs its one horse with
    // the whole field, so it needs no second row, while style 5 picks the partners.
    EXPECT_TRUE(uses_second_row(kUmatan, 0));
    EXPECT_TRUE(uses_second_row(kUmatan, 5));
    EXPECT_FALSE(uses_second_row(kUmatan, 4));
    EXPECT_TRUE(uses_second_row(kWakuren, 3));
    EXPECT_FALSE(uses_second_row(kWakuren, 0));
}

TEST(BetInputModel, TheButtonsKeepTheLimitsOfTheStyle)
{
    NumberButtons b;
    // Clicks take button indexes from 0, but first() and second() return numbers from 1: after
    // button 5 the choice is {6}, and button 2 has been released.
    b.setup(kTansho, 0, 10);
    b.click_first(2);
    b.click_first(5);
    EXPECT_EQ(b.first(), std::vector<int>{6}) << "a single choice";
    EXPECT_TRUE(b.first_shown(9));
    EXPECT_FALSE(b.first_shown(10)) << "no button past the runners";
    EXPECT_FALSE(b.second_shown(0));

    b.setup(kWakuren, 0, 12);
    EXPECT_FALSE(b.first_shown(8)) << "eight frames at most";
    EXPECT_TRUE(b.zorome_shown());
    // The third click is refused rather than replacing an earlier frame, unlike the single choice
    // of 単勝.
    b.click_first(0);
    b.click_first(1);
    b.click_first(2);
    EXPECT_EQ(b.first(), (std::vector<int>{1, 2})) << "two frames";
    b.click_zorome();
    EXPECT_FALSE(b.zorome_checked()) << "ゾロ目 with two frames";
    // A second click on a button releases it, so frame 1 alone is left and the next refusal is
    // about its horses, not about the count.
    b.click_first(1);
    EXPECT_EQ(b.click_zorome(), Message::no_frame_sale) << "frame 1 of 12 holds one horse";
    EXPECT_FALSE(b.zorome_checked());
    // Releases frame 1 and takes frame 8, for which ゾロ目 is accepted with 12 runners.
    b.click_first(0);
    b.click_first(7);
    EXPECT_EQ(b.click_zorome(), Message::none);
    EXPECT_TRUE(b.zorome_checked());
    b.click_first(6);
    EXPECT_EQ(b.first(), std::vector<int>{8}) << "ゾロ目 takes one frame";

    // The reverse order: ゾロ目 is checked before any frame, so the refusal must come from the frame
    // click. The empty first row also shows that setup dropped frame 8 from the previous round.
    b.setup(kWakuren, 0, 9);
    b.click_zorome();
    EXPECT_EQ(b.click_first(0), Message::no_frame_sale);
    EXPECT_TRUE(b.first().empty());

    b.setup(kWakuren, 3, 10);
    b.click_first(7);
    EXPECT_TRUE(b.second_shown(7)) << "frame 8 of 10 holds two: it may pair with itself";
    // The axis must be released first, since this style holds one axis and would refuse frame 1.
    b.click_first(7);
    b.click_first(0);
    EXPECT_FALSE(b.second_shown(0)) << "frame 1 holds one";

    b.setup(kUmaren, 3, 10);
    // The partner is checked before the same number becomes the axis; button 4 is horse 5 in both
    // rows.
    b.click_second(4);
    b.click_first(4);
    EXPECT_FALSE(b.second_shown(4));
    EXPECT_FALSE(b.second_checked(4)) << "the axis's partner is hidden and unchecked";
    b.click_first(5);
    EXPECT_EQ(b.first(), std::vector<int>{5}) << "one axis";
    b.click_first(4);
    EXPECT_TRUE(b.second_shown(4)) << "shown again with the axis unchecked";

    b.setup(kUmatan, 0, 10);
    EXPECT_TRUE(b.labels_shown());
    EXPECT_EQ(b.first_label(), "１着");
    // The second row keeps its first choice: button 1 gives 2, and button 2 is refused.
    b.click_second(1);
    b.click_second(2);
    EXPECT_EQ(b.second(), std::vector<int>{2}) << "one 2着";

    b.setup(kSanrenpuku, 2, 12);
    EXPECT_FALSE(b.labels_shown());
    for (int i : {0, 1, 2})
        b.click_first(i);
    EXPECT_EQ(b.first(), (std::vector<int>{1, 2})) << "two axes";
    b.setup(kSanrenpuku, 1, 12);
    for (int i : {0, 1, 2, 3, 4})
        b.click_first(i);
    EXPECT_EQ(b.first().size(), 5u) << "ボックス: any number";
}

TEST(BetInputModel, ListTexts)
{
    BetEntry e;
    e.place_name = "東京";
    e.race_no = 11;
    e.bet.type = 7;
    // Numbers are padded to two places, hence " 1- 2-12".
    e.bet.num1 = 1;
    e.bet.num2 = 2;
    e.bet.num3 = 12;
    // Stakes count units of 100 yen: 15 gives "1500", and a total of 23 gives "2300円 ".
    e.bet.amount = 15;
    e.yosou = INT_MAX;
    auto t = entry_texts(e);
    EXPECT_EQ(t[0], "東京");
    EXPECT_EQ(t[1], "11Ｒ");
    EXPECT_EQ(t[2], "３連複");
    EXPECT_EQ(t[3], " 1- 2-12");
    EXPECT_EQ(t[4], "1500");
    EXPECT_EQ(t[5], "------") << "no odds";
    // Odds come in tenths and the estimate is for 100 yen: 345 is 34.5 times, so 3450. INT_MAX
    // means no value; type 1 shows one figure and can do without the top, types 2 and 5 show a
    // range and cannot.
    EXPECT_EQ(estimate_text(1, 345, 345, INT_MAX), "3450");
    EXPECT_EQ(estimate_text(2, 120, 120, 250), "1200-  2500");
    EXPECT_EQ(estimate_text(5, 120, 120, INT_MAX), "------") << "a range without its top";
    EXPECT_EQ(estimate_text(4, -1, 0, 0), "------");
    EXPECT_EQ(total_text(23), "2300円 ");
    EXPECT_EQ(day_text("2002年 1月 5日"), " 1月 5日");
    EXPECT_EQ(race_combo_text(3), " 3Ｒ");
    // With no earlier selection the first row is taken, an index past the end falls back to the
    // last row (5 of 3 gives 2), and an empty list gives -1.
    EXPECT_EQ(selection_after_refill(-1, 3), 0);
    EXPECT_EQ(selection_after_refill(5, 3), 2);
    EXPECT_EQ(selection_after_refill(1, 3), 1);
    EXPECT_EQ(selection_after_refill(1, 0), -1);
    // Stakes run from 1 to 9999 and blanks around the digits are ignored; all else gives -1, which
    // can't be mistaken for a stake.
    struct {
        const char *text;
        int stake;
    } stakes[] = {{"1", 1}, {"9999", 9999}, {" 25 ", 25}, {"0", -1}, {"10000", -1}, {"", -1}, {"1a", -1}, {"-3", -1}};
    for (const auto &s : stakes)
        EXPECT_EQ(parse_stake(s.text), s.stake) << s.text;
}

// A ticket on an assumed race card (a code whose year reads below 1000)
// would later belong to another card: the dialog refuses it with its own
// message before the store sees it.
TEST(BetInputModel, NoTicketIsStoredOnAnAssumedCard)
{
    using rm = qv::base::rec::racermrec;
    // The race code begins with 0500, which reads as the year 500 and so falls below 1000.
    qv::test::Rec<rm> r{{rm::RACECD, "050003120811"}, {rm::NE, "0003"}, {rm::TOSU, "10"}};
    ZRaceList race(nullptr, r.as<_tagRACERMREC>(), false);
    ZBet book(nullptr);
    std::vector<ZBetRec> tickets;
    ASSERT_EQ(expand(kTansho, 0, {1}, {}, false, 10, tickets), Message::none);
    // Starts at -1 so that the 0 below proves add_tickets set the count even when it refused.
    int added = -1;
    EXPECT_EQ(add_tickets(book, race, tickets, 1, added), Message::assumed_card);
    EXPECT_EQ(added, 0);
    EXPECT_FALSE(message_text(Message::assumed_card).empty());
}

} // namespace
