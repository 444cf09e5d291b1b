// The pictures of the main program (private to qvdesk): the toolbar's
// images, the frame icons, the link cursor and the small bitmaps of the
// grids, DIB resources of the program (qvdesk/resources/DIB), which the
// application registers once in the image registry. ASCII only (Qt).
#ifndef QVDESK_RESOURCES_H
#define QVDESK_RESOURCES_H

#include <QCursor>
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
// The image-registry ids of bitmaps 143 to 147 and 237 to 245 (marks[0] is
// 143, icons[0] 237), registered once per process.
struct RegisteredImages {
    int marks[5] = {};
    int icons[9] = {};
};
const RegisteredImages &registered_images();
// Cursor 142, the hand over a link.
QCursor link_cursor();

} // namespace qv::desk

#endif
