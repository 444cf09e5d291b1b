// The detailed race card: the nested-table rows of the runners, their
// eleven column cells, and the race names and classes of the past runs.
#include "qvdesk/detail_card.h"

#include "qvbase/qvbase.h"
#include "qvbase/records.h"
#include "qvmodel/objects/ZDenma.h"
#include "qvmodel/objects/ZOdds.h"
#include "qvmodel/objects/ZRaceHorse.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

namespace qv::desk::detail {
namespace {

using um = qv::base::rec::qvbumarec;
using rh = qv::base::rec::racerhrec;
using Counts = qv::base::rec::placingcounts<2>;

// Lays out a race card as a nested table, with one line per runner and up to eleven cells in it.
// MakeDetailCardPage hands over the runners through a callback, build_detail_page opens the line
// and the cells, and fill_column passes each cell to a column function that writes through Cell.
// The values come from fixed-width record fields, mostly by way of number_of, and a field that
// cannot be read turns into a zero, blanks or a placeholder. The line spacing is set outside the
// page, so it is put back to 0 on success and on failure alike.
constexpr int kMaxRunners = 28;
constexpr int kColumns = 11;
// Columns 0 to 5 describe the runner. The other five hold past runs, so column 6 shows run 0 and
// column 10 shows run 4.
constexpr int kFixedColumns = 6;

constexpr qv::ColorRef kBlack = qv::rgb(0, 0, 0);
constexpr qv::ColorRef kWhite = qv::rgb(255, 255, 255);
// Used for the table's frames and also as the text colour of the records column when the horse
// record is not older than the race.
constexpr qv::ColorRef kGrey = qv::rgb(204, 204, 204);
constexpr qv::ColorRef kText = kBlack;
constexpr qv::ColorRef kLink = kBlack;
// Indexed by place minus one. The first entry also marks the corner positions that corner_text
// flags.
constexpr qv::ColorRef kPlacing[3] = {qv::rgb(249, 41, 5), qv::rgb(2, 33, 239), qv::rgb(3, 165, 56)};
constexpr qv::ColorRef kCourse = qv::rgb(0, 166, 54);
// Back of a past run that lies 60 days or more from the race in the cell before it.
constexpr qv::ColorRef kLayoff = qv::rgb(255, 255, 192);
constexpr qv::ColorRef kHome = qv::rgb(0, 51, 204);
constexpr qv::ColorRef kAway = qv::rgb(204, 51, 0);

// Frame colours by frame number 0 to 8: text, back.
constexpr std::pair<qv::ColorRef, qv::ColorRef> kFrames[9] = {
    {kWhite, kWhite},
    {kBlack, kWhite},
    {kWhite, kBlack},
    {kWhite, qv::rgb(255, 0, 0)},
    {kWhite, qv::rgb(0, 0, 255)},
    {kBlack, qv::rgb(255, 255, 0)},
    {kBlack, qv::rgb(51, 204, 0)},
    {kBlack, qv::rgb(255, 153, 0)},
    {kBlack, qv::rgb(255, 153, 204)},
};

// Long owner names shown in a short form. None are known yet; the rule
// stays so that one can be added as data.
constexpr std::array<std::pair<std::string_view, std::string_view>, 0> kOwnerShortForms{};

// Fourteen bytes, the same width as the class labels, so that a run without a class keeps the
// columns after it in line.
constexpr const char *kBlank14 = "              ";

// Class table A by condition code 0 to 44 ("" for codes not listed).
constexpr const char *kClassA[45] = {"未          受",
                                     "新          馬",
                                     "未    出    走",
                                     "未    勝    利",
                                     "オ  ー  プ  ン",
                                     "オープン ,　牝",
                                     "指    定    馬",
                                     "勝 入 オープン",
                                     "牝          馬",
                                     "ＯＰ, 牝, Ａ混",
                                     "",
                                     "Ａ          １",
                                     "Ａ          ２",
                                     "Ａ          ３",
                                     "Ａ          ４",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "Ｂ          １",
                                     "Ｂ          ２",
                                     "Ｂ          ３",
                                     "Ｂ          ４",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "Ｃ          １",
                                     "Ｃ          ２",
                                     "Ｃ          ３",
                                     "Ｃ          ４",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "",
                                     "Ｄ          １",
                                     "Ｄ          ２",
                                     "Ｄ          ３",
                                     "Ｄ          ４"};

// Class table B by the negated condition code 0 to 60.
constexpr const char *kClassB[61] = {"",
                                     "Ａ          １",
                                     "Ａ          ２",
                                     "Ａ          ３",
                                     "Ａ          ４",
                                     "Ｂ          １",
                                     "Ｂ          ２",
                                     "Ｃ          １",
                                     "Ｃ          ２",
                                     "Ｄ          １",
                                     "Ｄ          ２",
                                     "Ｄ          ３",
                                     "",
                                     "未          出",
                                     "未          勝",
                                     "新          馬",
                                     "オ  ー  プ  ン",
                                     "",
                                     "",
                                     "      Ａ      ",
                                     "      Ｂ      ",
                                     "      Ｃ      ",
                                     "      Ｄ      ",
                                     "Ａ          Ｂ",
                                     "Ｂ          Ｃ",
                                     "Ｃ          Ｄ",
                                     "Ａ    ２    下",
                                     "Ａ    ３    下",
                                     "Ａ    ４    下",
                                     "Ｂ    ２    下",
                                     "Ｃ    ２    下",
                                     "Ｄ    ２    下",
                                     "Ｂ    １    ２",
                                     "Ｃ    １    ２",
                                     "Ｄ    １    ２",
                                     "Ｄ    ２    ３",
                                     "Ｂ          下",
                                     "Ｃ          下",
                                     "Ｄ          下",
                                     "Ａ    ４    Ｂ",
                                     "Ｂ    ２    Ｃ",
                                     "Ｃ    ２    Ｄ",
                                     "３          歳",
                                     "４          歳",
                                     "能          検",
                                     "Ｃ          ３",
                                     "Ｃ          ４",
                                     "Ｂ          ３",
                                     "Ｂ          ４",
                                     "Ｄ          ４",
                                     "未          受",
                                     "Ｇ          Ⅰ",
                                     "Ｇ          Ⅱ",
                                     "Ｇ          Ⅲ",
                                     "Ｇ          Ⅳ",
                                     "Ｇ          Ⅴ",
                                     "５          歳",
                                     "Ｃ          ５",
                                     "Ｃ          ６",
                                     "",
                                     ""};

// The text cut at a character boundary to at most width bytes and padded
// with blanks to width ("%-w.ws" counting CP932 bytes).
std::string fit(std::string_view text, std::size_t width)
{
    // The cut does not split a double-byte character and can end one byte short, which the padding
    // makes up: three full-width characters at width 5 give two characters and one blank.
    std::string s = qv::cp932_cut(text, width);
    s.append(width - s.size(), ' ');
    return s;
}

std::string trim_right(std::string s)
{
    // A blank byte is never the second byte of a CP932 character, so this cannot cut one in half.
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// A number field that holds a number: blanks around it, an optional sign,
// then digits only. False for a blank field or any other byte.
bool number_of(std::string_view field, int &value)
{
    // On failure value is left as it was. Callers that ignore the result therefore set their
    // variable to the fallback first.
    std::size_t b = field.find_first_not_of(' ');
    if (b == std::string_view::npos)
        return false;
    std::size_t e = field.find_last_not_of(' ');
    std::string_view t = field.substr(b, e - b + 1);
    std::size_t digits = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    // A sign alone fails, and so does a blank between digits: "-7" is read, "-" and "1 2" are not.
    if (digits >= t.size() || !qv::all_digits(t.substr(digits)))
        return false;
    value = qv::to_int(t);
    return true;
}

// A code table's name of a fixed-width code ("" when absent).
std::string code_name(int table, std::string_view code)
{
    char name[64] = {};
    // The field is a view into a record with no terminating null, so it is copied before it goes
    // to the C function.
    std::string field(code);
    if (get_ccode2val(table, field.c_str(), name, sizeof name) != 0)
        return "";
    return name;
}

qv::ColorRef placing_colour(int place) { return place >= 1 && place <= 3 ? kPlacing[place - 1] : kText; }

int place_of(std::string_view racecode)
{
    // A race code starts with two digits of the racecourse, followed by the date as YYYYMMDD:
    // "0520240128" gives place 5 here and 20240128 in date_of. A code too short for the place
    // gives -1.
    return racecode.size() >= 2 ? qv::leading_digits(racecode.substr(0, 2)) : -1;
}

int date_of(std::string_view racecode) { return racecode.size() >= 10 ? qv::leading_digits(racecode.substr(2, 8)) : 0; }

// One column cell being filled: the builder's fonts and the cell's page.
struct Cell {
    PageObject *page;
    const qv::Font *normal;
    const qv::Font *large;
    // The colour of texts put without one of their own. A column can change it once for the rest
    // of its cell, as column_records does.
    qv::ColorRef text = kText;

    void put(const std::string &s, qv::ColorRef colour, const qv::Font *font = nullptr, int link = 0,
             const char *code = nullptr)
    {
        // Without a font the normal one is used. Link 0 with a null code is plain text.
        SetString(page, s.c_str(), colour, font ? font : normal, link, code);
    }
    void put(const std::string &s) { put(s, text); }
    void blank() { put(" ", text); }
    void line() { NewLine(page); }
};

// Holds references to the caller's inputs, so it must not outlive the pass of the runner loop that
// made it.
struct Row {
    const RowInput &in;
    const RaceInput &race;
    std::optional<qv::ConstRecord> horse; // the horse record, when one was read
};

void column_marks(Cell &c, const Row &r)
{
    // Indexed by the runner's mark: 1 to 5 are the tipping marks, 10 is a cancelled runner and the
    // others show a blank.
    static constexpr const char *kMarks[11] = {" ", "  ◎", "  ○", "  ▲", "  △", "  ×", " ", " ", " ", " ", "取消"};
    const ZRaceHorse &h = *r.in.runner;
    c.line();
    c.put("   " + h.rating);
    c.line();
    c.blank();
    c.line();
    c.put(h.mark <= 10 ? kMarks[h.mark] : " ");
    c.line();
    c.blank();
    // Missing and empty odds both become a blank, so the line is never without text.
    c.put(r.in.odds && *r.in.odds ? r.in.odds : " ");
    c.line();
    if (h.blinker)
        c.put("  Ｂ");
    c.line();
}

void column_number(Cell &c, const Row &r, bool frame)
{
    const ZRaceHorse &h = *r.in.runner;
    // Both number cells take the colours of the frame, also the one that shows the horse number. A
    // frame number above 8 uses entry 0, white on white.
    const auto &[fore, back] = kFrames[h.waku <= 8 ? h.waku : 0];
    c.line();
    c.blank();
    ResetPageBkColor(c.page, back);
    c.line();
    c.blank();
    c.put(qv::format("%2d ", frame ? h.waku : h.umaban), fore, c.large);
    c.line();
}

void column_horse(Cell &c, const Row &r)
{
    const ZRaceHorse &h = *r.in.runner;
    // Without a horse record only the name and code from the card are shown, in the plain link
    // colour, as the home rule below is not applied.
    if (!r.horse) {
        c.line();
        c.blank();
        c.line();
        c.blank();
        c.put(h.horsename, kLink, c.large, 1, h.horsecode.c_str());
        c.line();
        return;
    }
    const qv::ConstRecord u = *r.horse;
    c.line();
    c.blank();
    const std::string sire = u.text(um::FNAME);
    const std::string sirecode = u.text(um::SYUBOCD);
    c.put(sire, kLink, nullptr, 3, sirecode.c_str());
    c.put("　");
    c.put(h.seirei + "歳 " + code_name(2, u.bytes(um::KEIROCD)));
    c.blank();

    c.line();
    c.blank();
    const int place = place_of(r.race.racecode);
    const bool central_west = place >= 4 && place <= 9;
    // Centre 1 is at home at the places outside 4 to 9, and the other centres at places 4 to 9. At
    // place 5 a runner of centre 1 gets kAway and one of centre 2 gets kHome; at place 10 it is
    // the other way round.
    const bool home = h.centre == 1 ? !central_west : central_west;
    const std::string code = u.text(um::UMACD);
    c.put(code_name(3, u.bytes(um::UMAKICD)) + h.horsename, home ? kHome : kAway, c.large, 1, code.c_str());
    c.blank();

    for (qv::Field f : {um::MNAME, um::MFNAME}) {
        c.line();
        c.blank();
        c.put(u.text(f));
        c.blank();
    }

    c.line();
    c.blank();
    // The first byte decides: BBANUSI is shown when it starts with something other than a blank,
    // otherwise BANUSI.
    std::string owner = u.byte(um::BBANUSI) != ' ' ? u.text(um::BBANUSI) : u.text(um::BANUSI);
    for (const auto &[name, short_form] : kOwnerShortForms)
        if (owner == name)
            owner = short_form;
    c.put(owner);
    c.put("　");
    c.put(u.text(um::BSEISAN));
    c.blank();
    c.line();
}

std::string counts_text(const char *label, std::optional<qv::ConstRecord> u, qv::Field f)
{
    // The zeros stand when there is no horse record, so the line keeps its shape: " 0- 0- 0- 0"
    // after the label.
    int n[4] = {};
    if (u) {
        const qv::ConstRecord counts = u->inner<Counts>(f);
        const qv::Field parts[4] = {Counts::FIRST, Counts::SECOND, Counts::THIRD, Counts::OTHER};
        for (int i = 0; i < 4; ++i)
            if (!number_of(counts.bytes(parts[i]), n[i]) || n[i] < 0)
                n[i] = 0;
    }
    return qv::format("%s：%2d-%2d-%2d-%2d", label, n[0], n[1], n[2], n[3]);
}

void column_records(Cell &c, const Row &r)
{
    if (r.horse) {
        int made = 0;
        // A record dated on the race day or later turns the whole cell grey: 20240128 against a
        // race of that day does. An unreadable date leaves the text black.
        if (number_of(r.horse->bytes(um::MKDATE), made) && made >= date_of(r.race.racecode))
            c.text = kGrey;
    }
    c.line();
    c.blank();
    const std::pair<const char *, qv::Field> lines[4] = {
        {"芝右", um::SRTOTAL}, {"芝左", um::SLTOTAL}, {"ダ右", um::DRTOTAL}, {"ダ左", um::DLTOTAL}};
    // Without a horse record the texts stand alone, no blank after them.
    const bool record = r.horse.has_value();
    // With a record each line closes itself with a blank and a line break. Without one the break
    // comes before the next line instead, and the one after the loop closes the last, so the
    // number of lines is the same in both cases.
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (!record)
                c.line();
            c.blank();
        }
        c.put(counts_text(lines[i].first, r.horse, lines[i].second));
        if (record) {
            c.blank();
            c.line();
        }
    }
    if (!record)
        c.line();
    SetLineHorzLine(c.page);
    c.line();
    c.blank();
    int s[4] = {};
    if (r.horse) {
        const qv::Field styles[4] = {um::TNIGE, um::TSENKO, um::TSASI, um::TOIKOM};
        for (int i = 0; i < 4; ++i)
            if (!number_of(r.horse->bytes(styles[i]), s[i]) || s[i] < 0)
                s[i] = 0;
    }
    c.put(qv::format("脚質：%2d-%2d-%2d-%2d", s[0], s[1], s[2], s[3]));
    if (record)
        c.blank();
    c.line();
}

void column_jockey(Cell &c, const Row &r)
{
    const ZRaceHorse &h = *r.in.runner;
    c.line();
    c.blank();
    c.blank();
    c.blank();
    c.line();
    c.blank();
    c.put(h.jockeyshort, kLink, nullptr, 2, h.jockeycode.c_str());
    if (h.jockeymark == 1)
        c.put("*");
    c.blank();
    c.line();
    c.blank();
    // The weight is kept in tenths, so 550 shows as 55.0.
    c.put(qv::format("%2.1f", h.kinryo / 10.0), c.text, c.large);
    c.blank();
    c.line();
    c.blank();
    c.put(h.stablename, kLink, nullptr, 10, h.stablecode.c_str());
    c.blank();
    c.line();
    c.blank();
    static constexpr const char *kCentres[4] = {"", "[栗東]", "[美浦南]", "[美浦北]"};
    // Centre 0 and any number above 3 show no centre name.
    c.put(h.centre <= 3 ? kCentres[h.centre] : "");
    c.blank();
    c.line();
}

std::string meeting_text(const qv::ConstRecord run, int place)
{
    // Zero stands for a field that cannot be read and falls under the blank cases below.
    int kai = 0, day = 0;
    number_of(run.bytes(rh::KAI), kai);
    number_of(run.bytes(rh::KAISAI), day);
    const std::string code = run.text(rh::RACECD);
    // The meeting number appears only for places up to 9 and only from 1 to 9. Otherwise one blank
    // takes its place, so the name after it does not shift.
    const std::string kai_text = place > 9 || kai <= 0 || kai > 9 ? " " : std::to_string(kai);
    const std::string day_text = day <= 0 || day > 9 ? " " : std::to_string(day);
    return kai_text + code_name(5, std::string_view(code).substr(0, std::min<std::size_t>(2, code.size()))) + day_text +
           " ";
}

std::string course_text(const qv::ConstRecord run)
{
    int distance = 0;
    number_of(run.bytes(rh::KYORI), distance);
    const char surface = run.byte(rh::SHIBADA);
    // A jump race, or a run with no surface, shows just the distance and the jump sign, without
    // side or course.
    if (run.byte(rh::HIRSYO) == '1' || surface == ' ')
        return qv::format("%4d障", distance);
    // Only '0' is dirt; any other byte that gets here is turf. Distance 1600 with surface '1',
    // side '1' and course '4' gives 1600, turf, outer and A1.
    std::string s = qv::format("%4d%s", distance, surface == '0' ? "ダ" : "芝");
    const char side = run.byte(rh::UTISOTO);
    s += side == '0' ? "内" : side == '1' ? "外" : "　";
    static constexpr const char *kCourses[6] = {"Ａ", "Ｂ", "Ｃ", "Ｄ", "A1", "A2"};
    const char course = run.byte(rh::COURSE);
    // An unknown course becomes a full-width blank, as wide as the course names.
    s += course >= '0' && course <= '5' ? kCourses[course - '0'] : "　";
    return s + " ";
}

std::string tenths_text(std::string_view field, const char *form, const char *blank)
{
    int v = 0;
    // The form must hold exactly one floating-point conversion. "570" with "%4.1f  " gives "57.0
    // ", and an unreadable field gives the blank text unchanged.
    if (!number_of(field, v))
        return blank;
    return qv::format(form, v / 10.0);
}

std::string three_furlongs(std::string_view field)
{
    int v = 0;
    // Zero counts as no time, as does an unreadable field. "345" gives "34.5".
    if (!number_of(field, v) || v == 0)
        return "----";
    return qv::format("%4.1f", v / 10.0);
}

std::string opponent_text(const qv::ConstRecord run, int place)
{
    int m = 0;
    // The value 998 is not shown as a margin; like an unreadable field it becomes 0.0.
    if (!number_of(run.bytes(rh::TIMESA), m) || m == 998)
        m = 0;
    // fit is used here for its cut to 16 bytes between characters. Its padding is taken off again
    // so that the margin stands next to the name.
    std::string name = trim_right(fit(run.text(rh::BM1OR2), 16));
    // Here place is the finishing position, not the racecourse. A winner has the margin before the
    // name, the others after it: TIMESA 3 gives "0.3" in front for place 1 and behind for place 4.
    std::string s = place == 1 ? qv::format("%3.1f", m / 10.0) + name + " " : name + qv::format("%3.1f ", m / 10.0);
    // A name of 16 bytes with a three-character margin makes 20 bytes, and the cut to 19 then
    // drops only the closing blank.
    return fit(s, 19);
}

std::string weight_text(const qv::ConstRecord run)
{
    int weight = 0;
    // All the forms returned for a weight of up to three digits are nine bytes wide, this blank
    // one included, so the text after them stays in line.
    if (!number_of(run.bytes(rh::BATAI), weight))
        return "         ";
    const std::string change = run.text(rh::ZOUGEN);
    int delta = 0;
    std::string_view z = run.bytes(rh::ZOUGEN);
    // No change, "000" and an unreadable change all show the weight alone. delta serves only for
    // this test, as the change is printed from its text.
    if (run.blank(rh::ZOUGEN) || z == "000" || !number_of(z, delta))
        return qv::format(" %3d     ", weight);
    // A character other than a blank is certain to be found, because number_of has just accepted
    // the field. Weight 480 with the change "+4" gives " 480(+4 )".
    std::size_t b = change.find_first_not_of(' ');
    return qv::format(" %3d(%-3s)", weight, change.substr(b).c_str());
}

std::string trend_text(const qv::ConstRecord run)
{
    int index = 0;
    number_of(run.bytes(rh::SPSISU), index);
    static constexpr const char *kTrends[6] = {"不明", "一変", "平行", "下降", "良化", "下気"};
    const char t = run.byte(rh::TKYAJIR);
    // A blank byte reads like '0', unknown. A byte outside '0' to '5' leaves the label empty.
    const char *label = t == ' ' ? kTrends[0] : t >= '0' && t <= '5' ? kTrends[t - '0'] : "";
    return qv::format("%2d %s", index, label);
}

void column_run(Cell &c, const Row &r, int k)
{
    if (k >= r.in.runcount) {
        c.line();
        c.put(" ");
        c.line();
        return;
    }
    const qv::Records<const rh> runs(r.in.runs);
    const qv::ConstRecord run = runs[k];
    const std::string code = run.text(rh::RACECD);
    const int date = date_of(code);
    // The gap is measured to the race in the cell before: the card's own race for the first run,
    // otherwise run k - 1.
    const int previous = k == 0 ? date_of(r.race.racecode) : date_of(runs[k - 1].text(rh::RACECD));
    // Day numbers make the gap independent of month lengths: 29 November 2023 to 28 January 2024
    // is exactly 60 and gets the colour. If either date is not valid the cell stays white.
    if (qv::valid_date(date) && qv::valid_date(previous) && std::abs(ut2jd(previous) - ut2jd(date)) >= 60)
        ResetPageBkColor(c.page, kLayoff);

    const int place = place_of(code);
    c.line();
    c.blank();
    c.put(meeting_text(run, place));
    // Month and day are taken from YYYYMMDD: 20240128 gives 1 and 28.
    c.put(qv::format("%2d.%2d ", date / 100 % 100, date % 100));
    // The class is a link to the race only for places 0 to 9; elsewhere the same text is put
    // without one.
    if (place >= 0 && place <= 9)
        c.put(race_class_text(run.data()), kLink, nullptr, 4, code.c_str());
    else
        c.put(race_class_text(run.data()));
    int finish = 0, runners = 0;
    number_of(run.bytes(rh::CYAKJUN), finish);
    number_of(run.bytes(rh::TOSU), runners);
    // Zero covers an unreadable finish as well as a recorded 0, and both show as dashes in the
    // plain colour.
    c.put(finish == 0 ? "--" : qv::format(" %2d", finish), placing_colour(finish));
    c.put(qv::format("/%2d", runners));

    c.blank();
    c.line();
    c.blank();
    c.put(course_text(run), kCourse);
    // The time is shown as the record's own digits, and only if the whole field is digits;
    // otherwise four stars.
    c.put((run.blank(rh::KTIME) || !qv::digits_at(run.at(rh::KTIME), rh::KTIME.width)
               ? "****"
               : std::string(run.bytes(rh::KTIME))) +
          " ");
    const std::string jockeycode = run.text(rh::BKISYCD);
    // Six bytes hold three full-width characters. A shorter name is padded so that the weight
    // after it lines up.
    c.put(fit(run.text(rh::BKISYU), 6), kLink, nullptr, 2, jockeycode.c_str());
    c.put("   ");
    c.put(tenths_text(run.bytes(rh::KINRYO), "%4.1f  ", "--.-  "));
    const char mark = run.byte(rh::BYOSO);
    static constexpr const char *kRunMarks[5] = {"◎", "○", "▲", "△", "×"};
    // '9' is a cancelled runner. A byte without a mark gives a full-width blank, as wide as the
    // marks.
    c.put(mark == '9' ? "消" : mark >= '0' && mark <= '4' ? kRunMarks[mark - '0'] : "　");

    c.blank();
    c.line();
    c.blank();
    const char pace = run.byte(rh::PACE);
    // A blank pace shows stars, while a byte that is neither blank nor '0' to '2' shows nothing.
    const char *pace_text = pace == '0' ? "Ｈ" : pace == '1' ? "Ｍ" : pace == '2' ? "Ｓ" : pace == ' ' ? "**" : "";
    c.put(qv::format("%s 前%s 後%s ", pace_text, three_furlongs(run.bytes(rh::UZENH3)).c_str(),
                     three_furlongs(run.bytes(rh::UKOUH3)).c_str()));
    for (qv::Field f : {rh::TUKA1, rh::TUKA2, rh::TUKA3, rh::TUKA4}) {
        bool first = false;
        const std::string t = corner_text(run.bytes(f), &first);
        // Positions flagged by corner_text take the first placing colour, the others the cell's
        // text colour.
        c.put(t, first ? kPlacing[0] : c.text);
    }

    c.blank();
    c.line();
    c.blank();
    // The finishing position is passed here, not the racecourse in place.
    c.put(opponent_text(run, finish));
    c.put(weight_text(run));
    int number = 0, popularity = 0;
    number_of(run.bytes(rh::UMABAN), number);
    number_of(run.bytes(rh::NINKI), popularity);
    c.put(qv::format("%2dG", number));
    // The popularity borrows the colours of the placings, so the first three favourites stand out
    // like the first three places.
    c.put(qv::format("%2d", popularity), placing_colour(popularity));

    c.blank();
    c.line();
    c.blank();
    c.put(trend_text(run));
    c.blank();
    static constexpr const char *kGoings[4] = {"良", "稍重", "重", "不良"};
    static constexpr const char *kWeathers[6] = {"晴", "曇", "雨", "小雨", "雪", "風"};
    const char going = run.byte(rh::BABA), weather = run.byte(rh::TENKI);
    c.put(going >= '0' && going <= '3' ? kGoings[going - '0'] : "");
    c.blank();
    c.put(weather >= '0' && weather <= '5' ? kWeathers[weather - '0'] : "");
    c.blank();
    c.line();
}

void fill_column(int j, Cell &c, const Row &r)
{
    switch (j) {
    case 0: column_marks(c, r); break;
    case 1: column_number(c, r, true); break;
    case 2: column_number(c, r, false); break;
    case 3: column_horse(c, r); break;
    case 4: column_records(c, r); break;
    case 5: column_jockey(c, r); break;
    // Columns 6 to 10 become runs 0 to 4.
    default: column_run(c, r, j - kFixedColumns); break;
    }
}

// The page made so far is deleted on failure.
struct PageGuard {
    PageObject *page;
    ~PageGuard()
    {
        if (page) {
            DeletePageObject(page);
            // The spacing is not part of the page, so deleting the page alone would leave it at 2
            // for whatever is laid out next.
            SetLineSpace(0);
        }
    }
    // Leaves null behind, so the destructor does nothing and the caller owns the page.
    PageObject *release() { return std::exchange(page, nullptr); }
};

} // namespace

