// ZSearchKeywordRace: races by five ready-made questions, as ZRaceList rows in
// order of date, then race code: the races two horses both ran; the races of a
// year in which an offspring of a sire ran with a popularity and a place; the
// races of a horse (by name), optionally with a jockey, by popularity, place
// and position at the last corner; the races of a year in which the runner of a
// popularity met an incident; the races of a year in which a runner with a
// body-weight change had a popularity and a place.
#include "qvmodel/search/ZSearchKeywordRace.h"

#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/objects/internal.h"
#include "qvmodel/objects/model_records.h"
#include "qvmodel/search/search_commands.h"
#include "qvmodel/search/search_internal.h"

#include <algorithm>
#include <map>

namespace {

using namespace qv::model;
using rh = qv::base::rec::racerhrec;
using rm = qv::base::rec::racermrec;

// The field supplies both the position and the width of the digits, so one helper reads fields of
// different lengths.
int number(qv::ConstRecord r, qv::Field f) { return ZUtil::getnum(r.at(f), f.width); }

// V against N under a comparison mode; 0 (none) never matches.
bool matches(int value, int n, int mode)
{
    // Without this test a runner with place 0 would pass "at most 3", since 0 <= 3.
    if (value == 0)
        return false;
    switch (mode) {
    case 0: return value <= n;
    case 1: return value >= n;
    default: return value == n;
    }
}

// last is the highest mode the caller accepts: 1 for the two-way comparisons, 2 where equality is
// allowed too. The check matters because matches treats any mode other than 0 and 1 as equality.
bool mode_of(int mode, int last) { return mode >= 0 && mode <= last; }

// Makes a string of its own, so the code can stay in a set after the block of runs is gone.
std::string race_code_of(qv::ConstRecord run) { return std::string(run.bytes(rh::RACECD)); }

// The finishing time in tenths: minutes × 600 + seconds and tenths.
int tenths(qv::ConstRecord run) { return time_tenths(run.inner<qv::base::rec::runtime>(rh::KTIME)); }

// The first of the four corner positions above 40 (a wide position): any
// corner (first_only false) or the first recorded one.
bool wide_at_corner(qv::ConstRecord run, bool first_only)
{
    for (qv::Field f : {rh::TUKA1, rh::TUKA2, rh::TUKA3, rh::TUKA4}) {
        int c = number(run, f);
        if (c > 40)
            return true;
        // A corner of 0 is passed over, so the first non-zero one decides: 0, 43, 5, 6 gives true,
        // while 0, 5, 43, 6 stops at the 5 and gives false.
        if (first_only && c != 0)
            return false;
    }
    return false;
}

} // namespace

ZSearchKeywordRace::ZSearchKeywordRace(ZHorseDB *database) : db(database) {}

ZSearchKeywordRace::~ZSearchKeywordRace() = default;

// The common way out on failure: drops the codes gathered so far and the rows, reports the code
// and returns -1, so that no partial result is left and callers can return its value directly.
int ZSearchKeywordRace::fail(std::set<std::string> &codes, int code)
{
    codes.clear();
    deletevector();
    report(db, code);
    return -1;
}

// Intersects the race codes of the two horses' runs: those of the second go into a set, and those
// of the first are looked up in it.
int ZSearchKeywordRace::exec_2horse(std::string horse1, std::string horse2)
{
    deletevector();
    std::set<std::string> codes;
    qv::Block first(get_uma_race2code(horse1.c_str()));
    if (!first)
        return fail(codes, 1002);
    // A first horse without runs can share no race, so the second query is not made.
    if (first.count() == 0)
        return 0;
    qv::Block second(get_uma_race2code(horse2.c_str()));
    if (!second)
        return fail(codes, 1002);
    std::set<std::string> met;
    for (qv::ConstRecord run : qv::Records<const rh>(second))
        met.insert(race_code_of(run));
    for (qv::ConstRecord run : qv::Records<const rh>(first))
        if (met.count(race_code_of(run)))
            codes.insert(race_code_of(run));
    return setrace(codes);
}

int ZSearchKeywordRace::exec_sire(int year, std::string sire, int ninki, int ninkimode, int place, int placemode)
{
    deletevector();
    // The old rows are already deleted at this point, so refused arguments leave an empty result,
    // not the previous one.
    if (!mode_of(ninkimode, 1) || !mode_of(placemode, 1))
        return 0;
    std::set<std::string> codes;
    // First and last day of the year as yyyymmdd: 2005 gives 20050101 and 20051231.
    std::string from = std::to_string(year * 10000 + 101), to = std::to_string(year * 10000 + 1231);
    qv::Block runs(get_sire_race2code(sire.c_str(), from.c_str(), to.c_str()));
    if (!runs)
        return fail(codes, 1002);
    // One and the same run has to meet both conditions. When several offspring qualify in a race,
    // the set still holds its code once.
    for (qv::ConstRecord run : qv::Records<const rh>(runs))
        if (matches(number(run, rh::NINKI), ninki, ninkimode) && matches(number(run, rh::CYAKJUN), place, placemode))
            codes.insert(race_code_of(run));
    return setrace(codes);
}

