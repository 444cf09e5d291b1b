// Race-card data files: race cards 1 (kind 5, per race) and 2 (kind 12, per
// runner), and the special registrations built on them (kinds 14 and 15).
// Stored data files depend on these offsets.
#ifndef QVSTORE_LAYOUTS_RACE_CARD_H
#define QVSTORE_LAYOUTS_RACE_CARD_H

#include "qvstore/import/layouts/layout.h"

#include <array>

namespace qv::store::layout {

// The race key block (layout.h) is not repeated here: these tables list
// its bytes only where they fill a column.

// ---- Race card 1 (kind 5), 779 bytes: one race -> QVDEN1 --------------------
// The meeting year (key block, offset 2) also widens QVYEAR; the race date
// (offset 12) is the calendar date.
inline constexpr std::array<Field, 59> kRaceCardFields{{
    {"BASYOCD", 0, 2, Conv::Text},
    {"KAI", 6, 2, Conv::Text},
    {"KAISAI", 8, 2, Conv::Text},
    {"RACE", 10, 2, Conv::Text},
    {"NE", 12, 4, Conv::Int},
    {"GA", 16, 2, Conv::Int},
    {"HI", 18, 2, Conv::Int},
    {"YOUBI", 20, 2, Conv::Text},
    {"CYUTI", 22, 1, Conv::Text},
    {"IPNTOK", 23, 1, Conv::Text},
    {"HIRSYO", 24, 1, Conv::Text},
    {"JUKAIS", 25, 3, Conv::Int},
    {"TOKU15", 28, 30, Conv::TrimNull},
    {"TOKU7", 58, 14, Conv::TrimNull},
    {"GRADE", 72, 1, Conv::Text},
    {"BEBAHNCD", 73, 2, Conv::Text},
    {"BEBAHN", 75, 18, Conv::TrimNull},
    {"JYOHUK1", 93, 2, Conv::Text},
    {"JYOHUK2", 95, 2, Conv::Text},
    {"NSEIGEN", 97, 1, Conv::Text},
    {"JYONS", 98, 1, Conv::Text},
    {"JYOKEN1", 99, 5, Conv::Text},
    {"SHIBADA", 104, 1, Conv::Text},
    {"USA", 105, 1, Conv::Text},
    {"UTISOTO", 106, 1, Conv::Text},
    {"COURSE", 107, 1, Conv::Text},
    {"KYORI", 108, 4, Conv::Int},
    {"CRECFLG", 112, 1, Conv::Text},
    {"CRNEGAHI", 113, 8, Conv::Int},
    {"CRTIME", 121, 4, Conv::TrimNull},
    {"CRKBAMEI", 125, 30, Conv::TrimNull},
    {"CRKINRYO", 155, 3, Conv::Int},
    {"CRKISYU", 158, 8, Conv::TrimNull},
    {"KRNEGAHI", 166, 8, Conv::Int},
    {"KRTIME", 174, 4, Conv::TrimNull},
    {"KRKBAMEI", 178, 30, Conv::TrimNull},
    {"KRKINRYO", 208, 3, Conv::Int},
    {"KRKISYU", 211, 8, Conv::TrimNull},
    {"KRBASYOCD", 219, 2, Conv::Text},
    {"RRNEGAHI", 221, 8, Conv::Int},
    {"RRTIME", 229, 4, Conv::TrimNull},
    {"RRKBAMEI", 233, 30, Conv::TrimNull},
    {"RRKINRYO", 263, 3, Conv::Int},
    {"RRKISYU", 266, 8, Conv::TrimNull},
    {"RRBASYOCD", 274, 2, Conv::Text},
    {"SHOKIN1", 276, 9, Conv::Int},
    {"SHOKIN2", 285, 9, Conv::Int},
    {"SHOKIN3", 294, 9, Conv::Int},
    {"SHOKIN4", 303, 9, Conv::Int},
    {"SHOKIN5", 312, 9, Conv::Int},
    {"HUKASYO", 321, 9, Conv::Int},
    {"MAEURIF", 330, 1, Conv::Text},
    {"HASOU", 331, 5, Conv::Text},
    {"TOSU", 336, 2, Conv::Int},
    {"TRITOS", 338, 2, Conv::Int},
    {"STIMER", 340, 4, Conv::Text},
    {"STIMEO", 344, 4, Conv::Text},
    {"PACE", 348, 1, Conv::Text},
    {"MKDATE", 349, 8, Conv::Int},
    // 357..778 not read
}};

inline constexpr RecordLayout kRaceCard{5, "race card 1 (per race)", 779, true, kRaceCardFields};

// ---- Race card 2 (kind 12), 743 bytes: one runner -> QVDEN2 -----------------
inline constexpr std::array<Field, 17> kTrainingFields{{
    {"TKKFLG", 0, 1, Conv::Text},
    {"TKKSKYCD", 1, 8, Conv::Text},
    {"TKNEGAHI", 9, 8, Conv::Int},
    {"TKBASYO", 17, 6, Conv::Text},
    {"TKCOURSE", 23, 2, Conv::Text},
    {"TKBABA", 25, 2, Conv::Text},
    {"TK8F", 27, 6, Conv::Text},
    {"TK7F", 33, 6, Conv::Text},
    {"TK6F", 39, 6, Conv::Text},
    {"TK5F", 45, 6, Conv::Text},
    {"TK4F", 51, 6, Conv::Text},
    {"TK3F", 57, 6, Conv::Text},
    {"TK1F", 63, 6, Conv::Text},
    {"TKNANBU", 69, 1, Conv::Text},
    {"TKASIRO", 70, 6, Conv::Text},
    {"TKYAJIR", 76, 1, Conv::Text},
    {"TKZF", 77, 40, Conv::TrimNull},
}};

inline constexpr std::array<Block, 1> kRunnerBlocks{{
    {"training", 255, 117, 3, true, kTrainingFields},
}};

inline constexpr std::array<Field, 29> kRaceCardRunnerFields{{
    {"WAKBAN", 22, 1, Conv::Int},
    {"UMABAN", 23, 2, Conv::Int},
    {"UMACD", 25, 7, Conv::Text},
    {"KBAMEI", 32, 30, Conv::Trim},
    {"UMAKICD", 62, 2, Conv::Text},
    {"SEIBET", 64, 1, Conv::Text},
    {"NENREI", 65, 2, Conv::Int},
    {"BANUSI", 67, 40, Conv::Trim},
    {"BBANUSI", 107, 20, Conv::Trim},
    // 127..146 not read
    {"BLINK", 147, 1, Conv::Text},
    {"KINRYO", 148, 3, Conv::Int},
    {"BKISYCD", 151, 5, Conv::Text},
    {"KISYU", 156, 32, Conv::Trim},
    {"BKISYU", 188, 8, Conv::Trim},
    {"TOUZAI", 196, 1, Conv::Text},
    {"KISYOZOK", 197, 2, Conv::Text},
    {"BKKYUSCD", 199, 5, Conv::Text},
    {"MINARAI", 204, 1, Conv::Text},
    {"KAWARIF", 205, 1, Conv::Text},
    {"BKYUSCD", 206, 5, Conv::Text},
    {"KYUSYA", 211, 32, Conv::Trim},
    {"BKYUSYA", 243, 8, Conv::Trim},
    {"KYSYOZOK", 251, 2, Conv::Text},
    {"RTMKMM", 253, 1, Conv::Text},
    {"BYOSO", 254, 1, Conv::Text},
    // 255..605: the three training blocks
    {"TKAF", 606, 1, Conv::SqueezeNull},
    {"TKA", 607, 86, Conv::TrimNull},
    {"MKDATE", 693, 8, Conv::Int},
    // 701..704 not read
    {"RATING", 705, 3, Conv::Text},
    // 708..742 not read
}};

inline constexpr RecordLayout kRaceCardRunner{12,   "race card 2 (per runner)", 743,
                                              true, kRaceCardRunnerFields,      kRunnerBlocks};

// ---- Special registrations 1 (kind 14), 2002 bytes: race card 1 but for ----
// TOSU (3 digits at 357, 336..337 not read); the meeting year and 360..2001
// are not read.
inline constexpr auto kSpecialRaceFields = [] {
    std::array<Field, kRaceCardFields.size()> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const Field &f = kRaceCardFields[i];
        out[i] = f.name == "TOSU" ? Field{"TOSU", 357, 3, Conv::Int} : f;
    }
    return out;
}();

