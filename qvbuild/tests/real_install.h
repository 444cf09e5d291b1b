// The theory construction tests' installations: a scratch root (dbf/zxdb.mdb
// beside data/) with the first real race days of ../shared/realdata
// registered, or a generated decade; QV_ROOT, XDG_CONFIG_HOME and XDG_RUNTIME_DIR pointed into it.
// Compiled as CP932 (real_install.cpp) so that the Qt tests use it too.
// Private to qvbuild's tests.
#ifndef QVBUILD_TESTS_REAL_INSTALL_H
#define QVBUILD_TESTS_REAL_INSTALL_H

#include <filesystem>
#include <string>

namespace qvbuild_test {

// False when the real data are absent or a step failed. `last_day` gets
// the yyyymmdd of the last day registered (its horses have past runs on the
// days before).
bool make_real_install(const std::filesystem::path &root, int days, int &last_day);

// A generated decade in a scratch root set up as above: ten small seasons
// from 2010 (20 race days of one meeting of six races each, January to
// March, one population of horses), 1,200 races with results. False when a
// step failed.
bool make_decade_install(const std::filesystem::path &root);

} // namespace qvbuild_test

#endif
