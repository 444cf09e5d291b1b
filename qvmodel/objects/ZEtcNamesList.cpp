// ZEtcNamesList: one entry of a name picker (dams, sires' sires and dams, dam
// sires, owners, breeders, birthplaces).
#include "qvmodel/objects/ZEtcNamesList.h"

#include "qvbase/records.h"

#include <utility>

namespace {
using ds = qv::base::rec::umadimsire;
using nr = qv::base::rec::namerec;
} // namespace

ZEtcNamesList::ZEtcNamesList(ZHorseDB *database, const char *record, int kind) : ZList(database), kind_(kind)
{
    if (!record)
        return;
    qv::ConstRecord r(record);
    if (kind >= 1 && kind <= 4) {
        code_ = r.text(ds::CODE);
        name_ = r.text(ds::NAME);
    } else if (kind == 5 || kind == 6) {
        name_ = r.text(nr::NAME);
    }
}

ZEtcNamesList::ZEtcNamesList(ZHorseDB *database, std::string name, std::string code, int kind)
    : ZList(database), name_(std::move(name)), code_(std::move(code)), kind_(kind)
{}
