// ZWalkForward: the walk-forward split of a race list by date, the search of
// each step on its fitted races and the replay of its best theory on the
// test races, with the baselines and the bootstrap intervals.
#include "qvmodel/theory/ZWalkForward.h"

#include "qvmodel/theory/ZThItem.h"
#include "qvmodel/theory/ZTheoryResult.h"
#include "qvmodel/theory/theory_search_file.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numeric>

#include <unistd.h>

namespace {

// The month (year × 12 + month - 1) of a race code's date; -1 when the code
// holds no date.
int month_of(const std::string &code)
{
    // The length test comes before the record is read, and every code that passes it has the 12
    // characters the replays later cut with substr(0, 12).
    if (code.size() < 12)
        return -1;
    qv::ConstRecord c(code.c_str());
    const int date = c.number(qv::RaceCode::DATE);
    if (!qv::valid_date(date))
        return -1;
    // Counting months from year 0 makes neighbouring months differ by one across a year end:
    // 20011203 gives 2001 × 12 + 12 - 1 = 24023 and 20020105 gives 24024, so window bounds are
    // plain additions.
    return date / 10000 * 12 + date / 100 % 100 - 1;
}

// The search of one step: its generations counted, its cancel passed on.
struct SearchRun {
    int generations = 0;
    int step = 0, steps = 0;
    const std::function<bool(const ZWalkForwardProgress &)> *progress = nullptr;
    bool cancelled = false;
};
// The callback given to the searcher is a plain function with no argument for its owner, so the
// running search is found through this pointer. It is per thread: walk-forwards on different
// threads do not see each other's search, and the callback finds the search only on the thread
// that set it.
thread_local SearchRun *current_search = nullptr;

int search_trampoline(int current, int total, const char *, int generation, double, double)
{
    // Without a registered search there is no limit or cancel to apply, and 1 lets the caller go
    // on.
    SearchRun *s = current_search;
    if (!s)
        return 1;
    ZWalkForwardProgress p;
    p.step = s->step, p.steps = s->steps, p.generation = generation;
    // Only in generation 0 are the two counts passed on as races; in later generations race and
    // races keep their defaults.
    if (generation == 0)
        p.race = current, p.races = total;
    if (s->progress && *s->progress && !(*s->progress)(p)) {
        // A return of 0 also ends a search that has run its generations, so this flag is what
        // tells fit() that the user stopped it.
        s->cancelled = true;
        return 0;
    }
    // With a limit of 50, generation 49 returns 1 and generation 50 returns 0.
    return generation >= s->generations ? 0 : 1;
}

// Takes one field of every outcome, in order, so two columns made from the same list stay paired
// race by race.
std::vector<std::int64_t> column(const std::vector<ZRaceOutcome> &v, std::int64_t ZRaceOutcome::*field)
{
    std::vector<std::int64_t> out;
    out.reserve(v.size());
    for (const ZRaceOutcome &o : v)
        out.push_back(o.*field);
    return out;
}

} // namespace

