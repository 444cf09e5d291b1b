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

namespace qv::store::layout {

// The wins of all years: the first of the four counts of a field (RTOTAL,
// HRTOTAL).
inline constexpr int kWinsWidth = 5;
// Keeps only the offset of the given total and narrows it to the leading 5-digit group, so
// Jockey::RTOTAL (207, 20 wide) becomes the field at 207 to 211. A total "00123000980008701450"
// yields 123. It fits the 20-character totals only: the 12-character ones have 3-digit groups, and
// from "012034..." it would read 01203, part of the next count.
constexpr Field wins_of(const Field &total) { return Field{"wins", total.off, kWinsWidth, Conv::RecordInt}; }

// ---- Jockey (kind 2) --------------------------------------------------------
struct Jockey {
    // Every offset below counts from the start of the record, and RESERVE2 ends at 837 + 892 =
    // 1729.
    static constexpr int kSize = 1729;
    // Bytes 0 to 105 are cut at the same offsets as in Stable; the two layouts part at 106, so a
    // change in this stretch usually concerns both.
    static constexpr Field BKISYCD{"BKISYCD", 0, 5, Conv::Text};
    // These 32 bytes feed two columns: KISYU itself and SKISYU, the blank-free copy set up in
    // kJockeySqueezed.
    static constexpr Field KISYU{"KISYU", 5, 32, Conv::Trim};
    static constexpr Field BKISYU{"BKISYU", 37, 8, Conv::Trim};
    static constexpr Field KANA{"KANA", 45, 48, Conv::Trim};
    static constexpr Field SENEGAHI{"SENEGAHI", 93, 8, Conv::Int};
    static constexpr Field HATUMEN{"HATUMEN", 101, 4, Conv::Int};
    static constexpr Field TOUZAI{"TOUZAI", 105, 1, Conv::Text};
    static constexpr Field KISYOZOK{"KISYOZOK", 106, 2, Conv::Text};
    // From here to KYSYOZOK lie 49 bytes that a stable record does not have. RTMKMM and the fields
    // after it, up to HFUKASHO, therefore sit 49 higher than in Stable (RTOTAL at 207 against
    // 158).
    static constexpr Field SHIKAKU{"SHIKAKU", 108, 1, Conv::Text};
    static constexpr Field MINARAI{"MINARAI", 109, 1, Conv::Text};
    static constexpr Field BKKYUSCD{"BKKYUSCD", 110, 5, Conv::Text};
    // KYUSYA and BKYUSYA are converted with TrimNull here but with Trim in Stable, so the same
    // column name follows a different rule in the two tables.
    static constexpr Field KYUSYA{"KYUSYA", 115, 32, Conv::TrimNull};
    static constexpr Field BKYUSYA{"BKYUSYA", 147, 8, Conv::TrimNull};
    static constexpr Field KYSYOZOK{"KYSYOZOK", 155, 2, Conv::Text};
    static constexpr Field RTMKMM{"RTMKMM", 157, 1, Conv::Text};
    static constexpr Field DELFLG{"DELFLG", 158, 1, Conv::Text};
    static constexpr Field MKDATE{"MKDATE", 159, 8, Conv::Int};
    static constexpr Field RESERVE1{"RESERVE1", 167, 40, Conv::Filler};
    // Stored whole as text, all four counts in one column; only the first group is also read as a
    // number, through wins_of.
    static constexpr Field RTOTAL{"RTOTAL", 207, 20, Conv::Text};
    static constexpr Field HRTOTAL{"HRTOTAL", 227, 20, Conv::Text};
    static constexpr Field TOTAL{"TOTAL", 247, 12, Conv::Text};
    static constexpr Field HTOTAL{"HTOTAL", 259, 12, Conv::Text};
    static constexpr Field KORYU{"KORYU", 271, 12, Conv::Text};
    // Amounts and counts from here to HFUKASHO alternate 7 and 6 digits, the first pair for
    // HONSHOU and FUKASHO, the second for the fields with a leading H.
    static constexpr Field HONSHOU{"HONSHOU", 283, 7, Conv::Int};
    static constexpr Field FUKASHO{"FUKASHO", 290, 6, Conv::Int};
    static constexpr Field HHONSHOU{"HHONSHOU", 296, 7, Conv::Int};
    static constexpr Field HFUKASHO{"HFUKASHO", 303, 6, Conv::Int};
    // Four single 3-digit numbers, each a column of its own. Together they are as wide as one
    // 12-character total, but they are converted as integers and not kept as one text.
    static constexpr Field TNIGE{"TNIGE", 309, 3, Conv::Int};
    static constexpr Field TSENKO{"TSENKO", 312, 3, Conv::Int};
    static constexpr Field TSASI{"TSASI", 315, 3, Conv::Int};
    static constexpr Field TOIKOM{"TOIKOM", 318, 3, Conv::Int};
    // Seventeen 12-character totals, 321 to 524, that a stable record lacks. With the 49 bytes
    // above they put SK10 at 525 here against 260 there, a distance of 265 that holds up to BSHAK.
    static constexpr Field SRTOTAL{"SRTOTAL", 321, 12, Conv::Text};
    static constexpr Field SLTOTAL{"SLTOTAL", 333, 12, Conv::Text};
    static constexpr Field DRTOTAL{"DRTOTAL", 345, 12, Conv::Text};
    static constexpr Field DLTOTAL{"DLTOTAL", 357, 12, Conv::Text};
    static constexpr Field TTOTAL{"TTOTAL", 369, 12, Conv::Text};
    static constexpr Field SRYO{"SRYO", 381, 12, Conv::Text};
    static constexpr Field SYAYA{"SYAYA", 393, 12, Conv::Text};
    static constexpr Field SOMO{"SOMO", 405, 12, Conv::Text};
    static constexpr Field SHURYO{"SHURYO", 417, 12, Conv::Text};
    static constexpr Field DRYO{"DRYO", 429, 12, Conv::Text};
    static constexpr Field DYAYA{"DYAYA", 441, 12, Conv::Text};
    static constexpr Field DOMO{"DOMO", 453, 12, Conv::Text};
    static constexpr Field DHURYO{"DHURYO", 465, 12, Conv::Text};
    static constexpr Field HRYO{"HRYO", 477, 12, Conv::Text};
    static constexpr Field HYAYA{"HYAYA", 489, 12, Conv::Text};
    static constexpr Field HOMO{"HOMO", 501, 12, Conv::Text};
    static constexpr Field HHURYO{"HHURYO", 513, 12, Conv::Text};
    // Eight SK and eight DK totals follow in steps of 12, so the DK field of the same number is 96
    // bytes further on: SK16 at 561, DK16 at 657.
    static constexpr Field SK10{"SK10", 525, 12, Conv::Text};
    static constexpr Field SK12{"SK12", 537, 12, Conv::Text};
    static constexpr Field SK14{"SK14", 549, 12, Conv::Text};
    static constexpr Field SK16{"SK16", 561, 12, Conv::Text};
    static constexpr Field SK18{"SK18", 573, 12, Conv::Text};
    static constexpr Field SK20{"SK20", 585, 12, Conv::Text};
    static constexpr Field SK22{"SK22", 597, 12, Conv::Text};
    static constexpr Field SK36{"SK36", 609, 12, Conv::Text};
    static constexpr Field DK10{"DK10", 621, 12, Conv::Text};
    static constexpr Field DK12{"DK12", 633, 12, Conv::Text};
    static constexpr Field DK14{"DK14", 645, 12, Conv::Text};
    static constexpr Field DK16{"DK16", 657, 12, Conv::Text};
    static constexpr Field DK18{"DK18", 669, 12, Conv::Text};
    static constexpr Field DK20{"DK20", 681, 12, Conv::Text};
    static constexpr Field DK22{"DK22", 693, 12, Conv::Text};
    static constexpr Field DK36{"DK36", 705, 12, Conv::Text};
    static constexpr Field BSKYO{"BSKYO", 717, 12, Conv::Text};
    static constexpr Field BSHAN{"BSHAN", 729, 12, Conv::Text};
    static constexpr Field BSTYU{"BSTYU", 741, 12, Conv::Text};
    static constexpr Field BSKOK{"BSKOK", 753, 12, Conv::Text};
    static constexpr Field BSTOU{"BSTOU", 765, 12, Conv::Text};
    static constexpr Field BSNAK{"BSNAK", 777, 12, Conv::Text};
    static constexpr Field BSHUK{"BSHUK", 789, 12, Conv::Text};
    static constexpr Field BSNII{"BSNII", 801, 12, Conv::Text};
    static constexpr Field BSSAP{"BSSAP", 813, 12, Conv::Text};
    static constexpr Field BSHAK{"BSHAK", 825, 12, Conv::Text};
    // Filler gives no column, but it has to be listed so that the fields reach the full record
    // size.
    static constexpr Field RESERVE2{"RESERVE2", 837, 892, Conv::Filler};
    // Listed in offset order, each field starting where the one before it ends. A field that is
    // declared but left out here would open a gap and not reach the table.
    static constexpr Field kFields[] = {
        BKISYCD, KISYU,   BKISYU,   KANA,     SENEGAHI, HATUMEN, TOUZAI,   KISYOZOK, SHIKAKU, MINARAI, BKKYUSCD,
        KYUSYA,  BKYUSYA, KYSYOZOK, RTMKMM,   DELFLG,   MKDATE,  RESERVE1, RTOTAL,   HRTOTAL, TOTAL,   HTOTAL,
        KORYU,   HONSHOU, FUKASHO,  HHONSHOU, HFUKASHO, TNIGE,   TSENKO,   TSASI,    TOIKOM,  SRTOTAL, SLTOTAL,
        DRTOTAL, DLTOTAL, TTOTAL,   SRYO,     SYAYA,    SOMO,    SHURYO,   DRYO,     DYAYA,   DOMO,    DHURYO,
        HRYO,    HYAYA,   HOMO,     HHURYO,   SK10,     SK12,    SK14,     SK16,     SK18,    SK20,    SK22,
        SK36,    DK10,    DK12,     DK14,     DK16,     DK18,    DK20,     DK22,     DK36,    BSKYO,   BSHAN,
        BSTYU,   BSKOK,   BSTOU,    BSNAK,    BSHUK,    BSNII,   BSSAP,    BSHAK,    RESERVE2};
    // Stops the build when a changed offset or width no longer fits the record, for example if
    // HONSHOU grew to 8 without FUKASHO moving to 291.
    static_assert(qv::covers(kFields, kSize));
};

// The kind number and the label are given here; size and fields come from the struct, so they are
// changed in one place.
inline constexpr RecordLayout kJockey = describe<Jockey>(2, "jockey");

// ---- Stable (kind 3) --------------------------------------------------------
struct Stable {
    // RESERVE2 ends at 572 + 676 = 1248.
    static constexpr int kSize = 1248;
    static constexpr Field BKYUSCD{"BKYUSCD", 0, 5, Conv::Text};
    static constexpr Field KYUSYA{"KYUSYA", 5, 32, Conv::Trim};
    static constexpr Field BKYUSYA{"BKYUSYA", 37, 8, Conv::Trim};
    static constexpr Field KANA{"KANA", 45, 48, Conv::Trim};
    static constexpr Field SENEGAHI{"SENEGAHI", 93, 8, Conv::Int};
    static constexpr Field HATUMEN{"HATUMEN", 101, 4, Conv::Int};
    static constexpr Field TOUZAI{"TOUZAI", 105, 1, Conv::Text};
    // Takes the two bytes that KISYOZOK has in a jockey record; the jockey's own KYSYOZOK is at
    // 155.
    static constexpr Field KYSYOZOK{"KYSYOZOK", 106, 2, Conv::Text};
    static constexpr Field RTMKMM{"RTMKMM", 108, 1, Conv::Text};
    static constexpr Field DELFLG{"DELFLG", 109, 1, Conv::Text};
    static constexpr Field MKDATE{"MKDATE", 110, 8, Conv::Int};
    static constexpr Field RESERVE1{"RESERVE1", 118, 40, Conv::Filler};
    // Same four 5-digit groups as in Jockey, so wins_of works on both: here it reads 158 to 162,
    // and 178 to 182 for HRTOTAL.
    static constexpr Field RTOTAL{"RTOTAL", 158, 20, Conv::Text};
    static constexpr Field HRTOTAL{"HRTOTAL", 178, 20, Conv::Text};
    static constexpr Field TOTAL{"TOTAL", 198, 12, Conv::Text};
    static constexpr Field HTOTAL{"HTOTAL", 210, 12, Conv::Text};
    static constexpr Field KORYU{"KORYU", 222, 12, Conv::Text};
    static constexpr Field HONSHOU{"HONSHOU", 234, 7, Conv::Int};
    static constexpr Field FUKASHO{"FUKASHO", 241, 6, Conv::Int};
    static constexpr Field HHONSHOU{"HHONSHOU", 247, 7, Conv::Int};
    static constexpr Field HFUKASHO{"HFUKASHO", 254, 6, Conv::Int};
    // Follows HFUKASHO directly (254 + 6 = 260), as this record has none of the fields Jockey
    // holds from TNIGE to HHURYO.
    static constexpr Field SK10{"SK10", 260, 12, Conv::Text};
    static constexpr Field SK12{"SK12", 272, 12, Conv::Text};
    static constexpr Field SK14{"SK14", 284, 12, Conv::Text};
    static constexpr Field SK16{"SK16", 296, 12, Conv::Text};
    static constexpr Field SK18{"SK18", 308, 12, Conv::Text};
    static constexpr Field SK20{"SK20", 320, 12, Conv::Text};
    static constexpr Field SK22{"SK22", 332, 12, Conv::Text};
    static constexpr Field SK36{"SK36", 344, 12, Conv::Text};
    static constexpr Field DK10{"DK10", 356, 12, Conv::Text};
    static constexpr Field DK12{"DK12", 368, 12, Conv::Text};
    static constexpr Field DK14{"DK14", 380, 12, Conv::Text};
    static constexpr Field DK16{"DK16", 392, 12, Conv::Text};
    static constexpr Field DK18{"DK18", 404, 12, Conv::Text};
    static constexpr Field DK20{"DK20", 416, 12, Conv::Text};
    static constexpr Field DK22{"DK22", 428, 12, Conv::Text};
    static constexpr Field DK36{"DK36", 440, 12, Conv::Text};
    static constexpr Field BSKYO{"BSKYO", 452, 12, Conv::Text};
    static constexpr Field BSHAN{"BSHAN", 464, 12, Conv::Text};
    static constexpr Field BSTYU{"BSTYU", 476, 12, Conv::Text};
    static constexpr Field BSKOK{"BSKOK", 488, 12, Conv::Text};
    static constexpr Field BSTOU{"BSTOU", 500, 12, Conv::Text};
    static constexpr Field BSNAK{"BSNAK", 512, 12, Conv::Text};
    static constexpr Field BSHUK{"BSHUK", 524, 12, Conv::Text};
    static constexpr Field BSNII{"BSNII", 536, 12, Conv::Text};
    static constexpr Field BSSAP{"BSSAP", 548, 12, Conv::Text};
    static constexpr Field BSHAK{"BSHAK", 560, 12, Conv::Text};
    static constexpr Field RESERVE2{"RESERVE2", 572, 676, Conv::Filler};
    // Offset order again, 48 entries; the two fillers among them give no column.
    static constexpr Field kFields[] = {
        BKYUSCD, KYUSYA,  BKYUSYA, KANA,   SENEGAHI, HATUMEN, TOUZAI,  KYSYOZOK, RTMKMM,   DELFLG, MKDATE, RESERVE1,
        RTOTAL,  HRTOTAL, TOTAL,   HTOTAL, KORYU,    HONSHOU, FUKASHO, HHONSHOU, HFUKASHO, SK10,   SK12,   SK14,
        SK16,    SK18,    SK20,    SK22,   SK36,     DK10,    DK12,    DK14,     DK16,     DK18,   DK20,   DK22,
        DK36,    BSKYO,   BSHAN,   BSTYU,  BSKOK,    BSTOU,   BSNAK,   BSHUK,    BSNII,    BSSAP,  BSHAK,  RESERVE2};
    static_assert(qv::covers(kFields, kSize));
};

inline constexpr RecordLayout kStable = describe<Stable>(3, "stable");

// ---- The columns the importer derives from the record ------------------------
// A column holding the bytes of a field with every ASCII and full-width blank
// removed (an empty result is an empty text).
struct SqueezedColumn {
    // Name of the table column to fill, a view of a string literal in the tables below, so its
    // text lives as long as the program.
    std::string_view column;
    // Held by value: the offset and width are a copy of the layout's field, and follow it because
    // both are set at compile time.
    Field from; // a field of the layout
};

// The squeezed text is taken from the record bytes, inner blanks included: "AB  CD" becomes
// "ABCD". Each entry adds a column beyond those counted by column_count, so the table needs it
// too.
inline constexpr SqueezedColumn kJockeySqueezed[] = {{"SKISYU", Jockey::KISYU}, {"SKANA", Jockey::KANA}};
// The offsets equal the jockey's (5 and 45), but the entries name Stable's fields so that each
// table follows its own layout.
inline constexpr SqueezedColumn kStableSqueezed[] = {{"SKYUSYA", Stable::KYUSYA}, {"SKANA", Stable::KANA}};

// STOTAL: these two added.
inline constexpr Field kJockeyWins[] = {wins_of(Jockey::RTOTAL), wins_of(Jockey::HRTOTAL)};
// With first groups 00123 and 00004 STOTAL is 127. Two 5-digit counts add up to 199998 at most,
// which a 32-bit integer holds.
inline constexpr Field kStableWins[] = {wins_of(Stable::RTOTAL), wins_of(Stable::HRTOTAL)};

// QVJOCKEY holds the 73 columns of the record and 3 derived ones, QVSTABLE
// 46 and 3.
static_assert(layout_ok(kJockey) && column_count(kJockey) == 73);
// 48 listed fields less two fillers make 46; SKYUSYA, SKANA and STOTAL come on top, 49 in the
// table. A new column in the layout fails here until the count, and with it the table, is looked
// at.
static_assert(layout_ok(kStable) && column_count(kStable) == 46);

} // namespace qv::store::layout

#endif
