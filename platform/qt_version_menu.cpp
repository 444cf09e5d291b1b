// The version box on a window's own menu (platform/qt_version_menu.h).
#include "platform/qt_version_menu.h"

#include "platform/qt_text.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QWidget>

#include <utility>

namespace qv {

QMenu *add_version_menu(QWidget &window, VersionBox box)
{
    auto *menu = new QMenu(&window);
    QAction *about = menu->addAction(to_qstring(box.item));
    about->setData(16);
    QObject::connect(about, &QAction::triggered, &window,
                     [&window, caption = to_qstring(box.caption), text = to_qstring(box.text)] {
                         QMessageBox shown(QMessageBox::Information, caption, text, QMessageBox::Ok, &window);
                         shown.exec();
                     });
    // A right click that no child takes reaches the window as this signal.
    window.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&window, &QWidget::customContextMenuRequested, menu,
                     [&window, menu](const QPoint &at) { menu->popup(window.mapToGlobal(at)); });
    return menu;
}

} // namespace qv
