// Byte layouts of the fixed-width records that the lookups of qvbase fill.
//
// Stored files and every reader of these blocks depend on these offsets:
// change none of them. Each record is written down once here; the column
// maps, the lookups, the user-file readers and the tests use these
// constants. docs/records.md describes the same layouts for people.
//
// Each record is a type of its own (qv::base::rec::racedrec, ...) holding its
// size and its fields; C++ code reads a block of them as
// qv::Records<racedrec>(block)[i].text(racedrec::TOKU15). A field is a
// qv::Field {name, offset, width, pad, right-aligned}: the name is the column
// it holds; texts are left-aligned and blank-padded, numbers right-aligned and
// zero-padded unless the layout says otherwise. Records are never terminated
// inside.
#ifndef QVBASE_RECORDS_H
#define QVBASE_RECORDS_H

#include "qvutil/qvutil.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace qv::base::rec {

using qv::covers;
using qv::Field;

// The text every lookup writes into the make-date position of its records.
inline constexpr char kMakeDateFiller[] = "00000000";

// ---- Parts of fields ---------------------------------------------------------
//
// daterec: a date yyyymmdd held in a field of 8 (MKDATE, SEINEN, ...), read
// through inner<daterec>(rec::MKDATE). placingcounts<W>: the placing counts
// held in one field, firsts, seconds, thirds and others as four numbers of W
// digits (qvbumarec::SRTOTAL 2, jockeyrec::TOTAL 3, sirerec::SNEN2 4,
// jockeyrec::RTOTAL 5).

struct daterec {
    static constexpr int kSize = 8;
    static constexpr Field YEAR{"YEAR", 0, 4, '0', true};
    static constexpr Field MONTH{"MONTH", 4, 2, '0', true};
    static constexpr Field DAY{"DAY", 6, 2, '0', true};
    static constexpr Field kFields[] = {YEAR, MONTH, DAY};
    static_assert(covers(kFields, kSize));
};

template <int W> struct placingcounts {
    static constexpr int kSize = 4 * W;
    static constexpr Field FIRST{"FIRST", 0, W, '0', true};
    static constexpr Field SECOND{"SECOND", W, W, '0', true};
    static constexpr Field THIRD{"THIRD", 2 * W, W, '0', true};
    static constexpr Field OTHER{"OTHER", 3 * W, W, '0', true};
    static constexpr Field kFields[] = {FIRST, SECOND, THIRD, OTHER};
    static_assert(covers(kFields, kSize));
};

// ---- Race-card header, race-card runner, race result, runner result --------
//
// racedrec: one race card (360 bytes).  racedhrec: one race-card runner (688);
// bytes 12 to 21 are filled only for user-made race cards.  racermrec: one race
// result (2330); 751 to 2321 hold the running data.  racerhrec: one runner
// result (659); FNAME, MFCODE and MFNAME stay blank in the lookups of this
// library and are filled by the result rows of the cross search.
// calendarrow: one calendar day (51).  gradedrow: one graded-race row (54).

struct racedrec {
    static constexpr int kSize = 360;
    static constexpr Field RACECD{"RACECD", 0, 12, ' ', false};
    static constexpr Field NE{"NE", 12, 4, '0', true};
    static constexpr Field KAI{"KAI", 16, 2, '0', true};
    static constexpr Field KAISAI{"KAISAI", 18, 2, ' ', false};
    static constexpr Field YOUBI{"YOUBI", 20, 2, ' ', false};
    static constexpr Field CYUTI{"CYUTI", 22, 1, ' ', false};
    static constexpr Field IPNTOK{"IPNTOK", 23, 1, ' ', false};
    static constexpr Field HIRSYO{"HIRSYO", 24, 1, ' ', false};
    static constexpr Field JUKAIS{"JUKAIS", 25, 3, '0', true};
    static constexpr Field TOKU15{"TOKU15", 28, 30, ' ', false};
    static constexpr Field TOKU7{"TOKU7", 58, 14, ' ', false};
    static constexpr Field GRADE{"GRADE", 72, 1, ' ', false};
    static constexpr Field BEBAHNCD{"BEBAHNCD", 73, 2, ' ', false};
    static constexpr Field BEBAHN{"BEBAHN", 75, 18, ' ', false};
    static constexpr Field JYOHUK1{"JYOHUK1", 93, 2, ' ', false};
    static constexpr Field JYOHUK2{"JYOHUK2", 95, 2, ' ', false};
    static constexpr Field NSEIGEN{"NSEIGEN", 97, 1, ' ', false};
    static constexpr Field JYONS{"JYONS", 98, 1, ' ', false};
    static constexpr Field JYOKEN1{"JYOKEN1", 99, 5, ' ', false};
    static constexpr Field SHIBADA{"SHIBADA", 104, 1, ' ', false};
    static constexpr Field USA{"USA", 105, 1, ' ', false};
    static constexpr Field UTISOTO{"UTISOTO", 106, 1, ' ', false};
    static constexpr Field COURSE{"COURSE", 107, 1, ' ', false};
    static constexpr Field KYORI{"KYORI", 108, 4, ' ', false};
    static constexpr Field CRECFLG{"CRECFLG", 112, 1, ' ', false};
    static constexpr Field CRNEGAHI{"CRNEGAHI", 113, 8, '0', true};
    static constexpr Field CRTIME{"CRTIME", 121, 4, ' ', false};
    static constexpr Field CRKBAMEI{"CRKBAMEI", 125, 30, ' ', false};
    static constexpr Field CRKINRYO{"CRKINRYO", 155, 3, '0', true};
    static constexpr Field CRKISYU{"CRKISYU", 158, 8, ' ', false};
    static constexpr Field KRNEGAHI{"KRNEGAHI", 166, 8, '0', true};
    static constexpr Field KRTIME{"KRTIME", 174, 4, ' ', false};
    static constexpr Field KRKBAMEI{"KRKBAMEI", 178, 30, ' ', false};
    static constexpr Field KRKINRYO{"KRKINRYO", 208, 3, '0', true};
    static constexpr Field KRKISYU{"KRKISYU", 211, 8, ' ', false};
    static constexpr Field KRBASYOCD{"KRBASYOCD", 219, 2, ' ', false};
    static constexpr Field RRNEGAHI{"RRNEGAHI", 221, 8, '0', true};
    static constexpr Field RRTIME{"RRTIME", 229, 4, ' ', false};
    static constexpr Field RRKBAMEI{"RRKBAMEI", 233, 30, ' ', false};
    static constexpr Field RRKINRYO{"RRKINRYO", 263, 3, '0', true};
    static constexpr Field RRKISYU{"RRKISYU", 266, 8, ' ', false};
    static constexpr Field RRBASYOCD{"RRBASYOCD", 274, 2, ' ', false};
    static constexpr Field SHOKIN1{"SHOKIN1", 276, 9, '0', true};
    static constexpr Field SHOKIN2{"SHOKIN2", 285, 9, '0', true};
    static constexpr Field SHOKIN3{"SHOKIN3", 294, 9, '0', true};
    static constexpr Field SHOKIN4{"SHOKIN4", 303, 9, '0', true};
    static constexpr Field SHOKIN5{"SHOKIN5", 312, 9, '0', true};
    static constexpr Field HUKASYO{"HUKASYO", 321, 9, '0', true};
    static constexpr Field MAEURIF{"MAEURIF", 330, 1, ' ', false};
    static constexpr Field HASOU{"HASOU", 331, 5, ' ', false};
    static constexpr Field TOSU{"TOSU", 336, 2, '0', true};
    static constexpr Field TRITOS{"TRITOS", 338, 2, '0', true};
    static constexpr Field STIMER{"STIMER", 340, 4, ' ', false};
    static constexpr Field STIMEO{"STIMEO", 344, 4, ' ', false};
    static constexpr Field PACE{"PACE", 348, 1, ' ', false};
    static constexpr Field MKDATE{"MKDATE", 349, 8, '0', false};
    static constexpr Field RESERVE{"RESERVE", 357, 3, ' ', false};
    static constexpr Field kFields[] = {
        RACECD,   NE,        KAI,      KAISAI,   YOUBI,   CYUTI,     IPNTOK,   HIRSYO,   JUKAIS,   TOKU15,
        TOKU7,    GRADE,     BEBAHNCD, BEBAHN,   JYOHUK1, JYOHUK2,   NSEIGEN,  JYONS,    JYOKEN1,  SHIBADA,
        USA,      UTISOTO,   COURSE,   KYORI,    CRECFLG, CRNEGAHI,  CRTIME,   CRKBAMEI, CRKINRYO, CRKISYU,
        KRNEGAHI, KRTIME,    KRKBAMEI, KRKINRYO, KRKISYU, KRBASYOCD, RRNEGAHI, RRTIME,   RRKBAMEI, RRKINRYO,
        RRKISYU,  RRBASYOCD, SHOKIN1,  SHOKIN2,  SHOKIN3, SHOKIN4,   SHOKIN5,  HUKASYO,  MAEURIF,  HASOU,
        TOSU,     TRITOS,    STIMER,   STIMEO,   PACE,    MKDATE,    RESERVE};
    static_assert(covers(kFields, kSize));
};

struct racedhrec {
    static constexpr int kSize = 688;
    static constexpr Field RACECD{"RACECD", 0, 12, ' ', false};
    static constexpr Field NE{"NE", 12, 4, '0', true};
    static constexpr Field KAI{"KAI", 16, 2, '0', true};
    static constexpr Field KAISAI{"KAISAI", 18, 2, ' ', false};
    static constexpr Field RESERVE1{"RESERVE1", 20, 2, ' ', false};
    static constexpr Field WAKBAN{"WAKBAN", 22, 1, '0', true};
    static constexpr Field UMABAN{"UMABAN", 23, 2, '0', true};
    static constexpr Field UMACD{"UMACD", 25, 7, ' ', false};
    static constexpr Field KBAMEI{"KBAMEI", 32, 30, ' ', false};
    static constexpr Field UMAKICD{"UMAKICD", 62, 2, ' ', false};
    static constexpr Field SEIBET{"SEIBET", 64, 1, ' ', false};
    static constexpr Field NENREI{"NENREI", 65, 2, '0', true};
    static constexpr Field BANUSI{"BANUSI", 67, 40, ' ', false};
    static constexpr Field BBANUSI{"BBANUSI", 107, 20, ' ', false};
    static constexpr Field BLINK{"BLINK", 127, 1, ' ', false};
    static constexpr Field KINRYO{"KINRYO", 128, 3, '0', true};
    static constexpr Field BKISYCD{"BKISYCD", 131, 5, ' ', false};
    static constexpr Field KISYU{"KISYU", 136, 32, ' ', false};
    static constexpr Field BKISYU{"BKISYU", 168, 8, ' ', false};
    static constexpr Field TOUZAI{"TOUZAI", 176, 1, ' ', false};
    static constexpr Field KISYOZOK{"KISYOZOK", 177, 2, ' ', false};
    static constexpr Field BKKYUSCD{"BKKYUSCD", 179, 5, ' ', false};
    static constexpr Field MINARAI{"MINARAI", 184, 1, ' ', false};
    static constexpr Field KAWARIF{"KAWARIF", 185, 1, ' ', false};
    static constexpr Field BKYUSCD{"BKYUSCD", 186, 5, ' ', false};
    static constexpr Field KYUSYA{"KYUSYA", 191, 32, ' ', false};
    static constexpr Field BKYUSYA{"BKYUSYA", 223, 8, ' ', false};
    static constexpr Field KYSYOZOK{"KYSYOZOK", 231, 2, ' ', false};
    static constexpr Field RTMKMM{"RTMKMM", 233, 1, ' ', false};
    static constexpr Field BYOSO{"BYOSO", 234, 1, ' ', false};
    static constexpr Field TKKFLG1{"TKKFLG1", 235, 1, ' ', false};
    static constexpr Field TKKSKYCD1{"TKKSKYCD1", 236, 8, ' ', false};
    static constexpr Field TKNEGAHI1{"TKNEGAHI1", 244, 8, '0', true};
    static constexpr Field TKBASYO1{"TKBASYO1", 252, 6, ' ', false};
    static constexpr Field TKCOURSE1{"TKCOURSE1", 258, 2, ' ', false};
    static constexpr Field TKBABA1{"TKBABA1", 260, 2, ' ', false};
    static constexpr Field TK8F1{"TK8F1", 262, 6, ' ', false};
    static constexpr Field TK7F1{"TK7F1", 268, 6, ' ', false};
    static constexpr Field TK6F1{"TK6F1", 274, 6, ' ', false};
    static constexpr Field TK5F1{"TK5F1", 280, 6, ' ', false};
    static constexpr Field TK4F1{"TK4F1", 286, 6, ' ', false};
    static constexpr Field TK3F1{"TK3F1", 292, 6, ' ', false};
    static constexpr Field TK1F1{"TK1F1", 298, 6, ' ', false};
    static constexpr Field TKNANBU1{"TKNANBU1", 304, 1, ' ', false};
    static constexpr Field TKASIRO1{"TKASIRO1", 305, 6, ' ', false};
    static constexpr Field TKYAJIR1{"TKYAJIR1", 311, 1, ' ', false};
    static constexpr Field TKZF1{"TKZF1", 312, 40, ' ', false};
    static constexpr Field TKKFLG2{"TKKFLG2", 352, 1, ' ', false};
    static constexpr Field TKKSKYCD2{"TKKSKYCD2", 353, 8, ' ', false};
    static constexpr Field TKNEGAHI2{"TKNEGAHI2", 361, 8, '0', true};
    static constexpr Field TKBASYO2{"TKBASYO2", 369, 6, ' ', false};
    static constexpr Field TKCOURSE2{"TKCOURSE2", 375, 2, ' ', false};
    static constexpr Field TKBABA2{"TKBABA2", 377, 2, ' ', false};
    static constexpr Field TK8F2{"TK8F2", 379, 6, ' ', false};
    static constexpr Field TK7F2{"TK7F2", 385, 6, ' ', false};
    static constexpr Field TK6F2{"TK6F2", 391, 6, ' ', false};
    static constexpr Field TK5F2{"TK5F2", 397, 6, ' ', false};
    static constexpr Field TK4F2{"TK4F2", 403, 6, ' ', false};
    static constexpr Field TK3F2{"TK3F2", 409, 6, ' ', false};
    static constexpr Field TK1F2{"TK1F2", 415, 6, ' ', false};
    static constexpr Field TKNANBU2{"TKNANBU2", 421, 1, ' ', false};
    static constexpr Field TKASIRO2{"TKASIRO2", 422, 6, ' ', false};
    static constexpr Field TKYAJIR2{"TKYAJIR2", 428, 1, ' ', false};
    static constexpr Field TKZF2{"TKZF2", 429, 40, ' ', false};
    static constexpr Field TKKFLG3{"TKKFLG3", 469, 1, ' ', false};
    static constexpr Field TKKSKYCD3{"TKKSKYCD3", 470, 8, ' ', false};
    static constexpr Field TKNEGAHI3{"TKNEGAHI3", 478, 8, '0', true};
    static constexpr Field TKBASYO3{"TKBASYO3", 486, 6, ' ', false};
    static constexpr Field TKCOURSE3{"TKCOURSE3", 492, 2, ' ', false};
    static constexpr Field TKBABA3{"TKBABA3", 494, 2, ' ', false};
    static constexpr Field TK8F3{"TK8F3", 496, 6, ' ', false};
    static constexpr Field TK7F3{"TK7F3", 502, 6, ' ', false};
    static constexpr Field TK6F3{"TK6F3", 508, 6, ' ', false};
    static constexpr Field TK5F3{"TK5F3", 514, 6, ' ', false};
    static constexpr Field TK4F3{"TK4F3", 520, 6, ' ', false};
    static constexpr Field TK3F3{"TK3F3", 526, 6, ' ', false};
    static constexpr Field TK1F3{"TK1F3", 532, 6, ' ', false};
    static constexpr Field TKNANBU3{"TKNANBU3", 538, 1, ' ', false};
    static constexpr Field TKASIRO3{"TKASIRO3", 539, 6, ' ', false};
    static constexpr Field TKYAJIR3{"TKYAJIR3", 545, 1, ' ', false};
    static constexpr Field TKZF3{"TKZF3", 546, 40, ' ', false};
    static constexpr Field TKAF{"TKAF", 586, 1, ' ', false};
    static constexpr Field TKA{"TKA", 587, 86, ' ', false};
    static constexpr Field RESERVE{"RESERVE", 673, 4, ' ', false};
    static constexpr Field RATING{"RATING", 677, 3, ' ', false};
    static constexpr Field MKDATE{"MKDATE", 680, 8, '0', false};
    static constexpr Field kFields[] = {
        RACECD,   NE,        KAI,       KAISAI,   RESERVE1,  WAKBAN,    UMABAN,    UMACD,    KBAMEI,    UMAKICD,
        SEIBET,   NENREI,    BANUSI,    BBANUSI,  BLINK,     KINRYO,    BKISYCD,   KISYU,    BKISYU,    TOUZAI,
        KISYOZOK, BKKYUSCD,  MINARAI,   KAWARIF,  BKYUSCD,   KYUSYA,    BKYUSYA,   KYSYOZOK, RTMKMM,    BYOSO,
        TKKFLG1,  TKKSKYCD1, TKNEGAHI1, TKBASYO1, TKCOURSE1, TKBABA1,   TK8F1,     TK7F1,    TK6F1,     TK5F1,
        TK4F1,    TK3F1,     TK1F1,     TKNANBU1, TKASIRO1,  TKYAJIR1,  TKZF1,     TKKFLG2,  TKKSKYCD2, TKNEGAHI2,
        TKBASYO2, TKCOURSE2, TKBABA2,   TK8F2,    TK7F2,     TK6F2,     TK5F2,     TK4F2,    TK3F2,     TK1F2,
        TKNANBU2, TKASIRO2,  TKYAJIR2,  TKZF2,    TKKFLG3,   TKKSKYCD3, TKNEGAHI3, TKBASYO3, TKCOURSE3, TKBABA3,
        TK8F3,    TK7F3,     TK6F3,     TK5F3,    TK4F3,     TK3F3,     TK1F3,     TKNANBU3, TKASIRO3,  TKYAJIR3,
        TKZF3,    TKAF,      TKA,       RESERVE,  RATING,    MKDATE};
    static_assert(covers(kFields, kSize));
};

