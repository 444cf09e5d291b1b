// The race-card totals window's rules without widgets: the counts and rate
// texts, the rows chosen by section and condition kind, the menus' enable,
// check and change rules, the conditions in the profile with their
// fallback, the period lines and the print header, and the grids of the
// race fixture's card with past runs, one of them on the race day itself.
#include "qvdesk/denma_total_model.h"
#include "qvdesk/tests/race_fixture.h"
#include "qvmodel/objects/ZDenma.h"
#include "qvutil/qvutil.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace qv::desk;
using qv::test::insert_row;
using qv::test::lit;

// The four counts and the rate share no state, so plain arrays stand in for a card here. The
// second argument of counts_text is the width each count is padded to: 3 gives "  0-" and 4 gives
// "   0-". The horse tab's grid shows the narrow form and the jockey tab's the wide one.
TEST(TotalTexts, CountsAndRates)
{
    const int zero[9] = {};
    // Only the first four entries reach the counts text, and the number after the slash is their
    // sum: 3 + 1 + 0 + 12 = 16.
    const int some[9] = {3, 1, 0, 12, 250, 188, 250, 63, 0};
    EXPECT_EQ(counts_text(zero, 3), "  0-  0-  0-  0/  0");
    EXPECT_EQ(counts_text(zero, 4), "   0-   0-   0-   0/   0");
    EXPECT_EQ(counts_text(some, 3), "  3-  1-  0- 12/ 16");
    // Rates are whole numbers in tenths of a percent, so 188 prints as 18.8 and 1000 as 100.0. The
    // text is padded to six characters, which keeps the column aligned when a full hundred
    // appears.
    EXPECT_EQ(rate_text(0), "  0.0%");
    EXPECT_EQ(rate_text(188), " 18.8%");
    EXPECT_EQ(rate_text(1000), "100.0%");
}

TEST(TotalTexts, PeriodLines)
{
    // The first argument is the period's type and decides how the second is read. Type 1 counts
    // months back, with 12 worded as a year and smaller numbers padded to two places; type 2 takes
    // the second as a calendar year.
    EXPECT_EQ(period_line(1, 12), "  期間      :過去１年");
    EXPECT_EQ(period_line(1, 3), "  期間      :過去 3ヶ月");
    EXPECT_EQ(period_line(1, 1), "  期間      :過去 1ヶ月");
    EXPECT_EQ(period_line(2, 2026), "  期間      :2026年");
}

TEST(TotalMenus, EnabledBySectionAndKind)
{
    TotalConditions c;
    // One condition kind for each tab: tab 1 has kind 0, tab 2 kind 1 and tab 3 kind 5. The cases
    // below depend on these, because a condition row can be chosen on those tabs only while their
    // kind asks for its group.
    c.kind = {0, 0, 1, 5};
    struct Case {
        int section, id;
        bool enabled;
    };
    // With kind 1, tab 2 takes 32895 but not 32898; with kind 0, tab 1 refuses 32895 too. The
    // horse tab takes both 32895 and 32927 whatever its kind. 32856 and 32928 lie just outside the
    // commands handled and stay disabled.
    const Case cases[] = {
        {0, 32857, false}, {1, 32857, true},  {1, 32882, true},  {0, 32886, false}, {1, 32891, true}, {1, 32892, false},
        {1, 32893, false}, {1, 32894, false}, {2, 32892, true},  {2, 32893, false}, {2, 32894, true}, {3, 32893, true},
        {3, 32892, false}, {0, 32895, true},  {0, 32927, true},  {1, 32895, false}, {2, 32895, true}, {2, 32898, false},
        {3, 32918, true},  {3, 32914, false}, {0, 32856, false}, {0, 32928, false},
    };
    for (const Case &k : cases)
        EXPECT_EQ(total_command_enabled(c, k.section, k.id, true), k.enabled) << k.section << " " << k.id;
    EXPECT_FALSE(total_command_enabled(c, 0, 32895, false)) << "no race card";
    // The kinds each tab offers: none on the horse tab, then 6, 8 and 7.
    for (int s = 0; s < 4; ++s) {
        int kinds = 0;
        // 32886 + k is the command of condition kind k, so 32892 in the cases above is kind 6,
        // which tab 2 takes and tabs 1 and 3 refuse.
        for (int k = 0; k < kCondKindCount; ++k)
            kinds += total_command_enabled(c, s, 32886 + k, true) ? 1 : 0;
        EXPECT_EQ(kinds, (std::array<int, 4>{0, 6, 8, 7})[static_cast<std::size_t>(s)]) << s;
    }
}

