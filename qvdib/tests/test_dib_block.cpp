// DIB blocks: their layout and size rules, flipping, and copies of rectangles
// with their colour tables.
#include "qvdib/tests/dib_fixture.h"

#include <cstddef>

using namespace qv::test;

namespace {

TEST(DibBlock, LayoutCallersReadDirectly)
{
    // The pixel pointer comes first and the header follows with no gap. Code that reads these
    // fields directly depends on the offsets, so moving or adding a member ahead of info breaks
    // it.
    EXPECT_EQ(offsetof(DibBlock, bits), 0u);
    EXPECT_EQ(offsetof(DibBlock, info), sizeof(void *));
    EXPECT_EQ(sizeof(qv::dib::BITMAPINFOHEADER), 40u);
    DibPtr dib(CreateEmptyDib(5, 3, 8, 0));
    ASSERT_TRUE(dib);
    const auto &h = dib->info.bmiHeader;
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 5);
    EXPECT_EQ(h.biHeight, 3);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 8);
    EXPECT_EQ(h.biCompression, 0u);
    // Five 8-bit pixels are padded to 8 bytes, times three rows. The colour count of 0 passed at
    // creation becomes the full 256 for this depth.
    EXPECT_EQ(h.biSizeImage, 24u);
    EXPECT_EQ(h.biClrUsed, 256u);
    EXPECT_EQ(GetDibInfo(dib.get()), &dib->info);
    EXPECT_EQ(GetDibBits(dib.get()), dib->bits);
    EXPECT_EQ(GetDibWidth(dib.get()), 5);
    EXPECT_EQ(GetDibHeight(dib.get()), 3);
    EXPECT_EQ(GetDibBitCount(dib.get()), 8);
    // Zero-filled pixels and an all-black table.
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(dib->bits[i], 0);
    // The three colour bytes are ORed so that one comparison covers them. The reserved byte is not
    // looked at.
    const qv::dib::RGBQUAD *table = GetDibInfo(dib.get())->bmiColors;
    for (int k = 0; k < 256; ++k)
        EXPECT_EQ(table[k].rgbRed | table[k].rgbGreen | table[k].rgbBlue, 0);
}

TEST(DibBlock, SizeRules)
{
    // Rows round up to whole 4-byte units. At 1 bit, 32 pixels just fit in one unit and 33 need a
    // second, giving 8 bytes; two 24-bit pixels are 48 bits and also need 8.
    struct Case {
        const char *name;
        int width, bits, scanline;
    } lines[] = {{"1 px at 24 bits", 1, 24, 4}, {"3 px at 8 bits", 3, 8, 4},   {"33 px at 1 bit", 33, 1, 8},
                 {"5 px at 4 bits", 5, 4, 4},   {"2 px at 24 bits", 2, 24, 8}, {"32 px at 1 bit", 32, 1, 4}};
    for (const Case &c : lines)
        EXPECT_EQ(CalcDibScanlineBytes(c.width, c.bits), c.scanline) << c.name;

    // A count of 0 means the full table for the depth, 2, 16 or 256 entries, and none at 24 or 32
    // bits. A count that is given, such as 16 at 8 bits, is kept.
    struct Colours {
        const char *name;
        int bits, given, used;
    } counts[] = {{"8 bits, none given", 8, 0, 256},
                  {"24 bits, none given", 24, 0, 0},
                  {"8 bits, 16 given", 8, 16, 16},
                  {"1 bit", 1, 0, 2},
                  {"4 bits", 4, 0, 16},
                  {"32 bits has no table", 32, 0, 0}};
    for (const Colours &c : counts)
        EXPECT_EQ(CalcDibClrUsed(c.bits, c.given), c.used) << c.name;
}

TEST(DibBlock, FlipY)
{
    DibPtr dib(CreateEmptyDib(4, 10, 24, 0));
    // The flip is height - 1 - y, so 10 rows send 0 to 9. Applying it twice gives the row back.
    EXPECT_EQ(FlipDibY(dib.get(), 0), 9);
    EXPECT_EQ(FlipDibY(dib.get(), 9), 0);
}

TEST(DibBlock, CreateRejectsWhatItCannotHold)
{
    // A negative height is refused here, unlike in a BMP file, where it marks top-down rows: DIB
    // blocks hold positive heights. The last case would need about 3 x 2^40 bytes, far beyond a
    // 32-bit size field.
    struct Case {
        const char *name;
        int w, h, bits;
    } cases[] = {
        {"zero width", 0, 4, 24}, {"zero height", 4, 0, 24}, {"negative height", 4, -1, 8},      {"16 bits", 4, 4, 16},
        {"32 bits", 4, 4, 32},    {"2 bits", 4, 4, 2},       {"too large", 1 << 30, 1 << 10, 24}};
    for (const Case &c : cases)
        EXPECT_EQ(CreateEmptyDib(c.w, c.h, c.bits, 0), nullptr) << c.name;
    // Destroying null must do nothing; the test passes by getting through this call.
    DestroyDib(nullptr);
}

