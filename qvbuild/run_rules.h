// The rules of a theory construction run, free of any window: the weights
// and percentage labels of the slider, the progress position, the lines of
// the run log and its 15-line window, the stop test of each generation, and
// the automatic run's ratio changes, save test, end test and titles.
// Compiled as CP932. Private to qvbuild and its tests.
#ifndef QVBUILD_RUN_RULES_H
#define QVBUILD_RUN_RULES_H

#include <deque>
#include <string>
#include <string_view>

namespace qv::build {

// The slider runs 0 (hit rate only) to 200 (recovery rate only).
inline constexpr int kRatioMax = 200;

struct Weights {
    double hit = 0.5;
    double recovery = 0.5;
};
Weights weights_of(int slider);

// The two labels under the slider: recovery share trunc(s x 0.005 x 100) in
// double, left to right, and the hit share 100 less it.
struct RatioLabels {
    std::string hit;      // 3009
    std::string recovery; // 3010
};
RatioLabels ratio_labels(int slider);

// pos x 100 / total in integers; 0 when pos is 0 or total is not positive.
int progress_percent(int pos, int total);

// The log lines of the search's callback.
std::string race_line(std::string_view text, int pos, int total); // "%s(%d/%d)", or "    %s" at 0/0
std::string generation_line(int generation, double hitrate, double recoveryrate);

// The run log: at most 15 lines, the oldest goes first.
class RunLog {
public:
    static constexpr std::size_t kLines = 15;
    void add(std::string line);
    void clear() { lines_.clear(); }
    const std::deque<std::string> &lines() const { return lines_; }

private:
    std::deque<std::string> lines_;
};

// The limits of one search; 0 means none, and each is "at least".
struct Limits {
    int loops = 1000;   // "loopcnt"
    int recovery = 100; // "kaimax", percent
    int hit = 100;      // "tekimax", percent
};
// True when the generation ends the search.
bool limits_reached(const Limits &limits, int generation, double hitrate, double recoveryrate);

// The automatic run's settings ("mthauto").
struct AutoSettings {
    int rounds = 20;               // "loop", 1 to 99
    int theories = 5;              // "sthc", 0 to 99
    int hit_threshold = 100;       // "tht", 0 to 100
    int recovery_threshold = 2000; // "thk", 0 to 99999
    std::string name;              // "name", at most 30 bytes
    int end_mode = 0;              // "selend": 0 after the rounds, 1 after the theories
    int ratio_mode = 0;            // "selparam": 0 random, 1 linear, 2 unchanged
    int save_mode = 0;             // "save": 0 to 4
    int sleep = 0;                 // "sleep", seconds, 0 to 2000
};
inline constexpr std::size_t kNameBytes = 30;

// The slider position of the random mode for a draw of 0 to 32767.
int random_position(int draw);
// The step of the linear mode: 200 / (N - 1), N the rounds (end mode 0) or
// the theories (end mode 1); 0 when N is 1 (every round at the position it
// starts with) so that nothing divides by zero.
int linear_step(const AutoSettings &settings);
// The next linear position: past 200 it wraps to 0.
int next_linear_position(int position, int step);

// Whether a finished round stores its theory.
bool round_saves(const AutoSettings &settings, const Limits &limits, double hitrate, double recoveryrate);
// Whether the automatic run is complete.
bool run_complete(const AutoSettings &settings, int rounds_done, int theories_saved);
// The title of an automatically stored theory: "%s%d(%d-%d)" of the name,
// the theory's number and the truncated rates, cut to the title's 60 bytes
// on a character boundary.
std::string auto_title(std::string_view name, int number, double hitrate, double recoveryrate);

} // namespace qv::build

#endif
