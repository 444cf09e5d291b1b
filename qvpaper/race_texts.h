// The texts the pages print for a race, a runner and a past run, shared by
// both layouts: names, classes, conditions, courses, marks, the class names
// of past runs and the training lines. All CP932.
// Private to qvpaper and its tests.
#ifndef QVPAPER_RACE_TEXTS_H
#define QVPAPER_RACE_TEXTS_H

#include "qvpaper/race_data.h"

#include <string>
#include <string_view>

namespace qv::paper {

// ---- Code tables ---------------------------------------------------------------------

// The name of a code field in code table 0 to 6 (empty when unknown).
std::string code_name(int table, std::string_view field);
// The racecourse name of a race code's place code.
std::string place_name(ConstRecord race_code);

// ---- The race ----------------------------------------------------------------------------

// TOKU15, or the class name of the age limit and the year, with "新馬" or
// "未出走" after it.
std::string race_name(ConstRecord card);
// "(ＧⅠ)" ... "(ＪＧⅢ)" by GRADE; empty for no grade.
std::string grade_text(ConstRecord card);
// The age and class text (JYONS, the age code NSEIGEN, JYOKEN1, the year).
std::string class_text(ConstRecord card);
// Class, designation, first condition and weight rule, blank-separated.
std::string conditions_text(ConstRecord card);
// Surface, course, inside/outside and turn: "芝A外右".
std::string course_text(ConstRecord card);
// "%d年%s月%s日 %s回%s第%s日%sレース %s  %s頁": the page header line.
std::string header_text(ConstRecord card, int page);
// KAI by the number rule, the racecourse and KAISAI by the circled rule.
std::string meeting_text(ConstRecord card);
// "%2d.%02d.%d" of four time digits (minutes, seconds, tenths).
std::string time_text(std::string_view digits);
// "%2d.%d" of a weight in tenths of a kilogram, "%2d" for a whole one.
std::string weight_text(int tenths);
// The four lines of the record and base-time blocks. Empty when the block
// prints nothing.
struct RecordLines {
    std::string label, time, horse, weight, jockey, place, date;
    bool empty() const { return time.empty() && horse.empty(); }
};
// The race record ("レースレコード") for a G1 with one, else the course
// record ("ＪＲＡレコード").
RecordLines race_record(ConstRecord card);
RecordLines base_time(ConstRecord card);
// The record's date "%4d.%s.%s".
std::string record_date(int yyyymmdd);

// ---- A runner ------------------------------------------------------------------------------

// "関東", "関西", "地方", "外国" or empty, for a runner in a race at race_place.
std::string region_mark(int race_place, ConstRecord runner);
// The race card's prediction mark of BYOSO; "－" for none.
std::string_view prediction_mark(ConstRecord runner);
// Whether the horse mark puts "父" in a "○" before the sire.
bool sire_mark(int umakicd);
std::string_view aptitude_text(char tkyo);
std::string_view sex_text(char seibet);
struct HorseMark {
    std::string_view text, frame; // empty text: no mark
};
HorseMark horse_mark(int umakicd);
// The training centre: 栗東, 美南, 美北 or the name of KYSYOZOK.
std::string stable_centre(ConstRecord runner);
// The win odds cell of a row: "%4.1f", "☆" for a mark, empty for none.
std::string win_odds_text(ConstRecord odds, int row);

// The horse's prize money: SYOKIN and SYOKIN3 read as one ten-digit amount.
long long prize_money(ConstRecord horse);

// ---- Statistics ----------------------------------------------------------------------------

// A statistics line of a row: the first count (number rule), then
// "－%s－%s－%s" of the other three; mine marks this race's line.
struct CountLine {
    std::string first, rest;
    bool mine = false;
};
// Course categories 0 to 5 (this race's: turf by direction 0 to 2, dirt 3
// or 4) and racecourses 0 to 9 (this race's place).
CountLine course_line(const RaceData &data, int row, int category);
CountLine place_line(const RaceData &data, int row, int place);
// "%s－%s－%s－%s" of the running styles 逃, 先, 差, 追.
std::string style_line(const RaceData &data, int row);

// ---- A past run ---------------------------------------------------------------------------

// The racecourse as one character (京 ... 函), シン, スウ, スペ or the name.
std::string run_place(ConstRecord run);
// Surface, course and inside/outside in the short form of a cell.
std::string run_course_text(ConstRecord run);
// Race name of a past run: cell form (padded class names) or compact form.
std::string run_race_name(ConstRecord run, bool cell);
// Class name of JYOKEN1 v (empty for an unknown value); cell form spreads
// it over eight bytes.
std::string class_name(int v, bool cell);
// A two-byte jockey name as "  名  ", a four-byte one with "  " inside.
std::string jockey_spread(std::string name);
// KINRYO as "%d" (whole kilograms unless it has tenths).
std::string run_weight(int kinryo);
// The prediction mark of YOSO (empty for none).
std::string_view run_mark(char yoso);
// A corner position: the text and how it is drawn.
enum class CornerKind { blank, circled, plain, boxed };
struct Corner {
    std::string text;
    CornerKind kind = CornerKind::blank;
};
Corner corner(int position);
std::string_view lane_text(char itid4);
// "%3.1f" of TIMESA tenths (998 counts as 0).
std::string time_difference(ConstRecord run);

// ---- Training lines ------------------------------------------------------------------------

// One training group's fields (three in a race-card runner, one in a run).
struct TrainingFields {
    Field kind, rider, date, place, course, going, times[7], nanbu, asiro, arrow, free;
};
extern const TrainingFields kRunnerTraining[3];
extern const TrainingFields kRunTraining;
// The past-run form: place, course, going and times or the free text.
std::string run_training_line(ConstRecord run);
// The race-card form: rider, kind, date, place, course, going and times or
// the free text (trailing blanks cut).
std::string card_training_line(ConstRecord runner, const TrainingFields &t);

} // namespace qv::paper

#endif
