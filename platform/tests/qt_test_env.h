// For a test binary whose every test needs the Qt application: including
// this header makes it before the first test (qt_test_app.h).
#ifndef PLATFORM_TESTS_QT_TEST_ENV_H
#define PLATFORM_TESTS_QT_TEST_ENV_H

#include "platform/tests/qt_test_app.h"

#include <gtest/gtest.h>

namespace qv::test {

class QtAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ensure_qt_app(); }
};

inline ::testing::Environment *const qt_app_environment = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

} // namespace qv::test

#endif
