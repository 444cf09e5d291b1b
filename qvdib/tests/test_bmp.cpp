// BMP images in memory and in files: sizes and header fields, round trips,
// sub-byte and top-down images, and the images refused.
#include "qvdib/tests/dib_fixture.h"

#include "platform/cp932.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

using namespace qv::test;

namespace {

// Two calls work as a pair here: GetDibToBitmapFileSize gives the exact length and
// CreateBitmapFileImage fills a buffer of that length. The check is an EXPECT, so a failed write
// is reported but the buffer is still returned.
std::vector<unsigned char> image_of(const DibBlock *dib)
{
    std::vector<unsigned char> buf(static_cast<std::size_t>(GetDibToBitmapFileSize(dib)));
    EXPECT_EQ(CreateBitmapFileImage(dib, buf.data(), buf.size()), 1);
    return buf;
}

void write_file(const std::string &native, const std::vector<unsigned char> &bytes)
{
    std::ofstream out(native, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(BmpImage, FileSizes)
{
    DibPtr d24(CreateEmptyDib(2, 2, 24, 0));
    DibPtr d8(CreateEmptyDib(4, 1, 8, 256));
    DibPtr d1(CreateEmptyDib(33, 2, 1, 0));
    // Rows are padded to 4 bytes: two 24-bit pixels take 6 bytes, stored as 8, so two rows give 16
    // and 54 header bytes bring the file to 70. The 8-bit image adds a table of 256 x 4 bytes: 54
    // + 1024 + 4 = 1082. At 1 bit, 33 pixels need 8 bytes a row and the table has two entries.
    EXPECT_EQ(GetDibToBitmapFileSize(d24.get()), 70);
    EXPECT_EQ(GetDibToBitmapFileSize(d8.get()), 1082);
    EXPECT_EQ(GetDibToBitmapFileSize(d1.get()), 54 + 8 + 16);
}

TEST(BmpImage, WriterHeaderFields)
{
    DibPtr d8(CreateEmptyDib(4, 1, 8, 256));
    std::vector<unsigned char> img = image_of(d8.get());
    // Multi-byte BMP fields are little-endian, so the value is put together byte by byte instead
    // of being read through a cast pointer, which could be misaligned.
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(img[at] | img[at + 1] << 8 | img[at + 2] << 16 | img[at + 3] << 24);
    };
    EXPECT_EQ(img[0], 'B');
    EXPECT_EQ(img[1], 'M');
    // The offsets follow the BMP layout: file size at 2, reserved words at 6, start of the pixels
    // at 10, info header size at 14, width at 18, height at 22 and bit count at 28. The pixels
    // start at 1078 because the full colour table lies before them.
    EXPECT_EQ(u32(2), 1082u);
    EXPECT_EQ(u32(6), 0u);
    EXPECT_EQ(u32(10), 54u + 1024u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), 4u);
    EXPECT_EQ(u32(22), 1u);
    EXPECT_EQ(img[28], 8);
}

TEST(BmpImage, BufferOneByteTooSmallWritesNothing)
{
    DibPtr dib(gradient24(3, 2));
    // A 3 x 2 image at 24 bits needs 54 + 2 x 12 = 78 bytes, so 77 are offered. The 0xAB fill
    // makes even a partly written header visible.
    std::vector<unsigned char> buf(static_cast<std::size_t>(GetDibToBitmapFileSize(dib.get())) - 1, 0xAB);
    EXPECT_EQ(CreateBitmapFileImage(dib.get(), buf.data(), buf.size()), 0);
    for (unsigned char b : buf)
        ASSERT_EQ(b, 0xAB);
}

TEST(BmpImage, RoundTripThroughMemory)
{
    // The bit depth a load returns depends on the screen in force, so the screen object has to
    // outlive the loads. Here they give 24 bits; under PaletteScreen the same calls give 8.
    TrueColourScreen screen;
    DibPtr src(gradient24(5, 3));
    std::vector<unsigned char> img = image_of(src.get());
    DibPtr back(LoadDibToMemory(img.data(), img.size()));
    ASSERT_TRUE(back);
    ASSERT_EQ(GetDibBitCount(back.get()), 24);
    ASSERT_EQ(GetDibWidth(back.get()), 5);
    ASSERT_EQ(GetDibHeight(back.get()), 3);
    // The whole pixel block is compared, row padding included: five pixels take 15 bytes, stored
    // as 16, so 48 bytes must match.
    EXPECT_EQ(std::memcmp(back->bits, src->bits, src->info.bmiHeader.biSizeImage), 0);

    // An 8-bit image comes back at 24 bits on a true-colour screen.
    DibPtr eight(CreateEmptyDib(3, 2, 8, 0));
    // RGBQUAD lists blue, green, red, so {1, 2, 3} is red 3, green 2, blue 1, which is what the
    // loaded pixel is compared with below.
    qv::dib::colors(eight.get())[9] = qv::dib::RGBQUAD{1, 2, 3, 0};
    qv::dib::row(eight.get(), 1)[2] = 9;
    std::vector<unsigned char> img8 = image_of(eight.get());
    DibPtr back8(LoadDibToMemory(img8.data(), img8.size()));
    ASSERT_TRUE(back8);
    EXPECT_EQ(GetDibBitCount(back8.get()), 24);
    EXPECT_EQ(get24(back8.get(), 2, 1), rgb(3, 2, 1));
}

TEST(BmpImage, PaletteScreenGetsHalftonedImages)
{
    PaletteScreen screen;
    DibPtr src(gradient24(9, 9));
    std::vector<unsigned char> img = image_of(src.get());
    DibPtr back(LoadDibToMemory(img.data(), img.size()));
    ASSERT_TRUE(back);
    EXPECT_EQ(GetDibBitCount(back.get()), 8);
    // The load must give the same bytes as a direct DibHalftoneDib call on the source, so the
    // loader may not dither in a way of its own.
    DibPtr want(DibHalftoneDib(src.get()));
    EXPECT_EQ(std::memcmp(back->bits, want->bits, want->info.bmiHeader.biSizeImage), 0);

    // An 8-bit image is dithered again onto the halftone palette.
    std::vector<unsigned char> eight = bmp(4, 4, 8, 256);
    DibPtr back8(LoadDibToMemory(eight.data(), eight.size()));
    ASSERT_TRUE(back8);
    EXPECT_EQ(GetDibBitCount(back8.get()), 8);
    // parse_bmp yields the image before any fitting to the screen. Running the 8-bit conversion on
    // it by hand gives the result the loader should reach in one call.
    DibPtr raw(qv::dib::parse_bmp(eight.data(), eight.size(), false));
    DibPtr want8(ConvertDib8ToDib8Ex(raw.get()));
    EXPECT_EQ(std::memcmp(back8->bits, want8->bits, want8->info.bmiHeader.biSizeImage), 0);
    EXPECT_EQ(std::memcmp(qv::dib::colors(back8.get()), qv::dib::halftone_palette(), 1024), 0);
}

// The colours of the table entry k of the hand-written images.
std::uint32_t table_colour(int k) { return rgb(k, 255 - k, k / 2); }

TEST(BmpImage, SubByteImagesComeBackAt24Bits)
{
    TrueColourScreen screen;
    // Widths 9, 33 and 3 end a row partway through a byte or a 4-byte unit, so both the unpacking
    // and the row padding are exercised. The last case has fewer colours than 4-bit indexes can
    // name.
    struct Case {
        const char *name;
        int w, bpp, colours;
    } cases[] = {{"4 bits", 9, 4, 16}, {"1 bit", 33, 1, 2}, {"4 bits, 5 colours", 3, 4, 5}};
    for (const Case &c : cases) {
        std::vector<unsigned char> img = bmp(c.w, 2, c.bpp, c.colours);
        DibPtr dib(LoadDibToMemory(img.data(), img.size()));
        ASSERT_TRUE(dib) << c.name;
        EXPECT_EQ(GetDibBitCount(dib.get()), 24) << c.name;
        // The expected colours are worked out from the raw file bytes, independently of the
        // loader. The pixels follow the 54 header bytes and 4 bytes for each table entry.
        const unsigned char *pixels = img.data() + 54 + 4 * c.colours;
        // Row length rounds up to whole 32-bit units: 9 pixels at 4 bits are 36 bits, (36 + 31) /
        // 32 = 2 units, so 8 bytes. Three such pixels are 12 bits and take 4 bytes.
        std::uint32_t line = (static_cast<std::uint32_t>(c.w) * c.bpp + 31) / 32 * 4;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < c.w; ++x) {
                // Stored row 0 is the bottom row.
                int index = qv::dib::get_index(pixels + (1 - y) * line, x, c.bpp);
                // An index past the end of a short table must come out black. With 5 colours,
                // index 7 has no entry, so 0 is expected.
                std::uint32_t want = index < c.colours ? table_colour(index) : 0;
                ASSERT_EQ(get24(dib.get(), x, y), want) << c.name << " " << x << "," << y;
            }
    }
}

