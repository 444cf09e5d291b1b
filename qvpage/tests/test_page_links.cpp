// Links: where they are made, hit tests on their edges, their order, the
// page's own walk, and the mended faults of re-set cells and nested walks.
#include "qvpage/tests/page_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> walk(PageObject *page)
{
    std::vector<std::string> codes;
    for (const PageLinkInfo *l = GetFirstLink(page); l; l = GetNextLink(page))
        codes.emplace_back(l->code1);
    return codes;
}

} // namespace

TEST_F(PageTest, LinkHitTestsOnEdgesAndOverlaps)
{
    NewLine(page);
    SetStringEx(page, "ab", 0, &f12, 1, "1234567", "ABC"); // {0,0,12,12}
    NewLine(page);
    struct Case {
        const char *name;
        int x, y, hit;
    };
    const Case cases[] = {{"top-left corner", 0, 0, 1},
                          {"inside the far corner", 11, 11, 1},
                          {"right edge", 12, 5, 0},
                          {"bottom edge", 5, 12, 0},
                          {"left of the page", -1, 5, 0}};
    for (const auto &k : cases)
        EXPECT_EQ(IsLinkPoint(page, k.x, k.y), k.hit) << k.name;

    PageLinkData out;
    std::memset(&out, 0x5A, sizeof out);
    EXPECT_EQ(GetLinkData(page, 12, 5, &out), 0);
    EXPECT_EQ(out.type, 0x5A5A5A5A) << "a miss leaves out untouched";
    ASSERT_EQ(GetLinkData(page, 3, 3, &out), 1);
    EXPECT_EQ(out.type, 1);
    EXPECT_STREQ(out.text, "ab");
    EXPECT_STREQ(out.code1, "1234567");
    EXPECT_STREQ(out.code2, "ABC");

    // A pedigree chart starts at x 0 and so lies over the text before it:
    // the earlier link is found first.
    PageObject *p2 = NewPageObject(nullptr, 0xFFFFFF, 0, 0);
    NewLine(p2);
    SetString(p2, "ab", 0, &f12, 2, "text");
    PedigreeTable *ped = MakePedigreeTable(p2, &f12);
    SetPedigreeTableItem(p2, ped, &f12, 0, 0, "sire", 3, "box");
    NewLine(p2);
    EXPECT_EQ(IsLinkPoint(p2, 5, 5), 1);
    EXPECT_EQ(IsLinkPoint(p2, 20, 5), 2);
    EXPECT_EQ(IsLinkPoint(nullptr, 5, 5), 0);
    EXPECT_EQ(GetLinkData(nullptr, 5, 5, &out), 0);
    DeletePageObject(p2);
}

TEST_F(PageTest, LinksNeedATypeAndATextAndCutTheirCodes)
{
    NewLine(page);
    SetString(page, "ab", 0, &f12, 0, "x"); // type 0: no link
    const int widths[] = {2, 2};
    PageTable *t = MakeTable(page, &f12, 1, 2, widths);
    SetTableItem(page, t, nullptr, 0, 0, 0, 0, 0, 0, "", 5, "empty"); // empty cell text: no link
    SetTableItem(page, t, nullptr, 0, 0, 1, 0, 0, 0, "c", 5, "123456789012345678901234");
    NewLine(page);
    auto codes = walk(page);
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0], "1234567890123456789") << "19 bytes and the terminator";
    EXPECT_EQ(IsLinkPoint(page, t->cell(1, 0).base.left, t->cell(1, 0).base.top), 1);
    EXPECT_EQ(walk(nullptr).size(), 0u);
}

