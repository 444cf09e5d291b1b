// The fixtures of the options tests: a fresh settings folder for each test,
// the in-memory secret store, and a real database file of result years.
#ifndef QVOPTION_TESTS_OPTION_FIXTURE_H
#define QVOPTION_TESTS_OPTION_FIXTURE_H

#include "qvoption/qvoption.h"
#include "qvoption/state.h"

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
        char tmpl[] = "optXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = fs::absolute(tmpl);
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
    qv::option::MemorySecrets secrets;
};

// A real database file whose race results span the given years.
class YearsDatabase {
public:
    YearsDatabase(const fs::path &dir, int first, int last)
    {
        std::string path = (dir / "years.mdb").string();
        ok = QVB_mk_DBfile(path.c_str()) == 1 && QVB_start(path.c_str()) == 1 && QVB_mk_table() == 1;
        std::string sql = "insert into QVYEAR (MINYEARSEI, MAXYEARSEI, MINYEARDEN, MAXYEARDEN) values (" +
                          std::to_string(first) + ", " + std::to_string(last) + ", 0, 0);";
        QVHSTMT h = ok ? QVB_sqldirect_nofetch(sql.c_str()) : nullptr;
        ok = h != nullptr;
        QVB_freehstmt(h);
        QVB_commit(1);
    }
    ~YearsDatabase() { QVB_end(); }
    bool ok = false;
};

} // namespace qv::test

#endif
