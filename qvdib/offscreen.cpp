// Off-screen pixel maps: an image with a painter and a canvas of its own,
// twelve backup slots and translucent drawing over one process-wide
// background bitmap.
#include "qvdib/qt_bridge.h"

#include "qvutil/boundary.h"
#include "platform/qt_canvas.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <memory>

struct OffScreenPixelMap {
    QImage *bitmap = nullptr;
    QPainter *painter = nullptr;
    qv::QtCanvas *dc = nullptr; // over painter
    DibPalette *palette = nullptr;
    int width = 0;
    int height = 0;
    int bit_count = 0;
    int device_bit_count = 0;
    struct Slot {
        bool in_use = false;
        DibBlock *dib = nullptr;
        int x = 0;
        int y = 0;
    } backups[12];
    // Slot 10 is in use as the mark of translucent drawing (it holds no DIB).
    bool translucent = false;

    OffScreenPixelMap() = default;
    OffScreenPixelMap(const OffScreenPixelMap &) = delete;
    OffScreenPixelMap &operator=(const OffScreenPixelMap &) = delete;
    ~OffScreenPixelMap()
    {
        delete dc;
        delete painter;
        delete bitmap;
        DeleteDibPalette(palette);
        for (auto &slot : backups)
            DestroyDib(slot.dib);
    }
};

namespace qv::dib {

namespace {

constexpr int slot_count = 12;
constexpr int translucent_slot = 10;
constexpr int snapshot_slot = 11;

// The background saved by BeginTranslusentDraw, shared by every map, and the
// number of live maps.
QImage *shared_bitmap = nullptr;
int live_maps = 0;

// Runs fn on a canvas over the map's painter with the caller's transform,
// clip and modes set aside, so that the library's own drawing lands 1:1.
template <typename Fn> void raw_draw(OffScreenPixelMap *map, Fn fn)
{
    QPainter *p = map->painter;
    p->save();
    p->resetTransform();
    p->setClipping(false);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->setOpacity(1.0);
    {
        qv::QtCanvas raw(*p);
        fn(raw);
    }
    p->restore();
}

// The map's pixels in the slots' format: 1-bit black and white for a
// monochrome map, halftoned 8-bit on a palette device, else 24-bit.
DibBlock *capture(const OffScreenPixelMap *map, const QRect &area)
{
    const QImage &image = *map->bitmap;
    if (map->bit_count == 1) {
        QRect r = area & image.rect();
        if (r.isEmpty())
            return nullptr;
        DibBlock *dib = CreateEmptyDib(r.width(), r.height(), 1, 2);
        if (!dib)
            return nullptr;
        colors(dib)[1] = RGBQUAD{255, 255, 255, 0};
        for (int y = 0; y < r.height(); ++y) {
            const uchar *s = image.constScanLine(r.y() + y);
            unsigned char *d = row(dib, y);
            for (int x = 0; x < r.width(); ++x) {
                int sx = r.x() + x;
                set_index(d, x, 1, (s[sx >> 3] >> (7 - (sx & 7))) & 1);
            }
        }
        return dib;
    }
    DibPtr dib(qimage_to_dib24(image, area));
    if (dib && map->palette)
        dib.reset(DibHalftoneDib(dib.get()));
    return dib.release();
}

void free_slot(OffScreenPixelMap::Slot &slot)
{
    DestroyDib(slot.dib);
    slot = OffScreenPixelMap::Slot{};
}

// A new map, or null when its bitmap cannot be made. A failure part way
// frees what was made.
OffScreenPixelMap *create_map(qv::Canvas *dc, int w, int h, int monochrome)
{
    auto map = std::make_unique<OffScreenPixelMap>();
    map->width = w;
    map->height = h;
    map->device_bit_count = device_bits(dc);
    if (map->device_bit_count == 8)
        map->palette = CreateDibToPalette24();
    // A map compatible with a monochrome device is monochrome as well.
    bool mono = monochrome == 1 || map->device_bit_count == 1;
    map->bit_count = mono ? 1 : map->device_bit_count;
    map->bitmap = new QImage(w, h, mono ? QImage::Format_Mono : QImage::Format_RGB32);
    if (map->bitmap->isNull())
        return nullptr; // no room for the pixels
    if (mono) {
        map->bitmap->setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        map->bitmap->fill(0);
    } else {
        map->bitmap->fill(Qt::black);
    }
    map->painter = new QPainter(map->bitmap);
    map->dc = new qv::QtCanvas(*map->painter);
    if (!shared_bitmap) {
        shared_bitmap = new QImage(640, 480, QImage::Format_RGB32);
        live_maps = 1;
    } else {
        ++live_maps;
    }
    return map.release();
}

} // namespace

const QImage *offscreen_shared_bitmap() { return shared_bitmap; }

} // namespace qv::dib

using namespace qv::dib;

