// The extended command box without widgets: which page a kind binds, the
// bind and enable rules of each page over the window's values, the period
// items and choices, and the reading back of the prediction and totals
// pages.
#include "qvdesk/excmd_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qv::desk;

namespace {

using Texts = std::vector<std::string>;

// Keeps the order of the list, so comparisons check order as well as content. The control is used
// without a test for null, so the id must be on the page.
Texts items(const BoxPage &page, int id)
{
    Texts out;
    for (const BoxItem &i : page.control(id)->items)
        out.push_back(i.text);
    return out;
}

// Each id is followed by a space, also the last, so an expected text such as "1045 1046 " ends in
// one. No visible combo gives an empty string.
std::string visible_combos(const BoxPage &page)
{
    std::string out;
    for (const BoxControl &c : page.controls)
        if (c.kind == BoxControlKind::combo && c.visible)
            out += std::to_string(c.id) + " ";
    return out;
}

// Both results have the first flag on and the last four off, so only the quinella flag decides
// between them: with it the odds list has two items, without it one.
OddsFacts record_odds(bool umaren) { return {true, umaren, false, false, false, false}; }
OddsFacts all_odds() { return {true, true, true, true, true, true}; }

} // namespace

TEST(ExCmdPages, KindsToPages)
{
    // Window kind and page number, with 0 for a kind that has no page. Kind 0 itself is tried as
    // well as 99.
    const std::pair<int, int> cases[] = {{1, 183},  {2, 184},  {3, 184},  {4, 184},  {5, 186},  {22, 186}, {6, 187},
                                         {7, 188},  {13, 189}, {16, 189}, {17, 190}, {18, 191}, {12, 192}, {20, 218},
                                         {21, 223}, {23, 228}, {8, 0},    {9, 0},    {11, 0},   {0, 0},    {99, 0}};
    for (auto [kind, dialog] : cases)
        EXPECT_EQ(page_of_kind(kind), dialog) << "kind " << kind;
    // Each number in box_dialogs() must be one that make_page() can build, since the box takes its
    // pages from that list.
    for (int dialog : box_dialogs())
        EXPECT_FALSE(make_page(dialog).controls.empty()) << dialog;
}

TEST(ExCmdDenmaPage, ButtonsByCardKind)
{
    struct Case {
        const char *name;
        int card_kind;
        Texts buttons;
        int total_command;
    };
    // The last button changes with the card: kinds 0 and 1 end in 出馬表集計, kind 2 in 想定出馬表. Button
    // 1085 keeps its id but takes another command, 23882 in place of 32885.
    const Case cases[] = {
        {"registered",
         0,
         {"成績", "レース", "新聞印刷", "予想", "ｴｰｼﾞｪﾝﾄ", "取消・乗替", "前のレース", "次のレース", "指数表示",
          "出馬表集計"},
         32885},
        {"assumed", 1, {"予想", "指数表示", "出馬表集計"}, 32885},
        {"special registration", 2, {"予想", "指数表示", "想定出馬表"}, 23882},
    };
    for (const Case &c : cases) {
        BoxPage page = make_page(186);
        DenmaValues v;
        v.card_kind = c.card_kind;
        bind_denma(page, v, record_odds(true));
        EXPECT_TRUE(page.shown) << c.name;
        EXPECT_EQ(page.visible_buttons(), c.buttons) << c.name;
        EXPECT_EQ(page.control(1085)->command, c.total_command) << c.name;
    }
    BoxPage special = make_page(186);
    DenmaValues v;
    v.card_kind = 2;
    // On another card, tab 2 with all odds would show 1049 to 1051, as the next test proves. The
    // card kind is therefore stronger than the tab.
    v.tab = 2;
    bind_denma(special, v, all_odds());
    EXPECT_EQ(visible_combos(special), "1045 ") << "a special registration shows none of 1046 to 1051";
}

