// The past runs of a simulation's sires, jockeys and stables, loaded once
// per entity and handed to each race as the slice of its period, and each
// horse's runs and sire, read once.
#include "qvmodel/theory/run_cache.h"

#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/objects/internal.h"
#include "qvbase/qvbase.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace qv::model {

namespace {

using hr = qv::base::rec::qvbumarec;
using hy = qv::base::rec::racerhyrec;

// A range test for eight digits only, not a calendar test: 20141399 passes, while 0 and six-digit
// values fail.
bool eight_digit_date(int d) { return d >= 10000101 && d <= 99991231; }

} // namespace

// A malformed or reversed span is not stored. While first_ is 0, slice and courseruns refuse every
// request.
RunCache::RunCache(int firstdate, int lastdate)
{
    if (eight_digit_date(firstdate) && eight_digit_date(lastdate) && firstdate <= lastdate)
        first_ = firstdate, last_ = lastdate;
}

// Takes the earliest and latest date among the codes as the span. A null list, or one without a
// usable date, passes 0 and 0, which the constructor does not store.
RunCache RunCache::of_races(int n, const char *codes)
{
    int first = 0, last = 0;
    for (int i = 0; codes && i < n; ++i) {
        std::string code = race_code_at(codes, i);
        qv::ConstRecord r(code.c_str());
        // The length is tested before the date field is read, so a short code is skipped.
        if (code.size() != static_cast<std::size_t>(qv::RaceCode::kSize) || !r.digits(qv::RaceCode::DATE))
            continue;
        const int date = r.number(qv::RaceCode::DATE);
        if (!eight_digit_date(date))
            continue;
        // 0 stands for no date yet; a plain minimum would stay at 0 for good.
        first = first ? std::min(first, date) : date;
        last = std::max(last, date);
    }
    return RunCache(first, last);
}

// Serves a race from the entity's cached runs, loading them on first need. False means the cache
// has no answer and leaves out untouched; true with an empty out means there were no runs in the
// period.
template <class Run>
bool RunCache::slice(Table<Run> &table, Lookup lookup, std::vector<Run> &out, const char *code, int racedate,
                     int months)
{
    if (!first_ || !code || racedate < first_ || racedate > last_)
        return false;
    const int from = ZUtil::beforemonth(racedate, months);
    if (!eight_digit_date(from) || from > racedate)
        return false;
    // This reference keeps the vector alive after the lock is released, even if another thread
    // swaps in a wider load, so the search and copy below need no lock.
    std::shared_ptr<const std::vector<Run>> runs;
    {
        std::unique_lock<std::mutex> held = hold();
        // Indexing creates the entry when it is new, with from 0 as the mark of nothing loaded.
        Entry<Run> &e = table[std::string(code)];
        if (e.from == 0 || from < e.from || racedate > e.to) {
            // Every race of the span at once, widened to what was loaded before.
            const int loadfrom = std::min(from, ZUtil::beforemonth(first_, months));
            const int lf = e.from ? std::min(e.from, loadfrom) : loadfrom;
            const int lt = std::max(e.to, last_);
            qv::Block block(lookup(code, std::to_string(lf).c_str(), std::to_string(lt).c_str()));
            // The record size must match before the bytes are read as race records. On failure the
            // entry is erased, along with any earlier load, so the next request asks again; e is
            // dangling from then on.
            if (!block || block.record_size() != hy::kSize) {
                table.erase(std::string(code));
                return false;
            }
            auto loaded = std::make_shared<std::vector<Run>>();
            loaded->reserve(static_cast<std::size_t>(block.count()));
            for (int i = 0; i < block.count(); ++i)
                loaded->emplace_back(reinterpret_cast<const _tagRACERHYREC *>(block.record(i)));
            e.from = lf, e.to = lt;
            // The binary searches below need ascending dates. An unsorted load is kept but marked,
            // so later requests inside its span are refused without another lookup.
            e.usable = std::is_sorted(loaded->begin(), loaded->end(),
                                      [](const Run &a, const Run &b) { return a.date < b.date; });
            e.runs = std::move(loaded);
        }
        if (!e.usable)
            return false;
        runs = e.runs;
    }
    auto begin =
        std::lower_bound(runs->begin(), runs->end(), from, [](const Run &r, int date) { return r.date < date; });
    // Both ends are included: runs dated from and runs dated racedate itself are in the slice.
    auto end = std::upper_bound(begin, runs->end(), racedate, [](int date, const Run &r) { return date < r.date; });
    out.assign(begin, end);
    return true;
}

