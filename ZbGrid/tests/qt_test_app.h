// The one QApplication of a headless widget test, made on first use and
// never destroyed: tearing it down among the static destructors at exit
// crashes inside Qt.
#ifndef ZBGRID_TESTS_QT_TEST_APP_H
#define ZBGRID_TESTS_QT_TEST_APP_H

#include <QApplication>

inline QApplication &test_app()
{
    static int argc = 1;
    static char name[] = "zbgrid_test";
    static char *argv[] = {name, nullptr};
    static QApplication *app = qApp ? static_cast<QApplication *>(qApp) : new QApplication(argc, argv);
    return *app;
}

#endif
