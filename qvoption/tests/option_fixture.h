// The fixtures of the options tests: a fresh settings folder for each test,
// the in-memory secret store, and a real database file of result years.
#ifndef QVOPTION_TESTS_OPTION_FIXTURE_H
#define QVOPTION_TESTS_OPTION_FIXTURE_H

#include "qvoption/qvoption.h"
#include "qvoption/state.h"

#include "platform/secret_store.h"
#include "platform/tests/scratch_dir.h"
#include "qvbase/qvbase.h"
#include "qvstore/qvstore.h"
#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace qv::test {

namespace fs = std::filesystem;

class OptionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = qv::test::scratch_dir("opt");
        ASSERT_FALSE(dir.empty());
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        qv::option::reset_state();
        qv::option::set_secret_store(&secrets);
    }
    void TearDown() override
    {
        qv::option::reset_state();
        fs::remove_all(dir);
    }

    // The host's profile and the two fixed keys as files.
    std::string host_file() const { return registry_file(qv::option::host_key()); }
    std::string marks_file() const { return registry_file("Sorahane\\Haruno\\qvdesk"); }
    std::string paper_file() const { return registry_file("Sorahane\\Haruno\\qvpaper"); }

    // A value as stored; "<missing>" when there is none.
    static std::string stored(const std::string &file, const char *section, const char *name)
    {
        char buf[4096];
        get_profile_string(section, name, "<missing>", buf, sizeof buf, file.c_str());
        return buf;
    }
    std::string option(const char *name) const { return stored(host_file(), "OPTION", name); }
    void store_option(const char *name, const std::string &value) const
    {
        write_profile_string("OPTION", name, value.c_str(), host_file().c_str());
    }
    static std::string read_all(const std::string &file)
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir;
    qv::MemorySecrets secrets;
};

// A real database file with the whole schema, open for the test.
class Database {
public:
    explicit Database(const fs::path &dir)
    {
        std::string path = (dir / "test.mdb").string();
        ok = QVB_mk_DBfile(path.c_str()) == 1 && QVB_start(path.c_str()) == 1 && QVB_mk_table() == 1;
    }
    ~Database() { QVB_end(); }
    // Runs one statement and commits it.
    bool exec(const std::string &sql)
    {
        QVHSTMT h = ok ? QVB_sqldirect_nofetch(sql.c_str()) : nullptr;
        bool done = h != nullptr;
        QVB_freehstmt(h);
        QVB_commit(1);
        return done;
    }
    bool ok = false;
};

// A database whose race results span the given years.
class YearsDatabase : public Database {
public:
    YearsDatabase(const fs::path &dir, int first, int last) : Database(dir)
    {
        ok = ok && exec("insert into QVYEAR (MINYEARSEI, MAXYEARSEI, MINYEARDEN, MAXYEARDEN) values (" +
                        std::to_string(first) + ", " + std::to_string(last) + ", 0, 0);");
    }
};

// The user's data folder, with the right to write it (this process is the
// first instance of the main program, its lock in a runtime folder of the
// test's own), and the ticket list loaded from it.
class UserDataTest : public OptionTest {
protected:
    void SetUp() override
    {
        OptionTest::SetUp();
        fs::create_directories(dir / "run");
        fs::permissions(dir / "run", fs::perms::owner_all, fs::perm_options::replace);
        setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
        ASSERT_EQ(find_prev_wnd(0), 0);
        data = (dir / "data").string() + "/";
        fs::create_directories(data);
        set_data_path(data.c_str());
        reinit_buy_ticket();
    }
    void TearDown() override
    {
        set_data_path("");
        reinit_buy_ticket();
        OptionTest::TearDown();
    }
    std::string data;
};

} // namespace qv::test

#endif
