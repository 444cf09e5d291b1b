// The print command of the feature windows (private to qvdesk): a window's
// print text as lines of "ＭＳ ゴシック" at 7 points, as many a page as the
// printable height holds, then its grid's pages, the first on the last text
// page when it fits there. Plain C++ over the platform's print device.
#ifndef QVDESK_PRINT_VIEW_H
#define QVDESK_PRINT_VIEW_H

#include "platform/print_device.h"

#include <string>
#include <vector>

namespace qv::grid {
class GridModel;
}

namespace qv::desk {

// Prints on a device of the printer: the lines, then the grid (may be
// null), in colour when the device has more than one bit per pixel. The
// number of pages printed, or -1 when the device could not be opened,
// started or a page ended in error.
int print_view(qv::Printer &printer, const qv::PrintTarget &target, const std::string &document,
               const std::vector<std::string> &lines, qv::grid::GridModel *grid);

} // namespace qv::desk

#endif