std::vector<ZWalkForwardStep> ZWalkForward::split(const std::vector<std::string> &codes, const ZWalkForwardSettings &s)
{
    std::vector<ZWalkForwardStep> steps;
    // A step length below 1 would never move the window forward in the loop below, and an empty
    // fit or test period could give no step.
    if (s.fitmonths < 1 || s.testmonths < 1 || s.stepmonths < 1)
        return steps;
    // The races in date order; a code without a date takes part in no step.
    std::vector<int> months(codes.size());
    std::vector<int> order;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        months[i] = month_of(codes[i]);
        if (months[i] >= 0)
            order.push_back(static_cast<int>(i));
    }
    if (order.empty())
        return steps;
    // The eight characters from position 2 are the date. Only codes that month_of accepted are
    // compared, so the position is always inside the string, and the stable sort keeps races of
    // one day in list order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return codes[static_cast<std::size_t>(a)].compare(2, 8, codes[static_cast<std::size_t>(b)], 2, 8) < 0;
    });
    const int first = months[static_cast<std::size_t>(order.front())];
    const int last = months[static_cast<std::size_t>(order.back())];
    // A step needs its first test month to be no later than the last race's month; the test period
    // itself may run past it. With fit 12, test 3, step 3 and races in months 24000 to 24016, the
    // starts are 24000 (test 24012 to 24014) and 24003 (test 24015 to 24017, filled only to
    // 24016); 24006 is refused because 24018 is past 24016.
    for (int start = first; start + s.fitmonths <= last; start += s.stepmonths) {
        ZWalkForwardStep step;
        step.fitfirst = start;
        // The ends are exclusive, so the first test month directly follows the last fitted month
        // and no race is in both lists of a step.
        step.fitend = step.testfirst = start + s.fitmonths;
        step.testend = step.testfirst + s.testmonths;
        for (int i : order) {
            const int m = months[static_cast<std::size_t>(i)];
            if (m >= step.fitfirst && m < step.fitend)
                step.fit.push_back(i);
            else if (m >= step.testfirst && m < step.testend)
                step.test.push_back(i);
        }
        // Both lists need at least one race even when the settings ask for 0. A step skipped here
        // does not count towards maxsteps, and the window still moves on.
        if (static_cast<int>(step.fit.size()) < std::max(s.minfitraces, 1) ||
            static_cast<int>(step.test.size()) < std::max(s.mintestraces, 1))
            continue;
        steps.push_back(std::move(step));
        // A maxsteps of 0 or less means no limit; otherwise the earliest usable steps are kept.
        if (s.maxsteps > 0 && static_cast<int>(steps.size()) >= s.maxsteps)
            break;
    }
    return steps;
}

bool ZWalkForward::report(const ZWalkForwardProgress &p)
{
    // Without a progress function nothing can cancel. The flag is set here so that exec can tell a
    // stop (1) from a fault (-1) when a nested call returns false.
    if (progress_ && !progress_(p)) {
        cancelled_ = true;
        return false;
    }
    return true;
}

std::uint64_t ZWalkForward::bootseed(int step) const
{
    // The low bits hold the step number plus one, and step -1, used for the pooled figures, leaves
    // them 0. With seed 1 the pooled value is 1048576, the first step's 1048577 and the second's
    // 1048578.
    return (static_cast<std::uint64_t>(settings_.seed) << 20) ^ static_cast<std::uint64_t>(step + 1);
}

// Returns 0 when every step is done, 1 when cancelled and -1 on a fault, with the reason in
// fault_. Rows finished before a stop are kept, so the summary can still be taken from them.
int ZWalkForward::exec(ZTheoryMaker &ranked, const ZWalkForwardSettings &settings)
{
    // The settings are copied because the pooled intervals, computed after this call, still need
    // the seed and the number of resamples.
    settings_ = settings;
    if (settings_.defaultoptions)
        ZTheoryResult::defaultoptions(settings_.options);
    rows_.clear();
    cancelled_ = false;
    fault_.clear();
    steps_ = 0;
    races_ = ranked.isready() ? ranked.getracecount() : 0;
    ranked_ = ranked.isready();
    if (!ranked_) {
        fault_ = "the races are not ranked";
        return -1;
    }
    std::vector<std::string> codes(static_cast<std::size_t>(races_));
    for (int i = 0; i < races_; ++i)
        codes[static_cast<std::size_t>(i)] = ranked.getracecode(i);
    const std::vector<ZWalkForwardStep> steps = split(codes, settings_);
    steps_ = static_cast<int>(steps.size());
    if (steps.empty()) {
        fault_ = "the race list is too short for one fitted and one test period";
        return -1;
    }
    // One state per race of the list: 0 not replayed yet, 1 replayed with an outcome in fav_, 2
    // replayed without one. Both arrays live through all steps, so overlapping test periods replay
    // a favourite once.
    favdone_.assign(static_cast<std::size_t>(races_), 0);
    fav_.assign(static_cast<std::size_t>(races_), ZRaceOutcome{});
    for (int k = 0; k < steps_; ++k) {
        const ZWalkForwardStep &step = steps[static_cast<std::size_t>(k)];
        ZWalkForwardProgress p;
        p.step = k + 1, p.steps = steps_;
        if (!report(p))
            return 1;
        ZWalkForwardRow row;
        row.step = step;
        // fit must come first: it puts into the row the theory that test replays. A row that fails
        // in either is dropped.
        if (!fit(ranked, step, k, row) || !test(ranked, step, k, row))
            return cancelled_ ? 1 : -1;
        rows_.push_back(std::move(row));
    }
    return 0;
}

