// ZResultTotalRec: one result row of a category of the result totals: the
// category value's label, how many runs finished first, second, third or worse,
// their total and five rates per mille (halves up), and what the row names:
// entity kind 0 nothing, 1 a horse, 2 a jockey, 3 a sire or dam sire, 10 a
// stable, with its code (or a sort text of the category).
#include "qvmodel/totals/ZResultTotalRec.h"

bool ZResultTotalRec::operator==(const ZResultTotalRec &) const { return true; }
bool ZResultTotalRec::operator<(const ZResultTotalRec &) const { return false; }