// This and the next two wrappers differ only in table and lookup; separate tables keep equal codes
// of different kinds apart.
bool RunCache::sireruns(std::vector<ZTheorySireRaceHorse> &out, const char *code, int racedate, int months)
{
    return slice(sires_, get_sire_racey2code, out, code, racedate, months);
}

bool RunCache::jockeyruns(std::vector<ZTheoryJockeyRaceHorse> &out, const char *code, int racedate, int months)
{
    return slice(jockeys_, get_jockey_racey2code, out, code, racedate, months);
}

bool RunCache::stableruns(std::vector<ZTheoryStableRaceHorse> &out, const char *code, int racedate, int months)
{
    return slice(stables_, get_stable_racey2code, out, code, racedate, months);
}

bool RunCache::courseruns(std::vector<CourseRuns::Run> &out, int place, int surface, int distance, int racedate,
                          int months)
{
    // What the lookup itself would refuse or bound differently is asked of it.
    if (!first_ || racedate < first_ || racedate > last_ || place < 0 || place > 99 || surface <= 0 || surface > 0x7F ||
        !std::isalnum(static_cast<unsigned char>(surface)))
        return false;
    // Unlike slice, the period ends the day before the race, so no run of the race day is
    // included.
    const int from = ZUtil::beforemonth(racedate, months), to = ZUtil::before1day(racedate);
    if (!eight_digit_date(from) || !eight_digit_date(to) || from > to)
        return false;
    // Packs the course into one key: distance in the low 32 bits, surface from bit 32, place from
    // bit 40. The checks above keep surface within 7 bits, and the unsigned cast stops a negative
    // distance from spilling into the upper fields.
    const std::uint64_t key = static_cast<std::uint64_t>(place) << 40 | static_cast<std::uint64_t>(surface) << 32 |
                              static_cast<std::uint32_t>(distance);
    std::shared_ptr<const std::vector<CourseRuns::Run>> runs;
    {
        std::unique_lock<std::mutex> held = hold();
        Course &c = courses_[key];
        if (c.from == 0 || from < c.from || to > c.to) {
            const int loadfrom = std::min(from, ZUtil::beforemonth(first_, months));
            const int lf = c.from ? std::min(c.from, loadfrom) : loadfrom;
            const int lt = std::max({c.to, to, last_});
            // The widened start can fall out of range even when this race's own start was fine, so
            // it is checked again before the lookup.
            if (!eight_digit_date(lf)) {
                courses_.erase(key);
                return false;
            }
            qv::Block rows(get_raceh_racey2code(lf, lt, place, surface, distance));
            if (!rows || rows.record_size() != hy::kSize) {
                courses_.erase(key);
                return false;
            }
            auto loaded = std::make_shared<std::vector<CourseRuns::Run>>();
            loaded->reserve(static_cast<std::size_t>(rows.count()));
            for (auto row : qv::Records<const hy>(rows))
                loaded->push_back(CourseRuns::of(reinterpret_cast<const _tagRACERHYREC *>(row.data())));
            // Orders the runs by race code bytes, as the searches below require; the stable sort
            // keeps the lookup's order among runs of the same race.
            std::stable_sort(loaded->begin(), loaded->end(), [](const CourseRuns::Run &a, const CourseRuns::Run &b) {
                return std::memcmp(a.code, b.code, sizeof a.code) < 0;
            });
            c.from = lf, c.to = lt;
            c.runs = std::move(loaded);
        }
        runs = c.runs;
    }
    // The lookup's bounds: the first race of the first day to the twelfth of the last.
    char low[24], high[24];
    // Place 5 from 20130601 gives "052013060101"; an end of 20140531 gives "052014053112". Fixed
    // widths make byte order agree with date and race order.
    std::snprintf(low, sizeof low, "%02d%d01", place, from);
    std::snprintf(high, sizeof high, "%02d%d12", place, to);
    auto begin = std::lower_bound(runs->begin(), runs->end(), low, [](const CourseRuns::Run &r, const char *bound) {
        return std::memcmp(r.code, bound, sizeof r.code) < 0;
    });
    auto end = std::upper_bound(begin, runs->end(), high, [](const char *bound, const CourseRuns::Run &r) {
        return std::memcmp(bound, r.code, sizeof r.code) < 0;
    });
    out.assign(begin, end);
    return true;
}

