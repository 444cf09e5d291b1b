// The race condition texts of the results condition, and what the query
// language and the past-results search make of them.
#include "qvcond/tests/cond_fixture.h"

#include "qvcond/command_builder.h"
#include "qvstore/qvstore.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

namespace {

using namespace cond_fixture;
using qv::cond::CommandBuilder;
using qv::cond::or_group;
using rc = qv::cond::rec::resultcond;

// Checks the texts CommandBuilder makes from a results condition record, first as plain strings
// and then by running them. Result holds a zeroed record; set() writes a field and returns the
// object for chaining, while date() and other() build a new CommandBuilder on each call, so they
// see the fields set so far. sql_of turns the part of a text before "&&" into SQL, and the
// RunnerResults fixture fills a temporary database whose runs the past-results search then
// selects. A full text is the date part followed by the other part.
struct Result {
    _tagRESULTCONDREC r{};
    Result &set(qv::Field f, std::int32_t v)
    {
        put(r.bytes, f, v);
        return *this;
    }
    // The lookup given to date_part returns graded whatever it is asked for, so a test chooses the
    // race codes directly; the empty default acts as a lookup that finds nothing.
    std::string date(int kind = 0, int race_date = 20040301, std::vector<std::string> graded = {}) const
    {
        return CommandBuilder(r.bytes, kind, race_date).date_part([&](const std::string &, char) { return graded; });
    }
    std::string other() const { return CommandBuilder(r.bytes, 0, 20040301).other_part(); }
};

TEST(OrGroup, OneValueIsAnItemSeveralAnAlternative)
{
    EXPECT_EQ(or_group("pace", std::vector<int>{}), "");
    EXPECT_EQ(or_group("pace", std::vector<int>{2}), "pace=2&");
    // The first value opens the bracket with "+(", the last closes it with "+O)", and values
    // between them carry "+O" alone. Two values have no middle, three have one.
    EXPECT_EQ(or_group("pace", std::vector<int>{0, 2}), "pace+(=0&pace+O)=2&");
    EXPECT_EQ(or_group("baba", std::vector<int>{0, 1, 3}), "baba+(=0&baba+O=1&baba+O)=3&");
}

TEST(DatePart, DatesOfASireStartAYearBeforeTheToYear)
{
    // 2001-05-10 to 2004-03-01 at 東京 and 中山.
    Result r;
    // Venue bits count from 0: 16 is bit 4 and 32 is bit 5, which come out as places 04 and 05.
    r.set(rc::MODE, 1).set(rc::FROM, 20010510).set(rc::TO, 20040301).set(rc::VENUES, 16 | 32);
    // The two venues are alternatives (as separate items they select nothing,
    // see the query tests below).
    EXPECT_EQ(r.date(1), "negahi+>>I=20030510&negahi+<<I=20040301&basyocd+(=04&basyocd+O)=05&");
    // Kind 0 keeps the from date as stored, while kind 1 turned 20010510 into 20030510: the year
    // before the to date's, with month and day unchanged.
    EXPECT_EQ(r.date(0), "negahi+>>I=20010510&negahi+<<I=20040301&basyocd+(=04&basyocd+O)=05&");
    // One year apart stays.
    r.set(rc::FROM, 20030101);
    EXPECT_EQ(r.date(2).substr(0, 20), "negahi+>>I=20030101&");
}

TEST(DatePart, VenuesInBitOrderAndNoneForNoneOrAll)
{
    // The place code does not follow from the bit number: bit 0 gives 08 and bit 9 gives 03. 1023
    // has all ten bits set and, like 0, adds no item. Codes appear in bit order, so 2 | 128 | 256
    // gives 09, 00, 01.
    struct Case {
        const char *name;
        std::int32_t venues;
        std::string places;
    } cases[] = {
        {"no venue", 0, ""},
        {"every venue", 1023, ""},
        {"札幌", 1, "basyocd=08&"},
        {"小倉", 512, "basyocd=03&"},
        {"函館 京都 阪神", 2 | 128 | 256, "basyocd+(=09&basyocd+O=00&basyocd+O)=01&"},
        {"福島 新潟 中京", 4 | 8 | 64, "basyocd+(=06&basyocd+O=07&basyocd+O)=02&"},
    };
    for (const Case &c : cases) {
        Result r;
        r.set(rc::MODE, 1).set(rc::FROM, 20040101).set(rc::TO, 20040301).set(rc::VENUES, c.venues);
        EXPECT_EQ(r.date(), "negahi+>>I=20040101&negahi+<<I=20040301&" + c.places) << c.name;
    }
}

TEST(DatePart, MeetingsGradedRacesAndPeriods)
{
    Result meetings;
    meetings.set(rc::MODE, 2).set(rc::MEET_YEAR, 2003).set(rc::MEET_VENUE, 32);
    meetings.set(rc::FIRST_KAI, 1).set(rc::FIRST_DAY, 5).set(rc::LAST_KAI, 3).set(rc::LAST_DAY, 2);
    // Number and day are joined into four digits, 1 and 5 to 0105 and 3 and 2 to 0302, so one
    // comparison orders by number first and then by day.
    EXPECT_EQ(meetings.date(), "ne+I=2003&kai+>>AK=0105&kai+<<AK=0302&basyocd=05&");

    Result graded;
    graded.set(rc::MODE, 3).set(rc::GRADE, 1);
    // Without race codes the whole text is empty; the date bound is not written on its own.
    EXPECT_EQ(graded.date(0, 20040301, {}), "");
    EXPECT_EQ(graded.date(0, 20040301, {"052003050811"}), "racecd=052003050811&negahi+<I=20040301&");
    EXPECT_EQ(graded.date(0, 20040301, {"052003050811", "052002050811", "042001050811"}),
              "racecd+(=052003050811&racecd+O=052002050811&racecd+O)=042001050811&negahi+<I=20040301&");

    Result days;
    days.set(rc::MODE, 4).set(rc::PERIOD, 30);
    // 2004 is a leap year: 30 days before 1 March is 31 January, and 365 days before it is 2 March
    // 2003, not 1 March.
    EXPECT_EQ(days.date(0, 20040301), "negahi+>>I=20040131&negahi+<<I=20040301&");
    days.set(rc::PERIOD, 365);
    EXPECT_EQ(days.date(0, 20040301), "negahi+>>I=20030302&negahi+<<I=20040301&");

    // The dates are filled in to show that the mode alone decides: modes outside 1 to 4 ignore
    // them.
    for (int mode : {0, 5, -1}) {
        Result none;
        none.set(rc::MODE, mode).set(rc::FROM, 20040101).set(rc::TO, 20040301);
        EXPECT_EQ(none.date(), "") << mode;
    }
}

TEST(DatePart, LastRacesArePerRunner)
{
    Result r;
    r.set(rc::MODE, 4).set(rc::PERIOD, 3);
    CommandBuilder b(r.r.bytes, 0, 20040301);
    EXPECT_TRUE(b.date_per_runner());
    // With a period of 3 the text depends on the runner, so date_part must return before it uses
    // the lookup, which is empty here.
    EXPECT_EQ(b.date_part({}), "");
    EXPECT_EQ(b.runner_date_part({}), "");
    EXPECT_EQ(b.runner_date_part({"052004020811"}), "racecd=052004020811&");
    // The period is the number of races: of five codes the first three are kept, so the order in
    // which the caller passes them matters.
    EXPECT_EQ(b.runner_date_part({"A", "B", "C", "D", "E"}), "racecd+(=A&racecd+O=B&racecd+O)=C&");
    r.set(rc::PERIOD, 30);
    EXPECT_FALSE(CommandBuilder(r.r.bytes, 0, 20040301).date_per_runner());
}

TEST(OtherPart, EachItemOnlyWhenItSelectsSomething)
{
    // Bit n mostly stands for the value n, as COURSE 1 | 32 gives 0 and 5. Ages and classes count
    // from 1, so CLASS 256, bit 8, gives L=9. TRACK is the exception that writes up to two
    // columns, hirsyo and shibada.
    struct Case {
        const char *name;
        qv::Field field;
        std::int32_t value;
        std::string text;
    } cases[] = {
        {"distance below 1000", rc::DIST_FROM, 900, ""},
        {"turf", rc::TRACK, 1, "hirsyo=0&shibada=1"},
        {"dirt and jumps", rc::TRACK, 2 | 4, "hirsyo+(=1&hirsyo+O)=0&shibada=0"},
        {"jumps", rc::TRACK, 4, "hirsyo=1"},
        {"every track", rc::TRACK, 7, ""},
        // Turn and inside or outside select everything only at -1.
        {"every turn", rc::TURN, 7, "usa+(=0&usa+O=1&usa+O)=2"},
        {"turn -1", rc::TURN, -1, ""},
        {"outside", rc::INOUT, 2, "utisoto=1"},
        {"inside or outside -1", rc::INOUT, -1, ""},
        {"courses A and A2", rc::COURSE, 1 | 32, "course+(=0&course+O)=5"},
        {"every course", rc::COURSE, 63, ""},
        {"pace H or S", rc::PACE, 1 | 4, "pace+(=0&pace+O)=2"},
        {"every pace", rc::PACE, 7, ""},
        {"going 稍重 重 不良", rc::GOING, 2 | 4 | 8, "baba+(=1&baba+O=2&baba+O)=3"},
        {"every going", rc::GOING, 15, ""},
        {"ages", rc::AGE, 1 | 8, "&A=1&A=4"},
        {"every age", rc::AGE, 15, ""},
        {"classes", rc::CLASS, 2 | 256, "&L=2&L=9"},
        {"every class", rc::CLASS, 511, ""},
    };
    for (const Case &c : cases) {
        Result r;
        r.set(c.field, c.value);
        // The distance row also gets an upper bound, so its empty text comes from the 900 and not
        // from an unset DIST_TO.
        if (c.field.off == rc::DIST_FROM.off)
            r.set(rc::DIST_TO, 2000);
        EXPECT_EQ(r.other(), c.text) << c.name;
    }
    Result all;
    all.set(rc::DIST_FROM, 1200).set(rc::DIST_TO, 1800).set(rc::TRACK, 1).set(rc::PACE, 2).set(rc::AGE, 2);
    all.set(rc::CLASS, 4);
    EXPECT_EQ(all.other(), "KYORI+>>I=1200&KYORI+<<I=1800&hirsyo=0&shibada=1&pace=1&&A=2&L=3");
}

// ---- What the query language makes of the texts -----------------------------------------

namespace fs = std::filesystem;

// The query-specification part of a text as the past-results search cuts it, and
// its SQL over the runner results.
std::string sql_of(const std::string &text)
{
    // Class and age items follow the "&&" and are no part of the specification. Without a "&&"
    // find returns npos and substr keeps the whole text.
    std::string spec = text.substr(0, text.find("&&"));
    char buf[10000] = {};
    int n = QVB_makesql(8, spec.c_str(), buf, sizeof buf);
    return n < 0 ? "refused" : std::string(buf).substr(std::string(buf).find(" FROM QVSEI2 ") + 13);
}

TEST(QueryLanguage, TheSpecificationItemsBecomeConditions)
{
    Result r;
    r.set(rc::MODE, 1).set(rc::FROM, 20040101).set(rc::TO, 20040301).set(rc::VENUES, 16 | 32);
    // COURSE 2 is bit 1 and becomes COURSE='1'. CLASS adds "&L=2" behind the course item, which
    // makes the "&&" where sql_of cuts, so no class shows up in the SQL.
    r.set(rc::COURSE, 2).set(rc::CLASS, 2);
    std::string text = "UMACD=1000001&" + r.date() + r.other();
    EXPECT_EQ(sql_of(text), " WHERE UMACD='1000001'  AND NEGAHI >=  20040101  AND NEGAHI <=  20040301  AND "
                            "(BASYOCD='04'  OR BASYOCD='05' ) AND COURSE='1' ");
    // The name the column does not have fails the whole specification.
    EXPECT_EQ(sql_of("UMACD=1000001&corse=1"), "refused");
}

class RunnerResults : public ::testing::Test {
protected:
    TempFolder temp;
    void SetUp() override
    {
        // The order matters: the file must exist before it is opened, and the table must be there
        // before the rows go in.
        std::string db = (temp.dir / "test.mdb").string();
        ASSERT_EQ(QVB_mk_DBfile(db.c_str()), 1);
        ASSERT_EQ(QVB_start(db.c_str()), 1);
        ASSERT_EQ(QVB_mk_table(), 1);
        // One horse's runs: date, place, distance, class code, age band.
        struct Run {
            const char *race;
            int kyori;
            const char *jyoken;
            const char *jyons;
        } runs[] = {
            {"042004010501", 1600, "00003", "1"}, // 東京, class 2, age class 2
            {"052004011001", 1800, "00003", "4"}, // 中山, class 2, age class 4
            {"052004020101", 2000, "00004", "4"}, // 中山, open
            {"062004021501", 1600, "00003", "1"}, // 福島
        };
        // The row's place and date are cut from the race code: 042004010501 gives place 04, year
        // 2004, month 01, day 05 and NEGAHI 20040105. Its last two digits are not split off.
        for (const Run &x : runs) {
            std::string code = x.race;
            std::string sql = "insert into QVSEI2 (DATAFLG,RACECD,UMACD,NE,GA,HI,BASYOCD,NEGAHI,KYORI,JYOKEN1,JYONS,"
                              "NSEIGEN,GRADE,CYAKJUN,UMABAN) values ('1','" +
                              code + "','1000001'," + code.substr(2, 4) + "," + code.substr(6, 2) + "," +
                              code.substr(8, 2) + ",'" + code.substr(0, 2) + "'," + code.substr(2, 8) + "," +
                              std::to_string(x.kyori) + ",'" + x.jyoken + "','" + x.jyons + "','2',' ',' 1',1)";
            QVHSTMT h = QVB_sqldirect_nofetch(sql.c_str());
            ASSERT_NE(h, nullptr) << sql;
            QVB_freehstmt(h);
        }
        QVB_commit(1);
    }
    void TearDown() override { QVB_end(); }
    // The race codes of the runs the past-results search reads for the text.
    static std::vector<std::string> races(const std::string &text)
    {
        // The fixed first item ends in "&", so a text that starts with "&" forms the "&&" by
        // itself.
        qv::Block b(get_race22cmd(("UMACD=1000001&" + text).c_str()));
        std::vector<std::string> out;
        for (int i = 0; b && i < b.count(); ++i)
            out.emplace_back(qv::ConstRecord(b.record(i)).bytes(rh::RACECD));
        // Sorting makes the comparison independent of the order the search returns. A null block
        // gives "failed", so an error cannot pass for an empty selection.
        std::sort(out.begin(), out.end());
        return b ? out : std::vector<std::string>{"failed"};
    }
};

TEST_F(RunnerResults, TwoVenuesAsSeparateItemsSelectNoRun)
{
    // Separate items must all hold, and no run has both place 04 and place 05.
    EXPECT_TRUE(races("negahi+>>I=20040101&negahi+<<I=20040301&basyocd=04&basyocd=05&").empty());
    Result r;
    r.set(rc::MODE, 1).set(rc::FROM, 20040101).set(rc::TO, 20040301).set(rc::VENUES, 16 | 32);
    EXPECT_EQ(races(r.date() + r.other()), (std::vector<std::string>{"042004010501", "052004011001", "052004020101"}));
}

TEST_F(RunnerResults, TheDoubleAmpersandStandsOnlyBeforeClassAndAge)
{
    // Items, then "&" before the class items: "...&&L=2".
    Result items;
    items.set(rc::DIST_FROM, 1600).set(rc::DIST_TO, 1800).set(rc::CLASS, 2);
    ASSERT_EQ(items.other(), "KYORI+>>I=1600&KYORI+<<I=1800&&L=2");
    EXPECT_EQ(races(items.other()), (std::vector<std::string>{"042004010501", "052004011001", "062004021501"}));

    // A date part ending in "&" meets a part of age items only: "...&&A=4".
    Result dated;
    // AGE 8 is bit 3 and gives A=4. January holds the runs of the 5th and the 10th, and only the
    // second has age band 4.
    dated.set(rc::MODE, 1).set(rc::FROM, 20040101).set(rc::TO, 20040131).set(rc::AGE, 8);
    std::string text = dated.date() + dated.other();
    ASSERT_EQ(text, "negahi+>>I=20040101&negahi+<<I=20040131&&A=4");
    EXPECT_EQ(races(text), (std::vector<std::string>{"052004011001"}));

    // No date part: the runner's own items meet the filter.
    Result only;
    only.set(rc::CLASS, 32);
    ASSERT_EQ(only.other(), "&L=6");
    EXPECT_EQ(races(only.other()), (std::vector<std::string>{"052004020101"}));
}

TEST_F(RunnerResults, MeetingsCompareYearNumberAndDay)
{
    // The race codes carry no meeting: give the rows theirs.
    for (auto [race, kai, day] : {std::tuple{"042004010501", "01", "02"}, std::tuple{"052004011001", "01", "04"},
                                  std::tuple{"052004020101", "02", "01"}}) {
        std::string sql =
            std::string("update QVSEI2 set KAI='") + kai + "', KAISAI='" + day + "' where RACECD='" + race + "'";
        QVB_freehstmt(QVB_sqldirect_nofetch(sql.c_str()));
    }
    QVB_commit(1);
    Result r;
    r.set(rc::MODE, 2).set(rc::MEET_YEAR, 2004).set(rc::MEET_VENUE, 32);
    // The range is 0103 to 0201 with both ends included. The run at 0104 is in although its day 4
    // is greater than the last day 1, which separate comparisons of number and day would reject.
    r.set(rc::FIRST_KAI, 1).set(rc::FIRST_DAY, 3).set(rc::LAST_KAI, 2).set(rc::LAST_DAY, 1);
    EXPECT_EQ(races(r.date()), (std::vector<std::string>{"052004011001", "052004020101"}));
}

} // namespace