std::string corner_text(std::string_view field, bool *first_colour)
{
    *first_colour = false;
    int v = 0;
    // No position, zero and a negative number all give four blanks, as wide as the other results.
    if (!number_of(field, v) || v <= 0)
        return "    ";
    if (v == 31)
        return "落馬";
    if (v == 32)
        return "中止";
    // 31 and 32 are taken out above, so the rest up to 40 is a plain position in square brackets.
    // From 41 the position is the value less 40, in round brackets and flagged for colour: 3 gives
    // "[ 3]" and 43 gives "( 3)".
    if (v < 41)
        return qv::format("[%2d]", v);
    *first_colour = true;
    return qv::format("(%2d)", v - 40);
}

std::string race_class_text(const char *record)
{
    const qv::ConstRecord run(record);
    int a = 0;
    const bool coded = number_of(run.bytes(rh::JYOKEN1), a);
    // A race with a name shows ten bytes of it, and the class is squeezed into the four bytes that
    // remain of the fourteen.
    if (!run.blank(rh::TOKU7)) {
        std::string s = fit(run.text(rh::TOKU7), 10);
        // Codes above 1000 are amounts, divided by ten for display: 5000 gives " 500".
        if (coded && a >= 1001)
            return s + qv::format("%4d", a / 10);
        // Code 4 is the open class, where the grade tells more: a blank grade shows as open, '0'
        // to '5' as the graded races.
        if (coded && a == 4) {
            const char g = run.byte(rh::GRADE);
            static constexpr const char *kGrades[6] = {"ＧⅠ", "ＧⅡ", "ＧⅢ", "JG１", "JG２", "JG３"};
            return s + (g == ' ' ? "ＯＰ" : g >= '0' && g <= '5' ? kGrades[g - '0'] : "");
        }
        return s + "    ";
    }
    // Without a name, a blank or unreadable code leaves fourteen blanks.
    if (run.blank(rh::JYOKEN1) || !coded)
        return kBlank14;
    if (a == 93)
        return "調  教  試  験";
    if (a == 94)
        return "能  力  試  験";
    if (a > 1000)
        return qv::format("%4d   万   下", a / 10);
    // From 101 to 1000 the amount keeps one decimal: 450 gives "45.0". Above that the whole number
    // fills the four places.
    if (a > 100)
        return qv::format("%4.1f   万   下", a / 10.0);
    // Zero and positive codes index table A, negative ones table B with the sign removed, so -7
    // takes entry 7. A code beyond its table gets no label and ends as blanks.
    const char *label = a >= 0 && a <= 44 ? kClassA[a] : a < 0 && -a <= 60 ? kClassB[-a] : "";
    return *label ? label : kBlank14;
}

