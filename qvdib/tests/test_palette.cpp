// Logical palettes, the nearest colour and the reference-counted default
// palette on true-colour and palette screens.
#include "qvdib/tests/dib_fixture.h"

using namespace qv::test;

namespace {

// The two structures store their channels in different orders, so both helpers read by field name
// and give the same 0xRRGGBB form, which makes entries and quads comparable.
std::uint32_t entry_rgb(const qv::dib::PALETTEENTRY &e) { return rgb(e.peRed, e.peGreen, e.peBlue); }
std::uint32_t quad_rgb(const qv::dib::RGBQUAD &q) { return rgb(q.rgbRed, q.rgbGreen, q.rgbBlue); }

TEST(Palettes, HalftonePaletteTakesTheScreensStaticColours)
{
    TrueColourScreen reset;
    DibPtr plain(CreateDibPalette24());
    ASSERT_TRUE(plain);
    EXPECT_EQ(GetDibWidth(plain.get()), 1);
    EXPECT_EQ(GetDibBitCount(plain.get()), 8);
    for (int k = 0; k < 256; ++k)
        EXPECT_EQ(quad_rgb(qv::dib::colors(plain.get())[k]), quad_rgb(qv::dib::halftone_palette()[k])) << k;

    // Changes a copy of the screen and installs it; the next palette DIB picks up entries 7 and
    // 250, which lie among the ten static entries at either end, and keeps the halftone colour at
    // 100.
    DibScreen s = *GetDibScreen();
    s.system_palette[7] = qv::dib::PALETTEENTRY{1, 2, 3, 0};
    s.system_palette[250] = qv::dib::PALETTEENTRY{4, 5, 6, 0};
    s.system_palette[100] = qv::dib::PALETTEENTRY{7, 8, 9, 0}; // not a static entry
    SetDibScreen(&s);
    DibPtr own(CreateDibPalette24());
    EXPECT_EQ(quad_rgb(qv::dib::colors(own.get())[7]), rgb(1, 2, 3));
    EXPECT_EQ(quad_rgb(qv::dib::colors(own.get())[250]), rgb(4, 5, 6));
    EXPECT_EQ(quad_rgb(qv::dib::colors(own.get())[100]), quad_rgb(qv::dib::halftone_palette()[100]));
}

TEST(Palettes, LogicalPaletteOfADib)
{
    DibPtr d24(CreateEmptyDib(2, 2, 24, 0));
    // A 24-bit DIB has no colour table: the call gives null and leaves the colour count at 0.
    EXPECT_EQ(CreateDibToPalette(d24.get()), nullptr);
    EXPECT_EQ(d24->info.bmiHeader.biClrUsed, 0u);

    DibPtr d8(CreateEmptyDib(2, 2, 8, 0));
    qv::dib::colors(d8.get())[255] = qv::dib::RGBQUAD{30, 20, 10, 0};
    // A count of 0 stands for the full table of an 8-bit DIB. The call writes the real number,
    // 256, back into the header, and entry 255 shows that the last colour is copied too.
    d8->info.bmiHeader.biClrUsed = 0;
    qv::dib::PalettePtr p(CreateDibToPalette(d8.get()));
    ASSERT_TRUE(p);
    EXPECT_EQ(d8->info.bmiHeader.biClrUsed, 256u);
    EXPECT_EQ(p->palVersion, 0x300);
    ASSERT_EQ(p->entries.size(), 256u);
    EXPECT_EQ(entry_rgb(p->entries[255]), rgb(10, 20, 30));

    qv::dib::PalettePtr ht(CreateDibToPalette24());
    ASSERT_TRUE(ht);
    EXPECT_EQ(ht->entries.size(), 256u);
}

// The copy took the DIB's count of entries even from a shorter palette.
TEST(Palettes, CopyIntoTheTableStopsAtTheShorterOfBoth)
{
    DibPtr d4(CreateEmptyDib(2, 2, 4, 0));
    DibPalette small;
    small.entries = {{1, 2, 3, 0}, {4, 5, 6, 0}};
    qv::dib::RGBQUAD *table = CreateDibPaletteToLogPalette(d4.get(), &small);
    // The result points into the DIB's own table, so the caller has nothing to free.
    ASSERT_EQ(table, qv::dib::colors(d4.get()));
    EXPECT_EQ(quad_rgb(table[1]), rgb(4, 5, 6));
    EXPECT_EQ(quad_rgb(table[2]), 0u);

    DibPalette large;
    // Forty entries meet a table of 16: the copy must stop at index 15 or it would write past the
    // table.
    large.entries.assign(40, qv::dib::PALETTEENTRY{9, 9, 9, 0});
    CreateDibPaletteToLogPalette(d4.get(), &large);
    EXPECT_EQ(quad_rgb(table[15]), rgb(9, 9, 9));

    DibPtr d24(CreateEmptyDib(1, 1, 24, 0));
    EXPECT_EQ(CreateDibPaletteToLogPalette(d24.get(), &large), nullptr);
    EXPECT_EQ(CreateDibPaletteToLogPalette(nullptr, &large), nullptr);
    EXPECT_EQ(CreateDibPaletteToLogPalette(d4.get(), nullptr), nullptr);
}

TEST(Palettes, NearestIndex)
{
    DibPalette p;
    p.entries = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 255, 0}, {255, 0, 0, 0}};
    // The colour is a COLORREF with red in the low byte. 0xC00010 is therefore blue 192 with red
    // 16, nearest to entry 2.
    EXPECT_EQ(GetNearestDibPaletteIndex(&p, 0x0000FF), 1); // red: the first of two
    EXPECT_EQ(GetNearestDibPaletteIndex(&p, 0xC00010), 2);
    EXPECT_EQ(GetNearestDibPaletteIndex(&p, 0x101010), 0);
    DibPalette empty;
    // An empty palette has no nearest entry and answers -1, like null.
    EXPECT_EQ(GetNearestDibPaletteIndex(&empty, 0), -1);
    EXPECT_EQ(GetNearestDibPaletteIndex(nullptr, 0), -1);
}

