// The race detailed search: the condition texts of race search commands,
// the class and age-class definitions in memory and in SQL, runner results by
// class and the race code of an older key.
#include "qvbase/tests/race_fixture.h"

#include "qvbase/lookups/race_searches.h"

#include <set>
#include <string>
#include <vector>

namespace {

using qv::test::Block;
using namespace race_fixture;
using rr = qv::base::rec::racerhrec;

// The clause that TF=20020101&TT=20021231 produces. NEGAHI is compared as a number, so the bounds
// carry no quotes, unlike the code columns.
const std::string kYear2002 = "((QVSEI1.NEGAHI)>=20020101 AND (QVSEI1.NEGAHI)<=20021231)";

// One command with the exact text and flags it must give. The flags are 16 when the text reads
// QVSEI1 alone and 0x30 when an incident item (TK) also brings in QVSEI2, which tells the searches
// to run over the join.
struct TextCase {
    const char *name;
    const char *command;
    std::string text; // "(" first clause ... ")"
    int flags;
};

// The rest brings its own leading " AND "; an empty rest leaves the year clause in one pair of
// parentheses, which is the expected text for items that add nothing.
std::string with_year(const std::string &rest) { return "(" + kYear2002 + rest + ")"; }

// Expected text for a payout held in n numbered columns, where one column in range is enough. A
// column starts with the winning numbers and ends with the amount. For THAI, start 3 and width 6
// turn '01000990' into '000990'. The comparison is between strings, so lo and hi must be
// zero-padded to exactly width digits.
std::string payout(const char *column, int n, int start, int width, const char *lo, const char *hi)
{
    std::string out;
    for (int i = 1; i <= n; ++i) {
        // Mid counts from 1, so start 3 skips two characters.
        std::string part = "Mid((QVSEI1." + std::string(column) + std::to_string(i) + "), " + std::to_string(start) +
                           ", " + std::to_string(width) + ")";
        // Both bounds test the same column. Were they split over the OR, one column above lo and
        // another below hi would pass for a match.
        out += (i > 1 ? " OR " : "") + ("(" + part + ">='" + lo + "' AND " + part + "<='" + hi + "')");
    }
    return "(" + out + ")";
}

// The comparison is character by character, spacing included, so a change in the generated SQL
// shows up here even where its meaning stays the same.
TEST(RaceConditionText, ExactTexts)
{
    // KF=0520020301 reads as place 05, year 2002, meeting 03, day 01. The first pair of bounds
    // fixes place and year through the race code; the second compares year, KAI and KAISAI joined
    // into one number, 20020301. Two parentheses stay open on purpose: the cases close them, with
    // or without a race number in between.
    const std::string meeting = "(((((QVSEI1.RACECD)>='052002010100' AND (QVSEI1.RACECD)<='052002133199') AND "
                                "((Mid(QVSEI1.RACECD,3,4)+(QVSEI1.KAI)+(QVSEI1.KAISAI)>=20020301) AND "
                                "(Mid(QVSEI1.RACECD,3,4)+(QVSEI1.KAI)+(QVSEI1.KAISAI)<=20020508) ))";
    // A list may be written as a repeated key or with colons, and its codes come out sorted and
    // without duplicates. P=12 and P=15 both fall into the single clause for 10 and up. Class and
    // age lists become bit masks: A=1:3 is bits 1 and 3, so 2 | 8. A code out of range is dropped
    // while another code of the list remains valid, and half a pair of payout or distance bounds
    // adds no clause.
    const TextCase cases[] = {
        {"course and pace", "TF=20020101&TT=20021231&C=0&C=2&H=1",
         with_year(" AND (((QVSEI1.COURSE)='0') OR ((QVSEI1.COURSE)='2')) AND "
                   "((QVSEI1.PACE) IN ('1'))"),
         16},
        {"places 10 and up once", "TF=20020101&TT=20021231&P=3&P=12&P=15",
         with_year(" AND (((QVSEI1.BASYOCD)='03') OR ((QVSEI1.BASYOCD)>='10'))"), 16},
        {"places sorted, duplicates once", "TF=20020101&TT=20021231&P=05:04:05",
         with_year(" AND (((QVSEI1.BASYOCD)='04') OR ((QVSEI1.BASYOCD)='05'))"), 16},
        {"race number", "TF=20020101&TT=20021231&R=5", with_year(" AND ((QVSEI1.RACE)='05')"), 16},
        {"R=13 is races 9 to 11", "TF=20020101&TT=20021231&R=13",
         with_year(" AND ((QVSEI1.RACE)>='09'AND(QVSEI1.RACE)<='11')"), 16},
        {"R=14 is races 10 to 12", "TF=20020101&TT=20021231&R=14",
         with_year(" AND ((QVSEI1.RACE)>='10'AND(QVSEI1.RACE)<='12')"), 16},
        {"places and race number follow the dates, not the command order", "R=1&TF=20020101&P=1&TT=20021231",
         with_year(" AND (((QVSEI1.BASYOCD)='01')) AND ((QVSEI1.RACE)='01')"), 16},
        {"meeting range", "KF=0520020301&KT=0520020508", meeting + "))", 16},
        {"meeting range with race number", "KF=0520020301&KT=0020020508&R=11", meeting + " AND ((QVSEI1.RACE)='11')))",
         16},
        {"dates win over meetings", "KF=0520020301&KT=0520020508&TF=20020101&TT=20021231", with_year(""), 16},
        {"course 6 and up", "TF=20020101&TT=20021231&C=7", with_year(" AND (((QVSEI1.COURSE)>='6'))"), 16},
        {"out-of-range codes are dropped", "TF=20020101&TT=20021231&H=0:3", with_year(" AND ((QVSEI1.PACE) IN ('0'))"),
         16},
        {"weather, going, direction, inner/outer", "TF=20020101&TT=20021231&Z=5:1&J=3&MW=2&US=1",
         with_year(" AND ((QVSEI1.TENKI) IN ('1','5')) AND ((QVSEI1.BABA) IN ('3')) AND "
                   "((QVSEI1.USA) IN ('2')) AND ((QVSEI1.UTISOTO) IN ('1'))"),
         16},
        {"distance from the smaller", "TF=20020101&TT=20021231&DF=2000&DT=1200",
         with_year(" AND (((QVSEI1.KYORI)>=1200) AND ((QVSEI1.KYORI)<=2000))"), 16},
        {"distance without DT adds nothing", "TF=20020101&TT=20021231&DF=2000", with_year(""), 16},
        {"surfaces", "TF=20020101&TT=20021231&B=2:0",
         with_year(" AND ((((QVSEI1.HIRSYO)='0') AND ((QVSEI1.SHIBADA)='0')) OR "
                   "((QVSEI1.HIRSYO)='1'))"),
         16},
        {"runners", "TF=20020101&TT=20021231&TS=16:12", with_year(" AND ((QVSEI1.TOSU)=16)"), 16},
        {"win payout, bounds exchanged", "TF=20020101&TT=20021231&WF=2000&WT=1000",
         with_year(" AND " + payout("THAI", 3, 3, 6, "001000", "002000")), 16},
        {"place payout has five columns", "TF=20020101&TT=20021231&PF=100&PT=150",
         with_year(" AND " + payout("HHAI", 5, 3, 6, "000100", "000150")), 16},
        {"wide seven, exacta six, trio three", "TF=20020101&TT=20021231&IF=1&IT=2&UF=3&UT=4&SF=5&ST=6",
         with_year(" AND " + payout("WDUHAI", 7, 5, 7, "0000001", "0000002") + " AND " +
                   payout("UTANHAI", 6, 5, 7, "0000003", "0000004") + " AND " +
                   payout("TRENHAI", 3, 7, 7, "0000005", "0000006")),
         16},
        {"bracket quinella and quinella", "TF=20020101&TT=20021231&BF=1&BT=2&QF=3&QT=4",
         with_year(" AND " + payout("WHAI", 3, 3, 6, "000001", "000002") + " AND " +
                   payout("UHAI", 3, 5, 7, "0000003", "0000004")),
         16},
        {"a bound beyond the payout width means any", "TF=20020101&TT=20021231&WF=500&WT=99999999",
         with_year(" AND " + payout("THAI", 3, 3, 6, "000500", "999999")), 16},
        {"a payout bound alone adds nothing", "TF=20020101&TT=20021231&WF=500&QT=100&RRR=1", with_year(""), 16},
        {"incidents read runner columns", "TF=20020101&TT=20021231&TK=8&TK=3&TK=9",
         with_year(" AND (((QVSEI2.CYAKFUK)='32') OR ((QVSEI2.CYAKFUK)='35'))"), 0x30},
        {"incidents 1 and 2", "TF=20020101&TT=20021231&TK=1:2",
         with_year(" AND ((((QVSEI2.TUKA1)>=40)OR((QVSEI2.TUKA2)>=40)OR((QVSEI2.TUKA3)>=40)OR"
                   "((QVSEI2.TUKA4)>=40)) OR (((QVSEI2.GATE)>0)AND((QVSEI2.UMABAN)<(QVSEI2.GATE))))"),
         0x30},
        {"class 0 is no class", "TF=20020101&TT=20021231&L=0:9",
         with_year(" AND " + qv::base::race_class_sql("QVSEI1", 1u << 9)), 16},
        {"age classes", "TF=20020101&TT=20021231&A=1:3",
         with_year(" AND " + qv::base::race_age_class_sql("QVSEI1", 2 | 8)), 16},
    };
    for (const TextCase &c : cases) {
        // Set afresh for each case, so a value left by an earlier command cannot satisfy the
        // check.
        int flags = 0;
        std::optional<std::string> text = qv::base::race_condition_text(c.command, &flags);
        // Stops the test before the empty optional would be dereferenced below.
        ASSERT_TRUE(text.has_value()) << c.name;
        EXPECT_EQ(*text, c.text) << c.name;
        EXPECT_EQ(flags, c.flags) << c.name;
    }
}

// A refused command yields no text at all, not a wider condition. A list whose codes are all out
// of range is refused, because dropping the clause would select every race of the period.
TEST(RaceConditionText, RefusedCommands)
{
    // Values are checked as a whole before they enter the text: 2000m, 2,000 and x refuse the
    // command instead of being cut down to their leading digits.
    const char *refused[] = {
        "",                                 // no item
        "C=1&H=2",                          // none of TF, KF, N
        "TF=20020101",                      // TF without TT
        "TF=2002010&TT=20021231",           // not a date
        "TF=20020101&TT=20021231) OR (1=1", // not a date: nothing reaches the SQL
        "KF=0520020301",                    // KF without KT
        "KF=05200203a1&KT=0520020508",      // not a key
        "N=有馬記念",                       // N without G
        "TF=20020101&TT=20021231&H=3",      // no pace in range
        "TF=20020101&TT=20021231&L=0",      // no class
        "TF=20020101&TT=20021231&TK=9",     // no incident
        "TF=20020101&TT=20021231&R=15",     // no race number
        "TF=20020101&TT=20021231&DF=1000&DT=2000m",
        "TF=20020101&TT=20021231&WF=1000&WT=2,000",
        "TF=20020101&TT=20021231&TS=x",
    };
    for (const char *command : refused) {
        int flags = 0;
        EXPECT_FALSE(qv::base::race_condition_text(command, &flags).has_value()) << command;
    }
    int flags = 0;
    EXPECT_FALSE(qv::base::race_condition_text(nullptr, &flags).has_value());
}

// One definition of class and age class: the numbers of the records, and the
// SQL of every class over the same rows, agree.
class RaceClasses : public qv::test::Database {};

// One race row and the class expected for it. Both columns are pasted into the insert as they
// stand, so quotes belong to the value and NULL can be given.
struct ClassCase {
    const char *jyoken1; // SQL literal
    const char *grade;
    // 0 stands for no class. The test loops over classes 1 to 9, so such a race must turn up in
    // neither set.
    int race_class;
};

// With JYOKEN1 '00004' the grade decides: '0' and '3' give 9, '1' and '4' give 8, '2' and '5' give
// 7, the other grades here 6. Elsewhere the grade has no effect: '07000' with grade '1' is still
// 3. The rows also sit on the edges of the ranges, as '07000' is class 3 and '07001' none. Classes
// 1 and 9 have two rows each, hence the count of 4 at the end of the test.
const ClassCase kClassCases[] = {
    {"'00001'", "NULL", 1}, {"'00002'", "' '", 1},  {"'00003'", "NULL", 2}, {"'00004'", "'0'", 9},
    {"'00004'", "'3'", 9},  {"'00004'", "'1'", 8},  {"'00004'", "'4'", 8},  {"'00004'", "'2'", 7},
    {"'00004'", "'5'", 7},  {"'00004'", "NULL", 6}, {"'00004'", "' '", 6},  {"'00004'", "'A'", 6},
    {"'04000'", "NULL", 3}, {"'05000'", "NULL", 3}, {"'07000'", "'1'", 3},  {"'07001'", "NULL", 0},
    {"'08000'", "NULL", 4}, {"'10000'", "NULL", 4}, {"'14000'", "NULL", 4}, {"'15000'", "NULL", 5},
    {"'16000'", "NULL", 5}, {"'19000'", "NULL", 5}, {"'19001'", "NULL", 0}, {"'00000'", "NULL", 0},
    {"NULL", "'0'", 0},     {"' 0001'", "NULL", 0}, {"'999'", "NULL", 0},   {"'005'", "NULL", 0},
};

// Two checks in one: the function in memory must agree with the table, and the SQL condition must
// pick the same races as that function.
TEST_F(RaceClasses, OneClassFunctionInMemoryAndInSql)
{
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < std::size(kClassCases); ++i) {
        // Twelve digits and the terminator: place, year, month, day and race number.
        char code[13];
        std::snprintf(code, sizeof code, "0520020101%02zu", i % 12 + 1);
        // This overwrites the second digit of the month: row 12 becomes 052002020101. Without it
        // rows 0 and 12 would share one race code.
        code[7] = static_cast<char>('1' + i / 12); // a day per twelve races
        codes.push_back(code);
        add_race(code, {{"JYOKEN1", kClassCases[i].jyoken1}, {"GRADE", kClassCases[i].grade}});
    }
    for (int k = 1; k <= 9; ++k) {
        std::set<std::string> in_sql, in_memory;
        for (const std::string &code :
             column_of("select RACECD from QVSEI1 where " + qv::base::race_class_sql("QVSEI1", 1u << k)))
            in_sql.insert(code);
        for (std::size_t i = 0; i < codes.size(); ++i) {
            // The 1 asks for the race without its running data, so the check does not depend on
            // rows in the running-data table.
            Block race(get_race2code_1_ex(codes[i].c_str(), 1));
            ASSERT_EQ(race.count(), 1);
            using rm = qv::base::rec::racermrec;
            // The function gets a pointer into the record for JYOKEN1 and a single character for
            // GRADE, the form in which a caller holding a result block has them.
            int n = qv::base::race_class_number(race.record(0) + rm::JYOKEN1.off, race.record(0)[rm::GRADE.off]);
            EXPECT_EQ(n, kClassCases[i].race_class) << kClassCases[i].jyoken1 << " " << kClassCases[i].grade;
            if (n == k)
                in_memory.insert(codes[i]);
        }
        // Comparing whole sets catches a race chosen by the SQL alone as well as one the SQL
        // misses.
        EXPECT_EQ(in_sql, in_memory) << "class " << k;
    }
    // Several classes are one OR group.
    EXPECT_EQ(
        column_of("select count(*) from QVSEI1 where " + qv::base::race_class_sql("QVSEI1", (1u << 1) | (1u << 9))),
        std::vector<std::string>{"4"});
}

