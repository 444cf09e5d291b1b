// ZJockeyList: one jockey of a search result or a picker, over the search's
// record block (see ZPersonList).
#include "qvmodel/objects/ZJockeyList.h"

#include "qvmodel/objects/internal.h"

namespace {
using jr = qv::base::rec::jockeyrec;
} // namespace

ZJockeyList::ZJockeyList(ZHorseDB *database, const _tagJOCKEYREC *record)
    : ZPersonList(database, record->bytes, qv::model::kJockeyFields)
{}

std::string ZJockeyList::getstable_l() const
{
    qv::ConstRecord r(rec_);
    std::string_view code = r.bytes(jr::BKKYUSCD);
    return code == "00000" || r.blank(jr::BKKYUSCD) ? "フリー" : r.text(jr::KYUSYA);
}

std::string ZJockeyList::getqualify() const
{
    switch (qv::ConstRecord(rec_).byte(jr::SHIKAKU)) {
    case '1': return "平・障";
    case '2': return "平地";
    case '3': return "障害";
    default: return "資格なし";
    }
}

std::string ZJockeyList::getminarai() const
{
    char c = qv::ConstRecord(rec_).byte(jr::MINARAI);
    return c >= '1' && c <= '3' ? qv::format("見習%ckg減", c) : "";
}
