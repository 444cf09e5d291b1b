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

class RealBatch : public ::testing::Test {
protected:
    static inline fs::path dir;
    static inline bool ready = false;
    static inline ZHorseDB *db = nullptr;

    static void SetUpTestSuite()
    {
        std::vector<fs::path> days = qv::datagen::real_race_days();
        if (days.empty())
            return;
        dir = qv::test::scratch_dir("realbatch");
        if (dir.empty())
            return;
        fs::create_directory(dir / "dbf");
        fs::create_directory(dir / "data");
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        std::string path = (dir / "dbf" / "zxdb.mdb").string();
        if (QVB_mk_DBfile(path.c_str()) != 1 || QVB_start(path.c_str()) != 1 || QVB_mk_table() != 1)
            return;
        // The courses of code table 5, which the course list shows.
        static const char *const places[] = {"京都", "阪神", "中京", "小倉", "東京",
                                             "中山", "福島", "新潟", "札幌", "函館"};
        for (int p = 0; p < 10; ++p) {
            std::string sql = qv::format("insert into QVBASYO (BASYOCD, NAIYO) values ('%02d', '%s')", p, places[p]);
            QVB_freehstmt(QVB_sqldirect_nofetch(sql.c_str()));
        }
        for (const fs::path &day : days) {
            for (auto [kind, member] :
                 {std::pair{QVB_DATA_RACE_CARD, "zol_den1.qv2"}, std::pair{QVB_DATA_RACE_CARD_RUNNER, "zol_den2.qv2"},
                  std::pair{QVB_DATA_RACE_RESULT, "zol_sei1.qv2"}, std::pair{QVB_DATA_RUNNER_RESULT, "zol_sei2.qv2"}}) {
                fs::path file = day / member;
                if (fs::exists(file) && QVB_register(kind, file.string().c_str(), nullptr, nullptr) != 0)
                    return;
            }
        }
        QVB_commit(1);
        QVB_end();
        if (find_prev_wnd(4) != 0)
            return;
        qv::option::set_host_key("Sorahane\\Fudo\\qvpredict");
        db = new ZHorseDB;
        if (!db->init((dir / "data").string() + "/"))
            return;
        init_code_table((dir / "data").string().c_str());
        ZTheories theories(db);
        ZTheory t;
        t.settitle("連対率と勝率");
        t.additem(12, 60, 0, 0);
        t.additem(13, 40, 0, 0);
        if (theories.store(&t) < 0)
            return;
        ZTheory u;
        u.settitle("勝率だけの理論");
        u.additem(13, 100, 0, 0);
        ready = theories.store(&u) > 0;
    }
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
        set_options([](COptionProperty &o) {
            o.m_UseResDetail = 0;
            std::memset(&o.m_OpMail, 0, sizeof o.m_OpMail);
            o.m_Direction = 0;
            ZTheoryResult::defaultoptions(o.m_KaimeNewt);
        });
    }
    void TearDown() override { qv::set_today(0); }
};

} // namespace batch_fixture

#endif
