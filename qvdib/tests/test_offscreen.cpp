// Off-screen pixel maps: new and cleared maps, backup slots, snapshots and
// translucent drawing over the shared background.
#include "qvdib/tests/dib_fixture.h"
#include "platform/tests/qt_test_env.h"
#include "qvdib/qt_bridge.h"

#include "platform/qt_canvas.h"

#include <QImage>
#include <QPainter>

#include <memory>

using namespace qv::test;

namespace {

// Hands the map to DeleteOffScreenPixelMap when the pointer goes, so a map is given back even when
// a failed ASSERT leaves the test early. unique_ptr skips the deleter for null, so a refused
// creation needs no care.
struct MapDeleter {
    void operator()(OffScreenPixelMap *map) const { DeleteOffScreenPixelMap(map); }
};
using MapPtr = std::unique_ptr<OffScreenPixelMap, MapDeleter>;

// Depth 0 lets the library choose: without a canvas the map comes out at 24 bits under
// TrueColourScreen and at 8 bits under PaletteScreen. A last argument of 1 asks for a monochrome
// map.
MapPtr colour_map(int w, int h) { return MapPtr(CreateOffScreenPixelMap(nullptr, w, h, 0)); }

// Reads through QImage::pixel, which looks indexed pixels up in the colour table, so one helper
// serves maps of 1, 8 and 24 bits. The mask drops the alpha byte, which rgb() values do not carry.
std::uint32_t at(OffScreenPixelMap *map, int x, int y)
{
    return GetOffScreenPixelMapBitmap(map)->pixel(x, y) & 0xFFFFFF;
}

// Right and bottom edges are exclusive: {1, 1, 3, 3} paints columns 1 and 2 of rows 1 and 2. The
// shifts are not masked, so each channel relies on its low byte alone being used.
void fill(OffScreenPixelMap *map, const qv::Rect &r, std::uint32_t colour)
{
    GetOffScreenPixelMapDC(map)->fill_rect(r, qv::rgb(colour >> 16, colour >> 8, colour));
}

TEST(PixelMap, NewMapsAreBlackAndClearMakesThemWhite)
{
    // Declared before the maps and so destroyed after them; the depth a map gets depends on the
    // screen in force.
    TrueColourScreen screen;
    MapPtr map = colour_map(4, 3);
    ASSERT_TRUE(map);
    EXPECT_EQ(GetOffScreenPixelMapWidth(map.get()), 4);
    EXPECT_EQ(GetOffScreenPixelMapHeight(map.get()), 3);
    EXPECT_EQ(GetOffScreenPixelMapBitCount(map.get()), 24);
    EXPECT_EQ(GetOffScreenPixelMapPalette(map.get()), nullptr);
    ASSERT_NE(GetOffScreenPixelMapDC(map.get()), nullptr);
    EXPECT_TRUE(GetOffScreenPixelMapDC(map.get())->active());
    EXPECT_EQ(at(map.get(), 3, 2), 0u);
    // In spite of its name the call also works on this 24-bit map.
    EXPECT_EQ(Clear1bitOffScreenPixelMap(map.get()), 1);
    EXPECT_EQ(at(map.get(), 3, 2), rgb(255, 255, 255));

    // Nine columns put x = 8 into the second byte of a row, so a clear that handled one byte per
    // row would show.
    MapPtr mono(CreateOffScreenPixelMap(nullptr, 9, 2, 1));
    ASSERT_TRUE(mono);
    EXPECT_EQ(GetOffScreenPixelMapBitCount(mono.get()), 1);
    EXPECT_EQ(at(mono.get(), 8, 1), 0u);
    Clear1bitOffScreenPixelMap(mono.get());
    EXPECT_EQ(at(mono.get(), 8, 1), rgb(255, 255, 255));

    EXPECT_EQ(CreateOffScreenPixelMap(nullptr, 0, 3, 0), nullptr);
}

TEST(PixelMap, MapOfAnImagePainterIsCompatibleWithIt)
{
    TrueColourScreen screen;
    QImage mono(4, 4, QImage::Format_Mono);
    QPainter p(&mono);
    qv::QtCanvas c(p);
    // Depth 0 with a canvas follows the canvas's device: the Format_Mono image gives 1 bit
    // although the screen is true colour.
    MapPtr map(CreateOffScreenPixelMap(&c, 4, 4, 0));
    ASSERT_TRUE(map);
    EXPECT_EQ(GetOffScreenPixelMapBitCount(map.get()), 1);
}

TEST(PixelMap, BackupSlots)
{
    TrueColourScreen screen;
    MapPtr map = colour_map(5, 4);
    // Slot numbers 12 and -1 are out of range and answer 0, as does restoring slot 4, which holds
    // nothing yet.
    EXPECT_EQ(BackupPixelMap(map.get(), 0, 0, 2, 2, 12), 0);
    EXPECT_EQ(BackupPixelMap(map.get(), 0, 0, 2, 2, -1), 0);
    EXPECT_EQ(RestorePixelMap(map.get(), 4), 0);
    EXPECT_EQ(RestorePixelMap(map.get(), 12), 0);

    fill(map.get(), {1, 1, 3, 3}, rgb(200, 10, 10));
    // Saves columns 1 to 3 of rows 1 and 2 and answers with the slot number. Column 3 is still
    // black here, so if this save outlived the next one, (3, 1) would come back black instead of
    // staying blue.
    ASSERT_EQ(BackupPixelMap(map.get(), 1, 1, 3, 2, 3), 3);
    // A second save into the slot replaces the first.
    ASSERT_EQ(BackupPixelMap(map.get(), 1, 1, 2, 2, 3), 3);
    // Covers the whole map, so any red seen afterwards must come from the slot.
    fill(map.get(), {0, 0, 5, 4}, rgb(0, 0, 90));
    EXPECT_EQ(RestorePixelMap(map.get(), 3), 1);
    EXPECT_EQ(at(map.get(), 1, 1), rgb(200, 10, 10));
    EXPECT_EQ(at(map.get(), 2, 2), rgb(200, 10, 10));
    EXPECT_EQ(at(map.get(), 3, 1), rgb(0, 0, 90));
    EXPECT_EQ(at(map.get(), 0, 0), rgb(0, 0, 90));
    // A restore empties its slot, so the second one finds nothing.
    EXPECT_EQ(RestorePixelMap(map.get(), 3), 0);

    // The caller's clip on the map's canvas does not cut the restored
    // rectangle.
    fill(map.get(), {0, 0, 1, 1}, rgb(200, 10, 10));
    // The answer cannot tell success from refusal here; the 1 from the restore below proves that
    // the picture was saved.
    ASSERT_EQ(BackupPixelMap(map.get(), 0, 0, 1, 1, 0), 0); // slot 0 answers 0 as well
    fill(map.get(), {0, 0, 1, 1}, 0);
    // The clip leaves out (0, 0), the pixel to be restored, and stays pushed until after the
    // check.
    GetOffScreenPixelMapDC(map.get())->push_clip({3, 3, 5, 4});
    EXPECT_EQ(RestorePixelMap(map.get(), 0), 1);
    EXPECT_EQ(at(map.get(), 0, 0), rgb(200, 10, 10));
    GetOffScreenPixelMapDC(map.get())->pop_clip();
}

// Monochrome rectangles were copied from each row's first byte whatever x.
TEST(PixelMap, MonochromeRectangleStartsAtItsColumn)
{
    TrueColourScreen screen;
    MapPtr mono(CreateOffScreenPixelMap(nullptr, 20, 2, 1));
    // Lights columns 9 and 10. The saved rectangle starts at column 8, the second byte of the row;
    // a copy from the first byte would save black and lose both columns.
    fill(mono.get(), {9, 0, 11, 2}, rgb(255, 255, 255));
    ASSERT_EQ(BackupPixelMap(mono.get(), 8, 0, 6, 2, 1), 1);
    fill(mono.get(), {0, 0, 20, 2}, 0);
    ASSERT_EQ(RestorePixelMap(mono.get(), 1), 1);
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(at(mono.get(), x, 1), (x == 9 || x == 10) ? rgb(255, 255, 255) : 0u) << x;
}

TEST(PixelMap, SnapshotIsACopy)
{
    TrueColourScreen screen;
    MapPtr map = colour_map(3, 2);
    fill(map.get(), {0, 0, 1, 1}, rgb(10, 20, 30));
    unsigned char *bits = GetOffScreenPixelMapBitPtr(map.get());
    ASSERT_NE(bits, nullptr);
    // Stored row 1 is the top row.
    const unsigned char *top = bits + CalcDibScanlineBytes(3, 24);
    // A stored pixel runs blue, green, red, so rgb(10, 20, 30) begins with 30 and has 10 at offset
    // 2.
    EXPECT_EQ(top[0], 30);
    EXPECT_EQ(top[2], 10);
    fill(map.get(), {0, 0, 3, 2}, rgb(1, 1, 1));
    // Drawing on the map does not reach the bits already handed out; a fresh call is needed to see
    // it. The old pointer is not read after that call.
    EXPECT_EQ(top[0], 30);
    unsigned char *again = GetOffScreenPixelMapBitPtr(map.get());
    EXPECT_EQ(again[CalcDibScanlineBytes(3, 24)], 1);
}

TEST(TranslucentDraw, Refusals)
{
    TrueColourScreen screen;
    MapPtr map = colour_map(4, 4);
    MapPtr mono(CreateOffScreenPixelMap(nullptr, 4, 4, 1));
    // Ending without a begin is refused. A begin is refused for a monochrome map, for null and
    // while a draw is already open.
    EXPECT_EQ(EndTranslusentDraw(map.get(), nullptr, 0.5, 1), 0);
    EXPECT_EQ(BeginTranslusentDraw(mono.get()), 0);
    EXPECT_EQ(BeginTranslusentDraw(nullptr), 0);
    EXPECT_EQ(BeginTranslusentDraw(map.get()), 1);
    EXPECT_EQ(BeginTranslusentDraw(map.get()), 0);
    // The mark in slot 10 is no picture to save over or draw back.
    EXPECT_EQ(BackupPixelMap(map.get(), 0, 0, 2, 2, 10), 0);
    EXPECT_EQ(RestorePixelMap(map.get(), 10), 0);
    // A null rectangle stands for the whole map. This end closes the draw, so the next one answers
    // 0.
    EXPECT_EQ(EndTranslusentDraw(map.get(), nullptr, 0.5, 0), 1);
    EXPECT_EQ(EndTranslusentDraw(map.get(), nullptr, 0.5, 0), 0);
}

TEST(TranslucentDraw, OpacityDecidesWhatStays)
{
    TrueColourScreen screen;
    const std::uint32_t bg = rgb(0, 100, 200), ink = rgb(250, 50, 0);
    // In the mixed case the weights 129 and 128 add up to 257, so that 255 over 255 stays 255
    // after the shift. Red is 250 * 129 >> 8 = 125, green (6450 + 12800) >> 8 = 75 and blue 25600
    // >> 8 = 100.
    struct Case {
        const char *name;
        double opacity;
        int blend;
        std::uint32_t inside;
    } cases[] = {
        {"1.0 keeps the drawing", 1.0, 1, ink},
        {"0.0 shows the background again", 0.0, 1, bg},
        {"blend flag 0 keeps the drawing", 0.0, 0, ink},
        {"0.5 mixes them", 0.5, 1,
         rgb((250 * 129 + 0 * 128) >> 8, (50 * 129 + 100 * 128) >> 8, (0 * 129 + 200 * 128) >> 8)},
    };
    for (const Case &c : cases) {
        MapPtr map = colour_map(6, 4);
        fill(map.get(), {0, 0, 6, 4}, bg);
        ASSERT_EQ(BeginTranslusentDraw(map.get()), 1) << c.name;
        fill(map.get(), {0, 0, 6, 4}, ink);
        // Covers columns 1 to 3 of rows 1 and 2. Outside it the ink stays at any opacity, which
        // (4, 1) and (0, 0) check.
        qv::Rect r{1, 1, 4, 3};
        ASSERT_EQ(EndTranslusentDraw(map.get(), &r, c.opacity, c.blend), 1) << c.name;
        EXPECT_EQ(at(map.get(), 1, 1), c.inside) << c.name;
        EXPECT_EQ(at(map.get(), 3, 2), c.inside) << c.name;
        EXPECT_EQ(at(map.get(), 4, 1), ink) << c.name;
        EXPECT_EQ(at(map.get(), 0, 0), ink) << c.name;
        // An ended draw can be followed by a new one. This one is left open, so the map is also
        // deleted in that state.
        EXPECT_EQ(BeginTranslusentDraw(map.get()), 1) << c.name;
    }
}

TEST(TranslucentDraw, SharedBackgroundLivesWithTheMaps)
{
    TrueColourScreen screen;
    // Holds only if no map from an earlier test is still alive.
    ASSERT_EQ(qv::dib::offscreen_shared_bitmap(), nullptr);
    MapPtr a = colour_map(2, 2);
    const QImage *shared = qv::dib::offscreen_shared_bitmap();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->size(), QSize(640, 480));
    MapPtr b = colour_map(2, 2);
    EXPECT_EQ(qv::dib::offscreen_shared_bitmap(), shared);
    // The bitmap belongs to the maps together: it survives the first deletion, goes with the last
    // map and is made anew for the next.
    a.reset();
    EXPECT_NE(qv::dib::offscreen_shared_bitmap(), nullptr);
    b.reset();
    EXPECT_EQ(qv::dib::offscreen_shared_bitmap(), nullptr);
    MapPtr c = colour_map(2, 2);
    EXPECT_NE(qv::dib::offscreen_shared_bitmap(), nullptr);
}

