// The terminal's window texts are outside input: long and broken texts,
// hostile search blocks and garbage race rows, run under AddressSanitizer and
// UBSan with qvbet2, which also copies the captions it finds.
#include "qvbet2/qvbet2.h"

#include "platform/sim/desktop_sim.h"
#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

using qv::WindowId;
using qv::test::SimDesktop;

namespace {

class HostileTexts : public testing::Test {
protected:
    void SetUp() override
    {
        qv::bet2::library().reset_state();
        qv::bet2::library().use_desktop(&desk);
        qv::set_today(20240601);
    }
    void TearDown() override
    {
        qv::bet2::library().reset_state();
        qv::set_today(0);
    }
    SimDesktop desk;
};

TEST_F(HostileTexts, LongAndBrokenCaptionsAreReadWithinTheirBuffers)
{
    const std::string long_text(5000, 'A');
    std::string wide;
    for (int i = 0; i < 200; ++i)
        wide += "\x82\xa0";
    const std::string broken_tail = std::string(126, 'B') + "\x82"; // a lead byte without its trail byte
    WindowId parent = desk.add_window(1, long_text, long_text);
    for (const std::string &text : {long_text, wide, "B" + wide, broken_tail, std::string("\xff\xfe\x80")})
        desk.add_child(parent, "Static" + text, text);

    PatChildSearch search{};
    search.parent = parent;
    search.class_prefix = "Static";
    search.class_length = 6;
    search.maximum = 1000;
    EXPECT_EQ(PatGetChildWindow(&search), 1);
    EXPECT_EQ(search.found, 5);
    EXPECT_LT(std::strlen(search.last_caption), sizeof search.last_caption);

    // A caption that ends on the boundary keeps whole characters.
    PatChildSearch odd{};
    odd.parent = parent;
    odd.caption_prefix = "B\x82\xa0";
    odd.caption_length = 3;
    odd.maximum = 1;
    PatGetChildWindow(&odd);
    EXPECT_EQ(odd.found, 1);
    EXPECT_EQ(std::strlen(odd.last_caption), 127u);

    // Prefix lengths longer than the prefix and negative lengths.
    PatChildSearch lengths{};
    lengths.parent = parent;
    lengths.class_prefix = "Static";
    lengths.class_length = INT_MAX;
    lengths.caption_prefix = "x";
    lengths.caption_length = -4;
    lengths.maximum = 10;
    EXPECT_EQ(PatGetChildWindow(&lengths), 1);
    EXPECT_EQ(lengths.found, 0);

    EXPECT_EQ(PatFindWindowTxt(long_text.c_str(), 0), 0u); // read as its first 1019 bytes
    EXPECT_NE(PatFindWindow(nullptr, long_text.c_str(), 1019, 0), 0u);
}

TEST_F(HostileTexts, SearchBlocksWithBadCountsWriteNothingOutside)
{
    WindowId parent = desk.add_window(1, "F", "F");
    for (int i = 0; i < 150; ++i)
        desk.add_child(parent, "Static", "s");
    for (int found : {-5, 99, 100, 5000}) {
        SCOPED_TRACE(found);
        PatChildSearch search{};
        search.parent = parent;
        search.found = found;
        search.maximum = INT_MAX;
        EXPECT_EQ(PatGetChildWindow(&search), 1);
        EXPECT_EQ(search.found, found == 99 ? 100 : found);
    }
}

TEST_F(HostileTexts, GarbageRaceRowsAreSkipped)
{
    WindowId paddock = desk.add_window(1, "AfxFrameOrView42s", "パドック");
    WindowId grid = desk.add_child(paddock, "MSFlexGridWndClass", "", {0, 0, 1200, 700});
    desk.set_client_size(grid, 0, 0);
    desk.add_child(paddock, "Button", "情報取得");
    WindowId combo = desk.add_child(paddock, "ComboBox", "");
    desk.set_procedure(combo, [](WindowId, const qv::WindowMessage &) -> std::intptr_t { return INTPTR_MAX; });

    PatRaceRow rows[4];
    std::memset(rows, 0xff, sizeof rows);
    std::memcpy(rows[1].code, "0420240601\0\0", 12);
    std::memcpy(rows[2].code, "99202406011 ", 12);
    std::memcpy(rows[3].code, "042024063201", 12); // no such day
    int words[4] = {INT_MAX, -1, INT_MIN, 11};
    EXPECT_EQ(PatSelectGetInfo(rows, words, 4, 0), 0);
    EXPECT_EQ(PatGetLastError(), 306);
    EXPECT_EQ(PatSelectGetInfo(nullptr, nullptr, INT_MAX, 0), 0);

    std::memcpy(rows[0].code, "042099060111", 12);
    EXPECT_EQ(PatSelectGetInfo(rows, nullptr, 1, 0), 1); // an empty grid and no words: nothing to click
    // A huge grid: the coordinates keep their low 16 bits.
    desk.set_client_size(grid, 1 << 30, 1 << 30);
    int all[1] = {-1};
    EXPECT_EQ(PatSelectGetInfo(rows, all, 1, 0), 1);
    EXPECT_FALSE(desk.deliveries_of(qv::WM_LBUTTONUP, grid).empty());
    EXPECT_STREQ(PatGetErrorMessageString(INT_MIN), "不明なエラーです。(-2147483648)");
}

} // namespace
