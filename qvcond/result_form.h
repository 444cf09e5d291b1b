// The logic of the results condition dialog and its two sub-dialogs, without
// widgets: the state of their controls, how a record fills them, what OK
// writes back, the fill from the race card and the replacement of the set
// items by the race card's conditions at search time.
// Private to qvcond and its tests.
#ifndef QVCOND_RESULT_FORM_H
#define QVCOND_RESULT_FORM_H

#include "qvcond/cond_records.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qv::cond {

// Converts a race card's race name to the name of the graded-race list, by
// region letter ("0" west, "1" east).
using RaceNameConverter = std::function<std::string(const std::string &name, char region)>;

// ---- Rules from the race card ---------------------------------------------------------

// The age position (0 two-year-olds, 1 three, 2 three and up, 3 four and up)
// of a card's age characters (NSEIGEN, JYONS); -1 when they define none.
int age_position(char nseigen, char jyons);
// The class bits the fill from the card checks: each box on its own test.
std::int32_t class_bits_of_card(char grade, int condition);
// The one class bit of the replacement; 0 leaves the class as it is.
std::int32_t class_bit_of_card(char grade, int condition);
// 4 jumps when the jump flag is "1", else 2 dirt when the surface is "0",
// else 1 turf.
std::int32_t track_bit_of_card(char jump, char surface);
// The position a card's digit gives (pace, turn, inside or outside, course),
// or -1 for a blank or another character.
int digit_position(char c);

// The set items of a results condition replaced by the race card's (card:
// a 360-byte race-card header).
void replace_by_card(char *result, const char *card, const RaceNameConverter &convert);

// ---- The results condition dialog ----------------------------------------------------

// The period choices: 1 to 5 last races, then days.
inline constexpr std::array<int, 10> kPeriods = {1, 2, 3, 4, 5, 30, 60, 90, 180, 365};

// What the dialog reads from the lookup library.
struct ResultSources {
    int first_year = 0; // the first and last year with results
    int last_year = 0;
    int today = 0; // yyyymmdd
    // The graded-race names of a grade (0 G1, 1 G2, 2 G3), in list order.
    std::function<std::vector<std::string>(int grade)> race_names;
    RaceNameConverter convert;
};

// The lookup library's converter (convert_racename).
std::string library_race_name(const std::string &name, char region);

// The sources of the lookup library: its years, today, the graded-race
// names (read on first need) and the converter of race names.
ResultSources library_result_sources();

// The bit groups, in the order of the record's fields.
enum ResultGroup {
    kVenueGroup,
    kClassGroup,
    kAgeGroup,
    kTrackGroup,
    kPaceGroup,
    kTurnGroup,
    kInoutGroup,
    kCourseGroup,
    kGoingGroup,
    kResultGroups
};
inline constexpr std::array<int, kResultGroups> kGroupBoxes = {10, 9, 4, 3, 3, 3, 2, 6, 4};

struct BitGroup {
    bool checked = false;
    std::int32_t bits = 0; // the checked value boxes, box i as bit i
};

class ResultForm {
public:
    // record may be null: the dialog then has nothing to write and its OK is
    // disabled. card is the race card header (360 bytes) or null.
    ResultForm(ResultSources sources, int target_kind, const char *card, char *record);

    // The controls, as the dialog shows them.
    int mode = 0; // 0 dates, 1 meetings, 2 graded race, 3 period
    int from_date = 0, to_date = 0;
    std::array<BitGroup, kResultGroups> groups{}; // the venue group's box is "競馬場"
    int meet_year = 0;
    int meet_venue = 0, first_kai = 0, first_day = 0, last_kai = 0, last_day = 0; // combo indexes
    int grade = 0;
    std::vector<std::string> race_names;
    int race_name = -1; // index into race_names, -1 none
    int period = 0;     // index into kPeriods
    bool distance = false;
    std::string distance_from = "1000", distance_to = "3200";
    bool replace = false;

    int target_kind() const { return target_kind_; }
    int min_date() const { return sources_.first_year * 10000 + 101; }
    int max_date() const { return sources_.last_year * 10000 + 1231; }
    bool ok_enabled() const { return record_ != nullptr; }
    // Which controls are enabled.
    bool mode_enabled(int m) const { return mode == m; }
    bool boxes_enabled(ResultGroup g) const;
    bool group_box_enabled(ResultGroup g) const { return g != kVenueGroup || mode == 0; }
    bool distance_enabled() const { return distance; }

    // A grade radio: that grade's names, the first selected.
    void set_grade(int g);
    // A click on the replace box (or the hidden same-conditions button).
    void fill_from_card();
    // The record's finish part and same-entity flags, for the sub-dialogs.
    char *record() const { return record_; }

    // OK: false (and nothing written) when the distance is out of 1000 to
    // 5000; else the record is written.
    bool ok();

private:
    void load_names(int g);
    ResultSources sources_;
    int target_kind_;
    const char *card_;
    char *record_;
};

// ---- The finish sub-dialog (finishing position or rate) ------------------------------------

class FinishForm {
public:
    explicit FinishForm(char *record);
    bool on = false;                   // "結果を指定する"
    int radio = 0;                     // 0 position, 1 win rate, 2 top-two rate, 3 top-three rate
    int choice = 0;                    // 0 first, 1 first or second, 2 first to third
    std::array<std::string, 3> rate{}; // the rates' edits, percent
    std::array<int, 3> comparison{};   // 0 at least, 1 at most, 2 more than, 3 less than

    bool controls_enabled(int r) const { return on && radio == r; }
    // False (nothing written) when a rate edit is not a number from 0 to 100.
    bool ok();

private:
    char *record_;
};

// ---- The same-entity sub-dialog -------------------------------------------------------

class SameForm {
public:
    SameForm(int target_kind, char *record);
    std::array<bool, 3> checked{}; // same jockey, same horse, same stable
    bool enabled(int box) const;
    void ok();

private:
    int target_kind_;
    char *record_;
};

} // namespace qv::cond

#endif
