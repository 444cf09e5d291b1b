// Test support of the print front end: a root folder per test binary with
// a generated season of race cards (two days, two meetings a day) and,
// when present, the real race days, opened through ZHorseDB, with the
// settings in a scratch XDG_CONFIG_HOME.
// Private to qvprint's tests.
#ifndef QVPRINT_TESTS_PRINT_FIXTURE_H
#define QVPRINT_TESTS_PRINT_FIXTURE_H

#include "qvmodel/objects/ZHorseDB.h"
#include "platform/tests/scratch_dir.h"
#include "tools/demo/desk_root.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace print_test {

namespace fs = std::filesystem;

class PrintDatabase {
public:
    explicit PrintDatabase(bool real_days, int season_days = 2)
    {
        dir_ = qv::test::scratch_dir("qvprint_db");
        qv::datagen::DeskRootOptions o;
        o.season_days = season_days;
        o.season_year = 2025;
        o.meetings_per_day = 2;
        o.races_per_meeting = 3;
        o.real_days = real_days;
        o.user_files = false;
        std::string error;
        ok_ = qv::datagen::make_desk_root(dir_ / "root", o, error);
        EXPECT_TRUE(ok_) << error;
        setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        if (ok_)
            ok_ = db_.init((dir_ / "root" / "data").string() + "/");
        EXPECT_TRUE(ok_) << db_.geterrmessage();
    }
    ~PrintDatabase()
    {
        db_.term();
        fs::remove_all(dir_);
    }
    bool ok() const { return ok_; }
    const fs::path &dir() const { return dir_; }

private:
    fs::path dir_;
    ZHorseDB db_;
    bool ok_ = false;
};

} // namespace print_test

#endif