// One race row and its age class from 1 to 4. As above, the columns are SQL literals with their
// quotes.
struct AgeCase {
    const char *jyons, *nseigen;
    int age_class;
};

// JYONS decides when it is '0' to '8': '0' with NSEIGEN '3' is class 1, although NSEIGEN '3' by
// itself means 3. With NULL, a blank, '9' or 'A' in JYONS the class comes from NSEIGEN, and 4 is
// what remains when that says nothing either. Unlike the race classes there is no result 0 here.
const AgeCase kAgeCases[] = {
    {"'0'", "'3'", 1},  {"'1'", "NULL", 2}, {"'3'", "'1'", 3},  {"'5'", "NULL", 3},  {"'7'", "NULL", 3},
    {"'2'", "'1'", 4},  {"'4'", "NULL", 4}, {"'6'", "NULL", 4}, {"'8'", "NULL", 4},  {"NULL", "'1'", 1},
    {"' '", "'5'", 1},  {"'9'", "'2'", 2},  {"NULL", "'6'", 2}, {"NULL", "'3'", 3},  {"NULL", "'7'", 3},
    {"NULL", "'8'", 3}, {"NULL", "'4'", 4}, {"NULL", "'0'", 4}, {"NULL", "NULL", 4}, {"'A'", "' '", 4},
};

