// Truncated, mutated and random BMP images fed to the readers, and random
// rectangles fed to the copies and blits. Built with AddressSanitizer and
// UBSan: every buffer handed in is exactly as long as it claims, so a read
// past it is caught.
#include "qvdib/tests/dib_fixture.h"

#include <random>

using namespace qv::test;

namespace {

// These are the arguments of the bmp helper. A negative h gives an image stored from the top down.
struct Shape {
    int w, h, bpp, colours;
};
// The shapes cover the four accepted depths, both row orders, a table shorter than its depth
// allows and a 24-bit image that carries a table it doesn't need.
const Shape shapes[] = {{5, 3, 24, 0}, {7, -4, 8, 256}, {9, 2, 4, 16}, {33, 3, 1, 2},
                        {3, 3, 8, 16}, {2, 2, 24, 5},   {1, 1, 1, 2},  {6, -1, 4, 16}};

// Reads a DIB from exactly these bytes and walks every pixel it claims; true
// when the image was accepted.
bool read_and_walk(const std::vector<unsigned char> &bytes, bool file)
{
    // Spare capacity behind a vector's last byte could hide an overread from AddressSanitizer, so
    // the bytes are copied and the copy is trimmed before it is parsed.
    std::vector<unsigned char> exact(bytes);
    exact.shrink_to_fit();
    DibPtr raw(qv::dib::parse_bmp(exact.empty() ? nullptr : exact.data(), exact.size(), file));
    DibPtr dib(LoadDibToMemory(exact.data(), exact.size()));
    // Both results are walked: the plain parse and the one fitted to the current screen. Either
    // may be null without failing the test, since damaged input is expected here.
    for (DibBlock *d : {raw.get(), dib.get()}) {
        if (!d)
            continue;
        EXPECT_GT(GetDibWidth(d), 0);
        EXPECT_GT(GetDibHeight(d), 0);
        // This holds in file mode as well, where the block may be longer than the header says
        // because of bytes after the pixels.
        EXPECT_EQ(d->info.bmiHeader.biSizeImage,
                  static_cast<std::uint32_t>(qv::dib::stride(d)) * static_cast<std::uint32_t>(GetDibHeight(d)));
        // Summing the colours forces a read of each pixel and, at 8 bits or below, of its table
        // entry. The sum is unsigned, so it may wrap without undefined behaviour.
        unsigned sum = 0;
        for (int y = 0; y < GetDibHeight(d); ++y)
            for (int x = 0; x < GetDibWidth(d); ++x)
                sum += qv::dib::pixel_rgb(d, x, y);
        (void)sum;
    }
    // Acceptance is judged by the plain parse alone.
    return raw != nullptr;
}

TEST(FuzzBmp, EveryTruncationIsRefused)
{
    for (const Shape &s : shapes) {
        std::vector<unsigned char> whole = bmp(s.w, s.h, s.bpp, s.colours);
        // The lengths run from 0 to one byte short of the whole, so a cut that takes nothing but
        // the final padding byte must be refused as well.
        for (std::size_t n = 0; n < whole.size(); ++n) {
            std::vector<unsigned char> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
            cut.shrink_to_fit();
            ASSERT_EQ(qv::dib::parse_bmp(cut.data(), cut.size(), false), nullptr)
                << s.w << "x" << s.h << " cut at " << n;
            ASSERT_EQ(qv::dib::parse_bmp(cut.data(), cut.size(), true), nullptr)
                << s.w << "x" << s.h << " cut at " << n;
            ASSERT_EQ(LoadDibToMemory(cut.data(), cut.size()), nullptr);
        }
        // Loading the complete image shows that the missing bytes were the reason for the refusals
        // above.
        DibPtr dib(LoadDibToMemory(whole.data(), whole.size()));
        ASSERT_TRUE(dib) << s.w << "x" << s.h;
    }
}

TEST(FuzzBmp, MutatedHeaders)
{
    // A fixed seed makes a failing round come back in the next run.
    std::mt19937 random(20240613);
    // The values crowd around limits: valid depths and header sizes, table sizes just above and
    // below 256, and the edges of signed and unsigned 32-bit numbers, where size sums may wrap.
    const std::uint32_t extremes[] = {
        0,   1,   2,      3,       4,          8,          16,         24,         32,         40,         255,
        256, 257, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE, 0x01000000, 0x01000001, 0x40000000};
    // These are byte offsets of BMP header fields, among them file size at 2, pixel offset at 10,
    // width at 18, height at 22, compression at 30 and colour count at 46.
    const std::size_t fields[] = {2, 10, 14, 18, 22, 26, 28, 30, 34, 46, 50};
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        const Shape &s = shapes[random() % std::size(shapes)];
        std::vector<unsigned char> b = bmp(s.w, s.h, s.bpp, s.colours);
        // One to four changes are stacked on the same image, so a later one may meet bytes that an
        // earlier one altered or cut.
        int changes = 1 + static_cast<int>(random() % 4);
        for (int c = 0; c < changes; ++c) {
            switch (random() % 3) {
            case 0: { // a random byte of the headers or the table
                // An earlier cut may have left nothing, and the modulo below would then divide by
                // zero.
                if (b.empty())
                    break;
                // The position is held to the first 54 + 64 bytes, where headers and table lie. In
                // an image with a small table or none it can also fall on pixels.
                std::size_t at = random() % std::min<std::size_t>(b.size(), 54 + 4 * 16);
                b[at] = static_cast<unsigned char>(random());
                break;
            }
            case 1: { // a header field set to an extreme value
                std::size_t at = fields[random() % std::size(fields)];
                if (b.size() < at + 4)
                    break;
                std::uint32_t v = extremes[random() % std::size(extremes)];
                // Planes at 26 and bit count at 28 are 16-bit fields. Writing four bytes at 26
                // would overwrite the bit count too.
                int bytes = (at == 26 || at == 28) ? 2 : 4;
                for (int i = 0; i < bytes; ++i)
                    b[at + i] = static_cast<unsigned char>(v >> (8 * i));
                break;
            }
            default: // cut or lengthen the image
                // The new length lies between 0 and 63 bytes more than before, and added bytes are
                // zero.
                b.resize(random() % (b.size() + 64));
                break;
            }
        }
        // Half of the rounds get their signature back. Without this, images with a damaged "BM"
        // would be turned away before the other changes were looked at.
        if (b.size() >= 2 && random() % 2) {
            b[0] = 'B';
            b[1] = 'M';
        }
        // The palette screen lasts until the end of this block, so one round in four takes the
        // dithering path and the others run without it.
        if (round % 4 == 0) {
            PaletteScreen palette;
            accepted += read_and_walk(b, round % 8 == 0);
        } else {
            accepted += read_and_walk(b, round % 3 == 0);
        }
    }
    // Some mutations keep the image readable, so the decoding paths ran too.
    EXPECT_GT(accepted, 1000);
}

