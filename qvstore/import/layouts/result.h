// Result data files: race results 1 (kind 4, per race), race results 2
// (kind 8, per runner) and course records (kind 99, per race). Stored data
// files depend on these offsets.
#ifndef QVSTORE_LAYOUTS_RESULT_H
#define QVSTORE_LAYOUTS_RESULT_H

#include "qvstore/import/layouts/layout.h"
#include "qvstore/import/layouts/race_card.h"

#include <array>

namespace qv::store::layout {

namespace detail {
template <std::size_t N, std::size_t M>
constexpr std::array<Field, N + M> join_fields(const std::array<Field, N> &a, const std::array<Field, M> &b)
{
    std::array<Field, N + M> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = a[i];
    for (std::size_t i = 0; i < M; ++i)
        out[N + i] = b[i];
    return out;
}

template <std::size_t N, std::size_t M>
constexpr std::array<Block, N + M> join_blocks(const std::array<Block, N> &a, const std::array<Block, M> &b)
{
    std::array<Block, N + M> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = a[i];
    for (std::size_t i = 0; i < M; ++i)
        out[N + i] = b[i];
    return out;
}
} // namespace detail

// ---- Race result 1 (kind 4), 2756 bytes ending CR LF: one race ---------------
// -> QVSEI1 (the race, its records and payouts) and QVSEI1KEIKA (its running
// data). RACECD and NEGAHI come from the race key block; the meeting year
// (offset 2) widens QVYEAR; MKDATE is the make date of both rows.
inline constexpr std::array<Field, 69> kRaceResultFields{{
    {"BASYOCD", 0, 2, Conv::Text},
    {"KAI", 6, 2, Conv::Text},
    {"KAISAI", 8, 2, Conv::Text},
    {"RACE", 10, 2, Conv::Text},
    {"NE", 12, 4, Conv::Int},
    {"GA", 16, 2, Conv::Int},
    {"HI", 18, 2, Conv::Int},
    {"YOUBI", 20, 2, Conv::Text},
    {"KOURYU", 22, 1, Conv::Text},
    {"CYUTI", 23, 1, Conv::Text},
    {"IPNTOK", 24, 1, Conv::Text},
    {"HIRSYO", 25, 1, Conv::Text},
    {"JUKAIS", 26, 3, Conv::Int},
    {"TOKU15", 29, 30, Conv::TrimNull},
    {"TOKU7", 59, 14, Conv::TrimNull},
    {"GRADE", 73, 1, Conv::Text},
    {"BEBAHNCD", 74, 2, Conv::Text},
    {"BEBAHN", 76, 18, Conv::TrimNull},
    {"JYOHUK1", 94, 2, Conv::Text},
    {"JYOHUK2", 96, 2, Conv::Text},
    {"NSEIGEN", 98, 1, Conv::Text},
    {"JYONS", 99, 1, Conv::Text},
    {"JYOKEN1", 100, 5, Conv::Text},
    {"KUMI1", 105, 2, Conv::Text},
    {"IJYOIKA", 107, 1, Conv::Text},
    {"JYOKEN2", 108, 5, Conv::Text},
    {"KUMI2", 113, 2, Conv::Text},
    {"SHIBADA", 115, 1, Conv::Text},
    {"USA", 116, 1, Conv::Text},
    {"UTISOTO", 117, 1, Conv::Text},
    {"COURSE", 118, 1, Conv::Text},
    {"KYORI", 119, 4, Conv::Int},
    // 123..286: the three record blocks, as the course-record file (kind 99)
    {"CRECFLG", 123, 1, Conv::Text},
    {"CRNEGAHI", 124, 8, Conv::Int},
    {"CRTIME", 132, 4, Conv::TrimNull},
    {"CRKBAMEI", 136, 30, Conv::TrimNull},
    {"CRKINRYO", 166, 3, Conv::Int},
    {"CRKISYU", 169, 8, Conv::TrimNull},
    {"KRNEGAHI", 177, 8, Conv::Int},
    {"KRTIME", 185, 4, Conv::TrimNull},
    {"KRKBAMEI", 189, 30, Conv::TrimNull},
    {"KRKINRYO", 219, 3, Conv::Int},
    {"KRKISYU", 222, 8, Conv::TrimNull},
    {"KRBASYOCD", 230, 2, Conv::Text},
    {"RRNEGAHI", 232, 8, Conv::Int},
    {"RRTIME", 240, 4, Conv::TrimNull},
    {"RRKBAMEI", 244, 30, Conv::TrimNull},
    {"RRKINRYO", 274, 3, Conv::Int},
    {"RRKISYU", 277, 8, Conv::TrimNull},
    {"RRBASYOCD", 285, 2, Conv::Text},
    {"SHOKIN1", 287, 9, Conv::Int},
    {"SHOKIN2", 296, 9, Conv::Int},
    {"SHOKIN3", 305, 9, Conv::Int},
    {"SHOKIN4", 314, 9, Conv::Int},
    {"SHOKIN5", 323, 9, Conv::Int},
    {"SHOKIN6", 332, 9, Conv::Int},
    {"SHOKIN7", 341, 9, Conv::Int},
    {"HUKASYO", 350, 9, Conv::Int},
    {"MAEURIF", 359, 1, Conv::Text},
    {"HASOU", 360, 5, Conv::Text},
    {"TOSU", 365, 2, Conv::Int},
    {"TRITOS", 367, 2, Conv::Int},
    {"STIMER", 369, 4, Conv::Text},
    {"STIMEO", 373, 4, Conv::Text},
    {"PACE", 377, 1, Conv::Text},
    {"TENKI", 378, 1, Conv::Text},
    {"BABA", 379, 1, Conv::Text},
    {"SEED", 380, 1, Conv::Text},
    // 381..746: the payout blocks; 747..754 not read
    {"MKDATE", 2326, 8, Conv::Int},
    // 2334..2753 not read; 2754..2755 CR LF
}};

// Payouts: one block per paid combination, each block one column (THAI1 ..)
// holding its parts as they stand; unpaid blocks are blank. The parts are
// named for the writer: horse (or bracket) numbers, yen per 100, popularity.
inline constexpr std::array<Field, 3> kWinPayoutFields{
    {{"THAI", 0, 8, Conv::Text}, {"uma", 0, 2, Conv::RecordText}, {"yen", 2, 6, Conv::RecordInt}}};
inline constexpr std::array<Field, 3> kPlacePayoutFields{
    {{"HHAI", 0, 8, Conv::Text}, {"uma", 0, 2, Conv::RecordText}, {"yen", 2, 6, Conv::RecordInt}}};
inline constexpr std::array<Field, 4> kBracketPayoutFields{{{"WHAI", 0, 10, Conv::Text},
                                                            {"waku", 0, 2, Conv::RecordText},
                                                            {"yen", 2, 6, Conv::RecordInt},
                                                            {"ninki", 8, 2, Conv::RecordInt}}};
inline constexpr std::array<Field, 4> kQuinellaPayoutFields{{{"UHAI", 0, 14, Conv::Text},
                                                             {"uma", 0, 4, Conv::RecordText},
                                                             {"yen", 4, 7, Conv::RecordInt},
                                                             {"ninki", 11, 3, Conv::RecordInt}}};
inline constexpr std::array<Field, 4> kWidePayoutFields{{{"WDUHAI", 0, 14, Conv::Text},
                                                         {"uma", 0, 4, Conv::RecordText},
                                                         {"yen", 4, 7, Conv::RecordInt},
                                                         {"ninki", 11, 3, Conv::RecordInt}}};
inline constexpr std::array<Field, 4> kExactaPayoutFields{{{"UTANHAI", 0, 14, Conv::Text},
                                                           {"uma", 0, 4, Conv::RecordText},
                                                           {"yen", 4, 7, Conv::RecordInt},
                                                           {"ninki", 11, 3, Conv::RecordInt}}};
inline constexpr std::array<Field, 4> kTrioPayoutFields{{{"TRENHAI", 0, 16, Conv::Text},
                                                         {"uma", 0, 6, Conv::RecordText},
                                                         {"yen", 6, 7, Conv::RecordInt},
                                                         {"ninki", 13, 3, Conv::RecordInt}}};

inline constexpr std::array<Block, 7> kPayoutBlocks{{
    {"win", 381, 8, 3, true, kWinPayoutFields},
    {"place", 405, 8, 5, true, kPlacePayoutFields},
    {"bracket", 445, 10, 3, true, kBracketPayoutFields},
    {"quinella", 475, 14, 3, true, kQuinellaPayoutFields},
    {"wide", 517, 14, 7, true, kWidePayoutFields},
    {"exacta", 615, 14, 6, true, kExactaPayoutFields},
    {"trio", 699, 16, 3, true, kTrioPayoutFields},
}};

// The running data (QVSEI1KEIKA): passing orders KEIKA1 to KEIKA9 (parts of
// 1, 2 and 110 characters stored together) and the notes HSOU1 to HSOU6.
inline constexpr std::array<Field, 2> kRunningFields{{
    {"AGA8", 755, 20, Conv::Trim},
    {"RTIME", 775, 54, Conv::Text},
}};
inline constexpr std::array<Field, 4> kPassingFields{{{"KEIKA", 0, 113, Conv::Text},
                                                      {"part1", 0, 1, Conv::RecordText},
                                                      {"part2", 1, 2, Conv::RecordText},
                                                      {"part3", 3, 110, Conv::RecordText}}};
inline constexpr std::array<Field, 1> kNoteFields{{{"HSOU", 0, 80, Conv::Trim}}};
inline constexpr std::array<Block, 2> kRunningBlocks{{
    {"passing", 829, 113, 9, true, kPassingFields},
    {"note", 1846, 80, 6, true, kNoteFields},
}};

inline constexpr std::array<Fixed, 1> kRecordEnd{{{2754, "\r\n"}}};

inline constexpr auto kRaceResultAllFields = detail::join_fields(kRaceResultFields, kRunningFields);
inline constexpr auto kRaceResultAllBlocks = detail::join_blocks(kPayoutBlocks, kRunningBlocks);

// The whole record, for the writer and the docs.
inline constexpr RecordLayout kRaceResult{
    4, "race result 1 (per race)", 2756, true, kRaceResultAllFields, kRaceResultAllBlocks, kRecordEnd};
// Its two tables: the race row and the running row.
inline constexpr RecordLayout kRaceResultRace{
    4, "race result 1: QVSEI1", 2756, true, kRaceResultFields, kPayoutBlocks, kRecordEnd};
inline constexpr RecordLayout kRaceResultRunning{
    4, "race result 1: QVSEI1KEIKA", 2756, true, kRunningFields, kRunningBlocks, kRecordEnd};

// ---- Race result 2 (kind 8), 474 bytes: one runner -> QVSEI2 -----------------
// The race key block gives RACECD and NEGAHI; the race columns come from the
// race's QVSEI1 row (kRunnerRaceColumns), the sire code from QVHORSEFM.
inline constexpr std::array<Field, 50> kRunnerResultHead{{
    {"NEGAHI", 12, 8, Conv::Int},
    {"WAKBAN", 22, 1, Conv::Int},
    {"UMABAN", 23, 2, Conv::Int},
    {"GATE", 25, 2, Conv::Int},
    {"UMACD", 27, 7, Conv::Text},
    {"KBAMEI", 34, 30, Conv::TrimNull},
    {"UMAKICD", 64, 2, Conv::Text},
    {"SEIBET", 66, 1, Conv::Text},
    {"NENREI", 67, 2, Conv::Int},
    {"BANUSI", 69, 40, Conv::TrimNull},
    {"BBANUSI", 109, 20, Conv::TrimNull},
    // 129..148 not read
    {"BLINK", 149, 1, Conv::Text},
    {"KINRYO", 150, 3, Conv::Int},
    {"BATAI", 153, 3, Conv::Int},
    {"ZOUGEN", 156, 3, Conv::Text},
    {"SPSISU", 159, 3, Conv::Int},
    {"BKISYCD", 162, 5, Conv::Text},
    {"KISYU", 167, 32, Conv::TrimNull},
    {"BKISYU", 199, 8, Conv::TrimNull},
    {"TOUZAI", 207, 1, Conv::Text},
    {"KISYOZOK", 208, 2, Conv::Text},
    {"BKKYUSCD", 210, 5, Conv::Text},
    {"MINARAI", 215, 1, Conv::Text},
    {"KAWARIF", 216, 1, Conv::Text},
    {"BKYUSCD", 217, 5, Conv::Text},
    {"KYUSYA", 222, 32, Conv::TrimNull},
    {"BKYUSYA", 254, 8, Conv::TrimNull},
    {"KYSYOZOK", 262, 2, Conv::Text},
    {"RTMKMM", 264, 1, Conv::Text},
    {"BYOSO", 265, 1, Conv::Text},
    {"YOSO", 266, 1, Conv::Text},
    {"NINKI", 267, 2, Conv::Int},
    {"ODDS", 269, 5, Conv::Text},
    {"CYAKJUN", 274, 2, Conv::Text},
    {"CYAKFUK", 276, 2, Conv::Text},
    {"NYUCYAK", 278, 2, Conv::Text},
    {"TKESIF", 280, 1, Conv::Text},
    {"RECNIN", 281, 1, Conv::Text},
    {"KTIME", 282, 4, Conv::Text},
    {"CYAKUS1", 286, 2, Conv::Text},
    {"CYAKUS2", 288, 1, Conv::Text},
    {"TIMESA", 289, 3, Conv::Text},
    {"UZENH3", 292, 3, Conv::Text},
    {"UKOUH3", 295, 3, Conv::Text},
    {"TUKA1", 298, 2, Conv::Int},
    {"TUKA2", 300, 2, Conv::Int},
    {"TUKA3", 302, 2, Conv::Int},
    {"TUKA4", 304, 2, Conv::Int},
    {"ITID4", 306, 1, Conv::Text},
    // 307..423: one training note, laid out as a race card's training block
    {"MKDATE", 424, 8, Conv::Int},
    // 432..473 not read
}};

inline constexpr int kRunnerTrainingOffset = 307;

inline constexpr auto kRunnerResultFields = [] {
    std::array<Field, kRunnerResultHead.size() + kTrainingFields.size()> out{};
    std::size_t n = 0;
    for (const Field &f : kRunnerResultHead)
        out[n++] = f;
    for (const Field &f : kTrainingFields)
        out[n++] = Field{f.name, kRunnerTrainingOffset + f.off, f.width, f.conv};
    return out;
}();

inline constexpr RecordLayout kRunnerResult{8, "race result 2 (per runner)", 474, true, kRunnerResultFields};

// The race columns a QVSEI2 row repeats from its race's QVSEI1 row; their
// widths and types are those of the race result record.
inline constexpr std::array<std::string_view, 38> kRunnerRaceColumns{
    "NE",      "GA",      "HI",       "KAI",    "BASYOCD", "KAISAI",  "RACE",    "YOUBI",  "KOURYU",  "CYUTI",
    "IPNTOK",  "HIRSYO",  "BEBAHNCD", "BEBAHN", "JYOHUK1", "JYOHUK2", "NSEIGEN", "JYONS",  "JYOKEN1", "KUMI1",
    "IJYOIKA", "JYOKEN2", "KUMI2",    "TENKI",  "BABA",    "SEED",    "JUKAIS",  "TOKU15", "TOKU7",   "GRADE",
    "SHIBADA", "USA",     "UTISOTO",  "COURSE", "KYORI",   "TOSU",    "TRITOS",  "PACE"};

// ---- Course records (kind 99), 186 bytes: one race -------------------------
// Bytes 12..175 are bytes 123..286 of the race result record: the course-
// record columns of the race's QVSEI1 row, rewritten when the race is stored.
inline constexpr int kCourseRecordShift = 123 - 12;

inline constexpr auto kCourseRecordFields = [] {
    std::array<Field, 20> out{};
    std::size_t n = 0;
    out[n++] = Field{"racecd", 0, 12, Conv::RecordText};
    for (const Field &f : kRaceResultFields)
        if (f.off >= 123 && f.off < 287)
            out[n++] = Field{f.name, f.off - kCourseRecordShift, f.width, f.conv};
    out[n++] = Field{"mkdate", 176, 8, Conv::RecordInt};
    return out;
}();

inline constexpr RecordLayout kCourseRecord{99, "course records (per race)", 186, false, kCourseRecordFields};

namespace detail {
constexpr bool race_columns_known()
{
    for (std::string_view c : kRunnerRaceColumns) {
        bool found = false;
        for (const Field &f : kRaceResultFields)
            found = found || (f.name == c && is_column(f.conv));
        if (!found)
            return false;
    }
    return true;
}
} // namespace detail

// QVSEI1: RACECD, NEGAHI and the 99 columns of the record (30 of them
// payouts): 101 columns. QVSEI1KEIKA: RACECD, MKDATE and 17 columns. QVSEI2:
// 67 columns of the record, the 38 race columns, DATAFLG, RACECD, SYUBOCD and
// three columns always NULL: 111.
static_assert(layout_ok(kRaceResult) && column_count(kRaceResult) == 99 + 17);
static_assert(layout_ok(kRaceResultRace) && column_count(kRaceResultRace) == 99);
static_assert(layout_ok(kRaceResultRunning) && column_count(kRaceResultRunning) == 17);
static_assert(layout_ok(kRunnerResult) && column_count(kRunnerResult) == 67);
static_assert(layout_ok(kCourseRecord) && column_count(kCourseRecord) == 18);
static_assert(offset_of(kRaceResult, "MKDATE") == 2326 && offset_of(kRaceResult, "SEED") == 380);
static_assert(kPayoutBlocks[6].off + kPayoutBlocks[6].stride * kPayoutBlocks[6].count == 747);
static_assert(kRunningBlocks[1].off + kRunningBlocks[1].stride * kRunningBlocks[1].count ==
              offset_of(kRaceResult, "MKDATE"));
static_assert(offset_of(kRunnerResult, "TKZF") == 384 && offset_of(kRunnerResult, "MKDATE") == 424);
static_assert(offset_of(kCourseRecord, "RRBASYOCD") == 174 && offset_of(kCourseRecord, "CRECFLG") == 12);
static_assert(detail::race_columns_known());

} // namespace qv::store::layout

#endif
