// The splash's pictures: the BMPs that give no splash (missing, compressed,
// truncated, 32-bit), and the frame of each paint: the picture blended into
// the captured screen at weight 12 for 0.05 and 156 for 100.0 (the low 8
// bits of 25500), each paint on top of the last, the picture itself on an
// 8-bit screen or without a capture.
#include "qvsplash/splash_picture.h"
#include "platform/tests/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;
using namespace qv::splash;

namespace {

// The defaulted equality is what lets EXPECT_EQ and EXPECT_NE compare whole pixels.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb &) const = default;
};

// Found by GoogleTest through the argument's namespace, so a failed comparison prints the three
// channels as numbers.
std::ostream &operator<<(std::ostream &os, const Rgb &c) { return os << c.r << "," << c.g << "," << c.b; }

// Rows are filled in storage order without a flip, which makes no difference while every pixel has
// the same colour.
DibPtr solid(int w, int h, Rgb c)
{
    DibPtr dib(CreateEmptyDib(w, h, 24, 0));
    // DIB rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 16 bytes, not 15,
    // so y must step by this length and not by 3 * w.
    int line = CalcDibScanlineBytes(w, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char *p = dib->bits + y * line + 3 * x;
            p[0] = static_cast<unsigned char>(c.b);
            p[1] = static_cast<unsigned char>(c.g);
            p[2] = static_cast<unsigned char>(c.r);
        }
    return dib;
}

// For 24-bit DIBs only: the row length and the 3-byte step are fixed. The stored order is blue,
// green, red, hence the reversed indexes.
Rgb pixel(const DibBlock *dib, int x, int y)
{
    const unsigned char *p = dib->bits + FlipDibY(dib, y) * CalcDibScanlineBytes(GetDibWidth(dib), 24) + 3 * x;
    return {p[2], p[1], p[0]};
}

// The blend of the bitmap library, for weight a: (src (a+1) + dst (256-a)) >> 8.
Rgb blended(Rgb src, Rgb dst, int a)
{
    // Red 240 over 0 at weight 12 gives (240 * 13 + 0 * 244) >> 8 = 12. The weights add up to 257,
    // yet 255 over 255 still gives 255, so no channel leaves the byte range.
    auto mix = [a](int s, int d) { return (s * (a + 1) + d * (256 - a)) >> 8; };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b)};
}

// EXPECT and not ASSERT, since ASSERT can only be used in functions that return void.
std::vector<char> bmp_bytes(const DibBlock *dib)
{
    std::vector<char> bytes(static_cast<std::size_t>(GetDibToBitmapFileSize(dib)));
    EXPECT_TRUE(CreateBitmapFileImage(dib, bytes.data(), bytes.size()));
    return bytes;
}

class SplashPictureFiles : public ::testing::Test {
protected:
    void SetUp() override { dir_ = qv::test::scratch_dir("qvsplash_picture"); }
    void TearDown() override { fs::remove_all(dir_); }
    // An existing file of that name is replaced, so the rows below can share one name. The
    // temporary stream closes at the end of its statement, before the path is handed out.
    std::string write(const std::string &name, const std::vector<char> &bytes)
    {
        fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }
    fs::path dir_;
};

TEST_F(SplashPictureFiles, AnUncompressedBmpLoadsAndDamagedOnesGiveNoSplash)
{
    DibPtr dib = solid(8, 4, {200, 40, 10});
    std::vector<char> good = bmp_bytes(dib.get());
    // The control: the damaged copies below derive from these bytes, so a refusal comes from the
    // damage.
    ASSERT_TRUE(SplashPicture::load(write("good.bmp", good)));

    struct Row {
        const char *name;
        std::vector<char> bytes;
    };
    std::vector<Row> rows;
    std::vector<char> compressed = good;
    compressed[14 + 16] = 1; // BI_RLE8
    rows.push_back({"compressed", compressed});
    std::vector<char> deep = good;
    // The low byte of the bit count; the pixel data keeps its 24-bit size.
    deep[14 + 14] = 32;
    rows.push_back({"32 bits per pixel", deep});
    // Cut to nothing, after the signature, after the file header, inside the info header, before
    // the first pixel, and one byte short of the end.
    for (std::size_t cut :
         {std::size_t{0}, std::size_t{2}, std::size_t{14}, std::size_t{30}, std::size_t{54}, good.size() - 1})
        rows.push_back({"truncated", std::vector<char>(good.begin(), good.begin() + static_cast<long>(cut))});
    // As long as the good file, so its length alone cannot be why it is refused.
    std::vector<char> text(good.size(), 'x');
    rows.push_back({"not a bitmap", text});
    for (const Row &row : rows)
        EXPECT_FALSE(SplashPicture::load(write("bad.bmp", row.bytes))) << row.name << " " << row.bytes.size();
    EXPECT_FALSE(SplashPicture::load((dir_ / "missing.bmp").string()));
    EXPECT_FALSE(SplashPicture::load(dir_.string()));
}

TEST(SplashPictureFrame, EachPaintBlendsThePictureOnceMoreIntoTheCapturedScreen)
{
    const Rgb picture{240, 200, 16}, screen{0, 64, 128};
    SplashPicture p(solid(4, 3, picture), solid(4, 3, screen));
    ASSERT_TRUE(p.has_work());
    Rgb expect = screen;
    // The expected colour is fed back into the next blend because each step rounds down: red goes
    // 0, 12, 23, 34, 44, 54.
    for (int paint = 1; paint <= 5; ++paint) {
        const DibBlock *frame = p.frame(0.05, 24);
        ASSERT_EQ(frame, p.work());
        expect = blended(picture, expect, 12);
        EXPECT_EQ(pixel(frame, 2, 1), expect) << "paint " << paint;
    }
    const DibBlock *full = p.frame(100.0, 24);
    expect = blended(picture, expect, 156);
    EXPECT_EQ(pixel(full, 0, 0), expect);
    // Red ends at (240 * 157 + 54 * 100) >> 8 = 168, still short of 240.
    EXPECT_NE(pixel(full, 0, 0), picture) << "100.0 is weight 156, not an opaque copy";
}

TEST(SplashPictureFrame, AnEightBitScreenOrAMissingCaptureShowsThePictureUnfaded)
{
    const Rgb picture{240, 200, 16}, screen{0, 64, 128};
    SplashPicture eight(solid(4, 3, picture), solid(4, 3, screen));
    // Compares pointers: the frame is the picture's own block, not a copy.
    EXPECT_EQ(eight.frame(0.05, 8), eight.picture());
    EXPECT_EQ(pixel(eight.work(), 1, 1), screen) << "the capture stays as it was";

    SplashPicture none(solid(4, 3, picture), nullptr);
    EXPECT_FALSE(none.has_work());
    EXPECT_EQ(none.frame(0.05, 24), none.picture());

    // A capture one pixel wider than the picture is not used as the work image.
    SplashPicture other_size(solid(4, 3, picture), solid(5, 3, screen));
    EXPECT_FALSE(other_size.has_work());
}

TEST(SplashPictureFrame, ThePictureIsCentredOnTheDesktop)
{
    EXPECT_EQ(centred(1280, 480), 400);
    EXPECT_EQ(centred(1024, 300), 362);
    // An odd remainder of 1 halves to 0.
    EXPECT_EQ(centred(481, 480), 0);
}

} // namespace
