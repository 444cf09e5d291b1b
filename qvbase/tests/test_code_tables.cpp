// The code tables both ways, and the race titles and keys built on them.
#include "qvbase/tests/fixture.h"

#include <string>
#include <vector>

namespace {

using qv::test::exec;

// The lines reported by init_code_table gather here, outside the fixture, because the callback is
// a plain function without a context argument. Nothing clears the list, so a second test that
// registers record_status would also find the lines of the first.
std::vector<std::string> g_status;
int record_status(const char *text)
{
    g_status.push_back(text);
    return 0;
}

class CodeTables : public qv::test::Database {
protected:
    void SetUp() override
    {
        qv::test::Database::SetUp();
        auto add = [](const char *table, const char *column, const char *code, const char *name) {
            exec(std::string("insert into ") + table + " (" + column + ", NAIYO) values ('" + code + "', '" + name +
                 "')");
        };
        // The place rows cover the odd forms of a code and a name: "00" is a valid code, "9" lacks
        // its leading zero, and the name of "10" ends in blanks.
        add("QVBASYO", "BASYOCD", "05", "東京");
        add("QVBASYO", "BASYOCD", "00", "京都");
        add("QVBASYO", "BASYOCD", "10", "名前  ");
        add("QVBASYO", "BASYOCD", "9", "函館");
        add("QVJYOKEN", "JYOKEN", "00003", "５００万下");
        add("QVSANTI", "SANTICD", "001", "日高");
        add("QVSANTI", "SANTICD", "002", "浦河  ");
        // A name longer than an entry holds, before a short one.
        add("QVUMAKI", "UMAKICD", "01", "長い長い長い長い長い長い長い長い長い長い");
        add("QVUMAKI", "UMAKICD", "02", "外");
        add("QVKEIRO", "KEIROCD", "03", "鹿毛");
        add("QVKESSYU", "BKESYCD", "01", "サラ系");
        add("QVJYOHUKA", "JYOHUK", "01", "混合");
    }
    void TearDown() override
    {
        // The registration is not tied to a fixture object, so it is taken back here to keep later
        // tests from reporting into g_status.
        register_init_callback(nullptr);
        qv::test::Database::TearDown();
    }
};

// An unknown code returns -1, while a blank field returns 0 because it stands for no code at all
// and needs no table. The name is emptied in both cases, which is why it is refilled between the
// two calls.
TEST_F(CodeTables, BeforeLoadingNothingIsFound)
{
    char name[32] = "untouched";
    EXPECT_EQ(get_ccode2val(5, "05", name, sizeof name), -1);
    EXPECT_STREQ(name, "");
    std::strcpy(name, "untouched");
    EXPECT_EQ(get_ccode2val(5, "  ", name, sizeof name), 0);
    EXPECT_STREQ(name, "");
}

TEST_F(CodeTables, CodesToNamesAndBack)
{
    register_init_callback(record_status);
    ASSERT_EQ(init_code_table(get_data_path()), 0);
    EXPECT_EQ(g_status, (std::vector<std::string>{"Loading ... CODE TABLE.", "Sorting ... CODE TABLE."}));

    // The size counts the terminator, and a name that does not fit fails with an empty result
    // instead of being cut: "東京" fails with 4 bytes and fits with 5. Characters after the code are
    // ignored, so "00003xx" finds the same entry as "00003".
    struct Case {
        int table;
        const char *field;
        int size;
        int result;
        const char *name;
    } cases[] = {
        {5, "05", 32, 0, "東京"},
        {5, "00", 32, 0, "京都"},
        {5, "09", 32, 0, "函館"}, // "9" read as a number
        {5, "10", 32, 0, "名前"}, // trailing blanks removed
        {5, "  ", 32, 0, ""},
        {5, "07", 32, -1, ""},
        {5, "05", 4, -1, ""}, // "東京" needs 5 bytes with its terminator
        {5, "05", 5, 0, "東京"},
        {4, "00003", 32, 0, "５００万下"},
        {4, "00003xx", 32, 0, "５００万下"},
        {6, "001", 32, 0, "日高"},
        {3, "02", 32, 0, "外"},
        {2, "03", 32, 0, "鹿毛"},
        {0, "01", 32, 0, "サラ系"},
        {1, "01", 32, 0, "混合"},
    };
    for (const Case &c : cases) {
        char name[64] = "untouched";
        EXPECT_EQ(get_ccode2val(c.table, c.field, name, c.size), c.result) << c.table << c.field;
        EXPECT_STREQ(name, c.name) << c.table << c.field;
    }
    char name[64] = "untouched";
    // A table number out of range is refused before the name is touched, unlike an unknown code,
    // which empties it. Callers that show the name after a failure will see the old text here.
    EXPECT_EQ(get_ccode2val(7, "05", name, sizeof name), -1);
    EXPECT_EQ(get_ncode2val(-1, 5, name, sizeof name), -1);
    EXPECT_STREQ(name, "untouched") << "a table outside 0 to 6 leaves the name";
    EXPECT_EQ(get_placen(5, name, sizeof name), 0);
    EXPECT_STREQ(name, "東京");
    EXPECT_EQ(get_placec("00", name, sizeof name), 0);
    EXPECT_STREQ(name, "京都");
    EXPECT_EQ(get_race_condn(3, name, sizeof name), 0);
    EXPECT_EQ(get_breedc("001", name, sizeof name), 0);
    EXPECT_STREQ(name, "日高");

    // The birthplace name compares as stored, trailing blanks included.
    EXPECT_EQ(find_birthplace_code("浦河  "), 2);
    EXPECT_EQ(find_birthplace_code("浦河"), -1);
    EXPECT_EQ(find_birthplace_code("日高"), 1);
    EXPECT_EQ(vc_code_table(), 0);

    term_code_table();
    // After term_code_table the lookups fail as they did before loading.
    EXPECT_EQ(get_placen(5, name, sizeof name), -1);
}

TEST_F(CodeTables, LongNamesAreCutWholeAndNeverRunIntoTheNextEntry)
{
    ASSERT_EQ(init_code_table(""), 0);
    char name[64];
    // The stored name does not fit an entry, so it is shortened to 30 bytes on loading; the
    // caller's 64 bytes play no part in that. Code 2 is looked up next because an overrun of the
    // first entry would damage its neighbour.
    ASSERT_EQ(get_uma_markn(1, name, sizeof name), 0);
    EXPECT_EQ(std::string(name), "長い長い長い長い長い長い長い長") << "15 characters, 30 bytes";
    ASSERT_EQ(get_uma_markn(2, name, sizeof name), 0);
    EXPECT_STREQ(name, "外");
}

TEST_F(CodeTables, AFailingMasterLeavesEveryTableEmpty)
{
    // Loading is all or nothing. QVBASYO is intact, yet its codes must not be found once the load
    // has failed on another master, so a caller cannot end up working with half of the tables.
    exec("drop table QVSANTI");
    EXPECT_EQ(init_code_table(""), -1);
    char name[32];
    EXPECT_EQ(get_placen(5, name, sizeof name), -1);
}

TEST_F(CodeTables, RaceTitle)
{
    ASSERT_EQ(init_code_table(""), 0);
    char title[64];
    // The code splits into place 05, year 2002, meeting 05, day 08 and race 11. Meeting and day
    // lose their leading zero and are written in full-width digits, while the race number keeps
    // its two plain digits.
    ASSERT_NE(qv::base::make_race_title(title, sizeof title, "052002050811"), nullptr);
    EXPECT_STREQ(title, "2002年５回東京８日11Ｒ");
    EXPECT_EQ(qv::base::make_race_title(title, sizeof title, "072002050811"), nullptr) << "place not in the table";
    EXPECT_STREQ(title, "");
    // A code that is too short to hold all five parts is refused in the same way as an unknown
    // place.
    EXPECT_EQ(qv::base::make_race_title(title, sizeof title, "05200205"), nullptr);
    // The title was written past a buffer shorter than itself.
    char small[16];
    EXPECT_EQ(qv::base::make_race_title(small, sizeof small, "052002050811"), nullptr);
    EXPECT_STREQ(small, "");
    // sizeof a literal includes its terminator, so this is the smallest buffer in which the title
    // must still succeed: 22 bytes of text and one more.
    char exact[sizeof "2002年５回東京８日11Ｒ"];
    EXPECT_NE(qv::base::make_race_title(exact, sizeof exact, "052002050811"), nullptr);
}

TEST(KeyPacking, PairsAndYears)
{
    using namespace qv::base;
    DateNumPair p{};
    // The last two digits are stored times 100, so "11" becomes 1100. That puts a race number on
    // the same scale as a time such as 1525, and one pair type serves for both. Unpacking has to
    // divide by 100 again to return "11".
    pack_date_num100(&p, "2002120811");
    EXPECT_EQ(p.date, 20021208);
    EXPECT_EQ(p.number, 1100);
    char text[16];
    unpack_date_num100(text, p);
    EXPECT_STREQ(text, "2002120811");
    pack_date_time(&p, "200212081525");
    EXPECT_EQ(p.number, 1525);
    unpack_date_time(text, p);
    EXPECT_STREQ(text, "200212081525");

    // 1100 and 1150 both give 11 when divided by 100, so the two comparisons disagree on a and b.
    // c has the larger number but the earlier date, which shows that the date is compared first.
    DateNumPair a{20021208, 1100}, b{20021208, 1150}, c{20021207, 2000};
    EXPECT_LT(cmp_date_time(a, b), 0);
    EXPECT_EQ(cmp_date_num100(a, b), 0) << "numbers compared by hundreds";
    EXPECT_GT(cmp_date_time(a, c), 0);
    EXPECT_GT(cmp_date_num100(a, c), 0);

    struct Field {
        const char *in, *out;
    } fields[] = {{"05", "05"}, {" 5", "99"}, {"--", "99"}};
    for (const Field &f : fields) {
        // The function changes its argument in place, so it gets a writable copy of the literal.
        // Both characters have to be digits: " 5" becomes "99" just as "--" does.
        char two[3] = {f.in[0], f.in[1], 0};
        fix_two_digits(two);
        EXPECT_STREQ(two, f.out) << f.in;
    }
    // The index is the year minus 1980 and runs from 0 to 99. The years on either side of that
    // range give -1, which must not be used as an index.
    EXPECT_EQ(year2index(1979), -1);
    EXPECT_EQ(year2index(1980), 0);
    EXPECT_EQ(year2index(2079), 99);
    EXPECT_EQ(year2index(2080), -1);
    EXPECT_EQ(index2year(22), 2002);
}

} // namespace