bool ZWalkForward::fit(ZTheoryMaker &ranked, const ZWalkForwardStep &step, int index, ZWalkForwardRow &row)
{
    // The fitted races' ranks, payouts and codes as a data file of their own,
    // which the step's searcher loads.
    const int n = static_cast<int>(ZThItem::candidates().size());
    qv::model::TheorySearchData data;
    data.codes.reserve(step.fit.size());
    data.payouts.reserve(step.fit.size());
    // The rows lie race by race, then candidate by candidate: the row of candidate c for the i-th
    // fitted race starts at (i × n + c) × kRankRow.
    data.ranks.resize(step.fit.size() * static_cast<std::size_t>(n) * ZTheoryMaker::kRankRow);
    unsigned char *at = data.ranks.data();
    for (int race : step.fit) {
        data.codes.push_back(ranked.getracecode(race));
        // A race without payouts still gets an empty record, so codes, payouts and ranks keep the
        // same race at the same position.
        const ZHaitoInfo *pay = ranked.payout(race);
        data.payouts.push_back(pay ? *pay : ZHaitoInfo{});
        for (int c = 0; c < n; ++c, at += ZTheoryMaker::kRankRow) {
            const unsigned char *src = ranked.rankrow(race, c);
            // A candidate without a row for this race is written as bytes of 255; the pointer
            // advances either way, which keeps the fixed layout.
            if (src)
                std::memcpy(at, src, ZTheoryMaker::kRankRow);
            else
                std::memset(at, 0xFF, ZTheoryMaker::kRankRow);
        }
    }
    // Named by process, object and step: walk-forwards side by side never
    // share a file.
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dir = settings_.workdir.empty() ? fs::temp_directory_path(ec) : fs::path(settings_.workdir);
    const fs::path file = dir / qv::format("walk_forward_%ld_%p_%d.dat", static_cast<long>(::getpid()),
                                           static_cast<const void *>(this), index + 1);
    // Deletes the data file on every way out of the function, failures included. It is declared
    // before the searcher and so runs after the searcher is destroyed. The error code keeps the
    // destructor from throwing.
    struct Remove {
        fs::path path;
        ~Remove()
        {
            std::error_code e;
            fs::remove(path, e);
        }
    } remove{file};
    if (!qv::model::write_theory_search_file(file.string(), n, data)) {
        fault_ = "the fitted races could not be written to " + file.string();
        return false;
    }
    // The rows are on disk now; dropping them here avoids holding them beside the searcher's own
    // data during the search.
    data = {};
    ZTheoryMaker searcher(db_);
    if (!searcher.load(file.string().c_str())) {
        fault_ = "the fitted races could not be read from " + file.string();
        return false;
    }
    searcher.setnoitem(settings_.noitem);
    searcher.setparam(settings_.bettype, settings_.options, settings_.hitweight, settings_.recoveryweight);
    // Each step searches with its own seed, the base seed plus the step's index, so a step's seed
    // does not depend on what earlier steps drew.
    searcher.setseed(settings_.seed + static_cast<unsigned>(index));
    searcher.setthreads(settings_.threads);
    SearchRun run;
    run.generations = std::max(settings_.generations, 1);
    run.step = index + 1, run.steps = steps_;
    run.progress = &progress_;
    // The initialiser saves the previous pointer, so this must stand before the assignment below.
    // Putting it back on exit keeps current_search from pointing at the local run after the
    // return, and gives an enclosing search on the same thread its own state again.
    struct Restore {
        SearchRun *previous = current_search;
        ~Restore() { current_search = previous; }
    } restore;
    current_search = &run;
    searcher.setcallback(search_trampoline);
    searcher.exec();
    searcher.setcallback(nullptr);
    // Checked before the best theory is asked for, so that a stopped search never yields a row,
    // whatever it had found so far.
    if (run.cancelled) {
        cancelled_ = true;
        return false;
    }
    if (!searcher.hasbest() || !searcher.gettheory(&row.theory)) {
        fault_ = qv::format("the search of step %d found no theory (fewer than eight candidates?)", index + 1);
        return false;
    }
    // This evaluation is on the races the search was fitted to; row.test, filled later, is on
    // races it did not see.
    row.fitted = searcher.getbesteval();
    return true;
}

