// Pedigree data files (kind 6), 839 bytes a horse: the horse's sire and dam
// codes -> QVPHORSE, and its fourteen ancestors of three generations, one row
// of QVPED each. Stored data files depend on these offsets.
#ifndef QVSTORE_LAYOUTS_PEDIGREE_H
#define QVSTORE_LAYOUTS_PEDIGREE_H

#include "qvstore/import/layouts/layout.h"

namespace qv::store::layout {

// A parent (generation 1): the full entry.
struct Parent {
    static constexpr int kSize = 84;
    static constexpr Field YUNYUF{"YUNYUF", 0, 1, Conv::Text};
    static constexpr Field UMACD{"UMACD", 1, 7, Conv::Text};
    static constexpr Field KBAMEI{"KBAMEI", 8, 34, Conv::Trim};
    static constexpr Field EBAMEI{"EBAMEI", 42, 34, Conv::Trim};
    static constexpr Field SEINEN{"SEINEN", 76, 4, Conv::Int};
    static constexpr Field KEIROCD{"KEIROCD", 80, 2, Conv::Text};
    static constexpr Field BKESYCD{"BKESYCD", 82, 2, Conv::Text};
    static constexpr Field kFields[] = {YUNYUF, UMACD, KBAMEI, EBAMEI, SEINEN, KEIROCD, BKESYCD};
    static_assert(qv::covers(kFields, kSize));
};

// A grandparent or great-grandparent: the first 42 bytes of a parent entry.
struct Ancestor {
    static constexpr int kSize = 42;
    static constexpr Field YUNYUF = Parent::YUNYUF;
    static constexpr Field UMACD = Parent::UMACD;
    static constexpr Field KBAMEI = Parent::KBAMEI;
    static constexpr Field kFields[] = {YUNYUF, UMACD, KBAMEI};
    static_assert(qv::covers(kFields, kSize));
};

// Entries in the order F, M (parents), FF, FM, MF, MM, FFF, FFM, FMF, FMM,
// MFF, MFM, MMF, MMM: the sire of entry e is entry 2e + 2, its dam 2e + 3.
struct Pedigree {
    static constexpr int kSize = 839;
    static constexpr Field UMACD{"umacd", 0, 7, Conv::RecordText};
    static constexpr Field BAMEI{"bamei", 7, 30, Conv::RecordText}; // for the progress text only
    static constexpr Field PARENTS{"parent", 37, 2 * Parent::kSize, Conv::Blocks};
    static constexpr Field ANCESTORS{"ancestor", 205, 12 * Ancestor::kSize, Conv::Blocks};
    static constexpr Field MKDATE{"MKDATE", 709, 8, Conv::Int};
    static constexpr Field RESERVE{"RESERVE", 717, 122, Conv::Filler};
    static constexpr Field kFields[] = {UMACD, BAMEI, PARENTS, ANCESTORS, MKDATE, RESERVE};
    static_assert(qv::covers(kFields, kSize));
    static constexpr Block kBlocks[] = {blocks_of<Parent>("parent", PARENTS, false),
                                        blocks_of<Ancestor>("ancestor", ANCESTORS, false)};
};

inline constexpr RecordLayout kPedigree = describe<Pedigree>(6, "pedigree");

namespace pedigree {
inline constexpr int kEntries = 14;
// The generation (1 to 3) of entry e (0 to 13).
constexpr int generation(int e) { return e < 2 ? 1 : e < 6 ? 2 : 3; }
// Entry e of a pedigree record: a Parent for generation 1, else an Ancestor
// (whose fields a parent entry begins with).
inline qv::ConstRecord entry(qv::ConstRecord rec, int e)
{
    return e < 2 ? rec.inner<Parent>(Pedigree::PARENTS, e) : rec.inner<Ancestor>(Pedigree::ANCESTORS, e - 2);
}
// The entries holding the sire and the dam of entry e (e < 6).
constexpr int sire_of(int e) { return 2 * e + 2; }
constexpr int dam_of(int e) { return 2 * e + 3; }
} // namespace pedigree

static_assert(layout_ok(kPedigree));
static_assert(pedigree::sire_of(5) == 12 && pedigree::dam_of(5) == 13);
static_assert(Pedigree::PARENTS.width / Parent::kSize + Pedigree::ANCESTORS.width / Ancestor::kSize ==
              pedigree::kEntries);

} // namespace qv::store::layout

#endif
