// The plain parts of the page windows: the scroll steps of the header view
// and of a page window, the keys and the wheel, the point mapping, the link
// routing and the page slot's builders over a missing page.
#include "qvdesk/page_builder.h"
#include "qvdesk/page_link.h"
#include "qvdesk/page_scroll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace qv::desk;

namespace {

// Sends the key through key_request, so the step tables below also depend on how keys are turned
// into requests.
ScrollRequest key(ScrollKey k) { return key_request(k); }

} // namespace

// A 2000-pixel page in a 400-pixel client: the steps of a page window.
TEST(PageWndScroll, StepsOfKeysWheelAndBar)
{
    struct Case {
        const char *name;
        ScrollRequest request;
        bool ctrl;
        int pos, expected;
    };
    // A wheel delta of 120 is one notch, and negative is down. The last argument is the number of
    // lines a notch moves: 3 lines of 16 pixels give 48.
    const ScrollRequest wheel_down = wheel_request(-120, false, 3);
    const ScrollRequest wheel_up = wheel_request(120, false, 3);
    // A line is 16 pixels, doubled by ctrl, and a page is the client height of 400. The result is
    // held between 0 and 2000 - 400 = 1600: 20 - 32 becomes 0 and 1500 + 400 becomes 1600. Thumb
    // codes set the position outright, while end_scroll must ignore its 0, or letting go of the
    // thumb would throw the page back to the top.
    const Case cases[] = {
        {"down a line", key(ScrollKey::down), false, 0, 16},
        {"down a line with ctrl", key(ScrollKey::down), true, 0, 32},
        {"up a line", key(ScrollKey::up), false, 100, 84},
        {"up at the top", key(ScrollKey::up), false, 0, 0},
        {"up with ctrl near the top", key(ScrollKey::up), true, 20, 0},
        {"page down", key(ScrollKey::page_down), false, 0, 400},
        {"page up", key(ScrollKey::page_up), false, 1000, 600},
        {"page down near the end", key(ScrollKey::page_down), false, 1500, 1600},
        {"end", key(ScrollKey::end), false, 10, 1600},
        {"home", key(ScrollKey::home), false, 900, 0},
        {"wheel notch down", wheel_down, false, 0, 48},
        {"wheel notch down with ctrl", wheel_down, true, 0, 96},
        {"wheel notch up", wheel_up, false, 480, 432},
        {"thumb", {true, ScrollCode::thumb_track, 777}, false, 0, 777},
        {"thumb past the end", {true, ScrollCode::thumb_position, 5000}, false, 0, 1600},
        {"end scroll", {true, ScrollCode::end_scroll, 0}, false, 300, 300},
    };
    // The arguments are client size, page size and position, but the bar stores the page size
    // first and the client size second.
    const ScrollBarInfo bar = page_wnd_bar(400, 2000, 0);
    ASSERT_EQ(bar, (ScrollBarInfo{2000, 400, 0}));
    for (const Case &c : cases) {
        // Each case works on its own copy with its own start position, so no case depends on the
        // one before. page_wnd_scroll hands back the new position as its result.
        ScrollBarInfo at = bar;
        at.pos = c.pos;
        EXPECT_EQ(page_wnd_scroll(at, c.request, c.ctrl), c.expected) << c.name;
    }
}

TEST(PageWndScroll, HorizontalHasNoTopOrBottomAndAPageOfAtLeastALine)
{
    ScrollBarInfo bar = page_wnd_bar(400, 2000, 300);
    // In a horizontal request top and bottom change nothing, and the position stays at 300.
    EXPECT_EQ(page_wnd_scroll(bar, {false, ScrollCode::top, 0}, false), 300);
    EXPECT_EQ(page_wnd_scroll(bar, {false, ScrollCode::bottom, 0}, false), 300);
    EXPECT_EQ(page_wnd_scroll(bar, key(ScrollKey::right), false), 316);
    // With ctrl the step is two lines here as well: 300 - 32 = 268.
    EXPECT_EQ(page_wnd_scroll(bar, key(ScrollKey::left), true), 268);
    // A client of 8 pixels still pages by 16 horizontally, by 8 vertically.
    bar = page_wnd_bar(8, 2000, 100);
    EXPECT_EQ(page_wnd_scroll(bar, {false, ScrollCode::page_down, 0}, false), 116);
    EXPECT_EQ(page_wnd_scroll(bar, {true, ScrollCode::page_down, 0}, false), 108);
}

TEST(PageWndScroll, APageThatFitsHasNoBarAndDoesNotMove)
{
    // A page exactly as large as the client already counts as fitting. No bar is the default
    // ScrollBarInfo, so a position passed in, such as the 50 below, is dropped.
    EXPECT_EQ(page_wnd_bar(400, 400, 0), ScrollBarInfo{});
    EXPECT_EQ(page_wnd_bar(400, 300, 50), ScrollBarInfo{});
    EXPECT_EQ(page_wnd_bar(400, 0, 0), ScrollBarInfo{});
    // Scrolling on a missing bar gives position 0 and not a step of 16.
    EXPECT_EQ(page_wnd_scroll(ScrollBarInfo{}, key(ScrollKey::down), false), 0);
    // A position beyond a page that shrank is limited to the page.
    EXPECT_EQ(page_wnd_bar(400, 1000, 5000), (ScrollBarInfo{1000, 400, 600}));
}

