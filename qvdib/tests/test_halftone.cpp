// The halftone palette and its ordered dither, and the conversions between
// 8-bit and 24-bit DIBs.
#include "qvdib/tests/dib_fixture.h"

#include <set>

using namespace qv::test;

namespace {

// The thresholds run from 0 to 50, one less than the step of 51 between cube levels. A channel's
// remainder is compared with them, so a remainder of 0 never rises to the next level. The loops
// cover 16 x 16 positions to show that the matrix repeats after 8 both ways.
TEST(Halftone, ThresholdMatrix)
{
    // t(x, i), rows by x mod 8, columns by stored row i mod 8.
    static const int expected[8][8] = {{0, 38, 9, 47, 2, 40, 11, 50},  {25, 12, 35, 22, 27, 15, 37, 24},
                                       {6, 44, 3, 41, 8, 47, 5, 43},   {31, 19, 28, 15, 34, 21, 31, 18},
                                       {1, 39, 11, 49, 0, 39, 10, 48}, {27, 14, 36, 23, 26, 13, 35, 23},
                                       {7, 46, 4, 43, 7, 45, 3, 42},   {33, 20, 30, 17, 32, 19, 29, 16}};
    for (int x = 0; x < 16; ++x)
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(qv::dib::dither_threshold(x, i), expected[x % 8][i % 8]) << x << "," << i;
}

TEST(Halftone, PaletteHoldsStaticsAndTheCube)
{
    const qv::dib::RGBQUAD *p = qv::dib::halftone_palette();
    struct Static {
        int k, r, g, b;
    } statics[] = {{0, 0, 0, 0},       {1, 128, 0, 0},       {7, 192, 192, 192},   {8, 192, 220, 192},
                   {9, 166, 202, 240}, {246, 255, 251, 240}, {247, 160, 160, 164}, {248, 128, 128, 128},
                   {249, 255, 0, 0},   {250, 0, 255, 0},     {252, 0, 0, 255},     {255, 255, 255, 255}};
    for (const Static &s : statics)
        EXPECT_EQ(rgb(p[s.k].rgbRed, p[s.k].rgbGreen, p[s.k].rgbBlue), rgb(s.r, s.g, s.b)) << s.k;

    // The translation table turns cube coordinates into palette entries, with red as the
    // fastest-changing digit: (r, g, b) = (1, 5, 0) is at 6 x 5 + 1 = 31.
    const std::uint8_t *t = qv::dib::halftone_translation();
    std::set<int> cube_entries;
    for (int b = 0; b < 6; ++b)
        for (int g = 0; g < 6; ++g)
            for (int r = 0; r < 6; ++r) {
                int e = t[36 * b + 6 * g + r];
                std::uint32_t want = rgb(51 * r, 51 * g, 51 * b);
                // Four cube colours have no entry of their own. The two nearest to green share the
                // entry of pure green, and the two nearest to blue share that of pure blue.
                if (want == rgb(51, 255, 0) || want == rgb(0, 255, 51))
                    want = rgb(0, 255, 0);
                if (want == rgb(51, 0, 255) || want == rgb(0, 51, 255))
                    want = rgb(0, 0, 255);
                EXPECT_EQ(rgb(p[e].rgbRed, p[e].rgbGreen, p[e].rgbBlue), want) << r << g << b;
                // Entries 0 to 9 and 246 to 255 are left to the static colours. Of the 216 cube
                // colours, 4 are folded above and the 8 corners, such as black, red and white,
                // fall on statics, which leaves 204.
                if (e >= 10 && e < 246)
                    cube_entries.insert(e);
            }
    // The 204 cube colours of their own fill entries 29 to 232 exactly.
    EXPECT_EQ(cube_entries.size(), 204u);
    // The set is sorted and free of duplicates, so 204 members between 29 and 232 leave no gap.
    EXPECT_EQ(*cube_entries.begin(), 29);
    EXPECT_EQ(*cube_entries.rbegin(), 232);
}

TEST(Halftone, SolidColours)
{
    TrueColourScreen screen;
    // These colours are whole multiples of 51 in each channel, so there is no remainder to dither
    // and one index must fill the image. The two mixed colours also show that the dither goes
    // through the translation table.
    struct Case {
        const char *name;
        std::uint32_t colour;
        int index;
    } cases[] = {{"white", rgb(255, 255, 255), 255},
                 {"black", rgb(0, 0, 0), 0},
                 {"(51,255,0) is pure green", rgb(51, 255, 0), 250},
                 {"(0,51,255) is pure blue", rgb(0, 51, 255), 252},
                 {"pure red", rgb(255, 0, 0), 249}};
    for (const Case &c : cases) {
        // Neither 11 nor 9 is a multiple of 8, so the matrix is cut off at the right and in the
        // last rows.
        DibPtr src(solid24(11, 9, c.colour));
        DibPtr out(DibHalftoneDib(src.get()));
        ASSERT_TRUE(out) << c.name;
        EXPECT_EQ(GetDibBitCount(out.get()), 8);
        EXPECT_EQ(out->info.bmiHeader.biClrUsed, 256u);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 11; ++x)
                ASSERT_EQ(get8(out.get(), x, y), c.index) << c.name << " at " << x << "," << y;
    }
}

