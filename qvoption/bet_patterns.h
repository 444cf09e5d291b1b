// Bet patterns: the five ZTheoryOption records and their defaults, the
// older 7-word blocks, and the logic of the five bet-pattern pages and the
// bet-type page.
// Private to qvoption and its tests.
#ifndef QVOPTION_BET_PATTERNS_H
#define QVOPTION_BET_PATTERNS_H

#include "qvoption/qvoption.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace qv::option {

// Words of a ZTheoryOption.
enum Word : int {
    kStamp = 0,    // always 104
    kIndex = 1,    // record index 0 to 4
    kMethod = 2,   // 0 box, 1 key (exacta: 1 key first, 2 key second)
    kBoxOrder = 3, // 0 upper, 1 lower (win/place: the order of the places)
    kBoxFrom = 5,  // box: first place (win/place: places bought)
    kBoxSize = 6,  // box: runners
    kKeyOrder = 9, // key runner: 0 upper, 1 lower
    kPartnerOrder = 10,
    kKeyPlace = 11,    // trio: the first key runner
    kPartnerFrom = 12, // trio: the second key runner
    kBets = 13,        // trio: the first place of the partners
    kTrioBets = 14,
    kFlowOn = 15, // the flow exception
    kFlowGap = 16,
    kFlowGap2 = 17, // trio
    kFlowLast = 19,
    kSingleOn = 20, // the single-bet exception
    kSingleGap = 21,
    kSingleGap2 = 22, // exacta, trio
    kReverse = 24,    // exacta: the reverse bet too
};

inline constexpr std::int32_t kStampValue = 104;

enum PatternKind : int { kQuinella = 0, kBracket = 1, kWinPlace = 2, kExacta = 3, kTrio = 4 };

// The default record of a kind, stamped 104.
ZTheoryOption default_pattern(int kind);
// The default older blocks (quinella, bracket, win/place).
void default_older(std::int32_t (&older)[3][7]);

// A control of a bet-pattern page, by its dialog id.
enum class Control : int {
    Box = 1002,
    Key = 1004,
    BoxOrder = 2003,
    BoxFrom = 1013,
    BoxSize = 1012,
    KeyOrder = 2004,
    KeyPlace = 1014,
    KeyColumn = 1016, // exacta: key in first or second place; trio: second key
    PartnerOrder = 2006,
    PartnerFrom = 1015,
    Bets = 1010,
    FlowOn = 1020,
    Gap1051 = 1051,
    Gap1053 = 1053,
    FlowLast = 1011,
    SingleOn = 1021,
    Gap1052 = 1052,
    Gap1054 = 1054,
    Reverse = 1022,
};

enum class ControlType { Radio, List, Check, Number };

// What a page shows of a control: a list offers count numbers from first
// (the upper/lower lists offer 0 and 1 with texts); a number lies in 1 to 99.
struct ControlInfo {
    Control id;
    ControlType type;
    int word;        // the record word it edits (-1: the method radios)
    int first;       // lists: the value of the first item
    int count;       // lists: the number of items
    bool order_list; // the lists of upper and lower
};

// The logic of one bet-pattern page (kinds 0 to 4): the values of its
// controls, their enabling, and the exchange with the record and the older
// block.
class PatternPage {
public:
    explicit PatternPage(int kind);

    int kind() const { return kind_; }
    std::span<const ControlInfo> controls() const;
    const ControlInfo *control(Control id) const;

    // Takes the record. A record of another index (damaged data) shows the
    // kind's defaults, and so does a list value outside the list's items.
    void load(const ZTheoryOption &record);

    // The value a control shows: lists the number of the chosen item,
    // checks and radios 0 or 1.
    int value(Control id) const;
    // Sets a control as the user does (a list takes the item's number).
    // Numbers outside a list's items are refused (false).
    bool set(Control id, int value);
    bool enabled(Control id) const;

    // The numbers 1051 to 1054 that lie outside 1 to 99, 0 when all do.
    int invalid_number() const;

    // Writes the values into the record and the older block (step 3 and 4
    // of the exchange); false, and nothing written, when a number is out of
    // range.
    bool save(ZTheoryOption &record, std::int32_t *older) const;

private:
    int kind_;
    std::array<int, 26> words_{}; // the record's words as the page holds them
    int key_column_ = 0;          // exacta: index of 1016 (0 first, 1 second)
    bool key_method_ = false;
};

// The bet-type page: seven choices whose index is m_BuyB.
inline constexpr int kBetTypes = 7;

} // namespace qv::option

#endif
