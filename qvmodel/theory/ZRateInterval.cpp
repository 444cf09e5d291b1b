// ZRateInterval: the bootstrap interval of a recovery rate, the paired one of
// a difference of two, and the Wilson interval of a hit rate.
#include "qvmodel/theory/ZRateInterval.h"

#include "qvutil/qvutil.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// splitmix64: small, fast and the same everywhere. Each output gives two
// draws, its low and its high 32 bits.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : state_(seed) {}
    // A uniform index 0 to n - 1 (n below 2^32), by the multiply-shift of
    // 32 random bits.
    std::size_t index(std::size_t n)
    {
        // One mixed word serves two calls: the first takes its low 32 bits, the next its high 32
        // bits. The state therefore advances on every second call, and changing this order changes
        // the interval a seed gives.
        if (spare_) {
            spare_ = false;
            return scale(word_ >> 32, n);
        }
        state_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        word_ = z ^ (z >> 31);
        spare_ = true;
        return scale(word_ & 0xFFFFFFFFull, n);
    }

private:
    static std::size_t scale(std::uint64_t bits, std::size_t n)
    {
        // bits is below 2^32, so with n below 2^32 the product fits in 64 bits and the result
        // stays below n. With n = 10, bits 0x80000000 gives index 5.
        return static_cast<std::size_t>((bits * static_cast<std::uint64_t>(n)) >> 32);
    }
    std::uint64_t state_, word_ = 0;
    bool spare_ = false;
};

double percent(std::int64_t payout, std::int64_t stake)
{
    return stake > 0 ? 100.0 * static_cast<double>(payout) / static_cast<double>(stake) : ZInterval::kNone;
}

// The value at quantile q of sorted values, linearly between neighbours.
double quantile(const std::vector<double> &sorted, double q)
{
    if (sorted.empty())
        return ZInterval::kNone;
    // With 1000 values and q = 0.025, at is 24.975: the result lies 97.5% of the way from
    // sorted[24] to sorted[25].
    const double at = q * static_cast<double>(sorted.size() - 1);
    const std::size_t lo = static_cast<std::size_t>(std::floor(at));
    // At q = 1, lo is already the last index, and the limit keeps hi from running past the end.
    const std::size_t hi = std::min(lo + 1, sorted.size() - 1);
    return sorted[lo] + (sorted[hi] - sorted[lo]) * (at - static_cast<double>(lo));
}

void set_range(ZInterval &out, std::vector<double> &values, double level)
{
    std::sort(values.begin(), values.end());
    // A level of 0.95 leaves 0.025 on each side. The values must be sorted before quantile reads
    // them, and the caller's vector is reordered in place.
    const double tail = (1.0 - std::clamp(level, 0.0, 1.0)) / 2;
    out.low = quantile(values, tail);
    out.high = quantile(values, 1.0 - tail);
}

// The two-sided normal quantile of a level, by bisection on erfc.
double normal_quantile(double level)
{
    // The cap below 1 keeps the tail above zero, so the quantile stays finite and inside the 0 to
    // 10 bracket searched below.
    const double tail = (1.0 - std::clamp(level, 0.0, 0.999999)) / 2;
    double lo = 0, hi = 10;
    for (int i = 0; i < 100; ++i) {
        // Half of erfc(mid / sqrt 2) is the normal probability above mid, which falls as mid
        // grows. Too large a tail therefore raises the lower bound. Level 0.95 ends near 1.96.
        double mid = (lo + hi) / 2;
        (0.5 * std::erfc(mid / std::sqrt(2.0)) > tail ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

} // namespace

ZInterval ZRateInterval::recovery(std::span<const std::int64_t> stake, std::span<const std::int64_t> payout,
                                  std::uint64_t seed, int resamples, double level)
{
    ZInterval out;
    const std::size_t n = std::min(stake.size(), payout.size());
    out.races = static_cast<std::int32_t>(n);
    std::int64_t s = 0, p = 0;
    for (std::size_t i = 0; i < n; ++i)
        s += stake[i], p += payout[i];
    out.rate = percent(p, s);
    // Not a number never equals itself, so this catches a run without stake. The race count stays
    // set while low and high remain not a number.
    if (n == 0 || !(out.rate == out.rate))
        return out;
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(std::max(resamples, 0)));
    Draw draw(seed);
    for (int b = 0; b < resamples; ++b) {
        std::int64_t bs = 0, bp = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t k = draw.index(n);
            bs += stake[k];
            bp += payout[k];
        }
        // A resample can consist of races without stake alone. Its rate would be not a number,
        // which std::sort cannot order.
        if (bs > 0)
            values.push_back(percent(bp, bs));
    }
    set_range(out, values, level);
    return out;
}

ZInterval ZRateInterval::difference(std::span<const std::int64_t> stake_a, std::span<const std::int64_t> payout_a,
                                    std::span<const std::int64_t> stake_b, std::span<const std::int64_t> payout_b,
                                    std::uint64_t seed, int resamples, double level)
{
    ZInterval out;
    const std::size_t n = std::min({stake_a.size(), payout_a.size(), stake_b.size(), payout_b.size()});
    out.races = static_cast<std::int32_t>(n);
    std::int64_t sa = 0, pa = 0, sb = 0, pb = 0;
    for (std::size_t i = 0; i < n; ++i)
        sa += stake_a[i], pa += payout_a[i], sb += stake_b[i], pb += payout_b[i];
    out.rate = percent(pa, sa) - percent(pb, sb);
    if (n == 0 || !(out.rate == out.rate))
        return out;
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(std::max(resamples, 0)));
    Draw draw(seed);
    for (int b = 0; b < resamples; ++b) {
        std::int64_t bsa = 0, bpa = 0, bsb = 0, bpb = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // One index serves all four spans, so what both runs share in a race largely cancels
            // in the difference.
            const std::size_t k = draw.index(n);
            bsa += stake_a[k], bpa += payout_a[k], bsb += stake_b[k], bpb += payout_b[k];
        }
        if (bsa > 0 && bsb > 0)
            values.push_back(percent(bpa, bsa) - percent(bpb, bsb));
    }
    set_range(out, values, level);
    return out;
}

ZInterval ZRateInterval::hitrate(int hits, int races, double level)
{
    ZInterval out;
    out.races = races;
    if (races <= 0 || hits < 0 || hits > races)
        return out;
    const double n = races, p = hits / n, z = normal_quantile(level), z2 = z * z;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    // The z2 / (4 * n * n) term keeps a width even at 0 hits. For 10 hits in 100 races at 0.95,
    // centre is about 0.115 and half about 0.060, giving roughly 5.5% to 17.4%.
    const double half = z * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    out.rate = 100 * p;
    out.low = 100 * std::max(0.0, centre - half);
    out.high = 100 * std::min(1.0, centre + half);
    return out;
}

std::string ZRateInterval::ratetext(double rate)
{
    if (!(rate == rate))
        return "対象なし";
    return qv::format("%.1f%%", rate);
}

std::string ZRateInterval::rangetext(const ZInterval &interval)
{
    if (!interval.valid())
        return "対象なし";
    return ratetext(interval.low) + "～" + ratetext(interval.high);
}

std::string ZRateInterval::text(const ZInterval &interval)
{
    if (!interval.valid())
        return "対象なし";
    return ratetext(interval.rate) + "（" + rangetext(interval) + "）";
}