// Takes no dates: the horse's whole list is cached under its code and copied to out. A failed
// lookup stores nothing, so the next call tries again.
bool RunCache::horseruns(std::vector<ZTheoryHorseRaceHorse> &out, const char *code)
{
    if (!code)
        return false;
    std::shared_ptr<const std::vector<ZTheoryHorseRaceHorse>> runs;
    {
        std::unique_lock<std::mutex> held = hold();
        auto it = horses_.find(code);
        if (it == horses_.end()) {
            qv::Block block(get_uma_racey2code(code));
            if (!block || block.record_size() != hy::kSize)
                return false;
            auto loaded = std::make_shared<std::vector<ZTheoryHorseRaceHorse>>();
            loaded->reserve(static_cast<std::size_t>(block.count()));
            for (int i = 0; i < block.count(); ++i)
                loaded->emplace_back(reinterpret_cast<const _tagRACERHYREC *>(block.record(i)));
            it = horses_.emplace(code, std::move(loaded)).first;
        }
        runs = it->second;
    }
    out = *runs;
    return true;
}

bool RunCache::sireof(const char *horsecode, SireOf &out)
{
    // The lookup's own answer for a code it would not take.
    if (!horsecode || std::strlen(horsecode) != static_cast<std::size_t>(hr::UMACD.width) ||
        !qv::digits_at(horsecode, hr::UMACD.width) || mui(horsecode, hr::UMACD.width) <= 0)
        return false;
    // Held to the end of the function, because the maps are read in place here and not through a
    // shared pointer.
    std::unique_lock<std::mutex> held = hold();
    if (!sires_read_) {
        // Set before the read, so a failed read is not repeated; read_ok_ then makes every later
        // call return false.
        sires_read_ = true;
        qv::Block all(get_sirecode_uma_all());
        if (all && all.record_size() == hr::kSize) {
            std::unordered_map<std::string, int> rows;
            for (int i = 0; i < all.count(); ++i) {
                qv::ConstRecord r(all.record(i));
                std::string code(r.bytes(hr::UMACD));
                // The first row of a code is stored and the second removes it. The count keeps a
                // third from being stored again, which the map alone could not tell.
                if (++rows[code] > 1) {
                    sireof_.erase(code);
                    continue;
                }
                SireOf s;
                s.found = true;
                s.code = r.text(hr::SYUBOCD);
                s.name = r.text(hr::FNAME);
                sireof_.emplace(std::move(code), std::move(s));
            }
            // A horse without a row has no sire; one of several rows is asked.
            for (const auto &[code, n] : rows)
                if (n > 1)
                    several_.insert(code);
        }
        read_ok_ = static_cast<bool>(all);
    }
    if (!read_ok_ || several_.count(horsecode))
        return false;
    auto it = sireof_.find(horsecode);
    // A code not in the map still returns true, with a default SireOf: the answer is known, and it
    // is that there is no sire.
    out = it == sireof_.end() ? SireOf{} : it->second;
    return true;
}

} // namespace qv::model