struct racermrec {
    static constexpr int kSize = 2330;
    static constexpr Field RACECD{"RACECD", 0, 12, ' ', false};
    static constexpr Field NE{"NE", 12, 4, '0', true};
    static constexpr Field GA{"GA", 16, 2, '0', true};
    static constexpr Field HI{"HI", 18, 2, '0', true};
    static constexpr Field KAI{"KAI", 20, 2, ' ', false};
    static constexpr Field KAISAI{"KAISAI", 22, 2, ' ', false};
    static constexpr Field YOUBI{"YOUBI", 24, 2, ' ', false};
    static constexpr Field KOURYU{"KOURYU", 26, 1, ' ', false};
    static constexpr Field CYUTI{"CYUTI", 27, 1, ' ', false};
    static constexpr Field IPNTOK{"IPNTOK", 28, 1, ' ', false};
    static constexpr Field HIRSYO{"HIRSYO", 29, 1, ' ', false};
    static constexpr Field JUKAIS{"JUKAIS", 30, 3, '0', true};
    static constexpr Field TOKU15{"TOKU15", 33, 30, ' ', false};
    static constexpr Field TOKU7{"TOKU7", 63, 14, ' ', false};
    static constexpr Field GRADE{"GRADE", 77, 1, ' ', false};
    static constexpr Field BEBAHNCD{"BEBAHNCD", 78, 2, ' ', false};
    static constexpr Field BEBAHN{"BEBAHN", 80, 18, ' ', false};
    static constexpr Field JYOHUK1{"JYOHUK1", 98, 2, ' ', false};
    static constexpr Field JYOHUK2{"JYOHUK2", 100, 2, ' ', false};
    static constexpr Field NSEIGEN{"NSEIGEN", 102, 1, ' ', false};
    static constexpr Field JYONS{"JYONS", 103, 1, ' ', false};
    static constexpr Field JYOKEN1{"JYOKEN1", 104, 5, ' ', false};
    static constexpr Field KUMI1{"KUMI1", 109, 2, ' ', false};
    static constexpr Field IJYOIKA{"IJYOIKA", 111, 1, ' ', false};
    static constexpr Field JYOKEN2{"JYOKEN2", 112, 5, ' ', false};
    static constexpr Field KUMI2{"KUMI2", 117, 2, ' ', false};
    static constexpr Field SHIBADA{"SHIBADA", 119, 1, ' ', false};
    static constexpr Field USA{"USA", 120, 1, ' ', false};
    static constexpr Field UTISOTO{"UTISOTO", 121, 1, ' ', false};
    static constexpr Field COURSE{"COURSE", 122, 1, ' ', false};
    static constexpr Field KYORI{"KYORI", 123, 4, ' ', false};
    static constexpr Field CRECFLG{"CRECFLG", 127, 1, ' ', false};
    static constexpr Field CRNEGAHI{"CRNEGAHI", 128, 8, '0', true};
    static constexpr Field CRTIME{"CRTIME", 136, 4, ' ', false};
    static constexpr Field CRKBAMEI{"CRKBAMEI", 140, 30, ' ', false};
    static constexpr Field CRKINRYO{"CRKINRYO", 170, 3, '0', true};
    static constexpr Field CRKISYU{"CRKISYU", 173, 8, ' ', false};
    static constexpr Field KRNEGAHI{"KRNEGAHI", 181, 8, '0', true};
    static constexpr Field KRTIME{"KRTIME", 189, 4, ' ', false};
    static constexpr Field KRKBAMEI{"KRKBAMEI", 193, 30, ' ', false};
    static constexpr Field KRKINRYO{"KRKINRYO", 223, 3, '0', true};
    static constexpr Field KRKISYU{"KRKISYU", 226, 8, ' ', false};
    static constexpr Field KRBASYOCD{"KRBASYOCD", 234, 2, ' ', false};
    static constexpr Field RRNEGAHI{"RRNEGAHI", 236, 8, '0', true};
    static constexpr Field RRTIME{"RRTIME", 244, 4, ' ', false};
    static constexpr Field RRKBAMEI{"RRKBAMEI", 248, 30, ' ', false};
    static constexpr Field RRKINRYO{"RRKINRYO", 278, 3, '0', true};
    static constexpr Field RRKISYU{"RRKISYU", 281, 8, ' ', false};
    static constexpr Field RRBASYOCD{"RRBASYOCD", 289, 2, ' ', false};
    static constexpr Field SHOKIN1{"SHOKIN1", 291, 9, '0', true};
    static constexpr Field SHOKIN2{"SHOKIN2", 300, 9, '0', true};
    static constexpr Field SHOKIN3{"SHOKIN3", 309, 9, '0', true};
    static constexpr Field SHOKIN4{"SHOKIN4", 318, 9, '0', true};
    static constexpr Field SHOKIN5{"SHOKIN5", 327, 9, '0', true};
    static constexpr Field SHOKIN6{"SHOKIN6", 336, 9, '0', true};
    static constexpr Field SHOKIN7{"SHOKIN7", 345, 9, '0', true};
    static constexpr Field HUKASYO{"HUKASYO", 354, 9, '0', true};
    static constexpr Field MAEURIF{"MAEURIF", 363, 1, ' ', false};
    static constexpr Field HASOU{"HASOU", 364, 5, ' ', false};
    static constexpr Field TOSU{"TOSU", 369, 2, '0', true};
    static constexpr Field TRITOS{"TRITOS", 371, 2, '0', true};
    static constexpr Field STIMER{"STIMER", 373, 4, ' ', false};
    static constexpr Field STIMEO{"STIMEO", 377, 4, ' ', false};
    static constexpr Field PACE{"PACE", 381, 1, ' ', false};
    static constexpr Field TENKI{"TENKI", 382, 1, ' ', false};
    static constexpr Field BABA{"BABA", 383, 1, ' ', false};
    static constexpr Field SEED{"SEED", 384, 1, ' ', false};
    static constexpr Field THAI1{"THAI1", 385, 8, ' ', false};
    static constexpr Field THAI2{"THAI2", 393, 8, ' ', false};
    static constexpr Field THAI3{"THAI3", 401, 8, ' ', false};
    static constexpr Field HHAI1{"HHAI1", 409, 8, ' ', false};
    static constexpr Field HHAI2{"HHAI2", 417, 8, ' ', false};
    static constexpr Field HHAI3{"HHAI3", 425, 8, ' ', false};
    static constexpr Field HHAI4{"HHAI4", 433, 8, ' ', false};
    static constexpr Field HHAI5{"HHAI5", 441, 8, ' ', false};
    static constexpr Field WHAI1{"WHAI1", 449, 10, ' ', false};
    static constexpr Field WHAI2{"WHAI2", 459, 10, ' ', false};
    static constexpr Field WHAI3{"WHAI3", 469, 10, ' ', false};
    static constexpr Field UHAI1{"UHAI1", 479, 14, ' ', false};
    static constexpr Field UHAI2{"UHAI2", 493, 14, ' ', false};
    static constexpr Field UHAI3{"UHAI3", 507, 14, ' ', false};
    static constexpr Field WDUHAI1{"WDUHAI1", 521, 14, ' ', false};
    static constexpr Field WDUHAI2{"WDUHAI2", 535, 14, ' ', false};
    static constexpr Field WDUHAI3{"WDUHAI3", 549, 14, ' ', false};
    static constexpr Field WDUHAI4{"WDUHAI4", 563, 14, ' ', false};
    static constexpr Field WDUHAI5{"WDUHAI5", 577, 14, ' ', false};
    static constexpr Field WDUHAI6{"WDUHAI6", 591, 14, ' ', false};
    static constexpr Field WDUHAI7{"WDUHAI7", 605, 14, ' ', false};
    static constexpr Field UTANHAI1{"UTANHAI1", 619, 14, ' ', false};
    static constexpr Field UTANHAI2{"UTANHAI2", 633, 14, ' ', false};
    static constexpr Field UTANHAI3{"UTANHAI3", 647, 14, ' ', false};
    static constexpr Field UTANHAI4{"UTANHAI4", 661, 14, ' ', false};
    static constexpr Field UTANHAI5{"UTANHAI5", 675, 14, ' ', false};
    static constexpr Field UTANHAI6{"UTANHAI6", 689, 14, ' ', false};
    static constexpr Field TRENHAI1{"TRENHAI1", 703, 16, ' ', false};
    static constexpr Field TRENHAI2{"TRENHAI2", 719, 16, ' ', false};
    static constexpr Field TRENHAI3{"TRENHAI3", 735, 16, ' ', false};
    static constexpr Field AGA8{"AGA8", 751, 20, ' ', false};
    static constexpr Field RTIME{"RTIME", 771, 54, ' ', false};
    static constexpr Field KEIKA1{"KEIKA1", 825, 113, ' ', false};
    static constexpr Field KEIKA2{"KEIKA2", 938, 113, ' ', false};
    static constexpr Field KEIKA3{"KEIKA3", 1051, 113, ' ', false};
    static constexpr Field KEIKA4{"KEIKA4", 1164, 113, ' ', false};
    static constexpr Field KEIKA5{"KEIKA5", 1277, 113, ' ', false};
    static constexpr Field KEIKA6{"KEIKA6", 1390, 113, ' ', false};
    static constexpr Field KEIKA7{"KEIKA7", 1503, 113, ' ', false};
    static constexpr Field KEIKA8{"KEIKA8", 1616, 113, ' ', false};
    static constexpr Field KEIKA9{"KEIKA9", 1729, 113, ' ', false};
    static constexpr Field HSOU1{"HSOU1", 1842, 80, ' ', false};
    static constexpr Field HSOU2{"HSOU2", 1922, 80, ' ', false};
    static constexpr Field HSOU3{"HSOU3", 2002, 80, ' ', false};
    static constexpr Field HSOU4{"HSOU4", 2082, 80, ' ', false};
    static constexpr Field HSOU5{"HSOU5", 2162, 80, ' ', false};
    static constexpr Field HSOU6{"HSOU6", 2242, 80, ' ', false};
    static constexpr Field MKDATE{"MKDATE", 2322, 8, '0', false};
    static constexpr Field kFields[] = {
        RACECD,   NE,       GA,       HI,       KAI,       KAISAI,   YOUBI,    KOURYU,   CYUTI,    IPNTOK,    HIRSYO,
        JUKAIS,   TOKU15,   TOKU7,    GRADE,    BEBAHNCD,  BEBAHN,   JYOHUK1,  JYOHUK2,  NSEIGEN,  JYONS,     JYOKEN1,
        KUMI1,    IJYOIKA,  JYOKEN2,  KUMI2,    SHIBADA,   USA,      UTISOTO,  COURSE,   KYORI,    CRECFLG,   CRNEGAHI,
        CRTIME,   CRKBAMEI, CRKINRYO, CRKISYU,  KRNEGAHI,  KRTIME,   KRKBAMEI, KRKINRYO, KRKISYU,  KRBASYOCD, RRNEGAHI,
        RRTIME,   RRKBAMEI, RRKINRYO, RRKISYU,  RRBASYOCD, SHOKIN1,  SHOKIN2,  SHOKIN3,  SHOKIN4,  SHOKIN5,   SHOKIN6,
        SHOKIN7,  HUKASYO,  MAEURIF,  HASOU,    TOSU,      TRITOS,   STIMER,   STIMEO,   PACE,     TENKI,     BABA,
        SEED,     THAI1,    THAI2,    THAI3,    HHAI1,     HHAI2,    HHAI3,    HHAI4,    HHAI5,    WHAI1,     WHAI2,
        WHAI3,    UHAI1,    UHAI2,    UHAI3,    WDUHAI1,   WDUHAI2,  WDUHAI3,  WDUHAI4,  WDUHAI5,  WDUHAI6,   WDUHAI7,
        UTANHAI1, UTANHAI2, UTANHAI3, UTANHAI4, UTANHAI5,  UTANHAI6, TRENHAI1, TRENHAI2, TRENHAI3, AGA8,      RTIME,
        KEIKA1,   KEIKA2,   KEIKA3,   KEIKA4,   KEIKA5,    KEIKA6,   KEIKA7,   KEIKA8,   KEIKA9,   HSOU1,     HSOU2,
        HSOU3,    HSOU4,    HSOU5,    HSOU6,    MKDATE};
    static_assert(covers(kFields, kSize));
    // THAI1 to TRENHAI3 read as one: the payouts of the race.
    static constexpr Field PAYOUTS{"PAYOUTS", 385, 366};
    static_assert(qv::spans(PAYOUTS, THAI1, TRENHAI3));
};