TEST(Halftone, MidGreyDithersBetweenCubeGreys)
{
    TrueColourScreen screen;
    const std::uint8_t *t = qv::dib::halftone_translation();
    // Grey level 2 is 2 x 51 = 102, at 72 + 12 + 2 = 86 in the translation table; level 3 is 153,
    // at 129. The palette entries are looked up, so the test doesn't depend on their numbers.
    int grey102 = t[36 * 2 + 6 * 2 + 2], grey153 = t[36 * 3 + 6 * 3 + 3];
    DibPtr src(solid24(16, 16, rgb(128, 128, 128)));
    DibPtr out(DibHalftoneDib(src.get()));
    ASSERT_TRUE(out);
    int light = 0;
    for (int i = 0; i < 16; ++i) {
        // Rows are taken in storage order from bits, bottom row first, because the matrix is
        // indexed by stored row. Counting from the top would shift the pattern for heights that
        // are not multiples of 8.
        const unsigned char *stored = out->bits + i * qv::dib::stride(out.get());
        for (int x = 0; x < 16; ++x) {
            // A threshold below the remainder lifts the pixel to the next level. At x = 0, stored
            // row 0 has threshold 0 and gets 153, while stored row 1 has 38 and stays at 102.
            int want = qv::dib::dither_threshold(x, i) < 26 ? grey153 : grey102;
            ASSERT_EQ(stored[x], want) << x << "," << i;
            light += stored[x] == grey153;
        }
    }
    // 128 = 2 x 51 + 26, and 33 of the 64 thresholds lie below 26.
    EXPECT_EQ(light, 4 * 33);
}

TEST(Halftone, EightBitSourceDithersThroughItsTable)
{
    TrueColourScreen screen;
    DibPtr eight(CreateEmptyDib(8, 8, 8, 0));
    // None of the channels 200, 128 and 40 is a multiple of 51, so this entry really dithers. The
    // checkerboard sets it beside white, which must stay solid.
    qv::dib::colors(eight.get())[3] = qv::dib::RGBQUAD{40, 128, 200, 0};
    qv::dib::colors(eight.get())[4] = qv::dib::RGBQUAD{255, 255, 255, 0};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            qv::dib::row(eight.get(), y)[x] = static_cast<unsigned char>((x + y) % 2 ? 3 : 4);
    // The direct 8-bit conversion must give the same bytes as the longer way through 24 bits, so a
    // change to one dither has to be made to the other.
    DibPtr via24(ConvertDib8ToDib24(eight.get()));
    DibPtr want(DibHalftoneDib(via24.get()));
    DibPtr got(ConvertDib8ToDib8Ex(eight.get()));
    ASSERT_TRUE(got);
    EXPECT_EQ(std::memcmp(got->bits, want->bits, want->info.bmiHeader.biSizeImage), 0);
}

