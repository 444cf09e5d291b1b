// ZSearchDenma: the race days that have race cards, of a year, or from today on
// for a year below 1 (see ZSearchRace).
#include "qvmodel/search/ZSearchDenma.h"

#include "qvmodel/objects/ZUtil.h"
#include "qvbase/qvbase.h"

void *ZSearchDenma::searchrace(int year)
{
    if (year < 1)
        return get_denmalist2date_ov(0);
    return get_denmalist2date_ex(ZUtil::getnumstr(year).c_str(), 0);
}