TEST(BmpImage, TopDownRowsAreTurnedBottomUp)
{
    TrueColourScreen screen;
    // A negative height marks rows stored from the top down. The loaded DIB reports the height as
    // positive 2.
    std::vector<unsigned char> down = bmp(3, -2, 24, 0);
    DibPtr dib(LoadDibToMemory(down.data(), down.size()));
    ASSERT_TRUE(dib);
    EXPECT_EQ(GetDibHeight(dib.get()), 2);
    // The first row in the file is the top row.
    EXPECT_EQ(std::memcmp(qv::dib::row(dib.get(), 0), down.data() + 54, 9), 0);
    // Three 24-bit pixels fill 9 bytes of a 12-byte row, so the second row starts 12 bytes on, and
    // the 3 padding bytes are left out of the comparison.
    EXPECT_EQ(std::memcmp(qv::dib::row(dib.get(), 1), down.data() + 54 + 12, 9), 0);
}

// The readers trusted every size a file gave.
TEST(BmpImage, RejectedImages)
{
    TrueColourScreen screen;
    // The image is taken by value, so each case patches its own copy and the good one stays
    // unchanged. The value is written low byte first, and at() throws if a patch would fall
    // outside the image.
    auto with = [](std::vector<unsigned char> b, std::size_t at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.at(at + i) = static_cast<unsigned char>(v >> (8 * i));
        return b;
    };
    std::vector<unsigned char> good = bmp(4, 3, 8, 16);
    std::vector<unsigned char> short_pixels(good.begin(), good.end() - 1);
    // Sixteen colours need 64 table bytes; keeping 60 cuts off the last entry and all the pixels.
    std::vector<unsigned char> short_table(good.begin(), good.begin() + 54 + 60);
    // Offsets 18, 22 and 46 are the width, height and colour count. The height 0x80000000 is a
    // case of its own because, as a signed 32-bit number, it has no positive counterpart to turn
    // into a row count.
    struct Case {
        const char *name;
        std::vector<unsigned char> image;
    } cases[] = {
        {"not BM", with(good, 0, 'B' | 'A' << 8, 2)},
        {"OS/2 12-byte header", bmp(4, 3, 8, 16, 12)},
        {"version 4 header", bmp(4, 3, 8, 16, 108)},
        {"width 0", with(good, 18, 0, 4)},
        {"negative width", with(good, 18, static_cast<std::uint32_t>(-4), 4)},
        {"height 0", with(good, 22, 0, 4)},
        {"lowest height", with(good, 22, 0x80000000u, 4)},
        {"16 bits", bmp(4, 3, 16, 0)},
        {"32 bits", bmp(4, 3, 32, 0)},
        {"2 bits", bmp(4, 3, 2, 4)},
        {"run-length compressed", bmp(4, 3, 8, 16, 40, 1)},
        {"257 colours at 8 bits", with(good, 46, 257, 4)},
        {"17 colours at 4 bits", with(bmp(4, 3, 4, 16), 46, 17, 4)},
        {"huge colour count at 24 bits", with(bmp(4, 3, 24, 0), 46, 0x01000001, 4)},
        {"huge width", with(good, 18, 0x7FFFFFFF, 4)},
        {"pixels one byte short", short_pixels},
        {"colour table cut", short_table},
        {"headers only", std::vector<unsigned char>(good.begin(), good.begin() + 54)},
        {"shorter than the headers", std::vector<unsigned char>(good.begin(), good.begin() + 53)},
        {"empty", {}},
    };
    // The unpatched image has to load first; otherwise the refusals below could come from a fault
    // in the base image rather than from the change each case makes.
    ASSERT_TRUE(DibPtr(LoadDibToMemory(good.data(), good.size())));
    for (const Case &c : cases)
        EXPECT_EQ(LoadDibToMemory(c.image.data(), c.image.size()), nullptr) << c.name;
    // A null pointer is refused even when the length given with it is not zero.
    EXPECT_EQ(LoadDibToMemory(nullptr, 100), nullptr);
}