TEST(TotalMenus, ChangesAndChecks)
{
    TotalConditions c;
    TotalChange ch = apply_total_command(c, 0, 32860, 2026);
    EXPECT_FALSE(ch.changed) << "the horse tab has no period";
    // A period change sets type and value together and asks for a reload, because the period is
    // what search_shdrec selects past results by. Choosing the period already set reports no
    // change, so nothing is searched again.
    ch = apply_total_command(c, 1, 32860, 2026);
    EXPECT_TRUE(ch.changed && ch.reload);
    EXPECT_EQ(c.period_type[1], 1);
    EXPECT_EQ(c.period[1], 12);
    EXPECT_TRUE(total_command_checked(c, 1, 32860, 2026));
    EXPECT_FALSE(apply_total_command(c, 1, 32860, 2026).changed) << "the same period again";
    // The year commands count back from the year passed in: with 2026, 32862 stores type 2 and
    // 2025. The neighbouring 32861 must then not be checked.
    ch = apply_total_command(c, 2, 32862, 2026);
    EXPECT_TRUE(ch.reload);
    EXPECT_EQ(c.period_type[2], 2);
    EXPECT_EQ(c.period[2], 2025);
    EXPECT_TRUE(total_command_checked(c, 2, 32862, 2026));
    EXPECT_FALSE(total_command_checked(c, 2, 32861, 2026));

    // A new condition kind only picks other rows from results already searched, so the change
    // needs a refill of the columns but no reload. The same holds for the condition rows below.
    ch = apply_total_command(c, 2, 32886 + 6, 2026);
    EXPECT_TRUE(ch.changed && !ch.reload);
    EXPECT_EQ(c.kind[2], 6);
    EXPECT_FALSE(apply_total_command(c, 1, 32886 + 6, 2026).changed) << "同競走馬 is not the sire tab's";
    // 32898 is row 0 of condition group 1, so adding 9 stores 9 in cond[0][1], the horse tab's own
    // entry.
    ch = apply_total_command(c, 0, 32898 + 9, 2026);
    EXPECT_TRUE(ch.changed && !ch.reload);
    EXPECT_EQ(c.cond[0][1], 9);
    EXPECT_TRUE(total_command_checked(c, 0, 32907, 2026));
}

TEST(TotalConditionsProfile, WrittenWholeAndReadBackWithBadValuesAsZero)
{
    const std::string file = ::testing::TempDir() + "denma_total.ini";
    // A file left by an earlier run could supply values that this write failed to store, so the
    // test starts without one.
    std::remove(file.c_str());
    TotalConditions c;
    c.kind = {0, 5, 8, 7};
    // Edge values for the round trip: 2 is the last of the three distance rows and 3 the last of
    // the four going rows. Reading must keep them, while one more is rejected in the damaged
    // profile below.
    c.cond[1] = {2, 9, 5, 3, 9};
    c.cond[3][4] = 6;
    ASSERT_TRUE(write_conditions(c, file));
    TotalConditions back;
    read_conditions(back, file);
    EXPECT_EQ(back.kind, c.kind);
    EXPECT_EQ(back.cond, c.cond);

    // condselN holds tab N's kind and cond_T_G tab T's row in group G. Each bad value falls back
    // to 0 by itself: a negative number, trailing letters or a number out of range do not spoil
    // the good entries next to them, such as condsel3=2.
    std::ofstream(file, std::ios::trunc) << "[OPTION\\DenmaTotal]\r\ncondsel0=9\r\ncondsel1=-1\r\ncondsel2=3x\r\n"
                                            "condsel3=2\r\ncond_0_0=3\r\ncond_0_1=9\r\ncond_1_3=4\r\ncond_2_4=\r\n";
    TotalConditions damaged;
    read_conditions(damaged, file);
    EXPECT_EQ(damaged.kind, (std::array<int, 4>{0, 0, 0, 2}));
    EXPECT_EQ(damaged.cond[0][0], 0) << "past the three distance rows";
    EXPECT_EQ(damaged.cond[0][1], 9);
    EXPECT_EQ(damaged.cond[1][3], 0) << "past the four going rows";
    EXPECT_EQ(damaged.cond[2][4], 0);
}

