// Fixtures of the qvmodel tests: hand-made records by field name, and a
// fresh installation per test (a dbf/ folder with the database file and its
// schema beside a data/ folder) opened through ZHorseDB.
#ifndef QVMODEL_TESTS_FIXTURE_H
#define QVMODEL_TESTS_FIXTURE_H

#include "qvbase/qvbase.h"
#include "qvmodel/ZHorseDB.h"
#include "qvstore/qvstore.h"
#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

namespace qv::test {

namespace fs = std::filesystem;

// A blank record of layout L with fields set by name.
template <class L> class Rec {
public:
    Rec() : bytes_(static_cast<std::size_t>(L::kSize), ' ') {}
    Rec(std::initializer_list<std::pair<qv::Field, std::string_view>> fields) : Rec()
    {
        for (const auto &f : fields)
            set(f.first, f.second);
    }
    Rec &set(qv::Field f, std::string_view value)
    {
        qv::Record(bytes_.data()).put(f, value);
        return *this;
    }
    char *data() { return bytes_.data(); }
    template <class T> const T *as() const { return reinterpret_cast<const T *>(bytes_.data()); }
    const std::string &bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// A record block of copies of the given records.
template <class L> qv::Block block_of(std::initializer_list<const Rec<L> *> records)
{
    qv::Block b = qv::Block::alloc(L::kSize, static_cast<int>(records.size()));
    int i = 0;
    for (const Rec<L> *r : records)
        std::copy_n(r->bytes().data(), L::kSize, b.record(i++));
    return b;
}

// Runs one statement and commits it.
inline void exec(const std::string &sql)
{
    QVHSTMT h = QVB_sqldirect_nofetch(sql.c_str());
    ASSERT_NE(h, nullptr) << sql;
    QVB_freehstmt(h);
    QVB_commit(1);
}

// Inserts one row: columns with their values as SQL literals ("'text'", "12").
inline void insert_row(const std::string &table, std::initializer_list<std::pair<const char *, std::string>> columns)
{
    std::string names, values;
    for (const auto &c : columns) {
        names += (names.empty() ? "" : ", ") + std::string(c.first);
        values += (values.empty() ? "" : ", ") + c.second;
    }
    exec("insert into " + table + " (" + names + ") values (" + values + ")");
}
// A text as an SQL literal.
inline std::string lit(std::string_view text) { return "'" + std::string(text) + "'"; }

// A scratch installation: <dir>/dbf/zxdb.mdb with every table, <dir>/data/.
class Installation : public ::testing::Test {
protected:
    std::string dir;
    ZHorseDB db;

    void SetUp() override
    {
        char tmpl[] = "instXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = (fs::current_path() / tmpl).string();
        fs::create_directory(dir + "/dbf");
        fs::create_directory(dir + "/data");
        std::string path = dir + "/dbf/zxdb.mdb";
        ASSERT_EQ(QVB_mk_DBfile(path.c_str()), 1);
        ASSERT_EQ(QVB_start(path.c_str()), 1);
        ASSERT_EQ(QVB_mk_table(), 1);
        QVB_end();
        qv::set_today(20021208);
    }
    void TearDown() override
    {
        db.term();
        set_locked(0);
        qv::set_today(0);
        fs::remove_all(dir);
    }
    std::string data_folder() const { return dir + "/data/"; }
    void open() { ASSERT_TRUE(db.init(data_folder())) << db.geterrorcode(); }
    // Reads the code masters again after a test stored some.
    static void reload_code_tables() { ASSERT_EQ(init_code_table(""), 0); }
};

} // namespace qv::test

#endif
