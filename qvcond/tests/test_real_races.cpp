// The agent over the real races: the race days of ../shared/realdata
// registered into a fresh database as the registration manager does, then
// the runners of a race card of the last day filtered by saved condition
// sets, each checked against the same question asked of the tables in SQL.
#include "qvcond/tests/cond_fixture.h"

#include "qvcond/agent_model.h"
#include "qvstore/qvstore.h"

#include "tools/datagen/datagen.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <set>

namespace {

using namespace cond_fixture;
using namespace qv::cond;
namespace fs = std::filesystem;
using rc = rec::resultcond;

// The suite builds one database from the real race days, and the tests share it through the static
// dir and ready. Each test fills a condition set, and run_saved() saves it with one agent, loads
// it with a second and searches, returning the selected horse codes and those of all runners. The
// expected codes come from SQL on the result table, cut down to the runners of the same card.
// Without race days the tests are skipped; if registration breaks off they fail.
const char *const kLastDay = "20260425";

// The first column of every row of a query.
std::set<std::string> column(const std::string &sql)
{
    std::set<std::string> out;
    QVHSTMT h = QVB_sqldirect(sql.c_str());
    // A null handle starts r at 1, so a failed query gives an empty set, just like one without
    // rows. Zero asks for another row; a positive r still stores its value and then ends the loop,
    // and a negative one stores nothing.
    for (int r = h ? 0 : 1; r == 0;) {
        char buf[64] = {};
        r = QVB_sqlgetdata2(h, 1, 1, buf, sizeof buf);
        if (r >= 0)
            out.insert(buf);
    }
    QVB_freehstmt(h);
    return out;
}

class RealRaces : public ::testing::Test {
protected:
    static inline fs::path dir;
    static inline bool ready = false;

    static void SetUpTestSuite()
    {
        std::vector<fs::path> days = qv::datagen::real_race_days();
        // Leaves ready false, but SetUp() looks for race days first and skips the tests.
        if (days.empty())
            return;
        dir = qv::test::scratch_dir("real");
        if (dir.empty())
            return;
        std::string db = (dir / "zxdb.mdb").string();
        // The order matters: the file is made, then opened, then given its tables, and a failure
        // stops the chain. These calls report success with 1, QVB_register below with 0.
        if (QVB_mk_DBfile(db.c_str()) != 1 || QVB_start(db.c_str()) != 1 || QVB_mk_table() != 1)
            return;
        for (const fs::path &day : days) {
            for (auto [kind, member] :
                 {std::pair{QVB_DATA_RACE_CARD, "zol_den1.qv2"}, std::pair{QVB_DATA_RACE_CARD_RUNNER, "zol_den2.qv2"},
                  std::pair{QVB_DATA_RACE_RESULT, "zol_sei1.qv2"}, std::pair{QVB_DATA_RUNNER_RESULT, "zol_sei2.qv2"}}) {
                fs::path file = day / member;
                // A day may lack some of the four files; only a file that exists and fails to
                // register ends the set-up.
                if (fs::exists(file) && QVB_register(kind, file.string().c_str(), nullptr, nullptr) != 0)
                    return;
            }
        }
        QVB_commit(1);
        ready = true;
    }
    static void TearDownTestSuite()
    {
        QVB_end();
        // dir is still empty when there were no race days or no scratch folder, and then there is
        // nothing to remove.
        if (!dir.empty())
            fs::remove_all(dir);
    }

    LibraryLookups lookups;
    std::string folder;

    void SetUp() override
    {
        // Has to come before the check of ready, which is false in this case too and would turn
        // the skip into a failure.
        if (qv::datagen::real_race_days().empty())
            GTEST_SKIP() << "no real race days";
        ASSERT_TRUE(ready) << "the real race days were not registered";
        // The agent takes its folder as a CP932 string ending in a slash, while the directory
        // itself is made from the path.
        folder = qv::utf8_to_cp932((dir / "data").string()) + "/";
        fs::create_directories(dir / "data");
    }

    // The race cards of the last day.
    static std::vector<std::string> last_day_races()
    {
        std::vector<std::string> out;
        // column() returns a sorted set, so the codes come in ascending order and front() and
        // back() give the lowest and the highest. Characters 2 to 9 of a code are the date.
        for (const std::string &code : column("select RACECD from QVDEN1 order by RACECD"))
            if (code.substr(2, 8) == kLastDay)
                out.push_back(code);
        return out;
    }

    std::unique_ptr<AgentModel> model(const std::string &race)
    {
        return std::make_unique<AgentModel>(qv::Block(get_denma2code(race.c_str())),
                                            qv::Block(get_denmah2code(race.c_str(), "")), folder, lookups);
    }

    // Saves the set, opens the agent again and runs it: the horse codes of the
    // runners left selected, and of all runners.
    std::pair<std::set<std::string>, std::set<std::string>> run_saved(const std::string &race, const Conditions &c,
                                                                      const SearchSettings &s)
    {
        {
            // The first agent is gone before the second is made, so conditions and settings can
            // reach the search only through the saved file.
            auto m = model(race);
            m->conditions = c;
            m->settings = s;
            // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
            EXPECT_TRUE(m->save("real"));
        }
        auto m = model(race);
        EXPECT_TRUE(m->open());
        m->search();
        std::set<std::string> matched, all;
        for (int i = 0; i < m->search_state().runner_count(); ++i) {
            std::string horse(qv::ConstRecord(m->search_state().runner(i)).bytes(dh::UMACD));
            all.insert(horse);
            // Rows and runners share one index, which is how a selected row leads back to its
            // horse code.
            if (m->rows()[static_cast<std::size_t>(i)].selected)
                matched.insert(horse);
        }
        return {matched, all};
    }