TEST(DefaultPalette, TrueColourScreenHasNone)
{
    TrueColourScreen screen;
    EXPECT_EQ(GetDefPalette(), nullptr);
    // A null answer takes no reference, so there is nothing to release on this screen.
    EXPECT_EQ(qv::dib::def_palette_refs(), 0);
    EXPECT_EQ(SetPalette(nullptr), 0);
    EXPECT_FALSE(qv::dib::def_palette_realized());
    int dummy = 0;
    EXPECT_EQ(OnPaletteChanged(&dummy, DIB_WM_QUERYNEWPALETTE, 0, 0), 0);
}

TEST(DefaultPalette, ReferencesOnAPaletteScreen)
{
    PaletteScreen screen;
    DibPalette *p = GetDefPalette();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(qv::dib::def_palette_refs(), 1);
    EXPECT_TRUE(qv::dib::def_palette_realized());
    // Realizing it put the halftone colours into the system palette.
    for (int k = 10; k < 246; ++k)
        ASSERT_EQ(entry_rgb(GetDibScreen()->system_palette[k]), quad_rgb(qv::dib::halftone_palette()[k])) << k;
    // Each further call returns the same palette and adds a reference that the caller has to
    // release.
    EXPECT_EQ(GetDefPalette(), p);
    EXPECT_EQ(qv::dib::def_palette_refs(), 2);

    // The library's own operations give back what they take.
    SetPalette(nullptr);
    int window = 0;
    OnPaletteChanged(&window, DIB_WM_QUERYNEWPALETTE, 0, 0);
    EXPECT_EQ(qv::dib::def_palette_refs(), 2);

    qv::dib::release_def_palette();
    qv::dib::release_def_palette();
    EXPECT_EQ(qv::dib::def_palette_refs(), 0);
    // A release too many leaves the count at 0 instead of going negative, so the next
    // GetDefPalette starts again at 1 and realizes the palette anew.
    qv::dib::release_def_palette();
    EXPECT_EQ(qv::dib::def_palette_refs(), 0);
    ASSERT_NE(GetDefPalette(), nullptr);
    EXPECT_EQ(qv::dib::def_palette_refs(), 1);
    EXPECT_TRUE(qv::dib::def_palette_realized());
}

