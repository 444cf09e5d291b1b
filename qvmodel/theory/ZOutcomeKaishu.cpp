// ZOutcomeKaishu: the recovery-rate simulation of a theory or of the
// favourite, race by race, with the takeout baseline of the same races.
#include "qvmodel/theory/ZOutcomeKaishu.h"

#include "qvmodel/theory/ZCalcTheory.h"
#include "qvmodel/theory/ZFavouriteKaishu.h"
#include "qvmodel/theory/ZTheoryResult.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

// The object whose run calls the progress trampoline on this thread.
thread_local ZOutcomeKaishu::Progress *current_progress = nullptr;

// The callback type is a plain function pointer with no room for an object, so the function to
// call is found through the thread-local pointer. Without a progress function it gives 1 and the
// run goes on.
int progress_trampoline(int current, int total, const char *)
{
    return current_progress && *current_progress && !(*current_progress)(current, total) ? 0 : 1;
}

// A simulation that records each race it counts, with the bets and hits
// the run itself chose, so that the records add up to the run's totals.
template <class Base> class Recording : public Base {
public:
    // Keeps a reference to out, so the vector must live as long as this object can still run.
    Recording(ZHorseDB *db, int bettype, std::vector<ZRaceOutcome> &out) : Base(db), bettype_(bettype), out_(out) {}

protected:
    void counted(int i, const ZTheoryResult &r) override
    {
        // Adding the race to an empty total applies the same stake and payout rule as the run's
        // own totals, so the sums of the records agree with them.
        ZKaishuTotal one;
        one.add(r);
        ZRaceOutcome o;
        o.race = i;
        o.stake = one.kingaku;
        o.payout = one.haito;
        o.hit = one.tekicnt > 0;
        // combinations reads this many entries of r.waku for bracket bets, hence the upper limit
        // as well as the lower.
        const int runners = std::clamp(r.horsecount, 0, ZTheoryResult::kRunners);
        // The stake for buying every possible combination once at 100 yen: a quinella race of 10
        // runners has 45 pairs and costs 4500 yen.
        o.fieldstake = 100 * ZOutcomeKaishu::combinations(bettype_, runners, r.waku);
        o.fieldpayout = ZOutcomeKaishu::payouts(bettype_, r.haito);
        out_.push_back(o);
    }

private:
    int bettype_;
    std::vector<ZRaceOutcome> &out_;
};

// Stops at the first code of 0, as slot lists end there; a payout stored behind it is not added.
template <class Slots, class Pays> std::int64_t sum_slots(const Slots &codes, const Pays &pays)
{
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < std::size(codes) && codes[i] != 0; ++i)
        sum += pays[i];
    return sum;
}

} // namespace

ZOutcomeKaishu::ZOutcomeKaishu(ZHorseDB *db) : db_(db) {}
ZOutcomeKaishu::~ZOutcomeKaishu() = default;

int ZOutcomeKaishu::exec(ZTheory *theory, int bettype, const ZTheoryOption options[5], int n, const char *codes)
{
    outcomes_.clear();
    total_ = ZKaishuTotal{};
    skipped_ = 0;
    // The destructor puts the previous pointer back on every way out, exceptions included. A run
    // started from inside another run's progress function on this thread thus leaves the outer
    // one's pointer as it was.
    struct Restore {
        Progress *previous = current_progress;
        ~Restore() { current_progress = previous; }
    } restore;
    current_progress = &progress_;
    kaishu_.reset();
    std::unique_ptr<ZKaishu> k;
    if (theory)
        k = std::make_unique<Recording<ZKaishu>>(db_, bettype, outcomes_);
    else
        k = std::make_unique<Recording<ZFavouriteKaishu>>(db_, bettype, outcomes_);
    // A callback set by the caller replaces the trampoline, so progress_ is not called in that
    // case.
    k->setcallback(callback_ ? callback_ : progress_trampoline);
    // After a cancelled or failed run outcomes_ holds the races counted so far, but the totals
    // taken below are still zero, because the new object sets them only when a run completes.
    const int rc = k->exec(theory, bettype, options, n, codes);
    // The object is kept in kaishu_ after this call, so the callback is taken out before it is
    // stored.
    k->setcallback(nullptr);
    total_ = k->gettotal();
    skipped_ = k->getskipcnt();
    kaishu_ = std::move(k);
    return rc;
}

