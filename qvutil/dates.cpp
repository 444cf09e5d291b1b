// Dates as yyyymmdd integers and Julian day numbers.
#include "qvutil/qvutil.h"

#include <ctime>

namespace {

int g_pinned_today = 0;

} // namespace

namespace qv {

int today()
{
    if (g_pinned_today)
        return g_pinned_today;
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

void set_today(int yyyymmdd) { g_pinned_today = yyyymmdd; }

bool valid_date(int yyyymmdd)
{
    const int year = yyyymmdd / 10000, month = yyyymmdd / 100 % 100, day = yyyymmdd % 100;
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return false;
    // The day numbers carry a day past the month's end into the next month,
    // so only a real day comes back as it went in.
    return jd2ut(ut2jd(yyyymmdd)) == yyyymmdd;
}

} // namespace qv

extern "C" {

int get_year() { return qv::today() / 10000; }
int get_month() { return qv::today() / 100 % 100; }
int get_day() { return qv::today() % 100; }

int get_current_age(int year, int month, int day)
{
    int age = get_year() - year;
    if (get_month() * 100 + get_day() < month * 100 + day)
        --age;
    return age;
}

int ut2jd(int d)
{
    int y = d / 10000, m = d / 100 % 100, t = d % 100;
    int a = (m - 14) / 12;
    return t + 1461 * (y + 4800 + a) / 4 + 367 * (m - 2 - 12 * a) / 12 - 3 * ((y + 4900 + a) / 100) / 4 - 32075;
}

int jd2ut(int j)
{
    int l = j + 68569;
    int n = 4 * l / 146097;
    l = l - (146097 * n + 3) / 4;
    int i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    int k = 80 * l / 2447;
    int day = l - 2447 * k / 80;
    l = k / 11;
    int month = k + 2 - 12 * l;
    int year = 100 * (n - 49) + i + l;
    return year * 10000 + month * 100 + day;
}

int calc_week(int a, int b)
{
    if (a < b) {
        int t = a;
        a = b;
        b = t;
    }
    return (ut2jd(a) - ut2jd(b) + 6) / 7;
}

} // extern "C"
