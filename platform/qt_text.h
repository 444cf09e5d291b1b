// The Qt boundary: every CP932 text becomes a QString here and nowhere else.
#ifndef PLATFORM_QT_TEXT_H
#define PLATFORM_QT_TEXT_H

#include "qvutil/qvutil.h"

#include <QString>

#include <string>
#include <string_view>

namespace qv {

inline QString to_qstring(std::string_view cp932) { return QString::fromStdString(cp932_to_utf8(cp932)); }
inline std::string from_qstring(const QString &s) { return utf8_to_cp932(s.toStdString()); }

} // namespace qv

#endif
