// Helpers shared by the totals, bet-book and balance classes of qvmodel
// (namespace qv::model); not part of the library's interface.
// Private to qvmodel and its tests.
#ifndef QVMODEL_TOTALS_INTERNAL_H
#define QVMODEL_TOTALS_INTERNAL_H

#include "qvmodel/objects/internal.h"

#include <cstdint>
#include <string>

namespace qv::model {

// ---- Payouts of a race result by bet kind ----------------------------------------

// The bet kinds in the order of the totals and the ticket types (1 to 7):
// 単勝, 複勝, 枠連, 馬連, ワイド, 馬単, ３連複.
inline constexpr int kBetKinds = 7;
// The number of payout entries of bet kind k (0 to 6) in a race result.
int payout_count(int kind);
// Entry i of bet kind k of a race result (entries in use come first).
Payout bet_payout(ConstRecord race, int kind, int i);
// A combination as one number: first × 10000 + second × 100 + third (a
// horse 5 is 50000, the pair 3-7 is 30700, the trio 1-5-12 is 10512).
int combination_key(const Payout &p);

// ---- Money -----------------------------------------------------------------------

// ZUtil::getyen of an amount in units of 10 yen that may pass 32 bits.
std::string yen_text_of_tens(std::int64_t tens);

} // namespace qv::model

#endif
