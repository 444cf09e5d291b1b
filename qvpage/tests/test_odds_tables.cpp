// The odds tables: brackets, the quinella, wide and bracket triangles, the
// exacta square, the combination lists and the trio list.
#include "qvpage/tests/page_fixture.h"

#include <string>

namespace {

// A copy of the cell fields the tests compare. It owns its text, so a view taken earlier keeps its
// values when the cell is set again.
struct CellView {
    int used;
    std::string text;
    qv::ColorRef text_color, back_color;
    int align;
};

CellView at(PageTable *t, int column, int row)
{
    const qv::page::TableCell &c = t->cell(column, row);
    return {c.used, c.text, c.text_color, c.back_color, c.align};
}

constexpr qv::ColorRef grey = 0x7B7D7B;
constexpr qv::ColorRef white = 0xFFFFFF;

} // namespace

TEST(Brackets, TheRacingBodysRule)
{
    struct Case {
        int runners, horse, bracket;
    };
    // Up to 8 runners a horse's number is its bracket. From 9 to 16 the second horses fill the
    // brackets from 8 downwards, so 12 runners pair up from horse 5 on. With 17, bracket 8 takes
    // three horses; with 18, brackets 7 and 8 do. Horses outside the field and fields above 18
    // give 0.
    const Case cases[] = {
        {5, 5, 5},   {8, 8, 8},   {9, 7, 7},   {9, 8, 8},   {9, 9, 8},   {12, 4, 4},  {12, 5, 5},  {12, 6, 5},
        {12, 12, 8}, {16, 1, 1},  {16, 2, 1},  {16, 16, 8}, {17, 14, 7}, {17, 15, 8}, {17, 17, 8}, {18, 12, 6},
        {18, 13, 7}, {18, 15, 7}, {18, 16, 8}, {18, 18, 8}, {19, 1, 0},  {12, 13, 0}, {12, 0, 0},
    };
    for (const auto &k : cases)
        EXPECT_EQ(bracket_of(k.horse, k.runners), k.bracket) << k.horse << " of " << k.runners;
}

TEST_F(PageTest, QuinellaTriangleOf18Runners)
{
    NewLine(page);
    PageTable *t = MakeQuinellaOddsTable(page, &f12, 18);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows, 23);
    EXPECT_EQ(t->columns, 16);
    // u = 7: eight pairs of (14 + 4) + (28 + 4), plus 2 * 16 + 2.
    EXPECT_EQ(t->rect, (qv::Rect{0, 0, 434, 416}));
    EXPECT_EQ(GetPageHeight(page), 416) << "the builder closes the line";

    // Each first horse heads a pair of columns, with the second horses below it. Horses 1 to 8
    // head pairs 0 to 7 at row 0; 9 follows in pair 7 at row 11, 16 in pair 0 at row 18, and 17
    // under it at row 21.
    CellView h1 = at(t, 0, 0);
    EXPECT_EQ(h1.text, " 1");
    EXPECT_EQ(h1.align, 1);
    EXPECT_EQ(h1.text_color, 0x000000u);
    EXPECT_EQ(h1.back_color, 0xFFFFFFu);
    EXPECT_EQ(at(t, 1, 0).used, 0) << "the head spans its pair";
    EXPECT_EQ(at(t, 0, 17).text, "18");
    EXPECT_EQ(at(t, 0, 17).back_color, 0xF9D6FFu) << "18 is in bracket 8";
    EXPECT_EQ(at(t, 14, 11).text, " 9") << "first horse 9 heads the rightmost pair";
    EXPECT_EQ(at(t, 0, 18).text, "16");
    EXPECT_EQ(at(t, 0, 21).text, "17");
    EXPECT_EQ(at(t, 0, 22).text, "18");
    EXPECT_EQ(at(t, 0, 22).align, 2);

    struct Pair {
        int first, second, column, row;
        const char *number; // the second horse beside the odds
    };
    // The odds stand second - first rows below the head of the first horse: 8-18 at row 0 + 10,
    // 9-10 at 11 + 1, 16-17 at 18 + 1 and 17-18 at 21 + 1.
    const Pair pairs[] = {
        {1, 2, 1, 1, " 2"}, {8, 18, 15, 10, "18"}, {9, 10, 15, 12, "10"}, {16, 17, 1, 19, "17"}, {17, 18, 1, 22, "18"}};
    for (const auto &p : pairs) {
        ASSERT_EQ(SetQuinellaOddsItem(page, t, &f12, 18, p.first, p.second, "12.3", 0x0000FF, white), 1);
        EXPECT_EQ(at(t, p.column, p.row).text, "12.3") << p.first << "-" << p.second;
        EXPECT_EQ(at(t, p.column, p.row).align, 2);
        EXPECT_EQ(at(t, p.column, p.row).text_color, 0x0000FFu);
        EXPECT_EQ(at(t, p.column - 1, p.row).text, p.number) << p.first << "-" << p.second;
    }
    // Equal, reversed, zero and too high numbers are refused. The last call names 10 runners, so
    // horse 11 is out although this table was built for 18.
    EXPECT_EQ(SetQuinellaOddsItem(page, t, &f12, 18, 3, 3, "x", 0, white), 0);
    EXPECT_EQ(SetQuinellaOddsItem(page, t, &f12, 18, 4, 2, "x", 0, white), 0);
    EXPECT_EQ(SetQuinellaOddsItem(page, t, &f12, 18, 0, 2, "x", 0, white), 0);
    EXPECT_EQ(SetQuinellaOddsItem(page, t, &f12, 10, 3, 11, "x", 0, white), 0);
    EXPECT_TRUE(page->links.empty()) << "odds cells carry no link";
}

