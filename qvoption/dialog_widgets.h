// The small widget helpers the library's Qt windows share: the text
// crossing, buttons and labels named by their dialog ids. Header-only; files
// that include it compile with UTF-8 literals (ASCII only).
// Private to qvoption and its tests.
#ifndef QVOPTION_DIALOG_WIDGETS_H
#define QVOPTION_DIALOG_WIDGETS_H

#include "platform/qt_text.h"

#include <QLabel>
#include <QPushButton>

#include <string_view>

namespace qv::option {

inline QString q(std::string_view text) { return to_qstring(text); }

// The object name of a control: "c<dialog id>".
inline QString id_name(int id) { return QStringLiteral("c%1").arg(id); }

// A push button that is not a default button unless made one.
inline QPushButton *button(int id, std::string_view text)
{
    auto *b = new QPushButton(q(text));
    b->setObjectName(id_name(id));
    b->setAutoDefault(false);
    return b;
}

inline QLabel *label(std::string_view text)
{
    auto *l = new QLabel(q(text));
    l->setWordWrap(true);
    return l;
}

} // namespace qv::option

#endif
