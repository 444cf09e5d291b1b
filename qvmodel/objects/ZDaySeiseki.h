// ZDaySeiseki: the race results of one meeting day (see ZDayRace). With
// shortform the rows carry no long texts.
#ifndef QVMODEL_ZDAYSEISEKI_H
#define QVMODEL_ZDAYSEISEKI_H

#include "qvmodel/objects/ZDayRace.h"

class ZDaySeiseki : public ZDayRace {
public:
    ZDaySeiseki(ZHorseDB *database, const ZMainraceList *day, bool shortform);
    ~ZDaySeiseki() override;

protected:
    std::vector<ZRaceList> load(const std::string &meeting) override;

private:
    bool short_;
};

#endif