// Beyond 640 x 480 the saved background was undefined.
TEST(TranslucentDraw, MapLargerThanTheSharedBitmapKeepsItsBackground)
{
    TrueColourScreen screen;
    MapPtr map = colour_map(800, 600);
    fill(map.get(), {0, 0, 800, 600}, rgb(0, 0, 77));
    ASSERT_EQ(BeginTranslusentDraw(map.get()), 1);
    fill(map.get(), {0, 0, 800, 600}, rgb(255, 255, 0));
    ASSERT_EQ(EndTranslusentDraw(map.get(), nullptr, 0.0, 1), 1);
    // The three points lie beyond both limits, beyond the width alone, and inside 640 x 480.
    EXPECT_EQ(at(map.get(), 799, 599), rgb(0, 0, 77));
    EXPECT_EQ(at(map.get(), 700, 10), rgb(0, 0, 77));
    EXPECT_EQ(at(map.get(), 0, 0), rgb(0, 0, 77));
}

TEST(TranslucentDraw, PaletteDeviceBlendsOnTheHalftonePalette)
{
    PaletteScreen screen;
    MapPtr map = colour_map(8, 8);
    ASSERT_TRUE(map);
    EXPECT_EQ(GetOffScreenPixelMapBitCount(map.get()), 8);
    ASSERT_NE(GetOffScreenPixelMapPalette(map.get()), nullptr);
    EXPECT_EQ(GetOffScreenPixelMapPalette(map.get())->entries.size(), 256u);

    ASSERT_EQ(BackupPixelMap(map.get(), 0, 0, 4, 4, 2), 2);
    ASSERT_EQ(BeginTranslusentDraw(map.get()), 1);
    fill(map.get(), {0, 0, 8, 8}, rgb(255, 0, 0));
    ASSERT_EQ(EndTranslusentDraw(map.get(), nullptr, 1.0, 1), 1);
    EXPECT_EQ(at(map.get(), 5, 5), rgb(255, 0, 0));

    // The background saved now is the red left by the previous draw, so opacity 0 must bring red
    // back over the white.
    ASSERT_EQ(BeginTranslusentDraw(map.get()), 1);
    fill(map.get(), {0, 0, 8, 8}, rgb(255, 255, 255));
    ASSERT_EQ(EndTranslusentDraw(map.get(), nullptr, 0.0, 1), 1);
    EXPECT_EQ(at(map.get(), 5, 5), rgb(255, 0, 0));

    // Half way between red and white dithers between the cube's reds.
    ASSERT_EQ(BeginTranslusentDraw(map.get()), 1);
    fill(map.get(), {0, 0, 8, 8}, rgb(255, 255, 255));
    ASSERT_EQ(EndTranslusentDraw(map.get(), nullptr, 0.5, 1), 1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Green and blue lie near 128, between the cube levels 102 and 153, while red is 255
            // in both colours and must not dither.
            std::uint32_t c = at(map.get(), x, y);
            ASSERT_EQ(c >> 16, 255u);
            ASSERT_TRUE((c & 0xFF) == 102 || (c & 0xFF) == 153) << std::hex << c;
        }
}

} // namespace
