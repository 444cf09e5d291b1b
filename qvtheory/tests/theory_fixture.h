// The theory editor's test fixture (header only): a scratch installation
// (root/dbf/zxdb.mdb with every table, root/data/), QV_ROOT and
// XDG_CONFIG_HOME pointed into it, a ZHorseDB opened over it, and theories
// stored through the real theory store.
#ifndef QVTHEORY_TESTS_THEORY_FIXTURE_H
#define QVTHEORY_TESTS_THEORY_FIXTURE_H

#include "platform/tests/scratch_dir.h"
#include "qvbase/qvbase.h"
#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/theory/ZTheories.h"
#include "qvstore/qvstore.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <initializer_list>
#include <string>

namespace qv::test {

// One item of a theory to store: number, weight and the two parameters.
struct Item {
    int no, weight, p1 = 0, p2 = 0;
};

class TheoryInstall : public ::testing::Test {
protected:
    std::filesystem::path root;
    ZHorseDB db;

    void SetUp() override
    {
        root = scratch_dir("theory");
        ASSERT_FALSE(root.empty());
        std::filesystem::create_directory(root / "dbf");
        std::filesystem::create_directory(root / "data");
        const std::string path = (root / "dbf" / "zxdb.mdb").string();
        ASSERT_EQ(QVB_mk_DBfile(path.c_str()), 1);
        ASSERT_EQ(QVB_start(path.c_str()), 1);
        ASSERT_EQ(QVB_mk_table(), 1);
        QVB_end();
        setenv("QV_ROOT", root.string().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").string().c_str(), 1);
        // Our own runtime folder: this process is the first editor there and
        // may write the user files.
        std::filesystem::create_directory(root / "run");
        std::filesystem::permissions(root / "run", std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", (root / "run").string().c_str(), 1);
    }
    // The single-instance test passed, as the program's start does.
    void claim() { ASSERT_EQ(find_prev_wnd(2), 0); }
    void TearDown() override
    {
        db.term();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::string data_folder() const { return (root / "data").string() + "/"; }
    void open()
    {
        claim();
        ASSERT_TRUE(db.init(data_folder())) << db.geterrorcode();
    }
    std::string file(const char *name) const { return (root / "data" / name).string(); }

    // Stores a theory; its code.
    int store(ZTheories &list, const char *title, std::initializer_list<Item> items)
    {
        ZTheory t;
        t.setcode(-1);
        t.settitle(title);
        for (const Item &i : items)
            t.additem(i.no, i.weight, i.p1, i.p2);
        return list.store(&t);
    }
};

} // namespace qv::test

#endif