TEST_F(PageTest, QuinellaTrianglesOfFewRunnersAndTheWideKind)
{
    NewLine(page);
    PageTable *t8 = MakeQuinellaOddsTable(page, &f12, 8);
    for (int r = 0; r < 23; ++r) {
        EXPECT_EQ(at(t8, 14, r).used, 0) << "pair 7 stays empty, row " << r;
        EXPECT_EQ(at(t8, 15, r).used, 0);
    }
    EXPECT_EQ(at(t8, 12, 0).text, " 7");

    // A ninth runner brings the single combination 8-9 into pair 7; there is no tenth horse for 9
    // to head a block with.
    PageTable *t9 = MakeQuinellaOddsTable(page, &f12, 9);
    EXPECT_EQ(at(t9, 14, 0).text, " 8");
    EXPECT_EQ(at(t9, 14, 1).text, " 9");
    EXPECT_EQ(at(t9, 14, 1).back_color, 0xF9D6FFu) << "horse 9 has bracket 8's colours";
    EXPECT_EQ(at(t9, 14, 11).used, 0) << "no lower block";
    ASSERT_EQ(SetQuinellaOddsItem(page, t9, &f12, 9, 8, 9, "5.0", 0, white), 1);
    EXPECT_EQ(at(t9, 15, 1).text, "5.0");

    PageTable *wide = MakeWideOddsTable(page, &f12, 12);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->widths[0], 2);
    EXPECT_EQ(wide->widths[1], 9);
    EXPECT_EQ(MakeQuinellaOddsTableEx(page, &f12, 12, 2), nullptr);
    EXPECT_EQ(MakeQuinellaOddsTable(nullptr, &f12, 12), nullptr);
}