TEST(ExCmdDenmaPage, TabRuleShowsTheCombosOfTheTab)
{
    struct Case {
        const char *name;
        int tab;
        bool odds;
        std::string combos;
    };
    // Combo 1045 stays on in each row and the tab adds its own: 1046 for tab 0, 1047 and 1048 for
    // tab 1, and 1049 to 1051 for tab 2 if there are odds. Tab 3 adds nothing.
    const Case cases[] = {
        {"race card", 0, true, "1045 1046 "},
        {"head to head", 1, true, "1045 1047 1048 "},
        {"odds", 2, true, "1045 1049 1050 1051 "},
        {"odds without odds", 2, false, "1045 "},
        {"training", 3, true, "1045 "},
    };
    for (const Case &c : cases) {
        BoxPage page = make_page(186);
        DenmaValues v;
        v.tab = c.tab;
        v.runners = 12;
        bind_denma(page, v, c.odds ? all_odds() : OddsFacts{});
        EXPECT_EQ(visible_combos(page), c.combos) << c.name;
    }
}

TEST(ExCmdDenmaPage, OddsKindsAndTheAxisFollowTheOdds)
{
    BoxPage page = make_page(186);
    DenmaValues v;
    v.tab = 2;
    v.runners = 14;
    v.odds_kind = 4; // asked for a trio the record cannot give
    v.has_umaren = true;
    bind_denma(page, v, record_odds(true));
    // The list is built from the odds facts, and here just the quinella and the bracket are on
    // offer. Kind 4 is not among them, so the selection falls back to index 0 instead of pointing
    // past the end.
    EXPECT_EQ(items(page, 1049), (Texts{"単複＋馬連", "単複＋枠連"}));
    EXPECT_EQ(page.control(1049)->selected, 0) << "the first item when the kind is not listed";
    EXPECT_FALSE(page.control(1051)->enabled) << "no terminal odds";
    EXPECT_TRUE(page.control(1049)->enabled) << "the window's quinella flag";

    // Two inputs change together but act apart: the record's quinella fact removes the item from
    // the list, and the window's flag takes away the reason to enable the combo.
    v.has_umaren = false;
    bind_denma(page, v, record_odds(false));
    EXPECT_EQ(items(page, 1049), (Texts{"単複＋枠連"}));
    EXPECT_FALSE(page.control(1049)->enabled) << "no quinella flag and no terminal odds";

    v.odds_kind = 4;
    v.odds_order = 0;
    v.axis = 3;
    // The same page is bound a third time. The five items must replace the single one from before,
    // not be added to it.
    bind_denma(page, v, all_odds());
    EXPECT_EQ(items(page, 1049), (Texts{"単複＋馬連", "単複＋枠連", "単複＋ワイド", "単複＋馬単", "単複＋３連複"}));
    // The kind is looked up by the data of the items, so the requested 4 finds the trio.
    EXPECT_EQ(page.selected_data(1049), 4);
    // One item for each of the 14 runners. The axis counts from 0 while the texts count from 1, so
    // axis 3 selects the item "4".
    EXPECT_EQ(page.control(1051)->items.size(), 14u);
    EXPECT_EQ(page.control(1051)->items[3].text, "4");
    EXPECT_EQ(page.control(1051)->selected, 3);
    EXPECT_TRUE(page.control(1051)->enabled) << "trio in number order";
    // Setting selected changes only the model. on_odds_choice() then works out afresh, from the
    // two combos, whether the axis can be used.
    page.control(1050)->selected = 1; // 人気順
    on_odds_choice(page);
    EXPECT_FALSE(page.control(1051)->enabled) << "trio by popularity";
    // The order goes back to number order first, so the wide kind alone is the reason the axis is
    // disabled in the last check.
    page.control(1050)->selected = 0;
    page.control(1049)->selected = 2; // ワイド
    on_odds_choice(page);
    EXPECT_FALSE(page.control(1051)->enabled) << "wide";
}

