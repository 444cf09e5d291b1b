// Result data files: race results 1 (kind 4, per race), race results 2
// (kind 8, per runner) and course records (kind 99, per race). Stored data
// files depend on these offsets.
#ifndef QVSTORE_LAYOUTS_RESULT_H
#define QVSTORE_LAYOUTS_RESULT_H

#include "qvstore/import/layouts/layout.h"
#include "qvstore/import/layouts/race_card.h"

#include <array>
#include <cstddef>

namespace qv::store::layout {

namespace detail {
// N and M are deduced from the two built-in arrays, so the result is exactly as long as both
// together and keeps their order, a before b. It stands outside the structs because a class's own
// constexpr functions cannot be called in the initializers of its static members while the class
// is incomplete, and RaceResult::kBlocks is such an initializer.
template <class T, std::size_t N, std::size_t M> constexpr std::array<T, N + M> join(const T (&a)[N], const T (&b)[M])
{
    // The braces give each element a value before the loops assign it. Before C++20 a constexpr
    // function may not hold an uninitialized variable, so T must be default constructible and
    // assignable at compile time.
    std::array<T, N + M> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = a[i];
    // The second array starts at index N: with seven payout blocks and two running blocks, the
    // running ones land at 7 and 8.
    for (std::size_t i = 0; i < M; ++i)
        out[N + i] = b[i];
    return out;
}

// The fields of `fields` that `except` does not name, in their order.
template <std::size_t K, std::size_t N, std::size_t M>
constexpr std::array<Field, K> without(const Field (&fields)[N], const Field (&except)[M])
{
    // K is given by the caller because an array length must be a constant, which function
    // parameters are not. It must equal N less the number of matches. Too small a K makes the
    // write below run past the array, which ends constant evaluation with a compile error; too
    // large a K leaves value-initialized fields at the end.
    std::array<Field, K> out{};
    std::size_t n = 0;
    for (const Field &f : fields) {
        // Matching goes by name alone, not by offset or length. A name in `except` that `fields`
        // lacks removes nothing, and a K computed as N - M is then one short.
        bool named = false;
        for (const Field &e : except)
            named = named || e.name == f.name;
        // n moves on only for a kept field, which closes the gaps. Without AGA8, RTIME, PASSING
        // and NOTES (indexes 77 to 80 of RaceResult::kFields), MKDATE moves from index 81 to 77,
        // right after RESERVE1.
        if (!named)
            out[n++] = f;
    }
    return out;
}
} // namespace detail

// ---- The race as a race result records it -----------------------------------
// A race result and a past run of the horse data files begin alike: the race
// key block (its date also in NE, GA and HI) and the race's conditions up to
// its distance.
struct RaceHead {
    // KEY spans bytes that the fields below also name one by one, so the results' kFields leave it
    // out; listing both would cover the same bytes twice.
    static constexpr Field KEY = kKeyBlock;
    // A Key field is read for the key and is no column: the 99 columns of QVSEI1 do not include
    // it. It still belongs in kFields, since bytes 2..5 between BASYOCD and KAI would otherwise be
    // a gap.
    static constexpr Field YEAR{"year", 2, 4, Conv::Key};
    static constexpr Field BASYOCD{"BASYOCD", 0, 2, Conv::Text};
    static constexpr Field KAI{"KAI", 6, 2, Conv::Text};
    static constexpr Field KAISAI{"KAISAI", 8, 2, Conv::Text};
    static constexpr Field RACE{"RACE", 10, 2, Conv::Text};
    // The date is cut into three numbers here, bytes 12..15, 16..17 and 18..19. RunnerResult reads
    // the same eight bytes as the single number NEGAHI.
    static constexpr Field NE{"NE", 12, 4, Conv::Int};
    static constexpr Field GA{"GA", 16, 2, Conv::Int};
    static constexpr Field HI{"HI", 18, 2, Conv::Int};
    static constexpr Field YOUBI{"YOUBI", 20, 2, Conv::Text};
    static constexpr Field KOURYU{"KOURYU", 22, 1, Conv::Text};
    static constexpr Field CYUTI{"CYUTI", 23, 1, Conv::Text};
    static constexpr Field IPNTOK{"IPNTOK", 24, 1, Conv::Text};
    static constexpr Field HIRSYO{"HIRSYO", 25, 1, Conv::Text};
    static constexpr Field JUKAIS{"JUKAIS", 26, 3, Conv::Int};
    static constexpr Field TOKU15{"TOKU15", 29, 30, Conv::TrimNull};
    static constexpr Field TOKU7{"TOKU7", 59, 14, Conv::TrimNull};
    static constexpr Field GRADE{"GRADE", 73, 1, Conv::Text};
    static constexpr Field BEBAHNCD{"BEBAHNCD", 74, 2, Conv::Text};
    static constexpr Field BEBAHN{"BEBAHN", 76, 18, Conv::TrimNull};
    static constexpr Field JYOHUK1{"JYOHUK1", 94, 2, Conv::Text};
    static constexpr Field JYOHUK2{"JYOHUK2", 96, 2, Conv::Text};
    static constexpr Field NSEIGEN{"NSEIGEN", 98, 1, Conv::Text};
    static constexpr Field JYONS{"JYONS", 99, 1, Conv::Text};
    // Bytes 100..106 and 108..114 have the same shape, five characters and then two, with the
    // single character of IJYOIKA between them.
    static constexpr Field JYOKEN1{"JYOKEN1", 100, 5, Conv::Text};
    static constexpr Field KUMI1{"KUMI1", 105, 2, Conv::Text};
    static constexpr Field IJYOIKA{"IJYOIKA", 107, 1, Conv::Text};
    static constexpr Field JYOKEN2{"JYOKEN2", 108, 5, Conv::Text};
    static constexpr Field KUMI2{"KUMI2", 113, 2, Conv::Text};
    static constexpr Field SHIBADA{"SHIBADA", 115, 1, Conv::Text};
    static constexpr Field USA{"USA", 116, 1, Conv::Text};
    static constexpr Field UTISOTO{"UTISOTO", 117, 1, Conv::Text};
    static constexpr Field COURSE{"COURSE", 118, 1, Conv::Text};
    // The head ends at 119 + 4 = 123, where RaceResult goes on with CRECFLG. A change of width
    // anywhere in the head must keep that end, or the literal offsets of the deriving record no
    // longer join up.
    static constexpr Field KYORI{"KYORI", 119, 4, Conv::Int};
};

// ---- Payouts ----------------------------------------------------------------------
// One block per paid combination, each block one column (THAI1 ..) holding its
// parts as they stand; unpaid blocks are blank. The parts are named for the
// writer: horse (or bracket) numbers, yen per 100, popularity.
struct WinPayout {
    // This is the step from one block to the next. RaceResult multiplies it by the number of
    // blocks to get the width of its WIN field.
    static constexpr int kSize = 8;
    static constexpr Field THAI{"THAI", 0, 8, Conv::Text};
    // What is stored: the whole block as one text column. kReadings below divides the same bytes
    // for those who want the parts.
    static constexpr Field kFields[] = {THAI};
    static_assert(qv::covers(kFields, kSize));
    // Text "05000340" reads as uma 05 and yen 340. Fields with a Record conversion add no columns,
    // so these readings can overlap THAI without changing the table.
    static constexpr Field UMA{"uma", 0, 2, Conv::RecordText};
    static constexpr Field YEN{"yen", 2, 6, Conv::RecordInt};
    static constexpr Field kReadings[] = {UMA, YEN};
    static_assert(qv::covers(kReadings, kSize));
};

struct PlacePayout {
    static constexpr int kSize = 8;
    static constexpr Field HHAI{"HHAI", 0, 8, Conv::Text};
    static constexpr Field kFields[] = {HHAI};
    static_assert(qv::covers(kFields, kSize));
    // The parts are those of WinPayout, so a change there changes both payouts. That holds only
    // while both blocks are 8 bytes, and the readings are not checked a second time against this
    // kSize.
    static constexpr Field UMA = WinPayout::UMA;
    static constexpr Field YEN = WinPayout::YEN;
    static constexpr Field kReadings[] = {UMA, YEN};
};

struct BracketPayout {
    static constexpr int kSize = 10;
    static constexpr Field WHAI{"WHAI", 0, 10, Conv::Text};
    static constexpr Field kFields[] = {WHAI};
    static_assert(qv::covers(kFields, kSize));
    // A bracket number is one digit (WAKBAN is one byte) and a horse number two (UMABAN), so a
    // pair of brackets needs 2 characters where a pair of horses needs 4. Text "1200087003" reads
    // as waku 12, yen 870, ninki 3.
    static constexpr Field WAKU{"waku", 0, 2, Conv::RecordText};
    static constexpr Field YEN{"yen", 2, 6, Conv::RecordInt};
    static constexpr Field NINKI{"ninki", 8, 2, Conv::RecordInt};
    static constexpr Field kReadings[] = {WAKU, YEN, NINKI};
    static_assert(qv::covers(kReadings, kSize));
};

// The parts of the payouts of pairs (quinella, wide, exacta).
struct PairPayoutParts {
    // Two horse numbers of two digits each, then seven digits of yen and three of popularity:
    // "03110001250005" reads as uma 0311, yen 1250, ninki 5.
    static constexpr Field UMA{"uma", 0, 4, Conv::RecordText};
    static constexpr Field YEN{"yen", 4, 7, Conv::RecordInt};
    static constexpr Field NINKI{"ninki", 11, 3, Conv::RecordInt};
    static constexpr Field kReadings[] = {UMA, YEN, NINKI};
    // The size is a literal because this base has no kSize of its own; the deriving payouts each
    // declare one.
    static_assert(qv::covers(kReadings, 14));
};

struct QuinellaPayout : PairPayoutParts {
    // Must stay at the 14 bytes that PairPayoutParts divides. The inherited kReadings are checked
    // in the base only, so a different size here would pass this struct's own check and leave the
    // readings out of step.
    static constexpr int kSize = 14;
    static constexpr Field UHAI{"UHAI", 0, 14, Conv::Text};
    static constexpr Field kFields[] = {UHAI};
    static_assert(qv::covers(kFields, kSize));
};

struct WidePayout : PairPayoutParts {
    static constexpr int kSize = 14;
    // The bytes are divided as in a quinella block. The type is separate because its column has
    // another name and the record holds seven of these blocks rather than three.
    static constexpr Field WDUHAI{"WDUHAI", 0, 14, Conv::Text};
    static constexpr Field kFields[] = {WDUHAI};
    static_assert(qv::covers(kFields, kSize));
};

struct ExactaPayout : PairPayoutParts {
    static constexpr int kSize = 14;
    // Six of these blocks stand in a record, so this one field gives six columns.
    static constexpr Field UTANHAI{"UTANHAI", 0, 14, Conv::Text};
    static constexpr Field kFields[] = {UTANHAI};
    static_assert(qv::covers(kFields, kSize));
};

struct TrioPayout {
    static constexpr int kSize = 16;
    static constexpr Field TRENHAI{"TRENHAI", 0, 16, Conv::Text};
    static constexpr Field kFields[] = {TRENHAI};
    static_assert(qv::covers(kFields, kSize));
    // Three horse numbers of two digits make 6 characters. With seven digits of yen and three of
    // popularity the block is 6 + 7 + 3 = 16 bytes: "0105110012340045" reads as uma 010511, yen
    // 12340, ninki 45.
    static constexpr Field UMA{"uma", 0, 6, Conv::RecordText};
    static constexpr Field YEN{"yen", 6, 7, Conv::RecordInt};
    static constexpr Field NINKI{"ninki", 13, 3, Conv::RecordInt};
    static constexpr Field kReadings[] = {UMA, YEN, NINKI};
    static_assert(qv::covers(kReadings, kSize));
};

// ---- The running data (QVSEI1KEIKA) ---------------------------------------------
// Passing orders KEIKA1 to KEIKA9 (parts of 1, 2 and 110 characters stored
// together) and the notes HSOU1 to HSOU6.
struct Passing {
    static constexpr int kSize = 113;
    // One column keeps all 113 characters. The parts below are cut by position (1, then 2, then
    // 110), so text that had lost its leading blanks could not be divided correctly.
    static constexpr Field KEIKA{"KEIKA", 0, 113, Conv::Text};
    static constexpr Field kFields[] = {KEIKA};
    static_assert(qv::covers(kFields, kSize));
    static constexpr Field PART1{"part1", 0, 1, Conv::RecordText};
    static constexpr Field PART2{"part2", 1, 2, Conv::RecordText};
    static constexpr Field PART3{"part3", 3, 110, Conv::RecordText};
    static constexpr Field kReadings[] = {PART1, PART2, PART3};
    static_assert(qv::covers(kReadings, kSize));
};

struct Note {
    static constexpr int kSize = 80;
    // Trimmed, unlike KEIKA: a note has no parts found by position, which is also why this struct
    // has no kReadings.
    static constexpr Field HSOU{"HSOU", 0, 80, Conv::Trim};
    static constexpr Field kFields[] = {HSOU};
    static_assert(qv::covers(kFields, kSize));
};

// ---- Race result 1 (kind 4), 2756 bytes ending CR LF: one race ---------------
// -> QVSEI1 (the race, its records and payouts) and QVSEI1KEIKA (its running
// data). RACECD and NEGAHI come from the race key block; the meeting year
// widens QVYEAR; MKDATE is the make date of both rows. 123..286 hold the
// three record blocks, as the course-record file (kind 99) does.
struct RaceResult : RaceHead {
    // The size counts the line end: the data runs to byte 2753 and the two bytes of RECORD_END
    // complete it. Offsets count from 0 throughout.
    static constexpr int kSize = 2756;
    // One flag byte, then three blocks that each begin with date, time, horse name, weight and
    // jockey (8 + 4 + 30 + 3 + 8 = 53 bytes). The KR and RR blocks add a two-byte BASYOCD, the CR
    // block does not: 124 + 53 = 177, 177 + 55 = 232, 232 + 55 = 287. CourseRecord derives its
    // places from these fields, so moving one moves both.
    static constexpr Field CRECFLG{"CRECFLG", 123, 1, Conv::Text};
    static constexpr Field CRNEGAHI{"CRNEGAHI", 124, 8, Conv::Int};
    static constexpr Field CRTIME{"CRTIME", 132, 4, Conv::TrimNull};
    static constexpr Field CRKBAMEI{"CRKBAMEI", 136, 30, Conv::TrimNull};
    static constexpr Field CRKINRYO{"CRKINRYO", 166, 3, Conv::Int};
    static constexpr Field CRKISYU{"CRKISYU", 169, 8, Conv::TrimNull};
    static constexpr Field KRNEGAHI{"KRNEGAHI", 177, 8, Conv::Int};
    static constexpr Field KRTIME{"KRTIME", 185, 4, Conv::TrimNull};
    static constexpr Field KRKBAMEI{"KRKBAMEI", 189, 30, Conv::TrimNull};
    static constexpr Field KRKINRYO{"KRKINRYO", 219, 3, Conv::Int};
    static constexpr Field KRKISYU{"KRKISYU", 222, 8, Conv::TrimNull};
    static constexpr Field KRBASYOCD{"KRBASYOCD", 230, 2, Conv::Text};
    static constexpr Field RRNEGAHI{"RRNEGAHI", 232, 8, Conv::Int};
    static constexpr Field RRTIME{"RRTIME", 240, 4, Conv::TrimNull};
    static constexpr Field RRKBAMEI{"RRKBAMEI", 244, 30, Conv::TrimNull};
    static constexpr Field RRKINRYO{"RRKINRYO", 274, 3, Conv::Int};
    static constexpr Field RRKISYU{"RRKISYU", 277, 8, Conv::TrimNull};
    static constexpr Field RRBASYOCD{"RRBASYOCD", 285, 2, Conv::Text};
    // Seven amounts of nine digits follow each other, 287 + 7 * 9 = 350, where HUKASYO begins.
    // Nine digits reach 999999999 at most, which a signed 32-bit integer holds.
    static constexpr Field SHOKIN1{"SHOKIN1", 287, 9, Conv::Int};
    static constexpr Field SHOKIN2{"SHOKIN2", 296, 9, Conv::Int};
    static constexpr Field SHOKIN3{"SHOKIN3", 305, 9, Conv::Int};
    static constexpr Field SHOKIN4{"SHOKIN4", 314, 9, Conv::Int};
    static constexpr Field SHOKIN5{"SHOKIN5", 323, 9, Conv::Int};
    static constexpr Field SHOKIN6{"SHOKIN6", 332, 9, Conv::Int};
    static constexpr Field SHOKIN7{"SHOKIN7", 341, 9, Conv::Int};
    static constexpr Field HUKASYO{"HUKASYO", 350, 9, Conv::Int};
    static constexpr Field MAEURIF{"MAEURIF", 359, 1, Conv::Text};
    static constexpr Field HASOU{"HASOU", 360, 5, Conv::Text};
    static constexpr Field TOSU{"TOSU", 365, 2, Conv::Int};
    static constexpr Field TRITOS{"TRITOS", 367, 2, Conv::Int};
    static constexpr Field STIMER{"STIMER", 369, 4, Conv::Text};
    static constexpr Field STIMEO{"STIMEO", 373, 4, Conv::Text};
    static constexpr Field PACE{"PACE", 377, 1, Conv::Text};
    static constexpr Field TENKI{"TENKI", 378, 1, Conv::Text};
    static constexpr Field BABA{"BABA", 379, 1, Conv::Text};
    static constexpr Field SEED{"SEED", 380, 1, Conv::Text};
    // A Blocks field spans all repeats of a block and stands for their columns, here three. The
    // offsets are literals while the widths are computed, so they must agree by hand: 381 + 3 * 8
    // = 405, 405 + 5 * 8 = 445, 445 + 3 * 10 = 475, 475 + 3 * 14 = 517, 517 + 7 * 14 = 615, 615 +
    // 6 * 14 = 699, 699 + 3 * 16 = 747.
    static constexpr Field WIN{"win", 381, 3 * WinPayout::kSize, Conv::Blocks};
    static constexpr Field PLACE{"place", 405, 5 * PlacePayout::kSize, Conv::Blocks};
    static constexpr Field BRACKET{"bracket", 445, 3 * BracketPayout::kSize, Conv::Blocks};
    static constexpr Field QUINELLA{"quinella", 475, 3 * QuinellaPayout::kSize, Conv::Blocks};
    static constexpr Field WIDE{"wide", 517, 7 * WidePayout::kSize, Conv::Blocks};
    static constexpr Field EXACTA{"exacta", 615, 6 * ExactaPayout::kSize, Conv::Blocks};
    static constexpr Field TRIO{"trio", 699, 3 * TrioPayout::kSize, Conv::Blocks};
    // Filler gives no column but is listed all the same, so that the fields account for each byte
    // of the record.
    static constexpr Field RESERVE1{"RESERVE1", 747, 8, Conv::Filler};
    static constexpr Field AGA8{"AGA8", 755, 20, Conv::Trim};
    // All 54 characters stay together in one column; this layout does not divide them.
    static constexpr Field RTIME{"RTIME", 775, 54, Conv::Text};
    // Nine blocks of 113 bytes are 1017, which puts the notes at 829 + 1017 = 1846; six notes of
    // 80 bytes then end at 2326, the place of MKDATE.
    static constexpr Field PASSING{"passing", 829, 9 * Passing::kSize, Conv::Blocks};
    static constexpr Field NOTES{"note", 1846, 6 * Note::kSize, Conv::Blocks};
    static constexpr Field MKDATE{"MKDATE", 2326, 8, Conv::Int};
    static constexpr Field RESERVE2{"RESERVE2", 2334, 420, Conv::Filler};
    // The Fixed conversion goes with the entry in kFixed below, which gives the bytes expected
    // here. It is no column.
    static constexpr Field RECORD_END{"record_end", 2754, 2, Conv::Fixed};
    // The fields stand in the order of their offsets, those inherited from RaceHead first. A field
    // declared above takes part only if it is also listed here. The 84 entries give 116 columns,
    // since a Blocks entry counts once for each of its blocks, while YEAR, the fillers and the
    // record end count for none.
    static constexpr Field kFields[] = {
        BASYOCD,   YEAR,     KAI,     KAISAI,   RACE,     NE,       GA,        HI,      YOUBI,    KOURYU,   CYUTI,
        IPNTOK,    HIRSYO,   JUKAIS,  TOKU15,   TOKU7,    GRADE,    BEBAHNCD,  BEBAHN,  JYOHUK1,  JYOHUK2,  NSEIGEN,
        JYONS,     JYOKEN1,  KUMI1,   IJYOIKA,  JYOKEN2,  KUMI2,    SHIBADA,   USA,     UTISOTO,  COURSE,   KYORI,
        CRECFLG,   CRNEGAHI, CRTIME,  CRKBAMEI, CRKINRYO, CRKISYU,  KRNEGAHI,  KRTIME,  KRKBAMEI, KRKINRYO, KRKISYU,
        KRBASYOCD, RRNEGAHI, RRTIME,  RRKBAMEI, RRKINRYO, RRKISYU,  RRBASYOCD, SHOKIN1, SHOKIN2,  SHOKIN3,  SHOKIN4,
        SHOKIN5,   SHOKIN6,  SHOKIN7, HUKASYO,  MAEURIF,  HASOU,    TOSU,      TRITOS,  STIMER,   STIMEO,   PACE,
        TENKI,     BABA,     SEED,    WIN,      PLACE,    BRACKET,  QUINELLA,  WIDE,    EXACTA,   TRIO,     RESERVE1,
        AGA8,      RTIME,    PASSING, NOTES,    MKDATE,   RESERVE2, RECORD_END};
    static_assert(qv::covers(kFields, kSize));