TEST_F(PageTest, BracketQuinellaTriangles)
{
    NewLine(page);
    // Two horses can share a bracket, so here a bracket also pairs with itself: the first row
    // under a head repeats its number, and a with b stands b - a + 1 rows below the head of a.
    PageTable *t = MakeBQuinellaOddsTable(page, &f12, 12); // 8 brackets
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows, 11);
    EXPECT_EQ(t->columns, 8);
    EXPECT_EQ(at(t, 4, 0).text, " 3");
    EXPECT_EQ(at(t, 4, 0).back_color, 0x0000FFu) << "bracket 3 is red";
    EXPECT_EQ(at(t, 4, 0).text_color, 0xFFFFFFu);
    ASSERT_EQ(SetBQuinellaOddsItem(page, t, &f12, 12, 5, 5, "8.8", 0, white), 1);
    // Bracket 4 takes rows 0 to 5 of pair 3 (its head, then 4 to 8), so 5 has its head at row 6
    // and 5-5 at row 7.
    EXPECT_EQ(at(t, 7, 7).text, "8.8");
    EXPECT_EQ(at(t, 6, 7).text, " 5");
    EXPECT_EQ(at(t, 6, 6).text, " 5") << "bracket 5 heads pair 3 in the lower block";
    ASSERT_EQ(SetBQuinellaOddsItem(page, t, &f12, 12, 1, 8, "30.1", 0, white), 1);
    EXPECT_EQ(at(t, 1, 8).text, "30.1");
    EXPECT_EQ(at(t, 0, 8).text, " 8");
    ASSERT_EQ(SetBQuinellaOddsItem(page, t, &f12, 12, 8, 8, "99", 0, white), 1);
    EXPECT_EQ(at(t, 1, 10).text, "99");
    EXPECT_EQ(SetBQuinellaOddsItem(page, t, &f12, 12, 3, 2, "x", 0, white), 0);

    PageTable *t5 = MakeBQuinellaOddsTable(page, &f12, 5);
    EXPECT_EQ(at(t5, 6, 0).text, " 4");
    EXPECT_EQ(at(t5, 6, 6).text, " 5");
    EXPECT_EQ(at(t5, 6, 7).text, " 5");
    for (int r = 8; r < 11; ++r)
        EXPECT_EQ(at(t5, 6, r).used, 0) << "only bracket 5 in the lower block, row " << r;
    EXPECT_EQ(SetBQuinellaOddsItem(page, t5, &f12, 5, 5, 6, "x", 0, white), 0) << "beyond the brackets in use";
}

TEST_F(PageTest, ExactaSquare)
{
    NewLine(page);
    // Order counts in an exacta, so each horse gets both a column pair and a row: column horse c
    // with row horse r has its odds at column 2 * c - 1, row r. 2 with 3 gives column 3, row 3.
    PageTable *t = MakeUniQuinellaOddsTable(page, &f12, 3);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows, 4);
    EXPECT_EQ(t->columns, 6);
    EXPECT_EQ(at(t, 2, 0).text, " 2");
    EXPECT_EQ(at(t, 2, 2).text, " 2") << "the horse itself is in its column";
    ASSERT_EQ(SetUniQuinellaOddsItem(page, t, &f12, 3, 2, 3, "40.5", 0, white), 1);
    EXPECT_EQ(at(t, 3, 3).text, "40.5");
    // The diagonal can be written, unlike an equal pair in the quinella triangle.
    ASSERT_EQ(SetUniQuinellaOddsItem(page, t, &f12, 3, 2, 2, " ", 0, white), 1);
    EXPECT_EQ(SetUniQuinellaOddsItem(page, t, &f12, 3, 4, 1, "x", 0, white), 0);
    EXPECT_EQ(SetUniQuinellaOddsItem(page, t, &f12, 3, 1, 0, "x", 0, white), 0);
}