TEST_F(RaceClasses, OneAgeClassFunctionInMemoryAndInSql)
{
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < std::size(kAgeCases); ++i) {
        char code[13];
        std::snprintf(code, sizeof code, "0520020101%02zu", i % 12 + 1);
        code[7] = static_cast<char>('1' + i / 12);
        codes.push_back(code);
        add_race(code, {{"JYONS", kAgeCases[i].jyons}, {"NSEIGEN", kAgeCases[i].nseigen}});
    }
    // Steps through the masks made of bits 1 to 4; bit 0 stays clear because age classes start at
    // 1. For example 10 is 2 | 8, classes 1 and 3.
    for (unsigned wanted = 2; wanted < 32; wanted += 2) {
        std::set<std::string> in_sql, in_memory;
        for (const std::string &code :
             column_of("select RACECD from QVSEI1 where " + qv::base::race_age_class_sql("QVSEI1", wanted)))
            in_sql.insert(code);
        for (std::size_t i = 0; i < codes.size(); ++i) {
            Block race(get_race2code_1_ex(codes[i].c_str(), 1));
            ASSERT_EQ(race.count(), 1);
            using rm = qv::base::rec::racermrec;
            const char *r = race.record(0);
            int n = qv::base::race_age_class_number(r[rm::JYONS.off], r[rm::NSEIGEN.off]);
            EXPECT_EQ(n, kAgeCases[i].age_class) << kAgeCases[i].jyons << " " << kAgeCases[i].nseigen;
            // With wanted 10, a race of class 3 tests bit 8 and is expected, one of class 2 tests
            // bit 4 and is not.
            if (wanted & (1u << n))
                in_memory.insert(codes[i]);
        }
        EXPECT_EQ(in_sql, in_memory) << "age classes " << wanted;
    }
}