struct racerhrec {
    static constexpr int kSize = 659;
    static constexpr Field DATAFLG{"DATAFLG", 0, 1, ' ', false};
    static constexpr Field RACECD{"RACECD", 1, 12, ' ', false};
    static constexpr Field NE{"NE", 13, 4, '0', true};
    static constexpr Field KAI{"KAI", 17, 2, '0', true};
    static constexpr Field KAISAI{"KAISAI", 19, 2, '0', true};
    static constexpr Field YOUBI{"YOUBI", 21, 2, ' ', false};
    static constexpr Field CYUTI{"CYUTI", 23, 1, ' ', false};
    static constexpr Field IPNTOK{"IPNTOK", 24, 1, ' ', false};
    static constexpr Field HIRSYO{"HIRSYO", 25, 1, ' ', false};
    static constexpr Field JUKAIS{"JUKAIS", 26, 3, '0', true};
    static constexpr Field TOKU15{"TOKU15", 29, 30, ' ', false};
    static constexpr Field TOKU7{"TOKU7", 59, 14, ' ', false};
    static constexpr Field GRADE{"GRADE", 73, 1, ' ', false};
    static constexpr Field BEBAHNCD{"BEBAHNCD", 74, 2, ' ', false};
    static constexpr Field BEBAHN{"BEBAHN", 76, 18, ' ', false};
    static constexpr Field JYOHUK1{"JYOHUK1", 94, 2, ' ', false};
    static constexpr Field JYOHUK2{"JYOHUK2", 96, 2, ' ', false};
    static constexpr Field NSEIGEN{"NSEIGEN", 98, 1, ' ', false};
    static constexpr Field JYONS{"JYONS", 99, 1, ' ', false};
    static constexpr Field JYOKEN1{"JYOKEN1", 100, 5, ' ', false};
    static constexpr Field KUMI1{"KUMI1", 105, 2, ' ', false};
    static constexpr Field IJYOIKA{"IJYOIKA", 107, 1, ' ', false};
    static constexpr Field JYOKEN2{"JYOKEN2", 108, 5, ' ', false};
    static constexpr Field KUMI2{"KUMI2", 113, 2, ' ', false};
    static constexpr Field SHIBADA{"SHIBADA", 115, 1, ' ', false};
    static constexpr Field USA{"USA", 116, 1, ' ', false};
    static constexpr Field UTISOTO{"UTISOTO", 117, 1, ' ', false};
    static constexpr Field COURSE{"COURSE", 118, 1, ' ', false};
    static constexpr Field KYORI{"KYORI", 119, 4, '0', true};
    static constexpr Field TOSU{"TOSU", 123, 2, '0', true};
    static constexpr Field TOSU2{"TOSU2", 125, 2, ' ', false};
    static constexpr Field TRITOS{"TRITOS", 127, 2, '0', true};
    static constexpr Field PACE{"PACE", 129, 1, ' ', false};
    static constexpr Field TENKI{"TENKI", 130, 1, ' ', false};
    static constexpr Field BABA{"BABA", 131, 1, ' ', false};
    static constexpr Field SEED{"SEED", 132, 1, ' ', false};
    static constexpr Field KBASYO{"KBASYO", 133, 20, ' ', false};
    static constexpr Field WAKBAN{"WAKBAN", 153, 1, '0', true};
    static constexpr Field UMABAN{"UMABAN", 154, 2, '0', true};
    static constexpr Field GATE{"GATE", 156, 2, '0', true};
    static constexpr Field UMACD{"UMACD", 158, 7, ' ', false};
    static constexpr Field KBAMEI{"KBAMEI", 165, 30, ' ', false};
    static constexpr Field UMAKICD{"UMAKICD", 195, 2, ' ', false};
    static constexpr Field SEIBET{"SEIBET", 197, 1, ' ', false};
    static constexpr Field NENREI{"NENREI", 198, 2, '0', true};
    static constexpr Field BANUSI{"BANUSI", 200, 40, ' ', false};
    static constexpr Field BBANUSI{"BBANUSI", 240, 20, ' ', false};
    static constexpr Field BLINK{"BLINK", 260, 1, ' ', false};
    static constexpr Field KINRYO{"KINRYO", 261, 3, '0', true};
    static constexpr Field BATAI{"BATAI", 264, 3, '0', true};
    static constexpr Field ZOUGEN{"ZOUGEN", 267, 3, ' ', false};
    static constexpr Field SPSISU{"SPSISU", 270, 3, '0', true};
    static constexpr Field BKISYCD{"BKISYCD", 273, 5, ' ', false};
    static constexpr Field KISYU{"KISYU", 278, 32, ' ', false};
    static constexpr Field BKISYU{"BKISYU", 310, 8, ' ', false};
    static constexpr Field TOUZAI{"TOUZAI", 318, 1, ' ', false};
    static constexpr Field KISYOZOK{"KISYOZOK", 319, 2, ' ', false};
    static constexpr Field BKKYUSCD{"BKKYUSCD", 321, 5, ' ', false};
    static constexpr Field MINARAI{"MINARAI", 326, 1, ' ', false};
    static constexpr Field KAWARIF{"KAWARIF", 327, 1, ' ', false};
    static constexpr Field BKYUSCD{"BKYUSCD", 328, 5, ' ', false};
    static constexpr Field KYUSYA{"KYUSYA", 333, 32, ' ', false};
    static constexpr Field BKYUSYA{"BKYUSYA", 365, 8, ' ', false};
    static constexpr Field KYSYOZOK{"KYSYOZOK", 373, 2, ' ', false};
    static constexpr Field RTMKMM{"RTMKMM", 375, 1, ' ', false};
    static constexpr Field BYOSO{"BYOSO", 376, 1, ' ', false};
    static constexpr Field YOSO{"YOSO", 377, 1, ' ', false};
    static constexpr Field NINKI{"NINKI", 378, 2, '0', true};
    static constexpr Field ODDS{"ODDS", 380, 5, ' ', false};
    static constexpr Field CYAKJUN{"CYAKJUN", 385, 2, ' ', false};
    static constexpr Field CYAKFUK{"CYAKFUK", 387, 2, ' ', false};
    static constexpr Field NYUCYAK{"NYUCYAK", 389, 2, ' ', false};
    static constexpr Field TKESIF{"TKESIF", 391, 1, ' ', false};
    static constexpr Field RECNIN{"RECNIN", 392, 1, ' ', false};
    static constexpr Field KTIME{"KTIME", 393, 4, ' ', false};
    static constexpr Field CYAKUS1{"CYAKUS1", 397, 2, ' ', false};
    static constexpr Field CYAKUS2{"CYAKUS2", 399, 1, ' ', false};
    static constexpr Field TIMESA{"TIMESA", 400, 3, ' ', false};
    static constexpr Field UZENH3{"UZENH3", 403, 3, ' ', false};
    static constexpr Field UKOUH3{"UKOUH3", 406, 3, ' ', false};
    static constexpr Field TUKA1{"TUKA1", 409, 2, '0', true};
    static constexpr Field TUKA2{"TUKA2", 411, 2, '0', true};
    static constexpr Field TUKA3{"TUKA3", 413, 2, '0', true};
    static constexpr Field TUKA4{"TUKA4", 415, 2, '0', true};
    static constexpr Field ITID4{"ITID4", 417, 1, ' ', false};
    static constexpr Field TKKFLG{"TKKFLG", 418, 1, ' ', false};
    static constexpr Field TKKSKYCD{"TKKSKYCD", 419, 8, ' ', false};
    static constexpr Field TKNEGAHI{"TKNEGAHI", 427, 8, '0', true};
    static constexpr Field TKBASYO{"TKBASYO", 435, 6, ' ', false};
    static constexpr Field TKCOURSE{"TKCOURSE", 441, 2, ' ', false};
    static constexpr Field TKBABA{"TKBABA", 443, 2, ' ', false};
    static constexpr Field TK8F{"TK8F", 445, 6, ' ', false};
    static constexpr Field TK7F{"TK7F", 451, 6, ' ', false};
    static constexpr Field TK6F{"TK6F", 457, 6, ' ', false};
    static constexpr Field TK5F{"TK5F", 463, 6, ' ', false};
    static constexpr Field TK4F{"TK4F", 469, 6, ' ', false};
    static constexpr Field TK3F{"TK3F", 475, 6, ' ', false};
    static constexpr Field TK1F{"TK1F", 481, 6, ' ', false};
    static constexpr Field TKNANBU{"TKNANBU", 487, 1, ' ', false};
    static constexpr Field TKASIRO{"TKASIRO", 488, 6, ' ', false};
    static constexpr Field TKYAJIR{"TKYAJIR", 494, 1, ' ', false};
    static constexpr Field TKZF{"TKZF", 495, 40, ' ', false};
    static constexpr Field BM1OR2{"BM1OR2", 535, 30, ' ', false};
    static constexpr Field BM1OR2TIME{"BM1OR2TIME", 565, 4, ' ', false};
    static constexpr Field MKDATE{"MKDATE", 569, 8, '0', false};
    static constexpr Field SYUBOCD{"SYUBOCD", 577, 7, ' ', false};
    static constexpr Field FNAME{"FNAME", 584, 34, ' ', false};
    static constexpr Field MFCODE{"MFCODE", 618, 7, ' ', false};
    static constexpr Field MFNAME{"MFNAME", 625, 34, ' ', false};
    static constexpr Field kFields[] = {
        DATAFLG, RACECD,   NE,       KAI,     KAISAI,     YOUBI,   CYUTI,   IPNTOK,  HIRSYO,   JUKAIS,   TOKU15,
        TOKU7,   GRADE,    BEBAHNCD, BEBAHN,  JYOHUK1,    JYOHUK2, NSEIGEN, JYONS,   JYOKEN1,  KUMI1,    IJYOIKA,
        JYOKEN2, KUMI2,    SHIBADA,  USA,     UTISOTO,    COURSE,  KYORI,   TOSU,    TOSU2,    TRITOS,   PACE,
        TENKI,   BABA,     SEED,     KBASYO,  WAKBAN,     UMABAN,  GATE,    UMACD,   KBAMEI,   UMAKICD,  SEIBET,
        NENREI,  BANUSI,   BBANUSI,  BLINK,   KINRYO,     BATAI,   ZOUGEN,  SPSISU,  BKISYCD,  KISYU,    BKISYU,
        TOUZAI,  KISYOZOK, BKKYUSCD, MINARAI, KAWARIF,    BKYUSCD, KYUSYA,  BKYUSYA, KYSYOZOK, RTMKMM,   BYOSO,
        YOSO,    NINKI,    ODDS,     CYAKJUN, CYAKFUK,    NYUCYAK, TKESIF,  RECNIN,  KTIME,    CYAKUS1,  CYAKUS2,
        TIMESA,  UZENH3,   UKOUH3,   TUKA1,   TUKA2,      TUKA3,   TUKA4,   ITID4,   TKKFLG,   TKKSKYCD, TKNEGAHI,
        TKBASYO, TKCOURSE, TKBABA,   TK8F,    TK7F,       TK6F,    TK5F,    TK4F,    TK3F,     TK1F,     TKNANBU,
        TKASIRO, TKYAJIR,  TKZF,     BM1OR2,  BM1OR2TIME, MKDATE,  SYUBOCD, FNAME,   MFCODE,   MFNAME};
    static_assert(covers(kFields, kSize));
};

// ---- Result row of the cross search (724 bytes) ------------------------------------
// One run of a member of a result set: the member's index in its block
// (little-endian int32), the codes of the run in 12-byte slots (the code, then
// zero bytes) and the runner result record. Rows are cleared to zero bytes.
struct resultrowrec {
    static constexpr int kSize = 724;
    static constexpr Field INDEX{"INDEX", 0, 4};
    static constexpr Field UMACD{"UMACD", 4, 12};
    static constexpr Field SYUBOCD{"SYUBOCD", 16, 12};
    static constexpr Field BKISYCD{"BKISYCD", 28, 12};
    static constexpr Field BKYUSCD{"BKYUSCD", 40, 12};
    static constexpr Field RACECD{"RACECD", 52, 12};
    static constexpr Field RUNNER{"RUNNER", 64, 659};
    static constexpr Field SPARE{"SPARE", 723, 1};
    static constexpr Field kFields[] = {INDEX, UMACD, SYUBOCD, BKISYCD, BKYUSCD, RACECD, RUNNER, SPARE};
    static_assert(covers(kFields, kSize));
};

// ---- Condition records of the condition dialogs, read by the runner tests ---------
// Bit words are little-endian int32; 0, -1 or all of the word's bits mean
// any value. Texts are zero-terminated within their field; empty means any.
struct horsecondrec {
    static constexpr int kSize = 264;
    static constexpr Field AFFILIATION{"AFFILIATION", 0, 4}; // 1 Miho north, 2 Miho south, 4 Ritto, 8 other
    static constexpr Field MARKS{"MARKS", 4, 4};             // the horse-mark groups; 0x80 none
    static constexpr Field COAT{"COAT", 8, 4};               // 1 to 0x40 the codes "01" to "07", 0x80 "08" on
    static constexpr Field FNAME{"FNAME", 12, 36};
    static constexpr Field MNAME{"MNAME", 48, 36};
    static constexpr Field BANUSI{"BANUSI", 84, 42};
    static constexpr Field SANTI{"SANTI", 126, 138};
    static constexpr Field kFields[] = {AFFILIATION, MARKS, COAT, FNAME, MNAME, BANUSI, SANTI};
    static_assert(covers(kFields, kSize));
};

struct sirecondrec {
    static constexpr int kSize = 220;
    static constexpr Field COAT{"COAT", 0, 4};
    static constexpr Field DISTANCE{"DISTANCE", 4, 4}; // 1 short, 2 middle, 4 long
    static constexpr Field HEAVY{"HEAVY", 8, 4};       // 1, 2, 4: the aptitudes "1" to "3"
    static constexpr Field DIRT{"DIRT", 12, 4};
    static constexpr Field TTBAMEI{"TTBAMEI", 16, 34};
    static constexpr Field THBAMEI{"THBAMEI", 50, 34};
    static constexpr Field SANTI{"SANTI", 84, 136};
    static constexpr Field kFields[] = {COAT, DISTANCE, HEAVY, DIRT, TTBAMEI, THBAMEI, SANTI};
    static_assert(covers(kFields, kSize));
};

struct jockeycondrec {
    static constexpr int kSize = 136;
    static constexpr Field AFFILIATION{"AFFILIATION", 0, 4}; // 3 Miho, 4 Ritto, 8 invited
    static constexpr Field APPRENTICE{"APPRENTICE", 4, 4};   // 1, 2, 4: the allowances "1" to "3"
    static constexpr Field RESERVE{"RESERVE", 8, 128};
    static constexpr Field kFields[] = {AFFILIATION, APPRENTICE, RESERVE};
    static_assert(covers(kFields, kSize));
};

struct stablecondrec {
    static constexpr int kSize = 132;
    static constexpr Field AFFILIATION{"AFFILIATION", 0, 4}; // 3 Miho, 4 Ritto, 8 other
    static constexpr Field RESERVE{"RESERVE", 4, 128};
    static constexpr Field kFields[] = {AFFILIATION, RESERVE};
    static_assert(covers(kFields, kSize));
};

// The results condition: only the fields the past-results test reads.
struct resultcondrec {
    static constexpr int kSize = 320;
    static constexpr Field PLACING_TEST{"PLACING_TEST", 80, 4}; // 0 none, 1 placed at least once, 2 placing rate
    static constexpr Field PLACED_WITHIN{"PLACED_WITHIN", 84, 4};
    static constexpr Field RATE_WITHIN{"RATE_WITHIN", 88, 4};
    static constexpr Field RATE_THRESHOLD{"RATE_THRESHOLD", 92, 4};   // tenths of a percent
    static constexpr Field RATE_COMPARISON{"RATE_COMPARISON", 96, 4}; // 1 at least, 2 at most, 3 more, 4 less
    static constexpr Field SAME{"SAME", 132, 4}; // 1 same jockey; 2 same horse, 4 same stable (jockeys)
};

