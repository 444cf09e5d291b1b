// Copies, masked copies, blends and the two-layer composition between DIBs:
// clipping, negative origins, bit counts and refusals.
#include "qvdib/tests/dib_fixture.h"

#include <limits>

using namespace qv::test;

namespace {

// The weight is alpha * 255 cut to an integer, of which the low 8 bits count: 0.05 gives 12.75, so
// 12, and -0.5 gives -127, which wraps to 129. Values that no integer can hold must give 0,
// because converting them directly is undefined in C++.
TEST(Blend, WeightOfAnOpacity)
{
    struct Case {
        const char *name;
        double alpha;
        int weight;
    } cases[] = {{"opaque", 1.0, 255},
                 {"clear", 0.0, 0},
                 {"half", 0.5, 127},
                 {"the splash fade step", 0.05, 12},
                 {"100.0 keeps the low 8 bits of 25500", 100.0, 156},
                 {"negative", -0.5, 129},
                 {"not a number", std::numeric_limits<double>::quiet_NaN(), 0},
                 {"too large for any integer", 1e300, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(qv::dib::blend_weight(c.alpha), c.weight) << c.name;
}

TEST(Blend, TranslucentBltResults)
{
    const std::uint32_t s = rgb(200, 100, 3), d = rgb(10, 60, 251);
    // The two factors add up to 257, not 256, which makes both ends exact. At weight 255 the red
    // sum is 200 * 256 + 10, and the shift drops the 10; at weight 0 it is 200 + 10 * 256, which
    // gives 10. Two channels of 255 still reach only 65535, so the result fits a byte.
    auto blend = [](int sc, int dc, int a) { return (sc * (a + 1) + dc * (256 - a)) >> 8; };
    struct Case {
        const char *name;
        double alpha;
        std::uint32_t want;
    } cases[] = {
        {"1.0 copies the source exactly", 1.0, s},
        {"0.0 leaves the destination exactly", 0.0, d},
        {"0.5 is (128 s + 129 d) >> 8", 0.5,
         rgb((128 * 200 + 129 * 10) >> 8, (128 * 100 + 129 * 60) >> 8, (128 * 3 + 129 * 251) >> 8)},
        {"100.0 blends with weight 156", 100.0, rgb(blend(200, 10, 156), blend(100, 60, 156), blend(3, 251, 156))},
    };
    DibPtr src(solid24(3, 2, s));
    for (const Case &c : cases) {
        // The blend works in place, so each case needs a fresh destination; otherwise it would
        // start from the previous result.
        DibPtr dst(solid24(3, 2, d));
        DibBlock *out = DibTranslucentBlt(dst.get(), 0, 0, 3, 2, src.get(), 0, 0, c.alpha, 1);
        ASSERT_EQ(out, dst.get()) << c.name;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(get24(out, x, y), c.want) << c.name;
    }
}

TEST(Blit, InPlaceOrACopy)
{
    DibPtr src(solid24(2, 2, rgb(1, 1, 1)));
    DibPtr dst(solid24(4, 4, rgb(9, 9, 9)));
    // With in_place 0 the result is a new DIB and needs its own owner. The in-place call further
    // down returns dst itself, so wrapping that pointer in a second DibPtr would free it twice.
    DibPtr copy(DibBlt(dst.get(), 1, 1, 2, 2, src.get(), 0, 0, 0));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), dst.get());
    EXPECT_EQ(get24(copy.get(), 1, 1), rgb(1, 1, 1));
    EXPECT_EQ(get24(copy.get(), 0, 0), rgb(9, 9, 9));
    EXPECT_EQ(get24(dst.get(), 1, 1), rgb(9, 9, 9));
    EXPECT_EQ(DibBlt(dst.get(), 1, 1, 2, 2, src.get(), 0, 0, 1), dst.get());
    // Two pixels from (1, 1) on cover columns and rows 1 and 2, so (2, 2) is the last one changed
    // and (3, 3) lies just outside.
    EXPECT_EQ(get24(dst.get(), 2, 2), rgb(1, 1, 1));
    EXPECT_EQ(get24(dst.get(), 3, 3), rgb(9, 9, 9));
}

TEST(Blit, EightBitRowsAndMixedBitCounts)
{
    DibPtr src8(CreateEmptyDib(3, 1, 8, 0));
    qv::dib::row(src8.get(), 0)[1] = 77;
    DibPtr dst8(CreateEmptyDib(3, 1, 8, 0));
    // Starting at source column 1 puts the 77 into column 0, which shows that 8-bit rows are
    // offset by one byte per pixel.
    DibBlt(dst8.get(), 0, 0, 2, 1, src8.get(), 1, 0, 1);
    EXPECT_EQ(get8(dst8.get(), 0, 0), 77);

    DibPtr dst24(solid24(3, 1, rgb(5, 5, 5)));
    // Differing bit counts are not a refusal for DibBlt: it copies no pixels but still returns a
    // copy, or dst when in place. The blends return null for such a pair.
    DibPtr unchanged(DibBlt(dst24.get(), 0, 0, 3, 1, src8.get(), 0, 0, 0));
    ASSERT_TRUE(unchanged);
    EXPECT_EQ(get24(unchanged.get(), 0, 0), rgb(5, 5, 5));
    EXPECT_EQ(DibBlt(dst24.get(), 0, 0, 3, 1, src8.get(), 0, 0, 1), dst24.get());
    EXPECT_EQ(get24(dst24.get(), 0, 0), rgb(5, 5, 5));
}

TEST(Blit, Clipping)
{
    DibPtr src(gradient24(4, 4));
    {
        SCOPED_TRACE("a source origin of -1 is refused");
        DibPtr dst(solid24(4, 4, 0));
        EXPECT_EQ(DibBlt(dst.get(), 0, 0, 2, 2, src.get(), -1, 0, 1), nullptr);
        EXPECT_EQ(DibTranslucentBlt(dst.get(), 0, 0, 2, 2, src.get(), 0, -1, 0.5, 1), nullptr);
    }
    {
        SCOPED_TRACE("a source origin at the width copies nothing");
        DibPtr dst(solid24(4, 4, 0));
        // An origin of exactly 4 leaves an empty rectangle and counts as success, so dst comes
        // back unchanged. Only the negative origins above give null.
        EXPECT_EQ(DibBlt(dst.get(), 0, 0, 2, 2, src.get(), 4, 0, 1), dst.get());
        EXPECT_EQ(get24(dst.get(), 0, 0), 0u);
    }
    {
        SCOPED_TRACE("a destination origin beyond the destination is refused");
        DibPtr dst(solid24(4, 4, 0));
        EXPECT_EQ(DibBlt(dst.get(), 5, 0, 2, 2, src.get(), 0, 0, 1), nullptr);
    }
    {
        SCOPED_TRACE("a rectangle past the right edge is cut at the edge");
        DibPtr dst(solid24(3, 3, 0));
        // From (1, 1) only 2 x 2 pixels fit into the 3 x 3 destination, so its last pixel (2, 2)
        // takes source pixel (1, 1).
        DibBlt(dst.get(), 1, 1, 10, 10, src.get(), 0, 0, 1);
        EXPECT_EQ(get24(dst.get(), 2, 2), get24(src.get(), 1, 1));
        EXPECT_EQ(get24(dst.get(), 0, 0), 0u);
    }
}

// A negative destination origin left the source origin where it was, so the
// cut part came from the wrong place.
TEST(Blit, NegativeDestinationOriginMovesTheSourceToo)
{
    DibPtr src(gradient24(4, 4));
    DibPtr dst(solid24(4, 4, 0));
    // Cutting two columns and one row moves the source origin to (2, 1) and leaves 2 x 2 pixels.
    // Destination (0, 0) therefore gets rgb(33, 18, 7), the gradient's value at (2, 1), while
    // column 2 and row 2 stay black.
    DibBlt(dst.get(), -2, -1, 4, 3, src.get(), 0, 0, 1);
    EXPECT_EQ(get24(dst.get(), 0, 0), get24(src.get(), 2, 1));
    EXPECT_EQ(get24(dst.get(), 1, 1), get24(src.get(), 3, 2));
    EXPECT_EQ(get24(dst.get(), 2, 0), 0u);
    EXPECT_EQ(get24(dst.get(), 0, 2), 0u);

    DibPtr mask(solid24(4, 4, rgb(255, 255, 255)));
    // The mask origin has to move along with the source: after the cut, destination (1, 0) is
    // governed by mask pixel (1 + 2, 0 + 1).
    set24(mask.get(), 3, 1, 0);
    DibPtr dst2(solid24(4, 4, 0));
    DibMaskBlt(dst2.get(), -2, -1, 4, 3, src.get(), 0, 0, mask.get(), 0, 0, 1);
    EXPECT_EQ(get24(dst2.get(), 0, 0), get24(src.get(), 2, 1));
    EXPECT_EQ(get24(dst2.get(), 1, 0), 0u); // mask (3, 1) is black
}

TEST(Blit, MaskedCopies)
{
    DibPtr src(solid24(3, 1, rgb(1, 2, 3)));
    DibPtr mask(solid24(3, 1, rgb(255, 255, 255)));
    // One step short of white in a single channel is enough to keep the destination pixel; the
    // mask is not a threshold.
    set24(mask.get(), 1, 0, rgb(255, 255, 254));
    DibPtr dst(solid24(3, 1, rgb(7, 7, 7)));
    ASSERT_EQ(DibMaskBlt(dst.get(), 0, 0, 3, 1, src.get(), 0, 0, mask.get(), 0, 0, 1), dst.get());
    EXPECT_EQ(get24(dst.get(), 0, 0), rgb(1, 2, 3));
    EXPECT_EQ(get24(dst.get(), 1, 0), rgb(7, 7, 7));
    EXPECT_EQ(get24(dst.get(), 2, 0), rgb(1, 2, 3));
    EXPECT_EQ(DibMaskBlt(dst.get(), 0, 0, 3, 1, src.get(), 0, 0, mask.get(), 4, 0, 1), nullptr);
    // DibMaskBlt insists on a mask, while DibTranslucentMaskBlt, at the end of this test, takes a
    // null one to mean that the whole rectangle is blended.
    EXPECT_EQ(DibMaskBlt(dst.get(), 0, 0, 3, 1, src.get(), 0, 0, nullptr, 0, 0, 1), nullptr);

    DibPtr blended(solid24(3, 1, rgb(7, 7, 7)));
    DibTranslucentMaskBlt(blended.get(), 0, 0, 3, 1, src.get(), 0, 0, mask.get(), 0, 0, 1.0, 1);
    EXPECT_EQ(get24(blended.get(), 0, 0), rgb(1, 2, 3));
    EXPECT_EQ(get24(blended.get(), 1, 0), rgb(7, 7, 7));

    DibPtr whole(solid24(3, 1, rgb(7, 7, 7)));
    DibTranslucentMaskBlt(whole.get(), 0, 0, 3, 1, src.get(), 0, 0, nullptr, 0, 0, 1.0, 1);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(get24(whole.get(), x, 0), rgb(1, 2, 3));
}

// The blends read three bytes a pixel from DIBs of any bit count.
TEST(Blit, BlendsRefuseDibsThatAreNot24Bit)
{
    // A row of this DIB holds 4 bytes, but four pixels at three bytes each would need 12. It is
    // tried in turn as source, destination and mask.
    DibPtr d8(CreateEmptyDib(4, 4, 8, 0));
    DibPtr d24(solid24(4, 4, 0));
    EXPECT_EQ(DibTranslucentBlt(d24.get(), 0, 0, 4, 4, d8.get(), 0, 0, 0.5, 1), nullptr);
    EXPECT_EQ(DibTranslucentBlt(d8.get(), 0, 0, 4, 4, d24.get(), 0, 0, 0.5, 1), nullptr);
    EXPECT_EQ(DibMaskBlt(d24.get(), 0, 0, 4, 4, d24.get(), 0, 0, d8.get(), 0, 0, 1), nullptr);
}

// Starting data for the composition tests. Both alphas are zero, so a layer shows only where a
// test sets its alpha. Layer 2 has another size than the canvas, so that offsets into it and
// clipping at its edges can be seen.
struct Layers {
    DibPtr canvas = solid24(4, 2, 0);
    DibPtr background = solid24(4, 2, rgb(100, 100, 100));
    DibPtr layer1 = solid24(4, 2, rgb(200, 40, 0));
    DibPtr layer2 = solid24(3, 3, rgb(0, 80, 240));
    DibPtr alpha1 = solid24(4, 2, 0);
    DibPtr alpha2 = solid24(4, 2, 0);
};

TEST(Compose, LayerOneThroughItsAlpha)
{
    Layers l;
    set24(l.alpha1.get(), 0, 0, rgb(255, 255, 0)); // blue byte 0: canvas stays
    set24(l.alpha1.get(), 1, 0, rgb(0, 0, 255));   // blue byte 255: layer 1
    set24(l.alpha1.get(), 2, 0, rgb(10, 20, 30));  // each channel its own weight
    // Rectangle 2 is empty, which keeps layer 2 out without the call being rejected.
    ASSERT_EQ(DIBTranslucentConpose(l.canvas.get(), l.background.get(), l.layer2.get(), l.layer1.get(), l.alpha1.get(),
                                    l.alpha2.get(), 0, 0, 4, 2, 0, 0, 0, 0, 0, 0),
              0);
    EXPECT_EQ(get24(l.canvas.get(), 0, 0), rgb(100, 100, 100));
    EXPECT_EQ(get24(l.canvas.get(), 1, 0), rgb(200, 40, 0));
    auto mix = [](int a, int c, int l1) { return ((256 - a) * c + (a + 1) * l1) >> 8; };
    // In a partly covered pixel each channel uses its own alpha byte. Red has weight 10: (246 *
    // 100 + 11 * 200) >> 8 = 104.
    EXPECT_EQ(get24(l.canvas.get(), 2, 0), rgb(mix(10, 100, 200), mix(20, 100, 40), mix(30, 100, 0)));
    EXPECT_EQ(get24(l.canvas.get(), 3, 1), rgb(100, 100, 100));
}

TEST(Compose, LayerTwoThroughItsAlphaAndTheBackground)
{
    Layers l;
    set24(l.layer2.get(), 2, 1, rgb(1, 2, 3));
    set24(l.alpha2.get(), 1, 0, rgb(0, 0, 255));
    // Only the blue byte is set, yet the values expected below use 64 for all three channels.
    // Layer 2 thus takes one weight per pixel, unlike layer 1.
    set24(l.alpha2.get(), 2, 0, rgb(0, 0, 64));
    set24(l.alpha2.get(), 3, 0, rgb(90, 90, 0));
    // Layer 1 covers the canvas first, so the background shows only through
    // the blend of layer 2.
    l.alpha1 = solid24(4, 2, rgb(255, 255, 255));
    // Layer 2 is read from its own (1, 1) on, while alpha 2 is read at canvas positions. Canvas
    // column 3 would need layer 2 column 3, which does not exist, so layer 1 stays there.
    DIBTranslucentConpose(l.canvas.get(), l.background.get(), l.layer2.get(), l.layer1.get(), l.alpha1.get(),
                          l.alpha2.get(), 0, 0, 4, 2, 1, 0, 3, 1, 1, 1);
    EXPECT_EQ(get24(l.canvas.get(), 1, 0), get24(l.layer2.get(), 1, 1));
    // Layer 2 blends in two stages: the canvas moves towards the background, then that result
    // towards layer 2. For red, (192 * 200 + 65 * 100) >> 8 = 175, then (192 * 175 + 65 * 1) >> 8
    // = 131.
    auto step = [](int a, int c, int b, int l2) {
        int m = ((256 - a) * c + (a + 1) * b) >> 8;
        return ((256 - a) * m + (a + 1) * l2) >> 8;
    };
    EXPECT_EQ(get24(l.canvas.get(), 2, 0), rgb(step(64, 200, 100, 1), step(64, 40, 100, 2), step(64, 0, 100, 3)));
    EXPECT_EQ(get24(l.canvas.get(), 3, 0), rgb(200, 40, 0));
}

TEST(Compose, MissingBackgroundIsWhite)
{
    Layers l;
    ASSERT_EQ(DIBTranslucentConpose(l.canvas.get(), nullptr, l.layer2.get(), l.layer1.get(), l.alpha1.get(),
                                    l.alpha2.get(), 0, 0, 4, 2, 0, 0, 3, 2, 0, 0),
              0);
    // The canvas began black and both alphas are zero, so this white can only come from the
    // substitute background.
    EXPECT_EQ(get24(l.canvas.get(), 0, 0), rgb(255, 255, 255));
    DibPtr d8(CreateEmptyDib(4, 2, 8, 0));
    EXPECT_EQ(DIBTranslucentConpose(l.canvas.get(), nullptr, l.layer2.get(), d8.get(), l.alpha1.get(), l.alpha2.get(),
                                    0, 0, 4, 2, 0, 0, 3, 2, 0, 0),
              -1);
}

// The compose rectangles were not clipped: one reaching past a layer read
// and wrote outside the DIBs.
TEST(Compose, RectanglesAreClippedToEveryDib)
{
    Layers l;
    l.alpha1 = solid24(4, 2, rgb(255, 255, 255));
    l.alpha2 = solid24(4, 2, rgb(255, 255, 255));
    set24(l.layer2.get(), 0, 0, rgb(9, 8, 7));
    // Oversized rectangles are cut, not rejected. Layer 1 is read at canvas positions: had its
    // origin moved by 5 with the rectangle, it would lie outside its four columns and nothing of
    // it would show.
    ASSERT_EQ(DIBTranslucentConpose(l.canvas.get(), l.background.get(), l.layer2.get(), l.layer1.get(), l.alpha1.get(),
                                    l.alpha2.get(), -5, -5, 100, 100, -1, 0, 100, 100, 0, 0),
              0);
    // x2 = -1 moved layer 2's origin by one column as well, so its corner
    // pixel (9, 8, 7) is cut off; two columns of it are left.
    EXPECT_EQ(get24(l.canvas.get(), 0, 0), rgb(0, 80, 240));
    EXPECT_EQ(get24(l.canvas.get(), 1, 1), rgb(0, 80, 240));
    // Layer 2's remaining columns 1 and 2 fill canvas columns 0 and 1, so layer 1 is visible from
    // column 2 on although rectangle 2 reaches further.
    EXPECT_EQ(get24(l.canvas.get(), 2, 0), rgb(200, 40, 0));
    EXPECT_EQ(get24(l.canvas.get(), 3, 1), rgb(200, 40, 0));
}

} // namespace