// The condition texts run on the database and select the right races.
class RaceConditions : public qv::test::Database {
protected:
    // Runs the text as a plain where clause on QVSEI1, so it suits commands with flags 16; an
    // incident command needs QVSEI2 in the query too. A refused command comes back as one marker
    // entry, which keeps it apart from a condition that matches no race.
    std::vector<std::string> select(const char *command)
    {
        int flags = 0;
        std::optional<std::string> text = qv::base::race_condition_text(command, &flags);
        if (!text)
            return {"refused"};
        return column_of("select RACECD from QVSEI1 where " + *text + " order by RACECD");
    }
};

// The meeting day, not the calendar date, decides. The race code holds the date, while KAI and
// KAISAI hold the meeting and its day.
TEST_F(RaceConditions, MeetingRangeComparesYearMeetingAndDay)
{
    add_race("052002030201", {{"KAI", "'02'"}, {"KAISAI", "'08'"}});
    add_race("052002030211", {{"KAI", "'02'"}, {"KAISAI", "'08'"}});
    // Becomes 20020301 in the comparison, which is the upper bound of the first search and the
    // lower bound of the second, so it shows that both ends are included.
    add_race("052002040611", {{"KAI", "'03'"}, {"KAISAI", "'01'"}});
    add_race("052002120811", {{"KAI", "'05'"}, {"KAISAI", "'08'"}});
    add_race("062002040611", {{"KAI", "'03'"}, {"KAISAI", "'01'"}}); // another place
    add_race("052003010511", {{"KAI", "'01'"}, {"KAISAI", "'01'"}}); // another year
    EXPECT_EQ(select("KF=0520020208&KT=0520020301"),
              (std::vector<std::string>{"052002030201", "052002030211", "052002040611"}));
    // Race 2 of meeting 3 is not needed to test R=11: 052002030211 lies at 20020208, below the
    // range, while 052002120811 sits exactly on 20020508.
    EXPECT_EQ(select("KF=0520020301&KT=0520020508&R=11"), (std::vector<std::string>{"052002040611", "052002120811"}));
}

