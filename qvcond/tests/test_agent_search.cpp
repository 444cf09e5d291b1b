// The five phases of the search run, over lookups that answer from a fixture
// and record what they were asked.
#include "qvcond/tests/cond_fixture.h"

#include "qvcond/agent_search.h"

#include <gtest/gtest.h>

namespace {

using namespace cond_fixture;
using namespace qv::cond;
using rc = rec::resultcond;

const std::string kRace = "052004030111"; // 中山, 1 March 2004

class Search : public ::testing::Test {
protected:
    // Declared ahead of search, which holds on to it: members are destroyed in reverse order, so
    // the lookups outlive the search that uses them.
    FakeLookups lookups;
    Conditions c;
    SearchSettings s;
    std::unique_ptr<AgentSearch> search;

    // The past runs are entered after the search is built. That works because past runs are asked
    // for during a run and not by the constructor.
    void SetUp() override
    {
        search = std::make_unique<AgentSearch>(
            card(kRace, {{rd::KAI, "02"}, {rd::KAISAI, "01"}}),
            runners(kRace, {{"1000001", "アイ"}, {"1000002", "イー"}, {"1000003", "ウー"}, {"1000004", "エー"}}),
            lookups);
        // Last runs, newest first: 1 and 2 ran two and four weeks ago, 3 a
        // year ago, 4 never.
        lookups.runs["1000001"] = {"052004021501", "052004010501"};
        lookups.runs["1000002"] = {"062004020201"};
        // Runner 4 has no entry, so its past runs come back as a block of no records. Several
        // tests below depend on that case.
        lookups.runs["1000003"] = {"042003030101"};
    }
    // The flags of the whole field as numbers, so that one comparison covers each runner and a
    // failure prints them together.
    std::vector<int> flags() const
    {
        std::vector<int> out;
        for (int i = 0; i < search->runner_count(); ++i)
            out.push_back(search->matches(i));
        return out;
    }
    // Both structures are passed by pointer because a run writes to them: it can uncheck a box in
    // s and change the result record or the keywords in c.
    void run() { search->run(&c, &s); }
};

TEST_F(Search, NoConditionKeepsEveryRunner)
{
    run();
    EXPECT_EQ(flags(), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_TRUE(search->searched());
    EXPECT_TRUE(lookups.calls.empty());
}

TEST_F(Search, TheAttributePhaseTestsOnlyTheTargetKindsRecord)
{
    c.target_kind = kJockey;
    // Target kind 0 would read this record. With kJockey set it is ignored, so the first run asks
    // nothing.
    put(c.horse.bytes, rec::horsecond::AFFILIATION, 4); // another kind's record: not read
    run();
    EXPECT_TRUE(lookups.calls.empty());
    put(c.jockey.bytes, rec::jockeycond::AFFILIATION, 3);
    lookups.attribute_answer["1000002"] = 0;
    lookups.attribute_answer["1000003"] = -1; // a failed lookup fails the runner
    run();
    // The kind in the call is the target kind, 2 for jockeys. Runners 2 and 3 fail without
    // stopping the loop, so four questions are asked.
    EXPECT_EQ(lookups.calls_of("attr 2").size(), 4u);
    EXPECT_EQ(flags(), (std::vector<int>{1, 0, 0, 1}));
    // The next run tests only those still matching, until undone.
    lookups.calls.clear();
    run();
    EXPECT_EQ(lookups.calls, (std::vector<std::string>{"attr 2 1000001", "attr 2 1000004"}));
    // A run only takes flags away, so changed conditions need a reset before they can bring a
    // dropped runner back.
    search->reset();
    EXPECT_EQ(flags(), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_FALSE(search->searched());
}

TEST_F(Search, TheResultsPhaseSendsDatePartAndOtherPart)
{
    s.results = true;
    c.target_kind = kSire;
    put(c.result.bytes, rc::MODE, 1);
    // The stored start is 20010510, but the command asserted below starts at 20030510. The end
    // date is passed on as it is.
    put(c.result.bytes, rc::FROM, 20010510);
    put(c.result.bytes, rc::TO, 20040301);
    // Venues are a bit set in which bit n stands for code n: 16 is 1 << 4 and gives basyocd=04.
    put(c.result.bytes, rc::VENUES, 16);
    // Two bits of one group become alternatives in brackets: the first value carries "(" and the
    // last "O)", here for the values 0 and 1.
    put(c.result.bytes, rc::PACE, 1 | 2);
    put(c.result.bytes, rc::CLASS, 4);
    lookups.results_answer["1000003"] = 0;
    run();
    std::vector<std::string> calls = lookups.calls_of("results");
    ASSERT_EQ(calls.size(), 4u);
    // The entity is 2 for a sire and 1 for the horse itself, as the tests with the default target
    // kind show. The date part comes first and the other conditions follow.
    EXPECT_EQ(calls[0], "results 2 1000001 negahi+>>I=20030510&negahi+<<I=20040301&basyocd=04&"
                        "pace+(=0&pace+O)=1&&L=3");
    EXPECT_EQ(flags(), (std::vector<int>{1, 1, 0, 1}));
}

TEST_F(Search, AnEmptyCommandLeavesTheFlags)
{
    s.results = true;
    // Only the finish part: the date mode never confirmed.
    put(c.result.bytes, rc::FINISH_MODE, 1);
    put(c.result.bytes, rc::FINISH_CHOICE, 1);
    lookups.results_answer["1000001"] = 0;
    run();
    EXPECT_TRUE(lookups.calls_of("results").empty());
    EXPECT_EQ(flags(), (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(Search, LastRacesMakeADatePartPerRunner)
{
    s.results = true;
    put(c.result.bytes, rc::MODE, 4);
    // One last race: runner 1 has two past runs and only the newer, 052004021501, is in its
    // command. The command therefore differs from runner to runner.
    put(c.result.bytes, rc::PERIOD, 1);
    run();
    EXPECT_EQ(lookups.calls_of("results"), (std::vector<std::string>{"results 1 1000001 racecd=052004021501&",
                                                                     "results 1 1000002 racecd=062004020201&",
                                                                     "results 1 1000003 racecd=042003030101&"}));
    // A runner without a past run has no date part and no command.
    EXPECT_EQ(flags(), (std::vector<int>{1, 1, 1, 1}));
    // Past runs are fetched once per runner and kept.
    run();
    // The second run needs the past runs again but adds no call. Runner 4's empty answer is kept
    // too, or a fifth call would appear.
    EXPECT_EQ(lookups.calls_of("past").size(), 4u);
}

TEST_F(Search, TheGradedRaceModeAsksForItsRunnings)
{
    s.results = true;
    put(c.result.bytes, rc::MODE, 3);
    // The grade is a number in the record and reaches the lookup as the character '2'. The
    // runnings are asked for once and shared by the runners.
    put(c.result.bytes, rc::GRADE, 2);
    rec::put_text(c.result.bytes, rc::RACE_NAME, "中山記念");
    lookups.graded = {"052003030911", "052002031011"};
    run();
    EXPECT_EQ(lookups.calls_of("graded"), (std::vector<std::string>{"graded 中山記念 2"}));
    // The two runnings form a bracketed group like the pace values above, followed by the day of
    // this race, 20040301, as a date bound.
    EXPECT_EQ(lookups.calls_of("results")[0],
              "results 1 1000001 racecd+(=052003030911&racecd+O)=052002031011&negahi+<I=20040301&");
}

TEST_F(Search, ReplacementUsesTheRaceCardBeforeTheCommands)
{
    s.results = true;
    put(c.result.bytes, rc::MODE, 1);
    put(c.result.bytes, rc::FROM, 20030101);
    put(c.result.bytes, rc::TO, 20031231);
    put(c.result.bytes, rc::VENUES, 16 | 128);
    put(c.result.bytes, rc::REPLACE, 1);
    run();
    // The end date moves to the day before the race, 29 February as 2004 is a leap year. The
    // venues 04 and 07 give way to 05, the first two digits of the race code.
    EXPECT_EQ(lookups.calls_of("results")[0], "results 1 1000001 negahi+>>I=20030101&negahi+<<I=20040229&basyocd=05&");
    // In the set's record itself.
    EXPECT_EQ(get(c.result.bytes, rc::TO), 20040229);
    // Venue 05 as a bit is 1 << 5 = 32. The record was changed in place, so a later save would
    // store the replaced values.
    EXPECT_EQ(get(c.result.bytes, rc::VENUES), 32);
}

TEST_F(Search, IntervalInWeeksSinceTheLastRun)
{
    s.interval = true;
    s.interval_count = "3";
    s.interval_unit = 0; // weeks: 21 days
    run();
    // 1 ran 15 days before, 2 28 days, 3 366 days, 4 never.
    EXPECT_EQ(flags(), (std::vector<int>{0, 1, 1, 0}));
    EXPECT_TRUE(s.interval);
    EXPECT_EQ(interval_unit_days(1), 30);
    EXPECT_EQ(interval_unit_days(2), 365);
    // A unit that is not weeks, months or years counts as single days.
    EXPECT_EQ(interval_unit_days(3), 1);
}

TEST_F(Search, AnEmptyIntervalUnchecksItButStillNeedsAPastRun)
{
    s.interval = true;
    s.interval_count = "";
    // Old values in the record, which the run must clear along with the box, or they would come
    // back with the next load of a saved set.
    put(c.result.bytes, rc::INTERVAL_UNIT, 2);
    put(c.result.bytes, rc::INTERVAL_COUNT, 5);
    run();
    EXPECT_FALSE(s.interval);
    EXPECT_EQ(get(c.result.bytes, rc::INTERVAL_UNIT), 0);
    EXPECT_EQ(get(c.result.bytes, rc::INTERVAL_COUNT), 0);
    // The phase still runs once although it unchecks its own box. No distance in days is required,
    // but runner 4 has no past run and drops out.
    EXPECT_EQ(flags(), (std::vector<int>{1, 1, 1, 0}));
}

TEST_F(Search, CommentsOfTheLastRaceHoldAKeyword)
{
    s.comment = true;
    s.comment_text = "　出遅れ　不利"; // full-width blanks
    // The two literals join into one key: race code, horse code and the comment kind, 0 here and 1
    // for the second horse.
    lookups.texts["0520040215011000001"
                  "0"] = "スタートで出遅れた";
    lookups.texts["0620040202011000002"
                  "1"] = "直線で不利";
    run();
    // The leading blank is dropped and the full-width blank between the words becomes a single
    // ASCII one.
    EXPECT_EQ(c.keyword_text(), "出遅れ 不利");
    // One keyword in either kind of comment is enough. Runner 3 has a last race without comments
    // and runner 4 has no last race, so both fail.
    EXPECT_EQ(flags(), (std::vector<int>{1, 1, 0, 0}));
    EXPECT_EQ(lookups.calls_of("comments 052004021501 1000001"),
              (std::vector<std::string>{"comments 052004021501 1000001 0", "comments 052004021501 1000001 1"}));
    // Fetched once.
    run();
    // Three runners with a past run times two kinds make 6, and the second run adds none.
    EXPECT_EQ(lookups.calls_of("comments").size(), 6u);
}

TEST_F(Search, KeywordsOfFullWidthBlanksOnlyUncheckTheCommentSearch)
{
    s.comment = true;
    s.comment_text = "　　";
    // Keywords of an earlier search, which must not survive when the new text turns out to hold
    // none.
    c.set_keywords("古い");
    run();
    EXPECT_FALSE(s.comment);
    EXPECT_EQ(c.keyword_text(), "");
    EXPECT_TRUE(lookups.calls.empty());
    EXPECT_EQ(flags(), (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(Search, ThePhasesRunInOrderOverTheRemainingRunners)
{
    c.target_kind = kStable;
    put(c.stable.bytes, rec::stablecond::AFFILIATION, 4);
    s.results = true;
    // Unlike the finish choice, a distance range makes a command without a mode being set.
    put(c.result.bytes, rc::DIST_FROM, 1200);
    put(c.result.bytes, rc::DIST_TO, 1600);
    s.interval = true;
    s.interval_count = "1";
    s.comment = true;
    s.comment_text = "x";
    lookups.attribute_answer["1000004"] = 0;
    lookups.results_answer["1000003"] = 0;
    std::vector<int> progress;
    search->run(&c, &s, [&](int p) { progress.push_back(p); });
    // Attributes of all four, results of the three left, the interval reads the
    // past runs of those, the comments those of the ones left.
    EXPECT_EQ(lookups.calls_of("attr").size(), 4u);
    EXPECT_EQ(lookups.calls_of("results").size(), 3u);
    // Runners 1 and 2 are left for the interval, and the comment phase uses the past runs already
    // fetched. Two runners times two kinds then give the 4 comment calls below.
    EXPECT_EQ(lookups.calls_of("past").size(), 2u);
    EXPECT_EQ(lookups.calls_of("comments").size(), 4u);
    EXPECT_EQ(lookups.calls.front().substr(0, 4), "attr");
    EXPECT_EQ(lookups.calls.back().substr(0, 8), "comments");
    // Runners 1 and 2 pass the interval of 7 days, but no comment text is entered for them, so the
    // last phase drops both.
    EXPECT_EQ(flags(), (std::vector<int>{0, 0, 0, 0}));
    // Four phases of four runners, each followed by 0.
    std::vector<int> expected;
    // The count goes over the whole field in each phase, also past runners already dropped, so the
    // steps stay even however few remain.
    for (int phase = 0; phase < 4; ++phase)
        expected.insert(expected.end(), {1, 2, 3, 4, 0});
    EXPECT_EQ(progress, expected);
}

} // namespace