extern "C" {

OffScreenPixelMap *CreateOffScreenPixelMap(qv::Canvas *dc, int w, int h, int monochrome)
{
    if (w <= 0 || h <= 0)
        return nullptr;
    return qv::no_throw([&] { return create_map(dc, w, h, monochrome); }, nullptr);
}

int DeleteOffScreenPixelMap(OffScreenPixelMap *map)
{
    if (!map)
        return 0;
    delete map;
    if (--live_maps <= 0) {
        delete shared_bitmap;
        shared_bitmap = nullptr;
        live_maps = 0;
    }
    return 1;
}

qv::Canvas *GetOffScreenPixelMapDC(OffScreenPixelMap *map) { return map ? map->dc : nullptr; }
QImage *GetOffScreenPixelMapBitmap(OffScreenPixelMap *map) { return map ? map->bitmap : nullptr; }
DibPalette *GetOffScreenPixelMapPalette(OffScreenPixelMap *map) { return map ? map->palette : nullptr; }
int GetOffScreenPixelMapWidth(const OffScreenPixelMap *map) { return map ? map->width : 0; }
int GetOffScreenPixelMapHeight(const OffScreenPixelMap *map) { return map ? map->height : 0; }
int GetOffScreenPixelMapBitCount(const OffScreenPixelMap *map) { return map ? map->bit_count : 0; }

int Clear1bitOffScreenPixelMap(OffScreenPixelMap *map)
{
    if (!map)
        return 0;
    raw_draw(map, [map](qv::Canvas &c) { c.fill_rect({0, 0, map->width, map->height}, 0xFFFFFF); });
    return 1;
}

unsigned char *GetOffScreenPixelMapBitPtr(OffScreenPixelMap *map)
{
    if (!map)
        return nullptr;
    free_slot(map->backups[snapshot_slot]);
    if (BackupPixelMap(map, 0, 0, map->width, map->height, snapshot_slot) != snapshot_slot)
        return nullptr;
    return map->backups[snapshot_slot].dib->bits;
}

int BackupPixelMap(OffScreenPixelMap *map, int x, int y, int w, int h, int slot)
{
    if (!map || slot < 0 || slot >= slot_count || (slot == translucent_slot && map->translucent))
        return 0;
    if (x < 0 || y < 0 || w <= 0 || h <= 0)
        return 0;
    DibBlock *dib = qv::no_throw([&] { return capture(map, QRect(x, y, w, h)); }, nullptr);
    if (!dib)
        return 0;
    // A slot saved twice keeps the newer rectangle; the older one is freed.
    free_slot(map->backups[slot]);
    map->backups[slot] = OffScreenPixelMap::Slot{true, dib, x, y};
    return slot;
}

int RestorePixelMap(OffScreenPixelMap *map, int slot)
{
    if (!map || slot < 0 || slot >= slot_count || (slot == translucent_slot && map->translucent))
        return 0;
    OffScreenPixelMap::Slot &s = map->backups[slot];
    if (!s.in_use)
        return 0;
    bool drawn = qv::no_throw(
        [&] {
            raw_draw(map, [&s](qv::Canvas &c) { StretchDibBlt(&c, s.x, s.y, 0, 0, s.dib, 0, 0, 0, 0, DIB_SRCCOPY); });
            return true;
        },
        false);
    if (!drawn)
        return 0; // the slot keeps its picture for another try
    free_slot(s);
    return 1;
}

int BeginTranslusentDraw(OffScreenPixelMap *map)
{
    if (!map || map->bit_count == 1 || map->backups[translucent_slot].in_use || !shared_bitmap)
        return 0;
    // The shared bitmap grows to the largest map, so no background is lost.
    if (shared_bitmap->width() < map->width || shared_bitmap->height() < map->height) {
        bool grown = qv::no_throw(
            [&] {
                QImage larger(std::max(shared_bitmap->width(), map->width),
                              std::max(shared_bitmap->height(), map->height), QImage::Format_RGB32);
                if (larger.isNull())
                    return false;
                *shared_bitmap = std::move(larger);
                return true;
            },
            false);
        if (!grown)
            return 0;
    }
    const QImage &image = *map->bitmap;
    for (int y = 0; y < map->height; ++y)
        std::memcpy(shared_bitmap->scanLine(y), image.constScanLine(y), static_cast<std::size_t>(map->width) * 4);
    map->backups[translucent_slot] = OffScreenPixelMap::Slot{true, nullptr, 0, 0};
    map->translucent = true;
    return 1;
}

int EndTranslusentDraw(OffScreenPixelMap *map, const qv::Rect *rect, double opacity, int blend)
{
    if (!map || !map->translucent || !shared_bitmap)
        return 0;
    QRect whole(0, 0, map->width, map->height);
    QRect r = rect ? QRect(rect->left, rect->top, rect->width(), rect->height()) & whole : whole;
    // Without memory for the blend the drawing stays as drawn; the mode ends
    // either way.
    bool done = qv::no_throw(
        [&] {
            if (blend && !r.isEmpty()) {
                int d = blend_weight(1.0 - opacity);
                DibPtr drawn(capture(map, r));
                DibPtr saved(qimage_to_dib24(*shared_bitmap, r));
                if (saved && map->palette)
                    saved.reset(DibHalftoneDib(saved.get()));
                if (drawn && saved && blend_changed(drawn.get(), saved.get(), d))
                    raw_draw(map, [&](qv::Canvas &c) {
                        StretchDibBlt(&c, r.x(), r.y(), r.width(), r.height(), drawn.get(), 0, 0, 0, 0, DIB_SRCCOPY);
                    });
            }
            return true;
        },
        false);
    map->backups[translucent_slot] = OffScreenPixelMap::Slot{};
    map->translucent = false;
    return done ? 1 : 0;
}

} // extern "C"
