// DIBs drawn on the canvas: stretched blits with raster operations, source
// rectangles and transparent blits.
#include "qvdib/tests/dib_fixture.h"
#include "platform/tests/qt_test_env.h"
#include "qvdib/qt_bridge.h"

#include "platform/qt_canvas.h"
#include "platform/recording_canvas.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <memory>
#include <optional>

using namespace qv::test;

namespace {

// Drops the alpha byte so that the result compares with rgb() and get24().
std::uint32_t at(const QImage &image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// A canvas over a painter on a paint device; end() finishes the painting,
// the canvas first, as a window's paint does.
struct Painting {
    // The canvas is built in place over the painter, so the painter has to exist first.
    explicit Painting(QPaintDevice *device) : painter(device), canvas(std::in_place, painter) {}
    void end()
    {
        // The canvas goes before its painter ends. Afterwards dc() gives null, and the target can
        // be read with the painting finished.
        canvas.reset();
        painter.end();
    }
    qv::Canvas *dc() { return canvas ? &*canvas : nullptr; }
    // Members are built in this order and destroyed in reverse; swapping the two would hand the
    // canvas a painter not yet constructed.
    QPainter painter;
    std::optional<qv::QtCanvas> canvas;
};

// A 32-bit image keeps the drawn colours exact, so the tests can compare them for equality.
QImage canvas(int w, int h, std::uint32_t colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(0xFF000000u | colour));
    return image;
}

TEST(StretchDibBlt, ZeroSizesDrawTheWholeDibAtItsOwnSize)
{
    TrueColourScreen screen;
    DibPtr dib(gradient24(3, 2));
    QImage target = canvas(6, 5, rgb(9, 9, 9));
    Painting p(&target);
    // The 3 x 2 DIB lands on columns 2 to 4 of rows 1 and 2. Columns 1 and 5 are its neighbours
    // and must keep the background.
    EXPECT_EQ(StretchDibBlt(p.dc(), 2, 1, 0, 0, dib.get(), 0, 0, 0, 0, DIB_SRCCOPY), 2);
    p.end();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(at(target, x + 2, y + 1), get24(dib.get(), x, y)) << x << "," << y;
    EXPECT_EQ(at(target, 1, 1), rgb(9, 9, 9));
    EXPECT_EQ(at(target, 5, 1), rgb(9, 9, 9));
}

TEST(StretchDibBlt, StretchesAndCountsSourceRowsFromTheTop)
{
    TrueColourScreen screen;
    DibPtr dib(gradient24(4, 4));
    QImage target = canvas(4, 2, 0);
    Painting p(&target);
    // Takes columns 1 and 2 of row 2 and doubles them both ways: source column 1 fills target
    // columns 0 and 1, column 2 fills 2 and 3. The answer counts source rows, 1, not the two rows
    // drawn.
    EXPECT_EQ(StretchDibBlt(p.dc(), 0, 0, 4, 2, dib.get(), 1, 2, 2, 1, DIB_SRCCOPY), 1);
    p.end();
    EXPECT_EQ(at(target, 0, 0), get24(dib.get(), 1, 2));
    EXPECT_EQ(at(target, 1, 1), get24(dib.get(), 1, 2));
    EXPECT_EQ(at(target, 3, 1), get24(dib.get(), 2, 2));
}

TEST(StretchDibBlt, RasterOperationsAndRefusals)
{
    TrueColourScreen screen;
    DibPtr dib(solid24(2, 2, 0x0F3355));
    QImage target = canvas(2, 2, 0xF0F0F0);
    QPainter p(&target);
    qv::QtCanvas pc(p);
    EXPECT_EQ(StretchDibBlt(&pc, 0, 0, 0, 0, dib.get(), 0, 0, 0, 0, DIB_SRCAND), 2);
    // An unknown raster operation, a null DIB and a negative width each answer 0. Zero is
    // different: it means the DIB's own size.
    EXPECT_EQ(StretchDibBlt(&pc, 0, 0, 0, 0, dib.get(), 0, 0, 0, 0, 0x12345678), 0);
    EXPECT_EQ(StretchDibBlt(&pc, 0, 0, 0, 0, nullptr, 0, 0, 0, 0, DIB_SRCCOPY), 0);
    EXPECT_EQ(StretchDibBlt(&pc, 0, 0, -1, 0, dib.get(), 0, 0, 0, 0, DIB_SRCCOPY), 0);
    p.end(); // under its canvas: the canvas is inactive from now on
    // Gives 0x003050, the result of the single AND blit, so the refused calls after it drew
    // nothing.
    EXPECT_EQ(at(target, 1, 1), 0x0F3355u & 0xF0F0F0u);
    EXPECT_EQ(StretchDibBlt(&pc, 0, 0, 0, 0, dib.get(), 0, 0, 0, 0, DIB_SRCCOPY), 0);
    EXPECT_EQ(StretchDibBlt(nullptr, 0, 0, 0, 0, dib.get(), 0, 0, 0, 0, DIB_SRCCOPY), 0);
}

// The device functions draw on any canvas: the recording one keeps what
// reached it, and a device without raster operations refuses them.
TEST(StretchDibBlt, DrawsOnTheRecordingCanvas)
{
    TrueColourScreen screen;
    DibPtr dib(gradient24(4, 3));
    qv::DeviceCaps caps;
    caps.raster_ops = false;
    qv::RecordingCanvas rec(nullptr, caps);
    // The canvas records edges, not sizes: the target runs to 5 + 8 = 13 and 6 + 6 = 12, the
    // source to 1 + 2 = 3 both ways.
    EXPECT_EQ(StretchDibBlt(&rec, 5, 6, 8, 6, dib.get(), 1, 1, 2, 2, DIB_SRCCOPY), 2);
    EXPECT_EQ(StretchDibBlt(&rec, 0, 0, 0, 0, dib.get(), 0, 0, 0, 0, DIB_SRCAND), 0);
    // Works without raster operations, since the transparent pixels travel as a mask with the
    // picture. Together with the plain blit it makes the two recorded operations; the refused AND
    // leaves none.
    EXPECT_EQ(StretchTransparentDibBlt(&rec, 1, 2, 0, 0, dib.get(), 0, 0, 0, 0, 0), 3);
    auto pixels = rec.ops_of(qv::OpKind::pixels);
    ASSERT_EQ(pixels.size(), 2u);
    EXPECT_EQ(pixels[0].rect, (qv::Rect{5, 6, 13, 12}));
    EXPECT_EQ(*pixels[0].src, (qv::Rect{1, 1, 3, 3}));
    EXPECT_EQ(pixels[0].bit_count, 24);
    EXPECT_FALSE(pixels[0].masked);
    EXPECT_EQ(pixels[1].rect, (qv::Rect{1, 2, 5, 5}));
    EXPECT_TRUE(pixels[1].masked);
}

TEST(StretchDibBlt, PaletteScreenDrawsHalftonedAndLeavesTheDib)
{
    PaletteScreen screen;
    // Grey 128 is not in the palette and lies between the cube levels 102 and 153, so each target
    // pixel must be one of those two greys.
    DibPtr dib(solid24(8, 8, rgb(128, 128, 128)));
    DibPtr before(CopyDib(dib.get(), 0, 0, 8, 8));
    QImage target = canvas(8, 8, 0);
    Painting p(&target);
    ASSERT_EQ(StretchDibBlt(p.dc(), 0, 0, 0, 0, dib.get(), 0, 0, 0, 0, DIB_SRCCOPY), 8);
    p.end();
    EXPECT_EQ(GetDibBitCount(dib.get()), 24);
    // The reduction to palette colours must work on a copy: the caller's DIB keeps its depth and
    // its bytes.
    EXPECT_EQ(std::memcmp(dib->bits, before->bits, before->info.bmiHeader.biSizeImage), 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint32_t c = at(target, x, y);
            ASSERT_TRUE(c == rgb(102, 102, 102) || c == rgb(153, 153, 153)) << std::hex << c;
        }
}

// The source rectangle of DrawDibitmap counted rows from the bottom, unlike
// every other coordinate of the library.
TEST(DrawDibitmap, SourceRectangleCountsFromTheTop)
{
    TrueColourScreen screen;
    DibPtr dib(gradient24(3, 3));
    QImage target = canvas(3, 3, 0);
    Painting p(&target);
    // One row from the top of the DIB, sent first to the bottom row of the target. If rows counted
    // from the bottom, this would pick the last row instead.
    qv::Rect src{0, 0, 3, 1};
    qv::Rect dst{0, 2, 3, 3};
    EXPECT_EQ(DrawDibitmap(p.dc(), dib.get(), &dst, &src), 1);
    // Without a destination rectangle the source part is drawn at its own size in the top left
    // corner. The middle row is never a target and stays black.
    EXPECT_EQ(DrawDibitmap(p.dc(), dib.get(), nullptr, &src), 1);
    p.end();
    EXPECT_EQ(at(target, 1, 2), get24(dib.get(), 1, 0));
    EXPECT_EQ(at(target, 2, 0), get24(dib.get(), 2, 0));
    EXPECT_EQ(at(target, 0, 1), 0u);

    QImage whole = canvas(3, 3, 0);
    Painting q(&whole);
    // With both rectangles null the whole DIB is drawn.
    EXPECT_EQ(DrawDibitmap(q.dc(), dib.get(), nullptr, nullptr), 3);
    q.end();
    EXPECT_EQ(at(whole, 2, 2), get24(dib.get(), 2, 2));
}

TEST(TransparentBlt, ColourKeyShowsTheDevice)
{
    TrueColourScreen screen;
    DibPtr dib(solid24(3, 2, rgb(0, 0, 255)));
    // The one pixel that differs from the key. Drawn at offset (1, 1) it appears at (2, 1), while
    // the blue around it lets the target through.
    set24(dib.get(), 1, 0, rgb(10, 20, 30));
    QImage target = canvas(4, 4, rgb(7, 7, 7));
    Painting p(&target);
    // COLORREF: blue in the third byte.
    EXPECT_EQ(StretchTransparentDibBlt(p.dc(), 1, 1, 0, 0, dib.get(), 0, 0, 0, 0, 0xFF0000), 2);
    p.end();
    EXPECT_EQ(at(target, 1, 1), rgb(7, 7, 7));
    EXPECT_EQ(at(target, 2, 1), rgb(10, 20, 30));
    EXPECT_EQ(at(target, 3, 2), rgb(7, 7, 7));

    // Stretched two times wide.
    QImage wide = canvas(6, 2, rgb(7, 7, 7));
    Painting q(&wide);
    EXPECT_EQ(StretchTransparentDibBlt(q.dc(), 0, 0, 6, 2, dib.get(), 0, 0, 3, 2, 0xFF0000), 2);
    q.end();
    // The mask has to stretch with the picture: source column 1 covers target columns 2 and 3, and
    // column 4 already belongs to the transparent column 2.
    EXPECT_EQ(at(wide, 2, 0), rgb(10, 20, 30));
    EXPECT_EQ(at(wide, 3, 0), rgb(10, 20, 30));
    EXPECT_EQ(at(wide, 4, 0), rgb(7, 7, 7));
}

TEST(TransparentBlt, PaletteScreenNeedsAColourItCanShow)
{
    PaletteScreen screen;
    DibPtr dib(solid24(2, 1, rgb(255, 0, 0)));
    QImage target = canvas(2, 1, rgb(0, 0, 0));
    Painting p(&target);
    // 0x563412 is no palette colour: everything is drawn.
    EXPECT_EQ(StretchTransparentDibBlt(p.dc(), 0, 0, 0, 0, dib.get(), 0, 0, 0, 0, 0x563412), 1);
    EXPECT_EQ(at(target, 0, 0), rgb(255, 0, 0));
    // Wipes the red of the first blit, so that the check below sees what the second one does.
    p.painter.fillRect(target.rect(), Qt::black);
    // Red is a palette colour, so this key works: the whole DIB is transparent and the target
    // stays black.
    EXPECT_EQ(StretchTransparentDibBlt(p.dc(), 0, 0, 0, 0, dib.get(), 0, 0, 0, 0, 0x0000FF), 1);
    p.end();
    EXPECT_EQ(at(target, 0, 0), 0u);
    // Both blits have given back any reference to the default palette they took.
    EXPECT_EQ(qv::dib::def_palette_refs(), 0);
}

TEST(TransparentBlt, EdgeRunsOfTheCornerColour)
{
    TrueColourScreen screen;
    const std::uint32_t key = rgb(0, 255, 0), ink = rgb(200, 0, 0);
    // Row 0: K K I K I K K; row 1: I K K K K K K.
    DibPtr dib(solid24(7, 2, key));
    for (int x : {2, 4})
        set24(dib.get(), x, 0, ink);
    set24(dib.get(), 0, 1, ink);
    QImage target = canvas(7, 2, rgb(1, 1, 1));
    Painting p(&target);
    // No key is passed: the colour comes from a corner of the DIB, and just the runs at the two
    // ends of a row are transparent.
    EXPECT_EQ(StretchTransparentDibBltEx(p.dc(), 0, 0, 0, 0, dib.get(), 0, 0, 0, 0), 2);
    p.end();
    const std::uint32_t bg = rgb(1, 1, 1);
    // The K at column 3 stands between two ink pixels and is drawn as green. Row 1 starts with
    // ink, so it has no left run, and its right run spans columns 1 to 6.
    std::uint32_t row0[] = {bg, bg, ink, key, ink, bg, bg};
    std::uint32_t row1[] = {ink, bg, bg, bg, bg, bg, bg};
    for (int x = 0; x < 7; ++x) {
        EXPECT_EQ(at(target, x, 0), row0[x]) << x;
        EXPECT_EQ(at(target, x, 1), row1[x]) << x;
    }
}

TEST(DeviceBitmaps, RoundTripAndHalftonedIndexedBitmaps)
{
    TrueColourScreen screen;
    DibPtr dib(gradient24(4, 3));
    std::unique_ptr<QImage> ddb(CreateDibToDdb(nullptr, nullptr, dib.get()));
    ASSERT_TRUE(ddb);
    EXPECT_EQ(at(*ddb, 3, 2), get24(dib.get(), 3, 2));
    DibPtr back(CreateDibFromDdb(nullptr, ddb.get(), nullptr));
    ASSERT_TRUE(back);
    // Compares the raw bits, so row order, channel order and padding must survive the way there
    // and back.
    EXPECT_EQ(std::memcmp(back->bits, dib->bits, dib->info.bmiHeader.biSizeImage), 0);

    QImage indexed(2, 2, QImage::Format_Indexed8);
    // The table has one colour, white at index 0. Given the halftone palette the result must say
    // 255, where that palette has white; copying the index would leave 0.
    indexed.setColorTable({qRgb(255, 255, 255)});
    indexed.fill(0);
    qv::dib::PalettePtr palette(CreateDibToPalette24());
    DibPtr eight(CreateDibFromDdb(nullptr, &indexed, palette.get()));
    ASSERT_TRUE(eight);
    EXPECT_EQ(GetDibBitCount(eight.get()), 8);
    EXPECT_EQ(get8(eight.get(), 1, 1), 255);
    DibPtr plain(CreateDibFromDdb(nullptr, &indexed, nullptr));
    // Without a palette to match against, the indexed bitmap is turned into 24 bits.
    EXPECT_EQ(GetDibBitCount(plain.get()), 24);
    EXPECT_EQ(CreateDibFromDdb(nullptr, nullptr, nullptr), nullptr);
}

TEST(DeviceBitmaps, ComposeOverBitmaps)
{
    TrueColourScreen screen;
    QImage layer1 = canvas(3, 2, rgb(200, 0, 0));
    QImage layer2 = canvas(3, 2, rgb(0, 0, 200));
    QImage alpha1 = canvas(3, 2, 0);
    QImage alpha2 = canvas(3, 2, 0);
    // A white alpha pixel lets its layer through: (0, 0) shows layer 1 and (2, 1) shows layer 2.
    // Where both alphas are black the result is white. In the call the second layer comes before
    // the first, but the alphas go in order.
    alpha1.setPixel(0, 0, qRgb(255, 255, 255));
    alpha2.setPixel(2, 1, qRgb(255, 255, 255));
    std::unique_ptr<QImage> out(
        DDBTranslucentConpose(nullptr, &layer2, &layer1, &alpha1, &alpha2, 0, 0, 3, 2, 0, 0, 3, 2, 0, 0));
    ASSERT_TRUE(out);
    EXPECT_EQ(at(*out, 0, 0), rgb(200, 0, 0));
    EXPECT_EQ(at(*out, 1, 0), rgb(255, 255, 255));
    EXPECT_EQ(at(*out, 2, 1), rgb(0, 0, 200));
    EXPECT_EQ(DDBTranslucentConpose(nullptr, nullptr, &layer1, &alpha1, &alpha2, 0, 0, 3, 2, 0, 0, 3, 2, 0, 0),
              nullptr);
}

TEST(DeviceBitmaps, RedrawingDecodesSubByteDibs)
{
    TrueColourScreen screen;
    DibPtr nib(CreateEmptyDib(3, 1, 4, 0));
    qv::dib::colors(nib.get())[5] = qv::dib::RGBQUAD{1, 2, 3, 0};
    // Puts index 5 into column 2 of the 4-bit row. The quad {1, 2, 3} is stored blue first and so
    // reads back as rgb(3, 2, 1); the untouched pixels keep index 0, which is black.
    qv::dib::set_index(qv::dib::row(nib.get(), 0), 2, 4, 5);
    DibPtr out(CreateDibToDib(nib.get()));
    ASSERT_TRUE(out);
    EXPECT_EQ(GetDibBitCount(out.get()), 24);
    EXPECT_EQ(get24(out.get(), 2, 0), rgb(3, 2, 1));
    EXPECT_EQ(get24(out.get(), 0, 0), 0u);
}

TEST(Capture, AreaOfAnImageOrPixmapStretched)
{
    TrueColourScreen screen;
    QImage source(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            source.setPixel(x, y, qRgb(x * 50, y * 50, 5));
    Painting p(&source);
    // Each source pixel holds its position as x * 50 and y * 50. Pixel (1, 0) of an area starting
    // at (1, 1) is source (2, 1), hence rgb(100, 50, 5).
    DibPtr same(CreateDibToDc(p.dc(), 1, 1, 2, 2, 2, 2));
    // Twice as wide: columns 0 and 1 come from source column 1, columns 2 and 3 from source column
    // 2.
    DibPtr wide(CreateDibToDc(p.dc(), 1, 1, 2, 2, 4, 2));
    // Just (3, 3) of this area lies on the image; the part beyond the edge comes back black.
    DibPtr outside(CreateDibToDc(p.dc(), 3, 3, 2, 2, 2, 2));
    p.end();
    ASSERT_TRUE(same && wide && outside);
    EXPECT_EQ(get24(same.get(), 1, 0), rgb(100, 50, 5));
    EXPECT_EQ(GetDibWidth(wide.get()), 4);
    EXPECT_EQ(get24(wide.get(), 1, 1), rgb(50, 100, 5));
    EXPECT_EQ(get24(wide.get(), 2, 1), rgb(100, 100, 5));
    EXPECT_EQ(get24(outside.get(), 0, 0), rgb(150, 150, 5));
    EXPECT_EQ(get24(outside.get(), 1, 1), 0u);

    QPixmap pixmap = QPixmap::fromImage(source);
    Painting q(&pixmap);
    DibPtr from_pixmap(CreateDibToDc(q.dc(), 0, 0, 4, 4, 4, 4));
    q.end();
    ASSERT_TRUE(from_pixmap);
    EXPECT_EQ(get24(from_pixmap.get(), 3, 2), rgb(150, 100, 5));
    // An area of zero width gives null.
    EXPECT_EQ(CreateDibToDc(nullptr, 0, 0, 0, 4, 4, 4), nullptr);
}

TEST(Capture, ScreenIsReadWhereTheSystemAllowsIt)
{
    TrueColourScreen screen;
    DibPtr shot(CreateDibToDc(nullptr, 0, 0, 16, 8, 8, 4));
    // The capture may give null where the system does not allow it, so size and depth are checked
    // only for a picture that was made. The 16 x 8 area is shrunk to 8 x 4.
    if (shot) {
        EXPECT_EQ(GetDibWidth(shot.get()), 8);
        EXPECT_EQ(GetDibHeight(shot.get()), 4);
        EXPECT_EQ(GetDibBitCount(shot.get()), 24);
    }
    // Takes the place of the true-colour screen for the rest of the test; captures now come at 8
    // bits.
    PaletteScreen palette;
    DibPtr eight(CreateDibToDc(nullptr, 0, 0, 4, 4, 4, 4));
    if (eight) {
        EXPECT_EQ(GetDibBitCount(eight.get()), 8);
    }
    // Checked outside the condition: a capture that fails must give back its palette reference
    // too.
    EXPECT_EQ(qv::dib::def_palette_refs(), 0);
}

} // namespace
