// The Qt half of the window placement: a placement applied to a top-level
// QWidget, clamped to the screens present, and read back from one.
// ASCII only (Qt).
#include "platform/qt_placement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace qv {

namespace {

Rect from_qrect(const QRect &r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

} // namespace

std::vector<Rect> screen_work_areas()
{
    std::vector<Rect> areas;
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        areas.push_back(from_qrect(primary->availableGeometry()));
    for (QScreen *s : QGuiApplication::screens())
        if (s != primary)
            areas.push_back(from_qrect(s->availableGeometry()));
    return areas;
}

void apply_window_placement(QWidget &window, const WindowPlacement &placement, const std::vector<Rect> &screens)
{
    if (!placement.normal.empty()) {
        // The frame around the widget's geometry, known once it has been
        // shown: the whole window, title bar included, goes onto the screen.
        QRect inner = window.geometry(), outer = window.frameGeometry();
        int fl = inner.left() - outer.left(), ft = inner.top() - outer.top();
        int fr = outer.right() - inner.right(), fb = outer.bottom() - inner.bottom();
        const Rect &n = placement.normal;
        Rect framed = clamp_to_screens({n.left - fl, n.top - ft, n.right + fr, n.bottom + fb}, screens);
        window.setGeometry(framed.left + fl, framed.top + ft, framed.width() - fl - fr, framed.height() - ft - fb);
    }
    Qt::WindowStates state = window.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (placement.maximized())
        state |= Qt::WindowMaximized;
    window.setWindowState(state);
}

void apply_window_placement(QWidget &window, const WindowPlacement &placement)
{
    apply_window_placement(window, placement, screen_work_areas());
}

WindowPlacement window_placement(const QWidget &window)
{
    WindowPlacement p;
    bool maximized = window.isMaximized();
    p.flags = maximized ? kRestoreToMaximized : 0;
    p.show_cmd = window.isMinimized() ? kShowMinimized : maximized ? kShowMaximized : kShowNormal;
    QRect g = (maximized || window.isMinimized()) ? window.normalGeometry() : window.geometry();
    if (!g.isValid())
        g = window.geometry();
    p.normal = from_qrect(g);
    return p;
}

bool restore_window_placement(QWidget &window, const char *profile_file, const char *entry)
{
    WindowPlacement p;
    if (!LoadWindowPlacement(p, profile_file, entry))
        return false;
    apply_window_placement(window, p);
    return true;
}

bool store_window_placement(const QWidget &window, const char *profile_file, const char *entry)
{
    return SaveWindowPlacement(window_placement(window), profile_file, entry);
}

} // namespace qv
