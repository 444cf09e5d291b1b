// A fresh data folder for each test of the user files, with this process as
// the writer of the user files, and small file helpers.
#ifndef QVBASE_TESTS_USER_DATA_FIXTURE_H
#define QVBASE_TESTS_USER_DATA_FIXTURE_H

#include "qvbase/tests/fixture.h"
#include "platform/tests/scratch_dir.h"
#include "qvbase/userdata/instance.h"
#include "qvbase/qvbase.h"
#include "qvbase/state.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace user_data {

namespace fs = std::filesystem;

inline std::string read_all(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void write_all(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

using qv::test::record;

class DataFolder : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        dir = qv::test::scratch_dir("data").string();
        ASSERT_FALSE(dir.empty());
        qv::base::reset_state();
        set_data_path(dir.c_str());
        qvb_test_set_writer(1);
    }
    void TearDown() override
    {
        qvb_test_set_writer(0);
        qv::base::reset_state();
        fs::remove_all(dir);
    }
    std::string file(const std::string &name) const { return dir + "/" + name; }
};

} // namespace user_data

#endif
