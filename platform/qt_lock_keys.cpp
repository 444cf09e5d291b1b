// The lock keys read from the X server (XKB named indicators) through the
// application's X connection; nothing is opened of our own, so the read
// costs one round trip and follows the display the program runs on.
#include "platform/lock_keys.h"

#include <QGuiApplication>

#if QT_CONFIG(xcb) && defined(QV_HAVE_X11)
#include <X11/XKBlib.h>
#endif

namespace qv {

namespace {

#if QT_CONFIG(xcb) && defined(QV_HAVE_X11)
bool indicator(Display *display, const char *name)
{
    // Named, not by bit: the bits of the indicators differ between keymaps.
    const Atom atom = XInternAtom(display, name, True);
    Bool on = False;
    return atom != None && XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr) && on;
}
#endif

} // namespace

LockKeys lock_keys()
{
    LockKeys keys;
#if QT_CONFIG(xcb) && defined(QV_HAVE_X11)
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (Display *display = x11 ? x11->display() : nullptr) {
        keys.kana = indicator(display, "Kana");
        keys.caps = indicator(display, "Caps Lock");
        keys.num = indicator(display, "Num Lock");
        keys.scroll = indicator(display, "Scroll Lock");
    }
#endif
    return keys;
}

} // namespace qv
