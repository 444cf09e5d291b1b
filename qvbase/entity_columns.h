// The column maps of the entity lookups: for the horse, sire, jockey and
// stable kinds one row per column of the kind's SELECT text, in column
// order (skip(): read and not stored). The SELECT texts belong to the
// database layer; these tables must follow them.
#ifndef QVBASE_ENTITY_COLUMNS_H
#define QVBASE_ENTITY_COLUMNS_H

#include "qvbase/internal.h"

#include <iterator>

namespace qvbase::maps {

using namespace qvrec;

// Kind 0: horses (QVHORSE), 92 columns; the 30 aptitude columns before
// MKDATE are not stored.
inline constexpr ColumnMapRow kHorseColumns[] = {
    col(qvbumarec::UMACD), col(qvbumarec::KBAMEI), col(qvbumarec::OLDBAMEI),
    col(qvbumarec::SEINEN), col(qvbumarec::KEIROCD), col(qvbumarec::BKESYCD),
    col(qvbumarec::SANTICD), col(qvbumarec::UMAKICD), col(qvbumarec::SEIBET),
    col(qvbumarec::NENREI), col(qvbumarec::SEISAN), col(qvbumarec::BSEISAN),
    col(qvbumarec::SYUBOCD), col(qvbumarec::FNAME), col(qvbumarec::MCODE),
    col(qvbumarec::MNAME), col(qvbumarec::MFCODE), col(qvbumarec::MFNAME),
    col(qvbumarec::MMCODE), col(qvbumarec::MMNAME), col(qvbumarec::TKYO),
    col(qvbumarec::BANUSI), col(qvbumarec::BBANUSI), col(qvbumarec::BKYUSCD),
    col(qvbumarec::KYUSYA), col(qvbumarec::BKYUSYA), col(qvbumarec::KYSYOZOK),
    col(qvbumarec::RTMKMM), col(qvbumarec::KKYUSYA), col(qvbumarec::MASYOF),
    col(qvbumarec::MNEGAHI), col(qvbumarec::JIYUU), col(qvbumarec::IKISAKI),
    col(qvbumarec::OMOKOU), col(qvbumarec::DAKOU), col(qvbumarec::HOMOKOU),
    col(qvbumarec::HDKOU), col(qvbumarec::SYOKIN), col(qvbumarec::SSYOKIN),
    col(qvbumarec::HSYOKIN), col(qvbumarec::HSSYOKIN), col(qvbumarec::HUKASYO),
    col(qvbumarec::SYOKIN3), col(qvbumarec::SSYOKIN3), col(qvbumarec::HSYOKIN3),
    col(qvbumarec::HSSYOKIN3), col(qvbumarec::HUKASYO3), col(qvbumarec::STOTAL1),
    col(qvbumarec::STOTAL2), col(qvbumarec::STOTAL3), col(qvbumarec::STOTAL4),
    col(qvbumarec::TNIGE), col(qvbumarec::TSENKO), col(qvbumarec::TSASI),
    col(qvbumarec::TOIKOM), col(qvbumarec::SRTOTAL), col(qvbumarec::SLTOTAL),
    col(qvbumarec::DRTOTAL), col(qvbumarec::DLTOTAL), col(qvbumarec::TTOTAL),
    col(qvbumarec::HTOTAL),
    skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), // MARUTIT..DHURYO
    skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), // HRYO..SK36
    skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), // DK10..DK36
    col(qvbumarec::MKDATE)
};
static_assert(std::size(kHorseColumns) == 92);

