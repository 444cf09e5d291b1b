// Sire import (kind 1): each sire into QVSIRE, its own sire and dam into the
// name lists QVSFLIST and QVSMLIST.
#include "qvstore/import/import_framework.h"
#include "qvstore/import/layouts/sire.h"
#include "qvstore/import/import_name_list.h"

namespace qv::store::imp {

namespace {

constexpr OutcomeTexts kSireTexts{"種牡馬情報処理..追加(%s)", "種牡馬情報処理..置換(%s)", "種牡馬情報処理..SKIP(%s)"};

using layout::Sire;

bool run_sires(FileImport &f)
{
    Params p;
    p.add_layout(layout::kSire);
    p.finish();
    KeyedTable sires;
    NameList sire_sires, sire_dams;
    if (!sires.prepare(p, "QVSIRE", {"SYUBOCD"}) || !sire_sires.prepare("QVSFLIST", "UMACD", "BAMEI") ||
        !sire_dams.prepare("QVSMLIST", "UMACD", "BAMEI"))
        return false;

    return each_record(f, [&](qv::ConstRecord rec, int i) {
        p.fill(rec);
        bool refreshed = false;
        Outcome o = Outcome::Replaced;
        if (!sires.refresh_or_decide(rec.number(Sire::MKDATE), &refreshed, o))
            return false;
        if (o != Outcome::Kept) {
            // The lists take a code as it stands (a blank code is listed once);
            // a sire refreshed as it stood listed them when it was written.
            if (!refreshed && (!sires.write(o, QVB_ERR_INSERT, QVB_ERR_UPDATE) ||
                               !sire_sires.add(rec.terminated(Sire::TTUMACD), trimmed(rec, Sire::TTBAMEI)) ||
                               !sire_dams.add(rec.terminated(Sire::THUMACD), trimmed(rec, Sire::THBAMEI))))
                return false;
        }
        report_record(f, i, kSireTexts.of(o), [&] { return trimmed(rec, Sire::TBAMEI); });
        return true;
    });
}

} // namespace

int import_sire_file(const char *path)
{
    reset_file_answer();
    return import_file(path, QVB_DATA_SIRE, run_sires);
}

} // namespace qv::store::imp
