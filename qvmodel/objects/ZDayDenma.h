// ZDayDenma: the race cards of one meeting day (see ZDayRace).
#ifndef QVMODEL_ZDAYDENMA_H
#define QVMODEL_ZDAYDENMA_H

#include "qvmodel/objects/ZDayRace.h"

class ZDayDenma : public ZDayRace {
public:
    ZDayDenma(ZHorseDB *database, const ZMainraceList *day);
    ~ZDayDenma() override;

protected:
    std::vector<ZRaceList> load(const std::string &meeting) override;
};

#endif