// ---- Entity records: horse, sire, jockey, stable; name entries; search blocks ----
//
// qvbumarec: one horse (593 bytes, query kind 0).  umadimsire: a code and a
// name (41), dam sires and the name lists.  namerec: one owner or breeder
// name (40).  sirerec: one sire (196, kind 1).  jockeyrec: one jockey (257,
// kind 2).  stablerec: one trainer's stable (208, kind 3).  scmd: the header
// of a search-condition block.

struct qvbumarec {
    static constexpr int kSize = 593;
    static constexpr Field UMACD{"UMACD", 0, 7};
    static constexpr Field KBAMEI{"KBAMEI", 7, 30};
    static constexpr Field OLDBAMEI{"OLDBAMEI", 37, 40};
    static constexpr Field SEINEN{"SEINEN", 77, 8};
    static constexpr Field KEIROCD{"KEIROCD", 85, 2};
    static constexpr Field BKESYCD{"BKESYCD", 87, 2};
    static constexpr Field SANTICD{"SANTICD", 89, 3};
    static constexpr Field UMAKICD{"UMAKICD", 92, 2};
    static constexpr Field SEIBET{"SEIBET", 94, 1};
    static constexpr Field NENREI{"NENREI", 95, 2};
    static constexpr Field SYUBOCD{"SYUBOCD", 97, 7};
    static constexpr Field FNAME{"FNAME", 104, 34};
    static constexpr Field MCODE{"MCODE", 138, 7};
    static constexpr Field MNAME{"MNAME", 145, 34};
    static constexpr Field MFCODE{"MFCODE", 179, 7};
    static constexpr Field MFNAME{"MFNAME", 186, 34};
    static constexpr Field MMCODE{"MMCODE", 220, 7};
    static constexpr Field MMNAME{"MMNAME", 227, 34};
    static constexpr Field BANUSI{"BANUSI", 261, 40};
    static constexpr Field BBANUSI{"BBANUSI", 301, 20};
    static constexpr Field SEISAN{"SEISAN", 321, 40};
    static constexpr Field BSEISAN{"BSEISAN", 361, 20};
    static constexpr Field BKYUSCD{"BKYUSCD", 381, 5};
    static constexpr Field KYUSYA{"KYUSYA", 386, 32};
    static constexpr Field BKYUSYA{"BKYUSYA", 418, 8};
    static constexpr Field KYSYOZOK{"KYSYOZOK", 426, 2};
    static constexpr Field RTMKMM{"RTMKMM", 428, 1};
    static constexpr Field KKYUSYA{"KKYUSYA", 429, 8};
    static constexpr Field MASYOF{"MASYOF", 437, 1};
    static constexpr Field MNEGAHI{"MNEGAHI", 438, 8};
    static constexpr Field JIYUU{"JIYUU", 446, 6};
    static constexpr Field IKISAKI{"IKISAKI", 452, 10};
    // Each prize pair (SYOKIN then SYOKIN3, ...) reads as one 10-digit amount.
    static constexpr Field SYOKIN{"SYOKIN", 462, 7, '0', true};
    static constexpr Field SYOKIN3{"SYOKIN3", 469, 3, '0', true};
    static constexpr Field SSYOKIN{"SSYOKIN", 472, 7, '0', true};
    static constexpr Field SSYOKIN3{"SSYOKIN3", 479, 3, '0', true};
    static constexpr Field HSYOKIN{"HSYOKIN", 482, 7, '0', true};
    static constexpr Field HSYOKIN3{"HSYOKIN3", 489, 3, '0', true};
    static constexpr Field HSSYOKIN{"HSSYOKIN", 492, 7, '0', true};
    static constexpr Field HSSYOKIN3{"HSSYOKIN3", 499, 3, '0', true};
    static constexpr Field HUKASYO{"HUKASYO", 502, 7, '0', true};
    static constexpr Field HUKASYO3{"HUKASYO3", 509, 3, '0', true};
    static constexpr Field TKYO{"TKYO", 512, 1};
    static constexpr Field OMOKOU{"OMOKOU", 513, 1};
    static constexpr Field DAKOU{"DAKOU", 514, 1};
    static constexpr Field HOMOKOU{"HOMOKOU", 515, 1};
    static constexpr Field HDKOU{"HDKOU", 516, 1};
    static constexpr Field STOTAL1{"STOTAL1", 517, 3, '0', true};
    static constexpr Field STOTAL2{"STOTAL2", 520, 3, '0', true};
    static constexpr Field STOTAL3{"STOTAL3", 523, 3, '0', true};
    static constexpr Field STOTAL4{"STOTAL4", 526, 3, '0', true};
    static constexpr Field TNIGE{"TNIGE", 529, 2, '0', true};
    static constexpr Field TSENKO{"TSENKO", 531, 2, '0', true};
    static constexpr Field TSASI{"TSASI", 533, 2, '0', true};
    static constexpr Field TOIKOM{"TOIKOM", 535, 2, '0', true};
    // Placing counts: firsts, seconds, thirds, others as four 2-digit numbers.
    static constexpr Field SRTOTAL{"SRTOTAL", 537, 8};
    static constexpr Field SLTOTAL{"SLTOTAL", 545, 8};
    static constexpr Field DRTOTAL{"DRTOTAL", 553, 8};
    static constexpr Field DLTOTAL{"DLTOTAL", 561, 8};
    static constexpr Field TTOTAL{"TTOTAL", 569, 8};
    static constexpr Field HTOTAL{"HTOTAL", 577, 8};
    static constexpr Field MKDATE{"MKDATE", 585, 8, '0', true};
    static constexpr Field kFields[] = {
        UMACD,   KBAMEI,  OLDBAMEI, SEINEN,   KEIROCD,  BKESYCD,  SANTICD,   UMAKICD, SEIBET,   NENREI,  SYUBOCD,
        FNAME,   MCODE,   MNAME,    MFCODE,   MFNAME,   MMCODE,   MMNAME,    BANUSI,  BBANUSI,  SEISAN,  BSEISAN,
        BKYUSCD, KYUSYA,  BKYUSYA,  KYSYOZOK, RTMKMM,   KKYUSYA,  MASYOF,    MNEGAHI, JIYUU,    IKISAKI, SYOKIN,
        SYOKIN3, SSYOKIN, SSYOKIN3, HSYOKIN,  HSYOKIN3, HSSYOKIN, HSSYOKIN3, HUKASYO, HUKASYO3, TKYO,    OMOKOU,
        DAKOU,   HOMOKOU, HDKOU,    STOTAL1,  STOTAL2,  STOTAL3,  STOTAL4,   TNIGE,   TSENKO,   TSASI,   TOIKOM,
        SRTOTAL, SLTOTAL, DRTOTAL,  DLTOTAL,  TTOTAL,   HTOTAL,   MKDATE};
    static_assert(covers(kFields, kSize));
    // The prize pairs, each read as its one amount (another reading of the
    // bytes of the pair).
    static constexpr Field SYOKIN_PAIR{"SYOKIN_PAIR", 462, 10, '0', true};
    static constexpr Field SSYOKIN_PAIR{"SSYOKIN_PAIR", 472, 10, '0', true};
    static constexpr Field HSYOKIN_PAIR{"HSYOKIN_PAIR", 482, 10, '0', true};
    static constexpr Field HSSYOKIN_PAIR{"HSSYOKIN_PAIR", 492, 10, '0', true};
    static constexpr Field HUKASYO_PAIR{"HUKASYO_PAIR", 502, 10, '0', true};
    static_assert(qv::spans(SYOKIN_PAIR, SYOKIN, SYOKIN3));
    static_assert(qv::spans(SSYOKIN_PAIR, SSYOKIN, SSYOKIN3));
    static_assert(qv::spans(HSYOKIN_PAIR, HSYOKIN, HSYOKIN3));
    static_assert(qv::spans(HSSYOKIN_PAIR, HSSYOKIN, HSSYOKIN3));
    static_assert(qv::spans(HUKASYO_PAIR, HUKASYO, HUKASYO3));
};

// Dam sires write the code right-aligned and zero-filled (DAMSIRE); the name
// lists write it left-aligned and blank-filled (CODE).
struct umadimsire {
    static constexpr int kSize = 41;
    static constexpr Field CODE{"CODE", 0, 7};
    static constexpr Field DAMSIRE{"DAMSIRE", 0, 7, '0', true};
    static constexpr Field NAME{"NAME", 7, 34};
    static constexpr Field kFields[] = {CODE, NAME};
    static_assert(covers(kFields, kSize));
    // Another reading of bytes kFields covers.
    static constexpr Field kOverlays[] = {DAMSIRE};
};

struct namerec {
    static constexpr int kSize = 40;
    static constexpr Field NAME{"NAME", 0, 40};
    static constexpr Field kFields[] = {NAME};
    static_assert(covers(kFields, kSize));
};

struct sirerec {
    static constexpr int kSize = 196;
    static constexpr Field SYUBOCD{"SYUBOCD", 0, 7};
    static constexpr Field TBAMEI{"TBAMEI", 7, 34};
    static constexpr Field SEINEN{"SEINEN", 41, 4, '0', true};
    static constexpr Field KEIROCD{"KEIROCD", 45, 2};
    static constexpr Field SANTICD{"SANTICD", 47, 3};
    static constexpr Field YUNYUF{"YUNYUF", 50, 1};
    static constexpr Field TTUMACD{"TTUMACD", 51, 7};
    static constexpr Field TTBAMEI{"TTBAMEI", 58, 34};
    static constexpr Field THUMACD{"THUMACD", 92, 7};
    static constexpr Field THBAMEI{"THBAMEI", 99, 34};
    static constexpr Field TKYO{"TKYO", 133, 1};
    static constexpr Field TOMO{"TOMO", 134, 1};
    static constexpr Field TDAT{"TDAT", 135, 1};
    static constexpr Field TDEATHY{"TDEATHY", 136, 4, '0', true};
    // Placing counts of the current year: four 4-digit numbers each.
    static constexpr Field SNEN2{"SNEN2", 140, 16};
    static constexpr Field SNEN3{"SNEN3", 156, 16};
    static constexpr Field SNEN4{"SNEN4", 172, 16};
    static constexpr Field MKDATE{"MKDATE", 188, 8, '0', true};
    static constexpr Field kFields[] = {SYUBOCD, TBAMEI, SEINEN, KEIROCD, SANTICD, YUNYUF, TTUMACD, TTBAMEI, THUMACD,
                                        THBAMEI, TKYO,   TOMO,   TDAT,    TDEATHY, SNEN2,  SNEN3,   SNEN4,   MKDATE};
    static_assert(covers(kFields, kSize));
};

// The four count fields are right-aligned here and left-aligned in stablerec.
struct jockeyrec {
    static constexpr int kSize = 257;
    static constexpr Field BKISYCD{"BKISYCD", 0, 5};
    static constexpr Field KISYU{"KISYU", 5, 32};
    static constexpr Field BKISYU{"BKISYU", 37, 8};
    static constexpr Field KANA{"KANA", 45, 48};
    static constexpr Field SENEGAHI{"SENEGAHI", 93, 8, '0', true};
    static constexpr Field HATUMEN{"HATUMEN", 101, 4, '0', true};
    static constexpr Field TOUZAI{"TOUZAI", 105, 1};
    static constexpr Field KISYOZOK{"KISYOZOK", 106, 2};
    static constexpr Field SHIKAKU{"SHIKAKU", 108, 1};
    static constexpr Field MINARAI{"MINARAI", 109, 1};
    static constexpr Field BKKYUSCD{"BKKYUSCD", 110, 5};
    static constexpr Field KYUSYA{"KYUSYA", 115, 32};
    static constexpr Field BKYUSYA{"BKYUSYA", 147, 8};
    static constexpr Field KYSYOZOK{"KYSYOZOK", 155, 2};
    static constexpr Field RTMKMM{"RTMKMM", 157, 1};
    static constexpr Field DELFLG{"DELFLG", 158, 1};
    static constexpr Field RTOTAL{"RTOTAL", 159, 20, ' ', true}; // all years, four 5-digit numbers
    static constexpr Field HRTOTAL{"HRTOTAL", 179, 20, ' ', true};
    static constexpr Field HONSHOU{"HONSHOU", 199, 7, '0', true}; // of the current year
    static constexpr Field FUKASHO{"FUKASHO", 206, 6, '0', true};
    static constexpr Field HHONSHOU{"HHONSHOU", 212, 7, '0', true}; // of the current year
    static constexpr Field HFUKASHO{"HFUKASHO", 219, 6, '0', true};
    static constexpr Field TOTAL{"TOTAL", 225, 12, ' ', true}; // current year, four 3-digit numbers
    static constexpr Field HTOTAL{"HTOTAL", 237, 12, ' ', true};
    static constexpr Field MKDATE{"MKDATE", 249, 8, '0', true};
    static constexpr Field kFields[] = {BKISYCD,  KISYU,   BKISYU,  KANA,     SENEGAHI, HATUMEN, TOUZAI,
                                        KISYOZOK, SHIKAKU, MINARAI, BKKYUSCD, KYUSYA,   BKYUSYA, KYSYOZOK,
                                        RTMKMM,   DELFLG,  RTOTAL,  HRTOTAL,  HONSHOU,  FUKASHO, HHONSHOU,
                                        HFUKASHO, TOTAL,   HTOTAL,  MKDATE};
    static_assert(covers(kFields, kSize));
};

struct stablerec {
    static constexpr int kSize = 208;
    static constexpr Field BKYUSCD{"BKYUSCD", 0, 5};
    static constexpr Field KYUSYA{"KYUSYA", 5, 32};
    static constexpr Field BKYUSYA{"BKYUSYA", 37, 8};
    static constexpr Field KANA{"KANA", 45, 48};
    static constexpr Field SENEGAHI{"SENEGAHI", 93, 8, '0', true};
    static constexpr Field HATUMEN{"HATUMEN", 101, 4, '0', true};
    static constexpr Field TOUZAI{"TOUZAI", 105, 1};
    static constexpr Field KYSYOZOK{"KYSYOZOK", 106, 2};
    static constexpr Field RTMKMM{"RTMKMM", 108, 1};
    static constexpr Field DELFLG{"DELFLG", 109, 1};
    static constexpr Field RTOTAL{"RTOTAL", 110, 20};
    static constexpr Field HRTOTAL{"HRTOTAL", 130, 20};
    static constexpr Field HONSHOU{"HONSHOU", 150, 7, '0', true};
    static constexpr Field FUKASHO{"FUKASHO", 157, 6, '0', true};
    static constexpr Field HHONSHOU{"HHONSHOU", 163, 7, '0', true};
    static constexpr Field HFUKASHO{"HFUKASHO", 170, 6, '0', true};
    static constexpr Field TOTAL{"TOTAL", 176, 12};
    static constexpr Field HTOTAL{"HTOTAL", 188, 12};
    static constexpr Field MKDATE{"MKDATE", 200, 8, '0', true};
    static constexpr Field kFields[] = {BKYUSCD,  KYUSYA,   BKYUSYA, KANA,   SENEGAHI, HATUMEN, TOUZAI,
                                        KYSYOZOK, RTMKMM,   DELFLG,  RTOTAL, HRTOTAL,  HONSHOU, FUKASHO,
                                        HHONSHOU, HFUKASHO, TOTAL,   HTOTAL, MKDATE};
    static_assert(covers(kFields, kSize));
};

