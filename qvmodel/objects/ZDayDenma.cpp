// ZDayDenma: the race cards of one meeting day (see ZDayRace).
#include "qvmodel/objects/ZDayDenma.h"

#include "qvmodel/objects/internal.h"
#include "qvbase/qvbase.h"

ZDayDenma::ZDayDenma(ZHorseDB *database, const ZMainraceList *day) : ZDayRace(database, day) { loadall(); }

ZDayDenma::~ZDayDenma() = default;

std::vector<ZRaceList> ZDayDenma::load(const std::string &meeting)
{
    // The race cards of the place and day come in race order.
    qv::Block cards(get_denma2kcode((meeting + "00").c_str()));
    if (!cards)
        qv::model::note_lookup_failure(db);
    std::vector<ZRaceList> rows;
    for (qv::ConstRecord card : qv::Records<const qv::base::rec::racedrec>(cards))
        rows.emplace_back(db, reinterpret_cast<const _tagRACEDREC *>(card.data()));
    return rows;
}
