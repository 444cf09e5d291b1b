// Helpers shared by the prediction classes of qvmodel (namespace
// qv::model): the codes read from the race records, the run order of a
// theory's items, place counts and the cell formats of the item texts. Not
// part of the library's interface.
// Private to qvmodel and its tests.
#ifndef QVMODEL_THEORY_INTERNAL_H
#define QVMODEL_THEORY_INTERNAL_H

#include "qvmodel/objects/internal.h"

#include <cstdint>
#include <string>
#include <vector>

class ZTheoryHorseRaceHorse;
class ZTheoryJockeyRaceHorse;
class ZTheorySireRaceHorse;
class ZTheoryStableRaceHorse;

namespace qv::model {

// ---- Run elements -----------------------------------------------------------------------

// The run elements the item calculators read, by whose runs they are.
using Horse = ZTheoryHorseRaceHorse;
using Jockey = ZTheoryJockeyRaceHorse;
using Sire = ZTheorySireRaceHorse;
using Stable = ZTheoryStableRaceHorse;

// ---- Codes of the race records ------------------------------------------------------

// The mark code of a BYOSO character: 0 for a blank (or anything but a
// digit), '0' to '9' give 1 to 10 (10 the exclusion mark).
inline int mark_code(char byoso) { return byoso >= '0' && byoso <= '9' ? byoso - '/' : 0; }
// A digit character as its value; 0 for a blank or anything else.
inline int digit_value(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// The race class code 0 to 7 of a grade character and a condition number:
// grades '0' to '2' give 1 to 3, another grade 4; without a grade 4 for the
// condition 4 (open), 5 for 15000 and 16000, 6 for 9000 and 10000, 7 for
// 4000 and 5000, else 0.
int race_class_code(char grade, int jyoken);
// The same limited to 0 to 4, as the sire's progeny runs keep it: without a
// grade 4 for the condition 4, else 0.
int sire_class_code(char grade, int jyoken);

// ---- Past-run records (_tagRACERHYREC) -----------------------------------------------

// The fields every past-run element keeps, read as the items expect them:
// numbers by ZUtil::getnum (the leading digits), the date and place from the
// race code, the course type '2' for a jump race (HIRSYO '1'), else SHIBADA.
struct PastRun {
    ConstRecord r;
    explicit PastRun(const _tagRACERHYREC *run) : r(reinterpret_cast<const char *>(run)) {}
    int number(Field f) const;
    int date() const;
    int place() const;
    char coursetype() const;
    int raceclass() const; // 0 to 7
    char grade() const;
    // A code field copied with a terminator; all zero bytes when it starts
    // with a blank.
    void code(Field f, char *out) const;
};

// The fields a run element of a jockey, a sire or a stable starts with: the
// finishing place, the date, the meeting, the distance, the course type and
// the racecourse of the past run.
template <class Run> void read_run_start(Run &run, const PastRun &p)
{
    using hy = base::rec::racerhyrec;
    run.chakujun = static_cast<unsigned char>(p.number(hy::CYAKJUN));
    run.date = p.date();
    run.kai = p.number(hy::KAI);
    run.distance = static_cast<std::int16_t>(p.number(hy::KYORI));
    run.coursetype = p.coursetype();
    run.placeno = static_cast<unsigned char>(p.place());
}

// ---- Items ---------------------------------------------------------------------------

// The search group of an item number (the data its calculator reads); -1 for
// a number outside the catalogue.
int search_group(int number);
// The positions 0 to count - 1 of items in run order, by an exchange sort:
// a later item comes first when its search group is smaller, or the groups
// are equal and its parameter 2 is larger.
std::vector<int> run_order(const int *numbers, const int *param2, int count);

// Adds one finishing place to the place counts: 1, 2, 3, or any other place
// (0 included) as unplaced.
inline void add_place(Counts &c, int place)
{
    switch (place) {
    case 1: ++c.first; break;
    case 2: ++c.second; break;
    case 3: ++c.third; break;
    default: ++c.other; break;
    }
}
// Place counts of a long list added without a branch per run (the places
// of a list follow no pattern): runs kept where keep is true.
// The course's runs of item 30 over the widest period one race has asked:
// a shorter period of the same race and course is the runs whose race code
// is at least its lower bound, so the candidates of one race read the
// course once. Emptied with every race.
struct CourseRuns {
    struct Run {
        char code[12];
        int place, number;
    };
    // The race code, finishing place and horse number of a past run.
    static Run of(const _tagRACERHYREC *run);
    bool valid = false;
    int to = 0, place = 0, surface = 0, distance = 0;
    int from = 0; // the widest period's first date
    std::vector<Run> runs;
};

// The place counts of the runners that one race's counting items have
// worked out, by list, period and filter: items whose filters agree (the
// class records of a jockey or stable, the course records of one distance
// band) take the counts of the first instead of walking the same runs
// again. Emptied whenever the race's lists are dropped or loaded.
class PlaceCountMemo {
public:
    static constexpr int kRunners = 18;
    struct Key {
        int list = 0, months = 0, course = 0, place = 0, from = 0, to = 0, raceclass = 0;
        bool placed = false;
        bool operator==(const Key &) const = default;
    };
    // The counts kept under key, or null.
    const Counts *find(const Key &key) const
    {
        for (int i = 0; i < size_; ++i)
            if (keys_[i] == key)
                return counts_[i];
        return nullptr;
    }
    // Keeps runners' counts under key; nothing once full.
    void keep(const Key &key, const Counts *counts, int runners)
    {
        if (size_ == kEntries || runners < 0 || runners > kRunners)
            return;
        keys_[size_] = key;
        for (int r = 0; r < runners; ++r)
            counts_[size_][r] = counts[r];
        ++size_;
    }
    void clear() { size_ = 0; }

private:
    static constexpr int kEntries = 32;
    Key keys_[kEntries];
    Counts counts_[kEntries][kRunners];
    int size_ = 0;
};

struct PlaceTally {
    int first = 0, second = 0, third = 0, runs = 0;
    void add(int place, bool keep)
    {
        const int k = keep;
        first += k & (place == 1);
        second += k & (place == 2);
        third += k & (place == 3);
        runs += k;
    }
    Counts counts() const
    {
        Counts c;
        c.first = first, c.second = second, c.third = third, c.other = runs - first - second - third;
        return c;
    }
};

// 3 × firsts + 2 × seconds + thirds − unplaced.
inline int place_score(const Counts &c) { return 3 * c.first + 2 * c.second + c.third - c.other; }

// ---- Cell formats of the item texts (t(x) truncates toward zero) ---------------------------
// Written without printf (an item writes up to 80 cells per call), each the
// same bytes as the printf form it names.

// Appends v as "%<width>d", or as "%0<width>d" when zero.
void put_int(std::string &out, int v, int width, bool zero);
// "%<width>d".
std::string int_cell(int v, int width);
// "%<width>d.%0<digits>d" of whole and fraction.
std::string point_cell(int whole, int width, int fraction, int digits);

// "%1d.%03d": a rate of 0 to 1 with its thousandths ("0.333").
std::string rate_cell(double v);
// "%2d.%03d": the rate of a stable's or sire's list.
std::string wide_rate_cell(double v);
// "%2d.%02d": a ratio with its hundredths.
std::string ratio_cell(double v);
// "%2d.%1d": an average finishing place with its tenths.
std::string place_cell(double v);
// One place count, "%3d" or "%4d" by width.
std::string count_cell(int n, int width);
// The same written over out: a cell's string keeps its buffer, and no
// string is made for it (an item writes up to four a runner).
void put_count_cell(std::string &out, int n, int width);
// "%2d/%2d": one run's place (or popularity) over its runner count.
std::string run_cell(int place, int runners);

} // namespace qv::model

#endif
