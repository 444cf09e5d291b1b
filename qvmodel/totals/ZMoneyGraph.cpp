// ZMoneyGraph: one point of a graph of the betting balance: the race date (view
// 0) or month × 100 (view 1), the balance of that date or month and the running
// balance of the year through it, in units of 10 yen.
#include "qvmodel/totals/ZMoneyGraph.h"

#include <tuple>

bool ZMoneyGraph::operator<(const ZMoneyGraph &o) const
{
    return std::tie(key, shushi, ruikei) < std::tie(o.key, o.shushi, o.ruikei);
}

bool ZMoneyGraph::operator==(const ZMoneyGraph &o) const
{
    return key == o.key && shushi == o.shushi && ruikei == o.ruikei;
}
