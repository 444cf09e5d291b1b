// A fresh database file per test in a scratch folder of the test's working
// directory, connected with QVB_start and holding the whole schema.
#ifndef QVSTORE_TESTS_TEST_DB_H
#define QVSTORE_TESTS_TEST_DB_H

#include "platform/tests/scratch_dir.h"
#include "qvstore/db.h"
#include "qvstore/state.h"
#include "qvstore/qvstore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

class DbTest : public ::testing::Test {
protected:
    std::string dir;  // scratch folder
    std::string path; // the database file in it

    void SetUp() override
    {
        dir = qv::test::scratch_dir("db").string();
        ASSERT_FALSE(dir.empty());
        path = dir + "/zxdb.mdb";
        qv::store::reset_state();
    }
    void TearDown() override
    {
        qv::store::reset_state();
        std::system(("rm -rf '" + dir + "'").c_str());
    }

    // Creates the file with every table and connects (manual commit).
    void open_fresh()
    {
        ASSERT_EQ(QVB_mk_DBfile(path.c_str()), 1);
        ASSERT_EQ(QVB_start(path.c_str()), 1);
        ASSERT_EQ(QVB_mk_table(), 1);
    }

    // Runs a statement that must succeed (and frees it).
    void exec(const std::string &sql) { ASSERT_EQ(qv::store::db_exec_once(sql.c_str()), 0) << sql; }

    int count(const std::string &sql) { return QVB_reccnt_direct(sql.c_str()); }

    // The first column of the first row as text, "<none>" without a row.
    std::string scalar(const std::string &sql)
    {
        QVHSTMT h = QVB_sqldirect(sql.c_str());
        if (!h)
            return "<none>";
        char buf[256] = "";
        QVB_sqlgetdata(h, 1, buf, sizeof buf);
        QVB_freehstmt(h);
        return buf;
    }
};

#endif
