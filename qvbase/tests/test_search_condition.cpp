// The machinery of the entity searches: value lists as query-specification
// items, the clause texts, search-condition blocks and add_cmd, the year
// clause with the search start years, and the condition-search frame.
#include "qvbase/tests/search_fixture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using qv::test::Block;
using qv::test::exec;
using namespace qv::base;

// got is worked out while the list of cases is being built, so every conversion has already run
// before expect_texts compares the first one.
struct TextCase {
    const char *name;
    std::string got;
    std::string want;
};

void expect_texts(const std::vector<TextCase> &cases)
{
    for (const TextCase &c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;
}

// The helpers below hand over an empty string because the make_ functions write to an output
// argument. They turn that into a return value, so a case fits on one line.
std::string range(const char *list, const char *name, bool integer)
{
    std::string out;
    make_range_items(list, name, integer, out);
    return out;
}

std::string ages(const char *list, const char *name, int mode)
{
    std::string out;
    make_age_items(list, name, mode, out);
    return out;
}

std::string surface(const char *list)
{
    std::string out;
    make_surface_items(list, out);
    return out;
}

// Ages are turned into birth dates by counting back from today, so the expected texts hold only
// for 8 December 2002. TearDown takes the fixed day back, or it would stay set for later tests.
class Texts : public ::testing::Test {
protected:
    void SetUp() override { qv::set_today(20021208); }
    void TearDown() override { qv::set_today(0); }
};

TEST_F(Texts, ValueListsBecomeQuerySpecificationItems)
{
    expect_texts({
        {"integer alternatives and ranges", range("1:3-5:7+", "NAME", true),
         "NAME+I(=1&NAME+>>IO(=3&NAME+<<I)=5&NAME+>>IO)=7&"},
        {"one text value", range("2", "NAME", false), "NAME=2&"},
        {"text alternatives", range("0:1:2", "seibet", false), "seibet+(=0&seibet+O=1&seibet+O)=2&"},
        {"one range", range("2-3", "rtmkmm", false), "rtmkmm+>>(=2&rtmkmm+<<)=3&"},
        {"open range", range("08+", "keirocd", false), "keirocd+>>=08&"},
        {"one integer", range("15", "stotal", true), "stotal+I=15&"},
        {"empty items are skipped", range("1::2", "x", false), "x+(=1&x+O)=2&"},
        {"empty list", range("", "x", false), ""},
    });
}

// Modes 0 and 1 count the birth year as one, so age 3 in 2002 gives 2002 - 3 + 1 = 2000; mode 0
// fills the year up to eight digits for its bounds, mode 1 does not. Mode 2 counts full years to
// the day: 21-25 is born up to 19811208 and after 19761208, because 26 is reached on that last
// date.
TEST_F(Texts, AgesBecomeBirthDateItemsOnAFixedToday)
{
    expect_texts({
        {"mode 0 single", ages("3", "seinen", 0), "seinen+F=2000&"},
        {"mode 0 open", ages("10+", "seinen", 0), "seinen+<<I=19939999&"},
        {"mode 0 range", ages("3-4", "seinen", 0), "seinen+<<I(=20009999&seinen+>>I)=19990000&"},
        {"mode 0 several", ages("3:10+", "seinen", 0), "seinen+F(=2000&seinen+<<IO)=19939999&"},
        {"mode 1 single", ages("7", "seinen", 1), "seinen+I=1996&"},
        {"mode 1 open", ages("15+", "seinen", 1), "seinen+<<I=1988&"},
        {"mode 1 range", ages("7-8", "seinen", 1), "seinen+<<I(=1996&seinen+>>I)=1995&"},
        {"mode 2 range", ages("21-25", "senegahi", 2), "senegahi+<<I(=19811208&senegahi+>I)=19761208&"},
        {"mode 2 single", ages("30", "senegahi", 2), "senegahi+<<I(=19721208&senegahi+>I)=19711208&"},
        {"mode 2 open", ages("41+", "senegahi", 2), "senegahi+<<I=19611208&"},
        {"mode 2 several", ages("0-20:41+", "senegahi", 2),
         "senegahi+<<I((=20021208&senegahi+>I)=19811208&senegahi+<<IO)=19611208&"},
    });
}

// hirsyo tells obstacle from flat races, and shibada is asked only together with hirsyo=0. For
// "0:2" the items read as ((hirsyo 0 and shibada 0) or hirsyo 1), so the inner brackets must hold
// the flat pair together.
TEST_F(Texts, SurfacesBecomeRaceItems)
{
    expect_texts({
        {"obstacle", surface("2"), "hirsyo=1&"},
        {"flat and obstacle", surface("0:2"), "hirsyo+((=0&shibada+)=0&hirsyo+O)=1&"},
        {"one flat surface", surface("1"), "hirsyo=0&shibada=1&"},
        {"three", surface("0:1:2"), "hirsyo+((=0&shibada+)=0&hirsyo+O(=0&shibada+)=1&hirsyo+O)=1&"},
    });
}

TEST_F(Texts, NamesAndPatterns)
{
    std::string pattern = "ア*?イ";
    conv_wildcard(pattern);
    std::string lead_byte = "\x83*"; // a lead byte takes the next byte with it
    conv_wildcard(lead_byte);
    std::string items;
    // Each call adds its item to the end of the same string, so the expected text has the items in
    // the order of the calls: modes 4, 2, 3 and 1. Only the pattern of mode 4 has its wildcards
    // converted.
    make_match_item("ア*", "kbamei", 4, items);
    make_match_item("ア", "kbamei", 2, items);
    make_match_item("ア", "kbamei", 3, items);
    make_match_item("ア", "kbamei", 1, items);
    // The mode numbers mean the same for name_clause: 1 starts, 2 ends, 3 equals, 4 is a pattern.
    // The column is passed with one bracket still open, and name_clause closes it. A quote in the
    // name must be doubled in its text, or it would end the SQL literal early.
    expect_texts({
        {"wildcards", pattern, "ア%_イ"},
        {"after a lead byte", lead_byte, "\x83*"},
        {"match items", items, "kbamei+W=ア%&kbamei+R=ア&kbamei=ア&kbamei+F=ア&"},
        {"quotes doubled", qv::sql_literal("A'B''"), "'A''B'''''"},
        {"quote after a lead byte stays one", qv::sql_literal("\x83\x41'"), "'\x83\x41'''"},
        {"name clause starts", name_clause("((T.C)", "A'B", 1), "((T.C) Like 'A''B%')"},
        {"name clause ends", name_clause("((T.C)", "AB", 2), "((T.C) Like '%AB')"},
        {"name clause equals", name_clause("((T.C)", "AB", 3), "((T.C) = 'AB')"},
        {"name clause pattern", name_clause("((T.C)", "A*B?", 4), "((T.C) Like 'A%B_')"},
        {"name item keeps - + :",
         [] {
             // In a value list the hyphen, plus and colon are separators. A name must pass through
             // unsplit, which is why it has a function of its own.
             std::string s;
             make_name_item("A-B+C:D", "banusi", s);
             return s;
         }(),
         "banusi=A-B+C:D&"},
    });
}

// The rewrite has to know whether it is inside quotes. In x='O''N&R'|y the doubled quote does not
// end the text, so the & stays and only the | behind the closing quote becomes OR.
TEST_F(Texts, AndOrRewriteSkipsQuotedTextAndDoubleByteCharacters)
{
    // "ポ" is 0x83 0x7C: its trail byte is a vertical bar.
    expect_texts({
        {"joins", conv_andor("(a&b|c)"), "(a AND b OR c)"},
        {"quoted & and |", conv_andor("(x='A&B|C')&y"), "(x='A&B|C') AND y"},
        {"doubled quote stays inside", conv_andor("x='O''N&R'|y"), "x='O''N&R' OR y"},
        {"trail byte", conv_andor("ポ|ポ"), "ポ OR ポ"},
    });
}

TEST_F(Texts, ComparisonValuesCarryTheirOperatorLast)
{
    // The last character is taken off as the operator even when it is a digit: "500" gives = and
    // 50, and an explicit equals is written "500_". Of a list only the first item counts, so
    // "30+:40+" is at least 30.
    struct Case {
        const char *value;
        const char *op;
        int number;
    } cases[] = {
        {"500+", ">=", 500}, {"500-", "<=", 500}, {"500!", "<>", 500},   {"500_", "=", 500}, {"500>", ">", 500},
        {"500<", "<", 500},  {"500", "=", 50},    {"30+:40+", ">=", 30}, {"", "=", 0},
    };
    for (const Case &c : cases) {
        Comparison got = parse_comparison(c.value);
        EXPECT_STREQ(got.op, c.op) << c.value;
        EXPECT_EQ(got.number, c.number) << c.value;
    }
}

TEST_F(Texts, TheJoinClause)
{
    EXPECT_EQ(std::strlen(get_search_join()), 407u);
    // The leading blank matters because callers put the join straight behind a FROM that has no
    // blank of its own.
    EXPECT_EQ(get_search_join()[0], ' ');
}

TEST(ConditionBlocks, AddCmdJoinsFlagsAndTexts)
{
    struct Case {
        const char *name;
        const char *a, *b;
        const char *want;
    } cases[] = {
        {"both", "(A)", "(B)", "((A) AND (B))"},
        {"second empty", "(A)", "", "(A)"},
        {"first empty", "", "(B)", "(B)"},
        {"both empty", "", "", ""},
    };
    // The flags 1 and 4 are united to 5 even when a text is empty. The AND and the outer brackets
    // appear only when both sides have text; otherwise the one text is taken over unchanged.
    for (const Case &c : cases) {
        _tagSCMD *a = make_scmd(1, c.a), *b = make_scmd(4, c.b);
        _tagSCMD *joined = add_cmd(a, b);
        ASSERT_NE(joined, nullptr) << c.name;
        EXPECT_EQ(scmd_flags(joined), 5) << c.name;
        EXPECT_STREQ(scmd_text(joined), c.want) << c.name;
        // The size is the two text lengths plus a fixed 18 in all four cases, so it also covers an
        // AND that was not needed and cannot be used as the length of the joined text.
        EXPECT_EQ(get_rec_size(joined), static_cast<int>(std::strlen(c.a) + std::strlen(c.b)) + 18);
        EXPECT_STREQ(scmd_text(a), c.a) << "the inputs stay as they were";
        // add_cmd builds a new block and takes over neither input, so all three are released here.
        release_data(a);
        release_data(b);
        release_data(joined);
    }
    _tagSCMD *a = make_scmd(1, "(A)");
    // A missing second block gives no result, unlike a block with an empty text. The first block
    // still belongs to the caller.
    EXPECT_EQ(add_cmd(a, nullptr), nullptr);
    release_data(a);
}

class Years : public qv::test::Database {
protected:
    void SetUp() override
    {
        qv::test::Database::SetUp();
        // The years come after the base set-up and fix the limits that start years are held to:
        // 1998 at the bottom and 2002 at the top.
        qv::test::set_result_years(1998, 2002);
    }
    void TearDown() override { qv::test::Database::TearDown(); }
};

TEST_F(Years, StartYearsAreClampedToTheYearsWithResults)
{
    EXPECT_EQ(get_search_min_year(0), 2002) << "unset: the last year with results";
    set_search_min_year(0, 1990);
    EXPECT_EQ(get_search_min_year(0), 1998);
    set_search_min_year(1, 2010);
    EXPECT_EQ(get_search_min_year(1), 2002);
    set_search_min_year(2, 2000);
    EXPECT_EQ(get_search_min_year(2), 2000);
    // Kind 4 lies outside the range, so this call must change nothing: kind 3 still has its unset
    // value of 2002 afterwards.
    set_search_min_year(4, 2000);
    EXPECT_EQ(get_search_min_year(7), 1998) << "outside 0 to 3: the first year";
    EXPECT_EQ(get_search_min_year(3), 2002);
}

TEST_F(Years, TheYearClauseFollowsTheKindsOfTheBlock)
{
    // This must come before the start years are set. The flags are bits, 1 horse, 2 sire, 4 jockey
    // and 8 stable, so 5 is horse and jockey.
    EXPECT_EQ(make_year_clause(1, 5), " ((QVSEI2.NEGAHI)>=20020101 AND (QVSEI2.NEGAHI)<=20021231)")
        << "unset start years cover the last year only";
    // The start years are numbered 0 horse, 1 sire, 2 jockey and 3 stable, which stays unset at
    // 2002. The latest start among the kinds in the block wins: horse 1999 and jockey 2000 give
    // 20000101, horse and stable give 20020101. The bit 0x10 for race conditions drops the clause
    // altogether.
    set_search_min_year(0, 1999);
    set_search_min_year(2, 2000);
    set_search_min_year(1, 2001);
    expect_texts({
        {"horse and jockey: the later start year", make_year_clause(1, 5),
         " ((QVSEI2.NEGAHI)>=20000101 AND (QVSEI2.NEGAHI)<=20021231)"},
        {"horse and stable", make_year_clause(1, 9), " ((QVSEI2.NEGAHI)>=20020101 AND (QVSEI2.NEGAHI)<=20021231)"},
        {"horse with runner columns", make_year_clause(1, 0x21),
         " ((QVSEI2.NEGAHI)>=19990101 AND (QVSEI2.NEGAHI)<=20021231)"},
        {"own kind alone", make_year_clause(1, 1), ""},
        {"race conditions", make_year_clause(1, 0x31), ""},
        {"sire and horse", make_year_clause(2, 3), " ((QVSEI2.NEGAHI)>=20010101 AND (QVSEI2.NEGAHI)<=20021231)"},
    });
}

TEST_F(Years, ABlockOfOtherKindsWithoutTextGivesAnEmptyBlockWithoutQuerying)
{
    exec("drop table QVHORSE"); // any query would now fail
    _tagSCMD *block = make_scmd(5, "");
    Block found(get_uma2cmd_sp(block));
    // The search does not take over the condition block, so it is released here whatever was
    // found. No match is an empty block and not a null pointer.
    release_data(block);
    ASSERT_NE(found.get(), nullptr);
    EXPECT_EQ(found.count(), 0);
}

// Every row of a query, its columns joined by "|".
std::vector<std::string> rows_of(const std::string &sql)
{
    std::vector<std::string> rows;
    bool failed = false;
    // A null statement can mean a failure or a result without rows; the separate flag tells them
    // apart, and only the failure fails the test.
    qv::StatementPtr st = qv::base::run_sql(sql, &failed);
    EXPECT_FALSE(failed) << sql;
    if (!st)
        return rows;
    // Despite its name, the value returned here is used as the number of columns in a row.
    int columns = QVB_rowcount(st.get());
    std::vector<std::string> values;
    // read_row delivers a row and at the same time tells whether more follow, so the row is stored
    // before r is tested again. Leaving the loop at once on a nonzero r would lose the last row.
    for (int r = 0; r == 0;) {
        r = qv::base::read_row(st.get(), columns, values);
        EXPECT_GE(r, 0);
        std::string row;
        for (const std::string &v : values)
            row += v + "|";
        rows.push_back(row);
    }
    return rows;
}

TEST_F(Years, TheRunJoinMatchesTheNestedJoinRowForRow)
{
    using qv::test::insert;
    using qv::test::q;
    insert("QVSEI1", {{"RACECD", q("052002120801")}, {"NEGAHI", "20021208"}});
    insert("QVSEI1GCODE", {{"RACECD", q("052002120801")}, {"GRADE", q("A")}, {"GCODE", q("G1")}});
    insert("QVSEI1GCODE", {{"RACECD", q("052002120801")}, {"GRADE", q("B")}, {"GCODE", q("G2")}});
    insert("QVHORSE", {{"UMACD", q("0000001")}});
    insert("QVJOCKEY", {{"BKISYCD", q("00001")}});
    insert("QVSTABLE", {{"BKYUSCD", q("01001")}});
    insert("QVSIRE", {{"SYUBOCD", q("0000100")}});
    // A run with every record, one without horse, jockey, stable or sire, and
    // one whose race has no result row.
    insert("QVSEI2", {{"RACECD", q("052002120801")},
                      {"UMACD", q("0000001")},
                      {"BKISYCD", q("00001")},
                      {"BKYUSCD", q("01001")},
                      {"SYUBOCD", q("0000100")}});
    insert("QVSEI2", {{"RACECD", q("052002120801")},
                      {"UMACD", q("0000002")},
                      {"BKISYCD", q("00009")},
                      {"BKYUSCD", q("01009")},
                      {"SYUBOCD", q("0000900")}});
    insert("QVSEI2", {{"RACECD", q("052002120802")}, {"UMACD", q("0000001")}, {"BKISYCD", q("00001")}});
    const std::string columns =
        "SELECT QVSEI2.RACECD, QVSEI2.UMACD, QVSEI1.RACECD, QVJOCKEY.BKISYCD, QVSTABLE.BKYUSCD, "
        "QVHORSE.UMACD, QVSIRE.SYUBOCD, QVSEI1GCODE.GCODE, QVSEI1KEIKA.RACECD FROM";
    // Column 8 is the graded code. It is needed as the last sort key because the rows of one run
    // differ only there, and the two results are compared in order.
    const std::string order = " ORDER BY 1, 2, 8";
    std::vector<std::string> nested = rows_of(columns + get_search_join() + order);
    // The two runs of the first race appear once for each of its two codes, which makes four rows;
    // the run without a race row stays in through the left join as the fifth.
    EXPECT_EQ(nested.size(), 5u) << "two graded codes of the first race";
    EXPECT_EQ(rows_of(columns + search_join_sql() + order), nested);
}

TEST_F(Years, TheRunJoinTakesTheTablesTheConditionReads)
{
    using qv::base::rec::scmd;
    const std::string all = search_join_sql();
    // A table counts as read when its whole name stands in the text with a dot behind it, even
    // within a quoted value, or when a flag asks for it. XQVHORSE.A and QVSEI2.QVJOCKEY therefore
    // add nothing. QVSEI1KEIKA and QVSEI1GCODE bring QVSEI1 with them.
    struct Case {
        const char *text;
        int flags;
        JoinRows rows;
        const char *tables; // after QVSEI2, in the join's order
    } cases[] = {
        {"((QVSEI2.NENREI)=3)", scmd::kRunner, JoinRows::all, ""},
        {"((QVSEI1.KYORI)>=1600)", scmd::kRace, JoinRows::all, "QVSEI1"},
        {"((QVHORSE.KBAMEI) Like 'QVSIRE.%')", scmd::kHorse, JoinRows::distinct, "QVHORSE QVSIRE"},
        {"((XQVHORSE.A)=1) AND ((QVSEI2.QVJOCKEY)=1)", 0, JoinRows::all, ""},
        {"", scmd::kJockey | scmd::kStable, JoinRows::distinct, "QVJOCKEY QVSTABLE"},
        {"((QVSEI1KEIKA.AGA8)<>'')", 0, JoinRows::distinct, "QVSEI1 QVSEI1KEIKA"},
        {"((QVSEI1GCODE.GCODE)='G1')", 0, JoinRows::all, "QVSEI1 QVSEI1GCODE"},
        {"QVSEI1.A QVJOCKEY.A QVSTABLE.A QVHORSE.A QVSIRE.A QVSEI1GCODE.A QVSEI1KEIKA.A", 0, JoinRows::all,
         "QVSEI1 QVJOCKEY QVSTABLE QVHORSE QVSIRE QVSEI1GCODE QVSEI1KEIKA"},
    };
    for (const Case &c : cases) {
        std::string from = search_join_for(c.text, c.flags, c.rows);
        std::string tables;
        // The table name starts ten characters on, the length of "LEFT JOIN ", and ends at the
        // next blank. The names are collected in the order of the join, so the comparison checks
        // the order too.
        for (std::size_t at = from.find("LEFT JOIN "); at != std::string::npos; at = from.find("LEFT JOIN ", at + 1)) {
            std::size_t start = at + 10;
            tables += (tables.empty() ? "" : " ") + from.substr(start, from.find(' ', start) - start);
        }
        EXPECT_EQ(tables, c.tables) << c.text;
        EXPECT_EQ(from.rfind(" QVSEI2", 0), 0u) << c.text;
    }
    // A condition that reads every table must give the very text of the whole join, not merely one
    // with the same tables.
    EXPECT_EQ(search_join_for("QVSEI1.A QVJOCKEY.A QVSTABLE.A QVHORSE.A QVSIRE.A QVSEI1GCODE.A QVSEI1KEIKA.A", 0,
                              JoinRows::all),
              all);
}

// A race with two graded codes counts its runs twice over the whole join: a
// count over the tables the condition reads must too, and must not once no
// race has more than one.
TEST_F(Years, ARunCountOverTheTablesReadCountsAsTheWholeJoin)
{
    using qv::base::rec::scmd;
    using qv::test::insert;
    using qv::test::q;
    for (const char *race : {"052002120801", "052002120802"}) {
        insert("QVSEI1", {{"RACECD", q(race)}, {"NEGAHI", "20021208"}});
        for (const char *horse : {"0000001", "0000002", "0000003"})
            insert("QVSEI2", {{"RACECD", q(race)}, {"UMACD", q(horse)}, {"NEGAHI", "20021208"}});
    }
    // This run belongs to a race that is not in QVSEI1. It must still be counted, which makes 2 x
    // 3 + 1 = 7 runs.
    insert("QVSEI2", {{"RACECD", q("052002120803")}, {"UMACD", q("0000001")}, {"NEGAHI", "20021208"}});
    insert("QVSEI1GCODE", {{"RACECD", q("052002120801")}, {"GRADE", q("A")}, {"GCODE", q("G1")}});
    QVB_commit(1);
    const char *condition = "((QVSEI2.NEGAHI)=20021208)";
    auto count_over = [&](const std::string &from) {
        return QVB_reccnt_direct(("SELECT count(*) FROM" + from + " WHERE " + condition).c_str());
    };
    // With 0 as its second argument the search returns the count itself in place of a pointer. The
    // value is cast back to an integer and must never be released as a block.
    auto searched = [&] {
        qv::Block block(make_scmd(scmd::kRunner, condition));
        return static_cast<int>(
            reinterpret_cast<std::intptr_t>(get_race2cmd_sp2(reinterpret_cast<const _tagSCMD *>(block.get()), 0)));
    };
    // One code for a race does not multiply its runs, so the run table alone gives the right count
    // although all rows are asked for.
    EXPECT_EQ(search_join_for(condition, scmd::kRunner, JoinRows::all), " QVSEI2");
    EXPECT_EQ(count_over(search_join_sql()), 7);
    EXPECT_EQ(searched(), 7);

    // With a second code the three runs of the first race count twice: 3 x 2 + 3 + 1 = 10.
    insert("QVSEI1GCODE", {{"RACECD", q("052002120801")}, {"GRADE", q("B")}, {"GCODE", q("G2")}});
    // A graded row of no stored race multiplies nothing.
    insert("QVSEI1GCODE", {{"RACECD", q("000000000000")}, {"GRADE", q("A")}, {"GCODE", q("G1")}});
    insert("QVSEI1GCODE", {{"RACECD", q("000000000000")}, {"GRADE", q("B")}, {"GCODE", q("G2")}});
    QVB_commit(1);
    EXPECT_EQ(count_over(search_join_sql()), 10);
    EXPECT_EQ(searched(), 10);
    // When only distinct runs are wanted, the doubling does not matter and the graded table stays
    // out.
    EXPECT_EQ(search_join_for(condition, scmd::kRunner, JoinRows::distinct), " QVSEI2");
}

TEST_F(Years, TheQualifiedColumnListFollowsTheKinds)
{
    std::string horse = qualified_columns(0, "QVHORSE");
    EXPECT_EQ(horse.rfind("QVHORSE.UMACD,QVHORSE.KBAMEI,", 0), 0u);
    // The sixteen characters are the comma, the last column with its table name and the closing
    // blank.
    EXPECT_EQ(horse.substr(horse.size() - 16), ",QVHORSE.MKDATE ");
    struct Case {
        int kind;
        const char *table;
        int columns;
    } cases[] = {{0, "QVHORSE", 92}, {1, "QVSIRE", 53}, {2, "QVJOCKEY", 76}, {3, "QVSTABLE", 49}};
    // The kinds are plain numbers from 0 to 3 here, not the bits 1, 2, 4 and 8 of a condition
    // block.
    for (const Case &c : cases) {
        std::string list = qualified_columns(c.kind, c.table);
        EXPECT_EQ(static_cast<int>(std::count(list.begin(), list.end(), ',')) + 1, c.columns)
            << c.table << ": the column map has one row per column";
        // The only blank must be the closing one, so that the next SQL word can follow directly
        // and no column name carries a stray blank.
        EXPECT_EQ(list.find(' '), list.size() - 1) << list;
    }
}

} // namespace
