// The one Qt application of a test binary (the offscreen platform under CTest),
// shared by every folder's Qt tests and the benchmarks: a QApplication, so that
// painting and widget tests alike run on it.
//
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
