// Pedigrees (kind 6): the root, the fourteen ancestors with their parent
// links, and the generation-rank rule between pedigrees sharing ancestors.
#include "qvstore/tests/import_test_util.h"

#include <cstring>
#include <map>

using namespace qv::test;
using qv::datagen::Record;

namespace {

// Entry e (0 F, 1 M, 2..5 grandparents, 6..13 great-grandparents): its code
// "A<e>" + the horse's last digits unless given in `codes`.
Record pedigree(const std::string &horse, int mkdate, const std::map<int, std::string> &codes = {},
                const std::map<int, std::string> &names = {})
{
    Record r(6);
    r.text("umacd", horse).text("bamei", "馬" + horse.substr(5)).num("MKDATE", mkdate);
    for (int e = 0; e < 14; ++e) {
        auto c = codes.find(e);
        std::string code =
            c != codes.end() ? c->second : std::to_string(2000000 + 100 * std::stoi(horse.substr(4)) + e);
        auto n = names.find(e);
        std::string name = n != names.end() ? n->second : "祖先" + std::to_string(e);
        auto b = e < 2 ? r.block("parent", e) : r.block("ancestor", e - 2);
        b.text("YUNYUF", "1").text("UMACD", code).text("KBAMEI", name);
        if (e < 2)
            r.block("parent", e)
                .text("EBAMEI", "Latin " + std::to_string(e))
                .num("SEINEN", 1990 + e)
                .text("KEIROCD", "03")
                .text("BKESYCD", "01");
    }
    return r;
}

} // namespace

TEST_F(ImportTest, PedigreeRootAncestorsAndParentLinks)
{
    ASSERT_EQ(import(6, file("ped.qv2", {pedigree("1000001", 20030410)})), 0);
    EXPECT_EQ(cell("select FCODE || '/' || MCODE || '/' || MKDATE from QVPHORSE where UMACD='1000001'"),
              "2000100/2000101/20030410");
    EXPECT_EQ(count("QVPED"), 14);
    struct Case {
        const char *code;
        const char *query; // columns joined by '|', NULL shown as N
    } cases[] = {
        // F: the full entry, its parents FF and FM.
        {"2000100", "SEDCD|KBAMEI|EBAMEI|SEINEN|KEIROCD|BKESYCD|FCODE|MCODE|MKDATE"},
        // MM (grandparent): name and origin only, parents MMF and MMM.
        {"2000105", "SEDCD|KBAMEI|EBAMEI|SEINEN|KEIROCD|BKESYCD|FCODE|MCODE|MKDATE"},
        // MMM (great-grandparent): no parents.
        {"2000113", "SEDCD|KBAMEI|EBAMEI|SEINEN|KEIROCD|BKESYCD|FCODE|MCODE|MKDATE"},
    };
    std::string want[] = {"1|祖先0|Latin 0|1990|03|01|2000102|2000103|20030410",
                          "2|祖先5|N|0|N|N|2000112|2000113|20030410", "3|祖先13|N|0|N|N|N|N|20030410"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        std::string cols = cases[i].query, sql = "select ";
        for (std::size_t at = 0; at <= cols.size();) {
            std::size_t bar = cols.find('|', at);
            std::string c = cols.substr(at, bar - at);
            sql += (at ? " || '|' || " : "") + std::string("ifnull(") + c + ", 'N')";
            at = bar == std::string::npos ? cols.size() + 1 : bar + 1;
        }
        EXPECT_EQ(cell(sql + " from QVPED where UMACD='" + cases[i].code + "'"), want[i]) << cases[i].code;
    }
    // The pedigree query joins the root with all fourteen rows and the horse.
    exec("insert into QVHORSE (UMACD, KBAMEI, MKDATE) values ('1000001', '馬01', 20030410)");
    EXPECT_EQ(QVB_reccnt("umacd=1000001", 6), 1);
    EXPECT_EQ(calls.texts(), std::vector<std::string>{"血統情報処理..追加(馬01)"});
}

// A row written from a nearer generation is not overwritten from a farther
// one; within one generation the newer record wins.
TEST_F(ImportTest, PedigreeGenerationRankRule)
{
    struct Case {
        const char *name;
        int first_entry, then_entry; // where the shared ancestor stands in the two pedigrees
        int first_mkdate, then_mkdate;
        const char *sedcd, *kbamei; // the row afterwards
    } cases[] = {
        {"a sire met as a great-grandparent stays", 0, 6, 20030410, 20030411, "1", "一回目"},
        {"a great-grandparent met as a sire is replaced", 6, 0, 20030410, 20030409, "1", "二回目"},
        {"a sire met as a grandparent stays", 0, 2, 20030410, 20030411, "1", "一回目"},
        {"a great-grandparent met as a grandparent is replaced", 13, 5, 20030410, 20030409, "2", "二回目"},
        {"a grandparent met as a great-grandparent stays", 3, 9, 20030410, 20030411, "2", "一回目"},
        {"a grandparent again, newer: replaced", 3, 4, 20030410, 20030411, "2", "二回目"},
        {"a grandparent again, older: kept", 3, 4, 20030410, 20030409, "2", "一回目"},
        {"a great-grandparent again, equal: replaced", 7, 12, 20030410, 20030410, "3", "二回目"},
    };
    QVB_SetUpdateAnswer(on_answer); // ancestors never ask
    int n = 0;
    for (const Case &c : cases) {
        std::string shared = "30000" + std::to_string(10 + n++);
        std::string h1 = "10001" + std::to_string(10 + 2 * n), h2 = "10001" + std::to_string(11 + 2 * n);
        ASSERT_EQ(import(6, file("a.qv2", {pedigree(h1, c.first_mkdate, {{c.first_entry, shared}},
                                                    {{c.first_entry, "一回目"}})})),
                  0);
        ASSERT_EQ(import(6, file("b.qv2",
                                 {pedigree(h2, c.then_mkdate, {{c.then_entry, shared}}, {{c.then_entry, "二回目"}})})),
                  0);
        EXPECT_EQ(cell("select SEDCD || KBAMEI from QVPED where UMACD='" + shared + "'"),
                  std::string(c.sedcd) + c.kbamei)
            << c.name;
    }
    EXPECT_EQ(calls.questions, 0);
    // The sire replaced over a great-grandparent took the sire's details.
    EXPECT_EQ(cell("select ifnull(EBAMEI, 'N') || SEINEN from QVPED where UMACD='3000011'"), "Latin 01990");
}