// Kind 1: sires (QVSIRE), 53 columns; the 35 running-style, count and
// aptitude columns before MKDATE are not stored.
inline constexpr ColumnMapRow kSireColumns[] = {
    col(sirerec::SYUBOCD), col(sirerec::TBAMEI), col(sirerec::SEINEN), col(sirerec::KEIROCD),
    col(sirerec::SANTICD), col(sirerec::YUNYUF), col(sirerec::TKYO), col(sirerec::TOMO),
    col(sirerec::TDAT), col(sirerec::TDEATHY), col(sirerec::TTUMACD), col(sirerec::TTBAMEI),
    col(sirerec::THUMACD), col(sirerec::THBAMEI), col(sirerec::SNEN2), col(sirerec::SNEN3),
    col(sirerec::SNEN4),
    skip(), skip(), skip(), skip(), skip(), skip(), skip(), // STNIGE..SSYOU
    skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), // SSRYO..
    skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(),
    skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), // ..SDK36
    col(sirerec::MKDATE)
};
static_assert(std::size(kSireColumns) == 53);

// Kind 2: jockeys (QVJOCKEY), 76 columns; the 51 columns from TNIGE to
// STOTAL are not stored.
inline constexpr ColumnMapRow kJockeyColumns[] = {
    col(jockeyrec::BKISYCD), col(jockeyrec::KISYU), col(jockeyrec::BKISYU),
    col(jockeyrec::KANA), col(jockeyrec::SENEGAHI), col(jockeyrec::HATUMEN),
    col(jockeyrec::DELFLG), col(jockeyrec::TOUZAI), col(jockeyrec::KISYOZOK),
    col(jockeyrec::SHIKAKU), col(jockeyrec::MINARAI), col(jockeyrec::BKKYUSCD),
    col(jockeyrec::KYUSYA), col(jockeyrec::BKYUSYA), col(jockeyrec::KYSYOZOK),
    col(jockeyrec::RTMKMM), col(jockeyrec::HONSHOU), col(jockeyrec::FUKASHO),
    col(jockeyrec::HHONSHOU), col(jockeyrec::HFUKASHO), col(jockeyrec::TOTAL),
    col(jockeyrec::HTOTAL), col(jockeyrec::RTOTAL), col(jockeyrec::HRTOTAL),
    skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), // TNIGE..TTOTAL
    skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), // SRYO..HHURYO
    skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(),
    skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(),
    skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), // ..BSHAK
    skip(), // SKISYU, SKANA and STOTAL are read by the searches in SQL only
    col(jockeyrec::MKDATE)
};
static_assert(std::size(kJockeyColumns) == 76);

// Kind 3: stables (QVSTABLE), 49 columns; the 30 columns from KORYU to
// STOTAL are not stored.
inline constexpr ColumnMapRow kStableColumns[] = {
    col(stablerec::BKYUSCD), col(stablerec::BKYUSYA), col(stablerec::KYUSYA),
    col(stablerec::KANA), col(stablerec::SENEGAHI), col(stablerec::HATUMEN),
    col(stablerec::TOUZAI), col(stablerec::KYSYOZOK), col(stablerec::RTMKMM),
    col(stablerec::DELFLG), col(stablerec::HONSHOU), col(stablerec::FUKASHO),
    col(stablerec::HHONSHOU), col(stablerec::HFUKASHO), col(stablerec::TOTAL),
    col(stablerec::HTOTAL), col(stablerec::RTOTAL), col(stablerec::HRTOTAL),
    skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), // KORYU..
    skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(),
    skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), skip(), // ..STOTAL
    col(stablerec::MKDATE)
};
static_assert(std::size(kStableColumns) == 49);

// Kinds 239, 242, 243: a code and a name, both left-aligned.
inline constexpr ColumnMapRow kNameListColumns[] = {col(umadimsire::CODE), col(umadimsire::NAME)};

// Kind 235: the family of a horse; only the dam's sire is kept.
inline constexpr ColumnMapRow kDamSireColumns[] = {
    skip(), skip(), skip(), skip(), skip(), col(umadimsire::DAMSIRE), col(umadimsire::NAME),
    skip(), skip(), skip()
};
static_assert(std::size(kDamSireColumns) == 10);

} // namespace qvbase::maps

#endif
