// The theory construction's run rules: the slider labels and weights, the
// progress, the log lines and window, the stop test and the automatic run's
// ratio, save, end and title rules.
#include "qvbuild/run_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

namespace b = qv::build;

TEST(RunRules, RatioLabelsTruncateTheDoubleShare)
{
    struct Case {
        int slider;
        const char *hit, *recovery;
    };
    // The slider runs from 0 to 200, half a percent a step. At 137 the recovery share is 68.5, cut
    // to 68, and hit takes the rest up to 100, so 32 and not its own 31.5 cut to 31. On paper 58
    // and 116 are exactly 29 and 58 percent; 28 and 57 are expected because the double falls just
    // short before truncation. Integer arithmetic would fail these two cases.
    for (const Case &c : {Case{100, "50", "50"}, Case{137, "32", "68"}, Case{58, "72", "28"}, Case{116, "43", "57"},
                          Case{0, "100", "0"}, Case{200, "0", "100"}}) {
        b::RatioLabels l = b::ratio_labels(c.slider);
        EXPECT_EQ(l.hit, c.hit) << c.slider;
        EXPECT_EQ(l.recovery, c.recovery) << c.slider;
    }
    // The weights are not rounded like the labels: 58 weighs 0.29 to 0.71 although its labels read
    // 28 and 72.
    b::Weights w = b::weights_of(58);
    EXPECT_DOUBLE_EQ(w.recovery, 58 * 0.005);
    EXPECT_DOUBLE_EQ(w.hit, 1 - 58 * 0.005);
}

TEST(RunRules, ProgressIsIntegerPercent)
{
    EXPECT_EQ(b::progress_percent(0, 10), 0);
    EXPECT_EQ(b::progress_percent(1, 3), 33);
    EXPECT_EQ(b::progress_percent(3, 3), 100);
    EXPECT_EQ(b::progress_percent(5, 0), 0) << "no division by zero";
}

TEST(RunRules, LogLinesAndTheFifteenLineWindow)
{
    EXPECT_EQ(b::generation_line(3, 25, 110.5), "    3: 的中率[ 25.00%] 回収率[ 110.50%]...");
    EXPECT_EQ(b::race_line("京都1R", 2, 9), "京都1R(2/9)");
    // With a total of 0 there is no counter to show, so the text is indented by four blanks
    // instead.
    EXPECT_EQ(b::race_line("abc", 0, 0), "    abc");

    b::RunLog log;
    for (int i = 1; i <= 17; ++i)
        log.add(std::to_string(i));
    ASSERT_EQ(log.lines().size(), 15u);
    EXPECT_EQ(log.lines().front(), "3");
    EXPECT_EQ(log.lines().back(), "17");
}

TEST(RunRules, LimitsAreAtLeastAndZeroMeansNone)
{
    // The limits are listed as loops, recovery, hit, but the test takes the generation, then hit,
    // then recovery. Swapping the two rates still compiles.
    b::Limits l{1000, 100, 25};
    EXPECT_TRUE(b::limits_reached(l, 3, 25.0, 50)) << "a hit rate equal to the limit ends";
    EXPECT_FALSE(b::limits_reached(l, 3, 24.99, 50));
    EXPECT_TRUE(b::limits_reached(l, 1000, 0, 0));
    EXPECT_TRUE(b::limits_reached(l, 3, 0, 100));
    // Without the zero rule any value would be at least 0 and end the run at once.
    b::Limits none{0, 0, 0};
    EXPECT_FALSE(b::limits_reached(none, 100000, 100, 100000));
    // NaN compares false with everything, so an "at least" test goes on, while a negated "less
    // than" would stop here.
    double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(b::limits_reached(l, 3, nan, nan));
}