TEST(BmpFile, BytesAfterThePixelsStayInThePixelBlock)
{
    TrueColourScreen screen;
    std::vector<unsigned char> img = bmp(2, 2, 24, 0);
    img.push_back(0x5A);
    img.push_back(0xA5);
    write_file("trailing.bmp", img);
    DibPtr dib(LoadDibToFile("trailing.bmp"));
    ASSERT_TRUE(dib);
    // biSizeImage counts the pixels alone, two rows of 8 bytes, although the block loaded from the
    // file goes on for two more bytes. The length of the block can't be taken from the header.
    EXPECT_EQ(dib->info.bmiHeader.biSizeImage, 16u);
    EXPECT_EQ(dib->bits[16], 0x5A);
    EXPECT_EQ(dib->bits[17], 0xA5);

    // From memory the block holds the pixels alone, and a trailing byte
    // changes nothing.
    DibPtr mem(LoadDibToMemory(img.data(), img.size()));
    ASSERT_TRUE(mem);
    EXPECT_EQ(std::memcmp(mem->bits, dib->bits, 16), 0);
}

TEST(BmpFile, PathsAndFailures)
{
    TrueColourScreen screen;
    DibPtr src(gradient24(3, 3));
    make_directory("画像");
    ASSERT_EQ(is_direxist("画像"), 1);
    // The loader takes the backslash path itself, while std::ofstream needs the form native_path
    // returns. Both must lead to the same file for the load to succeed.
    std::string native = qv::native_path("画像\\ロゴ.bmp");
    write_file(native, image_of(src.get()));
    DibPtr dib(LoadDibToFile("画像\\ロゴ.bmp"));
    ASSERT_TRUE(dib);
    EXPECT_EQ(get24(dib.get(), 2, 1), get24(src.get(), 2, 1));

    std::vector<unsigned char> img = image_of(src.get());
    // Each row holds 9 pixel bytes and 3 of padding, so dropping 3 bytes removes just the padding
    // of the last stored row. The image is refused all the same: padding counts as part of the
    // pixels.
    img.resize(img.size() - 3);
    write_file("cut.bmp", img);
    EXPECT_EQ(LoadDibToFile("cut.bmp"), nullptr);
    write_file("empty.bmp", {});
    EXPECT_EQ(LoadDibToFile("empty.bmp"), nullptr);
    EXPECT_EQ(LoadDibToFile("missing.bmp"), nullptr);
    EXPECT_EQ(LoadDibToFile("画像"), nullptr);
    EXPECT_EQ(LoadDibToFile(""), nullptr);
    EXPECT_EQ(LoadDibToFile(nullptr), nullptr);
}

