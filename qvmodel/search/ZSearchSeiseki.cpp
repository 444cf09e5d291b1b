// ZSearchSeiseki: the race days of a year that have results (see ZSearchRace);
// none for a year below 1.
#include "qvmodel/search/ZSearchSeiseki.h"

#include "qvmodel/objects/ZUtil.h"
#include "qvbase/qvbase.h"

void *ZSearchSeiseki::searchrace(int year)
{
    // The name flag fills each meeting's reference race, whose name the rows
    // show.
    return get_racelist2date_ex(ZUtil::getnumstr(year).c_str(), 1);
}
