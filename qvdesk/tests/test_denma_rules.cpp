// The race-card window's command rules: previous and next race at the ends
// of the day, the prediction's runner counts, text and parameter, and the
// race pick's day texts.
#include "qvdesk/denma_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(DenmaRules, PreviousAndNextRace)
{
    EXPECT_EQ(qv::desk::adjacent_race("052002120812", 1), std::nullopt) << "after race 12";
    EXPECT_EQ(qv::desk::adjacent_race("052002120801", -1), std::nullopt) << "before race 01";
    EXPECT_EQ(qv::desk::adjacent_race("052002120811", 1), "052002120812");
    EXPECT_EQ(qv::desk::adjacent_race("052002120810", -1), "052002120809");
    EXPECT_EQ(qv::desk::adjacent_race("0520021208", 1), std::nullopt);
}

TEST(DenmaRules, Prediction)
{
    EXPECT_EQ(qv::desk::predict_rule(32), qv::desk::PredictRule::go);
    EXPECT_EQ(qv::desk::predict_rule(33), qv::desk::PredictRule::ask);
    EXPECT_EQ(qv::desk::predict_rule(98), qv::desk::PredictRule::ask);
    EXPECT_EQ(qv::desk::predict_rule(99), qv::desk::PredictRule::refuse);
    EXPECT_EQ(qv::desk::predict_text("052002120811", 0), "0520021208110");
    EXPECT_EQ(qv::desk::predict_text("052002120811", 1), "0520021208110");
    EXPECT_EQ(qv::desk::predict_text("052002120811", 2), "0520021208112");
    // The index request puts the card kind's digit first.
    EXPECT_EQ(qv::desk::index_text("052002120811", 0), "0052002120811");
    EXPECT_EQ(qv::desk::index_text("000010000101", 1), "1000010000101");
    EXPECT_EQ(qv::desk::index_text("052002120811", 2), "2052002120811");
    struct Case {
        const char *pace;
        int cls;
    } cases[] = {{"Ｈ", 0}, {"Ｍ", 1}, {"Ｓ", 2}, {"", 3}, {"H", 3}};
    for (const Case &c : cases)
        EXPECT_EQ(qv::desk::pace_class(c.pace), c.cls) << c.cls;
    EXPECT_EQ(qv::desk::predict_param(2, 1), 0x10002L);
    EXPECT_EQ(qv::desk::predict_param(3, 3), 0x30003L);
}

TEST(DenmaRules, DayTexts)
{
    EXPECT_EQ(qv::desk::day_text(305), "３月５日");
    EXPECT_EQ(qv::desk::day_text(1012), "10月12日");
    EXPECT_EQ(qv::desk::day_text(425), "４月25日");
}

} // namespace