TEST(FuzzBmp, RandomBytes)
{
    std::mt19937 random(7);
    for (int round = 0; round < 5000; ++round) {
        std::vector<unsigned char> b(random() % 200);
        for (unsigned char &c : b)
            c = static_cast<unsigned char>(random());
        // Purely random bytes would nearly all fail at the signature or the header size. Setting
        // both lets the random width, height and depth be reached; 18 bytes are needed because the
        // size field ends at offset 17.
        if (b.size() >= 18) {
            b[0] = 'B';
            b[1] = 'M';
            b[14] = 40;
            b[15] = b[16] = b[17] = 0;
        }
        // The result is ignored, since either outcome is fine. What counts is that the checks in
        // the walk hold and the sanitizers stay silent.
        read_and_walk(b, round % 2 == 0);
    }
}

// Random rectangles, origins and sizes through every copy and blit.
TEST(FuzzBlits, RandomRectangles)
{
    std::mt19937 random(99);
    // Values run from -20 to 20 while the DIBs are 1 to 9 pixels a side, so many rectangles hang
    // over an edge, miss the DIB or have a negative size.
    auto coord = [&] { return static_cast<int>(random() % 41) - 20; };
    auto dib24 = [&] { return gradient24(1 + static_cast<int>(random() % 9), 1 + static_cast<int>(random() % 9)); };
    for (int round = 0; round < 4000; ++round) {
        DibPtr dst = dib24(), src = dib24(), mask = dib24(), other = dib24();
        int in_place = static_cast<int>(random() % 2);
        // Alpha runs from 0 to 2.99, so values above 1 are passed in too.
        double alpha = (random() % 300) / 100.0;
        // C++ does not fix the order in which function arguments are evaluated, so the same seed
        // may give other rectangles with another compiler.
        DibBlock *results[] = {
            DibBlt(dst.get(), coord(), coord(), coord(), coord(), src.get(), coord(), coord(), in_place),
            DibMaskBlt(dst.get(), coord(), coord(), coord(), coord(), src.get(), coord(), coord(), mask.get(), coord(),
                       coord(), in_place),
            DibTranslucentBlt(dst.get(), coord(), coord(), coord(), coord(), src.get(), coord(), coord(), alpha,
                              in_place),
            DibTranslucentMaskBlt(dst.get(), coord(), coord(), coord(), coord(), src.get(), coord(), coord(),
                                  random() % 2 ? mask.get() : nullptr, coord(), coord(), alpha, in_place),
        };
        // A blit may return null, dst itself or a new DIB. Only a new one is destroyed here,
        // because dst belongs to its DibPtr and would otherwise be freed twice.
        for (DibBlock *r : results)
            if (r && r != dst.get())
                DestroyDib(r);
        DestroyDib(CopyDib(src.get(), coord(), coord(), coord(), coord()));
        // The last two arguments are the target size, 1 to 12 a side. A refused stretch gives
        // null, which DestroyDib accepts.
        DestroyDib(
            qv::dib::stretch_dib(src.get(), coord(), coord(), coord(), coord(), 1 + random() % 12, 1 + random() % 12));

        // The compose, with DIBs of any sizes, matching or not.
        DibPtr canvas = dib24(), a1 = dib24(), a2 = dib24();
        DIBTranslucentConpose(canvas.get(), random() % 2 ? nullptr : mask.get(), other.get(), src.get(), a1.get(),
                              a2.get(), coord(), coord(), coord(), coord(), coord(), coord(), coord(), coord(), coord(),
                              coord());
    }
}

} // namespace
