// Jockey (kind 2, 1729 bytes) and stable (kind 3, 1248 bytes) data files ->
// QVJOCKEY and QVSTABLE. Stored data files depend on these offsets.
//
// Placing counts (1st, 2nd, 3rd, others): RTOTAL and HRTOTAL (flat and jumps,
// all years) as four 5-digit numbers, the 12-character totals (TOTAL and
// HTOTAL of the year, by track, going, distance band and course) as four
// 3-digit numbers. Besides the record's columns each table has the name and
// kana without any blank (searched without blanks) and STOTAL, the wins of
// all years: the first group of RTOTAL plus the first group of HRTOTAL.
#ifndef QVSTORE_LAYOUTS_PERSON_H
#define QVSTORE_LAYOUTS_PERSON_H

#include "qvstore/import/layouts/layout.h"

#include <array>

namespace qv::store::layout {

// ---- Jockey (kind 2) --------------------------------------------------------
inline constexpr std::array<Field, 73> kJockeyFields{{
    {"BKISYCD", 0, 5, Conv::Text},
    {"KISYU", 5, 32, Conv::Trim},
    {"BKISYU", 37, 8, Conv::Trim},
    {"KANA", 45, 48, Conv::Trim},
    {"SENEGAHI", 93, 8, Conv::Int},
    {"HATUMEN", 101, 4, Conv::Int},
    {"TOUZAI", 105, 1, Conv::Text},
    {"KISYOZOK", 106, 2, Conv::Text},
    {"SHIKAKU", 108, 1, Conv::Text},
    {"MINARAI", 109, 1, Conv::Text},
    {"BKKYUSCD", 110, 5, Conv::Text},
    {"KYUSYA", 115, 32, Conv::TrimNull},
    {"BKYUSYA", 147, 8, Conv::TrimNull},
    {"KYSYOZOK", 155, 2, Conv::Text},
    {"RTMKMM", 157, 1, Conv::Text},
    {"DELFLG", 158, 1, Conv::Text},
    {"MKDATE", 159, 8, Conv::Int},
    // 167..206 not read
    {"RTOTAL", 207, 20, Conv::Text},
    {"HRTOTAL", 227, 20, Conv::Text},
    {"TOTAL", 247, 12, Conv::Text},
    {"HTOTAL", 259, 12, Conv::Text},
    {"KORYU", 271, 12, Conv::Text},
    {"HONSHOU", 283, 7, Conv::Int},
    {"FUKASHO", 290, 6, Conv::Int},
    {"HHONSHOU", 296, 7, Conv::Int},
    {"HFUKASHO", 303, 6, Conv::Int},
    {"TNIGE", 309, 3, Conv::Int},
    {"TSENKO", 312, 3, Conv::Int},
    {"TSASI", 315, 3, Conv::Int},
    {"TOIKOM", 318, 3, Conv::Int},
    {"SRTOTAL", 321, 12, Conv::Text},
    {"SLTOTAL", 333, 12, Conv::Text},
    {"DRTOTAL", 345, 12, Conv::Text},
    {"DLTOTAL", 357, 12, Conv::Text},
    {"TTOTAL", 369, 12, Conv::Text},
    {"SRYO", 381, 12, Conv::Text},
    {"SYAYA", 393, 12, Conv::Text},
    {"SOMO", 405, 12, Conv::Text},
    {"SHURYO", 417, 12, Conv::Text},
    {"DRYO", 429, 12, Conv::Text},
    {"DYAYA", 441, 12, Conv::Text},
    {"DOMO", 453, 12, Conv::Text},
    {"DHURYO", 465, 12, Conv::Text},
    {"HRYO", 477, 12, Conv::Text},
    {"HYAYA", 489, 12, Conv::Text},
    {"HOMO", 501, 12, Conv::Text},
    {"HHURYO", 513, 12, Conv::Text},
    {"SK10", 525, 12, Conv::Text},
    {"SK12", 537, 12, Conv::Text},
    {"SK14", 549, 12, Conv::Text},
    {"SK16", 561, 12, Conv::Text},
    {"SK18", 573, 12, Conv::Text},
    {"SK20", 585, 12, Conv::Text},
    {"SK22", 597, 12, Conv::Text},
    {"SK36", 609, 12, Conv::Text},
    {"DK10", 621, 12, Conv::Text},
    {"DK12", 633, 12, Conv::Text},
    {"DK14", 645, 12, Conv::Text},
    {"DK16", 657, 12, Conv::Text},
    {"DK18", 669, 12, Conv::Text},
    {"DK20", 681, 12, Conv::Text},
    {"DK22", 693, 12, Conv::Text},
    {"DK36", 705, 12, Conv::Text},
    {"BSKYO", 717, 12, Conv::Text},
    {"BSHAN", 729, 12, Conv::Text},
    {"BSTYU", 741, 12, Conv::Text},
    {"BSKOK", 753, 12, Conv::Text},
    {"BSTOU", 765, 12, Conv::Text},
    {"BSNAK", 777, 12, Conv::Text},
    {"BSHUK", 789, 12, Conv::Text},
    {"BSNII", 801, 12, Conv::Text},
    {"BSSAP", 813, 12, Conv::Text},
    {"BSHAK", 825, 12, Conv::Text},
    // 837..1728 not read
}};

inline constexpr RecordLayout kJockey{2, "jockey", 1729, false, kJockeyFields};

// ---- Stable (kind 3) --------------------------------------------------------
inline constexpr std::array<Field, 46> kStableFields{{
    {"BKYUSCD", 0, 5, Conv::Text},
    {"KYUSYA", 5, 32, Conv::Trim},
    {"BKYUSYA", 37, 8, Conv::Trim},
    {"KANA", 45, 48, Conv::Trim},
    {"SENEGAHI", 93, 8, Conv::Int},
    {"HATUMEN", 101, 4, Conv::Int},
    {"TOUZAI", 105, 1, Conv::Text},
    {"KYSYOZOK", 106, 2, Conv::Text},
    {"RTMKMM", 108, 1, Conv::Text},
    {"DELFLG", 109, 1, Conv::Text},
    {"MKDATE", 110, 8, Conv::Int},
    // 118..157 not read
    {"RTOTAL", 158, 20, Conv::Text},
    {"HRTOTAL", 178, 20, Conv::Text},
    {"TOTAL", 198, 12, Conv::Text},
    {"HTOTAL", 210, 12, Conv::Text},
    {"KORYU", 222, 12, Conv::Text},
    {"HONSHOU", 234, 7, Conv::Int},
    {"FUKASHO", 241, 6, Conv::Int},
    {"HHONSHOU", 247, 7, Conv::Int},
    {"HFUKASHO", 254, 6, Conv::Int},
    {"SK10", 260, 12, Conv::Text},
    {"SK12", 272, 12, Conv::Text},
    {"SK14", 284, 12, Conv::Text},
    {"SK16", 296, 12, Conv::Text},
    {"SK18", 308, 12, Conv::Text},
    {"SK20", 320, 12, Conv::Text},
    {"SK22", 332, 12, Conv::Text},
    {"SK36", 344, 12, Conv::Text},
    {"DK10", 356, 12, Conv::Text},
    {"DK12", 368, 12, Conv::Text},
    {"DK14", 380, 12, Conv::Text},
    {"DK16", 392, 12, Conv::Text},
    {"DK18", 404, 12, Conv::Text},
    {"DK20", 416, 12, Conv::Text},
    {"DK22", 428, 12, Conv::Text},
    {"DK36", 440, 12, Conv::Text},
    {"BSKYO", 452, 12, Conv::Text},
    {"BSHAN", 464, 12, Conv::Text},
    {"BSTYU", 476, 12, Conv::Text},
    {"BSKOK", 488, 12, Conv::Text},
    {"BSTOU", 500, 12, Conv::Text},
    {"BSNAK", 512, 12, Conv::Text},
    {"BSHUK", 524, 12, Conv::Text},
    {"BSNII", 536, 12, Conv::Text},
    {"BSSAP", 548, 12, Conv::Text},
    {"BSHAK", 560, 12, Conv::Text},
    // 572..1247 not read
}};

inline constexpr RecordLayout kStable{3, "stable", 1248, false, kStableFields};

// ---- The columns the importer derives from the record ------------------------
// A column holding the bytes of a field with every ASCII and full-width blank
// removed (an empty result is an empty text).
struct SqueezedColumn {
    std::string_view column;
    std::string_view from; // a field of the layout
};

inline constexpr SqueezedColumn kJockeySqueezed[] = {{"SKISYU", "KISYU"}, {"SKANA", "KANA"}};
inline constexpr SqueezedColumn kStableSqueezed[] = {{"SKYUSYA", "KYUSYA"}, {"SKANA", "KANA"}};

// STOTAL: the first kWinsWidth digits of these two fields, added.
inline constexpr std::string_view kWinsFrom[] = {"RTOTAL", "HRTOTAL"};
inline constexpr int kWinsWidth = 5;

// QVJOCKEY holds the 73 columns of the record and 3 derived ones, QVSTABLE
// 46 and 3.
static_assert(layout_ok(kJockey) && column_count(kJockey) == 73);
static_assert(layout_ok(kStable) && column_count(kStable) == 46);
static_assert(offset_of(kJockey, "MKDATE") == 159 && offset_of(kStable, "MKDATE") == 110);
static_assert(offset_of(kJockey, "BSHAK") + 12 == 837 && offset_of(kStable, "BSHAK") + 12 == 572);

} // namespace qv::store::layout

#endif
