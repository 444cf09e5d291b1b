#include "qvmodel/search/ZSearchDenma.h"

#include "qvmodel/objects/ZUtil.h"
#include "qvbase/qvbase.h"

void *ZSearchDenma::searchrace(int year)
{
    if (year < 1)
        return get_denmalist2date_ov(0);
    return get_denmalist2date_ex(ZUtil::getnumstr(year).c_str(), 0);
}
