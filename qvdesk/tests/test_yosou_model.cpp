// The prediction window's rules without widgets, over a hand-made result:
// the bet texts, the title and conditions, the header tables and the print
// text, every kind of cell and key of the total grid and an item grid, and
// the clicks.
#include "qvdesk/yosou_model.h"

#include "ZbGrid/grid_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qv::desk;
using namespace qv::desk::yosou;

// Three runners, two items (the second with a trend column), four bets.
std::unique_ptr<ZTheoryResult> result()
{
    auto r = std::make_unique<ZTheoryResult>(nullptr);
    r->theoryname = "テスト理論";
    r->kaisai = "４回京都８日目11R";
    r->kaisailine = "2001 4京8 11R";
    r->racename = "菊花賞";
    r->date = "2001年10月21日";
    r->jouken = "３歳オープン";
    r->course = "芝";
    r->lr = "右";
    r->baba = "稍";
    r->pace = "Ｍ";
    r->recordtime = "3.03.4";
    r->time1 = "3.05.0";
    r->time2 = "3.07.1";
    r->distance = 3000;
    r->racecode = "200110210811";
    r->horsecount = 3;
    // Runner arrays count from zero, while the numbers stored in them start at one. The weights
    // are in tenths, so 570, 565 and 560 stand for 57, 56.5 and 56; the scores fall by 20 from
    // 80.5 to 40.5.
    for (int i = 0; i < 3; ++i) {
        r->waku[i] = i + 1;
        r->umaban[i] = i + 1;
        r->horsename[i] = "ウマ" + std::to_string(i + 1);
        r->horsecode[i] = "000000" + std::to_string(i + 1);
        r->jockeyname[i] = "騎手";
        r->jockeycode[i] = "0000" + std::to_string(i + 1);
        r->kinryo[i] = 570 - 5 * i;
        r->score[i] = 80.5 - 20 * i;
        r->scorerank[i] = i + 1;
    }
    // These three values cover the cases of the mark column: 1 shows ◎, 10 shows 消 and 8 shows
    // nothing.
    r->mark[0] = 1;
    r->mark[1] = 10;
    r->mark[2] = 8;
    r->itemcount = 2;
    r->itemname[0] = "距離適性";
    r->itemname[1] = "調子";
    // Indexed by item, then runner. Rank 0 means no rank: its cell is empty and its key is 99.
    r->itemrank[0][0] = 2;
    r->itemrank[0][1] = 1;
    r->itemrank[0][2] = 0;
    // Only the second item gets columns of its own, so the tests can compare a plain item grid
    // with a wider one.
    r->itemcolumns[1] = 2;
    r->itemheader[1][0] = "前走";
    r->itemheader[1][1] = "傾向";
    // Indexed by item, runner and column. A text that begins with a dollar sign selects a trend
    // picture; $7 has none, which tests the fallback.
    r->itemtext[1][0][0] = " 3着";
    r->itemtext[1][1][0] = "中止";
    r->itemtext[1][0][1] = "$2";
    r->itemtext[1][1][1] = "$7";
    r->kaimecount = 4;
    // One bet of each coding: a single runner is offset by 1000000, a pair below 100 splits by
    // ten, a larger pair by a hundred, and a triple by a hundred twice.
    r->kaime[0] = 1000005;
    r->kaime[1] = 13;
    r->kaime[2] = 102;
    r->kaime[3] = 10203;
    return r;
}

const TrendImages kImages = {11, 12, 13, 14, 15};
// The score rank picks the mark: rank 1 takes the first and rank 2 the second.
const std::string kMarks = "◎○▲△×  ";

// Starts from a fresh query on each call, since total_cell fills in the object it is given and
// could otherwise leave values of an earlier cell behind.
ZbGridCellQuery total(const ZTheoryResult &r, const Places &p, int row, int col)
{
    ZbGridCellQuery q;
    total_cell(r, p, kMarks, kImages, row, col, q);
    return q;
}

