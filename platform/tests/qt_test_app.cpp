// Compiled with UTF-8 literals: QApplication pulls in <chrono>.
#include "platform/tests/qt_test_app.h"

#include <QApplication>

namespace qv::test {

void ensure_qt_app()
{
    static int argc = 1;
    static char name[] = "test";
    static char *argv[] = {name, nullptr};
    if (!qApp)
        new QApplication(argc, argv);
}

} // namespace qv::test
