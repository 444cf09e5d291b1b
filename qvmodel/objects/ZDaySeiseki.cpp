// ZDaySeiseki: the race results of one meeting day (see ZDayRace).
#include "qvmodel/objects/ZDaySeiseki.h"

#include "qvmodel/objects/internal.h"
#include "qvbase/qvbase.h"

#include <algorithm>

// short_ has to be set before loadall runs, because load reads it for each row.
ZDaySeiseki::ZDaySeiseki(ZHorseDB *database, const ZMainraceList *day, bool shortform)
    : ZDayRace(database, day), short_(shortform)
{
    loadall();
}

ZDaySeiseki::~ZDaySeiseki() = default;

std::vector<ZRaceList> ZDaySeiseki::load(const std::string &meeting)
{
    qv::Block races(get_race2code_1_ex((meeting + "00").c_str(), 1));
    if (!races)
        qv::model::note_lookup_failure(db);
    std::vector<ZRaceList> rows;
    // The flag is inverted here: the row is told whether to carry the long texts, so the short
    // form passes false.
    for (qv::ConstRecord race : qv::Records<const qv::base::rec::racermrec>(races))
        rows.emplace_back(db, reinterpret_cast<const _tagRACERMREC *>(race.data()), !short_);
    // The lookup gives the highest race number first.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ZRaceList &a, const ZRaceList &b) { return a.getno() < b.getno(); });
    // Ascending order makes index k in list follow the race numbers, as load promises its callers.
    return rows;
}
