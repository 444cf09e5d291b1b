// ZBlood: the three-generation pedigree of a horse, as texts.
#include "qvmodel/objects/ZBlood.h"

#include "qvmodel/objects/internal.h"

namespace {

using ped = qv::base::rec::pedrec;
using pe = qv::base::rec::pedrec::entry;

// Fills the four texts of one parent. A birth year of zero or less gives an empty text, so a
// missing year is not shown as "0年生".
void parent_texts(qv::ConstRecord entry, std::string (&out)[4])
{
    out[0] = entry.text(pe::KBAMEI);
    out[1] = entry.text(pe::EBAMEI);
    int year = entry.number(pe::SEINEN);
    out[2] = year > 0 ? qv::format("%d年生", year) : "";
    out[3] = qv::model::code_name(2, entry.at(pe::KEIROCD));
}

} // namespace

ZBlood::ZBlood(ZHorseDB *database, const _tagPEDREC *record) : ZSubObject(database)
{
    if (!record)
        return;
    qv::ConstRecord r(record->bytes);
    horsecode = r.text(ped::UMACD);
    horsename = r.text(ped::KBAMEI);
    parent_texts(qv::ConstRecord(r.at(ped::F)), sire);
    parent_texts(qv::ConstRecord(r.at(ped::M)), dam);
    // These entries give only their names. kShortEntries must not exceed the 12 places of
    // ancestor, and its order fixes theirs.
    for (int i = 0; i < ped::kShortEntries; ++i)
        ancestor[i] = qv::ConstRecord(record->bytes + ped::short_offset(i)).text(pe::KBAMEI);
}

ZBlood::~ZBlood() = default;