// Each count field holds its four placing counts whole.
static_assert(qvbumarec::SRTOTAL.width == placingcounts<2>::kSize &&
              qvbumarec::HTOTAL.width == placingcounts<2>::kSize);
static_assert(jockeyrec::TOTAL.width == placingcounts<3>::kSize && stablerec::HTOTAL.width == placingcounts<3>::kSize);
static_assert(sirerec::SNEN2.width == placingcounts<4>::kSize && sirerec::SNEN4.width == placingcounts<4>::kSize);
static_assert(jockeyrec::RTOTAL.width == placingcounts<5>::kSize &&
              stablerec::HRTOTAL.width == placingcounts<5>::kSize);

// A search-condition block is a record block of 1-byte records: the table
// flags as a little-endian int32, then the zero-terminated SQL condition.
struct scmd {
    static constexpr Field FLAGS{"FLAGS", 0, 4};
    static constexpr int kText = 4;
    static constexpr int kHorse = 1, kSire = 2, kJockey = 4, kStable = 8, kRace = 16, kRunner = 0x20;
};

// Calendar row: the block is cleared to zero bytes before filling.
struct calendarrow {
    static constexpr int kSize = 51;
    static constexpr Field RDATE{"RDATE", 0, 8, '0', true};
    static constexpr Field KCNT{"KCNT", 8, 1, '0', true};
    static constexpr Field RACEKCODE1{"RACEKCODE1", 9, 10, ' ', true};
    static constexpr Field SEIRCNT1{"SEIRCNT1", 19, 2, '0', true};
    static constexpr Field DENRCNT1{"DENRCNT1", 21, 2, '0', true};
    static constexpr Field RACEKCODE2{"RACEKCODE2", 23, 10, ' ', true};
    static constexpr Field SEIRCNT2{"SEIRCNT2", 33, 2, '0', true};
    static constexpr Field DENRCNT2{"DENRCNT2", 35, 2, '0', true};
    static constexpr Field RACEKCODE3{"RACEKCODE3", 37, 10, ' ', true};
    static constexpr Field SEIRCNT3{"SEIRCNT3", 47, 2, '0', true};
    static constexpr Field DENRCNT3{"DENRCNT3", 49, 2, '0', true};
    static constexpr Field kFields[] = {RDATE,    KCNT,     RACEKCODE1, SEIRCNT1, DENRCNT1, RACEKCODE2,
                                        SEIRCNT2, DENRCNT2, RACEKCODE3, SEIRCNT3, DENRCNT3};
    static_assert(covers(kFields, kSize));
};

struct gradedrow {
    static constexpr int kSize = 54;
    static constexpr Field RACECD{"RACECD", 0, 12, ' ', false};
    static constexpr Field GRADE{"GRADE", 12, 1, ' ', false};
    static constexpr Field GCODE{"GCODE", 13, 6, ' ', false};
    static constexpr Field TOKU15{"TOKU15", 19, 30, ' ', false};
    static constexpr Field TOUZAI{"TOUZAI", 49, 1, ' ', false};
    static constexpr Field KAI{"KAI", 50, 2, ' ', false};
    static constexpr Field KAISAI{"KAISAI", 52, 2, ' ', false};
    static constexpr Field kFields[] = {RACECD, GRADE, GCODE, TOKU15, TOUZAI, KAI, KAISAI};
    static_assert(covers(kFields, kSize));
};

// ---- Payout summary (394 bytes) ---------------------------------------------
// Bytes 20 to 385 are bytes 385 to 750 of the race result record unchanged.
struct payoutrec {
    static constexpr int kSize = 394;
    static constexpr Field RACECD{"RACECD", 0, 12};
    static constexpr Field NE{"NE", 12, 4, '0', true};
    static constexpr Field KAI{"KAI", 16, 2};
    static constexpr Field KAISAI{"KAISAI", 18, 2};
    static constexpr Field PAYOUTS{"PAYOUTS", 20, 366};
    static constexpr Field MKDATE{"MKDATE", 386, 8, '0'};
    static constexpr Field kFields[] = {RACECD, NE, KAI, KAISAI, PAYOUTS, MKDATE};
    static_assert(covers(kFields, kSize));
    // Where each kind of payout starts inside the summary.
    static constexpr int THAI = 20, HHAI = 44, WHAI = 84, UHAI = 114, WDUHAI = 156, UTANHAI = 254, TRENHAI = 338;
    static_assert(PAYOUTS.off == racermrec::THAI1.off - 365);
    static_assert(TRENHAI == racermrec::TRENHAI1.off - 365);
};

// ---- Payout entries (the payout fields of racermrec) ----------------------------
// A combination, then its payout in yen per 100 yen, then its popularity. A
// field of a combination not paid is blank.
// singlepayout: win (THAI) and place (HHAI), the horse number.
// bracketpayout: bracket quinella (WHAI), one digit per bracket.
// pairpayout: quinella (UHAI), wide (WDUHAI) and exacta (UTANHAI), two horse
// numbers. triopayout: trio (TRENHAI), three horse numbers.
struct singlepayout {
    static constexpr int kSize = 8;
    static constexpr Field COMB{"COMB", 0, 2};
    static constexpr Field PAY{"PAY", 2, 6};
    static constexpr Field kFields[] = {COMB, PAY};
    static_assert(covers(kFields, kSize));
    static_assert(kSize == racermrec::THAI1.width && kSize == racermrec::HHAI1.width);
};

struct bracketpayout {
    static constexpr int kSize = 10;
    static constexpr Field COMB{"COMB", 0, 2};
    static constexpr Field PAY{"PAY", 2, 6};
    static constexpr Field NINKI{"NINKI", 8, 2};
    static constexpr Field kFields[] = {COMB, PAY, NINKI};
    static_assert(covers(kFields, kSize));
    static_assert(kSize == racermrec::WHAI1.width);
};

struct pairpayout {
    static constexpr int kSize = 14;
    static constexpr Field COMB{"COMB", 0, 4};
    static constexpr Field PAY{"PAY", 4, 7};
    static constexpr Field NINKI{"NINKI", 11, 3};
    static constexpr Field kFields[] = {COMB, PAY, NINKI};
    static_assert(covers(kFields, kSize));
    static_assert(kSize == racermrec::UHAI1.width && kSize == racermrec::WDUHAI1.width &&
                  kSize == racermrec::UTANHAI1.width);
};

struct triopayout {
    static constexpr int kSize = 16;
    static constexpr Field COMB{"COMB", 0, 6};
    static constexpr Field PAY{"PAY", 6, 7};
    static constexpr Field NINKI{"NINKI", 13, 3};
    static constexpr Field kFields[] = {COMB, PAY, NINKI};
    static_assert(covers(kFields, kSize));
    static_assert(kSize == racermrec::TRENHAI1.width);
};

// ---- Meeting day (158 bytes) ---------------------------------------------------
// The date and three meeting groups of 50 bytes. The block is cleared to zero
// bytes: a group without a meeting is all zero bytes (readers test its first
// byte); the groups of a day stand in ascending order of their meeting codes.
struct racelistrec {
    static constexpr int kSize = 158;
    static constexpr int kGroups = 3;
    static constexpr int kGroupSize = 50;
    static constexpr Field RDATE{"RDATE", 0, 8, '0', true};
    static constexpr Field GROUP1{"GROUP1", 8, 50};
    static constexpr Field GROUP2{"GROUP2", 58, 50};
    static constexpr Field GROUP3{"GROUP3", 108, 50};
    static constexpr Field kFields[] = {RDATE, GROUP1, GROUP2, GROUP3};
    static_assert(covers(kFields, kSize));
    static constexpr int group_offset(int j) { return GROUP1.off + j * kGroupSize; }
    static constexpr Field kGroup[kGroups] = {GROUP1, GROUP2, GROUP3};
    // Offsets inside a group.
    struct group {
        static constexpr int kSize = kGroupSize;
        static constexpr Field CODE{"CODE", 0, 10};     // place code and date of the meeting
        static constexpr Field KAI{"KAI", 10, 2};       // meeting number
        static constexpr Field KAISAI{"KAISAI", 12, 2}; // day of the meeting
        static constexpr Field TOKU15{"TOKU15", 14, 30};
        static constexpr Field GRADE{"GRADE", 44, 1};
        static constexpr Field JYOKEN1{"JYOKEN1", 45, 5};
        static constexpr Field kFields[] = {CODE, KAI, KAISAI, TOKU15, GRADE, JYOKEN1};
        static_assert(covers(kFields, kGroupSize));
    };
};

// ---- Meeting text of the calendar (4 bytes, the columns KAIHI1 to KAIHI3) ------
// The meeting number and the day of the meeting.
struct kaihitext {
    static constexpr int kSize = 4;
    static constexpr Field KAI{"KAI", 0, 2, '0', true};
    static constexpr Field KAISAI{"KAISAI", 2, 2, '0', true};
    static constexpr Field kFields[] = {KAI, KAISAI};
    static_assert(covers(kFields, kSize));
};

// ---- Code slot (13 bytes, the slots of get_racey2codes) -------------------------
// A horse, sire, jockey or stable code at the start; a first zero byte marks
// an empty slot.
struct codeslot {
    static constexpr int kSize = 13;
    static constexpr Field CODE{"CODE", 0, 13, '\0'};
    static constexpr Field kFields[] = {CODE};
    static_assert(covers(kFields, kSize));
};

// ---- Date keys (the texts packed into date-and-number pairs) --------------------
// datetimekey: a date yyyymmdd and a time hhmm. datenumkey: a date and a
// two-digit number.
struct datetimekey {
    static constexpr int kSize = 12;
    static constexpr Field DATE{"DATE", 0, 8, '0', true};
    static constexpr Field TIME{"TIME", 8, 4, '0', true};
    static constexpr Field kFields[] = {DATE, TIME};
    static_assert(covers(kFields, kSize));
};

struct datenumkey {
    static constexpr int kSize = 10;
    static constexpr Field DATE{"DATE", 0, 8, '0', true};
    static constexpr Field NUMBER{"NUMBER", 8, 2, '0', true};
    static constexpr Field kFields[] = {DATE, NUMBER};
    static_assert(covers(kFields, kSize));
};

// ---- Race code (12 bytes) ------------------------------------------------------
struct racecoderec {
    static constexpr int kSize = 12;
    static constexpr Field RACECD{"RACECD", 0, 12, '0', true};
    static constexpr Field kFields[] = {RACECD};
    static_assert(covers(kFields, kSize));
};

// ---- Graded-race name entry (33 bytes) -----------------------------------------
// The name with its trailing blanks turned into zero bytes and a zero byte
// after it, so that it reads as a terminated text.
struct racenamerec {
    static constexpr int kSize = 33;
    static constexpr Field TOKU15{"TOKU15", 0, 30};
    static constexpr Field NUL{"NUL", 30, 1};
    static constexpr Field GRADE{"GRADE", 31, 1};
    static constexpr Field TOUZAI{"TOUZAI", 32, 1};
    static constexpr Field kFields[] = {TOKU15, NUL, GRADE, TOUZAI};
    static_assert(covers(kFields, kSize));
};

// ---- Year row (10 bytes) ---------------------------------------------------------
// The first and last year of results or of race cards, blank-filled.
struct yearrow {
    static constexpr int kSize = 10;
    static constexpr Field FIRST{"FIRST", 0, 4, '0', true};
    static constexpr Field GAP1{"GAP1", 4, 1};
    static constexpr Field LAST{"LAST", 5, 4, '0', true};
    static constexpr Field GAP2{"GAP2", 9, 1};
    static constexpr Field kFields[] = {FIRST, GAP1, LAST, GAP2};
    static_assert(covers(kFields, kSize));
};

// ---- Race-card index record (476 bytes) -------------------------------------------
// One jockey or trainer with the race codes of their runners over up to three
// days; the name is padded with zero bytes, the count is a little-endian int32.
struct sjsrec {
    static constexpr int kSize = 476;
    static constexpr int kMaxRaces = 36;
    static constexpr Field KIND{"KIND", 0, 1, '\0'};
    static constexpr Field CODE{"CODE", 1, 5, '\0'};
    static constexpr Field NAME{"NAME", 6, 32, '\0'};
    static constexpr Field RACES{"RACES", 38, 12 * kMaxRaces, '\0'};
    static constexpr Field PAD{"PAD", 470, 2, '\0'};
    static constexpr Field COUNT{"COUNT", 472, 4, '\0'};
    static constexpr Field kFields[] = {KIND, CODE, NAME, RACES, PAD, COUNT};
    static_assert(covers(kFields, kSize));
    // One of the race codes in RACES; the slots after the last are zero bytes.
    struct race {
        static constexpr int kSize = 12;
        static constexpr Field RACECD{"RACECD", 0, 12, '\0'};
        static constexpr Field kFields[] = {RACECD};
        static_assert(covers(kFields, kSize));
    };
    static_assert(RACES.width == kMaxRaces * race::kSize);
};

// ---- User-made race card (15429 bytes, the records of "denmasp2.dat") ------------
// An 84-byte header and 99 runner entries of 155 bytes.
struct spdenma {
    static constexpr int kSize = 15429;
    static constexpr int kHeaderSize = 84;
    static constexpr int kRunnerSize = 155;
    static constexpr int kRunners = 99;
    static constexpr Field ID{"ID", 0, 4, '0', true}; // card number
    static constexpr Field BASYOCD{"BASYOCD", 4, 2};
    static constexpr Field KAI{"KAI", 6, 2};
    static constexpr Field KAISAI{"KAISAI", 8, 2};
    static constexpr Field HIRSYO{"HIRSYO", 10, 1}; // "1" jumps, "0" flat
    static constexpr Field TOKU15{"TOKU15", 11, 30};
    static constexpr Field COURSE{"COURSE", 41, 4}; // surface, direction, inner/outer, course letter
    static constexpr Field KYORI{"KYORI", 45, 4, '0', true};
    static constexpr Field TOSU{"TOSU", 49, 2, '0', true};
    static constexpr Field RESERVE{"RESERVE", 51, 33};
    static constexpr Field kFields[] = {ID, BASYOCD, KAI, KAISAI, HIRSYO, TOKU15, COURSE, KYORI, TOSU, RESERVE};
    static_assert(covers(kFields, kHeaderSize));
    static_assert(kHeaderSize + kRunners * kRunnerSize == kSize);
    static constexpr int runner_offset(int i) { return kHeaderSize + i * kRunnerSize; }
    // The runner entries after the header.
    static constexpr Field RUNNERS{"RUNNERS", kHeaderSize, kRunners *kRunnerSize};
    // The parts of COURSE, in the order of racedrec's SHIBADA to COURSE.
    struct course {
        static constexpr int kSize = 4;
        static constexpr Field SHIBADA{"SHIBADA", 0, 1};
        static constexpr Field USA{"USA", 1, 1};
        static constexpr Field UTISOTO{"UTISOTO", 2, 1};
        static constexpr Field COURSE{"COURSE", 3, 1};
        static constexpr Field kFields[] = {SHIBADA, USA, UTISOTO, COURSE};
        static_assert(covers(kFields, kSize));
    };
    static_assert(COURSE.width == course::kSize);
    // Offsets inside a runner entry; a blank first byte of UMACD marks an empty slot.
    struct runner {
        static constexpr int kSize = kRunnerSize;
        static constexpr Field UMACD{"UMACD", 0, 7};
        static constexpr Field KBAMEI{"KBAMEI", 7, 30};
        static constexpr Field UMAKICD{"UMAKICD", 37, 2};
        static constexpr Field SEIBET{"SEIBET", 39, 1};
        static constexpr Field NENREI{"NENREI", 40, 2, '0', true};
        static constexpr Field KINRYO{"KINRYO", 42, 3, '0', true};
        static constexpr Field BKISYCD{"BKISYCD", 45, 5};
        static constexpr Field KISYU{"KISYU", 50, 32};
        static constexpr Field BKISYU{"BKISYU", 82, 8};
        static constexpr Field BKYUSCD{"BKYUSCD", 90, 5};
        static constexpr Field KYUSYA{"KYUSYA", 95, 32};
        static constexpr Field BKYUSYA{"BKYUSYA", 127, 8};
        static constexpr Field KYSYOZOK{"KYSYOZOK", 135, 2};
        static constexpr Field RTMKMM{"RTMKMM", 137, 1};
        static constexpr Field STATUS{"STATUS", 138, 1}; // "9" scratched
        static constexpr Field RESERVE{"RESERVE", 139, 16};
        static constexpr Field kFields[] = {UMACD,  KBAMEI,  UMAKICD, SEIBET,  NENREI,   KINRYO, BKISYCD, KISYU,
                                            BKISYU, BKYUSCD, KYUSYA,  BKYUSYA, KYSYOZOK, RTMKMM, STATUS,  RESERVE};
        static_assert(covers(kFields, kRunnerSize));
    };
};

