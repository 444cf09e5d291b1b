// The one Qt application of a test binary (the offscreen platform under
// CTest), shared by every folder's Qt tests and the benchmarks: a
// QApplication, so that painting and widget tests alike run on it.
#ifndef PLATFORM_TESTS_QT_TEST_APP_H
#define PLATFORM_TESTS_QT_TEST_APP_H

namespace qv::test {

// Makes the application on first use. It is never destroyed: tearing it
// down among the static destructors at exit crashes inside Qt, and the
// image registry and cached fonts live until exit.
void ensure_qt_app();

} // namespace qv::test

#endif
