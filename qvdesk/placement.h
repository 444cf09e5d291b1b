// The window placements of the main program (private to qvdesk): the main
// window's "WindowPos" and the command box's "EXCMD" in section "Settings"
// of the program's profile, read as exactly ten numbers, and their use on
// Qt windows. ASCII only (Qt).
#ifndef QVDESK_PLACEMENT_H
#define QVDESK_PLACEMENT_H

#include <QRect>

#include <optional>
#include <string>

class QWidget;

namespace qv::desk {

// The ten fields of a window placement, in the stored order.
struct Placement {
    int flags = 0;
    int show = 1; // 0 hide, 1 normal, 2 minimised, 3 maximised
    int min_x = -1, min_y = -1, max_x = -1, max_y = -1;
    int left = 0, top = 0, right = 0, bottom = 0;
};
inline constexpr int kShowHide = 0;
inline constexpr int kShowNormal = 1;
inline constexpr int kShowMinimized = 2;
inline constexpr int kShowMaximized = 3;
inline constexpr int kRestoreToMaximized = 2; // WPF_RESTORETOMAXIMIZED

// The placement stored under entry of the profile file, when its text gives
// exactly ten numbers; none otherwise.
std::optional<Placement> load_placement(const std::string &profile, const char *entry);
// Stores it; false when the profile cannot be written.
bool save_placement(const std::string &profile, const char *entry, const Placement &placement);

// The placement of a top-level window as it stands (its normal rectangle,
// the show command of its state).
Placement placement_of(const QWidget &window);
// Gives the window its normal rectangle from the placement, moved onto the
// screens present when it lies off them; does not show it.
void apply_placement(QWidget &window, const Placement &placement);
// The available area of the screens (their union).
QRect screens_area();

} // namespace qv::desk

#endif