TEST(PageWndScroll, KeysAndWheelBecomeTheirMessages)
{
    // The first field is true for vertical. Left and up share the code line_up, right and down
    // share line_down, so that flag alone tells the directions apart.
    EXPECT_EQ(key(ScrollKey::left), (ScrollRequest{false, ScrollCode::line_up, 0}));
    EXPECT_EQ(key(ScrollKey::right), (ScrollRequest{false, ScrollCode::line_down, 0}));
    EXPECT_EQ(key(ScrollKey::end), (ScrollRequest{true, ScrollCode::bottom, 0}));
    // The third field of a wheel request is its line count, where a thumb code has its position.
    // Keys leave it 0 and still move one line.
    EXPECT_EQ(wheel_request(-120, true, 3), (ScrollRequest{false, ScrollCode::line_down, 3}));
    EXPECT_EQ(wheel_request(120, true, 3), (ScrollRequest{false, ScrollCode::line_up, 3}));
    // A delta of 0 counts as up; a negative delta is needed for down.
    EXPECT_EQ(wheel_request(0, false, 3), (ScrollRequest{true, ScrollCode::line_up, 3}));
}

// The header view scrolls a pixel a line whatever the step, a tenth of its
// pages a page.
TEST(PageViewScroll, OnePixelALineATenthAPage)
{
    struct Case {
        const char *name;
        ScrollRequest request;
        int pos, expected;
    };
    // With 2000 pixels in a client of 400 a page step is 2000 / 10 = 200, not the client height.
    // The wheel's 3 lines are ignored, so a notch goes from 10 to 11. The limit is the same as for
    // a page window: 1500 + 200 is cut to 1600.
    const Case cases[] = {
        {"arrow down", key(ScrollKey::down), 0, 1},
        {"wheel notch", wheel_request(-120, false, 3), 10, 11},
        {"wheel up at the top", wheel_request(120, false, 3), 0, 0},
        {"page down", key(ScrollKey::page_down), 0, 200},
        {"end", key(ScrollKey::end), 0, 1600},
        {"home", key(ScrollKey::home), 700, 0},
        {"page down at the end", key(ScrollKey::page_down), 1500, 1600},
    };
    for (const Case &c : cases)
        EXPECT_EQ(page_view_scroll({2000, 400, c.pos}, c.request), c.expected) << c.name;
    // This range of 300 is smaller than the client of 400, so the last position would be negative;
    // the result has to stay 0.
    EXPECT_EQ(page_view_scroll({300, 400, 0}, key(ScrollKey::down)), 0) << "a view that fits";
}

TEST(PageWndPoint, ScrollAddedOnlyWhereThePageIsLarger)
{
    const ScrollBarInfo wide = page_wnd_bar(400, 2000, 120);
    const ScrollBarInfo fits = page_wnd_bar(400, 300, 0);
    // Turns a client point into a page point, each direction by its own bar: 10 + 120 = 130
    // across, while down the page fits and 20 stays. The second call swaps the bars, and now 20 +
    // 120 = 140.
    EXPECT_EQ(page_wnd_point(10, 20, wide, fits), (PagePoint{130, 20}));
    EXPECT_EQ(page_wnd_point(10, 20, fits, wide), (PagePoint{10, 140}));
}

TEST(PageLinks, KindsToRequests)
{
    struct Case {
        int kind;
        const char *code;
        bool sent;
        OpenMessage message;
    };
    // Kinds 1 to 4 and 10 to 12 each have a message; 5 to 9 and numbers outside the range send
    // nothing, even with a code that is good for kind 1. The code of kind 12 has bytes above 0x7F,
    // which must arrive unchanged.
    const Case cases[] = {
        {1, "2019104", true, OpenMessage::Horse},
        {2, "01088", true, OpenMessage::Jockey},
        {3, "1234567", true, OpenMessage::Sire},
        {4, "202601050511", true, OpenMessage::Race},
        {10, "01010", true, OpenMessage::Stable},
        {11, "202601050511", true, OpenMessage::Denma},
        {12, "\x83\x65\x83\x58\x83\x67", true, OpenMessage::HorseByName},
        {0, "2019104", false, {}},
        {5, "2019104", false, {}},
        {6, "2019104", false, {}},
        {7, "2019104", false, {}},
        {8, "2019104", false, {}},
        {9, "2019104", false, {}},
        {13, "2019104", false, {}},
        {-1, "2019104", false, {}},
    };
    for (const Case &c : cases) {
        // Zeroed first, so that a code shorter than the field is followed by a NUL.
        PageLinkData link{};
        link.type = c.kind;
        // The field need not end in a NUL: a code may fill all of it.
        std::memcpy(link.code1, c.code, std::min(std::strlen(c.code), sizeof link.code1));
        // The callback copies the text into a string and takes a null text as empty, so the checks
        // after the call do not rely on the pointer.
        std::vector<std::pair<OpenMessage, std::string>> sent;
        // The result is the callback's own return value, here 7, or an empty optional when the
        // kind sends nothing. That lets a caller tell a link not followed from a handler that
        // returned 0.
        const std::optional<int> rc = follow_link(link, [&](const OpenChild &r) {
            sent.emplace_back(r.message, r.text ? r.text : "");
            return 7;
        });
        // Asserted since sent[0] is read below.
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u) << "kind " << c.kind;
        EXPECT_EQ(rc.has_value(), c.sent) << "kind " << c.kind;
        if (c.sent) {
            EXPECT_EQ(*rc, 7);
            EXPECT_EQ(sent[0].first, c.message) << "kind " << c.kind;
            EXPECT_EQ(sent[0].second, c.code) << "kind " << c.kind;
        }
    }
}

