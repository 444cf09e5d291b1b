// ZFavouriteKaishu: the recovery-rate simulation of betting by popularity.
#include "qvmodel/theory/ZFavouriteKaishu.h"

#include "qvmodel/theory/ZCalcTheory.h"
#include "qvmodel/theory/ZTheory.h"
#include "qvmodel/theory/ZTheoryResult.h"
#include "qvbase/qvbase.h"

#include <algorithm>

int ZFavouriteKaishu::calcrace(ZCalcTheory &calc, ZTheory *, const std::string &code)
{
    using rh = qv::base::rec::racerhrec;
    // A theory without items: the race, its runners and payouts only.
    ZTheory none;
    if (calc.exec(&none, code, 0, 0, nullptr, true) != 0)
        return -1;
    ZTheoryResult &r = *calc.getresult();
    qv::Block runs(get_race2code_2(code.c_str(), 0));
    if (runs.record_size() != rh::kSize)
        return -1;
    const int n = std::min({r.horsecount, runs.count(), ZCalcTheory::kRankRow});
    unsigned char row[ZCalcTheory::kRankRow] = {};
    for (int j = 0; j < n; ++j)
        row[j] = static_cast<unsigned char>(qv::ConstRecord(runs.record(j)).number(rh::NINKI));
    const unsigned char *rows[1] = {row};
    const _tagTHITEM item{0, 100, 0, 0, 0};
    // No forecast odds: the last tie-break is left out.
    const int values[ZCalcTheory::kRankRow] = {};
    std::string c = code;
    r.setth_ex(c, &item, 1, n, rows, r.mark, r.waku, values, r.haito, r.umaban);
    return 0;
}