// Works from the outside in: the horses whose name matches, the runs of each, then the tests on
// each run, cheapest first. The race itself is queried only when the field size is needed.
int ZSearchKeywordRace::exec_horsejockey(std::string name, int kind, std::string jockey, int ninki, int ninkimode,
                                         int position, int place, int placemode)
{
    deletevector();
    if (!mode_of(ninkimode, 1) || !mode_of(placemode, 1) || position < 0 || position > 3 || kind < 1 || kind > 4)
        return 0;
    std::set<std::string> codes;
    std::string command = "N=" + ZUtil::convstr(name.c_str(), nullptr, true) + "&T=" + std::to_string(kind);
    qv::Block horses(get_uma2cmd(command.c_str()));
    if (!horses)
        return fail(codes, 1002);
    std::map<std::string, int> field_sizes; // per race code; 0 unless exactly one race came back
    for (qv::ConstRecord horse : qv::Records<const qv::base::rec::qvbumarec>(horses)) {
        qv::Block runs(get_uma_race2code(std::string(horse.bytes(qv::base::rec::qvbumarec::UMACD)).c_str()));
        if (!runs)
            return fail(codes, 1002);
        for (qv::ConstRecord run : qv::Records<const rh>(runs)) {
            // The code is compared whole with the field's bytes, so it must be given in full
            // width.
            if (!jockey.empty() && jockey != run.bytes(rh::BKISYCD))
                continue;
            if (!matches(number(run, rh::NINKI), ninki, ninkimode) ||
                !matches(number(run, rh::CYAKJUN), place, placemode))
                continue;
            // Values from 40 up carry 40 on top of the position, so 43 counts as third here.
            int c = number(run, rh::TUKA4);
            if (c > 39)
                c -= 40;
            // A run without a position at the last corner is in no third.
            if (c == 0)
                continue;
            bool counts = false;
            if (position == 0) {
                // Leading needs no field size, so this case makes no race query.
                counts = c == 1;
            } else {
                std::string code = race_code_of(run);
                auto known = field_sizes.find(code);
                if (known == field_sizes.end()) {
                    qv::Block race(get_race2code_1_ex(code.c_str(), 1));
                    if (!race)
                        return fail(codes, 1002);
                    qv::Records<const rm> races(race);
                    // -1 records that the lookup did not return exactly one race. It is remembered
                    // like a size, so the race is not queried again for another horse.
                    known = field_sizes.emplace(code, races.size() == 1 ? number(races[0], rm::TOSU) : -1).first;
                }
                int f = known->second;
                // Integer division sets the limits. With 16 runners f / 3 is 5 and 2 * f / 3 is
                // 10: positions 1 to 5 are the front, 6 to 9 the middle and 10 onwards the rear. A
                // size of -1 leaves counts false.
                if (f >= 0)
                    counts = position == 1 ? c <= f / 3 : position == 2 ? f / 3 < c && c < 2 * f / 3 : c >= 2 * f / 3;
            }
            if (counts)
                codes.insert(race_code_of(run));
        }
    }
    return setrace(codes);
}

// Adds to codes as it goes, so on -1 the set may be partly filled; the callers pass it to fail,
// which empties it. test sees all runners of one race at a time.
template <class Test> int ZSearchKeywordRace::races_of_year(int year, std::set<std::string> &codes, Test test)
{
    std::string command = qv::format("TF=%d&TT=%d", year * 10000 + 101, year * 10000 + 1231);
    const qv::Field code[] = {rm::RACECD};
    qv::Block races(qv::base::races_of_command(command.c_str(), code)); // the codes are enough
    if (!races)
        return -1;
    for (qv::ConstRecord race : qv::Records<const rm>(races)) {
        // One query per race, so a year costs as many runner queries as it has races.
        qv::Block runners(get_race2code_2(race.data(), 1));
        if (!runners)
            return -1;
        if (test(qv::Records<const rh>(runners)))
            codes.insert(std::string(race.bytes(rm::RACECD)));
    }
    return 0;
}

