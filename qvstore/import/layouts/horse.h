// Horse data files (kinds 0 and 9: one file, two imports), 5166 bytes a
// horse: the horse with its family, totals and prizes -> QVHORSE, QVHORSEFM
// and the name lists (kind 0); its last five runs -> QVSEI2 (kind 9).
// Stored data files depend on these offsets.
#ifndef QVSTORE_LAYOUTS_HORSE_H
#define QVSTORE_LAYOUTS_HORSE_H

#include "qvstore/import/layouts/layout.h"
#include "qvstore/import/layouts/result.h"

#include <array>

namespace qv::store::layout {

// ---- A past run (kind 9), 590 bytes: one row of QVSEI2 ---------------------
// Begins as a race result (kind 4) does (RaceHead), at the same offsets. The
// race code is its place, date and race number, NEGAHI its date.
struct PastRun : RaceHead {
    // This is the stride between runs inside the horse record as well as the size of a run on its
    // own: blocks_of divides the width of Horse::PAST_RUNS by it to get the number of runs.
    static constexpr int kSize = 590;
    // First field after the inherited head, which ends at byte 123. Offsets here count from the
    // start of the run, not of the horse: for the first run of a horse record this field stands at
    // 1064 + 123 = 1187, for the second at 1187 + 590 = 1777.
    static constexpr Field TOSU{"TOSU", 123, 2, Conv::Int};
    static constexpr Field TRITOS{"TRITOS", 125, 2, Conv::Int};
    static constexpr Field PACE{"PACE", 127, 1, Conv::Text};
    static constexpr Field TENKI{"TENKI", 128, 1, Conv::Text};
    static constexpr Field BABA{"BABA", 129, 1, Conv::Text};
    static constexpr Field SEED{"SEED", 130, 1, Conv::Text};
    // Twenty blanks here become SQL NULL, while the one-byte Text fields before it keep a blank as
    // a blank.
    static constexpr Field KBASYO{"KBASYO", 131, 20, Conv::TrimNull};
    // As an Int column a blank gives 0, so the stored value cannot tell a blank field from a
    // written zero.
    static constexpr Field WAKBAN{"WAKBAN", 151, 1, Conv::Int};
    static constexpr Field UMABAN{"UMABAN", 152, 2, Conv::Int};
    static constexpr Field GATE{"GATE", 154, 2, Conv::Int};
    static constexpr Field UMAKICD{"UMAKICD", 156, 2, Conv::Text};
    static constexpr Field SEIBET{"SEIBET", 158, 1, Conv::Text};
    static constexpr Field NENREI{"NENREI", 159, 2, Conv::Int};
    static constexpr Field BANUSI{"BANUSI", 161, 40, Conv::TrimNull};
    static constexpr Field BBANUSI{"BBANUSI", 201, 20, Conv::TrimNull};
    // Filler keeps the bytes 221 to 240 accounted for, which covers() needs. A column carved out
    // of them must leave the widths adding up to 20, and it also raises the column count asserted
    // below.
    static constexpr Field RESERVE1{"RESERVE1", 221, 20, Conv::Filler};
    static constexpr Field BLINK{"BLINK", 241, 1, Conv::Text};
    static constexpr Field KINRYO{"KINRYO", 242, 3, Conv::Int};
    static constexpr Field BATAI{"BATAI", 245, 3, Conv::Int};
    // Kept as three bytes of text, unlike BATAI before it: blanks and leading zeros survive, and a
    // blank does not turn into 0.
    static constexpr Field ZOUGEN{"ZOUGEN", 248, 3, Conv::Text};
    static constexpr Field SPSISU{"SPSISU", 251, 3, Conv::Int};
    static constexpr Field BKISYCD{"BKISYCD", 254, 5, Conv::Text};
    static constexpr Field KISYU{"KISYU", 259, 32, Conv::TrimNull};
    static constexpr Field BKISYU{"BKISYU", 291, 8, Conv::TrimNull};
    static constexpr Field TOUZAI{"TOUZAI", 299, 1, Conv::Text};
    static constexpr Field KISYOZOK{"KISYOZOK", 300, 2, Conv::Text};
    static constexpr Field BKKYUSCD{"BKKYUSCD", 302, 5, Conv::Text};
    static constexpr Field MINARAI{"MINARAI", 307, 1, Conv::Text};
    static constexpr Field KAWARIF{"KAWARIF", 308, 1, Conv::Text};
    static constexpr Field BKYUSCD{"BKYUSCD", 309, 5, Conv::Text};
    static constexpr Field KYUSYA{"KYUSYA", 314, 32, Conv::TrimNull};
    static constexpr Field BKYUSYA{"BKYUSYA", 346, 8, Conv::TrimNull};
    static constexpr Field KYSYOZOK{"KYSYOZOK", 354, 2, Conv::Text};
    static constexpr Field RTMKMM{"RTMKMM", 356, 1, Conv::Text};
    static constexpr Field BYOSO{"BYOSO", 357, 1, Conv::Text};
    static constexpr Field YOSO{"YOSO", 358, 1, Conv::Text};
    static constexpr Field NINKI{"NINKI", 359, 2, Conv::Int};
    // Text, so the column holds the five bytes as written, leading zeros included; whoever
    // calculates with it has to convert it first.
    static constexpr Field ODDS{"ODDS", 361, 5, Conv::Text};
    static constexpr Field CYAKJUN{"CYAKJUN", 366, 2, Conv::Text};
    static constexpr Field CYAKFUK{"CYAKFUK", 368, 2, Conv::Text};
    static constexpr Field NYUCYAK{"NYUCYAK", 370, 2, Conv::Text};
    static constexpr Field TKESIF{"TKESIF", 372, 1, Conv::Text};
    static constexpr Field RECNIN{"RECNIN", 373, 1, Conv::Text};
    // Four bytes of text with blanks kept. BM1OR2TIME has the same width but is trimmed and
    // becomes NULL when blank, so the two columns need different tests for a missing value.
    static constexpr Field KTIME{"KTIME", 374, 4, Conv::Text};
    static constexpr Field CYAKUS1{"CYAKUS1", 378, 2, Conv::Text};
    static constexpr Field CYAKUS2{"CYAKUS2", 380, 1, Conv::Text};
    static constexpr Field TIMESA{"TIMESA", 381, 3, Conv::Text};
    static constexpr Field UZENH3{"UZENH3", 384, 3, Conv::Text};
    static constexpr Field UKOUH3{"UKOUH3", 387, 3, Conv::Text};
    // TUKA1 to TUKA4 are four separate two-digit numbers, at 390, 392, 394 and 396; a blank one is
    // stored as 0, not NULL.
    static constexpr Field TUKA1{"TUKA1", 390, 2, Conv::Int};
    static constexpr Field TUKA2{"TUKA2", 392, 2, Conv::Int};
    static constexpr Field TUKA3{"TUKA3", 394, 2, Conv::Int};
    static constexpr Field TUKA4{"TUKA4", 396, 2, Conv::Int};
    static constexpr Field ITID4{"ITID4", 398, 1, Conv::Text};
    static constexpr Field TKKFLG{"TKKFLG", 399, 1, Conv::Text};
    static constexpr Field TKKSKYCD{"TKKSKYCD", 400, 8, Conv::Text};
    // The one number among the TK fields: when its eight bytes are blank the column gets 0, while
    // its Text neighbours keep their blanks.
    static constexpr Field TKNEGAHI{"TKNEGAHI", 408, 8, Conv::Int};
    static constexpr Field TKBASYO{"TKBASYO", 416, 6, Conv::Text};
    static constexpr Field TKCOURSE{"TKCOURSE", 422, 2, Conv::Text};
    static constexpr Field TKBABA{"TKBABA", 424, 2, Conv::Text};
    // Seven fields of six bytes follow one another from here, TK8F to TK1F, and end at 426 + 7 * 6
    // = 468, where TKNANBU starts. The names step from TK3F to TK1F without a gap in the bytes.
    static constexpr Field TK8F{"TK8F", 426, 6, Conv::Text};
    static constexpr Field TK7F{"TK7F", 432, 6, Conv::Text};
    static constexpr Field TK6F{"TK6F", 438, 6, Conv::Text};
    static constexpr Field TK5F{"TK5F", 444, 6, Conv::Text};
    static constexpr Field TK4F{"TK4F", 450, 6, Conv::Text};
    static constexpr Field TK3F{"TK3F", 456, 6, Conv::Text};
    static constexpr Field TK1F{"TK1F", 462, 6, Conv::Text};
    static constexpr Field TKNANBU{"TKNANBU", 468, 1, Conv::Text};
    static constexpr Field TKASIRO{"TKASIRO", 469, 6, Conv::Text};
    static constexpr Field TKYAJIR{"TKYAJIR", 475, 1, Conv::Text};
    static constexpr Field TKZF{"TKZF", 476, 40, Conv::TrimNull};
    static constexpr Field BM1OR2{"BM1OR2", 516, 30, Conv::TrimNull};
    static constexpr Field BM1OR2TIME{"BM1OR2TIME", 546, 4, Conv::TrimNull};
    // Closes the run: 550 + 40 = 590. If it were shorter, the next run would still start 590 bytes
    // on, but covers() would no longer hold.
    static constexpr Field RESERVE2{"RESERVE2", 550, 40, Conv::Filler};
    static constexpr Field kFields[] = {
        BASYOCD,  YEAR,     KAI,     KAISAI,   RACE,     NE,      GA,         HI,      YOUBI,   KOURYU,  CYUTI,
        IPNTOK,   HIRSYO,   JUKAIS,  TOKU15,   TOKU7,    GRADE,   BEBAHNCD,   BEBAHN,  JYOHUK1, JYOHUK2, NSEIGEN,
        JYONS,    JYOKEN1,  KUMI1,   IJYOIKA,  JYOKEN2,  KUMI2,   SHIBADA,    USA,     UTISOTO, COURSE,  KYORI,
        TOSU,     TRITOS,   PACE,    TENKI,    BABA,     SEED,    KBASYO,     WAKBAN,  UMABAN,  GATE,    UMAKICD,
        SEIBET,   NENREI,   BANUSI,  BBANUSI,  RESERVE1, BLINK,   KINRYO,     BATAI,   ZOUGEN,  SPSISU,  BKISYCD,
        KISYU,    BKISYU,   TOUZAI,  KISYOZOK, BKKYUSCD, MINARAI, KAWARIF,    BKYUSCD, KYUSYA,  BKYUSYA, KYSYOZOK,
        RTMKMM,   BYOSO,    YOSO,    NINKI,    ODDS,     CYAKJUN, CYAKFUK,    NYUCYAK, TKESIF,  RECNIN,  KTIME,
        CYAKUS1,  CYAKUS2,  TIMESA,  UZENH3,   UKOUH3,   TUKA1,   TUKA2,      TUKA3,   TUKA4,   ITID4,   TKKFLG,
        TKKSKYCD, TKNEGAHI, TKBASYO, TKCOURSE, TKBABA,   TK8F,    TK7F,       TK6F,    TK5F,    TK4F,    TK3F,
        TK1F,     TKNANBU,  TKASIRO, TKYAJIR,  TKZF,     BM1OR2,  BM1OR2TIME, RESERVE2};
    // Changing one width means moving every later offset or taking the difference from a filler;
    // otherwise the table leaves a gap or an overlap and the build stops here.
    static_assert(qv::covers(kFields, kSize));
};

// ---- The horse (kind 0) -----------------------------------------------------
// A prize amount has 10 digits: its first 7 are SYOKIN (and the like), its
// last 3 SYOKIN3. Placing counts (1st, 2nd, 3rd, others) are four 2-digit
// numbers: SRTOTAL to HTOTAL turf right and left, dirt right and left,
// straight, jumps; SRYO to HHURYO by surface (turf, dirt, jumps) and going
// (good to heavy); SK10 to DK36 by distance band, turf then dirt.
struct Horse {
    // Has to equal the record size listed for both kind 0 and kind 9 in kKindSizes, since both
    // kinds map to kHorse and sizes_agree() compares them at compile time.
    static constexpr int kSize = 5166;
    // Sets the width of PAST_RUNS. A sixth run would take 590 bytes from RESERVE5, which would
    // then start at 4604 and be 562 wide.
    static constexpr int kPastRuns = 5;
    // The horse's key also goes into QVHORSEFM and into each QVSEI2 row. A past run has no such
    // field of its own, so the importer of kind 9 needs the outer record as well as the block.
    static constexpr Field UMACD{"UMACD", 0, 7, Conv::Text};
    // Trim, not TrimNull: a blank name is stored as an empty text, whereas a blank OLDBAMEI is
    // stored as NULL.
    static constexpr Field KBAMEI{"KBAMEI", 7, 30, Conv::Trim};
    static constexpr Field OLDBAMEI{"OLDBAMEI", 37, 40, Conv::TrimNull};
    static constexpr Field SEINEN{"SEINEN", 77, 8, Conv::Int};
    // KEIROCD, BKESYCD, SANTICD and UMAKICD are as wide as the codes of the code-master kinds 20,
    // 21, 22 and 19 (2, 2, 3 and 2 characters). Text keeps leading zeros, so the values can match
    // those key columns; a width changed on one side alone would break the match.
    static constexpr Field KEIROCD{"KEIROCD", 85, 2, Conv::Text};
    static constexpr Field BKESYCD{"BKESYCD", 87, 2, Conv::Text};
    static constexpr Field SANTICD{"SANTICD", 89, 3, Conv::Text};
    static constexpr Field UMAKICD{"UMAKICD", 92, 2, Conv::Text};
    static constexpr Field SEIBET{"SEIBET", 94, 1, Conv::Text};
    static constexpr Field NENREI{"NENREI", 95, 2, Conv::Int};
    // Four pairs of a 7-byte code and a 34-byte name start here, 41 bytes apart: 97, 138, 179 and
    // 220. All eight fields go to QVHORSEFM too.
    static constexpr Field SYUBOCD{"SYUBOCD", 97, 7, Conv::Text};
    // NULL when blank in QVHORSE; kHorseFamilyFields changes the conversion of its own copy, so
    // QVHORSEFM gets an empty text from the same bytes.
    static constexpr Field FNAME{"FNAME", 104, 34, Conv::TrimNull};
    static constexpr Field MCODE{"MCODE", 138, 7, Conv::Text};
    static constexpr Field MNAME{"MNAME", 145, 34, Conv::TrimNull};
    static constexpr Field MFCODE{"MFCODE", 179, 7, Conv::Text};
    static constexpr Field MFNAME{"MFNAME", 186, 34, Conv::TrimNull};
    static constexpr Field MMCODE{"MMCODE", 220, 7, Conv::Text};
    static constexpr Field MMNAME{"MMNAME", 227, 34, Conv::TrimNull};
    static constexpr Field RESERVE1{"RESERVE1", 261, 82, Conv::Filler};
    static constexpr Field BANUSI{"BANUSI", 343, 40, Conv::TrimNull};
    static constexpr Field BBANUSI{"BBANUSI", 383, 20, Conv::TrimNull};
    static constexpr Field RESERVE2{"RESERVE2", 403, 20, Conv::Filler};
    static constexpr Field SEISAN{"SEISAN", 423, 40, Conv::TrimNull};
    static constexpr Field BSEISAN{"BSEISAN", 463, 20, Conv::TrimNull};
    static constexpr Field RESERVE3{"RESERVE3", 483, 5, Conv::Filler};
    static constexpr Field BKYUSCD{"BKYUSCD", 488, 5, Conv::Text};
    static constexpr Field KYUSYA{"KYUSYA", 493, 32, Conv::TrimNull};
    static constexpr Field BKYUSYA{"BKYUSYA", 525, 8, Conv::TrimNull};
    static constexpr Field KYSYOZOK{"KYSYOZOK", 533, 2, Conv::Text};
    static constexpr Field RTMKMM{"RTMKMM", 535, 1, Conv::Text};
    static constexpr Field KKYUSYA{"KKYUSYA", 536, 8, Conv::TrimNull};
    static constexpr Field MASYOF{"MASYOF", 544, 1, Conv::Text};
    // A blank date is stored as 0, since Int has no NULL; the same holds for SEINEN and MKDATE.
    static constexpr Field MNEGAHI{"MNEGAHI", 545, 8, Conv::Int};
    static constexpr Field JIYUU{"JIYUU", 553, 6, Conv::Text};
    static constexpr Field IKISAKI{"IKISAKI", 559, 10, Conv::TrimNull};
    // The ten digits 0001234500 give SYOKIN 1234 and SYOKIN3 500, so the whole amount is 1234 *
    // 1000 + 500 = 1234500. Neither column is the amount by itself. Five such pairs fill the bytes
    // 569 to 618.
    static constexpr Field SYOKIN{"SYOKIN", 569, 7, Conv::Int};
    static constexpr Field SYOKIN3{"SYOKIN3", 576, 3, Conv::Int};
    static constexpr Field SSYOKIN{"SSYOKIN", 579, 7, Conv::Int};
    static constexpr Field SSYOKIN3{"SSYOKIN3", 586, 3, Conv::Int};
    static constexpr Field HSYOKIN{"HSYOKIN", 589, 7, Conv::Int};
    static constexpr Field HSYOKIN3{"HSYOKIN3", 596, 3, Conv::Int};
    static constexpr Field HSSYOKIN{"HSSYOKIN", 599, 7, Conv::Int};
    static constexpr Field HSSYOKIN3{"HSSYOKIN3", 606, 3, Conv::Int};
    static constexpr Field HUKASYO{"HUKASYO", 609, 7, Conv::Int};
    static constexpr Field HUKASYO3{"HUKASYO3", 616, 3, Conv::Int};
    static constexpr Field TKYO{"TKYO", 619, 1, Conv::Text};
    static constexpr Field OMOKOU{"OMOKOU", 620, 1, Conv::Text};
    static constexpr Field DAKOU{"DAKOU", 621, 1, Conv::Text};
    static constexpr Field HOMOKOU{"HOMOKOU", 622, 1, Conv::Text};
    static constexpr Field HDKOU{"HDKOU", 623, 1, Conv::Text};
    static constexpr Field MKDATE{"MKDATE", 624, 8, Conv::Int};
    // These four counts have three digits and a column each, unlike the 8-byte fields from SRTOTAL
    // on, which pack four two-digit counts into one text column.
    static constexpr Field STOTAL1{"STOTAL1", 632, 3, Conv::Int};
    static constexpr Field STOTAL2{"STOTAL2", 635, 3, Conv::Int};
    static constexpr Field STOTAL3{"STOTAL3", 638, 3, Conv::Int};
    static constexpr Field STOTAL4{"STOTAL4", 641, 3, Conv::Int};
    static constexpr Field MARUTIT{"MARUTIT", 644, 12, Conv::Text};
    static constexpr Field KORYUT{"KORYUT", 656, 8, Conv::Text};
    static constexpr Field TNIGE{"TNIGE", 664, 2, Conv::Int};
    static constexpr Field TSENKO{"TSENKO", 666, 2, Conv::Int};
    static constexpr Field TSASI{"TSASI", 668, 2, Conv::Int};
    static constexpr Field TOIKOM{"TOIKOM", 670, 2, Conv::Int};
    // The text 03020105 reads as 3 firsts, 2 seconds, 1 third and 5 others. It stays Text because
    // the counts are found by position: read as a number it would lose its leading zero and every
    // pair would shift. Two digits limit each count to 99.
    static constexpr Field SRTOTAL{"SRTOTAL", 672, 8, Conv::Text};
    static constexpr Field SLTOTAL{"SLTOTAL", 680, 8, Conv::Text};
    static constexpr Field DRTOTAL{"DRTOTAL", 688, 8, Conv::Text};
    static constexpr Field DLTOTAL{"DLTOTAL", 696, 8, Conv::Text};
    static constexpr Field TTOTAL{"TTOTAL", 704, 8, Conv::Text};
    static constexpr Field HTOTAL{"HTOTAL", 712, 8, Conv::Text};
    // Twelve fields in a grid: a surface is 32 bytes further on, a going 8. HOMO, third surface
    // and third going, is at 720 + 2 * 32 + 2 * 8 = 800.
    static constexpr Field SRYO{"SRYO", 720, 8, Conv::Text};
    static constexpr Field SYAYA{"SYAYA", 728, 8, Conv::Text};
    static constexpr Field SOMO{"SOMO", 736, 8, Conv::Text};
    static constexpr Field SHURYO{"SHURYO", 744, 8, Conv::Text};
    static constexpr Field DRYO{"DRYO", 752, 8, Conv::Text};
    static constexpr Field DYAYA{"DYAYA", 760, 8, Conv::Text};
    static constexpr Field DOMO{"DOMO", 768, 8, Conv::Text};
    static constexpr Field DHURYO{"DHURYO", 776, 8, Conv::Text};
    static constexpr Field HRYO{"HRYO", 784, 8, Conv::Text};
    static constexpr Field HYAYA{"HYAYA", 792, 8, Conv::Text};
    static constexpr Field HOMO{"HOMO", 800, 8, Conv::Text};
    static constexpr Field HHURYO{"HHURYO", 808, 8, Conv::Text};
    // Eight turf bands, then the same eight for dirt 64 bytes later: SK16 at 840, DK16 at 904.
    static constexpr Field SK10{"SK10", 816, 8, Conv::Text};
    static constexpr Field SK12{"SK12", 824, 8, Conv::Text};
    static constexpr Field SK14{"SK14", 832, 8, Conv::Text};
    static constexpr Field SK16{"SK16", 840, 8, Conv::Text};
    static constexpr Field SK18{"SK18", 848, 8, Conv::Text};
    static constexpr Field SK20{"SK20", 856, 8, Conv::Text};
    static constexpr Field SK22{"SK22", 864, 8, Conv::Text};
    static constexpr Field SK36{"SK36", 872, 8, Conv::Text};
    static constexpr Field DK10{"DK10", 880, 8, Conv::Text};
    static constexpr Field DK12{"DK12", 888, 8, Conv::Text};
    static constexpr Field DK14{"DK14", 896, 8, Conv::Text};
    static constexpr Field DK16{"DK16", 904, 8, Conv::Text};
    static constexpr Field DK18{"DK18", 912, 8, Conv::Text};
    static constexpr Field DK20{"DK20", 920, 8, Conv::Text};
    static constexpr Field DK22{"DK22", 928, 8, Conv::Text};
    static constexpr Field DK36{"DK36", 936, 8, Conv::Text};
    static constexpr Field RESERVE4{"RESERVE4", 944, 120, Conv::Filler};
    // Not a column itself: the field only reserves 5 * 590 = 2950 bytes, 1064 to 4013. layout_ok()
    // demands that the block run in kBlocks fill exactly this field.
    static constexpr Field PAST_RUNS{"past_run", 1064, PastRun::kSize *kPastRuns, Conv::Blocks};
    // Starts where the runs end, 1064 + 2950 = 4014, and fills the record up to 5166. Its numbers
    // are written out, so they must be adapted by hand when PastRun::kSize or kPastRuns changes.
    static constexpr Field RESERVE5{"RESERVE5", 4014, 1152, Conv::Filler};
    static constexpr Field kFields[] = {
        UMACD,    KBAMEI,  OLDBAMEI, SEINEN,  KEIROCD, BKESYCD,  SANTICD,  UMAKICD,  SEIBET,    NENREI,    SYUBOCD,
        FNAME,    MCODE,   MNAME,    MFCODE,  MFNAME,  MMCODE,   MMNAME,   RESERVE1, BANUSI,    BBANUSI,   RESERVE2,
        SEISAN,   BSEISAN, RESERVE3, BKYUSCD, KYUSYA,  BKYUSYA,  KYSYOZOK, RTMKMM,   KKYUSYA,   MASYOF,    MNEGAHI,
        JIYUU,    IKISAKI, SYOKIN,   SYOKIN3, SSYOKIN, SSYOKIN3, HSYOKIN,  HSYOKIN3, HSSYOKIN,  HSSYOKIN3, HUKASYO,
        HUKASYO3, TKYO,    OMOKOU,   DAKOU,   HOMOKOU, HDKOU,    MKDATE,   STOTAL1,  STOTAL2,   STOTAL3,   STOTAL4,
        MARUTIT,  KORYUT,  TNIGE,    TSENKO,  TSASI,   TOIKOM,   SRTOTAL,  SLTOTAL,  DRTOTAL,   DLTOTAL,   TTOTAL,
        HTOTAL,   SRYO,    SYAYA,    SOMO,    SHURYO,  DRYO,     DYAYA,    DOMO,     DHURYO,    HRYO,      HYAYA,
        HOMO,     HHURYO,  SK10,     SK12,    SK14,    SK16,     SK18,     SK20,     SK22,      SK36,      DK10,
        DK12,     DK14,    DK16,     DK18,    DK20,    DK22,     DK36,     RESERVE4, PAST_RUNS, RESERVE5};
    static_assert(qv::covers(kFields, kSize));
    // The false makes each run a row of its own instead of numbered columns, so column_count()
    // leaves the runs out of the horse's 92. Names are checked per layout, which lets BANUSI and
    // others occur in both; looked up by name in kHorse, BANUSI is the horse's, at 343.
    static constexpr Block kBlocks[] = {blocks_of<PastRun>("past_run", PAST_RUNS, false)};
};

// Carries kind 0 but also serves kind 9 in kKindLayouts. kPastRun cannot stand there in its place:
// its size is 590, while the files of kind 9 have records of 5166 bytes.
inline constexpr RecordLayout kHorse = describe<Horse>(0, "horse (kind 0; its past runs kind 9)");

// One past run as a record of its own, for the parameter record of kind 9.
inline constexpr RecordLayout kPastRun = describe<PastRun>(9, "past run");

// ---- QVHORSEFM: the family columns of the horse, names cut but never NULL ----
inline constexpr auto kHorseFamilyFields = [] {
    // Copies of the horse's fields, at their offsets in the full horse record. The array size is
    // part of the type, so another column means raising the 11 here and in the assertion below.
    std::array<Field, 11> out{Horse::UMACD,  Horse::SYUBOCD, Horse::FNAME,  Horse::MCODE, Horse::MNAME, Horse::MFCODE,
                              Horse::MFNAME, Horse::MMCODE,  Horse::MMNAME, Horse::TKYO,  Horse::MKDATE};
    // Affects the four names FNAME, MNAME, MFNAME and MMNAME. Setting conv alone is enough because
    // both conversions are blank-padded text; a change to or from a digit conversion would also
    // need the padding that the Field constructor derives from conv.
    for (Field &f : out)
        if (f.conv == Conv::TrimNull)
            f.conv = Conv::Trim;
    return out;
}();

// Written out by hand because describe() needs a record type with a kFields table. The size is
// that of the whole horse record, as the offsets refer to it; the fields leave gaps, so covers()
// does not apply and layout_ok() does the checking.
inline constexpr RecordLayout kHorseFamily{0, "horse family", Horse::kSize, false, kHorseFamilyFields, {}, {}};

// QVHORSE holds the 92 columns of the record, QVHORSEFM 11 of them; a
// QVSEI2 row of a past run DATAFLG, RACECD, UMACD, KBAMEI, SYUBOCD, MKDATE,
// NEGAHI and the 104 columns of its block (111 of the table's 115).
static_assert(layout_ok(kHorse) && column_count(kHorse) == 92);
// The fields declared in PastRun itself give 72 columns (74 less two fillers); the other 32 come
// from RaceHead, so a change to the head shows up here as well.
static_assert(layout_ok(kPastRun) && column_count(kPastRun) == 104);
static_assert(layout_ok(kHorseFamily) && column_count(kHorseFamily) == 11);

} // namespace qv::store::layout

#endif