// ---- Manual change of a runner (136 bytes, the lines of "dtrnr.dat") -------------
// The published values at 16 to 74, the values after the change at 75 to 133.
struct denmatnrec {
    static constexpr int kSize = 136;
    static constexpr int kKeySize = 14; // race code and horse number
    static constexpr Field RACECD{"RACECD", 0, 12};
    static constexpr Field UMABAN{"UMABAN", 12, 2, '0', true};
    static constexpr Field WAKBAN{"WAKBAN", 14, 1};
    static constexpr Field CHANGED{"CHANGED", 15, 1}; // "0" no change, "1" changed
    static constexpr Field KINRYO{"KINRYO", 16, 3, '0', true};
    static constexpr Field BKISYCD{"BKISYCD", 19, 5};
    static constexpr Field KISYU{"KISYU", 24, 32};
    static constexpr Field BKISYU{"BKISYU", 56, 8};
    static constexpr Field TOUZAI{"TOUZAI", 64, 1};
    static constexpr Field KISYOZOK{"KISYOZOK", 65, 2};
    static constexpr Field BKKYUSCD{"BKKYUSCD", 67, 5};
    static constexpr Field MINARAI{"MINARAI", 72, 1};
    static constexpr Field KAWARIF{"KAWARIF", 73, 1};
    static constexpr Field MARK{"MARK", 74, 1};
    static constexpr Field NEW_KINRYO{"NEW_KINRYO", 75, 3, '0', true};
    static constexpr Field NEW_BKISYCD{"NEW_BKISYCD", 78, 5};
    static constexpr Field NEW_KISYU{"NEW_KISYU", 83, 32};
    static constexpr Field NEW_BKISYU{"NEW_BKISYU", 115, 8};
    static constexpr Field NEW_TOUZAI{"NEW_TOUZAI", 123, 1};
    static constexpr Field NEW_KISYOZOK{"NEW_KISYOZOK", 124, 2};
    static constexpr Field NEW_BKKYUSCD{"NEW_BKKYUSCD", 126, 5};
    static constexpr Field NEW_MINARAI{"NEW_MINARAI", 131, 1};
    static constexpr Field NEW_KAWARIF{"NEW_KAWARIF", 132, 1};
    static constexpr Field NEW_MARK{"NEW_MARK", 133, 1}; // "9" scratched
    static constexpr Field CRLF{"CRLF", 134, 2};
    static constexpr Field kFields[] = {RACECD,       UMABAN,      WAKBAN,      CHANGED,    KINRYO,
                                        BKISYCD,      KISYU,       BKISYU,      TOUZAI,     KISYOZOK,
                                        BKKYUSCD,     MINARAI,     KAWARIF,     MARK,       NEW_KINRYO,
                                        NEW_BKISYCD,  NEW_KISYU,   NEW_BKISYU,  NEW_TOUZAI, NEW_KISYOZOK,
                                        NEW_BKKYUSCD, NEW_MINARAI, NEW_KAWARIF, NEW_MARK,   CRLF};
    static_assert(covers(kFields, kSize));
    static constexpr Field KEY{"KEY", 0, kKeySize}; // RACECD and UMABAN: the order of the list
    static_assert(KEY.end() == UMABAN.end());
};

// ---- Bought ticket (36 bytes, the lines of "zbuy.dat") ----------------------------
// A little-endian int32 sequence number, then text: bytes 4 to 34 are the
// 31-character line of the ticket file. The list is ordered by bytes 12 to 35.
struct buyticketrec {
    static constexpr int kSize = 36;
    static constexpr Field SEQ{"SEQ", 0, 4};
    static constexpr Field DATE{"DATE", 4, 8};
    static constexpr Field RACECD{"RACECD", 12, 12};
    static constexpr Field TYPE{"TYPE", 24, 1}; // "0" win .. "6" trio
    static constexpr Field NUM1{"NUM1", 25, 2, '0', true};
    static constexpr Field NUM2{"NUM2", 27, 2, '0', true};
    static constexpr Field NUM3{"NUM3", 29, 2, '0', true};
    static constexpr Field AMOUNT{"AMOUNT", 31, 4, '0', true}; // units of 100 yen
    static constexpr Field TAIL{"TAIL", 35, 1};
    static constexpr Field kFields[] = {SEQ, DATE, RACECD, TYPE, NUM1, NUM2, NUM3, AMOUNT, TAIL};
    static_assert(covers(kFields, kSize));
    static constexpr Field LINE{"LINE", 4, 31}; // the line of the ticket file
    static constexpr Field KEY{"KEY", 12, 24};  // the order of the list
    static constexpr Field BET{"BET", 24, 12};  // TYPE to TAIL: the bet and its amount
};

// ---- Watch-list entry (25 bytes, the entries of "checkhj.dat") ---------------------
struct checkhjrec {
    static constexpr int kSize = 25;
    static constexpr Field DELETED{"DELETED", 0, 1}; // " " or "1"
    static constexpr Field KIND{"KIND", 1, 1};       // "1" horse, "2" jockey, "3" sire, "4" stable
    static constexpr Field FLAG{"FLAG", 2, 1};       // "1"
    static constexpr Field CODE{"CODE", 3, 20};
    static constexpr Field CRLF{"CRLF", 23, 2};
    static constexpr Field kFields[] = {DELETED, KIND, FLAG, CODE, CRLF};
    static_assert(covers(kFields, kSize));
};

// ---- Watch-list conditions (534 bytes, the ".cjk" files) ---------------------------
// Two condition blocks of 128 bytes; flags are "1" or "0", unused bytes "0".
struct checkjkrec {
    static constexpr int kSize = 534;
    static constexpr Field KIND{"KIND", 0, 1};
    static constexpr Field CLASS{"CLASS", 1, 1}; // "0" none .. "3"; a blank reads as "0"
    static constexpr Field CODE{"CODE", 2, 20};
    static constexpr Field GOOD{"GOOD", 22, 128}; // favourable conditions
    static constexpr Field BAD{"BAD", 150, 128};  // elimination conditions
    static constexpr Field RESERVE{"RESERVE", 278, 256};
    static constexpr Field kFields[] = {KIND, CLASS, CODE, GOOD, BAD, RESERVE};
    static_assert(covers(kFields, kSize));
    // Offsets inside a condition block.
    struct block {
        static constexpr int kSize = 128;
        static constexpr Field ACTIVE{"ACTIVE", 0, 1};
        static constexpr Field PLACES{"PLACES", 1, 10};
        static constexpr Field SURFACES{"SURFACES", 11, 3};
        static constexpr Field DIST_FROM{"DIST_FROM", 14, 4, '0', true};
        static constexpr Field TURNS{"TURNS", 18, 3};
        static constexpr Field GAP{"GAP", 21, 1};
        static constexpr Field WEIGHT_FROM{"WEIGHT_FROM", 22, 3, '0', true};
        static constexpr Field WEIGHT_TO{"WEIGHT_TO", 25, 3, '0', true};
        static constexpr Field GATES{"GATES", 28, 8};
        static constexpr Field JOCKEY{"JOCKEY", 36, 5};
        static constexpr Field BODY_FROM{"BODY_FROM", 41, 3, '0', true};
        static constexpr Field BODY_TO{"BODY_TO", 44, 3, '0', true};
        static constexpr Field BODY_CHANGE{"BODY_CHANGE", 47, 2, '0', true};
        static constexpr Field CLASSES{"CLASSES", 49, 8};
        static constexpr Field STABLE{"STABLE", 57, 5};
        static constexpr Field SEXES{"SEXES", 62, 3};
        static constexpr Field DIST_TO{"DIST_TO", 65, 4, '0', true};
        static constexpr Field UNUSED{"UNUSED", 69, 59};
        static constexpr Field kFields[] = {ACTIVE,      PLACES,    SURFACES, DIST_FROM, TURNS,     GAP,
                                            WEIGHT_FROM, WEIGHT_TO, GATES,    JOCKEY,    BODY_FROM, BODY_TO,
                                            BODY_CHANGE, CLASSES,   STABLE,   SEXES,     DIST_TO,   UNUSED};
        static_assert(covers(kFields, kSize));
    };
};

// ---- Memo (1173 bytes, the ".mem" files) --------------------------------------------
// The first 149 bytes are the memo's list entry.
struct memorec {
    static constexpr int kSize = 1173;
    static constexpr int kEntrySize = 149;
    static constexpr Field KIND{"KIND", 0, 1}; // "0" horse, "1" sire, "2" jockey, "3" stable, "4" result, "5" card
    static constexpr Field CODE{"CODE", 1, 20};
    static constexpr Field TITLE{"TITLE", 21, 128};
    static constexpr Field TEXT{"TEXT", 149, 1024}; // zero-terminated
    static constexpr Field kFields[] = {KIND, CODE, TITLE, TEXT};
    static_assert(covers(kFields, kSize));
    static_assert(qv::follows(TITLE, TEXT) && TITLE.end() == kEntrySize);
    static constexpr Field KEY{"KEY", 0, 21}; // KIND and CODE: the order of the memo lists
};

// ---- Theory (232 bytes) and theory list entry (68 bytes) ----------------------------
// Integer records: the structs _tagTHEORYREC and _tagTHEORYNAMEREC below are
// their layout (code, title 60, reserved, item count, 8 items of 5 int32).
struct theoryrec {
    static constexpr int kSize = 232;
    static constexpr int kItems = 8;
    static constexpr int kTitleWidth = 60;
};
struct theorynamerec {
    static constexpr int kSize = 68;
};

// ---- Betting-terminal files ----------------------------------------------------------
// patbetinfo: one day of the purchase history ("BETINFO.JRA"). patday: the head
// of a day file, followed by the 21-byte purchase rows of patrow. patodds: one
// odds entry of a race's odds file (record 0 of a block is the head,
// patoddshead). patweightrec: one announced body weight.
struct patbetinfo {
    static constexpr int kSize = 26;
    static constexpr Field BASE{"BASE", 0, 8}; // base name of the day file
    static constexpr Field YEAR{"YEAR", 8, 4};
    static constexpr Field MONTH{"MONTH", 12, 2};
    static constexpr Field DAY{"DAY", 14, 2};
    static constexpr Field COUNT{"COUNT", 16, 4, '0', true};
    static constexpr Field RESERVE{"RESERVE", 20, 4};
    static constexpr Field CRLF{"CRLF", 24, 2};
    static constexpr Field kFields[] = {BASE, YEAR, MONTH, DAY, COUNT, RESERVE, CRLF};
    static_assert(covers(kFields, kSize));
    static constexpr Field DATE{"DATE", 8, 8, '0', true}; // YEAR, MONTH and DAY as one yyyymmdd
};

struct patday {
    static constexpr int kHeadSize = 24;
    static constexpr int kRowSize = 21;
    static constexpr Field YEAR{"YEAR", 0, 4};
    static constexpr Field MONTH{"MONTH", 4, 2};
    static constexpr Field DAY{"DAY", 6, 2};
    static constexpr Field RESERVE{"RESERVE", 8, 12};
    static constexpr Field COUNT{"COUNT", 20, 4, '0', true};
    static constexpr Field kFields[] = {YEAR, MONTH, DAY, RESERVE, COUNT};
    static_assert(covers(kFields, kHeadSize));
    static constexpr Field DATE{"DATE", 0, 8, '0', true}; // YEAR, MONTH and DAY as one yyyymmdd
    static constexpr int row_offset(int i) { return kHeadSize + i * kRowSize; }
};

struct patrow {
    static constexpr int kSize = 21;
    static constexpr Field SEQ{"SEQ", 0, 3, '0', true};
    static constexpr Field DAYKIND{"DAYKIND", 3, 1};        // "1" race day, "2" the day before
    static constexpr Field PLACE{"PLACE", 4, 2, '0', true}; // the terminal's numbering 1 to 10
    static constexpr Field RACE{"RACE", 6, 2, '0', true};
    static constexpr Field TYPE{"TYPE", 8, 1}; // "1" win .. "7" trio
    static constexpr Field NUM1{"NUM1", 9, 2, '0', true};
    static constexpr Field NUM2{"NUM2", 11, 2, '0', true};     // the horse of a win or place bet
    static constexpr Field AMOUNT{"AMOUNT", 13, 4, '0', true}; // units of 100 yen
    static constexpr Field STATUS{"STATUS", 17, 2};            // "01" accepted
    static constexpr Field NUM3{"NUM3", 19, 2, '0', true};
    static constexpr Field kFields[] = {SEQ, DAYKIND, PLACE, RACE, TYPE, NUM1, NUM2, AMOUNT, STATUS, NUM3};
    static_assert(covers(kFields, kSize));
};

struct patodds {
    static constexpr int kSize = 24;
    static constexpr Field TYPE{"TYPE", 0, 1}; // the ticket's bet type digit "0" .. "6"
    static constexpr Field NUM1{"NUM1", 1, 2, '0', true};
    static constexpr Field NUM2{"NUM2", 3, 2, '0', true};
    static constexpr Field NUM3{"NUM3", 5, 2, '0', true};
    static constexpr Field LOW{"LOW", 7, 5};    // odds text, as the odds records write it
    static constexpr Field HIGH{"HIGH", 12, 5}; // the upper odds of place and wide bets
    static constexpr Field RESERVE{"RESERVE", 17, 7};
    static constexpr Field kFields[] = {TYPE, NUM1, NUM2, NUM3, LOW, HIGH, RESERVE};
    static_assert(covers(kFields, kSize));
};

struct patoddshead {
    static constexpr int kSize = patodds::kSize;
    static constexpr Field RACECD{"RACECD", 0, 12};
    static constexpr Field TIME{"TIME", 12, 4}; // hhmm
    static constexpr Field STATUS{"STATUS", 16, 1};
    static constexpr Field RESERVE{"RESERVE", 17, 7};
    static constexpr Field kFields[] = {RACECD, TIME, STATUS, RESERVE};
    static_assert(covers(kFields, kSize));
};

// The text lines of a race's odds file ("OD<date><place><race>.JRA"): the
// head line "<race code> <hhmm> <status>", then one line per odds entry,
// "<type> <n1> <n2> <n3> <low> <high>", single blanks between the parts.
struct patoddsheadline {
    static constexpr int kSize = 19;
    static constexpr Field RACECD{"RACECD", 0, 12};
    static constexpr Field GAP1{"GAP1", 12, 1};
    static constexpr Field TIME{"TIME", 13, 4}; // hhmm
    static constexpr Field GAP2{"GAP2", 17, 1};
    static constexpr Field STATUS{"STATUS", 18, 1};
    static constexpr Field kFields[] = {RACECD, GAP1, TIME, GAP2, STATUS};
    static_assert(covers(kFields, kSize));
};