bool ZWalkForward::favourites(ZTheoryMaker &ranked, const std::vector<int> &races, int index)
{
    // Races already in state 1 or 2 were replayed by an earlier step with an overlapping test
    // period and are left out.
    std::vector<int> todo;
    for (int race : races)
        if (!favdone_[static_cast<std::size_t>(race)])
            todo.push_back(race);
    if (todo.empty())
        return true;
    std::string codes;
    for (int race : todo)
        codes += ranked.getracecode(race).substr(0, 12);
    ZOutcomeKaishu fav(db_);
    fav.setprogress([&](int current, int total) {
        ZWalkForwardProgress p;
        p.step = index + 1, p.steps = steps_, p.race = current, p.races = total;
        return report(p);
    });
    // The null theory makes this the favourite's replay. The codes go in as one string of 12
    // characters per race, with the count beside it.
    const int rc =
        fav.exec(nullptr, settings_.bettype, settings_.options, static_cast<int>(todo.size()), codes.c_str());
    if (rc != 0) {
        if (rc < 0)
            fault_ = "the favourite's replay could not make a calculator";
        return false;
    }
    // All replayed races are first set to 2, then those with an outcome to 1; the order of the two
    // loops matters. After a stop or fault neither runs, and the races stay at 0.
    for (int race : todo)
        favdone_[static_cast<std::size_t>(race)] = 2; // replayed, not counted
    for (const ZRaceOutcome &o : fav.outcomes()) {
        const int race = todo[static_cast<std::size_t>(o.race)];
        fav_[static_cast<std::size_t>(race)] = o;
        fav_[static_cast<std::size_t>(race)].race = race;
        favdone_[static_cast<std::size_t>(race)] = 1;
    }
    return true;
}

bool ZWalkForward::test(ZTheoryMaker &ranked, const ZWalkForwardStep &step, int index, ZWalkForwardRow &row)
{
    std::string codes;
    for (int race : step.test)
        codes += ranked.getracecode(race).substr(0, 12);
    ZOutcomeKaishu run(db_);
    run.setprogress([&](int current, int total) {
        ZWalkForwardProgress p;
        p.step = index + 1, p.steps = steps_, p.race = current, p.races = total;
        return report(p);
    });
    const int rc =
        run.exec(&row.theory, settings_.bettype, settings_.options, static_cast<int>(step.test.size()), codes.c_str());
    if (rc != 0) {
        if (rc < 0)
            fault_ = "the theory's replay could not make a calculator";
        return false;
    }
    if (!favourites(ranked, step.test, index))
        return false;
    // Outcomes by the list's own race indexes.
    row.races = run.outcomes();
    // pooledversus looks up the favourite by this index, so it has to be turned from a position in
    // step.test into a list index.
    for (ZRaceOutcome &o : row.races)
        o.race = step.test[static_cast<std::size_t>(o.race)];
    const std::uint64_t seed = bootseed(index);
    row.test = ZRateInterval::recovery(column(row.races, &ZRaceOutcome::stake),
                                       column(row.races, &ZRaceOutcome::payout), seed, settings_.resamples);
    row.testhit = run.hitrate();
    // Only races with a favourite's outcome enter, so this list can differ in length from
    // row.races. It feeds both baselines, since each outcome carries the field's stake and payout
    // too.
    std::vector<ZRaceOutcome> fav;
    for (int race : step.test)
        if (favdone_[static_cast<std::size_t>(race)] == 1)
            fav.push_back(fav_[static_cast<std::size_t>(race)]);
    row.favourite = ZRateInterval::recovery(column(fav, &ZRaceOutcome::stake), column(fav, &ZRaceOutcome::payout), seed,
                                            settings_.resamples);
    row.field = ZRateInterval::recovery(column(fav, &ZRaceOutcome::fieldstake), column(fav, &ZRaceOutcome::fieldpayout),
                                        seed, settings_.resamples);
    return true;
}

