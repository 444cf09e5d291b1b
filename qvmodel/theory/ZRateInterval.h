// ZRateInterval: how sure a recovery rate or a hit rate is. The recovery
// rate of a race list (payouts over stake) gets a percentile interval from a
// bootstrap over its races: the races are drawn again with replacement,
// resamples times, from a seeded generator of our own, so that one seed
// gives one interval on every machine. The hit rate gets the Wilson score
// interval of a binomial proportion. Two runs over the same races get the
// interval of their difference from one paired bootstrap.
//
// Rates are in percent. An interval without a counted race or without stake
// is not valid (its figures are not a number); a resample without stake is
// left out of the percentiles. Nothing here reads the database; any thread
// may call it.
#ifndef QVMODEL_ZRATEINTERVAL_H
#define QVMODEL_ZRATEINTERVAL_H

#include <cstdint>
#include <limits>
#include <span>
#include <string>

// A rate with its interval, in percent.
struct ZInterval {
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    double rate = kNone;
    double low = kNone, high = kNone;
    std::int32_t races = 0; // races the figure stands on

    bool valid() const { return rate == rate && low == low && high == high; }
    // Whether x lies within low to high.
    bool holds(double x) const { return valid() && x >= low && x <= high; }
    double width() const { return high - low; }
};

class ZRateInterval {
public:
    static constexpr int kResamples = 1000;
    static constexpr double kLevel = 0.95;

    // payout[i] / stake[i] summed over the races: the rate and its bootstrap
    // interval at the level (0 to 1). The spans are of one length.
    static ZInterval recovery(std::span<const std::int64_t> stake, std::span<const std::int64_t> payout,
                              std::uint64_t seed, int resamples = kResamples, double level = kLevel);
    // The recovery of run a minus that of run b over the same races (race i
    // of both spans is one race), each resample drawing the same races for
    // both: an interval holding 0 means the two are not distinguishable.
    static ZInterval difference(std::span<const std::int64_t> stake_a, std::span<const std::int64_t> payout_a,
                                std::span<const std::int64_t> stake_b, std::span<const std::int64_t> payout_b,
                                std::uint64_t seed, int resamples = kResamples, double level = kLevel);
    // hits of races as a rate with its Wilson score interval.
    static ZInterval hitrate(int hits, int races, double level = kLevel);

    // "85.3%": one decimal, or "対象なし" for a rate that is not a number.
    static std::string ratetext(double rate);
    // "70.1%～99.8%", or "対象なし" for an interval that is not valid.
    static std::string rangetext(const ZInterval &interval);
    // "85.3%（70.1%～99.8%）": the rate with its interval beside it, as the
    // recovery-rate figures show it; "対象なし" when not valid.
    static std::string text(const ZInterval &interval);
};

#endif
