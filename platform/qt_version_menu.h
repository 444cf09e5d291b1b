// The version box on a window's own menu: a right click anywhere on the
// window that no control takes opens a menu of one item, command 16, which
// shows the product and its version. A desktop's window menu cannot carry the
// item here, so each dialog program carries it itself. Link
// platform_qt_version_menu. GUI thread only.
#ifndef PLATFORM_QT_VERSION_MENU_H
#define PLATFORM_QT_VERSION_MENU_H

#include <string>

class QMenu;
class QWidget;

namespace qv {

// The texts of the menu item and of the box it opens, in CP932.
struct VersionBox {
    std::string item;
    std::string caption;
    std::string text;
};

// Gives `window` its menu and returns it (owned by the window). The window's
// context-menu policy becomes Qt::CustomContextMenu.
QMenu *add_version_menu(QWidget &window, VersionBox box);

} // namespace qv

#endif