TEST(Conversions, EightToTwentyFourUsesTheTable)
{
    DibPtr eight(CreateEmptyDib(3, 2, 8, 0));
    qv::dib::colors(eight.get())[7] = qv::dib::RGBQUAD{10, 20, 30, 0};
    qv::dib::row(eight.get(), 1)[2] = 7;
    DibPtr out(ConvertDib8ToDib24(eight.get()));
    ASSERT_TRUE(out);
    EXPECT_EQ(GetDibBitCount(out.get()), 24);
    EXPECT_EQ(get24(out.get(), 2, 1), rgb(30, 20, 10));
    // Pixels that were not set have index 0, and entry 0 of a new table is black.
    EXPECT_EQ(get24(out.get(), 0, 0), 0u);
}

TEST(Conversions, TwentyFourToEightTakesTheNearestColour)
{
    // The palette has 3 colours. The first source pixel is 50 away from entry 1 in red but 200
    // away from black, so it takes index 1; white takes near white and dark grey takes black.
    DibPtr palette(CreateEmptyDib(1, 1, 8, 3));
    qv::dib::colors(palette.get())[0] = qv::dib::RGBQUAD{0, 0, 0, 0};
    qv::dib::colors(palette.get())[1] = qv::dib::RGBQUAD{0, 0, 250, 0};     // red
    qv::dib::colors(palette.get())[2] = qv::dib::RGBQUAD{240, 240, 240, 0}; // near white
    DibPtr src(CreateEmptyDib(3, 1, 24, 0));
    set24(src.get(), 0, 0, rgb(200, 30, 10));
    set24(src.get(), 1, 0, rgb(255, 255, 255));
    set24(src.get(), 2, 0, rgb(20, 20, 20));
    DibPtr out(ConvertDib24ToDib8(src.get(), palette.get()));
    ASSERT_TRUE(out);
    // The result has a full table even though the palette gave 3 entries: those come first and the
    // rest stay black, as entry 3 shows.
    EXPECT_EQ(out->info.bmiHeader.biClrUsed, 256u);
    EXPECT_EQ(get8(out.get(), 0, 0), 1);
    EXPECT_EQ(get8(out.get(), 1, 0), 2);
    EXPECT_EQ(get8(out.get(), 2, 0), 0);
    EXPECT_EQ(qv::dib::colors(out.get())[1].rgbRed, 250);
    EXPECT_EQ(qv::dib::colors(out.get())[3].rgbRed | qv::dib::colors(out.get())[3].rgbBlue, 0);

    // A 24-bit DIB has no colour table to search, so it is refused as a palette just as null is.
    DibPtr no_table(CreateEmptyDib(1, 1, 24, 0));
    EXPECT_EQ(ConvertDib24ToDib8(src.get(), no_table.get()), nullptr);
    EXPECT_EQ(ConvertDib24ToDib8(src.get(), nullptr), nullptr);
}

TEST(Conversions, TwentyFourExHoldsOnlyHalftoneColours)
{
    TrueColourScreen screen;
    DibPtr src(gradient24(12, 12));
    DibPtr out(ConvertDib24ToDib24Ex(src.get()));
    ASSERT_TRUE(out);
    EXPECT_EQ(GetDibBitCount(out.get()), 24);
    // The set is used for membership alone, so palette entries of equal colour may collapse into
    // one.
    std::set<std::uint32_t> halftone;
    for (int k = 0; k < 256; ++k) {
        const qv::dib::RGBQUAD &c = qv::dib::halftone_palette()[k];
        halftone.insert(rgb(c.rgbRed, c.rgbGreen, c.rgbBlue));
    }
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_TRUE(halftone.count(get24(out.get(), x, y))) << x << "," << y;
}