namespace {
std::vector<ZRaceOutcome> pooled_races(const std::vector<ZWalkForwardRow> &rows)
{
    std::vector<ZRaceOutcome> all;
    for (const ZWalkForwardRow &r : rows)
        all.insert(all.end(), r.races.begin(), r.races.end());
    return all;
}
} // namespace

ZInterval ZWalkForward::pooled() const
{
    // The races of all steps go into one list, so a step with many races weighs more than one with
    // few.
    std::vector<ZRaceOutcome> all = pooled_races(rows_);
    return ZRateInterval::recovery(column(all, &ZRaceOutcome::stake), column(all, &ZRaceOutcome::payout), bootseed(-1),
                                   settings_.resamples);
}

namespace {
// The favourite's outcomes of the pooled test races, each step's races in
// turn (a race tested in two steps counts twice, as the theory's does).
std::vector<ZRaceOutcome> pooled_favourites(const std::vector<ZWalkForwardRow> &rows,
                                            const std::vector<signed char> &done, const std::vector<ZRaceOutcome> &fav)
{
    std::vector<ZRaceOutcome> all;
    for (const ZWalkForwardRow &r : rows)
        for (int race : r.step.test)
            if (done[static_cast<std::size_t>(race)] == 1)
                all.push_back(fav[static_cast<std::size_t>(race)]);
    return all;
}
} // namespace

ZInterval ZWalkForward::pooledfavourite() const
{
    std::vector<ZRaceOutcome> all = pooled_favourites(rows_, favdone_, fav_);
    return ZRateInterval::recovery(column(all, &ZRaceOutcome::stake), column(all, &ZRaceOutcome::payout), bootseed(-1),
                                   settings_.resamples);
}

ZInterval ZWalkForward::pooledfield() const
{
    std::vector<ZRaceOutcome> all = pooled_favourites(rows_, favdone_, fav_);
    return ZRateInterval::recovery(column(all, &ZRaceOutcome::fieldstake), column(all, &ZRaceOutcome::fieldpayout),
                                   bootseed(-1), settings_.resamples);
}

ZInterval ZWalkForward::pooledversus() const
{
    // The races both counted, paired.
    std::vector<std::int64_t> sa, pa, sb, pb;
    // The four columns are filled together, so position i is the same race in each. A race the
    // favourite's replay did not count is left out for the theory as well, which is why these
    // totals can differ from those of pooled().
    for (const ZWalkForwardRow &r : rows_)
        for (const ZRaceOutcome &o : r.races)
            if (favdone_[static_cast<std::size_t>(o.race)] == 1) {
                const ZRaceOutcome &f = fav_[static_cast<std::size_t>(o.race)];
                sa.push_back(o.stake), pa.push_back(o.payout);
                sb.push_back(f.stake), pb.push_back(f.payout);
            }
    return ZRateInterval::difference(sa, pa, sb, pb, bootseed(-1), settings_.resamples);
}

ZWalkForwardSummary ZWalkForward::summary() const
{
    // Each call computes the four pooled intervals anew. After a cancel, steps is still the number
    // planned, while rows holds only the finished ones.
    ZWalkForwardSummary out;
    out.settings = settings_;
    out.rows = rows_;
    out.pooled = pooled();
    out.favourite = pooledfavourite();
    out.field = pooledfield();
    out.versus = pooledversus();
    out.steps = steps_;
    out.races = races_;
    out.ranked = ranked_;
    out.cancelled = cancelled_;
    out.fault = fault_;
    return out;
}
