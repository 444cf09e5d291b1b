// The program's use of the window-placement codec: reading and writing the
// ten-field texts and putting them on Qt windows. The suite's shared codec
// was not in this tree yet when the main program was written, so these
// calls stand on qvutil's profile functions here; they are the one place to
// move onto the shared codec. ASCII only (Qt).
#include "qvdesk/placement.h"

#include "qvutil/qvutil.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace qv::desk {

namespace {

// Reads "%i" numbers joined by ":"; exactly ten, nothing after.
std::optional<Placement> parse(const char *text)
{
    int v[10];
    const char *p = text;
    for (int i = 0; i < 10; ++i) {
        char *end = nullptr;
        long n = std::strtol(p, &end, 0);
        if (end == p || n < -1000000 || n > 1000000)
            return std::nullopt;
        v[i] = static_cast<int>(n);
        p = end;
        if (i < 9) {
            if (*p != ':')
                return std::nullopt;
            ++p;
        }
    }
    if (*p != '\0')
        return std::nullopt;
    return Placement{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]};
}

} // namespace

std::optional<Placement> load_placement(const std::string &profile, const char *entry)
{
    char buffer[256] = {};
    get_profile_string("Settings", entry, "", buffer, sizeof buffer, profile.c_str());
    return parse(buffer);
}

bool save_placement(const std::string &profile, const char *entry, const Placement &p)
{
    std::string text = qv::format("%i:%i:%i:%i:%i:%i:%i:%i:%i:%i", p.flags, p.show, p.min_x, p.min_y, p.max_x, p.max_y,
                                  p.left, p.top, p.right, p.bottom);
    return write_profile_string("Settings", entry, text.c_str(), profile.c_str()) != 0;
}

QRect screens_area()
{
    QRect area;
    for (QScreen *s : QGuiApplication::screens())
        area |= s->availableGeometry();
    return area.isValid() ? area : QRect(0, 0, 1024, 768);
}

Placement placement_of(const QWidget &window)
{
    Placement p;
    const QRect r = window.isMaximized() || window.isMinimized() ? window.normalGeometry() : window.geometry();
    QRect normal = r.isValid() ? r : window.geometry();
    p.left = normal.left();
    p.top = normal.top();
    p.right = normal.left() + normal.width();
    p.bottom = normal.top() + normal.height();
    if (!window.isVisible())
        p.show = kShowHide;
    else if (window.isMinimized())
        p.show = kShowMinimized;
    else if (window.isMaximized())
        p.show = kShowMaximized;
    else
        p.show = kShowNormal;
    return p;
}

void apply_placement(QWidget &window, const Placement &p)
{
    const QRect area = screens_area();
    int w = std::max(100, std::min(p.right - p.left, area.width()));
    int h = std::max(80, std::min(p.bottom - p.top, area.height()));
    int x = p.left, y = p.top;
    // A window off every screen comes back onto the area.
    if (x + w > area.right() + 1)
        x = area.right() + 1 - w;
    if (y + h > area.bottom() + 1)
        y = area.bottom() + 1 - h;
    x = std::max(x, area.left());
    y = std::max(y, area.top());
    window.setGeometry(x, y, w, h);
}

} // namespace qv::desk
