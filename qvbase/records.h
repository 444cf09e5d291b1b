// Byte layouts of the fixed-width records that the lookups of qvbase fill.
//
// Stored files and every reader of these blocks depend on these offsets:
// change none of them. Each record is written down once here; the column
// maps, the lookups, the user-file readers and the tests use these
// constants. docs/records.md describes the same layouts for people.
//
// A Field is {offset, width, pad, right-aligned}: texts are left-aligned and
// blank-padded, numbers right-aligned and zero-padded unless the layout says
// otherwise. Records are never terminated inside.
#ifndef QVBASE_RECORDS_H
#define QVBASE_RECORDS_H

#include <cstddef>

namespace qvrec {

struct Field {
    int off;
    int width;
    char pad = ' ';
    bool right = false;
    constexpr int end() const { return off + width; }
};

// True when the fields follow one another without gap or overlap and end
// exactly at the record size.
template <std::size_t N> constexpr bool covers(const Field (&fields)[N], int size)
{
    int at = 0;
    for (const Field &f : fields) {
        if (f.off != at || f.width <= 0)
            return false;
        at = f.end();
    }
    return at == size;
}

// The text every lookup writes into the make-date position of its records.
inline constexpr char kMakeDateFiller[] = "00000000";

// ---- Race-card header, race-card runner, race result, runner result --------
//
// racedrec: one race card (360 bytes).  racedhrec: one race-card runner (688);
// bytes 12 to 21 are filled only for user-made race cards.  racermrec: one race
// result (2330); 751 to 2321 hold the running data.  racerhrec: one runner
// result (659); FNAME, MFCODE and MFNAME stay blank in the lookups of this
// library and are filled by the result rows of the cross search.
// calendarrow: one calendar day (51).  gradedrow: one graded-race row (54).

namespace racedrec {
inline constexpr int kSize = 360;
inline constexpr Field RACECD{0, 12, ' ', false};
inline constexpr Field NE{12, 4, '0', true};
inline constexpr Field KAI{16, 2, '0', true};
inline constexpr Field KAISAI{18, 2, ' ', false};
inline constexpr Field YOUBI{20, 2, ' ', false};
inline constexpr Field CYUTI{22, 1, ' ', false};
inline constexpr Field IPNTOK{23, 1, ' ', false};
inline constexpr Field HIRSYO{24, 1, ' ', false};
inline constexpr Field JUKAIS{25, 3, '0', true};
inline constexpr Field TOKU15{28, 30, ' ', false};
inline constexpr Field TOKU7{58, 14, ' ', false};
inline constexpr Field GRADE{72, 1, ' ', false};
inline constexpr Field BEBAHNCD{73, 2, ' ', false};
inline constexpr Field BEBAHN{75, 18, ' ', false};
inline constexpr Field JYOHUK1{93, 2, ' ', false};
inline constexpr Field JYOHUK2{95, 2, ' ', false};
inline constexpr Field NSEIGEN{97, 1, ' ', false};
inline constexpr Field JYONS{98, 1, ' ', false};
inline constexpr Field JYOKEN1{99, 5, ' ', false};
inline constexpr Field SHIBADA{104, 1, ' ', false};
inline constexpr Field USA{105, 1, ' ', false};
inline constexpr Field UTISOTO{106, 1, ' ', false};
inline constexpr Field COURSE{107, 1, ' ', false};
inline constexpr Field KYORI{108, 4, ' ', false};
inline constexpr Field CRECFLG{112, 1, ' ', false};
inline constexpr Field CRNEGAHI{113, 8, '0', true};
inline constexpr Field CRTIME{121, 4, ' ', false};
inline constexpr Field CRKBAMEI{125, 30, ' ', false};
inline constexpr Field CRKINRYO{155, 3, '0', true};
inline constexpr Field CRKISYU{158, 8, ' ', false};
inline constexpr Field KRNEGAHI{166, 8, '0', true};
inline constexpr Field KRTIME{174, 4, ' ', false};
inline constexpr Field KRKBAMEI{178, 30, ' ', false};
inline constexpr Field KRKINRYO{208, 3, '0', true};
inline constexpr Field KRKISYU{211, 8, ' ', false};
inline constexpr Field KRBASYOCD{219, 2, ' ', false};
inline constexpr Field RRNEGAHI{221, 8, '0', true};
inline constexpr Field RRTIME{229, 4, ' ', false};
inline constexpr Field RRKBAMEI{233, 30, ' ', false};
inline constexpr Field RRKINRYO{263, 3, '0', true};
inline constexpr Field RRKISYU{266, 8, ' ', false};
inline constexpr Field RRBASYOCD{274, 2, ' ', false};
inline constexpr Field SHOKIN1{276, 9, '0', true};
inline constexpr Field SHOKIN2{285, 9, '0', true};
inline constexpr Field SHOKIN3{294, 9, '0', true};
inline constexpr Field SHOKIN4{303, 9, '0', true};
inline constexpr Field SHOKIN5{312, 9, '0', true};
inline constexpr Field HUKASYO{321, 9, '0', true};
inline constexpr Field MAEURIF{330, 1, ' ', false};
inline constexpr Field HASOU{331, 5, ' ', false};
inline constexpr Field TOSU{336, 2, '0', true};
inline constexpr Field TRITOS{338, 2, '0', true};
inline constexpr Field STIMER{340, 4, ' ', false};
inline constexpr Field STIMEO{344, 4, ' ', false};
inline constexpr Field PACE{348, 1, ' ', false};
inline constexpr Field MKDATE{349, 8, '0', false};
inline constexpr Field RESERVE{357, 3, ' ', false};
inline constexpr Field kFields[] = {
    RACECD,   NE,        KAI,      KAISAI,   YOUBI,   CYUTI,     IPNTOK,   HIRSYO,   JUKAIS,   TOKU15,
    TOKU7,    GRADE,     BEBAHNCD, BEBAHN,   JYOHUK1, JYOHUK2,   NSEIGEN,  JYONS,    JYOKEN1,  SHIBADA,
    USA,      UTISOTO,   COURSE,   KYORI,    CRECFLG, CRNEGAHI,  CRTIME,   CRKBAMEI, CRKINRYO, CRKISYU,
    KRNEGAHI, KRTIME,    KRKBAMEI, KRKINRYO, KRKISYU, KRBASYOCD, RRNEGAHI, RRTIME,   RRKBAMEI, RRKINRYO,
    RRKISYU,  RRBASYOCD, SHOKIN1,  SHOKIN2,  SHOKIN3, SHOKIN4,   SHOKIN5,  HUKASYO,  MAEURIF,  HASOU,
    TOSU,     TRITOS,    STIMER,   STIMEO,   PACE,    MKDATE,    RESERVE};
static_assert(covers(kFields, kSize));
} // namespace racedrec

namespace racedhrec {
inline constexpr int kSize = 688;
inline constexpr Field RACECD{0, 12, ' ', false};
inline constexpr Field NE{12, 4, '0', true};
inline constexpr Field KAI{16, 2, '0', true};
inline constexpr Field KAISAI{18, 2, ' ', false};
inline constexpr Field RESERVE1{20, 2, ' ', false};
inline constexpr Field WAKBAN{22, 1, '0', true};
inline constexpr Field UMABAN{23, 2, '0', true};
inline constexpr Field UMACD{25, 7, ' ', false};
inline constexpr Field KBAMEI{32, 30, ' ', false};
inline constexpr Field UMAKICD{62, 2, ' ', false};
inline constexpr Field SEIBET{64, 1, ' ', false};
inline constexpr Field NENREI{65, 2, '0', true};
inline constexpr Field BANUSI{67, 40, ' ', false};
inline constexpr Field BBANUSI{107, 20, ' ', false};
inline constexpr Field BLINK{127, 1, ' ', false};
inline constexpr Field KINRYO{128, 3, '0', true};
inline constexpr Field BKISYCD{131, 5, ' ', false};
inline constexpr Field KISYU{136, 32, ' ', false};
inline constexpr Field BKISYU{168, 8, ' ', false};
inline constexpr Field TOUZAI{176, 1, ' ', false};
inline constexpr Field KISYOZOK{177, 2, ' ', false};
inline constexpr Field BKKYUSCD{179, 5, ' ', false};
inline constexpr Field MINARAI{184, 1, ' ', false};
inline constexpr Field KAWARIF{185, 1, ' ', false};
inline constexpr Field BKYUSCD{186, 5, ' ', false};
inline constexpr Field KYUSYA{191, 32, ' ', false};
inline constexpr Field BKYUSYA{223, 8, ' ', false};
inline constexpr Field KYSYOZOK{231, 2, ' ', false};
inline constexpr Field RTMKMM{233, 1, ' ', false};
inline constexpr Field BYOSO{234, 1, ' ', false};
inline constexpr Field TKKFLG1{235, 1, ' ', false};
inline constexpr Field TKKSKYCD1{236, 8, ' ', false};
inline constexpr Field TKNEGAHI1{244, 8, '0', true};
inline constexpr Field TKBASYO1{252, 6, ' ', false};
inline constexpr Field TKCOURSE1{258, 2, ' ', false};
inline constexpr Field TKBABA1{260, 2, ' ', false};
inline constexpr Field TK8F1{262, 6, ' ', false};
inline constexpr Field TK7F1{268, 6, ' ', false};
inline constexpr Field TK6F1{274, 6, ' ', false};
inline constexpr Field TK5F1{280, 6, ' ', false};
inline constexpr Field TK4F1{286, 6, ' ', false};
inline constexpr Field TK3F1{292, 6, ' ', false};
inline constexpr Field TK1F1{298, 6, ' ', false};
inline constexpr Field TKNANBU1{304, 1, ' ', false};
inline constexpr Field TKASIRO1{305, 6, ' ', false};
inline constexpr Field TKYAJIR1{311, 1, ' ', false};
inline constexpr Field TKZF1{312, 40, ' ', false};
inline constexpr Field TKKFLG2{352, 1, ' ', false};
inline constexpr Field TKKSKYCD2{353, 8, ' ', false};
inline constexpr Field TKNEGAHI2{361, 8, '0', true};
inline constexpr Field TKBASYO2{369, 6, ' ', false};
inline constexpr Field TKCOURSE2{375, 2, ' ', false};
inline constexpr Field TKBABA2{377, 2, ' ', false};
inline constexpr Field TK8F2{379, 6, ' ', false};
inline constexpr Field TK7F2{385, 6, ' ', false};
inline constexpr Field TK6F2{391, 6, ' ', false};
inline constexpr Field TK5F2{397, 6, ' ', false};
inline constexpr Field TK4F2{403, 6, ' ', false};
inline constexpr Field TK3F2{409, 6, ' ', false};
inline constexpr Field TK1F2{415, 6, ' ', false};
inline constexpr Field TKNANBU2{421, 1, ' ', false};
inline constexpr Field TKASIRO2{422, 6, ' ', false};
inline constexpr Field TKYAJIR2{428, 1, ' ', false};
inline constexpr Field TKZF2{429, 40, ' ', false};
inline constexpr Field TKKFLG3{469, 1, ' ', false};
inline constexpr Field TKKSKYCD3{470, 8, ' ', false};
inline constexpr Field TKNEGAHI3{478, 8, '0', true};
inline constexpr Field TKBASYO3{486, 6, ' ', false};
inline constexpr Field TKCOURSE3{492, 2, ' ', false};
inline constexpr Field TKBABA3{494, 2, ' ', false};
inline constexpr Field TK8F3{496, 6, ' ', false};
inline constexpr Field TK7F3{502, 6, ' ', false};
inline constexpr Field TK6F3{508, 6, ' ', false};
inline constexpr Field TK5F3{514, 6, ' ', false};
inline constexpr Field TK4F3{520, 6, ' ', false};
inline constexpr Field TK3F3{526, 6, ' ', false};
inline constexpr Field TK1F3{532, 6, ' ', false};
inline constexpr Field TKNANBU3{538, 1, ' ', false};
inline constexpr Field TKASIRO3{539, 6, ' ', false};
inline constexpr Field TKYAJIR3{545, 1, ' ', false};
inline constexpr Field TKZF3{546, 40, ' ', false};
inline constexpr Field TKAF{586, 1, ' ', false};
inline constexpr Field TKA{587, 86, ' ', false};
inline constexpr Field RESERVE{673, 4, ' ', false};
inline constexpr Field RATING{677, 3, ' ', false};
inline constexpr Field MKDATE{680, 8, '0', false};
inline constexpr Field kFields[] = {
    RACECD,    NE,        KAI,       KAISAI,  RESERVE1,  WAKBAN,    UMABAN,   UMACD,     KBAMEI,  UMAKICD,   SEIBET,
    NENREI,    BANUSI,    BBANUSI,   BLINK,   KINRYO,    BKISYCD,   KISYU,    BKISYU,    TOUZAI,  KISYOZOK,  BKKYUSCD,
    MINARAI,   KAWARIF,   BKYUSCD,   KYUSYA,  BKYUSYA,   KYSYOZOK,  RTMKMM,   BYOSO,     TKKFLG1, TKKSKYCD1, TKNEGAHI1,
    TKBASYO1,  TKCOURSE1, TKBABA1,   TK8F1,   TK7F1,     TK6F1,     TK5F1,    TK4F1,     TK3F1,   TK1F1,     TKNANBU1,
    TKASIRO1,  TKYAJIR1,  TKZF1,     TKKFLG2, TKKSKYCD2, TKNEGAHI2, TKBASYO2, TKCOURSE2, TKBABA2, TK8F2,     TK7F2,
    TK6F2,     TK5F2,     TK4F2,     TK3F2,   TK1F2,     TKNANBU2,  TKASIRO2, TKYAJIR2,  TKZF2,   TKKFLG3,   TKKSKYCD3,
    TKNEGAHI3, TKBASYO3,  TKCOURSE3, TKBABA3, TK8F3,     TK7F3,     TK6F3,    TK5F3,     TK4F3,   TK3F3,     TK1F3,
    TKNANBU3,  TKASIRO3,  TKYAJIR3,  TKZF3,   TKAF,      TKA,       RESERVE,  RATING,    MKDATE};
static_assert(covers(kFields, kSize));
} // namespace racedhrec

namespace racermrec {
inline constexpr int kSize = 2330;
inline constexpr Field RACECD{0, 12, ' ', false};
inline constexpr Field NE{12, 4, '0', true};
inline constexpr Field GA{16, 2, '0', true};
inline constexpr Field HI{18, 2, '0', true};
inline constexpr Field KAI{20, 2, ' ', false};
inline constexpr Field KAISAI{22, 2, ' ', false};
inline constexpr Field YOUBI{24, 2, ' ', false};
inline constexpr Field KOURYU{26, 1, ' ', false};
inline constexpr Field CYUTI{27, 1, ' ', false};
inline constexpr Field IPNTOK{28, 1, ' ', false};
inline constexpr Field HIRSYO{29, 1, ' ', false};
inline constexpr Field JUKAIS{30, 3, '0', true};
inline constexpr Field TOKU15{33, 30, ' ', false};
inline constexpr Field TOKU7{63, 14, ' ', false};
inline constexpr Field GRADE{77, 1, ' ', false};
inline constexpr Field BEBAHNCD{78, 2, ' ', false};
inline constexpr Field BEBAHN{80, 18, ' ', false};
inline constexpr Field JYOHUK1{98, 2, ' ', false};
inline constexpr Field JYOHUK2{100, 2, ' ', false};
inline constexpr Field NSEIGEN{102, 1, ' ', false};
inline constexpr Field JYONS{103, 1, ' ', false};
inline constexpr Field JYOKEN1{104, 5, ' ', false};
inline constexpr Field KUMI1{109, 2, ' ', false};
inline constexpr Field IJYOIKA{111, 1, ' ', false};
inline constexpr Field JYOKEN2{112, 5, ' ', false};
inline constexpr Field KUMI2{117, 2, ' ', false};
inline constexpr Field SHIBADA{119, 1, ' ', false};
inline constexpr Field USA{120, 1, ' ', false};
inline constexpr Field UTISOTO{121, 1, ' ', false};
inline constexpr Field COURSE{122, 1, ' ', false};
inline constexpr Field KYORI{123, 4, ' ', false};
inline constexpr Field CRECFLG{127, 1, ' ', false};
inline constexpr Field CRNEGAHI{128, 8, '0', true};
inline constexpr Field CRTIME{136, 4, ' ', false};
inline constexpr Field CRKBAMEI{140, 30, ' ', false};
inline constexpr Field CRKINRYO{170, 3, '0', true};
inline constexpr Field CRKISYU{173, 8, ' ', false};
inline constexpr Field KRNEGAHI{181, 8, '0', true};
inline constexpr Field KRTIME{189, 4, ' ', false};
inline constexpr Field KRKBAMEI{193, 30, ' ', false};
inline constexpr Field KRKINRYO{223, 3, '0', true};
inline constexpr Field KRKISYU{226, 8, ' ', false};
inline constexpr Field KRBASYOCD{234, 2, ' ', false};
inline constexpr Field RRNEGAHI{236, 8, '0', true};
inline constexpr Field RRTIME{244, 4, ' ', false};
inline constexpr Field RRKBAMEI{248, 30, ' ', false};
inline constexpr Field RRKINRYO{278, 3, '0', true};
inline constexpr Field RRKISYU{281, 8, ' ', false};
inline constexpr Field RRBASYOCD{289, 2, ' ', false};
inline constexpr Field SHOKIN1{291, 9, '0', true};
inline constexpr Field SHOKIN2{300, 9, '0', true};
inline constexpr Field SHOKIN3{309, 9, '0', true};
inline constexpr Field SHOKIN4{318, 9, '0', true};
inline constexpr Field SHOKIN5{327, 9, '0', true};
inline constexpr Field SHOKIN6{336, 9, '0', true};
inline constexpr Field SHOKIN7{345, 9, '0', true};
inline constexpr Field HUKASYO{354, 9, '0', true};
inline constexpr Field MAEURIF{363, 1, ' ', false};
inline constexpr Field HASOU{364, 5, ' ', false};
inline constexpr Field TOSU{369, 2, '0', true};
inline constexpr Field TRITOS{371, 2, '0', true};
inline constexpr Field STIMER{373, 4, ' ', false};
inline constexpr Field STIMEO{377, 4, ' ', false};
inline constexpr Field PACE{381, 1, ' ', false};
inline constexpr Field TENKI{382, 1, ' ', false};
inline constexpr Field BABA{383, 1, ' ', false};
inline constexpr Field SEED{384, 1, ' ', false};
inline constexpr Field THAI1{385, 8, ' ', false};
inline constexpr Field THAI2{393, 8, ' ', false};
inline constexpr Field THAI3{401, 8, ' ', false};
inline constexpr Field HHAI1{409, 8, ' ', false};
inline constexpr Field HHAI2{417, 8, ' ', false};
inline constexpr Field HHAI3{425, 8, ' ', false};
inline constexpr Field HHAI4{433, 8, ' ', false};
inline constexpr Field HHAI5{441, 8, ' ', false};
inline constexpr Field WHAI1{449, 10, ' ', false};
inline constexpr Field WHAI2{459, 10, ' ', false};
inline constexpr Field WHAI3{469, 10, ' ', false};
inline constexpr Field UHAI1{479, 14, ' ', false};
inline constexpr Field UHAI2{493, 14, ' ', false};
inline constexpr Field UHAI3{507, 14, ' ', false};
inline constexpr Field WDUHAI1{521, 14, ' ', false};
inline constexpr Field WDUHAI2{535, 14, ' ', false};
inline constexpr Field WDUHAI3{549, 14, ' ', false};
inline constexpr Field WDUHAI4{563, 14, ' ', false};
inline constexpr Field WDUHAI5{577, 14, ' ', false};
inline constexpr Field WDUHAI6{591, 14, ' ', false};
inline constexpr Field WDUHAI7{605, 14, ' ', false};
inline constexpr Field UTANHAI1{619, 14, ' ', false};
inline constexpr Field UTANHAI2{633, 14, ' ', false};
inline constexpr Field UTANHAI3{647, 14, ' ', false};
inline constexpr Field UTANHAI4{661, 14, ' ', false};
inline constexpr Field UTANHAI5{675, 14, ' ', false};
inline constexpr Field UTANHAI6{689, 14, ' ', false};
inline constexpr Field TRENHAI1{703, 16, ' ', false};
inline constexpr Field TRENHAI2{719, 16, ' ', false};
inline constexpr Field TRENHAI3{735, 16, ' ', false};
inline constexpr Field AGA8{751, 20, ' ', false};
inline constexpr Field RTIME{771, 54, ' ', false};
inline constexpr Field KEIKA1{825, 113, ' ', false};
inline constexpr Field KEIKA2{938, 113, ' ', false};
inline constexpr Field KEIKA3{1051, 113, ' ', false};
inline constexpr Field KEIKA4{1164, 113, ' ', false};
inline constexpr Field KEIKA5{1277, 113, ' ', false};
inline constexpr Field KEIKA6{1390, 113, ' ', false};
inline constexpr Field KEIKA7{1503, 113, ' ', false};
inline constexpr Field KEIKA8{1616, 113, ' ', false};
inline constexpr Field KEIKA9{1729, 113, ' ', false};
inline constexpr Field HSOU1{1842, 80, ' ', false};
inline constexpr Field HSOU2{1922, 80, ' ', false};
inline constexpr Field HSOU3{2002, 80, ' ', false};
inline constexpr Field HSOU4{2082, 80, ' ', false};
inline constexpr Field HSOU5{2162, 80, ' ', false};
inline constexpr Field HSOU6{2242, 80, ' ', false};
inline constexpr Field MKDATE{2322, 8, '0', false};
inline constexpr Field kFields[] = {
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
} // namespace racermrec

namespace racerhrec {
inline constexpr int kSize = 659;
inline constexpr Field DATAFLG{0, 1, ' ', false};
inline constexpr Field RACECD{1, 12, ' ', false};
inline constexpr Field NE{13, 4, '0', true};
inline constexpr Field KAI{17, 2, '0', true};
inline constexpr Field KAISAI{19, 2, '0', true};
inline constexpr Field YOUBI{21, 2, ' ', false};
inline constexpr Field CYUTI{23, 1, ' ', false};
inline constexpr Field IPNTOK{24, 1, ' ', false};
inline constexpr Field HIRSYO{25, 1, ' ', false};
inline constexpr Field JUKAIS{26, 3, '0', true};
inline constexpr Field TOKU15{29, 30, ' ', false};
inline constexpr Field TOKU7{59, 14, ' ', false};
inline constexpr Field GRADE{73, 1, ' ', false};
inline constexpr Field BEBAHNCD{74, 2, ' ', false};
inline constexpr Field BEBAHN{76, 18, ' ', false};
inline constexpr Field JYOHUK1{94, 2, ' ', false};
inline constexpr Field JYOHUK2{96, 2, ' ', false};
inline constexpr Field NSEIGEN{98, 1, ' ', false};
inline constexpr Field JYONS{99, 1, ' ', false};
inline constexpr Field JYOKEN1{100, 5, ' ', false};
inline constexpr Field KUMI1{105, 2, ' ', false};
inline constexpr Field IJYOIKA{107, 1, ' ', false};
inline constexpr Field JYOKEN2{108, 5, ' ', false};
inline constexpr Field KUMI2{113, 2, ' ', false};
inline constexpr Field SHIBADA{115, 1, ' ', false};
inline constexpr Field USA{116, 1, ' ', false};
inline constexpr Field UTISOTO{117, 1, ' ', false};
inline constexpr Field COURSE{118, 1, ' ', false};
inline constexpr Field KYORI{119, 4, '0', true};
inline constexpr Field TOSU{123, 2, '0', true};
inline constexpr Field TOSU2{125, 2, ' ', false};
inline constexpr Field TRITOS{127, 2, '0', true};
inline constexpr Field PACE{129, 1, ' ', false};
inline constexpr Field TENKI{130, 1, ' ', false};
inline constexpr Field BABA{131, 1, ' ', false};
inline constexpr Field SEED{132, 1, ' ', false};
inline constexpr Field KBASYO{133, 20, ' ', false};
inline constexpr Field WAKBAN{153, 1, '0', true};
inline constexpr Field UMABAN{154, 2, '0', true};
inline constexpr Field GATE{156, 2, '0', true};
inline constexpr Field UMACD{158, 7, ' ', false};
inline constexpr Field KBAMEI{165, 30, ' ', false};
inline constexpr Field UMAKICD{195, 2, ' ', false};
inline constexpr Field SEIBET{197, 1, ' ', false};
inline constexpr Field NENREI{198, 2, '0', true};
inline constexpr Field BANUSI{200, 40, ' ', false};
inline constexpr Field BBANUSI{240, 20, ' ', false};
inline constexpr Field BLINK{260, 1, ' ', false};
inline constexpr Field KINRYO{261, 3, '0', true};
inline constexpr Field BATAI{264, 3, '0', true};
inline constexpr Field ZOUGEN{267, 3, ' ', false};
inline constexpr Field SPSISU{270, 3, '0', true};
inline constexpr Field BKISYCD{273, 5, ' ', false};
inline constexpr Field KISYU{278, 32, ' ', false};
inline constexpr Field BKISYU{310, 8, ' ', false};
inline constexpr Field TOUZAI{318, 1, ' ', false};
inline constexpr Field KISYOZOK{319, 2, ' ', false};
inline constexpr Field BKKYUSCD{321, 5, ' ', false};
inline constexpr Field MINARAI{326, 1, ' ', false};
inline constexpr Field KAWARIF{327, 1, ' ', false};
inline constexpr Field BKYUSCD{328, 5, ' ', false};
inline constexpr Field KYUSYA{333, 32, ' ', false};
inline constexpr Field BKYUSYA{365, 8, ' ', false};
inline constexpr Field KYSYOZOK{373, 2, ' ', false};
inline constexpr Field RTMKMM{375, 1, ' ', false};
inline constexpr Field BYOSO{376, 1, ' ', false};
inline constexpr Field YOSO{377, 1, ' ', false};
inline constexpr Field NINKI{378, 2, '0', true};
inline constexpr Field ODDS{380, 5, ' ', false};
inline constexpr Field CYAKJUN{385, 2, ' ', false};
inline constexpr Field CYAKFUK{387, 2, ' ', false};
inline constexpr Field NYUCYAK{389, 2, ' ', false};
inline constexpr Field TKESIF{391, 1, ' ', false};
inline constexpr Field RECNIN{392, 1, ' ', false};
inline constexpr Field KTIME{393, 4, ' ', false};
inline constexpr Field CYAKUS1{397, 2, ' ', false};
inline constexpr Field CYAKUS2{399, 1, ' ', false};
inline constexpr Field TIMESA{400, 3, ' ', false};
inline constexpr Field UZENH3{403, 3, ' ', false};
inline constexpr Field UKOUH3{406, 3, ' ', false};
inline constexpr Field TUKA1{409, 2, '0', true};
inline constexpr Field TUKA2{411, 2, '0', true};
inline constexpr Field TUKA3{413, 2, '0', true};
inline constexpr Field TUKA4{415, 2, '0', true};
inline constexpr Field ITID4{417, 1, ' ', false};
inline constexpr Field TKKFLG{418, 1, ' ', false};
inline constexpr Field TKKSKYCD{419, 8, ' ', false};
inline constexpr Field TKNEGAHI{427, 8, '0', true};
inline constexpr Field TKBASYO{435, 6, ' ', false};
inline constexpr Field TKCOURSE{441, 2, ' ', false};
inline constexpr Field TKBABA{443, 2, ' ', false};
inline constexpr Field TK8F{445, 6, ' ', false};
inline constexpr Field TK7F{451, 6, ' ', false};
inline constexpr Field TK6F{457, 6, ' ', false};
inline constexpr Field TK5F{463, 6, ' ', false};
inline constexpr Field TK4F{469, 6, ' ', false};
inline constexpr Field TK3F{475, 6, ' ', false};
inline constexpr Field TK1F{481, 6, ' ', false};
inline constexpr Field TKNANBU{487, 1, ' ', false};
inline constexpr Field TKASIRO{488, 6, ' ', false};
inline constexpr Field TKYAJIR{494, 1, ' ', false};
inline constexpr Field TKZF{495, 40, ' ', false};
inline constexpr Field BM1OR2{535, 30, ' ', false};
inline constexpr Field BM1OR2TIME{565, 4, ' ', false};
inline constexpr Field MKDATE{569, 8, '0', false};
inline constexpr Field SYUBOCD{577, 7, ' ', false};
inline constexpr Field FNAME{584, 34, ' ', false};
inline constexpr Field MFCODE{618, 7, ' ', false};
inline constexpr Field MFNAME{625, 34, ' ', false};
inline constexpr Field kFields[] = {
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
} // namespace racerhrec

// ---- Result row of the cross search (724 bytes) ------------------------------------
// One run of a member of a result set: the member's index in its block
// (little-endian int32), the codes of the run in 12-byte slots (the code, then
// zero bytes) and the runner result record. Rows are cleared to zero bytes.
namespace resultrowrec {
inline constexpr int kSize = 724;
inline constexpr Field INDEX{0, 4};
inline constexpr Field UMACD{4, 12};
inline constexpr Field SYUBOCD{16, 12};
inline constexpr Field BKISYCD{28, 12};
inline constexpr Field BKYUSCD{40, 12};
inline constexpr Field RACECD{52, 12};
inline constexpr Field RUNNER{64, 659};
inline constexpr Field SPARE{723, 1};
inline constexpr Field kFields[] = {INDEX, UMACD, SYUBOCD, BKISYCD, BKYUSCD, RACECD, RUNNER, SPARE};
static_assert(covers(kFields, kSize));
} // namespace resultrowrec

// ---- Condition records of the condition dialogs, read by the runner tests ---------
// Bit words are little-endian int32; 0, -1 or all of the word's bits mean
// any value. Texts are zero-terminated within their field; empty means any.
namespace horsecondrec {
inline constexpr int kSize = 264;
inline constexpr Field AFFILIATION{0, 4}; // 1 Miho north, 2 Miho south, 4 Ritto, 8 other
inline constexpr Field MARKS{4, 4};       // the horse-mark groups; 0x80 none
inline constexpr Field COAT{8, 4};        // 1 to 0x40 the codes "01" to "07", 0x80 "08" on
inline constexpr Field FNAME{12, 36};
inline constexpr Field MNAME{48, 36};
inline constexpr Field BANUSI{84, 42};
inline constexpr Field SANTI{126, 138};
inline constexpr Field kFields[] = {AFFILIATION, MARKS, COAT, FNAME, MNAME, BANUSI, SANTI};
static_assert(covers(kFields, kSize));
} // namespace horsecondrec

namespace sirecondrec {
inline constexpr int kSize = 220;
inline constexpr Field COAT{0, 4};
inline constexpr Field DISTANCE{4, 4}; // 1 short, 2 middle, 4 long
inline constexpr Field HEAVY{8, 4};    // 1, 2, 4: the aptitudes "1" to "3"
inline constexpr Field DIRT{12, 4};
inline constexpr Field TTBAMEI{16, 34};
inline constexpr Field THBAMEI{50, 34};
inline constexpr Field SANTI{84, 136};
inline constexpr Field kFields[] = {COAT, DISTANCE, HEAVY, DIRT, TTBAMEI, THBAMEI, SANTI};
static_assert(covers(kFields, kSize));
} // namespace sirecondrec

namespace jockeycondrec {
inline constexpr int kSize = 136;
inline constexpr Field AFFILIATION{0, 4}; // 3 Miho, 4 Ritto, 8 invited
inline constexpr Field APPRENTICE{4, 4};  // 1, 2, 4: the allowances "1" to "3"
inline constexpr Field RESERVE{8, 128};
inline constexpr Field kFields[] = {AFFILIATION, APPRENTICE, RESERVE};
static_assert(covers(kFields, kSize));
} // namespace jockeycondrec

namespace stablecondrec {
inline constexpr int kSize = 132;
inline constexpr Field AFFILIATION{0, 4}; // 3 Miho, 4 Ritto, 8 other
inline constexpr Field RESERVE{4, 128};
inline constexpr Field kFields[] = {AFFILIATION, RESERVE};
static_assert(covers(kFields, kSize));
} // namespace stablecondrec

// The results condition: only the fields the past-results test reads.
namespace resultcondrec {
inline constexpr int kSize = 320;
inline constexpr Field PLACING_TEST{80, 4}; // 0 none, 1 placed at least once, 2 placing rate
inline constexpr Field PLACED_WITHIN{84, 4};
inline constexpr Field RATE_WITHIN{88, 4};
inline constexpr Field RATE_THRESHOLD{92, 4};  // tenths of a percent
inline constexpr Field RATE_COMPARISON{96, 4}; // 1 at least, 2 at most, 3 more, 4 less
inline constexpr Field SAME{132, 4};           // 1 same jockey; 2 same horse, 4 same stable (jockeys)
} // namespace resultcondrec

// ---- Entity records: horse, sire, jockey, stable; name entries; search blocks ----
//
// qvbumarec: one horse (593 bytes, query kind 0).  umadimsire: a code and a
// name (41), dam sires and the name lists.  namerec: one owner or breeder
// name (40).  sirerec: one sire (196, kind 1).  jockeyrec: one jockey (257,
// kind 2).  stablerec: one trainer's stable (208, kind 3).  scmd: the header
// of a search-condition block.

namespace qvbumarec {
inline constexpr int kSize = 593;
inline constexpr Field UMACD{0, 7};
inline constexpr Field KBAMEI{7, 30};
inline constexpr Field OLDBAMEI{37, 40};
inline constexpr Field SEINEN{77, 8};
inline constexpr Field KEIROCD{85, 2};
inline constexpr Field BKESYCD{87, 2};
inline constexpr Field SANTICD{89, 3};
inline constexpr Field UMAKICD{92, 2};
inline constexpr Field SEIBET{94, 1};
inline constexpr Field NENREI{95, 2};
inline constexpr Field SYUBOCD{97, 7};
inline constexpr Field FNAME{104, 34};
inline constexpr Field MCODE{138, 7};
inline constexpr Field MNAME{145, 34};
inline constexpr Field MFCODE{179, 7};
inline constexpr Field MFNAME{186, 34};
inline constexpr Field MMCODE{220, 7};
inline constexpr Field MMNAME{227, 34};
inline constexpr Field BANUSI{261, 40};
inline constexpr Field BBANUSI{301, 20};
inline constexpr Field SEISAN{321, 40};
inline constexpr Field BSEISAN{361, 20};
inline constexpr Field BKYUSCD{381, 5};
inline constexpr Field KYUSYA{386, 32};
inline constexpr Field BKYUSYA{418, 8};
inline constexpr Field KYSYOZOK{426, 2};
inline constexpr Field RTMKMM{428, 1};
inline constexpr Field KKYUSYA{429, 8};
inline constexpr Field MASYOF{437, 1};
inline constexpr Field MNEGAHI{438, 8};
inline constexpr Field JIYUU{446, 6};
inline constexpr Field IKISAKI{452, 10};
// Each prize pair (SYOKIN then SYOKIN3, ...) reads as one 10-digit amount.
inline constexpr Field SYOKIN{462, 7, '0', true};
inline constexpr Field SYOKIN3{469, 3, '0', true};
inline constexpr Field SSYOKIN{472, 7, '0', true};
inline constexpr Field SSYOKIN3{479, 3, '0', true};
inline constexpr Field HSYOKIN{482, 7, '0', true};
inline constexpr Field HSYOKIN3{489, 3, '0', true};
inline constexpr Field HSSYOKIN{492, 7, '0', true};
inline constexpr Field HSSYOKIN3{499, 3, '0', true};
inline constexpr Field HUKASYO{502, 7, '0', true};
inline constexpr Field HUKASYO3{509, 3, '0', true};
inline constexpr Field TKYO{512, 1};
inline constexpr Field OMOKOU{513, 1};
inline constexpr Field DAKOU{514, 1};
inline constexpr Field HOMOKOU{515, 1};
inline constexpr Field HDKOU{516, 1};
inline constexpr Field STOTAL1{517, 3, '0', true};
inline constexpr Field STOTAL2{520, 3, '0', true};
inline constexpr Field STOTAL3{523, 3, '0', true};
inline constexpr Field STOTAL4{526, 3, '0', true};
inline constexpr Field TNIGE{529, 2, '0', true};
inline constexpr Field TSENKO{531, 2, '0', true};
inline constexpr Field TSASI{533, 2, '0', true};
inline constexpr Field TOIKOM{535, 2, '0', true};
// Placing counts: firsts, seconds, thirds, others as four 2-digit numbers.
inline constexpr Field SRTOTAL{537, 8};
inline constexpr Field SLTOTAL{545, 8};
inline constexpr Field DRTOTAL{553, 8};
inline constexpr Field DLTOTAL{561, 8};
inline constexpr Field TTOTAL{569, 8};
inline constexpr Field HTOTAL{577, 8};
inline constexpr Field MKDATE{585, 8, '0', true};
inline constexpr Field kFields[] = {
    UMACD,   KBAMEI,  OLDBAMEI, SEINEN,   KEIROCD,  BKESYCD,  SANTICD,   UMAKICD, SEIBET,   NENREI,  SYUBOCD,
    FNAME,   MCODE,   MNAME,    MFCODE,   MFNAME,   MMCODE,   MMNAME,    BANUSI,  BBANUSI,  SEISAN,  BSEISAN,
    BKYUSCD, KYUSYA,  BKYUSYA,  KYSYOZOK, RTMKMM,   KKYUSYA,  MASYOF,    MNEGAHI, JIYUU,    IKISAKI, SYOKIN,
    SYOKIN3, SSYOKIN, SSYOKIN3, HSYOKIN,  HSYOKIN3, HSSYOKIN, HSSYOKIN3, HUKASYO, HUKASYO3, TKYO,    OMOKOU,
    DAKOU,   HOMOKOU, HDKOU,    STOTAL1,  STOTAL2,  STOTAL3,  STOTAL4,   TNIGE,   TSENKO,   TSASI,   TOIKOM,
    SRTOTAL, SLTOTAL, DRTOTAL,  DLTOTAL,  TTOTAL,   HTOTAL,   MKDATE};
static_assert(covers(kFields, kSize));
} // namespace qvbumarec

// Dam sires write the code right-aligned and zero-filled (DAMSIRE); the name
// lists write it left-aligned and blank-filled (CODE).
namespace umadimsire {
inline constexpr int kSize = 41;
inline constexpr Field CODE{0, 7};
inline constexpr Field DAMSIRE{0, 7, '0', true};
inline constexpr Field NAME{7, 34};
inline constexpr Field kFields[] = {CODE, NAME};
static_assert(covers(kFields, kSize));
} // namespace umadimsire

namespace namerec {
inline constexpr int kSize = 40;
inline constexpr Field NAME{0, 40};
} // namespace namerec

namespace sirerec {
inline constexpr int kSize = 196;
inline constexpr Field SYUBOCD{0, 7};
inline constexpr Field TBAMEI{7, 34};
inline constexpr Field SEINEN{41, 4, '0', true};
inline constexpr Field KEIROCD{45, 2};
inline constexpr Field SANTICD{47, 3};
inline constexpr Field YUNYUF{50, 1};
inline constexpr Field TTUMACD{51, 7};
inline constexpr Field TTBAMEI{58, 34};
inline constexpr Field THUMACD{92, 7};
inline constexpr Field THBAMEI{99, 34};
inline constexpr Field TKYO{133, 1};
inline constexpr Field TOMO{134, 1};
inline constexpr Field TDAT{135, 1};
inline constexpr Field TDEATHY{136, 4, '0', true};
// Placing counts of the current year: four 4-digit numbers each.
inline constexpr Field SNEN2{140, 16};
inline constexpr Field SNEN3{156, 16};
inline constexpr Field SNEN4{172, 16};
inline constexpr Field MKDATE{188, 8, '0', true};
inline constexpr Field kFields[] = {SYUBOCD, TBAMEI, SEINEN, KEIROCD, SANTICD, YUNYUF, TTUMACD, TTBAMEI, THUMACD,
                                    THBAMEI, TKYO,   TOMO,   TDAT,    TDEATHY, SNEN2,  SNEN3,   SNEN4,   MKDATE};
static_assert(covers(kFields, kSize));
} // namespace sirerec

// The four count fields are right-aligned here and left-aligned in stablerec.
namespace jockeyrec {
inline constexpr int kSize = 257;
inline constexpr Field BKISYCD{0, 5};
inline constexpr Field KISYU{5, 32};
inline constexpr Field BKISYU{37, 8};
inline constexpr Field KANA{45, 48};
inline constexpr Field SENEGAHI{93, 8, '0', true};
inline constexpr Field HATUMEN{101, 4, '0', true};
inline constexpr Field TOUZAI{105, 1};
inline constexpr Field KISYOZOK{106, 2};
inline constexpr Field SHIKAKU{108, 1};
inline constexpr Field MINARAI{109, 1};
inline constexpr Field BKKYUSCD{110, 5};
inline constexpr Field KYUSYA{115, 32};
inline constexpr Field BKYUSYA{147, 8};
inline constexpr Field KYSYOZOK{155, 2};
inline constexpr Field RTMKMM{157, 1};
inline constexpr Field DELFLG{158, 1};
inline constexpr Field RTOTAL{159, 20, ' ', true}; // all years, four 5-digit numbers
inline constexpr Field HRTOTAL{179, 20, ' ', true};
inline constexpr Field HONSHOU{199, 7, '0', true}; // of the current year
inline constexpr Field FUKASHO{206, 6, '0', true};
inline constexpr Field HHONSHOU{212, 7, '0', true}; // of the current year
inline constexpr Field HFUKASHO{219, 6, '0', true};
inline constexpr Field TOTAL{225, 12, ' ', true}; // current year, four 3-digit numbers
inline constexpr Field HTOTAL{237, 12, ' ', true};
inline constexpr Field MKDATE{249, 8, '0', true};
inline constexpr Field kFields[] = {BKISYCD, KISYU,    BKISYU,   KANA,     SENEGAHI, HATUMEN, TOUZAI, KISYOZOK, SHIKAKU,
                                    MINARAI, BKKYUSCD, KYUSYA,   BKYUSYA,  KYSYOZOK, RTMKMM,  DELFLG, RTOTAL,   HRTOTAL,
                                    HONSHOU, FUKASHO,  HHONSHOU, HFUKASHO, TOTAL,    HTOTAL,  MKDATE};
static_assert(covers(kFields, kSize));
} // namespace jockeyrec

namespace stablerec {
inline constexpr int kSize = 208;
inline constexpr Field BKYUSCD{0, 5};
inline constexpr Field KYUSYA{5, 32};
inline constexpr Field BKYUSYA{37, 8};
inline constexpr Field KANA{45, 48};
inline constexpr Field SENEGAHI{93, 8, '0', true};
inline constexpr Field HATUMEN{101, 4, '0', true};
inline constexpr Field TOUZAI{105, 1};
inline constexpr Field KYSYOZOK{106, 2};
inline constexpr Field RTMKMM{108, 1};
inline constexpr Field DELFLG{109, 1};
inline constexpr Field RTOTAL{110, 20};
inline constexpr Field HRTOTAL{130, 20};
inline constexpr Field HONSHOU{150, 7, '0', true};
inline constexpr Field FUKASHO{157, 6, '0', true};
inline constexpr Field HHONSHOU{163, 7, '0', true};
inline constexpr Field HFUKASHO{170, 6, '0', true};
inline constexpr Field TOTAL{176, 12};
inline constexpr Field HTOTAL{188, 12};
inline constexpr Field MKDATE{200, 8, '0', true};
inline constexpr Field kFields[] = {BKYUSCD,  KYUSYA,   BKYUSYA, KANA,   SENEGAHI, HATUMEN, TOUZAI,
                                    KYSYOZOK, RTMKMM,   DELFLG,  RTOTAL, HRTOTAL,  HONSHOU, FUKASHO,
                                    HHONSHOU, HFUKASHO, TOTAL,   HTOTAL, MKDATE};
static_assert(covers(kFields, kSize));
} // namespace stablerec

// A search-condition block is a record block of 1-byte records: the table
// flags as a little-endian int32, then the zero-terminated SQL condition.
namespace scmd {
inline constexpr Field FLAGS{0, 4};
inline constexpr int kText = 4;
inline constexpr int kHorse = 1, kSire = 2, kJockey = 4, kStable = 8, kRace = 16, kRunner = 0x20;
} // namespace scmd

// Calendar row: the block is cleared to zero bytes before filling.
namespace calendarrow {
inline constexpr int kSize = 51;
inline constexpr Field RDATE{0, 8, '0', true};
inline constexpr Field KCNT{8, 1, '0', true};
inline constexpr Field RACEKCODE1{9, 10, ' ', true};
inline constexpr Field SEIRCNT1{19, 2, '0', true};
inline constexpr Field DENRCNT1{21, 2, '0', true};
inline constexpr Field RACEKCODE2{23, 10, ' ', true};
inline constexpr Field SEIRCNT2{33, 2, '0', true};
inline constexpr Field DENRCNT2{35, 2, '0', true};
inline constexpr Field RACEKCODE3{37, 10, ' ', true};
inline constexpr Field SEIRCNT3{47, 2, '0', true};
inline constexpr Field DENRCNT3{49, 2, '0', true};
inline constexpr Field kFields[] = {RDATE,    KCNT,     RACEKCODE1, SEIRCNT1, DENRCNT1, RACEKCODE2,
                                    SEIRCNT2, DENRCNT2, RACEKCODE3, SEIRCNT3, DENRCNT3};
static_assert(covers(kFields, kSize));
} // namespace calendarrow

namespace gradedrow {
inline constexpr int kSize = 54;
inline constexpr Field RACECD{0, 12, ' ', false};
inline constexpr Field GRADE{12, 1, ' ', false};
inline constexpr Field GCODE{13, 6, ' ', false};
inline constexpr Field TOKU15{19, 30, ' ', false};
inline constexpr Field TOUZAI{49, 1, ' ', false};
inline constexpr Field KAI{50, 2, ' ', false};
inline constexpr Field KAISAI{52, 2, ' ', false};
inline constexpr Field kFields[] = {RACECD, GRADE, GCODE, TOKU15, TOUZAI, KAI, KAISAI};
static_assert(covers(kFields, kSize));
} // namespace gradedrow

// ---- Payout summary (394 bytes) ---------------------------------------------
// Bytes 20 to 385 are bytes 385 to 750 of the race result record unchanged.
namespace payoutrec {
inline constexpr int kSize = 394;
inline constexpr Field RACECD{0, 12};
inline constexpr Field NE{12, 4, '0', true};
inline constexpr Field KAI{16, 2};
inline constexpr Field KAISAI{18, 2};
inline constexpr Field PAYOUTS{20, 366};
inline constexpr Field MKDATE{386, 8, '0'};
inline constexpr Field kFields[] = {RACECD, NE, KAI, KAISAI, PAYOUTS, MKDATE};
static_assert(covers(kFields, kSize));
// Where each kind of payout starts inside the summary.
inline constexpr int THAI = 20, HHAI = 44, WHAI = 84, UHAI = 114, WDUHAI = 156, UTANHAI = 254, TRENHAI = 338;
static_assert(PAYOUTS.off == racermrec::THAI1.off - 365);
static_assert(TRENHAI == racermrec::TRENHAI1.off - 365);
} // namespace payoutrec

// ---- Meeting day (158 bytes) ---------------------------------------------------
// The date and three meeting groups of 50 bytes. The block is cleared to zero
// bytes: a group without a meeting is all zero bytes (readers test its first
// byte); the groups of a day stand in ascending order of their meeting codes.
namespace racelistrec {
inline constexpr int kSize = 158;
inline constexpr int kGroups = 3;
inline constexpr int kGroupSize = 50;
inline constexpr Field RDATE{0, 8, '0', true};
inline constexpr Field GROUP1{8, 50}, GROUP2{58, 50}, GROUP3{108, 50};
inline constexpr Field kFields[] = {RDATE, GROUP1, GROUP2, GROUP3};
static_assert(covers(kFields, kSize));
constexpr int group_offset(int j) { return GROUP1.off + j * kGroupSize; }
// Offsets inside a group.
namespace group {
inline constexpr Field CODE{0, 10};   // place code and date of the meeting
inline constexpr Field KAI{10, 2};    // meeting number
inline constexpr Field KAISAI{12, 2}; // day of the meeting
inline constexpr Field TOKU15{14, 30};
inline constexpr Field GRADE{44, 1};
inline constexpr Field JYOKEN1{45, 5};
inline constexpr Field kFields[] = {CODE, KAI, KAISAI, TOKU15, GRADE, JYOKEN1};
static_assert(covers(kFields, kGroupSize));
} // namespace group
} // namespace racelistrec

// ---- Race code (12 bytes) ------------------------------------------------------
namespace racecoderec {
inline constexpr int kSize = 12;
inline constexpr Field RACECD{0, 12, '0', true};
} // namespace racecoderec

// ---- Graded-race name entry (33 bytes) -----------------------------------------
// The name with its trailing blanks turned into zero bytes and a zero byte
// after it, so that it reads as a terminated text.
namespace racenamerec {
inline constexpr int kSize = 33;
inline constexpr Field TOKU15{0, 30};
inline constexpr Field NUL{30, 1};
inline constexpr Field GRADE{31, 1};
inline constexpr Field TOUZAI{32, 1};
inline constexpr Field kFields[] = {TOKU15, NUL, GRADE, TOUZAI};
static_assert(covers(kFields, kSize));
} // namespace racenamerec

// ---- Year row (10 bytes) ---------------------------------------------------------
// The first and last year of results or of race cards, blank-filled.
namespace yearrow {
inline constexpr int kSize = 10;
inline constexpr Field FIRST{0, 4, '0', true};
inline constexpr Field GAP1{4, 1};
inline constexpr Field LAST{5, 4, '0', true};
inline constexpr Field GAP2{9, 1};
inline constexpr Field kFields[] = {FIRST, GAP1, LAST, GAP2};
static_assert(covers(kFields, kSize));
} // namespace yearrow

// ---- Race-card index record (476 bytes) -------------------------------------------
// One jockey or trainer with the race codes of their runners over up to three
// days; the name is padded with zero bytes, the count is a little-endian int32.
namespace sjsrec {
inline constexpr int kSize = 476;
inline constexpr int kMaxRaces = 36;
inline constexpr Field KIND{0, 1};
inline constexpr Field CODE{1, 5};
inline constexpr Field NAME{6, 32};
inline constexpr Field RACES{38, 12 * kMaxRaces};
inline constexpr Field PAD{470, 2};
inline constexpr Field COUNT{472, 4};
inline constexpr Field kFields[] = {KIND, CODE, NAME, RACES, PAD, COUNT};
static_assert(covers(kFields, kSize));
} // namespace sjsrec

// ---- User-made race card (15429 bytes, the records of "denmasp2.dat") ------------
// An 84-byte header and 99 runner entries of 155 bytes.
namespace spdenma {
inline constexpr int kSize = 15429;
inline constexpr int kHeaderSize = 84;
inline constexpr int kRunnerSize = 155;
inline constexpr int kRunners = 99;
inline constexpr Field ID{0, 4, '0', true}; // card number
inline constexpr Field BASYOCD{4, 2};
inline constexpr Field KAI{6, 2};
inline constexpr Field KAISAI{8, 2};
inline constexpr Field HIRSYO{10, 1}; // "1" jumps, "0" flat
inline constexpr Field TOKU15{11, 30};
inline constexpr Field COURSE{41, 4}; // surface, direction, inner/outer, course letter
inline constexpr Field KYORI{45, 4, '0', true};
inline constexpr Field TOSU{49, 2, '0', true};
inline constexpr Field RESERVE{51, 33};
inline constexpr Field kFields[] = {ID, BASYOCD, KAI, KAISAI, HIRSYO, TOKU15, COURSE, KYORI, TOSU, RESERVE};
static_assert(covers(kFields, kHeaderSize));
static_assert(kHeaderSize + kRunners * kRunnerSize == kSize);
constexpr int runner_offset(int i) { return kHeaderSize + i * kRunnerSize; }
// Offsets inside a runner entry; a blank first byte of UMACD marks an empty slot.
namespace runner {
inline constexpr Field UMACD{0, 7};
inline constexpr Field KBAMEI{7, 30};
inline constexpr Field UMAKICD{37, 2};
inline constexpr Field SEIBET{39, 1};
inline constexpr Field NENREI{40, 2, '0', true};
inline constexpr Field KINRYO{42, 3, '0', true};
inline constexpr Field BKISYCD{45, 5};
inline constexpr Field KISYU{50, 32};
inline constexpr Field BKISYU{82, 8};
inline constexpr Field BKYUSCD{90, 5};
inline constexpr Field KYUSYA{95, 32};
inline constexpr Field BKYUSYA{127, 8};
inline constexpr Field KYSYOZOK{135, 2};
inline constexpr Field RTMKMM{137, 1};
inline constexpr Field STATUS{138, 1}; // "9" scratched
inline constexpr Field RESERVE{139, 16};
inline constexpr Field kFields[] = {UMACD,  KBAMEI,  UMAKICD, SEIBET,  NENREI,   KINRYO, BKISYCD, KISYU,
                                    BKISYU, BKYUSCD, KYUSYA,  BKYUSYA, KYSYOZOK, RTMKMM, STATUS,  RESERVE};
static_assert(covers(kFields, kRunnerSize));
} // namespace runner
} // namespace spdenma

// ---- Manual change of a runner (136 bytes, the lines of "dtrnr.dat") -------------
// The published values at 16 to 74, the values after the change at 75 to 133.
namespace denmatnrec {
inline constexpr int kSize = 136;
inline constexpr int kKeySize = 14; // race code and horse number
inline constexpr Field RACECD{0, 12};
inline constexpr Field UMABAN{12, 2, '0', true};
inline constexpr Field WAKBAN{14, 1};
inline constexpr Field CHANGED{15, 1}; // "0" no change, "1" changed
inline constexpr Field KINRYO{16, 3, '0', true};
inline constexpr Field BKISYCD{19, 5};
inline constexpr Field KISYU{24, 32};
inline constexpr Field BKISYU{56, 8};
inline constexpr Field TOUZAI{64, 1};
inline constexpr Field KISYOZOK{65, 2};
inline constexpr Field BKKYUSCD{67, 5};
inline constexpr Field MINARAI{72, 1};
inline constexpr Field KAWARIF{73, 1};
inline constexpr Field MARK{74, 1};
inline constexpr Field NEW_KINRYO{75, 3, '0', true};
inline constexpr Field NEW_BKISYCD{78, 5};
inline constexpr Field NEW_KISYU{83, 32};
inline constexpr Field NEW_BKISYU{115, 8};
inline constexpr Field NEW_TOUZAI{123, 1};
inline constexpr Field NEW_KISYOZOK{124, 2};
inline constexpr Field NEW_BKKYUSCD{126, 5};
inline constexpr Field NEW_MINARAI{131, 1};
inline constexpr Field NEW_KAWARIF{132, 1};
inline constexpr Field NEW_MARK{133, 1}; // "9" scratched
inline constexpr Field CRLF{134, 2};
inline constexpr Field kFields[] = {
    RACECD,     UMABAN,       WAKBAN,       CHANGED,     KINRYO,      BKISYCD,    KISYU,       BKISYU,    TOUZAI,
    KISYOZOK,   BKKYUSCD,     MINARAI,      KAWARIF,     MARK,        NEW_KINRYO, NEW_BKISYCD, NEW_KISYU, NEW_BKISYU,
    NEW_TOUZAI, NEW_KISYOZOK, NEW_BKKYUSCD, NEW_MINARAI, NEW_KAWARIF, NEW_MARK,   CRLF};
static_assert(covers(kFields, kSize));
} // namespace denmatnrec

// ---- Code-table entry (36 bytes) ---------------------------------------------------
// A little-endian int32 code and the zero-terminated name.
namespace codeentry {
inline constexpr int kSize = 36;
inline constexpr Field CODE{0, 4};
inline constexpr Field NAME{4, 32};
inline constexpr Field kFields[] = {CODE, NAME};
static_assert(covers(kFields, kSize));
} // namespace codeentry

} // namespace qvrec

// ---- Past runs, odds, comments and pedigrees ---------------------------------------
//
// racerhyrec: one past run (104 bytes), blank-filled. racehistrec: one run of
// a horse with the race's times and the base times of its course (68),
// blank-filled. oddsrec: the odds of a race (1462), zero-filled; oddsitemrec:
// one entry of an odds list (27), zero-filled. commentrec: a comment or memo
// of a runner (1049), zero-filled. pedrec: the three-generation pedigree chart
// of a horse (717), every byte written. A column that is NULL leaves its
// field as the block's fill.
namespace qvrec {

namespace racerhyrec {
inline constexpr int kSize = 104;
inline constexpr Field RACECD{0, 12, ' ', false};
inline constexpr Field NE{12, 4, '0', true};
inline constexpr Field KAI{16, 2, '0', true};
inline constexpr Field KAISAI{18, 2, '0', true};
inline constexpr Field HIRSYO{20, 1, ' ', false};
inline constexpr Field GRADE{21, 1, ' ', false};
inline constexpr Field JYOKEN1{22, 5, ' ', false};
inline constexpr Field SHIBADA{27, 1, ' ', false};
inline constexpr Field USA{28, 1, ' ', false};
inline constexpr Field UTISOTO{29, 1, ' ', false};
inline constexpr Field COURSE{30, 1, ' ', false};
inline constexpr Field KYORI{31, 4, '0', true};
inline constexpr Field TOSU{35, 2, '0', true};
inline constexpr Field BABA{37, 1, ' ', false};
inline constexpr Field WAKBAN{38, 1, '0', true};
inline constexpr Field UMABAN{39, 2, '0', true};
inline constexpr Field GATE{41, 2, '0', true};
inline constexpr Field UMACD{43, 7, ' ', false};
inline constexpr Field KINRYO{50, 3, '0', true};
inline constexpr Field BATAI{53, 3, '0', true};
inline constexpr Field SPSISU{56, 3, '0', true};
inline constexpr Field BKISYCD{59, 5, ' ', false};
inline constexpr Field BKYUSCD{64, 5, ' ', false};
inline constexpr Field YOSO{69, 1, ' ', false};
inline constexpr Field NINKI{70, 2, '0', true};
inline constexpr Field ODDS{72, 5, ' ', false};
inline constexpr Field CYAKJUN{77, 2, ' ', false};
inline constexpr Field CYAKFUK{79, 2, ' ', false};
inline constexpr Field NYUCYAK{81, 2, ' ', false};
inline constexpr Field KTIME{83, 4, ' ', false};
inline constexpr Field TIMESA{87, 3, ' ', false};
inline constexpr Field UZENH3{90, 3, ' ', false};
inline constexpr Field UKOUH3{93, 3, ' ', false};
inline constexpr Field TKYAJIR{96, 1, ' ', false};
inline constexpr Field SYUBOCD{97, 7, ' ', false};
inline constexpr Field kFields[] = {RACECD,  NE,      KAI,    KAISAI,  HIRSYO,  GRADE,  JYOKEN1, SHIBADA, USA,
                                    UTISOTO, COURSE,  KYORI,  TOSU,    BABA,    WAKBAN, UMABAN,  GATE,    UMACD,
                                    KINRYO,  BATAI,   SPSISU, BKISYCD, BKYUSCD, YOSO,   NINKI,   ODDS,    CYAKJUN,
                                    CYAKFUK, NYUCYAK, KTIME,  TIMESA,  UZENH3,  UKOUH3, TKYAJIR, SYUBOCD};
static_assert(covers(kFields, kSize));
} // namespace racerhyrec

namespace racehistrec {
inline constexpr int kSize = 68;
inline constexpr Field RACECD{0, 12, ' ', false};
inline constexpr Field NEGAHI{12, 8, '0', true};
inline constexpr Field KAI{20, 2, ' ', false};
inline constexpr Field KAISAI{22, 2, ' ', false};
inline constexpr Field SHIBADA{24, 1, ' ', false};
inline constexpr Field USA{25, 1, ' ', false};
inline constexpr Field UTISOTO{26, 1, ' ', false};
inline constexpr Field COURSE{27, 1, ' ', false};
inline constexpr Field KYORI{28, 4, '0', true};
inline constexpr Field PACE{32, 1, ' ', false};
inline constexpr Field BABA{33, 1, ' ', false};
inline constexpr Field KINRYO{34, 3, '0', true};
inline constexpr Field KTIME{37, 4, ' ', false};
inline constexpr Field TIMESA{41, 3, ' ', false};
inline constexpr Field CYAKJUN{44, 2, ' ', false};
inline constexpr Field UZENH3{46, 3, ' ', false};
inline constexpr Field UKOUH3{49, 3, ' ', false};
inline constexpr Field STIMER{52, 4, ' ', false};
inline constexpr Field STIMEO{56, 4, ' ', false};
inline constexpr Field BTIME1{60, 4, '0', true}; // base time of QVBASETIME1
inline constexpr Field BTIME2{64, 4, '0', true}; // base time of QVBASETIME2
inline constexpr Field kFields[] = {RACECD,  NEGAHI, KAI,    KAISAI, SHIBADA, USA,    UTISOTO,
                                    COURSE,  KYORI,  PACE,   BABA,   KINRYO,  KTIME,  TIMESA,
                                    CYAKJUN, UZENH3, UKOUH3, STIMER, STIMEO,  BTIME1, BTIME2};
static_assert(covers(kFields, kSize));
} // namespace racehistrec

// Odds texts: digits are the odds in tenths, zero-padded; "*" first shows a
// mark instead of a number, "-" or a blank first means no odds, "/" a
// scratched runner. Win and bracket-quinella texts are 5 wide, quinella 7.
namespace oddsrec {
inline constexpr int kSize = 1462;
inline constexpr int kHorses = 18;
inline constexpr int kShortWidth = 5;    // win and bracket-quinella texts
inline constexpr int kPairWidth = 7;     // quinella texts
inline constexpr int kBracketPairs = 36; // (1,1), (1,2) .. (1,8), (2,2) .. (8,8)
inline constexpr int kPairs = 153;       // (1,2) .. (1,18), (2,3) .. (17,18)
inline constexpr Field RACECD{0, 12, ' ', false};
inline constexpr Field RESERVE1{12, 92, '\0', false};
inline constexpr Field YMFLG{104, 1, ' ', false};
inline constexpr Field MTIME{105, 4, ' ', false};
inline constexpr Field TOSU{109, 2, '0', true};
inline constexpr Field RESERVE2{111, 2, '\0', false};
inline constexpr Field TAN{113, kHorses *kShortWidth, ' ', false};
inline constexpr Field WAKU{203, kBracketPairs *kShortWidth, ' ', false};
// UMAnn: horse nn with the horses after it; together one run of the 153 pairs.
inline constexpr Field UMA01{383, 119, ' ', false};
inline constexpr Field UMA02{502, 112, ' ', false};
inline constexpr Field UMA03{614, 105, ' ', false};
inline constexpr Field UMA04{719, 98, ' ', false};
inline constexpr Field UMA05{817, 91, ' ', false};
inline constexpr Field UMA06{908, 84, ' ', false};
inline constexpr Field UMA07{992, 77, ' ', false};
inline constexpr Field UMA08{1069, 70, ' ', false};
inline constexpr Field UMA09{1139, 63, ' ', false};
inline constexpr Field UMA10{1202, 56, ' ', false};
inline constexpr Field UMA11{1258, 49, ' ', false};
inline constexpr Field UMA12{1307, 42, ' ', false};
inline constexpr Field UMA13{1349, 35, ' ', false};
inline constexpr Field UMA14{1384, 28, ' ', false};
inline constexpr Field UMA15{1412, 21, ' ', false};
inline constexpr Field UMA16{1433, 14, ' ', false};
inline constexpr Field UMA17{1447, 7, ' ', false};
inline constexpr Field MKDATE{1454, 8, '0', false};
inline constexpr Field kFields[] = {RACECD, RESERVE1, YMFLG, MTIME, TOSU,  RESERVE2, TAN,   WAKU,  UMA01,
                                    UMA02,  UMA03,    UMA04, UMA05, UMA06, UMA07,    UMA08, UMA09, UMA10,
                                    UMA11,  UMA12,    UMA13, UMA14, UMA15, UMA16,    UMA17, MKDATE};
static_assert(covers(kFields, kSize));
static_assert(UMA17.end() - UMA01.off == kPairs * kPairWidth);
} // namespace oddsrec

namespace oddsitemrec {
inline constexpr int kSize = 27;
inline constexpr Field COMB{0, 4, '0', true}; // "%04d" horse, "%02d%02d" pair
inline constexpr Field RESERVE{4, 2, '\0', false};
inline constexpr Field ODDS1{6, 7, ' ', false};
inline constexpr Field ODDS2{13, 7, '\0', false}; // filled by the betting terminal's lists
inline constexpr Field ODDS3{20, 7, '\0', false};
inline constexpr Field kFields[] = {COMB, RESERVE, ODDS1, ODDS2, ODDS3};
static_assert(covers(kFields, kSize));
} // namespace oddsitemrec

// The records of a runner's text read by code hold the race date at 12; those
// of the comment search the year, the meeting number and the day there, and
// the horse name and number at 27 and 45.
namespace commentrec {
inline constexpr int kSize = 1049;
inline constexpr int kTextWidth = 960;
inline constexpr Field RACECD{0, 12, ' ', false};
inline constexpr Field DATE{12, 8, ' ', false};
inline constexpr Field UMACD{20, 7, ' ', false};
inline constexpr Field KBAMEI{27, 18, ' ', false};
inline constexpr Field UMABAN{45, 2, '0', true};
inline constexpr Field TEXT{47, kTextWidth, ' ', false};
inline constexpr Field RESERVE{1007, 34, '\0', false};
inline constexpr Field MKDATE{1041, 8, '0', false};
inline constexpr Field kFields[] = {RACECD, DATE, UMACD, KBAMEI, UMABAN, TEXT, RESERVE, MKDATE};
static_assert(covers(kFields, kSize));
// Over DATE in the records of the comment search.
inline constexpr Field YEAR{12, 4, ' ', false};
inline constexpr Field KAI{16, 2, ' ', false};
inline constexpr Field KAISAI{18, 2, ' ', false};
} // namespace commentrec

// Ancestors by their path from the horse: F sire, M dam, FF the sire's sire,
// FM the sire's dam, and so on; the third generation FFF to MMM.
namespace pedrec {
inline constexpr int kSize = 717;
inline constexpr int kFullSize = 84;
inline constexpr int kShortSize = 42;
inline constexpr int kShortEntries = 12; // FF, FM, MF, MM, FFF, FFM, FMF, FMM, MFF, MFM, MMF, MMM
inline constexpr Field UMACD{0, 7, ' ', false};
inline constexpr Field KBAMEI{7, 30, ' ', false};
inline constexpr Field F{37, kFullSize};
inline constexpr Field M{121, kFullSize};
inline constexpr Field SHORT{205, kShortEntries *kShortSize};
inline constexpr Field MKDATE{709, 8, '0', false};
inline constexpr Field kFields[] = {UMACD, KBAMEI, F, M, SHORT, MKDATE};
static_assert(covers(kFields, kSize));
constexpr int short_offset(int i) { return SHORT.off + i * kShortSize; }
// Inside a full entry (F, M); a short entry holds the first three.
namespace entry {
inline constexpr Field YUNYUF{0, 1, ' ', false};
inline constexpr Field UMACD{1, 7, ' ', false};
inline constexpr Field KBAMEI{8, 34, ' ', false};
inline constexpr Field EBAMEI{42, 34, ' ', false};
inline constexpr Field SEINEN{76, 4, '0', true};
inline constexpr Field KEIROCD{80, 2, ' ', false};
inline constexpr Field BKESYCD{82, 2, ' ', false};
inline constexpr Field kFields[] = {YUNYUF, UMACD, KBAMEI, EBAMEI, SEINEN, KEIROCD, BKESYCD};
static_assert(covers(kFields, kFullSize));
static_assert(KBAMEI.end() == kShortSize);
} // namespace entry
} // namespace pedrec

// A special-registration race is a race-card header whose number of
// nominated horses stands over the header's last three bytes; the header's own
// TOSU stays blank.
namespace specialrace {
inline constexpr Field TOSU{357, 3, '0', true};
static_assert(TOSU.off == racedrec::RESERVE.off && TOSU.width == racedrec::RESERVE.width);
} // namespace specialrace

} // namespace qvrec

struct _tagRACERHYREC {
    char bytes[qvrec::racerhyrec::kSize];
};
struct _tagRACEHISTREC {
    char bytes[qvrec::racehistrec::kSize];
};
struct _tagODDSREC {
    char bytes[qvrec::oddsrec::kSize];
};
struct _tagODDSITEMREC {
    char bytes[qvrec::oddsitemrec::kSize];
};
struct _tagCOMMENTREC {
    char bytes[qvrec::commentrec::kSize];
};
struct _tagPEDREC {
    char bytes[qvrec::pedrec::kSize];
};
static_assert(sizeof(_tagRACERHYREC) == 104 && sizeof(_tagRACEHISTREC) == 68);
static_assert(sizeof(_tagODDSREC) == 1462 && sizeof(_tagODDSITEMREC) == 27);
static_assert(sizeof(_tagCOMMENTREC) == 1049 && sizeof(_tagPEDREC) == 717);

// Struct tags by which the rest of the system names the records; each is the
// record's bytes and nothing else.
struct _tagQVBUMAREC {
    char bytes[qvrec::qvbumarec::kSize];
};
struct _tagUMADIMSIRE {
    char bytes[qvrec::umadimsire::kSize];
};
struct _tagSIREREC {
    char bytes[qvrec::sirerec::kSize];
};
struct _tagJOCKEYREC {
    char bytes[qvrec::jockeyrec::kSize];
};
struct _tagSTABLEREC {
    char bytes[qvrec::stablerec::kSize];
};
static_assert(sizeof(_tagQVBUMAREC) == 593 && sizeof(_tagUMADIMSIRE) == 41);
static_assert(sizeof(_tagSIREREC) == 196 && sizeof(_tagJOCKEYREC) == 257);
static_assert(sizeof(_tagSTABLEREC) == 208);
// A search-condition block (see qvrec::scmd); read it only through the
// functions of qvbase.
struct _tagSCMD;
struct _tagRACEDREC {
    char bytes[qvrec::racedrec::kSize];
};
struct _tagRACEDHREC {
    char bytes[qvrec::racedhrec::kSize];
};
struct _tagRACERMREC {
    char bytes[qvrec::racermrec::kSize];
};
struct _tagRACERHREC {
    char bytes[qvrec::racerhrec::kSize];
};
struct _tagPAYOUTREC {
    char bytes[qvrec::payoutrec::kSize];
};
struct _tagRACELISTREC {
    char bytes[qvrec::racelistrec::kSize];
};
struct _tagRACECODEREC {
    char bytes[qvrec::racecoderec::kSize];
};
struct _tagRACENAMEREC {
    char bytes[qvrec::racenamerec::kSize];
};
struct _tagSPDENMA {
    char bytes[qvrec::spdenma::kSize];
};
struct _tagDENMATNREC {
    char bytes[qvrec::denmatnrec::kSize];
};
static_assert(sizeof(_tagRACEDREC) == 360 && sizeof(_tagRACEDHREC) == 688);
static_assert(sizeof(_tagRACERMREC) == 2330 && sizeof(_tagRACERHREC) == 659);
static_assert(sizeof(_tagPAYOUTREC) == 394 && sizeof(_tagRACELISTREC) == 158);
static_assert(sizeof(_tagRACECODEREC) == 12 && sizeof(_tagRACENAMEREC) == 33);
static_assert(sizeof(_tagSPDENMA) == 15429 && sizeof(_tagDENMATNREC) == 136);

struct _tagRESULTROWREC {
    char bytes[qvrec::resultrowrec::kSize];
};
struct _tagHORSECONDREC {
    char bytes[qvrec::horsecondrec::kSize];
};
struct _tagSIRECONDREC {
    char bytes[qvrec::sirecondrec::kSize];
};
struct _tagJOCKEYCONDREC {
    char bytes[qvrec::jockeycondrec::kSize];
};
struct _tagSTABLECONDREC {
    char bytes[qvrec::stablecondrec::kSize];
};
struct _tagRESULTCONDREC {
    char bytes[qvrec::resultcondrec::kSize];
};
static_assert(sizeof(_tagRESULTROWREC) == 724 && sizeof(_tagHORSECONDREC) == 264);
static_assert(sizeof(_tagSIRECONDREC) == 220 && sizeof(_tagJOCKEYCONDREC) == 136);
static_assert(sizeof(_tagSTABLECONDREC) == 132 && sizeof(_tagRESULTCONDREC) == 320);

#endif
