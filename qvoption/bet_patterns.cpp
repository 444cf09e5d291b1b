// Bet patterns: defaults, the older blocks and the bet-pattern pages.
#include "qvoption/bet_patterns.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace qv::option {

namespace {

// Words 0 to 25 of the five defaults; the stamp is set when they are used.
constexpr std::int32_t kDefaults[5][26] = {
    {104, 0, 0, 0, 0, 1, 4, 0, 0, 0, 0, 1, 2, 4, 0, 0, 20, 0, 0, 5, 0, 30, 0, 0, 0, 0},
    {104, 1, 0, 0, 0, 1, 4, 0, 0, 0, 0, 1, 2, 4, 0, 0, 20, 0, 0, 5, 0, 30, 0, 0, 0, 0},
    {104, 2, 0, 0, 0, 1, 4, 0, 0, 0, 0, 1, 2, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {104, 3, 0, 0, 0, 1, 3, 0, 0, 0, 0, 1, 2, 4, 0, 0, 20, 0, 0, 5, 0, 30, 20, 0, 0, 0},
    {104, 4, 0, 0, 0, 1, 4, 0, 0, 0, 0, 1, 2, 3, 4, 0, 10, 30, 0, 5, 0, 10, 30, 0, 0, 0},
};

// One row of seven words for each older block. PatternPage::save later changes at most the first
// two words of the block it is given.
constexpr std::int32_t kOlderDefaults[3][7] = {
    {0, 3, 0, 20, 5, 0, 30},
    {0, 3, 0, 20, 3, 0, 20},
    {4, 0, 0, 0, 0, 0, 0},
};

using C = Control;
using T = ControlType;

// The rows the pages share. The method radios edit word 2 through the page's
// own rule (word -1).
constexpr ControlInfo kBoxRadio{C::Box, T::Radio, -1, 0, 0, false};
constexpr ControlInfo kKeyRadio{C::Key, T::Radio, -1, 0, 0, false};
constexpr ControlInfo kBoxOrderList{C::BoxOrder, T::List, kBoxOrder, 0, 2, true};
constexpr ControlInfo kBoxFromList{C::BoxFrom, T::List, kBoxFrom, 1, 9, false};
constexpr ControlInfo kKeyOrderList{C::KeyOrder, T::List, kKeyOrder, 0, 2, true};
constexpr ControlInfo kKeyPlaceList{C::KeyPlace, T::List, kKeyPlace, 1, 9, false};
constexpr ControlInfo kPartnerOrderList{C::PartnerOrder, T::List, kPartnerOrder, 0, 2, true};
constexpr ControlInfo kFlowOnCheck{C::FlowOn, T::Check, kFlowOn, 0, 0, false};
// A number has no list range, hence the zeros; invalid_number() holds its limits, 1 to 99.
constexpr ControlInfo kFlowGapNumber{C::Gap1051, T::Number, kFlowGap, 0, 0, false};
// The last two figures are the first item and the item count, so this list runs from 2 to 9.
constexpr ControlInfo kFlowLastList{C::FlowLast, T::List, kFlowLast, 2, 8, false};
constexpr ControlInfo kSingleOnCheck{C::SingleOn, T::Check, kSingleOn, 0, 0, false};
constexpr ControlInfo kBoxSizeList{C::BoxSize, T::List, kBoxSize, 1, 9, false};
constexpr ControlInfo kPartnerFromList{C::PartnerFrom, T::List, kPartnerFrom, 1, 9, false};
constexpr ControlInfo kSingleGapNumber{C::Gap1052, T::Number, kSingleGap, 0, 0, false};
constexpr ControlInfo kBetsList{C::Bets, T::List, kBets, 1, 9, false};

constexpr ControlInfo kQuinellaControls[] = {
    kBoxRadio,     kKeyRadio,      kBoxOrderList,     kBoxFromList,     kBoxSizeList,
    kKeyOrderList, kKeyPlaceList,  kPartnerOrderList, kPartnerFromList, kBetsList,
    kFlowOnCheck,  kFlowGapNumber, kFlowLastList,     kSingleOnCheck,   kSingleGapNumber,
};

// The bracket page is the quinella page with fewer places: brackets 1 to 7
// start a box, 1 to 8 carry the key.
constexpr auto kBracketControls = [] {
    // Starting from a copy means that a change to the quinella table reaches this page too. The
    // smaller counts also tighten the range checks in load() and set().
    std::array<ControlInfo, std::size(kQuinellaControls)> t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
        t[i] = kQuinellaControls[i];
        if (t[i].id == C::BoxFrom)
            t[i].count = 7;
        if (t[i].id == C::KeyPlace)
            t[i].count = 8;
    }
    return t;
}();

// The bets list edits the kBoxFrom word here, which is why save() passes that word to the older
// block for this page.
constexpr ControlInfo kWinPlaceControls[] = {
    kBoxOrderList,
    {C::Bets, T::List, kBoxFrom, 1, 9, false},
};

// 1016 is the key's finishing place (1 or 2), kept apart from word 2.
constexpr ControlInfo kExactaControls[] = {
    kBoxRadio,
    kKeyRadio,
    kBoxOrderList,
    kBoxFromList,
    kBoxSizeList,
    kKeyOrderList,
    kKeyPlaceList,
    {C::KeyColumn, T::List, -1, 1, 2, false},
    kPartnerOrderList,
    kPartnerFromList,
    kBetsList,
    kFlowOnCheck,
    kFlowGapNumber,
    kFlowLastList,
    kSingleOnCheck,
    {C::Gap1053, T::Number, kSingleGap, 0, 0, false},
    {C::Gap1052, T::Number, kSingleGap2, 0, 0, false},
    {C::Reverse, T::Check, kReverse, 0, 0, false},
};

// Several controls edit a different word than on the other pages: KeyColumn uses kPartnerFrom,
// PartnerFrom uses kBets and Bets uses kTrioBets. Look words up through control() rather than by
// constant name.
constexpr ControlInfo kTrioControls[] = {
    kBoxRadio,
    kKeyRadio,
    kBoxOrderList,
    kBoxFromList,
    {C::BoxSize, T::List, kBoxSize, 3, 7, false},
    kKeyOrderList,
    kKeyPlaceList,
    {C::KeyColumn, T::List, kPartnerFrom, 1, 9, false},
    kPartnerOrderList,
    {C::PartnerFrom, T::List, kBets, 1, 9, false},
    {C::Bets, T::List, kTrioBets, 1, 9, false},
    kFlowOnCheck,
    kFlowGapNumber,
    {C::Gap1053, T::Number, kFlowGap2, 0, 0, false},
    kFlowLastList,
    kSingleOnCheck,
    kSingleGapNumber,
    {C::Gap1054, T::Number, kSingleGap2, 0, 0, false},
};

bool is_box_control(Control c) { return c == C::BoxOrder || c == C::BoxFrom || c == C::BoxSize; }

bool is_key_control(Control c)
{
    return c == C::KeyOrder || c == C::KeyPlace || c == C::KeyColumn || c == C::PartnerOrder || c == C::PartnerFrom ||
           c == C::Bets;
}

} // namespace

