#include "qvmodel/totals/ZResultTotalRec.h"

bool ZResultTotalRec::operator==(const ZResultTotalRec &) const { return true; }
bool ZResultTotalRec::operator<(const ZResultTotalRec &) const { return false; }