struct patoddsline {
    static constexpr int kSize = 22;
    static constexpr Field TYPE{"TYPE", 0, 1};
    static constexpr Field GAP1{"GAP1", 1, 1};
    static constexpr Field NUM1{"NUM1", 2, 2};
    static constexpr Field GAP2{"GAP2", 4, 1};
    static constexpr Field NUM2{"NUM2", 5, 2};
    static constexpr Field GAP3{"GAP3", 7, 1};
    static constexpr Field NUM3{"NUM3", 8, 2};
    static constexpr Field GAP4{"GAP4", 10, 1};
    static constexpr Field LOW{"LOW", 11, 5};
    static constexpr Field GAP5{"GAP5", 16, 1};
    static constexpr Field HIGH{"HIGH", 17, 5};
    static constexpr Field kFields[] = {TYPE, GAP1, NUM1, GAP2, NUM2, GAP3, NUM3, GAP4, LOW, GAP5, HIGH};
    static_assert(covers(kFields, kSize));
    static constexpr Field kGaps[] = {GAP1, GAP2, GAP3, GAP4, GAP5};
};

struct patweightrec {
    static constexpr int kSize = 28;
    static constexpr Field RACECD{"RACECD", 0, 12};
    static constexpr Field UMABAN{"UMABAN", 12, 2, '0', true};
    static constexpr Field BATAI{"BATAI", 14, 3, '0', true};
    static constexpr Field ZOUGEN{"ZOUGEN", 17, 3}; // sign and 2 digits; "999" not announced
    static constexpr Field TIME{"TIME", 20, 4};     // hhmm
    static constexpr Field RESERVE{"RESERVE", 24, 2};
    static constexpr Field CRLF{"CRLF", 26, 2};
    static constexpr Field kFields[] = {RACECD, UMABAN, BATAI, ZOUGEN, TIME, RESERVE, CRLF};
    static_assert(covers(kFields, kSize));
};

// ---- Code-table entry (36 bytes) ---------------------------------------------------
// A little-endian int32 code and the zero-terminated name.
struct codeentry {
    static constexpr int kSize = 36;
    static constexpr Field CODE{"CODE", 0, 4, '\0'};
    static constexpr Field NAME{"NAME", 4, 32, '\0'};
    static constexpr Field kFields[] = {CODE, NAME};
    static_assert(covers(kFields, kSize));
};

// ---- Download history entry (42 bytes, the records of "dlhist.dat") ----------------
struct dlhistrec {
    static constexpr int kSize = 42;
    static constexpr Field DATE{"DATE", 0, 8}; // of the download, yyyymmdd
    static constexpr Field KIND{"KIND", 8, 1}; // history index "0".."9", "A".."C"
    static constexpr Field LAN{"LAN", 9, 1};   // "1" LAN, "0" dial-up
    static constexpr Field ISP{"ISP", 10, 10};
    static constexpr Field FILE{"FILE", 20, 13}; // archive name
    static constexpr Field COUNT{"COUNT", 33, 2, '0', true};
    static constexpr Field PRICE{"PRICE", 35, 5, '0', true};
    static constexpr Field CRLF{"CRLF", 40, 2};
    static constexpr Field kFields[] = {DATE, KIND, LAN, ISP, FILE, COUNT, PRICE, CRLF};
    static_assert(covers(kFields, kSize));
};

// ---- Missing-update row (18 bytes) -------------------------------------------------
// The date, then one flag byte per asked archive kind: byte value 1 missing,
// 0 not (and 0 in the bytes of kinds not asked).
struct noupdaterec {
    static constexpr int kSize = 18;
    static constexpr Field DATE{"DATE", 0, 8};
    static constexpr Field FLAGS{"FLAGS", 8, 10};
    static constexpr Field kFields[] = {DATE, FLAGS};
    static_assert(covers(kFields, kSize));
    static constexpr Field YYMMDD{"YYMMDD", 2, 6}; // DATE without its century, as archive names carry it
};

// ---- Race calendar entry (164 bytes, the records of "zbd_cal.qv2") -----------------
// A race day and up to three meetings; a meeting with 0 races is no meeting.
struct calendarrec {
    static constexpr int kSize = 164;
    static constexpr int kMeetings = 3;
    static constexpr Field DATE{"DATE", 0, 8};
    static constexpr Field COUNT{"COUNT", 8, 1}; // meetings of the day
    static constexpr Field MEETING1{"MEETING1", 9, 50};
    static constexpr Field MEETING2{"MEETING2", 59, 50};
    static constexpr Field MEETING3{"MEETING3", 109, 50};
    static constexpr Field RESERVED{"RESERVED", 159, 5};
    static constexpr Field kFields[] = {DATE, COUNT, MEETING1, MEETING2, MEETING3, RESERVED};
    static_assert(covers(kFields, kSize));
    static constexpr Field kMeeting[kMeetings] = {MEETING1, MEETING2, MEETING3};
};

// ---- One meeting of a race calendar entry (50 bytes) -------------------------------
struct calendarmeeting {
    static constexpr int kSize = 50;
    static constexpr Field BASYOCD{"BASYOCD", 0, 2};
    static constexpr Field KAI{"KAI", 2, 2};
    static constexpr Field KAISAI{"KAISAI", 4, 2};
    static constexpr Field RACES{"RACES", 6, 2}; // number of races
    static constexpr Field RESERVED{"RESERVED", 8, 42};
    static constexpr Field kFields[] = {BASYOCD, KAI, KAISAI, RACES, RESERVED};
    static_assert(covers(kFields, kSize));
};

} // namespace qv::base::rec

// ---- Past runs, odds, comments and pedigrees ---------------------------------------
//
// racerhyrec: one past run (104 bytes), blank-filled. racehistrec: one run of
// a horse with the race's times and the base times of its course (68),
// blank-filled. oddsrec: the odds of a race (1462), zero-filled; oddsitemrec:
// one entry of an odds list (27), zero-filled. commentrec: a comment or memo
// of a runner (1049), zero-filled. pedrec: the three-generation pedigree chart
// of a horse (717), every byte written. A column that is NULL leaves its
// field as the block's fill.
namespace qv::base::rec {

struct racerhyrec {
    static constexpr int kSize = 104;
    static constexpr Field RACECD{"RACECD", 0, 12, ' ', false};
    static constexpr Field NE{"NE", 12, 4, '0', true};
    static constexpr Field KAI{"KAI", 16, 2, '0', true};
    static constexpr Field KAISAI{"KAISAI", 18, 2, '0', true};
    static constexpr Field HIRSYO{"HIRSYO", 20, 1, ' ', false};
    static constexpr Field GRADE{"GRADE", 21, 1, ' ', false};
    static constexpr Field JYOKEN1{"JYOKEN1", 22, 5, ' ', false};
    static constexpr Field SHIBADA{"SHIBADA", 27, 1, ' ', false};
    static constexpr Field USA{"USA", 28, 1, ' ', false};
    static constexpr Field UTISOTO{"UTISOTO", 29, 1, ' ', false};
    static constexpr Field COURSE{"COURSE", 30, 1, ' ', false};
    static constexpr Field KYORI{"KYORI", 31, 4, '0', true};
    static constexpr Field TOSU{"TOSU", 35, 2, '0', true};
    static constexpr Field BABA{"BABA", 37, 1, ' ', false};
    static constexpr Field WAKBAN{"WAKBAN", 38, 1, '0', true};
    static constexpr Field UMABAN{"UMABAN", 39, 2, '0', true};
    static constexpr Field GATE{"GATE", 41, 2, '0', true};
    static constexpr Field UMACD{"UMACD", 43, 7, ' ', false};
    static constexpr Field KINRYO{"KINRYO", 50, 3, '0', true};
    static constexpr Field BATAI{"BATAI", 53, 3, '0', true};
    static constexpr Field SPSISU{"SPSISU", 56, 3, '0', true};
    static constexpr Field BKISYCD{"BKISYCD", 59, 5, ' ', false};
    static constexpr Field BKYUSCD{"BKYUSCD", 64, 5, ' ', false};
    static constexpr Field YOSO{"YOSO", 69, 1, ' ', false};
    static constexpr Field NINKI{"NINKI", 70, 2, '0', true};
    static constexpr Field ODDS{"ODDS", 72, 5, ' ', false};
    static constexpr Field CYAKJUN{"CYAKJUN", 77, 2, ' ', false};
    static constexpr Field CYAKFUK{"CYAKFUK", 79, 2, ' ', false};
    static constexpr Field NYUCYAK{"NYUCYAK", 81, 2, ' ', false};
    static constexpr Field KTIME{"KTIME", 83, 4, ' ', false};
    static constexpr Field TIMESA{"TIMESA", 87, 3, ' ', false};
    static constexpr Field UZENH3{"UZENH3", 90, 3, ' ', false};
    static constexpr Field UKOUH3{"UKOUH3", 93, 3, ' ', false};
    static constexpr Field TKYAJIR{"TKYAJIR", 96, 1, ' ', false};
    static constexpr Field SYUBOCD{"SYUBOCD", 97, 7, ' ', false};
    static constexpr Field kFields[] = {RACECD,  NE,      KAI,    KAISAI,  HIRSYO,  GRADE,  JYOKEN1, SHIBADA, USA,
                                        UTISOTO, COURSE,  KYORI,  TOSU,    BABA,    WAKBAN, UMABAN,  GATE,    UMACD,
                                        KINRYO,  BATAI,   SPSISU, BKISYCD, BKYUSCD, YOSO,   NINKI,   ODDS,    CYAKJUN,
                                        CYAKFUK, NYUCYAK, KTIME,  TIMESA,  UZENH3,  UKOUH3, TKYAJIR, SYUBOCD};
    static_assert(covers(kFields, kSize));
};

struct racehistrec {
    static constexpr int kSize = 68;
    static constexpr Field RACECD{"RACECD", 0, 12, ' ', false};
    static constexpr Field NEGAHI{"NEGAHI", 12, 8, '0', true};
    static constexpr Field KAI{"KAI", 20, 2, ' ', false};
    static constexpr Field KAISAI{"KAISAI", 22, 2, ' ', false};
    static constexpr Field SHIBADA{"SHIBADA", 24, 1, ' ', false};
    static constexpr Field USA{"USA", 25, 1, ' ', false};
    static constexpr Field UTISOTO{"UTISOTO", 26, 1, ' ', false};
    static constexpr Field COURSE{"COURSE", 27, 1, ' ', false};
    static constexpr Field KYORI{"KYORI", 28, 4, '0', true};
    static constexpr Field PACE{"PACE", 32, 1, ' ', false};
    static constexpr Field BABA{"BABA", 33, 1, ' ', false};
    static constexpr Field KINRYO{"KINRYO", 34, 3, '0', true};
    static constexpr Field KTIME{"KTIME", 37, 4, ' ', false};
    static constexpr Field TIMESA{"TIMESA", 41, 3, ' ', false};
    static constexpr Field CYAKJUN{"CYAKJUN", 44, 2, ' ', false};
    static constexpr Field UZENH3{"UZENH3", 46, 3, ' ', false};
    static constexpr Field UKOUH3{"UKOUH3", 49, 3, ' ', false};
    static constexpr Field STIMER{"STIMER", 52, 4, ' ', false};
    static constexpr Field STIMEO{"STIMEO", 56, 4, ' ', false};
    static constexpr Field BTIME1{"BTIME1", 60, 4, '0', true}; // base time of QVBASETIME1
    static constexpr Field BTIME2{"BTIME2", 64, 4, '0', true}; // base time of QVBASETIME2
    static constexpr Field kFields[] = {RACECD,  NEGAHI, KAI,    KAISAI, SHIBADA, USA,    UTISOTO,
                                        COURSE,  KYORI,  PACE,   BABA,   KINRYO,  KTIME,  TIMESA,
                                        CYAKJUN, UZENH3, UKOUH3, STIMER, STIMEO,  BTIME1, BTIME2};
    static_assert(covers(kFields, kSize));
};

// Odds texts: digits are the odds in tenths, zero-padded; "*" first shows a
// mark instead of a number, "-" or a blank first means no odds, "/" a
// scratched runner. Win and bracket-quinella texts are 5 wide, quinella 7.
struct oddsrec {
    static constexpr int kSize = 1462;
    static constexpr int kHorses = 18;
    static constexpr int kShortWidth = 5;    // win and bracket-quinella texts
    static constexpr int kPairWidth = 7;     // quinella texts
    static constexpr int kBracketPairs = 36; // (1,1), (1,2) .. (1,8), (2,2) .. (8,8)
    static constexpr int kPairs = 153;       // (1,2) .. (1,18), (2,3) .. (17,18)
    static constexpr Field RACECD{"RACECD", 0, 12, ' ', false};
    static constexpr Field RESERVE1{"RESERVE1", 12, 92, '\0', false};
    static constexpr Field YMFLG{"YMFLG", 104, 1, ' ', false};
    static constexpr Field MTIME{"MTIME", 105, 4, ' ', false};
    static constexpr Field TOSU{"TOSU", 109, 2, '0', true};
    static constexpr Field RESERVE2{"RESERVE2", 111, 2, '\0', false};
    static constexpr Field TAN{"TAN", 113, kHorses *kShortWidth, ' ', false};
    static constexpr Field WAKU{"WAKU", 203, kBracketPairs *kShortWidth, ' ', false};
    // UMAnn: horse nn with the horses after it; together one run of the 153 pairs.
    static constexpr Field UMA01{"UMA01", 383, 119, ' ', false};
    static constexpr Field UMA02{"UMA02", 502, 112, ' ', false};
    static constexpr Field UMA03{"UMA03", 614, 105, ' ', false};
    static constexpr Field UMA04{"UMA04", 719, 98, ' ', false};
    static constexpr Field UMA05{"UMA05", 817, 91, ' ', false};
    static constexpr Field UMA06{"UMA06", 908, 84, ' ', false};
    static constexpr Field UMA07{"UMA07", 992, 77, ' ', false};
    static constexpr Field UMA08{"UMA08", 1069, 70, ' ', false};
    static constexpr Field UMA09{"UMA09", 1139, 63, ' ', false};
    static constexpr Field UMA10{"UMA10", 1202, 56, ' ', false};
    static constexpr Field UMA11{"UMA11", 1258, 49, ' ', false};
    static constexpr Field UMA12{"UMA12", 1307, 42, ' ', false};
    static constexpr Field UMA13{"UMA13", 1349, 35, ' ', false};
    static constexpr Field UMA14{"UMA14", 1384, 28, ' ', false};
    static constexpr Field UMA15{"UMA15", 1412, 21, ' ', false};
    static constexpr Field UMA16{"UMA16", 1433, 14, ' ', false};
    static constexpr Field UMA17{"UMA17", 1447, 7, ' ', false};
    static constexpr Field MKDATE{"MKDATE", 1454, 8, '0', false};
    static constexpr Field kFields[] = {RACECD, RESERVE1, YMFLG, MTIME, TOSU,  RESERVE2, TAN,   WAKU,  UMA01,
                                        UMA02,  UMA03,    UMA04, UMA05, UMA06, UMA07,    UMA08, UMA09, UMA10,
                                        UMA11,  UMA12,    UMA13, UMA14, UMA15, UMA16,    UMA17, MKDATE};
    static_assert(covers(kFields, kSize));
    static_assert(qv::joined("", UMA01, UMA17).width == kPairs * kPairWidth);
    // UMA01 to UMA17 read as one run of the pair texts.
    static constexpr Field PAIRS{"PAIRS", 383, kPairs *kPairWidth, ' ', false};
    static_assert(qv::spans(PAIRS, UMA01, UMA17));
    // The race code and the bytes after it up to the odds' own fields: what a
    // blank odds record copies from the race card.
    static constexpr Field HEAD{"HEAD", 0, 104, ' ', false};
    static_assert(qv::same_start(HEAD, RACECD) && qv::follows(HEAD, YMFLG));
    // One text of TAN and WAKU, and one of PAIRS.
    struct shorttext {
        static constexpr int kSize = kShortWidth;
        static constexpr Field TEXT{"TEXT", 0, kShortWidth};
        static constexpr Field kFields[] = {TEXT};
        static_assert(covers(kFields, kSize));
    };
    struct pairtext {
        static constexpr int kSize = kPairWidth;
        static constexpr Field TEXT{"TEXT", 0, kPairWidth};
        static constexpr Field kFields[] = {TEXT};
        static_assert(covers(kFields, kSize));
    };
};

// A clock time hhmm (the odds' announcement MTIME, the betting terminal's
// times).
struct clocktime {
    static constexpr int kSize = 4;
    static constexpr Field HOUR{"HOUR", 0, 2, '0', true};
    static constexpr Field MINUTE{"MINUTE", 2, 2, '0', true};
    static constexpr Field kFields[] = {HOUR, MINUTE};
    static_assert(covers(kFields, kSize));
};

// A finishing time as the records hold it (KTIME, the time records' times):
// minutes, seconds, tenths; the seconds and tenths also read as one number
// of tenths.
struct runtime {
    static constexpr int kSize = 4;
    static constexpr Field MINUTES{"MINUTES", 0, 1};
    static constexpr Field SECONDS{"SECONDS", 1, 2};
    static constexpr Field TENTHS{"TENTHS", 3, 1};
    static constexpr Field kFields[] = {MINUTES, SECONDS, TENTHS};
    static_assert(covers(kFields, kSize));
    static constexpr Field SECOND_TENTHS{"SECOND_TENTHS", 1, 3};
    static_assert(qv::spans(SECOND_TENTHS, SECONDS, TENTHS));
};

// The predicted win odds of one horse as a number (4 bytes, the entries of
// get_yodds_tan2code): a little-endian int32 in tenths.
struct winoddsvalue {
    static constexpr int kSize = 4;
    static constexpr Field ODDS{"ODDS", 0, 4};
    static constexpr Field kFields[] = {ODDS};
    static_assert(covers(kFields, kSize));
};

struct oddsitemrec {
    static constexpr int kSize = 27;
    static constexpr Field COMB{"COMB", 0, 4, '0', true}; // "%04d" horse, "%02d%02d" pair
    static constexpr Field RESERVE{"RESERVE", 4, 2, '\0', false};
    static constexpr Field ODDS1{"ODDS1", 6, 7, ' ', false};
    static constexpr Field ODDS2{"ODDS2", 13, 7, '\0', false}; // filled by the betting terminal's lists
    static constexpr Field ODDS3{"ODDS3", 20, 7, '\0', false};
    static constexpr Field kFields[] = {COMB, RESERVE, ODDS1, ODDS2, ODDS3};
    static_assert(covers(kFields, kSize));
};

// The records of a runner's text read by code hold the race date at 12; those
// of the comment search the year, the meeting number and the day there, and
// the horse name and number at 27 and 45.
struct commentrec {
    static constexpr int kSize = 1049;
    static constexpr int kTextWidth = 960;
    static constexpr Field RACECD{"RACECD", 0, 12, ' ', false};
    static constexpr Field DATE{"DATE", 12, 8, ' ', false};
    static constexpr Field UMACD{"UMACD", 20, 7, ' ', false};
    static constexpr Field KBAMEI{"KBAMEI", 27, 18, ' ', false};
    static constexpr Field UMABAN{"UMABAN", 45, 2, '0', true};
    static constexpr Field TEXT{"TEXT", 47, kTextWidth, ' ', false};
    static constexpr Field RESERVE{"RESERVE", 1007, 34, '\0', false};
    static constexpr Field MKDATE{"MKDATE", 1041, 8, '0', false};
    static constexpr Field kFields[] = {RACECD, DATE, UMACD, KBAMEI, UMABAN, TEXT, RESERVE, MKDATE};
    static_assert(covers(kFields, kSize));
    // Over DATE in the records of the comment search.
    static constexpr Field YEAR{"YEAR", 12, 4, ' ', false};
    static constexpr Field KAI{"KAI", 16, 2, ' ', false};
    static constexpr Field KAISAI{"KAISAI", 18, 2, ' ', false};
};

// Ancestors by their path from the horse: F sire, M dam, FF the sire's sire,
// FM the sire's dam, and so on; the third generation FFF to MMM.
struct pedrec {
    static constexpr int kSize = 717;
    static constexpr int kFullSize = 84;
    static constexpr int kShortSize = 42;
    static constexpr int kShortEntries = 12; // FF, FM, MF, MM, FFF, FFM, FMF, FMM, MFF, MFM, MMF, MMM
    static constexpr Field UMACD{"UMACD", 0, 7, ' ', false};
    static constexpr Field KBAMEI{"KBAMEI", 7, 30, ' ', false};
    static constexpr Field F{"F", 37, kFullSize};
    static constexpr Field M{"M", 121, kFullSize};
    static constexpr Field SHORT{"SHORT", 205, kShortEntries *kShortSize};
    static constexpr Field MKDATE{"MKDATE", 709, 8, '0', false};
    static constexpr Field kFields[] = {UMACD, KBAMEI, F, M, SHORT, MKDATE};
    static_assert(covers(kFields, kSize));
    static constexpr int short_offset(int i) { return SHORT.off + i * kShortSize; }
    // Inside a full entry (F, M); a short entry holds the first three.
    struct entry {
        static constexpr Field YUNYUF{"YUNYUF", 0, 1, ' ', false};
        static constexpr Field UMACD{"UMACD", 1, 7, ' ', false};
        static constexpr Field KBAMEI{"KBAMEI", 8, 34, ' ', false};
        static constexpr Field EBAMEI{"EBAMEI", 42, 34, ' ', false};
        static constexpr Field SEINEN{"SEINEN", 76, 4, '0', true};
        static constexpr Field KEIROCD{"KEIROCD", 80, 2, ' ', false};
        static constexpr Field BKESYCD{"BKESYCD", 82, 2, ' ', false};
        static constexpr Field kFields[] = {YUNYUF, UMACD, KBAMEI, EBAMEI, SEINEN, KEIROCD, BKESYCD};
        static_assert(covers(kFields, kFullSize));
        static_assert(KBAMEI.end() == kShortSize);
    };
};

// A special-registration race is a race-card header whose number of
// nominated horses stands over the header's last three bytes; the header's own
// TOSU stays blank.
struct specialrace {
    static constexpr Field TOSU{"TOSU", 357, 3, '0', true};
    static_assert(qv::spans(TOSU, racedrec::RESERVE, racedrec::RESERVE));
};

} // namespace qv::base::rec

