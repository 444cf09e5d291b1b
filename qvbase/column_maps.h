// The column maps of the lookups: for each query kind the lookups read, one
// row per column of the kind's SELECT text, in column order, naming the
// record field the column goes to (skip(): read and not stored). The SELECT
// texts belong to the database layer; these tables must follow them.
#ifndef QVBASE_COLUMN_MAPS_H
#define QVBASE_COLUMN_MAPS_H

#include "qvbase/internal.h"

#include <iterator>

namespace qvbase::maps {

using namespace qvrec;

// Kind 5: race-card headers (QVDEN1), 59 columns.
inline constexpr ColumnMapRow kRaceCardColumns[] = {
    col(racedrec::RACECD), col(racedrec::NE), skip()/*GA*/, skip()/*HI*/, col(racedrec::KAI),
    skip()/*BASYOCD*/, col(racedrec::KAISAI), skip()/*RACE*/, col(racedrec::YOUBI),
    col(racedrec::CYUTI), col(racedrec::IPNTOK), col(racedrec::HIRSYO),
    col(racedrec::BEBAHNCD), col(racedrec::BEBAHN), col(racedrec::JYOHUK1),
    col(racedrec::JYOHUK2), col(racedrec::NSEIGEN), col(racedrec::JYONS),
    col(racedrec::JYOKEN1), col(racedrec::MAEURIF), col(racedrec::HASOU),
    col(racedrec::STIMER), col(racedrec::STIMEO), col(racedrec::JUKAIS), col(racedrec::TOKU15),
    col(racedrec::TOKU7), col(racedrec::CRECFLG), col(racedrec::CRNEGAHI),
    col(racedrec::CRTIME), col(racedrec::CRKBAMEI), col(racedrec::CRKINRYO),
    col(racedrec::CRKISYU), col(racedrec::KRNEGAHI), col(racedrec::KRTIME),
    col(racedrec::KRKBAMEI), col(racedrec::KRKINRYO), col(racedrec::KRKISYU),
    col(racedrec::KRBASYOCD), col(racedrec::RRNEGAHI), col(racedrec::RRTIME),
    col(racedrec::RRKBAMEI), col(racedrec::RRKINRYO), col(racedrec::RRKISYU),
    col(racedrec::RRBASYOCD), col(racedrec::GRADE), col(racedrec::SHIBADA), col(racedrec::USA),
    col(racedrec::UTISOTO), col(racedrec::COURSE), col(racedrec::KYORI), col(racedrec::TOSU),
    col(racedrec::TRITOS), col(racedrec::PACE), col(racedrec::SHOKIN1), col(racedrec::SHOKIN2),
    col(racedrec::SHOKIN3), col(racedrec::SHOKIN4), col(racedrec::SHOKIN5),
    col(racedrec::HUKASYO)
};
// The check counts rows only. A row added or dropped stops the build, but two swapped rows still
// compile and each field gets the other's value. The four skip() rows hold the places of columns
// 3, 4, 6 and 8, so 55 of the 59 columns are stored. Without the skip() for GA, KAI would move
// from the fifth row to the fourth and take the value of HI, and every later field would also be
// filled from one column too early.
static_assert(std::size(kRaceCardColumns) == 59);

// Kind 12: race-card runners (QVDEN2), 81 columns.
inline constexpr ColumnMapRow kRaceCardRunnerColumns[] = {
    col(racedhrec::RACECD), col(racedhrec::UMACD), col(racedhrec::WAKBAN),
    col(racedhrec::UMABAN), col(racedhrec::KBAMEI), col(racedhrec::UMAKICD),
    col(racedhrec::SEIBET), col(racedhrec::NENREI), col(racedhrec::BANUSI),
    col(racedhrec::BBANUSI), col(racedhrec::BLINK), col(racedhrec::KINRYO),
    col(racedhrec::BKISYCD), col(racedhrec::KISYU), col(racedhrec::BKISYU),
    col(racedhrec::TOUZAI), col(racedhrec::KISYOZOK), col(racedhrec::BKKYUSCD),
    col(racedhrec::MINARAI), col(racedhrec::KAWARIF), col(racedhrec::BKYUSCD),
    col(racedhrec::KYUSYA), col(racedhrec::BKYUSYA), col(racedhrec::KYSYOZOK),
    col(racedhrec::RTMKMM), col(racedhrec::BYOSO), col(racedhrec::TKKFLG1),
    col(racedhrec::TKKSKYCD1), col(racedhrec::TKNEGAHI1), col(racedhrec::TKBASYO1),
    col(racedhrec::TKCOURSE1), col(racedhrec::TKBABA1), col(racedhrec::TK8F1),
    col(racedhrec::TK7F1), col(racedhrec::TK6F1), col(racedhrec::TK5F1), col(racedhrec::TK4F1),
    col(racedhrec::TK3F1), col(racedhrec::TK1F1), col(racedhrec::TKNANBU1),
    col(racedhrec::TKASIRO1), col(racedhrec::TKYAJIR1), col(racedhrec::TKZF1),
    col(racedhrec::TKKFLG2), col(racedhrec::TKKSKYCD2), col(racedhrec::TKNEGAHI2),
    col(racedhrec::TKBASYO2), col(racedhrec::TKCOURSE2), col(racedhrec::TKBABA2),
    col(racedhrec::TK8F2), col(racedhrec::TK7F2), col(racedhrec::TK6F2), col(racedhrec::TK5F2),
    col(racedhrec::TK4F2), col(racedhrec::TK3F2), col(racedhrec::TK1F2),
    col(racedhrec::TKNANBU2), col(racedhrec::TKASIRO2), col(racedhrec::TKYAJIR2),
    col(racedhrec::TKZF2), col(racedhrec::TKKFLG3), col(racedhrec::TKKSKYCD3),
    col(racedhrec::TKNEGAHI3), col(racedhrec::TKBASYO3), col(racedhrec::TKCOURSE3),
    col(racedhrec::TKBABA3), col(racedhrec::TK8F3), col(racedhrec::TK7F3),
    col(racedhrec::TK6F3), col(racedhrec::TK5F3), col(racedhrec::TK4F3), col(racedhrec::TK3F3),
    col(racedhrec::TK1F3), col(racedhrec::TKNANBU3), col(racedhrec::TKASIRO3),
    col(racedhrec::TKYAJIR3), col(racedhrec::TKZF3), col(racedhrec::TKAF), col(racedhrec::TKA),
    skip()/*SYUBOCD*/, col(racedhrec::RATING)
};
// The 81 rows are 26 single columns, three groups of 17 and four closing columns. The groups run
// from TKKFLG to TKZF with the suffixes 1, 2 and 3, at columns 27 to 43, 44 to 60 and 61 to 77, so
// a field of one group lies 17 rows after its twin in the group before. A column added to the
// groups needs three new rows and raises the count by 3. SYUBOCD, column 80, is skipped so that
// RATING still lines up with column 81.
static_assert(std::size(kRaceCardRunnerColumns) == 81);

// Kind 4: race results (QVSEI1), 99 columns.
inline constexpr ColumnMapRow kRaceResultColumns[] = {
    col(racermrec::RACECD), col(racermrec::NE), col(racermrec::GA), col(racermrec::HI),
    col(racermrec::KAI), skip()/*BASYOCD*/, col(racermrec::KAISAI), skip()/*RACE*/,
    col(racermrec::YOUBI), col(racermrec::KOURYU), col(racermrec::CYUTI),
    col(racermrec::IPNTOK), col(racermrec::HIRSYO), col(racermrec::BEBAHNCD),
    col(racermrec::BEBAHN), col(racermrec::JYOHUK1), col(racermrec::JYOHUK2),
    col(racermrec::NSEIGEN), col(racermrec::JYONS), col(racermrec::JYOKEN1),
    col(racermrec::KUMI1), col(racermrec::IJYOIKA), col(racermrec::JYOKEN2),
    col(racermrec::KUMI2), col(racermrec::MAEURIF), col(racermrec::HASOU),
    col(racermrec::STIMER), col(racermrec::STIMEO), col(racermrec::TENKI),
    col(racermrec::BABA), col(racermrec::SEED), col(racermrec::JUKAIS), col(racermrec::TOKU15),
    col(racermrec::TOKU7), col(racermrec::CRECFLG), col(racermrec::CRNEGAHI),
    col(racermrec::CRTIME), col(racermrec::CRKBAMEI), col(racermrec::CRKINRYO),
    col(racermrec::CRKISYU), col(racermrec::KRNEGAHI), col(racermrec::KRTIME),
    col(racermrec::KRKBAMEI), col(racermrec::KRKINRYO), col(racermrec::KRKISYU),
    col(racermrec::KRBASYOCD), col(racermrec::RRNEGAHI), col(racermrec::RRTIME),
    col(racermrec::RRKBAMEI), col(racermrec::RRKINRYO), col(racermrec::RRKISYU),
    col(racermrec::RRBASYOCD), col(racermrec::GRADE), col(racermrec::SHIBADA),
    col(racermrec::USA), col(racermrec::UTISOTO), col(racermrec::COURSE),
    col(racermrec::KYORI), col(racermrec::TOSU), col(racermrec::TRITOS), col(racermrec::PACE),
    col(racermrec::SHOKIN1), col(racermrec::SHOKIN2), col(racermrec::SHOKIN3),
    col(racermrec::SHOKIN4), col(racermrec::SHOKIN5), col(racermrec::SHOKIN6),
    col(racermrec::SHOKIN7), col(racermrec::HUKASYO), col(racermrec::THAI1),
    col(racermrec::THAI2), col(racermrec::THAI3), col(racermrec::HHAI1), col(racermrec::HHAI2),
    col(racermrec::HHAI3), col(racermrec::HHAI4), col(racermrec::HHAI5), col(racermrec::WHAI1),
    col(racermrec::WHAI2), col(racermrec::WHAI3), col(racermrec::UHAI1), col(racermrec::UHAI2),
    col(racermrec::UHAI3), col(racermrec::WDUHAI1), col(racermrec::WDUHAI2),
    col(racermrec::WDUHAI3), col(racermrec::WDUHAI4), col(racermrec::WDUHAI5),
    col(racermrec::WDUHAI6), col(racermrec::WDUHAI7), col(racermrec::UTANHAI1),
    col(racermrec::UTANHAI2), col(racermrec::UTANHAI3), col(racermrec::UTANHAI4),
    col(racermrec::UTANHAI5), col(racermrec::UTANHAI6), col(racermrec::TRENHAI1),
    col(racermrec::TRENHAI2), col(racermrec::TRENHAI3)
};
// This list resembles the race-card one but cannot stand in for it. GA and HI are stored here, and
// KOURYU at column 10 pushes CYUTI to column 11, where the race card has it at 10. The rows target
// racermrec, not racedrec. Only BASYOCD and RACE, columns 6 and 8, are skipped, which leaves 97
// stored fields. From column 70 on come numbered series of different lengths, 3, 5, 3, 3, 7, 6 and
// 3 rows from THAI to TRENHAI, and these 30 rows end exactly at column 99.
static_assert(std::size(kRaceResultColumns) == 99);

// Kind 200: running data (QVSEI1KEIKA), 18 columns.
inline constexpr ColumnMapRow kRunningDataColumns[] = {
    skip()/*RACECD*/, col(racermrec::AGA8), col(racermrec::RTIME), col(racermrec::KEIKA1),
    col(racermrec::KEIKA2), col(racermrec::KEIKA3), col(racermrec::KEIKA4),
    col(racermrec::KEIKA5), col(racermrec::KEIKA6), col(racermrec::KEIKA7),
    col(racermrec::KEIKA8), col(racermrec::KEIKA9), col(racermrec::HSOU1),
    col(racermrec::HSOU2), col(racermrec::HSOU3), col(racermrec::HSOU4), col(racermrec::HSOU5),
    col(racermrec::HSOU6)
};
// These rows fill the same record type as kRaceResultColumns, but no field is named in both
// tables, so neither table overwrites what the other stored. That holds only while a new field is
// added to just one of them. RACECD is skipped here and stored by the race-result table, so a
// record filled from this table alone has no race code from it. The 18 columns are the skipped
// code, AGA8 and RTIME, nine KEIKA fields and six HSOU fields.
static_assert(std::size(kRunningDataColumns) == 18);

// Kind 8: runner results (QVSEI2), 109 columns.
inline constexpr ColumnMapRow kRunnerResultColumns[] = {
    col(racerhrec::DATAFLG), col(racerhrec::RACECD), col(racerhrec::UMACD), col(racerhrec::NE),
    skip()/*GA*/, skip()/*HI*/, col(racerhrec::KAI), skip()/*BASYOCD*/, col(racerhrec::KAISAI),
    skip()/*RACE*/, col(racerhrec::YOUBI), skip()/*KOURYU*/, col(racerhrec::CYUTI),
    col(racerhrec::IPNTOK), col(racerhrec::HIRSYO), col(racerhrec::BEBAHNCD),
    col(racerhrec::BEBAHN), col(racerhrec::JYOHUK1), col(racerhrec::JYOHUK2),
    col(racerhrec::NSEIGEN), col(racerhrec::JYONS), col(racerhrec::JYOKEN1),
    col(racerhrec::KUMI1), col(racerhrec::IJYOIKA), col(racerhrec::JYOKEN2),
    col(racerhrec::KUMI2), col(racerhrec::TENKI), col(racerhrec::BABA), col(racerhrec::SEED),
    col(racerhrec::JUKAIS), col(racerhrec::TOKU15), col(racerhrec::TOKU7),
    col(racerhrec::GRADE), col(racerhrec::SHIBADA), col(racerhrec::USA),
    col(racerhrec::UTISOTO), col(racerhrec::COURSE), col(racerhrec::KYORI),
    col(racerhrec::TOSU), col(racerhrec::TRITOS), col(racerhrec::PACE), col(racerhrec::WAKBAN),
    col(racerhrec::UMABAN), col(racerhrec::GATE), col(racerhrec::KBAMEI),
    col(racerhrec::UMAKICD), col(racerhrec::SEIBET), col(racerhrec::NENREI),
    col(racerhrec::BANUSI), col(racerhrec::BBANUSI), col(racerhrec::BLINK),
    col(racerhrec::KINRYO), col(racerhrec::BATAI), col(racerhrec::ZOUGEN),
    col(racerhrec::BKISYCD), col(racerhrec::KISYU), col(racerhrec::BKISYU),
    col(racerhrec::TOUZAI), col(racerhrec::KISYOZOK), col(racerhrec::BKKYUSCD),
    col(racerhrec::MINARAI), col(racerhrec::KAWARIF), col(racerhrec::BKYUSCD),
    col(racerhrec::KYUSYA), col(racerhrec::BKYUSYA), col(racerhrec::KYSYOZOK),
    col(racerhrec::RTMKMM), col(racerhrec::BYOSO), col(racerhrec::YOSO),
    col(racerhrec::TKKFLG), col(racerhrec::TKKSKYCD), col(racerhrec::TKNEGAHI),
    col(racerhrec::TKBASYO), col(racerhrec::TKCOURSE), col(racerhrec::TKBABA),
    col(racerhrec::TK8F), col(racerhrec::TK7F), col(racerhrec::TK6F), col(racerhrec::TK5F),
    col(racerhrec::TK4F), col(racerhrec::TK3F), col(racerhrec::TK1F), col(racerhrec::TKNANBU),
    col(racerhrec::TKASIRO), col(racerhrec::TKYAJIR), col(racerhrec::TKZF),
    col(racerhrec::NINKI), col(racerhrec::ODDS), col(racerhrec::CYAKJUN),
    col(racerhrec::CYAKFUK), col(racerhrec::NYUCYAK), col(racerhrec::TKESIF),
    col(racerhrec::SPSISU), col(racerhrec::RECNIN), col(racerhrec::KTIME),
    col(racerhrec::CYAKUS1), col(racerhrec::CYAKUS2), col(racerhrec::TIMESA),
    col(racerhrec::UZENH3), col(racerhrec::UKOUH3), col(racerhrec::TUKA1),
    col(racerhrec::TUKA2), col(racerhrec::TUKA3), col(racerhrec::TUKA4), col(racerhrec::ITID4),
    col(racerhrec::KBASYO), col(racerhrec::BM1OR2), col(racerhrec::BM1OR2TIME),
    col(racerhrec::SYUBOCD)
};
// DATAFLG comes first in this list, so RACECD is column 2 and UMACD column 3, one place later than
// in the race-card runner table. Five columns are read and dropped: GA, HI, BASYOCD, RACE and
// KOURYU, at 5, 6, 8, 10 and 12, which leaves 104 stored fields. The dropped names stay in the
// comments beside skip() because they are the only way to match those rows with the SELECT text.
// SYUBOCD is stored here as the last column, while the runner table of the race card skips it.
static_assert(std::size(kRunnerResultColumns) == 109);

// Kind 237: runner results joined with the horse family, 113 columns.
inline constexpr ColumnMapRow kRunnerDamSireColumns[] = {
    col(racerhrec::DATAFLG), col(racerhrec::RACECD), col(racerhrec::UMACD), col(racerhrec::NE),
    skip()/*GA*/, skip()/*HI*/, col(racerhrec::KAI), skip()/*BASYOCD*/, col(racerhrec::KAISAI),
    skip()/*RACE*/, col(racerhrec::YOUBI), skip()/*KOURYU*/, col(racerhrec::CYUTI),
    col(racerhrec::IPNTOK), col(racerhrec::HIRSYO), col(racerhrec::BEBAHNCD),
    col(racerhrec::BEBAHN), col(racerhrec::JYOHUK1), col(racerhrec::JYOHUK2),
    col(racerhrec::NSEIGEN), col(racerhrec::JYONS), col(racerhrec::JYOKEN1),
    col(racerhrec::KUMI1), col(racerhrec::IJYOIKA), col(racerhrec::JYOKEN2),
    col(racerhrec::KUMI2), skip()/*MAEURIF*/, skip()/*HASOU*/, skip()/*STIMER*/,
    skip()/*STIMEO*/, col(racerhrec::TENKI), col(racerhrec::BABA), col(racerhrec::SEED),
    col(racerhrec::JUKAIS), col(racerhrec::TOKU15), col(racerhrec::TOKU7),
    col(racerhrec::GRADE), col(racerhrec::SHIBADA), col(racerhrec::USA),
    col(racerhrec::UTISOTO), col(racerhrec::COURSE), col(racerhrec::KYORI),
    col(racerhrec::TOSU), col(racerhrec::TRITOS), col(racerhrec::PACE), col(racerhrec::WAKBAN),
    col(racerhrec::UMABAN), col(racerhrec::GATE), col(racerhrec::KBAMEI),
    col(racerhrec::UMAKICD), col(racerhrec::SEIBET), col(racerhrec::NENREI),
    col(racerhrec::BANUSI), col(racerhrec::BBANUSI), col(racerhrec::BLINK),
    col(racerhrec::KINRYO), col(racerhrec::BATAI), col(racerhrec::ZOUGEN),
    col(racerhrec::BKISYCD), col(racerhrec::KISYU), col(racerhrec::BKISYU),
    col(racerhrec::TOUZAI), col(racerhrec::KISYOZOK), col(racerhrec::BKKYUSCD),
    col(racerhrec::MINARAI), col(racerhrec::KAWARIF), col(racerhrec::BKYUSCD),
    col(racerhrec::KYUSYA), col(racerhrec::BKYUSYA), col(racerhrec::KYSYOZOK),
    col(racerhrec::RTMKMM), col(racerhrec::BYOSO), col(racerhrec::YOSO),
    col(racerhrec::TKKFLG), col(racerhrec::TKKSKYCD), col(racerhrec::TKNEGAHI),
    col(racerhrec::TKBASYO), col(racerhrec::TKCOURSE), col(racerhrec::TKBABA),
    col(racerhrec::TK8F), col(racerhrec::TK7F), col(racerhrec::TK6F), col(racerhrec::TK5F),
    col(racerhrec::TK4F), col(racerhrec::TK3F), col(racerhrec::TK1F), col(racerhrec::TKNANBU),
    col(racerhrec::TKASIRO), col(racerhrec::TKYAJIR), col(racerhrec::TKZF),
    col(racerhrec::NINKI), col(racerhrec::ODDS), col(racerhrec::CYAKJUN),
    col(racerhrec::CYAKFUK), col(racerhrec::NYUCYAK), col(racerhrec::TKESIF),
    col(racerhrec::SPSISU), col(racerhrec::RECNIN), col(racerhrec::KTIME),
    col(racerhrec::CYAKUS1), col(racerhrec::CYAKUS2), col(racerhrec::TIMESA),
    col(racerhrec::UZENH3), col(racerhrec::UKOUH3), col(racerhrec::TUKA1),
    col(racerhrec::TUKA2), col(racerhrec::TUKA3), col(racerhrec::TUKA4), col(racerhrec::ITID4),
    col(racerhrec::KBASYO), col(racerhrec::BM1OR2), col(racerhrec::BM1OR2TIME),
    col(racerhrec::SYUBOCD)
};
// The table stores the same 104 fields in the same order as kRunnerResultColumns. The only
// difference is four more skip() rows, MAEURIF, HASOU, STIMER and STIMEO, at columns 27 to 30,
// which gives 109 + 4 = 113. From there on each column sits four places later: TENKI is column 27
// in the other table and 31 here. A change to a column the two kinds share has to be made in both
// tables, and each has its own count to raise.
static_assert(std::size(kRunnerDamSireColumns) == 113);

// Kind 236: graded-race rows (QVSEI1GCODE), 7 columns.
inline constexpr ColumnMapRow kGradedRaceColumns[] = {
    col(gradedrow::RACECD), col(gradedrow::GRADE), col(gradedrow::GCODE),
    col(gradedrow::TOKU15), col(gradedrow::TOUZAI), col(gradedrow::KAI),
    col(gradedrow::KAISAI)
};
// This kind has no skip() rows, so all seven columns are stored, and they go to gradedrow instead
// of a full race record. The order is its own and cannot be taken from the race-result table:
// GRADE is column 2 here and 53 there, and KAI is column 6 here and 5 there. TOUZAI and GCODE do
// not occur in the race-result table at all. As the count would still be 7 after a reordering,
// compare the order with the SELECT by hand.
static_assert(std::size(kGradedRaceColumns) == 7);

// Kind 244: calendar rows (QVCALENDER), 11 columns.
inline constexpr ColumnMapRow kCalendarColumns[] = {
    col(calendarrow::RDATE), col(calendarrow::KCNT), col(calendarrow::RACEKCODE1),
    col(calendarrow::SEIRCNT1), col(calendarrow::DENRCNT1), col(calendarrow::RACEKCODE2),
    col(calendarrow::SEIRCNT2), col(calendarrow::DENRCNT2), col(calendarrow::RACEKCODE3),
    col(calendarrow::SEIRCNT3), col(calendarrow::DENRCNT3)
};
// After RDATE and KCNT come three groups of RACEKCODE, SEIRCNT and DENRCNT, so the count is 2 + 3
// * 3 = 11. The columns are interleaved by group, not listed by field: group g starts at column 3
// * g, which puts RACEKCODE1 at 3, RACEKCODE2 at 6 and RACEKCODE3 at 9. Listing the three codes
// first and the counts after them would keep the number of rows, pass the check and mix codes with
// counts.
static_assert(std::size(kCalendarColumns) == 11);

// Kind 238: year bounds (MINYEARSEI, MAXYEARSEI, MINYEARDEN, MAXYEARDEN).
inline constexpr ColumnMapRow kResultYearColumns[] = {col(yearrow::FIRST), col(yearrow::LAST),
                                                      skip(), skip()};
// Both year tables read the same four-column row and fill the same two fields, FIRST and LAST, so
// the table chosen decides which pair of bounds arrives. With a row of 1986, 2024, 2003, 2024,
// kResultYearColumns gives 1986 and 2024, and this one gives 2003 and 2024. The leading skip()
// rows are needed here: without them FIRST and LAST would take the result years. Each table must
// keep four rows, one for each column of the SELECT.
inline constexpr ColumnMapRow kCardYearColumns[] = {skip(), skip(), col(yearrow::FIRST),
                                                    col(yearrow::LAST)};

} // namespace qvbase::maps

#endif
