// Compiled with UTF-8 literals: QGuiApplication pulls in <chrono>.
#include "qt_test_app.h"

#include <QGuiApplication>

void ensure_qt_app()
{
    static int argc = 1;
    static char name[] = "test";
    static char *argv[] = {name, nullptr};
    if (!qGuiApp)
        new QGuiApplication(argc, argv);
}
