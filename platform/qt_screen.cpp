// What the canvas needs of the running application. Compiled with UTF-8
// literals (see qv_exec_charset_utf8): it holds no Japanese text.
#include "platform/qt_canvas.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace qv {

int screen_dpi_y()
{
    if (qGuiApp)
        if (QScreen *s = QGuiApplication::primaryScreen())
            return std::max(1, static_cast<int>(std::lround(s->logicalDotsPerInchY())));
    return 96;
}

} // namespace qv
