// Sire import (kind 1): each sire into QVSIRE, its own sire and dam into the
// name lists QVSFLIST and QVSMLIST.
#include "qvstore/import/import_framework.h"
#include "qvstore/import/layouts/sire.h"
#include "qvstore/import/import_name_list.h"

namespace qv::store::imp {

namespace {

constexpr OutcomeTexts kSireTexts{"種牡馬情報処理..追加(%s)", "種牡馬情報処理..置換(%s)", "種牡馬情報処理..SKIP(%s)"};

constexpr int kMkdate = layout::offset_of(layout::kSire, "MKDATE");
constexpr int kName = layout::offset_of(layout::kSire, "TBAMEI");
constexpr int kNameWidth = layout::width_of(layout::kSire, "TBAMEI");
constexpr int kSireCode = layout::offset_of(layout::kSire, "TTUMACD");
constexpr int kSireName = layout::offset_of(layout::kSire, "TTBAMEI");
constexpr int kDamCode = layout::offset_of(layout::kSire, "THUMACD");
constexpr int kDamName = layout::offset_of(layout::kSire, "THBAMEI");
constexpr int kCodeWidth = 7, kParentNameWidth = 34;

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

    return each_record(f, [&](const char *rec, int i) {
        p.fill(rec);
        bool refreshed = false;
        Outcome o = Outcome::Replaced;
        if (!sires.refresh(&refreshed) || (!refreshed && !sires.decide(field_int(rec, kMkdate, 8), o)))
            return false;
        if (o != Outcome::Kept) {
            // The lists take a code as it stands (a blank code is listed once);
            // a sire refreshed as it stood listed them when it was written.
            if (!refreshed &&
                (!sires.write(o, QVB_ERR_INSERT, QVB_ERR_UPDATE) ||
                 !sire_sires.add(text_field(rec, kSireCode, kCodeWidth),
                                 trimmed_field(rec, kSireName, kParentNameWidth)) ||
                 !sire_dams.add(text_field(rec, kDamCode, kCodeWidth), trimmed_field(rec, kDamName, kParentNameWidth))))
                return false;
        }
        report_record(f, i, kSireTexts.of(o), [&] { return trimmed_field(rec, kName, kNameWidth); });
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
