#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Days since 1970-01-01 by the C library's own calendar, independent of the
// day-number formulas.
long civil_days(int y, int m, int d)
{
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = 12;
    return static_cast<long>((timegm(&tm) - 43200) / 86400);
}

TEST(Dates, DayNumbersAgreeWithTheCalendar1900To2100)
{
    const long offset = ut2jd(19700101) - civil_days(1970, 1, 1);
    std::tm tm{};
    tm.tm_year = 0;
    tm.tm_mon = 0;
    tm.tm_mday = 1;
    tm.tm_hour = 12;
    std::time_t t = timegm(&tm);
    for (;;) {
        std::tm day{};
        gmtime_r(&t, &day);
        if (day.tm_year + 1900 > 2100)
            break;
        int ymd = (day.tm_year + 1900) * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday;
        long want = (t - 43200) / 86400 + offset;
        ASSERT_EQ(ut2jd(ymd), want) << ymd;
        ASSERT_EQ(jd2ut(ut2jd(ymd)), ymd) << ymd;
        t += 86400;
    }
    EXPECT_EQ(ut2jd(20000301) - ut2jd(20000228), 2);
    EXPECT_EQ(ut2jd(19000301) - ut2jd(19000228), 1);
    EXPECT_EQ(ut2jd(20000101), 2451545);
}

TEST(Dates, CalcWeekCountsStartedWeeks)
{
    struct Case {
        int a, b, want;
    } cases[] = {
        {20260101, 20260101, 0}, {20260102, 20260101, 1}, {20260108, 20260101, 1}, {20260109, 20260101, 2},
        {20260115, 20260101, 2}, {20260101, 20260108, 1}, {20260101, 20260109, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(calc_week(c.a, c.b), c.want) << c.a << " " << c.b;
}

TEST(Dates, PinnedTodayAndAge)
{
    qv::set_today(20261227);
    EXPECT_EQ(get_year(), 2026);
    EXPECT_EQ(get_month(), 12);
    EXPECT_EQ(get_day(), 27);
    EXPECT_EQ(get_current_age(2020, 12, 27), 6);
    EXPECT_EQ(get_current_age(2020, 12, 28), 5);
    EXPECT_EQ(get_current_age(2020, 1, 1), 6);
    qv::set_today(0);
    EXPECT_GE(get_year(), 2024);
}

} // namespace
