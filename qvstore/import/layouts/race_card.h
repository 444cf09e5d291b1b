// Race-card data files: race cards 1 (kind 5, per race) and 2 (kind 12, per
// runner), and the special registrations built on them (kinds 14 and 15).
// Stored data files depend on these offsets.
#ifndef QVSTORE_LAYOUTS_RACE_CARD_H
#define QVSTORE_LAYOUTS_RACE_CARD_H

#include "qvstore/import/layouts/layout.h"

namespace qv::store::layout {

// Every record here begins with the race key block (KEY); where its bytes
// fill columns the tables name them, the rest of the block (the meeting year
// at 2) is read through KEY.

// ---- Race card 1 (kind 5), 779 bytes: one race -> QVDEN1 --------------------
// The meeting year also widens QVYEAR; the race date is the calendar date.

// The fields race card 1 and special registration 1 share.
struct RaceCardFields {
    // Overlaps the eight fields from BASYOCD to HI, which split the same bytes 0 to 19. It is
    // therefore kept out of the kFields of race card 1 and special registration 1, where it would
    // cover those bytes twice.
    static constexpr Field KEY = kKeyBlock;
    // Listed so that bytes 2 to 5 are covered, yet it is no column: the count of 59 comes out only
    // without it.
    static constexpr Field YEAR{"year", 2, 4, Conv::Key};
    static constexpr Field BASYOCD{"BASYOCD", 0, 2, Conv::Text};
    static constexpr Field KAI{"KAI", 6, 2, Conv::Text};
    static constexpr Field KAISAI{"KAISAI", 8, 2, Conv::Text};
    static constexpr Field RACE{"RACE", 10, 2, Conv::Text};
    // The race date as three separate integers, 12 to 19, apart from the meeting year at 2.
    static constexpr Field NE{"NE", 12, 4, Conv::Int};
    static constexpr Field GA{"GA", 16, 2, Conv::Int};
    static constexpr Field HI{"HI", 18, 2, Conv::Int};
    static constexpr Field YOUBI{"YOUBI", 20, 2, Conv::Text};
    static constexpr Field CYUTI{"CYUTI", 22, 1, Conv::Text};
    static constexpr Field IPNTOK{"IPNTOK", 23, 1, Conv::Text};
    static constexpr Field HIRSYO{"HIRSYO", 24, 1, Conv::Text};
    static constexpr Field JUKAIS{"JUKAIS", 25, 3, Conv::Int};
    static constexpr Field TOKU15{"TOKU15", 28, 30, Conv::TrimNull};
    static constexpr Field TOKU7{"TOKU7", 58, 14, Conv::TrimNull};
    static constexpr Field GRADE{"GRADE", 72, 1, Conv::Text};
    static constexpr Field BEBAHNCD{"BEBAHNCD", 73, 2, Conv::Text};
    static constexpr Field BEBAHN{"BEBAHN", 75, 18, Conv::TrimNull};
    static constexpr Field JYOHUK1{"JYOHUK1", 93, 2, Conv::Text};
    static constexpr Field JYOHUK2{"JYOHUK2", 95, 2, Conv::Text};
    static constexpr Field NSEIGEN{"NSEIGEN", 97, 1, Conv::Text};
    static constexpr Field JYONS{"JYONS", 98, 1, Conv::Text};
    static constexpr Field JYOKEN1{"JYOKEN1", 99, 5, Conv::Text};
    static constexpr Field SHIBADA{"SHIBADA", 104, 1, Conv::Text};
    static constexpr Field USA{"USA", 105, 1, Conv::Text};
    static constexpr Field UTISOTO{"UTISOTO", 106, 1, Conv::Text};
    static constexpr Field COURSE{"COURSE", 107, 1, Conv::Text};
    static constexpr Field KYORI{"KYORI", 108, 4, Conv::Int};
    // Only the first of the three record groups has a flag before it. The groups share the widths
    // 8, 4, 30, 3 and 8 (53 bytes): 113 to 165 here, then 166 and 221.
    static constexpr Field CRECFLG{"CRECFLG", 112, 1, Conv::Text};
    static constexpr Field CRNEGAHI{"CRNEGAHI", 113, 8, Conv::Int};
    static constexpr Field CRTIME{"CRTIME", 121, 4, Conv::TrimNull};
    static constexpr Field CRKBAMEI{"CRKBAMEI", 125, 30, Conv::TrimNull};
    static constexpr Field CRKINRYO{"CRKINRYO", 155, 3, Conv::Int};
    static constexpr Field CRKISYU{"CRKISYU", 158, 8, Conv::TrimNull};
    // Second record group: the same five fields as from CRNEGAHI, then a 2-byte KRBASYOCD that the
    // first group lacks, 55 bytes in all.
    static constexpr Field KRNEGAHI{"KRNEGAHI", 166, 8, Conv::Int};
    static constexpr Field KRTIME{"KRTIME", 174, 4, Conv::TrimNull};
    static constexpr Field KRKBAMEI{"KRKBAMEI", 178, 30, Conv::TrimNull};
    static constexpr Field KRKINRYO{"KRKINRYO", 208, 3, Conv::Int};
    static constexpr Field KRKISYU{"KRKISYU", 211, 8, Conv::TrimNull};
    static constexpr Field KRBASYOCD{"KRBASYOCD", 219, 2, Conv::Text};
    // Third record group, shaped like the second: each field lies 55 bytes after its KR
    // counterpart, as RRTIME at 229 after KRTIME at 174.
    static constexpr Field RRNEGAHI{"RRNEGAHI", 221, 8, Conv::Int};
    static constexpr Field RRTIME{"RRTIME", 229, 4, Conv::TrimNull};
    static constexpr Field RRKBAMEI{"RRKBAMEI", 233, 30, Conv::TrimNull};
    static constexpr Field RRKINRYO{"RRKINRYO", 263, 3, Conv::Int};
    static constexpr Field RRKISYU{"RRKISYU", 266, 8, Conv::TrimNull};
    static constexpr Field RRBASYOCD{"RRBASYOCD", 274, 2, Conv::Text};
    // Six 9-digit amounts up to HUKASYO, 276 to 329. The largest, 999999999, still fits a signed
    // 32-bit integer.
    static constexpr Field SHOKIN1{"SHOKIN1", 276, 9, Conv::Int};
    static constexpr Field SHOKIN2{"SHOKIN2", 285, 9, Conv::Int};
    static constexpr Field SHOKIN3{"SHOKIN3", 294, 9, Conv::Int};
    static constexpr Field SHOKIN4{"SHOKIN4", 303, 9, Conv::Int};
    static constexpr Field SHOKIN5{"SHOKIN5", 312, 9, Conv::Int};
    static constexpr Field HUKASYO{"HUKASYO", 321, 9, Conv::Int};
    static constexpr Field MAEURIF{"MAEURIF", 330, 1, Conv::Text};
    // Ends at 335. Bytes 336 and 337 are left open here on purpose of the split: each derived
    // struct must fill them, RaceCard with TOSU and SpecialRace with a filler.
    static constexpr Field HASOU{"HASOU", 331, 5, Conv::Text};
    static constexpr Field TRITOS{"TRITOS", 338, 2, Conv::Int};
    static constexpr Field STIMER{"STIMER", 340, 4, Conv::Text};
    static constexpr Field STIMEO{"STIMEO", 344, 4, Conv::Text};
    static constexpr Field PACE{"PACE", 348, 1, Conv::Text};
    // The last shared field; from 357 on the two records differ and each struct declares its own.
    static constexpr Field MKDATE{"MKDATE", 349, 8, Conv::Int};
};

struct RaceCard : RaceCardFields {
    static constexpr int kSize = 779;
    // Two digits, so at most 99; special registrations need the wider field at 357 instead.
    static constexpr Field TOSU{"TOSU", 336, 2, Conv::Int};
    static constexpr Field RESERVE{"RESERVE", 357, 422, Conv::Filler};
    // Shared and own fields merged in offset order, which puts TOSU between HASOU and TRITOS. Of
    // the 61 entries YEAR and RESERVE give no column, leaving 59.
    static constexpr Field kFields[] = {
        BASYOCD, YEAR,      KAI,     KAISAI,   RACE,     NE,       GA,        HI,       YOUBI,   CYUTI,    IPNTOK,
        HIRSYO,  JUKAIS,    TOKU15,  TOKU7,    GRADE,    BEBAHNCD, BEBAHN,    JYOHUK1,  JYOHUK2, NSEIGEN,  JYONS,
        JYOKEN1, SHIBADA,   USA,     UTISOTO,  COURSE,   KYORI,    CRECFLG,   CRNEGAHI, CRTIME,  CRKBAMEI, CRKINRYO,
        CRKISYU, KRNEGAHI,  KRTIME,  KRKBAMEI, KRKINRYO, KRKISYU,  KRBASYOCD, RRNEGAHI, RRTIME,  RRKBAMEI, RRKINRYO,
        RRKISYU, RRBASYOCD, SHOKIN1, SHOKIN2,  SHOKIN3,  SHOKIN4,  SHOKIN5,   HUKASYO,  MAEURIF, HASOU,    TOSU,
        TRITOS,  STIMER,    STIMEO,  PACE,     MKDATE,   RESERVE};
    // The shared struct has a hole and cannot be checked alone, so the check stands here, where
    // TOSU closes it.
    static_assert(qv::covers(kFields, kSize));
};

// The struct's inherited fields count as its own, so the layout is described from RaceCard and
// never from RaceCardFields.
inline constexpr RecordLayout kRaceCard = describe<RaceCard>(5, "race card 1 (per race)");

// ---- Race card 2 (kind 12), 743 bytes: one runner -> QVDEN2 -----------------

// A training note, three of them in a race card 2 and one in a race result 2.
struct Training {
    // Offsets inside a note count from the note's start. In a race card 2, note i (0 to 2) starts
    // at 255 + 117 * i, so TK5F of note 1 is at 372 + 45 = 417.
    static constexpr int kSize = 117;
    static constexpr Field TKKFLG{"TKKFLG", 0, 1, Conv::Text};
    static constexpr Field TKKSKYCD{"TKKSKYCD", 1, 8, Conv::Text};
    static constexpr Field TKNEGAHI{"TKNEGAHI", 9, 8, Conv::Int};
    static constexpr Field TKBASYO{"TKBASYO", 17, 6, Conv::Text};
    static constexpr Field TKCOURSE{"TKCOURSE", 23, 2, Conv::Text};
    static constexpr Field TKBABA{"TKBABA", 25, 2, Conv::Text};
    // Seven 6-character texts, 27 to 68. The names skip from TK3F to TK1F, but the bytes have no
    // gap there.
    static constexpr Field TK8F{"TK8F", 27, 6, Conv::Text};
    static constexpr Field TK7F{"TK7F", 33, 6, Conv::Text};
    static constexpr Field TK6F{"TK6F", 39, 6, Conv::Text};
    static constexpr Field TK5F{"TK5F", 45, 6, Conv::Text};
    static constexpr Field TK4F{"TK4F", 51, 6, Conv::Text};
    static constexpr Field TK3F{"TK3F", 57, 6, Conv::Text};
    static constexpr Field TK1F{"TK1F", 63, 6, Conv::Text};
    static constexpr Field TKNANBU{"TKNANBU", 69, 1, Conv::Text};
    static constexpr Field TKASIRO{"TKASIRO", 70, 6, Conv::Text};
    static constexpr Field TKYAJIR{"TKYAJIR", 76, 1, Conv::Text};
    static constexpr Field TKZF{"TKZF", 77, 40, Conv::TrimNull};
    static constexpr Field kFields[] = {TKKFLG, TKKSKYCD, TKNEGAHI, TKBASYO, TKCOURSE, TKBABA,  TK8F,    TK7F, TK6F,
                                        TK5F,   TK4F,     TK3F,     TK1F,    TKNANBU,  TKASIRO, TKYAJIR, TKZF};
    // The size is also the step from one note to the next: a byte too many would shift the second
    // note by one and the third by two.
    static_assert(qv::covers(kFields, kSize));
};

// The fields race card 2 and special registration 2 share.
struct RunnerCardFields {
    // Here the key block is listed in kFields as one field and gives no column, unlike in race
    // card 1, whose table takes its parts.
    static constexpr Field KEY = kKeyBlock;
    // Ends at 21 and UMACD starts at 25; the three bytes between, bracket and number, are declared
    // by the derived structs because they read them differently.
    static constexpr Field RESERVE1{"RESERVE1", 20, 2, Conv::Filler};
    static constexpr Field UMACD{"UMACD", 25, 7, Conv::Text};
    static constexpr Field KBAMEI{"KBAMEI", 32, 30, Conv::Trim};
    static constexpr Field UMAKICD{"UMAKICD", 62, 2, Conv::Text};
    static constexpr Field SEIBET{"SEIBET", 64, 1, Conv::Text};
    static constexpr Field NENREI{"NENREI", 65, 2, Conv::Int};
    static constexpr Field BANUSI{"BANUSI", 67, 40, Conv::Trim};
    static constexpr Field BBANUSI{"BBANUSI", 107, 20, Conv::Trim};
    static constexpr Field RESERVE2{"RESERVE2", 127, 20, Conv::Filler};
    static constexpr Field BLINK{"BLINK", 147, 1, Conv::Text};
    static constexpr Field KINRYO{"KINRYO", 148, 3, Conv::Int};
    static constexpr Field BKISYCD{"BKISYCD", 151, 5, Conv::Text};
    static constexpr Field KISYU{"KISYU", 156, 32, Conv::Trim};
    static constexpr Field BKISYU{"BKISYU", 188, 8, Conv::Trim};
    static constexpr Field TOUZAI{"TOUZAI", 196, 1, Conv::Text};
    static constexpr Field KISYOZOK{"KISYOZOK", 197, 2, Conv::Text};
    static constexpr Field BKKYUSCD{"BKKYUSCD", 199, 5, Conv::Text};
    static constexpr Field MINARAI{"MINARAI", 204, 1, Conv::Text};
    static constexpr Field KAWARIF{"KAWARIF", 205, 1, Conv::Text};
    static constexpr Field BKYUSCD{"BKYUSCD", 206, 5, Conv::Text};
    static constexpr Field KYUSYA{"KYUSYA", 211, 32, Conv::Trim};
    static constexpr Field BKYUSYA{"BKYUSYA", 243, 8, Conv::Trim};
    static constexpr Field KYSYOZOK{"KYSYOZOK", 251, 2, Conv::Text};
    static constexpr Field RTMKMM{"RTMKMM", 253, 1, Conv::Text};
    static constexpr Field BYOSO{"BYOSO", 254, 1, Conv::Text};
    // One field of 351 bytes, 255 to 605, standing for all three notes; kBlocks tells how it is
    // divided. TKAF follows at 606, so a fourth note would move everything after it.
    static constexpr Field TRAINING{"training", 255, 3 * Training::kSize, Conv::Blocks};
    // The one field in these layouts converted with SqueezeNull, although it is a single
    // character; TKA after it uses TrimNull.
    static constexpr Field TKAF{"TKAF", 606, 1, Conv::SqueezeNull};
    static constexpr Field TKA{"TKA", 607, 86, Conv::TrimNull};
    static constexpr Field MKDATE{"MKDATE", 693, 8, Conv::Int};
    static constexpr Field RESERVE3{"RESERVE3", 701, 4, Conv::Filler};
    static constexpr Field RATING{"RATING", 705, 3, Conv::Text};
    static constexpr Field RESERVE4{"RESERVE4", 708, 35, Conv::Filler};
    // Both runner layouts inherit this, so a field added to Training adds three columns to each of
    // them.
    static constexpr Block kBlocks[] = {blocks_of<Training>("training", TRAINING, true)};
};

struct RaceCardRunner : RunnerCardFields {
    static constexpr int kSize = 743;
    // One digit for the bracket, then two for the number: "712" at 22 is bracket 7, number 12.
    static constexpr Field WAKBAN{"WAKBAN", 22, 1, Conv::Int};
    static constexpr Field UMABAN{"UMABAN", 23, 2, Conv::Int};
    // 35 entries: without the four fillers, KEY and TRAINING 29 are left, and the notes add 3 x 17
    // = 51, which makes the 80 columns.
    static constexpr Field kFields[] = {
        KEY,     RESERVE1, WAKBAN,  UMABAN, UMACD,    KBAMEI, UMAKICD,  SEIBET,   NENREI,   BANUSI,  BBANUSI, RESERVE2,
        BLINK,   KINRYO,   BKISYCD, KISYU,  BKISYU,   TOUZAI, KISYOZOK, BKKYUSCD, MINARAI,  KAWARIF, BKYUSCD, KYUSYA,
        BKYUSYA, KYSYOZOK, RTMKMM,  BYOSO,  TRAINING, TKAF,   TKA,      MKDATE,   RESERVE3, RATING,  RESERVE4};
    static_assert(qv::covers(kFields, kSize));
};

inline constexpr RecordLayout kRaceCardRunner = describe<RaceCardRunner>(12, "race card 2 (per runner)");

// ---- Special registrations 1 (kind 14), 2002 bytes: race card 1 but for ----
// TOSU (3 digits at 357, 336..337 not read); the meeting year and 360..2001
// are not read.
struct SpecialRace : RaceCardFields {
    // RESERVE2 ends at 360 + 1642 = 2002.
    static constexpr int kSize = 2002;
    // Takes the place of race card 1's TOSU so that the bytes between HASOU and TRITOS stay
    // covered.
    static constexpr Field RESERVE1{"RESERVE1", 336, 2, Conv::Filler};
    // Keeps the column name TOSU, so both tables have the same column although offset and width
    // differ.
    static constexpr Field TOSU{"TOSU", 357, 3, Conv::Int};
    static constexpr Field RESERVE2{"RESERVE2", 360, 1642, Conv::Filler};
    // As in RaceCard except for the two changes: RESERVE1 stands where TOSU was, and TOSU comes
    // after MKDATE because the list follows the offsets.
    static constexpr Field kFields[] = {
        BASYOCD, YEAR,      KAI,     KAISAI,   RACE,     NE,       GA,        HI,       YOUBI,   CYUTI,    IPNTOK,
        HIRSYO,  JUKAIS,    TOKU15,  TOKU7,    GRADE,    BEBAHNCD, BEBAHN,    JYOHUK1,  JYOHUK2, NSEIGEN,  JYONS,
        JYOKEN1, SHIBADA,   USA,     UTISOTO,  COURSE,   KYORI,    CRECFLG,   CRNEGAHI, CRTIME,  CRKBAMEI, CRKINRYO,
        CRKISYU, KRNEGAHI,  KRTIME,  KRKBAMEI, KRKINRYO, KRKISYU,  KRBASYOCD, RRNEGAHI, RRTIME,  RRKBAMEI, RRKINRYO,
        RRKISYU, RRBASYOCD, SHOKIN1, SHOKIN2,  SHOKIN3,  SHOKIN4,  SHOKIN5,   HUKASYO,  MAEURIF, HASOU,    RESERVE1,
        TRITOS,  STIMER,    STIMEO,  PACE,     MKDATE,   TOSU,     RESERVE2};
    static_assert(qv::covers(kFields, kSize));
};

inline constexpr RecordLayout kSpecialRace = describe<SpecialRace>(14, "special registration 1 (per race)");

// ---- Special registrations 2 (kind 15), 743 bytes: race card 2 but for the --
// bracket and number, one 3-digit value b at 22 (WAKBAN b / 100, UMABAN b % 100).
struct SpecialRunner : RunnerCardFields {
    static constexpr int kSize = 743;
    // Read as one number and split by the importer: 712 gives WAKBAN 7 and UMABAN 12, 803 gives 8
    // and 3, and 5 gives 0 and 5. It is no column itself.
    static constexpr Field WAKU_UMA{"waku_uma", 22, 3, Conv::RecordInt};
    // The list of RaceCardRunner with WAKU_UMA in place of WAKBAN and UMABAN, covering the same
    // bytes 22 to 24.
    static constexpr Field kFields[] = {KEY,     RESERVE1, WAKU_UMA, UMACD,    KBAMEI,   UMAKICD, SEIBET,
                                        NENREI,  BANUSI,   BBANUSI,  RESERVE2, BLINK,    KINRYO,  BKISYCD,
                                        KISYU,   BKISYU,   TOUZAI,   KISYOZOK, BKKYUSCD, MINARAI, KAWARIF,
                                        BKYUSCD, KYUSYA,   BKYUSYA,  KYSYOZOK, RTMKMM,   BYOSO,   TRAINING,
                                        TKAF,    TKA,      MKDATE,   RESERVE3, RATING,   RESERVE4};
    static_assert(qv::covers(kFields, kSize));
};

inline constexpr RecordLayout kSpecialRunner = describe<SpecialRunner>(15, "special registration 2 (per horse)");

// QVDEN1 and QVTOK1 hold RACECD and the 59 columns of the record; QVDEN2 and
// QVTOK2 RACECD, SYUBOCD and the 80 columns of the record.
static_assert(layout_ok(kRaceCard) && column_count(kRaceCard) == 59);
// Fails when a field is added to Training or RunnerCardFields without the table being widened as
// well.
static_assert(layout_ok(kRaceCardRunner) && column_count(kRaceCardRunner) == 80);
// 62 entries less two fillers and YEAR: the same 59 columns as race card 1, as the extra entry is
// a filler.
static_assert(layout_ok(kSpecialRace) && column_count(kSpecialRace) == 59);
// Two fewer than race card 2, since WAKU_UMA is not counted; WAKBAN and UMABAN, split from it,
// bring QVTOK2 to the 80 columns named above.
static_assert(layout_ok(kSpecialRunner) && column_count(kSpecialRunner) == 78);

} // namespace qv::store::layout

#endif
