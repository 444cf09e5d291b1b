// ZDayRace: the races of one meeting day, per racecourse, as race rows that
// the day object owns. ZDayDenma holds a day's race cards, ZDaySeiseki its
// results; both are deleted through this virtual destructor and copy what
// they need of the meeting-day row.
#ifndef QVMODEL_ZDAYRACE_H
#define QVMODEL_ZDAYRACE_H

#include "qvmodel/objects/ZRaceList.h"

#include <string>
#include <vector>

class ZHorseDB;
class ZMainraceList;

class ZDayRace {
public:
    virtual ~ZDayRace();
    ZDayRace(const ZDayRace &) = delete;
    ZDayRace &operator=(const ZDayRace &) = delete;

    int getplacecount() const { return static_cast<int>(meetings_.size()); } // at most 3
    int getdaten() const { return date_; }                                   // yyyymmdd
    // The meeting text of racecourse i ("４京都８").
    std::string getkaisai(int i) const;
    int getracecount(int i) const;
    // Race k of racecourse i, owned by the day object; null past the last.
    // Rows of another date are kept (the callers skip them).
    ZRaceList *list(int i, int k);

protected:
    ZDayRace(ZHorseDB *database, const ZMainraceList *day);
    // The race rows of one meeting (its 10-character code), in race order.
    virtual std::vector<ZRaceList> load(const std::string &meeting) = 0;
    // Loads every meeting; called by the constructors of the day kinds.
    void loadall();

    ZHorseDB *db;

private:
    struct Meeting {
        std::string code, kaisai;
        std::vector<ZRaceList> races;
    };
    int date_ = 0;
    std::vector<Meeting> meetings_;
};

#endif
