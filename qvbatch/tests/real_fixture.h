// The real races of ../shared/realdata registered once per test binary into a
// scratch installation (<dir>/dbf/zxdb.mdb beside <dir>/data/), opened through
// ZHorseDB, with the batch prediction's profile, one stored theory of items
// that read past runs, and the options a test sets (private to qvbatch's
// tests). Tests skip when the real data are absent.
#ifndef QVBATCH_TESTS_REAL_FIXTURE_H
#define QVBATCH_TESTS_REAL_FIXTURE_H

#include "platform/tests/scratch_dir.h"
#include "qvbase/qvbase.h"
#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/theory/ZTheories.h"
#include "qvmodel/theory/ZTheory.h"
#include "qvmodel/theory/ZTheoryResult.h"
#include "qvoption/qvoption.h"
#include "qvstore/qvstore.h"
#include "qvutil/qvutil.h"
#include "tools/datagen/datagen.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace batch_fixture {

namespace fs = std::filesystem;

inline std::string read_file(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Compares a text with a golden file of tests/data; QV_UPDATE_GOLDEN=1 writes
// the file instead.
inline void expect_golden(const std::string &text, const char *name)
{
    fs::path p = fs::path(QV_TEST_DATA_DIR) / name;
    if (getenv("QV_UPDATE_GOLDEN")) {
        std::ofstream(p, std::ios::binary) << text;
        return;
    }
    std::string want = read_file(p);
    EXPECT_EQ(text.size(), want.size()) << name;
    EXPECT_TRUE(text == want) << name << " differs from the golden file";
}

// Changes the options as the sheet would store them.
inline void set_options(const std::function<void(COptionProperty &)> &change)
{
    COptionProperty o(nullptr);
    change(o);
    o.RegOptionValue();
}

// Registers the real races into a scratch installation under a new folder
// (dir), writes the course names, opens db on it as the first instance of
// kind 4 and stores two theories of items that read past runs. False when
// the real data are absent or a step failed. Compiled as CP932
// (real_fixture.cpp), so that the Qt tests may use it too.
bool set_up_installation(fs::path &dir, ZHorseDB *&db);
// The options every test starts from: plain results, no mail, Direction 0,
// the default bet patterns.
void reset_options();

class RealBatch : public ::testing::Test {
protected:
    static inline fs::path dir;
    static inline bool ready = false;
    static inline ZHorseDB *db = nullptr;

    static void SetUpTestSuite() { ready = set_up_installation(dir, db); }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
        if (!dir.empty())
            fs::remove_all(dir);
    }
    void SetUp() override
    {
        if (!ready)
            GTEST_SKIP() << "the real data are absent";
        qv::set_today(20260425);
        reset_options();
    }
    void TearDown() override { qv::set_today(0); }
};

} // namespace batch_fixture

#endif