// Adds three past runs to the race fixture's card before each test. All share jockey, distance and
// racecourse, so the expected counts differ only through the horse, the date and the place.
class TotalsOfTheCard : public qv::test::RaceFixture {
protected:
    void SetUp() override
    {
        RaceFixture::SetUp();
        // Horse 1 won a month before with the card's jockey; its win of an
        // earlier race on the race day itself was not known yet.
        past_run("0000001", "20021101", "05", "01");
        past_run("0000001", "20021208", "05", "01");
        // A third place for another horse with the same jockey. The horse tab shows it on runner
        // 2's row only, while the jockey tab adds it to runner 1's win, giving 1-0-1-0 of 2.
        past_run("0000002", "20020601", "11", "03");
    }
    static void past_run(const char *horse, const char *date, const char *race, const char *place)
    {
        // The race code is racecourse, date and race number joined: "05", "20021101" and "05" make
        // 052002110105. The same date is also stored split into year, month and day.
        insert_row("QVSEI2", {{"DATAFLG", lit("1")},
                              {"RACECD", lit(std::string("05") + date + race)},
                              {"UMACD", lit(horse)},
                              {"NE", std::string(date, 4)},
                              {"GA", std::string(date + 4, 2)},
                              {"HI", std::string(date + 6, 2)},
                              {"BASYOCD", lit("05")},
                              {"RACE", lit(race)},
                              {"NSEIGEN", lit("3")},
                              {"JYOKEN1", lit("00004")},
                              {"SHIBADA", lit("1")},
                              {"USA", lit("0")},
                              {"KYORI", "1600"},
                              {"TOSU", "16"},
                              {"BABA", lit("0")},
                              {"UMABAN", "1"},
                              {"KINRYO", "570"},
                              {"BATAI", "480"},
                              {"BKISYCD", lit("00001")},
                              {"BKYUSCD", lit("01001")},
                              {"CYAKJUN", lit(place)},
                              {"CYAKFUK", lit("  ")},
                              {"NEGAHI", date}});
    }
};

TEST_F(TotalsOfTheCard, HorseTabCountsTheEarlierDaysOnly)
{
    ZDenma card(&db, qv::test::kRaceCode);
    ASSERT_EQ(card.gethorsecount(), qv::test::kRunners);
    // The codes are set and the past results searched before the grid is filled, since filling
    // takes its counts from what the search left in the card.
    card.set_codes();
    ASSERT_EQ(card.search_shdrec(0, 0, 0), 0);
    TotalConditions c;
    qv::grid::GridModel grid;
    fill_total_grid(grid, nullptr, card, 0, c);
    ASSERT_EQ(grid.GetRowCount(), qv::test::kRunners + 1);
    EXPECT_EQ(grid.GetColCount(), 15);
    EXPECT_EQ(grid.GetFixColCount(), 3);
    EXPECT_EQ(grid.CellAt(0, 12).text, "連対体重[最小・最大]");
    EXPECT_EQ(grid.CellAt(1, 2).text2, "0000001");
    EXPECT_EQ(grid.CellAt(1, 3).text, "  1-  0-  0-  0/  1") << "not the race day's win";
    EXPECT_EQ(grid.CellAt(1, 4).text, "100.0%");
    // text2 carries the rate as the bare number 1000, the key a header click sorts by; the padded
    // text is for display.
    EXPECT_EQ(grid.CellAt(1, 4).text2, "1000");
    // With a single counted run the smallest and largest weight are the same 480.
    EXPECT_EQ(grid.CellAt(1, 12).text, "480-480");
    EXPECT_EQ(grid.CellAt(2, 3).text, "  0-  0-  1-  0/  1");
    // A runner without past runs gets zero counts, rates and weights instead of empty cells.
    EXPECT_EQ(grid.CellAt(3, 3).text, "  0-  0-  0-  0/  0");
    EXPECT_EQ(grid.CellAt(3, 6).text, "  0.0%");
    EXPECT_EQ(grid.CellAt(3, 12).text, "  0-  0");
}