// The kind indexes the table unchecked, so it must be 0 to 4; PatternPage clamps it first. Words
// the table does not cover stay zero, apart from the stamp.
ZTheoryOption default_pattern(int kind)
{
    ZTheoryOption r{};
    std::copy(std::begin(kDefaults[kind]), std::end(kDefaults[kind]), r.n);
    r.n[kStamp] = kStampValue;
    return r;
}

void default_older(std::int32_t (&older)[3][7])
{
    for (int b = 0; b < 3; ++b)
        std::copy(std::begin(kOlderDefaults[b]), std::end(kOlderDefaults[b]), older[b]);
}

PatternPage::PatternPage(int kind) : kind_(std::clamp(kind, 0, 4)) { load(default_pattern(kind_)); }

// The spans view constant tables, so they and the pointers from control() stay valid for the whole
// run.
std::span<const ControlInfo> PatternPage::controls() const
{
    switch (kind_) {
    case kQuinella: return kQuinellaControls;
    case kBracket: return kBracketControls;
    case kWinPlace: return kWinPlaceControls;
    case kExacta: return kExactaControls;
    default: return kTrioControls;
    }
}

const ControlInfo *PatternPage::control(Control id) const
{
    for (const ControlInfo &s : controls())
        if (s.id == id)
            return &s;
    return nullptr;
}

void PatternPage::load(const ZTheoryOption &record)
{
    // A record whose index word names another kind is replaced whole by this page's defaults,
    // since its words would mean other things here.
    const ZTheoryOption own = record.n[kIndex] == kind_ ? record : default_pattern(kind_);
    const ZTheoryOption defaults = default_pattern(kind_);
    std::copy(std::begin(own.n), std::end(own.n), words_.begin());
    // A list never shows an item it does not have: a damaged value shows
    // the default.
    for (const ControlInfo &s : controls())
        if (s.type == ControlType::List && s.word >= 0 &&
            (words_[s.word] < s.first || words_[s.word] >= s.first + s.count))
            words_[s.word] = defaults.n[s.word];
    // The method word is split into two members. On the exacta page 0 is a box, 1 a key with
    // column 0 and 2 a key with column 1; elsewhere any nonzero value is a key. The win/place page
    // has no method.
    key_method_ = kind_ != kWinPlace && words_[kMethod] != 0;
    key_column_ = kind_ == kExacta && words_[kMethod] == 2 ? 1 : 0;
}

