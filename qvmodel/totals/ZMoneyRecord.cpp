// ZMoneyRecord: one line of a record list of the betting balance: one race and
// bet type, or a group of races (a day, a month, a meeting, a bet type).
#include "qvmodel/totals/ZMoneyRecord.h"

#include <tuple>

bool ZMoneyRecord::operator<(const ZMoneyRecord &o) const
{
    return std::tie(date, kaisai, type, buy) < std::tie(o.date, o.kaisai, o.type, o.buy);
}

bool ZMoneyRecord::operator==(const ZMoneyRecord &o) const
{
    return std::tie(date, kaisai, type, buy) == std::tie(o.date, o.kaisai, o.type, o.buy);
}