TEST(CopyDib, CopiesTheRectangleWithItsTable)
{
    DibPtr src(gradient24(6, 5));
    // The arguments are x, y, width and height, with rows counted from the top. Pixel (0, 0) of
    // the copy is therefore (2, 1) of the source.
    DibPtr part(CopyDib(src.get(), 2, 1, 3, 2));
    ASSERT_TRUE(part);
    EXPECT_EQ(GetDibWidth(part.get()), 3);
    EXPECT_EQ(GetDibHeight(part.get()), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(get24(part.get(), x, y), get24(src.get(), x + 2, y + 1));

    DibPtr eight(CreateEmptyDib(4, 2, 8, 0));
    GetDibInfo(eight.get())->bmiColors[0] = qv::dib::RGBQUAD{1, 2, 3, 0};
    // Entry 200 is the one the copied pixel uses and entry 0 is not used by it. Checking both
    // shows that the table is carried over whole, not cut down to the colours in the rectangle.
    qv::dib::colors(eight.get())[200] = qv::dib::RGBQUAD{9, 8, 7, 0};
    qv::dib::row(eight.get(), 1)[3] = 200;
    DibPtr copy(CopyDib(eight.get(), 3, 1, 1, 1));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->info.bmiHeader.biClrUsed, 256u);
    EXPECT_EQ(get8(copy.get(), 0, 0), 200);
    EXPECT_EQ(qv::dib::colors(copy.get())[200].rgbBlue, 9);
    EXPECT_EQ(qv::dib::colors(copy.get())[0].rgbRed, 3);
}

TEST(CopyDib, MoreRowsThanTheSourceGivesTheSourceHeight)
{
    DibPtr src(gradient24(4, 3));
    DibPtr copy(CopyDib(src.get(), 0, 0, 4, 10));
    ASSERT_TRUE(copy);
    EXPECT_EQ(GetDibHeight(copy.get()), 3);
}

// The copy read past the source when the rectangle reached beyond its edges.
TEST(CopyDib, RectangleBeyondTheSourceIsCutOrRefused)
{
    DibPtr src(gradient24(4, 3));
    // From (2, 1) a 4 x 3 source has 4 - 2 = 2 columns and 3 - 1 = 2 rows left, so the 10 x 10
    // request shrinks to 2 x 2.
    DibPtr cut(CopyDib(src.get(), 2, 1, 10, 10));
    ASSERT_TRUE(cut);
    EXPECT_EQ(GetDibWidth(cut.get()), 2);
    EXPECT_EQ(GetDibHeight(cut.get()), 2);
    EXPECT_EQ(get24(cut.get(), 1, 1), get24(src.get(), 3, 2));

    // Overrun on the right or at the bottom is cut, but a negative origin is refused outright
    // instead of being moved to 0. An origin equal to the width or height leaves no pixels, so it
    // is refused too.
    struct Case {
        const char *name;
        int x, y, w, h;
    } refused[] = {{"negative x", -1, 0, 2, 2},     {"negative y", 0, -1, 2, 2}, {"x at the width", 4, 0, 1, 1},
                   {"y at the height", 0, 3, 1, 1}, {"empty", 0, 0, 0, 1},       {"negative height", 0, 0, 1, -2}};
    for (const Case &c : refused)
        EXPECT_EQ(CopyDib(src.get(), c.x, c.y, c.w, c.h), nullptr) << c.name;
    EXPECT_EQ(CopyDib(nullptr, 0, 0, 1, 1), nullptr);
}

// DIBs below 8 bits were copied from column 0 whatever the column asked.
TEST(CopyDib, SubByteColumnsCopyFromTheAskedColumn)
{
    // Column 3 lies inside a byte, so the copy has to shift bits and can't move whole bytes. The
    // set pixels 3, 9, 10 and 17 land at 0, 6, 7 and 14.
    DibPtr mono(CreateEmptyDib(20, 1, 1, 0));
    for (int x : {3, 9, 10, 17})
        qv::dib::set_index(qv::dib::row(mono.get(), 0), x, 1, 1);
    DibPtr part(CopyDib(mono.get(), 3, 0, 15, 1));
    ASSERT_TRUE(part);
    for (int x = 0; x < 15; ++x)
        EXPECT_EQ(qv::dib::get_index(qv::dib::row(part.get(), 0), x, 1), (x == 0 || x == 6 || x == 7 || x == 14)) << x;

    // Two 4-bit pixels share a byte, and column 1 is the second half of the first one. The source
    // holds 10 to 14, so columns 1 to 3 must arrive as 11, 12 and 13.
    DibPtr nib(CreateEmptyDib(5, 1, 4, 0));
    for (int x = 0; x < 5; ++x)
        qv::dib::set_index(qv::dib::row(nib.get(), 0), x, 4, x + 10);
    DibPtr np(CopyDib(nib.get(), 1, 0, 3, 1));
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(qv::dib::get_index(qv::dib::row(np.get(), 0), x, 4), x + 11);
}

} // namespace