TEST_F(RaceConditions, DatesPlacesRacesAndPayouts)
{
    // The first two digits are the winner's number and the other six the amount, here 990.
    add_race("052002010511", {{"THAI1", "'01000990'"}});
    // Two winning payouts, 1500 and 230, so a range can be met through the second column alone.
    add_race("052002010512", {{"THAI1", "'02001500'"}, {"THAI2", "'05000230'"}});
    // A NULL payout satisfies neither comparison, so this race must stay out of the payout
    // searches yet still appear in the others.
    add_race("052002010509", {{"THAI1", "NULL"}});
    add_race("122002010511", {});
    add_race("052003010511", {});
    EXPECT_EQ(select("TF=20020101&TT=20021231&P=5"),
              (std::vector<std::string>{"052002010509", "052002010511", "052002010512"}));
    // Place 12 is found by P=10 because code 10 stands for all places from 10 up.
    EXPECT_EQ(select("TF=20020101&TT=20021231&P=10"), (std::vector<std::string>{"122002010511"}));
    EXPECT_EQ(select("TF=20020101&TT=20021231&R=13"),
              (std::vector<std::string>{"052002010509", "052002010511", "122002010511"}));
    // 1500 lies inside the range; 990 falls just short of it.
    EXPECT_EQ(select("TF=20020101&TT=20021231&WF=1000&WT=2000"), (std::vector<std::string>{"052002010512"}));
    // The first race matches at the upper bound of 990, the second through THAI2 with 230,
    // although its THAI1 is far above the range.
    EXPECT_EQ(select("TF=20020101&TT=20021231&WF=200&WT=990"),
              (std::vector<std::string>{"052002010511", "052002010512"}));
}

