// Pedigree data files (kind 6), 839 bytes a horse: the horse's sire and dam
// codes -> QVPHORSE, and its fourteen ancestors of three generations, one row
// of QVPED each. Stored data files depend on these offsets.
#ifndef QVSTORE_LAYOUTS_PEDIGREE_H
#define QVSTORE_LAYOUTS_PEDIGREE_H

#include "qvstore/import/layouts/layout.h"

#include <array>

namespace qv::store::layout {

// A parent (generation 1): the full entry.
inline constexpr std::array<Field, 7> kParentFields{{
    {"YUNYUF", 0, 1, Conv::Text},
    {"UMACD", 1, 7, Conv::Text},
    {"KBAMEI", 8, 34, Conv::Trim},
    {"EBAMEI", 42, 34, Conv::Trim},
    {"SEINEN", 76, 4, Conv::Int},
    {"KEIROCD", 80, 2, Conv::Text},
    {"BKESYCD", 82, 2, Conv::Text},
}};

// A grandparent or great-grandparent: the first 42 bytes of a parent entry.
inline constexpr std::array<Field, 3> kAncestorFields{{
    {"YUNYUF", 0, 1, Conv::Text},
    {"UMACD", 1, 7, Conv::Text},
    {"KBAMEI", 8, 34, Conv::Trim},
}};

// Entries in the order F, M (parents), FF, FM, MF, MM, FFF, FFM, FMF, FMM,
// MFF, MFM, MMF, MMM: the sire of entry e is entry 2e + 2, its dam 2e + 3.
inline constexpr std::array<Block, 2> kPedigreeBlocks{{
    {"parent", 37, 84, 2, false, kParentFields},
    {"ancestor", 205, 42, 12, false, kAncestorFields},
}};

inline constexpr std::array<Field, 3> kPedigreeFields{{
    {"umacd", 0, 7, Conv::RecordText},
    {"bamei", 7, 30, Conv::RecordText}, // for the progress text only
    {"MKDATE", 709, 8, Conv::Int},
    // 717..838 not read
}};

inline constexpr RecordLayout kPedigree{6, "pedigree", 839, false, kPedigreeFields, kPedigreeBlocks};

namespace pedigree {
inline constexpr int kEntries = 14;
// The generation (1 to 3) and the record offset of entry e (0 to 13).
constexpr int generation(int e) { return e < 2 ? 1 : e < 6 ? 2 : 3; }
constexpr int entry_offset(int e)
{
    return e < 2 ? kPedigreeBlocks[0].off + e * kPedigreeBlocks[0].stride
                 : kPedigreeBlocks[1].off + (e - 2) * kPedigreeBlocks[1].stride;
}
// The entries holding the sire and the dam of entry e (e < 6).
constexpr int sire_of(int e) { return 2 * e + 2; }
constexpr int dam_of(int e) { return 2 * e + 3; }
} // namespace pedigree

static_assert(layout_ok(kPedigree));
static_assert(pedigree::entry_offset(13) + 42 == offset_of(kPedigree, "MKDATE"));
static_assert(pedigree::sire_of(5) == 12 && pedigree::dam_of(5) == 13);

} // namespace qv::store::layout

#endif
