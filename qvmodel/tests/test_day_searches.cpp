// The meeting-day searches and the graded-race searches over the real race
// days: the days of a year with results or race cards, the graded-race names
// of the real graded races and their runnings, in both searches that hold
// the names.
#include "qvmodel/search/ZSearchDenma.h"
#include "qvmodel/search/ZSearchDetailRace.h"
#include "qvmodel/search/ZSearchGradeRace.h"
#include "qvmodel/search/ZSearchSeiseki.h"
#include "qvmodel/tests/search_fixture.h"

#include <set>
#include <string>
#include <vector>

namespace {

// Adds the registration of the race days to the shared fixture, so each test starts with the days
// in the database.
class RealDaySearches : public qv::test::RealRaces {
protected:
    void SetUp() override
    {
        RealRaces::SetUp();
        // A failure or skip in the base SetUp() returns only from that function, so it is checked
        // here before anything is registered.
        if (!HasFatalFailure() && !IsSkipped())
            register_days(true);
    }
};

// The detailed race search with its row deletion in reach.
struct DetailRace : ZSearchDetailRace {
    using ZSearchDetailRace::deletevector;
    using ZSearchDetailRace::ZSearchDetailRace;
};

TEST_F(RealDaySearches, DaysWithResultsAndWithRaceCards)
{
    ZSearchSeiseki results(&db);
    ASSERT_EQ(results.exec(2026), 23);
    ZMainraceList *first = results.result(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getdate(), 20260207);
    EXPECT_EQ(first->getplacecount(), 2);
    // Counts the meetings that have a race name over all days; a single day might have none.
    int named = 0;
    for (int i = 0; i < 23; ++i)
        for (int k = 0; k < results.result(i)->getplacecount(); ++k)
            named += !results.result(i)->getracename(k).empty();
    EXPECT_GT(named, 0) << "the rows carry their meetings' main races";
    EXPECT_EQ(results.result(23), nullptr);
    EXPECT_EQ(results.result(-1), nullptr);
    // A search replaces the rows of the one before, even when it finds nothing, so result(0) is
    // null afterwards.
    EXPECT_EQ(results.exec(2025), 0) << "a year without race days";
    EXPECT_EQ(results.result(0), nullptr);
    EXPECT_EQ(results.exec(0), 0);

    ZSearchDenma cards(&db);
    // The calls go through the base class, as the day searches share this interface.
    ZSearchRace &base = cards;
    ASSERT_EQ(base.exec(2026), 23);
    EXPECT_EQ(base.result(22)->getdate(), 20260425);
    // Fixes the current day, so the count does not depend on when the test runs.
    qv::set_today(20260401);
    int from_today = 0;
    // Counted before the next exec(), which replaces the rows being read here.
    for (int i = 0; i < 23; ++i)
        from_today += base.result(i)->getdate() >= 20260401;
    EXPECT_EQ(base.exec(0), from_today) << "year 0: the race-card days from today on";

    // A second database object that is never opened; its error code is separate from that of db.
    ZHorseDB closed;
    ZSearchSeiseki not_open(&closed);
    EXPECT_EQ(not_open.exec(2026), -1);
    EXPECT_EQ(closed.geterrorcode(), 1001);
}

TEST_F(RealDaySearches, GradedRaceNamesAndRunnings)
{
    ZSearchGradeRace s(&db);
    EXPECT_EQ(s.execrace(0), -1) << "no grade selected";
    // Before a successful search the counts are -1, which differs from the 0 that deletevector()
    // leaves below.
    EXPECT_EQ(s.getracecount(), -1);
    EXPECT_EQ(s.getnamecount(), -1);
    EXPECT_EQ(s.getname(0), "");
    EXPECT_EQ(s.getew(0), "");
    EXPECT_EQ(s.result(0), nullptr);
    EXPECT_EQ(s.execname(0), -1);
    EXPECT_EQ(db.geterrorcode(), 1004);
    EXPECT_EQ(s.execname(4), -1);

    // Grade 2 first, so that the names held at the end are those of grade 1 and the count below
    // shows that they were replaced, not appended.
    int g2 = s.execname(2);
    int g1 = s.execname(1);
    ASSERT_GT(g1, 0) << "the real days hold G1 races";
    ASSERT_GT(g2, 0);
    EXPECT_EQ(s.getnamecount(), g1);
    std::string name = s.getname(0);
    ASSERT_NE(name, "");
    EXPECT_EQ(name.back() != ' ', true);
    EXPECT_NE(s.getew(0), "") << "real graded races carry their east or west mark";
    EXPECT_EQ(s.getname(g1), "");

    ASSERT_GE(s.execrace(0), 1);
    ASSERT_EQ(s.getracecount(), 1) << "one running in the real days, and none of another grade";
    ZRaceList *run = s.result(0);
    EXPECT_NE(run->getname().find("G1"), std::string::npos) << run->getname();
    const std::string running = run->getcode();
    // Place 04, date 20260222, race 11.
    EXPECT_EQ(running, "042026022211");
    EXPECT_EQ(s.result(s.getracecount()), nullptr);
    // Valid name indexes end at g1 - 1. A refused call must leave the earlier result untouched.
    EXPECT_EQ(s.execrace(g1), -1) << "out of range";
    EXPECT_EQ(s.getracecount(), 1) << "the rows stay";

    // The names lists come back from the held block after deletevector.
    s.deletevector();
    EXPECT_EQ(s.getnamecount(), 0);
    EXPECT_EQ(s.getracecount(), 0);
    EXPECT_EQ(s.execname(1), g1);
    EXPECT_EQ(s.getname(0), name);

    // The detailed race search holds the same names, and finds the running by
    // the name condition.
    DetailRace d(&db);
    EXPECT_EQ(d.getnamecount(), -1);
    EXPECT_EQ(d.getname(0), "");
    ASSERT_EQ(d.execname(1), g1);
    EXPECT_EQ(d.getname(0), name);
    _tagZDetailRaceInfo named{};
    // The condition holds a pointer into name, so name has to outlive the searches that use it.
    named.racename = {name.c_str(), 256};
    ASSERT_EQ(d.execrace(2, &named, nullptr, nullptr, nullptr, nullptr, 0, 0), 1);
    EXPECT_EQ(d.result(0)->getcode(), running);
    // The same search in two steps, setparam() and then search(), has to find the same race as
    // execrace() in one.
    ASSERT_EQ(d.setparam(2, &named, nullptr, nullptr, nullptr, nullptr, 0, 0), 0);
    ASSERT_EQ(d.search(), 1);
    EXPECT_EQ(d.result(0)->getcode(), running);
    d.deletevector();
    EXPECT_EQ(d.getnamecount(), 0);
    EXPECT_EQ(d.execname(1), g1) << "built again from the held block";
}

} // namespace
