// The main dialog of the newspaper print front end without widgets: years,
// days, racecourses, races, the print list and the enable rules.
#include "qvprint/print_front.h"

#include "qvprint/print_texts.h"

#include "qvbase/qvbase.h"
#include "qvbase/records.h"
#include "qvmodel/objects/ZUtil.h"

#include <algorithm>
#include <cstring>

namespace qv::print {

using qv::base::rec::racedrec;
using qv::base::rec::racelistrec;

namespace {

// The code table of the racecourses.
constexpr int kPlaceTable = 5;
// Keeps the state behind the print dialog: the loaded years, days, racecourses and races, and the
// print list. choose_year loads the days and calls choose_day(0), which lists the courses and
// calls choose_course(0), so an index out of range empties the levels below it. days_block_ and
// races_block_ hold the records that later calls read by index, and rows_ runs parallel to
// races_block_. Items of the print list own copies of their race heads, so they survive a change
// of day or course.
constexpr int kMaxCourses = 3;
// Class code 4 carries no class text.
constexpr int kNoClassText = 4;

// Joins the race name and the class text; class code 4 adds none. named comes back from
// getracename, and its opposite is passed to getclass.
std::string race_name(qv::ConstRecord race)
{
    bool named = false;
    std::string name = ZUtil::getracename(race.at(racedrec::TOKU15), race.byte(racedrec::NSEIGEN),
                                          race.at(racedrec::NE), 30, true, &named);
    if (ZUtil::getnum(race.at(racedrec::JYOKEN1), racedrec::JYOKEN1.width) != kNoClassText)
        name += ZUtil::getclass(race.at(racedrec::JYOKEN1), racedrec::JYOKEN1.width, !named, nullptr);
    return name;
}

std::string meeting_key(qv::ConstRecord race)
{
    qv::ConstRecord code = race.inner<qv::RaceCode>(racedrec::RACECD);
    std::string key(code.bytes(qv::RaceCode::PLACE));
    key += race.bytes(racedrec::NE);
    key += race.bytes(racedrec::KAI);
    key += race.bytes(racedrec::KAISAI);
    key += code.bytes(qv::RaceCode::RACE);
    return key;
}

} // namespace

void PrintFront::start()
{
    years_.clear();
    int last = get_last_year_den(), first = get_1st_year_den();
    // Newest year first: last 2024 and first 2022 give 2024, 2023, 2022. A year of 0 or below at
    // either end leaves the list empty.
    if (last > 0 && first > 0)
        for (int y = last; y >= first; --y)
            years_.push_back(y);
    choose_year(0);
}

std::vector<std::string> PrintFront::year_texts() const
{
    std::vector<std::string> texts;
    for (int y : years_)
        texts.push_back(PrintTexts::year(y));
    return texts;
}

void PrintFront::choose_year(int index)
{
    days_.clear();
    days_block_.reset();
    if (index >= 0 && index < static_cast<int>(years_.size())) {
        std::string year = std::to_string(years_[static_cast<std::size_t>(index)]);
        days_block_.reset(get_denmalist2date_ex(year.c_str(), 0));
        qv::Records<const racelistrec> days(days_block_);
        for (int i = days.size() - 1; i >= 0; --i) {
            // The records are read from the end, so row 0 is the last one; a date of 20240107
            // yields 1 and 7.
            int date = days[i].number(racelistrec::RDATE);
            days_.push_back(PrintTexts::day(date / 100 % 100, date % 100));
        }
        if (days.empty())
            days_block_.reset();
    }
    choose_day(0);
}

void PrintFront::choose_day(int index)
{
    courses_.clear();
    day_ = -1;
    qv::Records<const racelistrec> days(days_block_);
    if (index >= 0 && index < days.size()) {
        // Undoes the reversed order of days_: with 10 records, row 0 is record 9 and row 9 is
        // record 0.
        day_ = days.size() - 1 - index;
        qv::ConstRecord day = days[day_];
        for (int j = 0; j < kMaxCourses; ++j) {
            qv::ConstRecord group = day.inner<racelistrec::group>(racelistrec::kGroup[j]);
            qv::ConstRecord code = group.inner<qv::RaceCode>(racelistrec::group::CODE);
            // An unusable group ends the list instead of being skipped: choose_course takes the
            // row as the index into kGroup, so the two must not shift apart.
            if (code.blank(qv::RaceCode::PLACE) || code.bytes(qv::RaceCode::PLACE).find('\0') != std::string::npos)
                break;
            char name[64] = {};
            if (get_ccode2val(kPlaceTable, code.at(qv::RaceCode::PLACE), name, sizeof name) != 0 || !name[0])
                break;
            courses_.push_back(name);
        }
    }
    choose_course(0);
}

void PrintFront::clear_races()
{
    rows_.clear();
    meeting_.clear();
    races_block_.reset();
}

void PrintFront::choose_course(int index)
{
    clear_races();
    qv::Records<const racelistrec> days(days_block_);
    if (day_ < 0 || day_ >= days.size() || index < 0 || index >= static_cast<int>(courses_.size()))
        return;
    qv::ConstRecord group = days[day_].inner<racelistrec::group>(racelistrec::kGroup[index]);
    std::string code(group.bytes(racelistrec::group::CODE));
    code += "00";
    races_block_.reset(get_denma2kcode(code.c_str()));
    qv::Records<const racedrec> races(races_block_);
    if (races.empty()) {
        races_block_.reset();
        return;
    }
    for (qv::ConstRecord race : races) {
        RaceRow row;
        row.number = qv::format("%2d", race.inner<qv::RaceCode>(racedrec::RACECD).number(qv::RaceCode::RACE));
        row.name = race_name(race);
        row.distance = ZUtil::getsibada(race.byte(racedrec::SHIBADA), race.byte(racedrec::NSEIGEN)) +
                       qv::format("%d", race.number(racedrec::KYORI));
        rows_.push_back(std::move(row));
    }
    meeting_ = " " + ZUtil::getkaisai(meeting_key(races[0]).c_str(), true);
}

bool PrintFront::add(const std::vector<int> &selected)
{
    qv::Records<const racedrec> races(races_block_);
    std::vector<int> order = selected;
    // Items follow the order of the race list, not that of the selection.
    std::sort(order.begin(), order.end());
    for (int i : order) {
        if (i < 0 || i >= races.size())
            continue;
        PrintItem item;
        item.head = qv::Block::alloc(kHeadSize, 1);
        // Items added before a failed allocation stay in the list.
        if (!item.head)
            return false;
        qv::ConstRecord race = races[i];
        // races_block_ is released on the next choice of a course, so the item needs its own copy;
        // codes later reads the race code from its start.
        std::memcpy(item.head.data(), race.data(), kHeadSize);
        qv::ConstRecord code = race.inner<qv::RaceCode>(racedrec::RACECD);
        item.text = PrintTexts::print_item(race.number(racedrec::KAI), code.number(qv::RaceCode::PLACE),
                                           race.number(racedrec::KAISAI), code.number(qv::RaceCode::RACE),
                                           rows_[static_cast<std::size_t>(i)].name);
        items_.push_back(std::move(item));
    }
    return true;
}

int PrintFront::remove(const std::vector<int> &selected)
{
    std::vector<int> order = selected;
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());
    int last_deleted = -1;
    // Erasing from the back keeps the smaller rows valid, and unique above prevents a doubled row
    // from removing its neighbour.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (*it < 0 || *it >= count())
            continue;
        items_.erase(items_.begin() + *it);
        last_deleted = *it;
    }
    if (items_.empty())
        return -1;
    if (last_deleted < 0)
        return 0;
    // Selects the row before the lowest one erased: erasing 1 and 3 of five gives 0, erasing 4 of
    // five gives 3.
    return std::min(std::max(last_deleted - 1, 0), count() - 1);
}

std::vector<std::string> PrintFront::item_texts() const
{
    std::vector<std::string> texts;
    for (const PrintItem &item : items_)
        texts.push_back(item.text);
    return texts;
}

qv::Block PrintFront::codes() const
{
    qv::Block block = qv::Block::alloc(qv::RaceCode::kSize, count());
    if (!block)
        return block;
    // Takes the first bytes of each head, so the race code must stay at its start and kHeadSize
    // must not fall below kSize.
    for (int i = 0; i < count(); ++i)
        std::memcpy(block.record(i), items_[static_cast<std::size_t>(i)].head.data(), qv::RaceCode::kSize);
    return block;
}

Commands PrintFront::commands(int selected_races, int selected_items) const
{
    Commands c;
    // Add and deselect depend on the race list alone; the commands below need a filled print list.
    c.add = c.deselect = selected_races > 0;
    c.remove = count() > 0 && selected_items > 0;
    c.remove_all = c.run = count() > 0;
    return c;
}

} // namespace qv::print
