// Sire data files (kind 1), 2010 bytes a sire -> QVSIRE, with the name lists
// of the sires' sires (QVSFLIST) and dams (QVSMLIST). Stored data files
// depend on these offsets.
#ifndef QVSTORE_LAYOUTS_SIRE_H
#define QVSTORE_LAYOUTS_SIRE_H

#include "qvstore/import/layouts/layout.h"

#include <array>

namespace qv::store::layout {

// Offspring placing counts (1st, 2nd, 3rd, others) are four 4-digit numbers.
inline constexpr std::array<Field, 53> kSireFields{{
    {"SYUBOCD", 0, 7, Conv::Text},
    {"TBAMEI", 7, 34, Conv::Trim},
    {"SEINEN", 41, 4, Conv::Int},
    {"KEIROCD", 45, 2, Conv::Text},
    {"SANTICD", 47, 3, Conv::Text},
    {"YUNYUF", 50, 1, Conv::Text},
    {"TTUMACD", 51, 7, Conv::Text},
    {"TTBAMEI", 58, 34, Conv::Trim},
    {"THUMACD", 92, 7, Conv::Text},
    {"THBAMEI", 99, 34, Conv::Trim},
    {"TKYO", 133, 1, Conv::Text},
    {"TOMO", 134, 1, Conv::Text},
    {"TDAT", 135, 1, Conv::Text},
    {"TDEATHY", 136, 4, Conv::Int},
    // 140..479 not read
    {"MKDATE", 480, 8, Conv::Int},
    // Offspring of the current year by age: 2, 3, 4 and older.
    {"SNEN2", 488, 16, Conv::Text},
    {"SNEN3", 504, 16, Conv::Text},
    {"SNEN4", 520, 16, Conv::Text},
    {"STNIGE", 536, 4, Conv::Int},
    {"STSENKO", 540, 4, Conv::Int},
    {"STSASI", 544, 4, Conv::Int},
    {"STOIKOM", 548, 4, Conv::Int},
    // All years: turf, dirt, jumps.
    {"SSIBA", 552, 16, Conv::Text},
    {"SDEAT", 568, 16, Conv::Text},
    {"SSYOU", 584, 16, Conv::Text},
    {"SSRYO", 600, 16, Conv::Text},
    {"SSYAYA", 616, 16, Conv::Text},
    {"SSOMO", 632, 16, Conv::Text},
    {"SSHURYO", 648, 16, Conv::Text},
    {"SDRYO", 664, 16, Conv::Text},
    {"SDYAYA", 680, 16, Conv::Text},
    {"SDOMO", 696, 16, Conv::Text},
    {"SDHURYO", 712, 16, Conv::Text},
    {"SHRYO", 728, 16, Conv::Text},
    {"SHYAYA", 744, 16, Conv::Text},
    {"SHOMO", 760, 16, Conv::Text},
    {"SHHURYO", 776, 16, Conv::Text},
    {"SSK10", 792, 16, Conv::Text},
    {"SSK12", 808, 16, Conv::Text},
    {"SSK14", 824, 16, Conv::Text},
    {"SSK16", 840, 16, Conv::Text},
    {"SSK18", 856, 16, Conv::Text},
    {"SSK20", 872, 16, Conv::Text},
    {"SSK22", 888, 16, Conv::Text},
    {"SSK36", 904, 16, Conv::Text},
    {"SDK10", 920, 16, Conv::Text},
    {"SDK12", 936, 16, Conv::Text},
    {"SDK14", 952, 16, Conv::Text},
    {"SDK16", 968, 16, Conv::Text},
    {"SDK18", 984, 16, Conv::Text},
    {"SDK20", 1000, 16, Conv::Text},
    {"SDK22", 1016, 16, Conv::Text},
    {"SDK36", 1032, 16, Conv::Text},
    // 1048..2009 not read
}};

inline constexpr RecordLayout kSire{1, "sire", 2010, false, kSireFields};

static_assert(layout_ok(kSire) && column_count(kSire) == 53);
static_assert(offset_of(kSire, "MKDATE") == 480 && offset_of(kSire, "SDK36") + 16 == 1048);

} // namespace qv::store::layout

#endif