namespace {

// Every wrapper reads its own table: code 1 of each master names its table.
class CodeTableWrappers : public qv::test::Database {};

TEST_F(CodeTableWrappers, EachReadsItsOwnTable)
{
    // Each master stores its own table name as NAIYO under code 1. A wrapper that read the wrong
    // table would still return 0, so it is the returned name that gives it away.
    struct Master {
        const char *table, *column, *code;
    } masters[] = {
        {"QVKESSYU", "BKESYCD", "01"}, {"QVJYOHUKA", "JYOHUK", "01"},   {"QVKEIRO", "KEIROCD", "01"},
        {"QVUMAKI", "UMAKICD", "01"},  {"QVJYOKEN", "JYOKEN", "00001"}, {"QVBASYO", "BASYOCD", "01"},
        {"QVSANTI", "SANTICD", "001"},
    };
    for (const Master &m : masters)
        exec(std::string("insert into ") + m.table + " (" + m.column + ", NAIYO) values ('" + m.code + "', '" +
             m.table + "')");
    ASSERT_EQ(init_code_table(""), 0);

    using ByField = int (*)(const char *, char *, int);
    using ByCode = int (*)(int, char *, int);
    // Exactly one of the two function pointers is set in each case. The wrappers taking text use
    // the field, written in the code width of their table, and those taking a number are called
    // with 1.
    struct Case {
        const char *name;
        ByField by_field;
        ByCode by_code;
        const char *field, *table;
    } cases[] = {
        {"get_bloodc", get_bloodc, nullptr, "01", "QVKESSYU"},
        {"get_bloodn", nullptr, get_bloodn, nullptr, "QVKESSYU"},
        {"get_common6c", get_common6c, nullptr, "01", "QVJYOHUKA"},
        {"get_common6n", nullptr, get_common6n, nullptr, "QVJYOHUKA"},
        {"get_hcolorc", get_hcolorc, nullptr, "01", "QVKEIRO"},
        {"get_hcolorn", nullptr, get_hcolorn, nullptr, "QVKEIRO"},
        {"get_uma_markc", get_uma_markc, nullptr, "01", "QVUMAKI"},
        {"get_uma_markn", nullptr, get_uma_markn, nullptr, "QVUMAKI"},
        {"get_race_condc", get_race_condc, nullptr, "00001", "QVJYOKEN"},
        {"get_race_condn", nullptr, get_race_condn, nullptr, "QVJYOKEN"},
        {"get_placec", get_placec, nullptr, "01", "QVBASYO"},
        {"get_placen", nullptr, get_placen, nullptr, "QVBASYO"},
        {"get_breedc", get_breedc, nullptr, "001", "QVSANTI"},
        {"get_breedn", nullptr, get_breedn, nullptr, "QVSANTI"},
    };
    for (const Case &c : cases) {
        // The name starts empty for every case. Neighbouring cases expect the same table name, so
        // a value left over from the one before could hide a wrapper that writes nothing.
        char name[32] = "";
        int r = c.by_field ? c.by_field(c.field, name, sizeof name) : c.by_code(1, name, sizeof name);
        EXPECT_EQ(r, 0) << c.name;
        EXPECT_STREQ(name, c.table) << c.name;
    }
}

} // namespace
