// ZDayRace: the races of one meeting day, per racecourse, as race rows that the
// day object owns.
#include "qvmodel/objects/ZDayRace.h"

#include "qvmodel/objects/ZMainraceList.h"

// Copies the date and meetings but leaves the race lists empty: load is pure virtual and cannot
// reach the derived class from here, so the derived constructors call loadall.
ZDayRace::ZDayRace(ZHorseDB *database, const ZMainraceList *day) : db(database)
{
    if (!day)
        return;
    date_ = day->getdate();
    for (int i = 0; i < day->getplacecount(); ++i)
        meetings_.push_back({day->getcode(i), day->getkaisai(i), {}});
}

ZDayRace::~ZDayRace() = default;

void ZDayRace::loadall()
{
    for (Meeting &m : meetings_)
        m.races = load(m.code);
}

std::string ZDayRace::getkaisai(int i) const
{
    return i >= 0 && i < getplacecount() ? meetings_[static_cast<std::size_t>(i)].kaisai : "";
}

int ZDayRace::getracecount(int i) const
{
    return i >= 0 && i < getplacecount() ? static_cast<int>(meetings_[static_cast<std::size_t>(i)].races.size()) : 0;
}

// The pointer leads into the meeting's vector, so it lasts only until loadall replaces the races
// or the day object is deleted.
ZRaceList *ZDayRace::list(int i, int k)
{
    if (i < 0 || i >= getplacecount() || k < 0 || k >= getracecount(i))
        return nullptr;
    return &meetings_[static_cast<std::size_t>(i)].races[static_cast<std::size_t>(k)];
}