struct _tagRACERHYREC {
    char bytes[qv::base::rec::racerhyrec::kSize];
};
struct _tagRACEHISTREC {
    char bytes[qv::base::rec::racehistrec::kSize];
};
struct _tagODDSREC {
    char bytes[qv::base::rec::oddsrec::kSize];
};
struct _tagODDSITEMREC {
    char bytes[qv::base::rec::oddsitemrec::kSize];
};
struct _tagCOMMENTREC {
    char bytes[qv::base::rec::commentrec::kSize];
};
struct _tagPEDREC {
    char bytes[qv::base::rec::pedrec::kSize];
};
static_assert(sizeof(_tagRACERHYREC) == 104 && sizeof(_tagRACEHISTREC) == 68);
static_assert(sizeof(_tagODDSREC) == 1462 && sizeof(_tagODDSITEMREC) == 27);
static_assert(sizeof(_tagCOMMENTREC) == 1049 && sizeof(_tagPEDREC) == 717);

// Struct tags by which the rest of the system names the records; each is the
// record's bytes and nothing else.
struct _tagQVBUMAREC {
    char bytes[qv::base::rec::qvbumarec::kSize];
};
struct _tagUMADIMSIRE {
    char bytes[qv::base::rec::umadimsire::kSize];
};
struct _tagSIREREC {
    char bytes[qv::base::rec::sirerec::kSize];
};
struct _tagJOCKEYREC {
    char bytes[qv::base::rec::jockeyrec::kSize];
};
struct _tagSTABLEREC {
    char bytes[qv::base::rec::stablerec::kSize];
};
static_assert(sizeof(_tagQVBUMAREC) == 593 && sizeof(_tagUMADIMSIRE) == 41);
static_assert(sizeof(_tagSIREREC) == 196 && sizeof(_tagJOCKEYREC) == 257);
static_assert(sizeof(_tagSTABLEREC) == 208);
// A search-condition block (see qv::base::rec::scmd); read it only through the
// functions of qvbase.
struct _tagSCMD;
struct _tagRACEDREC {
    char bytes[qv::base::rec::racedrec::kSize];
};
struct _tagRACEDHREC {
    char bytes[qv::base::rec::racedhrec::kSize];
};
struct _tagRACERMREC {
    char bytes[qv::base::rec::racermrec::kSize];
};
struct _tagRACERHREC {
    char bytes[qv::base::rec::racerhrec::kSize];
};
struct _tagPAYOUTREC {
    char bytes[qv::base::rec::payoutrec::kSize];
};
struct _tagRACELISTREC {
    char bytes[qv::base::rec::racelistrec::kSize];
};
struct _tagRACECODEREC {
    char bytes[qv::base::rec::racecoderec::kSize];
};
struct _tagRACENAMEREC {
    char bytes[qv::base::rec::racenamerec::kSize];
};
struct _tagSPDENMA {
    char bytes[qv::base::rec::spdenma::kSize];
};
struct _tagDENMATNREC {
    char bytes[qv::base::rec::denmatnrec::kSize];
};
static_assert(sizeof(_tagRACEDREC) == 360 && sizeof(_tagRACEDHREC) == 688);
static_assert(sizeof(_tagRACERMREC) == 2330 && sizeof(_tagRACERHREC) == 659);
static_assert(sizeof(_tagPAYOUTREC) == 394 && sizeof(_tagRACELISTREC) == 158);
static_assert(sizeof(_tagRACECODEREC) == 12 && sizeof(_tagRACENAMEREC) == 33);
static_assert(sizeof(_tagSPDENMA) == 15429 && sizeof(_tagDENMATNREC) == 136);

struct _tagBUYTICKETREC {
    char bytes[qv::base::rec::buyticketrec::kSize];
};
struct _tagCHECKHJREC {
    char bytes[qv::base::rec::checkhjrec::kSize];
};
struct _tagCHECKJKREC {
    char bytes[qv::base::rec::checkjkrec::kSize];
};
struct _tagMEMOREC {
    char bytes[qv::base::rec::memorec::kSize];
};
struct _tagPATODDSREC {
    char bytes[qv::base::rec::patodds::kSize];
};
struct _tagPATWEIGHTREC {
    char bytes[qv::base::rec::patweightrec::kSize];
};
static_assert(sizeof(_tagBUYTICKETREC) == 36 && sizeof(_tagCHECKHJREC) == 25);
static_assert(sizeof(_tagCHECKJKREC) == 534 && sizeof(_tagMEMOREC) == 1173);
static_assert(sizeof(_tagPATODDSREC) == 24 && sizeof(_tagPATWEIGHTREC) == 28);

// One prediction item of a theory: item number 1 to 101, weight 1 to 100,
// three parameters.
struct _tagTHITEM {
    std::int32_t no;
    std::int32_t value;
    std::int32_t param1;
    std::int32_t param2;
    std::int32_t param3;
};
// A theory: code (-1 not stored yet), title (blank-padded, or NUL-terminated
// when read back from the store), a reserved word, the item count and the
// items.
struct _tagTHEORYREC {
    std::int32_t code;
    char title[qv::base::rec::theoryrec::kTitleWidth];
    std::int32_t reserved;
    std::int32_t count;
    _tagTHITEM items[qv::base::rec::theoryrec::kItems];
};
// A theory list entry: the code and the NUL-terminated title.
struct _tagTHEORYNAMEREC {
    std::int32_t code;
    char title[qv::base::rec::theorynamerec::kSize - 4];
};
static_assert(std::endian::native == std::endian::little, "the theory records are little-endian");
static_assert(sizeof(_tagTHITEM) == 20 && sizeof(_tagTHEORYREC) == qv::base::rec::theoryrec::kSize);
static_assert(offsetof(_tagTHEORYREC, reserved) == 64 && offsetof(_tagTHEORYREC, count) == 68 &&
              offsetof(_tagTHEORYREC, items) == 72);
static_assert(sizeof(_tagTHEORYNAMEREC) == qv::base::rec::theorynamerec::kSize);

// The buying rules of one kind of bet (104 bytes, 26 int32), kept by the
// options library and read by the prediction engine's bet choice. Five of
// them are passed together: [0] quinella (also wide), [1] bracket quinella,
// [2] win and place, [3] exacta, [4] trio. A place is a position in the
// score order (1 the best); an order is 0 the score order, else the reverse
// order; a gap is a difference of scores in points.
//   0 size stamp 104              1 record index 0 to 4
//   2 buy method: 0 box, 1 key horse (exacta 1 key first, 2 key second)
//   3 box order (win and place: the order of the singles)
//   5 box start place (win and place: how many places are bought)
//   6 box size                    9 key order        10 flow order
//  11 key place (trio: the first key)
//  12 flow start place (trio: the second key's place)
//  13 flow count (trio: the flow start place)
//  14 trio flow count
//  15 flow exception on          16 its gap          17 its second gap (trio)
//  19 flow exception: the last place keyed to
//  20 one-bet exception on        21 its gap          22 its second gap (exacta, trio)
//  24 exacta: the one bet in reverse order too
//   4, 7, 8, 18, 23, 25: 0
struct ZTheoryOption {
    std::int32_t n[26];
};
static_assert(sizeof(ZTheoryOption) == 104, "the options' stored blocks and the bet choice depend on it");

struct _tagRESULTROWREC {
    char bytes[qv::base::rec::resultrowrec::kSize];
};
struct _tagHORSECONDREC {
    char bytes[qv::base::rec::horsecondrec::kSize];
};
struct _tagSIRECONDREC {
    char bytes[qv::base::rec::sirecondrec::kSize];
};
struct _tagJOCKEYCONDREC {
    char bytes[qv::base::rec::jockeycondrec::kSize];
};
struct _tagSTABLECONDREC {
    char bytes[qv::base::rec::stablecondrec::kSize];
};
struct _tagRESULTCONDREC {
    char bytes[qv::base::rec::resultcondrec::kSize];
};
static_assert(sizeof(_tagRESULTROWREC) == 724 && sizeof(_tagHORSECONDREC) == 264);
static_assert(sizeof(_tagSIRECONDREC) == 220 && sizeof(_tagJOCKEYCONDREC) == 136);
static_assert(sizeof(_tagSTABLECONDREC) == 132 && sizeof(_tagRESULTCONDREC) == 320);

struct _tagDLHISTREC {
    char bytes[qv::base::rec::dlhistrec::kSize];
};
struct _tagNOUPDATEREC {
    char bytes[qv::base::rec::noupdaterec::kSize];
};
static_assert(sizeof(_tagDLHISTREC) == 42 && sizeof(_tagNOUPDATEREC) == 18);

#endif