inline constexpr RecordLayout kSpecialRace{14, "special registration 1 (per race)", 2002, true, kSpecialRaceFields};

// ---- Special registrations 2 (kind 15), 743 bytes: race card 2 but for the --
// bracket and number, one 3-digit value b at 22 (WAKBAN b / 100, UMABAN b % 100).
inline constexpr auto kSpecialRunnerFields = [] {
    std::array<Field, kRaceCardRunnerFields.size() - 1> out{};
    std::size_t n = 0;
    for (const Field &f : kRaceCardRunnerFields) {
        if (f.name == "UMABAN")
            continue;
        out[n++] = f.name == "WAKBAN" ? Field{"waku_uma", 22, 3, Conv::RecordInt} : f;
    }
    return out;
}();

inline constexpr RecordLayout kSpecialRunner{
    15, "special registration 2 (per horse)", 743, true, kSpecialRunnerFields, kRunnerBlocks};

// QVDEN1 and QVTOK1 hold RACECD and the 59 columns of the record; QVDEN2 and
// QVTOK2 RACECD, SYUBOCD and the 80 columns of the record.
static_assert(layout_ok(kRaceCard) && column_count(kRaceCard) == 59);
static_assert(layout_ok(kRaceCardRunner) && column_count(kRaceCardRunner) == 80);
static_assert(layout_ok(kSpecialRace) && column_count(kSpecialRace) == 59);
static_assert(layout_ok(kSpecialRunner) && column_count(kSpecialRunner) == 78);
static_assert(offset_of(kRaceCard, "MKDATE") == 349 && offset_of(kSpecialRace, "TOSU") == 357);
static_assert(offset_of(kRaceCardRunner, "MKDATE") == 693 && offset_of(kRaceCardRunner, "RATING") == 705);
static_assert(kRunnerBlocks[0].off + 3 * kRunnerBlocks[0].stride == offset_of(kRaceCardRunner, "TKAF"));

} // namespace qv::store::layout

#endif