    static std::set<std::string> of_runners(const std::set<std::string> &horses, const std::set<std::string> &all)
    {
        std::set<std::string> out;
        // The queries cover every horse in the table, so those not on this card are dropped before
        // the comparison.
        for (const std::string &h : horses)
            if (all.count(h))
                out.insert(h);
        return out;
    }
};

Conditions dated(int from, int to)
{
    Conditions c;
    // MODE 1 is the search by dates, with both ends included. The tests end it on 24 April 2026,
    // the day before the card, so that the card's own results do not count.
    put(c.result.bytes, rc::MODE, 1);
    put(c.result.bytes, rc::FROM, from);
    put(c.result.bytes, rc::TO, to);
    return c;
}

TEST_F(RealRaces, HorsesThatWonSinceNewYear)
{
    Conditions c = dated(20260101, 20260424);
    put(c.result.bytes, rc::FINISH_MODE, 1);
    put(c.result.bytes, rc::FINISH_CHOICE, 1);
    SearchSettings s;
    s.results = true;
    // CYAKJUN is cast because the comparison is meant to be by number, not by text.
    std::set<std::string> winners = column("select distinct UMACD from QVSEI2 where NEGAHI >= 20260101 and "
                                           "NEGAHI <= 20260424 and CAST(CYAKJUN AS INTEGER) = 1");
    // A race of the last day with winners and others among its runners.
    int tried = 0;
    for (const std::string &race : last_day_races()) {
        auto [matched, all] = run_saved(race, c, s);
        std::set<std::string> expected = of_runners(winners, all);
        EXPECT_EQ(matched, expected) << race;
        // At least three races are compared, and the loop then goes on until one has both winners
        // and others. A race where everybody or nobody matches would not show that the filter
        // tells them apart.
        if (++tried >= 3 && !expected.empty() && expected.size() < all.size())
            return;
    }
    FAIL() << "no race of the last day has a runner that won before";
}

TEST_F(RealRaces, RunnersAtEitherOfTwoVenuesWithinAWeekOrMoreSinceTheirLastRace)
{
    // 東京 and 中山: the venues are alternatives.
    Conditions c = dated(20260101, 20260424);
    // The bit number is the place code: 04 is 1 << 4 = 16 and 05 is 1 << 5 = 32, matching the
    // BASYOCD list of the query.
    put(c.result.bytes, rc::VENUES, 16 | 32);
    SearchSettings s;
    s.results = true;
    s.interval = true;
    s.interval_count = "5"; // weeks
    std::set<std::string> at_venues = column("select distinct UMACD from QVSEI2 where NEGAHI >= 20260101 and "
                                             "NEGAHI <= 20260424 and BASYOCD in ('04','05')");
    std::string race = last_day_races().back();
    auto [matched, all] = run_saved(race, c, s);
    std::set<std::string> expected;
    for (const std::string &h : of_runners(at_venues, all)) {
        // Each h ran by 24 April, so max(NEGAHI) has a value and stoi gets digits. The query has
        // no lower date limit, unlike the results condition.
        std::set<std::string> last =
            column("select max(NEGAHI) from QVSEI2 where UMACD='" + h + "' and NEGAHI < " + kLastDay);
        // Five weeks are 35 days, the limit included: a last race on 21 March 2026 is exactly 35
        // days before 25 April and counts, one on 22 March is 34 and does not.
        if (!last.empty() && ut2jd(std::stoi(kLastDay)) - ut2jd(std::stoi(*last.begin())) >= 35)
            expected.insert(h);
    }
    EXPECT_EQ(matched, expected) << race;
    EXPECT_LT(expected.size(), all.size());
}

TEST_F(RealRaces, JockeysWithAShowRateOfAThirdOrMore)
{
    Conditions c = dated(20260101, 20260424);
    // The results are now those of the runner's jockey, but the agent still selects runners, so
    // the sets compared hold horse codes.
    c.target_kind = kJockey;
    put(c.result.bytes, rc::FINISH_MODE, 2);
    // Kind 3 counts finishes from first to third, and COMPARISON 1 means at least the threshold.
    put(c.result.bytes, rc::RATE_KIND, 3);
    put(c.result.bytes, rc::THRESHOLD, 333);
    put(c.result.bytes, rc::COMPARISON, 1);
    SearchSettings s;
    s.results = true;
    std::string race = last_day_races().front();
    auto [matched, all] = run_saved(race, c, s);
    // The rate of every jockey of the card in tenths of a percent, as the test
    // counts it.
    qv::Block runners(get_denmah2code(race.c_str(), ""));
    std::set<std::string> expected;
    for (int i = 0; i < runners.count(); ++i) {
        std::string jockey(qv::ConstRecord(runners.record(i)).bytes(dh::BKISYCD));
        std::string where = " from QVSEI2 where BKISYCD='" + jockey + "' and NEGAHI >= 20260101 and NEGAHI <= 20260424";
        int rides = QVB_reccnt_direct(("select count(*)" + where).c_str());
        int shown =
            QVB_reccnt_direct(("select count(*)" + where + " and CAST(CYAKJUN AS INTEGER) between 1 and 3").c_str());
        // The division drops the remainder: 1 of 3 gives 333 and passes, 33 of 100 gives 330 and
        // does not. A jockey without rides is left out, which also avoids dividing by zero.
        if (rides > 0 && shown * 1000 / rides >= 333)
            expected.insert(std::string(qv::ConstRecord(runners.record(i)).bytes(dh::UMACD)));
    }
    EXPECT_EQ(matched, expected) << race;
    // With the next line this makes sure that the filter both keeps and drops runners.
    EXPECT_FALSE(expected.empty());
    EXPECT_LT(expected.size(), all.size());
}

} // namespace
