// qvdib: device-independent bitmaps (DIBs) in memory, their colour
// conversions, blits and blends, drawing on a canvas, BMP images and
// off-screen pixel maps.
//
// Contract:
// - A DIB is a DibBlock: the bits pointer, the 40-byte info header and the
//   colour table, in this order. Callers may read the header fields and write
//   pixels through the bits pointer; rows are stored bottom-up, each padded to
//   4 bytes. Coordinates given to the library count y from the top.
// - Every new DibBlock, DibPalette and QImage a function returns belongs to
//   the caller: DIBs are freed with DestroyDib, palettes with
//   DeleteDibPalette, images with delete. The default palette and what the
//   pixel-map accessors return stay the library's. No function takes over an
//   argument.
// - A new DIB is null when the arguments are rejected or memory runs out.
//   Other results: 0 or a count for success, as each function says.
//   Nothing here throws: exhausted memory gives each function's failure.
// - A device context is a qv::Canvas (platform/canvas.h), the device type
//   of the page objects and the grid; a null canvas stands for the screen. A
//   device bitmap is a QImage. The screen is described by DibScreen (bits
//   per pixel and the system palette); Qt draws on true-colour screens only,
//   so the description says 24 bits until a caller (a test) sets another.
// - Rectangles given as qv::Rect are left, top, right, bottom (exclusive).
// - Colours are COLORREF values, 0x00BBGGRR, held in std::uint32_t.
// - Nothing here starts a thread or takes a lock. The screen description, the
//   default palette and the shared bitmap of the pixel maps are process-wide
//   plain data used from one logic thread.
#ifndef QVDIB_QVDIB_H
#define QVDIB_QVDIB_H

#include "platform/canvas.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class QImage;

namespace qv::dib {

// The Windows bitmap structures, laid out as the files and callers expect.
struct BITMAPINFOHEADER {
    std::uint32_t biSize;
    std::int32_t biWidth;
    std::int32_t biHeight;
    std::uint16_t biPlanes;
    std::uint16_t biBitCount;
    std::uint32_t biCompression;
    std::uint32_t biSizeImage;
    std::int32_t biXPelsPerMeter;
    std::int32_t biYPelsPerMeter;
    std::uint32_t biClrUsed;
    std::uint32_t biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "stored files depend on this layout");

struct RGBQUAD {
    std::uint8_t rgbBlue;
    std::uint8_t rgbGreen;
    std::uint8_t rgbRed;
    std::uint8_t rgbReserved;
};
static_assert(sizeof(RGBQUAD) == 4);

// The header and the colour table that follows it (biClrUsed entries; the
// array runs past its declared size).
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

struct PALETTEENTRY {
    std::uint8_t peRed;
    std::uint8_t peGreen;
    std::uint8_t peBlue;
    std::uint8_t peFlags;
};

} // namespace qv::dib

// A DIB: the pixel block (biSizeImage bytes at least) and the info header with
// its colour table.
struct DibBlock {
    unsigned char *bits;
    qv::dib::BITMAPINFO info;
};

// A logical palette: version 0x300 and its entries.
struct DibPalette {
    std::uint16_t palVersion = 0x300;
    std::vector<qv::dib::PALETTEENTRY> entries;
};

// What the library knows of the screen: its bits per pixel and, on a palette
// screen, the 256 entries of the system palette (static colours at 0-9 and
// 246-255).
struct DibScreen {
    int bits_per_pixel;
    qv::dib::PALETTEENTRY system_palette[256];
};

// The record CreateResourceDibToHandle fills: the frame of the picture, the
// tag "SERP" and the DIB, which belongs to whoever owns the record.
struct DibPictureRecord {
    std::uint8_t flag;
    std::int16_t top;
    std::int16_t left;
    std::int16_t bottom;
    std::int16_t right;
    char tag[4];
    DibBlock *dib;
};

struct OffScreenPixelMap;

// Raster operations of StretchDibBlt (the Windows values, those of qv::Rop).
enum : std::uint32_t {
    DIB_SRCCOPY = 0x00CC0020,
    DIB_SRCPAINT = 0x00EE0086,
    DIB_SRCAND = 0x008800C6,
    DIB_SRCINVERT = 0x00660046,
    DIB_SRCERASE = 0x00440328,
    DIB_NOTSRCCOPY = 0x00330008,
    DIB_NOTSRCERASE = 0x001100A6,
    DIB_MERGEPAINT = 0x00BB0226,
};

// The palette messages OnPaletteChanged answers.
enum : unsigned {
    DIB_WM_QUERYNEWPALETTE = 0x030F,
    DIB_WM_PALETTECHANGED = 0x0311,
};