TEST(PageLinks, ACodeFillingAllTwentyBytesIsCutThere)
{
    PageLinkData link{};
    link.type = 12;
    std::memset(link.code1, 'A', sizeof link.code1);
    // The second field is filled with another letter, so a read that ran on past the 20 bytes of
    // the first would show up in the name.
    std::memset(link.code2, 'B', sizeof link.code2);
    std::string name;
    follow_link(link, [&](const OpenChild &r) {
        name = r.text;
        return 0;
    });
    EXPECT_EQ(name, std::string(20, 'A'));
}

// Without a page every builder refuses and nothing is left behind.
TEST(PageSlotBuild, BuildingOnAMissingPageDoesNothing)
{
    // A slot starts without a page. The builders report this by 0 or false according to their
    // return type, and both page sizes read as 0, so callers may ask for them before a page
    // exists.
    PageSlot slot;
    const qv::Font font{"IPAGothic", -12};
    const int widths[2] = {40, 40};
    EXPECT_EQ(slot.page(), nullptr);
    EXPECT_EQ(slot.NewLine(), 0);
    EXPECT_EQ(slot.SetString(&font, "x"), 0);
    EXPECT_FALSE(slot.MakeTable(&font, 1, 2, widths));
    EXPECT_EQ(slot.SetTableItem(&font, 0, 0, 0, 0, 0, 0, "x"), 0);
    EXPECT_FALSE(slot.MakePedigreeTable(&font));
    EXPECT_EQ(slot.SetPedigreeTableItem(&font, 0, 0, "x"), 0);
    EXPECT_FALSE(slot.MakeQuinellaOddsTable(&font, 8));
    EXPECT_EQ(slot.SetQuinellaOddsItem(&font, 8, 1, 2, "1.0", 0, 0), 0);
    EXPECT_EQ(slot.GetPageWidth(), 0);
    EXPECT_EQ(slot.GetPageHeight(), 0);
}

TEST(PageSlotBuild, CellsGoToTheCurrentTableAndDeletingClearsIt)
{
    qv::FixedPitchMeasurer measurer;
    SetPageMeasurer(&measurer);
    PageSlot slot;
    const qv::Font font{"IPAGothic", -12};
    const int widths[2] = {5, 5};
    ASSERT_TRUE(slot.NewPageObject(0xFFFFFF, 0xEEEEEE, 0x333333));
    ASSERT_EQ(slot.NewLine(), 1);
    // A page and an open line are not enough; a cell needs a table made before it.
    EXPECT_EQ(slot.SetTableItem(&font, 0, 0, 0, 0, 0, 0, "x"), 0) << "no table yet";
    ASSERT_TRUE(slot.MakeTable(&font, 2, 2, widths));
    EXPECT_EQ(slot.SetTableItem(&font, 0, 0xFFFFFF, 1, 1, 0, 0, "x"), 1);
    // The table has two columns, numbered 0 and 1, so column 2 is refused and not wrapped into the
    // next row.
    EXPECT_EQ(slot.SetTableItem(&font, 0, 0xFFFFFF, 2, 0, 0, 0, "x"), 0) << "a column outside";
    // A slot has one current table. Making the pedigree table takes that place, and from here
    // plain cells are refused while pedigree items are accepted.
    ASSERT_TRUE(slot.MakePedigreeTable(&font));
    EXPECT_EQ(slot.SetTableItem(&font, 0, 0, 0, 0, 0, 0, "x"), 0) << "the pedigree is current";
    EXPECT_EQ(slot.SetPedigreeTableItem(&font, 0, 13, "x"), 1);
    slot.NewLine();
    EXPECT_GT(slot.GetPageHeight(), 0);
    // The current table must be cleared together with the page it belongs to; otherwise the item
    // set below would be written through a dangling pointer.
    slot.DeletePageObject();
    EXPECT_EQ(slot.page(), nullptr);
    EXPECT_EQ(slot.table(), nullptr);
    EXPECT_EQ(slot.SetPedigreeTableItem(&font, 0, 13, "x"), 0);
    // The measurer is a local of this test, so it is taken out again before it goes out of scope.
    SetPageMeasurer(nullptr);
}