    // No number of blocks is passed, as it follows from the widths: WIN is 24 bytes and a
    // WinPayout 8, so there are three. The seven entries come to 3 + 5 + 3 + 3 + 7 + 6 + 3 = 30
    // payout columns.
    static constexpr Block kPayouts[] = {
        blocks_of<WinPayout>("win", WIN, true),
        blocks_of<PlacePayout>("place", PLACE, true),
        blocks_of<BracketPayout>("bracket", BRACKET, true),
        blocks_of<QuinellaPayout>("quinella", QUINELLA, true),
        blocks_of<WidePayout>("wide", WIDE, true),
        blocks_of<ExactaPayout>("exacta", EXACTA, true),
        blocks_of<TrioPayout>("trio", TRIO, true),
    };
    // The running data: the fields and blocks of QVSEI1KEIKA.
    static constexpr Field kRunning[] = {AGA8, RTIME, PASSING, NOTES};
    // PASSING and NOTES must appear both here and in kRunning: there as spans of the record, here
    // with the block type that divides them. Together with AGA8 and RTIME they give 2 + 9 + 6 = 17
    // columns.
    static constexpr Block kRunningBlocks[] = {blocks_of<Passing>("passing", PASSING, true),
                                               blocks_of<Note>("note", NOTES, true)};
    // The blocks of the whole record, payouts first. Both source arrays must be declared above
    // this line, because the value is computed at compile time from their contents.
    static constexpr auto kBlocks = detail::join(kPayouts, kRunningBlocks);
    // The text must be as long as RECORD_END, two bytes.
    static constexpr Fixed kFixed[] = {{RECORD_END, "\r\n"}};
};

// The whole record, for the writer and the docs.
inline constexpr RecordLayout kRaceResult = describe<RaceResult>(4, "race result 1 (per race)");

// Its two tables: the race row and the running row.
inline constexpr auto kRaceRowFields =
    detail::without<std::size(RaceResult::kFields) - std::size(RaceResult::kRunning)>(RaceResult::kFields,
                                                                                      RaceResult::kRunning);
// The size is that of the whole record, although only some of its fields are listed: their offsets
// still count from the start of the full 2756 bytes. Of the 84 fields, 84 - 4 = 80 remain here,
// among them the record end, so kFixed goes with this table.
inline constexpr RecordLayout kRaceResultRace{
    4, "race result 1: QVSEI1", RaceResult::kSize, true, kRaceRowFields, RaceResult::kPayouts, RaceResult::kFixed};
// No fixed bytes are given, because RECORD_END is not among the running fields. MKDATE is not
// among them either, so this layout alone does not fill that column of the running row.
inline constexpr RecordLayout kRaceResultRunning{
    4, "race result 1: QVSEI1KEIKA", RaceResult::kSize, true, RaceResult::kRunning, RaceResult::kRunningBlocks, {}};

// ---- Race result 2 (kind 8), 474 bytes: one runner -> QVSEI2 -----------------
// The race key block gives RACECD and NEGAHI; the race columns come from the
// race's QVSEI1 row (kRunnerRaceColumns), the sire code from QVHORSEFM. One
// training note at 307, laid out as a race card's training block.
struct RunnerResult {
    // Unlike race result 1, this record declares no line end: the filler RESERVE3 runs to the last
    // byte, 432 + 42 = 474.
    static constexpr int kSize = 474;
    // Left out of kFields, since MEETING and NEGAHI already cover its bytes.
    static constexpr Field KEY = kKeyBlock;
    // The race key block up to its date: place, meeting year, meeting, day
    // and race (a qv::MeetingKey).
    static constexpr Field MEETING{"meeting", 0, 12, Conv::Key};
    // A column as well as part of the key, hence Int, whereas MEETING before it is Key and gives
    // no column.
    static constexpr Field NEGAHI{"NEGAHI", 12, 8, Conv::Int};
    static constexpr Field RESERVE1{"RESERVE1", 20, 2, Conv::Filler};
    static constexpr Field WAKBAN{"WAKBAN", 22, 1, Conv::Int};
    static constexpr Field UMABAN{"UMABAN", 23, 2, Conv::Int};
    static constexpr Field GATE{"GATE", 25, 2, Conv::Int};
    static constexpr Field UMACD{"UMACD", 27, 7, Conv::Text};
    static constexpr Field KBAMEI{"KBAMEI", 34, 30, Conv::TrimNull};
    static constexpr Field UMAKICD{"UMAKICD", 64, 2, Conv::Text};
    static constexpr Field SEIBET{"SEIBET", 66, 1, Conv::Text};
    static constexpr Field NENREI{"NENREI", 67, 2, Conv::Int};
    static constexpr Field BANUSI{"BANUSI", 69, 40, Conv::TrimNull};
    static constexpr Field BBANUSI{"BBANUSI", 109, 20, Conv::TrimNull};
    static constexpr Field RESERVE2{"RESERVE2", 129, 20, Conv::Filler};
    static constexpr Field BLINK{"BLINK", 149, 1, Conv::Text};
    static constexpr Field KINRYO{"KINRYO", 150, 3, Conv::Int};
    static constexpr Field BATAI{"BATAI", 153, 3, Conv::Int};
    static constexpr Field ZOUGEN{"ZOUGEN", 156, 3, Conv::Text};
    static constexpr Field SPSISU{"SPSISU", 159, 3, Conv::Int};
    static constexpr Field BKISYCD{"BKISYCD", 162, 5, Conv::Text};
    static constexpr Field KISYU{"KISYU", 167, 32, Conv::TrimNull};
    static constexpr Field BKISYU{"BKISYU", 199, 8, Conv::TrimNull};
    static constexpr Field TOUZAI{"TOUZAI", 207, 1, Conv::Text};
    static constexpr Field KISYOZOK{"KISYOZOK", 208, 2, Conv::Text};
    static constexpr Field BKKYUSCD{"BKKYUSCD", 210, 5, Conv::Text};
    static constexpr Field MINARAI{"MINARAI", 215, 1, Conv::Text};
    static constexpr Field KAWARIF{"KAWARIF", 216, 1, Conv::Text};
    static constexpr Field BKYUSCD{"BKYUSCD", 217, 5, Conv::Text};
    static constexpr Field KYUSYA{"KYUSYA", 222, 32, Conv::TrimNull};
    static constexpr Field BKYUSYA{"BKYUSYA", 254, 8, Conv::TrimNull};
    static constexpr Field KYSYOZOK{"KYSYOZOK", 262, 2, Conv::Text};
    static constexpr Field RTMKMM{"RTMKMM", 264, 1, Conv::Text};
    static constexpr Field BYOSO{"BYOSO", 265, 1, Conv::Text};
    static constexpr Field YOSO{"YOSO", 266, 1, Conv::Text};
    static constexpr Field NINKI{"NINKI", 267, 2, Conv::Int};
    static constexpr Field ODDS{"ODDS", 269, 5, Conv::Text};
    static constexpr Field CYAKJUN{"CYAKJUN", 274, 2, Conv::Text};
    static constexpr Field CYAKFUK{"CYAKFUK", 276, 2, Conv::Text};
    static constexpr Field NYUCYAK{"NYUCYAK", 278, 2, Conv::Text};
    static constexpr Field TKESIF{"TKESIF", 280, 1, Conv::Text};
    static constexpr Field RECNIN{"RECNIN", 281, 1, Conv::Text};
    static constexpr Field KTIME{"KTIME", 282, 4, Conv::Text};
    static constexpr Field CYAKUS1{"CYAKUS1", 286, 2, Conv::Text};
    static constexpr Field CYAKUS2{"CYAKUS2", 288, 1, Conv::Text};
    static constexpr Field TIMESA{"TIMESA", 289, 3, Conv::Text};
    static constexpr Field UZENH3{"UZENH3", 292, 3, Conv::Text};
    static constexpr Field UKOUH3{"UKOUH3", 295, 3, Conv::Text};
    static constexpr Field TUKA1{"TUKA1", 298, 2, Conv::Int};
    static constexpr Field TUKA2{"TUKA2", 300, 2, Conv::Int};
    static constexpr Field TUKA3{"TUKA3", 302, 2, Conv::Int};
    static constexpr Field TUKA4{"TUKA4", 304, 2, Conv::Int};
    static constexpr Field ITID4{"ITID4", 306, 1, Conv::Text};
    // The block as one piece, from 307 up to MKDATE at 424, so Training must be 117 bytes long. It
    // is not in kFields; the parts below are listed in its place, and naming both would cover the
    // bytes twice.
    static constexpr Field TRAINING{"training", 307, Training::kSize, Conv::RecordText};
    // Each part takes its width and type from the race card's training block and only its place is
    // moved into this record. A change to that block therefore changes this record too, while
    // MKDATE below keeps its literal offset.
    static constexpr Field TKKFLG = inside(TRAINING, Training::TKKFLG);
    static constexpr Field TKKSKYCD = inside(TRAINING, Training::TKKSKYCD);
    static constexpr Field TKNEGAHI = inside(TRAINING, Training::TKNEGAHI);
    static constexpr Field TKBASYO = inside(TRAINING, Training::TKBASYO);
    static constexpr Field TKCOURSE = inside(TRAINING, Training::TKCOURSE);
    static constexpr Field TKBABA = inside(TRAINING, Training::TKBABA);
    static constexpr Field TK8F = inside(TRAINING, Training::TK8F);
    static constexpr Field TK7F = inside(TRAINING, Training::TK7F);
    static constexpr Field TK6F = inside(TRAINING, Training::TK6F);
    static constexpr Field TK5F = inside(TRAINING, Training::TK5F);
    static constexpr Field TK4F = inside(TRAINING, Training::TK4F);
    static constexpr Field TK3F = inside(TRAINING, Training::TK3F);
    static constexpr Field TK1F = inside(TRAINING, Training::TK1F);
    static constexpr Field TKNANBU = inside(TRAINING, Training::TKNANBU);
    static constexpr Field TKASIRO = inside(TRAINING, Training::TKASIRO);
    static constexpr Field TKYAJIR = inside(TRAINING, Training::TKYAJIR);
    static constexpr Field TKZF = inside(TRAINING, Training::TKZF);
    static constexpr Field MKDATE{"MKDATE", 424, 8, Conv::Int};
    static constexpr Field RESERVE3{"RESERVE3", 432, 42, Conv::Filler};
    // Of the 71 entries, MEETING and the three fillers give no column, which leaves the 67
    // asserted at the end of the file.
    static constexpr Field kFields[] = {
        MEETING,  NEGAHI,   RESERVE1, WAKBAN,  UMABAN, GATE,     UMACD,    KBAMEI,  UMAKICD,  SEIBET, NENREI,  BANUSI,
        BBANUSI,  RESERVE2, BLINK,    KINRYO,  BATAI,  ZOUGEN,   SPSISU,   BKISYCD, KISYU,    BKISYU, TOUZAI,  KISYOZOK,
        BKKYUSCD, MINARAI,  KAWARIF,  BKYUSCD, KYUSYA, BKYUSYA,  KYSYOZOK, RTMKMM,  BYOSO,    YOSO,   NINKI,   ODDS,
        CYAKJUN,  CYAKFUK,  NYUCYAK,  TKESIF,  RECNIN, KTIME,    CYAKUS1,  CYAKUS2, TIMESA,   UZENH3, UKOUH3,  TUKA1,
        TUKA2,    TUKA3,    TUKA4,    ITID4,   TKKFLG, TKKSKYCD, TKNEGAHI, TKBASYO, TKCOURSE, TKBABA, TK8F,    TK7F,
        TK6F,     TK5F,     TK4F,     TK3F,    TK1F,   TKNANBU,  TKASIRO,  TKYAJIR, TKZF,     MKDATE, RESERVE3};
    static_assert(qv::covers(kFields, kSize));
};

// The runner record has neither repeated blocks nor fixed bytes, so its struct declares no kBlocks
// and no kFixed.
inline constexpr RecordLayout kRunnerResult = describe<RunnerResult>(8, "race result 2 (per runner)");

// The race columns a QVSEI2 row repeats from its race's QVSEI1 row; their
// widths and types are those of the race result record.
inline constexpr Field kRunnerRaceColumns[] = {
    RaceResult::NE,      RaceResult::GA,      RaceResult::HI,       RaceResult::KAI,     RaceResult::BASYOCD,
    RaceResult::KAISAI,  RaceResult::RACE,    RaceResult::YOUBI,    RaceResult::KOURYU,  RaceResult::CYUTI,
    RaceResult::IPNTOK,  RaceResult::HIRSYO,  RaceResult::BEBAHNCD, RaceResult::BEBAHN,  RaceResult::JYOHUK1,
    RaceResult::JYOHUK2, RaceResult::NSEIGEN, RaceResult::JYONS,    RaceResult::JYOKEN1, RaceResult::KUMI1,
    RaceResult::IJYOIKA, RaceResult::JYOKEN2, RaceResult::KUMI2,    RaceResult::TENKI,   RaceResult::BABA,
    RaceResult::SEED,    RaceResult::JUKAIS,  RaceResult::TOKU15,   RaceResult::TOKU7,   RaceResult::GRADE,
    RaceResult::SHIBADA, RaceResult::USA,     RaceResult::UTISOTO,  RaceResult::COURSE,  RaceResult::KYORI,
    RaceResult::TOSU,    RaceResult::TRITOS,  RaceResult::PACE};

// ---- Course records (kind 99), 186 bytes: one race -------------------------
// Bytes 12..175 are bytes 123..286 of the race result record: the course-
// record columns of the race's QVSEI1 row, rewritten when the race is stored.
struct CourseRecord {
    // 12 bytes of race code, 164 of record columns, 8 of make date and 2 of filler make 186.
    static constexpr int kSize = 186;
    static constexpr Field RACECD{"racecd", 0, 12, Conv::RecordText}; // a qv::RaceCode
    // 123 - 12 = 111. The distance is computed rather than written out, so it follows if the
    // record blocks move in the race result. It is positive, hence the minus sign in each shift
    // below.
    static constexpr int kFromResult = RaceResult::CRECFLG.off - RACECD.end();
    // 123 - 111 = 12, directly after RACECD. Name, width and type stay those of the race result,
    // so both files fill the same columns in the same way.
    static constexpr Field CRECFLG = shifted(RaceResult::CRECFLG, -kFromResult);
    static constexpr Field CRNEGAHI = shifted(RaceResult::CRNEGAHI, -kFromResult);
    static constexpr Field CRTIME = shifted(RaceResult::CRTIME, -kFromResult);
    static constexpr Field CRKBAMEI = shifted(RaceResult::CRKBAMEI, -kFromResult);
    static constexpr Field CRKINRYO = shifted(RaceResult::CRKINRYO, -kFromResult);
    static constexpr Field CRKISYU = shifted(RaceResult::CRKISYU, -kFromResult);
    static constexpr Field KRNEGAHI = shifted(RaceResult::KRNEGAHI, -kFromResult);
    static constexpr Field KRTIME = shifted(RaceResult::KRTIME, -kFromResult);
    static constexpr Field KRKBAMEI = shifted(RaceResult::KRKBAMEI, -kFromResult);
    static constexpr Field KRKINRYO = shifted(RaceResult::KRKINRYO, -kFromResult);
    static constexpr Field KRKISYU = shifted(RaceResult::KRKISYU, -kFromResult);
    static constexpr Field KRBASYOCD = shifted(RaceResult::KRBASYOCD, -kFromResult);
    static constexpr Field RRNEGAHI = shifted(RaceResult::RRNEGAHI, -kFromResult);
    static constexpr Field RRTIME = shifted(RaceResult::RRTIME, -kFromResult);
    static constexpr Field RRKBAMEI = shifted(RaceResult::RRKBAMEI, -kFromResult);
    static constexpr Field RRKINRYO = shifted(RaceResult::RRKINRYO, -kFromResult);
    static constexpr Field RRKISYU = shifted(RaceResult::RRKISYU, -kFromResult);
    // The last shifted field: 285 - 111 = 174, and with its two bytes it ends at 176. MKDATE below
    // has that offset as a literal, so a change in the total width of the three blocks must be
    // carried over there by hand.
    static constexpr Field RRBASYOCD = shifted(RaceResult::RRBASYOCD, -kFromResult);
    // A Record conversion, so this date is not one of the columns of the file, unlike the MKDATE
    // of race result 1.
    static constexpr Field MKDATE{"mkdate", 176, 8, Conv::RecordInt};
    // Declared as filler, not as a Fixed record end, so this layout demands no particular bytes
    // here.
    static constexpr Field RESERVE{"RESERVE", 184, 2, Conv::Filler};
    static constexpr Field kFields[] = {RACECD,   CRECFLG,  CRNEGAHI, CRTIME,   CRKBAMEI,  CRKINRYO,  CRKISYU,
                                        KRNEGAHI, KRTIME,   KRKBAMEI, KRKINRYO, KRKISYU,   KRBASYOCD, RRNEGAHI,
                                        RRTIME,   RRKBAMEI, RRKINRYO, RRKISYU,  RRBASYOCD, MKDATE,    RESERVE};
    // Also a check on the shift: should the blocks in RaceResult grow or shrink, the copied fields
    // no longer meet MKDATE and the lengths stop adding up to 186.
    static_assert(qv::covers(kFields, kSize));
};

// Of the 21 fields, the race code, the make date and the filler give no column; the other 18 are 1
// + 5 + 6 + 6 for the flag and the three blocks.
inline constexpr RecordLayout kCourseRecord = describe<CourseRecord>(99, "course records (per race)");
// How far the course-record columns stand before their race result places.
inline constexpr int kCourseRecordShift = CourseRecord::kFromResult;

// QVSEI1: RACECD, NEGAHI and the 99 columns of the record (30 of them
// payouts): 101 columns. QVSEI1KEIKA: RACECD, MKDATE and 17 columns. QVSEI2:
// 67 columns of the record, the 38 race columns, DATAFLG, RACECD, SYUBOCD and
// three columns always NULL: 111.
static_assert(layout_ok(kRaceResult) && column_count(kRaceResult) == 99 + 17);
// With the next assertion this shows that the split loses no column and repeats none: 99 and 17
// are the two parts of the sum required of the whole record above.
static_assert(layout_ok(kRaceResultRace) && column_count(kRaceResultRace) == 99);
static_assert(layout_ok(kRaceResultRunning) && column_count(kRaceResultRunning) == 17);
static_assert(layout_ok(kRunnerResult) && column_count(kRunnerResult) == 67);
static_assert(layout_ok(kCourseRecord) && column_count(kCourseRecord) == 18);
// The offsets in this list are those of the race result record. They must not be used to read a
// runner's record, where the same bytes hold other fields.
static_assert(std::size(kRunnerRaceColumns) == 38);

} // namespace qv::store::layout

#endif
