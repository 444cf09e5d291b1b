// Sorting: modes, the ascending/descending alternation, owner data, refusals.
#include "ZbGrid/tests/grid_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using qv::grid::GridModel;
using qv::grid::kNoFill;

namespace {

// The column's texts in display order, data rows only.
std::vector<std::string> shown(GridModel &g, int col)
{
    // DisplayCell takes a display row, so the texts follow the sort. The loop starts at 1 to leave
    // out the header.
    std::vector<std::string> out;
    for (long r = 1; r < g.GetRowCount(); ++r)
        out.push_back(g.DisplayCell(r, col).text);
    return out;
}

using Texts = std::vector<std::string>;

TEST(GridSort, AlternatesByColumnAndUnSort)
{
    TestGrid g;
    fill_stored(g, {{"b", "3"}, {"a", "10"}, {"c", "9"}});
    // Each step: the call, then the order of column 0 it must leave.
    struct Step {
        const char *name;
        long col;
        bool unsort;
        Texts want;
    } steps[] = {
        {"first sort of column 1 ascends", 1, false, {"b", "c", "a"}},
        {"again descends", 1, false, {"a", "c", "b"}},
        {"a third time ascends", 1, false, {"b", "c", "a"}},
        {"another column ascends", 0, false, {"a", "b", "c"}},
        {"back to column 1 ascends", 1, false, {"b", "c", "a"}},
        {"unsort shows storage order", 1, true, {"b", "a", "c"}},
        {"after unsort the same column ascends", 1, false, {"b", "c", "a"}},
        {"and then descends", 1, false, {"a", "c", "b"}},
    };
    for (const Step &s : steps) {
        // UnSort also forgets the sorted column. The sort before it left column 1 ascending, so
        // without that the next sort of column 1 would descend.
        if (s.unsort)
            g.UnSort();
        else
            ASSERT_EQ(g.Sort(s.col, s.col == 0 ? 0 : 1), 1) << s.name;
        EXPECT_EQ(shown(g, 0), s.want) << s.name;
    }
    EXPECT_EQ(g.DisplayCell(0, 0).text, "c0") << "the header stays on top";
}

TEST(GridSort, ModesCompareTextsOrNumbersOfEitherText)
{
    // Modes 1 and 3 compare numbers, 0 and 2 text; 2 and 3 take the second texts. In mode 2 the
    // keys of 10, x and 9 are 2, a and b, which gives that order.
    struct Case {
        const char *name;
        int mode;
        Texts want;
    } cases[] = {
        {"mode 0: text bytes put 10 before 9", 0, {"10", "9", "x"}},
        {"mode 1: numbers put 9 before 10, no digits is 0", 1, {"x", "9", "10"}},
        {"mode 2: second texts as text", 2, {"10", "x", "9"}},
        {"mode 3: second texts as numbers", 3, {"10", "9", "x"}},
    };
    for (const Case &c : cases) {
        TestGrid g;
        g.Init(nullptr, 4, 1, 0, 0, 1, 4);
        const char *text[] = {"9", "10", "x"};
        const char *text2[] = {"b", "2", "a"}; // the second texts of 9, 10 and x
        for (int r = 0; r < 3; ++r)
            g.SetItem(r + 1, 0, text[r], text2[r], 0, kNoFill, 0, 0, 0);
        // A leading blank and signs must be read as part of the number: 5, -3 and 7 give the order
        // 10, 9, x. Compared as text the order would be 9, x, 10, so the case tells the two modes
        // apart.
        if (c.mode == 3) {
            g.SetItem(1, 0, "9", " 5", 0, kNoFill, 0, 0, 0);
            g.SetItem(2, 0, "10", "-3", 0, kNoFill, 0, 0, 0);
            g.SetItem(3, 0, "x", "+7", 0, kNoFill, 0, 0, 0);
        }
        ASSERT_EQ(g.Sort(0, c.mode), 1) << c.name;
        EXPECT_EQ(shown(g, 0), c.want) << c.name;
    }
}

TEST(GridSort, TextOrderFollowsCharacterCodes)
{
    // Half-width katakana (one byte) comes before every double-byte
    // character, though its byte is above a double-byte lead byte.
    TestGrid g;
    fill_stored(g, {{"阪神"}, {"ｱ"}, {"A"}, {"あ"}, {"阪"}, {""}});
    // ｱ is the byte 0xB1 and あ is 0x82 0xA0. Byte by byte あ would come first; by character code
    // 0xB1 is below 0x82A0. A text that begins another one precedes it, and the empty text
    // precedes all.
    ASSERT_EQ(g.Sort(0, 0), 1);
    EXPECT_EQ(shown(g, 0), (Texts{"", "A", "ｱ", "あ", "阪", "阪神"}));
    ASSERT_EQ(g.Sort(0, 0), 1);
    EXPECT_EQ(shown(g, 0), (Texts{"阪神", "阪", "あ", "ｱ", "A", ""}));
}

TEST(GridSort, RefusesUnsuitableInput)
{
    TestGrid one;
    fill_stored(one, {{"a"}});
    EXPECT_EQ(one.Sort(0, 0), 0) << "one data row";
    EXPECT_EQ(one.SortedColumn(), -1);

    TestGrid g;
    fill_stored(g, {{"b", "1"}, {"a", "2"}});
    EXPECT_EQ(g.Sort(2, 0), 0) << "column beyond the count";
    EXPECT_EQ(g.Sort(-1, 0), 0);
    EXPECT_EQ(g.Sort(0, 4), 0) << "mode above 3";
    EXPECT_EQ(shown(g, 0), (Texts{"b", "a"}));
    // The refused calls did not count as a first sort of column 0, so this one still ascends.
    EXPECT_EQ(g.Sort(0, 0), 1) << "two data rows sort";
    EXPECT_EQ(shown(g, 0), (Texts{"a", "b"}));
}

TEST(GridSort, ManyEqualAndOrderedKeys)
{
    TestGrid g;
    std::vector<std::vector<std::string>> rows;
    // Column 0 has only three different keys in 500 rows, and column 1 runs down from 499 to 0.
    // The order among rows with equal keys is not checked.
    for (int i = 0; i < 500; ++i)
        rows.push_back({std::to_string(i % 3), std::to_string(499 - i)});
    fill_stored(g, rows);
    ASSERT_EQ(g.Sort(0, 1), 1);
    Texts col0 = shown(g, 0);
    EXPECT_TRUE(std::is_sorted(col0.begin(), col0.end()));
    ASSERT_EQ(g.Sort(1, 1), 1);
    Texts col1 = shown(g, 1);
    // Compared as numbers, key i lands at index i. As text, 10 would come before 2.
    for (std::size_t i = 0; i < col1.size(); ++i)
        ASSERT_EQ(col1[i], std::to_string(i));
}

TEST(GridSort, OwnerDataAsksOncePerRow)
{
    TestGrid g;
    TableOwner owner;
    const char *names[] = {"", "c", "a", "d", "b"};
    // The second texts fall from 4 to 1 as the ids rise. Ids of 10 to 40 differ from the row
    // numbers, so a mix-up of the two would show.
    for (int id = 1; id <= 4; ++id)
        owner.rows[id * 10] = {{names[id]}, {std::to_string(5 - id)}};
    g.Init(&owner, 5, 1, 0, 1, 1, 4);
    for (int r = 1; r <= 4; ++r)
        g.SetRowID(r, r * 10);
    // The earlier requests are dropped, so the counts show that Sort fetches a row's key once and
    // not at each comparison.
    owner.requests_by_id.clear();
    ASSERT_EQ(g.Sort(0, 0), 1);
    for (int id = 1; id <= 4; ++id)
        EXPECT_EQ(owner.requests_by_id[id * 10], 1) << "row id " << id * 10;
    EXPECT_EQ(owner.requests_by_id.count(0), 0u) << "the header is not asked";
    EXPECT_EQ(shown(g, 0), (Texts{"a", "b", "c", "d"}));
    // The second texts of c, a, d and b are 4, 3, 2 and 1, so mode 3 descending gives just that
    // order.
    ASSERT_EQ(g.Sort(0, 3), 1);
    EXPECT_EQ(shown(g, 0), (Texts{"c", "a", "d", "b"})) << "the same column again descends, whatever the mode";
}

TEST(GridSort, ClickAfterSortReportsTheShownRowsId)
{
    TestGrid g;
    TableOwner owner;
    fill_stored(g, {{"b"}, {"c"}, {"a"}}, 0, &owner);
    g.SetClientSize(200, 200);
    // The ids are given in storage order. The third row, a, moves to the top in the sort and keeps
    // its id 103.
    g.SetRowID(1, 101);
    g.SetRowID(2, 102);
    g.SetRowID(3, 103);
    ASSERT_EQ(g.Sort(0, 0), 1);
    int row1_y = g.HeaderHeight() + 2;
    g.LButtonDown(10, row1_y);
    ASSERT_EQ(owner.clicks.size(), 1u);
    EXPECT_EQ(owner.clicks[0].row_id, 103);
    EXPECT_EQ(owner.click_texts[0], (std::pair<std::string, std::string>{"a", "k3"}));
    g.LButtonDown(10, 3);
    ASSERT_EQ(owner.clicks.size(), 2u);
    EXPECT_EQ(owner.clicks[1].row_id, 0) << "the header row";
    EXPECT_EQ(owner.click_texts[1].first, "c0");
}

} // namespace