TEST(ExCmdPersonPage, PeriodCaptionAndCheck)
{
    struct Case {
        int kind;
        const char *caption;
        int command;
    };
    // The kind decides both the caption of check box 1091 and the command of button 1077.
    const Case cases[] = {{2, "チェック種牡馬", 32930}, {3, "チェック騎手", 32929}, {4, "チェック厩舎", 32931}};
    for (const Case &c : cases) {
        BoxPage page = make_page(184);
        // The values are kind, period, check state, first year and last year. The years 2020 to
        // 2025 add six items after the four fixed periods, newest first.
        bind_person(page, {c.kind, 2024, true, 2020, 2025});
        EXPECT_EQ(page.control(1091)->caption, c.caption);
        EXPECT_EQ(page.control(1077)->command, c.command);
        EXPECT_TRUE(page.control(1077)->to_window);
        EXPECT_TRUE(page.control(1091)->checked);
        EXPECT_TRUE(page.control(1077)->enabled);
        EXPECT_EQ(items(page, 1045), (Texts{"過去１ヶ月", "過去３ヶ月", "過去６ヶ月", "過去１年", "2025年", "2024年",
                                            "2023年", "2022年", "2021年", "2020年"}));
        // The four fixed periods take indexes 0 to 3 and 2025 takes 4, so 2024 is at 5.
        EXPECT_EQ(page.control(1045)->selected, 5);
        // A year is returned as type 2 with the year itself. The fixed periods are type 1 with a
        // number of months, as the choice of 6 further down shows.
        EXPECT_EQ(period_choice(page, 1045), (PeriodChoice{2, 2024}));
    }
    BoxPage page = make_page(184);
    // A period of 7 matches no item, and years of 0 add none, so the list keeps its four fixed
    // items and selects the first.
    bind_person(page, {2, 7, false, 0, 0});
    EXPECT_EQ(page.control(1045)->items.size(), 4u) << "no year without years";
    EXPECT_EQ(page.control(1045)->selected, 0) << "the first item when none matches";
    EXPECT_FALSE(page.control(1077)->enabled);
    page.control(1045)->selected = 2;
    EXPECT_EQ(period_choice(page, 1045), (PeriodChoice{1, 6}));
    // set_check() has to enable the button by itself, as the page is not bound again after the
    // user's click.
    set_check(page, true);
    EXPECT_TRUE(page.control(1077)->enabled);
}

TEST(ExCmdRacePage, CombosOnlyOnTheOddsTabWithOdds)
{
    struct Case {
        int tab;
        bool odds, flag;
        std::string combos;
        bool kind_enabled;
    };
    // Visible and enabled are separate rules. The second row shows the combos but disables 1045
    // because the flag is off; the last two hide them and still leave 1045 enabled.
    const Case cases[] = {{2, true, true, "1045 1046 ", true},
                          {2, true, false, "1045 1046 ", false},
                          {2, false, true, "", true},
                          {0, true, true, "", true}};
    for (const Case &c : cases) {
        BoxPage page = make_page(187);
        bind_race(page, {1, 1, c.tab, c.odds, c.flag});
        EXPECT_EQ(visible_combos(page), c.combos) << "tab " << c.tab << " odds " << c.odds;
        EXPECT_EQ(page.control(1045)->enabled, c.kind_enabled);
        // The selection is bound even while the combo is hidden, so it is right as soon as the
        // odds tab comes up.
        EXPECT_EQ(page.control(1045)->selected, 1);
    }
}

TEST(ExCmdYosouPage, DistanceInRangeOrTheRangeMessage)
{
    struct Case {
        const char *text;
        bool ok;
        const char *message;
    };
    // Both ends of the range are accepted, and 999 and 5001 are the nearest values outside it.
    // "-1200" is a number and gets the message. "12a0" must not pass as 12: like the empty text it
    // is refused without one.
    const Case cases[] = {{"1000", true, ""},
                          {"5000", true, ""},
                          {"2400", true, ""},
                          {"999", false, "1000 ～ 5000 の数字を入力してください"},
                          {"5001", false, "1000 ～ 5000 の数字を入力してください"},
                          {"-1200", false, "1000 ～ 5000 の数字を入力してください"},
                          {"", false, ""},
                          {"12a0", false, ""},
                          {"ab", false, ""}};
    for (const Case &c : cases) {
        BoxPage page = make_page(188);
        bind_yosou(page, {1, 1800, 2});
        EXPECT_EQ(page.control(1060)->text, "1800");
        page.control(1060)->text = c.text;
        // Declared anew for each case, so a message from the case before cannot be taken for this
        // one.
        std::string message;
        const std::optional<YosouValues> v = yosou_conditions(page, message);
        EXPECT_EQ(v.has_value(), c.ok) << c.text;
        EXPECT_EQ(message, c.message) << c.text;
        // Only the text was changed, so surface and going must come back as they were bound.
        if (v) {
            EXPECT_EQ(v->surface, 1);
            EXPECT_EQ(v->distance, std::stoi(c.text));
            EXPECT_EQ(v->going, 2);
        }
    }
}

