// ZBetDate: one race day of the ticket book: its meeting row and whether the
// day has race cards only (no results yet).
#include "qvmodel/totals/ZBetDate.h"

#include "qvmodel/objects/ZMainraceList.h"

bool ZBetDate::operator<(const ZBetDate &o) const
{
    if (denma != o.denma)
        return denma < o.denma;
    int a = list ? list->getdate() : 0, b = o.list ? o.list->getdate() : 0;
    return a < b;
}
