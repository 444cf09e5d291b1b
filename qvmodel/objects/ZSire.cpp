// ZSire: one sire with its profile texts and the runs of its offspring in a
// period.
#include "qvmodel/objects/ZSire.h"

#include "qvmodel/objects/ZSireList.h"
#include "qvmodel/objects/internal.h"
#include "qvbase/qvbase.h"

namespace {
using sr = qv::base::rec::sirerec;
} // namespace

ZSire::ZSire(ZHorseDB *database, const ZSireList *row) : ZEntity(database, 3)
{
    if (row && row->getrecord())
        set(row->getrecord()->bytes);
}

ZSire::ZSire(ZHorseDB *database, const char *sirecode) : ZEntity(database, 3)
{
    qv::Block held;
    // The block is declared outside the condition so that the record found in it is still held
    // while set reads it. A null code skips the lookup and leaves the texts empty.
    if (const char *r = sirecode ? qv::model::first_record<sr>(db, get_sire2code(sirecode), held) : nullptr)
        set(r);
}

ZSire::~ZSire() = default;

void ZSire::set(const char *bytes)
{
    // A temporary row over the same bytes does the decoding, so both classes show the same texts;
    // the results are kept as strings of this object.
    ZSireList row(db, reinterpret_cast<const _tagSIREREC *>(bytes));
    qv::ConstRecord r(bytes);
    code = r.text(sr::SYUBOCD);
    name = row.getname();
    int born = row.getbirthyear();
    // Without a birth year both texts stay empty instead of showing a year or age of 0.
    birthyear = born > 0 ? qv::format("%d年生", born) : "";
    age = born > 0 ? qv::format("%d歳", row.getage()) : "";
    char k = r.byte(sr::TKYO);
    distance = k == '1' ? "短距離" : k == '2' ? "中距離" : k == '3' ? "長距離" : "";
    heavy = row.getskill_omo();
    dirt = row.getskill_dirt();
    color = row.getcolor();
    breedingplace = row.getsanchi();
    father = row.getfather();
    mother = row.getmother();
    setcode(code);
}

int ZSire::searchrace(int mode, int n) { return searchperiod(get_sire_race2code, 7, mode, n); }
