// The search command strings of the search classes (namespace qv::model):
// each search's conditions, written as the items its lookups read, in the
// immediate syntax (the comparison in the key, for the command searches) or
// the kept one (the comparison at the end of the value, for the condition
// builders). Not part of the library's interface.
// Private to qvmodel and its tests.
#ifndef QVMODEL_SEARCH_COMMANDS_H
#define QVMODEL_SEARCH_COMMANDS_H

#include "qvmodel/search/ZSearchDetailRace.h"
#include "qvmodel/search/search_internal.h"

#include <string>
#include <string_view>

namespace qv::model {

enum class Syntax { immediate, kept };

// A numeric condition: the value and its comparison code (0 none, 1 not
// equal, 2 greater than, 3 at least, 4 less than, 5 at most).
struct Comparison {
    int value = 0, code = 0;
};
// The same over this year's figures (period 1) or the career's (any other).
struct PeriodComparison {
    int value = 0, period = 0, code = 0;
};

// True when a text written as it stands cannot change the items of a
// command: it holds no "&", "=" or ":" (none of them is a trail byte of
// CP932, so the test is bytewise).
bool plain_text(std::string_view text);

// Appends key, "=" and the name normalised for name searches (full-width
// blanks removed) when the name is not empty, then "&T=" and the match kind;
// 1004 for a kind outside 1 to 4.
int add_name(std::string &out, std::string_view key, const std::string &name, int kind);

// Removes one leading "&".
void drop_leading_amp(std::string &command);

struct HorseConditions {
    std::string name;
    int kind = 1;
    // Bit sets; -1 none.
    int sex = -1, age = -1, color = -1, centre = -1, mark = -1;
    // Main and earned prize money, the same of jump races (10,000 yen), the
    // first two again, and the win, top-two and top-three rates (percent).
    Comparison pairs[9];
    std::string sire, dam, stable, owner, birthplace, breeder;
};
int horse_command(const HorseConditions &c, Syntax syntax, std::string &out);

struct SireConditions {
    std::string name;
    int kind = 1;
    int age = -1, distance = -1, dirt = -1, heavy = -1, color = -1;
    int birthyear = 0;
    Comparison rates[3]; // this year's offspring win, top-two, top-three rates
    std::string sire, dam, birthplace;
};
// The birthplace becomes its code in code table 6.
int sire_command(const SireConditions &c, Syntax syntax, std::string &out);

struct JockeyConditions {
    std::string name;
    int kind = 1;
    int centre = -1, age = -1;
    PeriodComparison wins;
    int birthday = 0; // yyyymmdd
    int qualify = -1, apprentice = -1;
    Comparison prizes[3];      // flat, jump and total main prize money
    PeriodComparison rates[3]; // win, top-two, top-three rates
    std::string stable;
};
int jockey_command(const JockeyConditions &c, Syntax syntax, std::string &out);

struct StableConditions {
    std::string name;
    int kind = 1;
    int centre = -1, age = -1;
    PeriodComparison wins;
    int birthday = 0;
    Comparison prizes[3];
    PeriodComparison rates[3];
};
int stable_command(const StableConditions &c, Syntax syntax, std::string &out);

// The detailed race search's conditions; the records after info may be null.
struct RaceConditions {
    int kind = 0;
    const _tagZDetailRaceInfo *info = nullptr;
    const _tagZDetailRaceDistEtc *dist = nullptr;
    const _tagZDetailRaceAgeEtc *age = nullptr;
    const _tagZDetailRaceBetEtc *bet = nullptr;
    const _tagZDetailRacePaceEtc *pace = nullptr;
    int tosu = 0, incidents = 0;
};
// The kept syntax adds the incident items; the immediate one leaves them to
// the caller. 1004 for a race name that is not a plain text.
int race_command(const RaceConditions &c, Syntax syntax, std::string &out);

// The place keys of place bits ("P=00&P=08"), in place-code order; "" for
// all ten or none. The code of one place bit ("" for another value).
std::string place_keys(int places);
std::string place_code(int place);

} // namespace qv::model

#endif
