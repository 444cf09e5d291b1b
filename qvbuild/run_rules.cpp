// The rules of a theory construction run: slider arithmetic, log lines,
// stop tests and the automatic run's choices.
#include "qvbuild/run_rules.h"

#include "qvutil/qvutil.h"

#include <cmath>

namespace qv::build {

namespace {
// Computes the decisions and texts of a construction run from plain numbers; only RunLog keeps
// state. The slider position is split into two weights and two percentage labels, each
// generation's rates are tested against the limits, and a finished round goes through a save test
// and an end test. Between automatic rounds the position comes from a random draw or from a fixed
// step that wraps.
constexpr std::size_t kTitleBytes = 60;

// trunc as an int; a rate that is not a number (no counted race) gives 0
// rather than an undefined conversion.
int truncated(double v)
{
    // Written as a negated range because comparisons with NaN are false, so NaN gives 0 along with
    // infinities and values too large for an int.
    if (!(v > -2e9 && v < 2e9))
        return 0;
    return static_cast<int>(std::trunc(v));
}
} // namespace

Weights weights_of(int slider)
{
    Weights w;
    w.recovery = slider * 0.005;
    w.hit = 1.0 - w.recovery;
    return w;
}

RatioLabels ratio_labels(int slider)
{
    // Computed as the double it is, so that 58 gives 28 (0.29 x 100 falls
    // just short of 29).
    double share = slider * 0.005;
    int recovery = static_cast<int>(share * 100);
    return {std::to_string(100 - recovery), std::to_string(recovery)};
}

int progress_percent(int pos, int total)
{
    if (pos == 0 || total <= 0)
        return 0;
    // Widened before multiplying, since pos x 100 leaves the int range once pos passes 21474836.
    return static_cast<int>(static_cast<long long>(pos) * 100 / total);
}

std::string race_line(std::string_view text, int pos, int total)
{
    std::string t(text);
    if (pos != 0 || total != 0)
        return qv::format("%s(%d/%d)", t.c_str(), pos, total);
    return "    " + t;
}

std::string generation_line(int generation, double hitrate, double recoveryrate)
{
    return qv::format("%5d: 的中率[%6.2f%%] 回収率[%7.2f%%]...", generation, hitrate, recoveryrate);
}

void RunLog::add(std::string line)
{
    if (lines_.size() >= kLines)
        lines_.pop_front();
    lines_.push_back(std::move(line));
}

bool limits_reached(const Limits &limits, int generation, double hitrate, double recoveryrate)
{
    // Without the > 0 guards a limit of 0, meaning none, would end the search at its first
    // generation.
    return (limits.loops > 0 && generation >= limits.loops) || (limits.hit > 0 && hitrate >= limits.hit) ||
           (limits.recovery > 0 && recoveryrate >= limits.recovery);
}

int random_position(int draw) { return static_cast<int>(std::trunc(draw / 32767.0 * kRatioMax)); }

int linear_step(const AutoSettings &settings)
{
    int n = settings.end_mode == 0 ? settings.rounds : settings.theories;
    if (n == 1)
        return 0;
    // From position 0, 20 rounds step by 200 / 19 = 10 and end at 190; 5 theories step by 50 and
    // reach 200.
    return kRatioMax / (n - 1);
}

int next_linear_position(int position, int step)
{
    position += step;
    return position > kRatioMax ? 0 : position;
}

bool round_saves(const AutoSettings &settings, const Limits &limits, double hitrate, double recoveryrate)
{
    switch (settings.save_mode) {
    case 0: return true;
    // Modes 1 and 2 reuse the search's limits, but here a limit of 0 lets any non-negative rate
    // through; modes 3 and 4 have their own thresholds.
    case 1: return hitrate >= limits.hit;
    case 2: return recoveryrate >= limits.recovery;
    case 3: return hitrate >= settings.hit_threshold;
    case 4: return recoveryrate >= settings.recovery_threshold;
    default: return false;
    }
}

bool run_complete(const AutoSettings &settings, int rounds_done, int theories_saved)
{
    if (settings.end_mode == 0)
        return rounds_done >= settings.rounds;
    if (settings.end_mode == 1)
        return theories_saved >= settings.theories;
    return false;
}

std::string auto_title(std::string_view name, int number, double hitrate, double recoveryrate)
{
    std::string stem = qv::cp932_cut(name, kNameBytes);
    // Name A, number 3 and rates 45.67 and 102.9 give A3(45-102).
    std::string title = qv::format("%s%d(%d-%d)", stem.c_str(), number, truncated(hitrate), truncated(recoveryrate));
    return qv::cp932_cut(title, kTitleBytes);
}

} // namespace qv::build
