// The column maps of the lookups: for each query kind the lookups read, one
// field per column of the kind's SELECT text, in column order, written by
// column name (internal.h, columns_of). The SELECT texts belong to the
// database layer; the test column_maps checks every map against them.
#ifndef QVBASE_COLUMN_MAPS_H
#define QVBASE_COLUMN_MAPS_H

#include "qvbase/lookups/internal.h"

namespace qv::base::maps {

using namespace qv::base::rec;

// Kind 5: race-card headers (QVDEN1).
inline constexpr std::string_view kRaceCardNames =
    "RACECD,NE,-GA,-HI,KAI,-BASYOCD,KAISAI,-RACE,YOUBI,CYUTI,IPNTOK,HIRSYO,BEBAHNCD,BEBAHN,JYOHUK1,"
    "JYOHUK2,NSEIGEN,JYONS,JYOKEN1,MAEURIF,HASOU,STIMER,STIMEO,JUKAIS,TOKU15,TOKU7,CRECFLG,CRNEGAHI,"
    "CRTIME,CRKBAMEI,CRKINRYO,CRKISYU,KRNEGAHI,KRTIME,KRKBAMEI,KRKINRYO,KRKISYU,KRBASYOCD,RRNEGAHI,"
    "RRTIME,RRKBAMEI,RRKINRYO,RRKISYU,RRBASYOCD,GRADE,SHIBADA,USA,UTISOTO,COURSE,KYORI,TOSU,TRITOS,"
    "PACE,SHOKIN1,SHOKIN2,SHOKIN3,SHOKIN4,SHOKIN5,HUKASYO";
inline constexpr auto kRaceCardColumns = columns_of<racedrec, kRaceCardNames>;

// Kind 12: race-card runners (QVDEN2).
inline constexpr std::string_view kRaceCardRunnerNames =
    "RACECD,UMACD,WAKBAN,UMABAN,KBAMEI,UMAKICD,SEIBET,NENREI,BANUSI,BBANUSI,BLINK,KINRYO,BKISYCD,"
    "KISYU,BKISYU,TOUZAI,KISYOZOK,BKKYUSCD,MINARAI,KAWARIF,BKYUSCD,KYUSYA,BKYUSYA,KYSYOZOK,RTMKMM,"
    "BYOSO,TKKFLG1,TKKSKYCD1,TKNEGAHI1,TKBASYO1,TKCOURSE1,TKBABA1,TK8F1,TK7F1,TK6F1,TK5F1,TK4F1,TK3F1,"
    "TK1F1,TKNANBU1,TKASIRO1,TKYAJIR1,TKZF1,TKKFLG2,TKKSKYCD2,TKNEGAHI2,TKBASYO2,TKCOURSE2,TKBABA2,"
    "TK8F2,TK7F2,TK6F2,TK5F2,TK4F2,TK3F2,TK1F2,TKNANBU2,TKASIRO2,TKYAJIR2,TKZF2,TKKFLG3,TKKSKYCD3,"
    "TKNEGAHI3,TKBASYO3,TKCOURSE3,TKBABA3,TK8F3,TK7F3,TK6F3,TK5F3,TK4F3,TK3F3,TK1F3,TKNANBU3,TKASIRO3,"
    "TKYAJIR3,TKZF3,TKAF,TKA,-SYUBOCD,RATING";
inline constexpr auto kRaceCardRunnerColumns = columns_of<racedhrec, kRaceCardRunnerNames>;

// Kind 4: race results (QVSEI1).
inline constexpr std::string_view kRaceResultNames =
    "RACECD,NE,GA,HI,KAI,-BASYOCD,KAISAI,-RACE,YOUBI,KOURYU,CYUTI,IPNTOK,HIRSYO,BEBAHNCD,BEBAHN,"
    "JYOHUK1,JYOHUK2,NSEIGEN,JYONS,JYOKEN1,KUMI1,IJYOIKA,JYOKEN2,KUMI2,MAEURIF,HASOU,STIMER,STIMEO,"
    "TENKI,BABA,SEED,JUKAIS,TOKU15,TOKU7,CRECFLG,CRNEGAHI,CRTIME,CRKBAMEI,CRKINRYO,CRKISYU,KRNEGAHI,"
    "KRTIME,KRKBAMEI,KRKINRYO,KRKISYU,KRBASYOCD,RRNEGAHI,RRTIME,RRKBAMEI,RRKINRYO,RRKISYU,RRBASYOCD,"
    "GRADE,SHIBADA,USA,UTISOTO,COURSE,KYORI,TOSU,TRITOS,PACE,SHOKIN1,SHOKIN2,SHOKIN3,SHOKIN4,SHOKIN5,"
    "SHOKIN6,SHOKIN7,HUKASYO,THAI1,THAI2,THAI3,HHAI1,HHAI2,HHAI3,HHAI4,HHAI5,WHAI1,WHAI2,WHAI3,UHAI1,"
    "UHAI2,UHAI3,WDUHAI1,WDUHAI2,WDUHAI3,WDUHAI4,WDUHAI5,WDUHAI6,WDUHAI7,UTANHAI1,UTANHAI2,UTANHAI3,"
    "UTANHAI4,UTANHAI5,UTANHAI6,TRENHAI1,TRENHAI2,TRENHAI3";
inline constexpr auto kRaceResultColumns = columns_of<racermrec, kRaceResultNames>;

// Kind 200: running data (QVSEI1KEIKA).
inline constexpr std::string_view kRunningDataNames =
    "-RACECD,AGA8,RTIME,KEIKA1,KEIKA2,KEIKA3,KEIKA4,KEIKA5,KEIKA6,KEIKA7,KEIKA8,KEIKA9,HSOU1,HSOU2,"
    "HSOU3,HSOU4,HSOU5,HSOU6";
inline constexpr auto kRunningDataColumns = columns_of<racermrec, kRunningDataNames>;

// Kinds 8 and 237: runner results (QVSEI2), the second joined with the horse
// family, which also reads the start times of the race (not stored).
inline constexpr std::string_view kRunnerHeadNames =
    "DATAFLG,RACECD,UMACD,NE,-GA,-HI,KAI,-BASYOCD,KAISAI,-RACE,YOUBI,-KOURYU,CYUTI,IPNTOK,HIRSYO,"
    "BEBAHNCD,BEBAHN,JYOHUK1,JYOHUK2,NSEIGEN,JYONS,JYOKEN1,KUMI1,IJYOIKA,JYOKEN2,KUMI2";
inline constexpr std::string_view kRunnerStartTimeNames = "-MAEURIF,-HASOU,-STIMER,-STIMEO";
inline constexpr std::string_view kRunnerTailNames =
    "TENKI,BABA,SEED,JUKAIS,TOKU15,TOKU7,GRADE,SHIBADA,USA,UTISOTO,COURSE,KYORI,TOSU,TRITOS,PACE,"
    "WAKBAN,UMABAN,GATE,KBAMEI,UMAKICD,SEIBET,NENREI,BANUSI,BBANUSI,BLINK,KINRYO,BATAI,ZOUGEN,BKISYCD,"
    "KISYU,BKISYU,TOUZAI,KISYOZOK,BKKYUSCD,MINARAI,KAWARIF,BKYUSCD,KYUSYA,BKYUSYA,KYSYOZOK,RTMKMM,"
    "BYOSO,YOSO,TKKFLG,TKKSKYCD,TKNEGAHI,TKBASYO,TKCOURSE,TKBABA,TK8F,TK7F,TK6F,TK5F,TK4F,TK3F,TK1F,"
    "TKNANBU,TKASIRO,TKYAJIR,TKZF,NINKI,ODDS,CYAKJUN,CYAKFUK,NYUCYAK,TKESIF,SPSISU,RECNIN,KTIME,"
    "CYAKUS1,CYAKUS2,TIMESA,UZENH3,UKOUH3,TUKA1,TUKA2,TUKA3,TUKA4,ITID4,KBASYO,BM1OR2,BM1OR2TIME,"
    "SYUBOCD";
inline constexpr auto kRunnerResultColumns = columns_of<racerhrec, kRunnerHeadNames, kRunnerTailNames>;
inline constexpr auto kRunnerDamSireColumns =
    columns_of<racerhrec, kRunnerHeadNames, kRunnerStartTimeNames, kRunnerTailNames>;

// Kind 236: graded-race rows (QVSEI1GCODE).
inline constexpr std::string_view kGradedRaceNames = "RACECD,GRADE,GCODE,TOKU15,TOUZAI,KAI,KAISAI";
inline constexpr auto kGradedRaceColumns = columns_of<gradedrow, kGradedRaceNames>;

// Kind 244: calendar rows (QVCALENDER).
inline constexpr std::string_view kCalendarNames =
    "RDATE,KCNT,RACEKCODE1,SEIRCNT1,DENRCNT1,RACEKCODE2,SEIRCNT2,DENRCNT2,RACEKCODE3,SEIRCNT3,"
    "DENRCNT3";
inline constexpr auto kCalendarColumns = columns_of<calendarrow, kCalendarNames>;

// Kind 238: the year bounds of the results, and of the race cards.
inline constexpr std::string_view kResultYearNames = "MINYEARSEI=FIRST,MAXYEARSEI=LAST,-MINYEARDEN,-MAXYEARDEN";
inline constexpr std::string_view kCardYearNames = "-MINYEARSEI,-MAXYEARSEI,MINYEARDEN=FIRST,MAXYEARDEN=LAST";
inline constexpr auto kResultYearColumns = columns_of<yearrow, kResultYearNames>;
inline constexpr auto kCardYearColumns = columns_of<yearrow, kCardYearNames>;

// Kinds 7 (QVYODDS) and 10 (QVKODDS): the odds of a race.
inline constexpr std::string_view kOddsNames = "RACECD,YMFLG,MTIME,TOSU,TAN,WAKU,UMA01,UMA02,UMA03,UMA04,UMA05,UMA06,"
                                               "UMA07,UMA08,UMA09,UMA10,UMA11,UMA12,UMA13,UMA14,UMA15,UMA16,UMA17";
inline constexpr auto kOddsColumns = columns_of<oddsrec, kOddsNames>;

// Kinds 113 (QVKKCOM) and 114 (QVJCOM): race code, horse code, text.
inline constexpr std::string_view kCommentNames = "RACECD,UMACD,KKCOM=TEXT";
inline constexpr std::string_view kMemoNames = "RACECD,UMACD,JCOM=TEXT";
inline constexpr auto kCommentColumns = columns_of<commentrec, kCommentNames>;
inline constexpr auto kMemoColumns = columns_of<commentrec, kMemoNames>;

// Kind 4 read for its race codes alone (the first column; the others are
// not read into the record).
inline constexpr std::string_view kRaceCodeNames = "RACECD";
inline constexpr auto kRaceCodeColumns = columns_of<racecoderec, kRaceCodeNames>;

// Kind 6: the horse, then F and M with their full entries (code, name, Latin
// name, origin, year of birth, coat, breed), then the twelve short entries
// (code, name, origin) from FF to MMM, each field at its entry's place.
constexpr qv::Field entry_column(int entry, qv::Field f) { return {f.name, entry + f.off, f.width, f.pad, f.right}; }
constexpr auto pedigree_columns()
{
    using pe = qv::base::rec::pedrec::entry;
    std::array<qv::Field, 2 + 2 * 7 + pedrec::kShortEntries * 3> m{};
    std::size_t i = 0;
    m[i++] = pedrec::UMACD;
    m[i++] = pedrec::KBAMEI;
    for (int entry : {pedrec::F.off, pedrec::M.off})
        for (qv::Field f : {pe::UMACD, pe::KBAMEI, pe::EBAMEI, pe::YUNYUF, pe::SEINEN, pe::KEIROCD, pe::BKESYCD})
            m[i++] = entry_column(entry, f);
    for (int k = 0; k < pedrec::kShortEntries; ++k)
        for (qv::Field f : {pe::UMACD, pe::KBAMEI, pe::YUNYUF})
            m[i++] = entry_column(pedrec::short_offset(k), f);
    return m;
}
inline constexpr auto kPedigreeColumns = pedigree_columns();
static_assert(kPedigreeColumns.size() == 52);

// Kind 14 (QVTOK1) selects the columns of kind 5; the number of nominated
// horses goes to the end of the record instead of TOSU.
constexpr auto special_race_columns()
{
    auto m = kRaceCardColumns;
    for (qv::Field &f : m)
        if (f.name == racedrec::TOSU.name)
            f = specialrace::TOSU;
    return m;
}
inline constexpr auto kSpecialRaceColumns = special_race_columns();

} // namespace qv::base::maps

#endif