int PatternPage::value(Control id) const
{
    const ControlInfo *s = control(id);
    if (!s)
        return 0;
    // The radios and the exacta KeyColumn have word -1, so they must be answered before the array
    // access at the end, which would otherwise use a negative index.
    if (id == C::Box)
        return key_method_ ? 0 : 1;
    if (id == C::Key)
        return key_method_ ? 1 : 0;
    if (id == C::KeyColumn && kind_ == kExacta)
        return key_column_ + 1;
    return words_[s->word];
}

bool PatternPage::set(Control id, int v)
{
    const ControlInfo *s = control(id);
    if (!s)
        return false;
    switch (s->type) {
    case ControlType::Radio:
        // Only switching a radio on changes the method; a zero is accepted and ignored, so one of
        // the two stays selected.
        if (v)
            key_method_ = id == C::Key;
        return true;
    case ControlType::Check: words_[s->word] = v ? 1 : 0; return true;
    // Stored without a range check, so a half-typed number can stand; save() refuses it through
    // invalid_number().
    case ControlType::Number: words_[s->word] = v; return true;
    case ControlType::List:
        // An item outside the list is refused and the page stays unchanged.
        if (v < s->first || v >= s->first + s->count)
            return false;
        // The list shows 1 or 2 while the member holds 0 or 1. This control has no word, so it
        // must not reach the array write.
        if (id == C::KeyColumn && kind_ == kExacta)
            key_column_ = v - 1;
        else
            words_[s->word] = v;
        return true;
    }
    return false;
}

bool PatternPage::enabled(Control id) const
{
    if (!control(id))
        return false;
    if (kind_ == kWinPlace)
        return true;
    if (is_box_control(id))
        return !key_method_;
    if (is_key_control(id))
        return key_method_;
    // Gap1053 depends on the page: on the trio page it is a second flow gap and follows FlowOn, on
    // the exacta page it is a single gap and follows SingleOn.
    if (id == C::Gap1051 || id == C::FlowLast || (id == C::Gap1053 && kind_ == kTrio))
        return words_[kFlowOn] != 0;
    if (id == C::Gap1052 || id == C::Gap1054 || id == C::Reverse || (id == C::Gap1053 && kind_ == kExacta))
        return words_[kSingleOn] != 0;
    return true;
}

// Returns the id of the first number outside 1 to 99 in table order, or 0 when there is none.
// Disabled numbers are checked as well.
int PatternPage::invalid_number() const
{
    for (const ControlInfo &s : controls())
        if (s.type == ControlType::Number && (words_[s.word] < 1 || words_[s.word] > 99))
            return static_cast<int>(s.id);
    return 0;
}

bool PatternPage::save(ZTheoryOption &record, std::int32_t *older) const
{
    // Checked before anything is written, so a refused save leaves both the record and the older
    // block as they were.
    if (invalid_number())
        return false;
    std::copy(words_.begin(), words_.end(), record.n);
    // The copied method word may be stale, because the radios change only the members. This
    // rebuilds it as load() reads it: an exacta key with column 1 is stored as 2.
    if (kind_ != kWinPlace)
        record.n[kMethod] = !key_method_ ? 0 : kind_ == kExacta ? 1 + key_column_ : 1;
    if (!older)
        return true;
    if (kind_ == kQuinella || kind_ == kBracket) {
        // The older block is updated only for a box with order 0 starting at 1, or below for a key
        // at place 1 with both orders 0; other patterns leave it alone.
        if (!key_method_ && words_[kBoxOrder] == 0 && words_[kBoxFrom] == 1) {
            int size = words_[kBoxSize];
            // Sizes 4 and 3 have the codes 0 and 1; the others are shifted by 11, so size 5 is
            // stored as 16.
            older[0] = size == 4 ? 0 : size == 3 ? 1 : size + 11;
        } else if (key_method_ && words_[kKeyOrder] == 0 && words_[kPartnerOrder] == 0 && words_[kKeyPlace] == 1) {
            older[0] = 2;
            older[1] = words_[kBets];
        }
    } else if (kind_ == kWinPlace && words_[kBoxOrder] == 0) {
        older[0] = words_[kBoxFrom];
    }
    return true;
}

} // namespace qv::option
