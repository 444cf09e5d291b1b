// ZJockey: one jockey with the profile texts and the rides of a period (see
// ZPerson).
#include "qvmodel/objects/ZJockey.h"

#include "qvmodel/objects/ZJockeyList.h"
#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/objects/internal.h"
#include "qvbase/qvbase.h"

namespace {
using jr = qv::base::rec::jockeyrec;
} // namespace

// Everything is copied into strings during construction, so the row and its record block need not
// outlive this object. Without a row or record the texts stay empty.
ZJockey::ZJockey(ZHorseDB *database, const ZJockeyList *row) : ZPerson(database, 2, get_jockey_race2code)
{
    if (row && row->getrecord())
        set(row->getrecord()->bytes);
}

ZJockey::ZJockey(ZHorseDB *database, const char *jockeycode) : ZPerson(database, 2, get_jockey_race2code)
{
    // The block is declared outside the if so that it lives until set has finished reading through
    // r.
    qv::Block held;
    if (const char *r = jockeycode ? qv::model::first_record<jr>(db, get_jockey2code(jockeycode), held) : nullptr)
        set(r);
}

ZJockey::~ZJockey() = default;

void ZJockey::set(const char *bytes)
{
    // A temporary row over the same bytes decodes the shared texts, so they match those of the
    // search list.
    ZJockeyList row(db, reinterpret_cast<const _tagJOCKEYREC *>(bytes));
    qv::ConstRecord r(bytes);
    qualify = row.getqualify();
    shozoku = row.getshozokustring();
    char touzai = r.byte(jr::TOUZAI);
    shozoku1 = touzai == '1' ? "西" : touzai == '2' ? "東" : "招";
    stablecode = r.text(jr::BKKYUSCD);
    stablename = row.getstable_l();
    // This is the same test as getstable_l makes, so "フリー" comes with an empty place.
    bool free = stablecode.empty() || stablecode == "00000";
    std::string place = free ? "" : ZUtil::getstableplace(r.byte(jr::RTMKMM), r.at(jr::KYSYOZOK), false);
    stableplace = place.empty() ? "" : "(" + place + ")";
    minarai = row.getminarai();
    ZPerson::set(row, r, jr::FUKASHO, jr::HFUKASHO, jr::MKDATE);
}
