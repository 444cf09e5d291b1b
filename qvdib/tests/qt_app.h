// One QGuiApplication for a test program (the offscreen platform, set by
// CTest), made before the first test and deleted after the last.
#ifndef QVDIB_TESTS_QT_APP_H
#define QVDIB_TESTS_QT_APP_H

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace qv::test {

class QtApp : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "qvdib_test";
        static char *argv[] = {name, nullptr};
        app_ = new QGuiApplication(argc, argv);
    }
    void TearDown() override { delete app_; }

private:
    QGuiApplication *app_ = nullptr;
};

inline ::testing::Environment *const qt_app = ::testing::AddGlobalTestEnvironment(new QtApp);

} // namespace qv::test

#endif
