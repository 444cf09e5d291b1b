// Helpers shared by the classes of qvmodel (namespace qv::model); not part
// of the library's interface.
// Private to qvmodel and its tests.
#ifndef QVMODEL_INTERNAL_H
#define QVMODEL_INTERNAL_H

#include "qvbase/records.h"
#include "qvutil/qvutil.h"

#include <cstddef>
#include <cstdint>
#include <string>

class ZHorseDB;

namespace qv::model {

// ---- Code tables --------------------------------------------------------------

// The name of a code field (as stored in a record) or a code in code table
// 0 to 6; "" when the code is unknown or blank.
std::string code_name(int table, const char *field);
std::string code_name(int table, int code);

// ---- Classes ------------------------------------------------------------------

// A class code that is a prize limit in units of 1,000 yen (5000 is
// 500万下).
bool is_prize_class(int code);
// The class category of a race: 0 新馬, 未出走 and 未勝利, 1 up to 500万下,
// 2 up to 1000万下, 3 up to 1600万下, 4 open, 5 G3, 6 G2, 7 G1 (jumps
// alike); -1 for any other code.
int class_category(const char *jyoken1, char grade);

// ---- Race fields ----------------------------------------------------------------

// The fields a race row and a runner read of whichever record carries the
// race: a race result, a race card or a runner result.
struct RaceFields {
    Field RACECD, NE, KAI, KAISAI, JUKAIS, TOKU15, GRADE, NSEIGEN, JYOKEN1, SHIBADA, USA, COURSE, KYORI, TOSU, MAEURIF,
        PACE, BEBAHN, JYOHUK1, JYOHUK2, UTISOTO;
};
template <class L> constexpr RaceFields race_fields_of()
{
    return {L::RACECD,  L::NE,      L::KAI,     L::KAISAI,  L::JUKAIS,  L::TOKU15, L::GRADE,
            L::NSEIGEN, L::JYOKEN1, L::SHIBADA, L::USA,     L::COURSE,  L::KYORI,  L::TOSU,
            {},         L::PACE,    L::BEBAHN,  L::JYOHUK1, L::JYOHUK2, L::UTISOTO};
}
inline constexpr RaceFields kResultRace = [] {
    RaceFields f = race_fields_of<base::rec::racermrec>();
    f.MAEURIF = base::rec::racermrec::MAEURIF;
    return f;
}();
inline constexpr RaceFields kCardRace = [] {
    RaceFields f = race_fields_of<base::rec::racedrec>();
    f.MAEURIF = base::rec::racedrec::MAEURIF;
    return f;
}();
inline constexpr RaceFields kRunnerRace = race_fields_of<base::rec::racerhrec>();

// The fields of a race result that its row (ZRaceList) reads: the race
// fields of kResultRace and the payouts the row shows. A row of a record with
// only these read gives every text a row of the whole record gives.
inline constexpr Field kRaceRowFields[] = {
    base::rec::racermrec::RACECD,   base::rec::racermrec::NE,       base::rec::racermrec::KAI,
    base::rec::racermrec::KAISAI,   base::rec::racermrec::JUKAIS,   base::rec::racermrec::TOKU15,
    base::rec::racermrec::GRADE,    base::rec::racermrec::NSEIGEN,  base::rec::racermrec::JYOKEN1,
    base::rec::racermrec::SHIBADA,  base::rec::racermrec::USA,      base::rec::racermrec::COURSE,
    base::rec::racermrec::KYORI,    base::rec::racermrec::TOSU,     base::rec::racermrec::MAEURIF,
    base::rec::racermrec::PACE,     base::rec::racermrec::BEBAHN,   base::rec::racermrec::JYOHUK1,
    base::rec::racermrec::JYOHUK2,  base::rec::racermrec::UTISOTO,  base::rec::racermrec::THAI1,
    base::rec::racermrec::HHAI1,    base::rec::racermrec::HHAI2,    base::rec::racermrec::HHAI3,
    base::rec::racermrec::WHAI1,    base::rec::racermrec::UHAI1,    base::rec::racermrec::WDUHAI1,
    base::rec::racermrec::WDUHAI2,  base::rec::racermrec::WDUHAI3,  base::rec::racermrec::WDUHAI4,
    base::rec::racermrec::WDUHAI5,  base::rec::racermrec::WDUHAI6,  base::rec::racermrec::WDUHAI7,
    base::rec::racermrec::UTANHAI1, base::rec::racermrec::TRENHAI1,
};

// Race code i of a list of race codes laid one after another, as callers
// hand the totals and the theories their races.
inline std::string race_code_at(const char *codes, int i)
{
    return std::string(codes + static_cast<std::size_t>(i) * RaceCode::kSize, RaceCode::kSize);
}

// The meeting key of a race (place 2, year 4, meeting 2, day 2, race 2) for
// ZUtil::getkaisai.
std::string meeting_key(ConstRecord race, const RaceFields &f);
// The race name as the race lists show it: abbreviated, with the grade or
// the class text (the class of an unnamed race with its suffix, none for a
// named open race).
std::string list_race_name(ConstRecord race, const RaceFields &f);
// The name as the race pages show it: not abbreviated, "第n回 " before it
// when the race has an edition number; "" for an unnamed race.
std::string long_race_name(ConstRecord race, const RaceFields &f);

// The texts of a race's head that the race card and the race result share.
// "2001 4京都8 11R": the year (NE), the meeting number, the place, the day
// and the race number.
std::string race_heading(ConstRecord race, const RaceFields &f);
// "４回京都８日目11R": the long meeting text and the race number.
std::string race_meeting_label(ConstRecord race, const RaceFields &f);
// "2001年 4月 8日" of the year (NE) and the month and day of the code.
std::string race_date_text(ConstRecord race, const RaceFields &f);
// The race date yyyymmdd: the year (NE) and the month and day of the code
// (the year of an assumed race card's code holds its number).
int race_date(ConstRecord race, const RaceFields &f);
// The age condition and class, the grade in parentheses, the condition
// additions and the weight rule: "３歳上500万下 (指定) 定量".
std::string race_conditions(ConstRecord race, const RaceFields &f);
// Surface, turn, inner or outer course, course letter, distance: "芝右外Ｂ1600m".
std::string race_course_text(ConstRecord race, const RaceFields &f);
// "1.33.5" of 4 digits (minutes, seconds, tenths); "" for anything else.
std::string clock_text(std::string_view digits4);
// A finishing time (KTIME, laid out as runtime) in tenths of a second:
// minutes × 600 + seconds and tenths, each part read as ZUtil::getnum reads.
int time_tenths(ConstRecord time);

// ---- Placing counts and rates ------------------------------------------------------

// Firsts, seconds, thirds and others.
struct Counts {
    int first = 0, second = 0, third = 0, other = 0;
    int total() const { return first + second + third + other; }
    Counts &operator+=(const Counts &o);
};
// The four numbers of digits characters each from the start of a field
// (blanks read as 0).
Counts counts_at(const char *field, int digits);
// "1-2-3-4".
std::string counts_text(const Counts &c);
// count per mille of total, halves up; 0 for a total of 0.
int rate_num(int count, int total);
// "12.5％" of a rate in tenths of a percent; "" for an empty total.
std::string rate_text(int count, int total);
// The rate of the firsts (places 1), of the first two (2) or three (3).
int placed_rate_num(const Counts &c, int places);
std::string placed_rate_text(const Counts &c, int places);

// The runs of a count row of the totals (its first four numbers).
inline int row_runs(const int *row) { return row[0] + row[1] + row[2] + row[3]; }
// The four rates of a count row after its counts: 連対率, 勝率, 複勝率,
// ２着率, ３着率 into row[4] to row[8].
void set_row_rates(int *row);
// The finishing place of a runner result (racerhrec): CYAKJUN when the run
// has no incident or was demoted (36) or dead-heated (37), else 0.
int finishing_place(ConstRecord run);
// Where a run counts in the totals: 0, 1, 2 for the first three places, 3
// for any other; -1 for a run without a place marked "消" or "外"
// (scratched, excluded), which counts nowhere.
int finish_index(int place, const std::string &mark);

// "◎", "○", "△" for the aptitude codes 1 to 3, else "".
std::string aptitude_mark(char code);

// ---- Jockeys and stables --------------------------------------------------------------

// The fields the jockey and stable rows share. TOTAL and HTOTAL hold the
// current year's counts (four 3-digit numbers, flat and jumps), RTOTAL and
// HRTOTAL those of all years (four 5-digit numbers).
struct PersonFields {
    Field CODE, NAME, KANA, SENEGAHI, HATUMEN, TOUZAI, HONSHOU, HHONSHOU, TOTAL, HTOTAL, RTOTAL, HRTOTAL;
};
inline constexpr PersonFields kJockeyFields{
    base::rec::jockeyrec::BKISYCD,  base::rec::jockeyrec::KISYU,    base::rec::jockeyrec::KANA,
    base::rec::jockeyrec::SENEGAHI, base::rec::jockeyrec::HATUMEN,  base::rec::jockeyrec::TOUZAI,
    base::rec::jockeyrec::HONSHOU,  base::rec::jockeyrec::HHONSHOU, base::rec::jockeyrec::TOTAL,
    base::rec::jockeyrec::HTOTAL,   base::rec::jockeyrec::RTOTAL,   base::rec::jockeyrec::HRTOTAL};
inline constexpr PersonFields kStableFields{
    base::rec::stablerec::BKYUSCD,  base::rec::stablerec::KYUSYA,   base::rec::stablerec::KANA,
    base::rec::stablerec::SENEGAHI, base::rec::stablerec::HATUMEN,  base::rec::stablerec::TOUZAI,
    base::rec::stablerec::HONSHOU,  base::rec::stablerec::HHONSHOU, base::rec::stablerec::TOTAL,
    base::rec::stablerec::HTOTAL,   base::rec::stablerec::RTOTAL,   base::rec::stablerec::HRTOTAL};

// ---- Payouts --------------------------------------------------------------------------

// One payout entry of a race result: horse or bracket numbers, the yen per
// 100 yen and the popularity. An entry whose first number reads 0 is empty.
struct Payout {
    int numbers[3] = {};
    int yen = 0;
    int popularity = 0;
    bool empty() const { return numbers[0] == 0; }
};
// numbers of number_width digits, then yen_width digits of yen and
// popularity_width digits of popularity.
Payout payout_at(ConstRecord race, Field f, int numbers, int number_width, int yen_width, int popularity_width);
// A payout entry of a race result, its form told by its width: win and
// place 8 (horse 2, yen 6), bracket quinella 10 (brackets 1 + 1, yen 6,
// popularity 2), quinella, wide and exacta 14 (horses 2 + 2, yen 7,
// popularity 3), trio 16 (horses 2 + 2 + 2, yen 7, popularity 3).
Payout payout_entry(ConstRecord race, Field f);
// The first take entries of fields as combination codes (bracket pairs
// a × 10 + b, horse pairs a × 100 + b, trios a × 10000 + b × 100 + c,
// singles the number) and yen, 0 and 0 for an empty entry.
template <class Code, std::size_t N>
void payout_slots(ConstRecord rec, const Field (&fields)[N], Code (&codes)[N], std::int32_t (&yen)[N],
                  std::size_t take = N)
{
    for (std::size_t i = 0; i < take && i < N; ++i) {
        const Field &f = fields[i];
        Payout p = payout_entry(rec, f);
        const int *k = p.numbers;
        int code;
        switch (f.width) {
        case 8: code = k[0]; break;
        case 10: code = k[0] * 10 + k[1]; break;
        case 14: code = k[0] * 100 + k[1]; break;
        default: code = k[0] * 10000 + k[1] * 100 + k[2]; break;
        }
        codes[i] = static_cast<Code>(p.empty() ? 0 : code);
        yen[i] = p.empty() ? 0 : p.yen;
    }
}
// "%d", or "" for an empty entry (or a value of 0).
std::string number_text(bool present, int value);

// ---- Errors ------------------------------------------------------------------------------

// Notes a failed lookup (null block) on the database object, when there is one.
void note_lookup_failure(ZHorseDB *db);

// The first record of layout L of a lookup's block, which `held` keeps; null
// when the block holds none. A null block (a failed lookup) notes the failure.
template <class L> const char *first_record(ZHorseDB *db, void *block, Block &held)
{
    held.reset(block);
    if (!held)
        note_lookup_failure(db);
    Records<const L> records(held);
    return records.empty() ? nullptr : records[0].data();
}

// A prize in yen as a yen text, "" for none.
std::string prize_text(int yen);

} // namespace qv::model

#endif