TEST(YosouModel, BetTexts)
{
    // 1618 is 16 * 100 + 18 and gives 16-18, while 13 is below 100 and splits into 1 and 3. Only
    // that short form goes without padding; the other numbers are set to two places, as in 102
    // giving 1 and 2 with a blank before each.
    const struct {
        int code;
        const char *text;
    } cases[] = {{1000005, " 5"}, {13, "1-3"}, {102, " 1- 2"}, {10203, " 1- 2- 3"}, {1000012, "12"}, {1618, "16-18"}};
    for (const auto &c : cases)
        EXPECT_EQ(bet_text(c.code), c.text) << c.code;
    EXPECT_EQ(bet_type_name(6), "３連複");
    // A type past the last name gives an empty text.
    EXPECT_EQ(bet_type_name(7), "");
}

TEST(YosouModel, TitleUserCardAndConditions)
{
    auto r = result();
    EXPECT_EQ(title(*r, false), "2001 4京8 11R 菊花賞");
    EXPECT_EQ(title(*r, true), "菊花賞");
    r->racename.clear();
    // Without a race name the separating blank goes too.
    EXPECT_EQ(title(*r, false), "2001 4京8 11R");
    // Code and flag must agree: the same code fails without the flag, and an ordinary code fails
    // with it.
    EXPECT_TRUE(is_user_card("050999061111", true));
    EXPECT_FALSE(is_user_card("050999061111", false));
    EXPECT_FALSE(is_user_card("052003060111", true));

    // The texts of the result become list positions: 芝 is 0 and ダ is 1, 稍 is 1 and 不 is 3, Ｍ is 1
    // and Ｓ is 2.
    const Conditions c = conditions(*r);
    EXPECT_EQ(c.surface, 0);
    EXPECT_EQ(c.distance, 3000);
    EXPECT_EQ(c.going, 1);
    EXPECT_EQ(c.pace, 1);
    r->course = "ダ";
    r->baba = "不";
    r->pace = "Ｓ";
    const Conditions d = conditions(*r);
    EXPECT_EQ(d.surface, 1);
    EXPECT_EQ(d.going, 3);
    EXPECT_EQ(d.pace, 2);
    // The engine counts dirt 0 and turf 1.
    EXPECT_EQ(repredict_info({0, 1800, 2, 0}).course, 1);
    EXPECT_EQ(repredict_info({1, 1800, 2, 0}).course, 0);
    EXPECT_EQ(repredict_info({2, 3100, 2, 0}).distance, 3100);
}

TEST(YosouModel, HeaderTables)
{
    auto r = result();
    const std::vector<HeaderTable> t = header_tables(*r, false, 0);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].cells[0].text, "テスト理論");
    EXPECT_EQ(t[1].cells[2].text, "2001年10月21日 ３歳オープン 芝右 3000m 3頭");
    EXPECT_EQ(t[2].rows, 2);
    EXPECT_EQ(t[2].cells[7].text, "良 3.05.0");
    const HeaderTable &bets = t[3];
    // Four bets make four columns and two rows. The bet type's name takes cell 0 and the bets
    // follow from cell 1, so cell 4 holds the fourth bet.
    EXPECT_EQ(bets.widths.size(), 4u);
    EXPECT_EQ(bets.rows, 2);
    EXPECT_EQ(bets.cells[0].text, "馬連");
    EXPECT_EQ(bets.cells[4].text, " 1- 2- 3");

    // No bets: an empty table of one column; a special registration has no
    // pace lines and no bets; a user card its race name alone.
    r->kaimecount = 0;
    EXPECT_EQ(header_tables(*r, false, 0)[3].rows, 1);
    r->special = true;
    // The special flag is tested with the bets already at zero, yet the bet table, which stays as
    // one row for an ordinary race, is now gone altogether.
    const std::vector<HeaderTable> s = header_tables(*r, false, 0);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[2].rows, 1);
    EXPECT_EQ(header_tables(*r, true, 0)[1].cells[0].text, "菊花賞");
}

