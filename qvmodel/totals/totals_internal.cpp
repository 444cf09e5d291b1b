#include "qvmodel/totals/totals_internal.h"

#include "qvmodel/objects/ZUtil.h"

namespace qv::model {

namespace {
using rm = base::rec::racermrec;
struct Kind {
    Field first;
    int count;
};
constexpr Kind kKinds[kBetKinds] = {{rm::THAI1, 3},   {rm::HHAI1, 5},    {rm::WHAI1, 3},   {rm::UHAI1, 3},
                                    {rm::WDUHAI1, 7}, {rm::UTANHAI1, 6}, {rm::TRENHAI1, 3}};
} // namespace

int payout_count(int kind) { return kind >= 0 && kind < kBetKinds ? kKinds[kind].count : 0; }

Payout bet_payout(ConstRecord race, int kind, int i)
{
    const Field &f = kKinds[kind].first;
    // The entries of a kind follow one another without gaps.
    return payout_entry(race, Field{f.name, f.off + i * f.width, f.width});
}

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
