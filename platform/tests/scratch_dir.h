// Scratch folders for tests: each a new folder of its own under the test
// framework's temporary folder (testing::TempDir(): TEST_TMPDIR, TMPDIR or
// /tmp), never under the current folder, so that a test binary run from the
// source tree leaves nothing in it. Whoever makes one removes it.
#ifndef PLATFORM_TESTS_SCRATCH_DIR_H
#define PLATFORM_TESTS_SCRATCH_DIR_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace qv::test {

// A new empty folder (mode 0700, made by mkdtemp) named prefix and six
// random characters, as an absolute path; empty when it cannot be made. The
// temporary folder is looked up once per process, so a fixture that points
// TMPDIR into its own scratch folder does not move the next one there.
inline std::filesystem::path scratch_dir(std::string_view prefix = "scratch")
{
    static const std::string base = ::testing::TempDir();
    std::string pattern = base + std::string(prefix) + "XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return {};
    return std::filesystem::absolute(pattern);
}

} // namespace qv::test

#endif
