// Sire data files (kind 1), 2010 bytes a sire -> QVSIRE, with the name lists
// of the sires' sires (QVSFLIST) and dams (QVSMLIST). Stored data files
// depend on these offsets.
#ifndef QVSTORE_LAYOUTS_SIRE_H
#define QVSTORE_LAYOUTS_SIRE_H

#include "qvstore/import/layouts/layout.h"

namespace qv::store::layout {

// TTUMACD and TTBAMEI name the sire's sire, THUMACD and THBAMEI its dam.
// Offspring placing counts (1st, 2nd, 3rd, others) are four 4-digit numbers:
// SNEN2 to SNEN4 of the current year by age (2, 3, 4 and older), the others
// of all years by surface (turf, dirt, jumps), going and distance band.
struct Sire {
    // The declared fields end at byte 1047; the filler RESERVE2 makes up the rest, 1048 + 962 =
    // 2010. No line end is declared.
    static constexpr int kSize = 2010;
    static constexpr Field SYUBOCD{"SYUBOCD", 0, 7, Conv::Text};
    static constexpr Field TBAMEI{"TBAMEI", 7, 34, Conv::Trim};
    static constexpr Field SEINEN{"SEINEN", 41, 4, Conv::Int};
    static constexpr Field KEIROCD{"KEIROCD", 45, 2, Conv::Text};
    static constexpr Field SANTICD{"SANTICD", 47, 3, Conv::Text};
    static constexpr Field YUNYUF{"YUNYUF", 50, 1, Conv::Text};
    // A code of 7 bytes and a name of 34 form a pair three times with equal widths: the sire
    // itself at 0, its sire at 51 and its dam at 92, each pair 41 bytes long.
    static constexpr Field TTUMACD{"TTUMACD", 51, 7, Conv::Text};
    static constexpr Field TTBAMEI{"TTBAMEI", 58, 34, Conv::Trim};
    static constexpr Field THUMACD{"THUMACD", 92, 7, Conv::Text};
    static constexpr Field THBAMEI{"THBAMEI", 99, 34, Conv::Trim};
    static constexpr Field TKYO{"TKYO", 133, 1, Conv::Text};
    static constexpr Field TOMO{"TOMO", 134, 1, Conv::Text};
    static constexpr Field TDAT{"TDAT", 135, 1, Conv::Text};
    static constexpr Field TDEATHY{"TDEATHY", 136, 4, Conv::Int};
    // The gap of 340 bytes must stay listed, as MKDATE begins only at 140 + 340 = 480.
    static constexpr Field RESERVE1{"RESERVE1", 140, 340, Conv::Filler};
    static constexpr Field MKDATE{"MKDATE", 480, 8, Conv::Int};
    // The four counts stay together in one text column of 16 characters: "0012000900070103" means
    // 12 first, 9 second, 7 third places and 103 others. A reader must cut it every four
    // characters.
    static constexpr Field SNEN2{"SNEN2", 488, 16, Conv::Text};
    static constexpr Field SNEN3{"SNEN3", 504, 16, Conv::Text};
    static constexpr Field SNEN4{"SNEN4", 520, 16, Conv::Text};
    // These four fields, up to STOIKOM, are single numbers of four digits and not groups of four
    // counts, hence Int and a width of 4 amid the 16-byte columns.
    static constexpr Field STNIGE{"STNIGE", 536, 4, Conv::Int};
    static constexpr Field STSENKO{"STSENKO", 540, 4, Conv::Int};
    static constexpr Field STSASI{"STSASI", 544, 4, Conv::Int};
    static constexpr Field STOIKOM{"STOIKOM", 548, 4, Conv::Int};
    // From here to RESERVE2 the width is 16 throughout: 31 columns, 552 + 31 * 16 = 1048.
    static constexpr Field SSIBA{"SSIBA", 552, 16, Conv::Text};
    static constexpr Field SDEAT{"SDEAT", 568, 16, Conv::Text};
    static constexpr Field SSYOU{"SSYOU", 584, 16, Conv::Text};
    // Three groups of four columns follow, with the same suffixes in the same order, so that
    // matching columns stand 64 bytes apart: SSRYO at 600, SDRYO at 664, SHRYO at 728.
    static constexpr Field SSRYO{"SSRYO", 600, 16, Conv::Text};
    static constexpr Field SSYAYA{"SSYAYA", 616, 16, Conv::Text};
    static constexpr Field SSOMO{"SSOMO", 632, 16, Conv::Text};
    static constexpr Field SSHURYO{"SSHURYO", 648, 16, Conv::Text};
    static constexpr Field SDRYO{"SDRYO", 664, 16, Conv::Text};
    static constexpr Field SDYAYA{"SDYAYA", 680, 16, Conv::Text};
    static constexpr Field SDOMO{"SDOMO", 696, 16, Conv::Text};
    static constexpr Field SDHURYO{"SDHURYO", 712, 16, Conv::Text};
    static constexpr Field SHRYO{"SHRYO", 728, 16, Conv::Text};
    static constexpr Field SHYAYA{"SHYAYA", 744, 16, Conv::Text};
    static constexpr Field SHOMO{"SHOMO", 760, 16, Conv::Text};
    static constexpr Field SHHURYO{"SHHURYO", 776, 16, Conv::Text};
    // Two groups of eight follow, SSK and SDK, 128 bytes apart. The suffixes rise by two from 10
    // to 22 and then jump to 36, so a column's place cannot be computed from its suffix alone.
    static constexpr Field SSK10{"SSK10", 792, 16, Conv::Text};
    static constexpr Field SSK12{"SSK12", 808, 16, Conv::Text};
    static constexpr Field SSK14{"SSK14", 824, 16, Conv::Text};
    static constexpr Field SSK16{"SSK16", 840, 16, Conv::Text};
    static constexpr Field SSK18{"SSK18", 856, 16, Conv::Text};
    static constexpr Field SSK20{"SSK20", 872, 16, Conv::Text};
    static constexpr Field SSK22{"SSK22", 888, 16, Conv::Text};
    static constexpr Field SSK36{"SSK36", 904, 16, Conv::Text};
    static constexpr Field SDK10{"SDK10", 920, 16, Conv::Text};
    static constexpr Field SDK12{"SDK12", 936, 16, Conv::Text};
    static constexpr Field SDK14{"SDK14", 952, 16, Conv::Text};
    static constexpr Field SDK16{"SDK16", 968, 16, Conv::Text};
    static constexpr Field SDK18{"SDK18", 984, 16, Conv::Text};
    static constexpr Field SDK20{"SDK20", 1000, 16, Conv::Text};
    static constexpr Field SDK22{"SDK22", 1016, 16, Conv::Text};
    static constexpr Field SDK36{"SDK36", 1032, 16, Conv::Text};
    static constexpr Field RESERVE2{"RESERVE2", 1048, 962, Conv::Filler};
    // The order is that of the offsets. A new column cut from a filler must be added here and the
    // filler shortened by the same width.
    static constexpr Field kFields[] = {
        SYUBOCD, TBAMEI, SEINEN,  KEIROCD,  SANTICD, YUNYUF, TTUMACD, TTBAMEI, THUMACD, THBAMEI, TKYO,
        TOMO,    TDAT,   TDEATHY, RESERVE1, MKDATE,  SNEN2,  SNEN3,   SNEN4,   STNIGE,  STSENKO, STSASI,
        STOIKOM, SSIBA,  SDEAT,   SSYOU,    SSRYO,   SSYAYA, SSOMO,   SSHURYO, SDRYO,   SDYAYA,  SDOMO,
        SDHURYO, SHRYO,  SHYAYA,  SHOMO,    SHHURYO, SSK10,  SSK12,   SSK14,   SSK16,   SSK18,   SSK20,
        SSK22,   SSK36,  SDK10,   SDK12,    SDK14,   SDK16,  SDK18,   SDK20,   SDK22,   SDK36,   RESERVE2};
    static_assert(qv::covers(kFields, kSize));
};

inline constexpr RecordLayout kSire = describe<Sire>(1, "sire");

// The 55 fields less the two fillers; a column added to the record must be counted here too.
static_assert(layout_ok(kSire) && column_count(kSire) == 53);

} // namespace qv::store::layout

#endif
