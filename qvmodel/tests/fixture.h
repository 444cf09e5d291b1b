// Fixtures of the qvmodel tests: hand-made records by field name, and a
// fresh installation per test (a dbf/ folder with the database file and its
// schema beside a data/ folder) opened through ZHorseDB.
#ifndef QVMODEL_TESTS_FIXTURE_H
#define QVMODEL_TESTS_FIXTURE_H

#include "platform/tests/scratch_dir.h"
#include "qvbase/qvbase.h"
#include "qvmodel/objects/ZHorseDB.h"
#include "qvstore/qvstore.h"
#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <vector>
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

// A horse record with every text of its list row set.
inline Rec<base::rec::qvbumarec> sample_horse()
{
    using H = base::rec::qvbumarec;
    return {{H::UMACD, "1998101"},
            {H::KBAMEI, "サクラローレル"},
            {H::SEINEN, "19910408"},
            {H::KEIROCD, "03"},
            {H::SANTICD, "002"},
            {H::UMAKICD, "00"},
            {H::SEIBET, "0"},
            {H::NENREI, "7"},
            {H::FNAME, "Rainbow Quest"},
            {H::MNAME, "ローラローラ"},
            {H::MFNAME, "Saint Cyrien"},
            {H::MMNAME, "Bold Tactics"},
            {H::BANUSI, "さくらコマース"},
            {H::SEISAN, "谷岡牧場"},
            {H::KYUSYA, "境勝太郎"},
            {H::KYSYOZOK, "05"},
            {H::RTMKMM, "2"},
            {H::SYOKIN, "150000"},
            {H::SSYOKIN, "123456"},
            {H::HSYOKIN, "0"},
            {H::HSSYOKIN, "0"},
            {H::HUKASYO, "1005"},
            {H::TTOTAL, "05030210"},
            {H::OMOKOU, "1"},
            {H::DAKOU, "2"},
            {H::HOMOKOU, "3"},
            {H::HDKOU, " "}};
}

// Runs one statement and commits it.
inline void exec(const std::string &sql)
{
    QVHSTMT h = QVB_sqldirect_nofetch(sql.c_str());
    ASSERT_NE(h, nullptr) << sql;
    QVB_freehstmt(h);
    QVB_commit(1);
}

// Columns with their values as SQL literals ("'text'", "12").
using Columns = std::vector<std::pair<std::string, std::string>>;

// Inserts one row.
inline void insert_row(const std::string &table, const Columns &columns)
{
    std::string names, values;
    for (const auto &c : columns) {
        names += (names.empty() ? "" : ", ") + c.first;
        values += (values.empty() ? "" : ", ") + c.second;
    }
    exec("insert into " + table + " (" + names + ") values (" + values + ")");
}
// A text as an SQL literal.
inline std::string lit(std::string_view text) { return "'" + std::string(text) + "'"; }
// The columns with the changes: a column given again takes its new value.
inline Columns with(Columns columns, const Columns &changes)
{
    for (const auto &c : changes) {
        auto at = std::find_if(columns.begin(), columns.end(), [&](const auto &x) { return x.first == c.first; });
        if (at == columns.end())
            columns.push_back(c);
        else
            at->second = c.second;
    }
    return columns;
}
// The race columns a race card and a race result share: 中山 2002-12-08
// race 11, 第47回 有馬記念, open, 定量, turf right-handed, 1600 m, the course's
// own time row, prize money, 3 runners.
inline Columns sample_race(const std::string &code)
{
    return {{"RACECD", lit(code)},
            {"NE", "2002"},
            {"GA", "12"},
            {"HI", "8"},
            {"KAI", lit("05")},
            {"BASYOCD", lit("05")},
            {"KAISAI", lit("08")},
            {"RACE", lit("11")},
            {"JUKAIS", "47"},
            {"TOKU15", lit("有馬記念")},
            {"NSEIGEN", lit("3")},
            {"JYOKEN1", lit("00004")},
            {"BEBAHN", lit("定量")},
            {"SHIBADA", lit("1")},
            {"USA", lit("0")},
            {"COURSE", lit("1")},
            {"KYORI", "1600"},
            {"CRNEGAHI", "19961222"},
            {"CRTIME", lit("1325")},
            {"CRKINRYO", "560"},
            {"CRKISYU", lit("武豊")},
            {"SHOKIN1", "180000000"},
            {"TOSU", "3"}};
}

// A test on 2002-12-08, the "today" the sample records' ages and periods
// are counted from.
struct Today : ::testing::Test {
    void SetUp() override { qv::set_today(20021208); }
    void TearDown() override { qv::set_today(0); }
};

// A scratch installation: <dir>/dbf/zxdb.mdb with every table, <dir>/data/.
class Installation : public ::testing::Test {
protected:
    std::string dir;
    ZHorseDB db;

    void SetUp() override
    {
        dir = qv::test::scratch_dir("inst").string();
        ASSERT_FALSE(dir.empty());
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
