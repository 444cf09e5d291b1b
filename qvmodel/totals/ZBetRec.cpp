// ZBetRec: one bought ticket of the ticket book, as the bet entry dialog and
// the book exchange it.
#include "qvmodel/totals/ZBetRec.h"

#include <tuple>

bool ZBetRec::operator==(const ZBetRec &o) const
{
    return std::tie(seq, type, num1, num2, num3, amount) == std::tie(o.seq, o.type, o.num1, o.num2, o.num3, o.amount);
}

bool ZBetRec::operator<(const ZBetRec &o) const
{
    if (seq != o.seq)
        return seq < o.seq;
    if (type != o.type)
        return type < o.type;
    if (num1 != o.num1)
        return num1 < o.num1;
    if (type >= 3 && type <= 6 && num2 != o.num2)
        return num2 < o.num2;
    if (type == 7 && num3 != o.num3)
        return num3 < o.num3;
    return amount < o.amount;
}
