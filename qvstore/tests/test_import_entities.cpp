// Sires (kind 1), jockeys (kind 2) and stables (kind 3).
#include "qvstore/tests/import_test_util.h"

using namespace qv::test;
using qv::datagen::Record;

namespace {

// Builds a kind 1 record from its own code and name plus the code and name of its sire. Fields not
// set here stay blank, which the tests use: record b below gets no THBAMEI and must come back with
// an empty text.
Record sire(const char *code, const char *name, int mkdate, const char *sire_code, const char *sire_name)
{
    Record r(1);
    r.text("SYUBOCD", code)
        .text("TBAMEI", name)
        .num("MKDATE", mkdate)
        .text("TTUMACD", sire_code)
        .text("TTBAMEI", sire_name);
    return r;
}

} // namespace

TEST_F(ImportTest, SireRowAndItsNameLists)
{
    // Records a and b name the same sire code, 8000001, under two names, ソフ and ソフ別名. The list is
    // keyed by code and the first name wins, so the second spelling must leave no trace in
    // QVSFLIST.
    Record a = sire("9000001", "チチ", 20030410, "8000001", "ソフ");
    a.text("THUMACD", "8000002").text("THBAMEI", "ソボ").num("SEINEN", 1995).text("SSIBA", "0012000800050100");
    Record b = sire("9000002", "チチ二", 20030410, "8000001", "ソフ別名");
    b.text("THUMACD", "8000003");
    // A blank code of the sire's sire is listed once and matches later ones.
    Record c = sire("9000003", "チチ三", 20030410, "", "");
    // With c already listed under the blank code and an empty name, d repeats that code with the
    // name ナナシ. The blank code follows the same first-wins rule, so ナナシ must not appear.
    Record d = sire("9000004", "チチ四", 20030410, "", "ナナシ");
    ASSERT_EQ(import(1, file("sire.qv2", {a, b, c, d})), 0);

    EXPECT_EQ(count("QVSIRE"), 4);
    // In SQL a NULL operand makes the whole concatenation NULL, so this one comparison also shows
    // that none of the five columns is NULL.
    EXPECT_EQ(cell("select TBAMEI || SEINEN || TTUMACD || THBAMEI || SSIBA from QVSIRE where SYUBOCD='9000001'"),
              "チチ19958000001ソボ0012000800050100");
    // No NULL anywhere: empty texts are stored as empty texts.
    EXPECT_EQ(cell("select THBAMEI from QVSIRE where SYUBOCD='9000002'"), "");
    // Four records give two rows: 8000001 from a and b, and the blank code from c and d.
    EXPECT_EQ(cell("select count(*) from QVSFLIST"), "2");
    EXPECT_EQ(cell("select BAMEI from QVSFLIST where UMACD='8000001'"), "ソフ");
    // The blank code is stored at its full width of seven blanks, not as an empty text. Nothing
    // follows the bracket because c, which came first, had no name.
    EXPECT_EQ(cell("select '[' || UMACD || ']' || BAMEI from QVSFLIST where UMACD <> '8000001'"), "[       ]");
    // QVSMLIST: 8000002, 8000003 and the blank code of c and d.
    EXPECT_EQ(count("QVSMLIST"), 3);
    EXPECT_EQ(calls.texts()[1], "種牡馬情報処理..追加(チチ二)");

    // A stored sire that is newer: kept, its lists untouched.
    calls = Calls{};
    // 20030101 is before the stored 20030410, so the record is skipped. It brings a new sire code,
    // 8000099, so a list write made before the date check would raise QVSFLIST from 2 to 3.
    Record older = sire("9000001", "古い名", 20030101, "8000099", "新しい祖父");
    ASSERT_EQ(import(1, file("sire2.qv2", {older})), 0);
    EXPECT_EQ(calls.texts(), std::vector<std::string>{"種牡馬情報処理..SKIP(古い名)"});
    EXPECT_EQ(cell("select TBAMEI from QVSIRE where SYUBOCD='9000001'"), "チチ");
    EXPECT_EQ(count("QVSFLIST"), 2);
}

