// The Qt half of the window placement (platform/placement.h): a placement
// applied to a top-level QWidget, clamped to the screens present, and read
// back from one. Link platform_qt_placement. GUI thread only.
#ifndef PLATFORM_QT_PLACEMENT_H
#define PLATFORM_QT_PLACEMENT_H

#include "platform/placement.h"

#include <vector>

class QWidget;

namespace qv {

// The work areas (available geometries) of the screens present, the
// primary one first.
std::vector<Rect> screen_work_areas();

// Applies `placement` to the top-level `window` without showing it: its
// normal rectangle (the widget's geometry) clamped to `screens` with
// clamp_to_screens, and the maximised state when the show command or the
// restore-to-maximised flag says so. A minimised or hidden placement comes
// back as a normal window; the minimised and maximised positions are not
// used. An empty rectangle leaves the geometry as it is.
void apply_window_placement(QWidget &window, const WindowPlacement &placement, const std::vector<Rect> &screens);
void apply_window_placement(QWidget &window, const WindowPlacement &placement); // the screens present

// The placement of `window` as it is now: its normal geometry (the one it
// comes back to from maximised), show command 3 and the restore-to-maximised
// flag when it is maximised, 2 when minimised, else 1; both positions -1.
WindowPlacement window_placement(const QWidget &window);

// LoadWindowPlacement (at least ten numbers) then apply_window_placement;
// false, and the window untouched, when no placement is stored.
bool restore_window_placement(QWidget &window, const char *profile_file, const char *entry = "WindowPos");
// SaveWindowPlacement of window_placement(window).
bool store_window_placement(const QWidget &window, const char *profile_file, const char *entry = "WindowPos");

} // namespace qv

#endif
