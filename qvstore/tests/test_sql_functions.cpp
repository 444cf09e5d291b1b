// like, mid and clng on CP932, and the Access forms of the generated SQL
// (the rewrites) running on a real file.
#include "qvstore/sql_adapt.h"
#include "qvstore/sql_functions.h"
#include "qvstore/tests/test_db.h"

#include <sqlite3.h>

#include <string>

namespace {

// Checks like, mid and clng first as plain functions and then inside SQL statements, and checks
// the rewriting of Access forms as text. The plain tests need no database; the AccessSql fixture
// opens one, so there the functions and the rewrites work together on stored rows. Text is handled
// as CP932, where kanji and full-width kana take two bytes and the second may equal an ASCII
// letter or a wildcard. Matching byte by byte would fold 41 into 61 and so take ア for ヂ, which
// many of the cases are built to catch.
TEST(Cp932Like, Patterns)
{
    struct Case {
        const char *pattern;
        const char *text;
        bool match;
    } cases[] = {
        {"ア%", "ヂヂ", false}, // 83 41 against 83 61: trail bytes never fold
        {"ダ%", "アイ", false}, // 83 5F: a trail byte is no wildcard
        {"ア", "ヂ", false},
        {"阪%", "阪神", true},
        {"_神", "阪神", true}, // one character of two bytes
        {"__神", "阪神", false},
        {"%神", "阪神", true},
        {"ab%", "ABC", true}, // ASCII letters fold
        {"%a%", "xAy", true},
        {"a_c", "abc", true},
        {"a_c", "ac", false},
        {"ｱ%", "ｱｲ", true}, // half-width kana, one byte each
        {"ｱ%", "ｲｱ", false},
        {"%ab%cd", "xabyabcd", true},
        {"%ab%cd", "xabyabc", false},
        {"", "", true},
        {"%", "", true},
        {"_", "", false},
        {"05200212%", "052002120811", true},
        {"05200212%", "062002120811", false},
        // A class of one character is that character literally.
        {"[%]%", "%a", true},
        {"[%]%", "a%", false},
        {"%[_]%", "a_b", true},
        {"%[_]%", "ab", false},
        {"[[]x", "[x", true},
        {"[阪]神", "阪神", true},
        {"[ab]", "a", false}, // two characters are no class of ours: the bytes as they stand
        {"[ab]", "[ab]", true},
        {"a[", "a[", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qv::store::cp932_like(c.pattern, c.text), c.match) << c.pattern << " / " << c.text;
    EXPECT_TRUE(qv::store::cp932_like("100!%", "100%", "!"));
    // Without the escape the % would take the last 0 and the pattern would match.
    EXPECT_FALSE(qv::store::cp932_like("100!%", "1000", "!"));
    EXPECT_TRUE(qv::store::cp932_like("a阪_", "a_", "阪")); // a double-byte escape character
    // The underscore after the escape is literal; as a wildcard it would have matched the x.
    EXPECT_FALSE(qv::store::cp932_like("a阪_", "ax", "阪"));
}

// Positions count from 1, so start 3 and length 2 of ABCDEF give CD. A length of -1 means up to
// the end, and a start past the end gives an empty text rather than a failure.
TEST(AccessFunctions, MidAndClng)
{
    EXPECT_EQ(qv::store::access_mid("ABCDEF", 3, 2), "CD");
    EXPECT_EQ(qv::store::access_mid("ABCDEF", 5, -1), "EF");
    EXPECT_EQ(qv::store::access_mid("ABCDEF", 5, 10), "EF");
    EXPECT_EQ(qv::store::access_mid("ABCDEF", 7, 1), "");
    EXPECT_EQ(qv::store::access_mid("052002120811", 3, 8), "20021208");
    // Halves go to the even neighbour: 2.5 becomes 2, but 3.5 becomes 4. Text is read as far as it
    // is a number, so 12ab gives 12, and text without a leading number gives 0.
    struct Case {
        const char *text;
        int value;
    } cases[] = {{"12", 12}, {" 7 ", 7},   {"", 0},      {"   ", 0}, {"2.5", 2},
                 {"3.5", 4}, {"-2.5", -2}, {"12ab", 12}, {"abc", 0}, {"+08", 8}};
    for (const Case &c : cases) {
        // No case expects -99, so a call that reports success without writing a value is noticed.
        int v = -99;
        EXPECT_TRUE(qv::store::access_clng_text(c.text, &v)) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    int v;
    // One more than the largest 32-bit int.
    EXPECT_FALSE(qv::store::access_clng_text("2147483648", &v));
    // The range applies to the rounded value: 2147483647.4 rounds down to the largest int and is
    // still accepted.
    EXPECT_TRUE(qv::store::access_clng_number(2147483647.4, &v));
    EXPECT_FALSE(qv::store::access_clng_number(1e300, &v));
}

class AccessSql : public DbTest {};

// In CLng(7 / 2 * 2) the division must keep its fraction: 3.5 * 2 is 7, while the integer division
// of SQLite would give 6. Likewise '1' + '2' has to join the two texts to 12, where SQLite alone
// would add them to 3.
TEST_F(AccessSql, FunctionsInStatements)
{
    open_fresh();
    struct Case {
        const char *sql;
        const char *value;
    } cases[] = {
        {"select 'ヂx' like 'ア%'", "0"},
        {"select 'ABC' LIKE 'ab%'", "1"},
        {"select 'ABC' NOT LIKE 'ab%'", "0"},
        {"select '阪神' like '阪%'", "1"},
        {"select '100%' like '100!%' escape '!'", "1"},
        {"select Mid('ABCDEF', 3, 2)", "CD"},
        {"select mid('ABCDEF', 4)", "DEF"},
        {"select CLng(NULL)", "0"},
        {"select CLng('  ')", "0"},
        {"select CLng(2.5)", "2"},
        {"select CLng(Mid('000312', 3, 2))", "3"},
        {"select CLng(7 / 2 * 2)", "7"},
        {"select '1' + '2'", "12"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scalar(c.sql), c.value) << c.sql;
    // Position 0 is an error in a statement, not an empty text; scalar then has no value to
    // return, and the last error is the SQL one.
    EXPECT_EQ(scalar("select mid('abc', 0, 1)"), "<none>");
    EXPECT_EQ(QVB_GetLastError(), QVB_ERR_SQL);
    // Above the int range the statement fails instead of returning a wrapped number.
    EXPECT_EQ(scalar("select clng(3000000000)"), "<none>");
}

TEST_F(AccessSql, StoredNamesAreMatchedAsCp932)
{
    open_fresh();
    // The names differ in ways that bytes would hide: ア is 83 41 and ヂ 83 61, equal if letters
    // were folded, and the second byte of ダ is 5F, the underscore. Each one-character prefix must
    // therefore find just its own row, while イ at the end belongs to two.
    exec("insert into QVHORSE (UMACD, KBAMEI) values ('0000001', 'ヂヂ'), ('0000002', 'アイ'), "
         "('0000003', '阪神'), ('0000004', 'ダイ')");
    EXPECT_EQ(QVB_reccnt("kbamei+F=ア", 0), 1);
    EXPECT_EQ(QVB_reccnt("kbamei+F=ダ", 0), 1);
    EXPECT_EQ(QVB_reccnt("kbamei+F=阪", 0), 1);
    EXPECT_EQ(QVB_reccnt("kbamei+C=イ", 0), 2);
    EXPECT_EQ(QVB_reccnt("kbamei+W=_イ", 0), 2);
}

TEST_F(AccessSql, MeetingAndDayJoinedSelectTheRightMeetings)
{
    open_fresh();
    // Meeting and day joined give 0212, 0302, 0310 and 0401 for the codes starting with 05. From
    // 0302 on that makes three, and up to 0310 two; the fifth row has 0305 but another prefix.
    exec("insert into QVSEI1 (RACECD, KAI, KAISAI, NEGAHI) values "
         "('052002030201', '02', '12', 20020302), ('052002030901', '03', '02', 20020309), "
         "('052002031001', '03', '10', 20020310), ('052002040601', '04', '01', 20020406), "
         "('062002040601', '03', '05', 20020406)");
    // The AK operator: meeting number and day joined as one text.
    EXPECT_EQ(QVB_reccnt("racecd+F=05&kai+>>AK=0302", 4), 3);
    EXPECT_EQ(QVB_reccnt("racecd+F=05&kai+>>AK=0302&kai+<<AK=0310", 4), 2);
    // The meeting clause of the race search: year, meeting and day joined
    // by + and compared with a number.
    const char *clause = "select count(*) from QVSEI1 where ((((QVSEI1.RACECD)>='0520020101' AND "
                         "(QVSEI1.RACECD)<='0520021331') AND ((Mid(QVSEI1.RACECD,3,4)+(QVSEI1.KAI)+"
                         "(QVSEI1.KAISAI)>=20020302) AND (Mid(QVSEI1.RACECD,3,4)+(QVSEI1.KAI)+"
                         "(QVSEI1.KAISAI)<=20020401) )))";
    // The joined numbers are 20020212, 20020302, 20020310 and 20020401, and the last three lie
    // within the bounds. Adding instead of joining would give sums such as 2002 + 3 + 2 = 2007,
    // and no row would be found.
    EXPECT_EQ(count(clause), 3);
}

TEST_F(AccessSql, TextColumnAgainstANumberComparesNumerically)
{
    open_fresh();
    // The third value shows the difference: as text '10' sorts before '3' and would be counted, as
    // a number it is larger. The leading spaces do not hinder the cast.
    exec("insert into QVSEI2 (RACECD, UMACD, CYAKJUN) values ('052002120801', '0000001', ' 1'), "
         "('052002120801', '0000002', ' 2'), ('052002120801', '0000003', '10')");
    EXPECT_EQ(QVB_reccnt("racecd=052002120801&cyakjun+<<I=3", 8), 2);
    // The same comparison with the number on the left, which needs the cast on the other operand.
    EXPECT_EQ(count("select count(*) from QVSEI2 where 3 >= CYAKJUN"), 2);
    EXPECT_EQ(QVB_reccnt("cyakjun=10", 8), 1); // text against text stays text
}

TEST_F(AccessSql, PrefixLikeOnACodeUsesTheKey)
{
    open_fresh();
    // The last code is one digit short but still starts with the prefix, so it belongs to the
    // result; only the 0901 code falls outside it.
    exec("insert into QVSEI2 (RACECD, UMACD) values ('052002120801', '0000001'), ('052002120812', '0000002'), "
         "('052002120901', '0000003'), ('05200212080', '0000004')");
    EXPECT_EQ(QVB_reccnt("racecd+F=0520021208", 8), 3);
    sqlite3_stmt *st = nullptr;
    // The statement goes straight to sqlite3_prepare_v2 here, so the rewrite has to be applied by
    // hand.
    std::string sql = "EXPLAIN QUERY PLAN " + qv::store::adapt_access_sql("SELECT COUNT(*) FROM QVSEI2 WHERE "
                                                                          "RACECD Like '0520021208%'");
    ASSERT_EQ(sqlite3_prepare_v2(qv::store::db_handle(), sql.c_str(), -1, &st, nullptr), SQLITE_OK);
    std::string plan;
    // Column 3 of EXPLAIN QUERY PLAN holds the readable detail.
    while (sqlite3_step(st) == SQLITE_ROW)
        plan += reinterpret_cast<const char *>(sqlite3_column_text(st, 3));
    sqlite3_finalize(st);
    // SQLite writes SEARCH when it uses a key or an index and SCAN when it reads the whole table.
    EXPECT_NE(plan.find("SEARCH"), std::string::npos) << plan;
}

// No database is open here, so the column types the rewrites depend on are known without one: the
// text column CYAKJUN is cast before it meets a number, and the integer column NEGAHI is left
// alone.
TEST(SqlAdapt, Rewrites)
{
    // A prefix becomes a range whose upper bound has its last character raised by one: 0520021208
    // ends before 0520021209, ア before ィ, and a quote before the opening parenthesis that follows
    // it in ASCII. AB% must stay a like, because a range would miss names written with small
    // letters. The cases that stay as they are guard the meaning: an integer sum turned into a
    // join would give another value.
    struct Case {
        const char *name;
        const char *in;
        const char *out;
    } cases[] = {
        {"& joins", "select KAI & KAISAI from QVSEI1", "select KAI || KAISAI from QVSEI1"},
        {"& in a value", "select 'a&b' from T where X='&'", "select 'a&b' from T where X='&'"},
        {"AK condition", " WHERE KAI & KAISAI  >= '0302' ", " WHERE KAI || KAISAI  >= '0302' "},
        {"meeting clause", "(Mid(QVSEI1.RACECD,3,4)+(QVSEI1.KAI)+(QVSEI1.KAISAI)>=20020302)",
         "(CAST(Mid(QVSEI1.RACECD,3,4)||(QVSEI1.KAI)||(QVSEI1.KAISAI) AS NUMERIC)>=20020302)"},
        {"integer sum stays", "(((QVJOCKEY.HONSHOU)+(QVJOCKEY.HHONSHOU)) > 5)",
         "(((QVJOCKEY.HONSHOU)+(QVJOCKEY.HHONSHOU)) > 5)"},
        {"CLng sum stays", "CLng(Mid(QVHORSE.SRTOTAL, 1, 2))+CLng(Mid(QVHORSE.SLTOTAL, 1, 2))",
         "CLng(Mid(QVHORSE.SRTOTAL, 1, 2))+CLng(Mid(QVHORSE.SLTOTAL, 1, 2))"},
        {"numeric sum with a text stays", "1 + KAI + KAISAI", "1 + KAI + KAISAI"},
        {"text against number", "CYAKJUN <= 3", "CAST(CYAKJUN AS NUMERIC) <= 3"},
        {"number against text", "3 >= QVSEI2.CYAKJUN", "3 >= CAST(QVSEI2.CYAKJUN AS NUMERIC)"},
        {"negative number", "CYAKJUN > -1", "CAST(CYAKJUN AS NUMERIC) > -1"},
        {"integer column stays", "NEGAHI >= 20020101", "NEGAHI >= 20020101"},
        {"text against text stays", "RACECD='0520'", "RACECD='0520'"},
        {"unknown column stays", "X = 5", "X = 5"},
        {"division", "CLng((QVHORSE.SEINEN) / 10000)", "CLng((QVHORSE.SEINEN) *1.0/ 10000)"},
        {"prefix like", "WHERE RACECD Like '0520021208%'", "WHERE (RACECD >= '0520021208' AND RACECD < '0520021209')"},
        {"prefix like in parentheses", "((QVDEN2.RACECD Like '05200212%') OR x)",
         "(((QVDEN2.RACECD >= '05200212' AND QVDEN2.RACECD < '05200213')) OR x)"},
        {"prefix like of a name", "KBAMEI Like 'ア%'", "(KBAMEI >= 'ア' AND KBAMEI < 'ィ')"},
        {"letters fold: like stays", "KBAMEI Like 'AB%'", "KBAMEI Like 'AB%'"},
        {"not a prefix: like stays", "KBAMEI Like '%05'", "KBAMEI Like '%05'"},
        {"wildcard inside: like stays", "RACECD Like '05_2%'", "RACECD Like '05_2%'"},
        {"not like stays", "RACECD NOT Like '05%'", "RACECD NOT Like '05%'"},
        {"integer column: like stays", "NEGAHI Like '2002%'", "NEGAHI Like '2002%'"},
        {"joined operand: like stays", "KAI || KAISAI Like '03%'", "KAI || KAISAI Like '03%'"},
        {"escape: like stays", "RACECD Like '05%' ESCAPE '!'", "RACECD Like '05%' ESCAPE '!'"},
        {"quote in a prefix", "KBAMEI Like '1''%'", "(KBAMEI >= '1''' AND KBAMEI < '1(')"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qv::store::adapt_access_sql(c.in), c.out) << c.name;
}

} // namespace