extern "C" {

// ---- The screen ------------------------------------------------------------

// The current description; SetDibScreen copies one in (null: back to the
// 24-bit true-colour screen with the static colours in its system palette).
const DibScreen *GetDibScreen();
void SetDibScreen(const DibScreen *screen);

// ---- Blocks, sizes, copies -------------------------------------------------

int GetDibWidth(const DibBlock *dib);
int GetDibHeight(const DibBlock *dib);
std::uint16_t GetDibBitCount(const DibBlock *dib);
qv::dib::BITMAPINFO *GetDibInfo(DibBlock *dib);
unsigned char *GetDibBits(DibBlock *dib);
// The stored row of top-down row y: height - y - 1.
int FlipDibY(const DibBlock *dib, int y);
// colors when not 0; else 0 for 24 bits and 1 << bit_count for 1 to 16.
int CalcDibClrUsed(int bit_count, int colors);
// Bytes of one scan line, padded to 4.
int CalcDibScanlineBytes(int width, int bit_count);

// Width and height above 0, bit count 1, 4, 8 or 24; pixels 0, table black.
DibBlock *CreateEmptyDib(int width, int height, int bit_count, int colors);
void DestroyDib(DibBlock *dib);
// The rectangle from (x, y) on, cut at the source's edges; null when the
// origin lies outside the source or the rectangle is empty.
DibBlock *CopyDib(const DibBlock *dib, int x, int y, int width, int height);

// ---- Colour conversions and masks --------------------------------------------

DibBlock *ConvertDib8ToDib24(const DibBlock *dib);
// Each pixel becomes the index of the nearest colour of the palette DIB's
// table; null when that DIB has no colours.
DibBlock *ConvertDib24ToDib8(const DibBlock *dib, const DibBlock *palette_dib);
// The halftone palette with the 8 x 8 ordered dither.
DibBlock *DibHalftoneDib(const DibBlock *dib);
DibBlock *ConvertDib8ToDib8Ex(const DibBlock *dib);
DibBlock *ConvertDib24ToDib24Ex(const DibBlock *dib);
// Black where the pixel has the colour, white elsewhere.
DibBlock *CreateMaskDib24(const DibBlock *dib, std::uint32_t colour);
DibBlock *CreateFillMaskDib24(int width, int height);
// 1 bit per pixel, table {black, white}: 0 where the pixel has the colour.
DibBlock *CreateMaskDib2(const DibBlock *dib, std::uint32_t colour);

// ---- Palettes ------------------------------------------------------------------

// A 1 x 1 8-bit DIB whose table is the halftone palette with the screen's
// static colours.
DibBlock *CreateDibPalette24();
DibPalette *CreateDibToPalette24();
// Sets biClrUsed to CalcDibClrUsed of the DIB first; null without colours.
DibPalette *CreateDibToPalette(DibBlock *dib);
// Copies the palette's colours into the DIB's table (at most biClrUsed and at
// most the palette's entries); the table, or null.
qv::dib::RGBQUAD *CreateDibPaletteToLogPalette(DibBlock *dib, const DibPalette *palette);
void DeleteDibPalette(DibPalette *palette);
// The index of the entry nearest to the colour; -1 for an empty palette.
int GetNearestDibPaletteIndex(const DibPalette *palette, std::uint32_t colour);

// The default (halftone) palette with one more reference; null unless the
// screen has 8 bits per pixel. The library exports no release.
DibPalette *GetDefPalette();
// Selects and realizes the default palette for the device; the number of
// system palette entries that changed.
int SetPalette(qv::Canvas *dc);
// window identifies the window; for DIB_WM_PALETTECHANGED wparam is the
// window that changed the palette. The number of entries changed, or 0.
int OnPaletteChanged(const void *window, unsigned message, std::uintptr_t wparam, std::intptr_t lparam);

// ---- Blits, blends and composition (DIB to DIB) -------------------------------

// in_place not 0 changes dst and returns it; 0 returns a changed copy of dst
// that the caller owns. Null when the arguments are rejected. The blends and
// masks take 24-bit DIBs.
DibBlock *DibBlt(DibBlock *dst, int x, int y, int width, int height, const DibBlock *src, int sx, int sy, int in_place);
DibBlock *DibMaskBlt(DibBlock *dst, int x, int y, int width, int height, const DibBlock *src, int sx, int sy,
                     const DibBlock *mask, int mx, int my, int in_place);
DibBlock *DibTranslucentBlt(DibBlock *dst, int x, int y, int width, int height, const DibBlock *src, int sx, int sy,
                            double alpha, int in_place);
DibBlock *DibTranslucentMaskBlt(DibBlock *dst, int x, int y, int width, int height, const DibBlock *src, int sx, int sy,
                                const DibBlock *mask, int mx, int my, double alpha, int in_place);
// Background (white when null), then layer 1 through alpha 1 over rectangle
// 1, then layer 2 through alpha 2 over rectangle 2. 0, or -1 when rejected.
int DIBTranslucentConpose(DibBlock *canvas, const DibBlock *background, const DibBlock *layer2, const DibBlock *layer1,
                          const DibBlock *alpha1, const DibBlock *alpha2, int x1, int y1, int w1, int h1, int x2,
                          int y2, int w2, int h2, int layer2_x, int layer2_y);
// The same over bitmaps; a new bitmap, or null.
QImage *DDBTranslucentConpose(const QImage *background, const QImage *layer2, const QImage *layer1,
                              const QImage *alpha1, const QImage *alpha2, int x1, int y1, int w1, int h1, int x2,
                              int y2, int w2, int h2, int layer2_x, int layer2_y);

// ---- Drawing and device bitmaps ------------------------------------------------

// Sizes of 0 stand for the DIB's own. Scan lines drawn, 0 on failure (no
// canvas, an inactive one, a raster operation the device cannot combine by).
int StretchDibBlt(qv::Canvas *dc, int x, int y, int width, int height, const DibBlock *dib, int sx, int sy, int sw,
                  int sh, std::uint32_t rop);
// Null source: the whole DIB; null destination: the source rectangle. The
// source's top counts rows from the top, as everywhere in the library.
int DrawDibitmap(qv::Canvas *dc, const DibBlock *dib, const qv::Rect *dst, const qv::Rect *src);
// Pixels of the transparent colour show what the device held.
int StretchTransparentDibBlt(qv::Canvas *dc, int x, int y, int width, int height, const DibBlock *dib, int sx, int sy,
                             int sw, int sh, std::uint32_t colour);
// The top-left pixel's colour is transparent where it runs from a row's ends.
int StretchTransparentDibBltEx(qv::Canvas *dc, int x, int y, int width, int height, const DibBlock *dib, int sx, int sy,
                               int sw, int sh);
// A bitmap's pixels as a 24-bit DIB (halftoned when the bitmap has 8 bits per
// pixel and a palette is given). dc is not used.
DibBlock *CreateDibFromDdb(qv::Canvas *dc, const QImage *bitmap, const DibPalette *palette);
// A 32-bit bitmap of the DIB's pixels. dc and palette are not used.
QImage *CreateDibToDdb(qv::Canvas *dc, const DibPalette *palette, const DibBlock *dib);

// ---- Loading, captures and BMP images ----------------------------------------

// BMP images: checked against the bytes present, adapted to the screen
// (halftoned 8-bit on an 8-bit screen, 24-bit on any other). Null on failure.
DibBlock *LoadDibToFile(const char *path);
DibBlock *LoadDibToMemory(const void *image, std::size_t length);
// A resource of type "DIB": module null means the program's embedded
// resources (":/DIB/<NAME>"), else a folder holding "DIB/<NAME>" files; the
// name is looked up in upper case (docs/qvdib.md).
DibBlock *LoadDibToResource(const char *module, const char *name);
DibPictureRecord *CreateResourceDibToHandle(const char *module, const char *name, DibPictureRecord *record);
std::int64_t GetDibToBitmapFileSize(const DibBlock *dib);
// 1 when the BMP image was written into the buffer, 0 when it does not fit.
int CreateBitmapFileImage(const DibBlock *dib, void *buffer, std::size_t buffer_size);
// The DIB redrawn through a screen-compatible bitmap.
DibBlock *CreateDibToDib(const DibBlock *dib);
// The device's area (pixels outside the device black), stretched to the new
// size; null when the device cannot be read back (qv::Canvas::read_pixels).
// dc null: the screen, where the windowing system lets the screen be read.
DibBlock *CreateDibToDc(qv::Canvas *dc, int x, int y, int width, int height, int new_width, int new_height);

// ---- Off-screen pixel maps -------------------------------------------------------

// A map compatible with dc (null: the screen), black; null on failure.
OffScreenPixelMap *CreateOffScreenPixelMap(qv::Canvas *dc, int width, int height, int monochrome);
int DeleteOffScreenPixelMap(OffScreenPixelMap *map);
// The canvas to draw on the map with; it stays the map's.
qv::Canvas *GetOffScreenPixelMapDC(OffScreenPixelMap *map);
QImage *GetOffScreenPixelMapBitmap(OffScreenPixelMap *map);
DibPalette *GetOffScreenPixelMapPalette(OffScreenPixelMap *map);
int GetOffScreenPixelMapWidth(const OffScreenPixelMap *map);
int GetOffScreenPixelMapHeight(const OffScreenPixelMap *map);
int GetOffScreenPixelMapBitCount(const OffScreenPixelMap *map);
int Clear1bitOffScreenPixelMap(OffScreenPixelMap *map);
// The pixels of a fresh snapshot of the whole map (slot 11), bottom-up.
unsigned char *GetOffScreenPixelMapBitPtr(OffScreenPixelMap *map);
// Saves the rectangle into slot 0 to 11: the slot number; 0 for a slot
// outside 0 to 11, for slot 10 during translucent drawing and when nothing
// could be saved.
int BackupPixelMap(OffScreenPixelMap *map, int x, int y, int width, int height, int slot);
// Draws the slot back where it was saved and frees it: 1, or 0.
int RestorePixelMap(OffScreenPixelMap *map, int slot);
int BeginTranslusentDraw(OffScreenPixelMap *map);
// Blends what was drawn since the begin with what the map held, inside the
// rectangle (null: the whole map) and ends the mode: 1; 0 without a begin,
// or when memory ran out (the drawing then stays as drawn).
int EndTranslusentDraw(OffScreenPixelMap *map, const qv::Rect *rect, double opacity, int blend);

} // extern "C"

#endif