TEST(ExCmdTotalPage, MinimumCountAboveZero)
{
    struct Case {
        const char *text;
        std::optional<int> count;
        const char *message;
    };
    // 1 is the lowest count allowed. Numbers below it bring the message, while text that is not a
    // number gives no count and no message.
    const Case cases[] = {{"3", 3, ""},
                          {"1", 1, ""},
                          {"0", std::nullopt, "1 以上の数字を入力してください"},
                          {"-2", std::nullopt, "1 以上の数字を入力してください"},
                          {"x", std::nullopt, ""},
                          {"", std::nullopt, ""}};
    for (const Case &c : cases) {
        BoxPage page = make_page(192);
        bind_total(page, 5);
        EXPECT_EQ(page.control(1060)->text, "5");
        // Replaces the bound 5. A refused text must yield no count at all, so falling back to the
        // 5 would fail the test.
        page.control(1060)->text = c.text;
        std::string message;
        EXPECT_EQ(total_minimum(page, message), c.count) << c.text;
        EXPECT_EQ(message, c.message) << c.text;
    }
}

TEST(ExCmdDenmaTotalPage, ConditionKindsAndEnablesBySection)
{
    struct Case {
        int section;
        std::size_t kinds;
        std::string combos;
    };
    // Section 0 hides the period combo 1045 and the kind combo 1046, though the latter still holds
    // six items. Sections 1 to 3 show all seven combos and differ in the number of kinds.
    const Case cases[] = {{0, 6, "1047 1048 1049 1050 1051 "},
                          {1, 6, "1045 1046 1047 1048 1049 1050 1051 "},
                          {2, 8, "1045 1046 1047 1048 1049 1050 1051 "},
                          {3, 7, "1045 1046 1047 1048 1049 1050 1051 "}};
    // One page serves all sections on purpose: the item count goes from 6 to 8 and down to 7,
    // which fails if binding adds to the old list.
    BoxPage page = make_page(228);
    for (const Case &c : cases) {
        DenmaTotalValues v;
        v.section = c.section;
        v.cond_kind = 2;
        // The choices are stored from 0, so cond[1] belongs to kind 2 and appears in combo 1048.
        v.cond[1] = 9;
        bind_denma_total(page, v);
        EXPECT_EQ(page.control(1046)->items.size(), c.kinds) << "section " << c.section;
        EXPECT_EQ(visible_combos(page), c.combos) << "section " << c.section;
        EXPECT_EQ(page.control(1048)->selected, 9);
        // In section 0 all five condition combos are enabled. In the others only that of the
        // chosen kind is: kind 2 gives 1046 + 2 = 1048.
        for (int id = 1047; id <= 1051; ++id)
            EXPECT_EQ(page.control(id)->enabled, c.section == 0 || id == 1048) << "section " << c.section << " " << id;
    }
    DenmaTotalValues v;
    v.section = 2;
    // Only section 2 has eight kinds. Kind 8 has no combo among 1047 to 1051, so all five must be
    // disabled.
    v.cond_kind = 8;
    v.period = 2023;
    v.first_year = 2020;
    v.last_year = 2025;
    bind_denma_total(page, v);
    EXPECT_EQ(page.control(1046)->items.back().text, "同厩舎");
    EXPECT_EQ(page.control(1046)->selected, 7) << "kind 8 less 1";
    // The period is found by its value among the years 2020 to 2025, not by its position.
    EXPECT_EQ(page.selected_data(1045), 2023);
    for (int id = 1047; id <= 1051; ++id)
        EXPECT_FALSE(page.control(id)->enabled) << id;
    // The page and the period values are kept from the step before; just the section and its kind
    // change.
    v.section = 3;
    v.cond_kind = 7;
    bind_denma_total(page, v);
    EXPECT_EQ(page.control(1046)->selected, 6) << "kind 7 less 1";
    EXPECT_EQ(page.control(1046)->items.size(), 7u) << "the section's items replace the last section's";
}