TEST(Conversions, WrongBitCountsAreRefused)
{
    // Both DIBs are valid in themselves, so a null result can be put down to the bit count. In the
    // 24-to-8 call the palette is acceptable and the source is what is wrong.
    DibPtr d24(CreateEmptyDib(2, 2, 24, 0));
    DibPtr d8(CreateEmptyDib(2, 2, 8, 0));
    EXPECT_EQ(ConvertDib8ToDib24(d24.get()), nullptr);
    EXPECT_EQ(DibHalftoneDib(d8.get()), nullptr);
    EXPECT_EQ(ConvertDib8ToDib8Ex(d24.get()), nullptr);
    EXPECT_EQ(ConvertDib24ToDib24Ex(d8.get()), nullptr);
    EXPECT_EQ(ConvertDib24ToDib8(d8.get(), d8.get()), nullptr);
    EXPECT_EQ(CreateMaskDib24(d8.get(), 0), nullptr);
    EXPECT_EQ(CreateMaskDib2(d8.get(), 0), nullptr);
}

TEST(Masks, ColourBecomesBlackTheRestWhite)
{
    DibPtr src(solid24(3, 2, rgb(1, 2, 3)));
    set24(src.get(), 1, 0, rgb(9, 9, 9));
    // COLORREF order: red in the low byte.
    DibPtr mask(CreateMaskDib24(src.get(), 0x030201));
    ASSERT_TRUE(mask);
    // 0x030201 reads as red 1, green 2, blue 3, the fill colour of the source. Matching pixels
    // turn black, and the one odd pixel turns white.
    EXPECT_EQ(get24(mask.get(), 0, 0), 0u);
    EXPECT_EQ(get24(mask.get(), 1, 0), rgb(255, 255, 255));
    EXPECT_EQ(get24(mask.get(), 2, 1), 0u);

    // Five pixels take 15 bytes, stored as 16, so 48 bytes are checked. The row padding must be
    // 255 too.
    DibPtr fill(CreateFillMaskDib24(5, 3));
    ASSERT_TRUE(fill);
    for (std::uint32_t i = 0; i < fill->info.bmiHeader.biSizeImage; ++i)
        ASSERT_EQ(fill->bits[i], 255);
}

// The two-colour mask's header said 2 bits per pixel over 1-bit rows.
TEST(Masks, TwoColourMaskSaysOneBitPerPixel)
{
    // The odd pixels sit at the first and last column, so the second one falls in the second byte
    // of its row and tests the step from one byte to the next.
    DibPtr src(solid24(10, 2, rgb(1, 2, 3)));
    set24(src.get(), 0, 0, rgb(7, 7, 7));
    set24(src.get(), 9, 1, rgb(7, 7, 7));
    DibPtr mask(CreateMaskDib2(src.get(), 0x030201));
    ASSERT_TRUE(mask);
    EXPECT_EQ(GetDibBitCount(mask.get()), 1);
    EXPECT_EQ(mask->info.bmiHeader.biClrUsed, 2u);
    // Ten pixels at 1 bit take 2 bytes, padded to 4, times two rows.
    EXPECT_EQ(mask->info.bmiHeader.biSizeImage, 8u);
    // pixel_rgb goes through the colour table, so these checks cover the bits and the two table
    // colours together: a set bit is white, a clear one black.
    EXPECT_EQ(qv::dib::pixel_rgb(mask.get(), 0, 0), rgb(255, 255, 255));
    EXPECT_EQ(qv::dib::pixel_rgb(mask.get(), 1, 0), 0u);
    EXPECT_EQ(qv::dib::pixel_rgb(mask.get(), 9, 1), rgb(255, 255, 255));
    // The leftmost pixel is the highest bit of the first byte. The seven pixels after it match the
    // colour and stay 0, which gives 0x80.
    EXPECT_EQ(qv::dib::row(mask.get(), 0)[0], 0x80);
}

} // namespace