TEST_F(ImportTest, NewerStoredRootSkipsTheWholePedigree)
{
    ASSERT_EQ(import(6, file("a.qv2", {pedigree("1000001", 20030410)})), 0);
    calls = Calls{};
    // An older record of the same horse with an ancestor new to the table.
    ASSERT_EQ(import(6, file("b.qv2", {pedigree("1000001", 20030401, {{13, "3999999"}})})), 0);
    EXPECT_EQ(calls.texts(), std::vector<std::string>{"血統情報処理..SKIP(馬01)"});
    EXPECT_EQ(count("QVPED"), 14);
    EXPECT_EQ(cell("select count(*) from QVPED where UMACD='3999999'"), "0");
}

// A blank ancestor code is an unknown ancestor: no row is stored for it,
// rather than one row with a blank code shared by every such entry.
TEST_F(ImportTest, BlankAncestorsAreNotStored)
{
    std::map<int, std::string> blanks;
    for (int e = 6; e < 14; ++e)
        blanks[e] = "";
    ASSERT_EQ(
        import(6, file("ped.qv2", {pedigree("1000001", 20030410, blanks), pedigree("1000002", 20030410, blanks)})), 0);
    EXPECT_EQ(count("QVPED"), 12);
    EXPECT_EQ(cell("select count(*) from QVPED where trim(UMACD) = ''"), "0");
    // The grandparents keep their links as the record gives them.
    EXPECT_EQ(cell("select FCODE from QVPED where UMACD='2000102'"), "       ");
}

using qv::store::imp::pedigree_decision;
using qv::store::imp::pedigree_probe_prepared;
using qv::store::imp::pedigree_probe_where;

// The rank rule by itself, then over a probe of the stored rows.
int decide_by_date(int incoming, int stored) { return incoming > stored ? 1 : 0; }

TEST_F(ImportTest, PedigreeDecisionTable)
{
    struct Case {
        int type, k, incoming, result;
    } cases[] = {
        {1, 2, 0, 1},  {1, 1, 1, 1}, {1, 1, -1, 0}, {2, 1, 1, 0},  {2, 2, 1, 1},  {2, 2, -1, 0},
        {2, 3, -1, 1}, {3, 2, 1, 0}, {3, 3, 1, 1},  {3, 4, -1, 0}, {4, 1, 1, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pedigree_decision(c.type, c.k, decide_by_date, 20020101 + c.incoming, 20020101), c.result)
            << "type " << c.type << " k " << c.k;

    exec("insert into QVPED (UMACD, SEDCD, MKDATE) values ('0000001', '2', 20020101)");
    QVHSTMT probe = nullptr;
    ASSERT_EQ(qv::store::db_prepare(&probe, "Select SEDCD,MKDATE from QVPED where UMACD=?"), 0);
    char code[8] = "0000001", first[2] = "";
    int ind = 0, mk = 0;
    qv::store::db_bind_text_param(probe, 1, code, &ind);
    qv::store::db_bind_text_column(probe, 1, first, sizeof first, nullptr);
    qv::store::db_bind_int_column(probe, 2, &mk, nullptr);
    // The stored values are read after the probe: k = 2 and its date decide.
    EXPECT_EQ(pedigree_probe_prepared(probe, 20020102, 2, first, &mk, decide_by_date), 1);
    EXPECT_EQ(pedigree_probe_prepared(probe, 20011231, 2, first, &mk, decide_by_date), 0);
    EXPECT_EQ(pedigree_probe_prepared(probe, 20020102, 3, first, &mk, decide_by_date), 0);
    std::strcpy(code, "0000002");
    EXPECT_EQ(pedigree_probe_prepared(probe, 20020102, 1, first, &mk, decide_by_date), 2);
    EXPECT_EQ(pedigree_probe_prepared(probe, 20020102, 7, first, &mk, decide_by_date), -1);
    qv::store::db_drop_statement(&probe);
    EXPECT_EQ(pedigree_probe_where("UMACD='0000001'", 20020102, 2, decide_by_date), 1);
    EXPECT_EQ(pedigree_probe_where("UMACD='0000009'", 20020102, 2, decide_by_date), -1);
}