// Asks row for each runner in turn and builds that runner's line before asking for the next, so
// the pointers in RowInput need to hold only until the next call. Null is returned for too many
// runners or when a page, table, line or cell cannot be made.
PageObject *build_detail_page(const RaceInput &race, const std::function<bool(int, RowInput &)> &row,
                              const qv::Font *large, const qv::Font *normal)
{
    if (race.runners > kMaxRunners)
        return nullptr;
    // From here on an early return deletes the page through the guard, so the failure branches
    // need no clean-up of their own.
    PageGuard guard{NewPageObject(nullptr, kWhite, kGrey, kGrey)};
    if (!guard.page)
        return nullptr;
    SetLineSpace(2);
    NewLine(guard.page);
    DTable *table = BeginDTable(guard.page);
    if (!table)
        return nullptr;
    for (int i = 0; i < race.runners; ++i) {
        DTLine *line = BeginNewDTLine(table);
        if (!line)
            return nullptr;
        RowInput in;
        // If the callback returns false, or gives no runner or no horse block, the runner still
        // takes up a line, but one without cells.
        if (row(i, in) && in.runner && in.horse && in.runcount >= 0) {
            const qv::Records<const um> horses(in.horse);
            // The count given is held to the number of records the block has, and written back so
            // that column_run tests against the same limit.
            const int runs = std::min(in.runcount, qv::Records<const rh>(in.runs).size());
            in.runcount = runs;
            // A block without a record leaves horse empty, and the columns then use their short
            // forms.
            Row r{in, race, horses.at(0)};
            // The six fixed cells are made even with no runs, since j - 6 is below 0 for them. Two
            // runs give eight cells, and the line ends there instead of being filled up to eleven.
            for (int j = 0; j < kColumns && j - kFixedColumns < runs; ++j) {
                DTColumn *cell = BeginDTColumn(line, nullptr, kWhite, kGrey, kGrey);
                if (!cell)
                    return nullptr;
                Cell c{GetDTColumnPageHandle(cell), normal, large};
                fill_column(j, c, r);
                EndDTColumn(cell);
            }
        }
        EndDTLine(line);
    }
    EndDTable(table);
    NewLine(guard.page);
    SetLineSpace(0);
    // Released only when everything is built; from here the guard no longer deletes the page.
    PageObject *page = guard.release();
    // Area 0 keeps the normal font and area 1 the large one. Only the addresses are stored, so the
    // fonts must live as long as anyone reads them from the page.
    SetPageObjectUserArea(page, 0, reinterpret_cast<std::intptr_t>(normal));
    SetPageObjectUserArea(page, 1, reinterpret_cast<std::intptr_t>(large));
    return page;
}

} // namespace qv::desk::detail

