// ZDimSireList: one dam sire of a search result.
#include "qvmodel/objects/ZDimSireList.h"

namespace {
using ds = qv::base::rec::umadimsire;
} // namespace

ZDimSireList::ZDimSireList(ZHorseDB *database, const _tagUMADIMSIRE *record) : ZList(database), rec_(record) {}

std::string ZDimSireList::getcode() const { return std::string(qv::ConstRecord(rec_->bytes).bytes(ds::DAMSIRE)); }

std::string ZDimSireList::getname() const { return qv::ConstRecord(rec_->bytes).text(ds::NAME); }
