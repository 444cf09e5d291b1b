// ZSearchDenma: the race days that have race cards, of a year, or from today
// on for a year below 1 (see ZSearchRace).
#ifndef QVMODEL_ZSEARCHDENMA_H
#define QVMODEL_ZSEARCHDENMA_H

#include "qvmodel/search/ZSearchRace.h"

class ZSearchDenma : public ZSearchRace {
public:
    explicit ZSearchDenma(ZHorseDB *database) : ZSearchRace(database) {}

protected:
    void *searchrace(int year) override;
};

#endif