TEST(RunRules, RatioChangesOfTheAutomaticRun)
{
    // The smallest and largest random values, 0 and 32767, must reach both ends of the slider.
    EXPECT_EQ(b::random_position(0), 0);
    EXPECT_EQ(b::random_position(32767), 200);
    EXPECT_EQ(b::random_position(16384), 100);

    b::AutoSettings s;
    s.end_mode = 0;
    s.rounds = 4;
    // Four rounds have three gaps: 200 / 3 is 66 in integers, so the last round stands at 198, and
    // the next position, 264, wraps to 0.
    int step = b::linear_step(s);
    int pos = 0;
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        seen.push_back(pos);
        pos = b::next_linear_position(pos, step);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 66, 132, 198}));
    EXPECT_EQ(pos, 0) << "past 200 wraps to 0";

    // A single round has no gap to divide by, so the step is 0. End mode 1 counts theories instead
    // of rounds, and 0 theories gives 200 / (0 - 1) = -200.
    s.rounds = 1;
    EXPECT_EQ(b::linear_step(s), 0);
    s.end_mode = 1;
    s.theories = 1;
    EXPECT_EQ(b::linear_step(s), 0);
    s.theories = 0;
    EXPECT_EQ(b::linear_step(s), -200);
}

TEST(RunRules, SaveAndEndTestsOfTheAutomaticRun)
{
    b::Limits limits{1000, 120, 30};
    b::AutoSettings s;
    s.hit_threshold = 40;
    s.recovery_threshold = 150;
    struct Case {
        int mode;
        double hit, recovery;
        bool saves;
    };
    // Mode 0 saves each round, 1 and 2 compare hit and recovery with the run's limits (30 and
    // 120), 3 and 4 with the automatic thresholds (40 and 150). Equality saves; an unknown mode
    // such as 5 does not.
    for (const Case &c : {Case{0, 0, 0, true}, Case{1, 30, 0, true}, Case{1, 29.9, 999, false}, Case{2, 0, 120, true},
                          Case{2, 99, 119, false}, Case{3, 40, 0, true}, Case{3, 39, 999, false}, Case{4, 0, 150, true},
                          Case{4, 99, 149, false}, Case{5, 100, 1000, false}}) {
        s.save_mode = c.mode;
        EXPECT_EQ(b::round_saves(s, limits, c.hit, c.recovery), c.saves) << c.mode << " " << c.hit;
    }

    // The arguments after the settings are the rounds run and the theories stored. End mode 0
    // looks at the first, 1 at the second, and 2 is ended by neither.
    s.end_mode = 0;
    s.rounds = 3;
    EXPECT_FALSE(b::run_complete(s, 2, 9));
    EXPECT_TRUE(b::run_complete(s, 3, 0));
    s.end_mode = 1;
    s.theories = 0;
    EXPECT_TRUE(b::run_complete(s, 1, 0)) << "auto theories 0 ends after the first round";
    s.theories = 2;
    EXPECT_FALSE(b::run_complete(s, 5, 1));
    s.end_mode = 2;
    EXPECT_FALSE(b::run_complete(s, 99, 99));
}

TEST(RunRules, AutomaticTitlesCutOnCharacterBoundaries)
{
    EXPECT_EQ(b::auto_title("自動作成", 3, 25.9, 110.2), "自動作成3(25-110)");
    // A NaN rate must be caught before the conversion to an integer, which C++ leaves undefined
    // for it.
    double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(b::auto_title("x", 1, nan, nan), "x1(0-0)");
    // 15 double-byte characters and one more byte: the stem keeps 30 bytes,
    // and a stem of 29 bytes plus a lead byte never ends in half a character.
    std::string name = "a";
    for (int i = 0; i < 15; ++i)
        name += "漢";
    // The name has 31 bytes. A plain cut at 30 would keep the first byte of the fifteenth
    // double-byte character, so the stem goes back to 29: the "a" and fourteen whole characters.
    std::string t = b::auto_title(name, 12, 1, 2);
    EXPECT_EQ(t, "a" + name.substr(1, 28) + "12(1-2)");
}

} // namespace
