// The past runs of a simulation's sires, jockeys and stables, loaded once
// per entity for the span of all its races and handed to each race's
// calculator as the slice of its period; with them each horse's runs and
// sire, read once. Private to qvmodel and its tests.
//
// A slice equals what the period lookup of that race returns, row for row
// and in order: the lookups order their rows totally (date, race, finishing
// place, horse number), so the rows of a shorter period are a run of the
// longer period's rows. A request outside the span, or an entity whose
// loaded runs are not in date order, is not served: the calculator then
// asks the lookup itself, and the result is the same.
#ifndef QVMODEL_THEORY_RUN_CACHE_H
#define QVMODEL_THEORY_RUN_CACHE_H

#include "qvmodel/theory/ZTheoryHorseRaceHorse.h"
#include "qvmodel/theory/ZTheoryJockeyRaceHorse.h"
#include "qvmodel/theory/ZTheorySireRaceHorse.h"
#include "qvmodel/theory/ZTheoryStableRaceHorse.h"
#include "qvmodel/theory/theory_internal.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qv::model {

class RunCache {
public:
    // The span of the race dates (yyyymmdd) the cache serves; a span that
    // is not two dates of eight digits, first <= last, serves nothing.
    RunCache(int firstdate, int lastdate);
    // The span of the 12-character race codes packed in codes.
    static RunCache of_races(int n, const char *codes);
    // The lock held while the cache reads the database or changes what it
    // holds (null: none), for calculators on several threads; the slices
    // are copied outside it.
    void setlock(std::mutex *lock) { lock_ = lock; }

    // The runs of the code from ZUtil::beforemonth(racedate, months) up to
    // racedate, oldest first, into out: true, or false (out untouched) when
    // the cache does not serve the request.
    bool sireruns(std::vector<ZTheorySireRaceHorse> &out, const char *code, int racedate, int months);
    bool jockeyruns(std::vector<ZTheoryJockeyRaceHorse> &out, const char *code, int racedate, int months);
    bool stableruns(std::vector<ZTheoryStableRaceHorse> &out, const char *code, int racedate, int months);

    // The runs of the course (place code, surface code, distance) whose race
    // codes lie within the bounds get_raceh_racey2code gives the period from
    // ZUtil::beforemonth(racedate, months) to the day before the race, in
    // race-code order: the rows that lookup returns, as item 30 keeps them.
    // True, or false (out untouched) when the cache does not serve the
    // request. Each course is read once for the whole span.
    bool courseruns(std::vector<CourseRuns::Run> &out, int place, int surface, int distance, int racedate, int months);

    // Every run of a horse, oldest first, as get_uma_racey2code gives them
    // (a horse runs in several races of a season): true, or false (out
    // untouched) when the lookup failed.
    bool horseruns(std::vector<ZTheoryHorseRaceHorse> &out, const char *code);

    // A horse's sire code and name as get_sirecode_uma2code gives them:
    // true with found set when the cache answers (found false: the horse has
    // no single sire record), false when the lookup failed.
    struct SireOf {
        bool found = false;
        std::string code, name;
    };
    bool sireof(const char *horsecode, SireOf &out);

private:
    template <class Run> struct Entry {
        int from = 0, to = 0; // the period loaded
        bool usable = true;   // false: the loaded runs were not in date order
        // Replaced, never changed, when a wider period is loaded: a slice
        // being copied keeps the runs it was taken from.
        std::shared_ptr<const std::vector<Run>> runs;
    };
    template <class Run> using Table = std::unordered_map<std::string, Entry<Run>>;
    using Lookup = void *(*)(const char *, const char *, const char *);
    template <class Run>
    bool slice(Table<Run> &table, Lookup lookup, std::vector<Run> &out, const char *code, int racedate, int months);

    std::unique_lock<std::mutex> hold() const
    {
        return lock_ ? std::unique_lock<std::mutex>(*lock_) : std::unique_lock<std::mutex>();
    }

    struct Course {
        int from = 0, to = 0; // the period loaded
        std::shared_ptr<const std::vector<CourseRuns::Run>> runs;
    };

    std::mutex *lock_ = nullptr;
    int first_ = 0, last_ = 0;
    std::unordered_map<std::uint64_t, Course> courses_;
    std::unordered_map<std::string, std::shared_ptr<const std::vector<ZTheoryHorseRaceHorse>>> horses_;
    Table<ZTheorySireRaceHorse> sires_;
    Table<ZTheoryJockeyRaceHorse> jockeys_;
    Table<ZTheoryStableRaceHorse> stables_;
    // The sire of every horse stored, read at the first question; a horse
    // of several rows is asked of the lookup.
    bool sires_read_ = false, read_ok_ = false;
    std::unordered_map<std::string, SireOf> sireof_;
    std::unordered_set<std::string> several_;
};

} // namespace qv::model

#endif