// N and G together replace the dates: the name and the grade are looked up in QVSEI1GCODE, and the
// runs listed there are the races selected.
TEST_F(RaceConditions, GradedRaceRuns)
{
    auto graded = [](const char *code, const char *gcode) {
        insert("QVSEI1GCODE", {{"RACECD", text(code)},
                               {"GRADE", "'0'"},
                               {"GCODE", text(gcode)},
                               {"TOKU15", text("有馬記念")},
                               {"TOUZAI", "'1'"}});
    };
    // This row has a race code that no row of QVSEI1 bears, so it must add nothing to the result.
    graded("000000000000", "G00001");
    graded("052001122311", "G00001");
    graded("052002122211", "G00001");
    add_race("052001122311");
    add_race("052002122211");
    // Race 10 of the same day has no row in QVSEI1GCODE and must not come along with race 11.
    add_race("052002122210");
    EXPECT_EQ(select("N=有馬記念&G=0"), (std::vector<std::string>{"052001122311", "052002122211"}));
    // A graded race without runs selects nothing, and is no failure.
    EXPECT_EQ(select("N=ない記念&G=0"), std::vector<std::string>{});
}

// Runner results filtered by the class and age class of their races.
class RunnerResultsByClass : public qv::test::Database {
protected:
    // Following the class table, the races are of class 9, 7 and 2 in date order. The last one has
    // JYONS '0' and so is of age class 1.
    void SetUp() override
    {
        qv::test::Database::SetUp();
        add_run("052002010511", "1234567", 3, {{"JYOKEN1", "'00004'"}, {"GRADE", "'0'"}});
        add_run("052002020511", "1234567", 5, {{"JYOKEN1", "'00004'"}, {"GRADE", "'2'"}});
        add_run("052002030511", "1234567", 1, {{"JYOKEN1", "'00003'"}, {"JYONS", "'0'"}});
        // A second runner in the same race, so a search by race code must give that code twice.
        add_run("052002030511", "7654321", 2, {{"JYOKEN1", "'00003'"}, {"JYONS", "'0'"}});
    }
};

TEST_F(RunnerResultsByClass, SpecificationAndFilter)
{
    struct Case {
        const char *text;
        std::vector<std::string> races;
    };
    // The part before "&&" selects the runs and the part after it filters them by their races. A
    // filter with an unknown item keeps all runs, whereas L=0 names no class and gives an empty
    // block, where race_condition_text refuses the same item.
    const Case cases[] = {
        {"UMACD=1234567", {"052002010511", "052002020511", "052002030511"}},
        {"UMACD=1234567&", {"052002010511", "052002020511", "052002030511"}},
        {"UMACD=1234567&&L=9", {"052002010511"}},
        {"UMACD=1234567&&L=7:9", {"052002010511", "052002020511"}},
        {"UMACD=1234567&&L=9&A=4", {"052002010511"}},
        {"UMACD=1234567&&A=1", {"052002030511"}},
        {"UMACD=1234567&&L=0", {}},
        {"UMACD=1234567&&X=1", {"052002010511", "052002020511", "052002030511"}},
        {"RACECD=052002030511&&L=2", {"052002030511", "052002030511"}},
    };
    for (const Case &c : cases) {
        Block runs(get_race22cmd(c.text));
        // An empty result is still a block; null is kept for failures, which the calls after the
        // loop check.
        ASSERT_NE(runs.get(), nullptr) << c.text;
        EXPECT_EQ(codes_of(runs.get(), rr::kSize, rr::RACECD.off), c.races) << c.text;
    }
    EXPECT_EQ(get_race22cmd(nullptr), nullptr);
    // A specification the database layer refuses is a failure, not "no run".
    EXPECT_EQ(get_race22cmd("NOSUCH=1&&L=9"), nullptr);
    EXPECT_EQ(get_race22cmd((std::string(1024, 'a') + "&&L=1").c_str()), nullptr);
}

class OlderRaceKeys : public qv::test::Database {};

// The older key has the meeting and its day where the newer code has month and day. 052002050811
// is place 05, year 2002, meeting 05, day 08, race 11, and the race with KAI '05' and KAISAI '08'
// supplies 052002120811.
TEST_F(OlderRaceKeys, ConvertRacecode)
{
    add_race("052002120811", {{"KAI", "'05'"}, {"KAISAI", "'08'"}});
    // Same meeting and day, so the race number has to take part in the match as well.
    add_race("052002120810", {{"KAI", "'05'"}, {"KAISAI", "'08'"}});
    char code[13];
    EXPECT_EQ(convert_racecode(code, "052002050811"), 1);
    EXPECT_STREQ(code, "052002120811");
    // The misses differ from the stored race in race number, meeting day or place, or are not
    // twelve digits long.
    const char *misses[] = {"052002050812", "052002050911",          "062002050811",
                            "05200205081",  "0520020508' OR 'a'='a", "05200205081a"};
    for (const char *key : misses) {
        // The filler proves that a miss itself clears the twelve characters; a caller never finds
        // an old code left in the buffer.
        std::memset(code, 'x', sizeof code);
        EXPECT_EQ(convert_racecode(code, key), 0) << key;
        EXPECT_EQ(std::string(code, 12), std::string(12, '\0')) << key;
    }
    EXPECT_EQ(convert_racecode(code, nullptr), 0);
    EXPECT_EQ(convert_racecode(nullptr, "052002050811"), 0);
}

} // namespace

