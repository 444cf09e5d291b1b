// The pictures of the main program (private to qvdesk): the toolbar's
// images, the frame icons, the cursor and the small bitmaps of the grids,
// drawn here and registered once in the image registry. ASCII only (Qt).
#ifndef QVDESK_RESOURCES_H
#define QVDESK_RESOURCES_H

#include <QIcon>
#include <QImage>

namespace qv::desk {

// Image index of toolbar 128 (16 x 15, in button order without separators).
QIcon toolbar_icon(int index);
// The icon of a frame kind (0: the main frame).
QIcon frame_icon(int kind);
// Bitmaps 143 to 147 (trend marks) and 237 to 245 (check icons) by id; a
// null image for another id.
QImage bitmap(int id);

} // namespace qv::desk

#endif
