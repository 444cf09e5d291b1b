// The "検証" page's settings and its walk-forward run on a thread of its own.
#include "qvbuild/check_run.h"

#include <algorithm>

namespace qv::build {

namespace {
// What the edits accept: a fitted period of up to ten years, test periods
// and steps of up to two, and a search of up to 1,000 generations a step.
constexpr CheckValues::Range kRanges[CheckValues::kFields] = {{1, 120}, {1, 24}, {1, 24}, {1, 1000}};
} // namespace

// A field outside the enum gets 0 to 0, so a bad number from the caller never indexes past
// kRanges.
CheckValues::Range CheckValues::range(int field)
{
    return field >= 0 && field < kFields ? kRanges[field] : Range{0, 0};
}

int CheckValues::get(int field) const
{
    switch (field) {
    case kFit: return fitmonths;
    case kTest: return testmonths;
    case kStep: return stepmonths;
    case kGenerations: return generations;
    default: return 0;
    }
}

void CheckValues::set(int field, int value)
{
    switch (field) {
    case kFit: fitmonths = value; break;
    case kTest: testmonths = value; break;
    case kStep: stepmonths = value; break;
    case kGenerations: generations = value; break;
    default: break;
    }
}

// Both bounds are allowed: 120 fitted months pass, while 121 return 0, which is kFit. Fields are
// tested in enum order, so with several bad values the caller hears of the earliest.
int CheckValues::invalid() const
{
    for (int f = 0; f < kFields; ++f) {
        const Range r = range(f);
        if (get(f) < r.low || get(f) > r.high)
            return f;
    }
    return -1;
}

CheckRun::CheckRun(ZHorseDB *db) : db_(db) {}

// The thread works on this object's members, so it must end before they go, and destroying a
// std::thread still joinable would terminate the program. The wait lasts until the run next
// reports progress and sees cancel_.
CheckRun::~CheckRun()
{
    cancel_ = true;
    if (thread_.joinable())
        thread_.join();
}

// The base comes by value, so the construction's own settings stay as they are and what the page
// doesn't set passes through.
ZWalkForwardSettings CheckRun::settings_of(const CheckValues &values, ZWalkForwardSettings base)
{
    base.fitmonths = values.fitmonths;
    base.testmonths = values.testmonths;
    base.stepmonths = values.stepmonths;
    base.generations = values.generations;
    base.threads = 0;
    return base;
}

bool CheckRun::start(const ZTheoryMaker &ranked, const ZWalkForwardSettings &settings)
{
    // Only poll clears running_, so a run that has ended but has not been polled still refuses a
    // new one.
    if (running_)
        return false;
    if (thread_.joinable())
        thread_.join();
    auto copy = std::make_unique<ZTheoryMaker>(ranked);
    // A callback copied along with the searcher would be called on the run's thread.
    copy->setcallback(nullptr);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        progress_ = {};
        result_.reset();
    }
    // The flags are set before the thread exists; cleared afterwards, they could wipe out the
    // ended_ of a very short run, and poll would then wait forever.
    cancel_ = false;
    ended_ = false;
    running_ = true;
    thread_ = std::thread(&CheckRun::work, this, std::move(copy), settings);
    return true;
}

void CheckRun::work(std::unique_ptr<ZTheoryMaker> searcher, ZWalkForwardSettings settings)
{
    ZWalkForward walk(db_);
    // This runs on the run's thread. It hands the progress over under the mutex, and its false
    // return is how cancel reaches the walk.
    walk.setprogress([this](const ZWalkForwardProgress &p) {
        std::lock_guard<std::mutex> lock(mutex_);
        progress_ = p;
        return !cancel_.load();
    });
    walk.exec(*searcher, settings);
    ZWalkForwardSummary out = walk.summary();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        result_ = std::move(out);
    }
    // Set last, so that a poll that sees it finds result_ filled and the join short.
    ended_ = true;
}

bool CheckRun::poll()
{
    if (!running_ || !ended_)
        return false;
    thread_.join();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        summary_ = std::move(result_);
        result_.reset();
    }
    page_.emplace(*summary_);
    running_ = false;
    return true;
}

ZWalkForwardProgress CheckRun::progress() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return progress_;
}

int CheckRun::percent(const ZWalkForwardProgress &p, int generations)
{
    // Before the first step has begun there is nothing to divide, and the bar stays at 0.
    if (p.steps <= 0 || p.step <= 0)
        return 0;
    // Within a step the search takes most of the time; the replays on the
    // test races the rest.
    double share = 0;
    // Races are looked at first, since a race count means the search of this step is over. In step
    // 2 of 4 with race 5 of 10 the share is 0.95, so done is 1.95 / 4 and the result 48.
    if (p.races > 0)
        share = 0.9 + 0.1 * std::clamp(static_cast<double>(p.race) / p.races, 0.0, 1.0);
    else if (generations > 0)
        share = 0.9 * std::clamp(static_cast<double>(p.generation) / generations, 0.0, 1.0);
    const double done = (p.step - 1 + share) / p.steps;
    return std::clamp(static_cast<int>(done * 100), 0, 100);
}

} // namespace qv::build