namespace {

using qv::test::Block;
using namespace race_fixture;
using rm = qv::base::rec::racermrec;
using rr = qv::base::rec::racerhrec;

// Races of two places and days with their runners, and the runners' horses.
class ConditionSearches : public qv::test::Database {
protected:
    void SetUp() override
    {
        qv::test::Database::SetUp();
        // The span covers the years of the races added below.
        qv::test::set_result_years(2001, 2002);
        add_race("052002010511", {{"KYORI", "2000"}});
        add_race("052002010512", {{"KYORI", "1600"}});
        add_race("062002010511", {{"KYORI", "2000"}});
        add_race("052002010611", {{"KYORI", "2000"}});
        add_race("052001010511", {{"KYORI", "2000"}});
        add_run("052002010511", "1000001", 1);
        add_run("052002010511", "1000002", 2, {{"CYAKFUK", "'32'"}});
        add_run("052002010511", "1000003", 3, {{"CYAKFUK", "'35'"}});
        add_run("062002010511", "1000001", 4);
        add_run("052002010611", "1000002", 1);
        // An incident outside 2002, there to show that the dates still limit an incident search.
        add_run("052001010511", "1000002", 7, {{"CYAKFUK", "'32'"}});
        // The runner search takes sire and dam sire from these rows, as the FNAME and MFCODE
        // checks further down show.
        for (const char *horse : {"1000001", "1000002", "1000003"})
            qv::test::insert("QVHORSE", {{"UMACD", text(horse)},
                                         {"KBAMEI", text(std::string("馬") + horse)},
                                         {"FNAME", text("父")},
                                         {"MFCODE", text("2000001")},
                                         {"MFNAME", text("母父")}});
    }
    // Offset 0 is where the race code starts in a race record. The block stays with the caller.
    static std::vector<std::string> races(const Block &b) { return codes_of(b.get(), rm::kSize, 0); }
};

TEST_F(ConditionSearches, ConvRacecmdMakesTheBlock)
{
    _tagSCMD *block = conv_racecmd("TF=20020101&TT=20021231&C=0&C=2&H=1");
    ASSERT_NE(block, nullptr);
    const std::string text = "(((QVSEI1.NEGAHI)>=20020101 AND (QVSEI1.NEGAHI)<=20021231) AND "
                             "(((QVSEI1.COURSE)='0') OR ((QVSEI1.COURSE)='2')) AND ((QVSEI1.PACE) IN ('1')))";
    EXPECT_EQ(qv::base::scmd_flags(block), 16);
    EXPECT_EQ(qv::base::scmd_text(block), text);
    // For a command block this is the length of the text plus 8, not a number of records as with
    // result blocks.
    EXPECT_EQ(get_rec_size(block), static_cast<int>(text.size()) + 8);
    release_data(block);
    // A refused command gives null in place of a block, so callers have to test for it.
    EXPECT_EQ(conv_racecmd("C=1"), nullptr);
    EXPECT_EQ(conv_racecmd(nullptr), nullptr);
}

TEST_F(ConditionSearches, RacesByPlaceAndDistance)
{
    // Equal bounds ask for exactly 2000, which leaves out the 1600 race; the dates leave out the
    // race of 2001.
    _tagSCMD *block = conv_racecmd("TF=20020101&TT=20021231&P=5:6&DF=2000&DT=2000");
    Block found(get_race2cmd_sp1(block));
    // The command block can go as soon as the search returns, since the result is a block of its
    // own.
    release_data(block);
    ASSERT_NE(found.get(), nullptr);
    // Date ascending, place and race number descending.
    EXPECT_EQ(races(found), (std::vector<std::string>{"062002010511", "052002010511", "052002010611"}));
    // Only the race columns: the running data and the make date stay zero bytes.
    const std::string r = qv::test::record(found.get(), rm::kSize, 0);
    // This differs from get_race2code_1_ex without running data, which fills that part with spaces
    // and the make date with '0' characters.
    EXPECT_EQ(r.substr(rm::AGA8.off, rm::MKDATE.end() - rm::AGA8.off),
              std::string(static_cast<std::size_t>(rm::MKDATE.end() - rm::AGA8.off), '\0'));
    EXPECT_EQ(qv::test::field(found.get(), rm::kSize, 0, rm::KYORI), "2000");
}

// Two runners of race 052002010511 meet the condition, so the join yields that race twice and the
// search has to reduce it to one record.
TEST_F(ConditionSearches, IncidentsRunOverTheJoinAndGiveEachRaceOnce)
{
    _tagSCMD *block = conv_racecmd("TF=20020101&TT=20021231&TK=3:8");
    ASSERT_EQ(qv::base::scmd_flags(block), 0x30);
    Block found(get_race2cmd_sp1(block));
    release_data(block);
    ASSERT_NE(found.get(), nullptr);
    EXPECT_EQ(races(found), std::vector<std::string>{"052002010511"});
}

TEST_F(ConditionSearches, RaceAndHorseConditionsTogether)
{
    _tagSCMD *race = conv_racecmd("TF=20010101&TT=20021231&P=5");
    _tagSCMD *horse = conv_umacmd("N=馬1000002&T=3");
    ASSERT_NE(horse, nullptr);
    _tagSCMD *both = add_cmd(race, horse);
    // 16 from the race command and 1 from the horse command.
    ASSERT_EQ(qv::base::scmd_flags(both), 17);
    Block found(get_race2cmd_sp1(both));
    ASSERT_NE(found.get(), nullptr);
    // Flag 16 keeps the year clause out: the run of 2001 counts too.
    EXPECT_EQ(races(found), (std::vector<std::string>{"052001010511", "052002010511", "052002010611"}));
    // A block of other kinds without a text selects nothing.
    _tagSCMD *empty = qv::base::make_scmd(17, "");
    Block none(get_race2cmd_sp1(empty));
    ASSERT_NE(none.get(), nullptr);
    EXPECT_EQ(none.count(), 0);
    // add_cmd leaves its two arguments to the caller: they are released here beside the joined
    // block.
    for (_tagSCMD *b : {race, horse, both, empty})
        release_data(b);
}

TEST_F(ConditionSearches, RunnersOfTheConditionAndTheirCount)
{
    _tagSCMD *block = conv_racecmd("TF=20020101&TT=20021231&P=5");
    // The second argument 1 asks for the records; with 0 the same search returns their number in
    // place of the pointer.
    Block runners(get_race2cmd_sp2(block, 1));
    ASSERT_NE(runners.get(), nullptr);
    // Date and race code ascending, horse number descending.
    std::vector<std::string> got;
    for (int i = 0; i < runners.count(); ++i)
        got.push_back(qv::test::field(runners.get(), rr::kSize, i, rr::RACECD) +
                      qv::test::field(runners.get(), rr::kSize, i, rr::UMABAN));
    EXPECT_EQ(got, (std::vector<std::string>{"05200201051103", "05200201051102", "05200201051101", "05200201061101"}));
    // The field is padded, so just the first character is compared. It takes two bytes, which ties
    // the test to a double-byte encoding of the literals.
    EXPECT_EQ(qv::test::field(runners.get(), rr::kSize, 0, rr::FNAME).substr(0, 2), "父");
    EXPECT_EQ(qv::test::field(runners.get(), rr::kSize, 0, rr::MFCODE), "2000001");
    EXPECT_EQ(qv::test::field(runners.get(), rr::kSize, 0, rr::CYAKFUK), "35");
    // Columns the search does not read stay zero bytes.
    EXPECT_EQ(qv::test::field(runners.get(), rr::kSize, 0, rr::DATAFLG), std::string(1, '\0'));
    EXPECT_EQ(qv::test::field(runners.get(), rr::kSize, 0, rr::MKDATE), std::string(8, '\0'));
    // The number travels as the pointer value itself. It must be neither dereferenced nor
    // released.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(get_race2cmd_sp2(block, 0)), 4);
    release_data(block);

    _tagSCMD *empty = qv::base::make_scmd(16, "");
    Block none(get_race2cmd_sp2(empty, 1));
    ASSERT_NE(none.get(), nullptr);
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(get_race2cmd_sp2(empty, 0)), 0);
    release_data(empty);
}

TEST_F(ConditionSearches, AConditionTheDatabaseRefusesIsAFailure)
{
    _tagSCMD *bad = qv::base::make_scmd(16, "((QVSEI1.NOSUCH)='1')");
    EXPECT_EQ(get_race2cmd_sp1(bad), nullptr);
    EXPECT_EQ(get_race2cmd_sp2(bad, 1), nullptr);
    // -1 marks the failure, because 0 already means that no runner was found.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(get_race2cmd_sp2(bad, 0)), -1);
    release_data(bad);
    EXPECT_EQ(get_race2cmd_sp1(nullptr), nullptr);
}

} // namespace
