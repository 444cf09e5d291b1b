// Dates: day numbers against the calendar, the one date check, started weeks
// and the pinned today.
#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Days since 1970-01-01 by the C library's own calendar, independent of the
// day-number formulas.
long civil_days(int y, int m, int d)
{
    // tm counts years from 1900 and months from 0.
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = 12;
    // Taking off the 12 hours leaves an exact multiple of 86400, so the division is right before
    // 1970 too, where it would otherwise truncate towards zero: noon on 1969-12-31 is -43200, less
    // 43200 is -86400, which gives -1.
    return static_cast<long>((timegm(&tm) - 43200) / 86400);
}

TEST(Dates, DayNumbersAgreeWithTheCalendar1900To2100)
{
    // The two day counts start at different origins. Their distance is taken once, at 1970-01-01,
    // and must then hold for the whole range; the last check of this test pins the absolute
    // number.
    const long offset = ut2jd(19700101) - civil_days(1970, 1, 1);
    std::tm tm{};
    tm.tm_year = 0;
    tm.tm_mon = 0;
    tm.tm_mday = 1;
    tm.tm_hour = 12;
    std::time_t t = timegm(&tm);
    // Steps from noon to noon in UTC, where a day is always 86400 seconds, until the year passes
    // 2100.
    for (;;) {
        std::tm day{};
        gmtime_r(&t, &day);
        if (day.tm_year + 1900 > 2100)
            break;
        int ymd = (day.tm_year + 1900) * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday;
        long want = (t - 43200) / 86400 + offset;
        // ASSERT rather than EXPECT: a wrong formula stops at the first bad day instead of
        // reporting thousands.
        ASSERT_EQ(ut2jd(ymd), want) << ymd;
        ASSERT_EQ(jd2ut(ut2jd(ymd)), ymd) << ymd;
        t += 86400;
    }
    // 2000 is divisible by 400 and has a 29 February, so the distance is 2 days; 1900 has none, so
    // it is 1.
    EXPECT_EQ(ut2jd(20000301) - ut2jd(20000228), 2);
    EXPECT_EQ(ut2jd(19000301) - ut2jd(19000228), 1);
    EXPECT_EQ(ut2jd(20000101), 2451545);
}

TEST(Dates, ValidDateTakesOnlyDaysOfTheCalendar)
{
    // Dates are year * 10000 + month * 100 + day, so 1231 is 31 December of year 0 and 10101 is 1
    // January of year 1. The largest int is 2147483647: 2147481231 is 31 December 214748, and the
    // next new year, 2147490101, no longer fits.
    struct Case {
        const char *what;
        int date;
        bool valid;
    } cases[] = {
        {"an ordinary day", 20021208, true},
        {"29 February of a leap year", 20040229, true},
        {"29 February of a year divisible by 400", 20000229, true},
        {"29 February of a year divisible by 100 only", 19000229, false},
        {"29 February of a common year", 20020229, false},
        {"28 February of a common year", 20020228, true},
        {"30 February", 20040230, false},
        {"31 February", 20020231, false},
        {"31 March", 20020331, true},
        {"31 April", 20020431, false},
        {"30 April", 20020430, true},
        {"31 June", 20020631, false},
        {"31 September", 20020931, false},
        {"31 November", 20021131, false},
        {"31 December", 20021231, true},
        {"month 0", 20020001, false},
        {"month 13", 20021301, false},
        {"day 0", 20021200, false},
        {"day 32", 20020132, false},
        {"year 0", 1231, false},
        {"the first day of year 1", 10101, true},
        {"the last day of year 9999", 99991231, true},
        {"a year past four digits", 100000101, true},
        {"the last day an int holds", 2147481231, true},
        {"a day past it", 2147481232, false},
        {"zero", 0, false},
        {"a negative date", -20021208, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qv::valid_date(c.date), c.valid) << c.what << ": " << c.date;
}

TEST(Dates, ValidDateAgreesWithTheMonthLengths)
{
    // Month lengths are worked out here without qvutil, so an error in valid_date cannot hide in
    // the expected value.
    auto length = [](int y, int m) {
        static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        return kDays[m - 1] + (m == 2 && leap ? 1 : 0);
    };
    // Months and days run one step past both ends of their ranges. Even month 13 with day 32 stays
    // below 10000, so no combination spills into the year.
    for (int y = 1; y <= 3000; ++y)
        for (int m = 0; m <= 13; ++m)
            for (int d = 0; d <= 32; ++d) {
                bool want = m >= 1 && m <= 12 && d >= 1 && d <= length(y, m);
                int date = y * 10000 + m * 100 + d;
                ASSERT_EQ(qv::valid_date(date), want) << date;
            }
}

TEST(Dates, CalcWeekCountsStartedWeeks)
{
    // The distance in days is rounded up to whole weeks and its sign ignored: 7 days apart is 1, 8
    // days apart is 2, in either order.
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
    // The pinned day outlives this call and would affect later tests, so it is lifted with 0
    // below.
    qv::set_today(20261227);
    EXPECT_EQ(get_year(), 2026);
    EXPECT_EQ(get_month(), 12);
    EXPECT_EQ(get_day(), 27);
    // The age goes up on the birthday itself: born on 27 December gives 6, born a day later still
    // 5.
    EXPECT_EQ(get_current_age(2020, 12, 27), 6);
    EXPECT_EQ(get_current_age(2020, 12, 28), 5);
    EXPECT_EQ(get_current_age(2020, 1, 1), 6);
    qv::set_today(0);
    // With the pin lifted the year comes from the real clock, so just a lower bound can be tested.
    EXPECT_GE(get_year(), 2024);
}

} // namespace