TEST(DefaultPalette, PaletteMessages)
{
    PaletteScreen screen;
    int window = 0, other = 0;
    // The third argument of the message names the window that caused the change. A window's own
    // change is ignored, since answering it would set off another one.
    auto self = reinterpret_cast<std::uintptr_t>(&window);
    auto them = reinterpret_cast<std::uintptr_t>(&other);
    // Held for the whole test, so that no call makes it anew.
    ASSERT_NE(GetDefPalette(), nullptr);
    // The first realization filled the system palette; nothing changes after.
    EXPECT_EQ(SetPalette(nullptr), 0);
    EXPECT_EQ(OnPaletteChanged(&window, DIB_WM_PALETTECHANGED, them, 0), 0);

    // Another program took some entries: realizing takes them back.
    DibScreen s = *GetDibScreen();
    // Ten entries are changed, so a realization that repairs them answers 10.
    for (int k = 100; k < 110; ++k)
        s.system_palette[k] = qv::dib::PALETTEENTRY{1, 1, 1, 0};
    SetDibScreen(&s);
    // This call and the next two must leave the entries alone: own window, another message, no
    // window. The 10 from the fourth call shows that they did.
    EXPECT_EQ(OnPaletteChanged(&window, DIB_WM_PALETTECHANGED, self, 0), 0);
    EXPECT_EQ(OnPaletteChanged(&window, 0x0100, them, 0), 0);
    EXPECT_EQ(OnPaletteChanged(nullptr, DIB_WM_QUERYNEWPALETTE, 0, 0), 0);
    EXPECT_EQ(OnPaletteChanged(&window, DIB_WM_PALETTECHANGED, them, 0), 10);
    // The call above has repaired the entries, so they are spoilt again before each further check.
    SetDibScreen(&s);
    EXPECT_EQ(OnPaletteChanged(&window, DIB_WM_QUERYNEWPALETTE, 0, 0), 10);
    SetDibScreen(&s);
    EXPECT_EQ(SetPalette(nullptr), 10);
    EXPECT_EQ(qv::dib::def_palette_refs(), 1);
}

TEST(DefaultPalette, EightBitDibIsRenumberedToTheSystemPalette)
{
    PaletteScreen screen;
    DibPtr dib(CreateEmptyDib(4, 1, 8, 0));
    qv::dib::RGBQUAD *table = qv::dib::colors(dib.get());
    std::memcpy(table, qv::dib::halftone_palette(), 256 * 4);
    unsigned char *px = qv::dib::row(dib.get(), 0);
    // Index 5 will get the colour of entry 40 and index 6 a colour unknown to the system; 7 and 9
    // keep colours that already match.
    px[0] = 5;
    px[1] = 6;
    px[2] = 7;
    px[3] = 9;

    // Before any realization nothing is touched.
    table[5] = qv::dib::halftone_palette()[40];
    qv::dib::match_system_palette(dib.get());
    EXPECT_EQ(px[0], 5);

    ASSERT_NE(GetDefPalette(), nullptr);
    table[6] = qv::dib::RGBQUAD{1, 2, 3, 0}; // a colour the system palette lacks
    qv::dib::match_system_palette(dib.get());
    // The system palette shows this colour at 40, so the pixel moves there, and table entry 5
    // takes the system's colour 5. Pixel 1 finds no equal colour and keeps both its index and its
    // table entry.
    EXPECT_EQ(px[0], 40);
    EXPECT_EQ(quad_rgb(table[5]), quad_rgb(qv::dib::halftone_palette()[5]));
    EXPECT_EQ(px[1], 6);
    EXPECT_EQ(quad_rgb(table[6]), rgb(3, 2, 1));
    EXPECT_EQ(px[2], 7);
    EXPECT_EQ(px[3], 9);
}

} // namespace