TEST_F(PageTest, ResetCellReplacesItsLink)
{
    // A cell set again used to keep its first link ahead of the new one, so a
    // click opened the old record.
    NewLine(page);
    const int widths[] = {4, 4, 4};
    PageTable *t = MakeTable(page, &f12, 1, 3, widths);
    SetTableItem(page, t, nullptr, 0, 0, 0, 0, 0, 0, "old", 1, "1111111");
    SetTableItem(page, t, nullptr, 0, 0, 1, 0, 0, 0, "next", 1, "2222222");
    SetTableItem(page, t, nullptr, 0, 0, 0, 0, 0, 0, "new", 1, "3333333");
    NewLine(page);
    PageLinkData out{};
    const qv::Rect &c0 = t->cell(0, 0).base;
    ASSERT_EQ(GetLinkData(page, c0.left, c0.top, &out), 1) << "the cell keeps its place in the order";
    EXPECT_STREQ(out.code1, "3333333");
    EXPECT_STREQ(out.text, "new");
    EXPECT_EQ(walk(page), (std::vector<std::string>{"3333333", "2222222"}));

    // Set once more without a link: the cell has none.
    SetTableItem(page, t, nullptr, 0, 0, 0, 0, 0, 0, "plain", 0, nullptr);
    EXPECT_EQ(IsLinkPoint(page, c0.left, c0.top), 0);
    EXPECT_EQ(walk(page), (std::vector<std::string>{"2222222"}));

    // A span over a linked cell takes the hidden cell's link away.
    SetTableItemEx(page, t, nullptr, 0, 0, 0, 1, 0, 0, 0, "wide", 0, nullptr);
    EXPECT_TRUE(walk(page).empty());

    // Pedigree boxes follow the same rule.
    NewLine(page);
    PedigreeTable *p = MakePedigreeTable(page, &f12);
    SetPedigreeTableItem(page, p, &f12, 0, 0, "sire", 2, "0000001");
    SetPedigreeTableItem(page, p, &f12, 0, 0, "sire2", 2, "0000002");
    NewLine(page);
    EXPECT_EQ(walk(page), (std::vector<std::string>{"0000002"}));
}

TEST_F(PageTest, NestedLinksMoveIntoTheParentAndWalksArePerPage)
{
    NewLine(page);
    SetString(page, "top", 0, &f12, 1, "A");
    NewLine(page);
    DTable *t = BeginDTable(page);
    std::vector<PageObject *> cells;
    for (int r = 0; r < 2; ++r) {
        DTLine *row = BeginNewDTLine(t);
        for (int c = 0; c < 2; ++c) {
            DTColumn *cell = BeginDTColumn(row, nullptr, 0xFFFFFF, 0, 0);
            PageObject *cp = GetDTColumnPageHandle(cell);
            cells.push_back(cp);
            NewLine(cp);
            std::string code = "C" + std::to_string(r) + std::to_string(c);
            SetString(cp, "ab", 0, &f12, 3, code.c_str()); // 12 x 12
            NewLine(cp);
            EndDTColumn(cell);
        }
        EndDTLine(row);
    }
    EndDTable(t);
    EndDTable(t); // a second close changes nothing
    NewLine(page);
    // The table stands at y 12; cell (1, 1) at x 10 + 14 = 24, y 12 + 2 + 14 = 28.
    EXPECT_EQ(walk(page), (std::vector<std::string>{"A", "C00", "C01", "C10", "C11"}));
    EXPECT_EQ(IsLinkPoint(page, 24, 28), 5);
    EXPECT_EQ(IsLinkPoint(page, 35, 39), 5);
    EXPECT_EQ(IsLinkPoint(page, 36, 39), 0);
    EXPECT_EQ(cells[3]->links[0]->rect, (qv::Rect{24, 28, 36, 40})) << "the cell page's own link moves the same way";

    // A walk of a cell page inside the walk of the parent does not restart it.
    std::vector<std::string> seen;
    for (const PageLinkInfo *l = GetFirstLink(page); l; l = GetNextLink(page)) {
        seen.emplace_back(l->code1);
        ASSERT_NE(GetFirstLink(cells[0]), nullptr);
        EXPECT_EQ(GetNextLink(cells[0]), nullptr);
    }
    EXPECT_EQ(seen.size(), 5u);
}
