// ZStable: one trainer's stable with the profile texts and the runs of its
// horses in a period (see ZPerson).
#include "qvmodel/objects/ZStable.h"

#include "qvmodel/objects/ZStableList.h"
#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/objects/internal.h"
#include "qvbase/qvbase.h"

namespace {
using st = qv::base::rec::stablerec;
} // namespace

ZStable::ZStable(ZHorseDB *database, const ZStableList *row) : ZPerson(database, 4, get_stable_race2code)
{
    // With a null row or a row without a record, set is not called and the texts stay empty.
    if (row && row->getrecord())
        set(row->getrecord()->bytes);
}

ZStable::ZStable(ZHorseDB *database, const char *stablecode) : ZPerson(database, 4, get_stable_race2code)
{
    // Handed to the lookup and kept in scope until set has finished reading the record r points
    // to.
    qv::Block held;
    if (const char *r = stablecode ? qv::model::first_record<st>(db, get_stable2code(stablecode), held) : nullptr)
        set(r);
}

ZStable::~ZStable() = default;

void ZStable::set(const char *bytes)
{
    ZStableList row(db, reinterpret_cast<const _tagSTABLEREC *>(bytes));
    qv::ConstRecord r(bytes);
    shozoku = row.getshozokustring();
    // The training centre code decides first; the affiliation code supplies the place only when
    // the centre code has no text.
    place = ZUtil::getstableplace(r.byte(st::RTMKMM), r.at(st::KYSYOZOK), true);
    ZPerson::set(row, r, st::FUKASHO, st::HFUKASHO, st::MKDATE);
}
