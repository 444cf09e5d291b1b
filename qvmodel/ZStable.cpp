/*
 * Builds the object for one stable from a list row or from a stable code looked up in the
 * database. Both constructors end in set, which takes the affiliation, place and common person
 * fields from the record; without a record, set is not called.
 */
#include "ZStable.h"

#include "ZStableList.h"
#include "ZUtil.h"
#include "internal.h"
#include "qvbase/qvbase.h"

namespace {
using st = qv::base::rec::stablerec;
} // namespace

ZStable::ZStable(ZHorseDB *database, const ZStableList *row) : ZPerson(database, 4, get_stable_race2code)
{
    if (row && row->getrecord())
        set(row->getrecord()->bytes);
}

ZStable::ZStable(ZHorseDB *database, const char *stablecode) : ZPerson(database, 4, get_stable_race2code)
{
    if (!stablecode)
        return;
    qv::Block found(get_stable2code(stablecode));
    if (!found)
        qv::model::note_lookup_failure(db);
    qv::Records<const st> stables(found);
    if (!stables.empty())
        set(stables[0].data());
}

ZStable::~ZStable() = default;

// Needs a whole stable record at bytes, since the list row and the field reads both work directly
// on it.
void ZStable::set(const char *bytes)
{
    ZStableList row(db, reinterpret_cast<const _tagSTABLEREC *>(bytes));
    qv::ConstRecord r(bytes);
    shozoku = row.getshozokustring();
    place = ZUtil::getstableplace(r.at(st::RTMKMM)[0], r.at(st::KYSYOZOK), true);
    ZPerson::set(row, r, st::FUKASHO, st::HFUKASHO, st::MKDATE);
}