// A named pipe in place of a bitmap blocked its reader for ever.
TEST(BmpFile, APipeInPlaceOfABitmapIsRefusedWithoutWaiting)
{
    ::unlink("pipe.bmp");
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // The unlink before it matters because mkfifo fails when the name already exists.
    ASSERT_EQ(::mkfifo("pipe.bmp", 0600), 0);
    ::alarm(20); // a reader that waits ends the test here
    // If the load did wait, SIGALRM would end the process after 20 seconds instead of hanging the
    // run. The alarm is cancelled afterwards so that it can't go off in a later test.
    EXPECT_EQ(LoadDibToFile("pipe.bmp"), nullptr);
    ::alarm(0);
    ::unlink("pipe.bmp");
}

TEST(DibResource, EmbeddedAndFolderResources)
{
    TrueColourScreen screen;
    // Embedded in this test program under :/DIB.
    DibPtr embedded(LoadDibToResource(nullptr, "testdib"));
    ASSERT_TRUE(embedded);
    EXPECT_EQ(GetDibWidth(embedded.get()), 2);
    EXPECT_EQ(get24(embedded.get(), 0, 0), rgb(255, 0, 0));
    EXPECT_EQ(get24(embedded.get(), 1, 1), rgb(255, 255, 255));

    ::mkdir("module", 0777);
    ::mkdir("module/DIB", 0777);
    // The mkdir results go unchecked, so folders left by an earlier run do no harm. If the folders
    // really were absent, the load below would fail.
    DibPtr src(gradient24(4, 2));
    // The file name is in capitals while the load asks for "Splash", so the lookup must bridge the
    // difference in case even on a case-sensitive file system.
    write_file("module/DIB/SPLASH", image_of(src.get()));
    DibPtr from_folder(LoadDibToResource("module", "Splash"));
    ASSERT_TRUE(from_folder);
    EXPECT_EQ(get24(from_folder.get(), 3, 1), get24(src.get(), 3, 1));

    // Joined to module/DIB, "../DIB/SPLASH" would reach the file just written. Its refusal
    // therefore comes from the form of the name, not from a missing file.
    for (const char *bad : {"MISSING", "../DIB/SPLASH", "..", "", "DIB\\SPLASH"})
        EXPECT_EQ(LoadDibToResource("module", bad), nullptr) << bad;
    EXPECT_EQ(LoadDibToResource("module", nullptr), nullptr);
}