TEST(YosouModel, PrintText)
{
    auto r = result();
    r->kaimecount = 12;
    // Fills places 4 to 11 with single runners 5 to 12, so the bet list becomes longer than one
    // printed line.
    for (int i = 4; i < 12; ++i)
        r->kaime[i] = 1000001 + i;
    const std::vector<std::string> lines = print_text(*r, false, 3);
    // Ten bets fit on a line; the eleventh and twelfth move to the next, indented to stand under
    // the first.
    const std::vector<std::string> want = {"予想",
                                           " ",
                                           "  テスト理論",
                                           "  ４回京都８日目11R 菊花賞",
                                           "  2001年10月21日 ３歳オープン 芝右 3000m 3頭",
                                           "  馬場    : 稍     ペース    : Ｍ",
                                           "  レコード: 3.03.4 推定タイム: 良 3.05.0 重 3.07.1",
                                           "  買い目【単勝】:  5 1-3  1- 2  1- 2- 3  5  6  7  8  9 10",
                                           "            11 12",
                                           ""};
    EXPECT_EQ(lines, want);
    r->kaimecount = 0;
    // Without bets both bet lines go, ten less two. A special registration also loses the line
    // with the record and estimated times, which leaves seven, and its going line ends before the
    // pace.
    EXPECT_EQ(print_text(*r, false, 3).size(), 8u);
    r->special = true;
    const std::vector<std::string> s = print_text(*r, false, 0);
    EXPECT_EQ(s[5], "  馬場    : 稍");
    EXPECT_EQ(s.size(), 7u);
    // Tab 0 is the total grid and tab n is item n - 1, so tab 2 names the second item.
    EXPECT_EQ(tab_print_line(*r, 0), "  [総合]");
    EXPECT_EQ(tab_print_line(*r, 2), "  [調子]");
}

TEST(YosouModel, TotalGridCells)
{
    auto r = result();
    Places p;
    // Nine fixed columns and one for each of the two items. Showing the places adds a twelfth at
    // the end.
    EXPECT_EQ(total_columns(*r, p), 11);
    p.shown = true;
    // Places is indexed from one, unlike the runner arrays: entry 1 belongs to row 1, which is
    // runner 0.
    p.place[1] = 2;
    p.text[1] = "2";
    EXPECT_EQ(total_columns(*r, p), 12);

    EXPECT_EQ(total(*r, p, 0, 7).text, "距離適性");
    EXPECT_EQ(total(*r, p, 0, 9).text, "総合");
    EXPECT_EQ(total(*r, p, 0, 11).text, "着順");

    // The second text is the cell's key. Ranks are padded to two digits and a missing one becomes
    // 99, so that keys compared as text put it last. The horse name carries the horse code
    // instead, which the click test passes back as the link's target.
    const struct {
        int row, col;
        const char *text, *key;
    } cases[] = {
        {1, 0, "1", ""},  {1, 2, "◎", "00"},          {2, 2, "○", "01"},        {1, 3, "◎", "1"},   {2, 3, "消", "7"},
        {3, 3, "", "6"},  {1, 4, "ウマ1", "0000001"}, {1, 6, "57", ""},         {2, 6, "56.5", ""}, {1, 7, " 2", "02"},
        {3, 7, "", "99"}, {1, 9, " 80.50", ""},       {1, 10, "#80", " 80.50"}, {1, 11, "2", "02"}, {2, 11, "", "99"},
    };
    for (const auto &c : cases) {
        const ZbGridCellQuery q = total(*r, p, c.row, c.col);
        EXPECT_EQ(q.text, c.text) << c.row << "," << c.col;
        EXPECT_EQ(q.text2, c.key) << c.row << "," << c.col;
    }
    EXPECT_EQ(total(*r, p, 1, 10).kind, qv::grid::CellKind::Bar);
    EXPECT_EQ(total(*r, p, 1, 10).text_color, rgb(249, 40, 5));
    EXPECT_EQ(total(*r, p, 3, 10).text_color, rgb(0, 166, 56));
    // A rank past the mark string shows blanks, never bytes past it.
    r->scorerank[2] = 200;
    EXPECT_EQ(total(*r, p, 3, 2).text, "  ");
}

