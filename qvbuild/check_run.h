// The "検証" page's logic without widgets: its four settings (fitted
// months, test months, step, generations of each step's search) with their
// ranges, and the walk-forward run on a thread of its own over a copy of
// the construction's ranked searcher, with its progress, its cancel (the
// finished steps stay) and the page model of the result. Compiled as
// CP932. Private to qvbuild and its tests.
//
// Threads: start, cancel, poll and the getters belong to the caller's
// thread (the window's); the run itself uses the database on its own
// thread, so the caller leaves the database alone until poll reports the
// end (the window disables the construction meanwhile).
#ifndef QVBUILD_CHECK_RUN_H
#define QVBUILD_CHECK_RUN_H

#include "qvmodel/theory/ZWalkForward.h"
#include "qvmodel/theory/ZWalkForwardPage.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class ZHorseDB;

namespace qv::build {

// What the user sets on the page, and the ranges the edits accept.
struct CheckValues {
    int fitmonths = 24, testmonths = 3, stepmonths = 3, generations = 30;

    enum Field { kFit, kTest, kStep, kGenerations, kFields };
    struct Range {
        int low, high;
    };
    static Range range(int field);
    int get(int field) const;
    void set(int field, int value);
    // The first field out of its range, or -1.
    int invalid() const;
};

class CheckRun {
public:
    explicit CheckRun(ZHorseDB *db);
    // Cancels a run still going and waits for it.
    ~CheckRun();
    CheckRun(const CheckRun &) = delete;
    CheckRun &operator=(const CheckRun &) = delete;

    // The walk-forward settings of a run: the page's values over the
    // construction's own (bet type, patterns, weights, items, seed, work
    // folder); every core.
    static ZWalkForwardSettings settings_of(const CheckValues &values, ZWalkForwardSettings base);

    // Starts a run over a copy of the searcher (its ranks as they stand).
    // False while a run is going.
    bool start(const ZTheoryMaker &ranked, const ZWalkForwardSettings &settings);
    // Asks the run to stop before the next generation or race; the steps
    // finished so far stay.
    void cancel() { cancel_ = true; }
    bool running() const { return running_; }
    bool cancelling() const { return running_ && cancel_; }

    // On the caller's thread, now and then during a run: true once when the
    // run has ended (the thread joined, the result ready).
    bool poll();
    // The latest progress of the run going, and its percent (0 to 100):
    // finished steps plus the share of the current one.
    ZWalkForwardProgress progress() const;
    static int percent(const ZWalkForwardProgress &p, int generations);

    // The last finished run, or none yet.
    const ZWalkForwardSummary *summary() const { return summary_ ? &*summary_ : nullptr; }
    const ZWalkForwardPage *page() const { return page_ ? &*page_ : nullptr; }

private:
    void work(std::unique_ptr<ZTheoryMaker> searcher, ZWalkForwardSettings settings);

    ZHorseDB *db_;
    std::thread thread_;
    std::atomic<bool> running_{false}, cancel_{false}, ended_{false};
    mutable std::mutex mutex_; // guards progress_ and result_
    ZWalkForwardProgress progress_;
    std::optional<ZWalkForwardSummary> result_;
    std::optional<ZWalkForwardSummary> summary_;
    std::optional<ZWalkForwardPage> page_;
};

} // namespace qv::build

#endif
