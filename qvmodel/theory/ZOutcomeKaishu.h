// ZOutcomeKaishu: the recovery-rate simulation race by race. It runs
// ZKaishu with a theory, or ZFavouriteKaishu without one (the favourite's
// baseline), and keeps for every race the run counted what its bets cost
// and paid, and what buying every combination of the bet type cost and paid
// on the same race (the takeout baseline: what the pool returns). The totals
// of the outcomes are the run's own (gettotal), so that an interval drawn
// from them is the interval of the figure the recovery-rate window shows.
//
// exec gives what ZKaishu::exec gives: 0 done, 1 cancelled by the progress
// function (the outcomes of the races before stay), -1 when a calculator
// cannot be made. One object runs on one thread at a time.
#ifndef QVMODEL_ZOUTCOMEKAISHU_H
#define QVMODEL_ZOUTCOMEKAISHU_H

#include "qvmodel/theory/ZHaitoInfo.h"
#include "qvmodel/theory/ZKaishu.h"
#include "qvmodel/theory/ZRateInterval.h"
#include "qvbase/records.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ZHorseDB;
class ZTheory;

// One race a run counted.
struct ZRaceOutcome {
    std::int32_t race = 0;        // index into the run's race codes
    std::int64_t stake = 0;       // yen, 100 a combination bought
    std::int64_t payout = 0;      // yen paid by the hit tickets
    bool hit = false;             // at least one hit ticket
    std::int64_t fieldstake = 0;  // every combination of the bet type, 100 yen each
    std::int64_t fieldpayout = 0; // every payout of the bet type
};

class ZOutcomeKaishu {
public:
    // (race 1 to n, n); false cancels.
    using Progress = std::function<bool(int current, int total)>;

    explicit ZOutcomeKaishu(ZHorseDB *db);
    ~ZOutcomeKaishu();
    ZOutcomeKaishu(const ZOutcomeKaishu &) = delete;
    ZOutcomeKaishu &operator=(const ZOutcomeKaishu &) = delete;

    void setprogress(Progress progress) { progress_ = std::move(progress); }
    // The simulation's own callback with its progress text (the run dialog
    // shows it); when set it takes the place of the progress function.
    void setcallback(ZKaishu::Callback callback) { callback_ = callback; }
    // The theory over n packed race codes; a null theory bets on the
    // favourite.
    int exec(ZTheory *theory, int bettype, const ZTheoryOption options[5], int n, const char *codes);

    const std::vector<ZRaceOutcome> &outcomes() const { return outcomes_; }
    // The simulation of the last exec with its texts, tables and hit list,
    // for a window that shows them beside the intervals; null before.
    ZKaishu *getkaishu() { return kaishu_.get(); }
    // The run's overall totals (as ZKaishu gives them).
    const ZKaishuTotal &gettotal() const { return total_; }
    int getskipcnt() const { return skipped_; }

    // The recovery of the bets with its bootstrap interval, of buying every
    // combination, and the hit rate with its binomial interval.
    ZInterval recovery(std::uint64_t seed, int resamples = ZRateInterval::kResamples) const;
    ZInterval fieldrecovery(std::uint64_t seed, int resamples = ZRateInterval::kResamples) const;
    ZInterval hitrate() const;

    // The combinations of a bet type over a field of runners with these
    // brackets (frames[0 .. runners - 1]); what buying every one costs / 100.
    static std::int64_t combinations(int bettype, int runners, const int *frames);
    // The sum of every payout of a bet type.
    static std::int64_t payouts(int bettype, const ZHaitoInfo &haito);

private:
    ZHorseDB *db_;
    Progress progress_;
    ZKaishu::Callback callback_ = nullptr;
    std::vector<ZRaceOutcome> outcomes_;
    ZKaishuTotal total_;
    int skipped_ = 0;
    std::unique_ptr<ZKaishu> kaishu_;
};

#endif
