// Helpers shared by the totals, bet-book and balance classes of qvmodel
// (namespace qv::model); not part of the library's interface.
#include "qvmodel/totals/totals_internal.h"

#include "qvmodel/objects/ZUtil.h"

namespace qv::model {

namespace {
using rm = base::rec::racermrec;
// The payout entries of each kind of bet.
struct Kind {
    Field entries[7];
    int count;
};
constexpr Kind kKinds[kBetKinds] = {
    {{rm::THAI1, rm::THAI2, rm::THAI3}, 3},
    {{rm::HHAI1, rm::HHAI2, rm::HHAI3, rm::HHAI4, rm::HHAI5}, 5},
    {{rm::WHAI1, rm::WHAI2, rm::WHAI3}, 3},
    {{rm::UHAI1, rm::UHAI2, rm::UHAI3}, 3},
    {{rm::WDUHAI1, rm::WDUHAI2, rm::WDUHAI3, rm::WDUHAI4, rm::WDUHAI5, rm::WDUHAI6, rm::WDUHAI7}, 7},
    {{rm::UTANHAI1, rm::UTANHAI2, rm::UTANHAI3, rm::UTANHAI4, rm::UTANHAI5, rm::UTANHAI6}, 6},
    {{rm::TRENHAI1, rm::TRENHAI2, rm::TRENHAI3}, 3},
};
} // namespace

int payout_count(int kind) { return kind >= 0 && kind < kBetKinds ? kKinds[kind].count : 0; }

Payout bet_payout(ConstRecord race, int kind, int i) { return payout_entry(race, kKinds[kind].entries[i]); }

int combination_key(const Payout &p) { return p.numbers[0] * 10000 + p.numbers[1] * 100 + p.numbers[2]; }

std::string yen_text_of_tens(std::int64_t tens)
{
    if (tens <= 0)
        return ZUtil::getyen(0u, 10);
    if (tens <= 0xFFFFFFFFLL)
        return ZUtil::getyen(static_cast<unsigned>(tens), 10);
    return ZUtil::getyen(static_cast<double>(tens) * 10.0);
}

} // namespace qv::model
