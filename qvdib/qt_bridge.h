// The crossing between DIBs and Qt images and devices; not for users.
// Private to qvdib and its tests.
#ifndef QVDIB_QT_BRIDGE_H
#define QVDIB_QT_BRIDGE_H

#include "qvdib/dib_internal.h"

#include <QImage>
#include <QRect>

namespace qv::dib {

// The DIB as a top-down 32-bit image; a null image when memory runs out.
QImage dib_to_qimage(const DibBlock *dib);
// The area (inside the image) as a 24-bit DIB; the image is only read, never
// copied, so a painter may stay active on it.
DibBlock *qimage_to_dib24(const QImage &image, const QRect &area);
inline DibBlock *qimage_to_dib24(const QImage &image) { return qimage_to_dib24(image, image.rect()); }

// Bits per pixel of a bitmap: 1 and 8 for monochrome and indexed images,
// else the screen's (a bitmap is compatible with the screen).
int bitmap_bits(const QImage &bitmap);

// The screen's area (x, y, width, height) as an image of that size. False
// when the windowing system does not let the screen be read.
bool read_screen(const QRect &area, QImage &out);

// The shared background bitmap of the pixel maps, for tests.
const QImage *offscreen_shared_bitmap();

} // namespace qv::dib

#endif
