// ZMainraceList: one meeting day of a day search, with up to three meetings.
#include "qvmodel/objects/ZMainraceList.h"

#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/objects/internal.h"

#include <utility>

namespace {
using rl = qv::base::rec::racelistrec;
using rg = qv::base::rec::racelistrec::group;
using namespace qv::model;
} // namespace

ZMainraceList::ZMainraceList(ZHorseDB *database, const _tagRACELISTREC *record, bool skipnames) : ZList(database)
{
    if (!record)
        return;
    qv::ConstRecord day(record->bytes);
    date_ = day.number(rl::RDATE);
    for (int j = 0; j < rl::kGroups; ++j) {
        qv::ConstRecord g(record->bytes + rl::group_offset(j));
        if (g.byte(rg::CODE) == '\0')
            continue; // no meeting in this group
        Meeting m;
        m.code = std::string(g.bytes(rg::CODE));
        qv::ConstRecord code(g.at(rg::CODE));
        m.place = code_name(5, code.at(qv::RaceCode::PLACE));
        if (m.place.empty())
            m.place = ZUtil::getplace(code.at(qv::RaceCode::PLACE), false);
        // The meeting key of the group's races, race number 00.
        std::string key = std::string(code.bytes(qv::RaceCode::PLACE)) + std::to_string(date_ / 10000);
        key += g.bytes(rg::KAI);
        key += g.bytes(rg::KAISAI);
        key += "00";
        m.kaisai = ZUtil::getkaisai(key.c_str(), false);
        // The calendar gives the names only when asked for them; most days
        // carry none, and an empty name costs nothing.
        if (!skipnames && g.byte(rg::TOKU15) != '\0' && !g.blank(rg::TOKU15)) {
            bool named = false;
            m.racename = ZUtil::getracename(g.at(rg::TOKU15), ' ', qv::ConstRecord(key.data()).at(qv::MeetingKey::YEAR),
                                            30, true, &named);
            ZUtil::setclass(m.racename, g.byte(rg::GRADE), g.at(rg::JYOKEN1), rg::JYOKEN1.width, false);
        }
        meetings_.push_back(std::move(m));
    }
}

std::string ZMainraceList::getcode() const { return qv::format("%08d", date_); }

std::string ZMainraceList::getplace(int i) const { return i >= 0 && i < getplacecount() ? meetings_[i].place : ""; }

std::string ZMainraceList::getcode(int i) const { return i >= 0 && i < getplacecount() ? meetings_[i].code : ""; }

std::string ZMainraceList::getkaisai(int i) const { return i >= 0 && i < getplacecount() ? meetings_[i].kaisai : ""; }

std::string ZMainraceList::getracename(int i) const
{
    return i >= 0 && i < getplacecount() ? meetings_[i].racename : "";
}
