// One QGuiApplication for the Qt tests of a binary (offscreen under CTest).
#ifndef PLATFORM_TESTS_QT_TEST_APP_H
#define PLATFORM_TESTS_QT_TEST_APP_H

// Creates the application on first use; it lives until exit.
void ensure_qt_app();

#endif
