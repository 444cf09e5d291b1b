// The column maps of the entity lookups: for the horse, sire, jockey and
// stable kinds and the name lists, one field per column of the kind's SELECT
// text, in column order, written by column name (internal.h, columns_of).
// The SELECT texts belong to the database layer; the test column_maps checks
// every map against them.
#ifndef QVBASE_ENTITY_COLUMNS_H
#define QVBASE_ENTITY_COLUMNS_H

#include "qvbase/lookups/internal.h"

namespace qv::base::maps {

using namespace qv::base::rec;

// Kind 0: horses (QVHORSE); the 30 aptitude columns before MKDATE are not stored.
inline constexpr std::string_view kHorseNames =
    "UMACD,KBAMEI,OLDBAMEI,SEINEN,KEIROCD,BKESYCD,SANTICD,UMAKICD,SEIBET,NENREI,SEISAN,BSEISAN,"
    "SYUBOCD,FNAME,MCODE,MNAME,MFCODE,MFNAME,MMCODE,MMNAME,TKYO,BANUSI,BBANUSI,BKYUSCD,KYUSYA,BKYUSYA,"
    "KYSYOZOK,RTMKMM,KKYUSYA,MASYOF,MNEGAHI,JIYUU,IKISAKI,OMOKOU,DAKOU,HOMOKOU,HDKOU,SYOKIN,SSYOKIN,"
    "HSYOKIN,HSSYOKIN,HUKASYO,SYOKIN3,SSYOKIN3,HSYOKIN3,HSSYOKIN3,HUKASYO3,STOTAL1,STOTAL2,STOTAL3,"
    "STOTAL4,TNIGE,TSENKO,TSASI,TOIKOM,SRTOTAL,SLTOTAL,DRTOTAL,DLTOTAL,TTOTAL,HTOTAL,-MARUTIT,-KORYUT,"
    "-SRYO,-SYAYA,-SOMO,-SHURYO,-DRYO,-DYAYA,-DOMO,-DHURYO,-HRYO,-HYAYA,-HOMO,-HHURYO,-SK10,-SK12,"
    "-SK14,-SK16,-SK18,-SK20,-SK22,-SK36,-DK10,-DK12,-DK14,-DK16,-DK18,-DK20,-DK22,-DK36,MKDATE";
inline constexpr auto kHorseColumns = columns_of<qvbumarec, kHorseNames>;

// Kind 1: sires (QVSIRE); the 35 running-style, count and aptitude columns
// before MKDATE are not stored.
inline constexpr std::string_view kSireNames =
    "SYUBOCD,TBAMEI,SEINEN,KEIROCD,SANTICD,YUNYUF,TKYO,TOMO,TDAT,TDEATHY,TTUMACD,TTBAMEI,THUMACD,"
    "THBAMEI,SNEN2,SNEN3,SNEN4,-STNIGE,-STSENKO,-STSASI,-STOIKOM,-SSIBA,-SDEAT,-SSYOU,-SSRYO,-SSYAYA,"
    "-SSOMO,-SSHURYO,-SDRYO,-SDYAYA,-SDOMO,-SDHURYO,-SHRYO,-SHYAYA,-SHOMO,-SHHURYO,-SSK10,-SSK12,"
    "-SSK14,-SSK16,-SSK18,-SSK20,-SSK22,-SSK36,-SDK10,-SDK12,-SDK14,-SDK16,-SDK18,-SDK20,-SDK22,"
    "-SDK36,MKDATE";
inline constexpr auto kSireColumns = columns_of<sirerec, kSireNames>;

// Kind 2: jockeys (QVJOCKEY); the 51 columns from TNIGE to STOTAL are not
// stored (SKISYU, SKANA and STOTAL are read by the searches in SQL only).
inline constexpr std::string_view kJockeyNames =
    "BKISYCD,KISYU,BKISYU,KANA,SENEGAHI,HATUMEN,DELFLG,TOUZAI,KISYOZOK,SHIKAKU,MINARAI,BKKYUSCD,"
    "KYUSYA,BKYUSYA,KYSYOZOK,RTMKMM,HONSHOU,FUKASHO,HHONSHOU,HFUKASHO,TOTAL,HTOTAL,RTOTAL,HRTOTAL,"
    "-TNIGE,-TSENKO,-TSASI,-TOIKOM,-KORYU,-SRTOTAL,-SLTOTAL,-DRTOTAL,-DLTOTAL,-TTOTAL,-SRYO,-SYAYA,"
    "-SOMO,-SHURYO,-DRYO,-DYAYA,-DOMO,-DHURYO,-HRYO,-HYAYA,-HOMO,-HHURYO,-SK10,-SK12,-SK14,-SK16,"
    "-SK18,-SK20,-SK22,-SK36,-DK10,-DK12,-DK14,-DK16,-DK18,-DK20,-DK22,-DK36,-BSKYO,-BSHAN,-BSTYU,"
    "-BSKOK,-BSTOU,-BSNAK,-BSHUK,-BSNII,-BSSAP,-BSHAK,-SKISYU,-SKANA,-STOTAL,MKDATE";
inline constexpr auto kJockeyColumns = columns_of<jockeyrec, kJockeyNames>;

// Kind 3: stables (QVSTABLE); the 30 columns from KORYU to STOTAL are not stored.
inline constexpr std::string_view kStableNames =
    "BKYUSCD,BKYUSYA,KYUSYA,KANA,SENEGAHI,HATUMEN,TOUZAI,KYSYOZOK,RTMKMM,DELFLG,HONSHOU,FUKASHO,"
    "HHONSHOU,HFUKASHO,TOTAL,HTOTAL,RTOTAL,HRTOTAL,-KORYU,-SK10,-SK12,-SK14,-SK16,-SK18,-SK20,-SK22,"
    "-SK36,-DK10,-DK12,-DK14,-DK16,-DK18,-DK20,-DK22,-DK36,-BSKYO,-BSHAN,-BSTYU,-BSKOK,-BSTOU,-BSNAK,"
    "-BSHUK,-BSNII,-BSSAP,-BSHAK,-SKYUSYA,-SKANA,-STOTAL,MKDATE";
inline constexpr auto kStableColumns = columns_of<stablerec, kStableNames>;

// Kinds 239, 242, 243: a code and a name, both left-aligned.
inline constexpr std::string_view kNameListNames = "UMACD=CODE,BAMEI=NAME";
inline constexpr auto kNameListColumns = columns_of<umadimsire, kNameListNames>;

// Kind 235: the family of a horse; only the dam's sire is kept (its code
// right-aligned and zero-filled).
inline constexpr std::string_view kDamSireNames =
    "-UMACD,-SYUBOCD,-FNAME,-MCODE,-MNAME,MFCODE=DAMSIRE,MFNAME=NAME,-MMCODE,-MMNAME,-TKYO";
inline constexpr auto kDamSireColumns = columns_of<umadimsire, kDamSireNames>;

// Kinds 240 (QVBANUSILIST) and 241 (QVSEISANLIST): one owner or breeder name.
inline constexpr std::string_view kOwnerNames = "BANUSI=NAME";
inline constexpr std::string_view kBreederNames = "SEISAN=NAME";
inline constexpr auto kOwnerColumns = columns_of<namerec, kOwnerNames>;
inline constexpr auto kBreederColumns = columns_of<namerec, kBreederNames>;

} // namespace qv::base::maps

#endif