TEST_F(TotalsOfTheCard, JockeyTabByConditionKind)
{
    ZDenma card(&db, qv::test::kRaceCode);
    card.set_codes();
    // The arguments are the tab, the period type and the period, here the jockey tab with calendar
    // year 2002.
    ASSERT_EQ(card.search_shdrec(2, 2, 2002), 0);
    TotalConditions c;
    qv::grid::GridModel grid;
    fill_total_grid(grid, nullptr, card, 2, c);
    EXPECT_EQ(grid.GetColCount(), 10);
    EXPECT_EQ(grid.GetFixColCount(), 4);
    EXPECT_EQ(grid.CellAt(0, 3).text, "騎手");
    EXPECT_EQ(grid.GetColWidth(3), 62);
    EXPECT_EQ(grid.CellAt(1, 3).text2, "00001");
    EXPECT_EQ(grid.CellAt(1, 4).text, "   1-   0-   1-   0/   2") << "the jockey's rides of 2002 before the day";
    // Same horse: runner 1's horse won with this jockey once.
    c.kind[2] = 6;
    refill_total_columns(grid, card, 2, c);
    EXPECT_EQ(grid.CellAt(1, 4).text, "   1-   0-   0-   0/   1");
    EXPECT_EQ(grid.CellAt(3, 4).text, "   0-   0-   0-   0/   0");
    // Distance: ±400 m has both rides.
    c.kind[2] = 1;
    c.cond[2][0] = 2;
    refill_total_columns(grid, card, 2, c);
    EXPECT_EQ(grid.CellAt(1, 4).text, "   1-   0-   1-   0/   2");
    // A kind the tab lacks (同騎手 on the jockey tab) shows the overall row.
    c.kind[2] = 7;
    refill_total_columns(grid, card, 2, c);
    EXPECT_EQ(grid.CellAt(1, 4).text, "   1-   0-   1-   0/   2");

    // A search that finds no results still returns 0, so the return value does not tell an empty
    // year from a full one; the zero counts do.
    ASSERT_EQ(card.search_shdrec(2, 2, 1990), 0);
    refill_total_columns(grid, card, 2, c);
    EXPECT_EQ(grid.CellAt(1, 4).text, "   0-   0-   0-   0/   0") << "a year without results";
}

TEST_F(TotalsOfTheCard, ClicksSortAndLink)
{
    ZbGridClickInfo info;
    info.row_id = 0;
    info.column = 0;
    GridClick g = total_click(1, info);
    EXPECT_EQ(g.sort_column, 1) << "枠 sorts 馬";
    EXPECT_EQ(g.sort_mode, 1);
    info.column = 5;
    EXPECT_EQ(total_click(1, info).sort_mode, 3) << "a rate by its key as a number";
    // Below the header row a click is a link: text2 of the cell is the code and the link type is
    // one more than the tab, so tab 1 gives 2 and tab 3 gives 4.
    info.row_id = 2;
    info.column = 3;
    info.text2 = "0000100";
    g = total_click(1, info);
    EXPECT_EQ(g.link, 2);
    EXPECT_EQ(g.code, "0000100");
    EXPECT_EQ(total_click(3, info).link, 4);
    EXPECT_EQ(total_click(0, info).link, 0) << "the horse tab's column 3 is a count";
}

TEST_F(TotalsOfTheCard, PrintHeaderNamesTheSectionsConditions)
{
    ZDenma card(&db, qv::test::kRaceCode);
    TotalConditions c;
    // Kind 4 reads condition group 3, just as kind 1 reads group 0 on the jockey tab, so
    // cond[3][3] is the row that the last printed line names.
    c.kind[3] = 4;
    c.cond[3][3] = 2;
    c.period_type[3] = 1;
    c.period[3] = 3;
    std::vector<std::string> lines = total_print_header(card, 3, c);
    EXPECT_EQ(lines[0], "出馬表集計");
    const auto pace =
        std::find_if(lines.begin(), lines.end(), [](const std::string &l) { return l.rfind("ペース:", 0) == 0; });
    ASSERT_NE(pace, lines.end()) << "the pace line unindented, without the going";
    const std::vector<std::string> tail(lines.end() - 4, lines.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"  期間      :過去 3ヶ月", "  条件種別  :重馬場巧拙", "  重馬場巧拙:重", ""}));

    lines = total_print_header(card, 0, c);
    // The horse tab has neither period nor kind, so it prints the five condition groups, one line
    // each, before the closing empty line.
    const std::vector<std::string> horse(lines.end() - 6, lines.end());
    EXPECT_EQ(horse, (std::vector<std::string>{"  距離      :同距離", "  競馬場    :同競馬場", "  馬場      :同コース",
                                               "  重馬場巧拙:稍重～不良", "  クラス    :同クラス", ""}));
    EXPECT_EQ(total_print_line(2), "  [騎手]");
}

} // namespace
