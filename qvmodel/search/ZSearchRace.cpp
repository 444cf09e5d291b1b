// ZSearchRace: the base of the meeting-day searches (ZSearchDenma,
// ZSearchSeiseki).
#include "qvmodel/search/ZSearchRace.h"

#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/search/search_internal.h"

ZSearchRace::ZSearchRace(ZHorseDB *database)
    : db(database), set_(std::make_unique<qv::model::ResultSet<ZMainraceList, _tagRACELISTREC>>(database))
{}

ZSearchRace::~ZSearchRace() = default;

int ZSearchRace::exec(int year)
{
    if (!db)
        return -1;
    if (!db->isinit()) {
        qv::model::report(db, 1001);
        return -1;
    }
    void *days = searchrace(year);
    if (!days) {
        qv::model::report(db, 1002);
        return -1;
    }
    // The rows carry the name of each meeting's main race.
    return set_->install(days, false);
}

ZMainraceList *ZSearchRace::result(int i) { return set_->row(i); }

void ZSearchRace::deletevector() { set_->clear_rows(); }
