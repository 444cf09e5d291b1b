// ZFavouriteKaishu: the recovery-rate simulation of betting by popularity.
// Each race's runners are ranked by their own popularity (NINKI of the race
// result, 1 the favourite, 0 none) instead of by a theory's items, then the
// bets, hits and totals go as in ZKaishu. It is the baseline a theory is
// measured against, and a check of the totals against the payouts alone.
// The theory handed to exec is not run; it may be null.
#ifndef QVMODEL_ZFAVOURITEKAISHU_H
#define QVMODEL_ZFAVOURITEKAISHU_H

#include "qvmodel/theory/ZKaishu.h"

class ZFavouriteKaishu : public ZKaishu {
public:
    using ZKaishu::ZKaishu;

protected:
    int calcrace(ZCalcTheory &calc, ZTheory *theory, const std::string &code) override;
};

#endif
