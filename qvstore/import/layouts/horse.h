// Horse data files (kinds 0 and 9: one file, two imports), 5166 bytes a
// horse: the horse with its family, totals and prizes -> QVHORSE, QVHORSEFM
// and the name lists (kind 0); its last five runs -> QVSEI2 (kind 9).
// Stored data files depend on these offsets.
#ifndef QVSTORE_LAYOUTS_HORSE_H
#define QVSTORE_LAYOUTS_HORSE_H

#include "qvstore/import/layouts/layout.h"
#include "qvstore/import/layouts/result.h"

#include <array>
#include <iterator>

namespace qv::store::layout {

// ---- The horse (kind 0) -----------------------------------------------------
// A prize amount has 10 digits: its first 7 are SYOKIN (and the like), its
// last 3 SYOKIN3.
inline constexpr std::array<Field, 92> kHorseFields{{
    {"UMACD", 0, 7, Conv::Text},
    {"KBAMEI", 7, 30, Conv::Trim},
    {"OLDBAMEI", 37, 40, Conv::TrimNull},
    {"SEINEN", 77, 8, Conv::Int},
    {"KEIROCD", 85, 2, Conv::Text},
    {"BKESYCD", 87, 2, Conv::Text},
    {"SANTICD", 89, 3, Conv::Text},
    {"UMAKICD", 92, 2, Conv::Text},
    {"SEIBET", 94, 1, Conv::Text},
    {"NENREI", 95, 2, Conv::Int},
    {"SYUBOCD", 97, 7, Conv::Text},
    {"FNAME", 104, 34, Conv::TrimNull},
    {"MCODE", 138, 7, Conv::Text},
    {"MNAME", 145, 34, Conv::TrimNull},
    {"MFCODE", 179, 7, Conv::Text},
    {"MFNAME", 186, 34, Conv::TrimNull},
    {"MMCODE", 220, 7, Conv::Text},
    {"MMNAME", 227, 34, Conv::TrimNull},
    // 261..342 not read
    {"BANUSI", 343, 40, Conv::TrimNull},
    {"BBANUSI", 383, 20, Conv::TrimNull},
    // 403..422 not read
    {"SEISAN", 423, 40, Conv::TrimNull},
    {"BSEISAN", 463, 20, Conv::TrimNull},
    // 483..487 not read
    {"BKYUSCD", 488, 5, Conv::Text},
    {"KYUSYA", 493, 32, Conv::TrimNull},
    {"BKYUSYA", 525, 8, Conv::TrimNull},
    {"KYSYOZOK", 533, 2, Conv::Text},
    {"RTMKMM", 535, 1, Conv::Text},
    {"KKYUSYA", 536, 8, Conv::TrimNull},
    {"MASYOF", 544, 1, Conv::Text},
    {"MNEGAHI", 545, 8, Conv::Int},
    {"JIYUU", 553, 6, Conv::Text},
    {"IKISAKI", 559, 10, Conv::TrimNull},
    {"SYOKIN", 569, 7, Conv::Int},
    {"SYOKIN3", 576, 3, Conv::Int},
    {"SSYOKIN", 579, 7, Conv::Int},
    {"SSYOKIN3", 586, 3, Conv::Int},
    {"HSYOKIN", 589, 7, Conv::Int},
    {"HSYOKIN3", 596, 3, Conv::Int},
    {"HSSYOKIN", 599, 7, Conv::Int},
    {"HSSYOKIN3", 606, 3, Conv::Int},
    {"HUKASYO", 609, 7, Conv::Int},
    {"HUKASYO3", 616, 3, Conv::Int},
    {"TKYO", 619, 1, Conv::Text},
    {"OMOKOU", 620, 1, Conv::Text},
    {"DAKOU", 621, 1, Conv::Text},
    {"HOMOKOU", 622, 1, Conv::Text},
    {"HDKOU", 623, 1, Conv::Text},
    {"MKDATE", 624, 8, Conv::Int},
    {"STOTAL1", 632, 3, Conv::Int},
    {"STOTAL2", 635, 3, Conv::Int},
    {"STOTAL3", 638, 3, Conv::Int},
    {"STOTAL4", 641, 3, Conv::Int},
    {"MARUTIT", 644, 12, Conv::Text},
    {"KORYUT", 656, 8, Conv::Text},
    {"TNIGE", 664, 2, Conv::Int},
    {"TSENKO", 666, 2, Conv::Int},
    {"TSASI", 668, 2, Conv::Int},
    {"TOIKOM", 670, 2, Conv::Int},
    // Placing counts (1st, 2nd, 3rd, others) as four 2-digit numbers:
    // turf right and left, dirt right and left, straight, jumps.
    {"SRTOTAL", 672, 8, Conv::Text},
    {"SLTOTAL", 680, 8, Conv::Text},
    {"DRTOTAL", 688, 8, Conv::Text},
    {"DLTOTAL", 696, 8, Conv::Text},
    {"TTOTAL", 704, 8, Conv::Text},
    {"HTOTAL", 712, 8, Conv::Text},
    // By surface (turf, dirt, jumps) and going (good to heavy).
    {"SRYO", 720, 8, Conv::Text},
    {"SYAYA", 728, 8, Conv::Text},
    {"SOMO", 736, 8, Conv::Text},
    {"SHURYO", 744, 8, Conv::Text},
    {"DRYO", 752, 8, Conv::Text},
    {"DYAYA", 760, 8, Conv::Text},
    {"DOMO", 768, 8, Conv::Text},
    {"DHURYO", 776, 8, Conv::Text},
    {"HRYO", 784, 8, Conv::Text},
    {"HYAYA", 792, 8, Conv::Text},
    {"HOMO", 800, 8, Conv::Text},
    {"HHURYO", 808, 8, Conv::Text},
    // By distance band, turf then dirt.
    {"SK10", 816, 8, Conv::Text},
    {"SK12", 824, 8, Conv::Text},
    {"SK14", 832, 8, Conv::Text},
    {"SK16", 840, 8, Conv::Text},
    {"SK18", 848, 8, Conv::Text},
    {"SK20", 856, 8, Conv::Text},
    {"SK22", 864, 8, Conv::Text},
    {"SK36", 872, 8, Conv::Text},
    {"DK10", 880, 8, Conv::Text},
    {"DK12", 888, 8, Conv::Text},
    {"DK14", 896, 8, Conv::Text},
    {"DK16", 904, 8, Conv::Text},
    {"DK18", 912, 8, Conv::Text},
    {"DK20", 920, 8, Conv::Text},
    {"DK22", 928, 8, Conv::Text},
    {"DK36", 936, 8, Conv::Text},
    // 944..1063 not read; 1064..4013 the past runs; 4014..5165 not read
}};

// ---- A past run (kind 9), 590 bytes: one row of QVSEI2 ---------------------
// Begins as a race result (kind 4) does: the race key block and the race's
// conditions up to its distance, at the same offsets. The race code is its
// place, date and race number, NEGAHI its date (filled by the importer: it
// shares the bytes of NE, GA and HI).
inline constexpr int kRaceHeadFields = 32; // BASYOCD .. KYORI of kRaceResultFields

inline constexpr std::array<Field, 72> kPastRunOwnFields{{
    {"TOSU", 123, 2, Conv::Int},
    {"TRITOS", 125, 2, Conv::Int},
    {"PACE", 127, 1, Conv::Text},
    {"TENKI", 128, 1, Conv::Text},
    {"BABA", 129, 1, Conv::Text},
    {"SEED", 130, 1, Conv::Text},
    {"KBASYO", 131, 20, Conv::TrimNull},
    {"WAKBAN", 151, 1, Conv::Int},
    {"UMABAN", 152, 2, Conv::Int},
    {"GATE", 154, 2, Conv::Int},
    {"UMAKICD", 156, 2, Conv::Text},
    {"SEIBET", 158, 1, Conv::Text},
    {"NENREI", 159, 2, Conv::Int},
    {"BANUSI", 161, 40, Conv::TrimNull},
    {"BBANUSI", 201, 20, Conv::TrimNull},
    // 221..240 not read
    {"BLINK", 241, 1, Conv::Text},
    {"KINRYO", 242, 3, Conv::Int},
    {"BATAI", 245, 3, Conv::Int},
    {"ZOUGEN", 248, 3, Conv::Text},
    {"SPSISU", 251, 3, Conv::Int},
    {"BKISYCD", 254, 5, Conv::Text},
    {"KISYU", 259, 32, Conv::TrimNull},
    {"BKISYU", 291, 8, Conv::TrimNull},
    {"TOUZAI", 299, 1, Conv::Text},
    {"KISYOZOK", 300, 2, Conv::Text},
    {"BKKYUSCD", 302, 5, Conv::Text},
    {"MINARAI", 307, 1, Conv::Text},
    {"KAWARIF", 308, 1, Conv::Text},
    {"BKYUSCD", 309, 5, Conv::Text},
    {"KYUSYA", 314, 32, Conv::TrimNull},
    {"BKYUSYA", 346, 8, Conv::TrimNull},
    {"KYSYOZOK", 354, 2, Conv::Text},
    {"RTMKMM", 356, 1, Conv::Text},
    {"BYOSO", 357, 1, Conv::Text},
    {"YOSO", 358, 1, Conv::Text},
    {"NINKI", 359, 2, Conv::Int},
    {"ODDS", 361, 5, Conv::Text},
    {"CYAKJUN", 366, 2, Conv::Text},
    {"CYAKFUK", 368, 2, Conv::Text},
    {"NYUCYAK", 370, 2, Conv::Text},
    {"TKESIF", 372, 1, Conv::Text},
    {"RECNIN", 373, 1, Conv::Text},
    {"KTIME", 374, 4, Conv::Text},
    {"CYAKUS1", 378, 2, Conv::Text},
    {"CYAKUS2", 380, 1, Conv::Text},
    {"TIMESA", 381, 3, Conv::Text},
    {"UZENH3", 384, 3, Conv::Text},
    {"UKOUH3", 387, 3, Conv::Text},
    {"TUKA1", 390, 2, Conv::Int},
    {"TUKA2", 392, 2, Conv::Int},
    {"TUKA3", 394, 2, Conv::Int},
    {"TUKA4", 396, 2, Conv::Int},
    {"ITID4", 398, 1, Conv::Text},
    {"TKKFLG", 399, 1, Conv::Text},
    {"TKKSKYCD", 400, 8, Conv::Text},
    {"TKNEGAHI", 408, 8, Conv::Int},
    {"TKBASYO", 416, 6, Conv::Text},
    {"TKCOURSE", 422, 2, Conv::Text},
    {"TKBABA", 424, 2, Conv::Text},
    {"TK8F", 426, 6, Conv::Text},
    {"TK7F", 432, 6, Conv::Text},
    {"TK6F", 438, 6, Conv::Text},
    {"TK5F", 444, 6, Conv::Text},
    {"TK4F", 450, 6, Conv::Text},
    {"TK3F", 456, 6, Conv::Text},
    {"TK1F", 462, 6, Conv::Text},
    {"TKNANBU", 468, 1, Conv::Text},
    {"TKASIRO", 469, 6, Conv::Text},
    {"TKYAJIR", 475, 1, Conv::Text},
    {"TKZF", 476, 40, Conv::TrimNull},
    {"BM1OR2", 516, 30, Conv::TrimNull},
    {"BM1OR2TIME", 546, 4, Conv::TrimNull},
    // 550..589 not read
}};

inline constexpr auto kPastRunFields = [] {
    std::array<Field, kRaceHeadFields + kPastRunOwnFields.size()> out{};
    for (int i = 0; i < kRaceHeadFields; ++i)
        out[static_cast<std::size_t>(i)] = kRaceResultFields[static_cast<std::size_t>(i)];
    for (std::size_t i = 0; i < kPastRunOwnFields.size(); ++i)
        out[kRaceHeadFields + i] = kPastRunOwnFields[i];
    return out;
}();
static_assert(kPastRunFields[kRaceHeadFields - 1].name == "KYORI" && kPastRunFields[kRaceHeadFields - 1].off == 119);

inline constexpr int kPastRunSize = 590;
inline constexpr int kPastRunCount = 5;

inline constexpr std::array<Block, 1> kHorseBlocks{{
    {"past_run", 1064, kPastRunSize, kPastRunCount, false, kPastRunFields},
}};

inline constexpr RecordLayout kHorse{0,           "horse (kind 0; its past runs kind 9)", 5166, false, kHorseFields,
                                     kHorseBlocks};

// One past run as a record of its own, for the parameter record of kind 9.
inline constexpr RecordLayout kPastRun{9, "past run", kPastRunSize, true, kPastRunFields};

// ---- QVHORSEFM: the family columns of the horse, names cut but never NULL ----
inline constexpr auto kHorseFamilyFields = [] {
    constexpr std::string_view kNames[] = {"UMACD",  "SYUBOCD", "FNAME",  "MCODE", "MNAME", "MFCODE",
                                           "MFNAME", "MMCODE",  "MMNAME", "TKYO",  "MKDATE"};
    std::array<Field, std::size(kNames)> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        for (const Field &f : kHorseFields)
            if (f.name == kNames[i])
                out[i] = f;
        if (out[i].conv == Conv::TrimNull)
            out[i].conv = Conv::Trim;
    }
    return out;
}();