TEST_F(PageTest, CombinationLists)
{
    NewLine(page);
    struct Shape {
        int entries, kind, columns, rows;
    };
    // A pair of columns takes 20 entries under its head, so 45 need 3 pairs. The lists of 306 and
    // 200 grow downwards instead: 15 pairs of 21 hold 315, and 9 pairs of 23 hold 207.
    const Shape shapes[] = {{45, 0, 6, 21}, {306, 0, 30, 22}, {200, 1, 18, 24}, {20, 1, 2, 21}, {0, 0, 0, 21}};
    for (const auto &s : shapes) {
        PageTable *t = MakeOddsTable2(page, &f12, s.entries, s.kind);
        ASSERT_NE(t, nullptr) << s.entries;
        EXPECT_EQ(t->columns, s.columns) << s.entries;
        EXPECT_EQ(t->rows, s.rows) << s.entries;
        if (s.columns) {
            EXPECT_EQ(t->widths[1], s.kind == 0 ? 4 : 9);
        }
    }
    EXPECT_EQ(MakeOddsTable2(page, &f12, 10, 2), nullptr);

    PageTable *t = MakeOddsTable2(page, &f12, 45, 0);
    EXPECT_EQ(at(t, 2, 0).text, "No");
    EXPECT_EQ(at(t, 3, 0).text, "ｵｯｽﾞ");
    EXPECT_EQ(at(t, 3, 0).back_color, grey);
    EXPECT_EQ(at(t, 3, 0).text_color, white);
    // Entries count from 0: 20 / 20 gives pair 1 and 20 % 20 + 1 gives row 1, while 19 is the last
    // row of pair 0. A third horse of 0 is left out of the text.
    ASSERT_EQ(SetOddsItem2(page, t, &f12, 0, 20, 3, 5, 0, '-', "15.2", 0x0000FF, white), 1);
    EXPECT_EQ(at(t, 2, 1).text, " 3- 5") << "entry 20 stands in pair 1, row 1";
    EXPECT_EQ(at(t, 2, 1).back_color, grey);
    EXPECT_EQ(at(t, 3, 1).text, "15.2");
    EXPECT_EQ(at(t, 3, 1).align, 2);
    ASSERT_EQ(SetOddsItem2(page, t, &f12, 0, 19, 10, 2, 7, '>', "999.9", 0, white), 1);
    EXPECT_EQ(at(t, 0, 20).text, "10> 2> 7");
    EXPECT_EQ(SetOddsItem2(page, t, &f12, 0, 60, 1, 2, 0, '-', "1", 0, white), 0) << "past the last pair";
    EXPECT_EQ(SetOddsItem2(page, t, &f12, 0, 0, 0, 2, 0, '-', "1", 0, white), 0);
    EXPECT_EQ(SetOddsItem2(page, t, &f12, 0, -1, 1, 2, 0, '-', "1", 0, white), 0)
        << "a negative index would overwrite the header";
    EXPECT_EQ(at(t, 0, 0).text, "No");
}

TEST_F(PageTest, TrioList)
{
    NewLine(page);
    // Groups of four columns hold three horses and the odds. 18 runners make 18 * 17 * 16 / 6 =
    // 816 combinations, which 20 groups of 41 rows hold with 4 places to spare.
    PageTable *t18 = MakeThreeOddsTable(page, &f12, 18); // 816 combinations
    ASSERT_NE(t18, nullptr);
    EXPECT_EQ(t18->columns, 80);
    EXPECT_EQ(t18->rows, 42);
    EXPECT_EQ(t18->widths[2], 2);
    EXPECT_EQ(t18->widths[3], 4);
    EXPECT_EQ(at(t18, 0, 0).text, "No");
    EXPECT_EQ(at(t18, 1, 0).used, 0) << "one head over the three numbers";
    EXPECT_EQ(at(t18, 3, 0).text, "ｵｯｽﾞ");

    ASSERT_EQ(SetThreeOddsItem(page, t18, &f12, 18, 0, 1, 2, 3, "123.4", 0, white), 1);
    // Numbers are not padded here, unlike in the triangles. The first horse's cell is grey; the
    // other two take their bracket's colours.
    EXPECT_EQ(at(t18, 0, 1).text, "1");
    EXPECT_EQ(at(t18, 0, 1).back_color, grey);
    EXPECT_EQ(at(t18, 1, 1).text, "2");
    EXPECT_EQ(at(t18, 1, 1).back_color, white) << "horse 2 of 18 is in bracket 1";
    EXPECT_EQ(at(t18, 2, 1).back_color, 0x000000u) << "horse 3 of 18 is in bracket 2";
    EXPECT_EQ(at(t18, 2, 1).align, 1);
    EXPECT_EQ(at(t18, 3, 1).text, "123.4");
    EXPECT_EQ(at(t18, 3, 1).align, 2);
    // The place follows from the index, not from the horses: 41 / 41 is group 1, so column 4, row
    // 1.
    ASSERT_EQ(SetThreeOddsItem(page, t18, &f12, 18, 41, 16, 17, 18, "9", 0, white), 1);
    EXPECT_EQ(at(t18, 4, 1).text, "16") << "entry 41 starts the second group";
    EXPECT_EQ(SetThreeOddsItem(page, t18, &f12, 18, 1, 0, 2, 3, "9", 0, white), 0);

    PageTable *t6 = MakeThreeOddsTable(page, &f12, 6); // 20 combinations
    EXPECT_EQ(t6->columns, 4);
    EXPECT_EQ(t6->rows, 21);
}
