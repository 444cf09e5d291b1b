// ZDimSire: one dam sire, its name and the runs of the horses out of its
// daughters in a period.
#include "qvmodel/objects/ZDimSire.h"

#include "qvmodel/objects/ZDimSireList.h"
#include "qvmodel/objects/internal.h"
#include "qvbase/qvbase.h"

namespace {
using ds = qv::base::rec::umadimsire;
} // namespace

ZDimSire::ZDimSire(ZHorseDB *database, const ZDimSireList *row) : ZEntity(database, 0)
{
    if (row && row->getrecord()) {
        code = row->getcode();
        name = row->getname();
        setcode(code);
    }
}

ZDimSire::ZDimSire(ZHorseDB *database, const char *damsirecode) : ZEntity(database, 0)
{
    qv::Block held;
    if (const char *r =
            damsirecode ? qv::model::first_record<ds>(db, get_umadimsire2code(damsirecode), held) : nullptr) {
        ZDimSireList row(db, reinterpret_cast<const _tagUMADIMSIRE *>(r));
        code = row.getcode();
        name = row.getname();
        setcode(code);
    }
}

ZDimSire::~ZDimSire() = default;

int ZDimSire::searchrace(int mode, int n) { return searchperiod(get_dimsire_race2code, 7, mode, n); }
