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