// Names and kana keep their inner blanks and lose only trailing ASCII
// blanks; the search copies lose every blank, ASCII or full-width.
TEST_F(ImportTest, SqueezedNamesAndStotalOfJockeysAndStables)
{
    // The blanks are chosen per field: KISYU ends in a full-width blank, which must survive, and
    // KANA in an ASCII blank, which must go.
    Record j(2);
    j.text("BKISYCD", "00123").text("KISYU", "武 豊　").text("KANA", "タケ　ユタカ ").num("MKDATE", 20030410);
    // STOTAL is the sum of the first five-digit groups of RTOTAL and HRTOTAL: 00012 and 00003 give
    // 15. The later groups do not count.
    j.text("RTOTAL", "00012000080000500100").text("HRTOTAL", "00003000010000000002");
    Record j2(2); // no stable, blank first groups
    j2.text("BKISYCD", "00124").text("KISYU", "横山典弘").text("BKKYUSCD", "01001").num("MKDATE", 20030410);
    Record s(3);
    s.text("BKYUSCD", "01001").text("KYUSYA", "藤沢 和雄").text("KANA", "フジサワ カズオ").num("MKDATE", 20030410);
    // A blank group counts as 0, so the stable's STOTAL is 100 + 0 = 100.
    s.text("RTOTAL", "00100000900008000700").text("HRTOTAL", "     ");
    ASSERT_EQ(import(2, file("ks.qv2", {j, j2})), 0);
    ASSERT_EQ(import(3, file("cs.qv2", {s})), 0);

    // Empty texts differ by table and column: a jockey's empty KYUSYA and BKYUSYA are NULL, while
    // his SKANA and the stable's BKYUSYA are empty texts. The queries run after the stable import,
    // so they also show that storing stable 01001 does not fill in the name for the jockey who
    // refers to it.
    struct Case {
        const char *query;
        std::optional<std::string> want;
    } cases[] = {
        {"select KISYU from QVJOCKEY where BKISYCD='00123'", "武 豊　"},
        {"select SKISYU from QVJOCKEY where BKISYCD='00123'", "武豊"},
        {"select KANA from QVJOCKEY where BKISYCD='00123'", "タケ　ユタカ"},
        {"select SKANA from QVJOCKEY where BKISYCD='00123'", "タケユタカ"},
        {"select STOTAL from QVJOCKEY where BKISYCD='00123'", "15"},
        {"select STOTAL from QVJOCKEY where BKISYCD='00124'", "0"},
        {"select KYUSYA from QVJOCKEY where BKISYCD='00124'", std::nullopt},
        {"select BKYUSYA from QVJOCKEY where BKISYCD='00124'", std::nullopt},
        {"select BKKYUSCD from QVJOCKEY where BKISYCD='00124'", "01001"},
        {"select SKANA from QVJOCKEY where BKISYCD='00124'", ""},
        {"select SKYUSYA from QVSTABLE", "藤沢和雄"},
        {"select SKANA from QVSTABLE", "フジサワカズオ"},
        {"select KYUSYA from QVSTABLE", "藤沢 和雄"},
        {"select BKYUSYA from QVSTABLE", ""},
        {"select STOTAL from QVSTABLE", "100"},
        {"select RTOTAL from QVSTABLE", "00100000900008000700"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cell(c.query), c.want) << c.query;
    // The progress text carries the name as stored, inner and full-width blanks included, not the
    // squeezed search copy.
    EXPECT_EQ(calls.texts(), (std::vector<std::string>{"騎手情報処理..追加(武 豊　)", "騎手情報処理..追加(横山典弘)",
                                                       "厩舎情報処理..追加(藤沢 和雄)"}));
}

// STOTAL is derived, so it must move together with its row. The date 20030409 leaves both name and
// total alone (新, 50), and 20030411 replaces both (最新, 60). Reading them in one concatenation
// catches a total updated without its row.
TEST_F(ImportTest, NewerStoredJockeyKeepsItsRowStotalIncluded)
{
    Record j(2);
    j.text("BKISYCD", "00123").text("KISYU", "新").text("RTOTAL", "00050").num("MKDATE", 20030410);
    ASSERT_EQ(import(2, file("a.qv2", {j})), 0);
    Record older(2);
    older.text("BKISYCD", "00123").text("KISYU", "旧").text("RTOTAL", "00001").num("MKDATE", 20030409);
    Record newer(2);
    newer.text("BKISYCD", "00123").text("KISYU", "最新").text("RTOTAL", "00060").num("MKDATE", 20030411);
    calls = Calls{};
    ASSERT_EQ(import(2, file("b.qv2", {older})), 0);
    EXPECT_EQ(cell("select KISYU || STOTAL from QVJOCKEY"), "新50");
    ASSERT_EQ(import(2, file("c.qv2", {newer})), 0);
    EXPECT_EQ(cell("select KISYU || STOTAL from QVJOCKEY"), "最新60");
    EXPECT_EQ(calls.texts(), (std::vector<std::string>{"騎手情報処理..SKIP(旧)", "騎手情報処理..置換(最新)"}));
}