inline constexpr RecordLayout kHorseFamily{0, "horse family", 5166, false, kHorseFamilyFields};

// The record bytes kind 9 copies into every past-run row besides its block.
namespace horse {
inline constexpr int kCode = 0, kCodeWidth = 7;
inline constexpr int kName = 7, kNameWidth = 30;
inline constexpr int kSire = 97, kSireWidth = 7;
inline constexpr int kDam = 138, kDamName = 145, kDamNameWidth = 34;
inline constexpr int kOwner = 343, kOwnerWidth = 40;
inline constexpr int kBreeder = 423, kBreederWidth = 40;
inline constexpr int kMkdate = 624;
} // namespace horse

// QVHORSE holds the 92 columns of the record, QVHORSEFM 11 of them; a
// QVSEI2 row of a past run DATAFLG, RACECD, UMACD, KBAMEI, SYUBOCD, MKDATE,
// NEGAHI and the 104 columns of its block (111 of the table's 115).
static_assert(layout_ok(kHorse) && column_count(kHorse) == 92);
static_assert(layout_ok(kPastRun) && column_count(kPastRun) == 104);
static_assert(layout_ok(kHorseFamily) && column_count(kHorseFamily) == 11);
static_assert(offset_of(kHorse, "MKDATE") == horse::kMkdate && offset_of(kHorse, "SYUBOCD") == horse::kSire &&
              offset_of(kHorse, "KBAMEI") == horse::kName && offset_of(kHorse, "MCODE") == horse::kDam &&
              offset_of(kHorse, "MNAME") == horse::kDamName && offset_of(kHorse, "BANUSI") == horse::kOwner &&
              offset_of(kHorse, "SEISAN") == horse::kBreeder);
static_assert(offset_of(kHorse, "DK36") + 8 + 120 == 1064);
static_assert(kHorseBlocks[0].off + kPastRunCount * kPastRunSize == 4014);
static_assert(offset_of(kPastRun, "BM1OR2TIME") == 546);

} // namespace qv::store::layout

#endif