int ZSearchKeywordRace::exec_furi(int year, int ninki, int incident, int margin, int marginmode)
{
    deletevector();
    // The popularity is compared with == further down, without the zero test of matches; refusing
    // values below 1 here keeps runners without a popularity from being found.
    if (ninki < 1 || incident < 0 || incident > 5)
        return 0;
    std::set<std::string> codes;
    auto test = [&](const qv::Records<const rh> &runners) {
        // The first runner of that popularity, and the first placed second.
        int runner = -1, second = -1;
        // Running backwards lets the lowest index win: with two runners placed second, the one
        // listed first is kept.
        for (int i = runners.size() - 1; i >= 0; --i) {
            if (number(runners[i], rh::NINKI) == ninki)
                runner = i;
            if (number(runners[i], rh::CYAKJUN) == 2)
                second = i;
        }
        if (runner < 0)
            return false;
        qv::ConstRecord r = runners[runner];
        int code = number(r, rh::CYAKFUK);
        // Kinds 3 to 5 are settled by the code alone and return here. Kinds 0 to 2 only rule
        // runners out and go on to the place and margin tests.
        switch (incident) {
        case 3: return code == 32;
        case 4: return code == 36;
        case 5: return code == 31 || code == 33;
        case 0:
        case 1:
            if (!wide_at_corner(r, incident == 1))
                return false;
            break;
        // Only kind 2 arrives here, as the range was checked at the top.
        default:
            if (number(r, rh::GATE) == number(r, rh::UMABAN))
                return false;
        }
        int placed = number(r, rh::CYAKJUN);
        if (placed == 0)
            return false;
        // Positive when the runner was faster than the one placed second: 1:34.5 is 945 tenths,
        // 1:34.8 is 948, so the gap is 3 and a margin of 3 is met. With nobody placed second the
        // gap counts as 0.
        int gap = second < 0 ? 0 : tenths(runners[second]) - tenths(r);
        if (marginmode == 0)
            return placed == 1 && gap >= margin;
        // A beaten runner is judged by the time difference stored in its own record, not by the
        // gap computed above.
        if (marginmode == 1)
            return placed != 1 && number(r, rh::TIMESA) >= margin;
        return gap >= margin;
    };
    if (races_of_year(year, codes, test) != 0)
        return fail(codes, 1002);
    return setrace(codes);
}

int ZSearchKeywordRace::exec_weight(int year, int change, int changemode, int ninki, int ninkimode, int place,
                                    int placemode)
{
    deletevector();
    // ninki and place must be at least 1, as a runner's value of 0 never matches.
    if (ninki < 1 || !mode_of(ninkimode, 1) || place < 1 || !mode_of(placemode, 2))
        return 0;
    std::set<std::string> codes;
    auto test = [&](const qv::Records<const rh> &runners) {
        for (qv::ConstRecord r : runners) {
            int g = ZUtil::getnumpm(r.at(rh::ZOUGEN), rh::ZOUGEN.width);
            // A change of 999 is left out under both modes; otherwise it would satisfy every "at
            // least" up to 999. The change is signed: with change -10 and a mode other than 1, -12
            // passes and -8 does not.
            if (g != 999 && (changemode == 1 ? g >= change : g <= change) &&
                matches(number(r, rh::NINKI), ninki, ninkimode) && matches(number(r, rh::CYAKJUN), place, placemode))
                return true;
        }
        return false;
    };
    if (races_of_year(year, codes, test) != 0)
        return fail(codes, 1002);
    return setrace(codes);
}

// The pointer leads into the row vector, so it is good only until the next exec call, which clears
// the rows. An index out of range gives null.
ZRaceList *ZSearchKeywordRace::result(int i)
{
    return i >= 0 && i < getracecount() ? &rows_[static_cast<std::size_t>(i)] : nullptr;
}

int ZSearchKeywordRace::getracecount() { return static_cast<int>(rows_.size()); }

void ZSearchKeywordRace::deletevector() { rows_.clear(); }

int ZSearchKeywordRace::setrace(std::set<std::string> &codes)
{
    deletevector();
    try {
        // The central racecourses: place codes 00 to 09.
        for (const std::string &code : codes)
            if (qv::ConstRecord(code.c_str()).byte(qv::RaceCode::PLACE) == '0')
                rows_.emplace_back(db, code.c_str(), false);
    } catch (const std::bad_alloc &) {
        // Rows made before memory ran out are dropped too, since fail clears the vector.
        return fail(codes, 1003);
    }
    // The set delivers the codes in code order; this sort, by the comparison of ZRaceList, brings
    // the rows into their final order.
    std::sort(rows_.begin(), rows_.end());
    codes.clear();
    return getracecount();
}
