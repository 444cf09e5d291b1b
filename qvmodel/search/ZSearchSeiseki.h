// ZSearchSeiseki: the race days of a year that have results (see
// ZSearchRace); none for a year below 1.
#ifndef QVMODEL_ZSEARCHSEISEKI_H
#define QVMODEL_ZSEARCHSEISEKI_H

#include "qvmodel/search/ZSearchRace.h"

class ZSearchSeiseki : public ZSearchRace {
public:
    explicit ZSearchSeiseki(ZHorseDB *database) : ZSearchRace(database) {}

protected:
    void *searchrace(int year) override;
};

#endif
