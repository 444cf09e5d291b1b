// Every query kind runs against the created schema: its SELECT and COUNT
// texts prepare, its column count is the one its records are laid out for,
// and every name it allows is a column the statement can test.
#include "qvstore/query_spec.h"
#include "qvstore/tests/test_db.h"

#include <map>
#include <string>

namespace {

using QueryKinds = DbTest;

// The number of columns of each data kind; a code-name kind has two.
const std::map<int, int> columns_of_kind = {
    {0, 92},  {1, 53},    {2, 76},  {3, 49},  {4, 99},  {5, 59},  {6, 52},  {7, 23},   {8, 109},
    {10, 23}, {12, 81},   {13, 3},  {14, 59}, {15, 81}, {113, 3}, {114, 3}, {200, 18}, {235, 10},
    {236, 7}, {237, 113}, {238, 4}, {239, 2}, {240, 1}, {241, 1}, {242, 2}, {243, 2},  {244, 11},
};

int prepared_columns(const std::string &sql)
{
    QVHSTMT h = nullptr;
    if (qv::store::db_prepare(&h, sql.c_str()) != 0)
        return -1;
    int n = qv::store::db_column_count(h);
    qv::store::db_drop_statement(&h);
    return n;
}

TEST_F(QueryKinds, EveryTextPreparesWithItsColumns)
{
    open_fresh();
    for (int kind : qv::store::query_kinds()) {
        auto it = columns_of_kind.find(kind);
        int want = it == columns_of_kind.end() ? 2 : it->second;
        EXPECT_EQ(prepared_columns(qv::store::select_text_of_kind(kind)), want) << "kind " << kind;
        if (const char *count = qv::store::count_text_of_kind(kind)) {
            EXPECT_EQ(prepared_columns(count), 1) << "count of kind " << kind;
            // A new file holds no row but the course rows every start adds.
            EXPECT_EQ(QVB_reccnt("", kind), kind == QVB_QUERY_PLACE_CODES ? 4 : 0) << "kind " << kind;
        }
    }
}

TEST_F(QueryKinds, EveryAllowedNameIsAColumn)
{
    open_fresh();
    for (int kind : qv::store::query_kinds())
        for (const std::string &name : qv::store::query_kind_names(kind)) {
            std::string spec = name + "=1&" + name + "+bo=a";
            char sql[qv::store::kQuerySqlRoom];
            ASSERT_GT(QVB_makesql(kind, spec.c_str(), sql, sizeof sql), 0) << kind << " " << name;
            EXPECT_GT(prepared_columns(sql), 0) << sql;
            EXPECT_EQ(QVB_reccnt(spec.c_str(), kind), 0) << kind << " " << name;
        }
}

TEST_F(QueryKinds, DamSireJoinReadsRunnersOfTheDamSire)
{
    open_fresh();
    exec(
        "insert into QVSEI2 (DATAFLG, RACECD, UMACD, SYUBOCD, NEGAHI) values "
        "('1', '052002120801', '0000001', '1000001', 20021208), ('1', '052002120801', '0000002', '1000002', 20021208)");
    exec("insert into QVHORSEFM (UMACD, MFCODE) values ('0000001', '2000001'), ('0000002', '2000002')");
    EXPECT_EQ(QVB_reccnt("mfcode=2000001&dataflg=1", 237), 1);
    char sql[qv::store::kQuerySqlRoom];
    ASSERT_GT(QVB_makesql(237, "mfcode=2000002&umacd+bo=a", sql, sizeof sql), 0);
    QVHSTMT h = QVB_sqldirect(sql);
    ASSERT_NE(h, nullptr);
    char buf[32] = "";
    int n = QVB_rowcount(h);
    EXPECT_EQ(QVB_sqlgetdata2(h, n, 3, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "0000002");
    EXPECT_EQ(QVB_sqlgetdata2(h, n, n, buf, sizeof buf), 1); // QVSEI2.SYUBOCD, the last
    EXPECT_STREQ(buf, "1000002");
    QVB_freehstmt(h);
}

} // namespace