TEST(YosouModel, ItemGridCells)
{
    auto r = result();
    EXPECT_EQ(item_columns(*r, 0), 6);
    EXPECT_EQ(item_columns(*r, 1), 8);
    // Item numbers run from 0 to itemcount - 1; one outside that range has no columns.
    EXPECT_EQ(item_columns(*r, 2), 0);
    EXPECT_EQ(item_columns(*r, -1), 0);
    auto cell = [&](int k, int row, int col) {
        ZbGridCellQuery q;
        item_cell(*r, k, kImages, row, col, q);
        return q;
    };
    // The item's own columns start at 5 and the rating comes after them, at 7 here. The first item
    // has none, so its rating is already at 5.
    EXPECT_EQ(cell(1, 0, 5).text, "前走");
    EXPECT_EQ(cell(1, 0, 7).text, "評価");
    EXPECT_EQ(cell(1, 1, 5).text, " 3着");
    // Alignment follows the text: the finish with its padded number stands right, the word 中止
    // left.
    EXPECT_EQ(cell(1, 1, 5).format & qv::dt::align_mask, qv::dt::right);
    EXPECT_EQ(cell(1, 2, 5).format & qv::dt::align_mask, qv::dt::left);
    const ZbGridCellQuery trend = cell(1, 1, 6);
    EXPECT_EQ(trend.kind, qv::grid::CellKind::Picture);
    // $2 selects the second of the five pictures, number 12, and stays as the key. For $7 the text
    // is empty and the key becomes $9.
    EXPECT_EQ(trend.text, qv::grid::picture_text(12));
    EXPECT_EQ(trend.text2, "$2");
    EXPECT_EQ(cell(1, 2, 6).text, "");
    EXPECT_EQ(cell(1, 2, 6).text2, "$9");
    EXPECT_EQ(cell(0, 2, 5).text, " 1");
    EXPECT_EQ(cell(0, 3, 5).text2, "99");
    EXPECT_GE(item_width(*r, 1, 5), 4 * 6 + 8);
}

TEST(YosouModel, Clicks)
{
    auto r = result();
    Places p;
    // Passes the position and the key as a grid click would, so the result depends on nothing
    // drawn beforehand.
    auto click = [&](int row, int col, const char *key) {
        ZbGridClickInfo info;
        info.row_id = row;
        info.column = col;
        info.text2 = key;
        return total_click(*r, p, info);
    };
    // Row 0 is the header, where a click asks for a sort; the reported column counts from one. The
    // mode depends on the column: 1 for the first, 2 for an item's rank, 0 for the total score.
    EXPECT_EQ(click(0, 0, "").sort_column, 1);
    EXPECT_EQ(click(0, 0, "").sort_mode, 1);
    EXPECT_EQ(click(0, 7, "").sort_mode, 2);
    EXPECT_EQ(click(0, 9, "").sort_mode, 0);
    // Below the header a click yields a link: 1 from the horse name and 3 from the jockey, with
    // the key as its code. The weight column gives 0, no link.
    EXPECT_EQ(click(1, 4, "0000001").link, 1);
    EXPECT_EQ(click(1, 5, "00001").link, 3);
    EXPECT_EQ(click(1, 5, "00001").code, "00001");
    EXPECT_EQ(click(1, 6, "").link, 0);
    ZbGridClickInfo info;
    info.row_id = 1;
    // The horse name is in column 2 of an item grid, not 4 as in the total grid, so the two click
    // functions need their own column rules.
    info.column = 2;
    info.text2 = "0000002";
    EXPECT_EQ(item_click(*r, 1, info).link, 1);
    info.row_id = 0;
    info.column = 6;
    EXPECT_EQ(item_click(*r, 1, info).sort_mode, 2);
}

} // namespace
