// The race pick by meeting day without widgets: years, days, meetings and
// the chosen race over the meeting-day searches and the day objects.
#include "qvdesk/race_pick.h"

#include "qvdesk/denma_rules.h"
#include "qvmodel/objects/ZDayDenma.h"
#include "qvmodel/objects/ZDaySeiseki.h"
#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/objects/ZMainraceList.h"
#include "qvmodel/objects/ZRaceList.h"
#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/search/ZSearchDenma.h"
#include "qvmodel/search/ZSearchSeiseki.h"
#include "qvbase/qvbase.h"
#include "qvutil/qvutil.h"

#include <new>

namespace qv::desk {

// Narrows a pick from year to day to race, over either race results or race cards. The starting
// date is split into year and month-day, so 20240315 gives 2024 and 315, used to preselect
// entries. start must come first: it creates the search and lists the years, then choose_year
// lists the days and choose_day builds the meetings with their races. Each of these steps clears
// what lies below it before filling it again. The races hold plain pointers taken from the current
// day object, so they go stale when another day is chosen.
RacePick::RacePick(ZHorseDB &db, bool results, int date)
    : db_(db), results_(results), pre_year_(date / 10000), pre_day_(date % 10000)
{}

// Undone in reverse order of creation: the chosen race came from the day object, which was built
// from a row of the search.
RacePick::~RacePick()
{
    chosen_ = nullptr;
    day_object_.reset();
    search_.reset();
}

bool RacePick::start()
{
    if (results_)
        search_.reset(new (std::nothrow) ZSearchSeiseki(&db_));
    else
        search_.reset(new (std::nothrow) ZSearchDenma(&db_));
    if (!search_)
        return false;
    int first = -1, last = -1;
    if (results_)
        db_.getyear(first, last);
    else
        db_.getyear_denma(first, last);
    // A negative bound means there are no years to offer, and start fails.
    if (first < 0 || last < 0)
        return false;
    years_.clear();
    int chosen = 0;
    // Newest year first. With years 2020 to 2024 and a starting year of 2022, the third entry is
    // chosen, index 2; a year outside the range leaves index 0, the newest.
    for (int y = last; y >= first; --y) {
        if (y == pre_year_)
            chosen = static_cast<int>(years_.size());
        years_.push_back(y);
    }
    choose_year(years_.empty() ? -1 : chosen);
    return true;
}

void RacePick::choose_year(int index)
{
    days_.clear();
    meetings_.clear();
    chosen_ = nullptr;
    day_object_.reset();
    day_ = -1;
    // An index out of range becomes -1, which leaves the lists empty.
    year_ = index >= 0 && index < static_cast<int>(years_.size()) ? index : -1;
    if (year_ < 0)
        return;
    const int n = search_->exec(years_[static_cast<std::size_t>(year_)]);
    int chosen = 0;
    for (int i = n - 1; i >= 0; --i) {
        ZMainraceList *row = search_->result(i);
        if (!row)
            continue;
        const int md = row->getdate() % 10000;
        // The starting day is used up by its first match, so later year changes select the first
        // day listed. The index comes from days_.size() and not from i, because null rows are
        // skipped.
        if (pre_day_ != 0 && md == pre_day_) {
            chosen = static_cast<int>(days_.size());
            pre_day_ = 0;
        }
        days_.push_back({day_text(md), row});
    }
    if (!days_.empty())
        choose_day(chosen);
}

void RacePick::choose_day(int index)
{
    chosen_ = nullptr;
    meetings_.clear();
    day_object_.reset();
    day_ = index >= 0 && index < static_cast<int>(days_.size()) ? index : -1;
    if (day_ < 0)
        return;
    const ZMainraceList *row = days_[static_cast<std::size_t>(day_)].row;
    if (results_)
        day_object_.reset(new (std::nothrow) ZDaySeiseki(&db_, row, false));
    else
        day_object_.reset(new (std::nothrow) ZDayDenma(&db_, row));
    if (!day_object_)
        return;
    const int date = day_object_->getdaten();
    // Takes three places at most, even if the day object reports more.
    for (int i = 0; i < day_object_->getplacecount() && i < 3; ++i) {
        Meeting m;
        m.text = day_object_->getkaisai(i);
        // The list has no count here; the first null race ends it.
        for (int k = 0;; ++k) {
            ZRaceList *race = day_object_->list(i, k);
            if (!race)
                break;
            // Races of another date are left out, so a position in m.races can differ from k.
            if (race->getdate() != date)
                continue;
            std::string name = race->getname();
            if (!results_ && check_marks_) {
                const std::string code = race->getcode();
                // The date is passed as eight digits; a result above 0 puts a mark before the race
                // name.
                const int bits = is_checkhj(code.c_str(), qv::format("%08d", date).c_str());
                if (bits > 0)
                    name = ZUtil::getmarunum(bits) + name;
            }
            m.races.push_back({qv::format("%2d", race->getno()), name, race->getdistance(), race,
                               qv::format("%2d", race->gethorsecount())});
        }
        // Added even when no race was kept, so a meeting's index stays equal to its place index.
        meetings_.push_back(std::move(m));
    }
}

void RacePick::set_check_marks(bool on)
{
    // Marks exist for race cards alone. The day is then built again, since marks are part of the
    // race names, and this drops the chosen race.
    check_marks_ = on && !results_;
    choose_day(day_);
}

// An index out of range leaves the earlier choice in place.
void RacePick::choose_race(int meeting, int race)
{
    if (meeting < 0 || meeting >= static_cast<int>(meetings_.size()))
        return;
    const auto &races = meetings_[static_cast<std::size_t>(meeting)].races;
    if (race < 0 || race >= static_cast<int>(races.size()))
        return;
    chosen_ = races[static_cast<std::size_t>(race)].row;
}

std::string RacePick::title(bool results) { return results ? "成績開催日検索" : "出馬表検索"; }
std::string RacePick::year_text(int year) { return qv::format("%d年", year); }
std::string RacePick::check_text() { return "チェックデータの有無を表示"; }
std::string RacePick::show_text() { return "表　示"; }
std::string RacePick::close_text() { return "閉じる"; }
std::vector<std::string> RacePick::columns() { return {"R", "レース名", "距離"}; }

} // namespace qv::desk
