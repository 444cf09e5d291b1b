// The records of a batch prediction (private to qvbatch and its tests): the
// applied race a row of the applied list owns, and the batch result record a
// run leaves per applied race. Both keep their byte layouts, which the result
// builders read by offset.
#ifndef QVBATCH_BATCH_RECORDS_H
#define QVBATCH_BATCH_RECORDS_H

#include <cstddef>
#include <cstdint>

namespace qv::batch {

// Bet types in the order of the bet list.
enum BetType { kQuinella, kBracket, kWide, kWin, kPlace, kExacta, kTrio, kBetTypes };

// One row of the applied list: the race, the theory (its position in the
// theory list when applied) and the bet type.
struct AppliedRace {
    char racecode[12]; // no terminator
    std::int32_t theory;
    std::int32_t bettype;
};
static_assert(sizeof(AppliedRace) == 20);

// One batch result: the race and theory as applied, the bets the engine chose
// and each runner's rank in card order.
struct BatchResult {
    static constexpr int kBets = 128;
    static constexpr int kRanks = 128;
    char racecode[12];
    std::int32_t theory;
    char racetext[50];   // cut to 49 bytes at a character boundary, terminated
    char theoryname[66]; // terminated
    std::int32_t bettype;
    std::int32_t count; // 0 to kBets
    std::int32_t bets[kBets];
    std::int32_t ranks[kRanks]; // 1 best, equal scores share a rank, 0 none
};
static_assert(sizeof(BatchResult) == 1164 && offsetof(BatchResult, bettype) == 132 &&
              offsetof(BatchResult, bets) == 140 && offsetof(BatchResult, ranks) == 652);

} // namespace qv::batch

#endif
