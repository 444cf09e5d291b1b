// A fresh database file with the whole schema for each test, a data folder
// beside it, and small helpers to fill tables with plain INSERTs.
#ifndef QVBASE_TESTS_FIXTURE_H
#define QVBASE_TESTS_FIXTURE_H

#include "qvbase/lookups/internal.h"
#include "platform/tests/scratch_dir.h"
#include "qvbase/state.h"
#include "qvstore/qvstore.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace qv::test {

namespace fs = std::filesystem;

// Runs one statement and commits it; fails the test when it fails.
inline void exec(const std::string &sql)
{
    QVHSTMT h = QVB_sqldirect_nofetch(sql.c_str());
    ASSERT_NE(h, nullptr) << sql;
    QVB_freehstmt(h);
    QVB_commit(1);
}

// The bytes of a record block's record i as a string.
inline std::string record(const void *block, int size, int i)
{
    return std::string(static_cast<const char *>(block) + static_cast<std::size_t>(i) * size,
                       static_cast<std::size_t>(size));
}

inline std::string field(const void *block, int size, int i, qv::base::rec::Field f)
{
    return record(block, size, i).substr(static_cast<std::size_t>(f.off), static_cast<std::size_t>(f.width));
}

// A block released at the end of the scope.
using Block = qv::Block;

class Database : public ::testing::Test {
protected:
    std::string dir, db_path;
    void SetUp() override
    {
        dir = qv::test::scratch_dir("db").string();
        ASSERT_FALSE(dir.empty());
        qv::base::reset_state();
        db_path = dir + "/test.mdb";
        fs::create_directory(dir + "/data");
        ASSERT_EQ(QVB_mk_DBfile(db_path.c_str()), 1);
        ASSERT_EQ(QVB_start(db_path.c_str()), 1);
        ASSERT_EQ(QVB_mk_table(), 1);
        set_data_path((dir + "/data/").c_str());
        qv::set_today(20021208);
    }
    void TearDown() override
    {
        qv::base::reset_state();
        qv::set_today(0);
        QVB_end();
        fs::remove_all(dir);
    }
    std::string data_file(const char *name) const { return dir + "/data/" + name; }
};

} // namespace qv::test

#endif