PageObject *MakeDetailCardPage(ZDenma *card, const qv::Font *large, const qv::Font *normal)
{
    using namespace qv::desk::detail;
    if (!card)
        return nullptr;
    // The smaller count wins, so no row is asked for beyond the runners loaded: 16 declared with
    // 14 loaded makes 14 lines.
    RaceInput race{card->racecode, std::min(card->tosu, card->gethorsecount())};
    ZOdds *odds = card->odds();
    // The block and the odds text live outside the callback because RowInput only points into
    // them. Each call overwrites them, which is fine since the line before is already built.
    qv::Block horse;
    std::string odds_text;
    return build_detail_page(
        race,
        [&](int i, RowInput &in) {
            ZRaceHorse *h = card->horse(i);
            // A missing runner leaves an empty line and does not stop the page.
            if (!h)
                return false;
            void *runs = nullptr;
            in.runner = h;
            in.runcount = card->zen5(i, runs);
            in.runs = runs;
            horse.reset(get_uma2code(h->horsecode.c_str()));
            in.horse = horse.get();
            if (odds) {
                // Rows count from 0, but tansho is asked with a number from 1: row 0 asks for 1.
                odds_text = odds->tansho(i + 1);
                in.odds = odds_text.c_str();
            }
            return true;
        },
        large, normal);
}