TEST(DibResource, PictureRecord)
{
    TrueColourScreen screen;
    DibPictureRecord record;
    // The 0x11 fill lets the byte comparison below show that a failed call leaves the caller's
    // record untouched.
    std::memset(&record, 0x11, sizeof record);
    DibPictureRecord before = record;
    EXPECT_EQ(CreateResourceDibToHandle(nullptr, "NOSUCHDIB", &record), nullptr);
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
    EXPECT_EQ(CreateResourceDibToHandle(nullptr, "TESTDIB", nullptr), nullptr);

    ASSERT_EQ(CreateResourceDibToHandle(nullptr, "TESTDIB", &record), &record);
    // The record holds a plain pointer and the caller has to free the DIB, so it is handed to a
    // DibPtr at once.
    DibPtr owned(record.dib);
    EXPECT_EQ(record.flag, 0);
    EXPECT_EQ(record.top, 0);
    EXPECT_EQ(record.left, 0);
    EXPECT_EQ(record.bottom, 2);
    EXPECT_EQ(record.right, 2);
    // Four bytes are compared with memcmp, so the tag isn't taken to end in a zero.
    EXPECT_EQ(std::memcmp(record.tag, "SERP", 4), 0);
    EXPECT_EQ(GetDibBitCount(owned.get()), 24);
}

} // namespace
