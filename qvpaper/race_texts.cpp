// The texts the pages print for a race, a runner and a past run, shared by both
// layouts: names, classes, conditions, courses, marks, the class names of past
// runs and the training lines.
#include "qvpaper/race_texts.h"

#include "qvpaper/engine.h"

#include "qvbase/qvbase.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace qv::paper {

namespace {

using rd = rec::racedrec;
using dh = rec::racedhrec;
using rh = rec::racerhrec;
using od = rec::oddsrec;

// Linear search, which is enough for the short literal code lists passed by sire_mark and
// horse_mark.
bool one_of(int v, std::initializer_list<int> vs) { return std::find(vs.begin(), vs.end(), v) != vs.end(); }

// Looks up a code that is already a number, where code_name takes the field's characters. A
// nonzero return from the lookup becomes an empty string, so callers can append the result without
// a check.
std::string code_name_of(int table, int code)
{
    char name[64] = {};
    if (get_ncode2val(table, code, name, sizeof name) != 0)
        return {};
    return name;
}

// The age code: NSEIGEN as 0 to 9 and "A" to "Z" as 10 to 35; -1 otherwise.
int age_code(char c)
{
    // The digits and letters form one run of indexes, so that class_text can use the result
    // directly in its tables: '9' gives 9, 'A' gives 10, 'C' gives 12. The -1 must be tested
    // before indexing.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// ---- Code tables ---------------------------------------------------------------------

std::string code_name(int table, std::string_view field)
{
    char name[64] = {};
    // The view carries no terminating NUL, since it points into the middle of a record. The copy
    // supplies one for the C-style lookup.
    std::string f(field);
    if (get_ccode2val(table, f.c_str(), name, sizeof name) != 0)
        return {};
    return name;
}

// Table 5 holds the racecourse names. It also serves the record blocks, and stable_centre as its
// fallback.
std::string place_name(ConstRecord race_code) { return code_name(5, race_code.bytes(RaceCode::PLACE)); }

// ---- The race ----------------------------------------------------------------------------

std::string race_name(ConstRecord card)
{
    // The first byte alone decides: a TOKU15 that starts with a blank counts as absent, and the
    // name is then built from the age limit and class.
    if (card.byte(rd::TOKU15) != ' ')
        return card.text(rd::TOKU15);
    struct Names {
        char code;
        const char *before, *after; // up to 2000, after 2000
    };
    // Each row pairs one NSEIGEN character with its two wordings. The later wording is one year
    // lower throughout, because Japanese racing counts a horse's age one year lower from 2001 on.
    static const Names names[] = {
        {'0', "サラ障害", "サラ障害"},
        {'1', "サラ３歳", "サラ２歳"},
        {'2', "サラ４歳", "サラ３歳"},
        {'3', "サラ４歳以上", "サラ３歳以上"},
        {'4', "サラ５歳以上", "サラ４歳以上"},
        {'5', "アラブ３歳", "アラブ２歳"},
        {'6', "アラブ４歳", "アラブ３歳"},
        {'7', "アラブ４歳以上", "アラブ３歳以上"},
        {'8', "サラ障害４歳以上", "サラ障害３歳以上"},
        {'9', "サラ障害５歳以上", "サラ障害４歳以上"},
        {'A', "アラブ５歳以上", "アラブ４歳以上"},
        {'B', "サラ５歳", "サラ４歳"},
        {'C', "アラブ５歳", "アラブ４歳"},
    };
    // The year 2000 itself still takes the older wording. class_text makes the same test, and the
    // two must agree or one page would show two different ages for the same race.
    bool after = card.number(rd::NE) > 2000;
    // Stays in place when no row matches NSEIGEN; a suffix for JYOKEN1 is still added to it.
    std::string name = "不明";
    for (const Names &n : names)
        if (n.code == card.byte(rd::NSEIGEN))
            name = after ? n.after : n.before;
    int v = card.number(rd::JYOKEN1);
    if (v == 1)
        name += "新馬";
    else if (v == 2)
        name += "未出走";
    return name;
}

std::string grade_text(ConstRecord card)
{
    switch (card.byte(rd::GRADE)) {
    case '0': return "(ＧⅠ)";
    case '1': return "(ＧⅡ)";
    case '2': return "(ＧⅢ)";
    case '3': return "(ＪＧⅠ)";
    case '4': return "(ＪＧⅡ)";
    case '5': return "(ＪＧⅢ)";
    default: return {};
    }
}

std::string class_text(ConstRecord card)
{
    // Stands in for a blank JYONS: the age code is the index and the character found is the band
    // for the switch below. NSEIGEN '3' gives index 3 and so band '5'. The string has 21
    // characters, so age codes 0 to 20 are covered; the "- 1" in the bound keeps its terminating
    // NUL from being taken as a band.
    static const char kBandOfAge[] = "501560155015601556522";
    char band = card.byte(rd::JYONS);
    int age = age_code(card.byte(rd::NSEIGEN));
    if (band == ' ' && age >= 0 && age < static_cast<int>(sizeof kBandOfAge) - 1)
        band = kBandOfAge[age];
    // Neither JYONS nor the age code gave a band, so the race has no class text, not even for a
    // JYOKEN1 below 1000.
    if (band == ' ')
        return {};
    bool after = card.number(rd::NE) > 2000;
    int v = card.number(rd::JYOKEN1);
    // Below 1000 JYOKEN1 is a class code, from 1000 up an amount of money. The class-code branch
    // takes its age text from the age code and does not look at which band was found.
    if (v < 1000) {
        // Both tables are indexed by the age code 0 to 12 and must keep the same order and length,
        // as one bounds check serves them both.
        static const char *const before_texts[] = {"障害",     "３歳", "４歳",     "４歳以上",     "５歳以上",
                                                   "３歳",     "４歳", "４歳以上", "障害４歳以上", "障害５歳以上",
                                                   "５歳以上", "５歳", "５歳"};
        static const char *const after_texts[] = {"障害",     "２歳", "３歳",     "３歳以上",     "４歳以上",
                                                  "２歳",     "３歳", "３歳以上", "障害３歳以上", "障害４歳以上",
                                                  "４歳以上", "４歳", "４歳"};
        // An age code outside 0 to 12 leaves the age part empty, and the class name then stands
        // alone.
        std::string text = age >= 0 && age <= 12 ? (after ? after_texts : before_texts)[age] : "";
        return text + (v == 4 ? std::string("オープン") : code_name_of(4, v));
    }
    // The amount is in thousands of yen, so a tenth of it is in 万. The bands with several age
    // groups allow the older ones two and three times as much: 5000 gives 500万, 1000万 and 1500万.
    std::string m = format("%d万", v / 10), m2 = format("%d万", 2 * v / 10), m3 = format("%d万", 3 * v / 10);
    // These pointers are valid only while m, m2 and m3 live unchanged, so the strings need names
    // of their own instead of being temporaries.
    const char *m_ = m.c_str(), *m2_ = m2.c_str(), *m3_ = m3.c_str();
    // The number of %s in each text must match the arguments after it, in both wordings. Bands '3'
    // and '4' name three age groups, '7' and '8' two, the others one; an unlisted band gives an
    // empty text.
    switch (band) {
    case '0': return format(after ? "２歳%s以下" : "３歳%s以下", m_);
    case '1': return format(after ? "３歳%s以下" : "４歳%s以下", m_);
    case '2': return format(after ? "４歳%s以下" : "５歳%s以下", m_);
    case '3': return format(after ? "３歳%s・４歳%s・５歳以上%s以下" : "４歳%s・５歳%s・６歳以上%s以下", m_, m2_, m3_);
    case '4': return format(after ? "４歳%s・５歳%s・６歳以上%s以下" : "５歳%s・６歳%s・７歳以上%s以下", m_, m2_, m3_);
    case '5': return format(after ? "３歳以上%s以下" : "４歳以上%s以下", m_);
    case '6': return format(after ? "４歳以上%s以下" : "５歳以上%s以下", m_);
    case '7': return format(after ? "３歳%s・４歳以上%s以下" : "４歳%s・５歳以上%s以下", m_, m2_);
    case '8': return format(after ? "４歳%s・５歳以上%s以下" : "５歳%s・６歳以上%s以下", m_, m2_);
    default: return {};
    }
}

std::string conditions_text(ConstRecord card)
{
    std::string designation;
    switch (card.number(rd::JYOHUK2)) {
    case 1: designation = "(指定)"; break;
    case 2: designation = "(特指)"; break;
    case 3: designation = "[指定]"; break;
    case 4: designation = "(指)"; break;
    default: break;
    }
    // The separating blanks are written even when a part is empty, so a race without a designation
    // has two blanks in a row after the class.
    return class_text(card) + " " + designation + " " + code_name(1, card.bytes(rd::JYOHUK1)) + " " +
           card.text(rd::BEBAHN);
}

// Appends four independent parts, and a code outside its range adds nothing. SHIBADA '1', COURSE
// '0', UTISOTO '1' and USA '0' give "芝", "A", "外" and "右".
std::string course_text(ConstRecord card)
{
    std::string text;
    switch (card.byte(rd::SHIBADA)) {
    case '0': text += "ダ"; break;
    case '1': text += "芝"; break;
    default: break;
    }
    static const char *const courses[] = {"A", "B", "C", "D", "A1", "A2"};
    char c = card.byte(rd::COURSE);
    // The range test is what keeps the index inside the array; it has to change together with the
    // number of entries. The same holds for the two tables below.
    if (c >= '0' && c <= '5')
        text += courses[c - '0'];
    static const char *const sides[] = {"内", "外", "外→内", "襷", "大障害", "内２周", "内→外"};
    c = card.byte(rd::UTISOTO);
    if (c >= '0' && c <= '6')
        text += sides[c - '0'];
    static const char *const turns[] = {"右", "左", "直線"};
    c = card.byte(rd::USA);
    if (c >= '0' && c <= '2')
        text += turns[c - '0'];
    return text;
}

std::string header_text(ConstRecord card, int page)
{
    // The year comes from the card's NE, while month, day, place and race number come from the
    // race code inside the card.
    ConstRecord code = card.inner<RaceCode>(rd::RACECD);
    // The c_str() pointers come from temporaries that live to the end of the full expression,
    // which is long enough for format to read them.
    std::string date = format("%d年%s月%s日", card.number(rd::NE), number_text(code.number(RaceCode::MONTH)).c_str(),
                              number_text(code.number(RaceCode::DAY)).c_str());
    std::string meeting =
        format("%s回%s第%s日%sレース", number_text(card.number(rd::KAI)).c_str(), place_name(code).c_str(),
               number_text(card.number(rd::KAISAI)).c_str(), number_text(code.number(RaceCode::RACE)).c_str());
    return format("%s %s %s  %s頁", date.c_str(), meeting.c_str(), race_name(card).c_str(), number_text(page).c_str());
}

std::string meeting_text(ConstRecord card)
{
    return number_text(card.number(rd::KAI)) + place_name(card.inner<RaceCode>(rd::RACECD)) +
           circled_text(card.number(rd::KAISAI));
}

std::string time_text(std::string_view digits)
{
    std::string d(digits);
    // Makes the copy exactly as long as the runtime record, so the field reads below stay inside
    // it whatever length was passed. The record view points into d, which must therefore outlive
    // it. "1345" gives " 1.34.5".
    d.resize(rec::runtime::kSize, ' ');
    ConstRecord t(d.data());
    return format("%2d.%02d.%d", t.number(rec::runtime::MINUTES), t.number(rec::runtime::SECONDS),
                  t.number(rec::runtime::TENTHS));
}

std::string weight_text(int tenths)
{
    // 550 gives "55" and 565 gives "56.5".
    return tenths % 10 == 0 ? format("%2d", tenths / 10) : format("%2d.%d", tenths / 10, tenths % 10);
}

std::string record_date(int date)
{
    // Splits the decimal digits of the date: 20010408 gives year 2001, month 4 and day 8.
    return format("%4d.%s.%s", date / 10000, number_text(date / 100 % 100).c_str(), number_text(date % 100).c_str());
}

namespace {

// Names the card fields of one record block, so that blank and lines_of can serve the race record,
// the course record and the base time alike.
struct RecordFields {
    Field date, time, horse, weight, jockey, place;
};
constexpr RecordFields kRaceRecord{rd::RRNEGAHI, rd::RRTIME, rd::RRKBAMEI, rd::RRKINRYO, rd::RRKISYU, rd::RRBASYOCD};
constexpr RecordFields kCourseRecord{rd::KRNEGAHI, rd::KRTIME, rd::KRKBAMEI, rd::KRKINRYO, rd::KRKISYU, rd::KRBASYOCD};
// The base time has no racecourse field. Its place stays empty, and lines_of tests the width
// before reading it.
constexpr RecordFields kBaseTime{rd::CRNEGAHI, rd::CRTIME, rd::CRKBAMEI, rd::CRKINRYO, rd::CRKISYU, {}};

// True when the fields from the date to the jockey are all blank.
bool blank(ConstRecord card, const RecordFields &f)
{
    return card.blank(f.date) && card.blank(f.time) && card.blank(f.horse) && card.blank(f.weight) &&
           card.blank(f.jockey);
}

// Fills every line except the label, which the caller adds. The time always comes out non-empty,
// so a caller must rule out a missing block before this call, or RecordLines::empty() would be
// false for it.
RecordLines lines_of(ConstRecord card, const RecordFields &f)
{
    RecordLines l;
    l.time = time_text(card.bytes(f.time));
    l.horse = card.text(f.horse);
    l.weight = weight_text(card.number(f.weight));
    l.jockey = card.text(f.jockey);
    if (f.place.width)
        l.place = code_name(5, card.bytes(f.place));
    l.date = record_date(card.number(f.date));
    return l;
}

} // namespace

RecordLines race_record(ConstRecord card)
{
    std::string_view rr = card.bytes(rd::RRNEGAHI);
    // Only grade '0' can show a race record, and only when its date is neither blank nor zeros. A
    // race of that grade without one falls back to the course record.
    bool race = card.byte(rd::GRADE) == '0' && !card.blank(rd::RRNEGAHI) && rr != "00000000";
    const RecordFields &f = race ? kRaceRecord : kCourseRecord;
    // Checks the group that was chosen. This matters for the course record, whose date has not
    // been looked at yet; the default result reports empty().
    if (blank(card, f) || card.bytes(f.date) == "00000000")
        return {};
    RecordLines l = lines_of(card, f);
    l.label = race ? "レースレコード" : "ＪＲＡレコード";
    return l;
}

RecordLines base_time(ConstRecord card)
{
    // A base time without its date (stored as zeros) is no base time either.
    if (blank(card, kBaseTime) || card.bytes(rd::CRNEGAHI) == "00000000")
        return {};
    RecordLines l = lines_of(card, kBaseTime);
    // The flag changes only the label. Any value other than '0' and '2' is labelled as a record.
    char flag = card.byte(rd::CRECFLG);
    l.label = flag == '0' ? "基準タイム" : flag == '2' ? "参考タイム" : "レコード";
    return l;
}

// ---- A runner ------------------------------------------------------------------------------

std::string region_mark(int race_place, ConstRecord runner)
{
    // First settles where the runner comes from, then decides whether that is worth a mark at this
    // racecourse. RTMKMM has priority, and KYSYOZOK is read only when RTMKMM names no centre and
    // the field holds digits.
    enum Origin { none, west, east, local, foreign } origin = none;
    char centre = runner.byte(dh::RTMKMM);
    if (centre == '1')
        origin = west;
    else if (centre == '2' || centre == '3')
        origin = east;
    else if (runner.digits(dh::KYSYOZOK)) {
        int v = runner.number(dh::KYSYOZOK);
        // The order of the tests matters: 50 and 51 to 53 are taken out first, so the third test
        // means 10 to 49, 54 and 55. The values 56 to 59 and those above 74 match nothing and give
        // no mark.
        if (v <= 3 || v == 50)
            origin = west;
        else if (v <= 9 || (v >= 51 && v <= 53))
            origin = east;
        else if (v <= 49 || v == 54 || v == 55)
            origin = local;
        else if (v >= 60 && v <= 74)
            origin = foreign;
    }
    // East and west runners are marked only when they are away: an east runner at places 0 to 3, a
    // west runner at places 4 and up. Local and foreign runners are marked at every racecourse.
    if (race_place >= 0 && race_place <= 3 && origin == east)
        return "関東";
    if (race_place >= 4 && origin == west)
        return "関西";
    if (origin == local)
        return "地方";
    if (origin == foreign)
        return "外国";
    return {};
}

std::string_view prediction_mark(ConstRecord runner)
{
    switch (runner.byte(dh::BYOSO)) {
    case '0': return "◎";
    case '1': return "○";
    case '2': return "▲";
    case '3': return "△";
    case '4': return "×";
    case '9': return "消";
    // Covers the codes '5' to '8' as well as a blank.
    default: return "－";
    }
}

// Independent of horse_mark, although both take the same code: 7 puts "父" before the sire and also
// has a mark of its own, while 3 and 17 have only the "父".
bool sire_mark(int v) { return one_of(v, {3, 7, 8, 9, 12, 17, 19, 20, 23, 25, 27}); }

std::string_view aptitude_text(char tkyo)
{
    switch (tkyo) {
    case '1': return "短";
    case '2': return "中";
    case '3': return "長";
    default: return {};
    }
}

std::string_view sex_text(char seibet)
{
    switch (seibet) {
    case '0': return "牡";
    case '1': return "牝";
    case '2': return "セン";
    default: return "　";
    }
}

// The groups do not overlap, so their order is free. Codes in none of them, such as 0, 3 or 13,
// return an empty text, which means no mark. The views refer to string literals and stay valid
// after the return.
HorseMark horse_mark(int v)
{
    if (v == 1 || v == 7)
        return {"抽", "○"};
    if (v == 2)
        return {"抽", "□"};
    if (one_of(v, {4, 8, 18, 19}))
        return {"市", "○"};
    if (v == 5 || (v >= 9 && v <= 12))
        return {"地", "○"};
    if (one_of(v, {6, 16, 20}))
        return {"外", "○"};
    if (v >= 21 && v <= 25)
        return {"地", "□"};
    if (v == 26 || v == 27)
        return {"外", "□"};
    return {};
}

std::string stable_centre(ConstRecord runner)
{
    // Tells '2' and '3' apart, which region_mark treats as one origin.
    switch (runner.byte(dh::RTMKMM)) {
    case '1': return "栗東";
    case '2': return "美南";
    case '3': return "美北";
    default: return code_name(5, runner.bytes(dh::KYSYOZOK));
    }
}

std::string win_odds_text(ConstRecord odds, int row)
{
    // Rows count from 1 and the odds cells from 0, hence the row - 1 below. Row 0 or a row past
    // the last cell gives an empty text instead of a read outside the record.
    if (row < 1 || row > od::kHorses)
        return {};
    ConstRecord cell = odds.inner<od::shorttext>(od::TAN, row - 1);
    // The first byte alone shows whether the cell holds a number. '-' is what a blank odds record
    // has in every cell, so a race without predicted odds prints nothing here.
    char c = cell.byte(od::shorttext::TEXT);
    if (c == '*')
        return "☆";
    if (c == '-' || c == '/' || c == ' ')
        return {};
    // The cell counts tenths: 35 gives " 3.5".
    return format("%4.1f", cell.number(od::shorttext::TEXT) / 10.0);
}

long long prize_money(ConstRecord horse)
{
    using hr = rec::qvbumarec;
    // The amount's digits stand in SYOKIN and go on in SYOKIN3.
    long long v = 0;
    // Runs through both fields as one string of digits, so SYOKIN must come first: 12 followed by
    // 34 gives 1234. Blanks and other characters are skipped without adding a zero. Ten digits can
    // exceed a 32-bit int, hence the long long.
    for (Field f : {hr::SYOKIN, hr::SYOKIN3})
        for (char ch : horse.bytes(f))
            if (ch >= '0' && ch <= '9')
                v = v * 10 + (ch - '0');
    return v;
}

// ---- Statistics ----------------------------------------------------------------------------

namespace {

std::string rest_of_counts(int a, int b, int c)
{
    // Starts with a dash because the first count is placed before it by the caller, either as a
    // string of its own or joined on in style_line.
    return "－" + number_text(a) + "－" + number_text(b) + "－" + number_text(c);
}

} // namespace

CountLine course_line(const RaceData &data, int row, int category)
{
    ConstRecord card = data.race();
    char direction = card.byte(rd::USA);
    // Finds this race's category. On turf an unknown direction gives -1, which matches no line.
    // Every surface other than '1' is treated as dirt, where '0' is 3 and any other direction 4.
    // The result is never 5, so the line for same surface and distance is never marked.
    int mine = card.byte(rd::SHIBADA) == '1' ? (direction == '0'   ? 0
                                                : direction == '1' ? 1
                                                : direction == '2' ? 2
                                                                   : -1)
                                             : (direction == '0' ? 3 : 4);
    // The last index is the finishing order: 0 for first, up to 3 for fourth or lower.
    return {number_text(data.course_count(row, category, 0)),
            rest_of_counts(data.course_count(row, category, 1), data.course_count(row, category, 2),
                           data.course_count(row, category, 3)),
            category == mine};
}

CountLine place_line(const RaceData &data, int row, int place)
{
    int mine = data.race().inner<RaceCode>(rd::RACECD).number(RaceCode::PLACE);
    return {number_text(data.place_count(row, place, 0)),
            rest_of_counts(data.place_count(row, place, 1), data.place_count(row, place, 2),
                           data.place_count(row, place, 3)),
            place == mine};
}

std::string style_line(const RaceData &data, int row)
{
    // style_count takes 0 to 3 here, one less than the numbers running_style returns.
    return number_text(data.style_count(row, 0)) +
           rest_of_counts(data.style_count(row, 1), data.style_count(row, 2), data.style_count(row, 3));
}

// ---- A past run ---------------------------------------------------------------------------

std::string run_place(ConstRecord run)
{
    ConstRecord code = run.inner<RaceCode>(rh::RACECD);
    int place = code.number(RaceCode::PLACE);
    // Only the central racecourses have a short name. Three further codes have fixed texts, and
    // the rest take their full name from the code table.
    if (place >= 0 && place <= 9)
        return std::string(qv::venue_short_name(place));
    if (place == 75)
        return "シン";
    if (place == 76)
        return "スウ";
    if (place == 77)
        return "スペ";
    return place_name(code);
}

std::string run_course_text(ConstRecord run)
{
    std::string text;
    char c = run.byte(rh::SHIBADA);
    text += c == '0' ? "ダ" : c == '1' ? "芝" : "";
    c = run.byte(rh::COURSE);
    // Codes '4' and '5' print the same letter as '0', so the cell keeps one character where
    // course_text writes "A1" or "A2".
    static const char *const courses[] = {"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ａ", "Ａ"};
    if (c >= '0' && c <= '5')
        text += courses[c - '0'];
    else if (c == ' ')
        text += "  ";
    static const char *const sides[] = {"内", "外", "外内", "襷", "大障", "内２", "内外"};
    c = run.byte(rh::UTISOTO);
    if (c >= '0' && c <= '6')
        text += sides[c - '0'];
    return text;
}

std::string class_name(int v, bool cell)
{
    struct Name {
        int v;
        const char *name;
    };
    // Values not listed, such as 10 or 93, give an empty name. run_race_name handles 93 and 94
    // itself before it calls here.
    static const Name names[] = {
        {0, "未受"},    {1, "新馬"},         {2, "未出走"},  {3, "未勝利"},    {4, "オープン"},  {5, "オープン,牝"},
        {6, "指定馬"},  {7, "勝入オープン"}, {8, "牝馬"},    {9, "OP,牝,A混"}, {11, "Ａ１"},     {12, "Ａ２"},
        {13, "Ａ３"},   {14, "Ａ４"},        {21, "Ｂ１"},   {22, "Ｂ２"},     {23, "Ｂ３"},     {24, "Ｂ４"},
        {31, "Ｃ１"},   {32, "Ｃ２"},        {33, "Ｃ３"},   {34, "Ｃ４"},     {41, "Ｄ１"},     {42, "Ｄ２"},
        {43, "Ｄ３"},   {44, "Ｄ４"},        {47, "Ａ１"},   {48, "Ａ２"},     {49, "Ａ３"},     {50, "Ａ４"},
        {51, "Ｂ１"},   {52, "Ｂ２"},        {53, "Ｃ１"},   {54, "Ｃ２"},     {55, "Ｄ１"},     {56, "Ｄ２"},
        {57, "Ｄ３"},   {59, "未出"},        {60, "未勝"},   {61, "新馬"},     {62, "オープン"}, {65, "Ａ"},
        {66, "Ｂ"},     {67, "Ｃ"},          {68, "Ｄ"},     {69, "ＡＢ"},     {70, "ＢＣ"},     {71, "ＣＤ"},
        {72, "Ａ２下"}, {73, "Ａ３下"},      {74, "Ａ４下"}, {75, "Ｂ２下"},   {76, "Ｃ２下"},   {77, "Ｄ２下"},
        {78, "Ｂ１２"}, {79, "Ｃ１２"},      {80, "Ｄ１２"}, {81, "Ｄ２３"},   {82, "Ｂ下"},     {83, "Ｃ下"},
        {84, "Ｄ下"},   {85, "Ａ４Ｂ"},      {86, "Ｂ２Ｃ"}, {87, "Ｃ２Ｄ"},   {88, "３歳"},     {89, "４歳"},
        {90, "能検"},   {91, "Ｃ３"},        {92, "Ｃ４"},   {95, "Ｄ４"},     {96, "未受"},     {97, "ＧⅠ"},
        {98, "ＧⅡ"},    {99, "ＧⅢ"},         {100, "ＧⅣ"},
    };
    std::string name;
    for (const Name &n : names)
        if (n.v == v)
            name = n.name;
    if (!cell)
        return name;
    // Holds views of the characters, so name must not change until the spread text has been built.
    std::vector<std::string_view> chars;
    each_char(name, [&](std::string_view c) { chars.push_back(c); });
    if (chars.size() == 1)
        return "   " + name + "   ";
    // The byte count makes sure that both characters are full-width: 2 + 4 blanks + 2 makes eight
    // bytes. Three such characters get one blank between each, 6 + 2. Four already fill the cell,
    // and mixed or longer names are returned as they are.
    if (chars.size() == 2 && name.size() == 4)
        return std::string(chars[0]) + "    " + std::string(chars[1]);
    if (chars.size() == 3 && name.size() == 6)
        return std::string(chars[0]) + " " + std::string(chars[1]) + " " + std::string(chars[2]);
    return name;
}

std::string run_race_name(ConstRecord run, bool cell)
{
    int v = run.number(rh::JYOKEN1);
    if (!run.blank(rh::TOKU7)) {
        std::string name = run.text(rh::TOKU7);
        // An amount goes behind the name in 万, four wide: 5000 adds " 500". Amounts and grades are
        // added in the cell form only; the compact form has the bare name.
        if (v > 1000 && cell)
            name += format("%4d", v / 10);
        // Code 4 is an open race, so its grade is shown instead of an amount; a blank grade gives
        // "OP" and an unknown one nothing.
        if (v == 4 && cell) {
            switch (run.byte(rh::GRADE)) {
            case ' ': name += "OP"; break;
            case '0': name += "G1"; break;
            case '1': name += "G2"; break;
            case '2': name += "G3"; break;
            case '3': name += "JG1"; break;
            case '4': name += "JG2"; break;
            case '5': name += "JG3"; break;
            default: break;
            }
        }
        return name;
    }
    if (!run.blank(rh::JYOKEN1)) {
        if (v == 93)
            return "調教試験";
        if (v == 94)
            return "能力試験";
        // The tests run from large to small, and each relies on the one before. Above 1000 the
        // tenths are dropped, so 5000 gives 500; from 101 to 1000 they are kept, so 405 gives
        // "40.5万下"; 100 and below are class codes.
        if (v > 1000)
            return format(cell ? "%4d万下" : "%d万下", v / 10);
        if (v > 100)
            return format("%4.1f万下", v / 10.0);
        return class_name(v, cell);
    }
    // With neither name nor class the cell is filled with three full-width blanks.
    return cell ? "　　　" : "";
}

std::string jockey_spread(std::string name)
{
    // The length alone is not enough, since two bytes may also be two single-byte letters;
    // char_len confirms one double-byte character. Both spread forms come out six bytes long, the
    // size of a three-character name, which is left alone.
    if (name.size() == 2 && char_len(name, 0) == 2)
        return "  " + name + "  ";
    if (name.size() == 4 && char_len(name, 0) == 2 && char_len(name, 2) == 2)
        return name.substr(0, 2) + "  " + name.substr(2);
    return name;
}

// Tenths are printed without a point, unlike in weight_text: 550 gives "55" and 565 gives "565".
std::string run_weight(int kinryo) { return format("%d", kinryo % 10 != 0 ? kinryo : kinryo / 10); }

std::string_view run_mark(char yoso)
{
    switch (yoso) {
    case '0': return "◎";
    case '1': return "○";
    case '2': return "▲";
    case '3': return "△";
    case '4': return "×";
    // Unlike prediction_mark, a past run has no text for '9' and no dash for an unmarked horse.
    default: return {};
    }
}

Corner corner(int position)
{
    if (position == 0)
        return {"　", CornerKind::blank};
    // Values above 40 carry the position plus 40: 43 gives a circled 3. The two special codes lie
    // below that, and what remains is printed as a plain number in a box.
    if (position > 40)
        return {circled_text(position - 40), CornerKind::circled};
    if (position == 31)
        return {"落馬", CornerKind::plain};
    if (position == 32)
        return {"中止", CornerKind::plain};
    return {number_text(position), CornerKind::boxed};
}

std::string_view lane_text(char itid4)
{
    switch (itid4) {
    case '0': return "最内";
    case '1': return "内";
    case '2': return "中";
    case '3': return "外";
    case '4': return "大外";
    default: return "　";
    }
}

std::string time_difference(ConstRecord run)
{
    int v = run.number(rh::TIMESA);
    // 998 is a code, not a time, and would otherwise print as 99.8.
    if (v == 998)
        v = 0;
    return format("%3.1f", v / 10.0);
}

// ---- Training lines ------------------------------------------------------------------------

const TrainingFields kRunnerTraining[3] = {
    {dh::TKKFLG1,
     dh::TKKSKYCD1,
     dh::TKNEGAHI1,
     dh::TKBASYO1,
     dh::TKCOURSE1,
     dh::TKBABA1,
     {dh::TK8F1, dh::TK7F1, dh::TK6F1, dh::TK5F1, dh::TK4F1, dh::TK3F1, dh::TK1F1},
     dh::TKNANBU1,
     dh::TKASIRO1,
     dh::TKYAJIR1,
     dh::TKZF1},
    {dh::TKKFLG2,
     dh::TKKSKYCD2,
     dh::TKNEGAHI2,
     dh::TKBASYO2,
     dh::TKCOURSE2,
     dh::TKBABA2,
     {dh::TK8F2, dh::TK7F2, dh::TK6F2, dh::TK5F2, dh::TK4F2, dh::TK3F2, dh::TK1F2},
     dh::TKNANBU2,
     dh::TKASIRO2,
     dh::TKYAJIR2,
     dh::TKZF2},
    {dh::TKKFLG3,
     dh::TKKSKYCD3,
     dh::TKNEGAHI3,
     dh::TKBASYO3,
     dh::TKCOURSE3,
     dh::TKBABA3,
     {dh::TK8F3, dh::TK7F3, dh::TK6F3, dh::TK5F3, dh::TK4F3, dh::TK3F3, dh::TK1F3},
     dh::TKNANBU3,
     dh::TKASIRO3,
     dh::TKYAJIR3,
     dh::TKZF3},
};

// The order inside times matters: run_training_line picks entries by index, with 4, 5 and 6
// standing for TK4F, TK3F and TK1F. The extern declaration in the header gives this const object
// external linkage.
const TrainingFields kRunTraining = {rh::TKKFLG,
                                     rh::TKKSKYCD,
                                     rh::TKNEGAHI,
                                     rh::TKBASYO,
                                     rh::TKCOURSE,
                                     rh::TKBABA,
                                     {rh::TK8F, rh::TK7F, rh::TK6F, rh::TK5F, rh::TK4F, rh::TK3F, rh::TK1F},
                                     rh::TKNANBU,
                                     rh::TKASIRO,
                                     rh::TKYAJIR,
                                     rh::TKZF};

namespace {

std::string training_place(ConstRecord r, const TrainingFields &t)
{
    std::string place = r.text(t.place);
    // Both names begin with the same character, so the general cut below would make them look
    // alike; the second character is used instead.
    if (place == "美北")
        return "北";
    if (place == "美南")
        return "南";
    // Takes at most two bytes without splitting a character, which is one full-width character or
    // up to two single-byte ones.
    return std::string(r.bytes(t.place).substr(0, cp932_prefix(r.bytes(t.place), 2)));
}

// Copies the field as stored, including its blanks, which keep the columns of a training line
// aligned.
std::string bytes_of(ConstRecord r, Field f) { return std::string(r.bytes(f)); }

// The first bytes of a text, cut at a character and padded to width.
std::string padded(std::string_view text, std::size_t width)
{
    // The cut may end a byte early when a double-byte character crosses the limit. The padding
    // then restores the exact width.
    std::string s = cp932_cut(text, width);
    s.resize(width, ' ');
    return s;
}

std::string without_trailing_blanks(std::string s)
{
    // For a string of blanks the search returns npos, and npos + 1 wraps to 0, so the whole string
    // is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

} // namespace

std::string run_training_line(ConstRecord run)
{
    const TrainingFields &t = kRunTraining;
    std::string head = training_place(run, t) + bytes_of(run, t.course) + bytes_of(run, t.going);
    // Any one of the last three times is enough to choose the times form. The free text is printed
    // only when all three are blank.
    if (!run.blank(t.times[4]) || !run.blank(t.times[5]) || !run.blank(t.times[6])) {
        std::string furlong = "      ";
        // Looks from the longest distance down and keeps the first entry with a decimal point, so
        // one time at most precedes the last two. With none found, six blanks hold its place.
        for (int i = 0; i < 5; ++i)
            if (run.bytes(t.times[i]).find('.') != std::string_view::npos) {
                furlong = bytes_of(run, t.times[i]);
                break;
            }
        return head + furlong + bytes_of(run, t.times[5]) + bytes_of(run, t.times[6]);
    }
    return head + padded(run.bytes(t.free), 18);
}

std::string card_training_line(ConstRecord r, const TrainingFields &t)
{
    char k = r.byte(t.kind);
    // Four blanks take the place of the two full-width characters, so the text that follows does
    // not shift.
    std::string kind = k == '0' ? "前回" : k == '1' ? "追切" : "    ";
    std::string date;
    // A blank or zero date adds nothing at all, so the place then moves left. 20010408 begins with
    // "01.", the last two digits of the year.
    if (!r.blank(t.date) && r.bytes(t.date) != "00000000") {
        int d = r.number(t.date);
        date = format("%02d.", d / 10000 % 100) + number_text(d / 100 % 100) + "." + number_text(d % 100);
    }
    std::string line =
        padded(r.bytes(t.rider), 8) + kind + date + training_place(r, t) + bytes_of(r, t.course) + bytes_of(r, t.going);
    // Here the free text wins over the times, the reverse of run_training_line, and it also leaves
    // out nanbu and asiro.
    if (!r.blank(t.free))
        return without_trailing_blanks(line + bytes_of(r, t.free));
    for (const Field &f : t.times)
        line += bytes_of(r, f);
    // Three blanks are as wide as a one-digit number in brackets, which keeps asiro in its column.
    line += r.blank(t.nanbu) ? std::string("   ") : format("(%d)", r.number(t.nanbu));
    line += bytes_of(r, t.asiro);
    return without_trailing_blanks(line);
}

} // namespace qv::paper