namespace {
// Takes one field of every record in list order, so two columns of the same list match race by
// race, as recovery and fieldrecovery need for stake and payout.
std::vector<std::int64_t> column(const std::vector<ZRaceOutcome> &v, std::int64_t ZRaceOutcome::*field)
{
    std::vector<std::int64_t> out;
    out.reserve(v.size());
    for (const ZRaceOutcome &o : v)
        out.push_back(o.*field);
    return out;
}
} // namespace

ZInterval ZOutcomeKaishu::recovery(std::uint64_t seed, int resamples) const
{
    return ZRateInterval::recovery(column(outcomes_, &ZRaceOutcome::stake), column(outcomes_, &ZRaceOutcome::payout),
                                   seed, resamples);
}

ZInterval ZOutcomeKaishu::fieldrecovery(std::uint64_t seed, int resamples) const
{
    return ZRateInterval::recovery(column(outcomes_, &ZRaceOutcome::fieldstake),
                                   column(outcomes_, &ZRaceOutcome::fieldpayout), seed, resamples);
}

ZInterval ZOutcomeKaishu::hitrate() const
{
    // Counts races with a hit, not hit tickets, out of the races counted.
    const int hits = static_cast<int>(std::count_if(outcomes_.begin(), outcomes_.end(), [](auto &o) { return o.hit; }));
    return ZRateInterval::hitrate(hits, static_cast<int>(outcomes_.size()));
}

std::int64_t ZOutcomeKaishu::combinations(int bettype, int runners, const int *frames)
{
    // Small fields need no special case, since one factor becomes 0: a trio with 2 runners gives 2
    // × 1 × 0 / 6 = 0. With 10 runners there are 45 quinella, 90 exacta and 120 trio combinations.
    const std::int64_t n = std::max(runners, 0);
    switch (bettype) {
    case ZTheoryResult::kWin:
    case ZTheoryResult::kPlace: return n;
    case ZTheoryResult::kQuinella:
    case ZTheoryResult::kWide: return n * (n - 1) / 2;
    case ZTheoryResult::kExacta: return n * (n - 1);
    case ZTheoryResult::kTrio: return n * (n - 1) * (n - 2) / 6;
    case ZTheoryResult::kBracket: {
        // Pairs of two brackets, and a bracket with itself when it holds two
        // runners or more.
        std::multiset<int> held(frames, frames + (frames ? n : 0));
        // Frames 1, 1, 2, 3 give three brackets, so 3 pairs, plus bracket 1 with itself: 4
        // combinations. Null frames leave both sets empty and give 0.
        std::set<int> brackets(held.begin(), held.end());
        std::int64_t k = static_cast<std::int64_t>(brackets.size()), doubles = 0;
        for (int b : brackets)
            doubles += held.count(b) >= 2;
        return k * (k - 1) / 2 + doubles;
    }
    default: return 0;
    }
}

std::int64_t ZOutcomeKaishu::payouts(int bettype, const ZHaitoInfo &h)
{
    // Each filled slot counts once, as if every combination had been bought: place payouts of 150,
    // 300 and 210 yen give 660. An unknown bet type gives 0, as in combinations.
    switch (bettype) {
    case ZTheoryResult::kWin: return sum_slots(h.tancode, h.tanhaito);
    case ZTheoryResult::kPlace: return sum_slots(h.fukucode, h.fukuhaito);
    case ZTheoryResult::kQuinella: return sum_slots(h.umacode, h.umahaito);
    case ZTheoryResult::kWide: return sum_slots(h.widecode, h.widehaito);
    case ZTheoryResult::kExacta: return sum_slots(h.utancode, h.utanhaito);
    case ZTheoryResult::kTrio: return sum_slots(h.sanrencode, h.sanrenhaito);
    case ZTheoryResult::kBracket: return sum_slots(h.wakucode, h.wakuhaito);
    default: return 0;
    }
}
